#pragma once

// The editor windows' view of the program's shortcuts: the favourites menu and the symbol
// shortcuts of the shortcut manager, and the frame's shortcut windows.

// Installed once at start-up, before any editor window runs a command.
void InstallEditorShortcutServices();
