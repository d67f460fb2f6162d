// Copying a block of table cells and pasting it with the caret in a table: a block as high as the table
// at its first row goes in as columns, one as wide at its first column as rows, any other block over
// the cells from the caret's, the table growing where it does not fit; each paste is one undo step that
// undo and redo give back exactly.
#include "EditorContainerFixtures.h"
#include "RichTextDocumentFixtures.h"
#include "TableFixtures.h"
#include "richtextutils/tables/RichTextTableEditing.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>

#include <string>

namespace {

using quobe::test::BinaryOf;

// Drives copy and paste through the control itself. A test calls CopyCells, PasteAtCell and then
// ExpectOneStepUndoneAndRedoneExactly in that order, because PasteAtCell stores in m_before the
// bytes that the last one compares with.
class TableCellPasteTest : public quobe::test::EditorContainerTest<>
{
protected:
    void SetUp() override
    {
        EditorContainerTest::SetUp();
        m_ctrl->SetSize(500, 300);
        m_ctrl->WriteText("above");
        m_ctrl->Newline();
        wxRichTextTable* made = m_ctrl->WriteTable(3, 3);
        ASSERT_TRUE(made);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                // Text goes to the object that has the focus, so each cell is focused before its
                // name is written; the cell in row 1, column 2 then holds "r1c2".
                m_ctrl->SetFocusObject(made->GetCell(row, column));
                m_ctrl->WriteText(wxString::Format("r%dc%d", row, column));
            }
        m_ctrl->SetFocusObject(&m_ctrl->GetBuffer());
        // The edits that build the table must not count as undo steps of the test.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
    // Looked up again at each call, so that callers need not hold a table pointer across a paste,
    // an undo or a redo.
    wxRichTextTable* Table() { return quobe::test::FirstTableIn(m_ctrl->GetBuffer()); }
    std::string Layout() { return quobe::test::TableLayout(Table()); }
    void CopyCells(int firstRow, int lastRow, int firstColumn, int lastColumn)
    {
        wxRichTextTable* table = Table();
        m_ctrl->SetFocusObject(table->GetCell(firstRow, firstColumn));
        // The selection is built by hand, with the table as its container and one range for each
        // cell: rows 0 to 1 and columns 0 to 1 give four ranges.
        wxRichTextSelection selection;
        selection.SetContainer(table);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                selection.Add(table->GetCell(row, column)->GetRange());
        m_ctrl->SetSelection(selection);
        m_ctrl->Copy();
        m_ctrl->SelectNone();
    }
    void PasteAtCell(int row, int column)
    {
        m_ctrl->SetFocusObject(Table()->GetCell(row, column));
        // Position -1 puts the caret before the first character of the focused cell.
        m_ctrl->SetCaretPosition(-1);
        // Clearing comes after the caret is placed and right before the bytes are taken, so the
        // history afterwards holds what Paste recorded and nothing else.
        m_ctrl->GetCommandProcessor()->ClearCommands();
        m_before = BinaryOf(m_ctrl->GetBuffer());
        m_ctrl->Paste();
    }
    void ExpectOneStepUndoneAndRedoneExactly()
    {
        wxCommandProcessor* commands = m_ctrl->GetCommandProcessor();
        ASSERT_EQ(commands->GetCommands().GetCount(), 1u);
        const std::vector<unsigned char> after = BinaryOf(m_ctrl->GetBuffer());
        // The focus leaves the cell first, since undo and redo rework the table the cell belongs
        // to. The check ends in the redone state, so a caller that wants the old table must undo
        // once more.
        m_ctrl->SetFocusObject(&m_ctrl->GetBuffer());
        ASSERT_TRUE(commands->Undo());
        EXPECT_TRUE(m_before == BinaryOf(m_ctrl->GetBuffer()));
        ASSERT_TRUE(commands->Redo());
        EXPECT_TRUE(after == BinaryOf(m_ctrl->GetBuffer()));
    }

