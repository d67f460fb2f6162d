/*
 * Edits and inspects rich text tables: adds rows, empties cells, restyles selected cells, and
 * checks borders and spans. Changes to a table's structure are prepared on a detached clone, which
 * an undoable action then puts in the table's place, so pointers to the old table should not be
 * used for later edits. Cell restyling goes through the control when undo is wanted and straight
 * to the cells otherwise. Span collapsing writes into a separate target table, leaving the source
 * as it was. Which cells are shown follows from the spans, so it has to be worked out again after
 * spans change.
 */
#include "richtextutils/RichTextTableUtils.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <vector>

// The clone knows its parent, through which it can reach the buffer, but it is not among that
// parent's children. It belongs to the caller until ReplaceTableWithUndo submits it; a caller that
// gives up before then must delete it, as AddTableRows does.
wxRichTextTable* CloneTable(wxRichTextTable* table)
{
    auto* clone = wxStaticCast(table->Clone(), wxRichTextTable);
    clone->SetParent(table->GetParent());
    return clone;
}

// Swaps the clone in as one undoable step. The action is submitted to the buffer, which takes it
// over together with the clone, so the caller must delete neither afterwards.
void ReplaceTableWithUndo(wxRichTextCtrl* control, wxRichTextTable* table, wxRichTextTable* clone,
                          const wxString& undoName)
{
    wxRichTextBuffer& buffer = control->GetBuffer();
    auto* action = new wxRichTextAction(nullptr, undoName, wxRICHTEXT_CHANGE_OBJECT, &buffer,
                                        table->GetParentContainer(), control);
    // Position and range are those of the old table, since the clone has no place in the document
    // yet.
    action->SetPosition(table->GetRange().GetStart());
    action->SetRange(table->GetRange());
    action->SetOldAndNewObjects(table, clone);
    buffer.SubmitAction(action);
}

// Returns the clone that now stands in the document, or nullptr when nothing was changed. An
// afterRow of -1 inserts above the first row; the last valid value is the row count less one.
wxRichTextTable* AddTableRows(wxRichTextCtrl* control, wxRichTextTable* table, int afterRow, int count,
                              const wxRichTextAttr* attributes)
{
    if (!control || !table || count < 1 || afterRow < -1 || afterRow >= table->GetRowCount())
        return nullptr;
    wxRichTextTable* clone = CloneTable(table);
    wxRichTextAttr cellAttributes;
    if (attributes)
        cellAttributes = *attributes;
    else if (table->GetRowCount() > 0) {
        const int model = afterRow < 0 ? 0 : afterRow;
        if (wxRichTextCell* cell = table->GetCell(model, 0))
            cellAttributes = cell->GetAttributes();
    }
    // The toolkit's new cells hold a paragraph without a style, which shows and compiles in the
    // control's default font rather than as the rows beside it: they take the first paragraph's
    // formatting of the model row's first cell.
    wxRichTextAttr paragraphAttributes;
    bool paragraphModel = false;
    if (wxRichTextCell* cell = table->GetRowCount() > 0 ? table->GetCell(afterRow < 0 ? 0 : afterRow, 0) : nullptr)
        if (!cell->GetChildren().IsEmpty()) {
            paragraphAttributes = cell->GetChildren().GetFirst()->GetData()->GetAttributes();
            paragraphModel = true;
        }
    // AddRows would otherwise record an undo step of its own for a table that is not in the
    // document. Suppression ends before the result is checked, so the failure path leaves it
    // balanced too.
    control->BeginSuppressUndo();
    const bool added = clone->AddRows(afterRow + 1, count, cellAttributes);
    control->EndSuppressUndo();
    if (!added) {
        delete clone;
        return nullptr;
    }
    // The model is looked up in the old table, whose row numbers have not moved. With afterRow -1
    // and count 2 the model is row 0 there, while in the clone that row is now row 2.
    const int model = afterRow < 0 ? 0 : afterRow;
    // The new rows are afterRow + 1 to afterRow + count: with afterRow 2 and count 2, rows 3 and
    // 4.
    for (int row = afterRow + 1; row <= afterRow + count; ++row)
        for (int column = 0; column < clone->GetColumnCount(); ++column) {
            wxRichTextCell* cell = clone->GetCell(row, column);
            if (!cell)
                continue;
            // Without given attributes each new cell is formatted as the model row's cell above it.
            if (!attributes)
                if (wxRichTextCell* above = table->GetCell(model, column))
                    cell->SetAttributes(above->GetAttributes());
            if (paragraphModel && !cell->GetChildren().IsEmpty())
                cell->GetChildren().GetFirst()->GetData()->SetAttributes(paragraphAttributes);
            cell->Invalidate(wxRICHTEXT_ALL);
        }
    ReplaceTableWithUndo(control, table, clone, _("Add Rows"));
    return clone;
}

