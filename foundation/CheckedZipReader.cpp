/*
 * Reads zip archives whose structure is checked in full before any entry is unpacked. Open parses
 * the directory at the end of the archive, compares it with the header in front of each entry,
 * refuses entries that overlap, and pairs each accepted entry with the toolkit's own. ReadEntry
 * and ExtractAll then unpack through InflateEntry, which checks length and checksum and charges a
 * byte budget shared by all reads since Open. Failures return false with the message in m_error,
 * and a failed Open leaves no stream, so later reads are refused.
 */
#include "foundation/CheckedZipReader.h"

#include "foundation/PathUtils.h"
#include "foundation/TextDecoding.h"
#include "foundation/URLPaths.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The signatures are compared after Get32, which takes the lowest byte first: in the archive each
// begins with the bytes 50 4b.
constexpr wxUint32 kEndSignature = 0x06054b50;
constexpr wxUint32 kDirectorySignature = 0x02014b50;
constexpr wxUint32 kLocalSignature = 0x04034b50;
// These are the lengths of the fixed parts only. Names, extra fields and comments follow them,
// with their lengths given inside the fixed part.
constexpr size_t kEndRecordSize = 22;
constexpr size_t kDirectoryRecordSize = 46;
constexpr size_t kLocalHeaderSize = 30;
// Deflate cannot make more than about 1032 bytes of one; a header that claims more is a lie.
constexpr wxUint64 kMaxDeflateRatio = 1032;
// Ten thousand records with long names fit easily; more is no archive a writer meets.
constexpr wxUint64 kMaxDirectoryBytes = 64 * 1024 * 1024;
// The step both for copying a pipe into memory and for unpacking, so that no buffer is sized by
// what a header claims.
constexpr size_t kChunk = 64 * 1024;

// Puts the number together byte by byte, so neither the machine's byte order nor the alignment of
// p matters: the bytes 34 12 give 0x1234. The caller makes sure that the bytes are there.
wxUint16 Get16(const unsigned char* p)
{
    return wxUint16(p[0] | (p[1] << 8));
}

wxUint32 Get32(const unsigned char* p)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign.
    return wxUint32(p[0]) | (wxUint32(p[1]) << 8) | (wxUint32(p[2]) << 16) | (wxUint32(p[3]) << 24);
}

wxUint64 Get64(const unsigned char* p)
{
    return wxUint64(Get32(p)) | (wxUint64(Get32(p + 4)) << 32);
}

// Names are UTF-8 when the archive says so or when they read as UTF-8; older archivers wrote the
// DOS code page, whose letters beyond ASCII are read as Latin-1 here: the checks only care for the
// ASCII characters.
wxString DecodeName(const unsigned char* bytes, size_t length, bool utf8Flag)
{
    const char* data = reinterpret_cast<const char*>(bytes);
    if (utf8Flag)
        return DecodeUTF8Lenient(data, length);
    // The strict conversion gives an empty string for bytes that are not UTF-8, so empty counts as
    // a valid result only when there were no bytes.
    const wxString utf8 = wxString::FromUTF8(data, length);
    if (!utf8.empty() || length == 0)
        return utf8;
    return wxString(data, wxConvISO8859_1, length);
}

wxString Quoted(const wxString& name)
{
    return QuoteOutsideText(name);
}

// Rounds down, for messages only: a limit of 1.5 MiB is shown as 1.
wxString MiB(wxUint64 bytes)
{
    return wxString::Format("%llu", static_cast<unsigned long long>(bytes / (1024 * 1024)));
}

// Unix file types of the mode in an entry's external attributes.
constexpr wxUint32 kTypeMask = 0170000;
constexpr wxUint32 kRegular = 0100000;
constexpr wxUint32 kFolder = 0040000;

// Writes all the bytes, going on after a short write or an interrupting signal. A write of 0 bytes
// counts as failure, as it would otherwise loop forever.
bool WriteAll(int fd, const unsigned char* data, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, data, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        count -= size_t(written);
    }
    return true;
}

} // namespace

CheckedZipReader::CheckedZipReader() = default;

CheckedZipReader::~CheckedZipReader() = default;

