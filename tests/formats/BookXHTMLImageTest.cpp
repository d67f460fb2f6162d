// Pictures in book pages: files beside the page or embedded data, the size limits with their
// double-size step, and pictures that cannot be written, which never leave a src naming nothing.

#include "BookXHTMLFixture.h"

#include "support/TestSupport.h"

#include "richtextutils/wxImageFileRegistry.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/sstream.h>

#include <functional>
#include <memory>

namespace quobe::test {
namespace {

// Checks how pictures reach a book page: as files beside it, as embedded data, in the memory file
// system or through a replacement drawing. The fixture registers the image handlers and builds
// paragraphs that hold a picture; a test finishes the buffer, sets the handler's destination
// flags, writes, and then looks at both the markup and what was stored. The handler's lists of
// files, memory images and skipped pictures are filled by writing, so they are read afterwards.
// Later parts hand drawings over as text and run a table of iBooks paragraphs through the three
// modes.
class BookImageOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list of image handlers belongs to the whole process, so they are registered only
        // when no earlier test has done it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }

    // An Epub 3 writer that puts pictures into the folder beside the page.
    static void SetUpFilesMode(wxRichTextHTMLAdvHandler& handler, const TempDir& folder)
    {
        // Has to come first, because the next step edits the flags it sets: embedding is taken out
        // and files put in, leaving a single destination for pictures.
        SetUpForMode(handler, BookMode::Epub3);
        handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64) |
                         wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
        // The files land in this folder, so the TempDir has to outlive both the writing and the
        // checks that load them again.
        handler.SetTemporaryFolder(folder.Path());
    }

    // A red picture; a transparent one is red with no opacity at all.
    wxRichTextImage* AddPicture(BookBuffer& b, int width, int height, wxBitmapType type, const wxString& alt,
                                bool transparent = false)
    {
        // The "x" gives the paragraph text besides the picture, which is why the expected
        // fragments begin with x before the img element.
        wxRichTextParagraph* paragraph = b.Add(wxRichTextAttr(), {{"x", wxRichTextAttr()}});
        wxRichTextImageBlock block;
        // A picture of no size leaves the block without data.
        if (width > 0 && height > 0) {
            wxImage picture(width, height);
            picture.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
            if (transparent) {
                // The colour stays in the pixels under an opacity of 0, so a writer that merely
                // dropped the alpha channel would show red.
                picture.InitAlpha();
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        picture.SetAlpha(x, y, 0);
            }
            block.MakeImageBlock(picture, type, 80);
        }
        auto* image = new wxRichTextImage(block, paragraph);
        if (!alt.empty())
            image->GetProperties().SetProperty("Alt", alt);
        // The paragraph takes ownership here; the returned pointer is for setting properties and
        // is good as long as the buffer lives.
        paragraph->AppendChild(image);
        return image;
    }
};

TEST_F(BookImageOutput, FilesModeWritesTheScaledPictureBesideThePage)
{
    // Heights follow the proportions: 1000 * 800 / 2000 is 400, and 350 * 600 / 700 is 300. The
    // last picture is narrower than its limit of 800 and keeps its 300x100.
    struct Row
    {
        int width, height, maxWidth, optimisationWidth;
        int expectedWidth, expectedHeight;
    };
    // 2000x1000 is shrunk straight to 800x400; 700x350 goes through 1400x700 on its way to 600x300.
    const Row rows[] = {
        {2000, 1000, 800, 800, 800, 400}, {700, 350, 600, 800, 600, 300}, {300, 100, 800, 800, 300, 100}};
    for (const Row& row : rows) {
        TempDir folder;
        BookBuffer book;
        AddPicture(book, row.width, row.height, wxBITMAP_TYPE_PNG, "A <red> \"box\"");
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        SetUpFilesMode(handler, folder);
        handler.SetMaxImageWidth(row.maxWidth);
        handler.SetMaxImageOptimizationWidth(row.optimisationWidth);
        const wxString written = WriteFragment(handler, book.Buffer());
        EXPECT_EQ("<p>x<img alt=\"A &lt;red&gt; &quot;box&quot;\" src=\"image1.png\"/></p>\n", written);
        EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
        // Stops the test here if nothing was written, since the next line reads the first entry.
        // The file is loaded again because the fragment says nothing about the size of the
        // picture.
        ASSERT_EQ(1u, handler.GetImageFiles().GetCount());
        wxImage saved(handler.GetImageFiles()[0]);
        ASSERT_TRUE(saved.IsOk());
        EXPECT_EQ(row.expectedWidth, saved.GetWidth()) << row.width;
        EXPECT_EQ(row.expectedHeight, saved.GetHeight()) << row.width;
    }
}

