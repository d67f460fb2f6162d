#pragma once

// A footnote is a special object of the "footnote" template; its note is rich text of its own kept in the
// object's "Content" property. The record turns the object's properties into typed fields and back.

#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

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
    // The fields only, "Version" included: the note's stored text is left as it stands, which is right
    // only while it is in the current form and still says what the record's note holds.
    // Without the version word, "Version" is left as stored too: for a stored text that could not be read,
    // which is kept in whatever form it was written.
    void WriteFieldsToObject(wxRichTextSpecialObject& special, bool withVersion = true) const;
    // Citation, both bookmarks, both document ids, the in-note flag, the note mode and the version word:
    // numbering rewrites an object only when one of these changed. Order, section title and note text
    // are not compared.
    bool IsEqual(const wxRichTextFootnote& other) const;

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

// Owns copies of records: adding never keeps the caller's record.
class wxRichTextFootnoteArray
{
public:
    wxRichTextFootnoteArray() = default;
    wxRichTextFootnoteArray(const wxRichTextFootnoteArray& other) { Assign(other); }
    wxRichTextFootnoteArray& operator=(const wxRichTextFootnoteArray& other);

    void Add(const wxRichTextFootnote& footnote, size_t count = 1);
    // An index past the end appends.
    void Insert(const wxRichTextFootnote& footnote, size_t index, size_t count = 1);
    // An index at or past the end does nothing; a count reaching past the end stops there.
    void RemoveAt(size_t index, size_t count = 1);
    void Clear() { m_items.clear(); }
    void Assign(const wxRichTextFootnoteArray& other);
    // The first record whose Bookmark1 or Bookmark2 is exactly the name; -1 when none.
    int FindByBookmark(const wxString& name) const;

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxRichTextFootnote& Item(size_t index) const { return *m_items[index]; }
    wxRichTextFootnote& operator[](size_t index) const { return *m_items[index]; }

private:
    std::vector<std::unique_ptr<wxRichTextFootnote>> m_items;
};

// A special object of the "footnote" template, in either stored form.
bool IsFootnoteObject(const wxRichTextObject* object);

// How passes over content reach the notes of footnotes: when the object is a footnote, the pass runs on its
// note (notes inside the note are the pass's to reach) and, when the pass answers true, the note is written
// back into the object in the current form. False, without running the pass, for any other object.
bool VisitFootnoteNote(wxRichTextObject* object,
                       const std::function<bool(wxRichTextParagraphLayoutBox& note)>& pass);
