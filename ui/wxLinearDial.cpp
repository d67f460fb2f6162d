/*
 * Draws a vertical strip of weighted segments with a marker, and lets mouse, wheel and keys move
 * the marker along it. LayoutSegments turns weights into pixel ranges; CalcMarkerPosition maps a
 * segment and offset to a y position, and HitTest maps back. Adding or clearing segments only
 * marks the layout stale, and the next paint or marker calculation redoes it. User input passes
 * through MoveTo, which updates the marker and, except during a drag, sends a wxEVT_LISTBOX event.
 * A timer that runs from the pointer's entry to its leaving decides when a resting pointer gets a
 * tooltip.
 */
#include "ui/wxLinearDial.h"

#include "foundation/DisplayScaling.h"
#include "ui/help/ToolTipWindows.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>
#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(wxLinearDial, wxControl);

namespace {

// How far the pointer may wander, vertically, before a press becomes a drag or a hover starts again.
const int kStillPixels = 3;
// In milliseconds, like the two tip durations below.
const int kTimerInterval = 100;
const int kHoverTipMs = 5000;
const int kDragTipMs = 10000;

} // namespace

void wxLinearDial::Init()
{
    // 0 is no press, 1 a press that has not yet moved far enough, 2 a drag under way.
    m_pressState = 0;
    // (-1, -1) means that no pointer position is known; OnTimer does nothing until a move or press
    // sets one.
    m_lastPosition = wxPoint(-1, -1);
    m_pressTime = 0;
    m_gap = 2;
    m_margin = 1;
    // -1 here and in m_markerPosition means not set; PaintMarker draws nothing for a position of
    // -1.
    m_valueOffset = -1;
    m_currentSegment = 0;
    m_markerPosition = -1;
    m_laidOut = false;
    m_proportional = false;
    m_showsValue = false;
    m_markerStyle = MarkerBothTriangles;
    m_triangleSize = 6;
    m_barHeight = 3;
    m_markerColour = wxColour(255, 0, 0);
    m_highlightColour = wxColour(187, 208, 255);
    m_dragging = false;
    m_reverseWheel = false;
    m_tooltipWhileDragging = true;
    m_hoverDelay = 800;
    m_hoverTime = 0;
    // Set once the pointer has rested long enough; from then on, tips follow it from segment to
    // segment without a new delay.
    m_tooltipMode = false;
    // Set when a tip has been shown or input has dismissed it, so that the timer does not bring it
    // back.
    m_tooltipHandled = false;
    m_tooltipWindow = nullptr;
}

bool wxLinearDial::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // The layout depends on the whole height, so a change of size must repaint everything and not
    // just the newly exposed part.
    if (!wxControl::Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE, wxDefaultValidator,
                           wxS("control")))
        return false;
    // The paint handler covers the whole client area itself; together with the empty erase handler
    // below this avoids flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(160, 160, 160));
    m_defaultSegmentColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // The timer has its own id, so the handler bound below hears this timer alone.
    m_tooltipTimer.SetOwner(this, wxWindow::NewControlId());
    const wxSize client = GetClientSize();
    if (client.x > 0 && client.y > 0)
        m_buffer.Create(client.x, client.y);
    Bind(wxEVT_PAINT, &wxLinearDial::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &wxLinearDial::OnSize, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_ENTER_WINDOW,
                             wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL})
        Bind(type, &wxLinearDial::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &wxLinearDial::OnKeyDown, this);
    Bind(wxEVT_TIMER, &wxLinearDial::OnTimer, this, m_tooltipTimer.GetId());
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxLinearDial::OnCaptureLost, this);
    return true;
}

wxLinearDial::~wxLinearDial()
{
    m_tooltipTimer.Stop();
    // wxWidgets requires a window to give up the mouse capture before it is destroyed.
    if (HasCapture())
        ReleaseMouse();
    if (m_tooltipWindow)
        m_tooltipWindow->Destroy();
}

wxSize wxLinearDial::DoGetBestSize() const
{
    // The size the owner gave, not the control default, which would be a text control's.
    const wxSize minimum = GetMinSize();
    if (minimum.x > 0 && minimum.y > 0)
        return minimum;
    return GetSize();
}

