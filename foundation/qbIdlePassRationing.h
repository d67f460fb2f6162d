#pragma once

// Leaves out the toolkit's idle pass where nothing can have changed. After every batch of input the
// toolkit walks every window of the program: each gets an idle event, and every 20 ms each control,
// toolbar and ribbon button is asked again whether it is enabled. For the pointer merely crossing a
// window that walk, with the idle handlers looking again at what they show, was nearly all the work
// the program did, and nothing it finds can differ from the last pass: hovering changes no text,
// selection or state. A pass still runs after any other event, after a wake-up that brought no event
// (a thread, a timer's tick: see RequestPass), when the last pass asked for more, and for the
// pointer over a window that follows the pointer in its idle time (the HTML views, whose link
// cursor and status text are set there).
//
// The toolkit brings the controls' states up to date at most every update interval; a change that
// came sooner would otherwise wait for the next input. A one-shot timer brings the pass that shows
// it.

#include <wx/eventfilter.h>
#include <wx/longlong.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

// Brings an idle pass some time from now, for idle work that waits for time to pass: the pointer
// alone wakes no pass, and without one the work would wait for the next key or click.
class qbIdlePassLater : public wxTimer
{
public:
    // Keeps an earlier pass already asked for.
    void Ask(long milliseconds);
    void Notify() override;

private:
    wxLongLong m_due;
};

class qbIdlePassRationing : public wxEventFilter
{
public:
    // Installs itself as an event filter for its lifetime.
    qbIdlePassRationing();
    ~qbIdlePassRationing() override;

    qbIdlePassRationing(const qbIdlePassRationing&) = delete;
    qbIdlePassRationing& operator=(const qbIdlePassRationing&) = delete;

    int FilterEvent(wxEvent& event) override;

    // Called before the application's idle pass: false when the pass can be left out. The events
    // the pass itself sends count towards the next one.
    bool BeginPass();
    // Called after a pass that ran, with whether it asked for more.
    void EndPass(bool moreRequested);

    // For a wake-up that carries no event of its own: the next pass runs whatever else happened.
    static void RequestPass();

    enum class Kind
    {
        Unseen,  // the idle pass's own events
        Passive,  // the pointer crossing a window, painting
        Followed, // the pointer crossing a window that follows it in its idle time
        Change,  // anything that may change what the controls show
    };
    static Kind Classify(const wxEvent& event);

private:
    bool m_passiveSeen = false;
    bool m_changeSeen = false;
    bool m_moreRequested = false;
    qbIdlePassLater m_followUp;
    // The windows that follow the pointer and saw it since the last pass.
    std::vector<wxWeakRef<wxWindow>> m_followers;
};
