/*
 * Checks the framework's text helpers: decoding bytes by encoding name, escaping and writing HTML,
 * joining lines, shortening values for message boxes, and picking elements and attributes out of a
 * page. Most tests are tables or single calls that compare exact output, while the decoding tests
 * also capture the log, since a fallback is reported there and not in the return value. The last
 * group writes real files and runs the page reader over them, which brings decoding and element
 * extraction together.
 */
#include "framework/FrameworkText.h"

#include "foundation/StreamTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <string>

using quobe::test::CapturedLog;
using quobe::test::TempDir;

namespace {

// Keeps the error entries alone, so that messages of other levels cannot upset the counts the
// tests make.
std::vector<wxString> Errors(const CapturedLog& log)
{
    std::vector<wxString> errors;
    for (const auto& entry : log.Entries()) {
        if (entry.level == wxLOG_Error)
            errors.push_back(entry.text);
    }
    return errors;
}

wxString AsHtml(const wxString& text)
{
    wxStringOutputStream out;
    // Unix line ends keep each "\n" a single character, which the expected strings rely on.
    wxTextOutputStream stream(out, wxEOL_UNIX);
    WriteTextAsHTML(stream, text);
    // Flushed before the string is read, so that no output is still waiting in a stream.
    stream.Flush();
    return out.GetString();
}

// What a tab is expected to turn into: eight entities in a row, with no plain space among them.
wxString Nbsp8()
{
    wxString result;
    for (int i = 0; i < 8; ++i)
        result += wxT("&nbsp;");
    return result;
}

} // namespace

TEST(DecodeTextWithEncoding, EmptyInputIsEmptyTextAndSuccess)
{
    // Filled beforehand, so the test shows that empty input clears the old text instead of leaving
    // it.
    wxString text = wxT("old");
    EXPECT_TRUE(DecodeTextWithEncoding("", 0, wxT("koi8-r"), text, wxT("a.txt")));
    EXPECT_TRUE(text.empty());
}

TEST(DecodeTextWithEncoding, NamedEncodingIsUsed)
{
    // 0xE1 is the Cyrillic capital A in KOI8-R and a small a acute in ISO 8859-1.
    const std::string bytes = "\xE1";
    wxString text;
    CapturedLog log;
    EXPECT_TRUE(DecodeTextWithEncoding(bytes.data(), bytes.size(), wxT("koi8-r"), text, wxT("a.txt")));
    EXPECT_EQ(wxString(wxUniChar(0x0410)), text);
    EXPECT_TRUE(Errors(log).empty());
}

TEST(DecodeTextWithEncoding, SystemAndEmptyNamesMeanUtf8)
{
    // The bytes C3 A9 are one character in UTF-8, U+00E9; read as Latin-1 they would come out as
    // two.
    const std::string bytes = "caf\xC3\xA9";
    for (const wxString& name : {wxString(wxT("<System>")), wxString()}) {
        wxString text;
        CapturedLog log;
        EXPECT_TRUE(DecodeTextWithEncoding(bytes.data(), bytes.size(), name, text, wxT("a.txt")));
        EXPECT_EQ(wxString::FromUTF8("caf\xC3\xA9"), text);
        EXPECT_TRUE(Errors(log).empty());
    }
}

TEST(DecodeTextWithEncoding, InvalidUtf8FallsBackToLatin1AndSaysSo)
{
    // E9 opens a three-byte sequence in UTF-8, and nothing follows it here, so the input is
    // invalid. In ISO 8859-1 the same byte is U+00E9.
    const std::string bytes = "caf\xE9";
    wxString text;
    CapturedLog log;
    EXPECT_TRUE(DecodeTextWithEncoding(bytes.data(), bytes.size(), wxT("<System>"), text, wxT("notes.txt")));
    EXPECT_EQ(wxString(wxT("caf")) + wxUniChar(0xE9), text);
    const auto errors = Errors(log);
    ASSERT_EQ(1u, errors.size());
    // The message names the encoding that was really tried, utf-8, and not the "<System>" that was
    // passed in.
    EXPECT_EQ(wxT("notes.txt could not be loaded using the specified encoding, utf-8.\n"
                  "iso-8859-1 was used instead."),
              errors[0]);
}

