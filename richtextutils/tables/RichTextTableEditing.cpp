/*
 * Edits tables in a rich text control by changing a clone and putting it in the old table's place
 * as one undo step. ChangeClone is the common path: EditedClone runs the change with undo
 * suppressed, then SwapInWithUndo replaces the table, while a change that returns false leaves the
 * document as it was. After a swap the caller must go on with the returned table, not the one
 * passed in. PasteTableIntoTable, InsertTableRowsFrom, InsertTableColumnsFrom and CopyTableBlock
 * return a table not yet in the document, which the caller must place or delete. Spans are
 * adjusted before rows or columns come or go, because they are counted in the old positions, and
 * cell visibility is updated afterwards.
 */
#include "richtextutils/tables/RichTextTableEditing.h"

#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <vector>

namespace {

// A table without a parent is not in a document, so it has no place where a changed clone could be
// swapped in. At least one row and one column are needed because the edits below take an existing
// cell as their model.
bool ValidTable(wxRichTextCtrl* control, wxRichTextTable* table)
{
    return control && table && table->GetParent() && table->GetRowCount() > 0 && table->GetColumnCount() > 0;
}

// Returns a copy, so the attributes stay usable after the table they came from has been changed.
wxRichTextAttr CellAttributesAt(wxRichTextTable* table, int row, int column)
{
    wxRichTextCell* cell = table->GetCell(row, column);
    if (!cell)
        return wxRichTextAttr();
    return cell->GetAttributes();
}

// The clone changed with the control's own undo of the toolkit's operations suppressed, its ranges
// brought up to date; null (and no clone) when the change refused.
template <typename Change> wxRichTextTable* EditedClone(wxRichTextCtrl* control, wxRichTextTable* table, Change change)
{
    wxRichTextTable* clone = CloneTable(table);
    // The toolkit's row and column operations would otherwise record undo steps of their own for
    // the clone, beside the one step that the swap records. Begin and End must stay paired, so the
    // change has to return normally, whether it succeeds or refuses.
    control->BeginSuppressUndo();
    const bool changed = change(clone);
    control->EndSuppressUndo();
    if (!changed) {
        delete clone;
        return nullptr;
    }
    // Added, removed or copied cells have shifted positions inside the clone, so its ranges are
    // recomputed before it is handed on.
    clone->UpdateRanges();
    clone->Invalidate(wxRICHTEXT_ALL);
    return clone;
}

void SwapInWithUndo(wxRichTextCtrl* control, wxRichTextTable* table, wxRichTextTable* clone, const wxString& undoName)
{
    // The caret's cell goes with the old table; the control must not keep pointing into it.
    if (control->GetFocusObject() && control->GetFocusObject()->GetParent() == table)
        control->SetFocusObject(table->GetParentContainer(), false);
    ReplaceTableWithUndo(control, table, clone, undoName);
}

// Returns the clone that now stands in the document, or null when the change returned false; in
// that case no undo step is made. The change runs before this returns, so callers may capture
// their locals by reference.
template <typename Change>
wxRichTextTable* ChangeClone(wxRichTextCtrl* control, wxRichTextTable* table, const wxString& undoName,
                             Change change)
{
    wxRichTextTable* clone = EditedClone(control, table, change);
    if (clone)
        SwapInWithUndo(control, table, clone, undoName);
    return clone;
}

// Removes the properties instead of setting them to 1, so a cell that is not merged carries no
// span property at all.
void ResetSpans(wxRichTextCell* cell)
{
    wxRichTextProperties& properties = cell->GetProperties();
    if (properties.HasProperty(wxS("rowspan")))
        properties.Remove(wxS("rowspan"));
    if (properties.HasProperty(wxS("colspan")))
        properties.Remove(wxS("colspan"));
}

// Keeps merged cells whole when rows or columns come or go inside them: a span grows by what is
// inserted within it and shrinks by what is deleted from it. A deleted cell's span goes with it; the
// cells it covered are shown again.
void AdjustSpans(wxRichTextTable* table, bool rows, int at, int count, bool inserting)
{
    for (int row = 0; row < table->GetRowCount(); ++row)
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            // Cells hidden under a merge are passed over; the shown cell at the merge's top left
            // is the one whose span counts.
            if (!cell || !cell->IsShown())
                continue;
            const int origin = rows ? row : column;
            const int span = std::max(rows ? cell->GetRowSpan() : cell->GetColSpan(), 1);
            if (span <= 1)
                continue;
            int newSpan = span;
            if (inserting) {
                // The insertion point must lie strictly inside the span. A cell at row 1 with span
                // 3 covers rows 1 to 3: two rows inserted at 3 make its span 5, while rows
                // inserted at 1 push the cell down whole and rows inserted at 4 come after it.
                if (origin < at && at < origin + span)
                    newSpan = span + count;
            } else if (origin < at) {
                // Counts the deleted lines that the span covers. With origin 1 and span 3,
                // deleting five rows from 2 gives min(4, 7) - 2 = 2, so the span becomes 1 and its
                // property is removed below. A span that ends before the deletion gives a negative
                // number, which max turns into 0.
                const int overlap = std::max(0, std::min(origin + span, at + count) - at);
                newSpan = span - overlap;
            }
            if (newSpan == span)
                continue;
            if (newSpan <= 1)
                cell->GetProperties().Remove(rows ? wxS("rowspan") : wxS("colspan"));
            else if (rows)
                cell->SetRowSpan(newSpan);
            else
                cell->SetColSpan(newSpan);
        }
}

