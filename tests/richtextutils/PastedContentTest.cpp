/*
 * Checks two repairs made to pasted rich text: start and end tags get new identifiers, so that a
 * pasted pair is not mistaken for its source, and styles named by the content are copied into the
 * receiving sheet with the styles they are based on. The tag tests build paragraphs of marker
 * fields, renew them and read the identifiers back in document order, so that lists from before
 * and after line up by index. The style tests build small source and target sheets and look at
 * which styles arrive, which stay out and which keep their own values.
 */
#include "richtextutils/PastedContent.h"

#include "FootnoteFixtures.h"
#include "SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

// One marker of a tag pair: 'S' start, 'E' end, with its identifier ("" for none).
struct Marker
{
    char kind;
    const char* id;
};

// A paragraph of text holding the markers in order.
void AddMarkers(wxRichTextBuffer& buffer, const std::vector<Marker>& markers)
{
    buffer.AddParagraph("text");
    // Takes the paragraph just added, which is the last child, so the helper also works on a
    // buffer that already has content.
    auto* paragraph = wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
    for (const Marker& marker : markers) {
        auto* field = new wxRichTextField("element");
        field->GetProperties().SetProperty(marker.kind == 'S' ? "StartTag" : "EndTag", wxString("yes"));
        // An empty identifier leaves the property off the field altogether instead of storing an
        // empty one, which is the case of a tag that has no identifier.
        if (*marker.id)
            field->GetProperties().SetProperty("TagId", wxString(marker.id));
        paragraph->AppendChild(field);
    }
    // Fields appended straight to the paragraph have no valid positions until the ranges are
    // worked out again.
    buffer.UpdateRanges();
}

// Casts each direct child of the buffer to a paragraph without checking, so it suits only buffers
// built from paragraphs. A field without an identifier yields "-" and still takes its place, which
// keeps the result in step with the markers.
std::vector<wxString> TagIds(wxRichTextBuffer& buffer)
{
    std::vector<wxString> ids;
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
        for (auto child = static_cast<wxRichTextParagraph*>(node->GetData())->GetChildren().GetFirst(); child;
             child = child->GetNext())
            if (auto* field = wxDynamicCast(child->GetData(), wxRichTextField))
                ids.push_back(field->GetProperties().HasProperty("TagId")
                                  ? field->GetProperties().GetPropertyString("TagId")
                                  : wxString("-"));
    return ids;
}

struct RenewCase
{
    const char* what;
    std::vector<Marker> markers;
    // Counts pairs, not markers: the two nested pairs have four markers and give 2.
    int renewed;
    // For each marker: the index of the marker whose new id it shares, or -1 when it keeps its id.
    std::vector<int> sameAs;
};

TEST(PastedContent, TagPairsAreRenewedTogether)
{
    // In the nested case {0, 1, 1, 0} says that the last marker shares the new identifier of the
    // first, and the third that of the second. An end without a start, and tags without
    // identifiers, are left as they were and count as 0.
    const RenewCase cases[] = {
        {"one pair", {{'S', "A1"}, {'E', "A1"}}, 1, {0, 0}},
        {"the same pair pasted twice", {{'S', "A1"}, {'E', "A1"}, {'S', "A1"}, {'E', "A1"}}, 2, {0, 0, 2, 2}},
        {"nested pairs", {{'S', "A1"}, {'S', "B2"}, {'E', "B2"}, {'E', "A1"}}, 2, {0, 1, 1, 0}},
        {"end without its start", {{'E', "A1"}}, 0, {-1}},
        {"start without an id", {{'S', ""}, {'E', ""}}, 0, {-1, -1}},
    };
    for (const RenewCase& c : cases) {
        SCOPED_TRACE(c.what);
        wxRichTextBuffer buffer;
        AddMarkers(buffer, c.markers);
        const std::vector<wxString> before = TagIds(buffer);
        EXPECT_EQ(RenewElementTagIds(&buffer), c.renewed);
        const std::vector<wxString> after = TagIds(buffer);
        // Must stop the test on a mismatch, as the loop below uses the same index for both lists.
        ASSERT_EQ(after.size(), c.sameAs.size());
        for (size_t i = 0; i < after.size(); ++i) {
            if (c.sameAs[i] < 0) {
                EXPECT_EQ(after[i], before[i]) << i;
                continue;
            }
            // A marker that names its own index is compared with itself in the next check, so for
            // it this line does the work: the identifier has to be new.
            EXPECT_NE(after[i], before[i]) << i;
            EXPECT_EQ(after[i], after[size_t(c.sameAs[i])]) << i;
        }
    }
    // Two pastes of one pair must not end up sharing an identifier.
    wxRichTextBuffer twice;
    // The table cannot show this: {0, 0, 2, 2} ties each end to its start but would also hold if
    // all four markers got the same new identifier.
    AddMarkers(twice, {{'S', "A1"}, {'E', "A1"}, {'S', "A1"}, {'E', "A1"}});
    RenewElementTagIds(&twice);
    EXPECT_NE(TagIds(twice)[0], TagIds(twice)[2]);
    EXPECT_EQ(RenewElementTagIds(nullptr), 0);
}

