#pragma once

// The base of the program's lists whose rows are HTML: one look for the selection and the current
// row everywhere, a double-click that counts only when the second click is let go over the row it
// began on, and Return to open the current row. Typed letters do nothing; Tab and Escape move on
// as elsewhere in a dialog. Each list writes its own rows.

#include <wx/htmllbox.h>

class wxHtmlListBoxEx : public wxHtmlListBox
{
public:
    wxHtmlListBoxEx(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = 0);

    // The light frame of the current row, over the selection's fill; other rows are left bare.
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    // Selected rows keep their normal text colour.
    wxColour GetSelectedTextColour(const wxColour& colFg) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colBg) const override;

    bool IsDoubleClickPending() const { return m_doubleClickPending; }

protected:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    // The list's double-click event for the row, through its own handlers.
    void SendActivated(int row);

private:
    bool m_doubleClickPending = false;

    wxDECLARE_ABSTRACT_CLASS(wxHtmlListBoxEx);
    wxDECLARE_NO_COPY_CLASS(wxHtmlListBoxEx);
};

// The row with the keyboard's focus frame, or wxNOT_FOUND; the toolkit keeps it to itself.
int GetCurrentHtmlListRow(const wxHtmlListBox& list);

// The current row's frame and the selection's fill, as every HTML list of the program draws them.
void DrawHtmlListRowBackground(const wxHtmlListBox& list, wxDC& dc, const wxRect& rect, size_t n);
