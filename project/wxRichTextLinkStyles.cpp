/*
 * Converts link styles between three forms: rich text attributes, CSS rules and a stream of named
 * records. A selector keeps its modes and flags beside a set of attributes, and since the CSS is
 * made mostly from the attributes, ApplyToAttributes() has to run after a mode, colour or flag
 * changes. The collection owns its styles and ties them to link categories by name alone, so
 * renaming a style does not update the assignments. Write() and Read() depend on the same record
 * names and the same order of groups: one head group, then for each style its own group followed
 * by its selector groups.
 */
#include "project/wxRichTextLinkStyles.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/colour.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

namespace {

// An attribute getter returns some value even when the attribute is not set, so the code tests
// these flag bits before it relies on a value.
constexpr long kTextColourBit = wxTEXT_ATTR_TEXT_COLOUR;
constexpr long kBackgroundColourBit = wxTEXT_ATTR_BACKGROUND_COLOUR;
constexpr long kFaceBit = wxTEXT_ATTR_FONT_FACE;
constexpr long kPointSizeBit = wxTEXT_ATTR_FONT_POINT_SIZE;
constexpr long kWeightBit = wxTEXT_ATTR_FONT_WEIGHT;
constexpr long kItalicBit = wxTEXT_ATTR_FONT_ITALIC;
constexpr long kUnderlineBit = wxTEXT_ATTR_FONT_UNDERLINE;
constexpr long kEffectsBit = wxTEXT_ATTR_EFFECTS;
constexpr long kPixelSizeBit = wxTEXT_ATTR_FONT_PIXEL_SIZE;

// Derives a colour mode and, when there is a colour, its text. Pure red with its bit set gives
// "#FF0000" and ModeSpecified. Without a colour the result is ModeNone, except that keepModes lets
// ModeDefault and ModeNone pass through unchanged.
int ModeFromColour(const wxRichTextAttr& attributes, long bit, const wxColour& colour, wxString& text,
                   int mode, bool keepModes)
{
    // Both tests are needed: the bit says that the colour is meant, IsOk() that there is one to
    // convert. The text is written in this branch alone, otherwise the earlier text stays beside
    // the new mode.
    if ((attributes.GetFlags() & bit) && colour.IsOk()) {
        text = colour.GetAsString(wxC2S_HTML_SYNTAX);
        return wxRichTextLinkStyleSelector::ModeSpecified;
    }
    if (!keepModes || mode == wxRichTextLinkStyleSelector::ModeSpecified)
        return wxRichTextLinkStyleSelector::ModeNone;
    return mode;
}

// Writes one selector as one group closed by WriteEnd(). Empty strings get no record, so reading
// gives the same result only into a fresh selector, which Read() provides.
void WriteSelector(const wxRichTextLinkStyleSelector& selector, wxVariantStream& records)
{
    const wxRichTextAttr& attributes = selector.m_attributes;
    records.WriteLong(selector.m_underliningMode, "underlining-mode");
    records.WriteLong(selector.m_textColourMode, "text-colour-mode");
    records.WriteStringIfNotEmpty(selector.m_textColour, "text-colour");
    records.WriteLong(selector.m_backgroundColourMode, "bg-colour-mode");
    records.WriteStringIfNotEmpty(selector.m_backgroundColour, "bg-colour");
    records.WriteBool(selector.m_bold, "bold");
    records.WriteBool(selector.m_italic, "italic");
    records.WriteStringIfNotEmpty(selector.m_additionalProperties, "additional-properties");
    // The flag word is stored as its 32 bits.
    records.WriteLong(static_cast<long>(static_cast<wxUint32>(attributes.GetFlags())), "attr-flags");
    records.WriteLong(attributes.GetTextEffects(), "attr-text-effects");
    records.WriteLong(attributes.GetTextEffectFlags(), "attr-text-effect-flags");
    // The face and the size are written only when their bits are set, so a missing record means
    // that the style does not state them.
    if (attributes.GetFlags() & kFaceBit)
        records.WriteString(attributes.GetFontFaceName(), "facename");
    if (attributes.GetFlags() & (kPointSizeBit | kPixelSizeBit))
        records.WriteLong(attributes.GetFontSize(), "fontsize");
    records.WriteEnd();
}

// Fills the selector by record name and passes over unknown names. The result tells whether the
// group arrived whole, but whatever did arrive has been applied to the selector either way.
bool ReadSelector(wxRichTextLinkStyleSelector& selector, wxInputStream& stream, wxDataInputStream& data)
{
    wxRichTextAttr& attributes = selector.m_attributes;
    // Tells a missing flag word from a stored word of 0. Without the record, the effects flag that
    // the setters turn on is left alone.
    bool flagsRead = false;
    long storedFlags = 0;
    const bool whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "underlining-mode")
            selector.m_underliningMode = RecordInt(record);
        else if (name == "text-colour-mode")
            selector.m_textColourMode = RecordInt(record);
        else if (name == "text-colour")
            selector.m_textColour = RecordString(record);
        else if (name == "bg-colour-mode")
            selector.m_backgroundColourMode = RecordInt(record);
        else if (name == "bg-colour")
            selector.m_backgroundColour = RecordString(record);
        else if (name == "bold")
            selector.m_bold = RecordBool(record);
        else if (name == "italic")
            selector.m_italic = RecordBool(record);
        else if (name == "additional-properties")
            selector.m_additionalProperties = RecordString(record);
        else if (name == "attr-flags") {
            // Going through 32 unsigned bits avoids sign extension: where long has 64 bits, a
            // value of -1 becomes 4294967295.
            storedFlags = static_cast<long>(static_cast<wxUint32>(RecordLong(record)));
            flagsRead = true;
            // This replaces the whole flag word, so the record has to come before the face and the
            // size, whose handling adds bits of its own. WriteSelector() keeps that order.
            attributes.SetFlags(storedFlags);
        } else if (name == "attr-text-effects")
            attributes.SetTextEffects(static_cast<int>(RecordLong(record)));
        else if (name == "attr-text-effect-flags")
            attributes.SetTextEffectFlags(static_cast<int>(RecordLong(record)));
        else if (name == "facename")
            attributes.SetFontFaceName(RecordString(record));
        else if (name == "fontsize") {
            // A stored size is always taken as points.
            attributes.SetFontSize(RecordInt(record));
            // A flag word saved from a style sized in pixels still carries the pixel bit, so it is
            // cleared here to leave a single unit set.
            attributes.SetFlags((attributes.GetFlags() | kPointSizeBit) & ~kPixelSizeBit);
        }
    });
    // Setting the effects turns their flag on; a flag word that lacked it keeps lacking it, or
    // every save and reopen would change the style.
    if (flagsRead && !(storedFlags & kEffectsBit))
        attributes.RemoveFlag(kEffectsBit);
    // The colours, the underlining, the weight and the slant are stored only as modes, texts and
    // flags, never as attribute values. This call puts them into the attributes, and it overrides
    // the matching bits of the stored flag word: a weight bit without "bold" is dropped.
    selector.ApplyToAttributes();
    return whole;
}

} // namespace

