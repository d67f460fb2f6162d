/*
 * Declares the data and the two windows of the chooser. An item carries its content together with
 * the position and visibility that layout gives it, and the item list owns the items, the
 * selection and the shared colours and font. The list control works on its own copy of that list,
 * and the dialog wraps the control and a description pane. A caller fills an item list, constructs
 * the dialog from it, shows it modally and, on wxID_OK, reads GetSelection as an index into the
 * list.
 */
#pragma once

// A keyboard pop-up for jumping between windows and panes, in the manner of the system's task
// switcher: hold the modifier key (Ctrl by default), tap Tab to walk through a list of items in
// columns under bold group headings, and release the modifier to accept. A short description of
// the current item shows below the list.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>
#include <wx/dialog.h>
#include <wx/font.h>

#include <memory>
#include <vector>

class wxHtmlWindow;

// The caller sets the content; the rectangle, shown flag, row and column are overwritten by each
// wxMultiColumnListCtrl::CalculateLayout.
class wxSwitcherItem : public wxObject
{
public:
    wxSwitcherItem() = default;
    wxSwitcherItem(const wxSwitcherItem& other) : wxObject() { Copy(other); }
    wxSwitcherItem& operator=(const wxSwitcherItem& other)
    {
        Copy(other);
        return *this;
    }
    bool operator==(const wxSwitcherItem& other) const;
    void Copy(const wxSwitcherItem& other);

    wxSwitcherItem& SetTitle(const wxString& title)
    {
        m_title = title;
        return *this;
    }
    const wxString& GetTitle() const { return m_title; }
    wxSwitcherItem& SetName(const wxString& name)
    {
        m_name = name;
        return *this;
    }
    const wxString& GetName() const { return m_name; }
    wxSwitcherItem& SetDescription(const wxString& description)
    {
        m_description = description;
        return *this;
    }
    const wxString& GetDescription() const { return m_description; }
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void SetIsGroup(bool group) { m_isGroup = group; }
    bool GetIsGroup() const { return m_isGroup; }
    // Asks for the item to start a new column, which has no effect if it is already at the top of
    // one.
    void SetBreakColumn(bool breakColumn) { m_breakColumn = breakColumn; }
    bool GetBreakColumn() const { return m_breakColumn; }
    // Read from headings: the items below such a heading stay in one column and scroll instead of
    // wrapping.
    void SetScrollingGroup(bool scrolling) { m_scrollingGroup = scrolling; }
    bool GetScrollingGroup() const { return m_scrollingGroup; }
    // Counted in items, not pixels, and read from headings: 2 hides the first two items below.
    void SetScrollOffset(int offset) { m_scrollOffset = offset; }
    int GetScrollOffset() const { return m_scrollOffset; }
    void SetShown(bool shown) { m_shown = shown; }
    bool GetShown() const { return m_shown; }
    void SetRect(const wxRect& rect) { m_rect = rect; }
    const wxRect& GetRect() const { return m_rect; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    const wxColour& GetTextColour() const { return m_textColour; }
    void SetFont(const wxFont& font) { m_font = font; }
    const wxFont& GetFont() const { return m_font; }
    // Zero-based within the column, or -1 for an item scrolled out of view.
    void SetRowPos(int row) { m_rowPos = row; }
    int GetRowPos() const { return m_rowPos; }
    void SetColPos(int column) { m_colPos = column; }
    int GetColPos() const { return m_colPos; }
    // The window is not owned. FindItemByWindow calls into it, so it must still exist when that
    // search runs.
    void SetWindow(wxWindow* window) { m_window = window; }
    wxWindow* GetWindow() const { return m_window; }

private:
    wxString m_title;
    wxString m_name;
    wxString m_description;
    int m_id = 0;
    bool m_isGroup = false;
    bool m_breakColumn = false;
    bool m_scrollingGroup = false;
    int m_scrollOffset = 0;
    bool m_shown = true;
    wxRect m_rect;
    wxBitmap m_bitmap;
    wxColour m_textColour;
    wxFont m_font;
    int m_rowPos = 0;
    int m_colPos = 0;
    wxWindow* m_window = nullptr;
};

// Copies are deep, so a copy can be laid out and scrolled without touching the original.
class wxSwitcherItems : public wxObject
{
public:
    wxSwitcherItems();
    wxSwitcherItems(const wxSwitcherItems& other) : wxObject() { Copy(other); }
    wxSwitcherItems& operator=(const wxSwitcherItems& other)
    {
        Copy(other);
        return *this;
    }
    void Copy(const wxSwitcherItems& other);

    // Both append a copy and answer the copy held, for the caller to decorate.
    wxSwitcherItem& AddItem(const wxString& title, const wxString& name, int id = 0,
                            const wxBitmap& bitmap = wxNullBitmap);
    wxSwitcherItem& AddItem(const wxSwitcherItem& item);
    wxSwitcherItem& AddGroup(const wxString& title, const wxString& name, int id = 0,
                             const wxBitmap& bitmap = wxNullBitmap);
    void Clear();

    // -1 when absent; with a window, only an item of that window counts.
    int FindItemByName(const wxString& name, wxWindow* window = nullptr) const;
    int FindItemById(int id) const;
    void SelectByName(const wxString& name);
    // Inner windows are matched before top-level ones; an item stands for its window and every
    // window inside it.
    int FindItemByWindow(wxWindow* window) const;
    int HitTest(const wxPoint& point) const;

