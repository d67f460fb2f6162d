/*
 * Keeps name/value text pairs in tables, moves them to and from several file forms and shows them
 * for editing. A table holds two parallel arrays, where a name and its value share an index, so
 * each change must keep both in step. Reading a single table's file blanks the values it has and
 * then merges the pairs found, while loading a collection replaces its tables outright. A
 * collection owns its tables and writes them as records keyed by entry name. The panel binds its
 * text fields directly to a table's value strings.
 */
#include "ui/wxStringTable.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/hashmap.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>
#include <wx/txtstrm.h>
#include <wx/valgen.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <string>
#include <unordered_map>

wxIMPLEMENT_CLASS(wxStringTables, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxStringTablePanel, wxScrolledWindow);

namespace {

// Record names for a table's own fields. Load tells them from entries by name alone, which makes
// both reserved as entry names.
const wxString kNameRecord(wxT("_name"));
const wxString kSortableRecord(wxT("_sortable"));

// A string table is a page of names and values: a file far larger than any is refused before it is
// read, as a damaged or hostile one would otherwise take the memory and the time of a whole book.
const wxFileOffset kMaxStringTableFileSize = 8 * 1024 * 1024;

bool IsReadableSize(const wxString& path)
{
    // GetSize answers wxInvalidSize when the size cannot be found out, and that counts as
    // unreadable. A file of exactly 8388608 bytes still passes.
    const wxULongLong size = wxFileName::GetSize(path);
    return size != wxInvalidSize && size.GetValue() <= static_cast<wxULongLong_t>(kMaxStringTableFileSize);
}

// Pairs read from a file: a name seen again takes the later value, found through a map so that a
// long file is read in linear time.
class PairCollector
{
public:
    // Indexes the pairs already in the table, so names from the file update them instead of being
    // appended twice. The collector holds references, and while it is in use the arrays may change
    // only through Add, or the stored indices go stale.
    explicit PairCollector(wxArrayString& names, wxArrayString& values) : m_names(names), m_values(values)
    {
        for (size_t i = 0; i < m_names.size(); ++i)
            m_index.emplace(m_names[i], i);
    }
    void Add(const wxString& name, const wxString& value)
    {
        const auto found = m_index.find(name);
        if (found != m_index.end()) {
            m_values[found->second] = value;
            return;
        }
        // The size before appending is the index the new pair will get: with A and B present, C is
        // stored under 2. Appending first would store 3.
        m_index.emplace(name, m_names.size());
        m_names.Add(name);
        m_values.Add(value);
    }

private:
    wxArrayString& m_names;
    wxArrayString& m_values;
    std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual> m_index;
};

} // namespace

void wxStringTable::SetString(const wxString& name, const wxString& value)
{
    // This search is linear, which suits single edits; the file readers go through PairCollector
    // instead.
    const int index = FindString(name);
    if (index == wxNOT_FOUND) {
        m_names.Add(name);
        m_values.Add(value);
    } else {
        m_values[index] = value;
    }
}

wxString wxStringTable::GetString(const wxString& name, bool useNameIfEmpty) const
{
    const int index = FindString(name);
    if (index == wxNOT_FOUND)
        return name;
    return GetValue(index, useNameIfEmpty);
}

wxString wxStringTable::GetValue(size_t index, bool useNameIfEmpty) const
{
    // Callers see the name in place of an empty value only if they ask for it; the one-argument
    // overload in the header returns the value as it is.
    if (m_values[index].empty() && useNameIfEmpty)
        return m_names[index];
    return m_values[index];
}

