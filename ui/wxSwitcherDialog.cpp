/*
 * Lays out, paints and drives a pop-up list, then turns the user's choice into a modal dialog
 * result. The dialog copies the caller's items into the list control, whose CalculateLayout gives
 * them the rectangles that painting, hit testing and navigation rely on. HandleKey changes the
 * selection, lets AdvanceToNextSelectableItem step off headings and scroll, then raises
 * wxEVT_LISTBOX so that the dialog refreshes the description. Accepting and pressing Escape share
 * one path: SendCloseEvent reaches OnCloseWindow, which ends the modal loop and takes a selection
 * of -1 as a cancel.
 */
#include "ui/wxSwitcherDialog.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

// This platform has no visual themes in the sense of the switcher's themed colours: the system
// colours serve, and the simple border is drawn in black.

void wxSwitcherItem::Copy(const wxSwitcherItem& other)
{
    // The copy constructor and assignment both come here, so a field added to the class must be
    // added to this list and to operator== as well, or copies silently lose it.
    m_title = other.m_title;
    m_name = other.m_name;
    m_description = other.m_description;
    m_id = other.m_id;
    m_isGroup = other.m_isGroup;
    m_breakColumn = other.m_breakColumn;
    m_scrollingGroup = other.m_scrollingGroup;
    m_scrollOffset = other.m_scrollOffset;
    m_shown = other.m_shown;
    m_rect = other.m_rect;
    m_bitmap = other.m_bitmap;
    m_textColour = other.m_textColour;
    m_font = other.m_font;
    m_rowPos = other.m_rowPos;
    m_colPos = other.m_colPos;
    m_window = other.m_window;
}

bool wxSwitcherItem::operator==(const wxSwitcherItem& other) const
{
    // IsSameAs asks whether both bitmap handles share the same data, not whether the pixels match.
    // Layout results such as the rectangle count too, so an item can differ from its copy once one
    // of them is laid out.
    return m_title == other.m_title && m_name == other.m_name && m_description == other.m_description &&
           m_id == other.m_id && m_isGroup == other.m_isGroup && m_breakColumn == other.m_breakColumn &&
           m_scrollingGroup == other.m_scrollingGroup && m_scrollOffset == other.m_scrollOffset &&
           m_shown == other.m_shown && m_rect == other.m_rect && m_textColour == other.m_textColour &&
           m_font == other.m_font && m_rowPos == other.m_rowPos && m_colPos == other.m_colPos &&
           m_window == other.m_window && m_bitmap.IsSameAs(other.m_bitmap);
}

wxSwitcherItems::wxSwitcherItems() = default;

void wxSwitcherItems::Copy(const wxSwitcherItems& other)
{
    // Clearing first would destroy the source when a list is assigned to itself.
    if (&other == this)
        return;
    m_items.clear();
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<wxSwitcherItem>(*item));
    m_selection = other.m_selection;
    m_rowCount = other.m_rowCount;
    m_columnCount = other.m_columnCount;
    m_backgroundColour = other.m_backgroundColour;
    m_textColour = other.m_textColour;
    m_selectionColour = other.m_selectionColour;
    m_selectionOutlineColour = other.m_selectionOutlineColour;
    m_itemFont = other.m_itemFont;
}

wxSwitcherItem& wxSwitcherItems::AddItem(const wxSwitcherItem& item)
{
    // The items sit behind pointers, so the returned reference stays valid when later additions
    // make the vector grow; it ends with Clear or an assignment to the list.
    m_items.push_back(std::make_unique<wxSwitcherItem>(item));
    return *m_items.back();
}

wxSwitcherItem& wxSwitcherItems::AddItem(const wxString& title, const wxString& name, int id,
                                         const wxBitmap& bitmap)
{
    wxSwitcherItem item;
    item.SetTitle(title).SetName(name);
    item.SetId(id);
    item.SetBitmap(bitmap);
    return AddItem(item);
}

wxSwitcherItem& wxSwitcherItems::AddGroup(const wxString& title, const wxString& name, int id,
                                          const wxBitmap& bitmap)
{
    wxSwitcherItem& item = AddItem(title, name, id, bitmap);
    item.SetIsGroup(true);
    return item;
}