    // The index is not checked: it must lie between 0 and GetItemCount() - 1, so rule out a
    // selection of -1 first.
    wxSwitcherItem& GetItem(int index) { return *m_items[index]; }
    const wxSwitcherItem& GetItem(int index) const { return *m_items[index]; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

    void SetSelection(int selection) { m_selection = selection; }
    int GetSelection() const { return m_selection; }
    void SetRowCount(int rows) { m_rowCount = rows; }
    int GetRowCount() const { return m_rowCount; }
    void SetColumnCount(int columns) { m_columnCount = columns; }
    int GetColumnCount() const { return m_columnCount; }

    void SetBackgroundColour(const wxColour& colour) { m_backgroundColour = colour; }
    const wxColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    const wxColour& GetTextColour() const { return m_textColour; }
    void SetSelectionColour(const wxColour& colour) { m_selectionColour = colour; }
    const wxColour& GetSelectionColour() const { return m_selectionColour; }
    void SetSelectionOutlineColour(const wxColour& colour) { m_selectionOutlineColour = colour; }
    const wxColour& GetSelectionOutlineColour() const { return m_selectionOutlineColour; }
    void SetItemFont(const wxFont& font) { m_itemFont = font; }
    const wxFont& GetItemFont() const { return m_itemFont; }

    // The one size all items share, from their titles.
    wxSize CalculateItemSize(wxDC& dc);
    void PaintItems(wxDC& dc, wxWindow* window);

private:
    // Held by pointer so that references handed out by AddItem and AddGroup survive growth of the
    // vector.
    std::vector<std::unique_ptr<wxSwitcherItem>> m_items;
    int m_selection = -1;
    // Rows a column may hold before CalculateLayout looks for a break; scrolling groups ignore it.
    int m_rowCount = 10;
    // Stays 0 until the first layout, which is how OnPaint knows that one is due.
    int m_columnCount = 0;
    // Colours and a font left unset fall back to the system's at painting time.
    wxColour m_backgroundColour;
    wxColour m_textColour;
    wxColour m_selectionColour;
    wxColour m_selectionOutlineColour;
    wxFont m_itemFont;
};

// Can be built in two steps, default construction and then Create, or in one through the second
// constructor.
class wxMultiColumnListCtrl : public wxControl
{
public:
    wxMultiColumnListCtrl() = default;
    wxMultiColumnListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = 0)
    {
        Create(parent, id, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // Takes the DC so that OnPaint can measure text with the one it paints on; the overload
    // without arguments opens a client DC of its own.
    void CalculateLayout(wxDC& dc);
    void CalculateLayout();
    // Changes to titles, fonts or the row count made through this reference reach the layout at
    // the next CalculateLayout.
    wxSwitcherItems& GetItems() { return m_items; }
    void SetModifierKey(int key) { m_modifierKey = key; }
    int GetModifierKey() const { return m_modifierKey; }
    void SetExtraNavigationKey(int key) { m_extraNavigationKey = key; }
    int GetExtraNavigationKey() const { return m_extraNavigationKey; }

    // Moves the selection to the next item that can be chosen in that direction (+1 or -1),
    // scrolling a scrolling group as needed.
    void AdvanceToNextSelectableItem(int direction);
    // Handles a key as the list does; false for keys it leaves alone.
    bool HandleKey(int keyCode, bool shift);

protected:
    // Gives sizers the extent found by the last layout, or 200 by 100 before there has been one.
    wxSize DoGetBestSize() const override { return m_overallSize; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void SendCloseEvent();
    void GenerateSelectionEvent();

    wxSwitcherItems m_items;
    wxSize m_overallSize{200, 100};
    int m_extraNavigationKey = 0;
    int m_modifierKey = WXK_CONTROL;

    wxDECLARE_DYNAMIC_CLASS(wxMultiColumnListCtrl);
};

// Meant to be shown with ShowModal: closing it and clicking away from it act only while it is
// modal.
class wxSwitcherDialog : public wxDialog
{
public:
    // The items are copied, so later changes to the caller's list do not show here, and the choice
    // has to be read from the dialog.
    wxSwitcherDialog(const wxSwitcherItems& items, wxWindow* parent, wxWindowID id = wxID_ANY,
                     const wxString& title = _("Pane Switcher"), const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxSTAY_ON_TOP | wxBORDER_SIMPLE);

    // -1 when nothing is selected.
    int GetSelection() const;
    wxMultiColumnListCtrl* GetListCtrl() const { return m_listCtrl; }
    // Passing -1 leaves the list's own key in force, which is Ctrl unless it was changed.
    void SetModifierKey(int key);
    void SetExtraNavigationKey(int key);
    wxHtmlWindow* GetDescriptionCtrl() const { return m_descriptionCtrl; }

    // The page shown for an item: its title in bold on the list's background, then its description.
    static wxString DescriptionPage(const wxSwitcherItem& item, const wxColour& background);
    // An index outside the list, such as -1, leaves the current page standing.
    void ShowDescription(int index);

private:
    void OnCloseWindow(wxCloseEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnSelectItem(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    // Both controls are child windows, which wxWidgets destroys along with the dialog, so these
    // pointers must not be deleted.
    wxMultiColumnListCtrl* m_listCtrl = nullptr;
    wxHtmlWindow* m_descriptionCtrl = nullptr;
    // Set just before EndModal and shared by the close and activation handlers, so that whichever
    // comes first decides the result.
    bool m_closing = false;
    bool m_wasActive = false;
    long m_switcherBorderStyle = 0;
    wxColour m_borderColour;
    // Here -1 stands for a key that was not set, while the list control uses 0 for having no extra
    // key.
    int m_extraNavigationKey = -1;
    int m_modifierKey = -1;

    wxDECLARE_CLASS(wxSwitcherDialog);
};
