/*
 * Connects the table commands of an editor container to their actions: each command id gets a menu
 * handler that does the work and an update handler that enables the item. An editing command
 * typically fetches the editable control, finds the table at the caret, asks in a dialog if it
 * needs to, and calls an editing function that returns the changed table or null. That returned
 * table, not the one passed in, is then used to put the caret back in a cell through FocusCell.
 * BindEditorTableCommands ties it together; the only state kept between commands is the last
 * choices of the insert dialog.
 */
#include "richtextutils/tables/EditorTableCommands.h"

#include "richtextutils/EditorInsertionCommands.h"

#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/wxRichTextTableDialogs.h"
#include "richtextutils/tables/wxRichTextTableGalleryDialog.h"
#include "richtextutils/tables/wxRichTextTablePropertiesDialog.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>

namespace {

// The ids are the only link between a menu item and its handler here, so an item must carry the
// same number, and the numbers must stay distinct.
enum
{
    ID_INSERT_TABLE = 7060,
    ID_INSERT_TABLE_FORMAT_MENU = 7061,
    ID_APPLY_TEMPLATE = 7065,
    ID_TABLE_PROPERTIES = 7066,
    ID_CELL_PROPERTIES = 7067,
    ID_ALIGN_TOP = 7068,
    ID_ALIGN_CENTRE = 7069,
    ID_ALIGN_BOTTOM = 7070,
    ID_MERGE_CELLS = 7071,
    ID_SPLIT_CELLS = 7072,
    ID_INSERT_ROWS = 7073,
    ID_DELETE_ROWS = 7074,
    ID_SELECT_ROW = 7075,
    ID_ROW_HEIGHT = 7076,
    ID_INSERT_COLUMNS = 7077,
    ID_DELETE_COLUMNS = 7078,
    ID_SELECT_COLUMN = 7079,
    ID_COLUMN_WIDTH = 7080,
    ID_SELECT_TABLE = 7081,
    ID_SPLIT_TABLE = 7082
};

wxWindow* DialogParent(wxRichTextEditorContainerWindow* container)
{
    return EditorDialogParent(container);
}

// Callers take null to mean that nothing can be edited now, both when a command runs and when its
// item is enabled.
wxRichTextCtrlEx* EditableCtrl(wxRichTextEditorContainerWindow* container)
{
    return EditableEditorCtrl(container);
}

// Kept for the whole run, so that the next table starts from the last one's choices.
wxRichTextInsertTableDialogData& InsertTableData()
{
    static wxRichTextInsertTableDialogData data;
    return data;
}

// Puts the caret at the start of a cell; a null table, as the editing functions return when
// nothing changed, is ignored.
void FocusCell(wxRichTextCtrl* ctrl, wxRichTextTable* table, int row, int column)
{
    if (!table)
        return;
    // Indices from before a change may now lie past the end: after the last of five rows is
    // deleted, row 4 becomes 3. The table must have at least one row and one column, since
    // std::clamp needs a lower bound not above the upper one.
    row = std::clamp(row, 0, table->GetRowCount() - 1);
    column = std::clamp(column, 0, table->GetColumnCount() - 1);
    if (wxRichTextCell* cell = table->GetCell(row, column)) {
        // The focus object comes first, because caret positions count within it; -1 stands before
        // the first character.
        ctrl->SetFocusObject(cell);
        ctrl->SetCaretPosition(-1);
    }
}

void InsertTable(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    if (!ctrl || !ctrl->GetFocusObject())
        return;
    wxRichTextInsertTableDialogData& data = InsertTableData();
    // The kept data holds choices from an earlier insertion, possibly in another document, so the
    // sheet and the selected text are refreshed each time.
    data.m_styleSheet = ctrl->GetBuffer().GetStyleSheet();
    data.m_data = ctrl->HasSelection() ? ctrl->GetStringSelection() : wxString();
    // A tab in the selected text preselects tabs as the separator; without one the last choice
    // stands.
    if (data.m_data.Find('\t') != wxNOT_FOUND)
        data.m_separator = wxS("Tab");
    wxRichTextInsertTableDialog dialog;
    dialog.GetData() = data;
    dialog.SetTemplateManager(wxRichTextTableTemplateManager::Get());
    dialog.Create(DialogParent(container));
    if (dialog.ShowModal() != wxID_OK) {
        ctrl->SetFocus();
        return;
    }
    // Reached only after OK, so a cancelled dialog does not replace the kept choices with its own.
    data = dialog.GetData();
    wxRichTextParagraphLayoutBox* focus = ctrl->GetFocusObject();
    const wxRichTextAttr& defaultStyle = ctrl->GetDefaultStyleEx();
    wxRichTextTable* table = MakeInsertedTable(
        data, focus, defaultStyle.HasTextColour() ? defaultStyle.GetTextColour() : wxNullColour);
    if (!data.m_template.IsEmpty()) {
        // Works on a copy, so that the options kept for the next table stay as the user left them.
        wxRichTextTableTemplateOptions options = data.m_options;
        options.m_styleSheet = data.m_styleSheet;
        data.m_template.Apply(table, options);
    }
    // The cells take the sheet's body style, not whatever the caret's paragraph happened to be.
    int automaticStyles = 0;
    int addedStyles = 0;
    container->ApplyTableCellStyles(table, automaticStyles, addedStyles);
    // The table is not in the document yet; it enters it only through InsertObjectWithUndo below.
    table->SetParent(nullptr);
    // The selected text became the cells; the table takes its place.
    long position = ctrl->GetInsertionPoint();
    // The deletion, the line breaks and the insertion become one undo step. Nothing may return
    // between here and EndBatchUndo, or the batch would stay open.
    ctrl->BeginBatchUndo(_("Insert Table"));
    // If the dialog hands back no data, the selected text is left alone and the table goes in at
    // the insertion point.
    if (!data.m_data.empty() && ctrl->HasSelection()) {
        // Read before the deletion, which takes the selection away.
        position = ctrl->GetSelectionRange().GetStart();
        ctrl->DeleteSelection();
    }
    // A table stands in a paragraph of its own, not beside the text around the caret.
    wxRichTextBuffer& buffer = ctrl->GetBuffer();
    const int flags = wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE;
    wxRichTextParagraph* paragraph = focus->GetParagraphAtPosition(position);
    // With the caret at 14 in a paragraph that starts at 10, the break goes in at 14 and the new
    // paragraph starts at 15, hence the increment. At the start of a paragraph there is nothing to
    // split off.
    if (paragraph && position > paragraph->GetRange().GetStart()) {
        focus->InsertNewlineWithUndo(&buffer, position, ctrl, flags);
        ++position;
        paragraph = focus->GetParagraphAtPosition(position);
    }
    // An empty paragraph still has length 1 for its end, so more than 1 means that text follows.
    // The break pushes that text down, and position, left unchanged, is now in the empty paragraph
    // where the table goes.
    if (paragraph && paragraph->GetRange().GetLength() > 1)
        focus->InsertNewlineWithUndo(&buffer, position, ctrl, flags);
    wxRichTextObject* inserted = focus->InsertObjectWithUndo(&buffer, position, table, ctrl, flags);
    ctrl->EndBatchUndo();
    // The caret goes into the object that the insertion returned, not into the table built above,
    // which need not be the one that ends up in the document.
    if (auto* placed = wxDynamicCast(inserted, wxRichTextTable))
        FocusCell(ctrl, placed, 0, 0);
    // Told after the batch is closed, with the counts that ApplyTableCellStyles was given to fill.
    container->AnnounceNewStyles(automaticStyles, addedStyles);
    ctrl->SetFocus();
}

void InsertRowsOrColumns(wxRichTextEditorContainerWindow* container, bool rows)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    int row = -1;
    int column = -1;
    wxRichTextTable* table = GetCaretTable(ctrl, &row, &column);
    if (!table)
        return;
    wxRichTextInsertRowColDialog dialog;
    // The dialog takes 1 for rows and 2 for columns; it is set before Create, so that the window
    // can be built for it.
    dialog.m_mode = rows ? 1 : 2;
    dialog.Create(DialogParent(container));
    if (dialog.ShowModal() == wxID_OK && dialog.m_count > 0) {
        // The table is looked up again: a dialog's events may have changed the document.
        table = GetCaretTable(ctrl, &row, &column);
        wxRichTextTable* changed = nullptr;
        if (table && rows)
            changed = InsertTableRows(ctrl, table, row, dialog.m_count, dialog.m_before);
        else if (table)
            changed = InsertTableColumns(ctrl, table, column, dialog.m_count, dialog.m_before);
        // Aims at the first new row or column: rows inserted before row 2 start at index 2, rows
        // inserted after it at index 3. The other index stays as it was.
        if (changed)
            FocusCell(ctrl, changed, rows && !dialog.m_before ? row + 1 : row,
                      !rows && !dialog.m_before ? column + 1 : column);
    }
    // Also reached after a cancel, so that typing goes on in the text.
    ctrl->SetFocus();
}

