#pragma once

// The book's sections as a build names and finds them: the file name each section gets in a
// generated book, the lookup of a section by that name, and the sections that have a role in
// the book (title page, contents, index, endnotes, bibliography) found by their guide type.

#include "framework/tsDocument.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <vector>

class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;
class qbTextSectionScrap;
class wxTOCInfo;

// Loads an unloaded, unchanged document for the span of a look at its properties, and puts it
// away again, so that walks over large books do not leave every section in memory.
class LoadedForAMoment
{
public:
    explicit LoadedForAMoment(tsDocument* document) : m_document(document)
    {
        if (!m_document->IsLoaded() && !m_document->IsModified())
            m_loadedHere = m_document->LoadContent() && m_document->IsLoaded();
    }
    ~LoadedForAMoment()
    {
        if (m_loadedHere && !m_document->IsModified())
            m_document->UnloadContent();
    }
    LoadedForAMoment(const LoadedForAMoment&) = delete;
    LoadedForAMoment& operator=(const LoadedForAMoment&) = delete;

private:
    tsDocument* m_document;
    bool m_loadedHere = false;
};

// Names the book sections, storyboards and fixed-layout pages at or below the start document in
// reading order: each name is added to usedNames (and the document id to ids, when given), and
// with store set it becomes the document's generated file name. A section that is not in memory
// is loaded for its properties and put away again. True.
bool AssignSectionFileNames(qbProject& project, tsDocument* start, const qbBuildConfiguration* configuration,
                            wxArrayString& usedNames, int& counter, bool store, wxArrayInt* ids,
                            const wxString& format);

// The project's Content folder, also when the project knows it only by its id; none without one.
tsDocument* FindContentFolder(qbProject& project);

// Every document below the Content folder with its depth; without a Content folder the user is
// told "The Content folder was missing." and the answer is false.
bool GetContentDocuments(qbProject& project, tsDocumentList& list, std::vector<int>& depths);

// The first Content document whose generated file name is exactly the name; none otherwise.
qbRichTextScrap* FindContentDocumentByFileName(qbProject& project, const wxString& name);

// The first book section whose guide type is exactly the guide type; failing that, with a
// title, the first whose title equals it without regard to case.
qbRichTextScrap* FindSectionByGuideType(qbProject& project, const wxString& guideType, const wxString& title);
qbRichTextScrap* FindTitlePage(qbProject& project);
qbRichTextScrap* FindIndexSection(qbProject& project);
qbRichTextScrap* FindEndnotesSection(qbProject& project);
qbRichTextScrap* FindBibliographySection(qbProject& project);
// The contents page of a table: its stored page when that still exists, else the section of the
// table's guide type (and, with the title fallback, of its title). Without a table, the section
// of guide type "toc" (or titled "Table of Contents" with the fallback).
qbRichTextScrap* FindTableOfContentsDocument(qbProject& project, const wxTOCInfo* table,
                                             bool useTitleFallback);

// A new book section in the folder before the given document (at its end without one), with the
// guide type and the matching "Epub type" ("toc", "rearnotes" for "notes", "index"), marked
// loaded, saved at once and listed in the navigator; opened in an editor when show is set. None
// without a folder or when the section cannot be made.
qbTextSectionScrap* CreateSpecialSection(qbProject& project, const wxString& title, const wxString& guideType,
                                         tsDocument* folder, tsDocument* before, bool show = true);
// The contents page goes right after the title page when that lies directly in Content, else at
// the start of Content; its guide type is the table's, or "toc".
qbTextSectionScrap* CreateContentsSection(qbProject& project, const wxString& title, const wxTOCInfo* table,
                                          bool show = true);
// These go at the end of Content.
qbTextSectionScrap* CreateIndexSection(qbProject& project, const wxString& title, bool show = true);
qbTextSectionScrap* CreateEndnotesSection(qbProject& project, const wxString& title, bool show = true);
qbTextSectionScrap* CreateBibliographySection(qbProject& project, const wxString& title, bool show = true);
