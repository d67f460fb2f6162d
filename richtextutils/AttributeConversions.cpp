/*
 * Turns colours, dimensions and plain values into named records and back, and rescales the lengths
 * held in text attributes and style sheets. The writers funnel through WriteNamedVariant, which
 * picks the typed or the compact record form, so a stream has to be read with the same choice it
 * was written with. Colour reading consults a per-thread chain of scopes: while one is active,
 * colour names are noted and refused instead of being looked up. Scaling works in place, from
 * single values up to whole sheets, so running it twice scales twice.
 */
#include "richtextutils/AttributeConversions.h"

#include "foundation/TextConversions.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include <wx/richtext/richtextstyles.h>

#include <cmath>
#include <cwchar>
#include <cstdlib>

// The compact form needs the data stream alone; the typed one takes both, which must therefore
// belong to the same underlying stream.
bool WriteNamedVariant(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxVariant& variant,
                       bool typed)
{
    if (typed)
        return WriteVariantRecord(variant, stream, dataStream);
    return WriteCompactVariantRecord(variant, dataStream);
}

bool WriteNamedInteger(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                       long value, bool typed)
{
    return WriteNamedVariant(stream, dataStream, wxVariant(value, name), typed);
}

bool WriteNamedText(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                    const wxString& value, bool typed)
{
    return WriteNamedVariant(stream, dataStream, wxVariant(value, name), typed);
}

bool WriteNamedColour(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                      const wxColour& colour, bool typed)
{
    return WriteNamedText(stream, dataStream, name, ColourToText(colour), typed);
}

// An unset dimension writes no record and still counts as success, so its absence in the stream
// means "not set".
bool WriteNamedDimension(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& name,
                         const wxTextAttrDimension& dimension, bool typed)
{
    if (!dimension.IsValid())
        return true;
    return WriteNamedText(stream, dataStream, name, DimensionToText(dimension), typed);
}

bool WriteNamedDimensions(wxOutputStream& stream, wxDataOutputStream& dataStream, const wxString& baseName,
                          const wxTextAttrDimensions& dimensions, bool typed)
{
    // The entries refer to the caller's dimensions without copying them. A base name of "margin"
    // yields "margin-left", "margin-right" and so on.
    const struct
    {
        const wxChar* suffix;
        const wxTextAttrDimension& dimension;
    } sides[] = {{wxT("-left"), dimensions.GetLeft()},
                 {wxT("-right"), dimensions.GetRight()},
                 {wxT("-top"), dimensions.GetTop()},
                 {wxT("-bottom"), dimensions.GetBottom()}};
    bool ok = true;
    // The write stands before "&& ok", so the remaining sides are still attempted after one fails,
    // while the failure is remembered.
    for (const auto& side : sides) {
        // Most sides are unset; their names are not worth building.
        if (side.dimension.IsValid())
            ok = WriteNamedDimension(stream, dataStream, baseName + side.suffix, side.dimension, typed) && ok;
    }
    return ok;
}

bool WriteNamedEnd(wxOutputStream& stream, wxDataOutputStream& dataStream, bool typed)
{
    if (typed)
        return WriteVariantRecordEnd(stream, dataStream);
    return WriteCompactVariantRecordEnd(dataStream);
}

// The utf8 flag matters to the compact form only; the typed reader is not given it.
bool ReadNamedVariant(wxVariant& variant, wxInputStream& stream, wxDataInputStream& dataStream, bool utf8,
                      bool typed)
{
    if (typed)
        return ReadVariantRecord(variant, stream, dataStream);
    return ReadCompactVariantRecord(variant, dataStream, utf8);
}

// Accepts whatever kind the record holds, and answers 0 for null, for other kinds and for text
// that is not wholly a number.
long RecordValueToLong(const wxVariant& value)
{
    const wxRecordValueKind kind = GetRecordValueKind(value);
    if (kind == wxRecordValueKind::Long)
        return value.GetLong();
    if (kind == wxRecordValueKind::Bool)
        return value.GetBool() ? 1 : 0;
    if (kind == wxRecordValueKind::Double) {
        const double number = value.GetDouble();
        // Converting a double that does not fit is undefined in C++, and long may have 32 bits,
        // hence the bound. 2.9 becomes 2, while 3e9, infinity and NaN become 0.
        if (std::isfinite(number) && std::fabs(number) < 2147483648.0)
            return static_cast<long>(number);
        return 0;
    }
    long number = 0;
    if (kind == wxRecordValueKind::String && value.GetString().ToLong(&number))
        return number;
    return 0;
}

