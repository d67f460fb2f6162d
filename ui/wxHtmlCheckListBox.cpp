#include "ui/wxHtmlCheckListBox.h"

#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"
#include "ui/TickBoxPictures.h"
#include "ui/wxHtmlListBoxEx.h"

#include <wx/fs_mem.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(wxHtmlCheckListBox, wxHtmlListBox);

const wxChar* const wxHtmlCheckListBox::CheckedPicture = wxT("htmlchecklistbox_checked.png");
const wxChar* const wxHtmlCheckListBox::UncheckedPicture = wxT("htmlchecklistbox_unchecked.png");

namespace {

// The pictures are shared: made by the first list and removed with the last.
int g_liveCheckLists = 0;

wxString HtmlColour(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_HTML_SYNTAX);
}

// The text in a font tag when it has a size or a colour.
wxString Wrapped(const wxString& text, int size, const wxColour& colour)
{
    if (!colour.IsOk() && size == 0)
        return text;
    wxString tag = wxT("<font");
    if (size > 0)
        tag << wxString::Format(wxT(" size=+%d"), size);
    else if (size < 0)
        tag << wxString::Format(wxT(" size=%d"), size);
    if (colour.IsOk())
        tag << wxT(" color=\"") << HtmlColour(colour) << wxT("\"");
    return tag + wxT(">") + text + wxT("</font>");
}

} // namespace

bool wxHtmlCheckListBoxItem::operator==(const wxHtmlCheckListBoxItem& other) const
{
    return m_checked == other.m_checked && m_name == other.m_name && m_label == other.m_label &&
           m_description == other.m_description && m_colour == other.m_colour;
}

wxHtmlCheckListBoxItemArray& wxHtmlCheckListBoxItemArray::operator=(const wxHtmlCheckListBoxItemArray& other)
{
    if (&other != this) {
        m_items.clear();
        for (const auto& item : other.m_items)
            Add(*item);
    }
    return *this;
}

bool wxHtmlCheckListBoxItemArray::operator==(const wxHtmlCheckListBoxItemArray& other) const
{
    if (m_items.size() != other.m_items.size())
        return false;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (*m_items[i] != *other.m_items[i])
            return false;
    }
    return true;
}

void wxHtmlCheckListBoxItemArray::Add(const wxHtmlCheckListBoxItem& item, size_t copies)
{
    Insert(item, m_items.size(), copies);
}

void wxHtmlCheckListBoxItemArray::Insert(const wxHtmlCheckListBoxItem& item, size_t index, size_t copies)
{
    index = std::min(index, m_items.size());
    for (size_t i = 0; i < copies; ++i)
        m_items.insert(m_items.begin() + long(index + i), std::make_unique<wxHtmlCheckListBoxItem>(item));
}

void wxHtmlCheckListBoxItemArray::AddItem(const wxString& label, const wxString& name,
                                          const wxString& description, bool checked, const wxColour& colour)
{
    wxHtmlCheckListBoxItem item;
    item.m_checked = checked;
    item.m_name = name;
    item.m_label = label;
    item.m_description = description;
    item.m_colour = colour;
    Add(item);
}

void wxHtmlCheckListBoxItemArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    const size_t end = std::min(m_items.size(), index + count);
    m_items.erase(m_items.begin() + long(index), m_items.begin() + long(end));
}

int wxHtmlCheckListBoxItemArray::Index(const wxHtmlCheckListBoxItem* item, bool fromEnd) const
{
    for (size_t k = 0; k < m_items.size(); ++k) {
        const size_t i = fromEnd ? m_items.size() - 1 - k : k;
        if (m_items[i].get() == item)
            return int(i);
    }
    return -1;
}

