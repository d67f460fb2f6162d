/*
 * Moves the formatting of a block of cells, and of the table around it, into a plain record and
 * writes an edited record back. FromTable fills the record, and ApplyToTable takes that record's
 * earlier state as a second argument. Borders, padding, background, wrapping and the header and
 * footer settings are written only where the two states differ, while the texts, table attributes
 * and valid column widths are written every time. An edge between two cells can be stored on
 * either of them, so the border helpers look at both when reading and leave one owner when
 * writing. A border without a valid width means "no change" throughout.
 */
#include "richtextutils/tables/wxRichTextTablePropertiesData.h"

namespace {

// The order matters because Facing uses these values as array indexes.
enum Side
{
    Top,
    Bottom,
    Left,
    Right
};

// Returns a reference into the borders, so callers can both read and overwrite the side. Any value
// other than the first three falls through to the right border.
wxTextAttrBorder& BorderOf(wxTextAttrBorders& borders, int side)
{
    switch (side) {
    case Top:
        return borders.GetTop();
    case Bottom:
        return borders.GetBottom();
    case Left:
        return borders.GetLeft();
    default:
        return borders.GetRight();
    }
}

// The entries follow the order of Side: Top (0) gives Bottom, Bottom (1) gives Top, Left (2) gives
// Right and Right (3) gives Left.
int Facing(int side)
{
    static const int facing[] = {Bottom, Top, Right, Left};
    return facing[side];
}

// Positions outside the table give null instead of reaching GetCell. Callers depend on this when
// they step off an edge: going up from row 0 asks for row -1 and gets no neighbour.
wxRichTextCell* CellAt(wxRichTextTable* table, int row, int column)
{
    if (row < 0 || column < 0 || row >= table->GetRowCount() || column >= table->GetColumnCount())
        return nullptr;
    return table->GetCell(row, column);
}

// Treats a hidden cell like a missing one, so its borders are neither read nor cleared as a
// neighbour's.
wxRichTextCell* ShownCellAt(wxRichTextTable* table, int row, int column)
{
    wxRichTextCell* cell = CellAt(table, row, column);
    return cell && cell->IsShown() ? cell : nullptr;
}

// Changes the caller's own row and column. The callers here pass by-value parameters, so their
// surrounding loops are not disturbed.
void StepAcross(int side, int& row, int& column)
{
    if (side == Top)
        --row;
    else if (side == Bottom)
        ++row;
    else if (side == Left)
        --column;
    else
        ++column;
}

// The flags are compared as well as the values, so an unset border differs from one explicitly set
// to the same numbers. The width flags hold the unit: 1 pixel and 1 tenth of a millimetre are not
// the same line.
bool SameBorder(const wxTextAttrBorder& a, const wxTextAttrBorder& b)
{
    return a.GetFlags() == b.GetFlags() && a.GetStyle() == b.GetStyle() && a.GetColourLong() == b.GetColourLong() &&
           a.GetWidth().GetValue() == b.GetWidth().GetValue() && a.GetWidth().GetFlags() == b.GetWidth().GetFlags();
}

// The cell's own line on the side, or the neighbour's facing one when the cell has none.
wxTextAttrBorder Candidate(wxRichTextTable* table, wxRichTextCell* cell, int row, int column, int side)
{
    // This is a copy, so callers can compare or store it without touching the cell.
    wxTextAttrBorder candidate = BorderOf(cell->GetAttributes().GetTextBoxAttr().GetBorder(), side);
    // The width alone decides whether the cell has its own line. A cell with a valid width wins
    // even when the neighbour stores a different line on the same edge.
    if (!candidate.GetWidth().IsValid()) {
        StepAcross(side, row, column);
        if (wxRichTextCell* neighbour = ShownCellAt(table, row, column))
            candidate = BorderOf(neighbour->GetAttributes().GetTextBoxAttr().GetBorder(), Facing(side));
    }
    return candidate;
}

// Gathers one kind of line over several cells: the first candidate is kept (no width reads as no
// line), and any disagreement leaves the line at no change.
class LineGatherer
{
public:
    // Results go straight into the referenced border, which must outlive the gatherer and start
    // out unset. If no cell is ever added it stays unset and so reads as no change.
    explicit LineGatherer(wxTextAttrBorder& stored) : m_stored(stored) {}
    void Add(const wxTextAttrBorder& candidate)
    {
        // A disagreement is final. Without this check a later cell would be compared with the
        // border that was just reset.
        if (m_differs)
            return;
        if (!m_seen) {
            m_seen = true;
            m_first = candidate;
            m_stored = candidate;
            if (!m_stored.GetWidth().IsValid()) {
                m_stored.SetStyle(wxTEXT_BOX_ATTR_BORDER_NONE);
                m_stored.SetWidth(wxTextAttrDimension(0, wxTEXT_ATTR_UNITS_PIXELS));
            }
            return;
        }
        if (!SameBorder(candidate, m_stored)) {
            m_differs = true;
            // Resetting removes the valid width, which is what ApplyToTable tests before it writes
            // a line, so cells with differing lines keep them unless the user picks a new one.
            m_stored.Reset();
        }
    }

private:
    wxTextAttrBorder& m_stored;
    wxTextAttrBorder m_first;
    bool m_seen = false;
    bool m_differs = false;
};

// The cells along one outer side of the block, in order.
template <typename Visit>
void ForEachAlongSide(const wxRichTextTablePropertiesData& data, int side, Visit visit)
{
    // End rows and columns are inclusive. Corner cells are visited once for each of the two sides
    // they lie on; a single-cell block is visited by all four.
    if (side == Top || side == Bottom) {
        const int row = side == Top ? data.m_startRow : data.m_endRow;
        for (int column = data.m_startColumn; column <= data.m_endColumn; ++column)
            visit(row, column);
    } else {
        const int column = side == Left ? data.m_startColumn : data.m_endColumn;
        for (int row = data.m_startRow; row <= data.m_endRow; ++row)
            visit(row, column);
    }
}

// A line with no style setting erases the target completely instead of storing an empty line
// there.
void SetOrClear(wxTextAttrBorder& target, const wxTextAttrBorder& line)
{
    if (line.HasStyle())
        target = line;
    else
        target.Reset();
}

// Units sit in the flags, so 10 pixels and 10 tenths of a millimetre differ, and so do an unset
// dimension and an explicit zero.
bool SameDimension(const wxTextAttrDimension& a, const wxTextAttrDimension& b)
{
    return a.GetValue() == b.GetValue() && a.GetFlags() == b.GetFlags();
}

} // namespace

