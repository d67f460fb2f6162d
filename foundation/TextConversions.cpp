/*
 * Turns colours, dates, numbers, identifiers and markup into fixed text forms and reads some of
 * them back. Small helpers carry the shared work: AppendHexByte writes the digit pairs of colours,
 * hex words and percent escapes, while HexDigitValue serves the readers, which take bad digits as
 * 0 instead of reporting them. Two pieces of state outlast a call: the Roman table, built at first
 * use and dropped on request, and the random generator behind GenerateUUID and RandomHex.
 */
#include "foundation/TextConversions.h"

#include <random>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

const char kUpperHexDigits[] = "0123456789ABCDEF";

// The value of one hexadecimal digit; anything else counts as 0.
int HexDigitValue(wxUniChar c)
{
    const wxUniChar::value_type v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    // Callers get no sign of a bad digit: HexToInt reads "1G" as 16.
    return 0;
}

void AppendHexByte(wxString& text, unsigned int byte)
{
    // The masks keep the low eight bits only, so 0x1A7 is written as A7.
    text += kUpperHexDigits[(byte >> 4) & 0xF];
    text += kUpperHexDigits[byte & 0xF];
}

bool IsCSpace(wxUniChar c)
{
    // A fixed list, because the C library's own test follows the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAsciiDigit(wxUniChar c)
{
    // Only ASCII digits pass, so StringToDouble can narrow them to char without loss.
    return c >= '0' && c <= '9';
}

// Reads a plain decimal "digits[.digits]" without the C library's locale.
// A value too large for a double gives infinity, one too small 0.
double ParseDecimalDigits(const std::string& digits)
{
    double value = 0.0;
    const auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    // from_chars reports too large and too small with the same code and leaves value unchanged, so
    // the digits must decide: a non-zero digit before the point means too large, otherwise the
    // number was too small. Without a point, substr takes the whole text.
    if (result.ec == std::errc::result_out_of_range) {
        const std::string::size_type point = digits.find('.');
        const std::string whole = digits.substr(0, point);
        return whole.find_first_not_of('0') != std::string::npos ? HUGE_VAL : 0.0;
    }
    return result.ec == std::errc() ? value : 0.0;
}

// Gives one channel in percent; t is its place on the colour circle, from 0 to 1. The level climbs
// from p to q over the first sixth, stays at q up to one half, falls back until two thirds and
// then rests at p. With p 0, q 1 and t 0.125 the first branch gives 0.75, so 75.
int ChannelPercent(double p, double q, double t)
{
    double value;
    if (6.0 * t < 1.0)
        value = p + (q - p) * 6.0 * t;
    else if (2.0 * t < 1.0)
        value = q;
    else if (3.0 * t < 2.0)
        value = p + (q - p) * (0.66666 - t) * 6.0;
    else
        value = p;
    return static_cast<int>(value * 100.0);
}

// Out-of-range hue, saturation or lightness must not spill one channel's bits
// into its neighbour's when the bytes are packed.
int PercentToByte(int percent)
{
    if (percent < 0)
        percent = 0;
    else if (percent > 100)
        percent = 100;
    // The cast truncates: 100 gives 255, but 50 gives 127 from 127.5.
    return static_cast<int>(percent / 100.0 * 255.0);
}

struct RomanTable
{
    // Must run from the largest value to the smallest, because RomanNumeral walks it once and
    // never goes back.
    std::vector<std::pair<int, wxString>> entries;
};

// Returns the pointer by reference so that GetRomanTable can fill it and RomanNumeral can reset
// it.
std::unique_ptr<RomanTable>& CachedRomanTable()
{
    static std::unique_ptr<RomanTable> table;
    return table;
}

const RomanTable& GetRomanTable()
{
    std::unique_ptr<RomanTable>& table = CachedRomanTable();
    // True before the first use and again after RomanNumeral(-1); that call also ends the life of
    // any reference returned earlier.
    if (!table) {
        table = std::make_unique<RomanTable>();
        // The subtractive pairs such as 900 and 4 are entries of their own, so the conversion
        // needs no special case for them.
        table->entries = {{1000, wxS("M")}, {900, wxS("CM")}, {500, wxS("D")}, {400, wxS("CD")},
                          {100, wxS("C")},  {90, wxS("XC")},  {50, wxS("L")},  {40, wxS("XL")},
                          {10, wxS("X")},   {9, wxS("IX")},   {5, wxS("V")},   {4, wxS("IV")},
                          {1, wxS("I")}};
    }
    return *table;
}

} // namespace

