// Table templates: the bounds of a command's block, what applying a template does to a table and
// its cells under each switch, and the standard templates.
#include "TableFixtures.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The bounds are worked out for a table of 4 columns and 6 rows. No arithmetic is done:
// "$LASTROW$-1" amounts to "6-1", whose leading number is 6. Text without a leading number gives
// 0, and a sign is kept, so "-2" stays -2.
TEST(TableTemplateBoundTest, WordsBecomeTheTablesSizeAndTheLeadingNumberCounts)
{
    const struct
    {
        const char* bound;
        int expected;
    } cases[] = {
        {"1", 1},         {"3", 3},         {"$FIRSTCOL$", 1},  {"$FIRSTROW$", 1},
        {"$LASTCOL$", 4}, {"$LASTROW$", 6}, {"$LASTROW$-1", 6}, {" 2x", 2},
        {"", 0},          {"row", 0},       {"-2", -2},         {"+5", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wxRichTextTableTemplate::EvaluateBound(c.bound, 4, 6), c.expected) << c.bound;
}

// Tests build a table in m_buffer, apply a template made of commands to it and read the cells
// back. Command paints red, the colour that Coloured looks for, so a map such as "x.|..|" shows
// which block was hit.
class TableTemplateApplyTest : public ::testing::Test
{
protected:
    // Each call works on the same m_buffer, so a test goes on with the table returned last and no
    // longer uses one from an earlier call.
    wxRichTextTable* Table(int rows, int columns) { return quobe::test::MakeOnlyTable(m_buffer, rows, columns); }

    // Bounds count from 1 and include both ends, columns before rows: "1", "2", "3", "3" means the
    // first two columns of the third row.
    static wxRichTextTableTemplateCommand Command(const char* firstColumn, const char* lastColumn,
                                                  const char* firstRow, const char* lastRow,
                                                  int selection = wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL)
    {
        wxRichTextTableTemplateCommand command;
        command.m_firstColumn = firstColumn;
        command.m_lastColumn = lastColumn;
        command.m_firstRow = firstRow;
        command.m_lastRow = lastRow;
        command.m_cellSelection = selection;
        command.m_borderMode = wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS;
        command.m_cellFormatting.SetBackgroundColour(*wxRED);
        return command;
    }

    // "x" for each cell the template coloured, "." for the others, row by row.
    static std::string Coloured(wxRichTextTable* table)
    {
        std::string map;
        for (int r = 0; r < table->GetRowCount(); ++r) {
            for (int c = 0; c < table->GetColumnCount(); ++c)
                map += table->GetCell(r, c)->GetAttributes().GetBackgroundColour() == *wxRED ? 'x' : '.';
            map += '|';
        }
        return map;
    }

    wxRichTextBuffer m_buffer;
};

// The order of the bounds is judged before they are cut to the table. With 2 rows, 3 to
// "$LASTROW$" is 3 to 2 and is skipped, though cutting first would have given row 2. With 3 rows,
// 5 to 9 is in order and both ends become 3. Odd and even count within the block: from row 2 on,
// the odd ones are rows 2, 4 and 6 of the table.
TEST_F(TableTemplateApplyTest, CommandsFormatTheirBlockAndSelection)
{
    const struct
    {
        const char* name;
        int rows;
        wxRichTextTableTemplateCommand command;
        const char* expected;
    } cases[] = {
        {"whole table", 2, Command("1", "$LASTCOL$", "1", "$LASTROW$"), "xx|xx|"},
        {"first row", 3, Command("1", "$LASTCOL$", "1", "1"), "xx|..|..|"},
        {"a block that ends before it starts is skipped", 2, Command("1", "2", "3", "$LASTROW$"), "..|..|"},
        {"a block below the table shrinks onto the last row", 3, Command("1", "1", "5", "9"), "..|..|x.|"},
        {"a zero bound is skipped", 2, Command("0", "2", "1", "2"), "..|..|"},
        {"odd rows counted from the block", 6,
         Command("1", "1", "2", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_ROWS), "..|x.|..|x.|..|x.|"},
        {"even columns", 1, Command("1", "$LASTCOL$", "1", "1", wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_COLUMNS),
         ".x|"},
        {"an unknown selection takes every cell", 1, Command("1", "2", "1", "1", 9), "xx|"},
    };
    for (const auto& c : cases) {
        wxRichTextTable* table = Table(c.rows, 2);
        wxRichTextTableTemplate tableTemplate;
        tableTemplate.AddCommand(c.command);
        wxRichTextTableTemplateOptions options;
        EXPECT_TRUE(tableTemplate.Apply(table, options));
        EXPECT_EQ(Coloured(table), c.expected) << c.name;
    }
}

TEST_F(TableTemplateApplyTest, OnlyTheChosenCommandRunsButTheResetAlwaysDoes)
{
    wxRichTextTable* table = Table(2, 2);
    // Neither command covers this cell, so only the reset can take its green away.
    table->GetCell(1, 1)->GetAttributes().SetBackgroundColour(*wxGREEN);
    wxRichTextTableTemplate tableTemplate;
    tableTemplate.AddCommand(Command("1", "1", "1", "1"));
    tableTemplate.AddCommand(Command("2", "2", "1", "1"));
    wxRichTextTableTemplateOptions options;
    // The index counts from 0, so this picks the second command, and cell (0, 0), which the first
    // would colour, stays plain.
    options.m_commandIndex = 1;
    tableTemplate.Apply(table, options);
    EXPECT_EQ(Coloured(table), ".x|..|");
    EXPECT_FALSE(table->GetCell(1, 1)->GetAttributes().HasBackgroundColour()) << "the reset cleared it";
    EXPECT_EQ(table->GetCell(1, 1)->GetAttributes().GetTextColour(), *wxBLACK)
        << "a cell without a text colour gets black";
}

TEST_F(TableTemplateApplyTest, WholeBlockBordersOutlineTheBlock)
{
    wxRichTextTable* table = Table(3, 3);
    wxRichTextTableTemplateCommand command = Command("1", "$LASTCOL$", "1", "$LASTROW$");
    command.m_borderMode = wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK;
    // Sets all four sides at once; Apply then hands each cell only the sides that lie on the rim
    // of the block.
    command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetWidth(100, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
    wxRichTextTableTemplate tableTemplate;
    tableTemplate.AddCommand(command);
    wxRichTextTableTemplateOptions options;
    tableTemplate.Apply(table, options);
    // Which of the four borders each cell got, as "LRTB" with "-" for a missing one.
    std::string borders;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const wxTextAttrBorders& cell =
                table->GetCell(r, c)->GetAttributes().GetTextBoxAttr().GetBorder();
            borders += cell.GetLeft().IsValid() ? 'L' : '-';
            borders += cell.GetRight().IsValid() ? 'R' : '-';
            borders += cell.GetTop().IsValid() ? 'T' : '-';
            borders += cell.GetBottom().IsValid() ? 'B' : '-';
            borders += ' ';
        }
        borders += '|';
    }
    // A corner gets two sides, an edge cell one and the middle cell none: the top left corner has
    // left and top, "L-T-".
    EXPECT_EQ(borders, "L-T- --T- -RT- |L--- ---- -R-- |L--B ---B -R-B |");

    // One cell gets the whole box.
    table = Table(1, 1);
    // The command is changed inside the template, so the next Apply uses the new bounds. The one
    // cell is first and last in both directions and so lies on all four sides.
    tableTemplate.GetCommand(0).m_lastColumn = "1";
    tableTemplate.GetCommand(0).m_lastRow = "1";
    tableTemplate.Apply(table, options);
    EXPECT_TRUE(table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().IsValid());
    // The borders as a whole count as valid when one side is, so single sides are looked at too.
    EXPECT_TRUE(table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().IsValid());
    EXPECT_TRUE(table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom().IsValid());
}

