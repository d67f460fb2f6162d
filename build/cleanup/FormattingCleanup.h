#pragma once

// Formatting clean-up of a book with the operations switched on in the process-wide clean-up
// option table (CleanupOptions.h). They work on a project's sections and sheets; they sit here,
// beside the book's sections, rather than in the project model.

#include <wx/string.h>

class qbProject;
class wxRichTextBuffer;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;
class wxWindow;

// The clean-up engine on one container (a buffer, box, cell or a note's content), nested
// containers included. Styles are looked up in the sheet; styles it re-creates are copied into the
// document sheet when it lacks them. Lines about substituted styles go to the report. The number
// of changes.
int CleanUpContainer(qbProject& project, wxRichTextParagraphLayoutBox* container,
                     wxRichTextStyleSheet* styleSheet, wxRichTextStyleSheet* documentStyleSheet,
                     wxString& report);
// The clean-up of one document's text: the buffer takes the sheet, automatic bookmarks go when
// asked, then the engine runs. The number of changes.
int CleanUpDocument(qbProject& project, wxRichTextBuffer* buffer, wxRichTextStyleSheet* styleSheet,
                    wxRichTextStyleSheet* documentStyleSheet, wxString& report);
// Cleans every book section, storing and saving those that changed; with the advanced setting
// "Advanced undo" on, the whole run is one undoable "Formatting Cleanup" command. 0 for a
// read-only project or when nothing is switched on. The number of changes; the log is extended.
int RunCleanupOperations(qbProject& project, wxString& log, wxWindow* parent);
// The Formatting Cleanup command: the options dialog, the run, the count and the log. True when
// operations ran.
bool CleanUpFormatting(qbProject& project, wxWindow* parent);
