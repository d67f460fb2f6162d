/*
 * Checks the functions that put ready-made style groups into a wxRichTextStyleSheet: contents,
 * index, note, caption and list styles. A table drives one general test that runs every function
 * twice on one sheet and once on a null pointer, so counts and results are covered there. The
 * other tests fetch single styles by name and compare fonts, indents, spacing and bullets, or
 * prepare a sheet with styles of its own first. Sheets are built on the stack inside each test, so
 * no state passes from one test to another.
 */
#include "project/ProjectStandardStyles.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <functional>

namespace {

// Makes a style that plays the part of one the user already has. The point size is its mark: sizes
// such as 8, 20 and 30 differ from the standard 10, 12 and 16, so a later lookup shows which
// definition survived. The sheet that receives the pointer owns it, so callers pass the result
// straight on.
wxRichTextParagraphStyleDefinition* UserStyle(const wxString& name, int pointSize)
{
    auto* def = new wxRichTextParagraphStyleDefinition(name);
    def->GetStyle().SetFontSize(pointSize);
    return def;
}

// One row per function under test. The counts are totals for a sheet that was empty before the
// call, not differences.
struct Operation
{
    const char* name;
    // The result tells whether the call added anything. A std::function lets plain functions and
    // the list adapter below share the table.
    std::function<bool(wxRichTextStyleSheet*)> run;
    int paragraphStyles;
    int characterStyles;
    int listStyles;
};

// The counts follow from the names checked further down: contents is one heading plus six entry
// levels, which makes 7, and captions are the picture and the table style, which makes 2. A style
// added to a group needs its row changed here too.
const Operation kOperations[] = {
    {"contents", AddTableOfContentsStyles, 7, 0, 0},
    {"index", AddIndexStyles, 6, 0, 0},
    {"notes", AddNoteStyles, 3, 3, 0},
    {"captions", AddCaptionStyles, 2, 0, 0},
    {"lists",
     [](wxRichTextStyleSheet* sheet) {
         // The answer for lists is worked out from the count: 0 to 3 on the first run gives true,
         // 3 to 3 on the second gives false. A null sheet counts as 0 because it must not be
         // dereferenced.
         const size_t before = sheet ? sheet->GetListStyleCount() : 0;
         // Called for a null sheet as well, so that the last check of the test really reaches the
         // function.
         AddListStyles(sheet);
         return sheet && sheet->GetListStyleCount() > before;
     },
     0, 0, 3},
};

TEST(ProjectStandardStylesTest, EachOperationAddsItsGroupOnceOnly)
{
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        // A fresh sheet per row keeps the groups from adding up in the counts.
        wxRichTextStyleSheet sheet;
        EXPECT_TRUE(operation.run(&sheet));
        EXPECT_EQ(sheet.GetParagraphStyleCount(), operation.paragraphStyles);
        EXPECT_EQ(sheet.GetCharacterStyleCount(), operation.characterStyles);
        EXPECT_EQ(sheet.GetListStyleCount(), operation.listStyles);
        // The second run finds its styles present. The counts are compared again because a false
        // result alone would not reveal duplicates that were appended anyway.
        EXPECT_FALSE(operation.run(&sheet));
        EXPECT_EQ(sheet.GetParagraphStyleCount(), operation.paragraphStyles);
        EXPECT_EQ(sheet.GetCharacterStyleCount(), operation.characterStyles);
        EXPECT_EQ(sheet.GetListStyleCount(), operation.listStyles);
        EXPECT_FALSE(operation.run(nullptr));
    }
}