void wxLinearDial::AddSegment(const wxLinearDialSegment& segment)
{
    m_segments.push_back(segment);
    // Until the next layout HitTest finds nothing, so a new segment cannot be hit with stale
    // coordinates.
    m_laidOut = false;
}

void wxLinearDial::ClearSegments()
{
    m_segments.clear();
    m_laidOut = false;
    m_valueOffset = -1;
    m_markerPosition = -1;
    m_currentSegment = 0;
}

int wxLinearDial::FindSegment(const wxString& name) const
{
    for (size_t i = 0; i < m_segments.size(); ++i)
        if (m_segments[i].name == name)
            return static_cast<int>(i);
    return -1;
}

bool wxLinearDial::SetValue(int index, int offset, bool refresh)
{
    // An index outside the segments hides the marker and leaves the old segment and offset in
    // place. No repaint is asked for here.
    if (index < 0 || index >= GetSegmentCount()) {
        m_showsValue = false;
        return false;
    }
    m_currentSegment = index;
    // The offset is counted in the segment's weight units, not pixels: 0 is its top, its weight
    // the bottom. Setting a value from code sends no event.
    m_valueOffset = offset;
    CalcMarkerPosition();
    if (refresh)
        Refresh();
    return true;
}

void wxLinearDial::LayoutSegments()
{
    const int height = GetClientSize().y;
    const int count = GetSegmentCount();
    long long sum = 0;
    for (const wxLinearDialSegment& segment : m_segments)
        sum += segment.weight;
    double available = height - 2 * m_margin;
    if (count > 1)
        available -= (count - 1) * m_gap;
    // Without any weight there is nothing to divide by; the layout stays undone and only the
    // background is painted.
    if (count == 0 || sum <= 0) {
        m_laidOut = false;
        return;
    }
    // Each segment is given this minimum first, so even one of tiny weight stays visible; just the
    // remaining pixels are shared out by weight.
    const int minimum = ScaleForDPI(4);
    available -= static_cast<double>(count) * minimum;
    // Too many segments for the height: they are no longer placed one by one, and the strip is
    // divided evenly by index instead.
    if (available < 1) {
        m_proportional = false;
        m_laidOut = true;
        return;
    }
    m_proportional = true;
    int y = m_margin;
    for (wxLinearDialSegment& segment : m_segments) {
        segment.start = y;
        // With height 106, margin 1, gap 2, minimum 4 and weights 1 and 2, 94 pixels are shared.
        // The extents are 35 and 66 after truncation, the starts 1 and 38, and one pixel is left
        // over. The loop below gives it to the first segment, so the second starts at 39 and ends
        // at 105.
        segment.extent = static_cast<int>(segment.weight * available / static_cast<double>(sum) + minimum);
        y += segment.extent + m_gap;
    }
    const wxLinearDialSegment& last = m_segments.back();
    int leftOver = height - last.extent - last.start - m_margin;
    // What truncation lost goes a pixel each to the first segments, so the last ends at the margin.
    while (leftOver > 0) {
        y = m_margin;
        for (wxLinearDialSegment& segment : m_segments) {
            if (leftOver > 0) {
                ++segment.extent;
                --leftOver;
            }
            segment.start = y;
            y += segment.extent + m_gap;
        }
    }
    m_laidOut = true;
}

void wxLinearDial::CalcMarkerPosition()
{
    if (!m_laidOut)
        LayoutSegments();
    const int count = GetSegmentCount();
    if (m_currentSegment < 0 || m_currentSegment >= count)
        return;
    if (m_proportional) {
        const wxLinearDialSegment& segment = m_segments[static_cast<size_t>(m_currentSegment)];
        // For a segment of weight 2, extent 66 and start 39, offset 1 gives 33 + 39 = 72. A
        // segment without weight leaves the marker where it was.
        if (segment.weight > 0)
            m_markerPosition = static_cast<int>(static_cast<double>(m_valueOffset) / segment.weight * segment.extent +
                                                segment.start);
        return;
    }
    const int height = GetClientSize().y;
    // The offset plays no part here. With height 102, margin 1 and 200 segments, index 50 gives 1
    // + 100 * 50 / 200 = 26.
    m_markerPosition = m_margin + static_cast<int>(static_cast<double>(height - 2 * m_margin) * m_currentSegment / count);
}

