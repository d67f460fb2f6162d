/*
 * Exercises the path from a set of attributes to a named style: attributes are put into words, the
 * words become a style name, and a sheet is searched for an equal style before a new one is added
 * under a free name. The tests then cover the other end, where the names used in buffers are
 * collected and styles nobody uses are removed. Names are compared in full, so word order and
 * numbering are part of what is fixed here. Within a test the sheet keeps growing, so later
 * expectations, the numbers in names above all, depend on the earlier calls.
 */
#include "richtextutils/wxAutomaticStylesHelper.h"

#include "AutomaticStylesFixtures.h"
#include "StyleFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace quobe::test;
using Names = StyleNames;

// One row of the description table: set fills a fresh attribute object, the next three fields are
// passed along with it, and expected is the whole resulting text. The name only labels a failure.
struct DescriptionCase
{
    const char* name;
    std::function<void(wxRichTextAttr&)> set;
    // Text before the first plus sign; an empty base gives "Current".
    const char* base;
    // Replaces the base in the description when not empty: base "Body" with given "Quote" yields
    // "Quote + Italic".
    const char* given;
    // Subtracted from point sizes only: 14 points with an offset of 2 reads "12pt", while 14
    // pixels stays "14px".
    int offset;
    const char* expected;
};

TEST(StyleDescriptionTest, WordsForEachAttribute)
{
    const DescriptionCase cases[] = {
        {"bold on a base", [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_BOLD); }, "Body", "", 0,
         "Body + Bold"},
        {"no base", [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_BOLD); }, "", "", 0,
         "Current + Bold"},
        {"given name first", [](wxRichTextAttr& a) { a.SetFontStyle(wxFONTSTYLE_ITALIC); }, "Body", "Quote",
         0, "Quote + Italic"},
        {"red text", [](wxRichTextAttr& a) { a.SetTextColour(*wxRED); }, "", "", 0, "Current + Red Text"},
        {"unnamed colour", [](wxRichTextAttr& a) { a.SetBackgroundColour(wxColour(1, 2, 3)); }, "", "", 0,
         "Current + Coloured Background"},
        {"offset point size", [](wxRichTextAttr& a) { a.SetFontPointSize(14); }, "", "", 2, "Current + 12pt"},
        {"pixel size ignores offset", [](wxRichTextAttr& a) { a.SetFontPixelSize(14); }, "", "", 2,
         "Current + 14px"},
        {"empty face", [](wxRichTextAttr& a) { a.SetFontFaceName(wxString()); }, "", "", 0, "Current + Face"},
        {"not bold, slant, no underline",
         [](wxRichTextAttr& a) {
             // Attributes that are present but switch something off still get words, since a style
             // that forces normal weight differs from one that says nothing about weight.
             a.SetFontWeight(wxFONTWEIGHT_NORMAL);
             a.SetFontStyle(wxFONTSTYLE_SLANT);
             a.SetFontUnderlined(false);
         },
         "", "", 0, "Current + No Bold + Slant + No Underline"},
        {"default alignment adds nothing",
         [](wxRichTextAttr& a) { a.SetAlignment(wxTEXT_ALIGNMENT_DEFAULT); }, "B", "", 0, "B"},
        {"justification", [](wxRichTextAttr& a) { a.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED); }, "B", "", 0,
         "B + Justification"},
        {"effect bits in order",
         [](wxRichTextAttr& a) {
             // The effects value tells which effects are on, the flags tell which bits count.
             // Subscript is written first here, yet the text puts capitals first.
             a.SetTextEffects(wxTEXT_ATTR_EFFECT_SUBSCRIPT | wxTEXT_ATTR_EFFECT_CAPITALS);
             a.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUBSCRIPT | wxTEXT_ATTR_EFFECT_CAPITALS);
         },
         "", "", 0, "Current + Capitals + Subscript"},
        {"effects flag alone",
         [](wxRichTextAttr& a) {
             // The capitals bit counts but is off, so there is no effect to name and the general
             // word "Effects" stands in.
             a.SetTextEffects(0);
             a.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);
         },
         "", "", 0, "Current + Effects"},
        {"paragraph words in order",
         [](wxRichTextAttr& a) {
             // Set in a deliberately different order from the expected words: the order of the
             // description is fixed and does not follow the calls.
             a.SetListStyleName("L");
             a.SetLineSpacing(12);
             a.SetLeftIndent(10);
             a.SetPageBreak();
         },
         "P", "", 0, "P + Left Indent + Line Spacing + Page Break + List Style"},
        {"all padding",
         [](wxRichTextAttr& a) {
             // Values on all four sides are summed up in one phrase instead of four.
             wxTextAttrDimensions& p = a.GetTextBoxAttr().GetPadding();
             p.GetLeft().SetValue(1);
             p.GetRight().SetValue(1);
             p.GetTop().SetValue(1);
             p.GetBottom().SetValue(1);
         },
         "", "", 0, "Current + All Padding"},
        {"some padding",
         [](wxRichTextAttr& a) {
             // With only some sides set, each is named, left before top whichever was set first.
             a.GetTextBoxAttr().GetPadding().GetTop().SetValue(1);
             a.GetTextBoxAttr().GetPadding().GetLeft().SetValue(1);
         },
         "", "", 0, "Current + Left Padding + Top Padding"},
        {"width only and float",
         [](wxRichTextAttr& a) {
             a.GetTextBoxAttr().GetWidth().SetValue(100);
             a.GetTextBoxAttr().SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
         },
         "", "", 0, "Current + Float Mode + Width"},
    };
    for (const DescriptionCase& c : cases) {
        // A new object for each row keeps attributes of one case out of the next.
        wxRichTextAttr attr;
        c.set(attr);
        wxString text;
        EXPECT_EQ(DescribeAttributes(text, attr, c.base, c.given, c.offset), c.expected) << c.name;
    }
}

