#pragma once

// The parts of a book that are generated from the rest of the project (the endnotes page, the
// tables of contents, the index, fields and numbering) and the update that brings them up to date:
// on request with Update Book Sections, and by itself before every book generation.

#include "framework/tsDocument.h"

class qbBuildConfiguration;
class qbProject;
class wxRichTextFootnoteArray;
class wxRichTextFootnotesInfo;
class wxRichTextStyleSheet;

// What an update rebuilds; the update dialog fills it from its check boxes.
struct qbUpdateOptions
{
    bool contents = false;
    bool customContents = false;
    bool index = false;
    bool endnotes = false;
    bool bibliography = false;
    bool fields = false;
    bool drawings = false;
    // Existing images of drawings are made again, not only the missing ones.
    bool overwriteImages = false;
};

// The progress task every step of the update reports in.
extern const char* const kUpdateDocumentTask;

// Gathers the notes of the listed book sections in book order, numbering them for the endnotes
// page: sections whose guide type is "toc", "index" or "notes", or that the configuration's
// section tags leave out, give none. Numbers run on across sections only in endnotes mode with
// book-wide numbering. A section whose notes were renumbered is stored and marked modified.
// Answers the number of notes collected.
int CollectEndnotes(const tsDocumentList& documents, wxRichTextFootnoteArray& notes,
                    const wxRichTextFootnotesInfo& settings, wxRichTextStyleSheet* styleSheet,
                    qbProject* project, const qbBuildConfiguration* configuration);

// Every generation of a book first brings the sections the project marks for automatic rebuilding
// up to date (a read-only project is left as it is). Called once at start-up.
void InstallAutomaticBookUpdate();
