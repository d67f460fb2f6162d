#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

TEST(BuildConfigurationTest, NewConfigurationHoldsTheDefaultsAndOnlyEpubIsOn)
{
    qbBuildConfiguration configuration("Default", "The default build configuration.");
    EXPECT_EQ("Default", configuration.GetName());
    EXPECT_TRUE(configuration.GetGenerateEpub());
    for (const char* id : {"mobi", "odt", "txt", "html", "mp3", "htb", "chm", "cbz", "dtb"})
        EXPECT_FALSE(configuration.IsFormatEnabled(id)) << id;
    EXPECT_EQ("%FOLDER%", configuration.GetString("Book folder"));
    EXPECT_EQ("Default Style Sheet", configuration.GetString("Style sheet"));
    EXPECT_EQ("(auto)", configuration.GetString("HTML file extension"));
    EXPECT_TRUE(configuration.GetBool("Generate NCX"));
    EXPECT_EQ(2, configuration.GetEpubVersionNumber());
    // Names are exact.
    EXPECT_EQ(nullptr, configuration.FindOption("generate ncx"));
    EXPECT_FALSE(configuration.GetBool("generate ncx"));
    configuration.SetBool("No such option", true);
    EXPECT_EQ(nullptr, configuration.FindOption("No such option"));
}

TEST(BuildConfigurationTest, FormatIdsIgnoreCaseAndKindleRulesCombineOptions)
{
    struct Case
    {
        const char* name;
        bool epub;
        bool kindle;
        bool optimiseForKindle;
        int kindleMode;
        bool kindleTarget;
        bool producesEpub;
    };
    const Case cases[] = {
        {"epub only", true, false, false, 0, false, true},
        {"epub for kindle", true, false, true, 0, true, true},
        {"optimised without epub", false, false, true, 0, false, false},
        {"kindle through the converter", false, true, false, 0, true, false},
        {"kindle made as epub", false, true, false, 2, true, true},
        {"nothing", false, false, false, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        configuration.SetFormatEnabled("EPUB", c.epub);
        configuration.SetFormatEnabled("Mobi", c.kindle);
        configuration.SetBool("Optimize for Kindle", c.optimiseForKindle);
        EXPECT_EQ(c.epub, configuration.GetBool("Generate Epub"));
        EXPECT_EQ(c.kindle, configuration.GetGenerateKindle());
        EXPECT_EQ(c.kindleTarget, configuration.IsKindleTarget());
        EXPECT_EQ(c.producesEpub, configuration.ProducesEpubFile(c.kindleMode));
    }
    qbBuildConfiguration configuration;
    EXPECT_FALSE(configuration.IsFormatEnabled("pdf"));
}

TEST(BuildConfigurationTest, EpubVersionIsReadFromTheStartOfTheTextAndNeverBelowTwo)
{
    const struct
    {
        const char* text;
        int version;
    } cases[] = {{"3", 3}, {" 3.0", 3}, {"1", 2}, {"", 2}, {"x3", 2}, {"99999999999999", 2}};
    for (const auto& c : cases) {
        qbBuildConfiguration configuration;
        configuration.SetString("Epub version", c.text);
        EXPECT_EQ(c.version, configuration.GetEpubVersionNumber()) << c.text;
    }
}

TEST(BuildConfigurationTest, CopiesAreIndependentAndEqualityIgnoresTheDescription)
{
    qbBuildConfiguration original("Kindle", "first");
    original.SetFormatEnabled("mobi", true);
    qbBuildConfiguration copy(original);
    copy.SetDescription("second");
    EXPECT_TRUE(copy.IsEqual(original));
    // The copy's lookups reach its own options.
    copy.SetBool("Generate Kindle", false);
    EXPECT_TRUE(original.GetGenerateKindle());
    EXPECT_FALSE(copy.IsEqual(original));
    copy = original;
    EXPECT_TRUE(copy.IsEqual(original));
    copy.SetName("kindle");
    EXPECT_FALSE(copy.IsEqual(original));

    qbBuildConfigurations list;
    list.AddConfiguration(original);
    list.AddConfiguration(qbBuildConfiguration("Default", ""));
    qbBuildConfigurations other(list);
    EXPECT_TRUE(other.IsEqual(list));
    other.GetItem(1)->SetString("Style sheet", "Other");
    EXPECT_FALSE(other.IsEqual(list));
    EXPECT_EQ(1, list.FindIndex("Default"));
    EXPECT_EQ(-1, list.FindIndex("default"));
    EXPECT_EQ(nullptr, list.FindConfiguration("default"));
    EXPECT_EQ(nullptr, list.GetItem(2));
    EXPECT_EQ(nullptr, list.GetItem(-1));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_FALSE(list.RemoveAt(5));
    ASSERT_EQ(1u, list.GetNames().size());
    EXPECT_EQ("Default", list.GetNames()[0]);
}

TEST(BuildConfigurationTest, ParagraphsAreKeptUnlessExcludedAndNotIncludedAgain)
{
    struct Case
    {
        const char* exclude;
        const char* include;
        bool textOutput;
        const char* name;
        bool kept;
    };
    const Case cases[] = {
        {"", "", false, "Heading 1", true},
        {"", "", true, "HTML", true},
        {"Note*, Draft", "", false, "Notes", false},
        {"Note*, Draft", "", false, "Draft", false},
        {"Note*, Draft", "", false, "Drafts", true},
        {"Note*", " Notes Kept ", false, "Notes Kept", true},
        {"*", "Body", false, "Body", true},
        {"*", "Body", false, "Heading", false},
        // Raw HTML never goes into text or OpenDocument books once anything is excluded.
        {"Note*", "HTML", false, "HTML", true},
        {"Note*", "HTML", true, "HTML", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%s / %s / %s", c.exclude, c.include, c.name));
        qbBuildConfiguration configuration;
        configuration.SetString("Paragraphs to exclude", c.exclude);
        configuration.SetString("Paragraphs to include", c.include);
        configuration.SetFormatEnabled("txt", c.textOutput);
        EXPECT_EQ(c.kept, configuration.KeepsParagraph(c.name));
    }
}

TEST(BuildConfigurationTest, BookPathTakesTheProjectFilesFolderNameAndExtension)
{
    const wxString sep(wxFILE_SEP_PATH);
    const wxString project = sep + "work" + sep + "Novel.quobe";
    struct Case
    {
        const char* folder;
        const char* name;
        wxString path;
    };
    const Case cases[] = {
        {"%FOLDER%", "%FILENAME%", sep + "work" + sep + "Novel.quobe"},
        {"%FOLDER%\\Books", "%FILENAME%-%EXT%", sep + "work" + sep + "Books" + sep + "Novel-quobe.quobe"},
        {"%FOLDER%/Out/", "Book", sep + "work" + sep + "Out" + sep + "Book.quobe"},
    };
    for (const Case& c : cases) {
        qbBuildConfiguration configuration;
        configuration.SetString("Book folder", c.folder);
        configuration.SetString("Book file name", c.name);
        EXPECT_EQ(c.path, configuration.GetBookPathForProject(project)) << c.folder;
    }
}

} // namespace
