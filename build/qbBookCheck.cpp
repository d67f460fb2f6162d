// Checking a built Epub with the outside validator and turning its report into build messages.

#include "foundation/OutsidePrograms.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "ui/wxProgressNotifier.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include <memory>

namespace {

// How many of the checker's last error lines a message without a verdict quotes.
const size_t kQuotedErrorLines = 5;

// Lets "$APPDIR$" and "%APPDIR%" name the program's folder in a command.
wxString ExpandAppFolder(const wxString& command)
{
    // A command without either placeholder comes back unchanged, so the program's own path is
    // looked up only when it is needed.
    if (!command.Contains("$APPDIR$") && !command.Contains("%APPDIR%"))
        return command;
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxString expanded = command;
    expanded.Replace("$APPDIR$", folder);
    expanded.Replace("%APPDIR%", folder);
    return expanded;
}

// The command line as the log shows it: arguments with blanks or quotes in double quotes.
wxString DisplayCommandLine(const wxArrayString& arguments)
{
    // The result is only text for reading. The checker is started from the argument array itself,
    // so quoting here has no effect on what runs.
    wxString line;
    for (const wxString& argument : arguments) {
        if (!line.empty())
            line += " ";
        // An empty argument is quoted too and shows as "", since it would otherwise vanish between
        // two blanks.
        if (argument.empty() || argument.find_first_of(" \t\"'\\$") != wxString::npos) {
            wxString quoted = argument;
            // Backslashes must be doubled before quotes are escaped. The argument a"b becomes
            // a\"b; in the other order the backslash just added for the quote would itself be
            // doubled.
            quoted.Replace("\\", "\\\\");
            quoted.Replace("\"", "\\\"");
            line += "\"" + quoted + "\"";
        } else {
            line += argument;
        }
    }
    return line;
}

// Why the checker cannot be started, naming what is missing, where it was looked for and the
// package that provides it; empty when it can be.
wxString FindMissingChecker(const wxArrayString& arguments)
{
    // The array must not be empty. RunEpubCheck returns on an empty command before it gets here.
    const wxString& program = arguments[0];
    // Only the file name is compared, and only its beginning, so /usr/bin/java counts as Java just
    // as a plain java does.
    const bool isJava = wxFileName(program).GetFullName().StartsWith("java");
    if (!CanStartProgram(arguments)) {
        wxString where;
        // A program given with a slash is a path of its own, so the message names that path; a
        // bare name is reported with the folders of PATH instead.
        if (program.Contains("/"))
            where = program;
        else if (!wxGetEnv("PATH", &where) || where.empty())
            where = _("(PATH is empty)");
        else
            where = wxString::Format(_("the folders of PATH (%s)"), where);
        if (isJava)
            return wxString::Format(
                _("Java (%s) was not found in %s. Please install a Java runtime, such as the "
                  "Debian package openjdk-17-jre-headless."),
                program, where);
        return wxString::Format(_("The checker program %s was not found in %s."), program, where);
    }
    // With java -jar /x/epubcheck.jar the index is 1 and argument 2 is tested as a file. The size
    // test keeps a command that ends in -jar from reading past the array.
    const int jar = arguments.Index("-jar");
    if (jar != wxNOT_FOUND && size_t(jar) + 1 < arguments.size() &&
        !wxFileName::FileExists(arguments[jar + 1]))
        return wxString::Format(_("The EpubCheck program %s was not found. Please install the Debian package "
                                  "epubcheck."),
                                arguments[jar + 1]);
    return wxString();
}

// Replaces runs of blank lines the way the log has always shown the report: three line feeds
// become one, then two become one, each in a single pass.
wxString CollapseBlankLines(wxString text)
{
    // Four line feeds become two here and one in the next step. Five become three and then two, so
    // a long run can still leave one blank line.
    text.Replace("\n\n\n", "\n");
    text.Replace("\n\n", "\n");
    return text;
}

// Gives the last non-blank lines, at most count of them, trimmed and in their original order. It
// walks backwards and inserts each line at the front; blank lines are skipped without counting.
// The result is empty when there is nothing but blank lines.
wxString LastLines(const wxArrayString& lines, size_t count)
{
    wxArrayString kept;
    for (size_t i = lines.size(); i > 0 && kept.size() < count; --i) {
        wxString line = lines[i - 1];
        line.Trim(true).Trim(false);
        if (!line.empty())
            kept.Insert(line, 0);
    }
    // The null escape character turns off wxJoin's escaping, so the lines are joined exactly as
    // they stand.
    return wxJoin(kept, '\n', '\0');
}

// Whether the run ended with a verdict the report's messages can be trusted for; otherwise the
// reason. The checker ended on its own, printed its summary, the summary agrees with what was
// read, and the exit status agrees with the summary.
bool HasVerdict(int status, const wxArrayString& lines, const ebEpubCheckCounts& read, wxString& reason)
{
    ebEpubCheckCounts summary;
    // RunEpubCheck calls this only for a checker that did start, so the -1 for a failed start does
    // not arrive here and other negative values are taken as a signal.
    if (status < 0) {
        reason = _("it was ended by a signal");
        return false;
    }
    if (!ReadEpubCheckSummary(lines, summary)) {
        reason = _("it printed no summary");
        return false;
    }
    // A difference means that some report lines were not understood or were lost. If the summary
    // counts 3 errors and 2 were read, the messages are incomplete and there is no verdict.
    if (summary != read) {
        reason = wxString::Format(
            _("its summary counts %d fatal errors, %d errors and %d warnings, but %d, %d "
              "and %d were read"),
            summary.fatals, summary.errors, summary.warnings, read.fatals, read.errors, read.warnings);
        return false;
    }
    // Warnings alone must go with exit status 0. Two errors with status 0, or four warnings and no
    // errors with status 1, are both contradictions.
    if ((summary.fatals + summary.errors > 0) != (status != 0)) {
        reason = _("its exit status does not agree with its summary");
        return false;
    }
    // True means that the report can be relied on, not that the book is free of errors: a run with
    // 3 errors that all agree also ends here.
    return true;
}

} // namespace

