// Outside HTML meant to break the reader: deep nesting of every kind, bad and lying encodings, entity
// and style floods, references that leave the document's folder, pictures that state giant sizes and
// files beyond the limits. Each must load (or be refused with one message naming the file) without
// crashing, recursing per level or reading anything outside the search folders.

#include "HTMLReaderFixture.h"

#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <string>

using namespace quobe::test;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    // The count must not be negative, as the cast would turn it into a huge size. Zero gives an
    // empty string.
    result.reserve(text.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// With "(" and ")" at depth 2 the result is "((deep))". The nesting test searches for "deep", so a
// case that passes its own inside text has to contain that word too.
std::string Nested(const std::string& open, const std::string& close, int depth, const std::string& inside = "deep")
{
    return Repeat(open, depth) + inside + Repeat(close, depth);
}

struct DeepCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* what;
    std::string html;
};

// googletest finds this overload by argument-dependent lookup and prints the short name for a
// failed case, not the markup, which can run to megabytes.
void PrintTo(const DeepCase& deep, std::ostream* out)
{
    *out << deep.what;
}

class HTMLReaderDeepNestingTest : public testing::TestWithParam<DeepCase>
{
};

TEST_P(HTMLReaderDeepNestingTest, LoadsWithoutRecursingPerLevel)
{
    // The paragraph behind the nested markup shows that reading carries on to the end of the
    // document. Exhausting the call stack would end the whole process, so returning from the load,
    // and later destroying the buffer, is itself part of the test.
    ReadHTML read("<html><body>" + GetParam().html + "<p>after</p></body></html>");
    ASSERT_TRUE(read.ok) << read.Messages();
    EXPECT_THAT(read.AllText(), HasSubstr("deep"));
    EXPECT_THAT(read.AllText(), HasSubstr("after"));
}

// Deep enough to show up a call per level, yet small as input: the table case has 33 bytes of tags
// per level, about 3.3 million in all, far below the 64 MiB limit tested further down.
const int kDepth = 100000;

// Cases that open several elements per step repeat fewer times: "Unclosed" opens seven elements in
// each of 10,000 steps, so 70,000 are still open at the end. "Notes" gives the same id to each
// nested list item and puts a link to that id inside the innermost one, so the note refers to
// itself. In "StyleElements" the repeated opening tags are style text, since a style element runs
// to its first closing tag.
INSTANTIATE_TEST_SUITE_P(
    Hostile, HTMLReaderDeepNestingTest,
    testing::Values(DeepCase{"Divisions", Nested("<div>", "</div>", kDepth)},
                    DeepCase{"FramedBoxes",
                             "<style>div.b { border: 1px solid red; }</style>" +
                                 Nested("<div class=\"b\">", "</div>", kDepth)},
                    DeepCase{"Tables", Nested("<table><tr><td>", "</td></tr></table>", kDepth)},
                    DeepCase{"Spans", Nested("<span style=\"color: red\">", "</span>", kDepth)},
                    DeepCase{"Bold", Nested("<b>", "</b>", kDepth)},
                    DeepCase{"Lists", Nested("<ul><li>", "</li></ul>", kDepth)},
                    DeepCase{"Quotes", Nested("<blockquote>", "</blockquote>", kDepth)},
                    DeepCase{"Unclosed", Repeat("<div><span><table><tr><td><ul><li>", kDepth / 10) + "deep"},
                    DeepCase{"Sections", Nested("<section>", "</section>", kDepth)},
                    DeepCase{"StyleElements", Repeat("<style>p { color: red }", kDepth) + "</style><p>deep</p>"},
                    DeepCase{"PageNumbers", Nested("<span epub:type=\"pagebreak\">", "</span>", kDepth)},
                    DeepCase{"PageBreaks", "<p>" + Repeat("<br style=\"page-break-before: always\"/>deep", kDepth / 2) +
                                               "</p>"},
                    DeepCase{"Notes", Nested("<div class=\"footnotes\"><ol><li id=\"fn1\">", "</li></ol></div>",
                                             kDepth / 10, "<a href=\"#fn1\">1</a> deep")}),
    [](const testing::TestParamInfo<DeepCase>& param) { return std::string(param.param.what); });

