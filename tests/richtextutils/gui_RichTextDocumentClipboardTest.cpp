/*
 * Checks how a rich-text document template turns clipboard text into a new document, and when it
 * declines to. Each test fills the clipboard through PutOnClipboard, then asks the template
 * whether it can create a document and lets it try. The clipboard is one object shared by the
 * whole process, so its open state is checked as well: the template closes what it opened itself,
 * and leaves a clipboard that somebody else holds open as it was.
 */
#include "richtextutils/tsRichTextDocument.h"

#include "RichTextDocumentFixtures.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using quobe::test::StoredRichTextDocument;

// The clipboard takes ownership of the data object, so callers pass a new one and do not delete
// it.
void PutOnClipboard(wxDataObject* data)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
}

class RichTextClipboardTest : public ::testing::Test
{
protected:
    tsRichTextDocumentTemplate m_template{CLASSINFO(StoredRichTextDocument), nullptr, "Text", "text-document",
                                          "txt"};
};

TEST_F(RichTextClipboardTest, TextBecomesADocumentTitledByItsFirstLine)
{
    const wxString firstLine = "abcdefghijklmnopqrstuvwxy";
    PutOnClipboard(new wxTextDataObject("  " + firstLine + "\nsecond line"));
    EXPECT_TRUE(m_template.CanCreateFromClipboard(nullptr));
    EXPECT_FALSE(wxTheClipboard->IsOpened());

    std::unique_ptr<tsDocument> document(m_template.CreateDocumentFromClipboard(nullptr));
    ASSERT_NE(nullptr, document);
    EXPECT_FALSE(wxTheClipboard->IsOpened());
    EXPECT_EQ(firstLine, document->GetTitle());
    auto* richText = wxDynamicCast(document.get(), StoredRichTextDocument);
    ASSERT_NE(nullptr, richText);
    EXPECT_TRUE(richText->IsLoaded());
    EXPECT_FALSE(richText->GetContent().IsEmpty());
    EXPECT_TRUE(richText->GetText().empty());
    wxRichTextBuffer buffer;
    ASSERT_TRUE(richText->LoadIntoBuffer(buffer, nullptr));
    EXPECT_EQ("  " + firstLine + "\nsecond line", buffer.GetText());

    // Twice 25 letters makes 50, so the title is cut to 40 characters plus "...", while the
    // 25-letter line above was kept whole.
    const wxString longLine = firstLine + firstLine;
    PutOnClipboard(new wxTextDataObject(longLine + "\nmore"));
    std::unique_ptr<tsDocument> second(m_template.CreateDocumentFromClipboard(nullptr));
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(longLine.Left(40) + "...", second->GetTitle());
}

TEST_F(RichTextClipboardTest, NothingFromABusyOrTextlessClipboard)
{
    PutOnClipboard(new wxTextDataObject("words"));
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(m_template.CanCreateFromClipboard(nullptr));
    EXPECT_EQ(nullptr, m_template.CreateDocumentFromClipboard(nullptr));
    EXPECT_TRUE(wxTheClipboard->IsOpened());
    wxTheClipboard->Close();

    PutOnClipboard(new wxBitmapDataObject(wxBitmap(4, 4)));
    EXPECT_FALSE(m_template.CanCreateFromClipboard(nullptr));
    EXPECT_EQ(nullptr, m_template.CreateDocumentFromClipboard(nullptr));
    EXPECT_FALSE(wxTheClipboard->IsOpened());
}

} // namespace
