/*
 * Tests the reading of a picture's size from its header and the refusals built on that size. The
 * helpers at the top assemble just enough of a PNG, GIF, JPEG, TIFF or BMP file for its width and
 * height to be found, so huge sizes can be stated without any pixels. The first two tests measure
 * such headers and files saved by wxImage. The last two carry headers through PictureFileRefusal,
 * which is given a file on disk, and DecodeMeasuredBlock, which is given stored bytes.
 */
#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <string>
#include <vector>

namespace {

using quobe::test::TempDir;

// Puts the highest of the count bytes first, as PNG and JPEG store numbers: 20000 is 0x4E20, so
// four bytes come out as 00 00 4E 20.
std::string BigEndian(unsigned long value, int count)
{
    std::string bytes;
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The low byte goes first, as in GIF, BMP and the "II" kind of TIFF: 256 in two bytes gives 00 01.
std::string LittleEndian(unsigned long value, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Only as much of each file as its header: the pictures they state are never there to decode.
std::string PngHeader(unsigned long width, unsigned long height)
{
    // Signature, chunk length, "IHDR" and the two sizes take 24 bytes, so a cut at 20 keeps the
    // width but loses the height. The explicit lengths keep zero bytes, at which a plain literal
    // would end.
    return std::string("\x89PNG\r\n\x1A\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) +
           BigEndian(height, 4) + std::string("\x08\x06\0\0\0", 5);
}

// Screen and frame share the height but may differ in width, so a case can make either one the
// wider. The frame's 0x2C marker stands at offset 20, after 13 bytes of header and 7 of comment,
// and a cut at 20 therefore leaves only the screen size.
std::string GifHeader(unsigned long width, unsigned long height, unsigned long frameWidth)
{
    // A comment extension stands before the frame.
    return "GIF89a" + LittleEndian(width, 2) + LittleEndian(height, 2) + std::string("\0\0\0", 3) +
           std::string("\x21\xFE\x03", 3) + "abc" + std::string("\0", 1) + "\x2C" + LittleEndian(0, 4) +
           LittleEndian(frameWidth, 2) + LittleEndian(height, 2) + std::string("\0", 1);
}

std::string JpegHeader(unsigned long width, unsigned long height)
{
    // The first segment's length of 16 counts its own two bytes and the 14 that follow, so a
    // reader that skips by it lands on the FF C0 frame marker at offset 20. JPEG states the height
    // before the width.
    return std::string("\xFF\xD8\xFF\xE0", 4) + BigEndian(16, 2) +
           std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) + std::string("\xFF\xC0", 2) +
           BigEndian(17, 2) + std::string("\x08", 1) + BigEndian(height, 2) + BigEndian(width, 2) +
           std::string("\x03", 1);
}

std::string TiffHeader(unsigned long width, unsigned long height)
{
    // The offset 8 leads to a directory of two entries. The width is tag 256 as a 4-byte number,
    // the height is tag 257 as a 2-byte one padded to four, so both field types get read.
    return std::string("II*\0", 4) + LittleEndian(8, 4) + LittleEndian(2, 2) + LittleEndian(256, 2) +
           LittleEndian(4, 2) + LittleEndian(1, 4) + LittleEndian(width, 4) + LittleEndian(257, 2) +
           LittleEndian(3, 2) + LittleEndian(1, 4) + LittleEndian(height, 4);
}

std::string BmpHeader(long width, long height)
{
    // A height of -200 goes in as its low four bytes, 38 FF FF FF, which marks rows stored from
    // the top down; the size read must still be 200.
    return "BM" + LittleEndian(0, 12) + LittleEndian(40, 4) +
           LittleEndian(static_cast<unsigned long>(width), 4) +
           LittleEndian(static_cast<unsigned long>(height), 4);
}

struct HeaderCase
{
    const char* name;
    std::string bytes;
    int type;
    // -1 by -1: the header cannot be read.
    wxSize size;
};

TEST(PictureHeaders, SizesAreReadFromTheHeaderAlone)
{
    const HeaderCase cases[] = {
        {"PNG poster", PngHeader(20000, 20000), wxBITMAP_TYPE_PNG, wxSize(20000, 20000)},
        {"PNG by signature", PngHeader(100000, 10), wxBITMAP_TYPE_ANY, wxSize(100000, 10)},
        {"PNG cut in its header", PngHeader(10, 10).substr(0, 20), wxBITMAP_TYPE_PNG, wxSize(-1, -1)},
        {"GIF of a wide screen", GifHeader(65535, 10, 5), wxBITMAP_TYPE_GIF, wxSize(65535, 10)},
        {"GIF of a wide frame", GifHeader(5, 10, 40000), wxBITMAP_TYPE_GIF, wxSize(40000, 10)},
        {"GIF cut before its frame", GifHeader(5, 10, 5).substr(0, 20), wxBITMAP_TYPE_GIF, wxSize(-1, -1)},
        {"JPEG", JpegHeader(65500, 300), wxBITMAP_TYPE_JPEG, wxSize(65500, 300)},
        {"JPEG cut before its frame", JpegHeader(10, 10).substr(0, 22), wxBITMAP_TYPE_JPEG, wxSize(-1, -1)},
        {"TIFF", TiffHeader(40000, 2), wxBITMAP_TYPE_TIFF, wxSize(40000, 2)},
        {"BMP upside down", BmpHeader(300, -200), wxBITMAP_TYPE_BMP, wxSize(300, 200)},
        {"PNM with a comment", "P6\n# made here\n70000 3\n255\n", wxBITMAP_TYPE_PNM, wxSize(70000, 3)},
        {"XPM", "/* XPM */\nstatic char *x[] = {\n\"40000 2 1 1\",", wxBITMAP_TYPE_XPM, wxSize(40000, 2)},
        {"TGA",
         std::string("\0\0\x02", 3) + std::string(9, '\0') + LittleEndian(600, 2) + LittleEndian(400, 2) +
             std::string("\x20\0", 2),
         wxBITMAP_TYPE_TGA, wxSize(600, 400)},
        {"text", "not a picture at all", wxBITMAP_TYPE_ANY, wxSize(-1, -1)},
    };
    for (const HeaderCase& c : cases) {
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        wxSize size(-1, -1);
        const bool read = ReadPictureHeaderSize(stream, c.type, size);
        // A negative expected width stands for a header that cannot be read, so the size is
        // compared only after a successful read.
        EXPECT_EQ(c.size.x >= 0, read) << c.name;
        if (read) {
            EXPECT_EQ(c.size, size) << c.name;
        }
    }
}

// What the toolkit itself writes is measured as it decodes it.
TEST(PictureHeaders, PicturesTheToolkitWritesAreMeasuredAsItDecodesThem)
{
    // Unequal sides make a swap of width and height show.
    wxImage picture(37, 23);
    picture.SetRGB(wxRect(0, 0, 37, 23), 200, 30, 40);
    // GIF is left out: the toolkit writes it only from a palette.
    for (const wxBitmapType type :
         {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_PCX,
          wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_XPM}) {
        wxImage copy = picture.Copy();
        wxMemoryOutputStream out;
        ASSERT_TRUE(copy.SaveFile(out, type)) << type;
        std::vector<char> bytes(out.GetLength());
        out.CopyTo(bytes.data(), bytes.size());
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxSize size;
        ASSERT_TRUE(ReadPictureHeaderSize(in, type, size)) << type;
        EXPECT_EQ(wxSize(37, 23), size) << type;
    }
}

// The file's refusal names it and says why; a picture of a usable size, or of a kind not measured
// here, is not refused.
TEST(PictureHeaders, APictureTooLargeOrUnreadableIsRefusedByName)
{
    TempDir dir;
    // The picture in tall.jpg has only 655380 pixels against the 100 million of the accepted
    // fine.png, so one long side is enough for a refusal.
    const struct
    {
        const char* file;
        std::string bytes;
        int type;
        const char* says;
    } cases[] = {
        {"poster.png", PngHeader(20000, 20000), wxBITMAP_TYPE_PNG,
         "is too large to use: it is 20000 by 20000 pixels"},
        {"wide.gif", GifHeader(65535, 1, 1), wxBITMAP_TYPE_GIF,
         "is too large to use: it is 65535 by 1 pixels"},
        {"tall.jpg", JpegHeader(20, 32769), wxBITMAP_TYPE_JPEG,
         "is too large to use: it is 20 by 32769 pixels"},
        {"cut.png", PngHeader(10, 10).substr(0, 12), wxBITMAP_TYPE_PNG, "cannot be read"},
        {"empty.jpg", "", wxBITMAP_TYPE_JPEG, "cannot be read"},
        {"fine.png", PngHeader(10000, 10000), wxBITMAP_TYPE_PNG, ""},
        {"icon.ico", "anything", wxBITMAP_TYPE_ICO, ""},
    };
    for (const auto& c : cases) {
        const wxString path = dir.File(c.file);
        {
            // The inner block closes the stream, so the file is complete before it is read back.
            wxFileOutputStream out(path);
            out.Write(c.bytes.data(), c.bytes.size());
        }
        const wxString refusal = PictureFileRefusal(path, c.type);
        if (std::string(c.says).empty()) {
            EXPECT_TRUE(refusal.empty()) << c.file << ": " << refusal;
            continue;
        }
        EXPECT_TRUE(refusal.StartsWith(wxT("Sorry, the picture ") + path + wxT(" "))) << refusal;
        EXPECT_TRUE(refusal.Contains(c.says)) << refusal;
    }
}

// A stored picture is decoded only when its header gives a usable size.
TEST(PictureHeaders, AStoredPictureIsDecodedOnlyWhenItsHeaderGivesAUsableSize)
{
    wxImage picture(5, 4);
    wxMemoryOutputStream out;
    ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string whole(out.GetLength(), '\0');
    out.CopyTo(whole.data(), whole.size());
    // The first 33 bytes of a PNG are its signature (8), the IHDR length and type (8), its data
    // (13) and its checksum (4), so substr(33) begins at the chunk after the real size.
    const struct
    {
        const char* what;
        std::string bytes;
        bool decoded;
    } cases[] = {
        {"a whole picture", whole, true},
        {"a header stating 40000 by 40000", PngHeader(40000, 40000) + whole.substr(33), false},
        {"a header cut short", whole.substr(0, 12), false},
        {"not a picture of its kind", "anything at all", false},
    };
    for (const auto& c : cases) {
        wxImageBlock block;
        block.SetData(c.bytes.data(), c.bytes.size());
        block.SetImageType(wxBITMAP_TYPE_PNG);
        wxImage decoded;
        EXPECT_EQ(c.decoded, DecodeMeasuredBlock(block, decoded)) << c.what;
    }
}

} // namespace