// Call this before Open, which holds the directory against both limits. Bytes already charged to
// the budget are not given back.
void CheckedZipReader::SetLimits(size_t maxEntries, wxUint64 byteBudget)
{
    m_maxEntries = maxEntries;
    m_budget = byteBudget;
}

// Returns false so that a check can set the message and leave in one statement.
bool CheckedZipReader::Refuse(const wxString& message)
{
    m_error = message;
    return false;
}

// Turns a name into the form used for comparing and for building paths: "a/./b//c/" becomes
// "a/b/c". On refusal name is left as it was, and reason gets words that continue a sentence
// beginning "an entry whose name".
bool CheckedZipReader::NormaliseEntryName(const wxString& raw, wxString& name, wxString* reason)
{
    auto refuse = [reason](const wxString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The raw form and its percent-decoded form must both pass: readers of formats that use URLs
    // decode names before they open them.
    const wxString forms[2] = {raw, DecodeURLEscapes(raw)};
    for (const wxString& form : forms) {
        for (wxUniChar c : form) {
            if (c == 0 || c < 0x20 || c == 0x7F)
                return refuse(_("holds a control character"));
            if (c == '\\')
                return refuse(_("holds a backslash"));
        }
        if (form.StartsWith("/"))
            return refuse(_("is an absolute path"));
        // Catches drive letters such as "C:", with or without a slash after them.
        if (form.length() >= 2 && wxIsalpha(form[0]) && form[1] == ':')
            return refuse(_("is an absolute path"));
        wxString rest = form;
        while (!rest.empty()) {
            const int slash = rest.Find('/');
            const wxString component = slash == wxNOT_FOUND ? rest : rest.Left(size_t(slash));
            rest = slash == wxNOT_FOUND ? wxString() : rest.Mid(size_t(slash) + 1);
            // Only a whole component counts, so "a..b" passes. "a/../b" is refused although it
            // would end up inside the folder.
            if (component == "..")
                return refuse(_("leads outside its folder"));
        }
    }
    wxString normalised;
    wxString rest = raw;
    while (!rest.empty()) {
        const int slash = rest.Find('/');
        const wxString component = slash == wxNOT_FOUND ? rest : rest.Left(size_t(slash));
        rest = slash == wxNOT_FOUND ? wxString() : rest.Mid(size_t(slash) + 1);
        if (component.empty() || component == ".")
            continue;
        if (!normalised.empty())
            normalised += "/";
        normalised += component;
    }
    // Reached by an empty name and by names made only of dots for the current folder, such as
    // "./.".
    if (normalised.empty())
        return refuse(_("is empty"));
    name = normalised;
    return true;
}

// Reads exactly count bytes at an absolute offset, or fails. Needs m_archiveLength, so Open sets
// that before the first check runs.
bool CheckedZipReader::ReadRaw(wxUint64 offset, void* buffer, size_t count)
{
    // Compared by subtraction, since offset + count could wrap round for an offset taken from a
    // 64-bit field.
    if (offset > m_archiveLength || count > m_archiveLength - offset)
        return false;
    if (m_stream->SeekI(wxFileOffset(offset), wxFromStart) == wxInvalidOffset)
        return false;
    m_stream->Read(buffer, count);
    return m_stream->LastRead() == count;
}

bool CheckedZipReader::OpenFile(const wxString& path)
{
    auto file = std::make_unique<wxFFileInputStream>(path);
    m_ownedStream.reset();
    if (!file->IsOk()) {
        m_stream = nullptr;
        return Refuse(wxString::Format(_("Sorry, %s could not be opened."), path));
    }
    wxInputStream* stream = file.get();
    // Open keeps only a pointer to the stream, so the reader itself has to hold on to the file for
    // the reads that follow.
    m_ownedStream = std::move(file);
    return Open(*stream, path);
}

// Starts over with a new archive and a fresh budget. A stream given by the caller is not owned and
// has to outlive the reads, unless it cannot seek, in which case the reads use a copy in memory.
bool CheckedZipReader::Open(wxInputStream& stream, const wxString& displayName)
{
    m_displayName = displayName;
    m_error.clear();
    m_entries.clear();
    m_records.clear();
    m_toolkitEntries.clear();
    m_zip.reset();
    m_spent = 0;
    m_stream = &stream;
    const wxString notZip =
        wxString::Format(_("Sorry, %s is not a zip archive, or it is damaged or cut short."), displayName);

    if (!stream.IsSeekable() || stream.GetLength() == wxInvalidOffset) {
        // A pipe: the archive is read into memory first, and no further than the budget.
        m_memoryCopy.clear();
        unsigned char chunk[kChunk];
        while (true) {
            stream.Read(chunk, sizeof chunk);
            const size_t got = stream.LastRead();
            if (got == 0)
                break;
            // Tested before the chunk is added, so the copy never grows beyond the budget.
            if (m_memoryCopy.size() + got > m_budget) {
                m_stream = nullptr;
                return Refuse(wxString::Format(_("Sorry, %s is larger than %s MiB."), displayName, MiB(m_budget)));
            }
            m_memoryCopy.insert(m_memoryCopy.end(), chunk, chunk + got);
        }
        auto memory = std::make_unique<wxMemoryInputStream>(m_memoryCopy.data(), m_memoryCopy.size());
        m_stream = memory.get();
        // When OpenFile gave the stream, this assignment destroys it, so stream must not be used
        // below; everything from here on goes through m_stream.
        m_ownedStream = std::move(memory);
    }
    m_archiveLength = wxUint64(m_stream->GetLength());

    // The order matters: ReadDirectory fills the records, CheckLocalHeaders adds the data offsets
    // that CheckOverlaps needs, and the toolkit reads the archive last, once its layout has been
    // accepted. MatchToolkitEntries sets no message of its own, hence the general one below.
    if (!ReadDirectory() || !CheckLocalHeaders() || !CheckOverlaps() || !MatchToolkitEntries()) {
        if (m_error.empty())
            m_error = notZip;
        m_entries.clear();
        m_toolkitEntries.clear();
        m_zip.reset();
        m_stream = nullptr;
        return false;
    }
    return true;
}

// Finds the end record, reads the directory it points to, and fills m_records with every record
// and m_entries with the first one of each name. Sizes, names, types and methods are checked here
// from the directory alone.
bool CheckedZipReader::ReadDirectory()
{
    const wxString notZip =
        wxString::Format(_("Sorry, %s is not a zip archive, or it is damaged or cut short."), m_displayName);
    if (m_archiveLength < kEndRecordSize)
        return Refuse(notZip);
    // The end record's comment has a 16-bit length, so the record starts within the last 22 +
    // 65535 bytes.
    const size_t tailLength = size_t(std::min<wxUint64>(m_archiveLength, kEndRecordSize + 0xFFFF));
    std::vector<unsigned char> tail(tailLength);
    if (!ReadRaw(m_archiveLength - tailLength, tail.data(), tailLength))
        return Refuse(notZip);
    // The end record is the last one whose comment reaches exactly to the end of the file.
    size_t at = tailLength - kEndRecordSize + 1;
    const unsigned char* end = nullptr;
    // Goes backwards from the last place where a whole record fits: with a tail of 100 bytes at
    // starts as 79 and 78 is tested first.
    while (at-- > 0) {
        const unsigned char* p = tail.data() + at;
        // The signature may also turn up inside a comment, so the length has to fit as well: in a
        // tail of 100 bytes a record at 68 must have a comment of 10 bytes.
        if (Get32(p) == kEndSignature && at + kEndRecordSize + Get16(p + 20) == tailLength) {
            end = p;
            break;
        }
    }
    if (!end)
        return Refuse(notZip);
    const wxUint64 endOffset = m_archiveLength - tailLength + (end - tail.data());
    const wxUint16 disk = Get16(end + 4);
    const wxUint16 directoryDisk = Get16(end + 6);
    const wxUint16 entriesHere = Get16(end + 8);
    const wxUint16 totalEntries = Get16(end + 10);
    const wxUint32 directorySize = Get32(end + 12);
    const wxUint32 directoryOffset = Get32(end + 16);
    if (totalEntries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        // Only the large-archive form needs these values, and such an archive is beyond every limit.
        return Refuse(wxString::Format(_("Sorry, %s is larger than %s MiB or holds more than %zu entries."),
                                       m_displayName, MiB(m_budget), m_maxEntries));
    }
    // An archive split over several disks would have parts that are not in this stream.
    if (disk != 0 || directoryDisk != 0 || entriesHere != totalEntries)
        return Refuse(notZip);
    if (totalEntries > m_maxEntries)
        return Refuse(wxString::Format(_("Sorry, %s holds more than %zu entries."), m_displayName, m_maxEntries));
    // The directory has to end exactly where the end record begins. Bytes put in front of an
    // archive without adjusting its offsets are refused here too. The last test keeps the count
    // honest: 3 entries need at least 138 bytes.
    if (wxUint64(directoryOffset) + directorySize != endOffset || directorySize > kMaxDirectoryBytes ||
        directorySize < wxUint64(totalEntries) * kDirectoryRecordSize)
        return Refuse(notZip);
    m_directoryOffset = directoryOffset;

    std::vector<unsigned char> directory(directorySize);
    if (directorySize > 0 && !ReadRaw(directoryOffset, directory.data(), directorySize))
        return Refuse(notZip);
    const unsigned char* p = directory.data();
    const unsigned char* const limit = p + directory.size();
    std::set<wxString> names;
    wxUint64 total = 0;
    for (size_t i = 0; i < totalEntries; ++i) {
        // Checked before any field is read; the names and extras are checked again below, once
        // their lengths are known.
        if (size_t(limit - p) < kDirectoryRecordSize || Get32(p) != kDirectorySignature)
            return Refuse(notZip);
        const wxUint16 madeBy = Get16(p + 4);
        const wxUint16 flags = Get16(p + 8);
        const wxUint16 method = Get16(p + 10);
        CheckedZipEntry entry;
        entry.m_crc = Get32(p + 16);
        entry.m_compressedSize = Get32(p + 20);
        entry.m_size = Get32(p + 24);
        const size_t nameLength = Get16(p + 28);
        const size_t extraLength = Get16(p + 30);
        const size_t commentLength = Get16(p + 32);
        const wxUint32 external = Get32(p + 38);
        entry.m_headerOffset = Get32(p + 42);
        if (size_t(limit - p) < kDirectoryRecordSize + nameLength + extraLength + commentLength)
            return Refuse(notZip);
        const unsigned char* nameBytes = p + kDirectoryRecordSize;
        const unsigned char* extra = nameBytes + nameLength;
        // Sizes and offset that do not fit 32 bits come from the large-archive extra field.
        const unsigned char* field = extra;
        while (field + 4 <= extra + extraLength) {
            const wxUint16 id = Get16(field);
            const wxUint16 size = Get16(field + 2);
            const unsigned char* value = field + 4;
            if (value + size > extra + extraLength)
                return Refuse(notZip);
            if (id == 0x0001) {
                const unsigned char* v = value;
                // The field holds only the values that did not fit, in the order size, compressed
                // size, offset. If only the size is 0xFFFFFFFF, the first 8 bytes are the size and
                // the other two keep their 32-bit values. A marker without 8 bytes to replace it
                // makes the archive refused.
                auto take = [&](wxUint64& target) {
                    if (target != 0xFFFFFFFF)
                        return true;
                    if (v + 8 > value + size)
                        return false;
                    target = Get64(v);
                    v += 8;
                    return true;
                };
                if (!take(entry.m_size) || !take(entry.m_compressedSize) || !take(entry.m_headerOffset))
                    return Refuse(notZip);
            }
            field = value + size;
        }
        // Moves on before the checks below, so that skipping a repeated name further down still
        // leads to the next record.
        p += kDirectoryRecordSize + nameLength + extraLength + commentLength;

        const wxString rawName = DecodeName(nameBytes, nameLength, (flags & 0x0800) != 0);
        // Looks at the raw bytes, so that the result does not depend on how decoding treats a zero
        // byte.
        if (memchr(nameBytes, 0, nameLength))
            return Refuse(wxString::Format(_("Sorry, %s holds an entry whose name holds a control character."),
                                           m_displayName));
        wxString reason;
        if (!NormaliseEntryName(rawName, entry.m_name, &reason))
            return Refuse(wxString::Format(_("Sorry, %s holds an entry whose name %s: \"%s\"."), m_displayName,
                                           reason, Quoted(rawName)));
        // Taken from the raw name, since normalising drops the slash at the end.
        entry.m_isFolder = rawName.EndsWith("/");
        const int host = madeBy >> 8;
        // Unix and macOS archivers keep the file's mode in the upper half of the attributes.
        if (host == 3 || host == 19) {
            // A mode of 0100644 gives the type 0100000, a regular file, and 0644 as m_unixMode.
            // Type 0 means that the archiver recorded none, and is accepted.
            const wxUint32 type = (external >> 16) & kTypeMask;
            if (type != 0 && type != kRegular && type != kFolder)
                return Refuse(wxString::Format(
                    _("Sorry, %s holds a symbolic link or another special file (\"%s\"), which is not read."),
                    m_displayName, Quoted(rawName)));
            if (type == kFolder)
                entry.m_isFolder = true;
            entry.m_unixMode = (external >> 16) & 07777;
        }
        // Bit 0 marks an encrypted entry and bit 6 strong encryption.
        if (flags & 0x0041)
            return Refuse(wxString::Format(_("Sorry, %s holds an encrypted entry (\"%s\"), which cannot be read."),
                                           m_displayName, Quoted(rawName)));
        // 0 is stored as it is, 8 is deflate.
        if (method != 0 && method != 8)
            return Refuse(wxString::Format(
                _("Sorry, %s holds an entry compressed in a way that cannot be read (\"%s\")."), m_displayName,
                Quoted(rawName)));
        entry.m_method = method;
        // Stored bytes have to match exactly. For deflate the 1024 leaves room for tiny entries:
        // 10 compressed bytes may claim up to 10 * 1032 + 1024 = 11344.
        if ((method == 0 && entry.m_size != entry.m_compressedSize) ||
            (method == 8 && entry.m_size > entry.m_compressedSize * kMaxDeflateRatio + 1024))
            return Refuse(wxString::Format(
                _("Sorry, %s claims more for the entry \"%s\" than its compressed bytes can hold; the archive is "
                  "damaged or hostile."),
                m_displayName, Quoted(rawName)));
        if (entry.m_isFolder && entry.m_size != 0)
            return Refuse(notZip);
        // Every record is kept here, repeated names included, so that the header and overlap
        // checks cover all of them.
        m_records.push_back(entry);
        // Names are compared in normalised form, so "a//b" repeats "a/b". The first one wins, and
        // later ones cannot be read and do not count towards the total.
        if (!names.insert(entry.m_name).second)
            continue;
        total += entry.m_size;
        if (total > m_budget)
            return Refuse(
                wxString::Format(_("Sorry, %s would unpack to more than %s MiB."), m_displayName, MiB(m_budget)));
        m_entries.push_back(entry);
    }
    return true;
}

// Reads the header in front of each entry's data, makes sure that it gives the same name as the
// directory, and works out where the data begins. That place is known only from here, as the extra
// field may have another length than in the directory.
bool CheckedZipReader::CheckLocalHeaders()
{
    const wxString damaged =
        wxString::Format(_("Sorry, %s is not a zip archive, or it is damaged or cut short."), m_displayName);
    std::map<wxUint64, wxUint64> dataOffsets;
    for (CheckedZipEntry& record : m_records) {
        auto known = dataOffsets.find(record.m_headerOffset);
        // Records that point to the same header share its data offset without a second look.
        // CheckOverlaps refuses such an archive afterwards, because the second header lies inside
        // the first entry.
        if (known != dataOffsets.end()) {
            record.m_dataOffset = known->second;
            continue;
        }
        unsigned char header[kLocalHeaderSize];
        if (!ReadRaw(record.m_headerOffset, header, sizeof header) || Get32(header) != kLocalSignature)
            return Refuse(damaged);
        const size_t nameLength = Get16(header + 26);
        const size_t extraLength = Get16(header + 28);
        std::vector<unsigned char> name(nameLength);
        if (nameLength > 0 && !ReadRaw(record.m_headerOffset + kLocalHeaderSize, name.data(), nameLength))
            return Refuse(damaged);
        // A local name that differs from the directory's is how some archives show one name to one
        // reader and another to the next.
        const wxString localName = DecodeName(name.data(), nameLength, (Get16(header + 6) & 0x0800) != 0);
        wxString normalised;
        if (memchr(name.data(), 0, nameLength) || !NormaliseEntryName(localName, normalised) ||
            normalised != record.m_name)
            return Refuse(damaged);
        record.m_dataOffset = record.m_headerOffset + kLocalHeaderSize + nameLength + extraLength;
        // The data must end before the directory begins. With the directory at 1000 and data from
        // 900, up to 100 compressed bytes fit. The first test keeps the subtraction from wrapping
        // round.
        if (record.m_dataOffset > m_directoryOffset ||
            record.m_compressedSize > m_directoryOffset - record.m_dataOffset)
            return Refuse(damaged);
        dataOffsets[record.m_headerOffset] = record.m_dataOffset;
    }
    // m_entries holds copies made before the offsets were known. Each has its record in m_records,
    // so the lookup finds it.
    for (CheckedZipEntry& entry : m_entries)
        entry.m_dataOffset = dataOffsets[entry.m_headerOffset];
    return true;
}

// After sorting by header offset it is enough to compare neighbours: if each entry begins at or
// after the end of the one before, no two overlap. An entry ending at 100 lets the next begin at
// 100, but not at 99. Gaps are allowed.
bool CheckedZipReader::CheckOverlaps()
{
    std::vector<const CheckedZipEntry*> byOffset;
    byOffset.reserve(m_records.size());
    // The pointers go into m_records, which must not change while they are in use.
    for (const CheckedZipEntry& record : m_records)
        byOffset.push_back(&record);
    std::sort(byOffset.begin(), byOffset.end(), [](const CheckedZipEntry* a, const CheckedZipEntry* b) {
        return a->m_headerOffset < b->m_headerOffset;
    });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        const CheckedZipEntry& before = *byOffset[i - 1];
        if (byOffset[i]->m_headerOffset < before.m_dataOffset + before.m_compressedSize)
            return Refuse(wxString::Format(
                _("Sorry, %s holds entries that share the same bytes, as only a damaged or hostile archive does."),
                m_displayName));
    }
    return true;
}