void DeleteRowsOrColumns(wxRichTextEditorContainerWindow* container, bool rows)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    wxRichTextTable* table = GetCaretTable(ctrl);
    wxRichTextTableBlock block;
    // The block comes from the selected cells or, without a selection, from the caret's cell, so a
    // single caret deletes one row or column.
    if (!table || !GetSelectedTableBlock(ctrl, table, block))
        return;
    // Both ends of the block are included, hence the + 1: rows 2 to 4 are 4 - 2 + 1 = 3 rows.
    wxRichTextTable* changed =
        rows ? DeleteTableRows(ctrl, table, block.RowStart(), block.RowEnd() - block.RowStart() + 1)
             : DeleteTableColumns(ctrl, table, block.ColStart(), block.ColEnd() - block.ColStart() + 1);
    // When the last rows or columns went, the start of the block lies past the end, and FocusCell
    // brings it back to the last one left.
    if (changed)
        FocusCell(ctrl, changed, block.RowStart(), block.ColStart());
    ctrl->SetFocus();
}

void MergeCells(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    // While cells are selected, the selection's container is their table, so it is asked first;
    // the caret's table is the fallback.
    wxRichTextTable* table =
        ctrl ? wxDynamicCast(ctrl->GetSelection().GetContainer(), wxRichTextTable) : nullptr;
    if (!table)
        table = GetCaretTable(ctrl);
    wxRichTextTableBlock block;
    if (!table || !GetSelectedTableBlock(ctrl, table, block))
        return;
    wxString refusal;
    wxRichTextTable* merged = MergeTableCells(ctrl, table, block, &refusal);
    // There are three outcomes: a merged table, a refusal with a reason to show, and a null
    // without a reason, which passes silently.
    if (merged) {
        // The old selection describes cells from before the merge, so it is dropped before the
        // caret moves into the merged cell.
        ctrl->SelectNone();
        FocusCell(ctrl, merged, block.RowStart(), block.ColStart());
    } else if (!refusal.empty()) {
        wxMessageBoxEx(refusal, _("Merge Cells"), wxOK | wxICON_INFORMATION, DialogParent(container));
    }
    ctrl->SetFocus();
}

