// Fields and other special objects in a book page are written through their templates.

#include "BookXHTMLFixture.h"

#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

namespace quobe::test {
namespace {

// Checks three features of the page writer by building a small buffer, writing it and comparing
// markup. A special object in a field reaches the page through the registry handed to the handler,
// and its text must also parse in each mode. The document tests turn header, encoding and CSS
// flags on and off and watch the frame and the font elements that appear or vanish. Each buffer is
// filled, then finished, then written, and handler settings must be in place before the write they
// are meant to affect.
TEST(BookXHTMLObjects, BookmarkFieldIsWrittenThroughItsTemplateOncePerPage)
{
    wxRichTextSpecialObjectTemplates registry;
    // The pointer is kept as well as registered, because each special object below is made from
    // this same template.
    auto* bookmarks = new wxRichTextBookmarkObjectTemplate;
    registry.Add(bookmarks);
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3, BookMode::PlainHTML}) {
        BookBuffer book;
        wxRichTextParagraph* paragraph = book.Add("Before");
        // Two fields with the same bookmark go into one paragraph. Ids must be unique in a page,
        // so the expected text has one anchor and nothing for the second copy.
        for (int copy = 0; copy < 2; ++copy) {
            auto* field = new wxRichTextField("bookmark", paragraph);
            paragraph->AppendChild(field);
            wxRichTextSpecialObject special(bookmarks);
            special.SetProperty("URL", "bookmark:The place");
            // The properties set on the special object reach the page only through the field they
            // are stored in, so a failed store ends the test here.
            ASSERT_TRUE(special.StoreInObject(field, false));
        }
        paragraph->AppendChild(new wxRichTextPlainText("after", paragraph));
        book.Finish();
        const wxString written = WriteFragment(mode, book.Buffer(), [&](wxRichTextHTMLAdvHandler& handler) {
            handler.SetSpecialObjectTemplates(&registry);
        });
        // The bookmark name "The place" becomes the id "The_place", as an id may not hold a space.
        // The "bookmark:" prefix is dropped.
        EXPECT_EQ(wxString("<p>Before<a id=\"The_place\"></a>after</p>\n"), written) << ModeName(mode);
        EXPECT_EQ("", CheckWellFormed(written, mode));
    }
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

TEST(BookXHTMLDocument, FrameAroundTheContentUnlessSwitchedOff)
{
    // The first row leaves the frame out, the second has it with an empty head, and the third
    // shows that a named encoding adds the meta element.
    const struct
    {
        const char* encoding;
        int flags;
        const char* expected;
    } rows[] = {
        {"", wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS, "<p>Hi</p>\n"},
        {"", wxRICHTEXT_HANDLER_USE_CSS, "<html>\n<head>\n</head>\n<body>\n<p>Hi</p>\n</body></html>"},
        {"UTF-8", wxRICHTEXT_HANDLER_USE_CSS,
         "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" "
         "/>\n</head>\n"
         "<body>\n<p>Hi</p>\n</body></html>"},
    };
    for (const auto& row : rows) {
        BookBuffer book;
        book.Add("Hi");
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        handler.SetFlags(row.flags);
        handler.SetEncoding(row.encoding);
        handler.m_lineEnding = 1;
        EXPECT_EQ(wxString(row.expected), WriteFragment(handler, book.Buffer())) << row.flags;
    }
}

TEST(BookXHTMLDocument, WithoutCSSTheDocumentFontWrapsTheContent)
{
    BookBuffer book;
    book.Add("Hi");
    book.Finish();
    wxRichTextHTMLAdvHandler handler;
    handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
    // Empty buffer attributes give the writer no document font, so even without CSS no font
    // element may appear. This is the baseline for the writes below, which use the same handler.
    book.Buffer().SetAttributes(wxRichTextAttr());
    EXPECT_FALSE(WriteFragment(handler, book.Buffer()).Contains("font"))
        << WriteFragment(handler, book.Buffer());

    // The ampersand in the face name must come out as &amp; inside the attribute, 12 points become
    // size 3, and red becomes #FF0000.
    wxRichTextAttr font;
    font.SetFontFaceName("A&B Sans");
    font.SetFontPointSize(12);
    font.SetTextColour(*wxRED);
    book.Buffer().SetAttributes(font);
    const wxString written = WriteFragment(handler, book.Buffer());
    EXPECT_TRUE(written.StartsWith("<font face=\"A&amp;B Sans\" size=\"3\" color=\"#FF0000\">")) << written;
    EXPECT_TRUE(written.EndsWith("</font>")) << written;
    // Colours switched off leave the colour out; with CSS there is no font element at all.
    handler.SetCharacterAttributeMask(0x7FFFFFFF & ~wxTEXT_ATTR_TEXT_COLOUR);
    // Only the colour bit is cleared from the mask, so the tag keeps its face and size and ends
    // right after size="3".
    EXPECT_TRUE(WriteFragment(handler, book.Buffer()).StartsWith("<font face=\"A&amp;B Sans\" size=\"3\">"));
    handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS);
    EXPECT_FALSE(WriteFragment(handler, book.Buffer()).Contains("<font"));
}

