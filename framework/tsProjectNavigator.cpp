/*
 * Keeps a tree control in step with a hierarchy of documents, and lets custom objects sit in the
 * same tree. An entry is reached from a document through its navigator data, then turned into a
 * tree id by TreeIdOf, and control calls are made on that id. The tree owns the attached
 * tsTreeData, which owns the navigator item, which owns its custom object, so deleting a row frees
 * the whole chain. Parents must be added before their children, because an entry without a valid
 * parent can only become the hidden root. Without a control, operations fall back to null, empty
 * or unchanged results.
 */
#include "framework/tsProjectNavigator.h"

#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTreeCtrl.h"
#include "framework/tsView.h"

// The run-time class information declared here is what lets wxDynamicCast tell a
// tsNavigatorItemTree from other items. Only the tree navigator can be created by class name.
wxIMPLEMENT_ABSTRACT_CLASS(tsCustomNavigatorData, wxEvtHandler);
wxIMPLEMENT_ABSTRACT_CLASS(tsNavigatorItem, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(tsNavigatorItemTree, tsNavigatorItem);
wxIMPLEMENT_ABSTRACT_CLASS(tsProjectNavigator, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(tsProjectNavigatorTree, tsProjectNavigator);

tsNavigatorItem::~tsNavigatorItem()
{
    // Deletes the custom object together with its entry; an item that has none holds null, and
    // deleting null does nothing.
    delete m_object;
}

tsTreeData::~tsTreeData()
{
    // An entry for a custom object may also name a document, so the back pointer is cleared only
    // if it refers to this very item. Otherwise, deleting an object's row would cut the document
    // off from its own row.
    if (m_document && m_document->GetNavigatorData() == m_item)
        m_document->SetNavigatorData(nullptr);
    delete m_item;
}

tsNavigatorItemTree* GetDocumentNavigatorItem(const tsDocument* document)
{
    return document ? wxDynamicCast(document->GetNavigatorData(), tsNavigatorItemTree) : nullptr;
}

bool tsProjectNavigator::SelectDocument(tsDocument* document)
{
    tsNavigatorItem* item = GetDocumentNavigatorItem(document);
    if (!item || !SelectItem(item))
        return false;
    return true;
}

bool tsProjectNavigator::EnsureDocumentVisible(tsDocument* document)
{
    tsNavigatorItem* item = GetDocumentNavigatorItem(document);
    return item && EnsureItemVisible(item);
}

bool tsProjectNavigator::RefreshItemBranch(tsNavigatorItem* item)
{
    RefreshItem(item);
    // GetChildItems returns a separate list of direct children, and the recursion covers the
    // deeper levels, parents before children. The result of refreshing a single item is ignored,
    // so one failure does not stop the rest.
    for (tsNavigatorItem* child : GetChildItems(item))
        RefreshItemBranch(child);
    return true;
}

tsProjectNavigatorTree::~tsProjectNavigatorTree()
{
    // The control can outlive the navigator, so it is told to drop its pointer back here.
    if (tsTreeCtrl* tree = GetTreeCtrl())
        tree->ForgetNavigator();
}

tsTreeCtrl* tsProjectNavigatorTree::GetTreeCtrl() const
{
    return static_cast<tsTreeCtrl*>(m_control);
}

void tsProjectNavigatorTree::OnControlDestroyed()
{
    // From here on GetTreeCtrl returns null and TreeIdOf gives invalid ids, which keeps later
    // calls away from the destroyed window.
    m_control = nullptr;
}

wxWindow* tsProjectNavigatorTree::CreateControl(wxWindow* parent)
{
    // With wxTR_HIDE_ROOT the root row is not drawn, which is why selecting, expanding and
    // refreshing treat the root id as a special case.
    m_control = new tsTreeCtrl(this, parent, tsID_NAVIGATOR_TREE, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS);
    return m_control;
}

// Gives an invalid id for a null item, an item of another kind or a missing control. A valid id
// therefore implies that the control exists, and callers rely on this when they use the tree after
// testing only the id.
wxTreeItemId tsProjectNavigatorTree::TreeIdOf(tsNavigatorItem* item) const
{
    auto* treeItem = item ? wxDynamicCast(item, tsNavigatorItemTree) : nullptr;
    if (!treeItem || !m_control)
        return wxTreeItemId();
    return treeItem->GetTreeItemId();
}

// A status icon takes precedence over the document's own icon. If the status name is empty or not
// in the image list, the ordinary icon is used; -1 means no image.
int tsProjectNavigatorTree::DocumentImage(const tsDocument* document) const
{
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!tree)
        return -1;
    const wxNamedImageList& images = tree->GetNamedImages();
    const wxString status = document->GetStatusIconName();
    if (!status.empty()) {
        const int index = images.GetImageIndex(status);
        if (index >= 0)
            return index;
    }
    return images.GetImageIndex(document->GetIconName());
}

int tsProjectNavigatorTree::ObjectImage(const tsCustomNavigatorData* object) const
{
    const wxString name = object->GetIconName();
    if (name.empty())
        return object->GetImageIndex();
    tsTreeCtrl* tree = GetTreeCtrl();
    return tree ? tree->GetNamedImages().GetImageIndex(name) : -1;
}

bool tsProjectNavigatorTree::AddDocument(tsDocument* document, tsDocument* parent)
{
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!tree || !document)
        return false;
    tsNavigatorItemTree* existing = GetDocumentNavigatorItem(document);
    // A document that already has a row counts as added; the row is neither moved nor refreshed.
    if (existing && existing->GetTreeItemId().IsOk())
        return true;

    // The previous sibling fixes the position. With siblings A, B, C and rows for A and C, adding
    // B puts it right after A. If the previous sibling has no row under this parent, the new row
    // goes first.
    const wxTreeItemId previousId = TreeIdOf(GetDocumentNavigatorItem(document->GetPreviousSibling()));
    const wxTreeItemId parentId = TreeIdOf(GetDocumentNavigatorItem(parent));

    // Bold marks a root document that is nested inside another document.
    const bool bold = wxDynamicCast(document, tsRootDocument) && document->GetParent();
    const wxString label = document->GetDisplayTitle();
    const int image = DocumentImage(document);

    auto* item = new tsNavigatorItemTree(document);
    auto* data = new tsTreeData(document, item);
    wxTreeItemId id;
    if (parentId.IsOk()) {
        if (previousId.IsOk() && tree->GetItemParent(previousId) == parentId)
            id = tree->InsertItem(parentId, previousId, label, image, -1, data);
        else
            id = tree->PrependItem(parentId, label, image, -1, data);
        // Repaints the parent's row, whose expand button may have to appear with its first child.
        // GetBoundingRect returns false if the row is not visible, and then nothing needs
        // painting.
        wxRect rect;
        if (tree->GetBoundingRect(parentId, rect))
            tree->RefreshRect(rect);
    } else {
        // Only the hidden root goes in without a parent; a second one would be refused.
        if (tree->GetRootItem().IsOk()) {
            // The tree has not taken the data over yet, so it is freed here, and its destructor
            // frees the item as well.
            delete data;
            return false;
        }
        id = tree->AddRoot(label, image, -1, data);
    }
    if (bold)
        tree->SetItemBold(id, true);
    // The id exists only after insertion. Storing it and the back pointer last means that the
    // document leads to its entry only once the row is in place.
    item->SetTreeItemId(id);
    document->SetNavigatorData(item);
    return true;
}

