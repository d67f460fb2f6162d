#pragma once

// Keeps idle processing going while the user does nothing: background jobs are polled from the
// frame's idle handler, which otherwise runs only after input.

#include "foundation/qbIdlePassRationing.h"

// Each tick asks for its pass: an auto-save must not wait for as long as the pointer keeps moving.
class qbWakeUpIdleTimer : public qbIdlePassLater
{
public:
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
