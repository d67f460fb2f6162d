/*
 * Turns the text of an automation script into sections of ordered key/value pairs and checks them
 * before anything is run. LoadScript reads and decodes a file and hands it to LoadText, which
 * splits it into lines, unescapes names and values, expands environment variables and files each
 * key under the current section. ParseSpecifications must follow, because Validate and the
 * per-configuration lookups read the configuration names and command lists it builds. The original
 * line numbers travel with the keys, so that messages can point back into the script.
 */
#include "tools/qbQuobeScript.h"

#include "foundation/StringHelpers.h"
#include "foundation/TextFiles.h"
#include "project/qbExportFormats.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <map>

bool IsScriptTrue(const wxString& text)
{
    return text == "yes" || text == "true" || text == "ok";
}

namespace {

bool IsBlank(wxUniChar c)
{
    // Just these six ASCII characters count as blank; a non-breaking space stays part of a name or
    // value.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

wxString TrimLeft(const wxString& text)
{
    size_t i = 0;
    while (i < text.length() && IsBlank(text[i]))
        ++i;
    return text.Mid(i);
}

wxString TrimRight(const wxString& text)
{
    size_t n = text.length();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return text.Left(n);
}

wxString Trim(const wxString& text)
{
    return TrimRight(TrimLeft(text));
}

bool IsNameChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_';
}

// "$NAME", "${NAME}", "$(NAME)" and "%NAME%" become the variable's value when it exists; otherwise
// they stay as written.
wxString ExpandVariables(const wxString& text)
{
    wxString out;
    const size_t n = text.length();
    size_t i = 0;
    while (i < n) {
        const wxUniChar c = text[i];
        // A dollar sign at the very end of the text has no name after it and is copied like any
        // other character.
        if (c == '$' && i + 1 < n) {
            const wxUniChar open = text[i + 1];
            const wxUniChar close = open == '{' ? wxUniChar('}') : open == '(' ? wxUniChar(')') : wxUniChar(0);
            // With a bracket the name begins two characters on, without one directly after the
            // dollar sign. A zero close marks the bare form, which ends at the first character
            // that cannot be in a name: "$HOME/books" looks up HOME and leaves "/books".
            size_t start = close != 0 ? i + 2 : i + 1;
            size_t end = start;
            while (end < n && IsNameChar(text[end]))
                ++end;
            const bool closed = close == 0 || (end < n && text[end] == close);
            wxString value;
            if (end > start && closed && wxGetEnv(text.Mid(start, end - start), &value)) {
                out << value;
                // Continuing after the reference means the inserted value is not scanned again, so
                // a dollar or percent sign inside it stays literal.
                i = close != 0 ? end + 1 : end;
                continue;
            }
        } else if (c == '%') {
            const size_t end = text.find('%', i + 1);
            wxString value;
            // A pair of percent signs that encloses no existing variable gives up just its first
            // sign, and the scan goes on from the next character. In "100% of %HOME%" the text "
            // of " is tried and fails, then HOME is still found. Metadata keywords such as
            // "%TITLE%" normally pass through here unchanged for the same reason, ready for
            // ResolveScriptPath.
            if (end != wxString::npos && end > i + 1 && wxGetEnv(text.Mid(i + 1, end - i - 1), &value)) {
                out << value;
                i = end + 1;
                continue;
            }
        }
        out << c;
        ++i;
    }
    return out;
}

// As the toolkit's configuration files read a value: an enclosing pair of quotes goes, the usual
// backslash pairs are decoded and a backslash before anything else is dropped with that character.
wxString UnescapeValue(const wxString& raw)
{
    wxString text = raw;
    bool quoted = false;
    if (text.StartsWith("\"")) {
        quoted = true;
        text.Remove(0, 1);
    }
    wxString out;
    const size_t n = text.length();
    for (size_t i = 0; i < n; ++i) {
        const wxUniChar c = text[i];
        if (c == '\\') {
            // A lone backslash at the end of the value is dropped.
            if (i + 1 >= n)
                break;
            const wxUniChar next = text[++i];
            // Windows paths need doubled backslashes in a script: "C:\\new" gives "C:\new", while
            // a single one would turn "\n" into a line feed.
            switch (static_cast<wxChar>(next)) {
            case 'n':
                out << '\n';
                break;
            case 'r':
                out << '\r';
                break;
            case 't':
                out << '\t';
                break;
            case '\\':
                out << '\\';
                break;
            case '"':
                out << '"';
                break;
            default:
                break;
            }
            continue;
        }
        // The closing quote is recognised as the last character of the raw text and just when
        // there was an opening one; any other quote is kept as text.
        if (c == '"' && quoted && i + 1 == n)
            break;
        out << c;
    }
    // Expansion comes after unescaping, so backslashes in a variable's value, such as a Windows
    // folder, are not taken for escapes.
    return ExpandVariables(out);
}

// Unlike in values, no pair has a special meaning: the backslash goes and the next character
// stays, so "a\nb" becomes "anb". A backslash at the end has nothing to escape and is kept.
wxString UnescapeName(const wxString& raw)
{
    wxString out;
    for (size_t i = 0; i < raw.length(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.length())
            ++i;
        out << raw[i];
    }
    return out;
}

// A message line with the place in the file it is about.
wxString AtLine(const wxString& message, int line)
{
    if (line <= 0)
        return message;
    wxString text = message;
    const size_t end = text.find('\n');
    const wxString place = wxString::Format(_(" (line %d)"), line);
    if (end == wxString::npos)
        return text + place;
    return text.insert(end, place);
}

} // namespace

