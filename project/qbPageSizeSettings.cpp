/*
 * Carries paper, size, margins and mirroring between the build configuration, page styles,
 * document metadata and text boxes. Lengths are held in tenths of a millimetre, with flags that
 * tell a set value from an unset one. ReadFromConfiguration fills the settings record,
 * WriteToConfiguration stores it back and reports a change, and ApplyToPageLayoutStyle lays it
 * onto a style. The two ApplyConfigurationPageSetup functions bypass the record and take the
 * options straight to metadata or a master page style. On all these configuration routes margin
 * text is read by ParseMarginTenths, with 200 tenths as the fallback.
 */
#include "project/qbPageSizeSettings.h"

#include "foundation/TextConversions.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/PaperTypes.h"
#include "richtextutils/wxRichTextDocumentMetadata.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <wx/cmndata.h>
#include <wx/paper.h>
#include <wx/textctrl.h>

#include <cmath>

namespace {

// Without the valid flag a dimension counts as unset, even if it holds a number.
const int kTenthsSet = wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM;

// The flags count as well: an unset 0 and a set 0 tenths differ.
bool SameDimension(const wxTextAttrDimension& a, const wxTextAttrDimension& b)
{
    return a.GetValue() == b.GetValue() && a.GetFlags() == b.GetFlags();
}

void SetTenths(wxTextAttrDimension& dimension, int value)
{
    dimension.SetValue(value, kTenthsSet);
}

bool InTenths(const wxTextAttrDimension& dimension)
{
    return dimension.IsValid() && dimension.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM;
}

int MarginTenths(const qbBuildConfiguration& configuration, const char* name)
{
    return MarginOptionTenths(configuration.GetString(name));
}

wxString FormatTwoDecimals(double value)
{
    return DoubleToString(wxString::Format("%.2f", value));
}

} // namespace

bool qbPageSizeSettings::IsEqual(const qbPageSizeSettings& other) const
{
    return m_paperName == other.m_paperName && SameDimension(m_width, other.m_width) &&
           SameDimension(m_height, other.m_height) && SameDimension(m_leftMargin, other.m_leftMargin) &&
           SameDimension(m_topMargin, other.m_topMargin) && SameDimension(m_rightMargin, other.m_rightMargin) &&
           SameDimension(m_bottomMargin, other.m_bottomMargin) && m_mirrorMargins == other.m_mirrorMargins &&
           m_enabled == other.m_enabled;
}

bool qbPageSizeSettings::ReadFromConfiguration(const qbBuildConfiguration& configuration)
{
    const int width = configuration.GetCustomPaperWidthTenths();
    const int height = configuration.GetCustomPaperHeightTenths();
    const wxString paperName = configuration.GetString("Paper size");
    // A custom size wins over the paper name, and one positive side is enough; both sides are then
    // stored, even a zero.
    if (width > 0 || height > 0) {
        SetTenths(m_width, width);
        SetTenths(m_height, height);
        // A size that matches no known paper leaves the name empty, which WriteToConfiguration
        // treats as custom.
        const wxPrintPaperType* paper = FindPaperTypeBySize(width, height);
        m_paperName = paper ? paper->GetName() : wxString();
    } else if (!paperName.empty() && paperName != "(none)" && paperName != "(custom)") {
        // A name that the lookup does not find leaves the record's name and size as they were.
        if (const wxPrintPaperType* paper = LookupNamedEntry(paperName)) {
            m_paperName = paperName;
            SetTenths(m_width, paper->GetWidth());
            SetTenths(m_height, paper->GetHeight());
        }
    }
    SetTenths(m_leftMargin, MarginTenths(configuration, "Left margin"));
    SetTenths(m_topMargin, MarginTenths(configuration, "Top margin"));
    SetTenths(m_rightMargin, MarginTenths(configuration, "Right margin"));
    SetTenths(m_bottomMargin, MarginTenths(configuration, "Bottom margin"));
    m_mirrorMargins = configuration.GetBool("Mirror margins");
    return true;
}

