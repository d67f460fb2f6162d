#pragma once

// Picks one document from the document tree under a root; callers read the pick after OK and
// check its kind themselves.

#include "framework/wxNamedImageList.h"

#include <wx/dialog.h>
#include <wx/treectrl.h>

class tsDocument;

// Links a tree item to its document. The tree owns it; the dialog's chain only links them so that
// a document's item can be found.
class tsDocumentSelectorTreeData : public wxTreeItemData
{
public:
    tsDocumentSelectorTreeData(tsDocument* document, tsDocumentSelectorTreeData* next)
        : m_next(next), m_document(document)
    {
    }

    tsDocumentSelectorTreeData* GetNext() const { return m_next; }
    tsDocument* GetDocument() const { return m_document; }
    const wxTreeItemId& GetItemId() const { return m_itemId; }
    void SetItemId(const wxTreeItemId& id) { m_itemId = id; }

private:
    tsDocumentSelectorTreeData* m_next;
    tsDocument* m_document;
    wxTreeItemId m_itemId;
};

class tsDocumentSelectorDialog : public wxDialog
{
public:
    tsDocumentSelectorDialog() { Init(); }
    tsDocumentSelectorDialog(tsDocument* root, wxWindow* parent, wxWindowID id = 12000,
                             const wxString& caption = _("Document Selection"),
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                          wxTAB_TRAVERSAL);

    bool Create(tsDocument* root, wxWindow* parent, wxWindowID id = 12000,
                const wxString& caption = _("Document Selection"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Selects the document's item; a document outside the tree changes nothing.
    void SetSelection(tsDocument* document);
    // The document of the item last selected; none until one is.
    tsDocument* GetSelectedDocument() const { return m_selected; }
    wxTreeCtrl* GetTreeCtrl() const { return m_tree; }

private:
    void Init();
    void CreateControls();
    void AddDocument(tsDocument* document, const wxTreeItemId& parent);
    tsDocument* DocumentOf(const wxTreeItemId& id) const;
    void OnSelChanged(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);

    wxTreeCtrl* m_tree = nullptr;
    tsDocument* m_root = nullptr;
    tsDocument* m_selected = nullptr;
    tsDocumentSelectorTreeData* m_chain = nullptr;
    wxNamedImageList m_images;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(tsDocumentSelectorDialog);
};
