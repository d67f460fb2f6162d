/*
 * Tests how one style sheet is merged into another, from plain copying and overwriting by name,
 * through replacing a whole sheet, to merging with renaming. In a renaming merge a style that
 * clashes with a different one of the same name is added under a numbered name, and the old and
 * new names are reported in parallel arrays. The last tests apply such a merge to buffers and
 * check that references in the content and between the styles follow the renames. Small builders
 * fill the sheets, which own the definitions they return.
 */
#include "richtextutils/StyleSheetMerging.h"

#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/StyleReferences.h"

#include "StyleFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Names = quobe::test::StyleNames;
using quobe::test::ParagraphStyleNames;
using quobe::test::ToNames;

// A size of 0 leaves the font size unset, so the style takes it from its base. The sheet owns the
// definition; the returned pointer is for further changes or later checks.
wxRichTextParagraphStyleDefinition* Paragraph(wxRichTextStyleSheet& sheet, const wxString& name,
                                              const wxString& base = wxString(), int size = 0)
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->SetBaseStyle(base);
    if (size)
        def->GetStyle().SetFontPointSize(size);
    sheet.AddParagraphStyle(def);
    return def;
}

wxRichTextCharacterStyleDefinition* Character(wxRichTextStyleSheet& sheet, const wxString& name, bool bold)
{
    auto* def = new wxRichTextCharacterStyleDefinition(name);
    // Not bold is set as an explicit normal weight, so two styles that differ in this flag differ
    // in a value and not just in whether the weight is present.
    def->GetStyle().SetFontWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    sheet.AddCharacterStyle(def);
    return def;
}

wxRichTextListStyleDefinition* List(wxRichTextStyleSheet& sheet, const wxString& name, int indent)
{
    auto* def = new wxRichTextListStyleDefinition(name);
    // Fills all ten levels with growing indents: for an indent of 60, level 0 gets 60 and level 9
    // gets 600.
    for (int level = 0; level < 10; ++level)
        def->SetAttributes(level, indent * (level + 1), indent, wxTEXT_ATTR_BULLET_STYLE_ARABIC);
    sheet.AddListStyle(def);
    return def;
}

wxRichTextBoxStyleDefinition* Box(wxRichTextStyleSheet& sheet, const wxString& name, int margin)
{
    auto* def = new wxRichTextBoxStyleDefinition(name);
    // Only the left margin is set, in tenths of a millimetre, so two boxes with different margins
    // differ in this one value.
    def->GetStyle().GetTextBoxAttr().GetMargins().GetLeft().SetValue(margin, wxTEXT_ATTR_UNITS_TENTHS_MM);
    sheet.AddBoxStyle(def);
    return def;
}

// A missing sheet on either side is reported by the result.
TEST(MergeStyleSheetsTest, NullSheetsFail)
{
    wxRichTextStyleSheet sheet;
    EXPECT_FALSE(MergeStyleSheets(nullptr, &sheet, true, false, false));
    EXPECT_FALSE(MergeStyleSheets(&sheet, nullptr, true, false, false));
    EXPECT_FALSE(MergeStyleSheetsFiltered(nullptr, &sheet, true, true, true));
    EXPECT_FALSE(ReplaceStyleSheet(&sheet, nullptr));
}