// Drop caps are not part of wxRichTextAttr but come in through the separate apply info, and their
// words follow all the others. The short form names what is set and not its value: "Text Colour"
// where the full form has "Red Text".
TEST(StyleDescriptionTest, DropCapsComeLastAndTheShortFormNamesKinds)
{
    wxRichTextStyleApplyInfo dropCaps;
    dropCaps.m_flags = RichTextAttributeRecord::kDropCaps;
    wxRichTextAttr attr = Bold();
    attr.SetTextColour(*wxRED);
    attr.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    wxString text;
    EXPECT_EQ(DescribeAttributesWithAdvanced(text, attr, dropCaps, "Body", "", 0),
              "Body + Red Text + Bold + Centre Alignment + Drop Caps");
    // Added only after the full description was checked, so the size appears in the short form
    // alone.
    attr.SetFontPixelSize(10);
    EXPECT_EQ(DescribeAttributeKinds(text, attr), "Current + Text Colour + Text Size + Weight + Alignment");

    wxAutomaticStylesHelper helper(static_cast<wxRichTextBuffer*>(nullptr));
    // The offset kept in the helper takes the place of the offset argument above: 14 - 2 gives
    // "12pt".
    helper.SetFontSizeOffset(2);
    wxRichTextAttr size;
    size.SetFontPointSize(14);
    EXPECT_EQ(helper.DescribeStyle(text, size, "Body"), "Body + 12pt");
}

class FindOrCreateTest : public testing::Test
{
protected:
    // Starts empty for each test and is passed to every call; the helper itself is built on a null
    // buffer, as finding and creating styles here works on the sheet alone.
    wxRichTextStyleSheet sheet;
    wxAutomaticStylesHelper helper{static_cast<wxRichTextBuffer*>(nullptr)};
    // Set by the calls to tell whether a style was added, and overwritten both ways: a reused
    // style turns an earlier true back into false.
    bool created = false;
};

