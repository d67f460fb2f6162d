/*
 * Finds out how many pixels a picture claims to have from its leading bytes, so that one over the
 * limits is turned away before the toolkit allocates memory for it. ReadPictureHeaderSize picks a
 * reader by format; each reader consumes the stream forwards from the start of the picture, and
 * the size counts only when it answers true. PictureFileRefusal applies the limits to a file on
 * disk and words the message, while DecodeMeasuredBlock applies them to a block in memory and then
 * decodes it.
 */
#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Reads exactly count bytes; false at the end of the data.
bool ReadBytes(wxInputStream& stream, unsigned char* into, size_t count)
{
    return count == 0 || (stream.Read(into, count).LastRead() == count);
}

// Passes over bytes by reading them, so the stream need not be seekable and data that ends early
// is noticed: 1,200 bytes are read as 512, 512 and 176.
bool Skip(wxInputStream& stream, size_t count)
{
    unsigned char buffer[512];
    while (count > 0) {
        const size_t part = std::min(count, sizeof buffer);
        if (!ReadBytes(stream, buffer, part))
            return false;
        count -= part;
    }
    return true;
}

// Most significant byte first: 0x01 0x2C gives 1 * 256 + 44 = 300. A count over 4 may not fit an
// unsigned long.
unsigned long BigEndian(const unsigned char* bytes, int count)
{
    unsigned long value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Walks back from the last byte, as the least significant comes first: 0x2C 0x01 gives 300.
unsigned long LittleEndian(const unsigned char* bytes, int count)
{
    unsigned long value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Clamps, because a stated side such as 0xFFFFFFFF could turn negative in a cast; INT_MAX still
// fails the limit on a side.
int Side(unsigned long value)
{
    return value > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// IHDR must be the first chunk of a PNG, so the places are fixed: signature at 0, chunk length at
// 8, chunk name at 12, width at 16, height at 20.
bool PngSize(wxInputStream& stream, wxSize& size)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24];
    if (!ReadBytes(stream, header, sizeof header) || std::memcmp(header, kSignature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    size = wxSize(Side(BigEndian(header + 16, 4)), Side(BigEndian(header + 20, 4)));
    return true;
}

// The larger of the logical screen and the first frame, which the decoder allocates.
bool GifSize(wxInputStream& stream, wxSize& size)
{
    unsigned char header[13];
    if (!ReadBytes(stream, header, sizeof header) ||
        (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0))
        return false;
    int width = static_cast<int>(LittleEndian(header + 6, 2));
    int height = static_cast<int>(LittleEndian(header + 8, 2));
    // The top bit announces a global colour table of 3 bytes for each of 2^(n+1) colours, n being
    // the low three bits: n = 7 gives 3 << 8 = 768 bytes to pass over.
    if ((header[10] & 0x80) && !Skip(stream, 3u << ((header[10] & 7) + 1)))
        return false;
    // Extensions may stand before the first frame; the bound ends the search in data that strings
    // them together without end.
    for (int blocks = 0; blocks < 10000; ++blocks) {
        unsigned char introducer = 0;
        if (!ReadBytes(stream, &introducer, 1))
            return false;
        if (introducer == 0x2C) {
            unsigned char descriptor[9];
            if (!ReadBytes(stream, descriptor, sizeof descriptor))
                return false;
            // A frame may reach beyond the logical screen: left 10 and width 100 on a screen 80
            // wide give 110.
            width = std::max(width,
                             static_cast<int>(LittleEndian(descriptor, 2) + LittleEndian(descriptor + 4, 2)));
            height = std::max(
                height, static_cast<int>(LittleEndian(descriptor + 2, 2) + LittleEndian(descriptor + 6, 2)));
            size = wxSize(width, height);
            return true;
        }
        if (introducer != 0x21)
            return false;
        unsigned char label = 0;
        if (!ReadBytes(stream, &label, 1))
            return false;
        // An extension's data comes in sub-blocks, each led by its length; a length of zero ends
        // the extension.
        for (;;) {
            unsigned char length = 0;
            if (!ReadBytes(stream, &length, 1))
                return false;
            if (length == 0)
                break;
            if (!Skip(stream, length))
                return false;
        }
    }
    return false;
}

// Steps from segment to segment by their stated lengths, past metadata and tables, until a frame
// header gives the sides.
bool JpegSize(wxInputStream& stream, wxSize& size)
{
    unsigned char start[2];
    if (!ReadBytes(stream, start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return false;
    for (int segments = 0; segments < 10000; ++segments) {
        unsigned char marker = 0;
        if (!ReadBytes(stream, &marker, 1) || marker != 0xFF)
            return false;
        // A marker may be padded with extra 0xFF bytes; the first other byte is its code.
        while (marker == 0xFF) {
            if (!ReadBytes(stream, &marker, 1))
                return false;
        }
        // These markers stand alone, so reading a length after them would swallow part of the next
        // marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // The image ends or its compressed data starts before any frame header, so stepping by
        // lengths cannot go on.
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        unsigned char lengthBytes[2];
        if (!ReadBytes(stream, lengthBytes, 2))
            return false;
        const unsigned long length = BigEndian(lengthBytes, 2);
        // The length counts its own two bytes; a smaller one would wrap around in the subtraction
        // before the skip below.
        if (length < 2)
            return false;
        // Codes 0xC0 to 0xCF are frame headers, except for 0xC4 (Huffman tables), 0xC8 (reserved)
        // and 0xCC (arithmetic coding conditioning).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // One byte of sample precision, then the height before the width. With the two length
            // bytes that makes the minimum of 7.
            unsigned char frameHeader[5];
            if (length < 7 || !ReadBytes(stream, frameHeader, sizeof frameHeader))
                return false;
            size = wxSize(Side(BigEndian(frameHeader + 3, 2)), Side(BigEndian(frameHeader + 1, 2)));
            // A height given only later (a DNL marker) is not read here.
            return size.x > 0 && size.y > 0;
        }
        if (!Skip(stream, length - 2))
            return false;
    }
    return false;
}

bool BmpSize(wxInputStream& stream, wxSize& size)
{
    unsigned char header[26];
    if (!ReadBytes(stream, header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    // The info header's own size tells the layouts apart: 12 means the old core header with
    // two-byte sides; any other value is read as having four-byte signed sides.
    if (LittleEndian(header + 14, 4) == 12) {
        size = wxSize(static_cast<int>(LittleEndian(header + 18, 2)),
                      static_cast<int>(LittleEndian(header + 20, 2)));
        return true;
    }
    // A negative height marks rows stored from the top down, so the sign is dropped below: -480
    // measures as 480.
    const long width = static_cast<int32_t>(LittleEndian(header + 18, 4));
    const long height = static_cast<int32_t>(LittleEndian(header + 22, 4));
    size = wxSize(Side(static_cast<unsigned long>(std::labs(width))),
                  Side(static_cast<unsigned long>(std::labs(height))));
    return true;
}

// The first directory's width and length; a file whose directory lies beyond the first megabyte is
// not read.
bool TiffSize(wxInputStream& stream, wxSize& size)
{
    unsigned char header[8];
    if (!ReadBytes(stream, header, sizeof header))
        return false;
    // The number 42 after the letters is stored in the byte order they announce, and each later
    // number is read in that order too.
    const bool little = header[0] == 'I' && header[1] == 'I' && header[2] == 42 && header[3] == 0;
    const bool big = header[0] == 'M' && header[1] == 'M' && header[2] == 0 && header[3] == 42;
    if (!little && !big)
        return false;
    const auto number = [little](const unsigned char* bytes, int count) {
        return little ? LittleEndian(bytes, count) : BigEndian(bytes, count);
    };
    const unsigned long offset = number(header + 4, 4);
    // Eight bytes are already consumed, so a directory at 8 needs no skip. A smaller offset points
    // back into the header, out of reach of a forward read, and would wrap in the subtraction.
    if (offset < 8 || offset > (1UL << 20) || !Skip(stream, offset - 8))
        return false;
    unsigned char countBytes[2];
    if (!ReadBytes(stream, countBytes, 2))
        return false;
    const unsigned long entries = number(countBytes, 2);
    unsigned long width = 0;
    unsigned long height = 0;
    for (unsigned long i = 0; i < entries && i < 4096; ++i) {
        unsigned char entry[12];
        if (!ReadBytes(stream, entry, sizeof entry))
            return false;
        const unsigned long tag = number(entry, 2);
        const unsigned long kind = number(entry + 2, 2);
        // A two-byte value (kind 3) stands at the start of its four-byte field; read as four bytes
        // in a big-endian file, 640 would become 640 << 16. Other kinds give 0, which fails the
        // test after the loop.
        const unsigned long value = kind == 3 ? number(entry + 8, 2) : kind == 4 ? number(entry + 8, 4) : 0;
        if (tag == 256)
            width = value;
        else if (tag == 257)
            height = value;
    }
    if (width == 0 || height == 0)
        return false;
    size = wxSize(Side(width), Side(height));
    return true;
}

bool PcxSize(wxInputStream& stream, wxSize& size)
{
    unsigned char header[12];
    if (!ReadBytes(stream, header, sizeof header) || header[0] != 0x0A)
        return false;
    // The header stores the first and last column and row, both inclusive, hence the + 1: 0 to 639
    // is 640 pixels. Signed arithmetic lets an inverted window come out as zero or less.
    const long width =
        static_cast<long>(LittleEndian(header + 8, 2)) - static_cast<long>(LittleEndian(header + 4, 2)) + 1;
    const long height =
        static_cast<long>(LittleEndian(header + 10, 2)) - static_cast<long>(LittleEndian(header + 6, 2)) + 1;
    if (width <= 0 || height <= 0)
        return false;
    size = wxSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

// TGA has no signature at its start, so any 18 bytes are accepted here and the type has to come
// from the caller.
bool TgaSize(wxInputStream& stream, wxSize& size)
{
    unsigned char header[18];
    if (!ReadBytes(stream, header, sizeof header))
        return false;
    size = wxSize(static_cast<int>(LittleEndian(header + 12, 2)),
                  static_cast<int>(LittleEndian(header + 14, 2)));
    return true;
}

// The first two numbers of a text header: after "P1" to "P6" (comments skipped) for PNM, inside the
// first quoted string for XPM.
bool TextHeaderSize(wxInputStream& stream, bool xpm, wxSize& size)
{
    // A single read has to cover both numbers, so they must lie within the first 4096 bytes.
    std::vector<char> text(4096);
    const size_t count = stream.Read(text.data(), text.size()).LastRead();
    text.resize(count);
    size_t at = 0;
    if (xpm) {
        const auto quote = std::find(text.begin(), text.end(), '"');
        if (quote == text.end())
            return false;
        at = static_cast<size_t>(quote - text.begin()) + 1;
    } else {
        if (count < 2 || text[0] != 'P' || text[1] < '1' || text[1] > '6')
            return false;
        at = 2;
    }
    unsigned long numbers[2] = {0, 0};
    for (unsigned long& number : numbers) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' ||
                                    text[at] == '\n' || (!xpm && text[at] == '#'))) {
            // Reached for PNM only, where # starts a comment up to the end of the line; in an XPM
            // string it fails the digit test below.
            if (text[at] == '#') {
                while (at < text.size() && text[at] != '\n')
                    ++at;
            } else {
                ++at;
            }
        }
        if (at >= text.size() || text[at] < '0' || text[at] > '9')
            return false;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // With a 64-bit long, a longer number stays at 2^31, which Side turns into INT_MAX, so
            // a row of digits cannot wrap round to a small side.
            number = std::min(number * 10 + static_cast<unsigned long>(text[at] - '0'), 1UL << 31);
            ++at;
        }
    }
    size = wxSize(Side(numbers[0]), Side(numbers[1]));
    return true;
}

// The kind the file's first bytes show, for a caller that does not know it.
int TypeBySignature(wxInputStream& stream)
{
    unsigned char start[8] = {};
    const size_t count = stream.Read(start, sizeof start).LastRead();
    // The bytes go back because the reader chosen next checks the signature again from the start.
    stream.Ungetch(start, count);
    if (count >= 8 && start[0] == 0x89 && std::memcmp(start + 1, "PNG", 3) == 0)
        return wxBITMAP_TYPE_PNG;
    if (count >= 6 && std::memcmp(start, "GIF8", 4) == 0)
        return wxBITMAP_TYPE_GIF;
    if (count >= 2 && start[0] == 0xFF && start[1] == 0xD8)
        return wxBITMAP_TYPE_JPEG;
    if (count >= 2 && start[0] == 'B' && start[1] == 'M')
        return wxBITMAP_TYPE_BMP;
    if (count >= 4 && (std::memcmp(start, "II*\0", 4) == 0 || std::memcmp(start, "MM\0*", 4) == 0))
        return wxBITMAP_TYPE_TIFF;
    // PCX, TGA, PNM and XPM end here as well, so they are measured only when the caller names
    // their type.
    return wxBITMAP_TYPE_INVALID;
}

} // namespace

bool ReadPictureHeaderSize(wxInputStream& stream, int type, wxSize& size)
{
    if (type == wxBITMAP_TYPE_ANY)
        type = TypeBySignature(stream);
    switch (type) {
    case wxBITMAP_TYPE_PNG:
        return PngSize(stream, size);
    case wxBITMAP_TYPE_GIF:
        return GifSize(stream, size);
    case wxBITMAP_TYPE_JPEG:
        return JpegSize(stream, size);
    case wxBITMAP_TYPE_BMP:
        return BmpSize(stream, size);
    case wxBITMAP_TYPE_TIFF:
        return TiffSize(stream, size);
    case wxBITMAP_TYPE_PCX:
        return PcxSize(stream, size);
    case wxBITMAP_TYPE_TGA:
        return TgaSize(stream, size);
    case wxBITMAP_TYPE_PNM:
        return TextHeaderSize(stream, false, size);
    case wxBITMAP_TYPE_XPM:
        return TextHeaderSize(stream, true, size);
    default:
        return false;
    }
}

wxString UnreadablePictureMessage(const wxString& path)
{
    return wxString::Format(
        _("Sorry, the picture %s cannot be read: it is damaged, cut short or not a picture."), path);
}

namespace {

// Icons and cursors cannot state a side over 256 pixels; drawings (SVG) are converted by a reader
// of their own, with its own limits.
bool IsMeasuredPictureType(int type)
{
    // Keep this in step with the cases of ReadPictureHeaderSize: a type listed without a reader is
    // refused as unreadable, and one with a reader but not listed passes PictureFileRefusal
    // unmeasured.
    static const int kMeasured[] = {
        wxBITMAP_TYPE_ANY,  wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP,
        wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_PCX, wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_PNM,  wxBITMAP_TYPE_XPM};
    return std::find(std::begin(kMeasured), std::end(kMeasured), type) != std::end(kMeasured);
}

} // namespace

wxString PictureFileRefusal(const wxString& path, int type)
{
    if (!IsMeasuredPictureType(type))
        return wxString();
    wxSize size;
    bool read = false;
    {
        // Silences the toolkit's log while the file is opened and measured; the returned message
        // reports the failure instead.
        wxLogNull quiet;
        wxFileInputStream stream(path);
        read = stream.IsOk() && ReadPictureHeaderSize(stream, type, size);
    }
    if (!read || size.x <= 0 || size.y <= 0)
        return UnreadablePictureMessage(path);
    // The product is widened because two large sides overflow an int. At a width of 32,768, a
    // height of 3,051 passes (99,975,168 pixels) and 3,052 is refused.
    if (size.x > kLongestPictureSide || size.y > kLongestPictureSide ||
        static_cast<long long>(size.x) * size.y > kMostPicturePixels)
        return wxString::Format(
            _("Sorry, the picture %s is too large to use: it is %d by %d pixels, and at most "
              "100 million pixels, with no side over 32,768 pixels, can be used."),
            path, size.x, size.y);
    return wxString();
}

bool DecodeMeasuredBlock(const wxImageBlock& block, wxImage& picture)
{
    if (!block.IsOk() || block.GetDataSize() == 0)
        return false;
    wxMemoryInputStream header(block.GetData(), block.GetDataSize());
    wxSize size;
    const bool measured = ReadPictureHeaderSize(header, block.GetImageType(), size);
    // A picture whose size cannot be read is not decoded blind: it may state any size inside.
    if (!measured && IsMeasuredPictureType(block.GetImageType()))
        return false;
    // Zero sides are tested here because several readers pass them on as read.
    if (measured && (size.x <= 0 || size.y <= 0 || size.x > kLongestPictureSide || size.y > kLongestPictureSide ||
                     static_cast<long long>(size.x) * size.y > kMostPicturePixels))
        return false;
    wxLogNull quiet;
    // A good header does not promise good data, so decoding can still fail here.
    return block.Load(picture) && picture.IsOk();
}
