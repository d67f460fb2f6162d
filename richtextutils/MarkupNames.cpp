/*
 * Turns free text and numbers into forms that can be written into markup. Identifiers and class
 * names first have their accents folded and then go character by character through one shared
 * ASCII test, which the name check uses too, so that a made name passes the check. Attribute
 * values are escaped rather than reduced, and numbers are freed from the locale's decimal comma.
 */
#include "richtextutils/MarkupNames.h"

#include "foundation/AccentFolding.h"

#include <wx/intl.h>

#include <cstdio>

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
        name = wxS("a_") + name;
    name.Replace(wxS(" "), wxS("_"));
    // The entity has to go before the bare ampersand: "A&amp;B" becomes "A_B", whereas the other
    // order would leave "A_amp_B".
    name.Replace(wxS("&amp;"), wxS("_"));
    name.Replace(wxS("&"), wxS("_"));
    name.Replace(wxS("\""), wxS("_"));
    name.Replace(wxS("'"), wxS("_"));
    wxString safe;
    safe.reserve(name.length());
    for (const wxUniChar c : name)
        safe += IsNameCharacter(c) ? c : wxUniChar('_');
    text = safe;
    return true;
}

// Empty text passes, and the message is left untouched on success.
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
    // The ampersand must come first, or those brought in by the later replacements would be
    // escaped again and "<" would end as "&amp;lt;".
    escaped.Replace(wxS("&"), wxS("&amp;"));
    escaped.Replace(wxS(">"), wxS("&gt;"));
    escaped.Replace(wxS("<"), wxS("&lt;"));
    escaped.Replace(wxS("\""), wxS("&quot;"));
    return escaped;
}

// Name characters pass through, listed punctuation becomes its word and the remainder its
// hexadecimal code: "H1+Bold" gives "H1_And_Bold" and "a=b" gives "a_X3D_b".
wxString EscapeCSSClassName(const wxString& text)
{
    static const struct
    {
        wxUniChar character;
        const char* word;
    } kWords[] = {{' ', "_"},
                  {'+', "_And_"},
                  {',', "_COMMA_"},
                  {'.', "_STOP_"},
                  {';', "_SEMICOLON_"},
                  {':', "_COLON_"},
                  {'#', "_HASH_"},
                  {'(', "_OPENPAR_"},
                  {')', "_CLOSEPAR_"},
                  {'[', "_OPENSQ_"},
                  {']', "_CLOSESQ_"},
                  {'{', "_OPENCURLY_"},
                  {'}', "_CLOSECURLY_"},
                  {'|', "_PIPE_"},
                  {'%', "_PERCENT_"},
                  {'*', "_STAR_"},
                  {'$', "_DOLLAR_"},
                  {'&', "_AMPERSAND_"},
                  {'"', "_DOUBLEQUOTE_"},
                  {'\'', "_SINGLEQUOTE_"},
                  {'/', "_SLASH_"},
                  {'\\', "_BACKSLASH_"},
                  {'@', "_AT_"},
                  {'~', "_TILDE_"},
                  {'<', "_LT_"},
                  {'>', "_GT_"},
                  {'?', "_QUERY_"},
                  {'!', "_EXCLAMATION_"}};
    const wxString folded = StripAccents(text);
    wxString escaped;
    escaped.reserve(folded.length() + 16);
    for (const wxUniChar c : folded) {
        const wxUniChar::value_type value = c.GetValue();
        // Values from 0x80 to 0x9F are control characters and fall through to the hexadecimal
        // form. Surrogates, 0xFFFE and 0xFFFF enter this branch but are dropped with nothing in
        // their place.
        if (IsNameCharacter(c) || value >= 0xA0) {
            // Characters beyond ASCII are name characters in CSS, except those XML forbids.
            if (!(value >= 0xD800 && value <= 0xDFFF) && value != 0xFFFE && value != 0xFFFF)
                escaped += c;
            continue;
        }
        bool found = false;
        for (const auto& word : kWords) {
            if (word.character == c) {
                escaped += word.word;
                found = true;
                break;
            }
        }
        // Anything else ("=", "^", "`", controls) still has to leave a valid identifier.
        if (!found)
            escaped += wxString::Format("_X%X_", static_cast<unsigned>(value));
    }
    return escaped;
}

wxString FormatDecimal(double value, int decimals)
{
    char text[64];
    // This format writes no thousands separators, so a comma in the result can only be the decimal
    // one and replacing it is enough.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    wxString formatted(text);
    // The C library follows the process locale, which may use a comma.
    formatted.Replace(",", ".");
    return formatted;
}
