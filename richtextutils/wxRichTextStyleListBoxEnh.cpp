/*
 * Lists the styles of a sheet as rows of small HTML pages, each in the look of its own style, and
 * applies the chosen one to the attached editing control. An entry is a string of name, separator
 * and kind letter; UpdateStyles or SetEntries supplies the entries, and ShowEntries sorts them,
 * sets the row count and restores a selection. Drawing and applying turn an entry back into a
 * definition by looking its name up in the sheet, so no definition pointers are held between
 * calls. SetStyleSheet only stores the sheet, so UpdateStyles has to follow it before the rows
 * match.
 */
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

#include <algorithm>
#include <map>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextStyleListBoxEnh, wxHtmlListBox);

namespace {

// One setting for every list in the process. Changing it redraws nothing by itself; rows take it
// up when their HTML is next made.
bool g_largeListText = false;

// Gives the form HTML attributes take, without the alpha: 230, 230, 230 becomes #E6E6E6.
wxString HexColour(const wxColour& colour)
{
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

// Works in a single pass over the source, so the ampersand of an escape just written is not
// escaped again. Quotes stay as they are, which suits text between tags but not an attribute
// value.
wxString EscapeHTML(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar c : text) {
        if (c == wxS('&'))
            escaped << wxS("&amp;");
        else if (c == wxS('<'))
            escaped << wxS("&lt;");
        else if (c == wxS('>'))
            escaped << wxS("&gt;");
        else
            escaped << c;
    }
    return escaped;
}

// Searches from the end, so a name that holds the separator itself stays whole. An entry without
// one is all name.
wxString EntryName(const wxString& entry)
{
    const int at = entry.Find(wxRichTextStyleListBoxEnh::GetStyleSeparator(), true);
    return at == wxNOT_FOUND ? entry : entry.Left(at);
}

// Without a separator the whole entry comes back, which GetStyle then matches to no kind unless
// the entry is just a kind letter.
wxString EntryCode(const wxString& entry)
{
    const int at = entry.Find(wxRichTextStyleListBoxEnh::GetStyleSeparator(), true);
    return at == wxNOT_FOUND ? entry : entry.Mid(at + 1);
}

// The kinds' letters in the order they are listed, with the type that lists each alone.
const struct
{
    const wxChar* code;
    int type;
} kKinds[] = {{wxS("P"), wxRichTextStyleListBoxEnh::TypeParagraph},
              {wxS("C"), wxRichTextStyleListBoxEnh::TypeCharacter},
              {wxS("L"), wxRichTextStyleListBoxEnh::TypeList},
              {wxS("B"), wxRichTextStyleListBoxEnh::TypeBox}};

} // namespace

wxRichTextStyleListBoxEnh::wxRichTextStyleListBoxEnh(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                     const wxSize& size, long style)
{
    // Init has to run before Create, which replaces the light selection colour with the dark one
    // where needed; the other way round that choice would be lost.
    Init();
    Create(parent, id, pos, size, style);
}

void wxRichTextStyleListBoxEnh::Init()
{
    m_selectedTextColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    m_selectionBackground = wxColour(230, 230, 230);
}

bool wxRichTextStyleListBoxEnh::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    if (!wxHtmlListBox::Create(parent, id, pos, size, style, wxS("htmlListBox")))
        return false;
    // Decided once, when the window is made; the rows keep this colour afterwards.
    m_selectionBackground = IsDarkMode() ? wxColour(40, 40, 40) : wxColour(230, 230, 230);
    return true;
}

void wxRichTextStyleListBoxEnh::SetLargeListText(bool large)
{
    g_largeListText = large;
}

bool wxRichTextStyleListBoxEnh::GetLargeListText()
{
    return g_largeListText;
}

// With large text on, -1 comes to 0 and gives an empty string, 1 gives " size=+2" and -2 gives "
// size=-1".
wxString wxRichTextStyleListBoxEnh::GetHtmlFontSizeAttribute(int offset)
{
    const int size = offset + (g_largeListText ? 1 : 0);
    if (size == 0)
        return wxString();
    // The format writes a minus sign by itself but no plus, and a bare number would mean an
    // absolute size in HTML.
    return wxString::Format(size > 0 ? wxS(" size=+%d") : wxS(" size=%d"), size);
}