// Gives default attributes for a missing cell or one without children, so callers need no check of
// their own.
wxRichTextAttr FirstParagraphAttributes(wxRichTextCell* cell)
{
    if (!cell || cell->GetChildren().IsEmpty())
        return wxRichTextAttr();
    return cell->GetChildren().GetFirst()->GetData()->GetAttributes();
}

// A cell the toolkit made: its own attributes and those of its one empty paragraph.
void FormatNewCell(wxRichTextCell* cell, const wxRichTextAttr& attributes, const wxRichTextAttr& paragraph)
{
    if (!cell)
        return;
    // Replaces the attributes outright, so whatever the toolkit gave the cell when it was added
    // does not remain mixed in.
    cell->SetAttributes(attributes);
    if (!cell->GetChildren().IsEmpty())
        cell->GetChildren().GetFirst()->GetData()->SetAttributes(paragraph);
    cell->Invalidate(wxRICHTEXT_ALL);
}

// A cell with two empty paragraphs counts as filled, because its child count is already above one.
bool CellIsEmpty(wxRichTextCell* cell)
{
    return cell->GetChildCount() <= 1 && cell->GetTextForRange(cell->GetOwnRange()).empty();
}

// Shared by row heights and column widths. A width goes to the block's columns in all rows of the
// table, a height to the block's rows in all columns, so a row or column does not end up with
// mixed sizes. The block is cut to the table's edges first, and null comes back if nothing of it
// is left.
wxRichTextTable* SetDimension(wxRichTextCtrl* control, wxRichTextTable* table,
                              const wxRichTextTableBlock& block, const wxTextAttrDimension& dimension,
                              bool width, const wxString& undoName)
{
    if (!ValidTable(control, table))
        return nullptr;
    const int firstRow = width ? 0 : std::max(0, block.RowStart());
    const int lastRow = width ? table->GetRowCount() - 1 : std::min(table->GetRowCount() - 1, block.RowEnd());
    const int firstColumn = width ? std::max(0, block.ColStart()) : 0;
    const int lastColumn =
        width ? std::min(table->GetColumnCount() - 1, block.ColEnd()) : table->GetColumnCount() - 1;
    if (firstRow > lastRow || firstColumn > lastColumn)
        return nullptr;
    return ChangeClone(control, table, undoName, [&](wxRichTextTable* clone) {
        bool changed = false;
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                wxRichTextCell* cell = clone->GetCell(row, column);
                if (!cell)
                    continue;
                wxTextAttrSize& size = cell->GetAttributes().GetTextBoxAttr().GetSize();
                wxTextAttrDimension& target = width ? size.GetWidth() : size.GetHeight();
                // A value of 0 means no fixed size: the default dimension is stored, which clears
                // the setting rather than making the cell zero wide or high.
                const wxTextAttrDimension wanted =
                    dimension.GetValue() == 0 ? wxTextAttrDimension() : dimension;
                // Cells that already have the wanted size do not count as a change. If that holds
                // for the whole range, the clone is dropped and the user gets no empty undo step.
                if (target == wanted)
                    continue;
                target = wanted;
                changed = true;
            }
        return changed;
    });
}

} // namespace

