/*
 * Every handler starts from a tree item: its tsTreeData leads to a navigator item and from there
 * to a document, and any of these may be absent. Handlers share state across events: an activated
 * entry waits for idle time, and the keys seen by mouse events decide where a later drop goes.
 * MoveDocument either submits a project command or cuts and pastes at once, with selection
 * handling suppressed meanwhile. Opening a document from a selection can itself change the
 * selection, so handlers save the suppression flag, raise it and put the old value back.
 */
#include "framework/tsTreeCtrl.h"

#include "foundation/DisplayScaling.h"
#include "foundation/StillScrollbars.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFrame.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/intl.h>
#include <wx/menu.h>

// A count, not a flag, because selection changes nest: when a refused opening selects the old
// entry again, the count goes 1, 2, 1, 0 and stays above zero until the outer change is done.
int tsTreeCtrl::s_selectionChanges = 0;

namespace {

// Lowers the process-wide count on every way out of a selection change.
class SelectionChangeScope
{
public:
    explicit SelectionChangeScope(int& count) : m_count(count) { ++m_count; }
    ~SelectionChangeScope() { --m_count; }

    // A copy would lower the count a second time for a single raise.
    SelectionChangeScope(const SelectionChangeScope&) = delete;
    SelectionChangeScope& operator=(const SelectionChangeScope&) = delete;

private:
    int& m_count;
};

// Compares for the exact class, so a document of a class derived from tsRootDocument does not
// count as the global root.
bool IsGlobalRoot(const tsDocument* document)
{
    return document && document->GetClassInfo() == CLASSINFO(tsRootDocument);
}

// Both the drop decision and MoveDocument ask this same question, so what a drop offers and what a
// move accepts agree.
bool CanMoveTo(const tsDocument* document, tsDocument* parent, tsDocument* before)
{
    return document && document->CanPaste(parent, before);
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(tsTreeCtrl, wxTreeCtrl)
    EVT_TREE_SEL_CHANGED(tsID_NAVIGATOR_TREE, tsTreeCtrl::OnSelChanged)
    EVT_LEFT_DOWN(tsTreeCtrl::OnLeftDown)
    EVT_LEFT_UP(tsTreeCtrl::OnLeftUp)
    EVT_MOTION(tsTreeCtrl::OnMotion)
    EVT_RIGHT_DOWN(tsTreeCtrl::OnRightDown)
    EVT_TREE_KEY_DOWN(tsID_NAVIGATOR_TREE, tsTreeCtrl::OnKeyDown)
    EVT_TREE_ITEM_ACTIVATED(tsID_NAVIGATOR_TREE, tsTreeCtrl::OnItemActivated)
    EVT_IDLE(tsTreeCtrl::OnIdle)
    EVT_CONTEXT_MENU(tsTreeCtrl::OnContextMenu)
    EVT_TREE_BEGIN_DRAG(tsID_NAVIGATOR_TREE, tsTreeCtrl::OnBeginDrag)
    EVT_TREE_END_DRAG(tsID_NAVIGATOR_TREE, tsTreeCtrl::OnEndDrag)
wxEND_EVENT_TABLE()
    // clang-format on

    tsTreeCtrl::tsTreeCtrl(tsProjectNavigatorTree* navigator, wxWindow* parent, wxWindowID id,
                           const wxPoint& pos, const wxSize& size, long style)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, wxT("treeCtrl")), m_navigator(navigator)
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager)
        SetToolTip(wxString::Format(_("Manage your %s and %s here."), manager->GetTypeName(5),
                                    manager->GetTypeName(7)));
    // The side is scaled before the list is created, because an image list has one fixed picture
    // size and the copies added next must fit it.
    const int side = ScaleForDPI(16, this);
    m_images.Create(wxSize(side, side));
    if (manager)
        m_images.AddScaledCopies(manager->GetImageList());
    // SetImageList leaves ownership with the caller, so m_images has to stay alive as long as the
    // control uses it.
    SetImageList(m_images.GetImageList());
    // Every fade of an overlay bar repaints the rows under it, for as long as the pointer moves.
    UseStillScrollbars(this);
}

