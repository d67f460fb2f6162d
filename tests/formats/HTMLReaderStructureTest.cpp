/*
 * Feeds short pieces of HTML to the reader and checks the rich text that comes out, from
 * paragraphs and runs to tables, pictures, boxes, markers and notes. ReadHTML takes the markup
 * and, where a test needs special settings, a callback that adjusts the handler. Each test checks
 * the ok flag before it looks at the content, then walks the buffer with helpers such as Runs,
 * Tables and Images. The tests share no state, so they can run in any order.
 */
#include "HTMLReaderFixture.h"

#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>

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
    // The title in the head gives no paragraph, and neither do the line ends between the blocks.
    EXPECT_THAT(read.Texts(), ElementsAre("The Title", "One two three four five.", "Small"));
    const auto paragraphs = read.Paragraphs();
    EXPECT_EQ(StyleOf(paragraphs[0]), "Heading 1");
    EXPECT_EQ(StyleOf(paragraphs[2]), "Heading 6");
    EXPECT_EQ(Utf8(paragraphs[0]->GetProperties().GetPropertyString("Id")), "top");
    const auto runs = Runs(paragraphs[1]);
    std::vector<std::string> looks;
    for (wxRichTextPlainText* run : runs) {
        // The style sheet goes in together with the run, so the look is judged on the attributes
        // RunAttributes works out from both.
        const wxRichTextAttr attributes = RunAttributes(run, &read.Sheet());
        std::string look = Utf8(run->GetText()) + ":";
        // An attribute that is not set has no value worth comparing, so the Has call comes first.
        if (attributes.HasFontWeight() && attributes.GetFontWeight() == wxFONTWEIGHT_BOLD)
            look += "b";
        if (attributes.HasFontItalic() && attributes.GetFontStyle() == wxFONTSTYLE_ITALIC)
            look += "i";
        looks.push_back(look);
    }
    // Each change of look starts a new run and blanks stay where the markup has them: "three "
    // keeps its blank inside the bold run. "four" is bold and italic because the i element sits
    // inside strong.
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
    // "More" is the second paragraph of the same li, so it is marked as a continuation and shows
    // no bullet of its own.
    EXPECT_TRUE(paragraphs[1]->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    // The continuation uses up no number: "First" is item 1, "More" belongs to it, and "Second" is
    // item 2.
    EXPECT_EQ(paragraphs[2]->GetAttributes().GetBulletNumber(), 2);
    EXPECT_EQ(Utf8(paragraphs[3]->GetAttributes().GetListStyleName()), "Numbered List 1");
    // The ordered list counts from the start again, so "Two" is 2 and not 4.
    EXPECT_EQ(paragraphs[4]->GetAttributes().GetBulletNumber(), 2);
}

TEST(HTMLReaderStructureTest, PreformattedTextAndEntities)
{
    ReadHTML read("<pre>\nline  one\nline two</pre><p>a&nbsp;b &copy; &#151; &#129;&apos;&#x41;&bogus;</p>");
    ASSERT_TRUE(read.ok);
    const auto texts = read.Texts();
    // The pre element gives one paragraph for each of its two lines, and the p gives the third.
    // The line end right after the pre tag adds no empty paragraph.
    ASSERT_EQ(texts.size(), 3u);
    // Blanks in preformatted text become no-break spaces, the single one in "line two" as well as
    // the pair here, so that they are not collapsed later.
    EXPECT_EQ(texts[0], Utf8(wxString::FromUTF8("line\xC2\xA0\xC2\xA0one")));
    EXPECT_EQ(texts[1], Utf8(wxString::FromUTF8("line\xC2\xA0two")));
    // Number 151 is read as in Windows-1252 and gives an em dash, while 129 has no character there
    // and stays U+0081. The hexadecimal 41 is "A", and the unknown entity at the end leaves
    // nothing behind.
    EXPECT_EQ(texts[2], Utf8(wxString::FromUTF8("a b copyright \xE2\x80\x94 \xC2\x81'A")));
    EXPECT_EQ(StyleOf(read.Paragraphs()[0]), "Preformatted");
}