void wxRichTextLinkStyleSelector::Reset()
{
    m_underliningMode = ModeDefault;
    m_textColourMode = ModeDefault;
    m_textColour.clear();
    m_backgroundColourMode = ModeDefault;
    m_backgroundColour.clear();
    m_bold = false;
    m_italic = false;
    m_additionalProperties.clear();
}

// The attributes count as well, so two selectors with the same modes can still differ, for example
// by font face. AllSelectorsEqual() rests on this comparison.
bool wxRichTextLinkStyleSelector::operator==(const wxRichTextLinkStyleSelector& other) const
{
    return m_underliningMode == other.m_underliningMode && m_textColourMode == other.m_textColourMode &&
           m_textColour == other.m_textColour && m_backgroundColourMode == other.m_backgroundColourMode &&
           m_backgroundColour == other.m_backgroundColour && m_bold == other.m_bold &&
           m_italic == other.m_italic && m_additionalProperties == other.m_additionalProperties &&
           m_attributes == other.m_attributes;
}

void wxRichTextLinkStyleSelector::SetFromAttributes(const wxRichTextAttr& attributes, bool keepModes)
{
    m_attributes = attributes;
    // Underlining does not follow keepModes: without its bit the mode becomes ModeNone, even where
    // it was ModeDefault before. ModeDefault therefore never comes out of this method for
    // underlining.
    if (attributes.GetFlags() & kUnderlineBit)
        m_underliningMode = attributes.GetFontUnderlined() ? ModeSpecified : ModeNone;
    else
        m_underliningMode = ModeNone;
    m_textColourMode = ModeFromColour(attributes, kTextColourBit, attributes.GetTextColour(), m_textColour,
                                      m_textColourMode, keepModes);
    m_backgroundColourMode =
        ModeFromColour(attributes, kBackgroundColourBit, attributes.GetBackgroundColour(), m_backgroundColour,
                       m_backgroundColourMode, keepModes);
    // Only the exact bold weight counts. Another weight stays in m_attributes for now, but the
    // next ApplyToAttributes() removes its flag because m_bold is false.
    m_bold = (attributes.GetFlags() & kWeightBit) && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD;
    m_italic = (attributes.GetFlags() & kItalicBit) && attributes.GetFontStyle() == wxFONTSTYLE_ITALIC;
}