// Opens the archive afresh with the toolkit and lines its entries up with m_entries, so that one
// index serves both lists. They are paired by header offset, since names may repeat or be decoded
// differently. Besides Open, InflateEntry calls this to recover from a read error.
bool CheckedZipReader::MatchToolkitEntries()
{
    wxLogNull quiet;
    m_stream->SeekI(0, wxFromStart);
    m_zip = std::make_unique<wxZipInputStream>(*m_stream);
    std::map<wxUint64, std::unique_ptr<wxZipEntry>> byOffset;
    // GetNextEntry hands over ownership of the entry, which the map takes at once.
    while (wxZipEntry* entry = m_zip->GetNextEntry())
        byOffset[wxUint64(entry->GetOffset())].reset(entry);
    m_toolkitEntries.clear();
    for (const CheckedZipEntry& entry : m_entries) {
        auto found = byOffset.find(entry.m_headerOffset);
        // Size, compressed size and checksum must be what the checks saw; otherwise the toolkit
        // would unpack something other than what was accepted.
        if (found == byOffset.end() || !found->second || wxUint64(found->second->GetSize()) != entry.m_size ||
            wxUint64(found->second->GetCompressedSize()) != entry.m_compressedSize ||
            found->second->GetCrc() != entry.m_crc)
            return false;
        m_toolkitEntries.push_back(std::move(found->second));
    }
    return true;
}