bool qbPageSizeSettings::WriteToConfiguration(qbBuildConfiguration& configuration) const
{
    // An empty name is a custom size too: the two do not make a change.
    const auto custom = [](const wxString& name) { return name.empty() || name == "(custom)"; };
    const wxString paperSize = configuration.GetString("Paper size");
    // Compared here because SetString below overwrites the stored name.
    bool changed = m_paperName != paperSize && !(custom(m_paperName) && custom(paperSize));
    if (!m_paperName.empty() && m_paperName != "(custom)") {
        configuration.SetString("Paper size", m_paperName);
        // The custom size has to go to zero, as ReadFromConfiguration would prefer it to the name.
        // An option that is empty is left alone.
        if (!configuration.GetString("Custom paper width").empty())
            configuration.SetCustomPaperWidthTenths(0);
        if (!configuration.GetString("Custom paper height").empty())
            configuration.SetCustomPaperHeightTenths(0);
    } else {
        configuration.SetString("Paper size", "(custom)");
        // An unset side leaves the stored one in place.
        if (m_width.IsValid() && m_width.GetValue() != configuration.GetCustomPaperWidthTenths()) {
            configuration.SetCustomPaperWidthTenths(m_width.GetValue());
            changed = true;
        }
        if (m_height.IsValid() && m_height.GetValue() != configuration.GetCustomPaperHeightTenths()) {
            configuration.SetCustomPaperHeightTenths(m_height.GetValue());
            changed = true;
        }
    }
    if (m_mirrorMargins != configuration.GetBool("Mirror margins")) {
        configuration.SetBool("Mirror margins", m_mirrorMargins);
        changed = true;
    }
    // Read as the record was read: "19.05" is 191 tenths both ways, so an unchanged margin is no
    // change.
    const auto stored = [&](const char* name) { return MarginTenths(configuration, name); };
    if (stored("Left margin") != m_leftMargin.GetValue() || stored("Right margin") != m_rightMargin.GetValue() ||
        stored("Top margin") != m_topMargin.GetValue() || stored("Bottom margin") != m_bottomMargin.GetValue()) {
        // One differing margin writes all four, in millimetres: 191 tenths go out as 19.1.
        configuration.SetMargins(m_leftMargin.GetValue() / 10.0f, m_rightMargin.GetValue() / 10.0f,
                                 m_topMargin.GetValue() / 10.0f, m_bottomMargin.GetValue() / 10.0f);
        changed = true;
    }
    return changed;
}

// The result tells whether the record names a paper, not whether anything was applied: with an
// empty name the valid size and the layout mode are still set before false comes back.
bool qbPageSizeSettings::ApplyToPageLayoutStyle(wxRichTextPageLayoutStyle& style) const
{
    wxTextAttrSize& size = style.m_sizeAttributes.GetTextBoxAttr().GetSize();
    if (m_width.IsValid() && m_height.IsValid()) {
        size.SetWidth(m_width);
        size.SetHeight(m_height);
    }
    style.m_layoutMode =
        m_mirrorMargins ? wxRichTextPageLayoutStyle::LayoutMirrored : wxRichTextPageLayoutStyle::LayoutAllPages;
    if (m_paperName.empty())
        return false;
    const wxPrintPaperType* paper = LookupNamedEntry(m_paperName);
    // An unknown name keeps the record's own size, if it was set above.
    if (!paper)
        return true;
    style.m_paperSizeName = m_paperName;
    style.m_paperSize = static_cast<int>(paper->GetId());
    // The looked-up paper's size replaces the record's, so that name, id and size agree in the
    // style.
    size.GetWidth().SetValue(paper->GetWidth(), kTenthsSet);
    size.GetHeight().SetValue(paper->GetHeight(), kTenthsSet);
    return true;
}

bool qbPageSizeSettings::ApplyToPageStyle(wxRichTextMasterPageStyle& style) const
{
    return ApplyToPageLayoutStyle(style.m_pageLayout);
}

// The name goes first and the size is the fallback, so a known name wins even if width and height
// say otherwise. The paper pointer is written in either case, null when neither matches.
bool FindPaperType(const wxString& paperName, int width, int height, wxPrintPaperType*& paper)
{
    paper = paperName.empty() ? nullptr : LookupNamedEntry(paperName);
    if (!paper)
        paper = FindPaperTypeBySize(width, height);
    return paper != nullptr;
}

