/*
 * Checks how the project's navigation map, whose targets are document numbers with optional
 * anchors, becomes the book's map of file names. Tests add entries to m_projectMap, call Build,
 * and compare the "title=source" strings it makes from m_bookMap. Warnings are read from the
 * project's build messages, which stay there from one build to the next. The last test also checks
 * the rule that decides whether a section belongs to a build.
 */
#include "project/InMemoryProject.h"

#include "build/BookNavigationMap.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebNavMap.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

namespace {

class BookNavigationMapTest : public quobe::test::InMemoryProjectTest
{
protected:
    BookNavigationMapTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_chapter = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter 1");
        m_chapter->SetOutputFileName("chapter1.xhtml");
        m_second = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter 2");
        m_second->SetOutputFileName("chapter2.xhtml");
        m_configuration.SetAllFormatsEnabled(false);
        // Epub is the one format switched on, which is what lets a section that excludes "epub"
        // drop out of the map.
        m_configuration.SetFormatEnabled("epub", true);
    }

    wxString Id(qbTextSectionScrap* section) const { return wxString::Format("%d", section->GetId()); }

    // The source is a document number, optionally followed by a comma and a bookmark, as in
    // "12,intro". Other text is accepted as it is.
    void AddEntry(const wxString& title, const wxString& source, int level = 1)
    {
        m_projectMap.AddItem(ebNavMapItem(level, title, source));
    }

    wxArrayString Build(bool checkDuplicates = true, bool suffix = false,
                        const wxStringToStringHashMap* fileMap = nullptr)
    {
        // A failed expectation here does not stop the test, so the list below is still made from
        // whatever the map holds.
        EXPECT_TRUE(BuildBookNavigationMap(checkDuplicates, m_project, m_configuration, m_projectMap,
                                           m_bookMap, suffix, fileMap));
        wxArrayString sources;
        for (size_t i = 0; i < m_bookMap.GetCount(); ++i)
            sources.Add(m_bookMap.GetItem(i).m_title + "=" + m_bookMap.GetItem(i).m_source);
        return sources;
    }

    qbBuildConfiguration m_configuration;
    qbTextSectionScrap* m_chapter;
    qbTextSectionScrap* m_second;
    ebNavMap m_projectMap;
    ebNavMap m_bookMap;
};

TEST_F(BookNavigationMapTest, DocumentTargetsBecomeFileNamesWithAnchors)
{
    AddEntry("One", Id(m_chapter));
    AddEntry("Intro", Id(m_chapter) + ",intro", 2);
    // The space and the "<" cannot stay in the anchor and each becomes an underscore: "a b<c"
    // gives "a_b_c".
    AddEntry("Odd", Id(m_second) + ",a b<c");
    // The comma in an address does not start a bookmark, because the text before it is not a
    // document number.
    AddEntry("Web", "https://example.com/x,y");
    AddEntry("Plain", "not a number");
    AddEntry("Empty", "");
    // A number that belongs to no document drops the entry, so seven entries give six items, and
    // no message is reported for it.
    AddEntry("Gone", "99999");
    // Build must empty the book's map before filling it. If this item survived, the count would be
    // seven and "One" would not come first.
    m_bookMap.AddItem(ebNavMapItem(1, "Stale", "old.xhtml"));

    const wxArrayString sources = Build();
    const wxString expected[] = {"One=chapter1.xhtml",       "Intro=chapter1.xhtml#intro",
                                 "Odd=chapter2.xhtml#a_b_c", "Web=https://example.com/x,y",
                                 "Plain=not a number",       "Empty="};
    ASSERT_EQ(WXSIZEOF(expected), sources.GetCount());
    for (size_t i = 0; i < WXSIZEOF(expected); ++i)
        EXPECT_EQ(expected[i], sources[i]) << i;
    // Item 1 is "Intro", added at level 2. The level passes through unchanged.
    EXPECT_EQ(2, m_bookMap.GetItem(1).m_level);
    EXPECT_EQ(0u, m_project.GetAllBuildMessages().GetCount());
}

