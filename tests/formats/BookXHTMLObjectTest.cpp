// Fields and other special objects in a book page are written through their templates.

#include "BookXHTMLFixture.h"

#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

namespace quobe::test {
namespace {

TEST(BookXHTMLObjects, BookmarkFieldIsWrittenThroughItsTemplateOncePerPage)
{
    wxRichTextSpecialObjectTemplates registry;
    auto* bookmarks = new wxRichTextBookmarkObjectTemplate;
    registry.Add(bookmarks);
    for (BookMode mode : {BookMode::Epub2, BookMode::Epub3, BookMode::PlainHTML}) {
        BookBuffer book;
        wxRichTextParagraph* paragraph = book.Add("Before");
        for (int copy = 0; copy < 2; ++copy) {
            auto* field = new wxRichTextField("bookmark", paragraph);
            paragraph->AppendChild(field);
            wxRichTextSpecialObject special(bookmarks);
            special.SetProperty("URL", "bookmark:The place");
            ASSERT_TRUE(special.StoreInObject(field, false));
        }
        paragraph->AppendChild(new wxRichTextPlainText("after", paragraph));
        book.Finish();
        const wxString written = WriteFragment(mode, book.Buffer(), [&](wxRichTextHTMLAdvHandler& handler) {
            handler.SetSpecialObjectTemplates(&registry);
        });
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
    book.Buffer().SetAttributes(wxRichTextAttr());
    EXPECT_FALSE(WriteFragment(handler, book.Buffer()).Contains("font"))
        << WriteFragment(handler, book.Buffer());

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
    EXPECT_TRUE(WriteFragment(handler, book.Buffer()).StartsWith("<font face=\"A&amp;B Sans\" size=\"3\">"));
    handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS);
    EXPECT_FALSE(WriteFragment(handler, book.Buffer()).Contains("<font"));
}

} // namespace
} // namespace quobe::test
