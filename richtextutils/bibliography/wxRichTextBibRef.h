#pragma once

// One bibliographic entry: its named fields ("Short name", "Type", "Author", ...) and what a
// citation of it shows in the text. The same value is an entry of a citation database, the entry
// a citation field carries on its object and the input of a formatting template.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextSpecialObject;
class wxVariantStream;

class wxRichTextBibRef
{
public:
    wxRichTextBibRef() { Init(); }
    wxRichTextBibRef(const wxRichTextBibRef& other) { Copy(other); }
    wxRichTextBibRef& operator=(const wxRichTextBibRef& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~wxRichTextBibRef() = default;

    void Init() { m_number = 0; }
    void Copy(const wxRichTextBibRef& other);

    // The seven citation members equal and the same fields with equal values, in any order.
    bool operator==(const wxRichTextBibRef& other) const;
    bool operator!=(const wxRichTextBibRef& other) const { return !(*this == other); }

    // The record form inside a database stream: the counts and citation texts up to an end record,
    // then one typed record per field. Reading keeps fields already present unless the stream
    // names them again. Both answer true; the stream's own state tells of errors.
    virtual bool Write(wxVariantStream& records) const;
    virtual bool Read(wxVariantStream& records);

    // The citation texts under "Citation", "CitationPrefix", "CitationPostfix", "Bookmark",
    // "Chapter" and "URL" and every field under "Field-" and its name; the number is not carried.
    void WriteToSpecialObject(wxRichTextSpecialObject& special) const;
    void ReadFromSpecialObject(const wxRichTextSpecialObject& special);
    // The same keys on a rich-text object's properties: how a citation field keeps its entry.
    void WriteToObjectProperties(wxRichTextProperties& properties) const;
    void ReadFromObjectProperties(const wxRichTextProperties& properties);

    // The fields a bare citation gets when no database template is at hand, all empty.
    void InitialiseDefaultFields();
    // Illustrative values for the fields "Short name", "Author", "Title", "Publisher" and "City"
    // that the entry already has.
    void SetSampleValues();

    // The value of the field in text form; empty when there is no such field.
    wxString GetFieldString(const wxString& name) const;
    // Replaces the value of the first field of that name, else appends the field.
    void SetFieldString(const wxString& name, const wxString& text);
    void SetFields(const wxRichTextProperties& fields) { m_fields = fields; }
    const wxRichTextProperties& GetFields() const { return m_fields; }
    wxRichTextProperties& GetFields() { return m_fields; }

    const wxString& GetCitation() const { return m_citation; }
    void SetCitation(const wxString& text) { m_citation = text; }
    const wxString& GetCitationPrefix() const { return m_citationPrefix; }
    void SetCitationPrefix(const wxString& text) { m_citationPrefix = text; }
    const wxString& GetCitationPostfix() const { return m_citationPostfix; }
    void SetCitationPostfix(const wxString& text) { m_citationPostfix = text; }
    int GetCitationNumber() const { return m_number; }
    void SetCitationNumber(int number) { m_number = number; }
    const wxString& GetChapterTitle() const { return m_chapterTitle; }
    void SetChapterTitle(const wxString& text) { m_chapterTitle = text; }
    const wxString& GetBookmark() const { return m_bookmark; }
    void SetBookmark(const wxString& text) { m_bookmark = text; }
    const wxString& GetURL() const { return m_url; }
    void SetURL(const wxString& text) { m_url = text; }

private:
    wxRichTextProperties m_fields;
    wxString m_citation;
    wxString m_citationPrefix;
    wxString m_citationPostfix;
    int m_number = 0;
    wxString m_chapterTitle;
    wxString m_bookmark;
    wxString m_url;
};

// Renames every property to "Field-" followed by its old name.
void AddFieldPrefix(wxRichTextProperties& properties);
