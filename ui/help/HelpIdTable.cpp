/*
 * Fills lookup maps from the definition lines of help headers and answers queries from them. Load
 * reads one book's headers and adds to the maps, so calls for several books accumulate and a later
 * equal name or number replaces the earlier one. With a translation, names and books are recorded
 * under the translated numbers, and m_translation leads from base numbers to them through the
 * shared names.
 */
#include "ui/help/HelpIdTable.h"

#include "ui/wxAppResources.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Definitions = std::vector<std::pair<wxString, int>>;

Definitions ParseAll(const wxArrayString& lines)
{
    Definitions definitions;
    for (const wxString& line : lines) {
        wxString name;
        int id = 0;
        if (HelpIdTable::ParseIdDefinition(line, name, id))
            definitions.emplace_back(name, id);
    }
    return definitions;
}

bool ReadHeader(const wxString& folder, const wxString& archive, const wxString& header, wxArrayString& lines)
{
    wxAppResources resources;
    resources.Init(folder, archive);
    return resources.ReadLines(header, lines);
}

} // namespace

bool HelpIdTable::ParseIdDefinition(const wxString& line, wxString& name, int& id)
{
    // The STRTOK mode drops empty tokens, so a run of spaces separates words like a single one.
    const wxArrayString words = wxStringTokenize(line, wxS(" "), wxTOKEN_STRTOK);
    if (words.size() < 3)
        return false;
    name = words[1];
    // Only spaces split the line, so a tab or carriage return can still cling to a word until it
    // is trimmed.
    name.Trim(true).Trim(false);
    wxString number = words[2];
    number.Trim(true).Trim(false);
    id = 0;
    // Leading digits are enough: "12)" gives 12, "0x10" gives 0 and a plain word gives 0.
    if (std::sscanf(number.utf8_str(), "%d", &id) != 1)
        id = 0;
    return true;
}

bool HelpIdTable::Load(const wxString& folder, const wxString& baseArchive, const wxString& translatedArchive,
                       const wxString& baseHeader, const wxString& translatedHeader, const wxString& book)
{
    wxArrayString baseLines;
    if (!ReadHeader(folder, baseArchive, baseHeader, baseLines))
        return false;
    wxArrayString translatedLines;
    // A translation that is absent, unreadable or empty does not fail the load; the base header is
    // used alone.
    const bool translated = !translatedArchive.empty() &&
                            ReadHeader(folder, translatedArchive, translatedHeader, translatedLines) &&
                            !translatedLines.empty();

    const Definitions base = ParseAll(baseLines);
    if (!translated) {
        for (const auto& [name, id] : base) {
            m_names[name] = id;
            if (!book.empty())
                m_books[wxString::Format(wxS("%d"), id)] = book;
        }
        return true;
    }
    const Definitions translation = ParseAll(translatedLines);
    for (const auto& [name, id] : translation) {
        m_names[name] = id;
        if (!book.empty())
            m_books[wxString::Format(wxS("%d"), id)] = book;
    }
    for (const auto& [name, id] : translation) {
        for (const auto& [baseName, baseId] : base) {
            if (baseName == name) {
                // If a name is 12 in the base header and 40 in the translated one, 12 is mapped to
                // 40. The first base entry of that name wins.
                m_translation[static_cast<unsigned>(baseId)] = static_cast<unsigned>(id);
                break;
            }
        }
    }
    return true;
}

int HelpIdTable::GetIdForName(const wxString& name) const
{
    const auto found = m_names.find(name);
    return found == m_names.end() ? -1 : found->second;
}

int HelpIdTable::TranslateId(int id) const
{
    if (m_translation.empty())
        return id;
    const auto found = m_translation.find(static_cast<unsigned>(id));
    return found == m_translation.end() ? -1 : static_cast<int>(found->second);
}

wxString HelpIdTable::GetBookForId(int id) const
{
    // Books are keyed by the number's decimal text, so the lookup must format the id just as Load
    // does.
    const auto found = m_books.find(wxString::Format(wxS("%d"), id));
    return found == m_books.end() ? wxString() : found->second;
}
