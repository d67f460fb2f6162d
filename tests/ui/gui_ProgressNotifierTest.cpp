/*
 * Drives the two progress displays, the dialog a notifier makes for itself and the panel a test
 * places in its own dialog, and checks what a user would read there. A notifier test adds tasks
 * with ranges, starts the notifier and sends updates. The notifier turns a task's own count into a
 * position on one shared gauge, whose length is the sum of the task ranges taken at a start. The
 * user's cancel travels the other way, as a false result from an update. Windows live in the
 * fixtures, and the tear-down destroys them and yields so that one test's windows do not linger
 * into the next.
 */
#include "support/GuiTestSupport.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxProgressPanel.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

namespace {

// Presses a button as a click would: the event starts at the button and
// travels up to the window that handles it.
void Press(wxWindow* top, wxWindowID id)
{
    wxWindow* button = top->FindWindow(id);
    // An assertion that fails here leaves this helper but not the test that called it, so the
    // checks after the press still run.
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    // The handlers run inside this call, so a test may check the effect on its next line without
    // turning an event loop.
    button->GetEventHandler()->ProcessEvent(event);
}

// Gives the notifier tests a parent frame and an active event loop. Notifiers are locals of the
// test bodies, so they are gone before TearDown destroys the frame their dialogs hang from.
class StandardNotifierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Main");
        m_frame->Show();
    }
    void TearDown() override
    {
        // The top window is application-wide state, and one test points it at m_frame. It is
        // cleared first so that nothing goes on using the frame as top window after this test.
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        // Destroy on a top-level window defers the deletion, and the yield lets the application
        // get to it. The argument makes a yield inside another yield return quietly.
        wxTheApp->Yield(true);
    }
    // As in the program, an event loop is active while progress dialogs come and go. Without one
    // the toolkit's dialog makes a loop of its own and deletes it inside the yield that runs on it.
    wxGUIEventLoop m_loop;
    // Declared after m_loop because members are built in order and destroyed in reverse: the
    // activator needs a live loop when it is made and when it restores the previous one.
    wxEventLoopActivator m_activeLoop{&m_loop};
    wxFrame* m_frame = nullptr;
};

// Two tasks share a gauge of 10 + 30 = 40 units: A covers 0 to 10 and B covers 10 to 40. Updates
// count from the start of the current task, not from the start of the gauge.
TEST_F(StandardNotifierTest, TasksShareOneGauge)
{
    wxStandardProgressNotifier notifier("Creating Ebook for Test...", "Creating Ebook", 29, m_frame);
    notifier.AddTask("A")->SetRange(10);
    wxProgressNotifierTask* b = notifier.AddTask("B");
    b->SetRange(30);
    b->SetMessage("Doing B");
    ASSERT_TRUE(notifier.Start(0));
    wxProgressDialog* dialog = notifier.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParent(), m_frame);
    EXPECT_EQ(dialog->GetRange(), 40);
    EXPECT_EQ(dialog->GetMessage(), "A"); // a task without a message shows its name
    EXPECT_EQ(notifier.GetCurrentMessage(), "A");

    EXPECT_TRUE(notifier.Update(5, "five", nullptr));
    EXPECT_EQ(dialog->GetValue(), 5);
    EXPECT_EQ(dialog->GetMessage(), "five");

    // Changing task moves the gauge to where B's share begins, although A was left at 5. The 15
    // reported below then shows as 10 + 15 = 25.
    EXPECT_TRUE(notifier.StartTask("B"));
    EXPECT_EQ(dialog->GetValue(), 10);
    EXPECT_EQ(dialog->GetMessage(), "Doing B");
    EXPECT_TRUE(notifier.Update(15, "fifteen", nullptr));
    EXPECT_EQ(dialog->GetValue(), 25);

    // Re-ranged after the start, B keeps the 30 units it was given.
    b->SetRange(3);
    // With 3 steps spread over 30 units, a step is worth 10: step 0 shows 10, step 1 shows 20 and
    // step 2 shows 30. Step 3 would be the one to reach 40.
    const int expected[] = {10, 20, 30};
    for (int step = 0; step < 3; ++step) {
        EXPECT_TRUE(notifier.Update(step, "step", nullptr));
        EXPECT_EQ(dialog->GetValue(), expected[step]) << step;
    }
}

