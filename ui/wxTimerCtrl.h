#pragma once

// The status bar's timer display: minutes and seconds of the writer's timer in LED digits. It
// listens to the countdown timer and answers a click like a button, so the status bar can open
// the timer dialog.

#include "ui/LedNumberDisplay.h"

class wxCountdownEvent;

class wxTimerCtrl : public LedNumberDisplay
{
public:
    wxTimerCtrl() = default;
    wxTimerCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = LED_ALIGN_LEFT | LED_DRAW_FADED)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = LED_ALIGN_LEFT | LED_DRAW_FADED);

    void SetSeconds(int seconds, int minuteDigits = 3);
    // The minutes padded to the digits given, a space (the display has no colon), the seconds.
    static wxString FormatTime(int seconds, int minuteDigits);

private:
    void OnCountdown(wxCountdownEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxTimerCtrl);
};