// Parameters

bool qbQuobeScriptParameters::Parse(const wxString& text)
{
    // Each round takes one "name: value" off the front of the rest until nothing is left. In
    // "file: C:/a.txt; x: 1" the first colon ends the name "file", and the value runs to the
    // semicolon, so the colon after the drive letter does no harm.
    wxString rest = text;
    while (true) {
        if (rest.empty())
            return true;
        rest = TrimLeft(rest);
        const size_t colon = rest.find(':');
        if (colon == wxString::npos) {
            // Text without a further colon is the bare form and ends the parse, even after named
            // parameters: "a: 1; b" gives a = "1" and value = "b". Enclosing quotes are removed,
            // and an empty text stores nothing.
            wxString value = TrimRight(rest);
            if (value.length() > 1 && value.StartsWith("\"") && value.EndsWith("\""))
                value = value.Mid(1, value.length() - 2);
            if (!value.empty())
                m_parameters.SetString("value", value);
            return true;
        }
        wxString name = rest.Left(colon);
        rest = TrimLeft(rest.Mid(colon + 1));
        // Nothing at all after the colon is malformed, but "a: ; b: 1" is accepted and gives "a"
        // an empty value.
        if (rest.empty())
            return false;
        wxString value;
        // Quotes let a value contain semicolons. Inside them a backslash is special just before a
        // quote; other backslashes stay. A value from a script file has already been through
        // UnescapeValue, so the file must say \\\" for \" to arrive here.
        if (rest[0] == '"') {
            size_t i = 1;
            bool closed = false;
            for (; i < rest.length(); ++i) {
                if (rest[i] == '\\' && i + 1 < rest.length() && rest[i + 1] == '"') {
                    value << '"';
                    ++i;
                    continue;
                }
                if (rest[i] == '"') {
                    closed = true;
                    break;
                }
                value << rest[i];
            }
            if (!closed)
                return false;
            rest = rest.Mid(i + 1);
        } else {
            const size_t semicolon = rest.find(';');
            if (semicolon == wxString::npos) {
                value = rest;
                rest.clear();
            } else {
                value = rest.Left(semicolon);
                rest = rest.Mid(semicolon + 1);
            }
        }
        rest = TrimLeft(rest);
        // A quoted value stops at its quote, so its semicolon is still here to be removed; the
        // unquoted branch has already taken its own.
        if (rest.StartsWith(";"))
            rest.Remove(0, 1);
        // Trimming applies to quoted values too, so blanks just inside the quotes are lost.
        m_parameters.SetString(Trim(name), Trim(value));
    }
}

wxString qbQuobeScriptParameters::Get(const wxString& name) const
{
    const tlProperty* parameter = m_parameters.FindProperty(name);
    return parameter ? parameter->GetValueAsString() : wxString();
}

wxArrayString qbQuobeScriptParameters::GetNames() const
{
    wxArrayString names;
    for (int i = 0; i < int(m_parameters.GetCount()); ++i)
        names.Add(m_parameters.GetNth(i)->GetName());
    return names;
}

// Sections

