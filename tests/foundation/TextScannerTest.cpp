/*
 * Exercises a scanner that consumes its text from the front: each read takes characters off, and
 * GetText returns what is left. Two tables run the readers over single inputs, checking both
 * result and remainder. The last test chains them over one instruction, so each call starts where
 * the previous one stopped.
 */
#include "foundation/TextScanner.h"

#include <gtest/gtest.h>

namespace {

TEST(TextScanner, Characters)
{
    TextScanner empty;
    EXPECT_EQ(empty.PeekChar(), 0);
    EXPECT_EQ(empty.TakeChar(), 0);
    empty.SkipSpaces();
    EXPECT_EQ(empty.GetText(), "");

    TextScanner scanner("ab");
    EXPECT_EQ(scanner.PeekChar(), 'a');
    EXPECT_EQ(scanner.TakeChar(), 'a');
    EXPECT_EQ(scanner.GetText(), "b");
    EXPECT_EQ(scanner.TakeChar(), 'b');
    EXPECT_EQ(scanner.TakeChar(), 0);

    // Only plain spaces are skipped.
    scanner.SetText("  \tx");
    scanner.SkipSpaces();
    EXPECT_EQ(scanner.GetText(), "\tx");
    scanner.SetText("   ");
    scanner.SkipSpaces();
    EXPECT_EQ(scanner.GetText(), "");
}

struct ReadCase
{
    const char* text;
    const char* stop;
    const char* read;
    const char* rest;
};

// Quoted arguments run to the closing quote, which is consumed; unquoted ones end before a space
// or quote, which stays. A backslash before a quote is dropped, while the one in C:\My is kept. A
// stop string ends either form, even inside quotes, and remains in the text.
TEST(TextScanner, ReadArgument)
{
    const ReadCase cases[] = {
        {R"("C:\My \"Docs\"" \l)", "", R"(C:\My "Docs")", R"( \l)"},
        {R"(C:\Temp x)", "", R"(C:\Temp)", " x"},
        {"", "", "", ""},
        {R"(abc\)", "", R"(abc\)", ""},
        {R"("unterminated x)", "", "unterminated x", ""},
        {R"(abc\s def)", R"(\s)", "abc", R"(\s def)"},
        {R"("a \s b" c)", R"(\s)", "a ", R"(\s b" c)"},
        {R"("a b"c)", "", "a b", "c"},
        {R"(ab"cd)", "", "ab", "cd"},
        {R"(a\"b c)", "", R"(a"b)", " c"},
        {R"("")", "", "", ""},
        {" x", "", "", " x"},
    };
    for (const ReadCase& c : cases) {
        TextScanner scanner(c.text);
        // The old value proves that the output is replaced even when nothing is read: " x" gives
        // an empty argument and still returns true.
        wxString argument = "left over";
        EXPECT_TRUE(scanner.ReadArgument(c.stop, argument));
        EXPECT_EQ(argument, c.read) << c.text;
        EXPECT_EQ(scanner.GetText(), c.rest) << c.text;
    }
}

// Unlike ReadArgument, this skips spaces before the word and drops the one after it, and plain
// quotes stay part of the word.
TEST(TextScanner, ReadWord)
{
    const ReadCase cases[] = {
        {R"( \l)", "", R"(\l)", ""},
        {"  word rest", "", "word", "rest"},
        {R"("quoted" x)", "", R"("quoted")", "x"},
        {R"(a\"b c)", "", R"(a"b)", "c"},
        {R"(ab\s)", R"(\s)", "ab", R"(\s)"},
        {R"(a\b)", "", R"(a\b)", ""},
        {"", "", "", ""},
        {"   ", "", "", ""},
    };
    for (const ReadCase& c : cases) {
        TextScanner scanner(c.text);
        wxString word = "left over";
        EXPECT_TRUE(scanner.ReadWord(c.stop, word));
        EXPECT_EQ(word, c.read) << c.text;
        EXPECT_EQ(scanner.GetText(), c.rest) << c.text;
    }
}

TEST(TextScanner, ReadsAHyperlinkInstruction)
{
    TextScanner scanner(R"(HYPERLINK "http://example.com/a b" \l "part \"two\"" \o tip)");
    wxString word, target, anchor, tip;
    scanner.ReadWord("", word);
    EXPECT_EQ(word, "HYPERLINK");
    scanner.SkipSpaces();
    scanner.ReadArgument("", target);
    EXPECT_EQ(target, "http://example.com/a b");
    // The text now starts with the space after the closing quote, which ReadWord skips itself.
    scanner.ReadWord("", word);
    EXPECT_EQ(word, R"(\l)");
    scanner.SkipSpaces();
    scanner.ReadArgument("", anchor);
    EXPECT_EQ(anchor, R"(part "two")");
    scanner.ReadWord("", word);
    EXPECT_EQ(word, R"(\o)");
    scanner.SkipSpaces();
    scanner.ReadArgument("", tip);
    EXPECT_EQ(tip, "tip");
    EXPECT_EQ(scanner.GetText(), "");
}

} // namespace
