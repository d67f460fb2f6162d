// Links and identifiers read from any object, and the walkers that rename link files and mend the case of
// links to ids, inside text boxes, tables and notes too.
#include "richtextutils/wxRichTextLinkSpec.h"

#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"
#include "FootnoteFixtures.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

namespace {

using quobe::test::AddFootnote;
using quobe::test::ChildAt;
using quobe::test::NoteTemplate;
using quobe::test::ReadFootnote;
using quobe::test::RichTextTree;

// Whether the run is a link or a bookmark depends on the URL alone: one that starts with
// "bookmark:" marks a place, others point somewhere.
wxRichTextPlainText* Linked(RichTextTree& t, wxRichTextParagraph* paragraph, const wxString& url)
{
    wxRichTextPlainText* run = t.Text(paragraph, "link");
    wxRichTextAttr attributes;
    attributes.SetURL(url);
    run->SetAttributes(attributes);
    return run;
}

class LinkTargetWalkersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        registry.Add(new NoteTemplate("footnote"));
        // The index is built after the template is added, so that notes made by the tests can be
        // resolved by name.
        registry.BuildIndex();
        buffer.DeleteChildren();
    }
    // Appends a new paragraph with each call, so tests that need the same one twice must keep the
    // pointer.
    wxRichTextParagraph* Paragraph() { return t.Paragraph(&buffer, "p"); }

    wxRichTextSpecialObjectTemplates registry;
    RichTextTree t;
    wxRichTextBuffer buffer;
};

TEST_F(LinkTargetWalkersTest, IdsComeFromTheObjectThenItsChildren)
{
    wxRichTextParagraph* paragraph = Paragraph();
    t.Text(paragraph, "plain");
    Linked(t, paragraph, "bookmark:mark");
    wxRichTextPlainText* named = t.Text(paragraph, "named");
    named->GetProperties().SetProperty("Id", wxString("run-id"));
    Linked(t, paragraph, "http://example.org");

    EXPECT_EQ((wxArrayString{}), CollectObjectIds(nullptr));
    const wxArrayString ids = CollectObjectIds(paragraph);
    ASSERT_EQ(2u, ids.GetCount());
    // Document order: the bookmark's name comes without its prefix, then the run's Id property.
    // The plain run and the web link contribute nothing.
    EXPECT_EQ("mark", ids[0]);
    EXPECT_EQ("run-id", ids[1]);
    // The object's own id goes in front of its children's, so the first entry changes from "mark"
    // to "para".
    paragraph->GetProperties().SetProperty("Id", wxString("para"));
    EXPECT_EQ("para", CollectObjectIds(paragraph)[0]);
    EXPECT_TRUE(HasObjectId(paragraph, "run-id"));
    // Ids are compared with their case, which is why links spelled differently need mending at
    // all.
    EXPECT_FALSE(HasObjectId(paragraph, "RUN-ID"));
    EXPECT_EQ("run-id", GetObjectIdOrBookmark(named));
    EXPECT_TRUE(IsBookmarkLink(ChildAt(paragraph, 1)));
    EXPECT_FALSE(IsBookmarkLink(named));
}

TEST_F(LinkTargetWalkersTest, TheFirstIdAndALinkTargetAreFoundInsideTextBoxes)
{
    t.Text(Paragraph(), "nothing here");
    wxRichTextBox* box = t.Box(Paragraph(), "box");
    wxRichTextParagraph* inside = t.Paragraph(box, "inside");
    // The only id in the buffer lies inside the box, so finding it proves that the search goes
    // down into nested containers.
    Linked(t, inside, "bookmark:boxed");
    EXPECT_EQ("boxed", GetFirstObjectId(&buffer));
    // A bookmark is no target; a link to one is.
    EXPECT_FALSE(ContainerHasLinkTarget(&buffer));
    Linked(t, t.Paragraph(box, "more"), "#boxed");
    EXPECT_TRUE(ContainerHasLinkTarget(&buffer));

    wxRichTextBuffer empty;
    empty.DeleteChildren();
    EXPECT_EQ("", GetFirstObjectId(&empty));
}

