#pragma once

// Files and folders a process writes under names of its own until they are done. Each name holds the
// id of the process, so that what a killed process left can be told from what a running one is still
// writing, and removed once its process is gone.

#include <wx/string.h>

// Whether a process with this id runs on this machine (one we may not signal counts as running).
bool IsProcessRunning(long pid);

// Creates a new, empty hidden staging file beside the target, readable and writable by the owner
// only, named a full stop, the target's name without its extension, a full stop, this process's id,
// "-" and six random letters or digits. Answers its path, or "" when no file could be made.
wxString CreateStagingFile(const wxString& target);

// Removes from the folder the hidden staging files made by CreateStagingFile whose process no
// longer runs, and, when the prefix is not empty, the folders whose names begin with it and end in
// "-" and the id of a process that no longer runs, with all they hold.
void RemoveAbandonedStagingEntries(const wxString& folder, const wxString& folderPrefix = wxString());

// What killed book builds left: the staging files of books beside the book (when a path is given)
// and the build folders ("Build-" names) in the temporary folder.
void RemoveAbandonedBuildFiles(const wxString& bookPath = wxString());
