/*
 * Checks how outline styles turn paragraph style names into heading levels, count those levels and
 * write the resulting numbers into the paragraphs as bullet text. A paragraph's style name selects
 * a level counted from 0, the counters for the ten levels advance, and the number is built from
 * the level and those above it. The caller owns the counters and passes them to each run, so
 * numbering can carry on from one buffer to the next or start over after ResetLevelCounters.
 * Looking at the numbering, switching it off, restarting sequences and copying whole lists are
 * covered as well.
 */
#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The style name alone decides whether the paragraph is a heading, so tests also use this with
// "Normal" for ordinary text. The buffer owns the new paragraph; the returned pointer is for
// changing it afterwards.
wxRichTextParagraph* AddHeading(wxRichTextBuffer& buffer, const wxString& style,
                                const wxString& text = "Title")
{
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(style);
    auto* paragraph = new wxRichTextParagraph(text, &buffer, &attributes);
    buffer.AppendChild(paragraph);
    return paragraph;
}

// Levels 0 and 1 numbered in arabic, each showing as many levels as its own number.
wxRichTextOutlineStyle ArabicTwoLevels()
{
    wxRichTextOutlineStyle style;
    style.GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    style.GetItem(1).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    return style;
}

// Gives one entry for each child, empty where there is no number. Every child must be a paragraph,
// as the cast is not checked.
std::vector<wxString> BulletTexts(const wxRichTextBuffer& buffer)
{
    std::vector<wxString> texts;
    for (size_t i = 0; i < buffer.GetChildCount(); ++i)
        texts.push_back(
            wxDynamicCast(buffer.GetChild(i), wxRichTextParagraph)->GetAttributes().GetBulletText());
    return texts;
}

TEST(OutlineStyleTest, ANewStyleHasTenUnnumberedHeadingLevels)
{
    wxRichTextOutlineStyle style;
    ASSERT_EQ(10u, style.GetCount());
    for (size_t i = 0; i < style.GetCount(); ++i) {
        // Levels are indexed from 0, while the heading name and m_level count from 1: item 0 is
        // "Heading 1" with level 1.
        EXPECT_EQ(wxString::Format("Heading %d", static_cast<int>(i) + 1), style.GetItem(i).m_paragraphStyle);
        EXPECT_EQ(static_cast<int>(i) + 1, style.GetItem(i).m_level);
        EXPECT_EQ(0, style.GetItem(i).m_numberingStyle);
    }
    wxRichTextOutlineStyleList list;
    EXPECT_TRUE(AddDefaultOutlineStyle(list));
    // The list already has its default style, so the second call refuses and adds nothing.
    EXPECT_FALSE(AddDefaultOutlineStyle(list));
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ("Outline", list.GetItem(0).m_name);
    EXPECT_TRUE(list.m_autoUpdate);
    EXPECT_FALSE(list.m_autoNumbering);

    // Starts with the wrong size and with values, to show that resetting both extends to ten
    // entries and clears them.
    std::vector<int> counters{4, 4};
    ResetLevelCounters(counters);
    EXPECT_EQ(std::vector<int>(10, 0), counters);
}