// Adds one error to the project's messages so that a check without a result is not mistaken for a
// book without errors. A status of -1 means the checker never ran, and the text then leaves out
// the exit status.
void qbBookBuilder::AddNoVerdictMessage(int status, const wxString& reason, const wxArrayString& errorLines)
{
    // The reasons from HasVerdict have no full stop while those from FindMissingChecker do, so one
    // is added only where it is lacking.
    wxString cause = reason;
    if (!cause.EndsWith("."))
        cause += ".";
    wxString text =
        status == -1 ? wxString::Format(_("EpubCheck gave no verdict: %s"), cause)
                     : wxString::Format(_("EpubCheck gave no verdict (exit status %d): %s"), status, cause);
    const wxString last = LastLines(errorLines, kQuotedErrorLines);
    if (!last.empty())
        text += " " + _("Its last lines were:") + "\n" + last;
    ebEpubError message(ebEpubError::Error, text);
    message.SetSource(ebEpubError::SourceProgram);
    message.SetTip(
        _("The book has not been checked. Check that Java and EpubCheck are installed and that the "
          "checker command in the setting \"Files/EpubCheckCommand\" is right, then check the book "
          "again. A very large book may need more stack for the checker (the option -Xss of Java)."));
    message.FormatPrefix();
    m_project.AddBuildMessage(message);
}

bool qbBookBuilder::CheckEbook(qbBuildConfiguration* configuration, bool standalone)
{
    std::unique_ptr<wxProgressNotifier> notifier;
    // wxTheApp is null when there is no application object, so it is tested before IsGUI is
    // called. Without a window the notifier stays null, which RunEpubCheck accepts.
    if (!qbBuildHost::Get().IsQuietRun() && wxTheApp && wxTheApp->IsGUI()) {
        // Progress dialog flags: hidden at the end, elapsed and estimated time; no cancel button.
        const int flags = 28;
        notifier = std::make_unique<wxStandardProgressNotifier>(
            wxString::Format(_("Checking Ebook content for %s..."), m_project.GetName()), _("Checking Ebook"), flags,
            wxTheApp->GetTopWindow());
        wxProgressNotifierTask* task = notifier->AddTask("Check Ebook");
        task->SetShare(2);
        task->SetMessage(_("Checking Ebook"));
        notifier->Start();
    }
    // RunEpubCheck only borrows the notifier. It has many early returns, so the dialog is ended
    // here, in one place for all of them.
    const bool result = RunEpubCheck(configuration, notifier.get(), standalone);
    if (notifier)
        notifier->End();
    return result;
}

