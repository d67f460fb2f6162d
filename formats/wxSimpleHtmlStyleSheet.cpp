/*
 * Turns CSS text into a flat list of style rules held as child records of a sheet, and answers
 * look-ups by selector or class name. A scan over shared state (the text, its length and a
 * position) reads selectors and declarations; each finished rule goes through AddRule, which
 * either merges it into an earlier rule or hands it to AppendRule. AppendRule also enters the rule
 * in a name index with a running number, which FindRule uses to choose the earlier of two matches.
 * Selectors are taken apart separately, on demand, from a rule's name.
 */
#include "formats/wxSimpleHtmlStyleSheet.h"

#include "foundation/StringHelpers.h"

#include <wx/tokenzr.h>

namespace {

bool IsCSSWhitespace(wxUniChar c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

wxString Trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

// Split at commas as the toolkit's tokenizer does by default: an empty item between two commas
// counts, one after the last comma does not.
wxArrayString SplitSelectors(const wxString& text)
{
    wxArrayString items;
    wxStringTokenizer tokens(text, ",");
    while (tokens.HasMoreTokens())
        items.Add(Trimmed(tokens.GetNextToken()));
    return items;
}

} // namespace

// Declarations are read through a temporary sheet because the scanner state lives in the sheet.
// The rule is not added to that sheet, so destroying it leaves the rule alone.
wxSimpleHtmlStyleRule::wxSimpleHtmlStyleRule(const wxString& name, const wxString& declarations, bool flag)
    : wxSimpleHtmlTag(name, wxSimpleHtmlTag_StyleRule), m_flag(flag)
{
    if (!declarations.empty()) {
        wxSimpleHtmlStyleSheet sheet("StyleSheet");
        sheet.ParseDeclarations(this, declarations);
    }
}

// The base copy brings name and declarations but no next link, so the copy can be appended to a
// sheet. The rich text attributes are cloned, since each rule owns its own object.
wxSimpleHtmlStyleRule::wxSimpleHtmlStyleRule(const wxSimpleHtmlStyleRule& other)
    : wxSimpleHtmlTag(other), m_flag(true), m_builtIn(other.m_builtIn), m_extraValue(other.m_extraValue),
      m_properties(other.m_properties)
{
    if (other.m_attributes)
        m_attributes = std::make_unique<wxRichTextAttr>(*other.m_attributes);
}

wxSimpleHtmlStyleRule::~wxSimpleHtmlStyleRule() = default;

void wxSimpleHtmlStyleRule::SetAttributes(const wxRichTextAttr& attributes)
{
    if (m_attributes)
        *m_attributes = attributes;
    else
        m_attributes = std::make_unique<wxRichTextAttr>(attributes);
}

// Returns a copy, or default attributes when none were set, so changing the result does not change
// the rule.
wxRichTextAttr wxSimpleHtmlStyleRule::GetAttributes() const
{
    return m_attributes ? *m_attributes : wxRichTextAttr();
}

// Compares names with regard to case, unlike the look-ups of the base class, and gives the first
// match or null.
wxSimpleHtmlAttribute* wxSimpleHtmlStyleRule::Find(const wxString& property) const
{
    for (wxSimpleHtmlAttribute* attribute = GetFirstAttribute(); attribute; attribute = attribute->GetNext())
        if (attribute->GetName() == property)
            return attribute;
    return nullptr;
}

// Splits one selector of a comma list into its parts. For "svg|a:hover" the namespace is "svg",
// the pseudo-class "hover" and the element "a"; for "input[type=text]" the element is "input", the
// attribute name "type" and its value "text".
bool wxSimpleHtmlSelector::Parse(int index)
{
    if (m_selector.Find(',') == wxNOT_FOUND)
        m_chosen = m_selector;
    else {
        const wxArrayString items = SplitSelectors(m_selector);
        if (index >= 0 && size_t(index) < items.GetCount())
            m_chosen = items[size_t(index)];
    }
    m_index = index;
    m_element.clear();
    m_namespace.clear();
    m_attributeName.clear();
    m_attributeValue.clear();
    m_pseudoClass.clear();
    m_isClass = false;
    // Selectors with descendants, children or siblings, such as "div p", are not taken apart. The
    // parts were cleared above, so nothing from an earlier call remains, and m_chosen still holds
    // the text that IsSimple tests.
    if (m_chosen.find_first_of(" >+") != wxString::npos)
        return false;
    wxString work = m_chosen;
    const int bar = work.Find('|');
    if (bar != wxNOT_FOUND) {
        m_namespace = work.Left(size_t(bar));
        work = work.Mid(size_t(bar) + 1);
    }
    const int colon = work.Find(':');
    if (colon != wxNOT_FOUND) {
        m_pseudoClass = work.Mid(size_t(colon) + 1);
        work = work.Left(size_t(colon));
    }
    const int bracket = work.Find('[');
    if (bracket != wxNOT_FOUND) {
        m_element = work.Left(size_t(bracket));
        wxString test = work.Mid(size_t(bracket) + 1);
        const int close = test.Find(']');
        if (close != wxNOT_FOUND)
            test = test.Left(size_t(close));
        const int equals = test.Find('=');
        // Without an equals sign, as in "[href]", the whole text in the brackets is the name and
        // the value stays empty.
        if (equals > 0) {
            m_attributeName = test.Left(size_t(equals));
            m_attributeValue = test.Mid(size_t(equals) + 1);
        } else
            m_attributeName = test;
    } else
        m_element = work;
    // Only a leading dot is removed: ".note" gives "note" with m_isClass set, while "p.note" stays
    // whole and is divided by SplitClasses.
    if (m_element.StartsWith(".")) {
        m_element = m_element.Mid(1);
        m_isClass = true;
    }
    return true;
}

bool wxSimpleHtmlSelector::IsSimple() const
{
    return m_chosen.find_first_of(" >+[:|") == wxString::npos;
}

int wxSimpleHtmlSelector::GetSelectorCount() const
{
    return int(m_selector.Freq(',')) + 1;
}

// Empty items before a dot are kept, so ".note" gives "" and "note", and "p.note" gives "p" and
// "note". The class is therefore the last item in both forms.
wxArrayString wxSimpleHtmlSelector::SplitClasses() const
{
    wxArrayString items;
    wxStringTokenizer tokens(m_chosen, ".", wxTOKEN_RET_EMPTY);
    while (tokens.HasMoreTokens())
        items.Add(Trimmed(tokens.GetNextToken()));
    return items;
}

wxString wxSimpleHtmlSelector::GetClassName() const
{
    if (HasClass()) {
        const wxArrayString items = SplitClasses();
        if (items.GetCount() > 1 && !items.Last().empty())
            return items.Last();
    }
    return m_element;
}

wxSimpleHtmlStyleSheet::wxSimpleHtmlStyleSheet(const wxString& name) : wxSimpleHtmlTag(name, wxSimpleHtmlTag_StyleSheet) {}

// The caller owns the sheet returned, and the sheet owns its rules.
wxSimpleHtmlStyleSheet* wxSimpleHtmlStyleSheet::CreateDefaultStyleSheet()
{
    static const char* const rules[][2] = {
        {"body", "font-family:'Times New Roman';margin-bottom:8pt;"},
        {"p", "font-size:12pt;"},
        {"h1", "font-size:18pt;font-weight:bold;margin-top:8pt;"},
        {"h2", "font-size:16pt;font-weight:bold;margin-top:8pt;"},
        {"h3", "font-size:14pt;font-weight:bold;margin-top:8pt;"},
        {"h4", "font-size:12pt;font-weight:bold;margin-top:8pt;"},
        {"h5", "font-size:10pt;font-weight:bold;margin-top:8pt;"},
        {"h6", "font-size:8pt;font-weight:bold;margin-top:8pt;"},
        {"td", "margin-bottom:0;"},
        {"th", "margin-bottom:0;"},
        {"caption", "margin-bottom:0;margin-top:0;text-align:center;"},
        {"center", "text-align:center;"},
        {"blockquote", "margin-left:1cm;"}};
    auto* sheet = new wxSimpleHtmlStyleSheet("StyleSheet");
    for (const auto& rule : rules) {
        auto* made = new wxSimpleHtmlStyleRule(rule[0], rule[1], true);
        // Marked before AddRule, which takes the rule over and may delete it; merging also reads
        // this mark.
        made->SetBuiltIn(true);
        sheet->AddRule(made, true);
    }
    return sheet;
}

// Outside the text the result is 0xFFFF, which equals none of the delimiters tested here. Callers
// can thus look one character ahead, or test for a brace at the end, without checking the length
// first.
wxUniChar wxSimpleHtmlStyleSheet::CharAt(int position) const
{
    return position >= 0 && position < m_length ? m_text[size_t(position)] : wxUniChar(0xFFFF);
}

bool wxSimpleHtmlStyleSheet::StartsWithNoCase(const wxString& text) const
{
    // The sign is tested before the conversion to size_t, where a negative position would become a
    // huge number.
    if (m_position < 0 || size_t(m_position) + text.length() > size_t(m_length))
        return false;
    return m_text.Mid(size_t(m_position), text.length()).IsSameAs(text, false);
}

void wxSimpleHtmlStyleSheet::SkipWhitespaceAndComments()
{
    while (!AtEnd() && IsCSSWhitespace(CharAt(m_position)))
        ++m_position;
    while (!AtEnd() && CharAt(m_position) == '/' && CharAt(m_position + 1) == '*') {
        m_position += 2;
        while (!AtEnd() && !(CharAt(m_position) == '*' && CharAt(m_position + 1) == '/'))
            ++m_position;
        if (!AtEnd())
            m_position += 2;
        while (!AtEnd() && IsCSSWhitespace(CharAt(m_position)))
            ++m_position;
    }
}

// Stops on the delimiter without consuming it, so the caller must step over it. At the end of the
// text the rest is returned, and a delimiter at the current position gives an empty string.
wxString wxSimpleHtmlStyleSheet::ReadUntil(const wxString& stops, bool stopAtWhitespace)
{
    const int start = m_position;
    while (!AtEnd()) {
        const wxUniChar c = CharAt(m_position);
        if (stops.Find(c) != wxNOT_FOUND || (stopAtWhitespace && IsCSSWhitespace(c)))
            break;
        ++m_position;
    }
    return m_text.Mid(size_t(start), size_t(m_position - start));
}

// Adds to the rules already held. The position restarts, but the rule and declaration counts do
// not, so the limits apply to all texts parsed into this sheet together. The result is true even
// when a limit stops the parse; m_truncated tells that.
bool wxSimpleHtmlStyleSheet::ParseStyleSheet(const wxString& css)
{
    m_text = css;
    m_position = 0;
    m_length = int(css.length());
    while (!AtEnd()) {
        SkipWhitespaceAndComments();
        if (AtEnd())
            break;
        if (StartsWithNoCase("@namespace") || StartsWithNoCase("@charset") || StartsWithNoCase("@import") ||
            StartsWithNoCase("@fontdef")) {
            ReadUntil(";", false);
            if (!AtEnd())
                ++m_position;
            continue;
        }
        const wxString selectorText = Trimmed(ReadUntil("{", false));
        // A block with no selector ends the parse, keeping the rules read so far.
        if (selectorText.empty())
            break;
        if (m_ruleCount >= kMaxRules || m_declarationCount >= kMaxDeclarations) {
            m_truncated = true;
            break;
        }
        const wxArrayString selectors = SplitSelectors(selectorText);
        // Made without declarations; the loop below fills it, and the other selectors of the list
        // then get copies.
        auto* rule = new wxSimpleHtmlStyleRule(selectors.IsEmpty() ? selectorText : selectors[0], wxString(), true);
        SkipWhitespaceAndComments();
        if (CharAt(m_position) == '{')
            ++m_position;
        while (true) {
            SkipWhitespaceAndComments();
            if (AtEnd() || CharAt(m_position) == '}')
                break;
            wxString name = ReadUntil(":", false);
            SkipWhitespaceAndComments();
            if (CharAt(m_position) == ':')
                ++m_position;
            name = Trimmed(name);
            SkipWhitespaceAndComments();
            const wxString value = Trimmed(ReadUntil(";}", false));
            SkipWhitespaceAndComments();
            if (CharAt(m_position) == ';')
                ++m_position;
            SkipWhitespaceAndComments();
            // Past the limit declarations are still scanned but dropped, so the position reaches
            // the closing brace. The count then stops the parse at the next rule.
            if (!name.empty() && ++m_declarationCount <= kMaxDeclarations)
                rule->AddAttribute(name, value);
        }
        if (CharAt(m_position) == '}')
            ++m_position;
        // Each font-face block stays a rule of its own. Its name counts as simple, so with merging
        // a second block would be folded into the first.
        if (selectorText == "@font-face") {
            AddRule(rule, false);
            continue;
        }
        // The copies come first because AddRule may delete the rule given to it. For "h1, h2" on
        // an empty sheet, h2 is therefore appended before h1.
        for (size_t i = 1; i < selectors.GetCount(); ++i) {
            auto* copy = new wxSimpleHtmlStyleRule(*rule);
            copy->SetName(selectors[i]);
            AddRule(copy, true);
        }
        AddRule(rule, true);
    }
    return true;
}

// Replaces the rule's declarations and overwrites the sheet's scan state, so it must not be called
// on a sheet in the middle of its own parse.
bool wxSimpleHtmlStyleSheet::ParseDeclarations(wxSimpleHtmlStyleRule* rule, const wxString& declarations)
{
    rule->ClearAttributes();
    m_text = declarations;
    m_position = 0;
    m_length = int(declarations.length());
    while (!AtEnd()) {
        SkipWhitespaceAndComments();
        if (AtEnd())
            break;
        // The name also ends at white space and the colon is optional: "color red;" gives the name
        // "color" and the value "red".
        const wxString name = Trimmed(ReadUntil(":", true));
        if (name.empty())
            break;
        SkipWhitespaceAndComments();
        if (CharAt(m_position) == ':')
            ++m_position;
        SkipWhitespaceAndComments();
        const wxString value = Trimmed(ReadUntil(";}", false));
        if (CharAt(m_position) == ';')
            ++m_position;
        SkipWhitespaceAndComments();
        rule->AddAttribute(name, value);
    }
    return true;
}

// Takes ownership. When a simple selector already has a rule, the declarations move there and the
// given rule is deleted, so the caller must not use the pointer afterwards.
void wxSimpleHtmlStyleSheet::AddRule(wxSimpleHtmlStyleRule* rule, bool merge)
{
    wxSimpleHtmlSelector selector(rule->GetName());
    selector.Parse(0);
    if (merge && selector.IsSimple()) {
        if (wxSimpleHtmlStyleRule* existing = FindRule(rule->GetName())) {
            MergeAttributes(existing, rule);
            delete rule;
            return;
        }
    }
    AppendRule(rule);
}

// The index keeps the name as it is now and a plain pointer to the child. Renaming or removing a
// rule later would leave the index out of step with the list.
void wxSimpleHtmlStyleSheet::AppendRule(wxSimpleHtmlStyleRule* rule)
{
    AppendTag(rule);
    m_index.emplace(rule->GetName(), std::make_pair(m_ruleCount++, rule));
}

// The cast relies on every child being a style rule, so nothing else may be appended to a sheet.
wxSimpleHtmlStyleRule* wxSimpleHtmlStyleSheet::GetFirstRule() const
{
    return static_cast<wxSimpleHtmlStyleRule*>(GetFirstChild());
}

wxSimpleHtmlStyleRule* wxSimpleHtmlStyleSheet::GetNextRule(const wxSimpleHtmlStyleRule* rule)
{
    return static_cast<wxSimpleHtmlStyleRule*>(rule->GetNext());
}

// Tries the name as given and with a dot in front, and prefers the rule appended first. With
// ".note" numbered 2 and "note" numbered 5, looking up "note" gives ".note".
wxSimpleHtmlStyleRule* wxSimpleHtmlStyleSheet::FindRule(const wxString& name) const
{
    const auto exact = m_index.find(name);
    const auto asClass = m_index.find(wxS(".") + name);
    if (exact == m_index.end())
        return asClass == m_index.end() ? nullptr : asClass->second.second;
    if (asClass == m_index.end() || exact->second.first < asClass->second.first)
        return exact->second.second;
    return asClass->second.second;
}

void wxSimpleHtmlStyleSheet::MergeAttributes(wxSimpleHtmlStyleRule* target, const wxSimpleHtmlStyleRule* source)
{
    for (wxSimpleHtmlAttribute* attribute = source->GetFirstAttribute(); attribute; attribute = attribute->GetNext())
        target->AddAttribute(attribute->GetName(), attribute->GetValue());
    // The result counts as built in only while both rules are, so merging in a rule without the
    // mark clears it.
    target->SetBuiltIn(target->IsBuiltIn() && source->IsBuiltIn());
}

// Gathers the declarations for a class attribute into one new rule, word by word in the order
// written. For "note big" with rules ".note" and "p.big", the first word matches directly and the
// second through "p.big". The sheet owns the rule returned.
wxSimpleHtmlStyleRule* wxSimpleHtmlStyleSheet::CreateRuleForClasses(const wxString& classes, const wxString& name)
{
    auto* rule = new wxSimpleHtmlStyleRule(name, wxString(), true);
    wxStringTokenizer words(classes, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = Trimmed(words.GetNextToken());
        if (word.empty())
            continue;
        for (const wxString& candidate : {word, "span." + word, "p." + word, "div." + word, "img." + word}) {
            if (const wxSimpleHtmlStyleRule* found = FindRule(candidate)) {
                MergeAttributes(rule, found);
                break;
            }
        }
    }
    // Appended after the look-ups, so the new rule cannot be found as its own source, and without
    // merging, so it stays separate even when its name is taken.
    AppendRule(rule);
    return rule;
}

// Walks the rules in order and returns the first simple one that fits, comparing with regard to
// case. For "note", a rule "p.note" matched by its last item adds "p" to elements. The array is
// not cleared first, and a null result leaves it unchanged.
wxSimpleHtmlStyleRule* wxSimpleHtmlStyleSheet::FindRuleForClass(const wxString& className,
                                                                wxArrayString& elements) const
{
    for (wxSimpleHtmlStyleRule* rule = GetFirstRule(); rule; rule = GetNextRule(rule)) {
        wxSimpleHtmlSelector selector(rule->GetName());
        selector.Parse(0);
        if (!selector.IsSimple())
            continue;
        if (selector.GetElement() == className)
            return rule;
        if (selector.HasClass()) {
            wxArrayString items = selector.SplitClasses();
            if (!items.IsEmpty() && items.Last() == className) {
                items.RemoveAt(items.GetCount() - 1);
                for (const wxString& item : items)
                    elements.Add(item);
                return rule;
            }
        }
    }
    return nullptr;
}
