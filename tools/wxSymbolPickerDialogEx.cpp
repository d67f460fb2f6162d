/*
 * Lets the user pick a character from a scrolling grid or from the favourite symbol shortcuts, and
 * shows the choice with its code. The grid uses character codes as cell numbers counted from 0, so
 * row and column follow from the symbols per line, which SetupCtrl works out. It reports clicks as
 * list box events carrying the code, and the dialog turns them into m_symbol. UpdateSymbolDisplay
 * copies m_symbol and m_fontName to the controls, while m_updating keeps the events this causes
 * from passing for user input. Create builds the controls; TransferDataToWindow fills them.
 */
#include "tools/wxSymbolPickerDialogEx.h"

#include "tools/wxSecondaryShortcutWindow.h"
#include "tools/wxShortcutEditorDialog.h"
#include "tools/wxShortcutItemEditorDialog.h"
#include "tools/wxShortcutManager.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/fontenum.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// clang-format off
const wxSymbolPickerSubset kSubsets[] = {
    {wxTRANSLATE("Basic Latin"), 0x0000, 0x007E},
    {wxTRANSLATE("Latin-1 Supplement"), 0x00A0, 0x00FF},
    {wxTRANSLATE("Latin Extended-A"), 0x0100, 0x017F},
    {wxTRANSLATE("Latin Extended-B"), 0x0180, 0x024F},
    {wxTRANSLATE("IPA Extensions"), 0x0250, 0x02AF},
    {wxTRANSLATE("Spacing Modifier Letters"), 0x02B0, 0x02FF},
    {wxTRANSLATE("Combining Diacritical Marks"), 0x0300, 0x036F},
    {wxTRANSLATE("Basic Greek"), 0x0370, 0x03CF},
    {wxTRANSLATE("Greek Symbols and Coptic"), 0x03D0, 0x03FF},
    {wxTRANSLATE("Cyrillic"), 0x0400, 0x04FF},
    {wxTRANSLATE("Armenian"), 0x0530, 0x058F},
    {wxTRANSLATE("Hebrew Extended"), 0x0590, 0x05CF},
    {wxTRANSLATE("Basic Hebrew"), 0x05D0, 0x05FF},
    {wxTRANSLATE("Basic Arabic"), 0x0600, 0x0652},
    {wxTRANSLATE("Arabic Extended"), 0x0653, 0x06FF},
    {wxTRANSLATE("Devanagari"), 0x0900, 0x097F},
    {wxTRANSLATE("Bengali"), 0x0980, 0x09FF},
    {wxTRANSLATE("Gurmukhi"), 0x0A00, 0x0A7F},
    {wxTRANSLATE("Gujarati"), 0x0A80, 0x0AFF},
    {wxTRANSLATE("Oriya"), 0x0B00, 0x0B7F},
    {wxTRANSLATE("Tamil"), 0x0B80, 0x0BFF},
    {wxTRANSLATE("Telugu"), 0x0C00, 0x0C7F},
    {wxTRANSLATE("Kannada"), 0x0C80, 0x0CFF},
    {wxTRANSLATE("Malayalam"), 0x0D00, 0x0D7F},
    {wxTRANSLATE("Thai"), 0x0E00, 0x0E7F},
    {wxTRANSLATE("Lao"), 0x0E80, 0x0EFF},
    {wxTRANSLATE("Georgian Extended"), 0x10A0, 0x10CF},
    {wxTRANSLATE("Basic Georgian"), 0x10D0, 0x10FF},
    {wxTRANSLATE("Hangul Jamo"), 0x1100, 0x11FF},
    {wxTRANSLATE("Latin Extended Additional"), 0x1E00, 0x1EFF},
    {wxTRANSLATE("Greek Extended"), 0x1F00, 0x1FFF},
    {wxTRANSLATE("General Punctuation"), 0x2000, 0x206F},
    {wxTRANSLATE("Superscripts and Subscripts"), 0x2070, 0x209F},
    {wxTRANSLATE("Currency Symbols"), 0x20A0, 0x20CF},
    {wxTRANSLATE("Combining Diacritical Marks for Symbols"), 0x20D0, 0x20FF},
    {wxTRANSLATE("Letterlike Symbols"), 0x2100, 0x214F},
    {wxTRANSLATE("Number Forms"), 0x2150, 0x218F},
    {wxTRANSLATE("Arrows"), 0x2190, 0x21FF},
    {wxTRANSLATE("Mathematical Operators"), 0x2200, 0x22FF},
    {wxTRANSLATE("Miscellaneous Technical"), 0x2300, 0x23FF},
    {wxTRANSLATE("Control Pictures"), 0x2400, 0x243F},
    {wxTRANSLATE("Optical Character Recognition"), 0x2440, 0x245F},
    {wxTRANSLATE("Enclosed Alphanumerics"), 0x2460, 0x24FF},
    {wxTRANSLATE("Box Drawing"), 0x2500, 0x257F},
    {wxTRANSLATE("Block Elements"), 0x2580, 0x259F},
    {wxTRANSLATE("Geometric Shapes"), 0x25A0, 0x25FF},
    {wxTRANSLATE("Miscellaneous Symbols"), 0x2600, 0x26FF},
    {wxTRANSLATE("Dingbats"), 0x2700, 0x27BF},
    {wxTRANSLATE("CJK Symbols and Punctuation"), 0x3000, 0x303F},
    {wxTRANSLATE("Hiragana"), 0x3040, 0x309F},
    {wxTRANSLATE("Katakana"), 0x30A0, 0x30FF},
    {wxTRANSLATE("Bopomofo"), 0x3100, 0x312F},
    {wxTRANSLATE("Hangul Compatibility Jamo"), 0x3130, 0x318F},
    {wxTRANSLATE("CJK Miscellaneous"), 0x3190, 0x319F},
    {wxTRANSLATE("Enclosed CJK"), 0x3200, 0x32FF},
    {wxTRANSLATE("CJK Compatibility"), 0x3300, 0x33FF},
    {wxTRANSLATE("CJK Unified Ideographs Extension A"), 0x3400, 0x4DB5},
    {wxTRANSLATE("CJK Unified Ideographs"), 0x4E00, 0x9FFF},
    {wxTRANSLATE("Hangul Syllables"), 0xAC00, 0xD7A3},
    {wxTRANSLATE("Private Use Area"), 0xE000, 0xF8FF},
    {wxTRANSLATE("CJK Compatibility Ideographs"), 0xF900, 0xFAFF},
    {wxTRANSLATE("Alphabetic Presentation Forms"), 0xFB00, 0xFB4F},
    {wxTRANSLATE("Arabic Presentation Forms-A"), 0xFB50, 0xFDFF},
    {wxTRANSLATE("Combining Half Marks"), 0xFE20, 0xFE2F},
    {wxTRANSLATE("CJK Compatibility Forms"), 0xFE30, 0xFE4F},
    {wxTRANSLATE("Small Form Variants"), 0xFE50, 0xFE6F},
    {wxTRANSLATE("Arabic Presentation Forms-B"), 0xFE70, 0xFEFE},
    {wxTRANSLATE("Specials"), 0xFEFF, 0xFEFF},
    {wxTRANSLATE("Halfwidth and Fullwidth Forms"), 0xFF00, 0xFFEF},
    {wxTRANSLATE("Specials"), 0xFFF0, 0xFFFD},
};
// clang-format on

