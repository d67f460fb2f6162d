#pragma once

// Whether anything happened since the status bar's word counts were last taken. The counts are
// looked for on idle, and a window at rest still idles (the wake-up timer, a status text, the
// pointer crossing it): in a project of many sections every look walked all of them, about twice
// a second, for ever. Only events that may change a text or the project's outline count here:
// what the idle pass takes for no change (painting, idling, buttons being brought up to date, the
// pointer hovering with the tips and tool help it brings up), a drag before it ends and the
// recount's own timer change nothing.

#include <wx/eventfilter.h>

class wxTimer;

class qbCountChangeWatch : public wxEventFilter
{
public:
    // The timer is the recount's own, whose events are not changes.
    explicit qbCountChangeWatch(const wxTimer* recountTimer);
    ~qbCountChangeWatch() override;

    qbCountChangeWatch(const qbCountChangeWatch&) = delete;
    qbCountChangeWatch& operator=(const qbCountChangeWatch&) = delete;

    int FilterEvent(wxEvent& event) override;

    // Something may have changed since the last Clear (true before the first).
    bool IsPending() const { return m_pending; }
    void Clear() { m_pending = false; }

    static bool MayChangeCounts(const wxEvent& event, const wxTimer* recountTimer);

private:
    const wxTimer* m_recountTimer;
    bool m_pending = true;
};
