/*
 * Builds the main window's panes and puts documents on screen, in the main window or in frames of
 * their own. ShowDocument does the central work: it finds a container, makes or reuses a view, and
 * links document, view and container to each other; CloseDocumentView takes those links apart
 * again. Undocking and docking move a view's existing window with MoveView, change the view's
 * docked state, and then go through ShowDocument to bring it to the front. The methods share the
 * list of open views and the root view pointer, so a view has to leave both before it is deleted.
 */
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFrame.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "framework/tsWorkspace.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Showing a document makes its view show itself, which may ask for the document to be shown
// again; the inner request has nothing left to do.
bool g_showingDocument = false;

// Ties the flag to a scope, so each early return in ShowDocument clears it. The guard cannot be
// copied, because the destruction of a copy would clear the flag while the outer call is still
// running.
class ShowGuard
{
public:
    ShowGuard() { g_showingDocument = true; }
    ~ShowGuard() { g_showingDocument = false; }
    ShowGuard(const ShowGuard&) = delete;
    ShowGuard& operator=(const ShowGuard&) = delete;
};

const wxWindowID ClientNotebookId = 504;
const wxWindowID OutputWindowId = 505;

wxString UntitledTabLabel()
{
    return _("(untitled)");
}

// Falls back to the class name when the document has no template or the template's description is
// empty, so the message in ShowDocument can name a kind in both cases. The document must not be
// null.
wxString DocumentKindName(tsDocument* document)
{
    tsDocumentTemplate* kind = document->GetDocumentTemplate();
    const wxString description = kind ? kind->GetDescription(0) : wxString();
    return description.empty() ? wxString(document->GetClassInfo()->GetClassName()) : description;
}

// The main container is excluded even when it has a tab index, so the callers that close a tab on
// this answer leave it in place. Null arguments give false.
bool IsTabContainer(tsMultiDocumentContainerWindow* top, tsContainerWindow* container)
{
    return top && container && container != top->GetMainContainer() && top->FindTabIndex(container) >= 0;
}

void FitViewWindow(tsContainerWindow* container, tsView* view)
{
    if (container && view && view->GetWindow())
        view->GetWindow()->SetSize(0, 0, container->GetClientSize().x, container->GetClientSize().y);
}

} // namespace

tsFrame* tsProjectManager::CreateMainFrame(wxWindowID id, const wxString& title, const wxIcon& icon,
                                           long style)
{
    // The frame is built with the normal rectangle and the maximised or minimised state is applied
    // afterwards, so restoring the window has a size and position to go back to.
    const wxRect& rect = GetMainWindowRect();
    auto* frame = new tsFrame(nullptr, id, title, rect.GetPosition(), rect.GetSize(), style);
    frame->GetFrameEventHandler()->SetMainFrameFlag(true);
    if (icon.IsOk())
        frame->SetIcon(icon);
    if (GetMainWindowState() == tsWINDOW_MAXIMISED)
        frame->Maximize();
    else if (GetMainWindowState() == tsWINDOW_MINIMISED)
        frame->Iconize();
    return frame;
}

wxWindow* tsProjectManager::CreateWorkspace(wxFrame* frame, int flags)
{
    // A notebook without pages would be an empty pane.
    if (!frame || !(flags & (tsWORKSPACE_PROJECTS | tsWORKSPACE_SEARCH)))
        return nullptr;
    return new tsWorkspace(frame, this, wxID_ANY, flags);
}

