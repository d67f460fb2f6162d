/*
 * Checks how a book build merges an image paragraph and the caption paragraph next to it into a
 * single picture. A test adds paragraphs to one shared buffer in reading order, sets the
 * pre-render option on the configuration and then calls the render helper, which hands the buffer
 * and style sheet to the book builder. The builder changes the buffer in place, so results are
 * read from the image object the test still holds and from the paragraphs that remain. Tests that
 * render several times empty the buffer before each round.
 */
#include "project/qbBuildConfiguration.h"
#include "build/qbBookBuilder.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextstyles.h>

namespace {

// A section of an image paragraph between two others, the one below styled as a caption.
class ImageCaptionsTest : public testing::Test
{
protected:
    ImageCaptionsTest()
    {
        registry.Add(new wxRichTextBookmarkObjectTemplate);
        registry.BuildIndex();
        auto* caption = new wxRichTextParagraphStyleDefinition("Figure Caption");
        wxRichTextAttr captionAttributes;
        captionAttributes.SetFontPointSize(12);
        caption->SetStyle(captionAttributes);
        sheet->AddParagraphStyle(caption);
        buffer.SetStyleSheet(sheet);
        // Starts from no paragraphs at all, so child counts and indexes in the tests cover just
        // what they add themselves.
        buffer.DeleteChildren();
        configuration.SetString("Pre-render image captions", "on");
    }
    ~ImageCaptionsTest() override { buffer.SetStyleSheet(nullptr); }

    // Builds a solid picture of red 200 and stores it as PNG, which is lossless, so tests can
    // compare exact pixel values afterwards. The paragraph goes to the end of the buffer, so call
    // order decides whether a caption lies above or below the image.
    wxRichTextImage* AddImage(int width, int height)
    {
        wxImage picture(width, height);
        picture.SetRGB(wxRect(0, 0, width, height), 200, 0, 0);
        wxRichTextImageBlock block;
        block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG);
        auto* paragraph = new wxRichTextParagraph(&buffer);
        auto* image = new wxRichTextImage(block, paragraph);
        paragraph->AppendChild(image);
        buffer.AppendChild(paragraph);
        return image;
    }

    // Without a style argument the paragraph gets an empty style name and so is no caption.
    wxRichTextParagraph* AddText(const wxString& text, const wxString& style = wxString())
    {
        auto* paragraph = new wxRichTextParagraph(text, &buffer);
        paragraph->GetAttributes().SetParagraphStyleName(style);
        buffer.AppendChild(paragraph);
        return paragraph;
    }

    static wxImage Picture(wxRichTextImage* image)
    {
        wxImage picture;
        image->GetImageBlock().Load(picture);
        return picture;
    }

    // Paragraphs appended as children have no text positions yet, so the ranges are computed
    // before the builder sees the buffer. Call this after the last paragraph is added.
    void Render()
    {
        buffer.UpdateRanges();
        qbBookBuilder(project).PreRenderImageCaptions(configuration, buffer, sheet);
    }

    // All three channels must be below 128. The test image has red 200 and so does not count as
    // dark, which leaves only drawn text to be found.
    static bool IsDark(const wxImage& picture, int x, int y)
    {
        return picture.GetRed(x, y) < 128 && picture.GetGreen(x, y) < 128 && picture.GetBlue(x, y) < 128;
    }

