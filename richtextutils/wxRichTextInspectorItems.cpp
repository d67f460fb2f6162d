/*
 * Keeps the lists behind the inspector panel and gives the default behaviour of the handlers that
 * fill them. A view's name leads through FindInspectorHandler to the first registered handler that
 * takes it; that handler adds items to a list, and MakeItemHtml turns each item's texts into the
 * HTML to display. Lists own their items through pointers, so items keep their address while the
 * list grows or is sorted. The HTML is a stored result, so it must be made again after a text
 * changes, as RenumberItems does.
 */
#include "richtextutils/wxRichTextInspectorItems.h"

#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"
#include "richtextutils/wxRichTextInspectorPalettePanel.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include <wx/menu.h>

#include <algorithm>
#include <string>

namespace {

// A rough, case-sensitive search for a few markers anywhere in the text. "a < b" has none and
// counts as plain, "x &amp; y" counts as HTML and so is not escaped twice, and "<BR>" is not
// recognised.
bool LooksLikeHtml(const wxString& text)
{
    for (const char* marker : {"<a href", "<br>", "<p>", "<img", "&amp;"}) {
        if (text.Find(marker) != wxNOT_FOUND)
            return true;
    }
    return false;
}

wxString Shown(const wxString& text, int mode)
{
    if (mode == wxRichTextInspectorPaletteItem::AlwaysEscape ||
        (mode == wxRichTextInspectorPaletteItem::EscapeUnlessHtml && !LooksLikeHtml(text))) {
        // EscapeXml works in place, so a copy is escaped and the item's own text stays as it was.
        wxString escaped = text;
        EscapeXml(escaped);
        return escaped;
    }
    return text;
}

// Made on first use, so handlers can be added at any point of startup without depending on the
// order in which files initialise their globals.
std::vector<std::unique_ptr<wxRichTextInspectorHandler>>& Registry()
{
    static std::vector<std::unique_ptr<wxRichTextInspectorHandler>> handlers;
    return handlers;
}

} // namespace

// Copies each item, so the two lists share nothing; pointers to this list's old items are no
// longer valid. The self check is needed because clearing first would destroy the source.
wxRichTextInspectorPaletteList& wxRichTextInspectorPaletteList::operator=(const wxRichTextInspectorPaletteList& other)
{
    if (&other == this)
        return *this;
    m_items.clear();
    for (const auto& item : other.m_items)
        Add(*item);
    m_viewName = other.m_viewName;
    return *this;
}

void wxRichTextInspectorPaletteList::ClearKeepingItems()
{
    if (m_spare.empty()) {
        m_spare.swap(m_items);
    } else {
        // Only the pointers move. The clear that follows removes the null pointers left behind in
        // m_items.
        m_spare.insert(m_spare.end(), std::make_move_iterator(m_items.begin()),
                       std::make_move_iterator(m_items.end()));
        m_items.clear();
    }
    // Handed out again from the back, in the order they were listed.
    std::reverse(m_spare.begin(), m_spare.end());
}

wxRichTextInspectorPaletteItem* wxRichTextInspectorPaletteList::AddBlank()
{
    if (m_spare.empty())
        return Add(wxRichTextInspectorPaletteItem());
    // Taken from the back, where removal is cheap. After a listing of A, B, C the spare list holds
    // C, B, A, so A is handed out first.
    m_items.push_back(std::move(m_spare.back()));
    m_spare.pop_back();
    // Assigned, not made anew: each text keeps the room it had.
    wxRichTextInspectorPaletteItem& item = *m_items.back();
    item = wxRichTextInspectorPaletteItem();
    return &item;
}

wxRichTextInspectorPaletteItem* wxRichTextInspectorPaletteList::Add(const wxRichTextInspectorPaletteItem& item)
{
    m_items.push_back(std::make_unique<wxRichTextInspectorPaletteItem>(item));
    return m_items.back().get();
}

wxRichTextInspectorPaletteItem* wxRichTextInspectorPaletteList::Add(wxRichTextInspectorPaletteItem&& item)
{
    m_items.push_back(std::make_unique<wxRichTextInspectorPaletteItem>(std::move(item)));
    return m_items.back().get();
}

// An index past the end does nothing, and a count that is too large stops at the end: with 5
// items, index 3 and count 10 remove the last two. The remaining items keep their m_index.
void wxRichTextInspectorPaletteList::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    const size_t last = std::min(m_items.size(), index + count);
    m_items.erase(m_items.begin() + static_cast<long>(index), m_items.begin() + static_cast<long>(last));
}