// Adds count rows above or below the given row, which must exist. The model attributes are read
// from the old table, where the row numbers still hold after the clone's rows have moved.
wxRichTextTable* InsertTableRows(wxRichTextCtrl* control, wxRichTextTable* table, int row, int count,
                                 bool before)
{
    if (!ValidTable(control, table) || count < 1 || row < 0 || row >= table->GetRowCount())
        return nullptr;
    const wxRichTextAttr attributes = CellAttributesAt(table, row, 0);
    const wxRichTextAttr paragraph = FirstParagraphAttributes(table->GetCell(row, 0));
    // Inserting below the last row gives an index equal to the row count, which appends.
    const int at = before ? row : row + 1;
    return ChangeClone(control, table, _("Add Rows"), [&](wxRichTextTable* clone) {
        // Has to come before AddRows: the spans are compared with the row numbers as they are
        // before the insertion.
        AdjustSpans(clone, true, at, count, true);
        const bool added = clone->AddRows(at, count, attributes);
        UpdateTableCellVisibility(clone);
        // Each new cell is formatted as the row's cell in its column, and its paragraph as the row's
        // first one: the toolkit's new cells hold a paragraph without a style.
        for (int r = at; added && r < at + count; ++r)
            for (int c = 0; c < clone->GetColumnCount(); ++c)
                FormatNewCell(clone->GetCell(r, c), CellAttributesAt(table, row, c), paragraph);
        // Only the table's first row keeps the top edge that the new rows copied from it.
        for (int r = 1; added && row == 0 && r <= count && r < clone->GetRowCount(); ++r)
            for (int c = 0; c < clone->GetColumnCount(); ++c)
                clone->GetCell(r, c)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop().Reset();
        return added;
    });
}

// The column counterpart of InsertTableRows. Each new cell takes its attributes from the old
// table's cell in the same row of the model column.
wxRichTextTable* InsertTableColumns(wxRichTextCtrl* control, wxRichTextTable* table, int column, int count,
                                    bool before)
{
    if (!ValidTable(control, table) || count < 1 || column < 0 || column >= table->GetColumnCount())
        return nullptr;
    const wxRichTextAttr attributes = CellAttributesAt(table, 0, column);
    int focusRow = 0;
    int focusColumn = 0;
    // The paragraph style comes from the model column in the caret's row when the caret is in this
    // table, otherwise from the column's top cell. The row matters because a heading row is often
    // styled differently from the rows below it.
    wxRichTextCell* focus = GetCaretTable(control, &focusRow, &focusColumn) == table ? table->GetCell(focusRow, column)
                                                                                     : table->GetCell(0, column);
    const wxRichTextAttr paragraph = FirstParagraphAttributes(focus);
    return ChangeClone(control, table, _("Add Columns"), [&](wxRichTextTable* clone) {
        const int at = before ? column : column + 1;
        AdjustSpans(clone, false, at, count, true);
        const bool added = clone->AddColumns(at, count, attributes);
        UpdateTableCellVisibility(clone);
        for (int r = 0; added && r < clone->GetRowCount(); ++r)
            for (int c = at; c < at + count; ++c)
                FormatNewCell(clone->GetCell(r, c), CellAttributesAt(table, r, column), paragraph);
        // Works as the top edge does for rows: columns 1 to count are either the new columns or
        // the old first column pushed right, and the outer left edge stays with column 0.
        for (int r = 0; added && column == 0 && r < clone->GetRowCount(); ++r)
            for (int c = 1; c <= count && c < clone->GetColumnCount(); ++c)
                clone->GetCell(r, c)->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().Reset();
        return added;
    });
}

// Null does not always mean that nothing happened: deleting all the rows removes the table itself
// and also returns null, as there is no table left to go on with.
wxRichTextTable* DeleteTableRows(wxRichTextCtrl* control, wxRichTextTable* table, int firstRow, int count)
{
    if (!ValidTable(control, table) || count < 1 || firstRow < 0 || firstRow >= table->GetRowCount())
        return nullptr;
    // Cuts the count to the rows that exist: in a table of five rows, asking for four from row 3
    // deletes two.
    count = std::min(count, table->GetRowCount() - firstRow);
    if (firstRow == 0 && count == table->GetRowCount()) {
        DeleteTable(control, table);
        return nullptr;
    }
    return ChangeClone(control, table, _("Delete Rows"), [&](wxRichTextTable* clone) {
        AdjustSpans(clone, true, firstRow, count, false);
        const bool deleted = clone->DeleteRows(firstRow, count);
        UpdateTableCellVisibility(clone);
        return deleted;
    });
}

// Follows DeleteTableRows, including the null returned when all the columns go and the table with
// them.
wxRichTextTable* DeleteTableColumns(wxRichTextCtrl* control, wxRichTextTable* table, int firstColumn,
                                    int count)
{
    if (!ValidTable(control, table) || count < 1 || firstColumn < 0 || firstColumn >= table->GetColumnCount())
        return nullptr;
    count = std::min(count, table->GetColumnCount() - firstColumn);
    if (firstColumn == 0 && count == table->GetColumnCount()) {
        DeleteTable(control, table);
        return nullptr;
    }
    return ChangeClone(control, table, _("Delete Columns"), [&](wxRichTextTable* clone) {
        AdjustSpans(clone, false, firstColumn, count, false);
        const bool deleted = clone->DeleteColumns(firstColumn, count);
        UpdateTableCellVisibility(clone);
        return deleted;
    });
}

