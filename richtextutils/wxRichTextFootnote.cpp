/*
 * Turns a footnote object's string properties into a typed record and back, keeps such records in
 * an owning array, and lets passes reach the rich text of a note. Reading takes the fields first
 * and the note last, and writing follows the same order. A new stored field has to be added to
 * Init, Copy, ReadFromObject and WriteFieldsToObject, and to IsEqual if a change in it should make
 * numbering rewrite the object.
 */
#include "richtextutils/wxRichTextFootnote.h"

#include "richtextutils/wxRichTextSpecialObject.h"

#include <algorithm>
#include <string>

wxIMPLEMENT_CLASS(wxRichTextFootnote, wxRichTextBufferObjectInfo);

namespace {

const char* const kFootnoteTemplate = "footnote";

// As "%d" gives it, without the formatting machinery: numbering writes four of these per note.
wxString IntText(int value)
{
    return wxString(std::to_string(value));
}

} // namespace

wxRichTextFootnote::wxRichTextFootnote(const wxRichTextSpecialObject& special)
{
    Init();
    ReadFromObject(special);
}

wxRichTextFootnote::wxRichTextFootnote(const wxRichTextFootnote& other) : wxRichTextBufferObjectInfo()
{
    Init();
    Copy(other);
}

wxRichTextFootnote& wxRichTextFootnote::operator=(const wxRichTextFootnote& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

void wxRichTextFootnote::Init()
{
    m_docId1 = -1;
    m_docId2 = -1;
    ResetVersion();
    m_order = 0;
    m_noteMode = 0;
    m_inNote = false;
}

void wxRichTextFootnote::Copy(const wxRichTextFootnote& other)
{
    // The copy constructor starts the base empty, so the note and the version word held there
    // arrive only through this assignment.
    wxRichTextBufferObjectInfo::operator=(other);
    m_citation = other.m_citation;
    m_bookmark1 = other.m_bookmark1;
    m_bookmark2 = other.m_bookmark2;
    m_docId1 = other.m_docId1;
    m_docId2 = other.m_docId2;
    m_sectionTitle = other.m_sectionTitle;
    m_order = other.m_order;
    m_noteMode = other.m_noteMode;
    m_inNote = other.m_inNote;
}

void wxRichTextFootnote::ReadFromObject(const wxRichTextSpecialObject& special)
{
    m_citation = special.GetProperty(wxS("Citation"));
    m_bookmark1 = special.GetProperty(wxS("Bookmark1"));
    m_bookmark2 = special.GetProperty(wxS("Bookmark2"));
    m_docId1 = special.GetIntProperty(wxS("DocId1"));
    m_docId2 = special.GetIntProperty(wxS("DocId2"));
    m_noteMode = special.GetIntProperty(wxS("NoteMode"));
    // Without "Order" the record keeps the order it had, which is 0 when the constructor has just
    // run Init.
    if (special.GetProperties().FindProperty(wxS("Order")))
        m_order = special.GetIntProperty(wxS("Order"));
    // Sets the version word from "Version" before choosing how to read the digits.
    LoadSpecialObjectContent(*this, special);
}

void wxRichTextFootnote::WriteToObject(wxRichTextSpecialObject& special) const
{
    // The fields bring "Version" 1 with them, which must agree with the form of the text
    // GetContentText gives.
    WriteFieldsToObject(special);
    special.SetProperty(wxS("Content"), GetContentText());
}

void wxRichTextFootnote::WriteFieldsToObject(wxRichTextSpecialObject& special, bool withVersion) const
{
    special.SetProperty(wxS("Citation"), m_citation);
    special.SetProperty(wxS("Bookmark1"), m_bookmark1);
    special.SetProperty(wxS("Bookmark2"), m_bookmark2);
    special.SetProperty(wxS("DocId1"), IntText(m_docId1));
    special.SetProperty(wxS("DocId2"), IntText(m_docId2));
    if (withVersion)
        special.SetProperty(wxS("Version"), wxS("1"));
    special.SetProperty(wxS("NoteMode"), IntText(m_noteMode));
    special.SetProperty(wxS("Order"), IntText(m_order));
}

bool wxRichTextFootnote::IsEqual(const wxRichTextFootnote& other) const
{
    return m_citation == other.m_citation && m_bookmark1 == other.m_bookmark1 &&
           m_bookmark2 == other.m_bookmark2 && m_docId1 == other.m_docId1 && m_docId2 == other.m_docId2 &&
           m_inNote == other.m_inNote && m_noteMode == other.m_noteMode && GetVersion() == other.GetVersion();
}

wxRichTextFootnoteArray& wxRichTextFootnoteArray::operator=(const wxRichTextFootnoteArray& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void wxRichTextFootnoteArray::Add(const wxRichTextFootnote& footnote, size_t count)
{
    // Each round makes its own copy, so the records can be changed apart. They live on the heap,
    // so a reference to one outlasts growth of the vector, though not its removal.
    for (size_t i = 0; i < count; ++i)
        m_items.push_back(std::make_unique<wxRichTextFootnote>(footnote));
}

void wxRichTextFootnoteArray::Insert(const wxRichTextFootnote& footnote, size_t index, size_t count)
{
    // With three records an index of 9 becomes 3, the end. Adding i below keeps the copies next to
    // each other, ahead of the record that stood there.
    index = std::min(index, m_items.size());
    for (size_t i = 0; i < count; ++i)
        m_items.insert(m_items.begin() + index + i, std::make_unique<wxRichTextFootnote>(footnote));
}

void wxRichTextFootnoteArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    // Five records, index 3 and count 4 give an end of 5, so records 3 and 4 go.
    const size_t end = std::min(m_items.size(), index + count);
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
}

void wxRichTextFootnoteArray::Assign(const wxRichTextFootnoteArray& other)
{
    // Without this test Clear would empty the very list about to be copied.
    if (this == &other)
        return;
    Clear();
    for (const auto& item : other.m_items)
        Add(*item);
}

int wxRichTextFootnoteArray::FindByBookmark(const wxString& name) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->m_bookmark1 == name || m_items[i]->m_bookmark2 == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool IsFootnoteObject(const wxRichTextObject* object)
{
    return IsSpecialObject(object, kFootnoteTemplate);
}

bool VisitFootnoteNote(wxRichTextObject* object,
                       const std::function<bool(wxRichTextParagraphLayoutBox& note)>& pass)
{
    if (!IsSpecialObject(object))
        return false;
    wxRichTextSpecialObject held;
    // The second reader is tried only when the first one fails; the template name can be tested
    // once either has filled the held object.
    if (!held.ReadContentPropertiesFromObject(object) && !held.ReadFromObject(object))
        return false;
    if (held.GetTemplateName() != kFootnoteTemplate)
        return false;
    PassOverSpecialObjectContent(object, held, pass);
    // True says that the object was a footnote, not that the pass changed anything.
    return true;
}