// Dark means that the mean of the window colour's three channels, in whole numbers, is under 80: a
// sum of 239 gives 79 and is dark, 240 gives 80 and is not.
bool wxRichTextStyleListBoxEnh::IsDarkMode()
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    return (window.Red() + window.Green() + window.Blue()) / 3 < 80;
}

// The parent's UpdateStyles calls this list's UpdateStyles, not SetStyleType, so the detour does
// not come back here.
void wxRichTextStyleListBoxEnh::SetStyleType(int type)
{
    m_styleType = type;
    // Inside a style list control the control rebuilds, so that a derived one can add to it.
    if (auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh))
        ctrl->UpdateStyles();
    else
        UpdateStyles();
}

// Rebuilds the entries from the sheet. The selection is kept by row number, not by style name, so
// another style may be selected afterwards if the list has changed.
void wxRichTextStyleListBoxEnh::UpdateStyles()
{
    if (!m_styleSheet) {
        // Without a sheet the list is emptied and no selection event is sent.
        m_styleNames.Clear();
        SetSelection(wxNOT_FOUND);
        SetItemCount(0);
        Refresh();
        return;
    }
    const int previous = GetSelection();
    // The selection is dropped before the entries change, so that it cannot point past the end of
    // a shorter list; the old row was saved just above.
    SetSelection(wxNOT_FOUND);
    m_styleNames.Clear();
    const wxString separator(GetStyleSeparator());
    auto admits = [this](int type) { return m_styleType == TypeAll || m_styleType == type; };
    // The order in which the kinds are added does not matter, because ShowEntries sorts them
    // together.
    if (admits(TypeParagraph)) {
        for (size_t i = 0; i < m_styleSheet->GetParagraphStyleCount(); ++i)
            m_styleNames.Add(m_styleSheet->GetParagraphStyle(i)->GetName() + separator + wxS("P"));
    }
    if (admits(TypeCharacter)) {
        for (size_t i = 0; i < m_styleSheet->GetCharacterStyleCount(); ++i)
            m_styleNames.Add(m_styleSheet->GetCharacterStyle(i)->GetName() + separator + wxS("C"));
    }
    if (admits(TypeList)) {
        for (size_t i = 0; i < m_styleSheet->GetListStyleCount(); ++i)
            m_styleNames.Add(m_styleSheet->GetListStyle(i)->GetName() + separator + wxS("L"));
    }
    if (admits(TypeBox)) {
        for (size_t i = 0; i < m_styleSheet->GetBoxStyleCount(); ++i)
            m_styleNames.Add(m_styleSheet->GetBoxStyle(i)->GetName() + separator + wxS("B"));
    }
    ShowEntries(previous);
}

// Drawing still looks each entry up in the sheet, so one whose name or letter is not found there
// takes a row but shows nothing.
void wxRichTextStyleListBoxEnh::SetEntries(const wxArrayString& entries)
{
    const int previous = GetSelection();
    SetSelection(wxNOT_FOUND);
    m_styleNames = entries;
    ShowEntries(previous);
}

// Expects the selection to be cleared already, with the old row passed in. A list that is not
// empty ends with a row selected.
void wxRichTextStyleListBoxEnh::ShowEntries(int previous)
{
    // Plain code-unit order: the separator sorts below a space, so "Heading" comes before "Heading 1".
    m_styleNames.Sort([](const wxString& a, const wxString& b) { return a.compare(b); });
    // The row count has to be set before SetSelection, which accepts only rows that exist.
    SetItemCount(m_styleNames.GetCount());
    Refresh(true);
    if (m_styleNames.IsEmpty())
        return;
    // With 5 entries a previous row 3 is kept, while 7 or wxNOT_FOUND falls back to row 0.
    const int index = previous >= 0 && previous < static_cast<int>(m_styleNames.GetCount()) ? previous : 0;
    SetSelection(index);
    // Setting the selection from code sends no event, so listeners are told here, even when the
    // row number is the same as before.
    SendSelectedEvent();
}