    // How many rows of the picture, from the row given down, hold a dark pixel.
    static int RowsWithText(const wxImage& picture, int fromRow)
    {
        int rows = 0;
        for (int y = fromRow; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                if (IsDark(picture, x, y)) {
                    ++rows;
                    // One dark pixel is enough; stopping here counts each row once.
                    break;
                }
        return rows;
    }

    wxRichTextSpecialObjectTemplates registry;
    qbProject project;
    qbBuildConfiguration configuration;
    wxRichTextStyleSheet* sheet = new wxRichTextStyleSheet;
    wxRichTextBuffer buffer;
};

TEST_F(ImageCaptionsTest, ANarrowImageAndItsCaptionBecomeOnePictureOnACanvasOfAtLeast200Pixels)
{
    wxRichTextImage* image = AddImage(120, 80);
    wxRichTextParagraph* caption = AddText("Figure 1: the red square", "Figure Caption");
    AppendBookmarkObject(&registry, caption, "figure-one");
    AddText("after");

    Render();
    // Three paragraphs went in; the caption's is gone, leaving the image and "after".
    ASSERT_EQ(2u, buffer.GetChildCount());
    const wxImage picture = Picture(image);
    ASSERT_TRUE(picture.IsOk());
    // The 120 pixel image is centred on 200, which leaves (200 - 120) / 2 = 40 white columns on
    // either side. Red therefore covers columns 40 to 159, and 20 and 179 fall in the margins.
    EXPECT_EQ(200, picture.GetWidth());
    EXPECT_GT(picture.GetHeight(), 80 + 5);
    // The image is centred at the top, white on either side.
    EXPECT_EQ(200, picture.GetRed(100, 40));
    EXPECT_EQ(0, picture.GetGreen(100, 40));
    EXPECT_EQ(255, picture.GetGreen(20, 40));
    EXPECT_EQ(255, picture.GetGreen(179, 40));
    EXPECT_EQ(200, picture.GetRed(40, 40));
    // The caption's text is drawn below it.
    EXPECT_GT(RowsWithText(picture, 80), 4);

    // The caption's bookmark now sits in the image's paragraph, so links to it still arrive.
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    ASSERT_EQ(2u, paragraph->GetChildCount());
    EXPECT_EQ("bookmark:figure-one", paragraph->GetChild(0)->GetProperties().GetPropertyString("URL"));
    EXPECT_EQ(image, paragraph->GetChild(1));
}

TEST_F(ImageCaptionsTest, ImagesWithoutACaptionOrWithTheirCaptionStyleOffStayAsTheyAre)
{
    struct Case
    {
        const char* name;
        const char* option;
        bool floating;
        const char* captionStyle;
    };
    // The first two rows turn the caption style off in two spellings, the third makes the image
    // float, and the last has a following paragraph in another style.
    const Case cases[] = {
        {"caption style switched off", "on;Figure Caption.enabled:false", false, "Figure Caption"},
        {"caption style disabled", "Figure Caption.disabled", false, "Figure Caption"},
        {"floating image", "on", true, "Figure Caption"},
        {"no caption style", "on", false, "Body"},
    };
    for (const Case& c : cases) {
        buffer.DeleteChildren();
        configuration.SetString("Pre-render image captions", c.option);
        wxRichTextImage* image = AddImage(120, 80);
        if (c.floating)
            image->GetAttributes().GetTextBoxAttr().SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_LEFT);
        AddText("Figure 1", c.captionStyle);
        Render();
        // Both paragraphs must survive. An image that had been merged would also be 200 wide
        // rather than 120.
        EXPECT_EQ(2u, buffer.GetChildCount()) << c.name;
        EXPECT_EQ(120, Picture(image).GetWidth()) << c.name;
        EXPECT_EQ(80, Picture(image).GetHeight()) << c.name;
    }
}

TEST_F(ImageCaptionsTest, TheCaptionScaleSizesTheTextAndNeverDropsBelowAHalf)
{
    // Renders a fresh image and caption with the given option and returns the height added to the
    // 50 pixel image, which is the caption's share.
    const auto captionHeight = [this](const wxString& option) {
        buffer.DeleteChildren();
        configuration.SetString("Pre-render image captions", option);
        wxRichTextImage* image = AddImage(300, 50);
        AddText("Figure 1", "Figure Caption");
        Render();
        return Picture(image).GetHeight() - 50;
    };
    const int plain = captionHeight("on");
    EXPECT_GT(plain, 0);
    // Scales of 0 and 5000 are out of range and give the same height as no scale at all, rather
    // than being clamped.
    EXPECT_EQ(plain, captionHeight("Figure Caption.scale:0"));
    EXPECT_EQ(plain, captionHeight("Figure Caption.scale:5000"));
    // The style name in the option may hold wildcards. With a plain height of 20, for instance,
    // the doubled caption would have to exceed 30.
    EXPECT_GT(captionHeight("*Caption*.scale:2"), plain * 3 / 2);
    const int half = captionHeight("Figure Caption.scale:0.5");
    // A scale of 0.1 is raised to 0.5, so both heights agree.
    EXPECT_EQ(half, captionHeight("Figure Caption.scale:0.1"));
    EXPECT_LT(half, plain);
}

TEST_F(ImageCaptionsTest, ACaptionAboveIsDrawnAboveWithItsBackground)
{
    // The setting lists caption styles that come before their image. The lower case pattern with
    // its wildcard still has to match "Figure Title".
    project.GetProjectData().m_accessibilitySettings.m_captionStylesBefore = "figure title*";
    configuration.SetString("Pre-render image captions", "Figure Title.background:yellow");
    AddText("Figure 2", "Figure Title");
    wxRichTextImage* image = AddImage(240, 60);
    Render();
    ASSERT_EQ(1u, buffer.GetChildCount());
    const wxImage picture = Picture(image);
    // What remains of the height after the 60 image rows is the caption, so the image starts at
    // this row and its middle is 30 rows further down.
    const int caption = picture.GetHeight() - 60;
    ASSERT_GT(caption, 0);
    // Yellow behind the caption at the top, the image below it.
    EXPECT_EQ(255, picture.GetRed(1, 1));
    EXPECT_EQ(255, picture.GetGreen(1, 1));
    EXPECT_EQ(0, picture.GetBlue(1, 1));
    EXPECT_EQ(200, picture.GetRed(120, caption + 30));
    EXPECT_EQ(0, picture.GetGreen(120, caption + 30));
}

} // namespace
