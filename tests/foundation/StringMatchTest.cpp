/*
 * Tests wildcard matching against lists of patterns, search for whole words, and the ordering of
 * names by the numbers in them. The first tests follow a pattern text from splitting, trimming and
 * negation to the match itself, then try single patterns directly. The name tests depend on a sort
 * mode and a file-name flag that are kept outside the compared names and set through free
 * functions, so they use a fixture that puts both back afterwards.
 */
#include "foundation/wxStringMatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<wxString> ToVector(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

struct SplitCase
{
    const wchar_t* text;
    const wchar_t* separators;
    // A value of 3 both trims and lets a leading "!" negate the matcher; wxStringMatch::Trim alone
    // only trims.
    int flags;
    std::vector<wxString> patterns;
    bool negated;
};

TEST(StringMatch, SplitsPatternText)
{
    // Empty patterns at the end are dropped, but those at the front or between separators stay and
    // match empty text. A leading "!" is taken off once and negates the whole list, so the second
    // "!" in "!*.tmp|!*.bak" is an ordinary character. That is also why "!" leaves no pattern at
    // all and "!|" leaves one empty pattern.
    const SplitCase cases[] = {
        {L"*.jpg|*.png", L"|", 0, {"*.jpg", "*.png"}, false},
        {L"a||b", L"|", 0, {"a", "", "b"}, false},
        {L"a|", L"|", 0, {"a"}, false},
        {L"a||", L"|", 0, {"a"}, false},
        {L"|a", L"|", 0, {"", "a"}, false},
        {L"|", L"|", 0, {""}, false},
        {L"", L"|", 0, {}, false},
        // Not all separators are white space, so adjacent ones give an empty pattern.
        {L"a  b", L" ,", 0, {"a", "", "b"}, false},
        // All white space: runs count as one.
        {L"a  b", L" ", 0, {"a", "b"}, false},
        {L"a,b|c", L"|,", 0, {"a", "b", "c"}, false},
        {L"a|b", L"", 0, {"a|b"}, false},
        {L" a | b ", L"|", 0, {" a ", " b "}, false},
        {L" a | b ", L"|", wxStringMatch::Trim, {"a", "b"}, false},
        {L"\ta\n|  |b", L"|", wxStringMatch::Trim, {"a", "", "b"}, false},
        // Only ASCII white space is trimmed.
        {L"\u00A0a\u2009| b", L"|", wxStringMatch::Trim, {L"\u00A0a\u2009", "b"}, false},
        {L"!*.tmp", L"|", 3, {"*.tmp"}, true},
        {L"!*.tmp|!*.bak", L"|", 3, {"*.tmp", "!*.bak"}, true},
        {L"!*.tmp", L"|", 0, {"!*.tmp"}, false},
        {L"!*.tmp", L"|", wxStringMatch::Trim, {"!*.tmp"}, false},
        // The blank before the "!" is seen before trimming, so the "!" stays in the pattern.
        {L" !*.tmp", L"|", 3, {"!*.tmp"}, false},
        {L"!", L"|", 3, {}, true},
        {L"!|", L"|", 3, {""}, true},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(wxString::Format("'%s' at '%s', flags %d", c.text, c.separators, c.flags).ToStdString());
        const wxStringMatch match(c.text, c.flags, c.separators);
        EXPECT_EQ(ToVector(match.GetPatterns()), c.patterns);
        EXPECT_EQ(match.IsNegated(), c.negated);
    }
}

struct MatchCase
{
    const wchar_t* patterns;
    int flags;
    const wchar_t* text;
    bool matches;
};