// Guards the rounding of scaled values. B owns 30 units from 10 on and now counts to 100, so 99
// steps come to 10 + 29.7 = 39.7. That has to show as 39, because the toolkit's dialog takes its
// maximum as the end of the operation.
TEST_F(StandardNotifierTest, ARerangedTaskIsHeldShortOfItsShareUntilItsLastStep)
{
    wxStandardProgressNotifier notifier("Working", "Title", 0, m_frame);
    notifier.AddTask("A")->SetRange(10);
    notifier.AddTask("B")->SetRange(30);
    ASSERT_TRUE(notifier.Start(1));
    notifier.GetTask(1)->SetRange(100);
    EXPECT_TRUE(notifier.Update(99, "almost", nullptr));
    EXPECT_EQ(notifier.GetDialog()->GetValue(), 39);
    EXPECT_TRUE(notifier.Update(100, "done", nullptr));
    EXPECT_EQ(notifier.GetDialog()->GetValue(), 40);
}

TEST_F(StandardNotifierTest, ValuesBeyondTheTotalAreShownAsTheTotal)
{
    wxStandardProgressNotifier notifier("Working", "Title", 0, m_frame);
    // The total is fixed by the start at 10 + 10 = 20. A task added later begins where these two
    // end, so the gauge has no room for it.
    notifier.AddTask("A")->SetRange(10);
    notifier.AddTask("B")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    // Added after the start: no share, and nothing reserved for it in the total.
    notifier.AddTask("Late")->SetRange(50);
    EXPECT_TRUE(notifier.StartTask("Late")); // 20 already, the gauge ends at 20
    EXPECT_EQ(notifier.GetDialog()->GetValue(), 20);
}

// Ending a run hides the dialog and keeps it, shares included, for the next start. The panel
// notifier differs here: it works out the shares again at a start.
TEST_F(StandardNotifierTest, EndHidesAndStartShowsTheSameDialogAgain)
{
    wxStandardProgressNotifier notifier("Working", "Title", 29, m_frame);
    notifier.AddTask("A")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    wxProgressDialog* dialog = notifier.GetDialog();
    EXPECT_TRUE(notifier.Update(4, "four", nullptr));
    EXPECT_TRUE(notifier.End());
    EXPECT_FALSE(notifier.IsStarted());
    EXPECT_FALSE(dialog->IsShown());
    notifier.GetTask(0)->SetRange(20); // not a new share: the dialog is not rebuilt
    ASSERT_TRUE(notifier.Start(0));
    EXPECT_EQ(notifier.GetDialog(), dialog);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetRange(), 10);
    // The gauge still has 10 units while the task now counts to 20, so 10 steps land on 10 * 10 /
    // 20 = 5.
    EXPECT_TRUE(notifier.Update(10, "half", nullptr));
    EXPECT_EQ(dialog->GetValue(), 5);
}

TEST_F(StandardNotifierTest, CancelStopsTheOperation)
{
    // The style gives the dialog its Cancel button; without it Press would find no window with
    // that id.
    wxStandardProgressNotifier notifier("Working", "Title", wxPN_CAN_ABORT, m_frame);
    notifier.AddTask("A")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    EXPECT_TRUE(notifier.Update(1, "one", nullptr));
    Press(notifier.GetDialog(), wxID_CANCEL);
    // The press by itself stops nothing. The caller learns of it from the result of its next
    // report, and a detail report after that is refused as well.
    EXPECT_FALSE(notifier.Update(2, "two", nullptr));
    EXPECT_FALSE(notifier.UpdateDetail("more", nullptr));
}

// With a minimum interval, updates in quick succession after the first are taken without being
// shown (a cancel waits for the next one shown); the task's last step always shows.
TEST_F(StandardNotifierTest, UpdatesSoonerThanTheIntervalAreNotShownButTheLastStepIs)
{
    wxStandardProgressNotifier notifier("Working", "Title", wxPN_CAN_ABORT, m_frame);
    // With an interval this long no ordinary update falls due during the test, so what still
    // reaches the dialog does so as the last step.
    notifier.SetMinimumInterval(60 * 1000);
    notifier.AddTask("A")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    wxProgressDialog* dialog = notifier.GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(notifier.Update(1, "one", nullptr));
    // The start counts as a showing, so even the first update comes too soon. The notifier has
    // stored 1 and "one", while the window still has the 0 and "A" that the start put there.
    EXPECT_EQ(dialog->GetValue(), 0);
    EXPECT_EQ(dialog->GetMessage(), "A");
    EXPECT_EQ(notifier.GetCurrentTaskValue(), 1);
    EXPECT_EQ(notifier.GetCurrentMessage(), "one");
    Press(dialog, wxID_CANCEL);
    // This update never reaches the dialog, so the pending cancel goes unnoticed and the result is
    // true. Step 10 completes the task, is shown whatever the interval, and brings back the
    // cancel.
    EXPECT_TRUE(notifier.Update(2, "two", nullptr));
    EXPECT_FALSE(notifier.Update(10, "done", nullptr));

    // The counterpart with no interval set: two updates in a row both get through.
    wxStandardProgressNotifier every("Working", "Title", 0, m_frame);
    every.AddTask("A")->SetRange(10);
    ASSERT_TRUE(every.Start(0));
    EXPECT_TRUE(every.Update(1, "one", nullptr));
    EXPECT_TRUE(every.Update(2, "two", nullptr));
    EXPECT_EQ(every.GetDialog()->GetValue(), 2);
    EXPECT_EQ(every.GetDialog()->GetMessage(), "two");
}