// Works on the document directly instead of on a clone, and the container's own delete records the
// undo step.
bool DeleteTable(wxRichTextCtrl* control, wxRichTextTable* table)
{
    if (!control || !table || !table->GetParentContainer())
        return false;
    wxRichTextParagraphLayoutBox* container = table->GetParentContainer();
    // The container and the position are read before the deletion, since the table cannot be asked
    // for them afterwards.
    const long position = table->GetRange().GetStart();
    // The selection and the focus may lie inside the table, so both are moved out before its cells
    // go.
    control->SelectNone();
    control->SetFocusObject(container, false);
    const bool deleted = container->DeleteRangeWithUndo(table->GetRange(), control, &control->GetBuffer());
    // A caret position names the character that the caret stands behind, so one less than the
    // table's start puts the caret where the table began.
    control->SetCaretPosition(position - 1);
    return deleted;
}

// Returns the message for the user, or an empty string when the block can be merged. It changes
// nothing, so it can also be asked beforehand.
wxString TableMergeRefusal(const wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    if (!table || block.RowStart() < 0 || block.ColStart() < 0 || block.RowEnd() >= table->GetRowCount() ||
        block.ColEnd() >= table->GetColumnCount() || block.RowStart() > block.RowEnd() ||
        block.ColStart() > block.ColEnd())
        return _("Sorry, these cells are not all in the table.");
    if (block.RowStart() == block.RowEnd() && block.ColStart() == block.ColEnd())
        return _("Please select more than one cell to merge.");
    for (int row = 0; row < table->GetRowCount(); ++row)
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell || !cell->IsShown())
                continue;
            // The last row and column the cell covers, both inclusive: a cell at row 1 with row
            // span 2 ends at row 2.
            const int rowEnd = row + std::max(cell->GetRowSpan(), 1) - 1;
            const int columnEnd = column + std::max(cell->GetColSpan(), 1) - 1;
            const bool meets = row <= block.RowEnd() && rowEnd >= block.RowStart() &&
                               column <= block.ColEnd() && columnEnd >= block.ColStart();
            const bool inside = row >= block.RowStart() && rowEnd <= block.RowEnd() &&
                                column >= block.ColStart() && columnEnd <= block.ColEnd();
            // A merge may swallow smaller merged cells but not cut through one. For a block of
            // rows 0 to 1, a cell at row 1 with row span 2 reaches row 2, so it meets the block
            // without being inside it and the merge is refused.
            if (meets && !inside)
                return _("Sorry, these cells cannot be merged: the block would overlap a merged cell "
                         "outside it.");
        }
    return wxString();
}

// The error text is written on success too, as an empty string, so a message from an earlier call
// does not linger. The pointer may be null.
wxRichTextTable* MergeTableCells(wxRichTextCtrl* control, wxRichTextTable* table,
                                 const wxRichTextTableBlock& block, wxString* error)
{
    const wxString refusal = ValidTable(control, table) ? TableMergeRefusal(table, block)
                                                        : wxString(_("Sorry, there is no table here."));
    if (error)
        *error = refusal;
    if (!refusal.empty())
        return nullptr;
    return ChangeClone(control, table, _("Merge Cells"),
                       [&](wxRichTextTable* clone) { return MergeTableBlock(clone, block); });
}

// Merges in place, without undo or a clone, and repeats the refusal check so that it can be called
// on its own. The block's top left cell gathers the content of the others, row by row from left to
// right.
bool MergeTableBlock(wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    if (!table || !TableMergeRefusal(table, block).empty())
        return false;
    wxRichTextCell* first = table->GetCell(block.RowStart(), block.ColStart());
    if (!first)
        return false;
    for (int row = block.RowStart(); row <= block.RowEnd(); ++row)
        for (int column = block.ColStart(); column <= block.ColEnd(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell || cell == first)
                continue;
            // Done for hidden and empty cells as well: a span left on a covered cell would take
            // effect again once the merge is split.
            ResetSpans(cell);
            // Hidden cells belong to a merge inside the block, and empty ones would add a blank
            // paragraph each.
            if (!cell->IsShown() || CellIsEmpty(cell))
                continue;
            // An empty first cell takes the other's text in place of its own empty paragraph.
            if (CellIsEmpty(first))
                first->DeleteChildren();
            for (auto node = cell->GetChildren().GetFirst(); node; node = node->GetNext()) {
                // The paragraphs are cloned because the source cell still owns its own, and each
                // copy needs the merged cell as its parent.
                wxRichTextObject* copy = node->GetData()->Clone();
                copy->SetParent(first);
                first->AppendChild(copy);
            }
            // Comes after the copying, so the text is not left a second time in the covered cell.
            // The block's constructor takes the columns before the rows.
            ClearTableCells(table, wxRichTextTableBlock(column, column, row, row));
        }
    first->UpdateRanges();
    first->Invalidate(wxRICHTEXT_ALL);
    // Drops the first cell's former spans before the new ones are set. A block of rows 1 to 2 and
    // columns 0 to 2 gets row span 2 and column span 3, while a merge within one row gets no row
    // span.
    ResetSpans(first);
    if (block.RowEnd() > block.RowStart())
        first->SetRowSpan(block.RowEnd() - block.RowStart() + 1);
    if (block.ColEnd() > block.ColStart())
        first->SetColSpan(block.ColEnd() - block.ColStart() + 1);
    UpdateTableCellVisibility(table);
    return true;
}

