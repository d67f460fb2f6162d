#include "HTMLReaderFixture.h"

#include <gmock/gmock.h>

using namespace quobe::test;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

std::string StyleOf(wxRichTextParagraph* paragraph)
{
    return Utf8(paragraph->GetAttributes().GetParagraphStyleName());
}

TEST(HTMLReaderStructureTest, HeadingsParagraphsAndEmphasis)
{
    ReadHTML read("<html><head><title>Ignored</title></head><body>\n<h1 id=\"top\">The Title</h1>\n"
                  "<p>One <em>two</em> <strong>three <i>four</i></strong> five.</p>\n<h6>Small</h6>\n</body></html>");
    ASSERT_TRUE(read.ok) << read.Messages();
    EXPECT_THAT(read.Texts(), ElementsAre("The Title", "One two three four five.", "Small"));
    const auto paragraphs = read.Paragraphs();
    EXPECT_EQ(StyleOf(paragraphs[0]), "Heading 1");
    EXPECT_EQ(StyleOf(paragraphs[2]), "Heading 6");
    EXPECT_EQ(Utf8(paragraphs[0]->GetProperties().GetPropertyString("Id")), "top");
    const auto runs = Runs(paragraphs[1]);
    std::vector<std::string> looks;
    for (wxRichTextPlainText* run : runs) {
        const wxRichTextAttr attributes = RunAttributes(run, &read.Sheet());
        std::string look = Utf8(run->GetText()) + ":";
        if (attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD)
            look += "b";
        if (attributes.HasFontItalic() && attributes.GetFontStyle() == wxFONTSTYLE_ITALIC)
            look += "i";
        looks.push_back(look);
    }
    EXPECT_THAT(looks, ElementsAre("One :", "two:i", " :", "three :b", "four:bi", " five.:"));
}

TEST(HTMLReaderStructureTest, ListItemsWithTwoParagraphsContinueTheBullet)
{
    ReadHTML read("<ul><li><p>First</p><p>More</p></li><li>Second</li></ul><ol><li>One</li><li>Two</li></ol>");
    ASSERT_TRUE(read.ok);
    const auto paragraphs = read.Paragraphs();
    ASSERT_THAT(read.Texts(), ElementsAre("First", "More", "Second", "One", "Two"));
    EXPECT_EQ(Utf8(paragraphs[0]->GetAttributes().GetListStyleName()), "Bullet List 1");
    EXPECT_FALSE(paragraphs[0]->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    EXPECT_TRUE(paragraphs[1]->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    EXPECT_EQ(paragraphs[2]->GetAttributes().GetBulletNumber(), 2);
    EXPECT_EQ(Utf8(paragraphs[3]->GetAttributes().GetListStyleName()), "Numbered List 1");
    EXPECT_EQ(paragraphs[4]->GetAttributes().GetBulletNumber(), 2);
}

TEST(HTMLReaderStructureTest, PreformattedTextAndEntities)
{
    ReadHTML read("<pre>\nline  one\nline two</pre><p>a&nbsp;b &copy; &#151; &#129;&apos;&#x41;&bogus;</p>");
    ASSERT_TRUE(read.ok);
    const auto texts = read.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], Utf8(wxString::FromUTF8("line\xC2\xA0\xC2\xA0one")));
    EXPECT_EQ(texts[1], Utf8(wxString::FromUTF8("line\xC2\xA0two")));
    EXPECT_EQ(texts[2], Utf8(wxString::FromUTF8("a b copyright \xE2\x80\x94 \xC2\x81'A")));
    EXPECT_EQ(StyleOf(read.Paragraphs()[0]), "Preformatted");
}

TEST(HTMLReaderStructureTest, AnEmptyDocumentGivesAnEmptyBuffer)
{
    ReadHTML read("<html><head><title>x</title></head></html>");
    EXPECT_TRUE(read.ok);
    EXPECT_TRUE(read.Paragraphs().empty());
}

TEST(HTMLReaderStructureTest, TablesWithSpansFootersAndCaptions)
{
    ReadHTML read("<table><caption style=\"caption-side: bottom\">Cap</caption>"
                  "<tfoot><tr><td>F1</td><td>F2</td></tr></tfoot>"
                  "<tr><td rowspan=\"2\">A</td><td>B</td></tr><tr><td>C</td></tr>"
                  "<tr><td><table><tr><td>inner</td></tr></table></td><td>D</td></tr></table><p>after</p>");
    ASSERT_TRUE(read.ok) << read.Messages();
    const auto tables = Tables(&read.Buffer());
    ASSERT_EQ(tables.size(), 2u);
    wxRichTextTable* table = tables[0];
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetCell(0, 0)->GetRowSpan(), 2);
    EXPECT_EQ(Utf8(table->GetCell(1, 1)->GetText().Trim()), "C");
    EXPECT_EQ(Utf8(table->GetCell(3, 0)->GetText().Trim()), "F1");
    EXPECT_EQ(table->GetProperties().GetPropertyLong("FooterRows"), 1);
    const auto texts = read.Texts();
    EXPECT_EQ(texts.back(), "after");
    EXPECT_EQ(texts[texts.size() - 2], "Cap");
}

TEST(HTMLReaderStructureTest, LinksAnchorsAndBookmarks)
{
    ReadHTML read("<p><a name=\"start\"></a>See <a href=\"ch2.html#sec%201\">there</a> and "
                  "<a href=\"http://example.com/x.html\">out</a>.</p>");
    ASSERT_TRUE(read.ok);
    const auto runs = Runs(read.Paragraphs()[0]);
    std::vector<std::string> urls;
    for (wxRichTextPlainText* run : runs)
        urls.push_back(run->GetAttributes().HasURL() ? Utf8(run->GetAttributes().GetURL()) : "-");
    EXPECT_THAT(urls, ElementsAre("-", "ch2.html#sec_1", "-", "http://example.com/x.html", "-"));
    EXPECT_EQ(read.Handler().GetRelativeLinkCount(), 1);
}

} // namespace
