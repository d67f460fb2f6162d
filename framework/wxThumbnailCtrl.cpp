/*
 * Shows a scrolling grid of items, each a picture with an optional label, and reports selection
 * changes, double clicks and Return as wxThumbnailEvents. The control owns its items and keeps the
 * selection as a list of indices, which Insert and Delete shift so that they stay on the same
 * items. GetItemSize and GetColumns give the geometry that layout, painting and hit testing share,
 * so the three agree. RecalculateLayout turns that geometry into the scroll range and asks for a
 * repaint. Loading is separate from drawing: an image item not loaded is painted without its
 * picture.
 */
#include "framework/wxThumbnailCtrl.h"

#include "foundation/PictureHeaders.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_SEL_CHANGED, wxThumbnailEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailCtrl, wxScrolledCanvas);

wxBEGIN_EVENT_TABLE(wxThumbnailCtrl, wxScrolledCanvas) EVT_PAINT(wxThumbnailCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(wxThumbnailCtrl::OnEraseBackground) EVT_LEFT_DOWN(wxThumbnailCtrl::OnLeftDown)
        EVT_LEFT_DCLICK(wxThumbnailCtrl::OnLeftDClick) EVT_CHAR(wxThumbnailCtrl::OnChar)
            EVT_SIZE(wxThumbnailCtrl::OnSize) wxEND_EVENT_TABLE()

                namespace
{

    const int kLabelGap = 2;

} // namespace

// A plain item has no picture, so it reports nothing loaded and draws nothing inside its cell.
bool wxThumbnailItem::Load(wxThumbnailCtrl*, bool)
{
    return false;
}

void wxThumbnailItem::DrawPicture(wxDC&, const wxRect&) {}

bool wxImageThumbnailItem::Load(wxThumbnailCtrl* control, bool force)
{
    if (m_bitmap.IsOk() && !force)
        return true;
    wxImage image;
    {
        // Silences wxWidgets' log messages for a file that will not load; the caller learns from
        // the result instead. Logging resumes at the end of the block.
        wxLogNull quiet;
        // A picture too large to decode gets no thumbnail.
        if (GetFilename().empty() || !PictureFileRefusal(GetFilename(), wxBITMAP_TYPE_ANY).empty() ||
            !image.LoadFile(GetFilename()))
            return false;
    }
    const wxSize box = control ? control->GetThumbnailImageSize() : wxSize(80, 80);
    if (image.GetWidth() > box.x || image.GetHeight() > box.y) {
        // The smaller ratio fits both sides: 400x200 in an 80x80 box gives min(0.2, 0.4) = 0.2, so
        // 80x40. Smaller pictures are not enlarged. A 1000x2 strip would scale to a height of 0,
        // which the max raises to 1.
        const double scale = std::min(static_cast<double>(box.x) / image.GetWidth(),
                                      static_cast<double>(box.y) / image.GetHeight());
        image.Rescale(std::max(1, static_cast<int>(image.GetWidth() * scale)),
                      std::max(1, static_cast<int>(image.GetHeight() * scale)), wxIMAGE_QUALITY_HIGH);
    }
    m_bitmap = wxBitmap(image);
    return m_bitmap.IsOk();
}

void wxImageThumbnailItem::DrawPicture(wxDC& dc, const wxRect& rect)
{
    if (!m_bitmap.IsOk())
        return;
    const int x = rect.x + (rect.width - m_bitmap.GetWidth()) / 2;
    const int y = rect.y + (rect.height - m_bitmap.GetHeight()) / 2;
    dc.DrawBitmap(m_bitmap, x, y, true);
}

wxThumbnailCtrl::wxThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
{
    Create(parent, id, pos, size, style);
}

bool wxThumbnailCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
{
    if (!wxScrolledCanvas::Create(parent, id, pos, size, style | wxVSCROLL | wxWANTS_CHARS, wxT("panel")))
        return false;
    // The wxAutoBufferedPaintDC in OnPaint requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_colours[wxTHUMBNAIL_COLOUR_BACKGROUND] = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_colours[wxTHUMBNAIL_COLOUR_SELECTED_BACKGROUND] = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_colours[wxTHUMBNAIL_COLOUR_FOCUSSED_BACKGROUND] = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_colours[wxTHUMBNAIL_COLOUR_UNUSED] = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    m_colours[wxTHUMBNAIL_COLOUR_SELECTED_TEXT] = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    m_colours[wxTHUMBNAIL_COLOUR_TEXT] = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    m_colours[wxTHUMBNAIL_COLOUR_FLAT_BORDER] = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    m_colours[wxTHUMBNAIL_COLOUR_SELECTED_BORDER] = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    m_colours[wxTHUMBNAIL_COLOUR_GRID_BACKGROUND] = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Vertical scrolling only, in steps of 10 pixels; the column count adapts to the width
    // instead.
    SetScrollRate(0, 10);
    return true;
}

void wxThumbnailCtrl::Append(wxThumbnailItem* item, bool loadNow)
{
    Insert(item, GetCount(), loadNow);
}

void wxThumbnailCtrl::Insert(wxThumbnailItem* item, int position, bool loadNow)
{
    if (!item)
        return;
    position = std::max(0, std::min(position, GetCount()));
    m_items.insert(m_items.begin() + position, std::unique_ptr<wxThumbnailItem>(item));
    // Selected items at or after the new position move up by one: with 2 and 4 selected, inserting
    // at 3 gives 2 and 5.
    for (int& selected : m_selections) {
        if (selected >= position)
            ++selected;
    }
    if (loadNow)
        item->Load(this, false);
    RecalculateLayout();
}

void wxThumbnailCtrl::Delete(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_items.erase(m_items.begin() + index);
    // The deleted index drops out and later ones move down: deleting 3 from the selection 1, 3, 5
    // leaves 1, 4. No selection event is sent.
    std::vector<int> kept;
    for (int selected : m_selections) {
        if (selected != index)
            kept.push_back(selected > index ? selected - 1 : selected);
    }
    m_selections = kept;
    RecalculateLayout();
}

void wxThumbnailCtrl::Clear()
{
    m_items.clear();
    m_selections.clear();
    RecalculateLayout();
}

void wxThumbnailCtrl::RefreshItem(int index)
{
    wxThumbnailItem* item = GetItem(index);
    if (!item)
        return;
    item->Load(this, true);
    RefreshRect(GetItemRect(index));
}

wxThumbnailItem* wxThumbnailCtrl::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int wxThumbnailCtrl::GetSelection() const
{
    return m_selections.empty() ? -1 : m_selections.front();
}

void wxThumbnailCtrl::Select(int index, bool select)
{
    if (index < 0 || index >= GetCount())
        return;
    // Adds to or takes from the selection without clearing the others, does not enter an index
    // twice and sends no event.
    const auto found = std::find(m_selections.begin(), m_selections.end(), index);
    if (select && found == m_selections.end())
        m_selections.push_back(index);
    else if (!select && found != m_selections.end())
        m_selections.erase(found);
    Refresh();
}

bool wxThumbnailCtrl::IsSelected(int index) const
{
    return std::find(m_selections.begin(), m_selections.end(), index) != m_selections.end();
}

wxSize wxThumbnailCtrl::GetItemSize() const
{
    int labelHeight = 0;
    if (HasFlag(wxTH_TEXT_LABEL))
        labelHeight = GetCharHeight() + kLabelGap;
    // Spacing lies on both sides: an 80x80 picture with spacing 4 and a text line of 16 pixels
    // gives 88 by 80 + 18 + 8 = 106.
    return wxSize(m_imageSize.x + 2 * m_spacing, m_imageSize.y + labelHeight + 2 * m_spacing);
}

int wxThumbnailCtrl::GetColumns() const
{
    const int width = GetClientSize().x;
    // Each column takes its cell and one gap, after a first gap at the left. Width 400, cell 88
    // and spacing 4 give 396 / 92 = 4 columns. A narrow window still gets one, which keeps the
    // divisions by the column count valid.
    return std::max(1, (width - m_spacing) / (GetItemSize().x + m_spacing));
}

wxRect wxThumbnailCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetCount())
        return wxRect();
    const wxSize itemSize = GetItemSize();
    const int columns = GetColumns();
    const int column = index % columns;
    const int row = index / columns;
    // With the same numbers, index 5 is column 1 of row 1, so x = 4 + 1 * 92 = 96 before
    // scrolling. The result is in window coordinates, like mouse positions and the paint DC.
    const wxPoint logical(m_spacing + column * (itemSize.x + m_spacing),
                          m_spacing + row * (itemSize.y + m_spacing));
    return wxRect(CalcScrolledPosition(logical), itemSize);
}

