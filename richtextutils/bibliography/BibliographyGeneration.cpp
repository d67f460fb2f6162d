#include "richtextutils/bibliography/BibliographyGeneration.h"

#include "foundation/AccentFolding.h"
#include "foundation/StringHelpers.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

// Citation text

bool wxRichTextBibInfo::FormatCitation(wxRichTextBibRef& entry, const wxRichTextBibRefDB* database, int number) const
{
    if (!database && !m_databases.empty())
        database = m_databases.front().get();

    wxString text = m_citationFormat;
    text.Replace("%NUMBER%", wxString::Format("%d", number));

    wxArrayString personFields;
    if (database) {
        const wxRichTextBibDBTemplate& fieldTemplate = database->GetTemplate();
        for (size_t i = 0; i < fieldTemplate.GetFieldCount(); ++i)
            if (fieldTemplate.GetField(i)->IsPerson())
                personFields.Add(fieldTemplate.GetField(i)->GetName().Upper());
    }
    if (personFields.empty())
        personFields.Add("AUTHOR");

    const wxString& separator = m_citationPersonSeparator;
    const wxRichTextProperties& fields = entry.GetFields();
    for (size_t i = 0; i < fields.GetCount(); ++i) {
        const wxString key = fields[i].GetName().Upper();
        if (!text.Contains(key))
            continue;
        const wxString value = entry.GetFieldString(fields[i].GetName());
        std::vector<std::pair<wxString, wxString>> replacements{{key, value}};
        if (personFields.Index(key) != wxNOT_FOUND) {
            const wxArrayString persons = SplitPersonList(value);
            if (!persons.empty()) {
                wxString forenames;
                wxString surname;
                SplitPersonName(persons[0], forenames, surname);
                replacements.emplace_back(key + ".SURNAME", surname);
                replacements.emplace_back(key + ".SURNAMES", JoinStrings(GetPersonSurnames(value), separator));
                replacements.emplace_back(key + ".FORENAMES", forenames);
                replacements.emplace_back(key + ".SURNAMELAST", PersonNameSurnameLast(persons[0]));
                replacements.emplace_back(key + ".SURNAMEFIRST", PersonNameSurnameFirst(persons[0]));
                replacements.emplace_back(key + ".SURNAMESLAST", JoinStrings(PersonNamesSurnameLast(value), separator));
                replacements.emplace_back(key + ".SURNAMESFIRST",
                                          JoinStrings(PersonNamesSurnameFirst(value), separator));
            }
        }
        for (const auto& [name, replacement] : replacements)
            text.Replace("%" + name + "%", replacement);
    }
    entry.SetCitation(text);
    entry.SetCitationPrefix(m_citationPrefix);
    entry.SetCitationPostfix(m_citationPostfix);
    return true;
}

// Sorting

void wxRichTextBibRefDB::SortEntries(const wxString& sortKeys)
{
    std::vector<wxArrayString> keys;
    for (const wxString& key : TokenizeTrimmed(sortKeys, ","))
        keys.push_back(TokenizeTrimmed(key, "|"));
    wxArrayString personFields;
    for (size_t i = 0; i < m_template.GetFieldCount(); ++i)
        if (m_template.GetField(i)->IsPerson())
            personFields.Add(m_template.GetField(i)->GetName());

    // Each entry's key texts once, rather than once per comparison.
    struct Keyed
    {
        std::vector<wxString> texts;
        std::unique_ptr<wxRichTextBibRef> entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_entries.size());
    for (auto& entry : m_entries) {
        Keyed item;
        for (const wxArrayString& alternatives : keys) {
            wxString text;
            for (const wxString& field : alternatives) {
                text = entry->GetFieldString(field);
                if (text.empty())
                    continue;
                if (personFields.Index(field) != wxNOT_FOUND)
                    text = JoinStrings(PersonNamesSurnameFirst(text), "; ");
                break;
            }
            item.texts.push_back(StripAccents(text, false));
        }
        item.entry = std::move(entry);
        keyed.push_back(std::move(item));
    }
    // Equal entries keep their order, so that a sort the user repeats shows the same list.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        for (size_t i = 0; i < a.texts.size(); ++i) {
            const int order = a.texts[i].compare(b.texts[i]);
            if (order != 0)
                return order < 0;
        }
        return false;
    });
    m_entries.clear();
    for (Keyed& item : keyed)
        m_entries.push_back(std::move(item.entry));
}

// The synchronisation question

bool wxRichTextBibRefDB::AskSynchronizeCitation(const wxRichTextBibRef&, const wxRichTextBibRef&,
                                                wxRichTextBibSyncChoice& choice, wxWindow*, wxProgressNotifier*)
{
    if (choice.applyToAll)
        return true;
    return true;
}

// Collecting and updating citations

wxString MakeBibliographyAnchor(const wxString& shortName)
{
    wxString anchor = shortName;
    MakeXMLSafeName(anchor);
    return anchor;
}

wxString MakeBibliographyLink(long bibliographyDocumentId, const wxString& anchor)
{
    return wxString::Format("doc:%ld,%s", bibliographyDocumentId, anchor);
}

int UpdateCitations(unsigned int&, wxRichTextParagraphLayoutBox*, wxRichTextBibInfo&, wxRichTextBibRefDB&, long, bool,
                    wxWindow*, wxProgressNotifier*, wxRichTextBibSyncChoice&, bool)
{
    return 0;
}

int UpdateCitations(unsigned int& counter, wxRichTextParagraphLayoutBox* container, wxRichTextBibInfo& settings,
                    wxRichTextBibRefDB& collected, long bibliographyDocumentId, bool interactive, wxWindow* parent,
                    wxProgressNotifier* notifier)
{
    wxRichTextBibSyncChoice answer;
    return UpdateCitations(counter, container, settings, collected, bibliographyDocumentId, interactive, parent,
                           notifier, answer, true);
}

// Writing an entry

bool AppendBibliographyEntry(wxRichTextParagraphLayoutBox*, const wxRichTextBibInfo&, const wxRichTextBibRef&,
                             wxRichTextBibliographyFormatInterpreter&)
{
    return true;
}
