/*
 * Shows six border lines around and between four grey cells and changes them by mouse. The borders
 * exist twice: the outer and inner attributes hold the real values, which clicks change, and the
 * display copies are what Draw paints, with a placeholder for each unset line. A click goes from
 * OnMouse to Click, which finds the line through HitTest and GetBorder, changes it, rebuilds the
 * display copies and tells the parent with a button event. Code that sets the attributes from
 * outside must call RefreshPreview itself before the picture follows.
 */
#include "richtextutils/tables/wxRichTextTableBorderPreviewCtrl.h"

#include <wx/dcbuffer.h>

namespace {

// Stands in for an unset border in the display copies only; it must not be written to the real
// attributes, where it would count as a chosen line.
wxTextAttrBorder Placeholder()
{
    wxTextAttrBorder border;
    border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    border.SetColour(wxColour(200, 200, 200));
    border.SetWidth(wxTextAttrDimension(4, wxTEXT_ATTR_UNITS_PIXELS));
    return border;
}

// A border whose style is set to none still has a style, so it is left as it is and no line
// appears; only a border without any style gets the placeholder.
void ReplaceUnset(wxTextAttrBorder& border)
{
    if (!border.HasStyle())
        border = Placeholder();
}

} // namespace

wxRichTextTableBorderPreviewCtrl::wxRichTextTableBorderPreviewCtrl(wxWindow* parent, wxWindowID id,
                                                                   const wxPoint& position, const wxSize& size,
                                                                   long style)
{
    // A style without border bits gets the theme's border; a border the caller asked for is kept.
    if ((style & wxBORDER_MASK) == 0)
        style |= wxBORDER_THEME;
    Create(parent, id, position, size, style, wxS("panel"));
    // wxAutoBufferedPaintDC in OnPaint needs this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    const wxSize client = GetClientSize();
    // Measured once, after Create has given the window its size: a client area of 120 by 100 gives
    // a picture of 100 by 80 at (10, 10). A later resize does not change it.
    m_area = wxRect(10, 10, client.x - 20, client.y - 20);
    m_currentBorder.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    m_currentBorder.SetColour(*wxBLACK);
    m_currentBorder.SetWidth(wxTextAttrDimension(1, wxTEXT_ATTR_UNITS_PIXELS));
    CreateHitRects();
    UpdateDisplay();
    Bind(wxEVT_PAINT, &wxRichTextTableBorderPreviewCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &wxRichTextTableBorderPreviewCtrl::OnMouse, this);
    Bind(wxEVT_RIGHT_DOWN, &wxRichTextTableBorderPreviewCtrl::OnMouse, this);
}

// Makes a band 12 pixels thick around each line, so that a thin line is easy to hit. With the area
// at (10, 10), the top line's band starts at y = 4. The order of the bands is the index that
// GetBorder takes, so the two must change together.
void wxRichTextTableBorderPreviewCtrl::CreateHitRects()
{
    const int x = m_area.x;
    const int y = m_area.y;
    const int w = m_area.width;
    const int h = m_area.height;
    m_hitRects = {wxRect(x, y - 6, w, 12),         wxRect(x + w - 6, y, 12, h),     wxRect(x, y + h - 6, w, 12),
                  wxRect(x - 6, y, 12, h),         wxRect(x, y + h / 2 - 6, w, 12), wxRect(x + w / 2 - 6, y, 12, h)};
}

void wxRichTextTableBorderPreviewCtrl::UpdateDisplay()
{
    m_displayOuterAttr = m_outerBordersAttr;
    m_displayInnerAttr = m_innerBordersAttr;
    wxTextAttrBorders& outer = m_displayOuterAttr.GetTextBoxAttr().GetBorder();
    wxTextAttrBorders& inner = m_displayInnerAttr.GetTextBoxAttr().GetBorder();
    for (wxTextAttrBorder* border : {&outer.GetLeft(), &outer.GetRight(), &outer.GetTop(), &outer.GetBottom(),
                                     &inner.GetLeft(), &inner.GetTop()})
        ReplaceUnset(*border);
}

void wxRichTextTableBorderPreviewCtrl::RefreshPreview()
{
    UpdateDisplay();
    Refresh(true);
}

// Bands overlap at corners and crossings, where the lowest index wins: the top left corner lies in
// bands 0 and 3 and gives 0.
int wxRichTextTableBorderPreviewCtrl::HitTest(const wxPoint& point) const
{
    for (size_t i = 0; i < m_hitRects.size(); ++i)
        if (m_hitRects[i].Contains(point))
            return static_cast<int>(i);
    return -1;
}