// Sets a flag for a scope and gives back the value it had.
class UpdatingGuard
{
public:
    // Guards nest: SetFromUnicode holds one while UpdateSymbolDisplay takes another on the same
    // flag. Saving the old value means the inner guard leaves the flag true for the rest of the
    // outer scope, where a plain reset to false would end the protection early.
    explicit UpdatingGuard(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = true; }
    ~UpdatingGuard() { m_flag = m_saved; }
    UpdatingGuard(const UpdatingGuard&) = delete;
    UpdatingGuard& operator=(const UpdatingGuard&) = delete;

private:
    bool& m_flag;
    bool m_saved;
};

// The row of the combo box whose text is the name, ignoring case; wxNOT_FOUND for none.
int FindRowNoCase(const wxComboBox* box, const wxString& name)
{
    for (unsigned int i = 0; i < box->GetCount(); ++i)
        if (box->GetString(i).IsSameAs(name, false))
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

// The dialog's own manager comes first and the published one stands in for it; the result is still
// null when neither is there, so callers test it.
const wxShortcutManager* SymbolsManager(const wxShortcutManager* manager)
{
    return manager ? manager : wxShortcutManager::Get();
}

} // namespace

// The table is static, so the pointer stays valid for the whole run and the caller does not free
// it.
const wxSymbolPickerSubset* wxSymbolPickerSubsets(size_t& count)
{
    count = std::size(kSubsets);
    return kSubsets;
}

// Both ends of a range belong to it, and the first match wins. Code 0x03A9 falls in 0x0370 to
// 0x03CF and gives 7, while 0x0085 lies between two ranges and gives -1. The result is also the
// row in the dialog's subset box, which is filled in table order.
int wxFindSymbolPickerSubset(int code)
{
    for (size_t i = 0; i < std::size(kSubsets); ++i)
        if (code >= kSubsets[i].first && code <= kSubsets[i].last)
            return static_cast<int>(i);
    return -1;
}

// With a font the name carries the decimal code, as the character alone may look different in
// another font: code 937 gives "Symbol 937". Without a font it carries the symbol itself. The
// symbol must not be empty when a font is given, because its first character is read.
wxString wxMakeFavouriteSymbolName(const wxShortcutManager* manager, const wxString& symbol,
                                   const wxString& fontName)
{
    wxString name = _("Symbol") + wxS(" ");
    if (!fontName.empty())
        name += wxString::Format(wxS("%d"), static_cast<int>(symbol[0].GetValue()));
    else
        name += symbol;
    manager = SymbolsManager(manager);
    if (!manager)
        return name;
    const wxString& category = manager->GetSymbolsCategory();
    // The suffix is added again until the name is free within the symbols category: "Symbol A",
    // then "Symbol A (1)", then "Symbol A (1) (1)". The name grows each time, so a finite list
    // ends the loop. Without a manager there is nothing to compare with and the name is returned
    // as built.
    while (manager->GetShortcuts().FindShortcut(category, name) >= 0)
        name += wxS(" (1)");
    return name;
}

// The grid.

wxIMPLEMENT_DYNAMIC_CLASS(wxSymbolListCtrlEx, wxVScrolledWindow);

// A current code of -1 means no highlight, and 0 symbols per line means that no column fits or no
// layout has been done yet. Methods that divide by the symbols per line or turn a code into a row
// check for that 0. The range starts as 0 to 255, in step with the Unicode mode being off.
void wxSymbolListCtrlEx::Init()
{
    m_current = -1;
    m_doubleBuffer = nullptr;
    m_cellSize = wxSize(40, 40);
    m_margins = wxPoint(0, 0);
    m_minimum = 0;
    m_maximum = 255;
    m_symbolsPerLine = 0;
    m_unicodeMode = false;
}

wxSymbolListCtrlEx::~wxSymbolListCtrlEx()
{
    // The grid owns the buffer that OnPaint makes; it is null if the grid was never painted, which
    // delete accepts.
    delete m_doubleBuffer;
}

bool wxSymbolListCtrlEx::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style, const wxString& name)
{
    // wxWANTS_CHARS brings the arrow keys to the grid instead of leaving them to dialog
    // navigation. The full repaint is needed because a new width can change the number of columns
    // and so move the symbols to other cells.
    style |= wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE;
    if ((style & wxBORDER_MASK) == 0)
        style |= wxBORDER_THEME;
    if (!wxVScrolledWindow::Create(parent, id, pos, size, style, name))
        return false;
    const wxVisualAttributes attributes = GetDefaultAttributes();
    SetBackgroundColour(attributes.colBg);
    m_selectionColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // OnPaint clears the background in its buffer, so the system need not erase it first, which
    // would flicker.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    // The base class is called directly because the grid's own SetFont would also run SetupCtrl,
    // which follows on the next line anyway.
    wxVScrolledWindow::SetFont(*wxNORMAL_FONT);
    SetupCtrl(true);
    SetInitialSize(size);

    Bind(wxEVT_PAINT, &wxSymbolListCtrlEx::OnPaint, this);
    Bind(wxEVT_SIZE, &wxSymbolListCtrlEx::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &wxSymbolListCtrlEx::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &wxSymbolListCtrlEx::OnLeftDClick, this);
    Bind(wxEVT_KEY_DOWN, &wxSymbolListCtrlEx::OnKeyDown, this);
    return true;
}

wxVisualAttributes wxSymbolListCtrlEx::GetClassDefaultAttributes(wxWindowVariant variant)
{
    return wxListBox::GetClassDefaultAttributes(variant);
}

wxCoord wxSymbolListCtrlEx::OnGetRowHeight(size_t WXUNUSED(row)) const
{
    // The extra pixel holds the row's separator line.
    return m_cellSize.y + 2 * m_margins.y + 1;
}

