// The writer's CSS: character, paragraph and box declarations, the style sheet, and the unit and
// picture helpers they share. Numbers never take the locale's decimal comma.

#include "foundation/FontTextForms.h"
#include "richtextutils/MarkupNames.h"
#include "formats/wxAutomaticStylesHelperHTML.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include "foundation/wxStringMatch.h"

#include <array>
#include <wx/base64.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <initializer_list>

namespace {

// Two digits after the point, whatever the locale, since a decimal comma would make the
// declaration invalid CSS. The centimetre font size in GetCharacterCSS calls FormatDecimal
// directly instead, because two digits are too coarse there.
wxString Fixed2(double value)
{
    return FormatDecimal(static_cast<float>(value), 2);
}

// Two upper-case hex digits per channel, so 255, 128, 0 becomes #FF8000. Alpha is dropped. Text
// and background colours are tested with IsOk before they get here.
wxString Colour(const wxColour& colour)
{
    return wxString::Format("#%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

// The prefix goes before each declaration: "\n" puts every one on its own line in a rule, an empty
// prefix keeps them on one line. The value is written as it stands, so quoting and units are the
// caller's job.
void Add(wxString& css, const wxString& prefix, const wxString& name, const wxString& value)
{
    css << prefix << name << ": " << value << ";";
}

// The exact comparison comes first, so a style whose own name holds a "|" can still be matched as
// a whole. Empty patterns match nothing. An empty name is not turned away here, which is why
// IsFontNameStyle and IsGenericFontNameStyle test for it themselves.
bool Matches(const wxString& patterns, const wxString& name)
{
    return !patterns.empty() && (name == patterns || wxStringMatch(patterns, "|", true).Matches(name));
}

// A face name of a list item needs quotes when it holds a blank or punctuation.
bool NeedsQuotes(const wxString& name)
{
    // The hyphen is left out on purpose of the lookup: sans-serif must stay unquoted, because CSS
    // reads a quoted generic keyword as the name of a face.
    static const wxString kSpecial = " ,.;:@()!$%^&+=[]~#<>?";
    for (const wxUniChar c : name) {
        if (kSpecial.Find(c) != wxNOT_FOUND)
            return true;
    }
    return false;
}

} // namespace

// Returns the 1-based position of the first table entry that is not below the given size, so the
// table has to ascend. With entries starting 7, 9, 12, a size of 10 gives 3. A size above every
// entry gives 7, the largest HTML font size.
int wxRichTextHTMLAdvHandler::PointsToHTMLFontSize(int points) const
{
    for (size_t i = 0; i < m_fontSizeMapping.GetCount(); ++i) {
        if (m_fontSizeMapping[i] >= points)
            return static_cast<int>(i) + 1;
    }
    return 7;
}

// Turns a unit name, in any letter case, into the numeric code that the unit switches in this
// class test. Anything else, "mm" included, gives 0, which falls into their default branches. Code
// 4 yields centimetres for font sizes but millimetres in FormatLength.
int wxRichTextHTMLAdvHandler::UnitNameToMode(const wxString& name)
{
    const wxString lower = name.Lower();
    if (lower == "em")
        return 1;
    if (lower == "pt")
        return 2;
    if (lower == "px")
        return 3;
    if (lower == "cm")
        return 4;
    return 0;
}

// A type without a case still yields a string, image/unknown, so a caller that needs a supported
// format has to compare against that rather than test for empty.
wxString wxRichTextHTMLAdvHandler::ImageTypeToMimeType(wxBitmapType type)
{
    switch (type) {
    case wxBITMAP_TYPE_BMP:
        return "image/bmp";
    case wxBITMAP_TYPE_TIFF:
        return "image/tiff";
    case wxBITMAP_TYPE_GIF:
        return "image/gif";
    case wxBITMAP_TYPE_PNG:
        return "image/png";
    case wxBITMAP_TYPE_JPEG:
        return "image/jpeg";
    default:
        return "image/unknown";
    }
}

// The encoded text comes back without line breaks, so it can stand inside a single attribute
// value.
wxString wxRichTextHTMLAdvHandler::EncodeBase64(const unsigned char* data, size_t length)
{
    return wxBase64Encode(data, length);
}

// Shrinks a picture to the given limits in proportion and never enlarges it. A limit of zero or
// less means no limit on that side. True means width and height were changed; on false both keep
// their values. With limits 400 by 200, 800 by 600 first becomes 400 by 300, then 267 by 200.
bool wxRichTextHTMLAdvHandler::FitImageSize(int maxWidth, int maxHeight, int& width, int& height)
{
    // Pictures of five pixels or less on either side are left alone. The test also keeps zero out
    // of the divisions below.
    if ((maxWidth <= 0 && maxHeight <= 0) || width <= 5 || height <= 5)
        return false;
    if (maxHeight <= 0) {
        if (width <= maxWidth)
            return false;
        // The height has to be worked out while width still holds the old value, since the ratio
        // uses it. The 0.5 rounds to the nearest pixel.
        height = static_cast<int>(static_cast<double>(height) * maxWidth / width + 0.5);
        width = maxWidth;
        return true;
    }
    if (maxWidth <= 0) {
        if (height <= maxHeight)
            return false;
        // Mirror image of the width-only case: the width is scaled first because it needs the old
        // height.
        width = static_cast<int>(static_cast<double>(width) * maxHeight / height + 0.5);
        height = maxHeight;
        return true;
    }
    int newWidth = width;
    int newHeight = height;
    if (newWidth > maxWidth) {
        newWidth = maxWidth;
        newHeight = static_cast<int>(static_cast<double>(height) * maxWidth / width + 0.5);
    }
    // Tests the height left after the width step, yet scales from the original sizes, so the first
    // rounding does not feed into the second.
    if (newHeight > maxHeight) {
        newHeight = maxHeight;
        newWidth = static_cast<int>(static_cast<double>(width) * maxHeight / height + 0.5);
    }
    // A very flat picture can round to nothing: 10000 by 10 limited to 100 by 100 gives a height
    // of 0. It then keeps its full size rather than being written with an empty side.
    if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height))
        return false;
    width = newWidth;
    height = newHeight;
    return true;
}

// Converts a stored dimension to the requested unit code: 1 em, 2 pt, 3 px, 4 mm. A code with no
// case of its own keeps the dimension's natural unit. For example 254 tenths of a millimetre, one
// inch, becomes 72pt, or 96px at 96 pixels per inch. Points and pixels are rounded to whole
// numbers.
wxString wxRichTextHTMLAdvHandler::FormatLength(const wxTextAttrDimension& dimension, int units) const
{
    // The fallback also protects the divisions by ppi below when no resolution has been set.
    const double ppi = m_pixelsPerInch > 0 ? m_pixelsPerInch : 96;
    const int v = dimension.GetValue();
    switch (dimension.GetUnits()) {
    case wxTEXT_ATTR_UNITS_TENTHS_MM:
        switch (units) {
        case 1:
            return Fixed2(v / 10.0 * m_emsPerMM) + "em";
        case 2:
            return wxString::Format("%dpt", static_cast<int>(v / 100.0 * 72 / 2.54 + 0.5));
        case 3:
            return wxString::Format("%dpx", static_cast<int>(ppi * (v / 100.0) / 2.54 + 0.5));
        default:
            return Fixed2(v / 10.0) + "mm";
        }
    case wxTEXT_ATTR_UNITS_PIXELS:
        switch (units) {
        case 1:
            // Goes from pixels to inches, centimetres, millimetres and then em, so 96 pixels at 96
            // per inch count as 25.4 mm before m_emsPerMM is applied.
            return Fixed2(v / ppi * 2.54 * 10 * m_emsPerMM) + "em";
        case 2:
            return wxString::Format("%dpt", static_cast<int>(72 / ppi * v + 0.5));
        case 4:
            return Fixed2(v / ppi * 2.54 * 10) + "mm";
        default:
            return wxString::Format("%dpx", v);
        }
    // A percentage depends on the enclosing element, whose size is not known here, so it passes
    // through whatever unit was asked for.
    case wxTEXT_ATTR_UNITS_PERCENTAGE:
        return wxString::Format("%d%%", v);
    case wxTEXT_ATTR_UNITS_POINTS:
        switch (units) {
        case 1:
            return Fixed2(v / m_pointsPerEm) + "em";
        case 3:
            return wxString::Format("%dpx", static_cast<int>(ppi / 72 * v + 0.5));
        case 4:
            return Fixed2(v * 2.54 / 72 * 10) + "mm";
        default:
            return wxString::Format("%dpt", v);
        }
    // An empty result means the unit is not one of those above. GetBoxCSS relies on this to leave
    // the declaration out instead of writing one without a value.
    default:
        return wxString();
    }
}