// The letter decides which lookup is used, since styles of different kinds may share a name. The
// result belongs to the sheet, and is null when the style has been renamed or removed since the
// entries were built.
wxRichTextStyleDefinition* wxRichTextStyleListBoxEnh::GetStyle(size_t index) const
{
    if (!m_styleSheet || index >= m_styleNames.GetCount())
        return nullptr;
    const wxString name = EntryName(m_styleNames[index]);
    const wxString code = EntryCode(m_styleNames[index]);
    if (code == wxS("P"))
        return m_styleSheet->FindParagraphStyle(name);
    if (code == wxS("C"))
        return m_styleSheet->FindCharacterStyle(name);
    if (code == wxS("L"))
        return m_styleSheet->FindListStyle(name);
    if (code == wxS("B"))
        return m_styleSheet->FindBoxStyle(name);
    return nullptr;
}

// Reads the letter from the entry alone and does not check that the style still exists.
wxString wxRichTextStyleListBoxEnh::GetStyleTypeCode(size_t index) const
{
    if (!m_styleSheet || index >= m_styleNames.GetCount())
        return wxString();
    return EntryCode(m_styleNames[index]);
}

// With one kind listed, the key takes that kind's letter. With all kinds listed, the first kind in
// table order that has the name wins: if "Code" is both a character and a box style, the character
// entry is returned. If no kind has it, the bare name is looked up, which fails for entries that
// carry a separator.
int wxRichTextStyleListBoxEnh::GetIndexForStyle(const wxString& name) const
{
    const wxString separator(GetStyleSeparator());
    wxString key = name;
    for (const auto& kind : kKinds) {
        if (m_styleType == kind.type) {
            key = name + separator + kind.code;
            break;
        }
        if (m_styleType == TypeAll && m_styleNames.Index(name + separator + kind.code) != wxNOT_FOUND) {
            key = name + separator + kind.code;
            break;
        }
    }
    return m_styleNames.Index(key);
}

// An unknown name leaves the selection alone and returns wxNOT_FOUND.
int wxRichTextStyleListBoxEnh::SetStyleSelection(const wxString& name)
{
    const int index = GetIndexForStyle(name);
    if (index >= 0) {
        SetSelection(index);
        // Scrolling only when the row is out of sight keeps the list from jumping as the caret
        // moves between styles.
        if (!IsRowVisible(index))
            ScrollToRow(index);
    }
    return index;
}

// Null when the control's sheet has no style of that name. The lookups also search the sheets
// linked to it.
wxRichTextStyleDefinition*
wxRichTextStyleListBoxEnh::FindStyleForControl(wxRichTextStyleDefinition* def) const
{
    wxRichTextStyleSheet* sheet = m_richTextCtrl ? m_richTextCtrl->GetBuffer().GetStyleSheet() : nullptr;
    if (!def || !sheet)
        return def;
    // A list style is also a paragraph style: it is asked first.
    if (wxDynamicCast(def, wxRichTextListStyleDefinition))
        return sheet->FindListStyle(def->GetName(), true);
    if (wxDynamicCast(def, wxRichTextParagraphStyleDefinition))
        return sheet->FindParagraphStyle(def->GetName(), true);
    if (wxDynamicCast(def, wxRichTextCharacterStyleDefinition))
        return sheet->FindCharacterStyle(def->GetName(), true);
    if (wxDynamicCast(def, wxRichTextBoxStyleDefinition))
        return sheet->FindBoxStyle(def->GetName(), true);
    return def;
}

// The list may show a different sheet from the one the text uses, so the definition is exchanged
// for the text's own. If the text's sheet lacks it the result is null and ApplyStyle does nothing.
wxRichTextStyleDefinition* wxRichTextStyleListBoxEnh::GetStyleForApplying(int index) const
{
    wxRichTextStyleDefinition* def = index < 0 ? nullptr : GetStyle(static_cast<size_t>(index));
    if (def && m_richTextCtrl && m_richTextCtrl->GetBuffer().GetStyleSheet())
        def = FindStyleForControl(def);
    return def;
}

void wxRichTextStyleListBoxEnh::ApplyStyle(int index)
{
    // A click, Enter and the search field's Enter all come here: a read-only text takes none.
    if (auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh); ctrl && ctrl->IsApplyBlocked())
        return;
    if (index == wxNOT_FOUND)
        return;
    if (wxRichTextStyleDefinition* def = GetStyleForApplying(index))
        DoApplyStyle(def);
}

