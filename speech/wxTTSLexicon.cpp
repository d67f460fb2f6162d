/*
 * Holds pronunciation lexicons in memory and moves them to and from a variant stream, with helpers
 * for attributes, word splitting and XML escaping. Data nests as lexicon, entries, then spellings,
 * pronunciations and aliases, with attributes at each of these levels. Each level writes a header
 * of named records that includes its child counts, closes it with an end record, and then writes
 * the children; reading follows the same order. Lookup through FindEntry depends on an index of
 * entry positions, so BuildIndex must run after the entries change and before that lookup is used.
 */
#include "speech/wxTTSLexicon.h"

#include "foundation/wxVariantStream.h"

#include <wx/filefn.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <cwctype>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSLexiconEntryData, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSLexiconEntryPhoneme, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSLexiconEntry, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxTTSLexicon, wxObject);

namespace {

// No lexicon holds more; a count above it comes from a damaged stream.
constexpr long MaxStoredCount = 1000000;

// Checked before each child is read, so a stream that ends early stops the loop and a large stored
// count does not fill the list with empty items.
bool StreamUsable(wxVariantStream& stream)
{
    wxInputStream* input = stream.GetInputStream();
    return input && input->IsOk() && !input->Eof();
}

long ClampCount(long count)
{
    // Negative counts become 0 and large ones are cut: -5 gives 0 and 2000000 gives 1000000.
    return count < 0 ? 0 : std::min(count, MaxStoredCount);
}

// Reads the header records up to the end record, handing each to take.
template <typename Take>
void ReadHeader(wxVariantStream& stream, Take take)
{
    wxVariant variant;
    // Records are told apart by name and not by position. The callbacks ignore names they do not
    // know, so an extra header record does no harm.
    while (stream.ReadVariant(variant))
    {
        take(variant);
        // Drops the value before the variant is reused, so nothing of this record remains for the
        // next read.
        variant.MakeNull();
    }
}

// Replaces the list with up to count items. It may end up shorter than count when the stream runs
// out, so later code should go by the list's size.
template <typename Item>
void ReadChildren(wxVariantStream& stream, std::vector<Item>& items, long count)
{
    items.clear();
    for (long i = 0; i < ClampCount(count) && StreamUsable(stream); ++i)
    {
        Item item;
        item.Read(stream);
        items.push_back(item);
    }
}

template <typename Item>
bool ListsEqual(const std::vector<Item>& a, const std::vector<Item>& b)
{
    // The sizes must be compared first, because this form of std::equal reads as many items from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

bool IsAlnumChar(wxUniChar c)
{
    // The answer depends on the current C locale, so whether an accented letter counts may differ
    // between setups.
    return std::iswalnum(wint_t(c.GetValue())) != 0;
}

} // namespace

// An attribute's name is the name of its variant. The comparison is case-sensitive, the first
// match wins, and -1 means there is none.
int FindAttribute(const wxTTSLexiconAttributes& list, const wxString& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].GetName() == name)
            return int(i);
    return -1;
}

// A missing attribute and a null one both give an empty string; HasAttribute tells them apart.
wxString GetAttribute(const wxTTSLexiconAttributes& list, const wxString& name)
{
    const int index = FindAttribute(list, name);
    return index < 0 || list[size_t(index)].IsNull() ? wxString() : list[size_t(index)].GetString();
}

bool HasAttribute(const wxTTSLexiconAttributes& list, const wxString& name)
{
    return FindAttribute(list, name) >= 0;
}

// An existing attribute keeps its place in the list and a new one goes to the end. The variant is
// rebuilt with its name, since without it later lookups would not find it.
void SetAttribute(wxTTSLexiconAttributes& list, const wxString& name, const wxString& value)
{
    const int index = FindAttribute(list, name);
    if (index >= 0)
        list[size_t(index)] = wxVariant(value, name);
    else
        list.emplace_back(value, name);
}

void RemoveAttribute(wxTTSLexiconAttributes& list, const wxString& name)
{
    const int index = FindAttribute(list, name);
    if (index >= 0)
        list.erase(list.begin() + index);
}

// Reads until count is reached or a record fails. A short list still returns true, so the result
// does not tell whether all attributes arrived.
bool ReadAttributes(wxVariantStream& stream, wxTTSLexiconAttributes& list, long count)
{
    list.clear();
    for (long i = 0; i < ClampCount(count); ++i)
    {
        wxVariant variant;
        if (!stream.ReadVariant(variant))
            break;
        list.push_back(variant);
    }
    return true;
}

