#include "foundation/XmlEntities.h"

namespace {

bool IsAsciiLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(wxUniChar c)
{
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether the "&" at the position starts "&name;", "&#digits;" or "&#xhex;".
bool StartsReference(const wxString& text, size_t ampersand)
{
    // Longer than any entity name in use; keeps the scan short on hostile text.
    const size_t kMaxNameLength = 32;
    size_t i = ampersand + 1;
    const size_t length = text.length();
    if (i >= length)
        return false;
    size_t start = i;
    if (text[i] == '#') {
        ++i;
        bool hex = i < length && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        start = i;
        while (i < length && i - start < kMaxNameLength && (hex ? IsHexDigit(text[i]) : IsAsciiDigit(text[i])))
            ++i;
    } else {
        if (!IsAsciiLetter(text[i]))
            return false;
        while (i < length && i - start < kMaxNameLength && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i])))
            ++i;
    }
    return i > start && i < length && text[i] == ';';
}

} // namespace

void EscapeXMLEntities(wxString& text)
{
    if (text.find_first_of(wxS("&<>\"")) == wxString::npos)
        return;
    wxString result;
    result.reserve(text.length() + 16);
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        switch (c.GetValue()) {
        case '&':
            result += StartsReference(text, i) ? wxString(wxS("&")) : wxString(wxS("&amp;"));
            break;
        case '<':
            result += wxS("&lt;");
            break;
        case '>':
            result += wxS("&gt;");
            break;
        case '"':
            result += wxS("&quot;");
            break;
        default:
            result += c;
        }
    }
    text = result;
}

wxString EscapeXMLEntitiesCopy(const wxString& text)
{
    wxString copy = text;
    EscapeXMLEntities(copy);
    return copy;
}
