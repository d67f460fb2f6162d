#pragma once

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quobe::test {

// One of our programs as the build puts it beside the tests: build/<folder>/<name>
// when the tests run from build/tests/<anything>/.
std::string BuiltProgramPath(const std::string& folder, const std::string& name);

// How a child is started: `environment` adds to or replaces our own environment
// after the variables in `removed` are dropped.
struct ChildOptions
{
    std::map<std::string, std::string> environment;
    std::vector<std::string> removed;
    // The child's working folder; ours when empty.
    std::string folder;
    // Standard output and errors both go into this file, started afresh.
    std::string output;
    // Standard input from /dev/null instead of ours.
    bool noInput = false;
    // The program's own name as it sees it (argv[0]); the program path when empty.
    std::string programName;
};

// A started program; it is killed when the object goes, should it still run.
class ChildProcess
{
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ChildOptions& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // True when the program ended within the time.
    bool WaitForExit(int seconds);
    bool IsRunning();
    void Kill();
    // The exit code, -1 while running or when ended by a signal.
    int Status() const { return m_status; }
    pid_t Pid() const { return m_pid; }
    // What the program wrote so far.
    std::string Output() const;

private:
    bool Reap(int flags);

    pid_t m_pid = 0;
    bool m_exited = false;
    int m_status = -1;
    std::string m_output;
};

} // namespace quobe::test
