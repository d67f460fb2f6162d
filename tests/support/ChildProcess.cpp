/*
 * Starts a program with posix_spawn and follows it until it is reaped. The constructor prepares
 * environment, arguments and redirections; a failed start leaves m_pid at 0, which the other
 * methods take as no child. WaitForExit, IsRunning and Kill go through Reap, which alone sets
 * m_exited and m_status; after that the pid is neither signalled nor waited for again, since the
 * system may reuse it.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quobe::test {

std::string BuiltProgramPath(const std::string& folder, const std::string& name)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return std::string();
    wxFileName path(wxString::FromUTF8(std::string(self, static_cast<size_t>(length))));
    // Two steps up leave the test's own folder and its parent: /x/build/tests/unit/ with folder
    // "app" and name "tool" gives /x/build/app/tool.
    path.AppendDir(wxT(".."));
    path.AppendDir(wxT(".."));
    path.AppendDir(wxString::FromUTF8(folder));
    path.SetFullName(wxString::FromUTF8(name));
    path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return std::string(path.GetFullPath().utf8_str().data());
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildOptions& options)
    : m_output(options.output)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Removal comes before the additions, so a name in both lists ends up with the given value.
    for (const std::string& name : options.removed)
        variables.erase(name);
    for (const auto& [key, value] : options.environment)
        variables[key] = value;
    std::vector<std::string> envText;
    for (const auto& [key, value] : variables)
        envText.push_back(key + "=" + value);
    // Pointers are taken only once envText is complete, because growing the vector could move the
    // strings they point into.
    std::vector<char*> envp;
    for (std::string& text : envText)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    std::vector<std::string> argText{options.programName.empty() ? program : options.programName};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : argText)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // Sharing one open file keeps a single write position, so output and errors do not
        // overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 2, 1);
    }
    if (options.noInput)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Actions run in order: a relative output path is opened from our folder, before the child
    // changes to its own.
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    const int error = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << strerror(error);
        m_pid = 0;
    }
}

ChildProcess::~ChildProcess()
{
    Kill();
}

void ChildProcess::Kill()
{
    if (m_pid > 0 && !m_exited) {
        kill(m_pid, SIGKILL);
        // SIGKILL cannot be caught, so this blocking wait collects the child and leaves no zombie.
        Reap(0);
    }
}

bool ChildProcess::Reap(int flags)
{
    int status = 0;
    if (waitpid(m_pid, &status, flags) != m_pid)
        return false;
    m_exited = true;
    // Exit code 3 gives 3; death by a signal gives -1.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool ChildProcess::WaitForExit(int seconds)
{
    // Polls every 10 ms, so 2 seconds means up to 200 tries; with 0 the child is not polled at
    // all.
    for (int i = 0; i < seconds * 100 && m_pid > 0 && !m_exited; ++i) {
        if (!Reap(WNOHANG))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_exited;
}

bool ChildProcess::IsRunning()
{
    if (m_pid <= 0 || m_exited)
        return false;
    // Finding the child ended also reaps it, so Status() is valid afterwards.
    return !Reap(WNOHANG);
}

std::string ChildProcess::Output() const
{
    std::ifstream in(m_output);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace quobe::test
