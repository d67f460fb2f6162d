/*
 * Checks that an image document gives back what was stored in it, copes with picture data it
 * cannot decode, and belongs to a template that knows the picture kinds. Small PNG pictures are
 * made in memory, wrapped in an image block and set on a document, which is written to a byte
 * string and read into a second document for comparison. The raw block and the decoded image are
 * looked at separately, since the block can be present where no image could be made of it.
 */
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkFiles.h"
#include "framework/tsImageDocument.h"

#include <gtest/gtest.h>
#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace {

// A plain one-colour picture, encoded in memory. It needs wxWidgets' PNG handler to be registered
// already, or SaveFile fails.
std::string PngBytes(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 30, 90, 200);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The type is taken as given and not checked against the bytes, which lets a test label arbitrary
// data as PNG.
wxImageBlock BlockOf(const std::string& bytes, int type)
{
    wxImageBlock block;
    block.SetData(bytes.data(), bytes.size());
    block.SetImageType(type);
    return block;
}

std::string Stored(tsImageDocument& document)
{
    wxMemoryOutputStream stream;
    EXPECT_TRUE(document.WriteContent(stream));
    std::string bytes(stream.GetLength(), '\0');
    // With nothing written there is no first byte to point at, so the copy is skipped.
    if (!bytes.empty())
        stream.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

bool Load(tsImageDocument& document, const std::string& bytes)
{
    // The stream reads straight from the caller's bytes without copying them, so they must live
    // until ReadContent returns.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return document.ReadContent(stream);
}

} // namespace

TEST(ImageDocumentTest, ContentComesBackWithThePicturesOwnBytes)
{
    const std::string png = PngBytes(7, 5);
    tsImageDocument document("Harbour.png");
    EXPECT_EQ("image-document", document.GetTypeName());
    ASSERT_TRUE(document.SetImageBlock(BlockOf(png, wxBITMAP_TYPE_PNG)));
    document.SetScaleToFit(true);
    document.SetZoomLevel(-1);
    document.SetImageFilename("harbour.png");
    document.SetAltText(wxString::FromUTF8("Boats at dusk, caf\xC3\xA9"));
    wxArrayString tags;
    tags.Add("sea");
    tags.Add("evening");
    document.SetTags(tags);
    const std::string stored = Stored(document);

    // The records in their order, the block right after its own record, then the end record.
    wxMemoryInputStream in(stored.data(), stored.size());
    wxDataInputStream data(in, wxConvUTF8);
    std::vector<wxString> names;
    wxVariant record;
    while (ReadCompactRecordUtf8(record, data)) {
        names.push_back(record.GetName());
        // This record only announces the picture. Its raw bytes come next in the same stream and
        // have to be read here, or the loop would take them for the next record.
        if (record.GetName() == "image-block") {
            wxImageBlock block;
            ASSERT_TRUE(block.ReadBlock(in, data));
            EXPECT_EQ(png.size(), block.GetDataSize());
            EXPECT_EQ(0, memcmp(png.data(), block.GetData(), png.size()));
        }
    }
    EXPECT_EQ((std::vector<wxString>{"scale-to-fit", "zoom-level", "image-filename", "alignment",
                                     "left-padding", "right-padding", "top-padding", "bottom-padding",
                                     "final-width", "final-height", "alt-text", "enable-image", "show-panel",
                                     "document-tags", "image-block"}),
              names);
    // Nothing may be left over after the end record. The position is accepted as well, because a
    // stream read exactly to its end need not have noticed that yet.
    EXPECT_TRUE(in.Eof() || in.TellI() == wxFileOffset(stored.size()));

    tsImageDocument loaded;
    ASSERT_TRUE(Load(loaded, stored));
    EXPECT_TRUE(loaded.GetScaleToFit());
    EXPECT_EQ(-1, loaded.GetZoomLevel());
    EXPECT_EQ("harbour.png", loaded.GetImageFilename());
    EXPECT_EQ(document.GetAltText(), loaded.GetAltText());
    wxArrayString storedTags, loadedTags;
    document.GetTags(storedTags);
    loaded.GetTags(loadedTags);
    EXPECT_EQ(2u, loadedTags.size());
    EXPECT_EQ(storedTags, loadedTags);
    // Loading goes through the document's fields but must not leave it looking edited.
    EXPECT_FALSE(loaded.IsModified());
    EXPECT_EQ(wxBITMAP_TYPE_PNG, loaded.GetImageBlock().GetImageType());
    ASSERT_TRUE(loaded.GetImage().IsOk());
    EXPECT_EQ(wxSize(7, 5), loaded.GetImage().GetSize());
    // Stored again, byte for byte the same.
    EXPECT_EQ(stored, Stored(loaded));

    // Unloading drops both the raw block and the image decoded from it.
    EXPECT_TRUE(loaded.UnloadContent());
    EXPECT_FALSE(loaded.GetImageBlock().IsOk());
    EXPECT_FALSE(loaded.GetImage().IsOk());
}

