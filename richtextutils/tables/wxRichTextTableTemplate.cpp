/*
 * Formats a rich-text table from a stored template, supplies six built-in templates, and keeps
 * collections of templates in XML gallery files. Applying one goes from the outside in: table
 * attributes first, then a clearing pass over the cells, then the commands in list order, so a
 * later command wins where two set the same attribute on a cell. Gallery saving and loading pass
 * through a pair of file helpers that take the stream work as a callback. A static pointer leads
 * to the manager whose collection the application shares.
 */
#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include "foundation/StringHelpers.h"

#include <wx/log.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextxml.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <functional>

// Set by the constructor and cleared by the destructor, so Get answers null before a manager
// exists and after the registered one is gone.
wxRichTextTableTemplateManager* wxRichTextTableTemplateManager::sm_manager = nullptr;

namespace {

// Reset marks the values as absent rather than zero. On a template's formatting this makes a later
// Apply leave the target's own borders alone; on a cell's attributes it wipes what the cell had.
// The helpers below work the same way, and Apply uses them in both senses.
void RemoveBorders(wxRichTextAttr& attributes)
{
    attributes.GetTextBoxAttr().GetBorder().Reset();
}

void RemoveOutline(wxRichTextAttr& attributes)
{
    attributes.GetTextBoxAttr().GetOutline().Reset();
}

void RemoveMargins(wxRichTextAttr& attributes)
{
    attributes.GetTextBoxAttr().GetMargins().Reset();
}

void RemovePadding(wxRichTextAttr& attributes)
{
    attributes.GetTextBoxAttr().GetPadding().Reset();
}

// The colour value may stay in the object, but without its flag it counts as unset and Apply does
// not carry it over.
void RemoveBackgroundColour(wxRichTextAttr& attributes)
{
    attributes.RemoveFlag(wxTEXT_ATTR_BACKGROUND_COLOUR);
}

// Used on template formatting alone: the clearing pass in Apply does not touch the sizes a cell
// already has.
void RemoveSize(wxRichTextAttr& attributes)
{
    attributes.GetTextBoxAttr().GetWidth().Reset();
    attributes.GetTextBoxAttr().GetHeight().Reset();
}

// Column and row count from 1 within the command's block, not within the table. For a block
// starting at table column 3, that column arrives here as 1 and is odd. A selection value outside
// the known ones, which a gallery file can hold since it is not range-checked on import, selects
// the whole block.
bool Selected(int selection, int column, int row)
{
    switch (selection) {
    case wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_COLUMNS:
        return column % 2 == 1;
    case wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_COLUMNS:
        return column % 2 == 0;
    case wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_ROWS:
        return row % 2 == 1;
    case wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_ROWS:
        return row % 2 == 0;
    default:
        return true;
    }
}

} // namespace

// The copy constructor and the assignment both come through here, so a new switch must be added to
// this list or copies will silently keep its old value. On assignment the target keeps its own
// style sheet and results.
void wxRichTextTableTemplateOptions::CopySwitches(const wxRichTextTableTemplateOptions& other)
{
    m_applyBorders = other.m_applyBorders;
    m_applyMargins = other.m_applyMargins;
    m_applyCellColour = other.m_applyCellColour;
    m_applySize = other.m_applySize;
    m_applyParagraphStyle = other.m_applyParagraphStyle;
    m_keepExistingFormatting = other.m_keepExistingFormatting;
    m_commandIndex = other.m_commandIndex;
}

// Stands in for the member-wise copy in both the constructor and the assignment: a field added to
// the class is lost in copies, including the one a collection makes in Add, until it is listed
// here.
void wxRichTextTableTemplate::Copy(const wxRichTextTableTemplate& other)
{
    if (this == &other)
        return;
    m_name = other.m_name;
    m_description = other.m_description;
    m_sampleText = other.m_sampleText;
    m_sampleColumns = other.m_sampleColumns;
    m_sampleRows = other.m_sampleRows;
    m_tableFormatting = other.m_tableFormatting;
    m_commands = other.m_commands;
}

bool wxRichTextTableTemplate::IsEmpty() const
{
    return m_commands.empty() && m_tableFormatting.IsDefault();
}

