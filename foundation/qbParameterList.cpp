/*
 * Keeps named settings in two parallel arrays, where a name and its value share an index. Parse
 * and Add append to them, and the typed getters all look up through Find, then convert the text or
 * fall back to the default.
 */
#include "foundation/qbParameterList.h"

#include "foundation/StringHelpers.h"
#include "foundation/TextConversions.h"

#include <cstdlib>

bool qbParameterList::Parse(const wxString& text)
{
    // Earlier entries are kept, so on a second call they still win over new ones of the same name.
    for (const wxString& piece : TokenizeTrimmed(text, ";")) {
        const int colon = piece.Find(':');
        if (colon == wxNOT_FOUND)
            Add(piece, wxString());
        else
            Add(piece.Left(static_cast<size_t>(colon)), piece.Mid(static_cast<size_t>(colon) + 1));
    }
    return true;
}

void qbParameterList::Add(const wxString& name, const wxString& value)
{
    m_names.Add(name);
    m_values.Add(value);
}

bool qbParameterList::Find(const wxString& name, wxString& value) const
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        // The stored name is the pattern and the queried name is plain text. With "a*:1;ab:2",
        // asking for "ab" gives "1", so specific entries must come before broad ones.
        if (m_names[i] == name || wxMatchWild(m_names[i], name, false)) {
            value = m_values[i];
            return true;
        }
    }
    value.clear();
    return false;
}

bool qbParameterList::Has(const wxString& name) const
{
    wxString value;
    return Find(name, value);
}

wxString qbParameterList::GetString(const wxString& name, const wxString& defaultValue) const
{
    wxString value;
    return Find(name, value) ? value : defaultValue;
}

bool qbParameterList::GetBool(const wxString& name, bool defaultValue) const
{
    wxString value;
    if (!Find(name, value))
        return defaultValue;
    const wxString lower = value.Lower();
    return lower != "false" && lower != "no";
}

long qbParameterList::GetLong(const wxString& name, long defaultValue) const
{
    wxString value;
    if (!Find(name, value))
        return defaultValue;
    // strtol reads the leading digits only and gives 0 for none, whatever the locale.
    return std::strtol(value.utf8_str().data(), nullptr, 10);
}

double qbParameterList::GetDouble(const wxString& name, double defaultValue) const
{
    wxString value;
    // Unlike GetLong, a bare name counts as unset here.
    if (!Find(name, value) || value.empty())
        return defaultValue;
    return StringToDouble(value);
}
