/*
 * Checks what becomes of links whose bookmark does not exist. The first test fills a
 * qbBookmarkRegistry by hand and reads it back. The fixture builds a project with two chapters and
 * a draft, registers one bookmark in the second chapter and sets up an EPUB configuration that
 * leaves the draft out. Its test adds references and lets ReportMissingBookmarks hold them against
 * the registry, the project and the configuration. The results are read from the project's build
 * messages, whose order follows the references that fail.
 */
#include "project/InMemoryProject.h"

#include "build/MissingBookmarks.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbBookmarkRegistry.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

namespace {

TEST(BookmarkRegistryTest, BookmarksDuplicatesAndMoves)
{
    qbBookmarkRegistry registry;
    // A name belongs to its document: a second intro in document 3 is refused, while document 4
    // may have its own. With true as the last argument a repeat succeeds, as fn1 in document 5
    // shows.
    EXPECT_TRUE(registry.RegisterBookmark(3, "intro", false));
    EXPECT_FALSE(registry.RegisterBookmark(3, "intro", false));
    EXPECT_TRUE(registry.RegisterBookmark(4, "intro", false));
    EXPECT_TRUE(registry.RegisterBookmark(5, "fn1", true));
    EXPECT_TRUE(registry.RegisterBookmark(5, "fn1", true));
    EXPECT_TRUE(registry.HasBookmark(3, "intro"));
    EXPECT_FALSE(registry.HasBookmark(3, "Intro"));

    EXPECT_FALSE(registry.RegisterMovedBookmark(5, 9, ""));
    // A later move of the same bookmark replaces the earlier one, so 12 is found and not 9; -1
    // stands for no move.
    EXPECT_TRUE(registry.RegisterMovedBookmark(5, 9, "fn1"));
    EXPECT_TRUE(registry.RegisterMovedBookmark(5, 12, "fn1"));
    EXPECT_EQ(12, registry.FindMovedBookmark(5, "fn1"));
    EXPECT_EQ(-1, registry.FindMovedBookmark(5, "fn2"));
    EXPECT_EQ(-1, registry.FindMovedBookmark(5, ""));

    registry.AddReference(3, 4, 7, "missing", "");
    ASSERT_EQ(1u, registry.GetReferences().size());
    registry.Clear();
    EXPECT_TRUE(registry.GetReferences().empty());
    EXPECT_FALSE(registry.HasBookmark(3, "intro"));
}

class MissingBookmarksTest : public quobe::test::InMemoryProjectTest
{
protected:
    MissingBookmarksTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_source = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter 1");
        m_target = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter 2");
        m_draft = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Draft");
        m_draft->GetProperties().m_sectionTags = "draft";
        m_registry.RegisterBookmark(m_target->GetId(), "present", false);
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_configuration.SetString("Exclude sections matching tags", "draft");
    }

    qbBuildConfiguration m_configuration;
    qbBookmarkRegistry m_registry;
    qbTextSectionScrap* m_source;
    qbTextSectionScrap* m_target;
    qbTextSectionScrap* m_draft;
};

TEST_F(MissingBookmarksTest, EveryMissingTargetIsAnErrorWithItsLinks)
{
    m_registry.AddReference(m_source->GetId(), m_target->GetId(), 4, "present", "");
    m_registry.AddReference(m_source->GetId(), m_target->GetId(), 5, "gone", "");
    m_registry.AddReference(m_source->GetId(), 999, 6, "elsewhere", "");
    // A source of -1 marks a reference from the navigation map. Its label names the link in the
    // message, alone when the bookmark is empty.
    m_registry.AddReference(-1, m_target->GetId(), -1, "lost", "Part Two");
    m_registry.AddReference(-1, 999, -1, "", "Epilogue");
    m_registry.AddReference(-1, m_draft->GetId(), -1, "notes", "Draft notes");
    m_registry.AddReference(m_source->GetId(), m_target->GetId(), 8, "", "");

    // Seven references give four errors: present is registered, the draft is left out by its tag,
    // and the last has neither bookmark nor label.
    EXPECT_EQ(4, ReportMissingBookmarks(m_registry, m_project, &m_configuration));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(4u, messages.GetCount());
    const wxString texts[] = {
        "ERROR (Quobe): bookmark gone was not found. The source document was Chapter 1, and the target "
        "document "
        "was Chapter 2.",
        "ERROR (Quobe): bookmark elsewhere was not found. The source document was Chapter 1.",
        "ERROR (Quobe): bookmark lost (Part Two) was not found (referenced by the navigation map). The "
        "target "
        "document was Chapter 2.",
        "ERROR (Quobe): bookmark Epilogue was not found (referenced by the navigation map).",
    };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(texts[i], messages.Item(i).GetText());
    EXPECT_EQ(m_source->GetId(), messages.Item(0).GetDocumentId());
    EXPECT_EQ(5, messages.Item(0).GetPosition());
    // With a target: show it; from the navigation map: the project's index page first.
    EXPECT_EQ(4u, messages.Item(0).GetLinks().size());
    EXPECT_TRUE(messages.Item(0).GetLinks()[0].Contains("show-document:"));
    EXPECT_EQ(3u, messages.Item(1).GetLinks().size());
    EXPECT_EQ(5u, messages.Item(2).GetLinks().size());
    EXPECT_TRUE(messages.Item(2).GetLinks()[0].Contains("show-project-properties:Indexes"));
    EXPECT_TRUE(messages.Item(3).GetLinks().back().Contains("help-topic:1008"));
}

} // namespace
