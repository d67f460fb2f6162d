/*
 * Pins down two text forms of a font: the compact comma-separated form of FontToString and
 * FontFromString, and the readable description with toolkit names that FontToDescription,
 * ParseFontDescription and FontFromDescription handle. Checks run in both directions, with round
 * trips from text and from fonts, and cover missing, empty and out-of-range items. Weights occur
 * as classic values (90, 91, 92) or as CSS-like numbers, so the conversions between them have
 * tables of their own. The last test repeats the key checks under a locale with a decimal comma.
 */
#include "foundation/FontTextForms.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>
#include <wx/settings.h>

#include <string>
#include <vector>

using quobe::test::DecimalCommaLocale;

// The faces used here come with the DejaVu fonts the test machine installs;
// the toolkit on GTK derives a font's family from its face, so these faces keep
// the family they are written with.

namespace {

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

wxFont MakeFont(int size, wxFontFamily family, wxFontStyle style, wxFontWeight weight, bool underlined,
                const wxString& face)
{
    return wxFont(
        wxFontInfo(size).Family(family).Style(style).Weight(weight).Underlined(underlined).FaceName(face));
}

// Holds the results ParseFontDescription hands back through its reference parameters. The fields
// are worth reading even when ok is false: for "0" the parser still leaves a size of 10.
struct Description
{
    int size = 0, family = 0, style = 0, weight = 0;
    bool underlined = false;
    wxString face, base;
    bool ok = false;
};

Description Parse(const wxString& text)
{
    Description d;
    d.ok = ParseFontDescription(text, d.size, d.family, d.style, d.weight, d.underlined, d.face, d.base);
    return d;
}

// Fonts of each family, style and weight, with a 70-point one (the toolkit's
// classic "default size" value) and a face that is not installed.
std::vector<wxFont> SampleFonts()
{
    return {
        MakeFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxS("DejaVu Sans")),
        MakeFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL, true, wxS("DejaVu Serif")),
        MakeFont(70, wxFONTFAMILY_ROMAN, wxFONTSTYLE_SLANT, wxFONTWEIGHT_LIGHT, true, wxS("DejaVu Serif")),
        MakeFont(8, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, false,
                 wxS("DejaVu Sans Mono")),
        MakeFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxS("Arial")),
    };
}

// Maps just the exact toolkit constants for bold and light; another weight counts as normal, 90.
int ClassicWeight(const wxFont& font)
{
    return font.GetWeight() == wxFONTWEIGHT_BOLD ? 92 : font.GetWeight() == wxFONTWEIGHT_LIGHT ? 91 : 90;
}

} // namespace

// ---- Compact stored form ----

TEST(FontString, WritesSizeFamilyStyleWeightUnderlineAndFace)
{
    // The order is size, family, style, weight, underlined, face. Here 74 is the Swiss family, 90
    // the normal style and 92 bold; the next check has 72 for Roman, 93 for italic and 91 for
    // light.
    EXPECT_EQ(FontToString(MakeFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                                    wxS("DejaVu Sans"))),
              wxS("12,74,90,92,0,DejaVu Sans"));
    EXPECT_EQ(FontToString(MakeFont(9, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, true,
                                    wxS("DejaVu Serif"))),
              wxS("9,72,93,91,1,DejaVu Serif"));
    // An invalid font gives empty text, yet reading empty text gives a usable default font, so
    // this case does not round-trip.
    EXPECT_EQ(FontToString(wxNullFont), wxString());
}

// Starts from text, so a change in the written form shows up even if reader and writer still agree
// with each other.
TEST(FontString, TextRoundTripsByteExact)
{
    const char* texts[] = {
        "12,74,90,92,0,DejaVu Sans", "9,72,93,91,1,DejaVu Serif",   "10,76,94,90,0,DejaVu Sans Mono",
        "70,74,90,90,0,DejaVu Sans", // 70 is also the toolkit's "default size" value
        "1,74,90,90,0,DejaVu Sans",  "400,72,90,92,1,DejaVu Serif",
    };
    for (const char* text : texts) {
        const wxFont font = FontFromString(text);
        ASSERT_TRUE(font.IsOk()) << text;
        EXPECT_EQ(Utf8(FontToString(font)), text);
    }
}

