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

// The data folder the previous major version used: every "Quobe 3" and "quobe3" of the path
// (exactly as written) with the version before. Empty when the path names neither.
wxString PreviousVersionDataFolder(const wxString& dataFolder);

// The writer's customisations (auto-replacements, commands, galleries, presets, string tables and
// the rest) copied from the previous version's data folder into this one, where this one has no
// file of that name yet: a file the writer already has in this version wins. Made when missing.
void MigrateDataFiles(const wxString& previousFolder, const wxString& currentFolder);

// Where the formatting sample project is: 0 the program folder, 1 the samples among the writer's
// documents, 2 the samples in the user data folder, 3 the first of 1 and 2 that exists, else 0.
wxString SampleProjectPath(int which, const wxString& programFolder, const wxString& documentsFolder,
                           const wxString& dataFolder);