int wxStringTable::FindString(const wxString& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

void wxStringTable::RemoveString(const wxString& name)
{
    const int index = FindString(name);
    if (index != wxNOT_FOUND)
        RemoveAt(index);
}

void wxStringTable::RemoveAt(size_t index)
{
    m_names.RemoveAt(index);
    m_values.RemoveAt(index);
}

void wxStringTable::ClearValues()
{
    for (wxString& value : m_values)
        value.clear();
}

// Copies in the pairs whose names are new. Where a name exists in both tables, the other table's
// value wins only with overwrite set; an empty value there counts too and blanks this one.
bool wxStringTable::Merge(const wxStringTable& other, bool overwrite)
{
    for (size_t i = 0; i < other.GetCount(); ++i) {
        const int index = FindString(other.m_names[i]);
        if (index == wxNOT_FOUND) {
            m_names.Add(other.m_names[i]);
            m_values.Add(other.m_values[i]);
        } else if (overwrite) {
            m_values[index] = other.m_values[i];
        }
    }
    return true;
}

// Sorts by name, comparing case-sensitively, and carries the values along. Names must be unique,
// since FindString answers the first match.
bool wxStringTable::Sort()
{
    std::vector<wxString> names(m_names.begin(), m_names.end());
    std::sort(names.begin(), names.end(),
              [](const wxString& a, const wxString& b) { return a.compare(b) < 0; });
    wxArrayString sortedNames;
    wxArrayString sortedValues;
    for (const wxString& name : names) {
        sortedNames.Add(name);
        // The lookup pairs a name with its value through the old order, so m_names and m_values
        // must stay untouched until both sorted arrays are complete.
        sortedValues.Add(m_values[FindString(name)]);
    }
    m_names = sortedNames;
    m_values = sortedValues;
    return true;
}

wxFileOffset wxStringTable::GetMaxFileSize()
{
    return kMaxStringTableFileSize;
}

bool wxStringTable::SaveFile(const wxString& path) const
{
    if (wxFileExists(path))
        wxRemoveFile(path);
    // Built in memory and written here: the file is UTF-8 with CR LF line ends on every system,
    // which the configuration object's own saving does not give.
    wxMemoryInputStream none(nullptr, 0);
    wxFileConfig config(none, wxConvUTF8);
    config.Write(wxT("/Table/TableName"), m_tableName);
    config.SetPath(wxT("/Strings"));
    // Keys are numbered from 0 without gaps (String0_Name, String0_Value, String1_Name and so on),
    // because LoadFile stops at the first number that has no name.
    for (size_t i = 0; i < m_names.size(); ++i) {
        config.Write(wxString::Format(wxT("String%d_Name"), static_cast<int>(i)), m_names[i]);
        config.Write(wxString::Format(wxT("String%d_Value"), static_cast<int>(i)), m_values[i]);
    }
    wxMemoryOutputStream out;
    config.Save(out, wxConvUTF8);
    const size_t length = out.GetLength();
    std::string bytes(length, '\0');
    out.CopyTo(bytes.data(), length);
    std::string written;
    written.reserve(length + length / 16);
    for (const char c : bytes) {
        // Puts a CR before each LF and drops the CRs already there, so both LF and CR LF come out
        // as one CR LF and none is doubled.
        if (c == '\n')
            written += '\r';
        if (c != '\r')
            written += c;
    }
    wxFile file(path, wxFile::write);
    if (!file.IsOpened())
        return false;
    return file.Write(written.data(), written.size()) == written.size() && file.Close();
}

bool wxStringTable::LoadFile(const wxString& path)
{
    if (!wxFileExists(path) || !IsReadableSize(path))
        return false;
    // A damaged line is skipped by the reader; its complaint would reach the writer as an error
    // box about a file they only meant to import.
    wxLogNull quiet;
    wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    // Names stay and only values are blanked, so entries the file lacks survive as empty ones. A
    // table with A=1 and B=2 that loads B=5 and C=6 ends as A empty, B=5, C=6.
    ClearValues();
    // Without this key in the file the table keeps its present name.
    config.Read(wxT("Table/TableName"), &m_tableName);
    config.SetPath(wxT("/Strings"));
    PairCollector pairs(m_names, m_values);
    for (int n = 0;; ++n) {
        const wxString nameKey = wxString::Format(wxT("String%d_Name"), n);
        if (!config.HasEntry(nameKey))
            break;
        const wxString name = config.Read(nameKey, wxEmptyString);
        const wxString value = config.Read(wxString::Format(wxT("String%d_Value"), n), wxEmptyString);
        pairs.Add(name, value);
    }
    return true;
}

bool wxStringTable::ExportText(const wxString& path, const wxString& separator,
                               const wxString& encodingName) const
{
    // Checked before the file is opened, since opening truncates it: an unknown encoding leaves an
    // existing file as it was.
    wxCSConv conv(encodingName);
    if (!conv.IsOk())
        return false;
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxTextOutputStream text(file, wxEOL_DOS, conv);
    for (size_t i = 0; i < m_names.size(); ++i)
        text << m_names[i] << separator << m_values[i] << wxT("\n");
    text.Flush();
    return file.Close();
}

bool wxStringTable::ImportText(const wxString& path, const wxString& separator, const wxString& encodingName)
{
    wxCSConv conv(encodingName);
    if (!conv.IsOk() || !wxFileExists(path) || !IsReadableSize(path))
        return false;
    wxTextFile file;
    if (!file.Open(path, conv))
        return false;
    // Cleared only once the file has been opened and decoded, so the failures above leave the
    // table unchanged.
    ClearValues();
    PairCollector pairs(m_names, m_values);
    // With a line feed as separator, names and values stand on alternate lines, as ExportText
    // writes them. An odd last line has no partner and is dropped: five lines give two pairs.
    if (separator == wxT("\n")) {
        for (size_t i = 0; i + 1 < file.GetLineCount(); i += 2) {
            wxString name = file.GetLine(i);
            wxString value = file.GetLine(i + 1);
            pairs.Add(name.Trim(false).Trim(true), value.Trim(false).Trim(true));
        }
        return true;
    }
    if (separator.empty())
        return true;
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        const wxString& line = file.GetLine(i);
        // Splits at the first separator, so later ones belong to the value: with "=", the line "a
        // = b=c" gives the name "a" and the value "b=c" after trimming. Lines without a separator
        // are skipped.
        const int at = line.Find(separator);
        if (at == wxNOT_FOUND)
            continue;
        wxString name = line.Left(at);
        wxString value = line.Mid(at + separator.length());
        pairs.Add(name.Trim(false).Trim(true), value.Trim(false).Trim(true));
    }
    return true;
}