wxHtmlCheckListBoxItem* wxHtmlCheckListBoxItemArray::Item(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

wxHtmlCheckListBoxItem* wxHtmlCheckListBoxItemArray::FindByName(const wxString& name) const
{
    for (const auto& item : m_items) {
        if (item->m_name == name)
            return item.get();
    }
    return nullptr;
}

wxHtmlCheckListBox::wxHtmlCheckListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
    : m_descriptionColour(IsDarkColourScheme() ? wxColour(160, 160, 160) : wxColour(96, 96, 96))
{
    if ((style & wxBORDER_MASK) == 0)
        style |= GetDefaultBorderStyle();
    wxHtmlListBox::Create(parent, id, pos, size, style, wxT("htmlListBox"));
    if (g_liveCheckLists++ == 0) {
        EnsureMemoryFileSystem();
        wxBitmap checked;
        wxBitmap unchecked;
        GetTickBoxPictures(checked, unchecked);
        RemoveMemoryFileQuietly(CheckedPicture);
        RemoveMemoryFileQuietly(UncheckedPicture);
        wxMemoryFSHandler::AddFile(CheckedPicture, checked, wxBITMAP_TYPE_PNG);
        wxMemoryFSHandler::AddFile(UncheckedPicture, unchecked, wxBITMAP_TYPE_PNG);
    }
    SetSelectionHighlight(true);
    Bind(wxEVT_LEFT_DOWN, &wxHtmlCheckListBox::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &wxHtmlCheckListBox::OnKeyDown, this);
}

wxHtmlCheckListBox::~wxHtmlCheckListBox()
{
    if (--g_liveCheckLists == 0) {
        RemoveMemoryFileQuietly(CheckedPicture);
        RemoveMemoryFileQuietly(UncheckedPicture);
    }
}

void wxHtmlCheckListBox::AddItem(const wxString& label, const wxString& name, const wxString& description,
                                 bool checked, const wxColour& colour)
{
    m_items.AddItem(label, name, description, checked, colour);
    if (!IsFrozen())
        UpdateItemCount();
}

void wxHtmlCheckListBox::Clear()
{
    m_items.DeleteItems();
    if (!IsFrozen())
        UpdateItemCount();
}

void wxHtmlCheckListBox::UpdateItemCount()
{
    if (GetItemCount() != m_items.GetCount())
        SetItemCount(m_items.GetCount());
    RefreshAll();
}

void wxHtmlCheckListBox::DoThaw()
{
    wxHtmlListBox::DoThaw();
    UpdateItemCount();
}

bool wxHtmlCheckListBox::IsChecked(size_t index) const
{
    const wxHtmlCheckListBoxItem* item = m_items.Item(index);
    return item && item->m_checked;
}

void wxHtmlCheckListBox::Check(size_t index, bool check)
{
    if (wxHtmlCheckListBoxItem* item = m_items.Item(index))
        item->m_checked = check;
}

bool wxHtmlCheckListBox::IsChecked(const wxString& name) const
{
    const wxHtmlCheckListBoxItem* item = m_items.FindByName(name);
    return item && item->m_checked;
}

void wxHtmlCheckListBox::Check(const wxString& name, bool check)
{
    if (wxHtmlCheckListBoxItem* item = m_items.FindByName(name))
        item->m_checked = check;
}

void wxHtmlCheckListBox::SetAllChecked(bool check)
{
    Freeze();
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        m_items.Item(i)->m_checked = check;
    Thaw();
}

void wxHtmlCheckListBox::GetCheckedItems(wxArrayInt& indexes) const
{
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        if (m_items.Item(i)->m_checked)
            indexes.Add(int(i));
    }
}

wxString wxHtmlCheckListBox::GetItemLabel(size_t index) const
{
    const wxHtmlCheckListBoxItem* item = m_items.Item(index);
    return item ? item->m_label : wxString();
}

wxString wxHtmlCheckListBox::GetItemName(size_t index) const
{
    const wxHtmlCheckListBoxItem* item = m_items.Item(index);
    return item ? item->m_name : wxString();
}

wxString wxHtmlCheckListBox::GetItemDescription(size_t index) const
{
    const wxHtmlCheckListBoxItem* item = m_items.Item(index);
    return item ? item->m_description : wxString();
}

wxColour wxHtmlCheckListBox::GetItemColour(size_t index) const
{
    const wxHtmlCheckListBoxItem* item = m_items.Item(index);
    return item ? item->m_colour : wxColour();
}

void wxHtmlCheckListBox::SetItemLabel(size_t index, const wxString& label)
{
    if (wxHtmlCheckListBoxItem* item = m_items.Item(index))
        item->m_label = label;
}

void wxHtmlCheckListBox::SetItemName(size_t index, const wxString& name)
{
    if (wxHtmlCheckListBoxItem* item = m_items.Item(index))
        item->m_name = name;
}

void wxHtmlCheckListBox::SetItemDescription(size_t index, const wxString& description)
{
    if (wxHtmlCheckListBoxItem* item = m_items.Item(index))
        item->m_description = description;
}

void wxHtmlCheckListBox::SetItemColour(size_t index, const wxColour& colour)
{
    if (wxHtmlCheckListBoxItem* item = m_items.Item(index))
        item->m_colour = colour;
}

