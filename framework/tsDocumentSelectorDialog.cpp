/*
 * Shows a document hierarchy as a tree with icons and remembers which document the user picked.
 * Create builds the window, fills the tree by recursion and then starts listening to it. Each item
 * carries a data object that leads from the item to its document, and those objects are also
 * chained together so that SetSelection can go the other way. The pick is kept in m_selected,
 * which the two event handlers update.
 */
#include "framework/tsDocumentSelectorDialog.h"

#include "foundation/DisplayScaling.h"
#include "framework/DialogButtons.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsDocumentSelectorDialog, wxDialog);

tsDocumentSelectorDialog::tsDocumentSelectorDialog(tsDocument* root, wxWindow* parent, wxWindowID id,
                                                   const wxString& caption, const wxPoint& pos,
                                                   const wxSize& size, long style)
{
    Init();
    Create(root, parent, id, caption, pos, size, style);
}

void tsDocumentSelectorDialog::Init()
{
    m_tree = nullptr;
    m_root = nullptr;
    m_selected = nullptr;
    m_chain = nullptr;
}

bool tsDocumentSelectorDialog::Create(tsDocument* root, wxWindow* parent, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    m_root = root;
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Bound once the tree is filled, so that items being added cannot set a pick. Tree events are
    // command events and travel up from the tree to the dialog.
    Bind(wxEVT_TREE_SEL_CHANGED, &tsDocumentSelectorDialog::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &tsDocumentSelectorDialog::OnItemActivated, this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void tsDocumentSelectorDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);
    inner->Add(new wxStaticText(this, 5105, _("Please select a document."), wxDefaultPosition, wxDefaultSize,
                                0, wxT("staticText")),
               0, wxALL, border);
    inner->Add(border, border, 0, wxALIGN_CENTER_HORIZONTAL);
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(213, 172)),
                            wxBORDER_SUNKEN, wxDefaultValidator, wxT("treeCtrl"));
    inner->Add(m_tree, 0, wxEXPAND | wxALL, border);
    AddDialogButtonRow(this, inner, wxOK | wxCANCEL, 0, wxEXPAND);

    // The icons must be in the list before AddDocument asks for their indexes by name.
    const int side = ScaleForDPI(16, this);
    m_images.Create(wxSize(side, side));
    if (tsProjectManager* manager = tsProjectManager::Get())
        m_images.AddScaledCopies(manager->GetImageList());
    m_tree->SetImageList(m_images.GetImageList());

    if (m_root)
        AddDocument(m_root, wxTreeItemId());
}

// Adds the document, then its children in order. Each new data object points at the one made
// before it, so for a root R with children A and B the chain reads B, A, R.
void tsDocumentSelectorDialog::AddDocument(tsDocument* document, const wxTreeItemId& parent)
{
    const int image = m_images.GetImageIndex(document->GetIconName());
    m_chain = new tsDocumentSelectorTreeData(document, m_chain);
    const wxTreeItemId id = parent.IsOk()
                                ? m_tree->AppendItem(parent, document->GetTitle(), image, -1, m_chain)
                                : m_tree->AddRoot(document->GetTitle(), image, -1, m_chain);
    // The data is handed over while the item is being made, so the item's id can be stored in it
    // only afterwards.
    m_chain->SetItemId(id);
    for (tsDocument* child : document->GetChildren()) {
        if (child)
            AddDocument(child, id);
    }
    if (!document->GetChildren().empty())
        m_tree->Expand(id);
}

// The cast is unchecked because AddDocument gives each item data of this type. An item added
// through GetTreeCtrl with other data would break that.
tsDocument* tsDocumentSelectorDialog::DocumentOf(const wxTreeItemId& id) const
{
    auto* data = id.IsOk() ? static_cast<tsDocumentSelectorTreeData*>(m_tree->GetItemData(id)) : nullptr;
    return data ? data->GetDocument() : nullptr;
}

// The chain relies on items staying in the tree, since deleting an item deletes its data and would
// leave a dangling link. SelectItem raises a selection event, and OnSelChanged then records the
// pick.
void tsDocumentSelectorDialog::SetSelection(tsDocument* document)
{
    for (tsDocumentSelectorTreeData* data = m_chain; data; data = data->GetNext()) {
        if (data->GetDocument() == document) {
            m_tree->SelectItem(data->GetItemId());
            return;
        }
    }
}

// An event without a valid item leaves the earlier pick in place.
void tsDocumentSelectorDialog::OnSelChanged(wxTreeEvent& event)
{
    if (tsDocument* document = DocumentOf(event.GetItem()))
        m_selected = document;
}

// Activation is the user's choice: the activated item's document is the answer even when no
// selection change has reported it yet.
void tsDocumentSelectorDialog::OnItemActivated(wxTreeEvent& event)
{
    if (tsDocument* document = DocumentOf(event.GetItem()))
        m_selected = document;
    // EndModal is allowed only while the dialog runs modally; otherwise the pick is recorded and
    // the dialog stays open.
    if (IsModal())
        EndModal(wxID_OK);
}