TEST(MergeStyleSheetsTest, CopiesMissingStylesAndOverwritesOnlyWhenAsked)
{
    wxRichTextStyleSheet source, target;
    auto* sourceBody = Paragraph(source, "Body", "", 12);
    sourceBody->SetNextStyle("Body");
    sourceBody->SetDescription("from source");
    Paragraph(source, "Quote", "Body", 10);
    List(source, "Bullets", 60);
    Box(source, "Sidebar", 20);
    Character(source, "Strong", true);
    auto* targetBody = Paragraph(target, "Body", "", 11);
    auto* targetBullets = List(target, "Bullets", 40);

    // Without overwriting, Body keeps its 11 points and Bullets its indent of 40; only styles
    // whose names the target lacks are copied.
    EXPECT_TRUE(MergeStyleSheets(&source, &target, false, false, false));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body", "Quote"}));
    EXPECT_EQ(targetBody->GetStyle().GetFontSize(), 11);
    EXPECT_EQ(targetBullets->GetLevelAttributes(0)->GetLeftIndent(), 40);
    ASSERT_TRUE(target.FindBoxStyle("Sidebar"));
    // The target must get a definition of its own, because each sheet deletes the definitions it
    // holds.
    EXPECT_NE(target.FindBoxStyle("Sidebar"), source.FindBoxStyle("Sidebar"));
    ASSERT_TRUE(target.FindCharacterStyle("Strong"));
    EXPECT_EQ(target.FindParagraphStyle("Quote")->GetBaseStyle(), "Body");

    EXPECT_TRUE(MergeStyleSheets(&source, &target, true, false, false));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body", "Quote"}));
    // Overwriting changes the definition in place: this pointer was taken before both merges and
    // now shows 12. The order of the names stays the same for that reason too.
    EXPECT_EQ(targetBody->GetStyle().GetFontSize(), 12);
    EXPECT_EQ(targetBody->GetNextStyle(), "Body");
    EXPECT_EQ(targetBody->GetDescription(), "from source");
    // Level 9 has 60 * 10 = 600 in the source, so the last level is overwritten as well as the
    // first.
    EXPECT_EQ(targetBullets->GetLevelAttributes(9)->GetLeftIndent(), 600);
}

TEST(MergeStyleSheetsTest, ReplaceKeepsOnlyTheTargetsAutomaticStyles)
{
    wxRichTextStyleSheet source, target;
    Paragraph(source, "Body", "", 12);
    Paragraph(source, "Body+1", "Body", 14);
    Paragraph(target, "Old", "", 10);
    Paragraph(target, "Body", "", 9);
    Paragraph(target, "Body+1", "Body", 8);
    Paragraph(target, "Body+2", "Body", 16);
    Character(target, "OldStrong", true);
    List(target, "OldList", 10);
    Box(target, "OldBox", 10);
    Box(target, "Box+1", 10);

    EXPECT_TRUE(ReplaceStyleSheet(&source, &target));
    // The named styles of the target go first and the source's styles are merged afterwards. Body
    // is thus removed and added anew, which puts it behind the automatic styles that stayed.
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body+1", "Body+2", "Body"}));
    EXPECT_EQ(target.FindParagraphStyle("Body")->GetStyle().GetFontSize(), 12);
    // An automatic style the source also has takes the source's definition.
    EXPECT_EQ(target.FindParagraphStyle("Body+1")->GetStyle().GetFontSize(), 14);
    // Body+2 exists only in the target and keeps its 16 points.
    EXPECT_EQ(target.FindParagraphStyle("Body+2")->GetStyle().GetFontSize(), 16);
    EXPECT_EQ(target.GetCharacterStyleCount(), 0u);
    EXPECT_EQ(target.GetListStyleCount(), 0u);
    // Box styles follow the same rule: OldBox goes and Box+1 stays, although the source has no box
    // styles at all.
    ASSERT_EQ(target.GetBoxStyleCount(), 1u);
    EXPECT_EQ(target.GetBoxStyle(0)->GetName(), "Box+1");
}

