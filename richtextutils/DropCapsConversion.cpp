/*
 * Turns a paragraph's drop-capitals setting into formatting on its first letters. Both Prepare
 * functions find the letters with GetDropCapsRange and change them through the container that
 * holds the paragraph. For HTML, the CSS text is split into declarations, its placeholders are
 * filled in, and the finished rule is stored in the description of a character style, which is
 * then applied by name. For OpenDocument, only mode 1 needs work, and the formatting is put on the
 * letters directly. The changes are made without an undo step.
 */
#include "richtextutils/DropCapsConversion.h"

#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextDropCapsValues.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/richtext/richtextstyles.h>

namespace {

// Just these seven characters end a word or are skipped at the start. Another space, such as the
// em space 0x2003, counts as a visible character.
bool IsDropCapsBlank(wxUniChar ch)
{
    switch (ch.GetValue()) {
    case '\t':
    case '\n':
    case ' ':
    case 0x00A0:
    case 0x2006:
    case 0x2009:
    case 0x202F:
        return true;
    default:
        return false;
    }
}

// Only the ASCII white space: a no-break space in front of a selector is the writer's own choice.
const char* const kCSSWhiteSpace = " \t\n\v\f\r";

// Text of nothing but white space gives an empty string, which PrepareDropCapsForHTML takes as no
// CSS at all.
wxString TrimCSS(const wxString& text)
{
    const size_t first = text.find_first_not_of(kCSSWhiteSpace);
    if (first == wxString::npos)
        return wxString();
    const size_t last = text.find_last_not_of(kCSSWhiteSpace);
    return text.substr(first, last - first + 1);
}

// Splits at semicolons and then at the first colon, so a value may hold further colons. Pieces
// without a colon are dropped, while a name with an empty value is kept.
DropCapsNamedValues ParseDeclarations(const wxString& css)
{
    DropCapsNamedValues properties;
    size_t from = 0;
    // For "color: red; margin: 0" the first piece ends at 10 and the second starts at 11 and ends
    // at the length, 21. That sets from to 22, which ends the loop.
    while (from <= css.length()) {
        size_t to = css.find(';', from);
        if (to == wxString::npos)
            to = css.length();
        const wxString piece = css.substr(from, to - from);
        const size_t colon = piece.find(':');
        if (!piece.empty() && colon != wxString::npos)
            properties.emplace_back(TrimCSS(piece.substr(0, colon)), TrimCSS(piece.substr(colon + 1)));
        from = to + 1;
    }
    return properties;
}

// Without a handler the answer is no, so the values for other readers are used.
bool IsKindle(const wxRichTextHTMLAdvHandler* handler)
{
    return handler && (handler->GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE) != 0;
}

wxRichTextParagraphLayoutBox* ParentContainer(wxRichTextParagraph* paragraph)
{
    return paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
}

} // namespace

// The word count, when not zero, outranks the character count. For "Once upon a time", three
// characters and no words give "Onc", and two words give "Once upon". With no word count a blank
// also ends the range, so ten characters still give just "Once".
wxRichTextRange GetDropCapsRange(wxRichTextParagraph* paragraph, const RichTextAttributeRecord& record)
{
    wxRichTextRange none(-1, -1);
    if (!paragraph)
        return none;
    // A count outside 1 to 100 falls back to 1 and is not brought to the nearest limit: 150 gives
    // one letter.
    const int wanted = record.m_dropCapsCharCount >= 1 && record.m_dropCapsCharCount <= 100
                           ? record.m_dropCapsCharCount
                           : 1;
    const int words = record.m_dropCapsWordCount;
    const wxRichTextRange range = paragraph->GetRange();
    long start = -1;
    long lastText = -1;
    int count = 0;
    int wordsSeen = 0;
    // The end is left out because a paragraph's last position is its own end and not a character.
    for (long position = range.GetStart(); position < range.GetEnd(); ++position) {
        const wxString text = paragraph->GetTextForRange(wxRichTextRange(position, position));
        // A position without text is not counted, but it still lies inside the range when letters
        // stand on both sides of it.
        if (text.empty())
            continue;
        const wxUniChar ch = text[0];
        if (start == -1) {
            if (IsDropCapsBlank(ch))
                continue;
            start = lastText = position;
            count = 1;
            // One letter must be settled here. The count is next tested at the second visible
            // character, where 2 >= 1 would hold and two letters would be covered.
            if (wanted == 1 && words == 0)
                return wxRichTextRange(start, start);
            continue;
        }
        ++count;
        // lastText still points at the last character before this blank, so the blank stays
        // outside the returned range.
        if (IsDropCapsBlank(ch)) {
            ++wordsSeen;
            if (words == 0 || wordsSeen >= words)
                return wxRichTextRange(start, lastText);
        } else if (words == 0 && count >= wanted) {
            return wxRichTextRange(start, position);
        }
        lastText = position;
    }
    if (start == -1)
        return none;
    // The paragraph ended before the wanted count was reached, so the range runs to its last
    // character.
    return wxRichTextRange(start, lastText);
}

