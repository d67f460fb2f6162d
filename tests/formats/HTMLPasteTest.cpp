// Pasting HTML goes through the reader: the editor's conversion of clipboard HTML into a buffer keeps
// the formatting, lists, tables and notes, and leaves out what the markup names outside itself.

#include "HTMLReaderFixture.h"

#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include <gmock/gmock.h>
#include <wx/dataobj.h>

using namespace quobe::test;

namespace {

TEST(HTMLPasteTest, ClipboardHTMLKeepsItsFormatting)
{
    ReaderTemplates templates;
    wxHTMLDataObject data;
    // The fragment comments are the usual clipboard markers around the copied part. The picture
    // names a local file by its absolute path, which pasted markup must not be able to pull into
    // the book.
    data.SetHTML("<html><body><!--StartFragment--><h2>Pasted</h2><p>Some <b>bold</b> and <i>italic</i> "
                 "words<a href=\"#fn1\"><sup>1</sup></a>.</p><ul><li>one</li><li>two</li></ul>"
                 "<table><tr><td>a</td><td>b</td></tr></table><img src=\"/etc/picture.png\">"
                 "<section class=\"footnotes\"><ol><li id=\"fn1\">A note.</li></ol></section>"
                 "<!--EndFragment--></body></html>");
    wxRichTextStyleSheet sheet;
    CreateDefaultStyles(&sheet, -1);
    wxRichTextBuffer buffer;
    ASSERT_TRUE(wxRichTextCtrlEx::ConvertHTMLDataToBuffer(data, buffer, &sheet));
    std::vector<std::string> looks;
    std::vector<std::string> styles;
    wxRichTextObjectList& children = buffer.GetChildren();
    for (wxRichTextObject* child : children) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        // Only direct children that are paragraphs are looked at; a child of another class would
        // give a null pointer here.
        if (!paragraph)
            continue;
        styles.push_back(Utf8(paragraph->GetAttributes().GetParagraphStyleName()));
        for (wxRichTextPlainText* run : Runs(paragraph)) {
            const wxRichTextAttr attributes = RunAttributes(run, &sheet);
            // Look and text are recorded together, so that "bold:bold" proves the right word is
            // bold and not just some word.
            if (attributes.GetFontWeight() == wxFONTWEIGHT_BOLD)
                looks.push_back("bold:" + Utf8(run->GetText()));
            if (attributes.GetFontStyle() == wxFONTSTYLE_ITALIC)
                looks.push_back("italic:" + Utf8(run->GetText()));
        }
    }
    EXPECT_THAT(looks, testing::Contains("bold:bold"));
    EXPECT_THAT(looks, testing::Contains("italic:italic"));
    ASSERT_FALSE(styles.empty());
    EXPECT_THAT(styles[0], testing::StartsWith("Heading 2"));
    EXPECT_EQ(Tables(&buffer).size(), 1u);
    // The markup had one picture, and it must leave no image object behind.
    EXPECT_TRUE(Images(&buffer).empty());
    const auto notes = Footnotes(&buffer);
    // The superscript link and the list item it points to become one footnote, and the note's text
    // moves into it.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(FootnoteText(notes[0]), "A note.");
    // Detaches the local sheet, so that the buffer holds no pointer to it when the two are
    // destroyed.
    buffer.SetStyleSheet(nullptr);
}

} // namespace
