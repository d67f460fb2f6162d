#pragma once

// The frame's status bar: the status text in the first field, then fields for the build
// message, the countdown display and the stop button of long jobs.

#include <wx/statusbr.h>

class qbStatusBar : public wxStatusBar
{
public:
    qbStatusBar(wxWindow* frame, bool mainWindow);

    bool IsMainWindowBar() const { return m_mainWindow; }

private:
    bool m_mainWindow = false;
};
