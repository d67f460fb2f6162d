// HTML tables into rich-text tables: column groups, rows, cells with their spans, header and footer
// row groups and the caption. Cell and caption contents go through the token loop, so a cell may hold
// anything a paragraph flow may, nested tables included (down to the container limit).

#include "formats/wxRichTextHTMLAdvHandler.h"

#include "formats/wxRichTextHTMLImport.h"

#include <wx/intl.h>

#include <algorithm>
#include <vector>

namespace {

// Tables whose spans or rows would make more cells than this are not made: their content is read as
// it comes, outside any table.
constexpr long kMostTableCells = 100000;
// Bounds a single column or row span, and also the number of column entries that the column groups
// can expand into.
constexpr int kMostSpan = 1000;

// One col element. Its attributes are repeated for as many neighbouring columns as its span says.
struct ColumnRecord
{
    wxRichTextAttr attributes;
    int span = 1;
};

// One colgroup element. Its own attributes and span count only while columns is empty; as soon as
// it holds a col, the col records describe the columns instead.
struct ColumnGroupRecord
{
    wxRichTextAttr attributes;
    int span = 1;
    std::vector<ColumnRecord> columns;
};

bool IsOpening(const wxSimpleHtmlTag* token, const char* name)
{
    return token->GetType() == wxSimpleHtmlTag_Open && token->NameIs(name);
}

bool IsClosing(const wxSimpleHtmlTag* token, const char* name)
{
    return token->GetType() == wxSimpleHtmlTag_Close && token->NameIs(name);
}

// The next token of the walk inside one table: a nested table is passed over whole.
wxSimpleHtmlTag* Step(const wxRichTextHTMLImportContext& context, wxSimpleHtmlTag* token)
{
    if (IsOpening(token, "table")) {
        // The inner rows and cells must not be counted or placed as the outer table's. When the
        // nested table has no closing tag there is nowhere to resume, so the walk ends.
        wxSimpleHtmlTag* closing = context.ClosingTag(token);
        return closing ? closing->GetNext() : nullptr;
    }
    return token->GetNext();
}

// Zero and negative spans become 1 and huge ones are cut: 0 gives 1, 5000 gives 1000.
int Span(long value)
{
    return int(std::clamp<long>(value, 1, kMostSpan));
}

void SetPadding(wxRichTextAttr& attributes, const wxTextAttrDimension& padding)
{
    wxTextAttrDimensions& sides = attributes.GetTextBoxAttr().GetPadding();
    sides.GetLeft() = sides.GetRight() = sides.GetTop() = sides.GetBottom() = padding;
}

// Values set in the source win and values it leaves unset keep the target's, so calls made from
// the general to the specific build a cascade.
void ApplyOver(wxRichTextAttr& target, const wxRichTextAttr& source)
{
    target.Apply(source);
    target.GetTextBoxAttr().Apply(source.GetTextBoxAttr());
}

// The cells become the table's children again, row by row.
void ReorderCells(wxRichTextTable* table)
{
    // The list is emptied while the grid still holds the cell pointers, so the same cells go back
    // in grid order. This has to run after any change to the order of the rows.
    wxRichTextObjectList& children = table->GetChildren();
    children.Clear();
    for (size_t row = 0; row < table->GetCells().GetCount(); ++row)
        for (wxRichTextObject* cell : table->GetCells()[row])
            children.Append(cell);
}

} // namespace