wxString ColourToHex(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxS("000000");
    wxString text;
    AppendHexByte(text, colour.Red());
    AppendHexByte(text, colour.Green());
    AppendHexByte(text, colour.Blue());
    return text;
}

wxColour ColourFromHex(const wxString& text)
{
    int channels[3] = {0, 0, 0};
    // Two digits go to each channel, and a short text is filled with zeros on the right: "FF8"
    // gives 255, 128, 0. A leading "#" would count as a digit 0 and shift the rest, so the caller
    // must remove it.
    for (size_t i = 0; i < 6; ++i) {
        const int digit = i < text.length() ? HexDigitValue(text[i]) : 0;
        channels[i / 2] = channels[i / 2] * 16 + digit;
    }
    return wxColour(channels[0], channels[1], channels[2], wxALPHA_OPAQUE);
}

void RGBToHSL(int rgb, int& hue, int& saturation, int& lightness)
{
    const float r = ((rgb >> 16) & 0xFF) / 255.0f;
    const float g = ((rgb >> 8) & 0xFF) / 255.0f;
    const float b = (rgb & 0xFF) / 255.0f;
    const float max = std::max(r, std::max(g, b));
    const float min = std::min(r, std::min(g, b));
    const float l = (max + min) / 2.0f;
    float h = 0.0f;
    float s = 0.0f;
    // Equal channels mean grey: hue and saturation stay 0, and the divisions by d, which would be
    // zero, are skipped.
    if (max != min) {
        const float d = max - min;
        s = l < 0.5f ? d / (max + min) : d / (2.0f - max - min);
        // The strongest channel sets the base of 0, 2 or 4 steps of 60 degrees. Blue is tested
        // first and wins a tie: 0xFF00FF gives 1 + 4 = 5, so 300 degrees.
        if (max == b)
            h = (r - g) / d + 4.0f;
        else if (max == g)
            h = (b - r) / d + 2.0f;
        else
            h = (g - b) / d;
    }
    float degrees = h * 60.0f;
    // Only the red branch can be negative, when blue exceeds green: 0xFF0080 gives about -30.1,
    // which becomes 329 after truncation.
    if (degrees < 0.0f)
        degrees += 360.0f;
    // All three casts truncate, so the way back through HSLToRGB is not exact: 0x808080 has
    // lightness 50 and returns as 0x7F7F7F.
    hue = static_cast<int>(degrees);
    saturation = static_cast<int>(s * 100.0f);
    lightness = static_cast<int>(l * 100.0f);
}

int HSLToRGB(int hue, int saturation, int lightness)
{
    int red = lightness;
    int green = lightness;
    int blue = lightness;
    // Without saturation the hue has no effect and all three channels stay at the lightness, a
    // grey.
    if (saturation != 0) {
        const double l = lightness / 100.0;
        const double s = saturation / 100.0;
        // q is the upper and p the lower level between which the channels move, with the lightness
        // midway. Lightness 50 and saturation 100 give q 1 and p 0.
        const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
        const double p = 2.0 * l - q;
        const double h = hue / 360.0;
        // Red is read a third of a turn ahead of the hue and blue a third behind. For a hue from 0
        // to 360 one correction by a full turn keeps t within the 0 to 1 that ChannelPercent
        // expects.
        double t = h + 0.33333;
        if (t > 1.0)
            t -= 1.0;
        red = ChannelPercent(p, q, t);
        green = ChannelPercent(p, q, h);
        t = h - 0.33333;
        if (t < 0.0)
            t += 1.0;
        blue = ChannelPercent(p, q, t);
    }
    return (PercentToByte(red) << 16) | (PercentToByte(green) << 8) | PercentToByte(blue);
}

