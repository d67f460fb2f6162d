#pragma once

#include <wx/richtext/richtextbuffer.h>

#include <vector>

class wxRichTextCtrl;

// Table changes made on a clone and swapped in as one undoable change-object action, so that undo brings
// back the table as it was.

// Inserts rows after the given row (-1: before the first), with the attributes for the new cells or the
// neighbouring row's. Answers the table now in the document (the replacement) or null when nothing was
// inserted.
wxRichTextTable* AddTableRows(wxRichTextCtrl* control, wxRichTextTable* table, int afterRow, int count,
                              const wxRichTextAttr* attributes = nullptr);
// Empties every cell of the block; each keeps the attributes of its first paragraph (a first paragraph
// without a paragraph style name gets "Normal") and is left with one empty paragraph.
void ClearTableCells(wxRichTextTable* table, const wxRichTextTableBlock& block);
// Row and column of the cell in the table; false when it is not one of its cells.
bool FindTableCell(const wxRichTextTable* table, const wxRichTextObject* cell, int& row, int& column);
// A clone that knows the table's parent, as the toolkit's row and column operations need; change it with
// the control's undo suppressed, then swap it in with ReplaceTableWithUndo.
wxRichTextTable* CloneTable(wxRichTextTable* table);
// Submits the replacement of the table by the clone under the undo name; the clone is the table
// afterwards.
void ReplaceTableWithUndo(wxRichTextCtrl* control, wxRichTextTable* table, wxRichTextTable* clone,
                          const wxString& undoName);
// Shows every cell that no row or column span of an earlier cell covers and hides the covered ones,
// so that a table whose spans changed outside the editor's layout writes each cell once. (The
// toolkit's table has no such operation of its own.)
void UpdateTableCellVisibility(wxRichTextTable* table);
// The cells of the table, in row order, whose start lies in the selection; none when the selection is
// not in this table.
std::vector<wxRichTextCell*> CellsStartingInSelection(wxRichTextTable* table,
                                                      const wxRichTextSelection& selection);
// Gives every cell of the table whose start the selection holds the new style, and takes from each what
// the old style (the attributes the cells shared before) had and the new one lacks. With
// wxRICHTEXT_SETSTYLE_WITH_UNDO in the flags and a control showing the table, one step "Set Cell Style"
// (inside a batch the caller began, part of that). False when the selection is not in this table.
bool SetTableCellStyle(wxRichTextTable* table, const wxRichTextSelection& selection,
                       const wxRichTextAttr& oldStyle, const wxRichTextAttr& newStyle, int flags);

// True when every line of the grid is drawn: each outer edge by the table's own border or by every cell
// along it, and every shown cell not in the last row or column has a right and a bottom line. A line
// counts when its width is set and at least 1.
bool TableHasAllBorders(const wxRichTextTable& table);
// Rows (columns) that spans make redundant: a row whose every cell spans the same number of rows, more
// than one, makes that number less one redundant; likewise a column by column spans. True when any is.
bool CountRedundantTableSpans(const wxRichTextTable& table, int& rows, int& columns);
// Makes the target a copy of the table with the redundant rows and columns merged away, the cells that
// spanned them spanning one; false, the target untouched, when nothing is redundant or nothing would be
// left.
bool CollapseRedundantTableSpans(const wxRichTextTable& table, wxRichTextTable& target);
