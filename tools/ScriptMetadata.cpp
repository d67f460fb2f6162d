// A script section's metadata, configuration options and string-table entries, and the files it
// names.

#include "tools/qbQuobeScript.h"

#include "foundation/StringHelpers.h"
#include "project/ebBasicInfo.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>

namespace {

// Borrowed and never deleted here. While it is null, "globalstrings" keys are skipped.
wxStringTables* g_globalStringTables = nullptr;

// Ties a script key to the book field it fills, as a pointer to member, and to the string table
// entry that stands in for it when the value differs between configurations.
struct MetadataKey
{
    const char* key;
    ebMetaDataElement ebBasicInfo::*field;
    // Empty: the key has no keyword and is left alone when given per configuration.
    const char* entry;
};

const MetadataKey kMetadataKeys[] = {
    {"title", &ebBasicInfo::m_title, "TITLE"},
    {"author", &ebBasicInfo::m_author, "AUTHOR"},
    {"copyright", &ebBasicInfo::m_rights, "COPYRIGHT"},
    {"date", &ebBasicInfo::m_date, "DATE"},
    {"description", &ebBasicInfo::m_description, "DESCRIPTION"},
    {"language", &ebBasicInfo::m_language, "LANGUAGE"},
    {"subject", &ebBasicInfo::m_subject, "SUBJECT"},
    {"contributors", &ebBasicInfo::m_contributors, "CONTRIBUTORS"},
    {"publisher", &ebBasicInfo::m_publisher, "PUBLISHER"},
    {"website", &ebBasicInfo::m_url, "URL"},
    {"metadata_source", &ebBasicInfo::m_source, ""},
    {"series", &ebBasicInfo::m_series, "SERIES"},
    {"series_index", &ebBasicInfo::m_seriesIndex, "SERIESINDEX"},
};

// The keys written into each configuration's string table, with their entries.
const struct
{
    // ISBN and EAN appear here but not in the table above, because ApplyScriptMetadata stores them
    // as identifier records and not in a field of their own.
    const char* key;
    const char* entry;
} kTableKeys[] = {{"title", "TITLE"},
                  {"author", "AUTHOR"},
                  {"copyright", "COPYRIGHT"},
                  {"date", "DATE"},
                  {"description", "DESCRIPTION"},
                  {"ISBN", "ISBN"},
                  {"EAN", "EAN"},
                  {"language", "LANGUAGE"},
                  {"subject", "SUBJECT"},
                  {"contributors", "CONTRIBUTORS"},
                  {"publisher", "PUBLISHER"},
                  {"website", "URL"},
                  {"series", "SERIES"},
                  {"series_index", "SERIESINDEX"}};

// True whether the key is given for all configurations or only for some.
bool HasAnyKey(const qbQuobeScriptSection& section, const wxString& key)
{
    return section.HasKey(key) || section.HasConfigOverride(key);
}

// Sets the option from the key's text as the option's type reads it; false, with a warning, when
// the text is no choice of a choice option.
bool SetOption(tlProperty& option, const qbQuobeScriptSection& section, const wxString& key, const wxString& text,
               const wxString& optionName, wxString& warnings)
{
    const wxVariant& current = option.GetValue();
    const wxString kind = option.GetEditorKind();
    // Copied before the value is replaced, because the new variant has to carry the same name.
    const wxString name = current.GetName();
    if (current.GetType() == "bool") {
        option.SetValue(wxVariant(section.GetBool(key), name));
    } else if (kind == "float" || current.GetType() == "double") {
        // Rounded to single precision on the way, so 0.1 is stored as about 0.100000001.
        option.SetValue(wxVariant(double(float(section.GetDouble(key))), name));
    } else if (kind == "long" || current.GetType() == "long") {
        option.SetValue(wxVariant(section.GetLong(key), name));
    } else {
        // The comparison is case-sensitive, so "best" is refused where the choice is "Best". A
        // choice option with an empty list takes any text.
        if (kind == "choice" && !option.GetChoices().empty() && option.GetChoices().Index(text, true) == wxNOT_FOUND) {
            warnings << wxString::Format(_("Warning: %s was not a valid choice for config property %s.\n"), text,
                                         optionName)
                     << _("Valid values:") << " " << JoinStrings(option.GetChoices(), ", ") << "\n";
            return false;
        }
        option.SetValue(wxVariant(text, name));
    }
    return true;
}

} // namespace

void SetScriptGlobalStringTables(wxStringTables* tables)
{
    g_globalStringTables = tables;
}

wxStringTables* GetScriptGlobalStringTables()
{
    return g_globalStringTables;
}

