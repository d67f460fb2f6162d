#pragma once

// Splitting a book section in two at a position and joining a section with the one after it, with
// the links of the whole book re-pointed to where their bookmarks went. The view asks the user;
// these do the work, so that they run without a window as well.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class qbProject;
class qbTextSectionScrap;
class tsDocument;
using tsDocumentList = std::vector<tsDocument*>;

// The title a split proposes: the selected text, else the caret's paragraph; line feeds, tabs and
// the field separator turned into blanks; "Untitled" when nothing is left.
wxString ProposedSplitTitle(const wxString& selectedText, const wxString& paragraphText);

// Moves every paragraph that starts at or after the position into a new section with the title,
// placed directly after the source. With advancedUndo the whole change is one undo step of the
// project. Null, with nothing changed, at position 0 or when the source's text can't be read.
qbTextSectionScrap* SplitSectionAt(qbProject& project, qbTextSectionScrap& source, long position,
                                   const wxString& title, bool advancedUndo);

// The document after this one in the project's tree, children first.
tsDocument* NextDocumentInTree(tsDocument* document);

// Appends the next document in tree order, when it is a book section, to the section and deletes
// it; its children move under the section. With advancedUndo the whole change is one undo step.
bool JoinNextSection(qbProject& project, qbTextSectionScrap& section, bool advancedUndo);

// Links of the sections (but the excluded one) to the named bookmarks under the old id, and to the
// old document as a whole when its start moved, now name the new id; changed sections are stored
// and saved, each first shown to beforeChange (when given) as it still is. The number of links
// changed.
int RelinkSectionLinks(qbProject& project, const tsDocumentList& sections, tsDocument* excluded,
                       const wxArrayString& names, long oldId, long newId, bool startMoved,
                       const std::function<void(qbTextSectionScrap&)>& beforeChange = nullptr);
