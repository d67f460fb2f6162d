// The tips and warnings a compile gives once the book is made, from what the preparation counted:
// the thresholds of the formatting tips, embedded fonts the text never names, and fixed-layout page
// settings that readers will not honour.

#include "BuildTestSupport.h"
#include "build/BuildSummaryChecks.h"
#include "project/InMemoryProject.h"

#include "documents/qbFontDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace quobe::test;

// Feeds hand-made counts, font names and settings to the checks that follow a build, then compares
// the messages they leave in the project. No book is built: each test writes the build state or
// the configuration itself and calls one report function. The host answers yes to every on/off
// setting and returns the caller's fallback for a number that has no entry in its map. Messages
// pile up in the project until they are cleared, so a test that reports twice must either clear
// them or know that the first call added none.
class ThresholdHost : public RecordingHost
{
public:
    bool GetAdvancedSettingBool(const wxString&) const override { return true; }
    long GetAdvancedSettingLong(const wxString& name, long fallback) const override
    {
        const auto found = longs.find(name);
        return found == longs.end() ? fallback : found->second;
    }
    std::map<wxString, long> longs;
};

class BuildSummaryChecksTest : public InMemoryProjectTest
{
protected:
    BuildSummaryChecksTest() : m_configuration("Book", "")
    {
        qbBuildHost::Set(&m_host);
        m_project.EnsureRootFolders();
        m_project.EnsureResourcesFolder(true);
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
    }
    // The host is a member of the fixture, so the global pointer to it is cleared before it is
    // destroyed.
    ~BuildSummaryChecksTest() override { qbBuildHost::Set(nullptr); }

