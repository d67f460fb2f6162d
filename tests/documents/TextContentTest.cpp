// Plain-text layout of paragraphs (bullets, indents, alignment, wrapping, blank lines) and the
// choice between plain text and Markdown for a prepared buffer.

#include "documents/RichTextTextContent.h"
#include "formats/wxRichTextMarkdownWriter.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>

namespace {

// Lays out one paragraph and returns the text. Without wrapping it also passes a character width
// of 0 and sets the last flag. The call must report success in every case, even when the paragraph
// yields no text.
wxString Format(const wxString& text, const wxRichTextAttr& attributes, int perLine, bool wrap = true,
                bool blankLines = false)
{
    wxString result;
    EXPECT_TRUE(FormatTextParagraph(result, text, attributes, wrap, perLine, wrap ? 2.6 : 0.0, 0, 0,
                                    blankLines, !wrap));
    return result;
}

wxRichTextAttr Aligned(wxTextAttrAlignment alignment)
{
    wxRichTextAttr attributes;
    attributes.SetAlignment(alignment);
    return attributes;
}

wxRichTextAttr Numbered(int number)
{
    wxRichTextAttr attributes;
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    attributes.SetBulletNumber(number);
    return attributes;
}

// One row of the table below. The rows are filled by position, so the order of the fields matters.
struct LayoutCase
{
    // Printed when the row fails, to tell which case it was.
    const char* what;
    wxString text;
    wxRichTextAttr attributes;
    // The most characters that a line of text may take. With 0 there is no usable width: the text
    // stays on one line with its leading blanks, and even an empty paragraph gives a line end.
    int perLine;
    bool wrap;
    // Asks for an empty line after the paragraph. It has no effect on unwrapped text.
    bool blankLines;
    wxString expected;
};

TEST(TextParagraphLayoutTest, ParagraphsAreLaidOutAsTheirAttributesSay)
{
    wxRichTextAttr plain;
    wxRichTextAttr indented;
    // Indents are in tenths of a millimetre: 52 is 5.2 mm, and at the 2.6 mm per character that
    // Format passes this makes two blanks.
    indented.SetLeftIndent(52, 0);
    wxRichTextAttr bullet;
    bullet.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    wxRichTextAttr continuation;
    continuation.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    wxRichTextAttr spaced;
    spaced.SetParagraphSpacingAfter(20);
    wxRichTextAttr capitals;
    capitals.SetTextEffects(wxTEXT_ATTR_EFFECT_CAPITALS);
    // wxWidgets keeps the effects and the mask of those that count apart, so both must be set for
    // the capitals to apply.
    capitals.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);

    // The first two rows differ in one point. Both first lines are 19 characters followed by a
    // blank: with a limit of 20 the blank is the last character that fits and is kept, with 21 it
    // is dropped. The number's prefix is not counted, so "1. First item" has 13 characters under a
    // limit of 12. Centring puts (11 - 3) / 2 = 4 blanks before "Mid", and right alignment puts 10
    // - 3 = 7 before "End".
    const LayoutCase cases[] = {
        {"breaks at the last blank before each limit", "The quick brown fox jumps over the lazy dog.", plain,
         20, true, false, "The quick brown fox \njumps over the lazy \ndog.\n"},
        {"a blank inside the limit ends the line", "Seven words make up this short line.", plain, 21, true,
         false, "Seven words make up\nthis short line.\n"},
        {"a long word is cut hard", "Supercalifragilistic word", plain, 10, true, false,
         "Supercalif\nragilistic\nword\n"},
        {"leading blanks go when wrapped", "   Indented start", plain, 40, true, false, "Indented start\n"},
        {"leading blanks stay unwrapped", "   Indented start", plain, 40, false, false,
         "   Indented start\n"},
        {"a number on the first line only", "First item that wraps around", Numbered(1), 12, true, false,
         "1. First item\nthat wraps\naround\n"},
        {"a continuation gets three blanks", "More", continuation, 40, true, false, "   More\n"},
        {"a bullet", "Point", bullet, 40, true, false, "* Point\n"},
        {"an indent of 5.2 mm is two characters", "Text", indented, 40, true, false, "  Text\n"},
        {"centred", "Mid", Aligned(wxTEXT_ALIGNMENT_CENTRE), 11, true, false, "    Mid\n"},
        {"right-aligned", "End", Aligned(wxTEXT_ALIGNMENT_RIGHT), 10, true, false, "       End\n"},
        {"an empty paragraph gives only the blank line", "", plain, 40, true, true, "\n"},
        {"an empty paragraph without blank lines gives nothing", "", plain, 40, true, false, ""},
        {"blank lines asked for", "Text", plain, 40, true, true, "Text\n\n"},
        {"spacing after gives a blank line", "Text", spaced, 40, true, false, "Text\n\n"},
        {"unwrapped ignores blank lines, spacing, indents and alignment", "Text", spaced, 40, false, true,
         "Text\n"},
        {"capitals", "quiet", capitals, 40, true, false, "QUIET\n"},
        {"no usable width: one line, blanks kept", "  Wide", plain, 0, true, false, "  Wide\n"},
        {"no usable width, empty: still a line", "", plain, 0, true, false, "\n"},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(c.expected, Format(c.text, c.attributes, c.perLine, c.wrap, c.blankLines)) << c.what;
}

TEST(TextParagraphLayoutTest, NoLineAfterTheFirstStartsWithABlank)
{
    // A break uses up one blank of a pair; the other would open the next line if it were not
    // dropped.
    const wxString text = "Words  with  double  blanks  between  them  all  along  here.";
    // The 0 turns off wxSplit's escape character, so a backslash would be treated as ordinary
    // text.
    const wxArrayString lines = wxSplit(Format(text, wxRichTextAttr(), 13), '\n', 0);
    for (const wxString& line : lines) {
        EXPECT_FALSE(line.StartsWith(" ")) << line;
        EXPECT_LE(line.length(), 13u) << line;
    }
}

// Holds a small document: a paragraph, a paragraph whose only content is a table of one row and
// two cells, and a closing paragraph with asterisks, which shows whether the text was escaped.
class BufferAsTextTest : public ::testing::Test
{
protected:
    BufferAsTextTest() : m_configuration("Text", "")
    {
        m_buffer.SetStyleSheet(&m_sheet);
        m_buffer.DeleteChildren();
        m_buffer.AddParagraph("First paragraph.");
        wxRichTextParagraph* holder = new wxRichTextParagraph(&m_buffer);
        m_buffer.AppendChild(holder);
        auto* table = new wxRichTextTable(holder);
        table->CreateTable(1, 2);
        holder->AppendChild(table);
        for (int column = 0; column < 2; ++column) {
            // Clears what the cell was created with, so that it holds exactly one paragraph and
            // adds no empty line to the output.
            table->GetCell(0, column)->DeleteChildren();
            table->GetCell(0, column)->AddParagraph(column ? "Right cell" : "Left cell");
        }
        m_buffer.AddParagraph("Last *one*.");
        m_buffer.UpdateRanges();
    }
    // The buffer only points at m_sheet and does not own it, so the link is cut before the members
    // are destroyed.
    ~BufferAsTextTest() override { m_buffer.SetStyleSheet(nullptr); }

