// The main window's surroundings: the status bar's timer display and stop button, the start-up
// window, the pane switcher and the Back/Forward/Mark commands of the Go menu.
#include "mainframe/qbMainFrame.h"

#include "documents/DocumentTestSupport.h"
#include "framework/TestConfig.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbLogWindow.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbSplashScreen.h"
#include "mainframe/qbStatusBar.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbModule.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "support/GuiTestSupport.h"
#include "ui/wxCountdownTimer.h"
#include "ui/wxSwitcherDialog.h"
#include "ui/wxTimerCtrl.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/splash.h>

#include <cstdlib>

namespace quobe::test {
namespace {

// Each test gets its own manager with a settings file in the test's directory, and builds what it
// needs from the helpers. MakeFrame has to come before Show, because Show uses m_frame without a
// check; OpenProject fills m_project, m_one and m_two.
class MainFrameSurroundingsTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        // release() gives up the pointer, so nothing in the fixture deletes the config after this
        // call.
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        tsModule::AddModule(&m_module);
    }

    void TearDown() override
    {
        // Views tie documents of the project to windows of the frame, so they are closed before
        // either of the two is taken down.
        m_manager->CloseAllViews();
        if (m_project) {
            m_manager->RemoveProject(m_project.get());
            Close(m_project);
        }
        for (qbMainFrame* frame : {m_undocked, m_frame}) {
            if (frame)
                frame->Destroy();
        }
        // Destroy only queues a top-level window for deletion. The yield gives the event loop a
        // turn to carry that out while the module and the manager still exist.
        wxTheApp->Yield(true);
        // The timer test installs a local timer, which is out of scope by now; without the reset
        // the next test would inherit its address.
        wxCountdownTimer::SetAppTimer(nullptr);
        tsModule::RemoveModule(&m_module);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    // The result of the wait is dropped, so a frame that never appears does not fail here but in
    // the first check that needs it on screen.
    qbMainFrame* MakeFrame(const wxSize& size = wxSize(900, 700))
    {
        m_frame =
            new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20), size);
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        return m_frame;
    }

    // A failed ASSERT returns from this function only; the calling test goes on, with the project
    // not yet handed to the manager.
    void OpenProject()
    {
        m_project = Create(m_dir.File("Surroundings.quobe"));
        m_one = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter One");
        m_two = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter Two");
        ASSERT_TRUE(m_one && m_two);
        m_manager->AddProject(m_project.get());
        m_manager->SetCurrentProject(m_project.get());
    }

    // Returns null when the manager refuses the document, when its view is not a rich text view,
    // or when the editor does not come on screen in time, so callers assert on the result. The
    // Project page has to be selected first, since an editor on a page that is not in front is
    // never shown on screen.
    wxRichTextCtrl* Show(tsDocument* document)
    {
        if (!m_manager->ShowDocumentInMainFrame(document, true))
            return nullptr;
        m_frame->GetToolBook()->SetSelection(m_frame->GetToolBook()->FindPageByTitle(_("Project")));
        auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
        if (!view ||
            !WaitFor([view] { return view->GetEditorCtrl() && view->GetEditorCtrl()->IsShownOnScreen(); }))
            return nullptr;
        return view->GetEditorCtrl();
    }

    // The event is handled before this returns, so its effects can be checked on the next line;
    // the result tells whether anything handled it.
    bool Send(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        return m_frame->ProcessWindowEvent(event);
    }

    // The item's text and state after the frame's update rules.
    std::pair<bool, wxString> MenuState(int id)
    {
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(id);
        wxMenu* menu = item ? item->GetMenu() : nullptr;
        // An id without a menu item reads as disabled with an empty label, so a lookup that fails
        // shows up in the label comparison.
        if (!menu)
            return {false, wxString()};
        // Runs the update handlers now rather than at the next idle time, so the state read below
        // is current.
        menu->UpdateUI(m_frame);
        return {item->IsEnabled(), item->GetItemLabel()};
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule m_module;
    std::unique_ptr<qbProject> m_project;
    tsDocument* m_one = nullptr;
    tsDocument* m_two = nullptr;
    qbMainFrame* m_frame = nullptr;
    qbMainFrame* m_undocked = nullptr;
};