TEST(StringMatch, MatchesWholeTexts)
{
    // A matcher without patterns matches nothing, not even empty text, so its negation "!" matches
    // everything. An empty pattern is different: "a||b" does match empty text. With "!a|b" the
    // text must fit neither "a" nor "b". Patterns must cover the whole text, so "a.png.bak" fails
    // "*.png".
    const MatchCase cases[] = {
        {L"*.jpg|*.png", 0, L"a.png", true},
        {L"*.jpg|*.png", 0, L"b.jpg", true},
        {L"*.jpg|*.png", 0, L"a.PNG", false},
        {L"*.jpg|*.png", 0, L"a.png.bak", false},
        {L"*.jpg|*.png", 0, L".png", true},
        {L"*.jpg|*.png", 0, L"", false},
        {L"a||b", 0, L"", true},
        {L"a||b", 0, L"b", true},
        {L"a||b", 0, L"c", false},
        {L"|", 0, L"", true},
        {L"|", 0, L"x", false},
        {L"", 0, L"", false},
        {L"", 0, L"x", false},
        {L"!*.tmp", 3, L"a.tmp", false},
        {L"!*.tmp", 3, L"a.txt", true},
        {L"!*.tmp", 3, L"", true},
        {L" !*.tmp", 3, L"!x.tmp", true},
        {L" !*.tmp", 3, L"a.txt", false},
        {L"!", 3, L"anything", true},
        {L"!", 3, L"", true},
        {L"", 3, L"", false},
        {L"", 3, L"x", false},
        {L"!a|b", 3, L"b", false},
        {L"!a|b", 3, L"c", true},
        {L"Heading ?", 0, L"Heading 1", true},
        {L"Heading ?", 0, L"heading 1", false},
        {L"Heading ?", 0, L"Heading 10", false},
        {L" Body* , Caption ", 0, L"Caption", false},
        {L" Body* , Caption ", wxStringMatch::Trim, L"Caption", false}, // "," is no separator here
        {L"É*", 0, L"Été", true},
        {L"É*", 0, L"été", false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(
            wxString::Format("'%s' flags %d against '%s'", c.patterns, c.flags, c.text).ToStdString());
        EXPECT_EQ(wxStringMatch(c.patterns, c.flags).Matches(c.text), c.matches);
    }
}

TEST(StringMatch, ConstructorsAndLateSetUp)
{
    // The separators-and-trim constructor never negates.
    const wxStringMatch trimmed(" !a | b ", "|", true);
    EXPECT_EQ(ToVector(trimmed.GetPatterns()), (std::vector<wxString>{"!a", "b"}));
    EXPECT_FALSE(trimmed.IsNegated());
    EXPECT_TRUE(trimmed.Matches("!a"));

    // With the comma as separator the text holds two patterns, so "x,y" as a whole fits neither.
    const wxStringMatch commas("x,y", ",");
    EXPECT_TRUE(commas.Matches("y"));
    EXPECT_FALSE(commas.Matches("x,y"));

    // A matcher made without patterns can be filled later. Until then it matches nothing.
    wxStringMatch late;
    EXPECT_FALSE(late.Matches(""));
    // As with the trimming constructor, the "!" stays part of the first pattern here.
    EXPECT_TRUE(late.SetPatterns("!a|b ", true));
    EXPECT_EQ(ToVector(late.GetPatterns()), (std::vector<wxString>{"!a", "b"}));
    EXPECT_FALSE(late.IsNegated());

    // Init resets the settings a negating, comma-separated matcher had, but keeps its patterns.
    wxStringMatch reused("!a,b", 3, ",");
    ASSERT_TRUE(reused.IsNegated());
    reused.Init();
    EXPECT_FALSE(reused.IsNegated());
    EXPECT_EQ(ToVector(reused.GetPatterns()), (std::vector<wxString>{"a", "b"}));
    // After Init the separator is "|" again, so "!c,d" is a single pattern, and its "!" doesn't
    // negate.
    reused.SetPatterns("!c,d|e", false);
    EXPECT_FALSE(reused.IsNegated());
    EXPECT_EQ(ToVector(reused.GetPatterns()), (std::vector<wxString>{"!c,d", "e"}));
}

TEST(StringMatch, SingleWildcardPatterns)
{
    // A backslash makes a following "*" or "?" literal; before other characters, or at the end, it
    // stands for itself. A star takes any run, even an empty one, and "?" takes exactly one
    // character, so "*?" needs at least one.
    const std::tuple<const wchar_t*, const wchar_t*, bool> cases[] = {
        {L"what\\?", L"what?", true},
        {L"what\\?", L"whats", false},
        {L"a\\*b", L"a*b", true},
        {L"a\\*b", L"axb", false},
        {L"a*b", L"a*b", true},
        {L"a*b", L"axb", true},
        {L"a*b", L"ab", true},
        {L"a*b", L"abc", false},
        {L"a?c", L"a?c", true},
        {L"?", L"", false},
        {L"?", L"x", true},
        {L"?", L"xy", false},
        {L"*", L"", true},
        {L"***", L"", true},
        {L"*?", L"", false},
        {L"*?", L"x", true},
        {L"a*?", L"a", false},
        {L"a*?", L"ab", true},
        // Needs the star to give back what it first took, more than once.
        {L"*a?c", L"axbayc", true},
        {L"*x*y", L"x1x2y", true},
        {L"a*b*c", L"abxbc", true},
        {L"a*b*c", L"abxb", false},
        {L"*.*", L"name", false},
        {L"\\", L"\\", true},
        {L"a\\b", L"a\\b", true},
        {L"", L"", true},
        {L"", L"a", false},
    };
    for (const auto& [pattern, text, expected] : cases)
        EXPECT_EQ(MatchesWildcard(pattern, text), expected)
            << wxString(pattern) << " against " << wxString(text);

    // The pattern comes first.
    EXPECT_TRUE(MatchesWildcard("a*", "abc"));
    EXPECT_FALSE(MatchesWildcard("abc", "a*"));
}

TEST(StringMatch, LongTextsStayCheap)
{
    // Many stars over a long text that nearly matches: quadratic at worst, never exponential.
    const wxString text = wxString('a', 20000);
    EXPECT_FALSE(MatchesWildcard("*a*a*a*a*a*a*a*a*b", text));
    EXPECT_TRUE(MatchesWildcard("*a*a*a*a*a*a*a*a", text));
}

TEST(ContainsText, WholeWordsAndCase)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* term;
        bool wholeWord, matchCase, found;
    };
    // A hit counts as a whole word if no letter or digit touches it, so an underscore ends a word
    // ("cat_x") but a digit doesn't ("cat9"). A rejected hit doesn't end the search: "scat cat"
    // fails at the first "cat" and succeeds at the second. In "aaa" both overlapping hits for "aa"
    // touch another "a". Empty text is found in empty text, but not as a whole word in "abc".
    const Case cases[] = {
        {L"the cat", L"cat", true, true, true},
        {L"concatenate", L"cat", true, true, false},
        {L"concatenate", L"cat", false, true, true},
        {L"scat cat", L"cat", true, true, true},
        {L"aaa", L"aa", true, true, false},
        {L"Cat", L"cat", false, false, true},
        {L"Cat", L"cat", false, true, false},
        {L"Cat!", L"CAT", true, false, true},
        {L"cat_x", L"cat", true, true, true},
        {L"cat9", L"cat", true, true, false},
        {L"(cat)", L"cat", true, true, true},
        {L"dog", L"cat", false, false, false},
        {L"", L"", false, false, true},
        {L"", L"", true, true, true},
        {L"abc", L"", true, true, false},
        {L"ab cd", L"b c", true, true, false},
        {L"a b cd", L"b c", true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContainsText(c.text, c.term, c.wholeWord, c.matchCase), c.found)
            << "'" << wxString(c.term) << "' in '" << wxString(c.text) << "' whole " << c.wholeWord
            << " case " << c.matchCase;
    }
}

