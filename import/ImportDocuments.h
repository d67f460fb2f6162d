#pragma once

// The Import command: any mix of outside files comes into the open project as book sections under
// its Content folder, and the links between everything imported are resolved. A file that cannot
// be read is refused with one message naming it and leaves the project as it was; the other files
// still come in. Cancelling the progress dialog puts the project back as it was before the command.

#include "framework/tsDocument.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class qbLinkResolutionContext;
class qbProject;
class qbQuobeProjectData;
class wxProgressNotifier;

// Epub books, comic archives and text bundles come in through this when it is installed; it adds
// what it makes under the Content folder, registers its targets in the context, turns the
// context's collecting on, and puts its messages (a refusal beginning "Sorry,") into `messages`.
// False when the book was refused.
using qbEbookImporter = bool (*)(qbProject& project, const wxString& path, wxProgressNotifier* notifier,
                                 const qbQuobeProjectData& importData, qbLinkResolutionContext& context,
                                 wxString& messages);
void SetEbookImporter(qbEbookImporter importer);
qbEbookImporter GetEbookImporter();

// What one run brought in.
struct qbImportRun
{
    // The document to show afterwards; none when nothing came in.
    tsDocument* lastDocument = nullptr;
    int imported = 0;
    int refused = 0;
    bool cancelled = false;
    // The first document each path became, in the order of the paths; none for a path refused.
    std::vector<tsDocument*> made;
};

// The import settings one file is read with: the project's current configuration's paragraph
// styles and the "Misc/ParseCSS" setting.
void MakeFileImportSettings(qbProject& project, qbQuobeProjectData& data);

// Imports the files in order. Refusals are logged as errors ("Sorry, Quobe could not import %s."
// with the reason), what was left out of a file that came in as warnings. False when the user
// cancelled through the notifier: every document and style the run had added is gone again.
bool ImportFilesIntoProject(qbProject& project, const wxArrayString& paths, wxProgressNotifier* notifier,
                            qbImportRun& run);

// File > Import Document: asks for the files, shows the progress and then the last new document.
// False when there was no writable project, or the user cancelled.
bool RunImportDocumentsCommand();
