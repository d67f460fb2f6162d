/*
 * Keeps named libraries of presets and exceptions, and compares, merges, searches, saves and loads
 * them. A preset file is a marker text followed by groups of records: a count group, then for each
 * library a header group and one group per preset and exception. Loading first copies the groups
 * into memory and parses them only when all announced groups have arrived, so the caller never
 * gets part of a file. The source methods walk several collections in order, skip null ones, and
 * can number all libraries in one flat sequence. The exception check at the end uses that walk to
 * decide whether a found text is to be passed over.
 */
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include "foundation/RecordValues.h"
#include "foundation/wxStringMatch.h"
#include "foundation/wxVariantStream.h"

#include <wx/combobox.h>
#include <wx/datstrm.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>

namespace {

// WritePresetFile puts this before the first record and ReadFindPresetsFileMagic looks for it, so
// changing it makes files already saved unreadable.
const char* const kPresetsFileMagic = "QUOBEPRESETSFILE";

// A record of another type counts as 0, and so does a negative number: -3 gives 0, 5 gives 5.
long CountOf(const wxVariant& record)
{
    if (record.GetType() == "long")
        return std::max(0L, record.GetLong());
    return 0;
}

// The header block: every record up to its end, the named counts taken.
void ReadHeader(wxVariantStream& stream, std::initializer_list<std::pair<const char*, long*>> counts,
                wxString* name)
{
    // Records with unknown names are passed over, and of two with the same name the last wins. A
    // count that is missing leaves the caller's variable alone, which is why callers start theirs
    // at 0.
    wxVariant record;
    while (stream.ReadVariant(record)) {
        for (const auto& count : counts) {
            if (record.GetName() == count.first)
                *count.second = CountOf(record);
        }
        if (name && record.GetName() == "name" && record.GetType() == "string")
            *name = record.GetString();
        // The same variant takes each record in turn, so its old value is dropped before the next
        // read.
        record.MakeNull();
    }
}

// A stream that ended: nothing more can come, whatever the headers announced.
bool Ended(const wxVariantStream& stream)
{
    // Having no input stream at all also counts as ended, so the reading loops do not start.
    wxInputStream* in = stream.GetInputStream();
    return !in || in->Eof() || !in->IsOk();
}

} // namespace

// A new data member must be added here and in operator==, Write and Read, or it is lost on copying
// or saving and differences in it go unnoticed.
void wxRichTextAdvancedFindPresetLibrary::Copy(const wxRichTextAdvancedFindPresetLibrary& other)
{
    if (&other == this)
        return;
    m_presets = other.m_presets;
    m_exceptions = other.m_exceptions;
    m_name = other.m_name;
}

// Order counts: the same presets in another order make the libraries unequal.
bool wxRichTextAdvancedFindPresetLibrary::operator==(const wxRichTextAdvancedFindPresetLibrary& other) const
{
    // Equal counts are settled first, so the loops below can use one index for both sides.
    if (m_name != other.m_name || m_presets.GetCount() != other.m_presets.GetCount() ||
        m_exceptions.GetCount() != other.m_exceptions.GetCount())
        return false;
    for (size_t i = 0; i < m_presets.GetCount(); ++i) {
        if (!(*m_presets[i] == *other.m_presets[i]))
            return false;
    }
    for (size_t i = 0; i < m_exceptions.GetCount(); ++i) {
        if (*m_exceptions[i] != *other.m_exceptions[i])
            return false;
    }
    return true;
}

// The order is header, presets, exceptions, and both readers depend on it. Two presets and one
// exception give a header with 2 and 1, its end mark, then three groups.
bool wxRichTextAdvancedFindPresetLibrary::Write(wxVariantStream& stream) const
{
    stream.WriteLong(static_cast<long>(m_presets.GetCount()), "preset-count");
    stream.WriteLong(static_cast<long>(m_exceptions.GetCount()), "exception-count");
    stream.WriteString(m_name, "name");
    stream.WriteEnd();
    for (const auto& preset : m_presets)
        preset->Write(stream);
    for (const auto& exception : m_exceptions)
        exception->Write(stream);
    return true;
}