// Empties the block's cells, both end rows and columns included, but keeps each cell's own
// attributes and its first paragraph's formatting. It records no undo, so a caller wanting that
// should work on a clone and submit it.
void ClearTableCells(wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    if (!table)
        return;
    for (int row = block.RowStart(); row <= block.RowEnd(); ++row) {
        for (int column = block.ColStart(); column <= block.ColEnd(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell)
                continue;
            // Copied by value before DeleteChildren destroys the paragraph they come from.
            wxRichTextAttr attributes;
            if (!cell->GetChildren().IsEmpty())
                attributes = cell->GetChildren().GetFirst()->GetData()->GetAttributes();
            if (attributes.GetParagraphStyleName().empty())
                attributes.SetParagraphStyleName(wxS("Normal"));
            cell->DeleteChildren();
            // An empty paragraph goes back in, so that the cell still has somewhere to put the
            // caret and type.
            auto* paragraph = new wxRichTextParagraph(wxEmptyString, cell, &attributes);
            cell->AppendChild(paragraph);
            cell->UpdateRanges();
            cell->Invalidate(wxRICHTEXT_ALL);
        }
    }
    // The removed text shifts the positions of what follows in the table, so ranges are recomputed
    // once after the last cell.
    table->UpdateRanges();
}

// Compares pointers, so only a cell of this very table is found, not an object inside a cell or a
// cell of a nested table. A failed search sets row and column to -1; a null argument leaves them
// untouched.
bool FindTableCell(const wxRichTextTable* table, const wxRichTextObject* cell, int& row, int& column)
{
    if (!table || !cell)
        return false;
    for (row = 0; row < table->GetRowCount(); ++row)
        for (column = 0; column < table->GetColumnCount(); ++column)
            if (table->GetCell(row, column) == cell)
                return true;
    row = column = -1;
    return false;
}

// Hides the cells that lie under another cell's span and shows the rest. Going row by row from the
// top left meets a spanning cell before those it covers. A cell at (0, 0) spanning 2 by 2 hides
// (0, 1), (1, 0) and (1, 1).
void UpdateTableCellVisibility(wxRichTextTable* table)
{
    if (!table)
        return;
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    std::vector<bool> covered(static_cast<size_t>(rows) * static_cast<size_t>(columns), false);
    auto at = [columns](int row, int column) {
        return static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
    };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell)
                continue;
            const bool hidden = covered[at(row, column)];
            cell->Show(!hidden);
            // A hidden cell's own span is ignored, so leftover span values in covered cells cannot
            // hide further cells.
            if (hidden)
                continue;
            // Spans below 1 count as 1, and spans running past the table are cut at its edge,
            // which keeps the index into covered within bounds.
            const int rowEnd = std::min(rows, row + std::max(cell->GetRowSpan(), 1));
            const int columnEnd = std::min(columns, column + std::max(cell->GetColSpan(), 1));
            for (int r = row; r < rowEnd; ++r)
                for (int c = column; c < columnEnd; ++c)
                    if (r != row || c != column)
                        covered[at(r, c)] = true;
        }
}

// A cell counts as selected when its start position lies in one of the selection's ranges. The
// ranges are only comparable with cell positions when the selection's container is this table;
// otherwise the result is empty.
std::vector<wxRichTextCell*> CellsStartingInSelection(wxRichTextTable* table,
                                                      const wxRichTextSelection& selection)
{
    std::vector<wxRichTextCell*> cells;
    if (!table || selection.GetContainer() != table)
        return cells;
    for (auto node = table->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* cell = wxDynamicCast(node->GetData(), wxRichTextCell);
        if (!cell)
            continue;
        const long start = cell->GetRange().GetStart();
        bool selected = false;
        for (size_t i = 0; i < selection.GetRanges().GetCount() && !selected; ++i)
            selected = selection.GetRanges()[i].Contains(start);
        if (selected)
            cells.push_back(cell);
    }
    return cells;
}

