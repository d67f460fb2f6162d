// SVG pictures: the size their root element declares and their rendering into PNG files.

#include "support/DecimalCommaLocale.h"
#include "support/TestSupport.h"

#include "foundation/SVGPictures.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/imagpng.h>

namespace {

using namespace quobe::test;

struct SizeCase
{
    const char* svg;
    // False means that no declared size is expected; the four size fields below are then left out
    // of the comparison.
    bool read;
    double width;
    const char* widthUnits;
    double height;
    const char* heightUnits;
    // Compared whether or not a size was read, since a view box alone can still give pixels:
    // "0,0,64,48" gives 64 by 48. wxDefaultSize marks text from which no pixel size can be had.
    wxSize pixels;
};

// The expected pixels count 96 to the inch: 72pt, 1in, 25.4mm and 2.54cm are one inch each and
// give 96. A fraction becomes a whole pixel, so 12.5px gives 13. One unreadable length refuses the
// pair, as width "wide" does beside a valid height of 10.
TEST(SVGSize, DeclaredSizesAndUnitsAndThePixelSizeTheyGive)
{
    const SizeCase cases[] = {
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\"/>", true, 40, "", 30, "", {40, 30}},
        {"<svg width='12.5px' height = \"8px\"></svg>", true, 12.5, "px", 8, "px", {13, 8}},
        {"<svg width=\"72pt\" height=\"1in\"/>", true, 72, "pt", 1, "in", {96, 96}},
        {"<svg width=\"25.4mm\" height=\"2.54cm\"/>", true, 25.4, "mm", 2.54, "cm", {96, 96}},
        // Percentages give no pixels of their own: the view box does.
        {"<svg width=\"100%\" height=\"50%\" viewBox=\"0 0 200 100\"/>", true, 100, "%", 50, "%", {200, 100}},
        {"<svg viewBox=\"0,0,64,48\"/>", false, 0, "", 0, "", {64, 48}},
        {"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
         "\"x\" [<!ENTITY a \"b\">]>\n<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"5\" height=\"6\"/>",
         true, 5, "", 6, "", {5, 6}},
        {"<svg/>", false, 0, "", 0, "", wxDefaultSize},
        {"<svg width=\"wide\" height=\"10\"/>", false, 0, "", 0, "", wxDefaultSize},
        {"<html width=\"10\" height=\"10\"/>", false, 0, "", 0, "", wxDefaultSize},
        {"<svg width=\"10\" height=\"10", false, 0, "", 0, "", wxDefaultSize},
        {"not a picture", false, 0, "", 0, "", wxDefaultSize},
        {"", false, 0, "", 0, "", wxDefaultSize},
    };
    // Stays in force until the test ends, so that it covers both calls in the loop. A parser that
    // followed such a locale would stop at the dot of "12.5px" and read 12.
    DecimalCommaLocale comma; // numbers in SVG are never written with a comma
    for (const SizeCase& c : cases) {
        double width = -1, height = -1;
        wxString widthUnits, heightUnits;
        const bool read = ReadSVGSizeFromText(c.svg, width, height, widthUnits, heightUnits);
        EXPECT_EQ(c.read, read) << c.svg;
        if (c.read && read) {
            EXPECT_DOUBLE_EQ(c.width, width) << c.svg;
            EXPECT_DOUBLE_EQ(c.height, height) << c.svg;
            EXPECT_EQ(c.widthUnits, widthUnits) << c.svg;
            EXPECT_EQ(c.heightUnits, heightUnits) << c.svg;
        }
        EXPECT_EQ(c.pixels, GetSVGPixelSize(c.svg)) << c.svg;
    }
}

class SVGRendering : public testing::Test
{
protected:
    SVGRendering()
    {
        // The constructor runs again for each test of the fixture, while the handler list belongs
        // to the whole process, hence the look before adding. wxImage takes ownership of the
        // handler.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    wxString Write(const wxString& svg)
    {
        const wxString path = m_dir.File("drawing.svg");
        // The file object closes on return, so the text is on disk before the caller hands the
        // path to the renderer. Every call writes the same name and replaces the earlier drawing.
        wxFFile file(path, "wb");
        file.Write(svg, wxConvUTF8);
        return path;
    }

    TempDir m_dir;
};

// A red square on the left half of a transparent picture.
const char* const kHalfRed = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                             "<rect x=\"0\" y=\"0\" width=\"20\" height=\"30\" fill=\"#ff0000\"/></svg>";

TEST_F(SVGRendering, ThePictureIsDrawnAtItsOwnSizeOrTheOneAskedOnATransparentGround)
{
    const wxString png = m_dir.File("drawing.png");
    for (const wxSize& asked : {wxDefaultSize, wxSize(80, 60)}) {
        wxString error;
        ASSERT_TRUE(RenderSVGToPNG(Write(kHalfRed), png, asked, error)) << error;
        wxImage image;
        ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
        const wxSize expected = asked == wxDefaultSize ? wxSize(40, 30) : asked;
        EXPECT_EQ(expected, image.GetSize());
        // The sample point is the middle of the red half, whatever the size: (10, 15) in 40 by 30
        // and (20, 30) in 80 by 60. The transparent one is at three quarters of the width, x 30 or
        // 60. Both keep clear of the edge between the halves, where scaling could blend the
        // colours.
        const int x = expected.x / 4, y = expected.y / 2;
        EXPECT_EQ(255, image.GetRed(x, y));
        EXPECT_EQ(0, image.GetGreen(x, y));
        ASSERT_TRUE(image.HasAlpha());
        EXPECT_EQ(255, image.GetAlpha(x, y));
        EXPECT_EQ(0, image.GetAlpha(expected.x * 3 / 4, y)) << "the right half stays transparent";
    }
}

TEST_F(SVGRendering, PicturesThatCannotBeDrawnAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* svg;
        const char* reason;
    };
    const Case cases[] = {
        {"<html><body/></html>", "is not an SVG picture"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>", "gives no size"},
        // A declared size that would need gigabytes of memory is not attempted.
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>", "too large"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9000\" height=\"9000\"/>", "too large"},
    };
    const wxString png = m_dir.File("drawing.png");
    for (const Case& c : cases) {
        wxString error;
        EXPECT_FALSE(RenderSVGToPNG(Write(c.svg), png, wxDefaultSize, error)) << c.svg;
        EXPECT_TRUE(error.Contains(c.reason)) << error;
        // The cases share one output path, so a file left by any of them would also show up in the
        // later ones.
        EXPECT_FALSE(wxFileExists(png)) << c.svg;
    }
    wxString error;
    // A missing source has a reason of its own, distinct from that of a file which was read but is
    // no SVG.
    EXPECT_FALSE(RenderSVGToPNG(m_dir.File("missing.svg"), png, wxDefaultSize, error));
    EXPECT_TRUE(error.Contains("could not be read")) << error;
}

} // namespace
