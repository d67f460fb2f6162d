/*
 * Converts fonts to and from two text forms: six numbers and names joined by commas, and a
 * readable description with symbolic names that may build on a system font. Both readers start
 * from defaults, overwrite them field by field and hand the values to MakeClassicFont, which
 * replaces what the toolkit would not accept. Between text and toolkit, weights pass through three
 * codes, 90 to 92, so finer weights are reduced to light, normal or bold when written.
 */
#include "foundation/FontTextForms.h"

#include <wx/settings.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Far beyond any real font; keeps the toolkit's conversion to text-engine
// units inside its integer range.
const int kMaxPointSize = 10000;

const int kFamilyDefault = wxFONTFAMILY_DEFAULT;
const int kFamilySwiss = wxFONTFAMILY_SWISS;
const int kStyleNormal = wxFONTSTYLE_NORMAL;
// These codes lie outside the toolkit's usual weights of 100 to 1000, so a stored number can be
// told apart as a code or a numeric weight.
const int kWeightNormal = 90;
const int kWeightLight = 91;
const int kWeightBold = 92;

// The C library's integer reading: leading white space, a sign, digits up to
// the first other character, 0 without digits; saturates instead of overflowing.
int ReadCInt(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// Anything above normal counts as bold: a weight of 500 gives 92, just as 700 does. A font written
// and read again can therefore come back heavier.
int ClassicWeightOf(const wxFont& font)
{
    const int weight = font.GetNumericWeight();
    if (weight <= wxFONTWEIGHT_LIGHT)
        return kWeightLight;
    if (weight <= wxFONTWEIGHT_NORMAL)
        return kWeightNormal;
    return kWeightBold;
}

// Builds the font through wxFontInfo: the toolkit's classic constructors read
// a size of 70 as "default size", which would turn a 70-point font into a
// 10-point one. Values the toolkit would reject fall back to its defaults.
wxFont MakeClassicFont(int pointSize, int family, int style, int weight, bool underlined,
                       const wxString& faceName)
{
    wxFontInfo info(static_cast<double>(std::clamp(pointSize, 0, kMaxPointSize)));
    // The number comes from text, so its range is checked before it is cast to the enumeration.
    info.Family(family >= wxFONTFAMILY_DEFAULT && family <= wxFONTFAMILY_TELETYPE
                    ? static_cast<wxFontFamily>(family)
                    : wxFONTFAMILY_DEFAULT);
    if (style == wxFONTSTYLE_ITALIC)
        info.Italic();
    else if (style == wxFONTSTYLE_SLANT)
        info.Slant();
    // The codes are tested before the numeric range; otherwise 91 and 92 would be taken as real
    // weights and both give an extremely thin font. The range test leaves out 90 for the same
    // reason.
    if (weight == kWeightLight)
        info.Weight(wxFONTWEIGHT_LIGHT);
    else if (weight == kWeightBold)
        info.Weight(wxFONTWEIGHT_BOLD);
    else if (weight >= 1 && weight <= wxFONTWEIGHT_MAX && weight != kWeightNormal)
        info.Weight(weight);
    else
        info.Weight(wxFONTWEIGHT_NORMAL);
    info.Underlined(underlined).FaceName(faceName).Encoding(wxFONTENCODING_DEFAULT);
    return wxFont(info);
}

// Gives the short name, which FontToDescription then lengthens with ToFontFamilyName.
wxString ShortFamilyName(const wxFont& font)
{
    switch (font.GetFamily()) {
    case wxFONTFAMILY_DECORATIVE:
        return wxS("wxDECORATIVE");
    case wxFONTFAMILY_ROMAN:
        return wxS("wxROMAN");
    case wxFONTFAMILY_SCRIPT:
        return wxS("wxSCRIPT");
    case wxFONTFAMILY_SWISS:
        return wxS("wxSWISS");
    case wxFONTFAMILY_MODERN:
        return wxS("wxMODERN");
    case wxFONTFAMILY_TELETYPE:
        return wxS("wxTELETYPE");
    default:
        return wxS("wxDEFAULT");
    }
}

wxString ShortStyleName(const wxFont& font)
{
    switch (font.GetStyle()) {
    case wxFONTSTYLE_NORMAL:
        return wxS("wxNORMAL");
    case wxFONTSTYLE_ITALIC:
        return wxS("wxITALIC");
    case wxFONTSTYLE_SLANT:
        return wxS("wxSLANT");
    default:
        return wxS("wxDEFAULT");
    }
}

wxString ShortWeightName(const wxFont& font)
{
    switch (ClassicWeightOf(font)) {
    case kWeightLight:
        return wxS("wxLIGHT");
    case kWeightBold:
        return wxS("wxBOLD");
    default:
        return wxS("wxNORMAL");
    }
}

// "wxSWISS" with the prefix "wxFONTFAMILY" becomes "wxFONTFAMILY_SWISS": the "wx" is cut off and
// the rest appended. Names that already hold the prefix, do not begin with "wx" or contain "("
// pass unchanged, so applying it twice does no harm.
wxString ToLongName(const wxString& name, const wxString& prefix)
{
    if (name.Contains(wxS("(")) || !name.StartsWith(wxS("wx")) || name.Contains(prefix))
        return name;
    return prefix + wxS("_") + name.Mid(2);
}

// Reads the multiplier of a "*1.5" size with either decimal mark, whatever the
// locale; a text that is no number leaves the base size as it is.
double ReadSizeFactor(const wxString& text)
{
    wxString number(text);
    // ToCDouble reads only the point as decimal mark, so "1,5" must become "1.5" first.
    number.Replace(wxS(","), wxS("."));
    double factor = 0.0;
    if (!number.ToCDouble(&factor))
        return 1.0;
    return factor;
}

int ScaledSize(int baseSize, double factor)
{
    // The fraction is dropped, not rounded: 10 * 1.25 = 12.5 gives 12.
    const double size = baseSize * factor;
    // Casting a double outside the integer range is undefined, hence the limits. The test is
    // negated so that a value that is not a number fails it too.
    if (!(size > INT_MIN && size < INT_MAX))
        return size > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(size);
}

} // namespace