// Each block loads markup whose bytes or stated charset are wrong and expects a successful load
// with the readable text kept.
TEST(HTMLReaderHostileTest, InvalidUTF8AndLyingCharsetsBecomeReplacementCharacters)
{
    const wxString bad(wxUniChar(0xFFFD));
    {
        ReadHTML read("<p>caf\xE9 \xC3\x28 \xF0\x9F\x98</p>");
        ASSERT_TRUE(read.ok);
        // E9 opens a three-byte sequence but a space follows, so it alone is replaced. C3 lacks
        // its continuation byte and is replaced, while the 28 after it stays as "(". F0 9F 98 is
        // one four-byte sequence cut short and gives a single replacement, not three.
        EXPECT_EQ(read.Texts()[0], Utf8("caf" + bad + " " + bad + "( " + bad));
    }
    {
        // Says UTF-16 but is plain bytes: read as UTF-8.
        ReadHTML read("<html><head><meta charset=\"utf-16\"></head><body><p>plain words</p></body></html>");
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.AllText().find("plain words") != std::string::npos, true);
    }
    {
        // Says Shift-JIS, and holds bytes that are no Shift-JIS: what cannot be read is replaced.
        ReadHTML read("<html><head><meta charset=\"shift_jis\"></head><body><p>ab\xFF\xFF" "cd</p></body></html>");
        ASSERT_TRUE(read.ok);
        // Checks just the text before the bad bytes, leaving open how many replacements stand for
        // them.
        EXPECT_THAT(read.AllText(), HasSubstr("ab"));
    }
    {
        ReadHTML read("<p>&#0;&#xD800;&#99999999999;&#x110000;x</p>");
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.Texts()[0], Utf8(bad + bad + bad + "x"));
    }
}

TEST(HTMLReaderHostileTest, EntityAndStyleFloodsStayBounded)
{
    {
        // Three entities repeated 200,000 times give 600,000 characters. All are ASCII, so the
        // byte count of the UTF-8 text checked below is the same number.
        ReadHTML read("<p>" + Repeat("&amp;&lt;&#65;", 200000) + "</p>");
        ASSERT_TRUE(read.ok);
        const auto paragraphs = read.Paragraphs();
        ASSERT_EQ(paragraphs.size(), 1u);
        // Adjacent runs of one look are one object, not one per entity.
        EXPECT_EQ(paragraphs[0]->GetChildCount(), 1u);
        EXPECT_EQ(read.Texts()[0].size(), 600000u);
    }
    {
        std::string html;
        // Gives each paragraph a margin and a colour of its own. Starting at 100000 keeps the
        // colour at six digits up to 119999, so each is a valid and distinct hex colour.
        for (int i = 0; i < 20000; ++i)
            html += "<p style=\"margin-left: " + std::to_string(i) + "px\"><span style=\"color: #" +
                    std::to_string(100000 + i) + "\">w</span></p>";
        ReadHTML read(html);
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(read.Paragraphs().size(), 20000u);
        const wxRichTextStyleSheet& sheet = read.Sheet();
        // The 20,000 margins and 20,000 colours must not each become a named style. The bound also
        // covers the default styles that were in the sheet before the load.
        EXPECT_LE(sheet.GetParagraphStyleCount() + sheet.GetCharacterStyleCount(), 1100u);
    }
}

