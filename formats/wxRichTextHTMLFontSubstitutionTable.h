#pragma once

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <map>

// Face names a book names replaced by others, searched from the start: the pairs a configuration
// loads first, then the built-in ones, added on the first lookup after the table was made or loaded.
class wxRichTextHTMLFontSubstitutionTable
{
public:
    // Pairs "face: replacement" separated by ";" or "|"; a pair missing either side is skipped.
    void Load(const wxString& text);
    void AddDefaults();
    // The replacement of the first key equal to the face name (case-sensitive), else the face name.
    // The family code (the toolkit's font family numbers) of the entry when asked.
    wxString Lookup(const wxString& faceName, int* family = nullptr);

    const wxString& GetText() const { return m_text; }
    size_t GetCount() const { return m_keys.GetCount(); }

private:
    void Add(const wxString& key, const wxString& replacement, int family);

    wxArrayString m_keys;
    wxArrayString m_replacements;
    wxArrayInt m_families;
    wxString m_text;
    bool m_defaultsAdded = false;
};

// Face names written into a book's CSS, each with the generic family written with it (possibly
// empty), for the whole process: the book build empties it before writing a book and reads it after.
// An entry, once made, is never changed.
std::map<wxString, wxString>& UsedFontFamilies();
