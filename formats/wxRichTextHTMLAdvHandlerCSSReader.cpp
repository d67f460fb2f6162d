// The reader's side of CSS: declarations of style-sheet rules and style attributes into rich-text
// attributes, and the lengths, colours, borders, font families and class names they are made of.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxSimpleHtmlStyleSheet.h"

#include <wx/fontenum.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <climits>
#include <cmath>

namespace {

// The leading decimal number of a CSS value: optional blanks and sign, digits, "." or "," and more
// digits; what follows (a unit) is not read. 0 when there is none.
double LeadingNumber(const wxString& text)
{
    // The text is scanned by hand, so the result doesn't depend on the locale's decimal separator.
    // "-1.25em" sets the sign, reads 1, then adds 2 * 0.1 and 5 * 0.01 and stops at the "e", which
    // gives -1.25.
    size_t i = 0;
    const size_t length = text.length();
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Set once a digit is seen on either side of the separator, so ".5" counts as a number while
    // "auto", "-" or "." doesn't.
    double value = 0;
    bool any = false;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + int(text[i] - '0');
        any = true;
    }
    if (i < length && (text[i] == '.' || text[i] == ',')) {
        double scale = 0.1;
        // The scale shrinks tenfold with each digit read, so every further decimal adds a smaller
        // share. Exponents aren't understood: reading ends at the first character that is not a
        // digit.
        for (++i; i < length && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) {
            value += int(text[i] - '0') * scale;
            any = true;
        }
    }
    if (!any)
        return 0;
    return negative ? -value : value;
}

// Values from outside may be of any size: converted to int they saturate instead of overflowing.
int ToInt(double value)
{
    // NaN fails both range comparisons below and would reach the cast, where converting it to int
    // is undefined.
    if (std::isnan(value))
        return 0;
    // The limits themselves are caught here too, so the final cast only sees values that fit an
    // int, and it drops their fraction.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// Adds a half before ToInt cuts off the fraction, so 12.7 becomes 13 and 12.4 becomes 12. The unit
// is whatever the caller scaled to: tenths of a millimetre, hundredths of a point or, for font
// sizes, whole points.
int RoundedTenths(double value)
{
    return ToInt(value + 0.5);
}

// The leading whole number: digits after optional blanks and sign; anything after them, a fraction
// included, is dropped.
int LeadingWholeNumber(const wxString& text)
{
    return ToInt(LeadingNumber(text.BeforeFirst('.').BeforeFirst(',')));
}

// An effect takes two bits: one in the effect flags says that the style specifies it, one in the
// effects says whether it is on. Switching off therefore still sets the flag bit and clears only
// the value, which keeps "explicitly off" distinct from "not mentioned". Other effects already
// recorded are kept.
void SetEffect(wxRichTextAttr& attributes, int effect, bool on)
{
    attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | effect);
    attributes.SetTextEffects(on ? (attributes.GetTextEffects() | effect) : (attributes.GetTextEffects() & ~effect));
    attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_EFFECTS);
}

// An empty name leaves the bullet name held by the attributes as it is; the numbered styles pass
// one because they need no symbol.
void SetBullet(wxRichTextAttr& attributes, int style, const wxString& name)
{
    attributes.SetBulletStyle(style);
    if (!name.empty())
        attributes.SetBulletName(name);
}

// The index of a name here is the side number that Side() takes, so the two orders must change
// together.
const wxChar* const kSideNames[] = {wxT("top"), wxT("right"), wxT("bottom"), wxT("left")};

// Returns a reference into the given borders, so whatever the caller changes takes effect in
// place. Numbers other than 0 to 2 all mean the left side.
wxTextAttrBorder& Side(wxTextAttrBorders& borders, int side)
{
    switch (side) {
    case 0:
        return borders.GetTop();
    case 1:
        return borders.GetRight();
    case 2:
        return borders.GetBottom();
    default:
        return borders.GetLeft();
    }
}

// Properties that are known but have no counterpart here. They are passed over silently, whereas a
// name missing from both this list and the chain in ApplyCSSDeclarations is reported to the user.
bool IsIgnoredProperty(const wxString& name)
{
    static const wxChar* const ignored[] = {
        wxT("font"), wxT("list-style-position"), wxT("list-style"), wxT("text-shadow"), wxT("unicode-bidi"),
        wxT("word-spacing"), wxT("background-image"), wxT("background-repeat"), wxT("background-attachment"),
        wxT("background-position"), wxT("visibility"), wxT("display"), wxT("position"), wxT("z-index"),
        wxT("clip"), wxT("cursor"), wxT("overflow")};
    for (const wxChar* candidate : ignored)
        if (name == candidate)
            return true;
    return false;
}

// Works on its own copy. Blanks go first, as a quote is only recognised at the very ends; each end
// then loses at most one quote, whether or not the two match.
wxString StripQuotes(wxString name)
{
    name.Trim(true).Trim(false);
    if (!name.empty() && (name[0] == '"' || name[0] == '\''))
        name.erase(0, 1);
    if (!name.empty() && (name.Last() == '"' || name.Last() == '\''))
        name.RemoveLast();
    return name;
}

} // namespace

