// The Markdown writer: escaping, headings, lists, tables, notes and pictures written from rich
// text, and what cmark-gfm reads back from them.

#include "formats/MarkdownReadBack.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/RichTextFixtures.h"
#include "support/TestSupport.h"

#include "formats/wxRichTextMarkdownWriter.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

using namespace quobe::test;

// One text with what must come out of the escaping. With lineStart set the text is treated as the
// beginning of a paragraph, where characters such as a dash or a number with a dot could start a
// list.
struct EscapeCase
{
    const char* text;
    bool lineStart;
    const char* escaped;
};

TEST(MarkdownEscapingTest, MarkupCharactersGetBackslashesAndParagraphStartsAreGuarded)
{
    // Characters are escaped only where they could act as markup. "Mr." has no digits before its
    // dot and stays, while "12." does not. An ampersand gets a backslash before a named entity but
    // stays in "AT&T" and "& x;"; in a numeric entity the escaped # is enough. A leading blank
    // becomes a no-break space.
    const EscapeCase cases[] = {
        {"a*b_c", false, "a\\*b\\_c"},
        {"[x](y) #1 <b> ~s~ ^2 `c` {z}", false, "\\[x\\](y) \\#1 \\<b\\> \\~s\\~ \\^2 \\`c\\` \\{z\\}"},
        {"back\\slash", false, "back\\\\slash"},
        {"keep - . ! ( ) | +", false, "keep - . ! ( ) | +"},
        {"a%%%ESCAPE%%%b", false, "a\\b"},
        {"- not a list", true, "\\- not a list"},
        {"+ not a list", true, "\\+ not a list"},
        {"3.14 is pi", true, "3\\.14 is pi"},
        {"12. not a number", true, "12\\. not a number"},
        {"Mr. Smith", true, "Mr. Smith"},
        {" leading", true, "\xC2\xA0leading"},
        {"-", true, "-"},
        {"1) first", true, "1\\) first"},
        {"AT&T &copy; &#169; & x;", false, "AT&T \\&copy; &\\#169; & x;"},
    };
    for (const EscapeCase& c : cases) {
        wxString text = wxString::FromUTF8(c.text);
        // The guard for the line start has to run before the general escaping. A plain backslash
        // put in by this step would be doubled by the next one, as "back\slash" shows, whereas the
        // sequence %%%ESCAPE%%% comes out as a single backslash.
        if (c.lineStart)
            EscapeMarkdownLineStart(text);
        EscapeMarkdown(text);
        EXPECT_EQ(wxString::FromUTF8(c.escaped), text) << c.text;
    }
}

struct HeadingCase
{
    // An empty setting leaves the built-in names, "Heading 2" or "h3". A setting of its own
    // replaces them, so with "Part" the style "Heading 2" is no heading. A star at the end matches
    // the rest of the name.
    const char* prefixes;
    const char* style;
    // Counted from 0, so outline level 1 gives heading level 2. The value -1 means the paragraph
    // has none, and then "Chapter Head" has no number to take a level from.
    int outlineLevel;
    // The value 0 means that the style is no heading. Levels end at 6, the deepest that Markdown
    // has, so "Heading 9" gives 6.
    int level;
};

TEST(MarkdownHeadingTest, StyleNamesAndPrefixesGiveTheLevel)
{
    const HeadingCase cases[] = {
        {"", "Heading 2", -1, 2},
        {"", "h3", -1, 3},
        {"", "Heading 1 Char", -1, 1},
        {"", "Heading 9", -1, 6},
        {"", "Heading_4", -1, 0},
        {"", "Heading 2 + Bold", -1, 2},
        {"", "Normal", -1, 0},
        {"", "Heading", -1, 0},
        {"Title", "Title 2", -1, 2},
        {"Chapter*", "Chapter Head", 1, 2},
        {"Chapter*", "Chapter Head", -1, 0},
        {"Part", "Heading 2", -1, 0},
    };
    for (const HeadingCase& c : cases) {
        wxRichTextMarkdownWriter writer;
        writer.m_headingPrefixes = c.prefixes;
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(c.style);
        // The attribute is left unset for -1, because setting it at all would make the paragraph
        // have an outline level.
        if (c.outlineLevel >= 0)
            attributes.SetOutlineLevel(c.outlineLevel);
        int level = 0;
        const bool heading = writer.GetHeadingLevel(attributes, level);
        EXPECT_EQ(c.level > 0, heading) << c.prefixes << " / " << c.style;
        if (heading) {
            EXPECT_EQ(c.level, level) << c.prefixes << " / " << c.style;
        }
    }
}