void wxRichTextStyleListBoxEnh::DoApplyStyle(wxRichTextStyleDefinition* def)
{
    if (!def || !m_richTextCtrl)
        return;
    // Freeze and Thaw must stay paired, or the control would no longer repaint.
    m_richTextCtrl->Freeze();
    m_richTextCtrl->ApplyStyle(def);
    m_richTextCtrl->Thaw();
    // Focus goes back to the text so that typing can go on; it also lets the parent's idle
    // handling follow the caret again.
    m_richTextCtrl->SetFocus();
}

// The character style is asked first, as it is the narrowest. With "Emphasis" inside a "Body"
// paragraph, all kinds give "Emphasis" and the paragraph kind alone gives "Body".
wxString wxRichTextStyleListBoxEnh::GetStyleToShowInIdleTime(wxRichTextCtrl* ctrl, int styleType)
{
    if (!ctrl || !ctrl->GetFocusObject())
        return wxString();
    const wxRichTextAttr attr = TypingAttributesAtCaret(ctrl);
    auto admits = [styleType](int type) { return styleType == TypeAll || styleType == type; };
    if (admits(TypeCharacter) && !attr.GetCharacterStyleName().empty())
        return attr.GetCharacterStyleName();
    if (admits(TypeParagraph) && !attr.GetParagraphStyleName().empty())
        return attr.GetParagraphStyleName();
    if (admits(TypeList) && !attr.GetListStyleName().empty())
        return attr.GetListStyleName();
    if (admits(TypeBox) && !attr.GetTextBoxAttr().GetBoxStyleName().empty())
        return attr.GetTextBoxAttr().GetBoxStyleName();
    return wxString();
}

// An inch is about 254 tenths of a millimetre. At 96 pixels per inch 100 units give 37.8, cut to
// 37.
int wxRichTextStyleListBoxEnh::ConvertTenthsMMToPixels(wxDC& dc, int units) const
{
    return static_cast<int>(units * dc.GetPPI().x / 254.1);
}

int wxRichTextStyleListBoxEnh::GetStandardFontSize() const
{
    if (!m_styleSheet)
        return 12;
    // A default size of 0 counts as not set and the search goes on.
    const wxRichTextAttr defaults = GetDefaultAttributesFromSheet(m_styleSheet);
    if (defaults.HasFontSize() && defaults.GetFontSize() != 0)
        return defaults.GetFontSize();
    // Matched as parts of the lower-cased name, in English and in the current language, so "Normal
    // Indent" counts too; the first such style in sheet order that has a size decides.
    const wxString names[] = {wxS("normal"),         _("normal").Lower(), wxS("standard"),
                              _("standard").Lower(), wxS("default"),      _("default").Lower()};
    for (size_t i = 0; i < m_styleSheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* def = m_styleSheet->GetParagraphStyle(i);
        const wxString lower = def->GetName().Lower();
        bool named = false;
        for (const wxString& name : names)
            named = named || lower.Contains(name);
        // Merging with the base lets a style that only inherits its size take part.
        const wxRichTextAttr merged = def->GetStyleMergedWithBase(m_styleSheet);
        if (named && merged.HasFontSize())
            return merged.GetFontSize();
    }
    std::map<int, int> counts;
    for (size_t i = 0; i < m_styleNames.GetCount(); ++i) {
        wxRichTextStyleDefinition* def = GetStyle(i);
        if (!def)
            continue;
        const wxRichTextAttr merged = def->GetStyleMergedWithBase(m_styleSheet);
        // Sizes above 20 are left out, so that large headings do not sway the count.
        if (merged.HasFontSize() && merged.GetFontSize() >= 1 && merged.GetFontSize() <= 20)
            ++counts[merged.GetFontSize()];
    }
    int best = 0;
    int bestCount = 0;
    for (const auto& [size, count] : counts) {
        // The map runs from small to large and only a greater count replaces the best, so a tie
        // goes to the smaller size: three styles at 10 and three at 12 give 10.
        if (count > bestCount) {
            best = size;
            bestCount = count;
        }
    }
    return best > 0 ? best : 12;
}

