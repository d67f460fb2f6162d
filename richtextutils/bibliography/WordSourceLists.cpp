/*
 * Turns Word's XML source list into entries of a citation database. The file passes through the
 * safe XML reader; each "b:Source" below the root starts as an entry holding the template's
 * defaults, is overwritten field by field and is then appended. Word's field names are translated
 * through one table built on first use. A single messages string travels through the steps and
 * gathers what found no place, and the bibliography settings change last, once the file has
 * loaded.
 */
#include "richtextutils/bibliography/WordSourceLists.h"

#include "formats/SafeXmlDocument.h"
#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>
#include <wx/wfstream.h>

namespace {

// A list is outside input: past these, a hostile one would only cost memory (every entry holds all
// of the template's fields) and a log nobody reads to the end.
constexpr size_t kMostSources = 5000;
constexpr size_t kMostMessageLines = 200;
constexpr size_t kMostValueLength = 64 * 1024;

struct WordFieldNames
{
    // Parallel arrays: a Word name and its display name stand at the same position.
    wxArrayString display;
    wxArrayString word;
    WordFieldNames() { GetWordFieldNames(display, word); }
};

const WordFieldNames& FieldNames()
{
    static const WordFieldNames names;
    return names;
}

wxString TextOf(const SafeXmlNode* node)
{
    return node ? node->GetContent().Left(kMostValueLength) : wxString();
}

// Lines past the limit are dropped, once said.
void AddMessageLine(wxString& messages, const wxString& line)
{
    const wxString further = _("Further unrecognised citation fields were not listed.");
    if (messages.EndsWith(further))
        return;
    size_t lines = messages.empty() ? 0 : 1;
    for (const wxUniChar c : messages)
        if (c == '\n')
            ++lines;
    if (!messages.empty())
        messages += "\n";
    messages += lines >= kMostMessageLines ? further : line;
}

} // namespace

wxString GetWordPersonList(const SafeXmlNode* nameList)
{
    wxArrayString names;
    for (const SafeXmlNode* person = nameList ? nameList->GetFirstChild() : nullptr; person; person = person->GetNext()) {
        if (!person->IsElement() || person->GetName() != "b:Person")
            continue;
        wxString name;
        // A missing part is skipped together with its space. One person with First "Ann" and Last
        // "Lee" and another with just Last "Roe" give "Ann Lee; Roe".
        for (const char* part : {"b:First", "b:Middle", "b:Last"}) {
            const SafeXmlNode* element = person->FindChild(part);
            if (!element)
                continue;
            if (!name.empty() && wxString(part) != "b:First")
                name += " ";
            name += TextOf(element);
        }
        if (!name.empty())
            names.Add(name);
    }
    wxString joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i ? "; " : "") + names[i];
    return joined;
}

bool ImportWordSourceFields(wxRichTextBibRefDB& database, wxRichTextBibRef& entry, const SafeXmlNode* element,
                            wxString& messages)
{
    if (!element)
        return false;
    const WordFieldNames& names = FieldNames();
    int count = 0;
    // A "b:Author" directly below "b:Source" is first entered as a container. If that sets
    // nothing, the same element goes on as a plain field. The recursion is one level deep, because
    // inside it the parent is no longer "b:Source".
    for (const SafeXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
        if (!child->IsElement())
            continue;
        // The roles of people sit in one "b:Author" container: "b:Author", "b:Editor" ... inside it.
        if (child->GetName() == "b:Author" && element->GetName() == "b:Source" &&
            ImportWordSourceFields(database, entry, child, messages))
            continue;
        wxString name = child->GetName();
        wxString value;
        if (const SafeXmlNode* people = child->FindChild("b:NameList")) {
            value = GetWordPersonList(people);
        } else if (const SafeXmlNode* corporate = child->FindChild("b:Corporate")) {
            value = TextOf(corporate);
            // An organisation lands in "Corporate author" whichever role element held it, since
            // the table lists it under this name.
            name = "b:Corporate";
        } else {
            value = TextOf(child);
        }
        if (name.StartsWith("b:"))
            name = name.Mid(2);
        // These two have no row in the table; leaving before the lookup keeps them out of the
        // messages.
        if (name == "Guid" || name == "RefOrder")
            continue;
        // The match is case-sensitive. "JournalName" and "PeriodicalTitle" both lead to "Journal",
        // so if a source has both, the later one is set last.
        const int index = names.word.Index(name, true);
        if (index == wxNOT_FOUND) {
            AddMessageLine(messages,
                           wxString::Format(_("The Word citation field %s was not recognised."), name.Left(256)));
            continue;
        }
        entry.SetFieldString(names.display[size_t(index)], value);
        // An empty value counts too: what matters is that a known field was met, which stops the
        // second attempt on "b:Author".
        ++count;
    }
    return count > 0;
}