// Serves the table, colgroup, col, tr, td, th and caption tags alike. CSS is computed first and
// the HTML attributes are laid over it. The spans are written only when the tag gives a readable
// number, so callers must set them to 1 beforehand.
bool wxRichTextHTMLAdvHandler::ImportCellAttributes(wxSimpleHtmlTag* token, wxRichTextHTMLImportState& attributeState,
                                                    wxRichTextHTMLImportContext&, wxRichTextAttr& attributes,
                                                    int& cssSide, int& columnSpan, int& rowSpan,
                                                    wxRichTextProperties& properties)
{
    wxString matched;
    ComputeElementAttributes(token->GetName().Lower(), token, attributeState.m_elementStack, StyleKindParagraph,
                             matched, attributes, cssSide, properties);
    // With their flags cleared the indents count as unset, and applying these attributes over
    // others later does not carry them along.
    attributes.SetFlags(attributes.GetFlags() & ~(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT));
    wxString value;
    long number = 0;
    // The span attribute is looked at only when colspan is absent, which lets col and colgroup
    // tags share this code with cells.
    if ((token->GetAttributeValue("colspan", value) || token->GetAttributeValue("span", value)) && value.ToLong(&number))
        columnSpan = Span(number);
    if (token->GetAttributeValue("rowspan", value) && value.ToLong(&number))
        rowSpan = Span(number);
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    if (token->GetAttributeValue("width", value) && value != "0*")
        box.GetWidth() = CSSLengthToDimension(value);
    if (token->GetAttributeValue("height", value) && value != "0*")
        box.GetHeight() = CSSLengthToDimension(value);
    if (token->GetAttributeValue("align", value)) {
        if (value == "left")
            attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
        else if (value == "center")
            attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
        else if (value == "right")
            attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
        else if (value == "justify")
            attributes.SetAlignment(wxTEXT_ALIGNMENT_JUSTIFIED);
    }
    if (token->GetAttributeValue("valign", value)) {
        if (value == "top")
            box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP);
        else if (value == "center")
            box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
        else if (value == "bottom")
            box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
        else if (value == "none")
            box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_NONE);
    }
    if (token->GetAttributeValue("border", value)) {
        // A border of 0 also drops the borders that CSS gave; another valid length changes the
        // width alone.
        if (value == "0")
            box.GetBorder().Reset();
        else {
            const wxTextAttrDimension width = CSSLengthToDimension(value);
            if (width.IsValid())
                box.GetBorder().SetWidth(width);
        }
    }
    if (token->GetAttributeValue("cellspacing", value)) {
        // The spacing is stored as padding of the element itself. On the table tag this replaces
        // the default padding, and ImportTable reads a zero on all four sides as collapsed
        // borders.
        const wxTextAttrDimension spacing = CSSLengthToDimension(value);
        if (spacing.IsValid())
            SetPadding(attributes, spacing);
    }
    if (token->GetAttributeValue("bgcolor", value)) {
        // Keeps an unreadable colour name from raising a log message; the background then stays as
        // CSS left it.
        wxLogNull quiet;
        wxColour colour;
        if (colour.Set(value))
            attributes.SetBackgroundColour(colour);
    }
    return true;
}

