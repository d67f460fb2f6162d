// Reshaping a table in the editor: each change is one undo step, and undo and redo give back the
// buffer exactly, compared through its stored form.

#include "RichTextCtrlExFixtures.h"
#include "RichTextDocumentFixtures.h"
#include "TableFixtures.h"
#include "support/MessageBoxSteps.h"

#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/wxRichTextTableDialogs.h"

#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using quobe::test::BinaryOf;
using quobe::test::TableEditingTest;

// One reshaping of the 3 by 3 table. RunCase runs prepare, where there is one, and then step, and
// compares the layout with expected both after the step and after its redo.
struct TableCase
{
    const char* name;
    // Made before the step, and not part of its undo.
    std::function<void(wxRichTextCtrl*, wxRichTextTable*)> prepare;
    // Returns true when the step did what was asked. For deleting every row that means a null
    // result from DeleteTableRows, as no table is left to return.
    std::function<bool(wxRichTextCtrl*, wxRichTextTable*)> step;
    // Rows split by " / ", cells by "|"; a covered cell is "-", a merged one shows its span as {rows x
    // columns}, a cell's paragraphs are joined by "+". "no table" when the table went.
    const char* expected;
};

// Adds a runner for table cases to the fixture; the control and its 3 by 3 table come from the
// base class.
class TableStepTest : public TableEditingTest
{
protected:
    std::string Layout() { return quobe::test::TableLayout(Table()); }
    void RunCase(const TableCase& c)
    {
        SCOPED_TRACE(c.name);
        if (c.prepare) {
            c.prepare(control, Table());
            // What prepare did stays in the buffer but leaves the history, so the count of one and
            // the single undo below concern the step alone.
            control->GetCommandProcessor()->ClearCommands();
        }
        // Taken after prepare, so for a case that starts from a merged cell undo has to give back
        // the merged table.
        const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
        // Table() is called anew here, because prepare may have changed the table since the last
        // lookup.
        ASSERT_TRUE(c.step(control, Table()));
        EXPECT_EQ(c.expected, Layout());
        const std::vector<unsigned char> after = BinaryOf(control->GetBuffer());
        wxCommandProcessor* commands = control->GetCommandProcessor();
        EXPECT_EQ(1u, commands->GetCommands().GetCount());
        ASSERT_TRUE(commands->Undo());
        EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
        ASSERT_TRUE(commands->Redo());
        EXPECT_TRUE(after == BinaryOf(control->GetBuffer()));
        // The bytes have been compared already; this shows a failed redo as readable rows and
        // cells.
        EXPECT_EQ(c.expected, Layout());
    }
};

// Takes rows first, while the constructor takes columns first. Block(2, 2, 0, 2) is the whole of
// row 2; with the pairs swapped it would be column 2, and a square block such as kTopLeft would
// not show the mistake.
wxRichTextTableBlock Block(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    return wxRichTextTableBlock(firstColumn, lastColumn, firstRow, lastRow);
}

// The four cells r0c0, r0c1, r1c0 and r1c1, the merge that many cases start from.
const wxRichTextTableBlock kTopLeft = Block(0, 1, 0, 1);

// Turns the returned table into a bool, so that one call serves as the step of a case and, with
// the result dropped, as its preparation.
bool Merged(wxRichTextCtrl* c, wxRichTextTable* t, const wxRichTextTableBlock& b)
{
    return MergeTableCells(c, t, b) != nullptr;
}

TEST_F(TableStepTest, EachStepIsOneUndoStepThatUndoAndRedoGiveBackExactly)
{
    // The insert calls take an index, a count and whether to insert before it: 1, 1, true puts one
    // row above row 1, and 2, 2, false two rows below row 2. The delete calls take the first index
    // and a count, so 1, 2 removes columns 1 and 2 and leaves column 0.
    const TableCase cases[] = {
        {"row above", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return InsertTableRows(c, t, 1, 1, true) != nullptr; },
         "r0c0|r0c1|r0c2 / || / r1c0|r1c1|r1c2 / r2c0|r2c1|r2c2"},
        {"two rows below the last", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return InsertTableRows(c, t, 2, 2, false) != nullptr; },
         "r0c0|r0c1|r0c2 / r1c0|r1c1|r1c2 / r2c0|r2c1|r2c2 / || / ||"},
        {"column left of the first", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) {
             // One column before column 0, so every row starts with an empty cell and the old
             // cells move one place to the right.
             return InsertTableColumns(c, t, 0, 1, true) != nullptr;
         },
         "|r0c0|r0c1|r0c2 / |r1c0|r1c1|r1c2 / |r2c0|r2c1|r2c2"},
        {"column right of the last", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) {
             // One column after column 2, the last, so every row ends with an empty cell.
             return InsertTableColumns(c, t, 2, 1, false) != nullptr;
         },
         "r0c0|r0c1|r0c2| / r1c0|r1c1|r1c2| / r2c0|r2c1|r2c2|"},
        {"middle row deleted", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTableRows(c, t, 1, 1) != nullptr; },
         "r0c0|r0c1|r0c2 / r2c0|r2c1|r2c2"},
        {"two columns deleted", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTableColumns(c, t, 1, 2) != nullptr; },
         "r0c0 / r1c0 / r2c0"},
        {"every row deleted takes the table", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTableRows(c, t, 0, 3) == nullptr; },
         "no table"},
        {"table deleted", nullptr, [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTable(c, t); },
         "no table"},
        {"two by two merged", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return Merged(c, t, kTopLeft); },
         "r0c0+r0c1+r1c0+r1c1{2x2}|-|r0c2 / -|-|r1c2 / r2c0|r2c1|r2c2"},
        {"a row merged", nullptr,
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return Merged(c, t, Block(2, 2, 0, 2)); },
         "r0c0|r0c1|r0c2 / r1c0|r1c1|r1c2 / r2c0+r2c1+r2c2{1x3}|-|-"},
        {"a block holding a merged cell merged",
         [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return Merged(c, t, Block(0, 2, 0, 1)); },
         "r0c0+r0c1+r1c0+r1c1+r2c0+r2c1{3x2}|-|r0c2 / -|-|r1c2 / -|-|r2c2"},
        {"merged cell split", [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return SplitTableCell(c, t, 0, 0) != nullptr; },
         "r0c0+r0c1+r1c0+r1c1||r0c2 / ||r1c2 / r2c0|r2c1|r2c2"},
        {"row through a merged cell deleted",
         [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTableRows(c, t, 2, 1) != nullptr; },
         "r0c0+r0c1+r1c0+r1c1{2x2}|-|r0c2 / -|-|r1c2"},
        {"row inside a merged cell deleted",
         [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTableRows(c, t, 1, 1) != nullptr; },
         "r0c0+r0c1+r1c0+r1c1{1x2}|-|r0c2 / r2c0|r2c1|r2c2"},
        {"column inside a merged cell deleted",
         [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return DeleteTableColumns(c, t, 0, 1) != nullptr; },
         "|r0c2 / |r1c2 / r2c1|r2c2"},
        {"row inserted inside a merged cell",
         [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) { return InsertTableRows(c, t, 0, 1, false) != nullptr; },
         "r0c0+r0c1+r1c0+r1c1{3x2}|-|r0c2 / -|-| / -|-|r1c2 / r2c0|r2c1|r2c2"},
        {"column inserted inside a merged cell",
         [](wxRichTextCtrl* c, wxRichTextTable* t) { Merged(c, t, kTopLeft); },
         [](wxRichTextCtrl* c, wxRichTextTable* t) {
             // Column 1 lies within the merged cell, so in rows 0 and 1 its span grows from 2 to 3
             // columns, while row 2, which is not merged, gets a real empty cell. Rows behave
             // alike: one inserted inside the merge makes it 3 by 2. Deleting row 1 shrinks it to
             // 1 by 2, but deleting column 0 takes the merged text away with the cell that holds
             // it.
             return InsertTableColumns(c, t, 1, 1, true) != nullptr;
         },
         "r0c0+r0c1+r1c0+r1c1{2x3}|-|-|r0c2 / -|-|-|r1c2 / r2c0||r2c1|r2c2"},
    };
    for (const TableCase& c : cases) {
        RunCase(c);
        // Each case starts from the fixture's table again.
        while (control->GetCommandProcessor()->CanUndo())
            control->GetCommandProcessor()->Undo();
        // The framework calls SetUp and TearDown once for the whole test, so the loop rebuilds the
        // fixture itself. Ending on SetUp leaves a live fixture for the framework's own TearDown
        // after the last case.
        TearDown();
        SetUp();
    }
}