TEST_F(BookNavigationMapTest, AnchorSuffixFileMapAndBookmarkFiles)
{
    AddEntry("One", Id(m_chapter));
    AddEntry("Intro", Id(m_chapter) + ",intro");
    AddEntry("Two", Id(m_second) + ",moved");
    // Records that the bookmark "moved" now lies in another file than the start of its section.
    // The link must name that file, not chapter2.xhtml.
    m_project.GetLinkResolutionContext().SetBookmarkFileName(m_second->GetId(), "moved",
                                                             "chapter2_split.xhtml");
    wxStringToStringHashMap fileMap;
    // The key is the section's output file name and the value is the file that takes its place in
    // the link.
    fileMap["chapter1.xhtml"] = "merged.xhtml";

    const wxArrayString plain = Build(true, true);
    // With the suffix on, the section number is added to the anchor. For a section numbered 12, a
    // target without a bookmark ends in "#_12" and the bookmark "intro" becomes "#intro_12".
    EXPECT_EQ("One=chapter1.xhtml#_" + Id(m_chapter), plain[0]);
    EXPECT_EQ("Intro=chapter1.xhtml#intro_" + Id(m_chapter), plain[1]);
    EXPECT_EQ("Two=chapter2_split.xhtml#moved_" + Id(m_second), plain[2]);

    // The same project map is built again into the same book map, now with the file map. The file
    // name changes and the anchors stay as they were.
    const wxArrayString merged = Build(true, true, &fileMap);
    EXPECT_EQ("One=merged.xhtml#_" + Id(m_chapter), merged[0]);
    EXPECT_EQ("Intro=merged.xhtml#intro_" + Id(m_chapter), merged[1]);
}

TEST_F(BookNavigationMapTest, DuplicatesAreWarnedAndKept)
{
    AddEntry("Intro", Id(m_chapter) + ",intro");
    // Shares the file with the other two but has no anchor, so it counts as a different target and
    // causes no warning.
    AddEntry("Whole", Id(m_chapter));
    AddEntry("Again", Id(m_chapter) + ",intro");

    // The repeated target is reported but not removed: all three items stay, with a single
    // warning.
    EXPECT_EQ(3u, Build().GetCount());
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(1u, messages.GetCount());
    const ebEpubError& message = messages.Item(0);
    EXPECT_EQ(ebEpubError::Warning, message.GetSeverity());
    // The later item is named first and the earlier one it repeats second, each as its title, "#"
    // and the bookmark.
    EXPECT_EQ(
        "WARNING (Quobe): navigation map item 'Again#intro' points to the same target as 'Intro#intro'.",
        message.GetText());
    EXPECT_TRUE(message.GetUntranslatedText().EndsWith(
        "navigation map item 'Again#intro' points to the same target as 'Intro#intro'."));
    EXPECT_TRUE(message.GetTip().EndsWith(" See also KB0358."));
    EXPECT_EQ(3u, message.GetLinks().GetCount());

    // The HTML book does not check.
    m_project.GetAllBuildMessages().Clear();
    // Both message lists are emptied, so the zero below speaks for the second build alone.
    m_project.GetBuildMessages().Clear();
    EXPECT_EQ(3u, Build(false).GetCount());
    EXPECT_EQ(0u, m_project.GetAllBuildMessages().GetCount());
}

TEST_F(BookNavigationMapTest, ExcludedSectionsDropOutInOrder)
{
    auto* draft = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Draft");
    draft->SetOutputFileName("draft.xhtml");
    // Matched by the "Exclude sections matching tags" setting made below.
    draft->GetProperties().m_sectionTags = "draft";
    auto* printOnly = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Print");
    printOnly->SetOutputFileName("print.xhtml");
    printOnly->GetProperties().m_excludedFormats.Add("epub");
    // Gets no output file name, unlike the other sections, so there is no file its entry could
    // point to.
    auto* unnamed = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Unnamed");
    m_configuration.SetString("Exclude sections matching tags", "draft");

    AddEntry("One", Id(m_chapter));
    AddEntry("Draft", Id(draft));
    AddEntry("Print", Id(printOnly));
    AddEntry("Unnamed", Id(unnamed));
    AddEntry("Two", Id(m_second));
    const wxArrayString sources = Build();
    // Three of the five entries drop out for three different reasons: a tag, an excluded format
    // and a missing file name. The two left keep their order.
    ASSERT_EQ(2u, sources.GetCount());
    EXPECT_EQ("One=chapter1.xhtml", sources[0]);
    EXPECT_EQ("Two=chapter2.xhtml", sources[1]);

    EXPECT_TRUE(IsSectionIncludedInBuild(m_configuration, *m_chapter));
    EXPECT_FALSE(IsSectionIncludedInBuild(m_configuration, *draft));
    EXPECT_FALSE(IsSectionIncludedInBuild(m_configuration, *printOnly));
    // The exclusion depends on the formats being built: with odt in place of epub, the section
    // that excludes only epub is back in.
    m_configuration.SetFormatEnabled("epub", false);
    m_configuration.SetFormatEnabled("odt", true);
    EXPECT_TRUE(IsSectionIncludedInBuild(m_configuration, *printOnly));
}

} // namespace
