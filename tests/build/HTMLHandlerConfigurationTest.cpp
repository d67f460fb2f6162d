// The build configuration, the project and the application settings mapped onto the book XHTML
// writer in one step.

#include "build/HTMLHandlerConfiguration.h"
#include "build/qbBookBuilder.h"

#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/wxImageFileRegistry.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <functional>

namespace quobe::test {
namespace {

// Configures a wxRichTextHTMLAdvHandler from settings made in memory and checks the fields and
// flags it is left with. The first part is driven by a table: a row changes a fresh build
// configuration, ConfigureHTMLHandler applies it to a new writer, and the row's check reads that
// writer back. The second part goes through qbBookBuilder::ConfigureHTMLWriter with a fixture that
// adds a project, a build host answering for the application settings, and a registry holding one
// object template. Some results land in static state rather than in the writer, so the fixture and
// its tests put the host pointer and the current configuration name back afterwards.
struct Row
{
    const char* name;
    // Runs after the options are defined, so whatever a row leaves alone is tested at its default.
    std::function<void(qbBuildConfiguration&)> configure;
    std::function<void(const wxRichTextHTMLAdvHandler&)> check;
    // Passed to ConfigureHTMLHandler beside the configuration. Rows that leave it out pass an
    // empty string, which is no mapping at all.
    const char* fontSizeMapping = "";
};

// The flags expected when no configuration is given. They are compared as a whole, not bit by bit,
// so a flag that newly appears in the writer's defaults fails the tests that use this value.
const int kBookFlags = wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_HTML_STRICT |
                       wxRICHTEXT_HANDLER_USE_CSS | wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES |
                       wxRICHTEXT_HANDLER_HTML_BOOK_BUILD;

const Row kRows[] = {
    {"Epub2Defaults", [](qbBuildConfiguration& c) { c.SetFormatEnabled("epub", true); },
     [](const wxRichTextHTMLAdvHandler& h) {
         // The version is held as a hundredfold number: 200 for Epub 2 here, and 300 when the
         // option text is "3".
         EXPECT_EQ(200, h.m_epubVersion);
         EXPECT_EQ(4, h.GetHTMLLevel());
         EXPECT_TRUE(h.m_xhtml);
         // The default "Convert images to JPEG" is "All", with "Flatten images" "White": transparency is
         // drawn onto white before a picture becomes a JPEG.
         EXPECT_EQ(kBookFlags | wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES, h.GetFlags());
         EXPECT_EQ(1, h.m_lineEnding);
         EXPECT_TRUE(h.m_markSelectorUse);
         EXPECT_EQ("HTML*", h.GetVerbatimParagraphStyles());
         EXPECT_EQ("en", h.m_language);
         // XHTML 1.1 declares entity names such as &nbsp; in its DTD, while the XML form of HTML5
         // has none to declare them, so the Epub 3 row expects the opposite.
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
         // Both book formats are turned off here, and HTML is turned on instead, so no Epub
         // version applies and the writer gets 0.
         c.SetFormatEnabled("epub", false);
         c.SetFormatEnabled("mobi", false);
         c.SetFormatEnabled("html", true);
     },
     [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(0, h.m_epubVersion); }},
    {"SimpleHTMLHasNoCSS", [](qbBuildConfiguration& c) { c.SetString("HTML version", "Simple"); },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_EQ(0, h.GetHTMLLevel());
         // Comparing the masked value with 0 demands that both bits are clear.
         EXPECT_EQ(0, h.GetFlags() & (wxRICHTEXT_HANDLER_USE_CSS | wxRICHTEXT_HANDLER_HTML_STRICT));
     }},
    {"KindleTarget",
     [](qbBuildConfiguration& c) {
         c.SetFormatEnabled("epub", true);
         c.SetBool("Optimize for Kindle", true);
         c.SetBool("Kindle anchor optimization", true);
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         // All three bits must be set, so the masked flags are compared with the mask itself; a
         // mere test for non-zero would pass with one of them.
         const int kindle = wxRICHTEXT_HANDLER_HTML_KINDLE | wxRICHTEXT_HANDLER_HTML_NO_INDENT_FIX |
                            wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS;
         EXPECT_EQ(kindle, h.GetFlags() & kindle);
         // The row does not set this limit. The later Kindle row shows that even an explicit 7
         // gives way to 0.
         EXPECT_EQ(0, h.m_maxTableRowsForInlineBlock);
         EXPECT_TRUE(h.IsKF7Compatible("tablesize"));
     }},
    {"IBooksWithoutFontNamesClearsTheFaceBit",
     [](qbBuildConfiguration& c) { c.SetBool("Optimize for iBooks", true); },
     [](const wxRichTextHTMLAdvHandler& h) {
         // 0x7FFFFFFB is 0x7FFFFFFF without the bit of value 4, which is wxTEXT_ATTR_FONT_FACE.
         // Every other attribute bit stays in the mask, for characters and paragraphs alike.
         EXPECT_EQ(0x7FFFFFFB, h.GetCharacterAttributeMask());
         EXPECT_EQ(0x7FFFFFFB, h.GetParagraphAttributeMask());
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS);
     }},
    {"ImageOptions",
     [](qbBuildConfiguration& c) {
         c.SetLong("Image quality", 65);
         c.SetLong("Maximum image width", 600);
         // The choice is matched by its text, so these strings must stay equal to the ones the
         // configuration knows.
         c.SetString("Convert images to JPEG", "All, converting GIF to PNG");
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_EQ(65, h.GetImageQuality());
         EXPECT_EQ(600, h.GetMaxImageWidth());
         EXPECT_TRUE(h.GetConvertGIFToPNG());
         // This field is not the same thing as the convert flag checked below: with this choice
         // the flag is set and the field stays false, while "All except GIF, recompressing JPEG"
         // sets both.
         EXPECT_FALSE(h.m_convertImagesToJPEG);
         EXPECT_FALSE(h.m_recompressJPEG);
         EXPECT_FALSE(h.m_useSpecifiedImageFileNames);
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES);
     }},
    {"WithoutFlatteningTransparentPicturesKeepTheirFormat",
     [](qbBuildConfiguration& c) { c.SetString("Flatten images", "(none)"); },
     [](const wxRichTextHTMLAdvHandler& h) {
         // Conversion itself stays on, since only the flattening was changed; the second flag is
         // what exempts the transparent pictures.
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES);
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_KEEP_TRANSPARENT_IMAGES);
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
    {"TalkingBookWidowsAndBullets",
     [](qbBuildConfiguration& c) {
         c.SetFormatEnabled("dtb", true);
         c.SetBool("Inline images", true);
         c.SetString("Widow control", "3");
         c.SetString("Orphan control", "Default");
         c.SetString("Bullet width", "0");
         c.SetLong("Maximum table rows for inline-block", 7);
     },
     [](const wxRichTextHTMLAdvHandler& h) {
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_HTML_DAISY);
         EXPECT_NE(0, h.GetFlags() & wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64);
         // The base64 bit replaces the files bit, which is otherwise part of kBookFlags; both
         // sides are checked because the two say where a picture goes.
         EXPECT_EQ(0, h.GetFlags() & wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES);
         EXPECT_EQ(3, h.m_widowControl);
         // The text "Default" becomes -1, while a number such as "3" arrives as its value.
         EXPECT_EQ(-1, h.m_orphanControl);
         // A bullet width of "0" does not give a width of zero: the writer ends up with 50.
         EXPECT_EQ(50, h.GetBulletWidth());
         EXPECT_EQ(7, h.m_maxTableRowsForInlineBlock);
     }},
    {"KindleTargetHasNoInlineBlockTables",
     [](qbBuildConfiguration& c) {
         // Enabling the mobi output is enough to drop the limit from 7 to 0; this row does not set
         // "Optimize for Kindle".
         c.SetFormatEnabled("mobi", true);
         c.SetLong("Maximum table rows for inline-block", 7);
     },
     [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(0, h.m_maxTableRowsForInlineBlock); }},
    {"FontSizeMappingOfSevenValues", [](qbBuildConfiguration&) {},
     [](const wxRichTextHTMLAdvHandler& h) {
         // An assertion that ends the check, because the next line indexes the array.
         ASSERT_EQ(7u, h.GetFontSizeMapping().GetCount());
         // The first size alone tells whether the list was taken: 9 comes from the text, while the
         // row with six values still finds the writer's 8.
         EXPECT_EQ(9, h.GetFontSizeMapping()[0]);
     },
     "9, 11, 13, 15, 19, 25, 37"},
    {"FontSizeMappingOfSixValuesIsIgnored", [](qbBuildConfiguration&) {},
     [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(8, h.GetFontSizeMapping()[0]); },
     "9, 11, 13, 15, 19, 25"},
};