// Sets a size through a block of one cell and looks at the whole column or row it stands in, and
// at a neighbouring one that must stay without a size.
TEST_F(TableStepTest, WidthsAndHeightsInEachUnitReachEveryCellOfTheirColumnsOrRows)
{
    const struct
    {
        // True sets a column width, false a row height; the same flag picks below which cells are
        // looked at.
        bool width;
        int value;
        wxTextAttrUnits units;
    } cases[] = {{true, 120, wxTEXT_ATTR_UNITS_PIXELS},
                 {true, 250, wxTEXT_ATTR_UNITS_TENTHS_MM},
                 {true, 40, wxTEXT_ATTR_UNITS_PERCENTAGE},
                 {false, 50, wxTEXT_ATTR_UNITS_TENTHS_MM},
                 {false, 30, wxTEXT_ATTR_UNITS_PIXELS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.width ? "width " : "height ") << c.value << " units " << c.units);
        const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
        wxTextAttrDimension dimension;
        dimension.SetValue(c.value, c.units);
        // The block is the middle cell alone. A width must still reach column 1 in all three rows,
        // and a height row 1 in all three columns.
        const wxRichTextTableBlock block = Block(1, 1, 1, 1);
        wxRichTextTable* changed = c.width ? SetTableColumnWidths(control, Table(), block, dimension)
                                           : SetTableRowHeights(control, Table(), block, dimension);
        ASSERT_TRUE(changed);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // For a width the cells are (0, 1), (1, 1) and (2, 1), for a height (1, 0), (1, 1)
                // and (1, 2). The loop variable that is not needed only repeats the check.
                const int row = c.width ? i : 1;
                const int column = c.width ? 1 : j;
                const wxTextAttrSize& size =
                    Table()->GetCell(row, column)->GetAttributes().GetTextBoxAttr().GetSize();
                EXPECT_TRUE((c.width ? size.GetWidth() : size.GetHeight()) == dimension);
                // The cell compared with is in column 0 for a width and in row 0 for a height,
                // where the size must not be set at all.
                const wxTextAttrSize& other = Table()
                                                  ->GetCell(c.width ? i : 0, c.width ? 0 : j)
                                                  ->GetAttributes()
                                                  .GetTextBoxAttr()
                                                  .GetSize();
                EXPECT_FALSE((c.width ? other.GetWidth() : other.GetHeight()).IsValid());
            }
        // The same size again changes nothing, and is no undo step.
        EXPECT_EQ(nullptr, c.width ? SetTableColumnWidths(control, Table(), block, dimension)
                                   : SetTableRowHeights(control, Table(), block, dimension));
        // A single undo has to reach the state before the first call. Had the repeated call
        // recorded a step, that one would be undone instead and the bytes would differ.
        ASSERT_TRUE(control->GetCommandProcessor()->Undo());
        EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
        // After the undo the step could still be redone; clearing gives the next size an empty
        // history.
        control->GetCommandProcessor()->ClearCommands();
    }
}