// Adds to what the library already holds and clears nothing, so call it on a new one, as
// ReadFindPresetCollection does. Without a name record the old name stays.
bool wxRichTextAdvancedFindPresetLibrary::Read(wxVariantStream& stream)
{
    long presetCount = 0;
    long exceptionCount = 0;
    ReadHeader(stream, {{"preset-count", &presetCount}, {"exception-count", &exceptionCount}}, &m_name);
    // A count the data does not back ends where the data ends: nothing is made for what cannot come.
    for (long i = 0; i < presetCount && !Ended(stream); ++i)
        m_presets.Append(std::make_unique<wxRichTextAdvancedFindPreset>())->Read(stream);
    for (long i = 0; i < exceptionCount && !Ended(stream); ++i)
        m_exceptions.Append(std::make_unique<wxRichTextAdvancedFindException>())->Read(stream);
    return true;
}

// Compares the text alone, with case, and returns the first hit; the preset an exception belongs
// to plays no part. FindException compares whole exceptions instead.
int wxRichTextAdvancedFindPresetLibrary::FindExceptionByText(const wxString& text) const
{
    for (size_t i = 0; i < m_exceptions.GetCount(); ++i) {
        if (m_exceptions[i]->m_text == text)
            return static_cast<int>(i);
    }
    return -1;
}

// Display names may repeat, since Merge allows it; the first one wins.
int wxRichTextAdvancedFindPresetLibrary::FindPreset(const wxString& displayName) const
{
    for (size_t i = 0; i < m_presets.GetCount(); ++i) {
        if (m_presets[i]->GetDisplayName() == displayName)
            return static_cast<int>(i);
    }
    return -1;
}

int wxRichTextAdvancedFindPresetLibrary::FindPresetByTitle(const wxString& title) const
{
    for (size_t i = 0; i < m_presets.GetCount(); ++i) {
        if (m_presets[i]->GetTitle() == title)
            return static_cast<int>(i);
    }
    return -1;
}

// Appends to titles without clearing it. A preset with neither name nor title is left out, so
// positions in the list need not match positions in the array: if the second of three is blank,
// entry 1 is the third preset.
void GetPresetTitles(const AdvancedFindPresetArray& presets, wxArrayString& titles)
{
    for (const auto& preset : presets) {
        const wxString title = preset->GetName().empty() ? preset->GetTitle() : preset->GetName();
        if (!title.empty())
            titles.Add(title);
    }
}

void SortPresetsByTitle(AdvancedFindPresetArray& presets)
{
    // Presets with equal titles keep their order. Cmp minds case, so "Zebra" comes before "apple".
    // Preset indexes taken before the sort no longer hold.
    std::stable_sort(presets.begin(), presets.end(),
                     [](const auto& a, const auto& b) { return a->GetTitle().Cmp(b->GetTitle()) < 0; });
}

int wxRichTextAdvancedFindPresetLibrary::FindException(const wxRichTextAdvancedFindException& exception) const
{
    for (size_t i = 0; i < m_exceptions.GetCount(); ++i) {
        if (*m_exceptions[i] == exception)
            return static_cast<int>(i);
    }
    return -1;
}

// Falls back to the display name, where GetPresetTitles falls back to the title. Blank names are
// dropped here too, so an entry's position is not a preset index.
wxArrayString wxRichTextAdvancedFindPresetLibrary::GetPresetNames() const
{
    wxArrayString names;
    for (const auto& preset : m_presets) {
        const wxString name = preset->GetName().empty() ? preset->GetDisplayName() : preset->GetName();
        if (!name.empty())
            names.Add(name);
    }
    return names;
}

// Adds what is new and keeps this library's own name and entries.
void wxRichTextAdvancedFindPresetLibrary::Merge(const wxRichTextAdvancedFindPresetLibrary& other)
{
    if (&other == this)
        return;
    for (const auto& preset : other.m_presets) {
        const wxString name = preset->GetDisplayName();
        // Both the display name and the criteria must agree. With "Dash" present, an incoming
        // "Dash" with other criteria is added as a second one. The search also covers presets
        // added earlier in this loop, so duplicates inside the other library come in once.
        const bool present = std::any_of(m_presets.begin(), m_presets.end(), [&](const auto& mine) {
            return mine->GetDisplayName() == name && mine->CriteriaEqual(*preset);
        });
        if (!present)
            m_presets.Add(*preset);
    }
    for (const auto& exception : other.m_exceptions) {
        if (FindException(*exception) == -1)
            m_exceptions.Add(*exception);
    }
}

