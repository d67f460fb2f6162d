#pragma once

// A footnote is a special object of the "footnote" template; its note is rich text of its own kept in the
// object's "Content" property. The record turns the object's properties into typed fields and back.

#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include <wx/string.h>

#include <functional>

class wxRichTextSpecialObject;

class wxRichTextFootnote : public wxRichTextBufferObjectInfo
{
public:
    wxRichTextFootnote() { Init(); }
    explicit wxRichTextFootnote(const wxRichTextSpecialObject& special);
    wxRichTextFootnote(const wxRichTextFootnote& other);
    wxRichTextFootnote& operator=(const wxRichTextFootnote& other);

    void Init();
    void Copy(const wxRichTextFootnote& other);

    // Fields from the object's properties, the note from its "Content" read by its "Version". "Order" is
    // taken only when the object has one; the section title and the in-note flag are never stored.
    void ReadFromObject(const wxRichTextSpecialObject& special);
    // The fields and the note into the object's properties; the note is always written in the current form.
    void WriteToObject(wxRichTextSpecialObject& special) const;

    wxString m_citation;
    wxString m_bookmark1;
    wxString m_bookmark2;
    int m_docId1 = -1;
    int m_docId2 = -1;
    wxString m_sectionTitle;
    int m_order = 0;
    // 0 decided by the project, 1 footnote, 2 endnote.
    int m_noteMode = 0;
    bool m_inNote = false;

    wxDECLARE_CLASS(wxRichTextFootnote);
};

// A special object of the "footnote" template, in either stored form.
bool IsFootnoteObject(const wxRichTextObject* object);

// How passes over content reach the notes of footnotes: when the object is a footnote, the pass runs on its
// note (notes inside the note are the pass's to reach) and, when the pass answers true, the note is written
// back into the object in the current form. False, without running the pass, for any other object.
bool VisitFootnoteNote(wxRichTextObject* object,
                       const std::function<bool(wxRichTextParagraphLayoutBox& note)>& pass);