TEST_F(MainFrameSurroundingsTest, TimerDisplayFollowsTheWritersTimerInTheMainWindowOnly)
{
    wxCountdownTimer timer;
    wxCountdownTimer::SetAppTimer(&timer);
    qbMainFrame* frame = MakeFrame();
    auto* statusBar = wxDynamicCast(frame->GetStatusBar(), qbStatusBar);
    ASSERT_NE(nullptr, statusBar);
    wxTimerCtrl* display = statusBar->GetTimerDisplay();
    ASSERT_NE(nullptr, display);
    EXPECT_EQ(wxT("000 00"), display->GetValue());
    EXPECT_EQ(wxColour(0, 110, 255), display->GetForegroundColour());
    // Registered first, so it shows a change before anyone reacts to it.
    ASSERT_FALSE(timer.GetListeners().empty());
    EXPECT_EQ(display, timer.GetListeners()[0]);
    wxRect field;
    ASSERT_TRUE(statusBar->GetFieldRect(2, field));
    // The display keeps one pixel free at the left, the right and the bottom: a field at x 700,
    // 100 wide and 22 high gives a display at x 701, 98 wide and 21 high.
    EXPECT_EQ(wxRect(field.x + 1, field.y, field.width - 2, field.height - 1), display->GetRect());

    // Hidden while the timer is stopped, shown while it runs and counts.
    ASSERT_TRUE(WaitFor([&] { return !display->IsShown(); }));
    // 125 seconds are 2 minutes and 5 seconds, shown as three digits of minutes and two of
    // seconds: "002 05".
    timer.StartCountdown(125);
    ASSERT_TRUE(WaitFor([&] { return display->IsShown(); }));
    EXPECT_EQ(wxT("002 05"), display->GetValue());
    timer.Stop();
    ASSERT_TRUE(WaitFor([&] { return !display->IsShown(); }));

    // A click on the display asks for the timer dialog.
    int timerCommands = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++timerCommands; }, qbID_SHOW_TIMER);
    wxCommandEvent click(wxEVT_BUTTON, display->GetId());
    click.SetEventObject(display);
    display->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(WaitFor([&] { return timerCommands == 1; }));

    // An undocked window's bar has no display, and a bar going away leaves the timer's list.
    m_undocked = new qbMainFrame(nullptr, false, nullptr, wxID_ANY, wxT("Undocked"), wxPoint(40, 40),
                                 wxSize(500, 400));
    // The application's timer is still installed here, so a missing display follows from the kind
    // of frame and not from the lack of a timer.
    auto* undockedBar = wxDynamicCast(m_undocked->GetStatusBar(), qbStatusBar);
    ASSERT_NE(nullptr, undockedBar);
    EXPECT_EQ(nullptr, undockedBar->GetTimerDisplay());
    EXPECT_EQ(wxString(), undockedBar->GetStatusText(2));
    const size_t listeners = timer.GetListeners().size();
    // The frame lets go of the bar before the bar is destroyed, so it keeps no pointer to it. A
    // child window is deleted at once, which is why the listener count can be compared without a
    // yield.
    frame->SetStatusBar(nullptr);
    statusBar->Destroy();
    EXPECT_EQ(listeners - 1, timer.GetListeners().size());
}

TEST_F(MainFrameSurroundingsTest, AClickOnTheStatusTextAsksForTheWordCountOfABookProject)
{
    qbMainFrame* frame = MakeFrame();
    int counts = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++counts; }, qbID_WORD_COUNT);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(frame->GetStatusBar());
    frame->GetStatusBar()->GetEventHandler()->ProcessEvent(press);
    // A command that was only queued would arrive during this yield; without it the zero below
    // would prove nothing.
    wxTheApp->Yield(true);
    EXPECT_EQ(0, counts);
    OpenProject();
    frame->GetStatusBar()->GetEventHandler()->ProcessEvent(press);
    ASSERT_TRUE(WaitFor([&] { return counts == 1; }));
}

// Closed before its time by whoever holds it, or by itself: the holder's pointer is cleared.
TEST_F(MainFrameSurroundingsTest, StartUpWindowStaysOnTopAndClearsItsHoldersPointer)
{
    const wxBitmap picture = qbSplashScreen::DrawnSplashBitmap();
    ASSERT_TRUE(picture.IsOk());
    EXPECT_GE(picture.GetWidth(), 300);
    qbSplashScreen* held =
        new qbSplashScreen(picture, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 4000, nullptr, wxID_ANY);
    // The window writes through this address when it goes away, so the variable has to outlive the
    // window.
    held->SetOwnerSlot(&held);
    EXPECT_TRUE(held->HasFlag(wxSTAY_ON_TOP));
    ASSERT_TRUE(WaitFor([&] { return held->IsShownOnScreen(); }));
    // The pointer must be null as soon as Close returns, ahead of the yield below; from here on
    // the window may not be reached through it.
    held->Close(true);
    EXPECT_EQ(nullptr, held);
    wxTheApp->Yield(true);
}

