/*
 * Keeps the ordered entries of a navigation map: compares, sorts, searches and checks them, and
 * stores them as keyed records. An entry's source is text that is read in two ways: as a file name
 * or file URL with an optional fragment, or as a document link of the form "id" or "id,bookmark".
 * ParseDocumentLinkTarget and FormatDocumentLinkTarget define the second form, and the search by
 * document and the remapping of ids rest on them. Nesting is not stored as a tree but follows from
 * the order of the entries and their levels.
 */
#include "project/ebNavMap.h"

#include "foundation/AccentFolding.h"
#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"

#include <wx/filesys.h>
#include <wx/intl.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(ebNavMapItem, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(ebNavMap, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(ebPageMap, wxObject);

namespace {

// ASCII characters go by wxIspunct; beyond ASCII only the characters listed here count. The list
// is converted from UTF-8 once, on the first call.
bool IsSortPunctuation(wxUniChar c)
{
    static const wxString kTypographic =
        wxString::FromUTF8("\xe2\x80\x9c\xe2\x80\x9d\xe2\x80\x98\xe2\x80\x99"
                           "\xc2\xab\xc2\xbb\xe2\x80\x93\xe2\x80\x94\xe2\x80\xa6"
                           "\xc2\xbf\xc2\xa1");
    return (c.IsAscii() && wxIspunct(c)) || kTypographic.Find(c) != wxNOT_FOUND;
}

// Leaves spaces and digits in place, so "(Part 2)" sorts as "Part 2". A title made only of
// punctuation gives an empty key and sorts to the front.
wxString SortKey(const wxString& title)
{
    wxString key;
    for (wxUniChar c : StripAccents(title))
        if (!IsSortPunctuation(c))
            key += c;
    return key;
}

} // namespace

// A new field must be added here, in operator== and in both stream methods, or it is lost on
// copying or saving.
void ebNavMapItem::Copy(const ebNavMapItem& other)
{
    m_title = other.m_title;
    m_id = other.m_id;
    m_source = other.m_source;
    m_level = other.m_level;
    m_showInToc = other.m_showInToc;
    m_showInNavMap = other.m_showInNavMap;
}

bool ebNavMapItem::operator==(const ebNavMapItem& other) const
{
    return m_title == other.m_title && m_id == other.m_id && m_source == other.m_source &&
           m_level == other.m_level && m_showInToc == other.m_showInToc &&
           m_showInNavMap == other.m_showInNavMap;
}

void ebNavMap::Copy(const ebNavMap& other)
{
    m_items = other.m_items;
    m_id = other.m_id;
    m_type = other.m_type;
    m_title = other.m_title;
}

// The counts are compared first, which keeps the index valid for both lists. The same entries in
// another order are not equal.
bool ebNavMap::operator==(const ebNavMap& other) const
{
    if (m_items.GetCount() != other.m_items.GetCount() || m_id != other.m_id || m_type != other.m_type ||
        m_title != other.m_title)
        return false;
    for (size_t i = 0; i < m_items.GetCount(); ++i)
        if (m_items[i] != other.m_items[i])
            return false;
    return true;
}

// Returns the first match or -1. Only the stored source is normalised, so "a&amp;b.html#s2" is
// found by "a&b.html"; fileName must come without a fragment or escapes.
int ebNavMap::FindItemBySource(const wxString& fileName) const
{
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        wxString source = m_items[i].m_source;
        if (source.StartsWith("file:"))
            source = wxFileSystem::URLToFileName(source).GetFullPath();
        source.Replace("&amp;", "&");
        source = source.BeforeFirst('#');
        if (source == fileName)
            return static_cast<int>(i);
    }
    return -1;
}

// Ignores case, accents and punctuation. std::sort is not stable, so entries with equal keys may
// end up in either order. Levels move along with their entries, so CheckLevels can give another
// answer afterwards.
void ebNavMap::SortByTitle()
{
    auto& items = m_items.Items();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return SortKey(a->m_title).CmpNoCase(SortKey(b->m_title)) < 0;
    });
}

// Writes one group of records for the map and then one for each entry, each closed by WriteEnd.
// LoadFromStream relies on this order and on the same record names.
bool ebNavMap::SaveToStream(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // Tells the reader how many entry groups to expect after the header.
    records.WriteLong(static_cast<long>(m_items.GetCount()), "navmap-item-count");
    records.WriteStringIfNotEmpty(m_id, "navmap-id");
    records.WriteStringIfNotEmpty(m_type, "navmap-type");
    records.WriteStringIfNotEmpty(m_title, "navmap-title");
    records.WriteEnd();
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        const ebNavMapItem& item = m_items[i];
        records.WriteString(item.m_title, "navmap-item-title");
        records.WriteString(item.m_id, "navmap-item-id");
        records.WriteString(item.m_source, "navmap-item-source");
        records.WriteLong(item.m_level, "navmap-item-level");
        records.WriteBool(item.m_showInToc, "navmap-item-show-in-toc");
        records.WriteBool(item.m_showInNavMap, "navmap-item-show-in-navmap");
        records.WriteEnd();
    }
    return true;
}

