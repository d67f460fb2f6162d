#pragma once

// Document > Copy Documents: documents of any open project, the current one too, are copied into
// the current project as one undoable step. Book sections and pages go where the user is in the
// Content folder, fonts and media under Resources, other notes under Scraps; folders themselves
// are not copied. Links among the copies name the copies.

#include "framework/tsDocument.h"

class qbProject;

// Where book sections and pages go for the document selected in the navigator: the selection when
// it is a folder, else its folder, or with asChildren the selected section itself; the Content
// folder when that is not inside it.
tsDocument* CopyDocumentsDestination(qbProject& project, tsDocument* selected, bool asChildren);

// The number of documents copied.
int CopyDocumentsIntoProject(qbProject& project, const tsDocumentList& documents, tsDocument* destination);

// The command: asks which documents, with the choice to make them children of the selected
// section. False when there was no writable project or selection, or the user cancelled.
bool RunCopyDocumentsCommand();
