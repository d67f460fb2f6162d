/*
 * Converts text to and from hexadecimal, reads numbers and dimensions out of text, looks around
 * objects in a rich text tree, turns character formatting into automatic styles and strips
 * namespace prefixes from XML. The hex functions form two families that must not be mixed: one
 * uses two digits a character and keeps only its low byte, the other uses four digits per UTF-16
 * unit and keeps the whole code. Apart from the size page switches, which are global to the
 * program, the functions work on what they are given.
 */
#include "richtextutils/templates/TemplateHelpers.h"

#include "foundation/AccentFolding.h"
#include "foundation/TextConversions.h"
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/richtext/richtextsizepage.h>

#include <climits>
#include <set>

namespace {

bool IsEmptyTextRun(const wxRichTextObject* object)
{
    const auto* text = wxDynamicCast(object, wxRichTextPlainText);
    return text && text->GetText().empty();
}

} // namespace

wxString StringToHex(const wxString& text)
{
    wxString hex;
    hex.reserve(text.length() * 2);
    // Only the low byte of each character survives: "A" gives 41, but U+0142 gives 42, the same as
    // "B". TextToHex16 is the one to use for text beyond U+00FF.
    for (wxUniChar c : text)
        hex += wxString::Format("%02X", static_cast<unsigned>(c.GetValue()) & 0xFF);
    return hex;
}

wxString HexToString(const wxString& text)
{
    wxString result;
    const size_t pairs = text.length() / 2;
    result.reserve(pairs);
    for (size_t i = 0; i < pairs; ++i) {
        const int high = CheckedHexDigitValue(text[2 * i]);
        const int low = CheckedHexDigitValue(text[2 * i + 1]);
        // A pair with a character that is not a hex digit is dropped without an error, so "41ZZ42"
        // gives "AB"; a single digit left over at the end is ignored.
        if (high >= 0 && low >= 0)
            result += wxUniChar(high * 16 + low);
    }
    return result;
}

namespace {

// Unchecked, as stored markup has always been read: the digits and both cases of the letters.
unsigned LenientHexDigit(wxUniChar c)
{
    const unsigned code = c.GetValue();
    // The mask folds the two letter cases together: "A" is 65 - 55 = 10, and "a" is 97 - 55 = 42,
    // whose low four bits are again 10. Any other character also yields some digit, never an
    // error.
    return (code <= 64 ? code - 48 : code - 55) & 0xF;
}

// The caller has to make sure that start + digits stays within the text; the functions below do so
// by counting whole groups only.
unsigned LenientHexValue(const wxString& hex, size_t start, size_t digits)
{
    unsigned value = 0;
    for (size_t i = 0; i < digits; ++i)
        value = value * 16 + LenientHexDigit(hex[start + i]);
    return value;
}

} // namespace

wxString TextToHex16(const wxString& text)
{
    wxString hex;
    for (wxUniChar c : text) {
        const wxUint32 code = c.GetValue();
        if (code > 0xFFFF) {
            // Characters above U+FFFF are written as a surrogate pair: U+1F600 leaves the offset
            // F600, whose upper bits give D83D and whose lower ten bits give DE00, so the result
            // is "D83DDE00".
            const wxUint32 offset = code - 0x10000;
            hex += wxString::Format("%04X%04X", 0xD800 + (offset >> 10), 0xDC00 + (offset & 0x3FF));
        } else {
            hex += wxString::Format("%04X", code);
        }
    }
    return hex;
}

