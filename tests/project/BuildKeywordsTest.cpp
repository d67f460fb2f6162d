/*
 * Checks how a build configuration turns %KEYWORD% markers into text for book paths and commands.
 * The values come from a clock, a metadata callback, a string table and the application folder.
 * The clock and the folder are static state of qbBuildConfiguration, so a test that sets them has
 * to put them back. One table-driven test runs the two calls that know the book's file; the later
 * tests use the plain expansion under another locale and with string tables that loop.
 */
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "support/DecimalCommaLocale.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <map>
#include <string>

namespace {

// A fixed "now" for the length of a test.
class FixedClock
{
public:
    // SetKeywordClock hands back the clock it replaces, and the lambda keeps its own copy of the
    // time.
    explicit FixedClock(const wxDateTime& now)
        : m_previous(qbBuildConfiguration::SetKeywordClock([now] { return now; }))
    {
    }
    // Also runs when an ASSERT leaves the test early, so the fixed time can't leak into other
    // tests.
    ~FixedClock() { qbBuildConfiguration::SetKeywordClock(m_previous); }

private:
    qbKeywordClock m_previous;
};

// The callback owns a copy of the map. A keyword without an entry gives an empty string, which is
// how "[%RIGHTS%]" becomes "[]".
qbKeywordMetadata Metadata(std::map<wxString, wxString> values)
{
    return [values](const wxString& keyword) {
        const auto found = values.find(keyword);
        return found == values.end() ? wxString() : found->second;
    };
}

struct Case
{
    const char* name;
    const char* folder;
    const char* file;
    // When empty, the test puts an identifier into the metadata instead.
    const char* identifier;
    const char* text;
    const char* expected;
};

// Folder and file name set the configured book path; the text goes through the file keywords
// when it is not empty, else the book path itself is the answer.
const Case kCases[] = {
    {"dated book name", "%FOLDER%\\Books", "%FILENAME%-%DATE%", "", "", "/work/Books/Novel-2024-03-01.epub"},
    {"extension always added", "%FOLDER%", "Novel.epub", "", "", "/work/Novel.epub.epub"},
    {"either separator becomes /", "%FOLDER%/a\\b", "%FILENAME%", "", "", "/work/a/b/Novel.epub"},
    {"no doubled separator", "%FOLDER%/Out/", "%FILENAME%", "", "", "/work/Out/Novel.epub"},
    {"metadata in the path", "%FOLDER%", "%AUTHOR% - %TITLE%", "", "", "/work/Ann Lee - Tides.epub"},
    {"post-compile command", "%FOLDER%/Books", "%FILENAME%", "", "cp %FOLDER%/%FILENAME%.%EXT% /out",
     "cp /work/Books/Novel.epub /out"},
    {"time", "%FOLDER%", "%FILENAME%", "", "%TIME%", "09 05"},
    {"identifier after its last colon", "%FOLDER%", "%FILENAME%", "", "%IDENTIFIER%", "1234-abcd"},
    {"the configuration's identifier", "%FOLDER%", "%FILENAME%", "isbn:978", "%IDENTIFIER%", "978"},
    {"lower-case keywords stay", "%FOLDER%", "%FILENAME%", "", "%title% %hero%", "%title% Ann"},
    {"unknown keywords stay", "%FOLDER%", "%FILENAME%", "", "%NOTHING%", "%NOTHING%"},
    {"empty metadata replaces by nothing", "%FOLDER%", "%FILENAME%", "", "[%RIGHTS%]", "[]"},
    {"application folder", "%FOLDER%", "%FILENAME%", "", "%APPDIR%/tools", "/opt/quobe/tools"},
};

TEST(BuildKeywordsTest, PathsAndCommandsExpandTheirKeywords)
{
    // 1 March 2024, 09:05:30. %DATE% gives 2024-03-01 and %TIME% gives "09 05", with a space for
    // the colon and no seconds.
    FixedClock clock(wxDateTime(1, wxDateTime::Mar, 2024, 9, 5, 30));
    qbBuildConfiguration::SetAppDir("/opt/quobe");
    wxStringTable table("Names");
    table.SetString("hero", "Ann");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        configuration.SetBookFolder(c.folder);
        configuration.SetBookFileName(c.file);
        configuration.SetIdentifier(c.identifier);
        std::map<wxString, wxString> values = {{"TITLE", "Tides"}, {"AUTHOR", "Ann Lee"}};
        // Only one source is filled per case: the metadata's "urn:uuid:1234-abcd" is cut to
        // "1234-abcd", or the configuration's "isbn:978" to "978".
        if (wxString(c.identifier).empty())
            values["IDENTIFIER"] = "urn:uuid:1234-abcd";
        const qbKeywordMetadata metadata = Metadata(values);
        const wxString standard = "/work/Novel.epub";
        if (wxString(c.text).empty())
            EXPECT_EQ(c.expected, configuration.GetBookFilePath(standard, metadata, &table));
        else
            EXPECT_EQ(c.expected, configuration.ExpandFileKeywords(c.text, standard, metadata, &table));
    }
    // Without metadata the identifier is the configuration's own.
    qbBuildConfiguration configuration;
    configuration.SetIdentifier("isbn:978");
    EXPECT_EQ("978", configuration.ExpandKeywords("%IDENTIFIER%", qbKeywordMetadata(), nullptr));
    // The folder is static, so it would otherwise stay set for the tests that run after this one.
    qbBuildConfiguration::SetAppDir(wxString());
}

