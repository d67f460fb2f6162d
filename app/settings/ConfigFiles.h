#pragma once

// The configuration stores the settings live in. A normal installation keeps
// them in the user's configuration folder under the maker's and the
// application's names; a portable one in a settings file of its own choosing.

#include <wx/string.h>

class wxFileConfig;

// $XDG_CONFIG_HOME, or ".config" in the home folder when it is unset or not
// absolute.
wxString GetUserConfigFolder();
// The file of the user's settings: <configuration folder>/<vendor>/<application>.conf.
wxString GetUserConfigFile(const wxString& appName, const wxString& vendorName);

// Opens the settings file; the caller owns the object. A file that is missing
// starts empty and damaged lines are passed over; one that cannot be read (a
// folder, no permission) is reported in a warning, and the object starts
// empty and saves nothing, so every setting takes its default. Values are stored with escapes and read
// without expanding environment variables.
wxFileConfig* OpenSettingsFile(const wxString& path);
// The user's settings file, its folder created when missing.
wxFileConfig* OpenUserConfig(const wxString& appName, const wxString& vendorName);

// The start-up file of portable use ("startup.cnf"): the settings' location, whether the program
// runs from the external drive, and the drive when one is given. The file is replaced whole or
// left as it was; false when it cannot be written.
bool WriteStartupConfig(const wxString& path, const wxString& configLocation, bool runningFromExternalDrive,
                        const wxString& drive);
