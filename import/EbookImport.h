#pragma once

// E-books into a project: an Epub, a comic archive or a text bundle is unpacked and read by the
// Epub reader into a working folder, its content files become documents (book sections nested by
// their level in the table of contents, font documents), its notes footnotes, and, as the user's
// Epub import options say, its cover a cover design and its metadata the project's.

#include "build/ebEpubGenerator.h"
#include "project/ebBasicInfo.h"
#include "project/ebEpubOptions.h"
#include "project/ebNavMap.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class qbImportedNotes;
class qbLinkResolutionContext;
class qbProject;
class qbQuobeProjectData;
class tsDocument;
class wxProgressNotifier;
class wxTextOutputStream;

// What the reader delivered for one book: its metadata, its unpacked files (below the base folder
// of the file locations, which the import owns), its options and its table of contents.
struct qbImportedBook
{
    wxString m_path;
    ebBasicInfo m_basicInfo;
    ebFileLocations m_fileLocations;
    ebEpubOptions m_epubOptions;
    ebNavMap m_navMap;
    // The pictures and style sheets found in the unpacked book, full paths.
    wxArrayString m_imageFiles;
    wxArrayString m_styleSheetFiles;
    bool m_deleteWorkingFolder = true;
};

// A new folder to unpack the e-book at path into, of this process's own in the program's temporary
// folder; empty, with a message naming the book and the cause, when none can be made.
wxString MakeEbookImportFolder(const wxString& path, wxArrayString& messages);

// Reads the book into the working folder, emptied or made for this user alone (a link or another
// user's folder there is refused, never followed). False, with the messages that say why
// (each beginning "Sorry," and naming the file), when the book cannot be read; messages may hold
// warnings (files of the book that were left out) also when it could.
bool ReadEbookForImport(const wxString& path, const wxString& workingFolder, qbImportedBook& book,
                        wxArrayString& messages);

// The content files of the book as documents under the parent (the Content folder when none), in
// the book's order, nested by their levels. True.
bool ImportEbookContent(qbProject& project, wxProgressNotifier* notifier, qbQuobeProjectData& importData,
                        const qbImportedBook& book, qbImportedNotes* notes, qbLinkResolutionContext& context,
                        tsDocument* parent);

// After every content file is in: the book's table of contents becomes the project's, a fixed
// layout gives the project its page size, and note references whose notes stand in other files
// become footnotes holding them, the converted note elements removed. True.
bool FinishEbookImport(qbProject& project, qbQuobeProjectData& importData, const qbImportedBook& book,
                       qbImportedNotes* notes);

// One e-book into the open project, as the Import command does it for each book chosen. The errors
// are shown to the user here. True when the book was read.
bool ImportEbook(qbProject& project, const wxString& path, wxProgressNotifier* notifier,
                 qbQuobeProjectData& importData, qbLinkResolutionContext& context);

// The book's metadata as a text document under Scraps.
void AddEbookMetadataNote(qbProject& project, const qbImportedBook& book, qbQuobeProjectData& importData);

// The same for the Import command, which reports for itself: the refusal (beginning "Sorry," and
// naming the file) and what was left out go into messages. The settings are those of the run.
bool ImportEbookWithMessages(qbProject& project, const wxString& path, wxProgressNotifier* notifier,
                             const qbQuobeProjectData& settings, qbLinkResolutionContext& context,
                             wxString& messages);

// One line of the metadata note: the field's label, ": " and its values.
void WriteMetadataNoteLine(wxTextOutputStream& stream, const ebMetaDataElement& element);