TEST_F(FindOrCreateTest, EqualFormattingOnTheSameBaseSharesOneStyle)
{
    wxRichTextParagraphStyleDefinition* first =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), "Body", created);
    ASSERT_TRUE(first);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->GetName(), "Body + Bold");
    EXPECT_EQ(first->GetBaseStyle(), "Body");
    // The definition's own attributes carry its name as well, so attributes taken from the style
    // also say which style they belong to.
    EXPECT_EQ(first->GetStyle().GetParagraphStyleName(), "Body + Bold");

    // The paragraph style name and bullet number of the request do not matter.
    wxRichTextAttr again = Bold();
    again.SetParagraphStyleName("Whatever");
    again.SetBulletNumber(4);
    EXPECT_EQ(helper.FindOrCreateParagraphStyle(&sheet, again, "Body", created), first);
    EXPECT_FALSE(created);

    // Another base gets its own style.
    EXPECT_NE(helper.FindOrCreateParagraphStyle(&sheet, Bold(), "Quote", created), first);
    EXPECT_TRUE(created);
    // Without a sheet there is nowhere to look or store, and the result is null.
    EXPECT_FALSE(helper.FindOrCreateParagraphStyle(nullptr, Bold(), "Body", created));
}

TEST_F(FindOrCreateTest, TakenDescriptionsAreNumberedAndUniqueStylesAreNeverReused)
{
    // Takes the name without having the formatting, so it blocks "Body + Bold" as a name but is no
    // match for a bold request.
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body + Bold"));
    // Creates without searching first. The UniqueName property marks the result, so that later
    // searches pass over it.
    wxRichTextParagraphStyleDefinition* unique =
        helper.CreateUniqueParagraphStyle(&sheet, Bold(), wxRichTextStyleApplyInfo(), "Body");
    ASSERT_TRUE(unique);
    EXPECT_EQ(unique->GetName(), "Body + Bold (1)");
    EXPECT_TRUE(unique->GetProperties().GetPropertyBool("UniqueName"));

    // The unique style has the same formatting and base, yet it is not handed out. With the plain
    // name and (1) both taken, the new style becomes (2).
    wxRichTextParagraphStyleDefinition* shared =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), "Body", created);
    EXPECT_TRUE(created);
    EXPECT_EQ(shared->GetName(), "Body + Bold (2)");

    // The given-name path numbers with a space, and reuses styles whose names begin with the given name.
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Q"));
    // The style "Q" itself begins with the given name but is not bold, so this call has to create
    // "Q 1". The repeated call then finds that one.
    wxRichTextParagraphStyleDefinition* given =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), wxRichTextStyleApplyInfo(), "", created, "Q", true);
    EXPECT_EQ(given->GetName(), "Q 1");
    EXPECT_EQ(
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), wxRichTextStyleApplyInfo(), "", created, "Q", true),
        given);
}

// The last argument takes part in the match: a positive scale needs a style with that scale, 0
// accepts the scaled style as it is, and -1 wants a style without any scale.
TEST_F(FindOrCreateTest, FontScaleDecidesReuse)
{
    const wxRichTextStyleApplyInfo none;
    wxRichTextParagraphStyleDefinition* scaled =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), none, "Body", created, "", false, 1.5);
    EXPECT_EQ(scaled->GetProperties().GetPropertyDouble("font-scale"), 1.5);
    // Has to run while scaled is the only bold style, so that there is just one candidate for a
    // request that leaves the scale open.
    EXPECT_EQ(helper.FindOrCreateParagraphStyle(&sheet, Bold(), none, "Body", created, "", false, 0), scaled);
    EXPECT_EQ(helper.FindOrCreateParagraphStyle(&sheet, Bold(), none, "Body", created, "", false, 1.5),
              scaled);
    wxRichTextParagraphStyleDefinition* other =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), none, "Body", created, "", false, 2.0);
    EXPECT_NE(other, scaled);
    // Both existing bold styles have a scale, so neither fits and a third is added. The scale is
    // not part of the description, which is why the three differ only by number: none, (1) and
    // (2).
    wxRichTextParagraphStyleDefinition* unscaled =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), none, "Body", created, "", false, -1);
    EXPECT_TRUE(created);
    EXPECT_FALSE(unscaled->GetProperties().HasProperty("font-scale"));
    EXPECT_EQ(unscaled->GetName(), "Body + Bold (2)");
}

