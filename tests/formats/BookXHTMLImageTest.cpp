// Pictures in book pages: files beside the page or embedded data, the size limits with their
// double-size step, and pictures that cannot be written, which never leave a src naming nothing.

#include "BookXHTMLFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/sstream.h>

namespace quobe::test {
namespace {

class BookImageOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
    }

    // An Epub 3 writer that puts pictures into the folder beside the page.
    static void SetUpFilesMode(wxRichTextHTMLAdvHandler& handler, const TempDir& folder)
    {
        SetUpForMode(handler, BookMode::Epub3);
        handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64) |
                         wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
        handler.SetTemporaryFolder(folder.Path());
    }

    wxRichTextImage* AddPicture(BookBuffer& b, int width, int height, wxBitmapType type, const wxString& alt)
    {
        wxRichTextParagraph* paragraph = b.Add(wxRichTextAttr(), {{"x", wxRichTextAttr()}});
        wxRichTextImageBlock block;
        // A picture of no size leaves the block without data.
        if (width > 0 && height > 0) {
            wxImage picture(width, height);
            picture.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
            block.MakeImageBlock(picture, type, 80);
        }
        auto* image = new wxRichTextImage(block, paragraph);
        if (!alt.empty())
            image->GetProperties().SetProperty("Alt", alt);
        paragraph->AppendChild(image);
        return image;
    }
};

TEST_F(BookImageOutput, FilesModeWritesTheScaledPictureBesideThePage)
{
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
    const wxString hex = "89504E470D0A1A0A000000";
    wxStringInputStream damagedBytes(hex);
    ASSERT_TRUE(block.ReadHex(damagedBytes, static_cast<int>(hex.length()), wxBITMAP_TYPE_PNG));
    AddPicture(book, 0, 0, wxBITMAP_TYPE_PNG, wxString());
    book.Finish();
    wxRichTextHTMLAdvHandler handler;
    SetUpFilesMode(handler, folder);
    const wxString written = WriteFragment(handler, book.Buffer());
    EXPECT_EQ("<p>xMap</p>\n<p>x</p>\n", written);
    EXPECT_EQ(2u, handler.GetSkippedImages().GetCount());
    EXPECT_EQ("map.png", handler.GetSkippedImages()[0]);
    EXPECT_TRUE(handler.GetImageFiles().IsEmpty());
}

} // namespace
} // namespace quobe::test
