/*
 * Stores the index settings and the collected entries as typed, named records on a stream, and
 * gives both kinds of data deep copies and field-by-field comparison. A writer ends each section
 * with an end record. The matching reader takes records until ReadVariant returns false and picks
 * the field by name, so the order of differently named records is free but the names must agree on
 * both sides. An entry list is a section holding the count followed by one section per entry, all
 * read through the same wxVariantStream. A field added to the settings or to an entry needs a
 * place in its Copy, IsEqual, writer and reader.
 */
#include "richtextutils/templates/wxRichTextIndexInfo.h"

#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>

#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextIndexInfo, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextIndexEntry, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextIndexEntries, wxObject);

namespace {

// The smallest stored entry section: nothing but its end record (type, name and value as counted strings).
const wxFileOffset kSmallestSectionBytes = (4 + 6) + (4 + 5) + (4 + 5);

// Records of the wrong type leave the field as it was.
void TakeString(const wxVariant& record, wxString& value)
{
    if (record.GetType() == "string")
        value = record.GetString();
}

// Numbers are accepted as well as booleans: 0 reads as false, any other long as true.
void TakeBool(const wxVariant& record, bool& value)
{
    if (record.GetType() == "bool")
        value = record.GetBool();
    else if (record.GetType() == "long")
        value = record.GetLong() != 0;
}

void TakeInt(const wxVariant& record, int& value)
{
    if (record.GetType() != "long")
        return;
    // Where long is wider than int, a stored 3000000000 fails this test and the field keeps its
    // value; a plain cast would turn it into an unrelated number.
    const long read = record.GetLong();
    if (read >= INT_MIN && read <= INT_MAX)
        value = static_cast<int>(read);
}

// Fills one entry from the records up to the next end record. Fields without a record keep what
// the entry held, a repeated name takes the last usable value, and unknown names are skipped. The
// caller isn't told whether the section ended properly or the stream ran out.
void ReadEntrySection(wxVariantStream& records, wxRichTextIndexEntry& entry)
{
    wxVariant record;
    while (records.ReadVariant(record)) {
        const wxString name = record.GetName();
        if (name == "entry-name")
            TakeString(record, entry.m_text);
        else if (name == "entry-key1")
            TakeString(record, entry.m_key1);
        else if (name == "entry-key2")
            TakeString(record, entry.m_key2);
        else if (name == "entry-key3")
            TakeString(record, entry.m_key3);
        else if (name == "entry-bookmark")
            TakeString(record, entry.m_bookmark);
        else if (name == "entry-see")
            TakeString(record, entry.m_see);
        else if (name == "entry-order")
            TakeInt(record, entry.m_order);
        else if (name == "entry-type")
            TakeInt(record, entry.m_type);
    }
}

} // namespace

// Restores every setting to its default, both from the constructor and on an object already in
// use.
void wxRichTextIndexInfo::Init()
{
    m_title = "Index";
    m_titleStyle = "Index Heading";
    m_groupStyle = "Index Group Heading";
    m_groupText = "%LETTER%";
    m_linkStyle = "URL";
    // Emptied first because Init may run again: without this a second call would leave eight
    // styles instead of four. The four match the deepest entry, three keys plus the entry text.
    m_entryStyles.Clear();
    m_entryStyles.Add("Index Entry 1");
    m_entryStyles.Add("Index Entry 2");
    m_entryStyles.Add("Index Entry 3");
    m_entryStyles.Add("Index Entry 4");
    m_linkFormat = "[%LINK%]";
    m_linkSeparator.clear();
    m_entryLinkSeparator.clear();
    m_autoBuild = false;
    m_linkedNumbersOnly = false;
    m_showAllPermutations = false;
    m_ignoreAccents = true;
}

void wxRichTextIndexInfo::Copy(const wxRichTextIndexInfo& other)
{
    if (this == &other)
        return;
    m_title = other.m_title;
    m_titleStyle = other.m_titleStyle;
    m_groupStyle = other.m_groupStyle;
    m_groupText = other.m_groupText;
    m_linkStyle = other.m_linkStyle;
    m_entryStyles = other.m_entryStyles;
    m_linkFormat = other.m_linkFormat;
    m_linkSeparator = other.m_linkSeparator;
    m_entryLinkSeparator = other.m_entryLinkSeparator;
    m_autoBuild = other.m_autoBuild;
    m_linkedNumbersOnly = other.m_linkedNumbersOnly;
    m_showAllPermutations = other.m_showAllPermutations;
    m_ignoreAccents = other.m_ignoreAccents;
}

// Styles are compared position by position, so the same four in another order count as a
// difference.
bool wxRichTextIndexInfo::IsEqual(const wxRichTextIndexInfo& other) const
{
    return m_title == other.m_title && m_titleStyle == other.m_titleStyle &&
           m_groupStyle == other.m_groupStyle && m_groupText == other.m_groupText &&
           m_linkStyle == other.m_linkStyle && m_entryStyles == other.m_entryStyles &&
           m_linkFormat == other.m_linkFormat && m_linkSeparator == other.m_linkSeparator &&
           m_entryLinkSeparator == other.m_entryLinkSeparator && m_autoBuild == other.m_autoBuild &&
           m_linkedNumbersOnly == other.m_linkedNumbersOnly &&
           m_showAllPermutations == other.m_showAllPermutations && m_ignoreAccents == other.m_ignoreAccents;
}

