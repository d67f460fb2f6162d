/*
 * Filters the application's events from construction to destruction and raises a flag at the first
 * that may change the counts; it stays up until Clear.
 */
#include "mainframe/qbCountChangeWatch.h"

#include "foundation/qbIdlePassRationing.h"

#include <wx/event.h>
#include <wx/timer.h>

qbCountChangeWatch::qbCountChangeWatch(const wxTimer* recountTimer) : m_recountTimer(recountTimer)
{
    wxEvtHandler::AddFilter(this);
}

qbCountChangeWatch::~qbCountChangeWatch()
{
    wxEvtHandler::RemoveFilter(this);
}

int qbCountChangeWatch::FilterEvent(wxEvent& event)
{
    if (!m_pending && MayChangeCounts(event, m_recountTimer))
        m_pending = true;
    // Lets the event go on to its usual handlers.
    return Event_Skip;
}

bool qbCountChangeWatch::MayChangeCounts(const wxEvent& event, const wxTimer* recountTimer)
{
    const wxEventType type = event.GetEventType();
    // A drag changes nothing until it ends.
    if (type == wxEVT_MOTION || qbIdlePassRationing::Classify(event) != qbIdlePassRationing::Kind::Change)
        return false;
    // Compared by address; with a null recountTimer no timer event is excluded here.
    if (type == wxEVT_TIMER && recountTimer && &static_cast<const wxTimerEvent&>(event).GetTimer() == recountTimer)
        return false;
    return true;
}
