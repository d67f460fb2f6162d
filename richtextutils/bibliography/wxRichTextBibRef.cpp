/*
 * Converts a bibliographic entry between its members, a run of typed stream records and string
 * properties on a rich-text object. The stream route keeps each field's type and the citation
 * number, while the property route flattens everything to text. Both object routes go through the
 * special-object pair with a temporary special object, so one set of keys serves them all. Fields
 * are found by name, and reading merges into the fields the entry already has, so a caller who
 * wants exactly what was stored starts from a fresh entry.
 */
#include "richtextutils/bibliography/wxRichTextBibRef.h"

#include "foundation/wxVariantStream.h"
#include "richtextutils/wxRichTextSpecialObject.h"

namespace {

const char* const kFieldPrefix = "Field-";

// The field's value in text form; a null value reads as empty.
wxString ValueText(const wxVariant& value)
{
    return value.IsNull() ? wxString() : value.GetString();
}

// The variant's own name is the key, so it must be named before the call. Replacing in place keeps
// the field's position in the list.
void SetField(wxRichTextProperties& fields, const wxVariant& value)
{
    const int at = fields.Find(value.GetName());
    if (at >= 0)
        fields[at] = value;
    else
        fields.GetProperties().Add(value);
}

} // namespace

// Construction by copy and assignment both end here, so a new member must be added to this list,
// and to the comparison, Write and Read if it is to be compared and stored.
void wxRichTextBibRef::Copy(const wxRichTextBibRef& other)
{
    m_fields = other.m_fields;
    m_citation = other.m_citation;
    m_citationPrefix = other.m_citationPrefix;
    m_citationPostfix = other.m_citationPostfix;
    m_number = other.m_number;
    m_chapterTitle = other.m_chapterTitle;
    m_bookmark = other.m_bookmark;
    m_url = other.m_url;
}

bool wxRichTextBibRef::operator==(const wxRichTextBibRef& other) const
{
    if (m_citation != other.m_citation || m_citationPrefix != other.m_citationPrefix ||
        m_citationPostfix != other.m_citationPostfix || m_chapterTitle != other.m_chapterTitle ||
        m_bookmark != other.m_bookmark || m_url != other.m_url || m_number != other.m_number)
        return false;
    // The loop below walks this entry's fields only; without equal counts, an entry holding just
    // "Author" would equal one holding the same "Author" and a "Title".
    if (m_fields.GetCount() != other.m_fields.GetCount())
        return false;
    for (size_t i = 0; i < m_fields.GetCount(); ++i) {
        const wxVariant& mine = m_fields[i];
        const int at = other.m_fields.Find(mine.GetName());
        if (at < 0 || !(other.m_fields[at] == mine))
            return false;
    }
    return true;
}

bool wxRichTextBibRef::Write(wxVariantStream& records) const
{
    // The field records after the end record have no terminator of their own, so the reader
    // depends on this count, which must come before the end record.
    records.WriteInt(int(m_fields.GetCount()), "property-count");
    records.WriteString(m_citation, "citation");
    records.WriteString(m_citationPrefix, "citation-prefix");
    records.WriteString(m_citationPostfix, "citation-postfix");
    records.WriteString(m_chapterTitle, "chapter-title");
    records.WriteString(m_bookmark, "bookmark");
    records.WriteString(m_url, "url");
    records.WriteInt(m_number, "citation-number");
    records.WriteEnd();
    for (size_t i = 0; i < m_fields.GetCount(); ++i)
        records.WriteVariant(m_fields[i]);
    return true;
}

bool wxRichTextBibRef::Read(wxVariantStream& records)
{
    long count = 0;
    wxVariant record;
    // The record is emptied before each read so that nothing of the previous one shows through.
    // Names that match no branch are passed over, and settings the stream lacks keep their present
    // values.
    while (record.MakeNull(), records.ReadVariant(record)) {
        const wxString name = record.GetName();
        if (name == "property-count")
            count = record.GetLong();
        else if (name == "citation-number")
            m_number = int(record.GetLong());
        else if (name == "citation")
            m_citation = record.GetString();
        else if (name == "citation-prefix")
            m_citationPrefix = record.GetString();
        else if (name == "citation-postfix")
            m_citationPostfix = record.GetString();
        else if (name == "chapter-title")
            m_chapterTitle = record.GetString();
        else if (name == "bookmark")
            m_bookmark = record.GetString();
        else if (name == "url")
            m_url = record.GetString();
    }
    // A damaged count cannot make the reader wait for records that are not there: reading stops
    // at the first record that cannot be read.
    for (long i = 0; i < count; ++i) {
        wxVariant field;
        const bool read = records.ReadVariant(field);
        wxInputStream* stream = records.GetInputStream();
        // A failed read alone does not end the loop: a field that came with a name, on a stream
        // not yet at its end, is still stored and the next one is tried.
        if (!read && (field.GetName().empty() || !stream || stream->Eof()))
            break;
        // Going through SetField rather than appending makes a repeated name overwrite the earlier
        // value instead of adding a second field.
        SetField(m_fields, field);
    }
    return true;
}