wxString Hex16ToText(const wxString& hex)
{
    wxString text;
    const size_t units = hex.length() / 4;
    for (size_t i = 0; i < units; ++i) {
        const unsigned unit = LenientHexValue(hex, 4 * i, 4);
        // A high surrogate is joined only with a low one right after it: D83D and DE00 become
        // U+1F600 again, and the extra step of i skips the second half. An unpaired half is added
        // as it stands.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
            const unsigned low = LenientHexValue(hex, 4 * (i + 1), 4);
            if (low >= 0xDC00 && low < 0xE000) {
                text += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        text += wxUniChar(unit);
    }
    return text;
}

wxString Hex8ToText(const wxString& hex)
{
    wxString text;
    const size_t pairs = hex.length() / 2;
    // Unlike HexToString this skips nothing: a pair that is not hex still becomes a character, so
    // the result has one character for every two digits.
    for (size_t i = 0; i < pairs; ++i)
        text += wxUniChar(LenientHexValue(hex, 2 * i, 2));
    return text;
}

wxRichTextObject* GetPreviousSignificantSibling(wxRichTextObject* object)
{
    auto* parent = object ? wxDynamicCast(object->GetParent(), wxRichTextCompositeObject) : nullptr;
    if (!parent)
        return nullptr;
    wxRichTextObjectList::compatibility_iterator node = parent->GetChildren().Find(object);
    if (!node)
        return nullptr;
    // Empty text runs and bookmarks are passed over, as neither shows in the text. The search
    // stays among the children of the same parent, so null means that nothing of substance comes
    // before the object there.
    for (node = node->GetPrevious(); node; node = node->GetPrevious()) {
        wxRichTextObject* sibling = node->GetData();
        if (!IsEmptyTextRun(sibling) && !IsSpecialObject(sibling, "bookmark"))
            return sibling;
    }
    return nullptr;
}

bool HoldsOnlyObject(wxRichTextCompositeObject* composite, wxRichTextObject* object)
{
    if (!composite)
        return false;
    // Bookmarks count as content here, unlike in GetPreviousSignificantSibling. The object's own
    // presence is not tested: a composite with no children, or with empty runs only, gives true as
    // well.
    for (wxRichTextObject* child : composite->GetChildren()) {
        if (child != object && !IsEmptyTextRun(child))
            return false;
    }
    return true;
}

bool ApplyCharacterStyleToAttributes(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     wxRichTextAttr& attributes, const wxString& styleName)
{
    if (!sheet)
        return false;
    // This has to be read before the named style is applied, which sets flags of its own. Only
    // formatting the caller brought along calls for an automatic style; a named style alone is
    // simply applied.
    const bool hadFormatting = attributes.GetFlags() != 0;
    if (!styleName.empty()) {
        if (wxRichTextCharacterStyleDefinition* style = sheet->FindCharacterStyle(styleName))
            attributes.Apply(style->GetStyleMergedWithBase(sheet));
    }
    if (hadFormatting && attributes.GetFlags() != 0) {
        bool created = false;
        wxRichTextAttr own(attributes);
        // The name is cleared so that the automatic style is looked up by formatting alone; the
        // named style is passed separately.
        own.SetCharacterStyleName(wxEmptyString);
        if (wxRichTextCharacterStyleDefinition* automatic =
                FindOrCreateAutomaticCharacterStyle(sheet, own, styleName, created)) {
            // The attributes are replaced as a whole here, not merged. Anything that belongs to
            // one piece of text has to be set after this call, as PutMarkInFront does with its
            // link.
            attributes = automatic->GetStyleMergedWithBase(sheet);
            attributes.SetCharacterStyleName(automatic->GetName());
        }
    }
    wxUnusedVar(container);
    return true;
}

int LeadingInteger(const wxString& text)
{
    long value = 0;
    const wxString trimmed = wxString(text).Trim(false);
    size_t end = 0;
    if (end < trimmed.length() && (trimmed[end] == '-' || trimmed[end] == '+'))
        ++end;
    while (end < trimmed.length() && trimmed[end] >= '0' && trimmed[end] <= '9')
        ++end;
    // "  -12px" gives -12. Text without leading digits and numbers outside the range of int both
    // give 0, so the caller cannot tell them from a real zero.
    if (!trimmed.Left(end).ToLong(&value) || value > INT_MAX || value < INT_MIN)
        return 0;
    return static_cast<int>(value);
}

wxTextAttrDimension ParseDimension(const wxString& text)
{
    const wxString trimmed = wxString(text).Trim().Trim(false);
    wxTextAttrDimension dimension;
    struct Unit
    {
        const char* suffix;
        double factor;
        wxTextAttrUnits units;
    };
    // The factor turns the written number into the stored unit: "2.5cm" becomes 250 tenths of a
    // millimetre and "12pt" becomes 1200 hundredths of a point. The first suffix found in the text
    // decides, and a bare number counts as pixels.
    static const Unit units[] = {
        {"mm", 10.0, wxTEXT_ATTR_UNITS_TENTHS_MM},         {"cm", 100.0, wxTEXT_ATTR_UNITS_TENTHS_MM},
        {"in", 254.0, wxTEXT_ATTR_UNITS_TENTHS_MM},        {"%", 1.0, wxTEXT_ATTR_UNITS_PERCENTAGE},
        {"pt", 100.0, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT}, {"px", 1.0, wxTEXT_ATTR_UNITS_PIXELS}};
    wxString number = trimmed;
    double factor = 1.0;
    wxTextAttrUnits unit = wxTEXT_ATTR_UNITS_PIXELS;
    for (const Unit& candidate : units) {
        if (trimmed.Contains(candidate.suffix)) {
            number = trimmed.BeforeFirst(candidate.suffix[0]);
            factor = candidate.factor;
            unit = candidate.units;
            break;
        }
    }
    double value = 0;
    // ToCDouble expects a decimal point whatever the locale. The range is tested after scaling and
    // before rounding, since the scaled value is what has to fit an int; on failure the dimension
    // is returned with no value set.
    if (number.empty() || !number.Trim().ToCDouble(&value) || value * factor > INT_MAX ||
        value * factor < INT_MIN)
        return dimension;
    dimension.SetValue(RoundToInt(value * factor), unit);
    return dimension;
}

wxBitmap IconFromRows(const char* const rows[16])
{
    wxImage image(16, 16);
    // SetAlpha below needs the alpha channel to exist. Each row must hold at least 16 characters,
    // as its length is not checked; those other than "#" and "." become transparent.
    image.InitAlpha();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const char c = rows[y][x];
            if (c == '#')
                image.SetRGB(x, y, 0x00, 0x00, 0x63);
            else if (c == '.')
                image.SetRGB(x, y, 0xBD, 0xBD, 0xFF);
            image.SetAlpha(x, y, c == '#' || c == '.' ? 255 : 0);
        }
    }
    return wxBitmap(image);
}

