/*
 * Keeps an ordered list of citation entries and moves it, with its name and template, to and from
 * a stream. The database owns its entries: Append and Insert store new copies, so a caller's entry
 * can change or go away afterwards. A pointer handed out for an entry lasts until that entry is
 * removed or the list is cleared, replaced or read anew. Write and Read must keep the same layout,
 * since the entries and the template are told apart by position alone.
 */
#include "richtextutils/bibliography/wxRichTextBibRefDB.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/stream.h>

#include <algorithm>

void wxRichTextBibRefDB::Copy(const wxRichTextBibRefDB& other)
{
    ReplaceEntries(other);
    m_template = other.m_template;
    m_name = other.m_name;
}

bool wxRichTextBibRefDB::operator==(const wxRichTextBibRefDB& other) const
{
    if (m_entries.size() != other.m_entries.size() || m_name != other.m_name || m_template != other.m_template)
        return false;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (*m_entries[i] != *other.m_entries[i])
            return false;
    return true;
}

bool wxRichTextBibRefDB::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // The flag goes out ahead of the entries because the reader cannot otherwise tell whether
    // anything follows the last one.
    const bool withTemplate = !m_template.IsEmpty();
    records.WriteInt(int(m_entries.size()), "bibref-count");
    records.WriteString(m_name, "name");
    records.WriteBool(withTemplate, "use-template");
    records.WriteEnd();
    for (const auto& entry : m_entries)
        entry->Write(records);
    if (withTemplate)
        m_template.Write(stream);
    return true;
}

bool wxRichTextBibRefDB::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // Only the entries are dropped up front; the name and template keep their values unless the
    // stream brings new ones.
    m_entries.clear();
    long count = 0;
    bool withTemplate = false;
    wxVariant record;
    while (record.MakeNull(), records.ReadVariant(record)) {
        const wxString key = record.GetName();
        if (key == "bibref-count")
            count = record.GetLong();
        else if (key == "name")
            m_name = record.GetString();
        else if (key == "use-template")
            withTemplate = record.GetBool();
    }
    // Entries stop where the stream does: a damaged count cannot fill memory with empty entries.
    for (long i = 0; i < count && stream.IsOk() && stream.CanRead(); ++i) {
        // A fresh entry each time, because Read merges fields: a reused one would carry fields of
        // one entry into the next.
        wxRichTextBibRef entry;
        entry.Read(records);
        Append(entry);
    }
    if (withTemplate)
        m_template.Read(stream);
    return true;
}

int wxRichTextBibRefDB::FindEntry(const wxString& shortName) const
{
    // The comparison respects case. An empty name finds the first entry whose "Short name" is
    // empty or absent.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->GetFieldString("Short name") == shortName)
            return int(i);
    return -1;
}

wxRichTextBibRef* wxRichTextBibRefDB::Append(const wxRichTextBibRef& entry)
{
    m_entries.push_back(std::make_unique<wxRichTextBibRef>(entry));
    return m_entries.back().get();
}

void wxRichTextBibRefDB::Insert(const std::vector<wxRichTextBibRef>& entries, size_t position)
{
    position = std::min(position, m_entries.size());
    // Advancing the position keeps the given order: a and b inserted at 1 into x, y give x, a, b,
    // y.
    for (const wxRichTextBibRef& entry : entries)
        m_entries.insert(m_entries.begin() + std::ptrdiff_t(position++), std::make_unique<wxRichTextBibRef>(entry));
}

void wxRichTextBibRefDB::RemoveAt(size_t position, size_t count)
{
    if (position >= m_entries.size())
        return;
    // With five entries, position 3 and count 4, the end is cut from 7 to 5 and entries 3 and 4
    // go.
    const size_t end = std::min(m_entries.size(), position + count);
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(position), m_entries.begin() + std::ptrdiff_t(end));
}

void wxRichTextBibRefDB::ReplaceEntries(const wxRichTextBibRefDB& other)
{
    // Clearing first would destroy the source when both are the same database.
    if (&other == this)
        return;
    m_entries.clear();
    for (const auto& entry : other.m_entries)
        Append(*entry);
}
