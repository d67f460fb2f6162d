/*
 * Exercises the bookkeeping a project keeps for a build, and the merging of its string tables with
 * the application-wide ones. The build state tests make the state dirty, start or reset a build,
 * and compare with the state of a new project; nested builds are told apart by a depth count. The
 * string table tests share a fixture whose tables overlap in some names, so the merged text shows
 * which table won. A lookup hands back its answer through a pointer, which may end at an existing
 * table, at the caller's target, or where it was before.
 */
#include "InMemoryProject.h"

#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::InMemoryProjectTest;

// Defines what a fresh state is for the tests here: empty maps, zero counters, no line spacing
// style. The footnote number stands apart from the counters because numbering starts at 1, so a
// reset that merely zeroed everything would fail.
void ExpectFreshState(const qbBuildState& state)
{
    EXPECT_TRUE(state.m_reportedTextColourStyles.empty());
    EXPECT_TRUE(state.m_reportedBackgroundStyles.empty());
    EXPECT_TRUE(state.m_contentFontNames.empty());
    EXPECT_TRUE(state.m_usedFontNames.empty());
    const int counters[] = {
        state.m_blankParagraphs,     state.m_lineSpacedParagraphs,   state.m_directlyFormattedParagraphs,
        state.m_styledParagraphs,    state.m_directlyFormattedSpans, state.m_textSpans,
        state.m_spansWithDirectFont, state.m_spansWithDirectSize,    state.m_spansOfStandardSize,
        state.m_spansSizedInPoints,  state.m_spansSizedInPixels,     state.m_listParagraphs,
        state.m_convertedTexts};
    for (int counter : counters)
        EXPECT_EQ(0, counter);
    EXPECT_TRUE(state.m_lineSpacingStyle.empty());
    EXPECT_EQ(1, state.m_nextFootnoteNumber);
}

// Changes some fields of each kind that ExpectFreshState looks at: maps, counters, the style name
// and the footnote number. The used font names and reported background styles are left out; the
// first test fills those through the project's own methods.
void Dirty(qbBuildState& state)
{
    state.m_reportedTextColourStyles["Red"] = "Red";
    state.m_contentFontNames["Arial"] = "Arial";
    state.m_blankParagraphs = 3;
    state.m_listParagraphs = 2;
    state.m_textSpans = 40;
    state.m_lineSpacingStyle = "Body";
    state.m_convertedTexts = 5;
    state.m_nextFootnoteNumber = 12;
}

using BuildStateTest = InMemoryProjectTest;

TEST_F(BuildStateTest, ANewProjectAndAResetStartFromTheSameState)
{
    ExpectFreshState(m_project.GetBuildState());
    // A project that has not run a build yet must not claim that its messages are complete.
    EXPECT_FALSE(m_project.AreBuildMessagesComplete());

    Dirty(m_project.GetBuildState());
    wxArrayString fonts;
    fonts.Add("Gentium");
    fonts.Add("Gentium Book");
    // The names are stored under themselves, name as key and as value. Indexing a missing key
    // would give an empty string, so comparing the value also proves that the entry was there.
    m_project.AddUsedNames(fonts);
    m_project.AddReportedBackgroundStyle("Shaded");
    EXPECT_EQ("Gentium Book", m_project.GetBuildState().m_usedFontNames["Gentium Book"]);
    EXPECT_EQ("Shaded", m_project.GetBuildState().m_reportedBackgroundStyles["Shaded"]);
    // Together with Dirty, the two calls above have put entries in all four maps, so this reset
    // has something to clear in each of them.
    m_project.ResetBuildLinkState();
    ExpectFreshState(m_project.GetBuildState());
}

