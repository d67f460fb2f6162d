// The styles a new project starts with.
#include "project/ProjectStandardStyles.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextBinaryStorage.h"

#include <wx/intl.h>
#include <wx/richtext/richtextstyles.h>

namespace {

const char* const kCodeFont = "Courier New";

// Which font face a row asks for. NoFace leaves the face unset, so it is inherited from the base
// style.
enum Face
{
    NoFace,
    Body,
    Code
};

// One row of the paragraph styles: sizes in points (0 unset), spacing in tenths of a millimetre
// (-1 unset), outline level -1 unset.
struct ParagraphRow
{
    const char* name;
    // Attributes a row leaves unset come from this style, found by name. "Body Text First Indent"
    // builds on "Body Text", which in turn builds on "Normal".
    const char* base;
    // The style for the paragraph that follows when typing goes on: a heading leads to "Body
    // Text", while "Body Text" continues itself. An empty string names none.
    const char* next;
    // Only marked for translation here, because the table is static; the lookup happens in
    // MakeParagraphStyle.
    const char* description;
    int alignment;
    int pointSize;
    // False means unset, not regular weight, so the base style decides. The same holds for italic.
    bool bold;
    bool italic;
    // Counts from 0, so "Heading 1" has level 0 and "Heading 6" level 5.
    int outlineLevel;
    // Here 0 is a real value that overrides the base style's spacing, unlike -1. The same holds
    // for spacingAfter.
    int spacingBefore;
    int spacingAfter;
    Face face;
};

// In the rows kNone stands for no alignment set; MakeParagraphStyle then leaves the attribute out.
constexpr int kNone = wxTEXT_ALIGNMENT_DEFAULT;
constexpr int kLeft = wxTEXT_ALIGNMENT_LEFT;
constexpr int kCentre = wxTEXT_ALIGNMENT_CENTRE;
constexpr int kRight = wxTEXT_ALIGNMENT_RIGHT;

// "Normal" is made apart: its size is the caller's.
const ParagraphRow kParagraphRows[] = {
    {"Body Text", "Normal", "Body Text", wxTRANSLATE("Style for body text, with no indented first line."),
     kNone, 0, false, false, -1, -1, -1, NoFace},
    {"Body Text First Indent", "Body Text", "Body Text First Indent",
     wxTRANSLATE("Style for body text, with an indented first line."), kNone, 0, false, false, -1, -1, -1,
     NoFace},
    {"Title", "Normal", "Title", wxTRANSLATE("Style for titles."), kCentre, 18, true, false, -1, 40, 40,
     NoFace},
    {"Caption", "Normal", "Normal", wxTRANSLATE("Style for captions."), kCentre, 11, false, false, -1, 20, 40,
     NoFace},
    {"Heading 1", "Normal", "Body Text", wxTRANSLATE("Style for arbitrary document headings, level 1."),
     kCentre, 16, true, false, 0, -1, 60, Body},
    {"Heading 2", "Normal", "Body Text", wxTRANSLATE("Style for arbitrary document headings, level 2."),
     kLeft, 14, true, true, 1, -1, 60, Body},
    {"Heading 3", "Normal", "Body Text", wxTRANSLATE("Style for arbitrary document headings, level 3."),
     kLeft, 12, true, false, 2, -1, 40, Body},
    {"Heading 4", "Normal", "Body Text", wxTRANSLATE("Style for arbitrary document headings, level 4."),
     kLeft, 12, true, true, 3, -1, 40, Body},
    {"Heading 5", "Normal", "Body Text", wxTRANSLATE("Style for arbitrary document headings, level 5."),
     kLeft, 12, true, false, 4, -1, 40, Body},
    {"Heading 6", "Normal", "Body Text", wxTRANSLATE("Style for arbitrary document headings, level 6."),
     kLeft, 12, true, false, 5, -1, 40, Body},
    {"Headers", "Normal", "", wxTRANSLATE("Style for headers."), kCentre, 12, false, false, -1, -1, -1, Body},
    {"Footers", "Normal", "", wxTRANSLATE("Style for footers."), kCentre, 12, false, false, -1, -1, -1, Body},
    {"HTML", "Normal", "HTML", wxTRANSLATE("Style for text to be interpreted as HTML."), kLeft, 10, false,
     false, -1, -1, 0, Code},
    {"Preformatted", "Normal", "Preformatted", wxTRANSLATE("Style for preformatted text."), kLeft, 10, false,
     false, -1, -1, 0, Code},
    {"Centre", "Normal", "Centre", wxTRANSLATE("Style for centring text."), kCentre, 0, false, false, -1, -1,
     0, NoFace},
    {"Right", "Normal", "Right", wxTRANSLATE("Style for right-justifying text."), kRight, 0, false, false, -1,
     -1, 0, NoFace},
};

// Every value other than Code gives the body face, so callers must filter out NoFace first, as
// MakeParagraphStyle does.
wxString FaceName(Face face)
{
    return face == Code ? kCodeFont : kStandardBodyFontFace;
}

// Turns a row into a new definition, which the caller must hand to a sheet or delete. "Heading 2",
// for example, becomes left-aligned, 14 points, bold and italic, with outline level 1 and 6 mm
// after it, in the body face.
wxRichTextParagraphStyleDefinition* MakeParagraphStyle(const ParagraphRow& row)
{
    auto* def = new wxRichTextParagraphStyleDefinition;
    def->SetName(row.name);
    def->SetBaseStyle(row.base);
    def->SetNextStyle(row.next);
    // Translates at the moment the style is made, so the description is in the language then in
    // force and stays so.
    def->SetDescription(wxGetTranslation(row.description));
    wxRichTextAttr& attr = def->GetStyle();
    // Each test below matters because setting an attribute also marks it as present, and a present
    // attribute overrides the base style. Setting the unset markers would cut off inheritance.
    if (row.alignment != kNone)
        attr.SetAlignment(static_cast<wxTextAttrAlignment>(row.alignment));
    if (row.pointSize > 0)
        attr.SetFontPointSize(row.pointSize);
    if (row.bold)
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
    if (row.italic)
        attr.SetFontStyle(wxFONTSTYLE_ITALIC);
    if (row.outlineLevel >= 0)
        attr.SetOutlineLevel(row.outlineLevel);
    if (row.spacingBefore >= 0)
        attr.SetParagraphSpacingBefore(row.spacingBefore);
    if (row.spacingAfter >= 0)
        attr.SetParagraphSpacingAfter(row.spacingAfter);
    if (row.face != NoFace)
        attr.SetFontFaceName(FaceName(row.face));
    return def;
}

// The sheet owns the definition once it is added, so it is not deleted here. The attributes are
// copied into the definition, so the caller's object can be a local one.
void AddCharacterStyle(wxRichTextStyleSheet* sheet, const wxString& name, const wxString& description,
                       const wxRichTextAttr& attr)
{
    auto* def = new wxRichTextCharacterStyleDefinition(name);
    def->SetDescription(description);
    def->SetStyle(attr);
    sheet->AddCharacterStyle(def);
}

} // namespace