// Empty attributes add no words, so the name is the bare base name, which does not count as
// automatic. Where that name is taken, as with "Quote", it is numbered like any other and the
// existing style is left alone.
TEST_F(FindOrCreateTest, ADescriptionAddingNothingIsNotAutomatic)
{
    wxRichTextParagraphStyleDefinition* plain =
        helper.FindOrCreateParagraphStyle(&sheet, wxRichTextAttr(), "Body", created);
    EXPECT_EQ(plain->GetName(), "Body");
    EXPECT_FALSE(IsAutomaticStyleName(plain->GetName()));
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Quote"));
    EXPECT_EQ(helper.FindOrCreateParagraphStyle(&sheet, wxRichTextAttr(), "Quote", created)->GetName(),
              "Quote (1)");
}

TEST_F(FindOrCreateTest, AdvancedRecordsAreComparedAndStored)
{
    wxRichTextStyleApplyInfo dropCaps;
    dropCaps.m_flags = RichTextAttributeRecord::kDropCaps;
    // The line count has no words in the description; it is checked by reading the whole record
    // back from the style.
    dropCaps.m_dropCapsLineCount = 3;
    wxRichTextParagraphStyleDefinition* plain =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), "Body", created);
    // The attributes and base equal those of plain, so only the apply info keeps the two styles
    // apart.
    wxRichTextParagraphStyleDefinition* dropped =
        helper.FindOrCreateParagraphStyle(&sheet, Bold(), dropCaps, "Body", created);
    EXPECT_NE(plain, dropped);
    EXPECT_EQ(dropped->GetName(), "Body + Bold + Drop Caps");
    EXPECT_EQ(ReadStyleAdvancedAttributes(dropped), dropCaps);
    EXPECT_EQ(helper.FindOrCreateParagraphStyle(&sheet, Bold(), dropCaps, "Body", created), dropped);
}

TEST_F(FindOrCreateTest, CharacterStylesWithPropertiesAndNamedOnes)
{
    wxRichTextCharacterStyleDefinition* bold = helper.FindOrCreateCharacterStyle(&sheet, Bold(), "", created);
    EXPECT_EQ(bold->GetName(), "Current + Bold");
    EXPECT_EQ(bold->GetStyle().GetCharacterStyleName(), "Current + Bold");
    EXPECT_EQ(helper.FindOrCreateCharacterStyle(&sheet, Bold(), "", created), bold);
    EXPECT_FALSE(created);

    // Properties count when styles are compared but add no words to the name. The French style
    // therefore differs from the plain bold one and still collides with its name, which gives it
    // (1).
    wxRichTextProperties properties;
    properties.SetProperty("lang", wxString("fr"));
    wxRichTextCharacterStyleDefinition* french = helper.FindOrCreateCharacterStyle(
        &sheet, Bold(), wxRichTextStyleApplyInfo(), "", created, "", false, &properties);
    EXPECT_NE(french, bold);
    EXPECT_EQ(french->GetName(), "Current + Bold (1)");
    EXPECT_EQ(french->GetProperties().GetPropertyString("lang"), "fr");

    // Named character styles never reuse automatic ones and number their default name.
    wxRichTextCharacterStyleDefinition* named =
        helper.FindOrCreateNamedCharacterStyle(&sheet, Bold(), wxRichTextStyleApplyInfo(), "", created);
    EXPECT_EQ(named->GetName(), "Char");
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    EXPECT_EQ(helper.FindOrCreateNamedCharacterStyle(&sheet, italic, wxRichTextStyleApplyInfo(), "", created)
                  ->GetName(),
              "Char 1");
    // The named style now has both lang and extra, while the request below has lang only. With
    // true as the last argument the match on lang is enough; with false the surplus extra property
    // rules the style out.
    properties.SetProperty("extra", wxString("1"));
    named->SetProperties(properties);
    wxRichTextProperties part;
    part.SetProperty("lang", wxString("fr"));
    EXPECT_EQ(helper.FindOrCreateNamedCharacterStyle(&sheet, Bold(), wxRichTextStyleApplyInfo(), "", created,
                                                     "", false, &part, true),
              named);
    EXPECT_NE(helper.FindOrCreateNamedCharacterStyle(&sheet, Bold(), wxRichTextStyleApplyInfo(), "", created,
                                                     "", false, &part, false),
              named);
}

