// Word tables: table, row and cell properties with their borders and margins, table styles with
// their conditional formatting as table templates, and the tables themselves with spans, vertical
// merges and the paragraph that holds each table.

#include "formats/SafeXmlDocument.h"
#include "formats/wxRichTextDOCXHandler.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>

// A Word table style as tables of that style receive it.
struct wxDOCXTableStyle
{
    wxString m_name;
    wxRichTextAttr m_attributes;
    // Takes what the attributes have no place for: cell margins in tenths of a millimetre, band
    // sizes, the table look, title and description. ImportTable merges them by name.
    wxRichTextProperties m_properties;
    // Kept apart from the table's attributes because ImportTable lays it under each row's own
    // properties, not on the table.
    wxRichTextAttr m_rowFormatting;
    // The bottom layer of each cell: table borders, cell margins and the cell's own properties are
    // applied over it.
    wxRichTextAttr m_cellFormatting;
};

namespace {

// Word itself allows 63 columns; deeper nesting than this is no layout a book shows. Beyond these a
// table comes in as its paragraphs, so that a hostile file cannot make the buffer's tree (and the
// recursion of its destructors) as deep or as wide as the XML allows.
constexpr int kMaxColumns = 64;
// Compared with m_tableNesting, which ImportTable raises while it fills the cells, so it counts
// tables within tables and not XML depth.
constexpr int kMaxTableNesting = 32;
// Cells of all the tables of one import: each cell is a layout box of its own, some 6 KiB with its
// paragraph, so that this many stay well inside the memory one import may take.
constexpr long kMaxTableCells = 50000;

// Twentieths of a point, the largest a page holds (22 inches), and a percentage's fiftieths.
constexpr long kMaxTwips = 31680;

// The whole text has to be a number, or the fallback is returned. Callers that check a range pass
// a fallback just outside it, so that missing and unreadable text fails the same test as a wild
// number; others pass a neutral 0.
long ToInteger(const wxString& text, long fallback)
{
    long value = 0;
    return text.ToLong(&value) ? value : fallback;
}

// A width or indent of a table element: twips ("dxa", the default) in tenths of a millimetre, or a
// percentage ("pct" in fiftieths, or written with "%"). Unset for "auto", "nil" and values no page holds.
wxTextAttrDimension ReadTableMeasure(const SafeXmlNode* element, const wxString& attribute = "w:w")
{
    // A new dimension is not valid, and returning it untouched is how this method says "not
    // given". Callers have to test IsValid or IsTenthsMM before using the value.
    wxTextAttrDimension dimension;
    if (!element)
        return dimension;
    // A missing type counts as twips, which also lets row heights, read from "w:val", pass through
    // here.
    const wxString type = element->GetAttribute("w:type", "dxa");
    wxString text = element->GetAttribute(attribute);
    // A percent sign decides even against the type, so "50%" marked as "dxa" is still a
    // percentage.
    if (type == "pct" || text.EndsWith("%")) {
        double percent = 0;
        if (text.EndsWith("%")) {
            // ToCDouble expects a decimal point in every locale; a conversion following the user's
            // settings could reject "33.3" where a comma is usual. RemoveLast takes the sign off
            // first.
            if (!text.RemoveLast().ToCDouble(&percent))
                return dimension;
        } else {
            // Fiftieths of a percent: 2500 is 50 percent. Missing or unreadable text becomes -1
            // and is refused like a negative number.
            const long fiftieths = ToInteger(text, -1);
            if (fiftieths < 0)
                return dimension;
            percent = double(fiftieths) / 50.0;
        }
        // Rounded to whole percents, so 1667 fiftieths, 33.34 percent, become 33. Values above 100
        // stay unset instead of being cut down.
        if (percent >= 0 && percent <= 100)
            dimension.SetValue(int(percent + 0.5), wxTEXT_ATTR_UNITS_PERCENTAGE);
        return dimension;
    }
    // Ends the "auto" and "nil" cases and any unknown type, whose number would have no known unit.
    if (type != "dxa")
        return dimension;
    // The fallback lies one above the limit, so that unreadable text fails the range test below.
    const long twips = ToInteger(text, kMaxTwips + 1);
    // A twip is 1/1440 inch, or 0.176388889 tenths of a millimetre: 1440 give 254 and 108 give 19.
    // The half is subtracted for negative values because the conversion cuts towards zero; -108
    // gives -19.
    if (twips >= -kMaxTwips && twips <= kMaxTwips)
        dimension.SetValue(int(double(twips) * 0.176388889 + (twips < 0 ? -0.5 : 0.5)), wxTEXT_ATTR_UNITS_TENTHS_MM);
    return dimension;
}

// Wanted before GetValue is used as a length, since 50 percent would otherwise be taken for 5
// millimetres.
bool IsTenthsMM(const wxTextAttrDimension& dimension)
{
    return dimension.IsValid() && dimension.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM;
}

// Accepts six hexadecimal digits and nothing else. "auto", colour names and short forms return
// false and leave the caller's colour as it was.
bool ReadWordColour(const wxString& text, wxColour& colour)
{
    // The ASCII test comes first so that wxIsxdigit sees only characters in the range it is
    // defined for.
    if (text.length() != 6 || !text.IsAscii() ||
        !std::all_of(text.begin(), text.end(), [](wxUniChar c) { return wxIsxdigit(int(c.GetValue())); }))
        return false;
    colour = wxColour("#" + text);
    return colour.IsOk();
}

// Maps Word's many line kinds to the few a text box has. Only the values listed are told apart, so
// a new one needs a line here to be anything but solid.
int BorderStyleFor(const wxString& value)
{
    if (value == "dashDotStroked" || value == "dashed" || value == "dotDash" || value == "dotDotDash")
        return wxTEXT_BOX_ATTR_BORDER_DASHED;
    if (value == "dotted")
        return wxTEXT_BOX_ATTR_BORDER_DOTTED;
    if (value == "double" || value == "doubleWave")
        return wxTEXT_BOX_ATTR_BORDER_DOUBLE;
    if (value == "inset")
        return wxTEXT_BOX_ATTR_BORDER_INSET;
    if (value == "outset")
        return wxTEXT_BOX_ATTR_BORDER_OUTSET;
    if (value == "nil" || value == "none")
        return wxTEXT_BOX_ATTR_BORDER_NONE;
    // Catches "single", "thick", decorative lines and also a missing value, so a border that has a
    // width shows as a line.
    return wxTEXT_BOX_ATTR_BORDER_SOLID;
}

// Makes the border unset, which is not the same as a width of 0: an unset border lets a lower
// layer show through when attributes are applied, while a zero width overrides it.
void ClearBorder(wxTextAttrBorder& border)
{
    border.Reset();
}

// A border switched off carries a width of 0 so that it can override a line from a style or table.
// This turns it into an unset border once that is done, and so has to run after all layers are
// merged; earlier, the inherited line would come back.
void RemoveZeroWidthBorders(wxRichTextAttr& attributes)
{
    wxTextAttrBorders& borders = attributes.GetTextBoxAttr().GetBorder();
    for (wxTextAttrBorder* border : {&borders.GetLeft(), &borders.GetTop(), &borders.GetRight(), &borders.GetBottom()})
        if (border->GetWidth().IsValid() && border->GetWidth().GetValue() == 0)
            ClearBorder(*border);
}

// Treats a width or height of 0 as not given, so that the layout chooses the size instead of
// squeezing the box to nothing. Minimum sizes are left as they are.
void ClearZeroSizes(wxRichTextAttr& attributes)
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    for (wxTextAttrDimension* size : {&box.GetWidth(), &box.GetHeight(), &box.GetMaxSize().GetWidth(),
                                      &box.GetMaxSize().GetHeight()})
        if (size->IsValid() && size->GetValue() == 0)
            size->Reset();
}