    // Runs the export into a string. The return value of WriteBufferAsText is handed over only if
    // the caller passes a pointer for it.
    wxString Write(const wxString& folder, bool* result = nullptr)
    {
        wxString text;
        wxStringOutputStream output(&text, wxConvUTF8);
        // Fixed Unix line ends let the expected strings use "\n" on every platform.
        wxTextOutputStream stream(output, wxEOL_UNIX);
        const bool written = WriteBufferAsText(m_buffer, stream, &m_sheet, &m_configuration, folder);
        stream.Flush();
        if (result)
            *result = written;
        return text;
    }

    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
    qbBuildConfiguration m_configuration;
};

TEST_F(BufferAsTextTest, PlainTextWritesEveryCellOnceFromItsOwnParagraph)
{
    m_configuration.SetString("Text syntax", "Plain text");
    // The cells follow each other on lines of their own, and the paragraph around the table adds
    // none. The asterisks stay as they are.
    EXPECT_EQ("First paragraph.\nLeft cell\nRight cell\nLast *one*.\n", Write(wxString()));
}

TEST_F(BufferAsTextTest, MarkdownIsChosenOnlyByTheExactName)
{
    ResetMarkdownExportState();
    const wxString folder = wxFileName::GetTempDir();
    m_configuration.SetString("Text syntax", "markdown");
    // The lower-case name selects plain text, with the same result as in the test above.
    EXPECT_EQ("First paragraph.\nLeft cell\nRight cell\nLast *one*.\n", Write(folder));
    m_configuration.SetString("Text syntax", "Markdown");
    bool written = false;
    // In Markdown the first table row becomes the header, blank lines part the blocks, and the
    // asterisks are escaped.
    EXPECT_EQ("First paragraph.\n\n| Left cell | Right cell |\n| --- | --- |\n\nLast \\*one\\*.\n\n",
              Write(folder, &written));
    EXPECT_TRUE(written);
    // Without an output folder the writer has nowhere to put pictures and writes nothing.
    EXPECT_EQ("", Write(wxString(), &written));
    // The variable was true after the previous call, so this shows that the failure is really
    // reported.
    EXPECT_FALSE(written);
}

TEST(MarkdownWriterSettingsTest, ANewWriterStartsWithTheDefaultPatternsAndAnEmptyOptionClearsOne)
{
    wxRichTextMarkdownWriter fresh;
    EXPECT_EQ("*Preformatted*", fresh.m_preformattedPatterns);
    EXPECT_EQ("*HTML*", fresh.m_verbatimParagraphPatterns);
    EXPECT_EQ("*HTML Text*", fresh.m_verbatimCharacterPatterns);
    EXPECT_EQ("*Code*", fresh.m_codePatterns);
    EXPECT_EQ("assets", fresh.m_assetFolder);
    EXPECT_EQ(80, fresh.m_imageOptions.m_imageQuality);
    EXPECT_EQ(-1, fresh.m_imageOptions.m_maxWidth);
    EXPECT_EQ(-1, fresh.m_imageOptions.m_maxHeight);
    EXPECT_EQ(-1, fresh.m_imageOptions.m_maxOptimizationWidth);
    EXPECT_TRUE(fresh.m_useObjectNames);

    qbBuildConfiguration configuration("Text", "");
    // An option that is present but empty must replace the default "*HTML*" with nothing, rather
    // than count as not set.
    configuration.SetString("Verbatim paragraph styles", "");
    // This single choice switches on two settings, the conversion to JPEG and the one from GIF to
    // PNG.
    configuration.SetString("Convert images to JPEG", "All, converting GIF to PNG");
    wxRichTextMarkdownWriter writer;
    ConfigureMarkdownWriter(writer, configuration, "/out");
    EXPECT_EQ("", writer.m_verbatimParagraphPatterns);
    EXPECT_EQ("/out", writer.m_outputFolder);
    EXPECT_TRUE(writer.m_imageOptions.m_convertToJPEG);
    EXPECT_TRUE(writer.m_imageOptions.m_convertGIFToPNG);
}

} // namespace
