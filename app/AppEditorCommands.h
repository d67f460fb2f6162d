#pragma once

// The outside programs that open files by type: read from "commands.dat" in the user's data folder
// when the program starts, with the built-in types added, and written back when it ends. The
// command pop-up's menu identifiers reach the table through the application.

#include <wx/string.h>

class wxEditorCommandManager;
class wxEvtHandler;

// False when a store was there but could not be read whole (the user is told); the built-in types
// are there either way.
bool LoadEditorCommands(const wxString& userDataFolder, wxEvtHandler& application);
// False when the table could not be written; an existing file is then left as it was.
bool SaveEditorCommands(const wxString& userDataFolder);
// The same for a table other than the program's own (the preferences' when they are confirmed).
bool SaveEditorCommands(const wxEditorCommandManager& commands, const wxString& userDataFolder);
void ReleaseEditorCommands();
