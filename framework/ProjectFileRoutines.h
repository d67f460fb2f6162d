#pragma once

// Small routines the organizer, the explorer and the document dialogs share: what kind of file a
// path names, and the documents of a subtree by class.

#include "framework/tsDocument.h"

#include <wx/arrstr.h>
#include <wx/string.h>

enum
{
    // A project or a script.
    qbFILE_KIND_PROJECT = 0,
    qbFILE_KIND_SPEECH_ARCHIVE = 2,
    qbFILE_KIND_OTHER = 3
};

// By the extension, in any case: "quobe" and "quobescript" are projects, "sparch" speech archives.
int GetFileKind(const wxString& path);

// The root and the documents below it in tree order whose class is registered under one of the
// names (every document when the list is empty), with their titles. True when any was collected.
bool CollectDocuments(tsDocument* root, const wxArrayString& classNames, tsDocumentList& documents,
                      wxArrayString& titles);
