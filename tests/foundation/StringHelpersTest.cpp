/*
 * Pins down the exact results of the string, number and size helpers, mostly through tables of
 * inputs and expected values. Each test runs on its own and shares no state; the two converters at
 * the top let wxArrayString results be compared with plain lists. Many rows exist for edge cases,
 * such as empty text, separators at either end and numbers out of range, so a changed row means
 * changed behaviour for callers.
 */
#include "foundation/StringHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Vectors compare by content, and GoogleTest prints their elements when a check fails.
std::vector<wxString> ToVector(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

wxArrayString ToArray(const std::vector<wxString>& items)
{
    wxArrayString array;
    for (const wxString& item : items)
        array.Add(item);
    return array;
}

TEST(StringHelpers, TokenizeTrimmed)
{
    // Empty tokens before or between delimiters stay, but those at the end go: "a,," gives just
    // "a", while "," gives the one empty token before the comma. With a blank as the delimiter,
    // runs merge and no empty tokens appear. Line breaks around a token are trimmed as well as
    // blanks.
    const std::tuple<const wchar_t*, const wchar_t*, std::vector<wxString>> cases[] = {
        {L" a , b ,, c ", L",", {"a", "b", "", "c"}},
        {L" a , b ,, c ", L" ", {"a", ",", "b", ",,", "c"}},
        {L"", L",", {}},
        {L"a,", L",", {"a"}},
        {L"a,,", L",", {"a"}},
        {L",a", L",", {"", "a"}},
        {L",", L",", {""}},
        {L"\ta\n|b\r\n", L"|", {"a", "b"}},
        {L"a;b|c", L";|", {"a", "b", "c"}},
    };
    for (const auto& [text, delimiters, expected] : cases)
        EXPECT_EQ(ToVector(TokenizeTrimmed(text, delimiters)), expected)
            << "'" << wxString(text) << "' at '" << wxString(delimiters) << "'";
}

TEST(StringHelpers, AppendingAndReversing)
{
    // Uniqueness respects case, so "A" joins "a". It also covers repeats within the appended
    // array: the second "b" is dropped.
    wxArrayString target = ToArray({"a"});
    AppendUniqueStrings(target, ToArray({"A", "a", "b", "b"}));
    EXPECT_EQ(ToVector(target), (std::vector<wxString>{"a", "A", "b"}));

    // A sorted array must stay sorted, so "c" and "a" land in their places rather than at the end.
    wxSortedArrayString sorted;
    sorted.Add("d");
    sorted.Add("b");
    AppendUniqueStrings(sorted, ToArray({"c", "a", "d", "c"}));
    EXPECT_EQ(ToVector(sorted), (std::vector<wxString>{"a", "b", "c", "d"}));

    wxArrayString all = ToArray({"x"});
    AppendStrings(all, ToArray({"x", "", "y"}));
    EXPECT_EQ(ToVector(all), (std::vector<wxString>{"x", "x", "", "y"}));
    AppendStrings(all, wxArrayString());
    EXPECT_EQ(all.size(), 4u);

    EXPECT_TRUE(ReverseStrings(wxArrayString()).empty());
    EXPECT_EQ(ToVector(ReverseStrings(ToArray({"a", "b", "c"}))), (std::vector<wxString>{"c", "b", "a"}));
}

TEST(StringHelpers, IndexNoCase)
{
    // The first match wins: "Beta" gives 1, although "BETA" at 2 fits too. Searching for empty
    // text finds the empty entry, not the first one.
    const wxArrayString array = ToArray({"Alpha", "beta", "BETA", ""});
    EXPECT_EQ(IndexNoCase(array, "Beta"), 1);
    EXPECT_EQ(IndexNoCase(array, "ALPHA"), 0);
    EXPECT_EQ(IndexNoCase(array, ""), 3);
    EXPECT_EQ(IndexNoCase(array, "gamma"), -1);
    EXPECT_EQ(IndexNoCase(wxArrayString(), "a"), -1);
}

TEST(StringHelpers, JoinStrings)
{
    // Empty items at the front leave no separator behind, while later ones do. In the first row
    // the leading "" adds nothing, "a" starts the text, the next "" adds a comma and "b" another,
    // giving "a,,b". Splitting the result therefore can't always restore the items.
    const std::tuple<std::vector<wxString>, const char*, const char*> cases[] = {
        {{"", "a", "", "b"}, ",", "a,,b"},
        {{}, ",", ""},
        {{"a"}, ",", "a"},
        {{"", ""}, ",", ""},
        {{"a", ""}, ",", "a,"},
        {{"a", "b", "c"}, ", ", "a, b, c"},
        {{"a", "b"}, "", "ab"},
    };
    for (const auto& [items, separator, expected] : cases)
        EXPECT_EQ(JoinStrings(ToArray(items), separator), expected) << expected;
}

TEST(StringHelpers, SplitAtSeparator)
{
    // Exactly one empty piece after the last separator is dropped, so "a,," gives "a" and "".
    // TokenizeTrimmed drops both and gives only "a".
    const std::tuple<const char*, char, std::vector<wxString>> cases[] = {
        {"a,,b,", ',', {"a", "", "b"}},
        {",a", ',', {"", "a"}},
        {"", ',', {}},
        {",", ',', {""}},
        {"a,,", ',', {"a", ""}},
        {"abc", ',', {"abc"}},
        // A white-space separator is no different: runs are not merged.
        {"a  b", ' ', {"a", "", "b"}},
    };
    for (const auto& [text, separator, expected] : cases)
        EXPECT_EQ(ToVector(SplitAtSeparator(text, separator)), expected) << "'" << text << "'";
}

TEST(StringHelpers, IntArraysAndNumbers)
{
    wxArrayInt ints;
    for (const int value : {0, -5, 42, INT_MIN})
        ints.Add(value);
    EXPECT_EQ(ToVector(IntArrayToStrings(ints)), (std::vector<wxString>{"0", "-5", "42", "-2147483648"}));

    // Reading takes the number at the start, after any blanks, and ignores what follows: "4x"
    // gives 4. Text without a number gives 0, which can't be told from a real "0". Values out of
    // range stop at INT_MAX or INT_MIN instead of wrapping.
    const wxArrayInt parsed =
        StringsToIntArray(ToArray({"12", " 7", "-3", "abc", "4x", "", "99999999999", "-99999999999"}));
    EXPECT_EQ(std::vector<int>(parsed.begin(), parsed.end()),
              (std::vector<int>{12, 7, -3, 0, 4, 0, INT_MAX, INT_MIN}));

    // Numbers are read in base 10 whatever their prefix: "0x10" stops at the "x" and gives 0, and
    // "010" gives 10 rather than octal 8.
    const std::pair<const char*, long> longs[] = {{"42", 42}, {"-7x", -7}, {"abc", 0}, {" 12", 12},
                                                  {"", 0},    {"0x10", 0}, {"010", 10}};
    for (const auto& [text, expected] : longs)
        EXPECT_EQ(StringToLong(text), expected) << text;

    EXPECT_EQ(CountChar("a,b,,c", ','), 3);
    EXPECT_EQ(CountChar("", 'a'), 0);
    EXPECT_EQ(CountChar("abc", 'A'), 0);
}

TEST(StringHelpers, CharacterClassTests)
{
    struct Case
    {
        const char* text;
        bool digits, letters, identifier;
    };
    // Empty text passes all three tests, so a caller that needs content must check for that
    // itself. The identifier test takes letters, digits and hyphens, but no underscore, dot or
    // blank.
    const Case cases[] = {
        {"", true, true, true},       {"123", true, false, true},   {"abcXYZ", false, true, true},
        {"a-1", false, false, true},  {"-", false, false, true},    {"a_1", false, false, false},
        {"12 ", false, false, false}, {"a.b", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAllDigits(c.text), c.digits) << "'" << c.text << "'";
        EXPECT_EQ(IsAllLetters(c.text), c.letters) << "'" << c.text << "'";
        EXPECT_EQ(IsIdentifierText(c.text), c.identifier) << "'" << c.text << "'";
    }
}

TEST(StringHelpers, ParseBool)
{
    // Only "yes", "true" and "1" count as true, without regard to case. Nothing is trimmed, so "
    // yes" is false, and so is "on".
    const std::pair<const char*, bool> cases[] = {
        {"YES", true}, {"yes", true}, {"True", true},  {"1", true},      {"on", false},
        {"0", false},  {"", false},   {" yes", false}, {"false", false}, {"11", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseBool(text), expected) << "'" << text << "'";
}

TEST(StringHelpers, IsSpaceCharacter)
{
    // The set is narrower than Unicode white space: carriage return (U+000D), figure space
    // (U+2007) and ideographic space (U+3000) are refused. The cast to int in the messages prints
    // the code instead of the character.
    for (const wxChar yes : {0x0009, 0x000A, 0x0020, 0x00A0, 0x2006, 0x2009, 0x202F})
        EXPECT_TRUE(IsSpaceCharacter(yes)) << std::hex << int(yes);
    for (const wxChar no : {0x000D, 0x000B, 0x0000, 0x0061, 0x2007, 0x200B, 0x3000, 0x001D})
        EXPECT_FALSE(IsSpaceCharacter(no)) << std::hex << int(no);
}

TEST(StringHelpers, TrimWhitespace)
{
    struct Case
    {
        const wchar_t* text;
        int flags;
        bool lineBreaksOnly;
        const wchar_t* expected;
    };
    // Flag 1 trims the start, 2 the end, 3 both and 0 neither. With line breaks only, trimming
    // stops at the first blank, so the blanks around "a" survive. The trimmed set differs from
    // IsSpaceCharacter: a carriage return is trimmed here, while the thin space U+2009 stays.
    const Case cases[] = {
        {L" \t\u00A0a b\r\n ", 3, false, L"a b"},
        {L" \t\u00A0a b\r\n ", 1, false, L"a b\r\n "},
        {L" \t\u00A0a b\r\n ", 2, false, L" \t\u00A0a b"},
        {L" \t\u00A0a b\r\n ", 0, false, L" \t\u00A0a b\r\n "},
        {L"\r\n a \n", 3, true, L" a "},
        {L"\r\n a \n", 1, true, L" a \n"},
        {L"\r\n a \n", 2, true, L"\r\n a "},
        {L"", 3, false, L""},
        {L" \r\n\t ", 3, false, L""},
        {L"\r\n", 3, true, L""},
        {L"\u2009a\u2009", 3, false, L"\u2009a\u2009"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimWhitespace(c.text, c.flags, c.lineBreaksOnly), wxString(c.expected))
            << "flags " << c.flags << " line breaks " << c.lineBreaksOnly;
    // Without further arguments both ends are trimmed.
    EXPECT_EQ(TrimWhitespace(" a "), "a");
}

TEST(StringHelpers, TrimWhitespaceReturning)
{
    // What was cut comes back as one text, the start before the end: " \tabc\n" with flag 3
    // returns " \t\n". Text that is all white space is returned once, not once for each end.
    const std::tuple<const wchar_t*, int, const wchar_t*, const wchar_t*> cases[] = {
        {L" \tabc\n", 1, L"abc\n", L" \t"}, {L" \tabc\n", 2, L" \tabc", L"\n"},
        {L" \tabc\n", 3, L"abc", L" \t\n"}, {L"\u00A0\r", 3, L"", L"\u00A0\r"},
        {L"abc", 3, L"abc", L""},           {L"", 3, L"", L""},
    };
    for (const auto& [text, flags, remaining, removed] : cases) {
        wxString changed = text;
        EXPECT_EQ(TrimWhitespaceReturning(changed, flags), wxString(removed)) << "flags " << flags;
        EXPECT_EQ(changed, wxString(remaining)) << "flags " << flags;
    }
}

TEST(StringHelpers, CleaningTexts)
{
    // The literal is split after \x1D because a hex escape takes every hex digit that follows, and
    // "e" is one. The same holds for the "b" in the next literal. Each white-space character
    // becomes one blank, and U+2009 is left as it is.
    EXPECT_EQ(WhitespaceToSpaces(L"a\tb\nc\rd\x1D"
                                 L"e\u00A0f\u2009g"),
              wxString(L"a b c d e f\u2009g"));
    EXPECT_EQ(WhitespaceToSpaces(""), "");

    wxString grouped = "a\x1D"
                       "b\x1D";
    RemoveGroupSeparators(grouped);
    EXPECT_EQ(grouped, "ab");

    // A text of zeros becomes empty, not "0", so callers that want a number must handle that.
    // Zeros after the first other character stay, as in "00120".
    const std::pair<const char*, const char*> zeros[] = {{"000", ""},  {"00120", "120"}, {"", ""},
                                                         {"a0", "a0"}, {"0a0", "a0"},    {"7", "7"}};
    for (const auto& [text, expected] : zeros) {
        wxString changed = text;
        StripLeadingZeros(changed);
        EXPECT_EQ(changed, expected) << text;
    }

    // Quotation marks, apostrophes, commas and semicolons vanish without a blank in their place,
    // so "O'Neil" becomes "ONeil". Dots, hyphens and exclamation marks stay.
    EXPECT_EQ(RemoveSortPunctuation(L"\u201CO'Neil, Mary; \u00ABJr\u00BB \u2018x\u2019 \"y\"\u201D"),
              "ONeil Mary Jr x y");
    EXPECT_EQ(RemoveSortPunctuation("a.b-c!"), "a.b-c!");
}

TEST(StringHelpers, PartsAroundACharacter)
{
    struct Case
    {
        const char* text;
        const char* beforeLast;
        const char* afterFirst;
        const char* afterLast;
    };
    // If the character is missing, each function returns the whole text. If it is there with
    // nothing beside it, the part is empty, so "x." gives "" after the dot but "x" gives "x".
    const Case cases[] = {
        {"a.b.c", "a.b", "b.c", "c"},
        {"abc", "abc", "abc", "abc"},
        {".x", "", "x", "x"},
        {"x.", "x", "", ""},
        {"", "", "", ""},
        {".", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BeforeLastOrAll(c.text, '.'), c.beforeLast) << c.text;
        EXPECT_EQ(AfterFirstOrAll(c.text, '.'), c.afterFirst) << c.text;
        EXPECT_EQ(AfterLastOrAll(c.text, '.'), c.afterLast) << c.text;
    }
}

TEST(StringHelpers, TitleCaseAndInitials)
{
    // A word starts at the beginning or after a blank, hyphen or slash, but not after an
    // apostrophe or dot. The first character alone is raised and the rest lowered, so "(aside)"
    // stays as it is because its first character is the bracket.
    const std::pair<const char*, const char*> titles[] = {
        {"new-york/london paris", "New-York/London Paris"},
        {"o'neil", "O'neil"},
        {"3RD", "3rd"},
        {"", ""},
        {"hELLO  wORLD", "Hello  World"},
        {"a.b", "A.b"},
        {"(aside)", "(aside)"},
    };
    for (const auto& [text, expected] : titles)
        EXPECT_EQ(TitleCase(text), expected) << text;

    // Each word gives its first character in upper case, and digits count. A word that starts with
    // something else is left out, so "(aside) x" gives only "X".
    const std::pair<const char*, const char*> initials[] = {
        {"jane q. public", "JQP"},
        {"  jane   public ", "JP"},
        {"3 little pigs", "3LP"},
        {"(aside) x", "X"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [text, expected] : initials)
        EXPECT_EQ(Initials(text), expected) << "'" << text << "'";
}

TEST(StringHelpers, FitSize)
{
    // The scale is the smaller of the two ratios and never above 1. For 200x50 into 100x10 the
    // ratios are 0.5 and 0.2, so 0.2 gives 40x10. Fractions are cut, as in 300x100 into 100x100,
    // which gives 100x33. A maximum of -1x-1 sets no limit, while 0x0 shrinks to nothing. The last
    // row has products too large for 32 bits.
    const std::tuple<wxSize, wxSize, wxSize> cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},
        {{100, 200}, {100, 100}, {50, 100}},
        // The tighter direction sets the scale, so the height fits too.
        {{100, 50}, {100, 40}, {80, 40}},
        {{200, 50}, {100, 10}, {40, 10}},
        {{50, 50}, {100, 100}, {50, 50}},
        {{100, 100}, {100, 100}, {100, 100}},
        {{300, 100}, {100, 100}, {100, 33}},
        {{1000, 10}, {100, 100}, {100, 1}},
        {{100, 0}, {50, 50}, {50, 0}},
        {{0, 100}, {50, 50}, {0, 50}},
        {{200, 100}, {0, 0}, {0, 0}},
        {{-1, -1}, {50, 50}, {-1, -1}},
        {{200, 100}, {-1, -1}, {200, 100}},
        {{2000000000, 2000000000}, {100000, 1}, {1, 1}},
    };
    for (const auto& [size, maximum, expected] : cases) {
        EXPECT_EQ(FitSize(size, maximum), expected)
            << size.x << "x" << size.y << " into " << maximum.x << "x" << maximum.y;
    }
}

} // namespace
