// The readers the editor's Insert Text File command uses: a Word document made by a real producer
// and an HTML page come with their text and styles; a damaged package reads nothing and says why.
#include "DocumentImportFixture.h"
#include "ImportTestFiles.h"
#include "ProducerRun.h"

#include "documents/InsertDocument.h"
#include "foundation/PathUtils.h"
#include "import/InsertedDocumentReading.h"

#include <wx/richtext/richtextstyles.h>

#include <gtest/gtest.h>

namespace quobe::test {
namespace {

// The readers are reached through the global qbInsertedDocumentReader::Get(), so the constructor
// installs them and the destructor takes them out again, which keeps one test's setup from
// reaching into the next.
class InsertedDocumentReadingTest : public DocumentImportFixture
{
protected:
    InsertedDocumentReadingTest() { InstallInsertedDocumentReading(); }
    ~InsertedDocumentReadingTest() override { RemoveInsertedDocumentReading(); }

    // The sheet is lent to the buffer for the length of the read. Styles met in the document end
    // up in m_sheet, where a test can look them up, and the buffer is detached before returning so
    // that it keeps no pointer to a sheet it does not own.
    bool Read(const wxString& path, qbInsertedDocumentKind kind, wxRichTextBuffer& buffer)
    {
        buffer.SetStyleSheet(&m_sheet);
        m_messages.clear();
        const bool read = qbInsertedDocumentReader::Get().ReadDocument(path, kind, *m_project, buffer, m_messages);
        buffer.SetStyleSheet(nullptr);
        return read;
    }

    wxRichTextStyleSheet m_sheet;
};

TEST_F(InsertedDocumentReadingTest, AWordDocumentComesWithItsHeadingStyle)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    WriteText(In("notes.md"), "# Field Notes\n\nThe river ran *low*.\n");
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pandoc").ToStdString(), {"in/notes.md", "-o", "in/notes.docx"},
                        m_folder.Path(), In("notes.docx"), said))
        << said;
    wxRichTextBuffer buffer;
    ASSERT_TRUE(Read(In("notes.docx"), qbInsertedDocumentKind::Word, buffer)) << m_messages;
    // GetText gathers text by position ranges, so these have to be worked out once the paragraphs
    // are in.
    buffer.UpdateRanges();
    const wxString text = buffer.GetText();
    EXPECT_TRUE(text.Contains("Field Notes")) << text;
    // The source had asterisks around "low"; plain text here shows that the emphasis did not come
    // in as characters.
    EXPECT_TRUE(text.Contains("The river ran low.")) << text;
    auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->GetAttributes().GetParagraphStyleName().StartsWith("Heading 1"))
        << first->GetAttributes().GetParagraphStyleName();
    EXPECT_NE(nullptr, m_sheet.FindParagraphStyle(first->GetAttributes().GetParagraphStyleName()))
        << "the style came into the working sheet";

    // Cut short: nothing read, and the reason names the file.
    wxFFile whole(In("notes.docx"), "rb");
    std::string bytes(size_t(whole.Length()), '\0');
    whole.Read(&bytes[0], bytes.size());
    // A docx is a zip package with its directory at the end, so the first half of the bytes has
    // lost it.
    WriteText(In("cut.docx"), bytes.substr(0, bytes.size() / 2));
    wxRichTextBuffer damaged;
    EXPECT_FALSE(Read(In("cut.docx"), qbInsertedDocumentKind::Word, damaged));
    EXPECT_TRUE(m_messages.StartsWith("Sorry,")) << m_messages;
    EXPECT_TRUE(m_messages.Contains("cut.docx")) << m_messages;
}

TEST_F(InsertedDocumentReadingTest, AnHTMLPageComesWithItsParagraphs)
{
    WriteText(In("page.html"), "<html><head><title>Page</title></head><body><h1>Hill</h1>"
                               "<p>We walked <em>far</em>.</p></body></html>");
    wxRichTextBuffer buffer;
    ASSERT_TRUE(Read(In("page.html"), qbInsertedDocumentKind::HTML, buffer)) << m_messages;
    buffer.UpdateRanges();
    EXPECT_TRUE(buffer.GetText().Contains("Hill")) << buffer.GetText();
    // The sentence crosses the em element, so its pieces have to join without a lost or added
    // space.
    EXPECT_TRUE(buffer.GetText().Contains("We walked far.")) << buffer.GetText();
}

} // namespace
} // namespace quobe::test