TEST(HTMLReaderStructureTest, AnEmptyDocumentGivesAnEmptyBuffer)
{
    ReadHTML read("<html><head><title>x</title></head></html>");
    // A document without a body counts as read, not as a failure, and its title does not turn into
    // text.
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
    // The table nested in a cell is listed too, after the one that contains it.
    ASSERT_EQ(tables.size(), 2u);
    wxRichTextTable* table = tables[0];
    // The rows are A and B, then C, then the inner table and D, and last the footer. The tfoot
    // stands first in the markup but comes out as row 3.
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetCell(0, 0)->GetRowSpan(), 2);
    // "A" spans two rows and so covers row 1, column 0, which moves "C" to column 1 although it is
    // the only cell in its tr.
    EXPECT_EQ(Utf8(table->GetCell(1, 1)->GetText().Trim()), "C");
    EXPECT_EQ(Utf8(table->GetCell(3, 0)->GetText().Trim()), "F1");
    EXPECT_EQ(table->GetProperties().GetPropertyLong("FooterRows"), 1);
    const auto texts = read.Texts();
    EXPECT_EQ(texts.back(), "after");
    // The caption asks for the bottom side, so it stands after the table, directly before the
    // paragraph that follows.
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
    // The empty anchor adds no run. In the first link %20 is decoded to a blank and the blank is
    // written as an underscore, so "sec%201" becomes "sec_1".
    EXPECT_THAT(urls, ElementsAre("-", "ch2.html#sec_1", "-", "http://example.com/x.html", "-"));
    // Only the link to ch2.html counts as relative; the one with http does not.
    EXPECT_EQ(read.Handler().GetRelativeLinkCount(), 1);
}

} // namespace