TEST(DecodeTextWithEncoding, QuietFlagSuppressesTheFallbackMessage)
{
    const std::string bytes = "caf\xE9";
    wxString text;
    CapturedLog log;
    EXPECT_TRUE(DecodeTextWithEncoding(bytes.data(), bytes.size(), wxT("utf-8"), text, wxT("n.txt"),
                                       tsDECODE_QUIET));
    // The flag silences the message only; the fallback still delivers the text.
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(Errors(log).empty());
}

TEST(DecodeTextWithEncoding, UnknownEncodingNameFallsBack)
{
    // Plain ASCII reads the same in both encodings, so the logged error is the only sign of the
    // fallback.
    const std::string bytes = "plain";
    wxString text;
    CapturedLog log;
    EXPECT_TRUE(DecodeTextWithEncoding(bytes.data(), bytes.size(), wxT("no-such-set"), text, wxT("n.txt")));
    EXPECT_EQ(wxT("plain"), text);
    const auto errors = Errors(log);
    ASSERT_EQ(1u, errors.size());
    EXPECT_TRUE(errors[0].Contains(wxT("encoding, no-such-set.\niso-8859-1 was used instead.")));
}

TEST(EscapeHTML, EntitiesForTheThreeSpecialCharacters)
{
    EXPECT_EQ(wxT("&amp;"), EscapeHTMLChar(wxT('&')));
    EXPECT_EQ(wxT("&lt;"), EscapeHTMLChar(wxT('<')));
    EXPECT_EQ(wxT("&gt;"), EscapeHTMLChar(wxT('>')));
    EXPECT_EQ(wxT("x"), EscapeHTMLChar(wxT('x')));
    // An entity already in the text is escaped again: "&lt;" becomes "&amp;lt;". Escaping the same
    // text twice therefore changes it twice.
    EXPECT_EQ(wxT("a &amp;lt; &lt;b&gt; &amp;"), EscapeHTML(wxT("a &lt; <b> &")));
}

