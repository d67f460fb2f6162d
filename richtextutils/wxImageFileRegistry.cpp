/*
 * Keeps parallel arrays, where one index ties a key to its path and kind and another a name to its
 * alias, so an append must touch the whole group.
 */
#include "richtextutils/wxImageFileRegistry.h"

#include "foundation/PathUtils.h"

wxString wxImageFileRegistry::FindPath(const wxString& key) const
{
    const int index = m_keys.Index(key);
    return index == wxNOT_FOUND ? wxString() : m_paths[static_cast<size_t>(index)];
}

void wxImageFileRegistry::Add(const wxString& key, const wxString& path, Kind kind)
{
    m_keys.Add(key);
    m_paths.Add(path);
    m_kinds.Add(kind);
}

wxString wxImageFileRegistry::ResolveName(const wxString& name)
{
    const int aliased = m_aliasedNames.Index(name);
    if (aliased != wxNOT_FOUND)
        return m_aliases[static_cast<size_t>(aliased)];
    const int index = m_keys.Index(name);
    if (index == wxNOT_FOUND || m_kinds[static_cast<size_t>(index)] != GeneratedName)
        return name;
    const wxString extension = GetFileExtension(name);
    wxString base = name;
    RemoveFileExtension(base);
    wxString alias;
    // For "image3.png" this tries "image3_1.png", then "image3_2.png", until neither a key nor an
    // earlier alias has the name. The alias is not registered as a key here, so m_aliases must be
    // searched too.
    for (int n = 1; alias.empty() || HasKey(alias) || m_aliases.Index(alias) != wxNOT_FOUND; ++n) {
        alias = wxString::Format("%s_%d", base, n);
        if (!extension.empty())
            alias << "." << extension;
    }
    m_aliasedNames.Add(name);
    m_aliases.Add(alias);
    return alias;
}

void wxImageFileRegistry::Clear()
{
    m_keys.Clear();
    m_paths.Clear();
    m_kinds.Clear();
    m_aliasedNames.Clear();
    m_aliases.Clear();
}
