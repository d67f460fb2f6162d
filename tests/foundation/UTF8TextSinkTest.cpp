#include "foundation/wxUTF8TextSink.h"

#include "support/TextBytes.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/txtstrm.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quobe::test::HexBytes;
using quobe::test::WideText;

std::string Bytes(const wxMemoryOutputStream& stream)
{
    std::string bytes(static_cast<size_t>(stream.GetLength()), '\0');
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Counts the toolkit's assertions instead of failing on them: its text stream asserts on a piece its
// converter refuses (and its UTF-8 conversion on a value beyond Unicode), and the sink must give
// what it gives then, without asserting itself.
struct CountedAsserts
{
    static int& Count()
    {
        static int count = 0;
        return count;
    }
    CountedAsserts()
    {
        Count() = 0;
        m_previous = wxSetAssertHandler(
            [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++Count(); });
    }
    ~CountedAsserts() { wxSetAssertHandler(m_previous); }
    wxAssertHandler_t m_previous;
};

struct Piece
{
    const char* name;
    wxString text;
};

std::vector<Piece> Pieces()
{
    return {
        {"empty", wxString()},
        {"ASCII markup", wxS("<p class=\"a\">x &amp; y</p>\n")},
        {"Latin-1", WideText({'c', 0xE9, 0xA0, 0xFF})},
        {"two-byte edge", WideText({0x7F, 0x80, 0x7FF, 0x800})},
        {"BMP", WideText({0x2014, 0x4E2D, 0xFEFF, 0xFFFD})},
        {"U+FFFE and U+FFFF", WideText({0xFFFE, 'a', 0xFFFF})},
        {"outside the BMP", WideText({0x1F600, 0x10000, 0x10FFFF})},
        {"lone high surrogate", WideText({'a', 0xD800, 'b'})},
        {"lone low surrogate", WideText({0xDFFF})},
        {"surrogate pair as two values", WideText({0xD83D, 0xDE00})},
        {"NUL inside", WideText({'a', 0, 'b'})},
        {"control characters", WideText({0x01, 0x09, 0x0A, 0x0D, 0x1D, 0x7F, 0x85, 0x9F})},
        {"top bit set", WideText({0x80000041, 'z'})},
    };
}

// Each piece alone and all of them in a row, through the toolkit's text stream and through the sink.
void ExpectSameBytes(const wxMBConv& streamConversion, const wxMBConv* sinkConversion)
{
    std::vector<Piece> pieces = Pieces();
    for (const Piece& piece : pieces) {
        wxMemoryOutputStream target;
        {
            CountedAsserts refused;
            wxTextOutputStream stream(target, wxEOL_UNIX, streamConversion);
            stream << piece.text;
            stream.Flush();
        }
        std::string bytes;
        wxUTF8TextSink sink(bytes, sinkConversion);
        sink << piece.text;
        sink.Finish();
        EXPECT_EQ(HexBytes(Bytes(target)), HexBytes(bytes)) << piece.name;
    }
    wxMemoryOutputStream target;
    {
        CountedAsserts refused;
        wxTextOutputStream stream(target, wxEOL_UNIX, streamConversion);
        for (const Piece& piece : pieces)
            stream << piece.text;
        stream.Flush();
    }
    std::string bytes;
    wxUTF8TextSink sink(bytes, sinkConversion);
    for (const Piece& piece : pieces)
        sink << piece.text;
    sink.Finish();
    EXPECT_EQ(HexBytes(Bytes(target)), HexBytes(bytes)) << "all pieces";
}

TEST(UTF8TextSink, GivesTheTextStreamsUTF8BytesPieceForPiece)
{
    ExpectSameBytes(wxConvUTF8, nullptr);
}

// The book's style sheet goes through a converter named "UTF-8": it refuses a lone surrogate that the
// toolkit's own UTF-8 conversion passes, so a sink given it must keep it.
TEST(UTF8TextSink, AConverterNamedUTF8IsNotTheToolkitsUTF8)
{
    wxCSConv named(wxS("UTF-8"));
    ASSERT_TRUE(named.IsOk());
    ExpectSameBytes(named, &named);
    std::string own;
    std::string strict;
    wxUTF8TextSink ownSink(own);
    wxUTF8TextSink strictSink(strict, &named);
    ownSink << WideText({'a', 0xD800});
    strictSink << WideText({'a', 0xD800});
    EXPECT_EQ("a\xED\xA0\x80", own);
    EXPECT_EQ("", strict);
}

TEST(UTF8TextSink, PassesEveryPieceThroughAnotherConverterAsTheStreamDoes)
{
    // Latin-1 cannot hold most of the pieces: the stream leaves such a piece out, and so must the sink.
    wxCSConv latin1(wxS("ISO-8859-1"));
    ASSERT_TRUE(latin1.IsOk());
    ExpectSameBytes(latin1, &latin1);
    wxCSConv utf16(wxS("UTF-16LE"));
    ASSERT_TRUE(utf16.IsOk());
    ExpectSameBytes(utf16, &utf16);
}

TEST(UTF8TextSink, APieceBeyondUnicodeIsLeftOutWholeAsTheStreamLeavesIt)
{
    const wxString beyond = WideText({'a', 0x110000, 'b'});
    const wxString topBits = WideText({'c', 0xFFFFFFFF});
    wxMemoryOutputStream target;
    {
        CountedAsserts counted;
        wxTextOutputStream stream(target, wxEOL_UNIX, wxConvUTF8);
        stream << wxS("x") << beyond << wxS("y") << topBits << wxS("z");
        EXPECT_GT(CountedAsserts::Count(), 0);
    }
    std::string bytes;
    wxUTF8TextSink sink(bytes);
    sink << wxS("x") << beyond << wxS("y") << topBits << wxS("z");
    EXPECT_EQ("xyz", Bytes(target));
    EXPECT_EQ(HexBytes(Bytes(target)), HexBytes(bytes));
}

// Every kind of value the writers put into the page, as the stream formats it.
TEST(UTF8TextSink, WritesValuesOfEveryKindAsTheStreamDoes)
{
    const std::vector<std::pair<const char*, std::function<void(wxTextOutputStream&, wxUTF8TextSink&)>>>
        values = {
            {"wide literal",
             [](auto& s, auto& k) {
                 s << wxS("a\u00e9b");
                 k << wxS("a\u00e9b");
             }},
            {"narrow ASCII literal",
             [](auto& s, auto& k) {
                 s << "<br/>";
                 k << "<br/>";
             }},
            {"narrow non-ASCII literal",
             [](auto& s, auto& k) {
                 s << "caf\xc3\xa9";
                 k << "caf\xc3\xa9";
             }},
            {"char",
             [](auto& s, auto& k) {
                 s << 'x' << '\n';
                 k << 'x' << '\n';
             }},
            {"wide char",
             [](auto& s, auto& k) {
                 s << L'\u2014' << L'q';
                 k << L'\u2014' << L'q';
             }},
            {"int",
             [](auto& s, auto& k) {
                 s << 0 << -17 << 2147483647;
                 k << 0 << -17 << 2147483647;
             }},
            {"unsigned",
             [](auto& s, auto& k) {
                 s << 4000000000U;
                 k << 4000000000U;
             }},
            {"double",
             [](auto& s, auto& k) {
                 s << 2.5 << -0.125 << 1e20;
                 k << 2.5 << -0.125 << 1e20;
             }},
        };
    for (const auto& [name, write] : values) {
        wxMemoryOutputStream target;
        std::string bytes;
        {
            wxTextOutputStream stream(target, wxEOL_UNIX, wxConvUTF8);
            wxUTF8TextSink sink(bytes);
            write(stream, sink);
            stream.Flush();
        }
        EXPECT_EQ(HexBytes(Bytes(target)), HexBytes(bytes)) << name;
    }
}

TEST(UTF8TextSink, AppendsCharactersAsTheirUTF8)
{
    const struct
    {
        std::uint32_t code;
        const char* bytes;
    } rows[] = {
        {'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2014, "\xE2\x80\x94"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& row : rows) {
        std::string bytes = "<";
        wxUTF8TextSink sink(bytes);
        sink.AppendCharacter(row.code);
        EXPECT_EQ(HexBytes(std::string("<") + row.bytes), HexBytes(bytes)) << row.code;
    }
}

// A sink over a stream holds what it is given and writes it in large blocks: the bytes that arrive
// are those of a sink over a string, in order, whatever the block boundaries cut.
TEST(UTF8TextSink, AStreamGetsTheSameBytesInLargeBlocks)
{
    std::string expected;
    wxMemoryOutputStream target;
    {
        wxUTF8TextSink direct(expected);
        wxUTF8TextSink blocks(target);
        const wxString line = wxString::FromUTF8("<p>caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80</p>\n");
        for (int i = 0; i < 40000; ++i) {
            direct << line << i;
            blocks << line << i;
            blocks.AppendASCII("<br/>", 5);
            direct.AppendASCII("<br/>", 5);
        }
        ASSERT_GT(expected.size(), 4u * 256 * 1024);
        // Part of it has gone out already; the rest follows at the end.
        EXPECT_GT(target.GetLength(), 0);
        EXPECT_LT(static_cast<size_t>(target.GetLength()), expected.size());
        blocks.Finish();
    }
    EXPECT_EQ(expected.size(), static_cast<size_t>(target.GetLength()));
    EXPECT_TRUE(expected == Bytes(target));
}

} // namespace

// What a stream sink holds reaches the stream when the sink goes, Finish or not, and only once;
// a stateful converter ends its text once however often Finish is called.
TEST(UTF8TextSink, AStreamSinkWritesWhatItHoldsOnceWhenItGoes)
{
    wxMemoryOutputStream unfinished;
    {
        wxUTF8TextSink sink(unfinished);
        sink << wxS("caf") << wchar_t(0xE9);
    }
    EXPECT_EQ(HexBytes("caf\xC3\xA9"), HexBytes(Bytes(unfinished)));

    wxMemoryOutputStream finished;
    {
        wxUTF8TextSink sink(finished);
        sink << "one";
        sink.Finish();
        sink.Finish();
    }
    EXPECT_EQ("one", Bytes(finished));

    wxCSConv japanese("ISO-2022-JP");
    ASSERT_TRUE(japanese.IsOk());
    const wxString text = WideText({0x65E5, 0x672C});
    wxMemoryOutputStream expected;
    {
        wxTextOutputStream stream(expected, wxEOL_UNIX, japanese);
        stream << text;
        stream.Flush();
    }
    wxMemoryOutputStream twice;
    {
        wxUTF8TextSink sink(twice, &japanese);
        sink << text;
        sink.Finish();
        sink.Finish();
    }
    EXPECT_EQ(HexBytes(Bytes(expected)), HexBytes(Bytes(twice)));
}

// Characters appended one by one go out in blocks as other pieces do, not all at the end.
TEST(UTF8TextSink, CharactersAreWrittenOutInBlocks)
{
    wxMemoryOutputStream target;
    wxUTF8TextSink sink(target);
    for (int i = 0; i < 200000; ++i)
        sink.AppendCharacter(0x20AC);
    EXPECT_GT(target.GetLength(), 0);
    sink.Finish();
    EXPECT_EQ(600000, target.GetLength());
}