// A free name comes back unchanged. With "Style" and "Style 1" taken, the result is "Style 2".
wxString MakeUniqueLibraryName(const AdvancedFindPresetLibraryArray& collection, const wxString& name)
{
    if (FindLibraryByName(collection, name) == -1)
        return name;
    // Needs no upper limit: the collection is finite, so some number is free.
    for (size_t number = 1;; ++number) {
        const wxString candidate = wxString::Format(wxS("%s %zu"), name, number);
        if (FindLibraryByName(collection, candidate) == -1)
            return candidate;
    }
}

wxRichTextAdvancedFindPresetLibrary* AddLibraryUnderFreeName(AdvancedFindPresetLibraryArray& collection,
                                                            const wxRichTextAdvancedFindPresetLibrary& library)
{
    // The name is chosen before the library goes in. Afterwards the search would find the new
    // entry itself, and even a free name would get a number.
    const wxString name = MakeUniqueLibraryName(collection, library.GetName());
    wxRichTextAdvancedFindPresetLibrary* added = collection.Add(library);
    // Only the copy in the collection is renamed; the library passed in is const and keeps its
    // name.
    added->SetName(name);
    return added;
}

// Exact match with case, so "style" and "Style" are different names to MakeUniqueLibraryName as
// well.
int FindLibraryByName(const AdvancedFindPresetLibraryArray& collection, const wxString& name)
{
    for (size_t i = 0; i < collection.GetCount(); ++i) {
        if (collection[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Libraries are compared position by position, so a different order means unequal.
bool FindPresetCollectionsEqual(const AdvancedFindPresetLibraryArray& collection,
                                const AdvancedFindPresetLibraryArray& other)
{
    if (collection.GetCount() != other.GetCount())
        return false;
    for (size_t i = 0; i < collection.GetCount(); ++i) {
        if (*collection[i] != *other[i])
            return false;
    }
    return true;
}

// An empty collection still writes its count group, with 0, and reads back as empty.
bool WriteFindPresetCollection(const AdvancedFindPresetLibraryArray& collection, wxVariantStream& stream)
{
    stream.WriteLong(static_cast<long>(collection.GetCount()), "collection-count");
    stream.WriteEnd();
    for (const auto& library : collection)
        library->Write(stream);
    return true;
}

// Appends without clearing, and stops quietly with what it has when the data ends early.
// ReadWholeFindPresetCollection therefore checks that everything is there before calling it.
bool ReadFindPresetCollection(AdvancedFindPresetLibraryArray& collection, wxVariantStream& stream)
{
    long count = 0;
    ReadHeader(stream, {{"collection-count", &count}}, nullptr);
    for (long i = 0; i < count && !Ended(stream); ++i)
        collection.Append(std::make_unique<wxRichTextAdvancedFindPresetLibrary>())->Read(stream);
    return true;
}

bool WritePresetFile(const AdvancedFindPresetLibraryArray& collection, const wxString& path)
{
    // Opening for writing empties a file that already exists.
    wxFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxDataOutputStream data(file, wxConvUTF8);
    // Goes through the same file as the records and must come first. WriteString stores the byte
    // length, here 16, ahead of the text, and the reader takes that length by hand.
    data.WriteString(wxString(kPresetsFileMagic));
    wxVariantStream stream(&file, &data);
    WriteFindPresetCollection(collection, stream);
    return file.Close();
}

// On success the stream stands just behind the marker, where the first record begins.
bool ReadFindPresetsFileMagic(wxInputStream& file, wxDataInputStream& data, bool report)
{
    // A foreign file may announce any length: look at no more than a real magic text could take.
    wxString magic;
    {
        wxUint32 length = data.Read32();
        // A longer announced length leaves magic empty, and an empty text cannot contain the
        // marker, so the file is refused without a large allocation.
        if (file.IsOk() && length <= 1024) {
            std::string bytes(length, '\0');
            if (length > 0)
                file.Read(&bytes[0], length);
            // A short read leaves magic empty too, so a file cut off inside the marker is refused.
            if (file.LastRead() == length)
                magic = wxString::FromUTF8(bytes.data(), bytes.size());
        }
    }
    // The stars at both ends accept other text around the marker.
    if (!MatchesWildcard(wxString("*") + kPresetsFileMagic + "*", magic)) {
        // With report false a caller can probe a file without a message appearing.
        if (report)
            wxLogMessage(_("Sorry, unrecognised document format %s."), magic);
        return false;
    }
    return true;
}

// Works in two passes: the groups are copied to memory and counted, then the copy is parsed. The
// caller's collection stays untouched until the first pass has succeeded.
bool ReadWholeFindPresetCollection(wxInputStream& stream, wxDataInputStream& data,
                                   AdvancedFindPresetLibraryArray& collection)
{
    wxMemoryOutputStream buffer;
    wxDataOutputStream bufferData(buffer, wxConvUTF8);
    wxVariantStream copy(&buffer, &bufferData);
    wxVariant countRecord;
    // Copies the count group and picks the count out on the way. A group without that record means
    // no libraries, which is not a failure.
    if (!CopyRecordGroup(stream, data, copy, &countRecord, "collection-count"))
        return false;
    // Each group must arrive before the next is looked for, so counts larger than the data end at
    // the first missing group.
    const long libraries = countRecord.IsNull() ? 0 : RecordLong(countRecord);
    for (long i = 0; i < libraries; ++i) {
        long presets = 0;
        long exceptions = 0;
        // Two counts are needed from the header, so each record is looked at here as it is copied.
        const bool header = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            if (record.GetName() == wxS("preset-count"))
                presets = RecordLong(record);
            else if (record.GetName() == wxS("exception-count"))
                exceptions = RecordLong(record);
            copy.WriteVariant(record);
        });
        // The callback is given the records but writes no end mark. Without this one the replay
        // would read the first preset's records as part of the header.
        copy.WriteEnd();
        if (!header)
            return false;
        // Presets and exceptions need not be told apart in this pass, as each is one group: 3
        // presets and 1 exception mean four groups to copy.
        for (long j = 0; j < presets + exceptions; ++j) {
            if (!CopyRecordGroup(stream, data, copy))
                return false;
        }
    }
    // The second pass reads from memory with the same text conversion the copy was written with.
    wxMemoryInputStream replay(buffer);
    wxDataInputStream replayData(replay, wxConvUTF8);
    wxVariantStream records(&replay, &replayData);
    return ReadFindPresetCollection(collection, records);
}

bool ReadPresetFile(AdvancedFindPresetLibraryArray& collection, const wxString& path)
{
    // A missing file gives false without the error wxWidgets logs when an open fails.
    if (!wxFileExists(path))
        return false;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    // Up to here a failure leaves the caller's collection as it was; from here on a failure leaves
    // it empty.
    collection.Clear();
    wxDataInputStream data(file, wxConvUTF8);
    if (!ReadFindPresetsFileMagic(file, data))
        return false;
    // A file cut short anywhere is refused whole: half a library imported looks like a good one.
    AdvancedFindPresetLibraryArray read;
    if (!ReadWholeFindPresetCollection(file, data, read)) {
        wxLogWarning(_("Sorry, the preset file %s is damaged or incomplete."), path);
        return false;
    }
    // Reached only when all groups arrived, so the caller gets the complete set or nothing.
    collection = read;
    return true;
}

// The names decide the count, so a source must supply one name for each collection, in the same
// order as GetCollection's indexes.
int wxRichTextAdvancedFindPresetCollectionSource::GetCollectionCount() const
{
    return static_cast<int>(GetCollectionNames().size());
}

int wxRichTextAdvancedFindPresetCollectionSource::GetLibraryCount(int collection) const
{
    const AdvancedFindPresetLibraryArray* libraries = GetCollection(collection);
    return libraries ? static_cast<int>(libraries->GetCount()) : 0;
}

wxRichTextAdvancedFindPresetLibrary*
wxRichTextAdvancedFindPresetCollectionSource::GetLibrary(int collection, int library) const
{
    const AdvancedFindPresetLibraryArray* libraries = GetCollection(collection);
    // GetCollection answers for the collection index; the library index is checked here, before
    // the cast to size_t could turn a negative value into a huge one.
    if (!libraries || library < 0 || library >= static_cast<int>(libraries->GetCount()))
        return nullptr;
    return (*libraries)[static_cast<size_t>(library)];
}

// Uses untranslated names, the form in which filters are matched. The order is that of the flat
// index, so entry 3 is the library at flat index 3.
wxArrayString wxRichTextAdvancedFindPresetCollectionSource::GetLibraryPaths() const
{
    wxArrayString paths;
    const int count = GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = GetCollection(c);
        if (!libraries)
            continue;
        const wxString name = GetCollectionName(c);
        for (const auto& library : *libraries)
            paths.Add(name + "/" + library->GetName());
    }
    return paths;
}

wxRichTextAdvancedFindPresetLibrary*
wxRichTextAdvancedFindPresetCollectionSource::FindLibrary(const wxString& collectionName,
                                                          const wxString& libraryName) const
{
    int collection = -1;
    int library = -1;
    if (!FindLibraryIndexes(collectionName, libraryName, collection, library))
        return nullptr;
    return GetLibrary(collection, library);
}

// Searches with the pointer, not the name, because libraries in different collections may share a
// name. The result is empty when no collection holds it.
wxString wxRichTextAdvancedFindPresetCollectionSource::GetLibraryCollectionName(
    const wxRichTextAdvancedFindPresetLibrary* library) const
{
    const int count = GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = GetCollection(c);
        if (libraries && libraries->IndexOf(library) != -1)
            return GetCollectionName(c);
    }
    return wxString();
}