// Each row gets its own configuration and writer, so rows can be added or reordered without
// affecting one another.
TEST(HTMLHandlerConfiguration, MapsOptionsOntoTheWriter)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        qbBuildConfiguration configuration("Test", wxString());
        // Has to come before the row's changes, which are made on top of the defaults it defines.
        configuration.DefineOptions();
        row.configure(configuration);
        wxRichTextHTMLAdvHandler handler;
        ConfigureHTMLHandler(nullptr, &configuration, handler, row.fontSizeMapping);
        row.check(handler);
    }
}

// Both pointers may be null. The flags are then exactly kBookFlags, without the image conversion
// bit that the first table row gets from the configuration's default.
TEST(HTMLHandlerConfiguration, WithoutConfigurationAnEpub2Book)
{
    wxRichTextHTMLAdvHandler handler;
    ConfigureHTMLHandler(nullptr, nullptr, handler, wxString());
    EXPECT_EQ(200, handler.m_epubVersion);
    EXPECT_EQ(kBookFlags, handler.GetFlags());
}

// The smallest template that can be registered. It exists so that a test can read back the options
// the builder puts on a template with this name.
class DrawingTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    DrawingTemplate() { SetName("drawing-object"); }
    // The clone is built anew, so options set on this object are not carried over to it.
    wxRichTextSpecialObjectTemplate* Clone() const override { return new DrawingTemplate; }
    bool EditProperties(wxRichTextCtrl*, wxRichTextSpecialObject&, const wxRichTextRange&,
                        wxRichTextObject*) override
    {
        return false;
    }
    wxString GetMenuLabel() const override { return "&Drawing"; }
};