// Writes the margins held as properties into the cell padding. A side without a property keeps its
// value, so calling this for the default style, then the table's style, then the table itself
// makes the later one win side by side.
void ApplyCellMarginProperties(wxRichTextAttr& attributes, const wxRichTextProperties& properties)
{
    wxTextAttrDimensions& padding = attributes.GetTextBoxAttr().GetPadding();
    // These names have to match those ReadTableProperties stores; a mismatch would lose the margin
    // without any message.
    const std::pair<const char*, wxTextAttrDimension*> kSides[] = {{"CellMarginLeft", &padding.GetLeft()},
                                                                  {"CellMarginRight", &padding.GetRight()},
                                                                  {"CellMarginTop", &padding.GetTop()},
                                                                  {"CellMarginBottom", &padding.GetBottom()}};
    for (const auto& [name, side] : kSides)
        if (properties.HasProperty(name))
            side->SetValue(int(properties.GetPropertyLong(name)), wxTEXT_ATTR_UNITS_TENTHS_MM);
}

// The attributes without the box style name a style definition may carry.
wxRichTextAttr WithoutBoxStyleName(wxRichTextAttr attributes)
{
    // Setting a name also sets its flag, so the flag has to be taken off afterwards. Otherwise
    // applying these attributes would put an empty name over another one.
    attributes.GetTextBoxAttr().SetBoxStyleName(wxString());
    attributes.GetTextBoxAttr().RemoveFlag(wxTEXT_BOX_ATTR_BOX_STYLE_NAME);
    return attributes;
}

// Properties in "from" replace those of the same name and the rest of "into" stays, so the order
// of calls is the order of precedence.
void MergeProperties(wxRichTextProperties& into, const wxRichTextProperties& from)
{
    for (size_t i = 0; i < from.GetCount(); ++i)
        into.SetProperty(from[i]);
}

// Ties one of Word's condition names to the cells it covers, as a table template describes them.
// Rows and columns are text because "$LASTROW$" and "$LASTCOL$" can only be worked out once the
// template meets a table of a certain size; counting starts at 1.
struct Condition
{
    const char* type;
    const char* firstColumn;
    const char* lastColumn;
    const char* firstRow;
    const char* lastRow;
    // Selects within the region: the band conditions span the whole table and take every other row
    // or column of it.
    int cells;
};

// In the order of their precedence: a later condition formats over an earlier one, corners last.
const Condition kConditions[] = {
    {"wholeTable", "1", "$LASTCOL$", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"band1Horz", "1", "$LASTCOL$", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_ROWS},
    {"band2Horz", "1", "$LASTCOL$", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_ROWS},
    {"band1Vert", "1", "$LASTCOL$", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_EVEN_COLUMNS},
    {"band2Vert", "1", "$LASTCOL$", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ODD_COLUMNS},
    {"firstCol", "1", "1", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"firstRow", "1", "$LASTCOL$", "1", "1", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"lastCol", "$LASTCOL$", "$LASTCOL$", "1", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"lastRow", "1", "$LASTCOL$", "$LASTROW$", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"neCell", "$LASTCOL$", "$LASTCOL$", "1", "1", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"nwCell", "1", "1", "1", "1", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"seCell", "$LASTCOL$", "$LASTCOL$", "$LASTROW$", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL},
    {"swCell", "1", "1", "$LASTROW$", "$LASTROW$", wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL}};

// Clears the two outline sides in which ReadBorders parks the "insideH" and "insideV" lines. Left
// there, they would count as a real outline of the box.
void ClearInsideBorders(wxRichTextAttr& attributes)
{
    ClearBorder(attributes.GetTextBoxAttr().GetOutline().GetTop());
    ClearBorder(attributes.GetTextBoxAttr().GetOutline().GetLeft());
}

// Space between cells, as Word gives it to a table or a row: the same on every side.
void ReadCellSpacing(wxTextBoxAttr& box, const SafeXmlNode* element)
{
    // Percentages and negative values are ignored, and the padding keeps what it had.
    const wxTextAttrDimension spacing = ReadTableMeasure(element);
    if (!IsTenthsMM(spacing) || spacing.GetValue() < 0)
        return;
    // All four sides are set together because ImportTable tells separate cells from collapsed
    // borders by whether all four are valid.
    box.GetPadding().GetLeft() = spacing;
    box.GetPadding().GetTop() = spacing;
    box.GetPadding().GetRight() = spacing;
    box.GetPadding().GetBottom() = spacing;
}

// Any other value leaves the alignment unset, so that a style's alignment can still apply.
void ReadTableAlignment(wxRichTextAttr& attributes, const wxString& value)
{
    if (value == "start" || value == "left")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    else if (value == "end" || value == "right")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_RIGHT);
    else if (value == "center")
        attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
}

// A table's or cell's width; "auto" and "nil" leave the layout to decide.
void ReadBoxWidth(wxTextBoxAttr& box, const SafeXmlNode* element)
{
    // The type is tested again here because ReadTableMeasure lets a percent sign win over it:
    // "auto" with "100%" would otherwise set a width. Percentages are accepted, unlike for margins
    // and indents.
    const wxString type = element->GetAttribute("w:type");
    const wxTextAttrDimension width = ReadTableMeasure(element);
    if (type != "auto" && type != "nil" && width.IsValid())
        box.GetWidth() = width;
}

} // namespace

