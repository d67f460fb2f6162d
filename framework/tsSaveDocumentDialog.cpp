#include "framework/tsSaveDocumentDialog.h"

#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(tsSaveDocumentDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(tsSaveDocumentsDialog, wxDialog);

namespace {
tsSaveDocumentsDialog::AskFunction g_askFunction = nullptr;
tsSaveDocumentDialog::AskFunction g_askOneFunction = nullptr;

bool CanAsk()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return !(manager && manager->IsBatchMode()) && wxTheApp && wxTheApp->IsGUI();
}
} // namespace

tsSaveDocumentDialog::AskFunction tsSaveDocumentDialog::SetAskFunction(AskFunction function)
{
    const AskFunction previous = g_askOneFunction;
    g_askOneFunction = function;
    return previous;
}

// Without a display to ask on saving is the answer that loses nothing.
int tsSaveDocumentDialog::Ask(wxWindow* parent, const tsDocument* document, bool& alwaysSave)
{
    if (g_askOneFunction)
        return g_askOneFunction(parent, document, alwaysSave);
    alwaysSave = false;
    if (!document || !CanAsk())
        return wxID_SAVE;
    tsSaveDocumentDialog dialog(document->GetTitle(), parent);
    const int answer = dialog.ShowModal();
    if (answer == wxID_CANCEL)
        return wxID_CANCEL;
    alwaysSave = dialog.GetAlwaysSave();
    return answer == wxID_OK ? wxID_SAVE : wxID_NO;
}

void tsSaveDocumentsDialog::SetAskFunction(AskFunction function)
{
    g_askFunction = function;
}

// Without a display to ask on saving everything is the answer that loses nothing.
int tsSaveDocumentsDialog::Ask(wxWindow* parent, const std::vector<tsDocument*>& documents,
                               bool promptingOnly, std::vector<bool>& ticked, bool& alwaysSave)
{
    if (g_askFunction)
        return g_askFunction(parent, documents, promptingOnly, ticked, alwaysSave);
    ticked.assign(documents.size(), true);
    alwaysSave = false;
    if (!CanAsk() || documents.empty())
        return wxID_SAVE;

    tsProject* project = documents.front() ? documents.front()->GetProject() : nullptr;
    tsSaveDocumentsDialog dialog;
    dialog.SetShowAlwaysSave(promptingOnly);
    dialog.Create(parent, project, documents);
    const int answer = dialog.ShowModal();
    if (answer == wxID_CANCEL)
        return wxID_CANCEL;
    if (answer != wxID_OK)
        return wxID_NO;
    tsDocumentList checked;
    dialog.GetCheckedDocuments(checked);
    for (size_t i = 0; i < documents.size(); ++i)
        ticked[i] = std::find(checked.begin(), checked.end(), documents[i]) != checked.end();
    alwaysSave = dialog.GetAlwaysSave();
    return wxID_SAVE;
}

namespace {

int Border(wxWindow* window)
{
    return window->ConvertDialogToPixels(wxSize(3, 0)).x;
}

// The heading stands out in the interface's own font, bold.
wxStaticText* AddHeading(wxWindow* parent, wxSizer* sizer, const wxString& heading, int border)
{
    auto* text = new wxStaticText(parent, wxID_STATIC, heading);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    text->SetFont(font);
    sizer->Add(text, 0, wxALL, border);
    return text;
}

wxButton* AddButtonRow(wxWindow* parent, wxSizer* sizer, int border)
{
    sizer->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                                wxS("staticLine")),
               0, wxEXPAND | wxALL, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL);
    auto* save = new wxButton(parent, wxID_OK, _("&Save Changes"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, wxS("button"));
    save->SetDefault();
    row->Add(save, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
    row->Add(new wxButton(parent, wxID_NO, _("&Discard Changes")), 0,
             wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);
    row->Add(new wxButton(parent, wxID_CANCEL, _("Cancel")), 0,
             wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, border);
    return save;
}

// A dialog shown without a modal loop keeps its answer too.
void Answer(wxDialog* dialog, int result)
{
    dialog->SetReturnCode(result);
    if (dialog->IsModal())
        dialog->EndModal(result);
    else
        dialog->Hide();
}

void Finish(wxDialog* dialog, wxSizer* top, wxButton* save)
{
    top->SetSizeHints(dialog);
    dialog->Centre(wxBOTH);
    save->SetFocus();
}

} // namespace

tsSaveDocumentDialog::tsSaveDocumentDialog(const wxString& heading, wxWindow* parent, wxWindowID id,
                                           const wxString& caption, const wxPoint& pos, const wxSize& size,
                                           long style)
{
    Create(heading, parent, id, caption, pos, size, style);
}

bool tsSaveDocumentDialog::Create(const wxString& heading, wxWindow* parent, wxWindowID id, const wxString& caption,
                                  const wxPoint& pos, const wxSize& size, long style)
{
    m_heading = heading;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;

    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);
    m_headingText = AddHeading(this, inner, m_heading, border);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("This document has been edited.")), 0, wxALL, border);
    inner->Add(new wxStaticText(this, wxID_STATIC, _("Save changes to the document?")), 0, wxALL, border);
    m_alwaysSave = new wxCheckBox(this, wxID_ANY, _("&Always save this type of document without prompting"),
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    inner->Add(m_alwaysSave, 0, wxALL, border);
    m_saveButton = AddButtonRow(this, inner, border);

    Bind(wxEVT_BUTTON, &tsSaveDocumentDialog::OnSave, this, wxID_OK);
    Bind(wxEVT_BUTTON, &tsSaveDocumentDialog::OnDiscard, this, wxID_NO);
    Bind(wxEVT_BUTTON, &tsSaveDocumentDialog::OnCancel, this, wxID_CANCEL);
    Finish(this, top, m_saveButton);
    return true;
}