bool wxRichTextIndexInfo::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteString(m_title, "index-title");
    records.WriteString(m_titleStyle, "index-title-style");
    records.WriteString(m_linkStyle, "index-url-style");
    records.WriteString(m_groupStyle, "group-style");
    records.WriteString(m_groupText, "group-text");
    records.WriteBool(m_autoBuild, "auto-build-index");
    records.WriteBool(m_showAllPermutations, "show-all-permutations");
    records.WriteBool(m_ignoreAccents, "ignore-accents");
    records.WriteString(m_linkFormat, "link-format-string");
    records.WriteString(m_linkSeparator, "link-separator");
    records.WriteString(m_entryLinkSeparator, "entry-link-separator");
    records.WriteBool(m_linkedNumbersOnly, "linked-numbers-only");
    // One record per level, all under the same name. The level isn't stored; it follows from the
    // order of the records, which Read keeps by appending.
    for (const wxString& style : m_entryStyles)
        records.WriteString(style, "index-entry-style");
    // Read stops at this record, so whatever follows in the stream is left for the next reader.
    records.WriteEnd();
    return true;
}

bool wxRichTextIndexInfo::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // Styles are appended as they are found, so the defaults set by Init must go first or they
    // would stay in front of the stored ones. The other settings are overwritten one at a time and
    // need no reset.
    m_entryStyles.Clear();
    wxVariant record;
    while (records.ReadVariant(record)) {
        const wxString name = record.GetName();
        if (name == "index-title")
            TakeString(record, m_title);
        else if (name == "index-title-style")
            TakeString(record, m_titleStyle);
        else if (name == "index-url-style")
            TakeString(record, m_linkStyle);
        else if (name == "group-style")
            TakeString(record, m_groupStyle);
        else if (name == "group-text")
            TakeString(record, m_groupText);
        else if (name == "auto-build-index")
            TakeBool(record, m_autoBuild);
        else if (name == "show-all-permutations")
            TakeBool(record, m_showAllPermutations);
        else if (name == "ignore-accents")
            TakeBool(record, m_ignoreAccents);
        else if (name == "link-format-string")
            TakeString(record, m_linkFormat);
        else if (name == "link-separator")
            TakeString(record, m_linkSeparator);
        else if (name == "entry-link-separator")
            TakeString(record, m_entryLinkSeparator);
        else if (name == "linked-numbers-only")
            TakeBool(record, m_linkedNumbersOnly);
        else if (name == "index-entry-style" && record.GetType() == "string")
            m_entryStyles.Add(record.GetString());
    }
    // Three stored styles become four here; a list that already has four or more is left alone.
    if (m_entryStyles.GetCount() < 4)
        m_entryStyles.Add("Index Entry 4");
    return true;
}

void wxRichTextIndexEntry::Copy(const wxRichTextIndexEntry& other)
{
    if (this == &other)
        return;
    m_text = other.m_text;
    m_key1 = other.m_key1;
    m_key2 = other.m_key2;
    m_key3 = other.m_key3;
    m_bookmark = other.m_bookmark;
    m_see = other.m_see;
    m_order = other.m_order;
    m_type = other.m_type;
}

// m_order takes part, so two entries with the same texts collected at different positions are not
// equal.
bool wxRichTextIndexEntry::IsEqual(const wxRichTextIndexEntry& other) const
{
    return m_text == other.m_text && m_key1 == other.m_key1 && m_key2 == other.m_key2 &&
           m_key3 == other.m_key3 && m_bookmark == other.m_bookmark && m_see == other.m_see &&
           m_order == other.m_order && m_type == other.m_type;
}

// Tests from the deepest key down, so empty keys above a filled one still count: with only m_key3
// set the result is 3.
int wxRichTextIndexEntry::GetLevelCount() const
{
    if (!m_key3.empty())
        return 3;
    if (!m_key2.empty())
        return 2;
    if (!m_key1.empty())
        return 1;
    return 0;
}

// Uses n as a countdown over the filled keys. With keys "Animals", "" and "Cats" and the text
// "Tabby", n = 1 passes "Animals" and drops to 0, skips the empty key and returns "Cats".
wxString wxRichTextIndexEntry::GetLevelText(int n) const
{
    for (const wxString* key : {&m_key1, &m_key2, &m_key3}) {
        if (key->empty())
            continue;
        if (n == 0)
            return *key;
        --n;
    }
    // What is left of n counts from the entry text: in the example above n = 2 arrives here as 0
    // and gives "Tabby", n = 3 arrives as 1 and gives an empty string. A negative n never reaches
    // 0 and also ends up empty.
    return n == 0 ? m_text : wxString();
}