TEST(OutlineStyleTest, StyleNamesFindTheirLevel)
{
    wxRichTextOutlineStyle style;
    // A level can have several patterns, separated by "|", and "*" stands for any text. They
    // replace "Heading 4" at this level.
    style.GetItem(3).m_paragraphStyle = "Part*|Book title";
    const struct
    {
        // Only the part before " + " is compared: "Heading 2 + Bold" is level 1, while "Normal +
        // Heading 1" is judged as "Normal" and is no heading. "Heading 10" is not taken for
        // "Heading 1", and case matters.
        const char* name;
        int level;
    } cases[] = {
        {"Heading 1", 0}, {"Heading 2 + Bold", 1}, {"Heading 10", 9}, {"Book title", 3},
        {"Part One", 3},  {"heading 1", -1},       {"Normal", -1},    {"Normal + Heading 1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.level, style.FindLevelForStyle(c.name)) << c.name;

    style.GetItem(0).m_paragraphStyle = "!Heading 1";
    EXPECT_EQ(0, style.FindLevelForStyle("Quote")) << "a negated pattern matches every other name";
}

TEST(OutlineStyleTest, HeadingsAreNumberedWithTheirParentLevels)
{
    const wxRichTextOutlineStyle style = ArabicTwoLevels();
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    for (const char* name : {"Heading 1", "Heading 2", "Heading 2", "Heading 1", "Heading 2"})
        AddHeading(buffer, name);
    std::vector<int> counters;
    ResetLevelCounters(counters);
    EXPECT_EQ(5, style.NumberParagraphs(&buffer, counters, true, nullptr));
    // A heading raises its own counter and clears the deeper ones. The first two counters go 1,0
    // then 1,1 then 1,2; the second "Heading 1" makes them 2,0, so the next heading is 2.1 and not
    // 2.3.
    EXPECT_EQ((std::vector<wxString>{"1", "1.1", "1.2", "2", "2.1"}), BulletTexts(buffer));
    auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    // The finished number is stored as text, so the bullet style is the symbol one and not the
    // arabic style of the level.
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_SYMBOL, first->GetAttributes().GetBulletStyle());
    EXPECT_EQ(0, first->GetAttributes().GetOutlineLevel());
    auto* last = wxDynamicCast(buffer.GetChild(4), wxRichTextParagraph);
    EXPECT_EQ(1, last->GetAttributes().GetOutlineLevel());
    // The bullet number is the level's own counter, the 1 at the end of "2.1".
    EXPECT_EQ(1, last->GetAttributes().GetBulletNumber());

    // The counters are set back to zero within the call itself. The result counts changed
    // paragraphs, and the same numbers come out again.
    EXPECT_EQ(0, style.NumberParagraphs(&buffer, counters = std::vector<int>(10, 0), true, nullptr))
        << "numbering again from the same counters changes nothing";
}

TEST(OutlineStyleTest, LookingAtTheNumberingGivesItsNumbersAndChangesNothing)
{
    const wxRichTextOutlineStyle style = ArabicTwoLevels();
    for (const bool numbering : {true, false}) {
        wxRichTextBuffer looked;
        looked.DeleteChildren();
        // An old number that fits no counter shows whether looking leaves the text alone.
        AddHeading(looked, "Heading 2")->GetAttributes().SetBulletText("9.9");
        for (const char* name : {"Normal", "Heading 1", "Heading 2", "Heading 1"})
            AddHeading(looked, name);
        wxRichTextBuffer numbered;
        // The copy is really numbered, and what looking reported is compared with the result.
        numbered.Copy(looked);
        const std::vector<wxString> before = BulletTexts(looked);

        std::vector<int> lookCounters{3, 2, 0, 0, 0, 0, 0, 0, 0, 0};
        std::vector<int> numberCounters = lookCounters;
        std::vector<wxString> seen;
        style.LookAtNumbering(&looked, lookCounters, numbering,
                              [&](wxRichTextParagraph* paragraph, const wxRichTextAttr& attributes) {
                                  // The callback gets the paragraph that stands in the buffer, but
                                  // the new number comes in separate attributes.
                                  EXPECT_EQ(&looked, paragraph->GetParent());
                                  seen.push_back(attributes.GetBulletText());
                              });
        style.NumberParagraphs(&numbered, numberCounters, numbering, nullptr);

        std::vector<wxString> given;
        for (const wxString& text : BulletTexts(numbered))
            given.push_back(text);
        // The look calls back for headings only, so the entry of "Normal" has to go before the two
        // lists are compared.
        given.erase(given.begin() + 1); // the paragraph that is no heading
        EXPECT_EQ(given, seen) << "numbering " << numbering;
        if (numbering) {
            // Starting from 3 and 2, the first "Heading 2" becomes 3.3, then come 4, 4.1 and 5.
            // The old "9.9" has no influence.
            EXPECT_EQ((std::vector<wxString>{"3.3", "4", "4.1", "5"}), seen);
        }
        // Looking moves the counters just as numbering does, so a caller can go on to the next
        // buffer with them.
        EXPECT_EQ(numberCounters, lookCounters);
        EXPECT_EQ(before, BulletTexts(looked)) << "the looked-at text keeps its numbers";
    }
}

TEST(OutlineStyleTest, OnlyTheLevelsOwnNumberKeepsItsDecorationAndSeparators)
{
    wxRichTextOutlineStyle style;
    for (size_t i = 0; i < 3; ++i)
        style.GetItem(i).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
    // Level 1 gets another format, so that its number shows which decoration is kept when a deeper
    // level includes it.
    style.GetItem(1).m_numberingStyle =
        wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
    style.GetItem(2).m_separatorBefore = "Section ";
    style.GetItem(2).m_separatorAfter = " ";
    const std::vector<int> counters{2, 3, 1, 0, 0, 0, 0, 0, 0, 0};
    wxRichTextAttr attributes;
    ASSERT_TRUE(style.ApplyNumbering(attributes, 2, counters));
    // The parent numbers lose their own decoration and are joined by periods: "2.III." without the
    // parentheses. The level's own 1 keeps its period, and the two separators go around the whole.
    EXPECT_EQ("Section 2.III.1. ", attributes.GetBulletText());
    // The plain numbering text has neither the separators nor the decoration of the last number.
    EXPECT_EQ("2.III.1", style.GetNumberingText(counters, 2));
    ASSERT_TRUE(style.ApplyNumbering(attributes, 1, counters));
    // Now level 1 is the level itself, so its parentheses appear.
    EXPECT_EQ("2.(III)", attributes.GetBulletText());

    style.GetItem(1).m_showSublevels = 7;
    ASSERT_TRUE(style.ApplyNumbering(attributes, 1, counters));
    EXPECT_EQ("2.(III)", attributes.GetBulletText()) << "more levels than there are above start at the top";

    EXPECT_FALSE(style.ApplyNumbering(attributes, 3, counters)) << "an unnumbered level";
    EXPECT_FALSE(style.ApplyNumbering(attributes, 10, counters)) << "no such level";
    // ApplyNumbering refuses the unnumbered level 3, but GetNumberingText still answers for it; a
    // level below 0 gives an empty text.
    EXPECT_EQ("0", style.GetNumberingText(counters, 3));
    EXPECT_EQ("", style.GetNumberingText(counters, -1));
}

TEST(OutlineStyleTest, AnUnnumberedLevelCountsButLeavesDeeperCountersAlone)
{
    wxRichTextOutlineStyle style = ArabicTwoLevels();
    style.GetItem(0).m_numberingStyle = 0;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    for (const char* name : {"Heading 2", "Heading 1", "Heading 2"})
        AddHeading(buffer, name);
    std::vector<int> counters;
    ResetLevelCounters(counters);
    EXPECT_EQ(2, style.NumberParagraphs(&buffer, counters, true, nullptr));
    // The first heading has no parent yet and shows its counter as 0. The unnumbered "Heading 1"
    // raises counter 0 to 1 without clearing counter 1, so the last heading is 1.2 and not 1.1.
    EXPECT_EQ((std::vector<wxString>{"0.1", "", "1.2"}), BulletTexts(buffer));
    EXPECT_EQ(1, counters[0]);
}

TEST(OutlineStyleTest, NumberingOffStripsNumbersAndCountsOnlyTheNumberedOnes)
{
    const wxRichTextOutlineStyle style = ArabicTwoLevels();
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    AddHeading(buffer, "Heading 1");
    AddHeading(buffer, "Heading 2");
    AddHeading(buffer, "Normal");
    std::vector<int> counters;
    ResetLevelCounters(counters);
    style.NumberParagraphs(&buffer, counters, true, nullptr);
    // A bullet text on a paragraph that is no heading must survive when numbering is switched off.
    wxDynamicCast(buffer.GetChild(2), wxRichTextParagraph)->GetAttributes().SetBulletText("kept");
    // The second heading loses its number by hand first: only the first still has one to lose.
    style.ClearNumbering(wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph)->GetAttributes());

    EXPECT_EQ(1, style.NumberParagraphs(&buffer, counters, false, nullptr));
    EXPECT_EQ((std::vector<wxString>{"", "", "kept"}), BulletTexts(buffer));
    auto* heading = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    // The bullet text attribute is removed altogether, not just set to an empty text.
    EXPECT_FALSE(heading->GetAttributes().HasBulletText());
    EXPECT_EQ(0, heading->GetAttributes().GetOutlineLevel()) << "the level stays";
}