tsTreeCtrl::~tsTreeCtrl()
{
    // Members are destroyed before the wxTreeCtrl base, so without this the base would still point
    // to an image list that is gone.
    SetImageList(nullptr);
    delete m_contextMenu;
    // Null here means ForgetNavigator was called because the navigator went first; there is nobody
    // left to tell.
    if (m_navigator)
        m_navigator->OnControlDestroyed();
}

// Gives null for an invalid id, for an entry without data and for data of another class, so
// callers can pass any id and test only the result.
tsNavigatorItem* tsTreeCtrl::ItemOf(const wxTreeItemId& id) const
{
    if (!id.IsOk())
        return nullptr;
    auto* data = dynamic_cast<tsTreeData*>(GetItemData(id));
    return data ? data->GetItem() : nullptr;
}

tsNavigatorItem* tsTreeCtrl::HitItem(const wxPoint& point, wxTreeItemId* hitId)
{
    int flags = 0;
    const wxTreeItemId id = HitTest(point, flags);
    const int onItem = wxTREE_HITTEST_ONITEMBUTTON | wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMINDENT |
                       wxTREE_HITTEST_ONITEMLABEL;
    // Points beside or below the entries are no hit, even when the control names an item for that
    // row.
    if (!id.IsOk() || !(flags & onItem))
        return nullptr;
    // The id is handed out even if the entry has no navigator item; without a hit the caller's
    // variable stays as it was.
    if (hitId)
        *hitId = id;
    return ItemOf(id);
}

tsNavigatorItem* tsTreeCtrl::FindDropTarget(const wxPoint& point)
{
    tsNavigatorItem* target = HitItem(point);
    if (!target || target == m_draggedItem)
        return nullptr;
    tsDocument* document = target->GetDocument();
    // A target without a document is returned unchecked, since there is no project to compare;
    // OnEndDrag turns it down itself.
    if (!document)
        return target;
    tsDocument* dragged = m_draggedItem ? m_draggedItem->GetDocument() : nullptr;
    if (IsGlobalRoot(document) || !dragged || document->GetProject() != dragged->GetProject())
        return nullptr;
    return target;
}

bool tsTreeCtrl::IsSelectingWithKeyboardInTree()
{
    return s_selectionChanges > 0 && dynamic_cast<tsTreeCtrl*>(wxWindow::FindFocus()) != nullptr;
}

// Opens the selected document or its nearest viewable ancestor, reports a change of the current
// project, brings the matching notebook page to the front and lets a custom entry show its place
// in the view.
void tsTreeCtrl::OnSelChanged(wxTreeEvent& event)
{
    SelectionChangeScope scope(s_selectionChanges);
    // Forgets an earlier activation, or the next idle event would move the focus to the view of an
    // entry no longer selected.
    m_activatedItem = wxTreeItemId();

    const wxTreeItemId id = event.GetItem();
    if (!id.IsOk() || id == GetRootItem() || m_selectionSuppressed || m_movingDocument)
        return;
    tsNavigatorItem* item = ItemOf(id);
    tsDocument* selected = item ? item->GetDocument() : nullptr;
    // The document opened can differ from the one selected: an entry that cannot be shown opens an
    // ancestor, and the selected document is then passed along as the third argument.
    tsDocument* toOpen = selected ? selected->FindViewableAncestorForOpen() : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    if (!toOpen || !manager)
        return;

    tsProject* project = toOpen->GetProject();
    // While its project closes nothing is opened, but the steps after this still run.
    if (!(project && project->IsClosing())) {
        if (!manager->OpenDocument(toOpen, true, selected != toOpen ? selected : nullptr)) {
            // A refused opening puts the selection back on the old entry. SelectItem sends another
            // change event, which would open the old document again if the flag were not raised.
            // The former value is restored, not false, as a caller may have set it already.
            const bool suppressed = m_selectionSuppressed;
            m_selectionSuppressed = true;
            if (event.GetOldItem().IsOk())
                SelectItem(event.GetOldItem());
            m_selectionSuppressed = suppressed;
            return;
        }
    }

    // Read only after the opening, which may have changed the current project. The manager hears
    // of it only when it differs from the one seen at the previous selection.
    tsProject* current = manager->GetCurrentProject();
    if (current != m_lastProject)
        manager->OnCurrentProjectChanged(current);
    m_lastProject = current;

    auto* frame = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), tsFrame) : nullptr;
    if (wxAuiNotebook* notebook = frame ? frame->GetDocumentNotebook() : nullptr) {
        wxWindow* active = frame->GetActiveContainerWindow();
        for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
            if (notebook->GetPage(page) == active) {
                if (notebook->GetSelection() != static_cast<int>(page))
                    notebook->SetSelection(page);
                break;
            }
        }
    }

    // The view is fetched after the opening because it may not have existed before, and it can
    // still be null.
    if (tsCustomNavigatorData* object = item->GetObject()) {
        if (toOpen->GetView())
            object->ShowInView(toOpen->GetView());
    }
}