void SplitCells(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    int row = -1;
    int column = -1;
    wxRichTextTable* table = GetCaretTable(ctrl, &row, &column);
    if (!table)
        return;
    // The cell at the caret keeps its row and column after the split, so the same indices find it
    // again.
    if (wxRichTextTable* split = SplitTableCell(ctrl, table, row, column))
        FocusCell(ctrl, split, row, column);
    ctrl->SetFocus();
}

// The caret's row starts the lower table; the caret stays in its cell, now the lower table's first row.
void SplitTable(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    int row = -1;
    int column = -1;
    wxRichTextTable* table = GetCaretTable(ctrl, &row, &column);
    // With the caret in row 0 there would be no row left for the upper table.
    if (!table || row < 1)
        return;
    if (wxRichTextTable* lower = SplitTableAtRow(ctrl, table, row))
        FocusCell(ctrl, lower, 0, column);
    ctrl->SetFocus();
}

// The caret's table and cell with the block of the selection, or of that cell without one.
struct CaretBlock
{
    wxRichTextCtrlEx* ctrl = nullptr;
    wxRichTextTable* table = nullptr;
    int row = -1;
    int column = -1;
    wxRichTextTableBlock block;
};

// On false the structure may be partly filled, with a null control or table, so callers use it
// only after true.
bool FindCaretBlock(wxRichTextEditorContainerWindow* container, CaretBlock& at)
{
    at.ctrl = EditableCtrl(container);
    at.table = GetCaretTable(at.ctrl, &at.row, &at.column);
    return at.table && GetSelectedTableBlock(at.ctrl, at.table, at.block);
}

