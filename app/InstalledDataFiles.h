#pragma once

// What a start copies from the folders installed with the program into the user's own folders,
// so that the writer can edit templates and alphabets and keep the edits across versions.

#include <wx/string.h>

struct qbInstalledDataFolders {
    // Holds "Backgrounds", "Templates", "Alphabets" and "Samples" as installed.
    wxString m_programFolder;
    wxString m_userDataFolder;
    // The samples' copy among the writer's documents.
    wxString m_documentsSamplesFolder;
};

// On the first run of a version, or when the user data folder or one of its folders is missing,
// fills them from the program's: backgrounds and samples replace what is there, templates and
// alphabets keep the writer's files. The standard find and replace presets are installed when the
// writer has none. Failed copies are logged and the rest goes on.
void InstallDataFiles(const qbInstalledDataFolders& folders, bool firstRunOfThisVersion);