// Needs the position of the merged cell itself, the top left one; a cell with no span above 1
// gives null. The content stays in that cell, and the others it covered are shown again.
wxRichTextTable* SplitTableCell(wxRichTextCtrl* control, wxRichTextTable* table, int row, int column)
{
    if (!ValidTable(control, table))
        return nullptr;
    wxRichTextCell* cell = table->GetCell(row, column);
    if (!cell || (cell->GetRowSpan() <= 1 && cell->GetColSpan() <= 1))
        return nullptr;
    return ChangeClone(control, table, _("Split Cells"), [&](wxRichTextTable* clone) {
        ResetSpans(clone->GetCell(row, column));
        UpdateTableCellVisibility(clone);
        return true;
    });
}

// Splits the table before the given row and returns the lower table. Row 0 and the row count are
// refused, because either would leave one part without rows. The table must sit in a paragraph,
// since the split breaks that paragraph behind the table.
wxRichTextTable* SplitTableAtRow(wxRichTextCtrl* control, wxRichTextTable* table, int row)
{
    if (!ValidTable(control, table) || row <= 0 || row >= table->GetRowCount() ||
        !wxDynamicCast(table->GetParent(), wxRichTextParagraph) || !table->GetParentContainer())
        return nullptr;
    wxRichTextParagraphLayoutBox* container = table->GetParentContainer();
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    auto border = [](wxRichTextTable* of, int r, int c) -> wxTextAttrBorders& {
        return of->GetCell(r, c)->GetAttributes().GetTextBoxAttr().GetBorder();
    };
    // The lower part keeps the table's top edge and the upper part its bottom edge.
    wxRichTextTable* lower = CloneTable(table);
    control->BeginSuppressUndo();
    AdjustSpans(lower, true, 0, row, false);
    // A merged cell that began above the split loses its origin here, so the cells it covered in
    // the lower part become visible again.
    lower->DeleteRows(0, row);
    UpdateTableCellVisibility(lower);
    control->EndSuppressUndo();
    // The new first row was an inner row, so it takes over the top edge of the old first row,
    // column by column.
    for (int c = 0; c < columns; ++c)
        border(lower, 0, c).GetTop() = border(table, 0, c).GetTop();
    lower->UpdateRanges();
    lower->SetParent(nullptr);

    // The position just behind the table, read now because the swap below takes the old table
    // away. The table fills a single position in its paragraph, so the number still holds for the
    // upper part.
    const long position = table->GetRange().GetStart() + 1;
    control->SelectNone();
    // Replacing the table, breaking the paragraph and inserting the lower part are three actions;
    // the batch makes them one undo step.
    control->BeginBatchUndo(_("Split Table"));
    wxRichTextTable* upper = ChangeClone(control, table, _("Split Table"), [&](wxRichTextTable* clone) {
        // A merged cell that crosses the split is shortened to the rows that remain. With its
        // origin at row 1, span 4 and a split at row 3, it keeps a span of 2.
        AdjustSpans(clone, true, row, rows - row, false);
        const bool deleted = clone->DeleteRows(row, rows - row);
        UpdateTableCellVisibility(clone);
        for (int c = 0; deleted && c < columns; ++c)
            border(clone, row - 1, c).GetBottom() = border(table, rows - 1, c).GetBottom();
        return deleted;
    });
    wxRichTextTable* placed = nullptr;
    if (upper) {
        control->SetFocusObject(container, false);
        wxRichTextBuffer& buffer = control->GetBuffer();
        const int flags = wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE;
        // The line break must come first: it puts a paragraph between the two tables, and the
        // lower one then goes to the next position, inside that new paragraph.
        container->InsertNewlineWithUndo(&buffer, position, control, flags);
        // The insertion takes over the lower table, so the table to go on with is the one it
        // returns.
        placed = wxDynamicCast(container->InsertObjectWithUndo(&buffer, position + 1, lower, control, flags),
                               wxRichTextTable);
    }
    control->EndBatchUndo();
    // With no upper part the lower one was not inserted and still belongs to this function.
    if (!upper)
        delete lower;
    return placed;
}