// Normalises the name as the entries were, so "./a//b" finds "a/b". Gives -1 both for a name that
// is not there and for one that would be refused. Upper and lower case differ.
int CheckedZipReader::FindEntry(const wxString& name) const
{
    wxString normalised;
    if (!NormaliseEntryName(name, normalised))
        return -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].m_name == normalised)
            return int(i);
    return -1;
}

// Unpacks one entry and hands it to sink piece by piece. The checksum is known only at the end, so
// sink has seen data that may prove damaged: on false the caller has to throw it away. When sink
// itself returns false no message is set, and the caller has to give one.
template <typename Sink>
bool CheckedZipReader::InflateEntry(size_t index, Sink&& sink)
{
    const CheckedZipEntry& entry = m_entries[index];
    const wxString damaged =
        wxString::Format(_("Sorry, the entry \"%s\" of %s is damaged: it does not unpack to what the archive says."),
                         Quoted(entry.m_name), m_displayName);
    if (entry.m_size > GetRemainingBudget())
        return Refuse(
            wxString::Format(_("Sorry, %s would unpack to more than %s MiB."), m_displayName, MiB(m_budget)));
    // Charged by the size in the header and before unpacking, so a damaged entry counts too, and
    // an entry read twice counts twice.
    m_spent += entry.m_size;
    if (entry.m_isFolder)
        return true;
    wxLogNull quiet;
    // A damaged entry leaves the toolkit's stream in its error state, which would refuse every entry
    // after it: the stream starts afresh instead.
    if (m_zip->GetLastError() == wxSTREAM_READ_ERROR || m_stream->GetLastError() == wxSTREAM_READ_ERROR) {
        // This replaces m_zip and all of m_toolkitEntries, so the toolkit's entry must be looked
        // up only after it.
        m_stream->Reset();
        if (!MatchToolkitEntries())
            return Refuse(damaged);
    }
    if (!m_zip->OpenEntry(*m_toolkitEntries[index]))
        return Refuse(damaged);
    std::vector<unsigned char> buffer(kChunk);
    wxUint64 total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // One byte more than the header gives is asked for: the toolkit inflates past an entry's size.
    while (total <= entry.m_size) {
        // For an entry of 100 bytes the first request is for 101. If 100 arrive, the next asks for
        // 1 and should get nothing; a byte that does come shows that the entry is longer than
        // stated.
        const size_t want = size_t(std::min<wxUint64>(kChunk, entry.m_size + 1 - total));
        m_zip->Read(buffer.data(), want);
        const size_t got = m_zip->LastRead();
        if (got == 0)
            break;
        total += got;
        // Leaves before the surplus piece reaches sink, so sink never gets more than the stated
        // size.
        if (total > entry.m_size)
            break;
        crc = crc32(crc, buffer.data(), uInt(got));
        if (!sink(buffer.data(), got))
            return false;
    }
    m_zip->CloseEntry();
    // Also catches a read that stopped early, since an error and the normal end both leave the
    // loop with no bytes.
    if (total != entry.m_size || crc != entry.m_crc)
        return Refuse(damaged);
    return true;
}