// Writes no count of its own; the caller must already have put "attribute-count" in its header, or
// the reader would expect none.
bool WriteAttributes(wxVariantStream& stream, const wxTTSLexiconAttributes& list)
{
    for (const wxVariant& attribute : list)
        stream.WriteVariant(attribute);
    return true;
}

// Compares the values as text, position by position, so the same attributes in another order are
// unequal, while the number 5 equals the text "5".
bool AttributesEqual(const wxTTSLexiconAttributes& a, const wxTTSLexiconAttributes& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].MakeString() != b[i].MakeString())
            return false;
    return true;
}

bool IsBlankChar(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Anything that is not a letter or digit ends a word, including hyphens and apostrophes;
// SplitWords makes its exception for joiners separately.
bool IsWordBreakChar(wxUniChar c)
{
    return IsBlankChar(c) || !IsAlnumChar(c);
}

// Tells whether the character at position ties two word parts together. In "well-known" the hyphen
// at 4 does; in "-known" and "a--b" none does, because a letter or digit is needed on both sides.
bool IsWordJoiner(const wxString& joiner, const wxString& text, size_t position)
{
    if (joiner.length() != 1 || position >= text.length() || text[position] != joiner[0])
        return false;
    // Guarantees that both neighbours exist before they are read below.
    if (position == 0 || position + 1 >= text.length())
        return false;
    const wxUniChar before = text[position - 1];
    return IsAlnumChar(before) && !IsBlankChar(before) && !IsWordBreakChar(text[position + 1]);
}

// Cuts the text into alternating runs and appends them to two parallel arrays, with kind 1 for
// words and 0 for what lies between. "Hi, well-known." gives "Hi" (1), ", " (0), "well-known" (1)
// and "." (0). Joining the new pieces restores the text. The arrays are not cleared first, so pass
// empty ones for a fresh result.
bool SplitWords(const wxString& text, wxArrayString& words, wxArrayInt& kinds)
{
    size_t position = 0;
    const auto inWord = [&text](size_t i) {
        const wxUniChar c = text[i];
        // Only the hyphen and the full stop can join, which keeps "3.14" whole but splits "don't"
        // into "don", "'" and "t".
        if (c == '-' || c == '.')
            return IsWordJoiner(wxString(c), text, i);
        return !IsWordBreakChar(c);
    };
    // Each pass takes a run of separators and then a run of word characters. Every character
    // belongs to one of the two, so each pass moves forward and the loop ends.
    while (position < text.length())
    {
        size_t start = position;
        while (position < text.length() && !inWord(position))
            ++position;
        if (position > start)
        {
            words.Add(text.Mid(start, position - start));
            kinds.Add(0);
        }
        start = position;
        while (position < text.length() && inWord(position))
            ++position;
        if (position > start)
        {
            words.Add(text.Mid(start, position - start));
            kinds.Add(1);
        }
    }
    return true;
}

void EscapeXmlText(wxString& text)
{
    // The ampersand must go first: done last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;". For the same reason, call this once per text. Quotes stay as they are, so the
    // result suits element content and not quoted attribute values.
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
}

bool wxTTSLexiconEntryData::operator==(const wxTTSLexiconEntryData& other) const
{
    return m_text == other.m_text && m_comments == other.m_comments
           && AttributesEqual(m_attributes, other.m_attributes);
}

bool wxTTSLexiconEntryData::Write(wxVariantStream& stream) const
{
    stream.WriteString(m_text, "value");
    // Empty comments are left out of the stream, which is why Read clears the field before it
    // looks at the header.
    stream.WriteStringIfNotEmpty(m_comments, "comments");
    stream.WriteLong(long(m_attributes.size()), "attribute-count");
    // The end record has to come before the attributes, because the reader takes everything up to
    // it as header.
    stream.WriteEnd();
    return WriteAttributes(stream, m_attributes);
}

bool wxTTSLexiconEntryData::Read(wxVariantStream& stream)
{
    // Starts at 0, so a header without a count yields no attributes.
    long attributes = 0;
    m_text.clear();
    m_comments.clear();
    ReadHeader(stream, [&](const wxVariant& v) {
        if (v.GetName() == "value")
            m_text = v.GetString();
        else if (v.GetName() == "comments")
            m_comments = v.GetString();
        else if (v.GetName() == "attribute-count")
            attributes = v.GetLong();
    });
    return ReadAttributes(stream, m_attributes, attributes);
}

bool wxTTSLexiconEntryPhoneme::operator==(const wxTTSLexiconEntryPhoneme& other) const
{
    return ListsEqual(m_texts, other.m_texts) && AttributesEqual(m_attributes, other.m_attributes);
}

bool wxTTSLexiconEntryPhoneme::Write(wxVariantStream& stream) const
{
    stream.WriteLong(long(m_texts.size()), "data-count");
    stream.WriteLong(long(m_attributes.size()), "attribute-count");
    stream.WriteEnd();
    // Texts first, then attributes: Read relies on this order, as nothing in the stream marks
    // where one list ends and the next begins.
    for (const wxTTSLexiconEntryData& text : m_texts)
        text.Write(stream);
    return WriteAttributes(stream, m_attributes);
}

bool wxTTSLexiconEntryPhoneme::Read(wxVariantStream& stream)
{
    long texts = 0, attributes = 0;
    ReadHeader(stream, [&](const wxVariant& v) {
        if (v.GetName() == "data-count")
            texts = v.GetLong();
        else if (v.GetName() == "attribute-count")
            attributes = v.GetLong();
    });
    ReadChildren(stream, m_texts, texts);
    return ReadAttributes(stream, m_attributes, attributes);
}

// The name must match exactly, including case. A text without an "alphabet" attribute is found by
// an empty name.
int wxTTSLexiconEntryPhoneme::FindAlphabet(const wxString& name) const
{
    for (size_t i = 0; i < m_texts.size(); ++i)
        if (GetAttribute(m_texts[i].m_attributes, "alphabet") == name)
            return int(i);
    return -1;
}

// Gives back an index and not a reference, because adding a text may move the others in memory.
int wxTTSLexiconEntryPhoneme::FindOrAddAlphabet(const wxString& name)
{
    const int found = FindAlphabet(name);
    if (found >= 0)
        return found;
    wxTTSLexiconEntryData text;
    SetAttribute(text.m_attributes, "alphabet", name);
    m_texts.push_back(text);
    return int(m_texts.size()) - 1;
}

// The selection is either one exact alphabet name or a comma-separated list of wildcard patterns
// compared without regard to case. With "ipa, x-*", the alphabet "X-SAMPA" matches the second
// pattern.
bool wxTTSLexiconEntryPhoneme::TextMatchesAlphabets(const wxString& selection, const wxTTSLexiconEntryData& text)
{
    const wxString alphabet = GetAttribute(text.m_attributes, "alphabet");
    // Also settles the empty selection, which has no patterns to try and so matches only a text
    // whose alphabet is empty.
    if (alphabet == selection)
        return true;
    // Each pattern is trimmed on both sides, so a space after a comma does not spoil the match.
    for (wxString pattern : wxStringTokenize(selection, ","))
        if (wxMatchWild(pattern.Trim().Trim(false).Lower(), alphabet.Lower(), false))
            return true;
    return false;
}

bool wxTTSLexiconEntryPhoneme::MatchesAlphabets(const wxString& selection) const
{
    for (const wxTTSLexiconEntryData& text : m_texts)
        if (TextMatchesAlphabets(selection, text))
            return true;
    return false;
}

bool wxTTSLexiconEntry::operator==(const wxTTSLexiconEntry& other) const
{
    return ListsEqual(m_spellings, other.m_spellings) && ListsEqual(m_pronunciations, other.m_pronunciations)
           && ListsEqual(m_aliases, other.m_aliases) && AttributesEqual(m_attributes, other.m_attributes)
           && m_example == other.m_example && m_comments == other.m_comments;
}

bool wxTTSLexiconEntry::Write(wxVariantStream& stream) const
{
    stream.WriteLong(long(m_spellings.size()), "grapheme-count");
    stream.WriteLong(long(m_pronunciations.size()), "phoneme-count");
    stream.WriteLong(long(m_aliases.size()), "alias-count");
    stream.WriteLong(long(m_attributes.size()), "attribute-count");
    stream.WriteStringIfNotEmpty(m_example, "example");
    stream.WriteStringIfNotEmpty(m_comments, "comments");
    stream.WriteEnd();
    // The three lists and the attributes follow in the order in which Read consumes them; changing
    // it on one side only would put spellings where pronunciations belong.
    for (const auto& spelling : m_spellings)
        spelling.Write(stream);
    for (const auto& pronunciation : m_pronunciations)
        pronunciation.Write(stream);
    for (const auto& alias : m_aliases)
        alias.Write(stream);
    return WriteAttributes(stream, m_attributes);
}

bool wxTTSLexiconEntry::Read(wxVariantStream& stream)
{
    long spellings = 0, pronunciations = 0, aliases = 0, attributes = 0;
    // Example and comments are written only when not empty, so values from an earlier use would
    // survive if they were not cleared here.
    m_example.clear();
    m_comments.clear();
    ReadHeader(stream, [&](const wxVariant& v) {
        const wxString name = v.GetName();
        if (name == "grapheme-count")
            spellings = v.GetLong();
        else if (name == "phoneme-count")
            pronunciations = v.GetLong();
        else if (name == "alias-count")
            aliases = v.GetLong();
        else if (name == "attribute-count")
            attributes = v.GetLong();
        else if (name == "example")
            m_example = v.GetString();
        else if (name == "comments")
            m_comments = v.GetString();
    });
    ReadChildren(stream, m_spellings, spellings);
    ReadChildren(stream, m_pronunciations, pronunciations);
    ReadChildren(stream, m_aliases, aliases);
    return ReadAttributes(stream, m_attributes, attributes);
}

// Compares without regard to case and returns the first match, or -1.
int wxTTSLexiconEntry::FindSpelling(const wxString& text) const
{
    for (size_t i = 0; i < m_spellings.size(); ++i)
        if (m_spellings[i].m_text.IsSameAs(text, false))
            return int(i);
    return -1;
}

bool wxTTSLexiconEntry::HasPronunciationFor(const wxString& selection) const
{
    for (const auto& pronunciation : m_pronunciations)
        if (pronunciation.MatchesAlphabets(selection))
            return true;
    return false;
}

// Takes the first alias only. When there is none, or its text is empty, the result is false and
// the pronunciation is left untouched.
bool wxTTSLexiconEntry::CopySoundsLikeToPronunciation(wxTTSLexiconEntryPhoneme& pronunciation) const
{
    if (m_aliases.empty() || m_aliases[0].m_text.empty())
        return false;
    pronunciation.m_texts[size_t(pronunciation.FindOrAddAlphabet("sounds-like"))].m_text = m_aliases[0].m_text;
    return true;
}

// Moves the "sounds-like" text out of the pronunciation into an alias. A negative index means the
// first alias. With aliases "foto" and "pic", index -1 and text "foh-toh", the first becomes
// "foh-toh". If there are no aliases, one is added whatever the index; an empty text instead
// removes the alias at the index.
bool wxTTSLexiconEntry::CopySoundsLikeFromPronunciation(wxTTSLexiconEntryPhoneme& pronunciation, int aliasIndex)
{
    // When there is no such text, an empty one is added, so a missing text takes the same path as
    // an empty one and removes the alias.
    const int position = pronunciation.FindOrAddAlphabet("sounds-like");
    const wxString text = pronunciation.m_texts[size_t(position)].m_text;
    const size_t index = aliasIndex < 0 ? 0 : size_t(aliasIndex);
    if (!text.empty())
    {
        if (m_aliases.empty())
        {
            wxTTSLexiconEntryData alias;
            alias.m_text = text;
            m_aliases.push_back(alias);
        }
        else if (index < m_aliases.size())
            m_aliases[index].m_text = text;
    }
    else if (index < m_aliases.size())
        m_aliases.erase(m_aliases.begin() + long(index));
    // Drops the text whether it was found or just added above. The position still holds, because
    // only the aliases changed in between.
    pronunciation.m_texts.erase(pronunciation.m_texts.begin() + position);
    return true;
}

bool wxTTSLexiconInfo::operator==(const wxTTSLexiconInfo& other) const
{
    return AttributesEqual(m_attributes, other.m_attributes) && m_name == other.m_name
           && m_description == other.m_description && m_filename == other.m_filename
           && m_language == other.m_language && m_alphabet == other.m_alphabet
           && m_namespaces == other.m_namespaces && m_meta == other.m_meta && m_metadata == other.m_metadata;
}

// Maps each spelling in lower case to the position of its entry. When two entries share a
// spelling, the later one wins: "read" in entries 2 and 7 gives 7.
bool wxTTSLexicon::BuildIndex()
{
    m_index.clear();
    for (size_t i = 0; i < m_entries.size(); ++i)
        for (const auto& spelling : m_entries[i].m_spellings)
            m_index[spelling.m_text.Lower()] = i;
    return true;
}

// Expects the key in lower case already, since the index holds only such keys. Gives -1 while the
// index is empty, even if the entry exists.
int wxTTSLexicon::FindEntry(const wxString& key) const
{
    const auto found = m_index.find(key);
    return found == m_index.end() ? -1 : int(found->second);
}

// Scans the entries themselves, so it needs no index and accepts either case, at the cost of time
// on long lists. It returns the first match where the index keeps the last.
int wxTTSLexicon::FindEntryBySpelling(const wxString& text) const
{
    const wxString lower = text.Lower();
    for (size_t i = 0; i < m_entries.size(); ++i)
        for (const auto& spelling : m_entries[i].m_spellings)
            if (spelling.m_text.Lower() == lower)
                return int(i);
    return -1;
}

// Entries whose first spellings differ only in case keep their relative order. Sorting changes
// positions, so run BuildIndex again before using FindEntry.
void wxTTSLexicon::SortEntries()
{
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const wxTTSLexiconEntry& a, const wxTTSLexiconEntry& b) {
        return a.GetFirstSpelling().Lower().compare(b.GetFirstSpelling().Lower()) < 0;
    });
}

