#pragma once

// A speech or encoder program started directly with an argument list (no shell), its standard
// input from a file, its output and errors into files, and killed when it hangs.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <sys/types.h>

class wxTTSChildProcess
{
public:
    wxTTSChildProcess() = default;
    ~wxTTSChildProcess();
    wxTTSChildProcess(const wxTTSChildProcess&) = delete;
    wxTTSChildProcess& operator=(const wxTTSChildProcess&) = delete;

    // False when the program could not be started; an empty input file means none.
    bool Start(const wxArrayString& arguments, const wxString& inputFile, const wxString& outputFile,
               const wxString& errorFile);
    // Whether the program still runs; collects its exit once it has ended.
    bool IsRunning();
    // Waits up to the given time; false when the program still runs then.
    bool Wait(int timeoutMilliseconds);
    void Kill();
    pid_t GetPid() const { return m_pid; }
    // The exit status, or minus the signal that ended the program.
    int GetExitStatus() const { return m_exitStatus; }
    bool WasKilled() const { return m_killed; }

private:
    pid_t m_pid = 0;
    bool m_running = false;
    bool m_killed = false;
    int m_exitStatus = -1;
};

// Appends the lines a program wrote to its output file, then those of its error file marked
// "*** ", leaving out blank error lines; then removes both files.
void wxTTSCollectProgramOutput(const wxString& outputFile, const wxString& errorFile, wxArrayString& lines);
