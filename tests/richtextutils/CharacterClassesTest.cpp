/*
 * Pins down which classes a character belongs to and what word counting and the search for
 * disallowed characters make of them. The first tests feed whole strings to CountWords, which
 * returns the words and adds the length to a running total. The later ones go through tables of
 * single characters, so that range limits and characters in several classes show up one by one.
 */
#include "richtextutils/CharacterClasses.h"

#include <gtest/gtest.h>

namespace {

wxString W(const wchar_t* text)
{
    return wxString(text);
}

TEST(CountWordsTest, CountsWordsAndAddsTheLength)
{
    // An ideographic character directly after letters ends that word without adding one: word with
    // U+4E00 gives 1, and a further U+4E01 makes 2. Hyphens and the right single quote U+2019 join
    // the letters around them, but a hyphen between blanks is no word.
    const struct
    {
        const wchar_t* text;
        int words;
    } cases[] = {
        {L"", 0},
        {L"  ,.;:!? \t\r\n", 0},
        {L"one two  three", 3},
        {L"well-known", 1},
        {L"well\u2011known", 1},
        {L"don\u2019t stop", 2},
        {L"a - b", 2},
        {L" - ", 0},
        {L"-lead trail-", 2},
        {L"one\u2014two", 2},
        {L"one\u2013two", 2},
        {L"\u4e00\u4e01\u4e02", 3},
        {L"word\u4e00", 1},
        {L"word\u4e00\u4e01", 2},
        {L"\u25a0 shape", 2},
        {L"end.Start", 2},
        {L"\u201cquoted\u201d", 1},
        {L"ideo\u3002graphic", 2},
        {L"\u201athis", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.text).utf8_string());
        // Starting from 5 shows that the length is added to total; an overwritten total would miss
        // the 5.
        long total = 5;
        EXPECT_EQ(CountWords(W(c.text), total), c.words);
        EXPECT_EQ(total, 5 + long(wcslen(c.text)));
    }
}

TEST(CountWordsTest, CharactersBeyondTheBasicPlaneCountTwoUnits)
{
    long total = 0;
    EXPECT_EQ(CountWords(W(L"a\U0001F600b c"), total), 2);
    // U+1F600 counts as two units even where one wchar_t holds it: 1 + 2 + 1 + 1 + 1 makes 6.
    // wcslen would give 5 there, so the number is written out.
    EXPECT_EQ(total, 6);
}

// The classes overlap and can't be derived from one another: carriage return separates words but
// is no space, U+00A0 is a space but no separator, and U+2019 is no separator although its
// neighbours are. 0x206F and 0x2070 lie on either side of a range's end, as do 0x9FFF and 0xA000.
TEST(CharacterClassesTest, ClassesByTable)
{
    // Separator, punctuation, hyphen, ideographic, sentence end, space.
    const struct
    {
        wxChar c;
        bool separator, punctuation, hyphen, ideographic, sentenceEnd, space;
    } cases[] = {
        {' ', true, false, false, false, false, true},
        {'\t', true, false, false, false, false, true},
        {'\r', true, false, false, false, false, false},
        {'\n', true, false, false, false, false, true},
        {'.', true, true, false, false, true, false},
        {'"', false, true, false, false, true, false},
        {'\'', false, true, false, false, false, false},
        {'-', false, false, true, false, false, false},
        {0x2011, true, true, true, false, false, false},
        {0x2018, true, true, false, false, false, false},
        {0x2019, false, true, false, false, false, false},
        {0x201A, true, true, false, false, false, false},
        {0x201D, true, true, false, false, true, false},
        {0x2006, true, true, false, false, false, true},
        {0x206F, true, true, false, false, false, false},
        {0x2070, false, false, false, false, false, false},
        {0x1FFF, false, false, false, false, false, false},
        {0x00A0, false, false, false, false, false, true},
        {0x202F, true, true, false, false, false, true},
        {0x3002, true, true, false, false, false, false},
        {0xFF1A, true, true, false, false, false, false},
        {0x4E00, false, false, false, true, false, false},
        {0x9FFF, false, false, false, true, false, false},
        {0xA000, false, false, false, false, false, false},
        {0x25A0, false, false, false, true, false, false},
        {0x25FF, false, false, false, true, false, false},
        {'a', false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(IsWordSeparator(c.c), c.separator);
        EXPECT_EQ(IsPunctuationChar(c.c), c.punctuation);
        EXPECT_EQ(IsHyphenChar(c.c), c.hyphen);
        EXPECT_EQ(IsIdeographicChar(c.c), c.ideographic);
        EXPECT_EQ(IsSentenceEndChar(c.c), c.sentenceEnd);
        EXPECT_EQ(IsSpaceChar(c.c), c.space);
    }
    EXPECT_TRUE(IsWordChar('a'));
    EXPECT_TRUE(IsWordChar('7'));
    EXPECT_TRUE(IsWordChar('-'));
    EXPECT_FALSE(IsWordChar(' '));
    EXPECT_FALSE(IsWordChar('.'));
    EXPECT_FALSE(IsWordChar(0x2011));
}

TEST(DisallowedTextCharTest, ControlCharactersByBreakAndMarkerChoice)
{
    // Line-feed breaks, marker allowed, disallowed?
    const struct
    {
        wxChar c;
        bool lineFeeds, marker, disallowed;
    } cases[] = {
        {'\t', true, false, false}, {'\n', true, false, false},  {'\n', false, false, true},
        {'\r', true, false, true},  {'\r', false, false, false}, {0x1D, false, true, false},
        {0x1D, false, false, true}, {0x01, true, true, true},    {0x1F, true, true, true},
        {0x00, true, true, true},   {' ', false, false, false},  {0xFFFF, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.c));
        // The call takes marker before lineFeeds, the reverse of the table's order; swapped bools
        // would still compile.
        EXPECT_EQ(IsDisallowedTextChar(c.c, c.marker, c.lineFeeds), c.disallowed);
    }

    wxChar found = 0;
    EXPECT_EQ(FindDisallowedTextChar("ab\ncd\r\nef", found, false, true), 5);
    EXPECT_EQ(found, '\r');
    found = 0;
    EXPECT_EQ(FindDisallowedTextChar(W(L"ab\ncd\u001def"), found, false, true), 5);
    EXPECT_EQ(found, 0x1D);
    // A search without a hit must leave found alone, so it gets a value that isn't in the text.
    found = 'x';
    EXPECT_EQ(FindDisallowedTextChar(W(L"ab\ncd\u001def"), found, true, true), -1);
    EXPECT_EQ(found, 'x');
    EXPECT_EQ(FindDisallowedTextChar("", found, true, true), -1);
    EXPECT_EQ(FindDisallowedTextChar("a\nb", found, true, false), 1);
    EXPECT_EQ(found, '\n');
}

} // namespace
