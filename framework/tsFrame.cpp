#include "framework/tsFrame.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"

#include <wx/aui/auibook.h>
#include <wx/fdrepdlg.h>
#include <wx/srchctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(tsFrameEventHandler, wxEvtHandler);
wxIMPLEMENT_CLASS(tsFrame, wxFrame);

namespace {

// The (id, type) pairs being routed now, by any frame. An event that a focused control or a view
// passes on to its parents while it is being routed comes back to the frame; finding its pair
// here, the frame reports it unhandled instead of routing it a second time.
std::vector<std::pair<int, wxEventType>>& RoutingGuard()
{
    static std::vector<std::pair<int, wxEventType>> guard;
    return guard;
}

// Scoped so that an exception thrown by a handler cannot leave the pair behind.
class RoutingGuardEntry
{
public:
    RoutingGuardEntry(int id, wxEventType type) : m_pair(id, type) { RoutingGuard().push_back(m_pair); }
    ~RoutingGuardEntry() { Release(); }
    RoutingGuardEntry(const RoutingGuardEntry&) = delete;
    RoutingGuardEntry& operator=(const RoutingGuardEntry&) = delete;

    void Release()
    {
        if (m_released)
            return;
        m_released = true;
        auto& guard = RoutingGuard();
        auto found = std::find(guard.begin(), guard.end(), m_pair);
        if (found != guard.end())
            guard.erase(found);
    }

private:
    std::pair<int, wxEventType> m_pair;
    bool m_released = false;
};

bool g_findBusy = false;

class FindBusyScope
{
public:
    FindBusyScope() { g_findBusy = true; }
    ~FindBusyScope() { g_findBusy = false; }
    FindBusyScope(const FindBusyScope&) = delete;
    FindBusyScope& operator=(const FindBusyScope&) = delete;
};

// The focused window when it lies inside the frame: a focus in another top-level window (a
// tool window without a parent) is not the frame's.
wxWindow* FocusInsideFrame(wxFrame* frame)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || !frame)
        return nullptr;
    for (wxWindow* current = focus; current; current = current->GetParent()) {
        if (current == frame)
            return focus;
        if (current->IsTopLevel() && !current->GetParent())
            return nullptr;
    }
    return nullptr;
}

wxRect FrameRect(const wxFrame* frame)
{
    return wxRect(frame->GetPosition(), frame->GetSize());
}

} // namespace

bool tsFrameEventHandler::IsBeingRouted(int id, wxEventType type)
{
    const auto& guard = RoutingGuard();
    return std::find(guard.begin(), guard.end(), std::make_pair(id, type)) != guard.end();
}

tsContainerWindow* tsFrameEventHandler::GetActiveContainer() const
{
    if (!m_activeContainerWindow)
        return nullptr;
    // With no tab selected the single container answers, shown or not.
    tsContainerWindow* container = m_activeContainerWindow->GetActiveContainer();
    return container ? container : m_activeContainerWindow->GetMainContainer();
}

tsMultiDocumentContainerWindow* tsFrameEventHandler::GetActiveContainerWindow() const
{
    return m_activeContainerWindow;
}

bool tsFrameEventHandler::ProcessOwnAndFrameEvent(wxEvent& event)
{
    // Plain processing, so that the application object answers before the frame's own table.
    if (ProcessEvent(event))
        return true;
    return m_frame && m_frame->ProcessFrameEvent(event);
}

bool tsFrameEventHandler::RouteToTargets(wxEvent& event)
{
    // Views and modules are plain handlers: what their tables leave goes on to the application
    // object, so the application's own commands are answered at the first of them.
    tsContainerWindow* container = GetActiveContainer();
    if (tsView* view = container ? container->GetView() : nullptr) {
        if (view->ProcessEvent(event))
            return true;
    }
    for (tsModule* module : tsModule::GetModules()) {
        if (module && module->ProcessEvent(event))
            return true;
    }
    return false;
}

bool tsFrameEventHandler::RouteEvent(wxEvent& event)
{
    if (!event.IsCommandEvent() || event.GetEventType() == wxEVT_CHILD_FOCUS)
        return ProcessOwnAndFrameEvent(event);
    const int id = event.GetId();
    const wxEventType type = event.GetEventType();
    if (IsBeingRouted(id, type))
        return false;

    bool handled = false;
    {
        RoutingGuardEntry entry(id, type);
        wxWindow* focus = FocusInsideFrame(m_frame);
        if (focus && !wxDynamicCast(focus->GetParent(), wxSearchCtrl))
            handled = focus->GetEventHandler()->ProcessEvent(event);
        if (!handled)
            handled = RouteToTargets(event);
    }
    return handled || ProcessOwnAndFrameEvent(event);
}

