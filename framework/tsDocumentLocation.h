#pragma once

// A place inside a document for the navigation history: which document, which part of it, where
// the caret was, and texts to show for it.

#include <wx/string.h>

class tsDocumentLocation
{
public:
    tsDocumentLocation() { Init(); }

    // Empties the numbers; the texts stay.
    void Init();
    void Copy(const tsDocumentLocation& other);
    bool IsEqual(const tsDocumentLocation& other) const;
    bool IsEmpty() const { return m_documentId == -1; }

    int m_documentId;
    // -1: whatever part is current.
    int m_partIndex;
    // Child indices from the rich-text buffer down to the container holding the caret, joined with ".".
    wxString m_objectPath;
    // -1: unknown.
    int m_caretPosition;
    wxString m_label;
    wxString m_documentTitle;
};
