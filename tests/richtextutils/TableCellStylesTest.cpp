// Naming the paragraph styles of a table's cells: the default cell style chosen from the sheet, the
// style made when the sheet has none, and automatic styles for what a paragraph sets beyond its style.
#include "TableFixtures.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/tables/TableCellStyles.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>
#include <vector>

namespace {

// A size of 0 leaves the font size out of the style, so that a size from the base style can show
// through. The definition is made with new and handed to AddParagraphStyle; the sheet then owns it
// and deletes it.
wxRichTextParagraphStyleDefinition* Style(const wxString& name, int pointSize, const wxString& base = wxString())
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    wxRichTextAttr attributes;
    if (pointSize > 0)
        attributes.SetFontSize(pointSize);
    attributes.SetParagraphStyleName(name);
    style->SetStyle(attributes);
    if (!base.empty())
        style->SetBaseStyle(base);
    return style;
}

class TableCellStylesTest : public ::testing::Test
{
protected:
    // MakeOnlyTable empties the buffer first, so a second call in one test removes the table made
    // before. Pointers to that table or its cells must not be used afterwards.
    wxRichTextTable* Table(int rows, int columns) { return quobe::test::MakeOnlyTable(m_buffer, rows, columns); }
    // CreateTable gives each cell one empty paragraph, which is the child taken here. Paragraphs
    // appended later have to be reached by their own pointer.
    static wxRichTextParagraph* FirstParagraph(wxRichTextTable* table, int row, int column)
    {
        return wxDynamicCast(table->GetCell(row, column)->GetChild(0), wxRichTextParagraph);
    }
    static wxString StyleOf(wxRichTextTable* table, int row, int column)
    {
        return FirstParagraph(table, row, column)->GetAttributes().GetParagraphStyleName();
    }

    wxRichTextBuffer m_buffer;
};

