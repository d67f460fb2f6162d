/*
 * Keeps the templates that say which fields and citation types a citation database has, and
 * supplies the tables that pair them with Word's names. A template owns its field descriptions and
 * a list of types, which are copied and compared element by element. Saving writes runs of named
 * records, each closed by an end record: the name and field count, then the types with a count of
 * their own, then the fields. Reading takes the runs in that same order from one shared stream,
 * but matches records by key within a run. New entries get their starting values from the
 * template.
 */
#include "richtextutils/bibliography/wxRichTextBibDBTemplate.h"

#include "foundation/StringHelpers.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/bibliography/wxRichTextBibRef.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

#include <functional>
#include <utility>

namespace {

// Calls take for every record up to the end record, or up to the first that cannot be read.
void ReadRun(wxVariantStream& records, const std::function<void(const wxVariant&)>& take)
{
    wxVariant record;
    // Nulling the variant first makes each read start without the previous record's value.
    while (record.MakeNull(), records.ReadVariant(record))
        take(record);
}

// A counted list of runs follows only as far as the stream holds data: a damaged count cannot make
// the reader append empty elements without end.
bool MoreToRead(wxInputStream& stream)
{
    return stream.IsOk() && !stream.Eof() && stream.CanRead();
}

// Answers 0 when the key is absent. The run is read to its end either way, which leaves the stream
// at the first counted element.
long RunCount(wxVariantStream& records, const char* key)
{
    long count = 0;
    ReadRun(records, [&](const wxVariant& record) {
        if (record.GetName() == key)
            count = record.GetLong();
    });
    return count;
}

} // namespace

// Field descriptions

void wxRichTextBibFieldTemplate::Copy(const wxRichTextBibFieldTemplate& other)
{
    // m_default carries the field's name as well as its value, so this line copies both.
    m_default = other.m_default;
    m_description = other.m_description;
    m_values = other.m_values;
    m_wordName = other.m_wordName;
    m_openDocumentName = other.m_openDocumentName;
    m_person = other.m_person;
}

bool wxRichTextBibFieldTemplate::operator==(const wxRichTextBibFieldTemplate& other) const
{
    // A null default and an empty text count as different. Comparing variants compares their
    // values and not their names, hence the separate test of GetName() below.
    const bool sameDefault = m_default.IsNull() ? other.m_default.IsNull()
                                                : !other.m_default.IsNull() && m_default == other.m_default;
    // The name counts too: a renamed field is a changed template.
    return sameDefault && GetName() == other.GetName() && m_description == other.m_description && m_values == other.m_values &&
           m_wordName == other.m_wordName && m_openDocumentName == other.m_openDocumentName &&
           m_person == other.m_person;
}

wxString wxRichTextBibFieldTemplate::GetDefaultValueAsString() const
{
    // Null reads as empty text, so InitialiseEntry can also set fields that have no default.
    return m_default.IsNull() ? wxString() : m_default.GetString();
}

bool wxRichTextBibFieldTemplate::Write(wxVariantStream& records) const
{
    records.WriteString(GetName(), "name");
    // A null default is left out instead of being written as empty text, so the reader can tell
    // the two apart: without this record it leaves the default's value alone.
    if (!m_default.IsNull())
        records.WriteString(GetDefaultValueAsString(), "default-string-value");
    records.WriteString(m_description, "description");
    records.WriteString(m_values, "values");
    records.WriteString(m_wordName, "word-name");
    records.WriteString(m_openDocumentName, "od-name");
    records.WriteBool(m_person, "is-person");
    // The end record is what stops the matching Read; without it the next element's records would
    // be taken into this one.
    records.WriteEnd();
    return true;
}

bool wxRichTextBibFieldTemplate::Read(wxVariantStream& records)
{
    // Matching by key leaves the order within the run free, passes over unknown keys, and lets a
    // member whose record is absent keep its value.
    ReadRun(records, [this](const wxVariant& record) {
        const wxString key = record.GetName();
        if (key == "name") {
            m_default.SetName(record.GetString());
        } else if (key == "default-string-value") {
            // A newly made variant would lose the name read earlier, so the name is carried over.
            // A name record arriving after this one also works, through SetName.
            const wxString name = m_default.GetName();
            m_default = wxVariant(record.GetString(), name);
        } else if (key == "description") {
            m_description = record.GetString();
        } else if (key == "values") {
            m_values = record.GetString();
        } else if (key == "word-name") {
            m_wordName = record.GetString();
        } else if (key == "od-name") {
            m_openDocumentName = record.GetString();
        } else if (key == "is-person") {
            m_person = record.GetBool();
        }
    });
    return true;
}

