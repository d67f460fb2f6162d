/*
 * Shows progress inside another window: a message, a gauge, optional time lines and optional
 * Cancel and Skip buttons. Update and Pulse change the display and let pending events run; the
 * button handlers only record a state or a request, which a report then passes to its caller as a
 * false answer or through the skip flag. Nothing here stops the work itself, so the caller must
 * act on the answer. The style given at construction decides which buttons and time lines exist.
 */
#include "ui/wxProgressPanel.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>

wxIMPLEMENT_CLASS(wxProgressPanel, wxPanel);

wxProgressPanel::wxProgressPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxPanel(parent, id, pos, size, wxTAB_TRAVERSAL, wxS("panel"))
{
    SetWindowStyleFlag(GetWindowStyleFlag() | style);
    SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);

    m_hasAbort = (style & wxPD_CAN_ABORT) != 0;
    m_hasSkip = (style & wxPD_CAN_SKIP) != 0;
    // Without a Cancel button the state is Uncancelable, and OnClose then vetoes a close where it
    // can instead of cancelling.
    m_state = m_hasAbort ? Continue : Uncancelable;
    m_maximum = 100;
    m_topParent = wxGetTopLevelParent(parent);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, wxID_ANY, _("Progress"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxS("staticText"));
    sizer->Add(m_message, 0, wxLEFT | wxTOP, 8);

    if (m_maximum > 0) {
        long gaugeStyle = wxGA_HORIZONTAL;
        if (style & wxPD_SMOOTH)
            gaugeStyle |= wxGA_SMOOTH;
        m_gauge = new wxGauge(this, wxID_ANY, m_maximum, wxDefaultPosition, wxDefaultSize, gaugeStyle,
                              wxDefaultValidator, wxS("gauge"));
        sizer->Add(m_gauge, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 8);
        m_gauge->SetValue(0);
    }

    int timeLines = 0;
    if (style & wxPD_ELAPSED_TIME) {
        m_elapsed = AddTimeLine(sizer, _("Elapsed time: "));
        ++timeLines;
    }
    if (style & wxPD_ESTIMATED_TIME) {
        m_estimated = AddTimeLine(sizer, _("Estimated time: "));
        ++timeLines;
    }
    if (style & wxPD_REMAINING_TIME) {
        m_remaining = AddTimeLine(sizer, _("Remaining time: "));
        ++timeLines;
    }
    if (timeLines > 0)
        m_startTime = wxGetLocalTime();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (m_hasSkip) {
        m_skipButton = new wxButton(this, wxID_PROGRESS_SKIP, _("Skip"));
        buttons->Add(m_skipButton, 0, wxALL, 8);
    }
    if (m_hasAbort) {
        m_cancelButton = new wxButton(this, wxID_CANCEL);
        buttons->Add(m_cancelButton, 0, wxALL, 8);
    }
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizer(sizer);

    if (wxSystemSettings::GetScreenType() > wxSYS_SCREEN_PDA) {
        int height = m_message->GetSize().y + 16;
        if (m_gauge)
            height += m_gauge->GetSize().y + 16;
        if (timeLines > 0)
            height += timeLines * ((m_elapsed     ? m_elapsed
                                    : m_estimated ? m_estimated
                                                  : m_remaining)
                                       ->GetSize()
                                       .y +
                                   8);
        if (m_skipButton || m_cancelButton)
            height += wxButton::GetDefaultSize(this).y + 16;
        height += 16;
        wxClientDC dc(this);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        const int labelWidth = dc.GetTextExtent(_("Progress")).x;
        // With a height of 150 and a label 50 wide, the width is the larger of 75 and 200, so 200.
        SetClientSize(std::max(labelWidth * 3 / 2, height * 4 / 3), height);
    }

    Show();
    Enable();
    SetTimeLabel(m_elapsed, 0);
    Repaint();
}

wxStaticText* wxProgressPanel::AddTimeLine(wxSizer* sizer, const wxString& caption)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The toolkit ignores (and rejects) horizontal alignment inside a row: the
    // caption's text is right-aligned within its half instead.
    auto* label = new wxStaticText(this, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    auto* value = new wxStaticText(this, wxID_ANY, _("unknown"));
    row->Add(label, 1);
    row->Add(value, 1, wxLEFT, 8);
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 8);
    return value;
}