tsNavigatorItem* tsProjectNavigatorTree::AddObjectItem(tsDocument* document, tsCustomNavigatorData* object,
                                                       tsNavigatorItem* parent, tsNavigatorItem* sibling,
                                                       bool after)
{
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!tree || !object)
        return nullptr;
    const wxTreeItemId parentId = TreeIdOf(parent);
    const wxTreeItemId siblingId = TreeIdOf(sibling);
    // An object that was not added stays the caller's.
    if (!parentId.IsOk() && tree->GetRootItem().IsOk())
        return nullptr;
    const int image = ObjectImage(object);

    auto* item = new tsNavigatorItemTree(document, object);
    auto* data = new tsTreeData(document, item);
    wxTreeItemId id;
    if (!parentId.IsOk()) {
        id = tree->AddRoot(object->GetLabel(), image, -1, data);
    } else if (siblingId.IsOk() && after) {
        id = tree->InsertItem(parentId, siblingId, object->GetLabel(), image, -1, data);
    } else if (siblingId.IsOk()) {
        // Inserting before a sibling needs a position rather than an id. With children A, B, C and
        // sibling B the loop stops at 1, so the new row takes position 1 and B moves to 2. A
        // sibling not found among the children leaves the index at the end.
        const tsNavigatorItemList children = GetChildItems(parent);
        size_t index = 0;
        while (index < children.size() && children[index] != sibling)
            ++index;
        id = tree->InsertItem(parentId, index, object->GetLabel(), image, -1, data);
    } else {
        id = tree->AppendItem(parentId, object->GetLabel(), image, -1, data);
    }
    if (parentId.IsOk()) {
        wxRect rect;
        if (tree->GetBoundingRect(parentId, rect))
            tree->RefreshRect(rect);
    }
    if (object->IsBold())
        tree->SetItemBold(id, true);
    item->SetTreeItemId(id);
    object->SetNavigatorItem(item);
    return item;
}