bool wxLinearDial::HitTest(const wxPoint& point, int& index, int& offset) const
{
    // Both results are set before any test, so callers may rely on an index of -1 after a miss.
    index = -1;
    offset = 0;
    const int y = point.y;
    const int count = GetSegmentCount();
    if (!m_laidOut || count == 0)
        return false;
    if (m_proportional) {
        for (size_t i = 0; i < m_segments.size(); ++i) {
            const wxLinearDialSegment& segment = m_segments[i];
            // The lower bound is inclusive, so the first pixel of the gap still belongs to the
            // segment above and gives an offset equal to its full weight. The margin above and the
            // rest of a gap are misses.
            if (segment.start <= y && y <= segment.start + segment.extent) {
                index = static_cast<int>(i);
                offset = segment.extent > 0
                             ? static_cast<int>(static_cast<double>(y - segment.start) * segment.weight / segment.extent)
                             : 0;
                return true;
            }
        }
        return false;
    }
    const int height = GetClientSize().y;
    if (y < m_margin || y >= height - m_margin || height - 2 * m_margin <= 0)
        return false;
    // The inverse of the even division: y 26 in a height of 102 with 200 segments gives 200 * 25 /
    // 100 = 50. Segments outnumbering the pixels cannot all be reached with the pointer, and the
    // offset stays 0.
    const int at = static_cast<int>(static_cast<double>(count) * (y - m_margin) / (height - 2 * m_margin));
    if (at < 0 || at >= count)
        return false;
    index = at;
    return true;
}

void wxLinearDial::PaintBackground(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(GetBackgroundColour()));
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetLogicalFunction(wxCOPY);
    // This colour stays visible in the margins and in the gaps between segments.
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void wxLinearDial::PaintSegments(wxDC& dc)
{
    if (!m_laidOut)
        LayoutSegments();
    if (!m_laidOut)
        return;
    const wxSize size = GetClientSize();
    const int width = size.x - 2 * m_margin;
    // Segments too small to tell apart are painted as one plain strip, without their own colours
    // or the highlight.
    if (!m_proportional) {
        dc.SetPen(wxPen(m_defaultSegmentColour));
        dc.SetBrush(wxBrush(m_defaultSegmentColour));
        dc.DrawRectangle(m_margin, m_margin, width, size.y - 2 * m_margin);
        return;
    }
    int y = m_margin;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const wxLinearDialSegment& segment = m_segments[i];
        const bool last = i + 1 == m_segments.size();
        // The last segment is drawn down to the margin whatever its extent.
        const int height = last ? size.y - y - m_margin : segment.extent;
        wxColour colour = segment.colour.IsOk() ? segment.colour : m_defaultSegmentColour;
        // The highlight replaces the segment's own colour; an invalid highlight colour switches it
        // off.
        if (static_cast<int>(i) == m_currentSegment && m_highlightColour.IsOk())
            colour = m_highlightColour;
        dc.SetPen(wxPen(colour));
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(m_margin, y, width, height);
        y += m_gap + segment.extent;
    }
}

void wxLinearDial::PaintMarker(wxDC& dc)
{
    if (!m_showsValue || m_markerPosition == -1)
        return;
    const int width = GetClientSize().x;
    const int m = m_markerPosition;
    dc.SetBrush(wxBrush(m_markerColour));
    dc.SetPen(*wxBLACK_PEN);
    if (m_markerStyle == MarkerBar) {
        // The bar has its top edge at the value, while the triangles below are centred on it.
        dc.DrawRectangle(m_margin, m, width - 2 * m_margin, m_barHeight);
        return;
    }
    const int s = ScaleForDPI(m_triangleSize);
    if (m_markerStyle == MarkerLeftTriangle || m_markerStyle == MarkerBothTriangles) {
        // The base lies on the window's edge and the tip points inwards at the value's height.
        const wxPoint left[] = {wxPoint(0, m - s), wxPoint(s, m), wxPoint(0, m + s)};
        dc.DrawPolygon(3, left);
    }
    if (m_markerStyle == MarkerRightTriangle || m_markerStyle == MarkerBothTriangles) {
        const wxPoint right[] = {wxPoint(width - 1, m - s), wxPoint(width - s - 1, m), wxPoint(width - 1, m + s)};
        dc.DrawPolygon(3, right);
    }
}