// Reads one border element. Without a readable width it unsets the width and returns false,
// leaving colour, style and spacing as they were. Pass null for the spacing when "w:space" must
// not touch the padding.
bool wxRichTextDOCXHandler::ReadBorder(wxTextAttrBorder& border, wxTextAttrDimension* spacing,
                                       const SafeXmlNode* element) const
{
    // Eighths of a point; Word draws nothing wider than 12 points.
    const long eighths = ToInteger(element->GetAttribute("w:sz"), -1);
    // 96 eighths are the 12 points; a missing size arrives as -1 and is refused here too.
    if (eighths < 0 || eighths > 96) {
        border.GetWidth().Reset();
        return false;
    }
    // Hundredths of a point keep thin lines apart: size 4 is half a point and becomes 50, size 6
    // becomes 75.
    border.SetWidth(wxTextAttrDimension(int(eighths * 100 / 8), wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT));
    // Given in points, from 0 to 31: 4 points are 14.1 tenths of a millimetre and become 14. A
    // value outside the range leaves the padding alone.
    if (spacing && element->HasAttribute("w:space")) {
        const long points = ToInteger(element->GetAttribute("w:space"), -1);
        if (points >= 0 && points <= 31)
            spacing->SetValue(int(double(points) * 254.0 / 72.0 + 0.5), wxTEXT_ATTR_UNITS_TENTHS_MM);
    }
    // The theme colour is looked at only when there is no "w:color" at all. A colour that cannot
    // be read changes nothing, so one set before by a style remains.
    const wxString value = element->GetAttribute("w:color");
    wxColour colour;
    if (value == "auto")
        border.SetColour(*wxBLACK);
    else if (!value.empty()) {
        if (ReadWordColour(value, colour))
            border.SetColour(colour);
    } else if (!element->GetAttribute("w:themeColor").empty()) {
        colour = ThemeColourWithTint(element->GetAttribute("w:themeColor"), element->GetAttribute("w:themeTint"),
                                     element->GetAttribute("w:themeShade"));
        if (colour.IsOk())
            border.SetColour(colour);
    }
    const int style = BorderStyleFor(element->GetAttribute("w:val"));
    border.SetStyle(style);
    // The zero width lets "none" override a line from a lower layer; RemoveZeroWidthBorders takes
    // it away after the merge.
    if (style == wxTEXT_BOX_ATTR_BORDER_NONE)
        border.GetWidth().SetValue(0);
    return true;
}

// Reads a group of border elements into the attributes given. Sides the group does not mention
// keep their value, and if a side appears twice the later one is applied over the earlier.
void wxRichTextDOCXHandler::ReadBorders(wxRichTextAttr& attributes, const SafeXmlNode* group, bool readSpacing) const
{
    if (!group)
        return;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    wxTextAttrBorders& borders = box.GetBorder();
    wxTextAttrDimensions& padding = box.GetPadding();
    for (const SafeXmlNode* child = group->GetFirstChild(); child; child = child->GetNext()) {
        const wxString& name = child->GetName();
        wxTextAttrBorder* border = nullptr;
        wxTextAttrDimension* spacing = nullptr;
        // "start" and "end" are read as left and right without regard to the direction of the
        // text.
        if (name == "w:start" || name == "w:left") {
            border = &borders.GetLeft();
            spacing = &padding.GetLeft();
        } else if (name == "w:end" || name == "w:right") {
            border = &borders.GetRight();
            spacing = &padding.GetRight();
        } else if (name == "w:top") {
            border = &borders.GetTop();
            spacing = &padding.GetTop();
        } else if (name == "w:bottom") {
            border = &borders.GetBottom();
            spacing = &padding.GetBottom();
        } else if (name == "w:insideH") {
            // The rich text has no inside borders: they wait in the outline until the cells get them.
            border = &box.GetOutline().GetTop();
        } else if (name == "w:insideV") {
            // The matching place for vertical inside lines. ImportTable copies it to the right
            // border of cells that are not in the last column.
            border = &box.GetOutline().GetLeft();
        }
        // Table and cell callers switch the spacing off, since their padding already holds cell
        // spacing or cell margins.
        if (border)
            ReadBorder(*border, readSpacing ? spacing : nullptr, child);
    }
}

// Sets the padding from a group of margin elements. An unknown side is skipped, and sides not
// given stay unset or inherited.
void wxRichTextDOCXHandler::ReadCellMargins(wxRichTextAttr& attributes, const SafeXmlNode* group) const
{
    if (!group)
        return;
    wxTextAttrDimensions& padding = attributes.GetTextBoxAttr().GetPadding();
    for (const SafeXmlNode* child = group->GetFirstChild(); child; child = child->GetNext()) {
        const wxString& name = child->GetName();
        wxTextAttrDimension* side = name == "w:top"      ? &padding.GetTop()
                                    : name == "w:left"   ? &padding.GetLeft()
                                    : name == "w:right"  ? &padding.GetRight()
                                    : name == "w:bottom" ? &padding.GetBottom()
                                                         : nullptr;
        const wxTextAttrDimension margin = side ? ReadTableMeasure(child) : wxTextAttrDimension();
        // Padding has to be a length of 0 or more, so a percentage or negative margin leaves the
        // side untouched.
        if (IsTenthsMM(margin) && margin.GetValue() >= 0)
            *side = margin;
    }
}

