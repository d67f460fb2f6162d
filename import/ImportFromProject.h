#pragma once

// Import from Project: chosen settings of another project file, and the documents of its Content
// and Resources folders, come into the current project. The settings change is one undoable step
// "Import from Project"; copied documents are a "Copy Documents" step of their own. The other file
// is only ever read.

#include "project/qbProjectImportOptions.h"

#include <wx/string.h>

class qbProject;

// The windows that show a project's properties, around an import: the editor palette lets go of
// the project before it (releaseProject) and takes it again after, refreshing its favourites; the
// find dialog reloads its presets when they came in, and the book panel shows the project
// (showProject). None of those windows exists yet: the application installs what refreshes them
// once they do, and until then nothing is called.
struct qbProjectImportWindows
{
    void (*releaseProject)() = nullptr;
    void (*showProject)(qbProject& project, bool findPresetsTaken) = nullptr;
};
void SetProjectImportWindows(const qbProjectImportWindows& windows);

// False, with the "Sorry," message naming the file in error and the project unchanged, when the
// file cannot be opened as a project.
bool ImportFromProject(qbProject& project, const wxString& path, const qbProjectImportOptions& options,
                       wxString& error);

// The command: the options dialog, the question whether to go on, then the import. False when
// there was no writable project or the user stopped it.
bool RunImportFromProjectCommand();
