#pragma once

// A buffer holding nothing but a table of the given size, in a paragraph of its own as the editor
// writes tables; no control is needed.

#include <wx/richtext/richtextbuffer.h>

#include <string>

namespace quobe::test {

inline wxRichTextTable* MakeOnlyTable(wxRichTextBuffer& buffer, int rows, int columns)
{
    buffer.DeleteChildren();
    auto* holder = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(holder);
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(rows, columns);
    holder->AppendChild(table);
    buffer.UpdateRanges();
    return table;
}

// The first table standing in a paragraph of the buffer's own, or null.
inline wxRichTextTable* FirstTableIn(wxRichTextBuffer& buffer)
{
    for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext())
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext())
                if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable))
                    return table;
    return nullptr;
}

// The table as text: rows split by " / ", cells by "|"; a covered cell is "-", a merged one shows its
// span as {rows x columns}, a cell's paragraphs are joined by "+". "no table" without one.
inline std::string TableLayout(wxRichTextTable* table)
{
    if (!table)
        return "no table";
    std::string layout;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        if (row)
            layout += " / ";
        for (int column = 0; column < table->GetColumnCount(); ++column) {
            if (column)
                layout += "|";
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell->IsShown()) {
                layout += "-";
                continue;
            }
            wxString text = cell->GetTextForRange(cell->GetOwnRange());
            text.Replace("\n", "+");
            layout += text.utf8_string();
            if (cell->GetRowSpan() > 1 || cell->GetColSpan() > 1)
                layout += "{" + std::to_string(cell->GetRowSpan()) + "x" + std::to_string(cell->GetColSpan()) + "}";
        }
    }
    return layout;
}

} // namespace quobe::test
