/*
 * Tests the list side of the styles helper: turning typed markers into list items and back into
 * text, numbering, changing levels, and setting or clearing a list style. List membership is
 * stored in each paragraph's attributes, as a list style name, a bullet style and number, and an
 * outline level that selects the indent. The tests therefore add paragraphs, call the helper on a
 * range and read those attributes back. The fixture supplies a ten-level "Numbers" style, and
 * styles the helper makes are added to the same sheet, where later calls find them.
 */
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxBulletInfo.h"

#include "AutomaticStylesFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::AddBodyStyle;

class ListsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        buffer.SetStyleSheet(sheet);
        AddBodyStyle(sheet);
        numbers = new wxRichTextListStyleDefinition("Numbers");
        // All ten levels are filled, with indents from 60 at level 0 to 600 at level 9, so the
        // indent of a paragraph tells which level was applied.
        for (int level = 0; level < 10; ++level)
            numbers->SetAttributes(level, 60 * (level + 1), 60,
                                   wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
        sheet->AddListStyle(numbers);
        // Starts without paragraphs, so that At(0) is the first one a test adds.
        buffer.Clear();
    }

    wxRichTextParagraph* Add(const wxString& text)
    {
        buffer.AddParagraph(text);
        // All() and GetRange depend on these positions, so they are refreshed after every added
        // paragraph.
        buffer.UpdateRanges();
        return wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
    }
    // Looks the paragraph up by index on each call, so the tests need not hold pointers across
    // changes. The result is null if the child is not a paragraph.
    wxRichTextParagraph* At(int index) { return wxDynamicCast(buffer.GetChild(index), wxRichTextParagraph); }
    wxString TextOf(int index) { return At(index)->GetTextForRange(At(index)->GetRange().FromInternal()); }
    // Computed on each call, because Listify changes the length of the text when it removes or
    // writes markers.
    wxRichTextRange All() const { return wxRichTextRange(0, buffer.GetOwnRange().GetEnd()); }

    wxRichTextBuffer buffer;
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxRichTextListStyleDefinition* numbers = nullptr;
    wxAutomaticStylesHelper helper{&buffer};
};

struct MarkerCase
{
    const char* text;
    // When false, the bullet fields below are not checked, and the text has to stay as typed.
    bool listItem;
    int bulletStyle;
    // Zero stands for no bullet number at all.
    int number;
    const char* bulletName;
    const char* bulletText;
    const char* rest;
};

TEST_F(ListsTest, TypedMarkersBecomeListItems)
{
    // Recognised markers get right alignment in addition to the style they show.
    constexpr int right = wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT;
    // Letters count from "a", so "b)" is number 2 and "C." is number 3. A lone "A" or "#" with no
    // text after it is not taken as a marker.
    const MarkerCase cases[] = {
        {"1. Apples", true, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD | right, 1, "",
         "", "Apples"},
        {"(3) Pears", true, wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES | right, 3,
         "", "", "Pears"},
        {"b) Plums", true,
         wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS | right, 2, "",
         "", "Plums"},
        {"C. Cherries", true,
         wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER | wxTEXT_ATTR_BULLET_STYLE_PERIOD | right, 3, "", "",
         "Cherries"},
        {"o ring", true, wxTEXT_ATTR_BULLET_STYLE_STANDARD | right, 0, "standard/circle-outline", "", "ring"},
        {"* star", true, wxTEXT_ATTR_BULLET_STYLE_STANDARD | right, 0, "standard/circle", "", "star"},
        {"- dash", true, wxTEXT_ATTR_BULLET_STYLE_STANDARD | right, 0, "standard/circle", "", "dash"},
        {"\u2022 dot", true, wxTEXT_ATTR_BULLET_STYLE_SYMBOL | right, 0, "", "\u2022", "dot"},
        {"Hello there", false, 0, 0, "", "", "Hello there"},
        {"A", false, 0, 0, "", "", "A"},
        {"#", false, 0, 0, "", "", "#"},
    };
    for (const MarkerCase& c : cases) {
        // This empties the text but not the sheet, so list styles made by earlier cases are still
        // there.
        buffer.Clear();
        wxRichTextParagraph* paragraph = Add(wxString::FromUTF8(c.text));
        // Succeeds even when no marker is found, so the list style name is what tells the two
        // outcomes apart. The last argument picks the direction: true makes list items, false
        // writes them back as text.
        ASSERT_TRUE(helper.Listify(All(), "", "", 0, true)) << c.text;
        const wxRichTextAttr& attr = paragraph->GetAttributes();
        EXPECT_EQ(TextOf(0), wxString::FromUTF8(c.rest)) << c.text;
        if (!c.listItem) {
            EXPECT_TRUE(attr.GetListStyleName().empty()) << c.text;
            continue;
        }
        EXPECT_EQ(attr.GetBulletStyle(), c.bulletStyle) << c.text;
        // Symbol and standard bullets may carry no number, so its presence is checked before it is
        // read.
        EXPECT_EQ(attr.HasBulletNumber() ? attr.GetBulletNumber() : 0, c.number) << c.text;
        EXPECT_EQ(attr.GetBulletName(), c.bulletName) << c.text;
        EXPECT_EQ(attr.GetBulletText(), wxString::FromUTF8(c.bulletText)) << c.text;
        EXPECT_EQ(attr.GetOutlineLevel(), 0) << c.text;
        EXPECT_EQ(attr.GetLeftIndent(), 60) << c.text;
    }
}