// Finds the table whose cell has the focus. In nested tables that is the inner one, and a caret in
// another kind of box inside a cell gives null. Row and column are optional and stay untouched on
// failure.
wxRichTextTable* GetCaretTable(wxRichTextCtrl* control, int* row, int* column)
{
    if (!control)
        return nullptr;
    auto* cell = wxDynamicCast(control->GetFocusObject(), wxRichTextCell);
    auto* table = cell ? wxDynamicCast(cell->GetParent(), wxRichTextTable) : nullptr;
    int foundRow = -1;
    int foundColumn = -1;
    if (!table || !FindTableCell(table, cell, foundRow, foundColumn))
        return nullptr;
    if (row)
        *row = foundRow;
    if (column)
        *column = foundColumn;
    return table;
}

// Prefers a cell selection in this table and falls back to the caret's cell. False means that
// neither lies in the table.
bool GetSelectedTableBlock(wxRichTextCtrl* control, wxRichTextTable* table, wxRichTextTableBlock& block)
{
    if (!control || !table)
        return false;
    if (control->GetSelection().IsValid() && control->GetSelection().GetContainer() == table &&
        block.ComputeBlockForSelection(table, control, true))
        return true;
    int row = -1;
    int column = -1;
    if (GetCaretTable(control, &row, &column) != table)
        return false;
    wxRichTextCell* cell = table->GetCell(row, column);
    // Widens the block to all that a merged cell covers: a cell at column 2 with column span 3
    // gives columns 2 to 4. The constructor takes the columns first.
    block = wxRichTextTableBlock(column, column + std::max(cell->GetColSpan(), 1) - 1, row,
                                 row + std::max(cell->GetRowSpan(), 1) - 1);
    return true;
}

wxRichTextTable* SetTableRowHeights(wxRichTextCtrl* control, wxRichTextTable* table,
                                    const wxRichTextTableBlock& block, const wxTextAttrDimension& height)
{
    return SetDimension(control, table, block, height, false, _("Row Height"));
}

wxRichTextTable* SetTableColumnWidths(wxRichTextCtrl* control, wxRichTextTable* table,
                                      const wxRichTextTableBlock& block, const wxTextAttrDimension& width)
{
    return SetDimension(control, table, block, width, true, _("Column Width"));
}

// The finish callback may be empty. It runs on the clone after the template and before the swap,
// so what it changes belongs to the same undo step.
wxRichTextTable* ApplyTableTemplateWithUndo(wxRichTextCtrl* control, wxRichTextTable* table,
                                            const wxRichTextTableTemplate& tableTemplate,
                                            wxRichTextTableTemplateOptions& options,
                                            const std::function<void(wxRichTextTable*)>& finish)
{
    if (!ValidTable(control, table) || tableTemplate.IsEmpty())
        return nullptr;
    return ChangeClone(control, table, _("Apply Template"), [&](wxRichTextTable* clone) {
        if (!tableTemplate.Apply(clone, options))
            return false;
        if (finish)
            finish(clone);
        return true;
    });
}

// Cells that already have the alignment set are skipped, and null is returned without an undo step
// when that is true of the whole block.
wxRichTextTable* SetTableCellsVerticalAlignment(wxRichTextCtrl* control, wxRichTextTable* table,
                                                const wxRichTextTableBlock& block,
                                                wxTextBoxAttrVerticalAlignment alignment)
{
    if (!ValidTable(control, table))
        return nullptr;
    return ChangeClone(control, table, _("Cell Alignment"), [&](wxRichTextTable* clone) {
        bool changed = false;
        for (int row = std::max(0, block.RowStart());
             row <= std::min(clone->GetRowCount() - 1, block.RowEnd()); ++row)
            for (int column = std::max(0, block.ColStart());
                 column <= std::min(clone->GetColumnCount() - 1, block.ColEnd()); ++column) {
                wxRichTextCell* cell = clone->GetCell(row, column);
                wxTextBoxAttr& box = cell->GetAttributes().GetTextBoxAttr();
                if (box.HasVerticalAlignment() && box.GetVerticalAlignment() == alignment)
                    continue;
                box.SetVerticalAlignment(alignment);
                changed = true;
            }
        return changed;
    });
}