// Returns false only for a null table or a selection in another container; a selection that holds
// no cell still gives true.
bool SetTableCellStyle(wxRichTextTable* table, const wxRichTextSelection& selection,
                       const wxRichTextAttr& oldStyle, const wxRichTextAttr& newStyle, int flags)
{
    if (!table || selection.GetContainer() != table)
        return false;
    // What remains here is what the old style had and the new one lacks. If the old style set a
    // background and a border and the new one only a background, just the border is taken off each
    // cell.
    wxRichTextAttr toRemove = oldStyle;
    wxRichTextRemoveStyle(toRemove, newStyle);
    wxRichTextBuffer* buffer = table->GetBuffer();
    wxRichTextCtrl* control = buffer ? buffer->GetRichTextCtrl() : nullptr;
    // Without a control there is nothing to record undo with, so the cells are then changed
    // directly even if the flag asks for undo.
    const bool withUndo = (flags & wxRICHTEXT_SETSTYLE_WITH_UNDO) && control;
    // The cells are found first: a change made with undo may clear the control's selection, which the
    // caller may have passed.
    const std::vector<wxRichTextCell*> cells = CellsStartingInSelection(table, selection);
    if (withUndo)
        control->BeginBatchUndo(_("Set Cell Style"));
    for (wxRichTextCell* cell : cells) {
        wxRichTextAttr attributes = cell->GetAttributes();
        attributes.Apply(newStyle);
        wxRichTextRemoveStyle(attributes, toRemove);
        // The attributes are already the cell's complete new set, so they must replace the old
        // ones: merged without the reset flag, removed attributes would stay. The qualified call
        // runs the base class's version even if a derived control overrides SetStyle.
        if (withUndo)
            control->wxRichTextCtrl::SetStyle(cell, attributes,
                                              wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RESET);
        else
            cell->SetAttributes(attributes);
    }
    if (withUndo)
        control->EndBatchUndo();
    else
        table->Invalidate(wxRICHTEXT_ALL);
    return true;
}

namespace {

// Judges by width alone; the border's style and colour are not looked at.
bool HasLine(const wxTextAttrBorder& border)
{
    return border.GetWidth().IsValid() && border.GetWidth().GetValue() >= 1;
}

const wxTextAttrBorders& LinesOf(const wxRichTextObject& object)
{
    return object.GetAttributes().GetTextBoxAttr().GetBorder();
}

// The span shared by every cell of the row (or column), when it is more than one; 0 otherwise.
int UniformSpan(const wxRichTextTable& table, int index, bool ofRow)
{
    const int count = ofRow ? table.GetColumnCount() : table.GetRowCount();
    int span = 0;
    for (int i = 0; i < count; ++i) {
        const wxRichTextCell* cell = ofRow ? table.GetCell(index, i) : table.GetCell(i, index);
        if (!cell)
            continue;
        const int own = ofRow ? cell->GetRowSpan() : cell->GetColSpan();
        if (span == 0) {
            // A span below 2 on any cell settles the answer. Spans 2, 2, 2 give 2, while 2, 2, 1
            // and 2, 3, 2 give 0.
            if (own < 2)
                return 0;
            span = own;
        } else if (own != span) {
            return 0;
        }
    }
    return span;
}

// Copies the source's rows (or columns) into the target's, one for each redundant run, the kept cells
// spanning one row (column) less. The target has its size already; a run that would pass its end (spans
// that overlap) is dropped rather than written outside it.
void CopyCollapsed(const wxRichTextTable& source, wxRichTextTable& target, bool rows)
{
    const int sourceCount = rows ? source.GetRowCount() : source.GetColumnCount();
    const int targetCount = rows ? target.GetRowCount() : target.GetColumnCount();
    const int across = std::min(rows ? source.GetColumnCount() : source.GetRowCount(),
                                rows ? target.GetColumnCount() : target.GetRowCount());
    // The source index jumps over a whole run while the target index moves by one. With four
    // source rows of which row 1 has a uniform span of 2, source rows 0, 1 and 3 land in target
    // rows 0, 1 and 2.
    for (int from = 0, to = 0; from < sourceCount && to < targetCount; ++to) {
        const int span = UniformSpan(source, from, rows);
        for (int i = 0; i < across; ++i) {
            const wxRichTextCell* cell = rows ? source.GetCell(from, i) : source.GetCell(i, from);
            wxRichTextCell* copy = rows ? target.GetCell(to, i) : target.GetCell(i, to);
            if (!cell || !copy)
                continue;
            copy->Copy(*cell);
            // Copy brought the source's span along. The whole run has become a single row or
            // column, so the span in that direction drops to 1 whatever its size; the span in the
            // other direction stays.
            if (span > 1) {
                if (rows)
                    copy->SetRowSpan(1);
                else
                    copy->SetColSpan(1);
            }
        }
        from += std::max(span, 1);
    }
}

} // namespace

