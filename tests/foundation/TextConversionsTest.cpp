/*
 * Fixes the exact results of the text conversions for colours, dates, numbers, hexadecimal words,
 * escapes and labels, along with the integer conversion between RGB and HSL. Many tests feed a
 * table of literal cases to one function, and others convert there and back and compare. Two
 * pieces of process-wide state matter: the time zone, which a guard object replaces and restores,
 * and the C locale, which one test switches to a decimal comma. That locale test reuses the number
 * round trip that also runs without the switch, so both settings have to give identical stored
 * text.
 */
#include "foundation/TextConversions.h"
#include "foundation/wxColourHSL.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <regex>
#include <set>
#include <string>

using quobe::test::DecimalCommaLocale;

namespace {

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// Local time some hours and a half away from UTC, so that local and UTC forms
// cannot be mistaken for each other whatever zone the machine runs in.
class OffsetTimeZone
{
public:
    OffsetTimeZone()
    {
        // The text behind this pointer may change once TZ is set, so it is copied into m_previous
        // first.
        const char* previous = std::getenv("TZ");
        m_hadPrevious = previous != nullptr;
        if (previous)
            m_previous = previous;
        // POSIX counts offsets westwards, so "-5:30" means five and a half hours ahead of UTC.
        setenv("TZ", "QBT-5:30", 1);
        // Makes the C library read TZ again; changing the variable alone need not affect later
        // conversions.
        tzset();
    }
    ~OffsetTimeZone()
    {
        // An unset TZ and an empty one mean different things, so a variable that did not exist is
        // removed rather than set to empty text.
        if (m_hadPrevious)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_previous;
    bool m_hadPrevious = false;
};

} // namespace

// ---- Colours ----

TEST(ColourHex, WritesUpperCaseRrggbbWithoutHashOrAlpha)
{
    EXPECT_EQ(ColourToHex(wxColour(255, 0, 0)), wxS("FF0000"));
    EXPECT_EQ(ColourToHex(wxColour(0x0A, 0xBC, 0xDE, 0x10)), wxS("0ABCDE"));
    EXPECT_EQ(ColourToHex(wxColour(0, 0, 0)), wxS("000000"));
    EXPECT_EQ(ColourToHex(wxColour(255, 255, 255)), wxS("FFFFFF"));
}

TEST(ColourHex, InvalidColourStillGivesSixDigits)
{
    // Callers can rely on six digits even without a valid colour; the result is the same text as
    // for black.
    EXPECT_EQ(ColourToHex(wxNullColour), wxS("000000"));
}

TEST(ColourHex, ReadsEitherCaseWithOpaqueAlpha)
{
    const wxColour orange = ColourFromHex(wxS("ff8000"));
    EXPECT_EQ(orange.Red(), 255);
    EXPECT_EQ(orange.Green(), 128);
    EXPECT_EQ(orange.Blue(), 0);
    EXPECT_EQ(orange.Alpha(), 255);
    EXPECT_EQ(ColourFromHex(wxS("a1B2c3")), wxColour(0xA1, 0xB2, 0xC3));
}

TEST(ColourHex, RoundTripsEveryChannelValue)
{
    for (int v = 0; v < 256; ++v) {
        // Moves the three channels differently, so that swapped channels show up: v = 100 gives
        // 100, 155 and 700 & 0xFF = 188.
        const wxColour colour(v, 255 - v, (v * 7) & 0xFF);
        const wxString text = ColourToHex(colour);
        // Stops at the first wrong length, as reading back text of another size would only add
        // confusing failures.
        ASSERT_EQ(text.length(), 6u);
        EXPECT_EQ(text, text.Upper());
        EXPECT_EQ(ColourFromHex(text), colour) << Utf8(text);
        EXPECT_EQ(ColourToHex(ColourFromHex(text.Lower())), text);
    }
}

TEST(ColourHex, DamagedTextGivesAValidColour)
{
    // Missing and unreadable digits count as zero but keep their place. In "#FF0000" the first six
    // characters are 0, F, F, 0, 0, 0, which pair up as 0F, F0, 00, and the last "0" is ignored.
    struct Case
    {
        const char* text;
        wxColour expected;
    } cases[] = {
        {"", wxColour(0, 0, 0)},
        {"12", wxColour(0x12, 0, 0)},
        {"#FF0000", wxColour(0x0F, 0xF0, 0x00)}, // the "#" is not a digit
        {"GG00ZZ", wxColour(0, 0, 0)},
        {"FF0000FF", wxColour(255, 0, 0)}, // characters after the sixth are ignored
    };
    for (const Case& c : cases) {
        const wxColour colour = ColourFromHex(c.text);
        EXPECT_TRUE(colour.IsOk()) << c.text;
        EXPECT_EQ(colour, c.expected) << c.text;
        EXPECT_EQ(colour.Alpha(), 255) << c.text;
    }
}

TEST(ColourHsl, ConvertsKnownColours)
{
    // Results are cut to whole numbers, not rounded. For 0xFF0080 the hue is 360 - 60 * 128 / 255,
    // about 329.9, which gives 329. Greys have no hue or saturation, and both are reported as 0.
    struct Case
    {
        int rgb;
        int hue, saturation, lightness;
    } cases[] = {
        {0xFF0000, 0, 100, 50},   {0x00FF00, 120, 100, 50}, {0x0000FF, 240, 100, 50}, {0xFFFF00, 60, 100, 50},
        {0xFF00FF, 300, 100, 50}, {0x000000, 0, 0, 0},      {0xFFFFFF, 0, 0, 100},    {0x808080, 0, 0, 50},
        {0xFF0080, 329, 100, 50}, {0x336699, 210, 50, 40},
    };
    for (const Case& c : cases) {
        // Starts from values that no row expects, so an output that is never written fails the
        // check.
        int hue = -1, saturation = -1, lightness = -1;
        RGBToHSL(c.rgb, hue, saturation, lightness);
        EXPECT_EQ(hue, c.hue) << std::hex << c.rgb;
        EXPECT_EQ(saturation, c.saturation) << std::hex << c.rgb;
        EXPECT_EQ(lightness, c.lightness) << std::hex << c.rgb;
    }
}

TEST(ColourHsl, GreyIsTheLightnessOfEachChannel)
{
    // Half of 255 is 127.5, which is cut to 127 or 0x7F in each channel. Going back from 0x808080
    // also gives lightness 50, so the two greys share one HSL value.
    EXPECT_EQ(HSLToRGB(0, 0, 50), 0x7F7F7F);
    EXPECT_EQ(HSLToRGB(200, 0, 100), 0xFFFFFF);
    EXPECT_EQ(HSLToRGB(0, 0, 0), 0x000000);
    EXPECT_EQ(HSLToRGB(0, 100, 50), 0xFF0000);
    EXPECT_EQ(HSLToRGB(120, 100, 50), 0x00FF00);
    EXPECT_EQ(HSLToRGB(240, 100, 50), 0x0000FF);
}

TEST(ColourHsl, RoundTripStaysCloseToTheColour)
{
    // Whole degrees and percentages can't hold every colour: one percent of lightness is already
    // about 2.5 steps of a channel. The comparison therefore allows 8 steps instead of asking for
    // equality.
    const int colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x336699, 0xC0FFEE, 0x123456, 0xFAFAFA, 0x7F3F1F};
    for (int rgb : colours) {
        int hue, saturation, lightness;
        RGBToHSL(rgb, hue, saturation, lightness);
        const int back = HSLToRGB(hue, saturation, lightness);
        // Takes red, green and blue apart, because a difference of one in red would be 65536 in
        // the packed number.
        for (int shift : {16, 8, 0}) {
            const int original = (rgb >> shift) & 0xFF;
            const int converted = (back >> shift) & 0xFF;
            EXPECT_NEAR(converted, original, 8) << std::hex << rgb << " -> " << back;
        }
    }
}