void wxLinearDial::OnPaint(wxPaintEvent&)
{
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        // A paint handler must create a paint DC even when it draws nothing, or the area stays
        // invalid and is reported again.
        wxPaintDC dc(this);
        return;
    }
    if (!m_buffer.IsOk() || m_buffer.GetWidth() != size.x || m_buffer.GetHeight() != size.y)
        m_buffer.Create(size.x, size.y);
    wxBufferedPaintDC dc(this, m_buffer);
    // The order matters: each step paints over the one before, and the marker must end on top.
    PaintBackground(dc);
    PaintSegments(dc);
    PaintMarker(dc);
}

void wxLinearDial::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    if (size.x > 0 && size.y > 0)
        m_buffer.Create(size.x, size.y);
    // Called directly, because m_laidOut may still be true from the old size. It must come before
    // the marker, whose position is worked out from the segments' new extents.
    LayoutSegments();
    CalcMarkerPosition();
    Refresh();
    event.Skip();
}

void wxLinearDial::MoveTo(int index, int offset, bool send)
{
    if (m_showsValue) {
        if (index >= 0 && index < GetSegmentCount()) {
            m_currentSegment = index;
            m_valueOffset = offset;
        } else {
            // A target outside the segments hides the marker instead of moving it.
            m_showsValue = false;
        }
        CalcMarkerPosition();
        Refresh();
        // Paints at once, so that the marker keeps up with the pointer during a drag.
        Update();
    }
    // The event goes out even when no value is shown, so the dial can also serve as a plain strip
    // to click on.
    if (send)
        SendSelection(index, offset);
}

void wxLinearDial::SendSelection(int index, int offset)
{
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    // Listeners read the segment from GetInt and the offset within it from GetExtraLong.
    event.SetInt(index);
    event.SetExtraLong(offset);
    GetEventHandler()->ProcessEvent(event);
}

bool wxLinearDial::IsTooltipShown() const
{
    return m_tooltipWindow && m_tooltipWindow->IsShown();
}

void wxLinearDial::HideTooltip()
{
    if (IsTooltipShown())
        m_tooltipWindow->HideTip();
}

void wxLinearDial::ShowTooltip(const wxString& text, const wxPoint& position, int milliseconds, bool applyStyle)
{
    if (!m_tooltipWindow) {
        m_tooltipWindow = new wxTextToolTip(this);
        m_tooltipWindow->m_timeout = milliseconds;
    }
    // Colours and font are applied when a tip first appears; calls that only move it along pass
    // false.
    if (applyStyle) {
        if (m_tooltipBackground.IsOk())
            m_tooltipWindow->SetTipBackgroundColour(m_tooltipBackground);
        if (m_tooltipText.IsOk())
            m_tooltipWindow->SetTipForegroundColour(m_tooltipText);
        if (m_tooltipFont.IsOk())
            m_tooltipWindow->SetTipFont(m_tooltipFont);
    }
    wxClientDC measure(this);
    measure.SetFont(m_tooltipFont.IsOk() ? m_tooltipFont : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Measured over all segments, not just this one, so the tip keeps its width as the pointer
    // moves between them.
    int widest = 0;
    for (const wxLinearDialSegment& segment : m_segments)
        if (!segment.tooltip.empty())
            widest = std::max(widest, measure.GetTextExtent(segment.tooltip).x);
    // At a scale of 1, a widest text of 150 gives 158, one of 60 gives the lower limit of 102, and
    // one of 400 is cut to 320.
    const int width = std::min(std::max(100, widest + 2 * ScaleForDPI(3)) + 2, ScaleForDPI(320));
    m_tooltipWindow->m_tipWidth = width;
    m_tooltipWindow->SetTipContent(text);
    const wxRect dial(GetScreenPosition(), GetSize());
    wxWindow* top = wxGetTopLevelParent(this);
    const wxRect frame = top ? top->GetScreenRect() : dial;
    int x = dial.GetRight() + 1;
    // The tip goes to the side of the dial with more room inside the top-level window; when both
    // are equal it goes right.
    if (frame.GetRight() - dial.GetRight() < dial.GetLeft() - frame.GetLeft())
        x = dial.GetLeft() - width;
    const int y = ClientToScreen(position).y - m_tooltipWindow->GetSize().y / 2;
    m_tooltipWindow->Move(x, y);
    // Shown without taking the keyboard, which stays with the dial.
    m_tooltipWindow->GetTimer().StartOnce(milliseconds);
    m_tooltipWindow->Show();
}

void wxLinearDial::StartDrag()
{
    if (m_dragging)
        return;
    m_dragging = true;
    // With the capture, moves and the release still arrive when the pointer leaves the narrow
    // strip.
    if (!HasCapture())
        CaptureMouse();
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void wxLinearDial::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxNullCursor);
}