TEST(ProjectStandardStylesTest, ContentsEntriesHaveTheirLevelIndentAndOnlyTheFirstIsSpacedApart)
{
    wxRichTextStyleSheet sheet;
    AddTableOfContentsStyles(&sheet);
    const wxRichTextParagraphStyleDefinition* heading = sheet.FindParagraphStyle("TOC Heading");
    ASSERT_TRUE(heading);
    // Base and next style are held as names. This sheet has no "Normal" style, so the names need
    // not resolve for the heading to be added.
    EXPECT_EQ(heading->GetBaseStyle(), "Normal");
    EXPECT_EQ(heading->GetNextStyle(), "Normal");
    EXPECT_EQ(heading->GetDescription(), "Style for the table of contents heading.");
    const wxRichTextAttr& headingAttr = heading->GetStyle();
    EXPECT_EQ(headingAttr.GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(headingAttr.GetFontSize(), 16);
    EXPECT_EQ(headingAttr.GetFontWeight(), wxFONTWEIGHT_BOLD);
    // Level 0 is a real outline level, so the flag is checked apart from the value.
    EXPECT_TRUE(headingAttr.HasOutlineLevel());
    EXPECT_EQ(headingAttr.GetOutlineLevel(), 0);
    EXPECT_EQ(headingAttr.GetParagraphSpacingAfter(), 60);
    EXPECT_FALSE(headingAttr.HasParagraphSpacingBefore());
    EXPECT_EQ(headingAttr.GetAlignment(), wxTEXT_ALIGNMENT_LEFT);

    // Indents grow by 60 per level, from 60 at level 1 to 360 at level 6.
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        const wxString name = wxString::Format("TOC Entry %d", level);
        const wxRichTextParagraphStyleDefinition* entry = sheet.FindParagraphStyle(name);
        ASSERT_TRUE(entry);
        // An entry names itself as next style, so a new paragraph after it stays at the same
        // level.
        EXPECT_EQ(entry->GetNextStyle(), name);
        EXPECT_EQ(entry->GetDescription(), wxString::Format("Style for TOC entries at level %d.", level));
        const wxRichTextAttr& attr = entry->GetStyle();
        EXPECT_EQ(attr.GetFontSize(), 12);
        EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(attr.GetLeftIndent(), level * 60);
        EXPECT_TRUE(attr.HasLeftIndent());
        EXPECT_EQ(attr.GetLeftSubIndent(), 0);
        // Levels 2 to 6 leave the space before unset but set the space after to an explicit 0.
        // Unset and zero differ: an explicit zero overrides a value from elsewhere, an unset one
        // does not.
        EXPECT_EQ(attr.HasParagraphSpacingBefore(), level == 1);
        EXPECT_TRUE(attr.HasParagraphSpacingAfter());
        EXPECT_EQ(attr.GetParagraphSpacingAfter(), level == 1 ? 25 : 0);
        if (level == 1) {
            EXPECT_EQ(attr.GetParagraphSpacingBefore(), 25);
        }
        EXPECT_FALSE(attr.HasOutlineLevel());
    }
}