// Only a leading dot marks a class name, so "margin: 0.1em" passes. The error text is left as it
// was when the result is true.
bool ValidateDropCapsCSS(const wxString& css, wxString& error)
{
    if (css.empty())
        return true;
    const size_t first = css.find_first_not_of(kCSSWhiteSpace);
    const bool classFirst = first != wxString::npos && css[first] == '.';
    if (!classFirst && css.Find('{') == wxNOT_FOUND)
        return true;
    error = "Custom CSS properties should not include a class name or curly brackets.";
    return false;
}

void MakeDropCapsPlaceholderValues(const RichTextAttributeRecord& record,
                                   const wxRichTextHTMLAdvHandler* handler, DropCapsNamedValues& values)
{
    // Mode 0 is the dropped capital and mode 1 small capitals. Another mode adds no values, so
    // SubstituteDropCapsPlaceholders then empties each declaration that has a placeholder.
    const int mode = record.m_dropCapsMode;
    if (mode != 0 && mode != 1)
        return;
    const bool kindle = IsKindle(handler);
    // The tables below have nine rows, for 2 to 10 lines. Another count falls back to 2, which
    // keeps the index lines - 2 between 0 and 8.
    const int lines = record.m_dropCapsLineCount >= 2 && record.m_dropCapsLineCount <= 10
                          ? record.m_dropCapsLineCount
                          : 2;
    static const char* const kFontSizes[] = {"280%", "460%", "600%", "760%", "940%",
                                             "1100%", "1250%", "1400%", "1550%"};
    struct KindleRow
    {
        const char* fontSize;
        const char* top;
        const char* bottom;
    };
    static const KindleRow kKindle[] = {
        {"320%", "-0.3225em", "-0.3245em"}, {"580%", "-0.41em", "-0.41em"}, {"660%", "-0.41em", "-0.41em"},
        {"815%", "-0.42em", "-0.42em"},     {"1150%", "-0.43em", "-0.43em"}, {"1300%", "-0.43em", "-0.43em"},
        {"1450%", "-0.45em", "-0.45em"},    {"1600%", "-0.48em", "-0.48em"}, {"1900%", "-0.5em", "-0.5em"}};
    const wxString& space = record.m_dropCapsSpaceToText;
    const bool drop = mode == 0;
    // Three lines pick index 1: "460%" in general and "580%" for Kindle. The row is also looked up
    // in small-capitals mode, where its values are not used.
    const KindleRow& row = kKindle[lines - 2];
    values.emplace_back("$FONT-SIZE$", !drop ? wxString("90%") : kindle ? wxString(row.fontSize) : wxString(kFontSizes[lines - 2]));
    values.emplace_back("$FONT-VARIANT$", drop ? wxString() : wxString("small-caps"));
    values.emplace_back("$FONT-WEIGHT$", drop && kindle ? wxString("normal") : wxString());
    values.emplace_back("$FLOAT$", drop ? wxString("left") : wxString());
    values.emplace_back("$MARGIN-TOP$", drop && kindle ? wxString(row.top) : wxString());
    values.emplace_back("$MARGIN-BOTTOM$", drop && kindle ? wxString(row.bottom) : wxString());
    // An empty value makes the rule writer leave the declaration out, so the reader's own default
    // applies.
    values.emplace_back("$MARGIN-LEFT$", wxString());
    // The writer's spacing is used in both modes. Only a dropped capital has a default of 0.1em;
    // small capitals without spacing get no right margin.
    values.emplace_back("$MARGIN-RIGHT$", drop && space.empty() ? wxString("0.1em") : space);
    values.emplace_back("$LINE-HEIGHT$", drop && !kindle ? wxString("90%") : wxString());
    values.emplace_back("$HEIGHT$", drop && !kindle ? wxString("0.75em") : wxString());
}

