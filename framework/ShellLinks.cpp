/*
 * Reads a shell link into memory and works out the local path it stores. The file routine limits
 * the size and hands the bytes to the parser, which checks the header, steps over the optional
 * target list and reads the link info block behind it. The small readers check their bounds before
 * touching a byte, and the parser turns a failure in any required field into an empty answer.
 * Numbers are stored low byte first.
 */
#include "framework/ShellLinks.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace {

const size_t kHeaderSize = 0x4C;
const wxUint32 kHasTargetIdList = 0x01;
const wxUint32 kHasLinkInfo = 0x02;
const wxUint32 kVolumeIdAndLocalBasePath = 0x01;
// Links are small; anything larger is not read.
const wxFileOffset kMaximumLinkSize = 1 << 20;
const unsigned char kLinkClassId[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

bool ReadU16(const std::string& bytes, size_t offset, wxUint32& value)
{
    // The offset is compared first because the unsigned subtraction would otherwise wrap round and
    // let a bad offset through.
    if (offset > bytes.size() || bytes.size() - offset < 2)
        return false;
    value = static_cast<unsigned char>(bytes[offset]) | (static_cast<unsigned char>(bytes[offset + 1]) << 8);
    return true;
}

bool ReadU32(const std::string& bytes, size_t offset, wxUint32& value)
{
    if (offset > bytes.size() || bytes.size() - offset < 4)
        return false;
    value = 0;
    // Runs from the highest byte down, so the bytes 4C 00 00 00 give 0x4C.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return true;
}

// A zero-ended string of single bytes (the link's code page, read as Latin-1) inside [start, end).
bool ReadAnsi(const std::string& bytes, size_t start, size_t end, wxString& text)
{
    if (start >= end || end > bytes.size())
        return false;
    const size_t stop = bytes.find('\0', start);
    // A terminator beyond the end belongs to other data, so the string counts as unterminated.
    if (stop == std::string::npos || stop >= end)
        return false;
    text = wxString(bytes.data() + start, wxConvISO8859_1, stop - start);
    return true;
}

// A zero-ended UTF-16 string inside [start, end); characters outside the basic plane come as pairs.
bool ReadUnicode(const std::string& bytes, size_t start, size_t end, wxString& text)
{
    if (start >= end || end > bytes.size())
        return false;
    // Steps by whole two-byte units: in 41 00 00 01 the two middle zeros belong to different
    // characters and do not end the string.
    for (size_t at = start; at + 1 < end; at += 2) {
        if (bytes[at] == 0 && bytes[at + 1] == 0) {
            text = wxString(bytes.data() + start, wxMBConvUTF16LE(), at - start);
            // An empty result from a string that had bytes means the conversion failed; a string
            // of no length is valid.
            return at == start || !text.empty();
        }
    }
    return false;
}

} // namespace

wxString ResolveShellLinkBytes(const std::string& bytes)
{
    wxUint32 headerSize = 0;
    wxUint32 flags = 0;
    if (!ReadU32(bytes, 0, headerSize) || headerSize != kHeaderSize || bytes.size() < kHeaderSize ||
        bytes.compare(4, 16, reinterpret_cast<const char*>(kLinkClassId), 16) != 0 ||
        !ReadU32(bytes, 20, flags))
        return wxString();
    size_t at = kHeaderSize;
    if (flags & kHasTargetIdList) {
        wxUint32 idListSize = 0;
        if (!ReadU16(bytes, at, idListSize))
            return wxString();
        // The list's size does not count its own two bytes: with a size of 20 the next block
        // starts at 76 + 2 + 20 = 98.
        at += 2 + idListSize;
    }
    if (!(flags & kHasLinkInfo) || at >= bytes.size())
        return wxString();

    wxUint32 infoSize = 0, infoHeaderSize = 0, infoFlags = 0, basePathOffset = 0, suffixOffset = 0;
    if (!ReadU32(bytes, at, infoSize) || !ReadU32(bytes, at + 4, infoHeaderSize) ||
        !ReadU32(bytes, at + 8, infoFlags) || !ReadU32(bytes, at + 16, basePathOffset) ||
        !ReadU32(bytes, at + 24, suffixOffset))
        return wxString();
    // The check above keeps the position below the size, so this subtraction cannot wrap.
    if (infoSize > bytes.size() - at || infoHeaderSize > infoSize || !(infoFlags & kVolumeIdAndLocalBasePath))
        return wxString();
    const size_t end = at + infoSize;

    wxString base;
    wxString suffix;
    wxUint32 unicodeBase = 0;
    wxUint32 unicodeSuffix = 0;
    // The two Unicode offsets end at byte 36 (0x24), so a shorter info header does not have them.
    // All string offsets count from the start of the info block. If the Unicode base cannot be
    // read, the single-byte strings are tried instead.
    if (infoHeaderSize >= 0x24 && ReadU32(bytes, at + 28, unicodeBase) &&
        ReadU32(bytes, at + 32, unicodeSuffix) && ReadUnicode(bytes, at + unicodeBase, end, base)) {
        // The suffix is optional: when it cannot be read, the base path stands alone.
        ReadUnicode(bytes, at + unicodeSuffix, end, suffix);
    } else if (ReadAnsi(bytes, at + basePathOffset, end, base)) {
        ReadAnsi(bytes, at + suffixOffset, end, suffix);
    } else {
        return wxString();
    }
    return base + suffix;
}

wxString ResolveShellLink(const wxString& path)
{
    wxLogNull quiet;
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened())
        return wxString();
    const wxFileOffset length = file.Length();
    // Also catches the negative length that reports a failure.
    if (length <= 0 || length > kMaximumLinkSize)
        return wxString();
    std::string bytes(static_cast<size_t>(length), '\0');
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return wxString();
    return ResolveShellLinkBytes(bytes);
}