void wxTTSLexicon::Copy(const wxTTSLexicon& other)
{
    if (this == &other)
        return;
    m_info = other.m_info;
    m_entries = other.m_entries;
    // The index is emptied and not copied, so the copy needs its own BuildIndex call before
    // FindEntry can find anything.
    m_index.clear();
}

bool wxTTSLexicon::operator==(const wxTTSLexicon& other) const
{
    return m_info == other.m_info && ListsEqual(m_entries, other.m_entries);
}

bool wxTTSLexicon::Write(wxVariantStream& stream) const
{
    // These strings are written even when empty, because Read does not clear them first: an
    // omitted one would leave the old value in a lexicon that is read into again.
    stream.WriteString(m_info.m_name, "name");
    stream.WriteString(m_info.m_description, "description");
    stream.WriteString(m_info.m_filename, "filename");
    stream.WriteString(m_info.m_alphabet, "alphabet");
    stream.WriteString(m_info.m_language, "language");
    stream.WriteString(m_info.m_namespaces, "namespaces");
    stream.WriteLong(long(m_entries.size()), "entry-count");
    stream.WriteLong(long(m_info.m_attributes.size()), "attribute-count");
    stream.WriteEnd();
    // Here the attributes come before the children, unlike in an entry, where they come last; Read
    // follows the same order.
    WriteAttributes(stream, m_info.m_attributes);
    for (const auto& entry : m_entries)
        entry.Write(stream);
    return true;
}

