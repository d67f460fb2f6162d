// Command routing through the framework's frame: the focused window first, then the active view,
// the modules, the framework's own commands and the frame's own table; and what the frame does
// on closing, idling and sizing.
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsFrame.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/fdrepdlg.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using quobe::test::WaitFor;

// Each id stands for one set of receivers. ID_BOTH is bound in the view and in the module, so its
// counts show which of them comes first. ID_NOBODY has no handler until a test binds one to the
// frame itself.
enum
{
    ID_VIEW_ONLY = 9101,
    ID_MODULE_ONLY = 9102,
    ID_BOTH = 9103,
    ID_FOCUS = 9104,
    ID_NOBODY = 9105
};

class RouteDocument : public tsDocument
{
public:
    RouteDocument() : tsDocument(wxT("routed")) {}
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
};

// Counts the commands it receives by id. Its handlers do not call Skip, so a command that gets
// here is handled and goes no further. The window methods report success without doing anything,
// because the tests place the view in its container by hand.
class RouteView : public tsView
{
public:
    RouteView() : tsView(wxT("route"))
    {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ++m_hits[e.GetId()]; }, ID_VIEW_ONLY);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ++m_hits[e.GetId()]; }, ID_BOTH);
        // Leaves a visible trace in the event, so a test can tell that the update request came as
        // far as the view.
        Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& e) { e.Check(true); }, ID_VIEW_ONLY);
    }
    bool Activate() override
    {
        ++m_activations;
        return true;
    }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }

    std::map<int, int> m_hits;
    int m_activations = 0;
};

// Counts commands as the view does, and answers the frame's question whether it may close from
// m_allowClose.
class RouteModule : public tsModule
{
public:
    RouteModule()
    {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ++m_hits[e.GetId()]; }, ID_MODULE_ONLY);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ++m_hits[e.GetId()]; }, ID_BOTH);
    }
    bool OnInit() override { return true; }
    void OnExit() override {}
    bool CanCloseFrame() override { return m_allowClose; }

    std::map<int, int> m_hits;
    bool m_allowClose = true;
};

// Document and flags of each close request, in order of arrival. It outlives the fixtures, so
// SetUp has to empty it.
std::vector<std::pair<tsDocument*, int>> g_closed;

// Notes the views it is asked to close, closing none.
class RecordingManager : public tsProjectManager
{
public:
    bool CloseDocumentView(tsDocument* document, tsMultiDocumentContainerWindow*, int flags) override
    {
        g_closed.emplace_back(document, flags);
        return true;
    }
};

// Builds a frame with one container window, a text control inside it, and a document and view
// joined by hand. The module, document and view are members of the fixture, so they outlive the
// windows that refer to them if TearDown lets those go first.
class FrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_closed.clear();
        tsModule::AddModule(&m_module);
        // Another frame is the application's top window, so the frame under test is not the main
        // frame unless its handler says so.
        m_mainStandIn = new wxFrame(nullptr, wxID_ANY, wxT("main"));
        wxTheApp->SetTopWindow(m_mainStandIn);
        m_frame = new tsFrame(nullptr, wxID_ANY, wxT("frame"), wxPoint(10, 10), wxSize(500, 400));
        m_top = new tsMultiDocumentContainerWindow(false, m_frame, wxID_ANY);
        // The frame finds its active container and view through this window; a frame without one
        // reports null for both.
        m_frame->GetFrameEventHandler()->SetActiveContainerWindow(m_top);
        m_top->ShowContainer(m_top->GetMainContainer(), true);
        m_edit = new wxTextCtrl(m_top->GetMainContainer(), wxID_ANY);

        // Document and view refer to each other, and so do view and container. All four links are
        // set here because no manager opens the document.
        m_view.SetDocument(&m_document);
        m_document.SetView(&m_view);
        m_view.SetContainer(m_top->GetMainContainer());
        m_top->GetMainContainer()->SetView(&m_view);
        m_frame->Show();
    }

    void TearDown() override
    {
        tsModule::RemoveModule(&m_module);
        m_document.SetView(nullptr);
        // Null when a test has already seen the frame queued for deletion.
        if (m_frame)
            m_frame->Destroy();
        m_mainStandIn->Destroy();
        wxTheApp->SetTopWindow(nullptr);
        // Destroy on a top level window only queues the deletion. Processing events here lets
        // pending work run while the view and the module still exist.
        wxTheApp->Yield(true);
        m_view.SetContainer(nullptr);
    }

    // Runs the command through the frame synchronously, so the counters can be read as soon as it
    // returns. The result tells whether some handler took the command.
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        return m_frame->ProcessEvent(event);
    }

    RecordingManager m_manager;
    RouteModule m_module;
    RouteDocument m_document;
    RouteView m_view;
    wxFrame* m_mainStandIn = nullptr;
    tsFrame* m_frame = nullptr;
    tsMultiDocumentContainerWindow* m_top = nullptr;
    wxTextCtrl* m_edit = nullptr;
};