TEST_F(FindOrCreateTest, BoxStylesByDescriptionAndByNumber)
{
    wxRichTextAttr box;
    box.GetTextBoxAttr().GetWidth().SetValue(100);
    box.SetBackgroundColour(*wxRED);
    wxRichTextBoxStyleDefinition* described = helper.FindOrCreateBoxStyle(&sheet, box, "", created);
    EXPECT_EQ(described->GetName(), "Current + Red Background + Width");
    // A box style keeps its name among the text box attributes, unlike paragraph and character
    // styles.
    EXPECT_EQ(described->GetStyle().GetTextBoxAttr().GetBoxStyleName(), described->GetName());
    EXPECT_EQ(helper.FindOrCreateBoxStyle(&sheet, box, "", created), described);
    EXPECT_FALSE(created);

    // Numbered styles: a taken number moves the counter on, which comes back as the number used.
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("frame1"));
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("frame2"));
    wxRichTextAttr other;
    other.GetTextBoxAttr().GetHeight().SetValue(5);
    // Both an input and an output: counting starts at 1, finds frame1 and frame2 taken, and stops
    // at 3.
    int counter = 1;
    wxRichTextBoxStyleDefinition* numbered =
        helper.FindOrCreateNumberedBoxStyle(&sheet, other, "frame", created, counter);
    EXPECT_TRUE(created);
    EXPECT_EQ(numbered->GetName(), "frame3");
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(helper.FindOrCreateNumberedBoxStyle(&sheet, other, "frame", created, counter), numbered);
    // A unique numbered style is never reused.
    int next = 1;
    // Has the same formatting as the request that follows, so only its being unique keeps it from
    // being found.
    wxRichTextBoxStyleDefinition* unique = helper.CreateNumberedBoxStyle(&sheet, box, "u", next);
    EXPECT_EQ(unique->GetName(), "u1");
    EXPECT_NE(helper.FindOrCreateNumberedBoxStyle(&sheet, box, "u", created, next), unique);
}

// Here the request holds the complete formatting of an imported paragraph, not just the additions
// to a base. An exact match returns the named style itself; otherwise only the difference from it
// goes into an automatic style.
TEST_F(FindOrCreateTest, MatchingImportedParagraphStyles)
{
    auto* body = new wxRichTextParagraphStyleDefinition("Body");
    body->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    sheet.AddParagraphStyle(body);
    EXPECT_EQ(helper.MatchParagraphStyle(&sheet, Bold(), "Body", created), body);
    EXPECT_FALSE(created);

    // Body already supplies the weight, so alignment is the only difference and the name does not
    // mention bold.
    wxRichTextAttr boldCentred = Bold();
    boldCentred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    wxRichTextParagraphStyleDefinition* centred =
        helper.MatchParagraphStyle(&sheet, boldCentred, "Body", created);
    EXPECT_TRUE(created);
    EXPECT_EQ(centred->GetName(), "Body + Centre Alignment");
    // An automatic name matches on its base.
    EXPECT_EQ(helper.MatchParagraphStyle(&sheet, boldCentred, centred->GetName(), created), centred);
    // An unknown automatic name has no base: the whole request is the difference.
    EXPECT_EQ(helper.MatchParagraphStyle(&sheet, Bold(), "Gone + X", created)->GetName(), "Current + Bold");
}