// The order matters: the docking manager needs its window before panes are added, the 0x40 flag
// must take effect before HasTabbedClientArea is asked further down, and the panes appear only
// with the Update at the end. A clear 0x40 bit leaves the tab setting as it was; it does not
// switch tabs off.
bool tsProjectManager::CreateFrameLayout(tsFrame* frame, int flags)
{
    if (!frame)
        return false;
    m_dockingManager.SetManagedWindow(frame);
    if (flags & 0x40)
        SetTabbedClientArea(true);
    CreateMenuBar(frame, false);
    CreateToolBar(frame, false);

    if (flags & 0x80) {
        wxTextCtrl* output = CreateOutputWindow(frame);
        SetOutputWindow(output);
        m_dockingManager.AddPane(output, wxAuiPaneInfo()
                                             .Name(wxT("Output"))
                                             .Bottom()
                                             .MinSize(wxSize(100, 100))
                                             .CaptionVisible(false)
                                             .PaneBorder(false));
    }
    if (wxWindow* workspace = CreateWorkspace(frame, flags)) {
        SetWorkspace(workspace);
        m_dockingManager.AddPane(workspace, wxAuiPaneInfo()
                                                .Name(wxT("Workspace"))
                                                .Left()
                                                .BestSize(wxSize(250, 100))
                                                .MinSize(wxSize(100, 100))
                                                .CaptionVisible(false)
                                                .PaneBorder(false));
    }

    // With tabs, the notebook is the centre pane and the multi-document container is its first
    // page. Without tabs, the container is a direct child of the frame and is itself the centre
    // pane. This is why both the parent and the pane window depend on whether the notebook exists.
    wxAuiNotebook* notebook = nullptr;
    if (HasTabbedClientArea()) {
        notebook = new wxAuiNotebook(frame, ClientNotebookId, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                         wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                         wxAUI_NB_MIDDLE_CLICK_CLOSE | wxBORDER_NONE);
        frame->SetDocumentNotebook(notebook);
    }
    auto* top = new tsMultiDocumentContainerWindow(
        GetMultiDocumentMode(), notebook ? static_cast<wxWindow*>(notebook) : frame, wxID_ANY);
    frame->GetFrameEventHandler()->SetActiveContainerWindow(top);

    wxAuiPaneInfo clientPane;
    clientPane.Name(wxT("Client Area"));
    // Clears the option bits that a new pane starts with, such as the caption, border and close
    // button. Resizable must be called after this, because it sets a bit in the same field.
    clientPane.state = 0;
    clientPane.Centre().Resizable(true);
    m_dockingManager.AddPane(notebook ? static_cast<wxWindow*>(notebook) : top, clientPane);
    if (notebook)
        notebook->AddPage(top, GetTypeName(7, true), true);
    m_dockingManager.Update();
    return true;
}

// Serves both the main frame and undocked frames; the flag tells the modules which one they are
// filling. They add their menus before the bar is attached to the frame.
bool tsProjectManager::CreateMenuBar(wxFrame* frame, bool undocked)
{
    if (!frame)
        return false;
    auto* menuBar = new wxMenuBar;
    for (tsModule* module : tsModule::GetModules())
        module->OnMenuBarCreated(menuBar, undocked);
    frame->SetMenuBar(menuBar);
    return true;
}

bool tsProjectManager::CreateToolBar(wxFrame* frame, bool undocked)
{
    if (!frame)
        return false;
    wxToolBar* toolBar =
        frame->CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxBORDER_NONE, wxID_ANY, wxT("toolbar"));
    if (!toolBar)
        return false;
    for (tsModule* module : tsModule::GetModules())
        module->OnToolBarCreated(toolBar, undocked);
    // Realize has to follow the modules' additions, since the toolkit lays out the tools added up
    // to this point.
    toolBar->Realize();
    return true;
}

wxTextCtrl* tsProjectManager::CreateOutputWindow(wxWindow* parent)
{
    return new wxTextCtrl(parent, OutputWindowId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_RICH2, wxDefaultValidator, wxT("text"));
}

// The docking manager takes ownership of the art object and deletes the one it replaces, so the
// object must be new and must not be deleted here. A null result keeps the present look.
void tsProjectManager::ApplyTheme()
{
    if (wxAuiDockArt* art = CreateThemeDockArt())
        m_dockingManager.SetArtProvider(art);
}

// Does not look for duplicates; ShowDocument asks IsViewOpen first, because RemoveView takes out
// just one entry.
void tsProjectManager::AddView(tsView* view)
{
    if (view)
        m_openViews.push_back(view);
}

// Only the list entry goes and the view itself is not deleted. The pointer is compared but not
// followed, so it may belong to a view that is already gone, as happens at the end of
// CloseAllViews.
bool tsProjectManager::RemoveView(tsView* view)
{
    auto found = std::find(m_openViews.begin(), m_openViews.end(), view);
    if (found == m_openViews.end())
        return false;
    m_openViews.erase(found);
    return true;
}

bool tsProjectManager::IsViewOpen(const tsView* view) const
{
    return std::find(m_openViews.begin(), m_openViews.end(), view) != m_openViews.end();
}

bool tsProjectManager::ShowDocumentInMainFrame(tsDocument* document, bool activate, tsDocument* child)
{
    return ShowDocument(document, GetFrameContainer(GetMainFrame()), activate, child);
}