bool wxTTSLexicon::Read(wxVariantStream& stream, bool clearEntries)
{
    long entries = 0, attributes = 0;
    ReadHeader(stream, [&](const wxVariant& v) {
        const wxString name = v.GetName();
        if (name == "name")
            m_info.m_name = v.GetString();
        else if (name == "description")
            m_info.m_description = v.GetString();
        else if (name == "filename")
            m_info.m_filename = v.GetString();
        else if (name == "alphabet")
            m_info.m_alphabet = v.GetString();
        else if (name == "language")
            m_info.m_language = v.GetString();
        else if (name == "namespaces")
            m_info.m_namespaces = v.GetString();
        else if (name == "entry-count")
            entries = v.GetLong();
        else if (name == "attribute-count")
            attributes = v.GetLong();
    });
    ReadAttributes(stream, m_info.m_attributes, attributes);
    // With clearEntries false, the entries read are added after the existing ones, while the
    // lexicon's own details are still overwritten by the stream's.
    if (clearEntries)
        m_entries.clear();
    for (long i = 0; i < ClampCount(entries) && StreamUsable(stream); ++i)
    {
        wxTTSLexiconEntry entry;
        entry.Read(stream);
        m_entries.push_back(entry);
    }
    // Positions from before the read may no longer fit, so the index is emptied and has to be
    // built again.
    m_index.clear();
    return true;
}

bool WriteLexicons(wxVariantStream& stream, const wxTTSLexiconArray& list)
{
    // The count sits in a small header of its own, ahead of the first lexicon, so that the reader
    // knows how many to expect.
    stream.WriteLong(long(list.size()), "lexicon-count");
    stream.WriteEnd();
    for (const auto& lexicon : list)
        lexicon.Write(stream);
    return true;
}

bool ReadLexicons(wxVariantStream& stream, wxTTSLexiconArray& list)
{
    long count = 0;
    ReadHeader(stream, [&](const wxVariant& v) {
        if (v.GetName() == "lexicon-count")
            count = v.GetLong();
    });
    // The old list is dropped even when the header holds no count, in which case the result is an
    // empty list.
    list.clear();
    for (long i = 0; i < ClampCount(count) && StreamUsable(stream); ++i)
    {
        wxTTSLexicon lexicon;
        lexicon.Read(stream, true);
        list.push_back(lexicon);
    }
    // Also returned when the stream ended early, so the list's size is the only sign of how many
    // lexicons were read.
    return true;
}
