// The Insert Text File command's choices: the kind of a chosen file and the reading of plain text.
#include "documents/InsertDocument.h"

#include "support/TestSupport.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The extension decides whenever it is known, whatever its case; the filter counts only for the
// rest. So "/a/notes.text" is Markdown under filter 1, while "/a/export.dat" under the same filter
// is HTML.
TEST(InsertedDocumentKindTest, ExtensionFirstThenTheChosenFilter)
{
    using Kind = qbInsertedDocumentKind;
    const struct
    {
        const char* path;
        // Zero-based position in the file dialog's filter list. For "/a/export.dat", 0 to 3 give
        // Text, HTML, OpenDocument and Word, while 4 and 5 settle nothing and give Unknown.
        int filter;
        Kind expected;
    } cases[] = {
        {"/a/notes.TXT", 5, Kind::Text},       {"/a/page.xhtml", 5, Kind::HTML},
        {"/a/page.SHTML", 0, Kind::HTML},      {"/a/book.odt", 3, Kind::OpenDocument},
        {"/a/book.docx", 0, Kind::Word},       {"/a/notes.mdown", 5, Kind::Markdown},
        {"/a/notes.text", 1, Kind::Markdown},  {"/a/export.dat", 0, Kind::Text},
        {"/a/export.dat", 1, Kind::HTML},      {"/a/export.dat", 2, Kind::OpenDocument},
        {"/a/export.dat", 3, Kind::Word},      {"/a/export.dat", 4, Kind::Unknown},
        {"/a/export.dat", 5, Kind::Unknown},   {"/a/noextension", 5, Kind::Unknown},
    };
    for (const auto& each : cases) {
        // The rows share one assertion, so the trace tells which path and filter failed.
        SCOPED_TRACE(std::string(each.path) + " " + std::to_string(each.filter));
        EXPECT_EQ(each.expected, InsertedDocumentKind(each.path, each.filter));
    }
}

TEST(InsertDocumentWildcardTest, SixFiltersWithMarkdownAndAllFilesLast)
{
    const wxString wildcard = InsertDocumentWildcard();
    EXPECT_TRUE(wildcard.StartsWith("Text Files (*.txt)|*.txt|HTML Files (")) << wildcard;
    EXPECT_TRUE(wildcard.Contains("|Markdown Files (*.md;*.markdown;*.mdown;*.mkdn;*.text)|"
                                  "*.md;*.markdown;*.mdown;*.mkdn;*.text|"))
        << wildcard;
    EXPECT_TRUE(wildcard.EndsWith("|All Files (*.*)|*.*")) << wildcard;
    // Six filters of a description and a pattern make twelve pieces, and so eleven bars between
    // them.
    EXPECT_EQ(11, wildcard.Freq('|'));
}

class ReadTextForInsertionTest : public testing::Test
{
protected:
    // Binary mode keeps "\r\n" and bytes that are no valid text as given. The temporary stream
    // closes at the end of its statement, so the bytes are in the file before the path is
    // returned. A second call in one test overwrites the first file.
    wxString Write(const std::string& bytes)
    {
        const wxString path = m_dir.File("notes.txt");
        std::ofstream(path.ToStdString(), std::ios::binary) << bytes;
        return path;
    }
    // Expects every child of the buffer to be a paragraph, as the cast is not checked. Style names
    // are appended to the given vector, which should therefore start empty.
    static std::vector<wxString> Paragraphs(wxRichTextBuffer& buffer, std::vector<wxString>* styles = nullptr)
    {
        std::vector<wxString> out;
        for (wxRichTextObject* child : buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            wxString text = paragraph->GetTextForRange(paragraph->GetRange());
            text.Replace("\n", "");
            out.push_back(text);
            if (styles)
                styles->push_back(paragraph->GetAttributes().GetParagraphStyleName());
        }
        return out;
    }

    quobe::test::TempDir m_dir;
};

TEST_F(ReadTextForInsertionTest, NonBlankLinesTrimmedEachAParagraphOfTheCaretsStyle)
{
    wxRichTextBuffer buffer;
    // Six lines go in: the empty one and the two of blanks alone give no paragraph, the "\r" goes
    // with the trimmed end, the tab inside "Second\tline" stays, and "Last" counts without a line
    // end.
    ASSERT_TRUE(ReadTextForInsertion(Write("  First line \r\n\n\t\nSecond\tline\n   \nLast"), "UTF-8", "Body Text",
                                     buffer));
    std::vector<wxString> styles;
    EXPECT_EQ((std::vector<wxString>{"First line", "Second\tline", "Last"}), Paragraphs(buffer, &styles));
    EXPECT_EQ((std::vector<wxString>{"Body Text", "Body Text", "Body Text"}), styles);
}

TEST_F(ReadTextForInsertionTest, BytesThatAreNoTextOfTheEncodingReadNothing)
{
    wxRichTextBuffer buffer;
    // In UTF-8 the byte E9 opens a sequence of three, which the space after it breaks. In
    // ISO-8859-1 the same byte is a whole letter, so the second reading succeeds, into the buffer
    // that the failed one left empty.
    EXPECT_FALSE(ReadTextForInsertion(Write("caf\xe9 au lait\n"), "UTF-8", "Normal", buffer));
    EXPECT_EQ(0u, buffer.GetChildCount());
    ASSERT_TRUE(ReadTextForInsertion(Write("caf\xe9 au lait\n"), "ISO-8859-1", "Normal", buffer));
    EXPECT_EQ((std::vector<wxString>{wxString::FromUTF8("caf\xc3\xa9 au lait")}), Paragraphs(buffer));
}

TEST_F(ReadTextForInsertionTest, AMissingFileReadsNothing)
{
    wxRichTextBuffer buffer;
    EXPECT_FALSE(ReadTextForInsertion(m_dir.File("gone.txt"), "UTF-8", "Normal", buffer));
}

} // namespace
