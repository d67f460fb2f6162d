// Lists, tables and boxes as the book XHTML writer gives them, in the three modes the builds use.

#include "BookXHTMLFixture.h"

#include <gtest/gtest.h>

namespace quobe::test {
namespace {

// Puts a table alone into a new paragraph and fills the cells row by row: with three columns, cell
// (1, 0) takes texts[3]. Cells beyond the end of the texts get an empty run. Since the paragraph
// holds nothing else, the expected outputs show the table with no element around it.
wxRichTextTable* AddTable(BookBuffer& b, int rows, int columns, const std::vector<wxString>& texts,
                          const wxRichTextAttr& paragraphAttributes = wxRichTextAttr())
{
    // The empty list of runs matters: text beside the table would mean that it no longer stands
    // alone in its paragraph.
    wxRichTextParagraph* paragraph = b.Add(paragraphAttributes, {});
    auto* table = new wxRichTextTable(paragraph);
    table->CreateTable(rows, columns);
    paragraph->AppendChild(table);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            wxRichTextCell* cell = table->GetCell(r, c);
            // Clears what the new cell already contains, so that it ends up with exactly the one
            // paragraph added below.
            cell->DeleteChildren();
            const size_t index = static_cast<size_t>(r * columns + c);
            b.Add(wxRichTextAttr(), {{index < texts.size() ? texts[index] : wxString(), wxRichTextAttr()}},
                  cell);
        }
    }
    return table;
}

// Puts the box after a run of text in the same paragraph, so unlike the tables it does not stand
// alone, and the expected outputs wrap text and box in a div. The box is returned so that a case
// can set properties on it before the book is written.
wxRichTextBox* AddBox(BookBuffer& b, const wxString& before, const wxString& inside)
{
    wxRichTextParagraph* paragraph = b.Add(wxRichTextAttr(), {{before, wxRichTextAttr()}});
    auto* box = new wxRichTextBox(paragraph);
    paragraph->AppendChild(box);
    // Passing the box as the last argument makes the new paragraph its child instead of a
    // paragraph of the page.
    b.Add(wxRichTextAttr(), {{inside, wxRichTextAttr()}}, box);
    return box;
}

// A list item with an explicit number. The number reaches the output when it breaks the count:
// after 1, an item numbered 5 gets a value attribute where the mode allows it, and the 6 that
// follows gets none.
wxRichTextAttr Numbered(int level, int number)
{
    wxRichTextAttr attributes = ListItem("Numbered List", level);
    attributes.SetBulletNumber(number);
    return attributes;
}

// Two bullet items whose paragraphs also carry the paragraph style "Body Text".
void AddStyledListItems(BookBuffer& b)
{
    // Two rows share these items and differ in the Kindle flag. Without it, each li holds a p with
    // a class of its own; with it, the text stands directly in the li, and Spacing_Before drops
    // out of the li's class.
    wxRichTextAttr item = ListItem("Bullet List", 0);
    item.SetParagraphStyleName("Body Text");
    b.Add("One", item);
    b.Add("Two", item);
}

