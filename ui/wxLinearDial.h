#pragma once

// A drawn gauge of a sequence of segments stacked from top to bottom, each as high as its share of
// the weights, with a marker at a position inside the current segment. The writer picks a segment
// and a place in it by clicking, dragging, the mouse wheel or the keys; the choice arrives as a list
// box selection event whose integer is the segment and whose extra long the place in its weight.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/font.h>
#include <wx/timer.h>

#include <vector>

class wxTextToolTip;

struct wxLinearDialSegment
{
    wxLinearDialSegment() = default;
    wxLinearDialSegment(int weight_, const wxString& name_, const wxString& tooltip_ = wxString(),
                        const wxColour& colour_ = wxNullColour)
        : weight(weight_), name(name_), tooltip(tooltip_), colour(colour_)
    {
    }

    int weight = 0;
    // Computed by the layout: height and top in pixels.
    int extent = 0;
    int start = -1;
    wxString name;
    wxString tooltip;
    // Invalid: the dial's default segment colour.
    wxColour colour;
};

class wxLinearDial : public wxControl
{
public:
    enum MarkerStyle
    {
        MarkerBar = 0,
        MarkerLeftTriangle = 1,
        MarkerRightTriangle = 2,
        MarkerBothTriangles = 3
    };

    wxLinearDial() { Init(); }
    wxLinearDial(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0)
    {
        Init();
        Create(parent, id, pos, size, style);
    }
    ~wxLinearDial() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // The caller refreshes after changing the segments.
    void AddSegment(const wxLinearDialSegment& segment);
    void ClearSegments();
    int FindSegment(const wxString& name) const;
    int GetSegmentCount() const { return static_cast<int>(m_segments.size()); }
    const wxLinearDialSegment& GetSegment(int index) const { return m_segments[static_cast<size_t>(index)]; }
    const std::vector<wxLinearDialSegment>& GetSegments() const { return m_segments; }

    // False (and the marker hidden) for an index past the segments. The marker shows only while
    // `SetShowsValue` is on, which this leaves as it is.
    bool SetValue(int index, int offset, bool refresh = true);
    int GetCurrentSegment() const { return m_currentSegment; }
    int GetValueOffset() const { return m_valueOffset; }
    int GetMarkerPosition() const { return m_markerPosition; }
    bool IsLaidOut() const { return m_laidOut; }
    bool IsProportional() const { return m_proportional; }

    // The segment under the y of the point and the place in its weight; false off every segment.
    bool HitTest(const wxPoint& point, int& index, int& offset) const;

    bool GetShowsValue() const { return m_showsValue; }
    void SetShowsValue(bool shows) { m_showsValue = shows; }
    int GetMarkerStyle() const { return m_markerStyle; }
    void SetMarkerStyle(int style) { m_markerStyle = style; }
    int GetTriangleSize() const { return m_triangleSize; }
    void SetTriangleSize(int size) { m_triangleSize = size; }
    int GetBarHeight() const { return m_barHeight; }
    void SetBarHeight(int height) { m_barHeight = height; }
    const wxColour& GetMarkerColour() const { return m_markerColour; }
    void SetMarkerColour(const wxColour& colour) { m_markerColour = colour; }
    const wxColour& GetHighlightColour() const { return m_highlightColour; }
    void SetHighlightColour(const wxColour& colour) { m_highlightColour = colour; }
    const wxColour& GetDefaultSegmentColour() const { return m_defaultSegmentColour; }
    void SetDefaultSegmentColour(const wxColour& colour) { m_defaultSegmentColour = colour; }
    int GetGap() const { return m_gap; }
    void SetGap(int gap) { m_gap = gap; m_laidOut = false; }
    int GetMargin() const { return m_margin; }
    void SetMargin(int margin) { m_margin = margin; m_laidOut = false; }
    bool GetReverseWheel() const { return m_reverseWheel; }
    void SetReverseWheel(bool reverse) { m_reverseWheel = reverse; }
    bool GetTooltipWhileDragging() const { return m_tooltipWhileDragging; }
    void SetTooltipWhileDragging(bool show) { m_tooltipWhileDragging = show; }
    void SetTooltipBackgroundColour(const wxColour& colour) { m_tooltipBackground = colour; }
    void SetTooltipTextColour(const wxColour& colour) { m_tooltipText = colour; }
    void SetTooltipFont(const wxFont& font) { m_tooltipFont = font; }
    int GetHoverDelay() const { return m_hoverDelay; }
    void SetHoverDelay(int milliseconds) { m_hoverDelay = milliseconds; }
    wxTextToolTip* GetTooltipWindow() const { return m_tooltipWindow; }

    bool AcceptsFocus() const override { return true; }

    virtual void LayoutSegments();
    virtual void CalcMarkerPosition();
    virtual void PaintBackground(wxDC& dc);
    virtual void PaintSegments(wxDC& dc);
    virtual void PaintMarker(wxDC& dc);

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    // The segment chosen, with the marker moved there when the dial shows its value.
    void MoveTo(int index, int offset, bool send);
    void SendSelection(int index, int offset);
    void ShowTooltip(const wxString& text, const wxPoint& position, int milliseconds, bool applyStyle);
    void HideTooltip();
    bool IsTooltipShown() const;
    void StartDrag();
    void EndDrag();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxTimer m_tooltipTimer;
    wxBitmap m_buffer;
    // 0 idle, 1 pressed, 2 dragging.
    int m_pressState;
    wxPoint m_lastPosition;
    wxPoint m_pressPosition;
    wxLongLong m_pressTime;
    wxColour m_defaultSegmentColour;
    int m_gap;
    int m_margin;
    // In weight units inside the current segment.
    int m_valueOffset;
    int m_currentSegment;
    int m_markerPosition;
    std::vector<wxLinearDialSegment> m_segments;
    bool m_laidOut;
    bool m_proportional;
    bool m_showsValue;
    int m_markerStyle;
    int m_triangleSize;
    int m_barHeight;
    wxColour m_markerColour;
    wxColour m_highlightColour;
    bool m_dragging;
    bool m_reverseWheel;
    bool m_tooltipWhileDragging;
    wxColour m_tooltipBackground;
    wxColour m_tooltipText;
    wxFont m_tooltipFont;
    int m_hoverDelay;
    wxLongLong m_hoverTime;
    wxPoint m_hoverPosition;
    bool m_tooltipMode;
    bool m_tooltipHandled;
    wxTextToolTip* m_tooltipWindow;

    wxDECLARE_DYNAMIC_CLASS(wxLinearDial);
};