// Replaces what bytes held. It is empty after any failure, so no part of a damaged entry gets out.
bool CheckedZipReader::ReadEntry(size_t index, std::vector<unsigned char>& bytes, size_t maxBytes)
{
    bytes.clear();
    m_error.clear();
    if (!m_stream || index >= m_entries.size())
        return Refuse(wxString::Format(_("Sorry, %s holds no such entry."), m_displayName));
    const CheckedZipEntry& entry = m_entries[index];
    // Refused by the stated size before memory is reserved for it; InflateEntry then holds the
    // data to that size.
    if (entry.m_size > maxBytes)
        return Refuse(wxString::Format(_("Sorry, the entry \"%s\" of %s is too large to read."), Quoted(entry.m_name),
                                       m_displayName));
    bytes.reserve(size_t(entry.m_size));
    const bool read = InflateEntry(index, [&bytes](const unsigned char* data, size_t count) {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    });
    if (!read)
        bytes.clear();
    return read;
}

bool CheckedZipReader::ReadEntry(const wxString& name, std::vector<unsigned char>& bytes, size_t maxBytes)
{
    const int index = FindEntry(name);
    if (index < 0) {
        bytes.clear();
        return Refuse(wxString::Format(_("Sorry, %s holds no entry \"%s\"."), m_displayName, Quoted(name)));
    }
    return ReadEntry(size_t(index), bytes, maxBytes);
}

