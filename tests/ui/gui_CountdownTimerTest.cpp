// The writer's countdown timer and its LED display: starting, pausing, resuming and stopping, what
// the listeners hear, and what the display shows.
#include "ui/LedNumberDisplay.h"
#include "ui/wxCountdownTimer.h"
#include "ui/wxTimerCtrl.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <vector>

namespace {

using quobe::test::WaitFor;

// Records every notification it is given.
class Listener : public wxEvtHandler
{
public:
    // Binds one recorder to all four kinds of event, so the three lists grow together and the same
    // index in each belongs to one event.
    Listener()
    {
        for (const auto& type : {wxEVT_COUNTDOWN_TICK, wxEVT_COUNTDOWN_FINISHED, wxEVT_COUNTDOWN_STARTED,
                                 wxEVT_COUNTDOWN_STOPPED})
            Bind(type, [this](wxCountdownEvent& event) {
                types.push_back(event.GetEventType());
                remaining.push_back(event.GetRemaining());
                handlers.push_back(event.GetHandler());
            });
    }
    int Count(wxEventType type) const
    {
        // Counts by type over everything recorded so far; the lists are never cleared between the
        // steps of a test.
        return static_cast<int>(std::count(types.begin(), types.end(), type));
    }

    std::vector<wxEventType> types;
    std::vector<int> remaining;
    std::vector<wxEvtHandler*> handlers;
};

TEST(CountdownTimer, StartPauseResumeAndStopTellTheListeners)
{
    wxCountdownTimer timer;
    Listener first;
    Listener second;
    timer.AddListener(&first);
    timer.AddListener(&second);
    // Adding a listener a second time changes nothing; otherwise it would hear each event twice.
    timer.AddListener(&first);
    ASSERT_EQ(2u, timer.GetListeners().size());

    EXPECT_EQ(0, timer.GetRemainingSeconds());
    ASSERT_TRUE(timer.StartCountdown(90, 4711, wxT("Chapter"), wxT("Write it")));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(90, timer.GetDuration());
    int minutes = 0;
    int seconds = 0;
    ASSERT_TRUE(timer.GetDurationMinutesSeconds(minutes, seconds));
    // 90 seconds are one whole minute and 30 left over.
    EXPECT_EQ(1, minutes);
    EXPECT_EQ(30, seconds);
    ASSERT_EQ(1u, first.types.size());
    EXPECT_EQ(wxEVT_COUNTDOWN_STARTED, first.types[0]);
    EXPECT_EQ(90, first.remaining[0]);
    // Each listener is named in its own copy.
    EXPECT_EQ(&first, first.handlers[0]);
    EXPECT_EQ(&second, second.handlers[0]);
    wxString shownMinutes;
    wxString shownSeconds;
    // The 3 is the number of digits for the minutes, filled with zeros: 1 becomes "001". The
    // seconds have two digits regardless.
    timer.FormatRemaining(shownMinutes, shownSeconds, 3);
    EXPECT_EQ(wxT("001"), shownMinutes);
    EXPECT_EQ(wxT("30"), shownSeconds);

    // Paused, the time stands still; pausing twice or resuming a running timer is refused.
    ASSERT_TRUE(timer.Pause());
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.Pause());
    EXPECT_EQ(90, timer.GetRemainingSeconds());
    // Exactly 90 * 1000, although a moment may have passed between the start and the pause.
    EXPECT_EQ(90000, timer.GetRemainingMilliseconds());
    ASSERT_TRUE(timer.Resume());
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_FALSE(timer.Resume());
    EXPECT_EQ(90, timer.GetRemainingSeconds());

    ASSERT_TRUE(timer.Stop());
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.IsPaused());
    // A stopped timer has no time left, whether or not it ran out.
    EXPECT_EQ(0, timer.GetRemainingSeconds());
    EXPECT_EQ(wxEVT_COUNTDOWN_STOPPED, first.types.back());
    // The second listener hears the stop once; neither the pause nor the resume counts as one.
    EXPECT_EQ(1, second.Count(wxEVT_COUNTDOWN_STOPPED));

    EXPECT_TRUE(timer.RemoveListener(&second));
    // False for a listener no longer in the list, so removing twice does no harm.
    EXPECT_FALSE(timer.RemoveListener(&second));
    timer.PrependListener(&second);
    ASSERT_EQ(2u, timer.GetListeners().size());
    EXPECT_EQ(&second, timer.GetListeners()[0]);
}

// A stopwatch has no end, so its duration and its remaining time read 0 while it runs. That 0 must
// not be taken for a countdown that is over: the stopwatch can be paused, the finished countdown
// cannot.
TEST(CountdownTimer, StopwatchCountsUpAndPausesAtNothingLeft)
{
    wxCountdownTimer timer;
    ASSERT_TRUE(timer.StartStopwatch());
    EXPECT_FALSE(timer.IsCountdown());
    EXPECT_EQ(0, timer.GetDuration());
    ASSERT_TRUE(timer.Pause());
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(0, timer.GetRemainingSeconds());

    // A countdown whose time is up is not left paused, so it cannot be resumed either.
    ASSERT_TRUE(timer.StartCountdown(0));
    // Pause reports success even here, so a caller has to ask IsPaused to learn whether there is
    // anything to resume.
    ASSERT_TRUE(timer.Pause());
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_FALSE(timer.Resume());
}

