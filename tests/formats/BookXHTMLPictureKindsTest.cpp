// Pictures and media objects in book pages once their kinds are registered: a picture is still written
// by the writer itself, exactly as without the kinds; a media object becomes its media element.

#include "BookXHTMLFixture.h"

#include "support/TestSupport.h"

#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace quobe::test {
namespace {

// Writes pictures and media objects as Epub 3 and compares the page with exact text. The fixture
// registers both kinds once for each test, and its write helper makes a new handler each time,
// choosing the full registry or an empty one, so one buffer can be written under different
// settings. Pictures must give the same markup either way, while a media object goes through its
// template. The temporary folder must outlive the write that puts picture files in it.
class PictureKindsOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Encoding the picture as PNG needs the image handlers. They are global to the process, so
        // they are installed only if an earlier test has not done so.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        m_registry.Add(new wxRichTextImageObjectTemplate);
        // The pointer stays at hand because the media test uses this registered template to make,
        // label and insert its object.
        m_registry.Add(m_media = new wxRichTextMediaObjectTemplate);
        m_registry.BuildIndex();
    }

    // A 4 x 3 red picture after the text "x", with the record's enhanced properties in the current form.
    static wxRichTextImage* AddPicture(BookBuffer& book, const wxRichTextImageInfo& info)
    {
        wxRichTextParagraph* paragraph = book.Add(wxRichTextAttr(), {{"x", wxRichTextAttr()}});
        wxImage picture(4, 3);
        picture.SetRGB(wxRect(0, 0, 4, 3), 200, 30, 30);
        wxRichTextImageBlock block;
        // The pixels are encoded into the block first, so the image object is built from PNG data
        // and not from the wxImage.
        block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80);
        auto* image = new wxRichTextImage(block, paragraph);
        paragraph->AppendChild(image);
        info.ApplyToObject(image);
        return image;
    }

    // Epub 3 with the pictures in files beside the page.
    wxString Write(BookBuffer& book, const TempDir& folder, bool withKinds, bool svgAlternatives = false)
    {
        wxRichTextHTMLAdvHandler handler;
        SetUpForMode(handler, BookMode::Epub3);
        // The base64 flag is removed as the file flag is added, so the src names a file such as
        // image1.png instead of holding the data.
        handler.SetFlags((handler.GetFlags() & ~wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64) |
                         wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
        handler.SetTemporaryFolder(folder.Path());
        handler.SetUseSVGImages(svgAlternatives);
        // An empty registry plays the case without kinds. It is local, which is enough because the
        // handler is used only within this call.
        wxRichTextSpecialObjectTemplates none;
        handler.SetSpecialObjectTemplates(withKinds ? &m_registry : &none);
        return WriteFragment(handler, book.Buffer());
    }

    wxRichTextSpecialObjectTemplates m_registry;
    wxRichTextMediaObjectTemplate* m_media = nullptr;
};

TEST_F(PictureKindsOutput, APictureIsWrittenByTheWriterWhetherOrNotItsKindIsRegistered)
{
    wxRichTextImageInfo info;
    info.m_id = "cat";
    info.m_alt = "A <cat>";
    info.m_title = "Tabby";
    info.m_class = "photo";
    BookBuffer book;
    wxRichTextImage* image = AddPicture(book, info);
    // Without this check the comparison could pass with a picture that no registered kind would
    // claim.
    ASSERT_TRUE(IsSpecialObject(image, "image-properties"));
    book.Finish();
    const char* expected = "<p>x<img id=\"cat\" alt=\"A &lt;cat&gt;\" title=\"Tabby\" class=\"photo\" "
                           "src=\"image1.png\"/></p>\n";
    for (bool withKinds : {true, false}) {
        // Each pass gets its own folder and, through the helper, its own handler, so the picture
        // is image1.png both times.
        TempDir folder;
        const wxString written = Write(book, folder, withKinds);
        EXPECT_EQ(expected, written) << withKinds;
        EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));
    }
}

TEST_F(PictureKindsOutput, APictureWithALinkAndAnSVGAlternativeKeepsBoth)
{
    wxRichTextImageInfo info;
    info.m_svg = "art/cat.svg";
    BookBuffer book;
    AddPicture(book, info)->GetAttributes().SetURL("http://example.org/cat");
    book.Finish();
    TempDir folder;
    const char* link = "<p>x<a href=\"http://example.org/cat\" style=\"text-decoration: none !important;\">";
    EXPECT_EQ(wxString(link) + "<img alt=\"\" src=\"image1.png\"/></a></p>\n", Write(book, folder, true));
    // The same buffer now points to the SVG path instead of the PNG file; the link around the
    // picture and the empty alt stay.
    EXPECT_EQ(wxString(link) + "<img alt=\"\" src=\"art/cat.svg\"/></a></p>\n",
              Write(book, folder, true, true));
}

TEST_F(PictureKindsOutput, AMediaObjectBecomesItsElementInThePage)
{
    BookBuffer book;
    wxRichTextParagraph* paragraph = book.Add(wxRichTextAttr(), {{"Listen: ", wxRichTextAttr()}});
    wxRichTextSpecialObject special(m_media);
    wxRichTextMediaInfo info;
    info.m_mediaKind = "Audio";
    // Files and types are lists split at the bar and matched by position: birds.ogg goes with
    // audio/ogg and birds.mp3 with audio/mpeg, each pair as one source element.
    info.m_fileName = "sounds/birds.ogg|sounds/birds.mp3";
    info.m_mediaType = "audio/ogg|audio/mpeg";
    info.m_mediaTitle = "Birds & bees";
    info.m_alt = "No sound.";
    // The properties are stored before the label is updated and the object inserted, as both of
    // those calls work from the filled object.
    info.WriteToObject(special);
    m_media->UpdateLabel(special);
    ASSERT_NE(nullptr, m_media->AppendObject(paragraph, special, wxRichTextAttr()));
    book.Finish();
    TempDir folder;
    const wxString written = Write(book, folder, true);
    EXPECT_EQ("<p>Listen: <audio controls=\"controls\" title=\"Birds &amp; bees\">\n"
              "<source src=\"sounds/birds.ogg\" type=\"audio/ogg\"/>\n"
              "<source src=\"sounds/birds.mp3\" type=\"audio/mpeg\"/>No sound.</audio></p>\n",
              written);
    EXPECT_EQ("", CheckWellFormed(written, BookMode::Epub3));

    // Without generation, nothing stands in the object's place.
    wxRichTextMediaObjectTemplate::SetGenerateMediaObjects(false);
    EXPECT_EQ("<p>Listen: </p>\n", Write(book, folder, true));
    // The switch is static and outlives this test, so it is turned on again for whatever runs
    // next.
    wxRichTextMediaObjectTemplate::SetGenerateMediaObjects(true);
}

} // namespace
} // namespace quobe::test