void wxRichTextLinkStyleSelector::ApplyToAttributes(wxRichTextAttr& attributes) const
{
    // The three modes need three outcomes: underlined, expressly not underlined, and no statement
    // at all. The last one removes the flag, so that the attributes leave the matter open.
    if (m_underliningMode == ModeSpecified)
        attributes.SetFontUnderlined(true);
    else if (m_underliningMode == ModeNone)
        attributes.SetFontUnderlined(false);
    else
        attributes.RemoveFlag(kUnderlineBit);

    // When off, bold and italic lose their flags instead of being set to normal, so the attributes
    // say nothing about them.
    if (m_bold)
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
    else
        attributes.RemoveFlag(kWeightBit);
    if (m_italic)
        attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    else
        attributes.RemoveFlag(kItalicBit);

    // For the colours, ModeNone and ModeDefault both end without the flag. The difference lives in
    // the mode alone and cannot be recovered from the attributes.
    if (m_textColourMode == ModeSpecified)
        attributes.SetTextColour(wxColour(m_textColour));
    else
        attributes.RemoveFlag(kTextColourBit);
    if (m_backgroundColourMode == ModeSpecified)
        attributes.SetBackgroundColour(wxColour(m_backgroundColour));
    else
        attributes.RemoveFlag(kBackgroundColourBit);
}

void wxRichTextLinkStyle::Reset()
{
    // Assigning a new selector also clears its attributes, which the selector's own Reset() would
    // leave in place.
    for (wxRichTextLinkStyleSelector& selector : m_selectors)
        selector = wxRichTextLinkStyleSelector();
    m_name.clear();
    m_applyToStyles.clear();
    m_enabled = true;
}

bool wxRichTextLinkStyle::operator==(const wxRichTextLinkStyle& other) const
{
    return m_name == other.m_name && m_enabled == other.m_enabled &&
           m_applyToStyles == other.m_applyToStyles && m_selectors == other.m_selectors;
}

// Comparing with the first selector is enough to prove all four alike. The CSS and the stream both
// use the answer to put one entry in place of four.
bool wxRichTextLinkStyle::AllSelectorsEqual() const
{
    for (size_t i = 1; i < kSelectorCount; ++i) {
        if (m_selectors[i] != m_selectors[0])
            return false;
    }
    return true;
}

void wxRichTextLinkStyle::SetAllSelectors(const wxRichTextLinkStyleSelector& selector)
{
    for (wxRichTextLinkStyleSelector& each : m_selectors)
        each = selector;
}

