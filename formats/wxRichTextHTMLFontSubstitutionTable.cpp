/*
 * Maps font face names to replacement faces through three parallel arrays, where one index names
 * the same entry in each. Add is the one place that grows them and Load empties all three, so they
 * stay in step. Lookup appends the built-in pairs behind the loaded ones and takes the first
 * match, which lets a loaded pair win.
 */
#include "formats/wxRichTextHTMLFontSubstitutionTable.h"

#include <wx/font.h>
#include <wx/tokenzr.h>

void wxRichTextHTMLFontSubstitutionTable::Add(const wxString& key, const wxString& replacement, int family)
{
    m_keys.Add(key);
    m_replacements.Add(replacement);
    m_families.Add(family);
}

void wxRichTextHTMLFontSubstitutionTable::Load(const wxString& text)
{
    m_keys.Clear();
    m_replacements.Clear();
    m_families.Clear();
    // The built-in pairs went with the rest, so Lookup has to add them again.
    m_defaultsAdded = false;
    m_text = text;
    wxStringTokenizer parts(text, ";|");
    while (parts.HasMoreTokens()) {
        const wxString part = parts.GetNextToken();
        // The split is at the first colon: "a: b:c" gives key "a" and replacement "b:c".
        const int colon = part.Find(':');
        if (colon == wxNOT_FOUND)
            continue;
        wxString key = part.Left(colon);
        wxString replacement = part.Mid(colon + 1);
        key.Trim(true).Trim(false);
        replacement.Trim(true).Trim(false);
        if (!key.empty() && !replacement.empty())
            Add(key, replacement, wxFONTFAMILY_DEFAULT);
    }
}

void wxRichTextHTMLFontSubstitutionTable::AddDefaults()
{
    m_defaultsAdded = true;
    Add("serif", "Times New Roman", wxFONTFAMILY_ROMAN);
    Add("monospace", "Courier New", wxFONTFAMILY_MODERN);
    Add("sans-serif", "Arial", wxFONTFAMILY_SWISS);
    Add("cursive", "Comic Sans MS", wxFONTFAMILY_DECORATIVE);
    Add("Swiss", "Arial", wxFONTFAMILY_SWISS);
    Add("Helvetica", "Arial", wxFONTFAMILY_SWISS);
}

wxString wxRichTextHTMLFontSubstitutionTable::Lookup(const wxString& faceName, int* family)
{
    if (!m_defaultsAdded)
        AddDefaults();
    const int index = m_keys.Index(faceName, true);
    // The family stays as the caller set it when no key matches.
    if (index == wxNOT_FOUND)
        return faceName;
    if (family)
        *family = m_families[index];
    return m_replacements[index];
}

std::map<wxString, wxString>& UsedFontFamilies()
{
    static std::map<wxString, wxString> families;
    return families;
}