TEST(FontString, FontRoundTripsToAnEqualFont)
{
    for (const wxFont& font : SampleFonts()) {
        const wxString text = FontToString(font);
        EXPECT_TRUE(FontFromString(text) == font) << Utf8(text);
    }
}

TEST(FontString, ReadsTheExampleWithAFaceThatIsNotInstalled)
{
    const wxFont font = FontFromString(wxS("12,74,90,92,0,Arial"));
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 12);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(font.GetUnderlined());
    // The name asked for is kept even though the face is not installed, so saving again does not
    // replace it.
    EXPECT_EQ(font.GetFaceName(), wxS("Arial"));
}

TEST(FontString, MissingItemsKeepTheirDefaults)
{
    for (const char* text : {"", "10"}) {
        const wxFont font = FontFromString(text);
        ASSERT_TRUE(font.IsOk()) << text;
        EXPECT_EQ(font.GetPointSize(), *text ? 10 : 12) << text;
        EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_SWISS) << text;
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL) << text;
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL) << text;
        EXPECT_FALSE(font.GetUnderlined()) << text;
    }
}

// CSS numbers fall into three classes: 100 and 300 are light, 400 is normal, 700 and 999 are bold.
// Values of zero or less fall back to normal.
TEST(FontString, WeightsMayBeCssNumbersOrClassicValues)
{
    struct Case
    {
        const char* weight;
        int classic;
    } cases[] = {
        {"700", 92}, {"300", 91}, {"400", 90}, {"92", 92}, {"91", 91},
        {"90", 90},  {"100", 91}, {"999", 92}, {"0", 90},  {"-4", 90},
    };
    for (const Case& c : cases) {
        const wxString text = wxString::Format(wxS("12,74,90,%s,0,DejaVu Sans"), c.weight);
        const wxFont font = FontFromString(text);
        ASSERT_TRUE(font.IsOk()) << c.weight;
        EXPECT_EQ(ClassicWeight(font), c.classic) << c.weight;
        // Writing uses the classic value whichever form was read, so 700 comes back as 92.
        EXPECT_EQ(FontToString(font), wxString::Format(wxS("12,74,90,%d,0,DejaVu Sans"), c.classic));
    }
}

// An item that is there but empty is not the same as a missing one: the empty first item gives
// size 0, whereas empty text gives the default 12.
TEST(FontString, AwkwardItems)
{
    // Empty items read as 0: a 0-point font, the default family, normal style.
    wxFont font = FontFromString(wxS(",,,,,DejaVu Sans"));
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), 0);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL);

    // A face name is cut at a comma; items after the sixth are ignored.
    font = FontFromString(wxS("12,74,90,90,0,DejaVu Sans, Bold,99"));
    EXPECT_EQ(font.GetFaceName(), wxS("DejaVu Sans"));
    // White space before a number is skipped, other text reads as 0.
    font = FontFromString(wxS(" 14,74,90,90, 1"));
    EXPECT_EQ(font.GetPointSize(), 14);
    EXPECT_TRUE(font.GetUnderlined());
    font = FontFromString(wxS("abc,74"));
    EXPECT_EQ(font.GetPointSize(), 0);
}

// Sizes above the limit are cut to 10000, including 99999999999, which does not fit in 32 bits. A
// negative size takes the default 12, and out-of-range family, style and weight numbers must still
// leave a valid font.
TEST(FontString, HostileSizesAndValuesStillGiveAUsableFont)
{
    struct Case
    {
        const char* text;
        int size;
    } cases[] = {
        {"99999999999,74,90,90,0,DejaVu Sans", 10000},
        {"3000000,74,90,90,0,DejaVu Sans", 10000},
        {"-5,74,90,90,0,DejaVu Sans", 12},
        {"12,9999,9999,99999,77,DejaVu Sans", 12},
        {"12,-1,-1,-1,-1,DejaVu Sans", 12},
    };
    for (const Case& c : cases) {
        const wxFont font = FontFromString(c.text);
        ASSERT_TRUE(font.IsOk()) << c.text;
        EXPECT_EQ(font.GetPointSize(), c.size) << c.text;
    }
}

