#pragma once

// Laying out a long table after typing in a cell in time proportional to the cell's row. The toolkit's
// table layout lays every cell out three times on every key (once to measure it, once at its column's
// width, once at its row's height), and the paragraph holding the table asks for that layout twice.
// When an edit leaves every column as wide as it was, only the rows of the edited cells can change
// height, and everything below them only moves: the helpers here do that much, with the lines,
// positions and sizes the toolkit's own layout gives.

#include <wx/richtext/richtextbuffer.h>

#include <vector>

// How narrow and how wide each cell of one table can be, as the toolkit's table layout measures the
// cells before it shares the table's width out between the columns. Kept from one key to the next, so
// that an edit measures the cells it changed and not the whole table again.
class RichTextTableMeasures
{
public:
    // The measures of another table, or of this one after the toolkit laid it out again, are of no use.
    void Forget();
    // True when these are the measures of this table, with the same cells.
    bool Holds(const wxRichTextTable& table) const;
    // Measures every laid-out cell of the table from what its paragraphs measured when they were last
    // laid out; false when a cell that is laid out holds something other than paragraphs.
    bool Measure(wxRichTextTable& table, wxDC& dc, wxRichTextDrawingContext& context);
    void Set(int row, int column, int narrowest, int widest);
    // The narrowest and widest each column's cells need (a cell measured as 0 counts for nothing).
    void ColumnNeeds(std::vector<int>& narrowest, std::vector<int>& widest) const;

private:
    const wxRichTextTable* m_table = nullptr;
    int m_columns = 0;
    std::vector<const wxRichTextObject*> m_cells;
    std::vector<int> m_narrowest;
    std::vector<int> m_widest;
};

// The widths the toolkit gives the columns of a table without set widths, spans or unwrapped cells,
// from what each column needs at least and at most and the width there is for the columns (the
// table's width less its margins and the spaces between columns): each its widest when all fit,
// otherwise each its narrowest and an equal share of what is left, the last column the rest, and when
// even the narrowest do not fit, equal parts.
std::vector<int> AutomaticTableColumnWidths(const std::vector<int>& narrowest, const std::vector<int>& widest,
                                            int available);

// True when the paragraph holds an object that lays itself out (a table, a text box, a field).
bool RichTextParagraphHoldsObjects(const wxRichTextParagraph& paragraph);

// Lays out a top-level paragraph that holds nothing but a table whose cells were edited, as the
// toolkit's LayoutToBestSize of the paragraph would (`boxAttr`, `availableSpace`, `rect` and `style`
// being what that call would be given): the edited cells are measured again, and when the columns keep
// their widths, the rows of the edited cells are laid out again, the rows below moved, and the table
// and the paragraph given their new heights. False, with the paragraph to be laid out by the toolkit,
// when the columns change, or for what this does not handle: merged or hidden cells, set widths,
// unwrapped cells, a paragraph with bullets, alignment, box attributes or more than the table, a
// paragraph or table not where it was laid out, a table never laid out.
bool LayOutEditedTableParagraph(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context,
                                const wxRichTextAttr& boxAttr, const wxRect& availableSpace, const wxRect& rect,
                                int style, RichTextTableMeasures& measures);