// A 12-point upright bold Swiss font named Arial gives "12,74,90,92,0,Arial". FontFromString reads
// the same order, so the two must change together. An invalid font gives an empty string.
wxString FontToString(const wxFont& font)
{
    if (!font.IsOk())
        return wxString();
    return wxString::Format(wxS("%d,%d,%d,%d,%d,%s"), font.GetPointSize(), static_cast<int>(font.GetFamily()),
                            static_cast<int>(font.GetStyle()), ClassicWeightOf(font),
                            font.GetUnderlined() ? 1 : 0, font.GetFaceName());
}

wxFont FontFromString(const wxString& text)
{
    int pointSize = 12;
    int family = kFamilySwiss;
    int style = kStyleNormal;
    int weight = kWeightNormal;
    bool underlined = false;
    wxString faceName;

    // Empty fields are kept so that later ones stay in place. An empty field reads as 0, while a
    // field missing at the end keeps the default set above.
    wxStringTokenizer tokens(text, wxS(","), wxTOKEN_RET_EMPTY);
    for (int item = 1; item <= 6 && tokens.HasMoreTokens(); ++item) {
        const wxString token = tokens.GetNextToken();
        switch (item) {
        case 1:
            pointSize = ReadCInt(token);
            break;
        case 2:
            family = ReadCInt(token);
            break;
        case 3:
            style = ReadCInt(token);
            break;
        case 4:
            // Texts may hold a numeric weight instead of a code: 700 becomes 92, and 92 stays 92.
            weight = NormaliseFontWeight(ReadCInt(token));
            break;
        case 5:
            underlined = ReadCInt(token) != 0;
            break;
        default:
            faceName = token;
        }
    }
    // A negative size means nothing; the form's own default stands in for it.
    if (pointSize < 0)
        pointSize = 12;
    return MakeClassicFont(pointSize, family, style, weight, underlined, faceName);
}

// Maps numeric weights to the codes: 300 gives 91, 400 gives 90, 401 gives 92. The codes
// themselves lie below 100 and fall through unchanged, so the result can safely be normalised
// again; so do 0 and 1000.
int NormaliseFontWeight(int weight)
{
    if (weight >= 100 && weight <= 300)
        return kWeightLight;
    if (weight >= 301 && weight <= 400)
        return kWeightNormal;
    if (weight >= 401 && weight <= 999)
        return kWeightBold;
    return weight;
}

bool IsBoldFontWeight(int weight)
{
    return NormaliseFontWeight(weight) == kWeightBold;
}

