#include "richtextutils/RichTextTableUtils.h"

#include <wx/intl.h>
#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <vector>

wxRichTextTable* CloneTable(wxRichTextTable* table)
{
    auto* clone = wxStaticCast(table->Clone(), wxRichTextTable);
    clone->SetParent(table->GetParent());
    return clone;
}

void ReplaceTableWithUndo(wxRichTextCtrl* control, wxRichTextTable* table, wxRichTextTable* clone,
                          const wxString& undoName)
{
    wxRichTextBuffer& buffer = control->GetBuffer();
    auto* action = new wxRichTextAction(nullptr, undoName, wxRICHTEXT_CHANGE_OBJECT, &buffer,
                                        table->GetParentContainer(), control);
    action->SetPosition(table->GetRange().GetStart());
    action->SetRange(table->GetRange());
    action->SetOldAndNewObjects(table, clone);
    buffer.SubmitAction(action);
}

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
    control->BeginSuppressUndo();
    const bool added = clone->AddRows(afterRow + 1, count, cellAttributes);
    control->EndSuppressUndo();
    if (!added) {
        delete clone;
        return nullptr;
    }
    const int model = afterRow < 0 ? 0 : afterRow;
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

void ClearTableCells(wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    if (!table)
        return;
    for (int row = block.RowStart(); row <= block.RowEnd(); ++row) {
        for (int column = block.ColStart(); column <= block.ColEnd(); ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell)
                continue;
            wxRichTextAttr attributes;
            if (!cell->GetChildren().IsEmpty())
                attributes = cell->GetChildren().GetFirst()->GetData()->GetAttributes();
            if (attributes.GetParagraphStyleName().empty())
                attributes.SetParagraphStyleName(wxS("Normal"));
            cell->DeleteChildren();
            auto* paragraph = new wxRichTextParagraph(wxEmptyString, cell, &attributes);
            cell->AppendChild(paragraph);
            cell->UpdateRanges();
            cell->Invalidate(wxRICHTEXT_ALL);
        }
    }
    table->UpdateRanges();
}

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
            if (hidden)
                continue;
            const int rowEnd = std::min(rows, row + std::max(cell->GetRowSpan(), 1));
            const int columnEnd = std::min(columns, column + std::max(cell->GetColSpan(), 1));
            for (int r = row; r < rowEnd; ++r)
                for (int c = column; c < columnEnd; ++c)
                    if (r != row || c != column)
                        covered[at(r, c)] = true;
        }
}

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

bool SetTableCellStyle(wxRichTextTable* table, const wxRichTextSelection& selection,
                       const wxRichTextAttr& oldStyle, const wxRichTextAttr& newStyle, int flags)
{
    if (!table || selection.GetContainer() != table)
        return false;
    wxRichTextAttr toRemove = oldStyle;
    wxRichTextRemoveStyle(toRemove, newStyle);
    wxRichTextBuffer* buffer = table->GetBuffer();
    wxRichTextCtrl* control = buffer ? buffer->GetRichTextCtrl() : nullptr;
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