wxRichTextTablePropertiesData& wxRichTextTablePropertiesData::operator=(const wxRichTextTablePropertiesData& other)
{
    // Needed for correctness, since clearing m_columnWidths below would otherwise destroy the very
    // entries about to be copied.
    if (this == &other)
        return *this;
    m_startColumn = other.m_startColumn;
    m_endColumn = other.m_endColumn;
    m_startRow = other.m_startRow;
    m_endRow = other.m_endRow;
    m_tableAttr = other.m_tableAttr;
    m_outerBordersAttr = other.m_outerBordersAttr;
    m_innerBordersAttr = other.m_innerBordersAttr;
    for (int i = 0; i < 4; ++i)
        m_cellPadding[i] = other.m_cellPadding[i];
    m_collapseBorders = other.m_collapseBorders;
    m_wrapText = other.m_wrapText;
    m_backgroundColour = other.m_backgroundColour;
    m_columnWidths.clear();
    // Each entry is owned through a unique pointer, so the objects are cloned and the two records
    // never share a width. Entries must not be null.
    for (const auto& width : other.m_columnWidths)
        m_columnWidths.push_back(std::make_unique<wxRichTextTableColumnWidthData>(*width));
    m_headerRows = other.m_headerRows;
    m_footerRows = other.m_footerRows;
    m_cellHeaders = other.m_cellHeaders;
    m_title = other.m_title;
    m_description = other.m_description;
    m_notes = other.m_notes;
    return *this;
}