// The gaps between cells belong to no item and give -1.
int wxThumbnailCtrl::HitTest(const wxPoint& point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetItemRect(i).Contains(point))
            return i;
    }
    return -1;
}

void wxThumbnailCtrl::SetThumbnailImageSize(const wxSize& size)
{
    m_imageSize = size;
    // Only the layout follows the new size; bitmaps already loaded keep theirs until loaded again
    // by force.
    if (!m_items.empty())
        RecalculateLayout();
}

void wxThumbnailCtrl::SetColour(int which, const wxColour& colour)
{
    if (which >= 0 && which < wxTHUMBNAIL_COLOUR_COUNT)
        m_colours[which] = colour;
}

wxColour wxThumbnailCtrl::GetColour(int which) const
{
    return which >= 0 && which < wxTHUMBNAIL_COLOUR_COUNT ? m_colours[which] : wxColour();
}

void wxThumbnailCtrl::RecalculateLayout()
{
    const wxSize itemSize = GetItemSize();
    const int columns = GetColumns();
    // Rounds up, so 9 items in 4 columns take (9 + 3) / 4 = 3 rows.
    const int rows = (GetCount() + columns - 1) / columns;
    SetVirtualSize(GetClientSize().x, m_spacing + rows * (itemSize.y + m_spacing));
    Refresh();
}

