#pragma once

// Keeps idle processing going while the user does nothing: background jobs are polled from the
// frame's idle handler, which otherwise runs only after input.

#include <wx/app.h>
#include <wx/timer.h>

class qbWakeUpIdleTimer : public wxTimer
{
public:
    void Notify() override { wxWakeUpIdle(); }
};