// Turns a file name from the script into a full path and fills in its keywords. For a script in
// /books, "out/%TITLE%.epub" becomes /books/out/%TITLE%.epub and then, with the title Emma,
// /books/out/Emma.epub. An empty value stays empty and doesn't turn into the script's folder.
wxString ResolveScriptPath(const qbQuobeScriptSection& section, const wxString& value)
{
    if (value.empty())
        return wxString();
    // The script's own backslashes are read away as escapes; those left are folder separators of
    // a script written elsewhere.
    wxString path = value;
    path.Replace("\\", "/");
    wxFileName name(path);
    // Relative names start from the script's folder, not from the current directory.
    if (!name.IsAbsolute())
        name.MakeAbsolute(wxFileName(section.GetScriptPath()).GetPath());
    // Only "." and ".." are resolved. Expanding environment variables as well could take the
    // %TITLE% kind of keyword for a variable on Windows.
    name.Normalize(wxPATH_NORM_DOTS);
    path = name.GetFullPath();
    const struct
    {
        const char* keyword;
        const char* key;
    } keywords[] = {{"%TITLE%", "title"},     {"%AUTHOR%", "author"},       {"%ISBN%", "ISBN"},
                    {"%EAN%", "EAN"},         {"%LANGUAGE%", "language"},   {"%DATE%", "date"},
                    {"%PUBLISHER%", "publisher"}, {"%SUBJECT%", "subject"}, {"%CONTRIBUTORS%", "contributors"},
                    {"%SERIES%", "series"},   {"%SERIESINDEX%", "series_index"}};
    // Runs after the path is normalised, so dots in a title are not read as folders. Keywords are
    // replaced in table order, so a title that contains %AUTHOR% has that replaced in its turn.
    for (const auto& each : keywords)
        path.Replace(each.keyword, section.GetString(each.key));
    return path;
}

// Copies the section's metadata into the book's information. Fields for which the script gives no
// text keep what they had, but identifiers are replaced as a whole once the script gives one.
bool ApplyScriptMetadata(const qbQuobeScriptSection& section, ebBasicInfo& info)
{
    for (const MetadataKey& each : kMetadataKeys) {
        ebMetaDataElement& element = info.*each.field;
        // One value for all configurations is stored as it is. If configurations differ, the field
        // gets a keyword such as %TITLE%, and the real texts go into their string tables in
        // ApplyConfigsAndStrings.
        if (section.HasNoConfigOverride(each.key)) {
            const wxString value = section.GetString(each.key);
            if (!value.empty())
                element.SetFirstValue(value);
        } else if (*each.entry) {
            element.SetFirstValue(wxString("%") + each.entry + "%");
        }
    }

    qbQuobeScriptParameters identifier;
    const wxString identifierText = section.GetString("metadata_identifier");
    // Text that can't be parsed counts as no identifier at all.
    const bool identifierGiven = !identifierText.empty() && identifier.Parse(identifierText);
    const bool ean = HasAnyKey(section, "EAN");
    const bool isbn = HasAnyKey(section, "ISBN");
    // Leaves the existing identifiers alone. Past this point the old ones are cleared.
    if (!identifierGiven && !ean && !isbn)
        return true;
    ebMetaDataElement& identifiers = info.m_identifier;
    identifiers.m_instances.Clear();
    // Keeps the id "BookId" to one record at most. With an EAN and an ISBN but no
    // metadata_identifier, the EAN takes it.
    bool idUsed = false;
    if (identifierGiven) {
        EpProperties record;
        record.SetProperty("id", "BookId");
        idUsed = true;
        if (!identifier.Get("scheme").empty())
            record.SetProperty("opf:scheme", identifier.Get("scheme"));
        if (!identifier.Get("value").empty()) {
            record.SetProperty("Value", identifier.Get("value"));
            identifiers.m_instances.Add(record);
        }
    }
    const struct
    {
        bool present;
        const char* key;
        bool schemeFirst;
    } numbers[] = {{ean, "EAN", true}, {isbn, "ISBN", false}};
    for (const auto& number : numbers) {
        if (!number.present)
            continue;
        EpProperties record;
        if (!idUsed) {
            record.SetProperty("id", "BookId");
            idUsed = true;
        }
        // A number that differs between configurations is stored as its keyword, for instance
        // %ISBN%, like the fields above.
        const bool overridden = section.HasConfigOverride(number.key);
        const wxString value =
            overridden ? wxString("%") + number.key + "%" : section.GetString(number.key);
        if (!value.empty()) {
            if (number.schemeFirst) {
                record.SetProperty("opf:scheme", number.key);
                record.SetProperty("Value", value);
            } else {
                record.SetProperty("Value", value);
                record.SetProperty("opf:scheme", number.key);
            }
        }
        identifiers.m_instances.Add(record);
    }
    return true;
}