TEST(ImageDocumentTest, StoredBytesThatAreNoPictureOrTooLargeAreKeptButNotDecoded)
{
    std::string bomb = PngBytes(2, 2);
    // The header now states 60,000 by 60,000 pixels.
    for (int i : {16, 20}) {
        // PNG stores width at offset 16 and height at offset 20, four bytes each with the highest
        // first. 00 00 EA 60 is 234 * 256 + 96 = 60,000.
        bomb[size_t(i)] = 0;
        bomb[size_t(i + 1)] = 0;
        bomb[size_t(i + 2)] = char(0xEA);
        bomb[size_t(i + 3)] = char(0x60);
    }
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"pixel bomb", bomb}, Case{"not a picture", "just some words, no picture"},
                          Case{"cut short", PngBytes(40, 40).substr(0, 60)}}) {
        SCOPED_TRACE(c.name);
        tsImageDocument document("x.png");
        // False says that no image could be made; the block is kept all the same, as the size
        // comparison after reloading shows.
        EXPECT_FALSE(document.SetImageBlock(BlockOf(c.bytes, wxBITMAP_TYPE_PNG)));
        tsImageDocument loaded;
        // Undecodable picture data does not make reading the document fail.
        ASSERT_TRUE(Load(loaded, Stored(document)));
        EXPECT_FALSE(loaded.GetImage().IsOk());
        EXPECT_EQ(c.bytes.size(), loaded.GetImageBlock().GetDataSize());
    }

    // A block whose count runs past the end of the stream leaves the block empty.
    tsImageDocument document("x.png");
    document.SetImageBlock(BlockOf(PngBytes(3, 3), wxBITMAP_TYPE_PNG));
    const std::string stored = Stored(document);
    tsImageDocument loaded;
    // The picture is the last record before the end record, so cutting 40 bytes off the end
    // shortens its data. The rest of the document still loads.
    EXPECT_TRUE(Load(loaded, stored.substr(0, stored.size() - 40)));
    EXPECT_FALSE(loaded.GetImageBlock().IsOk());
    EXPECT_FALSE(loaded.GetImage().IsOk());
}

TEST(ImageDocumentTest, TypesByExtensionAndTheTemplatesKinds)
{
    struct Case
    {
        const char* path;
        int type;
    };
    // The case of the extension does not matter, both spellings of JPEG give one type, and an
    // unknown or absent extension gives -1.
    for (const Case& c : {Case{"a.JPG", wxBITMAP_TYPE_JPEG}, Case{"a.jpeg", wxBITMAP_TYPE_JPEG},
                          Case{"b.tif", wxBITMAP_TYPE_TIFF}, Case{"c.png", wxBITMAP_TYPE_PNG},
                          Case{"d.ico", wxBITMAP_TYPE_ICO}, Case{"e.svg", -1}, Case{"noextension", -1}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.type, tsImageDocument::GetImageTypeFromFileName(c.path));
    }
    tsImageTemplate imageTemplate(wxCLASSINFO(tsImageDocument), nullptr, "Image document", "image-document",
                                  "dim");
    for (const char* kind : {"png", "JPG", "Gif", "tif", "bmp", "ico"}) {
        SCOPED_TRACE(kind);
        tsDocument* made = imageTemplate.CreateDocumentForExtension(kind);
        EXPECT_NE(nullptr, wxDynamicCast(made, tsImageDocument));
        // The template hands over ownership, so each document is deleted here.
        delete made;
    }
    // "dim" is the extension the template was built with, yet it is no picture kind, so this call
    // makes nothing for it.
    EXPECT_EQ(nullptr, imageTemplate.CreateDocumentForExtension("dim"));
    EXPECT_EQ(nullptr, imageTemplate.CreateDocumentForExtension("svg"));
    // No view to fill a new picture yet: not offered for creation.
    EXPECT_FALSE(imageTemplate.IsUserCreatable());
}