// Citation types

bool wxRichTextBibTypeDescription::operator==(const wxRichTextBibTypeDescription& other) const
{
    return m_typeName == other.m_typeName && m_description == other.m_description &&
           m_important == other.m_important && m_other == other.m_other;
}

void wxRichTextBibTypeDescription::SetImportantFieldsFromList(const wxString& list)
{
    // Callers separate fields with commas, whereas the stored form uses "|"; the two are not
    // interchangeable.
    m_important = TokenizeTrimmed(list, ",");
}

void wxRichTextBibTypeDescription::SetOtherFieldsFromList(const wxString& list)
{
    m_other = TokenizeTrimmed(list, ",");
}

bool wxRichTextBibTypeDescription::Write(wxVariantStream& records) const
{
    records.WriteString(m_typeName, "type-name");
    records.WriteString(m_description, "description");
    // The fields "Author" and "Title" become the single record "Author|Title", which Read splits
    // again, so a field name must not contain "|".
    records.WriteString(JoinStrings(m_important, "|"), "important-fields");
    records.WriteString(JoinStrings(m_other, "|"), "other-fields");
    records.WriteEnd();
    return true;
}

bool wxRichTextBibTypeDescription::Read(wxVariantStream& records)
{
    ReadRun(records, [this](const wxVariant& record) {
        const wxString key = record.GetName();
        if (key == "type-name")
            m_typeName = record.GetString();
        else if (key == "description")
            m_description = record.GetString();
        else if (key == "important-fields")
            m_important = TokenizeTrimmed(record.GetString(), "|");
        else if (key == "other-fields")
            m_other = TokenizeTrimmed(record.GetString(), "|");
    });
    return true;
}

// Lists of citation types

void wxRichTextBibTypeDescriptions::Copy(const wxRichTextBibTypeDescriptions& other)
{
    // The list is emptied before copying, so other must be a different object. The types are
    // cloned, and pointers got earlier from Add or Append on this list end here.
    m_types.clear();
    for (const auto& type : other.m_types)
        Append(*type);
}

bool wxRichTextBibTypeDescriptions::operator==(const wxRichTextBibTypeDescriptions& other) const
{
    if (m_types.size() != other.m_types.size())
        return false;
    // Position counts: the same types in another order make a different list.
    for (size_t i = 0; i < m_types.size(); ++i)
        if (*m_types[i] != *other.m_types[i])
            return false;
    return true;
}

bool wxRichTextBibTypeDescriptions::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // The count has a run of its own, because Read must know it before the first type begins.
    records.WriteInt(int(m_types.size()), "description-count");
    records.WriteEnd();
    for (const auto& type : m_types)
        type->Write(records);
    return true;
}

bool wxRichTextBibTypeDescriptions::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const long count = RunCount(records, "description-count");
    m_types.clear();
    // Whichever comes first ends the loop, the count or the end of the data. A missing, zero or
    // negative count gives an empty list.
    for (long i = 0; i < count && MoreToRead(stream); ++i) {
        wxRichTextBibTypeDescription type;
        type.Read(records);
        Append(type);
    }
    return true;
}

wxRichTextBibTypeDescription* wxRichTextBibTypeDescriptions::Add(const wxString& typeName,
                                                                 const wxString& description)
{
    return Append(wxRichTextBibTypeDescription(typeName, description));
}

wxRichTextBibTypeDescription* wxRichTextBibTypeDescriptions::Append(const wxRichTextBibTypeDescription& type)
{
    // Each type has its own allocation, so the returned pointer stays good while the list grows.
    // The list keeps ownership.
    m_types.push_back(std::make_unique<wxRichTextBibTypeDescription>(type));
    return m_types.back().get();
}

int wxRichTextBibTypeDescriptions::FindIndex(const wxString& typeName) const
{
    // Exact, case-sensitive match. With duplicate names the first wins; -1 means there is no such
    // type.
    for (size_t i = 0; i < m_types.size(); ++i)
        if (m_types[i]->GetTypeName() == typeName)
            return int(i);
    return -1;
}