// The table fixes the borders: 100 to 300 becomes 91, 301 to 400 becomes 90, and 401 to 999
// becomes 92. Values outside that span pass through unchanged, so 99 and 1000 stay, as do the
// classic 90, 91 and 92.
TEST(FontString, NormaliseFontWeight)
{
    struct Case
    {
        int weight;
        int expected;
    } cases[] = {
        {100, 91}, {200, 91}, {300, 91}, {301, 90}, {400, 90},    {401, 92}, {700, 92}, {999, 92},
        {90, 90},  {91, 91},  {92, 92},  {99, 99},  {1000, 1000}, {0, 0},    {-5, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseFontWeight(c.weight), c.expected) << c.weight;
}

// Text in memory takes the toolkit's weights, whichever form it was stored in.
TEST(FontString, ToolkitFontWeight)
{
    // The reverse direction goes to the toolkit's three weights, so 600 ends as bold, 700. Here 99
    // and 0 pass through unchanged.
    const struct
    {
        int weight;
        int expected;
    } cases[] = {
        {92, 700}, {91, 300}, {90, 400}, {700, 700}, {600, 700}, {300, 300}, {400, 400}, {99, 99}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ToolkitFontWeight(c.weight)) << c.weight;
}

// The editor's weights and the stored ones read back mean the same.
TEST(FontString, BoldAndLightInEitherForm)
{
    struct Case
    {
        int weight;
        bool bold;
        bool light;
    } cases[] = {
        {wxFONTWEIGHT_BOLD, true, false},
        {92, true, false},
        {600, true, false},
        {900, true, false},
        {wxFONTWEIGHT_LIGHT, false, true},
        {91, false, true},
        {100, false, true},
        {400, false, false},
        {90, false, false},
        {0, false, false},
        {1000, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsBoldFontWeight(c.weight), c.bold) << c.weight;
        EXPECT_EQ(IsLightFontWeight(c.weight), c.light) << c.weight;
    }
}

// ---- System fonts ----

TEST(SystemFonts, KnownNamesAndTheirIds)
{
    struct Case
    {
        const char* name;
        int id;
    } cases[] = {
        {"wxSYS_OEM_FIXED_FONT", 10},      {"wxSYS_ANSI_FIXED_FONT", 11},  {"wxSYS_SYSTEM_FONT", 13},
        {"wxSYS_DEVICE_DEFAULT_FONT", 14}, {"wxSYS_DEFAULT_GUI_FONT", 17},
    };
    for (const Case& c : cases) {
        int id = 0;
        EXPECT_TRUE(GetSystemFontId(c.name, id)) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
        EXPECT_TRUE(SystemFontFromName(c.name).IsOk()) << c.name;
    }
    // Names must match exactly: a different case or a leading space is refused.
    // wxSYS_ANSI_VAR_FONT is a toolkit constant too, but it is not among the accepted names.
    for (const char* name : {"wxSYS_ANSI_VAR_FONT", "wxsys_system_font", "", " wxSYS_SYSTEM_FONT"}) {
        // Starts at 0 so that the -1 expected below proves the failed call wrote it.
        int id = 0;
        EXPECT_FALSE(GetSystemFontId(name, id)) << name;
        EXPECT_EQ(id, -1) << name;
        EXPECT_FALSE(SystemFontFromName(name).IsOk()) << name;
    }
}

// ---- Readable description ----

TEST(FontDescription, WritesLongToolkitNames)
{
    wxString text;
    EXPECT_TRUE(FontToDescription(
        MakeFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxS("DejaVu Sans")),
        text));
    EXPECT_EQ(text, wxS("12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, DejaVu Sans"));

    EXPECT_TRUE(FontToDescription(
        MakeFont(9, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, true, wxS("DejaVu Serif")),
        text));
    EXPECT_EQ(text, wxS("9, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_LIGHT, true, DejaVu Serif"));

    // The old content shows that a failed call clears the text instead of leaving it.
    text = wxS("stale");
    EXPECT_FALSE(FontToDescription(wxNullFont, text));
    EXPECT_EQ(text, wxString());
}

