/*
 * Checks pictures held in wxVariant values: their byte record, decoding on demand, comparison,
 * copying, and the handler that reads and writes them. Records are written and compared with bytes
 * put together by hand, or such bytes are read back. A record holds a type string, a name string,
 * a 32-bit image type, a 32-bit byte count and the image bytes. Handlers are found in a registry
 * shared by all cases, so the case that removes one has to put it back.
 */
#include "foundation/wxPictureVariantData.h"
#include "foundation/wxVariantStream.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>
#include <wx/imagjpeg.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cstring>
#include <utility>

using namespace quobe::test;

namespace {

const int kPng = wxBITMAP_TYPE_PNG;
const int kJpeg = wxBITMAP_TYPE_JPEG;

// The bytes need not be a real picture: nothing here decodes them, so short texts can stand in for
// image files.
wxImageBlock BlockOf(const std::string& bytes, int type)
{
    wxImageBlock block;
    block.SetData(bytes.data(), bytes.size());
    block.SetImageType(type);
    return block;
}

// Green follows the column and blue the row, so no two pixels are alike and a swapped row, column
// or channel shows. Pixel (3, 2) is 255, 120, 120. The largest values, 160 and 180, still fit in a
// byte.
wxImage Checkerboard()
{
    wxImage image(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            image.SetRGB(x, y, (x + y) % 2 ? 255 : 0, static_cast<unsigned char>(x * 40),
                         static_cast<unsigned char>(y * 60));
    }
    return image;
}

Bytes WrittenRecord(const wxVariant& variant)
{
    return Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
        EXPECT_TRUE(WriteVariantRecord(variant, stream, data));
    });
}

Bytes BlockBytes(const wxImageBlock& block)
{
    return Bytes(block.GetData(), block.GetData() + block.GetDataSize());
}

TEST(PictureVariant, HandlerIsRegisteredForImageOnly)
{
    wxVariantHandler* handler = wxVariantHandler::FindHandlerForType("image");
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->IsKindOf(wxCLASSINFO(wxPictureVariantHandler)));
    EXPECT_EQ(handler->GetName(), "");
    EXPECT_FALSE(handler->IsKindOf(wxCLASSINFO(wxStandardVariantHandler)));
    EXPECT_TRUE(
        wxVariantHandler::FindHandlerForType("datetime")->IsKindOf(wxCLASSINFO(wxStandardVariantHandler)));

    const wxVariant fresh = wxVariantHandler::CreateVariantOfType("image");
    EXPECT_TRUE(IsPictureVariant(fresh));
    EXPECT_EQ(fresh.GetName(), "");
    ASSERT_NE(GetPictureData(fresh), nullptr);
    EXPECT_FALSE(GetPictureData(fresh)->GetBlock().IsOk());

    // Creation by class name works only if the class is registered for it in the wxWidgets class
    // information; the caller owns the object.
    wxObject* made = wxCreateDynamicObject("wxPictureVariantHandler");
    ASSERT_NE(made, nullptr);
    delete made;
}

TEST(PictureVariant, RecordIsTheImageBlockRecord)
{
    EXPECT_EQ(WrittenRecord(MakePictureVariant(BlockOf("ABCD", kPng), "pic")),
              Str("image") + Str("pic") + U32(15) + U32(4) + Ascii("ABCD"));
    // A picture without an image is written with type -1, which is 0xFFFFFFFF as an unsigned
    // number, and a byte count of zero.
    EXPECT_EQ(WrittenRecord(MakePictureVariant("pic")), Str("image") + Str("pic") + U32(0xFFFFFFFF) + U32(0));
}