// Only the first selector's earlier modes matter, since its result then replaces the other three.
// If its text colour was ModeSpecified and the attributes have none, all four end with ModeNone.
// The result is always true.
bool wxRichTextLinkStyle::SetSelectorsFromAttributes(const wxRichTextAttr& attributes)
{
    m_selectors[0].SetFromAttributes(attributes, true);
    // With a copy as the source, SetAllSelectors() does not read from the array it is filling.
    const wxRichTextLinkStyleSelector first = m_selectors[0];
    SetAllSelectors(first);
    return true;
}

namespace {

// Builds the declarations of one state: first those the handler derives from the attributes, then
// the line that switches underlining off, then the additional properties.
wxString SelectorCSS(const wxRichTextLinkStyleSelector& selector, wxRichTextHTMLAdvHandler& handler)
{
    wxString css = handler.CharacterCSS(selector.m_attributes);
    // Book readers underline links unless told otherwise.
    if (selector.m_underliningMode == wxRichTextLinkStyleSelector::ModeNone &&
        !css.Contains("text-decoration"))
        css << (css.empty() ? "" : " ") << "text-decoration: none;";
    wxStringTokenizer items(selector.m_additionalProperties, ";");
    // Trims the items and skips blank ones, so stray separators do no harm: " color: red ;
    // ;margin:0" adds "color: red; margin:0;".
    while (items.HasMoreTokens()) {
        const wxString item = items.GetNextToken().Strip(wxString::both);
        if (!item.empty())
            css << (css.empty() ? "" : " ") << item << ";";
    }
    return css;
}

// Empty declarations still give a body, " { }", so the selector in front of it always forms a
// complete rule. "color: red;" becomes " { color: red; }".
wxString RuleBody(const wxString& declarations)
{
    return declarations.empty() ? wxString(" { }\n") : " { " + declarations + " }\n";
}

} // namespace

wxString GetLinkStyleCSS(const wxRichTextLinkStyle& style, wxRichTextHTMLAdvHandler& handler, bool omitClass)
{
    // The order has to match the indexes of the selectors. It also matters in CSS: these rules
    // have equal weight, so the later one wins, and hover or active placed before visited would
    // lose to it on a visited link.
    static const char* const states[wxRichTextLinkStyle::kSelectorCount] = {"link", "visited", "hover",
                                                                            "active"};
    const wxString element = omitClass ? "a:" : "a.$CLASSNAME$:";
    const auto selectorName = [&element](const char* state) { return element + state; };
    wxString css;
    if (style.AllSelectorsEqual()) {
        // With omitClass this collects "a:link, a:visited, a:hover, a:active", followed by a
        // single body taken from the first selector.
        wxString selectors;
        for (const char* state : states)
            selectors << (selectors.empty() ? "" : ", ") << selectorName(state);
        css << selectors << RuleBody(SelectorCSS(style.GetSelector(0), handler));
        return css;
    }
    for (size_t i = 0; i < wxRichTextLinkStyle::kSelectorCount; ++i)
        css << selectorName(states[i]) << RuleBody(SelectorCSS(style.GetSelector(i), handler));
    return css;
}

void StripFontSizeAndEffects(wxRichTextAttr& attributes)
{
    attributes.RemoveFlag(kPointSizeBit | kEffectsBit | kPixelSizeBit);
    attributes.SetFontSize(0);
    attributes.SetTextEffects(0);
    attributes.SetTextEffectFlags(0);
    // Setting the values turns their flags on again.
    attributes.RemoveFlag(kPointSizeBit | kEffectsBit | kPixelSizeBit);
}

// The styles are held by unique pointers, so they are copied one by one into new objects and the
// two sets share none. The copy constructor works through this operator too.
wxRichTextLinkStyles& wxRichTextLinkStyles::operator=(const wxRichTextLinkStyles& other)
{
    // Without this test, assigning a set to itself would clear the very styles it is about to
    // copy.
    if (this == &other)
        return *this;
    m_linkStyles.clear();
    for (const auto& style : other.m_linkStyles)
        AddLinkStyle(*style);
    m_categoryAssignments = other.m_categoryAssignments;
    m_categoryNames = other.m_categoryNames;
    return *this;
}