// Reading does not know the teletype name and falls back to the default family. The teletype
// sample still round-trips below, because the toolkit takes the family from the installed face.
TEST(FontDescription, TeletypeIsWrittenButReadsBackAsDefaultFamily)
{
    wxString text;
    ASSERT_TRUE(FontToDescription(MakeFont(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                                           false, wxS("DejaVu Sans Mono")),
                                  text));
    EXPECT_EQ(
        text,
        wxS("10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, DejaVu Sans Mono"));
    EXPECT_EQ(Parse(text).family, wxFONTFAMILY_DEFAULT);
}

TEST(FontDescription, ShortNamesBecomeLongOnes)
{
    struct Case
    {
        // A function pointer lets one table cover the three converters. Short names such as
        // wxSWISS are expanded; long names, names without the wx prefix, unknown text and empty
        // text come back unchanged.
        wxString (*convert)(const wxString&);
        const char* name;
        const char* expected;
    } cases[] = {
        {ToFontFamilyName, "wxSWISS", "wxFONTFAMILY_SWISS"},
        {ToFontFamilyName, "wxDEFAULT", "wxFONTFAMILY_DEFAULT"},
        {ToFontFamilyName, "wxFONTFAMILY_ROMAN", "wxFONTFAMILY_ROMAN"},
        {ToFontFamilyName, "Swiss", "Swiss"},
        {ToFontFamilyName, "wxFoo(1)", "wxFoo(1)"},
        {ToFontStyleName, "wxITALIC", "wxFONTSTYLE_ITALIC"},
        {ToFontStyleName, "wxFONTSTYLE_SLANT", "wxFONTSTYLE_SLANT"},
        {ToFontWeightName, "wxBOLD", "wxFONTWEIGHT_BOLD"},
        {ToFontWeightName, "wxFONTWEIGHT_LIGHT", "wxFONTWEIGHT_LIGHT"},
        {ToFontWeightName, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(c.convert(c.name)), c.expected) << c.name;
}

// Spaces around items are dropped, and underlining accepts YES, True and no in differing case. The
// numbers expected are the same classic values as in the compact form, such as 75 for the modern
// family; base stays empty as no system font is named.
TEST(FontDescription, ParsesFieldsWithEitherNameForm)
{
    struct Case
    {
        const char* text;
        int size, family, style, weight;
        bool underlined;
        const char* face;
    } cases[] = {
        {"12, wxROMAN, wxITALIC, wxLIGHT, YES, Some Face", 12, 72, 93, 91, true, "Some Face"},
        {"  16 ,  wxFONTFAMILY_MODERN , wxFONTSTYLE_SLANT , wxFONTWEIGHT_BOLD , True ,  Face  ", 16, 75, 94,
         92, true, "Face"},
        {"9,wxSWISS,wxNORMAL,wxNORMAL,no,DejaVu Sans", 9, 74, 90, 90, false, "DejaVu Sans"},
    };
    for (const Case& c : cases) {
        const Description d = Parse(c.text);
        EXPECT_TRUE(d.ok) << c.text;
        EXPECT_EQ(d.size, c.size) << c.text;
        EXPECT_EQ(d.family, c.family) << c.text;
        EXPECT_EQ(d.style, c.style) << c.text;
        EXPECT_EQ(d.weight, c.weight) << c.text;
        EXPECT_EQ(d.underlined, c.underlined) << c.text;
        EXPECT_EQ(Utf8(d.face), c.face) << c.text;
        EXPECT_EQ(d.base, wxString()) << c.text;
    }

    // wxTELETYPE and the lower-case swiss without its prefix are not recognised, and both end as
    // 70, the default family.
    struct FamilyCase
    {
        const char* name;
        int family;
    } families[] = {
        {"wxSWISS", 74},      {"wxFONTFAMILY_DECORATIVE", 71}, {"wxSCRIPT", 73},
        {"wxDECORATIVE", 71}, {"wxFONTFAMILY_SCRIPT", 73},     {"wxTELETYPE", 70},
        {"swiss", 70},
    };
    for (const FamilyCase& c : families)
        EXPECT_EQ(Parse(wxString::Format(wxS("10,%s"), c.name)).family, c.family) << c.name;
}

TEST(FontDescription, EmptyItemsAndLoneNumbers)
{
    // Empty items between others are read (as unknown names)...
    Description d = Parse(wxS("12,,,,,Face"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.size, 12);
    EXPECT_EQ(d.family, wxFONTFAMILY_DEFAULT);
    EXPECT_EQ(d.style, 90);
    EXPECT_EQ(d.weight, 90);
    EXPECT_FALSE(d.underlined);
    EXPECT_EQ(d.face, wxS("Face"));
    // ...but none arises after the last item that has text.
    d = Parse(wxS("12,,,,,"));
    // The trailing commas are ignored, so the family keeps its Swiss default instead of the
    // wxFONTFAMILY_DEFAULT that an empty item gives.
    EXPECT_EQ(d.size, 12);
    EXPECT_EQ(d.family, wxFONTFAMILY_SWISS);

    EXPECT_FALSE(Parse(wxString()).ok);
    // As a lone number, 0 is refused and the size is left at 10; -7 and text that is no number are
    // refused as well.
    d = Parse(wxS("0"));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.size, 10);
    EXPECT_FALSE(Parse(wxS("abc")).ok);
    EXPECT_FALSE(Parse(wxS("-7")).ok);
    // Unlike -7, a lone -1 is accepted and stays -1 here; FontFromDescription turns it into 10
    // points.
    d = Parse(wxS("-1"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.size, -1);
    d = Parse(wxS("14"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.size, 14);
    EXPECT_EQ(d.family, wxFONTFAMILY_SWISS);

    // A factor needs a system font to scale.
    EXPECT_EQ(Parse(wxS("*2,wxSWISS")).size, 0);
    // An unknown name before the colon does not supply a base, so the factor again has nothing to
    // scale and the size is 0.
    EXPECT_EQ(Parse(wxS("Foo:*2,wxSWISS")).size, 0);
}

TEST(FontDescription, StartsFromASystemFont)
{
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    ASSERT_TRUE(gui.IsOk());

    Description d = Parse(wxS("wxSYS_DEFAULT_GUI_FONT"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.base, wxS("wxSYS_DEFAULT_GUI_FONT"));
    EXPECT_EQ(d.size, gui.GetPointSize());
    EXPECT_EQ(d.family, gui.GetFamily());
    EXPECT_EQ(d.style, gui.GetStyle());
    // The parser reports classic weights while the toolkit holds values such as 400 or 700, hence
    // the conversion before comparing.
    EXPECT_EQ(d.weight, ClassicWeight(gui));
    EXPECT_EQ(d.underlined, gui.GetUnderlined());
    EXPECT_EQ(d.face, gui.GetFaceName());

    // After the colon come the changes to the system font. The word default keeps its family,
    // underlining and face, while the style goes to normal and wxBOLD replaces the weight.
    d = Parse(wxS("wxSYS_DEFAULT_GUI_FONT:*1.5,default,default,wxBOLD,default,default"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.base, wxS("wxSYS_DEFAULT_GUI_FONT"));
    // The scaled size is cut, not rounded: 11 points times 1.5 is 16.5 and gives 16.
    EXPECT_EQ(d.size, static_cast<int>(gui.GetPointSize() * 1.5));
    EXPECT_EQ(d.family, gui.GetFamily());
    EXPECT_EQ(d.style, 90);
    EXPECT_EQ(d.weight, 92);
    EXPECT_EQ(d.underlined, gui.GetUnderlined());
    EXPECT_EQ(d.face, gui.GetFaceName());

    // A comma separates items, so "*1,5" is a factor of 1 and a family "5".
    d = Parse(wxS("wxSYS_DEFAULT_GUI_FONT:*1,5"));
    EXPECT_EQ(d.size, gui.GetPointSize());
    EXPECT_EQ(d.family, wxFONTFAMILY_DEFAULT);

    d = Parse(wxS("Foo:12"));
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.size, 12);
    EXPECT_EQ(d.base, wxString());

    // Not a number: the base size stays.
    EXPECT_EQ(Parse(wxS("wxSYS_SYSTEM_FONT:*abc")).size,
              wxSystemSettings::GetFont(wxSYS_SYSTEM_FONT).GetPointSize());
    // Style "default" is normal, not the base font's style.
    EXPECT_EQ(Parse(wxS("wxSYS_SYSTEM_FONT:default,default,default")).style, 90);
}

TEST(FontDescription, FontFromDescription)
{
    wxFont font =
        MakeFont(11, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, wxS("DejaVu Sans"));
    // Kept to show that a failed call leaves the caller's font as it was.
    const wxFont before = font;
    EXPECT_FALSE(FontFromDescription(wxString(), font));
    EXPECT_TRUE(font == before);

    // A size of -1, or of 0 with a further item, is accepted and becomes 10 points.
    EXPECT_TRUE(FontFromDescription(wxS("-1"), font));
    EXPECT_EQ(font.GetPointSize(), 10);
    EXPECT_TRUE(FontFromDescription(wxS("0, wxSWISS"), font));
    EXPECT_EQ(font.GetPointSize(), 10);

    EXPECT_TRUE(FontFromDescription(wxS("70, wxROMAN, wxITALIC, wxBOLD, true, DejaVu Serif"), font));
    EXPECT_EQ(font.GetPointSize(), 70);
    EXPECT_EQ(font.GetFamily(), wxFONTFAMILY_ROMAN);
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(font.GetUnderlined());
    EXPECT_EQ(font.GetFaceName(), wxS("DejaVu Serif"));
}

TEST(FontDescription, DescriptionRoundTripsToAnEqualFont)
{
    for (const wxFont& font : SampleFonts()) {
        wxString text;
        ASSERT_TRUE(FontToDescription(font, text));
        wxFont back;
        EXPECT_TRUE(FontFromDescription(text, back)) << Utf8(text);
        EXPECT_TRUE(back == font) << Utf8(text);
        wxString again;
        FontToDescription(back, again);
        EXPECT_EQ(again, text);
    }
}

TEST(FontLocaleIndependence, FormsAreTheSameUnderADecimalCommaLocale)
{
    const wxFont font =
        MakeFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, wxS("DejaVu Serif"));
    // Read before the locale changes, so the expected sizes do not depend on it.
    const int guiSize = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();

    DecimalCommaLocale locale;
    // Without this check the test could pass under an ordinary locale and prove nothing.
    ASSERT_TRUE(locale.IsActive()) << DecimalCommaLocale::MissingMessage();
    EXPECT_EQ(FontToString(font), wxS("12,72,93,92,1,DejaVu Serif"));
    EXPECT_TRUE(FontFromString(wxS("12,72,93,92,1,DejaVu Serif")) == font);
    wxString text;
    ASSERT_TRUE(FontToDescription(font, text));
    EXPECT_EQ(text, wxS("12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, DejaVu Serif"));
    // A reader that followed the locale would stop at the point and take the factor as 1; a
    // 10-point font would then stay 10 instead of 15.
    EXPECT_EQ(Parse(wxS("wxSYS_DEFAULT_GUI_FONT:*1.5")).size, static_cast<int>(guiSize * 1.5));
    EXPECT_EQ(Parse(wxS("wxSYS_DEFAULT_GUI_FONT:*2.25")).size, static_cast<int>(guiSize * 2.25));
}