TEST_F(LinkTargetWalkersTest, RenamedFilesKeepTheirAnchorsAndCaseMatters)
{
    wxRichTextParagraph* paragraph = Paragraph();
    wxRichTextPlainText* withAnchor = Linked(t, paragraph, "old.html#top");
    wxRichTextPlainText* whole = Linked(t, paragraph, "old.html");
    wxRichTextPlainText* otherCase = Linked(t, paragraph, "OLD.html");
    // The old name stands behind the hash here, as an anchor. Only the part before it counts as
    // the file, so this link stays as it is.
    wxRichTextPlainText* elsewhere = Linked(t, paragraph, "keep.html#old.html");
    // In a note as well.
    wxRichTextBuffer note;
    note.DeleteChildren();
    note.AddParagraph("x");
    wxRichTextAttr link;
    link.SetURL("old.html#n1");
    // The link is set before the note is added, because the test later reads the note from the
    // field and not from this buffer.
    ChildAt(note.GetChild(0), 0)->SetAttributes(link);
    wxRichTextField* footnote = AddFootnote(paragraph, note);

    wxStringToStringHashMap names;
    // With no names to replace nothing is touched. With one, three links change: with an anchor,
    // without one and inside the note.
    EXPECT_EQ(0, RenameLinkTargets(&buffer, names));
    names["old.html"] = "new.html";
    EXPECT_EQ(3, RenameLinkTargets(&buffer, names));
    EXPECT_EQ("new.html#top", withAnchor->GetAttributes().GetURL());
    EXPECT_EQ("new.html", whole->GetAttributes().GetURL());
    EXPECT_EQ("OLD.html", otherCase->GetAttributes().GetURL());
    EXPECT_EQ("keep.html#old.html", elsewhere->GetAttributes().GetURL());
    // Reads the note out of the field again. The new name is there only if the walker stored the
    // changed note back, not merely edited a temporary copy.
    wxRichTextFootnote stored = ReadFootnote(footnote);
    wxRichTextParagraphLayoutBox& content = stored.GetContent();
    ASSERT_FALSE(content.GetChildren().IsEmpty());
    EXPECT_EQ("new.html#n1", ChildAt(content.GetChild(0), 0)->GetAttributes().GetURL());
}

TEST_F(LinkTargetWalkersTest, LinksToIdsTakeTheSpellingTheIdsHave)
{
    wxRichTextParagraph* paragraph = Paragraph();
    paragraph->GetProperties().SetProperty("Id", wxString("Intro"));
    wxRichTextPlainText* lower = Linked(t, paragraph, "#intro");
    wxRichTextPlainText* other = Linked(t, paragraph, "#Other");
    // The text after the semicolon is not part of the id: it must not hinder the match and has to
    // survive the change.
    wxRichTextPlainText* styled = Linked(t, paragraph, "#CHAPTER2;linkstyle:Link");
    wxRichTextPlainText* exact = Linked(t, paragraph, "#Intro");
    Linked(t, Paragraph(), "bookmark:Chapter2");

    // A second object with the id the bookmark already gives, so that the collected list has a
    // duplicate to suppress.
    wxRichTextPlainText* again = t.Text(paragraph, "again");
    again->GetProperties().SetProperty("Id", wxString("Chapter2"));
    // The walk reads inline objects: the paragraph's own id is not among them.
    wxArrayString ids;
    CollectLinkIds(&buffer, ids);
    EXPECT_EQ((wxArrayString{1, "Chapter2"}), ids) << "each once";

    // Only "#intro" changes. "#Intro" is already right and is not counted, "#Other" matches no id,
    // and "#CHAPTER2" has to wait because its id is not in the list passed in.
    EXPECT_EQ(1, FixLinkIdCase(&buffer, wxArrayString{1, "Intro"}));
    EXPECT_EQ("#Intro", GetObjectURL(lower));
    EXPECT_EQ("#Other", GetObjectURL(other));
    // This form takes the ids from the buffer itself, so "Chapter2" is now known and the remaining
    // link is mended.
    EXPECT_EQ(1, FixLinkCase(&buffer));
    EXPECT_EQ("#Chapter2;linkstyle:Link", GetObjectURL(styled));
    EXPECT_EQ("#Intro", GetObjectURL(exact));
    EXPECT_EQ(0, FixLinkCase(&buffer)) << "nothing left to mend";
}

} // namespace
