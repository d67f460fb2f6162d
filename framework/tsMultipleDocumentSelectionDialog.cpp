#include "framework/tsMultipleDocumentSelectionDialog.h"

#include "framework/DialogButtons.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsMultipleDocumentSelectionDialog, wxDialog);

namespace {
enum { ID_MESSAGE = 5105, ID_CHECK_ALL = 10000, ID_CLEAR_ALL = 10001 };
}

tsMultipleDocumentSelectionDialog::tsMultipleDocumentSelectionDialog(tsDocument* root, wxWindow* parent,
                                                                     wxWindowID id, const wxString& caption,
                                                                     const wxPoint& pos, const wxSize& size,
                                                                     long style)
{
    Create(root, parent, id, caption, pos, size, style);
}

bool tsMultipleDocumentSelectionDialog::Create(tsDocument* root, wxWindow* parent, wxWindowID id,
                                               const wxString& caption, const wxPoint& pos, const wxSize& size,
                                               long style)
{
    m_root = root;
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;

    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* main = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 1, wxEXPAND | wxALL, border);
    m_messageText = new wxStaticText(this, ID_MESSAGE, m_message, wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("staticText"));
    main->Add(m_messageText, 0, wxALL, border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    main->Add(row, 1, wxEXPAND);
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(233, 185)), 0,
                                nullptr, wxLB_SINGLE);
    row->Add(m_list, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0);
    buttons->Add(new wxButton(this, ID_CHECK_ALL, _("C&heck All")), 0, wxEXPAND | wxALL, border);
    buttons->Add(new wxButton(this, ID_CLEAR_ALL, _("Clear &All")), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                 border);
    main->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL);
    AddDialogButtonRow(this, main, wxOK | wxCANCEL, 0, wxEXPAND);

    if (m_root)
        AddDocument(m_root, 0);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetAll(true); }, ID_CHECK_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetAll(false); }, ID_CLEAR_ALL);
    top->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// The tree shows as an indented list, fully expanded, so that every document can be ticked at once.
void tsMultipleDocumentSelectionDialog::AddDocument(tsDocument* document, int depth)
{
    m_documents.push_back(document);
    m_list->Append(wxString(wxT(' '), 4 * depth) + document->GetTitle());
    for (tsDocument* child : document->GetChildren()) {
        if (child)
            AddDocument(child, depth + 1);
    }
}

void tsMultipleDocumentSelectionDialog::SetAll(bool checked)
{
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, checked);
}

void tsMultipleDocumentSelectionDialog::SetMessage(const wxString& message)
{
    m_message = message;
    if (m_messageText)
        m_messageText->SetLabel(message);
}

void tsMultipleDocumentSelectionDialog::GetSelectedDocuments(tsDocumentList& documents) const
{
    for (size_t i = 0; i < m_documents.size(); ++i) {
        if (m_list->IsChecked(static_cast<unsigned int>(i)))
            documents.push_back(m_documents[i]);
    }
}
