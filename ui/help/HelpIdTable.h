#pragma once

// The help topics' names and numbers, read from the identifier header of each help book in the
// resource archive: which number a name has, which book holds a number, and, with a translated
// archive, which number of the translated books stands for a number compiled into the program.

#include <wx/string.h>

#include <unordered_map>

class HelpIdTable
{
public:
    // False when the base header cannot be read. A translated archive is used only when its header
    // has at least one line; empty names mean none.
    bool Load(const wxString& folder, const wxString& baseArchive, const wxString& translatedArchive,
              const wxString& baseHeader, const wxString& translatedHeader, const wxString& book);
    // -1 for a name no header defines.
    int GetIdForName(const wxString& name) const;
    // The id itself without a translation; else its translated id, or -1 when the translation
    // lacks its name.
    int TranslateId(int id) const;
    // The help book of the id; empty when no header gave one.
    wxString GetBookForId(int id) const;

    // "#define NAME 12": the second and third words; fewer than three words is no definition, and a
    // third word that is not a number gives 0.
    static bool ParseIdDefinition(const wxString& line, wxString& name, int& id);

private:
    std::unordered_map<unsigned, unsigned> m_translation;
    std::unordered_map<wxString, int> m_names;
    std::unordered_map<wxString, wxString> m_books;
};