// Tenths of a millimetre over 100 give centimetres, the unit used for anything but "in": 2540 is
// 25.4 cm or 10 in. The text is changed only on success.
bool DimensionToString(const wxTextAttrDimension& dimension, const wxString& units, wxString& text)
{
    if (!InTenths(dimension))
        return false;
    double value = dimension.GetValue() / 100.0;
    if (units == "in")
        value /= 2.54;
    text = FormatTwoDecimals(value);
    return true;
}

void StringToDimension(const wxString& text, const wxString& units, wxTextAttrDimension& dimension)
{
    if (text.empty()) {
        // Zero flags make the dimension unset, rather than a set length of zero.
        dimension.SetValue(0, 0);
        return;
    }
    double centimetres = StringToDouble(text);
    if (units == "in")
        centimetres *= 2.54;
    // The cast cuts, so 0.5 is added to round: 8.5 in is 21.59 cm, and a product a hair under 2159
    // still gives 2159.
    dimension.SetValue(static_cast<int>(centimetres * 100.0 + 0.5), kTenthsSet);
}

bool DimensionToText(const wxTextAttrDimension& dimension, wxTextCtrl* textBox, const wxString& units)
{
    wxString text;
    // ChangeValue sends no text event, so filling the box does not set off its change handler. A
    // dimension that is not in tenths leaves the box's text alone.
    if (textBox && DimensionToString(dimension, units, text))
        textBox->ChangeValue(text);
    return true;
}

bool TextToDimension(wxTextAttrDimension& dimension, const wxTextCtrl* textBox, const wxString& units)
{
    // Without a control the dimension keeps its value; an empty box unsets it.
    if (textBox)
        StringToDimension(textBox->GetValue(), units, dimension);
    return true;
}

// Reads a number with an optional unit: "1.5 cm" is 15 mm and so 150 tenths. The output is written
// only when true is returned.
bool ParseMarginTenths(const wxString& text, int& tenths)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    size_t end = 0;
    // Only digits, point and comma pass, so a minus sign ends the number at once and "-5" is
    // refused below.
    while (end < trimmed.length() && (wxIsdigit(trimmed[end]) || trimmed[end] == '.' || trimmed[end] == ','))
        ++end;
    const wxString number = trimmed.Left(end);
    if (number.find_first_of("0123456789") == wxString::npos)
        return false;
    const wxString unit = trimmed.Mid(end).Trim(false).Lower();
    // No unit means millimetres. A point is 1/72 inch, so "72pt" comes to 25.4 mm, or 254 tenths.
    static const struct
    {
        const char* name;
        double millimetres;
    } units[] = {{"", 1.0}, {"mm", 1.0}, {"cm", 10.0}, {"in", 25.4}, {"pt", 25.4 / 72.0}};
    for (const auto& known : units) {
        if (unit != known.name)
            continue;
        const double value = StringToDouble(number) * known.millimetres;
        // The bound of 10 metres keeps the value well inside int once it is scaled to tenths.
        if (!std::isfinite(value) || value > 10000.0)
            return false;
        tenths = RoundToInt(value * 10.0);
        return true;
    }
    return false;
}

// Text that cannot be read, empty text included, gives 20 mm; "0" is readable and stays 0.
int MarginOptionTenths(const wxString& text)
{
    int tenths = 0;
    return ParseMarginTenths(text, tenths) ? tenths : 200;
}

void ApplyConfigurationPageSetup(wxRichTextDocumentMetadata& metadata, const qbBuildConfiguration& configuration)
{
    // Margin options are written with decimals ("19.05"): rounded, not cut to the default.
    const auto margin = [&configuration](const char* name) {
        // The metadata gets whole millimetres: "19.05" becomes 191 tenths, then 19.
        return RoundToInt(MarginOptionTenths(configuration.GetString(name)) / 10.0);
    };
    metadata.m_marginsGiven = true;
    metadata.m_leftMargin = margin("Left margin");
    metadata.m_rightMargin = margin("Right margin");
    metadata.m_topMargin = margin("Top margin");
    metadata.m_bottomMargin = margin("Bottom margin");
    metadata.m_mirrorMargins = configuration.GetBool("Mirror margins");
    // The paper the configuration names, or its custom size: the page is the book's trim size.
    const int paperId = configuration.GetPaperId();
    // An id of 0 leaves the paper the metadata already has.
    if (paperId != 0)
        metadata.m_paperSize = paperId;
    const int width = configuration.GetCustomPaperWidthTenths();
    const int height = configuration.GetCustomPaperHeightTenths();
    // Both sides are needed here, and they go over in tenths of a millimetre, unlike the margins.
    if (width > 0 && height > 0) {
        metadata.m_paperWidth = width;
        metadata.m_paperHeight = height;
    }
}

