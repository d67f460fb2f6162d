/*
 * Carries the enhanced properties of one picture between the text properties of an older special
 * object, the picture's own property list and its box attributes. Older pictures come in through
 * ReadFromObject, and ApplyLegacySizeFields turns their size and float texts into box attributes;
 * current ones go through ReadFromProperties and WriteToProperties. The record holds plain values,
 * so an edit reaches a picture only when a write or apply method is called on it. The property
 * names are the contract between readers and writers: a name changed on one side loses its value
 * on the other.
 */
#include "richtextutils/templates/wxRichTextImageInfo.h"

#include "foundation/TextConversions.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextImageInfo, wxObject);

namespace {

const char* const kImagePropertiesTemplate = "image-properties";

// Order does not matter: a list with Name then Alt equals one with Alt then Name. Searching in one
// direction is enough because the counts are compared first; with distinct names, an extra
// property in the second list would leave one of the first without a match.
bool SamePropertyLists(const wxRichTextProperties& first, const wxRichTextProperties& second)
{
    if (first.GetCount() != second.GetCount())
        return false;
    for (size_t i = 0; i < first.GetCount(); ++i) {
        const int found = second.Find(first[i].GetName());
        if (found == wxNOT_FOUND || second[found] != first[i])
            return false;
    }
    return true;
}

} // namespace

// Init replaces the (0, 0) size with (-1, -1), so the starting value does not last here.
wxRichTextImageInfo::wxRichTextImageInfo() : m_imageSize(0, 0)
{
    Init();
}

// Init does not run on this path: the alignment is whatever the special object says, possibly
// empty, and the picture size stays (0, 0).
wxRichTextImageInfo::wxRichTextImageInfo(const wxRichTextSpecialObject& special) : m_imageSize(0, 0)
{
    ReadFromObject(special);
}

// A null object leaves every text empty and the size at (0, 0).
wxRichTextImageInfo::wxRichTextImageInfo(wxRichTextObject* object) : m_imageSize(0, 0)
{
    if (object)
        ReadFromProperties(object->GetProperties(), object);
}

void wxRichTextImageInfo::Init()
{
    ClearLegacySizeFields();
    // Has to follow the clearing, which empties the alignment as well; the other way round the
    // default "none" would be lost.
    m_alignment = "none";
    m_svg.clear();
    m_id.clear();
    m_class.clear();
    m_preserveOriginalFormat = false;
    m_imageSize = wxSize(-1, -1);
}

// Copies member by member, so a new field must be added here, and also in Equals when a change to
// it should count as an edit.
void wxRichTextImageInfo::Copy(const wxRichTextImageInfo& other)
{
    m_leftPadding = other.m_leftPadding;
    m_rightPadding = other.m_rightPadding;
    m_topPadding = other.m_topPadding;
    m_bottomPadding = other.m_bottomPadding;
    m_alt = other.m_alt;
    m_title = other.m_title;
    m_url = other.m_url;
    m_alignment = other.m_alignment;
    m_width = other.m_width;
    m_height = other.m_height;
    m_maxWidth = other.m_maxWidth;
    m_maxHeight = other.m_maxHeight;
    m_name = other.m_name;
    m_class = other.m_class;
    m_svg = other.m_svg;
    m_id = other.m_id;
    m_preserveOriginalFormat = other.m_preserveOriginalFormat;
    m_properties = other.m_properties;
    m_imageSize = other.m_imageSize;
    m_embeddedObjectRef = other.m_embeddedObjectRef;
}

// The embedded object reference is copied by Copy but not compared, so records that differ only
// there are equal. The Picture Properties dialog relies on this answer to decide whether the
// record was edited.
bool wxRichTextImageInfo::Equals(const wxRichTextImageInfo& other) const
{
    return m_leftPadding == other.m_leftPadding && m_rightPadding == other.m_rightPadding &&
           m_topPadding == other.m_topPadding && m_bottomPadding == other.m_bottomPadding &&
           m_alt == other.m_alt && m_title == other.m_title && m_url == other.m_url &&
           m_alignment == other.m_alignment && m_width == other.m_width && m_height == other.m_height &&
           m_maxWidth == other.m_maxWidth && m_maxHeight == other.m_maxHeight && m_name == other.m_name &&
           m_class == other.m_class && m_svg == other.m_svg && m_id == other.m_id &&
           m_preserveOriginalFormat == other.m_preserveOriginalFormat &&
           SamePropertyLists(m_properties, other.m_properties) && m_imageSize == other.m_imageSize;
}