// Asks for an untabbed container when the document is kept out of tabs or has no view of its own,
// whatever the caller wanted. When newTab is filled in, the page is not in the notebook yet, and
// the caller has to add or destroy it.
tsContainerWindow* tsProjectManager::ChooseContainer(tsDocument* document,
                                                     tsMultiDocumentContainerWindow* top, bool tabbed,
                                                     tsContainerTabWindow** newTab)
{
    if (document->IsKeptOutOfTabs() || !document->HasOwnView())
        return top->GetContainerForDocument(document, false, newTab);
    return top->GetContainerForDocument(document, tabbed, newTab);
}

bool tsProjectManager::ShowDocumentInWindow(tsDocument* document, wxWindow* containerWindow, bool activate)
{
    auto* top = containerWindow ? wxDynamicCast(containerWindow, tsMultiDocumentContainerWindow) : nullptr;
    return top && ShowDocument(document, top, activate);
}

// Returns true when the document is on screen or a show is already in progress, and false when
// there is nothing to show, no container, no view, or the document now in the container will not
// close.
bool tsProjectManager::ShowDocument(tsDocument* document, tsMultiDocumentContainerWindow* top, bool activate,
                                    tsDocument*)
{
    if (g_showingDocument)
        return true;
    if (!document)
        return false;

    // A document that has a view is shown where that view already is, in its own frame or
    // container. The given top plays no part here, so it is checked for null only after this
    // block.
    if (document->HasView()) {
        tsView* view = document->GetView();
        if (activate)
            SelectInNavigator(document);
        if (wxFrame* undocked = view->IsDocked() ? nullptr : view->GetUndockedFrame())
            undocked->Show();
        if (tsContainerWindow* container = view->GetContainer()) {
            container->SetView(view);
            if (tsMultiDocumentContainerWindow* holder = container->GetTopContainer())
                holder->ShowContainer(container, true);
        }
        SetCurrentProject(document->GetProject());
        return true;
    }
    if (!top)
        return false;

    ShowGuard guard;
    wxFrame* frame = GetParentFrame(top);
    // The frame around the target container decides whether the view counts as undocked. Frames
    // other than the main one get no tabs.
    const bool undocked = frame && frame != GetMainFrame();
    tsContainerTabWindow* newTab = nullptr;
    tsContainerWindow* container =
        ChooseContainer(document, top, undocked ? false : top->IsTabbed(), &newTab);
    if (!container)
        return false;
    // Clearing the pointer makes a second call do nothing, so each exit can call this without
    // adding the page twice. An exit that skips it has to destroy the page instead, as the one for
    // a missing view does.
    auto addNewTab = [&]() {
        if (newTab) {
            top->AddTab(newTab, UntitledTabLabel());
            newTab = nullptr;
        }
    };

    tsView* current = container->GetView();
    if (current && current->GetDocument() == document) {
        addNewTab();
        SetCurrentProject(document->GetProject());
        return true;
    }

    tsView* view = document->CreateView();
    if (!view) {
        // A kind of document with no view of its own yet: an empty tab would look like lost content.
        if (newTab)
            newTab->Destroy();
        ShowMessage(wxString::Format(_("'%s' cannot be shown in this version of %s yet: documents of the "
                                       "kind '%s' have no view."),
                                     document->GetTitle(), AppDisplayName(), DocumentKindName(document)),
                    AppDisplayName(), wxOK | wxICON_INFORMATION, GetMainFrame());
        return false;
    }
    // The container may hand back a view it kept from earlier. The one just created is then
    // surplus and is deleted before anything is linked to it.
    tsView* cached = container->FindOrAddCachedView(view);
    if (cached != view) {
        delete view;
        view = cached;
    }

    if (current && current->GetDocument()) {
        // Bit 1 keeps the old view object alive for reuse; the cached view chosen above may be
        // that very object. The bits above the lowest two go to the view's Close: 1 gives (1 >> 2)
        // & 7 = 0 for a view of the same class, and 5 gives (5 >> 2) & 7 = 1 for another class.
        const int flags = current->GetClassInfo() == view->GetClassInfo() ? 1 : 5;
        if (!current->CanClose() || !CloseDocumentView(current->GetDocument(), top, flags)) {
            addNewTab();
            return false;
        }
    }

    // A reused view was taken off the open list when its last document closed, so it has to be
    // entered again here.
    if (!IsViewOpen(view))
        AddView(view);
    if (document == GetRootDocument())
        m_rootView = view;
    // Both directions are linked before the window is created and the view activated, so code
    // called from there can already reach the document, container and frame. A reused view may
    // still have its window, and then no second one is made.
    view->SetDocument(document);
    document->SetView(view);
    container->SetView(view);
    view->SetContainer(container);
    view->SetDocked(!undocked);
    view->SetUndockedFrame(undocked ? frame : nullptr);
    if (!view->GetWindow())
        view->CreateWindow(container);
    {
        wxBusyCursor busy;
        view->Activate();
    }
    if (GetFrameTitles()) {
        wxFrame* titled = undocked ? frame : GetMainFrame();
        if (titled)
            titled->SetTitle(GetFrameTitle(document));
    }

    if (activate)
        SelectInNavigator(document);
    FitViewWindow(container, view);
    view->ShowWindow(true);
    // The new page exists only now: its label can follow the document from here on.
    addNewTab();
    top->UpdateDocumentTab(document);
    top->ShowContainer(container, true);
    top->LayoutContents();
    // The modules are told last, when the view is visible, its tab is labelled and the layout is
    // done.
    for (tsModule* module : tsModule::GetModules())
        module->OnViewShown(view);

    SetCurrentProject(document->GetProject());
    return true;
}

