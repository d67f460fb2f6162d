#pragma once

// The clickable picture of a two-by-two block of cells on the table properties dialog's borders page.
// A click on one of its six lines cycles it through line, no line and no change (drawn as a thick
// light grey placeholder); a right-click or control-click applies the current line; a shift-click on a
// drawn line asks the page to take that line's properties over. The control knows nothing of tables.

#include <wx/richtext/richtextbuffer.h>
#include <wx/window.h>

#include <vector>

class wxRichTextTableBorderPreviewCtrl : public wxWindow
{
public:
    wxRichTextTableBorderPreviewCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                                     const wxSize& size = wxDefaultSize, long style = 0);

    void SetOuterBordersAttr(const wxRichTextAttr& attr) { m_outerBordersAttr = attr; }
    wxRichTextAttr& GetOuterBordersAttr() { return m_outerBordersAttr; }
    void SetInnerBordersAttr(const wxRichTextAttr& attr) { m_innerBordersAttr = attr; }
    wxRichTextAttr& GetInnerBordersAttr() { return m_innerBordersAttr; }
    void SetCurrentBorder(const wxTextAttrBorder& border) { m_currentBorder = border; }
    const wxTextAttrBorder& GetCurrentBorder() const { return m_currentBorder; }

    void UpdateDisplay();
    void RefreshPreview();
    // Index of the line under the point (0 top, 1 right, 2 bottom, 3 left, 4 inner horizontal, 5 inner
    // vertical), -1 for none.
    int HitTest(const wxPoint& point) const;
    wxTextAttrBorder* GetBorder(int index);
    const wxRect& GetArea() const { return m_area; }
    // The picture, drawn on any device (the paint handler and tests use it).
    void Draw(wxDC& dc);
    // What a click does; public so that a test can click without a mouse.
    void Click(const wxPoint& point, bool apply, bool transfer);

private:
    void CreateHitRects();
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxRect m_area;
    wxRichTextAttr m_outerBordersAttr;
    wxRichTextAttr m_innerBordersAttr;
    wxRichTextAttr m_displayOuterAttr;
    wxRichTextAttr m_displayInnerAttr;
    std::vector<wxRect> m_hitRects;
    wxTextAttrBorder m_currentBorder;
};