// Saves the global sort mode and file-name flag before each test and restores them afterwards,
// even when an assertion ended the test early. Tests may therefore set both freely without
// affecting others.
class NumberedNames : public testing::Test
{
protected:
    void SetUp() override
    {
        m_mode = GetNumberedNameSortMode();
        m_fileNamesOnly = GetNumberedNameFileNamesOnly();
    }
    void TearDown() override
    {
        SetNumberedNameSortMode(m_mode);
        SetNumberedNameFileNamesOnly(m_fileNamesOnly);
    }

private:
    int m_mode = 0;
    bool m_fileNamesOnly = false;
};

TEST_F(NumberedNames, LeadingAndTrailingNumbers)
{
    struct Case
    {
        const char* name;
        bool fileNamesOnly;
        const char* leading;
        const char* trailing;
    };
    // Numbers are returned as text with their zeros, so "007" stays "007". The trailing number is
    // looked for before the last dot only: "part2.backup.xhtml" is cut to "part2.backup", which
    // ends in no digit. In "v2.0/part3" that cut leaves "v2" and thus "2"; with the flag the
    // folder goes first, leaving "part3" and thus "3".
    const Case cases[] = {
        {"Chapter 10", false, "", "10"},
        {"10 Intro", false, "10", ""},
        {"007", false, "007", "007"},
        {"part2.xhtml", false, "", "2"},
        {"part2.backup.xhtml", false, "", ""},
        {"", false, "", ""},
        {"12/a.txt", false, "12", ""},
        {"12/a.txt", true, "", ""},
        {"dir/12a.txt", false, "", ""},
        {"dir/12a.txt", true, "12", ""},
        // Without the flag the last "." may lie in a folder name.
        {"v2.0/part3", false, "", "2"},
        {"v2.0/part3", true, "", "3"},
    };
    for (const Case& c : cases) {
        SetNumberedNameFileNamesOnly(c.fileNamesOnly);
        EXPECT_EQ(LeadingNumber(c.name), c.leading) << c.name << " " << c.fileNamesOnly;
        EXPECT_EQ(TrailingNumber(c.name), c.trailing) << c.name << " " << c.fileNamesOnly;
    }
}

