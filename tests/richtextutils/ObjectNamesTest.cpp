// What exporters and importers ask of special objects by kind, and the two structural operations that
// go with them.
#include "richtextutils/ObjectNames.h"

#include "RichTextFixtures.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

namespace {

using quobe::test::ChildAt;
using quobe::test::RichTextTree;

class ObjectNamesTest : public testing::Test
{
protected:
    // Empties the buffer first, so that child indexes and name lists count only what the test
    // itself adds.
    void SetUp() override { buffer.DeleteChildren(); }
    wxRichTextParagraph* Paragraph(const std::string& name = "p") { return t.Paragraph(&buffer, name); }
    // The kind goes into the "object-name" property as well as to the field itself; a field made
    // with t.Field alone lacks that property, which the last test relies on. Without a url no
    // "URL" property is set at all.
    wxRichTextField* Named(wxRichTextParagraph* paragraph, const std::string& kind, const wxString& url = "")
    {
        wxRichTextField* field = t.Field(paragraph, kind);
        field->GetProperties().SetProperty("object-name", wxString(kind));
        if (!url.empty())
            field->GetProperties().SetProperty("URL", url);
        return field;
    }
    std::vector<std::string> Names(wxRichTextCompositeObject* parent)
    {
        std::vector<std::string> names;
        for (wxRichTextObject* child : parent->GetChildren())
            names.push_back(t.Name(child));
        return names;
    }

    RichTextTree t;
    wxRichTextBuffer buffer;
};

TEST_F(ObjectNamesTest, ASoleBoxOrPictureMayStandBesideBookmarksAndEmptyRunsOnly)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "");
    Named(paragraph, "bookmark", "bookmark:b");
    wxRichTextBox* box = t.Box(paragraph, "box");
    // The empty run and the bookmark are passed over, so the box counts as alone; it is no
    // picture, so GetSoleImage finds nothing.
    EXPECT_EQ(box, GetSoleTextBox(paragraph));
    EXPECT_EQ(nullptr, GetSoleImage(paragraph));

    // Each entry adds one object that does count as content, so a paragraph that already holds a
    // box must stop having a sole one.
    const std::vector<std::function<void(wxRichTextParagraph*)>> spoilers = {
        [&](wxRichTextParagraph* p) { t.Box(p, "second box"); },
        [&](wxRichTextParagraph* p) { t.Table(p, "table", 1, 1); },
        [&](wxRichTextParagraph* p) { Named(p, "footnote"); },
        [&](wxRichTextParagraph* p) { t.Text(p, "words"); },
    };
    for (size_t i = 0; i < spoilers.size(); ++i) {
        // A new paragraph for each spoiler keeps one failure from hiding behind the content of
        // another.
        wxRichTextParagraph* other = Paragraph();
        t.Box(other, "box");
        spoilers[i](other);
        EXPECT_EQ(nullptr, GetSoleTextBox(other)) << i;
    }

    wxRichTextParagraph* onlyBookmark = Paragraph();
    Named(onlyBookmark, "bookmark", "bookmark:c");
    EXPECT_EQ(nullptr, GetSoleImage(onlyBookmark));
    wxRichTextImage* image = t.Image(onlyBookmark, "picture");
    EXPECT_EQ(image, GetSoleImage(onlyBookmark));
}

TEST_F(ObjectNamesTest, ContentSiblingsStepOverBookmarksAndEmptyRuns)
{
    wxRichTextParagraph* paragraph = Paragraph();
    wxRichTextPlainText* first = t.Text(paragraph, "first");
    Named(paragraph, "bookmark", "bookmark:b");
    wxRichTextPlainText* last = t.Text(paragraph, "last");
    Named(paragraph, "bookmark", "bookmark:c");
    t.Text(paragraph, "");
    // The bookmark between the two runs is stepped over. After "last" only a bookmark and an empty
    // run remain, so there is no next sibling.
    EXPECT_EQ(last, GetNextContentSibling(first));
    EXPECT_EQ(nullptr, GetNextContentSibling(last));
    EXPECT_EQ(first, GetPreviousContentSibling(last));
    EXPECT_EQ(nullptr, GetPreviousContentSibling(first));
}