TEST(ColourHsl, OutOfRangeValuesNeverSpillIntoNeighbouringChannels)
{
    // Lightness beyond its range stops at white or black. Without that limit a channel above 255
    // would carry into the bits of the next one in the packed result.
    EXPECT_EQ(HSLToRGB(0, 100, 150), 0xFFFFFF);
    EXPECT_EQ(HSLToRGB(0, 0, 250), 0xFFFFFF);
    EXPECT_EQ(HSLToRGB(0, 0, -20), 0x000000);
    // Runs 100 combinations around and far beyond the valid ranges. Only the bounds of the packed
    // number are checked, since the exact colour is not the point here.
    for (int hue : {-400, -1, 359, 360, 720})
        for (int saturation : {-50, 0, 100, 300})
            for (int lightness : {-50, 0, 50, 100, 300}) {
                const int rgb = HSLToRGB(hue, saturation, lightness);
                EXPECT_GE(rgb, 0);
                EXPECT_LE(rgb, 0xFFFFFF);
            }
}

TEST(ColourHslClass, ConstructorSetsTheColour)
{
    const wxColourHSL red(0, 100, 50);
    EXPECT_EQ(red.Red(), 255);
    EXPECT_EQ(red.Green(), 0);
    EXPECT_EQ(red.Blue(), 0);
    EXPECT_EQ(red.Alpha(), 255);
    EXPECT_EQ(red.GetHue(), 0);
    EXPECT_EQ(red.GetSaturation(), 100);
    EXPECT_EQ(red.GetLightness(), 50);
}