// Turns a CSS length into a dimension with units. Absolute units and ems become whole tenths of a
// millimetre, while percentages and pixels keep their own unit. pointsAsHundredths keeps points as
// hundredths of a point, which borders, corner radii and shadows ask for because their sizes are
// too small for tenths of a millimetre: 0.5pt is kept as 50 instead of being cut to 1 tenth.
wxTextAttrDimension wxRichTextHTMLAdvHandler::CSSLengthToDimension(const wxString& value, bool pointsAsHundredths)
{
    // These keywords must leave before the unit tests: "initial" and "inherit" contain "in" and
    // would otherwise be read as 0 inches. The default dimension is not valid, which is how
    // callers can tell "no length" from a length of 0.
    if (value == wxS("initial") || value == wxS("auto") || value == wxS("inherit"))
        return wxTextAttrDimension();
    const double n = LeadingNumber(value);
    // Units are looked for anywhere in the text and the first match wins, so the order of these
    // tests is part of the result.
    if (value.Contains(wxS("mm")))
        return wxTextAttrDimension(RoundedTenths(n * 10), wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (value.Contains(wxS("cm")))
        return wxTextAttrDimension(RoundedTenths(n * 100), wxTEXT_ATTR_UNITS_TENTHS_MM);
    // An inch has 25.4 mm, that is 254 tenths, so "0.5in" gives 127.
    if (value.Contains(wxS("in")))
        return wxTextAttrDimension(RoundedTenths(n * 254), wxTEXT_ATTR_UNITS_TENTHS_MM);
    // Dividing by the ems per millimetre gives millimetres. With 0.25 ems per millimetre, "2em" is
    // 8 mm and is stored as 80 tenths.
    if (value.Contains(wxS("em")))
        return wxTextAttrDimension(RoundedTenths(n / m_emsPerMM * 10), wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (value.Contains(wxS("%")))
        return wxTextAttrDimension(ToInt(n), wxTEXT_ATTR_UNITS_PERCENTAGE);
    if (value.Contains(wxS("pt"))) {
        if (pointsAsHundredths)
            return wxTextAttrDimension(RoundedTenths(n * 100), wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
        // A point is 1/72 inch and an inch is 254 tenths of a millimetre. This branch truncates:
        // "12pt" is 42.33 tenths and becomes 42.
        return wxTextAttrDimension(ToInt(n * 254 / 72), wxTEXT_ATTR_UNITS_TENTHS_MM);
    }
    if (value.Contains(wxS("px")))
        return wxTextAttrDimension(ToInt(n), wxTEXT_ATTR_UNITS_PIXELS);
    // What starts at the first letter is taken as the unit for the message. A bare number such as
    // "0" has no letter, so the unit stays empty and the number is taken as pixels without a
    // message; "5vh" is reported and becomes 5 pixels.
    size_t letter = 0;
    while (letter < value.length() && !wxIsalpha(value[letter]))
        ++letter;
    wxString unit = value.Mid(letter);
    unit.Trim(true).Trim(false);
    if (!unit.empty())
        AddMessage(wxString::Format(_("Sorry, did not recognize units %s. Assuming pixels."), unit));
    return wxTextAttrDimension(LeadingWholeNumber(value), wxTEXT_ATTR_UNITS_PIXELS);
}

// The counterpart of CSSLengthToDimension for paragraph indents and spacing, which are plain
// numbers without a unit. It returns millimetres, which ApplyCSSDeclarations multiplies by 10, and
// it reports nothing. Keywords such as "auto" have no digits and come out as 0.
double wxRichTextHTMLAdvHandler::CSSLengthToMillimetres(const wxString& value) const
{
    const double n = LeadingNumber(value);
    if (value.Contains(wxS("mm")))
        return n;
    if (value.Contains(wxS("cm")))
        return n * 10;
    if (value.Contains(wxS("in")))
        return n * 25.4;
    if (value.Contains(wxS("em")))
        return n / m_emsPerMM;
    // A percentage is taken as a share of one em: "50%" is half an em in millimetres.
    if (value.Contains(wxS("%")))
        return n / m_emsPerMM / 100;
    // Millimetres per point, so "72pt" comes to about 25.4 mm.
    if (value.Contains(wxS("pt")))
        return n * 0.352783462;
    // Pixels and bare numbers count as a tenth of a millimetre each. After the caller's
    // multiplication by 10, "20px" is an indent of 20.
    return n * 0.1;
}

// Returns an invalid colour for whatever can't be read, so callers must test IsOk() before they
// use the result. The rgb() form is taken apart here; hex values, names and other notations go to
// wxColour::Set.
wxColour wxRichTextHTMLAdvHandler::CSSColourFromString(const wxString& value)
{
    if (value.empty() || value == wxS("inherit"))
        return wxColour();
    if (!value.StartsWith(wxS("#")) && value.Lower().StartsWith(wxS("rgb("))) {
        const int open = value.Find('(');
        // The closing parenthesis is searched for from the end, the opening one from the start. A
        // missing or misplaced one gives no colour.
        const int close = value.Find(')', true);
        if (open == wxNOT_FOUND || close == wxNOT_FOUND || close < open)
            return wxColour();
        wxArrayString parts;
        // Empty fields are kept, so the count below reflects the commas: "rgb(1,,3)" has three
        // parts, the middle one reading as 0, while "rgb(1,2)" has two and is refused.
        wxStringTokenizer tokens(value.Mid(size_t(open) + 1, size_t(close - open - 1)), ",", wxTOKEN_RET_EMPTY_ALL);
        while (tokens.HasMoreTokens())
            parts.Add(tokens.GetNextToken());
        if (parts.GetCount() != 3)
            return wxColour();
        int channels[3];
        for (size_t i = 0; i < 3; ++i) {
            long number = LeadingWholeNumber(parts[i]);
            // Percentages are scaled to 0..255 in whole numbers: 100% gives 255 and 50% gives 127.
            if (parts[i].Contains(wxS("%")))
                number = number * 255 / 100;
            channels[i] = int(number & 0xFF);
        }
        return wxColour(channels[0], channels[1], channels[2]);
    }
    wxColour colour;
    // A name the toolkit does not know is no colour, and nothing to complain about.
    wxLogNull quiet;
    if (!colour.Set(value))
        return wxColour();
    return colour;
}

// Changes nothing but the style, and leaves even that alone when the word is not in the table.
void wxRichTextHTMLAdvHandler::ParseCSSBorderStyle(wxTextAttrBorder& border, const wxString& value)
{
    static const wxChar* const styles[] = {wxT("solid"), wxT("dotted"), wxT("dashed"), wxT("double"),
                                           wxT("groove"), wxT("ridge"), wxT("inset"), wxT("outset")};
    for (size_t i = 0; i < WXSIZEOF(styles); ++i)
        if (value == styles[i]) {
            // The table follows the order of wxWidgets' border style constants, in which 0 is
            // "none" and solid is 1. Reordering the table would silently change the styles.
            border.SetStyle(int(i) + 1);
            return;
        }
}

// Reads the shorthand by position: width, then style, then colour, as in "1pt solid #000000".
// Parts that are absent, or a width or colour that can't be read, leave what the border already
// holds.
void wxRichTextHTMLAdvHandler::ParseCSSBorder(wxTextAttrBorder& border, const wxString& value)
{
    wxString text = value;
    text.Trim(true).Trim(false);
    // "none" clears the border entirely, including a width, style or colour set by an earlier
    // declaration.
    if (text == wxS("none")) {
        border.Reset();
        return;
    }
    wxArrayString parts;
    // This tokenizer mode treats a run of blanks as one separator, so extra spaces don't shift the
    // positions of the parts.
    wxStringTokenizer tokens(text, " ", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        parts.Add(tokens.GetNextToken());
    if (parts.GetCount() > 0) {
        // Points are kept as hundredths here, so "0.5pt" becomes a width of 50.
        const wxTextAttrDimension width = CSSLengthToDimension(parts[0], true);
        if (width.IsValid())
            border.SetWidth(width);
    }
    if (parts.GetCount() > 1)
        ParseCSSBorderStyle(border, parts[1]);
    if (parts.GetCount() > 2) {
        wxColour colour;
        wxLogNull quiet;
        if (colour.Set(parts[2]))
            border.SetColour(colour);
    }
}

// Listing the system's fonts is slow, so it is done on first use and the list is kept for the rest
// of the run. Fonts installed later aren't noticed. An empty result is not remembered: the next
// call asks again.
const wxArrayString& wxRichTextHTMLAdvHandler::InstalledFaceNames()
{
    static wxArrayString names;
    if (names.IsEmpty())
        names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    return names;
}

// Picks one face from the comma-separated list, depending on m_fontSubstitutionMethod. Modes 0, 2
// and 3 first look for a listed face that is installed. Failing that, 0 takes the first name, 2
// consults the import substitutions and 3 the handler's own. Modes 1 and 4 go straight to the
// import table and the handler's own table respectively.
void wxRichTextHTMLAdvHandler::ParseCSSFontFamily(const wxString& value, wxRichTextAttr& attributes)
{
    wxArrayString names;
    wxStringTokenizer tokens(value, ",");
    while (tokens.HasMoreTokens()) {
        const wxString name = StripQuotes(tokens.GetNextToken());
        if (!name.empty() && name != wxS("inherit"))
            names.Add(name);
    }
    // With only "inherit" or empty entries the attributes keep their face; the code below relies
    // on there being a first name.
    if (names.IsEmpty())
        return;
    const wxArrayString& installed = InstalledFaceNames();
    // Index() compares with case, so a name counts as installed only when it is spelled exactly as
    // the system lists it.
    auto isInstalled = [&installed](const wxString& name) { return installed.Index(name) != wxNOT_FOUND; };
    const int mode = m_fontSubstitutionMethod;
    if (mode != 1 && mode != 4) {
        for (const wxString& name : names)
            if (isInstalled(name)) {
                attributes.SetFontFaceName(name);
                return;
            }
    }
    // Values outside 0 to 4 behave like 0, so an unexpected setting still yields a face.
    if (mode == 0 || mode < 0 || mode > 4) {
        attributes.SetFontFaceName(names[0]);
        return;
    }
    // Each round sets the face at once and stops at the first installed one. When no candidate is
    // installed, the one from the last name in the list remains.
    for (const wxString& name : names) {
        wxString face = name;
        if (mode == 1 || mode == 2) {
            // The import table may be null; the listed name then stands for itself, as it does
            // when the table has no substitute for it.
            if (m_importFontSubstitutions && !(mode == 2 && isInstalled(name))) {
                // A substitute may itself be a comma-separated list, of which the first entry is
                // used, without its quotes.
                const wxString substitute = m_importFontSubstitutions->Lookup(name);
                if (!substitute.empty())
                    face = StripQuotes(substitute.BeforeFirst(','));
            }
        } else
            face = StripQuotes(m_fontSubstitutions.Lookup(name).BeforeFirst(','));
        attributes.SetFontFaceName(face);
        if (isInstalled(face))
            return;
    }
}

// Returns the marker at the start of a class name, or an empty string when there is none.
// UnescapeCSSClassName takes the result to know what to cut off.
wxString wxRichTextHTMLAdvHandler::GetCSSClassPrefix(const wxString& selector)
{
    wxString name = selector;
    // The dot of a class selector is dropped, but a selector consisting of just "." stays as it
    // is.
    if (name.length() > 1 && name.StartsWith(wxS(".")))
        name = name.Mid(1);
    for (const char* prefix : {"P_", "C_", "B_"})
        if (name.StartsWith(prefix))
            return prefix;
    return wxString();
}

// Turns a class name back into a style name: the dot and the prefix are removed, then the words
// standing for punctuation are replaced, then the underscores. ".C_Notes_COMMA__Long" with the
// prefix "C_" becomes "Notes_COMMA__Long", then "Notes,_Long" and at last "Notes, Long".
wxString wxRichTextHTMLAdvHandler::UnescapeCSSClassName(const wxString& selector, const wxString& prefix)
{
    wxString name = selector;
    if (name.length() > 1 && name.StartsWith(wxS(".")))
        name = name.Mid(1);
    if (!prefix.empty() && name.StartsWith(prefix))
        name = name.Mid(prefix.length());
    static const wxChar* const escapes[][2] = {
        {wxT("_And_"), wxT("+")},          {wxT("_COMMA_"), wxT(",")},        {wxT("_STOP_"), wxT(".")},
        {wxT("_SEMICOLON_"), wxT(";")},    {wxT("_COLON_"), wxT(":")},        {wxT("_HASH_"), wxT("#")},
        {wxT("_OPENPAR_"), wxT("(")},      {wxT("_CLOSEPAR_"), wxT(")")},     {wxT("_OPENSQ_"), wxT("[")},
        {wxT("_CLOSESQ_"), wxT("]")},      {wxT("_OPENCURLY_"), wxT("{")},    {wxT("_CLOSECURLY_"), wxT("}")},
        {wxT("_PIPE_"), wxT("|")},         {wxT("_PERCENT_"), wxT("%")},      {wxT("_STAR_"), wxT("*")},
        {wxT("_DOLLAR_"), wxT("$")},       {wxT("_AMPERSAND_"), wxT("&")},    {wxT("_DOUBLEQUOTE_"), wxT("\"")},
        {wxT("_SINGLEQUOTE_"), wxT("'")},  {wxT("_SLASH_"), wxT("/")},        {wxT("_BACKSLASH_"), wxT("\\")},
        {wxT("_AT_"), wxT("@")},           {wxT("_TILDE_"), wxT("~")},        {wxT("_LT_"), wxT("<")},
        {wxT("_GT_"), wxT(">")},           {wxT("_QUERY_"), wxT("?")},        {wxT("_EXCLAMATION_"), wxT("!")}};
    // Matching is case-sensitive, so "_AT_" becomes "@" while "_at_" is left to become " at ".
    for (const auto& escape : escapes)
        name.Replace(escape[0], escape[1]);
    // This must come last: the escapes are delimited by underscores and could no longer be found
    // once those are blanks.
    name.Replace("_", " ");
    return name;
}

wxString wxRichTextHTMLAdvHandler::StyleNameFromClass(const wxString& selector)
{
    return UnescapeCSSClassName(selector, GetCSSClassPrefix(selector));
}

// Adds the rule's declarations to attributes that may already hold values, in the order of the
// rule, so a later declaration overrides an earlier one for the same setting. What has no place in
// the attributes goes to properties; captionSide changes only when the rule names a side.
// Unreadable values are skipped or reported, and the result is true in every case.
bool wxRichTextHTMLAdvHandler::ApplyCSSDeclarations(const wxSimpleHtmlStyleRule& rule, wxRichTextAttr& attributes,
                                                    int& captionSide, wxRichTextProperties& properties)
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    const wxSimpleHtmlAttribute* marginLeft = rule.Find(wxS("margin-left"));
    const wxSimpleHtmlAttribute* textIndent = rule.Find(wxS("text-indent"));
    // Both declarations feed a single call, so they are looked up together before the loop. An
    // "auto" margin alone sets no indent, since it only matters for centring.
    if ((marginLeft && marginLeft->GetValue() != wxS("auto")) || textIndent) {
        const int left = marginLeft ? ToInt(CSSLengthToMillimetres(marginLeft->GetValue()) * 10) : 0;
        const int indent = textIndent ? ToInt(CSSLengthToMillimetres(textIndent->GetValue()) * 10) : 0;
        // wxWidgets takes the indent of the first line and the offset of the following lines from
        // it. A margin of 10mm with a text-indent of 5mm gives 150 and -50: the first line starts
        // at 150 and the rest at 100. A text-indent of -5mm gives 50 and 50, a hanging indent.
        attributes.SetLeftIndent(left + indent, -indent);
    }
    bool leftAuto = false;
    bool rightAuto = false;
    for (const wxSimpleHtmlAttribute* declaration = rule.GetFirstAttribute(); declaration;
         declaration = declaration->GetNext()) {
        const wxString& name = declaration->GetName();
        const wxString& value = declaration->GetValue();
        // Already dealt with above, together with margin-left; without this it would end up as an
        // unrecognised attribute.
        if (name == wxS("text-indent"))
            continue;
        if (name == wxS("margin-left")) {
            // The paragraph indent was set before the loop, so only the box margin remains. A
            // margin in points counts as an indent alone and leaves the box margin untouched;
            // other units set both.
            if (value == wxS("auto"))
                leftAuto = true;
            else if (!value.Contains(wxS("pt")))
                box.GetMargins().GetLeft() = CSSLengthToDimension(value);
        } else if (name == wxS("margin-right")) {
            if (value == wxS("auto"))
                rightAuto = true;
            else if (!value.Contains(wxS("pt")))
                box.GetMargins().GetRight() = CSSLengthToDimension(value);
            // The right indent is set for every unit, points included, in tenths of a millimetre;
            // "auto" resets it to 0.
            attributes.SetRightIndent(value == wxS("auto") ? 0 : ToInt(CSSLengthToMillimetres(value) * 10));
        } else if (name == wxS("margin-top") || name == wxS("margin-bottom")) {
            const bool top = name == wxS("margin-top");
            if (!value.Contains(wxS("pt")))
                (top ? box.GetMargins().GetTop() : box.GetMargins().GetBottom()) = CSSLengthToDimension(value);
            // Spacing before or after the paragraph is set whatever the unit, while the box margin
            // above is skipped for points.
            const int spacing = ToInt(CSSLengthToMillimetres(value) * 10);
            if (top)
                attributes.SetParagraphSpacingBefore(spacing);
            else
                attributes.SetParagraphSpacingAfter(spacing);
        } else if (name == wxS("margin")) {
            // The shorthand sets the four box margins only; paragraph indents and spacing are left
            // as they are.
            const wxTextAttrDimension length = CSSLengthToDimension(value);
            box.GetMargins().GetLeft() = box.GetMargins().GetRight() = box.GetMargins().GetTop() =
                box.GetMargins().GetBottom() = length;
        } else if (name.StartsWith(wxS("padding-"))) {
            const wxString side = name.Mid(8);
            wxTextAttrDimensions& padding = box.GetPadding();
            if (side == wxS("left"))
                padding.GetLeft() = CSSLengthToDimension(value);
            else if (side == wxS("right"))
                padding.GetRight() = CSSLengthToDimension(value);
            else if (side == wxS("top"))
                padding.GetTop() = CSSLengthToDimension(value);
            else if (side == wxS("bottom"))
                padding.GetBottom() = CSSLengthToDimension(value);
            else
                AddMessage(wxString::Format(_("Unrecognised CSS attribute %s."), name));
        } else if (name == wxS("padding") || name == wxS("border-spacing")) {
            // Cell spacing has no setting of its own here and is stored as padding, so of
            // "padding" and "border-spacing" in one rule the later one wins.
            const wxTextAttrDimension length = CSSLengthToDimension(value);
            box.GetPadding().GetLeft() = box.GetPadding().GetRight() = box.GetPadding().GetTop() =
                box.GetPadding().GetBottom() = length;
        } else if (name == wxS("width")) {
            box.GetWidth() = CSSLengthToDimension(value);
        } else if (name == wxS("height")) {
            box.GetHeight() = CSSLengthToDimension(value);
        } else if (name == wxS("min-width")) {
            box.GetMinSize().GetWidth() = CSSLengthToDimension(value);
        } else if (name == wxS("min-height")) {
            box.GetMinSize().GetHeight() = CSSLengthToDimension(value);
        } else if (name == wxS("max-width")) {
            box.GetMaxSize().GetWidth() = CSSLengthToDimension(value);
        } else if (name == wxS("max-height")) {
            box.GetMaxSize().GetHeight() = CSSLengthToDimension(value);
        } else if (name == wxS("left")) {
            box.GetPosition().GetLeft() = CSSLengthToDimension(value);
        } else if (name == wxS("right")) {
            box.GetPosition().GetRight() = CSSLengthToDimension(value);
        } else if (name == wxS("top")) {
            box.GetPosition().GetTop() = CSSLengthToDimension(value);
        } else if (name == wxS("bottom")) {
            box.GetPosition().GetBottom() = CSSLengthToDimension(value);
        } else if (name == wxS("text-align")) {
            if (value == wxS("center"))
                attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
            else if (value == wxS("left"))
                attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
            else if (value == wxS("right"))
                attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
            else if (value == wxS("justify"))
                attributes.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
        } else if (name == wxS("line-height")) {
            if (value == wxS("normal"))
                attributes.SetLineSpacing(10);
            else if (value.Contains(wxS("%"))) {
                // Line spacing is in tenths of a line: 150% gives 15, and 10 is single spacing.
                int spacing = ToInt(LeadingNumber(value.BeforeFirst('%')) / 10);
                // A percentage under 10 truncates to 0, so the number itself is checked as well:
                // "5%" is a real value and is raised to 10, whereas "0%" or text without a number
                // sets nothing. "90%" gives 9 and is raised to 10 too.
                if (spacing != 0 || LeadingNumber(value.BeforeFirst('%')) != 0) {
                    if (spacing < 10)
                        spacing = 10;
                    attributes.SetLineSpacing(spacing);
                }
            }
        } else if (name == wxS("font-weight")) {
            if (value == wxS("bold") || value == wxS("bolder"))
                attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
            else if (value == wxS("light") || value == wxS("lighter"))
                attributes.SetFontWeight(wxFONTWEIGHT_LIGHT);
            else if (value == wxS("normal"))
                attributes.SetFontWeight(wxFONTWEIGHT_NORMAL);
        } else if (name == wxS("font-style")) {
            if (value == wxS("italic"))
                attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
            else if (value == wxS("oblique"))
                attributes.SetFontStyle(wxFONTSTYLE_SLANT);
            else if (value == wxS("normal"))
                attributes.SetFontStyle(wxFONTSTYLE_NORMAL);
        } else if (name == wxS("font-family")) {
            // A mask without font faces: the book's faces are not to become the project's.
            if (m_characterAttributeMask & wxTEXT_ATTR_FONT_FACE)
                ParseCSSFontFamily(value, attributes);
        } else if (name == wxS("font-size")) {
            // Fixed point sizes for the CSS keywords. "smaller" and "larger" are fixed as well and
            // don't depend on the surrounding size.
            static const struct
            {
                const wxChar* keyword;
                int points;
            } keywords[] = {{wxT("xx-small"), 5}, {wxT("x-small"), 8}, {wxT("small"), 10},  {wxT("medium"), 12},
                            {wxT("large"), 14},   {wxT("x-large"), 16}, {wxT("xx-large"), 18}, {wxT("smaller"), 10},
                            {wxT("larger"), 14}};
            bool done = false;
            for (const auto& keyword : keywords)
                if (value == keyword.keyword) {
                    attributes.SetFontPointSize(keyword.points);
                    done = true;
                }
            const double n = LeadingNumber(value);
            // Keywords and "inherit" need the empty branch: "inherit" contains "in" and would be
            // read as 0 inches, and a keyword would reach the message about unrecognised units.
            if (done || value == wxS("inherit")) {
            } else if (value.Contains(wxS("em")))
                attributes.SetFontPointSize(RoundedTenths(m_pointsPerEm * n));
            else if (value.Contains(wxS("pt")))
                attributes.SetFontPointSize(ToInt(n));
            else if (value.Contains(wxS("px")))
                attributes.SetFontPixelSize(ToInt(n));
            else if (value.Contains(wxS("mm")))
                attributes.SetFontPointSize(RoundedTenths(n / 10 * 72 / 2.54));
            else if (value.Contains(wxS("cm")))
                attributes.SetFontPointSize(RoundedTenths(n * 72 / 2.54));
            else if (value.Contains(wxS("in")))
                attributes.SetFontPointSize(RoundedTenths(n * 2.54 * 72 / 2.54));
            else if (value.Contains(wxS("%")))
                AddMessage(wxString::Format("Ignoring font size in percent: %s", value));
            else
                AddMessage(wxString::Format("Ignoring font size in unrecognised units: %s", value));
            // No size below 2 is kept, so "0pt" and "1px" both end up as 2 points. The check on
            // HasFontSize() avoids giving a size to a style that has none.
            if (attributes.HasFontSize() && attributes.GetFontSize() < 2)
                attributes.SetFontPointSize(2);
        } else if (name == wxS("text-decoration")) {
            wxStringTokenizer parts(value, ",");
            while (parts.HasMoreTokens()) {
                wxString part = parts.GetNextToken();
                part.Trim(true).Trim(false);
                // Underlining is a font attribute and strikethrough a text effect, hence the two
                // different calls.
                if (part == wxS("underline"))
                    attributes.SetFontUnderlined(true);
                else if (part == wxS("line-through"))
                    SetEffect(attributes, wxTEXT_ATTR_EFFECT_STRIKETHROUGH, true);
            }
        } else if (name == wxS("text-transform")) {
            if (value == wxS("uppercase"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_CAPITALS, true);
            else if (value == wxS("none"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_CAPITALS, false);
        } else if (name == wxS("font-variant")) {
            if (value == wxS("small-caps"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, true);
            else if (value == wxS("none"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, false);
        } else if (name == wxS("vertical-align")) {
            // One CSS property covers two unrelated settings: super and sub are effects on the
            // characters, the other three place content within its box.
            if (value == wxS("super"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SUPERSCRIPT, true);
            else if (value == wxS("sub"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SUBSCRIPT, true);
            else if (value == wxS("middle"))
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
            else if (value == wxS("bottom"))
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
            else if (value == wxS("top"))
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP);
        } else if (name == wxS("font-effect")) {
            if (value == wxS("emboss"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_EMBOSS, true);
            else if (value == wxS("engrave"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_ENGRAVE, true);
            else if (value == wxS("outline"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_OUTLINE, true);
        } else if (name == wxS("direction")) {
            if (value == wxS("rtl"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_RTL, true);
            else if (value == wxS("ltr"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_RTL, false);
        } else if (name == wxS("adobe-hyphenate") || name == wxS("hyphens") || name == wxS("-moz-hyphens") ||
                   name == wxS("-webkit-hyphens")) {
            if (value == wxS("none"))
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION, true);
        } else if (name == wxS("color") || name == wxS("background-color")) {
            const wxColour colour = value.empty() ? wxColour() : CSSColourFromString(value);
            // Without a usable colour, as with "inherit", the attributes keep what they had.
            if (colour.IsOk()) {
                if (name == wxS("color"))
                    attributes.SetTextColour(colour);
                else
                    attributes.SetBackgroundColour(colour);
            }
        } else if (name == wxS("page-break-before")) {
            if (value == wxS("always"))
                attributes.SetPageBreak(true);
            else if (value == wxS("avoid"))
                attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_AVOID_PAGE_BREAK_BEFORE);
        } else if (name == wxS("page-break-after")) {
            if (value == wxS("avoid"))
                attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER);
        } else if (name == wxS("list-style-type")) {
            if (value == wxS("none")) {
                // No bullet is expressed as a symbol bullet with empty text.
                attributes.SetBulletText(wxString());
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, wxString());
            } else if (value == wxS("disc") || value == wxS("circle"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, "standard/circle");
            else if (value == wxS("square"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, "standard/square");
            else if (value == wxS("decimal") || value == wxS("decimal-leading-zero"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_ARABIC, wxString());
            else if (value == wxS("lower-alpha"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, wxString());
            else if (value == wxS("upper-alpha"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, wxString());
            else if (value == wxS("lower-roman"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, wxString());
            else if (value == wxS("upper-roman"))
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, wxString());
        } else if (name == wxS("list-style-image")) {
            // The image named in the value is not read; the standard circle takes its place.
            SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, "standard/circle");
        } else if (name == wxS("white-space")) {
            static const wxChar* const modes[] = {wxT("normal"), wxT("nowrap"), wxT("pre"), wxT("pre-line"),
                                                  wxT("pre-wrap")};
            // The table follows the order of wxWidgets' whitespace modes, which start at 1 for
            // normal, 0 being "none"; the position in the table must keep matching them.
            for (size_t i = 0; i < WXSIZEOF(modes); ++i)
                if (value == modes[i])
                    box.SetWhitespaceMode(wxTextBoxAttrWhitespaceMode(i + 1));
        } else if (name == wxS("border-collapse")) {
            if (value == wxS("collapse"))
                box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);
            else if (value == wxS("separate"))
                box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_NONE);
        } else if (name == wxS("border-radius")) {
            box.SetCornerRadius(CSSLengthToDimension(value, true));
        } else if (name == wxS("border")) {
            // The top border is parsed and then copied over the other three. Anything an earlier
            // declaration set for the left, right or bottom border is lost, so single sides have
            // to come after the shorthand.
            ParseCSSBorder(box.GetBorder().GetTop(), value);
            box.GetBorder().GetLeft() = box.GetBorder().GetRight() = box.GetBorder().GetBottom() =
                box.GetBorder().GetTop();
        } else if (name.StartsWith(wxS("border-"))) {
            // "border-collapse", "border-radius" and "border-spacing" begin the same way and must
            // be tested earlier in the chain, or they would be reported here. The rest is split
            // into side and part: "border-left-color" gives side 3 and "color", "border-left" side
            // 3 and no part, "border-color" side -1 and "color".
            const wxString rest = name.Mid(7);
            int side = -1;
            wxString part = rest;
            for (int i = 0; i < 4; ++i)
                if (rest == kSideNames[i] || rest.StartsWith(wxString(kSideNames[i]) + "-")) {
                    side = i;
                    part = rest == kSideNames[i] ? wxString() : rest.Mid(wxStrlen(kSideNames[i]) + 1);
                }
            // Without a part there must be a side, which makes it a shorthand for that side;
            // otherwise the part has to be one of the three that the loop below handles.
            const bool known = part.empty() ? side >= 0 : (part == wxS("color") || part == wxS("style") || part == wxS("width"));
            if (!known) {
                AddMessage(wxString::Format(_("Unrecognised CSS attribute %s."), name));
                continue;
            }
            // Side -1 means all four sides, so "border-width" passes through each of them, while a
            // named side is handled once.
            for (int i = 0; i < 4; ++i) {
                if (side >= 0 && i != side)
                    continue;
                wxTextAttrBorder& border = Side(box.GetBorder(), i);
                if (part.empty())
                    ParseCSSBorder(border, value);
                else if (part == wxS("color")) {
                    const wxColour colour = CSSColourFromString(value);
                    if (colour.IsOk())
                        border.SetColour(colour);
                } else if (part == wxS("style"))
                    ParseCSSBorderStyle(border, value);
                else
                    border.SetWidth(CSSLengthToDimension(value, true));
            }
        } else if (name == wxS("clear")) {
            if (value == wxS("left"))
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_LEFT);
            else if (value == wxS("right"))
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_RIGHT);
            else if (value == wxS("both"))
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_BOTH);
            else if (value == wxS("none"))
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_NONE);
        } else if (name == wxS("float")) {
            if (value == wxS("left"))
                box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
            else if (value == wxS("right"))
                box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_RIGHT);
            else if (value == wxS("none"))
                box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_NONE);
        } else if (name == wxS("caption-side")) {
            // 1 stands for top and 2 for bottom; any other word leaves the caller's value, which
            // ComputeRuleAttributes starts at 0.
            if (value == wxS("top"))
                captionSide = 1;
            else if (value == wxS("bottom"))
                captionSide = 2;
        } else if (name == wxS("letter-spacing")) {
            // The text is kept as written, with its unit, as a property instead of being converted
            // to a dimension.
            properties.SetProperty("Letter spacing", value);
        } else if (name == wxS("box-shadow")) {
            wxArrayString parts;
            wxStringTokenizer tokens(value, " ", wxTOKEN_STRTOK);
            while (tokens.HasMoreTokens())
                parts.Add(tokens.GetNextToken());
            // Both offsets are required. With fewer parts the declaration is dropped before the
            // shadow is marked as valid.
            if (parts.GetCount() < 2)
                continue;
            wxTextAttrShadow& shadow = box.GetShadow();
            shadow.SetValid(true);
            shadow.SetOffsetX(CSSLengthToDimension(parts[0], true));
            shadow.SetOffsetY(CSSLengthToDimension(parts[1], true));
            auto isLength = [](const wxString& part) {
                for (const char* unit : {"cm", "mm", "in", "pt", "px"})
                    if (part.Contains(unit))
                        return true;
                return false;
            };
            auto setColour = [&shadow](const wxString& part) {
                const wxColour colour = CSSColourFromString(part);
                if (colour.IsOk())
                    shadow.SetColour(colour);
            };
            // The optional parts are read in order: blur, spread, colour. A part without a unit is
            // tried as a colour and ends the reading, so "2pt 2pt 4pt gray" gives offsets of 200,
            // a blur of 400, no spread and the colour. "inset" ends it as well.
            if (parts.GetCount() > 2 && parts[2] != wxS("inset")) {
                if (!isLength(parts[2]))
                    setColour(parts[2]);
                else {
                    shadow.SetBlurDistance(CSSLengthToDimension(parts[2], true));
                    if (parts.GetCount() > 3 && parts[3] != wxS("inset")) {
                        if (!isLength(parts[3]))
                            setColour(parts[3]);
                        else {
                            shadow.SetSpread(CSSLengthToDimension(parts[3], true));
                            if (parts.GetCount() > 4 && parts[4] != wxS("inset"))
                                setColour(parts[4]);
                        }
                    }
                }
            }
        } else if (!IsIgnoredProperty(name)) {
            AddMessage(wxString::Format(_("Unrecognised CSS attribute %s."), name));
        }
    }
    // Centring needs both margins to be "auto", and they may come in either order, so it can only
    // be decided after the loop.
    if (leftAuto && rightAuto)
        properties.SetProperty("CentreElement", true);
    return true;
}

// Works out the attributes of a rule and stores them on the rule itself. It starts from empty
// attributes and properties, so the result holds only what this rule declares, and a repeated call
// replaces the earlier result. The extra value is the caption side: 0 when not given, 1 for top, 2
// for bottom.
void wxRichTextHTMLAdvHandler::ComputeRuleAttributes(wxSimpleHtmlStyleRule& rule)
{
    wxRichTextAttr attributes;
    int side = 0;
    wxRichTextProperties properties;
    ApplyCSSDeclarations(rule, attributes, side, properties);
    rule.SetAttributes(attributes);
    rule.SetExtraValue(side);
    rule.SetProperties(properties);
}
