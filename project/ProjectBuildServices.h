#pragma once

// Small project functions that builds, imports and generated documents share.

#include "framework/tsDocument.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <set>

class ebEpubError;
class qbBuildConfiguration;
class qbProject;
class wxRichTextBuffer;
class wxRichTextObject;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;

// The page set-up of a printed or OpenDocument book: margins and paper size in millimetres.
struct PrintPageSetup
{
    bool m_valid = false;
    bool m_mirrorMargins = false;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    int m_paperWidth = 0;
    int m_paperHeight = 0;
    // The toolkit's paper id; 0 for none.
    int m_paperId = 0;
};

// True when a member equals the name once every space is gone from both.
bool ContainsNameIgnoringSpaces(const wxArrayString& names, const wxString& name);
bool ContainsNameIgnoringSpaces(const std::set<wxString>& names, const wxString& name);

// The first document of the list whose stored file name is exactly the name; null otherwise.
tsDocument* FindDocumentByFileName(const tsDocumentList& documents, const wxString& name);

// Before a build: true when the current project has a current configuration, else tells the user
// what is missing.
bool RequireConfiguration();

// The configuration's page options; false without a configuration. The paper size is looked up
// by name only when neither custom dimension is given.
bool FillPageSetup(const qbBuildConfiguration* configuration, PrintPageSetup& setup);

// The version this program writes into its files, "3.13.5" in every locale.
wxString GetVersionText();
// The operating system, and the platform addition appended to what the caller has. True.
bool GetPlatformTexts(wxString& operatingSystem, wxString& platformExtra);

// Default text attributes for a generated buffer: the normal font with the face of the sheet's
// "Normal" style (else Times New Roman), black, no indents or spacing; the sheet becomes the
// buffer's. True.
bool SetGeneratedTextDefaults(qbProject* project, wxRichTextBuffer& target, wxRichTextStyleSheet* styleSheet);

// Header or footer content of a printed or OpenDocument page: one paragraph, styled "Headers" or
// "Footers", holding a page-number field (kind 1), the book title (kind 2) or a chapter-name field
// (kind 3); any other kind leaves it empty. True.
bool MakeHeaderFooterContent(qbProject* project, int kind, bool header,
                             wxRichTextParagraphLayoutBox& container);

// Merges a sheet into the buffer's sheet, renaming clashing styles and the buffer's references to
// them. True.
bool MergeStyleSheetStyles(wxRichTextParagraphLayoutBox* buffer, const wxRichTextStyleSheet* toMerge,
                           wxRichTextStyleSheet* bufferSheet);

// Gives the message the object's range within its paragraph when the object lies in the buffer's
// own paragraphs; false (message unchanged) inside text boxes, table cells or without a paragraph.
bool SetBuildMessageRange(ebEpubError& message, wxRichTextObject* object);
