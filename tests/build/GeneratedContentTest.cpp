/*
 * These tests build small rich text buffers by hand, run a book preparation step on them and
 * compare the resulting paragraphs. The first group inserts the text that "Content before" and
 * "Content after" properties ask for, and checks both the number of insertions and the text shown.
 * The second runs the page-break rules of the book builder, which may also lift a table out of its
 * box. The fixtures build on each other, so one buffer and style sheet serve each test, and a test
 * adds its paragraphs and settings before it runs the step.
 */
#include "build/prepare/GeneratedContent.h"
#include "build/qbBookBuilder.h"

#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include "richtextutils/ElementFixtures.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using namespace quobe::test;

class GeneratedContentTest : public testing::Test
{
protected:
    GeneratedContentTest()
    {
        // Starts with no paragraphs, so that child indexes count only what a test adds.
        buffer.DeleteChildren();
        buffer.SetStyleSheet(sheet);
        auto* marked = new wxRichTextCharacterStyleDefinition("Marked");
        marked->GetProperties().SetProperty("Content after", wxString("*"));
        sheet->AddCharacterStyle(marked);
        auto* derived = new wxRichTextCharacterStyleDefinition("Marked Bold");
        // This style has no content property of its own; its asterisk can come only through the
        // base style.
        derived->SetBaseStyle("Marked");
        sheet->AddCharacterStyle(derived);
        auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
        quote->GetProperties().SetProperty("Content before", wxString(L"\u201C"));
        quote->GetProperties().SetProperty("Content after", wxString(L"\u201D"));
        sheet->AddParagraphStyle(quote);
        // Indexed last, once every definition is in the sheet.
        styles.BuildIndex(sheet);
    }

    // Each piece becomes a child of its own, so tests can format runs by index; the style name is
    // set even when it is empty.
    wxRichTextParagraph* Paragraph(const std::vector<std::string>& pieces, const wxString& style = wxString())
    {
        wxRichTextParagraph* paragraph = AddPieces(buffer, pieces);
        paragraph->GetAttributes().SetParagraphStyleName(style);
        return paragraph;
    }

    wxRichTextBuffer buffer;
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxRichTextFastStyleSheet styles;
};

// The count of 3 is one bullet plus two quotation marks. "Body" is not in the sheet and its
// paragraph has no property, so it adds nothing.
TEST_F(GeneratedContentTest, ParagraphsTakeTheirOwnOrTheirStylesTextInTheFormattingOfTheirText)
{
    wxRichTextParagraph* bullet = Paragraph({"item"});
    bullet->GetProperties().SetProperty("Content before", wxString(L"\u2022 "));
    bullet->GetChild(0)->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
    Paragraph({"said"}, "Quote");
    Paragraph({"plain"}, "Body");

    EXPECT_EQ(3, InsertGeneratedContent(&buffer, &buffer, nullptr, styles));
    EXPECT_EQ(wxString(L"\u2022 item|\u201Csaid\u201D|plain"), ShowElements(buffer));
    // The paragraph now begins with the bullet, so child 0 must have the bold that was set on
    // "item".
    EXPECT_EQ(wxFONTWEIGHT_BOLD, bullet->GetChild(0)->GetAttributes().GetFontWeight());
}

// Three insertions: an asterisk after "a", "<" before "b" from the run's own property, and an
// asterisk after "c" by inheritance. Child 1 is then the first asterisk, which carries the style
// of its run.
TEST_F(GeneratedContentTest, CharacterStylesAddTheirTextToEveryRunAndDerivedStylesInheritIt)
{
    wxRichTextParagraph* paragraph = Paragraph({"a", "b", "c"});
    paragraph->GetChild(0)->GetAttributes().SetCharacterStyleName("Marked");
    paragraph->GetChild(2)->GetAttributes().SetCharacterStyleName("Marked Bold");
    wxRichTextObject* middle = paragraph->GetChild(1);
    middle->GetProperties().SetProperty("Content before", wxString("<"));

    EXPECT_EQ(3, InsertGeneratedContent(&buffer, &buffer, nullptr, styles));
    EXPECT_EQ("a*<bc*", ShowElements(buffer));
    EXPECT_EQ("Marked", paragraph->GetChild(1)->GetAttributes().GetCharacterStyleName());
}

class KeepRulesTest : public GeneratedContentTest
{
protected:
    KeepRulesTest()
    {
        // Patterns are separated by "|", may end in a wildcard and ignore case: "heading*" has to
        // match both "Heading 1" and "HEADING 2".
        configuration.SetString("Styles suppressing page break before", "heading*|Caption");
        configuration.SetString("Styles suppressing page break after", "Chapter End");
    }

    // The rules record a keep on the earlier paragraph of a pair, so the flag is read there and
    // not on the heading.
    bool KeepsWithNext(size_t index)
    {
        return buffer.GetChild(index)->GetAttributes().HasFlag(wxTEXT_ATTR_AVOID_PAGE_BREAK_AFTER);
    }

    qbProject project;
    qbBuildConfiguration configuration;
    qbSectionSourceMap sourceMap;
};

