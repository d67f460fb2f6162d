/*
 * Draws a ridged wheel and turns drags, mouse wheel steps, keys and a timed spin into scroll
 * events for its owner. Most movement goes through Rotate, which updates the drawn angle and sends
 * line events as whole lines are passed; page keys send their own event instead. A quick release
 * after a drag hands its speed to the timer, whose ticks call Advance until friction brings the
 * speed to zero. The timer, the speed and the drag fields are shared, so pressing the button first
 * stops a running spin.
 */
#include "ui/wxThumbwheel.h"

#include <wx/dcbuffer.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>
#include <cmath>

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbwheel, wxControl);

namespace {

// This sets only how smooth the spin looks; the distance turned comes from the clock in OnTimer.
const int kTickMs = 50;
const double kPi = 3.14159265358979323846;
// Friction slows the wheel by at least this many degrees a second, so that it comes to rest.
const double kLeastSlowing = 10.0;

} // namespace

wxThumbwheel::~wxThumbwheel()
{
    m_timer.Stop();
}

bool wxThumbwheel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, "thumbwheel"))
        return false;
    // wxAutoBufferedPaintDC in OnPaint needs this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // With no id given, SetOwner picks a new one for the timer, so it must come before the Bind
    // that reads GetId.
    m_timer.SetOwner(this);
    Bind(wxEVT_PAINT, &wxThumbwheel::OnPaint, this);
    Bind(wxEVT_TIMER, &wxThumbwheel::OnTimer, this, m_timer.GetId());
    Bind(wxEVT_LEFT_DOWN, &wxThumbwheel::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &wxThumbwheel::OnMouse, this);
    Bind(wxEVT_MOTION, &wxThumbwheel::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, &wxThumbwheel::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &wxThumbwheel::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxThumbwheel::OnCaptureLost, this);
    // OnPaint draws a focus frame, so both focus changes must repaint the wheel.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) { Refresh(); event.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) { Refresh(); event.Skip(); });
    SetInitialSize(size);
    return true;
}

wxSize wxThumbwheel::DoGetBestSize() const
{
    return FromDIP(wxSize(22, 75));
}

// The position is always 0: the owner must act on the event type, not on a position. The handlers
// have run by the time this returns.
void wxThumbwheel::SendScroll(wxEventType type)
{
    wxScrollEvent event(type, GetId(), 0, wxVERTICAL);
    event.SetEventObject(this);
    GetEventHandler()->ProcessEvent(event);
}

void wxThumbwheel::Rotate(double degrees)
{
    if (degrees == 0)
        return;
    // fmod keeps the sign of the sum, so the angle stays between -360 and 360, both excluded.
    m_angle = std::fmod(m_angle + degrees, 360.0);
    // The part of a line left over is kept for the next turn. With 20 degrees a line, a turn of 50
    // sends two lines and keeps 10; a turn of -15 then leaves -5 and sends nothing.
    m_sentAngle += degrees;
    // A line for each whole line rotation turned, in the direction turned.
    while (std::fabs(m_sentAngle) >= m_lineRotation) {
        const bool down = (m_sentAngle > 0) != m_reverse;
        SendScroll(down ? wxEVT_SCROLL_LINEDOWN : wxEVT_SCROLL_LINEUP);
        m_sentAngle += m_sentAngle > 0 ? -m_lineRotation : m_lineRotation;
    }
    Refresh();
}

void wxThumbwheel::Start()
{
    // The time base is reset even when the timer already runs, so the next tick does not count
    // time from before this call.
    m_lastTick = wxGetLocalTimeMillis();
    if (!m_timer.IsRunning())
        m_timer.Start(kTickMs);
}

void wxThumbwheel::Stop()
{
    m_timer.Stop();
}

void wxThumbwheel::Advance(double seconds)
{
    if (seconds <= 0)
        return;
    // The wheel turns at the old speed before friction acts, so even a friction of 10 allows one
    // step of movement.
    Rotate(m_speed * seconds);
    if (m_friction >= 10) {
        m_speed = 0;
    } else if (m_friction > 0 && m_speed != 0) {
        // A share of the speed alone would shrink for ever without reaching zero, hence the least
        // value. At 100 degrees a second, friction 5 and 0.05 s, 50 a second comes off, leaving
        // 97.5; at 15 the share would be 7.5, so 10 a second is used.
        const double slowing = std::max(std::fabs(m_speed) * m_friction / 10.0, kLeastSlowing) * seconds;
        m_speed = std::fabs(m_speed) <= slowing ? 0 : m_speed - (m_speed > 0 ? slowing : -slowing);
    }
    if (m_speed == 0)
        m_timer.Stop();
}

void wxThumbwheel::OnTimer(wxTimerEvent&)
{
    const wxLongLong now = wxGetLocalTimeMillis();
    // The measured time is used, so a late tick turns the wheel further. If the clock is set back
    // the span is negative and Advance ignores it.
    const double seconds = (now - m_lastTick).ToDouble() / 1000.0;
    m_lastTick = now;
    Advance(seconds);
}

