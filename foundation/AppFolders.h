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