void wxSwitcherItems::Clear()
{
    m_items.clear();
}

int wxSwitcherItems::FindItemByName(const wxString& name, wxWindow* window) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[i]->GetName() == name && (!window || m_items[i]->GetWindow() == window))
            return i;
    }
    return -1;
}

int wxSwitcherItems::FindItemById(int id) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[i]->GetId() == id)
            return i;
    }
    return -1;
}

void wxSwitcherItems::SelectByName(const wxString& name)
{
    const int found = FindItemByName(name);
    if (found != -1)
        m_selection = found;
}

int wxSwitcherItems::FindItemByWindow(wxWindow* window) const
{
    // Panes first: a frame holds every pane in it, and the pane is the better answer.
    for (const bool topLevel : {false, true}) {
        // Within one pass the list order decides, not how near the match is. For a text control in
        // a listed pane of a listed frame, the first pass gives the pane; the frame is tried only
        // if no pane matched. A null window gives -1.
        for (int i = 0; i < GetItemCount(); ++i) {
            wxWindow* itemWindow = m_items[i]->GetWindow();
            if (!itemWindow || itemWindow->IsTopLevel() != topLevel)
                continue;
            for (wxWindow* w = window; w; w = w->GetParent()) {
                if (w == itemWindow)
                    return i;
            }
        }
    }
    return -1;
}

int wxSwitcherItems::HitTest(const wxPoint& point) const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        // A hidden item keeps a rectangle, and it coincides with that of the item laid out after
        // it, so without the shown test the hidden one would take the click.
        if (m_items[i]->GetShown() && m_items[i]->GetRect().Contains(point))
            return i;
    }
    return -1;
}