// Built once, on the first call. The names are not translated because they serve as keys, both in
// the assignments and as record names in the stream. A changed spelling would make Read() pass
// over the assignment saved under the old one.
const wxArrayString& wxRichTextLinkStyles::GetStandardCategoryNames()
{
    static const wxArrayString names = [] {
        wxArrayString list;
        for (const char* name :
             {"Whole book", "Internal link", "External link", "Cross-reference", "Bibliographic citation",
              "Footnote citation", "Footnote backlink", "Alphabetical index", "Table of contents"})
            list.Add(name);
        return list;
    }();
    return names;
}

void wxRichTextLinkStyles::InitCategories()
{
    m_categoryNames = GetStandardCategoryNames();
    m_categoryAssignments.Clear();
    // Each name is entered even though nothing is assigned to it, because Read() accepts a
    // category record only if its name is already present here. The link styles themselves are not
    // touched.
    for (const wxString& category : m_categoryNames)
        m_categoryAssignments.SetProperty(category, wxString());
}

// Names need not be unique, as AddLinkStyle() does not check them. With a disabled "A" at 0 and an
// enabled "A" at 1, this returns 1 while FindLinkStyle() returns 0.
int wxRichTextLinkStyles::FindEnabledLinkStyle(const wxString& name) const
{
    for (size_t i = 0; i < m_linkStyles.size(); ++i) {
        if (m_linkStyles[i]->m_enabled && m_linkStyles[i]->m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int wxRichTextLinkStyles::FindLinkStyle(const wxString& name) const
{
    for (size_t i = 0; i < m_linkStyles.size(); ++i) {
        if (m_linkStyles[i]->m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Discards what the array held. Disabled styles are included, so a position in the array is also
// the index for GetLinkStyle().
void wxRichTextLinkStyles::GetLinkStyleNames(wxArrayString& names) const
{
    names.Clear();
    for (const auto& style : m_linkStyles)
        names.Add(style->m_name);
}

bool wxRichTextLinkStyles::FindLinkStyleForCharacterStyle(const wxString& characterStyle) const
{
    // An empty name would otherwise match the pattern "*".
    if (characterStyle.empty())
        return false;
    for (const auto& style : m_linkStyles) {
        if (!style->m_enabled)
            continue;
        // The patterns may use the wildcards "*" and "?". From "Link*; Note" come "Link*" and,
        // once trimmed, "Note", so "Link Web" matches the first and "Notes" matches neither.
        wxStringTokenizer patterns(style->m_applyToStyles, ",;");
        while (patterns.HasMoreTokens()) {
            const wxString pattern = patterns.GetNextToken().Strip(wxString::both);
            if (!pattern.empty() && characterStyle.Matches(pattern))
                return true;
        }
    }
    return false;
}

wxString wxRichTextLinkStyles::GetCategoryLinkStyle(const wxString& category) const
{
    if (m_categoryAssignments.Find(category) == -1)
        return wxString();
    return m_categoryAssignments.GetPropertyString(category);
}

// The name is not checked against the link styles, so an assignment may refer to a style that does
// not exist or is disabled.
void wxRichTextLinkStyles::SetCategoryLinkStyle(const wxString& category, const wxString& name)
{
    m_categoryAssignments.SetProperty(category, name);
}

void wxRichTextLinkStyles::CreateStandardLinkStyles()
{
    for (const char* category : {"Internal link", "External link"}) {
        if (FindEnabledLinkStyle(category) != -1)
            continue;
        wxRichTextLinkStyle style;
        style.m_name = wxGetTranslation(category);
        wxRichTextLinkStyleSelector selector;
        selector.m_textColourMode = wxRichTextLinkStyleSelector::ModeSpecified;
        selector.m_textColour = "#0000FF";
        // The selector was filled by hand, so the blue has to be carried into its attributes, or
        // the CSS would lack it. The underlining mode is still ModeDefault and leaves that flag
        // off.
        selector.ApplyToAttributes();
        style.SetAllSelectors(selector);
        AddLinkStyle(style);
        // An assignment that is already there is kept, even when the style has just been created.
        if (GetCategoryLinkStyle(category).empty())
            SetCategoryLinkStyle(category, style.m_name);
    }
}

// Styles are compared by content and by position, so the same styles in another order make the
// sets unequal.
bool wxRichTextLinkStyles::operator==(const wxRichTextLinkStyles& other) const
{
    if (m_linkStyles.size() != other.m_linkStyles.size())
        return false;
    for (size_t i = 0; i < m_linkStyles.size(); ++i) {
        if (*m_linkStyles[i] != *other.m_linkStyles[i])
            return false;
    }
    return m_categoryAssignments == other.m_categoryAssignments;
}

// Writes the head group with the count and the category assignments, then the styles. One style
// with equal states and one with differing states give 1 + (1 + 1) + (1 + 4) = 8 groups.
bool wxRichTextLinkStyles::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    records.WriteLong(static_cast<long>(m_linkStyles.size()), "count");
    for (const wxString& category : m_categoryNames)
        records.WriteString(GetCategoryLinkStyle(category), category);
    records.WriteEnd();
    for (const auto& style : m_linkStyles) {
        // Equal states are stored once. Read() takes a count of 1 as the sign to copy that
        // selector to all four states.
        const bool same = style->AllSelectorsEqual();
        records.WriteString(style->m_name, "name");
        records.WriteBool(style->m_enabled, "enabled");
        records.WriteString(style->m_applyToStyles, "apply-to-styles");
        records.WriteLong(same ? 1 : static_cast<long>(wxRichTextLinkStyle::kSelectorCount),
                          "selector-count");
        records.WriteEnd();
        const size_t written = same ? 1 : wxRichTextLinkStyle::kSelectorCount;
        for (size_t i = 0; i < written; ++i)
            WriteSelector(style->GetSelector(i), records);
    }
    return true;
}

bool wxRichTextLinkStyles::Read(wxInputStream& stream, wxDataInputStream& data)
{
    // The styles are dropped before anything is read, so a failure does not bring the old ones
    // back. The assignments are not reset: a category without a record keeps the one it had.
    m_linkStyles.clear();
    // Stays 0 if the record is missing. A count of zero or less reads no styles and still
    // succeeds.
    long count = 0;
    if (!ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "count")
                count = RecordLong(record);
            else if (m_categoryAssignments.Find(name) != -1) {
                // Both an empty text and "(none)" stand for no assignment.
                const wxString value = RecordString(record);
                SetCategoryLinkStyle(name, value == "(none)" ? wxString() : value);
            }
        }))
        return false;
    // Each style is kept only when its blocks arrived, so a count the data does not back
    // allocates nothing ahead.
    for (long i = 0; i < count; ++i) {
        wxRichTextLinkStyle style;
        // Without the record no selector groups are read, and the style keeps its four default
        // selectors.
        long selectors = 0;
        if (!ReadRecordGroup(stream, data, [&](const wxVariant& record) {
                const wxString name = record.GetName();
                if (name == "name")
                    style.m_name = RecordString(record);
                else if (name == "enabled")
                    style.m_enabled = RecordBool(record);
                else if (name == "apply-to-styles")
                    style.m_applyToStyles = RecordString(record);
                else if (name == "selector-count")
                    selectors = RecordLong(record);
            }))
            return false;
        // Surplus groups have to be consumed because the next style follows directly. With a count
        // of 6, groups 0 to 3 fill the states, and 4 and 5 go into the spare selector.
        for (long j = 0; j < selectors; ++j) {
            // Blocks beyond the four states are read past, never kept.
            wxRichTextLinkStyleSelector spare;
            wxRichTextLinkStyleSelector& selector =
                j < static_cast<long>(wxRichTextLinkStyle::kSelectorCount) ? style.GetSelector(j) : spare;
            if (!ReadSelector(selector, stream, data))
                return false;
        }
        // Only a count of 1 means that all states look alike. With 2 or 3, the states that were
        // not stored stay at their defaults.
        if (selectors == 1) {
            const wxRichTextLinkStyleSelector first = style.GetSelector(0);
            style.SetAllSelectors(first);
        }
        AddLinkStyle(style);
    }
    return true;
}