// A document without a view of its own is opened through its parent, one level up, and is passed
// along as the child. A view that is docked or does not exist yet goes through the main frame; an
// undocked one only has its frame restored and raised, with no new ShowDocument.
bool tsProjectManager::OpenDocument(tsDocument* document, bool activate, tsDocument* child)
{
    if (!document)
        return false;
    if (!child && !document->HasOwnView() && document->GetParent()) {
        child = document;
        document = document->GetParent();
    }
    tsView* view = document->GetView();
    if (!view || view->IsDocked()) {
        if (!GetMainFrame() || !ShowDocumentInMainFrame(document, activate, child))
            return false;
    } else if (wxFrame* frame = view->GetUndockedFrame()) {
        if (frame->IsIconized())
            frame->Iconize(false);
        frame->Raise();
    }
    return true;
}

// Bit 1 of the flags keeps the view for reuse instead of deleting it. Bit 2 destroys the undocked
// frame and is passed on when a tab is closed. The next three bits are the argument of the view's
// Close. So 14 is 8 + 4 + 2: the view is deleted, its undocked frame goes, and Close receives 3.
// When the view refuses to close, the links and the open list stay untouched and the result is
// false.
bool tsProjectManager::CloseDocumentView(tsDocument* document, tsMultiDocumentContainerWindow* top, int flags)
{
    tsView* view = document ? document->GetView() : nullptr;
    if (!view)
        return false;
    tsContainerWindow* container = view->GetContainer();
    if (!container)
        return false;
    // The top container that holds the view is the one whose tab may have to go, whichever frame
    // has the focus.
    if (!top)
        top = container->GetTopContainer();
    // Read now because the view may be deleted before the frame is dealt with at the end.
    const bool docked = view->IsDocked();
    wxFrame* undockedFrame = docked ? nullptr : view->GetUndockedFrame();

    if (docked && GetFrameTitles()) {
        if (wxFrame* mainFrame = GetMainFrame())
            mainFrame->SetTitle(GetFrameTitle(nullptr));
    }
    if (!view->Close((flags >> 2) & 7))
        return false;

    if (view == m_rootView)
        m_rootView = nullptr;
    RemoveView(view);
    view->SetDocument(nullptr);
    document->SetView(nullptr);
    // The container must let go of the view before RevealOtherView runs, which may put another
    // view in its place. Whether the container has a view afterwards decides if its tab can go.
    if (container->GetView() == view)
        container->SetView(nullptr);

    RevealOtherView(view, container, top);

    // The container, the project and the container's cache each drop their pointer before the view
    // is deleted. With bit 1 set all this is skipped, and the view stays cached without a
    // document.
    if (!(flags & 1)) {
        if (view->GetWindow())
            view->DestroyWindow();
        view->SetContainer(nullptr);
        if (tsProject* project = document->GetProject())
            project->RemoveView(view);
        container->RemoveCachedView(view);
        delete view;
        if (top && top->IsTabbed() && IsTabContainer(top, container) && !container->GetView()) {
            // Views that still point at this container are detached first, since the container
            // goes with its tab.
            for (tsView* other : tsView::GetViews()) {
                if (other->GetContainer() == container)
                    other->SetContainer(nullptr);
            }
            top->CloseTab(container, (flags & 2) != 0);
        }
    }

    if (undockedFrame && (flags & 2))
        undockedFrame->Destroy();
    return true;
}