// Splits Word's table properties in two: what a box can show goes into the attributes, the rest
// into the named properties. It only adds or replaces what the element gives, so ReadTableStyle
// can call it on top of values copied from a base style.
void wxRichTextDOCXHandler::ReadTableProperties(wxRichTextAttr& attributes, const SafeXmlNode* tblPr,
                                                wxRichTextProperties& properties)
{
    if (!tblPr)
        return;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    for (const SafeXmlNode* child = tblPr->GetFirstChild(); child; child = child->GetNext()) {
        const wxString& name = child->GetName();
        const wxString value = child->GetAttribute("w:val");
        if (name == "w:tblInd") {
            const wxTextAttrDimension indent = ReadTableMeasure(child);
            if (IsTenthsMM(indent))
                attributes.SetLeftIndent(indent.GetValue(), 0);
        } else if (name == "w:tblCellMar") {
            // Read into a scratch object, because the table's own padding means the space between
            // cells. Margins stored there could make ImportTable take the table for one with
            // separate cells.
            wxRichTextAttr margins;
            ReadCellMargins(margins, child);
            const wxTextAttrDimensions& padding = margins.GetTextBoxAttr().GetPadding();
            const std::pair<const char*, const wxTextAttrDimension*> kSides[] = {
                {"CellMarginTop", &padding.GetTop()},
                {"CellMarginLeft", &padding.GetLeft()},
                {"CellMarginRight", &padding.GetRight()},
                {"CellMarginBottom", &padding.GetBottom()}};
            // Only sides that were given are stored; a stored 0 for the others would wipe out the
            // style's margin in MergeProperties.
            for (const auto& [property, side] : kSides)
                if (side->IsValid())
                    properties.SetProperty(property, long(side->GetValue()));
        } else if (name == "w:tblCellSpacing") {
            ReadCellSpacing(box, child);
        } else if (name == "w:tblBorders") {
            ReadBorders(attributes, child, false);
        } else if (name == "w:tblCaption") {
            // Text from the document is cut to a fixed length before it is kept, here and for the
            // description and layout.
            if (!value.empty())
                properties.SetProperty("TableTitle", value.Left(256));
        } else if (name == "w:tblDescription") {
            if (!value.empty())
                properties.SetProperty("Description", value.Left(4096));
        } else if (name == "w:tblLayout") {
            properties.SetProperty("Layout", child->GetAttribute("w:type").Left(64));
        } else if (name == "w:tblLook") {
            // Kept as text for ApplyTableLook, which compares with "0" and "1". An attribute that
            // is missing is stored empty and matches neither, so its condition stays in force.
            const std::pair<const char*, const char*> kLook[] = {
                {"ConditionalFormattingFirstRow", "w:firstRow"},
                {"ConditionalFormattingLastRow", "w:lastRow"},
                {"ConditionalFormattingFirstColumn", "w:firstColumn"},
                {"ConditionalFormattingLastColumn", "w:lastColumn"},
                {"ConditionalFormattingNoHBand", "w:noHBand"},
                {"ConditionalFormattingNoVBand", "w:noVBand"}};
            for (const auto& [property, attribute] : kLook)
                properties.SetProperty(property, child->GetAttribute(attribute).Left(16));
        } else if (name == "w:tblStyleColBandSize" || name == "w:tblStyleRowBandSize") {
            // Unreadable text becomes 0. ImportTable asks only whether a size is above 1, so the
            // clamp changes no decision and just bounds the number.
            properties.SetProperty(name == "w:tblStyleColBandSize" ? "ColumnBandSize" : "RowBandSize",
                                   std::clamp(ToInteger(value, 0), -1000L, 1000L));
        } else if (name == "w:tblW") {
            ReadBoxWidth(box, child);
        } else if (name == "w:jc") {
            ReadTableAlignment(attributes, value);
        } else if (name == "w:shd") {
            const wxColour colour = ReadShading(child);
            if (colour.IsOk())
                attributes.SetBackgroundColour(colour);
        }
    }
    // Done after the loop, so that the order of the child elements makes no difference.
    ClearZeroSizes(attributes);
}

// Reads height, spacing and alignment of a row. Used for styles, conditional formats and single
// rows alike, each time adding to the attributes passed in.
void wxRichTextDOCXHandler::ReadRowProperties(wxRichTextAttr& attributes, const SafeXmlNode* trPr) const
{
    if (!trPr)
        return;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    for (const SafeXmlNode* child = trPr->GetFirstChild(); child; child = child->GetNext()) {
        const wxString& name = child->GetName();
        if (name == "w:trHeight") {
            // The height is in "w:val" and normally has no type, so it is read as twips: 567 give
            // 100, which is 10 millimetres.
            const wxTextAttrDimension height = ReadTableMeasure(child, "w:val");
            const wxString rule = child->GetAttribute("w:hRule", "atLeast");
            // The rule decides where the height goes: "exact" fixes it, "atLeast", also taken when
            // no rule is given, sets a minimum, and any other rule drops it.
            if (IsTenthsMM(height) && height.GetValue() >= 0) {
                if (rule == "exact")
                    box.GetHeight() = height;
                else if (rule == "atLeast")
                    box.GetMinSize().GetHeight() = height;
            }
        } else if (name == "w:tblCellSpacing") {
            ReadCellSpacing(box, child);
        } else if (name == "w:jc") {
            ReadTableAlignment(attributes, child->GetAttribute("w:val"));
        }
    }
    ClearZeroSizes(attributes);
}

// Reads width, borders, margins, shading and vertical alignment of a cell. What the element leaves
// out stays unset, so ImportTable can apply the result over the table's and the style's
// formatting.
void wxRichTextDOCXHandler::ReadCellProperties(wxRichTextAttr& attributes, const SafeXmlNode* tcPr) const
{
    if (!tcPr)
        return;
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    for (const SafeXmlNode* child = tcPr->GetFirstChild(); child; child = child->GetNext()) {
        const wxString& name = child->GetName();
        if (name == "w:tcW") {
            ReadBoxWidth(box, child);
        } else if (name == "w:tcBorders") {
            ReadBorders(attributes, child, false);
        } else if (name == "w:tcMar") {
            ReadCellMargins(attributes, child);
        } else if (name == "w:shd") {
            const wxColour colour = ReadShading(child);
            if (colour.IsOk())
                attributes.SetBackgroundColour(colour);
        } else if (name == "w:vAlign") {
            const wxString value = child->GetAttribute("w:val");
            if (value == "top")
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP);
            else if (value == "center")
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
            else if (value == "bottom")
                box.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
        }
    }
    ClearZeroSizes(attributes);
}

// A table style stays with the import and never reaches the style sheet: once its tables have it, a
// box style of that name would be of no use to the book. Every table of the style gets its row and
// cell formatting, not only the first.
void wxRichTextDOCXHandler::ReadTableStyle(const SafeXmlNode* element, const wxString& id, const wxString& name)
{
    auto style = std::make_shared<wxDOCXTableStyle>();
    // What a style does not say it takes from its base (Word's table styles build on "Normal Table",
    // which holds the cell margins); a base defined later in the part is not looked for.
    const auto base = m_tableStyles.find(GetChildAttribute("w:basedOn", "w:val", element));
    // Copies the whole base, so what is read next changes this style only. Conditional formats are
    // not part of the copy; they live in m_tableTemplates under the id of the style that has them.
    if (base != m_tableStyles.end())
        *style = *base->second;
    // From here on each call writes over the inherited copy, so it has to come after it.
    style->m_name = name;
    ReadRunProperties(FindChild("w:rPr", element), style->m_attributes);
    ReadParagraphProperties(FindChild("w:pPr", element), style->m_attributes);
    ReadTableProperties(style->m_attributes, FindChild("w:tblPr", element), style->m_properties);
    ReadRowProperties(style->m_rowFormatting, FindChild("w:trPr", element));
    ReadCellProperties(style->m_cellFormatting, FindChild("w:tcPr", element));
    // Stored only now, after the base was looked up, so a style naming itself as its base finds no
    // half-read entry. A second style with the same id takes the place of the first.
    m_tableStyles[id] = style;
    if (element->GetAttribute("w:default") == "1")
        m_defaultTableStyleId = id;
    // Styles without conditions get no template, and the search in ImportTable then finds none.
    if (FindChild("w:tblStylePr", element))
        ReadTableStyleTemplate(element, id);
}