TEST(UsedStyleNamesTest, CollectingCopyingAndRemoving)
{
    wxRichTextBuffer buffer;
    // Empties the buffer so that the styled paragraphs added next are its only content.
    buffer.DeleteChildren();
    wxRichTextParagraph* first = AddStyledParagraph(buffer, "Body + Bold");
    AddStyledText(first, "Current + Italic");
    AddStyledText(AddStyledParagraph(buffer, "Body"), "Em");
    AddStyledParagraph(buffer, "Body + Bold");

    UsedStyleNames names;
    // Present before collecting and gone afterwards: collecting replaces the earlier contents and
    // does not add to them.
    names.AddBoxStyleName("stale");
    CollectAutomaticStyleNames(&buffer, names);
    // "Body" and "Em" are in use but not automatic, so they are left out, and "Body + Bold" is
    // listed once although two paragraphs use it.
    EXPECT_EQ(ToNames(names.m_paragraphStyleNames), (Names{"Body + Bold"}));
    EXPECT_EQ(ToNames(names.m_characterStyleNames), (Names{"Current + Italic"}));
    EXPECT_TRUE(names.m_boxStyleNames.empty());

    UsedStyleNames copy;
    copy.AddParagraphStyleName("x");
    copy.AddBoxStyleName("b");
    // Copy drops what the target held, box names included, whereas Merge below keeps it and adds
    // only names not yet there.
    copy.Copy(names);
    EXPECT_EQ(ToNames(copy.m_paragraphStyleNames), ToNames(names.m_paragraphStyleNames));
    EXPECT_EQ(ToNames(copy.m_characterStyleNames), ToNames(names.m_characterStyleNames));
    EXPECT_TRUE(copy.m_boxStyleNames.empty());
    UsedStyleNames more;
    more.AddParagraphStyleName("Body + Bold");
    more.AddParagraphStyleName("Other + Bold");
    copy.Merge(more);
    EXPECT_EQ(ToNames(copy.m_paragraphStyleNames), (Names{"Body + Bold", "Other + Bold"}));

    wxRichTextStyleSheet sheet;
    for (const char* name : {"Body", "Unused", "Body + Bold", "Unused + Bold"})
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
    // Only "Unused + Bold" is both automatic and unused. "Unused" stays because ordinary styles
    // are not touched by this call.
    EXPECT_EQ(names.RemoveUnusedAutomaticStyles(&sheet), 1);
    EXPECT_EQ(ParagraphStyleNames(sheet), (Names{"Body", "Unused", "Body + Bold"}));
}

TEST(UsedStyleNamesTest, StylesNotUsedByBuffersOrTheirBasesAreRemoved)
{
    wxRichTextStyleSheet sheet;
    auto add = [&](const char* name, const char* base) {
        auto* def = new wxRichTextParagraphStyleDefinition(name);
        def->SetBaseStyle(base);
        sheet.AddParagraphStyle(def);
    };
    add("Normal", "");
    add("Body", "Normal");
    add("Body + Bold", "Body");
    // Based on itself, so following the chain of bases has to stop at a style already seen or it
    // would never end.
    add("Loop", "Loop");
    add("Unused", "");
    auto* em = new wxRichTextCharacterStyleDefinition("Em");
    sheet.AddCharacterStyle(em);
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
    sheet.AddListStyle(new wxRichTextListStyleDefinition("List"));

    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    AddStyledText(AddStyledParagraph(buffer, "Body + Bold"), "Em");
    AddStyledParagraph(buffer, "Loop");
    // A layout box that is not a wxRichTextBuffer is passed over, so the style used in it still
    // counts as unused.
    wxRichTextParagraphLayoutBox notABuffer;
    AddStyledParagraph(notABuffer, "Unused");

    std::map<wxString, int> paragraphs, characters;
    CollectStyleUsage(&sheet, {&buffer, &notABuffer}, paragraphs, characters);
    // No text uses Normal directly; it is reached from "Body + Bold" through Body. Removing it
    // would break the chain of bases under a style in use.
    EXPECT_EQ(paragraphs["Normal"], 1);
    EXPECT_EQ(paragraphs["Loop"], 1);
    // count() is used because operator[] would insert the missing key.
    EXPECT_EQ(paragraphs.count("Unused"), 0u);

    // The two removed are the paragraph style "Unused" and the character style "Strong". The list
    // style is not used either, but list styles are left in place.
    EXPECT_EQ(RemoveStylesNotUsedIn(&sheet, std::vector<wxRichTextObject*>{&buffer, &notABuffer}), 2);
    EXPECT_EQ(ParagraphStyleNames(sheet), (Names{"Normal", "Body", "Body + Bold", "Loop"}));
    EXPECT_EQ(CharacterStyleNames(sheet), (Names{"Em"}));
    EXPECT_EQ(sheet.GetListStyleCount(), 1u);
}

} // namespace