wxString FormatISODateTime(const wxDateTime& dateTime)
{
    // Tested first because wxDateTime can format valid dates only.
    if (!dateTime.IsValid())
        return wxString();
    return dateTime.FormatISODate() + wxS(" ") + dateTime.FormatISOTime();
}

wxString FormatISODateTimeT(const wxDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return wxString();
    return dateTime.FormatISOCombined('T');
}

wxString FormatUTCTimestamp(const wxDateTime& dateTime)
{
    if (!dateTime.IsValid())
        return wxString();
    // The UTC argument converts the moment before it is formatted; without it the literal Z would
    // label local time.
    return dateTime.Format(wxS("%Y-%m-%dT%H:%M:%SZ"), wxDateTime::UTC);
}

double StringToDouble(const wxString& text)
{
    wxString s(text);
    // With both separators turned into points, "1,234.5" becomes "1.234.5": the whole part ends at
    // the first point and the fraction starts after the last, which gives 1.5.
    s.Replace(wxS(","), wxS("."));

    // White space before a minus sign must not hide it: " -0.5" is -0.5.
    size_t start = 0;
    while (start < s.length() && IsCSpace(s[start]))
        ++start;
    // The sign is set aside and applied to the finished value, because an integer part of 0 could
    // not carry it for "-0.5".
    const bool negative = start < s.length() && s[start] == '-';

    const size_t firstPoint = s.find('.', start);
    const size_t intEnd = firstPoint == wxString::npos ? s.length() : firstPoint;
    size_t i = negative ? start + 1 : start;

    // The integer part as the C library's integer parser reads it: white space,
    // a sign, then digits up to the first other character.
    while (i < intEnd && IsCSpace(s[i]))
        ++i;
    bool intNegative = false;
    if (i < intEnd && (s[i] == '+' || s[i] == '-')) {
        intNegative = s[i] == '-';
        ++i;
    }
    std::string whole;
    // Stops at the first character that is no digit, so "12abc.5" has the whole part 12.
    for (; i < intEnd && IsAsciiDigit(s[i]); ++i)
        whole += static_cast<char>(s[i].GetValue());
    if (whole.empty())
        whole = "0";

    std::string fraction;
    if (firstPoint != wxString::npos) {
        // Unlike the integer part, the fraction skips foreign characters and goes on: "1.2x3"
        // gives 1.23.
        for (size_t k = s.rfind('.') + 1; k < s.length(); ++k) {
            if (IsAsciiDigit(s[k]))
                fraction += static_cast<char>(s[k].GetValue());
        }
    }
    if (fraction.empty())
        fraction = "0";

    // Parsing "whole.fraction" at once gives the correctly rounded value of the
    // sum of the integer part and each digit's decimal place.
    double value = intNegative ? -ParseDecimalDigits(whole) + ParseDecimalDigits("0." + fraction)
                               : ParseDecimalDigits(whole + "." + fraction);
    return negative ? -value : value;
}

wxString DoubleToString(const wxString& text)
{
    wxString result(text);
    // Each comma is replaced, so the text must not contain grouping separators: "1,234.5" would
    // become "1.234.5".
    result.Replace(wxS(","), wxS("."));
    return result;
}

int RoundToInt(double value)
{
    // NaN compares false with both limits below and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(value))
        return 0;
    // The half is added away from zero, as the cast truncates: 2.5 gives 3 and -2.5 gives -3.
    const double rounded = value > 0.0 ? value + 0.5 : value - 0.5;
    // Compared as doubles, before the cast, because converting a value outside the int range is
    // undefined. Infinities end at these limits too.
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}

bool IsWithinTolerance(double a, double b, double tolerance)
{
    // The limit itself counts as within; a NaN in any argument gives false.
    return std::fabs(b - a) <= tolerance;
}

wxString HexWord(int value)
{
    wxString text;
    // Higher bits are masked off: 0x12345 gives 2345 and -1 gives FFFF.
    AppendHexByte(text, (value >> 8) & 0xFF);
    AppendHexByte(text, value & 0xFF);
    return text;
}

