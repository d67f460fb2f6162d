/*
 * Exercises the upkeep of automatic styles on a real wxRichTextBuffer: turning loose formatting
 * into shared styles, applying a changed sheet, merging into another sheet, setting box styles and
 * moving character formatting from paragraphs into their text. The tests share a fixture whose
 * sheet already holds a 12 point Body style and whose buffer starts out empty. They add paragraphs
 * that carry formatting or just a style name, run the operation, then read names and attributes
 * back from both the buffer and the sheet, since the two have to agree.
 */
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include "AutomaticStylesFixtures.h"
#include "StyleFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace quobe::test;
using Names = StyleNames;

class MaintenanceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        buffer.SetStyleSheet(sheet);
        AddBodyStyle(sheet);
        // Clear() removes all content, so the paragraphs a test finds are the ones it put in
        // itself.
        buffer.Clear();
    }

    // Appends one paragraph and gives it exactly these attributes. Style names in them are not
    // resolved: Named("Body") leaves a paragraph with a name but no font size. The box owns the
    // returned paragraph.
    wxRichTextParagraph* Add(wxRichTextParagraphLayoutBox& box, const wxString& text,
                             const wxRichTextAttr& attr)
    {
        box.AddParagraph(text);
        // AddParagraph appends, so the new paragraph is the last child of the box.
        auto* paragraph = wxDynamicCast(box.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        paragraph->SetAttributes(attr);
        // Positions are renumbered after each addition because range based calls such as
        // SetBoxStyle find content by them.
        box.UpdateRanges();
        return paragraph;
    }
    static wxRichTextAttr Named(const wxString& style)
    {
        wxRichTextAttr attr;
        attr.SetParagraphStyleName(style);
        return attr;
    }

    // Declaration order matters: members are initialised in this order, and helper is built from
    // the address of buffer.
    wxRichTextBuffer buffer;
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxAutomaticStylesHelper helper{&buffer};
};

// Loose bold has no paragraph style to build on, so its style is named from "Current", and both
// bold paragraphs share one definition. The complete list of names also shows that the plain
// paragraph caused no style to be added.
TEST_F(MaintenanceTest, LooseFormattingBecomesSharedAutomaticStyles)
{
    wxRichTextParagraph* first = Add(buffer, "one", Bold());
    wxRichTextParagraph* second = Add(buffer, "two", Bold());
    Add(buffer, "plain", wxRichTextAttr());
    wxRichTextObject* run = first->GetChildren().GetFirst()->GetData();
    run->GetAttributes().SetFontStyle(wxFONTSTYLE_ITALIC);
    // The URL belongs to this run alone. It must stay on the text and out of the style, or other
    // text sharing the italic style would become a link too.
    run->GetAttributes().SetURL("target.html");

    bool changed = false, created = false;
    ASSERT_TRUE(helper.DoConvertToAutomaticStyles(sheet, &buffer, changed, created));
    EXPECT_TRUE(changed);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->GetAttributes().GetParagraphStyleName(), "Current + Bold");
    EXPECT_EQ(second->GetAttributes().GetParagraphStyleName(), "Current + Bold");
    EXPECT_EQ(ParagraphStyleNames(*sheet), (Names{"Body", "Current + Bold"}));
    run = first->GetChildren().GetFirst()->GetData();
    EXPECT_EQ(run->GetAttributes().GetCharacterStyleName(), "Current + Italic");
    EXPECT_EQ(run->GetAttributes().GetURL(), "target.html");
    EXPECT_FALSE(sheet->FindCharacterStyle("Current + Italic")->GetStyle().HasURL());

    // Both flags are cleared so that a true left by the first pass cannot be taken for a result of
    // the second. Converting again must find nothing to do.
    changed = created = false;
    helper.DoConvertToAutomaticStyles(sheet, &buffer, changed, created);
    EXPECT_FALSE(created);
    EXPECT_FALSE(changed);

    // A buffer without a style sheet has nowhere to keep new styles, so the conversion reports
    // false.
    wxRichTextBuffer bare;
    EXPECT_FALSE(wxAutomaticStylesHelper(&bare).ConvertToAutomaticStyles());
}

