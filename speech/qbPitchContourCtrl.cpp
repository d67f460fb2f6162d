/*
 * Shows a pitch contour as labelled markers over a time and a pitch axis and lets mouse and
 * keyboard move them. CreateShapesFromValue parses m_value into one shape per target; each edit
 * changes a shape's target, and OnContourEdited then rebuilds m_value from the shapes and tells
 * the listener. m_shapes keeps the order of creation, which decides drawing and hit testing, while
 * GetTargets gives a copy sorted by time for the connecting line, the keys and the text. Pixel
 * positions follow from the percentages and the client size, so a resize places the shapes anew.
 */
#include "speech/qbPitchContourCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// Pixels around the graph; the axis labels are drawn in the left and bottom margins.
const int kLeft = 50;
const int kTop = 30;
const int kRight = 60;
const int kBottom = 30;
const wxColour kAxisGrey(128, 128, 128);

wxFont GraphFont()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(std::max(font.GetPointSize() - 1, 4));
    return font;
}

} // namespace

wxPoint qbPitchContourShape::GetAnchor() const
{
    // The point that marks the target's value, at the foot of the marker. PlaceShape solves this
    // formula for m_position, so the two must change together.
    return wxPoint(m_position.x + AnchorOffset, m_position.y + m_size.y - Margin);
}

void qbPitchContourShape::CalculateSize(wxDC& dc)
{
    dc.SetFont(GraphFont());
    wxCoord w = 0;
    wxCoord h = 0;
    dc.GetTextExtent(m_label, &w, &h);
    // The label's box alone, which OnPaint uses for the focus frame and the top of the stem;
    // m_size adds the stem and its foot.
    m_labelHeight = h + 2 * Margin;
    m_size = wxSize(w + 2 * Margin, h + 2 * Margin + StemLength + Margin);
}

wxIMPLEMENT_DYNAMIC_CLASS(qbPitchContourCtrl, wxControl);

wxBEGIN_EVENT_TABLE(qbPitchContourCtrl, wxControl)
    EVT_PAINT(qbPitchContourCtrl::OnPaint)
    EVT_SIZE(qbPitchContourCtrl::OnSize)
    EVT_LEFT_DOWN(qbPitchContourCtrl::OnLeftDown)
    EVT_MOTION(qbPitchContourCtrl::OnMotion)
    EVT_LEFT_UP(qbPitchContourCtrl::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(qbPitchContourCtrl::OnCaptureLost)
    EVT_KEY_DOWN(qbPitchContourCtrl::OnKeyDown)
    EVT_SET_FOCUS(qbPitchContourCtrl::OnFocus)
    EVT_KILL_FOCUS(qbPitchContourCtrl::OnFocus)
wxEND_EVENT_TABLE()

qbPitchContourCtrl::qbPitchContourCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

bool qbPitchContourCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // wxAutoBufferedPaintDC in OnPaint relies on this style: the background is then painted there
    // and not erased beforehand, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The axes scale with the window, so a resize must repaint all of it. wxWANTS_CHARS brings the
    // arrow keys and Tab to OnKeyDown.
    if (!wxControl::Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS))
        return false;
    SetFont(GraphFont());
    return true;
}

void qbPitchContourCtrl::Init()
{
    m_error = false;
    m_current = nullptr;
}

wxSize qbPitchContourCtrl::DoGetBestSize() const
{
    return wxSize(kLeft + kRight + 200, kTop + kBottom + 120);
}

// A graph no larger than its margins still maps: one pixel stands for the whole range.
int qbPitchContourCtrl::GraphWidth() const
{
    return std::max(GetClientSize().x - kLeft - kRight, 1);
}

int qbPitchContourCtrl::GraphHeight() const
{
    return std::max(GetClientSize().y - kTop - kBottom, 1);
}

int qbPitchContourCtrl::TimeToX(int percent) const
{
    const float scaled = static_cast<float>(GraphWidth()) * static_cast<float>(percent);
    // With a graph 200 pixels wide, 50% gives 100 + 50 + 0.5, cut to x = 150.
    return static_cast<int>(static_cast<float>(scaled / 100.0 + kLeft) + 0.5f);
}

int qbPitchContourCtrl::XToTime(int x) const
{
    // The inverse of TimeToX, not limited to the graph: at a width of 200, x = 150 gives 50 and x
    // = 270 gives 110.
    return static_cast<int>(static_cast<float>((x - kLeft) * 100.0 / GraphWidth()) + 0.5f);
}

