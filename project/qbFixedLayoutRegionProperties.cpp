/*
 * Keeps the look of one magnified region, stores it as prefixed records, checks it on the way back
 * in and turns it into CSS. A new object starts from Init; ReadProperty then takes records one at
 * a time, in whatever order they come, and alters a field only when type and value both fit.
 * ApplyIfNotInherited lays one level over another, and MakeCSS renders the result. Each field
 * appears in Copy, IsEqual, Write and ReadProperty, so a new one has to be added to those four
 * together.
 */
#include "project/qbFixedLayoutRegionProperties.h"

#include "foundation/RecordValues.h"

#include <wx/intl.h>
#include <wx/log.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbFixedLayoutRegionProperties, wxObject);

namespace {

// These names are part of the stored format: Write and ReadProperty share them, and after a change
// older records would go unrecognised.
const char* const kInherit = "region-properties-inherit";
const char* const kShowPopup = "region-properties-show-popup";
const char* const kPrerender = "region-properties-prerender";
const char* const kHasBackgroundColour = "region-properties-has-background-colour";
const char* const kBackgroundColour = "region-properties-background-colour";
const char* const kHasBorder = "region-properties-has-border";
const char* const kBorderWidth = "region-properties-border-width";
const char* const kBorderColour = "region-properties-border-colour";
const char* const kBorderStyle = "region-properties-border-style";
const char* const kHasCorner = "region-properties-has-corner";
const char* const kCornerRadius = "region-properties-corner-radius";
const char* const kMarginWidth = "region-properties-margin-width";
const char* const kPaddingWidth = "region-properties-padding-width";
const char* const kZoomFactor = "region-properties-zoom-factor";

wxString HtmlColour(const wxColour& colour)
{
    // Gives "#RRGGBB", with black as "#000000". IsHtmlColour accepts just this form, so a colour
    // written this way can be read back.
    return colour.GetAsString(wxC2S_HTML_SYNTAX);
}

// A stored value the region cannot use. The style and colours reach the book's CSS, so nothing
// outside their forms is taken; the field keeps what it had.
void RefuseValue(const wxString& name, const wxString& value)
{
    wxLogWarning(_("The fixed layout region setting \"%s\" holds a value that cannot be used (%s); "
                   "the setting keeps its previous value."),
                 name, value.Left(64));
}

bool IsHtmlColour(const wxString& text)
{
    // Exactly '#' and six hex digits: "#00FF7f" passes, "#FFF" and "red" do not, although
    // wxColour::Set understands colour names too.
    if (text.length() != 7 || text[0] != '#')
        return false;
    for (size_t i = 1; i < text.length(); ++i)
        if (!wxIsxdigit(text[i]))
            return false;
    return true;
}

} // namespace

const wxArrayString& qbFixedLayoutRegionProperties::GetBorderStyles()
{
    static const wxArrayString styles = [] {
        wxArrayString list;
        for (const char* style : {"none", "solid", "dotted", "dashed", "groove", "ridge", "inset", "outset"})
            list.Add(style);
        return list;
    }();
    return styles;
}

void qbFixedLayoutRegionProperties::Init()
{
    m_inherit = true;
    m_prerender = false;
    // When the constructor calls Init, this class's own version runs here, even if a derived class
    // overrides it.
    SetTextDefaults();
}

void qbFixedLayoutRegionProperties::Copy(const qbFixedLayoutRegionProperties& other)
{
    m_inherit = other.m_inherit;
    m_showPopup = other.m_showPopup;
    m_prerender = other.m_prerender;
    m_hasBackgroundColour = other.m_hasBackgroundColour;
    m_backgroundColour = other.m_backgroundColour;
    m_hasBorder = other.m_hasBorder;
    m_borderWidth = other.m_borderWidth;
    m_borderColour = other.m_borderColour;
    m_borderStyle = other.m_borderStyle;
    m_hasCorner = other.m_hasCorner;
    m_cornerRadius = other.m_cornerRadius;
    m_marginWidth = other.m_marginWidth;
    m_paddingWidth = other.m_paddingWidth;
    m_zoomFactor = other.m_zoomFactor;
}