wxArrayString wxRichTextBibTypeDescriptions::GetTypeNames() const
{
    wxArrayString names;
    for (const auto& type : m_types)
        names.Add(type->GetTypeName());
    return names;
}

// Database templates

void wxRichTextBibDBTemplate::Copy(const wxRichTextBibDBTemplate& other)
{
    m_name = other.m_name;
    // Pointers got earlier from AddField or FindField on this template end here, as the fields are
    // replaced by clones. Here too, other must be a different object.
    m_fields.clear();
    for (const auto& field : other.m_fields)
        m_fields.push_back(std::make_unique<wxRichTextBibFieldTemplate>(*field));
    m_types = other.m_types;
}

bool wxRichTextBibDBTemplate::operator==(const wxRichTextBibDBTemplate& other) const
{
    // Besides being quick, the size test is what allows the loop below to index both lists with
    // one counter.
    if (m_name != other.m_name || m_fields.size() != other.m_fields.size() || m_types != other.m_types)
        return false;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (*m_fields[i] != *other.m_fields[i])
            return false;
    return true;
}

bool wxRichTextBibDBTemplate::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteString(m_name, "name");
    records.WriteInt(int(m_fields.size()), "field-count");
    records.WriteEnd();
    // The type list opens its own record writer on the same stream, so the order of these calls is
    // the file layout: header run, types, fields. A change here needs the same change in Read.
    m_types.Write(stream);
    for (const auto& field : m_fields)
        field->Write(records);
    return true;
}

bool wxRichTextBibDBTemplate::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // The count is held here while the types are read, since they lie between the header run and
    // the fields.
    long count = 0;
    ReadRun(records, [&](const wxVariant& record) {
        if (record.GetName() == "name")
            m_name = record.GetString();
        else if (record.GetName() == "field-count")
            count = record.GetLong();
    });
    // Cannot be moved or left out: it also carries the stream past the types to the first field.
    m_types.Read(stream);
    // The old fields go even when the count is 0, whereas the old name stays if the stream has no
    // record for it.
    m_fields.clear();
    for (long i = 0; i < count && MoreToRead(stream); ++i) {
        auto field = std::make_unique<wxRichTextBibFieldTemplate>();
        field->Read(records);
        m_fields.push_back(std::move(field));
    }
    return true;
}

wxRichTextBibFieldTemplate* wxRichTextBibDBTemplate::AddField(const wxVariant& defaultValue)
{
    auto field = std::make_unique<wxRichTextBibFieldTemplate>();
    field->SetDefaultValue(defaultValue);
    m_fields.push_back(std::move(field));
    // The template owns the field; the caller may go on filling it in, but the pointer goes stale
    // once Copy or Read replaces the list.
    return m_fields.back().get();
}

wxRichTextBibFieldTemplate* wxRichTextBibDBTemplate::AddField(const wxString& name, const wxString& description,
                                                              const wxString& defaultText)
{
    // The field's name travels as the name of the variant. An empty defaultText still makes a text
    // default, not a null one.
    wxRichTextBibFieldTemplate* field = AddField(wxVariant(defaultText, name));
    field->SetDescription(description);
    return field;
}

wxRichTextBibTypeDescription* wxRichTextBibDBTemplate::AddTypeDescription(const wxString& typeName,
                                                                          const wxString& description)
{
    return m_types.Add(typeName, description);
}

wxRichTextBibFieldTemplate* wxRichTextBibDBTemplate::FindField(const wxString& name) const
{
    const int at = FindFieldIndex(name);
    return at < 0 ? nullptr : m_fields[size_t(at)].get();
}

int wxRichTextBibDBTemplate::FindFieldIndex(const wxString& name) const
{
    // Names must agree in case. Of two fields with the same name the first is found, and FindField
    // follows this answer.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->GetName() == name)
            return int(i);
    return -1;
}

void wxRichTextBibDBTemplate::InitialiseEntry(wxRichTextBibRef& entry) const
{
    // Sets every field of the template, to empty text where there is no default, and so replaces
    // what the entry held under those names. Call it before filling an entry, as the Word import
    // does.
    for (const auto& field : m_fields)
        entry.SetFieldString(field->GetName(), field->GetDefaultValueAsString());
}