TEST_F(TableStepTest, CellsOfTheBlockAreAlignedAsOneUndoStepAndTheSameAlignmentChangesNothing)
{
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
    // Rows 0 to 1 and columns 1 to 2, four of the nine cells.
    const wxRichTextTableBlock block = Block(0, 1, 1, 2);
    ASSERT_TRUE(
        SetTableCellsVerticalAlignment(control, Table(), block, wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const wxTextBoxAttr& box = Table()->GetCell(row, column)->GetAttributes().GetTextBoxAttr();
            const bool inBlock = row <= 1 && column >= 1;
            // Asks whether the attribute is set at all, so a cell outside the block may not even
            // have been given the default alignment.
            EXPECT_EQ(inBlock, box.HasVerticalAlignment()) << row << "," << column;
            if (inBlock) {
                EXPECT_EQ(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM, box.GetVerticalAlignment());
            }
        }
    EXPECT_EQ(nullptr, SetTableCellsVerticalAlignment(control, Table(), block,
                                                      wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM));
    // Still the one command of the first call; the repeated call returned null and recorded
    // nothing.
    EXPECT_EQ(1u, control->GetCommandProcessor()->GetCommands().GetCount());
    ASSERT_TRUE(control->GetCommandProcessor()->Undo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
}

// The cells the selection starts in take the new style and lose what the old one had and the new one
// lacks; a cell's own value of an attribute neither style names stays.
TEST_F(TableStepTest, SetCellStyleChangesTheSelectedCellsOnlyAsOneUndoStep)
{
    // This pointer is used to the end of the test, across undo and redo, so it relies on the style
    // being changed in the table's own cells and not in a new table put in its place.
    wxRichTextTable* table = Table();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            wxRichTextAttr& attributes = table->GetCell(row, column)->GetAttributes();
            attributes.SetBackgroundColour(*wxRED);
            attributes.GetTextBoxAttr().GetPadding().GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
        }
    // An alignment for the middle cell that neither the old nor the new style names, to see that
    // it survives the change.
    table->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().SetVerticalAlignment(
        wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
    // The attributes above were set directly on the cells; clearing leaves the style change as the
    // only command to count.
    control->GetCommandProcessor()->ClearCommands();
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());

    wxRichTextAttr oldStyle;
    oldStyle.SetBackgroundColour(*wxRED);
    oldStyle.GetTextBoxAttr().GetPadding().GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // The new style names a background and no padding. The red must turn blue, and the left
    // padding, which only the old style has, must go.
    wxRichTextAttr newStyle;
    newStyle.SetBackgroundColour(*wxBLUE);
    SelectCells(1, 2, 1, 2);
    ASSERT_TRUE(SetTableCellStyle(table, control->GetSelection(), oldStyle, newStyle, wxRICHTEXT_SETSTYLE_WITH_UNDO));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << row << "," << column);
            const wxRichTextAttr& attributes = table->GetCell(row, column)->GetAttributes();
            // The selection holds the four cells of rows and columns 1 to 2; the other five must
            // keep both their red and their padding.
            const bool selected = row >= 1 && column >= 1;
            EXPECT_EQ(attributes.GetBackgroundColour(), selected ? *wxBLUE : *wxRED);
            EXPECT_EQ(attributes.GetTextBoxAttr().GetPadding().GetLeft().IsValid(), !selected);
        }
    EXPECT_EQ(table->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().GetVerticalAlignment(),
              wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
    EXPECT_EQ(1u, control->GetCommandProcessor()->GetCommands().GetCount());
    const std::vector<unsigned char> after = BinaryOf(control->GetBuffer());
    ASSERT_TRUE(control->GetCommandProcessor()->Undo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
    ASSERT_TRUE(control->GetCommandProcessor()->Redo());
    EXPECT_TRUE(after == BinaryOf(control->GetBuffer()));

    // Without undo the cells change and no step is recorded; a selection in another container is refused.
    control->GetCommandProcessor()->ClearCommands();
    SelectCells(0, 0, 0, 0);
    ASSERT_TRUE(SetTableCellStyle(table, control->GetSelection(), oldStyle, newStyle, 0));
    EXPECT_EQ(table->GetCell(0, 0)->GetAttributes().GetBackgroundColour(), *wxBLUE);
    EXPECT_EQ(0u, control->GetCommandProcessor()->GetCommands().GetCount());
    wxRichTextSelection elsewhere;
    // The range lies in the buffer itself and not in the table, so it picks no cells and the call
    // returns false.
    elsewhere.SetContainer(&control->GetBuffer());
    elsewhere.Add(wxRichTextRange(0, 2));
    EXPECT_FALSE(SetTableCellStyle(table, elsewhere, oldStyle, newStyle, wxRICHTEXT_SETSTYLE_WITH_UNDO));
}

TEST_F(TableStepTest, MergesThatWouldCutThroughAMergedCellAreRefusedAndChangeNothing)
{
    // Rows and columns 0 to 1 become one cell, which the blocks below then cut through or miss.
    ASSERT_TRUE(MergeTableCells(control, Table(), kTopLeft));
    control->GetCommandProcessor()->ClearCommands();
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
    const struct
    {
        wxRichTextTableBlock block;
        // A part of the message that is enough to tell which rule refused the merge.
        const char* refusal;
    } cases[] = {
        {Block(1, 2, 1, 2), "overlap"},
        {Block(0, 0, 0, 2), "overlap"},
        {Block(2, 2, 2, 2), "more than one cell"},
        {Block(2, 3, 0, 0), "not all in the table"},
    };
    // Block(1, 2, 1, 2) meets the merged cell only at (1, 1), and Block(0, 0, 0, 2) takes its
    // upper row without its lower one. Block(2, 2, 2, 2) is a single cell, and Block(2, 3, 0, 0)
    // asks for row 3 of a table that ends at row 2.
    for (const auto& c : cases) {
        wxString refusal;
        EXPECT_EQ(nullptr, MergeTableCells(control, Table(), c.block, &refusal));
        EXPECT_NE(wxNOT_FOUND, refusal.Find(c.refusal)) << refusal;
    }
    // The history was cleared after the first merge, so anything to undo here would come from a
    // refused one.
    EXPECT_FALSE(control->GetCommandProcessor()->CanUndo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
}

TEST_F(TableStepTest, TabAtTheLastCellAddsARowAsOneUndoStep)
{
    // The new row's paragraphs are styled as the last row's first cell is, not left without a style.
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body");
    body.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // Only the first cell of the last row gets the style. Finding "Body" in all three new cells
    // therefore shows that the row's first paragraph is the model, and not the cell above each
    // one.
    Table()->GetCell(2, 0)->GetChildren().GetFirst()->GetData()->SetAttributes(body);
    // Each new cell is coloured as the cell above it.
    for (int column = 0; column < 3; ++column)
        Table()->GetCell(2, column)->GetAttributes().SetBackgroundColour(wxColour(0, 0, 50 * (column + 1)));
    FocusCell(2, 2);
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
    // False moves forward. From the last cell there is nowhere to go, so a fourth row is made and
    // the focus moves to its first cell.
    ASSERT_TRUE(control->NavigateTableCells(false));
    EXPECT_EQ(4, Table()->GetRowCount());
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(3, 0));
    for (int column = 0; column < 3; ++column) {
        const wxRichTextAttr& made = Table()->GetCell(3, column)->GetChildren().GetFirst()->GetData()->GetAttributes();
        EXPECT_EQ("Body", made.GetParagraphStyleName()) << column;
        EXPECT_EQ(wxTEXT_ALIGNMENT_CENTRE, made.GetAlignment()) << column;
        EXPECT_EQ(wxColour(0, 0, 50 * (column + 1)), Table()->GetCell(3, column)->GetAttributes().GetBackgroundColour())
            << column;
    }
    // True moves backward, from the first cell of the new row to the last cell of the row before
    // it.
    ASSERT_TRUE(control->NavigateTableCells(true));
    EXPECT_EQ(control->GetFocusObject(), Table()->GetCell(2, 2));
    // The focus leaves the table before undo takes the added row away again.
    control->SetFocusObject(&control->GetBuffer());
    // One undo is enough to get the old bytes, so moving back recorded no step of its own.
    ASSERT_TRUE(control->GetCommandProcessor()->Undo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
}

// Rows and columns inserted through the dialog's commands take the formatting of the cells beside
// them, their paragraphs the style of the row's (column's) first paragraph, and the table's top and
// left edges stay on its first row and column only.
TEST_F(TableStepTest, InsertedRowsAndColumnsAreFormattedAsTheirNeighboursAndKeepTheOuterEdges)
{
    // A solid line of one pixel for the outer edges; the table's other lines are left unset, so
    // any line found elsewhere was copied there by the insertion.
    wxTextAttrBorder line;
    line.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    line.SetWidth(wxTextAttrDimension(1, wxTEXT_ATTR_UNITS_PIXELS));
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body");
    wxRichTextTable* table = Table();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            wxRichTextAttr& attributes = table->GetCell(row, column)->GetAttributes();
            // Gives each cell a blue of its own, from 10 at (0, 0) through 60 at (1, 2) to 90 at
            // (2, 2), so the colour of a new cell names the cell it was copied from.
            attributes.SetBackgroundColour(wxColour(0, 0, 10 * (row * 3 + column + 1)));
            // The top line goes on row 0 only and the left line, below, on column 0 only, so the
            // corner cell has both.
            if (row == 0)
                attributes.GetTextBoxAttr().GetBorder().GetTop() = line;
            if (column == 0)
                attributes.GetTextBoxAttr().GetBorder().GetLeft() = line;
            table->GetCell(row, column)->GetChildren().GetFirst()->GetData()->SetAttributes(body);
        }
    const struct
    {
        const char* name;
        bool rows;
        bool before;
        // Where the new cells are and which old cell each copies, by column (rows) or row (columns).
        int at;
    } cases[] = {{"rows before the first", true, true, 0},
                 {"rows after the first", true, false, 1},
                 {"columns before the first", false, true, 0},
                 {"columns after the first", false, false, 1}};
    // Each case inserts two rows or columns beside index 0, where the outer edge is. Inserted
    // before, they take the edge over from the old first row or column; inserted after, they must
    // not copy it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusCell(0, 0);
        const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
        wxRichTextTable* changed = c.rows ? InsertTableRows(control, Table(), 0, 2, c.before)
                                          : InsertTableColumns(control, Table(), 0, 2, c.before);
        ASSERT_TRUE(changed);
        // Here n runs over the two new rows or columns, 0 to 1 when inserted before and 1 to 2
        // when after, and i over the three cells in each of them.
        for (int i = 0; i < 3; ++i)
            for (int n = c.at; n < c.at + 2; ++n) {
                wxRichTextCell* made = c.rows ? changed->GetCell(n, i) : changed->GetCell(i, n);
                // New rows copy row 0, whose numbers are 1, 2 and 3, so i + 1. New columns copy
                // column 0, whose numbers are 1, 4 and 7, so i * 3 + 1. Times ten, these are the
                // blues set above.
                const int model = c.rows ? i + 1 : i * 3 + 1;
                EXPECT_EQ(wxColour(0, 0, 10 * model), made->GetAttributes().GetBackgroundColour()) << i << "," << n;
                EXPECT_EQ("Body", made->GetChildren().GetFirst()->GetData()->GetAttributes().GetParagraphStyleName());
            }
        // The edge is drawn on the first row (column) and on no other.
        for (int n = 0; n < 3 + 2; ++n)
            for (int i = 0; i < 3; ++i) {
                wxRichTextCell* cell = c.rows ? changed->GetCell(n, i) : changed->GetCell(i, n);
                const wxTextAttrBorders& edges = cell->GetAttributes().GetTextBoxAttr().GetBorder();
                // Only the edge along the direction of insertion is checked: the top for rows, the
                // left for columns.
                const wxTextAttrBorder& edge = c.rows ? edges.GetTop() : edges.GetLeft();
                // HasStyle is asked first, because an edge that was never set has no style to
                // compare. With rows inserted before, the old first row is now row 2 and must have
                // lost its line.
                EXPECT_EQ(n == 0, edge.HasStyle() && edge.GetStyle() == wxTEXT_BOX_ATTR_BORDER_SOLID) << n << "," << i;
            }
        control->SetFocusObject(&control->GetBuffer());
        ASSERT_TRUE(control->GetCommandProcessor()->Undo());
        EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
        // The undone insertion could still be redone; the next case starts with no history.
        control->GetCommandProcessor()->ClearCommands();
    }
}