TEST_F(FrameTest, CommandsGoToTheActiveViewThenToTheModules)
{
    EXPECT_EQ(m_frame->GetActiveContainer(), m_top->GetMainContainer());
    EXPECT_EQ(m_frame->GetActiveView(), &m_view);

    struct Case
    {
        int id;
        bool handled;
        int viewHits;
        int moduleHits;
    };
    const Case cases[] = {
        {ID_VIEW_ONLY, true, 1, 0},
        {ID_MODULE_ONLY, true, 0, 1},
        {ID_BOTH, true, 1, 0}, // the view comes first
        {ID_NOBODY, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Send(c.id), c.handled);
        // Indexing the map with an id that never arrived creates an entry of 0, which is the count
        // expected then.
        EXPECT_EQ(m_view.m_hits[c.id], c.viewHits);
        EXPECT_EQ(m_module.m_hits[c.id], c.moduleHits);
    }
    // Nothing may stay marked as being routed, even after a command that found no handler.
    EXPECT_FALSE(tsFrameEventHandler::IsBeingRouted(ID_NOBODY, wxEVT_MENU));
}

TEST_F(FrameTest, UpdateEventsReachTheView)
{
    wxUpdateUIEvent event(ID_VIEW_ONLY);
    EXPECT_TRUE(m_frame->ProcessEvent(event));
    EXPECT_TRUE(event.GetChecked());
}

TEST_F(FrameTest, WithoutAViewCommandsStillReachTheModules)
{
    // With the view gone, ID_VIEW_ONLY has no receiver left, while ID_BOTH falls through to the
    // module that the view otherwise hides.
    m_top->GetMainContainer()->SetView(nullptr);
    EXPECT_FALSE(Send(ID_VIEW_ONLY));
    EXPECT_TRUE(Send(ID_BOTH));
    EXPECT_EQ(m_module.m_hits[ID_BOTH], 1);
}

TEST_F(FrameTest, FocusedWindowIsAskedFirst)
{
    int focusHits = 0;
    // The handler is a local object, so it is popped from the control right after the command is
    // sent.
    wxEvtHandler pushed;
    pushed.Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++focusHits; }, ID_BOTH);
    m_edit->PushEventHandler(&pushed);
    m_edit->SetFocus();
    // Focus may arrive later than the call that asks for it. Sending the command before that would
    // test the route through the view instead.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_edit; }));

    EXPECT_TRUE(Send(ID_BOTH));
    m_edit->PopEventHandler();
    EXPECT_EQ(focusHits, 1);
    EXPECT_EQ(m_view.m_hits[ID_BOTH], 0);
}