// Widths are compared by content, not by pointer, and the size check first keeps the indexing in
// range. The block's row and column limits take no part in the comparison.
bool wxRichTextTablePropertiesData::operator==(const wxRichTextTablePropertiesData& other) const
{
    if (m_columnWidths.size() != other.m_columnWidths.size())
        return false;
    for (size_t i = 0; i < m_columnWidths.size(); ++i)
        if (!SameDimension(m_columnWidths[i]->m_width, other.m_columnWidths[i]->m_width))
            return false;
    for (int i = 0; i < 4; ++i)
        if (!SameDimension(m_cellPadding[i], other.m_cellPadding[i]))
            return false;
    return m_tableAttr == other.m_tableAttr && m_outerBordersAttr == other.m_outerBordersAttr &&
           m_innerBordersAttr == other.m_innerBordersAttr && m_collapseBorders == other.m_collapseBorders &&
           m_wrapText == other.m_wrapText && m_backgroundColour == other.m_backgroundColour &&
           m_headerRows == other.m_headerRows && m_footerRows == other.m_footerRows &&
           m_cellHeaders == other.m_cellHeaders && m_title == other.m_title &&
           m_description == other.m_description && m_notes == other.m_notes;
}

// End indexes are inclusive: a table of 3 rows and 4 columns is whole when the block runs from 0
// to 2 and from 0 to 3.
bool wxRichTextTablePropertiesData::IsWholeTable(const wxRichTextTable* table) const
{
    return m_startColumn == 0 && m_endColumn == table->GetColumnCount() - 1 && m_startRow == 0 &&
           m_endRow == table->GetRowCount() - 1;
}

// Reads the table without changing it. The block limits are stored first because the border and
// cell loops below run on them. m_columnWidths is not filled here.
bool wxRichTextTablePropertiesData::FromTable(wxRichTextTable* table, const wxRichTextTableBlock& block)
{
    m_startColumn = block.ColStart();
    m_endColumn = block.ColEnd();
    m_startRow = block.RowStart();
    m_endRow = block.RowEnd();

    const wxRichTextProperties& properties = table->GetProperties();
    m_title = properties.GetPropertyString(wxS("TableTitle"));
    m_description = properties.GetPropertyString(wxS("Description"));
    m_notes = properties.GetPropertyString(wxS("Notes"));
    // When the property is absent the member keeps the value it already had; the same holds for
    // the footer rows.
    if (properties.HasProperty(wxS("HeaderRows")))
        m_headerRows = properties.GetPropertyLong(wxS("HeaderRows"));
    if (properties.HasProperty(wxS("FooterRows")))
        m_footerRows = properties.GetPropertyLong(wxS("FooterRows"));

    m_tableAttr = table->GetAttributes();
    const wxTextBoxAttr& tableBox = m_tableAttr.GetTextBoxAttr();
    m_collapseBorders = tableBox.HasCollapseBorders() && tableBox.GetCollapseBorders() == wxTEXT_BOX_ATTR_COLLAPSE_FULL;

    // Starting from empty attributes matters: a side with no shown cell then stays without a
    // width, and ApplyToTable leaves it alone.
    m_outerBordersAttr = wxRichTextAttr();
    wxTextAttrBorders& outer = m_outerBordersAttr.GetTextBoxAttr().GetBorder();
    for (int side : {Top, Bottom, Left, Right}) {
        LineGatherer gatherer(BorderOf(outer, side));
        ForEachAlongSide(*this, side, [&](int row, int column) {
            if (wxRichTextCell* cell = ShownCellAt(table, row, column))
                gatherer.Add(Candidate(table, cell, row, column, side));
        });
    }

    m_innerBordersAttr = wxRichTextAttr();
    wxTextAttrBorders& inner = m_innerBordersAttr.GetTextBoxAttr().GetBorder();
    // Inner lines have no slots of their own, so the left border holds the vertical lines and the
    // top border the horizontal ones. ApplyToTable relies on the same convention.
    LineGatherer vertical(inner.GetLeft());
    LineGatherer horizontal(inner.GetTop());
    for (int row = m_startRow; row <= m_endRow; ++row)
        for (int column = m_startColumn; column <= m_endColumn; ++column) {
            wxRichTextCell* cell = ShownCellAt(table, row, column);
            if (!cell)
                continue;
            // Taking only right and bottom edges, and skipping the last column and row, meets each
            // inner edge once. A block of 2 rows and 3 columns with all cells shown gives 4
            // vertical and 3 horizontal edges; a single cell gives none.
            if (column != m_endColumn)
                vertical.Add(Candidate(table, cell, row, column, Right));
            if (row != m_endRow)
                horizontal.Add(Candidate(table, cell, row, column, Bottom));
        }

    // Spacing, background and wrapping come from the block's top-right cell.
    if (wxRichTextCell* cell = CellAt(table, m_startRow, m_endColumn)) {
        const wxRichTextAttr& attr = cell->GetAttributes();
        const wxTextAttrDimensions& padding = attr.GetTextBoxAttr().GetPadding();
        // The order left, top, right, bottom is fixed by the indexes of m_cellPadding and must
        // match the one ApplyToTable writes.
        const wxTextAttrDimension* sides[] = {&padding.GetLeft(), &padding.GetTop(), &padding.GetRight(),
                                              &padding.GetBottom()};
        for (int i = 0; i < 4; ++i)
            m_cellPadding[i] =
                sides[i]->IsValid() ? *sides[i] : wxTextAttrDimension(0, wxTEXT_ATTR_UNITS_TENTHS_MM);
        // White stands in for a missing background. It does not reach the cells by itself, because
        // ApplyToTable writes the colour only if it differs from the initial one.
        m_backgroundColour = attr.HasBackgroundColour() && attr.GetBackgroundColour().IsOk()
                                 ? attr.GetBackgroundColour()
                                 : *wxWHITE;
        const wxTextBoxAttr& box = attr.GetTextBoxAttr();
        if (box.HasWhitespaceMode() && box.GetWhitespaceMode() == wxTEXT_BOX_ATTR_WHITESPACE_NO_WRAP)
            m_wrapText = false;
    }

    int cells = 0;
    int headers = 0;
    for (int row = m_startRow; row <= m_endRow; ++row)
        for (int column = m_startColumn; column <= m_endColumn; ++column)
            if (wxRichTextCell* cell = CellAt(table, row, column)) {
                ++cells;
                const wxRichTextProperties& cellProperties = cell->GetProperties();
                if (cellProperties.HasProperty(wxS("CellHeader")) && cellProperties.GetPropertyBool(wxS("CellHeader")))
                    ++headers;
            }
    // 1 means every cell is a header, 0 means none is, and 2 means mixed or no cells. With 6 cells
    // of which 2 are headers the result is 2, which ApplyToTable never writes.
    m_cellHeaders = cells == 0 ? 2 : headers == cells ? 1 : headers == 0 ? 0 : 2;
    return true;
}