// Overwrites all the keyed fields but leaves the property list and the picture size alone, since
// the special object's texts hold neither.
void wxRichTextImageInfo::ReadFromObject(const wxRichTextSpecialObject& special)
{
    m_leftPadding = special.GetProperty("LeftPadding");
    m_rightPadding = special.GetProperty("RightPadding");
    m_topPadding = special.GetProperty("TopPadding");
    m_bottomPadding = special.GetProperty("BottomPadding");
    m_alt = special.GetProperty("Alt");
    m_title = special.GetProperty("Title");
    m_alignment = special.GetProperty("Alignment");
    m_url = special.GetProperty("URL");
    m_width = special.GetProperty("Width");
    m_height = special.GetProperty("Height");
    m_maxWidth = special.GetProperty("MaxWidth");
    m_maxHeight = special.GetProperty("MaxHeight");
    m_name = special.GetProperty("Name");
    // Only the exact text counts: older documents wrote nothing else for it.
    m_preserveOriginalFormat = special.GetProperty("PreserveOriginalFormat") == "true";
    m_svg = special.GetProperty("SVG");
    m_id = special.GetProperty("Id");
    m_class = special.GetProperty("Class");
}

void wxRichTextImageInfo::WriteToObject(tlProperties& properties) const
{
    properties.SetString("LeftPadding", m_leftPadding);
    properties.SetString("RightPadding", m_rightPadding);
    properties.SetString("TopPadding", m_topPadding);
    properties.SetString("BottomPadding", m_bottomPadding);
    properties.SetString("Alt", m_alt);
    properties.SetString("Title", m_title);
    properties.SetString("Alignment", m_alignment);
    properties.SetString("URL", m_url);
    properties.SetString("Id", m_id);
    properties.SetString("Width", m_width);
    properties.SetString("Height", m_height);
    properties.SetString("MaxWidth", m_maxWidth);
    properties.SetString("MaxHeight", m_maxHeight);
    // Written as the exact text "true" because ReadFromObject takes nothing else as set.
    properties.SetString("PreserveOriginalFormat", m_preserveOriginalFormat ? "true" : "false");
    properties.SetString("Name", m_name);
    properties.SetString("SVG", m_svg);
    properties.SetString("Class", m_class);
}

void wxRichTextImageInfo::WriteToObject(wxRichTextSpecialObject& special) const
{
    WriteToObject(special.GetProperties());
}

// Keeps the whole list in m_properties, including the names that also have fields of their own, so
// that unknown properties survive a later write. Reading into a record that is already filled
// therefore mixes old and new values for the names that are missing.
bool wxRichTextImageInfo::ReadFromProperties(const wxRichTextProperties& properties, wxRichTextObject* object)
{
    m_properties = properties;
    m_id = properties.HasProperty("Id") ? properties.GetPropertyString("Id") : wxString();
    const auto keep = [&properties](const char* name, wxString& field) {
        if (properties.HasProperty(name))
            field = properties.GetPropertyString(name);
    };
    keep("Name", m_name);
    keep("Class", m_class);
    keep("Alt", m_alt);
    keep("Title", m_title);
    if (properties.HasProperty("PreserveOriginalFormat"))
        m_preserveOriginalFormat = properties.GetPropertyBool("PreserveOriginalFormat");
    keep("SVG", m_svg);
    if (object) {
        m_url = GetObjectURL(object);
        // An object that is neither a picture nor an image field leaves the size as it was.
        if (auto* image = wxDynamicCast(object, wxRichTextImage))
            m_imageSize = image->GetOriginalImageSize();
        else if (IsImageField(object))
            m_imageSize = GetImageFieldPictureSize(object);
    }
    return true;
}

bool wxRichTextImageInfo::WriteToProperties(wxRichTextProperties& properties, wxRichTextObject*) const
{
    // The merge must come first. The list still holds the values as they were read, so for a Name
    // read as "a" and edited to "b" it writes "a", and the field below then puts "b" over it.
    properties.MergeProperties(m_properties);
    properties.SetProperty("Id", m_id);
    properties.SetProperty("Name", m_name);
    properties.SetProperty("Alt", m_alt);
    properties.SetProperty("Title", m_title);
    properties.SetProperty("PreserveOriginalFormat", m_preserveOriginalFormat);
    properties.SetProperty("SVG", m_svg);
    properties.SetProperty("Class", m_class);
    return true;
}