void SetDimension(wxRichTextEditorContainerWindow* container, bool width)
{
    CaretBlock at;
    if (!FindCaretBlock(container, at))
        return;
    wxRichTextCtrlEx* ctrl = at.ctrl;
    const wxTextAttrSize& size = at.table->GetCell(at.row, at.column)->GetAttributes().GetTextBoxAttr().GetSize();
    // Copied before the dialog opens: the reference above points into the cell, which may be gone
    // when the dialog closes.
    wxTextAttrDimension initial = width ? size.GetWidth() : size.GetHeight();
    // A cell without a size of its own starts at 0 in tenths of a millimetre, so that the dialog
    // has a valid value and unit to show.
    if (!initial.IsValid())
        initial.SetValue(0, wxTEXT_ATTR_UNITS_TENTHS_MM);
    wxRichTextDimensionDialog dialog;
    dialog.m_label = width ? _("Column width:") : _("Row height:");
    dialog.m_dimension = initial;
    dialog.Create(DialogParent(container), wxID_ANY, width ? _("Column Width") : _("Row Height"));
    // OK with an unchanged value edits nothing. The comparison is with the starting value, so
    // accepting the 0 shown for an unset size does not set it.
    if (dialog.ShowModal() == wxID_OK && !(dialog.m_dimension == initial)) {
        // The dialog may have let the table be replaced: it is looked up again.
        wxRichTextTable* table = GetCaretTable(ctrl);
        // The block and the caret's cell are still those found before the dialog; only the table
        // is fetched anew.
        wxRichTextTable* changed = width ? SetTableColumnWidths(ctrl, table, at.block, dialog.m_dimension)
                                         : SetTableRowHeights(ctrl, table, at.block, dialog.m_dimension);
        if (changed)
            FocusCell(ctrl, changed, at.row, at.column);
    }
    ctrl->SetFocus();
}