namespace {

wxFont StandardFont(const wxSwitcherItems& items)
{
    return items.GetItemFont().IsOk() ? items.GetItemFont()
                                      : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

wxFont GroupFont(const wxSwitcherItems& items)
{
    wxFont font =
        items.GetItemFont().IsOk() ? items.GetItemFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A wxFont detaches from its source when changed, so the list's own item font keeps its
    // weight.
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

wxFont FontOf(const wxSwitcherItems& items, const wxSwitcherItem& item)
{
    // An item's own font is used as it is, even for a heading. CalculateItemSize and PaintItems
    // both choose through here, so titles are measured in the font they are drawn in.
    if (item.GetFont().IsOk())
        return item.GetFont();
    return item.GetIsGroup() ? GroupFont(items) : StandardFont(items);
}

} // namespace

wxSize wxSwitcherItems::CalculateItemSize(wxDC& dc)
{
    wxSize size = ScaleSizeForDPI(wxSize(150, 16));
    const int margin = ScaleForDPI(4);
    for (const auto& item : m_items) {
        dc.SetFont(FontOf(*this, *item));
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetTextExtent(item->GetTitle(), &width, &height);
        // The cap keeps one long title from widening the whole list; PaintItems clips the rest. At
        // a scale of 1 a title 200 wide asks for 200 + 8 + 16 = 224, and one 300 wide gets 240
        // instead of 324. The 16 is room for the bitmap.
        size.x = std::max(size.x, std::min<int>(width + 2 * margin + ScaleForDPI(16), ScaleForDPI(240)));
        size.y = std::max(size.y, std::min<int>(height, ScaleForDPI(40)));
    }
    size.x += 2 * margin;
    size.y += 2 * ScaleForDPI(2);
    return size;
}

void wxSwitcherItems::PaintItems(wxDC& dc, wxWindow* window)
{
    const wxColour background =
        m_backgroundColour.IsOk() ? m_backgroundColour : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour text =
        m_textColour.IsOk() ? m_textColour : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour selection =
        m_selectionColour.IsOk() ? m_selectionColour : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour outline = m_selectionOutlineColour.IsOk()
                                 ? m_selectionOutlineColour
                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxSize client = window->GetClientSize();
    dc.SetLogicalFunction(wxCOPY);
    dc.SetBrush(wxBrush(background));
    dc.SetPen(IsDarkColourScheme() ? *wxWHITE_PEN : *wxTRANSPARENT_PEN);
    // The whole client area is filled here because the control's erase handler does nothing.
    dc.DrawRectangle(wxRect(client));
    dc.SetBackgroundMode(wxTRANSPARENT);

    for (int i = 0; i < GetItemCount(); ++i) {
        wxSwitcherItem& item = *m_items[i];
        // A row reaching more than one pixel past the bottom is left out, not drawn in part. With
        // a client height of 200, a row 20 high at y 182 has GetBottom 201, and 200 >= 200 skips
        // it. AdvanceToNextSelectableItem applies the same measure to decide on scrolling, so
        // change both together.
        if (!item.GetShown() || item.GetRect().GetBottom() - 1 >= client.y)
            continue;
        const wxRect rect = item.GetRect();
        if (i == m_selection) {
            dc.SetPen(wxPen(outline));
            dc.SetBrush(wxBrush(selection));
            dc.DrawRectangle(rect);
        }
        wxRect clip = rect;
        // One pixel inside the row, so that a long title cannot overwrite the selection outline.
        clip.Deflate(1);
        dc.SetClippingRegion(clip);
        dc.SetTextForeground(item.GetTextColour().IsOk() ? item.GetTextColour() : text);
        dc.SetFont(FontOf(*this, item));
        int x = rect.x + ScaleForDPI(4);
        if (!item.GetIsGroup()) {
            const wxSize box = ScaleSizeForDPI(wxSize(16, 16));
            wxBitmap bitmap = item.GetBitmap();
            if (bitmap.IsOk() && bitmap.GetWidth() > box.x) {
                // Shrunk once and kept: the next paint finds it small.
                wxImage image = bitmap.ConvertToImage();
                image.Rescale(box.x, box.y, wxIMAGE_QUALITY_HIGH);
                bitmap = wxBitmap(image);
                item.SetBitmap(bitmap);
            }
            if (bitmap.IsOk() && bitmap.GetWidth() <= box.x)
                dc.DrawBitmap(bitmap, x, rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
            // The box width is added even without a bitmap, so titles line up: at a scale of 1
            // they start at rect.x + 24, and headings at rect.x + 4.
            x += ScaleForDPI(4) + box.x;
        }
        wxCoord width = 0;
        wxCoord height = 0;
        dc.GetTextExtent(item.GetTitle(), &width, &height);
        dc.DrawText(item.GetTitle(), x, rect.y + (rect.height - height) / 2);
        // Clipping regions intersect, so one left in place would cut away the next row.
        dc.DestroyClippingRegion();
    }
}

bool wxMultiColumnListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                   long style)
{
    if (!wxControl::Create(parent, id, pos, size, style, wxDefaultValidator, wxT("control")))
        return false;
    SetInitialSize(size);
    // Needed by the wxAutoBufferedPaintDC in OnPaint, which expects the window to leave its
    // background to the paint handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &wxMultiColumnListCtrl::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_LEFT_DOWN, &wxMultiColumnListCtrl::OnMouseEvent, this);
    // A handler that does not call Skip ends the event, so these clicks, movements and wheel turns
    // do nothing.
    for (const auto& type : {wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
                             wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        Bind(type, [](wxMouseEvent&) {});
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    Bind(wxEVT_KEY_DOWN, &wxMultiColumnListCtrl::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &wxMultiColumnListCtrl::OnKeyUp, this);
    return true;
}

void wxMultiColumnListCtrl::CalculateLayout()
{
    wxClientDC dc(this);
    CalculateLayout(dc);
}

void wxMultiColumnListCtrl::CalculateLayout(wxDC& dc)
{
    if (m_items.GetSelection() == -1)
        m_items.SetSelection(0);
    const int margin = ScaleForDPI(4);
    const int rowSpacing = ScaleForDPI(2);
    const wxSize itemSize = m_items.CalculateItemSize(dc);
    m_overallSize = ScaleSizeForDPI(wxSize(350, 200));
    // The height up to which a scrolling group may enlarge the control. At a scale of 1, with rows
    // 20 high and a row count of 10, it is (20 + 4) * 10 + 4 = 244; rows beyond it are still
    // placed, but have to be scrolled into view.
    const int columnLimit = (itemSize.y + margin) * m_items.GetRowCount() + margin;

    int x = margin;
    int y = margin;
    int row = 0;
    int column = 1;
    int scrollOffset = 0;
    bool scrolling = false;
    int sinceHeader = 0;
    bool breakPending = false;
    int movedIndex = -1;

    for (int i = 0; i < m_items.GetItemCount(); ++i) {
        wxSwitcherItem& item = m_items.GetItem(i);
        if (item.GetIsGroup()) {
            // A heading sets the scrolling rules for the items after it, up to the next heading.
            // Starting at -1 makes the first item below the heading count as 0.
            scrollOffset = item.GetScrollOffset();
            scrolling = item.GetScrollingGroup();
            sinceHeader = -1;
        }
        // Kept so that an item moved to the next column can undo the growth its abandoned position
        // caused.
        const wxSize remembered = m_overallSize;
        item.SetRect(wxRect(x, y, itemSize.x, itemSize.y));
        item.SetRowPos(row);
        item.SetColPos(column - 1);

        const wxRect rect = item.GetRect();
        if (rect.GetBottom() - 1 > m_overallSize.y &&
            (!scrolling || rect.GetBottom() - 1 + margin < columnLimit))
            m_overallSize.y = rect.GetBottom() - 1 + margin;
        if (rect.GetRight() - 1 > m_overallSize.x)
            m_overallSize.x = rect.GetRight() - 1 + margin;

        // With an offset of 2, the items counted 0 and 1 are hidden and the third is the first
        // shown. Hidden items take no vertical space, so those after them move up.
        if (scrollOffset > 0 && !item.GetIsGroup() && sinceHeader < scrollOffset) {
            item.SetShown(false);
            item.SetRowPos(-1);
        } else {
            item.SetShown(true);
            ++row;
            y += itemSize.y + rowSpacing;
        }
        ++sinceHeader;

        const bool wasPending = breakPending;
        breakPending = false;
        // The row number has already moved past this item, so with a row count of 10 the column is
        // full at its eleventh shown row. An ordinary item stays there; a heading is taken back
        // and placed in the next column. A scrolling group does not wrap.
        const bool full = !scrolling && row > m_items.GetRowCount();
        // A requested break is ignored at the top of a column, where it would leave that column
        // empty, and for an item just moved because of its own break.
        const bool wantsBreak = item.GetBreakColumn() && !wasPending && item.GetRowPos() != 0;
        if (full || wantsBreak) {
            ++column;
            row = 0;
            x += margin + itemSize.x;
            y = margin;
            // A heading starts the new column rather than ending the old one; an item laid out
            // again at the top of its column is not moved a second time.
            if ((item.GetIsGroup() || wantsBreak) && movedIndex != i) {
                m_overallSize = remembered;
                breakPending = item.GetBreakColumn();
                // Guards against an endless loop: with a row count of 0, a heading would find each
                // new column full and be moved again and again.
                movedIndex = i;
                --i;
            }
        }
    }
    m_items.SetColumnCount(column);
    // DoGetBestSize returns m_overallSize, but wxWidgets caches the best size, so the cached value
    // must be dropped.
    InvalidateBestSize();
}

void wxMultiColumnListCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // A count of 0 means no layout has run, since CalculateLayout sets at least 1. Items changed
    // later need an explicit CalculateLayout; painting does not repeat it.
    if (m_items.GetColumnCount() == 0)
        CalculateLayout(dc);
    m_items.PaintItems(dc, this);
}

void wxMultiColumnListCtrl::OnMouseEvent(wxMouseEvent& event)
{
    SetFocus();
    const int index = m_items.HitTest(event.GetPosition());
    if (index == -1)
        return;
    m_items.SetSelection(index);
    SendCloseEvent();
}

void wxMultiColumnListCtrl::SendCloseEvent()
{
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, top->GetId());
        close.SetEventObject(top);
        close.SetCanVeto(true);
        // ProcessEvent runs the dialog's close handler before it returns, so the selection must be
        // final before this method is called.
        top->GetEventHandler()->ProcessEvent(close);
    }
}

void wxMultiColumnListCtrl::GenerateSelectionEvent()
{
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(m_items.GetSelection());
    GetEventHandler()->ProcessEvent(event);
}

void wxMultiColumnListCtrl::OnKeyDown(wxKeyEvent& event)
{
    if (!HandleKey(event.GetKeyCode(), event.ShiftDown()))
        event.Skip();
}

void wxMultiColumnListCtrl::OnKeyUp(wxKeyEvent& event)
{
    // Letting go of the modifier accepts whatever is selected at that moment.
    if (event.GetKeyCode() == m_modifierKey)
        SendCloseEvent();
    else
        event.Skip();
}

bool wxMultiColumnListCtrl::HandleKey(int keyCode, bool shift)
{
    const int count = m_items.GetItemCount();
    const int current = m_items.GetSelection();
    int direction = 1;
    if (keyCode == WXK_ESCAPE) {
        // Set before the close event goes out, because OnCloseWindow reads it to choose
        // wxID_CANCEL.
        m_items.SetSelection(-1);
        SendCloseEvent();
        return true;
    }
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER) {
        SendCloseEvent();
        return true;
    }
    if (count == 0)
        return keyCode == WXK_TAB || keyCode == m_extraNavigationKey;
    // An extra key of 0 means none is set. Both ends wrap: with 5 items, Tab goes from 4 to 0 and
    // Shift+Tab from 0 to 4.
    if (keyCode == WXK_TAB || (m_extraNavigationKey && keyCode == m_extraNavigationKey)) {
        direction = shift ? -1 : 1;
        const int from = current < 0 ? 0 : current;
        m_items.SetSelection(shift ? (from == 0 ? count - 1 : from - 1) : (from == count - 1 ? 0 : from + 1));
    } else if (keyCode == WXK_DOWN || keyCode == WXK_NUMPAD_DOWN) {
        const int from = current < 0 ? 0 : current;
        m_items.SetSelection(from == count - 1 ? 0 : from + 1);
    } else if (keyCode == WXK_UP || keyCode == WXK_NUMPAD_UP) {
        direction = -1;
        const int from = current < 0 ? 0 : current;
        m_items.SetSelection(from == 0 ? count - 1 : from - 1);
    } else if (keyCode == WXK_HOME || keyCode == WXK_NUMPAD_HOME) {
        m_items.SetSelection(0);
    } else if (keyCode == WXK_END || keyCode == WXK_NUMPAD_END) {
        direction = -1;
        m_items.SetSelection(count - 1);
    } else if (keyCode == WXK_LEFT || keyCode == WXK_NUMPAD_LEFT || keyCode == WXK_RIGHT ||
               keyCode == WXK_NUMPAD_RIGHT) {
        const bool left = keyCode == WXK_LEFT || keyCode == WXK_NUMPAD_LEFT;
        direction = left ? -1 : 1;
        const int from = current < 0 ? 0 : current;
        const wxSwitcherItem& item = m_items.GetItem(from);
        const int columns = m_items.GetColumnCount();
        int target = item.GetColPos() + (left ? -1 : 1);
        if (target < 0)
            target = columns - 1;
        else if (target >= columns)
            target = 0;
        int best = -1;
        for (int i = 0; i < count; ++i) {
            const wxSwitcherItem& other = m_items.GetItem(i);
            // Shown rows rise with the index, so the last match is the nearest row at or above the
            // current one: going from row 7 into a column that ends at row 3 lands on row 3.
            if (other.GetColPos() == target && other.GetRowPos() <= item.GetRowPos())
                best = i;
        }
        if (best != -1)
            m_items.SetSelection(best);
    } else {
        return false;
    }
    // The keys above may land on a heading or on an item out of view; direction says which way to
    // leave a heading, forward after Home and backward after End. The event follows, so the
    // description matches the final selection.
    AdvanceToNextSelectableItem(direction);
    GenerateSelectionEvent();
    Refresh();
    return true;
}