// Picks the first other view in the container that has a document. Views without one that come
// before it in the list are hidden and detached on the way. False means the container has nothing
// left to show, which UndockDocument takes as the sign to close the tab.
bool tsProjectManager::RevealOtherView(tsView* view, tsContainerWindow* container,
                                       tsMultiDocumentContainerWindow* top)
{
    if (!container)
        return false;
    tsView* found = nullptr;
    const tsViewList views = tsView::GetViews();
    for (tsView* other : views) {
        if (other == view || other->GetContainer() != container)
            continue;
        if (other->GetDocument()) {
            found = other;
            break;
        }
        if (other->GetWindow()) {
            other->GetWindow()->Hide();
            other->SetContainer(nullptr);
        }
    }
    if (!found)
        return false;
    found->Activate();
    container->SetView(found);
    if (top)
        top->ShowContainer(container, true);
    found->ShowWindow(true);
    return true;
}

// Moves the existing window rather than creating a new one, so the view keeps its state. Without a
// window or a target nothing changes. The docked flag and the undocked frame are not touched;
// UndockDocument and DockDocument set them afterwards.
bool tsProjectManager::MoveView(tsDocument* document, tsContainerWindow* from, tsContainerWindow* to)
{
    tsView* view = document ? document->GetView() : nullptr;
    wxWindow* window = view ? view->GetWindow() : nullptr;
    if (!window || !to)
        return false;
    window->Hide();
    if (from) {
        from->RemoveCachedView(view);
        if (from->GetView() == view)
            from->SetView(nullptr);
        from->Layout();
    }
    tsView* shown = to->GetView();
    // The target shows one document at a time, so another one there is closed first. Flags of 4
    // pass 1 to the view's Close and, with bit 1 clear, delete that view.
    if (shown && shown != view && shown->GetDocument())
        CloseDocumentView(shown->GetDocument(), to->GetTopContainer(), 4);
    to->SetView(view);
    to->AddCachedView(view);
    window->Reparent(to);
    view->SetContainer(to);
    window->Show();
    FitViewWindow(to, view);
    to->Layout();
    return true;
}

// The multi-document mode and the exclusion of the root document are checked here and not in
// UndockDocument, which asks only the view itself.
bool tsProjectManager::CanUndockView(tsView* view) const
{
    if (!view || !GetMultiDocumentMode())
        return false;
    if (view == m_rootView || (view->GetDocument() && view->GetDocument() == GetRootDocument()))
        return false;
    return view->CanUndock(view->GetDocument(), nullptr);
}

bool tsProjectManager::UndockDocument(tsDocument* document, const wxRect* given)
{
    tsView* view = document ? document->GetView() : nullptr;
    if (!view)
        return false;
    if (!view->IsDocked())
        return true;
    if (!view->CanUndock(document, nullptr))
        return false;

    // A rectangle from the caller is used as it is. Otherwise the document's own is taken, and
    // position and size are filled separately from the recorded place where both of their values
    // are -1. For example, (-1, -1, 800, 600) with a recorded (40, 30, 500, 400) becomes (40, 30,
    // 800, 600).
    wxRect rect = given ? *given : document->GetUndockedRect();
    wxRect recorded;
    int recordedState = tsUNDOCKED_UNKNOWN;
    if (!given && GetRecordedFramePlace(document, recorded, recordedState)) {
        if (rect.x == -1 && rect.y == -1)
            rect.SetPosition(recorded.GetPosition());
        if (rect.width == -1 && rect.height == -1)
            rect.SetSize(recorded.GetSize());
    }
    tsFrame* frame = CreateUndockedFrame(document, &rect);
    if (!frame) {
        wxLogError(wxT("CreateUndockedFrame returned NULL"));
        return false;
    }
    tsMultiDocumentContainerWindow* frameTop = GetFrameContainer(frame);
    // The old container and its top have to be fetched before MoveView, which points the view at
    // its new container.
    tsContainerWindow* from = view->GetContainer();
    tsMultiDocumentContainerWindow* fromTop = from ? from->GetTopContainer() : nullptr;
    const bool fromTab = IsTabContainer(fromTop, from);
    MoveView(document, from, frameTop ? frameTop->GetMainContainer() : nullptr);
    if (fromTab && !RevealOtherView(view, from, fromTop))
        fromTop->CloseTab(from, true);

    // The view must count as undocked before ShowDocument runs: that call finds the existing view
    // and shows this frame because of it.
    view->SetUndockedFrame(frame);
    view->SetDocked(false);
    if (GetFrameTitles())
        frame->SetTitle(GetFrameTitle(document));
    frame->Show();
    ShowDocument(document, frameTop, true);
    view->OnUndocked();
    return true;
}