// Compares pairs by position, so the same pairs in another order are unequal. The table name and
// the sortable flag do not count.
bool wxStringTable::operator==(const wxStringTable& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (size_t i = 0; i < GetCount(); ++i)
        if (m_names[i] != other.m_names[i] || m_values[i] != other.m_values[i])
            return false;
    return true;
}

wxStringTables& wxStringTables::operator=(const wxStringTables& other)
{
    // Clearing m_tables would destroy the source of a self-assignment before it was copied.
    if (this == &other)
        return *this;
    m_tables.clear();
    for (const auto& table : other.m_tables)
        m_tables.push_back(std::make_unique<wxStringTable>(*table));
    m_modified = other.m_modified;
    return *this;
}

// Each table is allocated on its own, so the returned pointer stays valid while others are added.
// It dies when that table is removed, or when the collection is loaded or assigned anew. Names are
// not checked for duplicates; FindTable answers the first.
wxStringTable* wxStringTables::AddTable(const wxStringTable& table)
{
    m_tables.push_back(std::make_unique<wxStringTable>(table));
    return m_tables.back().get();
}

wxStringTable* wxStringTables::FindTable(const wxString& name) const
{
    const int index = FindTableIndex(name);
    return index == wxNOT_FOUND ? nullptr : m_tables[index].get();
}

int wxStringTables::FindTableIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_tables.size(); ++i)
        if (m_tables[i]->GetTableName() == name)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

bool wxStringTables::RemoveTable(size_t index)
{
    if (index >= m_tables.size())
        return false;
    m_tables.erase(m_tables.begin() + index);
    return true;
}