// Room for eight columns and four rows: with 40 by 40 cells and no margins a row is 41 high, which
// gives 320 by 164.
wxSize wxSymbolListCtrlEx::DoGetBestClientSize() const
{
    return wxSize(m_cellSize.x * 8, OnGetRowHeight(0) * 4);
}

// The cell size does not follow the font, so a large font is drawn into cells of the same size.
// The layout call also scrolls back to the highlighted symbol, which UpdateSymbolDisplay has to
// allow for.
bool wxSymbolListCtrlEx::SetFont(const wxFont& font)
{
    const bool changed = wxVScrolledWindow::SetFont(font);
    SetupCtrl(true);
    return changed;
}

void wxSymbolListCtrlEx::SetUnicodeMode(bool unicode)
{
    if (unicode == m_unicodeMode)
        return;
    m_unicodeMode = unicode;
    // The upper limit must be set before SetupCtrl, which derives the row count from it. Stopping
    // at 0xFFFF keeps a code within a single wxChar, as OnDrawItem and ChooseCode need.
    m_maximum = unicode ? 0xFFFF : 0xFF;
    SetupCtrl(true);
}

// Codes count from 0 whatever the minimum is. With 11 symbols per line, code 255 is in row 23;
// with no columns everything counts as row 0, which avoids a division by zero.
int wxSymbolListCtrlEx::SymbolValueToLineNumber(int code) const
{
    return m_symbolsPerLine == 0 ? 0 : code / m_symbolsPerLine;
}

// Works out the columns from the client width and then the rows from the columns, so this order
// matters. A width of 450 with 40-pixel cells gives 11 columns, and the range up to 255 then needs
// 24 rows. A window narrower than one cell gives 0 columns and a single row.
void wxSymbolListCtrlEx::SetupCtrl(bool scrollToSelection)
{
    const wxSize client = GetClientSize();
    m_symbolsPerLine = std::max(0, client.x / (m_cellSize.x + m_margins.x));
    SetRowCount(static_cast<size_t>(SymbolValueToLineNumber(m_maximum) + 1));
    Refresh();
    if (scrollToSelection && m_current >= m_minimum && m_current <= m_maximum)
        EnsureVisible(m_current);
}

// Sets the highlight without sending an event, so the dialog can call it while filling its
// controls. -1 removes the highlight; other codes outside the range are ignored.
void wxSymbolListCtrlEx::SetSelection(int code)
{
    if (code != -1 && (code < m_minimum || code > m_maximum))
        return;
    DoSetCurrent(code);
}

// Scrolls the code's row to the top, or as near as the end of the list allows, even if it is
// already in view. DoSetCurrent, in contrast, scrolls only when the row is hidden or cut off.
void wxSymbolListCtrlEx::EnsureVisible(int code)
{
    if (code < m_minimum || code > m_maximum || GetRowCount() == 0)
        return;
    const size_t row = static_cast<size_t>(SymbolValueToLineNumber(code));
    ScrollToRow(std::min(row, GetRowCount() - 1));
}

void wxSymbolListCtrlEx::SetMargins(const wxPoint& margins)
{
    if (margins == m_margins)
        return;
    m_margins = margins;
    SetupCtrl(false);
}

// Takes a point in client coordinates, so the first visible row is added to the row under the
// mouse. With 11 columns and row 5 on top, the point (90, 50) is in row 5 + 50 / 41 = 6 and column
// 90 / 40 = 2, which is code 68.
int wxSymbolListCtrlEx::HitTest(const wxPoint& point)
{
    if (m_symbolsPerLine == 0 || point.x < 0 || point.y < 0)
        return -1;
    const int row = static_cast<int>(GetVisibleRowsBegin()) + point.y / OnGetRowHeight(0);
    const int column = point.x / (m_cellSize.x + m_margins.x);
    // The strip to the right of the last full column belongs to no symbol; without this test it
    // would give a code from the next row.
    if (column >= m_symbolsPerLine)
        return -1;
    const int code = row * m_symbolsPerLine + column;
    return code >= m_minimum && code <= m_maximum ? code : -1;
}

// Works out where a key would take the highlight but changes nothing itself; OnKeyDown does the
// scrolling and the move. False means the key is not one of the grid's. `scrollTo` stays -1 unless
// a page key asks for a new top row.
bool wxSymbolListCtrlEx::KeyTarget(int keyCode, bool control, int& code, int& scrollTo) const
{
    const int c = m_current;
    // At least 1, so that the divisions below hold even when no column fits.
    const int n = std::max(1, m_symbolsPerLine);
    // Integer division truncates towards zero, so without a highlight (-1) the row is the first.
    const int r = c / n;
    const int column = c < 0 ? 0 : c % n;
    const int first = static_cast<int>(GetVisibleRowsBegin());
    const int visible = static_cast<int>(GetVisibleRowsEnd() - GetVisibleRowsBegin());
    scrollTo = -1;
    switch (keyCode) {
    case WXK_SPACE:
        code = c;
        break;
    case WXK_LEFT:
        code = c - 1;
        break;
    case WXK_RIGHT:
        code = c + 1;
        break;
    case WXK_UP:
        code = c - n;
        break;
    case WXK_DOWN:
        code = c + n;
        break;
    case WXK_HOME:
        // With 11 columns and code 68 the row is 6, so Home gives 66 and End gives 76. With
        // Control they go to the ends of the whole range.
        code = control ? 0 : r * n;
        break;
    case WXK_END:
        code = control ? m_maximum : (r + 1) * n - 1;
        break;
    case WXK_PAGEUP:
        // A page keeps one row of overlap, and the column stays the same. With row 20 on top, 5
        // rows visible and the highlight in column 2, Page Up makes row 16 the top one and goes to
        // 16 * 11 + 2 = 178.
        scrollTo = std::max(0, first - std::max(0, visible - 1));
        code = scrollTo * n + column;
        break;
    case WXK_PAGEDOWN:
        // The last visible row becomes the top one: in the same example that is row 24, and the
        // code is 266, which the clamp below lowers to 255 in the small range.
        scrollTo = first + visible == 0 ? 0 : first + visible - 1;
        code = scrollTo * n + column;
        break;
    default:
        return false;
    }
    // Moves past either end stop at the end: Up from code 5 with 11 columns gives -6 and so 0.
    // Without a highlight, Space, Left and Right also land on 0.
    code = std::clamp(code, 0, m_maximum);
    return true;
}