void tsSaveDocumentDialog::OnSave(wxCommandEvent&)
{
    Answer(this, wxID_OK);
}

void tsSaveDocumentDialog::OnDiscard(wxCommandEvent&)
{
    if (tsProjectManager::Prompt(_("Do you really want to lose the changes to this document?"),
                                 _("Discard Changes"), wxYES_NO, this) == wxYES)
        Answer(this, wxID_NO);
}

void tsSaveDocumentDialog::OnCancel(wxCommandEvent&)
{
    Answer(this, wxID_CANCEL);
}

tsSaveDocumentsDialog::tsSaveDocumentsDialog(wxWindow* parent, tsProject* project, const tsDocumentList& documents,
                                             wxWindowID id, const wxString& caption, const wxPoint& pos,
                                             const wxSize& size, long style)
{
    Create(parent, project, documents, id, caption, pos, size, style);
}

bool tsSaveDocumentsDialog::Create(wxWindow* parent, tsProject* project, const tsDocumentList& documents,
                                   wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    m_project = project;
    m_documents = documents;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;

    wxString heading;
    if (m_project) {
        heading = m_project->GetTitle();
        if (heading.empty())
            heading = wxFileName(m_project->GetFilename()).GetName();
    }

    const int border = Border(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);
    m_headingText = AddHeading(this, inner, heading, border);
    inner->Add(new wxStaticText(this, wxID_STATIC,
                                _("These documents have been edited. Save changes?\nChanges to unchecked "
                                  "documents will not be saved.")),
               0, wxALL, border);
    m_alwaysSave = new wxCheckBox(this, wxID_ANY, _("&Always save these types of document without prompting"),
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, wxS("check"));
    inner->Add(m_alwaysSave, 0, wxALL, border);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(listRow, 1, wxEXPAND);
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(187, 92)), 0,
                                nullptr, wxLB_SINGLE);
    listRow->Add(m_list, 1, wxALL | wxEXPAND, border);
    auto* listButtons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(listButtons, 0, wxEXPAND);
    listButtons->Add(new wxButton(this, tsID_SAVEDOCUMENTS_CHECK_ALL, _("Check &All")), 0,
                     wxALL | wxALIGN_CENTER_HORIZONTAL, border);
    listButtons->Add(new wxButton(this, tsID_SAVEDOCUMENTS_CLEAR_ALL, _("Clea&r All")), 0,
                     wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, border);
    m_saveButton = AddButtonRow(this, inner, border);

    if (!m_showAlwaysSave)
        inner->Hide(m_alwaysSave);
    tsDocument* root = m_project ? m_project->GetProjectRoot() : nullptr;
    for (size_t i = 0; i < m_documents.size(); ++i) {
        tsDocument* document = m_documents[i];
        const wxString title =
            document && document == root ? _("Project Properties") : document ? document->GetTitle() : wxString();
        m_list->Append(title);
        m_list->Check(static_cast<unsigned int>(i), true);
    }

    Bind(wxEVT_BUTTON, &tsSaveDocumentsDialog::OnSave, this, wxID_OK);
    Bind(wxEVT_BUTTON, &tsSaveDocumentsDialog::OnDiscard, this, wxID_NO);
    Bind(wxEVT_BUTTON, &tsSaveDocumentsDialog::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &tsSaveDocumentsDialog::OnCheckAll, this, tsID_SAVEDOCUMENTS_CHECK_ALL);
    Bind(wxEVT_BUTTON, &tsSaveDocumentsDialog::OnClearAll, this, tsID_SAVEDOCUMENTS_CLEAR_ALL);
    Finish(this, top, m_saveButton);
    return true;
}

void tsSaveDocumentsDialog::CollectDocuments(tsDocumentList& documents, bool checked) const
{
    for (size_t i = 0; i < m_documents.size(); ++i) {
        if (m_list && m_list->IsChecked(static_cast<unsigned int>(i)) == checked)
            documents.push_back(m_documents[i]);
    }
}

void tsSaveDocumentsDialog::GetCheckedDocuments(tsDocumentList& documents) const
{
    CollectDocuments(documents, true);
}

void tsSaveDocumentsDialog::GetUncheckedDocuments(tsDocumentList& documents) const
{
    CollectDocuments(documents, false);
}

void tsSaveDocumentsDialog::OnSave(wxCommandEvent&)
{
    Answer(this, wxID_OK);
}

void tsSaveDocumentsDialog::OnDiscard(wxCommandEvent&)
{
    if (tsProjectManager::Prompt(_("Are you sure you wish to discard these changes?"), _("Save Documents"),
                                 wxYES_NO | wxICON_QUESTION, this) == wxYES)
        Answer(this, wxID_NO);
}

void tsSaveDocumentsDialog::OnCancel(wxCommandEvent&)
{
    Answer(this, wxID_CANCEL);
}

void tsSaveDocumentsDialog::OnCheckAll(wxCommandEvent&)
{
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, true);
}

void tsSaveDocumentsDialog::OnClearAll(wxCommandEvent&)
{
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, false);
}
