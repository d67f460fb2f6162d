// The build configuration, the project and the application settings mapped onto the book XHTML
// writer in one step.

#include "formats/HTMLHandlerConfiguration.h"

#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxRichTextHTMLAdvHandler.h"

#include <gtest/gtest.h>

#include <functional>

namespace quobe::test {
namespace {

// One case: configure changes the options after their defaults are defined, and check looks at the
// handler that results. A new case needs no code beyond its row.
struct Row
{
    const char* name;
    std::function<void(qbBuildConfiguration&)> configure;
    std::function<void(const wxRichTextHTMLAdvHandler&)> check;
    // Last and with a default, so that rows which do not test the mapping can leave it out.
    const char* fontSizeMapping = "";
};

// The flags expected of a book written with no configuration at all. The Epub 2 row adds image
// conversion to them, because that comes from an option's default.
const int kBookFlags = wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_HTML_STRICT |
                       wxRICHTEXT_HANDLER_USE_CSS | wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES;

const Row kRows[] = {
    {"Epub2Defaults", [](qbBuildConfiguration& c) { c.SetFormatEnabled("epub", true); },
     [](const wxRichTextHTMLAdvHandler& h) {
         // Versions are held as hundreds: 200 for EPUB 2, 300 for EPUB 3 and 0 when no EPUB is
         // made.
         EXPECT_EQ(200, h.m_epubVersion);
         EXPECT_EQ(4, h.GetHTMLLevel());
         EXPECT_TRUE(h.m_xhtml);
         // The default "Convert images to JPEG" is "All".
         EXPECT_EQ(kBookFlags | wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES, h.GetFlags());
         EXPECT_EQ(1, h.m_lineEnding);
         EXPECT_TRUE(h.m_markSelectorUse);
         EXPECT_EQ("HTML*", h.GetVerbatimParagraphStyles());
         EXPECT_EQ("en", h.m_language);
         // XHTML 1.1, the base of EPUB 2, defines the HTML entity names. EPUB 3 content is parsed
         // as XML without them, so the next row expects false.
         EXPECT_TRUE(h.CanUseNamedEntities());
     }},
    {"Epub3",
     [](qbBuildConfiguration& c) {
         c.SetFormatEnabled("epub", true);
         c.SetString("Epub version", "3");
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_EQ(300, h.m_epubVersion);
         EXPECT_EQ(5, h.GetHTMLLevel());
         EXPECT_FALSE(h.CanUseNamedEntities());
     }},
    {"NoEpubOutputGivesVersionZero",
     [](qbBuildConfiguration& c) {
         // Both formats are switched off by name, so the row does not depend on which ones are
         // enabled by default.
         c.SetFormatEnabled("epub", false);
         c.SetFormatEnabled("mobi", false);
         c.SetFormatEnabled("html", true);
     },
     [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(0, h.m_epubVersion); }},
    {"SimpleHTMLHasNoCSS", [](qbBuildConfiguration& c) { c.SetString("HTML version", "Simple"); },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_EQ(0, h.GetHTMLLevel());
         // Masking with both bits and comparing with zero fails if either of them is set.
         EXPECT_EQ(0, h.GetFlags() & (wxRICHTEXT_HANDLER_USE_CSS | wxRICHTEXT_HANDLER_HTML_STRICT));
     }},
    {"KindleTarget",
     [](qbBuildConfiguration& c) {
         c.SetFormatEnabled("epub", true);
         c.SetBool("Optimize for Kindle", true);
         c.SetBool("Kindle anchor optimization", true);
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         const int kindle = wxRICHTEXT_HANDLER_HTML_KINDLE | wxRICHTEXT_HANDLER_HTML_NO_INDENT_FIX |
                            wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS;
         // Comparing with the whole set demands all three bits; a test for non-zero would pass
         // with one of them.
         EXPECT_EQ(kindle, h.GetFlags() & kindle);
         EXPECT_EQ(0, h.m_maxTableRowsForInlineBlock);
         EXPECT_TRUE(h.IsKF7Compatible("tablesize"));
     }},
    {"IBooksWithoutFontNamesClearsTheFaceBit",
     [](qbBuildConfiguration& c) { c.SetBool("Optimize for iBooks", true); },
     [](const wxRichTextHTMLAdvHandler& h) {
         // All attribute bits except 0x4, wxTEXT_ATTR_FONT_FACE. The row sets no option for font
         // names, so this follows from the iBooks option and the defaults.
         EXPECT_EQ(0x7FFFFFFB, h.GetCharacterAttributeMask());
         EXPECT_EQ(0x7FFFFFFB, h.GetParagraphAttributeMask());
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS);
     }},
    {"ImageOptions",
     [](qbBuildConfiguration& c) {
         c.SetLong("Image quality", 65);
         c.SetLong("Maximum image width", 600);
         // One option text drives several fields. This wording turns on GIF to PNG and leaves both
         // JPEG fields false, while the next row's wording does the reverse; the conversion flag
         // is set for both.
         c.SetString("Convert images to JPEG", "All, converting GIF to PNG");
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_EQ(65, h.GetImageQuality());
         EXPECT_EQ(600, h.GetMaxImageWidth());
         EXPECT_TRUE(h.GetConvertGIFToPNG());
         EXPECT_FALSE(h.m_convertImagesToJPEG);
         EXPECT_FALSE(h.m_recompressJPEG);
         EXPECT_FALSE(h.m_useSpecifiedImageFileNames);
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES);
     }},
    {"ImagesKeepingGIFAndNamedAfterThePicture",
     [](qbBuildConfiguration& c) {
         c.SetString("Convert images to JPEG", "All except GIF, recompressing JPEG");
         c.SetBool("Use specified image file names", true);
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_FALSE(h.GetConvertGIFToPNG());
         EXPECT_TRUE(h.m_convertImagesToJPEG);
         EXPECT_TRUE(h.m_recompressJPEG);
         EXPECT_TRUE(h.m_useSpecifiedImageFileNames);
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES);
     }},
    {"FontSizeMappingOfSevenValues", [](qbBuildConfiguration&) {},
     [](const wxRichTextHTMLAdvHandler& h) {
         // Leaves the check before the index below if the mapping was not taken. A list of six
         // values is refused as a whole: the last row still finds 8 in first place, not the 9 it
         // passed.
         ASSERT_EQ(7u, h.GetFontSizeMapping().GetCount());
         EXPECT_EQ(9, h.GetFontSizeMapping()[0]);
     },
     "9, 11, 13, 15, 19, 25, 37"},
    {"FontSizeMappingOfSixValuesIsIgnored", [](qbBuildConfiguration&) {},
     [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(8, h.GetFontSizeMapping()[0]); },
     "9, 11, 13, 15, 19, 25"},
};

TEST(HTMLHandlerConfiguration, MapsOptionsOntoTheWriter)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        qbBuildConfiguration configuration("Test", wxString());
        // The defaults have to be in place before the row's changes, so that a check sees the
        // defaults for everything its row does not mention.
        configuration.DefineOptions();
        row.configure(configuration);
        wxRichTextHTMLAdvHandler handler;
        // A null project is accepted, as is a null configuration in the test below.
        ConfigureHTMLHandler(nullptr, &configuration, handler, row.fontSizeMapping);
        row.check(handler);
    }
}

TEST(HTMLHandlerConfiguration, WithoutConfigurationAnEpub2Book)
{
    wxRichTextHTMLAdvHandler handler;
    ConfigureHTMLHandler(nullptr, nullptr, handler, wxString());
    EXPECT_EQ(200, handler.m_epubVersion);
    // An exact comparison: without the option's default, no image conversion flag is added.
    EXPECT_EQ(kBookFlags, handler.GetFlags());
}

} // namespace
} // namespace quobe::test