tsDocument* tsProjectNavigatorTree::GetSelectedDocument(int mode)
{
    tsNavigatorItem* item = GetSelectedItem();
    tsDocument* document = item ? item->GetDocument() : nullptr;
    if (document && mode == 1)
        return document->FindViewableAncestorForOpen();
    return document;
}

// Opens the document's row and then descends, with depth counting levels. Depth 2 opens the
// document and its children, while grandchildren arrive with 0 and stop. A document without a row
// is passed over, but its children are still visited.
bool tsProjectNavigatorTree::ExpandDocument(tsDocument* document, int depth)
{
    // -1 asks for practically unlimited depth. Counting down does not reach this case, since 0
    // returns first.
    if (depth == -1)
        depth = 10000;
    if (depth == 0 || !document)
        return true;
    tsTreeCtrl* tree = GetTreeCtrl();
    const wxTreeItemId id = TreeIdOf(GetDocumentNavigatorItem(document));
    if (tree && id.IsOk()) {
        if (id == tree->GetRootItem())
            return true;
        if (tree->ItemHasChildren(id))
            tree->Expand(id);
    }
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children)
        ExpandDocument(child, depth - 1);
    return true;
}

bool tsProjectNavigatorTree::RefreshDocument(tsDocument* document)
{
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!tree || !document)
        return false;
    const int image = DocumentImage(document);
    const wxTreeItemId id = TreeIdOf(GetDocumentNavigatorItem(document));
    if (id.IsOk() && id == tree->GetRootItem())
        return true;
    if (!id.IsOk())
        return false;
    tree->SetItemImage(id, image, wxTreeItemIcon_Normal);
    // The selected state has its own image, so both must be set or the old icon would show while
    // the row is selected.
    tree->SetItemImage(id, image, wxTreeItemIcon_Selected);
    tree->SetItemText(id, document->GetDisplayTitle());
    return true;
}

bool tsProjectNavigatorTree::ClearSelection()
{
    if (tsTreeCtrl* tree = GetTreeCtrl())
        tree->Unselect();
    return true;
}

tsNavigatorItem* tsProjectNavigatorTree::GetSelectedItem()
{
    tsTreeCtrl* tree = GetTreeCtrl();
    return tree ? tree->ItemOf(tree->GetSelection()) : nullptr;
}

bool tsProjectNavigatorTree::RemoveItem(tsNavigatorItem* item)
{
    auto* treeItem = item ? wxDynamicCast(item, tsNavigatorItemTree) : nullptr;
    if (!treeItem)
        return false;
    tsTreeCtrl* tree = GetTreeCtrl();
    const wxTreeItemId id = treeItem->GetTreeItemId();
    if (!id.IsOk() || !tree)
        return true;
    tsDocument* document = treeItem->GetDocument();
    // Detached before the deletion, so that code run by the control meanwhile cannot reach the
    // dying entry through its document.
    if (document && document->GetNavigatorData() == treeItem)
        document->SetNavigatorData(nullptr);
    // The entry's own deletion must not open the entry the control selects in its place.
    const bool suppressed = tree->IsSelectionHandlingSuppressed();
    tree->SetSelectionHandlingSuppressed(true);
    // Frees the item, its custom object and the entries below it; the item pointer must not be
    // used afterwards.
    tree->Delete(id);
    // Restores the earlier state instead of passing false, so a caller that had already suppressed
    // handling keeps it suppressed.
    tree->SetSelectionHandlingSuppressed(suppressed);
    return true;
}