// The tables of the buffer in order, each as its rows of cell texts.
std::vector<std::string> TableLayouts(wxRichTextBuffer& buffer)
{
    std::vector<std::string> layouts;
    // Tables are children of paragraphs, so two levels are walked. The cast expects every
    // top-level object of the buffer to be a composite, as paragraphs are.
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
        for (auto child = static_cast<wxRichTextCompositeObject*>(node->GetData())->GetChildren().GetFirst(); child;
             child = child->GetNext())
            if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable)) {
                std::string layout;
                for (int row = 0; row < table->GetRowCount(); ++row)
                    for (int column = 0; column < table->GetColumnCount(); ++column) {
                        wxRichTextCell* cell = table->GetCell(row, column);
                        // Nothing goes before the first cell, " / " before the first cell of each
                        // later row and "|" before the others, so two rows of two give "a|b /
                        // c|d". Spans and covered cells are not marked here.
                        layout += (row || column ? (column ? "|" : " / ") : "") +
                                  cell->GetTextForRange(cell->GetOwnRange()).utf8_string();
                    }
                layouts.push_back(layout);
            }
    return layouts;
}

TEST_F(TableStepTest, SplitTableMakesTwoTablesInParagraphsOfTheirOwnAsOneUndoStep)
{
    wxRichTextTable* table = Table();
    wxTextAttrBorder line;
    line.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    line.SetWidth(wxTextAttrDimension(2, wxTEXT_ATTR_UNITS_PIXELS));
    // The top line is on row 0 alone and the bottom line on row 2 alone. After the split, row 2
    // needs a top line and row 1 a bottom line that neither has yet.
    for (int column = 0; column < 3; ++column) {
        table->GetCell(0, column)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop() = line;
        table->GetCell(2, column)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom() = line;
    }
    // The first row cannot start a lower table.
    EXPECT_EQ(nullptr, SplitTableAtRow(control, table, 0));
    // The refused split leaves the history empty, so the count of one below is due to the split at
    // row 2.
    EXPECT_EQ(0u, CommandCount());
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());

    // The row given becomes the first of the lower table, which is the one returned: rows 0 and 1
    // stay above and row 2 moves down.
    wxRichTextTable* lower = SplitTableAtRow(control, Table(), 2);
    ASSERT_TRUE(lower);
    EXPECT_EQ(1u, CommandCount());
    EXPECT_EQ(_("Split Table"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    const std::vector<std::string> expected = {"r0c0|r0c1|r0c2 / r1c0|r1c1|r1c2", "r2c0|r2c1|r2c2"};
    EXPECT_EQ(expected, TableLayouts(control->GetBuffer()));
    // Each table is the only object of its paragraph.
    EXPECT_EQ(1u, static_cast<wxRichTextCompositeObject*>(lower->GetParent())->GetChildCount());
    // Table() finds the first table of the buffer, which must now be the upper one.
    wxRichTextTable* upper = Table();
    ASSERT_NE(upper, lower);
    EXPECT_EQ(1u, static_cast<wxRichTextCompositeObject*>(upper->GetParent())->GetChildCount());
    // Row 0 of the lower table was the old row 2, and row 1 of the upper one is now its last. Both
    // must have been given the outer line of the table they now close.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID,
                  lower->GetCell(0, column)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop().GetStyle());
        EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID,
                  upper->GetCell(1, column)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom().GetStyle());
    }
    const std::vector<unsigned char> after = BinaryOf(control->GetBuffer());
    // The focus goes to the buffer first, as undo and redo take the lower table away and bring it
    // back.
    control->SetFocusObject(&control->GetBuffer());
    ASSERT_TRUE(control->GetCommandProcessor()->Undo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
    ASSERT_TRUE(control->GetCommandProcessor()->Redo());
    EXPECT_TRUE(after == BinaryOf(control->GetBuffer()));
}