// Names are tried in a fixed order of preference, not in the order of the sheet: in the second
// case "Standard" wins though it was added last, and "Table Content" is taken when the other three
// names are missing. Case counts, so "normal" is no match and the result is empty.
TEST(TableCellStyleNames, TheDefaultIsTheFirstBodyStyleTheSheetOrTheSheetItFollowsHas)
{
    const struct
    {
        std::vector<const char*> styles;
        const char* expected;
    } cases[] = {
        {{"Heading 1", "Normal", "Standard"}, "Normal"},
        {{"Table Content", "Body Text", "Standard"}, "Standard"},
        {{"Table Content", "Body Text"}, "Body Text"},
        {{"Table Content", "Quote"}, "Table Content"},
        {{"normal", "Quote"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        wxRichTextStyleSheet sheet;
        for (const char* name : c.styles)
            sheet.AddParagraphStyle(Style(name, 10));
        EXPECT_EQ(FindDefaultTableCellStyle(&sheet), c.expected) << (c.styles.empty() ? "" : c.styles[0]);
    }
    EXPECT_EQ(FindDefaultTableCellStyle(nullptr), "");

    // The sheet's own "Quote" is not a body style, so the answer has to come from the sheet that
    // follows it.
    wxRichTextStyleSheet chained;
    chained.AddParagraphStyle(Style("Body Text", 10));
    wxRichTextStyleSheet own;
    own.AddParagraphStyle(Style("Quote", 10));
    own.SetNextSheet(&chained);
    EXPECT_EQ(FindDefaultTableCellStyle(&own), "Body Text");
    // The link is a plain pointer to another local sheet, so it is taken off before the two are
    // destroyed.
    own.SetNextSheet(nullptr);
}

// "Normal" has no size of its own and takes 14 from "Base", while the centring is set on "Normal"
// itself. Cells showing both values prove that the paragraph gets the merged style and not just
// its name or its own part.
TEST_F(TableCellStylesTest, UnstyledCellsTakeTheDefaultStyleWithItsMergedFormatting)
{
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(Style("Base", 14));
    wxRichTextParagraphStyleDefinition* normal = Style("Normal", 0, "Base");
    normal->GetStyle().SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    sheet.AddParagraphStyle(normal);
    wxRichTextTable* table = Table(2, 3);
    int automatic = 0;
    int added = 0;
    // The second sheet argument is where automatic styles go; passing the same sheet twice keeps
    // both kinds together. The sheet's count staying at 2 confirms that neither kind was made.
    ASSERT_TRUE(ApplyTableCellStyles(table, &sheet, &sheet, automatic, added));
    EXPECT_EQ(automatic, 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 2u);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            const wxRichTextAttr& attributes = FirstParagraph(table, row, column)->GetAttributes();
            EXPECT_EQ(attributes.GetParagraphStyleName(), "Normal");
            EXPECT_EQ(attributes.GetFontSize(), 14) << "the base style's size is merged in";
            EXPECT_EQ(attributes.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
        }
}

// A heading does not count as a body style, so a "Table Content" style is made: 12 points, not
// pixels, in Times New Roman. It is counted in added and not in automatic, and once for the table,
// not once per cell.
TEST_F(TableCellStylesTest, ASheetWithoutABodyStyleGetsTableContentOnceAndCountsIt)
{
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(Style("Heading 1", 20));
    wxRichTextTable* table = Table(1, 2);
    int automatic = 0;
    int added = 0;
    ASSERT_TRUE(ApplyTableCellStyles(table, &sheet, &sheet, automatic, added));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(automatic, 0);
    wxRichTextParagraphStyleDefinition* made = sheet.FindParagraphStyle("Table Content");
    ASSERT_TRUE(made);
    const wxRichTextAttr& style = made->GetStyle();
    EXPECT_EQ(style.GetFontSize(), 12);
    EXPECT_FALSE(style.GetFlags() & wxTEXT_ATTR_FONT_PIXEL_SIZE);
    EXPECT_EQ(style.GetFontFaceName(), "Times New Roman");
    EXPECT_EQ(style.GetParagraphStyleName(), "Table Content");
    EXPECT_EQ(StyleOf(table, 0, 0), "Table Content");
    EXPECT_EQ(StyleOf(table, 0, 1), "Table Content");

    // A second table finds the style it added the first time.
    wxRichTextTable* second = Table(1, 1);
    // The counters are added to and not reset: added was 1 and stays 1 because nothing was made. A
    // call that set it to zero first would leave 0 here.
    ASSERT_TRUE(ApplyTableCellStyles(second, &sheet, &sheet, automatic, added));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 2u);
}

// Four cells give two automatic styles. The first row shares one, bold on "Normal"; the bold
// "Caption" cell needs another because its base differs; the last cell asks for 12 points, which
// "Normal" already has, so no difference is left and it takes that name.
TEST_F(TableCellStylesTest, DirectFormattingBecomesOneAutomaticStylePerDifferenceOnTheParagraphsOwnBase)
{
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(Style("Normal", 12));
    sheet.AddParagraphStyle(Style("Caption", 9));
    wxRichTextTable* table = Table(2, 2);
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Two header cells bold on "Normal", one bold on "Caption", and one whose direct formatting is
    // just what its style says.
    FirstParagraph(table, 0, 0)->SetAttributes(bold);
    FirstParagraph(table, 0, 1)->SetAttributes(bold);
    wxRichTextAttr boldCaption(bold);
    boldCaption.SetParagraphStyleName("Caption");
    FirstParagraph(table, 1, 0)->SetAttributes(boldCaption);
    wxRichTextAttr sameAsStyle;
    sameAsStyle.SetFontSize(12);
    FirstParagraph(table, 1, 1)->SetAttributes(sameAsStyle);

    int automatic = 0;
    int added = 0;
    ASSERT_TRUE(ApplyTableCellStyles(table, &sheet, &sheet, automatic, added));
    // Counts the styles made, not the paragraphs changed: three paragraphs are bold and two styles
    // serve them.
    EXPECT_EQ(automatic, 2);
    EXPECT_EQ(added, 0);
    const wxString header = StyleOf(table, 0, 0);
    EXPECT_TRUE(IsAutomaticStyleName(header)) << header;
    EXPECT_EQ(StyleOf(table, 0, 1), header) << "equal differences share one style";
    wxRichTextParagraphStyleDefinition* headerStyle = sheet.FindParagraphStyle(header);
    ASSERT_TRUE(headerStyle);
    EXPECT_EQ(headerStyle->GetBaseStyle(), "Normal");
    // The paragraph ends up with the whole result, bold from the automatic style and 12 points
    // from its base, although its own attributes held just the bold before the call.
    EXPECT_EQ(FirstParagraph(table, 0, 0)->GetAttributes().GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(FirstParagraph(table, 0, 0)->GetAttributes().GetFontSize(), 12);

    const wxString captionHeader = StyleOf(table, 1, 0);
    EXPECT_NE(captionHeader, header);
    ASSERT_TRUE(sheet.FindParagraphStyle(captionHeader));
    EXPECT_EQ(sheet.FindParagraphStyle(captionHeader)->GetBaseStyle(), "Caption");
    EXPECT_EQ(FirstParagraph(table, 1, 0)->GetAttributes().GetFontSize(), 9);

    EXPECT_EQ(StyleOf(table, 1, 1), "Normal");

    // Run again, nothing new is made: each paragraph now is what its style says.
    const size_t styles = sheet.GetParagraphStyleCount();
    ASSERT_TRUE(ApplyTableCellStyles(table, &sheet, &sheet, automatic, added));
    EXPECT_EQ(automatic, 2);
    EXPECT_EQ(sheet.GetParagraphStyleCount(), styles);
    EXPECT_EQ(StyleOf(table, 0, 0), header);
}

// The first cell needs an automatic style and the second names a style that neither sheet has.
// Having no formatting of its own, the second takes plain "Normal" and makes no automatic style,
// so the count is 1.
TEST_F(TableCellStylesTest, AutomaticStylesGoToTheirOwnSheetAndANameTheSheetLacksFallsBackToTheDefault)
{
    wxRichTextStyleSheet named;
    named.AddParagraphStyle(Style("Normal", 11));
    wxRichTextStyleSheet automaticSheet;
    wxRichTextTable* table = Table(1, 2);
    wxRichTextAttr italic;
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    FirstParagraph(table, 0, 0)->SetAttributes(italic);
    wxRichTextAttr unknown;
    unknown.SetParagraphStyleName("Gone");
    FirstParagraph(table, 0, 1)->SetAttributes(unknown);

    int automatic = 0;
    int added = 0;
    ASSERT_TRUE(ApplyTableCellStyles(table, &named, &automaticSheet, automatic, added));
    EXPECT_EQ(automatic, 1);
    // The named sheet is left as it was, so a caller can keep generated styles apart from the ones
    // a user sees.
    EXPECT_EQ(named.GetParagraphStyleCount(), 1u);
    ASSERT_EQ(automaticSheet.GetParagraphStyleCount(), 1u);
    const wxRichTextAttr& first = FirstParagraph(table, 0, 0)->GetAttributes();
    EXPECT_EQ(first.GetParagraphStyleName(), automaticSheet.GetParagraphStyle(0)->GetName());
    EXPECT_EQ(first.GetFontSize(), 11) << "the base comes from the sheet that has it";
    EXPECT_EQ(first.GetFontStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(StyleOf(table, 0, 1), "Normal");
}

// The red is set on the text object inside the second paragraph, not on the paragraph. It is
// therefore no difference from the paragraph's style: no automatic style is made, and the text
// stays red after its paragraph is named.
TEST_F(TableCellStylesTest, EveryParagraphOfACellIsNamedAndTextKeepsItsOwnFormatting)
{
    wxRichTextStyleSheet sheet;
    sheet.AddParagraphStyle(Style("Normal", 12));
    wxRichTextTable* table = Table(1, 1);
    wxRichTextCell* cell = table->GetCell(0, 0);
    auto* second = new wxRichTextParagraph(wxS("second"), cell);
    cell->AppendChild(second);
    wxRichTextAttr red;
    red.SetTextColour(*wxRED);
    auto* text = wxDynamicCast(second->GetChild(0), wxRichTextPlainText);
    ASSERT_TRUE(text);
    text->SetAttributes(red);
    int automatic = 0;
    int added = 0;
    ASSERT_TRUE(ApplyTableCellStyles(table, &sheet, &sheet, automatic, added));
    EXPECT_EQ(StyleOf(table, 0, 0), "Normal");
    EXPECT_EQ(second->GetAttributes().GetParagraphStyleName(), "Normal");
    EXPECT_EQ(text->GetAttributes().GetTextColour(), *wxRED);
    EXPECT_EQ(automatic, 0);
}

// Both calls return false before a default style is made. The sheet is empty, so with a table it
// would have been given "Table Content"; its count of 0 shows that a null table stops the work
// ahead of that.
TEST_F(TableCellStylesTest, NothingIsDoneWithoutATableOrASheet)
{
    wxRichTextStyleSheet sheet;
    int automatic = 0;
    int added = 0;
    EXPECT_FALSE(ApplyTableCellStyles(nullptr, &sheet, &sheet, automatic, added));
    EXPECT_FALSE(ApplyTableCellStyles(Table(1, 1), nullptr, nullptr, automatic, added));
    EXPECT_EQ(added, 0);
    EXPECT_EQ(sheet.GetParagraphStyleCount(), 0u);
}

} // namespace