// Unpacks all entries below folder, in directory order. At the first failure undo takes back the
// files and folders noted so far, and the message says what went wrong.
bool CheckedZipReader::ExtractAll(const wxString& folder)
{
    m_error.clear();
    if (!m_stream)
        return Refuse(wxString::Format(_("Sorry, %s is not open."), m_displayName));
    wxString base = folder;
    // Keeps a lone "/", which would otherwise become an empty path.
    while (base.length() > 1 && base.EndsWith("/"))
        base.RemoveLast();
    std::vector<wxString> madeFiles;
    std::vector<wxString> madeFolders;
    auto undo = [&]() {
        for (auto it = madeFiles.rbegin(); it != madeFiles.rend(); ++it)
            ::unlink(it->fn_str());
        // Last made goes first, because rmdir removes only empty folders and a parent is made
        // before its children.
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            ::rmdir(it->fn_str());
        return false;
    };
    // Sets the message before undoing and returns false, so that a failed step can leave with it
    // directly.
    auto cannotWrite = [&](const wxString& path) {
        Refuse(wxString::Format(_("Sorry, could not write %s while unpacking %s."), path, m_displayName));
        return undo();
    };
    // Makes each missing folder on the way, refusing to pass through anything that is not a real
    // folder: a link already there would carry the files elsewhere.
    auto makeFolder = [&](const wxString& path) {
        struct stat info;
        // lstat looks at a link itself, so a link to a folder is refused as well. A folder that
        // was there before is accepted but not noted, so undo leaves it alone.
        if (::lstat(path.fn_str(), &info) == 0)
            return S_ISDIR(info.st_mode);
        if (::mkdir(path.fn_str(), 0777) != 0)
            return false;
        madeFolders.push_back(path);
        return true;
    };
    // Folders made here are not noted either: base stays after a failure.
    if (!FolderExists(base) && !CreateDirectories(base))
        return cannotWrite(base);

    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CheckedZipEntry& entry = m_entries[i];
        wxString path = base;
        const wxString name = entry.m_name;
        const int lastSlash = name.Find('/', true);
        // The folders an entry needs: "a/b" for the file "a/b/c.txt", nothing for "c.txt", and the
        // whole name for a folder entry.
        const wxString folderPart = entry.m_isFolder ? name : (lastSlash == wxNOT_FOUND ? wxString() : name.Left(size_t(lastSlash)));
        wxString rest = folderPart;
        while (!rest.empty()) {
            const int slash = rest.Find('/');
            // Grows by one component each time, so for "a/b" first base/a and then base/a/b is
            // made. Archives need not list a folder before the files in it.
            path += "/" + (slash == wxNOT_FOUND ? rest : rest.Left(size_t(slash)));
            rest = slash == wxNOT_FOUND ? wxString() : rest.Mid(size_t(slash) + 1);
            if (!makeFolder(path))
                return cannotWrite(path);
        }
        if (entry.m_isFolder) {
            continue;
        }
        const wxString target = base + "/" + name;
        struct stat info;
        // Anything there but a regular file is refused before opening, since opening a named pipe,
        // for one, could wait forever. A regular file is overwritten.
        if (::lstat(target.fn_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return cannotWrite(target);
        // O_NOFOLLOW covers a link that appears after the check above. The mode is 0666 less the
        // process's mask; the entry's m_unixMode is not applied.
        const int fd = ::open(target.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return cannotWrite(target);
        // Noted before any data is written, so that undo also removes a half-written file.
        madeFiles.push_back(target);
        bool writeFailed = false;
        const bool inflated = InflateEntry(i, [&](const unsigned char* data, size_t count) {
            if (!WriteAll(fd, data, count)) {
                // InflateEntry returns false both for a failed write and for a damaged entry; this
                // flag tells them apart.
                writeFailed = true;
                return false;
            }
            return true;
        });
        // Closed before any result is looked at, so the descriptor is released on every path.
        // Closing can also report a write error that came late.
        const bool closed = ::close(fd) == 0;
        if (writeFailed || !closed)
            return cannotWrite(target);
        // InflateEntry has already set the message here, so only the undoing is left.
        if (!inflated)
            return undo();
    }
    return true;
}