TEST(WriteTextAsHTML, ParagraphsBreaksTabsAndEntities)
{
    // Line feeds are taken in pairs from the left: two make one <P>, a single one makes <BR>, and
    // either tag is followed by one line feed. Three in a row are thus a pair and a single,
    // "<P>\n<BR>\n". A carriage return passes through unchanged.
    const struct
    {
        const wxChar* text;
        wxString html;
    } cases[] = {
        {wxT("a<b\n\nc\td"), wxT("a&lt;b<P>\nc") + Nbsp8() + wxT("d")},
        {wxT("one\ntwo"), wxT("one<BR>\ntwo")},
        {wxT("end\n"), wxT("end<BR>\n")},
        {wxT("\n\n\n"), wxT("<P>\n<BR>\n")},
        {wxT("r\r\nx & y"), wxT("r\r<BR>\nx &amp; y")},
        {wxT(""), wxT("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.html, AsHtml(c.text)) << c.text;
}

TEST(CaseInsensitiveTests, FindAndStartsWith)
{
    // The match starts after the four characters "abc ", hence index 4.
    EXPECT_EQ(4, FindNoCase(wxT("abc <TiTle>"), wxT("<title")));
    EXPECT_EQ(-1, FindNoCase(wxT("abc"), wxT("d")));
    EXPECT_TRUE(StartsWithNoCase(wxT("HTTP://x"), wxT("http://")));
    EXPECT_FALSE(StartsWithNoCase(wxT("htt"), wxT("http://")));
    EXPECT_TRUE(StartsWithNoCase(wxT("x"), wxT("")));
}

TEST(JoinLines, BreaksBecomeSingleSpaces)
{
    // A break next to a space adds no second one, whichever side the space is on, and neighbouring
    // breaks of different kinds share a single space. Breaks at the start or end of the text still
    // leave a space.
    const struct
    {
        const wxChar* text;
        const wxChar* joined;
    } cases[] = {
        {wxT("one\r\ntwo"), wxT("one two")},
        {wxT("one \r\ntwo"), wxT("one two")},
        {wxT("one\r\n two"), wxT("one two")},
        {wxT("one\ntwo\nthree"), wxT("one two three")},
        {wxT("\nstart"), wxT(" start")},
        {wxT("end\r\n"), wxT("end ")},
        {wxT("a\n\r\nb"), wxT("a b")},
        {wxT("none"), wxT("none")},
    };
    for (const auto& c : cases) {
        // Copied first, because JoinLines changes its argument in place.
        wxString text = c.text;
        JoinLines(text);
        EXPECT_EQ(c.joined, text) << c.text;
    }
}

// Values read from files stand in message boxes, which break lines only at spaces and separators: a
// run without one is cut long before it could make the box wider than the screen.
TEST(TextForMessage, ControlsBecomeSpacesAndLongValuesAreCut)
{
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    const auto repeated = [](const wxString& part, int times) {
        wxString text;
        for (int i = 0; i < times; ++i)
            text << part;
        return text;
    };
    const wxString wide = wxString::FromUTF8("\xE6\xBC\xA2");
    // Two limits work together: 48 narrow characters for a run without a break, and the given
    // limit for the whole text. "WWWWWWWWWW " has 11 characters, so 23 of them make 253 and three
    // more W reach 256. The path has 13 + 40 + 11 = 64 characters and still stays whole, since its
    // slashes end the runs. The ellipsis comes on top of the limit: with a limit of 8, eight
    // characters are kept and then it follows.
    const struct
    {
        wxString text;
        size_t limit;
        wxString expected;
    } cases[] = {
        {wxT("Tue 14 Mar\n2024\t09:26"), 256, wxT("Tue 14 Mar 2024 09:26")},
        {wxString(wxT('W'), 48), 256, wxString(wxT('W'), 48)},
        {wxString(wxT('W'), 10000), 256, wxString(wxT('W'), 48) + ellipsis},
        {wxString(wxT('W'), 256), 256, wxString(wxT('W'), 48) + ellipsis},
        // Twice as wide: half as many.
        {wxString(wide[0], 40), 256, wxString(wide[0], 24) + ellipsis},
        // Where a line may break, the run starts again; the whole is cut at the limit.
        {repeated(wxT("WWWWWWWWWW "), 30), 256, repeated(wxT("WWWWWWWWWW "), 23) + wxT("WWW") + ellipsis},
        {wxT("/home/writer/") + wxString(wxT('a'), 40) + wxT("/Book.quobe"), 1024,
         wxT("/home/writer/") + wxString(wxT('a'), 40) + wxT("/Book.quobe")},
        {repeated(wxT("abc "), 10), 8, wxT("abc abc ") + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TextForMessage(c.text, c.limit)) << c.text.length() << " " << c.limit;
}

TEST(ExtractElementText, ContentOfAnElementWithoutAttributes)
{
    // The names differ in case from each other and from the one searched for, and the content is
    // trimmed at both ends. Afterwards the text holds only what follows the closing tag, so a
    // caller can go on searching from there.
    wxString html = wxT("<html><head><Title>  My page\r\n</TITLE></head>");
    EXPECT_EQ(wxT("My page"), ExtractElementText(html, wxT("TITLE")));
    EXPECT_EQ(wxT("</head>"), html);
}

TEST(ExtractElementText, AttributeTextOfAnElementWithAttributes)
{
    // With attributes, the result is the text inside the opening tag, no closing tag is needed,
    // and whatever stood before the element is dropped with it.
    wxString html = wxT("x<meta name=\"a\" content=\"b\">rest");
    EXPECT_EQ(wxT("name=\"a\" content=\"b\""), ExtractElementText(html, wxT("META")));
    EXPECT_EQ(wxT("rest"), html);
}

TEST(ExtractElementText, MissingOrUnclosedElementLeavesTheTextAlone)
{
    for (const wxChar* page : {wxT("<html>no title</html>"), wxT("<title>never closed"), wxT("<meta name=x")}) {
        wxString html = page;
        // The character after "<" tells the cases apart: only "<meta name=x" has an m there and is
        // searched for META, the others for TITLE.
        EXPECT_TRUE(ExtractElementText(html, page[1] == wxT('m') ? wxT("META") : wxT("TITLE")).empty());
        EXPECT_EQ(page, html);
    }
}

TEST(GetAttributeValue, QuotedUnquotedAndMissing)
{
    // Covers spaces around the equals sign, a quoted value that contains spaces, and an attribute
    // with nothing after its equals sign, which counts as found with an empty value.
    const wxString element = wxT("NAME = keywords CONTENT=\"a, b c\" empty=");
    wxString value;
    EXPECT_TRUE(GetAttributeValue(element, wxT("name"), value));
    EXPECT_EQ(wxT("keywords"), value);
    EXPECT_TRUE(GetAttributeValue(element, wxT("content"), value));
    EXPECT_EQ(wxT("a, b c"), value);
    EXPECT_TRUE(GetAttributeValue(element, wxT("empty"), value));
    EXPECT_EQ(wxT(""), value);
    // A miss must also clear the value, so that a caller does not go on with the one from an
    // earlier lookup.
    value = wxT("stale");
    EXPECT_FALSE(GetAttributeValue(element, wxT("lang"), value));
    EXPECT_TRUE(value.empty());
    // A name without an equals sign is a miss, whereas a quote that is not closed runs to the end
    // of the text.
    EXPECT_FALSE(GetAttributeValue(wxT("name keywords"), wxT("name"), value));
    EXPECT_TRUE(GetAttributeValue(wxT("a=\"unterminated"), wxT("a"), value));
    EXPECT_EQ(wxT("unterminated"), value);
}

TEST(FindElementWithAttribute, FirstMatchingElementIgnoringCase)
{
    // The author element is passed over, and of the two descriptions the first wins, though its
    // case differs from the search.
    wxString html = wxT("<meta name=\"author\" content=\"me\"><META NAME=\"Description\" content=\"d\">"
                        "<meta name=\"description\" content=\"second\">");
    EXPECT_EQ(wxT("NAME=\"Description\" content=\"d\""),
              FindElementWithAttribute(html, wxT("META"), wxT("NAME"), wxT("DESCRIPTION")));
    wxString other = wxT("<meta name=\"author\">");
    EXPECT_TRUE(FindElementWithAttribute(other, wxT("META"), wxT("NAME"), wxT("keywords")).empty());
}

class WebPageInfoTest : public testing::Test
{
protected:
    // Each call writes to the same name, so a second page in one test would replace the first.
    wxString WritePage(const std::string& bytes)
    {
        const wxString path = m_dir.File(wxT("page.htm"));
        EXPECT_TRUE(quobe::test::WriteBytes(path, std::vector<unsigned char>(bytes.begin(), bytes.end())));
        return path;
    }

    TempDir m_dir;
};

TEST_F(WebPageInfoTest, LocalFileGivesTitleDescriptionAndKeywords)
{
    const wxString path = WritePage("<html><head><title>\r\nMy\r\npage</title>"
                                    "<meta name=\"description\" content=\"About\nthings\">"
                                    "<meta name=\"keywords\" content=\"x, y\"></head></html>");
    wxString title, description;
    // The fragment and the query are not part of the file's name and have to be cut off before it
    // is opened.
    EXPECT_TRUE(GetWebPageInfo(path + wxT("#part?q=1"), title, description));
    EXPECT_EQ(wxT("My page"), title);
    // Breaks inside the values become spaces, and the keywords follow the description after an
    // empty line.
    EXPECT_EQ(wxT("About things\n\nKeywords: x, y"), description);
}

TEST_F(WebPageInfoTest, KeywordsAloneBecomeTheDescription)
{
    const wxString path = WritePage("<meta name=\"KEYWORDS\" content=\"x y\">");
    // The page has no title, so the caller's title has to survive the call.
    wxString title = wxT("kept"), description;
    EXPECT_TRUE(GetWebPageInfo(path, title, description));
    EXPECT_EQ(wxT("kept"), title);
    EXPECT_EQ(wxT("x y"), description);
}

TEST_F(WebPageInfoTest, PageInAnOlderEncodingIsStillRead)
{
    // E9 followed by "<" is not valid UTF-8, so the title comes out right only through the Latin-1
    // fallback.
    const wxString path = WritePage("<title>Caf\xE9</title>");
    wxString title, description;
    EXPECT_TRUE(GetWebPageInfo(path, title, description));
    EXPECT_EQ(wxString(wxT("Caf")) + wxUniChar(0xE9), title);
}

TEST_F(WebPageInfoTest, UnknownPagesAnswerFalse)
{
    wxString title, description;
    // A web address, a file that does not exist and a bare name without a folder all fail, and
    // none of them touches the outputs.
    EXPECT_FALSE(GetWebPageInfo(wxT("http://example.invalid/page.htm"), title, description));
    EXPECT_FALSE(GetWebPageInfo(m_dir.File(wxT("missing.htm")), title, description));
    EXPECT_FALSE(GetWebPageInfo(wxT("nofolder.htm"), title, description));
    EXPECT_TRUE(title.empty());
    EXPECT_TRUE(description.empty());
}
