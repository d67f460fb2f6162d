/*
 * Hosts document views either one at a time in a main container or on the pages of an AUI
 * notebook, and moves them between the two when the mode changes. Both children are made by the
 * constructor; m_tabbed holds the mode, while layout and the active container go by which child is
 * visible. GetContainerForDocument finds or makes the place for a document. Closing goes through
 * the project manager when a tab has a document, and straight to CloseTab when it has none. Menu
 * commands and notebook events end in the same methods.
 */
#include "framework/tsMultiDocumentContainerWindow.h"

#include "foundation/DisplayScaling.h"
#include "framework/tsDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "framework/wxNamedImageList.h"

#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_CLASS(tsMultiDocumentContainerWindow, wxPanel);

namespace {

bool IsNavigatorWindow(wxWindow* window)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsNavigatorWindow(window);
}

// Without a manager there is no view to close.
bool CloseDocumentView(tsDocument* document, int flags)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return !manager || manager->CloseDocumentView(document, nullptr, flags);
}

// Tabs along the bottom that the user may split, move and drag to other notebooks, with scroll
// and window-list buttons, a close button on the active tab and no border.
const long NotebookStyle = wxAUI_NB_BOTTOM | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                           wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON |
                           wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxBORDER_NONE;
const unsigned int NotebookDockingFlags = wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT |
                                          wxAUI_MGR_HINT_FADE | wxAUI_MGR_NO_VENETIAN_BLINDS_FADE |
                                          wxAUI_MGR_LIVE_RESIZE;

// A function and not a constant, so the text is translated at the time of use, when the locale has
// been set up.
wxString UntitledText()
{
    return _("(untitled)");
}

// Accepts a null container, an empty one and a view without a document, so callers need to test
// only the result.
tsDocument* DocumentOf(const tsContainerWindow* container)
{
    tsView* view = container ? container->GetView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

void TellModulesViewActivated(tsView* view)
{
    // The hook's answer is ignored: this is a notification, and one module cannot keep it from the
    // next.
    for (tsModule* module : tsModule::GetModules()) {
        if (module)
            module->OnViewChanged(view);
    }
}

bool IsInTabStrip(wxWindow* window)
{
    return window && wxDynamicCast(window, wxAuiTabCtrl);
}

} // namespace

// The caller owns the menu. The event table routes these commands as one range from tsID_NEW_TAB
// to tsID_STICKY_TAB, so an added command needs an id inside it as well as a case in DoTabCommand
// and UpdateTabCommand.
wxMenu* CreateTabContextMenu()
{
    auto* menu = new wxMenu;
    menu->Append(tsID_NEW_TAB, _("New &Tab"));
    menu->AppendSeparator();
    menu->AppendCheckItem(tsID_STICKY_TAB, _("&Sticky"));
    menu->Append(tsID_CLOSE_TAB, _("&Close Tab"));
    menu->Append(tsID_CLOSE_OTHER_TABS, _("Close &Other Tabs"));
    menu->Append(tsID_CLOSE_DOCUMENT_ONLY, _("Close &Document Only"));
    return menu;
}

tsMultiDocumentContainerWindow::tsMultiDocumentContainerWindow(bool tabbed, wxWindow* parent, wxWindowID id,
                                                               const wxPoint& pos, const wxSize& size,
                                                               long style)
    : wxPanel(parent, id, pos, size, style, wxT("panel"))
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_notebook = new tsContainerAuiNotebook(this, wxID_ANY, wxPoint(0, 0), wxSize(100, 30), NotebookStyle);
    m_notebook->SetDockingFlags(NotebookDockingFlags);
    m_mainContainer = new tsContainerWindow(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxCLIP_CHILDREN);
    m_tabbed = tabbed;
}

tsContainerWindow* tsMultiDocumentContainerWindow::GetActiveContainer() const
{
    // Visibility decides here, not m_tabbed: as long as the main container is shown it is the
    // active one, even if the notebook has a selected page.
    if (m_mainContainer && m_mainContainer->IsShown())
        return m_mainContainer;
    tsContainerTabWindow* tab = GetSelectedTab();
    return tab ? tab->GetContainer() : nullptr;
}

