// The styles every new project starts with, compared row by row.
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

namespace {

// One expected style. The marker values separate an attribute that is absent, and so inherited
// from the base style, from one set to zero: "Normal" has a spacing after of 0, while "Body Text"
// has -1 and sets none.
struct ParagraphRow
{
    const char* name;
    const char* base;
    const char* next;
    int alignment; // wxTEXT_ALIGNMENT_DEFAULT: none of its own
    int pointSize; // 0: none of its own
    bool bold;
    bool italic;
    int outlineLevel;  // -1: none
    int spacingBefore; // -1: none
    int spacingAfter;  // -1: none
    const char* face;  // "": none of its own
};

// Short names keep the table columns narrow. The default alignment doubles as the marker for a
// style that sets no alignment.
constexpr int N = wxTEXT_ALIGNMENT_DEFAULT;
constexpr int L = wxTEXT_ALIGNMENT_LEFT;
constexpr int C = wxTEXT_ALIGNMENT_CENTRE;
constexpr int R = wxTEXT_ALIGNMENT_RIGHT;

// Rows follow the order in which the sheet is filled, because the test looks styles up by index. A
// style inserted in the middle needs its row at the same position, or every later row is compared
// with its neighbour.
const ParagraphRow kRows[] = {
    {"Normal", "", "Normal", N, 12, false, false, -1, -1, 0, "Times New Roman"},
    {"Body Text", "Normal", "Body Text", N, 0, false, false, -1, -1, -1, ""},
    {"Body Text First Indent", "Body Text", "Body Text First Indent", N, 0, false, false, -1, -1, -1, ""},
    {"Title", "Normal", "Title", C, 18, true, false, -1, 40, 40, ""},
    {"Caption", "Normal", "Normal", C, 11, false, false, -1, 20, 40, ""},
    {"Heading 1", "Normal", "Body Text", C, 16, true, false, 0, -1, 60, "Times New Roman"},
    {"Heading 2", "Normal", "Body Text", L, 14, true, true, 1, -1, 60, "Times New Roman"},
    {"Heading 3", "Normal", "Body Text", L, 12, true, false, 2, -1, 40, "Times New Roman"},
    {"Heading 4", "Normal", "Body Text", L, 12, true, true, 3, -1, 40, "Times New Roman"},
    {"Heading 5", "Normal", "Body Text", L, 12, true, false, 4, -1, 40, "Times New Roman"},
    {"Heading 6", "Normal", "Body Text", L, 12, true, false, 5, -1, 40, "Times New Roman"},
    {"Headers", "Normal", "", C, 12, false, false, -1, -1, -1, "Times New Roman"},
    {"Footers", "Normal", "", C, 12, false, false, -1, -1, -1, "Times New Roman"},
    {"HTML", "Normal", "HTML", L, 10, false, false, -1, -1, 0, "Courier New"},
    {"Preformatted", "Normal", "Preformatted", L, 10, false, false, -1, -1, 0, "Courier New"},
    {"Centre", "Normal", "Centre", C, 0, false, false, -1, -1, 0, ""},
    {"Right", "Normal", "Right", R, 0, false, false, -1, -1, 0, ""},
};

// Checks each attribute in two steps: its presence must agree with the row, and its value is read
// only where the row expects one. An attribute set by accident therefore fails too, as it would
// cut the style off from its base.
TEST(ProjectDefaultStyleSheetTest, ParagraphStylesHaveTheirBaseNextAndAttributes)
{
    wxRichTextStyleSheet sheet;
    // The size passed in becomes that of "Normal", which is why its row says 12.
    qbProject::CreateDefaultStyleSheet(&sheet, 12);
    // Runs over the table and not over the sheet, which goes on to hold further styles that the
    // next test looks up by name.
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const ParagraphRow& row = kRows[i];
        SCOPED_TRACE(row.name);
        // The table's order is the order the styles are added in.
        ASSERT_LT(i, sheet.GetParagraphStyleCount());
        wxRichTextParagraphStyleDefinition* def = sheet.GetParagraphStyle(i);
        EXPECT_EQ(row.name, def->GetName());
        EXPECT_EQ(row.base, def->GetBaseStyle());
        EXPECT_EQ(row.next, def->GetNextStyle());
        EXPECT_FALSE(def->GetDescription().empty());
        const wxRichTextAttr& attr = def->GetStyle();
        EXPECT_EQ(row.alignment != N, attr.HasAlignment());
        if (row.alignment != N) {
            EXPECT_EQ(row.alignment, attr.GetAlignment());
        }
        // For "Body Text" the row holds 0, so the style must have no size at all and follow
        // "Normal" when that changes.
        EXPECT_EQ(row.pointSize != 0, attr.HasFontPointSize());
        if (row.pointSize != 0) {
            EXPECT_EQ(row.pointSize, attr.GetFontSize());
        }
        // A style without a weight counts as not bold, and so does one that sets a normal weight
        // explicitly; the row does not tell these apart.
        EXPECT_EQ(row.bold, attr.HasFontWeight() && attr.GetFontWeight() == wxFONTWEIGHT_BOLD);
        EXPECT_EQ(row.italic, attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC);
        // Levels count from zero, so "Heading 1" has level 0 and absence needs -1 as its marker.
        EXPECT_EQ(row.outlineLevel >= 0, attr.HasOutlineLevel());
        if (row.outlineLevel >= 0) {
            EXPECT_EQ(row.outlineLevel, attr.GetOutlineLevel());
        }
        EXPECT_EQ(row.spacingBefore >= 0, attr.HasParagraphSpacingBefore());
        if (row.spacingBefore >= 0) {
            EXPECT_EQ(row.spacingBefore, attr.GetParagraphSpacingBefore());
        }
        EXPECT_EQ(row.spacingAfter >= 0, attr.HasParagraphSpacingAfter());
        if (row.spacingAfter >= 0) {
            EXPECT_EQ(row.spacingAfter, attr.GetParagraphSpacingAfter());
        }
        // An absent face is turned into an empty string, so a single comparison covers both
        // presence and value.
        EXPECT_EQ(row.face, attr.HasFontFaceName() ? attr.GetFontFaceName() : wxString());
    }
    const wxRichTextAttr& indented = sheet.FindParagraphStyle("Body Text First Indent")->GetStyle();
    // The sub-indent applies to the lines after the first and is relative to the left indent. The
    // first line starts at 60 tenths of a millimetre, or 6 mm, and the following lines at 60 - 60
    // = 0.
    EXPECT_EQ(60, indented.GetLeftIndent());
    EXPECT_EQ(-60, indented.GetLeftSubIndent());
    // "Body Text" takes the size and face of "Normal".
    const wxRichTextAttr body = sheet.FindParagraphStyle("Body Text")->GetStyleMergedWithBase(&sheet);
    EXPECT_EQ(12, body.GetFontSize());
    EXPECT_EQ("Times New Roman", body.GetFontFaceName());
}

