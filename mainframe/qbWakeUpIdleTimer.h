#pragma once

// Keeps idle processing going while the user does nothing: background jobs are polled from the
// frame's idle handler, which otherwise runs only after input.

#include "foundation/qbIdlePassRationing.h"

#include <wx/app.h>
#include <wx/timer.h>

class qbWakeUpIdleTimer : public wxTimer
{
public:
    // The tick carries no event: without asking, a pass that also saw the pointer move would be
    // left out, and an auto-save could wait for as long as the pointer kept moving.
    void Notify() override
    {
        qbIdlePassRationing::RequestPass();
        wxWakeUpIdle();
    }

    // Runs, at the interval it was last started with, only while something waits on idle time
    // with nobody touching the program: every tick makes the toolkit walk all windows, which a
    // resting program has no reason to pay for. Input wakes idle time by itself, so the idle pass
    // after a change asks again.
    void Follow(bool wanted)
    {
        if (wanted && !IsRunning())
            Start();
        else if (!wanted && IsRunning())
            Stop();
    }
};