tsContainerWindow* tsMultiDocumentContainerWindow::GetContainerAt(int index) const
{
    if (!m_notebook || index < 0 || static_cast<size_t>(index) >= m_notebook->GetPageCount())
        return nullptr;
    auto* tab = wxDynamicCast(m_notebook->GetPage(index), tsContainerTabWindow);
    return tab ? tab->GetContainer() : nullptr;
}

int tsMultiDocumentContainerWindow::FindTabIndex(wxWindow* window) const
{
    if (!m_tabbed || !m_notebook || !window)
        return -1;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        wxWindow* page = m_notebook->GetPage(i);
        // Matches a page itself or a direct child of a page. A view's container is such a child,
        // so it can be passed in as it is; the main container's parent is this panel, so it gives
        // -1.
        if (page == window || page == window->GetParent())
            return static_cast<int>(i);
    }
    return -1;
}

// Brings the main container or a tab's container to the front, hiding the other child. With select
// false a tab's container changes nothing but the layout.
bool tsMultiDocumentContainerWindow::ShowContainer(wxWindow* window, bool select)
{
    if (window && window == m_mainContainer) {
        if (!m_mainContainer->IsShown())
            m_mainContainer->Show();
        if (m_notebook && m_notebook->IsShown())
            m_notebook->Hide();
    } else if (window && m_tabbed && m_notebook && select) {
        const int index = FindTabIndex(window);
        // Taken before the selection changes, because that can move the keyboard focus. If the
        // focus was in the navigator it is given back, so browsing there can go on from the
        // keyboard.
        wxWindow* focus = wxWindow::FindFocus();
        if (index >= 0 && index != m_notebook->GetSelection())
            m_notebook->SetSelection(index);
        if (focus && IsNavigatorWindow(focus))
            focus->SetFocus();
        if (m_mainContainer->IsShown())
            m_mainContainer->Hide();
        // MakeTab creates containers hidden, so a new one becomes visible here.
        if (!window->IsShown())
            window->Show();
        if (!m_notebook->IsShown())
            m_notebook->Show();
    }
    LayoutContents();
    return true;
}

void tsMultiDocumentContainerWindow::LayoutContents()
{
    const wxSize client = GetClientSize();
    if (m_notebook && m_notebook->IsShown()) {
        // The notebook sizes its own pages. The main container's view window is sized by hand
        // further down, which is not needed while the notebook is shown.
        m_notebook->SetSize(client);
        return;
    }
    if (m_mainContainer && m_mainContainer->IsShown()) {
        m_mainContainer->SetSize(client);
        tsView* view = m_mainContainer->GetView();
        if (view && view->GetWindow())
            view->GetWindow()->SetSize(m_mainContainer->GetClientSize());
    }
}

void tsMultiDocumentContainerWindow::OnSize(wxSizeEvent&)
{
    LayoutContents();
}

tsContainerTabWindow* tsMultiDocumentContainerWindow::MakeTab(const wxPoint& pos, const wxSize& size)
{
    auto* tab = new tsContainerTabWindow(m_notebook, wxID_ANY, pos, size, wxBORDER_NONE);
    auto* container = new tsContainerWindow(tab, wxID_ANY, wxPoint(0, 0), GetClientSize(), 0);
    tab->SetContainer(container);
    container->Hide();
    // The tab is a child of the notebook but not yet a page; AddTab makes it one.
    return tab;
}

bool tsMultiDocumentContainerWindow::AddTab(tsContainerTabWindow* tab, const wxString& label)
{
    if (!m_notebook || !tab)
        return false;
    return m_notebook->AddPage(tab, label, true, wxNullBitmap);
}