// With 10 items, first 4, count 3 and 5 new items, the new ones take places 4 to 8, old item 7
// moves to 9, and 12 remain. A first past the end appends. The other list must not be this one.
void wxRichTextInspectorPaletteList::Splice(size_t first, size_t count, wxRichTextInspectorPaletteList& from)
{
    first = std::min(first, m_items.size());
    const size_t last = std::min(m_items.size(), first + count);
    m_items.erase(m_items.begin() + static_cast<long>(first), m_items.begin() + static_cast<long>(last));
    m_items.insert(m_items.begin() + static_cast<long>(first), std::make_move_iterator(from.m_items.begin()),
                   std::make_move_iterator(from.m_items.end()));
    from.m_items.clear();
    // Numbering starts at first, so the items before it must already carry their right index.
    for (size_t i = first; i < m_items.size(); ++i)
        m_items[i]->m_index = static_cast<int>(i);
}

void wxRichTextInspectorPaletteList::Sort()
{
    // Stable, so texts that differ only in case keep their order: beta, Alpha, BETA becomes Alpha,
    // beta, BETA.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const auto& a, const auto& b) { return a->m_text.CmpNoCase(b->m_text) < 0; });
}

// Exact and case-sensitive, unlike Sort; with duplicates the first one wins.
int wxRichTextInspectorPaletteList::FindByText(const wxString& text) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_text == text)
            return static_cast<int>(i);
    }
    return -1;
}

int wxRichTextInspectorPaletteList::FindByKey(const wxString& key) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_key == key)
            return static_cast<int>(i);
    }
    return -1;
}