// Each row gives a name, a function that fills the book, up to three expected texts, the first of
// them for Epub 2, and where needed a function that adjusts the handler before writing. The texts
// are compared with their line breaks and indentation, so a change in the writer's whitespace
// shows up here too.
const FragmentCase kCases[] = {
    {"BulletList",
     [](BookBuffer& b) {
         b.Add("One", ListItem("Bullet List", 0));
         b.Add("Two", ListItem("Bullet List", 0));
     },
     "<ul style=\"list-style-type: "
     "disc;margin-top:0;margin-bottom:0;\">\n<li>One\n</li>\n<li>Two\n</li>\n</ul>\n",
     nullptr, nullptr},
    {"NumberedListWithJump",
     [](BookBuffer& b) {
         b.Add("One", Numbered(0, 1));
         b.Add("Five", Numbered(0, 5));
         b.Add("Six", Numbered(0, 6));
     },
     // Epub 2 pages are XHTML 1.1, which has no value attribute.
     "<ol style=\"list-style-type: "
     "decimal;margin-top:0;margin-bottom:0;\">\n<li>One\n</li>\n<li>Five\n</li>\n"
     "<li>Six\n</li>\n</ol>\n",
     "<ol style=\"list-style-type: decimal;margin-top:0;margin-bottom:0;\">\n<li>One\n</li>\n<li "
     "value=\"5\">Five\n"
     "</li>\n<li>Six\n</li>\n</ol>\n",
     "<ol style=\"list-style-type: decimal;margin-top:0;margin-bottom:0;\">\n<li>One\n</li>\n<li "
     "value=\"5\">Five\n"
     "</li>\n<li>Six\n</li>\n</ol>\n"},
    {"NestedLists",
     [](BookBuffer& b) {
         b.Add("A", Numbered(0, 1));
         // The level 1 item opens its list inside the li of "A", which stays open until the inner
         // list is closed. "C" then continues the outer list: its number 2 follows 1, so no value
         // attribute is needed.
         b.Add("B", ListItem("Bullet List", 1));
         b.Add("C", Numbered(0, 2));
     },
     "<ol style=\"list-style-type: decimal;margin-top:0;margin-bottom:0;\">\n<li>A\n  <ul "
     "style=\"list-style-type: "
     "disc;margin-top:0;margin-bottom:0;\">\n  <li>B\n  </li>\n  </ul>\n</li>\n<li>C\n</li>\n</ol>\n",
     nullptr, nullptr},
    {"ListThenParagraph",
     [](BookBuffer& b) {
         b.Add("Item", ListItem("Bullet List", 0));
         // A paragraph without list attributes closes both the open item and the list before its
         // own element starts.
         b.Add("After");
     },
     "<ul style=\"list-style-type: "
     "disc;margin-top:0;margin-bottom:0;\">\n<li>Item\n</li>\n</ul>\n<p>After</p>\n",
     nullptr, nullptr},
    {"TableWithHeaderRowGroups",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 3, 2, {"H1", "H2", "a", "b", "c", "d"});
         // One header row gives a thead with the first row and a tbody with the other two. The row
         // also switches on m_tableHeadersAndFooters. In the second expected text the header cells
         // become th with ids whose last number is the column counted from one, and each data cell
         // names the header of its own column.
         table->GetProperties().SetProperty("HeaderRows", 1L);
     },
     "\n<table cellspacing=\"0\">\n<thead>\n<tr>\n<td><p>H1</p>\n</td>\n<td><p>H2</p>\n</td>\n</tr>\n"
     "</thead>\n<tbody>\n<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n</tr>\n<tr>\n<td><p>c</p>\n"
     "</td>\n<td><p>d</p>\n</td>\n</tr>\n</tbody>\n</table>\n",
     "\n<table>\n<thead>\n<tr>\n<th id=\"cell1_1_1\"><p>H1</p>\n</th>\n<th id=\"cell1_1_2\"><p>H2</p>\n"
     "</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td headers=\"cell1_1_1\"><p>a</p>\n</td>\n"
     "<td headers=\"cell1_1_2\"><p>b</p>\n</td>\n</tr>\n<tr>\n<td headers=\"cell1_1_1\"><p>c</p>\n</td>\n"
     "<td headers=\"cell1_1_2\"><p>d</p>\n</td>\n</tr>\n</tbody>\n</table>\n",
     nullptr, [](wxRichTextHTMLAdvHandler& h) { h.m_tableHeadersAndFooters = true; }},
    {"TableSpansAndHeaderCells",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 2, 3, {"Wide", "", "x", "a", "b", "c"});
         // Covers cell (0, 1), whose empty paragraph is not written.
         table->GetCell(0, 0)->SetColSpan(2);
         // Covers cell (1, 2), so its text "c" is missing from the expected rows although the
         // table holds it.
         table->GetCell(0, 2)->SetRowSpan(2);
         // Marks a single cell as a header: it becomes a th in both expected texts, without any
         // header rows being set.
         table->GetCell(0, 0)->GetProperties().SetProperty("CellHeader", true);
     },
     "\n<table cellspacing=\"0\">\n<tr>\n<th colspan=\"2\"><p>Wide</p>\n</th>\n"
     "<td rowspan=\"2\"><p>x</p>\n</td>\n</tr>\n<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n</tr>\n"
     "</table>\n",
     "\n<table>\n<tr>\n<th colspan=\"2\"><p>Wide</p>\n</th>\n<td rowspan=\"2\"><p>x</p>\n</td>\n</tr>\n"
     "<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n</tr>\n</table>\n",
     nullptr},
    {"BoxAsDivAsideFigure",
     [](BookBuffer& b) {
         AddBox(b, "Plain", "in a div");
         // The property turns the box into an aside in the second expected text; the first keeps a
         // div, as it does for the figure below.
         AddBox(b, "Side", "aside")->GetProperties().SetProperty("Aside", true);
         AddBox(b, "Fig", "figure")->GetProperties().SetProperty("Epub type", wxString("figure"));
     },
     "<div>Plain\n<div style=\"display:inline-block;\"><p>in a div</p>\n</div></div>\n"
     "<div>Side\n<div style=\"display:inline-block;\"><p>aside</p>\n</div></div>\n"
     "<div>Fig\n<div style=\"display:inline-block;\"><p>figure</p>\n</div></div>\n",
     "<div>Plain\n<div style=\"display:inline-block;\"><p>in a div</p>\n</div></div>\n"
     "<div>Side\n<aside style=\"display:inline-block;\"><p>aside</p>\n</aside></div>\n"
     "<div>Fig\n<figure style=\"display:inline-block;\"><p>figure</p>\n</figure></div>\n",
     nullptr, nullptr},
    {"TableBordersAndCellPadding",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 1, 2, {"a", "b"});
         // Style, width and colour are set on the border as a whole, so the class name speaks of
         // All_Borders rather than of four sides.
         table->GetAttributes().GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
         table->GetAttributes().GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
         table->GetAttributes().GetTextBoxAttr().GetBorder().SetColour(*wxBLACK);
         // Both cells get the same padding of 20 tenths of a millimetre, that is 2 mm, yet the
         // second cell's class is a numbered variant of the first. Equal attributes do not lead to
         // a shared class here.
         for (int c = 0; c < 2; ++c) {
             wxTextAttrDimensions& padding =
                 table->GetCell(0, c)->GetAttributes().GetTextBoxAttr().GetPadding();
             padding.GetTop().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
             padding.GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_TENTHS_MM);
         }
     },
     "\n<table cellspacing=\"0\" class=\"B_Table__And__All_Borders\">\n<tr>\n"
     "<td class=\"B_Cell__And__Left_Padding__And__Top_Padding\"><p>a</p>\n</td>\n"
     "<td class=\"B_Cell__And__Left_Padding__And__Top_Padding__OPENPAR_1_CLOSEPAR_\"><p>b</p>\n</td>\n"
     "</tr>\n</table>\n",
     "\n<table class=\"B_Table__And__All_Borders\">\n<tr>\n"
     "<td class=\"B_Cell__And__Left_Padding__And__Top_Padding\"><p>a</p>\n</td>\n"
     "<td class=\"B_Cell__And__Left_Padding__And__Top_Padding__OPENPAR_1_CLOSEPAR_\"><p>b</p>\n</td>\n"
     "</tr>\n</table>\n",
     nullptr},
    {"ListItemsWithParagraphStyleKF7Off", AddStyledListItems,
     "<ul style=\"list-style-type: disc;margin-top:0;margin-bottom:0;\">\n"
     "<li "
     "class=\"P_ListItem__And__12pt__And__Left_Indent__And__Spacing_After__And__Spacing_Before__And__"
     "Bullet_"
     "Style__And__Bullet_Name__And__Outline_Level__And__List_Style\"><p "
     "class=\"P_ListParagraph__And__Left_Indent__And__Spacing_After__And__Bullet_Style__And__"
     "Bullet_Name__And__Outline_Level\">One</p>\n"
     "</li>\n"
     "<li "
     "class=\"P_ListItem__And__12pt__And__Left_Indent__And__Spacing_After__And__Spacing_Before__And__"
     "Bullet_"
     "Style__And__Bullet_Name__And__Outline_Level__And__List_Style\"><p "
     "class=\"P_ListParagraph__And__Left_Indent__And__Spacing_After__And__Bullet_Style__And__"
     "Bullet_Name__And__Outline_Level\">Two</p>\n"
     "</li>\n</ul>\n",
     nullptr, nullptr},
    {"ListItemsWithParagraphStyleKF7On", AddStyledListItems,
     "<ul style=\"list-style-type: disc;margin-top:0;margin-bottom:0;\">\n"
     "<li "
     "class=\"P_ListItem__And__12pt__And__Left_Indent__And__Spacing_After__And__Bullet_Style__And__"
     "Bullet_"
     "Name__And__Outline_Level__And__List_Style\">One\n"
     "</li>\n"
     "<li "
     "class=\"P_ListItem__And__12pt__And__Left_Indent__And__Spacing_After__And__Bullet_Style__And__"
     "Bullet_"
     "Name__And__Outline_Level__And__List_Style\">Two\n"
     "</li>\n</ul>\n",
     nullptr, nullptr,
     [](wxRichTextHTMLAdvHandler& h) { h.SetFlags(h.GetFlags() | wxRICHTEXT_HANDLER_HTML_KINDLE); }},
    {"TableFooterRowsFollowTheHeader",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 4, 1, {"head", "body", "foot1", "foot2"});
         table->GetProperties().SetProperty("HeaderRows", 1L);
         // The footer rows are counted from the end: with four rows and a count of 2, "foot1" and
         // "foot2" form the tfoot. It is written between thead and tbody, so the body row comes
         // last in the markup.
         table->GetProperties().SetProperty("FooterRows", 2L);
     },
     "\n<table cellspacing=\"0\">\n<thead>\n<tr>\n<td><p>head</p>\n</td>\n</tr>\n</thead>\n<tfoot>\n<tr>\n"
     "<td><p>foot1</p>\n</td>\n</tr>\n<tr>\n<td><p>foot2</p>\n</td>\n</tr>\n</tfoot>\n<tbody>\n<tr>\n"
     "<td><p>body</p>\n</td>\n</tr>\n</tbody>\n</table>\n",
     "\n<table>\n<thead>\n<tr>\n<th id=\"cell1_1_1\"><p>head</p>\n</th>\n</tr>\n</thead>\n<tfoot>\n<tr>\n"
     "<td headers=\"cell1_1_1\"><p>foot1</p>\n</td>\n</tr>\n<tr>\n<td headers=\"cell1_1_1\"><p>foot2</p>\n"
     "</td>\n</tr>\n</tfoot>\n<tbody>\n<tr>\n<td headers=\"cell1_1_1\"><p>body</p>\n</td>\n</tr>\n"
     "</tbody>\n</table>\n",
     nullptr, [](wxRichTextHTMLAdvHandler& h) { h.m_tableHeadersAndFooters = true; }},
    // Every cell spans two columns: the table is written as the two columns it shows.
    {"TableUniformColumnSpansAreRebuilt",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 2, 4, {"a", "", "b", "", "c", "", "d", ""});
         // Columns 1 and 3 lie under the spans of columns 0 and 2 and carry empty texts. Once the
         // table is rebuilt, each span falls from two columns to one, and so no colspan attribute
         // is left.
         for (int r = 0; r < 2; ++r)
             for (int c = 0; c < 4; c += 2)
                 table->GetCell(r, c)->SetColSpan(2);
     },
     "\n<table cellspacing=\"0\">\n<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n</tr>\n<tr>\n"
     "<td><p>c</p>\n</td>\n<td><p>d</p>\n</td>\n</tr>\n</table>\n",
     "\n<table>\n<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n</tr>\n<tr>\n<td><p>c</p>\n"
     "</td>\n<td><p>d</p>\n</td>\n</tr>\n</table>\n",
     nullptr},
    // A row that only spans pass through is left out, and the spans no longer count it.
    {"TableRowOfSpansIsLeftOut",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 3, 3, {"a", "b", "c", "", "", "", "d", "e", "f"});
         // Row 1 is covered completely. Leaving it out reduces the spans of "a" and "b" from 2 to
         // 1, which needs no attribute, and that of "c" from 3 to 2. Cell (2, 2) is still under
         // "c", so its text "f" is not written.
         for (int c = 0; c < 3; ++c)
             table->GetCell(0, c)->SetRowSpan(c == 2 ? 3 : 2);
     },
     "\n<table cellspacing=\"0\">\n<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n"
     "<td rowspan=\"2\"><p>c</p>\n</td>\n</tr>\n<tr>\n<td><p>d</p>\n</td>\n<td><p>e</p>\n</td>\n"
     "</tr>\n</table>\n",
     "\n<table>\n<tr>\n<td><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n<td rowspan=\"2\"><p>c</p>\n"
     "</td>\n</tr>\n<tr>\n<td><p>d</p>\n</td>\n<td><p>e</p>\n</td>\n</tr>\n</table>\n",
     nullptr},
    // Spans that differ from cell to cell keep every column.
    {"TableMixedColumnSpansKeepTheirColumns",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 2, 3, {"a", "", "b", "c", "", "d"});
         // Column 1 starts no cell in either row, just as in the uniform case, but the cells of
         // column 2 span a single column. The spans are therefore not all equal, and colspan stays
         // at 2.
         table->GetCell(0, 0)->SetColSpan(2);
         table->GetCell(1, 0)->SetColSpan(2);
     },
     "\n<table cellspacing=\"0\">\n<tr>\n<td colspan=\"2\"><p>a</p>\n</td>\n<td><p>b</p>\n"
     "</td>\n</tr>\n<tr>\n<td colspan=\"2\"><p>c</p>\n</td>\n<td><p>d</p>\n</td>\n</tr>\n"
     "</table>\n",
     "\n<table>\n<tr>\n<td colspan=\"2\"><p>a</p>\n</td>\n<td><p>b</p>\n</td>\n</tr>\n<tr>\n"
     "<td colspan=\"2\"><p>c</p>\n</td>\n<td><p>d</p>\n</td>\n</tr>\n</table>\n",
     nullptr},
    {"TableCellSizesBecomeMinimumSizes",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 1, 2, {"a", "b"});
         // 300 tenths of a millimetre are 30 mm. The expected class names Min_Width and no Width,
         // so the size has moved rather than been copied.
         table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(
             300, wxTEXT_ATTR_UNITS_TENTHS_MM);
         // This cell has a percentage width as well as a minimum width of its own. Its class still
         // lists Min_Width alone; the name tells nothing of the value behind it.
         wxTextBoxAttr& second = table->GetCell(0, 1)->GetAttributes().GetTextBoxAttr();
         second.GetWidth().SetValue(40, wxTEXT_ATTR_UNITS_PERCENTAGE);
         second.GetMinSize().GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);
     },
     "\n<table cellspacing=\"0\">\n<tr>\n<td class=\"B_Cell__And__Min_Width\"><p>a</p>\n</td>\n"
     "<td class=\"B_Cell__And__Min_Width__OPENPAR_1_CLOSEPAR_\"><p>b</p>\n</td>\n</tr>\n"
     "</table>\n",
     "\n<table>\n<tr>\n<td class=\"B_Cell__And__Min_Width\"><p>a</p>\n</td>\n"
     "<td class=\"B_Cell__And__Min_Width__OPENPAR_1_CLOSEPAR_\"><p>b</p>\n</td>\n</tr>\n"
     "</table>\n",
     nullptr},
    {"StandaloneTableTakesTheParagraphsIndentsAndSpacing",
     [](BookBuffer& b) {
         wxRichTextAttr indented = ParagraphStyle("Quote");
         // Indents are in tenths of a millimetre: 10 mm on the left and 5 mm on the right. The
         // paragraph gets no element, so the table's margins have to carry them. Bottom_Margin in
         // the class comes from the spacing after of the "Quote" style; the values themselves are
         // checked in BookTableStyles below.
         indented.SetLeftIndent(100);
         indented.SetRightIndent(50);
         wxRichTextTable* table = AddTable(b, 1, 1, {"a"}, indented);
         table->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().SetValue(20,
                                                                                 wxTEXT_ATTR_UNITS_PIXELS);
     },
     "\n"
     "<table cellspacing=\"0\" class=\"B_Table__And__Left_Margin__And__Right_Margin__And__Bottom_Margin\">\n"
     "<tr>\n<td><p>a</p>\n</td>\n</tr>\n</table>\n",
     "\n<table class=\"B_Table__And__Left_Margin__And__Right_Margin__And__Bottom_Margin\">\n"
     "<tr>\n<td><p>a</p>\n</td>\n</tr>\n</table>\n",
     nullptr},
    {"KindleTableSizeIsAlsoItsMinimum",
     [](BookBuffer& b) {
         wxRichTextTable* table = AddTable(b, 1, 1, {"a"});
         // The width shows up three times in the output: as the width attribute, as Width in the
         // class and, with the Kindle flag this row adds to the handler's flags, as Min_Width.
         table->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(80, wxTEXT_ATTR_UNITS_PERCENTAGE);
     },
     "\n<table cellspacing=\"0\" width=\"80%\" class=\"B_Table__And__Width__And__Min_Width\">\n"
     "<tr>\n<td><p>a</p>\n</td>\n</tr>\n</table>\n",
     "\n<table width=\"80%\" class=\"B_Table__And__Width__And__Min_Width\">\n<tr>\n"
     "<td><p>a</p>\n</td>\n</tr>\n</table>\n",
     nullptr, [](wxRichTextHTMLAdvHandler& h) { h.SetFlags(h.GetFlags() | wxRICHTEXT_HANDLER_HTML_KINDLE); }},
};