// Gives each test a style sheet, a buffer and an output folder of its own. The current templates
// and the export state are shared by the whole program, so the constructor puts both into a known
// state and the destructor hands the templates back.
class MarkdownWriterTest : public ::testing::Test
{
protected:
    MarkdownWriterTest()
    {
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.BuildIndex();
        // The old templates are remembered before they are replaced; the destructor needs them.
        m_previous = wxRichTextSpecialObjectTemplates::GetCurrent();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading 1");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        // "Heading 1" is bold by its style and "Heading 2" is not, which the test of bold headings
        // relies on.
        heading->SetStyle(bold);
        m_sheet.AddParagraphStyle(heading);
        m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading 2"));
        m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Code Preformatted"));
        m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Quote"));
        m_buffer.SetStyleSheet(&m_sheet);
        // Note numbers and picture names run on from document to document. Without the reset a
        // test would depend on those that ran before it and could not expect [^1] or image1.png.
        ResetMarkdownExportState();
    }
    ~MarkdownWriterTest() override
    {
        // The sheet is a member of this fixture, so the buffer lets go of it before both are
        // destroyed.
        m_buffer.SetStyleSheet(nullptr);
        // m_templates ends with this object, and the program must not keep pointing at it.
        wxRichTextSpecialObjectTemplates::SetCurrent(m_previous);
    }

    // Writes the buffer with a new writer each time, so whatever carries over between two calls
    // comes from the shared export state and not from the writer. On failure the test is marked as
    // failed but goes on with the text as it is.
    wxString Write(wxRichTextBuffer& buffer)
    {
        wxRichTextMarkdownWriter writer;
        writer.m_outputFolder = m_folder;
        writer.m_blockquotePatterns = "Quote";
        // The tests append runs and objects straight to the paragraphs, which leaves the stored
        // ranges out of date until they are counted again.
        buffer.UpdateRanges();
        wxString text;
        EXPECT_TRUE(writer.WriteDocument(&buffer, text));
        return text;
    }

    // Adds one list item. With number 0 it is a bullet, otherwise a numbered item with that
    // number. The left indent grows with the level, 60 at level 0 and 120 at level 1, and the
    // outline level is set to match.
    static wxRichTextParagraph* Item(wxRichTextBuffer& buffer, const wxString& text, int level,
                                     int number = 0)
    {
        wxRichTextAttr item;
        item.SetBulletStyle(number ? wxTEXT_ATTR_BULLET_STYLE_ARABIC : wxTEXT_ATTR_BULLET_STYLE_STANDARD);
        if (number)
            item.SetBulletNumber(number);
        item.SetLeftIndent(60 + 60 * level, 60);
        item.SetOutlineLevel(level);
        item.SetListStyleName(number ? "Numbered List" : "Bullet List");
        buffer.AddParagraph(text, &item);
        // The paragraph just added is the last child of the buffer.
        return wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
    }

    std::vector<std::string> Structure(const wxString& markdown)
    {
        return ReadMarkdown(markdown.utf8_string()).structure;
    }

    TempDir m_tempFolder;
    // This has to stay below m_tempFolder, since members are initialised in the order of their
    // declaration and this one reads the other.
    const wxString m_folder = m_tempFolder.Path();
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplates* m_previous = nullptr;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
};

