/*
 * Checks a block that holds a picture's encoded bytes with a type number, and the functions that
 * work out picture types from names and content. Helpers make a small picture, encode it with the
 * real wxWidgets handlers and wrap the bytes in a block, so the handlers for PNG, JPEG, GIF and
 * BMP must be registered beforehand. Blocks are then written as records, read back, copied,
 * compared, or built from files and images. Failure cases also check what a block still holds
 * afterwards, since its bytes and its type do not follow the same rules.
 */
#include "foundation/wxImageBlock.h"
#include "support/TestSupport.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <set>
#include <tuple>

using quobe::test::Ascii;
using quobe::test::operator+;
using quobe::test::CapturedLog;
using quobe::test::NonSeekableInputStream;
using quobe::test::ReadBytes;
using quobe::test::StreamBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;
using Bytes = std::vector<unsigned char>;

namespace {

// At the default size no component overflows (the largest are 7 * 30 = 210 and 5 * 40 = 200), so
// the 48 pixels have 48 different colours and fit in a GIF palette.
wxImage MakePicture(int width = 8, int height = 6)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 30), static_cast<unsigned char>(y * 40), 200);
    return image;
}

// The GIF encoder writes only pictures that carry a palette.
wxImage WithPalette(const wxImage& image)
{
    std::vector<unsigned char> red, green, blue;
    std::set<std::tuple<unsigned char, unsigned char, unsigned char>> seen;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            auto colour = std::make_tuple(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
            // The insert succeeds only for a colour not met before, so the three vectors grow
            // together and hold one entry per distinct colour.
            if (seen.insert(colour).second) {
                red.push_back(std::get<0>(colour));
                green.push_back(std::get<1>(colour));
                blue.push_back(std::get<2>(colour));
            }
        }
    // The palette goes on a copy, so the caller's picture stays without one.
    wxImage copy = image.Copy();
    copy.SetPalette(wxPalette(static_cast<int>(red.size()), red.data(), green.data(), blue.data()));
    return copy;
}

Bytes Encode(const wxImage& image, wxBitmapType type)
{
    wxMemoryOutputStream output;
    const wxImage source = type == wxBITMAP_TYPE_GIF ? WithPalette(image) : image;
    // This check does not stop the test: if an encoder fails, the failure is reported and whatever
    // was written is returned.
    EXPECT_TRUE(source.SaveFile(output, type)) << type;
    return StreamBytes(output);
}

// The type is a plain int so that tests can pass numbers for which there is no handler, such as -1
// or 99.
wxImageBlock BlockOf(const Bytes& bytes, int type)
{
    wxImageBlock block;
    block.SetData(bytes.data(), bytes.size());
    block.SetImageType(type);
    return block;
}

Bytes BlockBytes(const wxImageBlock& block)
{
    // For an empty block this is a null pointer plus zero, which gives an empty range.
    return Bytes(block.GetData(), block.GetData() + block.GetDataSize());
}

// Returns the bytes written. The block's own answer is passed back through the optional pointer,
// because an empty block writes a record and still answers false.
Bytes WriteRecord(const wxImageBlock& block, bool* result = nullptr)
{
    wxMemoryOutputStream output;
    const bool ok = block.WriteBlock(output);
    if (result)
        *result = ok;
    return StreamBytes(output);
}

// A handler that claims to save but writes nothing, as an encoder might for a
// degenerate picture.
class SilentHandler : public wxImageHandler
{
public:
    // Handlers are looked up by type number, so this one must differ from those of the registered
    // handlers.
    static constexpr int kType = 120;
    SilentHandler()
    {
        SetName(wxT("silent"));
        SetExtension(wxT("sil"));
        SetType(static_cast<wxBitmapType>(kType));
    }
    bool SaveFile(wxImage*, wxOutputStream&, bool) override { return true; }

protected:
    // Refusing every stream keeps this handler from being chosen when a picture's type is
    // detected.
    bool DoCanRead(wxInputStream&) override { return false; }
};

} // namespace

