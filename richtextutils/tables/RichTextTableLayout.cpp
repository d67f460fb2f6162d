/*
 * Lays a paragraph that holds just a table out again after an edit in some of its cells, without
 * the toolkit laying out the whole table. A store of the cells' least and greatest widths survives
 * from one edit to the next. The edited cells are measured afresh into it, and the column widths
 * worked out from it are compared with those the table already has. If they agree, the edited rows
 * are laid out and the rows below them moved; if not, the toolkit lays out the whole paragraph.
 * Before any of this, a chain of checks turns down tables whose geometry cannot be followed.
 */
#include "richtextutils/tables/RichTextTableLayout.h"

#include "richtextutils/RichTextIncrementalLayout.h"

#include <algorithm>
#include <numeric>

namespace {

// Cells this layout can place as the toolkit does: shown, spanning nothing, with no set width and
// wrapping their text (widths and unwrapped cells enter the toolkit's shares in ways not followed here).
bool PlainCell(const wxRichTextCell* cell)
{
    if (!cell || !cell->IsShown() || cell->GetColSpan() != 1 || cell->GetRowSpan() != 1)
        return false;
    const wxTextBoxAttr& box = cell->GetAttributes().GetTextBoxAttr();
    return !box.GetWidth().IsValid() &&
           !(box.HasWhitespaceMode() && box.GetWhitespaceMode() == wxTEXT_BOX_ATTR_WHITESPACE_NO_WRAP);
}

// A cell the edit invalidated, or one whose paragraphs have no lines (a copy of a laid-out cell keeps
// its size but not its lines).
bool Edited(const wxRichTextCell* cell)
{
    // A negative cached width counts as edited too, since such a cell has no usable size to keep.
    if (cell->GetInvalidRange() != wxRICHTEXT_NONE || cell->GetCachedSize().x < 0)
        return true;
    for (auto node = cell->GetChildren().GetFirst(); node; node = node->GetNext()) {
        const auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        // A hidden paragraph without lines does not count, or a cell holding one would look edited
        // at every pass.
        if (paragraph && paragraph->IsShown() && paragraph->GetLines().empty())
            return true;
    }
    return false;
}

// The tallest cached height in the row. The cells are read without a null test, so the caller must
// have checked the table's cells first, and the row must be laid out already.
int RowHeight(const wxRichTextTable& table, int row)
{
    int height = 0;
    for (int column = 0; column < table.GetColumnCount(); ++column)
        height = std::max(height, table.GetCell(row, column)->GetCachedSize().y);
    return height;
}

} // namespace

// With the table pointer null, Holds answers false for every table, so the next user has to
// measure again.
void RichTextTableMeasures::Forget()
{
    m_table = nullptr;
    m_columns = 0;
    m_cells.clear();
    m_narrowest.clear();
    m_widest.clear();
}

// Compares which cells stand where, not what they contain. A row added, removed or replaced by
// clones makes the store stale, while typing in a cell leaves it valid; the caller must then bring
// that cell up to date through Set.
bool RichTextTableMeasures::Holds(const wxRichTextTable& table) const
{
    // The size test also keeps the index in the loop below within m_cells.
    if (m_table != &table || m_columns != table.GetColumnCount() ||
        m_cells.size() != static_cast<size_t>(table.GetRowCount()) * static_cast<size_t>(m_columns))
        return false;
    size_t index = 0;
    for (int row = 0; row < table.GetRowCount(); ++row)
        for (int column = 0; column < m_columns; ++column)
            if (m_cells[index++] != table.GetCell(row, column))
                return false;
    return true;
}