namespace {

// The generic keywords of CSS. GetFontFamilyCSS uses them to avoid adding a second generic to a
// list and to keep them out of the record of used faces. The comparison is case-sensitive.
const char* const kGenericNames[] = {"serif", "sans-serif", "cursive", "fantasy", "monospace"};

bool IsGenericName(const wxString& name)
{
    for (const char* generic : kGenericNames)
        if (name == generic)
            return true;
    return false;
}

// Default and unknown families give an empty string, which callers take as "no generic name", not
// as an error.
wxString GenericOfFamily(int family)
{
    switch (family) {
    case wxFONTFAMILY_DECORATIVE:
        return "fantasy";
    case wxFONTFAMILY_ROMAN:
        return "serif";
    case wxFONTFAMILY_SCRIPT:
        return "cursive";
    case wxFONTFAMILY_SWISS:
        return "sans-serif";
    case wxFONTFAMILY_MODERN:
    case wxFONTFAMILY_TELETYPE:
        return "monospace";
    default:
        return wxString();
    }
}

// Each pattern is a wildcard that has to cover the whole name, with letter case counting: "Times*"
// matches "Times New Roman", "Times" alone does not.
bool MatchesAny(const wxArrayString& patterns, const wxString& name)
{
    for (const wxString& pattern : patterns) {
        // Trimming works in place, so it needs a copy of the list's entry. Entries that are blank
        // after trimming are skipped.
        const wxString trimmed = wxString(pattern).Trim(true).Trim(false);
        if (!trimmed.empty() && name.Matches(trimmed))
            return true;
    }
    return false;
}

// Fragments of well-known face names and the family they belong to; "Script" faces are mostly
// display faces, so they count as fantasy.
wxString GenericOfFragments(const wxString& face)
{
    // The order matters, since the first fragment found decides: a face called "Courier Script" is
    // monospace because Courier stands before Script. Letter case counts, so "arial" finds
    // nothing.
    static const struct
    {
        const char* fragment;
        const char* generic;
    } kFragments[] = {{"Roman", "serif"},          {"Times", "serif"},          {"Caecilia", "serif"},
                      {"Baskerville", "serif"},    {"Palatino", "serif"},       {"Georgia", "serif"},
                      {"Lucida", "serif"},         {"Arial", "sans-serif"},     {"Swiss", "sans-serif"},
                      {"Helvetica", "sans-serif"}, {"Trebuchet", "sans-serif"}, {"Verdana", "sans-serif"},
                      {"Courier", "monospace"},    {"Teletype", "monospace"},   {"Typewriter", "monospace"},
                      {"Script", "fantasy"}};
    for (const auto& entry : kFragments)
        if (face.Contains(entry.fragment))
            return entry.generic;
    return wxString();
}

} // namespace

// Styles matched here may write their real face names even when the attribute mask excludes faces;
// see GetFontFamilyCSS.
bool wxRichTextHTMLAdvHandler::IsFontNameStyle(const wxString& name) const
{
    return !name.empty() && Matches(m_fontNameStyles, name);
}

// Styles matched here may add a generic family even when generic names are switched off for the
// rest.
bool wxRichTextHTMLAdvHandler::IsGenericFontNameStyle(const wxString& name) const
{
    return !name.empty() && Matches(m_genericFontNameStyles, name);
}

// Tries the installed font first, then the configured pattern lists, then the built-in fragments.
// The answer can therefore differ between machines with different fonts. Empty means that nothing
// matched.
wxString wxRichTextHTMLAdvHandler::GetGenericFontFamily(const wxString& faceName) const
{
    if (faceName.empty())
        return wxString();
    // Asking for a face that is not installed can yield a substitute font. Comparing the name that
    // comes back keeps the substitute's family from being taken for the requested one.
    wxFont font(wxFontInfo(12).FaceName(faceName));
    if (font.IsOk() && font.GetFaceName() == faceName && font.GetFamily() != wxFONTFAMILY_DEFAULT &&
        font.GetFamily() != wxFONTFAMILY_UNKNOWN)
        return GenericOfFamily(font.GetFamily());
    if (MatchesAny(m_serifFonts, faceName))
        return "serif";
    if (MatchesAny(m_sansSerifFonts, faceName))
        return "sans-serif";
    if (MatchesAny(m_decorativeFonts, faceName))
        return "fantasy";
    if (MatchesAny(m_monospaceFonts, faceName))
        return "monospace";
    if (MatchesAny(m_cursiveFonts, faceName))
        return "cursive";
    return GenericOfFragments(faceName);
}