TEST(OutlineStyleTest, NumberedHeadingsRestartTheSequencesTheyReach)
{
    const wxRichTextOutlineStyle style = ArabicTwoLevels();
    wxRichTextSequenceDefinitionList sequences;
    wxRichTextSequenceDefinition top("Figure");
    // A numbered heading of level 0 sets this sequence back to zero; the other one keeps the
    // default restart level of -1.
    top.m_restartAtLevel = 0;
    wxRichTextSequenceDefinition never("Table");
    sequences.Append(top);
    sequences.Append(never);
    sequences.Item(0).m_runningCounter = 5;
    sequences.Item(1).m_runningCounter = 5;

    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    AddHeading(buffer, "Heading 2");
    std::vector<int> counters;
    ResetLevelCounters(counters);
    style.NumberParagraphs(&buffer, counters, true, &sequences);
    EXPECT_EQ(5, sequences.Item(0).m_runningCounter) << "a second-level heading does not restart level 0";

    AddHeading(buffer, "Heading 1");
    // The run goes over both headings with the counters left by the first run. It is the new
    // "Heading 1" that restarts "Figure".
    style.NumberParagraphs(&buffer, counters, true, &sequences);
    EXPECT_EQ(0, sequences.Item(0).m_runningCounter);
    EXPECT_EQ(5, sequences.Item(1).m_runningCounter) << "restart level -1 never restarts";
}

TEST(OutlineStyleTest, ListsCompareAndCopyWithTheirFlags)
{
    wxRichTextOutlineStyleList list;
    AddDefaultOutlineStyle(list);
    list.m_autoNumbering = true;
    wxRichTextOutlineStyleList copy(list);
    EXPECT_TRUE(copy == list);
    // A change deep inside one level must make the lists differ, which also shows that the copy
    // does not share its styles with the original.
    copy.GetItem(0).GetItem(4).m_separatorAfter = ")";
    EXPECT_FALSE(copy == list);
    // The target comes first: the changed copy is overwritten from the list, flags included.
    CopyOutlineStyleList(copy, list);
    EXPECT_TRUE(copy == list);
    EXPECT_TRUE(copy.m_autoNumbering);
    EXPECT_EQ(0, copy.FindOutlineStyle("Outline"));
    // Style names are compared with their case, and -1 means not found.
    EXPECT_EQ(-1, copy.FindOutlineStyle("outline"));
    EXPECT_EQ(2, copy.FindLevelForStyle("Heading 3"));
}

} // namespace