// Paragraph 0 keeps with "Heading 1". Paragraph 2 precedes "HEADING 2" but its own style, "Chapter
// End", is in the second list, so it does not. Paragraph 4 keeps because the next one has the flag
// itself; paragraph 5 has no successor.
TEST_F(KeepRulesTest, AParagraphBeforeAMatchingStyleKeepsWithItUnlessItsOwnStyleSaysOtherwise)
{
    Paragraph({"intro"}, "Body");
    Paragraph({"Title"}, "Heading 1");
    Paragraph({"end"}, "Chapter End");
    Paragraph({"Next"}, "HEADING 2");
    Paragraph({"text"}, "Body");
    wxRichTextParagraph* flagged = Paragraph({"flagged"}, "Body");
    // Adds to the flags already there instead of replacing them.
    flagged->GetAttributes().SetFlags(flagged->GetAttributes().GetFlags() |
                                      wxTEXT_ATTR_AVOID_PAGE_BREAK_BEFORE);

    EXPECT_TRUE(qbBookBuilder(project).ApplyOpenDocumentKeepRules(sourceMap, &configuration, &buffer));
    EXPECT_TRUE(KeepsWithNext(0));
    EXPECT_FALSE(KeepsWithNext(1));
    EXPECT_FALSE(KeepsWithNext(2));
    EXPECT_FALSE(KeepsWithNext(3));
    EXPECT_TRUE(KeepsWithNext(4));
    EXPECT_FALSE(KeepsWithNext(5));
}

// A paragraph "before [box: caption, table] after", with a page break on it.
class TableBoxTest : public KeepRulesTest
{
protected:
    TableBoxTest()
    {
        configuration.SetBool("Remove boxes containing tables", true);
        outer = Paragraph({"before"});
        outer->GetAttributes().SetPageBreak(true);
        box = new wxRichTextBox(outer);
        // Emptied first so that the caption is child 0 of the box.
        box->DeleteChildren();
        box->AddParagraph("caption");
        wxDynamicCast(box->GetChild(0), wxRichTextParagraph)
            ->GetAttributes()
            .SetParagraphStyleName("Caption");
        auto* tableParagraph = new wxRichTextParagraph(box);
        table = new wxRichTextTable(tableParagraph);
        table->CreateTable(1, 1);
        tableParagraph->AppendChild(table);
        box->AppendChild(tableParagraph);
        outer->AppendChild(box);
        outer->AppendChild(new wxRichTextPlainText("after", outer));
        // The tree was put together by hand, so its ranges are computed before the rules run.
        buffer.UpdateRanges();
    }

    // These point into the tree the buffer owns; after the rules have dissolved the box, results
    // are read from the buffer instead.
    wxRichTextParagraph* outer = nullptr;
    wxRichTextBox* box = nullptr;
    wxRichTextTable* table = nullptr;
};

// One paragraph becomes four: the text before, the caption, the table and the text after. The page
// break stays on the first and is not repeated on the last, and the box's width of 500 passes to
// the table.
TEST_F(TableBoxTest, ABorderlessBoxAroundATableIsDissolvedAndTheCaptionKeepsWithTheTable)
{
    box->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(500, wxTEXT_ATTR_UNITS_PIXELS);
    qbBookBuilder(project).ApplyOpenDocumentKeepRules(sourceMap, &configuration, &buffer);

    ASSERT_EQ(4u, buffer.GetChildCount());
    EXPECT_EQ("before|caption|[]|after", ShowElements(buffer));
    EXPECT_TRUE(buffer.GetChild(0)->GetAttributes().HasPageBreak());
    // The table's paragraph has no style name, so this keep does not come from a match in the
    // style list.
    EXPECT_TRUE(KeepsWithNext(1));
    EXPECT_FALSE(buffer.GetChild(3)->GetAttributes().HasPageBreak());
    auto* moved =
        wxDynamicCast(wxDynamicCast(buffer.GetChild(2), wxRichTextParagraph)->GetChild(0), wxRichTextTable);
    ASSERT_TRUE(moved);
    EXPECT_EQ(500, moved->GetAttributes().GetTextBoxAttr().GetWidth().GetValue());
}

// No empty paragraph may remain in front of the caption, or the break would fall there and the
// indexes would shift.
TEST_F(TableBoxTest, WithNothingBeforeTheBoxThePageBreakMovesToTheFirstMovedParagraph)
{
    outer->RemoveChild(outer->GetChild(0), true);
    buffer.UpdateRanges();
    qbBookBuilder(project).ApplyOpenDocumentKeepRules(sourceMap, &configuration, &buffer);

    EXPECT_EQ("caption|[]|after", ShowElements(buffer));
    EXPECT_TRUE(buffer.GetChild(0)->GetAttributes().HasPageBreak());
    EXPECT_FALSE(buffer.GetChild(2)->GetAttributes().HasPageBreak());
}

// Both runs use the same buffer, so the first must leave the box whole for the second to test the
// border. A single child shows that the outer paragraph was not split.
TEST_F(TableBoxTest, ABoxWithAVisibleBorderOrTheOptionOffStays)
{
    configuration.SetBool("Remove boxes containing tables", false);
    qbBookBuilder(project).ApplyOpenDocumentKeepRules(sourceMap, &configuration, &buffer);
    EXPECT_EQ(1u, buffer.GetChildCount());

    configuration.SetBool("Remove boxes containing tables", true);
    box->GetAttributes().GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    qbBookBuilder(project).ApplyOpenDocumentKeepRules(sourceMap, &configuration, &buffer);
    EXPECT_EQ(1u, buffer.GetChildCount());
}

} // namespace