void wxThumbwheel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    // System colours, so that the wheel reads under a dark theme as under a light one.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour ridge = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    dc.SetBackground(wxBrush(face));
    dc.Clear();
    if (size.x <= 2 || size.y <= 2)
        return;
    const double radius = (size.y - 2) / 2.0;
    const double centre = size.y / 2.0;
    // SetNotchCount keeps the count at 1 or more, so this cannot divide by zero. 40 notches stand
    // 9 degrees apart.
    const double step = 360.0 / m_notchCount;
    for (int i = 0; i < m_notchCount; ++i) {
        const double angle = (m_angle + i * step) * kPi / 180.0;
        // Only the half of the wheel that faces the writer shows; ridges near the edge fade.
        if (std::cos(angle) <= 0)
            continue;
        // Angle 0 is the middle and positive angles lie below it. In a height of 75 the radius is
        // 36.5, so a ridge at 30 degrees is drawn at 37.5 + 18.25, rounded to 56, with a depth of
        // about 0.87.
        const int y = static_cast<int>(std::lround(centre + radius * std::sin(angle)));
        const double depth = std::cos(angle);
        const wxColour shade(static_cast<unsigned char>(face.Red() + (ridge.Red() - face.Red()) * depth),
                             static_cast<unsigned char>(face.Green() + (ridge.Green() - face.Green()) * depth),
                             static_cast<unsigned char>(face.Blue() + (ridge.Blue() - face.Blue()) * depth));
        dc.SetPen(wxPen(shade, m_notchLineWidth));
        dc.DrawLine(2, y, size.x - 2, y);
    }
    if (HasFocus()) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
}

void wxThumbwheel::OnMouse(wxMouseEvent& event)
{
    // The same radius as in OnPaint, but at least 1 because the drag divides by it.
    const double radius = std::max(1.0, (GetClientSize().y - 2) / 2.0);
    if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
        const int notches = event.GetWheelDelta() ? event.GetWheelRotation() / event.GetWheelDelta() : 0;
        // Turning the mouse wheel away from the user gives positive notches, which must turn this
        // wheel upwards, hence the minus.
        Rotate(-notches * m_lineRotation * m_lineSpeedFactor);
        return;
    }
    if (event.LeftDown()) {
        SetFocus();
        Stop();
        m_speed = 0;
        m_dragSpeed = 0;
        m_dragY = event.GetY();
        m_dragTime = wxGetLocalTimeMillis();
        // Capture keeps the drag going when the pointer leaves the narrow control.
        if (!HasCapture())
            CaptureMouse();
        return;
    }
    if (event.Dragging() && HasCapture()) {
        // The distance is from the last motion, not from the press. With a radius of 36.5, 10
        // pixels make about 15.9 degrees; the clamp limits longer jumps to 90 and keeps asin
        // within its domain.
        const int dy = event.GetY() - m_dragY;
        // The ridge under the pointer follows it round the wheel.
        const double degrees = std::asin(std::clamp(dy / radius, -1.0, 1.0)) * 180.0 / kPi;
        const wxLongLong now = wxGetLocalTimeMillis();
        // Two motions within the same millisecond would otherwise divide by zero.
        const double seconds = std::max(0.001, (now - m_dragTime).ToDouble() / 1000.0);
        m_dragSpeed = degrees / seconds;
        m_dragY = event.GetY();
        m_dragTime = now;
        Rotate(degrees);
        return;
    }
    if (event.LeftUp() && HasCapture()) {
        ReleaseMouse();
        // A flick goes on turning; a drag that stopped before the button came up does not.
        if ((wxGetLocalTimeMillis() - m_dragTime).ToLong() < 100 && m_dragSpeed != 0) {
            m_speed = m_dragSpeed;
            Start();
        }
        return;
    }
    event.Skip();
}

void wxThumbwheel::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        Rotate(-m_lineRotation);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        Rotate(m_lineRotation);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        SendScroll(m_reverse ? wxEVT_SCROLL_PAGEDOWN : wxEVT_SCROLL_PAGEUP);
        // The angle is changed directly because Rotate would send line events on top of the page
        // event. Reversing swaps the event sent, not the way the picture turns.
        m_angle = std::fmod(m_angle - m_pageRotation, 360.0);
        Refresh();
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        SendScroll(m_reverse ? wxEVT_SCROLL_PAGEUP : wxEVT_SCROLL_PAGEDOWN);
        m_angle = std::fmod(m_angle + m_pageRotation, 360.0);
        Refresh();
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        SendScroll(wxEVT_SCROLL_TOP);
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        SendScroll(wxEVT_SCROLL_BOTTOM);
        break;
    default:
        // Unhandled keys, such as Tab, must go on to the default handling.
        event.Skip();
        break;
    }
}

// wxWidgets requires a window that captures the mouse to handle this event. The capture is already
// gone, so it is not released here, and later motions fail the HasCapture test in OnMouse.
void wxThumbwheel::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragSpeed = 0;
}