// Chooses in this order: a shared container for a document that does not need its own tab, then
// the first container without a view, then a new tab. A null document is treated as needing its
// own tab.
tsContainerWindow* tsMultiDocumentContainerWindow::GetContainerForDocument(tsDocument* document, bool tabbed,
                                                                           tsContainerTabWindow** outTab)
{
    if (outTab)
        *outTab = nullptr;
    if (!tabbed)
        return m_mainContainer;
    wxWindow* focus = wxWindow::FindFocus();
    if (!m_notebook)
        return nullptr;
    const bool unique = !document || document->UsesUniqueTab();
    const int count = static_cast<int>(m_notebook->GetPageCount());
    if (!unique) {
        for (int i = 0; i < count; ++i) {
            tsContainerWindow* container = GetContainerAt(i);
            // A shared container is returned even while it shows another view; that is what lets
            // several documents use one tab.
            if (container && container->IsShared())
                return container;
        }
    }
    for (int i = 0; i < count; ++i) {
        tsContainerWindow* container = GetContainerAt(i);
        if (container && !container->GetView()) {
            // Marked now so that the next document of this kind finds this container in the loop
            // above and does not take a second tab.
            if (!unique)
                container->SetShared(true);
            return container;
        }
    }

    tsProjectManager* manager = tsProjectManager::Get();
    // Done before the new tab is made, so the limit leaves room for it. The answer is not used:
    // the document gets its tab even when nothing could be closed.
    CloseOldestTab(manager ? manager->GetMaximumOpenTabs() : 40);

    tsContainerTabWindow* tab = MakeTab(wxPoint(-100, -100), wxSize(80, 80));
    tab->SetCreating(true);
    // A caller that passes outTab receives a tab that is not yet a page and must hand it to
    // AddTab. When an existing container is reused, outTab stays null, which tells the caller that
    // there is nothing to add.
    if (outTab) {
        *outTab = tab;
    } else {
        AddTab(tab, UntitledText());
        m_notebook->Update();
    }
    // AddTab selects the new page, which can take the focus away from the navigator.
    if (focus && IsNavigatorWindow(focus))
        focus->SetFocus();
    tab->SetCreating(false);
    if (!unique)
        tab->GetContainer()->SetShared(true);
    return tab->GetContainer();
}

// Closes at most one tab. True also covers the cases where the limit is not reached or no tab
// qualifies; false means that the chosen tab could not be closed.
bool tsMultiDocumentContainerWindow::CloseOldestTab(int maximum)
{
    if (!m_notebook)
        return true;
    std::vector<tsContainerTabWindow*> closable;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        auto* tab = wxDynamicCast(m_notebook->GetPage(i), tsContainerTabWindow);
        tsView* view = tab && tab->GetContainer() ? tab->GetContainer()->GetView() : nullptr;
        if (view && view->CanCloseWithOthers())
            closable.push_back(tab);
    }
    // Counts only tabs whose view may be closed along with others, not all pages. With a maximum
    // of 40, 39 such tabs leave everything open, and at 40 one is closed to make room.
    if (static_cast<int>(closable.size()) < maximum)
        return true;
    // Stable, so tabs with the same creation time keep their page order.
    std::stable_sort(closable.begin(), closable.end(), [](tsContainerTabWindow* a, tsContainerTabWindow* b) {
        return a->GetCreationTime() < b->GetCreationTime();
    });

    auto pick = [&closable](bool unmodifiedOnly) -> tsContainerTabWindow* {
        for (tsContainerTabWindow* tab : closable) {
            tsDocument* document = DocumentOf(tab->GetContainer());
            if (!tab->IsSticky() && document && (!unmodifiedOnly || !document->IsModified()))
                return tab;
        }
        return nullptr;
    };
    // The oldest unmodified document goes first, which needs no saving; a modified one is taken
    // only when there is no other. Sticky tabs are passed over in both rounds.
    tsContainerTabWindow* oldest = pick(true);
    if (!oldest)
        oldest = pick(false);
    if (!oldest)
        return true;

    // The view needs no check, because pick returns only tabs that have a document, and so a view.
    tsView* view = oldest->GetContainer()->GetView();
    tsDocument* document = view->GetDocument();
    if (!view->CanClose())
        return false;
    // Saved before closing, so when saving fails the tab and its changes stay.
    if (document->IsModified() && !document->Save(tsSAVE_NO_PROMPT))
        return false;
    return CloseDocumentView(document, tsCLOSE_VIEW_DELETE_TAB);
}