TEST(PastedContent, PairsInsideANoteAreRenewedAndStoredBack)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new quobe::test::NoteTemplate("footnote"));
    registry.BuildIndex();
    wxRichTextBuffer note;
    // Emptied first so that the note holds only the paragraph of markers added next.
    note.DeleteChildren();
    AddMarkers(note, {{'S', "A1"}, {'E', "A1"}});
    wxRichTextBuffer pasted;
    AddMarkers(pasted, {{'S', "B2"}, {'E', "B2"}});
    wxRichTextField* footnote =
        quobe::test::AddFootnote(wxDynamicCast(pasted.GetChild(0), wxRichTextParagraph), note);
    // The footnote was appended after AddMarkers had set the ranges, so they are worked out once
    // more.
    pasted.UpdateRanges();

    // One pair lies in the body and one inside the note, so the count shows that the search goes
    // into the note's content.
    EXPECT_EQ(2, RenewElementTagIds(&pasted));
    // Reads the note back out of its field, which proves that the new identifiers were stored
    // there and not just changed in a temporary copy.
    wxRichTextFootnote stored = quobe::test::ReadFootnote(footnote);
    wxRichTextBuffer content;
    content.DeleteChildren();
    // The children are cloned because a buffer owns what is appended to it, while the originals
    // still belong to the stored note.
    for (wxRichTextObject* child : stored.GetContent().GetChildren())
        content.AppendChild(child->Clone());
    const std::vector<wxString> ids = TagIds(content);
    ASSERT_EQ(2u, ids.size());
    EXPECT_NE("A1", ids[0]);
    EXPECT_EQ(12u, ids[0].length());
    EXPECT_EQ(ids[0], ids[1]);
}

// The sheet owns the new definition; the returned pointer is only for further settings and is
// valid as long as the sheet keeps the style.
wxRichTextParagraphStyleDefinition* ParagraphStyle(wxRichTextStyleSheet& sheet, const char* name,
                                                   const char* base = "")
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->SetBaseStyle(base);
    sheet.AddParagraphStyle(def);
    return def;
}

TEST(PastedContent, MissingStylesFollowTheContentWithTheirBases)
{
    wxRichTextStyleSheet source;
    // The chain runs from "Quote" to "Body" to "Normal". Nothing refers to "Unused", so it must
    // not be copied.
    ParagraphStyle(source, "Normal");
    ParagraphStyle(source, "Body", "Normal");
    ParagraphStyle(source, "Quote", "Body")->GetStyle().SetLeftIndent(100);
    ParagraphStyle(source, "Unused");
    auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
    source.AddCharacterStyle(emphasis);

    wxRichTextBuffer content;
    wxRichTextAttr quoted;
    quoted.SetParagraphStyleName("Quote");
    content.AddParagraph("quoted", &quoted);
    wxRichTextAttr emphasised;
    emphasised.SetCharacterStyleName("Emphasis");
    content.AddParagraph("plain");
    // "quoted" fills positions 0 to 5 and its paragraph end takes 6, so "plain" starts at 7 and
    // the range covers "pla". The character style is thus found on part of a paragraph only.
    content.SetStyle(wxRichTextRange(7, 9), emphasised);

    wxRichTextStyleSheet target;
    ParagraphStyle(target, "Body")->GetStyle().SetLeftIndent(7);
    // The two are "Quote" and "Emphasis"; the target has its own "Body" already.
    EXPECT_EQ(ReconcilePastedStyles(&content, &source, &target), 2);
    ASSERT_TRUE(target.FindParagraphStyle("Quote"));
    EXPECT_EQ(target.FindParagraphStyle("Quote")->GetStyle().GetLeftIndent(), 100);
    // What the target has already stays as it is, and the chain stops there.
    EXPECT_EQ(target.FindParagraphStyle("Body")->GetStyle().GetLeftIndent(), 7);
    EXPECT_FALSE(target.FindParagraphStyle("Normal"));
    EXPECT_TRUE(target.FindCharacterStyle("Emphasis"));
    EXPECT_FALSE(target.FindParagraphStyle("Unused"));
    // A second run finds nothing left to add, so repeating the call is harmless.
    EXPECT_EQ(ReconcilePastedStyles(&content, &source, &target), 0);

    // Building the content's own sheet also brings "Normal", the base of whatever is made from it.
    wxRichTextStyleSheet own;
    EXPECT_TRUE(BuildStyleSheetForContent(&content, &own, &source));
    EXPECT_TRUE(own.FindParagraphStyle("Normal"));
    EXPECT_TRUE(own.FindParagraphStyle("Body"));
    EXPECT_TRUE(own.FindParagraphStyle("Quote"));
    EXPECT_FALSE(own.FindParagraphStyle("Unused"));
    EXPECT_FALSE(BuildStyleSheetForContent(&content, nullptr, &source));
    EXPECT_FALSE(BuildStyleSheetForContent(&content, &own, nullptr));
}

TEST(PastedContent, StylesWhoseBasesLoopAreCopiedOnce)
{
    // Each style is based on the other. Following bases without remembering the ones already
    // handled would go round forever; the count of 2 shows that each is copied a single time.
    wxRichTextStyleSheet source;
    ParagraphStyle(source, "First", "Second");
    ParagraphStyle(source, "Second", "First");
    wxRichTextBuffer content;
    wxRichTextAttr first;
    first.SetParagraphStyleName("First");
    content.AddParagraph("looped", &first);
    wxRichTextStyleSheet target;
    EXPECT_EQ(ReconcilePastedStyles(&content, &source, &target), 2);
    // The false keeps the lookup to this sheet instead of going on to linked ones.
    EXPECT_TRUE(target.FindParagraphStyle("First", false));
    EXPECT_TRUE(target.FindParagraphStyle("Second", false));
}

} // namespace