// Builds the value of font-family in four steps: substitute the face, split and requote the
// resulting list, find a generic family, then append it if allowed. The style name can lift the
// limits set by the mask. It also records the faces in UsedFontFamilies, even when the returned
// value is empty because nothing may be written.
wxString wxRichTextHTMLAdvHandler::GetFontFamilyCSS(const wxRichTextAttr& attributes,
                                                    const wxString& styleName, bool singleQuotes,
                                                    wxString* genericOut) const
{
    // Cleared before the early returns, so the caller never reads a value left from an earlier
    // call.
    if (genericOut)
        genericOut->clear();
    if (!attributes.HasFontFaceName() || attributes.GetFontFaceName().empty())
        return wxString();
    const wxString face = attributes.GetFontFaceName();
    bool fontNames = IsFontNameStyle(styleName);
    const bool genericNames = IsGenericFontNameStyle(styleName);
    const bool facesAllowed = (m_characterAttributeMask & wxTEXT_ATTR_FONT_FACE) != 0;
    // Embedded faces keep the function going although nothing else allows output, because whether
    // the face is embedded can be told only after substitution and splitting.
    if (!facesAllowed && !m_generateGenericFontNames && !fontNames && !genericNames &&
        m_embeddedFontFaceNames.IsEmpty())
        return wxString();

    const wxString mapped = m_fontSubstitutions.Lookup(face);
    wxArrayString names;
    wxString joined;
    // The substitute may be a whole list, as in "Arial, sans-serif". The escape character is 0 so
    // that a backslash in a name is kept as it is.
    for (wxString item : wxSplit(mapped, ',', 0)) {
        item.Trim(true).Trim(false);
        bool quoted = false;
        // Remembers that the name came quoted, so it gets its quotes back below even if
        // NeedsQuotes finds nothing in it.
        if (item.length() >= 2 && item.StartsWith("\"") && item.EndsWith("\"")) {
            item = item.Mid(1, item.length() - 2);
            quoted = true;
        }
        // From here on there are two forms: name, without either kind of quote around it, serves
        // for lookups and records, while item becomes the CSS text.
        wxString name = item;
        if (name.length() >= 2 && name.StartsWith("'") && name.EndsWith("'"))
            name = name.Mid(1, name.length() - 2);
        if (item.empty())
            continue;
        names.Add(name);
        // Quotes inside a face name would end the value early.
        item.Replace("\"", "");
        // In single-quote mode the value has to fit inside a double-quoted attribute, so inner
        // single quotes go and the outer ones are single. "Arial Narrow" is then written as 'Arial
        // Narrow'.
        if (singleQuotes)
            item.Replace("'", "");
        if (quoted || NeedsQuotes(item))
            item = singleQuotes ? "'" + item + "'" : "\"" + item + "\"";
        joined += (joined.empty() ? "" : ",") + item;
    }
    // One embedded face in the list is enough to let the whole list through. Names are compared
    // with letter case.
    if (!facesAllowed && !fontNames) {
        for (const wxString& name : names)
            fontNames = fontNames || m_embeddedFontFaceNames.Index(name, true) != wxNOT_FOUND;
    }
    wxString family = (facesAllowed || fontNames) ? joined : wxString();

    wxString generic;
    bool searched = false;
    // The family kept in the attributes describes the original face, so it is trusted only when no
    // substitution took place. Once used it is final: an unknown family gives an empty generic
    // name, and the guesses below are still skipped.
    if (mapped == face) {
        const int fontFamily = attributes.HasFontFamily() ? attributes.GetFontFamily() : wxFONTFAMILY_DEFAULT;
        if (fontFamily != wxFONTFAMILY_DEFAULT) {
            generic = GenericOfFamily(fontFamily);
            searched = true;
        }
    }
    if (!searched && !names.IsEmpty()) {
        // If the list holds several generic names, the order here decides, not the order in the
        // list. "script" is not a CSS keyword, so it is turned into cursive.
        for (const char* name : {"sans-serif", "serif", "cursive", "script", "fantasy", "monospace"}) {
            if (names.Index(name, true) != wxNOT_FOUND) {
                generic = wxString(name) == "script" ? "cursive" : name;
                break;
            }
        }
    }
    if (!searched && generic.empty()) {
        // The patterns see the whole substituted text, commas included, not each name by itself. A
        // pattern for one face may need a trailing "*" to match a list that starts with it.
        if (MatchesAny(m_serifFonts, mapped))
            generic = "serif";
        else if (MatchesAny(m_sansSerifFonts, mapped))
            generic = "sans-serif";
        else if (MatchesAny(m_decorativeFonts, mapped))
            generic = "fantasy";
        else if (MatchesAny(m_monospaceFonts, mapped))
            generic = "monospace";
        else if (MatchesAny(m_cursiveFonts, mapped))
            generic = "cursive";
    }
    if (!searched && generic.empty())
        generic = GenericOfFragments(mapped);
    // Last resort, going by words in the first name only. "sans" must be tested before "serif",
    // since "sans-serif" contains both.
    if (!searched && generic.empty() && !names.IsEmpty()) {
        const wxString& first = names[0];
        if (first.Contains("sans"))
            generic = "sans-serif";
        else if (first.Contains("serif"))
            generic = "serif";
        else if (first == "cursive" || first.Contains("script"))
            generic = "cursive";
        else if (first == "fantasy")
            generic = "fantasy";
        else if (first == "monospace")
            generic = "monospace";
    }

    // "Arial,sans-serif" must not get a second generic name. When the faces themselves may not be
    // written, family is empty and the generic name is added regardless of this.
    bool listHasGeneric = false;
    for (const wxString& name : names)
        listHasGeneric = listHasGeneric || IsGenericName(name);
    if (!generic.empty() && (family.empty() || !listHasGeneric) &&
        (m_generateGenericFontNames || fontNames || genericNames))
        family += (family.empty() ? "" : ",") + generic;

    // The map is shared, and this const method still adds to it. emplace keeps an existing entry,
    // so the first generic name found for a face stays.
    std::map<wxString, wxString>& used = UsedFontFamilies();
    if (names.IsEmpty()) {
        if (!generic.empty())
            used.emplace(generic, generic);
    } else {
        for (const wxString& name : names)
            if (!IsGenericName(name))
                used.emplace(name, generic);
    }
    if (genericOut)
        *genericOut = generic;
    return family;
}