bool qbFixedLayoutRegionProperties::IsEqual(const qbFixedLayoutRegionProperties& other) const
{
    // Fields that are switched off count too: two regions without a border still differ when their
    // border widths are 0 and 2.
    return m_inherit == other.m_inherit && m_showPopup == other.m_showPopup &&
           m_prerender == other.m_prerender && m_hasBackgroundColour == other.m_hasBackgroundColour &&
           m_backgroundColour == other.m_backgroundColour && m_hasBorder == other.m_hasBorder &&
           m_borderWidth == other.m_borderWidth && m_borderColour == other.m_borderColour &&
           m_borderStyle == other.m_borderStyle && m_hasCorner == other.m_hasCorner &&
           m_cornerRadius == other.m_cornerRadius && m_marginWidth == other.m_marginWidth &&
           m_paddingWidth == other.m_paddingWidth && m_zoomFactor == other.m_zoomFactor;
}

void qbFixedLayoutRegionProperties::SetTextDefaults()
{
    m_showPopup = true;
    m_hasBackgroundColour = true;
    m_backgroundColour = *wxWHITE;
    m_hasBorder = true;
    m_borderWidth = 2;
    m_borderColour = *wxBLACK;
    m_borderStyle = "solid";
    m_hasCorner = true;
    m_cornerRadius = 8;
    m_marginWidth = 0;
    m_paddingWidth = 15;
    m_zoomFactor = 150;
}

void qbFixedLayoutRegionProperties::SetPictureDefaults()
{
    m_showPopup = true;
    m_hasBackgroundColour = false;
    // The colours are set although background and border are off, because Write stores both
    // colours whatever the flags say.
    m_backgroundColour = *wxWHITE;
    m_hasBorder = false;
    m_borderWidth = 0;
    m_borderColour = *wxBLACK;
    m_borderStyle = "none";
    m_hasCorner = false;
    m_cornerRadius = 0;
    m_marginWidth = 0;
    m_paddingWidth = 0;
    m_zoomFactor = 200;
}

bool qbFixedLayoutRegionProperties::Write(wxVariantStream& records, const wxString& prefix) const
{
    // Values behind a flag that is off are stored as well. With the prefix "text-" the zoom goes
    // out as "text-region-properties-zoom-factor". No end record is written here; closing the
    // group is left to the caller.
    records.WriteBool(m_inherit, prefix + kInherit);
    records.WriteBool(m_showPopup, prefix + kShowPopup);
    records.WriteBool(m_prerender, prefix + kPrerender);
    records.WriteBool(m_hasBackgroundColour, prefix + kHasBackgroundColour);
    records.WriteString(HtmlColour(m_backgroundColour), prefix + kBackgroundColour);
    records.WriteBool(m_hasBorder, prefix + kHasBorder);
    records.WriteLong(m_borderWidth, prefix + kBorderWidth);
    records.WriteString(HtmlColour(m_borderColour), prefix + kBorderColour);
    records.WriteString(m_borderStyle, prefix + kBorderStyle);
    records.WriteBool(m_hasCorner, prefix + kHasCorner);
    records.WriteLong(m_cornerRadius, prefix + kCornerRadius);
    records.WriteLong(m_marginWidth, prefix + kMarginWidth);
    records.WriteLong(m_paddingWidth, prefix + kPaddingWidth);
    records.WriteLong(m_zoomFactor, prefix + kZoomFactor);
    return true;
}