    std::vector<unsigned char> m_before;
};

TEST_F(TableCellPasteTest, EachShapeOfBlockGoesWhereItsShapeSays)
{
    const struct
    {
        const char* name;
        int copied[4]; // first row, last row, first column, last column
        int caret[2];
        // An empty cell shows as nothing between its bars. The first case puts a 2 by 2 block at
        // row 2, column 2, which needs rows and columns 2 to 3, so the 3 by 3 table becomes 4 by 4
        // and its last row starts with two empty cells.
        const char* expected;
    } cases[] = {
        {"a block over the cells from the caret's, the table growing to hold it",
         {0, 1, 0, 1},
         {2, 2},
         "r0c0|r0c1|r0c2| / r1c0|r1c1|r1c2| / r2c0|r2c1|r0c0|r0c1 / ||r1c0|r1c1"},
        {"a column as high as the table, at the first row, goes in before the caret's column",
         {0, 2, 2, 2},
         {0, 1},
         "r0c0|r0c2|r0c1|r0c2 / r1c0|r1c2|r1c1|r1c2 / r2c0|r2c2|r2c1|r2c2"},
        {"a row as wide as the table, at the first column, goes in before the caret's row",
         {0, 0, 0, 2},
         {2, 0},
         "r0c0|r0c1|r0c2 / r1c0|r1c1|r1c2 / r0c0|r0c1|r0c2 / r2c0|r2c1|r2c2"},
        {"a single cell replaces the caret's cell", {1, 1, 1, 1}, {0, 2}, "r0c0|r0c1|r1c1 / r1c0|r1c1|r1c2 / r2c0|r2c1|r2c2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CopyCells(c.copied[0], c.copied[1], c.copied[2], c.copied[3]);
        PasteAtCell(c.caret[0], c.caret[1]);
        EXPECT_EQ(Layout(), c.expected);
        ExpectOneStepUndoneAndRedoneExactly();
        // Takes back the redone paste, so the next case copies from the 3 by 3 table again.
        m_ctrl->GetCommandProcessor()->Undo();
        EXPECT_EQ(Layout(), "r0c0|r0c1|r0c2 / r1c0|r1c1|r1c2 / r2c0|r2c1|r2c2");
    }

    // The cells the table grew by and the paste did not fill are formatted as the last row and column,
    // with an empty "Normal" paragraph.
    Table()->GetCell(2, 0)->GetAttributes().SetBackgroundColour(*wxGREEN);
    // The same growing paste as in the first case: row 3 is new and the block fills only its
    // columns 2 and 3, so cell (3, 0) stays empty and must take its green from cell (2, 0) above
    // it.
    CopyCells(0, 1, 0, 1);
    PasteAtCell(2, 2);
    wxRichTextCell* grown = Table()->GetCell(3, 0);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->GetAttributes().GetBackgroundColour(), *wxGREEN);
    EXPECT_EQ(grown->GetChild(0)->GetAttributes().GetParagraphStyleName(), "Normal");
}

TEST_F(TableCellPasteTest, CopiedCellsAreATableOnTheClipboardAndOutsideATableItIsPastedWhole)
{
    CopyCells(1, 2, 0, 1);
    m_ctrl->SetFocusObject(&m_ctrl->GetBuffer());
    // The caret goes into the word "above", outside the table, so the paste has no cell to fill.
    m_ctrl->SetCaretPosition(2);
    m_ctrl->GetCommandProcessor()->ClearCommands();
    m_ctrl->Paste();
    int tables = 0;
    wxRichTextTable* pasted = nullptr;
    // Tables sit inside paragraphs, so the search goes through the children of each top-level
    // object. The first table found is the pasted one, because "above" stands before the original.
    for (auto node = m_ctrl->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
        for (auto child = static_cast<wxRichTextCompositeObject*>(node->GetData())->GetChildren().GetFirst(); child;
             child = child->GetNext())
            if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable)) {
                ++tables;
                if (!pasted)
                    pasted = table;
            }
    EXPECT_EQ(tables, 2);
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->GetRowCount(), 2);
    ASSERT_EQ(pasted->GetColumnCount(), 2);
    EXPECT_EQ(pasted->GetCell(1, 1)->GetTextForRange(pasted->GetCell(1, 1)->GetOwnRange()), "r2c1");
}

// The block copy keeps the source untouched, cuts spans back to the block and refuses a block outside.
TEST_F(TableCellPasteTest, ABlockCopyHoldsTheBlocksCellsWithTheirSpansCutBack)
{
    wxRichTextTable* table = Table();
    table->GetCell(0, 0)->SetColSpan(3);
    const std::vector<unsigned char> before = BinaryOf(m_ctrl->GetBuffer());
    // The constructor takes columns before rows. The copy belongs to the caller, hence the
    // unique_ptr.
    std::unique_ptr<wxRichTextTable> block(CopyTableBlock(table, wxRichTextTableBlock(0, 1, 0, 1)));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetRowCount(), 2);
    EXPECT_EQ(block->GetColumnCount(), 2);
    // The span of 3 covers columns 0 to 2 and the block ends at column 1, so 2 remain and the cell
    // at (0, 1) stays hidden under it.
    EXPECT_EQ(block->GetCell(0, 0)->GetColSpan(), 2);
    EXPECT_FALSE(block->GetCell(0, 1)->IsShown());
    EXPECT_EQ(block->GetCell(1, 1)->GetTextForRange(block->GetCell(1, 1)->GetOwnRange()), "r1c1");
    EXPECT_TRUE(before == BinaryOf(m_ctrl->GetBuffer()));
    // Columns 0 to 3 are asked of a table whose last column is 2, so there is no copy.
    EXPECT_EQ(CopyTableBlock(table, wxRichTextTableBlock(0, 3, 0, 0)), nullptr);
    // The block is 2 by 2 and the table 3 by 3. Rows go in only with equal column counts, and
    // columns only with equal row counts; otherwise the result is null.
    EXPECT_EQ(InsertTableRowsFrom(m_ctrl, table, *block, 0), nullptr) << "column counts differ";
    EXPECT_EQ(InsertTableColumnsFrom(m_ctrl, table, *block, 0), nullptr) << "row counts differ";
}

} // namespace