int qbPitchContourCtrl::PitchToY(int percent) const
{
    const float shifted = static_cast<float>(percent + 100.0);
    // The 200 points from -100 to +100 span the height, and y grows downwards. With a height of
    // 120, 0% lies 60 pixels above the bottom, at y = 90, and +100% at y = 30.
    const double part = shifted * static_cast<float>(GraphHeight()) / 200.0;
    return static_cast<int>((kTop + GraphHeight()) - part + 0.5);
}

int qbPitchContourCtrl::YToPitch(int y) const
{
    // Cut towards zero, so a pitch need not survive the way to pixels and back: at a height of
    // 120, 4% goes to y = 88, which reads as 3%. Code that already knows the percentage should not
    // ask for it here.
    return static_cast<int>((kTop + GraphHeight() - y) * 200.0 / GraphHeight() - 100.0);
}

void qbPitchContourCtrl::GetTargets(qbPitchContourTargetArray& targets) const
{
    targets.Clear();
    for (const auto& shape : m_shapes) {
        qbPitchContourTarget target(shape->m_target.GetTime(), shape->m_target.GetPitch());
        // The link back to the shape lets callers sort targets and still reach the marker. It is
        // borrowed from m_shapes and ends with the shape.
        target.SetShape(shape.get());
        targets.Add(target);
    }
    targets.Sort();
}

wxString qbPitchContourCtrl::GetContourFromShapes() const
{
    qbPitchContourTargetArray targets;
    GetTargets(targets);
    return FormatContour(targets);
}

void qbPitchContourCtrl::UpdateLabel(qbPitchContourShape& shape, bool fromPosition)
{
    wxClientDC dc(this);
    shape.m_label = "(XYZ)";
    shape.CalculateSize(dc);
    if (fromPosition) {
        const wxPoint anchor = shape.GetAnchor();
        shape.m_target.SetTime(static_cast<long>(XToTime(anchor.x)));
        shape.m_target.SetPitch(static_cast<long>(YToPitch(anchor.y)));
    }
    shape.m_label = "(" + shape.m_target.GetTime() + "," + shape.m_target.GetPitch() + ")";
    shape.CalculateSize(dc);
}

void qbPitchContourCtrl::PlaceShape(qbPitchContourShape& shape, const wxPoint& anchor, bool fromPosition)
{
    {
        wxClientDC dc(this);
        shape.m_label = "(XYZ)";
        shape.CalculateSize(dc);
    }
    shape.m_position = wxPoint(anchor.x - qbPitchContourShape::AnchorOffset,
                               anchor.y - shape.m_size.y + qbPitchContourShape::Margin);
    UpdateLabel(shape, fromPosition);
}

bool qbPitchContourCtrl::CreateShapesFromValue()
{
    // Let go of the current shape first; clearing m_shapes destroys it and would leave m_current
    // dangling.
    SetCurrentShape(nullptr);
    m_shapes.clear();
    if (!ParseContour(m_value, m_targets)) {
        m_error = true;
        m_errorMessage = _("Cannot view non-percentage values.");
    } else {
        m_error = false;
        m_targets.Sort();
        for (size_t i = 0; i < m_targets.GetCount(); ++i) {
            auto shape = std::make_unique<qbPitchContourShape>();
            shape->m_target = m_targets.Item(i);
            // Only the position uses whole percents. The false below keeps the target's text, so
            // "+12.7%" is drawn at 12 but still labelled and written as it came.
            const wxPoint anchor(TimeToX(shape->m_target.GetTimeValue()), PitchToY(shape->m_target.GetPitchValue()));
            PlaceShape(*shape, anchor, false);
            m_shapes.push_back(std::move(shape));
        }
    }
    Refresh(false);
    return true;
}

void qbPitchContourCtrl::RepositionShapes()
{
    // Places from the stored percentages and does not read them back, so repeated resizing cannot
    // make the values drift.
    for (const auto& shape : m_shapes)
        PlaceShape(*shape, wxPoint(TimeToX(shape->m_target.GetTimeValue()), PitchToY(shape->m_target.GetPitchValue())),
                   false);
}

qbPitchContourShape* qbPitchContourCtrl::HitTest(const wxPoint& point) const
{
    // The last drawn lies on top.
    for (auto it = m_shapes.rbegin(); it != m_shapes.rend(); ++it)
        if ((*it)->GetRect().Contains(point))
            return it->get();
    return nullptr;
}