TEST(ProjectStandardStylesTest, IndexAndNoteStylesKeepTheirDifferences)
{
    // Both groups go into one sheet, which also shows that neither gets in the way of the other.
    wxRichTextStyleSheet sheet;
    AddIndexStyles(&sheet);
    AddNoteStyles(&sheet);

    const wxRichTextAttr& group = sheet.FindParagraphStyle("Index Group Heading")->GetStyle();
    EXPECT_EQ(group.GetFontSize(), 14);
    EXPECT_EQ(group.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(group.GetParagraphSpacingBefore(), 60);
    EXPECT_EQ(group.GetParagraphSpacingAfter(), 60);
    EXPECT_FALSE(group.HasOutlineLevel());

    const wxRichTextAttr& entry4 = sheet.FindParagraphStyle("Index Entry 4")->GetStyle();
    // The same step of 60 per level as for contents entries: 4 * 60 = 240.
    EXPECT_EQ(entry4.GetLeftIndent(), 240);
    // The weight is unset, not set to normal, so the style itself says nothing about it.
    EXPECT_FALSE(entry4.HasFontWeight());
    EXPECT_EQ(sheet.FindParagraphStyle("Index Entry 4")->GetNextStyle(), "Index Entry 4");
    // Level 4 is the deepest index entry.
    EXPECT_FALSE(sheet.FindParagraphStyle("Index Entry 5"));

    const wxRichTextAttr& endnotesGroup = sheet.FindParagraphStyle("Endnotes Group")->GetStyle();
    EXPECT_EQ(endnotesGroup.GetFontSize(), 14);
    EXPECT_EQ(endnotesGroup.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_FALSE(endnotesGroup.HasFontWeight());
    EXPECT_FALSE(endnotesGroup.HasFontFaceName());

    const wxRichTextAttr& footnote = sheet.FindParagraphStyle("Footnote")->GetStyle();
    EXPECT_EQ(footnote.GetFontSize(), 10);
    EXPECT_FALSE(footnote.HasAlignment());

    const wxRichTextCharacterStyleDefinition* citation = sheet.FindCharacterStyle("Citation");
    ASSERT_TRUE(citation);
    EXPECT_TRUE(citation->GetDescription().empty());
    EXPECT_TRUE(citation->GetBaseStyle().empty());
    // Only the name the sheet stamps on every style it takes.
    EXPECT_EQ(citation->GetStyle().GetFlags(), wxTEXT_ATTR_CHARACTER_STYLE_NAME);

    EXPECT_EQ(sheet.FindCharacterStyle("Comment Text")->GetStyle().GetBackgroundColour(),
              wxColour(0xFE, 0xFF, 0xBB));
    EXPECT_EQ(sheet.FindCharacterStyle("Comment Content")->GetStyle().GetBackgroundColour(),
              wxColour(0xD9, 0xDA, 0xFF));
    EXPECT_EQ(sheet.FindCharacterStyle("Comment Content")->GetDescription(),
              "Formatting for content referenced by comments.");
}

TEST(ProjectStandardStylesTest, CaptionsAreItalicCentredAndSpaced)
{
    wxRichTextStyleSheet sheet;
    AddCaptionStyles(&sheet);
    for (const char* name : {"Picture Caption", "Table Caption"}) {
        SCOPED_TRACE(name);
        const wxRichTextAttr& attr = sheet.FindParagraphStyle(name)->GetStyle();
        EXPECT_EQ(attr.GetFontStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_EQ(attr.GetParagraphSpacingAfter(), 60);
        EXPECT_EQ(attr.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
        // Captions leave the font size unset, so it has to come from elsewhere.
        EXPECT_FALSE(attr.HasFontSize());
    }
}

TEST(ProjectStandardStylesTest, UserStylesAndStylesOfChainedSheetsAreLeftAlone)
{
    // Declared first so that it outlives the sheet linked to it.
    wxRichTextStyleSheet chained;
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(UserStyle("Footnote", 8));
    // Only levels 1 to 3 are taken, which leaves the contents group partly present and levels 4 to
    // 6 to be added.
    for (int level = 1; level <= 3; ++level)
        sheet.AddParagraphStyle(UserStyle(wxString::Format("TOC Entry %d", level), 20));
    chained.AddParagraphStyle(UserStyle("TOC Heading", 30));
    chained.AddParagraphStyle(UserStyle("Picture Caption", 30));
    chained.AddParagraphStyle(UserStyle("Table Caption", 30));
    // Links the other sheet behind this one, so a recursive lookup that fails here goes on there.
    sheet.InsertSheet(&chained);

    // True because levels 4 to 6 were missing, although the heading and the first three levels
    // were skipped.
    EXPECT_TRUE(AddTableOfContentsStyles(&sheet));
    // The second argument keeps the lookup to this sheet. The heading exists in the chained one,
    // and that was enough for it not to be added here.
    EXPECT_FALSE(sheet.FindParagraphStyle("TOC Heading", false));
    EXPECT_EQ(sheet.FindParagraphStyle("TOC Entry 2")->GetStyle().GetFontSize(), 20);
    EXPECT_EQ(sheet.FindParagraphStyle("TOC Entry 4")->GetStyle().GetFontSize(), 12);

    EXPECT_TRUE(AddNoteStyles(&sheet));
    EXPECT_EQ(sheet.FindParagraphStyle("Footnote")->GetStyle().GetFontSize(), 8);
    EXPECT_TRUE(sheet.FindParagraphStyle("Endnotes Group"));

    // Both captions are found through the chain, so nothing is left to add and the result is
    // false.
    EXPECT_FALSE(AddCaptionStyles(&sheet));
    EXPECT_FALSE(sheet.FindParagraphStyle("Picture Caption", false));
}

TEST(ProjectStandardStylesTest, ListLevelsCarryTheirBulletsAndIndents)
{
    wxRichTextStyleSheet sheet;
    AddListStyles(&sheet);

    const wxRichTextListStyleDefinition* bullets = sheet.FindListStyle("Bullet List 1");
    ASSERT_TRUE(bullets);
    // Five names serve ten levels: level 2 uses index 2, while level 7, like all from 4 on, uses
    // the last one.
    const char* const bulletNames[] = {"standard/circle", "standard/square", "standard/circle-outline",
                                       "standard/square", "standard/circle"};
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        const wxRichTextAttr* attr = bullets->GetLevelAttributes(level);
        ASSERT_TRUE(attr);
        EXPECT_EQ(attr->GetBulletStyle(), 0x0200);
        EXPECT_EQ(attr->GetBulletName(), bulletNames[level < 4 ? level : 4]);
        EXPECT_TRUE(attr->GetBulletText().empty());
        // Level 0 starts at 60 and level 9 at 600, while the sub-indent stays at 60 throughout.
        EXPECT_EQ(attr->GetLeftIndent(), (level + 1) * 60);
        EXPECT_EQ(attr->GetLeftSubIndent(), 60);
    }

    const wxRichTextListStyleDefinition* numbers = sheet.FindListStyle("Numbered List 1");
    ASSERT_TRUE(numbers);
    const int numberStyles[] = {0x1101, 0x1084, 0x1090, 0x1088, 0x1101};
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        // Capped like the bullet names, so levels 4 to 9 share the last numbering style.
        EXPECT_EQ(numbers->GetLevelAttributes(level)->GetBulletStyle(), numberStyles[level < 4 ? level : 4]);
        EXPECT_TRUE(numbers->GetLevelAttributes(level)->GetBulletName().empty());
    }

    const wxRichTextListStyleDefinition* outline = sheet.FindListStyle("Outline List 1");
    ASSERT_TRUE(outline);
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE(level);
        const wxRichTextAttr* attr = outline->GetLevelAttributes(level);
        // The style changes between level 3 and level 4. The indent step is twice that of the
        // bullet list: level 3 stands at 480, level 4 at 600.
        EXPECT_EQ(attr->GetBulletStyle(), level < 4 ? 0x0900 : 0x0101);
        EXPECT_EQ(attr->GetLeftIndent(), (level + 1) * 120);
        EXPECT_EQ(attr->GetLeftSubIndent(), 120);
    }
}

} // namespace