bool tsMultiDocumentContainerWindow::CloseTab(tsContainerWindow* container, bool deleteTab)
{
    // The main container is not a tab, so there is nothing to close and the answer is success.
    if (!container || container == m_mainContainer)
        return true;
    if (!m_notebook || !m_tabbed)
        return false;
    int index = -1;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        if (GetContainerAt(static_cast<int>(i)) == container)
            index = static_cast<int>(i);
    }
    if (index < 0)
        return false;

    // The last page is never deleted. It is relabelled as untitled instead, as is any page when
    // deleteTab is false.
    if (m_notebook->GetPageCount() > 1 && deleteTab) {
        // Copied because destroying a view's window may end the view.
        const tsViewList views = tsView::GetViews();
        for (tsView* view : views) {
            if (view->GetContainer() != container)
                continue;
            if (view->GetWindow())
                view->DestroyWindow();
            // Deleting the page destroys the container with it, so a view must not keep pointing
            // there.
            view->SetContainer(nullptr);
        }
        m_notebook->DeletePage(index);
        // Keeps a page selected after the deletion, as the tab commands work on the selected one.
        if (m_notebook->GetSelection() == wxNOT_FOUND)
            m_notebook->SetSelection(0);
    } else {
        m_notebook->SetPageText(index, UntitledText());
        m_notebook->SetPageBitmap(index, wxNullBitmap);
    }
    return true;
}

bool tsMultiDocumentContainerWindow::CloseTabAt(int index, bool deleteTab)
{
    tsContainerWindow* container = GetContainerAt(index);
    if (!container)
        return false;
    return CloseTab(container, deleteTab);
}

void tsMultiDocumentContainerWindow::SetTabbedMode(bool tabbed)
{
    if (tabbed == m_tabbed)
        return;
    // Read before any view moves, since the steps below detach the views from the active
    // container. It is used at the end to show the same document again.
    tsDocument* remembered = DocumentOf(GetActiveContainer());
    const wxSize client = GetClientSize();

    if (tabbed) {
        tsContainerViewList views;
        // Collected into a list of its own, because the loop removes views from the main
        // container's cache as it goes.
        CollectViewsInContainer(m_mainContainer, views);
        m_mainContainer->SetView(nullptr);
        for (tsView* view : views) {
            tsDocument* document = view->GetDocument();
            wxWindow* window = view->GetWindow();
            // A view that cannot live in a tab is left where it is, still cached in the main
            // container.
            if (!document || !window || document->IsKeptOutOfTabs() || !view->CanShowInTab())
                continue;
            m_mainContainer->RemoveCachedView(view);
            auto* tab = new tsContainerTabWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                 wxBORDER_NONE);
            auto* container = new tsContainerWindow(tab, wxID_ANY, wxPoint(0, 0), client, 0);
            tab->SetContainer(container);
            // Added without selecting it, so the pages do not come to the front one after another;
            // the remembered document is shown once at the end.
            m_notebook->AddPage(tab, document->GetTitle(), false, wxNullBitmap);
            window->Reparent(container);
            view->SetContainer(container);
            // The page shows this view from now on: without it the page would count as empty and
            // be handed to the next document.
            container->SetView(view);
            container->FindOrAddCachedView(view);
            // The page may have been sized before it had a view to pass the size on to.
            window->SetSize(0, 0, container->GetClientSize().x, container->GetClientSize().y);
            window->Show();
        }
        m_mainContainer->Hide();
        m_notebook->Show();
    } else {
        m_mainContainer->SetSize(client);
        tsContainerViewList mainViews;
        CollectViewsInContainer(m_mainContainer, mainViews);
        for (tsView* view : mainViews) {
            // Windows that stayed behind in the main container are hidden, so that none of them
            // covers the document shown below.
            if (view->GetWindow())
                view->GetWindow()->Hide();
        }
        // Takes page 0 each time, since deleting it moves the next page to that index.
        while (m_notebook->GetPageCount() > 0) {
            tsContainerWindow* container = GetContainerAt(0);
            tsContainerViewList views;
            CollectViewsInContainer(container, views);
            for (tsView* view : views) {
                wxWindow* window = view->GetWindow();
                if (!view->GetDocument() || !window) {
                    // There is no window to save here, but the view must let go of a container
                    // that is about to be destroyed.
                    view->SetContainer(nullptr);
                    continue;
                }
                m_mainContainer->AddCachedView(view);
                container->RemoveCachedView(view);
                window->Hide();
                // The window has to leave the page before DeletePage, which destroys the page with
                // all its child windows.
                window->Reparent(m_mainContainer);
                view->SetContainer(m_mainContainer);
                window->SetSize(m_mainContainer->GetClientSize());
            }
            m_notebook->DeletePage(0);
        }
        m_notebook->Hide();
        m_mainContainer->Show();
        tsView* shown = remembered ? remembered->GetView() : nullptr;
        m_mainContainer->SetView(shown);
        // Showing a document that already has a view only brings its container forward, so the
        // window hidden above is shown here.
        if (shown && shown->GetWindow() && shown->GetContainer() == m_mainContainer) {
            shown->GetWindow()->SetSize(m_mainContainer->GetClientSize());
            shown->GetWindow()->Show();
        }
    }

    const bool changed = m_tabbed != tabbed;
    // Set after the views have moved, yet before ShowDocument: FindTabIndex and ShowContainer go
    // by this flag, so a call coming back into this window must find the new mode.
    m_tabbed = tabbed;
    LayoutContents();
    tsProjectManager* manager = tsProjectManager::Get();
    if (changed && remembered && manager)
        manager->ShowDocument(remembered, this, true);
}