TEST_F(MainFrameSurroundingsTest, SwitcherListsThePanesAndBringsTheChosenTabForward)
{
    EXPECT_EQ(wxT("Main Quobe Window"), TruncateWithEllipsis(wxT("Main Quobe Window"), 25));
    // The limit includes the dots: of 30 characters the first 22 stay, and three dots bring the
    // result to exactly 25. The 17 characters of the text above fit and stay unchanged.
    EXPECT_EQ(wxT("abcdefghijklmnopqrstuv..."),
              TruncateWithEllipsis(wxT("abcdefghijklmnopqrstuvwxyz1234"), 25));

    MakeFrame();
    OpenProject();
    wxRichTextCtrl* one = Show(m_one);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, Show(m_two));

    wxSwitcherItems items;
    m_frame->AddSwitcherPanes(items);
    ASSERT_GT(items.GetItemCount(), 0);
    EXPECT_TRUE(items.GetItem(0).GetIsGroup());
    EXPECT_EQ(wxT("tools"), items.GetItem(0).GetName());
    const int log = items.FindItemByName(wxT("log"));
    ASSERT_NE(-1, log);
    EXPECT_EQ(static_cast<wxWindow*>(m_frame->GetOutputWindow()->GetLogWindow()),
              items.GetItem(log).GetWindow());
    EXPECT_NE(-1, items.FindItemByName(wxT("errors")));
    EXPECT_NE(-1, items.FindItemByName(wxT("bookshelf")));
    const int tabs = items.FindItemByName(wxT("tabs"));
    ASSERT_NE(-1, tabs);
    EXPECT_TRUE(items.GetItem(tabs).GetIsGroup());
    const int first = items.FindItemByName(wxT("Chapter One"));
    ASSERT_GT(first, tabs);
    // The editor inside the tab is found by its tab.
    EXPECT_EQ(first, items.FindItemByWindow(one));

    // Choosing the first tab from the Home page brings the project page, the tab and its editor.
    m_frame->GetToolBook()->SetSelection(m_frame->GetToolBook()->FindPageByTitle(_("Home")));
    m_frame->ActOnSwitcherItem(items.GetItem(first));
    EXPECT_EQ(m_frame->GetToolBook()->FindPageByTitle(_("Project")), m_frame->GetToolBook()->GetSelection());
    // Showing the page and moving the focus may need further events, so both are waited for
    // together.
    ASSERT_TRUE(WaitFor([&] { return one->IsShownOnScreen() && wxWindow::FindFocus() == one; }));

    // Choosing the log shows the output pane on its log page.
    m_frame->ActOnSwitcherItem(items.GetItem(log));
    EXPECT_TRUE(m_frame->IsLogPageShown());
}

TEST_F(MainFrameSurroundingsTest, MarkThenBackReturnsToTheMarkedPlaceAndForwardComesBack)
{
    MakeFrame();
    OpenProject();
    EXPECT_FALSE(MenuState(qbID_GO_BACK).first);
    EXPECT_EQ(wxT("&Back\tShift+Alt+Left"), MenuState(qbID_GO_BACK).second);
    wxRichTextCtrl* one = Show(m_one);
    ASSERT_NE(nullptr, one);
    one->WriteText(wxT("The rain fell"));
    // Writing left the caret at 13, the end of the text. Moving it to 4, before "rain", lets the
    // test tell the marked place from the place where typing stopped.
    one->SetInsertionPoint(4);
    ASSERT_TRUE(Send(qbID_ADD_MARK));
    qbNavigationHistory* history = qbNavigationHistory::Of(m_project.get());
    ASSERT_EQ(1, history->GetCount());
    EXPECT_EQ(m_one->GetId(), history->GetStep(0).from.m_documentId);
    EXPECT_EQ(4, history->GetStep(0).from.m_caretPosition);
    const auto back = MenuState(qbID_GO_BACK);
    EXPECT_TRUE(back.first);
    EXPECT_EQ(wxT("&Back to Chapter One\tShift+Alt+Left"), back.second);
    EXPECT_FALSE(MenuState(qbID_GO_FORWARD).first);

    wxRichTextCtrl* two = Show(m_two);
    ASSERT_NE(nullptr, two);
    two->WriteText(wxT("Sun"));
    ASSERT_TRUE(Send(qbID_GO_BACK));
    EXPECT_EQ(m_one, m_frame->GetFrameDocument());
    EXPECT_EQ(4, one->GetInsertionPoint());
    // Going back keeps the step in the list and moves the index from 0 to -1, before the first
    // step. That is why Forward is enabled now and Back is not.
    EXPECT_EQ(-1, history->GetCurrentIndex());
    const auto forward = MenuState(qbID_GO_FORWARD);
    EXPECT_TRUE(forward.first);
    EXPECT_EQ(wxT("&Forward to Chapter Two\tShift+Alt+Right"), forward.second);
    EXPECT_FALSE(MenuState(qbID_GO_BACK).first);

    ASSERT_TRUE(Send(qbID_GO_FORWARD));
    EXPECT_EQ(m_two, m_frame->GetFrameDocument());
    // 3 is the end of "Sun", where the caret stood when Back left the second document; Back
    // therefore recorded that place for Forward.
    EXPECT_EQ(3, two->GetInsertionPoint());
    EXPECT_EQ(0, history->GetCurrentIndex());
}

} // namespace
} // namespace quobe::test