namespace {

// Encodes a picture of one colour as PNG through a memory stream and returns the bytes. wxImage
// writes a format through its registered handler, so the PNG handler has to be there before this
// is called.
std::string PicturePNG(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 10, 200, 10);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

TEST(HTMLReaderStructureTest, PicturesComeFromTheSearchFoldersAndAreFitted)
{
    TempDir root;
    for (const char* folder : {"one", "two", "three"})
        wxMkdir(root.File(folder));
    // The picture lies in the second of three folders, so the search has to go on after the first
    // one has nothing.
    WriteFileText(root.File("two/wide.png"), PicturePNG(1600, 1200));
    wxArrayString folders;
    for (const char* folder : {"one", "two", "three"})
        folders.Add(root.File(folder));
    ReadHTML read("<p><img src=\"wide.png\" alt=\"Wide\" id=\"w 1\"/><img src=\"missing.png\"/></p>",
                  [&](wxRichTextHTMLAdvHandler& handler) { handler.SetSearchFolders(folders); });
    ASSERT_TRUE(read.ok);
    const auto images = Images(&read.Buffer());
    // The missing picture leaves no object in the buffer, and the read still succeeds; only the
    // message below tells of it.
    ASSERT_EQ(images.size(), 1u);
    wxImage image;
    ASSERT_TRUE(images[0]->GetImageBlock().Load(image));
    // The picture is scaled down with its proportions kept: 1600 by 1200 becomes 800 by 600, half
    // of each side.
    EXPECT_EQ(image.GetWidth(), 800);
    EXPECT_EQ(image.GetHeight(), 600);
    EXPECT_EQ(Utf8(images[0]->GetProperties().GetPropertyString("Alt")), "Wide");
    EXPECT_EQ(Utf8(images[0]->GetProperties().GetPropertyString("Name")), "wide.png");
    EXPECT_EQ(Utf8(read.Messages()), "Sorry, could not find image file missing.png.");
}

TEST(HTMLReaderStructureTest, TextBetweenBlocksLineBreaksAndQuotes)
{
    ReadHTML read("<p>a</p>\n\n<p>b\nc <q>quoted</q><br/>d<br style=\"page-break-before: always\"/></p>"
                  "<p><font size=\"7\">big</font><font size=\"+2\">small</font></p></div><p>after</p>");
    ASSERT_TRUE(read.ok);
    const auto texts = read.Texts();
    // The empty lines between the paragraphs add none of their own, and the closing div tag that
    // has no opening one does not swallow the text after it.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "a");
    // A line end in the source is a blank, the q element gives straight quotation marks, and a
    // plain br becomes a line break character inside the paragraph. The br that asks for a page
    // break adds no character; it is noted in the list checked next.
    EXPECT_EQ(texts[1], Utf8("b c \"quoted\"" + wxString(wxRichTextLineBreakChar) + "d"));
    EXPECT_EQ(read.Handler().GetPageBreakParagraphs().size(), 1u);
    const auto runs = Runs(read.Paragraphs()[2]);
    ASSERT_EQ(runs.size(), 2u);
    // Size 7 comes to 36 points and the signed size +2 to 10.
    EXPECT_EQ(RunAttributes(runs[0], &read.Sheet()).GetFontSize(), 36);
    EXPECT_EQ(RunAttributes(runs[1], &read.Sheet()).GetFontSize(), 10);
    EXPECT_EQ(texts[3], "after");
}

TEST(HTMLReaderStructureTest, BoxesOnlyForFramedDivisionsAndALoneBoxIsUnwrapped)
{
    const char* const css = "<style>div.frame { border: 1px solid black } div.plain { margin: 2mm; "
                            "background-color: yellow }</style>";
    ReadHTML lone(std::string(css) + "<div class=\"frame\"><p>inside</p><p>more</p></div>");
    ASSERT_TRUE(lone.ok);
    // The framed division is all the file has, so its two paragraphs lie directly in the buffer.
    // Kept as a box it would be a single paragraph holding that box.
    EXPECT_EQ(lone.Buffer().GetChildCount(), 2u);
    ReadHTML framed(std::string(css) + "<p>before</p><div class=\"frame\"><p>inside</p></div>"
                                       "<div class=\"plain\"><p>plain</p></div>");
    ASSERT_TRUE(framed.ok);
    int boxes = 0;
    for (wxRichTextParagraph* paragraph : framed.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren())
            boxes += wxDynamicCast(child, wxRichTextBox) ? 1 : 0;
    // Only the division with a border becomes a box. The one with just a margin and a background
    // keeps its text as an ordinary paragraph.
    EXPECT_EQ(boxes, 1);
    EXPECT_THAT(framed.Texts(), testing::Contains("plain"));

    // A table is a box too, but no text box: a file holding nothing but a table keeps it whole.
    ReadHTML table("<table><tr><td>north</td><td>south</td></tr></table>");
    ASSERT_TRUE(table.ok);
    ASSERT_EQ(table.Buffer().GetChildCount(), 1u);
    auto* holder = wxDynamicCast(table.Buffer().GetChild(0), wxRichTextParagraph);
    // The table is looked for among the children of this paragraph, so the cast has to succeed
    // before the loop.
    ASSERT_TRUE(holder);
    int tables = 0;
    for (wxRichTextObject* child : holder->GetChildren())
        tables += wxDynamicCast(child, wxRichTextTable) ? 1 : 0;
    EXPECT_EQ(tables, 1);
}

TEST(HTMLReaderStructureTest, SectionsAndSpansBecomeMarkersOrBookmarks)
{
    ReadHTML read("<section hidden epub:type=\"chapter\"><section><p>x <span id=\"footnote-3-backlink\">y</span> "
                  "<span epub:type=\"keep\">z</span></p></section></section>");
    ASSERT_TRUE(read.ok);
    std::vector<std::string> markers;
    std::vector<std::string> bookmarks;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            const wxRichTextProperties& properties = child->GetProperties();
            // Markers and bookmarks are both child objects of a paragraph, and the object-name
            // property tells them apart.
            if (properties.GetPropertyString("object-name") == "element")
                markers.push_back(Utf8(properties.GetPropertyString("Tag") + ":" +
                                       (properties.GetPropertyString("StartTag") == "yes" ? "start" : "end") + ":" +
                                       properties.GetPropertyString("Hidden")));
            if (properties.GetPropertyString("object-name") == "bookmark")
                bookmarks.push_back(Utf8(properties.GetPropertyString("URL")));
        }
    // Sections and a span with an epub:type give a start and an end marker, properly nested. The
    // hidden attribute has no value in the markup and is kept as "hidden", on the start marker
    // only.
    EXPECT_THAT(markers, testing::ElementsAre("section:start:hidden", "section:start:", "span:start:", "span:end:",
                                              "section:end:", "section:end:"));
    // The span that has nothing but an id needs no pair of markers and becomes one bookmark.
    EXPECT_THAT(bookmarks, testing::ElementsAre("bookmark:footnote-3-backlink"));
}

