// A run's text written straight into the page in one pass gives the bytes the writer's own conversion
// (WriteText) and the toolkit's text stream gave, in every escaping mode, and counts the same
// characters left out.

#include "BookXHTMLFixture.h"
#include "WriterOutput.h"

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "support/TextBytes.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/txtstrm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quobe::test {
namespace {

// Reaches the state a preformatted block sets.
class RunWriter : public wxRichTextHTMLAdvHandler
{
public:
    void SetInPreformattedBlock(bool inside) { m_inPreformattedBlock = inside ? 1 : 0; }
    size_t DroppedCharacters() const { return m_droppedCharacters; }
};

struct Text
{
    const char* name;
    wxString text;
};

std::vector<Text> Texts()
{
    return {
        {"empty", wxString()},
        {"plain words", wxS("It was a dark and stormy night")},
        {"markup characters", wxS("a & b < c > d \"quoted\" 'single'")},
        {"dashes and spaces", WideText({'-', ' ', 0x2013, ' ', 0x2014, 0x2009, 0xA0, 0x202F, 'x'})},
        {"soft hyphen", WideText({'h', 'y', 0xAD, 'p', 'h', 'e', 'n'})},
        {"line break", WideText({'o', 'n', 'e', 0x1D, 't', 'w', 'o', 0x1D})},
        {"punctuation", wxS("Quoi ? Oui ! Non : peut-\u00eatre ; \u00abbien\u00bb a/b")},
        {"Latin-1 and beyond", WideText({0xE9, 0xFF, 0x152, 0x20AC, 0x4E2D, 0xFEFF, 0xFFFD})},
        {"outside the BMP", WideText({0x1F600, ' ', 0x10000, 0x10FFFF})},
        {"lone surrogates", WideText({'a', 0xD800, 'b', 0xDFFF, 0xD83D, 0xDE00})},
        {"U+FFFE and U+FFFF", WideText({0xFFFE, 'c', 0xFFFF})},
        {"NUL and controls", WideText({'a', 0, 0x01, 0x09, 0x0A, 0x0D, 0x1F, 0x7F, 0x85, 'b'})},
        {"beyond Unicode", WideText({'d', 0x110000, 0x80000041, 0xFFFFFFFF, 'e'})},
        {"horizontal bar and hyphen", WideText({'a', 0x2015, 'b', ' ', 0x2011, 'c'})},
    };
}

struct Mode
{
    const char* name;
    std::function<void(RunWriter&)> setUp;
    // The page's encoding when it is not UTF-8.
    const char* encoding = "";
};

std::vector<Mode> Modes()
{
    return {
        {"Epub 3 XHTML",
         [](RunWriter& w) {
             w.m_epubVersion = 300;
             w.SetHTMLLevel(5);
             w.SetFlags(wxRICHTEXT_HANDLER_HTML_STRICT | wxRICHTEXT_HANDLER_USE_CSS);
         }},
        {"Epub 2 XHTML", [](RunWriter& w) { w.SetFlags(wxRICHTEXT_HANDLER_HTML_STRICT); }},
        {"HTML", [](RunWriter& w) { w.m_xhtml = false; }},
        {"preformatted",
         [](RunWriter& w) {
             w.m_epubVersion = 300;
             w.SetInPreformattedBlock(true);
         }},
        {"encoding named UTF-8", [](RunWriter& w) { w.SetEncoding("UTF-8"); }},
        // These take the writer's own conversion; the result must not change either.
        {"thin spaces", [](RunWriter& w) { w.SetAddThinSpaces(true); }},
        {"substitutions",
         [](RunWriter& w) {
             w.m_substituteFrom.Add("dark");
             w.m_substituteTo.Add("<light>");
         }},
        {"dash conversions",
         [](RunWriter& w) {
             w.SetConvertHorizontalBar(true);
             w.SetConvertNonBreakingHyphen(true);
         }},
        {"Latin-1 page", [](RunWriter& w) { w.SetEncoding("ISO-8859-1"); }, "ISO-8859-1"},
        {"unknown encoding", [](RunWriter& w) { w.SetEncoding("no-such-encoding"); }},
    };
}

TEST(BookXHTMLRunText, OnePassGivesTheBytesOfTheWritersConversionInEveryMode)
{
    for (const Mode& mode : Modes()) {
        for (const Text& text : Texts()) {
            SCOPED_TRACE(std::string(mode.name) + ": " + text.name);
            std::unique_ptr<wxCSConv> converter;
            if (*mode.encoding)
                converter = std::make_unique<wxCSConv>(mode.encoding);

            RunWriter before;
            mode.setUp(before);
            wxString converted = text.text;
            before.WriteText(nullptr, converted);
            wxMemoryOutputStream target;
            {
                // The stream asserts on a run its converter refuses, and leaves the run out.
                const wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
                struct Restore
                {
                    wxAssertHandler_t handler;
                    ~Restore() { wxSetAssertHandler(handler); }
                } restore{previous};
                wxTextOutputStream stream(target, wxEOL_UNIX,
                                          converter ? static_cast<const wxMBConv&>(*converter)
                                                    : static_cast<const wxMBConv&>(wxConvUTF8));
                stream << converted;
            }
            std::string expected(static_cast<size_t>(target.GetLength()), '\0');
            if (!expected.empty())
                target.CopyTo(expected.data(), expected.size());

            RunWriter after;
            mode.setUp(after);
            std::string bytes = "<p>";
            wxUTF8TextSink sink(bytes, converter.get());
            wxString run = text.text;
            after.WriteRunText(nullptr, run, sink);
            EXPECT_EQ(HexBytes("<p>" + expected), HexBytes(bytes));
            EXPECT_EQ(before.DroppedCharacters(), after.DroppedCharacters());
        }
    }
}

// A writer that converts text its own way has its conversion used for runs as well.
TEST(BookXHTMLRunText, AWritersOwnConversionIsUsedForRuns)
{
    class Shouting : public wxRichTextHTMLAdvHandler
    {
    public:
        void WriteText(wxRichTextObject*, wxString& text) override { text.MakeUpper(); }
    } writer;
    std::string bytes;
    wxUTF8TextSink sink(bytes);
    wxString run = wxS("a & b");
    writer.WriteRunText(nullptr, run, sink);
    EXPECT_EQ("A & B", bytes);
}

// An option changed after a run was written decides the next run.
TEST(BookXHTMLRunText, AnOptionChangedAfterARunDecidesTheNextRun)
{
    wxRichTextHTMLAdvHandler writer;
    writer.SetFlags(wxRICHTEXT_HANDLER_HTML_STRICT);
    std::string bytes;
    wxUTF8TextSink sink(bytes);
    wxString first = wxS("a\u2015b");
    writer.WriteRunText(nullptr, first, sink);
    EXPECT_EQ("a\xE2\x80\x95" "b", bytes);
    writer.SetConvertHorizontalBar(true);
    bytes.clear();
    wxString second = wxS("a\u2015b");
    writer.WriteRunText(nullptr, second, sink);
    EXPECT_EQ("<span style=\"white-space:nowrap;\">a\xE2\x80\x94</span>b", bytes);
    // A new document reads the options again.
    writer.SetConvertHorizontalBar(false);
    writer.m_substituteFrom.Add("b");
    writer.m_substituteTo.Add("c");
    writer.ClearState();
    bytes.clear();
    wxString third = wxS("ab");
    writer.WriteRunText(nullptr, third, sink);
    EXPECT_EQ("ac", bytes);
}

// The page the build takes as bytes is the page a save to a stream writes, in UTF-8 and in another
// encoding.
TEST(BookXHTMLRunText, ThePagesBytesAreThoseOfASaveToAStream)
{
    for (const char* encoding : {"", "UTF-8", "ISO-8859-1"}) {
        SCOPED_TRACE(encoding);
        BookBuffer book;
        book.Add(WideText({'C', 'a', 'f', 0xE9, ' ', '&', ' ', 0x2014}));
        book.Add("Second < paragraph");
        book.Finish();
        wxRichTextHTMLAdvHandler saving;
        saving.SetFlags(wxRICHTEXT_HANDLER_USE_CSS | wxRICHTEXT_HANDLER_HTML_STRICT);
        saving.SetEncoding(encoding);
        const std::string saved = Write(saving, book.Buffer());
        wxRichTextHTMLAdvHandler direct;
        direct.SetFlags(wxRICHTEXT_HANDLER_USE_CSS | wxRICHTEXT_HANDLER_HTML_STRICT);
        direct.SetEncoding(encoding);
        std::string bytes;
        ASSERT_TRUE(direct.WriteDocumentBytes(&book.Buffer(), bytes));
        EXPECT_EQ(HexBytes(saved), HexBytes(bytes));
        // A page in another encoding names its characters beyond ASCII.
        const char* expected = *encoding == 'I' ? "Caf&eacute; &amp; &#8212;" : "Caf\xC3\xA9 &amp; &#8212;";
        EXPECT_NE(std::string::npos, bytes.find(expected)) << bytes;
    }
}

} // namespace
} // namespace quobe::test