// Adds nothing to its base; it gives the dialog tests a suite name and a frame to use as the
// parent window.
class TableDialogTest : public quobe::test::RichTextCtrlExTest
{
};

TEST_F(TableDialogTest, DimensionDialogShowsAndReturnsEachUnit)
{
    const struct
    {
        int value;
        wxTextAttrUnits units;
        // When false, the dialog is given a dimension that was never set; it must show "0" in
        // pixels.
        bool valid;
        const char* shown;
        // The position in the list of units: 0 for pixels, 1 for centimetres and 2 for per cent.
        int entry;
        const char* typed;
        int typedEntry;
        // The value after the unit is applied. Centimetres are kept in tenths of a millimetre, so
        // 50 is shown as "0.50" and a typed "1.2" comes back as 120. A trailing "px" is ignored,
        // "-5" and "nan" become 0, and anything too large becomes 1000000.
        int returned;
        wxTextAttrUnits returnedUnits;
    } cases[] = {
        {50, wxTEXT_ATTR_UNITS_TENTHS_MM, true, "0.50", 1, "1.2", 1, 120, wxTEXT_ATTR_UNITS_TENTHS_MM},
        {120, wxTEXT_ATTR_UNITS_PIXELS, true, "120", 0, "50", 2, 50, wxTEXT_ATTR_UNITS_PERCENTAGE},
        {0, wxTEXT_ATTR_UNITS_PIXELS, false, "0", 0, "0", 0, 0, wxTEXT_ATTR_UNITS_PIXELS},
        {30, wxTEXT_ATTR_UNITS_PERCENTAGE, true, "30", 2, "12px", 0, 12, wxTEXT_ATTR_UNITS_PIXELS},
        // Lengths less than nothing or past any page are held to what a table can take.
        {30, wxTEXT_ATTR_UNITS_PERCENTAGE, true, "30", 2, "-5", 0, 0, wxTEXT_ATTR_UNITS_PIXELS},
        {30, wxTEXT_ATTR_UNITS_PERCENTAGE, true, "30", 2, "99999999999", 0, 1000000,
         wxTEXT_ATTR_UNITS_PIXELS},
        {30, wxTEXT_ATTR_UNITS_PERCENTAGE, true, "30", 2, "1e30", 1, 1000000, wxTEXT_ATTR_UNITS_TENTHS_MM},
        {30, wxTEXT_ATTR_UNITS_PERCENTAGE, true, "30", 2, "nan", 1, 0, wxTEXT_ATTR_UNITS_TENTHS_MM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        wxRichTextDimensionDialog dialog;
        dialog.m_label = "Column width:";
        if (c.valid)
            dialog.m_dimension.SetValue(c.value, c.units);
        else
            dialog.m_dimension = wxTextAttrDimension();
        ASSERT_TRUE(dialog.Create(frame, wxID_ANY, "Column Width"));
        // The fields are filled by hand, since the dialog is created but never shown.
        dialog.TransferDataToWindow();
        EXPECT_EQ(c.shown, dialog.m_valueCtrl->GetValue());
        EXPECT_EQ(c.entry, dialog.m_unitsCtrl->GetSelection());
        EXPECT_EQ("Column width:", dialog.m_labelCtrl->GetLabel());
        dialog.m_valueCtrl->SetValue(c.typed);
        dialog.m_unitsCtrl->SetSelection(c.typedEntry);
        dialog.TransferDataFromWindow();
        // The result is a set dimension even where the dialog was given an unset one, so leaving
        // "0" in the field still returns zero pixels.
        EXPECT_TRUE(dialog.m_dimension.IsValid());
        EXPECT_EQ(c.returned, dialog.m_dimension.GetValue());
        EXPECT_EQ(c.returnedUnits, dialog.m_dimension.GetUnits());
    }
}

TEST_F(TableDialogTest, InsertRowsOrColumnsDialogNamesWhatItInserts)
{
    const struct
    {
        // 1 means rows and 2 columns; with 0 the dialog names both.
        int mode;
        // An empty caption lets the mode choose the title, while a given one is kept, as "More
        // Rows" shows; the label follows the mode in either case.
        const char* caption;
        const char* title;
        const char* label;
    } cases[] = {{1, "", "Insert Rows", "&Number of rows:"},
                 {2, "", "Insert Columns", "&Number of columns:"},
                 {0, "", "Insert Rows or Columns", "&Number:"},
                 {1, "More Rows", "More Rows", "&Number of rows:"}};
    for (const auto& c : cases) {
        wxRichTextInsertRowColDialog dialog;
        // Set before Create, which builds the title and the label from it.
        dialog.m_mode = c.mode;
        ASSERT_TRUE(dialog.Create(frame, wxID_ANY, c.caption));
        EXPECT_EQ(c.title, dialog.GetTitle());
        EXPECT_EQ(c.label, dialog.m_countLabel->GetLabel());
        // The range allows 0, though the count offered at first is 1.
        EXPECT_EQ(0, dialog.m_countCtrl->GetMin());
        EXPECT_EQ(100, dialog.m_countCtrl->GetMax());
        dialog.TransferDataToWindow();
        EXPECT_EQ(1, dialog.m_countCtrl->GetValue());
        // Choosing "after" is what turns m_before off when the data is read back.
        dialog.m_afterCtrl->SetValue(true);
        dialog.m_countCtrl->SetValue(3);
        dialog.TransferDataFromWindow();
        EXPECT_FALSE(dialog.m_before);
        EXPECT_EQ(3, dialog.m_count);
    }
}

TEST_F(TableDialogTest, InsertTableDialogRoundTripsItsDataAndRefusesSizesOutOfRange)
{
    wxRichTextInsertTableDialog dialog;
    // The data is filled in before Create and reaches the controls through TransferDataToWindow.
    dialog.GetData().m_name = "prices";
    dialog.GetData().m_rows = 4;
    dialog.GetData().m_columns = 3;
    dialog.GetData().m_border = false;
    dialog.GetData().m_separator = "Tab";
    ASSERT_TRUE(dialog.Create(frame));
    dialog.TransferDataToWindow();
    // The controls are found by their numeric ids: 10023 for rows, 10022 for columns, 10021 for
    // the name and 10000 for the separator. These must stay in step with the dialog's own ids, or
    // the lookups give null.
    auto* rows = wxDynamicCast(dialog.FindWindow(10023), wxSpinCtrl);
    auto* columns = wxDynamicCast(dialog.FindWindow(10022), wxSpinCtrl);
    ASSERT_TRUE(rows && columns);
    EXPECT_EQ(4, rows->GetValue());
    EXPECT_EQ(3, columns->GetValue());
    EXPECT_EQ("prices", wxDynamicCast(dialog.FindWindow(10021), wxTextCtrl)->GetValue());
    EXPECT_EQ("Tab", wxDynamicCast(dialog.FindWindow(10000), wxComboBox)->GetValue());
    // Neither 0 nor 10,000 and more rows can be asked for.
    EXPECT_EQ(1, rows->GetMin());
    EXPECT_EQ(10000, rows->GetMax());
    // Both values lie outside the range of 1 to 10000, and the spin controls hold them to its
    // nearest end: 0 becomes 1 and 20000 becomes 10000.
    rows->SetValue(0);
    columns->SetValue(20000);
    // Out of range sizes are no reason to fail here, because the controls have already brought
    // them into range.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(1, dialog.GetData().m_rows);
    EXPECT_EQ(10000, dialog.GetData().m_columns);
    // The name and the border switch were not touched in the window, so they must come back as
    // they were put in.
    EXPECT_EQ("prices", dialog.GetData().m_name);
    EXPECT_FALSE(dialog.GetData().m_border);
}

TEST_F(TableDialogTest, InsertTableDialogStaysOpenWithAMessageOnATableTooLargeToEdit)
{
    wxRichTextInsertTableDialog dialog;
    ASSERT_TRUE(dialog.Create(frame));
    dialog.TransferDataToWindow();
    auto* rows = wxDynamicCast(dialog.FindWindow(10023), wxSpinCtrl);
    auto* columns = wxDynamicCast(dialog.FindWindow(10022), wxSpinCtrl);
    ASSERT_TRUE(rows && columns);
    // Each number is within its control's range, but together they ask for a hundred million
    // cells; only their product is too large.
    rows->SetValue(10000);
    columns->SetValue(10000);
    wxString message;
    {
        // The message box is modal, so its answer has to be prepared before Validate is called.
        // Finished then proves that the box did appear.
        quobe::test::ModalDriver driver({quobe::test::AnswerMessage(message, wxOK)});
        // A false result is what keeps the dialog open when OK is pressed.
        EXPECT_FALSE(dialog.Validate());
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_NE(wxNOT_FOUND, message.Find("10000 rows and 10000 columns")) << message;
    // 1000 rows of 100 columns are 100000 cells, exactly the limit, which is still accepted.
    rows->SetValue(1000);
    columns->SetValue(100);
    // Emptied so that the check below finds text only if a second message came up.
    message.clear();
    {
        // No message is expected, but a driver stands ready so that an unexpected one would be
        // answered and not leave the test waiting. Finished is not asked, since the step should
        // have nothing to do.
        quobe::test::ModalDriver driver({quobe::test::AnswerMessage(message, wxOK)}, 200);
        EXPECT_TRUE(dialog.Validate());
    }
    EXPECT_TRUE(message.empty()) << message;
    // Only Validate was called since the numbers changed, so it also moves them from the controls
    // into the data.
    EXPECT_EQ(1000, dialog.GetData().m_rows);
}

TEST(TableInsertData, TextIsSplitIntoRowsAndCells)
{
    const struct
    {
        const char* data;
        const char* separator;
        // Off, the pieces simply run on from row to row and a short last row stays short: five
        // pieces in two columns end with "five" alone. On, each line starts a row and is padded,
        // so "c,d,e" gives "c|d" and "e|".
        bool newlines;
        // How many pieces a row takes. With 3, the line "a,b,c,d" fills one row and puts "d" into
        // a second with two empty cells after it.
        int columns;
        const char* expected;
    } cases[] = {
        {"a,b,c,d", ",", false, 2, "a|b / c|d"},
        {"one,two,three,four,five", ",", false, 2, "one|two / three|four / five"},
        // Each line starts a row: its pieces padded to whole rows, an empty line an empty row.
        {"a,b\nc,d,e", ",", true, 2, "a|b / c|d / e|"},
        {"a,b,c,d\n\ne", ",", true, 3, "a|b|c / d|| / || / e||"},
        {"x|y", "|", true, 5, "x|y|||"},
        // A closing separator or line break adds nothing; two separators side by side an empty cell.
        {"a,,b,", ",", false, 3, "a||b"},
        {"a,b\n", ",", true, 2, "a|b"},
        {"a\tb\tc", "Tab", false, 3, "a|b|c"},
        {"a\nb\nc", "Line", false, 1, "a / b / c"},
        {"a\nb\nc", "Line", true, 2, "a|b / c"},
        {"a\r\nb", "Line", false, 1, "a / b"},
        {"", ",", false, 2, ""},
    };
    // "Tab" and "Line" are words for separators that cannot be typed. With "Line", a line break
    // separates cells even when newlines are said to separate rows: "a\nb\nc" in two columns gives
    // "a|b" and "c".
    for (const auto& c : cases) {
        wxRichTextInsertTableDialogData data;
        data.m_data = wxString::FromUTF8(c.data);
        data.m_separator = c.separator;
        data.m_newlinesSeparateRows = c.newlines;
        data.m_columns = c.columns;
        std::string shown;
        for (const auto& row : data.SplitData()) {
            if (!shown.empty())
                shown += " / ";
            // Rows are joined by " / " and cells by "|"; a padded cell is an empty string, so it
            // leaves only its bar.
            for (size_t i = 0; i < row.size(); ++i)
                shown += (i ? "|" : "") + row[i].utf8_string();
        }
        EXPECT_EQ(c.expected, shown) << c.data;
    }
}

TEST(TableInsertData, ATableTooLargeToEditIsRefusedAndNeverMade)
{
    const struct
    {
        int rows;
        int columns;
        // The number of lines in the data, each of which needs a row of its own, whatever number
        // of rows is asked for.
        int dataRows;
        bool refused;
    } cases[] = {
        {0, 0, 0, false},                             // read as one cell
        {1000, 100, 0, false},                        // the largest table a section is edited with
        {10000, 10000, 0, true},                      // each side allowed, not both
        {1001, 100, 0, true},    {2, 50, 2001, true}, // the data's lines need the rows
        {2, 1, 20000, false},
    };
    // The limit is on cells: 1001 by 100 makes 100100 and is refused, and 2001 lines in 50 columns
    // make 100050. With one column, 20000 lines pass, although the dialog's row field stops at
    // 10000.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + ", " +
                     std::to_string(c.dataRows));
        wxRichTextInsertTableDialogData data;
        data.m_rows = c.rows;
        data.m_columns = c.columns;
        // Makes every "x" line a row; without it the pieces would fill the rows column by column,
        // and 2001 lines in 50 columns would need far fewer rows.
        data.m_newlinesSeparateRows = true;
        for (int i = 0; i < c.dataRows; ++i)
            data.m_data += "x\n";
        // An empty text means that the table is accepted.
        EXPECT_EQ(c.refused, !InsertTableRefusal(data).empty());
        if (c.refused && c.dataRows > 0) {
            // Made anyway, outside the dialog, the table is cut back to the most cells.
            wxRichTextBuffer buffer;
            std::unique_ptr<wxRichTextTable> table(MakeInsertedTable(data, &buffer));
            // With 50 columns, 100000 cells leave room for 2000 rows, so the last of the 2001
            // lines is dropped.
            EXPECT_EQ(100000 / c.columns, table->GetRowCount());
            // The buffer was given as the parent but does not own the table; the unique_ptr does.
            // The table is therefore detached before it is deleted.
            table->SetParent(nullptr);
        }
        if (!c.refused && c.dataRows > 0) {
            wxRichTextBuffer buffer;
            std::unique_ptr<wxRichTextTable> table(MakeInsertedTable(data, &buffer));
            // Two rows were asked for and 20000 lines given: the table grows to the data when the
            // cells stay within the limit.
            EXPECT_EQ(c.dataRows, table->GetRowCount());
            table->SetParent(nullptr);
        }
    }
    wxRichTextInsertTableDialogData huge;
    huge.m_rows = 10000;
    huge.m_columns = 10000;
    // The message has to name the limit, so the user knows what size to go down to.
    EXPECT_NE(wxNOT_FOUND, InsertTableRefusal(huge).Find("100000"));
}

