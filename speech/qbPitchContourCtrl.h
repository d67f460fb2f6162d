#pragma once

// The pitch contour graph: time across (0% to 100%), pitch up the side (-100% to +100%), each target
// of the contour a labelled dot on a stem, joined in time order by a line. Targets are dragged with
// the mouse or moved with the arrow keys, and every move rewrites the contour's text at once. Drawn
// by this control itself, in the theme's colours.

#include "speech/PitchContour.h"

#include <wx/control.h>

#include <functional>
#include <memory>
#include <vector>

class wxDC;

// One target on the graph: its label box over a stem whose foot, the anchor, sits at the target.
class qbPitchContourShape
{
public:
    qbPitchContourTarget& GetTarget() { return m_target; }
    const qbPitchContourTarget& GetTarget() const { return m_target; }
    void SetTarget(const qbPitchContourTarget& target) { m_target = target; }
    const wxString& GetLabel() const { return m_label; }
    wxRect GetRect() const { return wxRect(m_position, m_size); }
    // (x + 4, y + height - 3).
    wxPoint GetAnchor() const;

    static const int StemLength = 15;
    static const int AnchorOffset = 4;
    static const int Margin = 3;

private:
    friend class qbPitchContourCtrl;
    void CalculateSize(wxDC& dc);

    qbPitchContourTarget m_target;
    wxString m_label;
    wxPoint m_position;
    wxSize m_size;
    int m_labelHeight = 0;
};

class qbPitchContourCtrl : public wxControl
{
public:
    qbPitchContourCtrl() { Init(); }
    qbPitchContourCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxBORDER_THEME);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_THEME);

    // The contour as text; setting it alone does not redraw the graph (CreateShapesFromValue does).
    const wxString& GetValue() const { return m_value; }
    void SetValue(const wxString& value) { m_value = value; }
    bool GetError() const { return m_error; }
    void SetError(bool error) { m_error = error; }
    const wxString& GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const wxString& message) { m_errorMessage = message; }

    // Pixels of the client area from percentages and back; the graph area is the client area less
    // margins of 50 (left), 30 (top), 60 (right) and 30 (bottom).
    int TimeToX(int percent) const;
    int XToTime(int x) const;
    int PitchToY(int percent) const;
    int YToPitch(int y) const;

    // The shapes' targets, sorted by time.
    void GetTargets(qbPitchContourTargetArray& targets) const;
    wxString GetContourFromShapes() const;
    // The graph from the value, the texts kept as written; a value with a non-percentage shows
    // an error and no targets. True.
    bool CreateShapesFromValue();
    // The shapes placed again for the graph's size; their values stay.
    void RepositionShapes();

    size_t GetShapeCount() const { return m_shapes.size(); }
    qbPitchContourShape* GetShape(size_t index) const { return m_shapes[index].get(); }
    // The shape whose box holds the point; none elsewhere.
    qbPitchContourShape* HitTest(const wxPoint& point) const;
    qbPitchContourShape* GetCurrentShape() const { return m_current; }
    void SetCurrentShape(qbPitchContourShape* shape);
    // Moves the shape so that its anchor is at the point, takes its target from there and tells
    // the listener, as a drag does.
    void MoveShapeTo(qbPitchContourShape* shape, const wxPoint& anchor);

    // Told the new contour text after every move of a target.
    void SetChangeListener(std::function<void(const wxString&)> listener) { m_listener = std::move(listener); }

    void DrawAxes(wxDC& dc);

    wxSize DoGetBestSize() const override;
    bool AcceptsFocus() const override { return true; }

private:
    void Init();
    int GraphWidth() const;
    int GraphHeight() const;
    void PlaceShape(qbPitchContourShape& shape, const wxPoint& anchor, bool fromPosition);
    void UpdateLabel(qbPitchContourShape& shape, bool fromPosition);
    void OnContourEdited();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);

    wxString m_value;
    bool m_error = false;
    wxString m_errorMessage;
    qbPitchContourTargetArray m_targets;
    std::vector<std::unique_ptr<qbPitchContourShape>> m_shapes;
    qbPitchContourShape* m_current = nullptr;
    bool m_dragging = false;
    wxPoint m_dragOffset;
    std::function<void(const wxString&)> m_listener;

    wxDECLARE_DYNAMIC_CLASS(qbPitchContourCtrl);
    wxDECLARE_EVENT_TABLE();
};