void ApplyTemplate(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = EditableCtrl(container);
    wxRichTextTable* table = GetCaretTable(ctrl);
    wxRichTextTableTemplateManager* manager = wxRichTextTableTemplateManager::Get();
    if (!table || !manager)
        return;
    wxRichTextTableGalleryDialog dialog;
    dialog.SetTemplateManager(manager);
    // A template restyles a table already written: its lines and colours by default, not the cells'
    // margins, sizes and paragraph styles the writer chose.
    wxRichTextTableTemplateOptions offered;
    offered.m_applyMargins = false;
    offered.m_applySize = false;
    offered.m_applyParagraphStyle = false;
    dialog.SetOptions(offered);
    dialog.SetStyleSheet(ctrl->GetBuffer().GetStyleSheet());
    dialog.Create(DialogParent(container));
    if (dialog.ShowModal() == wxID_OK) {
        int row = -1;
        int column = -1;
        // Looked up again after the dialog, together with the cell to which the caret returns.
        table = GetCaretTable(ctrl, &row, &column);
        wxRichTextTableTemplateOptions options = dialog.GetOptions();
        options.m_styleSheet = ctrl->GetBuffer().GetStyleSheet();
        int automaticStyles = 0;
        int addedStyles = 0;
        // Stays empty when paragraph styles are not to be applied, so the cells' styles are then
        // left alone.
        std::function<void(wxRichTextTable*)> nameStyles;
        // The function captures the two counters by reference, so it may run only while this call
        // lasts; they are read by AnnounceNewStyles once the template has been applied.
        if (options.m_applyParagraphStyle)
            nameStyles = [&](wxRichTextTable* formatted) {
                container->ApplyTableCellStyles(formatted, automaticStyles, addedStyles);
            };
        // The caret stays in its cell, so that the next table command finds the table.
        if (table)
            FocusCell(ctrl,
                      ApplyTableTemplateWithUndo(ctrl, table, dialog.GetSelectedTemplate(), options, nameStyles),
                      row, column);
        container->AnnounceNewStyles(automaticStyles, addedStyles);
        // Read from the same options object that was passed along when the template was applied,
        // so this has to come after it.
        if (!options.m_missingParagraphStyles.IsEmpty())
            wxMessageBoxEx(
                wxString::Format(_("These paragraph styles of the template are not in the style sheet: %s"),
                                 wxJoin(options.m_missingParagraphStyles, ',')),
                _("Table Template"), wxOK | wxICON_INFORMATION, DialogParent(container));
    }
    ctrl->SetFocus();
}

// Declared ahead because AlignCells uses it before its definition.
void SelectCells(wxRichTextCtrl* ctrl, wxRichTextTable* table, int firstRow, int lastRow, int firstColumn,
                 int lastColumn);

// An id other than top or centre counts as bottom, so only the three alignment ids may be passed.
wxTextBoxAttrVerticalAlignment AlignmentOf(int id)
{
    return id == ID_ALIGN_TOP      ? wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP
           : id == ID_ALIGN_CENTRE ? wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE
                                   : wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM;
}

void AlignCells(wxRichTextEditorContainerWindow* container, int id)
{
    CaretBlock at;
    if (!FindCaretBlock(container, at))
        return;
    // Noted before the change, which may replace the table and with it the cells that the
    // selection refers to.
    const bool selection = at.ctrl->GetSelection().IsValid();
    if (wxRichTextTable* changed = SetTableCellsVerticalAlignment(at.ctrl, at.table, at.block, AlignmentOf(id))) {
        FocusCell(at.ctrl, changed, at.row, at.column);
        // The selection comes back last, since moving the focus to another object drops it. With
        // it restored, a second alignment command works on the same cells.
        if (selection)
            SelectCells(at.ctrl, changed, at.block.RowStart(), at.block.RowEnd(), at.block.ColStart(),
                        at.block.ColEnd());
    }
}

// Checked when the caret's cell is aligned so; a cell without an alignment of its own is at the top.
bool CellAlignedAs(wxRichTextEditorContainerWindow* container, int id)
{
    int row = -1;
    int column = -1;
    // Asks the control itself, not the editable one, so that the mark is right in a read-only
    // section too.
    wxRichTextTable* table = GetCaretTable(container->GetRichTextCtrl(), &row, &column);
    if (!table)
        return false;
    const wxTextBoxAttr& box = table->GetCell(row, column)->GetAttributes().GetTextBoxAttr();
    const wxTextBoxAttrVerticalAlignment shown =
        box.HasVerticalAlignment() ? box.GetVerticalAlignment() : wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP;
    // Each of the three ids maps to a different alignment, so at most one item is checked.
    return shown == AlignmentOf(id);
}