TEST(MergeStyleSheetsTest, AutomaticOnlyAndFilteredMergesChooseByName)
{
    // The two flags choose independently. With both off nothing is copied, yet the merge still
    // counts as successful.
    const struct
    {
        bool takeAutomatic, takeNamed;
        Names expected;
    } cases[] = {
        {true, true, {"Keep", "Body", "Body+1"}},
        {true, false, {"Keep", "Body+1"}},
        {false, true, {"Keep", "Body"}},
        {false, false, {"Keep"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.takeAutomatic << c.takeNamed);
        wxRichTextStyleSheet source, target;
        Paragraph(source, "Body");
        Paragraph(source, "Body+1", "Body");
        Paragraph(target, "Keep");
        EXPECT_TRUE(MergeStyleSheetsFiltered(&source, &target, false, c.takeAutomatic, c.takeNamed));
        EXPECT_EQ(ParagraphStyleNames(target), c.expected);
    }
    // The plain merge can also be limited to automatic styles. Body+1 then arrives without its
    // base Body, which is not brought along.
    wxRichTextStyleSheet source, target;
    Paragraph(source, "Body");
    Paragraph(source, "Body+1", "Body");
    EXPECT_TRUE(MergeStyleSheets(&source, &target, false, true, false));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Body+1"}));
}

// Collects the renames of one or several merges. Each kind of style has an old and a new array
// that belong together by index. They are not cleared between merges, so using the same object
// again continues a run, while a fresh one starts a new run.
struct Renames
{
    wxArrayString paragraphOld, paragraphNew, characterOld, characterNew, boxOld, boxNew, listOld, listNew;

    // The target comes first here, as in MergeStyleSheetsWithRenaming; MergeStyleSheets takes the
    // source first.
    bool Merge(wxRichTextStyleSheet& target, const wxRichTextStyleSheet& source, bool automaticMode,
               bool reuseNumbered)
    {
        return MergeStyleSheetsWithRenaming(&target, &source, paragraphOld, paragraphNew, characterOld,
                                            characterNew, boxOld, boxNew, listOld, listNew, automaticMode,
                                            reuseNumbered);
    }
};

TEST(RenamingMergeTest, AnEqualStyleServesWithoutCopyOrRename)
{
    wxRichTextStyleSheet source, target;
    // Equal through the target's bases: the source's own Heading 1 sets what the target's Normal has.
    auto* heading = Paragraph(source, "Heading 1", "Normal", 16);
    heading->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    RichTextAttributeRecord dropCaps;
    dropCaps.m_flags = RichTextAttributeRecord::kDropCaps;
    dropCaps.m_dropCapsEnabled = true;
    WriteStyleAdvancedAttributes(heading, dropCaps);
    Paragraph(target, "Normal", "", 11)->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    // The target's heading sets only the size of 16 and gets its bold weight from Normal. The
    // source's heading sets both itself and has no Normal in its sheet, so the two are equal only
    // once the target's bases are applied.
    auto* targetHeading = Paragraph(target, "Heading 1", "Normal", 16);
    WriteStyleAdvancedAttributes(targetHeading, dropCaps);

    Renames renames;
    EXPECT_TRUE(renames.Merge(target, source, false, false));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Normal", "Heading 1"}));
    // No rename is recorded, because the existing name already means the right style.
    EXPECT_TRUE(renames.paragraphOld.empty());

    // Differing advanced attributes alone make the styles different.
    dropCaps.m_dropCapsLineCount = 5;
    WriteStyleAdvancedAttributes(heading, dropCaps);
    Renames second;
    second.Merge(target, source, false, false);
    // The number is added behind an underscore. The 1 in "Heading 1" belongs to the name and is
    // not counted up.
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Normal", "Heading 1", "Heading 1_1"}));
}

TEST(RenamingMergeTest, DifferentStylesGetTheNextFreeNumber)
{
    wxRichTextStyleSheet target, first, second;
    Paragraph(target, "Heading 1", "", 16);
    Paragraph(first, "Heading 1", "", 18);
    Paragraph(second, "Heading 1", "", 20);

    Renames renames;
    renames.Merge(target, first, false, false);
    EXPECT_EQ(ToNames(renames.paragraphOld), (Names{"Heading 1"}));
    EXPECT_EQ(ToNames(renames.paragraphNew), (Names{"Heading 1_1"}));
    const wxRichTextParagraphStyleDefinition* added = target.FindParagraphStyle("Heading 1_1");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->GetStyle().GetFontSize(), 18);
    // The definition's attributes carry the style name as well, and that copy must change with the
    // definition's own name.
    EXPECT_EQ(added->GetStyle().GetParagraphStyleName(), "Heading 1_1");

    // A fresh object, so Heading 1 counts as not yet renamed. Heading 1_1 is taken by the style of
    // 18 points, so the one of 20 becomes Heading 1_2.
    Renames again;
    again.Merge(target, second, false, false);
    EXPECT_EQ(ToNames(again.paragraphNew), (Names{"Heading 1_2"}));
    EXPECT_EQ(ParagraphStyleNames(target), (Names{"Heading 1", "Heading 1_1", "Heading 1_2"}));
    // A name already renamed in this run is left alone.
    again.Merge(target, first, false, false);
    // The 18 point style differs from the target's Heading 1, but the name is already in the old
    // names of this run, so no fourth style is added.
    EXPECT_EQ(target.GetParagraphStyleCount(), 3u);
}

