#pragma once

// What the field update knows about the book while it recomputes fields: the concordance of every
// section's text (its bookmarks, headings, named fields and sequences), the texts it points into,
// the string table of the build and the pass.

#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/wxRichTextConcordance.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class qbSectionFieldText;
class wxRichTextParagraphLayoutBox;
class wxStringTable;

class qbBookmarkIndex
{
public:
    qbBookmarkIndex();
    ~qbBookmarkIndex();
    qbBookmarkIndex(const qbBookmarkIndex&) = delete;
    qbBookmarkIndex& operator=(const qbBookmarkIndex&) = delete;

    // Every section of the book in book order, read once for the whole update: the concordance's
    // entries point into these texts.
    std::vector<std::unique_ptr<qbSectionFieldText>> m_texts;
    // Sections are numbered by their document ids, in book order.
    wxRichTextConcordance m_concordance;
    const wxStringTable* m_stringTable = nullptr;
    int m_pass = 0;
    // What the program's fields learn while the update walks the book: counters, headings met, the
    // concordance and the numbers headings are about to get.
    qbFieldUpdateContext m_fields;
    // How many headings the update's numbering is about to change, those in notes included.
    int m_comingNumberChanges = 0;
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
