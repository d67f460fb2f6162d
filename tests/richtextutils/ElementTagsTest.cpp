// Element pairs in text: what lies between a start and its end copied out or deleted with them, and
// marker objects taken out again.
#include "richtextutils/ElementTags.h"

#include "RichTextFixtures.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

namespace {

using quobe::test::RichTextTree;

// Gives each test its own buffer, with helpers that add named objects and write the buffer out as
// one line of text for comparison.
class ElementTagsTest : public testing::Test
{
protected:
    // Leaves the buffer with no paragraphs at all, so Layout shows only what the test has added.
    void SetUp() override { buffer.DeleteChildren(); }

    wxRichTextParagraph* Paragraph(const std::string& name) { return t.Paragraph(&buffer, name); }
    wxRichTextField* Tag(wxRichTextParagraph* paragraph, bool start, const wxString& kind = "element",
                         const wxString& tag = "span")
    {
        // The field's name is "start" or "end" whatever its kind and tag, and that name is what
        // Layout prints. A marker and an element therefore look alike there.
        wxRichTextField* field = t.Field(paragraph, start ? "start" : "end", kind);
        wxRichTextProperties& properties = field->GetProperties();
        properties.SetProperty("object-name", kind);
        properties.SetProperty("ActualTag", tag);
        properties.SetProperty(start ? "StartTag" : "EndTag", wxString("yes"));
        return field;
    }
    // Each paragraph's objects by name, "|" between paragraphs.
    std::string Layout(wxRichTextParagraphLayoutBox& container)
    {
        // The bar is added only once there is some text, so an empty paragraph at the very front
        // leaves no trace, while a later one does.
        std::string text;
        for (wxRichTextObject* paragraph : container.GetChildren()) {
            if (!text.empty())
                text += "|";
            std::string line;
            // The cast result is used directly, so each direct child of the container has to be a
            // paragraph. Text runs are shown by their text and other objects by name, which means
            // the inside of a box is not shown.
            for (wxRichTextObject* child : wxDynamicCast(paragraph, wxRichTextParagraph)->GetChildren()) {
                auto* run = wxDynamicCast(child, wxRichTextPlainText);
                line += (line.empty() ? "" : " ") + (run ? run->GetText().utf8_string() : t.Name(child));
            }
            text += line;
        }
        return text;
    }