TEST_F(FrameTest, CommandComingBackFromTheFocusedControlReachesTheFrameTableOnce)
{
    int frameHits = 0;
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_NOBODY);
    m_edit->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_edit; }));

    // The control passes the command to its parents and so back to the frame while it is being
    // routed; the frame's own table still gets it, once, after the routing.
    EXPECT_TRUE(Send(ID_NOBODY));
    // A count of 2 would mean that the inner arrival of the command had run the frame's table as
    // well.
    EXPECT_EQ(frameHits, 1);
    EXPECT_FALSE(tsFrameEventHandler::IsBeingRouted(ID_NOBODY, wxEVT_MENU));
}

TEST_F(FrameTest, FocusInAnotherTopLevelWindowIsNotTheFrames)
{
    int toolHits = 0;
    auto* tool = new wxFrame(nullptr, wxID_ANY, wxT("tool"), wxPoint(600, 10), wxSize(200, 100));
    auto* toolEdit = new wxTextCtrl(tool, wxID_ANY);
    toolEdit->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++toolHits; }, ID_BOTH);
    tool->Show();
    toolEdit->SetFocus();
    // The result is kept rather than asserted, so that the tool window is destroyed before the
    // test can end.
    const bool focused = WaitFor([&] { return wxWindow::FindFocus() == toolEdit; });
    EXPECT_TRUE(Send(ID_BOTH));
    tool->Destroy();
    // Without the focus in the tool window, a count of 0 there would prove nothing.
    if (!focused)
        GTEST_SKIP() << "the tool window did not get the focus";
    EXPECT_EQ(toolHits, 0);
    EXPECT_EQ(m_view.m_hits[ID_BOTH], 1);
}

// Starts with a container window that has no tabs, where closing a tab is disabled. The new tab
// command turns it into a notebook with one page, and from then on closing is enabled and the
// sticky command has a tab to act on.
TEST_F(FrameTest, TabCommandsGoToTheActiveContainerWindow)
{
    wxUpdateUIEvent closeTab(tsID_CLOSE_TAB);
    m_frame->ProcessEvent(closeTab);
    EXPECT_FALSE(closeTab.GetEnabled());

    EXPECT_TRUE(Send(tsID_NEW_TAB));
    EXPECT_TRUE(m_top->IsTabbed());
    EXPECT_EQ(m_top->GetNotebook()->GetPageCount(), 1u);

    wxUpdateUIEvent closeTabAfter(tsID_CLOSE_TAB);
    m_frame->ProcessEvent(closeTabAfter);
    EXPECT_TRUE(closeTabAfter.GetEnabled());

    EXPECT_TRUE(Send(tsID_STICKY_TAB));
    EXPECT_TRUE(m_top->IsActiveTabSticky());
}

TEST_F(FrameTest, WithoutAContainerWindowTabCommandsAreOff)
{
    // This frame is never given a container window, unlike the one from SetUp.
    auto* bare = new tsFrame(nullptr, wxID_ANY, wxT("bare"));
    wxUpdateUIEvent newTab(tsID_NEW_TAB);
    bare->ProcessEvent(newTab);
    EXPECT_FALSE(newTab.GetEnabled());
    EXPECT_EQ(bare->GetActiveContainer(), nullptr);
    EXPECT_EQ(bare->GetActiveView(), nullptr);
    bare->Destroy();
}

TEST_F(FrameTest, ReplacingTheHandlerKeepsTheFrame)
{
    auto* handler = new tsFrameEventHandler;
    // The active container window belongs to the handler's state, so a replacement has to be given
    // it again before commands can reach the view.
    handler->SetActiveContainerWindow(m_top);
    m_frame->SetFrameEventHandler(handler);
    EXPECT_EQ(m_frame->GetFrameEventHandler(), handler);
    EXPECT_EQ(handler->GetFrame(), m_frame);
    EXPECT_FALSE(m_frame->IsMainFrame());
    // The main frame flag is part of the handler too, which is why the frame's answer changes with
    // it.
    handler->SetMainFrameFlag(true);
    EXPECT_TRUE(m_frame->IsMainFrame());
    EXPECT_TRUE(Send(ID_VIEW_ONLY));
}