bool wxRichTextAdvancedFindPresetCollectionSource::FindLibraryIndexes(const wxString& collectionName,
                                                                      const wxString& libraryName,
                                                                      int& collection, int& library) const
{
    // The match minds case. If the collection is unknown, library is left unset by this method; if
    // only the library is unknown, collection holds a valid index and library is -1.
    collection = GetCollectionNames().Index(collectionName, true);
    if (collection == wxNOT_FOUND) {
        collection = -1;
        return false;
    }
    const AdvancedFindPresetLibraryArray* libraries = GetCollection(collection);
    library = libraries ? FindLibraryByName(*libraries, libraryName) : -1;
    return library != -1;
}

// The collection name is filled in even when the library is not found; libraryName is then left
// alone.
bool wxRichTextAdvancedFindPresetCollectionSource::GetLibraryNames(int collection, int library,
                                                                   wxString& collectionName,
                                                                   wxString& libraryName) const
{
    collectionName = GetCollectionName(collection);
    const wxRichTextAdvancedFindPresetLibrary* found = GetLibrary(collection, library);
    if (!found)
        return false;
    libraryName = found->GetName();
    return true;
}

wxString wxRichTextAdvancedFindPresetCollectionSource::GetCollectionName(int collection) const
{
    const wxArrayString names = GetCollectionNames();
    // An index out of range gives an empty name.
    return collection >= 0 && collection < static_cast<int>(names.size())
               ? names[static_cast<size_t>(collection)]
               : wxString();
}