// Hours are not padded: 3725 becomes 1:02:05. The unknown mark is tested first, as it would
// otherwise be printed as a time.
wxString wxProgressPanel::FormatTime(unsigned long seconds)
{
    if (seconds == kUnknownTime)
        return _("Unknown");
    return wxString::Format(wxS("%lu:%02lu:%02lu"), seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

// Null is accepted, so callers can pass lines that the style left out. An unchanged text is not
// set again, which saves a redraw.
void wxProgressPanel::SetTimeLabel(wxStaticText* label, unsigned long seconds)
{
    if (!label)
        return;
    const wxString text = FormatTime(seconds);
    if (label->GetLabel() != text)
        label->SetLabel(text);
}

void wxProgressPanel::Repaint()
{
    Refresh();
    // Refresh only marks the area; this paints it now, without waiting for an event loop that a
    // busy operation may not reach. The qualified name picks the window's Update, not the progress
    // one.
    wxPanel::Update();
}

void wxProgressPanel::SetRange(int maximum)
{
    m_maximum = maximum;
    if (m_gauge)
        m_gauge->SetRange(maximum);
}

int wxProgressPanel::GetValue() const
{
    return m_gauge ? m_gauge->GetValue() : 0;
}

wxString wxProgressPanel::GetMessage() const
{
    return m_message->GetLabel();
}

void wxProgressPanel::UpdateMessage(const wxString& message)
{
    if (!message.empty() && message != m_message->GetLabel()) {
        m_message->SetLabel(message);
        wxYieldIfNeeded();
    }
}

void wxProgressPanel::UpdateTimes(int value)
{
    // At 0 there is no rate to project from, and the estimate below would divide by zero.
    if (!HasTimeLines() || value == 0)
        return;
    const long elapsedSeconds = std::max(0L, wxGetLocalTime() - m_startTime);
    const unsigned long elapsed = static_cast<unsigned long>(elapsedSeconds);
    if (m_lastTimeUpdate < elapsed || value == m_maximum) {
        m_lastTimeUpdate = elapsed;
        const double working = static_cast<double>(elapsedSeconds - m_pause);
        // Scales the working time to the whole range and adds pauses unscaled: 30 seconds elapsed
        // with 10 paused, at 25 of 100, gives 10 + 20 * 100 / 25 = 90.
        const unsigned long estimated =
            static_cast<unsigned long>(std::max(0.0, m_pause + working * m_maximum / value));
        // The counter's sign is the direction of the drift: repeated higher estimates count up,
        // lower ones count down, and a change of direction puts it back to 0.
        if (estimated > m_displayEstimated && m_counter >= 0)
            ++m_counter;
        else if (estimated < m_displayEstimated && m_counter <= 0)
            --m_counter;
        else
            m_counter = 0;
        // The shown estimate changes only after it has moved the same way a
        // few times, so that it does not jitter.
        if (m_counter >= m_delay || m_counter <= -m_delay || value == m_maximum ||
            elapsed > m_displayEstimated || (elapsed >= 1 && elapsed <= 3)) {
            m_displayEstimated = estimated;
            m_counter = 0;
        }
    }
    // Both are unsigned, so the test keeps an overrun estimate at 0 instead of wrapping round.
    const unsigned long remaining = m_displayEstimated > elapsed ? m_displayEstimated - elapsed : 0;
    SetTimeLabel(m_elapsed, elapsed);
    SetTimeLabel(m_estimated, m_displayEstimated);
    SetTimeLabel(m_remaining, remaining);
}

bool wxProgressPanel::Update(int value, const wxString& message, bool* skip)
{
    // The gauge rejects values outside its range.
    const int shown = std::max(0, std::min(value, m_maximum));
    if (m_gauge)
        m_gauge->SetValue(shown);
    UpdateMessage(message);
    UpdateTimes(value);

    if (value == m_maximum) {
        if (m_state == Finished)
            return true;
        m_state = Finished;
        if (HasFlag(wxPD_AUTO_HIDE)) {
            Hide();
        } else {
            if (m_cancelButton) {
                // A cancel may have disabled the button. In the Finished state OnCancel passes the
                // click on, so the button can serve to close.
                m_cancelButton->Enable();
                m_cancelButton->SetLabel(_("Close"));
            }
            if (m_skipButton)
                m_skipButton->Disable();
            if (message.empty())
                m_message->SetLabel(_("Done."));
            wxYieldIfNeeded();
        }
        Repaint();
        return m_state != Canceled;
    }
    return DoAfterUpdate(skip);
}

bool wxProgressPanel::Pulse(const wxString& message, bool* skip)
{
    if (m_gauge)
        m_gauge->Pulse();
    UpdateMessage(message);
    if (HasTimeLines()) {
        const long elapsed = std::max(0L, wxGetLocalTime() - m_startTime);
        SetTimeLabel(m_elapsed, static_cast<unsigned long>(elapsed));
        // A pulse carries no position, so nothing can be projected; the next Update with a value
        // other than 0 puts figures back.
        SetTimeLabel(m_estimated, kUnknownTime);
        SetTimeLabel(m_remaining, kUnknownTime);
    }
    return DoAfterUpdate(skip);
}

bool wxProgressPanel::DoAfterUpdate(bool* skip)
{
    // The handlers for Cancel and Skip can run in this yield, so it comes before the tests below;
    // otherwise a press would be noticed one report late.
    wxYieldIfNeeded();
    Repaint();
    // A request stays pending until a caller passes a flag that is false. Taking it enables the
    // button for another press.
    if (m_skipRequested && skip && !*skip) {
        *skip = true;
        m_skipRequested = false;
        EnableSkip();
    }
    return m_state != Canceled;
}

void wxProgressPanel::Resume()
{
    m_state = Continue;
    // With the counter already at the limit, a higher estimate replaces the shown one at the next
    // recalculation.
    m_counter = m_delay;
    // Stopping at 100 and resuming at 130 adds 30 seconds, which UpdateTimes leaves out of the
    // working time. m_stopTime must come from a preceding cancel.
    m_pause += wxGetLocalTime() - m_stopTime;
    EnableAbort();
    EnableSkip();
    m_skipRequested = false;
}

// Clears only what is drawn; the state, the range and the start time stay as they are.
void wxProgressPanel::ResetDisplay()
{
    m_message->SetLabel(wxEmptyString);
    for (wxStaticText* label : {m_elapsed, m_estimated, m_remaining}) {
        if (label)
            label->SetLabel(wxEmptyString);
    }
    if (m_gauge)
        m_gauge->SetValue(0);
}

void wxProgressPanel::EnableAbort(bool enable)
{
    if (m_hasAbort && m_cancelButton)
        m_cancelButton->Enable(enable);
}

void wxProgressPanel::EnableSkip(bool enable)
{
    if (m_hasSkip && m_skipButton)
        m_skipButton->Enable(enable);
}

// Closes nothing itself: before the end it notes the cancel and its time, and DoAfterUpdate then
// answers false.
void wxProgressPanel::OnCancel(wxCommandEvent& event)
{
    if (m_state == Finished) {
        event.Skip();
        return;
    }
    m_state = Canceled;
    DisableAbort();
    DisableSkip();
    m_stopTime = wxGetLocalTime();
}

void wxProgressPanel::OnSkip(wxCommandEvent&)
{
    DisableSkip();
    m_skipRequested = true;
}

// A close during cancellable work counts as a cancel. The event is not skipped there, so the
// default handling does not go on to close the window.
void wxProgressPanel::OnClose(wxCloseEvent& event)
{
    if (m_state == Uncancelable) {
        if (event.CanVeto())
            event.Veto();
    } else if (m_state == Finished) {
        event.Skip();
    } else {
        m_state = Canceled;
        DisableAbort();
        DisableSkip();
        m_stopTime = wxGetLocalTime();
    }
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxProgressPanel, wxPanel)
    EVT_BUTTON(wxID_CANCEL, wxProgressPanel::OnCancel)
    EVT_BUTTON(wxID_PROGRESS_SKIP, wxProgressPanel::OnSkip)
    EVT_CLOSE(wxProgressPanel::OnClose)
wxEND_EVENT_TABLE()
    // clang-format on
