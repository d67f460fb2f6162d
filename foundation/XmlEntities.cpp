#include "foundation/XmlEntities.h"

namespace {

bool IsXmlChar(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(wxUniChar c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the reference at the "&" when it is one XML itself defines: "&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;" or a character reference to a character XML allows; 0 otherwise. Named
// entities of HTML ("&nbsp;", "&pi;") are not XML and do not count.
size_t XmlReferenceLength(const wxString& text, size_t ampersand)
{
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        const size_t length = wxStrlen(name);
        if (text.compare(ampersand, length, name) == 0)
            return length;
    }
    size_t i = ampersand + 1;
    const size_t length = text.length();
    if (i >= length || text[i] != '#')
        return 0;
    ++i;
    const bool hex = i < length && text[i] == 'x';
    if (hex)
        ++i;
    const size_t start = i;
    unsigned long code = 0;
    // Eight digits reach past every character there is; more only makes the scan longer.
    while (i < length && i - start < 8 && (hex ? IsHexDigit(text[i]) : IsDigit(text[i]))) {
        const wxUniChar c = text[i];
        const unsigned long digit = IsDigit(c) ? c.GetValue() - '0' : (c.GetValue() | 0x20) - 'a' + 10;
        code = code * (hex ? 16 : 10) + digit;
        ++i;
    }
    if (i == start || i >= length || text[i] != ';' || !IsXmlChar(code))
        return 0;
    return i + 1 - ampersand;
}

// Text that XML can already read as it stands: no raw "<", ">" or double quote, and every "&"
// begins a reference of XmlReferenceLength.
bool IsEscapedText(const wxString& text)
{
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '<' || c == '>' || c == '"')
            return false;
        if (c == '&') {
            const size_t length = XmlReferenceLength(text, i);
            if (length == 0)
                return false;
            i += length - 1;
        }
    }
    return true;
}

} // namespace

void EscapeXMLEntities(wxString& text)
{
    bool clean = true;
    for (wxUniChar c : text)
        if (!IsXmlChar(c.GetValue())) {
            clean = false;
            break;
        }
    if (!clean) {
        wxString kept;
        kept.reserve(text.length());
        for (wxUniChar c : text)
            if (IsXmlChar(c.GetValue()))
                kept += c;
        text = kept;
    }
    if (text.find_first_of(wxS("&<>\"")) == wxString::npos || IsEscapedText(text))
        return;
    wxString result;
    result.reserve(text.length() + 16);
    for (wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&':
            result += wxS("&amp;");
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
