#pragma once

// What the field update knows about the book while it recomputes fields: every bookmark and
// heading of every section with its number, the string table of the build and the pass.

#include "documents/fields/qbRichTextFieldTemplates.h"

#include <wx/string.h>

#include <map>
#include <vector>

class wxRichTextParagraphLayoutBox;
class wxStringTable;

class qbBookmarkIndex
{
public:
    struct Target
    {
        long documentId = -1;
        // The text of the paragraph that holds the bookmark or is the heading.
        wxString text;
        // The heading's number as the outline style shows it; empty when not numbered.
        wxString number;
        // A bookmark in a numbered list: its number after those of the list levels around it.
        wxString listNumbers;
        // The heading level (0 is the top); -1 for a bookmark outside a heading.
        int level = -1;
        // The section's place in book order, the index of the top-level paragraph in its text and
        // the number of the nearest numbered heading at or before it.
        int section = -1;
        int position = -1;
        wxString chapter;
    };

    // By bookmark name; a name used twice keeps its first place.
    std::map<wxString, Target> m_bookmarks;
    // In book order.
    std::vector<Target> m_headings;
    const wxStringTable* m_stringTable = nullptr;
    int m_pass = 0;
    // What the program's fields learn while the update walks the book: counters, headings met, the
    // targets of cross-references.
    qbFieldUpdateContext m_fields;
};

// Empties the index.
void InitBookmarkIndex(qbBookmarkIndex& index);

// Lets every field below the container recompute its value (boxes, tables and notes' content
// included); the number of fields that changed.
int UpdateAllFields(wxRichTextParagraphLayoutBox& container);

class wxRichTextOutlineStyle;
// The same in document order with the book's context: the program's fields refresh their values
// from it (sequence numbers, cross-references, variables, dates) and the headings of the outline
// style move the chapter numbers on. The number of fields that changed.
int UpdateBookFieldsInContainer(wxRichTextParagraphLayoutBox& container, qbFieldUpdateContext& context,
                                const wxRichTextOutlineStyle* outline);