TEST_F(BookImageOutput, EmbeddedModeWritesADataAddress)
{
    BookBuffer book;
    AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, wxString());
    book.Finish();
    const wxString written = WriteFragment(BookMode::Epub2, book.Buffer());
    // The start and the end are compared and the middle left open, so the test does not depend on
    // how the PNG encoder packs the pixels.
    EXPECT_TRUE(written.StartsWith("<p>x<img alt=\"\" src=\"data:image/png;base64,iVBORw0KGgo")) << written;
    EXPECT_TRUE(written.EndsWith("\"/></p>\n")) << written;
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub2));
}

TEST_F(BookImageOutput, PictureThatCannotBeDecodedIsLeftOutAndReported)
{
    TempDir folder;
    BookBuffer book;
    wxRichTextImage* damaged = AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, "Map");
    damaged->GetProperties().SetProperty("Name", wxString("map.png"));
    // The bytes of a PNG cut after its signature: nothing can decode it.
    wxRichTextImageBlock& block = damaged->GetImageBlock();
    // Replaces the good data inside the picture already in the buffer. ReadHex takes its length in
    // hex digits, two for each byte, so these 22 digits stand for 11 bytes.
    const wxString hex = "89504E470D0A1A0A000000";
    wxStringInputStream damagedBytes(hex);
    ASSERT_TRUE(block.ReadHex(damagedBytes, static_cast<int>(hex.length()), wxBITMAP_TYPE_PNG));
    // The second picture has neither data nor an alternative text, so its paragraph keeps just the
    // x, while the damaged one leaves its text "Map" in its place.
    AddPicture(book, 0, 0, wxBITMAP_TYPE_PNG, wxString());
    book.Finish();
    wxRichTextHTMLAdvHandler handler;
    SetUpFilesMode(handler, folder);
    const wxString written = WriteFragment(handler, book.Buffer());
    EXPECT_EQ("<p>xMap</p>\n<p>x</p>\n", written);
    // Both pictures are reported, the damaged one under its Name property. No file may be left
    // behind for either of them.
    EXPECT_EQ(2u, handler.GetSkippedImages().GetCount());
    EXPECT_EQ("map.png", handler.GetSkippedImages()[0]);
    EXPECT_TRUE(handler.GetImageFiles().IsEmpty());
}

// One way of converting a picture: the source format, the handler flags added to those of files
// mode, and the name expected in src. The extension of that name shows which format the writer
// chose.
struct ConversionRow
{
    const char* name;
    wxBitmapType type;
    bool transparent;
    int flags;
    // Runs just before writing, when the buffer is finished and the flags are set, so it can
    // change either the handler or the picture. Null means that there is nothing to adjust.
    std::function<void(wxRichTextHTMLAdvHandler&, wxRichTextImage*)> adjust;
    const char* expectedFile;
};