wxArrayString wxStringTables::GetTableNames() const
{
    wxArrayString names;
    for (const auto& table : m_tables)
        names.Add(table->GetTableName());
    return names;
}

// Writes the table count, then for each table its two own fields, its entries and an end marker.
// Load depends on this order. Values go out raw, without the name standing in for an empty one.
bool wxStringTables::Save(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    data.Write32(static_cast<wxUint32>(m_tables.size()));
    for (const auto& table : m_tables) {
        records.WriteString(table->GetTableName(), kNameRecord);
        records.WriteBool(table->IsSortable(), kSortableRecord);
        for (size_t i = 0; i < table->GetCount(); ++i)
            records.WriteString(table->GetValue(i), table->GetName(i));
        records.WriteEnd();
    }
    m_modified = false;
    return true;
}

bool wxStringTables::Load(wxInputStream& stream)
{
    m_tables.clear();
    m_modified = false;
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // A stream too short to hold the count is taken as an empty collection and still succeeds; the
    // former tables are gone by then.
    const wxUint32 count = data.Read32();
    if (stream.LastRead() != sizeof(wxUint32))
        return true;
    for (wxUint32 t = 0; t < count; ++t) {
        wxStringTable table;
        wxVariant record;
        while (records.ReadVariant(record)) {
            const wxString name = record.GetName();
            if (name == kNameRecord)
                table.SetTableName(record.MakeString());
            else if (name == kSortableRecord)
                table.SetSortable(record.GetType() == wxT("bool") ? record.GetBool()
                                                                  : record.MakeString() == wxT("1"));
            else
                table.SetString(name, record.MakeString());
            record.MakeNull();
        }
        if (table.IsSortable())
            table.Sort();
        // Added before the stream is checked, so a table cut short keeps the entries read up to
        // that point.
        AddTable(table);
        // A count beyond what the data holds must not make tables out of nothing.
        if (!stream.IsOk())
            break;
    }
    return true;
}

bool wxStringTables::SaveFile(const wxString& path)
{
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    Save(file);
    return file.Close();
}

bool wxStringTables::LoadFile(const wxString& path)
{
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    return Load(file);
}

bool wxStringTables::operator==(const wxStringTables& other) const
{
    if (m_tables.size() != other.m_tables.size())
        return false;
    for (size_t i = 0; i < m_tables.size(); ++i)
        if (*m_tables[i] != *other.m_tables[i])
            return false;
    return true;
}

bool wxStringTablePanel::Create(wxStringTable* table, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size, long style)
{
    if (!wxScrolledWindow::Create(parent, id, pos, size, style, wxT("panel")))
        return false;
    // CreateRows makes the fields empty and sets the sizer. The validators then fill the fields in
    // TransferDataToWindow, so that call has to follow, and Fit comes last because it measures the
    // finished rows.
    CreateRows(table);
    TransferDataToWindow();
    SetScrollRate(10, 10);
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

void wxStringTablePanel::CreateRows(wxStringTable* table)
{
    if (table)
        m_table = table;
    if (!GetSizer())
        SetSizer(new wxBoxSizer(wxVERTICAL));
    if (!m_table)
        return;
    wxSizer* sizer = GetSizer();
    for (size_t i = 0; i < m_table->GetCount(); ++i) {
        // Only the caption is translated; the name in the table stays as it is.
        auto* caption = new wxStaticText(this, wxID_STATIC, wxGetTranslation(m_table->GetName(i)),
                                         wxDefaultPosition, wxDefaultSize, 0, wxT("staticText"));
        sizer->Add(caption, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        // The validator keeps a pointer to the value string inside the table's array. While these
        // fields exist the table must not be sorted or gain or lose entries, as that could move or
        // free the string.
        auto* text = new wxTextCtrl(this, wxID_STATIC, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                    wxGenericValidator(&m_table->ValueRef(i)), wxT("text"));
        sizer->Add(text, 0, wxEXPAND | wxALL, 5);
    }
}
