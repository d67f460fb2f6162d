#include "support/TestSession.h"

#include "support/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quobe::test {

namespace {

// Large enough for every dialog and the main window at the sizes the program restores.
constexpr const char* kScreen = "1600x1200x24";
constexpr int kStartSeconds = 20;

std::string TemporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// Waits a little for the process to end by itself; answers true when it has been reaped.
bool ReapWithin(pid_t pid, int milliseconds)
{
    for (int waited = 0; waited <= milliseconds; waited += 20) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        usleep(20 * 1000);
    }
    return false;
}

} // namespace

PrivateTestSession::~PrivateTestSession()
{
    StopServer();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool PrivateTestSession::Start(std::string& error)
{
    std::string pattern = TemporaryRoot() + "/quobe-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "could not make a private folder in " + TemporaryRoot() + ": " + std::strerror(errno);
        return false;
    }
    m_folder = name.data();
    const std::pair<const char*, const char*> folders[] = {{"HOME", "home"},
                                                           {"XDG_CONFIG_HOME", "config"},
                                                           {"XDG_DATA_HOME", "data"},
                                                           {"XDG_CACHE_HOME", "cache"},
                                                           {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, folder] : folders) {
        const std::string path = m_folder + "/" + folder;
        if (!MakeFolder(path)) {
            error = "could not make " + path + ": " + std::strerror(errno);
            return false;
        }
        setenv(variable, path.c_str(), 1);
    }
    // The desktop's settings daemon and accessibility bus are the user's, shared by every process
    // of theirs: a test keeps its settings in memory and talks to no bus.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");

    // A developer may watch the tests on their own display instead.
    const char* shared = std::getenv("QUOBE_TEST_USE_DISPLAY");
    if (shared && *shared && std::getenv("DISPLAY")) {
        m_display = std::getenv("DISPLAY");
        return true;
    }
    return StartServer(error);
}

bool PrivateTestSession::StartServer(std::string& error)
{
    // The server names the display it took on the pipe: asking it for a free one cannot race with
    // the servers of the other tests starting at the same moment, as guessing a number would.
    int numberPipe[2];
    if (pipe(numberPipe) != 0) {
        error = std::string("could not make a pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("could not start Xvfb: ") + std::strerror(errno);
        close(numberPipe[0]);
        close(numberPipe[1]);
        return false;
    }
    if (pid == 0) {
        // A test that crashes or is killed at its time limit takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(numberPipe[0]);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        const std::string fd = std::to_string(numberPipe[1]);
        // -noreset: the server stays as it is when its last client leaves (a program test's
        // program and window manager come and go), rather than resetting under the next one.
        // -r: no key repeats. On a busy machine a typed key's release can come later than the
        // repeat delay, and the server then types the letter twice ("woork" for "work").
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", kScreen, "-nolisten", "tcp",
               "-noreset", "-r", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(numberPipe[1]);
    m_server = pid;

    std::string number;
    pollfd waiting{numberPipe[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        const int ready = poll(&waiting, 1, kStartSeconds * 1000);
        if (ready <= 0)
            break;
        char buffer[32];
        const ssize_t got = read(numberPipe[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(numberPipe[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r'))
        number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        error = "Xvfb did not start (is the xvfb package installed?)";
        StopServer();
        return false;
    }
    m_display = ":" + number;
    setenv("DISPLAY", m_display.c_str(), 1);
    return true;
}

void PrivateTestSession::StopServer()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    if (!ReapWithin(m_server, 3000)) {
        kill(m_server, SIGKILL);
        ReapWithin(m_server, 3000);
    }
    m_server = 0;
}

bool CaptureDisplay(const std::string& file)
{
    ChildOptions options;
    options.noInput = true;
    options.output = "/dev/null";
    ChildProcess import("/usr/bin/import", {"-window", "root", file}, options);
    return import.WaitForExit(30) && import.Status() == 0;
}

} // namespace quobe::test