TEST_F(BookImageOutput, PicturesAreConvertedAsTheOptionsSay)
{
    const int convert = wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES;
    // The convert flag alone turns PNG and GIF into JPEG. PreserveOriginalFormat on the picture
    // overrides it, a transparent PNG stays PNG under the keep-transparent flag, and a GIF stays
    // as it is or becomes PNG by the handler's own settings. A BMP becomes PNG even without the
    // flag.
    const ConversionRow rows[] = {
        {"png kept without conversion", wxBITMAP_TYPE_PNG, false, 0, nullptr, "image1.png"},
        {"png to jpeg", wxBITMAP_TYPE_PNG, false, convert, nullptr, "image1.jpg"},
        {"original format preserved", wxBITMAP_TYPE_PNG, false, convert,
         [](wxRichTextHTMLAdvHandler&, wxRichTextImage* image) {
             image->GetProperties().SetProperty("PreserveOriginalFormat", true);
         },
         "image1.png"},
        {"transparency kept", wxBITMAP_TYPE_PNG, true,
         convert | wxRICHTEXT_HANDLER_HTML_KEEP_TRANSPARENT_IMAGES, nullptr, "image1.png"},
        {"gif to jpeg", wxBITMAP_TYPE_GIF, false, convert, nullptr, "image1.jpg"},
        {"gif kept", wxBITMAP_TYPE_GIF, false, convert,
         [](wxRichTextHTMLAdvHandler& h, wxRichTextImage*) { h.m_convertImagesToJPEG = true; }, "image1.gif"},
        {"gif to png", wxBITMAP_TYPE_GIF, false, convert,
         [](wxRichTextHTMLAdvHandler& h, wxRichTextImage*) { h.SetConvertGIFToPNG(true); }, "image1.png"},
        {"bmp to png", wxBITMAP_TYPE_BMP, false, 0, nullptr, "image1.png"},
    };
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir folder;
        BookBuffer book;
        const bool gif = row.type == wxBITMAP_TYPE_GIF;
        // GIF rows start out as a PNG, which the toolkit can encode, and have their data replaced
        // below. The replacement is 1x1, so the width check at the end expects 1 for them instead
        // of 20.
        wxRichTextImage* image =
            AddPicture(book, 20, 10, gif ? wxBITMAP_TYPE_PNG : row.type, "", row.transparent);
        if (gif) {
            // The toolkit cannot encode a GIF without a palette: a two-colour 1x1 picture made by hand.
            const wxString hex = "47494638396101000100800000FFFFFF0000002C00000000010001000002024401003B";
            wxStringInputStream bytes(hex);
            ASSERT_TRUE(
                image->GetImageBlock().ReadHex(bytes, static_cast<int>(hex.length()), wxBITMAP_TYPE_GIF));
        }
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        SetUpFilesMode(handler, folder);
        // Adds to the flags that SetUpFilesMode has just set; assigning row.flags alone would lose
        // the files destination.
        handler.SetFlags(handler.GetFlags() | row.flags);
        // An empty std::function throws when it is called, and the rows without an adjustment hold
        // one.
        if (row.adjust)
            row.adjust(handler, image);
        const wxString written = WriteFragment(handler, book.Buffer());
        EXPECT_EQ(wxString::Format("<p>x<img alt=\"\" src=\"%s\"/></p>\n", row.expectedFile), written);
        ASSERT_EQ(1u, handler.GetImageFiles().GetCount());
        wxImage saved(handler.GetImageFiles()[0]);
        ASSERT_TRUE(saved.IsOk());
        EXPECT_EQ(gif ? 1 : 20, saved.GetWidth());
    }
}

TEST_F(BookImageOutput, TransparencyIsFlattenedOntoTheChosenColour)
{
    struct Row
    {
        const char* setting;
        unsigned char expected;
    };
    // The picture is wholly transparent, so the flattened result should be the backdrop alone. The
    // setting takes a colour name or a hex value; #808080 is 128 in each channel.
    for (const Row row : {Row{"black", 0}, Row{"white", 255}, Row{"#808080", 128}}) {
        SCOPED_TRACE(row.setting);
        TempDir folder;
        BookBuffer book;
        AddPicture(book, 16, 16, wxBITMAP_TYPE_PNG, "", true);
        book.Finish();
        wxRichTextHTMLAdvHandler handler;
        SetUpFilesMode(handler, folder);
        // The keep-transparent flag is not added here, so the picture becomes a JPEG, which has no
        // alpha channel and needs a backdrop colour.
        handler.SetFlags(handler.GetFlags() | wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES);
        handler.SetFlattenImages(true, row.setting);
        WriteFragment(handler, book.Buffer());
        ASSERT_EQ(1u, handler.GetImageFiles().GetCount());
        EXPECT_TRUE(handler.GetImageFiles()[0].EndsWith(".jpg"));
        wxImage saved(handler.GetImageFiles()[0]);
        ASSERT_TRUE(saved.IsOk());
        // JPEG is lossy: near the colour, nowhere near the picture's hidden red.
        EXPECT_NEAR(row.expected, saved.GetRed(8, 8), 6);
        EXPECT_NEAR(row.expected, saved.GetGreen(8, 8), 6);
    }
}