    // Collects only the message texts, in the order they were reported; tips and document IDs have
    // to be read from the messages themselves.
    std::vector<wxString> Texts()
    {
        std::vector<wxString> texts;
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    // The font is marked for embedding but no font file is supplied. Calling this twice with one
    // family makes two documents that share it, as two faces of a family would.
    qbFontDocument* Font(const wxString& family)
    {
        auto* font = Add<qbFontDocument>(m_project.GetResourcesFolder(), family);
        font->GetProperties().SetFamily(family);
        font->GetProperties().SetEmbed(true);
        return font;
    }

    ThresholdHost m_host;
    qbBuildConfiguration m_configuration;
};

TEST_F(BuildSummaryChecksTest, FormattingTipsAppearOnlyBeyondTheirThresholds)
{
    struct Case
    {
        int blank;
        int direct;
        int styled;
        std::vector<wxString> expected;
    };
    // Blank paragraphs bring a tip at 20 but not at 19. Direct formatting is judged by its share
    // of direct and styled paragraphs together: 10 of 20 is 50% and stays silent, while 11 of 20
    // is 55.0% and is reported.
    const Case cases[] = {
        {19, 10, 10, {}},
        {20, 10, 10, {"TIP (Quobe): this project has 20 blank paragraphs."}},
        {0, 11, 9, {"TIP (Quobe): 11 (55.0%) of the paragraphs in this project were directly formatted."}},
    };
    for (const Case& c : cases) {
        // Both the messages and the counts outlast a pass of the loop, so each case clears them to
        // stand alone.
        m_project.GetAllBuildMessages().Clear();
        qbBuildState& state = m_project.GetBuildState();
        state.Reset();
        state.m_blankParagraphs = c.blank;
        state.m_directlyFormattedParagraphs = c.direct;
        state.m_styledParagraphs = c.styled;
        ReportFormattingStatistics(m_project, m_configuration, false);
        EXPECT_EQ(c.expected, Texts()) << c.blank << " " << c.direct;
    }
}

TEST_F(BuildSummaryChecksTest, TextSizesAreJudgedByTheKindOfBook)
{
    qbBuildState& state = m_project.GetBuildState();
    state.m_textSpans = 4;
    state.m_spansOfStandardSize = 4;
    state.m_spansSizedInPoints = 4;
    ReportFormattingStatistics(m_project, m_configuration, false);
    // All four spans have a standard size, so points bring no message in a book that is not fixed
    // layout. This also leaves the list empty for the next call.
    EXPECT_TRUE(Texts().empty());
    // A fixed-layout page must size its text in pixels, whatever the size.
    ReportFormattingStatistics(m_project, m_configuration, true);
    // The same counts now give one warning: 4 of 4 spans in points is 100.0%, and none in pixels
    // is 0.0%.
    EXPECT_EQ(std::vector<wxString>{"WARNING (Quobe): 4 (100.0%) of the text spans in this fixed layout project had "
                                    "a text size expressed in points, 0 (0.0%) in pixels."},
              Texts());
}

TEST_F(BuildSummaryChecksTest, AnEmbeddedFontTheTextNeverNamesIsReportedWithWhatMayExplainIt)
{
    m_configuration.SetBool("Embed fonts", true);
    qbFontDocument* spaced = Font("Garden Sans");
    // A second document of the same family must not add a second warning; the expected total of
    // three messages depends on this.
    Font("Garden Sans");
    Font("Garden Serif");
    Font("Body Face");
    // Each entry maps a name used in the text to an embedded family. "Body Text" is among the
    // content fonts below, so Body Face counts as referenced; "Bdy Font" is not, so Garden Serif
    // stays unreferenced and the tip points to that entry.
    m_configuration.SetString("Font substitutions", "Bdy Font: Garden Serif; Body Text: Body Face");
    qbBuildState& state = m_project.GetBuildState();
    // The text names the family without its space, which does not count as a reference but is
    // close enough for the tip to mention spaces.
    state.m_contentFontNames["GardenSans"] = "GardenSans";
    state.m_contentFontNames["Body Text"] = "Body Text";
    ReportEmbeddedFonts(m_project, m_configuration);
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(3u, messages.GetCount()) << ::testing::PrintToString(Texts());
    EXPECT_EQ("WARNING (Quobe): the embedded font Garden Sans was not referenced in your book.", messages.Item(0).GetText());
    EXPECT_TRUE(messages.Item(0).GetTip().Contains("only spaces differentiate")) << messages.Item(0).GetTip();
    // Of the two Garden Sans documents, the warning carries the ID of the first.
    EXPECT_EQ(spaced->GetId(), messages.Item(0).GetDocumentId());
    EXPECT_EQ("WARNING (Quobe): the embedded font Garden Serif was not referenced in your book.",
              messages.Item(1).GetText());
    EXPECT_TRUE(messages.Item(1).GetTip().Contains("The font name 'Bdy Font' in your font substitutions"))
        << messages.Item(1).GetTip();
    // Body Face is reached through its substitution; the families are not installed here.
    EXPECT_TRUE(messages.Item(2).GetText().StartsWith("TIP (Quobe): the following embedded fonts were not installed"))
        << messages.Item(2).GetText();
    // The list names each family once, in the order added, and includes Body Face although the
    // text does reach it.
    EXPECT_TRUE(messages.Item(2).GetText().EndsWith("Garden Sans, Garden Serif, Body Face"))
        << messages.Item(2).GetText();
}

TEST_F(BuildSummaryChecksTest, FixedLayoutPageSettingsThatReadersRefuseAreWarnedAbout)
{
    m_configuration.SetString("Epub version", "2");
    m_configuration.SetString("Pages per spread", "One");
    m_configuration.SetString("Orientation lock", "Landscape");
    // A width of 600 against a height of 800 is portrait, which contradicts the landscape lock
    // with one page per spread.
    m_configuration.SetString("Page width", "600");
    m_configuration.SetString("Page height", "800");
    ReportFixedLayoutSettings(m_project, m_configuration);
    EXPECT_EQ((std::vector<wxString>{
                  "WARNING (Quobe): you specified landscape orientation and one page per spread in this "
                  "configuration, but the page width and height specified in the configuration has a portrait "
                  "orientation (600x800). You may need to double the 'Page width' setting in your configuration.",
                  "WARNING (Quobe): for fixed layout books, set Epub version to 3 in your configuration for maximum "
                  "compatibility."}),
              Texts());
    m_project.GetAllBuildMessages().Clear();
    m_configuration.SetString("Epub version", "3");
    // At 1600 by 800 the page is landscape and agrees with the lock, and version 3 removes the
    // other warning, so nothing is left to report.
    m_configuration.SetString("Page width", "1600");
    ReportFixedLayoutSettings(m_project, m_configuration);
    EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

} // namespace