TEST(CountdownTimer, TheEndIsToldOnceAndTheTicksStop)
{
    wxCountdownTimer timer;
    Listener listener;
    timer.AddListener(&listener);
    ASSERT_TRUE(timer.StartCountdown(1));
    // Waits for the event itself instead of a fixed time, and gives up at the limit if it never
    // comes.
    ASSERT_TRUE(WaitFor([&] { return listener.Count(wxEVT_COUNTDOWN_FINISHED) > 0; }, 5000));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(1, listener.Count(wxEVT_COUNTDOWN_FINISHED));
    EXPECT_GT(listener.Count(wxEVT_COUNTDOWN_TICK), 0);
    // The last event recorded is the end, so no tick came after it, and it carries a remaining
    // time of 0.
    EXPECT_EQ(wxEVT_COUNTDOWN_FINISHED, listener.types.back());
    EXPECT_EQ(0, listener.remaining.back());
}

// A listener that leaves the list while being told does not stop the others hearing it.
TEST(CountdownTimer, AListenerMayLeaveWhileBeingTold)
{
    wxCountdownTimer timer;
    Listener leaving;
    Listener staying;
    // Bound after the recorder in the constructor and so called before it, as the handler bound
    // last runs first. Skip passes the event on to the recorder.
    leaving.Bind(wxEVT_COUNTDOWN_STARTED, [&](wxCountdownEvent& event) {
        timer.RemoveListener(&leaving);
        event.Skip();
    });
    timer.AddListener(&leaving);
    timer.AddListener(&staying);
    timer.StartCountdown(10);
    // The list shrinks while the event is being sent round; a loop stepping through it by position
    // would pass over the listener that moved up.
    EXPECT_EQ(1, staying.Count(wxEVT_COUNTDOWN_STARTED));
    EXPECT_EQ(1u, timer.GetListeners().size());
}

// Times are split into minutes and seconds without hours: 125 is 2 * 60 + 5, "002 05", and 3600 is
// "060 00". The digits are a minimum, so 60000 seconds show as "1000 00" in full, and a negative
// time shows as zero.
TEST(TimerDisplay, ShowsMinutesAndSecondsAndFollowsTheTimer)
{
    const struct
    {
        int seconds;
        int digits;
        const char* shown;
    } cases[] = {{0, 3, "000 00"},    {125, 3, "002 05"},    {59, 2, "00 59"},
                 {3600, 3, "060 00"}, {60000, 3, "1000 00"}, {-5, 3, "000 00"}};
    for (const auto& each : cases)
        EXPECT_EQ(wxString(each.shown), wxTimerCtrl::FormatTime(each.seconds, each.digits)) << each.seconds;

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Timer"));
    auto* display = new wxTimerCtrl(frame, wxID_ANY);
    EXPECT_EQ(wxT("000 00"), display->GetValue());
    int clicks = 0;
    // A press of the left button on the display is turned into a button event with the display's
    // own id, so a parent can treat it like a button.
    display->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        EXPECT_EQ(display->GetId(), event.GetId());
        ++clicks;
    });
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    display->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(1, clicks);

    wxCountdownTimer timer;
    // The display is itself a listener. It is told during the call to StartCountdown, which is why
    // its value can be checked at once without waiting for a tick.
    timer.AddListener(display);
    timer.StartCountdown(125);
    EXPECT_EQ(wxT("002 05"), display->GetValue());
    timer.Stop();
    EXPECT_EQ(wxT("000 00"), display->GetValue());
    // Taken off the list before its frame is destroyed, so the timer is not left with a pointer to
    // a deleted window.
    timer.RemoveListener(display);
    frame->Destroy();
}

// Each segment is one bit. '8' lights all seven, 0x7F; '0' is 0x3F, lacking only the bit 0x40,
// which is the one '-' lights by itself. '7' is '1' with bit 0x01 added. A character with no
// pattern, such as 'x', stays dark like a blank.
TEST(LedNumberDisplay, LightsTheSegmentsOfEachCharacter)
{
    const struct
    {
        wxChar c;
        int segments;
    } cases[] = {{'0', 0x3F}, {'1', 0x06}, {'2', 0x5B}, {'7', 0x07},
                 {'8', 0x7F}, {'-', 0x40}, {' ', 0},    {'x', 0}};
    for (const auto& each : cases)
        EXPECT_EQ(each.segments, LedNumberDisplay::SegmentsOf(each.c)) << char(each.c);
}

} // namespace
