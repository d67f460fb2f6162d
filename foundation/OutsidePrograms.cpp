/*
 * Starts outside programs, waits for them and collects the lines they print. Command strings go
 * through SplitCommandLine; RunAndCapture then checks the program, runs it and reads its two
 * streams into separate arrays. RunCommandCaptured joins those lines into one text,
 * RunArgumentsCaptured returns them as they are, and RunCommandOrScript sends them to the shared
 * log writer. When they are joined or logged, standard output comes before error output, whatever
 * order the program wrote them in.
 */
#include "foundation/OutsidePrograms.h"

#include "foundation/PathUtils.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include <vector>

namespace {

qbLogWindowWriter& LogWriter()
{
    // Created on first use, so it is ready even for calls made while other static objects are
    // being set up. It stays empty until SetLogWindowWriter fills it.
    static qbLogWindowWriter writer;
    return writer;
}

bool IsExecutableFile(const wxString& path)
{
    // A folder can carry the execute permission too, so the path must first prove to be a file.
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
}

void ReadLines(wxInputStream* stream, wxArrayString& lines)
{
    if (!stream)
        return;
    wxTextInputStream text(*stream, " \t", wxConvUTF8);
    while (true) {
        const wxString line = text.ReadLine();
        // A last line without a line break arrives together with Eof and must still be kept. Blank
        // lines before the end are kept as well, because Eof is not yet set for them.
        if (stream->Eof() && line.empty())
            break;
        lines.Add(line);
    }
}

// Runs the arguments synchronously; the exit status, or -1 when nothing was started.
long RunAndCapture(const wxArrayString& arguments, wxArrayString& output, wxArrayString& errors,
                   int flags = wxEXEC_SYNC)
{
    if (arguments.empty() || !CanStartProgram(arguments))
        return -1;
    // The vector holds bare pointers into the strings of the arguments, which must stay unchanged
    // until wxExecute returns. The null added at the end marks where the list stops.
    std::vector<const wchar_t*> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.wc_str());
    argv.push_back(nullptr);

    wxProcess process;
    process.Redirect();
    // Redirect has to come before this call, or there would be no streams to read. The call is
    // synchronous, so the program has ended by the time they are read.
    const long status = wxExecute(argv.data(), flags, &process);
    ReadLines(process.GetInputStream(), output);
    ReadLines(process.GetErrorStream(), errors);
    return status;
}

bool IsScriptFile(const wxString& command)
{
    wxString path = command;
    path.Trim(true).Trim(false);
    // The length test keeps a lone quote out, which both begins and ends with a quote and would
    // make the length less 2 wrap around.
    if (path.length() >= 2 && path.StartsWith("\"") && path.EndsWith("\""))
        path = path.Mid(1, path.length() - 2);
    return GetFileExtension(path).Lower() == "quobescript";
}

} // namespace

wxArrayString SplitCommandLine(const wxString& command)
{
    // Unix rules let quotes hold an argument together: java -jar "a b.jar" gives the three
    // arguments java, -jar and a b.jar.
    return wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
}

bool CanStartProgram(const wxArrayString& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return false;
    const wxString& program = arguments[0];
    // A name with a slash is used as a path and never looked up in PATH.
    if (program.Contains("/"))
        return IsExecutableFile(program);
    return !FindProgramInPath(program).empty();
}

wxString FindProgramInPath(const wxString& name)
{
    wxString path;
    if (name.empty() || name.Contains("/") || !wxGetEnv("PATH", &path))
        return wxString();
    // The null escape character turns off wxSplit's default backslash escaping, so folder names
    // containing a backslash stay whole. The first folder with a match wins.
    for (const wxString& folder : wxSplit(path, ':', '\0')) {
        if (!folder.empty() && IsExecutableFile(folder + "/" + name))
            return folder + "/" + name;
    }
    return wxString();
}

bool RunCommandCaptured(const wxString& command, const wxString& failureText, wxString& messages,
                        wxArrayString* lines, int* exitStatus)
{
    wxLogNull noLog;
    // The busy cursor needs a display; a run without one goes without it.
    const bool showBusy = wxTheApp && wxTheApp->IsGUI();
    if (showBusy)
        wxBeginBusyCursor();

    wxArrayString output;
    wxArrayString errors;
    const long status = RunAndCapture(SplitCommandLine(command), output, errors);
    // Lines are appended, so text already in messages and lines is kept.
    for (const wxArrayString* list : {&output, &errors}) {
        for (const wxString& line : *list) {
            messages += line + "\n";
            if (lines)
                lines->Add(line);
        }
    }
    if (showBusy)
        wxEndBusyCursor();
    if (exitStatus)
        *exitStatus = static_cast<int>(status);
    // Only a program that did not start counts as a failure. One that ends with status 2 still
    // gives true, and the caller learns of the 2 through exitStatus.
    if (status == -1) {
        if (!failureText.empty())
            messages += failureText + "\n";
        return false;
    }
    return true;
}

int RunArgumentsCaptured(const wxArrayString& arguments, wxArrayString& output, wxArrayString& errors,
                         bool quickQuery)
{
    wxLogNull noLog;
    // With wxEXEC_NOEVENTS no events are handled during the wait, so no other handler can run in
    // between, but the interface stands still; hence it is kept for quick queries.
    return static_cast<int>(
        RunAndCapture(arguments, output, errors, quickQuery ? wxEXEC_SYNC | wxEXEC_NOEVENTS : wxEXEC_SYNC));
}

wxString DefaultEpubCheckCommand()
{
    return "java -Xss1024k -jar \"/usr/share/java/epubcheck.jar\"";
}

bool GetCalibreToolPath(const wxString& tool, const wxString& calibreFolder, wxString& path,
                        wxString& message)
{
    // On failure the path is left as it was. Only the folder is checked, not whether the tool
    // exists in it.
    if (calibreFolder.empty() || !wxFileName::DirExists(calibreFolder)) {
        message = _("Please enter the location of the Calibre folder on the Helpers page of the preferences.");
        return false;
    }
    path = calibreFolder.EndsWith("/") ? calibreFolder + tool : calibreFolder + "/" + tool;
    return true;
}

void SetLogWindowWriter(qbLogWindowWriter writer)
{
    // An empty writer brings back the wxLogMessage output.
    LogWriter() = std::move(writer);
}

void WriteToLogWindow(const wxString& line)
{
    if (LogWriter())
        LogWriter()(line);
    else
        wxLogMessage("%s", line);
}

bool RunCommandOrScript(const wxString& command)
{
    if (command.empty())
        return false;
    if (IsScriptFile(command)) {
        WriteToLogWindow(wxString::Format(
            _("The script %s was not run: scripts cannot be run around a build yet."), command));
        return false;
    }
    wxArrayString output;
    wxArrayString errors;
    const long status = RunAndCapture(SplitCommandLine(command), output, errors);
    for (const wxString& line : output)
        WriteToLogWindow(line);
    for (const wxString& line : errors)
        WriteToLogWindow(line);
    // The exit status is not otherwise looked at: a command that started gives true even if it
    // reports an error.
    if (status == -1) {
        WriteToLogWindow(wxString::Format(_("Sorry, the command %s could not be started."), command));
        return false;
    }
    return true;
}