void SelectCells(wxRichTextCtrl* ctrl, wxRichTextTable* table, int firstRow, int lastRow, int firstColumn,
                 int lastColumn)
{
    // The selection holds one range for each cell, and the table as container is what makes them
    // count as cells, not as stretches of text. First and last are both included, and positions
    // without a cell are skipped.
    wxRichTextSelection selection;
    selection.SetContainer(table);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            if (wxRichTextCell* cell = table->GetCell(row, column))
                selection.Add(cell->GetRange());
    ctrl->SetSelection(selection);
    ctrl->Refresh();
}

// Any id other than the row or column one selects the whole table. With the caret in row 1 of a
// table with four columns, the row command selects row 1, columns 0 to 3. Selecting changes no
// text, so the control need not be editable.
void SelectPart(wxRichTextEditorContainerWindow* container, int part)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    int row = -1;
    int column = -1;
    wxRichTextTable* table = GetCaretTable(ctrl, &row, &column);
    if (!table)
        return;
    if (part == ID_SELECT_ROW)
        SelectCells(ctrl, table, row, row, 0, table->GetColumnCount() - 1);
    else if (part == ID_SELECT_COLUMN)
        SelectCells(ctrl, table, 0, table->GetRowCount() - 1, column, column);
    else
        SelectCells(ctrl, table, 0, table->GetRowCount() - 1, 0, table->GetColumnCount() - 1);
}

// Commands that only select or show something pass false and stay enabled in a read-only section;
// those that change the table pass true.
bool CaretInTable(wxRichTextEditorContainerWindow* container, bool editable)
{
    wxRichTextCtrlEx* ctrl = editable ? EditableCtrl(container) : container->GetRichTextCtrl();
    return GetCaretTable(ctrl) != nullptr;
}

// Opened with the caret's table even in a read-only section, where it only shows the values.
void TableProperties(wxRichTextEditorContainerWindow* container)
{
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    if (wxRichTextTable* table = GetCaretTable(ctrl))
        EditTableProperties(ctrl, table, DialogParent(container));
}

void CellProperties(wxRichTextEditorContainerWindow* container)
{
    // Only the caret's cell is passed to the dialog; a selection of several cells is not looked at
    // here.
    wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
    int row = -1;
    int column = -1;
    if (wxRichTextTable* table = GetCaretTable(ctrl, &row, &column))
        if (wxRichTextCell* cell = table->GetCell(row, column))
            ctrl->EditCellProperties(cell, DialogParent(container));
}

bool CanSplit(wxRichTextEditorContainerWindow* container)
{
    int row = -1;
    int column = -1;
    wxRichTextTable* table = GetCaretTable(EditableCtrl(container), &row, &column);
    wxRichTextCell* cell = table ? table->GetCell(row, column) : nullptr;
    // Splitting is offered only for a cell that covers more than one position, such as one that
    // spans two rows.
    return cell && (cell->GetRowSpan() > 1 || cell->GetColSpan() > 1);
}

} // namespace