wxArrayString
wxRichTextAdvancedFindPresetCollectionSource::GetMatchingLibraryPaths(const wxString& patterns) const
{
    // Case does not matter: both sides are lower-cased.
    const wxStringMatch match(patterns.Lower(), "|");
    wxArrayString matching;
    for (const wxString& path : GetLibraryPaths()) {
        // Only the comparison is in lower case; the path added keeps its own spelling.
        if (match.Matches(path.Lower()))
            matching.Add(path);
    }
    return matching;
}

// Returns the library whose row ends up selected: the one asked for, else the first, else null.
// Callers should go on with the returned one.
wxRichTextAdvancedFindPresetLibrary*
wxRichTextAdvancedFindPresetCollectionSource::FillLibraryControl(wxControl* control,
                                                                 wxRichTextAdvancedFindPresetLibrary* library)
{
    auto* combo = wxDynamicCast(control, wxComboBox);
    auto* list = wxDynamicCast(control, wxListBox);
    if (!combo && !list)
        return nullptr;
    // The old rows go before the count is checked, so a source without collections leaves the
    // control empty.
    combo ? combo->Clear() : list->Clear();
    if (GetCollectionCount() < 1)
        return nullptr;
    int found = -1;
    int appended = 0;
    wxRichTextAdvancedFindPresetLibrary* first = nullptr;
    const int count = GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = GetCollection(c);
        if (!libraries)
            continue;
        // Only the collection name is translated. These labels are for display and need not equal
        // the paths from GetLibraryPaths.
        const wxString name = wxGetTranslation(GetCollectionName(c));
        for (const auto& item : *libraries) {
            const wxString label = name + "/" + item->GetName();
            combo ? combo->Append(label) : list->Append(label);
            if (!first)
                first = item.get();
            // Rows are counted across collections, as the flat index is: after a first collection
            // of 2 libraries, the next one starts at row 2.
            if (item.get() == library)
                found = appended;
            ++appended;
        }
    }
    if (found != -1) {
        combo ? combo->SetSelection(found) : list->SetSelection(found);
        return library;
    }
    // Also the way taken when library is null.
    if (appended > 0) {
        combo ? combo->SetSelection(0) : list->SetSelection(0);
        return first;
    }
    return nullptr;
}

