/*
 * Fills a style sheet from a table of ten paragraph styles and from three list styles built level
 * by level. CreateDefaultStyles turns each table row into a definition through MakeParagraphStyle,
 * which skips the attributes a row marks as unset, so those come from the base style. The list
 * styles go through MakeListStyle, which asks two small functions for the bullet style and the
 * bullet name of each level. The definitions are allocated here and handed to the sheet, which
 * owns them from then on.
 */
#include "richtextutils/DefaultStyleSheet.h"

#include <wx/intl.h>

namespace {

// Tenths of a millimetre, the unit of every measure below.
constexpr int kSpacingAfter = 40;

struct ParagraphStyleSpec
{
    // Other rows refer to a style by this text in baseStyle and nextStyle, so renaming one means
    // changing those rows too.
    const char* name;
    const char* baseStyle;
    const char* nextStyle;
    const char* description;
    bool face;     // the root style: face and the caller's size
    int alignment; // wxTEXT_ALIGNMENT_DEFAULT: unset
    int pointSize; // 0: unset
    bool bold;
    // In the table this is one more than the heading's own number: "Heading 1" has 2 and "Heading
    // 3" has 4.
    int outlineLevel; // 0: unset
    bool spacingAfter;
};

// The caller owns the returned definition until it is added to a sheet.
wxRichTextParagraphStyleDefinition* MakeParagraphStyle(const ParagraphStyleSpec& spec, int rootSize)
{
    auto* def = new wxRichTextParagraphStyleDefinition;
    def->SetName(spec.name);
    def->SetBaseStyle(spec.baseStyle);
    def->SetNextStyle(spec.nextStyle);
    def->SetDescription(wxGetTranslation(spec.description));
    wxRichTextAttr& attr = def->GetStyle();
    // A row without this flag gets neither face nor root size here and takes both from the style
    // named in baseStyle.
    if (spec.face) {
        attr.SetFontFaceName("Times Roman");
        if (rootSize != -1)
            attr.SetFontSize(rootSize);
    }
    // Setting the default value explicitly would mark the alignment as present and hide the one of
    // the base style, so it is left out.
    if (spec.alignment != wxTEXT_ALIGNMENT_DEFAULT)
        attr.SetAlignment(static_cast<wxTextAttrAlignment>(spec.alignment));
    // Comes after the root size, so a row's own size would win if a row had both.
    if (spec.pointSize > 0)
        attr.SetFontSize(spec.pointSize);
    if (spec.bold)
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (spec.outlineLevel > 0)
        attr.SetOutlineLevel(spec.outlineLevel);
    if (spec.spacingAfter)
        attr.SetParagraphSpacingAfter(kSpacingAfter);
    return def;
}

// Levels 0 to 9 of one list style.
template <typename BulletStyle, typename BulletName>
wxRichTextListStyleDefinition* MakeListStyle(const wxString& name, int indentStep, BulletStyle bulletStyle,
                                             BulletName bulletName)
{
    auto* def = new wxRichTextListStyleDefinition(name);
    // The left indent grows by one step per level and the sub-indent stays one step. With a step
    // of 60, level 0 starts at 60 (6 mm) and level 2 at 180.
    for (int level = 0; level < 10; ++level)
        def->SetAttributes(level, indentStep * (level + 1), indentStep, bulletStyle(level),
                           bulletName(level));
    return def;
}

} // namespace

// The font size reaches "Normal" only. With 20 passed in, "Normal" has 20 points while "Heading 1"
// keeps its fixed 16.
void CreateDefaultStyles(wxRichTextStyleSheet* sheet, int fontSize)
{
    if (!sheet)
        return;
    const int none = wxTEXT_ALIGNMENT_DEFAULT;
    // The descriptions are marked for the catalogue here and translated when each style is made.
    static const ParagraphStyleSpec paragraphStyles[] = {
        {"Normal", "", "", wxTRANSLATE("Style for normal text."), true, none, 0, false, 0, true},
        {"Title", "Normal", "", wxTRANSLATE("Style for titles."), false, wxTEXT_ALIGNMENT_CENTRE, 16, true, 0,
         true},
        {"Heading 1", "Normal", "", wxTRANSLATE("Style for arbitrary document headings, level 1."), false,
         none, 16, true, 2, true},
        {"Heading 2", "Normal", "", wxTRANSLATE("Style for arbitrary document headings, level 2."), false,
         none, 14, true, 3, true},
        {"Heading 3", "Normal", "", wxTRANSLATE("Style for arbitrary document headings, level 3."), false,
         none, 12, true, 4, true},
        {"Comment", "Normal", "Comment", wxTRANSLATE("Style for comment text."), false, none, 0, false, 0,
         true},
        {"Headers", "Normal", "", wxTRANSLATE("Style for headers."), false, wxTEXT_ALIGNMENT_CENTRE, 0, false,
         0, false},
        {"Footers", "Normal", "", wxTRANSLATE("Style for footers."), false, wxTEXT_ALIGNMENT_RIGHT, 0, false,
         0, false},
        {"Centre", "Normal", "", wxTRANSLATE("Style for centring text."), false, wxTEXT_ALIGNMENT_CENTRE, 0,
         false, 0, true},
        {"Right", "Normal", "", wxTRANSLATE("Style for right-justifying text."), false,
         wxTEXT_ALIGNMENT_RIGHT, 0, false, 0, true},
    };
    for (const ParagraphStyleSpec& spec : paragraphStyles)
        sheet->AddParagraphStyle(MakeParagraphStyle(spec, fontSize));

    // Numbered and outline levels show a number, so they need no bullet symbol name.
    const auto noName = [](int) { return wxString(); };
    sheet->AddListStyle(MakeListStyle(
        "Bullet List 1", 60, [](int) { return int(wxTEXT_ATTR_BULLET_STYLE_STANDARD); },
        [](int level) {
            return wxString(level == 1 || level == 3 ? "standard/square" : "standard/circle");
        }));
    sheet->AddListStyle(MakeListStyle(
        "Numbered List 1", 60,
        [](int level) {
            // Levels 0 and 4 to 9 keep this form, such as "1."; levels 1, 2 and 3 become "(a)",
            // "(i)" and "(I)".
            int style = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
            if (level == 1)
                style = wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
            else if (level == 2)
                style = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
            else if (level == 3)
                style = wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
            // Added after the choice, so that it holds for each of the ten levels.
            return style | wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT;
        },
        noName));
    sheet->AddListStyle(MakeListStyle(
        "Outline List 1", 120,
        [](int level) {
            // Levels 0 to 3 use outline numbering, and from level 4 on plain Arabic numbers take
            // over. The step of 120 puts level 3 at a left indent of 480.
            return level <= 3 ? wxTEXT_ATTR_BULLET_STYLE_OUTLINE | wxTEXT_ATTR_BULLET_STYLE_PERIOD
                              : wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
        },
        noName));
}
