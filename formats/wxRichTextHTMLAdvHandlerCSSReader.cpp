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
    size_t i = 0;
    const size_t length = text.length();
    while (i < length && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    bool any = false;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + int(text[i] - '0');
        any = true;
    }
    if (i < length && (text[i] == '.' || text[i] == ',')) {
        double scale = 0.1;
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
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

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

void SetEffect(wxRichTextAttr& attributes, int effect, bool on)
{
    attributes.SetTextEffectFlags(attributes.GetTextEffectFlags() | effect);
    attributes.SetTextEffects(on ? (attributes.GetTextEffects() | effect) : (attributes.GetTextEffects() & ~effect));
    attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_EFFECTS);
}

void SetBullet(wxRichTextAttr& attributes, int style, const wxString& name)
{
    attributes.SetBulletStyle(style);
    if (!name.empty())
        attributes.SetBulletName(name);
}

const wxChar* const kSideNames[] = {wxT("top"), wxT("right"), wxT("bottom"), wxT("left")};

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

wxTextAttrDimension wxRichTextHTMLAdvHandler::CSSLengthToDimension(const wxString& value, bool pointsAsHundredths)
{
    if (value == "initial" || value == "auto" || value == "inherit")
        return wxTextAttrDimension();
    const double n = LeadingNumber(value);
    if (value.Contains("mm"))
        return wxTextAttrDimension(RoundedTenths(n * 10), wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (value.Contains("cm"))
        return wxTextAttrDimension(RoundedTenths(n * 100), wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (value.Contains("in"))
        return wxTextAttrDimension(RoundedTenths(n * 254), wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (value.Contains("em"))
        return wxTextAttrDimension(RoundedTenths(n / m_emsPerMM * 10), wxTEXT_ATTR_UNITS_TENTHS_MM);
    if (value.Contains("%"))
        return wxTextAttrDimension(ToInt(n), wxTEXT_ATTR_UNITS_PERCENTAGE);
    if (value.Contains("pt")) {
        if (pointsAsHundredths)
            return wxTextAttrDimension(RoundedTenths(n * 100), wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
        return wxTextAttrDimension(ToInt(n * 254 / 72), wxTEXT_ATTR_UNITS_TENTHS_MM);
    }
    if (value.Contains("px"))
        return wxTextAttrDimension(ToInt(n), wxTEXT_ATTR_UNITS_PIXELS);
    size_t letter = 0;
    while (letter < value.length() && !wxIsalpha(value[letter]))
        ++letter;
    wxString unit = value.Mid(letter);
    unit.Trim(true).Trim(false);
    if (!unit.empty())
        AddMessage(wxString::Format(_("Sorry, did not recognize units %s. Assuming pixels."), unit));
    return wxTextAttrDimension(LeadingWholeNumber(value), wxTEXT_ATTR_UNITS_PIXELS);
}

double wxRichTextHTMLAdvHandler::CSSLengthToMillimetres(const wxString& value) const
{
    const double n = LeadingNumber(value);
    if (value.Contains("mm"))
        return n;
    if (value.Contains("cm"))
        return n * 10;
    if (value.Contains("in"))
        return n * 25.4;
    if (value.Contains("em"))
        return n / m_emsPerMM;
    if (value.Contains("%"))
        return n / m_emsPerMM / 100;
    if (value.Contains("pt"))
        return n * 0.352783462;
    return n * 0.1;
}

wxColour wxRichTextHTMLAdvHandler::CSSColourFromString(const wxString& value)
{
    if (value.empty() || value == "inherit")
        return wxColour();
    if (!value.StartsWith("#") && value.Lower().StartsWith("rgb(")) {
        const int open = value.Find('(');
        const int close = value.Find(')', true);
        if (open == wxNOT_FOUND || close == wxNOT_FOUND || close < open)
            return wxColour();
        wxArrayString parts;
        wxStringTokenizer tokens(value.Mid(size_t(open) + 1, size_t(close - open - 1)), ",", wxTOKEN_RET_EMPTY_ALL);
        while (tokens.HasMoreTokens())
            parts.Add(tokens.GetNextToken());
        if (parts.GetCount() != 3)
            return wxColour();
        int channels[3];
        for (size_t i = 0; i < 3; ++i) {
            long number = LeadingWholeNumber(parts[i]);
            if (parts[i].Contains("%"))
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

void wxRichTextHTMLAdvHandler::ParseCSSBorderStyle(wxTextAttrBorder& border, const wxString& value)
{
    static const wxChar* const styles[] = {wxT("solid"), wxT("dotted"), wxT("dashed"), wxT("double"),
                                           wxT("groove"), wxT("ridge"), wxT("inset"), wxT("outset")};
    for (size_t i = 0; i < WXSIZEOF(styles); ++i)
        if (value == styles[i]) {
            border.SetStyle(int(i) + 1);
            return;
        }
}

void wxRichTextHTMLAdvHandler::ParseCSSBorder(wxTextAttrBorder& border, const wxString& value)
{
    wxString text = value;
    text.Trim(true).Trim(false);
    if (text == "none") {
        border.Reset();
        return;
    }
    wxArrayString parts;
    wxStringTokenizer tokens(text, " ", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens())
        parts.Add(tokens.GetNextToken());
    if (parts.GetCount() > 0) {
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

const wxArrayString& wxRichTextHTMLAdvHandler::InstalledFaceNames()
{
    static wxArrayString names;
    if (names.IsEmpty())
        names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    return names;
}

void wxRichTextHTMLAdvHandler::ParseCSSFontFamily(const wxString& value, wxRichTextAttr& attributes)
{
    wxArrayString names;
    wxStringTokenizer tokens(value, ",");
    while (tokens.HasMoreTokens()) {
        const wxString name = StripQuotes(tokens.GetNextToken());
        if (!name.empty() && name != "inherit")
            names.Add(name);
    }
    if (names.IsEmpty())
        return;
    const wxArrayString& installed = InstalledFaceNames();
    auto isInstalled = [&installed](const wxString& name) { return installed.Index(name) != wxNOT_FOUND; };
    const int mode = m_fontSubstitutionMethod;
    if (mode != 1 && mode != 4) {
        for (const wxString& name : names)
            if (isInstalled(name)) {
                attributes.SetFontFaceName(name);
                return;
            }
    }
    if (mode == 0 || mode < 0 || mode > 4) {
        attributes.SetFontFaceName(names[0]);
        return;
    }
    for (const wxString& name : names) {
        wxString face = name;
        if (mode == 1 || mode == 2) {
            if (m_importFontSubstitutions && !(mode == 2 && isInstalled(name))) {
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

wxString wxRichTextHTMLAdvHandler::GetCSSClassPrefix(const wxString& selector)
{
    wxString name = selector;
    if (name.length() > 1 && name.StartsWith("."))
        name = name.Mid(1);
    for (const char* prefix : {"P_", "C_", "B_"})
        if (name.StartsWith(prefix))
            return prefix;
    return wxString();
}

wxString wxRichTextHTMLAdvHandler::UnescapeCSSClassName(const wxString& selector, const wxString& prefix)
{
    wxString name = selector;
    if (name.length() > 1 && name.StartsWith("."))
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
    for (const auto& escape : escapes)
        name.Replace(escape[0], escape[1]);
    name.Replace("_", " ");
    return name;
}

wxString wxRichTextHTMLAdvHandler::StyleNameFromClass(const wxString& selector)
{
    return UnescapeCSSClassName(selector, GetCSSClassPrefix(selector));
}

bool wxRichTextHTMLAdvHandler::ApplyCSSDeclarations(const wxSimpleHtmlStyleRule& rule, wxRichTextAttr& attributes,
                                                    int& captionSide, wxRichTextProperties& properties)
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    const wxSimpleHtmlAttribute* marginLeft = rule.Find("margin-left");
    const wxSimpleHtmlAttribute* textIndent = rule.Find("text-indent");
    if ((marginLeft && marginLeft->GetValue() != "auto") || textIndent) {
        const int left = marginLeft ? ToInt(CSSLengthToMillimetres(marginLeft->GetValue()) * 10) : 0;
        const int indent = textIndent ? ToInt(CSSLengthToMillimetres(textIndent->GetValue()) * 10) : 0;
        attributes.SetLeftIndent(left + indent, -indent);
    }
    bool leftAuto = false;
    bool rightAuto = false;
    for (const wxSimpleHtmlAttribute* declaration = rule.GetFirstAttribute(); declaration;
         declaration = declaration->GetNext()) {
        const wxString& name = declaration->GetName();
        const wxString& value = declaration->GetValue();
        if (name == "text-indent")
            continue;
        if (name == "margin-left") {
            if (value == "auto")
                leftAuto = true;
            else if (!value.Contains("pt"))
                box.GetMargins().GetLeft() = CSSLengthToDimension(value);
        } else if (name == "margin-right") {
            if (value == "auto")
                rightAuto = true;
            else if (!value.Contains("pt"))
                box.GetMargins().GetRight() = CSSLengthToDimension(value);
            attributes.SetRightIndent(value == "auto" ? 0 : ToInt(CSSLengthToMillimetres(value) * 10));
        } else if (name == "margin-top" || name == "margin-bottom") {
            const bool top = name == "margin-top";
            if (!value.Contains("pt"))
                (top ? box.GetMargins().GetTop() : box.GetMargins().GetBottom()) = CSSLengthToDimension(value);
            const int spacing = ToInt(CSSLengthToMillimetres(value) * 10);
            if (top)
                attributes.SetParagraphSpacingBefore(spacing);
            else
                attributes.SetParagraphSpacingAfter(spacing);
        } else if (name == "margin") {
            const wxTextAttrDimension length = CSSLengthToDimension(value);
            box.GetMargins().GetLeft() = box.GetMargins().GetRight() = box.GetMargins().GetTop() =
                box.GetMargins().GetBottom() = length;
        } else if (name.StartsWith("padding-")) {
            const wxString side = name.Mid(8);
            wxTextAttrDimensions& padding = box.GetPadding();
            if (side == "left")
                padding.GetLeft() = CSSLengthToDimension(value);
            else if (side == "right")
                padding.GetRight() = CSSLengthToDimension(value);
            else if (side == "top")
                padding.GetTop() = CSSLengthToDimension(value);
            else if (side == "bottom")
                padding.GetBottom() = CSSLengthToDimension(value);
            else
                AddMessage(wxString::Format(_("Unrecognised CSS attribute %s."), name));
        } else if (name == "padding" || name == "border-spacing") {
            const wxTextAttrDimension length = CSSLengthToDimension(value);
            box.GetPadding().GetLeft() = box.GetPadding().GetRight() = box.GetPadding().GetTop() =
                box.GetPadding().GetBottom() = length;
        } else if (name == "width") {
            box.GetWidth() = CSSLengthToDimension(value);
        } else if (name == "height") {
            box.GetHeight() = CSSLengthToDimension(value);
        } else if (name == "min-width") {
            box.GetMinSize().GetWidth() = CSSLengthToDimension(value);
        } else if (name == "min-height") {
            box.GetMinSize().GetHeight() = CSSLengthToDimension(value);
        } else if (name == "max-width") {
            box.GetMaxSize().GetWidth() = CSSLengthToDimension(value);
        } else if (name == "max-height") {
            box.GetMaxSize().GetHeight() = CSSLengthToDimension(value);
        } else if (name == "left") {
            box.GetPosition().GetLeft() = CSSLengthToDimension(value);
        } else if (name == "right") {
            box.GetPosition().GetRight() = CSSLengthToDimension(value);
        } else if (name == "top") {
            box.GetPosition().GetTop() = CSSLengthToDimension(value);
        } else if (name == "bottom") {
            box.GetPosition().GetBottom() = CSSLengthToDimension(value);
        } else if (name == "text-align") {
            if (value == "center")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
            else if (value == "left")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
            else if (value == "right")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
            else if (value == "justify")
                attributes.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
        } else if (name == "line-height") {
            if (value == "normal")
                attributes.SetLineSpacing(10);
            else if (value.Contains("%")) {
                int spacing = ToInt(LeadingNumber(value.BeforeFirst('%')) / 10);
                if (spacing != 0 || LeadingNumber(value.BeforeFirst('%')) != 0) {
                    if (spacing < 10)
                        spacing = 10;
                    attributes.SetLineSpacing(spacing);
                }
            }
        } else if (name == "font-weight") {
            if (value == "bold" || value == "bolder")
                attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
            else if (value == "light" || value == "lighter")
                attributes.SetFontWeight(wxFONTWEIGHT_LIGHT);
            else if (value == "normal")
                attributes.SetFontWeight(wxFONTWEIGHT_NORMAL);
        } else if (name == "font-style") {
            if (value == "italic")
                attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
            else if (value == "oblique")
                attributes.SetFontStyle(wxFONTSTYLE_SLANT);
            else if (value == "normal")
                attributes.SetFontStyle(wxFONTSTYLE_NORMAL);
        } else if (name == "font-family") {
            ParseCSSFontFamily(value, attributes);
        } else if (name == "font-size") {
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
            if (done || value == "inherit") {
            } else if (value.Contains("em"))
                attributes.SetFontPointSize(RoundedTenths(m_pointsPerEm * n));
            else if (value.Contains("pt"))
                attributes.SetFontPointSize(ToInt(n));
            else if (value.Contains("px"))
                attributes.SetFontPixelSize(ToInt(n));
            else if (value.Contains("mm"))
                attributes.SetFontPointSize(RoundedTenths(n / 10 * 72 / 2.54));
            else if (value.Contains("cm"))
                attributes.SetFontPointSize(RoundedTenths(n * 72 / 2.54));
            else if (value.Contains("in"))
                attributes.SetFontPointSize(RoundedTenths(n * 2.54 * 72 / 2.54));
            else if (value.Contains("%"))
                AddMessage(wxString::Format("Ignoring font size in percent: %s", value));
            else
                AddMessage(wxString::Format("Ignoring font size in unrecognised units: %s", value));
            if (attributes.HasFontSize() && attributes.GetFontSize() < 2)
                attributes.SetFontPointSize(2);
        } else if (name == "text-decoration") {
            wxStringTokenizer parts(value, ",");
            while (parts.HasMoreTokens()) {
                wxString part = parts.GetNextToken();
                part.Trim(true).Trim(false);
                if (part == "underline")
                    attributes.SetFontUnderlined(true);
                else if (part == "line-through")
                    SetEffect(attributes, wxTEXT_ATTR_EFFECT_STRIKETHROUGH, true);
            }
        } else if (name == "text-transform") {
            if (value == "uppercase")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_CAPITALS, true);
            else if (value == "none")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_CAPITALS, false);
        } else if (name == "font-variant") {
            if (value == "small-caps")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, true);
            else if (value == "none")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SMALL_CAPITALS, false);
        } else if (name == "vertical-align") {
            if (value == "super")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SUPERSCRIPT, true);
            else if (value == "sub")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SUBSCRIPT, true);
            else if (value == "middle")
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
            else if (value == "bottom")
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
            else if (value == "top")
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP);
        } else if (name == "font-effect") {
            if (value == "emboss")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_EMBOSS, true);
            else if (value == "engrave")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_ENGRAVE, true);
            else if (value == "outline")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_OUTLINE, true);
        } else if (name == "direction") {
            if (value == "rtl")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_RTL, true);
            else if (value == "ltr")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_RTL, false);
        } else if (name == "adobe-hyphenate" || name == "hyphens" || name == "-moz-hyphens" ||
                   name == "-webkit-hyphens") {
            if (value == "none")
                SetEffect(attributes, wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION, true);
        } else if (name == "color" || name == "background-color") {
            const wxColour colour = value.empty() ? wxColour() : CSSColourFromString(value);
            if (colour.IsOk()) {
                if (name == "color")
                    attributes.SetTextColour(colour);
                else
                    attributes.SetBackgroundColour(colour);
            }
        } else if (name == "page-break-before") {
            if (value == "always")
                attributes.SetPageBreak(true);
            else if (value == "avoid")
                attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_AVOID_PAGE_BREAK_BEFORE);
        } else if (name == "page-break-after") {
            if (value == "avoid")
                attributes.SetFlags(attributes.GetFlags() | wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER);
        } else if (name == "list-style-type") {
            if (value == "none") {
                attributes.SetBulletText(wxString());
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, wxString());
            } else if (value == "disc" || value == "circle")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, "standard/circle");
            else if (value == "square")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, "standard/square");
            else if (value == "decimal" || value == "decimal-leading-zero")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_ARABIC, wxString());
            else if (value == "lower-alpha")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER, wxString());
            else if (value == "upper-alpha")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER, wxString());
            else if (value == "lower-roman")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER, wxString());
            else if (value == "upper-roman")
                SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, wxString());
        } else if (name == "list-style-image") {
            SetBullet(attributes, wxTEXT_ATTR_BULLET_STYLE_SYMBOL, "standard/circle");
        } else if (name == "white-space") {
            static const wxChar* const modes[] = {wxT("normal"), wxT("nowrap"), wxT("pre"), wxT("pre-line"),
                                                  wxT("pre-wrap")};
            for (size_t i = 0; i < WXSIZEOF(modes); ++i)
                if (value == modes[i])
                    box.SetWhitespaceMode(wxTextBoxAttrWhitespaceMode(i + 1));
        } else if (name == "border-collapse") {
            if (value == "collapse")
                box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);
            else if (value == "separate")
                box.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_NONE);
        } else if (name == "border-radius") {
            box.SetCornerRadius(CSSLengthToDimension(value, true));
        } else if (name == "border") {
            ParseCSSBorder(box.GetBorder().GetTop(), value);
            box.GetBorder().GetLeft() = box.GetBorder().GetRight() = box.GetBorder().GetBottom() =
                box.GetBorder().GetTop();
        } else if (name.StartsWith("border-")) {
            const wxString rest = name.Mid(7);
            int side = -1;
            wxString part = rest;
            for (int i = 0; i < 4; ++i)
                if (rest == kSideNames[i] || rest.StartsWith(wxString(kSideNames[i]) + "-")) {
                    side = i;
                    part = rest == kSideNames[i] ? wxString() : rest.Mid(wxStrlen(kSideNames[i]) + 1);
                }
            const bool known = part.empty() ? side >= 0 : (part == "color" || part == "style" || part == "width");
            if (!known) {
                AddMessage(wxString::Format(_("Unrecognised CSS attribute %s."), name));
                continue;
            }
            for (int i = 0; i < 4; ++i) {
                if (side >= 0 && i != side)
                    continue;
                wxTextAttrBorder& border = Side(box.GetBorder(), i);
                if (part.empty())
                    ParseCSSBorder(border, value);
                else if (part == "color") {
                    const wxColour colour = CSSColourFromString(value);
                    if (colour.IsOk())
                        border.SetColour(colour);
                } else if (part == "style")
                    ParseCSSBorderStyle(border, value);
                else
                    border.SetWidth(CSSLengthToDimension(value, true));
            }
        } else if (name == "clear") {
            if (value == "left")
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_LEFT);
            else if (value == "right")
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_RIGHT);
            else if (value == "both")
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_BOTH);
            else if (value == "none")
                box.SetClearMode(wxTEXT_BOX_ATTR_CLEAR_NONE);
        } else if (name == "float") {
            if (value == "left")
                box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
            else if (value == "right")
                box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_RIGHT);
            else if (value == "none")
                box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_NONE);
        } else if (name == "caption-side") {
            if (value == "top")
                captionSide = 1;
            else if (value == "bottom")
                captionSide = 2;
        } else if (name == "letter-spacing") {
            properties.SetProperty("Letter spacing", value);
        } else if (name == "box-shadow") {
            wxArrayString parts;
            wxStringTokenizer tokens(value, " ", wxTOKEN_STRTOK);
            while (tokens.HasMoreTokens())
                parts.Add(tokens.GetNextToken());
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
            if (parts.GetCount() > 2 && parts[2] != "inset") {
                if (!isLength(parts[2]))
                    setColour(parts[2]);
                else {
                    shadow.SetBlurDistance(CSSLengthToDimension(parts[2], true));
                    if (parts.GetCount() > 3 && parts[3] != "inset") {
                        if (!isLength(parts[3]))
                            setColour(parts[3]);
                        else {
                            shadow.SetSpread(CSSLengthToDimension(parts[3], true));
                            if (parts.GetCount() > 4 && parts[4] != "inset")
                                setColour(parts[4]);
                        }
                    }
                }
            }
        } else if (!IsIgnoredProperty(name)) {
            AddMessage(wxString::Format(_("Unrecognised CSS attribute %s."), name));
        }
    }
    if (leftAuto && rightAuto)
        properties.SetProperty("CentreElement", true);
    return true;
}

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
