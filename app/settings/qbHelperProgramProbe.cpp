/*
 * Turns what was typed for an outside program into a line of text, and runs such a program to
 * learn its version. DescribeHelperProgram only looks at the file system, while a probe starts the
 * program without waiting for it. Start finds the program, launches it and arms a timer;
 * OnTerminate later reads the redirected output, passes the version line to the callback and
 * deletes the probe. A timeout only kills the program, so that path ends in OnTerminate too.
 */
#include "app/settings/qbHelperProgramProbe.h"

#include "app/settings/qbSettings.h"
#include "foundation/OutsidePrograms.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <vector>

namespace {

const size_t MaxOutputBytes = 4096;
const size_t MaxVersionLength = 100;

// Bytes that are not valid UTF-8 convert to an empty string, so they are then taken one byte per
// character and still give something to show. The limit is tested before each read of up to 512
// bytes, so the result can pass 4096 by a little.
wxString ReadSome(wxInputStream* stream)
{
    std::string bytes;
    char buffer[512];
    while (stream && stream->CanRead() && bytes.size() < MaxOutputBytes) {
        stream->Read(buffer, sizeof buffer);
        const size_t count = stream->LastRead();
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    return text.empty() ? wxString::From8BitData(bytes.data(), bytes.size()) : text;
}

// Where a program named without a folder is found; a path as it is.
wxString Locate(const wxString& program)
{
    if (program.Contains(wxS("/")))
        return wxFileName::FileExists(program) ? program : wxString();
    return FindProgramInPath(program);
}

} // namespace

wxString ProgramOfCommand(const wxString& command)
{
    wxString program = command;
    program.Trim(true).Trim(false);
    // "/opt/my tools/x" -q gives /opt/my tools/x; without the quotes the cut comes at the first
    // blank and leaves /opt/my.
    if (program.StartsWith(wxS("\"")))
        return program.Mid(1).BeforeFirst('"');
    return program.BeforeFirst(' ');
}

wxString VersionLineOf(const wxString& output)
{
    wxStringTokenizer lines(output, wxS("\r\n"), wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim(true).Trim(false);
        if (line.empty())
            continue;
        // 97 characters and three dots make exactly 100.
        if (line.length() > MaxVersionLength)
            line = line.Left(MaxVersionLength - 3) + wxS("...");
        return line;
    }
    return wxString();
}

wxString DescribeHelperProgram(const wxString& text, bool folder, const qbHelperProgram& program)
{
    const wxString standard = program.standardProgram;
    const wxString package = program.debianPackage;
    wxString typed = text;
    typed.Trim(true).Trim(false);
    if (typed.empty()) {
        const wxString found = standard.empty() ? wxString() : Locate(standard);
        if (!found.empty())
            return wxString::Format(_("Not set; found on this computer: %s"),
                                    folder ? wxFileName(found).GetPath() : found);
        if (!package.empty())
            return wxString::Format(_("Not set. It comes with the Debian package %s."), package);
        return _("Not set.");
    }
    if (folder) {
        const wxString inside = wxFileName(typed, standard).GetFullPath();
        if (!standard.empty() && wxFileName::IsFileExecutable(inside))
            return wxString::Format(_("Found: %s"), inside);
    } else {
        const wxString found = Locate(ProgramOfCommand(qbSettings::ExpandAppDir(typed)));
        if (!found.empty() && wxFileName::IsFileExecutable(found))
            return wxString::Format(_("Found: %s"), found);
    }
    return HelperProgramPackageHint(program);
}

wxString HelperProgramPackageHint(const qbHelperProgram& program)
{
    if (!*program.debianPackage)
        return wxString();
    return wxString::Format(_("It comes with the Debian package %s."), program.debianPackage);
}

qbHelperProgramProbe::qbHelperProgramProbe(Result result) : wxProcess(wxPROCESS_REDIRECT), m_result(std::move(result))
{
    m_timer.Bind(wxEVT_TIMER, &qbHelperProgramProbe::OnTimeout, this);
}

qbHelperProgramProbe* qbHelperProgramProbe::Start(const wxString& command, const wxString& argument,
                                                  Result result, int timeoutMs)
{
    wxArrayString words = wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
    if (words.empty())
        return nullptr;
    const wxString found = Locate(words[0]);
    if (found.empty() || !wxFileName::IsFileExecutable(found))
        return nullptr;
    words[0] = found;
    if (!argument.empty())
        words.Add(argument);
    // The argument array keeps paths with blanks whole.
    std::vector<wxScopedCharBuffer> bytes;
    std::vector<const char*> arguments;
    for (const wxString& word : words)
        bytes.push_back(word.utf8_str());
    // These pointers belong to the buffers in bytes, which therefore have to stay alive until
    // wxExecute returns.
    for (const wxScopedCharBuffer& word : bytes)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    auto* probe = new qbHelperProgramProbe(std::move(result));
    probe->m_pid = wxExecute(arguments.data(), wxEXEC_ASYNC, probe);
    if (probe->m_pid <= 0) {
        delete probe;
        return nullptr;
    }
    // Closes the program's standard input, so that one that reads from it meets the end of input
    // instead of waiting.
    probe->CloseOutput();
    probe->m_timer.StartOnce(timeoutMs);
    return probe;
}

// The program is not stopped here: the probe lives on until it ends or the timer kills it, and
// without a callback OnTerminate then just deletes the probe.
void qbHelperProgramProbe::Cancel()
{
    m_result = nullptr;
    Detach();
}

void qbHelperProgramProbe::OnTimeout(wxTimerEvent&)
{
    if (m_pid > 0)
        wxProcess::Kill(static_cast<int>(m_pid), wxSIGKILL);
}

void qbHelperProgramProbe::OnTerminate(int, int status)
{
    m_timer.Stop();
    if (m_result) {
        // A program that failed printed its complaint, not its version.
        wxString output;
        if (status == 0) {
            output = ReadSome(GetInputStream());
            // The line break keeps the last line of standard output apart from the first of the
            // error output, which counts only when the former has no text.
            output << wxS("\n") << ReadSome(GetErrorStream());
        }
        // The callback gets a probe that is about to be deleted, so the owner has to drop its
        // pointer during this call.
        m_result(this, VersionLineOf(output));
    }
    delete this;
}
