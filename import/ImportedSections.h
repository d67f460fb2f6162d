#pragma once

// Book sections made from imported content. An importer that reads a whole document into one
// rich-text buffer turns it into one section (CreateImportedSection) or cuts it at its chapter
// headings, chapter-like lines or page breaks (CreateSectionsFromBuffer); the links of everything an
// import brought in are then rewritten from source file names to project documents
// (ResolveImportedReferences). The import settings come from the per-project data record the caller
// filled for the import.

#include "framework/tsDocument.h"

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

class qbLinkResolutionContext;
class qbQuobeProjectData;
class qbTextSectionScrap;
class wxProgressNotifier;

// Paragraph tests of the splitter. Fields count as text.
bool IsEmptyTextParagraph(wxRichTextParagraph* paragraph);
bool IsTextOnlyParagraph(wxRichTextParagraph* paragraph);
// Every paragraph plain text and, line feeds, tabs and no-break and em spaces made spaces, empty.
bool IsBlankBuffer(wxRichTextParagraphLayoutBox& buffer);
// 0 when the style is missing or has no outline level.
int GetStyleOutlineLevel(const wxString& styleName, wxRichTextStyleSheet* sheet);

// Fills an empty title from the content: the first paragraph text that starts with a letter or
// digit or is longer than one character (150 characters at most, then "..."), else the first
// "Alt", "Title", "TableTitle" or "Description" of an object, else "Section %d".
void MakeSectionTitleFromContent(wxRichTextParagraphLayoutBox& buffer, wxString& title, int number);

// Copies the source's paragraph, character, list and box styles the target lacks (looked up in its
// base sheets too); existing ones take the source's definition only with overwrite. Automatic
// styles only when asked for.
bool MergeStylesIntoSheet(const wxRichTextStyleSheet* source, wxRichTextStyleSheet* target, bool overwrite,
                          bool includeAutomatic);

// With "discard original styles" on, named character styles of the content (notes and boxes too)
// become automatic styles of the sheet holding the same attributes; links stay.
void ConvertNamedCharacterStyles(wxRichTextParagraphLayoutBox& buffer, const qbQuobeProjectData* importData,
                                 wxRichTextStyleSheet* sheet);

// A new book section under the parent (before the sibling, or last) holding a copy of the buffer:
// the first paragraph's "MasterPageStyle", "PageStartNumber" and "GuideType" move into the section
// properties, the sheet's automatic styles into the section's own sheet. Saved when asked (it
// stays loaded). None when the parent is in no project or the document cannot be made.
qbTextSectionScrap* CreateImportedSection(const qbQuobeProjectData* importData, qbLinkResolutionContext* context,
                                          wxRichTextBuffer& buffer, wxRichTextStyleSheet* sheet,
                                          const wxString& title, tsDocument* parent, tsDocument* before,
                                          bool save);

// Cuts the record's buffer into sections under the parent by the record's import settings; the
// page-break list names the paragraphs a page break preceded in the source. False when there was
// nothing to split, the parent is in no project, or the user cancelled (sections made stay; the
// caller decides what becomes of them).
bool CreateSectionsFromBuffer(qbQuobeProjectData& settings, const std::vector<wxRichTextParagraph*>& pageBreaks,
                              bool resolveReferences, wxRichTextStyleSheet* targetSheet, tsDocument* parent,
                              wxProgressNotifier* notifier, tsDocumentList& newDocuments,
                              wxArrayString& headingStyles);

// Registers the targets of every book section of the list, then rewrites the links of those that
// came from a file; changed sections are saved. Nothing while the context is not collecting.
void ResolveImportedReferences(qbLinkResolutionContext& context, const tsDocumentList& documents,
                               wxProgressNotifier* notifier);