bool tsFrameEventHandler::CloseFrame()
{
    if (!m_frame)
        return true;
    if (!m_frame->IsMainFrame()) {
        tsView* view = m_frame->GetActiveView();
        tsDocument* document = view ? view->GetDocument() : nullptr;
        if (!document)
            return true;
        tsProjectManager* manager = tsProjectManager::Get();
        if (!manager)
            return true;
        if (document == manager->GetNavigatorSelection(2)) {
            manager->DockDocument(document);
            return true;
        }
        return manager->CloseDocumentView(document, nullptr, 7);
    }

    tsProjectManager* manager = tsProjectManager::Get();
    if (manager)
        manager->RememberOpenProjects();
    for (tsModule* module : tsModule::GetModules()) {
        if (module && !module->CanCloseFrame())
            return false;
    }
    if (manager && !manager->CloseAllProjects())
        return false;
    if (manager)
        manager->GetDockingManager().UnInit();
    m_frame->Hide();
    if (manager)
        manager->CloseAllViews();
    return true;
}

void tsFrameEventHandler::OnTabCommand(wxCommandEvent& event)
{
    if (!m_activeContainerWindow || !m_activeContainerWindow->DoTabCommand(event.GetId()))
        event.Skip();
}

void tsFrameEventHandler::OnUpdateTabCommand(wxUpdateUIEvent& event)
{
    if (m_activeContainerWindow)
        m_activeContainerWindow->UpdateTabCommand(event);
    else
        event.Enable(false);
}

// Tabs may be dragged between the framework's notebooks.
void tsFrameEventHandler::OnNotebookAllowDrop(wxAuiNotebookEvent& event)
{
    event.Allow();
}

// The notebook never deletes a page itself: closing a tab is the container window's business.
void tsFrameEventHandler::OnNotebookPageClose(wxAuiNotebookEvent& event)
{
    event.Veto();
}

tsFrame::tsFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style, wxT("frame"))
{
    m_frameEventHandler = new tsFrameEventHandler;
    m_frameEventHandler->SetFrame(this);
    m_statusBarHelper.m_frame = this;
}

tsFrame::~tsFrame()
{
    delete m_frameEventHandler;
    m_frameEventHandler = nullptr;
}

bool tsFrame::ProcessFrameEvent(wxEvent& event)
{
    return wxFrame::ProcessEvent(event);
}

bool tsFrame::ProcessEvent(wxEvent& event)
{
    if (m_frameEventHandler)
        return m_frameEventHandler->RouteEvent(event);
    return wxFrame::ProcessEvent(event);
}

// Menu and tool help goes to the status bar, whose idle text comes back with an empty help.
void tsFrame::DoGiveHelp(const wxString& text, bool show)
{
    wxFrame::DoGiveHelp(text, show);
}

tsContainerWindow* tsFrame::GetActiveContainer() const
{
    return m_frameEventHandler ? m_frameEventHandler->GetActiveContainer() : nullptr;
}

tsMultiDocumentContainerWindow* tsFrame::GetActiveContainerWindow() const
{
    return m_frameEventHandler ? m_frameEventHandler->GetActiveContainerWindow() : nullptr;
}

bool tsFrame::CloseFrame()
{
    return m_frameEventHandler && m_frameEventHandler->CloseFrame();
}

void tsFrame::LayoutWorkspace()
{
    // The docking panes lay themselves out; nothing else fills the client area yet.
}

void tsFrame::SetFrameEventHandler(tsFrameEventHandler* handler)
{
    if (handler != m_frameEventHandler)
        delete m_frameEventHandler;
    m_frameEventHandler = handler;
    if (handler)
        handler->SetFrame(this);
}

tsView* tsFrame::GetActiveView() const
{
    tsContainerWindow* container = GetActiveContainer();
    return container ? container->GetView() : nullptr;
}

bool tsFrame::IsMainFrame() const
{
    return m_frameEventHandler &&
           (m_frameEventHandler->GetMainFrameFlag() || (wxTheApp && wxTheApp->GetTopWindow() == this));
}

void tsFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        return;
    tsContainerWindow* container = GetActiveContainer();
    tsView* view = container ? container->GetView() : nullptr;
    if (!view || !container->IsShownOnScreen())
        return;
    view->Activate();
    tsProjectManager* manager = tsProjectManager::Get();
    if (tsDocument* document = view->GetDocument(); document && manager)
        manager->SetCurrentProject(document->GetProject());
}

void tsFrame::OnSize(wxSizeEvent& event)
{
    if (IsMainFrame()) {
        LayoutWorkspace();
        return;
    }
    tsView* view = GetActiveView();
    tsDocument* document = view ? view->GetDocument() : nullptr;
    if (document && !view->IsDocked() && !IsIconized() && !IsMaximized())
        document->SetUndockedRect(FrameRect(this));
    event.Skip();
}

void tsFrame::OnIdle(wxIdleEvent& event)
{
    if (m_raisePending) {
        m_raisePending = false;
        Raise();
    }
    event.Skip();
    if (!IsMainFrame())
        return;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->AutoSaveIfDue();

    // With the tabs split over several strips, clicking into a document does not select its tab:
    // the tab of the container holding the focus is selected here.
    tsMultiDocumentContainerWindow* top = GetActiveContainerWindow();
    tsContainerAuiNotebook* notebook = top ? top->GetNotebook() : nullptr;
    if (!notebook || !notebook->IsSplit())
        return;
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent()) {
        auto* container = wxDynamicCast(window, tsContainerWindow);
        if (!container)
            continue;
        const int selection = notebook->GetSelection();
        wxWindow* selected = selection == wxNOT_FOUND ? nullptr : notebook->GetPage(selection);
        if (selected != container && selected != container->GetParent()) {
            const int index = top->FindTabIndex(container);
            if (index >= 0)
                notebook->SetSelection(index);
        }
        break;
    }
}

void tsFrame::OnCloseWindow(wxCloseEvent& event)
{
    const bool viewless = !IsMainFrame() && !GetActiveView();
    if (CloseFrame()) {
        // A frame without a view has nobody else to end it.
        if (IsMainFrame() || viewless)
            Destroy();
        return;
    }
    if (event.CanVeto())
        event.Veto();
}

void tsFrame::OnFind(wxFindDialogEvent& event)
{
    if (g_findBusy || !IsMainFrame())
        return;
    FindBusyScope busy;
    ContinueFind(event);
}

void tsFrame::ContinueFind(wxFindDialogEvent& event)
{
    wxWindow* containerWindow = GetActiveContainerWindow();
    bool cycleEnded = false;
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->ShowNextDocument(containerWindow)) {
        tsDocument* selection = manager->GetNavigatorSelection(2);
        auto* start = static_cast<tsDocument*>(event.GetClientData());
        if (start && start == selection) {
            cycleEnded = true;
        } else {
            auto* copy = static_cast<wxFindDialogEvent*>(event.Clone());
            copy->SetClientData(start ? start : selection);
            wxQueueEvent(this, copy);
            return;
        }
    } else {
        tsDocument* root = manager ? manager->GetRootDocument() : nullptr;
        auto* top =
            containerWindow ? wxDynamicCast(containerWindow, tsMultiDocumentContainerWindow) : nullptr;
        // Posted again only when the root is really shown now: otherwise the search would come
        // back here for ever.
        if (root && root != manager->GetNavigatorSelection(2) && top &&
            manager->ShowDocument(root, top, true)) {
            wxQueueEvent(this, event.Clone());
            return;
        }
        cycleEnded = true;
    }
    if (cycleEnded)
        tsProjectManager::Prompt(
            wxString::Format(_("No more matches for \"%s\" found."), event.GetFindString()), _("Find Text"),
            wxOK | wxICON_EXCLAMATION, this);
}

// clang-format off
wxBEGIN_EVENT_TABLE(tsFrame, wxFrame)
    EVT_ACTIVATE(tsFrame::OnActivate)
    EVT_SIZE(tsFrame::OnSize)
    EVT_IDLE(tsFrame::OnIdle)
    EVT_CLOSE(tsFrame::OnCloseWindow)
    EVT_FIND(wxID_ANY, tsFrame::OnFind)
    EVT_FIND_NEXT(wxID_ANY, tsFrame::OnFind)
    EVT_FIND_REPLACE(wxID_ANY, tsFrame::OnFind)
    EVT_FIND_REPLACE_ALL(wxID_ANY, tsFrame::OnFind)
wxEND_EVENT_TABLE()
// clang-format on
