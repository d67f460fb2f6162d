/*
 * Shows two lists, the tag types still free and the tags the document has, and moves names between
 * them. EditTags is the modal entry point: it builds the dialog over a copy of the tags and writes
 * them back only on OK. Each button handler changes m_tags or the tag manager and then calls
 * FillLists, which rebuilds both lists from that data. Deleting a type acts on the shared manager
 * at once, which is why that change is reported apart from the OK or Cancel answer.
 */
#include "framework/wxTagEditorDialog.h"

#include "framework/tsProjectManager.h"
#include "framework/wxTagManager.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTagEditorDialog, wxDialog);

namespace {
enum { ID_AVAILABLE = 10001, ID_DELETE = 10003, ID_CURRENT = 10004, ID_ADD = 10006, ID_REMOVE = 10007 };
}

wxTagEditorDialog::wxTagEditorDialog(const wxArrayString& tags, wxTagManager* tagManager, wxWindow* parent,
                                     wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    Create(tags, tagManager, parent, id, caption, pos, size, style);
}

bool wxTagEditorDialog::EditTags(wxWindow* parent, wxTagManager* tagManager, wxArrayString& tags,
                                 bool& typesChanged)
{
    typesChanged = false;
    tsProjectManager* manager = tsProjectManager::Get();
    // Refused before any window is made: the tags stay as they are and typesChanged is false. The
    // project manager may be null, which counts as not being in batch mode.
    if (!tagManager || (manager && manager->IsBatchMode()) || !(wxTheApp && wxTheApp->IsGUI()))
        return false;
    wxTagEditorDialog dialog(tags, tagManager, parent);
    const bool confirmed = dialog.ShowModal() == wxID_OK;
    // Read whatever the answer was: a type deleted before Cancel is already gone from the manager,
    // and this is how the caller learns of it.
    typesChanged = dialog.GetTagTypesChanged();
    if (confirmed)
        tags = dialog.GetTags();
    return confirmed;
}

bool wxTagEditorDialog::Create(const wxArrayString& tags, wxTagManager* tagManager, wxWindow* parent,
                               wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                               long style)
{
    // Stored before the window is built, as FillLists further down reads both.
    m_tags = tags;
    m_tagManager = tagManager;
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;

    // Dialog units follow the dialog's font, so the conversion needs the window created above.
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const wxSize listSize = ConvertDialogToPixels(wxSize(133, 92));
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    row->Add(left, 0, wxEXPAND);
    left->Add(new wxStaticText(this, wxID_STATIC, _("&Available tags:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_available = new wxListBox(this, ID_AVAILABLE, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    m_available->SetToolTip(_("The available tags."));
    left->Add(m_available, 0, wxEXPAND | wxALL, border);
    auto* typeButtons = new wxBoxSizer(wxHORIZONTAL);
    left->Add(typeButtons, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* deleteType = new wxButton(this, ID_DELETE, _("&Delete"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    deleteType->SetToolTip(_("Deletes the selected tag."));
    typeButtons->Add(deleteType, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* middle = new wxBoxSizer(wxVERTICAL);
    row->Add(middle, 0, wxALIGN_CENTER_VERTICAL);
    auto* add = new wxButton(this, ID_ADD, wxS(">>"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    add->SetToolTip(_("Adds the selected tag to the document."));
    middle->Add(add, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    auto* remove = new wxButton(this, ID_REMOVE, wxS("<<"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    remove->SetToolTip(_("Removes the selected tag from the document tags."));
    middle->Add(remove, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, border);

    auto* right = new wxBoxSizer(wxVERTICAL);
    row->Add(right, 0, wxEXPAND);
    right->Add(new wxStaticText(this, wxID_STATIC, _("Current document &tags:")), 0, wxLEFT | wxRIGHT | wxTOP,
               border);
    // Left unsorted so that a row number equals the index in m_tags, which OnRemove relies on.
    m_current = new wxListBox(this, ID_CURRENT, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    right->Add(m_current, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);

    inner->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    inner->Add(wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL), 0, wxEXPAND);
    if (wxWindow* ok = FindWindow(wxID_OK))
        ok->SetToolTip(_("Confirms your document tag edits."));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetToolTip(_("Cancels your document tag edits."));

    Bind(wxEVT_BUTTON, &wxTagEditorDialog::OnAdd, this, ID_ADD);
    Bind(wxEVT_BUTTON, &wxTagEditorDialog::OnRemove, this, ID_REMOVE);
    Bind(wxEVT_BUTTON, &wxTagEditorDialog::OnDeleteType, this, ID_DELETE);
    FillLists();
    // Fits the window to its contents and makes that its smallest size, so it has to follow the
    // building of the sizers.
    top->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Available: the project's tag types the document does not carry yet; current: the document's tags.
void wxTagEditorDialog::FillLists()
{
    m_available->Clear();
    if (m_tagManager) {
        for (size_t i = 0; i < m_tagManager->GetCount(); ++i) {
            const wxString& name = m_tagManager->Item(i)->GetName();
            if (m_tags.Index(name) == wxNOT_FOUND)
                m_available->Append(name);
        }
    }
    m_current->Set(m_tags);
}

void wxTagEditorDialog::OnAdd(wxCommandEvent&)
{
    const int selection = m_available->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // The name goes to the end of m_tags, and refilling drops it from the available list. With the
    // tag A and B, C available, picking C gives A, C and leaves B.
    m_tags.Add(m_available->GetString(static_cast<unsigned int>(selection)));
    FillLists();
}

void wxTagEditorDialog::OnRemove(wxCommandEvent&)
{
    const int selection = m_current->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    // Takes out by position, so of two equal tags just the chosen one goes. A name returns to the
    // available list only if the manager has a type for it and no equal tag is left.
    m_tags.RemoveAt(static_cast<size_t>(selection));
    FillLists();
}

// A deleted type leaves the document's tags too: a tag without its type would show uncoloured.
void wxTagEditorDialog::OnDeleteType(wxCommandEvent&)
{
    const int selection = m_available->GetSelection();
    if (selection == wxNOT_FOUND || !m_tagManager)
        return;
    m_tagManager->RemoveTagType(m_available->GetString(static_cast<unsigned int>(selection)));
    // Stays set for the life of the dialog; EditTags passes it on.
    m_tagTypesChanged = true;
    FillLists();
}