int HexToInt(const wxString& text)
{
    wxString digits(text);
    // The added zero makes whole pairs: "1FF" is read as 01FF, so 1 * 256 + 255 = 511.
    if (digits.length() == 1 || digits.length() == 3)
        digits.Prepend(wxS("0"));
    if (digits.length() == 2)
        return HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1]);
    if (digits.length() == 4) {
        const int high = HexDigitValue(digits[0]) * 16 + HexDigitValue(digits[1]);
        const int low = HexDigitValue(digits[2]) * 16 + HexDigitValue(digits[3]);
        return high * 256 + low;
    }
    return 0;
}

namespace {

// Book identifiers and session ids must differ between runs and between
// projects: the C library's unseeded rand() gives every run the same sequence,
// so two new books would share one identifier.
int RandomWord()
{
    // Static, so it is seeded once, at the first call, and later calls continue the sequence.
    // Seeding at each call would ask the random device again every time.
    static std::mt19937 generator{std::random_device{}()};
    return static_cast<int>(generator() & 0xFFFF);
}

} // namespace

wxString GenerateUUID()
{
    int r[8];
    for (int& word : r)
        word = RandomWord();

    wxString uuid = HexWord(r[1]) + HexWord(r[0]);
    uuid << wxS("-") << HexWord(r[2]);
    // The mask clears the top four bits and 0x4000 writes the version digit there: 0xABCD becomes
    // 4BCD.
    uuid << wxS("-") << HexWord((r[3] & 0x0FFF) | 0x4000);
    // The variant bits 10 of RFC 4122: 0x8000 to 0xBFFE.
    uuid << wxS("-") << HexWord((r[4] % 0x3FFF) + 0x8000);
    uuid << wxS("-") << HexWord(r[7]) << HexWord(r[6]) << HexWord(r[5]);
    return uuid.MakeLower();
}

wxString RandomHex(int count)
{
    wxString text;
    for (int i = 0; i < count; ++i)
        text += HexWord(RandomWord());
    return text;
}

// from + count must not pass the end of the text, as nothing here checks it. out must be another
// string than text: the loop reads through a pointer into the text's buffer, which appending could
// move.
void AppendEscapedXml(wxString& out, const wxString& text, size_t from, size_t count)
{
    // Runs without a character to escape go over whole: a snippet is mostly such a run.
    const wxChar* characters = text.wx_str() + from;
    size_t run = 0;
    for (size_t i = 0; i < count; ++i) {
        const wxChar* escape = nullptr;
        switch (characters[i]) {
        case wxT('&'):
            escape = wxT("&amp;");
            break;
        case wxT('<'):
            escape = wxT("&lt;");
            break;
        case wxT('>'):
            escape = wxT("&gt;");
            break;
        default:
            // Continues the for loop, not just the switch, so the appends below run only for an
            // escaped character.
            continue;
        }
        // run marks the first character not yet copied. For "a<b" this adds "a", then the entity,
        // and run becomes 2, which leaves "b" for the append after the loop.
        out.append(characters + run, i - run);
        out.append(escape);
        run = i + 1;
    }
    out.append(characters + run, count - run);
}

// Call it once per text: a second call would escape the ampersands of the entities written by the
// first.
void EscapeXml(wxString& text)
{
    // Most texts have nothing to escape: one look spares making a new text.
    const size_t first = text.find_first_of(wxS("&<>"));
    if (first == wxString::npos)
        return;
    wxString escaped;
    escaped.reserve(text.length() + 16);
    // The part before the first hit is known to need no escape, so the scan resumes at the hit
    // itself.
    escaped.append(text.wx_str(), first);
    AppendEscapedXml(escaped, text, first, text.length() - first);
    text.swap(escaped);
}

