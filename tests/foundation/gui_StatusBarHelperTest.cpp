/*
 * Drives the status bar helper with a real frame and in real time. Messages go into a status bar
 * with two fields, and the event loop is run so that the helper's timer can bring the idle text
 * back. The fixture points the helper at the second field, and the timed cases shorten its
 * timeout, counted in seconds.
 */
#include "foundation/wxStatusBarHelper.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

using quobe::test::WaitFor;

namespace {

// Lets the event loop run for a while, so that a due timer would fire.
void RunEventsFor(long ms)
{
    // The condition never holds, so the wait always lasts the full time.
    WaitFor([] { return false; }, ms);
}

class StatusBarHelperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Status");
        m_frame->CreateStatusBar(2);
        m_frame->Show();
        m_helper.m_frame = m_frame;
        m_helper.m_field = 1;
    }
    void TearDown() override
    {
        // The helper outlives the frame, so a timer left running could fire after the status bar
        // is gone.
        m_helper.StopTimer();
        m_frame->Destroy();
        // Destroy() only schedules the deletion of a frame; yielding gives it the chance to happen
        // before the next case.
        wxTheApp->Yield(true);
    }
    wxString Field() const { return m_frame->GetStatusBar()->GetStatusText(1); }

    wxFrame* m_frame = nullptr;
    wxStatusBarHelper m_helper;
};

TEST_F(StatusBarHelperTest, DefaultsToTenSecondsInTheFirstField)
{
    wxStatusBarHelper helper;
    EXPECT_EQ(helper.m_timeout, 10);
    EXPECT_EQ(helper.m_field, 0);
    EXPECT_EQ(helper.m_frame, nullptr);
    helper.ShowMessage("nothing to show it in");
    EXPECT_FALSE(helper.IsTimerRunning());
}

TEST_F(StatusBarHelperTest, AMessageGivesWayToTheIdleTextAfterTheTimeout)
{
    m_helper.m_timeout = 1;
    m_helper.SetIdleText("Ready");
    EXPECT_EQ(Field(), "Ready");
    m_helper.ShowMessage("Saving project...");
    EXPECT_EQ(Field(), "Saving project...");
    EXPECT_TRUE(m_helper.IsTimerRunning());
    // The 5000 ms are only an upper limit: the wait ends as soon as the idle text is back.
    EXPECT_TRUE(WaitFor([&] { return Field() == "Ready"; }, 5000));
    EXPECT_FALSE(m_helper.IsTimerRunning());
}

TEST_F(StatusBarHelperTest, ASecondMessageRestartsTheFullTimeout)
{
    m_helper.m_timeout = 2;
    m_helper.SetIdleText("Ready");
    m_helper.ShowMessage("first");
    RunEventsFor(1200);
    m_helper.ShowMessage("second");
    // The first message would run out at 2000 ms and the second at about 3200 ms; the check falls
    // at about 2400 ms.
    RunEventsFor(1200); // past the first message's timeout, within the second's
    EXPECT_EQ(Field(), "second");
    EXPECT_TRUE(WaitFor([&] { return Field() == "Ready"; }, 5000));
}

TEST_F(StatusBarHelperTest, AnEmptyMessageBringsTheIdleTextBackAtOnce)
{
    m_helper.SetIdleText("Ready");
    m_helper.ShowMessage("busy");
    m_helper.ShowMessage("");
    EXPECT_EQ(Field(), "Ready");
    EXPECT_FALSE(m_helper.IsTimerRunning());
}

TEST_F(StatusBarHelperTest, WithoutAnIdleTextAMessageStays)
{
    m_helper.m_timeout = 1;
    m_helper.ShowMessage("stays");
    // With no idle text there is nothing to go back to, so no timer is started.
    EXPECT_FALSE(m_helper.IsTimerRunning());
    RunEventsFor(1500);
    EXPECT_EQ(Field(), "stays");
}

TEST_F(StatusBarHelperTest, ANewIdleTextWaitsForTheShowingMessage)
{
    m_helper.m_timeout = 1;
    m_helper.SetIdleText("Ready");
    m_helper.ShowMessage("busy");
    m_helper.SetIdleText("Project open");
    EXPECT_EQ(Field(), "busy");
    EXPECT_TRUE(WaitFor([&] { return Field() == "Project open"; }, 5000));
}

TEST_F(StatusBarHelperTest, AHiddenStatusBarIsLeftAlone)
{
    m_helper.SetIdleText("Ready");
    m_frame->GetStatusBar()->Hide();
    m_helper.ShowMessage("unseen");
    EXPECT_EQ(Field(), "Ready");
    EXPECT_FALSE(m_helper.IsTimerRunning());
    // The idle text is remembered even though it is not written to the hidden bar.
    m_helper.SetIdleText("changed");
    EXPECT_EQ(Field(), "Ready");
    EXPECT_EQ(m_helper.GetIdleText(), "changed");
}

TEST_F(StatusBarHelperTest, AFrameWithoutStatusBarIsLeftAlone)
{
    wxFrame* bare = new wxFrame(nullptr, wxID_ANY, "Bare");
    wxStatusBarHelper helper;
    helper.m_frame = bare;
    helper.SetIdleText("Ready");
    helper.ShowMessage("message");
    EXPECT_FALSE(helper.IsTimerRunning());
    bare->Destroy();
}

} // namespace
