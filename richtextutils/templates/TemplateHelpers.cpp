#include "richtextutils/templates/TemplateHelpers.h"

#include "foundation/AccentFolding.h"
#include "foundation/TextConversions.h"
#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/wxRichTextSpecialObject.h"

namespace {

int HexDigitValue(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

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
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high >= 0 && low >= 0)
            result += wxUniChar(high * 16 + low);
    }
    return result;
}

bool MakeXMLSafeName(wxString& text)
{
    if (text.empty())
        return false;
    if (!wxIsalpha(text[0]))
        text = "a_" + text;
    text = StripAccents(text);
    text.Replace(" ", "_");
    text.Replace("&amp;", "_");
    text.Replace("&", "_");
    text.Replace("\"", "_");
    text.Replace("'", "_");
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        const bool asciiLetterOrDigit = c.IsAscii() && wxIsalnum(c);
        if (!asciiLetterOrDigit && c != '-' && c != '_')
            *it = '_';
    }
    return true;
}

wxString EscapeXmlAttribute(const wxString& text)
{
    wxString escaped(text);
    escaped.Replace("&", "&amp;");
    escaped.Replace(">", "&gt;");
    escaped.Replace("<", "&lt;");
    escaped.Replace("\"", "&quot;");
    return escaped;
}

wxRichTextObject* GetPreviousSignificantSibling(wxRichTextObject* object)
{
    auto* parent = object ? wxDynamicCast(object->GetParent(), wxRichTextCompositeObject) : nullptr;
    if (!parent)
        return nullptr;
    wxRichTextObjectList::compatibility_iterator node = parent->GetChildren().Find(object);
    if (!node)
        return nullptr;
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
    for (wxRichTextObject* child : composite->GetChildren()) {
        if (child != object && !IsEmptyTextRun(child))
            return false;
    }
    return true;
}

wxString FormatBulletNumber(int number, int format)
{
    if (number <= 0)
        return wxString::Format("%d", number);
    if (format & (NumberFormatLettersUpper | NumberFormatLettersLower)) {
        const wxChar first = (format & NumberFormatLettersUpper) ? 'A' : 'a';
        return wxString(static_cast<wxChar>(first + (number - 1) % 26), (number - 1) / 26 + 1);
    }
    if (format & NumberFormatRomanUpper)
        return RomanNumeral(number);
    if (format & NumberFormatRomanLower)
        return RomanNumeral(number).Lower();
    return wxString::Format("%d", number);
}

bool ApplyCharacterStyleToAttributes(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     wxRichTextAttr& attributes, const wxString& styleName)
{
    if (!sheet)
        return false;
    const bool hadFormatting = attributes.GetFlags() != 0;
    if (!styleName.empty()) {
        if (wxRichTextCharacterStyleDefinition* style = sheet->FindCharacterStyle(styleName))
            attributes.Apply(style->GetStyleMergedWithBase(sheet));
    }
    if (hadFormatting && attributes.GetFlags() != 0) {
        bool created = false;
        wxRichTextAttr own(attributes);
        own.SetCharacterStyleName(wxEmptyString);
        if (wxRichTextCharacterStyleDefinition* automatic =
                FindOrCreateAutomaticCharacterStyle(sheet, own, styleName, created)) {
            attributes = automatic->GetStyleMergedWithBase(sheet);
            attributes.SetCharacterStyleName(automatic->GetName());
        }
    }
    wxUnusedVar(container);
    return true;
}
