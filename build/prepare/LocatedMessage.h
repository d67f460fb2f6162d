#pragma once

// Build messages about an object of a section's working buffer: they carry the document, the
// paragraph (mapped back to the document it came from), the path down to a nested object and the
// object's range, so that following the message opens the right place.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <initializer_list>

class ebEpubError;
class qbProject;
class qbSectionSourceMap;
class wxRichTextLineNumbers;
class wxRichTextObject;

// What every message about one buffer shares.
struct qbMessagePlace
{
    const qbSectionSourceMap& sourceMap;
    const wxRichTextLineNumbers& numbers;
    // The document the buffer was copied from; -1 for none.
    int documentId = -1;
};

// A program message tied to the enclosing object when there is one (the note whose content held the
// fault), else to the object itself. text is already translated, keyText the same untranslated.
ebEpubError MakeLocatedMessage(const qbMessagePlace& place, wxRichTextObject* object,
                               wxRichTextObject* enclosing, int severity, const wxString& text,
                               const wxString& keyText, const wxString& hint, const wxArrayString& links);

// The same, added to both of the project's message lists.
void AddLocatedMessage(qbProject& project, const qbMessagePlace& place, wxRichTextObject* object,
                       wxRichTextObject* enclosing, int severity, const wxString& text,
                       const wxString& keyText, const wxString& hint, const wxArrayString& links);

// A program message about the book as a whole, or about one document (-1: none), added to both of
// the project's message lists; empty links are left out.
void AddProgramMessage(qbProject& project, int severity, const wxString& text, const wxString& keyText,
                       const wxString& hint, std::initializer_list<wxString> links, int documentId = -1);

// Advice followed by the pointer to an article of the knowledge base: a blank, "See also", a blank,
// the article's id and a full stop.
wxString WithSeeAlso(const wxString& hint, const char* article);
