/*
 * Carries the settings of a horizontal rule between a record of plain fields and the string
 * properties of a special object. The constructor reads the properties and WriteToObject stores
 * them under the same names, so the two have to stay in step: numbers travel as decimal text and
 * the custom CSS as hex. SetFromBorder fills the record from a paragraph border instead, and
 * GetCSSBorderStyle turns the style number into a word for style text. Lengths and colours are
 * kept as strings and are not checked here.
 */
#include "richtextutils/templates/wxRichTextHRuleInfo.h"

#include "foundation/TextConversions.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/wxRichTextSpecialObject.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextHRuleInfo, wxObject);

// Init is not called first, so nothing falls back to its defaults: an object without a "Style"
// property reads as StyleSolid (0), while a default record holds StyleDefault (2).
wxRichTextHRuleInfo::wxRichTextHRuleInfo(const wxRichTextSpecialObject& special)
{
    m_width = special.GetProperty("Width");
    m_height = special.GetProperty("Height");
    m_boxHeight = special.GetProperty("BoxHeight");
    m_colour = special.GetProperty("Colour");
    m_backgroundColour = special.GetProperty("BackgroundColour");
    m_alignment = special.GetIntProperty("Alignment");
    m_style = special.GetIntProperty("Style");
    m_customCSS = HexToString(special.GetProperty("CustomCSS"));
    m_class = special.GetProperty("Class");
}

void wxRichTextHRuleInfo::Init()
{
    m_width = "100%";
    m_height.clear();
    m_boxHeight.clear();
    m_colour.clear();
    m_backgroundColour.clear();
    m_customCSS.clear();
    m_alignment = AlignLeft;
    m_style = StyleDefault;
}

// The copy constructor and operator= both come here, so a field added to the record but not to
// this list is silently lost on assignment. IsEqual, WriteToObject and the reading constructor
// need the same addition.
void wxRichTextHRuleInfo::Copy(const wxRichTextHRuleInfo& other)
{
    m_width = other.m_width;
    m_height = other.m_height;
    m_boxHeight = other.m_boxHeight;
    m_colour = other.m_colour;
    m_backgroundColour = other.m_backgroundColour;
    m_alignment = other.m_alignment;
    m_style = other.m_style;
    m_customCSS = other.m_customCSS;
    m_class = other.m_class;
}

// Strings are compared exactly, so "#FF0000" and "#ff0000" count as different rules.
bool wxRichTextHRuleInfo::IsEqual(const wxRichTextHRuleInfo& other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_boxHeight == other.m_boxHeight &&
           m_colour == other.m_colour && m_backgroundColour == other.m_backgroundColour &&
           m_alignment == other.m_alignment && m_style == other.m_style && m_customCSS == other.m_customCSS &&
           m_class == other.m_class;
}

// Sets only these nine properties. Others on the object keep their values, such as the "URL" from
// which the rule template takes its bookmark.
void wxRichTextHRuleInfo::WriteToObject(wxRichTextSpecialObject& special) const
{
    tlProperties& properties = special.GetProperties();
    properties.SetString("Width", m_width);
    properties.SetString("Height", m_height);
    properties.SetString("BoxHeight", m_boxHeight);
    properties.SetString("Alignment", wxString::Format("%d", m_alignment));
    properties.SetString("Style", wxString::Format("%d", m_style));
    properties.SetString("Colour", m_colour);
    properties.SetString("BackgroundColour", m_backgroundColour);
    properties.SetString("CustomCSS", StringToHex(m_customCSS));
    properties.SetString("Class", m_class);
}

void wxRichTextHRuleInfo::SetFromBorder(const wxTextAttrBorder& border)
{
    const wxTextAttrDimension& width = border.GetWidth();
    if (width.IsValid()) {
        const int value = width.GetValue();
        switch (width.GetUnits()) {
        case wxTEXT_ATTR_UNITS_TENTHS_MM:
            // Tenths of a millimetre become centimetres by dividing by 100: a value of 25 (2.5 mm)
            // is formatted as 0.250 before the unit is added.
            m_height = DoubleToString(wxString::Format("%.3f", value / 100.0)) + "cm";
            break;
        case wxTEXT_ATTR_UNITS_PIXELS:
            m_height = wxString::Format("%dpx", value);
            break;
        case wxTEXT_ATTR_UNITS_PERCENTAGE:
            m_height = wxString::Format("%d%%", value);
            break;
        case wxTEXT_ATTR_UNITS_POINTS:
            m_height = wxString::Format("%dpt", value);
            break;
        case wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT:
            // A value of 150 is one and a half points, formatted as 1.50.
            m_height = DoubleToString(wxString::Format("%.2f", value / 100.0)) + "pt";
            break;
        // A unit not handled above leaves the thickness the record already had.
        default:
            break;
        }
    }
    if (border.HasColour()) {
        m_colour = "#" + ColourToHex(border.GetColour());
        // The HTML export writes the two as border-color and background-color, so the rule has one
        // colour whichever of them paints it.
        m_backgroundColour = m_colour;
    }
    if (border.HasStyle()) {
        switch (border.GetStyle()) {
        case wxTEXT_BOX_ATTR_BORDER_DOTTED:
            m_style = StyleDotted;
            break;
        case wxTEXT_BOX_ATTR_BORDER_DASHED:
            m_style = StyleDashed;
            break;
        case wxTEXT_BOX_ATTR_BORDER_DOUBLE:
            m_style = StyleDouble;
            break;
        case wxTEXT_BOX_ATTR_BORDER_GROOVE:
            m_style = StyleGroove;
            break;
        case wxTEXT_BOX_ATTR_BORDER_RIDGE:
            m_style = StyleRidge;
            break;
        case wxTEXT_BOX_ATTR_BORDER_INSET:
            m_style = StyleInset;
            break;
        case wxTEXT_BOX_ATTR_BORDER_OUTSET:
            m_style = StyleOutset;
            break;
        default:
            m_style = StyleSolid;
            break;
        }
    }
    m_alignment = AlignCentre;
    m_width = "100%";
}

wxString wxRichTextHRuleInfo::GetCSSBorderStyle(int style)
{
    switch (style) {
    case StyleSolid:
        return "solid";
    case StyleShaded:
        return "shaded";
    case StyleDotted:
        return "dotted";
    case StyleDashed:
        return "dashed";
    case StyleDouble:
        return "double";
    case StyleGroove:
        return "groove";
    case StyleRidge:
        return "ridge";
    case StyleInset:
        return "inset";
    case StyleOutset:
        return "outset";
    default:
        return wxString();
    }
}
