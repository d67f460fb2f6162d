#include "mainframe/qbStatusBar.h"

#include "foundation/DisplayScaling.h"
#include "mainframe/qbMainFrame.h"
#include "ui/wxCountdownTimer.h"
#include "ui/wxTimerCtrl.h"

#include <wx/settings.h>

namespace {

// Scaled once per run: later status bars keep the first bar's widths even when the display
// changes.
const int* FieldWidths()
{
    static const int widths[4] = {-1, ScaleForDPI(300), ScaleForDPI(100), ScaleForDPI(50)};
    return widths;
}

const int TimerField = 2;

} // namespace

qbStatusBar::qbStatusBar(wxWindow* frame, bool mainWindow)
    : wxStatusBar(frame, wxID_ANY, wxSTB_SIZEGRIP, wxT("statusBar")), m_mainWindow(mainWindow)
{
    SetFieldsCount(4, FieldWidths());
    if (mainWindow) {
        m_timerDisplay = new wxTimerCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                         wxBORDER_NONE | LED_ALIGN_CENTER);
        m_timerDisplay->SetAlignment(LED_ALIGN_LEFT);
        m_timerDisplay->SetDrawFaded(true);
        m_timerDisplay->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        m_timerDisplay->SetForegroundColour(wxColour(0, 110, 255));
        m_timerDisplay->SetValue(wxTimerCtrl::FormatTime(0, 3));
        m_timerDisplay->SetToolTip(_("Click to open the timer."));
        // First in the list, so the display shows a change before anyone reacts to it. It shows
        // only while the timer runs (the frame's idle time follows it).
        if (wxCountdownTimer* timer = wxCountdownTimer::GetAppTimer()) {
            timer->PrependListener(m_timerDisplay);
            if (!timer->IsRunning() && !timer->IsPaused())
                m_timerDisplay->Hide();
        }
    }
}

qbStatusBar::~qbStatusBar()
{
    if (wxCountdownTimer* timer = wxCountdownTimer::GetAppTimer(); timer && m_timerDisplay)
        timer->RemoveListener(m_timerDisplay);
}

void qbStatusBar::LayoutControls()
{
    wxRect field;
    if (m_timerDisplay && GetFieldRect(TimerField, field))
        m_timerDisplay->SetSize(field.x + 1, field.y, field.width - 2, field.height - 1);
}

void qbStatusBar::OnSize(wxSizeEvent& event)
{
    LayoutControls();
    event.Skip();
}

void qbStatusBar::OnButton(wxCommandEvent& event)
{
    auto* frame = wxDynamicCast(GetParent(), qbMainFrame);
    if (m_timerDisplay && event.GetId() == m_timerDisplay->GetId()) {
        // The timer dialog is the frame's Timer command.
        if (frame) {
            wxCommandEvent command(wxEVT_MENU, qbID_SHOW_TIMER);
            frame->GetEventHandler()->AddPendingEvent(command);
        }
    } else {
        event.Skip();
    }
}

wxIMPLEMENT_CLASS(qbStatusBar, wxStatusBar);

// clang-format off
wxBEGIN_EVENT_TABLE(qbStatusBar, wxStatusBar)
    EVT_SIZE(qbStatusBar::OnSize)
    EVT_BUTTON(wxID_ANY, qbStatusBar::OnButton)
wxEND_EVENT_TABLE()
    // clang-format on