void tsMultiDocumentContainerWindow::UpdateDocumentTab(tsDocument* document)
{
    tsView* view = document ? document->GetView() : nullptr;
    // Also -1 when the view sits in the main container or the window is not in tabbed mode; there
    // is no tab to update then.
    const int index = view ? FindTabIndex(view->GetContainer()) : -1;
    if (index < 0)
        return;
    // The notebook lays out and repaints every tab, there and then, for each text or picture it is
    // given, so only a change is given: saving a document leaves its picture as it was.
    const wxString title = document->GetTitle();
    if (m_notebook->GetPageText(index) != title)
        m_notebook->SetPageText(index, title);
    // What the tab was made from tells whether it needs another picture, without converting or
    // comparing pixels.
    tsContainerWindow* container = view->GetContainer();
    const wxString iconName = document->GetIconName();
    const wxSize wanted = ScaleSizeForDPI(wxSize(16, 16));
    if (container->TabShowsPicture(iconName, wanted, m_notebook->GetPageBitmap(index)))
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    wxBitmap bitmap = manager ? manager->GetImageList().GetBitmap(iconName) : wxBitmap();
    if (bitmap.IsOk() && bitmap.GetSize() != wanted)
        bitmap = wxBitmap(bitmap.ConvertToImage().Scale(wanted.x, wanted.y, wxIMAGE_QUALITY_HIGH));
    m_notebook->SetPageBitmap(index, bitmap);
    // Records the bitmap as the notebook returns it, since that is what the next call compares
    // with.
    container->SetTabPicture(iconName, wanted, m_notebook->GetPageBitmap(index));
}

void tsMultiDocumentContainerWindow::SelectDocumentTab(tsDocument* document)
{
    tsView* view = document ? document->GetView() : nullptr;
    const int index = view ? FindTabIndex(view->GetContainer()) : -1;
    if (index >= 0)
        m_notebook->SetSelection(index);
}

tsContainerTabWindow* tsMultiDocumentContainerWindow::GetSelectedTab() const
{
    const int index = GetSelectedIndex();
    return index < 0 ? nullptr : wxDynamicCast(m_notebook->GetPage(index), tsContainerTabWindow);
}

int tsMultiDocumentContainerWindow::GetSelectedIndex() const
{
    if (!m_notebook)
        return -1;
    const int index = m_notebook->GetSelection();
    return index == wxNOT_FOUND ? -1 : index;
}

// The single way out for a tab closed by its button or by the menu. A view that refuses keeps its
// tab, a document is closed through the manager, and only a tab without a document is removed
// directly.
void tsMultiDocumentContainerWindow::CloseContainerTab(tsContainerWindow* container)
{
    if (!container)
        return;
    if (tsView* view = container->GetView()) {
        if (!view->CanClose())
            return;
        if (tsDocument* document = view->GetDocument()) {
            CloseDocumentView(document, tsCLOSE_VIEW_DELETE_TAB);
            return;
        }
    }
    // CloseTab would only relabel a sole page, so the last empty tab is left alone.
    if (m_notebook->GetPageCount() >= 2)
        CloseTab(container, true);
}