// Turns the conditional formats of one style into a table template. Commands are first gathered in
// the order of the document and then copied in the order of kConditions, because a template's
// commands are applied one after another and the later one wins.
void wxRichTextDOCXHandler::ReadTableStyleTemplate(const SafeXmlNode* element, const wxString& id)
{
    wxRichTextTableTemplate scratch;
    for (const SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
        if (child->GetName() != "w:tblStylePr")
            continue;
        wxRichTextTableTemplateCommand command;
        command.m_name = child->GetAttribute("w:type").Left(64);
        command.m_borderMode = wxRICHTEXT_TABLE_TEMPLATE_BORDER_INDIVIDUAL_CELLS;
        // The run properties come after the paragraph's and win where both set the same thing. The
        // result is applied to the cell last.
        wxRichTextAttr text;
        ReadParagraphProperties(FindChild("w:pPr", child), text);
        ReadRunProperties(FindChild("w:rPr", child), text);
        wxRichTextAttr cell;
        {
            // A condition may hold table properties too. Their attributes become cell formatting,
            // while the named ones have no use for single cells and are dropped.
            wxRichTextAttr table;
            wxRichTextProperties discarded;
            ReadTableProperties(table, FindChild("w:tblPr", child), discarded);
            ClearInsideBorders(table);
            cell.Apply(table);
        }
        // From the general to the particular: table, row, cell and then text, each over the one
        // before.
        ReadRowProperties(cell, FindChild("w:trPr", child));
        ReadCellProperties(cell, FindChild("w:tcPr", child));
        // Needed a second time, because the cell's own borders can bring inside lines with them.
        ClearInsideBorders(cell);
        cell.Apply(text);
        command.m_cellFormatting = cell;
        // Supplies the region for the condition's name. A type not in the table gets none, and the
        // copying loop below leaves it out.
        for (const Condition& condition : kConditions)
            if (command.m_name == condition.type) {
                command.m_firstColumn = condition.firstColumn;
                command.m_lastColumn = condition.lastColumn;
                command.m_firstRow = condition.firstRow;
                command.m_lastRow = condition.lastRow;
                command.m_cellSelection = condition.cells;
            }
        scratch.AddCommand(command);
    }
    wxRichTextTableTemplate final;
    // ImportTable searches for the id with this same ending, so both places have to change
    // together.
    final.m_name = id + "_Template";
    // The condition is the outer loop, which is what sorts the commands: a "firstRow" found before
    // "band1Horz" in the document still ends up after it.
    for (const Condition& condition : kConditions)
        for (size_t i = 0; i < scratch.GetCommandCount(); ++i)
            if (scratch.GetCommand(i).m_name.Matches(wxString(condition.type) + "*"))
                final.AddCommand(scratch.GetCommand(i));
    if (!m_tableTemplates)
        m_tableTemplates = std::make_shared<wxRichTextTableTemplates>();
    m_tableTemplates->Add(final);
}

// Takes out of the template the conditions a table has switched off. It changes the template it is
// given, so the caller must pass a copy and not the shared one.
void wxRichTextDOCXHandler::ApplyTableLook(const wxRichTextProperties& look, wxRichTextTableTemplate& tableTemplate)
{
    // A property that is missing or holds any other text counts as not switched off.
    const auto is = [&look](const char* name, const char* value) {
        return look.HasProperty(name) && look.GetPropertyString(name) == value;
    };
    wxArrayString removed;
    if (is("ConditionalFormattingFirstRow", "0"))
        removed.Add("firstRow");
    if (is("ConditionalFormattingLastRow", "0"))
        removed.Add("lastRow");
    if (is("ConditionalFormattingFirstColumn", "0"))
        removed.Add("firstCol");
    if (is("ConditionalFormattingLastColumn", "0"))
        removed.Add("lastCol");
    // The band attributes work the other way round: "1" means no bands, while for the rows and
    // columns above "0" means off. Each takes out both bands of its direction.
    if (is("ConditionalFormattingNoHBand", "1")) {
        removed.Add("band1Horz");
        removed.Add("band2Horz");
    }
    if (is("ConditionalFormattingNoVBand", "1")) {
        removed.Add("band1Vert");
        removed.Add("band2Vert");
    }
    // The remaining commands are gathered in a new template, which keeps their order and with it
    // their precedence.
    wxRichTextTableTemplate kept;
    kept.m_name = tableTemplate.m_name;
    for (size_t i = 0; i < tableTemplate.GetCommandCount(); ++i) {
        const wxString& name = tableTemplate.GetCommand(i).m_name;
        if (std::none_of(removed.begin(), removed.end(),
                         [&name](const wxString& condition) { return name.Matches(condition + "*"); }))
            kept.AddCommand(tableTemplate.GetCommand(i));
    }
    tableTemplate = kept;
}

// Returns the name of the paragraph style for paragraphs that hold a table and creates it in the
// sheet on first use. Without a sheet the name is returned all the same.
wxString wxRichTextDOCXHandler::TableContainerStyleName()
{
    const wxString name = "Table Container Paragraph";
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    if (!sheet || sheet->FindParagraphStyle(name, false))
        return name;
    // The base is the document's default paragraph style if it has a mapped name, else "Normal" if
    // the sheet has it, else "Standard".
    wxString base = m_defaultParagraphStyleId.empty() ? wxString() : GetMappedName(m_defaultParagraphStyleId);
    if (base.empty())
        base = sheet->FindParagraphStyle("Normal", false) ? "Normal" : "Standard";
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    wxRichTextAttr attributes;
    attributes.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // The paragraph exists only to carry the table, so it adds no space of its own above or below.
    attributes.SetParagraphSpacingBefore(0);
    attributes.SetParagraphSpacingAfter(0);
    attributes.SetLineSpacing(wxTEXT_ATTR_LINE_SPACING_NORMAL);
    const wxRichTextParagraphStyleDefinition* baseStyle = sheet->FindParagraphStyle(base);
    const wxRichTextAttr inherited = baseStyle ? baseStyle->GetStyleMergedWithBase(sheet) : wxRichTextAttr();
    // If the base chain gives no size or no face, both are set here, so that the style has a
    // complete font.
    if (!(inherited.HasFontSize() && inherited.HasFontFaceName())) {
        attributes.SetFontSize(12);
        attributes.SetFontFaceName("Times New Roman");
    }
    style->SetStyle(attributes);
    style->SetBaseStyle(base);
    // The sheet owns the definition from here on; it must not be deleted.
    sheet->AddParagraphStyle(style);
    return name;
}

