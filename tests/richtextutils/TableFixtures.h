#pragma once

// A buffer holding nothing but a table of the given size, in a paragraph of its own as the editor
// writes tables; no control is needed.

#include <wx/richtext/richtextbuffer.h>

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

} // namespace quobe::test
