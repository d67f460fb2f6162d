#include "richtextutils/MarkupNames.h"

#include "foundation/AccentFolding.h"

#include <wx/intl.h>

namespace {

// ASCII only: what counts as a letter must not change with the user's locale.
bool IsNameCharacter(wxUniChar c)
{
    return (c.IsAscii() && wxIsalnum(c)) || c == '-' || c == '_';
}

} // namespace

bool MakeXMLSafeName(wxString& text)
{
    if (text.empty())
        return false;
    // Folded first, so that an accented first letter still counts as a letter.
    wxString name = StripAccents(text);
    if (!(name[0].IsAscii() && wxIsalpha(name[0])))
        name = "a_" + name;
    name.Replace(" ", "_");
    name.Replace("&amp;", "_");
    name.Replace("&", "_");
    name.Replace("\"", "_");
    name.Replace("'", "_");
    wxString safe;
    safe.reserve(name.length());
    for (const wxUniChar c : name)
        safe += IsNameCharacter(c) ? c : wxUniChar('_');
    text = safe;
    return true;
}

bool CheckXMLSafeName(const wxString& text, wxString& message)
{
    for (const wxUniChar c : text) {
        if (!IsNameCharacter(c)) {
            message = wxString::Format(_("Sorry, '%c' is not allowed."), c);
            return false;
        }
    }
    return true;
}

wxString EscapeXmlAttribute(const wxString& text)
{
    wxString escaped = text;
    escaped.Replace("&", "&amp;");
    escaped.Replace(">", "&gt;");
    escaped.Replace("<", "&lt;");
    escaped.Replace("\"", "&quot;");
    return escaped;
}