TEST(TableInsertData, TheTableGrowsToHoldTheDataAndGetsItsNamePaddingAndGrid)
{
    wxRichTextBuffer buffer;
    wxRichTextInsertTableDialogData data;
    data.m_name = "t1";
    data.m_rows = 1;
    data.m_columns = 2;
    // Five pieces in two columns need three rows, so the one row asked for is not enough. The last
    // row holds "five" and an empty cell.
    data.m_data = "one,two,three,four,five";
    // The colour given last becomes the text colour of every cell.
    std::unique_ptr<wxRichTextTable> table(MakeInsertedTable(data, &buffer, *wxBLUE));
    ASSERT_EQ(3, table->GetRowCount());
    ASSERT_EQ(2, table->GetColumnCount());
    auto text = [&table](int row, int column) {
        wxRichTextCell* cell = table->GetCell(row, column);
        return cell->GetTextForRange(cell->GetOwnRange()).utf8_string();
    };
    EXPECT_EQ("five", text(2, 0));
    EXPECT_EQ("", text(2, 1));
    EXPECT_EQ("t1", table->GetProperties().GetPropertyString("Id"));
    // The table itself has no border; the grid is made of the borders of its cells.
    EXPECT_FALSE(table->GetAttributes().GetTextBoxAttr().GetBorder().IsValid());
    // Every line of the grid is drawn by one cell only: the outer top and left by the first row and
    // column, every other line as a cell's right or bottom.
    const struct
    {
        int row;
        int column;
        // Whether the cell draws its own left and top line. Cell (1, 0) has a left line as part of
        // the outer edge, but no top line, because (0, 0) above it draws that one as its bottom.
        bool left, top;
    } cells[] = {{0, 0, true, true}, {0, 1, false, true}, {1, 0, true, false}, {2, 1, false, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        const wxTextBoxAttr& box = table->GetCell(c.row, c.column)->GetAttributes().GetTextBoxAttr();
        EXPECT_EQ(c.left, box.GetBorder().GetLeft().IsValid());
        EXPECT_EQ(c.top, box.GetBorder().GetTop().IsValid());
        // The right and bottom lines are on every cell looked at, solid and 100 hundredths of a
        // point wide, which is one point.
        for (const wxTextAttrBorder* line : {&box.GetBorder().GetRight(), &box.GetBorder().GetBottom()}) {
            EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, line->GetStyle());
            EXPECT_EQ(100, line->GetWidth().GetValue());
            EXPECT_EQ(wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT, line->GetWidth().GetUnits());
        }
        // 20 tenths of a millimetre, so the text keeps two millimetres from the left line.
        EXPECT_EQ(20, box.GetPadding().GetLeft().GetValue());
        EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, box.GetPadding().GetBottom().GetUnits());
        EXPECT_EQ(*wxBLUE, table->GetCell(c.row, c.column)->GetAttributes().GetTextColour());
    }
    table->SetParent(nullptr);

    // No grid without the border switch, nor when a template formats the table instead.
    data.m_border = false;
    // Made without a colour, so the cells must have no text colour set at all. Padding does not
    // depend on the border switch and stays.
    std::unique_ptr<wxRichTextTable> plain(MakeInsertedTable(data, &buffer));
    EXPECT_FALSE(plain->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().GetBorder().IsValid());
    EXPECT_FALSE(plain->GetCell(1, 1)->GetAttributes().HasTextColour());
    EXPECT_TRUE(plain->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().GetPadding().IsValid());
    plain->SetParent(nullptr);
    // The switch is turned on again, so that only the template can be the reason for the missing
    // grid in the next table.
    data.m_border = true;
    // Formatting for the table alone, with no command for any cell, is enough for the template to
    // count as given.
    data.m_template.m_tableFormatting.SetBackgroundColour(*wxRED);
    std::unique_ptr<wxRichTextTable> templated(MakeInsertedTable(data, &buffer));
    EXPECT_FALSE(templated->GetCell(1, 1)->GetAttributes().GetTextBoxAttr().GetBorder().IsValid());
    templated->SetParent(nullptr);
}

} // namespace

