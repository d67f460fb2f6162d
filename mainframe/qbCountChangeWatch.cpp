#include "mainframe/qbCountChangeWatch.h"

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
    return Event_Skip;
}

bool qbCountChangeWatch::MayChangeCounts(const wxEvent& event, const wxTimer* recountTimer)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_IDLE || type == wxEVT_PAINT || type == wxEVT_ERASE_BACKGROUND ||
        type == wxEVT_UPDATE_UI || type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW ||
        type == wxEVT_LEAVE_WINDOW || type == wxEVT_SET_CURSOR)
        return false;
    if (type == wxEVT_TIMER && recountTimer && &static_cast<const wxTimerEvent&>(event).GetTimer() == recountTimer)
        return false;
    return true;
}