// Builds the page for one row. Tags are closed in the reverse of the order they were opened, so an
// addition needs its closing part at the matching place.
wxString wxRichTextStyleListBoxEnh::CreateHTML(wxRichTextStyleDefinition* def) const
{
    if (!def)
        return wxString();
    // The sheet's defaults go in first and the style, merged with its bases, is laid over them, so
    // the style wins.
    wxRichTextAttr attr = GetDefaultAttributesFromSheet(m_styleSheet);
    wxRichTextApplyStyle(attr, def->GetStyleMergedWithBase(m_styleSheet));
    const bool dark = IsDarkMode();
    const bool centred = attr.HasAlignment() && attr.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE;
    wxString background;
    // On a dark window the style's background is dropped, as is its text colour further down, so
    // the text keeps the system's contrast.
    if (attr.GetBackgroundColour().IsOk() && !dark)
        background = wxS(" bgcolor=\"") + HexColour(attr.GetBackgroundColour()) + wxS("\"");

    wxString html = wxS("<html><head></head><body") + background + wxS(">");
    if (centred)
        html << wxS("<center>");
    html << wxS("<table") << background << wxS("><tr>");
    // An empty cell stands for the indent, at half size and at most 50 pixels: at 96 pixels per
    // inch 100 units make 18 pixels, and 600 make 113, cut to 50.
    if (attr.GetLeftIndent() > 0) {
        wxClientDC dc(const_cast<wxRichTextStyleListBoxEnh*>(this));
        const int width = std::min(ConvertTenthsMMToPixels(dc, attr.GetLeftIndent()) / 2, 50);
        html << wxS("<td width=") << width << wxS("></td>");
    }
    html << (centred ? wxS("<td nowrap align=\"center\">") : wxS("<td nowrap>"));

    const int standard = GetStandardFontSize();
    const int size = attr.HasFontSize() ? attr.GetFontSize() : standard;
    // Rows show only smaller, equal or larger than the standard, not the true size: 18 against 12
    // gives 3, or 4 with large text.
    int htmlSize = size < standard ? 1 : size > standard ? 3 : 2;
    if (g_largeListText)
        ++htmlSize;
    html << wxS("<font size=") << htmlSize;
    if (attr.HasFontFaceName() && !attr.GetFontFaceName().empty())
        html << wxS(" face=\"") << attr.GetFontFaceName() << wxS("\"");
    if (dark) {
        html << wxS(" color=\"") << HexColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT))
             << wxS("\"");
    } else {
        // A style's colour is used only if it is valid and flagged as set; otherwise the system
        // colour stands in, so the comparison below is between the colours really shown.
        const wxColour back = attr.GetBackgroundColour().IsOk() && attr.HasBackgroundColour()
                                  ? attr.GetBackgroundColour()
                                  : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        wxColour text = attr.GetTextColour().IsOk() && attr.HasTextColour()
                            ? attr.GetTextColour()
                            : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
        // Text the colour of its background would be invisible.
        if (text == back)
            text = *wxBLACK == back ? *wxWHITE : *wxBLACK;
        html << wxS(" color=\"") << HexColour(text) << wxS("\"");
    }
    html << wxS(">");
    const bool bold = attr.GetFontWeight() == wxFONTWEIGHT_BOLD;
    const bool italic = attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC;
    const bool underlined = attr.HasFontUnderlined() && attr.GetFontUnderlined();
    if (bold)
        html << wxS("<b>");
    if (italic)
        html << wxS("<i>");
    if (underlined)
        html << wxS("<u>");
    wxString name = def->GetName();
    // HTML text here has no small capitals, so both effects are shown as full capitals.
    if (attr.HasTextEffects() &&
        (attr.GetTextEffects() & (wxTEXT_ATTR_EFFECT_CAPITALS | wxTEXT_ATTR_EFFECT_SMALL_CAPITALS)))
        name.MakeUpper();
    // The order matters: capitals first, then the parent's suffix, then escaping. Escaped text put
    // in capitals would turn "&amp;" into another entity, and the suffix has to be escaped as
    // well.
    html << EscapeHTML(GetStyleDisplayName(name, def));
    if (underlined)
        html << wxS("</u>");
    if (italic)
        html << wxS("</i>");
    if (bold)
        html << wxS("</b>");
    html << wxS("</font></td></tr></table>");
    if (centred)
        html << wxS("</center>");
    html << wxS("</body></html>");
    return html;
}