bool ImportWordSources(wxRichTextBibRefDB& database, const SafeXmlDocument& document, wxString& messages)
{
    const SafeXmlNode* root = document.GetRoot();
    if (!root || root->GetName() != "b:Sources")
        return true;
    size_t skipped = 0;
    for (const SafeXmlNode* source = root->GetFirstChild(); source; source = source->GetNext()) {
        if (!source->IsElement() || source->GetName() != "b:Source")
            continue;
        // The limit is on the database's whole count, including entries from before this call. The
        // loop runs on just to count the rest: 5003 sources into an empty database leave 3
        // skipped.
        if (database.GetCount() >= kMostSources) {
            ++skipped;
            continue;
        }
        wxRichTextBibRef entry;
        // Defaults go in first, because they are set on every template field and would otherwise
        // overwrite the imported values.
        database.GetTemplate().InitialiseEntry(entry);
        ImportWordSourceFields(database, entry, source, messages);
        database.Append(entry);
    }
    // Said even past the limit of lines: it is what the writer most needs to know.
    if (skipped > 0)
        messages += wxString(messages.empty() ? "" : "\n") +
                    wxString::Format(_("Only the first %d sources were imported; %d more were left out."),
                                     int(kMostSources), int(skipped));
    return true;
}

wxString GetWordMasterSourceListPath()
{
    wxFileName path(wxStandardPaths::Get().GetUserConfigDir(), "Sources.xml");
    path.AppendDir("Microsoft");
    path.AppendDir("Bibliography");
    return path.GetFullPath();
}

wxRichTextBibRefDB* ImportWordMasterSourceList(wxRichTextBibInfo& settings, const wxString& path,
                                               wxString& error, wxString& messages)
{
    error.clear();
    if (!wxFileName::FileExists(path)) {
        error = _("Sorry, could not find the Microsoft Word bibliography in:\n") + path;
        return nullptr;
    }
    // The list is the writer's own, but it is a file Word wrote: read like any outside XML, it
    // cannot make the program open other files or swell without bound.
    SafeXmlDocument document;
    wxFFileInputStream stream(path);
    if (!stream.IsOk() || !document.Load(stream, wxFileName(path).GetFullName())) {
        error = _("Sorry, could not load from this file.");
        if (!document.GetError().empty())
            error += "\n" + document.GetError();
        return nullptr;
    }
    // Filled apart from the settings and handed over at the end. The template needs its fields
    // before the import, which builds each entry from them. XML without "b:Sources" still yields a
    // database, with no entries.
    wxRichTextBibRefDB database;
    database.GetTemplate().SetDefaults();
    ImportWordSources(database, document, messages);
    const wxString base = "Word Bibliography";
    wxString name = base;
    for (int number = 1; settings.FindDatabase(name) >= 0; ++number)
        name = wxString::Format("%s %d", base, number);
    database.SetName(name);
    // Comes before AddDatabase so that the settings' own database keeps the first place.
    settings.EnsureInternalDatabase();
    return settings.AddDatabase(database);
}