// The frame is not flagged as the main one, so closing it asks the manager to close the view of
// its document. RecordingManager notes the request and reports success, and the frame then accepts
// the close.
TEST_F(FrameTest, ClosingAnUndockedFrameClosesItsDocumentView)
{
    EXPECT_TRUE(m_frame->Close());
    ASSERT_EQ(g_closed.size(), 1u);
    EXPECT_EQ(g_closed[0].first, &m_document);
    EXPECT_EQ(g_closed[0].second, 7);
}

TEST_F(FrameTest, MainFrameStaysOpenWhileAModuleRefuses)
{
    m_frame->GetFrameEventHandler()->SetMainFrameFlag(true);
    m_module.m_allowClose = false;
    EXPECT_FALSE(m_frame->Close());
    EXPECT_TRUE(m_frame->IsShown());
    // A frame that is really closing would be in this list, where wxWidgets keeps windows until it
    // deletes them.
    EXPECT_FALSE(wxPendingDelete.Member(m_frame));

    m_module.m_allowClose = true;
    EXPECT_TRUE(m_frame->Close());
    EXPECT_FALSE(m_frame->IsShown());
    EXPECT_TRUE(wxPendingDelete.Member(m_frame));
    // The frame is already queued for deletion, so TearDown must not destroy it again.
    m_frame = nullptr;
}

TEST_F(FrameTest, IdleRaisesAPendingFrameOnce)
{
    // One idle event is enough to use up the request, so later idle events find nothing pending.
    m_frame->SetRaisePending(true);
    wxIdleEvent idle;
    m_frame->ProcessEvent(idle);
    EXPECT_FALSE(m_frame->IsRaisePending());
}

TEST_F(FrameTest, SizingAnUndockedFrameRemembersItsDocumentsPlace)
{
    // The place is noted for a view that is not docked. The size event is sent by hand, so the
    // test does not depend on when the platform delivers its own.
    m_view.SetDocked(false);
    m_frame->SetSize(wxRect(30, 40, 420, 320));
    wxSizeEvent size(m_frame->GetSize(), m_frame->GetId());
    size.SetEventObject(m_frame);
    m_frame->ProcessEvent(size);
    EXPECT_EQ(m_document.GetUndockedRect().GetSize(), m_frame->GetSize());
    m_view.SetDocked(true);
}

TEST_F(FrameTest, FindWithNoFurtherDocumentEndsWithAMessage)
{
    // The message function is a lambda without captures, which can reach only static variables.
    // They keep their values when the test is repeated in one process, hence the reset below.
    static wxString message;
    static int shown;
    message.clear();
    shown = 0;
    tsProjectManager::SetMessageFunction([](const wxString& text, const wxString&, long, wxWindow*) {
        message = text;
        ++shown;
        return wxOK;
    });
    wxFindDialogEvent find(wxEVT_FIND, wxID_ANY);
    find.SetFindString(wxT("needle"));

    // Only the main frame continues a search.
    m_frame->ProcessEvent(find);
    EXPECT_EQ(shown, 0);

    m_frame->GetFrameEventHandler()->SetMainFrameFlag(true);
    m_frame->ProcessEvent(find);
    // The function is set for the class, not for one manager, so it would stay in place for later
    // tests.
    tsProjectManager::SetMessageFunction(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(message, wxT("No more matches for \"needle\" found."));
}

TEST_F(FrameTest, ActivationActivatesTheShownView)
{
    wxActivateEvent activate(wxEVT_ACTIVATE, true, m_frame->GetId());
    ASSERT_TRUE(WaitFor([&] { return m_top->GetMainContainer()->IsShownOnScreen(); }));
    // Showing the frame may already have activated the view, so the test compares with the count
    // so far instead of with 1.
    const int before = m_view.m_activations;
    m_frame->ProcessEvent(activate);
    EXPECT_EQ(m_view.m_activations, before + 1);
}

} // namespace