// The window state comes from the document, or from the recorded place when the document's is
// unknown. If neither knows it, the frame opens in its normal state.
tsFrame* tsProjectManager::CreateUndockedFrame(tsDocument* document, const wxRect* rect)
{
    int state = document ? document->GetUndockedWindowState() : tsUNDOCKED_UNKNOWN;
    if (state == tsUNDOCKED_UNKNOWN) {
        wxRect recorded;
        int recordedState = tsUNDOCKED_UNKNOWN;
        if (document && GetRecordedFramePlace(document, recorded, recordedState))
            state = recordedState;
    }
    // Parts of a rectangle that were never saved are left to the toolkit.
    wxPoint position = wxDefaultPosition;
    wxSize size = wxDefaultSize;
    if (rect) {
        // The position is left to the toolkit only when both coordinates are -1, so (-1, 20) is
        // used as given. The size needs both values above zero, because half a size is of no use.
        if (rect->x != -1 || rect->y != -1)
            position = rect->GetPosition();
        if (rect->width > 0 && rect->height > 0)
            size = rect->GetSize();
    }
    auto* frame = new tsFrame(nullptr, wxID_ANY, _("Undocked Frame"), position, size);
    if (state == tsUNDOCKED_MAXIMISED)
        frame->Maximize();
    else if (state == tsUNDOCKED_MINIMISED)
        frame->Iconize();
    auto* top = new tsMultiDocumentContainerWindow(false, frame, wxID_ANY);
    frame->GetFrameEventHandler()->SetActiveContainerWindow(top);
    if (auto* appFrame = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr)
        frame->SetIcons(appFrame->GetIcons());
    frame->SetUndockedFrame(true);
    CreateMenuBar(frame, true);
    CreateToolBar(frame, true);
    return frame;
}

bool tsProjectManager::DockDocument(tsDocument* document)
{
    tsView* view = document ? document->GetView() : nullptr;
    if (!view)
        return false;
    if (view->IsDocked())
        return true;
    tsContainerWindow* from = view->GetContainer();
    wxFrame* frame = from ? GetParentFrame(from) : nullptr;
    if (!view->CanDock() || !frame)
        return false;
    tsMultiDocumentContainerWindow* mainTop = GetFrameContainer(GetMainFrame());
    if (!mainTop)
        return false;

    // The frame's geometry is saved while the frame still exists. For a minimised or maximised
    // frame the rectangle last stored in the document is kept, since the current one is not the
    // size to restore to; only the state is updated.
    wxRect rect = document->GetUndockedRect();
    int state = tsUNDOCKED_NORMAL;
    if (frame->IsIconized()) {
        state = tsUNDOCKED_MINIMISED;
    } else if (frame->IsMaximized()) {
        state = tsUNDOCKED_MAXIMISED;
    } else {
        rect = wxRect(frame->GetPosition(), frame->GetSize());
        document->SetUndockedRect(rect);
    }
    document->SetUndockedWindowState(state);
    SetRecordedFramePlace(document, rect, state);

    tsContainerWindow* target = ChooseContainer(document, mainTop, mainTop->IsTabbed(), nullptr);
    if (!target)
        return false;
    // The window must leave the frame before the frame is destroyed, because the toolkit destroys
    // child windows together with their parent. The view's pointer to the frame is cleared before
    // that too.
    MoveView(document, from, target);
    view->SetDocked(true);
    view->SetUndockedFrame(nullptr);
    frame->Destroy();
    ShowDocument(document, mainTop, true);
    mainTop->UpdateDocumentTab(document);
    view->OnDocked();
    return true;
}

