#pragma once

// What the Helpers page says about an outside program beyond whether it runs: where it was
// found, the version it reports, and the Debian package it comes with when it is missing.
// Nothing here installs anything: the user is told which package to install.

#include <wx/process.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>

struct qbHelperProgram
{
    // The program looked for on PATH when the field is empty; empty for none.
    const char* standardProgram;
    // The Debian package that brings it; empty when Debian has none.
    const char* debianPackage;
    // What makes it print its version; empty when it prints none.
    const char* versionArgument;
};

// The program a command line runs: its first word, or the quoted text at its start.
wxString ProgramOfCommand(const wxString& command);
// The first line with text of a program's output, at most 100 characters.
wxString VersionLineOf(const wxString& output);
// The line under a field, from what was typed: where the program is, or what is missing and the
// package to install. folder fields name a folder holding the standard program.
wxString DescribeHelperProgram(const wxString& text, bool folder, const qbHelperProgram& program);

// Which Debian package to install for the program; empty when Debian has none.
wxString HelperProgramPackageHint(const qbHelperProgram& program);

// Runs the command line with the version argument added, without waiting, and hands back the version line (empty when it
// printed none, or failed). A program that has not ended within the time allowed is stopped. Cancel before
// the owner goes: the probe then ends on its own.
class qbHelperProgramProbe : public wxProcess
{
public:
    using Result = std::function<void(qbHelperProgramProbe*, const wxString&)>;

    // Null when the program cannot be started.
    static qbHelperProgramProbe* Start(const wxString& command, const wxString& argument, Result result,
                                       int timeoutMs = 10000);
    void Cancel();
    void OnTerminate(int pid, int status) override;

private:
    explicit qbHelperProgramProbe(Result result);
    void OnTimeout(wxTimerEvent& event);

    Result m_result;
    long m_pid = 0;
    wxTimer m_timer;
};
