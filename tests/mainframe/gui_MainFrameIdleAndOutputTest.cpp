// What the main window does at idle time with the keyboard focus, its notebooks' tab drops, and
// the output pane's log page, font and message arrows.
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"

#include "framework/TestConfig.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbArtProvider.h"
#include "mainframe/qbAuiNotebook.h"
#include "mainframe/qbErrorDetailsWindow.h"
#include "mainframe/qbLogWindow.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/bmpbuttn.h>
#include <wx/cshelp.h>
#include <wx/textctrl.h>

namespace quobe::test {
namespace {

// These tests build a real qbMainFrame on top of a project manager whose settings live in a
// temporary directory, and then inspect its tool book, notebooks, log window and output window.
// The fixture creates the manager first, a test calls MakeFrame, and Idle sends an idle event by
// hand so that focus handling runs at a known point in the test. Focus changes reach the toolkit
// with a delay, so they are waited for before the next step. The host class below feeds one
// setting into the frame's construction, and TearDown removes the frame before the manager it was
// built with.
class SmallTextHost : public qbProjectAppServices
{
public:
    long GetAdvancedSettingLong(const wxString& name, long defaultValue) override
    {
        // Other setting names get the caller's own default back, so installing this host changes
        // nothing but the text size.
        return name == wxT("Small text size adjustment") ? adjustment : defaultValue;
    }
    long adjustment = 0;
};

// The frame is held by a plain pointer because a wxWidgets top-level window is deleted through
// Destroy. A test that destroys it early must set m_frame to nullptr, or TearDown destroys it a
// second time.
class MainFrameIdleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        // Destroy on a top-level window only schedules the deletion. Yielding lets it happen while
        // the frame host and the manager still exist.
        wxTheApp->Yield(true);
        qbFrameHost::Install(nullptr);
        m_manager.reset();
    }

    qbMainFrame* MakeFrame()
    {
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        return m_frame;
    }

    void Idle()
    {
        // The event goes straight to the frame's handler, so the idle work is finished when this
        // returns; a focus change it asked for may still need a WaitFor.
        wxIdleEvent idle;
        m_frame->GetEventHandler()->ProcessEvent(idle);
    }

    TempDir m_dir;
    std::unique_ptr<tsProjectManager> m_manager;
    qbMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameIdleTest, AWaitingWindowGetsTheFocusOnceAtIdle)
{
    MakeFrame();
    qbTopLevelToolBook* book = m_frame->GetToolBook();
    wxWindow* page = book->GetCurrentPage();
    auto* first = new wxTextCtrl(page, wxID_ANY);
    auto* second = new wxTextCtrl(page, wxID_ANY, wxEmptyString, wxPoint(0, 40));
    // The focus starts in a known other control, otherwise its arrival in the second one would
    // prove nothing.
    first->SetFocus();
    WaitFor([first] { return wxWindow::FindFocus() == first; });

    m_frame->SetFocusOnIdle(second);
    EXPECT_EQ(second, m_frame->GetFocusOnIdle());
    Idle();
    EXPECT_TRUE(WaitFor([second] { return wxWindow::FindFocus() == second; }));
    EXPECT_EQ(nullptr, m_frame->GetFocusOnIdle());

    // Given once: the next idle time leaves the reader's focus alone.
    first->SetFocus();
    WaitFor([first] { return wxWindow::FindFocus() == first; });
    Idle();
    EXPECT_EQ(first, wxWindow::FindFocus());

    // A waiting window that is destroyed before the idle time is forgotten.
    auto* gone = new wxTextCtrl(page, wxID_ANY);
    m_frame->SetFocusOnIdle(gone);
    // A child window is deleted at once by Destroy, so a pointer kept by the frame would dangle.
    // The getter must already answer null, and the idle event that follows must have nothing left
    // to focus.
    gone->Destroy();
    EXPECT_EQ(nullptr, m_frame->GetFocusOnIdle());
    Idle();
}

