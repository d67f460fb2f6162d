/*
 * Implements the nested windows that show views: a container resizes its view's window to fill it,
 * and a tab page does the same for its container. Focus travels the same way, from page to
 * container to view. A container also caches views for reuse and, on destruction, deletes those
 * the project manager no longer lists. The free functions at the end find the enclosing top
 * container or frame and gather the views that belong to a container.
 */
#include "framework/tsContainerWindow.h"

#include "framework/tsDocument.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/time.h>

#include <algorithm>

wxIMPLEMENT_CLASS(tsContainerWindow, wxWindow);
wxIMPLEMENT_CLASS(tsContainerTabWindow, wxWindow);
wxIMPLEMENT_CLASS(tsContainerAuiNotebook, wxAuiNotebook);

tsContainerWindow::tsContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : wxWindow(parent, id, pos, size, style, wxT("panel"))
{
}

tsContainerWindow::~tsContainerWindow()
{
    // The manager owns the views it holds; a cached view it has let go of belongs to nobody else.
    tsProjectManager* manager = tsProjectManager::Get();
    // The list is taken by value once, so deleting views below does not change what is being
    // searched.
    const tsContainerViewList registered = manager ? manager->GetOpenViews() : tsView::GetViews();
    for (tsView* view : m_cachedViews) {
        if (std::find(registered.begin(), registered.end(), view) == registered.end())
            delete view;
    }
    // No view may go on pointing at a window that is gone.
    for (tsView* view : tsView::GetViews()) {
        if (view->GetContainer() == this)
            view->SetContainer(nullptr);
    }
}

tsView* tsContainerWindow::FindOrAddCachedView(tsView* view)
{
    if (!view)
        return nullptr;
    for (tsView* cached : m_cachedViews) {
        // The exact runtime class must match; a derived class counts as another kind. When a
        // cached view is answered, the given one is neither stored nor deleted and remains the
        // caller's concern.
        if (cached->GetClassInfo() == view->GetClassInfo())
            return cached;
    }
    m_cachedViews.push_back(view);
    return view;
}

void tsContainerWindow::AddCachedView(tsView* view)
{
    if (view && !IsCached(view))
        m_cachedViews.push_back(view);
}

bool tsContainerWindow::RemoveCachedView(tsView* view)
{
    auto found = std::find(m_cachedViews.begin(), m_cachedViews.end(), view);
    if (found == m_cachedViews.end())
        return false;
    // Takes the view out of the cache without deleting it, so the destructor will no longer
    // consider it.
    m_cachedViews.erase(found);
    return true;
}

bool tsContainerWindow::IsCached(const tsView* view) const
{
    return std::find(m_cachedViews.begin(), m_cachedViews.end(), view) != m_cachedViews.end();
}

void tsContainerWindow::SetFocus()
{
    if (m_view)
        m_view->SetFocus();
    else
        wxWindow::SetFocus();
}

bool tsContainerWindow::UpdateTabTitle()
{
    tsMultiDocumentContainerWindow* top = GetTopContainer();
    // No top container and no tab for this window both end as a negative index.
    const int index = top ? top->FindTabIndex(this) : -1;
    if (index < 0)
        return false;
    wxAuiNotebook* notebook = top->GetNotebook();
    tsDocument* document = m_view ? m_view->GetDocument() : nullptr;
    if (document) {
        // With a document just the text changes; the picture is cleared solely in the untitled
        // case below.
        notebook->SetPageText(index, document->GetTitle());
    } else {
        notebook->SetPageText(index, _("(untitled)"));
        notebook->SetPageBitmap(index, wxNullBitmap);
    }
    return true;
}

tsMultiDocumentContainerWindow* tsContainerWindow::GetTopContainer() const
{
    return FindMultiDocumentContainer(GetParent());
}

wxFrame* tsContainerWindow::GetFrame() const
{
    // The cast is needed because GetParentFrame takes a non-const window, though it merely looks
    // up the parents.
    return GetParentFrame(const_cast<tsContainerWindow*>(this));
}

void tsContainerWindow::OnSize(wxSizeEvent&)
{
    if (m_view && m_view->GetWindow())
        m_view->GetWindow()->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
}

tsContainerTabWindow::tsContainerTabWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                           const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style, wxT("panel")), m_creationTime(wxGetLocalTimeMillis())
{
}

void tsContainerTabWindow::SetFocus()
{
    // Focus requests are dropped while the page is marked as being created, so focus is not passed
    // into its container during that time.
    if (m_creating)
        return;
    // A missing or disabled container cannot take the focus, so the page takes it itself.
    if (m_container && m_container->IsEnabled())
        m_container->SetFocus();
    else
        wxWindow::SetFocus();
}

void tsContainerTabWindow::OnSize(wxSizeEvent&)
{
    if (m_container)
        m_container->SetSize(GetClientSize());
}

tsContainerAuiNotebook::tsContainerAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
    : wxAuiNotebook(parent, id, pos, size, style)
{
}

bool tsContainerAuiNotebook::IsSplit()
{
    // The notebook's docking manager holds a placeholder pane plus one pane per tab strip.
    int strips = 0;
    wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        // With two tab strips there are three panes; leaving out the placeholder gives 2, which
        // counts as split.
        if (panes.Item(i).name != wxT("dummy"))
            ++strips;
    }
    return strips > 1;
}

void tsContainerAuiNotebook::SetDockingFlags(unsigned int flags)
{
    // Replaces the whole set of flags, so the caller passes the ones to keep as well.
    m_mgr.SetFlags(flags);
}

void tsContainerAuiNotebook::OnContextMenu(wxContextMenuEvent& event)
{
    // Context menu events travel up from child windows. Those are passed on, so that a click
    // inside a page does not open the tab menu.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    tsMultiDocumentContainerWindow* top = FindMultiDocumentContainer(this);
    if (!top)
        return;
    // A menu asked for from the keyboard carries no position, so the mouse position is used
    // instead.
    const wxPoint screen =
        event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    top->PopupTabMenu(top->ScreenToClient(screen));
}

tsMultiDocumentContainerWindow* FindMultiDocumentContainer(wxWindow* window)
{
    // The search starts at the window itself, which is why GetTopContainer passes its parent.
    for (; window; window = window->GetParent()) {
        if (auto* top = wxDynamicCast(window, tsMultiDocumentContainerWindow))
            return top;
    }
    return nullptr;
}

wxFrame* GetParentFrame(wxWindow* window)
{
    return window ? wxDynamicCast(wxGetTopLevelParent(window), wxFrame) : nullptr;
}

void CollectViewsInContainer(tsContainerWindow* container, tsContainerViewList& views)
{
    if (!container)
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    // Views are added to what the caller's list already holds; it is not cleared first.
    for (tsView* view : manager ? manager->GetOpenViews() : tsView::GetViews()) {
        if (view->GetContainer() == container)
            views.push_back(view);
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsContainerWindow, wxWindow)
    EVT_SIZE(tsContainerWindow::OnSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tsContainerTabWindow, wxWindow)
    EVT_SIZE(tsContainerTabWindow::OnSize)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(tsContainerAuiNotebook, wxAuiNotebook)
    EVT_CONTEXT_MENU(tsContainerAuiNotebook::OnContextMenu)
wxEND_EVENT_TABLE()
// clang-format on
