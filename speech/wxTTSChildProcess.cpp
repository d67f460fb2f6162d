/*
 * Runs one outside program at a time, with its three standard streams tied to files, and keeps
 * track of how it ended. Start launches it, IsRunning and Wait poll it, and Kill ends it by force;
 * m_running stays true until the exit has been collected with waitpid, which can happen once per
 * process. The object can be started again after that.
 */
#include "speech/wxTTSChildProcess.h"

#include "speech/wxTTSTransformer.h"

#include <wx/filename.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

wxTTSChildProcess::~wxTTSChildProcess()
{
    // Leaves neither a running program nor an uncollected exit behind when the object goes away.
    if (m_running)
        Kill();
}

bool wxTTSChildProcess::Start(const wxArrayString& arguments, const wxString& inputFile, const wxString& outputFile,
                              const wxString& errorFile)
{
    if (arguments.empty() || m_running)
        return false;
    std::vector<std::string> storage;
    for (const wxString& argument : arguments)
        storage.push_back(argument.utf8_string());
    // Pointers are taken in a second pass, once storage has stopped growing: a reallocation would
    // move the strings and leave earlier pointers dangling.
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const std::string input = inputFile.empty() ? std::string("/dev/null") : inputFile.utf8_string();
    const std::string output = outputFile.empty() ? std::string("/dev/null") : outputFile.utf8_string();
    const std::string errors = errorFile.empty() ? std::string("/dev/null") : errorFile.utf8_string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    // Mode 0600 lets only the user read a newly made file; text from an earlier run is cut off.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // The path form for anything with a folder in it; a bare name is looked up in PATH.
    const int result = storage[0].find('/') != std::string::npos
                           ? posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                           : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The spawn functions return an error number and do not report through errno. The fields
    // change only after success, so a failed start keeps the previous run's result.
    if (result != 0)
        return false;
    m_pid = pid;
    m_running = true;
    m_killed = false;
    m_exitStatus = -1;
    return true;
}

bool wxTTSChildProcess::IsRunning()
{
    if (!m_running)
        return false;
    int status = 0;
    // With WNOHANG, 0 means still running, the pid means ended and now collected, and a negative
    // value means no status could be had. An exit code of 3 is kept as 3, an end by signal 15 as
    // -15.
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0)
        return true;
    m_running = false;
    if (done < 0)
        m_exitStatus = -1;
    else if (WIFEXITED(status))
        m_exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        m_exitStatus = -WTERMSIG(status);
    return false;
}

bool wxTTSChildProcess::Wait(int timeoutMilliseconds)
{
    // The steady clock keeps the limit right when the system time is changed. The program is
    // checked before the time, so a timeout of 0 still makes one check; a timeout leaves the
    // program running, for the caller to kill.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (IsRunning())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void wxTTSChildProcess::Kill()
{
    if (!m_running)
        return;
    // The exit is not collected yet, so the pid cannot have passed to another process. The
    // blocking wait that follows is repeated when a signal interrupts it.
    kill(m_pid, SIGKILL);
    m_killed = true;
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    m_running = false;
    m_exitStatus = -SIGKILL;
}

// Call it after the program has ended, since the files are removed even when they could not be
// read. The trimmed copy serves only the blank test: an error line "  failed" is added as "***
// failed", with its spaces, and blank output lines are kept.
void wxTTSCollectProgramOutput(const wxString& outputFile, const wxString& errorFile, wxArrayString& lines)
{
    for (const wxString* name : {&outputFile, &errorFile})
    {
        if (name->empty())
            continue;
        wxArrayString read;
        if (wxTTSReadLines(*name, read))
            for (const wxString& line : read)
            {
                wxString trimmed = line;
                trimmed.Trim();
                if (name == &errorFile && !trimmed.empty())
                    lines.Add("*** " + line);
                else if (name == &outputFile)
                    lines.Add(line);
            }
        if (wxFileName::FileExists(*name))
            wxRemoveFile(*name);
    }
}
