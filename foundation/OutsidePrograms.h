#pragma once

// Running outside programs and collecting what they print. A command line is split into
// arguments with the toolkit's quoting rules and the program is started directly, never through
// a shell, so that a path or keyword value in a command cannot add commands of its own.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

// The arguments of a command line: blanks separate them, double or single quotes group them and
// a backslash escapes the next character.
wxArrayString SplitCommandLine(const wxString& command);

// Whether the program of the argument list can be started: a path that names an executable file,
// or a bare name found in one of the folders of PATH.
bool CanStartProgram(const wxArrayString& arguments);

// Runs the command and waits for it, with logging off and the busy cursor shown. Every output
// line and then every error line is appended to messages followed by "\n", and to lines when
// given. When the program cannot be started, a non-empty failure text is appended the same way
// and the result is false; any exit status gives true, and is handed back in exitStatus (-1 when
// the program did not start).
bool RunCommandCaptured(const wxString& command, const wxString& failureText, wxString& messages,
                        wxArrayString* lines = nullptr, int* exitStatus = nullptr);

// Where the lines of outside programs run around a build go: the log window, once the main
// window installs its writer; the toolkit's log until then.
using qbLogWindowWriter = std::function<void(const wxString& line)>;
void SetLogWindowWriter(qbLogWindowWriter writer);
void WriteToLogWindow(const wxString& line);

// A pre- or post-compile command: runs it and waits, putting every output line and then every
// error line into the log window. A ".quobescript" file is a script, which only the script
// runner may run: it is refused with a log line. False for an empty command, a program that
// cannot be started, or a refused script.
bool RunCommandOrScript(const wxString& command);