#include "richtextutils/tables/wxRichTextTableGalleryDialog.h"

#include <wx/listbox.h>

namespace {

TEST_F(TableStepTest, EachStandardTemplateIsAppliedAsOneUndoStepThatUndoTakesBackExactly)
{
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    // Fixes the number of standard templates, so the loop cannot pass by running over an empty
    // list.
    ASSERT_EQ(6u, manager.GetTemplates().GetCount());
    for (size_t i = 0; i < manager.GetTemplates().GetCount(); ++i) {
        const wxRichTextTableTemplate& shown = *manager.GetTemplates().GetItem(i);
        SCOPED_TRACE(shown.m_name.utf8_string());
        // What the template gives a copy of the table outside the editor.
        std::unique_ptr<wxRichTextTable> expected(CloneTable(Table()));
        // The copy gets the template directly and the editor's table gets it through the undo
        // command, with the same sheet in both options. The two results must agree, so the command
        // may neither drop nor add formatting.
        wxRichTextTableTemplateOptions direct;
        direct.m_styleSheet = sheet;
        shown.Apply(expected.get(), direct);
        // Detached at once, since the unique_ptr deletes the copy at the end of each round; the
        // attributes are still there to compare with.
        expected->SetParent(nullptr);

        const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
        wxRichTextTableTemplateOptions options;
        options.m_styleSheet = sheet;
        ASSERT_TRUE(ApplyTableTemplateWithUndo(control, Table(), shown, options));
        // A template runs several commands of its own over the cells, yet the history may show
        // only one.
        EXPECT_EQ(1u, control->GetCommandProcessor()->GetCommands().GetCount());
        EXPECT_TRUE(Table()->GetAttributes() == expected->GetAttributes());
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                wxRichTextCell* cell = Table()->GetCell(row, column);
                wxRichTextCell* model = expected->GetCell(row, column);
                EXPECT_TRUE(cell->GetAttributes() == model->GetAttributes()) << row << "," << column;
                // The paragraphs are compared as well as the cells, as a template can format both.
                EXPECT_TRUE(cell->GetChild(0)->GetAttributes() == model->GetChild(0)->GetAttributes())
                    << row << "," << column;
            }
        ASSERT_TRUE(control->GetCommandProcessor()->Undo());
        EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
        // Drops the undone step, so the count of one holds for the next template too.
        control->GetCommandProcessor()->ClearCommands();
    }
}