void wxMultiColumnListCtrl::AdvanceToNextSelectableItem(int direction)
{
    const int count = m_items.GetItemCount();
    if (count < 2)
        return;
    if (m_items.GetSelection() == -1)
        m_items.SetSelection(0);
    const int start = m_items.GetSelection();
    const int clientHeight = GetClientSize().y;
    // Bounded: every pass either steps, scrolls by one item or stops.
    for (int guard = 0; guard < count * (count + 2) + 4; ++guard) {
        int index = m_items.GetSelection();
        wxSwitcherItem& item = m_items.GetItem(index);
        if (item.GetIsGroup()) {
            // Adding count keeps a step back from 0 in range: (0 - 1 + 5) % 5 = 4.
            index = (index + direction + count) % count;
            m_items.SetSelection(index);
            if (index == start)
                return;
            continue;
        }
        if (item.GetShown() && item.GetRect().GetBottom() - 1 < clientHeight)
            return;
        int header = -1;
        // The scroll offset belongs to the nearest heading above. Without one, or if it does not
        // scroll, the item stays selected although it is out of view.
        for (int i = index; i >= 0; --i) {
            if (m_items.GetItem(i).GetIsGroup()) {
                header = i;
                break;
            }
        }
        if (header == -1 || !m_items.GetItem(header).GetScrollingGroup())
            return;
        wxSwitcherItem& group = m_items.GetItem(header);
        // An item too low needs more items hidden above it, a hidden one needs fewer. With an
        // offset of 3, the second item under the heading, counted 1, appears once the offset has
        // dropped to 1.
        if (item.GetShown()) {
            if (clientHeight >= item.GetRect().GetBottom() - 1)
                return;
            group.SetScrollOffset(group.GetScrollOffset() + 1);
        } else {
            if (group.GetScrollOffset() == 0)
                return;
            group.SetScrollOffset(group.GetScrollOffset() - 1);
        }
        // The next pass tests rectangles and shown flags, which follow the new offset only after a
        // layout.
        CalculateLayout();
    }
}

