// Clean-up passes over tables and pictures: cell margins and redundant spans, long tables split
// into pieces, white borders cropped from pictures.

#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/CleanupPasses.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <algorithm>

namespace qbCleanupPasses {

// Cleans tables and pictures in a container, nested ones included, and returns from each pass the
// number of changes made. The passes take a flat list of the container's objects, pick out the
// kind wanted and edit it. The list holds bare pointers, so a pass that deletes tables or rows
// takes a new list afterwards, while the picture and template passes go through one list. Span
// clean-up rebuilds a table without the rows and columns in which no cell starts; splitting clones
// a table and cuts complementary rows from the two copies.
std::vector<wxRichTextObject*> DeepObjects(wxRichTextParagraphLayoutBox* container)
{
    std::vector<wxRichTextObject*> objects;
    wxRichTextObjectIterator walk;
    walk.Init(container, wxRichTextObjectIterator::Descend);
    for (walk.FirstObject(); walk.IsInlineObject(); walk.NextObject())
        objects.push_back(walk.GetObject());
    return objects;
}

namespace {

// The class must match exactly, so objects of classes derived from the table are passed over,
// which a dynamic cast would let through.
wxRichTextTable* AsTable(wxRichTextObject* object)
{
    return object && object->GetClassInfo() == wxCLASSINFO(wxRichTextTable) ? static_cast<wxRichTextTable*>(object)
                                                                            : nullptr;
}

// A missing cell or a span below 1 counts as 1, so loops over a span cover at least the cell
// itself.
int RowSpan(const wxRichTextCell* cell)
{
    return cell ? std::max(1, cell->GetRowSpan()) : 1;
}

int ColumnSpan(const wxRichTextCell* cell)
{
    return cell ? std::max(1, cell->GetColSpan()) : 1;
}

// Removes rows without the toolkit's undo bookkeeping, which wants a control the clean-up has not.
void RemoveTableRows(wxRichTextTable* table, int start, int count)
{
    wxRichTextObjectPtrArrayArray& cells = table->GetCells();
    for (int i = 0; i < count && start < static_cast<int>(cells.GetCount()); ++i) {
        wxRichTextObjectPtrArray& row = cells[start];
        for (size_t j = 0; j < row.GetCount(); ++j)
            table->RemoveChild(row[j], true);
        // `start` does not advance, since the next row moves up into its place. The row count is
        // lowered together with the cell array so that the two agree.
        cells.RemoveAt(start);
        table->SetRowCount(table->GetRowCount() - 1);
    }
}

// For every cell, the row and column where the cell covering it starts (itself when none spans it).
struct Owner
{
    int row;
    int column;
};

std::vector<std::vector<Owner>> Owners(wxRichTextTable* table)
{
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    std::vector<std::vector<Owner>> owners(rows, std::vector<Owner>(columns, Owner{-1, -1}));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The scan goes by rows from the top left, so the first cell to reach a position keeps
            // it. A 2 by 2 span at (0,0) also claims (0,1), (1,0) and (1,1), and the later visits
            // to those three skip them. An unclaimed cell claims at least itself, so no position
            // is left without an owner.
            if (owners[r][c].row >= 0)
                continue;
            wxRichTextCell* cell = table->GetCell(r, c);
            for (int i = r; i < std::min(rows, r + RowSpan(cell)); ++i)
                for (int j = c; j < std::min(columns, c + ColumnSpan(cell)); ++j)
                    if (owners[i][j].row < 0)
                        owners[i][j] = Owner{r, c};
        }
    return owners;
}

// Rows (or columns) that no cell starts in because every cell of the row before spans them alike.
std::vector<bool> RedundantLines(wxRichTextTable* table, bool rows)
{
    const int lines = rows ? table->GetRowCount() : table->GetColumnCount();
    const int across = rows ? table->GetColumnCount() : table->GetRowCount();
    const std::vector<std::vector<Owner>> owners = Owners(table);
    std::vector<bool> redundant(lines, false);
    for (int line = 0; line < lines;) {
        int common = 0;
        for (int k = 0; k < across; ++k) {
            const Owner owner = rows ? owners[line][k] : owners[k][line];
            const int start = rows ? owner.row : owner.column;
            wxRichTextCell* cell = table->GetCell(owner.row, owner.column);
            const int span = rows ? RowSpan(cell) : ColumnSpan(cell);
            // A line qualifies when each position across it belongs to a cell that starts on this
            // line and spans the same number of lines, at least 2. One cell that starts earlier,
            // spans 1 or spans a different number clears the result.
            if (start != line || span < 2 || (common && span != common)) {
                common = 0;
                break;
            }
            common = span;
        }
        // If all cells of row 2 span 3 rows, rows 3 and 4 are marked and the scan goes on at row
        // 5.
        if (common >= 2) {
            for (int k = line + 1; k < std::min(lines, line + common); ++k)
                redundant[k] = true;
            line += common;
        } else {
            ++line;
        }
    }
    return redundant;
}

// The top (or bottom) border of one cell given to another.
void CopyBorder(wxRichTextCell* from, wxRichTextCell* to, bool top)
{
    if (!from || !to)
        return;
    wxTextAttrBorders& source = from->GetAttributes().GetTextBoxAttr().GetBorder();
    wxTextAttrBorders& target = to->GetAttributes().GetTextBoxAttr().GetBorder();
    if (top)
        target.GetTop() = source.GetTop();
    else
        target.GetBottom() = source.GetBottom();
}

// The table paragraph's twin for a piece of a split table: same formatting, no anchor of its own.
wxRichTextParagraph* PieceParagraph(wxRichTextParagraph* paragraph, wxRichTextParagraphLayoutBox* container)
{
    auto* piece = new wxRichTextParagraph(container, &paragraph->GetAttributes());
    piece->GetProperties() = paragraph->GetProperties();
    piece->GetProperties().Remove("Id");
    wxRichTextAttr& attributes = piece->GetAttributes();
    if (attributes.HasURL()) {
        // The link may hold more than a bookmark. Whatever remains after the bookmark is taken out
        // is kept, and the URL attribute goes only when nothing remains.
        wxRichTextLinkSpec link(attributes.GetURL());
        link.SetBookmark(wxString());
        const wxString rest = link.Format();
        if (rest.empty()) {
            attributes.SetURL(wxString());
            attributes.RemoveFlag(wxTEXT_ATTR_URL);
        } else {
            attributes.SetURL(rest);
        }
    }
    return piece;
}

} // namespace

