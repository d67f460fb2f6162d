#pragma once

// Which cells of a table lie under another cell's row or column span: the writers leave them out
// (HTML) or write them as covered cells (OpenDocument).

#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <vector>

// Row by row, one flag per cell: non-zero when a span of an earlier cell covers it.
inline std::vector<char> CoveredTableCells(wxRichTextTable* table)
{
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    std::vector<char> covered(static_cast<size_t>(rows) * columns, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            wxRichTextCell* cell = table->GetCell(r, c);
            if (!cell || covered[r * columns + c])
                continue;
            const int rowSpan = std::max(1, cell->GetRowSpan());
            const int colSpan = std::max(1, cell->GetColSpan());
            for (int rr = r; rr < std::min(rows, r + rowSpan); ++rr)
                for (int cc = c; cc < std::min(columns, c + colSpan); ++cc)
                    if (rr != r || cc != c)
                        covered[rr * columns + cc] = 1;
        }
    return covered;
}