TEST_F(NumberedNames, ComparesByMode)
{
    struct Case
    {
        // Mode 1 compares plain text, 2 the leading numbers and 3 the trailing ones. Mode 4 uses
        // leading numbers if both names have one, else trailing numbers if both have one, else
        // plain text. Modes 0 and -1 still put "Chapter 9" before "Chapter 10".
        int mode;
        bool fileNamesOnly;
        const char* a;
        const char* b;
        int expected;
    };
    // Equal numbers are a tie, and the text isn't consulted: "Chapter 2" equals "Part 2". In modes
    // 2 and 3 a missing number counts as 0, so "x" ties with "0". Numbers beyond 64 bits must
    // neither wrap nor saturate, as 18446744073709551617 against 18446744073709551616 shows. The
    // last row shows mode 1 comparing whole paths despite the flag: "b/1" comes after "a/2",
    // though "1" comes before "2".
    const Case cases[] = {
        {4, false, "Chapter 9", "Chapter 10", -1},
        {4, false, "Chapter 10", "Chapter 9", 1},
        {4, false, "10 Intro", "9 Outro", 1},
        {4, false, "a", "b", -1},
        {4, false, "b", "a", 1},
        {4, false, "a", "a", 0},
        {4, false, "Chapter 2", "Part 2", 0},
        {4, false, "Chapter 007", "Chapter 7", 0},
        {4, false, "2 Chapter 9", "2 Chapter 10", 0}, // leading numbers win
        {4, false, "10 x", "x 9", -1},                // no shared kind of number: plain text
        {4, false, "Chapter 99999999999999999999", "Chapter 100000000000000000000", -1},
        {4, false, "Chapter 18446744073709551617", "Chapter 18446744073709551616", 1},
        {0, false, "Chapter 9", "Chapter 10", -1},
        {-1, false, "Chapter 9", "Chapter 10", -1},
        {1, false, "Chapter 9", "Chapter 10", 1},
        {1, false, "B", "a", -1},
        {1, false, "a", "a", 0},
        {2, false, "2 a", "10 b", -1},
        {2, false, "x", "1", -1},
        {2, false, "x", "0", 0},
        {2, false, "Chapter 9", "Chapter 10", 0},
        {3, false, "part2.xhtml", "part10.xhtml", -1},
        {3, false, "a", "b", 0},
        {3, false, "10 Intro", "9 Outro", 0},
        {4, false, "b/2.jpg", "a/10.jpg", -1},
        {4, true, "b/2.jpg", "a/10.jpg", -1},
        {4, false, "10/a.jpg", "9/b.jpg", 1},
        {4, true, "10/a.jpg", "9/b.jpg", -1},
        {1, true, "b/1", "a/2", 1},
    };
    for (const Case& c : cases) {
        SetNumberedNameSortMode(c.mode);
        SetNumberedNameFileNamesOnly(c.fileNamesOnly);
        EXPECT_EQ(CompareNumberedNames(c.a, c.b), c.expected)
            << c.a << " vs " << c.b << " mode " << c.mode << " files " << c.fileNamesOnly;
    }
}