namespace {

// The paragraph attributes of a new cell: the sheet's "Normal" merged with its bases, named "Normal"
// whether or not the sheet has it.
wxRichTextAttr NormalParagraphAttributes(wxRichTextStyleSheet* sheet)
{
    wxRichTextAttr attributes;
    // Without a sheet or a "Normal" style in it, the attributes carry just the style name.
    if (wxRichTextParagraphStyleDefinition* normal = sheet ? sheet->FindParagraphStyle(wxS("Normal")) : nullptr)
        attributes = normal->GetStyleMergedWithBase(sheet);
    attributes.SetParagraphStyleName(wxS("Normal"));
    return attributes;
}

// Gives the clone count rows (or columns) at `at`, each new cell formatted as the cell of the first
// row (column), or of the last when they are appended, with an empty "Normal" paragraph.
bool AddTableLines(wxRichTextTable* clone, wxRichTextStyleSheet* sheet, bool rows, int at, int count)
{
    const int total = rows ? clone->GetRowCount() : clone->GetColumnCount();
    // Nothing to add is a success, which lets PasteTableIntoTable pass a zero or negative number
    // of missing lines.
    if (count < 1)
        return true;
    if (at < 0 || at > total)
        return false;
    // The model is the line now at the insertion point, or the last one when appending: with four
    // rows, inserting at 2 copies row 2 and inserting at 4 copies row 3.
    const int model = at == total ? total - 1 : at;
    std::vector<wxRichTextAttr> models;
    const int across = rows ? clone->GetColumnCount() : clone->GetRowCount();
    // Collected before the insertion, which would move the model line away from its index.
    for (int i = 0; i < across; ++i)
        models.push_back(CellAttributesAt(clone, rows ? model : i, rows ? i : model));
    const bool added = rows ? clone->AddRows(at, count) : clone->AddColumns(at, count);
    if (!added)
        return false;
    const wxRichTextAttr paragraph = NormalParagraphAttributes(sheet);
    for (int line = at; line < at + count; ++line)
        for (int i = 0; i < across; ++i)
            FormatNewCell(rows ? clone->GetCell(line, i) : clone->GetCell(i, line), models[size_t(i)], paragraph);
    return true;
}

// The target cell becomes a copy of the source cell: its content, attributes and properties.
void CopyCell(wxRichTextCell* target, const wxRichTextCell* source)
{
    if (!target || !source)
        return;
    // The old content goes first, so that the copies do not end up behind it.
    target->DeleteChildren();
    for (auto node = source->GetChildren().GetFirst(); node; node = node->GetNext()) {
        wxRichTextObject* copy = node->GetData()->Clone();
        copy->SetParent(target);
        target->AppendChild(copy);
    }
    target->SetAttributes(source->GetAttributes());
    // The properties include the row and column spans. They may not fit the table the cell now
    // sits in, which is why ClampTableSpans runs after copying.
    target->GetProperties() = source->GetProperties();
    target->Invalidate(wxRICHTEXT_ALL);
}

// The offsets say where the source's top left cell lands. The target must already be large enough,
// since cells that do not exist there are not created.
void CopyCells(wxRichTextTable* clone, const wxRichTextTable& source, int rowOffset, int columnOffset)
{
    for (int row = 0; row < source.GetRowCount(); ++row)
        for (int column = 0; column < source.GetColumnCount(); ++column)
            CopyCell(clone->GetCell(rowOffset + row, columnOffset + column), source.GetCell(row, column));
}

// A spans' cover that reaches past the table's edge is cut back to it.
void ClampTableSpans(wxRichTextTable* table)
{
    for (int row = 0; row < table->GetRowCount(); ++row)
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell)
                continue;
            // A cell at column 2 with column span 3 in a table of four columns is cut to span 2,
            // so it ends at the last column.
            if (column + cell->GetColSpan() > table->GetColumnCount())
                cell->SetColSpan(table->GetColumnCount() - column);
            if (row + cell->GetRowSpan() > table->GetRowCount())
                cell->SetRowSpan(table->GetRowCount() - row);
        }
}

// A clone whose cells came from another table: spans cut back to its edges and covered cells hidden.
template <typename Change> wxRichTextTable* PastedClone(wxRichTextCtrl* control, wxRichTextTable* table, Change change)
{
    if (!ValidTable(control, table))
        return nullptr;
    return EditedClone(control, table, [&](wxRichTextTable* clone) {
        if (!change(clone))
            return false;
        // Clamping must come before the visibility update, so that the covered cells are worked
        // out from spans that fit the table.
        ClampTableSpans(clone);
        UpdateTableCellVisibility(clone);
        return true;
    });
}

} // namespace

// Overwrites the target's cells from the given offset on and adds rows and columns where the
// source reaches past the edge. The result is not placed in the document.
wxRichTextTable* PasteTableIntoTable(wxRichTextCtrl* control, wxRichTextTable* target, const wxRichTextTable& source,
                                     int rowOffset, int columnOffset)
{
    if (rowOffset < 0 || columnOffset < 0)
        return nullptr;
    wxRichTextStyleSheet* sheet = control ? control->GetBuffer().GetStyleSheet() : nullptr;
    return PastedClone(control, target, [&](wxRichTextTable* clone) {
        // With three rows in the target, a source of two rows at offset 2 needs 2 + 2 - 3 = 1 more
        // row. Zero or less means that the source fits.
        const int missingRows = rowOffset + source.GetRowCount() - clone->GetRowCount();
        const int missingColumns = columnOffset + source.GetColumnCount() - clone->GetColumnCount();
        if (!AddTableLines(clone, sheet, true, clone->GetRowCount(), missingRows) ||
            !AddTableLines(clone, sheet, false, clone->GetColumnCount(), missingColumns))
            return false;
        CopyCells(clone, source, rowOffset, columnOffset);
        return true;
    });
}

