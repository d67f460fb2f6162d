/*
 * Shows a time as minutes and seconds on an LED display and keeps it current from countdown
 * events. Create binds one handler to all four kinds of countdown event, and each of them rewrites
 * the whole display through SetSeconds and FormatTime.
 */
#include "ui/wxTimerCtrl.h"

#include "ui/wxCountdownTimer.h"

#include <algorithm>

bool wxTimerCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!LedNumberDisplay::Create(parent, id, pos, size, style))
        return false;
    SetInitialSize(size);
    SetSeconds(0, 3);
    for (const auto& type :
         {wxEVT_COUNTDOWN_TICK, wxEVT_COUNTDOWN_FINISHED, wxEVT_COUNTDOWN_STARTED, wxEVT_COUNTDOWN_STOPPED})
        Bind(type, &wxTimerCtrl::OnCountdown, this);
    Bind(wxEVT_LEFT_DOWN, &wxTimerCtrl::OnLeftDown, this);
    return true;
}

// Negative times show as zero. 754 seconds with 3 minute digits give "012 34"; minutes that need
// more digits are not cut.
wxString wxTimerCtrl::FormatTime(int seconds, int minuteDigits)
{
    seconds = std::max(seconds, 0);
    return wxString::Format(wxT("%0*d %02d"), std::max(minuteDigits, 1), seconds / 60, seconds % 60);
}

void wxTimerCtrl::SetSeconds(int seconds, int minuteDigits)
{
    SetValue(FormatTime(seconds, minuteDigits));
}

void wxTimerCtrl::OnCountdown(wxCountdownEvent& event)
{
    SetSeconds(event.IsCountdown() ? event.GetRemaining() : event.GetElapsed(), 3);
    // Paints now instead of waiting for the event loop to become idle.
    Update();
}

void wxTimerCtrl::OnLeftDown(wxMouseEvent&)
{
    // The command event carries this control's id and travels up to its parents, so they can
    // handle it as they would a button.
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    GetEventHandler()->ProcessEvent(click);
}

wxIMPLEMENT_DYNAMIC_CLASS(wxTimerCtrl, LedNumberDisplay);