// Returns true only when the checker ran and HasVerdict accepted its report. The early returns
// before the start leave the project's build messages as they were and do not show them; from the
// start onwards both outcomes pass through the filtering at the end.
bool qbBookBuilder::RunEpubCheck(qbBuildConfiguration* configuration, wxProgressNotifier* notifier,
                             bool standalone)
{
    if (!configuration)
        return false;
    qbBuildHost& host = qbBuildHost::Get();
    const wxString failureText =
        _("Sorry, the checker command could not be launched.") + " " +
        wxString::Format(
            _("Please set it in the setting \"%s\"; EpubCheck is the Debian package epubcheck, and "
              "a Java runtime must also be installed."),
            "Files/EpubCheckCommand");
    const wxString command = ExpandAppFolder(host.GetEpubCheckCommand());

    // A batch run is never asked this question. The choice about showing it again is stored only
    // if the user goes on; declining returns before SetPrompt.
    if (configuration->IsKindleTarget() && !host.IsBatchRun() &&
        host.ShouldPrompt("CheckMobipocketWarning")) {
        bool displayNextTime = true;
        if (!host.AskWithDisplayNextTime(
                _("EpubCheck may generate spurious errors because optimised Kindle files have special "
                  "syntax.\n\n"
                  "You may prefer to switch to the Epub configuration and check that instead.\n\nContinue "
                  "anyway?"),
                displayNextTime))
            return false;
        host.SetPrompt("CheckMobipocketWarning", displayNextTime);
    }

    const int kindleMode = host.GetKindleGenerationMode();
    if (configuration->IsFormatEnabled("mobi") && !configuration->IsFormatEnabled("epub") &&
        kindleMode != 2) {
        // Both answers end the check. Switching the format on does not create the file, so the
        // book has to be compiled before it can be checked.
        if (host.AskYesNo(
                _("To check a Kindle file, switch on \"Generate Epub\" in the configuration in addition "
                  "to \"Generate Kindle\".\n\nNote that this will override a previously generated epub "
                  "so you may wish to use unique output names.\n\nSwitch \"Generate Epub\" on now?"))) {
            configuration->SetFormatEnabled("epub", true);
            m_project.SetModified(true);
            host.ShowInformation(_("OK, now compile again before clicking Check."));
        }
        return false;
    }
    if (!configuration->ProducesEpubFile(kindleMode)) {
        host.ShowInformation(
            _("Please choose a configuration that generates epub. Show the Control Panel from the "
              "View menu to select a configuration."));
        return false;
    }
    const wxArrayString arguments = SplitCommandLine(command);
    if (arguments.empty()) {
        host.LogMessage(failureText, true);
        return false;
    }
    const wxString bookPath = m_project.GetBookFilePath(configuration, "epub");
    if (!wxFileName::FileExists(bookPath)) {
        host.LogMessage(
            wxString::Format(_("*** %s was not found. Please compile the .epub file first."), bookPath),
            true);
        return false;
    }
    if (notifier) {
        wxProgressNotifierTask* task = notifier->AddTask("Check Ebook");
        notifier->StartTask(task);
        if (!notifier->Update(0, _("Checking Ebook with EpubCheck..."), nullptr))
            return false;
    }

    // The book path is added after the command was split, so blanks in it cannot break it into
    // several arguments. The plain arguments are kept for FindMissingChecker.
    wxArrayString commandLine = arguments;
    commandLine.Add(bookPath);
    host.LogMessage(_("--------------------- Starting Epub Checking ---------------------"), false);
    host.LogMessage(_("Starting EpubCheck..."), false);
    if (host.GetVerbosity() == 2)
        host.LogMessage(DisplayCommandLine(commandLine), false);

    const wxString missing = FindMissingChecker(arguments);
    wxArrayString output;
    wxArrayString errors;
    // A checker known to be missing is not started and gets the same -1 as a failed start, so one
    // branch below handles both.
    const int status = missing.empty() ? RunArgumentsCaptured(commandLine, output, errors) : -1;

    bool result = false;
    if (status != -1) {
        // The findings come on standard error and the summary on standard output.
        wxArrayString lines = errors;
        // The findings and the summary go into one list because HasVerdict looks for the summary
        // in the same lines from which the messages were read.
        for (const wxString& line : output)
            lines.Add(line);
        wxString report;
        for (const wxString& line : lines)
            report << line << "\n";
        // Blank lines are collapsed in the log text only; the messages are read from the untouched
        // lines.
        if (!report.empty())
            host.LogMessage(CollapseBlankLines(report), false);
        host.LogMessage(_("Finished epub checking."), false);

        // A check on its own replaces the earlier messages, while a check within a build adds to
        // them. Clearing must come before anything is appended, or the new findings would be lost.
        if (standalone) {
            m_project.GetBuildMessages().Clear();
            m_project.GetAllBuildMessages().Clear();
        }
        ebEpubErrors found;
        ebEpubCheckCounts counts;
        found.AddEpubCheckMessages(lines, bookPath, true, &counts);
        m_project.GetBuildMessages().AppendErrors(found);
        m_project.GetAllBuildMessages().AppendErrors(found);
        m_project.SuppressKindleBookmarkMessages(configuration);
        wxString reason;
        result = HasVerdict(status, lines, counts, reason);
        // Findings already read stay in the lists beside this message. Only the standard error
        // lines are passed on for quoting, not the summary output.
        if (!result)
            AddNoVerdictMessage(status, reason, errors);
    } else {
        host.LogMessage(_("*** Sorry, could not start the Epub checker.") + "\n" +
                            (missing.empty() ? failureText : missing + " " + failureText),
                        true);
        // The old messages go here as well, so that results of an earlier check do not stand
        // beside the news that this one did not run.
        if (standalone) {
            m_project.GetBuildMessages().Clear();
            m_project.GetAllBuildMessages().Clear();
        }
        AddNoVerdictMessage(-1, missing.empty() ? wxString(_("it could not be started")) : missing,
                            wxArrayString());
        if (!host.IsBatchRun())
            host.ShowHelpTopic("KB0267");
    }
    // Filtering comes after both branches have added their messages and before the list is shown,
    // so the display matches the chosen verbosity.
    m_project.FilterBuildMessages(host.GetVerbosity());
    if (standalone)
        host.ShowBuildMessages(&m_project, bookPath, wxString(), false);
    return result;
}