wxSwitcherDialog::wxSwitcherDialog(const wxSwitcherItems& items, wxWindow* parent, wxWindowID id,
                                   const wxString& title, const wxPoint& pos, const wxSize& size, long style)
{
    m_switcherBorderStyle = style & wxBORDER_MASK;
    if (m_switcherBorderStyle == wxBORDER_NONE)
        m_switcherBorderStyle = wxBORDER_SIMPLE;
    m_borderColour = *wxBLACK;
    wxDialog::Create(parent, id, title, pos, size, (style & wxBORDER_MASK) | wxBORDER_NONE, wxT("dialog"));

    // wxWANTS_CHARS brings Tab and Enter to the list instead of leaving them to dialog navigation.
    m_listCtrl = new wxMultiColumnListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxWANTS_CHARS | wxBORDER_NONE);
    m_listCtrl->GetItems() = items;
    // Must come before SetSizeHints, which asks the list for a best size that the layout computes.
    m_listCtrl->CalculateLayout();

    m_descriptionCtrl = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 100), wxBORDER_NONE,
                                         wxT("htmlWindow"));
    m_descriptionCtrl->SetHTMLBackgroundColour(GetBackgroundColour());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_listCtrl, 1, wxGROW | wxALL, 10);
    sizer->Add(m_descriptionCtrl, 0, wxGROW | wxALL, 10);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    m_listCtrl->SetFocus();
    // The keys, the modifier's release above all, must reach the list once the pop-up is up.
    CallAfter([this] { m_listCtrl->SetFocus(); });
    Centre(wxBOTH);

    if (m_listCtrl->GetItems().GetItemCount() > 0) {
        if (m_listCtrl->GetItems().GetSelection() == -1)
            m_listCtrl->GetItems().SetSelection(0);
        // Steps off a leading heading. This raises no wxEVT_LISTBOX, so the first description is
        // shown by a direct call.
        m_listCtrl->AdvanceToNextSelectableItem(1);
        ShowDescription(m_listCtrl->GetItems().GetSelection());
    }

    Bind(wxEVT_CLOSE_WINDOW, &wxSwitcherDialog::OnCloseWindow, this);
    Bind(wxEVT_ACTIVATE, &wxSwitcherDialog::OnActivate, this);
    Bind(wxEVT_PAINT, &wxSwitcherDialog::OnPaint, this);
    m_listCtrl->Bind(wxEVT_LISTBOX, &wxSwitcherDialog::OnSelectItem, this);
}