TEST(PictureVariant, ReadingKeepsTheBytesAndDefersDecoding)
{
    // Three records follow each other without gaps, so each one reads correctly only if the one
    // before took exactly its own bytes.
    ByteReader reader(Str("image") + Str("pic") + U32(17) + U32(3) + Ascii("xyz") + Str("image") +
                      Str("none") + U32(0xFFFFFFFF) + U32(0) + Str("string") + Str("after") + Str("v"));
    wxVariant variant;
    ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
    EXPECT_EQ(variant.GetName(), "pic");
    wxPictureVariantData* picture = GetPictureData(variant);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetBlock().GetImageType(), kJpeg);
    EXPECT_EQ(BlockBytes(picture->GetBlock()), Ascii("xyz"));
    // "xyz" is no JPEG file, yet reading succeeds, because the bytes are only stored; LoadImage()
    // would be the step that decodes them.
    EXPECT_FALSE(picture->GetImage().IsOk());

    // Cleared so that the next checks cannot pass on data left from the previous record.
    variant.MakeNull();
    ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
    ASSERT_NE(GetPictureData(variant), nullptr);
    EXPECT_FALSE(GetPictureData(variant)->GetBlock().IsOk());
    EXPECT_EQ(GetPictureData(variant)->GetBlock().GetImageType(), -1);

    variant.MakeNull();
    ASSERT_TRUE(ReadVariantRecord(variant, reader.Stream(), reader.DataStream()));
    EXPECT_EQ(variant.GetString(), "v");
}

TEST(PictureVariant, DamagedRecordsFail)
{
    // Each case ends the record at a different field. The last two have a count larger than the
    // data: 0xFFFFFFFF or 4 bytes announced, with only 3 present.
    const std::pair<const char*, Bytes> cases[] = {
        {"no block", Str("image") + Str("pic")},
        {"half a type", Str("image") + Str("pic") + Bytes{15, 0}},
        {"no count", Str("image") + Str("pic") + U32(15)},
        {"count beyond the end", Str("image") + Str("pic") + U32(15) + U32(0xFFFFFFFF) + Ascii("PNG")},
        {"one byte short", Str("image") + Str("pic") + U32(15) + U32(4) + Ascii("PNG")},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        ByteReader seekable(bytes);
        wxVariant variant;
        EXPECT_FALSE(ReadVariantRecord(variant, seekable.Stream(), seekable.DataStream()));
        // A seekable stream can tell its length, so a count can be checked beforehand; here a
        // shortage may only show while reading. Both ways have to fail.
        UnseekableInputStream stream(bytes);
        wxDataInputStream data(stream);
        variant.MakeNull();
        EXPECT_FALSE(ReadVariantRecord(variant, stream, data));
    }
}

TEST(PictureVariant, ImagesRoundTripAloneAndInLists)
{
    const wxImage image = Checkerboard();
    wxVariant list(wxVariantList(), "shapes");
    list.Append(MakePictureVariant(image, "front", kPng));
    list.Append(wxVariant("caption", "text"));
    list.Append(MakePictureVariant("blank"));

    const Bytes bytes = WrittenRecord(list);
    ByteReader reader(bytes);
    wxVariant read;
    ASSERT_TRUE(ReadVariantRecord(read, reader.Stream(), reader.DataStream()));
    ASSERT_EQ(read.GetCount(), 3u);
    wxPictureVariantData* front = GetPictureData(read[0]);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(read[0].GetName(), "front");
    EXPECT_EQ(front->GetBlock().GetImageType(), kPng);
    EXPECT_TRUE(front->GetBlock() == GetPictureData(list[0])->GetBlock());
    ASSERT_TRUE(front->LoadImage());
    const wxImage& decoded = front->GetImage();
    ASSERT_EQ(decoded.GetSize(), image.GetSize());
    // PNG loses nothing, so all 60 bytes of the 5 by 4 pixels have to come back exactly.
    EXPECT_EQ(0, memcmp(decoded.GetData(), image.GetData(), 5 * 4 * 3));
    EXPECT_FALSE(GetPictureData(read[2])->GetBlock().IsOk());
    // This comes after the decoding above, so it also shows that LoadImage() leaves the stored
    // block as it was.
    EXPECT_EQ(WrittenRecord(read), bytes);
}