wxString wxRichTextStyleListBoxEnh::GetStyleDisplayName(const wxString& name,
                                                        wxRichTextStyleDefinition* def) const
{
    if (auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh))
        return ctrl->DecorateStyleName(name, def);
    return name;
}

wxString wxRichTextStyleListBoxEnh::OnGetItem(size_t n) const
{
    if (!m_styleSheet)
        return wxString();
    wxRichTextStyleDefinition* def = GetStyle(n);
    return def ? CreateHTML(def) : wxString();
}

// The selected row is filled and the current row outlined; the outline comes second so that the
// fill does not cover it when both are the same row.
void wxRichTextStyleListBoxEnh::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (IsSelected(n)) {
        dc.SetBrush(wxBrush(m_selectionBackground));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
    }
    if (IsCurrent(n)) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(200, 200, 200)));
        dc.DrawRectangle(rect);
    }
}

wxColour wxRichTextStyleListBoxEnh::GetSelectedTextColour(const wxColour& WXUNUSED(colFg)) const
{
    return m_selectedTextColour;
}

wxColour wxRichTextStyleListBoxEnh::GetSelectedTextBgColour(const wxColour& WXUNUSED(colBg)) const
{
    return m_selectionBackground;
}

// The base handler runs first, so the row is selected before its style is applied and the focus
// moves to the text.
void wxRichTextStyleListBoxEnh::OnLeftDown(wxMouseEvent& event)
{
    wxHtmlListBox::OnLeftDown(event);
    const int item = VirtualHitTest(event.GetPosition().y);
    if (item != wxNOT_FOUND && m_applyOnSelection)
        ApplyStyle(item);
}

// The second press of a double click arrives as this event, so it is passed to the base as an
// ordinary press to keep the selection right.
void wxRichTextStyleListBoxEnh::OnLeftDoubleClick(wxMouseEvent& event)
{
    wxHtmlListBox::OnLeftDown(event);
    m_lastDoubleClick = event;
    if (auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh); ctrl && ctrl->IsApplyBlocked())
        return;
    const int item = VirtualHitTest(event.GetPosition().y);
    // With apply-on-selection the first press has already applied the style, and applying here
    // would do it twice.
    if (item != wxNOT_FOUND && !m_applyOnSelection)
        ApplyStyle(item);
}

void wxRichTextStyleListBoxEnh::OnChar(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    // Enter is used up even when no row is selected.
    if (code == WXK_RETURN) {
        if (GetSelection() != wxNOT_FOUND)
            ApplyStyle(GetSelection());
        return;
    }
    // Arrow and function keys have codes above 127, so skipping them leaves moving through the
    // rows to the base class; Tab is left for moving between controls.
    if (code >= 128 || code == WXK_TAB) {
        event.Skip();
        return;
    }
    // A typed letter starts a search in the control's search field.
    auto* ctrl = wxDynamicCast(GetParent(), wxRichTextStyleListCtrlEnh);
    if (!ctrl || !ctrl->GetSearchCtrl())
        return;
    wxSearchCtrl* search = ctrl->GetSearchCtrl();
    search->SetFocus();
    // SetValue, unlike ChangeValue, sends a text event, and that event starts the search. What the
    // field held before is replaced.
    search->SetValue(wxString(static_cast<wxChar>(code)));
    search->SelectAll();
    // The caret has to end up behind the letter with nothing selected, or the next key would
    // replace it instead of extending the search.
    search->SetInsertionPointEnd();
}

void wxRichTextStyleListBoxEnh::OnIdle(wxIdleEvent& event)
{
    // Following the caret is the style list control's business.
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextStyleListBoxEnh, wxHtmlListBox)
    EVT_LEFT_DCLICK(wxRichTextStyleListBoxEnh::OnLeftDoubleClick)
    EVT_IDLE(wxRichTextStyleListBoxEnh::OnIdle)
    EVT_CHAR(wxRichTextStyleListBoxEnh::OnChar)
    EVT_LEFT_DOWN(wxRichTextStyleListBoxEnh::OnLeftDown)
wxEND_EVENT_TABLE()
    // clang-format on
