#include "launcher/LauncherCommand.h"

#include <wx/cmdline.h>
#include <wx/log.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

qbLauncherCommand qbParseLauncherArgument(const wxString& text)
{
    qbLauncherCommand command;
    const size_t plus = text.find(wxT('+'));
    if (plus == wxString::npos) {
        command.program = text;
        return command;
    }
    command.program = text.substr(0, plus);
    wxString parameters = text.substr(plus + 1);
    parameters.Replace(wxT("+"), wxT(" "));
    command.parameters = wxCmdLineParser::ConvertStringToArgs(parameters, wxCMD_LINE_SPLIT_DOS);
    return command;
}

namespace {

// The bytes the system gets for a text, in the conversion the toolkit used to
// read our own command line: what came in as bytes goes out as the same
// bytes, whatever the locale. False when the text cannot be represented, so
// that no argument is silently replaced by an empty one.
bool ToNative(const wxString& text, std::string& native)
{
    if (text.empty()) {
        native.clear();
        return true;
    }
    const wxCharBuffer buffer = text.mb_str(wxConvLocal);
    if (!buffer.data() || buffer.length() == 0)
        return false;
    native.assign(buffer.data(), buffer.length());
    return true;
}

bool IsDocument(const std::string& program)
{
    if (program.find('/') == std::string::npos)
        return false;
    struct stat info;
    if (stat(program.c_str(), &info) != 0)
        return false;
    return !S_ISREG(info.st_mode) || access(program.c_str(), X_OK) != 0;
}

// Starts argv[0] with the given arguments; 0 and errno-like code on failure.
pid_t Spawn(const std::vector<std::string>& args, int& error)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    // What we inherited from our own caller (its database, sockets, locks)
    // is no business of the programs we start, least of all of the last one,
    // which outlives us.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : 0;
}

void WaitForEnd(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool qbStartLauncherCommand(const qbLauncherCommand& command, bool wait)
{
    if (command.program.empty()) {
        wxLogError(wxT("No program to run in a launcher argument."));
        return false;
    }

    std::vector<std::string> args(1);
    if (!ToNative(command.program, args[0])) {
        wxLogError(wxT("Cannot start \"%s\": the name cannot be converted for the system."), command.program);
        return false;
    }

    const bool document = IsDocument(args[0]);
    if (document) {
        if (!command.parameters.empty())
            wxLogWarning(wxT("\"%s\" is not a program: its parameters are ignored."), command.program);
        // A relative path such as "-x/y" must not be read as an option.
        if (args[0][0] == '-')
            args[0].insert(0, "./");
        args.insert(args.begin(), "xdg-open");
    } else {
        for (const wxString& parameter : command.parameters) {
            args.emplace_back();
            if (!ToNative(parameter, args.back())) {
                wxLogError(
                    wxT("Cannot start \"%s\": the parameter \"%s\" cannot be converted for the system."),
                    command.program, parameter);
                return false;
            }
        }
    }

    int error = 0;
    const pid_t pid = Spawn(args, error);
    if (pid == 0) {
        if (document)
            wxLogError(wxT("Cannot open \"%s\" with xdg-open: %s"), command.program, wxSysErrorMsgStr(error));
        else
            wxLogError(wxT("Cannot start \"%s\": %s"), command.program, wxSysErrorMsgStr(error));
        return false;
    }
    if (wait)
        WaitForEnd(pid);
    return true;
}
