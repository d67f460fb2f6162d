#pragma once

// A list of check-box rows drawn as HTML, for dialogs in which the writer picks some of a set of
// things: each row has its box, a label, an optional grey second line and optionally a colour
// swatch. The list owns its rows; a press in the box column or Space toggles one and says so with
// the check-list event.

#include <wx/colour.h>
#include <wx/htmllbox.h>

#include <memory>
#include <vector>

struct wxHtmlCheckListBoxItem
{
    bool m_checked = false;
    // For look-ups by name; may be empty or equal the label.
    wxString m_name;
    // Translated when shown; plain text unless the list escapes nothing or it holds a link.
    wxString m_label;
    wxString m_description;
    // Unset: no swatch colour.
    wxColour m_colour;

    bool operator==(const wxHtmlCheckListBoxItem& other) const;
    bool operator!=(const wxHtmlCheckListBoxItem& other) const { return !(*this == other); }
};

// Owns its items; copies are deep.
class wxHtmlCheckListBoxItemArray
{
public:
    wxHtmlCheckListBoxItemArray() = default;
    wxHtmlCheckListBoxItemArray(const wxHtmlCheckListBoxItemArray& other) { *this = other; }
    wxHtmlCheckListBoxItemArray& operator=(const wxHtmlCheckListBoxItemArray& other);
    bool operator==(const wxHtmlCheckListBoxItemArray& other) const;

    size_t GetCount() const { return m_items.size(); }
    // Copies.
    void Add(const wxHtmlCheckListBoxItem& item, size_t copies = 1);
    void Insert(const wxHtmlCheckListBoxItem& item, size_t index, size_t copies = 1);
    void AddItem(const wxString& label, const wxString& name, const wxString& description, bool checked,
                 const wxColour& colour = wxColour());
    void RemoveAt(size_t index, size_t count = 1);
    void DeleteItems() { m_items.clear(); }
    // -1 when the item is not one of these.
    int Index(const wxHtmlCheckListBoxItem* item, bool fromEnd = false) const;
    // Null outside the array.
    wxHtmlCheckListBoxItem* Item(size_t index) const;
    // The first item of exactly that name, or null.
    wxHtmlCheckListBoxItem* FindByName(const wxString& name) const;

private:
    std::vector<std::unique_ptr<wxHtmlCheckListBoxItem>> m_items;
};

class wxHtmlCheckListBox : public wxHtmlListBox
{
public:
    // The pictures of the box column in the in-memory file system while any list lives.
    static const wxChar* const CheckedPicture;
    static const wxChar* const UncheckedPicture;

    wxHtmlCheckListBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0);
    ~wxHtmlCheckListBox() override;

    // Unless frozen, the rows follow at once; a frozen list catches up when thawed.
    void AddItem(const wxString& label, const wxString& name = wxString(), const wxString& description = wxString(),
                 bool checked = false, const wxColour& colour = wxColour());
    // Hides the list's own Clear: the items go too.
    void Clear();
    // The row count set to the number of items, every row drawn again.
    void UpdateItemCount();

    // Out of range, or no item of that name: false, and nothing changes.
    bool IsChecked(size_t index) const;
    void Check(size_t index, bool check = true);
    bool IsChecked(const wxString& name) const;
    void Check(const wxString& name, bool check = true);
    void CheckAll() { SetAllChecked(true); }
    void UncheckAll() { SetAllChecked(false); }
    // Appends the checked rows' indexes, in order.
    void GetCheckedItems(wxArrayInt& indexes) const;

    // Out of range: empty texts and an unset colour; the setters do nothing. Redraw with
    // UpdateItemCount afterwards.
    wxString GetItemLabel(size_t index) const;
    wxString GetItemName(size_t index) const;
    wxString GetItemDescription(size_t index) const;
    wxColour GetItemColour(size_t index) const;
    void SetItemLabel(size_t index, const wxString& label);
    void SetItemName(size_t index, const wxString& name);
    void SetItemDescription(size_t index, const wxString& description);
    void SetItemColour(size_t index, const wxColour& colour);
    const wxHtmlCheckListBoxItemArray& GetItems() const { return m_items; }

    void SetSelectedTextColour(const wxColour& colour) { m_selectedTextColour = colour; }
    // Off: a selected row looks like any other.
    void SetSelectionHighlight(bool highlight);

    wxString OnGetItem(size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxColour GetSelectedTextColour(const wxColour& colFg) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colBg) const override;

    // Display settings, set before the list is filled.
    bool m_showCheckBoxes = true;
    bool m_showColours = false;
    // Labels and descriptions are plain text, except those holding a link.
    bool m_escapeText = true;
    // Before the description line when the boxes are hidden, in pixels before display scaling.
    int m_indent = 0;
    int m_labelFontSize = 0;
    int m_descriptionFontSize = -1;
    wxColour m_labelColour;
    wxColour m_descriptionColour;

protected:
    void DoThaw() override;
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void Toggle(int row);
    void SendToggled(int row);
    void SetAllChecked(bool check);

private:
    wxHtmlCheckListBoxItemArray m_items;
    wxColour m_selectedTextColour;

    wxDECLARE_ABSTRACT_CLASS(wxHtmlCheckListBox);
    wxDECLARE_NO_COPY_CLASS(wxHtmlCheckListBox);
};