ObjectSizePageSwitches::ObjectSizePageSwitches()
{
    // These switches are static and affect each size page created while they hold, so this object
    // has to outlive the dialog it is meant for.
    wxRichTextSizePage::ShowAlignmentControls(true);
    wxRichTextSizePage::ShowPositionControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(false);
    wxRichTextSizePage::ShowMoveObjectControls(false);
    wxRichTextSizePage::EnablePositionAndSizeUnits(true);
    wxRichTextSizePage::EnablePositionAndSizeCheckboxes(true);
}

ObjectSizePageSwitches::~ObjectSizePageSwitches()
{
    // Fixed values are written, not those found by the constructor, so the end of an inner object
    // also undoes these settings for an outer one.
    wxRichTextSizePage::ShowAlignmentControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(true);
}

wxRichTextField* CreateFieldOfTemplate(const wxString& templateName, const wxRichTextSpecialObject& special,
                                       const wxRichTextAttr& attributes)
{
    // Tested before the field is allocated, so nothing has to be freed on this path. The field
    // returned has no parent yet and belongs to the caller.
    if (!special.IsValid())
        return nullptr;
    auto* field = new wxRichTextField(templateName);
    field->SetAttributes(attributes);
    special.WriteToProperties(field->GetProperties());
    return field;
}

bool AppendBookmarkProperty(const wxRichTextSpecialObject& special, wxArrayString& bookmarks)
{
    const wxString bookmark = special.GetProperty("Bookmark");
    if (bookmark.empty())
        return false;
    bookmarks.Add(bookmark);
    return true;
}

namespace {

void StripElementPrefixes(wxXmlNode* node, const std::set<wxString>& prefixes)
{
    for (; node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE)
            continue;
        const wxString name = node->GetName();
        const int colon = name.Find(':');
        // Only declared prefixes are cut: with "w" declared, "w:p" becomes "p" while "x:p" stays.
        // Attribute names keep their prefixes.
        if (colon != wxNOT_FOUND && prefixes.count(name.Left(static_cast<size_t>(colon))))
            node->SetName(name.Mid(static_cast<size_t>(colon) + 1));
        // Siblings are handled by the loop and children by recursion, so the stack grows with the
        // nesting depth and not with the number of elements.
        StripElementPrefixes(node->GetChildren(), prefixes);
    }
}

} // namespace

bool StripXMLNamespacePrefixes(wxString& xml)
{
    // The stream reads straight from this buffer without copying it, so the buffer has to live
    // until the document is loaded.
    const wxScopedCharBuffer bytes = xml.utf8_str();
    wxMemoryInputStream input(bytes.data(), bytes.length());
    wxXmlDocument document;
    {
        // A text that is not XML is simply left as it is; the parser's complaint means nothing here.
        wxLogNull quiet;
        if (!document.Load(input, "UTF-8") || !document.GetRoot())
            return false;
    }
    wxXmlNode* root = document.GetRoot();
    std::set<wxString> prefixes;
    for (wxXmlAttribute* attribute = root->GetAttributes(); attribute;) {
        // DeleteAttribute frees the attribute, so its successor is fetched first, and the name is
        // copied before it is used for the deletion.
        wxXmlAttribute* next = attribute->GetNext();
        if (attribute->GetName().StartsWith("xmlns:")) {
            const wxString name = attribute->GetName();
            // Six is the length of "xmlns:", so "xmlns:w" yields "w". Only declarations on the
            // root are collected; a default "xmlns" has no colon and stays.
            prefixes.insert(name.Mid(6));
            root->DeleteAttribute(name);
        }
        attribute = next;
    }
    StripElementPrefixes(root, prefixes);
    wxStringOutputStream output;
    if (!document.Save(output, wxXML_NO_INDENTATION))
        return false;
    // The caller's text changes only here, after loading and saving have both succeeded. It is
    // written anew even when no prefix was declared, so true does not mean that something was
    // stripped.
    xml = output.GetString();
    return true;
}