// Writes character declarations, each only if the attribute is set and the mask allows it.
// parentFontSize is the enclosing text's size in points, or -1 if there is none to relate to.
// fontStyleName replaces the style name for the font-family decision alone. scale takes effect
// only above zero and only where the size is computed in em.
wxString wxRichTextHTMLAdvHandler::GetCharacterCSS(const wxRichTextAttr& attributes, bool forParagraph,
                                                   int parentFontSize, const wxString& prefix,
                                                   bool singleQuotes, const wxString& fontStyleName,
                                                   double scale) const
{
    wxString css;
    const int mask = m_characterAttributeMask;
    if (attributes.HasFontWeight() && (mask & wxTEXT_ATTR_FONT_WEIGHT))
        Add(css, prefix, "font-weight",
            IsBoldFontWeight(attributes.GetFontWeight())    ? "bold"
            : IsLightFontWeight(attributes.GetFontWeight()) ? "light"
                                                            : "normal");
    const wxString family = GetFontFamilyCSS(attributes,
                                             !fontStyleName.empty() ? fontStyleName
                                             : forParagraph         ? attributes.GetParagraphStyleName()
                                                                    : attributes.GetCharacterStyleName(),
                                             singleQuotes);
    if (!family.empty())
        Add(css, prefix, "font-family", family);
    if (attributes.HasFontItalic() && (mask & wxTEXT_ATTR_FONT_ITALIC))
        Add(css, prefix, "font-style", attributes.GetFontStyle() == wxFONTSTYLE_ITALIC ? "italic" : "normal");

    // The flags tell which effects are specified, the values which of them are on. A flag without
    // its value means "explicitly off" and leads to a resetting declaration such as "none".
    const bool effects = attributes.HasTextEffects() && (mask & wxTEXT_ATTR_EFFECTS);
    const int effectFlags = attributes.GetTextEffectFlags();
    const int effectValues = attributes.GetTextEffects();
    const bool superscript = effects && (effectValues & wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
    const bool subscript = effects && (effectValues & wxTEXT_ATTR_EFFECT_SUBSCRIPT);
    const bool smallCapsEmulated =
        effects && (effectValues & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) && m_emulateSmallCaps;
    bool sizeWritten = false;
    const bool hasSize = attributes.HasFontPointSize() || attributes.HasFontPixelSize();
    // Super- and subscript need a smaller size even when no font size is set. If custom CSS exists
    // for them, no size is written here, which leaves that CSS in charge of it.
    if ((superscript || subscript || hasSize) &&
        (mask & (wxTEXT_ATTR_FONT_POINT_SIZE | wxTEXT_ATTR_FONT_PIXEL_SIZE)) &&
        !(superscript && !m_superscriptCSS.empty()) && !(subscript && !m_subscriptCSS.empty())) {
        // The factors are not combined: small capitals in a superscript get 0.75, not 0.75 times
        // 0.8. A 12-point superscript comes out at 9pt.
        const double factor = (superscript || subscript) ? 0.75 : (smallCapsEmulated ? 0.8 : 1.0);
        // The adjustment is held in tenths of a point, so 20 adds two points.
        const int adjustment = GetFontSizeAdjustment() / 10;
        const double ppi = m_pixelsPerInch > 0 ? m_pixelsPerInch : 96;
        // Twelve points stand in when only super- or subscript brought us here. A pixel size is
        // converted without the adjustment: 16 pixels at 96 per inch make 12 points.
        int points = 12 + adjustment;
        if (attributes.HasFontPointSize())
            points = attributes.GetFontSize() + adjustment;
        else if (attributes.HasFontPixelSize())
            points = static_cast<int>(72 / ppi * attributes.GetFontSize() + 0.5);
        int level = 0;
        switch (m_fontSizeUnits) {
        case 2:
            Add(css, prefix, "font-size", wxString::Format("%dpt", static_cast<int>(points * factor)));
            sizeWritten = true;
            break;
        case 3: {
            // A size given in pixels is used directly, which avoids the rounding of a trip through
            // points.
            int pixels = attributes.HasFontPixelSize() ? attributes.GetFontSize()
                                                       : static_cast<int>(ppi / 72 * points + 0.5);
            pixels = static_cast<int>(pixels * factor);
            Add(css, prefix, "font-size", wxString::Format("%dpx", pixels));
            sizeWritten = true;
            break;
        }
        case 4:
            // Twelve points are only 0.423333 cm, so two digits would visibly change small sizes;
            // hence six.
            Add(css, prefix, "font-size", FormatDecimal(points * 2.54 / 72 * factor, 6) + "cm");
            sizeWritten = true;
            break;
        default: {
            float em = hasSize ? static_cast<float>(points / m_pointsPerEm) : 1.0f + adjustment / 12;
            if (scale > 0)
                em = static_cast<float>(em * scale);
            if (forParagraph) {
                // With this flag a heading gets no font-size, and the reader's own size for the
                // element applies. sizeWritten then stays false.
                if (!((GetFlags() & wxRICHTEXT_HANDLER_HTML_NO_HEADING_TEXT_SIZE) &&
                      IsHeadingStyle(attributes, attributes.GetParagraphStyleName(), level))) {
                    Add(css, prefix, "font-size", Fixed2(em * factor) + "em");
                    sizeWritten = true;
                }
            } else if (parentFontSize == -1) {
                // Without a known parent size a relative value would have nothing to refer to, so
                // points are written despite the em setting.
                Add(css, prefix, "font-size", wxString::Format("%dpt", static_cast<int>(points * factor)));
                sizeWritten = true;
            } else {
                // An em counts from the parent's size, so the size is divided by the parent's: 18
                // points inside 12-point text give 1.5em. Text without a size of its own gets the
                // bare factor, such as 0.75em for a superscript.
                const double value =
                    hasSize ? em / ((adjustment + parentFontSize) / m_pointsPerEm) * factor : factor;
                Add(css, prefix, "font-size", Fixed2(value) + "em");
                sizeWritten = true;
            }
        }
        }
    }
    // Underline and strikethrough share the text-decoration property. This records that underline
    // has already written it, so that switching strikethrough off does not add a "none" after it.
    const bool underlineWritten = attributes.HasFontUnderlined() && (mask & wxTEXT_ATTR_FONT_UNDERLINE);
    if (underlineWritten)
        Add(css, prefix, "text-decoration",
            attributes.GetFontUnderlined() ? "underline !important" : "none !important");
    if (effects) {
        if (effectFlags & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) {
            if (effectValues & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) {
                // Emulated small capitals are just a smaller size. The 80% is added only if no
                // size was written above, because that size already includes a factor.
                if (!m_emulateSmallCaps)
                    Add(css, prefix, "font-variant", "small-caps");
                else if (!sizeWritten)
                    Add(css, prefix, "font-size", "80%");
            } else if (!m_emulateSmallCaps) {
                Add(css, prefix, "font-variant", "none");
            }
        }
        if (effectFlags & wxTEXT_ATTR_EFFECT_CAPITALS)
            Add(css, prefix, "text-transform",
                (effectValues & wxTEXT_ATTR_EFFECT_CAPITALS) ? "uppercase" : "none");
        const int strike = wxTEXT_ATTR_EFFECT_STRIKETHROUGH | wxTEXT_ATTR_EFFECT_DOUBLE_STRIKETHROUGH;
        if (effectFlags & strike) {
            if (effectValues & strike)
                Add(css, prefix, "text-decoration", "line-through");
            else if (!underlineWritten)
                Add(css, prefix, "text-decoration", "none");
        }
        // Custom CSS goes in raw after the prefix, so it has to bring its own closing semicolon,
        // as Add does for the other declarations.
        if (superscript) {
            if (!m_superscriptCSS.empty())
                css << prefix << m_superscriptCSS;
            else
                Add(css, prefix, "vertical-align", "super");
        }
        if (effectFlags & wxTEXT_ATTR_EFFECT_SUBSCRIPT) {
            if (subscript)
                m_subscriptCSS.empty() ? Add(css, prefix, "vertical-align", "sub")
                                       : (void)(css << prefix << m_subscriptCSS);
            else if (m_subscriptCSS.empty())
                Add(css, prefix, "vertical-align", "baseline");
        }
    }
    if (attributes.HasTextColour() && attributes.GetTextColour().IsOk() && (mask & wxTEXT_ATTR_TEXT_COLOUR))
        Add(css, prefix, "color", Colour(attributes.GetTextColour()));
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk() &&
        (mask & wxTEXT_ATTR_BACKGROUND_COLOUR))
        Add(css, prefix, "background-color", Colour(attributes.GetBackgroundColour()));
    // Hyphenation and page breaks go by the style name in the attributes, not by fontStyleName, so
    // a caller that passes only the latter gets no match here.
    const wxString styleName =
        forParagraph ? attributes.GetParagraphStyleName() : attributes.GetCharacterStyleName();
    // Suppressed hyphenation is honoured even when the mask leaves out text effects. Reading
    // systems know the property under different names, so several spellings are written.
    if (Matches(GetNoHyphenationStyles(), styleName) ||
        (effectValues & wxTEXT_ATTR_EFFECT_SUPPRESS_HYPHENATION)) {
        Add(css, prefix, "adobe-hyphenate", "none");
        Add(css, prefix, "hyphens", "none");
        Add(css, prefix, "-moz-hyphens", "none");
        if (GetFlags() & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS)
            Add(css, prefix, "-webkit-hyphens", "none");
    }
    if (Matches(GetNoPageBreakAfterStyles(), styleName))
        Add(css, prefix, "page-break-after", "avoid");
    if (Matches(GetNoPageBreakBeforeStyles(), styleName))
        Add(css, prefix, "page-break-before", "avoid");
    if (m_htmlLevel < 5 && m_epubVersion < 2 && effects && (effectFlags & wxTEXT_ATTR_EFFECT_RTL))
        Add(css, prefix, "direction", (effectValues & wxTEXT_ATTR_EFFECT_RTL) ? "rtl" : "ltr");
    return css;
}

