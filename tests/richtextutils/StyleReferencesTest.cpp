/*
 * Checks that style names are collected from, and renamed in, a whole tree of rich text content,
 * including a nested text box and a footnote whose text lives outside the tree. The fixture builds
 * one buffer with named and automatic styles in these places and installs a global hook through
 * which the passes reach the note. The hook counts stores, which tells a pass that only reads from
 * one that changed the note.
 */
#include "richtextutils/StyleReferences.h"

#include "StyleFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Names = quobe::test::StyleNames;
using quobe::test::AddStyledParagraph;
using quobe::test::AddStyledText;
using quobe::test::ToNames;

// Notes of test footnotes live beside the tree, keyed by their field; the hook hands them to the passes
// and counts what is written back.
std::map<const wxRichTextObject*, std::unique_ptr<wxRichTextBuffer>> g_notes;
int g_stores = 0;

// Runs the pass on the note's own buffer, so a rename is visible there at once and a store only
// needs counting. False means the object has no note here.
bool VisitTestFootnote(wxRichTextObject* object,
                       const std::function<void(wxRichTextParagraphLayoutBox&)>& pass, bool store)
{
    auto it = g_notes.find(object);
    if (it == g_notes.end())
        return false;
    pass(*it->second);
    if (store)
        ++g_stores;
    return true;
}

class StyleReferencesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        NestedStyleContentHooks hooks;
        hooks.visitFootnote = VisitTestFootnote;
        SetNestedStyleContentHooks(hooks);
        // The counter is global and would otherwise carry over from the test before.
        g_stores = 0;

        buffer.DeleteChildren();
        first = AddStyledParagraph(buffer, "Body");
        AddStyledText(first, "Strong");
        AddStyledText(first, "Strong+1");
        box = new wxRichTextBox(first);
        box->GetAttributes().GetTextBoxAttr().SetBoxStyleName("Frame+2");
        first->AppendChild(box);
        box->DeleteChildren();
        inBox = AddStyledParagraph(*box, "Body+1");
        inBox->GetAttributes().SetListStyleName("Numbers");
        footnote = new wxRichTextField("test-footnote", first);
        first->AppendChild(footnote);
        auto note = std::make_unique<wxRichTextBuffer>();
        note->DeleteChildren();
        noteText = AddStyledText(AddStyledParagraph(*note, "Note"), "Note+1");
        g_notes[footnote] = std::move(note);
        // Body a second time, to show that a repeated name is collected once; the paragraph after
        // it has no style and must not add an empty name.
        AddStyledParagraph(buffer, "Body");
        AddStyledParagraph(buffer, "");
    }
    void TearDown() override
    {
        // The keys are addresses of fields in the buffer, which is destroyed after this; a stale
        // entry could match a later field at the same address.
        g_notes.clear();
        SetNestedStyleContentHooks(NestedStyleContentHooks());
    }

    wxRichTextBuffer buffer;
    wxRichTextParagraph *first = nullptr, *inBox = nullptr;
    wxRichTextBox* box = nullptr;
    wxRichTextField* footnote = nullptr;
    wxRichTextPlainText* noteText = nullptr;
};

TEST_F(StyleReferencesTest, CollectsEachNameOnceByKind)
{
    // Order is compared too: Note comes before Body+1 although the box stands ahead of the
    // footnote in its paragraph.
    const struct
    {
        StyleNameKind kind;
        Names paragraphs, characters, boxes, lists;
    } cases[] = {
        {StyleNameKind::All,
         {"Body", "Note", "Body+1"},
         {"Strong", "Strong+1", "Note+1"},
         {"Frame+2"},
         {"Numbers"}},
        {StyleNameKind::Named, {"Body", "Note"}, {"Strong"}, {}, {"Numbers"}},
        {StyleNameKind::Automatic, {"Body+1"}, {"Strong+1", "Note+1"}, {"Frame+2"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        wxArrayString paragraphs, characters, boxes, lists;
        CollectUsedStyleNames(&buffer, paragraphs, characters, boxes, lists, c.kind);
        EXPECT_EQ(ToNames(paragraphs), c.paragraphs);
        EXPECT_EQ(ToNames(characters), c.characters);
        EXPECT_EQ(ToNames(boxes), c.boxes);
        EXPECT_EQ(ToNames(lists), c.lists);
    }
    EXPECT_EQ(g_stores, 0);
    wxArrayString paragraphs, characters, boxes;
    CollectUsedAutomaticStyleNames(&buffer, paragraphs, characters, boxes);
    EXPECT_EQ(ToNames(characters), (Names{"Strong+1", "Note+1"}));
}

TEST_F(StyleReferencesTest, RenamesReachTextBoxesAndNotes)
{
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew, boxOld, boxNew, listOld, listNew;
    // Empty rename lists succeed and must not cause the note to be stored.
    EXPECT_TRUE(RenameStyleReferences(&buffer, paragraphOld, paragraphNew, characterOld, characterNew, boxOld,
                                      boxNew, listOld, listNew));
    EXPECT_EQ(g_stores, 0);

    // Old and new arrays run in parallel: the name at an index in one becomes the name at that
    // index in the other.
    paragraphOld.Add("Body+1");
    paragraphNew.Add("Body+7");
    characterOld.Add("Note+1");
    characterNew.Add("Note+3");
    boxOld.Add("Frame+2");
    boxNew.Add("Frame+5");
    listOld.Add("Numbers");
    listNew.Add("Numbers_1");
    EXPECT_TRUE(RenameStyleReferences(&buffer, paragraphOld, paragraphNew, characterOld, characterNew, boxOld,
                                      boxNew, listOld, listNew));
    // Names match as a whole: renaming Body+1 leaves Body alone.
    EXPECT_EQ(first->GetAttributes().GetParagraphStyleName(), "Body");
    EXPECT_EQ(inBox->GetAttributes().GetParagraphStyleName(), "Body+7");
    EXPECT_EQ(inBox->GetAttributes().GetListStyleName(), "Numbers_1");
    EXPECT_EQ(box->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Frame+5");
    EXPECT_EQ(noteText->GetAttributes().GetCharacterStyleName(), "Note+3");
    EXPECT_EQ(g_stores, 1);
}

// The position of the plus does not matter and nothing has to surround it.
TEST(AutomaticStyleNameTest, APlusAnywhereMakesANameAutomatic)
{
    EXPECT_TRUE(IsAutomaticStyleName("Body+1"));
    EXPECT_TRUE(IsAutomaticStyleName("+"));
    EXPECT_FALSE(IsAutomaticStyleName("Body"));
    EXPECT_FALSE(IsAutomaticStyleName(""));
}

} // namespace
