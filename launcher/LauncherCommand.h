#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// One argument of the launcher, taken apart: the program to run and the
// arguments it gets.
struct qbLauncherCommand
{
    wxString program;
    wxArrayString parameters;
};

// Reads one launcher argument, "program" or "program+parameters". The first
// "+" ends the program; every later "+" stands for a blank, so a parameter
// text such as "/SUPPRESSMSGBOXES+/SILENT" becomes two arguments. The
// parameter text is then split the way the toolkit splits a command line
// (blanks and tabs separate, double quotes group and are removed), so
// "prog+\"a+b\"+c" gives the arguments "a b" and "c". Nothing here is ever
// interpreted by a shell.
qbLauncherCommand qbParseLauncherArgument(const wxString& text);

// Starts the command's program directly (no shell, the program name searched
// on PATH when it holds no "/"), and when wait is set blocks until it has
// ended. A path naming an existing file that cannot be executed, or a folder,
// is a document: it is handed to the desktop's opener "xdg-open" instead,
// without parameters. Answers whether a process was started; a failure is
// logged.
bool qbStartLauncherCommand(const qbLauncherCommand& command, bool wait);