// OnEndDrag has no key state of its own to read, so the keys held at the last mouse move or
// release decide the drop.
void tsTreeCtrl::RememberKeys(const wxMouseEvent& event)
{
    m_ctrlDown = event.ControlDown();
    m_shiftDown = event.ShiftDown();
}

void tsTreeCtrl::OnLeftDown(wxMouseEvent& event)
{
    if (event.AltDown()) {
        wxTreeItemId id;
        tsNavigatorItem* item = HitItem(event.GetPosition(), &id);
        if (!item)
            return;
        // Selecting runs OnSelChanged, which opens the document, so the view asked for below can
        // exist by then. The click is not skipped, which keeps the tree from handling it as well.
        SelectItem(id);
        tsDocument* document = item->GetDocument();
        tsDocument* toOpen = document ? document->FindViewableAncestorForOpen() : nullptr;
        if (toOpen && toOpen->GetView() && toOpen->HasPropertiesDialog())
            toOpen->GetView()->ShowProperties(wxGetTopLevelParent(this));
        return;
    }
    event.Skip();
    if (m_navigator)
        m_navigator->SendMouseEventToViews(event);
}

void tsTreeCtrl::OnLeftUp(wxMouseEvent& event)
{
    RememberKeys(event);
    event.Skip();
}

void tsTreeCtrl::OnMotion(wxMouseEvent& event)
{
    RememberKeys(event);
    event.Skip();
}

void tsTreeCtrl::OnRightDown(wxMouseEvent& event)
{
    if (m_navigator)
        m_navigator->SendMouseEventToViews(event);
    // The tree's own handling must go on, as the context menu request follows from it.
    event.Skip();
}

void tsTreeCtrl::OnKeyDown(wxTreeEvent& event)
{
    if (event.GetKeyCode() != WXK_DELETE) {
        event.Skip();
        return;
    }
    // Sent as a menu command through the event handler chain, so it travels up to the parents and
    // whoever handles that id does the deleting.
    wxCommandEvent command(wxEVT_MENU, tsID_DELETE_SELECTED_DOCUMENT);
    command.SetEventObject(this);
    GetEventHandler()->ProcessEvent(command);
}

void tsTreeCtrl::OnItemActivated(wxTreeEvent& event)
{
    // Only noted here; OnIdle moves the focus once the tree has finished with the click or key
    // that activated the entry.
    m_activatedItem = event.GetItem();
    event.Skip();
}

void tsTreeCtrl::OnIdle(wxIdleEvent& event)
{
    const wxTreeItemId id = m_activatedItem;
    // Cleared before use, so one activation moves the focus at most once. On other idle events the
    // id is invalid and ItemOf gives null.
    m_activatedItem = wxTreeItemId();
    tsNavigatorItem* item = ItemOf(id);
    tsDocument* document = item ? item->GetDocument() : nullptr;
    // Entries with children keep the focus in the tree.
    if (document && document->GetView() && document->GetChildren().empty()) {
        document->GetView()->SetFocus();
        return;
    }
    event.Skip();
}

