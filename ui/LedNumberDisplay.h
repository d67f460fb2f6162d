#pragma once

// A seven-segment number display: digits, spaces and minus signs drawn as lit segments in the
// foreground colour on the background colour. The toolkit of this platform has no such control,
// so the program draws its own.

#include <wx/control.h>

enum
{
    LED_ALIGN_LEFT = 0x01,
    LED_ALIGN_RIGHT = 0x02,
    LED_ALIGN_CENTER = 0x04,
    LED_ALIGN_MASK = 0x07,
    LED_DRAW_FADED = 0x08
};

class LedNumberDisplay : public wxControl
{
public:
    LedNumberDisplay() = default;
    LedNumberDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = LED_ALIGN_LEFT | LED_DRAW_FADED)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = LED_ALIGN_LEFT | LED_DRAW_FADED);

    // One of the LED_ALIGN_ values.
    void SetAlignment(int alignment, bool redraw = true);
    int GetAlignment() const { return m_alignment; }
    // Unlit segments drawn faintly, as a real display shows them.
    void SetDrawFaded(bool faded, bool redraw = true);
    bool GetDrawFaded() const { return m_drawFaded; }
    // Characters other than digits, space and '-' are shown as spaces.
    void SetValue(const wxString& value, bool redraw = true);
    const wxString& GetValue() const { return m_value; }

    // The segments lit for a character: bit 0 top, 1 top right, 2 bottom right, 3 bottom,
    // 4 bottom left, 5 top left, 6 middle.
    static int SegmentsOf(wxChar c);

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
    void DrawDigit(wxDC& dc, int segments, const wxRect& cell, const wxColour& lit, const wxColour& faded);

    int m_alignment = LED_ALIGN_LEFT;
    bool m_drawFaded = true;
    wxString m_value;

    wxDECLARE_DYNAMIC_CLASS(LedNumberDisplay);
};