// Divides the formatting gathered for a cell: box and background go to the cell, the rest to its
// paragraphs. It also sees to it that the cell has a paragraph. Call it after the content and the
// table template are in place, or text formatting from the template would not reach the
// paragraphs.
void wxRichTextDOCXHandler::FinishTableCell(wxRichTextCell* cell, const wxRichTextAttr& cellAttributes)
{
    const wxString defaultStyle = m_defaultParagraphStyleId.empty() ? wxString() : GetMappedName(m_defaultParagraphStyleId);
    // An empty cell gets a paragraph with an empty text, so there is a place for the caret and a
    // style to type in.
    if (cell->GetChildCount() == 0) {
        wxRichTextAttr plain;
        if (!defaultStyle.empty())
            plain.SetParagraphStyleName(defaultStyle);
        auto* paragraph = new wxRichTextParagraph(cell, &plain);
        paragraph->AppendChild(new wxRichTextPlainText(wxString(), paragraph));
        cell->AppendChild(paragraph);
    }
    // Only the box and the background are copied. Font and paragraph settings left on the cell
    // would be there twice.
    wxRichTextAttr box;
    box.GetTextBoxAttr() = cellAttributes.GetTextBoxAttr();
    if (cellAttributes.HasBackgroundColour())
        box.SetBackgroundColour(cellAttributes.GetBackgroundColour());
    RemoveZeroWidthBorders(box);
    wxRichTextAttr text(cellAttributes);
    // The cell already paints the background, so the flag is removed before the rest goes to the
    // paragraphs.
    text.SetFlags(text.GetFlags() & ~wxTEXT_ATTR_BACKGROUND_COLOUR);
    text.GetTextBoxAttr().Reset();
    cell->SetAttributes(box);
    // What the table gives its text sits below the paragraph's own formatting, which Word puts above.
    for (wxRichTextObject* child : cell->GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        // Objects that are not paragraphs keep the attributes they have.
        if (!paragraph)
            continue;
        // The table's formatting is the bottom layer: if the table says bold and the paragraph
        // says not bold, the paragraph wins.
        wxRichTextAttr attributes = text;
        attributes.Apply(paragraph->GetAttributes());
        if (!attributes.HasParagraphStyleName() && !defaultStyle.empty())
            attributes.SetParagraphStyleName(defaultStyle);
        paragraph->SetAttributes(attributes);
    }
}