// Prefix "p", numbers 2 and 0, path {3, 1} and range 10 to 15 give "p.2.0.3.1.10.15"; without a
// range the key ends after the path. The same input must always give the same key, or an item
// cannot be found again after a rebuild.
wxString MakeInspectorItemKey(const wxString& prefix, int first, int second, const std::vector<int>& objectPath,
                              long rangeStart, long rangeEnd, const std::vector<int>& secondObjectPath,
                              long secondRangeStart, long secondRangeEnd)
{
    // Made for every item of a list of tens of thousands: plain digits, no formatting by locale.
    std::wstring key = prefix.ToStdWstring();
    key.reserve(key.size() + 48);
    // The standard library's number formatting goes through the C library's formatted printing.
    auto number = [&key](long value) {
        key += L'.';
        // The sign is removed in unsigned arithmetic, because negating the smallest long would
        // overflow.
        unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
        wchar_t digits[24];
        size_t count = 0;
        // Digits come out lowest first and are appended in reverse below. The loop runs at least
        // once, so 0 gives "0"; 24 places are enough for the 20 digits of a 64-bit number.
        do {
            digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            key += L'-';
        while (count > 0)
            key += digits[--count];
    };
    number(first);
    number(second);
    for (int index : objectPath)
        number(index);
    // One bound other than -1 is enough to count as a range, and then both are written: -1 and 5
    // give ".-1.5".
    if (rangeStart != -1 || rangeEnd != -1) {
        number(rangeStart);
        number(rangeEnd);
    }
    if (secondRangeStart != -1 || secondRangeEnd != -1) {
        for (int index : secondObjectPath)
            number(index);
        number(secondRangeStart);
        number(secondRangeEnd);
    }
    return wxString(key);
}

// The defaults from here on decline: a handler overrides only the features its views have, and
// false tells the caller that nothing was done.
bool wxRichTextInspectorHandler::AutoSelectFirst(const wxString&) const { return false; }
bool wxRichTextInspectorHandler::NumbersItems(const wxString&) const { return false; }

bool wxRichTextInspectorHandler::RefillDocument(wxRichTextInspectorPalettePanel*, const wxString&,
                                                wxRichTextInspectorPaletteList&, int)
{
    return false;
}
bool wxRichTextInspectorHandler::HasHeader(const wxString&) const { return false; }
bool wxRichTextInspectorHandler::FillHeader(const wxString&, wxWindow*) { return false; }
bool wxRichTextInspectorHandler::HasCheckList(const wxString&) const { return false; }
bool wxRichTextInspectorHandler::FillCheckList(const wxString&, wxCheckListBox*) { return false; }
bool wxRichTextInspectorHandler::OnCheckToggled(const wxString&, wxCheckListBox*, int, bool) { return false; }
bool wxRichTextInspectorHandler::HasPage(const wxString&) const { return false; }
bool wxRichTextInspectorHandler::CreatePage(const wxString&, wxWindow*) { return false; }
wxSize wxRichTextInspectorHandler::GetPageSize(const wxString&, wxWindow*) const { return wxDefaultSize; }
bool wxRichTextInspectorHandler::UpdatePage(const wxString&, wxRichTextInspectorPalettePanel*) { return false; }
void wxRichTextInspectorHandler::Prepare(wxRichTextInspectorPalettePanel*, const wxString&) {}
void wxRichTextInspectorHandler::AddScopeMenuItems(wxMenu* menu, wxRichTextInspectorPalettePanel* panel,
                                                   const wxString&)
{
    using Panel = wxRichTextInspectorPalettePanel;
    if (!panel->GetThreeWayScope()) {
        menu->AppendCheckItem(Panel::ID_SCOPE_ALL_DOCUMENTS, _("All Documents"))->Check(panel->GetAllDocuments());
        return;
    }
    // All Projects counts only while All Documents is on, so exactly one of the three items is
    // checked. With All Documents off, Current Document is checked whatever the project flag says.
    const bool allProjects = panel->GetAllDocuments() && panel->GetAllProjects();
    menu->AppendCheckItem(Panel::ID_SCOPE_CURRENT_DOCUMENT, _("Current Document"))->Check(!panel->GetAllDocuments());
    menu->AppendCheckItem(Panel::ID_SCOPE_ALL_DOCUMENTS, _("All Documents"))
        ->Check(panel->GetAllDocuments() && !allProjects);
    menu->AppendCheckItem(Panel::ID_SCOPE_ALL_PROJECTS, _("All Projects"))->Check(allProjects);
}

bool wxRichTextInspectorHandler::ShowOptionsMenu(wxRichTextInspectorPalettePanel* panel, const wxString& view)
{
    // The menu can live on the stack because PopupMenu returns only after it has closed.
    wxMenu menu;
    AddScopeMenuItems(&menu, panel, view);
    menu.AppendSeparator();
    if (panel->HasOptionsDialog())
        menu.Append(wxRichTextInspectorPalettePanel::ID_OPTIONS_DIALOG, _("&Options..."));
    menu.Append(wxRichTextInspectorPalettePanel::ID_HELP, _("&Help"));
    return panel->PopupMenu(&menu);
}

bool wxRichTextInspectorHandler::PeriodicUpdate(const wxString&, wxRichTextInspectorPaletteList&,
                                                wxRichTextInspectorPalettePanel*, wxRichTextCtrl*)
{
    return false;
}
bool wxRichTextInspectorHandler::OnLinkClicked(wxRichTextInspectorPalettePanel*, wxRichTextInspectorPaletteList&,
                                               wxRichTextCtrl*, const wxString&, const wxString&)
{
    return false;
}

// Colours are read now and written into the HTML, so a change of colour scheme shows only once the
// items are made again.
void wxRichTextInspectorHandler::MakeItemHtml(wxRichTextInspectorPaletteItem& item) const
{
    wxString html = wxS("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 rightmargin=5 "
                        "bottommargin=5><p>");
    html << wxS("<font color=\"") << GetWindowTextColourHtml() << wxS("\"")
         << wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(0) << wxS(">");
    html << Shown(item.m_text, item.m_textMode);
    if (!item.m_secondLine.empty()) {
        // A second line that brings its own break does not get another.
        if (!item.m_secondLine.StartsWith(wxS("<br>")))
            html << wxS("<br>");
        html << wxS("<font size=-1 color=\"") << (IsDarkColourScheme() ? wxS("#A0A0A0") : wxS("#606060"))
             << wxS("\">");
        wxString line = item.m_secondLine;
        line.Replace(wxS("\n"), wxS(" "));
        // Cut before escaping, so that an entity such as "&amp;" made from a single character is
        // never split. A line of 130 characters becomes 100 plus the dots.
        if (line.length() > 100 && (item.m_textMode & wxRichTextInspectorPaletteItem::KeepSecondLineWhole) == 0)
            line = line.Left(100) + wxS("...");
        html << Shown(line, item.m_textMode) << wxS("</font>");
    }
    if (!item.m_thirdLine.empty())
        html << wxS("<br><font size=-1 color=\"#C00000\">") << Shown(item.m_thirdLine, item.m_textMode)
             << wxS("</font>");
    html << wxS("</font></p></body></html>");
    item.m_html = html;
}

// Takes ownership, so the handler must come from new and be added only once. Null is ignored.
void wxRichTextInspectorHandler::AddHandler(wxRichTextInspectorHandler* handler)
{
    if (handler)
        Registry().emplace_back(handler);
}

// Deletes the handlers, so pointers obtained from FindInspectorHandler must not be used
// afterwards.
void wxRichTextInspectorHandler::ClearHandlers()
{
    Registry().clear();
}

const std::vector<std::unique_ptr<wxRichTextInspectorHandler>>& wxRichTextInspectorHandler::GetHandlers()
{
    return Registry();
}

// When several handlers take a view, the one added first gets it.
wxRichTextInspectorHandler* FindInspectorHandler(const wxString& view)
{
    for (const auto& handler : Registry()) {
        if (handler->HandlesView(view))
            return handler.get();
    }
    return nullptr;
}

void RenumberItems(wxRichTextInspectorPaletteList& items, const wxRichTextInspectorHandler& handler)
{
    int number = 0;
    for (const auto& item : items) {
        // Items without a template are counted too: with templates "%NUM%. A" and "%NUM%. C"
        // around a plain item, the texts become "1. A" and "3. C".
        ++number;
        if (item->m_numberTemplate.empty())
            continue;
        wxString text = item->m_numberTemplate;
        text.Replace(wxS("%NUM%"), wxString::Format(wxS("%d"), number));
        if (text != item->m_text) {
            item->m_text = text;
            handler.MakeItemHtml(*item);
        }
    }
}
