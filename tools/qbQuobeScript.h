#pragma once

// Project automation scripts: a ".quobescript" file of named sections, each one job on one project
// (open, import or reimport it, change it, compile some of its build configurations, compact and
// close it). The file is read into sections of ordered keys; command keys become parameter lists;
// every section is checked before anything runs.

#include "richtextutils/tlProperties.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <utility>
#include <vector>

class ebBasicInfo;
class qbBuildConfigurations;
class qbProject;
class wxStringTables;

// True exactly for "yes", "true" and "ok", with case: "Yes" and "1" are false.
bool IsScriptTrue(const wxString& text);

// A list of named text parameters written "name: value; name: value"; a bare text is the parameter
// "value". Names are unique: a name given twice keeps its last value.
class qbQuobeScriptParameters : public wxObject
{
public:
    explicit qbQuobeScriptParameters(const wxString& keyName = wxEmptyString) : m_keyName(keyName) {}
    qbQuobeScriptParameters(const qbQuobeScriptParameters& other) : wxObject(), m_keyName(other.m_keyName)
    {
        m_parameters.Copy(other.m_parameters);
    }

    // Adds the parameters written in the text; false when it is malformed (a name and a colon with
    // nothing after them, or a quoted value without its closing quote). What was read before the
    // fault stays.
    bool Parse(const wxString& text);

    const wxString& GetKeyName() const { return m_keyName; }
    const tlProperties& GetParameters() const { return m_parameters; }
    bool Has(const wxString& name) const { return m_parameters.FindProperty(name) != nullptr; }
    // Empty when missing.
    wxString Get(const wxString& name) const;
    wxArrayString GetNames() const;

private:
    wxString m_keyName;
    tlProperties m_parameters;
};

using qbQuobeScriptParameterList = std::vector<std::unique_ptr<qbQuobeScriptParameters>>;

class qbQuobeScriptSection : public wxObject
{
public:
    qbQuobeScriptSection(const wxString& name = wxEmptyString, const wxString& scriptPath = wxEmptyString)
        : m_name(name), m_scriptPath(scriptPath)
    {
    }
    // The keys, names and script path; the command lists are built again by ParseSpecifications.
    qbQuobeScriptSection(const qbQuobeScriptSection& other);

    const wxString& GetName() const { return m_name; }
    const wxString& GetScriptPath() const { return m_scriptPath; }
    // The line of the header that opened the section, 0 when it was made by the program.
    int GetHeaderLine() const { return m_headerLine; }
    void SetHeaderLine(int line) { m_headerLine = line; }
    // Each key with its line number in the file (0 for keys added by the program).
    const std::vector<std::pair<wxString, wxString>>& GetKeys() const { return m_keys; }
    int GetKeyLine(size_t index) const { return index < m_lines.size() ? m_lines[index] : 0; }
    // The line of the first key of that name, 0 when there is none.
    int FindKeyLine(const wxString& key) const;

    void AddKey(const wxString& name, const wxString& value, int line = 0);

    bool HasKey(const wxString& key, const wxString& configuration = wxEmptyString,
                bool* isOverride = nullptr) const;
    bool HasConfigOverride(const wxString& key) const;
    bool HasNoConfigOverride(const wxString& key) const { return !HasConfigOverride(key); }
    // The first value of the key, with every "%n%" a line feed; empty when there is none.
    wxString GetString(const wxString& key) const;
    // The value of key:configuration when there is one, else of the key.
    wxString GetValue(const wxString& key, const wxString& configuration = wxEmptyString) const;
    bool GetBool(const wxString& key, const wxString& configuration = wxEmptyString) const;
    // Read as the C library reads numbers: leading blanks and a sign, up to the first other
    // character; 0 without a number.
    long GetLong(const wxString& key, const wxString& configuration = wxEmptyString) const;
    double GetDouble(const wxString& key, const wxString& configuration = wxEmptyString) const;

    wxArrayString GetConfigList() const;
    wxArrayString GetActionList() const;
    bool HasAction(const wxString& name) const { return GetActionList().Index(name, true) != wxNOT_FOUND; }
    // "this" as written; otherwise resolved against the script's folder, ".quobe" added when the
    // name has no extension.
    wxString GetProjectPath() const;