bool RecordValueToBool(const wxVariant& value)
{
    const wxRecordValueKind kind = GetRecordValueKind(value);
    if (kind == wxRecordValueKind::Bool)
        return value.GetBool();
    // Text goes through the toolkit's own reading of words such as "true" and "yes", not through
    // the number route. The text "2" is therefore false although the number 2 is true.
    if (kind == wxRecordValueKind::String) {
        bool flag = false;
        return value.Convert(&flag) && flag;
    }
    // Doubles are truncated on the way, so 0.5 counts as false.
    return RecordValueToLong(value) != 0;
}

// Other kinds are formatted by the variant itself, so a long 5 gives "5".
wxString RecordValueToString(const wxVariant& value)
{
    const wxRecordValueKind kind = GetRecordValueKind(value);
    if (kind == wxRecordValueKind::String)
        return value.GetString();
    if (kind == wxRecordValueKind::Null)
        return wxString();
    return value.MakeString();
}

// Properties are found by name, so a record without one is dropped.
void SetRecordProperty(wxRichTextProperties& properties, const wxVariant& record)
{
    if (!record.GetName().empty())
        properties.SetProperty(record);
}

// The "#" in front is what IsNumericColourText and ReadColourText look for to tell a number from a
// name.
wxString ColourToText(const wxColour& colour)
{
    return wxT("#") + ColourToHex(colour);
}

namespace {

// Returned by reference so that the scope's constructor and destructor can replace the pointer.
// Each thread has its own, starting at null.
ColourNamesDeferredScope*& CurrentColourNamesScope()
{
    thread_local ColourNamesDeferredScope* current = nullptr;
    return current;
}

} // namespace

// The previous scope is remembered before this one takes its place. Scopes must end in the reverse
// order of their creation, as locals do, or the destructor would put back the wrong one.
ColourNamesDeferredScope::ColourNamesDeferredScope() : m_outer(CurrentColourNamesScope())
{
    CurrentColourNamesScope() = this;
}

ColourNamesDeferredScope::~ColourNamesDeferredScope()
{
    // A name met inside counts for the outer reader too: it reads the same whole.
    if (m_outer && m_nameMet)
        m_outer->NoteNameMet();
    CurrentColourNamesScope() = m_outer;
}

ColourNamesDeferredScope* ColourNamesDeferredScope::GetCurrent()
{
    return CurrentColourNamesScope();
}

// The "rgb" test ignores case and looks at the prefix only, so "RGBA(1,2,3,1)" passes too. "#abc"
// has four characters and counts as a name.
bool IsNumericColourText(const wxString& text)
{
    // The forms the toolkit's own reading takes as numbers, everything else being a name.
    return (text.length() == 7 && text[0] == wxT('#')) ||
           (text.length() >= 3 && text.Left(3).IsSameAs(wxT("rgb"), false));
}

// False covers empty text, unreadable text and a name met inside a scope; the scope's note is what
// sets the last case apart.
bool ReadColourText(const wxString& text, wxColour& colour)
{
    if (text.empty())
        return false;
    if (text.length() == 7 && text[0] == wxT('#')) {
        // Read as the toolkit reads it (a hexadecimal number from the second character on), so
        // that what a file held before reads the same now.
        const wxWCharBuffer wide = text.wc_str();
        // The pointer looks into the buffer above, which must stay a named local until the parsing
        // is done.
        const wchar_t* digits = wide.data() + 1;
        wchar_t* end = nullptr;
        const unsigned long value = std::wcstoul(digits, &end, 16);
        // No hexadecimal digit at all is a failure, but parsing that stops midway is accepted:
        // "#12xyz9" reads as 0x12, giving red 0, green 0, blue 18.
        if (end == digits)
            return false;
        // The casts keep the low eight bits of each shift: "#FF8000" gives red 255, green 128,
        // blue 0.
        colour.Set(static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 8),
                   static_cast<unsigned char>(value));
        return true;
    }
    // Outside a scope a name falls through to the toolkit's lookup at the end.
    if (!IsNumericColourText(text)) {
        if (ColourNamesDeferredScope* scope = ColourNamesDeferredScope::GetCurrent()) {
            scope->NoteNameMet();
            return false;
        }
    }
    // The CSS-like forms are scanned by the toolkit without its colour table.
    return colour.Set(text) && colour.IsOk();
}