void tsTreeCtrl::OnContextMenu(wxContextMenuEvent& event)
{
    // Context menu events travel up from child windows too; those are not about an entry and are
    // passed on.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    ShowContextMenu(event.GetPosition());
}

void tsTreeCtrl::ShowContextMenu(const wxPoint& screenPosition)
{
    tsNavigatorItem* item = nullptr;
    wxPoint position = wxDefaultPosition;
    // A menu asked for by keyboard carries no position, so it belongs to the selected entry;
    // otherwise the screen point is converted, because hit testing works in client coordinates.
    if (screenPosition == wxDefaultPosition) {
        item = ItemOf(GetSelection());
    } else {
        position = ScreenToClient(screenPosition);
        item = HitItem(position);
    }
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* document = item ? item->GetDocument() : nullptr;
    if (!document || !manager)
        return;
    tsDocument* toOpen = document->FindViewableAncestorForOpen();

    // The override holds while the menu is built and shown, and the previous one is put back
    // afterwards, so nested uses do not disturb each other.
    tsDocument* previousOverride = manager->GetDocumentOverride();
    manager->SetDocumentOverride(document);
    if (item->GetObject() && toOpen && toOpen->GetView()) {
        wxMouseEvent mouse(wxEVT_RIGHT_DOWN);
        mouse.SetPosition(position);
        item->GetObject()->ShowContextMenu(toOpen->GetView(), mouse);
    } else {
        tsDocumentTemplate* docTemplate = manager->FindDocumentTemplate(document->GetClassInfo());
        wxMenu* menu = docTemplate ? docTemplate->CreateContextMenu(document) : document->CreateContextMenu();
        // The menu outlives its popup and is deleted only when the next one replaces it or the
        // control goes away.
        delete m_contextMenu;
        m_contextMenu = menu;
        if (m_contextMenu)
            PopupMenu(m_contextMenu, position);
    }
    manager->SetDocumentOverride(previousOverride);
}

void tsTreeCtrl::OnBeginDrag(wxTreeEvent& event)
{
    // wxTreeCtrl refuses a drag unless the handler allows it, so it is allowed first and vetoed
    // where a rule forbids it.
    event.Allow();
    m_draggedItem = nullptr;
    tsNavigatorItem* item = ItemOf(event.GetItem());
    if (!item)
        return;
    tsDocument* document = item->GetDocument();
    tsProject* project = document ? document->GetProject() : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    // Tested before the kind of entry, so a read-only project or a locked document also stops the
    // dragging of custom entries.
    if ((project && project->IsReadOnly()) || (document && document->IsLocked())) {
        event.Veto();
        return;
    }
    if (item->GetObject() || (manager && manager->CanCutDocument(document))) {
        m_draggedItem = item;
        m_dragState = DRAGGING;
        return;
    }
    event.Veto();
}

