#pragma once

// The writer's timer: a countdown of a chosen time, or a stopwatch counting up, that can be
// paused and resumed. It keeps the time itself and tells its listeners (the status bar's display,
// the timer dialog, the application) about every start, tick, stop and the end of a countdown.
// The listeners are called directly, in list order, and are not owned.

#include <wx/event.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include <vector>

class wxCountdownEvent : public wxEvent
{
public:
    explicit wxCountdownEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxEvent(id, type) {}

    wxEvent* Clone() const override { return new wxCountdownEvent(*this); }

    int GetRemaining() const { return m_remaining; }
    void SetRemaining(int seconds) { m_remaining = seconds; }
    int GetElapsed() const { return m_elapsed; }
    void SetElapsed(int seconds) { m_elapsed = seconds; }
    bool IsCountdown() const { return m_countdown; }
    void SetCountdown(bool countdown) { m_countdown = countdown; }
    // The listener this copy of the notification is delivered to.
    wxEvtHandler* GetHandler() const { return m_handler; }
    void SetHandler(wxEvtHandler* handler) { m_handler = handler; }

private:
    int m_remaining = -1;
    int m_elapsed = 0;
    bool m_countdown = true;
    wxEvtHandler* m_handler = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxCountdownEvent);
};

wxDECLARE_EVENT(wxEVT_COUNTDOWN_TICK, wxCountdownEvent);
wxDECLARE_EVENT(wxEVT_COUNTDOWN_FINISHED, wxCountdownEvent);
wxDECLARE_EVENT(wxEVT_COUNTDOWN_STARTED, wxCountdownEvent);
wxDECLARE_EVENT(wxEVT_COUNTDOWN_STOPPED, wxCountdownEvent);

typedef void (wxEvtHandler::*wxCountdownEventFunction)(wxCountdownEvent&);
#define wxCountdownEventHandler(func) wxEVENT_HANDLER_CAST(wxCountdownEventFunction, func)

class wxCountdownTimer : public wxEvtHandler
{
public:
    wxCountdownTimer();
    ~wxCountdownTimer() override;

    // Both start a new run from any state; an id of -1 gives the tick timer a new unique id.
    bool StartCountdown(int seconds, int id = -1, const wxString& title = wxString(),
                        const wxString& message = wxString());
    bool StartStopwatch(int id = -1, const wxString& title = wxString(),
                        const wxString& message = wxString());
    bool Stop();
    // False when not running or already paused. A countdown whose time is up is not left paused.
    bool Pause();
    bool Resume();

    bool IsRunning() const { return m_tickTimer.IsRunning(); }
    bool IsPaused() const { return m_paused; }
    bool IsCountdown() const { return m_countdown; }

    // 0 when stopped, the value frozen at the pause while paused.
    int GetRemainingSeconds() const;
    long GetRemainingMilliseconds() const;
    int GetElapsedSeconds() const { return static_cast<int>(m_stopwatch.Time() / 1000); }
    long GetElapsedMilliseconds() const { return m_stopwatch.Time(); }
    int GetDuration() const { return m_duration; }
    bool GetDurationMinutesSeconds(int& minutes, int& seconds) const;
    // The remaining minutes padded to the digits given, and the seconds padded to two digits.
    bool FormatRemaining(wxString& minutes, wxString& seconds, int minuteDigits = 2) const;

    const wxString& GetTitle() const { return m_title; }
    const wxString& GetMessage() const { return m_message; }
    int GetId() const { return m_id; }

    void AddListener(wxEvtHandler* handler);
    void PrependListener(wxEvtHandler* handler);
    bool RemoveListener(wxEvtHandler* handler);
    const std::vector<wxEvtHandler*>& GetListeners() const { return m_listeners; }

    // The one timer of the running application, installed at start-up; null without one.
    static wxCountdownTimer* GetAppTimer() { return ms_appTimer; }
    static void SetAppTimer(wxCountdownTimer* timer) { ms_appTimer = timer; }

private:
    void StartTicks();
    void Notify(wxEventType type);
    void OnTick(wxTimerEvent& event);

    bool m_countdown = true;
    int m_duration = 0;
    int m_remainingAtPause = 0;
    wxTimer m_tickTimer;
    wxStopWatch m_stopwatch;
    bool m_paused = false;
    std::vector<wxEvtHandler*> m_listeners;
    int m_id = -1;
    int m_tickInterval = 200;
    wxString m_title;
    wxString m_message;

    static wxCountdownTimer* ms_appTimer;
};