    wxString GetSource() const;
    wxString GetTemplate() const;
    wxString GetProject() const { return GetString("project"); }
    wxString GetConfigs() const { return GetString("configs"); }
    wxString GetActions() const { return GetString("actions"); }
    bool GetDeleteExistingProject() const { return IsScriptTrue(GetString("deleteexistingproject")); }
    wxString GetTitle(const wxString& configuration = wxEmptyString) const { return GetValue("title", configuration); }
    wxString GetAuthor(const wxString& configuration = wxEmptyString) const
    {
        return GetValue("author", configuration);
    }
    wxString GetCover(const wxString& configuration = wxEmptyString) const;

    // Fills the configuration and format names from "configs" and the command lists from the
    // command keys; false, with one line in the messages, at the first malformed command.
    bool ParseSpecifications(wxString& messages);
    // Appends a line for each fault; false when one of them is an error. Changes nothing.
    bool Validate(wxString& messages) const;

    const wxArrayString& GetConfigurationNames() const { return m_configurationNames; }
    const wxArrayString& GetFormatNames() const { return m_formatNames; }
    const qbQuobeScriptParameterList& GetSearchSpecifications() const { return m_searches; }
    const qbQuobeScriptParameterList& GetInsertFileSpecifications() const { return m_insertFiles; }
    const qbQuobeScriptParameterList& GetDeleteSectionSpecifications() const { return m_deleteSections; }
    const qbQuobeScriptParameterList& GetAddResourceSpecifications() const { return m_addResources; }
    const qbQuobeScriptParameterList& GetAddCodeSpecifications() const { return m_addCode; }
    const qbQuobeScriptParameterList& GetObjectSpecifications() const { return m_objects; }

private:
    // The first entry named exactly so, or -1.
    int FindKey(const wxString& key) const;

    std::vector<std::pair<wxString, wxString>> m_keys;
    std::vector<int> m_lines;
    wxString m_name;
    wxString m_scriptPath;
    int m_headerLine = 0;
    wxArrayString m_configurationNames;
    wxArrayString m_formatNames;
    qbQuobeScriptParameterList m_searches;
    qbQuobeScriptParameterList m_insertFiles;
    qbQuobeScriptParameterList m_deleteSections;
    qbQuobeScriptParameterList m_addResources;
    qbQuobeScriptParameterList m_addCode;
    qbQuobeScriptParameterList m_objects;
};

class qbQuobeScript : public wxObject
{
public:
    // False when the file is missing or unreadable (nothing logged) or holds no section (logged).
    bool LoadScript(const wxString& path);
    // Reads the text of a script as if it were the file at the path.
    bool LoadText(const wxString& text, const wxString& path);

    bool ParseSpecifications(wxString& messages);
    bool Validate(wxString& messages) const;

    const wxString& GetPath() const { return m_path; }
    size_t GetCount() const { return m_sections.size(); }
    qbQuobeScriptSection& GetSection(size_t index) const { return *m_sections[index]; }

private:
    wxString m_path;
    std::vector<std::unique_ptr<qbQuobeScriptSection>> m_sections;
};

// A file named in a script: made absolute against the script's folder, with the metadata keywords
// ("%TITLE%", "%AUTHOR%" ...) replaced by the section's values. Empty for an empty value.
wxString ResolveScriptPath(const qbQuobeScriptSection& section, const wxString& value);

// The section's metadata keys into the record; a key given per configuration leaves its keyword
// ("%TITLE%") there, for the configurations' string tables to fill. True.
bool ApplyScriptMetadata(const qbQuobeScriptSection& section, ebBasicInfo& info);

// Per-configuration metadata into the configurations' string tables ("<name> Strings"), and the
// dotted keys "configs.<configuration>.<option>", "strings.<table>.<entry>" and
// "globalstrings.<table>.<entry>". Problems become lines starting "Warning" in the warnings. With a
// project, its own configurations and tables are used and it is marked modified when anything
// changed. True.
bool ApplyConfigsAndStrings(const qbQuobeScriptSection& section, wxString& warnings,
                            qbBuildConfigurations* configurations, wxStringTables* tables, qbProject* project);

// The application's global string tables, which "globalstrings" keys and personalised batch
// builds change; none until the application installs them.
void SetScriptGlobalStringTables(wxStringTables* tables);
wxStringTables* GetScriptGlobalStringTables();