TEST_F(BookImageOutput, ASharedRegistryWritesAPictureOnceForTheWholeBuild)
{
    TempDir folder;
    // Declared before the handler, which holds a pointer to it, so that it is destroyed after the
    // handler.
    wxImageFileRegistry registry;
    wxRichTextHTMLAdvHandler handler;
    SetUpFilesMode(handler, folder);
    handler.SetImageFileRegistry(&registry);
    wxArrayString written;
    // Two separate buffers hold a picture of the same name and go through one handler and one
    // registry. The second section must get the same src as the first, not image2.png.
    for (int section = 0; section < 2; ++section) {
        BookBuffer book;
        AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, "")
            ->GetProperties()
            .SetProperty("Name", wxString("../photo.png"));
        book.Finish();
        written.Add(WriteFragment(handler, book.Buffer()));
    }
    EXPECT_EQ("<p>x<img alt=\"\" src=\"image1.png\"/></p>\n", written[0]);
    EXPECT_EQ(written[0], written[1]);
    // The name was given as ../photo.png but is looked up without its folder, and the path found
    // is that of the generated file.
    EXPECT_EQ(wxFileName(folder.Path(), "image1.png").GetFullPath(), registry.FindPath("photo.png"));

    // A picture whose own name is one the build generated is told apart by an alias.
    EXPECT_EQ("image1_1.png", registry.ResolveName("image1.png"));
    // Asking again gives the same alias, not a further number such as image1_2.png. A name that
    // clashes with nothing comes back unchanged, as the next line shows.
    EXPECT_EQ("image1_1.png", registry.ResolveName("image1.png"));
    EXPECT_EQ("other.png", registry.ResolveName("other.png"));
}

TEST_F(BookImageOutput, SpecifiedNamesGiveFilesAndIdsThatAvoidTheDocumentsOwn)
{
    TempDir folder;
    BookBuffer book;
    // The page already uses "photo" (a paragraph id) and links to "photo1" (a bookmark).
    book.Add("Intro")->GetProperties().SetProperty("Id", wxString("photo"));
    book.Add(wxRichTextAttr(), {{"see", Link("#x;bookmark:photo1")}});
    AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, "")
        ->GetProperties()
        .SetProperty("Name", wxString("photo.png"));
    // Its name says gif but its data is PNG, so the file becomes chart.png; the id takes the name
    // without the extension.
    wxRichTextImage* second = AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, "");
    second->GetProperties().SetProperty("Name", wxString("chart.gif"));
    book.Finish();
    wxRichTextHTMLAdvHandler handler;
    SetUpFilesMode(handler, folder);
    handler.m_useSpecifiedImageFileNames = true;
    const wxString written = WriteFragment(handler, book.Buffer());
    // The ids photo and photo1 are taken, so the picture gets photo2. Only the id moves on: the
    // file is still photo.png, since file names and ids are kept apart.
    EXPECT_NE(wxNOT_FOUND, written.Find("<img id=\"photo2\" alt=\"\" src=\"photo.png\"/>")) << written;
    EXPECT_NE(wxNOT_FOUND, written.Find("<img id=\"chart\" alt=\"\" src=\"chart.png\"/>")) << written;
    EXPECT_TRUE(handler.IsUsedIdentifier("photo1"));
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
}

TEST_F(BookImageOutput, PicturesCountTheUsesOfTheirBoxStyle)
{
    BookBuffer book;
    auto* style = new wxRichTextBoxStyleDefinition("Figure");
    book.Sheet().AddBoxStyle(style);
    for (int i = 0; i < 2; ++i) {
        wxRichTextImage* image = AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, "");
        // Takes the picture's present attributes, adds the style name and sets them back, so that
        // whatever else they hold is kept.
        wxRichTextAttr attributes = image->GetAttributes();
        attributes.GetTextBoxAttr().SetBoxStyleName("Figure");
        image->SetAttributes(attributes);
    }
    book.Finish();
    WriteFragment(BookMode::Epub3, book.Buffer());
    // The count is kept in the properties of the style definition and adds up over writes: two
    // pictures give 2 after the first and 4 after the second. Code that wants the count of a
    // single write has to reset it beforehand.
    EXPECT_EQ(2, style->GetProperties().GetPropertyLong("ImageUseCount"));
    WriteFragment(BookMode::Epub3, book.Buffer());
    EXPECT_EQ(4, style->GetProperties().GetPropertyLong("ImageUseCount"));
}

TEST_F(BookImageOutput, AReplacementDrawingStandsInForThePicture)
{
    BookBuffer book;
    AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, "")
        ->GetProperties()
        .SetProperty("SVG", wxString("art/a&b.svg"));
    book.Finish();
    // The property's value goes into src as it stands, with only the ampersand escaped, although
    // this mode would otherwise embed the picture. Without SetUseSVGImages the property is ignored
    // and the PNG is embedded, as the last check shows.
    EXPECT_EQ("<p>x<img alt=\"\" src=\"art/a&amp;b.svg\"/></p>\n",
              WriteFragment(BookMode::Epub3, book.Buffer(),
                            [](wxRichTextHTMLAdvHandler& h) { h.SetUseSVGImages(true); }));
    EXPECT_TRUE(WriteFragment(BookMode::Epub3, book.Buffer()).Contains("data:image/png;base64,"));
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