TEST_F(TableDialogTest, TheGalleryPreviewsItsTemplatesAndReturnsTheChosenOneWithItsFilter)
{
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    wxRichTextTableTemplateOptions options;
    // One switch is turned off beforehand, so that the filter can be seen to show the options it
    // was given and not its defaults.
    options.m_applyMargins = false;
    wxRichTextTableGalleryDialog gallery;
    // The gallery is given a pointer, so the manager has to live as long as the dialog; declared
    // first, it is destroyed last.
    gallery.SetTemplateManager(&manager);
    gallery.SetOptions(options);
    gallery.SetStyleSheet(sheet);
    // The third template is asked for by name. Everything is set before Create, which fills the
    // list, chooses the entry and draws the preview.
    gallery.SetTemplateName(manager.GetTemplates().GetItem(2)->m_name);
    ASSERT_TRUE(gallery.Create(frame));
    // One entry a template, then "(custom)"; the named one chosen, previewed on a table.
    EXPECT_EQ(7u, gallery.GetTemplateList()->GetCount());
    EXPECT_EQ(2, gallery.GetSelection());
    EXPECT_EQ(manager.GetTemplates().GetItem(2)->m_name, gallery.GetSelectedTemplate().m_name);
    EXPECT_FALSE(gallery.IsCustomTemplateSelected());
    bool previewHasTable = false;
    // Looks for a paragraph whose first child is a table. The child count is checked first, as an
    // empty paragraph has no child 0.
    for (auto node = gallery.GetPreview()->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            if (paragraph->GetChildCount() && wxDynamicCast(paragraph->GetChild(0), wxRichTextTable))
                previewHasTable = true;
    EXPECT_TRUE(previewHasTable);
    // The filter shows the switches and gives them back as changed.
    EXPECT_TRUE(gallery.GetFilter()->IsChecked(0));
    // Entry 1 of the filter stands for the margins, which the options turned off.
    EXPECT_FALSE(gallery.GetFilter()->IsChecked(1));
    gallery.GetFilter()->Check(3, false);
    // Entry 3 is the size. Choosing the same template again makes the gallery read the filter, so
    // the options now lack the size as well as the margins and still have the borders.
    gallery.SelectTemplate(gallery.GetSelection(), true);
    EXPECT_FALSE(gallery.GetOptions().m_applySize);
    EXPECT_FALSE(gallery.GetOptions().m_applyMargins);
    EXPECT_TRUE(gallery.GetOptions().m_applyBorders);
    // "(custom)" answers the private copy.
    wxRichTextTableTemplate custom = *manager.GetTemplates().GetItem(0);
    // The copy gets a name that no template in the manager has, so the answer below can only come
    // from the copy.
    custom.m_name = "Mine";
    gallery.SetCustomTemplate(custom);
    // Entries 0 to 5 are the six templates, so 6 is "(custom)". Setting the selection from code
    // sends no event, which is why SelectTemplate is called after it.
    gallery.GetTemplateList()->SetSelection(6);
    gallery.SelectTemplate(6, true);
    EXPECT_TRUE(gallery.IsCustomTemplateSelected());
    EXPECT_EQ("Mine", gallery.GetSelectedTemplate().m_name);
    // The custom entry belongs to no template of the manager, so this getter gives null while
    // GetSelectedTemplate gives the copy.
    EXPECT_EQ(nullptr, gallery.GetSelectedGalleryTemplate());
}

} // namespace