// The token is both input and output. It comes in at the opening table tag and leaves at the
// closing tag, or null when the document ended inside the table. If no table is made it stays
// where it was, and the caller's loop walks on into the rows and cells as ordinary content.
bool wxRichTextHTMLAdvHandler::ImportTable(wxSimpleHtmlTag*& token, wxRichTextHTMLImportState& state,
                                           wxRichTextHTMLImportContext& context, wxRichTextStyleSheet* earlierStyles,
                                           wxRichTextParagraphLayoutBox* container, wxRichTextBuffer* buffer)
{
    wxSimpleHtmlTag* const tableToken = token;
    // The closing tag of this table, or none when the document ends inside it.
    wxSimpleHtmlTag* const closing = context.ClosingTag(tableToken);
    // Without a closing tag this holds until the tokens run out.
    auto inside = [&](wxSimpleHtmlTag* t) { return t && t != closing; };

    // The paragraph before the table is set aside because the caption is read with this same state
    // and needs it empty. Both ways out of the method put it back.
    wxRichTextParagraph* remembered = state.m_pendingParagraph;
    state.m_pendingParagraph = nullptr;
    // A state of its own gives the attribute lookups an empty element stack, apart from the one
    // the surrounding blocks have built up.
    wxRichTextHTMLImportState attributeState;
    wxRichTextAttr defaultCell;
    wxRichTextAttr tableAttributes;
    // Set before the tag is read, so that CSS or cellspacing can replace the 2 pixels.
    SetPadding(tableAttributes, wxTextAttrDimension(2, wxTEXT_ATTR_UNITS_PIXELS));
    defaultCell.GetTextBoxAttr().SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);

    wxRichTextProperties tableProperties;
    tableProperties.SetProperty("TableTitle", tableToken->GetAttributeValue("title"));
    tableProperties.SetProperty("Description", tableToken->GetAttributeValue("description"));
    wxString padding;
    wxTextAttrDimension cellPadding(2, wxTEXT_ATTR_UNITS_PIXELS);
    // An unreadable cellpadding keeps the default of 2 pixels. The result goes into the base
    // attributes of the cells, which column, row and cell styles may still override.
    if (tableToken->GetAttributeValue("cellpadding", padding)) {
        const wxTextAttrDimension given = CSSLengthToDimension(padding);
        if (given.IsValid())
            cellPadding = given;
    }
    SetPadding(defaultCell, cellPadding);
    int side = 0;
    int ignoredSpan = 1;
    wxRichTextProperties cssProperties;
    ImportCellAttributes(tableToken, attributeState, context, tableAttributes, side, ignoredSpan, ignoredSpan,
                         cssProperties);
    // The CSS step reports centring as a property, not as an alignment, so it is turned into one
    // here for the test further down.
    if (cssProperties.Find("CentreElement") != wxNOT_FOUND && cssProperties.GetProperty("CentreElement").GetBool())
        tableAttributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    wxTextBoxAttr& tableBox = tableAttributes.GetTextBoxAttr();
    const wxTextAttrDimensions& tablePadding = tableBox.GetPadding();
    // Padding and collapsing are kept in step: full collapse removes the table's padding, and a
    // valid zero on all four sides switches full collapse on.
    if (tableBox.HasCollapseBorders() && tableBox.GetCollapseBorders() == wxTEXT_BOX_ATTR_COLLAPSE_FULL)
        tableBox.GetPadding().Reset();
    else if (tablePadding.GetLeft().IsValid() && tablePadding.GetRight().IsValid() && tablePadding.GetTop().IsValid() &&
             tablePadding.GetBottom().IsValid() && tablePadding.GetLeft().GetValue() == 0 &&
             tablePadding.GetRight().GetValue() == 0 && tablePadding.GetTop().GetValue() == 0 &&
             tablePadding.GetBottom().GetValue() == 0)
        tableBox.SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);
    if (tableAttributes.HasAlignment() && tableAttributes.GetAlignment() == wxTEXT_ALIGNMENT_CENTRE)
        ApplyPendingCentring(tableAttributes, remembered, context);

    // Pass 1: column groups.
    std::vector<ColumnGroupRecord> groups;
    for (wxSimpleHtmlTag* t = tableToken->GetNext(); inside(t); t = Step(context, t)) {
        if (!IsOpening(t, "colgroup"))
            continue;
        ColumnGroupRecord group;
        int groupSpan = 1;
        int unused = 1;
        int groupSide = 0;
        wxRichTextProperties groupProperties;
        ImportCellAttributes(t, attributeState, context, group.attributes, groupSide, groupSpan, unused, groupProperties);
        group.span = groupSpan;
        // The outer walk does not jump ahead, so it meets the same col tokens again and passes
        // over them because they are not colgroup tags.
        for (wxSimpleHtmlTag* c = t->GetNext(); inside(c) && !IsClosing(c, "colgroup"); c = Step(context, c)) {
            if (!IsOpening(c, "col"))
                continue;
            ColumnRecord column;
            int columnSpan = 1;
            ImportCellAttributes(c, attributeState, context, column.attributes, groupSide, columnSpan, unused,
                                 groupProperties);
            column.span = columnSpan;
            group.columns.push_back(column);
        }
        groups.push_back(group);
        if (groups.size() > size_t(kMostSpan))
            break;
    }
    // Expands the groups to one entry per column. Two cols with spans 2 and 1 give three entries,
    // the first two alike; a group without cols and with a span of 3 gives three copies of its own
    // attributes.
    std::vector<wxRichTextAttr> columnAttributes;
    for (const ColumnGroupRecord& group : groups) {
        if (!group.columns.empty()) {
            for (const ColumnRecord& column : group.columns)
                for (int i = 0; i < std::max(1, column.span) && columnAttributes.size() < size_t(kMostSpan); ++i)
                    columnAttributes.push_back(column.attributes);
        } else
            for (int i = 0; i < std::max(1, group.span) && columnAttributes.size() < size_t(kMostSpan); ++i)
                columnAttributes.push_back(group.attributes);
    }

    // Pass 2: the size.
    long rows = 0;
    long widest = 0;
    long cells = 0;
    // Row indexes of the header and footer groups, -1 while not seen. The opening tag stores the
    // index of the next row and the closing tag that of the last row read: a thead holding the
    // first two rows gives 0 and 1.
    int headerFirst = -1;
    int headerLast = -1;
    int footerFirst = -1;
    int footerLast = -1;
    for (wxSimpleHtmlTag* t = tableToken->GetNext(); inside(t); t = Step(context, t)) {
        if (IsOpening(t, "tr")) {
            ++rows;
            cells = 0;
        } else if (IsOpening(t, "td") || IsOpening(t, "th")) {
            long span = 1;
            wxString value;
            // Reads the span by the same rule as ImportCellAttributes, so that the width counted
            // here agrees with the columns the cells take up in pass 3.
            if ((t->GetAttributeValue("colspan", value) || t->GetAttributeValue("span", value)) && value.ToLong(&span))
                span = Span(span);
            else
                span = 1;
            cells += span;
        } else if (IsClosing(t, "tr"))
            widest = std::max(widest, cells);
        else if (IsOpening(t, "thead"))
            headerFirst = int(rows);
        else if (IsClosing(t, "thead"))
            headerLast = int(rows) - 1;
        else if (IsOpening(t, "tfoot"))
            footerFirst = int(rows);
        else if (IsClosing(t, "tfoot"))
            footerLast = int(rows) - 1;
    }
    // Takes in a last row that has no closing tag, since the walk compares widths only at the end
    // of a row.
    widest = std::max(widest, cells);
    const long columns = std::max<long>(long(columnAttributes.size()), widest);
    // With 1000 columns, 100 rows still fit and 101 do not. Only the oversized table gets a
    // message; one without rows or columns is passed over silently.
    if (columns == 0 || rows == 0 || rows * columns > kMostTableCells) {
        if (rows * columns > kMostTableCells)
            AddMessage(wxString::Format(_("Sorry, a table of %ld rows and %ld columns in %s is too large to be a "
                                          "table: its text is read without it."),
                                        rows, columns, GetSourceName()));
        state.m_pendingParagraph = remembered;
        return true;
    }

    auto* table = new wxRichTextTable(nullptr);
    table->CreateTable(int(rows), int(columns));
    // One flat array for the grid: the cell at row r and column c is at r * columns + c. It is
    // filled while the cells are read and used once all content is in.
    std::vector<wxRichTextAttr> cellAttributes(size_t(rows * columns));
    // For each column, how many rows a spanning cell still covers, its own row included. A rowspan
    // of 3 in row 0 sets 3; each row end takes one off, so rows 1 and 2 find 2 and 1 and step over
    // the column, and row 3 finds 0 and may use it.
    std::vector<int> rowSpanCounters(size_t(columns), 0);
    wxRichTextBuffer captionBuffer;
    captionBuffer.SetStyleSheet(buffer ? buffer->GetStyleSheet() : nullptr);
    wxRichTextAttr captionAttributes;
    int captionSide = 0;

    // Pass 3: the content.
    long row = -1;
    long column = 0;
    int currentSpan = 1;
    wxRichTextAttr rowAttributes;
    // What the caller gets back as its token. It turns null when a cell or the caption runs into
    // the end of the document.
    wxSimpleHtmlTag* stop = closing;
    // There is no step in the loop header: each branch either moves the token itself and
    // continues, or falls through to the Step at the bottom.
    for (wxSimpleHtmlTag* t = tableToken->GetNext(); inside(t);) {
        if (IsOpening(t, "tr")) {
            ++row;
            column = 0;
            rowAttributes = wxRichTextAttr();
            int unusedSide = 0;
            int unused = 1;
            wxRichTextProperties rowProperties;
            ImportCellAttributes(t, attributeState, context, rowAttributes, unusedSide, unused, unused, rowProperties);
            t = t->GetNext();
            continue;
        }
        if (IsOpening(t, "td") || IsOpening(t, "th")) {
            while (column < columns && rowSpanCounters[size_t(column)] > 0)
                ++column;
            wxRichTextAttr own;
            int columnSpan = 1;
            int rowSpan = 1;
            int unusedSide = 0;
            wxRichTextProperties cellProperties;
            ImportCellAttributes(t, attributeState, context, own, unusedSide, columnSpan, rowSpan, cellProperties);
            // Kept until the closing cell tag, which moves the column on by this amount.
            currentSpan = columnSpan;
            if (rowSpan > 1 && column < columns)
                rowSpanCounters[size_t(column)] = rowSpan;
            if (row < 0 || row >= rows || column >= columns || context.m_containerDepth >= kMaxNestedContainers) {
                wxSimpleHtmlTag* cellEnd = context.ClosingTag(t);
                if (!cellEnd)
                    break;
                t = cellEnd->GetPrevious();
                continue;
            }
            wxRichTextCell* cell = table->GetCell(int(row), int(column));
            // Spans are cut at the edge of the grid: a colspan of 5 at column 2 of 4 becomes 2.
            if (columnSpan > 1)
                cell->SetColSpan(int(std::min<long>(columnSpan, columns - column)));
            if (rowSpan > 1)
                cell->SetRowSpan(int(std::min<long>(rowSpan, rows - row)));
            // The cascade runs from default cell to th look, column, row and the cell's own
            // attributes. A th is therefore centred and bold only until one of the later three
            // says otherwise.
            wxRichTextAttr attributes(defaultCell);
            if (t->NameIs("th")) {
                attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
                attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
            }
            if (size_t(column) < columnAttributes.size())
                ApplyOver(attributes, columnAttributes[size_t(column)]);
            ApplyOver(attributes, rowAttributes);
            ApplyOver(attributes, own);
            // Columns covered by the span get the same attributes, so the finishing pass treats
            // them like the cell that covers them.
            for (long c = column; c < std::min<long>(columns, column + columnSpan); ++c)
                cellAttributes[size_t(row * columns + c)] = attributes;
            cell->DeleteChildren();
            if (state.m_pendingParagraph) {
                state.m_pendingParagraph->SetParent(cell);
                cell->AppendChild(state.m_pendingParagraph);
                state.m_pendingParagraph = nullptr;
            }
            // A fresh state per cell keeps open lists, formatting and pending paragraphs from
            // crossing the cell's border in either direction.
            wxRichTextHTMLImportState cellState;
            wxSimpleHtmlTag* content = t->GetNext();
            ++context.m_containerDepth;
            // Comes back with content at this cell's closing tag, or null at the end of the
            // document. The closing tag is then handled by the next turn of this loop, where the
            // column advances.
            ImportTags(content, t->GetName(), t->GetLevel(), cellState, context, earlierStyles, cell, buffer);
            --context.m_containerDepth;
            FlushParagraph(cellState, cell, true);
            delete cellState.m_pendingParagraph;
            if (!content) {
                stop = nullptr;
                break;
            }
            t = content;
            continue;
        }
        if (IsClosing(t, "td") || IsClosing(t, "th")) {
            column += currentSpan;
            currentSpan = 1;
        } else if (IsClosing(t, "tr")) {
            for (int& counter : rowSpanCounters)
                if (counter > 0)
                    --counter;
        } else if (IsOpening(t, "caption")) {
            int unused = 1;
            wxRichTextProperties captionProperties;
            ImportCellAttributes(t, attributeState, context, captionAttributes, captionSide, unused, unused,
                                 captionProperties);
            wxSimpleHtmlTag* content = t->GetNext();
            ++context.m_containerDepth;
            // The caption goes into a buffer of its own, because whether it belongs above or below
            // the table is settled only after the table is complete.
            ImportTags(content, t->GetName(), t->GetLevel(), state, context, earlierStyles, &captionBuffer, buffer);
            --context.m_containerDepth;
            FlushParagraph(state, &captionBuffer, true);
            delete state.m_pendingParagraph;
            state.m_pendingParagraph = nullptr;
            if (!content) {
                stop = nullptr;
                break;
            }
            t = content;
            continue;
        }
        t = Step(context, t);
    }

    for (long r = 0; r < rows; ++r)
        for (long c = 0; c < columns; ++c)
            FinishCellContent(table->GetCell(int(r), int(c)), cellAttributes[size_t(r * columns + c)], context,
                              earlierStyles, true);
    const bool hasCaption = captionBuffer.GetChildCount() > 0;
    if (hasCaption)
        FinishCellContent(&captionBuffer, captionAttributes, context, earlierStyles, false);
    // Header rows count only from the top of the table, so a thead that starts after other rows
    // sets nothing.
    if (headerFirst == 0 && headerLast >= 0)
        tableProperties.SetProperty("HeaderRows", long(headerLast + 1));
    if (footerFirst >= 0 && footerLast >= footerFirst && footerLast < rows) {
        // HTML lets tfoot stand before the body, while the footer must be the last rows of the
        // grid. With five rows and the footer in row 1, the order becomes 0, 2, 3, 4, 1. The row
        // arrays are copied out before they are removed; the cells they point to stay the same.
        if (footerLast != rows - 1) {
            wxRichTextObjectPtrArrayArray& grid = table->GetCells();
            std::vector<wxRichTextObjectPtrArray> footer;
            for (int r = footerFirst; r <= footerLast; ++r)
                footer.push_back(grid[size_t(r)]);
            grid.RemoveAt(size_t(footerFirst), size_t(footerLast - footerFirst + 1));
            for (const wxRichTextObjectPtrArray& moved : footer)
                grid.Add(moved);
        }
        tableProperties.SetProperty("FooterRows", long(footerLast - footerFirst + 1));
    }
    table->SetAttributes(tableAttributes);
    const wxRichTextVariantArray& given = tableProperties.GetProperties();
    for (size_t i = 0; i < given.GetCount(); ++i)
        table->GetProperties().SetProperty(given[i]);

    state.m_pendingParagraph = remembered;
    if (!state.m_pendingParagraph)
        NewParagraph(state, container, context.m_paragraphStyle, context);
    // Places copies, since the caption buffer and its own paragraphs go away when the method
    // returns. It ends by beginning a new paragraph, which the table needs as its parent when the
    // caption comes first.
    auto placeCaption = [&]() {
        FlushParagraph(state, container, false);
        for (wxRichTextObject* child : captionBuffer.GetChildren()) {
            wxRichTextObject* copy = child->Clone();
            copy->SetParent(container);
            container->AppendChild(copy);
        }
        BeginParagraphWithStyle(state, container, context.m_paragraphStyle);
    };
    if (hasCaption && captionSide != 2)
        placeCaption();
    // The rows may have moved with the footer, so the child list is rebuilt before the table joins
    // the document.
    ReorderCells(table);
    table->SetParent(state.m_pendingParagraph);
    state.m_pendingParagraph->AppendChild(table);
    FlushParagraph(state, container, false);
    if (hasCaption && captionSide == 2)
        placeCaption();
    captionBuffer.SetStyleSheet(nullptr);
    // The caller's loop steps on from here, past the closing tag, or ends on null.
    token = stop;
    return true;
}