void wxHtmlCheckListBox::SetSelectionHighlight(bool highlight)
{
    SetSelectionBackground(wxSystemSettings::GetColour(highlight ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW));
    m_selectedTextColour =
        wxSystemSettings::GetColour(highlight ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
}

wxColour wxHtmlCheckListBox::GetSelectedTextColour(const wxColour&) const
{
    return m_selectedTextColour;
}

wxColour wxHtmlCheckListBox::GetSelectedTextBgColour(const wxColour&) const
{
    return GetSelectionBackground();
}

void wxHtmlCheckListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    dc.SetLogicalFunction(wxCOPY);
    DrawHtmlListRowBackground(*this, dc, rect, n);
}

wxString wxHtmlCheckListBox::OnGetItem(size_t n) const
{
    wxString html = wxT("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=4 topmargin=0 "
                        "rightmargin=4 bottommargin=0><p>");
    html << wxT("<font color=\"") << GetWindowTextColourHtml() << wxT("\">");
    const wxHtmlCheckListBoxItem* item = m_items.Item(n);
    if (!item) {
        html << wxString::Format(wxT("<b>Item %d</b>"), int(n));
    } else {
        wxString label = wxGetTranslation(item->m_label);
        wxString description = item->m_description;
        if (m_escapeText) {
            if (label.Find(wxT("<a href")) == wxNOT_FOUND)
                EscapeXml(label);
            if (description.Find(wxT("<a href")) == wxNOT_FOUND)
                EscapeXml(description);
        }
        html << wxT("<table cellspacing=1 cellpadding=1 border=0><tr>");
        if (m_showCheckBoxes)
            html << wxString::Format(wxT("<td valign=center width=%d height=%d>"), ScaleForDPI(20), ScaleForDPI(20))
                 << wxT("<img src=\"memory:") << (item->m_checked ? CheckedPicture : UncheckedPicture)
                 << wxT("\"></td>");
        if (m_showColours) {
            if (item->m_colour.IsOk())
                html << wxString::Format(wxT("<td width=%d bgcolor=\"%s\">"), ScaleForDPI(15),
                                         HtmlColour(item->m_colour));
            else
                html << wxString::Format(wxT("<td width=%d>"), ScaleForDPI(15));
            html << wxT("</td>") << wxString::Format(wxT("<td width=%d></td>"), ScaleForDPI(5));
        }
        html << wxT("<td valign=center>") << Wrapped(label, m_labelFontSize, m_labelColour) << wxT("</td></tr>")
             << wxT("</table>");
        if (!description.empty()) {
            html << wxT("<table cellspacing=1 cellpadding=1>") << wxT("<tr>");
            if (m_showCheckBoxes)
                html << wxString::Format(wxT("<td valign=top width=%d height=%d></td>"), ScaleForDPI(20),
                                         ScaleForDPI(16));
            else if (m_indent > 0)
                html << wxString::Format(wxT("<td valign=top width=%d></td>"), ScaleForDPI(m_indent));
            html << wxT("<td valign=top>") << Wrapped(description, m_descriptionFontSize, m_descriptionColour)
                 << wxT("</td>") << wxT("</tr>") << wxT("</table>");
        }
    }
    html << wxT("</font>") << wxT("</p>") << wxT("</body></html>");
    return html;
}

void wxHtmlCheckListBox::OnLeftDown(wxMouseEvent& event)
{
    const int row = VirtualHitTest(event.GetPosition().y);
    if (row != wxNOT_FOUND && event.GetPosition().x < ScaleForDPI(25) && m_items.Item(size_t(row)))
        Toggle(row);
    event.Skip();
}

void wxHtmlCheckListBox::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_SPACE) {
        event.Skip();
        return;
    }
    const int current = GetCurrentHtmlListRow(*this);
    if (current != wxNOT_FOUND)
        Toggle(current);
    else
        SendToggled(-1);
}

void wxHtmlCheckListBox::Toggle(int row)
{
    if (wxHtmlCheckListBoxItem* item = m_items.Item(size_t(row)))
        item->m_checked = !item->m_checked;
    RefreshAll();
    SendToggled(row);
}

void wxHtmlCheckListBox::SendToggled(int row)
{
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, GetId());
    toggled.SetEventObject(this);
    toggled.SetInt(row);
    GetEventHandler()->ProcessEvent(toggled);
}