TEST(HTMLReaderStructureTest, ParagraphsAfterHeadingsAreRestyled)
{
    ReadHTML read("<h1>One</h1><p>first</p><p>second</p><h2>Two</h2><p>again</p>",
                  [](wxRichTextHTMLAdvHandler& handler) { handler.SetImportParagraphStyles("First", "Body"); });
    ASSERT_TRUE(read.ok);
    std::vector<std::string> styles;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        styles.push_back(StyleOf(paragraph));
    // The first paragraph after each heading gets "First" and those after it "Body". The second
    // heading starts this again, so "again" is "First".
    EXPECT_THAT(styles, testing::ElementsAre("Heading 1", "First", "Body", "Heading 2", "First"));
}

TEST(HTMLReaderStructureTest, TablesWithoutCellsLeaveThePendingTextAndPaddingFollowsTheMarkup)
{
    ReadHTML empty("<p>kept <table><tr></tr></table>too</p>");
    ASSERT_TRUE(empty.ok);
    EXPECT_TRUE(Tables(&empty.Buffer()).empty());
    // A table without cells is dropped, and the text before and after it closes up into one
    // sentence.
    EXPECT_THAT(empty.AllText(), HasSubstr("kept too"));
    ReadHTML padded("<table cellpadding=\"0\"><caption>Top</caption><tr><td>x</td></tr></table>");
    ASSERT_TRUE(padded.ok);
    const auto tables = Tables(&padded.Buffer());
    ASSERT_EQ(tables.size(), 1u);
    // A cellpadding of 0 has to reach the cell as 0.
    EXPECT_EQ(tables[0]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetPadding().GetLeft().GetValue(), 0);
    // Without a caption-side the caption goes above the table.
    EXPECT_EQ(padded.Texts().front(), "Top");
}

// An Epub 3 aside says where its note stands; a plain note, or a note body of another element,
// follows the book's settings.
TEST(HTMLReaderStructureTest, AsideNotesKeepWhereTheyAskToStand)
{
    const struct
    {
        const char* body;
        // The expected m_noteMode: 1 for an aside of type footnote, 2 for rearnote and endnote,
        // and 0 where the markup names no place for the note.
        int mode;
    } cases[] = {
        {"<aside epub:type=\"footnote\" id=\"n\"><p>The note.</p></aside>", 1},
        {"<aside epub:type=\"rearnote\" id=\"n\"><p>The note.</p></aside>", 2},
        {"<aside epub:type=\"endnote\" id=\"n\"><p>The note.</p></aside>", 2},
        {"<aside epub:type=\"note\" id=\"n\"><p>The note.</p></aside>", 0},
        {"<div epub:type=\"footnote\" id=\"n\"><p>The note.</p></div>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The reference is the same in all cases and points at the id "n" they share, so only the
        // element that holds the note makes the difference.
        ReadHTML read(std::string("<html><body><p>Words<a epub:type=\"noteref\" href=\"#n\">1</a> go on.</p>") +
                      c.body + "</body></html>");
        ASSERT_TRUE(read.ok) << read.Messages();
        const auto notes = Footnotes(&read.Buffer());
        ASSERT_EQ(1u, notes.size()) << read.AllText();
        EXPECT_EQ("The note.", FootnoteText(notes[0]));
        // The mode is not read from the buffer's object directly: its data goes into a special
        // object first, and the footnote is made from that.
        wxRichTextSpecialObject special;
        special.ReadFromObject(notes[0]);
        EXPECT_EQ(c.mode, wxRichTextFootnote(special).m_noteMode);
    }
    // An aside of another kind is no note, whatever points at it.
    ReadHTML sidebar("<html><body><p>Words<a href=\"#s\">see</a></p>"
                     "<aside epub:type=\"sidebar\" id=\"s\"><p>Beside.</p></aside></body></html>");
    ASSERT_TRUE(sidebar.ok);
    EXPECT_TRUE(Footnotes(&sidebar.Buffer()).empty());
    EXPECT_THAT(sidebar.AllText(), HasSubstr("Beside."));
}

} // namespace