// Red goes into the lowest byte, the reverse of the text order: "#FF8000" gives 255 + 128 * 256 =
// 33023. Unreadable text gives 0, the same as black.
unsigned long ColourFromText(const wxString& text)
{
    wxColour colour;
    if (!ReadColourText(text, colour))
        return 0;
    return static_cast<unsigned long>(colour.Red()) | (static_cast<unsigned long>(colour.Green()) << 8) |
           (static_cast<unsigned long>(colour.Blue()) << 16);
}

// The flags carry the unit and the validity mark, so DimensionFromText can restore both along with
// the value.
wxString DimensionToText(const wxTextAttrDimension& dimension)
{
    return wxString::Format(wxT("%d,%d"), dimension.GetValue(), static_cast<int>(dimension.GetFlags()));
}

wxTextAttrDimension DimensionFromText(const wxString& text)
{
    wxTextAttrDimension dimension;
    long value = 0;
    long flags = 0;
    const int comma = text.Find(wxT(','));
    // Text without a comma leaves the flags at 0, so the dimension is not valid, and both the
    // writers and the scaling pass over it.
    if (comma == wxNOT_FOUND) {
        text.ToLong(&value);
    } else {
        text.Left(comma).ToLong(&value);
        text.Mid(comma + 1).ToLong(&flags);
    }
    // The fields are set directly so that the flags are just those in the text, with no validity
    // mark added by a setter.
    dimension.m_value = static_cast<int>(value);
    dimension.m_flags = static_cast<wxTextAttrDimensionFlags>(flags);
    return dimension;
}

namespace {

// Multiply, round half up by truncation, and never let a positive value vanish.
int ScaleValue(long value, double factor)
{
    // 10 scaled by 0.25 is 2.5, plus 0.5 is 3. 1 scaled by 0.2 comes to 0.7, truncates to 0 and is
    // raised to 1; an original 0 stays 0.
    int result = static_cast<int>(value * factor + 0.5);
    if (value > 0 && result <= 0)
        result = 1;
    return result;
}

// An inch is 72 points or 254 tenths of a millimetre, so 100 tenths make about 28 points.
const double kPointsPerTenthMillimetre = 72.0 / 254.0;

} // namespace

// Only attributes whose flag is set are touched, because the setters raise the flag and would turn
// an unset attribute into a set one. The result counts the attributes changed, the two left
// indents as one.
int ScaleTextAttributes(wxRichTextAttr& attributes, double pixelFactor, double scaleFactor, double fontFactor)
{
    int changes = 0;
    if (attributes.HasFlag(wxTEXT_ATTR_FONT_POINT_SIZE)) {
        attributes.SetFontPointSize(ScaleValue(attributes.GetFontSize(), scaleFactor * fontFactor));
        ++changes;
    } else if (attributes.HasFlag(wxTEXT_ATTR_FONT_PIXEL_SIZE)) {
        // A pixel size ends up as a point size by way of tenths of a millimetre, rounding at both
        // steps. 16 pixels with a pixel factor of 2.5 and a font factor of 1 give 40 tenths, then
        // 11 points.
        const int tenths = ScaleValue(attributes.GetFontSize(), pixelFactor * fontFactor);
        attributes.SetFontPointSize(ScaleValue(tenths, kPointsPerTenthMillimetre));
        ++changes;
    }
    if (attributes.HasFlag(wxTEXT_ATTR_PARA_SPACING_AFTER)) {
        attributes.SetParagraphSpacingAfter(ScaleValue(attributes.GetParagraphSpacingAfter(), scaleFactor));
        ++changes;
    }
    if (attributes.HasFlag(wxTEXT_ATTR_PARA_SPACING_BEFORE)) {
        attributes.SetParagraphSpacingBefore(ScaleValue(attributes.GetParagraphSpacingBefore(), scaleFactor));
        ++changes;
    }
    if (attributes.HasFlag(wxTEXT_ATTR_LEFT_INDENT)) {
        // Both indents share one flag and one setter, whose second argument defaults to 0; leaving
        // it out would lose the sub-indent.
        attributes.SetLeftIndent(ScaleValue(attributes.GetLeftIndent(), scaleFactor),
                                 ScaleValue(attributes.GetLeftSubIndent(), scaleFactor));
        ++changes;
    }
    if (attributes.HasFlag(wxTEXT_ATTR_RIGHT_INDENT)) {
        attributes.SetRightIndent(ScaleValue(attributes.GetRightIndent(), scaleFactor));
        ++changes;
    }
    return changes;
}