TEST_F(TableTemplateApplyTest, SwitchedOffAspectsLeaveTheTablesOwnFormatting)
{
    wxRichTextTable* table = Table(1, 1);
    wxRichTextAttr& own = table->GetCell(0, 0)->GetAttributes();
    // The numbers all differ, so each result tells where it came from: border 7 and margin 4 are
    // the cell's own, while border 1, margin 3 and padding 2 are the command's. With borders and
    // margins switched off, neither the reset nor the command may touch them, and only the padding
    // comes through.
    own.GetTextBoxAttr().GetBorder().GetLeft().SetWidth(7, wxTEXT_ATTR_UNITS_PIXELS);
    own.GetTextBoxAttr().GetMargins().GetLeft().SetValue(4, wxTEXT_ATTR_UNITS_PIXELS);
    wxRichTextTableTemplateCommand command = Command("1", "1", "1", "1");
    command.m_cellFormatting.GetTextBoxAttr().GetBorder().GetLeft().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    command.m_cellFormatting.GetTextBoxAttr().GetPadding().GetLeft().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
    command.m_cellFormatting.GetTextBoxAttr().GetMargins().GetLeft().SetValue(3, wxTEXT_ATTR_UNITS_PIXELS);
    wxRichTextTableTemplate tableTemplate;
    tableTemplate.AddCommand(command);
    wxRichTextTableTemplateOptions options;
    options.m_applyBorders = false;
    options.m_applyMargins = false;
    tableTemplate.Apply(table, options);
    const wxTextBoxAttr& box = table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr();
    EXPECT_EQ(box.GetBorder().GetLeft().GetWidth().GetValue(), 7);
    EXPECT_EQ(box.GetMargins().GetLeft().GetValue(), 4);
    EXPECT_EQ(box.GetPadding().GetLeft().GetValue(), 2) << "padding is not a margin";
}