void wxLinearDial::OnMouse(wxMouseEvent& event)
{
    if (!IsEnabled())
        return;
    const wxEventType type = event.GetEventType();
    const wxPoint pointer = event.GetPosition();
    const wxLongLong now = wxGetLocalTimeMillis();
    int index = -1;
    int offset = 0;
    if (type == wxEVT_ENTER_WINDOW) {
        m_tooltipMode = false;
        m_tooltipHandled = false;
        m_hoverTime = now;
        m_hoverPosition = pointer;
        if (!m_tooltipTimer.IsRunning())
            m_tooltipTimer.Start(kTimerInterval);
    } else if (type == wxEVT_LEAVE_WINDOW) {
        // A drag goes on outside the window, so its state must survive the pointer leaving.
        if (m_dragging)
            return;
        m_pressState = 0;
        m_lastPosition = wxPoint(-1, -1);
        m_tooltipMode = false;
        m_tooltipHandled = false;
        m_tooltipTimer.Stop();
        HideTooltip();
    } else if (type == wxEVT_LEFT_DOWN) {
        // A press changes no value yet; the selection is sent on release.
        m_pressState = 1;
        m_pressPosition = m_lastPosition = pointer;
        m_pressTime = now;
        m_tooltipMode = false;
        SetFocus();
    } else if (type == wxEVT_MOTION) {
        if (event.LeftIsDown() && m_pressState != 0) {
            // Small vertical jitter does not start a drag: pressed at y 100, a move to 102 is
            // ignored and one to 103 begins it. Once the state is 2 this test no longer applies.
            if (m_pressState == 1 && std::abs(pointer.y - m_pressPosition.y) < kStillPixels)
                return;
            const bool firstMove = !m_dragging;
            StartDrag();
            m_lastPosition = pointer;
            m_pressState = 2;
            // Listeners are not told of the steps of a drag, just of the final place when the
            // button is released.
            if (HitTest(pointer, index, offset) && m_showsValue)
                MoveTo(index, offset, false);
            if (m_tooltipWhileDragging && index >= 0 && !m_segments[static_cast<size_t>(index)].tooltip.empty()) {
                ShowTooltip(m_segments[static_cast<size_t>(index)].tooltip, pointer, kDragTipMs, firstMove);
                m_tooltipHandled = true;
                m_hoverTime = now;
                m_hoverPosition = pointer;
            }
            return;
        }
        m_lastPosition = pointer;
        // Already in tooltip mode, the tip is renewed on each move without waiting for the timer.
        if (m_tooltipMode && !event.LeftIsDown() && m_pressState == 0) {
            m_tooltipHandled = false;
            m_hoverTime = now;
            m_hoverPosition = pointer;
            if (HitTest(pointer, index, offset) && !m_segments[static_cast<size_t>(index)].tooltip.empty())
                ShowTooltip(m_segments[static_cast<size_t>(index)].tooltip, pointer, kHoverTipMs, false);
        }
    } else if (type == wxEVT_LEFT_UP) {
        EndDrag();
        m_pressState = 0;
        HideTooltip();
        // Keeps the hover tip away after a click until the pointer leaves the dial and comes back.
        m_tooltipHandled = true;
        m_hoverTime = now;
        m_hoverPosition = pointer;
        // A release off the segments sends nothing, and the marker stays where the drag last put
        // it.
        if (!HitTest(pointer, index, offset))
            return;
        MoveTo(index, offset, true);
    } else if (type == wxEVT_MIDDLE_UP) {
        SetFocus();
        if (m_dragging)
            EndDrag();
        else
            StartDrag();
    } else if (type == wxEVT_MOUSEWHEEL) {
        HideTooltip();
        m_tooltipMode = false;
        m_tooltipHandled = true;
        const int rotation = event.GetWheelRotation();
        if (rotation == 0 || !m_showsValue)
            return;
        // Turning the wheel away from the user goes to the previous segment: from 3 to 2, or to 4
        // when reversed. Each event moves one segment, however large its rotation, and stops at
        // the ends without wrapping.
        bool previous = rotation > 0;
        if (m_reverseWheel)
            previous = !previous;
        const int target = m_currentSegment + (previous ? -1 : 1);
        if (target < 0 || target >= GetSegmentCount())
            return;
        MoveTo(target, 0, true);
    }
}