void qbPitchContourCtrl::SetCurrentShape(qbPitchContourShape* shape)
{
    if (m_current != shape) {
        m_current = shape;
        Refresh(false);
    }
}

void qbPitchContourCtrl::MoveShapeTo(qbPitchContourShape* shape, const wxPoint& anchor)
{
    if (!shape)
        return;
    // The true reads time and pitch back from the anchor, so a drag replaces the texts with whole
    // percents. This must come before OnContourEdited, which builds the value from them.
    PlaceShape(*shape, anchor, true);
    OnContourEdited();
    Refresh(false);
}

void qbPitchContourCtrl::OnContourEdited()
{
    // Stored before the listener runs, which during a drag happens on each motion.
    m_value = GetContourFromShapes();
    if (m_listener)
        m_listener(m_value);
}

void qbPitchContourCtrl::DrawAxes(wxDC& dc)
{
    const wxSize client = GetClientSize();
    wxPen pen(kAxisGrey, 2, wxPENSTYLE_SOLID);
    pen.SetCap(wxCAP_PROJECTING);
    pen.SetJoin(wxJOIN_MITER);
    dc.SetPen(pen);
    dc.DrawLine(kLeft, client.y - kBottom, kLeft, kTop);
    dc.DrawLine(kLeft, client.y - kBottom, client.x - kRight, client.y - kBottom);
    dc.SetFont(GraphFont());
    dc.SetTextForeground(kAxisGrey);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int p = -100; p <= 100; p += 20) {
        const int x0 = TimeToX(0);
        const int y = PitchToY(p);
        // The tick at -100% is left out because the time axis runs there.
        if (p != -100)
            dc.DrawLine(x0 - 4, y, x0, y);
        const wxString label = wxString::Format("%d%%", p);
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, x0 - extent.x - 8, y - extent.y / 2);
    }
    for (int t = 10; t <= 100; t += 10) {
        const int x = TimeToX(t);
        const int y = PitchToY(-100);
        dc.DrawLine(x, y, x, y + 4);
        const wxString label = wxString::Format("%d%%", t);
        const wxSize extent = dc.GetTextExtent(label);
        dc.DrawText(label, x - extent.x / 2, y + 6);
    }
}

void qbPitchContourCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    DrawAxes(dc);
    const wxSize client = GetClientSize();
    if (m_error) {
        if (!m_errorMessage.empty()) {
            dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
            dc.SetTextForeground(*wxRED);
            dc.DrawText(m_errorMessage, kLeft + 50, client.y / 2);
        }
        return;
    }
    // A line needs two points. They are taken in time order, so it still runs from left to right
    // after a marker was dragged past its neighbour, and it is drawn first to lie beneath the
    // markers.
    if (m_shapes.size() >= 2) {
        qbPitchContourTargetArray targets;
        GetTargets(targets);
        std::vector<wxPoint> points;
        for (size_t i = 0; i < targets.GetCount(); ++i)
            points.push_back(targets.Item(i).GetShape()->GetAnchor());
        dc.SetPen(wxPen(kAxisGrey, 1, wxPENSTYLE_SOLID));
        dc.DrawLines(static_cast<int>(points.size()), points.data());
    }
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetFont(GraphFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const auto& shape : m_shapes) {
        const wxRect rect = shape->GetRect();
        const bool current = shape.get() == m_current;
        const wxColour colour = current ? highlight : ink;
        if (current && HasFocus()) {
            dc.SetPen(wxPen(highlight, 1, wxPENSTYLE_DOT));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(rect.x, rect.y, rect.width, shape->m_labelHeight);
        }
        const wxSize extent = dc.GetTextExtent(shape->m_label);
        dc.SetTextForeground(colour);
        dc.DrawText(shape->m_label, rect.x + (rect.width - extent.x) / 2, rect.y + qbPitchContourShape::Margin);
        dc.SetPen(wxPen(colour, 2, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(colour));
        // The stem stands at x + 4, the middle of the dot, which spans x + 1 to x + 7.
        dc.DrawLine(rect.x + 4, rect.y + shape->m_labelHeight, rect.x + 4, rect.y + rect.height - 3);
        dc.DrawEllipse(rect.x + 1, rect.y + rect.height - 6, 6, 6);
    }
}

