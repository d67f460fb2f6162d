#pragma once

// The picture files written for one book build, shared by the writers of its sections so that a picture
// used in several sections is written once. A key is either a picture's own (safe) file name or a file
// name the writer generated ("image3.png"); a picture whose own name equals a generated one is given an
// alias ("image3_1.png") so that the two never share a file.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxImageFileRegistry
{
public:
    enum Kind
    {
        OwnName = 0,
        GeneratedName = 1
    };

    bool HasKey(const wxString& key) const { return m_keys.Index(key) != wxNOT_FOUND; }
    // The path written for the key; empty when it is not registered.
    wxString FindPath(const wxString& key) const;
    void Add(const wxString& key, const wxString& path, Kind kind);
    // The name itself, or when it equals a generated key, its alias (made once, then remembered).
    wxString ResolveName(const wxString& name);
    size_t GetCount() const { return m_keys.GetCount(); }
    void Clear();

private:
    wxArrayString m_keys;
    wxArrayString m_paths;
    wxArrayInt m_kinds;
    wxArrayString m_aliasedNames;
    wxArrayString m_aliases;
};