TEST_F(MarkdownWriterTest, ADocumentGivesItsMarkdownAndReadsBackWithTheSameStructure)
{
    // Clears out what a new buffer may already hold, so that the heading is the first thing
    // written.
    m_buffer.DeleteChildren();
    Append(m_buffer, "A Walk", "Heading 1");
    wxRichTextParagraph* first = AppendRuns(m_buffer, {{RunStyle::plain, "The gate was "},
                                                       {RunStyle::italic, "open "},
                                                       {RunStyle::plain, "and the path "},
                                                       {RunStyle::bold, "wide"},
                                                       {RunStyle::plain, "."}});
    AppendNote(first, "It had been locked.");
    Append(m_buffer, "On the way", "Heading 2");
    Item(m_buffer, "Roses", 0);
    Item(m_buffer, "Red ones", 1);
    Item(m_buffer, "Lilies", 0);
    Append(m_buffer, "Steps:");
    Item(m_buffer, "Open the gate", 0, 1);
    Item(m_buffer, "Walk in", 0, 2);
    wxRichTextParagraph* link = Append(m_buffer, "See ");
    wxRichTextAttr url;
    url.SetURL("#roses");
    link->AppendChild(new wxRichTextPlainText("the roses", link, &url));
    AppendNote(link, "Second note.");
    Append(m_buffer, "wide | open", "Quote");

    const wxString markdown = Write(m_buffer);
    // The italic run is "open " with its blank, yet the blank is written after the closing star:
    // CommonMark does not end emphasis at a star that follows a blank. The empty line after each
    // list keeps the next paragraph from being read as part of its last item. The notes are
    // gathered at the end of the document.
    EXPECT_EQ("# A Walk\n\n"
              "The gate was *open* and the path **wide**.[^1]\n\n"
              "## On the way\n\n"
              "* Roses\n"
              "  * Red ones\n"
              "* Lilies\n"
              "\n"
              "Steps:\n\n"
              "1. Open the gate\n"
              "2. Walk in\n"
              "\n"
              "See [the roses](#roses)[^2]\n\n"
              "> wide | open\n\n"
              "[^1]: It had been locked.\n\n"
              "[^2]: Second note.\n\n",
              markdown);
    // The text of an item includes the items nested in it, hence "Roses Red ones" and then "Red
    // ones" again at depth 2. The quotation has no line of its own, because ReadMarkdown records
    // none for it.
    const std::vector<std::string> expected = {"h1 A Walk",
                                               "em open",
                                               "strong wide",
                                               "noteref",
                                               "h2 On the way",
                                               "item 1 Roses Red ones",
                                               "item 2 Red ones",
                                               "item 1 Lilies",
                                               "item 1 Open the gate",
                                               "item 1 Walk in",
                                               "link #roses the roses",
                                               "noteref",
                                               "note It had been locked.",
                                               "note Second note."};
    EXPECT_EQ(expected, Structure(markdown));
}

TEST_F(MarkdownWriterTest, NoStyleSheetOrNoOutputFolderWritesNothing)
{
    Append(m_buffer, "Text");
    wxRichTextMarkdownWriter writer;
    wxString text = "kept";
    // No output folder is set yet, so the writer refuses, and the caller's text must stay as it
    // was.
    EXPECT_FALSE(writer.WriteDocument(&m_buffer, text));
    EXPECT_EQ("kept", text);
    // The folder is set now, so the style sheet is the one thing still lacking in the second
    // attempt.
    writer.m_outputFolder = m_folder;
    wxRichTextBuffer bare;
    bare.SetStyleSheet(nullptr);
    bare.AddParagraph("Text");
    EXPECT_FALSE(writer.WriteDocument(&bare, text));
    EXPECT_EQ("kept", text);
}