TEST(ColourHslClass, TintAndShadeMoveLightness)
{
    // Shade scales the lightness, and Tint scales it and then adds what is missing from 100. From
    // lightness 50, a shade of 40 gives 20 and a tint of 40 gives 20 + 60 = 80. A tint of 300
    // gives 150 - 200 = -50, which is held at 0.
    struct Case
    {
        bool tint;
        int percent;
        int lightness;
    } cases[] = {
        {true, 40, 80}, // 40 * 50 / 100 + 60
        {true, 100, 50},  {true, 0, 100}, {false, 40, 20},
        {false, 100, 50}, {false, 0, 0},  {false, 300, 100}, // capped at white
        {true, 300, 0},                                      // below black is black, not white
        {false, -50, 0},
    };
    for (const Case& c : cases) {
        // Both operations change the object, so each case starts again from lightness 50.
        wxColourHSL colour(210, 50, 50);
        if (c.tint)
            colour.Tint(c.percent);
        else
            colour.Shade(c.percent);
        EXPECT_EQ(colour.GetLightness(), c.lightness) << (c.tint ? "tint " : "shade ") << c.percent;
        // Compares with a colour built directly at the expected lightness, which proves that the
        // RGB channels followed the change and not just the stored lightness.
        EXPECT_EQ(ColourToHex(colour), ColourToHex(wxColourHSL(210, 50, c.lightness)));
    }
}

TEST(ColourHslClass, UpdateHslReadsTheColourAndRefusesAnInvalidOne)
{
    wxColourHSL colour(0, 0, 0);
    colour.Set(0, 0, 255);
    // The HSL values are worked out from the current RGB channels, so pure blue replaces the zeros
    // from the constructor with 240, 100 and 50.
    EXPECT_TRUE(colour.UpdateHSL());
    EXPECT_EQ(colour.GetHue(), 240);
    EXPECT_EQ(colour.GetSaturation(), 100);
    EXPECT_EQ(colour.GetLightness(), 50);

    // Assigning through the base class replaces only the wxColour part and leaves the HSL values
    // alone. The refused update must then keep the values for blue.
    static_cast<wxColour&>(colour) = wxNullColour;
    EXPECT_FALSE(colour.UpdateHSL());
    EXPECT_EQ(colour.GetHue(), 240);
    EXPECT_EQ(colour.GetLightness(), 50);
}

// ---- Dates and times ----

TEST(DateText, LocalAndUtcFormsOfOneMoment)
{
    // The zone has to be in place before the moment is formatted. Local time is then 22:13:20 +
    // 5:30 = 03:43:20 on the following day, so a mix-up of local and UTC changes the date too.
    OffsetTimeZone zone;
    const wxDateTime moment(static_cast<time_t>(1700000000)); // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(FormatISODateTime(moment), wxS("2023-11-15 03:43:20"));
    EXPECT_EQ(FormatISODateTimeT(moment), wxS("2023-11-15T03:43:20"));
    EXPECT_EQ(FormatUTCTimestamp(moment), wxS("2023-11-14T22:13:20Z"));
}

