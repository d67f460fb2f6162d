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

// The full path of a program name as the folders of PATH give it; empty when none holds an
// executable file of that name.
wxString FindProgramInPath(const wxString& name);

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

// Runs the program of the argument list, each argument passed exactly as it is, and waits for
// it with logging off. Its output and error lines come back apart. The exit status; -1 when the
// program could not be started, and minus the signal's number when a signal ended it.
// A quick query (a program asked for a list it prints at once) is waited for without handling
// events or disabling the windows meanwhile: a dialog that asks while it opens would otherwise
// be disabled under the window manager, which gives the focus back to the window below.
int RunArgumentsCaptured(const wxArrayString& arguments, wxArrayString& output, wxArrayString& errors,
                         bool quickQuery = false);

// The Epub validator's command line where nothing else is set: the packaged jar on the Java
// runtime, with the larger stack the validator needs for deeply nested books.
wxString DefaultEpubCheckCommand();

// The path of a tool of the converter suite in its folder; false, with a message that names the
// setting to fill, when the folder is empty or does not exist (the path is then untouched).
bool GetCalibreToolPath(const wxString& tool, const wxString& calibreFolder, wxString& path,
                        wxString& message);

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