// Works in local vectors and hands them to the members at the very end, so a false answer leaves
// the store forgotten rather than half filled. Edited cells keep a width of 0 here and need a call
// to Set before ColumnNeeds means anything for their columns.
bool RichTextTableMeasures::Measure(wxRichTextTable& table, wxDC& dc, wxRichTextDrawingContext& context)
{
    Forget();
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    std::vector<const wxRichTextObject*> cells;
    // One entry per cell, row after row: with 3 columns, the cell at row 2 and column 1 has index
    // 2 * 3 + 1 = 7. Set and ColumnNeeds count on the same order.
    std::vector<int> narrowest(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0);
    std::vector<int> widest(narrowest.size(), 0);
    cells.reserve(narrowest.size());
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            wxRichTextCell* cell = table.GetCell(row, column);
            if (!PlainCell(cell))
                return false;
            // Stored before the test for an edit, so that m_cells has an entry for edited cells as
            // well and the indexes stay in step with the widths.
            cells.push_back(cell);
            if (Edited(cell))
                continue;
            // A cell laid out at no set width measures as the widest of its paragraphs' least and
            // greatest widths with its margins, and a paragraph's are the same at any width it was laid
            // out at: what the cell measured before its column's width was known is still there.
            int least = 0;
            int most = 0;
            for (auto node = cell->GetChildren().GetFirst(); node; node = node->GetNext()) {
                auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
                // A child that is no paragraph has widths this sum does not know, so the whole
                // measurement is given up.
                if (!paragraph)
                    return false;
                if (!paragraph->IsShown())
                    continue;
                least = std::max(least, paragraph->GetMinSize().x);
                most = std::max(most, paragraph->GetMaxSize().x);
            }
            // Adjusted on a copy, which leaves the cell's own attributes untouched.
            wxRichTextAttr attr(cell->GetAttributes());
            cell->AdjustAttributes(attr, context);
            const size_t index = cells.size() - 1;
            narrowest[index] = RichTextBoxOuterSize(dc, table.GetBuffer(), attr, least, 0).x;
            widest[index] = RichTextBoxOuterSize(dc, table.GetBuffer(), attr, most, 0).x;
        }
    m_table = &table;
    m_columns = columns;
    m_cells = std::move(cells);
    m_narrowest = std::move(narrowest);
    m_widest = std::move(widest);
    return true;
}

void RichTextTableMeasures::Set(int row, int column, int narrowest, int widest)
{
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
    // Does nothing when the store is empty. The row and column must lie in the table measured: a
    // column past the last would fall on an entry of the next row.
    if (index < m_narrowest.size()) {
        m_narrowest[index] = narrowest;
        m_widest[index] = widest;
    }
}

// Each column needs as much as its most demanding cell. An empty store has no entries, so the
// remainder by m_columns is never taken when that is 0.
void RichTextTableMeasures::ColumnNeeds(std::vector<int>& narrowest, std::vector<int>& widest) const
{
    narrowest.assign(static_cast<size_t>(m_columns), 0);
    widest.assign(static_cast<size_t>(m_columns), 0);
    for (size_t index = 0; index < m_narrowest.size(); ++index) {
        const size_t column = index % static_cast<size_t>(m_columns);
        narrowest[column] = std::max(narrowest[column], m_narrowest[index]);
        widest[column] = std::max(widest[column], m_widest[index]);
    }
}

// Columns get their widest widths if those fit, and are not stretched beyond them. Otherwise each
// gets its narrowest width plus an equal share of what is left. For narrowest 30 and 50 and widest
// 100 and 200: 400 available gives 100 and 200; 201 leaves 121, a share of 60 with 1 over, so 90
// and 111; 60 is 20 too few, the share is -10, and both get 30. Lists of unequal length give
// zeros.
std::vector<int> AutomaticTableColumnWidths(const std::vector<int>& narrowest, const std::vector<int>& widest,
                                            int available)
{
    const int count = static_cast<int>(narrowest.size());
    std::vector<int> widths(narrowest.size(), 0);
    if (count == 0 || widest.size() != narrowest.size())
        return widths;
    int needed = 0;
    for (int column = 0; column < count; ++column) {
        // The narrowest width takes part as well, so a widest width below it cannot shrink the
        // column.
        widths[static_cast<size_t>(column)] = std::max({0, narrowest[static_cast<size_t>(column)],
                                                        widest[static_cast<size_t>(column)]});
        needed += widths[static_cast<size_t>(column)];
    }
    if (needed <= available)
        return widths;
    // Short of room the widest widths are no longer asked for; the division rounds towards zero, as
    // the toolkit's does, so a shortfall of less than one pixel a column falls on the last column.
    const int least = std::accumulate(narrowest.begin(), narrowest.end(), 0,
                                      [](int sum, int width) { return sum + std::max(0, width); });
    const int left = available - least;
    int share = left / count;
    int remainder = left - share * count;
    // Tests the rounded share, not what is left: narrowest widths of 30 and 50 in 79 pixels leave
    // -1, the share is 0 and the remainder -1, which gives 30 and 49. Here the narrowest widths
    // are dropped altogether and the room is divided evenly.
    if (share < 0) {
        share = available / count;
        remainder = available - share * count;
        std::fill(widths.begin(), widths.end(), share);
    } else {
        for (int column = 0; column < count; ++column)
            widths[static_cast<size_t>(column)] = std::max(0, narrowest[static_cast<size_t>(column)]) + share;
    }
    widths.back() += remainder;
    return widths;
}

