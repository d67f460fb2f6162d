#pragma once

// Snapshot files of documents for undo: one document alone (its properties, content and trailing
// data) or a document with all its descendants. Each file is one zlib stream of typed property
// records and the documents' own data. The files are temporary; whoever makes one deletes it.

#include "foundation/wxVariantProperties.h"

#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

class tsDocument;
class tsProject;

// Writes the document's property block (its metadata records and the end record).
bool WriteDocumentProperties(tsProject* project, tsDocument* document, wxOutputStream& stream);
// Reads records up to the end record, appending each; false when a record can't be read before it.
bool ReadDocumentProperties(tsProject* project, wxInputStream& stream, wxVariantArray& properties);

// The single-document layout: property block, content, trailing data. False when the file can't
// be created, when the document writes no content or its trailer fails, or the file can't be
// completed.
bool WriteDocumentSnapshot(tsProject* project, tsDocument* document, const wxString& path);
// Reads a single-document file into an existing document. A damaged or truncated file changes
// nothing and answers false; a content or trailer reader that fails answers false after the
// properties were applied.
bool LoadDocumentSnapshot(tsProject* project, tsDocument* document, const wxString& path);
// A new temporary "undodata" file holding the document's current state (saving its changes first);
// empty, with no file left behind, when it can't be written.
wxString GetDocumentUndoData(tsProject* project, tsDocument* document);

// The document-tree layout: a header with the document count, then each document in pre-order.
bool SaveDocumentTree(tsProject* project, tsDocument* root, const wxString& path);
// The rebuilt tree, not yet known to the project's storage; null, with nothing left over, when
// the file is missing, damaged or truncated or a document can't be made.
tsDocument* LoadDocumentTree(tsProject* project, const wxString& path);

// The document, then each child's tree in child order.
void CollectDocumentTree(tsDocument* document, std::vector<tsDocument*>& documents);
// Puts a rebuilt tree back into the project's storage, saving each document; false at the first
// document that can't be saved.
bool AttachDocumentTree(tsProject* project, tsDocument* document);
// Takes a tree out of the project's storage and clears its project.
bool DetachDocumentTree(tsProject* project, tsDocument* document);