// The application settings the writer configuration reads.
class SettingsHost : public qbBuildHost
{
public:
    // Answers by setting name, with an empty string for the names it does not know. The cursive
    // font list relies on that: no answer has to become an empty list.
    wxString GetAdvancedSettingString(const wxString& name) const override
    {
        if (name == "Font size mapping")
            return m_fontSizeMapping;
        // The blank after the comma is deliberate: the test expects the second name without it.
        if (name == "Serif fonts")
            return "Georgia, Times New Roman";
        if (name == "Monospace fonts")
            return "Courier New";
        return wxString();
    }
    // Eight sizes, one too many, so the first call has to ignore them. It is a plain member so
    // that a test can change the answer between two calls.
    wxString m_fontSizeMapping = "9,11,13,15,19,25,37,48";
};

class WriterSettingsTest : public ::testing::Test
{
protected:
    WriterSettingsTest() : m_configuration("Book", wxString())
    {
        // The builder reads the application settings through this pointer, so it has to be in
        // place before a test configures a writer.
        qbBuildHost::Set(&m_host);
        m_configuration.DefineOptions();
        m_configuration.SetFormatEnabled("epub", true);
        // The registry is handed this object; the fixture keeps a plain pointer just to look at
        // its options and does not delete it.
        m_drawing = new DrawingTemplate;
        m_templates.Add(m_drawing);
        // Called after Add, so that the index is built with the drawing template already in the
        // list.
        m_templates.BuildIndex();
    }
    // The host is a member and dies with the fixture, so the pointer must not outlast it into the
    // next test.
    ~WriterSettingsTest() override { qbBuildHost::Set(nullptr); }

    SettingsHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
    wxRichTextSpecialObjectTemplate* m_drawing;
    qbBuildConfiguration m_configuration;
    qbProject m_project;
    wxRichTextHTMLAdvHandler m_writer;
};

