// The program's own pages read back: a buffer written by the book writer comes in again with its
// words, headings, emphasis, lists, tables and links.

#include "BookXHTMLFixture.h"
#include "HTMLReaderFixture.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// Builds a small book in memory, writes it with the EPUB 3 settings and gives the bytes to the
// reader. The checks look at what the reader made of the page; only the id is searched for in the
// markup itself, so the writer may change its tags as long as the reader still understands them.
TEST(HTMLReaderRoundTripTest, TheWritersPagesComeBack)
{
    BookBuffer book;
    book.Add("Chapter One", ParagraphStyle("Heading 1"));
    book.Add(ParagraphStyle("Normal"), {{"Plain ", wxRichTextAttr()}, {"leaning", Italic()}, {" and ", wxRichTextAttr()},
                                        {"heavy", Bold()}, {" words, ", wxRichTextAttr()},
                                        {"linked", Link("#target")}});
    book.Add("first item", ListItem("Bullet List", 0));
    book.Add("second item", ListItem("Bullet List", 0));
    // The table is a child object of a paragraph, so an empty paragraph is added to hold it.
    wxRichTextParagraph* holder = book.Add("");
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(2, 2);
    const char* cells[] = {"north", "south", "east", "west"};
    for (int i = 0; i < 4; ++i) {
        // The cells are filled row by row: i = 2 gives row 1, column 0, which is "east".
        wxRichTextCell* cell = table->GetCell(i / 2, i % 2);
        // Whatever the cell starts with goes, so that it holds just the one paragraph appended
        // below.
        cell->DeleteChildren();
        auto* paragraph = new wxRichTextParagraph(cell);
        paragraph->AppendChild(new wxRichTextPlainText(cells[i], paragraph));
        cell->AppendChild(paragraph);
    }
    holder->AppendChild(table);
    wxRichTextParagraph* last = book.Add("Chapter Two", ParagraphStyle("Heading 2"));
    // This is the place the "#target" link points at. It sits on the last paragraph, which is
    // where the check of the id looks for it.
    last->GetProperties().SetProperty("Id", "target");
    book.Finish();

    wxRichTextHTMLAdvHandler writer;
    SetUpForMode(writer, BookMode::Epub3);
    // This has to follow SetUpForMode, because it takes the flags set up there and clears a single
    // bit, leaving the others as they are.
    writer.SetFlags(writer.GetFlags() & ~wxRICHTEXT_HANDLER_NO_HEADER_FOOTER);
    wxMemoryOutputStream out;
    ASSERT_TRUE(writer.SaveFile(&book.Buffer(), out));
    // CopyTo fills memory that already exists, so the string gets its full size first.
    std::string page(out.GetSize(), '\0');
    out.CopyTo(&page[0], page.size());

    ReadHTML read(page);
    ASSERT_TRUE(read.ok) << read.Messages();
    // The expected words leave out the comma after "words", so punctuation plays no part in the
    // comparison.
    EXPECT_EQ(WordCounts(read.AllText()),
              WordCounts("Chapter One Plain leaning and heavy words linked first item second item north south "
                         "east west Chapter Two"))
        << page;
    std::vector<std::string> styles;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        styles.push_back(Utf8(paragraph->GetAttributes().GetParagraphStyleName()));
    EXPECT_THAT(styles.front(), testing::StartsWith("Heading 1"));
    wxRichTextPlainText* leaning = nullptr;
    wxRichTextPlainText* heavy = nullptr;
    wxRichTextPlainText* linked = nullptr;
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        for (wxRichTextPlainText* run : Runs(paragraph)) {
            // Runs are found by their exact text. If the reader took a neighbouring blank into the
            // run or split the word, the pointer would stay null and the assertion below would
            // stop the test before it is used.
            if (run->GetText() == "leaning")
                leaning = run;
            if (run->GetText() == "heavy")
                heavy = run;
            if (run->GetText() == "linked")
                linked = run;
        }
    ASSERT_TRUE(leaning && heavy && linked) << page;
    EXPECT_EQ(RunAttributes(leaning, &read.Sheet()).GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(RunAttributes(heavy, &read.Sheet()).GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(Utf8(linked->GetAttributes().GetURL()), "#target");
    bool listed = false;
    // One and the same paragraph must name a list style and contain the text. A paragraph without
    // children counts as empty text and is not asked for its range.
    for (wxRichTextParagraph* paragraph : read.Paragraphs())
        listed = listed || (paragraph->GetAttributes().HasListStyleName() &&
                            Utf8(paragraph->GetChildCount() ? paragraph->GetTextForRange(paragraph->GetRange()) : wxString())
                                    .find("first item") != std::string::npos);
    EXPECT_TRUE(listed) << page;
    const auto tables = Tables(&read.Buffer());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->GetColumnCount(), 2);
    // The heading's id, whatever the writer made of it, comes back as the paragraph's.
    const wxString id = read.Paragraphs().back()->GetProperties().GetPropertyString("Id");
    // With an empty id the search below would look for id="" and say nothing about the heading.
    EXPECT_FALSE(id.empty());
    EXPECT_NE(page.find("id=\"" + Utf8(id) + "\""), std::string::npos) << page;
}

} // namespace

namespace {

// The book build writes a note as a paragraph at the end of its page that opens with the note's
// number, which links back to the reference; the reference links to that number.
TEST(HTMLReaderRoundTripTest, TheBookBuildsNotesComeBackAsFootnotes)
{
    for (const char* version : {"epub2", "epub3"}) {
        SCOPED_TRACE(version);
        ReadHTML read(ReadHTML::File{DataPath(wxString("epub/compiled/") + version + "/OPS/section-0001.xhtml")});
        ASSERT_TRUE(read.ok) << read.Messages();
        const auto notes = Footnotes(&read.Buffer());
        ASSERT_EQ(1u, notes.size()) << read.AllText();
        EXPECT_EQ("It had been locked for years.", FootnoteText(notes[0]));
        EXPECT_THAT(read.AllText(), testing::HasSubstr("The gate was open and the path wide."));
        // The number served only as the link back, so it must not be left in front of the note's
        // words.
        EXPECT_THAT(read.AllText(), testing::Not(testing::HasSubstr("1 It had been")));
    }
    // A paragraph that opens with an anchor nothing links to stays text.
    ReadHTML plain("<html><body><p>Words<a href=\"#x\">see</a></p>"
                   "<p><a id=\"y\" href=\"#top\">2</a> Not a note.</p><p id=\"x\">Target.</p></body></html>");
    ASSERT_TRUE(plain.ok);
    // The second paragraph opens with a numbered link just as a note does, but no link names its
    // id "y". The reference goes to "x", whose paragraph opens with plain words, so neither
    // becomes a footnote.
    EXPECT_TRUE(Footnotes(&plain.Buffer()).empty());
    EXPECT_THAT(plain.AllText(), testing::HasSubstr("Not a note."));
}

} // namespace