// The handlers keep the bare container pointer, but they are bound to the container itself and so
// go away with it. Call this once for each container, because a second call would bind a second
// set of handlers.
void BindEditorTableCommands(wxRichTextEditorContainerWindow* container)
{
    if (!container)
        return;
    // Each row pairs an id with its action and the test that enables it. Both are plain function
    // pointers, so the lambdas in the table cannot capture anything.
    const struct
    {
        int id;
        void (*run)(wxRichTextEditorContainerWindow*);
        bool (*enabled)(wxRichTextEditorContainerWindow*);
    } commands[] = {
        {ID_INSERT_TABLE, &InsertTable,
         [](wxRichTextEditorContainerWindow* c) { return EditableCtrl(c) != nullptr; }},
        {ID_INSERT_TABLE_FORMAT_MENU, &InsertTable,
         [](wxRichTextEditorContainerWindow* c) { return EditableCtrl(c) != nullptr; }},
        {ID_INSERT_ROWS, [](wxRichTextEditorContainerWindow* c) { InsertRowsOrColumns(c, true); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_INSERT_COLUMNS, [](wxRichTextEditorContainerWindow* c) { InsertRowsOrColumns(c, false); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_DELETE_ROWS, [](wxRichTextEditorContainerWindow* c) { DeleteRowsOrColumns(c, true); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_DELETE_COLUMNS, [](wxRichTextEditorContainerWindow* c) { DeleteRowsOrColumns(c, false); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_MERGE_CELLS, &MergeCells,
         [](wxRichTextEditorContainerWindow* c) {
             wxRichTextCtrlEx* ctrl = EditableCtrl(c);
             // Stricter than MergeCells, which falls back to the caret's table: the item needs a
             // selection made in a table.
             return ctrl && wxDynamicCast(ctrl->GetSelection().GetContainer(), wxRichTextTable) != nullptr;
         }},
        {ID_SPLIT_CELLS, &SplitCells, &CanSplit},
        {ID_SPLIT_TABLE, &SplitTable,
         [](wxRichTextEditorContainerWindow* c) {
             int row = -1;
             // The order matters: GetCaretTable fills in row before it is compared. The test
             // matches the one in SplitTable, which does nothing in row 0.
             return GetCaretTable(EditableCtrl(c), &row) != nullptr && row > 0;
         }},
        {ID_TABLE_PROPERTIES, &TableProperties,
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, false); }},
        {ID_CELL_PROPERTIES, &CellProperties,
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_APPLY_TEMPLATE, &ApplyTemplate,
         [](wxRichTextEditorContainerWindow* c) {
             // ApplyTemplate returns early without a manager, so the item is disabled in that case
             // too.
             return CaretInTable(c, true) && wxRichTextTableTemplateManager::Get() != nullptr;
         }},
        {ID_ROW_HEIGHT, [](wxRichTextEditorContainerWindow* c) { SetDimension(c, false); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_COLUMN_WIDTH, [](wxRichTextEditorContainerWindow* c) { SetDimension(c, true); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, true); }},
        {ID_SELECT_ROW, [](wxRichTextEditorContainerWindow* c) { SelectPart(c, ID_SELECT_ROW); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, false); }},
        {ID_SELECT_COLUMN, [](wxRichTextEditorContainerWindow* c) { SelectPart(c, ID_SELECT_COLUMN); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, false); }},
        {ID_SELECT_TABLE, [](wxRichTextEditorContainerWindow* c) { SelectPart(c, ID_SELECT_TABLE); },
         [](wxRichTextEditorContainerWindow* c) { return CaretInTable(c, false); }},
    };
    // Bound apart from the table because these items also show a check mark and their action needs
    // the id.
    for (int id : {ID_ALIGN_TOP, ID_ALIGN_CENTRE, ID_ALIGN_BOTTOM}) {
        container->Bind(
            wxEVT_MENU, [container, id](wxCommandEvent&) { AlignCells(container, id); }, id);
        container->Bind(
            wxEVT_UPDATE_UI,
            [container, id](wxUpdateUIEvent& event) {
                event.Enable(CaretInTable(container, true));
                event.Check(CellAlignedAs(container, id));
            },
            id);
    }
    for (const auto& command : commands) {
        // Copied into locals so that the handlers capture the pointers by value; the table itself
        // ends with this function.
        auto run = command.run;
        auto enabled = command.enabled;
        container->Bind(
            wxEVT_MENU, [container, run](wxCommandEvent&) { run(container); }, command.id);
        // Update events arrive again and again while the program is idle, so the tests must be
        // quick and must not change the document.
        container->Bind(
            wxEVT_UPDATE_UI,
            [container, enabled](wxUpdateUIEvent& event) { event.Enable(enabled(container)); }, command.id);
    }
}