// The one place that moves the highlight, for clicks, keys and SetSelection alike. It repaints the
// two rows concerned, sends no event, and gives false when the code is already current. The range
// is the caller's concern.
bool wxSymbolListCtrlEx::DoSetCurrent(int code)
{
    if (code == m_current)
        return false;
    // The old row must be marked for repainting before m_current changes, since its number is
    // worked out from m_current; otherwise the old highlight would stay on the screen.
    if (m_current != -1 && m_symbolsPerLine > 0)
        RefreshRow(static_cast<size_t>(SymbolValueToLineNumber(m_current)));
    m_current = code;
    if (code == -1 || m_symbolsPerLine == 0 || GetRowCount() == 0)
        return true;
    const size_t row = std::min(static_cast<size_t>(SymbolValueToLineNumber(code)), GetRowCount() - 1);
    if (!IsRowVisible(row)) {
        ScrollToRow(row);
    } else {
        // A row cut off at the bottom is brought wholly into view, one row at a time.
        const int height = OnGetRowHeight(0);
        const int clientHeight = GetClientSize().y;
        // The rows from the top one down to this one must fit in the client height. With rows 41
        // high, a height of 180 and rows 10 to 14 in view, 5 * 41 = 205 is too much; after one
        // step 4 * 41 = 164 fits.
        while (row + 1 == GetVisibleRowsEnd() && GetVisibleRowsEnd() < GetRowCount() &&
               static_cast<int>(row - GetVisibleRowsBegin() + 1) * height > clientHeight) {
            // ScrollRows gives false when it cannot move any further, and leaving the loop then
            // keeps it from running for ever.
            if (!ScrollRows(1))
                break;
        }
    }
    RefreshRow(row);
    return true;
}

// The event carries the highlighted code as its integer, so m_current must be set before the call.
// The handlers run before this returns.
void wxSymbolListCtrlEx::SendNotification(wxEventType type)
{
    wxCommandEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetInt(m_current);
    GetEventHandler()->ProcessEvent(event);
}

// A new width can change the number of columns and with it the row of each code, so the layout is
// done again and the highlight brought back into view. Skip lets other size handlers see the event
// too.
void wxSymbolListCtrlEx::OnSize(wxSizeEvent& event)
{
    SetupCtrl(true);
    event.Skip();
}

// Taking the focus lets the keys work after a click. The highlight moves before the notification,
// which reads it. A click outside the symbols changes only the focus.
void wxSymbolListCtrlEx::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const int code = HitTest(event.GetPosition());
    if (code != -1 && code != m_current) {
        DoSetCurrent(code);
        Refresh();
        SendNotification(wxEVT_LISTBOX);
    }
}

void wxSymbolListCtrlEx::OnLeftDClick(wxMouseEvent& event)
{
    const int code = HitTest(event.GetPosition());
    // The first click of a pair has already made its symbol the current one, so a double click
    // counts as activation only if it hits that symbol. If the pointer has moved to another cell,
    // the second click is handled as a plain one.
    if (code != -1 && code == m_current)
        SendNotification(wxEVT_LISTBOX_DCLICK);
    else
        OnLeftDown(event);
}

void wxSymbolListCtrlEx::OnKeyDown(wxKeyEvent& event)
{
    int code = -1;
    int scrollTo = -1;
    if (!KeyTarget(event.GetKeyCode(), event.ControlDown(), code, scrollTo)) {
        // Keys that KeyTarget does not know are passed on, so other handlers still get them.
        event.Skip();
        return;
    }
    // The page is scrolled first, so the target row is normally in view by the time DoSetCurrent
    // looks at it and no second jump follows.
    if (scrollTo >= 0 && GetRowCount() > 0)
        ScrollToRow(std::min(static_cast<size_t>(scrollTo), GetRowCount() - 1));
    // Keys move the highlight only: the dialog follows clicks.
    DoSetCurrent(code);
}

