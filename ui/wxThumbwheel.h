#pragma once

// A drawn thumb wheel: a ridged wheel seen edge on, turned by dragging, the mouse wheel or the keys,
// that goes on turning after a flick and slows down under its friction. Each time it has turned by
// the rotation of a line it sends a scroll event of a line (Up and Down: a page; Home and End: top
// and bottom), so that its owner moves through a text one line at a time.

#include <wx/control.h>
#include <wx/timer.h>

class wxThumbwheel : public wxControl
{
public:
    wxThumbwheel() = default;
    wxThumbwheel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0)
    {
        Create(parent, id, pos, size, style);
    }
    ~wxThumbwheel() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    int GetNotchCount() const { return m_notchCount; }
    void SetNotchCount(int count) { m_notchCount = count > 0 ? count : 1; Refresh(); }
    int GetNotchLineWidth() const { return m_notchLineWidth; }
    void SetNotchLineWidth(int width) { m_notchLineWidth = width > 0 ? width : 1; Refresh(); }
    // Degrees a second; the sign is the direction (positive turns the top towards the writer).
    double GetSpeed() const { return m_speed; }
    void SetSpeed(double degreesPerSecond) { m_speed = degreesPerSecond; }
    // 0 keeps the speed, 10 stops the wheel at once; between, friction/10 of the speed (at least 10
    // degrees a second) comes off each second.
    int GetFriction() const { return m_friction; }
    void SetFriction(int friction) { m_friction = friction < 0 ? 0 : (friction > 10 ? 10 : friction); }
    double GetLineRotation() const { return m_lineRotation; }
    void SetLineRotation(double degrees) { m_lineRotation = degrees > 0 ? degrees : 1; }
    double GetPageRotation() const { return m_pageRotation; }
    void SetPageRotation(double degrees) { m_pageRotation = degrees > 0 ? degrees : 1; }
    // Multiplies the degrees a line event of the mouse wheel turns.
    double GetLineSpeedFactor() const { return m_lineSpeedFactor; }
    void SetLineSpeedFactor(double factor) { m_lineSpeedFactor = factor > 0 ? factor : 1; }
    bool GetReverseDirection() const { return m_reverse; }
    void SetReverseDirection(bool reverse) { m_reverse = reverse; }

    double GetAngle() const { return m_angle; }
    // Turns the wheel by the degrees, sending a line event for each line rotation passed.
    void Rotate(double degrees);

    // Starts the animation (every 50 ms) unless it runs, counting time from now.
    void Start();
    void Stop();
    bool IsRunning() const { return m_timer.IsRunning(); }
    // One step of the animation as if that many seconds had passed: the wheel turns at its speed
    // and the friction slows it; at no speed the animation stops.
    void Advance(double seconds);

protected:
    wxSize DoGetBestSize() const override;

private:
    void SendScroll(wxEventType type);
    void OnPaint(wxPaintEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxTimer m_timer;
    wxLongLong m_lastTick = 0;
    int m_notchCount = 40;
    int m_notchLineWidth = 2;
    double m_speed = 0;
    int m_friction = 5;
    double m_lineRotation = 20.0;
    double m_pageRotation = 60.0;
    double m_lineSpeedFactor = 1.0;
    bool m_reverse = false;
    double m_angle = 0;
    // What the line events have accounted for, so that each line is sent once.
    double m_sentAngle = 0;
    // Dragging: the last mouse position and when it was there, for the speed of a flick.
    int m_dragY = 0;
    wxLongLong m_dragTime = 0;
    double m_dragSpeed = 0;

    wxDECLARE_DYNAMIC_CLASS(wxThumbwheel);
};