void tsMultiDocumentContainerWindow::NewTab()
{
    // Switches first, which moves the views already open onto pages; the new empty tab then comes
    // after them.
    if (!m_tabbed)
        SetTabbedMode(true);
    AddTab(MakeTab(wxDefaultPosition, wxDefaultSize), UntitledText());
}

void tsMultiDocumentContainerWindow::CloseActiveTab()
{
    if (!m_tabbed)
        return;
    CloseContainerTab(GetActiveContainer());
}

void tsMultiDocumentContainerWindow::CloseOtherTabs()
{
    if (!m_tabbed || !m_notebook)
        return;
    const int active = FindTabIndex(GetActiveContainer());
    if (active < 0)
        return;
    // Containers are gathered before any is closed, because each closing shifts the page indices.
    // With page 1 of 0 to 3 active, closing page 0 turns pages 2 and 3 into 1 and 2, but the
    // gathered pointers still name the same tabs.
    std::vector<tsContainerWindow*> others;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i) {
        auto* tab = wxDynamicCast(m_notebook->GetPage(i), tsContainerTabWindow);
        if (static_cast<int>(i) != active && tab && !tab->IsSticky() && tab->GetContainer())
            others.push_back(tab->GetContainer());
    }
    for (tsContainerWindow* container : others) {
        tsView* view = container->GetView();
        if (!view) {
            if (m_notebook->GetPageCount() >= 2)
                CloseTab(container, true);
            continue;
        }
        tsDocument* document = view->GetDocument();
        // A view that refuses is skipped and the remaining tabs are still tried, whereas a closing
        // that fails further down ends the whole command.
        if (!document || !view->CanCloseWithOthers() || !view->CanClose())
            continue;
        if (!CloseDocumentView(document, tsCLOSE_VIEW_DELETE_TAB))
            break;
    }
}

void tsMultiDocumentContainerWindow::CloseActiveDocumentOnly()
{
    if (!m_tabbed)
        return;
    // Asks the manager to keep the tab, unlike the other closing commands here.
    if (tsDocument* document = DocumentOf(GetActiveContainer()))
        CloseDocumentView(document, tsCLOSE_VIEW_KEEP_TAB);
}

void tsMultiDocumentContainerWindow::ToggleSticky()
{
    tsContainerTabWindow* tab = m_tabbed ? GetSelectedTab() : nullptr;
    if (tab)
        tab->SetSticky(!tab->IsSticky());
}

bool tsMultiDocumentContainerWindow::HasActiveTab() const
{
    return m_tabbed && GetSelectedIndex() >= 0;
}

bool tsMultiDocumentContainerWindow::HasSeveralTabs() const
{
    // Needs a second page, so closing the others is not offered for a single tab.
    return HasActiveTab() && m_notebook->GetPageCount() > 1;
}

bool tsMultiDocumentContainerWindow::CanCloseActiveDocumentOnly() const
{
    return HasActiveTab() && DocumentOf(GetActiveContainer());
}

bool tsMultiDocumentContainerWindow::IsActiveTabSticky() const
{
    tsContainerTabWindow* tab = m_tabbed ? GetSelectedTab() : nullptr;
    return tab && tab->IsSticky();
}

bool tsMultiDocumentContainerWindow::PopupTabMenu(const wxPoint& pos)
{
    wxMenu* menu = CreateTabContextMenu();
    if (!menu)
        return false;
    menu->Check(tsID_STICKY_TAB, IsActiveTabSticky());
    PopupMenu(menu, pos);
    // PopupMenu returns once the menu has been dismissed and does not take ownership, so the menu
    // is deleted here.
    delete menu;
    return true;
}

void tsMultiDocumentContainerWindow::OnPageClose(wxAuiNotebookEvent& event)
{
    // Notebook events travel up through parent windows and the table accepts any id, so events
    // from a notebook inside a view also arrive here. Those are passed on untouched.
    if (event.GetEventObject() != m_notebook) {
        event.Skip();
        return;
    }
    // The notebook would delete the page with the windows of views the manager still holds.
    event.Veto();
    CloseContainerTab(GetContainerAt(event.GetSelection()));
}

