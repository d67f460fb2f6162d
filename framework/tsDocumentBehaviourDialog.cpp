/*
 * Shows a modal list of a project type's document kinds and two check boxes that edit the flags of
 * the selected kind. Construction runs Create, CreateControls and FillList, which ends by binding
 * the first kind. From then on BindKind carries all the data: each change of selection stores the
 * boxes into the kind being left and loads them from the kind being entered. Closing unbinds,
 * which stores the last kind. There is no cancel path, since edits reach the templates as soon as
 * the selection moves.
 */
#include "framework/tsDocumentBehaviourDialog.h"

#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectTemplate.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_CLASS(tsDocumentBehaviourDialog, wxDialog);

namespace {
const int ID_KINDS = 11001;
const int ID_NEW_TAB = 11002;
const int ID_PROMPT = 11003;
} // namespace

tsDocumentBehaviourDialog::tsDocumentBehaviourDialog(tsProjectTemplate* projectTemplate, wxWindow* parent,
                                                     wxWindowID id, const wxString& caption, const wxPoint& pos,
                                                     const wxSize& size, long style)
{
    Create(projectTemplate, parent, id, caption, pos, size, style);
}

bool tsDocumentBehaviourDialog::Create(tsProjectTemplate* projectTemplate, wxWindow* parent, wxWindowID id,
                                       const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // Set before CreateControls runs, because FillList reads it there.
    m_projectTemplate = projectTemplate;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    // Fits the window to its controls and makes that its minimum size, so centring has to come
    // after it.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void tsDocumentBehaviourDialog::CreateControls()
{
    // Dialog units scale with the font: with an average character width of 8 pixels, 3 units give
    // 3 * 8 / 4 = 6 pixels.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    inner->Add(new wxStaticText(this, 5105, _("Document &types:"), wxDefaultPosition, wxDefaultSize, 0,
                                wxS("staticText")),
               0, wxLEFT | wxRIGHT | wxTOP, border);
    // The list must stay unsorted: row n has to be the kind at m_listed[n], and wxLB_SORT would
    // break that match.
    m_kinds = new wxListBox(this, ID_KINDS, wxDefaultPosition, ConvertDialogToPixels(wxSize(167, 86)), 0, nullptr,
                            wxLB_SINGLE, wxDefaultValidator, wxS("listBox"));
    inner->Add(m_kinds, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL);
    m_newTab = new wxCheckBox(this, ID_NEW_TAB, _("Create a new &tab for each document"), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    inner->Add(m_newTab, 0, wxALL, border);
    m_prompt = new wxCheckBox(this, ID_PROMPT, _("&Always prompt to save this type of document"), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    inner->Add(m_prompt, 0, wxALL, border);
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* buttons = new wxStdDialogButtonSizerEx;
    // As there is no wxID_CANCEL button, wxDialog turns Esc and the close box into a click on this
    // one, so they also end in OnClose.
    auto* close = new wxButton(this, wxID_OK, _("Close"));
    close->SetDefault();
    buttons->AddButton(close);
    buttons->Realize();
    inner->Add(buttons, 0, wxEXPAND);

    Bind(wxEVT_LISTBOX, &tsDocumentBehaviourDialog::OnKindSelected, this, ID_KINDS);
    Bind(wxEVT_UPDATE_UI, &tsDocumentBehaviourDialog::OnUpdateChecks, this, ID_NEW_TAB);
    Bind(wxEVT_UPDATE_UI, &tsDocumentBehaviourDialog::OnUpdateChecks, this, ID_PROMPT);
    Bind(wxEVT_BUTTON, &tsDocumentBehaviourDialog::OnClose, this, wxID_OK);
    // Comes last because binding the first kind writes to both check boxes, which must exist by
    // then.
    FillList();
}

void tsDocumentBehaviourDialog::FillList()
{
    m_listed.clear();
    m_kinds->Clear();
    // Without a project template the list stays empty, nothing is bound and OnUpdateChecks keeps
    // both boxes disabled.
    if (m_projectTemplate) {
        for (tsDocumentTemplate* kind : m_projectTemplate->GetDocumentTemplates()) {
            // Kinds the user never makes have no documents to open or close.
            if (!kind->IsUserCreatable())
                continue;
            // Both containers grow together, so a skipped kind leaves no gap: of A, B, C with B
            // skipped, row 1 and m_listed[1] are both C. The pointers are borrowed and must
            // outlive the dialog.
            m_listed.push_back(kind);
            m_kinds->Append(wxGetTranslation(kind->GetDescription(0)));
        }
    }
    if (!m_listed.empty()) {
        m_kinds->SetSelection(0);
        // SetSelection sends no wxEVT_LISTBOX, so the first kind has to be bound by hand.
        BindKind(0);
    }
}

void tsDocumentBehaviourDialog::BindKind(int n)
{
    // The boxes' states belong to the kind bound until now.
    if (m_bound) {
        m_bound->SetUniqueTabs(m_newTab->GetValue());
        m_bound->SetPromptToSave(m_prompt->GetValue());
    }
    // Switching must follow the store above, or the old kind's states would land in the new one.
    // An index of -1 or past the end binds nothing.
    m_bound = n >= 0 && static_cast<size_t>(n) < m_listed.size() ? m_listed[n] : nullptr;
    if (m_bound) {
        m_newTab->SetValue(m_bound->GetUniqueTabs());
        m_prompt->SetValue(m_bound->GetPromptToSave());
    }
}

void tsDocumentBehaviourDialog::OnKindSelected(wxCommandEvent&)
{
    BindKind(m_kinds->GetSelection());
}

void tsDocumentBehaviourDialog::OnUpdateChecks(wxUpdateUIEvent& event)
{
    event.Enable(m_kinds->GetSelection() != wxNOT_FOUND);
}

void tsDocumentBehaviourDialog::OnClose(wxCommandEvent&)
{
    // Stores the boxes into the kind still bound; without this, changes made since the last
    // selection would be lost.
    BindKind(-1);
    EndModal(wxID_OK);
}