TEST_F(WriterSettingsTest, ProjectSettingsApplicationListsAndSharedImages)
{
    // A reference into the project, so the change made further down reaches the second call
    // without being stored again.
    ebEpubOptions& options = m_project.GetProjectData().m_epubOptions;
    options.m_emMMScaleFactor = 0.25;
    options.m_emPointScaleFactor = 11.0;
    options.m_customPPI = 150;
    options.m_useCustomPPI = true;
    m_project.GetProjectData().m_basicInfo.SetLanguage("de");
    wxImageFileRegistry writtenImages;

    // Cleared first, so that finding "Book" afterwards proves the call set it. The name is static,
    // which is why it is cleared again after the check.
    wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(wxString());
    EXPECT_TRUE(qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, m_writer, &writtenImages));
    // HTML objects are written for the configuration being built from now on.
    EXPECT_EQ("Book", wxRichTextHTMLObjectTemplate::GetCurrentConfiguration());
    wxRichTextHTMLObjectTemplate::SetCurrentConfiguration(wxString());
    EXPECT_EQ(0.25, m_writer.m_emsPerMM);
    EXPECT_EQ(11.0, m_writer.m_pointsPerEm);
    EXPECT_EQ(150, m_writer.m_pixelsPerInch);
    EXPECT_EQ("de", m_writer.m_language);
    // The writer holds this very registry and not a copy, so what it records is seen by the
    // caller.
    EXPECT_EQ(&writtenImages, m_writer.GetImageFileRegistry());
    // Eight sizes are not the seven the writer maps.
    EXPECT_EQ(8, m_writer.GetFontSizeMapping()[0]);
    // "Georgia, Times New Roman" is split at the comma only, giving two names and not four.
    ASSERT_EQ(2u, m_writer.m_serifFonts.GetCount());
    EXPECT_EQ("Times New Roman", m_writer.m_serifFonts[1]);
    EXPECT_EQ(1u, m_writer.m_monospaceFonts.GetCount());
    EXPECT_TRUE(m_writer.m_cursiveFonts.IsEmpty());
    EXPECT_NE(0, m_writer.GetFlags() & wxRICHTEXT_HANDLER_HTML_BOOK_BUILD);

    // Now seven sizes, which are accepted: the first becomes 9 where the call before kept 8.
    m_host.m_fontSizeMapping = "9,11,13,15,19,25,37";
    options.m_useCustomPPI = false;
    // A new writer, so that nothing checked below can be left over from the first call.
    wxRichTextHTMLAdvHandler other;
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, other, nullptr);
    EXPECT_EQ(9, other.GetFontSizeMapping()[0]);
    // m_customPPI is still 150; with its switch off the writer uses 96.
    EXPECT_EQ(96, other.m_pixelsPerInch);
    EXPECT_EQ(nullptr, other.GetImageFileRegistry());
}

// One writer is configured three times, on purpose: the mappings must appear with Epub 3 and be
// emptied again when sections are turned off, instead of lingering from the previous call.
TEST_F(WriterSettingsTest, SectionMappingsOnlyForEpub3WithSections)
{
    m_project.GetProjectData().m_accessibilitySettings.m_generateSections = true;
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, m_writer, nullptr);
    EXPECT_TRUE(m_writer.m_headingMappingPatterns.IsEmpty());

    m_configuration.SetString("Epub version", "3");
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, m_writer, nullptr);
    ASSERT_FALSE(m_writer.m_headingMappingPatterns.IsEmpty());
    EXPECT_EQ("Heading 1*", m_writer.m_headingMappingPatterns[0]);
    // Patterns and levels are parallel arrays, so entry 0 here belongs to the pattern checked
    // above.
    EXPECT_EQ(1, m_writer.m_headingMappingLevels[0]);
    // Character mappings are not sections.
    EXPECT_EQ(wxNOT_FOUND, m_writer.m_headingMappingPatterns.Index("Emphasis*"));

    m_project.GetProjectData().m_accessibilitySettings.m_generateSections = false;
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, m_writer, nullptr);
    EXPECT_TRUE(m_writer.m_headingMappingPatterns.IsEmpty());
}

TEST_F(WriterSettingsTest, ObjectTemplateSettingsStayAfterTheCall)
{
    // The options are looked for on this fixture's template, which is only meaningful while its
    // registry is the current one.
    if (wxRichTextSpecialObjectTemplates::GetCurrent() != &m_templates)
        GTEST_SKIP() << "another registry is the process's";
    m_configuration.SetBool("Generate media objects", false);
    m_configuration.SetString("SVG drawing method", "img");
    m_configuration.SetBool("Strip MathML namespace prefixes", true);
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, m_writer, nullptr);
    // Read from the class and not from m_writer: the setting is static and holds for writers made
    // later as well.
    EXPECT_FALSE(wxRichTextHTMLAdvHandler::GetGenerateMediaObjects());
    EXPECT_EQ("img", m_drawing->GetOptions().GetString("SVGMethod"));
    EXPECT_TRUE(m_drawing->GetOptions().GetBool("StripMathMLNamespacePrefixes"));
    // Compared with the option's own value, so the check holds whatever the default list of
    // formats is.
    EXPECT_EQ(m_configuration.GetString("Drawing object formats"),
              m_drawing->GetOptions().GetString("Formats"));

    // Checks the other direction and also leaves the static setting turned on for whatever runs
    // next.
    m_configuration.SetBool("Generate media objects", true);
    qbBookBuilder(m_project).ConfigureHTMLWriter(m_configuration, m_writer, nullptr);
    EXPECT_TRUE(wxRichTextHTMLAdvHandler::GetGenerateMediaObjects());
}

} // namespace
} // namespace quobe::test