TEST_F(MainFrameIdleTest, ThePageTheFocusMovesIntoComesForwardButAChosenPageStays)
{
    MakeFrame();
    qbTopLevelToolBook* book = m_frame->GetToolBook();
    const int project = book->FindPageByTitle(wxT("Project"));
    const int home = book->FindPageByTitle(wxT("Home"));
    ASSERT_GE(project, 0);
    ASSERT_GE(home, 0);
    auto* projectText = new wxTextCtrl(book->GetPage(project), wxID_ANY);
    auto* homeText = new wxTextCtrl(book->GetPage(home), wxID_ANY);

    book->SetSelection(project);
    projectText->SetFocus();
    ASSERT_TRUE(WaitFor([projectText] { return wxWindow::FindFocus() == projectText; }));
    // This idle passes with the focus already in the Project page. The next one, after Home is
    // selected, finds the focus unmoved, which is what separates a page the user chose from a page
    // the focus entered.
    Idle();
    EXPECT_EQ(project, book->GetSelection());

    // The user chose Home while the keyboard stayed where it was: Home stays in front.
    book->SetSelection(home);
    Idle();
    EXPECT_EQ(home, book->GetSelection());

    // The keyboard goes into the Home page: nothing to do, it is in front.
    homeText->SetFocus();
    ASSERT_TRUE(WaitFor([homeText] { return wxWindow::FindFocus() == homeText; }));
    Idle();
    EXPECT_EQ(home, book->GetSelection());

    // A command puts the keyboard into the Project page behind: the page comes forward and the
    // keyboard stays in its window.
    m_frame->SetFocusOnIdle(projectText);
    // Two idle events are needed: the first hands the focus to the waiting control, and the second
    // runs once the focus has arrived there and has to leave Project in front.
    Idle();
    ASSERT_TRUE(WaitFor([projectText] { return wxWindow::FindFocus() == projectText; }));
    Idle();
    EXPECT_EQ(project, book->GetSelection());
    EXPECT_EQ(projectText, wxWindow::FindFocus());
}

TEST_F(MainFrameIdleTest, TheFramesNotebooksTakeOnlyTheMovableToolWindows)
{
    MakeFrame();
    auto* organizer =
        wxDynamicCast(m_frame->GetDockingManager().GetPane(wxT("Organizer")).window, qbAuiNotebook);
    ASSERT_NE(nullptr, organizer);
    for (int id : {3500, 3502, 3507, 3508, 3509})
        EXPECT_TRUE(organizer->IsAcceptedId(id)) << id;
    for (int id : {1546, 4501, 27250})
        EXPECT_FALSE(organizer->IsAcceptedId(id)) << id;
    EXPECT_EQ(svDropTargetNotebook::InnerManagerFlags, organizer->GetAuiManager().GetFlags());

    // Creating the notebook by class name and then calling Create shows that the accepted ids come
    // with the class and need no setup by the frame.
    auto* made = wxDynamicCast(wxCreateDynamicObject(wxT("qbAuiNotebook")), qbAuiNotebook);
    ASSERT_NE(nullptr, made);
    ASSERT_TRUE(made->Create(m_frame, wxID_ANY));
    EXPECT_TRUE(made->IsAcceptedId(3502));
    made->Destroy();
}

TEST_F(MainFrameIdleTest, LogLinesGoToTheEndOfTheRichTextLogPage)
{
    MakeFrame();
    qbLogWindow* log = m_frame->GetLogWindow();
    ASSERT_NE(nullptr, log);
    EXPECT_EQ(wxT("text"), log->GetName());
    EXPECT_FALSE(log->IsEditable());
    EXPECT_EQ(log, m_frame->GetOutputWindow()->GetPage(qbOUTPUT_PAGE_LOG));

    m_frame->LogMessage(wxT("Building Book.epub"), false);
    // The selection and the caret are put inside the first line on purpose. Text written at the
    // caret would land after "Bu" and split "Building", so the expected value holds only if lines
    // are appended at the end.
    log->SetSelection(0, 4);
    log->SetInsertionPoint(2);
    m_frame->LogMessage(wxT("*** Build failed."), false);
    EXPECT_EQ(wxT("Building Book.epub\n*** Build failed.\n"), log->GetValue());
    EXPECT_FALSE(log->GetCommandProcessor()->CanUndo());
    EXPECT_FALSE(m_frame->IsLogPageShown());

    m_frame->LogMessage(wxT("Finished."), true);
    EXPECT_TRUE(m_frame->IsLogPageShown());
    // Asking again while the page is already shown must keep it shown, not toggle it away.
    m_frame->LogMessage(wxT("Again."), true);
    EXPECT_TRUE(m_frame->IsLogPageShown());
}