bool FindRedundantTableSpans(wxRichTextTable* table, int& rows, int& columns)
{
    rows = columns = 0;
    if (!table || table->GetRowCount() == 0 || table->GetColumnCount() == 0)
        return false;
    for (bool redundant : RedundantLines(table, true))
        rows += redundant ? 1 : 0;
    for (bool redundant : RedundantLines(table, false))
        columns += redundant ? 1 : 0;
    return rows > 0 || columns > 0;
}

// The caller supplies `copy` and still owns it afterwards. When the result is false `copy` is
// untouched, as its cells are created after the last test that can fail.
bool CopyTableWithoutRedundantSpans(wxRichTextTable* table, wxRichTextTable* copy)
{
    if (!table || !copy)
        return false;
    const std::vector<bool> redundantRows = RedundantLines(table, true);
    const std::vector<bool> redundantColumns = RedundantLines(table, false);
    std::vector<int> rows, columns;
    for (int r = 0; r < table->GetRowCount(); ++r)
        if (!redundantRows[r])
            rows.push_back(r);
    for (int c = 0; c < table->GetColumnCount(); ++c)
        if (!redundantColumns[c])
            columns.push_back(c);
    const bool anything = rows.size() < redundantRows.size() || columns.size() < redundantColumns.size();
    if (!anything || rows.empty() || columns.empty())
        return false;
    copy->CreateTable(static_cast<int>(rows.size()), static_cast<int>(columns.size()));
    // The span a cell keeps: the lines it covered that remain.
    const auto kept = [](const std::vector<bool>& redundant, int from, int span) {
        // A cell that spans rows 2 to 4, with rows 3 and 4 redundant, keeps a span of 1; with no
        // redundant row in its range it keeps 3.
        int count = 0;
        for (int i = from; i < std::min(static_cast<int>(redundant.size()), from + span); ++i)
            count += redundant[i] ? 0 : 1;
        return std::max(1, count);
    };
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < columns.size(); ++j) {
            wxRichTextCell* source = table->GetCell(rows[i], columns[j]);
            wxRichTextCell* target = copy->GetCell(static_cast<int>(i), static_cast<int>(j));
            if (!source || !target)
                continue;
            target->Copy(*source);
            target->SetParent(copy);
            const int rowSpan = kept(redundantRows, rows[i], RowSpan(source));
            const int columnSpan = kept(redundantColumns, columns[j], ColumnSpan(source));
            // The copied cell brings its old span property along, so an existing one must be
            // overwritten even with 1. Cells that had none get one just when the span exceeds 1.
            if (source->GetProperties().HasProperty("rowspan") || rowSpan > 1)
                target->SetRowSpan(rowSpan);
            if (source->GetProperties().HasProperty("colspan") || columnSpan > 1)
                target->SetColSpan(columnSpan);
        }
    return true;
}