bool tsProjectNavigatorTree::RemoveAllItems()
{
    if (tsTreeCtrl* tree = GetTreeCtrl()) {
        const bool suppressed = tree->IsSelectionHandlingSuppressed();
        tree->SetSelectionHandlingSuppressed(true);
        // The hidden root goes too, so the next entry added without a parent becomes the new root.
        tree->DeleteAllItems();
        tree->SetSelectionHandlingSuppressed(suppressed);
    }
    return true;
}

bool tsProjectNavigatorTree::SelectItem(tsNavigatorItem* item)
{
    const wxTreeItemId id = TreeIdOf(item);
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!id.IsOk() || id == tree->GetRootItem())
        return false;
    tree->SelectItem(id);
    return true;
}

bool tsProjectNavigatorTree::ExpandItem(tsNavigatorItem* item)
{
    const wxTreeItemId id = TreeIdOf(item);
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!id.IsOk() || id == tree->GetRootItem())
        return false;
    tree->Expand(id);
    return true;
}

bool tsProjectNavigatorTree::IsItemExpanded(tsNavigatorItem* item)
{
    const wxTreeItemId id = TreeIdOf(item);
    tsTreeCtrl* tree = GetTreeCtrl();
    // The hidden root counts as expanded, and so does an item without a row.
    if (!id.IsOk() || id == tree->GetRootItem())
        return true;
    return tree->IsExpanded(id);
}

bool tsProjectNavigatorTree::RefreshItem(tsNavigatorItem* item)
{
    if (!item)
        return false;
    tsDocument* document = item->GetDocument();
    // Only a document's own entry is refreshed from the document. An entry that merely names a
    // document fails this test and takes its label and icon from its object.
    if (document && document->GetNavigatorData() == item)
        return RefreshDocument(document);
    tsCustomNavigatorData* object = item->GetObject();
    const wxTreeItemId id = TreeIdOf(item);
    if (!object || !id.IsOk())
        return false;
    tsTreeCtrl* tree = GetTreeCtrl();
    tree->SetItemText(id, object->GetLabel());
    tree->SetItemImage(id, ObjectImage(object), wxTreeItemIcon_Normal);
    if (object->IsBold())
        tree->SetItemBold(id, true);
    return true;
}

bool tsProjectNavigatorTree::EnsureItemVisible(tsNavigatorItem* item)
{
    const wxTreeItemId id = TreeIdOf(item);
    tsTreeCtrl* tree = GetTreeCtrl();
    if (!id.IsOk() || id == tree->GetRootItem())
        return false;
    tree->EnsureVisible(id);
    return true;
}

tsNavigatorItem* tsProjectNavigatorTree::GetParentItem(tsNavigatorItem* item)
{
    const wxTreeItemId id = TreeIdOf(item);
    if (!id.IsOk())
        return nullptr;
    tsTreeCtrl* tree = GetTreeCtrl();
    return tree->ItemOf(tree->GetItemParent(id));
}

tsNavigatorItemList tsProjectNavigatorTree::GetChildItems(tsNavigatorItem* item)
{
    tsNavigatorItemList children;
    const wxTreeItemId id = TreeIdOf(item);
    if (!id.IsOk())
        return children;
    tsTreeCtrl* tree = GetTreeCtrl();
    // The cookie holds the control's place in the iteration, so the same variable must go to both
    // calls.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(id, cookie); child.IsOk();
         child = tree->GetNextChild(id, cookie)) {
        if (tsNavigatorItem* childItem = tree->ItemOf(child))
            children.push_back(childItem);
    }
    return children;
}

size_t tsProjectNavigatorTree::GetDescendantCount(tsNavigatorItem* item)
{
    const wxTreeItemId id = TreeIdOf(item);
    // Counts all levels below the item but not the item itself: two children, one with three of
    // its own, give 5.
    return id.IsOk() ? GetTreeCtrl()->GetChildrenCount(id, true) : 0;
}

void tsProjectNavigatorTree::RefreshControl()
{
    if (m_control)
        m_control->Refresh(true);
}

// The event's contents are not used; any call ends title editing in the open views.
void tsProjectNavigatorTree::SendMouseEventToViews(wxMouseEvent&)
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        for (tsView* view : manager->GetOpenViews()) {
            if (view)
                view->EndTitleEdit();
        }
    }
}

void tsProjectNavigatorTree::SetSelectionHandlingSuppressed(bool suppressed)
{
    if (tsTreeCtrl* tree = GetTreeCtrl())
        tree->SetSelectionHandlingSuppressed(suppressed);
}