TEST(PictureVariant, BlockAloneIsWrittenUnchangedAndDecodesOnDemand)
{
    wxImageBlock block;
    ASSERT_TRUE(block.MakeImageBlockFromConstImage(Checkerboard(), kPng, 80));
    const wxVariant variant = MakePictureVariant(block, "pic");
    wxPictureVariantData* picture = GetPictureData(variant);
    ASSERT_NE(picture, nullptr);
    // A variant made from a block holds only the encoded bytes until LoadImage() is called.
    EXPECT_FALSE(picture->GetImage().IsOk());
    EXPECT_EQ(WrittenRecord(variant),
              Str("image") + Str("pic") + U32(15) + U32(block.GetDataSize()) + BlockBytes(block));
    ASSERT_TRUE(picture->LoadImage());
    EXPECT_EQ(picture->GetImage().GetWidth(), 5);
    // Already decoded: no second decoding unless forced.
    picture->GetBlock().Clear();
    EXPECT_TRUE(picture->LoadImage());
    // Forcing decodes the block again. It is empty by now, so the call fails, and the image
    // decoded earlier is dropped as well.
    EXPECT_FALSE(picture->LoadImage(true));
    EXPECT_FALSE(picture->GetImage().IsOk());
}

TEST(PictureVariant, UndecodableBlocksFailQuietly)
{
    wxPictureVariantData garbage(BlockOf("not a picture at all", kPng));
    EXPECT_FALSE(garbage.LoadImage());
    EXPECT_FALSE(garbage.GetImage().IsOk());
    wxPictureVariantData empty;
    EXPECT_FALSE(empty.LoadImage());
}

TEST(PictureVariant, SetImageEncodesAtQualityEightyWithoutTouchingTheCallersImage)
{
    const wxImage image = Checkerboard();
    wxPictureVariantData picture;
    ASSERT_TRUE(picture.SetImage(image, kJpeg));
    EXPECT_EQ(picture.GetBlock().GetImageType(), kJpeg);
    EXPECT_TRUE(picture.GetBlock().IsOk());
    // The quality is needed for encoding, but the option must not appear on the caller's image.
    EXPECT_FALSE(image.HasOption(wxIMAGE_OPTION_QUALITY));
    // IsSameAs() is true only for images sharing the same data: the given image itself is kept,
    // not one decoded from the JPEG, which would have lost detail.
    EXPECT_TRUE(picture.GetImage().IsSameAs(image));

    wxImage copy = image;
    // SetOption() first gives the copy its own data, so image stays without the option.
    copy.SetOption(wxIMAGE_OPTION_QUALITY, 80);
    wxImageBlock expected;
    ASSERT_TRUE(expected.MakeImageBlockFromImage(copy, kJpeg, 80));
    EXPECT_TRUE(picture.GetBlock() == expected);
}

TEST(PictureVariant, EqualityLooksOnlyAtTheLengthOfTheFile)
{
    const wxVariant a = MakePictureVariant(BlockOf("AAAA", kPng), "a");
    const wxVariant b = MakePictureVariant(BlockOf("BBBB", kJpeg), "b");
    const wxVariant c = MakePictureVariant(BlockOf("CCCCC", kPng), "c");
    // Both files are 4 bytes long, so they count as equal although bytes, type and name differ;
    // the third has 5. Code that needs to know whether the picture changed cannot rely on this
    // comparison.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    // The string has the same length but is another variant type. Both orders are tried, so the
    // answer may not depend on which side holds the picture.
    EXPECT_FALSE(a == wxVariant("AAAA", "a"));
    EXPECT_FALSE(wxVariant("AAAA", "a") == a);
    // Two pictures without an image both have length zero.
    EXPECT_TRUE(MakePictureVariant("x") == MakePictureVariant("y"));
}

TEST(PictureVariant, UnsharingCopiesTheBlock)
{
    wxVariant first = MakePictureVariant(BlockOf("ABCD", kPng), "pic");
    wxVariant second = first;
    // Assigning a wxVariant shares its reference-counted data. Without this step the new bytes set
    // below would show up in the first variant too.
    ASSERT_TRUE(second.Unshare());
    GetPictureData(second)->GetBlock().SetData("WXYZ!", 5);
    EXPECT_EQ(BlockBytes(GetPictureData(first)->GetBlock()), Ascii("ABCD"));
    EXPECT_EQ(BlockBytes(GetPictureData(second)->GetBlock()), Ascii("WXYZ!"));

    wxPictureVariantData fromString;
    // Copying from data of another variant type leaves the picture empty.
    fromString.Copy(*wxVariant("text").GetData());
    EXPECT_FALSE(fromString.GetBlock().IsOk());
}