// Changes only the dimensions whose text is filled in, so it can run on attributes that already
// have other settings.
bool wxRichTextImageInfo::ApplyLegacySizeFields(wxRichTextAttr& attributes) const
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    ParseTextAttrDimension(m_leftPadding, box.GetPadding().GetLeft());
    ParseTextAttrDimension(m_rightPadding, box.GetPadding().GetRight());
    ParseTextAttrDimension(m_topPadding, box.GetPadding().GetTop());
    ParseTextAttrDimension(m_bottomPadding, box.GetPadding().GetBottom());
    ParseTextAttrDimension(m_width, box.GetWidth());
    ParseTextAttrDimension(m_height, box.GetHeight());
    ParseTextAttrDimension(m_maxWidth, box.GetMaxSize().GetWidth());
    ParseTextAttrDimension(m_maxHeight, box.GetMaxSize().GetHeight());
    // Compared in lower case, so "Left" works too. Anything but left or right, such as "none" or
    // an empty text, keeps the float mode already in the attributes.
    const wxString alignment = m_alignment.Lower();
    if (alignment == "left" || alignment == "right") {
        box.SetFloatMode(alignment == "left" ? wxTEXT_BOX_ATTR_FLOAT_LEFT : wxTEXT_BOX_ATTR_FLOAT_RIGHT);
        box.AddFlag(wxTEXT_BOX_ATTR_FLOAT);
    }
    return true;
}

// The alignment is not counted, so a record with only "left" set answers false although
// ApplyLegacySizeFields would still apply its float.
bool wxRichTextImageInfo::HasLegacySizeFields() const
{
    return !m_leftPadding.empty() || !m_rightPadding.empty() || !m_topPadding.empty() ||
           !m_bottomPadding.empty() || !m_width.empty() || !m_height.empty() || !m_maxWidth.empty() ||
           !m_maxHeight.empty();
}

void wxRichTextImageInfo::ClearLegacySizeFields()
{
    m_leftPadding.clear();
    m_rightPadding.clear();
    m_topPadding.clear();
    m_bottomPadding.clear();
    m_alignment.clear();
    m_width.clear();
    m_height.clear();
    m_maxWidth.clear();
    m_maxHeight.clear();
}

// Writes straight into the object's live properties and attributes, with no undo step of its own.
// A null object is refused before anything is touched.
bool wxRichTextImageInfo::ApplyToObject(wxRichTextObject* object) const
{
    if (!object)
        return false;
    WriteToProperties(object->GetProperties(), object);
    ApplyLegacySizeFields(object->GetAttributes());
    // Read only now: a picture that already carries the kind would otherwise have its earlier
    // values stored back over the ones just written.
    const wxRichTextSpecialObject special(object, kImagePropertiesTemplate);
    return special.StoreInObject(object, true);
}

// Lengths come back in tenths of a millimetre: "2cm" gives 2 * 100 = 200, "10mm" gives 100 and
// "1in" gives 254. Percentages and pixels keep their number, and a text without a known unit
// counts as pixels. For an empty text the value is not written, so callers must check the kind
// first.
int wxRichTextImageInfo::ParseImageDimension(const wxString& text, int& value)
{
    if (text.empty())
        return DimensionNone;
    const float number = static_cast<float>(StringToDouble(text));
    const wxString lower = text.Lower();
    float product = number;
    int kind = DimensionPixels;
    // The unit is searched for anywhere in the text and the first match wins, in the order mm, cm,
    // in, %.
    if (lower.Contains("mm")) {
        product = number * 10.0f;
        kind = DimensionTenthsMM;
    } else if (lower.Contains("cm")) {
        product = number * 100.0f;
        kind = DimensionTenthsMM;
    } else if (lower.Contains("in")) {
        product = number * 254.0f;
        kind = DimensionTenthsMM;
    } else if (lower.Contains("%")) {
        kind = DimensionPercent;
    }
    // The cast drops the fraction after the scaling, not before: "2.5cm" gives 250, while "12.5px"
    // gives 12.
    value = static_cast<int>(product);
    return kind;
}

void wxRichTextImageInfo::ParseTextAttrDimension(const wxString& text, wxTextAttrDimension& dimension)
{
    int value = 0;
    const int kind = ParseImageDimension(text, value);
    if (kind == DimensionNone)
        return;
    dimension.SetValue(value);
    const int units = kind == DimensionTenthsMM  ? wxTEXT_ATTR_UNITS_TENTHS_MM
                      : kind == DimensionPercent ? wxTEXT_ATTR_UNITS_PERCENTAGE
                                                 : wxTEXT_ATTR_UNITS_PIXELS;
    // Replaces the flags as a whole, so an earlier unit cannot remain beside the new one. "50%"
    // ends as the value 50 with the valid and percentage flags.
    dimension.SetFlags(wxTEXT_ATTR_VALUE_VALID | units);
}