void wxSymbolListCtrlEx::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    const wxSize client = GetClientSize();
    // The buffer only ever grows, and the 25 spare pixels save making a new bitmap for each small
    // step of a resize. A client area of 440 by 160 gets 465 by 185, which then serves until
    // either side goes beyond that.
    if (!m_doubleBuffer || client.x > m_doubleBuffer->GetWidth() || client.y > m_doubleBuffer->GetHeight()) {
        delete m_doubleBuffer;
        m_doubleBuffer = new wxBitmap(client.x + 25, client.y + 25);
    }
    // Drawing goes to the bitmap, and the DC copies it to the window when it is destroyed at the
    // end of the method.
    wxBufferedPaintDC dc(this, *m_doubleBuffer);
    dc.SetBackground(wxBrush(GetBackgroundColour(), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxColour textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    dc.SetPen(wxPen(textColour, 1, wxPENSTYLE_SOLID));
    dc.SetTextForeground(textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const wxRegion update = GetUpdateRegion();
    const wxRect updateBox = update.GetBox();
    const int height = OnGetRowHeight(0);
    wxRect rect(0, 0, client.x, height);
    for (size_t row = GetVisibleRowsBegin(); row < GetVisibleRowsEnd(); ++row) {
        // Rows run downwards, so once one starts below the area to repaint the rest can be left
        // out. Rows within the box but outside the update region are skipped one by one, and their
        // height still counts towards the next position.
        if (rect.y > updateBox.GetBottom())
            break;
        if (update.Contains(rect) != wxOutRegion) {
            // The clipper lasts for this one row, so glyphs taller than a cell cannot spill into
            // neighbouring rows.
            wxDCClipper clip(dc, rect);
            wxRect inner = rect;
            inner.Deflate(m_margins.x, m_margins.y);
            OnDrawItem(dc, inner, row);
        }
        rect.y += height;
    }
}

// Draws one row of cells, each with its highlight, left divider and centred symbol, and then the
// line under the row. The caller's pen and text colour are in force again at the end of each cell,
// so one highlighted cell does not affect those after it.
void wxSymbolListCtrlEx::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    const wxColour textColour = dc.GetTextForeground();
    for (int k = 0; k < m_symbolsPerLine; ++k) {
        const int code = static_cast<int>(row) * m_symbolsPerLine + k;
        const int left = rect.x + k * m_cellSize.x;
        // The highlight is filled before the divider and the symbol, which would otherwise be
        // painted over. The transparent pen keeps an outline from being drawn round it.
        if (code == m_current) {
            dc.SetBrush(wxBrush(m_selectionColour));
            const wxPen pen = dc.GetPen();
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(left, rect.y, m_cellSize.x, rect.height);
            dc.SetPen(pen);
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        }
        if (k > 0)
            dc.DrawLine(left, rect.y, left, rect.y + rect.height);
        // Cells past the end of the range keep their dividers but stay blank: with 11 columns the
        // last row up to 255 starts at 253 and leaves 8 cells empty.
        if (code >= m_minimum && code <= m_maximum) {
            const wxString text(static_cast<wxChar>(code));
            wxCoord width = 0;
            wxCoord height = 0;
            dc.GetTextExtent(text, &width, &height);
            dc.DrawText(text, left + (m_cellSize.x - width) / 2, rect.y + (m_cellSize.y - height) / 2);
        }
        dc.SetTextForeground(textColour);
    }
    dc.DrawLine(rect.x, rect.GetBottom(), rect.GetRight(), rect.GetBottom());
}

// The dialog.

int wxSymbolPickerDialogEx::sm_helpId = -1;
wxUICustomization* wxSymbolPickerDialogEx::sm_uiCustomization = nullptr;
// Shared by all dialogs of this class, so a new one opens on the page where the last one was left.
// The page numbers follow the order in which CreateControls adds the pages.
int wxSymbolPickerDialogEx::sm_lastPage = 0;

wxIMPLEMENT_DYNAMIC_CLASS(wxSymbolPickerDialogEx, wxDialog);

// The controls are null until CreateControls runs. The Unicode flag starts as true, in step with
// the range box, which is built with its second row selected.
void wxSymbolPickerDialogEx::Init()
{
    m_fromUnicode = true;
    m_updating = false;
    m_shortcutManager = nullptr;
    m_notebook = nullptr;
    m_fontCtrl = nullptr;
    m_subsetCtrl = nullptr;
    m_symbolsCtrl = nullptr;
    m_favouritesCtrl = nullptr;
    m_previewCtrl = nullptr;
    m_codeCtrl = nullptr;
    m_fromCtrl = nullptr;
}

bool wxSymbolPickerDialogEx::Create(const wxString& symbol, const wxString& fontName,
                                    const wxString& normalTextFont, wxWindow* parent, wxWindowID id,
                                    const wxString& caption, const wxPoint& pos, const wxSize& size,
                                    long style)
{
    // The choice is stored before the window exists; the controls take it up later in
    // TransferDataToWindow, which wxDialog calls when it is initialised.
    m_symbol = symbol;
    m_fontName = fontName;
    m_normalTextFontName = normalTextFont;
    // The extra style has to be set before the window is created, or the context help button would
    // not appear in the title bar. Blocking events keeps this dialog's command events from
    // travelling on to its parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog")))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Builds both pages and the row of code controls below them, and binds the handlers. Sizes are
// given in dialog units, so they follow the dialog font. The windows belong to their wxWidgets
// parents and are not deleted here. Fonts, subsets and favourites are filled in by
// TransferDataToWindow.
void wxSymbolPickerDialogEx::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const auto help = [](wxWindow* window, const wxString& text) { window->SetHelpText(text); };
    const auto label = [](wxWindow* parent, const wxString& text) {
        return new wxStaticText(parent, wxID_STATIC, text);
    };

    auto* main = new wxBoxSizer(wxVERTICAL);
    SetSizer(main);
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    main->Add(m_notebook, 1, wxGROW | wxALL, border);

    auto* symbolsPage = new wxPanel(m_notebook, wxID_ANY);
    auto* symbolsColumn = new wxBoxSizer(wxVERTICAL);
    symbolsPage->SetSizer(symbolsColumn);
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    symbolsColumn->Add(fontRow, 0, wxGROW);
    fontRow->Add(label(symbolsPage, _("&Font:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // This box can be typed in, unlike the subset and range boxes, so OnFontText has to cope with
    // names that are unfinished or not installed.
    m_fontCtrl = new wxComboBox(symbolsPage, ID_FONT, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(160, 0)).x, -1), 0, nullptr,
                                wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    help(m_fontCtrl, _("The font from which to take the symbol."));
    fontRow->Add(m_fontCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    fontRow->Add(label(symbolsPage, _("&Subset:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_subsetCtrl = new wxComboBox(symbolsPage, ID_SUBSET, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  nullptr, wxCB_READONLY);
    help(m_subsetCtrl, _("Shows a Unicode subset."));
    fontRow->Add(m_subsetCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_symbolsCtrl = new wxSymbolListCtrlEx(symbolsPage, ID_SYMBOLS, wxDefaultPosition,
                                           ConvertDialogToPixels(wxSize(333, 160)));
    symbolsColumn->Add(m_symbolsCtrl, 1, wxGROW | wxALL, border);
    m_notebook->AddPage(symbolsPage, _("Symbols"));

    auto* favouritesPage = new wxPanel(m_notebook, wxID_ANY);
    auto* favouritesRow = new wxBoxSizer(wxHORIZONTAL);
    favouritesPage->SetSizer(favouritesRow);
    m_favouritesCtrl =
        new wxShortcutFavouritesListBox(favouritesPage, ID_FAVOURITES, wxDefaultPosition,
                                        ConvertDialogToPixels(wxSize(180, 150)), wxBORDER_THEME);
    favouritesRow->Add(m_favouritesCtrl, 1, wxGROW | wxALL, border);
    auto* favouriteButtons = new wxBoxSizer(wxVERTICAL);
    favouritesRow->Add(favouriteButtons, 0, wxALIGN_TOP);
    const auto button = [&](int id, const wxString& text, const wxString& helpText) {
        auto* made = new wxButton(favouritesPage, id, text);
        help(made, helpText);
        return made;
    };
    favouriteButtons->Add(button(ID_EDIT_FAVOURITE, _("&Edit"), _("Edits the selected shortcut.")), 0,
                          wxGROW | wxALL, border);
    favouriteButtons->Add(
        button(ID_ADD_SHORTCUT, _("&Add"), _("Adds a symbol shortcut to the Symbols category.")), 0,
        wxGROW | wxALL, border);
    favouriteButtons->AddSpacer(ConvertDialogToPixels(wxSize(0, 5)).y);
    favouriteButtons->Add(button(ID_MANAGE, _("&Manage"), _("Edits all of the shortcuts.")), 0,
                          wxGROW | wxALL, border);
    m_notebook->AddPage(favouritesPage, _("Favourites"));

    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    main->Add(codeRow, 0, wxGROW);
    m_previewCtrl = new wxStaticText(this, ID_PREVIEW, wxS("xxxx"), wxDefaultPosition,
                                     wxSize(ConvertDialogToPixels(wxSize(27, 0)).x, -1),
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    codeRow->Add(m_previewCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    codeRow->Add(label(this, _("&Character code:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    m_codeCtrl =
        new wxTextCtrl(this, ID_CODE, wxString(), wxDefaultPosition,
                       wxSize(ConvertDialogToPixels(wxSize(93, 0)).x, -1), wxTE_READONLY | wxTE_CENTRE);
    help(m_codeCtrl, _("The character code."));
    codeRow->Add(m_codeCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    codeRow->AddStretchSpacer();
    codeRow->Add(label(this, _("&From:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The order matters: SetFromUnicode and OnFromSelected take row 0 as ASCII and row 1 as
    // Unicode.
    const wxString ranges[] = {_("ASCII"), _("Unicode")};
    m_fromCtrl =
        new wxComboBox(this, ID_FROM, ranges[1], wxDefaultPosition, wxDefaultSize, 2, ranges, wxCB_READONLY);
    m_fromCtrl->SetSelection(1);
    help(m_fromCtrl, _("The range to show."));
    codeRow->Add(m_fromCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* plus =
        new wxButton(this, ID_ADD_FAVOURITE, wxS("+"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    help(plus, _("Add a favourite."));
    codeRow->Add(plus, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* buttons = new wxStdDialogButtonSizerEx;
    auto* insert = new wxButton(this, wxID_OK, _("Insert"));
    insert->SetDefault();
    help(insert, _("Inserts the selected symbol."));
    buttons->AddButton(insert);
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    help(close, _("Closes this dialog."));
    buttons->AddButton(close);
    auto* helpButton = new wxButton(this, wxID_HELP, _("&Help"));
    help(helpButton, _("Shows help on this dialog."));
    buttons->AddButton(helpButton);
    buttons->Realize();
    main->Add(buttons, 0, wxGROW | wxALL, border);
    if (sm_helpId == -1)
        helpButton->Hide();

    // The check covers a remembered page that this notebook does not have, including -1, which
    // wxNotebook gives when no page is selected.
    if (sm_lastPage >= 0 && static_cast<size_t>(sm_lastPage) < m_notebook->GetPageCount())
        m_notebook->SetSelection(static_cast<size_t>(sm_lastPage));

    // The handlers are bound last, so events sent while the controls were being made do not reach
    // them.
    Bind(wxEVT_COMBOBOX, &wxSymbolPickerDialogEx::OnFontSelected, this, ID_FONT);
    Bind(wxEVT_TEXT, &wxSymbolPickerDialogEx::OnFontText, this, ID_FONT);
    Bind(wxEVT_TEXT_ENTER, &wxSymbolPickerDialogEx::OnFontText, this, ID_FONT);
    Bind(wxEVT_COMBOBOX, &wxSymbolPickerDialogEx::OnSubsetSelected, this, ID_SUBSET);
    Bind(wxEVT_UPDATE_UI, &wxSymbolPickerDialogEx::OnSubsetUpdate, this, ID_SUBSET);
    Bind(wxEVT_LISTBOX, &wxSymbolPickerDialogEx::OnSymbolSelected, this, ID_SYMBOLS);
    Bind(wxEVT_LISTBOX_DCLICK, &wxSymbolPickerDialogEx::OnSymbolActivated, this, ID_SYMBOLS);
    Bind(wxEVT_COMBOBOX, &wxSymbolPickerDialogEx::OnFromSelected, this, ID_FROM);
    Bind(wxEVT_LISTBOX, &wxSymbolPickerDialogEx::OnFavouriteSelected, this, ID_FAVOURITES);
    Bind(wxEVT_LISTBOX_DCLICK, &wxSymbolPickerDialogEx::OnFavouriteActivated, this, ID_FAVOURITES);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnEditFavourite, this, ID_EDIT_FAVOURITE);
    Bind(wxEVT_UPDATE_UI, &wxSymbolPickerDialogEx::OnEditFavouriteUpdate, this, ID_EDIT_FAVOURITE);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnAddShortcut, this, ID_ADD_SHORTCUT);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnManage, this, ID_MANAGE);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnAddFavourite, this, ID_ADD_FAVOURITE);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnInsert, this, wxID_OK);
    Bind(wxEVT_UPDATE_UI, &wxSymbolPickerDialogEx::OnInsertUpdate, this, wxID_OK);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &wxSymbolPickerDialogEx::OnHelp, this, wxID_HELP);
    Bind(wxEVT_UPDATE_UI, &wxSymbolPickerDialogEx::OnHelpUpdate, this, wxID_HELP);
}

// Fills the font and subset lists only when they are empty, so a second call does not double them.
// The guard covers the whole method, because setting the boxes from code can send the same events
// as the user's input.
bool wxSymbolPickerDialogEx::TransferDataToWindow()
{
    UpdatingGuard guard(m_updating);
    if (m_fontCtrl->GetCount() == 0) {
        wxArrayString faces = wxFontEnumerator::GetFacenames();
        faces.Sort();
        // Inserted after the sort so that it stays in row 0, which the font handlers take to mean
        // no font of its own.
        faces.Insert(_("(Normal text)"), 0);
        m_fontCtrl->Append(faces);
    }
    if (m_fontName.empty()) {
        m_fontCtrl->SetSelection(0);
    } else {
        const int row = FindRowNoCase(m_fontCtrl, m_fontName);
        if (row != wxNOT_FOUND)
            m_fontCtrl->SetSelection(row);
        else
            m_fontCtrl->SetValue(m_fontName);
    }
    if (m_subsetCtrl->GetCount() == 0) {
        for (const wxSymbolPickerSubset& subset : kSubsets)
            m_subsetCtrl->Append(wxGetTranslation(subset.name));
        m_subsetCtrl->SetSelection(0);
    }
    // The range must be set first: SetSelection drops codes beyond the maximum, so a symbol such
    // as 0x03A9 would be lost while the grid still ended at 255.
    m_symbolsCtrl->SetUnicodeMode(m_fromUnicode);
    const int code = GetSymbolChar();
    if (code >= m_symbolsCtrl->GetMinimum() && code <= m_symbolsCtrl->GetMaximum())
        m_symbolsCtrl->SetSelection(code);
    RefreshFavourites();
    // With a symbol given, the grid stays at that symbol; the subset decides the position only
    // when there is none.
    UpdateSymbolDisplay(true, m_symbol.empty());
    return true;
}

// Brings the controls into line with m_symbol and m_fontName. `updateSymbolList` also gives the
// grid the font, which lays it out again and scrolls it to its highlight; `showAtSubset` then
// moves it to the chosen subset.
void wxSymbolPickerDialogEx::UpdateSymbolDisplay(bool updateSymbolList, bool showAtSubset)
{
    UpdatingGuard guard(m_updating);
    // An empty font name stands for the normal text, whose face is then used for the display only;
    // m_fontName stays empty.
    const wxString face = m_fontName.empty() ? m_normalTextFontName : m_fontName;
    if (!m_fontName.empty()) {
        const int row = FindRowNoCase(m_fontCtrl, m_fontName);
        if (row != wxNOT_FOUND)
            m_fontCtrl->SetSelection(row);
        else
            m_fontCtrl->SetValue(m_fontName);
    }
    const wxFont font =
        face.empty() ? *wxNORMAL_FONT
                     : wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, face);
    if (updateSymbolList)
        m_symbolsCtrl->SetFont(font);
    if (!m_symbol.empty()) {
        m_previewCtrl->SetFont(font);
        m_previewCtrl->SetLabel(m_symbol);
        const int code = GetSymbolChar();
        // Code 937 is shown as "3A9 hex (937 dec)".
        m_codeCtrl->SetValue(wxString::Format(_("%X hex (%d dec)"), code, code));
    } else {
        m_previewCtrl->SetLabel(wxString());
        m_codeCtrl->SetValue(wxString());
    }
    // This comes last because setting the grid's font scrolls to the highlight and would undo the
    // move to the subset.
    if (showAtSubset)
        ShowAtSubset();
}

// The row in the box is used as the index into the table, so the box must keep the table's order.
// Outside Unicode mode the grid ends at 255, where most subsets do not exist, and nothing is
// scrolled.
void wxSymbolPickerDialogEx::ShowAtSubset()
{
    if (!m_fromUnicode)
        return;
    const int row = m_subsetCtrl->GetSelection();
    if (row < 0 || static_cast<size_t>(row) >= std::size(kSubsets))
        return;
    m_symbolsCtrl->EnsureVisible(kSubsets[row].first);
}

// Gives the code of the first character only, so a longer string from a favourite is represented
// by its start. -1 stands for no symbol, as it does in the grid.
int wxSymbolPickerDialogEx::GetSymbolChar() const
{
    return m_symbol.empty() ? -1 : static_cast<int>(m_symbol[0].GetValue());
}

// Switches the range from code rather than by the user, so it also has to set the range box;
// OnFromSelected does the same work starting from that box.
void wxSymbolPickerDialogEx::SetFromUnicode(bool fromUnicode)
{
    UpdatingGuard guard(m_updating);
    m_fromUnicode = fromUnicode;
    m_fromCtrl->SetSelection(fromUnicode ? 1 : 0);
    m_symbolsCtrl->SetUnicodeMode(fromUnicode);
    UpdateSymbolDisplay(true, true);
}

// Needs both the customization object and a help id; without either one it shows nothing and gives
// false.
bool wxSymbolPickerDialogEx::ShowHelp(wxWindow* parent)
{
    if (!sm_uiCustomization || sm_helpId == -1)
        return false;
    return sm_uiCustomization->ShowHelp(sm_helpId, parent);
}

// Makes a code from the grid the chosen symbol, or clears the choice for -1. In Unicode mode the
// subset box follows the symbol; a code in a gap between subsets leaves the box as it was.
void wxSymbolPickerDialogEx::ChooseCode(int code)
{
    m_symbol = code == -1 ? wxString() : wxString(static_cast<wxChar>(code));
    if (code != -1 && m_fromUnicode) {
        const int subset = wxFindSymbolPickerSubset(code);
        if (subset != -1) {
            // Guarded so that setting the box is not taken for the user's choice of a subset,
            // which would scroll the grid away from the symbol just clicked.
            UpdatingGuard guard(m_updating);
            m_subsetCtrl->SetSelection(subset);
        }
    }
    // Both flags are false so that the grid stays where it is under the mouse; only the preview,
    // the code and the font box are brought up to date.
    UpdateSymbolDisplay(false, false);
}

// Gives a pointer to the record in the manager's own list, not to a copy, so that OnEditFavourite
// can change it in place. It is null without a manager, for -1 and for an unknown id, and the
// caller tests for that.
wxShortcut* wxSymbolPickerDialogEx::FindShortcut(int commandId) const
{
    if (!m_shortcutManager || commandId == -1)
        return nullptr;
    wxShortcuts& list = m_shortcutManager->GetShortcuts();
    const int index = list.FindCommand(commandId);
    return index < 0 ? nullptr : &list.Item(static_cast<size_t>(index));
}

// Takes over both the font and the symbol of the favourite, replacing the earlier choice. If the
// id finds no record, that choice is left alone.
void wxSymbolPickerDialogEx::TakeFavourite(int commandId)
{
    const wxShortcut* shortcut = FindShortcut(commandId);
    if (!shortcut)
        return;
    m_fontName = shortcut->m_fontName;
    m_symbol = shortcut->m_stringValue;
    UpdateSymbolDisplay(true, true);
}

// Fills a new favourite from the current choice without adding it to the list; AddShortcut does
// that once the user has confirmed it. False, with the argument untouched, when no symbol is
// chosen.
bool wxSymbolPickerDialogEx::MakeFavourite(wxShortcut& shortcut) const
{
    if (m_symbol.empty())
        return false;
    const wxShortcutManager* manager = SymbolsManager(m_shortcutManager);
    shortcut = wxShortcut();
    shortcut.m_name = wxMakeFavouriteSymbolName(manager, m_symbol, m_fontName);
    shortcut.m_type = wxS("symbol");
    shortcut.m_category = manager ? manager->GetSymbolsCategory() : wxString(wxS("Symbols"));
    shortcut.m_favourite = true;
    shortcut.m_fontName = m_fontName;
    shortcut.m_stringValue = m_symbol;
    // Symbol shortcuts have generated ids, as those the shortcut editor adds.
    shortcut.m_commandId = wxWindow::NewControlId();
    return true;
}

// Shows the new shortcut in the item editor and adds the edited version only on OK; on Cancel the
// list and the modified flag stay as they were. It needs the dialog's own manager and does not
// fall back to the published one.
void wxSymbolPickerDialogEx::AddShortcut(const wxShortcut& shortcut)
{
    if (!m_shortcutManager)
        return;
    wxShortcutItemEditorDialog editor;
    editor.m_shortcut = shortcut;
    editor.m_shortcutManager = m_shortcutManager;
    editor.m_symbolMode = true;
    editor.Create(this, wxShortcutItemEditorDialog::ID_SHORTCUT_ITEM_EDITOR, _("Edit Shortcut"),
                  wxDefaultPosition, wxSize(267, 185), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (editor.ShowModal() != wxID_OK)
        return;
    // The editor's copy is added, not the argument, since it holds what the user entered. The
    // favourites are refreshed after that so that they include the new record.
    m_shortcutManager->GetShortcuts().Add(editor.m_shortcut);
    m_shortcutManager->SetModified(true);
    RefreshFavourites();
}

// The manager and the filter are set before the update, so that the box is filled from the right
// list and category. Call this after a change to the list's records, since the box is brought up
// to date from here.
void wxSymbolPickerDialogEx::RefreshFavourites()
{
    m_favouritesCtrl->SetShortcutManager(m_shortcutManager);
    m_favouritesCtrl->SetCategoryFilter(m_shortcutManager ? m_shortcutManager->GetSymbolsCategory()
                                                          : wxString(wxS("Symbols")));
    if (m_shortcutManager)
        m_favouritesCtrl->UpdateFavourites();
}

void wxSymbolPickerDialogEx::RememberPage()
{
    sm_lastPage = m_notebook->GetSelection();
}

void wxSymbolPickerDialogEx::OnFontSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    const int row = m_fontCtrl->GetSelection();
    // Row 0 is the normal text entry and -1 means no row; both give an empty font name.
    m_fontName = row <= 0 ? wxString() : m_fontCtrl->GetString(static_cast<unsigned int>(row));
    UpdateSymbolDisplay(true, true);
}

// Runs at each change of the text, so a name typed only halfway matches no row and the font stays
// as it was. Once it matches, case aside, the list's own spelling is taken. The guard flag matters
// here: SetValue in UpdateSymbolDisplay sends the same text event.
void wxSymbolPickerDialogEx::OnFontText(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    const int row = FindRowNoCase(m_fontCtrl, m_fontCtrl->GetValue());
    if (row == wxNOT_FOUND)
        return;
    // Row 0 is "(Normal text)", which names no face.
    m_fontName = row == 0 ? wxString() : m_fontCtrl->GetString(static_cast<unsigned int>(row));
    UpdateSymbolDisplay(true, true);
}

void wxSymbolPickerDialogEx::OnSubsetSelected(wxCommandEvent& WXUNUSED(event))
{
    if (!m_updating)
        ShowAtSubset();
}

void wxSymbolPickerDialogEx::OnSubsetUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_fromUnicode);
}

void wxSymbolPickerDialogEx::OnSymbolSelected(wxCommandEvent& event)
{
    if (!m_updating)
        ChooseCode(event.GetInt());
}

// This way out does not pass through OnInsert, so the page is remembered here. The dialog ends
// with wxID_OK, the same result as the Insert button.
void wxSymbolPickerDialogEx::OnSymbolActivated(wxCommandEvent& event)
{
    ChooseCode(event.GetInt());
    RememberPage();
    EndDialog(wxID_OK);
}

void wxSymbolPickerDialogEx::OnFromSelected(wxCommandEvent& WXUNUSED(event))
{
    if (m_updating)
        return;
    m_fromUnicode = m_fromCtrl->GetSelection() == 1;
    m_symbolsCtrl->SetUnicodeMode(m_fromUnicode);
    // The grid keeps its font, so only its position is brought up to date. In Unicode mode it goes
    // to the selected subset; for ASCII, ShowAtSubset does nothing.
    UpdateSymbolDisplay(false, true);
}

void wxSymbolPickerDialogEx::OnFavouriteSelected(wxCommandEvent& WXUNUSED(event))
{
    TakeFavourite(m_favouritesCtrl->GetSelectedCommand());
}

void wxSymbolPickerDialogEx::OnFavouriteActivated(wxCommandEvent& event)
{
    // The row that was activated is selected first, because the command is then read from the
    // selection and not from the event.
    if (event.GetInt() >= 0)
        m_favouritesCtrl->SetSelection(event.GetInt());
    TakeFavourite(m_favouritesCtrl->GetSelectedCommand());
    RememberPage();
    EndDialog(wxID_OK);
}

void wxSymbolPickerDialogEx::OnEditFavourite(wxCommandEvent& WXUNUSED(event))
{
    wxShortcut* shortcut = FindShortcut(m_favouritesCtrl->GetSelectedCommand());
    // FindShortcut gives null when there is no manager, so a record found here also means that
    // m_shortcutManager can be used.
    if (shortcut && m_shortcutManager->EditShortcut(*shortcut, this))
        RefreshFavourites();
}

void wxSymbolPickerDialogEx::OnEditFavouriteUpdate(wxUpdateUIEvent& event)
{
    event.Enable(m_favouritesCtrl->GetSelection() != wxNOT_FOUND);
}

// Starts a shortcut without a symbol or a name, which are left to the editor, while the font comes
// from the current choice. OnAddFavourite, in contrast, starts from the chosen symbol and gives it
// a free name.
void wxSymbolPickerDialogEx::OnAddShortcut(wxCommandEvent& WXUNUSED(event))
{
    wxShortcut shortcut;
    shortcut.m_type = wxS("symbol");
    shortcut.m_category =
        m_shortcutManager ? m_shortcutManager->GetSymbolsCategory() : wxString(wxS("Symbols"));
    shortcut.m_favourite = true;
    shortcut.m_fontName = m_fontName;
    shortcut.m_commandId = wxWindow::NewControlId();
    AddShortcut(shortcut);
}

void wxSymbolPickerDialogEx::OnManage(wxCommandEvent& WXUNUSED(event))
{
    if (!m_shortcutManager)
        return;
    if (RunShortcutEditorDialog(this, m_shortcutManager))
        RefreshFavourites();
}

void wxSymbolPickerDialogEx::OnAddFavourite(wxCommandEvent& WXUNUSED(event))
{
    wxShortcut shortcut;
    // With no symbol chosen MakeFavourite gives false, and the editor is not opened.
    if (MakeFavourite(shortcut))
        AddShortcut(shortcut);
}

// Only remembers the page; Skip passes the event on to wxDialog, whose own handling of wxID_OK
// closes the dialog. Without it the button would do nothing visible.
void wxSymbolPickerDialogEx::OnInsert(wxCommandEvent& event)
{
    RememberPage();
    event.Skip();
}

void wxSymbolPickerDialogEx::OnInsertUpdate(wxUpdateUIEvent& event)
{
    event.Enable(!m_symbol.empty());
}

// As with Insert, Skip leaves the closing to wxDialog, which ends the dialog with wxID_CANCEL.
void wxSymbolPickerDialogEx::OnClose(wxCommandEvent& event)
{
    RememberPage();
    event.Skip();
}

void wxSymbolPickerDialogEx::OnHelp(wxCommandEvent& WXUNUSED(event))
{
    ShowHelp(this);
}

void wxSymbolPickerDialogEx::OnHelpUpdate(wxUpdateUIEvent& event)
{
    // The same two conditions as in ShowHelp, so the button is enabled only when there is a help
    // topic and something to show it.
    event.Enable(sm_helpId != -1 && sm_uiCustomization != nullptr);
}