TEST_F(NumberedNames, Sorts)
{
    // The names start out of order for both text and numbers, so an array that was left alone can
    // be told from a sorted one.
    const wxString names[] = {"Chapter 10", "Chapter 9", "Chapter 1", "Chapter 100"};
    wxArrayString array(4, names);

    // Mode 0 leaves the array untouched, although CompareNumberedNames would still order these
    // names in that mode.
    SetNumberedNameSortMode(0);
    SortNumberedNames(array);
    EXPECT_EQ(ToVector(array),
              (std::vector<wxString>{"Chapter 10", "Chapter 9", "Chapter 1", "Chapter 100"}));

    SetNumberedNameSortMode(4);
    SortNumberedNames(array);
    EXPECT_EQ(ToVector(array),
              (std::vector<wxString>{"Chapter 1", "Chapter 9", "Chapter 10", "Chapter 100"}));

    // As text, "Chapter 9" comes last because "9" is greater than "1", whatever digits follow.
    SetNumberedNameSortMode(1);
    SortNumberedNames(array);
    EXPECT_EQ(ToVector(array),
              (std::vector<wxString>{"Chapter 1", "Chapter 10", "Chapter 100", "Chapter 9"}));
}

TEST_F(NumberedNames, SortingNamesThatCompareInCirclesKeepsEveryName)
{
    // In the automatic mode "3" < "5b" < "a2" < "3": the sort must still only reorder the names.
    SetNumberedNameSortMode(4);
    // "3" and "5b" compare by leading numbers, 3 against 5. "5b" and "a2" share no kind of number,
    // so text decides. "a2" and "3" compare by trailing numbers, 2 against 3, which closes the
    // circle. Such an order breaks what std::sort demands of a comparison, and handing it over
    // directly would be undefined behaviour.
    ASSERT_LT(CompareNumberedNames("3", "5b"), 0);
    ASSERT_LT(CompareNumberedNames("5b", "a2"), 0);
    ASSERT_LT(CompareNumberedNames("a2", "3"), 0);

    wxArrayString array;
    for (int i = 0; i < 3000; ++i) {
        // Gives a fixed, scattered series from 0 to 96, so the 3000 names repeat often and mix all
        // three forms of the circle.
        const int n = (i * 7919) % 97;
        switch (i % 3) {
        case 0:
            array.Add(wxString::Format("%d", n));
            break;
        case 1:
            array.Add(wxString::Format("%db", n));
            break;
        default:
            array.Add(wxString::Format("a%d", n));
            break;
        }
    }
    std::vector<wxString> before = ToVector(array);
    SortNumberedNames(array);
    std::vector<wxString> after = ToVector(array);
    // No particular order can be expected from a circular comparison. Sorting both lists as plain
    // text checks that every name is still there, and as many times as before.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

} // namespace