bool qbFixedLayoutRegionProperties::ReadProperty(const wxVariant& record, const wxString& prefix)
{
    const wxString full = record.GetName();
    if (!prefix.empty() && !full.StartsWith(prefix))
        return false;
    const wxString name = full.Mid(prefix.length());

    // The two arrays run in parallel: flags[i] belongs to flagKeys[i], and the loop is bounded by
    // flags alone, so an entry added to one needs its partner at the same place in the other.
    bool* const flags[] = {&m_inherit, &m_showPopup, &m_prerender, &m_hasBackgroundColour, &m_hasBorder,
                           &m_hasCorner};
    const char* const flagKeys[] = {kInherit, kShowPopup, kPrerender, kHasBackgroundColour, kHasBorder, kHasCorner};
    for (size_t i = 0; i < WXSIZEOF(flags); ++i) {
        if (name != flagKeys[i])
            continue;
        // A record that belongs to this region but is unusable still returns true below, so the
        // caller does not look for another owner.
        if (record.GetType() == "bool")
            *flags[i] = record.GetBool();
        else
            RefuseValue(full, record.MakeString());
        return true;
    }

    struct Number
    {
        int* field;
        const char* key;
        int lowest;
        int highest;
    };
    // Both limits are inclusive: a zoom of 2000 is taken and 2001 refused, and a width may be 0
    // where a zoom may not.
    const Number numbers[] = {{&m_borderWidth, kBorderWidth, 0, kHighestWidth},
                              {&m_cornerRadius, kCornerRadius, 0, kHighestWidth},
                              {&m_marginWidth, kMarginWidth, 0, kHighestWidth},
                              {&m_paddingWidth, kPaddingWidth, 0, kHighestWidth},
                              {&m_zoomFactor, kZoomFactor, kLowestZoom, kHighestZoom}};
    for (const Number& number : numbers) {
        if (name != number.key)
            continue;
        const long value = record.GetType() == "long" ? record.GetLong() : -1;
        // The value is compared as a long and narrowed only afterwards, so a number too big for an
        // int cannot wrap into the range.
        if (record.GetType() == "long" && value >= number.lowest && value <= number.highest)
            *number.field = static_cast<int>(value);
        else
            RefuseValue(full, record.MakeString());
        return true;
    }

    if (name == kBackgroundColour || name == kBorderColour) {
        // A record of another type leaves the text empty, which fails the length test and is
        // refused like a malformed colour.
        const wxString text = record.GetType() == "string" ? record.GetString() : wxString();
        if (IsHtmlColour(text))
            (name == kBackgroundColour ? m_backgroundColour : m_borderColour).Set(text);
        else
            RefuseValue(full, record.MakeString());
        return true;
    }
    if (name == kBorderStyle) {
        const wxString text = record.GetType() == "string" ? record.GetString() : wxString();
        // Case counts: "solid" is taken, "Solid" is refused.
        if (GetBorderStyles().Index(text, true) != wxNOT_FOUND)
            m_borderStyle = text;
        else
            RefuseValue(full, record.MakeString());
        return true;
    }
    return false;
}

bool qbFixedLayoutRegionProperties::ApplyIfNotInherited(const qbFixedLayoutRegionProperties& other)
{
    // The copy brings the other's cleared inherit flag with it. Levels are applied from the
    // outermost inwards, project, page, object, so that the innermost one that does not inherit
    // wins.
    if (!other.m_inherit)
        Copy(other);
    return true;
}

wxString qbFixedLayoutRegionProperties::MakeCSS() const
{
    // Show-popup, inherit and pre-render have no effect on this text. The text defaults give
    // "background-color: #FFFFFF; border: 2px solid #000000; border-radius: 8px; margin: 0px;
    // padding: 15px; font-size: 150%; " before the fixed rules.
    wxString css;
    if (m_hasBackgroundColour)
        css << "background-color: " << HtmlColour(m_backgroundColour) << "; ";
    if (m_hasBorder) {
        css << wxString::Format("border: %dpx %s ", m_borderWidth, m_borderStyle) << HtmlColour(m_borderColour)
            << "; ";
        // Rounded corners only with a border.
        if (m_hasCorner && m_cornerRadius > 0)
            css << wxString::Format("border-radius: %dpx; ", m_cornerRadius);
    }
    css << wxString::Format("margin: %dpx; ", m_marginWidth) << wxString::Format("padding: %dpx; ", m_paddingWidth)
        << wxString::Format("font-size: %d%%; ", m_zoomFactor);
    // The pop-up starts hidden and outside the page's flow, so it takes no room until something
    // displays it.
    css << "position: absolute; display: none; z-index: 100; ";
    return css;
}