// Writes paragraph declarations. styleName is used only when the attributes carry no paragraph
// style name. Without a sheet no list definition can be found, so the list padding and bullet
// pictures are left out while the plain indents still work.
wxString wxRichTextHTMLAdvHandler::GetParagraphCSS(const wxRichTextAttr& attributes, const wxString& prefix,
                                                   wxRichTextStyleSheet* sheet,
                                                   const wxString& styleName) const
{
    wxString css;
    const int mask = m_paragraphAttributeMask;
    // Takes millimetres, whereas the attributes hold tenths, so callers divide by 10.0 first. An
    // indent of 127 becomes 12.7 mm, which is 36pt, or 48px at 96 pixels per inch.
    const auto length = [&](double millimetres) -> wxString {
        const double ppi = m_pixelsPerInch > 0 ? m_pixelsPerInch : 96;
        switch (m_paragraphDimensionUnits) {
        case 1:
            return Fixed2(millimetres * m_emsPerMM) + "em";
        case 2:
            return wxString::Format("%dpt", static_cast<int>(millimetres / 10 * 72 / 2.54 + 0.5));
        case 3:
            return wxString::Format("%dpx", static_cast<int>(millimetres / 10 * ppi / 2.54 + 0.5));
        default:
            return Fixed2(millimetres) + "mm";
        }
    };
    const bool listParagraph = attributes.HasListStyleName() && !attributes.GetListStyleName().empty();
    wxRichTextListStyleDefinition* list =
        listParagraph && sheet ? sheet->FindListStyle(attributes.GetListStyleName()) : nullptr;
    const wxString paragraphStyle =
        attributes.HasParagraphStyleName() ? attributes.GetParagraphStyleName() : styleName;
    const bool listItem = listParagraph && wxMatchWild("ListItem*", paragraphStyle);
    // Older Kindle readers ignore a negative first-line indent.
    const bool indentFix = (GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE) &&
                           !(GetFlags() & wxRICHTEXT_HANDLER_HTML_NO_INDENT_FIX);
    // In a list the outline level doubles as the index of the list level. The -1 keeps a paragraph
    // without a level from looking one up.
    const int level = attributes.HasOutlineLevel() ? attributes.GetOutlineLevel() : -1;
    const wxRichTextAttr* levelAttrs = list && level >= 0 ? list->GetLevelAttributes(level) : nullptr;

    if (attributes.HasAlignment() && attributes.GetAlignment() != wxTEXT_ALIGNMENT_DEFAULT &&
        (mask & wxTEXT_ATTR_ALIGNMENT))
        Add(css, prefix, "text-align", GetAlignmentName(attributes));
    if (attributes.HasParagraphSpacingBefore() && (mask & wxTEXT_ATTR_PARA_SPACING_BEFORE))
        Add(css, prefix, "margin-top", length(attributes.GetParagraphSpacingBefore() / 10.0));
    if (attributes.HasParagraphSpacingAfter() && (mask & wxTEXT_ATTR_PARA_SPACING_AFTER))
        Add(css, prefix, "margin-bottom", length(attributes.GetParagraphSpacingAfter() / 10.0));
    // Margin and first-line indent in tenths of a millimetre.
    int marginLeft = 0;
    int textIndent = 0;
    if (attributes.HasLeftIndent()) {
        // In the attributes the left indent places the first line, and the sub-indent moves the
        // following lines further in. CSS works the other way round, so the sum becomes the margin
        // and the sub-indent a negative text-indent. Left 100 and sub 60 give a 16 mm margin and
        // -6 mm, so the first line still starts at 10 mm.
        marginLeft = attributes.GetLeftIndent() + attributes.GetLeftSubIndent();
        textIndent = -attributes.GetLeftSubIndent();
        // For the listed styles, an indent without a hanging part is moved from the margin to the
        // first line, so only that line stays indented.
        if (indentFix && textIndent == 0 && Matches(m_indentFixStyles, paragraphStyle)) {
            textIndent = marginLeft;
            marginLeft = 0;
        }
    }
    if (listItem && levelAttrs && !indentFix && !m_useDefaultListIndentation) {
        // The bullet hangs in the item's padding; the margin steps from the enclosing level's text.
        const int bulletWidth = m_bulletWidth > 0 ? m_bulletWidth : 50;
        const wxRichTextAttr* outer = level > 0 ? list->GetLevelAttributes(level - 1) : nullptr;
        const int outerText = outer ? outer->GetLeftIndent() + outer->GetLeftSubIndent() : 0;
        // With a 50 wide bullet and level 0 at left 100, sub 60, the margin is 150 and the padding
        // 10, so the text starts at 160. A nested level at left 160, sub 60 gets a margin of 50,
        // and 160 + 50 + 10 gives 220, its own text position. Without subtracting the outer text,
        // nested levels would drift to the right.
        marginLeft = levelAttrs->GetLeftIndent() + bulletWidth - outerText;
        Add(css, prefix, "padding-left", length((levelAttrs->GetLeftSubIndent() - bulletWidth) / 10.0));
    }
    // The bullet's name is used as the picture's address. The explicit "none" clears a picture
    // that would otherwise be inherited from the enclosing list.
    if (levelAttrs && levelAttrs->HasBulletStyle() &&
        (levelAttrs->GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_BITMAP)) {
        if (levelAttrs->HasBulletName() && !levelAttrs->GetBulletName().empty())
            css << prefix << "list-style-image: url(" << levelAttrs->GetBulletName() << ");";
        else
            css << prefix << "list-style-image: none;";
    }
    // A list paragraph gets its margin even without a left indent of its own, as the list level
    // may have supplied one. It is left out for a hanging indent under the Kindle fix, and for
    // list items when the reader's default list indentation is wanted.
    if ((attributes.HasLeftIndent() || listParagraph) && (mask & wxTEXT_ATTR_LEFT_INDENT) &&
        !(indentFix && textIndent < 0) && !(listItem && m_useDefaultListIndentation))
        Add(css, prefix, "margin-left", length(marginLeft / 10.0));
    if (attributes.HasRightIndent() && attributes.GetRightIndent() > 0 && (mask & wxTEXT_ATTR_RIGHT_INDENT))
        Add(css, prefix, "margin-right", length(attributes.GetRightIndent() / 10.0));
    // Written at zero as well, because text-indent is inherited in CSS and an outer value would
    // otherwise apply.
    if (attributes.HasLeftIndent() && (mask & wxTEXT_ATTR_LEFT_INDENT))
        Add(css, prefix, "text-indent", length(textIndent / 10.0));
    // Line spacing is held in tenths of a line: 10 is single spacing and leaves the height to the
    // font, 15 gives 150 percent.
    if (attributes.HasLineSpacing() && (mask & wxTEXT_ATTR_LINE_SPACING)) {
        if (attributes.GetLineSpacing() == 10)
            css << prefix << "line-height: normal;";
        else
            Add(css, prefix, "line-height", Fixed2(attributes.GetLineSpacing() * 10.0) + "%");
    }
    // Applies to the writer as a whole, so neither the attributes nor the mask are asked.
    if (m_rtl)
        css << prefix << "direction: rtl;";
    return css;
}

