// Drawing cover designs: the size of the picture, the placing rules, and the pixels of
// backgrounds, boxes, borders and texts; saving a cover picture through the project.

#include "project/cdCoverDesign.h"
#include "project/qbProject.h"
#include "project/wxKeywordProvider.h"

#include "framework/tsProjectManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include <cstdlib>
#include <vector>

namespace {

const wxColour kBlue(30, 90, 160);
const wxColour kGreen(20, 200, 40);
const wxColour kRed(220, 30, 30);

cdGraphicObject Box(const wxString& name, const wxRect& rect, const wxColour& colour)
{
    cdGraphicObject box(name, cdOBJECT_GRAPHIC);
    box.m_x = rect.x;
    box.m_y = rect.y;
    box.m_width = rect.width;
    box.m_height = rect.height;
    box.m_style.m_backgroundColour = colour;
    return box;
}

// 400 by 600, blue all over.
cdCoverDesign BlueDesign()
{
    cdCoverDesign design;
    design.SetName("Blue");
    design.SetShowOutlines(false);
    design.AddObject(Box("Background", wxRect(0, 0, 400, 600), kBlue));
    return design;
}

wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Draws without a keyword provider. A width or height of -1 leaves that side open. A failed
// drawing is reported and gives an empty image, since an invalid bitmap cannot be converted.
wxImage Render(cdCoverDesign& design, int width = -1, int height = -1, bool fit = false)
{
    const wxBitmap bitmap = design.RenderToBitmap(nullptr, width, height, fit, true);
    EXPECT_TRUE(bitmap.IsOk());
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

// GetBottom and GetRight name the last row and column inside the rectangle, so the + 1 includes
// them and a 50 by 50 area has 2500 pixels. Colours must match exactly, so blended edge pixels are
// not counted.
int CountPixels(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    int count = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            if (Pixel(image, x, y) == colour)
                ++count;
    return count;
}

TEST(CoverRenderingTest, ThePictureHasTheSizeAskedForKeepingTheDesignsShape)
{
    struct Case
    {
        int width;
        int height;
        bool fit;
        wxSize expected;
    };
    // The design is 400 by 600. One given side fixes the other: 200 wide makes 300 high. With both
    // given the smaller scale wins: 100 by 100 scales by 100/600, and 66.7 rounds to 67. A larger
    // box leaves the design at its own size unless fit is set; then 400 * 1000/600 rounds to 667.
    const Case cases[] = {
        {-1, -1, false, wxSize(400, 600)},  {200, -1, false, wxSize(200, 300)},
        {-1, 300, false, wxSize(200, 300)}, {1000, 1000, false, wxSize(400, 600)},
        {1000, 1000, true, wxSize(667, 1000)}, {100, 100, false, wxSize(67, 100)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(wxString::Format("%d x %d fit %d", test.width, test.height, test.fit).ToStdString());
        cdCoverDesign design = BlueDesign();
        const wxImage image = Render(design, test.width, test.height, test.fit);
        EXPECT_EQ(test.expected, image.GetSize());
        EXPECT_EQ(kBlue, Pixel(image, image.GetWidth() / 2, image.GetHeight() / 2));
    }
}

TEST(CoverRenderingTest, ADesignWithoutSizeIsNotDrawn)
{
    cdCoverDesign design;
    // A width of zero is enough to refuse the drawing, though the height is valid. The log is
    // silenced for the rest of the test.
    design.AddObject(Box("Background", wxRect(0, 0, 0, 600), kBlue));
    wxLogNull quiet;
    EXPECT_FALSE(design.RenderToBitmap(nullptr, -1, -1, false, true).IsOk());
}

TEST(CoverRenderingTest, BackgroundsAndBoxesFillTheirRectangles)
{
    cdCoverDesign design = BlueDesign();
    design.SetDefaultBackgroundColour(kRed);
    design.AddObject(Box("Box", wxRect(100, 100, 50, 50), kGreen));
    // The hidden object also has a text and a border, so leaving out its fill alone would not be
    // enough to pass.
    cdGraphicObject hidden = Box("Hidden", wxRect(300, 300, 50, 50), kRed);
    hidden.m_enabled = false;
    hidden.m_text = "HIDDEN";
    hidden.m_style.m_borderMode = cdBORDER_SINGLE;
    design.AddObject(hidden);
    cdGraphicObject clear = Box("Clear", wxRect(0, 500, 50, 50), wxColour());
    design.AddObject(clear);
    const wxImage image = Render(design);
    EXPECT_EQ(kBlue, Pixel(image, 5, 5));
    EXPECT_EQ(kGreen, Pixel(image, 120, 120));
    EXPECT_EQ(kBlue, Pixel(image, 99, 99));
    EXPECT_EQ(kBlue, Pixel(image, 150, 150));
    // A disabled object leaves no trace, nor does a box without a colour.
    EXPECT_EQ(2500, CountPixels(image, wxRect(300, 300, 50, 50), kBlue));
    EXPECT_EQ(2500, CountPixels(image, wxRect(0, 500, 50, 50), kBlue));
}

TEST(CoverRenderingTest, ATripleBorderDrawsThreeBands)
{
    cdCoverDesign design = BlueDesign();
    cdGraphicObject framed = Box("Frame", wxRect(100, 100, 100, 100), kGreen);
    framed.m_style.m_borderMode = cdBORDER_TRIPLE;
    framed.m_style.m_border1 = cdGraphicBorderStyle();
    framed.m_style.m_border1.m_colour = kRed;
    framed.m_style.m_border1.m_size = 2;
    framed.m_style.m_border2.m_colour = wxColour(0, 0, 0);
    framed.m_style.m_border2.m_size = 3;
    design.AddObject(framed);
    const wxImage image = Render(design);
    // From the left edge inwards: two red pixels of border 1 at 100 and 101, a gap at 102 to 104
    // that shows the box's green, three black pixels of border 2 at 105 to 107, then the green
    // inside from 108. On the right the red is outermost again, at 199.
    EXPECT_EQ(kRed, Pixel(image, 100, 150));
    EXPECT_EQ(kRed, Pixel(image, 101, 150));
    EXPECT_EQ(kGreen, Pixel(image, 102, 150));
    EXPECT_EQ(kGreen, Pixel(image, 104, 150));
    EXPECT_EQ(wxColour(0, 0, 0), Pixel(image, 105, 150));
    EXPECT_EQ(wxColour(0, 0, 0), Pixel(image, 107, 150));
    EXPECT_EQ(kGreen, Pixel(image, 108, 150));
    EXPECT_EQ(kRed, Pixel(image, 199, 150));
}

TEST(CoverRenderingTest, TextsAreDrawnWithTheirKeywordsReplaced)
{
    cdCoverDesign design = BlueDesign();
    cdGraphicObject title("Title", cdOBJECT_TEXT);
    title.m_x = 20;
    title.m_y = 50;
    title.m_width = 360;
    title.m_height = 100;
    title.m_text = "%TITLE%";
    // With no background of its own, the text is the one thing that changes pixels from blue,
    // which lets the test measure it by counting.
    title.m_style.m_backgroundStyle = cdBACKGROUND_TRANSPARENT;
    title.m_style.m_foregroundColour = wxColour(255, 255, 255);
    title.m_style.m_font = wxFont(wxFontInfo(28).Family(wxFONTFAMILY_SWISS).Bold());
    design.AddObject(title);

    ebBasicInfo info;
    info.SetTitle("Garden Walks");
    const ebEpubKeywordProvider keywords(&info);
    const wxImage named = design.RenderToBitmap(&keywords, -1, -1, false, true).ConvertToImage();
    const wxImage bare = design.RenderToBitmap(nullptr, -1, -1, false, true).ConvertToImage();
    const wxRect inside(20, 50, 360, 100);
    const int titled = 360 * 100 - CountPixels(named, inside, kBlue);
    // The rectangle has 36000 pixels, and those no longer blue belong to the text. The bound is
    // low because the exact number depends on the font in use.
    EXPECT_GT(titled, 200);
    // The keyword itself is longer than the title it stands for.
    EXPECT_NE(titled, 360 * 100 - CountPixels(bare, inside, kBlue));
    // Nothing is drawn outside the text's rectangle.
    EXPECT_EQ(400 * 50, CountPixels(named, wxRect(0, 0, 400, 50), kBlue));
    EXPECT_EQ(400 * 450, CountPixels(named, wxRect(0, 150, 400, 450), kBlue));
}

TEST(CoverRenderingTest, OutlinesSurroundEveryObjectButTheBackground)
{
    cdCoverDesign design = BlueDesign();
    design.AddObject(Box("Box", wxRect(100, 100, 50, 50), kBlue));
    design.SetShowOutlines(true);
    const wxImage image = Render(design);
    // The box is as blue as the background, so any other colour in its top row comes from the
    // outline. The count need only fall below 50, which also allows a broken line; the
    // background's top row must stay wholly blue.
    EXPECT_LT(CountPixels(image, wxRect(100, 100, 50, 1), kBlue), 50);
    EXPECT_EQ(400, CountPixels(image, wxRect(0, 0, 400, 1), kBlue));
}

TEST(CoverRenderingTest, ObjectsArePlacedByTheirRules)
{
    cdCoverDesign design = BlueDesign();
    cdGraphicObject frame = Box("Frame", wxRect(10, 20, 300, 200), kGreen);
    design.AddObject(frame);
    cdGraphicObject half = Box("Half", wxRect(10, 50, 50, 100), kRed);
    half.m_relativeTo = "Frame";
    half.m_horizSizeRule = cdPOSITION_PERCENTAGE;
    half.m_horizPositionRule = cdPOSITION_PERCENTAGE;
    half.m_vertPositionRule = cdPOSITION_CENTRE;
    design.AddObject(half);
    cdGraphicObject centred = Box("Centred", wxRect(0, 0, 101, 10), kRed);
    centred.m_horizPositionRule = cdPOSITION_CENTRE;
    design.AddObject(centred);
    // Two objects relative to each other end the loop at the design area.
    cdGraphicObject a = Box("A", wxRect(10, 10, 100, 100), kRed);
    a.m_relativeTo = "B";
    cdGraphicObject b = Box("B", wxRect(5, 5, 100, 100), kRed);
    b.m_relativeTo = "A";
    design.AddObject(a);
    design.AddObject(b);
    // The list is handed in empty and must be empty again when the call returns. B is not asked
    // for: its rectangle is set on the way to A's.
    for (const char* name : {"Half", "Centred", "A"}) {
        std::vector<wxString> resolving;
        design.GetObjectRect(*design.FindObject(name), nullptr, nullptr, resolving);
        EXPECT_TRUE(resolving.empty());
    }
    // Frame starts at 10, 20 and measures 300 by 200. The width is 50 percent of 300 = 150, and x
    // is 10 + 10 percent of 300 = 40. The height stays 100, and centring gives y = 20 + (200 -
    // 100) / 2 = 70, so the y of 50 is not used.
    EXPECT_EQ(wxRect(40, 70, 150, 100), design.FindObject("Half")->m_rect);
    // (400 - 101) / 2 is 149.5, and the half pixel is dropped.
    EXPECT_EQ(149, design.FindObject("Centred")->m_rect.x);
    // B is placed in A as A stands in the design area; A is then placed in that B.
    EXPECT_EQ(wxRect(15, 15, 100, 100), design.FindObject("B")->m_rect);
    // B gets 10 + 5 = 15, and A then 15 + 10 = 25.
    EXPECT_EQ(wxRect(25, 25, 100, 100), design.FindObject("A")->m_rect);
}

class SaveCoverImageTest : public ::testing::Test
{
protected:
    SaveCoverImageTest()
    {
        // The list is static because the message function is a plain function without access to
        // the fixture; it therefore outlives a test and has to be emptied before the next one.
        m_boxes.clear();
        tsProjectManager::SetMessageFunction(&Answer);
    }
    ~SaveCoverImageTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
    }
    static int Answer(const wxString& message, const wxString&, long, wxWindow*)
    {
        m_boxes.push_back(message);
        return wxOK;
    }

    quobe::test::TempDir m_tempFolder;
    // Initialised from m_tempFolder, so it must stay declared after it.
    const wxString m_folder = m_tempFolder.Path();
    qbProject m_project;
    static std::vector<wxString> m_boxes;
};

std::vector<wxString> SaveCoverImageTest::m_boxes;

TEST_F(SaveCoverImageTest, APictureOfTheKnownTypesIsSavedAtTheSizeAskedFor)
{
    cdCoverDesign design = BlueDesign();
    design.SetShowOutlines(true);
    wxSize size;
    // The height of -1 follows from the design's shape, 200 * 600 / 400 = 300, and the resulting
    // size is reported through the last argument.
    ASSERT_TRUE(m_project.SaveCoverImage(m_folder + "/cover.png", design, 90, wxSize(200, -1), &size));
    EXPECT_EQ(wxSize(200, 300), size);
    EXPECT_TRUE(m_boxes.empty());
    wxImage saved(m_folder + "/cover.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(wxSize(200, 300), saved.GetSize());
    EXPECT_EQ(kBlue, Pixel(saved, 100, 150));
    // The book's picture never shows the designer's outlines, and the design keeps its setting.
    EXPECT_TRUE(design.GetShowOutlines());
}

TEST_F(SaveCoverImageTest, AnUnknownExtensionOrAnUnwritablePathIsExplained)
{
    cdCoverDesign design = BlueDesign();
    EXPECT_FALSE(m_project.SaveCoverImage(m_folder + "/cover.webp", design, 90, wxSize(-1, -1)));
    // A name without an extension is reported as unknown. The next path has a good extension but
    // lies in a folder that was not made, so its message names the whole path instead of the file
    // type; each failure shows one message.
    EXPECT_FALSE(m_project.SaveCoverImage(m_folder + "/cover", design, 90, wxSize(-1, -1)));
    EXPECT_FALSE(m_project.SaveCoverImage(m_folder + "/missing/cover.png", design, 90, wxSize(-1, -1)));
    ASSERT_EQ(3u, m_boxes.size());
    EXPECT_EQ("Sorry, cannot save the cover image to webp extension.\nSpecify a PNG, JPEG, or GIF file.",
              m_boxes[0]);
    EXPECT_EQ("Sorry, cannot save the cover image to unknown extension.\nSpecify a PNG, JPEG, or GIF file.",
              m_boxes[1]);
    EXPECT_EQ("Sorry, cannot save the cover image to " + m_folder + "/missing/cover.png.", m_boxes[2]);
}

} // namespace
