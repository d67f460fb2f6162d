#pragma once

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/window.h>

#include <functional>

namespace quobe::test {

// Runs the event loop until the condition holds or the time is up; answers the
// condition. The X server maps windows asynchronously, so GUI tests wait for
// what they check instead of assuming it happened at once.
inline bool WaitFor(const std::function<bool()>& condition, long timeoutMs = 5000)
{
    wxStopWatch watch;
    while (!condition()) {
        if (watch.Time() > timeoutMs)
            return false;
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return true;
}

} // namespace quobe::test
