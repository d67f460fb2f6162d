#pragma once

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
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

// A picture of the window's screen area, saved beside the test program (in the build tree) for a
// person to look at.
inline void SaveScreenPicture(wxWindow* window, const wxString& name)
{
    const wxRect area = window->GetScreenRect();
    wxBitmap picture(area.width, area.height);
    {
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    const wxFileName beside(wxStandardPaths::Get().GetExecutablePath());
    picture.SaveFile(wxFileName(beside.GetPath(), name).GetFullPath(), wxBITMAP_TYPE_PNG);
}

} // namespace quobe::test