// Follows the depth through nested builds. The first begin drops the old message and gives depth
// 1; the second gives depth 2 and keeps "outer", but still resets the state. Two ends later the
// list holds "outer" and "inner", and only then does it count as complete.
TEST_F(BuildStateTest, OnlyTheOutermostScopeClearsTheMessagesButEveryScopeResetsTheState)
{
    m_project.AddBuildMessage({ebEpubError::Warning, "left from an earlier build"});
    m_project.BeginBuildMessages();
    EXPECT_EQ(0u, m_project.GetBuildMessages().GetCount());
    EXPECT_EQ(0u, m_project.GetAllBuildMessages().GetCount());
    EXPECT_EQ(1, m_project.GetBuildMessageDepth());

    m_project.AddBuildMessage({ebEpubError::Error, "outer"});
    Dirty(m_project.GetBuildState());
    m_project.BeginBuildMessages();
    EXPECT_EQ(2, m_project.GetBuildMessageDepth());
    EXPECT_EQ(1u, m_project.GetBuildMessages().GetCount());
    EXPECT_EQ(1u, m_project.GetAllBuildMessages().GetCount());
    ExpectFreshState(m_project.GetBuildState());

    m_project.AddBuildMessage({ebEpubError::Tip, "inner"});
    m_project.EndBuildMessages();
    // This end only brings the depth from 2 to 1, so the outer build is still running.
    EXPECT_FALSE(m_project.AreBuildMessagesComplete());
    m_project.EndBuildMessages();
    EXPECT_TRUE(m_project.AreBuildMessagesComplete());
    EXPECT_EQ(2u, m_project.GetAllBuildMessages().GetCount());

    // A new outermost build withdraws the completeness and drops both messages of the last one.
    m_project.BeginBuildMessages();
    EXPECT_FALSE(m_project.AreBuildMessagesComplete());
    EXPECT_EQ(0u, m_project.GetAllBuildMessages().GetCount());
    m_project.EndBuildMessages();
}

// What the section checks rely on to tell a style's hard-wired colour once in a build: a style noted
// as reported stays noted, once, for the rest of the build and after it, and the next build starts
// with none.
TEST_F(BuildStateTest, AReportedStyleStaysNotedUntilTheNextBuildBegins)
{
    m_project.BeginBuildMessages();
    // The reference is kept across the second begin below, so the test relies on the state being
    // reset in place and not replaced by another object.
    auto& reported = m_project.GetBuildState().m_reportedBackgroundStyles;
    EXPECT_EQ(0u, reported.count("Shaded"));
    m_project.AddReportedBackgroundStyle("Shaded");
    m_project.AddReportedBackgroundStyle("Shaded");
    m_project.AddReportedBackgroundStyle("Boxed");
    // Three calls, but two distinct names: the repeated "Shaded" adds nothing.
    EXPECT_EQ(2u, reported.size());
    EXPECT_EQ(1u, reported.count("Shaded"));
    m_project.EndBuildMessages();
    EXPECT_EQ(1u, reported.count("Shaded")) << "a finished build keeps what it reported";

    m_project.BeginBuildMessages();
    EXPECT_TRUE(reported.empty());
    m_project.EndBuildMessages();
}

// Sets up overlapping tables: "A" is in both project tables with different values, and "SHARED" is
// in a project table and in the global one. Each overlap shows which side wins a merge.
class StringTableBuildingTest : public InMemoryProjectTest
{
protected:
    StringTableBuildingTest()
    {
        wxStringTable first("First");
        first.SetString("A", "first-a");
        first.SetString("SHARED", "project");
        wxStringTable second("Second");
        second.SetString("B", "second-b");
        second.SetString("A", "second-a");
        m_project.GetProjectData().m_stringTables.AddTable(first);
        m_project.GetProjectData().m_stringTables.AddTable(second);

        wxStringTable global("Global");
        global.SetString("SHARED", "global");
        global.SetString("G", "global-g");
        m_global.AddTable(global);
        qbProject::SetGlobalStringTables(&m_global);
    }
    // The project class holds just the address of m_global, in a static setting. This body runs
    // before the members are destroyed, so the address is withdrawn while the tables still exist,
    // and later tests start without them.
    ~StringTableBuildingTest() override { qbProject::SetGlobalStringTables(nullptr); }

    wxStringTables m_global;
};

// Writes the entries in index order, so one string comparison checks names, values and order
// together.
wxString Entries(const wxStringTable& table)
{
    wxString text;
    for (size_t i = 0; i < table.GetCount(); ++i)
        text += table.GetName(i) + "=" + table.GetValue(i) + ";";
    return text;
}

