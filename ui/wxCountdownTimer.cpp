/*
 * Runs a countdown or a stopwatch from two clocks: a stopwatch measures the time, while a periodic
 * timer only prompts a look at it, so late ticks do not add up to an error. Each start, stop and
 * tick goes through Notify(), which reads the time left and the time elapsed and calls the
 * listeners before it returns. Pausing and resuming send no event of their own.
 */
#include "ui/wxCountdownTimer.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxCountdownEvent, wxEvent);

wxDEFINE_EVENT(wxEVT_COUNTDOWN_TICK, wxCountdownEvent);
wxDEFINE_EVENT(wxEVT_COUNTDOWN_FINISHED, wxCountdownEvent);
wxDEFINE_EVENT(wxEVT_COUNTDOWN_STARTED, wxCountdownEvent);
wxDEFINE_EVENT(wxEVT_COUNTDOWN_STOPPED, wxCountdownEvent);

wxCountdownTimer* wxCountdownTimer::ms_appTimer = nullptr;

wxCountdownTimer::wxCountdownTimer()
{
    m_tickTimer.Bind(wxEVT_TIMER, &wxCountdownTimer::OnTick, this);
}

wxCountdownTimer::~wxCountdownTimer()
{
    m_tickTimer.Stop();
    // Only the installed timer clears the pointer; destroying another one leaves it alone.
    if (ms_appTimer == this)
        ms_appTimer = nullptr;
}

void wxCountdownTimer::StartTicks()
{
    // A fresh id each run when none is given, so that the events of runs can be told apart.
    const int id = m_id == -1 ? wxNewId() : m_id;
    // The timer is its own owner, so its events reach the handler bound in the constructor. m_id
    // keeps the caller's value, so listeners see -1 when no id was given.
    m_tickTimer.SetOwner(&m_tickTimer, id);
    m_tickTimer.Start(m_tickInterval);
}

bool wxCountdownTimer::StartCountdown(int seconds, int id, const wxString& title, const wxString& message)
{
    if (m_tickTimer.IsRunning())
        m_tickTimer.Stop();
    m_countdown = true;
    m_title = title;
    m_message = message;
    m_id = id;
    // A negative time becomes 0, and such a countdown finishes on its first tick.
    m_duration = m_remainingAtPause = std::max(seconds, 0);
    m_paused = false;
    StartTicks();
    // Restarts from zero before Notify(), so that the start event does not carry the time of the
    // previous run.
    m_stopwatch.Start(0);
    Notify(wxEVT_COUNTDOWN_STARTED);
    return true;
}

bool wxCountdownTimer::StartStopwatch(int id, const wxString& title, const wxString& message)
{
    if (m_tickTimer.IsRunning())
        m_tickTimer.Stop();
    m_countdown = false;
    m_title = title;
    m_message = message;
    m_id = id;
    m_duration = m_remainingAtPause = 0;
    m_paused = false;
    StartTicks();
    m_stopwatch.Start(0);
    Notify(wxEVT_COUNTDOWN_STARTED);
    return true;
}

bool wxCountdownTimer::Stop()
{
    if (m_tickTimer.IsRunning())
        m_tickTimer.Stop();
    // Freezes the elapsed time for the stop event and for later callers. The remaining time in
    // that event is 0, since the tick timer no longer runs.
    m_stopwatch.Pause();
    m_paused = false;
    Notify(wxEVT_COUNTDOWN_STOPPED);
    return true;
}

bool wxCountdownTimer::Pause()
{
    if (!m_tickTimer.IsRunning() || m_paused)
        return false;
    // Taken before the tick timer stops: a stopped timer counts as having no time left.
    const int remaining = GetRemainingSeconds();
    m_tickTimer.Stop();
    m_stopwatch.Pause();
    m_paused = true;
    if (m_countdown) {
        m_remainingAtPause = remaining;
        // With no time left there is nothing to resume, so Resume() will return false.
        if (remaining == 0)
            m_paused = false;
    } else {
        m_remainingAtPause = 0;
    }
    return true;
}

bool wxCountdownTimer::Resume()
{
    if (!m_paused || m_tickTimer.IsRunning())
        return false;
    m_paused = false;
    StartTicks();
    m_stopwatch.Resume();
    return true;
}

int wxCountdownTimer::GetRemainingSeconds() const
{
    if (m_paused)
        return m_remainingAtPause;
    if (!m_tickTimer.IsRunning())
        return 0;
    // Elapsed time is cut to whole seconds, so the count reaches 0 only after the full duration:
    // of 3 seconds, 2999 ms leaves 1 and 3000 ms leaves 0.
    return std::max(0, m_duration - static_cast<int>(m_stopwatch.Time() / 1000));
}

long wxCountdownTimer::GetRemainingMilliseconds() const
{
    if (m_paused)
        return m_remainingAtPause * 1000L;
    if (!m_tickTimer.IsRunning())
        return 0;
    return std::max(0L, m_duration * 1000L - m_stopwatch.Time());
}

bool wxCountdownTimer::GetDurationMinutesSeconds(int& minutes, int& seconds) const
{
    minutes = m_duration / 60;
    seconds = m_duration % 60;
    return true;
}

bool wxCountdownTimer::FormatRemaining(wxString& minutes, wxString& seconds, int minuteDigits) const
{
    const int remaining = GetRemainingSeconds();
    // Minutes are not split into hours: 3725 seconds give "62" and "05", or "062" with three
    // digits.
    minutes = wxString::Format(wxT("%0*d"), std::max(minuteDigits, 1), remaining / 60);
    seconds = wxString::Format(wxT("%02d"), remaining % 60);
    return true;
}

void wxCountdownTimer::AddListener(wxEvtHandler* handler)
{
    if (handler && std::find(m_listeners.begin(), m_listeners.end(), handler) == m_listeners.end())
        m_listeners.push_back(handler);
}

void wxCountdownTimer::PrependListener(wxEvtHandler* handler)
{
    if (handler && std::find(m_listeners.begin(), m_listeners.end(), handler) == m_listeners.end())
        m_listeners.insert(m_listeners.begin(), handler);
}

bool wxCountdownTimer::RemoveListener(wxEvtHandler* handler)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), handler);
    if (found == m_listeners.end())
        return false;
    m_listeners.erase(found);
    return true;
}

void wxCountdownTimer::Notify(wxEventType type)
{
    wxCountdownEvent event(type, m_id);
    event.SetEventObject(this);
    event.SetRemaining(GetRemainingSeconds());
    event.SetElapsed(GetElapsedSeconds());
    event.SetCountdown(m_countdown);
    // A listener may remove itself (a dialog closing on the end of a countdown): walk a copy.
    const std::vector<wxEvtHandler*> listeners = m_listeners;
    for (wxEvtHandler* listener : listeners) {
        // A listener removed by an earlier one during this round is skipped; one added during it
        // first hears the next event.
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
            continue;
        event.SetHandler(listener);
        listener->ProcessEvent(event);
    }
}

void wxCountdownTimer::OnTick(wxTimerEvent&)
{
    // A stopwatch has a duration of 0 and so no time left; without the mode test it would finish
    // at once.
    if (m_countdown && GetRemainingSeconds() <= 0) {
        m_tickTimer.Stop();
        Notify(wxEVT_COUNTDOWN_FINISHED);
    } else {
        Notify(wxEVT_COUNTDOWN_TICK);
    }
}