// Writes box declarations in a fixed order: margins, padding and borders come before the sizes,
// because with BoxContentSizes each of them reduces the sizes still to be written. Moving the
// width or height up would put out values that have not been reduced.
wxString wxRichTextHTMLAdvHandler::GetBoxCSS(const wxRichTextAttr& attributes, const wxString& prefix,
                                             int modes) const
{
    wxString css;
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk() &&
        (m_characterAttributeMask & wxTEXT_ATTR_BACKGROUND_COLOUR))
        Add(css, prefix, "background-color", Colour(attributes.GetBackgroundColour()));
    // True when the declaration was written.
    const auto dimension = [&](const char* name, const wxTextAttrDimension& value) {
        if (!value.IsValid())
            return false;
        const wxString text = FormatLength(value, m_dimensionUnits);
        if (text.empty())
            return false;
        Add(css, prefix, name, text);
        return true;
    };
    // The sizes as they will be written: with content sizes, what surrounds the content comes off them.
    wxTextAttrDimension width = box.GetWidth();
    wxTextAttrDimension height = box.GetHeight();
    wxTextAttrDimension minWidth = box.GetMinSize().GetWidth();
    wxTextAttrDimension minHeight = box.GetMinSize().GetHeight();
    wxTextAttrDimension maxWidth = box.GetMaxSize().GetWidth();
    wxTextAttrDimension maxHeight = box.GetMaxSize().GetHeight();
    const bool contentSizes = (modes & BoxContentSizes) != 0;
    // Named arrays: the arrays behind two braced lists chosen with ?: would not outlive the choice.
    const std::array<wxTextAttrDimension*, 3> widths = {&width, &minWidth, &maxWidth};
    const std::array<wxTextAttrDimension*, 3> heights = {&height, &minHeight, &maxHeight};
    const auto around = [&](const char* name, const wxTextAttrDimension& value, bool horizontal) {
        // Only what was really written comes off the sizes. A margin that is not set, or whose
        // unit has no text form, changes nothing.
        if (!dimension(name, value) || !contentSizes)
            return;
        for (wxTextAttrDimension* size : horizontal ? widths : heights)
            SubtractDimension(*size, value);
    };
    around("margin-left", box.GetMargins().GetLeft(), true);
    around("margin-top", box.GetMargins().GetTop(), false);
    around("margin-right", box.GetMargins().GetRight(), true);
    around("margin-bottom", box.GetMargins().GetBottom(), false);
    if (modes & BoxTableMode) {
        // A table's padding is the spacing between its cells.
        const wxTextAttrDimension& left = box.GetPadding().GetLeft();
        const wxTextAttrDimension& top = box.GetPadding().GetTop();
        // The left padding gives the horizontal spacing and the top padding the vertical one. If
        // just one is set, it is written alone, and CSS applies it in both directions. This
        // spacing does not come off the table's sizes.
        const wxString leftText = left.IsValid() ? FormatLength(left, m_dimensionUnits) : wxString();
        const wxString topText = top.IsValid() ? FormatLength(top, m_dimensionUnits) : wxString();
        if (!leftText.empty() || !topText.empty())
            Add(css, prefix, "border-spacing",
                !leftText.empty() && !topText.empty() ? leftText + " " + topText
                                                      : (leftText.empty() ? topText : leftText));
    } else {
        around("padding-left", box.GetPadding().GetLeft(), true);
        around("padding-top", box.GetPadding().GetTop(), false);
        around("padding-right", box.GetPadding().GetRight(), true);
        around("padding-bottom", box.GetPadding().GetBottom(), false);
    }
    // The positioning mode is kept with the left offset, or with the top one when the left has none.
    const wxTextAttrDimensions& offsets = box.GetPosition();
    int mode = offsets.GetLeft().GetPosition();
    if (mode == wxTEXT_BOX_ATTR_POSITION_STATIC)
        mode = offsets.GetTop().GetPosition();
    if (mode == wxTEXT_BOX_ATTR_POSITION_ABSOLUTE)
        css << prefix << "position: absolute;";
    else if (mode == wxTEXT_BOX_ATTR_POSITION_FIXED)
        css << prefix << "position: fixed;";
    else if (mode == wxTEXT_BOX_ATTR_POSITION_RELATIVE && m_generateRelativePositions)
        css << prefix << "position: relative;";
    // Offsets mean nothing without a position. When relative positions are switched off, their
    // offsets have to go too.
    if (mode != wxTEXT_BOX_ATTR_POSITION_STATIC &&
        (mode != wxTEXT_BOX_ATTR_POSITION_RELATIVE || m_generateRelativePositions)) {
        dimension("left", offsets.GetLeft());
        dimension("top", offsets.GetTop());
        dimension("right", offsets.GetRight());
        dimension("bottom", offsets.GetBottom());
    }
    static const char* const kStyles[] = {"none",   "solid", "dotted", "dashed", "double",
                                          "groove", "ridge", "inset",  "outset"};
    const auto border = [&](const char* kind, const char* side, const wxTextAttrBorder& edge) {
        // An edge without a style is skipped whole, so its width does not reduce the sizes either.
        if (!edge.IsValid() || edge.GetStyle() == 0)
            return;
        // Outlines take no room, so only border widths come off the sizes.
        const bool horizontal = side[0] == 'l' || side[0] == 'r';
        // The first letter of kind tells border from outline, and that of side tells left and
        // right from top and bottom. New names passed to this lambda must keep those letters
        // distinct.
        if (edge.GetWidth().IsValid()) {
            const wxString name = wxString::Format("%s-%s-width", kind, side);
            if (kind[0] == 'b')
                around(name.c_str(), edge.GetWidth(), horizontal);
            else
                dimension(name.c_str(), edge.GetWidth());
        }
        if (edge.HasColour())
            Add(css, prefix, wxString::Format("%s-%s-color", kind, side), Colour(wxColour(edge.GetColour())));
        if (edge.HasStyle()) {
            // Starts at solid, so a style that has no case below is drawn as a solid line. "none"
            // is never reached, as such an edge has already returned.
            int index = 1;
            switch (edge.GetStyle()) {
            case wxTEXT_BOX_ATTR_BORDER_DOTTED:
                index = 2;
                break;
            case wxTEXT_BOX_ATTR_BORDER_DASHED:
                index = 3;
                break;
            case wxTEXT_BOX_ATTR_BORDER_DOUBLE:
                index = 4;
                break;
            case wxTEXT_BOX_ATTR_BORDER_GROOVE:
                index = 5;
                break;
            case wxTEXT_BOX_ATTR_BORDER_RIDGE:
                index = 6;
                break;
            case wxTEXT_BOX_ATTR_BORDER_INSET:
                index = 7;
                break;
            case wxTEXT_BOX_ATTR_BORDER_OUTSET:
                index = 8;
                break;
            default:
                break;
            }
            Add(css, prefix, wxString::Format("%s-%s-style", kind, side), kStyles[index]);
        }
    };
    for (const char* kind : {"border", "outline"}) {
        const wxTextAttrBorders& edges = kind[0] == 'b' ? box.GetBorder() : box.GetOutline();
        border(kind, "left", edges.GetLeft());
        border(kind, "top", edges.GetTop());
        border(kind, "right", edges.GetRight());
        border(kind, "bottom", edges.GetBottom());
    }
    if (box.HasFloatMode()) {
        if (box.GetFloatMode() == wxTEXT_BOX_ATTR_FLOAT_LEFT)
            css << prefix << "float: left;";
        else if (box.GetFloatMode() == wxTEXT_BOX_ATTR_FLOAT_RIGHT)
            css << prefix << "float: right;";
    }
    if (box.HasVerticalAlignment()) {
        static const char* const kAlignments[] = {nullptr, "top", "middle", "bottom"};
        const int alignment = box.GetVerticalAlignment();
        // The range check keeps the null entry at index 0 from being streamed.
        if (alignment >= 1 && alignment <= 3)
            css << prefix << "vertical-align: " << kAlignments[alignment] << ";";
    }
    // The sizes can go out only now that margins, padding and borders have been taken off.
    dimension("width", width);
    dimension("height", height);
    dimension("min-width", minWidth);
    dimension("min-height", minHeight);
    // Kindle output gets no maximum sizes at all.
    if (!(GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE)) {
        dimension("max-width", maxWidth);
        dimension("max-height", maxHeight);
    }
    if (box.HasClearMode()) {
        static const char* const kClear[] = {"none", "left", "right", "both"};
        const int clear = box.GetClearMode();
        if (clear >= 0 && clear <= 3)
            css << prefix << "clear: " << kClear[clear] << ";";
    }
    // Comes after any border-spacing written from the padding, so the zero here wins when the
    // borders collapse.
    if (box.HasCollapseBorders() && box.GetCollapseBorders() == wxTEXT_BOX_ATTR_COLLAPSE_FULL)
        css << prefix << "border-collapse: collapse; border-spacing: 0;";
    if (box.HasWhitespaceMode()) {
        static const char* const kWhiteSpace[] = {nullptr, "normal", "nowrap", "pre", "pre-line", "pre-wrap"};
        const int whiteSpace = box.GetWhitespaceMode();
        // As with the vertical alignment, index 0 holds no text, and the check above keeps values
        // outside the table away.
        if (whiteSpace >= 1 && whiteSpace <= 5)
            css << prefix << "white-space: " << kWhiteSpace[whiteSpace] << ";";
    }
    if (box.HasCornerRadius())
        dimension("border-radius", box.GetCornerRadius());
    const wxTextAttrShadow& shadow = box.GetShadow();
    if (shadow.IsValid()) {
        // The parts of box-shadow are told apart by position, so a missing length is written as
        // 0px instead of being skipped.
        const auto length = [&](const wxTextAttrDimension& value) {
            const wxString text = value.IsValid() ? FormatLength(value, m_dimensionUnits) : wxString();
            return text.empty() ? wxString("0px") : text;
        };
        wxString value = length(shadow.GetOffsetX()) + " " + length(shadow.GetOffsetY());
        // Blur comes before spread, so it must be present whenever a later part follows. A shadow
        // with offsets of 2 pixels and just a black colour becomes "2px 2px 0px 0px #000000".
        if (shadow.GetBlurDistance().IsValid() || shadow.GetSpread().IsValid() || shadow.HasColour())
            value << " " << length(shadow.GetBlurDistance());
        if (shadow.GetSpread().IsValid() || shadow.HasColour())
            value << " " << length(shadow.GetSpread());
        if (shadow.HasColour()) {
            wxColour colour(shadow.GetColour());
            if (shadow.GetOpacity().IsValid()) {
                // Drawn over white, a shadow of this opacity shows as this colour.
                const double opacity = shadow.GetOpacity().GetValue() / 100.0;
                // Black at 50 percent gives 0 * 0.5 + 0.5 * 255 = 127 after truncation, so the
                // shadow is written as #7F7F7F.
                const auto blend = [opacity](unsigned char channel) {
                    return static_cast<unsigned char>(channel * opacity + (1.0 - opacity) * 255);
                };
                colour.Set(blend(colour.Red()), blend(colour.Green()), blend(colour.Blue()));
            }
            value << " " << Colour(colour);
        }
        Add(css, prefix, "box-shadow", value);
    }
    return css;
}