// The rows above are put to use through this line; nothing else refers to kCases.
QUOBE_FRAGMENT_TABLE(BookBlockOutput, kCases);

// The box style a table or cell gets for its class: the first whose name starts so.
const wxRichTextAttr* AutomaticBoxStyle(wxRichTextStyleSheet& sheet, const wxString& start)
{
    // Goes through the sheet in its own order and returns a pointer into it, valid as long as that
    // style exists. The match is by prefix, so with several tables or cells in a book the first
    // style found would hide the others; the test below uses a table with one cell.
    for (size_t i = 0; i < sheet.GetBoxStyleCount(); ++i)
        if (sheet.GetBoxStyle(i)->GetName().StartsWith(start))
            return &sheet.GetBoxStyle(i)->GetStyle();
    // Callers check for null with ASSERT_TRUE before they look at any attribute.
    return nullptr;
}

// What the classes of the rows above hold: the paragraph's indents and its style's spacing added to
// the table's margins, and cell sizes as minimum sizes.
TEST(BookTableStyles, MovedIndentsSpacingAndSizesReachTheAutomaticStyles)
{
    BookBuffer b;
    wxRichTextAttr indented = ParagraphStyle("Quote");
    indented.SetLeftIndent(100);
    indented.SetRightIndent(50);
    wxRichTextTable* table = AddTable(b, 1, 1, {"a"}, indented);
    // Given in pixels while the indent is in tenths of a millimetre, so adding the two needs a
    // conversion.
    table->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    // Same unit as the style's spacing, so this one is a plain sum: 1 + 20 = 21 tenths of a
    // millimetre.
    table->GetAttributes().GetTextBoxAttr().GetMargins().GetBottom().SetValue(1, wxTEXT_ATTR_UNITS_TENTHS_MM);
    table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(300,
                                                                               wxTEXT_ATTR_UNITS_TENTHS_MM);
    b.Finish();
    // The returned text is not needed. Writing is what puts the automatic styles into the sheet,
    // so the lookups below have to come after it.
    WriteFragment(BookMode::Epub3, b.Buffer());

    const wxRichTextAttr* tableStyle = AutomaticBoxStyle(b.Sheet(), "Table");
    ASSERT_TRUE(tableStyle);
    const wxTextAttrDimensions& margins = tableStyle->GetTextBoxAttr().GetMargins();
    // 20 px and 10 mm at 96 pixels per inch; an unset margin takes the indent as it is; the style's
    // 2 mm spacing after in the margin's own unit.
    EXPECT_EQ(58, margins.GetLeft().GetValue());
    // The sum keeps the margin's unit, not the indent's: 10 mm are about 37.8 pixels, and 20 +
    // 37.8 rounds to 58.
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PIXELS, margins.GetLeft().GetUnits());
    EXPECT_EQ(50, margins.GetRight().GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, margins.GetRight().GetUnits());
    EXPECT_EQ(21, margins.GetBottom().GetValue());
    // Nothing contributes to the top margin, so it must stay unset instead of turning into a zero.
    EXPECT_FALSE(margins.GetTop().IsValid());
    // The document itself is left as it was.
    EXPECT_EQ(20, table->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().GetValue());

    const wxRichTextAttr* cellStyle = AutomaticBoxStyle(b.Sheet(), "Cell");
    ASSERT_TRUE(cellStyle);
    // The width must be gone from the style, not merely repeated as a minimum.
    EXPECT_FALSE(cellStyle->GetTextBoxAttr().GetWidth().IsValid());
    EXPECT_EQ(300, cellStyle->GetTextBoxAttr().GetMinSize().GetWidth().GetValue());
}