// Without CSS a paragraph's font is an element around its content, closed with the paragraph; its runs
// name only a face that differs from it. A face the paragraph alone carries is written.
TEST(BookXHTMLDocument, WithoutCSSAParagraphsFontIsAnElementAroundItsContent)
{
    wxRichTextAttr courier;
    courier.SetFontFaceName("Courier New");
    wxRichTextAttr dejaVu;
    dejaVu.SetFontFaceName("DejaVu Sans");
    // The variants start as copies of courier, so each row differs from the plain case by its own
    // extra attribute only. The left indent of 100 shows up as a table cell of width 25.
    wxRichTextAttr indented = courier;
    indented.SetLeftIndent(100, 0);
    wxRichTextAttr centred = courier;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    wxRichTextAttr sizedRed = courier;
    sizedRed.SetFontPointSize(14);
    sizedRed.SetTextColour(wxColour(255, 0, 0));
    const struct
    {
        const char* name;
        std::function<void(BookBuffer&)> build;
        const char* expected;
    } rows[] = {
        {"FaceOfAnUnstyledParagraph", [&](BookBuffer& b) { b.Add("Text", courier); },
         "<font face=\"Courier New\">Text</font>\n"},
        {"RunsNameOnlyAnotherFace",
         [&](BookBuffer& b) {
             // The first run has the paragraph's own face and stays bare; the second differs and
             // gets a nested element.
             b.Add(courier, {{"same ", courier}, {"other", dejaVu}});
         },
         "<font face=\"Courier New\">same <font face=\"DejaVu Sans\">other</font></font>\n"},
        {"ClosedBeforeTheNextParagraph",
         [&](BookBuffer& b) {
             b.Add("one", courier);
             b.Add("two");
         },
         "<font face=\"Courier New\">one</font><p>\ntwo\n"},
        {"InsideTheIndentationTable", [&](BookBuffer& b) { b.Add("in", indented); },
         "<table border=0 cellpadding=0 cellspacing=0><tr><td width=\"25\"></td><td><font face=\"Courier "
         "New\">in</font></td></tr></table><p>\n\n"},
        {"InsideTheCentring", [&](BookBuffer& b) { b.Add("c", centred); },
         "<center>\n<font face=\"Courier New\">c</font></center>\n\n"},
        {"SizeAndColour", [&](BookBuffer& b) { b.Add("big", sizedRed); },
         "<font face=\"Courier New\" size=\"4\" color=\"#FF0000\">big</font>\n"},
        {"NoFontNoElement",
         [&](BookBuffer& b) {
             // The paragraph has no font here, so the only element written is that of its run.
             b.Add(wxRichTextAttr(), {{"run", dejaVu}});
         },
         "<font face=\"DejaVu Sans\">run</font>\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        BookBuffer book;
        row.build(book);
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
        // The document font is cleared so that no outer element wraps the content and every font
        // element seen comes from a paragraph or a run.
        book.Buffer().SetAttributes(wxRichTextAttr());
        EXPECT_EQ(wxString(row.expected), WriteFragment(handler, book.Buffer()));
    }
}

} // namespace
} // namespace quobe::test