// Global entries go in first, then each project table in the order named. A later value replaces
// an earlier one in its old position: "First|Second" gives A=second-a in front, where First had
// put A, and B at the end. A single table that is found is handed back itself, without copying,
// while a list with "|" is merged even when only one of its names exists. Unknown names and
// "(none)" count as no table, and blanks around a name are ignored.
TEST_F(StringTableBuildingTest, TheNamedTablesMergeInTheirOrder)
{
    const struct
    {
        const char* project;
        const char* global;
        // "target", "First", "Global" or "unchanged".
        const char* result;
        // Compared only in the rows that expect "target".
        const char* entries;
    } cases[] = {
        {"Missing|Second", "", "target", "B=second-b;A=second-a;"},
        {"First", "Global", "target", "SHARED=project;G=global-g;A=first-a;"},
        {"First|Second", "", "target", "A=second-a;SHARED=project;B=second-b;"},
        {"First", "", "First", ""},
        {"  First  ", "(none)", "First", ""},
        {"(none)", "Global", "Global", ""},
        {"(none)", "(none)", "unchanged", ""},
        {"", "Nowhere", "unchanged", ""},
    };
    for (const auto& c : cases) {
        wxStringTable target;
        // The old entry tells whether the target was cleared: it must be gone after a merge and
        // still there when First is handed back directly.
        target.SetString("OLD", "stale");
        // A real address as the starting value separates "left alone" from "set to null".
        wxStringTable preset;
        const wxStringTable* result = &preset;
        // The call reports success in every row, even when no table was found; the pointer alone
        // tells the outcome.
        EXPECT_TRUE(m_project.BuildStringTable(target, result, c.project, c.global, false));
        const wxString expected = c.result;
        if (expected == "target") {
            EXPECT_EQ(&target, result) << c.project;
            EXPECT_EQ(c.entries, Entries(target)) << c.project;
        } else if (expected == "First") {
            EXPECT_EQ(m_project.GetProjectData().m_stringTables.FindTable("First"), result) << c.project;
            EXPECT_EQ("OLD=stale;", Entries(target));
        } else if (expected == "Global") {
            EXPECT_EQ(m_global.FindTable("Global"), result) << c.project;
        } else {
            EXPECT_EQ(&preset, result) << c.project;
        }
    }
}

TEST_F(StringTableBuildingTest, KeywordsComeFirstAndTablesOverrideThem)
{
    m_project.GetProjectData().m_basicInfo.SetTitle("The Long Road");
    wxStringTable target;
    const wxStringTable* result = nullptr;
    // No table is named, yet the keywords need a place of their own, so the result is the target.
    EXPECT_TRUE(m_project.BuildStringTable(target, result, "", "", true));
    EXPECT_EQ(&target, result);
    // Stops the test on a wrong count, since the checks below read entries 0 and 15.
    ASSERT_EQ(16u, target.GetCount());
    EXPECT_EQ("TITLE", target.GetName(0));
    EXPECT_EQ("The Long Road", target.GetValue(0));
    EXPECT_EQ("RELATION", target.GetName(15));

    wxStringTable overridden;
    wxStringTable title("Titles");
    title.SetString("TITLE", "Shorter");
    m_project.GetProjectData().m_stringTables.AddTable(title);
    m_project.BuildStringTable(overridden, result, "Titles", "Global", true);
    EXPECT_EQ("Shorter", overridden.GetString("TITLE"));
    EXPECT_EQ("global-g", overridden.GetString("G"));
    // 16 keywords plus SHARED and G from the global table make 18; TITLE replaces the keyword of
    // that name and adds no entry.
    EXPECT_EQ(18u, overridden.GetCount());
}

TEST_F(StringTableBuildingTest, AConfigurationNamesItsTables)
{
    qbBuildConfiguration configuration("Epub", "");
    configuration.SetString("Project string table", "First");
    configuration.SetString("Global string table", "Global");
    wxStringTable target;
    const wxStringTable* result = nullptr;
    EXPECT_TRUE(m_project.GetConfigurationStringTable(target, result, &configuration, false));
    EXPECT_EQ(&target, result);
    EXPECT_EQ("project", target.GetString("SHARED"));

    // The pointer still holds the target from the call above, which would hide what a null
    // configuration yields: success, but no table.
    result = nullptr;
    EXPECT_TRUE(m_project.GetConfigurationStringTable(target, result, nullptr, false));
    EXPECT_EQ(nullptr, result);
}

} // namespace