bool IsLightFontWeight(int weight)
{
    return NormaliseFontWeight(weight) == kWeightLight;
}

// The way back from code to toolkit weight, by way of the same three steps: 92 and 500 both give
// 700. Values that are neither code nor in the mapped range are returned as they came.
int ToolkitFontWeight(int weight)
{
    switch (NormaliseFontWeight(weight)) {
    case kWeightLight: return wxFONTWEIGHT_LIGHT;
    case kWeightNormal: return wxFONTWEIGHT_NORMAL;
    case kWeightBold: return wxFONTWEIGHT_BOLD;
    default: return weight;
    }
}

// Names must match exactly, including case. The id is -1 when none does.
bool GetSystemFontId(const wxString& name, int& id)
{
    static const struct
    {
        const char* name;
        int id;
    } kSystemFonts[] = {{"wxSYS_OEM_FIXED_FONT", wxSYS_OEM_FIXED_FONT},
                        {"wxSYS_ANSI_FIXED_FONT", wxSYS_ANSI_FIXED_FONT},
                        {"wxSYS_SYSTEM_FONT", wxSYS_SYSTEM_FONT},
                        {"wxSYS_DEVICE_DEFAULT_FONT", wxSYS_DEVICE_DEFAULT_FONT},
                        {"wxSYS_DEFAULT_GUI_FONT", wxSYS_DEFAULT_GUI_FONT}};
    for (const auto& font : kSystemFonts) {
        if (name == font.name) {
            id = font.id;
            return true;
        }
    }
    id = -1;
    return false;
}

wxFont SystemFontFromName(const wxString& name)
{
    int id = -1;
    // An invalid font is the sign for "no such name"; ParseFontDescription tests it with IsOk.
    if (!GetSystemFontId(name, id))
        return wxFont();
    return wxSystemSettings::GetFont(static_cast<wxSystemFont>(id));
}

// Writes, for example, "12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
// Arial". The text is cleared first, so it is empty whenever the result is false.
bool FontToDescription(const wxFont& font, wxString& text)
{
    text.clear();
    if (!font.IsOk())
        return false;
    text = wxString::Format(wxS("%d, %s, %s, %s, %s, %s"), font.GetPointSize(),
                            ToFontFamilyName(ShortFamilyName(font)), ToFontStyleName(ShortStyleName(font)),
                            ToFontWeightName(ShortWeightName(font)),
                            font.GetUnderlined() ? wxS("true") : wxS("false"), font.GetFaceName());
    return true;
}

wxString ToFontFamilyName(const wxString& name)
{
    return ToLongName(name, wxS("wxFONTFAMILY"));
}

wxString ToFontStyleName(const wxString& name)
{
    return ToLongName(name, wxS("wxFONTSTYLE"));
}

wxString ToFontWeightName(const wxString& name)
{
    return ToLongName(name, wxS("wxFONTWEIGHT"));
}