TEST_F(MarkdownWriterTest, ABoldHeadingHasNoMarksButABoldWordInItDoes)
{
    m_buffer.DeleteChildren();
    Append(m_buffer, "Bold all over", "Heading 1");
    wxRichTextParagraph* plain = Append(m_buffer, "Plain ", "Heading 2");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    plain->AppendChild(new wxRichTextPlainText("strong", plain, &bold));
    // The first heading is bold through its style, and marks would only repeat that. In the second
    // the bold comes from the run, so it would be lost without them.
    EXPECT_EQ("# Bold all over\n\n## Plain **strong**\n\n", Write(m_buffer));
}

TEST_F(MarkdownWriterTest, TablesKeepEachCellOnOneLineAndEscapeBars)
{
    m_buffer.DeleteChildren();
    wxRichTextTable* table = AppendTable(m_buffer, 2, 2, {"Bed", "Flowers", "North", "a|b"});
    // A table row is a single line in Markdown, so the second paragraph of the cell has to follow
    // the first with a blank between them.
    table->GetCell(1, 0)->AddParagraph("second");
    wxRichTextAttr right;
    right.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    // The alignment of a header cell decides that of its column: aligned right, it gives ---: in
    // the line below the header.
    table->GetCell(0, 1)->GetChild(0)->SetAttributes(right);
    const wxString markdown = Write(m_buffer);
    EXPECT_EQ("| Bed | Flowers |\n| --- |---:|\n| North second | a\\|b |\n\n", markdown);
    // The backslash before the bar is only for the source; the reader gives "a|b" back as one
    // cell.
    const std::vector<std::string> expected = {"table", "table_cell Bed", "table_cell Flowers",
                                               "table_cell North second", "table_cell a|b"};
    EXPECT_EQ(expected, Structure(markdown));
}

TEST_F(MarkdownWriterTest, NoteNumbersRunOnAcrossDocumentsAndStartAgainAfterAReset)
{
    // The second round must give exactly the text of the first. Without the reset its notes would
    // begin at [^3].
    for (int round = 0; round < 2; ++round) {
        ResetMarkdownExportState();
        wxString all;
        for (const char* note : {"One.", "Two."}) {
            // Each note gets a buffer and a writer of its own, as two documents of one build
            // would, and the second still goes on with [^2].
            wxRichTextBuffer buffer;
            buffer.SetStyleSheet(&m_sheet);
            buffer.DeleteChildren();
            AppendNote(Append(buffer, "Text"), note);
            all += Write(buffer);
            buffer.SetStyleSheet(nullptr);
        }
        EXPECT_EQ("Text[^1]\n\n[^1]: One.\n\nText[^2]\n\n[^2]: Two.\n\n", all);
    }
}

TEST_F(MarkdownWriterTest, APictureUsedTwiceIsWrittenOnceAndNamedPicturesKeepTheirName)
{
    m_buffer.DeleteChildren();
    wxRichTextParagraph* paragraph = Append(m_buffer, "Look: ");
    AppendPicture(paragraph, "A \"green\" box");
    // Pictures without a name are numbered as they come, so this one is image2.png.
    AppendPicture(Append(m_buffer, "Again: "), "Same");
    wxRichTextImage* named = AppendPicture(Append(m_buffer, "Named: "), "Named");
    // The blank in the name becomes an underscore in the file name and in the link, which would
    // otherwise break at the blank.
    named->GetProperties().SetProperty("Name", wxString("my garden.png"));
    const wxString markdown = Write(m_buffer);
    EXPECT_EQ("Look: ![A \"green\" box](assets/image1.png \"\")\n\n"
              "Again: ![Same](assets/image2.png \"\")\n\n"
              "Named: ![Named](assets/my_garden.png \"\")\n\n",
              markdown);
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/assets/image1.png"));
    EXPECT_TRUE(wxFileName::FileExists(m_folder + "/assets/my_garden.png"));
    const wxArrayString& names = GetMarkdownExportedNames();
    // The names are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(3u, names.GetCount());
    EXPECT_EQ("assets/image1.png", names[0]);
    EXPECT_EQ("assets/my_garden.png", names[2]);
    const std::vector<std::string> expected = {"image assets/image1.png", "image assets/image2.png",
                                               "image assets/my_garden.png"};
    EXPECT_EQ(expected, Structure(markdown));

    // The same picture again in the same build refers to the file already written.
    wxRichTextBuffer later;
    // The export state is not reset before this second document, so the names written above are
    // still known and the count stays at three.
    later.SetStyleSheet(&m_sheet);
    later.DeleteChildren();
    wxRichTextImage* reused = AppendPicture(Append(later, "Later: "), "Named");
    reused->GetProperties().SetProperty("Name", wxString("my garden.png"));
    EXPECT_EQ("Later: ![Named](assets/my_garden.png \"\")\n\n", Write(later));
    EXPECT_EQ(3u, GetMarkdownExportedNames().GetCount());
    later.SetStyleSheet(nullptr);
}