// Looks up the styles beyond the table by name, so their order does not matter here. For the first
// two groups only existence is checked; the character and box styles are checked by their
// attributes.
TEST(ProjectDefaultStyleSheetTest, GeneratedTextListCharacterAndBoxStylesFollow)
{
    wxRichTextStyleSheet sheet;
    qbProject::CreateDefaultStyleSheet(&sheet, 12);
    for (const char* name : {"TOC Heading", "TOC Entry 1", "Index Heading", "Index Entry 1", "Footnote",
                             "Table Caption", "Picture Caption"})
        EXPECT_NE(nullptr, sheet.FindParagraphStyle(name)) << name;
    for (const char* name : {"Bullet List 1", "Numbered List 1", "Outline List 1"})
        EXPECT_NE(nullptr, sheet.FindListStyle(name)) << name;

    const wxRichTextAttr url = sheet.FindCharacterStyle("URL")->GetStyle();
    EXPECT_EQ(*wxBLUE, url.GetTextColour());
    EXPECT_TRUE(url.GetFontUnderlined());
    const wxRichTextAttr html = sheet.FindCharacterStyle("HTML Text")->GetStyle();
    EXPECT_EQ(wxColour(128, 128, 128), html.GetTextColour());
    EXPECT_EQ("Courier New", html.GetFontFaceName());
    EXPECT_EQ(10, html.GetFontSize());
    wxRichTextCharacterStyleDefinition* dropCaps = sheet.FindCharacterStyle("Drop Caps");
    EXPECT_EQ(32, dropCaps->GetStyle().GetFontSize());
    // The description carries a sentence, a bar and then a CSS rule. The comparison is exact, so a
    // change to a line break or a space in that rule fails here.
    EXPECT_EQ("Style for drop capitals (HTML only).|.C_Drop_Caps {\nline-height: 90%;\nheight: 0.75em;\n"
              "font-size: 280%;\nmargin-right: 0.075em;\nfloat:left;\n}",
              dropCaps->GetDescription());
    const wxRichTextAttr smallCaps = sheet.FindCharacterStyle("Small Caps")->GetStyle();
    // Effects are a set of bits, so this tests one of them and lets others be present.
    EXPECT_TRUE(smallCaps.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    EXPECT_EQ(10, smallCaps.GetFontSize());

    wxRichTextBoxStyleDefinition* box = sheet.FindBoxStyle("Simple Box");
    ASSERT_NE(nullptr, box);
    const wxTextBoxAttr& boxAttr = box->GetStyle().GetTextBoxAttr();
    // Value and unit are sampled on different sides. A padding of 10 tenths of a millimetre is 1
    // mm, and a border of 100 hundredths of a point is 1 point.
    EXPECT_EQ(10, boxAttr.GetPadding().GetLeft().GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_TENTHS_MM, boxAttr.GetPadding().GetTop().GetUnits());
    EXPECT_EQ(100, boxAttr.GetBorder().GetBottom().GetWidth().GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT, boxAttr.GetBorder().GetRight().GetWidth().GetUnits());
    EXPECT_EQ(*wxBLACK, boxAttr.GetBorder().GetTop().GetColour());
}

// Runs the same checks for a real size and for -1, with "size > 0" as the expected presence. For
// -1 the size must be missing altogether, not stored as a negative number, while the face is set
// in both cases.
TEST(ProjectDefaultStyleSheetTest, SizeMinusOneLeavesNormalAndTheDefaultsWithoutASize)
{
    for (int size : {12, -1}) {
        SCOPED_TRACE(size);
        wxRichTextStyleSheet sheet;
        qbProject::CreateDefaultStyleSheet(&sheet, size);
        const wxRichTextAttr defaults = GetDefaultAttributesFromSheet(&sheet);
        EXPECT_EQ("Times New Roman", defaults.GetFontFaceName());
        EXPECT_EQ(size > 0, defaults.HasFontPointSize());
        EXPECT_EQ(size > 0, sheet.FindParagraphStyle("Normal")->GetStyle().HasFontPointSize());
        // The headings keep their own sizes either way.
        EXPECT_EQ(16, sheet.FindParagraphStyle("Heading 1")->GetStyle().GetFontSize());
    }
}

// The sheets exist only after this explicit call. Their order is fixed, with the default sheet at
// index 0 and the scraps sheet at index 1, and the second name equals the initial value of
// m_scrapsStyleSheet.
TEST(ProjectDefaultStyleSheetTest, ANewProjectHasBothSheetsFilled)
{
    qbQuobeProjectData data;
    data.CreateDefaultStyleSheets();
    // Guards the lookups below, which follow the pointers for indexes 0 and 1.
    ASSERT_EQ(2u, data.m_styleSheets.GetCount());
    EXPECT_EQ("Default Style Sheet", data.m_styleSheets.GetSheet(0)->GetName());
    EXPECT_EQ("Scraps Style Sheet", data.m_styleSheets.GetSheet(1)->GetName());
    for (size_t i = 0; i < 2; ++i) {
        wxRichTextStyleSheet* sheet = data.m_styleSheets.GetSheet(i);
        EXPECT_NE(nullptr, sheet->FindParagraphStyle("Normal"));
        EXPECT_NE(nullptr, sheet->FindParagraphStyle("Heading 1"));
        EXPECT_NE(nullptr, sheet->FindListStyle("Bullet List 1"));
    }
}

} // namespace