// A drawing given as text: a file of its own beside the page (written once for the build under its
// name), a data address, or the text itself as a ready source; an object element stays open.
TEST(BookTextDrawings, FileBesideThePageDataAddressOrTheTextItself)
{
    // The accented letter takes two bytes in UTF-8, so comparing the stored file also checks the
    // encoding it was written in.
    const wxString svg =
        wxString::FromUTF8("<svg xmlns=\"http://www.w3.org/2000/svg\"><text>\xC3\xA9</text></svg>");
    TempDir folder;
    wxImageFileRegistry registry;
    wxRichTextHTMLAdvHandler handler;
    SetUpForMode(handler, BookMode::Epub3);
    handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64) |
                     wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
    handler.SetTemporaryFolder(folder.Path());
    handler.SetImageFileRegistry(&registry);

    wxString element;
    // With an empty name the file gets a generated one, image1.svg. The attribute text goes in
    // front of src unchanged, which is why it carries its own trailing space.
    ASSERT_TRUE(handler.WriteTextImageElement("", "alt=\"a\" ", svg, "svg", element, "img", false));
    EXPECT_EQ("<img alt=\"a\" src=\"image1.svg\"/>", element);
    const std::vector<unsigned char> stored =
        ReadBytes(wxFileName(folder.Path(), "image1.svg").GetFullPath());
    EXPECT_EQ(svg, wxString::FromUTF8(reinterpret_cast<const char*>(stored.data()), stored.size()));

    handler.m_useSpecifiedImageFileNames = true;
    // The folder part of the given name is dropped, so the file stays inside the output folder. An
    // object element names its file in data instead of src.
    ASSERT_TRUE(handler.WriteTextImageElement("../chart.svg", "", svg, "svg", element, "object", false));
    EXPECT_EQ("<object data=\"chart.svg\">", element);
    // The same drawing again is not written again.
    wxRemoveFile(wxFileName(folder.Path(), "chart.svg").GetFullPath());
    // The file was removed just above, so it would be back if the drawing were written again. The
    // registry knows it as chart.svg although it first came as ../chart.svg.
    ASSERT_TRUE(handler.WriteTextImageElement("chart.svg", "", svg, "svg", element, "img", false));
    EXPECT_EQ("<img src=\"chart.svg\"/>", element);
    EXPECT_FALSE(wxFileName::FileExists(wxFileName(folder.Path(), "chart.svg").GetFullPath()));
    EXPECT_FALSE(wxFileName::FileExists(folder.Path() + "/../chart.svg"));

    // The last argument marks the text as a ready source: it goes into src as it is, and its
    // folder is kept.
    ASSERT_TRUE(handler.WriteTextImageElement("", "", "images/star.svg", "svg", element, "img", true));
    EXPECT_EQ("<img src=\"images/star.svg\"/>", element);

    handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES) |
                     wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64);
    // The type argument picks the media type: mathml gives application/mathml+xml and svg gives
    // image/svg+xml. The 7 bytes of this text need two padding signs in base64, the 6 bytes of the
    // next need none.
    ASSERT_TRUE(handler.WriteTextImageElement("", "", "<math/>", "mathml", element, "img", false));
    EXPECT_EQ("<img src=\"data:application/mathml+xml;base64,PG1hdGgvPg==\"/>", element);
    ASSERT_TRUE(handler.WriteTextImageElement("", "", "<svg/>", "svg", element, "img", false));
    EXPECT_EQ("<img src=\"data:image/svg+xml;base64,PHN2Zy8+\"/>", element);

    // Without a folder to write into there is no element at all.
    handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64) |
                     wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
    handler.SetTemporaryFolder(folder.Path() + "/missing");
    EXPECT_FALSE(handler.WriteTextImageElement("", "", svg, "svg", element, "img", false));
    // The element still held the data address of the call before, so a failed call has to clear it
    // and not just return false.
    EXPECT_EQ("", element);
}