// m_specifyPageSize decides who wins. Without it the configuration's values replace the style's;
// with it they only fill gaps: the paper when the style has no size of its own, and each margin
// that is unset.
void ApplyConfigurationPageSetup(wxRichTextMasterPageStyle& style, const qbBuildConfiguration& configuration)
{
    wxRichTextPageLayoutStyle& layout = style.m_pageLayout;
    wxTextAttrSize& size = layout.m_sizeAttributes.GetTextBoxAttr().GetSize();
    wxTextAttrDimensions& margins = layout.m_sizeAttributes.GetTextBoxAttr().GetMargins();
    const bool ownLayout = style.m_specifyPageSize;
    const bool hasSize = layout.m_paperSize != 0 || !layout.m_paperSizeName.empty() ||
                         (size.GetWidth().IsValid() && size.GetHeight().IsValid());
    if (!ownLayout || !hasSize) {
        if (const wxPrintPaperType* paper = LookupNamedEntry(configuration.GetString("Paper size"))) {
            // A paper with an id is given by the id alone, with the size unset; one without an id
            // needs its width and height written out.
            if (paper->GetId() != wxPAPER_NONE) {
                layout.m_paperSize = static_cast<int>(paper->GetId());
                size.GetWidth().SetValue(0, 0);
                size.GetHeight().SetValue(0, 0);
            } else {
                size.GetWidth().SetValue(paper->GetWidth(), kTenthsSet);
                size.GetHeight().SetValue(paper->GetHeight(), kTenthsSet);
            }
        }
    }
    const auto takeMargin = [&](wxTextAttrDimension& margin, const char* name, bool onlyUnset) {
        const wxString text = configuration.GetString(name);
        // An empty option leaves the margin alone in both modes, so the 20 mm fallback applies
        // here only to text that cannot be read.
        if (text.empty() || (onlyUnset && margin.IsValid()))
            return;
        margin.SetValue(MarginOptionTenths(text), kTenthsSet);
    };
    if (!ownLayout) {
        layout.m_paperSize = configuration.GetPaperId();
        const int width = configuration.GetCustomPaperWidthTenths();
        const int height = configuration.GetCustomPaperHeightTenths();
        // Comes after the paper block, which may have set or cleared these sides, so a custom side
        // overrides it; each side counts on its own.
        if (width > 0)
            size.GetWidth().SetValue(width, kTenthsSet);
        if (height > 0)
            size.GetHeight().SetValue(height, kTenthsSet);
        // Mirroring is the choice between the two modes of facing pages; a style printed on one side
        // only (a chapter's opening page) keeps that.
        if (layout.m_layoutMode == wxRichTextPageLayoutStyle::LayoutAllPages ||
            layout.m_layoutMode == wxRichTextPageLayoutStyle::LayoutMirrored)
            layout.m_layoutMode = configuration.GetBool("Mirror margins") ? wxRichTextPageLayoutStyle::LayoutMirrored
                                                                          : wxRichTextPageLayoutStyle::LayoutAllPages;
        takeMargin(margins.GetLeft(), "Left margin", false);
        takeMargin(margins.GetTop(), "Top margin", false);
        takeMargin(margins.GetRight(), "Right margin", false);
        takeMargin(margins.GetBottom(), "Bottom margin", false);
        return;
    }
    // The style's own margins stay, and a margin set to zero counts as given.
    takeMargin(margins.GetLeft(), "Left margin", true);
    takeMargin(margins.GetTop(), "Top margin", true);
    takeMargin(margins.GetRight(), "Right margin", true);
    takeMargin(margins.GetBottom(), "Bottom margin", true);
}
