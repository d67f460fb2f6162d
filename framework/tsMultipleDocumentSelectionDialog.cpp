/*
 * Shows a document tree as a flat list of tick boxes and hands back the ticked documents. Create
 * builds the controls and walks the tree once, filling the list box, m_documents and m_depths in
 * step, so that one row number indexes all three. OnToggled uses the depths to find a row's
 * ancestors, and GetSelectedDocuments turns ticked rows back into documents. The list box and the
 * bottom row exist only after Create, so ShowCreateAsChildren and GetSelectedDocuments need it to
 * have run, while SetMessage may come earlier.
 */
#include "framework/tsMultipleDocumentSelectionDialog.h"

#include "framework/DialogButtons.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsMultipleDocumentSelectionDialog, wxScrollingDialog);

namespace {
enum
{
    ID_MESSAGE = 5105,
    ID_CHECK_ALL = 10000,
    ID_CLEAR_ALL = 10001,
    ID_CREATE_AS_CHILDREN = 10002
};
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
    // The context help style has to be set before the window is created, because it affects the
    // creation itself.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxWS_EX_CONTEXTHELP);
    if (!wxScrollingDialog::Create(parent, id, caption, pos, size, style))
        return false;

    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* main = new wxBoxSizer(wxVERTICAL);
    top->Add(main, 1, wxEXPAND | wxALL, border);
    m_messageText = new wxStaticText(this, ID_MESSAGE, m_message, wxDefaultPosition, wxDefaultSize, 0,
                                     wxS("staticText"));
    // The validator loads the label from m_message when the dialog initialises, so a label changed
    // without the member would be overwritten.
    m_messageText->SetValidator(wxGenericValidator(&m_message));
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

    m_bottomRow = new wxBoxSizer(wxHORIZONTAL);
    main->Add(m_bottomRow, 0, wxEXPAND);
    // The validator writes the box's state to m_createAsChildren when the data is transferred on
    // OK; until then the member keeps its earlier value.
    m_createAsChildrenBox = new wxCheckBox(this, ID_CREATE_AS_CHILDREN, _("C&reate as children"),
                                           wxDefaultPosition, wxDefaultSize, 0,
                                           wxGenericValidator(&m_createAsChildren), wxS("check"));
    m_createAsChildrenBox->SetToolTip(_("Check to create the selections as children."));
    m_createAsChildrenBox->SetHelpText(_("Check to create the selections as children."));
    m_bottomRow->Add(m_createAsChildrenBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    AddDialogButtonRow(this, m_bottomRow, wxOK | wxCANCEL, 1, wxALIGN_CENTER_VERTICAL);

    if (m_root)
        AddDocument(m_root, 0);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetAll(true); }, ID_CHECK_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SetAll(false); }, ID_CLEAR_ALL);
    m_list->Bind(wxEVT_CHECKLISTBOX, &tsMultipleDocumentSelectionDialog::OnToggled, this);
    top->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// The tree shows as an indented list, fully expanded, so that every document can be ticked at once.
void tsMultipleDocumentSelectionDialog::AddDocument(tsDocument* document, int depth)
{
    // A document goes in before its children, which puts its ancestors above it; the upward search
    // in OnToggled depends on that order.
    m_documents.push_back(document);
    m_depths.push_back(depth);
    // Four spaces for each level: a grandchild of the root, at depth 2, is indented by eight.
    m_list->Append(wxString(wxT(' '), 4 * depth) + document->GetTitle());
    for (tsDocument* child : document->GetChildren()) {
        if (child)
            AddDocument(child, depth + 1);
    }
}

void tsMultipleDocumentSelectionDialog::SetAll(bool checked)
{
    // Check sends no event, so OnToggled does not run for these rows.
    for (unsigned int i = 0; i < m_list->GetCount(); ++i)
        m_list->Check(i, checked);
}

// A ticked document's parents are the rows above it, each one level less deep than the last.
void tsMultipleDocumentSelectionDialog::OnToggled(wxCommandEvent& event)
{
    const int row = event.GetInt();
    // Only a tick spreads, and only upwards: unticking a row leaves its parents and children as
    // they are.
    if (!m_checkParents || row < 0 || row >= static_cast<int>(m_depths.size()) ||
        !m_list->IsChecked(static_cast<unsigned int>(row)))
        return;
    int depth = m_depths[static_cast<size_t>(row)];
    // Lowering depth at each hit skips siblings and their subtrees. With depths 0, 1, 2, 2, 1 and
    // row 3 ticked, row 2 is passed over (2 is not below 2), row 1 is ticked, then row 0, and
    // depth 0 ends the loop.
    for (int above = row - 1; above >= 0 && depth > 0; --above) {
        if (m_depths[static_cast<size_t>(above)] < depth) {
            depth = m_depths[static_cast<size_t>(above)];
            m_list->Check(static_cast<unsigned int>(above), true);
        }
    }
}

void tsMultipleDocumentSelectionDialog::ShowCreateAsChildren(bool show)
{
    // Hiding the box in its sizer does not move the other controls; the Layout call does that.
    m_bottomRow->Show(m_createAsChildrenBox, show);
    Layout();
}

void tsMultipleDocumentSelectionDialog::SetMessage(const wxString& message)
{
    m_message = message;
    // Before Create there is no label yet; Create then starts it with the stored message.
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
