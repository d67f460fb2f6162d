#pragma once

// The parts of a book that are generated from the rest of the project (the endnotes page, the
// tables of contents, the index, fields and numbering) and the update that brings them up to date:
// on request with Update Book Sections, and by itself before every book generation.

#include "framework/tsDocument.h"

#include <vector>

class qbBuildConfiguration;
class qbProject;
class ebNavMap;
class qbQuobeProjectData;
class wxProgressNotifier;
class wxTableOfContents;
class wxWindow;
class wxRichTextFootnoteArray;
class wxRichTextIndexEntries;
class wxRichTextIndexInfo;
class wxTOCInfo;
class wxRichTextFootnotesInfo;
class wxRichTextStyleSheet;
class wxRichTextBibInfo;
class wxRichTextBibRefDB;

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

// Appends the index entries of the listed book sections in book order, each pointing at its place
// ("doc:<section id>,<bookmark>"), and sorts the list: sections whose guide type is "toc" or
// "index", or that the configuration leaves out, give none, nor does content the configuration's
// conditions leave out. Entries without a bookmark get one, and their section is stored. Answers
// the number collected.
int CollectIndexEntries(const tsDocumentList& documents, wxRichTextIndexEntries& entries,
                        const wxRichTextIndexInfo& settings, const qbBuildConfiguration* configuration);

// Fills the map (emptied first) from the headings of the listed sections, each at its depth, and
// picture folders when the settings always add an entry for a section; headings without an
// anchor get a bookmark and their section is stored. Answers the number of entries added, and
// counts the headings a level's style matched.
int CollectContentsEntries(qbProject& project, const tsDocumentList& documents,
                           const std::vector<int>& depths, ebNavMap& map, const wxTOCInfo& settings,
                           int* matchedHeadings = nullptr);
// The title of the table's contents page: its settings' title, "Table of Contents" for a table
// made without its defaults.
wxString ContentsTitle(const wxTOCInfo& settings);
// Keeps the sections from the table's range start (the first when it has none) to its range end;
// the whole list when the table has no range.
void RestrictSectionsToRange(const wxTOCInfo& settings, tsDocumentList& sections, std::vector<int>& depths);

// Collects the index entries of the book sections again when asked (else uses the project's list)
// and rewrites the index page from them, creating the page when there is none (asking first when
// interactive). With no entries an interactive run offers to delete the page. False when there is
// no page, the user cancelled or the page could not be written. data: a working copy of the
// project's settings to use instead of its own.
bool RebuildIndexPage(qbProject& project, wxWindow* parent, bool interactive, bool rescan,
                      wxProgressNotifier* progress, qbQuobeProjectData* data = nullptr);
// Replaces the page's text by its title paragraph and the alphabetical index of the entries. True.
bool WriteIndexPage(qbProject& project, const wxRichTextIndexInfo& settings,
                    const wxRichTextIndexEntries& entries, tsDocument* page,
                    const qbQuobeProjectData* data = nullptr);
// Collects the table's entries from the book's headings into its navigation map and rewrites its
// contents page, creating the page when there is none. A level that skips one is asked about
// (interactive) or reported. False when the page cannot be made or the user stops.
bool BuildContentsPage(qbProject& project, wxTableOfContents& table, wxProgressNotifier* progress,
                       bool interactive, wxWindow* parent);
// Writes the title and the entries of the map into the contents page (the page itself left out)
// and gives the map an entry for the page when its guide type is "toc". True.
bool WriteContentsPage(qbProject& project, const wxTOCInfo& settings, tsDocument* page, ebNavMap& map);

// Brings the citations of the listed book sections up to date while collecting one entry per
// cited short name into the collected database, in citation order: the contents page and sections
// the configuration leaves out are skipped, and entries cited only from content it leaves out are
// not kept. Sections whose citations were rewritten are stored. With report, citations that name
// no entry of the databases and sections that cannot be read become build messages. Answers the
// number of citations found.
int CollectCitations(qbProject& project, const tsDocumentList& documents, wxRichTextBibRefDB& collected,
                     wxRichTextBibInfo& settings, const qbBuildConfiguration* configuration, bool interactive,
                     wxWindow* parent, wxProgressNotifier* progress, bool report);
// After the references changed: refreshes, in every listed book section (no section left out),
// the citations of the references that are new or differ between the previous and the current
// settings' first database, storing each text that changed. Answers the number refreshed.
int UpdateChangedCitationsInSections(const tsDocumentList& documents, const wxRichTextBibInfo& previous,
                                     const wxRichTextBibInfo& current);
// Replaces the page's text by its title and one formatted entry per collected reference, with the
// configuration's formatting template or the project's current one. True.
bool WriteBibliographyPage(qbProject& project, wxRichTextBibInfo& settings, const wxRichTextBibRefDB& collected,
                           tsDocument* page, const qbQuobeProjectData* data = nullptr);
// Collects the book's citations and rewrites the bibliography page from them, creating the page
// when there is none (asking first when interactive); the internal database then holds exactly
// the cited entries. With no citations an interactive run offers to delete the page. False when
// there is no page, the user cancelled or the page could not be written.
bool RebuildBibliographyPage(qbProject& project, wxWindow* parent, bool interactive, wxProgressNotifier* progress,
                             qbQuobeProjectData* data = nullptr);