bool TableHasAllBorders(const wxRichTextTable& table)
{
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    const wxTextAttrBorders& own = LinesOf(table);
    // An outer edge counts as drawn when the table itself has a line there, or else when each cell
    // along that edge has one on that side. A missing cell counts as undrawn.
    auto edgeDrawn = [&](const wxTextAttrBorder& tableLine, bool alongRow, int index,
                         const wxTextAttrBorder& (wxTextAttrBorders::*side)() const) {
        if (HasLine(tableLine))
            return true;
        const int count = alongRow ? columns : rows;
        for (int i = 0; i < count; ++i) {
            const wxRichTextCell* cell = alongRow ? table.GetCell(index, i) : table.GetCell(i, index);
            if (!cell || !HasLine((LinesOf(*cell).*side)()))
                return false;
        }
        return true;
    };
    if (!edgeDrawn(own.GetTop(), true, 0, &wxTextAttrBorders::GetTop) ||
        !edgeDrawn(own.GetBottom(), true, rows - 1, &wxTextAttrBorders::GetBottom) ||
        !edgeDrawn(own.GetLeft(), false, 0, &wxTextAttrBorders::GetLeft) ||
        !edgeDrawn(own.GetRight(), false, columns - 1, &wxTextAttrBorders::GetRight))
        return false;
    for (int row = 0; row + 1 < rows; ++row)
        for (int column = 0; column + 1 < columns; ++column) {
            const wxRichTextCell* cell = table.GetCell(row, column);
            // Relies on the shown state matching the spans, as UpdateTableCellVisibility sets it;
            // hidden cells are not tested here.
            if (cell && cell->IsShown() &&
                (!HasLine(LinesOf(*cell).GetRight()) || !HasLine(LinesOf(*cell).GetBottom())))
                return false;
        }
    return true;
}

// Counts the rows and columns that could go without changing how the table looks. A column whose
// cells all span 3 adds 2 to columns; one without a uniform span adds nothing.
bool CountRedundantTableSpans(const wxRichTextTable& table, int& rows, int& columns)
{
    rows = 0;
    columns = 0;
    for (int column = 0; column < table.GetColumnCount(); ++column)
        columns += std::max(0, UniformSpan(table, column, false) - 1);
    for (int row = 0; row < table.GetRowCount(); ++row)
        rows += std::max(0, UniformSpan(table, row, true) - 1);
    return rows > 0 || columns > 0;
}

// Rebuilds the table in target without its redundant rows and columns. The target must be a
// different table, as it is cleared before the source is read. On false it has not been touched.
bool CollapseRedundantTableSpans(const wxRichTextTable& table, wxRichTextTable& target)
{
    int redundantRows = 0;
    int redundantColumns = 0;
    if (!CountRedundantTableSpans(table, redundantRows, redundantColumns))
        return false;
    const int rows = table.GetRowCount() - redundantRows;
    const int columns = table.GetColumnCount() - redundantColumns;
    // Overlapping spans can be counted more than once, so the total may reach the table's full
    // size.
    if (rows <= 0 || columns <= 0)
        return false;
    target.ClearTable();
    target.SetAttributes(table.GetAttributes());
    target.GetProperties() = table.GetProperties();
    target.CreateTable(rows, columns);
    // CopyCollapsed shrinks one direction at a time, so both take two passes through a table that
    // has lost only its columns. A 4 by 4 table with one redundant row and one redundant column
    // goes through 4 rows by 3 columns to 3 by 3.
    if (redundantColumns > 0 && redundantRows > 0) {
        wxRichTextTable between;
        between.CreateTable(table.GetRowCount(), columns);
        CopyCollapsed(table, between, false);
        CopyCollapsed(between, target, true);
    } else {
        CopyCollapsed(table, target, redundantRows > 0);
    }
    // The copied cells stand at new positions with new spans, so which of them are covered is
    // worked out afresh.
    UpdateTableCellVisibility(&target);
    target.UpdateRanges();
    return true;
}