// A detail is joined to the current message with a space for display only. The stored message
// stays as it was, so a later detail follows "Creating Ebook" and does not pile up behind the
// earlier one.
TEST_F(StandardNotifierTest, DetailFollowsTheCurrentMessageAtTheSameValue)
{
    wxStandardProgressNotifier notifier("Working", "Title", 0, m_frame);
    notifier.AddTask("A")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    EXPECT_TRUE(notifier.Update(3, "Creating Ebook", nullptr));
    EXPECT_TRUE(notifier.UpdateDetail("Preprocessing the buffer", nullptr));
    EXPECT_EQ(notifier.GetDialog()->GetMessage(), "Creating Ebook Preprocessing the buffer");
    EXPECT_EQ(notifier.GetDialog()->GetValue(), 3);
    EXPECT_EQ(notifier.GetCurrentMessage(), "Creating Ebook");
}

TEST_F(StandardNotifierTest, AfterResetTheDialogGoesToTheTopWindow)
{
    wxStandardProgressNotifier notifier("Working", "Title", 0, m_frame);
    wxTheApp->SetTopWindow(m_frame);
    // A second frame, so that the parent set by hand can be told apart from the top window the
    // dialog should fall back to.
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Other");
    notifier.SetDefaultParent(other);
    // Resetting drops the default parent as well as the tasks, which leaves the start below with
    // no task 0 and no parent of its own.
    notifier.Reset();
    EXPECT_EQ(notifier.GetDefaultParent(), nullptr);
    EXPECT_TRUE(notifier.Start(0)); // task 0 does not exist, yet the start succeeds
    ASSERT_NE(notifier.GetDialog(), nullptr);
    EXPECT_EQ(notifier.GetDialog()->GetParent(), m_frame);
    notifier.End();
    other->Destroy();
}

// Starting a task directly, without a call to Start, is enough to create the dialog. Asking for
// the next task after the last one answers false.
TEST_F(StandardNotifierTest, StartingATaskMakesTheDialogForTheDefaultParent)
{
    wxStandardProgressNotifier notifier("Working", "Title", 0, m_frame);
    notifier.AddTask("A")->SetRange(10);
    EXPECT_TRUE(notifier.StartTask(0));
    ASSERT_NE(notifier.GetDialog(), nullptr);
    EXPECT_EQ(notifier.GetDialog()->GetParent(), m_frame);
    EXPECT_TRUE(notifier.NextTask() == false); // one task only
}

