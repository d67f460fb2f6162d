#pragma once

// The installed spelling dictionaries (Hunspell pairs of a ".dic" and an ".aff" file) found along a
// search path of folders, each of which may name its dictionaries in a "dictionaries.txt", and the
// choice of the one the engine uses.

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxSpellCheckEngineInterface;

class qbDictionary : public wxObject
{
public:
    qbDictionary() = default;
    qbDictionary(const wxString& name, const wxString& fileName, const wxString& path)
        : m_path(path), m_name(name), m_fileName(fileName)
    {
    }

    const wxString& GetDictionaryPath() const { return m_path; }
    // The dictionary path with its extension replaced by ".aff".
    wxString GetAffixPath() const;
    const wxString& GetName() const { return m_name; }
    const wxString& GetFileName() const { return m_fileName; }

private:
    wxString m_path;
    wxString m_name;
    wxString m_fileName;

    wxDECLARE_DYNAMIC_CLASS(qbDictionary);
};

class qbDictionaryManager : public wxObject
{
public:
    qbDictionaryManager() = default;

    void Clear() { m_dictionaries.clear(); }
    qbDictionary* FindByName(const wxString& name) const;
    qbDictionary* FindByFileName(const wxString& fileName) const;
    // "<None>" and "(none)" change nothing; otherwise the name (or file name) becomes the current name
    // and, when its ".dic" file exists, the engine is given its files in one option batch.
    bool SelectDictionary(wxSpellCheckEngineInterface* engine, const wxString& name);
    // Rebuilds the list from the ";"-separated folders (relative ones under `baseFolder`); the first
    // folder holding a file name wins. A `select` that cannot be selected makes the current name "(none)".
    bool LoadDictionaries(const wxString& searchPath, const wxString& baseFolder,
                          wxSpellCheckEngineInterface* engine, const wxString& select);

    const std::vector<std::unique_ptr<qbDictionary>>& GetDictionaries() const { return m_dictionaries; }

    // Debian keeps the system's Hunspell dictionaries in one folder of its own: it is searched after
    // the folders of the search path.
    static wxString WithSystemFolder(const wxString& searchPath) { return searchPath + wxS(";/usr/share/hunspell"); }

    wxString m_currentName = wxS("English (United Kingdom)");

private:
    std::vector<std::unique_ptr<qbDictionary>> m_dictionaries;

    wxDECLARE_DYNAMIC_CLASS(qbDictionaryManager);
};