bool wxRichTextTablePropertiesData::ApplyToTable(wxRichTextTable* table,
                                                 const wxRichTextTablePropertiesData& initial) const
{
    wxRichTextProperties& properties = table->GetProperties();
    properties.SetProperty(wxS("TableTitle"), m_title);
    properties.SetProperty(wxS("Description"), m_description);
    properties.SetProperty(wxS("Notes"), m_notes);
    // Written only on a change, so a table without the property does not gain one just from being
    // applied.
    if (m_headerRows != initial.m_headerRows)
        properties.SetProperty(wxS("HeaderRows"), static_cast<long>(m_headerRows));
    if (m_footerRows != initial.m_footerRows)
        properties.SetProperty(wxS("FooterRows"), static_cast<long>(m_footerRows));

    table->GetAttributes() = m_tableAttr;
    // Must follow the assignment above, which replaces all table attributes, including the
    // collapse mode.
    table->GetAttributes().GetTextBoxAttr().SetCollapseBorders(
        m_collapseBorders ? wxTEXT_BOX_ATTR_COLLAPSE_FULL : wxTEXT_BOX_ATTR_COLLAPSE_NONE);

    // The index counts columns from the table's left edge, not the block's, and the width goes to
    // every row. An invalid width leaves the column alone, while a valid zero clears the cells'
    // own widths.
    for (size_t k = 0; k < m_columnWidths.size(); ++k) {
        const wxTextAttrDimension& width = m_columnWidths[k]->m_width;
        if (!width.IsValid())
            continue;
        for (int row = 0; row < table->GetRowCount(); ++row)
            if (wxRichTextCell* cell = CellAt(table, row, static_cast<int>(k))) {
                wxTextAttrDimension& cellWidth = cell->GetAttributes().GetTextBoxAttr().GetWidth();
                if (width.GetValue() != 0)
                    cellWidth = width;
                else
                    cellWidth = wxTextAttrDimension();
            }
    }

    auto cellBorders = [](wxRichTextCell* cell) -> wxTextAttrBorders& {
        return cell->GetAttributes().GetTextBoxAttr().GetBorder();
    };
    // The four sides are compared together, so changing only the top line also rewrites the other
    // sides that have a valid width.
    if (!(m_outerBordersAttr == initial.m_outerBordersAttr)) {
        const wxTextAttrBorders& outer = m_outerBordersAttr.GetTextBoxAttr().GetBorder();
        for (int side : {Top, Bottom, Left, Right}) {
            const wxTextAttrBorder& line = BorderOf(const_cast<wxTextAttrBorders&>(outer), side);
            if (!line.GetWidth().IsValid())
                continue;
            ForEachAlongSide(*this, side, [&](int row, int column) {
                wxRichTextCell* cell = CellAt(table, row, column);
                if (!cell)
                    return;
                SetOrClear(BorderOf(cellBorders(cell), side), line);
                StepAcross(side, row, column);
                // The neighbour's facing line is dropped so that the edge has one owner.
                // Otherwise, after a line is cleared here, Candidate would fall back to the
                // neighbour's old one and the border would seem to return.
                if (wxRichTextCell* neighbour = ShownCellAt(table, row, column))
                    BorderOf(cellBorders(neighbour), Facing(side)).Reset();
            });
        }
    }
    if (!(m_innerBordersAttr == initial.m_innerBordersAttr)) {
        const wxTextAttrBorders& inner = m_innerBordersAttr.GetTextBoxAttr().GetBorder();
        for (int row = m_startRow; row <= m_endRow; ++row)
            for (int column = m_startColumn; column <= m_endColumn; ++column) {
                wxRichTextCell* cell = CellAt(table, row, column);
                if (!cell)
                    continue;
                // Each inner edge is stored on the cell to its left or above it, and the opposite
                // cell's copy is cleared for the same reason as on the outer sides.
                if (column != m_endColumn && inner.GetLeft().GetWidth().IsValid()) {
                    SetOrClear(cellBorders(cell).GetRight(), inner.GetLeft());
                    if (wxRichTextCell* right = ShownCellAt(table, row, column + 1))
                        cellBorders(right).GetLeft().Reset();
                }
                if (row != m_endRow && inner.GetTop().GetWidth().IsValid()) {
                    SetOrClear(cellBorders(cell).GetBottom(), inner.GetTop());
                    if (wxRichTextCell* below = ShownCellAt(table, row + 1, column))
                        cellBorders(below).GetTop().Reset();
                }
            }
    }

    bool paddingChanged = false;
    // One changed side causes all four to be written to every cell in the block. If only the left
    // goes from 0 to 20, the cells also take the record's top, right and bottom values.
    for (int i = 0; i < 4; ++i)
        paddingChanged = paddingChanged || !SameDimension(m_cellPadding[i], initial.m_cellPadding[i]);
    for (int row = m_startRow; row <= m_endRow; ++row)
        for (int column = m_startColumn; column <= m_endColumn; ++column) {
            wxRichTextCell* cell = CellAt(table, row, column);
            if (!cell)
                continue;
            wxRichTextAttr& attr = cell->GetAttributes();
            wxTextBoxAttr& box = attr.GetTextBoxAttr();
            if (paddingChanged) {
                box.GetPadding().GetLeft() = m_cellPadding[0];
                box.GetPadding().GetTop() = m_cellPadding[1];
                box.GetPadding().GetRight() = m_cellPadding[2];
                box.GetPadding().GetBottom() = m_cellPadding[3];
            }
            if (m_backgroundColour != initial.m_backgroundColour) {
                if (m_backgroundColour.IsOk())
                    attr.SetBackgroundColour(m_backgroundColour);
                else
                    attr.SetFlags(attr.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
            }
            if (m_wrapText != initial.m_wrapText) {
                if (m_wrapText) {
                    // The flag has to be removed after the mode is set, since setting the mode
                    // raises it again. The cell then carries no whitespace setting at all.
                    box.SetWhitespaceMode(wxTEXT_BOX_ATTR_WHITESPACE_NONE);
                    box.RemoveFlag(wxTEXT_BOX_ATTR_WHITESPACE);
                } else
                    box.SetWhitespaceMode(wxTEXT_BOX_ATTR_WHITESPACE_NO_WRAP);
            }
            // Clearing the header state stores an explicit false instead of removing the property.
            // FromTable counts both as not a header.
            if (m_cellHeaders != initial.m_cellHeaders && m_cellHeaders != 2)
                cell->GetProperties().SetProperty(wxS("CellHeader"), m_cellHeaders == 1);
        }
    return true;
}