// Accepts a system font's name, a bare size, or a list of up to six fields that may follow a
// system font's name and a colon. False means an empty text or an unusable bare size; the outputs
// then hold the defaults set first.
bool ParseFontDescription(const wxString& text, int& pointSize, int& family, int& style, int& weight,
                          bool& underlined, wxString& faceName, wxString& baseFontName)
{
    pointSize = 10;
    family = kFamilySwiss;
    style = kStyleNormal;
    weight = kWeightNormal;
    underlined = false;
    faceName.clear();
    baseFontName.clear();
    if (text.empty())
        return false;

    // Supplies the values for fields that say "default", unless a system font before the colon
    // takes its place.
    wxFont baseFont = *wxNORMAL_FONT;
    wxString rest = text;
    if (!text.Contains(wxS(",")) && !text.Contains(wxS(":"))) {
        wxFont systemFont = SystemFontFromName(text);
        if (systemFont.IsOk()) {
            baseFontName = text;
            pointSize = systemFont.GetPointSize();
            family = systemFont.GetFamily();
            style = systemFont.GetStyle();
            weight = ClassicWeightOf(systemFont);
            underlined = systemFont.GetUnderlined();
            faceName = systemFont.GetFaceName();
            return true;
        }
        const int size = ReadCInt(text);
        // -1 is let through to the caller as a size. A word that is neither a system font nor a
        // number reads as 0 and is refused.
        if (size < 1 && size != -1)
            return false;
        pointSize = size;
        return true;
    }

    if (text.Contains(wxS(":"))) {
        const wxString candidate = text.BeforeFirst(':');
        wxFont systemFont = SystemFontFromName(candidate);
        if (systemFont.IsOk()) {
            baseFontName = candidate;
            baseFont = systemFont;
        }
        // The part before the colon is dropped even when it names no system font; the base then
        // remains the normal font and baseFontName stays empty.
        rest = text.AfterFirst(':');
    }

    wxStringTokenizer tokens(rest, wxS(","), wxTOKEN_RET_EMPTY);
    // Fields missing at the end keep the defaults from the top of the method, not the base font's
    // values; those are taken only where a field says "default".
    for (int item = 1; item <= 6 && tokens.HasMoreTokens(); ++item) {
        wxString token = tokens.GetNextToken();
        token.Trim(true).Trim(false);
        const bool isDefault = token == wxS("default");
        switch (item) {
        case 1:
            // After a 10-point system font, "*1.5" gives 15. Without a known system font the star
            // is no multiplier and the field reads as 0.
            if (isDefault)
                pointSize = baseFont.GetPointSize();
            else if (!baseFontName.empty() && token.StartsWith(wxS("*")))
                pointSize = ScaledSize(baseFont.GetPointSize(), ReadSizeFactor(token.Mid(1)));
            else
                pointSize = ReadCInt(token);
            break;
        case 2:
            if (token == wxS("wxSWISS") || token == wxS("wxFONTFAMILY_SWISS"))
                family = wxFONTFAMILY_SWISS;
            else if (token == wxS("wxDECORATIVE") || token == wxS("wxFONTFAMILY_DECORATIVE"))
                family = wxFONTFAMILY_DECORATIVE;
            else if (token == wxS("wxROMAN") || token == wxS("wxFONTFAMILY_ROMAN"))
                family = wxFONTFAMILY_ROMAN;
            else if (token == wxS("wxSCRIPT") || token == wxS("wxFONTFAMILY_SCRIPT"))
                family = wxFONTFAMILY_SCRIPT;
            else if (token == wxS("wxMODERN") || token == wxS("wxFONTFAMILY_MODERN"))
                family = wxFONTFAMILY_MODERN;
            else if (isDefault)
                family = baseFont.GetFamily();
            else
                family = kFamilyDefault;
            break;
        case 3:
            if (token == wxS("wxSLANT") || token == wxS("wxFONTSTYLE_SLANT"))
                style = wxFONTSTYLE_SLANT;
            else if (token == wxS("wxITALIC") || token == wxS("wxFONTSTYLE_ITALIC"))
                style = wxFONTSTYLE_ITALIC;
            else
                style = kStyleNormal;
            break;
        case 4:
            if (token == wxS("wxLIGHT") || token == wxS("wxFONTWEIGHT_LIGHT"))
                weight = kWeightLight;
            else if (token == wxS("wxBOLD") || token == wxS("wxFONTWEIGHT_BOLD"))
                weight = kWeightBold;
            else if (isDefault)
                weight = ClassicWeightOf(baseFont);
            else
                weight = kWeightNormal;
            break;
        case 5: {
            // Unlike the other fields, this one ignores case. Any word besides "default", "true"
            // and "yes" means no underline.
            const wxString lower = token.Lower();
            if (lower == wxS("default"))
                underlined = baseFont.GetUnderlined();
            else
                underlined = lower == wxS("true") || lower == wxS("yes");
            break;
        }
        default:
            faceName = isDefault ? baseFont.GetFaceName() : token;
        }
    }
    return true;
}

bool FontFromDescription(const wxString& text, wxFont& font)
{
    if (text.empty())
        return false;
    int pointSize, family, style, weight;
    bool underlined;
    wxString faceName, baseFontName;
    // The result can be ignored because every output is set even on failure: an unknown word
    // yields the 10-point Swiss default. Only an empty text leaves the caller's font untouched.
    ParseFontDescription(text, pointSize, family, style, weight, underlined, faceName, baseFontName);
    // Covers the -1 that the parser lets through as well as a size field that reads as 0.
    font = MakeClassicFont(pointSize <= 0 ? 10 : pointSize, family, style, weight, underlined, faceName);
    return font.IsOk();
}
