#pragma once

// Numbers of the top-level paragraphs of a buffer, for the build messages of one preparation pass.
// Objects nested in boxes, tables and notes take the number of the top-level paragraph that holds
// them, found by walking up, so only the top level is stored.

#include <wx/richtext/richtextbuffer.h>

#include <unordered_map>

class wxRichTextLineNumbers
{
public:
    virtual ~wxRichTextLineNumbers() = default;

    // Numbers the container's children from 0, discarding any earlier numbering.
    void Build(wxRichTextCompositeObject* container);
    // The number of the object or of its nearest numbered ancestor; -1 when none has one; 0 when
    // the numbering was never built.
    int GetNumber(const wxRichTextObject* object) const;
    int GetCount() const { return m_count; }

private:
    std::unordered_map<const wxRichTextObject*, int> m_numbers;
    int m_count = 0;
    bool m_built = false;
};

// The child indexes from the container down to the object, joined by "."; empty when the object is
// the container or does not lie below it.
wxString GetObjectPathText(const wxRichTextObject* container, const wxRichTextObject* object);
// For a paragraph nested in boxes or tables below a top-level paragraph (or an object of such a
// paragraph): the child indexes from the top-level paragraph down to that paragraph, joined by ".";
// empty for a top-level paragraph and its objects, and when the chain does not reach one.
wxString GetObjectLocationPath(const wxRichTextObject* object);