TEST(RenamingMergeTest, NumberedStylesShareTheirStem)
{
    // The source's Quote_3 has 12 points and the target's has 9, so they clash. Both belong to the
    // stem Quote. With reuse, Quote_1 is found to have 12 points too and serves as it is. Without
    // reuse the next free number is taken: 1 is in use, so Quote_2 is added and not Quote_3_1.
    const struct
    {
        bool reuse;
        wxString expected;
    } cases[] = {{true, "Quote_1"}, {false, "Quote_2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reuse);
        wxRichTextStyleSheet source, target;
        Paragraph(target, "Quote_3", "", 9);
        Paragraph(target, "Quote_1", "", 12);
        Paragraph(source, "Quote_3", "", 12);
        Renames renames;
        renames.Merge(target, source, false, c.reuse);
        EXPECT_EQ(ToNames(renames.paragraphOld), (Names{"Quote_3"}));
        EXPECT_EQ(ToNames(renames.paragraphNew), (Names{c.expected}));
        EXPECT_EQ(target.GetParagraphStyleCount(), c.reuse ? 2u : 3u);
    }
    // A leading underscore is no stem separator; automatic mode never reuses.
    wxRichTextStyleSheet source, target;
    // If the underscore split this name, the stem would be empty. The whole name is the stem
    // instead, which gives _x_1.
    Paragraph(target, "_x", "", 9);
    Paragraph(source, "_x", "", 12);
    // Equal to the source's A+b, so it would serve if reuse applied. The automatic merge below
    // asks for reuse and still adds A+b_2.
    Paragraph(target, "A+b_1", "", 12);
    Paragraph(target, "A+b", "", 9);
    Paragraph(source, "A+b", "", 12);
    Renames named;
    named.Merge(target, source, false, true);
    // Only _x is listed: named mode passes over A+b, whose plus makes it automatic. The automatic
    // merge passes over _x in turn.
    EXPECT_EQ(ToNames(named.paragraphNew), (Names{"_x_1"}));
    Renames automatic;
    automatic.Merge(target, source, true, true);
    EXPECT_EQ(ToNames(automatic.paragraphNew), (Names{"A+b_2"}));
}

TEST(RenamingMergeTest, FontFaceAloneIsIgnoredForTheSameNameButNotForNumberedStyles)
{
    wxRichTextStyleSheet source, target;
    // Same name and size, only the face differs: the target's style serves for the source's,
    // without a copy or a rename.
    Paragraph(target, "Body", "", 12)->GetStyle().SetFontFaceName("Arial");
    Paragraph(source, "Body", "", 12)->GetStyle().SetFontFaceName("Georgia");
    Renames renames;
    renames.Merge(target, source, false, true);
    EXPECT_TRUE(renames.paragraphOld.empty());
    EXPECT_EQ(target.GetParagraphStyleCount(), 1u);

    wxRichTextStyleSheet other, numberedTarget;
    Paragraph(numberedTarget, "Body", "", 10);
    // Body_1 matches the source in size but not in face. Reuse under another name demands the same
    // face, so the source's style is added as Body_2 and Body_1 is passed over.
    Paragraph(numberedTarget, "Body_1", "", 12)->GetStyle().SetFontFaceName("Arial");
    Paragraph(other, "Body", "", 12)->GetStyle().SetFontFaceName("Georgia");
    Renames numbered;
    numbered.Merge(numberedTarget, other, false, true);
    EXPECT_EQ(ToNames(numbered.paragraphNew), (Names{"Body_2"}));

    // Character styles compare with their face.
    wxRichTextStyleSheet characterSource, characterTarget;
    Character(characterTarget, "Strong", true)->GetStyle().SetFontFaceName("Arial");
    Character(characterSource, "Strong", true)->GetStyle().SetFontFaceName("Georgia");
    Renames characters;
    characters.Merge(characterTarget, characterSource, false, false);
    // For a character style a different face is enough for a clash even under the same name.
    EXPECT_EQ(ToNames(characters.characterNew), (Names{"Strong_1"}));
}

TEST(RenamingMergeTest, BaseNamesFollowRenamesOnlyInNamedMode)
{
    for (bool automaticMode : {false, true}) {
        SCOPED_TRACE(automaticMode);
        // The trailing plus makes both names automatic. Each mode handles only its own kind of
        // name, so the same situation needs other names in each mode.
        const wxString body = automaticMode ? "Body+" : "Body";
        const wxString child = automaticMode ? "Child+" : "Child";
        wxRichTextStyleSheet source, target;
        Paragraph(target, body, "", 10);
        Paragraph(source, body, "", 12);
        // The child has no clash and is added under its own name; only its base is affected by the
        // rename.
        Paragraph(source, child, body, 0);
        Renames renames;
        renames.Merge(target, source, automaticMode, false);
        EXPECT_EQ(ToNames(renames.paragraphNew), (Names{body + "_1"}));
        const wxRichTextParagraphStyleDefinition* added = target.FindParagraphStyle(child);
        ASSERT_TRUE(added);
        // In named mode the base turns from Body into Body_1. In automatic mode it stays Body+,
        // although Body+ itself was renamed to Body+_1.
        EXPECT_EQ(added->GetBaseStyle(), automaticMode ? body : body + "_1");
    }
}

// Whether a box style's base follows a rename depends on how the style itself was added. Frame and
// Panel clash and get numbers, while Inset is new to the target.
TEST(RenamingMergeTest, AddedBoxStylesUnderANumberedNameKeepTheirBase)
{
    wxRichTextStyleSheet source, target;
    Box(target, "Frame", 10);
    Box(source, "Frame", 20);
    Box(target, "Panel", 10)->SetBaseStyle("Frame");
    Box(source, "Panel", 30)->SetBaseStyle("Frame");
    Box(source, "Inset", 5)->SetBaseStyle("Frame");
    Renames renames;
    renames.Merge(target, source, false, false);
    EXPECT_EQ(ToNames(renames.boxOld), (Names{"Frame", "Panel"}));
    EXPECT_EQ(ToNames(renames.boxNew), (Names{"Frame_1", "Panel_1"}));
    // Panel_1 keeps the base name it had in the source, which in the target is the older Frame
    // with a margin of 10. Inset, added under its own name, is pointed at Frame_1, the copy of the
    // source's Frame.
    EXPECT_EQ(target.FindBoxStyle("Panel_1")->GetBaseStyle(), "Frame");
    EXPECT_EQ(target.FindBoxStyle("Inset")->GetBaseStyle(), "Frame_1");
    // The box style name is stored in the attributes too and has to match the new name.
    EXPECT_EQ(target.FindBoxStyle("Panel_1")->GetStyle().GetTextBoxAttr().GetBoxStyleName(), "Panel_1");
}

// Content written against a source sheet whose styles clash with the target's, in the buffer, a text box
// and a table cell; after the merge every reference must name the style that came from the source.
class MergeIntoBufferTest : public testing::Test
{
protected:
    // Body, Heading, Strong, Numbers and Frame exist in both sheets with different values, so each
    // of them must be renamed. Note exists only in the source and keeps its name, but its base and
    // next style both clash, so its links have to change.
    void SetUp() override
    {
        // Target: Body, Heading (next Body), Strong, Numbers, Frame, and an Emphasis equal to the source's.
        Paragraph(target, "Body", "", 10);
        Paragraph(target, "Heading", "Body", 16)->SetNextStyle("Body");
        Character(target, "Strong", false);
        Character(target, "Emphasis", true);
        List(target, "Numbers", 40);
        Box(target, "Frame", 10);

        Paragraph(source, "Body", "", 12);
        auto* heading = Paragraph(source, "Heading", "Body", 18);
        heading->SetNextStyle("Body");
        auto* note = Paragraph(source, "Note", "Body", 0);
        note->SetNextStyle("Heading");
        Character(source, "Strong", true);
        Character(source, "Emphasis", true);
        List(source, "Numbers", 60);
        Box(source, "Frame", 20);
    }

    // The style name is set even when empty; only the list name is optional. The box owns the
    // paragraph.
    wxRichTextParagraph* AddParagraph(wxRichTextParagraphLayoutBox& box, const wxString& style,
                                      const wxString& list = wxString())
    {
        auto* paragraph = new wxRichTextParagraph(&box);
        paragraph->GetAttributes().SetParagraphStyleName(style);
        if (!list.empty())
            paragraph->GetAttributes().SetListStyleName(list);
        box.AppendChild(paragraph);
        return paragraph;
    }
    wxRichTextPlainText* AddText(wxRichTextParagraph* paragraph, const wxString& characterStyle)
    {
        auto* text = new wxRichTextPlainText("text", paragraph);
        text->GetAttributes().SetCharacterStyleName(characterStyle);
        paragraph->AppendChild(text);
        return text;
    }

    wxRichTextStyleSheet source, target;
};

TEST_F(MergeIntoBufferTest, EveryRenamedReferenceFollows)
{
    wxRichTextBuffer buffer;
    // Starts without content, so the paragraphs added here are the only ones.
    buffer.DeleteChildren();
    wxRichTextParagraph* first = AddParagraph(buffer, "Heading");
    wxRichTextPlainText* strong = AddText(first, "Strong");
    wxRichTextPlainText* emphasis = AddText(first, "Emphasis");
    wxRichTextParagraph* listed = AddParagraph(buffer, "Body", "Numbers");
    auto* textBox = new wxRichTextBox(listed);
    textBox->GetAttributes().GetTextBoxAttr().SetBoxStyleName("Frame");
    listed->AppendChild(textBox);
    textBox->DeleteChildren();
    wxRichTextParagraph* inBox = AddParagraph(*textBox, "Note", "Numbers");
    wxRichTextPlainText* strongInBox = AddText(inBox, "Strong");
    auto* table = new wxRichTextTable(listed);
    listed->AppendChild(table);
    // The cells exist only after this call, so it has to come before GetCell.
    table->CreateTable(1, 1);
    wxRichTextCell* cell = table->GetCell(0, 0);
    cell->DeleteChildren();
    wxRichTextParagraph* inCell = AddParagraph(*cell, "Body");
    wxRichTextPlainText* strongInCell = AddText(inCell, "Strong");
    // A list style reference without the flag still counts.
    wxRichTextParagraph* unflagged = AddParagraph(buffer, "Untouched");
    // Setting the name also sets its flag, so the flag is taken off afterwards while the name
    // Numbers stays in the attributes.
    unflagged->GetAttributes().SetListStyleName("Numbers");
    unflagged->GetAttributes().RemoveFlag(wxTEXT_ATTR_LIST_STYLE_NAME);

    // Merges the sheets with renaming and then applies the renames to the buffer's content, with
    // automatic mode and reuse both off.
    EXPECT_TRUE(MergeStyleSheetIntoBuffer(&buffer, &target, &source, false, false));

    EXPECT_EQ(first->GetAttributes().GetParagraphStyleName(), "Heading_1");
    EXPECT_EQ(listed->GetAttributes().GetParagraphStyleName(), "Body_1");
    // Note had no counterpart in the target, so the reference keeps its name, while the list and
    // text in the same paragraph change theirs.
    EXPECT_EQ(inBox->GetAttributes().GetParagraphStyleName(), "Note");
    EXPECT_EQ(inCell->GetAttributes().GetParagraphStyleName(), "Body_1");
    // A name found in neither sheet is left as it is.
    EXPECT_EQ(unflagged->GetAttributes().GetParagraphStyleName(), "Untouched");
    for (const wxRichTextParagraph* paragraph : {listed, inBox, unflagged}) {
        EXPECT_EQ(paragraph->GetAttributes().GetListStyleName(), "Numbers_1");
        EXPECT_TRUE(paragraph->GetAttributes().HasListStyleName());
    }
    for (const wxRichTextPlainText* text : {strong, strongInBox, strongInCell})
        EXPECT_EQ(text->GetAttributes().GetCharacterStyleName(), "Strong_1");
    // Both sheets define Emphasis as bold, so the target's style serves and the reference needs no
    // change.
    EXPECT_EQ(emphasis->GetAttributes().GetCharacterStyleName(), "Emphasis");
    EXPECT_EQ(textBox->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "Frame_1");

    // The sheet: the renamed styles and those added under their own names point at each other.
    const wxRichTextParagraphStyleDefinition* heading = target.FindParagraphStyle("Heading_1");
    const wxRichTextParagraphStyleDefinition* note = target.FindParagraphStyle("Note");
    ASSERT_TRUE(heading && note);
    // Left at Body, the new heading would be based on the target's 10 point style and not on the
    // source's 12 point one.
    EXPECT_EQ(heading->GetBaseStyle(), "Body_1");
    EXPECT_EQ(heading->GetNextStyle(), "Body_1");
    // Note has no size of its own, so its base decides how it looks: 12 points through Body_1,
    // where the target's Body would give 10.
    EXPECT_EQ(note->GetBaseStyle(), "Body_1");
    // Next styles follow renames just as bases do.
    EXPECT_EQ(note->GetNextStyle(), "Heading_1");
    // Resolves the base through the target sheet; the heading's own 18 points win over the 12 of
    // Body_1.
    EXPECT_EQ(heading->GetStyleMergedWithBase(&target).GetFontSize(), 18);
    // The target's own styles are untouched.
    EXPECT_EQ(target.FindParagraphStyle("Heading")->GetBaseStyle(), "Body");
    EXPECT_EQ(target.FindParagraphStyle("Heading")->GetNextStyle(), "Body");
    EXPECT_EQ(target.FindParagraphStyle("Body")->GetStyle().GetFontSize(), 10);
    // The first level of the source's list has 60 * 1 = 60, against 40 in the target's own
    // Numbers.
    EXPECT_EQ(target.FindListStyle("Numbers_1")->GetLevelAttributes(0)->GetLeftIndent(), 60);
    EXPECT_EQ(target.FindBoxStyle("Frame_1")->GetStyle().GetTextBoxAttr().GetMargins().GetLeft().GetValue(),
              20);
}

TEST_F(MergeIntoBufferTest, EveryContainerOfAListFollows)
{
    wxRichTextBuffer one, two;
    one.DeleteChildren();
    two.DeleteChildren();
    wxRichTextParagraph* a = AddParagraph(one, "Body");
    wxRichTextParagraph* b = AddParagraph(two, "Heading");
    // The null entry is passed over, and the buffer behind it is still handled. Both buffers share
    // one merge: a second merge of the same source without reuse would number its clashing styles
    // anew, such as Heading_2.
    EXPECT_TRUE(MergeStyleSheetIntoBuffers({&one, nullptr, &two}, &target, &source, false, false));
    EXPECT_EQ(a->GetAttributes().GetParagraphStyleName(), "Body_1");
    EXPECT_EQ(b->GetAttributes().GetParagraphStyleName(), "Heading_1");
}

} // namespace
