/*
 * Compiles a list of build configurations in turn, either once or once per line of a data file
 * whose fields are first written into a string table. RunBatchBuild checks the settings, finds or
 * adds the target table and reads the records; then, for a record, it fills the table and
 * compiles, after AdjustConfiguration has brought the configuration into line with the
 * personalised run. RunState carries the project, settings, host and variable names between the
 * two. Changes to the table and the configurations outlast the run, while the choice of current
 * configuration is put back at the end.
 */
#include "build/qbBatchBuild.h"

#include "build/qbBookBuilder.h"
#include "foundation/StringHelpers.h"
#include "foundation/TextFiles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"
#include "project/qbQuobeProjectData.h"
#include "ui/wxStringTable.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

// The static object is made on the first call and handed out by reference, so a caller that writes
// to it changes what later callers read.
qbBatchBuildSettings& qbGetBatchBuildSettings()
{
    static qbBatchBuildSettings settings;
    return settings;
}

// The tests run in order and the first fault wins: a missing data file is reported even when the
// variables are empty too. For the file only existence is tested here; its content is first looked
// at by ReadRecords.
wxString ValidatePersonalisation(const qbBatchBuildSettings& settings)
{
    if (settings.m_dataFilename.empty() || !wxFileName::FileExists(settings.m_dataFilename))
        return _("Please specify a valid data file.");
    if (settings.m_fieldSeparator.empty())
        return _("Please specify a field separator character.");
    if (settings.m_variables.empty())
        return _("Please specify comma-separated variables that will be assigned to the fields in each record.");
    if (settings.m_stringTableName.empty())
        return _("Please specify the table that will receive the fields.");
    return wxString();
}