void tsMultiDocumentContainerWindow::OnPageChanged(wxAuiNotebookEvent& event)
{
    if (event.GetEventObject() != m_notebook) {
        event.Skip();
        return;
    }
    tsContainerWindow* container = GetContainerAt(event.GetSelection());
    tsView* view = container ? container->GetView() : nullptr;
    tsDocument* document = view ? view->GetDocument() : nullptr;
    // An empty tab has no document to follow, so navigator, titles and current project stay as
    // they were.
    if (!document)
        return;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->SelectInNavigator(document);
    view->UpdateFrameTitles();
    wxWindow* focus = wxWindow::FindFocus();
    // Focus goes to the view unless the user is working in the navigator or on the tabs
    // themselves, where taking it would interrupt keyboard use.
    if (!(focus && (IsNavigatorWindow(focus) || IsInTabStrip(focus))))
        view->SetFocus();
    TellModulesViewActivated(view);
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->SetCurrentProject(document->GetProject());
}

void tsMultiDocumentContainerWindow::OnTabRightDown(wxAuiNotebookEvent& event)
{
    if (event.GetEventObject() != m_notebook) {
        event.Skip();
        return;
    }
    // The menu's commands act on the selected tab, so the tab under the mouse has to be selected
    // before the menu opens.
    if (event.GetSelection() >= 0 && event.GetSelection() != m_notebook->GetSelection())
        m_notebook->SetSelection(event.GetSelection());
    // The mouse position is in screen coordinates, while PopupMenu expects them relative to this
    // window.
    PopupTabMenu(ScreenToClient(wxGetMousePosition()));
}

bool tsMultiDocumentContainerWindow::DoTabCommand(int id)
{
    switch (id) {
    case tsID_NEW_TAB:
        NewTab();
        return true;
    case tsID_CLOSE_TAB:
        CloseActiveTab();
        return true;
    case tsID_CLOSE_OTHER_TABS:
        CloseOtherTabs();
        return true;
    case tsID_CLOSE_DOCUMENT_ONLY:
        CloseActiveDocumentOnly();
        return true;
    case tsID_STICKY_TAB:
        ToggleSticky();
        return true;
    default:
        return false;
    }
}

void tsMultiDocumentContainerWindow::UpdateTabCommand(wxUpdateUIEvent& event) const
{
    switch (event.GetId()) {
    case tsID_NEW_TAB:
        // Available outside tabbed mode too, because NewTab switches the mode itself.
        event.Enable(true);
        break;
    case tsID_STICKY_TAB:
        event.Enable(true);
        event.Check(IsActiveTabSticky());
        break;
    case tsID_CLOSE_TAB:
        event.Enable(HasActiveTab());
        break;
    case tsID_CLOSE_OTHER_TABS:
        event.Enable(HasSeveralTabs());
        break;
    case tsID_CLOSE_DOCUMENT_ONLY:
        event.Enable(CanCloseActiveDocumentOnly());
        break;
    default:
        // Leaves an id that is not a tab command to other handlers.
        event.Skip();
        break;
    }
}

// A tab menu popped up over this window carries out its commands on this window's tabs, whichever
// container the frame counts as active.
void tsMultiDocumentContainerWindow::OnTabCommand(wxCommandEvent& event)
{
    if (!DoTabCommand(event.GetId()))
        event.Skip();
}

void tsMultiDocumentContainerWindow::OnUpdateTabCommand(wxUpdateUIEvent& event)
{
    UpdateTabCommand(event);
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsMultiDocumentContainerWindow, wxPanel)
    EVT_SIZE(tsMultiDocumentContainerWindow::OnSize)
    EVT_AUINOTEBOOK_PAGE_CLOSE(wxID_ANY, tsMultiDocumentContainerWindow::OnPageClose)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, tsMultiDocumentContainerWindow::OnPageChanged)
    EVT_AUINOTEBOOK_TAB_RIGHT_DOWN(wxID_ANY, tsMultiDocumentContainerWindow::OnTabRightDown)
    EVT_MENU_RANGE(tsID_NEW_TAB, tsID_STICKY_TAB, tsMultiDocumentContainerWindow::OnTabCommand)
    EVT_UPDATE_UI_RANGE(tsID_NEW_TAB, tsID_STICKY_TAB, tsMultiDocumentContainerWindow::OnUpdateTabCommand)
wxEND_EVENT_TABLE()
// clang-format on
