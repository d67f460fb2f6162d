#pragma once

// A desktop shortcut on this desktop: a launcher file ("Name.desktop", the freedesktop.org desktop
// entry format) in the user's desktop folder that opens a file with the program. Windows shortcut
// files (".lnk") mean nothing here and are not resolved.

#include <wx/string.h>

namespace quobe::platform {

// The user's desktop folder: XDG_DESKTOP_DIR of "user-dirs.dirs" in the configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), "$HOME" expanded; else ~/Desktop. A value that leaves no
// absolute path, or names the home folder itself, is not taken (the desktop is switched off there).
wxString GetUserDesktopFolder();

// The launcher's file name for a file: the file's name without its extension, with what may not
// stand in a file name ("/", control characters, a leading ".") replaced, and ".desktop". Never a
// path: it stays in the folder it is written to.
wxString MakeDesktopLauncherFileName(const wxString& target);

// The launcher's text: an application entry named after the file that runs the program on it, the
// two paths quoted as the format's Exec key asks. Empty when a path holds a control character,
// which no launcher can carry.
wxString MakeDesktopLauncherText(const wxString& program, const wxString& target);

enum class DesktopLauncherResult
{
    Made,
    // A file of that name is there and replacing it was not allowed.
    Exists,
    Failed,
};

// Writes the launcher into the folder (made when missing), executable by its owner as desktops
// require before they run one; an existing file is replaced only when allowed. The launcher's path
// goes into `path` whatever the result.
DesktopLauncherResult WriteDesktopLauncher(const wxString& folder, const wxString& program, const wxString& target,
                                           bool replace, wxString& path);

} // namespace quobe::platform