TEST_F(MaintenanceTest, ApplyingTheSheetReachesNestedTextAndKeepsListFacts)
{
    auto* list = new wxRichTextListStyleDefinition("Numbers");
    // The indent tells which level was used: level 1 gives 60 * 2 = 120 and level 2 gives 60 * 3 =
    // 180, the values checked below.
    for (int level = 0; level < 10; ++level)
        list->SetAttributes(level, 60 * (level + 1), 60, wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    sheet->AddListStyle(list);

    wxRichTextParagraph* plain = Add(buffer, "body", Named("Body"));
    wxRichTextAttr listed = Named("Body");
    listed.SetListStyleName("Numbers");
    // The outline level picks the level within the list style. Like the number 7 and the
    // continuation bit, it is set on this paragraph and in neither style, so restyling must not
    // lose it.
    listed.SetOutlineLevel(1);
    listed.SetBulletNumber(7);
    listed.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    wxRichTextParagraph* item = Add(buffer, "item", listed);
    // With no paragraph style name, this paragraph can get its indent from the list style alone.
    wxRichTextAttr bare;
    bare.SetListStyleName("Numbers");
    bare.SetOutlineLevel(2);
    wxRichTextParagraph* unstyled = Add(buffer, "bare", bare);

    auto* textBox = new wxRichTextBox;
    textBox->AddParagraph("in a box");
    wxDynamicCast(textBox->GetChild(0), wxRichTextParagraph)->SetAttributes(Named("Body"));
    plain->AppendChild(textBox);
    // The text box went in after Add had numbered the content, so the ranges are worked out again.
    buffer.UpdateRanges();

    // No paragraph has a font size of its own yet, so a size of 20 afterwards can come only from
    // the changed Body style.
    sheet->FindParagraphStyle("Body")->GetStyle().SetFontPointSize(20);
    ASSERT_TRUE(helper.ApplyStyleSheet(sheet));
    EXPECT_EQ(plain->GetAttributes().GetFontSize(), 20);
    EXPECT_EQ(wxDynamicCast(textBox->GetChild(0), wxRichTextParagraph)->GetAttributes().GetFontSize(), 20);
    const wxRichTextAttr& itemAttr = item->GetAttributes();
    EXPECT_EQ(itemAttr.GetFontSize(), 20);
    EXPECT_EQ(itemAttr.GetLeftIndent(), 120);
    EXPECT_EQ(itemAttr.GetOutlineLevel(), 1);
    EXPECT_EQ(itemAttr.GetBulletNumber(), 7);
    EXPECT_TRUE(itemAttr.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    EXPECT_EQ(unstyled->GetAttributes().GetLeftIndent(), 180);
    EXPECT_EQ(unstyled->GetAttributes().GetListStyleName(), "Numbers");
    EXPECT_FALSE(helper.ApplyStyleSheet(nullptr));
}

TEST_F(MaintenanceTest, ClashingAutomaticStylesAreRenamedWhenMerged)
{
    // Both sheets have a "Body + Bold", but this one is bold and the one in target is italic.
    // Letting either stand for both would change how text looks, so the incoming style takes the
    // free name "Body + Bold (1)" and the paragraphs using it are renamed to match.
    auto* bold = new wxRichTextParagraphStyleDefinition("Body + Bold");
    bold->SetBaseStyle("Body");
    bold->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    sheet->AddParagraphStyle(bold);
    auto* italic = new wxRichTextCharacterStyleDefinition("Current + Italic");
    italic->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    sheet->AddCharacterStyle(italic);
    wxRichTextParagraph* first = Add(buffer, "one", Named("Body + Bold"));
    wxRichTextParagraph* second = Add(buffer, "two", Named("Body + Bold"));
    second->GetChildren().GetFirst()->GetData()->GetAttributes().SetCharacterStyleName("Current + Italic");

    wxRichTextStyleSheet target;
    auto* other = new wxRichTextParagraphStyleDefinition("Body + Bold");
    other->SetBaseStyle("Body");
    other->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    target.AddParagraphStyle(other);

    ASSERT_TRUE(helper.MergeAutomaticStyles(&target));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body + Bold", "Body + Bold (1)"}));
    EXPECT_EQ(target.FindParagraphStyle("Body + Bold (1)")->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
    // The base is carried over as a name only: target has no Body style, and the list of names
    // above shows that merging did not add one.
    EXPECT_EQ(target.FindParagraphStyle("Body + Bold (1)")->GetBaseStyle(), "Body");
    EXPECT_EQ(first->GetAttributes().GetParagraphStyleName(), "Body + Bold (1)");
    EXPECT_EQ(second->GetAttributes().GetParagraphStyleName(), "Body + Bold (1)");
    // Nothing in target has this name, so the character style is copied unchanged and the text
    // keeps referring to it.
    EXPECT_EQ(CharacterStyleNames(target), (Names{"Current + Italic"}));
    EXPECT_EQ(second->GetChildren().GetFirst()->GetData()->GetAttributes().GetCharacterStyleName(),
              "Current + Italic");
    EXPECT_FALSE(helper.MergeAutomaticStyles(nullptr));
}

TEST_F(MaintenanceTest, BoxStylesOnTextBoxesWithoutUndo)
{
    auto* frame = new wxRichTextBoxStyleDefinition("Frame");
    frame->GetStyle().GetTextBoxAttr().GetPadding().GetLeft().SetValue(5);
    frame->GetStyle().SetBackgroundColour(*wxRED);
    sheet->AddBoxStyle(frame);
    wxRichTextParagraph* paragraph = Add(buffer, "x", Named("Body"));
    auto* textBox = new wxRichTextBox;
    textBox->AddParagraph("inside");
    paragraph->AppendChild(textBox);
    buffer.UpdateRanges();

    // The range spans the whole buffer, and the style has to reach a text box nested inside a
    // paragraph. Flags of 0 ask for no undo.
    ASSERT_TRUE(helper.SetBoxStyle(buffer.GetOwnRange(), frame, 0));
    EXPECT_EQ(textBox->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Frame");
    EXPECT_EQ(textBox->GetAttributes().GetTextBoxAttr().GetPadding().GetLeft().GetValue(), 5);
    EXPECT_EQ(textBox->GetAttributes().GetBackgroundColour(), *wxRED);

    // A null definition takes the box style name off again.
    ASSERT_TRUE(helper.SetBoxStyle(buffer.GetOwnRange(), nullptr, 0));
    EXPECT_FALSE(textBox->GetAttributes().GetTextBoxAttr().HasBoxStyleName());
}

TEST_F(MaintenanceTest, CharacterFormattingOfAnAutomaticParagraphStyleMovesIntoTheText)
{
    // This style mixes two kinds of formatting: the weight can move to the text, while the
    // alignment only makes sense on the paragraph.
    auto* boldCentred = new wxRichTextParagraphStyleDefinition("Body + Bold + Centre Alignment");
    boldCentred->SetBaseStyle("Body");
    boldCentred->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    boldCentred->GetStyle().SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    sheet->AddParagraphStyle(boldCentred);
    auto* bold = new wxRichTextParagraphStyleDefinition("Body + Bold");
    bold->SetBaseStyle("Body");
    bold->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    sheet->AddParagraphStyle(bold);

    wxRichTextParagraph* paragraph = Add(buffer, "one ", Named("Body + Bold"));
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    paragraph->AppendChild(new wxRichTextPlainText("two", paragraph, &italic));
    wxRichTextParagraph* centred = Add(buffer, "centred", Named("Body + Bold + Centre Alignment"));
    wxRichTextParagraph* named = Add(buffer, "named", Named("Body"));
    buffer.UpdateRanges();

    wxRichTextFastStyleSheet fastSheet(sheet);
    // The paragraph falls back to the base of its style, and the weight that style supplied goes
    // to the runs: the plain run gets a character style, the italic run keeps its slope and gains
    // bold.
    ASSERT_TRUE(MoveCharacterFormattingToText(paragraph, fastSheet, &buffer, &buffer, -1));
    EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), "Body");
    // Add stored only a style name, so a size of 12 shows that the attributes of Body were applied
    // along with its name.
    EXPECT_EQ(paragraph->GetAttributes().GetFontSize(), 12);
    const wxRichTextObject* first = paragraph->GetChildren().GetFirst()->GetData();
    const wxRichTextObject* last = paragraph->GetChildren().GetLast()->GetData();
    EXPECT_EQ(first->GetAttributes().GetCharacterStyleName(), "Current + Bold");
    EXPECT_EQ(last->GetAttributes().GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(last->GetAttributes().GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(fastSheet.FindCharacterStyle("Current + Bold"));

    // The paragraph formatting stays in an automatic style on the same base.
    ASSERT_TRUE(MoveCharacterFormattingToText(centred, fastSheet, &buffer, &buffer, 0));
    EXPECT_EQ(centred->GetAttributes().GetParagraphStyleName(), "Body + Centre Alignment");
    EXPECT_EQ(centred->GetAttributes().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_EQ(centred->GetChildren().GetFirst()->GetData()->GetAttributes().GetCharacterStyleName(),
              "Current + Bold");

    // Neither paragraph has anything to move: Body is not an automatic style, and centred now uses
    // "Body + Centre Alignment", which holds no character formatting.
    EXPECT_FALSE(MoveCharacterFormattingToText(named, fastSheet, &buffer, &buffer, -1));
    EXPECT_FALSE(MoveCharacterFormattingToText(centred, fastSheet, &buffer, &buffer, -1));
}

} // namespace
