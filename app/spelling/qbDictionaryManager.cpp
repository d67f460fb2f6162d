/*
 * Finds the dictionaries along a folder search path and hands the chosen one to the spelling
 * engine. LoadDictionaries drops the old list, then takes the folders in order, collecting display
 * names from each names file before scanning for ".dic" files. It ends by passing the wanted name
 * to SelectDictionary, which looks it up in the fresh list and gives the engine both file paths.
 * The manager owns the entries, so pointers from the Find methods die with the next Clear or load.
 */
#include "app/spelling/qbDictionaryManager.h"

#include "richtextutils/wxSpellCheckEngineInterface.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/hashmap.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbDictionary, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(qbDictionaryManager, wxObject);

namespace {

WX_DECLARE_STRING_HASH_MAP(wxString, qbDictionaryNameMap);

// Accepts a leading slash or backslash, or a drive such as "C:", on every platform. An empty
// string counts as relative.
bool IsAbsoluteFolder(const wxString& folder)
{
    if (folder.StartsWith(wxS("/")) || folder.StartsWith(wxS("\\")))
        return true;
    return folder.length() >= 2 && wxIsalpha(folder[0]) && folder[1] == wxS(':');
}

// Adds to the map from lines of the form name,file: "English,en_GB,x" stores "English" under
// "en_GB". Lines without a comma are skipped, a repeated file name takes the later name, and an
// unreadable file leaves the map as it was.
void ReadNames(const wxString& path, qbDictionaryNameMap& names)
{
    wxTextFile file;
    wxLogNull quiet;
    if (!file.Open(path, wxConvAuto()))
        return;
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        const wxString line = file.GetLine(i);
        const int comma = line.Find(wxS(','));
        if (comma == wxNOT_FOUND)
            continue;
        const wxString name = line.Left(static_cast<size_t>(comma));
        const wxString fileName = line.Mid(static_cast<size_t>(comma) + 1).BeforeFirst(wxS(','));
        names[fileName] = name;
    }
}

} // namespace

wxString qbDictionary::GetAffixPath() const
{
    wxFileName file(m_path);
    file.ClearExt();
    return file.GetFullPath() + wxS(".aff");
}

qbDictionary* qbDictionaryManager::FindByName(const wxString& name) const
{
    for (const auto& dictionary : m_dictionaries) {
        if (dictionary->GetName() == name)
            return dictionary.get();
    }
    return nullptr;
}

qbDictionary* qbDictionaryManager::FindByFileName(const wxString& fileName) const
{
    for (const auto& dictionary : m_dictionaries) {
        if (dictionary->GetFileName() == fileName)
            return dictionary.get();
    }
    return nullptr;
}

bool qbDictionaryManager::SelectDictionary(wxSpellCheckEngineInterface* engine, const wxString& name)
{
    if (name == wxS("<None>") || name == wxS("(none)"))
        return true;
    if (name.empty())
        return false;
    // Set before the lookup, so a failed selection still changes the current name;
    // LoadDictionaries then overwrites it with "(none)".
    m_currentName = name;
    // File names go first, so a name matching one entry's file and another's display name picks
    // the former.
    qbDictionary* dictionary = FindByFileName(name);
    if (!dictionary)
        dictionary = FindByName(name);
    if (!dictionary || !wxFileName::FileExists(dictionary->GetDictionaryPath()))
        return false;
    // Without an engine the selection still succeeds, but only the name changes.
    if (engine) {
        engine->BeginOptionBatch();
        SpellCheckOption dictionaryOption(wxS("dict-file"), wxString(), dictionary->GetDictionaryPath(),
                                          SpellCheckOption::KindText);
        engine->ApplyOption(dictionaryOption);
        SpellCheckOption affixOption(wxS("affix-file"), wxString(), dictionary->GetAffixPath(),
                                     SpellCheckOption::KindText);
        engine->ApplyOption(affixOption);
        engine->EndOptionBatch();
    }
    return true;
}

bool qbDictionaryManager::LoadDictionaries(const wxString& searchPath, const wxString& baseFolder,
                                           wxSpellCheckEngineInterface* engine, const wxString& select)
{
    Clear();
    qbDictionaryNameMap names;
    wxStringTokenizer folders(searchPath, wxS(";"), wxTOKEN_DEFAULT);
    while (folders.HasMoreTokens()) {
        wxString folder = folders.GetNextToken();
        if (!IsAbsoluteFolder(folder))
            folder = baseFolder + wxFILE_SEP_PATH + folder;
        if (!wxFileName::DirExists(folder))
            continue;
        const wxString namesFile = folder + wxFILE_SEP_PATH + wxS("dictionaries.txt");
        if (wxFileName::FileExists(namesFile))
            ReadNames(namesFile, names);

        wxLogNull quiet;
        wxDir dir(folder);
        if (!dir.IsOpened())
            continue;
        wxString entry;
        for (bool more = dir.GetFirst(&entry, wxS("*.dic"), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&entry)) {
            const wxString path = folder + wxFILE_SEP_PATH + entry;
            // Dropping the extension turns "en_GB.dic" into "en_GB", the key form used in the
            // names map.
            const wxString fileName = wxFileName(entry).GetName();
            qbDictionaryNameMap::const_iterator named = names.find(fileName);
            const wxString name = named != names.end() && !named->second.empty() ? named->second : fileName;
            if (!FindByFileName(fileName))
                m_dictionaries.push_back(std::make_unique<qbDictionary>(name, fileName, path));
        }
    }
    // An empty selection leaves both the current name and the engine untouched.
    if (!select.empty() && !SelectDictionary(engine, select))
        m_currentName = wxS("(none)");
    return true;
}