// Adds the styles to the sheet without clearing it first. Style names are fixed English text
// because styles are found by name, while the descriptions are translated. A null sheet is
// ignored, and a size of 0 or less leaves the default size unset.
void qbProject::CreateDefaultStyleSheet(wxRichTextStyleSheet* sheet, int size)
{
    if (!sheet)
        return;
    wxRichTextAttr defaults;
    defaults.SetFontFaceName(kStandardBodyFontFace);
    if (size > 0)
        defaults.SetFontPointSize(size);
    // The body face and size are set both as the sheet's defaults and in "Normal" below, so text
    // without a paragraph style starts from the same values.
    SetDefaultAttributesOnSheet(sheet, defaults);

    auto* normal = new wxRichTextParagraphStyleDefinition;
    normal->SetName(wxS("Normal"));
    normal->SetNextStyle(wxS("Normal"));
    normal->SetDescription(_("Style for normal text."));
    normal->GetStyle().SetFontFaceName(kStandardBodyFontFace);
    if (size > 0)
        normal->GetStyle().SetFontPointSize(size);
    // An explicit 0, which the rows with an unset spacing after inherit through their base style.
    normal->GetStyle().SetParagraphSpacingAfter(0);
    sheet->AddParagraphStyle(normal);

    for (const ParagraphRow& row : kParagraphRows) {
        wxRichTextParagraphStyleDefinition* def = MakeParagraphStyle(row);
        // The first value indents the first line by 6 mm; the second is relative to it and applies
        // to the following lines, so they return to 60 - 60 = 0. ParagraphRow has no column for
        // indents, hence the test by name.
        if (wxString(row.name) == wxS("Body Text First Indent"))
            def->GetStyle().SetLeftIndent(60, -60);
        sheet->AddParagraphStyle(def);
    }

    AddTableOfContentsStyles(sheet);
    AddIndexStyles(sheet);
    AddNoteStyles(sheet);
    AddCaptionStyles(sheet);
    AddListStyles(sheet);

    // Sets colour and underline only, so a link keeps the face and size of the text around it.
    wxRichTextAttr url;
    url.SetTextColour(*wxBLUE);
    url.SetFontUnderlined(true);
    AddCharacterStyle(sheet, wxS("URL"), _("Style for web links."), url);

    // Uses the same face and size as the "HTML" paragraph style, with grey added so that such
    // passages stand out within ordinary text.
    wxRichTextAttr htmlText;
    htmlText.SetTextColour(wxColour(128, 128, 128));
    htmlText.SetFontFaceName(kCodeFont);
    htmlText.SetFontPointSize(10);
    AddCharacterStyle(sheet, wxS("HTML Text"), _("Character style for text to be interpreted as HTML."),
                      htmlText);

    // The 32 points belong to the style itself, while the CSS carries its own size of 280%. The
    // CSS is joined on outside the translated string, so a translation cannot alter it.
    wxRichTextAttr dropCaps;
    dropCaps.SetFontPointSize(32);
    // The HTML writer reads the style's CSS from after the "|".
    AddCharacterStyle(sheet, wxS("Drop Caps"),
                      _("Style for drop capitals (HTML only).") +
                          wxS("|.C_Drop_Caps {\nline-height: 90%;\nheight: 0.75em;\nfont-size: 280%;\n"
                              "margin-right: 0.075em;\nfloat:left;\n}"),
                      dropCaps);

    wxRichTextAttr smallCaps;
    smallCaps.SetFontPointSize(10);
    // The effect flags say which effects the style decides, and the effects value says which of
    // those are on. Small capitals must be in both, otherwise the setting would be ignored when
    // the style is applied.
    smallCaps.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    smallCaps.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    smallCaps.AddFlag(wxTEXT_ATTR_EFFECTS);
    AddCharacterStyle(sheet, wxS("Small Caps"), _("Style for small capitals."), smallCaps);

    auto* box = new wxRichTextBoxStyleDefinition(wxS("Simple Box"));
    box->SetDescription(_("A box with a thin black border."));
    wxTextBoxAttr& boxAttr = box->GetStyle().GetTextBoxAttr();
    // Ten tenths of a millimetre give 1 mm of padding on each side.
    boxAttr.GetPadding().GetLeft().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetPadding().GetRight().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetPadding().GetTop().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    boxAttr.GetPadding().GetBottom().SetValue(10, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // Style, colour and width are set on the border as a whole, so they apply to all four sides.
    // The width of 100 hundredths of a point is 1 point.
    boxAttr.GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    boxAttr.GetBorder().SetColour(*wxBLACK);
    boxAttr.GetBorder().SetWidth(wxTextAttrDimension(100, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT));
    // The sheet takes ownership of the box definition.
    sheet->AddBoxStyle(box);
}
