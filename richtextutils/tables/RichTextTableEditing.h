#pragma once

// The editor's reshaping of a table: rows, columns, merged cells, row heights and column widths, and
// the table's removal. Each change is made on a clone and swapped in as one undoable action, so that
// undo gives back the table exactly as it was. The toolkit's table has rows and columns but no merging
// or splitting of cells and no row-wide or column-wide sizes; those are ours, beside it.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <functional>

class wxRichTextCtrl;

// Inserts count rows before or after the row; answers the table now in the document or null when
// nothing was inserted. New cells take the attributes of the cells of the neighbouring row.
wxRichTextTable* InsertTableRows(wxRichTextCtrl* control, wxRichTextTable* table, int row, int count,
                                 bool before);
wxRichTextTable* InsertTableColumns(wxRichTextCtrl* control, wxRichTextTable* table, int column, int count,
                                    bool before);
// Deleting every row or every column deletes the table itself (null is then answered).
wxRichTextTable* DeleteTableRows(wxRichTextCtrl* control, wxRichTextTable* table, int firstRow, int count);
wxRichTextTable* DeleteTableColumns(wxRichTextCtrl* control, wxRichTextTable* table, int firstColumn,
                                    int count);
bool DeleteTable(wxRichTextCtrl* control, wxRichTextTable* table);

// Why a block of cells cannot be merged (a translated message), or empty when it can: it must hold
// more than one cell and must neither cut through a merged cell nor reach beyond the table.
wxString TableMergeRefusal(const wxRichTextTable* table, const wxRichTextTableBlock& block);
// Merges the block into its first cell, which keeps its text followed by the non-empty texts of the
// others; answers the table now in the document, or null (and the refusal in error) when refused.
wxRichTextTable* MergeTableCells(wxRichTextCtrl* control, wxRichTextTable* table,
                                 const wxRichTextTableBlock& block, wxString* error = nullptr);
// The same merge on a table outside any editor, without undo; false when refused.
bool MergeTableBlock(wxRichTextTable* table, const wxRichTextTableBlock& block);
// Splits the merged cell at the row and column back into single cells; null when it is not merged.
wxRichTextTable* SplitTableCell(wxRichTextCtrl* control, wxRichTextTable* table, int row, int column);

// Splits the table above the row into two tables, each in a paragraph of its own, as one undo step
// "Split Table"; the lower table, or null when the row is the first or past the last.
wxRichTextTable* SplitTableAtRow(wxRichTextCtrl* control, wxRichTextTable* table, int row);

// The block covered by the cells of the selection when it is a cell selection of the table, otherwise
// the caret cell's; false when neither is in the table.
bool GetSelectedTableBlock(wxRichTextCtrl* control, wxRichTextTable* table, wxRichTextTableBlock& block);
// The table whose cell holds the caret, with that cell's row and column; null when there is none.
wxRichTextTable* GetCaretTable(wxRichTextCtrl* control, int* row = nullptr, int* column = nullptr);

// Gives every cell of the rows (height) or columns (width) of the block the dimension; a value of 0
// clears it. One undo step named after the change; null when nothing differs.
wxRichTextTable* SetTableRowHeights(wxRichTextCtrl* control, wxRichTextTable* table,
                                    const wxRichTextTableBlock& block, const wxTextAttrDimension& height);
wxRichTextTable* SetTableColumnWidths(wxRichTextCtrl* control, wxRichTextTable* table,
                                      const wxRichTextTableBlock& block, const wxTextAttrDimension& width);

// Aligns the text of every cell of the block at the top, centre or bottom; one undo step, null when
// every cell is aligned so already.
wxRichTextTable* SetTableCellsVerticalAlignment(wxRichTextCtrl* control, wxRichTextTable* table,
                                                const wxRichTextTableBlock& block,
                                                wxTextBoxAttrVerticalAlignment alignment);

class wxRichTextTableTemplate;
class wxRichTextTableTemplateOptions;
// Formats the table with the template as one undo step named "Apply Template"; null when the
// template is empty or changes nothing. `finish`, when given, works on the formatted copy before it
// takes the table's place, within the same step.
wxRichTextTable* ApplyTableTemplateWithUndo(wxRichTextCtrl* control, wxRichTextTable* table,
                                            const wxRichTextTableTemplate& tableTemplate,
                                            wxRichTextTableTemplateOptions& options,
                                            const std::function<void(wxRichTextTable*)>& finish = {});

// Cells pasted into a table. Each answers a new table made from the target, which stays as it is in
// the document, or null when refused: the source's cells copied in with their top left at the offset,
// rows and columns added at the end where they do not fit; the source's rows inserted before the row
// (its column count must be the target's); or its columns before the column (equal row counts). New
// cells are formatted as the first (or, appended, the last) row or column, with an empty "Normal"
// paragraph.
wxRichTextTable* PasteTableIntoTable(wxRichTextCtrl* control, wxRichTextTable* target, const wxRichTextTable& source,
                                     int rowOffset, int columnOffset);
wxRichTextTable* InsertTableRowsFrom(wxRichTextCtrl* control, wxRichTextTable* target, const wxRichTextTable& source,
                                     int row);
wxRichTextTable* InsertTableColumnsFrom(wxRichTextCtrl* control, wxRichTextTable* target,
                                        const wxRichTextTable& source, int column);
// Pastes the source's cells at the cell (row, column), one undo step "Paste Cells": a table of the
// target's height at the first row goes in as columns; one of its width at the first column as rows;
// anything else over the cells from there. The table now in the document, or null.
wxRichTextTable* PasteTableCells(wxRichTextCtrl* control, wxRichTextTable* target, const wxRichTextTable& source,
                                 int startRow, int startColumn);
// A new table of the block's cells, copies with their content, attributes and spans (cut back to the
// block); null when the block does not lie in the table.
wxRichTextTable* CopyTableBlock(const wxRichTextTable* table, const wxRichTextTableBlock& block);