qbQuobeScriptSection::qbQuobeScriptSection(const qbQuobeScriptSection& other)
    : wxObject(), m_keys(other.m_keys), m_lines(other.m_lines), m_name(other.m_name),
      m_scriptPath(other.m_scriptPath), m_headerLine(other.m_headerLine),
      m_configurationNames(other.m_configurationNames), m_formatNames(other.m_formatNames)
{
}

// The two vectors grow together: entry i of the lines belongs to entry i of the keys. Duplicates
// are kept, in the order they were added.
void qbQuobeScriptSection::AddKey(const wxString& name, const wxString& value, int line)
{
    m_keys.emplace_back(name, value);
    m_lines.push_back(line);
}

// The comparison respects case and the first match wins, so a lookup by name does not see a later
// duplicate. ParseSpecifications walks the keys itself and does take repeated command keys.
int qbQuobeScriptSection::FindKey(const wxString& key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (m_keys[i].first == key)
            return int(i);
    return -1;
}

int qbQuobeScriptSection::FindKeyLine(const wxString& key) const
{
    const int index = FindKey(key);
    return index < 0 ? 0 : m_lines[index];
}

// An override is a key of its own named "key:configuration", such as "title:Kindle". The flag is
// set just when that key exists, so a caller can tell it from a fallback to the plain key.
bool qbQuobeScriptSection::HasKey(const wxString& key, const wxString& configuration, bool* isOverride) const
{
    if (isOverride)
        *isOverride = false;
    if (!configuration.empty() && FindKey(key + ":" + configuration) >= 0) {
        if (isOverride)
            *isOverride = true;
        return true;
    }
    return FindKey(key) >= 0;
}

// Looks at the configurations named in "configs", so the answer is false for every key until
// ParseSpecifications has filled them.
bool qbQuobeScriptSection::HasConfigOverride(const wxString& key) const
{
    for (const wxString& configuration : m_configurationNames)
        if (FindKey(key + ":" + configuration) >= 0)
            return true;
    return false;
}

wxString qbQuobeScriptSection::GetString(const wxString& key) const
{
    const int index = FindKey(key);
    if (index < 0)
        return wxString();
    wxString value = m_keys[index].second;
    // The replacement is made on the returned copy. The stored text keeps "%n%", and that is what
    // GetKeys and the command parameters show.
    value.Replace("%n%", "\n");
    return value;
}

wxString qbQuobeScriptSection::GetValue(const wxString& key, const wxString& configuration) const
{
    // The test is for presence, not content: an empty override still hides the plain key's value.
    if (!configuration.empty() && FindKey(key + ":" + configuration) >= 0)
        return GetString(key + ":" + configuration);
    return GetString(key);
}

bool qbQuobeScriptSection::GetBool(const wxString& key, const wxString& configuration) const
{
    // A missing key reads as an empty text and therefore as false.
    return IsScriptTrue(GetValue(key, configuration));
}

long qbQuobeScriptSection::GetLong(const wxString& key, const wxString& configuration) const
{
    const wxString value = GetValue(key, configuration);
    // Stops at the first character that is no digit, so "12pt" gives 12; a number out of range
    // gives the nearest limit of long.
    return std::wcstol(value.wc_str(), nullptr, 10);
}

double qbQuobeScriptSection::GetDouble(const wxString& key, const wxString& configuration) const
{
    const wxString value = GetValue(key, configuration);
    // The C library reads the decimal point of the C locale, whatever the user's is.
    double result = 0;
    wxString number = TrimLeft(value);
    size_t end = 0;
    // First takes the longest run of characters that can occur in a number, then shortens it from
    // the right until it converts as a whole. "1.5em" yields "1.5e", which fails, and then "1.5".
    while (end < number.length() && (wxIsdigit(number[end]) || wxString("+-.eE").Find(number[end]) != wxNOT_FOUND))
        ++end;
    number = number.Left(end);
    while (!number.empty() && !number.ToCDouble(&result))
        number.RemoveLast();
    // When nothing converted the result is a plain 0, whatever the failed attempts may have left
    // in the variable.
    return number.empty() ? 0.0 : result;
}

wxArrayString qbQuobeScriptSection::GetConfigList() const
{
    return TokenizeTrimmed(GetString("configs"), ",");
}

wxArrayString qbQuobeScriptSection::GetActionList() const
{
    return TokenizeTrimmed(GetString("actions"), ",");
}