void wxLinearDial::OnKeyDown(wxKeyEvent& event)
{
    if (!IsEnabled()) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    switch (code) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
    case WXK_HOME:
    case WXK_END:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        // The keys listed stop here even when they change nothing; the others are passed on.
        break;
    default:
        event.Skip();
        return;
    }
    HideTooltip();
    m_tooltipMode = false;
    m_tooltipHandled = true;
    // Escape leaves a drag alone while the left button is held; the release will end that one.
    if (code == WXK_ESCAPE && !wxGetMouseState().LeftIsDown())
        EndDrag();
    if (!m_showsValue || code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_ESCAPE)
        return;
    const int count = GetSegmentCount();
    int target = m_currentSegment;
    if (code == WXK_HOME)
        target = 0;
    else if (code == WXK_END)
        target = count - 1;
    else if (code == WXK_UP || code == WXK_PAGEUP)
        target = m_currentSegment - 1;
    else
        target = m_currentSegment + 1;
    // Covers both ends, an empty dial, where End gives -1, and Home or End on the segment already
    // current, so no event is sent without a change.
    if (target < 0 || target >= count || target == m_currentSegment)
        return;
    MoveTo(target, 0, true);
}

void wxLinearDial::OnTimer(wxTimerEvent&)
{
    if (m_lastPosition == wxPoint(-1, -1))
        return;
    const wxLongLong now = wxGetLocalTimeMillis();
    if (!m_tooltipMode && m_pressState == 0 && !m_tooltipHandled && !wxGetMouseState().LeftIsDown()) {
        // Only vertical movement counts, since the segments are stacked and sideways moves stay on
        // the same one.
        const bool still = std::abs(m_lastPosition.y - m_hoverPosition.y) < kStillPixels;
        if ((now - m_hoverTime).GetValue() >= m_hoverDelay) {
            if (still)
                m_tooltipMode = true;
            else {
                // Movement restarts the wait from the new place, here and in the branch below, so
                // the delay measures time at rest.
                m_hoverTime = now;
                m_hoverPosition = m_lastPosition;
            }
        } else if (!still) {
            m_hoverTime = now;
            m_hoverPosition = m_lastPosition;
        }
    }
    if (m_tooltipMode && !m_tooltipHandled && !IsTooltipShown()) {
        int index = -1;
        int offset = 0;
        if (HitTest(m_lastPosition, index, offset) && !m_segments[static_cast<size_t>(index)].tooltip.empty()) {
            ShowTooltip(m_segments[static_cast<size_t>(index)].tooltip, m_lastPosition, kHoverTipMs, true);
            // Set only when a tip was shown: it then stays away after timing out, while over a
            // segment without a tip the timer keeps looking.
            m_tooltipHandled = true;
        }
    }
}

void wxLinearDial::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone, so there is nothing to release. The drag ends without a
    // selection event, and the marker stays where it was.
    SetCursor(wxNullCursor);
    m_dragging = false;
    m_pressState = 0;
}