int wxSwitcherDialog::GetSelection() const
{
    return m_listCtrl->GetItems().GetSelection();
}

void wxSwitcherDialog::SetModifierKey(int key)
{
    m_modifierKey = key;
    if (key != -1)
        m_listCtrl->SetModifierKey(key);
}

void wxSwitcherDialog::SetExtraNavigationKey(int key)
{
    m_extraNavigationKey = key;
    if (key != -1)
        m_listCtrl->SetExtraNavigationKey(key);
}

wxString wxSwitcherDialog::DescriptionPage(const wxSwitcherItem& item, const wxColour& background)
{
    // Two hex digits for each channel: 255, 128, 0 becomes #FF8000.
    wxString page = wxString::Format(wxT("<body bgcolor=\"#%02X%02X%02X\"><b>"), background.Red(),
                                     background.Green(), background.Blue());
    page << item.GetTitle() << wxT("</b>");
    if (!item.GetDescription().empty())
        page << wxT("<p>") << item.GetDescription();
    page << wxT("</body>");
    return page;
}

void wxSwitcherDialog::ShowDescription(int index)
{
    const wxSwitcherItems& items = m_listCtrl->GetItems();
    if (index < 0 || index >= items.GetItemCount())
        return;
    const wxColour background =
        items.GetBackgroundColour().IsOk() ? items.GetBackgroundColour() : GetBackgroundColour();
    m_descriptionCtrl->SetPage(DescriptionPage(items.GetItem(index), background));
}