// Replaces the entries, while id, type and title change only if their records are present;
// SaveToStream leaves out empty ones. The answer is true even for data that breaks off, with the
// entries read so far kept.
bool ebNavMap::LoadFromStream(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    m_items.Clear();
    long count = 0;
    if (!ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "navmap-item-count")
                count = RecordLong(record);
            else if (name == "navmap-id")
                m_id = RecordString(record);
            else if (name == "navmap-type")
                m_type = RecordString(record);
            else if (name == "navmap-title")
                m_title = RecordString(record);
        }))
        return true;
    // Entries are kept only as they arrive, so a count the data does not back costs nothing.
    for (long i = 0; i < count; ++i) {
        // A fresh item each time, so a field without a record has its default and not the value of
        // the entry before.
        ebNavMapItem item;
        const bool complete = ReadRecordGroup(stream, data, [&item](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == "navmap-item-title")
                item.m_title = RecordString(record);
            else if (name == "navmap-item-id")
                item.m_id = RecordString(record);
            else if (name == "navmap-item-source")
                item.m_source = RecordString(record);
            else if (name == "navmap-item-level")
                item.m_level = RecordInt(record);
            else if (name == "navmap-item-show-in-toc")
                item.m_showInToc = RecordBool(record);
            else if (name == "navmap-item-show-in-navmap")
                item.m_showInNavMap = RecordBool(record);
        });
        // An entry whose group breaks off is dropped whole, and reading stops there.
        if (!complete)
            break;
        m_items.Add(item);
    }
    return true;
}

// Splits "12,sec1" into 12 and "sec1", cutting at the first comma only. documentId is written only
// on success; bookmark is written as soon as there is a comma, even if the id is then refused.
bool ParseDocumentLinkTarget(const wxString& target, long& documentId, wxString& bookmark)
{
    const int comma = target.Find(',');
    const wxString idPart = comma == wxNOT_FOUND ? target : target.Left(comma);
    if (comma != wxNOT_FOUND)
        bookmark = target.Mid(comma + 1);
    size_t start = 0;
    if (!idPart.empty() && (idPart[0] == '-' || idPart[0] == '+'))
        start = 1;
    // Refuses an empty id and a lone sign.
    if (start >= idPart.length())
        return false;
    // Strictly digits, so a file name such as "12a.html" is not taken for a document.
    for (size_t i = start; i < idPart.length(); ++i)
        if (idPart[i] < '0' || idPart[i] > '9')
            return false;
    long id = 0;
    // Still fails for a number too large for a long.
    if (!idPart.ToCLong(&id))
        return false;
    documentId = id;
    return true;
}

// The reverse of ParseDocumentLinkTarget. An empty bookmark gets no comma, so "12," comes back as
// "12".
wxString FormatDocumentLinkTarget(long documentId, const wxString& bookmark)
{
    return bookmark.empty() ? wxString::Format("%ld", documentId)
                            : wxString::Format("%ld,%s", documentId, bookmark);
}

// Stops at the first entry that skips a level and fills both messages only then. Levels 1, 2, 4
// fail at 4, as 4 > 2 + 1; 1, 2, 3, 1 pass, since going back up may take any number of steps.
bool ebNavMap::CheckLevels(wxString& message, wxString& shortMessage) const
{
    // Starting from 0 means the first shown entry may not be deeper than level 1.
    int previous = 0;
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        const ebNavMapItem& item = m_items[i];
        // Hidden entries are neither checked nor used as the previous level.
        if (!item.m_showInNavMap)
            continue;
        if (item.m_level > previous + 1) {
            message = wxString::Format(
                _("Section \"%s\" has a level (%d) greater than the previous level plus one."), item.m_title,
                item.m_level);
            shortMessage = _("Section has a level greater than the previous level plus one.");
            return false;
        }
        previous = item.m_level;
    }
    return true;
}

// The two arrays run in parallel: newIds[i] replaces oldIds[i]. Each entry is looked up once by
// its original id, so a swap such as 5 to 7 and 7 to 5 works. Sources that are not document links,
// and ids without a partner, stay as they are. Returns the number of entries rewritten.
int ebNavMap::RemapDocumentIds(const wxArrayLong& oldIds, const wxArrayLong& newIds)
{
    int changed = 0;
    for (size_t i = 0; i < GetCount(); ++i) {
        ebNavMapItem& item = GetItem(i);
        long id = 0;
        wxString bookmark;
        if (!ParseDocumentLinkTarget(item.m_source, id, bookmark))
            continue;
        const int index = oldIds.Index(id);
        if (index == wxNOT_FOUND || static_cast<size_t>(index) >= newIds.GetCount())
            continue;
        item.m_source = FormatDocumentLinkTarget(newIds[index], bookmark);
        ++changed;
    }
    return changed;
}

// Compares the id alone, so an entry that points to a bookmark within the document matches too.
// The first match wins; -1 means none.
int ebNavMap::FindItemForDocument(long documentId) const
{
    for (size_t i = 0; i < m_items.GetCount(); ++i) {
        long id = 0;
        wxString bookmark;
        if (ParseDocumentLinkTarget(m_items[i].m_source, id, bookmark) && id == documentId)
            return static_cast<int>(i);
    }
    return -1;
}