int CleanUpTables(wxRichTextParagraphLayoutBox* container)
{
    int changes = 0;
    std::vector<wxRichTextTable*> handled;
    bool restart = true;
    while (restart) {
        restart = false;
        for (wxRichTextObject* object : DeepObjects(container)) {
            wxRichTextTable* table = AsTable(object);
            if (!table || std::find(handled.begin(), handled.end(), table) != handled.end())
                continue;
            for (wxRichTextObject* child : table->GetChildren()) {
                auto* cell = wxDynamicCast(child, wxRichTextCell);
                if (!cell)
                    continue;
                wxTextAttrDimensions& margins = cell->GetAttributes().GetTextBoxAttr().GetMargins();
                if (margins.GetLeft().IsValid() || margins.GetTop().IsValid() || margins.GetRight().IsValid() ||
                    margins.GetBottom().IsValid()) {
                    // Margins are cleared before any copy is made, so a rebuilt table takes over
                    // cells without them and they are not counted again on the next walk.
                    margins.Reset();
                    ++changes;
                }
            }
            int rows = 0, columns = 0;
            auto* parent = wxDynamicCast(table->GetParent(), wxRichTextCompositeObject);
            if (parent && FindRedundantTableSpans(table, rows, columns)) {
                auto* copy = new wxRichTextTable(parent);
                copy->SetAttributes(table->GetAttributes());
                copy->GetProperties() = table->GetProperties();
                if (CopyTableWithoutRedundantSpans(table, copy)) {
                    parent->InsertChild(copy, table);
                    parent->RemoveChild(table, true);
                    ++changes;
                    // The old table is gone, and the object list may still point to things inside
                    // it, so the walk starts again and examines the replacement in its turn. Each
                    // restart follows the loss of at least one row or column, so the loop ends.
                    restart = true;
                    break;
                }
                delete copy;
            }
            handled.push_back(table);
        }
    }
    if (changes)
        container->UpdateRanges();
    return changes;
}

int SplitLargeTables(wxRichTextParagraphLayoutBox* container, long maximumRows)
{
    if (maximumRows < 2)
        return 0;
    // The cap keeps the value within int, and the doubling below as well.
    const int maximum = static_cast<int>(std::min<long>(maximumRows, 1000000));
    int changes = 0;
    // Splitting deletes rows and what they held, so the walk looks afresh after each table; tables
    // that cannot be split (or sit where no piece can go) are remembered and passed over.
    std::vector<wxRichTextTable*> unsplit;
    for (;;) {
        wxRichTextTable* table = nullptr;
        for (wxRichTextObject* object : DeepObjects(container)) {
            wxRichTextTable* candidate = AsTable(object);
            if (candidate && candidate->GetRowCount() > maximum &&
                std::find(unsplit.begin(), unsplit.end(), candidate) == unsplit.end()) {
                table = candidate;
                break;
            }
        }
        if (!table)
            break;
        unsplit.push_back(table);
        auto* paragraph = wxDynamicCast(table->GetParent(), wxRichTextParagraph);
        auto* holder = paragraph ? wxDynamicCast(paragraph->GetParent(), wxRichTextParagraphLayoutBox) : nullptr;
        if (!holder)
            continue;
        const int rows = table->GetRowCount();
        // A table under twice the maximum is halved rather than leaving a short rest: with a
        // maximum of 100, 150 rows give 75 and 75, and 101 give 51 and 50. From 200 rows on the
        // size is the maximum, so 250 rows give 100, 100 and 50. Spans can move the cuts.
        const int size = rows < 2 * maximum ? (rows + 1) / 2 : maximum;
        wxRichTextObjectList::compatibility_iterator node = holder->GetChildren().Find(paragraph);
        // The neighbour is fixed before pieces are added; inserting each one before it keeps the
        // pieces in order.
        wxRichTextObject* following = node && node->GetNext() ? node->GetNext()->GetData() : nullptr;

        wxRichTextTable* current = table;
        // The rest may be one row longer than `size`, since cutting it there would leave a piece
        // of a single row.
        while (current->GetRowCount() > size + 1) {
            const int count = current->GetRowCount();
            const int columnCount = current->GetColumnCount();
            // Tracks per column how long a span still blocks a cut. A cell spanning 2 at row 4
            // sets 2, row 5 lowers it to 1 and row 6 to 0, so row 6 is the next row that may start
            // a piece. A row where a span starts is not chosen, as its count is not 0.
            std::vector<int> countdown(columnCount, 0);
            int split = -1;
            for (int r = 0; r < count && split < 0; ++r) {
                for (int c = 0; c < columnCount; ++c) {
                    const int span = RowSpan(current->GetCell(r, c));
                    if (span < 2) {
                        if (countdown[c] > 0)
                            --countdown[c];
                    } else {
                        countdown[c] = span;
                    }
                }
                // At least `size` rows stay above the cut, and the last row is excluded so that
                // the new piece has two or more.
                if (r >= size && r != count - 1 &&
                    std::all_of(countdown.begin(), countdown.end(), [](int left) { return left == 0; }))
                    split = r;
            }
            if (split < 0)
                break;

            // The piece keeps the rows from `split` on and the current table those before it. With
            // 150 rows and a split at 75, the clone loses rows 0 to 74 and the original rows 75 to
            // 149.
            auto* piece = static_cast<wxRichTextTable*>(current->Clone());
            RemoveTableRows(piece, 0, split);
            piece->GetProperties().Remove("Id");
            // The cut exposes inner edges, so the piece takes the top border of the table's first
            // row and, below, the shortened table takes the bottom border of the old last row,
            // which now sits in the piece.
            for (int c = 0; c < columnCount; ++c)
                CopyBorder(current->GetCell(0, c), piece->GetCell(0, c), true);
            RemoveTableRows(current, split, count - split);
            const int last = current->GetRowCount() - 1;
            const int pieceLast = piece->GetRowCount() - 1;
            for (int c = 0; c < columnCount; ++c)
                CopyBorder(piece->GetCell(pieceLast, c), current->GetCell(last, c), false);

            wxRichTextParagraph* holderParagraph = PieceParagraph(paragraph, holder);
            piece->SetParent(holderParagraph);
            holderParagraph->AppendChild(piece);
            if (following)
                holder->InsertChild(holderParagraph, following);
            else
                holder->AppendChild(holderParagraph);
            ++changes;
            current = piece;
        }
        // A piece the split could not cut further keeps its rows.
        if (current != table)
            unsplit.push_back(current);
    }
    if (changes)
        container->UpdateRanges();
    return changes;
}