void tsTreeCtrl::OnEndDrag(wxTreeEvent& event)
{
    // Ignores the end of a drag that OnBeginDrag did not accept.
    if (m_dragState != DRAGGING)
        return;
    m_dragState = DRAG_NONE;

    tsNavigatorItem* target = FindDropTarget(event.GetPoint());
    tsDocument* targetDocument = target ? target->GetDocument() : nullptr;
    tsDocument* dragged = m_draggedItem ? m_draggedItem->GetDocument() : nullptr;
    if (!targetDocument || !dragged || targetDocument->GetProject() != dragged->GetProject()) {
        m_draggedItem = nullptr;
        return;
    }

    // Custom entries are not moved as documents: the target document gets both tree ids and
    // decides what the drop means.
    if (m_draggedItem->GetObject()) {
        auto* draggedTree = wxDynamicCast(m_draggedItem, tsNavigatorItemTree);
        auto* targetTree = wxDynamicCast(target, tsNavigatorItemTree);
        if (draggedTree && targetTree)
            targetDocument->HandleItemDrop(draggedTree->GetTreeItemId(), targetTree->GetTreeItemId());
        event.Skip();
        return;
    }
    if (target->GetObject())
        return;

    tsDocument* targetParent = targetDocument->GetParent();
    // Two places are tested: as the last child of the target, or as its sibling in front of it.
    // The second needs a parent, so a target without one can only take children.
    const bool asChild = CanMoveTo(dragged, targetDocument, nullptr);
    const bool before = targetParent && CanMoveTo(dragged, targetParent, targetDocument);
    enum
    {
        NO_MOVE,
        AS_CHILD,
        IN_FRONT
    } placement = NO_MOVE;
    // Ctrl allows only the place in front, Shift prefers the child. Without keys and with both
    // possible, the target's drop mode decides: mode 2 gives AS_CHILD, mode 0 gives IN_FRONT. With
    // Ctrl held, mode 2 gives IN_FRONT too.
    if (m_ctrlDown)
        placement = before ? IN_FRONT : NO_MOVE;
    else if (m_shiftDown)
        placement = asChild ? AS_CHILD : IN_FRONT;
    else if (asChild && before) {
        const int preference = targetDocument->GetChildDropMode();
        placement = (preference == 2 || preference == 3) ? AS_CHILD : IN_FRONT;
    } else if (asChild)
        placement = AS_CHILD;
    else if (before)
        placement = IN_FRONT;

    // In front of the target without the test (Shift) may still be refused: nothing moves then.
    if (placement == IN_FRONT && !before)
        placement = NO_MOVE;
    if (placement == NO_MOVE) {
        event.Skip();
        return;
    }
    if (placement == AS_CHILD)
        MoveDocument(dragged, targetDocument, nullptr);
    else
        MoveDocument(dragged, targetParent, targetDocument);
    m_draggedItem = nullptr;
    event.Skip();
}

// Returns false without touching anything if there is no manager, no project or no permission to
// paste there.
bool tsTreeCtrl::MoveDocument(tsDocument* document, tsDocument* parent, tsDocument* before)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsProject* project = document ? document->GetProject() : nullptr;
    if (!manager || !project || !CanMoveTo(document, parent, before))
        return false;

    // While commands are recorded for the project the move goes through one, and the cut and paste
    // below are not run here.
    if (tsProjectCommand::IsRecordingFor(project)) {
        auto* state = new tsProjectCommandState(tsSTATE_MOVE, project, document, parent, before);
        return tsProjectCommand::Submit(project, new tsProjectCommand(_("Move Document"), state, false));
    }

    // Taken before the cut, which separates the document from its parent and siblings; both are
    // needed to put it back if the paste fails.
    tsDocument* oldParent = document->GetParent();
    tsDocument* oldNext = document->GetNextSibling();
    manager->SetMovingDocuments(true);
    const bool suppressed = m_selectionSuppressed;
    // The entry disappears and returns during the move, and the selection changes this causes must
    // not open documents.
    m_selectionSuppressed = true;
    bool moved = false;
    if (manager->CutDocument(document)) {
        moved = manager->PasteDocument(parent, before) != nullptr;
        // A document the paste refused must not stay behind on the clipboard, out of its project.
        if (!moved && manager->GetClipboardDocument() == document) {
            manager->SetClipboardDocument(nullptr);
            document->Attach(oldParent, oldNext, project, 0);
        }
    }
    manager->SetMovingDocuments(false);
    // Restored before the moved entry is selected, so that selection is handled as usual unless
    // the caller had suppressed it.
    m_selectionSuppressed = suppressed;
    if (moved) {
        if (tsNavigatorItem* item = GetDocumentNavigatorItem(document)) {
            if (m_navigator)
                m_navigator->SelectItem(item);
        }
    }
    return moved;
}