// A modified project in plans.prj, an application called Editor and a modified document Notes give
// "plans * - Editor - [Notes *]". The bracketed part is left out for the project's root document
// and for documents without a parent, and the project part when there is no project.
wxString tsProjectManager::GetFrameTitle(tsDocument* document) const
{
    if (!document)
        return GetAppName();
    wxString title;
    tsProject* project = document->GetProject();
    if (project) {
        title << wxFileName(project->GetFilename()).GetName();
        if (project->IsModified())
            title << wxT(" *");
        title << wxT(" - ");
    }
    title << GetAppName();
    const bool projectRoot = project && static_cast<tsDocument*>(project->GetProjectRoot()) == document;
    if (document->GetParent() && !projectRoot) {
        title << wxT(" - [") << document->GetDisplayTitle();
        if (document->IsModified())
            title << wxT(" *");
        title << wxT("]");
    }
    return title;
}

// A window that is null or of another class reaches ActivateView as a null container, which makes
// it use the navigator's selection.
bool tsProjectManager::ActivateContainerView(wxWindow* window)
{
    auto* top = window ? wxDynamicCast(window, tsMultiDocumentContainerWindow) : nullptr;
    return ActivateView(top ? top->GetActiveContainer() : nullptr);
}

// The navigator's selection is used only when there is no container. A container without a view
// gives false.
bool tsProjectManager::ActivateView(tsContainerWindow* container)
{
    tsView* view = nullptr;
    if (container) {
        view = container->GetView();
    } else if (tsDocument* selected = GetNavigatorSelection(2)) {
        view = selected->GetView();
    }
    if (!view)
        return false;
    view->Activate();
    return true;
}

void tsProjectManager::CloseAllViews()
{
    // Works on a copy because each close takes entries out of m_openViews. IsViewOpen is asked
    // before the pointer is followed, since an earlier close may have deleted that view as well.
    const std::vector<tsView*> views = m_openViews;
    for (tsView* view : views) {
        if (!IsViewOpen(view))
            continue;
        if (tsDocument* document = view->GetDocument())
            CloseDocumentView(document, GetFrameContainer(view->GetFrame()), 14);
        // A view that has no document or refused to close is still here and is taken off the list
        // all the same, so the list ends without any of the copied views.
        if (IsViewOpen(view))
            RemoveView(view);
    }
    if (tsView* root = m_rootView) {
        if (tsDocument* document = root->GetDocument())
            CloseDocumentView(document, GetFrameContainer(root->GetFrame()), 14);
        // The close above may have deleted the root view; from here on its pointer is only
        // compared and cleared.
        RemoveView(root);
        m_rootView = nullptr;
    }
}

void tsProjectManager::RefreshViewsAndTitle()
{
    for (tsView* view : tsView::GetViews()) {
        view->UpdateHeader();
        view->UpdateFrameTitles();
    }
    // The plain application name is set only when nothing is selected in the navigator; otherwise
    // the titles are left to the views updated above.
    if (!GetNavigatorSelection(2) && GetFrameTitles()) {
        if (wxFrame* frame = GetMainFrame())
            frame->SetTitle(GetAppName());
    }
}

// Views kept for reuse have no document, so UpdateFromDocument can be called with null.
void tsProjectManager::UpdateAllViews()
{
    for (tsView* view : tsView::GetViews())
        view->UpdateFromDocument(view->GetDocument());
}

void tsProjectManager::NotifyViewActivated(tsView* view)
{
    for (tsModule* module : tsModule::GetModules())
        module->OnViewChanged(view);
}

// Sends the view the same kind of update event a menu item would cause, without running the
// command. The command counts as available only if the view handles that event and leaves it
// enabled.
bool tsProjectManager::CanRunViewCommand(int command)
{
    tsDocument* selected = GetNavigatorSelection(2);
    tsView* view = selected ? selected->GetView() : nullptr;
    if (!view)
        return false;
    wxUpdateUIEvent event(command);
    return view->ProcessEventLocally(event) && event.GetEnabled();
}

// Does not ask CanRunViewCommand first. The result says whether the selected document's view
// handled the command, and is false when nothing is selected or the selection has no view.
bool tsProjectManager::RunViewCommand(int command)
{
    tsDocument* selected = GetNavigatorSelection(2);
    tsView* view = selected ? selected->GetView() : nullptr;
    if (!view)
        return false;
    wxCommandEvent event(wxEVT_MENU, command);
    return view->ProcessEventLocally(event);
}