// AddDimension adds its second argument to the first in place and returns whether the first
// changed. An unset first takes the other's value and unit, and an unset second changes nothing. A
// percentage adds to a percentage but not to an absolute length, in either order. For 7 pixels
// plus 254 tenths of a millimetre, which is an inch or 96 pixels, the result is 103 pixels.
TEST(BookTableStyles, AddingDimensions)
{
    wxRichTextHTMLAdvHandler handler;
    struct Row
    {
        // Both input and output: the value and unit expected below are read from it after the
        // call.
        wxTextAttrDimension first;
        wxTextAttrDimension add;
        bool changed;
        int value;
        // The unit need not be that of either operand: 72 points plus 96 pixels are two inches,
        // returned as 508 tenths of a millimetre.
        wxTextAttrUnits units;
    } rows[] = {
        {wxTextAttrDimension(), wxTextAttrDimension(5, wxTEXT_ATTR_UNITS_POINTS), true, 5,
         wxTEXT_ATTR_UNITS_POINTS},
        {wxTextAttrDimension(7, wxTEXT_ATTR_UNITS_PIXELS), wxTextAttrDimension(), false, 7,
         wxTEXT_ATTR_UNITS_PIXELS},
        {wxTextAttrDimension(7, wxTEXT_ATTR_UNITS_PERCENTAGE),
         wxTextAttrDimension(3, wxTEXT_ATTR_UNITS_PERCENTAGE), true, 10, wxTEXT_ATTR_UNITS_PERCENTAGE},
        {wxTextAttrDimension(7, wxTEXT_ATTR_UNITS_PIXELS),
         wxTextAttrDimension(3, wxTEXT_ATTR_UNITS_PERCENTAGE), false, 7, wxTEXT_ATTR_UNITS_PIXELS},
        {wxTextAttrDimension(10, wxTEXT_ATTR_UNITS_PERCENTAGE),
         wxTextAttrDimension(3, wxTEXT_ATTR_UNITS_PIXELS), false, 10, wxTEXT_ATTR_UNITS_PERCENTAGE},
        {wxTextAttrDimension(7, wxTEXT_ATTR_UNITS_PIXELS),
         wxTextAttrDimension(254, wxTEXT_ATTR_UNITS_TENTHS_MM), true, 103, wxTEXT_ATTR_UNITS_PIXELS},
        // 72 pt is an inch.
        {wxTextAttrDimension(72, wxTEXT_ATTR_UNITS_POINTS), wxTextAttrDimension(96, wxTEXT_ATTR_UNITS_PIXELS),
         true, 508, wxTEXT_ATTR_UNITS_TENTHS_MM},
    };
    // Taken by non-const reference because the call writes into row.first.
    for (Row& row : rows) {
        // Labels a failure with the expected value. Two rows expect 7, so for that number the
        // label alone does not tell which row failed.
        SCOPED_TRACE(row.value);
        // Has to come before the two checks below, which look at what the call left behind; for a
        // refused addition they make sure that value and unit are untouched.
        EXPECT_EQ(row.changed, handler.AddDimension(row.first, row.add));
        EXPECT_EQ(row.value, row.first.GetValue());
        EXPECT_EQ(row.units, row.first.GetUnits());
    }
}

} // namespace
} // namespace quobe::test