void wxRichTextBibRef::WriteToSpecialObject(wxRichTextSpecialObject& special) const
{
    special.SetProperty("Citation", m_citation);
    special.SetProperty("CitationPrefix", m_citationPrefix);
    special.SetProperty("CitationPostfix", m_citationPostfix);
    special.SetProperty("Bookmark", m_bookmark);
    special.SetProperty("Chapter", m_chapterTitle);
    special.SetProperty("URL", m_url);
    // The prefix keeps fields apart from the citation's own keys: the default fields include
    // "Chapter" and "URL", which become "Field-Chapter" and "Field-URL" beside the "Chapter" and
    // "URL" set above. Values go out as text, so a numeric field comes back as a string.
    for (size_t i = 0; i < m_fields.GetCount(); ++i)
        special.SetProperty(kFieldPrefix + m_fields[i].GetName(), ValueText(m_fields[i]));
}

void wxRichTextBibRef::ReadFromSpecialObject(const wxRichTextSpecialObject& special)
{
    m_citation = special.GetProperty("Citation");
    m_citationPrefix = special.GetProperty("CitationPrefix");
    m_citationPostfix = special.GetProperty("CitationPostfix");
    m_bookmark = special.GetProperty("Bookmark");
    m_chapterTitle = special.GetProperty("Chapter");
    m_url = special.GetProperty("URL");
    const tlProperties& properties = special.GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const tlProperty* property = properties.GetNth(int(i));
        wxString name = property->GetName();
        // Other keys belong to the citation texts or to the object itself, such as "Citation
        // style"; "Field-Author" goes on to set the field "Author".
        if (!name.StartsWith(kFieldPrefix))
            continue;
        name.Replace(kFieldPrefix, wxString());
        SetFieldString(name, property->GetValueAsString());
    }
}

void wxRichTextBibRef::WriteToObjectProperties(wxRichTextProperties& properties) const
{
    wxRichTextSpecialObject special;
    WriteToSpecialObject(special);
    const tlProperties& written = special.GetProperties();
    // Keys are set one by one, so properties of the object that do not belong to the entry stay as
    // they are.
    for (size_t i = 0; i < written.GetCount(); ++i) {
        const tlProperty* property = written.GetNth(int(i));
        properties.SetProperty(property->GetName(), property->GetValueAsString());
    }
}

void wxRichTextBibRef::ReadFromObjectProperties(const wxRichTextProperties& properties)
{
    wxRichTextSpecialObject special;
    special.ReadProperties(properties);
    ReadFromSpecialObject(special);
}

void wxRichTextBibRef::InitialiseDefaultFields()
{
    // The order here becomes the order of the fields in an empty entry, and so of the rows the
    // citation field's DefineProperties makes. Values already held under these names are blanked,
    // other fields are left alone.
    static const char* const names[] = {
        "Short name", "Type", "Author", "Title", "Year", "Month", "Publisher", "Address", "Standard number",
        "Chapter", "Pages", "Editor", "Edition", "Book title", "Volume", "Publication type", "Organisation",
        "Institution", "University", "Report type", "Journal", "Series", "Annotation", "Note", "URL",
        "User-defined 1", "User-defined 2", "User-defined 3", "User-defined 4", "User-defined 5",
    };
    for (const char* name : names)
        SetFieldString(name, wxString());
}

void wxRichTextBibRef::SetSampleValues()
{
    static const char* const samples[][2] = {
        {"Short name", "Harlow1998"},
        {"Author", "Harlow, Margaret"},
        {"Title", "The Gardens of the North"},
        {"Publisher", "Fenwick Press"},
        {"City", "Norwich"},
    };
    // SetFieldString would append a missing field, hence the test. After InitialiseDefaultFields,
    // for example, "City" is skipped because that list has only "Address".
    for (const auto& sample : samples)
        if (m_fields.Find(sample[0]) >= 0)
            SetFieldString(sample[0], sample[1]);
}

// A missing field and an empty one give the same answer; search GetFields() where the difference
// matters.
wxString wxRichTextBibRef::GetFieldString(const wxString& name) const
{
    const int at = m_fields.Find(name);
    return at < 0 ? wxString() : ValueText(m_fields[at]);
}

void wxRichTextBibRef::SetFieldString(const wxString& name, const wxString& text)
{
    SetField(m_fields, wxVariant(text, name));
}

// The prefix is added without looking for one already there, so a second call would turn
// "Field-Author" into "Field-Field-Author".
void AddFieldPrefix(wxRichTextProperties& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i)
        properties[i].SetName(kFieldPrefix + properties[i].GetName());
}