// Inserts the source as whole rows, so both tables must have the same number of columns. The row
// may equal the target's row count, which appends; beyond that the result is null.
wxRichTextTable* InsertTableRowsFrom(wxRichTextCtrl* control, wxRichTextTable* target, const wxRichTextTable& source,
                                     int row)
{
    if (!target || source.GetColumnCount() != target->GetColumnCount())
        return nullptr;
    wxRichTextStyleSheet* sheet = control ? control->GetBuffer().GetStyleSheet() : nullptr;
    return PastedClone(control, target, [&](wxRichTextTable* clone) {
        // Merged cells that the insertion point cuts through grow by the number of source rows. If
        // the insertion is then refused, the clone is deleted and this change goes with it.
        AdjustSpans(clone, true, row, source.GetRowCount(), true);
        if (!AddTableLines(clone, sheet, true, row, source.GetRowCount()))
            return false;
        CopyCells(clone, source, row, 0);
        return true;
    });
}

// The column counterpart: the row counts must match, and the column may equal the target's column
// count.
wxRichTextTable* InsertTableColumnsFrom(wxRichTextCtrl* control, wxRichTextTable* target,
                                        const wxRichTextTable& source, int column)
{
    if (!target || source.GetRowCount() != target->GetRowCount())
        return nullptr;
    wxRichTextStyleSheet* sheet = control ? control->GetBuffer().GetStyleSheet() : nullptr;
    return PastedClone(control, target, [&](wxRichTextTable* clone) {
        AdjustSpans(clone, false, column, source.GetColumnCount(), true);
        if (!AddTableLines(clone, sheet, false, column, source.GetColumnCount()))
            return false;
        CopyCells(clone, source, 0, column);
        return true;
    });
}

// Chooses between inserting and overwriting by how the source fits, then makes the result one undo
// step.
wxRichTextTable* PasteTableCells(wxRichTextCtrl* control, wxRichTextTable* target, const wxRichTextTable& source,
                                 int startRow, int startColumn)
{
    if (!ValidTable(control, target) || source.GetRowCount() < 1 || source.GetColumnCount() < 1)
        return nullptr;
    const bool sameRows = source.GetRowCount() == target->GetRowCount();
    const bool sameColumns = source.GetColumnCount() == target->GetColumnCount();
    wxRichTextTable* pasted = nullptr;
    // Columns are tested first. Three rows by two columns pasted at the top of a table with three
    // rows become two new columns, and a source of the target's own size at its top left cell is
    // also inserted as columns, not written over it.
    if (startRow == 0 && sameRows)
        pasted = InsertTableColumnsFrom(control, target, source, startColumn);
    else if (startColumn != 0 || !sameColumns)
        pasted = PasteTableIntoTable(control, target, source, startRow, startColumn);
    else
        pasted = InsertTableRowsFrom(control, target, source, startRow);
    // The paste functions leave the document alone, so the swap and its undo step happen here.
    if (pasted)
        SwapInWithUndo(control, target, pasted, _("Paste Cells"));
    return pasted;
}

// Builds a separate table from the block, with the table's own attributes and properties. The
// caller owns it, and a block that is not wholly inside the table gives null.
wxRichTextTable* CopyTableBlock(const wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    if (!table || block.RowStart() < 0 || block.ColStart() < 0 || block.RowEnd() >= table->GetRowCount() ||
        block.ColEnd() >= table->GetColumnCount() || block.RowStart() > block.RowEnd() ||
        block.ColStart() > block.ColEnd())
        return nullptr;
    auto* copy = new wxRichTextTable;
    copy->SetAttributes(table->GetAttributes());
    copy->GetProperties() = table->GetProperties();
    copy->CreateTable(block.RowEnd() - block.RowStart() + 1, block.ColEnd() - block.ColStart() + 1);
    for (int row = block.RowStart(); row <= block.RowEnd(); ++row)
        for (int column = block.ColStart(); column <= block.ColEnd(); ++column)
            CopyCell(copy->GetCell(row - block.RowStart(), column - block.ColStart()), table->GetCell(row, column));
    // A merged cell may reach beyond the block, and its copied span is then cut to the smaller
    // table.
    ClampTableSpans(copy);
    UpdateTableCellVisibility(copy);
    copy->UpdateRanges();
    return copy;
}