wxString qbQuobeScriptSection::GetProjectPath() const
{
    const wxString project = GetString("project");
    if (project == "this")
        return project;
    // The extension test is made on the resolved path, so "Novel" gains ".quobe" and "Novel.v2"
    // stays as it is. An empty path stays empty instead of becoming a bare extension.
    wxString path = ResolveScriptPath(*this, project);
    if (!path.empty() && wxFileName(path).GetExt().empty())
        path << ".quobe";
    return path;
}

wxString qbQuobeScriptSection::GetSource() const
{
    return ResolveScriptPath(*this, GetString("source"));
}

wxString qbQuobeScriptSection::GetTemplate() const
{
    return ResolveScriptPath(*this, GetString("template"));
}

wxString qbQuobeScriptSection::GetCover(const wxString& configuration) const
{
    return ResolveScriptPath(*this, GetValue("cover", configuration));
}

bool qbQuobeScriptSection::ParseSpecifications(wxString& messages)
{
    // Both name lists are rebuilt on each call and stay parallel, which Validate relies on when it
    // indexes one by the other.
    m_configurationNames.Clear();
    m_formatNames.Clear();
    for (const wxString& item : GetConfigList()) {
        const int colon = item.Find(':');
        // "Kindle:mobi" gives the configuration "Kindle" with the format "mobi"; an item without a
        // colon, such as "epub", is both name and format.
        if (colon == wxNOT_FOUND) {
            m_configurationNames.Add(item);
            m_formatNames.Add(item);
        } else {
            m_configurationNames.Add(item.Left(colon));
            m_formatNames.Add(item.Mid(colon + 1));
        }
    }

    // Each row ties a command key to the separator that ends its prefix and to the member list it
    // fills. The list is held by reference, so the rows can be const while the lists change.
    const struct
    {
        const char* key;
        char separator;
        qbQuobeScriptParameterList& list;
    } kinds[] = {{"search", ':', m_searches},           {"insertfile", ':', m_insertFiles},
                 {"deletesection", ':', m_deleteSections}, {"addresource", ':', m_addResources},
                 {"addcode", ':', m_addCode},            {"objects", '.', m_objects}};
    for (const auto& kind : kinds) {
        kind.list.clear();
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const wxString& name = m_keys[i].first;
            // BeforeFirst returns the whole name when the separator is missing, so "search" and
            // "search:1" both count as search commands, while "searches" does not. The full name
            // is kept with the parameters for use in messages.
            if (name.BeforeFirst(kind.separator) != kind.key)
                continue;
            auto parameters = std::make_unique<qbQuobeScriptParameters>(name);
            if (!parameters->Parse(m_keys[i].second)) {
                messages << AtLine(wxString::Format(_("Malformed %s specification:"), kind.key) + " " +
                                       m_keys[i].second,
                                   m_lines[i])
                         << "\n";
                // The lists of kinds not yet reached keep what they held before the call, so the
                // section's commands are complete just after a call that returned true.
                return false;
            }
            kind.list.push_back(std::move(parameters));
        }
    }
    return true;
}