int wxRichTextTableTemplate::FindCommand(const wxString& name) const
{
    for (size_t i = 0; i < m_commands.size(); ++i) {
        if (m_commands[i].m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// The leading integer of a text: white space skipped, a sign, the digits up to the first other
// character; none gives 0.
int LeadingInteger(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && wxIsspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    // Digits are taken in only while the value is below 1000000, so it ends at 9999999 at most and
    // cannot overflow an int. The remaining digits are still stepped over: "12345678901" gives
    // 1234567.
    while (i < text.length() && text[i] >= '0' && text[i] <= '9') {
        // A number past any table a document can hold is as good as the largest one.
        if (value < 1000000)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

// With 4 columns "$LASTCOL$" gives 4, and "$LASTCOL$-1" becomes "4-1", which also gives 4 because
// reading stops at the minus sign. The words are matched by exact case; an unknown word or an
// empty bound gives 0, which makes Apply skip the command.
int wxRichTextTableTemplate::EvaluateBound(const wxString& bound, int columns, int rows)
{
    wxString text = bound;
    text.Replace("$FIRSTCOL$", "1");
    text.Replace("$FIRSTROW$", "1");
    text.Replace("$LASTCOL$", wxString::Format("%d", columns));
    text.Replace("$LASTROW$", wxString::Format("%d", rows));
    return LeadingInteger(text);
}

bool wxRichTextTableTemplate::Apply(wxRichTextTable* table, wxRichTextTableTemplateOptions& options) const
{
    if (!table)
        return true;
    const int columns = table->GetColumnCount();
    const int rows = table->GetRowCount();

    // Work on a copy: the switches strip parts from the formatting, and the template must stay
    // whole for its next use.
    wxRichTextAttr tableFormatting = m_tableFormatting;
    if (!options.m_keepExistingFormatting) {
        if (!options.m_applyBorders)
            RemoveBorders(tableFormatting);
        if (!options.m_applyMargins)
            RemoveMargins(tableFormatting);
        if (!options.m_applyCellColour)
            RemoveBackgroundColour(tableFormatting);
        if (!options.m_applySize)
            RemoveSize(tableFormatting);
    }
    table->GetAttributes().Apply(tableFormatting);
    // A template with table formatting alone ends here, before the clearing pass, so the cells
    // stay as they are and the count in the options keeps its earlier value.
    if (m_commands.empty())
        return true;

    // One flag per cell, row by row, set once a command has given the cell paragraph formatting.
    // Flags rather than a counter, because overlapping commands can reach the same cell several
    // times.
    std::vector<bool> marked(static_cast<size_t>(std::max(0, rows * columns)), false);

    // Clearing is a pass of its own ahead of the commands: done inside the command loop it would
    // wipe what an earlier command had just set on a shared cell. It covers the whole table even
    // when the options pick a single command, and a kind of formatting is cleared only if its
    // switch is on.
    if (!options.m_keepExistingFormatting) {
        for (int column = 0; column < columns; ++column) {
            for (int row = 0; row < rows; ++row) {
                wxRichTextCell* cell = table->GetCell(row, column);
                if (!cell)
                    continue;
                wxRichTextAttr attributes = cell->GetAttributes();
                if (options.m_applyBorders) {
                    RemoveBorders(attributes);
                    RemoveOutline(attributes);
                }
                if (options.m_applyMargins) {
                    RemoveMargins(attributes);
                    RemovePadding(attributes);
                }
                if (options.m_applyCellColour)
                    RemoveBackgroundColour(attributes);
                // A cell with no usable text colour gets an explicit black, while a valid colour
                // of its own is kept.
                if (!attributes.HasTextColour() || !attributes.GetTextColour().IsOk())
                    attributes.SetTextColour(*wxBLACK);
                cell->SetAttributes(attributes);
            }
        }
    }

    for (size_t index = 0; index < m_commands.size(); ++index) {
        if (options.m_commandIndex != -1 && options.m_commandIndex != static_cast<int>(index))
            continue;
        const wxRichTextTableTemplateCommand& command = m_commands[index];
        // The bounds are worked out for each application, so the same command fits tables of
        // different sizes.
        int firstColumn = EvaluateBound(command.m_firstColumn, columns, rows);
        int lastColumn = EvaluateBound(command.m_lastColumn, columns, rows);
        int firstRow = EvaluateBound(command.m_firstRow, columns, rows);
        int lastRow = EvaluateBound(command.m_lastRow, columns, rows);
        // Bounds below 1 or in reverse order skip the command. This must be tested before the
        // limits below are applied, since limiting can make a reversed pair equal and hide it: 6
        // to 5 on three columns would become 3 to 3.
        if (firstColumn < 1 || lastColumn < 1 || firstRow < 1 || lastRow < 1 || lastColumn < firstColumn ||
            lastRow < firstRow)
            continue;
        // Bounds past the edge are pulled back to the last column or row: columns 1 to 5 on a
        // table of three become 1 to 3.
        firstColumn = std::min(firstColumn, columns);
        lastColumn = std::min(lastColumn, columns);
        firstRow = std::min(firstRow, rows);
        lastRow = std::min(lastRow, rows);

        const bool wholeBlock = command.m_borderMode == wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK;
        // For a block border, the command's own formatting stays the source of the four sides,
        // while the copy given to the cells starts with none. Inner cells therefore get no line
        // from this command.
        const wxTextAttrBorders& borders = command.m_cellFormatting.GetTextBoxAttr().GetBorder();
        wxRichTextAttr blockFormatting = command.m_cellFormatting;
        if (wholeBlock)
            RemoveBorders(blockFormatting);

        for (int column = firstColumn; column <= lastColumn; ++column) {
            for (int row = firstRow; row <= lastRow; ++row) {
                // Positions are made relative to the block and counted from 1, as Selected
                // expects. Cells passed over here get nothing from the command, not even their
                // share of a block border.
                if (!Selected(command.m_cellSelection, column - firstColumn + 1, row - firstRow + 1))
                    continue;
                wxRichTextAttr cellFormatting = blockFormatting;
                // Each cell on the rim takes only the sides that lie on it. In a block of columns
                // 1 to 3 and rows 1 to 2, the cell at column 1, row 1 gets left and top, the one
                // at column 2, row 1 only top; a block of one cell gets all four sides.
                if (wholeBlock) {
                    wxTextAttrBorders& cellBorders = cellFormatting.GetTextBoxAttr().GetBorder();
                    if (column == firstColumn)
                        cellBorders.GetLeft() = borders.GetLeft();
                    if (column == lastColumn)
                        cellBorders.GetRight() = borders.GetRight();
                    if (row == firstRow)
                        cellBorders.GetTop() = borders.GetTop();
                    if (row == lastRow)
                        cellBorders.GetBottom() = borders.GetBottom();
                }
                // The switches come after the sides are placed; the other way round, the block
                // border would be put back despite a switch that is off.
                if (!options.m_applyBorders)
                    RemoveBorders(cellFormatting);
                if (!options.m_applyMargins)
                    RemoveMargins(cellFormatting);
                if (!options.m_applyCellColour)
                    RemoveBackgroundColour(cellFormatting);
                if (!options.m_applySize)
                    RemoveSize(cellFormatting);

                // Bounds count from 1, while the table's rows and columns count from 0.
                wxRichTextCell* cell = table->GetCell(row - 1, column - 1);
                if (!cell)
                    continue;
                // Apply merges: only attributes set in the formatting replace the cell's, so
                // results of earlier commands remain wherever this one says nothing.
                cell->GetAttributes().Apply(cellFormatting);

                // This switch covers the command's direct paragraph formatting as well as its
                // named style. With it off no cell is marked, so the final count equals the number
                // of cells.
                if (!options.m_applyParagraphStyle)
                    continue;
                wxRichTextAttr paragraphFormatting;
                // The named style, merged with the styles it is based on, forms the ground, and
                // the command's own paragraph formatting is laid over it below and wins. Without a
                // style sheet the name is neither looked up nor reported.
                if (!command.m_paragraphStyleName.empty() && options.m_styleSheet) {
                    if (wxRichTextParagraphStyleDefinition* style =
                            options.m_styleSheet->FindParagraphStyle(command.m_paragraphStyleName, true))
                        paragraphFormatting = style->GetStyleMergedWithBase(options.m_styleSheet);
                    else if (options.m_missingParagraphStyles.Index(command.m_paragraphStyleName, true) ==
                             wxNOT_FOUND)
                        options.m_missingParagraphStyles.Add(command.m_paragraphStyleName);
                }
                if (!command.m_paragraphFormatting.IsDefault())
                    paragraphFormatting.Apply(command.m_paragraphFormatting);
                if (paragraphFormatting.IsDefault())
                    continue;
                // Only paragraphs directly in the cell are formatted; other child objects and what
                // they contain are passed by.
                for (wxRichTextObjectList::compatibility_iterator node = cell->GetChildren().GetFirst(); node;
                     node = node->GetNext()) {
                    if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
                        paragraph->GetAttributes().Apply(paragraphFormatting);
                }
                // The flag's place follows from the 1-based position: in a table of 4 columns, row
                // 2, column 3 is flag 1 * 4 + 2 = 6.
                marked[static_cast<size_t>((row - 1) * columns + (column - 1))] = true;
            }
        }
    }
    // Cells that no command reached count too: if just the top row of a 4 by 4 table got paragraph
    // formatting, the result is 12.
    options.m_cellsWithoutParagraphFormatting =
        static_cast<int>(std::count(marked.begin(), marked.end(), false));
    return true;
}

void wxRichTextTableTemplates::Copy(const wxRichTextTableTemplates& other)
{
    // Without this test, copying a collection onto itself would clear the source before reading
    // it.
    if (this == &other)
        return;
    m_templates.clear();
    for (const auto& tableTemplate : other.m_templates)
        Add(*tableTemplate);
}

// The collection owns the new object. The returned pointer stays good while the list grows or is
// sorted, since only the owning pointers move, but ends when the template is removed or the
// collection is cleared, copied over or reloaded. Indexes are less lasting: a sort can change
// them.
wxRichTextTableTemplate* wxRichTextTableTemplates::Add(const wxRichTextTableTemplate& tableTemplate)
{
    m_templates.push_back(std::make_unique<wxRichTextTableTemplate>(tableTemplate));
    return m_templates.back().get();
}

void wxRichTextTableTemplates::RemoveTemplate(size_t index)
{
    // An index past the end is ignored.
    if (index < m_templates.size())
        m_templates.erase(m_templates.begin() + static_cast<std::ptrdiff_t>(index));
}

int wxRichTextTableTemplates::Find(const wxString& name) const
{
    for (size_t i = 0; i < m_templates.size(); ++i) {
        if (m_templates[i]->m_name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The names come in list order, so a position here is also the index for GetItem until the
// collection changes.
wxArrayString wxRichTextTableTemplates::GetNames() const
{
    wxArrayString names;
    for (const auto& tableTemplate : m_templates)
        names.Add(tableTemplate->m_name);
    return names;
}

// Names that differ only in case tie here and keep their relative order, though Find tells them
// apart.
void wxRichTextTableTemplates::SortByName()
{
    std::stable_sort(m_templates.begin(), m_templates.end(),
                     [](const auto& a, const auto& b) { return a->m_name.CmpNoCase(b->m_name) < 0; });
}

// A template already here wins over one of the same name in the other collection. Each addition is
// visible to the next Find, so of two equal names in the source only the first is taken; "grid" is
// still added beside "Grid", as Find heeds case. The sort runs even when nothing was added, so
// indexes held by a caller may no longer match.
int wxRichTextTableTemplates::Merge(const wxRichTextTableTemplates& other)
{
    int added = 0;
    for (const auto& tableTemplate : other.m_templates) {
        if (Find(tableTemplate->m_name) != -1)
            continue;
        Add(*tableTemplate);
        ++added;
    }
    SortByName();
    return added;
}

// The newest manager takes the place of one registered before it.
wxRichTextTableTemplateManager::wxRichTextTableTemplateManager()
{
    sm_manager = this;
}

wxRichTextTableTemplateManager::~wxRichTextTableTemplateManager()
{
    // Only the registered manager clears the pointer, so destroying an older one leaves a newer
    // one reachable. Destroying the newer one does not bring the older back.
    if (sm_manager == this)
        sm_manager = nullptr;
}

namespace {

wxRichTextTableTemplateCommand Command(const wxString& name, const wxString& firstColumn,
                                       const wxString& lastColumn, const wxString& firstRow,
                                       const wxString& lastRow, int borderMode, int selection = 0)
{
    wxRichTextTableTemplateCommand command;
    command.m_name = name;
    command.m_firstColumn = firstColumn;
    command.m_lastColumn = lastColumn;
    command.m_firstRow = firstRow;
    command.m_lastRow = lastRow;
    command.m_borderMode = borderMode;
    command.m_cellSelection = selection;
    return command;
}

// The last column and row are given as words, not numbers, so the command spans a table of
// whatever size it meets.
wxRichTextTableTemplateCommand WholeTable(const wxString& name, int borderMode, int selection = 0)
{
    return Command(name, "1", "$LASTCOL$", "1", "$LASTROW$", borderMode, selection);
}

// Ten tenths of a millimetre: one millimetre on each side.
void Pad(wxRichTextAttr& attributes)
{
    attributes.GetTextBoxAttr().GetPadding().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    attributes.GetTextBoxAttr().GetPadding().GetTop().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    attributes.GetTextBoxAttr().GetPadding().GetRight().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    attributes.GetTextBoxAttr().GetPadding().GetBottom().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
}

// The width is in hundredths of a point, so 100 draws a line of 1 point and 300 one of 3 points. A
// side counts as set only once given values here; the sides not passed in stay absent and leave
// the cell's own lines alone.
void Line(wxTextAttrBorder& border, const wxColour& colour, int hundredthsOfPoint)
{
    border.SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    border.SetColour(colour);
    border.SetWidth(hundredthsOfPoint, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
}

// An explicit zero is a set attribute, so it overrides the spacing a paragraph has. It also makes
// the formatting non-default, which is what gets the cell marked in Apply.
void NoSpaceAfter(wxRichTextAttr& attributes)
{
    attributes.SetParagraphSpacingAfter(0);
}

// Sample texts run row by row and must match the sample size: sixteen for the 4 by 4 calendar,
// whose first text is a blank corner, and four for the default 2 by 2.
wxRichTextTableTemplate Standard(const wxString& name, const wxString& description, bool calendarSample)
{
    wxRichTextTableTemplate tableTemplate;
    tableTemplate.m_name = name;
    tableTemplate.m_description = description;
    if (calendarSample) {
        tableTemplate.m_sampleColumns = 4;
        tableTemplate.m_sampleRows = 4;
        for (const char* text :
             {" ", "Jan", "Feb", "Mar", "Mon", "1", "2", "3", "Tue", "4", "5", "6", "Wed", "7", "8", "9"})
            tableTemplate.m_sampleText.Add(text);
    } else {
        for (const char* text : {"One", "Two", "Three", "Four"})
            tableTemplate.m_sampleText.Add(text);
    }
    // Collapsed borders let neighbouring cells share one line instead of drawing two side by side.
    tableTemplate.m_tableFormatting.GetTextBoxAttr().SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);
    return tableTemplate;
}

} // namespace

void wxRichTextTableTemplateManager::CreateStandardTemplates()
{
    const wxColour black(0, 0, 0);
    const wxColour lightBlue(153, 204, 255);

    {
        wxRichTextTableTemplate plain =
            Standard("Plain", "A plain table with no borders or cell divisions.", false);
        // No border is set in this command, so the border mode has nothing to place; it brings
        // padding and paragraph spacing only.
        wxRichTextTableTemplateCommand command =
            WholeTable("No border", wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK);
        Pad(command.m_cellFormatting);
        NoSpaceAfter(command.m_paragraphFormatting);
        plain.AddCommand(command);
        m_templates.Add(plain);
    }
    {
        wxRichTextTableTemplate bordered =
            Standard("Borders", "A plain table with a border around it.", false);
        wxRichTextTableTemplateCommand command =
            WholeTable("Table border", wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK);
        Pad(command.m_cellFormatting);
        // These calls set all four sides at once, and the whole-block mode then has Apply hand
        // them out to the rim cells alone.
        command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
        command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetColour(black);
        command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetWidth(100,
                                                                       wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
        NoSpaceAfter(command.m_paragraphFormatting);
        bordered.AddCommand(command);
        m_templates.Add(bordered);
    }
    // Right and bottom lines on every cell draw the divisions; a line around the block closes them.
    const auto cellOutline = [&] {
        // Left and top are left unset: a cell's left line is its neighbour's right one. Only the
        // first column and first row lack a neighbour to supply it, and the table border command
        // fills those in.
        wxRichTextTableTemplateCommand command =
            WholeTable("Cell outline", wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS);
        Pad(command.m_cellFormatting);
        Line(command.m_cellFormatting.GetTextBoxAttr().GetBorder().GetRight(), black, 100);
        Line(command.m_cellFormatting.GetTextBoxAttr().GetBorder().GetBottom(), black, 100);
        NoSpaceAfter(command.m_paragraphFormatting);
        return command;
    };
    const auto tableBorder = [&] {
        wxRichTextTableTemplateCommand command =
            WholeTable("Table border", wxRICHTEXT_TABLE_TEMPLATE_BORDER_WHOLE_BLOCK);
        command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
        command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetColour(black);
        command.m_cellFormatting.GetTextBoxAttr().GetBorder().SetWidth(100,
                                                                       wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT);
        return command;
    };
    {
        wxRichTextTableTemplate grid = Standard("Grid", "A black border and black divisions.", false);
        grid.AddCommand(cellOutline());
        grid.AddCommand(tableBorder());
        m_templates.Add(grid);
    }
    {
        wxRichTextTableTemplate headers = Standard("Blue Headers", "Blue headers and black divisions.", true);
        headers.AddCommand(cellOutline());
        // The top row and left column overlap in the corner cell, which takes the same colours
        // from both. Background is cell formatting and falls under the cell colour switch, while
        // the white text is paragraph formatting and falls under the paragraph style switch.
        wxRichTextTableTemplateCommand top =
            Command("Top Row", "1", "$LASTCOL$", "1", "1", wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS);
        top.m_cellFormatting.SetBackgroundColour(lightBlue);
        top.m_paragraphFormatting.SetTextColour(*wxWHITE);
        headers.AddCommand(top);
        wxRichTextTableTemplateCommand left = Command("Left Column", "1", "1", "1", "$LASTROW$",
                                                      wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS);
        left.m_cellFormatting.SetBackgroundColour(lightBlue);
        left.m_paragraphFormatting.SetTextColour(*wxWHITE);
        headers.AddCommand(left);
        headers.AddCommand(tableBorder());
        m_templates.Add(headers);
    }
    // The ground for templates without a cell grid: padding and spacing on the whole table, with
    // no lines, for the commands after it to build on.
    const auto cellAttributes = [&] {
        wxRichTextTableTemplateCommand command =
            WholeTable("Cell Attributes", wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS);
        Pad(command.m_cellFormatting);
        NoSpaceAfter(command.m_paragraphFormatting);
        return command;
    };
    {
        wxRichTextTableTemplate divisions =
            Standard("Blue Divisions", "Blue divisions and no borders.", true);
        divisions.AddCommand(cellAttributes());
        wxRichTextTableTemplateCommand top = Command("Top Division", "1", "$LASTCOL$", "1", "1",
                                                     wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS);
        // Only the bottom side is set here and only the right side in the next command, so merging
        // leaves the corner cell with both lines.
        Line(top.m_cellFormatting.GetTextBoxAttr().GetBorder().GetBottom(), lightBlue, 300);
        divisions.AddCommand(top);
        wxRichTextTableTemplateCommand left = Command("Left Division", "1", "1", "1", "$LASTROW$",
                                                      wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS);
        Line(left.m_cellFormatting.GetTextBoxAttr().GetBorder().GetRight(), lightBlue, 300);
        divisions.AddCommand(left);
        m_templates.Add(divisions);
    }
    {
        wxRichTextTableTemplate stripes = Standard("Grey Stripes", "Grey stripes and no borders.", true);
        stripes.AddCommand(cellAttributes());
        // The two stripe commands split the table's rows between them, 1 and 3 to this one and 2
        // and 4 to the next, so neither overwrites the other.
        wxRichTextTableTemplateCommand odd =
            WholeTable("Odd stripes", wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS,
                       wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_ROWS);
        odd.m_cellFormatting.SetBackgroundColour(wxColour(240, 240, 240));
        stripes.AddCommand(odd);
        wxRichTextTableTemplateCommand even =
            WholeTable("Even stripes", wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS,
                       wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_ROWS);
        even.m_cellFormatting.SetBackgroundColour(wxColour(160, 160, 160));
        even.m_paragraphFormatting.SetTextColour(*wxWHITE);
        stripes.AddCommand(even);
        m_templates.Add(stripes);
    }
    m_templates.SortByName();
}

// Gallery files.

namespace {

// The namespace of the toolkit's own rich-text XML, whose attribute form the formatting takes.
const wxString kRichTextNamespace = wxS("http://www.wxwidgets.org");

// The indentation call itself starts the new line, so the texts passed in carry no line break.
void WriteLine(wxRichTextXMLHelper& helper, wxOutputStream& stream, int level, const wxString& text)
{
    helper.OutputIndentation(stream, level);
    helper.OutputString(stream, text);
}

// For free text placed inside a quoted attribute: without it, a quote or an ampersand in a name
// would break the XML.
wxString Escaped(const wxString& text)
{
    return wxRichTextXMLHelper::AttributeToXML(text);
}

// Gives the formatting as a run of XML attributes, to stand inside an opening tag. The flag asks
// the helper for the paragraph attributes as well.
wxString Formatting(const wxRichTextAttr& attributes)
{
    return wxRichTextXMLHelper::AddAttributes(attributes, true);
}

// The callback runs only when the file opened, so a missing file leaves the caller's templates
// untouched, order included. The toolkit's log messages are held back until the function returns,
// the callback's among them; the result is the only sign of failure.
bool ReadGalleryFile(const wxString& filename, const std::function<bool(wxInputStream&)>& read)
{
    wxLogNull quiet;
    wxFileInputStream stream(filename);
    return stream.IsOk() && read(stream);
}

// Written beside the old file and put in its place only when complete: a failed save leaves the
// gallery as it was.
bool WriteGalleryFile(const wxString& filename, const std::function<bool(wxOutputStream&)>& write)
{
    wxLogNull quiet;
    wxTempFileOutputStream stream(filename);
    // The stream is tested again after writing because Save answers true whatever became of its
    // output. Leaving without Commit discards the temporary file.
    if (!stream.IsOk() || !write(stream) || !stream.IsOk())
        return false;
    return stream.Commit();
}

} // namespace

bool wxRichTextTableTemplate::ExportXML(wxRichTextXMLHelper& helper, wxOutputStream& stream, int level) const
{
    // Sample texts are joined as "One|Two|Three|Four" and split at the bars again by ImportXML, so
    // a sample text must not contain a bar itself.
    wxString sampleText;
    for (size_t i = 0; i < m_sampleText.size(); ++i)
        sampleText << (i ? "|" : "") << m_sampleText[i];
    WriteLine(helper, stream, level,
              wxString::Format("<template name=\"%s\" description=\"%s\" samplerowcount=\"%d\" "
                               "samplecolcount=\"%d\" sampletext=\"%s\">",
                               Escaped(m_name), Escaped(m_description), m_sampleRows, m_sampleColumns,
                               Escaped(sampleText)));
    // The formatting sits in the tag's attributes and the element has no content. ImportXML finds
    // it by element name, so renaming one here means renaming it there.
    WriteLine(helper, stream, level + 1, "<tableformatting " + Formatting(m_tableFormatting) + ">");
    WriteLine(helper, stream, level + 1, "</tableformatting>");
    WriteLine(helper, stream, level + 1, "<commands>");
    for (const wxRichTextTableTemplateCommand& command : m_commands) {
        WriteLine(
            helper, stream, level + 2,
            wxString::Format("<command name=\"%s\" cmdtype=\"%d\" celltype=\"%d\" bordermode=\"%d\" "
                             "parastyle=\"%s\" colfrom=\"%s\" colto=\"%s\" rowfrom=\"%s\" rowto=\"%s\">",
                             Escaped(command.m_name), command.m_commandType, command.m_cellSelection,
                             command.m_borderMode, Escaped(command.m_paragraphStyleName),
                             Escaped(command.m_firstColumn), Escaped(command.m_lastColumn),
                             Escaped(command.m_firstRow), Escaped(command.m_lastRow)));
        WriteLine(helper, stream, level + 3, "<cellformatting " + Formatting(command.m_cellFormatting) + ">");
        WriteLine(helper, stream, level + 3, "</cellformatting>");
        WriteLine(helper, stream, level + 3,
                  "<paragraphformatting " + Formatting(command.m_paragraphFormatting) + ">");
        WriteLine(helper, stream, level + 3, "</paragraphformatting>");
        WriteLine(helper, stream, level + 2, "</command>");
    }
    WriteLine(helper, stream, level + 1, "</commands>");
    WriteLine(helper, stream, level, "</template>");
    return true;
}

// Commands read are appended to those present, so Load hands in a fresh template each time.
// Elements with other names are passed over. The node must not be null.
bool wxRichTextTableTemplate::ImportXML(wxRichTextXMLHelper& helper, wxXmlNode* node)
{
    m_name = node->GetAttribute("name");
    m_description = node->GetAttribute("description");
    m_sampleRows = LeadingInteger(node->GetAttribute("samplerowcount"));
    m_sampleColumns = LeadingInteger(node->GetAttribute("samplecolcount"));
    m_sampleText = TokenizeTrimmed(node->GetAttribute("sampletext"), "|");
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "tableformatting") {
            helper.ImportStyle(m_tableFormatting, child, false);
        } else if (child->GetName() == "commands") {
            for (wxXmlNode* element = child->GetChildren(); element; element = element->GetNext()) {
                if (element->GetType() != wxXML_ELEMENT_NODE || element->GetName() != "command")
                    continue;
                wxRichTextTableTemplateCommand command;
                command.m_name = element->GetAttribute("name");
                // Numbers are taken as they stand, without a range check. A missing border mode
                // reads as 0, the whole block, and any value but 0 acts as individual cells in
                // Apply. A missing bound stays empty, evaluates to 0 and leaves the command
                // without effect.
                command.m_commandType = LeadingInteger(element->GetAttribute("cmdtype"));
                command.m_cellSelection = LeadingInteger(element->GetAttribute("celltype"));
                command.m_borderMode = LeadingInteger(element->GetAttribute("bordermode"));
                command.m_paragraphStyleName = element->GetAttribute("parastyle");
                command.m_firstColumn = element->GetAttribute("colfrom");
                command.m_lastColumn = element->GetAttribute("colto");
                command.m_firstRow = element->GetAttribute("rowfrom");
                command.m_lastRow = element->GetAttribute("rowto");
                for (wxXmlNode* part = element->GetChildren(); part; part = part->GetNext()) {
                    if (part->GetType() != wxXML_ELEMENT_NODE)
                        continue;
                    if (part->GetName() == "cellformatting")
                        helper.ImportStyle(command.m_cellFormatting, part, false);
                    else if (part->GetName() == "paragraphformatting")
                        helper.ImportStyle(command.m_paragraphFormatting, part, true);
                }
                AddCommand(command);
            }
        }
    }
    return true;
}

bool wxRichTextTableTemplates::Save(wxOutputStream& stream)
{
    wxRichTextXMLHelper helper(wxS("UTF-8"));
    helper.OutputString(stream, wxString::Format("<?xml version=\"%s\" encoding=\"%s\"?>\n", "1.0", "UTF-8"));
    helper.OutputString(stream,
                        "<richtexttabletemplates version=\"1.0.0.0\" xmlns=\"" + kRichTextNamespace + "\">");
    for (const auto& tableTemplate : m_templates)
        tableTemplate->ExportXML(helper, stream, 1);
    // The line break comes first because the last template's closing tag was written without one.
    helper.OutputString(stream, "\n</richtexttabletemplates>\n");
    return true;
}

bool wxRichTextTableTemplates::Load(wxInputStream& stream)
{
    wxXmlDocument document;
    {
        // The caller reports a file that is not a gallery, in its own words.
        wxLogNull quiet;
        if (!document.Load(stream, wxS("UTF-8"))) {
            // Even a failed parse sorts the templates it keeps, so their indexes can change.
            SortByName();
            return false;
        }
    }
    // Clearing waits until the document has parsed; earlier, an unreadable stream would cost the
    // caller the templates it had.
    Clear();
    wxXmlNode* root = document.GetRoot();
    if (!root || root->GetType() != wxXML_ELEMENT_NODE || root->GetName() != "richtexttabletemplates") {
        SortByName();
        return false;
    }
    wxRichTextXMLHelper helper;
    for (wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "template")
            continue;
        // A new template for each element keeps commands and merged formatting from running over
        // into the next. Equal names in a file are all kept, and Find then answers the first.
        wxRichTextTableTemplate tableTemplate;
        tableTemplate.ImportXML(helper, child);
        Add(tableTemplate);
    }
    SortByName();
    return true;
}

bool wxRichTextTableTemplates::SaveFile(const wxString& filename)
{
    // The file form goes through the virtual stream form, so a derived class that overrides Save
    // changes the file format too; LoadFile does the same with Load.
    return WriteGalleryFile(filename, [this](wxOutputStream& stream) { return Save(stream); });
}

bool wxRichTextTableTemplates::LoadFile(const wxString& filename)
{
    return ReadGalleryFile(filename, [this](wxInputStream& stream) { return Load(stream); });
}

bool wxRichTextTableTemplateManager::LoadTemplates(wxInputStream& stream, wxRichTextTableTemplates& templates)
{
    return templates.Load(stream);
}

// Fills the manager's own collection through the virtual LoadTemplates. Neither the stored file
// name nor the modified flag is touched by loading or saving here; keeping them current is up to
// the caller, through SetFilename and SetModified.
bool wxRichTextTableTemplateManager::LoadFile(const wxString& filename)
{
    return ReadGalleryFile(filename,
                           [this](wxInputStream& stream) { return LoadTemplates(stream, m_templates); });
}

bool wxRichTextTableTemplateManager::SaveTemplates(wxOutputStream& stream,
                                                   wxRichTextTableTemplates& templates)
{
    return templates.Save(stream);
}

bool wxRichTextTableTemplateManager::SaveFile(const wxString& filename)
{
    return WriteGalleryFile(filename,
                            [this](wxOutputStream& stream) { return SaveTemplates(stream, m_templates); });
}