TEST_F(BookImageOutput, MemoryModeKeepsPicturesInTheMemoryFileSystemUntilDeleted)
{
    // File system handlers are shared by the whole process, so one is added only when nothing
    // serves memory paths yet. AddHandler takes ownership of it.
    if (!wxFileSystem::HasHandlerForPath("memory:x.png"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    // A name someone else holds in the memory file system is not taken over.
    wxMemoryFSHandler::AddFile("image1.png", wxString("not ours"));
    BookBuffer book;
    AddPicture(book, 40, 20, wxBITMAP_TYPE_PNG, "Dot");
    AddPicture(book, 10, 10, wxBITMAP_TYPE_PNG, wxString());
    AddPicture(book, 0, 0, wxBITMAP_TYPE_PNG, wxString());
    book.Finish();
    // Kept outside the block below, so that files can still be looked up after the handler has
    // been destroyed.
    wxFileSystem files;
    {
        wxRichTextHTMLAdvHandler handler;
        SetUpForMode(handler, BookMode::Epub3);
        handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64) |
                         wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_MEMORY);
        const wxString written = WriteFragment(handler, book.Buffer());
        // The picture without data is left out, not given a name that holds nothing.
        EXPECT_EQ("<p>x<img alt=\"Dot\" src=\"memory:image2.png\"/></p>\n<p>x<img alt=\"\" "
                  "src=\"memory:image3.png\"/></p>\n<p>x</p>\n",
                  written);
        EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
        ASSERT_EQ(2u, handler.GetMemoryImages().GetCount());
        EXPECT_TRUE(handler.GetImageFiles().IsEmpty());
        // OpenFile returns a new object that the caller must delete, or null when the name holds
        // nothing; the unique_ptr covers both.
        std::unique_ptr<wxFSFile> stored(files.OpenFile("memory:image2.png"));
        ASSERT_TRUE(stored);
        EXPECT_EQ("image/png", stored->GetMimeType());
        wxImage picture(*stored->GetStream(), wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(40, picture.GetWidth());

        // Removes the files and empties the list together, so the handler does not go on listing
        // names that no longer open.
        handler.DeleteTemporaryImages();
        EXPECT_TRUE(handler.GetMemoryImages().IsEmpty());
        EXPECT_FALSE(std::unique_ptr<wxFSFile>(files.OpenFile("memory:image2.png")));
        // Written again, the pictures stay until the handler goes.
        WriteFragment(handler, book.Buffer());
        EXPECT_EQ(2u, handler.GetMemoryImages().GetCount());
        // Takes the name from the handler's list instead of assuming which number the second
        // writing gives out.
        EXPECT_TRUE(std::unique_ptr<wxFSFile>(files.OpenFile("memory:" + handler.GetMemoryImages()[0])));
    }
    EXPECT_FALSE(std::unique_ptr<wxFSFile>(files.OpenFile("memory:image4.png")));
    // The handler removes its own files when it goes; image1.png was added by the test and has to
    // survive that.
    EXPECT_TRUE(std::unique_ptr<wxFSFile>(files.OpenFile("memory:image1.png")));
    // The memory file system outlives the test, so its own file is taken out again to leave the
    // name free for others.
    wxMemoryFSHandler::RemoveFile("image1.png");
}

// A paragraph holding only a picture with a width, written for iBooks: the paragraph becomes a div of
// the picture's size that the picture fills, inside a full-width wrapper when it is centred or
// right-aligned. Pictures stand in with a replacement source, so that the rows stay short.
void AddSolePicture(BookBuffer& b, const wxRichTextAttr& paragraphAttributes, int width,
                    const wxString& text = wxString())
{
    // Starts without any runs, so the picture is the sole child unless a text is put in front of
    // it.
    wxRichTextParagraph* paragraph = b.Add(paragraphAttributes, {});
    if (!text.empty())
        paragraph->AppendChild(new wxRichTextPlainText(text, paragraph));
    // These pixels do not show in the expected fragments, because the SVG property below supplies
    // the src in all the rows.
    wxImage picture(4, 4);
    wxRichTextImageBlock block;
    block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
    auto* image = new wxRichTextImage(block, paragraph);
    image->GetProperties().SetProperty("SVG", wxString("pic.svg"));
    // A width of 0 leaves the picture without box attributes, the margin included. With a width,
    // the top margin of 5 tells the two forms apart: an ordinary paragraph writes it on the img
    // element, while the iBooks form leaves it out.
    if (width > 0) {
        wxRichTextAttr attributes;
        attributes.GetTextBoxAttr().GetWidth().SetValue(width, wxTEXT_ATTR_UNITS_PIXELS);
        attributes.GetTextBoxAttr().GetMargins().GetTop().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
        image->SetAttributes(attributes);
    }
    paragraph->AppendChild(image);
}

wxRichTextAttr Aligned(wxTextAttrAlignment alignment, const wxString& style = wxString())
{
    wxRichTextAttr attributes = style.empty() ? wxRichTextAttr() : ParagraphStyle(style);
    // Set after the named style is in place, so the alignment is the paragraph's own and does not
    // depend on the style.
    attributes.SetAlignment(alignment);
    return attributes;
}

void ForIBooks(wxRichTextHTMLAdvHandler& handler)
{
    // Adds to the flags of the mode, so the same function serves all three modes of the table.
    handler.SetFlags(handler.GetFlags() | wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS);
    handler.SetUseSVGImages(true);
}

// Fills the three text fields of a FragmentCase at once. The middle nullptr means the same as Epub
// 2; the HTML field has no such shorthand, so the text is given again.
#define SAME_IN_EVERY_MODE(text) text, nullptr, text

// Centred and right-aligned pictures get the full-width wrapper, whose text-align moves the inner
// div because that one is an inline-block; a left picture needs neither. The inner div takes the
// 200px and the paragraph's class, and the picture fills it at 100%. No width, added text or a
// missing iBooks flag each lead back to an ordinary p element.
const FragmentCase kIBooksCases[] = {
    {"CentredPictureInAWrapper",
     [](BookBuffer& b) { AddSolePicture(b, Aligned(wxTEXT_ALIGNMENT_CENTRE), 200); },
     SAME_IN_EVERY_MODE(
         "<div style=\"text-align:center; width:100%;\">\n<div style=\"width: 200px; max-width: "
         "100%; display:inline-block;\"><span><img style=\"width: 100%;\" alt=\"\" "
         "src=\"pic.svg\"/></span></div>\n</div>\n"),
     ForIBooks},
    {"RightAlignedStyledPicture",
     [](BookBuffer& b) { AddSolePicture(b, Aligned(wxTEXT_ALIGNMENT_RIGHT, "Body Text"), 200); },
     SAME_IN_EVERY_MODE("<div style=\"text-align:right; width:100%;\">\n<div class=\"P_Body_Text\" "
                        "style=\"width: 200px; max-width: 100%; display:inline-block;\"><img style=\"width: "
                        "100%;\" alt=\"\" src=\"pic.svg\"/></div>\n</div>\n"),
     ForIBooks},
    {"LeftPictureWithoutWrapper", [](BookBuffer& b) { AddSolePicture(b, wxRichTextAttr(), 200); },
     SAME_IN_EVERY_MODE("<div style=\"width: 200px; max-width: 100%;\"><img style=\"width: 100%;\" alt=\"\" "
                        "src=\"pic.svg\"/></div>\n"),
     ForIBooks},
    {"PictureWithoutWidthIsAnOrdinaryParagraph",
     [](BookBuffer& b) { AddSolePicture(b, wxRichTextAttr(), 0); },
     SAME_IN_EVERY_MODE("<p><img alt=\"\" src=\"pic.svg\"/></p>\n"), ForIBooks},
    {"PictureWithTextIsAnOrdinaryParagraph",
     [](BookBuffer& b) { AddSolePicture(b, wxRichTextAttr(), 200, "Map: "); },
     SAME_IN_EVERY_MODE(
         "<p>Map: <img style=\"margin-top: 5px; width: 200px;\" alt=\"\" src=\"pic.svg\"/></p>\n"),
     ForIBooks},
    {"WithoutIBooksThePictureKeepsItsBox",
     [](BookBuffer& b) { AddSolePicture(b, Aligned(wxTEXT_ALIGNMENT_CENTRE), 200); },
     SAME_IN_EVERY_MODE("<p><img style=\"margin-top: 5px; width: 200px;\" alt=\"\" src=\"pic.svg\"/></p>\n"),
     [](wxRichTextHTMLAdvHandler& handler) { handler.SetUseSVGImages(true); }},
};

// Six rows in three modes make 18 tests. The row names become part of the test names, so they may
// hold only letters, digits and underscores and must differ from each other.
QUOBE_FRAGMENT_TABLE(IBooksPictureParagraphs, kIBooksCases);

} // namespace
} // namespace quobe::test