// Expects ParseSpecifications to have run: without it the loops over configurations and commands
// have nothing to check. Checking goes on after a fault, so one run reports as many as it can.
bool qbQuobeScriptSection::Validate(wxString& messages) const
{
    static const wxString known[] = {"import", "reimport", "open",  "openorimport", "compile",
                                     "check",  "setproperties", "close", "compact"};
    int errors = 0;
    const int actionsLine = FindKeyLine("actions");
    const wxArrayString actions = GetActionList();
    for (const wxString& action : actions) {
        if (std::find(std::begin(known), std::end(known), action) == std::end(known)) {
            messages << AtLine(wxString::Format(_("Error in section %s: unrecognised action %s\n"), m_name, action),
                               actionsLine);
            ++errors;
        }
    }
    // Action names are compared with case, as in the list of known actions above.
    auto listed = [&](const char* name) { return actions.Index(name, true) != wxNOT_FOUND; };
    if (!listed("open") && !listed("openorimport") && !listed("import") && !listed("reimport"))
        messages << AtLine(
            wxString::Format(_("Error: in section %s: actions must include one of open, import or openorimport.\n"),
                             m_name),
            actionsLine ? actionsLine : m_headerLine);

    const bool importing = listed("import") || listed("openorimport");
    // These are needed once for the section, so an override for one configuration does not satisfy
    // them. A source is required when the actions may have to build the project from one.
    std::vector<wxString> once = {"project", "configs", "actions"};
    if (importing)
        once.push_back("source");
    for (const wxString& key : once) {
        if (!HasKey(key)) {
            messages << AtLine(wxString::Format(_("Error in section %s: missing required property %s\n"), m_name, key),
                               m_headerLine);
            ++errors;
        }
    }
    if (importing) {
        for (const wxString& configuration : m_configurationNames) {
            for (const char* key : {"description", "cover", "author", "title"}) {
                // Either the plain key or its override will do: one "author" can serve every
                // configuration, while "title:Kindle" alone leaves the others without a title.
                if (!HasKey(key, configuration)) {
                    messages << AtLine(wxString::Format(_("Error in section %s: missing required property %s for "
                                                          "configuration %s\n"),
                                                        m_name, key, configuration),
                                       m_headerLine);
                    ++errors;
                }
            }
        }
    }

    const qbExportFormats& formats = qbExportFormats::Get();
    for (size_t i = 0; i < m_configurationNames.size(); ++i) {
        if (!formats.FindFormat(m_formatNames[i])) {
            messages << AtLine(wxString::Format(_("Error in section %s: %s is not a valid format name for "
                                                  "configuration %s.\nValid format names are: mobi, epub, odt, "
                                                  "html, txt, htb, mp3\n"),
                                                m_name, m_formatNames[i], m_configurationNames[i]),
                               FindKeyLine("configs"));
            ++errors;
        }
    }

    static const wxString searchParameters[] = {"find-text",    "match-text", "find-paragraph-style",
                                                "replace-paragraph-style", "replace-text", "in-section"};
    for (const auto& search : m_searches) {
        const wxString& key = search->GetKeyName();
        const int line = FindKeyLine(key);
        // A parameter given with an empty value counts as absent in the checks below, though its
        // name is still checked against the list.
        auto present = [&](const char* name) { return !search->Get(name).empty(); };
        for (const wxString& name : search->GetNames()) {
            if (std::find(std::begin(searchParameters), std::end(searchParameters), name) ==
                std::end(searchParameters)) {
                messages << AtLine(wxString::Format(_("Error in section %s, search command %s: %s is not a valid "
                                                      "parameter.\n"),
                                                    m_name, key, name),
                                   line);
                ++errors;
            }
        }
        if (present("match-text") && present("replace-text")) {
            messages << AtLine(wxString::Format(_("Error in section %s, search command %s: cannot combine "
                                                  "match-text with replace-text. Use find-text instead.\n"),
                                                m_name, key),
                               line);
            ++errors;
        }
        // A search needs something to look for and, in the next check, something to change.
        // "in-section" alone satisfies neither.
        if (!present("match-text") && !present("find-text") && !present("find-paragraph-style")) {
            messages << AtLine(
                wxString::Format(_("Error in section %s, search command %s: missing condition.\n"), m_name, key), line);
            ++errors;
        }
        if (!present("replace-text") && !present("replace-paragraph-style")) {
            messages << AtLine(
                wxString::Format(_("Error in section %s, search command %s: missing action.\n"), m_name, key), line);
            ++errors;
        }
    }

    // A file the section reads that is not there would stop the run half-way, after other
    // sections have changed their projects: it is found here, before anything runs.
    auto checkFile = [&](const wxString& key, const wxString& path) {
        // An empty path passes: a key that must be present is reported by the checks above, and an
        // optional one may be left out.
        if (!path.empty() && !wxFileName::FileExists(path)) {
            messages << AtLine(wxString::Format(_("Error in section %s: the file %s named by %s does not exist.\n"),
                                                m_name, path, key),
                               FindKeyLine(key));
            ++errors;
        }
    };
    // A reimport does not require a source, but one that is given must exist.
    if (importing || listed("reimport"))
        checkFile("source", GetSource());
    checkFile("template", GetTemplate());
    for (const auto& insert : m_insertFiles) {
        // The file can be named by the "file" parameter or written bare, which Parse stores as
        // "value". The word "none" is no file name and is not looked up.
        const wxString file = insert->Has("file") ? insert->Get("file") : insert->Get("value");
        if (file != "none")
            checkFile(insert->GetKeyName(), ResolveScriptPath(*this, file));
    }
    return errors == 0;
}

