#pragma once

// The navigator's tree: turns what the user does to its entries into framework operations.
// Selecting an entry opens its document, the Delete key asks for the selected document's
// deletion, the context menu is the document's own, and dragging an entry moves the document.

#include "framework/wxNamedImageList.h"

#include <wx/treectrl.h>

class tsDocument;
class tsNavigatorItem;
class tsProject;
class tsProjectNavigatorTree;
class wxMenu;

enum
{
    tsID_NAVIGATOR_TREE = 503,
    tsID_DELETE_SELECTED_DOCUMENT = 807
};

class tsTreeCtrl : public wxTreeCtrl
{
public:
    enum
    {
        DRAG_NONE = 0,
        DRAGGING = 2
    };

    tsTreeCtrl(tsProjectNavigatorTree* navigator, wxWindow* parent, wxWindowID id, const wxPoint& pos,
               const wxSize& size, long style);
    ~tsTreeCtrl() override;

    // Selection changes open nothing while this is set.
    void SetSelectionHandlingSuppressed(bool suppressed) { m_selectionSuppressed = suppressed; }
    bool IsSelectionHandlingSuppressed() const { return m_selectionSuppressed; }
    // Set while a document is moved by program: its entry goes and comes back, and the
    // selections that causes open nothing.
    void SetMovingDocument(bool moving) { m_movingDocument = moving; }
    bool IsMovingDocument() const { return m_movingDocument; }

    wxNamedImageList& GetNamedImages() { return m_images; }
    // The navigator is going away before the control.
    void ForgetNavigator() { m_navigator = nullptr; }
    int GetDragState() const { return m_dragState; }
    tsNavigatorItem* GetDraggedItem() const { return m_draggedItem; }

    // The navigator item hit at the point (button, icon, indent or label only); null elsewhere.
    tsNavigatorItem* HitItem(const wxPoint& point, wxTreeItemId* id = nullptr);
    tsNavigatorItem* ItemOf(const wxTreeItemId& id) const;
    // Where a drop at the point would go: the entry hit, unless it is the dragged one, the hidden
    // root or in another project than the dragged document.
    tsNavigatorItem* FindDropTarget(const wxPoint& point);
    // Moves the document to the new parent in front of the sibling (none: at the end).
    bool MoveDocument(tsDocument* document, tsDocument* parent, tsDocument* before);

    // How many selection changes are being handled anywhere in the process; views do not take the
    // focus while it is above zero.
    static int GetSelectionChangeCount() { return s_selectionChanges; }
    // True while a selection change runs with the keyboard in a navigator tree (its arrow keys, a
    // click on an entry): a view shown for it then leaves the keyboard in the tree.
    static bool IsSelectingWithKeyboardInTree();

protected:
    wxSize DoGetBestSize() const override { return wxSize(20, 20); }

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);
    void ShowContextMenu(const wxPoint& screenPosition);
    void RememberKeys(const wxMouseEvent& event);

    tsProjectNavigatorTree* m_navigator;
    int m_dragState = DRAG_NONE;
    tsNavigatorItem* m_draggedItem = nullptr;
    wxTreeItemId m_activatedItem;
    tsProject* m_lastProject = nullptr;
    bool m_ctrlDown = false;
    bool m_shiftDown = false;
    bool m_selectionSuppressed = false;
    bool m_movingDocument = false;
    wxMenu* m_contextMenu = nullptr;
    wxNamedImageList m_images;

    static int s_selectionChanges;

    wxDECLARE_EVENT_TABLE();
};
