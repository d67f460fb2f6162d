#pragma once

// The one way the program reads a zip archive it did not write (Epub, DOCX, ODT, comic and text
// archives, preset libraries): the toolkit's zip stream does the inflating, and this reader decides
// beforehand, from the archive's own directory, whether the archive may be read at all.
//
// An archive is refused as a whole, with one message that begins "Sorry," and names the file, when
// it is not a zip archive or is cut short; when it holds more than the entry limit, would unpack to
// more than the size budget, or claims sizes that deflating cannot give; when an entry's name is
// absolute, holds "..", a backslash, a NUL or a control character (also after percent-decoding), or
// would otherwise lead outside the folder it unpacks into; when an entry is a symbolic link or
// another special file, is encrypted or compressed in a way the toolkit cannot inflate; when two
// entries share bytes of the archive (the trick of overlapping zip bombs), or the local header of an
// entry disagrees with the directory. Of entries whose names are equal after normalising, the first
// is kept and the later ones are passed over, every time.
//
// Reading an entry checks that it inflates to exactly the size its header gives and that its checksum
// matches; what the reader inflates, over all its reads, never exceeds the budget.

#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class wxZipEntry;
class wxZipInputStream;

struct CheckedZipEntry
{
    // Normalised: "/" between folders, no leading "./", no empty or "." components; a folder's name
    // has no trailing "/".
    wxString m_name;
    wxUint64 m_size = 0;
    wxUint64 m_compressedSize = 0;
    wxUint32 m_crc = 0;
    bool m_isFolder = false;
    // Where the entry's local header starts in the archive.
    wxUint64 m_headerOffset = 0;
    // Where its compressed bytes start and the method (0 stored, 8 deflated).
    wxUint64 m_dataOffset = 0;
    int m_method = 0;
    // The permission bits (07777) an archiver on Unix or macOS recorded, 0 when it recorded none.
    wxUint32 m_unixMode = 0;
};

class CheckedZipReader
{
public:
    static constexpr size_t kDefaultMaxEntries = 10000;
    static constexpr wxUint64 kDefaultByteBudget = wxUint64(512) * 1024 * 1024;

    CheckedZipReader();
    ~CheckedZipReader();
    CheckedZipReader(const CheckedZipReader&) = delete;
    CheckedZipReader& operator=(const CheckedZipReader&) = delete;

    // Limits for the next Open: the entry count and the bytes all reads together may inflate. An
    // importer opening an archive found inside another passes what is left of the outer budget.
    void SetLimits(size_t maxEntries, wxUint64 byteBudget);

    // Opens and checks the archive. `displayName` is what messages call the file. The stream must
    // outlive the reader; one that cannot seek is first copied into memory (no more than the budget
    // allows). False, with GetError() set, when the archive is refused.
    bool Open(wxInputStream& stream, const wxString& displayName);
    bool OpenFile(const wxString& path);
    bool IsOpen() const { return m_stream != nullptr; }

    // The entries kept, in the order of the archive's directory.
    const std::vector<CheckedZipEntry>& GetEntries() const { return m_entries; }
    // The index of the entry with this name (normalised as entries' names are), or -1.
    int FindEntry(const wxString& name) const;

    // The entry's bytes. Refused (false, GetError() set, `bytes` empty) when the entry is larger than
    // `maxBytes` or than what is left of the budget, or when it does not inflate to its size or its
    // checksum differs.
    bool ReadEntry(size_t index, std::vector<unsigned char>& bytes, size_t maxBytes = SIZE_MAX);
    bool ReadEntry(const wxString& name, std::vector<unsigned char>& bytes, size_t maxBytes = SIZE_MAX);

    // Unpacks every entry below the folder (made when missing), folders included. On any refusal the
    // files and folders it made are removed again and the answer is false.
    bool ExtractAll(const wxString& folder);

    // What is left of the budget.
    wxUint64 GetRemainingBudget() const { return m_budget - m_spent; }
    // The message of the last refusal, beginning "Sorry,"; empty after success.
    const wxString& GetError() const { return m_error; }
    const wxString& GetDisplayName() const { return m_displayName; }

    // The normalised form of an entry name, or false (with the reason in words after "is") when no
    // entry may carry it.
    static bool NormaliseEntryName(const wxString& raw, wxString& name, wxString* reason = nullptr);

private:
    bool Refuse(const wxString& message);
    bool ReadDirectory();
    bool CheckLocalHeaders();
    bool CheckOverlaps();
    // Inflates the entry through the toolkit's zip stream and hands its bytes to `sink` in pieces.
    template <typename Sink>
    bool InflateEntry(size_t index, Sink&& sink);
    bool ReadRaw(wxUint64 offset, void* buffer, size_t count);
    bool MatchToolkitEntries();

    wxInputStream* m_stream = nullptr;
    std::unique_ptr<wxInputStream> m_ownedStream;
    std::vector<char> m_memoryCopy;
    wxUint64 m_archiveLength = 0;
    wxUint64 m_directoryOffset = 0;
    std::vector<CheckedZipEntry> m_entries;
    // Every directory record, duplicates included: they all take part in the overlap check.
    std::vector<CheckedZipEntry> m_records;
    std::unique_ptr<wxZipInputStream> m_zip;
    // The toolkit's entry for each of m_entries, by index.
    std::vector<std::unique_ptr<wxZipEntry>> m_toolkitEntries;
    size_t m_maxEntries = kDefaultMaxEntries;
    wxUint64 m_budget = kDefaultByteBudget;
    wxUint64 m_spent = 0;
    wxString m_displayName;
    wxString m_error;
};