// Holds the dialog in which the panels are placed. A panel belongs to that dialog as a child
// window, so destroying the dialog also deletes the panels, and tests must not delete them.
class ProgressPanelTest : public testing::Test
{
protected:
    void SetUp() override { m_dialog = new wxDialog(nullptr, wxID_ANY, "Script"); }
    void TearDown() override
    {
        m_dialog->Destroy();
        wxTheApp->Yield(true);
    }
    // Adds one more panel to the same dialog at each call. Showing the dialog matters to tests
    // that look at whether a panel has hidden itself.
    wxProgressPanel* MakePanel(long style)
    {
        auto* panel = new wxProgressPanel(m_dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
        m_dialog->Show();
        return panel;
    }
    wxDialog* m_dialog = nullptr;
};

// 3725 seconds are 1 * 3600 + 2 * 60 + 5. Minutes and seconds are padded to two digits, hours are
// not.
TEST_F(ProgressPanelTest, TimesAreHoursMinutesSeconds)
{
    EXPECT_EQ(wxProgressPanel::FormatTime(3725), "1:02:05");
    EXPECT_EQ(wxProgressPanel::FormatTime(0), "0:00:00");
    EXPECT_EQ(wxProgressPanel::FormatTime(59), "0:00:59");
    EXPECT_EQ(wxProgressPanel::FormatTime(wxProgressPanel::kUnknownTime), "Unknown");
}

TEST_F(ProgressPanelTest, BuiltFromTheStyle)
{
    wxProgressPanel* full = MakePanel(wxPD_CAN_ABORT | wxPD_CAN_SKIP | wxPD_ELAPSED_TIME |
                                      wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME);
    EXPECT_EQ(full->GetName(), "panel");
    EXPECT_EQ(full->GetState(), wxProgressPanel::Continue);
    EXPECT_EQ(full->GetMessage(), "Progress");
    EXPECT_EQ(full->GetRange(), 100);
    ASSERT_NE(full->GetGauge(), nullptr);
    EXPECT_EQ(full->GetGauge()->GetName(), "gauge");
    EXPECT_EQ(full->GetElapsedText()->GetLabel(), "0:00:00");
    // Before the first estimate the text is in lower case, whereas FormatTime writes "Unknown"
    // with a capital. Later tests rely on that difference to see that an update really rewrote the
    // label.
    EXPECT_EQ(full->GetEstimatedText()->GetLabel(), "unknown");
    EXPECT_EQ(full->GetSkipButton()->GetId(), wxID_PROGRESS_SKIP);
    EXPECT_EQ(full->GetCancelButton()->GetId(), wxID_CANCEL);
    // This extra style keeps the toolkit from choosing the panel as the implicit parent of dialogs
    // created without one.
    EXPECT_TRUE(full->HasExtraStyle(wxWS_EX_TRANSIENT));

    wxProgressPanel* bare = MakePanel(0);
    // Without the abort style the panel starts in a state of its own instead of Continue. The
    // getters for parts that were not asked for return null, so callers have to check them.
    EXPECT_EQ(bare->GetState(), wxProgressPanel::Uncancelable);
    EXPECT_EQ(bare->GetElapsedText(), nullptr);
    EXPECT_EQ(bare->GetCancelButton(), nullptr);
    EXPECT_EQ(bare->GetSkipButton(), nullptr);
    EXPECT_GT(bare->GetClientSize().y, 0);
}

// Walks through the states: Continue, Canceled by the button, back to Continue through Resume, and
// Finished at the maximum. Updates answer false while the panel is canceled, and true in the
// others visited here.
TEST_F(ProgressPanelTest, CancelResumeAndFinish)
{
    wxProgressPanel* panel = MakePanel(wxPD_CAN_ABORT | wxPD_CAN_SKIP);
    panel->SetRange(10);
    EXPECT_TRUE(panel->Update(3, "three", nullptr));
    EXPECT_EQ(panel->GetValue(), 3);
    // The search for the button starts at the dialog, and the event then climbs from the button to
    // the panel that handles it.
    Press(m_dialog, wxID_CANCEL);
    EXPECT_EQ(panel->GetState(), wxProgressPanel::Canceled);
    EXPECT_FALSE(panel->GetCancelButton()->IsEnabled());
    EXPECT_FALSE(panel->Update(4, "four", nullptr));
    panel->Resume();
    EXPECT_TRUE(panel->GetCancelButton()->IsEnabled());
    EXPECT_TRUE(panel->Update(5, "five", nullptr));

    // At the maximum, without auto-hide, Cancel becomes Close and Skip goes.
    EXPECT_TRUE(panel->Update(10, "", nullptr));
    EXPECT_EQ(panel->GetState(), wxProgressPanel::Finished);
    // The empty message passed with the last step is replaced by a closing text.
    EXPECT_EQ(panel->GetMessage(), "Done.");
    EXPECT_EQ(panel->GetCancelButton()->GetLabel(), "Close");
    EXPECT_FALSE(panel->GetSkipButton()->IsEnabled());
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->Update(10, "", nullptr)); // a second report at the end changes nothing
}