TEST(DateText, PadsSmallFieldsWithZeros)
{
    // The arguments are day, month and year, and they are taken as local time. Formatting them as
    // local time again gives the same fields in any zone.
    const wxDateTime early(2, wxDateTime::Jan, 2005, 3, 4, 5);
    EXPECT_EQ(FormatISODateTime(early), wxS("2005-01-02 03:04:05"));
    EXPECT_EQ(FormatISODateTimeT(early), wxS("2005-01-02T03:04:05"));
}

TEST(DateText, RoundTripsThroughTheToolkitParsers)
{
    OffsetTimeZone zone;
    // Covers the start of Unix time, a leap day just before midnight and the last day of a century
    // year at midnight, where a wrong carry would change the date.
    const wxDateTime moments[] = {
        wxDateTime(static_cast<time_t>(0)), wxDateTime(static_cast<time_t>(1700000000)),
        wxDateTime(29, wxDateTime::Feb, 2024, 23, 59, 59), wxDateTime(31, wxDateTime::Dec, 1999, 0, 0, 0)};
    for (const wxDateTime& moment : moments) {
        const wxString local = FormatISODateTimeT(moment);
        wxDateTime parsed;
        ASSERT_TRUE(parsed.ParseISOCombined(local, 'T')) << Utf8(local);
        EXPECT_EQ(parsed, moment) << Utf8(local);

        const wxString spaced = FormatISODateTime(moment);
        ASSERT_TRUE(parsed.ParseISOCombined(spaced, ' ')) << Utf8(spaced);
        EXPECT_EQ(parsed, moment) << Utf8(spaced);

        const wxString utc = FormatUTCTimestamp(moment);
        wxString::const_iterator end;
        ASSERT_TRUE(parsed.ParseFormat(utc, wxS("%Y-%m-%dT%H:%M:%SZ"), &end)) << Utf8(utc);
        // The "Z" is matched as a plain letter, so the parser takes the fields as local time;
        // MakeFromUTC then shifts them to the moment they stand for.
        EXPECT_EQ(parsed.MakeFromUTC(), moment) << Utf8(utc);
    }
}

TEST(DateText, InvalidDateGivesEmptyText)
{
    // An invalid date must be caught before formatting, because wxDateTime asserts when its fields
    // are read.
    EXPECT_EQ(FormatISODateTime(wxInvalidDateTime), wxString());
    EXPECT_EQ(FormatISODateTimeT(wxInvalidDateTime), wxString());
    EXPECT_EQ(FormatUTCTimestamp(wxInvalidDateTime), wxString());
}

// ---- Numbers ----