// Looks at the paragraph's direct children for a composite object, such as a table or text box;
// plain text and images do not count.
bool RichTextParagraphHoldsObjects(const wxRichTextParagraph& paragraph)
{
    for (auto node = paragraph.GetChildren().GetFirst(); node; node = node->GetNext())
        if (wxDynamicCast(node->GetData(), wxRichTextCompositeObject))
            return true;
    return false;
}

// False means that nothing has been laid out and the paragraph still needs its layout; each such
// answer comes before the first cell is touched, though the measures may have been forgotten or
// renewed. Once cells are being laid out the answer is true, whether the short way succeeded or
// the toolkit did the whole paragraph.
bool LayOutEditedTableParagraph(wxRichTextParagraph& paragraph, wxDC& dc, wxRichTextDrawingContext& context,
                                const wxRichTextAttr& boxAttr, const wxRect& availableSpace, const wxRect& rect,
                                int style, RichTextTableMeasures& measures)
{
    if (paragraph.GetChildCount() != 1 || paragraph.GetLines().size() != 1)
        return false;
    auto* table = wxDynamicCast(paragraph.GetChild(0), wxRichTextTable);
    wxRichTextBuffer* buffer = paragraph.GetBuffer();
    if (!table || !buffer || !table->IsShown() || table->IsFloating() || table->GetRowCount() < 2 ||
        table->GetColumnCount() < 1)
        return false;
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    wxRichTextLine* line = paragraph.GetLines()[0];
    const wxSize oldTableSize = table->GetCachedSize();
    // The line must be exactly as tall as the table, because at the end the line and the paragraph
    // are changed by the same amount as the table.
    if (oldTableSize.x <= 0 || oldTableSize.y <= 0 || table->GetDescent() != 0 || line->GetSize().y != oldTableSize.y)
        return false;

    // Where the paragraph's layout puts the table and how much room it gives it.
    wxRichTextAttr paragraphAttr(paragraph.GetCombinedAttributes());
    paragraph.AdjustAttributes(paragraphAttr, context);
    // Box attributes, a bullet, or centred or right alignment would place the table by rules other
    // than the plain indents used below.
    if (!paragraphAttr.GetTextBoxAttr().IsDefault() || paragraphAttr.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE ||
        (paragraphAttr.HasAlignment() && (paragraphAttr.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE ||
                                          paragraphAttr.GetAlignment() == wxTEXT_ALIGNMENT_RIGHT)))
        return false;
    const wxRect paragraphRect = wxRichTextObject::AdjustAvailableSpace(dc, buffer, boxAttr, paragraph.GetAttributes(),
                                                                        availableSpace, rect);
    // A paragraph that has to move cannot keep the cached positions of its cells, which the steps
    // below build on.
    if (paragraph.GetPosition() != paragraphRect.GetPosition())
        return false;
    const int leftIndent = paragraph.ConvertTenthsMMToPixels(dc, paragraphAttr.GetLeftIndent());
    const int rightIndent = paragraph.ConvertTenthsMMToPixels(dc, paragraphAttr.GetRightIndent());
    const int spaceBefore = paragraph.ConvertTenthsMMToPixels(dc, paragraphAttr.GetParagraphSpacingBefore());
    const wxRect lineSpace(paragraphRect.x + leftIndent, paragraphRect.y + spaceBefore,
                           paragraphRect.width - leftIndent - rightIndent, paragraphRect.height);
    if (table->GetPosition() != lineSpace.GetPosition())
        return false;
    const wxTextBoxAttr& tableBox = table->GetAttributes().GetTextBoxAttr();
    if (tableBox.GetWidth().IsValid() || tableBox.GetPosition().IsValid())
        return false;
    const wxRect tableRect =
        wxRichTextObject::AdjustAvailableSpace(dc, buffer, paragraphAttr, table->GetAttributes(), lineSpace, rect);
    wxRichTextAttr tableAttr(table->GetAttributes());
    table->AdjustAttributes(tableAttr, context);
    const wxRect content = table->GetAvailableContentArea(dc, context, wxRect(table->GetPosition(), tableRect.GetSize()));
    const double scale = buffer->GetScale();
    wxTextAttrDimensionConverter converter(dc, scale, content.GetSize());
    const wxTextAttrDimensions& padding = tableAttr.GetTextBoxAttr().GetPadding();
    // The table's left padding serves as the gap between columns and its top padding as the gap
    // between rows.
    const int paddingX = padding.GetLeft().IsValid() ? converter.GetPixels(padding.GetLeft(), wxHORIZONTAL) : 0;
    const int paddingY = padding.GetTop().IsValid() ? converter.GetPixels(padding.GetTop(), wxVERTICAL) : 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    wxRichTextObject::GetTotalMargin(dc, buffer, tableAttr, leftMargin, rightMargin, topMargin, bottomMargin);
    // Room for the cells alone: a width of 600 with margins of 5 on both sides and 3 columns 10
    // apart leaves 600 - 10 - 20 = 570.
    const int available = tableRect.width - leftMargin - rightMargin - (columns - 1) * paddingX;

    // The edited rows, and the columns as a row left alone has them.
    std::vector<char> edited(static_cast<size_t>(rows), 0);
    // The rows are remembered because the measuring layout below gives edited cells lines and
    // sizes again, after which Edited can no longer pick them out. One edited cell marks its whole
    // row.
    int firstEdited = -1;
    int reference = -1;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const wxRichTextCell* cell = table->GetCell(row, column);
            if (!cell)
                return false;
            if (Edited(cell)) {
                if (!PlainCell(cell))
                    return false;
                edited[static_cast<size_t>(row)] = 1;
            }
        }
        if (edited[static_cast<size_t>(row)] && firstEdited < 0)
            firstEdited = row;
        if (!edited[static_cast<size_t>(row)] && reference < 0)
            reference = row;
    }
    // Without an edited row there is nothing to do here; without an untouched one there are no
    // current column widths to compare with.
    if (firstEdited < 0 || reference < 0)
        return false;
    std::vector<int> lefts(static_cast<size_t>(columns));
    std::vector<int> widths(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        const wxRichTextCell* cell = table->GetCell(reference, column);
        lefts[static_cast<size_t>(column)] = cell->GetPosition().x;
        widths[static_cast<size_t>(column)] = cell->GetCachedSize().x;
        // The reference row must be an unbroken run of columns starting at the content's left
        // edge: with content at 12, a first width of 100 and a gap of 5, the second column has to
        // start at 117.
        const int expected = column == 0 ? content.x
                                         : lefts[static_cast<size_t>(column) - 1] +
                                               widths[static_cast<size_t>(column) - 1] + paddingX;
        if (widths[static_cast<size_t>(column)] <= 0 || lefts[static_cast<size_t>(column)] != expected)
            return false;
    }
    // Measuring is skipped while the store still matches the table's cells, so a run of edits in
    // the same table measures the untouched cells once.
    if (!measures.Holds(*table) && !measures.Measure(*table, dc, context))
        return false;

    // What the edited cells measure now, laid out as the toolkit first lays every cell out.
    context.SetLayingOut(true);
    for (int row = firstEdited; row < rows; ++row) {
        if (!edited[static_cast<size_t>(row)])
            continue;
        for (int column = 0; column < columns; ++column) {
            wxRichTextCell* cell = table->GetCell(row, column);
            if (!Edited(cell))
                continue;
            // Laid out in the whole content area rather than in its column, as the cell is to
            // report what it needs and not what it was given. The position and size from this pass
            // are temporary; the later passes replace them.
            cell->Invalidate(wxRICHTEXT_ALL);
            cell->Layout(dc, context, content, content, style);
            measures.Set(row, column, cell->GetMinSize().x, cell->GetMaxSize().x);
        }
    }
    // An edit that changes the columns' widths changes every row: the toolkit lays the table out.
    std::vector<int> narrowest;
    std::vector<int> widest;
    measures.ColumnNeeds(narrowest, widest);
    // Answers true because the toolkit's layout replaces whatever the steps so far did to the
    // cells, and leaves the caller nothing more to do.
    auto layOutWhole = [&]() {
        paragraph.LayoutToBestSize(dc, context, buffer, boxAttr, paragraph.GetAttributes(), availableSpace, rect, style);
        return true;
    };
    if (AutomaticTableColumnWidths(narrowest, widest, available) != widths)
        return layOutWhole();

    // The edited rows laid out at their columns' widths, then at their rows' heights; the rows below
    // placed where the row above them now ends.
    const int last = rows - 1;
    // Rows above the first edited one stay as they are. If the row before starts at 40, is 20 tall
    // and the gap is 4, the work begins at 64.
    int top = firstEdited == 0 ? content.y
                               : table->GetCell(firstEdited - 1, 0)->GetPosition().y +
                                     RowHeight(*table, firstEdited - 1) + paddingY;
    int bottom = top;
    wxTextAttrDimensionConverter cellConverter(dc, scale);
    for (int row = firstEdited; row <= last; ++row) {
        int height = 0;
        if (edited[static_cast<size_t>(row)]) {
            int specified = 0;
            // Every cell of the row is laid out, not just the edited ones, since a change in one
            // cell's height changes the height all of them must fill.
            for (int column = 0; column < columns; ++column) {
                wxRichTextCell* cell = table->GetCell(row, column);
                const wxTextAttrDimension& setHeight = cell->GetAttributes().GetTextBoxAttr().GetHeight();
                // A height in percent is passed over. The others act as a minimum for the row, so
                // taller content still wins.
                if (setHeight.IsValid() && setHeight.GetUnits() != wxTEXT_ATTR_UNITS_PERCENTAGE)
                    specified = std::max(specified, cellConverter.GetPixels(setHeight));
                cell->Invalidate(wxRICHTEXT_ALL);
                // The height of -1 leaves the cell free to take what its text needs; the width is
                // already that of the column.
                cell->Layout(dc, context, wxRect(lefts[static_cast<size_t>(column)], top,
                                                 widths[static_cast<size_t>(column)], -1),
                             content, style);
                height = std::max(height, cell->GetCachedSize().y);
            }
            height = std::max(height, specified);
            // A second pass, as the row's height is known only after its last cell has been
            // through the first. It stretches the shorter cells to that height.
            for (int column = 0; column < columns; ++column) {
                wxRichTextCell* cell = table->GetCell(row, column);
                cell->Invalidate(wxRICHTEXT_ALL);
                cell->Layout(dc, context,
                             wxRect(cell->GetPosition(), wxSize(widths[static_cast<size_t>(column)], height)), content,
                             style | wxRICHTEXT_FIXED_HEIGHT | wxRICHTEXT_FIXED_WIDTH);
                // A cell that will not keep to its column's width would break the alignment with
                // the rows left alone.
                if (cell->GetCachedSize().x != widths[static_cast<size_t>(column)])
                    return layOutWhole();
            }
        } else {
            height = RowHeight(*table, row);
            // The first cell speaks for its row: if it stands at 70 and the row now belongs at 84,
            // every cell moves down by 14. The shift is negative when rows above have shrunk, and
            // at 0 the row is left alone.
            const int shift = top - table->GetCell(row, 0)->GetPosition().y;
            if (shift != 0)
                for (int column = 0; column < columns; ++column) {
                    wxRichTextCell* cell = table->GetCell(row, column);
                    cell->Move(wxPoint(cell->GetPosition().x, cell->GetPosition().y + shift));
                }
        }
        // The bottom is kept apart from the next top so that no gap is counted after the last row.
        bottom = top + height;
        top = bottom + paddingY;
    }

    const int right = lefts.back() + widths.back();
    const wxSize tableSize = RichTextBoxOuterSize(dc, buffer, tableAttr, right - content.x, bottom - content.y);
    // The paragraph's width is not adjusted below, only its height, so a table of another width
    // needs the full layout.
    if (tableSize.x != oldTableSize.x)
        return layOutWhole();
    table->SetCachedSize(tableSize);
    table->SetMinSize(tableSize);
    table->SetMaxSize(tableSize);
    MarkRichTextBoxLaidOut(*table);

    // The paragraph's one line is as tall as the table, and the paragraph as its line and spacing.
    const int grown = tableSize.y - oldTableSize.y;
    // Negative when the table has become shorter: from 120 to 106 the line and the paragraph each
    // lose 14. Taking the difference keeps the paragraph's spacing, which is part of its old size,
    // without working it out again.
    if (grown != 0) {
        line->SetSize(wxSize(line->GetSize().x, line->GetSize().y + grown));
        auto taller = [grown](wxSize size) { return wxSize(size.x, size.y + grown); };
        paragraph.SetCachedSize(taller(paragraph.GetCachedSize()));
        paragraph.SetMinSize(taller(paragraph.GetMinSize()));
        paragraph.SetMaxSize(taller(paragraph.GetMaxSize()));
    }
    return true;
}