TEST_F(MainFrameIdleTest, SmallTextAdjustmentSetsTheOutputFont)
{
    const int normal = wxNORMAL_FONT->GetPointSize();
    struct Case
    {
        long adjustment;
        int size;
    };
    // Small adjustments are added to the normal point size, so 2 gives normal + 2. The extreme
    // values -500 and 100000 fall back to the normal size instead of being clamped to a limit.
    const Case cases[] = {{0, normal}, {-1, normal - 1}, {2, normal + 2}, {-500, normal}, {100000, normal}};
    for (const Case& c : cases)
        EXPECT_EQ(c.size, qbOutputWindow::AdjustedFont(c.adjustment).GetPointSize()) << c.adjustment;

    SmallTextHost host;
    host.adjustment = -1;
    // The host is needed only while the frame is built. It is a local object, so it is uninstalled
    // before the end of the test would leave a dangling pointer behind.
    qbProjectAppServices::Install(&host);
    MakeFrame();
    qbProjectAppServices::Install(nullptr);
    EXPECT_EQ(normal - 1, m_frame->GetOutputWindow()->GetFont().GetPointSize());
}

TEST_F(MainFrameIdleTest, TheDetailsPageStepsWithDrawnArrows)
{
    // With the program's pictures the arrows are its own drawings; without them (a missing art id)
    // the toolkit's arrows stand in: never an empty button.
    for (bool programArt : {true, false}) {
        // The provider is on the stack only during construction, so the buttons must fetch their
        // pictures then. Pop also deletes the provider that was pushed.
        if (programArt)
            wxArtProvider::Push(new qbArtProvider);
        MakeFrame();
        if (programArt)
            wxArtProvider::Pop();
        qbErrorDetailsWindow* details = m_frame->GetOutputWindow()->GetDetailsWindow();
        ASSERT_NE(nullptr, details);
        for (int id : {10004, 10005, 10002, 10006}) {
            auto* button = wxDynamicCast(details->FindWindow(id), wxBitmapButton);
            ASSERT_NE(nullptr, button) << id;
            EXPECT_EQ(wxT("wxBitmapButtonEx"), button->GetName()) << id;
            EXPECT_TRUE(button->GetBitmapLabel().IsOk()) << id << " " << programArt;
        }
        // Clearing the pointer lets the next round build a fresh frame and keeps TearDown away
        // from this one.
        m_frame->Destroy();
        m_frame = nullptr;
        wxTheApp->Yield(true);
    }
}

TEST_F(MainFrameIdleTest, DetailsTipsAreHelpTextsOnlyWithContextHelp)
{
    for (bool contextHelp : {false, true}) {
        // Set returns the former provider without deleting it, so it is kept here to be put back
        // after the round.
        wxHelpProvider* previous = wxHelpProvider::Set(contextHelp ? new wxSimpleHelpProvider : nullptr);
        MakeFrame();
        qbErrorDetailsWindow* details = m_frame->GetOutputWindow()->GetDetailsWindow();
        const wxString expected = contextHelp ? wxT("Copies the message to the clipboard.") : wxT("");
        EXPECT_EQ(expected, details->FindWindow(10002)->GetHelpText()) << contextHelp;
        EXPECT_EQ(wxT("Copies the message to the clipboard."), details->FindWindow(10002)->GetToolTipText());
        m_frame->Destroy();
        m_frame = nullptr;
        wxTheApp->Yield(true);
        // Putting the old provider back returns the one made for this round, which is deleted
        // here; for the round without help that is null, and deleting null does nothing. This
        // comes after the yield because windows deregister from the current provider as they are
        // deleted.
        delete wxHelpProvider::Set(previous);
    }
}

} // namespace
} // namespace quobe::test
