/*
 * Checks how settings reach the HTML writer and the exported HTML header. Most tests build a fresh
 * wxRichTextHTMLAdvHandler, pass it to ConfigureHTMLContentHandler with an optional
 * qbBuildConfiguration and output flags, and read the outcome back through the getters. The font
 * size mapping comes by another path, from the installed qbDocumentOutputServices, so its test
 * installs a substitute and later removes it. The last test uses no handler: it attaches a
 * qbRichTextScrap to a qbProject and searches the written header for the encoding of the current
 * configuration.
 */
#include "documents/RichTextHTMLContent.h"
#include "foundation/AppFolders.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbRichTextScrap.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <gtest/gtest.h>

#include <wx/sstream.h>
#include <wx/txtstrm.h>

namespace {

// Every attribute flag but the font face.
const int kNoFontFace = 2147483643;

} // namespace

TEST(RichTextHTMLContentTest, WriterSetUpWithoutAConfiguration)
{
    // Only the bit of value 2 matters here. 0 and 9 (8 + 1) both have it clear and expect
    // 0x8000A0, while 2 expects 0x210A0.
    for (int outputFlags : {0, 2, 9}) {
        wxRichTextHTMLAdvHandler handler;
        ConfigureHTMLContentHandler(handler, nullptr, outputFlags);
        EXPECT_EQ((outputFlags & 2) ? 0x210A0 : 0x8000A0, handler.GetFlags()) << outputFlags;
        // With no configuration the mask stays full. A default configuration gives kNoFontFace
        // instead, so passing nullptr is not the same as passing an untouched configuration.
        EXPECT_EQ(0x7FFFFFFF, handler.GetCharacterAttributeMask());
        EXPECT_EQ(50, handler.GetBulletWidth());
        // The program's own folder for intermediate files, not the shared one of the system.
        EXPECT_EQ(GetTemporaryFolder(), handler.GetTemporaryFolder());
    }
}