wxRichTextIndexEntryArray& wxRichTextIndexEntryArray::operator=(const wxRichTextIndexEntryArray& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

// Every slot gets its own new record, never a null pointer; Item, Sort and Assign dereference the
// slots without checking. As the vector holds pointers, references to records stay valid when it
// grows.
void wxRichTextIndexEntryArray::Add(const wxRichTextIndexEntry& entry, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        m_items.push_back(std::make_unique<wxRichTextIndexEntry>(entry));
}

void wxRichTextIndexEntryArray::Insert(const wxRichTextIndexEntry& entry, size_t index, size_t count)
{
    // With three records an index of 10 becomes 3, which is the end.
    index = std::min(index, m_items.size());
    // begin() is asked for again on each pass because an insertion may move the vector's storage
    // and invalidate earlier iterators.
    for (size_t i = 0; i < count; ++i)
        m_items.insert(m_items.begin() + index + i, std::make_unique<wxRichTextIndexEntry>(entry));
}

void wxRichTextIndexEntryArray::RemoveAt(size_t index, size_t count)
{
    if (index >= m_items.size())
        return;
    // Limiting count to what remains before adding keeps the sum from overflowing: index 3 of 5
    // records with the largest size_t gives 3 + 2 = 5.
    const size_t end = index + std::min(count, m_items.size() - index);
    m_items.erase(m_items.begin() + index, m_items.begin() + end);
}

void wxRichTextIndexEntryArray::Assign(const wxRichTextIndexEntryArray& other)
{
    // Needed because the list is cleared before copying; assigning a list to itself would
    // otherwise empty it.
    if (this == &other)
        return;
    // Destroys the old records, so references taken from this list earlier are no longer valid.
    // The new ones are separate copies, and later changes to either list don't reach the other.
    m_items.clear();
    m_items.reserve(other.m_items.size());
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<wxRichTextIndexEntry>(*item));
}

bool wxRichTextIndexEntries::IsEqual(const wxRichTextIndexEntries& other) const
{
    // Besides settling lists of different size, this keeps the indexes used below within the other
    // list.
    if (m_entries.GetCount() != other.m_entries.GetCount())
        return false;
    for (size_t i = 0; i < m_entries.GetCount(); ++i) {
        if (!m_entries[i].IsEqual(other.m_entries[i]))
            return false;
    }
    return true;
}

void wxRichTextIndexEntries::Copy(const wxRichTextIndexEntries& other)
{
    m_entries.Assign(other.m_entries);
}

bool WriteIndexEntries(const wxRichTextIndexEntries& entries, wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const wxRichTextIndexEntryArray& list = entries.GetEntries();
    // The count is stored as an int, so it is capped at INT_MAX; the loop below has the same
    // limit, which keeps the count and the number of sections in step.
    records.WriteInt(static_cast<int>(std::min<size_t>(list.GetCount(), INT_MAX)), "entries-count");
    // Closes the count's own section. ReadIndexEntries reads up to here before it starts on the
    // entries.
    records.WriteEnd();
    for (size_t i = 0; i < list.GetCount() && i < INT_MAX; ++i) {
        const wxRichTextIndexEntry& entry = list[i];
        records.WriteString(entry.m_text, "entry-name");
        records.WriteString(entry.m_key1, "entry-key1");
        records.WriteString(entry.m_key2, "entry-key2");
        records.WriteString(entry.m_key3, "entry-key3");
        records.WriteString(entry.m_bookmark, "entry-bookmark");
        records.WriteInt(entry.m_order, "entry-order");
        records.WriteInt(entry.m_type, "entry-type");
        records.WriteString(entry.m_see, "entry-see");
        records.WriteEnd();
    }
    return true;
}

bool ReadIndexEntries(wxRichTextIndexEntries& entries, wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    // Stays 0 when the count is absent, not a long or out of int range; the list is then left
    // unchanged.
    int count = 0;
    wxVariant record;
    while (records.ReadVariant(record)) {
        if (record.GetName() == "entries-count")
            TakeInt(record, count);
    }
    if (count <= 0)
        return true;

    // The count comes from the file: it may claim more sections than the stream holds, and only a stream
    // of known length can say how many it could hold.
    const wxFileOffset length = stream.GetLength();
    const bool lengthKnown = length != wxInvalidOffset;
    for (int i = 0; i < count; ++i) {
        // The whole length is divided by the smallest section, which gives an upper bound: a
        // stream of 100 bytes allows 100 / 28 = 3 entries, even if the count says a million.
        // Without a known length, the stream's state before each section decides.
        if (lengthKnown ? i >= length / kSmallestSectionBytes : !stream.IsOk())
            break;
        // Made anew for each section, so a field missing from one entry can't take over the value
        // of the entry before it.
        wxRichTextIndexEntry entry;
        ReadEntrySection(records, entry);
        entries.GetEntries().Add(entry);
    }
    return true;
}