void wxSwitcherDialog::OnSelectItem(wxCommandEvent& event)
{
    ShowDescription(event.GetSelection());
}

void wxSwitcherDialog::OnCloseWindow(wxCloseEvent&)
{
    // The flag keeps EndModal from being called twice, as ending the dialog can also deactivate it
    // and bring in OnActivate.
    if (m_closing || !IsModal())
        return;
    m_closing = true;
    EndModal(GetSelection() == -1 ? wxID_CANCEL : wxID_OK);
}

void wxSwitcherDialog::OnActivate(wxActivateEvent& event)
{
    // A window manager may report the pop-up inactive before it first comes forward: only losing
    // it after that counts as the user clicking it away.
    if (event.GetActive())
        m_wasActive = true;
    else if (m_wasActive && !m_closing && IsModal()) {
        m_closing = true;
        // Unlike Escape, this leaves the selection in place, so a caller must go by wxID_CANCEL
        // and not by GetSelection.
        EndModal(wxID_CANCEL);
    }
    event.Skip();
}

void wxSwitcherDialog::OnPaint(wxPaintEvent&)
{
    // Constructed before the early return because a paint handler has to create a paint DC;
    // otherwise the system may keep asking for the repaint.
    wxPaintDC dc(this);
    if (m_switcherBorderStyle != wxBORDER_SIMPLE)
        return;
    dc.SetPen(wxPen(m_borderColour));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(GetClientSize()));
    wxRect around = m_descriptionCtrl->GetRect();
    // Drawn one pixel outside the description, whose window covers its own area; the sizer's
    // border of 10 leaves the room.
    around.Inflate(1);
    dc.DrawRectangle(around);
}

// The dynamic form lets wxWidgets create the list by class name through its default constructor.
// The dialog has no such constructor and gets class information alone.
wxIMPLEMENT_DYNAMIC_CLASS(wxMultiColumnListCtrl, wxControl);

wxIMPLEMENT_CLASS(wxSwitcherDialog, wxDialog);