    RichTextTree t;
    wxRichTextBuffer buffer;
};

TEST_F(ElementTagsTest, ParagraphsAndContainersAreAskedForAStartOrAnEndOfATag)
{
    wxRichTextParagraph* paragraph = Paragraph("p");
    t.Text(paragraph, "text");
    Tag(paragraph, true);
    EXPECT_TRUE(ParagraphHasElementTag(paragraph, "span", true));
    EXPECT_FALSE(ParagraphHasElementTag(paragraph, "span", false));
    EXPECT_FALSE(ParagraphHasElementTag(paragraph, "div", true));
    EXPECT_TRUE(ContainerHasElementTag(&buffer, "span", true));
    // A text box is not looked into.
    wxRichTextBox* box = t.Box(Paragraph("holder"), "box");
    // This is the only end of a span in the buffer, so the check below can fail to find it only
    // because the box is skipped.
    Tag(t.Paragraph(box, "inside"), false);
    EXPECT_FALSE(ContainerHasElementTag(&buffer, "span", false));
}

TEST_F(ElementTagsTest, ContentBetweenTagsAcrossParagraphsIsCopiedWithoutBlankOnes)
{
    wxRichTextParagraph* first = Paragraph("first");
    t.Text(first, "before");
    wxRichTextField* start = Tag(first, true);
    t.Text(first, "inside one");
    t.Text(t.Paragraph(&buffer, "middle"), "whole middle");
    t.Text(t.Paragraph(&buffer, "blank"), "   ");
    wxRichTextParagraph* last = Paragraph("last");
    t.Text(last, "end part");
    wxRichTextField* end = Tag(last, false);
    t.Text(last, "after");
    // The ranges are brought up to date once all objects are in place, before the functions under
    // test run.
    buffer.UpdateRanges();

    wxRichTextBuffer copy;
    copy.DeleteChildren();
    ASSERT_TRUE(CopyElementContent(start, end, &copy));
    // The first and last paragraphs give only the part between the tags, the middle one is copied
    // whole, and the one holding three blanks is dropped: four source paragraphs become three.
    EXPECT_EQ("inside one|whole middle|end part", Layout(copy));
    EXPECT_EQ("before start inside one|whole middle|   |end part end after", Layout(buffer)) << "unchanged";

    ASSERT_TRUE(DeleteElementWithContent(start, end, true));
    // Both tags and everything between them are gone, including the two paragraphs in the middle.
    // What is left of the first and last paragraphs is not joined, so two paragraphs remain.
    EXPECT_EQ("before|after", Layout(buffer));
}

TEST_F(ElementTagsTest, TagsInOneParagraphKeepTheRestOfIt)
{
    wxRichTextParagraph* paragraph = Paragraph("p");
    t.Text(paragraph, "keep");
    wxRichTextField* start = Tag(paragraph, true);
    t.Text(paragraph, "wrapped");
    wxRichTextField* end = Tag(paragraph, false);
    t.Text(paragraph, "too");
    buffer.UpdateRanges();
    wxRichTextBuffer copy;
    copy.DeleteChildren();
    ASSERT_TRUE(CopyElementContent(start, end, &copy));
    EXPECT_EQ("wrapped", Layout(copy));
    ASSERT_TRUE(DeleteElementWithContent(start, end, true));
    // The runs on either side stay in the same paragraph; the space in the expected text comes
    // from Layout.
    EXPECT_EQ("keep too", Layout(buffer));

    // With only blanks left, the paragraph goes when asked; blank content copies to nothing.
    wxRichTextParagraph* blank = Paragraph("blank");
    // This blank lies before the start tag, so the paragraph still holds something after the
    // deletion, but nothing that can be seen.
    t.Text(blank, " ");
    wxRichTextField* s2 = Tag(blank, true);
    t.Text(blank, "  ");
    wxRichTextField* e2 = Tag(blank, false);
    buffer.UpdateRanges();
    wxRichTextBuffer nothing;
    nothing.DeleteChildren();
    // Copying succeeds although there is nothing to copy; the result tells whether the pair was
    // suitable, not whether content was found.
    ASSERT_TRUE(CopyElementContent(s2, e2, &nothing));
    EXPECT_TRUE(nothing.GetChildren().IsEmpty());
    ASSERT_TRUE(DeleteElementWithContent(s2, e2, true));
    // If the blank paragraph had been kept, a "|" would follow here.
    EXPECT_EQ("keep too", Layout(buffer));
}

TEST_F(ElementTagsTest, UnsuitedObjectsChangeNothing)
{
    wxRichTextParagraph* paragraph = Paragraph("p");
    wxRichTextField* start = Tag(paragraph, true);
    t.Text(paragraph, "text");
    wxRichTextField* end = Tag(paragraph, false);
    wxRichTextBox* box = t.Box(Paragraph("holder"), "box");
    // An end tag of the right kind and name, but inside a text box and so in a different container
    // from the start.
    wxRichTextField* boxed = Tag(t.Paragraph(box, "inside"), false);
    buffer.UpdateRanges();
    // Taken before the refused calls, so one comparison at the end shows that none of them altered
    // the buffer.
    const std::string before = Layout(buffer);
    wxRichTextBuffer copy;
    copy.DeleteChildren();
    EXPECT_FALSE(CopyElementContent(start, boxed, &copy)) << "another container";
    EXPECT_FALSE(DeleteElementWithContent(start, boxed, true));
    EXPECT_FALSE(DeleteElementWithContent(end, start, true)) << "the end before its start";
    EXPECT_FALSE(DeleteElementWithContent(start, nullptr, true));
    EXPECT_FALSE(CopyElementContent(paragraph, end, &copy)) << "a paragraph is not in a paragraph";
    EXPECT_EQ(before, Layout(buffer));
    EXPECT_TRUE(copy.GetChildren().IsEmpty());
}

TEST_F(ElementTagsTest, MarkersAreRemovedAndTheTextTheyWrappedStays)
{
    wxRichTextParagraph* paragraph = Paragraph("p");
    // Objects of kind "marker" are mixed with a pair of kind "element", which must survive the
    // removal.
    Tag(paragraph, true, "marker", "marker");
    t.Text(paragraph, "Hi.");
    Tag(paragraph, false, "marker", "marker");
    Tag(paragraph, true);
    t.Text(paragraph, "Yes!");
    Tag(paragraph, false);
    wxRichTextBox* box = t.Box(Paragraph("holder"), "box");
    wxRichTextParagraph* inside = t.Paragraph(box, "inside");
    Tag(inside, true, "marker", "marker");
    t.Text(inside, "boxed");
    Tag(inside, false, "marker", "marker");
    buffer.UpdateRanges();
    // Two markers in the paragraph and two inside the box make four, so boxes are entered here,
    // unlike in ContainerHasElementTag. The count is what proves it, since Layout prints the box
    // by name only.
    EXPECT_EQ(4, RemoveMarkers(&buffer, nullptr));
    EXPECT_EQ("Hi. start Yes! end|box", Layout(buffer));
    // A second run finds nothing left to remove.
    EXPECT_EQ(0, RemoveMarkers(&buffer, nullptr));
}

} // namespace