TEST(HTMLReaderHostileTest, ReferencesOutsideTheFolderAreLeftOutWithAMessage)
{
    TempDir root;
    wxMkdir(root.File("book"));
    // The files exist just outside the page's folder, so a missing file cannot be why they are
    // left out. Each temporary wxFFile closes at the end of its statement, which puts the data on
    // disk before the page is read.
    wxFFile(root.File("secret.png"), "w").Write("not read");
    wxFFile(root.File("secret.css"), "w").Write("p { color: red; }");
    const std::string html =
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"../secret.css\"/>"
        "<style>@import url(http://example.com/evil.css); @import \"../secret.css\";</style></head><body>"
        "<p><img src=\"../secret.png\"/><img src=\"" + root.File("secret.png").ToStdString() +
        "\"/><img src=\"file://" + root.File("secret.png").ToStdString() +
        "\"/><img src=\"http://example.com/a.png\"/><img src=\"//example.com/a.png\"/>"
        "<img src=\"%2e%2e/secret.png\"/><object data=\"../secret.png\"></object>"
        "<script src=\"http://example.com/x.js\"></script><iframe src=\"../secret.png\"></iframe>text</p>"
        "</body></html>";
    wxFFile(root.File("book/page.html"), "w").Write(html);
    ReadHTML read(ReadHTML::File{root.File("book/page.html")});
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(Images(&read.Buffer()).empty());
    EXPECT_THAT(read.Texts(), testing::ElementsAre("text"));
    const wxString messages = read.Messages();
    // Messages are separated by line breaks with none after the last, so the count is the breaks
    // plus one.
    EXPECT_EQ(messages.Freq('\n') + 1, 8u) << messages;
    // Each line has to be a complete message that names the page, not just the first one.
    for (const wxString& line : wxSplit(messages, '\n')) {
        EXPECT_THAT(Utf8(line), StartsWith("Sorry, "));
        EXPECT_THAT(Utf8(line), HasSubstr("page.html"));
    }
    EXPECT_THAT(Utf8(messages), HasSubstr("\"../secret.css\""));
    EXPECT_THAT(Utf8(messages), HasSubstr("leads outside"));
    EXPECT_THAT(Utf8(messages), HasSubstr("absolute path"));
    EXPECT_THAT(Utf8(messages), HasSubstr("not a file of the import"));
    // The style sheet that was not read left the text as it was.
    EXPECT_FALSE(RunAttributes(Runs(read.Paragraphs()[0])[0], &read.Sheet()).HasTextColour());
}

TEST(HTMLReaderHostileTest, APictureStatingAGiantSizeIsNotDecoded)
{
    TempDir folder;
    // A PNG header of 60,000 by 60,000 pixels with next to no data behind it.
    std::string png("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0", 33);
    // The lengths are passed explicitly because the literals contain NUL bytes, at which a plain C
    // string would end. The 33 bytes above are the 8-byte signature and a 25-byte header chunk;
    // these 12 are the end chunk. Decoded at three bytes per pixel, the stated size would need
    // 10.8 billion bytes.
    png += std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    // Binary mode matters here: text mode on Windows would change the line feeds in the PNG
    // signature.
    wxFFile(folder.File("bomb.png"), "wb").Write(png.data(), png.size());
    wxFFile(folder.File("page.html"), "w").Write("<p><img src=\"bomb.png\"/>after</p>");
    ReadHTML read(ReadHTML::File{folder.File("page.html")});
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(Images(&read.Buffer()).empty());
    EXPECT_THAT(Utf8(read.Messages()), StartsWith("Sorry, "));
    EXPECT_THAT(Utf8(read.Messages()), HasSubstr("bomb.png"));
    // The refused picture costs the page nothing else: the text behind it still loads.
    EXPECT_THAT(read.Texts(), testing::ElementsAre("after"));
}

// Bytes without end, made as they are read.
class EndlessStream : public wxInputStream
{
protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        // Fills the whole request each time and never reports an end or an error, so a load from
        // this stream stops only when the reader gives up by itself.
        memset(buffer, 'x', size);
        return size;
    }
};

TEST(HTMLReaderHostileTest, AFileBeyondTheSizeLimitIsRefusedWithOneMessage)
{
    // ReadHTML takes a string or a file, so the parts are put together by hand for a stream. The
    // templates come first and are thus destroyed last, after the buffer.
    ReaderTemplates templates;
    wxRichTextBuffer buffer;
    wxRichTextHTMLAdvHandler handler;
    // A stream carries no file name, so this supplies the one the message is expected to show.
    handler.SetSourceName("huge.html");
    EndlessStream stream;
    EXPECT_FALSE(handler.LoadFile(&buffer, stream));
    EXPECT_THAT(Utf8(handler.GetImportMessages()), StartsWith("Sorry, huge.html is larger than 64 MiB"));
    // Refusal leaves nothing behind from the part that had already been read.
    EXPECT_EQ(buffer.GetChildCount(), 0u);
}

TEST(HTMLReaderHostileTest, AScriptHoldingMarkupEndsWhereTheScriptEnds)
{
    // The script holds a less-than sign directly before a letter and a quoted paragraph. Read as
    // markup, these would add a bold element and an extra paragraph "x", and the texts would no
    // longer be just "one" and "two".
    ReadHTML read("<p>one</p><script>if (a<b && c>d) { document.write('<p>x</p>'); }</script><p>two</p>");
    ASSERT_TRUE(read.ok);
    EXPECT_THAT(read.Texts(), testing::ElementsAre("one", "two"));
}

} // namespace