namespace {

// The data file's lines in the encoding its bytes say; none when it cannot be read.
wxArrayString ReadRecords(const wxString& path)
{
    wxString encoding = GuessTextFileEncoding(path);
    std::unique_ptr<wxMBConv> conv;
    if (!encoding.empty())
        conv = std::make_unique<wxCSConv>(encoding);
    // Without a guessed encoding the C library's locale conversion is used. The cast gives both
    // arms the same base type, so the chosen converter is passed by reference.
    const wxString text = LoadTextFileLines(path, conv ? *conv : static_cast<const wxMBConv&>(wxConvLibc));
    // The zero escape character switches off wxSplit's backslash escaping, so a backslash at the
    // end of a line stays part of the record.
    wxArrayString lines = wxSplit(text, '\n', '\0');
    // A file ending in a line break splits into one empty piece too many: "a\nb\n" gives "a", "b"
    // and "", and the last is dropped. Blank lines elsewhere stay and are skipped by
    // RunBatchBuild.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// An option value of "(none)" counts as no tables, so it is not carried into the joined list as a
// table name. Splitting and joining both work without escapes, which means a table name must not
// contain "|".
wxArrayString TableList(const wxString& value)
{
    if (value.empty() || value == "(none)")
        return wxArrayString();
    return wxSplit(value, '|', '\0');
}

// Whether the book file name holds a variable, directly or through a string-table entry whose
// value holds one.
bool IsPersonalName(qbProject& project, const qbBuildConfiguration& configuration, const wxString& name,
                    const wxArrayString& variables)
{
    for (const wxString& variable : variables)
        if (name.Contains("%" + variable + "%"))
            return true;
    // The table in force comes back through result or, when that stays null, in the local table,
    // so both must be considered before reading entries.
    wxStringTable table;
    const wxStringTable* result = nullptr;
    project.GetConfigurationStringTable(table, result, &configuration, false);
    const wxStringTable& entries = result ? *result : table;
    for (size_t i = 0; i < entries.GetCount(); ++i) {
        if (!name.Contains("%" + entries.GetName(i) + "%"))
            continue;
        // One level of indirection is followed: with the variable NAME, the file name "%OUT%" is
        // personal if the entry OUT holds "%NAME%.epub", but not if OUT only names a further entry
        // that does.
        for (const wxString& variable : variables)
            if (entries.GetValue(i).Contains("%" + variable + "%"))
                return true;
    }
    return false;
}

// Holds references, so it must not outlive the arguments of the RunBatchBuild call that made it.
struct RunState
{
    qbProject& project;
    qbBatchBuildSettings& settings;
    qbBatchBuildHost& host;
    wxArrayString variables;
    // Cleared when the user answers No, which silences the file name question for the rest of the
    // run, not just for one configuration.
    bool ask = true;
};

// Makes the configuration use the target table, replace strings and write a book file of its own
// for each record. False when the user cancelled the run.
bool AdjustConfiguration(RunState& run, qbBuildConfiguration& configuration)
{
    qbQuobeProjectData& data = run.project.GetProjectData();
    // Copied before the first edit below, because the edits go straight into the project's
    // configuration and the undo command needs the earlier state.
    const qbBuildConfigurations snapshot(data.m_configurations);
    int changes = 0;
    const wxString name = configuration.GetName();
    const wxString option = run.settings.m_stringTableIsGlobal ? "Global string table" : "Project string table";
    wxArrayString tables = TableList(configuration.GetString(option));
    // The comparison respects case. The target goes to the end of the list: "A|B" with the target
    // "Data" becomes "A|B|Data".
    if (tables.Index(run.settings.m_stringTableName, true) == wxNOT_FOUND) {
        tables.Add(run.settings.m_stringTableName);
        configuration.SetString(option, wxJoin(tables, '|', '\0'));
        run.host.Log(wxString::Format(_("Added table %s to configuration %s."), run.settings.m_stringTableName, name));
        ++changes;
    }
    if (!configuration.GetBool("Replace strings in content")) {
        configuration.SetBool("Replace strings in content", true);
        run.host.Log(wxString::Format(_("Enabled 'Replace strings in content' in configuration %s."), name));
        ++changes;
    }
    bool cancelled = false;
    if (!run.variables.empty()) {
        wxString bookName = configuration.GetString("Book file name");
        const wxString& pattern = run.settings.m_bookFileNamePattern;
        // An empty pattern leaves the configuration's own name in place. A pattern that is adopted
        // still goes through the test below, so one without a variable also leads to the question.
        if (!pattern.empty() && pattern != bookName) {
            configuration.SetString("Book file name", pattern);
            bookName = pattern;
            run.host.Log(wxString::Format(_("Set 'Book file name' to '%s' in configuration %s."), pattern, name));
            ++changes;
        }
        if (run.ask && !IsPersonalName(run.project, configuration, bookName, run.variables)) {
            const wxFileName file(bookName);
            // The variable goes between name and extension: "Book.epub" with the first variable
            // NAME becomes "Book_%NAME%.epub".
            wxString suggestion = wxFileName(file.GetPath(), file.GetName()).GetFullPath();
            if (file.GetPath().empty())
                suggestion = file.GetName();
            suggestion << "_%" << run.variables[0] << "%";
            if (file.HasExt())
                suggestion << "." << file.GetExt();
            const int answer = run.host.Ask(
                wxString::Format(_("The 'Book file name' option for configuration %s is '%s' and has no custom "
                                   "keywords. Therefore the same file will be overwritten for each record.\nUse "
                                   "'%s' instead?"),
                                 name, bookName, suggestion));
            if (answer == wxYES) {
                run.host.Log(
                    wxString::Format(_("Set 'Book file name' to '%s' in configuration %s."), suggestion, name));
                configuration.SetString("Book file name", suggestion);
                // Stored as the pattern too, so later configurations in the run take the accepted
                // name in the branch above and, as it holds a variable, raise no question.
                run.settings.m_bookFileNamePattern = suggestion;
                run.host.SetBookFileNamePattern(suggestion);
                ++changes;
            } else if (answer == wxNO) {
                run.ask = false;
            } else {
                cancelled = true;
            }
        }
    }
    // Reached after a cancel as well, so edits made before the question are still marked as
    // modified and submitted for undo.
    if (changes > 0) {
        run.project.SetModified(true);
        // Only the configurations are filled in, which matches the single flag set on the scope.
        qbQuobeProjectData before;
        before.m_configurations = snapshot;
        qbProjectUndoScope scope;
        scope.SetFlag(qbPROJECT_CHANGE_CONFIGURATIONS);
        run.project.SubmitPropertiesCommand(before, scope, _("Edit Configuration") + " " + name, true, nullptr,
                                            nullptr);
    }
    return !cancelled;
}

} // namespace

qbBatchBuildResult RunBatchBuild(qbProject& project, const wxArrayString& checked, qbBatchBuildSettings& settings,
                                 wxStringTables* globalTables, qbBatchBuildHost& host, wxWindow* parent)
{
    qbBatchBuildResult result;
    RunState run{project, settings, host, {}, true};
    wxArrayString records;
    wxStringTable* target = nullptr;
    // These checks come before the run counts as started: a return from here leaves started false
    // and no build messages opened.
    if (settings.m_applyData) {
        const wxString fault = ValidatePersonalisation(settings);
        if (!fault.empty()) {
            host.ShowMessage(fault);
            return result;
        }
        wxStringTables* collection = settings.m_stringTableIsGlobal ? globalTables
                                                                    : &project.GetProjectData().m_stringTables;
        // A caller may pass no global tables; the project's own collection then receives the
        // fields, even if the settings ask for a global table.
        if (!collection)
            collection = &project.GetProjectData().m_stringTables;
        target = collection->FindTable(settings.m_stringTableName);
        if (!target)
            target = collection->AddTable(wxStringTable(settings.m_stringTableName));
        records = ReadRecords(settings.m_dataFilename);
        if (records.empty()) {
            host.ShowMessage(wxString::Format(_("Sorry, could not open file %s."), settings.m_dataFilename));
            return result;
        }
        // Variable names may be separated by the field separator or by a comma, semicolon or bar,
        // so "NAME;CITY" gives two names. The records themselves are split by the field separator
        // alone.
        wxString delimiters = settings.m_fieldSeparator + ",;|";
        run.variables = TokenizeTrimmed(settings.m_variables, delimiters);
    }
    // Stored before the test for an empty list, so that an empty selection is remembered as well.
    settings.m_rememberedConfigurations = wxJoin(checked, '|', '\0');
    if (checked.empty())
        return result;
    result.started = true;

    // Paired with EndBuildMessages after the loops. The loops therefore leave by break, since a
    // return from inside them would skip the closing call and the restoring of the current
    // configuration.
    project.BeginBuildMessages();
    if (settings.m_clearLogBeforeCompile)
        host.ClearLog();
    qbBuildConfiguration* current = project.GetCurrentConfiguration();
    const wxString currentName = current ? current->GetName() : wxString();
    qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    const size_t passes = settings.m_applyData ? records.size() : 1;
    // Only a cancel ends this loop early. A failed compile ends the remaining configurations of
    // its own record, and the next record is still tried.
    for (size_t pass = 0; pass < passes && !result.cancelled; ++pass) {
        wxArrayString toBuild = checked;
        wxString label;
        if (settings.m_applyData) {
            const wxString line = wxString(records[pass]).Trim(true).Trim(false);
            if (line.empty())
                continue;
            const wxArrayString fields = TokenizeTrimmed(line, settings.m_fieldSeparator);
            // Pairs fields with variables up to the end of the shorter list: with NAME and CITY,
            // the third field of a record is ignored.
            for (size_t i = 0; i < fields.size() && i < run.variables.size(); ++i) {
                target->SetString(run.variables[i], fields[i]);
                // A field assigned to the variable CONFIG can pick the configuration for its
                // record. If the project has one of that name, it replaces the checked list,
                // whether or not it was checked; otherwise the checked list stands.
                if (run.variables[i] == "CONFIG" && configurations.FindConfiguration(fields[i]))
                    toBuild = wxArrayString(1, &fields[i]);
            }
            if (!fields.empty())
                label = fields[0];
            host.Log(_("Processing") + " " + line);
        }
        int n = 1;
        for (const wxString& name : toBuild) {
            const int index = configurations.FindIndex(name);
            // A name the project does not hold is passed over and does not count as a failure.
            if (index < 0)
                continue;
            qbBuildConfiguration* configuration = configurations.GetItem(index);
            const wxString shown = label.empty() ? name : label + "/" + name;
            host.ShowStatus(wxString::Format(_("Compiling configuration %s (%d of %d)..."), shown, n,
                                             int(toBuild.size())));
            project.SetCurrentConfigurationIndex(index);
            if (settings.m_applyData && !AdjustConfiguration(run, *configuration)) {
                result.cancelled = true;
                break;
            }
            if (!qbBookBuilder(project).Compile(wxArrayInt(), configuration, nullptr, wxString(), false, parent,
                                                nullptr)) {
                result.succeeded = false;
                break;
            }
            ++result.books;
            ++n;
        }
    }
    // Put back by name. If nothing was current at the start, there is nothing to restore.
    if (!currentName.empty())
        project.SetCurrentConfiguration(currentName);
    project.EndBuildMessages();
    if (result.cancelled)
        return result;
    if (result.succeeded)
        host.ShowStatus(_("Finished successfully.") + " " + wxString::Format(_("Compiled %d books."), result.books));
    else
        host.ShowStatus(_("There was a problem. Please see log window for details."));
    return result;
}