TEST(BuildKeywordsTest, TheExpansionDoesNotDependOnTheLocale)
{
    FixedClock clock(wxDateTime(31, wxDateTime::Dec, 1999, 23, 59, 0));
    qbBuildConfiguration configuration;
    // The plain expansion is given no book path, so %FILENAME% has to survive.
    const wxString text = "%DATE% %TIME% %FILENAME%";
    const wxString expected = "1999-12-31 23 59 %FILENAME%";
    EXPECT_EQ(expected, configuration.ExpandKeywords(text, qbKeywordMetadata(), nullptr));
    quobe::test::DecimalCommaLocale locale;
    // Without a comma locale the second comparison would prove nothing, so a missing one fails the
    // test.
    ASSERT_TRUE(locale.IsActive()) << quobe::test::DecimalCommaLocale::MissingMessage();
    EXPECT_EQ(expected, configuration.ExpandKeywords(text, qbKeywordMetadata(), nullptr));
    // Numbers written into options keep their point too.
    configuration.SetMargins(10.5f, 0, 0, 0);
    EXPECT_EQ("10.50", configuration.GetString("Left margin"));
    configuration.SetFontSizeAdjustmentTenths(15);
    EXPECT_EQ("1.5", configuration.GetString("Font size adjustment"));
    EXPECT_EQ(15, configuration.GetFontSizeAdjustmentTenths());
}

TEST(BuildKeywordsTest, AStringTableEntryThatNamesItselfStopsWithAWarning)
{
    // Collects warning texts only, run together without a separator.
    struct Capture : wxLog
    {
        void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
        {
            if (level == wxLOG_Warning)
                warnings += text;
        }
        wxString warnings;
    };
    auto* capture = new Capture;
    wxLog* previous = wxLog::SetActiveTarget(capture);
    wxStringTable table("Loops");
    // Each pass adds one x and leaves the key in place: x%A%, xx%A%, xxx%A%. Some limit has to end
    // it, hence the bound on the length below.
    table.SetString("A", "x%A%");
    table.SetString("B", "%C%");
    table.SetString("C", "%B%");
    qbBuildConfiguration configuration;
    const wxString grown = configuration.ExpandKeywords("[%A%]", qbKeywordMetadata(), &table);
    EXPECT_TRUE(grown.StartsWith("[xxx"));
    EXPECT_LT(grown.length(), 200u);
    EXPECT_TRUE(capture->warnings.Contains("\"A\"")) << capture->warnings;
    // Keys that name each other in a ring end at once, the text unchanged.
    capture->warnings.clear();
    EXPECT_EQ("%B%", configuration.ExpandKeywords("%B%", qbKeywordMetadata(), &table));
    // Cleared so that the last check sees only what the plain text "Ann" causes.
    capture->warnings.clear();
    EXPECT_EQ("Ann", qbProject::ExpandStringTableKeys(&table, "Ann", true));
    EXPECT_TRUE(capture->warnings.empty());
    // The old target goes back before the delete, or wxLog would keep a pointer to a destroyed
    // object.
    wxLog::SetActiveTarget(previous);
    delete capture;
}

} // namespace