// Appends to both arrays in step and clears neither, so they must come in equally long, normally
// empty, for positions to correspond.
void GetWordFieldNames(wxArrayString& displayNames, wxArrayString& wordNames)
{
    // Word's name is ours in capitalised words run together, unless given.
    static const std::pair<const char*, const char*> kRows[] = {
        {"Short name", "Tag"}, {"Type", "SourceType"}, {"Author", nullptr}, {"Title", nullptr},
        {"Day", nullptr}, {"Month", nullptr}, {"Year", nullptr}, {"Publisher", nullptr},
        {"Standard number", nullptr}, {"Chapter", "ChapterNumber"}, {"Pages", nullptr}, {"Editor", nullptr},
        {"Edition", nullptr}, {"Book title", nullptr}, {"Volume", nullptr}, {"Institution", nullptr},
        {"Report type", "ThesisType"}, {"Journal", "JournalName"}, {"Journal", "PeriodicalTitle"},
        {"Note", "Comments"}, {"URL", nullptr}, {"Abbreviated case number", nullptr}, {"Album title", nullptr},
        {"Artist", nullptr}, {"Book author", nullptr}, {"Broadcaster", nullptr}, {"Broadcast title", nullptr},
        {"Case number", nullptr}, {"City", nullptr}, {"Compiler", nullptr}, {"Composer", nullptr},
        {"Conductor", nullptr}, {"Conference name", nullptr}, {"Corporate author", "Corporate"},
        {"Counsel", nullptr}, {"Country/Region", nullptr}, {"Court", nullptr}, {"Day accessed", nullptr},
        {"Department", nullptr}, {"Director", nullptr}, {"Distributor", nullptr}, {"DOI", nullptr},
        {"Internet site title", nullptr}, {"Interviewee", nullptr}, {"Interviewer", nullptr},
        {"Inventor", nullptr}, {"Issue", nullptr}, {"Medium", nullptr}, {"Month accessed", nullptr},
        {"Number of volumes", "NumberVolumes"}, {"Patent number", nullptr}, {"Patent type", "Type"},
        {"Performer", nullptr}, {"Producer", "ProducerName"}, {"Production company", nullptr},
        {"Publication title", nullptr}, {"Recording number", nullptr}, {"Reporter", nullptr},
        {"Short title", nullptr}, {"State/Province", nullptr}, {"Station", nullptr}, {"Theater", nullptr},
        {"Translator", nullptr}, {"Version", nullptr}, {"Writer", nullptr}, {"Year accessed", nullptr},
    };
    // "Type" has two meanings: Word's "SourceType" is "Type" here, while Word's "Type" is "Patent
    // type". "Journal" has two rows, so a first-match search by display name gives "JournalName".
    for (const auto& [display, word] : kRows) {
        const wxString name = wxString::FromUTF8(display);
        wxString joined;
        if (word) {
            joined = wxString::FromUTF8(word);
        } else {
            // A space or slash is dropped and raises the next letter: "Standard number" gives
            // "StandardNumber" and "Country/Region" gives "CountryRegion". Other letters keep
            // their case, so "DOI" stays as it is.
            bool wordStart = true;
            for (const wxUniChar c : name) {
                if (c == ' ' || c == '/') {
                    wordStart = true;
                    continue;
                }
                joined += wordStart ? wxString(c).Upper() : wxString(c);
                wordStart = false;
            }
        }
        displayNames.Add(name);
        wordNames.Add(joined);
    }
}

void GetWordTypeNames(wxArrayString& displayNames, wxArrayString& wordNames)
{
    // Several Word types may share one display name: "journal article" and "article in a
    // periodical" are both "Article". In the other direction a first-match search gives "journal
    // article", so the order of such rows matters.
    static const std::pair<const char*, const char*> kRows[] = {
        {"Book", "book"}, {"Book excerpt", "book section"}, {"Article", "journal article"},
        {"Article", "article in a periodical"}, {"Conference proceedings", "conference proceedings"},
        {"Research report", "report"}, {"Web site", "web site"}, {"Web site", "document from web site"},
        {"Electronic source", "electronic source"}, {"Art", "art"}, {"Sound recording", "sound recording"},
        {"Performance", "performance"}, {"Film", "film"}, {"Interview", "interview"}, {"Patent", "patent"},
        {"Case", "case"}, {"Miscellaneous", "miscellaneous"},
    };
    for (const auto& [display, word] : kRows) {
        displayNames.Add(wxString::FromUTF8(display));
        wordNames.Add(wxString::FromUTF8(word));
    }
}
