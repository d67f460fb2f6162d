/*
 * Draws the rows of HTML lists and turns mouse and key input into an activation event. Two free
 * functions find the current row and paint a row's frame and fill, and both take any
 * wxHtmlListBox. The class binds its own mouse and key handlers around them. A double-click only
 * sets a flag, which the next release tests and clears; that release and Return both end in
 * SendActivated.
 */
#include "ui/wxHtmlListBoxEx.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"

#include <wx/dc.h>
#include <wx/settings.h>

wxIMPLEMENT_ABSTRACT_CLASS(wxHtmlListBoxEx, wxHtmlListBox);

int GetCurrentHtmlListRow(const wxHtmlListBox& list)
{
    // With single selection the current row is the selected one. With multiple selection the focus
    // frame can sit on an unselected row, so the rows are asked one by one.
    if (!list.HasMultipleSelection())
        return list.GetSelection();
    for (size_t row = 0; row < list.GetItemCount(); ++row) {
        if (list.IsCurrent(row))
            return int(row);
    }
    return wxNOT_FOUND;
}

void DrawHtmlListRowBackground(const wxHtmlListBox& list, wxDC& dc, const wxRect& rect, size_t n)
{
    const bool selected = list.IsSelected(n);
    const bool current = list.IsCurrent(n);
    if (!selected && !current)
        return;
    if (selected)
        dc.SetBrush(wxBrush(list.GetSelectionBackground(), wxBRUSHSTYLE_SOLID));
    else
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Fill and frame are independent: a current row that is not selected gets a frame without a
    // fill, a selected row that is not current a fill without a frame.
    if (current)
        dc.SetPen(wxPen(wxColour(200, 200, 200), 1, wxPENSTYLE_SOLID));
    else
        dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
}

wxHtmlListBoxEx::wxHtmlListBoxEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxHtmlListBox(parent, id, pos, size, style, wxT("htmlListBox"))
{
    SetMargins(ScaleForDPI(2), ScaleForDPI(2));
    SetSelectionBackground(IsDarkColourScheme() ? wxColour(40, 40, 40) : wxColour(230, 230, 230));
    Bind(wxEVT_LEFT_DOWN, &wxHtmlListBoxEx::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &wxHtmlListBoxEx::OnLeftDoubleClick, this);
    Bind(wxEVT_LEFT_UP, &wxHtmlListBoxEx::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &wxHtmlListBoxEx::OnKeyDown, this);
    Bind(wxEVT_CHAR, &wxHtmlListBoxEx::OnChar, this);
}

void wxHtmlListBoxEx::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    DrawHtmlListRowBackground(*this, dc, rect, n);
}

wxColour wxHtmlListBoxEx::GetSelectedTextColour(const wxColour&) const
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

wxColour wxHtmlListBoxEx::GetSelectedTextBgColour(const wxColour&) const
{
    return GetSelectionBackground();
}

void wxHtmlListBoxEx::OnLeftDown(wxMouseEvent& event)
{
    // A new press cancels a pending double-click. Skip lets the toolkit select the row itself.
    m_doubleClickPending = false;
    event.Skip();
}

void wxHtmlListBoxEx::OnLeftDoubleClick(wxMouseEvent&)
{
    // The toolkit's own double-click would fire on the press; wait for the release.
    m_doubleClickPending = true;
}

void wxHtmlListBoxEx::OnLeftUp(wxMouseEvent& event)
{
    if (!m_doubleClickPending)
        return;
    m_doubleClickPending = false;
    const int row = VirtualHitTest(event.GetPosition().y);
    if (row == wxNOT_FOUND)
        return;
    // Only a release on the current row opens it; one over another row is passed on.
    if (row == GetCurrentHtmlListRow(*this))
        SendActivated(row);
    else
        event.Skip();
}

void wxHtmlListBoxEx::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN && GetCurrentHtmlListRow(*this) != wxNOT_FOUND) {
        SendActivated(GetCurrentHtmlListRow(*this));
        return;
    }
    event.Skip();
}

void wxHtmlListBoxEx::OnChar(wxKeyEvent& event)
{
    // Typed letters go nowhere; Tab, Escape and the other control keys move on as in any dialog,
    // or a keyboard user could not leave the list or close its dialog.
    const int code = event.GetKeyCode();
    // Codes 32 to 126 stop here: 'a' (97) is dropped, Tab (9) goes on.
    if (code < 32 || code >= 127)
        event.Skip();
}

void wxHtmlListBoxEx::SendActivated(int row)
{
    wxCommandEvent activated(wxEVT_LISTBOX_DCLICK, GetId());
    activated.SetEventObject(this);
    activated.SetInt(row);
    GetEventHandler()->ProcessEvent(activated);
}