// Text that Markdown would read as markup comes back from the reader as the text it was, each
// paragraph on its own, also inside emphasis.
TEST_F(MarkdownWriterTest, TextThatLooksLikeMarkupReadsBackAsTheSameText)
{
    const char* const texts[] = {
        "3.14 is pi",
        "- a dash",
        "+ a plus",
        "# a hash",
        "> a quote",
        "a*b*c and _u_",
        "[link](target)",
        "<b>tag</b>",
        "back\\slash",
        "1) a paren",
        "AT&T &copy; &#169; &amp;",
        "`tick`",
        "~~strike~~",
        "| bar | bar |",
        "---",
        "***",
        "___",
        "a  b",
        "trailing\\",
        "!\\[x]",
        "2. second",
        "10.5 per cent",
        "{braces}",
        "^caret^",
        "*",
        "http://example.com/a_b",
        "x <!-- c --> y",
        "a\\*b",
    };
    m_buffer.DeleteChildren();
    for (const char* text : texts) {
        wxRichTextParagraph* paragraph = Append(m_buffer, wxString::FromUTF8(text));
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Each text stands in its paragraph twice, first plain and then bold. The first copy tests
        // the guards at the start of a line, the second those within emphasis and right after
        // other text.
        paragraph->AppendChild(new wxRichTextPlainText(wxString::FromUTF8(text), paragraph, &bold));
    }
    const std::string markdown = Write(m_buffer).utf8_string();
    cmark_gfm_core_extensions_ensure_registered();
    // This parse attaches no extensions, so the result is judged by the rules of core Markdown
    // alone.
    cmark_node* document = cmark_parse_document(markdown.data(), markdown.size(), CMARK_OPT_DEFAULT);
    std::vector<std::string> paragraphs;
    // Only the blocks at the top level are visited, and the type stands before the text. A line
    // taken for a list, a heading or a rule would show up as another type.
    for (cmark_node* node = cmark_node_first_child(document); node; node = cmark_node_next(node))
        paragraphs.push_back(std::string(cmark_node_get_type_string(node)) + " " + MarkdownNodeText(node));
    cmark_node_free(document);
    std::vector<std::string> expected;
    for (const char* text : texts)
        expected.push_back(std::string("paragraph ") + text + text);
    EXPECT_EQ(expected, paragraphs) << markdown;
}

TEST_F(MarkdownWriterTest, PreformattedParagraphsBecomeOneCodeBlockWithoutEscapes)
{
    m_buffer.DeleteChildren();
    Append(m_buffer, "int *p = 0;", "Code Preformatted");
    Append(m_buffer, "return p[1];", "Code Preformatted");
    Append(m_buffer, "After *it*.");
    // Paragraphs in the preformatted style that follow each other share one block: four blanks
    // before each line and no empty line between them. Backslashes have no effect inside a code
    // block, so the star and the brackets stay bare there, while the ordinary paragraph after it
    // is escaped again.
    EXPECT_EQ("    int *p = 0;\n    return p[1];\n\nAfter \\*it\\*.\n\n", Write(m_buffer));
}

} // namespace