// Works in two steps: first the metadata of each configuration goes into that configuration's
// string table, then the dotted keys set options and table entries one by one. Problems are added
// to the warnings and the result is always true. Without a project, either collection may be null
// and the keys that need it are passed over.
bool ApplyConfigsAndStrings(const qbQuobeScriptSection& section, wxString& warnings,
                            qbBuildConfigurations* configurations, wxStringTables* tables, qbProject* project)
{
    // A project's own collections take the place of those passed in.
    if (project) {
        configurations = &project->GetProjectData().m_configurations;
        tables = &project->GetProjectData().m_stringTables;
    }
    // Counts the values written, only to decide at the end whether the project was modified.
    int changes = 0;
    if (configurations && tables) {
        for (const wxString& configuration : section.GetConfigurationNames()) {
            // The configuration "Kindle" uses the table "Kindle Strings". A missing table is not
            // created here.
            wxStringTable* table = tables->FindTable(configuration + " Strings");
            if (!table)
                continue;
            for (const auto& each : kTableKeys) {
                const wxString value = section.GetValue(each.key, configuration);
                // Empty text leaves the entry as it was, so a script can't blank one through these
                // keys.
                if (!value.empty()) {
                    table->SetString(each.entry, value);
                    ++changes;
                }
            }
        }
    }

    // Keys starting with one of these are no business of this function and are skipped without a
    // warning. ApplyDocumentProperties takes the "documents" ones.
    static const wxString otherParts[] = {"documents",  "import", "objects", "bibliography",
                                          "index", "pagelayout", "fields",  "footnotes"};
    for (const auto& entry : section.GetKeys()) {
        const wxString& key = entry.first;
        if (key.Find('.') == wxNOT_FOUND)
            continue;
        // The zero escape character makes wxSplit treat a backslash as ordinary text, where its
        // default would join pieces across "\.".
        wxArrayString pieces = wxSplit(key, '.', '\0');
        for (wxString& piece : pieces)
            piece.Trim(true).Trim(false);
        // Two or three pieces are understood, so a key with a further dot in a name is passed
        // over.
        if (pieces.size() < 2 || pieces.size() > 3 ||
            std::find(std::begin(otherParts), std::end(otherParts), pieces[0]) != std::end(otherParts))
            continue;
        wxString context;
        // Three pieces are context, name and entry, as in "strings.Kindle Strings.TITLE". With two
        // the context is missing and is worked out from the name, trying configurations before
        // tables, so a configuration wins if both have that name.
        const wxString first = pieces.size() == 3 ? pieces[1] : pieces[0];
        const wxString second = pieces.size() == 3 ? pieces[2] : pieces[1];
        if (pieces.size() == 3) {
            // Lowered so that "Configs" and "configs" mean the same.
            context = pieces[0].Lower();
        } else if (configurations && configurations->FindConfiguration(first)) {
            context = "configs";
        } else if (tables && tables->FindTable(first)) {
            context = "strings";
        } else {
            warnings << wxString::Format(_("Warning: could not find a configuration or string table for %s.\n"), key);
            continue;
        }
        // The value as the key list holds it, "%n%" read as line feeds.
        const wxString value = section.GetString(key);
        if (context == "strings" || context == "globalstrings") {
            wxStringTables* collection = context == "strings" ? tables : g_globalStringTables;
            if (!collection)
                continue;
            // A star writes the entry into every table there is. It creates none, so an empty
            // collection stays empty.
            if (first == "*") {
                for (size_t i = 0; i < collection->GetCount(); ++i) {
                    collection->GetTable(i)->SetString(second, value);
                    ++changes;
                }
                continue;
            }
            wxStringTable* table = collection->FindTable(first);
            // Unlike the configuration tables above, a table named in a three-piece key is created
            // when it doesn't exist.
            if (!table)
                table = collection->AddTable(wxStringTable(first));
            table->SetString(second, value);
            ++changes;
        } else if (context == "configs") {
            if (!configurations)
                continue;
            // All configurations are walked so that a star and a single name share the same code.
            for (int i = 0; i < configurations->GetCount(); ++i) {
                qbBuildConfiguration* configuration = configurations->GetItem(i);
                if (first != "*" && configuration->GetName() != first)
                    continue;
                tlProperty* option = configuration->FindOption(second);
                // With a star, an unknown option is reported once for each configuration.
                if (!option) {
                    warnings << wxString::Format(_("Warning: %s was not a valid configuration property name.\n"),
                                                 second);
                    continue;
                }
                // SetOption reads booleans and numbers from the section again by the full key. The
                // text passed along serves the choice and plain text options.
                if (SetOption(*option, section, key, value, second, warnings))
                    ++changes;
            }
        } else {
            warnings << wxString::Format(
                _("Warning: %s was not a valid context in %s - should be either configs or strings.\n"), context,
                key);
        }
    }
    // A script that wrote nothing leaves the project's modified state alone.
    if (project && changes > 0)
        project->SetModified(true, false);
    return true;
}