TEST_F(TableTemplateApplyTest, ParagraphStylesComeFromTheSheetAndMissingOnesAreListedOnce)
{
    wxRichTextStyleSheet sheet;
    auto* base = new wxRichTextParagraphStyleDefinition("Base");
    base->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    sheet.AddParagraphStyle(base);
    auto* header = new wxRichTextParagraphStyleDefinition("Header");
    // The link is by name, so the bold weight is found only by looking up "Base" in the sheet;
    // Header itself holds just the alignment.
    header->SetBaseStyle("Base");
    header->GetStyle().SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    sheet.AddParagraphStyle(header);

    wxRichTextTable* table = Table(2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            table->GetCell(r, c)->AddParagraph("text");
    wxRichTextTableTemplate tableTemplate;
    wxRichTextTableTemplateCommand top = Command("1", "$LASTCOL$", "1", "1");
    top.m_paragraphStyleName = "Header";
    tableTemplate.AddCommand(top);
    // All three commands aim at the first cell of the second row. The repeated "Gone" is listed
    // once, while "gone" gets its own entry because case counts.
    for (const char* missing : {"Gone", "Gone", "gone"}) {
        wxRichTextTableTemplateCommand command = Command("1", "1", "2", "2");
        command.m_paragraphStyleName = missing;
        tableTemplate.AddCommand(command);
    }
    wxRichTextTableTemplateOptions options;
    options.m_styleSheet = &sheet;
    tableTemplate.Apply(table, options);

    const wxRichTextAttr& styled = table->GetCell(0, 1)->GetChild(0)->GetAttributes();
    EXPECT_EQ(styled.GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    EXPECT_EQ(styled.GetFontWeight(), wxFONTWEIGHT_BOLD) << "with its base style";
    // Both cells of the first row got Header. In the second row one cell had only missing styles
    // and the other no command at all, so both count.
    EXPECT_EQ(options.m_cellsWithoutParagraphFormatting, 2);
    EXPECT_EQ(std::vector<wxString>(options.m_missingParagraphStyles.begin(),
                                    options.m_missingParagraphStyles.end()),
              (std::vector<wxString>{"Gone", "gone"}));

    // With paragraph styles switched off, all 2 x 2 = 4 cells count, the first row included.
    wxRichTextTableTemplateOptions off;
    off.m_applyParagraphStyle = false;
    tableTemplate.Apply(Table(2, 2), off);
    EXPECT_EQ(off.m_cellsWithoutParagraphFormatting, 4);
}

TEST_F(TableTemplateApplyTest, ATemplateWithoutCommandsFormatsOnlyTheTable)
{
    wxRichTextTable* table = Table(1, 1);
    table->GetCell(0, 0)->GetAttributes().SetBackgroundColour(*wxGREEN);
    wxRichTextTableTemplate tableTemplate;
    EXPECT_TRUE(tableTemplate.IsEmpty());
    tableTemplate.m_tableFormatting.SetBackgroundColour(*wxBLUE);
    EXPECT_FALSE(tableTemplate.IsEmpty());
    wxRichTextTableTemplateOptions options;
    // An odd starting value shows that Apply neither clears nor fills the count when there are no
    // commands. The cell's green survives as well, so the cells are not reset either.
    options.m_cellsWithoutParagraphFormatting = 42;
    tableTemplate.Apply(table, options);
    EXPECT_EQ(table->GetAttributes().GetBackgroundColour(), *wxBLUE);
    EXPECT_EQ(table->GetCell(0, 0)->GetAttributes().GetBackgroundColour(), *wxGREEN);
    EXPECT_EQ(options.m_cellsWithoutParagraphFormatting, 42) << "results untouched";
}

TEST_F(TableTemplateApplyTest, BlueHeadersOnAFourByFourTable)
{
    wxRichTextTableTemplateManager manager;
    ASSERT_EQ(wxRichTextTableTemplateManager::Get(), &manager);
    manager.CreateStandardTemplates();
    const wxRichTextTableTemplates& templates = manager.GetTemplates();
    const wxArrayString names = templates.GetNames();
    EXPECT_EQ(std::vector<wxString>(names.begin(), names.end()),
              (std::vector<wxString>{"Blue Divisions", "Blue Headers", "Borders", "Grey Stripes", "Grid",
                                     "Plain"}));
    const int index = templates.Find("Blue Headers");
    // Find gives -1 for an unknown name, which must not reach the cast to size_t below.
    ASSERT_GE(index, 0);
    EXPECT_EQ(templates.Find("blue headers"), -1) << "names are exact";

    wxRichTextTable* table = Table(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            table->GetCell(r, c)->AddParagraph("1");
    wxRichTextTableTemplateOptions options;
    templates.GetItem(static_cast<size_t>(index))->Apply(table, options);
    const wxColour blue(153, 204, 255);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const wxRichTextAttr& cell = table->GetCell(r, c)->GetAttributes();
            const wxTextAttrBorders& borders = cell.GetTextBoxAttr().GetBorder();
            EXPECT_EQ(borders.GetRight().GetWidth().GetValue(), 100) << r << "," << c;
            EXPECT_EQ(borders.GetBottom().GetWidth().GetValue(), 100) << r << "," << c;
            // Every cell has a right and a bottom line, so left and top are needed only in the
            // first column and row. An inner line then belongs to one cell, not to both
            // neighbours.
            EXPECT_EQ(borders.GetLeft().IsValid(), c == 0) << "the line around the table";
            EXPECT_EQ(borders.GetTop().IsValid(), r == 0) << "the line around the table";
            // The first row and column share a corner, so 4 + 4 - 1 = 7 of the 16 cells are
            // headers. The others may have a background of their own, just not this blue.
            const bool header = r == 0 || c == 0;
            EXPECT_EQ(cell.HasBackgroundColour() && cell.GetBackgroundColour() == blue, header)
                << r << "," << c;
            const wxRichTextAttr& text = table->GetCell(r, c)->GetChild(0)->GetAttributes();
            EXPECT_EQ(text.HasTextColour() && text.GetTextColour() == *wxWHITE, header) << r << "," << c;
        }
    }
    // The test sets no style sheet, yet none of the 16 cells counts as lacking paragraph
    // formatting.
    EXPECT_EQ(options.m_cellsWithoutParagraphFormatting, 0);
}

TEST(TableTemplatesTest, MergeAddsOnlyNewNamesAndSorts)
{
    wxRichTextTableTemplates mine;
    wxRichTextTableTemplate one;
    one.m_name = "zebra";
    mine.Add(one);
    wxRichTextTableTemplates theirs;
    // Names are matched with their case, so "Zebra" is new and "zebra" is not. The first "apple"
    // is added and the second then finds it there, which makes 2.
    for (const char* name : {"Zebra", "apple", "zebra", "apple"}) {
        wxRichTextTableTemplate tableTemplate;
        tableTemplate.m_name = name;
        theirs.Add(tableTemplate);
    }
    EXPECT_EQ(mine.Merge(theirs), 2);
    const wxArrayString names = mine.GetNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "apple");
    // The order of "Zebra" and "zebra" is left open, so both are compared in lower case.
    EXPECT_EQ(names[1].Lower(), "zebra");
    EXPECT_EQ(names[2].Lower(), "zebra");
    mine.RemoveTemplate(0);
    EXPECT_EQ(mine.Find("apple"), -1);
}

} // namespace