void SubstituteDropCapsPlaceholders(DropCapsNamedValues& properties, const DropCapsNamedValues& values)
{
    for (auto& property : properties) {
        if (property.second.Find('$') == wxNOT_FOUND)
            continue;
        wxString value = property.second;
        // Placeholders are replaced inside a longer value too: "0 $MARGIN-RIGHT$ 0 0" becomes "0
        // 0.1em 0 0". The dollar sign at the front keeps "$HEIGHT$" from matching inside
        // "$LINE-HEIGHT$".
        for (const auto& [placeholder, replacement] : values)
            value.Replace(placeholder, replacement);
        // What is left is a placeholder with no value in the list. An emptied value is skipped
        // when the rule is written, so the raw name does not reach the book.
        if (value.Find('$') != wxNOT_FOUND)
            value.clear();
        property.second = value;
    }
}

// False means that nothing was applied: no setting, no visible letter, no container or no style.
// The buffer serves only to supply a style sheet when the caller gives none.
bool PrepareDropCapsForHTML(wxRichTextBuffer& buffer, wxRichTextParagraph* paragraph,
                            wxRichTextStyleSheet* styleSheet, const RichTextAttributeRecord& record,
                            const wxString& configurationCSS, wxRichTextHTMLAdvHandler& handler)
{
    if (!record.HasDropCaps())
        return false;
    const wxRichTextRange range = GetDropCapsRange(paragraph, record);
    wxRichTextParagraphLayoutBox* container = ParentContainer(paragraph);
    if (range.GetStart() == -1 || range.GetEnd() == -1 || !container)
        return false;
    if (!styleSheet)
        styleSheet = buffer.GetStyleSheet();

    DropCapsNamedValues values;
    MakeDropCapsPlaceholderValues(record, &handler, values);
    // The paragraph's own CSS comes first, then the configuration's, then the built-in template.
    // Each is trimmed before the test, so blank text does not hide the next choice.
    wxString css = configurationCSS;
    const wxString custom = TrimCSS(record.m_dropCapsCustomCSS);
    if (!custom.empty())
        css = custom;
    css = TrimCSS(css);
    if (css.empty())
        css = GetDropCapsCSSTemplate();
    DropCapsNamedValues properties = ParseDeclarations(css);
    SubstituteDropCapsPlaceholders(properties, values);

    wxRichTextAttr letters;
    wxString styleToApply;
    bool makeStyle = true;
    if (!record.m_dropCapsCharStyle.empty()) {
        wxRichTextCharacterStyleDefinition* named =
            styleSheet ? styleSheet->FindCharacterStyle(record.m_dropCapsCharStyle, true) : nullptr;
        if (named) {
            letters = named->GetStyleMergedWithBase(styleSheet);
            // A style description holds plain text, then a bar, then custom CSS. With something
            // after the bar, the named style is applied as it stands and the declarations prepared
            // above are not used.
            const wxString& description = named->GetDescription();
            if (description.Find('|') != wxNOT_FOUND && !description.AfterFirst('|').empty()) {
                styleToApply = named->GetName();
                makeStyle = false;
            } else {
                // The named style has no CSS of its own, so its formatting, base styles included,
                // is turned into declarations. One is added only when its name is not there yet,
                // so the drop-capitals CSS wins. A property whose value was emptied still counts
                // as there.
                for (const auto& derived : ParseDeclarations(handler.CharacterCSS(letters))) {
                    bool present = false;
                    for (const auto& property : properties)
                        present = present || property.first == derived.first;
                    if (!present)
                        properties.push_back(derived);
                }
            }
        }
    } else {
        // The effect bits and the mask that says which of them count are separate values, and both
        // must be set for small capitals to show.
        letters.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        letters.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    }
    // Reached with nothing set when the named style was not found or has no formatting. The
    // automatic style then carries at least a normal weight.
    if (letters.GetFlags() == 0 && letters.GetTextBoxAttr().IsDefault())
        letters.SetFontWeight(wxFONTWEIGHT_NORMAL);

    if (makeStyle) {
        wxAutomaticStylesHelper styles(container);
        bool created = false;
        wxRichTextCharacterStyleDefinition* style = styles.FindOrCreateCharacterStyle(
            styleSheet, letters, record, wxString(), created, "Char Drop Caps", true);
        if (!style)
            return false;
        const wxString className = handler.MakeCSSClassName(style->GetName(), "C_");
        const bool kindle = IsKindle(&handler);
        wxString text;
        // A Kindle book gets the rule twice, under two media queries. The first has fixed sizes
        // and takes nothing from the declarations, and the second holds the generated rule.
        if (kindle) {
            text << "@media amzn-mobi\n{\n." << className << " { ";
            if (record.m_dropCapsMode == 0)
                text << "font-size: 3em; font-weight: bold;";
            else if (record.m_dropCapsMode == 1)
                text << "font-size: 90%; font-weight: bold; text-transform: uppercase;";
            text << " }\n}\n\n@media amzn-kf8\n{\n";
        }
        text << "." << className << " { ";
        // The separator follows each written declaration that is not last in the list. If the
        // later ones are all empty, the rule ends in a spare semicolon, which CSS allows.
        for (size_t i = 0; i < properties.size(); ++i) {
            if (properties[i].second.empty())
                continue;
            text << properties[i].first << ": " << properties[i].second;
            if (i + 1 < properties.size())
                text << "; ";
        }
        text << " }\n";
        // Closes the second media block, which was opened before the rule.
        if (kindle)
            text << "}\n";
        // The bar in front makes the whole rule custom CSS with an empty plain description, the
        // same form that is looked for in a named style above.
        style->SetDescription("|" + text);
        styleToApply = style->GetName();
    }
    if (styleToApply.empty())
        return false;
    wxRichTextAttr applied;
    // Only the style name is set. The reset flag below first clears the formatting the letters
    // had, so that it does not mix with the style.
    applied.SetCharacterStyleName(styleToApply);
    container->SetStyle(range, applied,
                        wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY | wxRICHTEXT_SETSTYLE_RESET);
    return true;
}

bool PrepareDropCapsForODT(wxRichTextBuffer& buffer, wxRichTextParagraph* paragraph,
                           wxRichTextStyleSheet* styleSheet, const RichTextAttributeRecord& record)
{
    // True here means that there is nothing left to do, not that something was changed.
    if (record.m_dropCapsMode != 1)
        return true;
    const wxRichTextRange range = GetDropCapsRange(paragraph, record);
    wxRichTextParagraphLayoutBox* container = ParentContainer(paragraph);
    if (range.GetStart() == -1 || range.GetEnd() == -1 || !container)
        return false;
    wxUnusedVar(buffer);
    wxUnusedVar(styleSheet);
    wxRichTextAttr attributes;
    // A named style replaces the bold small capitals altogether. Existing formatting on the
    // letters stays, because no reset flag is passed, unlike in the HTML case.
    if (!record.m_dropCapsCharStyle.empty()) {
        attributes.SetCharacterStyleName(record.m_dropCapsCharStyle);
    } else {
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        attributes.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        attributes.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    }
    container->SetStyle(range, attributes, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    return true;
}