// Builds one table and adds it to the container, either a layout box, which gets a new paragraph
// for it, or a paragraph, which takes it directly. It returns false only when importing the
// content fails; an empty table or another kind of container is skipped with true.
bool wxRichTextDOCXHandler::ImportTable(SafeXmlNode* element, wxRichTextCompositeObject* container, int depth)
{
    if (!element->GetFirstChild())
        return true;
    auto* box = wxDynamicCast(container, wxRichTextParagraphLayoutBox);
    auto* holder = wxDynamicCast(container, wxRichTextParagraph);
    if (!box && !holder)
        return true;

    // The width is the larger of the cell count of the fullest row and the number of grid columns,
    // as either may be short of the other.
    std::vector<SafeXmlNode*> rows;
    size_t columns = 0;
    for (SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext())
        if (child->GetName() == "w:tr") {
            rows.push_back(child);
            columns = std::max(columns, child->FindChildren("w:tc").size());
        }
    // Reading stops at 65 columns, one above the limit: enough for the test below to refuse the
    // table without storing a huge grid.
    std::vector<wxTextAttrDimension> grid;
    if (const SafeXmlNode* tblGrid = FindChild("w:tblGrid", element))
        for (SafeXmlNode* column : tblGrid->FindChildren("w:gridCol"))
            if (grid.size() <= size_t(kMaxColumns))
                grid.push_back(ReadTableMeasure(column));
    columns = std::max(columns, grid.size());
    // Counts the full rectangle, since CreateTable makes a cell for each place, including those
    // later covered by a span. 200 rows of 10 columns use 2000 of the budget.
    const long cells = long(rows.size()) * long(columns);
    // Too deep, too wide or too many cells: the words still come in, one paragraph after another.
    if (m_tableNesting >= kMaxTableNesting || columns > size_t(kMaxColumns) || m_tableCellBudget + cells > kMaxTableCells) {
        wxRichTextCompositeObject* flat = container;
        return ImportElements(element, flat, depth + 1, nullptr);
    }
    // Never given back here, so the limit holds for all tables together; tables inside cells add
    // theirs when they are reached.
    m_tableCellBudget += cells;

    wxRichTextAttr styleAttributes;
    wxRichTextAttr direct;
    wxRichTextProperties styleProperties;
    wxRichTextProperties properties;
    wxRichTextAttr tableRows;
    wxRichTextAttr tableCells;
    wxString id;
    wxString name;
    // Returns null for an unknown id. The pointer belongs to m_tableStyles, so it is good only
    // while that entry stays.
    const auto tableStyle = [this](const wxString& styleId) -> const wxDOCXTableStyle* {
        const auto found = m_tableStyles.find(styleId);
        return found == m_tableStyles.end() ? nullptr : found->second.get();
    };
    // The document's default table style is the lowest layer, also for tables that name a style of
    // their own.
    if (const wxDOCXTableStyle* fallback = tableStyle(m_defaultTableStyleId)) {
        styleAttributes = WithoutBoxStyleName(fallback->m_attributes);
        styleProperties = fallback->m_properties;
        ApplyCellMarginProperties(tableCells, styleProperties);
    }
    const wxDOCXTableStyle* own = nullptr;
    if (const SafeXmlNode* tblPr = FindChild("w:tblPr", element)) {
        id = GetChildAttribute("w:tblStyle", "w:val", tblPr).Left(256);
        if (!id.empty()) {
            name = GetMappedName(id);
            own = tableStyle(id);
            if (own) {
                // Only what the own style sets replaces the default's values. The margins are
                // written again after the merge, since the properties changed.
                styleAttributes.Apply(WithoutBoxStyleName(own->m_attributes));
                MergeProperties(styleProperties, own->m_properties);
                ApplyCellMarginProperties(tableCells, styleProperties);
            }
        }
        // Read last and kept apart from the styles, because ApplyTableLook needs the table's own
        // look. A margin given here beats both styles.
        ReadTableProperties(direct, tblPr, properties);
        ApplyCellMarginProperties(tableCells, properties);
    }
    wxString title = properties.GetPropertyString("TableTitle");
    if (title.empty())
        title = properties.GetPropertyString("Title");
    const wxString description = properties.GetPropertyString("Description");
    // Row and cell formatting come from the named style only; the default style gives just its
    // table attributes and margins.
    const wxRichTextAttr styleRows = own ? own->m_rowFormatting : wxRichTextAttr();
    const wxRichTextAttr styleCells = own ? own->m_cellFormatting : wxRichTextAttr();
    if (FindChild("w:tblStylePr", element))
        AddLogMessage(_("Ignoring conditional table formatting"));
    ReadRowProperties(tableRows, FindChild("w:trPr", element));
    ReadCellProperties(tableCells, FindChild("w:tcPr", element));

    wxRichTextAttr attributes = styleAttributes;
    attributes.Apply(direct);
    // The table's padding is Word's cell spacing. Unless all four sides have it, neighbouring
    // cells touch and their borders are collapsed into one line.
    const wxTextAttrDimensions& spacing = attributes.GetTextBoxAttr().GetPadding();
    const bool collapsed = !(spacing.GetLeft().IsValid() && spacing.GetTop().IsValid() &&
                             spacing.GetRight().IsValid() && spacing.GetBottom().IsValid());
    if (collapsed)
        attributes.GetTextBoxAttr().SetCollapseBorders(wxTEXT_BOX_ATTR_COLLAPSE_FULL);

    // Owned by this method until it is appended at the end, so an early return has to delete it.
    auto* table = new wxRichTextTable;
    table->SetAttributes(attributes);
    const int rowCount = int(rows.size());
    const int columnCount = int(columns);
    // A table without rows or columns keeps no cells, and cellAt then gives null throughout.
    if (rowCount > 0 && columnCount > 0)
        table->CreateTable(rowCount, columnCount);
    // Checks the upper bounds only; row and column are expected to be 0 or more.
    const auto cellAt = [&](int row, int column) -> wxRichTextCell* {
        return row < rowCount && column < columnCount ? table->GetCell(row, column) : nullptr;
    };

    // Spans first, and where vertical merges start and go on.
    std::vector<std::vector<wxString>> merges(static_cast<size_t>(rowCount), std::vector<wxString>(static_cast<size_t>(columnCount)));
    // A cell's column is not its number in the row: after a cell spanning two columns the next one
    // is at column 2. The position therefore advances by the span.
    for (int row = 0; row < rowCount; ++row) {
        long position = 0;
        for (SafeXmlNode* tc : rows[size_t(row)]->FindChildren("w:tc")) {
            const SafeXmlNode* tcPr = FindChild("w:tcPr", tc);
            wxRichTextCell* cell = position < columnCount ? cellAt(row, int(position)) : nullptr;
            // The clamp keeps the running position small even for an absurd span; 0 stands for a
            // span that is missing or unreadable.
            const long span = std::clamp(ToInteger(GetChildAttribute("w:gridSpan", "w:val", tcPr), 0), 0L, 1000L);
            if (cell && tcPr) {
                // A merge element without a value means "goes on from above"; only "restart"
                // begins a new one.
                if (const SafeXmlNode* vMerge = FindChild("w:vMerge", tcPr))
                    merges[size_t(row)][size_t(position)] =
                        vMerge->GetAttribute("w:val") == "restart" ? "restart" : "continue";
                // Trimmed to the columns left: a span of 3 at column 3 of 4 becomes 1, so that it
                // never reaches past the table.
                if (span > 1)
                    cell->SetColSpan(int(std::min(span, long(columnCount) - position)));
            }
            position += span > 1 ? span : 1;
        }
    }
    // Now that all rows are known, each "restart" looks downwards and counts the marks that
    // follow. A start in row 1 with marks in rows 2 and 3 stops at 4 and spans 3 rows. A mark with
    // no start above it is left as an ordinary cell.
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < columnCount; ++column) {
            if (merges[size_t(row)][size_t(column)] != "restart")
                continue;
            int below = row + 1;
            while (below < rowCount && merges[size_t(below)][size_t(column)] == "continue")
                merges[size_t(below++)][size_t(column)].clear();
            if (below - row > 1)
                cellAt(row, column)->SetRowSpan(below - row);
            merges[size_t(row)][size_t(column)].clear();
        }

    // Both refer to the merged attributes and not to the table's copy, so clearing the table's
    // borders further down does not affect them.
    const wxTextAttrBorders& outer = attributes.GetTextBoxAttr().GetBorder();
    const wxTextAttrBorders& inside = attributes.GetTextBoxAttr().GetOutline();
    // Raised around the import of the content, because a table in a cell comes back into this
    // method and tests it. It is lowered before the failure is looked at, so it balances on both
    // ways out.
    ++m_tableNesting;
    bool ok = true;
    for (int row = 0; row < rowCount && ok; ++row) {
        // Row formatting in three layers, each over the last: the style's, the table's and the
        // row's own.
        wxRichTextAttr rowAttributes = styleRows;
        rowAttributes.Apply(tableRows);
        wxRichTextAttr ownRow;
        ReadRowProperties(ownRow, FindChild("w:trPr", rows[size_t(row)]));
        rowAttributes.Apply(ownRow);
        int column = 0;
        for (SafeXmlNode* tc : rows[size_t(row)]->FindChildren("w:tc")) {
            wxRichTextCell* cell = cellAt(row, column);
            // Cells beyond the last column have no place in the table and are passed over.
            if (!cell) {
                ++column;
                continue;
            }
            // The span stored in the first pass, already trimmed, is used here, so that both
            // passes put a cell in the same column.
            int colSpan = std::max(1, cell->GetColSpan());
            const int rowSpan = std::max(1, cell->GetRowSpan());
            wxRichTextAttr ownCell;
            ReadCellProperties(ownCell, FindChild("w:tcPr", tc));
            wxRichTextAttr cellAttributes = styleCells;
            const int lastRow = row + rowSpan - 1;
            const int lastColumn = column + colSpan - 1;
            wxTextAttrBorders& borders = cellAttributes.GetTextBoxAttr().GetBorder();
            // With collapsed borders the cells at the edge draw the table's outer lines, and the
            // table's own are cleared later. With spacing the table keeps its frame.
            if (collapsed) {
                if (row == 0 && outer.GetTop().GetWidth().IsValid())
                    borders.GetTop() = outer.GetTop();
                // Tests the last row the cell reaches, not the first: a cell starting in row 1 of
                // 3 and spanning two rows touches the bottom edge.
                if (lastRow >= rowCount - 1 && outer.GetBottom().GetWidth().IsValid())
                    borders.GetBottom() = outer.GetBottom();
                if (column == 0 && outer.GetLeft().GetWidth().IsValid())
                    borders.GetLeft() = outer.GetLeft();
                if (lastColumn >= columnCount - 1 && outer.GetRight().GetWidth().IsValid())
                    borders.GetRight() = outer.GetRight();
            }
            // Inside lines go to the bottom and right sides only, so each shared edge gets one
            // line. In a table of three rows, rows 0 and 1 get it and row 2 has the outer border.
            if (lastRow < rowCount - 1 && inside.GetTop().GetWidth().IsValid())
                borders.GetBottom() = inside.GetTop();
            if (lastColumn < columnCount - 1 && inside.GetLeft().GetWidth().IsValid())
                borders.GetRight() = inside.GetLeft();
            // The borders above are defaults: what the table gives its cells goes over them, and
            // the cell's own properties come last and can switch a line off.
            cellAttributes.Apply(tableCells);
            cellAttributes.Apply(ownCell);
            // The row is not formatted as an object here, so its fixed height is handed to each of
            // its cells.
            if (rowAttributes.GetTextBoxAttr().GetHeight().IsValid())
                cellAttributes.GetTextBoxAttr().GetHeight() = rowAttributes.GetTextBoxAttr().GetHeight();
            // A cell over several columns without a width of its own is as wide as they are together.
            if (!cellAttributes.GetTextBoxAttr().GetWidth().IsValid() && lastColumn < int(grid.size())) {
                // Sums the grid: columns of 500 and 300 tenths give 800. It also serves a cell of
                // one column. If one of the columns has no length in tenths of a millimetre, the
                // cell is left without a width.
                int width = 0;
                bool known = true;
                for (int spanned = column; spanned <= lastColumn; ++spanned) {
                    known = known && IsTenthsMM(grid[size_t(spanned)]);
                    width += known ? grid[size_t(spanned)].GetValue() : 0;
                }
                if (known && width > 0)
                    cellAttributes.GetTextBoxAttr().GetWidth().SetValue(width, wxTEXT_ATTR_UNITS_TENTHS_MM);
            }
            // The layers are merged by now, so borders with a width of 0 have done their work and
            // can be unset.
            RemoveZeroWidthBorders(cellAttributes);
            cell->SetAttributes(cellAttributes);
            // Whatever the new cell holds is removed, so that only the document's content is in
            // it. If nothing comes in, FinishTableCell adds a paragraph.
            cell->DeleteChildren();
            wxRichTextCompositeObject* content = cell;
            if (!ImportElements(tc, content, depth + 1, nullptr)) {
                // Leaves the inner loop; the flag ends the outer one as well, and the table is
                // thrown away below.
                ok = false;
                break;
            }
            column += colSpan;
        }
    }
    --m_tableNesting;
    if (!ok) {
        // Nothing has taken the table over yet, and deleting it frees the cells and the content
        // already imported.
        delete table;
        return false;
    }

    // The edge cells have these lines now. Left on the table too, they would be drawn a second
    // time.
    if (collapsed) {
        wxTextAttrBorders& kept = table->GetAttributes().GetTextBoxAttr().GetBorder();
        for (wxTextAttrBorder* border : {&kept.GetLeft(), &kept.GetTop(), &kept.GetRight(), &kept.GetBottom()})
            ClearBorder(*border);
    }
    ClearInsideBorders(table->GetAttributes());
    if (!title.empty())
        table->GetProperties().SetProperty("TableTitle", title);
    if (!description.empty())
        table->GetProperties().SetProperty("Description", description);

    if (m_tableTemplates && !id.empty()) {
        const int found = m_tableTemplates->Find(id + "_Template");
        if (found >= 0) {
            // Band sizes are taken from the merged styles, with 1 when none is given. The
            // template's selections can only take every other row or column, so bigger bands are
            // reported and the conditional formatting is left out.
            const long columnBands = styleProperties.HasProperty("ColumnBandSize")
                                         ? styleProperties.GetPropertyLong("ColumnBandSize") : 1;
            const long rowBands = styleProperties.HasProperty("RowBandSize")
                                      ? styleProperties.GetPropertyLong("RowBandSize") : 1;
            if (columnBands > 1 || rowBands > 1) {
                AddLogMessage(wxString::Format(
                    _("Sorry, conditional table formatting row bands and column bands greater than 1 are not "
                      "implemented. Conditional formatting will be omitted for table %s."),
                    title.empty() ? name : title));
            } else {
                // A copy, because ApplyTableLook removes commands for this table alone and other
                // tables of the style need the full template.
                wxRichTextTableTemplate copy(*m_tableTemplates->GetItem(size_t(found)));
                ApplyTableLook(properties, copy);
                wxRichTextTableTemplateOptions options;
                options.m_applyParagraphStyle = false;
                options.m_keepExistingFormatting = true;
                options.m_styleSheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
                copy.Apply(table, options);
            }
        }
    }
    // Comes after the template, which may have added text formatting to the cells. The attributes
    // are passed as a copy, since FinishTableCell replaces those of the cell.
    for (int row = 0; row < rowCount; ++row)
        for (int column = 0; column < columnCount; ++column)
            if (wxRichTextCell* cell = cellAt(row, column))
                FinishTableCell(cell, wxRichTextAttr(cell->GetAttributes()));

    // The container is a paragraph already, so the table becomes one of its objects and no holding
    // paragraph or style is needed.
    if (holder) {
        table->SetParent(holder);
        holder->AppendChild(table);
        return true;
    }
    const wxString containerStyle = TableContainerStyleName();
    wxRichTextAttr paragraphAttributes;
    paragraphAttributes.SetParagraphStyleName(containerStyle);
    // The container style is centred, so only another alignment has to be set on the paragraph
    // itself.
    if (attributes.HasAlignment() && attributes.GetAlignment() != wxTEXT_ALIGNMENT_DEFAULT &&
        attributes.GetAlignment() != wxTEXT_ALIGNMENT_CENTRE)
        paragraphAttributes.SetAlignment(attributes.GetAlignment());
    // A break waiting from earlier text moves to the first paragraph made at the top level and is
    // then cleared, so that it takes effect once. A table deeper in the document leaves it
    // waiting.
    if (m_pendingPageBreak && depth <= 1) {
        paragraphAttributes.SetPageBreak(true);
        m_pendingPageBreak = false;
    }
    // The new paragraph belongs to the box and the table to the paragraph, so from here on the
    // document's tree frees both.
    auto* paragraph = new wxRichTextParagraph(box, &paragraphAttributes);
    box->AppendChild(paragraph);
    table->SetParent(paragraph);
    paragraph->AppendChild(table);
    return true;
}