// The pointer leads into the real attributes, so writing through it changes the stored border. The
// inner horizontal line is kept as the inner top border and the vertical one as the inner left. An
// index of -1 gives null.
wxTextAttrBorder* wxRichTextTableBorderPreviewCtrl::GetBorder(int index)
{
    wxTextAttrBorders& outer = m_outerBordersAttr.GetTextBoxAttr().GetBorder();
    wxTextAttrBorders& inner = m_innerBordersAttr.GetTextBoxAttr().GetBorder();
    switch (index) {
    case 0:
        return &outer.GetTop();
    case 1:
        return &outer.GetRight();
    case 2:
        return &outer.GetBottom();
    case 3:
        return &outer.GetLeft();
    case 4:
        return &inner.GetTop();
    case 5:
        return &inner.GetLeft();
    default:
        return nullptr;
    }
}

void wxRichTextTableBorderPreviewCtrl::Draw(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_area.width == 0)
        return;
    const int x = m_area.x;
    const int y = m_area.y;
    const int w = m_area.width;
    const int h = m_area.height;
    dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (const wxPoint& at : {wxPoint(x + 5, y + 5), wxPoint(x + w / 2 + 5, y + 5), wxPoint(x + 5, y + h / 2 + 5),
                              wxPoint(x + w / 2 + 5, y + h / 2 + 5)})
        dc.DrawRectangle(at.x, at.y, w / 2 - 10, h / 2 - 10);

    const wxRichTextAttr empty;
    const wxTextAttrBorders& inner = m_displayInnerAttr.GetTextBoxAttr().GetBorder();
    // The toolkit converts the widths itself; the inner lines are centred on the cells' edge.
    wxTextAttrDimensionConverter converter(dc);
    auto widthInPixels = [&converter](const wxTextAttrBorder& border) { return converter.GetPixels(border.GetWidth()); };

    wxTextAttrBorders horizontal;
    horizontal.GetTop() = inner.GetTop();
    wxRect horizontalRect(x, y + h / 2, w, h / 2);
    if (inner.GetTop().GetWidth().IsValid())
        horizontalRect.y -= widthInPixels(inner.GetTop()) / 2;
    wxRichTextObject::DrawBorder(dc, nullptr, empty, horizontal, horizontalRect);

    wxTextAttrBorders vertical;
    vertical.GetLeft() = inner.GetLeft();
    wxRect verticalRect(x + w / 2, y, w / 2, h);
    if (inner.GetLeft().GetWidth().IsValid())
        verticalRect.x -= widthInPixels(inner.GetLeft()) / 2;
    wxRichTextObject::DrawBorder(dc, nullptr, empty, vertical, verticalRect);

    wxRichTextObject::DrawBorder(dc, nullptr, empty, m_displayOuterAttr.GetTextBoxAttr().GetBorder(), m_area);
}

void wxRichTextTableBorderPreviewCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void wxRichTextTableBorderPreviewCtrl::OnMouse(wxMouseEvent& event)
{
    Click(event.GetPosition(), event.ControlDown() || event.RightDown(), event.ShiftDown());
}

// `apply` wins over `transfer` when both are set. A plain click takes an unset line to the current
// border, a drawn line to none, and none back to unset. A click that misses the lines does nothing
// and sends no event.
void wxRichTextTableBorderPreviewCtrl::Click(const wxPoint& point, bool apply, bool transfer)
{
    const int index = HitTest(point);
    wxTextAttrBorder* line = GetBorder(index);
    if (!line)
        return;
    // Stays -1 except when a drawn line's properties are to be taken over; then it is the line's
    // index, which the handler reads with GetInt.
    int code = -1;
    if (apply)
        *line = m_currentBorder;
    else if (transfer) {
        if (line->HasStyle() && line->GetStyle() != wxTEXT_BOX_ATTR_BORDER_NONE)
            code = index;
    } else if (!line->HasStyle())
        *line = m_currentBorder;
    else if (line->GetStyle() != wxTEXT_BOX_ATTR_BORDER_NONE) {
        line->SetStyle(wxTEXT_BOX_ATTR_BORDER_NONE);
        line->SetWidth(wxTextAttrDimension(0, wxTEXT_ATTR_UNITS_PIXELS));
    } else
        line->Reset();
    RefreshPreview();
    // Sent after the border and the picture are up to date, and handled before Click returns.
    wxCommandEvent notification(wxEVT_COMMAND_BUTTON_CLICKED, GetId());
    notification.SetEventObject(this);
    notification.SetInt(code);
    GetEventHandler()->ProcessEvent(notification);
}