TEST_F(ProgressPanelTest, AutoHideAtTheMaximum)
{
    wxProgressPanel* panel = MakePanel(wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
    panel->SetRange(4);
    // Hiding at the end is not a cancel, so the result stays true.
    EXPECT_TRUE(panel->Update(4, "done", nullptr));
    EXPECT_FALSE(panel->IsShown());
}

// A skip is held from the press until an update hands it over through the pointer. The button is
// disabled meanwhile, so one press cannot be followed by another before the first is reported.
TEST_F(ProgressPanelTest, SkipIsReportedOnce)
{
    wxProgressPanel* panel = MakePanel(wxPD_CAN_ABORT | wxPD_CAN_SKIP);
    panel->SetRange(10);
    Press(m_dialog, wxID_PROGRESS_SKIP);
    EXPECT_FALSE(panel->GetSkipButton()->IsEnabled());
    bool skip = false;
    EXPECT_TRUE(panel->Update(1, "one", &skip));
    EXPECT_TRUE(skip);
    EXPECT_TRUE(panel->GetSkipButton()->IsEnabled());
    // Cleared by the caller, so that a true after the next update could come only from the panel.
    skip = false;
    EXPECT_TRUE(panel->Update(2, "two", &skip));
    EXPECT_FALSE(skip);
}

// A pulse carries no position, so there is nothing to compute a total or remaining time from. The
// time already spent is still known.
TEST_F(ProgressPanelTest, APulseMakesTheEstimatesUnknown)
{
    wxProgressPanel* panel = MakePanel(wxPD_ELAPSED_TIME | wxPD_ESTIMATED_TIME | wxPD_REMAINING_TIME);
    EXPECT_TRUE(panel->Pulse("waiting", nullptr));
    EXPECT_EQ(panel->GetMessage(), "waiting");
    EXPECT_EQ(panel->GetEstimatedText()->GetLabel(), "Unknown");
    EXPECT_EQ(panel->GetRemainingText()->GetLabel(), "Unknown");
    // The seconds depend on how fast the test runs, so just the form is checked: one digit for the
    // hours, then a colon at index 1.
    EXPECT_EQ(panel->GetElapsedText()->GetLabel().Find(':'), 1);
}

TEST_F(ProgressPanelTest, ResetDisplayEmptiesTheLines)
{
    wxProgressPanel* panel = MakePanel(wxPD_ELAPSED_TIME);
    panel->SetRange(10);
    panel->Update(5, "half", nullptr);
    panel->ResetDisplay();
    EXPECT_EQ(panel->GetMessage(), "");
    EXPECT_EQ(panel->GetElapsedText()->GetLabel(), "");
    EXPECT_EQ(panel->GetValue(), 0);
}

TEST_F(ProgressPanelTest, PanelNotifierRecomputesSharesAtEveryStart)
{
    wxProgressPanel* panel = MakePanel(wxPD_CAN_ABORT | wxPD_ESTIMATED_TIME);
    wxPanelProgressNotifier notifier(panel, "Running script", "Script", 29, nullptr);
    notifier.AddTask("A")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    EXPECT_EQ(panel->GetRange(), 10);
    EXPECT_EQ(panel->GetMessage(), "A");
    EXPECT_TRUE(notifier.Update(4, "four", nullptr));
    EXPECT_EQ(panel->GetValue(), 4);
    notifier.AddTask("B")->SetRange(20);
    // The start adds up the ranges again: 10 + 20 = 30 units, with B beginning at 10. The same
    // notifier and panel are used throughout.
    ASSERT_TRUE(notifier.Start(1));
    EXPECT_EQ(panel->GetRange(), 30);
    EXPECT_EQ(panel->GetValue(), 10);
    EXPECT_TRUE(notifier.End());
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(ProgressPanelTest, ASingleOneStepTaskPulses)
{
    wxProgressPanel* panel = MakePanel(wxPD_ESTIMATED_TIME);
    wxPanelProgressNotifier notifier(panel, "Uploading", "Upload", 28, nullptr);
    notifier.AddTask("Uploading book")->SetRange(1);
    ASSERT_TRUE(notifier.Start(0));
    EXPECT_TRUE(notifier.Update(0, "sending", nullptr));
    // A single task of one step has no position between nothing and done, so the panel pulses. The
    // capital letter shows that the label was rewritten and is not the "unknown" it was built
    // with.
    EXPECT_EQ(panel->GetEstimatedText()->GetLabel(), "Unknown");
    EXPECT_EQ(panel->GetMessage(), "sending");
}

TEST_F(ProgressPanelTest, PanelNotifierResetClearsThePanel)
{
    wxProgressPanel* panel = MakePanel(wxPD_ELAPSED_TIME);
    wxPanelProgressNotifier notifier(panel, "Running", "Script", 0, nullptr);
    notifier.AddTask("A")->SetRange(10);
    ASSERT_TRUE(notifier.Start(0));
    notifier.Update(5, "half", nullptr);
    // Resetting the notifier reaches through to its panel, emptying the display, and removes the
    // tasks too.
    notifier.Reset();
    EXPECT_EQ(panel->GetMessage(), "");
    EXPECT_EQ(panel->GetValue(), 0);
    EXPECT_EQ(notifier.GetTaskCount(), 0u);
}

} // namespace