TEST_F(ListsTest, ListStylesMadeForMarkersAreReusedAndListsTurnBackIntoText)
{
    Add("1. Apples");
    Add("2. Pears");
    Add("* loose");
    ASSERT_TRUE(helper.Listify(All(), "", "", 0, true));
    EXPECT_EQ(At(0)->GetAttributes().GetListStyleName(), "Numbered List 1");
    EXPECT_EQ(At(1)->GetAttributes().GetListStyleName(), "Numbered List 1");
    EXPECT_EQ(At(2)->GetAttributes().GetListStyleName(), "Bullet List 1");
    // "Numbers" from the fixture and one style for each kind of marker; the two numbered items
    // share theirs.
    EXPECT_EQ(sheet->GetListStyleCount(), 3u);
    const wxRichTextListStyleDefinition* made = sheet->FindListStyle("Numbered List 1");
    // A style made for a marker covers all levels too: level 9 has 60 * (9 + 1) = 600.
    EXPECT_EQ(made->GetLevelAttributes(9)->GetLeftIndent(), 600);

    Add("3. Plums");
    // The range takes in the paragraphs that are list items already, and they must not cause
    // another style to be made.
    helper.Listify(All(), "", "", 0, true);
    EXPECT_EQ(At(3)->GetAttributes().GetListStyleName(), "Numbered List 1");
    EXPECT_EQ(sheet->GetListStyleCount(), 3u);

    // The markers are written back into the text from the bullet number and style, and the list
    // attributes are removed.
    ASSERT_TRUE(helper.Listify(All(), "", "", 0, false));
    EXPECT_EQ(TextOf(0), "1. Apples");
    EXPECT_EQ(TextOf(1), "2. Pears");
    EXPECT_EQ(TextOf(3), "3. Plums");
    EXPECT_TRUE(At(0)->GetAttributes().GetListStyleName().empty());
    EXPECT_FALSE(At(0)->GetAttributes().HasBulletStyle());

    wxRichTextBuffer bare;
    EXPECT_FALSE(wxAutomaticStylesHelper(&bare).Listify(wxRichTextRange(0, 1), "", "", 0, true));
}

