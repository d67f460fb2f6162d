#pragma once

// The program leaves out the idle pass after input that was nothing but the pointer moving. This
// runs a real event loop the same way: the windows get idle time only from the passes the rationing
// lets run, and before every pass but the first (the pass after the change being waited on) the
// pointer has moved again.
#include "foundation/qbIdlePassRationing.h"
#include "support/GuiTestSupport.h"

#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <functional>

namespace quobe::test {

inline bool WaitWithPointerOnlyInput(wxWindow* over, const std::function<bool()>& condition, long timeoutMs)
{
    qbIdlePassRationing rationing;
    wxEvtHandler handler;
    const wxIdleMode mode = wxIdleEvent::GetMode();
    bool first = true;
    // The toolkit's own passes reach no window meanwhile.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    const bool met = WaitFor(
        [&] {
            if (!first) {
                wxMouseEvent motion(wxEVT_MOTION);
                motion.SetEventObject(over);
                handler.ProcessEvent(motion);
            }
            first = false;
            if (rationing.BeginPass()) {
                wxIdleEvent::SetMode(mode);
                wxIdleEvent idle;
                wxGetTopLevelParent(over)->SendIdleEvents(idle);
                wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
                rationing.EndPass(false);
            }
            return condition();
        },
        timeoutMs);
    wxIdleEvent::SetMode(mode);
    return met;
}

} // namespace quobe::test