TEST(PictureVariant, TextFormsAreNotSupported)
{
    wxVariant picture = MakePictureVariant(BlockOf("AB", kPng), "pic");
    wxString text;
    EXPECT_FALSE(GetPictureData(picture)->Write(text));
    EXPECT_FALSE(GetPictureData(picture)->Read(text));
    EXPECT_EQ(GetPictureData(picture)->GetValueClassInfo(), nullptr);
}

TEST(PictureVariant, OtherVariantsHaveNoPictureData)
{
    // The text and the name are "image", but the variant's type is string, and the type is what
    // decides.
    EXPECT_EQ(GetPictureData(wxVariant("image", "image")), nullptr);
    EXPECT_EQ(GetPictureData(wxVariant()), nullptr);
    EXPECT_FALSE(IsPictureVariant(wxVariant(1L)));

    wxPictureVariantHandler handler;
    EXPECT_FALSE(handler.CanHandle("Image"));
    // A value of the wrong type has to be refused before anything is written, or the stream would
    // hold half a record.
    EXPECT_TRUE(Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
                    EXPECT_FALSE(handler.WriteValue(wxVariant("s"), stream, data));
                }).empty());
    ByteReader reader(U32(15) + U32(0));
    wxVariant variant;
    EXPECT_FALSE(handler.ReadValue("string", variant, reader.Stream(), reader.DataStream()));
    // A refused type must leave the stream where it was, with no bytes used up.
    EXPECT_EQ(reader.Position(), 0);
}

TEST(PictureVariant, PicturesStillReadWithoutTheStandardHandler)
{
    const wxString standardName = wxT("Standard wxVariant handler");
    ASSERT_TRUE(wxVariantHandler::RemoveHandler(standardName));
    ByteReader reader(Str("image") + Str("pic") + U32(15) + U32(2) + Ascii("ab") + Str("string") + Str("s") +
                      Str("v"));
    wxVariant picture;
    const bool pictureRead = ReadVariantRecord(picture, reader.Stream(), reader.DataStream());
    wxVariant text;
    const bool textRead = ReadVariantRecord(text, reader.Stream(), reader.DataStream());
    // Put back before the results are checked, because other cases need the standard handler for
    // their strings and lists.
    wxVariantHandler::InsertHandler(new wxStandardVariantHandler(standardName));
    EXPECT_TRUE(pictureRead);
    EXPECT_FALSE(textRead);
}

TEST(PictureVariant, TruncationAnywhereEndsReadingAfterTheWholeRecords)
{
    // The stream position after each whole record, used below to work out how many records a cut
    // leaves complete.
    std::vector<size_t> ends;
    const Bytes bytes = Written([&](wxOutputStream& stream, wxDataOutputStream& data) {
        WriteVariantRecord(wxVariant("before", "s"), stream, data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteVariantRecord(MakePictureVariant(BlockOf("0123456789", kPng), "pic"), stream, data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteVariantRecord(MakePictureVariant("empty"), stream, data);
        ends.push_back(static_cast<size_t>(stream.TellO()));
        WriteVariantRecordEnd(stream, data);
    });
    // Stops short of the full size, so each round lacks at least the last byte of the end mark.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        ByteReader reader(Bytes(bytes.begin(), bytes.begin() + cut));
        wxVariantStream records(&reader.Stream(), &reader.DataStream());
        wxVariant variant;
        size_t read = 0;
        while (records.ReadVariant(variant)) {
            ++read;
            variant.MakeNull();
        }
        // A record counts when it ends at or before the cut. Cutting exactly at ends[1] leaves two
        // whole records, one byte earlier only one.
        const size_t complete =
            std::count_if(ends.begin(), ends.end(), [&](size_t end) { return end <= cut; });
        ASSERT_EQ(read, complete) << "cut at " << cut;
    }
}

} // namespace