TEST_F(ObjectNamesTest, AnAnchorIsTheObjectsIdElseItsFirstChildsAndSaysWhetherThatIsAReference)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "text");
    wxRichTextField* ref = Named(paragraph, "ref");
    ref->GetProperties().SetProperty("Id", wxString("x"));
    bool isReference = false;
    // Neither the paragraph nor its text run has an Id, so the search goes on to the second child,
    // the reference.
    EXPECT_EQ("x", GetObjectAnchorId(paragraph, isReference));
    EXPECT_TRUE(isReference);

    wxRichTextParagraph* marked = Paragraph();
    Named(marked, "bookmark", "bookmark:first");
    Named(marked, "ref")->GetProperties().SetProperty("Id", wxString("second"));
    // The bookmark comes before the reference and wins. The flag is still true from the call
    // above, so this also shows that false is written.
    EXPECT_EQ("first", GetObjectAnchorId(marked, isReference));
    EXPECT_FALSE(isReference);
    marked->GetProperties().SetProperty("Id", wxString("own"));
    // The paragraph's own Id goes before anything its children offer.
    EXPECT_EQ("own", GetObjectAnchorId(marked, isReference));

    // The name is what follows "bookmark:" in the URL; the reference has no URL and gives an empty
    // name.
    EXPECT_EQ("first", GetBookmarkName(ChildAt(marked, 0)));
    EXPECT_EQ("", GetBookmarkName(ChildAt(marked, 1)));
    EXPECT_TRUE(ParagraphHasObjectNamed(marked, "ref"));
    EXPECT_FALSE(ParagraphHasObjectNamed(marked, "footnote"));
}

TEST_F(ObjectNamesTest, AnIdIsFoundInsideATextBoxAndComparedExactly)
{
    t.Text(Paragraph(), "before");
    wxRichTextBox* box = t.Box(Paragraph(), "box");
    // The image lies two paragraphs deep: buffer, paragraph, box, paragraph "inside", image.
    wxRichTextImage* image = t.Image(t.Paragraph(box, "inside"), "picture");
    image->GetProperties().SetProperty("Id", wxString("Fig1"));
    EXPECT_EQ(image, FindObjectWithId(&buffer, "Fig1"));
    EXPECT_EQ(nullptr, FindObjectWithId(&buffer, "fig1"));
    // Objects without an Id must not match an empty one, or the search would return the first of
    // them.
    EXPECT_EQ(nullptr, FindObjectWithId(&buffer, ""));
}

TEST_F(ObjectNamesTest, AnUnwrappedBoxsParagraphsFollowTheOneThatHeldIt)
{
    wxRichTextParagraph* holder = Paragraph("holder");
    wxRichTextBox* box = t.Box(holder, "box");
    for (const char* name : {"one", "two", "three"})
        t.Text(t.Paragraph(box, name), name);
    Paragraph("after");
    EXPECT_TRUE(UnwrapTextBox(box));
    // The box's paragraphs land right after "holder", in their old order and ahead of "after"; the
    // holder stays behind, empty.
    EXPECT_EQ((std::vector<std::string>{"holder", "one", "two", "three", "after"}), Names(&buffer));
    EXPECT_TRUE(holder->GetChildren().IsEmpty());
    // The moved paragraphs must point to the buffer, since their former parent was the box.
    for (wxRichTextObject* child : buffer.GetChildren())
        EXPECT_EQ(&buffer, child->GetParent());

    // A box that sits in no paragraph is left alone.
    wxRichTextBox loose;
    EXPECT_FALSE(UnwrapTextBox(&loose));
    EXPECT_FALSE(UnwrapTextBox(nullptr));
}

TEST_F(ObjectNamesTest, NamedFieldsBecomeTheirNamesInBrackets)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "See");
    Named(paragraph, "footnote");
    wxRichTextField* unnamed = t.Field(paragraph, "plain field");
    t.Text(paragraph, "end");
    // Gives the objects their character positions before the replacement works on the tree.
    buffer.UpdateRanges();
    EXPECT_TRUE(ReplaceSpecialObjectsWithNames(&buffer));
    // The count stays at four because a run takes the footnote's place one for one.
    ASSERT_EQ(4u, paragraph->GetChildCount());
    auto* replaced = wxDynamicCast(ChildAt(paragraph, 1), wxRichTextPlainText);
    ASSERT_NE(nullptr, replaced);
    EXPECT_EQ("(footnote)", replaced->GetText());
    EXPECT_EQ(paragraph, replaced->GetParent());
    // The field without "object-name" is still the very same object, not a copy or a text.
    EXPECT_EQ(unnamed, ChildAt(paragraph, 2));
}

} // namespace
