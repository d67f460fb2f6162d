/*
 * Checks how a build configuration is filled in from the name of a format or preset. A table
 * gives, for each name, the formats that must be switched on and a sample of the values that must
 * be set, and a fresh configuration is compared with each row. The other tests pass a name that
 * does not exist, an identifier that is already set, and project data whose Epub options and
 * project name flow into the result.
 */
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbQuobeProjectData.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct FormatCase
{
    // Passed to InitialiseForFormat and expected back from GetName, so a preset such as "Lulu
    // Epub" stands here and not the id of its format.
    const char* name;
    // Ids of the formats that must be on. All other registered formats must be off, so an id left
    // out here makes the test fail.
    std::vector<const char*> formatsOn;
    // Option names with their expected values. This is a sample: an option that a row does not
    // list is not checked for it.
    std::map<std::string, wxString> strings;
    std::map<std::string, bool> bools;
};

// A fresh configuration set up for each format name or preset: the format switches and the values
// each kind of book needs, with the name (not the format's) in the name and the description.
TEST(ConfigurationForFormat, EachNameGetsItsFormatAndItsValues)
{
    const FormatCase cases[] = {
        {"Epub",
         {"epub"},
         {{"KF7 compatibility", "none"},
          {"Start page guide type", "other.reader-start-page"},
          {"Paragraph dimension units", "Em"},
          {"Styles for indent fix", ""},
          {"Drawing object formats", "drawing:svg;math:mathml;default:svg,bitmap"}},
         {{"Embed fonts", false},
          {"Optimize for iBooks", true},
          {"Generate iBooks XML", true},
          {"Kindle anchor optimization", false},
          {"Emulate small caps", true}}},
        {"Lulu Epub",
         {"epub"},
         {{"Book file name", "%FILENAME%_Lulu"}},
         {{"Force simple NavMap", true}, {"Generate iBooks XML", false}}},
        {"Epub 3", {"epub"}, {{"Epub version", "3"}, {"Book file name", "%FILENAME%_Epub3"}}, {}},
        {"Kindle",
         {"epub", "mobi"},
         {{"Book file name", "%FILENAME%_Kindle"},
          {"Start page guide type", "text"},
          {"Body CSS", "body { margin: 0 1pt }"},
          {"Convert images to JPEG", "None"}},
         {{"Embed fonts", true}, {"Optimize for Kindle", true}, {"Generate iBooks XML", false}}},
        {"OpenDocument",
         {"odt"},
         {{"Visible URLs", "Intelligent"},
          {"Flatten images", "White"},
          {"Paragraph dimension units", "Default"}},
         {{"Remove boxes containing tables", true}, {"Generate iBooks XML", false}}},
        {"Smashwords OpenDocument",
         {"odt"},
         {{"Book file name", "%FILENAME%_Smashwords"}},
         {{"Add chapter separators", true}, {"Use page styles", false}, {"Generate cover page", false}}},
        {"Text",
         {"txt"},
         {{"Book file name", "%FILENAME%_text"}, {"Blockquote paragraph styles", "Blockquote*"}},
         {}},
        {"HTML", {"html"}, {{"Book file name", "%FILENAME%_html"}, {"Book folder", "%FOLDER%"}}, {}},
        {"MP3", {"mp3"}, {{"Section file name", "%PROJECTFILENAME%-%SECTIONNUMBER%-%SECTIONNAME%"}}, {}},
        {"CBZ", {"cbz"}, {{"Section file name", "image-%SECTIONNUMBER%"}}, {{"Enable fixed layout", true}}},
    };
    const qbExportFormats& formats = qbExportFormats::Get();
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        ASSERT_TRUE(configuration.InitialiseForFormat(nullptr, nullptr, c.name, nullptr));
        EXPECT_EQ(c.name, configuration.GetName());
        EXPECT_EQ(wxString::Format("Configuration for building %s files", c.name),
                  configuration.GetDescription());
        // Runs over the registry and not over formatsOn, which also catches a preset that switches
        // on a format too many. For "Kindle" the expected value is true for epub and mobi and
        // false for the rest.
        for (size_t i = 0; i < formats.GetCount(); ++i) {
            const wxString id = formats[i].GetId();
            bool expected = false;
            // The second argument of IsSameAs turns case off, so the lower-case ids of the table
            // match however the registry spells them.
            for (const char* on : c.formatsOn)
                expected = expected || id.IsSameAs(on, false);
            EXPECT_EQ(expected, configuration.IsFormatEnabled(id)) << id;
        }
        for (const auto& [option, value] : c.strings)
            EXPECT_EQ(value, configuration.GetString(option)) << option;
        for (const auto& [option, value] : c.bools)
            EXPECT_EQ(value, configuration.GetBool(option)) << option;
        // The configuration is new and no row sets an identifier, so just the prefix of the one it
        // received is compared.
        EXPECT_TRUE(configuration.GetString("Identifier").StartsWith("urn:uuid:"));
    }
}

TEST(ConfigurationForFormat, AnUnknownNameChangesNothingAndAnIdentifierIsKept)
{
    qbBuildConfiguration configuration("Mine", "my own");
    // Copied before the call, so that IsEqual can show that a refused name leaves nothing half
    // set.
    const qbBuildConfiguration before(configuration);
    EXPECT_FALSE(configuration.InitialiseForFormat(nullptr, nullptr, "Papyrus", nullptr));
    EXPECT_TRUE(configuration.IsEqual(before));
    EXPECT_EQ("my own", configuration.GetDescription());

    // Present before the format is set up, so the urn:uuid identifier that a fresh configuration
    // receives must not replace it.
    configuration.SetString("Identifier", "urn:isbn:123");
    ASSERT_TRUE(configuration.InitialiseForFormat(nullptr, nullptr, "Epub", nullptr));
    EXPECT_EQ("urn:isbn:123", configuration.GetString("Identifier"));
}

TEST(ConfigurationForFormat, TheEpubOptionsOfTheDataAndItsProjectNameAreUsed)
{
    qbQuobeProjectData data;
    data.m_epubOptions.m_generateTitlePage = true;
    data.m_epubOptions.m_generateGuide = false;
    data.m_epubOptions.m_showCoverInNavMap = true;
    // Folder and extension are dropped: "/books/Novel.quobe" gives "Novel", and the book folder
    // becomes "%FOLDER%/Novel_html". Without project data the same preset gives plain "%FOLDER%",
    // as the table above expects.
    data.m_projectName = "/books/Novel.quobe";
    qbBuildConfiguration html;
    ASSERT_TRUE(html.InitialiseForFormat(&data, nullptr, "HTML", nullptr));
    EXPECT_TRUE(html.GetBool("Generate title page"));
    EXPECT_FALSE(html.GetBool("Generate guide"));
    EXPECT_TRUE(html.GetBool("Include cover in NavMap"));
    EXPECT_EQ("%FOLDER%/Novel_html", html.GetString("Book folder"));
}

} // namespace