TEST(ImageBlock, NewBlockIsEmptyWithUnknownType)
{
    wxImageBlock block;
    EXPECT_FALSE(block.IsOk());
    EXPECT_EQ(block.GetDataSize(), 0u);
    // An empty block has no buffer at all, which is different from having a buffer of length zero.
    EXPECT_EQ(block.GetData(), nullptr);
    EXPECT_EQ(block.GetImageType(), -1);
}

TEST(ImageBlock, RecordIsTypeCountAndBytesLittleEndian)
{
    bool ok = false;
    // PNG is type 15, written as 0F 00 00 00. The count 3 follows in the same four-byte form, and
    // then the three bytes themselves.
    EXPECT_EQ(WriteRecord(BlockOf({0xAA, 0xBB, 0xCC}, wxBITMAP_TYPE_PNG), &ok),
              (Bytes{0x0F, 0, 0, 0, 0x03, 0, 0, 0, 0xAA, 0xBB, 0xCC}));
    EXPECT_TRUE(ok);
}

TEST(ImageBlock, EmptyBlockWritesTypeAndZeroCountAndAnswersFalse)
{
    bool ok = true;
    // The type -1 is stored in two's complement as four FF bytes. The eight header bytes are
    // written even with no data, so a reader of several records stays in step.
    EXPECT_EQ(WriteRecord(wxImageBlock(), &ok), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_FALSE(ok);

    wxImageBlock typed;
    typed.SetImageType(wxBITMAP_TYPE_GIF);
    EXPECT_EQ(WriteRecord(typed, &ok), (Bytes{0x0D, 0, 0, 0, 0, 0, 0, 0}));
    // False here means that there was no data to store, not that writing failed.
    EXPECT_FALSE(ok);
}

TEST(ImageBlock, ReadingRecords)
{
    struct Case
    {
        const char* name;
        Bytes record;
        bool result;
        int type;
        Bytes data;
        bool damaged;
    };
    // A record with too few bytes keeps the type it announced but no data: in "count beyond the
    // data" five bytes are promised and three exist, so the block ends with type 15 and nothing
    // else. If the header itself is cut short the type falls back to -1, even though its four
    // bytes were there.
    const Case cases[] = {
        {"three bytes", {0x0F, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}, true, 15, {1, 2, 3}, false},
        {"negative type", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 9}, true, -1, {9}, false},
        {"empty with type kept", {0x0D, 0, 0, 0, 0, 0, 0, 0}, false, 13, {}, false},
        {"count beyond the data", {0x0F, 0, 0, 0, 5, 0, 0, 0, 1, 2, 3}, false, 15, {}, true},
        {"huge count in a short stream",
         {0x11, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         false,
         17,
         {},
         true},
        {"header cut short", {0x0F, 0, 0, 0, 3, 0}, false, -1, {}, true},
        {"nothing at all", {}, false, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A seekable stream can tell how much data is left, while a pipe cannot, so a wrong count
        // has to be caught in both situations with the same result.
        for (bool seekable : {true, false}) {
            SCOPED_TRACE(seekable ? "seekable" : "non-seekable");
            wxMemoryInputStream memory(c.record.data(), c.record.size());
            NonSeekableInputStream pipe(c.record);
            // The cast gives both branches a common type, so the reference binds to the chosen
            // stream itself.
            wxInputStream& stream = seekable ? static_cast<wxInputStream&>(memory) : pipe;

            // The block starts with other bytes and another type, so anything left over from
            // before the read would show.
            wxImageBlock block = BlockOf({7, 7}, wxBITMAP_TYPE_BMP);
            EXPECT_EQ(block.ReadBlock(stream), c.result);
            EXPECT_EQ(block.GetImageType(), c.type);
            EXPECT_EQ(block.IsOk(), c.result);
            EXPECT_EQ(BlockBytes(block), c.data);
            // Whoever reads on must be able to tell a damaged record from an empty one.
            EXPECT_EQ(stream.IsOk(), !c.damaged);
        }
    }
}

TEST(ImageBlock, HugeCountOnAPipeReadsOnlyInBoundedChunks)
{
    // The header promises 4294967295 bytes, but only 100 follow.
    Bytes record = Bytes{0x0F, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF} + Bytes(100, 0x55);
    NonSeekableInputStream pipe(record);
    wxImageBlock block;
    EXPECT_FALSE(block.ReadBlock(pipe));
    EXPECT_FALSE(block.IsOk());
    // The count must not be trusted as a read size: no single request may exceed 65536 bytes,
    // whatever the header says.
    EXPECT_LE(pipe.LargestRead(), 64u * 1024u);
}

TEST(ImageBlock, RecordsRoundTripBackToBack)
{
    const Bytes png = Encode(MakePicture(), wxBITMAP_TYPE_PNG);
    // Larger than one read chunk, so that a pipe delivers it in pieces.
    Bytes big(200 * 1024);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);

    wxMemoryOutputStream output;
    wxDataOutputStream writer(output);
    EXPECT_TRUE(BlockOf(png, wxBITMAP_TYPE_PNG).WriteBlock(output, writer));
    // The empty block sits between two full ones to show that its eight bytes do not disturb the
    // record after it.
    EXPECT_FALSE(wxImageBlock().WriteBlock(output, writer));
    EXPECT_TRUE(BlockOf(big, wxBITMAP_TYPE_JPEG).WriteBlock(output, writer));
    // A marker after the last record. Reading it back intact proves that the three reads consumed
    // exactly the bytes that were written.
    writer.Write32(0x12345678);
    const Bytes all = StreamBytes(output);

    for (bool seekable : {true, false}) {
        SCOPED_TRACE(seekable ? "seekable" : "non-seekable");
        wxMemoryInputStream memory(all.data(), all.size());
        NonSeekableInputStream pipe(all);
        wxInputStream& stream = seekable ? static_cast<wxInputStream&>(memory) : pipe;
        wxDataInputStream reader(stream);

        wxImageBlock first, second, third;
        EXPECT_TRUE(first.ReadBlock(stream, reader));
        // An empty record answers false but leaves the stream usable, so the next read still
        // succeeds. A caller therefore can't take false alone as a sign of damage.
        EXPECT_FALSE(second.ReadBlock(stream, reader));
        EXPECT_TRUE(third.ReadBlock(stream, reader));
        EXPECT_EQ(BlockBytes(first), png);
        EXPECT_EQ(first.GetImageType(), wxBITMAP_TYPE_PNG);
        EXPECT_FALSE(second.IsOk());
        EXPECT_EQ(second.GetImageType(), -1);
        EXPECT_EQ(BlockBytes(third), big);
        EXPECT_EQ(third.GetImageType(), wxBITMAP_TYPE_JPEG);
        EXPECT_EQ(reader.Read32(), 0x12345678u);
    }
}

TEST(ImageBlock, EqualityComparesBytesOnly)
{
    const wxImageBlock empty;
    const wxImageBlock abc = BlockOf({'a', 'b', 'c'}, wxBITMAP_TYPE_PNG);
    struct Case
    {
        const char* name;
        wxImageBlock left, right;
        bool equal;
    };
    // The type plays no part: the same three bytes marked as PNG and as JPEG are equal. Each pair
    // is compared in both directions.
    const Case cases[] = {
        {"two empty blocks", empty, wxImageBlock(), true},
        {"empty and non-empty", empty, abc, false},
        {"same bytes, different types", abc, BlockOf({'a', 'b', 'c'}, wxBITMAP_TYPE_JPEG), true},
        {"same size, different bytes", abc, BlockOf({'a', 'b', 'd'}, wxBITMAP_TYPE_PNG), false},
        {"different sizes", abc, BlockOf({'a', 'b'}, wxBITMAP_TYPE_PNG), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
        EXPECT_EQ(c.left != c.right, !c.equal);
    }
}

TEST(ImageBlock, CopiesAreDeep)
{
    wxImageBlock original = BlockOf({1, 2, 3}, wxBITMAP_TYPE_GIF);
    wxImageBlock constructed(original);
    wxImageBlock assigned;
    assigned = original;
    for (wxImageBlock* copy : {&constructed, &assigned}) {
        EXPECT_EQ(copy->GetImageType(), wxBITMAP_TYPE_GIF);
        // Separate buffers are needed because GetData gives write access; with a shared one, the
        // change below would reach the original too.
        EXPECT_NE(copy->GetData(), original.GetData());
        copy->GetData()[0] = 99;
        EXPECT_EQ(BlockBytes(original), (Bytes{1, 2, 3}));
    }
    // Self-assignment must keep the data. Freeing the old bytes before copying would lose them.
    // The expected 99 comes from the loop above.
    assigned = assigned;
    EXPECT_EQ(BlockBytes(assigned), (Bytes{99, 2, 3}));

    // Copying an empty block frees the old bytes but takes over the type.
    assigned.Copy(BlockOf({}, wxBITMAP_TYPE_TIFF));
    EXPECT_FALSE(assigned.IsOk());
    EXPECT_EQ(assigned.GetImageType(), wxBITMAP_TYPE_TIFF);
}

TEST(ImageBlock, ClearDropsBytesAndType)
{
    wxImageBlock block = BlockOf({1}, wxBITMAP_TYPE_PNG);
    block.Clear();
    EXPECT_FALSE(block.IsOk());
    EXPECT_EQ(block.GetDataSize(), 0u);
    // The type goes back to -1, the same state as in a new block.
    EXPECT_EQ(block.GetImageType(), -1);
}

TEST(ImageTypes, FromExtension)
{
    // Case is ignored and only the last extension counts, so "archive.png.gz" is unknown. A dot in
    // a folder name is not an extension, and an unknown one gives -1.
    const std::pair<const char*, int> cases[] = {
        {"photo.JPEG", 17},  {"scan.Tiff", 11},        {"icon.ico", 3},        {"drawing.svg", -1},
        {"noextension", -1}, {"/a.folder/plain", -1},  {"pic.jpg", 17},        {"pic.png", 15},
        {"pic.gif", 13},     {"pic.bmp", 1},           {"pic.xpm", 9},         {"pic.tif", 11},
        {"pic.pcx", 21},     {"/tmp/x/Photo.PnG", 15}, {"archive.png.gz", -1},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(GetImageTypeFromExtension(name), type) << name;
}

TEST(ImageTypes, ExtensionForType)
{
    // A type without an entry of its own falls back to "png", so the result can always be used in
    // a file name. JPEG gives "jpg" and TIFF "tif", the shorter of the accepted spellings.
    const std::pair<int, const char*> cases[] = {
        {17, "jpg"}, {3, "ico"},  {1, "bmp"}, {9, "xpm"},  {11, "tif"}, {13, "gif"},
        {15, "png"}, {21, "pcx"}, {7, "png"}, {-1, "png"}, {0, "png"},  {50, "png"},
    };
    for (const auto& [type, extension] : cases)
        EXPECT_EQ(GetExtensionForImageType(type), extension) << type;
}

TEST(ImageTypes, DetectionFromRealPictureBytes)
{
    const wxImage picture = MakePicture();
    const Bytes garbage = Ascii("this is not a picture at all, just text");
    struct Case
    {
        const char* name;
        Bytes bytes;
        int askedType;
        int found;
    };
    // The type asked for is a starting point, not a demand: PNG bytes asked for as JPEG are still
    // found to be PNG. Unrecognised bytes give 0, and so does a type without a handler, even when
    // the bytes are a good picture.
    const Case cases[] = {
        {"png, any", Encode(picture, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_ANY, wxBITMAP_TYPE_PNG},
        {"jpeg, any", Encode(picture, wxBITMAP_TYPE_JPEG), wxBITMAP_TYPE_ANY, wxBITMAP_TYPE_JPEG},
        {"gif, any", Encode(picture, wxBITMAP_TYPE_GIF), wxBITMAP_TYPE_ANY, wxBITMAP_TYPE_GIF},
        {"bmp, any", Encode(picture, wxBITMAP_TYPE_BMP), wxBITMAP_TYPE_ANY, wxBITMAP_TYPE_BMP},
        {"png, right type", Encode(picture, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_PNG},
        {"png asked as jpeg", Encode(picture, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_PNG},
        {"gif asked as bmp", Encode(picture, wxBITMAP_TYPE_GIF), wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_GIF},
        {"garbage, any", garbage, wxBITMAP_TYPE_ANY, 0},
        {"garbage asked as png", garbage, wxBITMAP_TYPE_PNG, 0},
        {"no handler for the type", Encode(picture, wxBITMAP_TYPE_PNG), 7, 0},
        {"empty stream", {}, wxBITMAP_TYPE_ANY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers may log errors about bytes they cannot read, which is expected here, so logging
        // is off for each case.
        wxLogNull quiet;
        wxMemoryInputStream stream(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(DetectImageType(stream, c.askedType), c.found);
        // The handlers put the stream back, so the caller can still read it all.
        EXPECT_EQ(stream.TellI(), 0);
    }
}

TEST(ImageTypes, DetectionLeavesAStreamThatCannotSeekAlone)
{
    NonSeekableInputStream pipe(Encode(MakePicture(), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(DetectImageType(pipe, wxBITMAP_TYPE_ANY), wxBITMAP_TYPE_ANY);
    // The bytes are PNG, yet the answer is GIF: on such a stream the type asked for is returned
    // unchecked. Bytes read from it could not be put back for the caller, so none are read.
    EXPECT_EQ(DetectImageType(pipe, wxBITMAP_TYPE_GIF), wxBITMAP_TYPE_GIF);
    EXPECT_EQ(pipe.LargestRead(), 0u);
}

TEST(ImageTypes, CheckingFilesAgainstTheirExtensions)
{
    TempDir dir;
    const Bytes png = Encode(MakePicture(), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(WriteBytes(dir.File("picture.jpg"), png));
    ASSERT_TRUE(WriteBytes(dir.File("good.png"), png));
    ASSERT_TRUE(WriteBytes(dir.File("notes.dat"), png));
    ASSERT_TRUE(WriteBytes(dir.File("broken.png"), Ascii("not a picture")));

    // The placeholder takes the bare file name, without its folder.
    const wxString unreadable =
        "Unfortunately the image %s could not be read.\nIt may be corrupt, or of an unrecognised type.";
    struct Case
    {
        wxString file;
        int type;
        int result;
        wxLogLevel level;
        wxString message;
    };
    // With type 50, wxBITMAP_TYPE_ANY, the extension has to be a known one: notes.dat is refused
    // although it holds a PNG, but passes when type 15 is given. A wrong but known extension gives
    // only a warning and the real type. An empty name gives 0 without a message.
    const Case cases[] = {
        {dir.File("picture.jpg"), 50, 15, wxLOG_Warning,
         "For your information only: picture.jpg was actually of type png."},
        {dir.File("good.png"), 50, 15, 0, ""},
        {dir.File("notes.dat"), 50, 0, wxLOG_Error, wxString::Format(unreadable, "notes.dat")},
        {dir.File("broken.png"), 50, 0, wxLOG_Error, wxString::Format(unreadable, "broken.png")},
        {dir.File("missing.png"), 50, 0, wxLOG_Error, wxString::Format(unreadable, "missing.png")},
        {dir.File("notes.dat"), 15, 15, 0, ""},
        {"", 50, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CapturedLog log;
        EXPECT_EQ(CheckImageFileType(c.file, c.type), c.result);
        // The level is compared only when a message is expected, so the 0 in the silent cases is
        // just a filler.
        if (c.message.empty()) {
            EXPECT_TRUE(log.Entries().empty());
        } else {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].level, c.level);
            EXPECT_EQ(log.Entries()[0].text, c.message);
        }
    }
}

TEST(ImageBlock, MakingFromAFile)
{
    TempDir dir;
    const wxString pngFile = dir.File("picture.png");
    const Bytes png = Encode(MakePicture(), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(WriteBytes(pngFile, png));

    wxImageBlock kept;
    wxImage image;
    EXPECT_TRUE(kept.MakeImageBlock(pngFile, wxBITMAP_TYPE_PNG, image, false));
    EXPECT_EQ(BlockBytes(kept), png);
    EXPECT_EQ(kept.GetImageType(), wxBITMAP_TYPE_PNG);
    // Without conversion the file is stored byte for byte and not decoded, so the image passed in
    // stays invalid.
    EXPECT_FALSE(image.IsOk());

    wxDir temp(wxFileName::GetTempDir());
    wxArrayString before;
    // Counts the matching temporary files before the conversion. The same count afterwards shows
    // that converting leaves none behind. The flag keeps the search out of subfolders.
    wxDir::GetAllFiles(wxFileName::GetTempDir(), &before, "image*", wxDIR_FILES);

    wxImageBlock converted;
    // Asking for conversion decodes the PNG into the image and encodes it again, so the block's
    // type becomes JPEG instead of the type passed in.
    EXPECT_TRUE(converted.MakeImageBlock(pngFile, wxBITMAP_TYPE_PNG, image, true));
    EXPECT_EQ(converted.GetImageType(), wxBITMAP_TYPE_JPEG);
    ASSERT_GE(converted.GetDataSize(), 2u);
    // A JPEG file begins with the two bytes FF D8.
    EXPECT_EQ(converted.GetData()[0], 0xFF);
    EXPECT_EQ(converted.GetData()[1], 0xD8);
    EXPECT_TRUE(image.IsOk());

    wxArrayString after;
    wxDir::GetAllFiles(wxFileName::GetTempDir(), &after, "image*", wxDIR_FILES);
    EXPECT_EQ(after.size(), before.size());

    // JPEG stays as it is even when conversion is asked for.
    const Bytes jpeg = Encode(MakePicture(), wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(WriteBytes(dir.File("photo.jpg"), jpeg));
    wxImage unused;
    wxImageBlock photo;
    EXPECT_TRUE(photo.MakeImageBlock(dir.File("photo.jpg"), wxBITMAP_TYPE_JPEG, unused, true));
    EXPECT_EQ(BlockBytes(photo), jpeg);
    // Nothing was decoded, so the JPEG was not compressed a second time and lost no quality.
    EXPECT_FALSE(unused.IsOk());
}

TEST(ImageBlock, MakingFromAFileFails)
{
    TempDir dir;
    wxLogNull quiet;
    wxImage image;
    wxImageBlock block = BlockOf({1, 2}, wxBITMAP_TYPE_BMP);

    EXPECT_FALSE(block.MakeImageBlock(dir.File("missing.png"), wxBITMAP_TYPE_PNG, image, false));
    EXPECT_EQ(BlockBytes(block), (Bytes{1, 2}));
    // The bytes survive the failure but the type does not: it has already changed from BMP to the
    // one asked for.
    EXPECT_EQ(block.GetImageType(), wxBITMAP_TYPE_PNG);

    ASSERT_TRUE(WriteBytes(dir.File("some.png"), Encode(MakePicture(), wxBITMAP_TYPE_PNG)));
    // The type -1 is refused before the file is decoded, which is why the image is still invalid.
    EXPECT_FALSE(block.MakeImageBlock(dir.File("some.png"), -1, image, true));
    EXPECT_EQ(BlockBytes(block), (Bytes{1, 2}));
    EXPECT_FALSE(image.IsOk());

    // A file that doesn't decode can't be converted, so its own bytes are kept.
    ASSERT_TRUE(WriteBytes(dir.File("text.gif"), Ascii("GIF? no")));
    // True means that bytes were stored, not that they form a picture. The text keeps the GIF type
    // it was given.
    EXPECT_TRUE(block.MakeImageBlock(dir.File("text.gif"), wxBITMAP_TYPE_GIF, image, true));
    EXPECT_EQ(BlockBytes(block), Ascii("GIF? no"));
    EXPECT_EQ(block.GetImageType(), wxBITMAP_TYPE_GIF);
}

TEST(ImageBlock, MakingFromAnImagePassesTheQuality)
{
    // The pixels are overwritten with a busy pattern, because a smooth picture might compress to
    // much the same size at either quality.
    wxImage picture = MakePicture(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture.SetRGB(x, y, static_cast<unsigned char>((x * y) % 251), static_cast<unsigned char>(x ^ y),
                           7);

    wxImageBlock low, high;
    EXPECT_TRUE(low.MakeImageBlockFromImage(picture, wxBITMAP_TYPE_JPEG, 10));
    // The quality is passed to the encoder as an option on the image, so this call changes the
    // caller's picture. The variant for const images below leaves no such option behind.
    EXPECT_EQ(picture.GetOptionInt(wxIMAGE_OPTION_QUALITY), 10);
    EXPECT_TRUE(high.MakeImageBlockFromImage(picture, wxBITMAP_TYPE_JPEG, 95));
    EXPECT_LT(low.GetDataSize(), high.GetDataSize());
    EXPECT_EQ(low.GetImageType(), wxBITMAP_TYPE_JPEG);

    const wxImage untouched = MakePicture();
    wxImageBlock fromConst;
    EXPECT_TRUE(fromConst.MakeImageBlockFromConstImage(untouched, wxBITMAP_TYPE_PNG, 80));
    EXPECT_FALSE(untouched.HasOption(wxIMAGE_OPTION_QUALITY));
    // The quality of 80 makes no difference to PNG: the bytes equal those encoded without it.
    EXPECT_EQ(BlockBytes(fromConst), Encode(untouched, wxBITMAP_TYPE_PNG));
}

TEST(ImageBlock, MakingFromAnImageFails)
{
    wxLogNull quiet;
    wxImage picture = MakePicture();
    wxImageBlock block = BlockOf({4, 5}, wxBITMAP_TYPE_BMP);
    EXPECT_FALSE(block.MakeImageBlockFromImage(picture, -1, 80));
    // Even a refused type is stored in the block, although its bytes stay as they were.
    EXPECT_EQ(block.GetImageType(), -1);
    EXPECT_FALSE(block.MakeImageBlockFromImage(picture, 7, 80));
    EXPECT_EQ(BlockBytes(block), (Bytes{4, 5}));
    wxImage invalid;
    EXPECT_FALSE(block.MakeImageBlockFromImage(invalid, wxBITMAP_TYPE_PNG, 80));
    EXPECT_EQ(BlockBytes(block), (Bytes{4, 5}));
}

TEST(ImageBlock, AnEncoderThatWritesNothingGivesAZeroLengthBuffer)
{
    // The handler list takes ownership of the object. It is removed at the end of the test, which
    // also deletes it, so that other tests do not meet it.
    wxImage::AddHandler(new SilentHandler);
    wxImage picture = MakePicture();
    wxImageBlock block;
    EXPECT_TRUE(block.MakeImageBlockFromImage(picture, SilentHandler::kType, 80));
    // IsOk tells whether there is a buffer, not whether it holds any bytes. That is also why this
    // block differs from an empty one although both have size 0.
    EXPECT_TRUE(block.IsOk());
    EXPECT_EQ(block.GetDataSize(), 0u);
    EXPECT_EQ(block.GetExtension(), "sil");
    EXPECT_FALSE(block == wxImageBlock());
    // It is still not worth storing.
    EXPECT_EQ(WriteRecord(block), (Bytes{120, 0, 0, 0, 0, 0, 0, 0}));
    wxImage::RemoveHandler(wxT("silent"));
}

TEST(ImageBlock, MakingWithQualityLoadsTheFileFirst)
{
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File("in.png"), Encode(MakePicture(), wxBITMAP_TYPE_PNG)));
    wxImage image;
    wxImageBlock block;
    EXPECT_TRUE(block.MakeImageBlockWithQuality(dir.File("in.png"), image, wxBITMAP_TYPE_PNG, 50));
    // The image is an output: it receives the decoded file before encoding starts.
    EXPECT_EQ(image.GetWidth(), 8);
    EXPECT_EQ(BlockBytes(block), Encode(image, wxBITMAP_TYPE_PNG));

    wxLogNull quiet;
    ASSERT_TRUE(WriteBytes(dir.File("bad.png"), Ascii("nope")));
    wxImageBlock unchanged = BlockOf({3}, wxBITMAP_TYPE_GIF);
    EXPECT_FALSE(unchanged.MakeImageBlockWithQuality(dir.File("bad.png"), image, wxBITMAP_TYPE_PNG, 50));
    EXPECT_EQ(BlockBytes(unchanged), (Bytes{3}));
    // Here the type survives a failure too, because loading fails before the block is touched.
    // MakeImageBlock, by contrast, has changed the type by then.
    EXPECT_EQ(unchanged.GetImageType(), wxBITMAP_TYPE_GIF);
}

TEST(ImageBlock, LoadDecodesTheBytes)
{
    const wxImage picture = MakePicture();
    wxImageBlock block;
    ASSERT_TRUE(block.MakeImageBlockFromConstImage(picture, wxBITMAP_TYPE_PNG, 80));
    wxImage decoded;
    ASSERT_TRUE(block.Load(decoded));
    ASSERT_EQ(decoded.GetSize(), picture.GetSize());
    // PNG is lossless, so all 8 * 6 * 3 = 144 colour bytes must come back the same.
    EXPECT_EQ(0, memcmp(decoded.GetData(), picture.GetData(), 8 * 6 * 3));

    wxLogNull quiet;
    wxImage nothing;
    EXPECT_FALSE(wxImageBlock().Load(nothing));
    EXPECT_FALSE(BlockOf(Ascii("garbage"), wxBITMAP_TYPE_PNG).Load(nothing));
    EXPECT_FALSE(BlockOf({}, wxBITMAP_TYPE_PNG).Load(nothing));
    // Good bytes are not enough: with type -1 the block does not try to work out the format from
    // the content.
    EXPECT_FALSE(BlockOf(Encode(picture, wxBITMAP_TYPE_PNG), -1).Load(nothing));
}

TEST(ImageBlock, ExtensionComesFromTheRegisteredHandler)
{
    EXPECT_EQ(BlockOf({1}, wxBITMAP_TYPE_PNG).GetExtension(), "png");
    EXPECT_EQ(BlockOf({1}, wxBITMAP_TYPE_JPEG).GetExtension(), "jpg");
    // A type with no registered handler gives an empty string here, unlike
    // GetExtensionForImageType, which falls back to "png".
    EXPECT_EQ(BlockOf({1}, 99).GetExtension(), "");
    EXPECT_EQ(wxImageBlock().GetExtension(), "");
}

TEST(ImageBlock, ReadBlockFromFileReadsExactlyTheCount)
{
    TempDir dir;
    ASSERT_TRUE(WriteBytes(dir.File("data"), {1, 2, 3, 4}));
    wxLogNull quiet;
    EXPECT_EQ(wxImageBlock::ReadBlockFromFile(dir.File("data"), 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(wxImageBlock::ReadBlockFromFile(dir.File("data"), 2), (Bytes{1, 2}));
    // Reading zero bytes succeeds with an empty vector, which is distinct from the nullopt for
    // failure. A missing file fails even when no bytes are wanted, and so does a count larger than
    // the file.
    EXPECT_EQ(wxImageBlock::ReadBlockFromFile(dir.File("data"), 0), Bytes{});
    EXPECT_EQ(wxImageBlock::ReadBlockFromFile(dir.File("data"), 5), std::nullopt);
    EXPECT_EQ(wxImageBlock::ReadBlockFromFile(dir.File("missing"), 0), std::nullopt);
}

TEST(ImageBlock, WriteToFileDirect)
{
    TempDir dir;
    const Bytes jpeg = Encode(MakePicture(), wxBITMAP_TYPE_JPEG);
    EXPECT_TRUE(BlockOf(jpeg, wxBITMAP_TYPE_JPEG).WriteToFileDirect(dir.File("out.jpg")));
    // The file receives the picture bytes alone, without the type and count of a stored record.
    EXPECT_EQ(ReadBytes(dir.File("out.jpg")), jpeg);
    wxLogNull quiet;
    // Folders that do not exist are not created, so the write fails.
    EXPECT_FALSE(BlockOf(jpeg, wxBITMAP_TYPE_JPEG).WriteToFileDirect(dir.File("no/such/folder/out.jpg")));
}