// Unlike GetMatchingLibraryPaths, it does not lower-case the filter or the path. A preset named by
// several exceptions appears once.
void wxRichTextAdvancedFindPresetCollectionSource::GetExceptionPresetNames(
    const wxString& filter, std::unordered_set<std::wstring>& names) const
{
    names.clear();
    const wxStringMatch match(filter, "|");
    const int count = GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = GetCollection(c);
        if (!libraries)
            continue;
        const wxString collectionName = GetCollectionName(c);
        for (const auto& library : *libraries) {
            if (!match.Matches(collectionName + "/" + library->GetName()))
                continue;
            for (const auto& exception : library->GetExceptions()) {
                if (!exception->m_presetName.empty())
                    names.insert(exception->m_presetName.ToStdWstring());
            }
        }
    }
}

// Takes each collection's size off until the rest fits. With sizes 2 and 3, flat 3 becomes 1 in
// collection 1. A null collection uses up no flat numbers but keeps its own index. On false the
// outputs are unchanged.
bool wxRichTextAdvancedFindPresetCollectionSource::GetFlatLibraryIndexes(int flat, int& collection,
                                                                         int& library) const
{
    if (flat < 0)
        return false;
    const int count = GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = GetCollection(c);
        if (!libraries)
            continue;
        const int size = static_cast<int>(libraries->GetCount());
        if (flat < size) {
            collection = c;
            library = flat;
            return true;
        }
        flat -= size;
    }
    return false;
}

// The inverse of GetFlatLibraryIndexes: with sizes 2 and 3, library 1 of collection 1 gives 2 + 1
// = 3. A null collection or an index out of range gives -1.
int wxRichTextAdvancedFindPresetCollectionSource::GetFlatIndex(int collection, int library) const
{
    int flat = 0;
    const int count = GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = GetCollection(c);
        if (!libraries)
            continue;
        const int size = static_cast<int>(libraries->GetCount());
        if (c == collection)
            return library >= 0 && library < size ? flat + library : -1;
        flat += size;
    }
    return -1;
}

wxRichTextAdvancedFindPresetLibrary*
wxRichTextAdvancedFindPresetCollectionSource::GetLibraryAtFlatIndex(int flat) const
{
    int collection = -1;
    int library = -1;
    return GetFlatLibraryIndexes(flat, collection, library) ? GetLibrary(collection, library) : nullptr;
}

// True as soon as one exception fits, looking only in libraries whose path passes the filter.
bool IsFindException(const wxString& paragraphText, const wxString& foundText,
                     const wxRichTextAdvancedFindPresetCollectionSource& source, const wxString& filter,
                     const wxRichTextAdvancedFindPreset& preset)
{
    const wxStringMatch match(filter, "|");
    // Made only when an exception's name is not the preset's.
    wxString title;
    const int count = source.GetCollectionCount();
    for (int c = 0; c < count; ++c) {
        const AdvancedFindPresetLibraryArray* libraries = source.GetCollection(c);
        if (!libraries)
            continue;
        const wxString collectionName = source.GetCollectionName(c);
        for (const auto& library : *libraries) {
            if (!match.Matches(collectionName + "/" + library->GetName()))
                continue;
            for (const auto& exception : library->GetExceptions()) {
                // The exception names the preset by its name or by its title.
                if (exception->m_presetName != preset.GetName()) {
                    // Made once and kept for the exceptions that follow.
                    if (title.empty())
                        title = preset.GetTitle();
                    // If the title equals the name, the comparison above has already failed for
                    // it. For a preset named "Dash" with the title "Long dash", an exception for
                    // either one goes on and an exception for "dash" is skipped.
                    if (title == preset.GetName() || exception->m_presetName != title)
                        continue;
                }
                // The exception must equal the whole of the chosen text; being contained in it is
                // not enough. Without match case, "Foo" equals "foo".
                const wxString& compared = exception->m_wholeParagraph ? paragraphText : foundText;
                if (exception->m_matchCase ? compared == exception->m_text
                                           : compared.CmpNoCase(exception->m_text) == 0)
                    return true;
            }
        }
    }
    return false;
}
