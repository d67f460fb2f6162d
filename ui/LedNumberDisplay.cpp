/*
 * Paints a text as seven-segment characters. The setters only store their value and, if asked,
 * request a repaint; OnPaint then works out the cell size and start position from the window and
 * passes the bits from SegmentsOf to DrawDigit for each character.
 */
#include "ui/LedNumberDisplay.h"

#include <wx/dcbuffer.h>

#include <algorithm>

bool LedNumberDisplay::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                              long style)
{
    // The display's own style bits are removed, as the base class could take them for styles of
    // its own.
    if (!wxControl::Create(parent, id, pos, size, style & ~(LED_ALIGN_MASK | LED_DRAW_FADED)))
        return false;
    if (style & LED_ALIGN_MASK)
        m_alignment = static_cast<int>(style & LED_ALIGN_MASK);
    m_drawFaded = (style & LED_DRAW_FADED) != 0;
    // The buffered paint DC needs this style. OnPaint clears the whole area itself, which is why
    // the setters refresh without erasing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &LedNumberDisplay::OnPaint, this);
    return true;
}

void LedNumberDisplay::SetAlignment(int alignment, bool redraw)
{
    m_alignment = alignment;
    if (redraw)
        Refresh(false);
}

void LedNumberDisplay::SetDrawFaded(bool faded, bool redraw)
{
    m_drawFaded = faded;
    if (redraw)
        Refresh(false);
}

void LedNumberDisplay::SetValue(const wxString& value, bool redraw)
{
    m_value = value;
    if (redraw)
        Refresh(false);
}

int LedNumberDisplay::SegmentsOf(wxChar c)
{
    static const int digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= wxT('0') && c <= wxT('9'))
        return digits[c - wxT('0')];
    if (c == wxT('-'))
        return 0x40;
    // A character without segments still takes up a cell.
    return 0;
}

wxSize LedNumberDisplay::DoGetBestSize() const
{
    const int height = FromDIP(16);
    const int count = std::max<int>(static_cast<int>(m_value.length()), 1);
    // An empty value is measured as one character. Three characters at normal scaling give 3 * 16
    // * 2 / 3 + 4 = 36 by 16.
    return wxSize(count * height * 2 / 3 + FromDIP(4), height);
}

void LedNumberDisplay::DrawDigit(wxDC& dc, int segments, const wxRect& cell, const wxColour& lit,
                                 const wxColour& faded)
{
    // A cell 28 high gets bars 3 thick; very small cells still get 1.
    const int thick = std::max(1, cell.height / 9);
    const int x0 = cell.x + thick;
    const int x1 = cell.GetRight() - thick;
    const int y0 = cell.y + thick;
    const int ym = cell.y + cell.height / 2;
    const int y1 = cell.GetBottom() - thick;
    // Each segment as a rectangle: horizontal ones span the cell, vertical ones half its height.
    const wxRect bars[7] = {
        wxRect(x0, y0 - thick / 2, x1 - x0, thick),
        wxRect(x1 - thick, y0, thick, ym - y0),
        wxRect(x1 - thick, ym, thick, y1 - ym),
        wxRect(x0, y1 - thick / 2, x1 - x0, thick),
        wxRect(x0, ym, thick, y1 - ym),
        wxRect(x0, y0, thick, ym - y0),
        wxRect(x0, ym - thick / 2, x1 - x0, thick),
    };
    // The index is both the bit number and the bar number, so the order of the bars must match the
    // bits of SegmentsOf.
    for (int i = 0; i < 7; ++i) {
        const bool on = (segments >> i) & 1;
        if (!on && !m_drawFaded)
            continue;
        dc.SetBrush(wxBrush(on ? lit : faded));
        dc.DrawRectangle(bars[i]);
    }
}

void LedNumberDisplay::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (m_value.empty() || client.x <= 0 || client.y <= 0)
        return;
    const wxColour lit = GetForegroundColour();
    const wxColour background = GetBackgroundColour();
    // One quarter foreground and three quarters background: black on white gives 765 / 4 = 191 per
    // channel.
    const wxColour faded((lit.Red() + 3 * background.Red()) / 4, (lit.Green() + 3 * background.Green()) / 4,
                         (lit.Blue() + 3 * background.Blue()) / 4);
    // A client height of 32 gives height 28, width 16 and step 20, so three characters take 60.
    // The lower limits keep tiny windows drawable.
    const int height = std::max(client.y - 4, 5);
    const int width = std::max(height * 3 / 5, 3);
    const int step = width + std::max(1, width / 4);
    const int total = step * static_cast<int>(m_value.length());
    int x = 2;
    // The right bit is tested first and wins over the centre bit. When the text is wider than the
    // window, x turns negative and the first characters are cut off.
    if (m_alignment & LED_ALIGN_RIGHT)
        x = client.x - total - 2;
    else if (m_alignment & LED_ALIGN_CENTER)
        x = (client.x - total) / 2;
    // Without an outline, the rectangles are filled by the brush alone.
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (wxChar c : m_value) {
        DrawDigit(dc, SegmentsOf(c), wxRect(x, (client.y - height) / 2, width, height), lit, faded);
        x += step;
    }
}

wxIMPLEMENT_DYNAMIC_CLASS(LedNumberDisplay, wxControl);