namespace {

// The raw CSS a description holds after its first "|" (CSS may itself hold "|", as in an attribute
// selector); empty when it holds none.
wxString RawCSS(const wxString& description)
{
    return description.Find('|') == wxNOT_FOUND ? wxString() : description.AfterFirst('|');
}

// Only the property's presence counts, so a marker set to false still selects.
// RemoveSelectorMarkers lists the same names and has to be kept in step with the ones read here.
bool HasMarker(const wxRichTextStyleDefinition* style, const char* marker)
{
    return style->GetProperties().HasProperty(marker);
}

} // namespace

// Writes general rules first, then headings, paragraph, character and box styles, so that a later
// rule of equal weight wins. CSS found in a style's description replaces the generated rule. Fails
// only without a sheet. The sheet is changed when selector markers are in use, as they are removed
// at the end.
bool wxRichTextHTMLAdvHandler::WriteStyleSheet(wxRichTextStyleSheet* sheet, wxUTF8TextSink& stream)
{
    if (!sheet)
        return false;
    // Older Kindle readers unless the compatibility list turns them off.
    const bool kf7 =
        (GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE) &&
        (m_kf7CompatibilityElements.IsEmpty() || m_kf7CompatibilityElements.Index("all") != wxNOT_FOUND ||
         m_kf7CompatibilityElements.Index("none") == wxNOT_FOUND);
    // A positive DTBook level leaves out the rules for lists, table cells, body and page, while
    // the style rules are written either way.
    const bool documentDialect = m_dtbookLevel < 1;
    // A rule for older Kindle readers, then the same rule for the newer format where it differs.
    const auto writeRule = [&](const std::function<wxString()>& rule) {
        const int flags = GetFlags();
        if (!kf7) {
            stream << rule();
            return;
        }
        // The rule is called up to twice, and the flags are the only thing that differs, since the
        // CSS functions read them through GetFlags. A rule passed in must therefore build its text
        // afresh on each call and must not stream anything itself.
        SetFlags(flags & ~wxRICHTEXT_HANDLER_HTML_KF8_FEATURES);
        const wxString older = rule();
        stream << older;
        if (flags & wxRICHTEXT_HANDLER_HTML_KF8_FEATURES) {
            SetFlags(flags);
            const wxString newer = rule();
            if (newer != older)
                stream << "@media amzn-kf8\n{\n" << newer << "}\n\n";
        }
        // Restores the flags on the path where the newer format was not asked for, so later rules
        // see the caller's setting.
        SetFlags(flags);
    };
    if (documentDialect) {
        // GetParagraphCSS works out the whole indentation of list items itself, so the reader's
        // own list margins would be added on top of it.
        if (!m_useDefaultListIndentation)
            stream << "ul, ol { margin:0em; padding:0em; }\n";
        stream << "th, td { vertical-align:top; text-align:left; }\n\n";
    }
    if (kf7)
        stream << "@media amzn-mobi {\n.kf8only { display: none; }\n.kf7only { display: inline; }\n}\n\n"
                  "@media not amzn-mobi {\n.kf8only { display: inline; }\n.kf7only { display: none; }\n}\n\n";
    const wxString sheetCSS = RawCSS(sheet->GetDescription());
    if (!sheetCSS.empty())
        stream << sheetCSS << "\n\n";
    const wxString extra = sheet->GetProperties().GetPropertyString("ExtraCSS");
    if (!extra.empty())
        stream << extra;

    // What every paragraph rule starts from: the sheet's defaults without a style name or face.
    wxRichTextAttr defaults;
    ApplySheetDefaultAttributes(sheet, defaults);
    defaults.SetParagraphStyleName(wxString());
    // The order matters: setting the name, even an empty one, turns its flag on, so the flag is
    // removed afterwards. With the flag left on, GetParagraphCSS would take the empty name and
    // ignore the styleName passed to it.
    defaults.RemoveFlag(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_FONT_FACE);

    if (m_writeHeadingStyles && !m_headingStylePrefix.empty()) {
        for (int level = 1; level <= 6; ++level) {
            wxRichTextParagraphStyleDefinition* style =
                sheet->FindParagraphStyle(wxString::Format("%s %d", m_headingStylePrefix, level));
            if (!style)
                continue;
            wxString raw = RawCSS(style->GetDescription());
            if (!raw.empty()) {
                // Replaces the selector in the raw CSS by the heading element, keeping the
                // character before the brace. For level 1, ".Title {color:red;}" becomes "h1
                // {color:red;}". Text without a brace is appended as it stands.
                const int brace = raw.Find('{');
                if (brace > 0)
                    raw = raw.Mid(static_cast<size_t>(brace - 1));
                stream << "h" << level << raw << "\n";
                continue;
            }
            wxRichTextAttr attrs;
            // Plain values at the bottom make sure the rule states weight, style, alignment and
            // spacing, so the reader's built-in bold and heading margins do not show through. The
            // sheet's defaults and then the style override them.
            attrs.SetFontWeight(wxFONTWEIGHT_NORMAL);
            attrs.SetFontStyle(wxFONTSTYLE_NORMAL);
            attrs.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
            attrs.SetParagraphSpacingBefore(0);
            attrs.SetParagraphSpacingAfter(0);
            attrs.Apply(defaults);
            attrs.Apply(style->GetStyleMergedWithBase(sheet));
            writeRule([&] {
                return wxString::Format("h%d {", level) +
                       GetCharacterCSS(attrs, true, -1, "\n", false, style->GetName()) +
                       GetParagraphCSS(attrs, "\n", sheet, style->GetName()) + "\n}\n\n";
            });
        }
    }

    if (documentDialect) {
        // -1 means not set; any other value, zero included, is written.
        if (m_widowControl != -1 || m_orphanControl != -1) {
            stream << "body { ";
            if (m_widowControl != -1)
                stream << "widows: " << m_widowControl << "; ";
            if (m_orphanControl != -1)
                stream << "orphans: " << m_orphanControl << "; ";
            stream << "}\n\n";
        }
        if (!GetLeftMargin().empty() || !GetRightMargin().empty() || !GetTopMargin().empty() ||
            !GetBottomMargin().empty()) {
            stream << "@page { ";
            const std::pair<const char*, wxString> margins[] = {{"margin-left: ", GetLeftMargin()},
                                                                {"margin-right: ", GetRightMargin()},
                                                                {"margin-top: ", GetTopMargin()},
                                                                {"margin-bottom: ", GetBottomMargin()}};
            for (const auto& [name, value] : margins)
                if (!value.empty())
                    stream << name << value << "; ";
            stream << " }\n\n";
        }
    }
    if (!m_bodyCSS.empty())
        stream << m_bodyCSS << "\n\n";

    // With this bit set, a generated rule is left out when MakeCSSClassName reports the class name
    // as new. The result thus depends on which names were asked for before this method runs.
    const bool optimise = (GetCSSClassNameOptions() & 0x2) != 0;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextParagraphStyleDefinition* style = sheet->GetParagraphStyle(i);
        const wxString raw = RawCSS(style->GetDescription());
        if (!raw.empty()) {
            // Raw CSS needs a class selector and a block to be usable. Otherwise a CSS comment
            // naming the style takes its place. Raw rules are written before the class name is
            // made, so the optimisation does not drop them.
            if (style->GetDescription().Find('{') == wxNOT_FOUND ||
                style->GetDescription().Find('.') == wxNOT_FOUND)
                stream << "/* ERROR: style " << style->GetName()
                       << " has no dot or curly bracket, so not emitting. */\n\n";
            else
                stream << raw << "\n";
            continue;
        }
        bool isNew = false;
        const wxString className = MakeCSSClassName(style->GetName(), "P_", &isNew);
        if (optimise && isNew)
            continue;
        wxRichTextAttr attrs = defaults;
        attrs.Apply(style->GetStyleMergedWithBase(sheet));
        wxArrayString elements;
        // With selector marking on, the rule is bound to the elements that use the style, as in
        // "li.Name, p.Name". A heading style gets h1 to h6, and p is the fallback when nothing
        // else applies.
        if (m_markSelectorUse) {
            int level = 0;
            if (HasMarker(style, "UseListSelector"))
                elements.Add("li");
            if (HasMarker(style, "UseHeadingSelector") || IsHeadingStyle(attrs, style->GetName(), level))
                for (int n = 1; n <= 6; ++n)
                    elements.Add(wxString::Format("h%d", n));
            if (m_useDivTag || HasMarker(style, "UseDivSelector"))
                elements.Add("div");
            if (HasMarker(style, "UseParagraphSelector") || elements.IsEmpty())
                elements.Add("p");
        }
        // An empty element name yields a bare ".Name", which fits any element.
        if (elements.IsEmpty())
            elements.Add(wxString());
        wxString selectors;
        for (const wxString& element : elements) {
            if (!selectors.empty())
                selectors << ", ";
            selectors << element << "." << className;
        }
        const wxString extraCSS = style->GetProperties().GetPropertyString("ExtraCSS");
        // Zero means no scaling, as GetCharacterCSS applies only a positive factor.
        const double fontScale = style->GetProperties().HasProperty("font-scale")
                                     ? style->GetProperties().GetPropertyDouble("font-scale")
                                     : 0;
        writeRule([&] {
            wxString rule = selectors + " {" +
                            GetCharacterCSS(attrs, true, -1, "\n", false, style->GetName(), fontScale) +
                            GetParagraphCSS(attrs, "\n", sheet, style->GetName()) + "\n}\n\n";
            if (!extraCSS.empty()) {
                // The placeholder becomes element and class, and the whole text is repeated for
                // each element. Being part of the rule, it also appears in the block for the newer
                // Kindle format when the two versions differ.
                for (const wxString& element : elements) {
                    wxString text = extraCSS;
                    text.Replace("$CLASSNAME$", element + "." + className);
                    rule << text;
                }
            }
            return rule;
        });
    }

    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i) {
        wxRichTextCharacterStyleDefinition* style = sheet->GetCharacterStyle(i);
        bool isNew = false;
        // Unlike for paragraph styles, the class name is made before the raw CSS is looked at,
        // because ExtraCSS below needs it in either case.
        const wxString className = MakeCSSClassName(style->GetName(), "C_", &isNew);
        const wxString raw = RawCSS(style->GetDescription());
        if (!raw.empty()) {
            stream << raw << "\n";
        } else if (!(optimise && isNew)) {
            const wxRichTextAttr attrs = style->GetStyleMergedWithBase(sheet);
            const wxString own =
                style->GetName().empty() ? wxString() : PropertiesCSS(style->GetProperties());
            // Character sizes are taken relative to 12-point text, so an 18-point style becomes
            // 1.5em if em is the chosen unit.
            writeRule([&] {
                wxString rule =
                    "." + className + " {" + GetCharacterCSS(attrs, false, 12, "\n", false, style->GetName());
                if (!own.empty())
                    rule << "\n" << own;
                return rule + "\n}\n\n";
            });
        }
        // Written even if the rule itself was left out or replaced by raw CSS. The placeholder
        // becomes the class name alone here, so the text has to supply its own dot.
        wxString extraCSS = style->GetProperties().GetPropertyString("ExtraCSS");
        if (!extraCSS.empty()) {
            extraCSS.Replace("$CLASSNAME$", className);
            stream << extraCSS;
        }
    }

    for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i) {
        wxRichTextBoxStyleDefinition* style = sheet->GetBoxStyle(i);
        const wxString raw = RawCSS(style->GetDescription());
        if (!raw.empty()) {
            stream << raw << "\n";
            continue;
        }
        bool isNew = false;
        const wxString className = MakeCSSClassName(style->GetName(), "B_", &isNew);
        if (optimise && isNew)
            continue;
        // A table's style spaces its cells with its padding; a box's sizes are those of its content,
        // while a picture's are the picture's own.
        const wxRichTextProperties& properties = style->GetProperties();
        int modes = 0;
        if (IsPropertyTrue(properties, "InterpretPaddingAsBorderSpacing"))
            modes |= BoxTableMode;
        if (!properties.HasProperty("ImageUseCount") || properties.GetPropertyLong("ImageUseCount") <= 0)
            modes |= BoxContentSizes;
        // The author's own CSS-valued properties of the style follow its box declarations.
        const wxString own = style->GetName().empty() ? wxString() : PropertiesCSS(properties);
        // Goes straight to the stream. GetBoxCSS asks only for the Kindle flag, which writeRule
        // does not touch, so a second version would be the same.
        stream << "." << className << " {" << GetBoxCSS(style->GetStyleMergedWithBase(sheet), "\n", modes);
        if (!own.empty())
            stream << "\n" << own;
        stream << "\n}\n\n";
    }
    // Has to come last, as the paragraph rules above read the markers. Once they are gone, a
    // further run starts from the uses marked after this one.
    if (m_markSelectorUse)
        RemoveSelectorMarkers(sheet);
    return true;
}

// Clears the markers from paragraph styles, the only ones whose markers WriteStyleSheet reads.
// Other properties of the styles stay as they are, and a missing sheet is accepted.
void wxRichTextHTMLAdvHandler::RemoveSelectorMarkers(wxRichTextStyleSheet* sheet)
{
    if (!sheet)
        return;
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i) {
        wxRichTextProperties& properties = sheet->GetParagraphStyle(i)->GetProperties();
        for (const char* marker :
             {"UseHeadingSelector", "UseParagraphSelector", "UseListSelector", "UseDivSelector"})
            properties.Remove(marker);
    }
}
