/*
 * Checks how a build configuration turns stored HTML options into the values used for output, and
 * how a project expands string table keys and names its lexicon files. The table-driven tests
 * store settings under their string names in a fresh configuration and then ask the getters that
 * resolve them, so no case sees what an earlier one stored. A setting of (auto) leaves the choice
 * to the enabled formats and the Epub version. Another stored value is returned as it stands,
 * except that Epub 3 widens the bare XHTML namespace.
 */
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

namespace {

const char* const kXhtml = "xmlns=\"http://www.w3.org/1999/xhtml\"";
const char* const kXhtmlEpub = "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\"";
// Adjacent literals are joined into one string, so the blank that ends each of the first two
// pieces is what separates the attributes. The comparison is exact, and a missing blank would fail
// it.
const char* const kEpub3 =
    "xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\" "
    "epub:prefix=\"z3998: http://www.daisy.org/z3998/2012/vocab/structure/#\" "
    "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\"";

} // namespace

TEST(HTMLOutputOptionsTest, EffectiveValuesFollowFormatsAndEpubVersion)
{
    struct Case
    {
        const char* name;
        const char* formats; // ids switched on besides Epub's default
        bool epub;
        const char* epubVersion;
        const char* useXHTML;
        const char* htmlVersion;
        const char* namespaces;
        const char* effectiveUseXHTML;
        const char* effectiveHTMLVersion;
        const char* effectiveNamespaces;
    };
    // (auto) for XHTML gives yes for Epub, Kindle and HTML, but one other format is enough for no,
    // as MP3 beside Epub shows. HTB turns the automatic HTML version into Simple. The Epub version
    // counts even while Epub is off: CHM with version 3 gets HTML 5 and the Epub 3 namespaces. A
    // stored HTML version of 4 stays 4 under Epub version 3.
    const Case cases[] = {
        {"Epub 2", "", true, "2", "(auto)", "(auto)", "(auto)", "yes", "4", kXhtml},
        {"Epub 3", "", true, "3", "(auto)", "(auto)", "(auto)", "yes", "5", kEpub3},
        {"Epub 3.0 counts as 3", "", true, "3.0", "(auto)", "(auto)", "(auto)", "yes", "5", kEpub3},
        {"Kindle", "mobi", false, "2", "(auto)", "(auto)", "(auto)", "yes", "4", kXhtml},
        {"HTML", "html", false, "2", "(auto)", "(auto)", "(auto)", "yes", "4", kXhtml},
        {"Epub and MP3", "mp3", true, "2", "(auto)", "(auto)", "(auto)", "no", "4", kXhtml},
        {"HTB", "htb", false, "2", "(auto)", "(auto)", "(auto)", "no", "Simple", kXhtml},
        {"CHM", "chm", false, "3", "(auto)", "(auto)", "(auto)", "no", "5", kEpub3},
        {"stored values win", "htb", false, "3", "yes", "4", "xmlns:x=\"y\"", "yes", "4", "xmlns:x=\"y\""},
        {"bare XHTML widened for Epub 3", "", true, "3", "(auto)", "(auto)", kXhtml, "yes", "5", kXhtmlEpub},
        {"bare XHTML kept for Epub 2", "", true, "2", "(auto)", "(auto)", kXhtml, "yes", "4", kXhtml},
        {"version below 2 reads as 2", "", true, "1", "(auto)", "(auto)", "(auto)", "yes", "4", kXhtml},
        {"empty version reads as 2", "", true, "", "(auto)", "(auto)", "(auto)", "yes", "4", kXhtml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration("C", "");
        // Epub is on in a new configuration, so it is set in both directions. Without this call
        // the Kindle, HTML, HTB and CHM rows would run with Epub beside their own format.
        configuration.SetFormatEnabled("epub", c.epub);
        if (*c.formats)
            configuration.SetFormatEnabled(c.formats, true);
        configuration.SetString("Epub version", c.epubVersion);
        configuration.SetString("Use XHTML", c.useXHTML);
        configuration.SetString("HTML version", c.htmlVersion);
        configuration.SetString("Namespaces", c.namespaces);
        EXPECT_EQ(c.effectiveUseXHTML, configuration.GetEffectiveUseXHTML());
        EXPECT_EQ(c.effectiveHTMLVersion, configuration.GetEffectiveHTMLVersion());
        EXPECT_EQ(c.effectiveNamespaces, configuration.GetEffectiveNamespaces());
    }
}

TEST(HTMLOutputOptionsTest, DocumentOutputOptionsHaveTheirDefaults)
{
    const qbBuildConfiguration configuration;
    EXPECT_EQ("UTF-8", configuration.GetContentEncoding());
    EXPECT_EQ("(none)", configuration.GetMathJaxScript());
    EXPECT_TRUE(configuration.GetGenerateTitleTag());
    EXPECT_TRUE(configuration.GetReplaceStringsInContent());
    EXPECT_FALSE(configuration.GetEnableViewport());
    EXPECT_EQ("600", configuration.GetPageWidth());
    EXPECT_EQ("915", configuration.GetPageHeight());
    EXPECT_EQ(80, configuration.GetLong("Image quality"));
    EXPECT_EQ(800, configuration.GetLong("Maximum image optimization width"));
    EXPECT_EQ("White", configuration.GetString("Flatten images"));
    EXPECT_EQ("Default Speech Profile", configuration.GetSpeechProfile());
}

TEST(HTMLOutputOptionsTest, BulletWidthFallsBackTo50)
{
    struct Case
    {
        const char* text;
        int width;
    };
    // Blanks around the number are dropped, so " 30 " gives 30. Zero, negative, empty and
    // non-numeric text all give 50. The rows for 72 and 30 prove that the text is read at all,
    // since 50 is also the fallback.
    for (const Case& c : {Case{"50", 50}, Case{"72", 72}, Case{" 30 ", 30}, Case{"0", 50}, Case{"-5", 50},
                          Case{"", 50}, Case{"wide", 50}}) {
        qbBuildConfiguration configuration;
        configuration.SetString("Bullet width", c.text);
        EXPECT_EQ(c.width, configuration.GetBulletWidthValue()) << c.text;
    }
}

TEST(HTMLOutputOptionsTest, SelfReferringEntriesEndWithoutRunningAway)
{
    wxStringTable cycle;
    cycle.SetString("X", "%Y%");
    cycle.SetString("Y", "%X%");
    const wxString cycled = qbProject::ExpandStringTableKeys(&cycle, "%X%", false);
    // Which of the two keys is left depends on where the expansion stops, so both are accepted.
    // What counts is that the call returns.
    EXPECT_TRUE(cycled == "%X%" || cycled == "%Y%") << cycled;

    // Each pass would double the text; the expansion stops long before memory runs out.
    wxStringTable doubling;
    doubling.SetString("D", "%D%%D%");
    const wxString grown = qbProject::ExpandStringTableKeys(&doubling, "%D%", false);
    // The bound is 2,097,152 characters. From the three characters of %D%, nineteen full doublings
    // give 3 * 524,288 = 1,572,864, and a twentieth would pass the bound with 3,145,728.
    EXPECT_LE(grown.length(), 2u * 1024 * 1024);
    EXPECT_TRUE(grown.StartsWith("%D%"));
}

TEST(HTMLOutputOptionsTest, EpubLexiconFileNames)
{
    qbProject project;
    auto& lexicons = project.GetProjectData().m_accessibilitySettings.m_lexicons;
    auto file = std::make_unique<qbEpubLexicon>();
    file->m_fileName = "names.pls";
    // The list owns its entries through unique pointers; after the move, file is null and must not
    // be used.
    lexicons.push_back(std::move(file));
    auto generated = std::make_unique<qbEpubLexicon>();
    // This entry has no file name, so its name is built from its position and language: index 1
    // counts as 2, which gives lexicon2-en-GB.pls.
    generated->m_type = 1;
    generated->m_language = "en-GB";
    lexicons.push_back(std::move(generated));
    EXPECT_EQ("names.pls", project.GetEpubLexiconFileName(0));
    EXPECT_EQ("lexicon2-en-GB.pls", project.GetEpubLexiconFileName(1));
    // An index past the end or below zero gives an empty name and does not reach into the list.
    EXPECT_EQ("", project.GetEpubLexiconFileName(2));
    EXPECT_EQ("", project.GetEpubLexiconFileName(-1));
}
