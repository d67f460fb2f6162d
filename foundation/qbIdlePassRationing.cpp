#include "foundation/qbIdlePassRationing.h"

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/event.h>
#include <wx/html/htmlwin.h>
#include <wx/htmllbox.h>
#include <wx/stopwatch.h>
#include <wx/treebase.h>
#include <wx/weakref.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> g_passRequested{false};

// The HTML views track the pointer in their idle time: a motion over one needs its pass.
bool FollowsPointerWhenIdle(const wxObject* object)
{
    return wxDynamicCast(object, wxHtmlWindow) || wxDynamicCast(object, wxHtmlListBox);
}

// Only whether the interval since the toolkit's last update has passed, as it works it out. Its own
// answer needs a window and also says whether that window takes updates at all: one that never does
// (a dialog of a hidden window) would bring a pass every interval for ever.
struct UpdateClock : wxUpdateUIEvent
{
    static bool IntervalPassed(long interval) { return wxGetLocalTimeMillis() > sm_lastUpdate + interval; }
};

} // namespace

qbIdlePassRationing::qbIdlePassRationing()
{
    wxEvtHandler::AddFilter(this);
}

qbIdlePassRationing::~qbIdlePassRationing()
{
    wxEvtHandler::RemoveFilter(this);
}

qbIdlePassRationing::Kind qbIdlePassRationing::Classify(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_IDLE || type == wxEVT_UPDATE_UI)
        return Kind::Unseen;
    if (type == wxEVT_MOTION) {
        const auto& mouse = static_cast<const wxMouseEvent&>(event);
        // A button held down drags: a selection, a sash, an item.
        if (mouse.ButtonIsDown(wxMOUSE_BTN_ANY))
            return Kind::Change;
        return FollowsPointerWhenIdle(event.GetEventObject()) ? Kind::Followed : Kind::Passive;
    }
    // Hovering: the cursor asked for, the tip of a tree's item or a tool's help in the status
    // bar, and the repainting that follows (the docking manager paints through an event, and asks
    // for itself).
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW || type == wxEVT_SET_CURSOR ||
        type == wxEVT_TREE_ITEM_GETTOOLTIP || type == wxEVT_TOOL_ENTER || type == wxEVT_PAINT ||
        type == wxEVT_NC_PAINT || type == wxEVT_ERASE_BACKGROUND || type == wxEVT_AUI_RENDER ||
        type == wxEVT_AUI_FIND_MANAGER)
        return Kind::Passive;
    return Kind::Change;
}

int qbIdlePassRationing::FilterEvent(wxEvent& event)
{
    switch (Classify(event)) {
    case Kind::Unseen:
        break;
    case Kind::Passive:
        m_passiveSeen = true;
        break;
    case Kind::Followed:
        m_passiveSeen = true;
        if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow)) {
            bool known = false;
            for (const wxWeakRef<wxWindow>& follower : m_followers)
                known = known || follower.get() == window;
            if (!known)
                m_followers.emplace_back(window);
        }
        break;
    case Kind::Change:
        m_changeSeen = true;
        break;
    }
    return Event_Skip;
}

bool qbIdlePassRationing::BeginPass()
{
    const bool requested = g_passRequested.exchange(false);
    // Nothing seen at all: the wake-up came from somewhere the filter cannot see.
    const bool run = requested || m_changeSeen || m_moreRequested || !m_passiveSeen;
    m_passiveSeen = false;
    m_changeSeen = false;
    std::vector<wxWeakRef<wxWindow>> followers;
    followers.swap(m_followers);
    if (!run) {
        // A window that follows the pointer in its idle time gets that time alone.
        for (const wxWeakRef<wxWindow>& follower : followers)
            if (wxWindow* window = follower.get())
                window->OnInternalIdle();
        return false;
    }
    const long interval = wxUpdateUIEvent::GetUpdateInterval();
    if (interval > 0 && !UpdateClock::IntervalPassed(interval))
        m_followUp.Ask(interval + 1);
    return true;
}

void qbIdlePassRationing::EndPass(bool moreRequested)
{
    m_moreRequested = moreRequested;
}

void qbIdlePassRationing::RequestPass()
{
    g_passRequested = true;
}

void qbIdlePassLater::Ask(long milliseconds)
{
    const wxLongLong due = wxGetLocalTimeMillis() + milliseconds;
    if (IsRunning() && m_due <= due)
        return;
    m_due = due;
    StartOnce(static_cast<int>(std::max(1L, milliseconds)));
}

void qbIdlePassLater::Notify()
{
    qbIdlePassRationing::RequestPass();
    wxWakeUpIdle();
}