void qbPitchContourCtrl::OnSize(wxSizeEvent& event)
{
    RepositionShapes();
    Refresh(false);
    event.Skip();
}

void qbPitchContourCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    qbPitchContourShape* shape = HitTest(event.GetPosition());
    SetCurrentShape(shape);
    if (!shape)
        return;
    m_dragging = true;
    // Keeps the grabbed spot under the pointer. With the anchor at (150, 90) and a press at (155,
    // 70) the offset is (-5, 20); moving to (165, 70) puts the anchor at (160, 90), not at the
    // pointer.
    m_dragOffset = shape->GetAnchor() - event.GetPosition();
    // Motion and release then arrive even outside the window. OnLeftUp gives the capture back.
    CaptureMouse();
}

void qbPitchContourCtrl::OnMotion(wxMouseEvent& event)
{
    if (m_dragging && m_current && event.LeftIsDown())
        MoveShapeTo(m_current, event.GetPosition() + m_dragOffset);
}

void qbPitchContourCtrl::OnLeftUp(wxMouseEvent& event)
{
    // A release without a press on a marker, or after the capture was lost, moves nothing.
    if (!m_dragging)
        return;
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
    if (m_current)
        MoveShapeTo(m_current, event.GetPosition() + m_dragOffset);
}

void qbPitchContourCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone, so there is nothing to release; the marker stays where the last
    // motion put it.
    m_dragging = false;
}

// Home and End choose the first and last target, Page Up and Page Down the one before and after;
// the arrows move the chosen one by one percent, ten with Shift.
void qbPitchContourCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // wxWANTS_CHARS turns off the usual Tab handling, so the focus has to be moved on by hand.
    if (key == WXK_TAB) {
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    if (m_shapes.empty()) {
        event.Skip();
        return;
    }
    qbPitchContourTargetArray targets;
    GetTargets(targets);
    // Stays 0 when no target is chosen, so Page Up and Page Down then both choose the first.
    size_t index = 0;
    for (size_t i = 0; i < targets.GetCount(); ++i)
        if (targets.Item(i).GetShape() == m_current)
            index = i;
    const auto choose = [&](size_t at) { SetCurrentShape(targets.Item(at).GetShape()); };
    const int step = event.ShiftDown() ? 10 : 1;
    switch (key) {
    case WXK_HOME:
        choose(0);
        return;
    case WXK_END:
        choose(targets.GetCount() - 1);
        return;
    case WXK_PAGEUP:
        choose(m_current && index > 0 ? index - 1 : 0);
        return;
    case WXK_PAGEDOWN:
        choose(m_current && index + 1 < targets.GetCount() ? index + 1 : index);
        return;
    default:
        break;
    }
    if (!m_current) {
        event.Skip();
        return;
    }
    const int time = m_current->GetTarget().GetTimeValue();
    const int pitch = m_current->GetTarget().GetPitchValue();
    int newTime = time;
    int newPitch = pitch;
    if (key == WXK_LEFT)
        newTime = time - step;
    else if (key == WXK_RIGHT)
        newTime = time + step;
    else if (key == WXK_UP)
        newPitch = pitch + step;
    else if (key == WXK_DOWN)
        newPitch = pitch - step;
    else {
        event.Skip();
        return;
    }
    // Both values are limited whichever arrow was pressed, so a marker dragged beyond the graph
    // comes back to its edge.
    newTime = std::clamp(newTime, 0, 100);
    newPitch = std::clamp(newPitch, -100, 100);
    // Set from the numbers and placed with false: read back from pixels, a step of one percent
    // could be lost to rounding.
    m_current->m_target.SetTime(static_cast<long>(newTime));
    m_current->m_target.SetPitch(static_cast<long>(newPitch));
    PlaceShape(*m_current, wxPoint(TimeToX(newTime), PitchToY(newPitch)), false);
    OnContourEdited();
    Refresh(false);
}

void qbPitchContourCtrl::OnFocus(wxFocusEvent& event)
{
    // Gaining the focus with nothing chosen picks the earliest target, so the arrows work at once.
    // Losing it only repaints, to take away the dotted frame.
    if (event.GetEventType() == wxEVT_SET_FOCUS && !m_current && !m_shapes.empty()) {
        qbPitchContourTargetArray targets;
        GetTargets(targets);
        m_current = targets.Item(0).GetShape();
    }
    Refresh(false);
    event.Skip();
}