wxString URLEncodeReserved(const wxString& text)
{
    // One pass gives the same result as replacing "%" first and the others
    // after it: no escape contains a character that is escaped later.
    wxString result;
    result.reserve(text.length());
    for (const wxUniChar c : text) {
        // A percent sign is escaped like the others, so text that is already encoded is encoded
        // again: "%20" becomes "%2520".
        switch (c.GetValue()) {
        case '%':
        case '#':
        case ':':
        case '&':
        case '!':
        case '$':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case '/':
        case ';':
        case '=':
        case '?':
        case '@':
        case '[':
        case ']':
        case '"':
            result += '%';
            // The characters listed are all ASCII, so one byte holds the whole code: "#" becomes
            // %23.
            AppendHexByte(result, static_cast<unsigned int>(c.GetValue()));
            break;
        default:
            result += c;
        }
    }
    return result;
}

wxString EscapeForURL(const wxString& text)
{
    wxString result;
    for (const wxUniChar c : text) {
        const wxUniChar::value_type code = c.GetValue();
        // The code itself is written as one byte here, not its UTF-8 form: a no-break space
        // becomes %A0, not %C2%A0.
        if (code < 0x100) {
            if (std::iswalnum(static_cast<wint_t>(code)))
                result += c;
            else {
                result += '%';
                AppendHexByte(result, static_cast<unsigned int>(code));
            }
            continue;
        }
        unsigned int bytes[4];
        size_t count;
        // The lead byte tells the length of the sequence, and each later byte carries six bits.
        // U+20AC takes the second branch with E2 and 82, and the shared last step adds AC, giving
        // %E2%82%AC.
        if (code < 0x800) {
            bytes[0] = 0xC0 | (code >> 6);
            count = 1;
        } else if (code < 0x10000) {
            bytes[0] = 0xE0 | (code >> 12);
            bytes[1] = 0x80 | ((code >> 6) & 0x3F);
            count = 2;
        } else {
            bytes[0] = 0xF0 | ((code >> 18) & 0x07);
            bytes[1] = 0x80 | ((code >> 12) & 0x3F);
            bytes[2] = 0x80 | ((code >> 6) & 0x3F);
            count = 3;
        }
        bytes[count++] = 0x80 | (code & 0x3F);
        for (size_t i = 0; i < count; ++i) {
            result += '%';
            AppendHexByte(result, bytes[i]);
        }
    }
    return result;
}

wxString FriendlyOSName(const wxString& description)
{
    static const char* const kNames[][2] = {
        {"Windows NT 5.0", "Windows 2000"},        {"Windows NT 5.1", "Windows XP (32-bit)"},
        {"Windows NT 5.2", "Windows XP (64-bit)"}, {"Windows NT 6.0", "Windows Vista"},
        {"Windows NT 6.1", "Windows 7"},           {"Windows NT 6.2", "Windows 8+"},
        {"Windows NT 6.3", "Windows 8.1"},         {"Windows NT 10.0", "Windows 10"}};
    wxString name(description);
    // The pairs are applied in turn to the same text; no marketed name contains an internal one,
    // so no result is replaced again. Unlisted versions stay as they are.
    for (const auto& pair : kNames)
        name.Replace(pair[0], pair[1]);
    const size_t build = name.find(wxS(" (build"));
    // Cuts everything from the bracket on, including text after it: "Windows NT 10.0 (build
    // 19041), 64-bit edition" ends as "Windows 10".
    if (build != wxString::npos)
        name.Truncate(build);
    return name;
}

wxString RomanNumeral(int number)
{
    if (number == -1) {
        CachedRomanTable().reset();
        return wxString();
    }
    wxString numeral;
    for (const auto& entry : GetRomanTable().entries) {
        if (number <= 0)
            break;
        // Takes the largest value that still fits as often as it fits: 1994 gives M, CM, XC and
        // IV. Nothing exceeds 1000, so 4000 becomes MMMM.
        while (number >= entry.first) {
            numeral += entry.second;
            number -= entry.first;
        }
    }
    // Still empty only if the number was 0 or below -1, as any positive one adds at least an I.
    if (numeral.empty())
        return wxS("0");
    return numeral;
}

wxString ListLetter(int number)
{
    // Checked before the sum below, so the result stays between a and z: 3 gives "c".
    if (number < 1 || number > 26)
        return wxString();
    return wxString(static_cast<wxChar>('a' + number - 1));
}