TEST(RichTextHTMLContentTest, ConfigurationOptionsReachTheWriter)
{
    struct Case
    {
        const char* name;
        // A lambda converts to a plain function pointer only if it captures nothing, so a new case
        // must take all it needs from its parameter.
        void (*setUp)(qbBuildConfiguration&);
        void (*check)(const wxRichTextHTMLAdvHandler&);
    };
    const Case cases[] = {
        {"defaults",
         [](qbBuildConfiguration&) {},
         [](const wxRichTextHTMLAdvHandler& h) {
             // An untouched configuration adds 0x10000 to the flags expected without one, giving
             // 0x8100A0. Setting the JPEG conversion to "None" in the next case takes exactly that
             // bit away again.
             EXPECT_EQ(0x8000A0 | 0x10000, h.GetFlags());
             EXPECT_EQ("UTF-8", h.GetEncoding());
             // kNoFontFace is 0x7FFFFFFF less 4, so a single bit is cleared. Either font option
             // below, generating names or embedding fonts, brings it back.
             EXPECT_EQ(kNoFontFace, h.GetParagraphAttributeMask());
             EXPECT_EQ(kNoFontFace, h.GetCharacterAttributeMask());
             EXPECT_TRUE(h.GetFlattenImages());
             EXPECT_EQ("White", h.GetFlattenImagesSetting());
             EXPECT_EQ(80, h.GetImageQuality());
             EXPECT_EQ(-1, h.GetMaxImageWidth());
             EXPECT_EQ(800, h.GetMaxImageOptimizationWidth());
             EXPECT_EQ("Heading", h.GetHeadingStylePrefix());
             EXPECT_EQ("*Code*", h.GetCodeCharacterStyles());
             EXPECT_EQ("Heading*", h.GetNoHyphenationStyles());
             EXPECT_FALSE(h.GetConvertGIFToPNG());
             EXPECT_FALSE(h.GetMaxImageWidthIsPercentage());
         }},
        {"no JPEG conversion",
         [](qbBuildConfiguration& c) { c.SetString("Convert images to JPEG", "None"); },
         [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(0x8000A0, h.GetFlags()); }},
        {"GIF to PNG",
         [](qbBuildConfiguration& c) { c.SetString("Convert images to JPEG", "All, converting GIF to PNG"); },
         [](const wxRichTextHTMLAdvHandler& h) {
             // GIF conversion is reported by a getter of its own, so the flags equal those of the
             // default case.
             EXPECT_EQ(0x8000A0 | 0x10000, h.GetFlags());
             EXPECT_TRUE(h.GetConvertGIFToPNG());
         }},
        {"iBooks",
         [](qbBuildConfiguration& c) { c.SetBool("Optimize for iBooks", true); },
         [](const wxRichTextHTMLAdvHandler& h) {
             // The option adds one bit to the defaults, 0x8100A0 + 0x80000 = 0x8900A0, and leaves
             // the font face masked out.
             EXPECT_EQ(0x8000A0 | 0x10000 | 0x80000, h.GetFlags());
             EXPECT_EQ(kNoFontFace, h.GetCharacterAttributeMask());
         }},
        {"font names kept when generated",
         [](qbBuildConfiguration& c) { c.SetBool("Generate font names", true); },
         [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(0x7FFFFFFF, h.GetCharacterAttributeMask()); }},
        {"font names kept when embedded",
         [](qbBuildConfiguration& c) { c.SetBool("Embed fonts", true); },
         [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(0x7FFFFFFF, h.GetParagraphAttributeMask()); }},
        {"no flattening",
         [](qbBuildConfiguration& c) { c.SetString("Flatten images", "(none)"); },
         [](const wxRichTextHTMLAdvHandler& h) { EXPECT_FALSE(h.GetFlattenImages()); }},
        {"empty flattening",
         [](qbBuildConfiguration& c) { c.SetString("Flatten images", ""); },
         [](const wxRichTextHTMLAdvHandler& h) { EXPECT_FALSE(h.GetFlattenImages()); }},
        {"percentages and limits",
         [](qbBuildConfiguration& c) {
             // The unit does not change the number: 90 is read back as 90, and a separate getter
             // tells that it is a percentage.
             c.SetString("Maximum image width units", "Percentage");
             c.SetLong("Maximum image width", 90);
             c.SetLong("Maximum image height", 1200);
         },
         [](const wxRichTextHTMLAdvHandler& h) {
             EXPECT_TRUE(h.GetMaxImageWidthIsPercentage());
             EXPECT_EQ(90, h.GetMaxImageWidth());
             EXPECT_EQ(1200, h.GetMaxImageHeight());
         }},
        {"bullet width 0 becomes 50",
         [](qbBuildConfiguration& c) { c.SetString("Bullet width", "0"); },
         [](const wxRichTextHTMLAdvHandler& h) { EXPECT_EQ(50, h.GetBulletWidth()); }},
        {"text options",
         [](qbBuildConfiguration& c) {
             c.SetString("Content encoding", "ISO-8859-1");
             // Numeric options may be stored as strings; "64" and "2" must arrive as the integers
             // 64 and 2.
             c.SetString("Bullet width", "64");
             c.SetString("Font size adjustment", "2");
             c.SetString("HTML left margin", "3%");
             c.SetString("HTML bottom margin", "1em");
             c.SetString("Thin space entity", "&#8201;");
             c.SetBool("Add thin spaces around punctuation", true);
             c.SetBool("Use div tag", true);
             c.SetString("Font substitutions", "Arial: Deja Vu Sans");
         },
         [](const wxRichTextHTMLAdvHandler& h) {
             EXPECT_EQ("ISO-8859-1", h.GetEncoding());
             EXPECT_EQ(64, h.GetBulletWidth());
             EXPECT_EQ(2, h.GetFontSizeAdjustment());
             EXPECT_EQ("3%", h.GetLeftMargin());
             // The right margin is left unset above, so it must stay empty although its neighbours
             // are filled in.
             EXPECT_EQ("", h.GetRightMargin());
             EXPECT_EQ("1em", h.GetBottomMargin());
             EXPECT_EQ("&#8201;", h.GetThinSpaceEntity());
             EXPECT_TRUE(h.GetAddThinSpaces());
             EXPECT_TRUE(h.GetUseDivTag());
             EXPECT_EQ("Arial: Deja Vu Sans", h.GetFontSubstitutions());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects are made anew for each case, so an option set by one case cannot satisfy
        // the checks of the next.
        qbBuildConfiguration configuration;
        c.setUp(configuration);
        wxRichTextHTMLAdvHandler handler;
        ConfigureHTMLContentHandler(handler, &configuration, 0);
        c.check(handler);
    }
}

TEST(RichTextHTMLContentTest, MediaObjectSwitchFollowsTheConfiguration)
{
    qbBuildConfiguration configuration;
    // The switch is read through the class, not through a handler, so it outlives each round's
    // handler. Going from false to true shows that a later setup overwrites the earlier value.
    for (bool generate : {false, true}) {
        configuration.SetBool("Generate media objects", generate);
        wxRichTextHTMLAdvHandler handler;
        ConfigureHTMLContentHandler(handler, &configuration, 0);
        EXPECT_EQ(generate, wxRichTextHTMLAdvHandler::GetGenerateMediaObjects());
    }
}

TEST(RichTextHTMLContentTest, FontSizeMappingNeedsExactlySevenNumbers)
{
    struct Case
    {
        const char* setting;
        bool taken;
    };
    // Stands in for the program's services and returns whatever the loop last put into its string.
    struct Settings : qbDocumentOutputServices
    {
        wxString GetFontSizeMapping() override { return setting; }
        wxString setting;
    } services;
    // Install receives the address of a local object, which must not stay installed once this
    // function is over.
    qbDocumentOutputServices::Install(&services);
    // A reference, so that assigning to it changes what the installed object answers on the next
    // setup.
    wxString& setting = services.setting;
    for (const Case& c : {Case{"7, 9, 11, 13, 17, 23, 35", true}, Case{"7,9,11,13,17,23", false},
                          Case{"7,9,11,13,17,23,35,40", false}, Case{"", false}}) {
        SCOPED_TRACE(c.setting);
        setting = c.setting;
        wxRichTextHTMLAdvHandler handler;
        ConfigureHTMLContentHandler(handler, nullptr, 0);
        const wxArrayInt& mapping = handler.GetFontSizeMapping();
        // The count is asserted first because the lines below index the array. A refused setting
        // still leaves seven entries.
        ASSERT_EQ(7u, mapping.GetCount());
        // A list of six, eight or no numbers is dropped as a whole, and the handler's own mapping,
        // running from 8 to 36, remains. The accepted list runs from 7 to 35 and shows that blanks
        // after the commas do no harm.
        EXPECT_EQ(c.taken ? 7 : 8, mapping[0]);
        EXPECT_EQ(c.taken ? 35 : 36, mapping[6]);
    }
    qbDocumentOutputServices::Install(nullptr);
}

TEST(RichTextHTMLContentTest, ExportHeaderTakesTheCurrentConfigurationsEncoding)
{
    qbProject project;
    qbRichTextScrap document("Notes");
    document.SetProject(&project);
    auto header = [&document] {
        wxStringOutputStream out;
        {
            // The inner block ends the text stream before the string is read, so nothing it still
            // holds is missing from the result.
            wxTextOutputStream text(out);
            // An ASSERT would not compile here: it returns without a value, and this lambda
            // returns a string.
            EXPECT_TRUE(document.WriteHtmlHeader(text));
        }
        return out.GetString();
    };
    // The project has no current configuration yet, so the header falls back to utf-8.
    EXPECT_NE(wxString::npos, header().find("charset=utf-8\">\n"));

    qbBuildConfiguration configuration("Latin", "");
    configuration.SetString("Content encoding", "ISO-8859-1");
    project.GetProjectData().m_configurations.AddConfiguration(configuration);
    project.SetCurrentConfigurationIndex(0);
    EXPECT_NE(wxString::npos, header().find("charset=ISO-8859-1\">\n"));

    // The encoding is escaped for use inside a quoted attribute: the quote becomes &quot; and the
    // angle brackets &gt; and &lt;. Unescaped, the value would close the attribute and start a
    // tag. The change goes through the project's own item, not the local configuration.
    project.GetProjectData().m_configurations.GetItem(0)->SetString("Content encoding", "x\"><b>");
    EXPECT_NE(wxString::npos, header().find("charset=x&quot;&gt;&lt;b&gt;\">\n"));

    // With index -1 none is current, so the fallback returns although the configuration is still
    // in the project.
    project.SetCurrentConfigurationIndex(-1);
    EXPECT_NE(wxString::npos, header().find("charset=utf-8\">\n"));
    // Detaches the document while the project it points to is still alive.
    document.SetProject(nullptr);
}