void wxThumbnailCtrl::SendEvent(wxEventType type, int index)
{
    wxThumbnailEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetIndex(index);
    // Runs the handlers before returning, so callers update the selection first.
    GetEventHandler()->ProcessEvent(event);
}

void wxThumbnailCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_colours[wxTHUMBNAIL_COLOUR_GRID_BACKGROUND]));
    // The erase handler does nothing, so the whole client area has to be filled here.
    dc.DrawRectangle(0, 0, client.x, client.y);
    dc.SetFont(GetFont());
    const wxRect visible(wxPoint(0, 0), client);
    for (int i = 0; i < GetCount(); ++i) {
        // Already shifted by the scroll position, which is why the DC is given no scroll offset of
        // its own.
        const wxRect rect = GetItemRect(i);
        if (!rect.Intersects(visible))
            continue;
        const bool selected = IsSelected(i);
        dc.SetBrush(wxBrush(
            m_colours[selected ? wxTHUMBNAIL_COLOUR_SELECTED_BACKGROUND : wxTHUMBNAIL_COLOUR_BACKGROUND]));
        if (m_flatBorders)
            dc.SetPen(wxPen(
                m_colours[selected ? wxTHUMBNAIL_COLOUR_SELECTED_BORDER : wxTHUMBNAIL_COLOUR_FLAT_BORDER]));
        else
            dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        const wxRect picture(rect.x + m_spacing, rect.y + m_spacing, m_imageSize.x, m_imageSize.y);
        m_items[static_cast<size_t>(i)]->DrawPicture(dc, picture);
        if (HasFlag(wxTH_TEXT_LABEL)) {
            dc.SetTextForeground(
                m_colours[selected ? wxTHUMBNAIL_COLOUR_SELECTED_TEXT : wxTHUMBNAIL_COLOUR_TEXT]);
            const wxRect label(rect.x + m_spacing, picture.GetBottom() + 1 + kLabelGap, m_imageSize.x,
                               GetCharHeight());
            dc.SetClippingRegion(label);
            dc.DrawLabel(m_items[static_cast<size_t>(i)]->GetLabel(), label, wxALIGN_CENTRE_HORIZONTAL);
            dc.DestroyClippingRegion();
        }
    }
}

void wxThumbnailCtrl::OnEraseBackground(wxEraseEvent&) {}

void wxThumbnailCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const int index = HitTest(event.GetPosition());
    // A click off the items clears the selection and still sends the event, with index -1.
    m_selections.clear();
    if (index != -1)
        m_selections.push_back(index);
    Refresh();
    SendEvent(wxEVT_THUMBNAIL_SEL_CHANGED, index);
}

void wxThumbnailCtrl::OnLeftDClick(wxMouseEvent& event)
{
    const int index = HitTest(event.GetPosition());
    if (index != -1)
        SendEvent(wxEVT_THUMBNAIL_LEFT_DCLICK, index);
}

void wxThumbnailCtrl::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        SendEvent(wxEVT_THUMBNAIL_RETURN, -1);
        return;
    }
    // The arrows move the one selection by a thumbnail or a row, Home and End to either end.
    const int count = GetCount();
    const int current = GetSelection();
    const int columns = std::max(1, GetColumns());
    int next = 0;
    switch (key) {
    case WXK_LEFT: next = current - 1; break;
    case WXK_RIGHT: next = current + 1; break;
    case WXK_UP: next = current - columns; break;
    case WXK_DOWN: next = current + columns; break;
    case WXK_HOME: next = 0; break;
    case WXK_END: next = count - 1; break;
    default:
        event.Skip();
        return;
    }
    // With nothing selected, any of these keys picks the first item, End included; an empty
    // control is caught by the range test below.
    if (current < 0)
        next = 0;
    // A move past either end is ignored rather than clamped: with 10 items in 4 columns, Down from
    // 7 would be 11 and does nothing.
    if (next < 0 || next >= count || next == current)
        return;
    m_selections.assign(1, next);
    Refresh();
    SendEvent(wxEVT_THUMBNAIL_SEL_CHANGED, next);
}

void wxThumbnailCtrl::OnSize(wxSizeEvent& event)
{
    // A new width may change the column count, and with it the number of rows to scroll.
    RecalculateLayout();
    event.Skip();
}
