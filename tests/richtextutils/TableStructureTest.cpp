// The shared checks and reshaping of a table's grid outside the editor: whether every line of the grid
// is drawn, and rows and columns that spans make redundant, collapsed away.
#include "TableFixtures.h"
#include "richtextutils/RichTextTableUtils.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>

#include <string>
#include <vector>

namespace {

using quobe::test::TableLayout;

// A table from rows of cells: each cell is its text, optionally followed by "{rows x columns}" spans.
// Spans are set as written; covered cells are hidden as the editor would.
void Fill(wxRichTextTable& table, const std::vector<std::vector<std::string>>& cells)
{
    // The first row fixes the width, so the list needs at least one row, and no later row may be
    // longer than the first.
    table.CreateTable(static_cast<int>(cells.size()), static_cast<int>(cells.front().size()));
    for (size_t row = 0; row < cells.size(); ++row)
        for (size_t column = 0; column < cells[row].size(); ++column) {
            wxRichTextCell* cell = table.GetCell(static_cast<int>(row), static_cast<int>(column));
            std::string text = cells[row][column];
            const size_t brace = text.find('{');
            // For "a{1x2}" stoi stops at the x and gives 1 row, then reads 2 columns after the x.
            // The search for the x starts at the brace, so an x in the cell's own text does no
            // harm. Erasing from the brace leaves "a".
            if (brace != std::string::npos) {
                cell->SetRowSpan(std::stoi(text.substr(brace + 1)));
                cell->SetColSpan(std::stoi(text.substr(text.find('x', brace) + 1)));
                text.erase(brace);
            }
            if (auto* paragraph = wxDynamicCast(cell->GetChild(0), wxRichTextParagraph))
                paragraph->AppendChild(new wxRichTextPlainText(wxString::FromUTF8(text), paragraph));
        }
    // Runs after every span is set, because a span in one cell decides whether others are hidden.
    // The ranges come last, as the appended text has changed them.
    UpdateTableCellVisibility(&table);
    table.UpdateRanges();
}

void Line(wxTextAttrBorder& border, int width = 1)
{
    border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    border.SetWidth(width, wxTEXT_ATTR_UNITS_PIXELS);
}

wxTextAttrBorders& LinesOf(wxRichTextObject* object)
{
    return object->GetAttributes().GetTextBoxAttr().GetBorder();
}

class TableBordersTest : public ::testing::Test
{
protected:
    // Gives every cell all four lines and the table itself none, so a test breaks the grid by
    // taking one away. A test can call this again: Fill builds the cells anew, but lines set on
    // the table are not cleared here.
    void SetUp() override
    {
        Fill(table, {{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}});
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                wxTextAttrBorders& lines = LinesOf(table.GetCell(row, column));
                Line(lines.GetLeft());
                Line(lines.GetRight());
                Line(lines.GetTop());
                Line(lines.GetBottom());
            }
    }

    wxRichTextTable table;
};

TEST_F(TableBordersTest, EveryCellLinedIsAFullGrid)
{
    EXPECT_TRUE(TableHasAllBorders(table));
}

// The line between cells (0, 1) and (1, 1) is still there as the top of the lower cell, but the
// check wants it on the upper cell too.
TEST_F(TableBordersTest, AMissingInnerLineCountsOnlyOnAShownCell)
{
    LinesOf(table.GetCell(0, 1)).GetBottom().Reset();
    EXPECT_FALSE(TableHasAllBorders(table));
    // Covered by the cell to its left, the cell draws nothing.
    table.GetCell(0, 0)->SetColSpan(2);
    // The span was changed after Fill, so the hidden state of cell (0, 1) has to be worked out
    // again before the check.
    UpdateTableCellVisibility(&table);
    EXPECT_TRUE(TableHasAllBorders(table));
}

TEST_F(TableBordersTest, AnOuterEdgeIsDrawnByTheTableOrByEveryCellAlongIt)
{
    const struct
    {
        const char* edge;
        int row;
        int column;
        // The type picks the non-const overload of each getter, so one pointer serves both to
        // reset a cell's line and to set the table's.
        wxTextAttrBorder& (wxTextAttrBorders::*side)();
    } edges[] = {{"top", 0, 2, &wxTextAttrBorders::GetTop},
                 {"bottom", 2, 0, &wxTextAttrBorders::GetBottom},
                 {"left", 1, 0, &wxTextAttrBorders::GetLeft},
                 {"right", 2, 2, &wxTextAttrBorders::GetRight}};
    for (const auto& e : edges) {
        SCOPED_TRACE(e.edge);
        SetUp();
        (LinesOf(table.GetCell(e.row, e.column)).*e.side)().Reset();
        EXPECT_FALSE(TableHasAllBorders(table));
        // A line of width 0 is no line.
        Line((LinesOf(&table).*e.side)(), 0);
        EXPECT_FALSE(TableHasAllBorders(table));
        Line((LinesOf(&table).*e.side)(), 1);
        EXPECT_TRUE(TableHasAllBorders(table));
        (LinesOf(&table).*e.side)().Reset();
    }
}

