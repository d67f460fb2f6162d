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

// A folder of this process's own in the temporary folder: "name-PID", or "name-PID-number" for one
// of several at once, so that two programs at work at the same time never share one. Empty when
// there is no temporary folder: the shared system folder never stands in for it, as a name others
// can guess is one they can plant a link at. Whatever is left of the folder when the program ends
// is removed then.
wxString GetProcessTemporaryFolder(const wxString& name, int number = 0);
// The same folder, made afresh with mode 0700 (what an earlier program of the same id left there
// goes first); empty when it cannot be made.
wxString MakeProcessTemporaryFolder(const wxString& name, int number = 0);
