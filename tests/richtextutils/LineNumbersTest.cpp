/*
 * Checks how objects at any depth of a buffer are traced back to their top-level paragraph, as a
 * number and as a path of child indexes. Both tests use the nested buffer the fixture builds.
 */
#include "richtextutils/wxRichTextLineNumbers.h"

#include <gtest/gtest.h>

namespace {

// Five top-level paragraphs; the fifth holds a text box whose paragraph holds a run.
class LineNumbersTest : public testing::Test
{
protected:
    LineNumbersTest()
    {
        // Cleared so that p0 to p4 sit at indexes 0 to 4, whatever a new buffer holds.
        buffer.DeleteChildren();
        for (int i = 0; i < 5; ++i)
            buffer.AddParagraph(wxString::Format("p%d", i));
        fifth = wxDynamicCast(buffer.GetChild(4), wxRichTextParagraph);
        box = new wxRichTextBox(fifth);
        box->DeleteChildren();
        box->AddParagraph("inside");
        fifth->AppendChild(box);
        inner = wxDynamicCast(box->GetChild(0), wxRichTextParagraph)->GetChild(0);
        buffer.UpdateRanges();
    }

    wxRichTextBuffer buffer;
    wxRichTextParagraph* fifth = nullptr;
    wxRichTextBox* box = nullptr;
    wxRichTextObject* inner = nullptr;
};

TEST_F(LineNumbersTest, NestedObjectsTakeTheNumberOfTheirTopLevelParagraph)
{
    wxRichTextLineNumbers numbers;
    // Before the first Build the answer is 0; afterwards an object that was not found gives -1.
    EXPECT_EQ(0, numbers.GetNumber(fifth));
    numbers.Build(&buffer);
    EXPECT_EQ(5, numbers.GetCount());
    EXPECT_EQ(4, numbers.GetNumber(fifth->GetChild(0)));
    EXPECT_EQ(4, numbers.GetNumber(inner));
    wxRichTextBuffer other;
    EXPECT_EQ(-1, numbers.GetNumber(&other));

    wxRichTextBuffer empty;
    empty.DeleteChildren();
    numbers.Build(&empty);
    // Building again forgets the earlier buffer's objects.
    EXPECT_EQ(-1, numbers.GetNumber(fifth));
}

TEST_F(LineNumbersTest, LocationPathsLeadFromTheTopLevelParagraph)
{
    // The fifth paragraph's first child is its text run, so the box is child 1; a run stands for
    // its paragraph.
    EXPECT_EQ("1.0", GetObjectLocationPath(inner));
    EXPECT_EQ("1.0", GetObjectLocationPath(inner->GetParent()));
    EXPECT_EQ("", GetObjectLocationPath(box));
    EXPECT_EQ("", GetObjectLocationPath(fifth));
    EXPECT_EQ("", GetObjectLocationPath(fifth->GetChild(0)));
    // Paragraph 4, its child 1 (the box), the box's paragraph 0 and its run 0. The location path
    // leaves out the first and last steps.
    EXPECT_EQ("4.1.0.0", GetObjectPathText(&buffer, inner));
    EXPECT_EQ("", GetObjectPathText(box, fifth));
}

} // namespace