TEST(TableRedundantSpans, RowsAndColumnsEveryCellSpansAreCountedAndCollapsed)
{
    // The numbers are the redundant rows and columns expected, and collapsed is the layout left
    // over. In the first case both rows have spans of 2 at columns 0 and 2, so two of the four
    // columns go. In "spans that differ" the rows disagree, 2 against 3, so nothing is counted.
    const struct
    {
        const char* name;
        std::vector<std::vector<std::string>> cells;
        int rows;
        int columns;
        const char* collapsed;
    } cases[] = {
        {"two pairs of columns",
         {{"a{1x2}", "", "b{1x2}", ""}, {"c{1x2}", "", "d{1x2}", ""}},
         0,
         2,
         "a|b / c|d"},
        {"the first column", {{"a{1x2}", ""}, {"b{1x2}", ""}, {"c{1x2}", ""}}, 0, 1, "a / b / c"},
        {"a row", {{"a{2x1}", "b{2x1}"}, {"", ""}, {"c", "d"}}, 1, 0, "a|b / c|d"},
        {"rows and columns", {{"a{2x2}", "b{2x1}"}, {"c{1x2}", "d"}}, 1, 1, "a"},
        {"spans that differ", {{"a{1x2}", ""}, {"b{1x3}", ""}}, 0, 0, ""},
        {"no spans", {{"a", "b"}, {"c", "d"}}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextTable table;
        Fill(table, c.cells);
        // Starting at -1 shows that both counts are written even when they are 0.
        int rows = -1;
        int columns = -1;
        EXPECT_EQ(c.rows + c.columns > 0, CountRedundantTableSpans(table, rows, columns));
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.columns, columns);
        const std::string before = TableLayout(&table);
        wxRichTextTable target;
        // A failed collapse must leave this text in place, and a successful one must replace it.
        Fill(target, {{"untouched"}});
        EXPECT_EQ(*c.collapsed != 0, CollapseRedundantTableSpans(table, target));
        EXPECT_EQ(*c.collapsed ? c.collapsed : "untouched", TableLayout(&target));
        EXPECT_EQ(before, TableLayout(&table));
    }
}

TEST(TableRedundantSpans, TheCollapsedTableKeepsTheTablesAndCellsFormatting)
{
    wxRichTextTable table;
    Fill(table, {{"a{1x2}", ""}, {"b{1x2}", ""}});
    table.GetAttributes().SetBackgroundColour(*wxRED);
    table.GetProperties().SetProperty(wxS("HeaderRows"), 1L);
    table.GetCell(1, 0)->GetAttributes().SetBackgroundColour(*wxBLUE);
    wxRichTextTable target;
    ASSERT_TRUE(CollapseRedundantTableSpans(table, target));
    EXPECT_EQ(*wxRED, target.GetAttributes().GetBackgroundColour());
    EXPECT_EQ(1, target.GetProperties().GetPropertyLong(wxS("HeaderRows")));
    EXPECT_EQ(*wxBLUE, target.GetCell(1, 0)->GetAttributes().GetBackgroundColour());
    EXPECT_EQ(1, target.GetCell(1, 0)->GetColSpan());
    // The cell must hang from the target: a parent pointer left at the source would dangle once
    // that table is gone.
    EXPECT_EQ(&target, target.GetCell(1, 0)->GetParent());
}

TEST(TableRedundantSpans, SpansThatOverlapOrLeaveNothingAreHandledWithoutWritingPastTheTable)
{
    // Each column claims to span two: more redundant columns than the walk can merge.
    wxRichTextTable overlapping;
    Fill(overlapping, {{"a{1x2}", "b{1x2}", "c{1x2}"}, {"d{1x2}", "e{1x2}", "f{1x2}"}});
    int rows = 0;
    int columns = 0;
    EXPECT_TRUE(CountRedundantTableSpans(overlapping, rows, columns));
    // Each column adds its span less one, 1 + 1 + 1, although c reaches past the last column.
    EXPECT_EQ(3, columns);
    wxRichTextTable target;
    Fill(target, {{"untouched"}});
    // Three of three columns redundant would leave none.
    EXPECT_FALSE(CollapseRedundantTableSpans(overlapping, target));
    EXPECT_EQ("untouched", TableLayout(&target));

    wxRichTextTable wide;
    Fill(wide, {{"a{1x3}", "b{1x2}", "", "", ""}, {"c{1x3}", "d{1x2}", "", "", ""}});
    // The spans of 3 and 2 make 2 + 1 = 3 of the 5 columns redundant, so 2 remain. Cells b and d
    // lie under the spans of a and c, and their text does not reach the result.
    ASSERT_TRUE(CollapseRedundantTableSpans(wide, target));
    EXPECT_EQ(2, target.GetColumnCount());
    EXPECT_EQ("a| / c|", TableLayout(&target));
}

} // namespace