TEST(NumberText, StringToDoubleReadsEitherSeparator)
{
    // The whole part ends at the first character that is not a digit, and the fraction starts
    // after the last separator. So "1.2.3" is 1 + 0.3, "1,234.5" is 1 + 0.5 and "12 34.5" is 12 +
    // 0.5. Exponents are not read: "1e5" is 1. Text without digits gives 0.
    struct Case
    {
        const char* text;
        double expected;
    } cases[] = {
        {"3,25", 3.25},
        {"3.25", 3.25},
        {"-0.5", -0.5},
        {"-3.5", -3.5},
        {"-0,5", -0.5},
        {"1e5", 1.0},
        {"", 0.0},
        {"12", 12.0},
        {"12.5x", 12.5},
        {"1.2.3", 1.3},  // integer part before the first separator, fraction after the last
        {"1.2x5", 1.25}, // other characters use up no decimal place
        {"1,234.5", 1.5},
        {"  7.75", 7.75},
        {" -0.5", -0.5}, // white space does not hide the sign
        {"+2.5", 2.5},
        {"abc", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {".5", 0.5},
        {"0.1", 0.1},
        {"1234.567", 1234.567},
        {"12 34.5", 12.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberText, StringToDoubleSurvivesHostileLengths)
{
    // This number has 401 digits before the separator, beyond the double range of about 1.8e308,
    // so infinity is the expected answer.
    const wxString hugeWhole = wxS("1") + wxString('0', 400) + wxS(".5");
    EXPECT_TRUE(std::isinf(StringToDouble(hugeWhole)));
    // A scale of 10 to the power 5000 does not fit a double. The digits must still settle at one
    // third instead of ending as infinity or NaN.
    const wxString longFraction = wxS("0.") + wxString('3', 5000);
    EXPECT_NEAR(StringToDouble(longFraction), 1.0 / 3.0, 1e-15);
    // The value is 1e-401, smaller than the smallest positive double, so it becomes exactly zero.
    const wxString tiny = wxS("0.") + wxString('0', 400) + wxS("1");
    EXPECT_EQ(StringToDouble(tiny), 0.0);
}

TEST(NumberText, DoubleToStringOnlyTurnsCommasIntoPoints)
{
    // Works on text alone and does no rounding: the trailing zero stays, and "1,2,3" is converted
    // although it is not a number.
    EXPECT_EQ(DoubleToString(wxS("3,50")), wxS("3.50"));
    EXPECT_EQ(DoubleToString(wxS("3.50")), wxS("3.50"));
    EXPECT_EQ(DoubleToString(wxS("12")), wxS("12"));
    EXPECT_EQ(DoubleToString(wxS("1,2,3")), wxS("1.2.3"));
    EXPECT_EQ(DoubleToString(wxString()), wxString());
}

TEST(NumberText, RoundToIntGoesHalfAwayFromZero)
{
    // Values outside the int range stop at INT_MAX or INT_MIN, and NaN becomes 0. A plain cast of
    // such values is undefined in C++, so these cases must be handled before converting.
    struct Case
    {
        double value;
        int expected;
    } cases[] = {
        {2.5, 3},          {-2.5, -3},
        {0.4, 0},          {-0.4, 0},
        {0.5, 1},          {-0.5, -1},
        {0.0, 0},          {1e300, INT_MAX},
        {-1e300, INT_MIN}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

TEST(NumberText, ToleranceIncludesItsBound)
{
    EXPECT_TRUE(IsWithinTolerance(1.0, 1.05, 0.1));
    EXPECT_TRUE(IsWithinTolerance(1.05, 1.0, 0.1));
    // The bound itself counts as within. 0.5 is exact in binary, so the equality is not blurred by
    // rounding as it could be with 0.1.
    EXPECT_TRUE(IsWithinTolerance(0.0, 0.5, 0.5));
    EXPECT_FALSE(IsWithinTolerance(1.0, 2.0, 0.5));
    EXPECT_FALSE(IsWithinTolerance(-1.0, 1.0, 1.5));
}

// Numbers formatted by the C library under any locale come back as "." text
// that reads back as the same number.
void ExpectNumbersRoundTrip()
{
    struct Case
    {
        double value;
        const char* stored;
    } cases[] = {
        {0.0, "0.000"},
        {0.5, "0.500"},
        {-0.5, "-0.500"},
        {3.25, "3.250"},
        {1234.567, "1234.567"},
        {-0.001, "-0.001"},
        {1000000.25, "1000000.250"},
        {-98765.432, "-98765.432"},
    };
    for (const Case& c : cases) {
        // Takes its decimal separator from the C locale in force: 3.25 gives "3.250" or "3,250".
        // DoubleToString has to bring both to the same stored text.
        const wxString formatted = wxString::Format(wxS("%.3f"), c.value);
        const wxString stored = DoubleToString(formatted);
        EXPECT_EQ(Utf8(stored), c.stored);
        EXPECT_NEAR(StringToDouble(stored), c.value, 1e-9) << c.stored;
        // The locale's own form and the stored form must read back alike, so text that was never
        // passed through DoubleToString can still be loaded.
        EXPECT_DOUBLE_EQ(StringToDouble(formatted), StringToDouble(stored)) << Utf8(formatted);
    }
    // Under a comma locale the input is "1,50.7". Only the comma changes, and the point that was
    // already there stays.
    EXPECT_EQ(DoubleToString(wxString::Format(wxS("%.2f.%d"), 1.5, 7)), wxS("1.50.7"));
}

TEST(NumberText, RoundTripInTheCLocale)
{
    ExpectNumbersRoundTrip();
}

TEST(LocaleIndependence, EveryTextFormIsTheSameUnderADecimalCommaLocale)
{
    // These texts are made before the locale switches and serve as the reference for the
    // comparison further down.
    const wxDateTime moment(static_cast<time_t>(1700000000));
    const wxString date = FormatISODateTime(moment);
    const wxString dateT = FormatISODateTimeT(moment);

    // From here on the C library writes a decimal comma. The assertions below stop the test if it
    // does not, as the remaining checks would then prove nothing.
    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.IsActive()) << DecimalCommaLocale::MissingMessage();
    // The locale really is in force for the C library's formatting.
    ASSERT_EQ(wxString::Format(wxS("%.2f"), 3.5), wxS("3,50"));

    ExpectNumbersRoundTrip();
    EXPECT_DOUBLE_EQ(StringToDouble(wxS("3.25")), 3.25);
    EXPECT_DOUBLE_EQ(StringToDouble(wxS("3,25")), 3.25);
    EXPECT_DOUBLE_EQ(StringToDouble(wxS("-1234.5")), -1234.5);
    EXPECT_EQ(DoubleToString(wxString::Format(wxS("%.2f"), 3.5)), wxS("3.50"));

    EXPECT_EQ(FormatISODateTime(moment), date);
    EXPECT_EQ(FormatISODateTimeT(moment), dateT);
    EXPECT_EQ(FormatUTCTimestamp(moment), wxS("2023-11-14T22:13:20Z"));
    EXPECT_EQ(ColourToHex(wxColour(0xAB, 0xCD, 0xEF)), wxS("ABCDEF"));
    EXPECT_EQ(HexWord(0xBEEF), wxS("BEEF"));
    EXPECT_EQ(HexToInt(wxS("F0B7")), 61623);
    EXPECT_EQ(RomanNumeral(1994), wxS("MCMXCIV"));
    EXPECT_EQ(HSLToRGB(0, 0, 50), 0x7F7F7F);
    EXPECT_EQ(RoundToInt(2.5), 3);
}

// ---- Hexadecimal words and identifiers ----

TEST(HexText, HexWordWritesFourUpperCaseDigits)
{
    EXPECT_EQ(HexWord(10), wxS("000A"));
    EXPECT_EQ(HexWord(0), wxS("0000"));
    EXPECT_EQ(HexWord(0xABCD), wxS("ABCD"));
    EXPECT_EQ(HexWord(65535), wxS("FFFF"));
    EXPECT_EQ(HexWord(0x12345), wxS("2345")); // only the low 16 bits
}

TEST(HexText, HexToIntReadsTwoOrFourDigits)
{
    // Takes up to four digits in either case, with one and three allowed too: "abc" is 10 * 256 +
    // 11 * 16 + 12 = 2748. Longer text gives 0 as a whole, while a bad digit only counts as zero,
    // so "G1" is 1.
    struct Case
    {
        const char* text;
        int expected;
    } cases[] = {
        {"F", 15},     {"1F", 31}, {"F0B7", 61623}, {"12345", 0}, {"", 0},      {"ff", 255},
        {"abc", 2748}, {"0", 0},   {"FFFF", 65535}, {"G1", 1},    {"000A", 10}, {"123456", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(HexText, EveryWordRoundTrips)
{
    // Tries all 65536 words. The checks inside are assertions, so a fault is reported once and not
    // thousands of times.
    for (int value = 0; value <= 0xFFFF; ++value) {
        const wxString text = HexWord(value);
        ASSERT_EQ(HexToInt(text), value) << Utf8(text);
        ASSERT_EQ(HexToInt(text.Lower()), value) << Utf8(text);
    }
}

TEST(HexText, RandomHexGivesFourDigitsPerWord)
{
    // The pattern also accepts empty text, so the length check before it is what proves that
    // digits were written.
    const std::regex upperHex("^[0-9A-F]*$");
    for (int count : {1, 2, 5}) {
        const wxString text = RandomHex(count);
        EXPECT_EQ(text.length(), static_cast<size_t>(4 * count));
        EXPECT_TRUE(std::regex_match(Utf8(text), upperHex)) << Utf8(text);
    }
    // Zero and negative counts give empty text instead of an error.
    EXPECT_EQ(RandomHex(0), wxString());
    EXPECT_EQ(RandomHex(-3), wxString());
}

TEST(BookIdentifier, IsALowerCaseVersion4Uuid)
{
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    // Many identifiers are drawn because a wrong version or variant might show only for some
    // random values.
    for (int i = 0; i < 2000; ++i) {
        const std::string uuid = Utf8(GenerateUUID());
        ASSERT_TRUE(std::regex_match(uuid, form)) << uuid;
        // With groups of 8, 4, 4, 4 and 12 digits and a hyphen between them, the third group
        // starts at position 14 and the fourth at 19.
        const int timeHigh = static_cast<int>(std::strtol(uuid.substr(14, 4).c_str(), nullptr, 16));
        const int clockSeq = static_cast<int>(std::strtol(uuid.substr(19, 4).c_str(), nullptr, 16));
        EXPECT_EQ(timeHigh >> 12, 4) << "version nibble of " << uuid;
        // The top two bits must be 1 and 0, which limits this group to 0x8000 up to 0xBFFF. The
        // next check excludes 0xBFFF as well.
        EXPECT_EQ(clockSeq & 0xC000, 0x8000) << "variant bits of " << uuid;
        EXPECT_LE(clockSeq, 0xBFFE) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 2000u);
}

// ---- Escapes ----

TEST(Escaping, EscapeXmlHandlesAwkwardText)
{
    // Escaping does not recognise text that is already escaped: "&lt;" becomes "&amp;lt;", so it
    // must be applied once. Quotes stay as they are, which suits text between tags but not an
    // attribute value.
    struct Case
    {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"a<b & c>d", L"a&lt;b &amp; c&gt;d"},
        {L"&amp;", L"&amp;amp;"},
        {L"", L""},
        {L"<<>>&&", L"&lt;&lt;&gt;&gt;&amp;&amp;"},
        {L"\"quoted\" 'single'", L"\"quoted\" 'single'"},
        {L"caf\u00e9 <\u20ac>", L"caf\u00e9 &lt;\u20ac&gt;"},
        {L"&lt;", L"&amp;lt;"},
        {L"plain", L"plain"},
    };
    for (const Case& c : cases) {
        // EscapeXml changes its argument in place, hence the copy.
        wxString text(c.text);
        EscapeXml(text);
        EXPECT_EQ(text, wxString(c.expected)) << Utf8(c.text);
    }
}

TEST(Escaping, EscapeXmlKeepsEmbeddedNulCharacters)
{
    // The explicit lengths keep the text from ending at the NUL. The result has 7 characters: "a",
    // the NUL, four for "&lt;" and "b".
    wxString text(wxS("a\0<b"), 4);
    EscapeXml(text);
    EXPECT_EQ(text, wxString(wxS("a\0&lt;b"), 7));
}

TEST(Escaping, UrlEncodeReservedEscapesEachReservedCharacterOnce)
{
    EXPECT_EQ(URLEncodeReserved(wxS("a b/c?d=1&e")), wxS("a b%2Fc%3Fd%3D1%26e"));
    EXPECT_EQ(URLEncodeReserved(wxS("100%")), wxS("100%25"));
    // The escape sign is itself escaped, so a second pass changes the text again. Each call must
    // also not escape the "%" signs it has just written.
    EXPECT_EQ(URLEncodeReserved(wxS("%25")), wxS("%2525"));
    EXPECT_EQ(URLEncodeReserved(wxString()), wxString());
    EXPECT_EQ(URLEncodeReserved(wxString(L"caf\u00e9 \u20ac")), wxString(L"caf\u00e9 \u20ac"));
    EXPECT_EQ(URLEncodeReserved(wxS("%#:&!$'()*+,/;=?@[]\"")),
              wxS("%25%23%3A%26%21%24%27%28%29%2A%2B%2C%2F%3B%3D%3F%40%5B%5D%22"));
    EXPECT_EQ(URLEncodeReserved(wxS("-_.~<>")), wxS("-_.~<>"));
}

TEST(Escaping, EscapeForUrlKeepsAlphanumericsAndEscapesTheRest)
{
    // Unlike URLEncodeReserved, this also escapes spaces and control characters. Codes below 16
    // keep two digits, as in "%0A".
    struct Case
    {
        const wchar_t* text;
        const char* expected;
    } cases[] = {
        {L"abc123XYZ", "abc123XYZ"},
        {L"a b", "a%20b"},
        {L"%", "%25"},
        {L"a&b=c", "a%26b%3Dc"},
        {L"\n\t", "%0A%09"},
        {L"\u00a9", "%A9"},              // below U+0100 and not a letter: its own code
        {L"\u20ac", "%E2%82%AC"},        // from U+0100 up: its UTF-8 bytes
        {L"\U0001F600", "%F0%9F%98%80"}, // outside the basic plane
        {L"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(EscapeForURL(c.text)), c.expected) << Utf8(c.text);
}

// ---- Labels ----

TEST(Labels, FriendlyOSNameReplacesVersionsAndCutsTheBuild)
{
    // The text from "(build" onwards is cut, including anything behind the bracket, while the
    // bracket in "Windows XP (32-bit)" must survive. The Linux row contains "6.1" and shows that a
    // version is replaced only as part of a Windows description.
    struct Case
    {
        const char* description;
        const char* expected;
    } cases[] = {
        {"Windows NT 6.1 (build 7601, Service Pack 1)", "Windows 7"},
        {"Windows NT 5.0", "Windows 2000"},
        {"Windows NT 5.1 (build 2600)", "Windows XP (32-bit)"},
        {"Windows NT 5.2", "Windows XP (64-bit)"},
        {"Windows NT 6.0", "Windows Vista"},
        {"Windows NT 6.2", "Windows 8+"},
        {"Windows NT 6.3 (build 9600)", "Windows 8.1"},
        {"Windows NT 10.0 (build 19045), 64-bit edition", "Windows 10"},
        {"Linux 6.1.0-18-amd64 x86_64", "Linux 6.1.0-18-amd64 x86_64"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FriendlyOSName(c.description), wxString(c.expected)) << c.description;
}

TEST(Labels, RomanNumerals)
{
    // Zero and -5 come out as "0", having no Roman form. Above 3999 the M is simply repeated. The
    // value -1 is left out because it has a meaning of its own.
    struct Case
    {
        int number;
        const char* expected;
    } cases[] = {
        {1994, "MCMXCIV"}, {4, "IV"},   {0, "0"},   {-5, "0"},           {1, "I"},
        {9, "IX"},         {14, "XIV"}, {40, "XL"}, {3999, "MMMCMXCIX"}, {4000, "MMMM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RomanNumeral(c.number), wxString(c.expected)) << c.number;
}

TEST(Labels, MinusOneDiscardsTheTablesWhichComeBackOnNextUse)
{
    EXPECT_EQ(RomanNumeral(12), wxS("XII"));
    // Here -1 is a command and not a number, which is why it returns empty text where -5 gives
    // "0". The same call before and after it must give the same answer.
    EXPECT_EQ(RomanNumeral(-1), wxString());
    EXPECT_EQ(RomanNumeral(12), wxS("XII"));
}

TEST(Labels, ListLetters)
{
    EXPECT_EQ(ListLetter(1), wxS("a"));
    EXPECT_EQ(ListLetter(2), wxS("b"));
    EXPECT_EQ(ListLetter(26), wxS("z"));
    // There is no letter pair after "z": numbers outside 1 to 26 give empty text.
    EXPECT_EQ(ListLetter(27), wxString());
    EXPECT_EQ(ListLetter(0), wxString());
    EXPECT_EQ(ListLetter(-1), wxString());
}
