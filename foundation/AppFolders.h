#pragma once

// Where book generation, import and export put their intermediate files.

#include <wx/string.h>

#include <functional>

// The user's private temporary folder inside the system's (TMPDIR, TMP, TEMP, else the platform
// default): made with mode 0700 when missing. Other users can read and replace what lies in a
// shared temporary folder, so one that exists as a symbolic link, as something other than a
// folder, or owned by another user is refused: the result is empty and error (when given) says
// why. Without a trailing separator.
wxString GetPrivateTemporaryFolder(wxString* error = nullptr);

// The advanced setting "Temporary folder": a custom folder, which may hold "%DOCUMENTFOLDER%"
// and "%TEMPFOLDER%". The application installs the reader at start-up; none means no setting.
void SetTemporaryFolderSetting(std::function<wxString()> reader);

// The folder for intermediate build files: the custom folder of the setting, made when missing,
// else the private temporary folder; a custom folder that cannot be made gives a warning and the
// private folder. Empty only when the private folder is refused (the error is logged).
wxString GetTemporaryFolder();

// A new folder of this process's own in the temporary folder, "name-PID-XXXXXX" with a random end
// chosen so that nothing stood there before, made with mode 0700: two programs at work at the same
// time never share one, even when they share a custom temporary folder. Removed when the program ends
// if still there. Empty, with error (when given) saying why, when it cannot be made: the shared system
// folder never stands in for a refused private one, as a name others can guess is one they can plant
// a link at.
wxString MakeProcessTemporaryFolder(const wxString& name, wxString* error = nullptr);

// The folder made empty for this user alone (mode 0700 when made): a folder of this user's that
// stands there is emptied, anything else there (a symbolic link, a file, another user's folder) is
// refused and left as it is. False, with error (when given) saying why; an empty name says that there
// is no temporary folder.
bool MakeEmptyFolder(const wxString& folder, wxString* error = nullptr);