int CropImages(wxRichTextParagraphLayoutBox* container)
{
    int changes = 0;
    for (wxRichTextObject* object : DeepObjects(container)) {
        wxRichTextImageBlock* block = GetObjectImageBlock(object);
        if (!block || !block->IsOk())
            continue;
        const wxBitmapType type = block->GetImageType();
        if (type != wxBITMAP_TYPE_PNG && type != wxBITMAP_TYPE_GIF && type != wxBITMAP_TYPE_TIFF)
            continue;
        wxImage image;
        if (!block->Load(image) || !image.IsOk())
            continue;
        wxImage cropped;
        if (!CropWhiteMargins(image, cropped))
            continue;
        wxRichTextImageBlock encoded;
        // GIF pictures are stored again as PNG, the other two kinds in their own format. The
        // stored block is overwritten after encoding succeeds, so a failure up to this point
        // leaves the picture as it was.
        if (!encoded.MakeImageBlock(cropped, type == wxBITMAP_TYPE_GIF ? wxBITMAP_TYPE_PNG : type, 80))
            continue;
        *block = encoded;
        wxTextBoxAttr& box = object->GetAttributes().GetTextBoxAttr();
        // The recorded size belonged to the uncropped picture and would stretch the cropped one.
        box.GetWidth().Reset();
        box.GetHeight().Reset();
        box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
        ResetObjectPicture(object);
        ++changes;
    }
    return changes;
}

int ApplyTableTemplate(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet)
{
    const wxRichTextTableTemplateManager* manager = wxRichTextTableTemplateManager::Get();
    if (!manager)
        return 0;
    const wxRichTextTableTemplates& templates = manager->GetTemplates();
    const int index = templates.Find(GetCleanupOptionString(qbCleanup::ApplyTableTemplate, "Table template"));
    if (index < 0)
        return 0;
    const wxRichTextTableTemplate* tableTemplate = templates.GetItem(static_cast<size_t>(index));
    const auto option = [](const char* name) {
        return GetCleanupOptionBool(qbCleanup::ApplyTableTemplate, name);
    };
    wxRichTextTableTemplateOptions options;
    options.m_applyBorders = option("Borders");
    options.m_applyMargins = option("Margins");
    options.m_applyCellColour = option("Background colour");
    options.m_applySize = option("Size");
    options.m_applyParagraphStyle = option(qbCleanup::ParagraphStyle);
    // The sense is turned round: the option asks for a reset, the field for keeping what is there.
    options.m_keepExistingFormatting = !option("Reset table properties");
    options.m_styleSheet = sheet;
    const wxString match = GetCleanupOptionString(qbCleanup::ApplyTableTemplate, "Match");
    int changes = 0;
    for (wxRichTextObject* object : DeepObjects(container)) {
        wxRichTextTable* table = AsTable(object);
        if (!table)
            continue;
        const wxString id = table->GetProperties().GetPropertyString("Id");
        // A table without an Id gets the template whatever the pattern. An Id must equal or match
        // it: for "data*", "data-1" is taken and "layout" is skipped.
        if (!id.empty() && id != match && !id.Matches(match))
            continue;
        if (tableTemplate->Apply(table, options))
            ++changes;
    }
    return changes;
}

} // namespace qbCleanupPasses