bool ScaleDimension(wxTextAttrDimension& dimension, double pixelFactor, double scaleFactor)
{
    if (!dimension.IsValid())
        return true;
    const int flags = dimension.GetFlags();
    switch (dimension.GetUnits()) {
    case wxTEXT_ATTR_UNITS_TENTHS_MM:
    case wxTEXT_ATTR_UNITS_POINTS:
    case wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT:
        dimension.m_value = ScaleValue(dimension.GetValue(), scaleFactor);
        // The unit stays as it was here. The mask keeps the low nine bits of the flags and the
        // validity mark is set afresh.
        dimension.m_flags = static_cast<wxTextAttrDimensionFlags>((flags & 0x1FF) | wxTEXT_ATTR_VALUE_VALID);
        break;
    case wxTEXT_ATTR_UNITS_PIXELS:
        // Pixels change their unit: 10 with a pixel factor of 2.5 becomes 25 tenths of a
        // millimetre. The old unit bits have to go, or the dimension would carry two units, while
        // the position mode is kept.
        dimension.m_value = ScaleValue(dimension.GetValue(), pixelFactor);
        dimension.m_flags = static_cast<wxTextAttrDimensionFlags>(
            (flags & wxTEXT_BOX_ATTR_POSITION_MASK) | wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM);
        break;
    // Other units, such as percentages, are relative and keep their value.
    default:
        break;
    }
    return true;
}

// The getters hand out references, so the sides change inside the caller's object; unset sides
// stay unset.
void ScaleDimensions(wxTextAttrDimensions& dimensions, double pixelFactor, double scaleFactor)
{
    ScaleDimension(dimensions.GetLeft(), pixelFactor, scaleFactor);
    ScaleDimension(dimensions.GetTop(), pixelFactor, scaleFactor);
    ScaleDimension(dimensions.GetRight(), pixelFactor, scaleFactor);
    ScaleDimension(dimensions.GetBottom(), pixelFactor, scaleFactor);
}

void ScaleSize(wxTextAttrSize& size, double pixelFactor, double scaleFactor)
{
    ScaleDimension(size.GetWidth(), pixelFactor, scaleFactor);
    ScaleDimension(size.GetHeight(), pixelFactor, scaleFactor);
}

// A null sheet is nothing to scale and counts as success.
bool ScaleStyleSheet(wxRichTextStyleSheet* sheet, double pixelFactor, double scaleFactor, double fontFactor)
{
    if (!sheet)
        return true;
    for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
        ScaleTextAttributes(sheet->GetCharacterStyle(i)->GetStyle(), pixelFactor, scaleFactor, fontFactor);
    for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
        ScaleTextAttributes(sheet->GetParagraphStyle(i)->GetStyle(), pixelFactor, scaleFactor, fontFactor);
    for (size_t i = 0; i < sheet->GetListStyleCount(); ++i) {
        wxRichTextListStyleDefinition* list = sheet->GetListStyle(i);
        ScaleTextAttributes(list->GetStyle(), pixelFactor, scaleFactor, fontFactor);
        // Each list level has attributes of its own beside the list's general style, and both need
        // scaling.
        for (int level = 0; level < list->GetLevelCount(); ++level) {
            if (wxRichTextAttr* levelAttributes = list->GetLevelAttributes(level))
                ScaleTextAttributes(*levelAttributes, pixelFactor, scaleFactor, fontFactor);
        }
    }
    // Box styles hold text attributes as well as box lengths. ScaleTextAttributes does not reach
    // the latter, so size, position, limits, margins and padding are scaled one by one.
    for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i) {
        wxRichTextAttr& attributes = sheet->GetBoxStyle(i)->GetStyle();
        ScaleTextAttributes(attributes, pixelFactor, scaleFactor, fontFactor);
        wxTextBoxAttr& box = attributes.GetTextBoxAttr();
        ScaleSize(box.GetSize(), pixelFactor, scaleFactor);
        ScaleDimensions(box.GetPosition(), pixelFactor, scaleFactor);
        ScaleSize(box.GetMaxSize(), pixelFactor, scaleFactor);
        ScaleSize(box.GetMinSize(), pixelFactor, scaleFactor);
        ScaleDimensions(box.GetMargins(), pixelFactor, scaleFactor);
        ScaleDimensions(box.GetPadding(), pixelFactor, scaleFactor);
    }
    return true;
}