// The script

bool qbQuobeScript::LoadScript(const wxString& path)
{
    // The path is recorded first, so GetPath names the requested file even when loading fails.
    m_path = path;
    if (!wxFileName::FileExists(path))
        return false;
    wxString encoding = DetectTextFileEncoding(path);
    // When detection gives no encoding, the text is read as UTF-8.
    if (encoding.empty())
        encoding = "utf-8";
    wxCSConv conv(encoding);
    if (!conv.IsOk())
        return false;
    // Binary mode leaves the line ends as they are in the file; LoadText evens them out.
    wxFFile file(path, "rb");
    wxString text;
    // A script is a page of keys; a file far larger than any is no script to read whole.
    const wxFileOffset kMaxScriptBytes = 16 * 1024 * 1024;
    if (!file.IsOpened() || file.Length() > kMaxScriptBytes || !file.ReadAll(&text, conv))
        return false;
    return LoadText(text, path);
}

bool qbQuobeScript::LoadText(const wxString& text, const wxString& path)
{
    m_path = path;
    m_sections.clear();

    // Headers whose names differ only in case open one section; sections run sorted by name
    // without regard to case.
    std::map<wxString, std::unique_ptr<qbQuobeScriptSection>> sections;
    qbQuobeScriptSection* current = nullptr;
    wxString normalised = text;
    // The pairs must go before the single carriage returns, or each Windows line end would become
    // two line feeds and every later line number would be wrong.
    normalised.Replace("\r\n", "\n");
    normalised.Replace("\r", "\n");
    // The null escape character turns off wxSplit's own backslash handling, which would otherwise
    // change escapes before UnescapeValue sees them.
    const wxArrayString lines = wxSplit(normalised, '\n', '\0');
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i) + 1;
        const wxString line = TrimLeft(lines[i]);
        if (line.empty() || line.StartsWith(";"))
            continue;
        if (line.StartsWith("[")) {
            const size_t close = line.find(']');
            // A header without its closing bracket takes the rest of the line as its name, and
            // text after a closing bracket is ignored.
            const wxString name = Trim(close == wxString::npos ? line.Mid(1) : line.Mid(1, close - 1));
            auto& section = sections[name.Lower()];
            // A repeated header, such as "[book]" after "[Book]", reopens the section: the first
            // header line is kept and new keys are added after the old ones, so for a key given
            // twice the earlier value is the one found.
            if (!section) {
                section = std::make_unique<qbQuobeScriptSection>(name, path);
                section->SetHeaderLine(lineNumber);
            }
            // The pointer stays valid while the map grows, because the map holds the sections
            // through unique pointers.
            current = section.get();
            continue;
        }
        // The first equals sign splits the line, so a value may contain more of them.
        const size_t equals = line.find('=');
        if (equals == wxString::npos) {
            wxLogWarning(_("file '%s', line %d: '=' expected."), path, lineNumber);
            continue;
        }
        const wxString name = UnescapeName(TrimRight(line.Left(equals)));
        // Keys above the first header belong to no section and are dropped without a message, as
        // are lines with an empty name.
        if (!current || name.empty())
            continue;
        current->AddKey(name, UnescapeValue(TrimLeft(line.Mid(equals + 1))), lineNumber);
    }
    // Walking the map gives the sections in sorted order, and ownership moves to the vector, whose
    // indexes GetSection uses.
    for (auto& each : sections)
        m_sections.push_back(std::move(each.second));
    if (m_sections.empty()) {
        wxLogError(_("This specification has no sections. You may have forgotten to add a section name to the top "
                     "of your script, such as [Book]."));
        return false;
    }
    return true;
}

bool qbQuobeScript::ParseSpecifications(wxString& messages)
{
    bool ok = true;
    // The call stands before "&& ok" so that it is made for every section, even after one has
    // failed, and the messages cover the whole script.
    for (auto& section : m_sections)
        ok = section->ParseSpecifications(messages) && ok;
    return ok;
}

// Call after ParseSpecifications. Sections are checked one by one, and nothing is compared between
// them.
bool qbQuobeScript::Validate(wxString& messages) const
{
    bool ok = true;
    for (const auto& section : m_sections)
        ok = section->Validate(messages) && ok;
    return ok;
}
