#pragma once

// The editor windows' view of the program's shortcuts: the favourites menu and the symbol
// shortcuts of the shortcut manager, the symbol picker with its favourites, and the frame's
// shortcut windows.

// Installed once at start-up, before any editor window runs a command.
void InstallEditorShortcutServices();

class wxWindow;

// The shortcut editor over the parent, with the command's row chosen (-1 or 0: the first row).
// Changed shortcuts are applied afterwards; with a writable current project the change of its own
// shortcuts is one undoable step. Style shortcuts cannot be edited for a read-only project.
void ShowShortcutEditor(wxWindow* parent, int selectCommand);