// A list turned back into text keeps each item's label as the book writes it: letters past "z" go
// on as aa, ab (never an empty label), numbers in their own style with their decorations.
TEST_F(ListsTest, ListsTurnedIntoTextKeepTheLabelsTheBookShows)
{
    struct Case
    {
        int style;
        int number;
        const char* text;
    };
    const int paren = wxTEXT_ATTR_BULLET_STYLE_RIGHT_PARENTHESIS;
    // Letter labels have no zero digit: 26 is "z", 27 starts over with two letters as "aa", and 53
    // = 2 * 26 + 1 gives "BA".
    const Case cases[] = {
        {wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | paren, 1, "a) item"},
        {wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | paren, 26, "z) item"},
        {wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | paren, 27, "aa) item"},
        {wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | paren, 28, "ab) item"},
        {wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER | wxTEXT_ATTR_BULLET_STYLE_PERIOD, 53, "BA. item"},
        {wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES, 14, "(xiv) item"},
        {wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD, 30, "30. item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        buffer.Clear();
        // The name is built from the style bits, so cases with the same bits share one definition
        // and the lookup below keeps it from being added twice.
        const wxString name = wxString::Format("List %d", c.style);
        if (!sheet->FindListStyle(name)) {
            auto* list = new wxRichTextListStyleDefinition(name);
            list->SetAttributes(0, 60, 60, c.style);
            sheet->AddListStyle(list);
        }
        // The attributes of level 0 are put together as a list item would have them, and then the
        // list name and number are added, from which Listify has to rebuild the label.
        wxRichTextAttr attr = sheet->FindListStyle(name)->GetCombinedStyleForLevel(0, sheet);
        attr.SetListStyleName(name);
        attr.SetBulletNumber(c.number);
        Add("item")->SetAttributes(attr);
        ASSERT_TRUE(helper.Listify(All(), "", "", 0, false));
        EXPECT_EQ(TextOf(0), c.text);
        // The same label as the bullet text of the book.
        EXPECT_EQ(TextOf(0).BeforeFirst(' '), FormatBulletNumber(c.number, c.style));
    }
}

TEST_F(ListsTest, RenumberingPassesContinuationsAndPromotionStaysWithinTheLevels)
{
    for (const char* text : {"one", "more of one", "two", "three"})
        Add(text);
    // Puts all four paragraphs in the list at level 0, starting from number 1.
    ASSERT_TRUE(helper.SetListStyle(All(), "Numbers", 0, 1, 0));
    wxRichTextAttr& continuation = At(1)->GetAttributes();
    // Marks "more of one" as a further paragraph of the first item while keeping its other bullet
    // bits.
    continuation.SetBulletStyle(continuation.GetBulletStyle() | wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);

    ASSERT_TRUE(helper.NumberList(All(), "Numbers", wxRICHTEXT_SETSTYLE_RENUMBER, 1));
    EXPECT_EQ(At(0)->GetAttributes().GetBulletNumber(), 1);
    // A continuation repeats the number of the item it belongs to and does not use up a new one,
    // so the next paragraph gets 2.
    EXPECT_EQ(At(1)->GetAttributes().GetBulletNumber(), 1);
    EXPECT_TRUE(At(1)->GetAttributes().GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_CONTINUATION);
    EXPECT_EQ(At(2)->GetAttributes().GetBulletNumber(), 2);
    EXPECT_EQ(At(3)->GetAttributes().GetBulletNumber(), 3);

    // A positive amount moves towards level 0, and an item already there stays put.
    ASSERT_TRUE(helper.PromoteList(1, At(0)->GetRange(), "Numbers", 0));
    EXPECT_EQ(At(0)->GetAttributes().GetOutlineLevel(), 0);
    // A negative amount moves deeper: from level 0 to 1, with the indent going from 60 to 120.
    ASSERT_TRUE(helper.PromoteList(-1, At(2)->GetRange(), "Numbers", 0));
    EXPECT_EQ(At(2)->GetAttributes().GetOutlineLevel(), 1);
    EXPECT_EQ(At(2)->GetAttributes().GetLeftIndent(), 120);
    // Level 9 is the last one, so moving deeper has to leave it unchanged.
    At(3)->GetAttributes().SetOutlineLevel(9);
    ASSERT_TRUE(helper.PromoteList(-1, At(3)->GetRange(), "Numbers", 0));
    EXPECT_EQ(At(3)->GetAttributes().GetOutlineLevel(), 9);
    // A stored level beyond the ten levels is held at the last one.
    At(3)->GetAttributes().SetOutlineLevel(40);
    ASSERT_TRUE(helper.NumberList(At(3)->GetRange(), "Numbers", wxRICHTEXT_SETSTYLE_RENUMBER, 1));
    EXPECT_EQ(At(3)->GetAttributes().GetOutlineLevel(), 9);
}

TEST_F(ListsTest, SettingAndClearingListsKeepsParagraphStyles)
{
    wxRichTextParagraph* named = Add("named");
    wxRichTextAttr body = sheet->FindParagraphStyle("Body")->GetStyle();
    body.SetParagraphStyleName("Body");
    // Like a paragraph with a user style: the attributes of "Body" together with its name.
    named->SetAttributes(body);
    wxRichTextParagraph* automatic = Add("automatic");
    wxRichTextAttr centre;
    centre.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    helper.ApplyStyleToRange(automatic->GetRange(), centre, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    const wxString automaticName = automatic->GetAttributes().GetParagraphStyleName();
    // The checks further down compare with this name, so they would mean little if the automatic
    // style had not been made.
    ASSERT_EQ(automaticName, "Current + Centre Alignment");

    // Passes the definition itself instead of its name. The flag makes the last argument count, so
    // both paragraphs go to level 1 and get an indent of 120.
    ASSERT_TRUE(helper.SetListStyle(All(), numbers, wxRICHTEXT_SETSTYLE_SPECIFY_LEVEL, 1, 1));
    EXPECT_EQ(named->GetAttributes().GetParagraphStyleName(), "Body");
    EXPECT_EQ(named->GetAttributes().GetListStyleName(), "Numbers");
    EXPECT_EQ(named->GetAttributes().GetLeftIndent(), 120);
    EXPECT_EQ(named->GetAttributes().GetOutlineLevel(), 1);
    // The list is laid over the paragraph style: its name and its centring both survive.
    EXPECT_EQ(automatic->GetAttributes().GetParagraphStyleName(), automaticName);
    EXPECT_EQ(automatic->GetAttributes().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_EQ(automatic->GetAttributes().GetListStyleName(), "Numbers");

    // Starts as true so that the check for false shows the call has set it.
    bool hasNumber = true;
    // Asked from the second paragraph, the range still reaches back to the first, because both
    // belong to the same list.
    EXPECT_EQ(helper.GetListRange(automatic->GetRange().GetStart(), hasNumber), All());
    EXPECT_FALSE(hasNumber);

    // Takes away the list name and bullet attributes and leaves the paragraph style and its
    // formatting in place.
    ASSERT_TRUE(helper.ClearListStyle(All(), 0));
    EXPECT_EQ(automatic->GetAttributes().GetParagraphStyleName(), automaticName);
    EXPECT_EQ(automatic->GetAttributes().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_FALSE(automatic->GetAttributes().HasListStyleName());
    EXPECT_FALSE(automatic->GetAttributes().HasBulletStyle());
    EXPECT_FALSE(named->GetAttributes().HasListStyleName());
    // A range of -1 to -1 means that the position is not in a list.
    EXPECT_EQ(helper.GetListRange(0, hasNumber), wxRichTextRange(-1, -1));
}

} // namespace
