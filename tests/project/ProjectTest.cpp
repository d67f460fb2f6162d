/*
 * Tests the project object itself, held in memory by the fixture: its root folders, cached folder
 * ids, time stamps, counters and hooks into the application. Folders are known to the project by
 * pointer and by id, and most tests check that both stay in step when folders are made, found
 * again, retitled or destroyed. The ensure calls are repeated in several tests because they must
 * be harmless when the folders already exist. Only the test for style sheets installs application
 * services, and it removes them again before its local object goes.
 */
#include "InMemoryProject.h"

#include "framework/ProjectTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsRootDocument.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <wx/time.h>

#include <memory>

namespace {

// Adds two helpers for looking at the top level of the project tree to the shared in-memory
// fixture.
class ProjectTest : public quobe::test::InMemoryProjectTest
{
protected:
    // A folder such as an earlier session of the program left, known to the project only by id.
    tsDocument* AddStoredFolder(const wxString& title)
    {
        // Leaves the project's cached ids alone. A test has to set the id itself, otherwise the
        // folder is just another child of the root.
        return Add<tsThumbnailFolderDocument>(m_project.GetProjectRoot(), title);
    }

    // Titles come in child order, so one comparison checks number, names and sequence of the root
    // folders.
    std::vector<wxString> RootTitles() const
    {
        std::vector<wxString> titles;
        for (tsDocument* child : m_project.GetProjectRoot()->GetChildren())
            titles.push_back(child->GetTitle());
        return titles;
    }
};

TEST_F(ProjectTest, NewProjectStartsWithNothingCached)
{
    // A null pointer and an id of -1 together mean that a folder is not known yet.
    EXPECT_EQ(nullptr, m_project.GetContentFolder());
    EXPECT_EQ(nullptr, m_project.GetScrapsFolder());
    EXPECT_EQ(nullptr, m_project.GetResourcesFolder());
    EXPECT_EQ(-1, m_project.GetContentFolderId());
    EXPECT_EQ(-1, m_project.GetScrapsFolderId());
    EXPECT_EQ(-1, m_project.GetResourcesFolderId());
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
    EXPECT_EQ(2, m_project.GetFileFormatVersion());
    EXPECT_EQ(-1, m_project.GetLastOpenedDocumentId());
    EXPECT_EQ(0, m_project.GetSavesSinceCompaction());
    EXPECT_EQ(0, m_project.GetBuildMessageDepth());
    EXPECT_TRUE(m_project.GetConvertImages());
    EXPECT_EQ(80, m_project.GetImageQuality());
    EXPECT_EQ(0, m_project.GetChangeTimeMs());
    EXPECT_EQ(0, m_project.GetRefreshTimeMs());
    EXPECT_TRUE(m_project.GetUserName().empty());
    EXPECT_TRUE(m_project.GetCopyrightString().empty());
    EXPECT_TRUE(m_project.GetFontsExcludedFromEmbedding().empty());
    EXPECT_EQ("Scraps Style Sheet", m_project.GetProjectData().m_scrapsStyleSheet);

    EXPECT_TRUE(m_project.HasIndexExtension());
    EXPECT_TRUE(m_project.HasMemo());
    EXPECT_TRUE(m_project.IsMemoModified());
}

// Needs no project, so it runs without the fixture. The class is created from its name through the
// wxWidgets run-time class table.
TEST(ProjectClassTest, FrameworkMakesProjectsByClassName)
{
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("qbProject"));
    ASSERT_NE(nullptr, object);
    EXPECT_TRUE(object->IsKindOf(CLASSINFO(tsRichTextProject)));
    EXPECT_NE(nullptr, wxDynamicCast(object.get(), qbProject));
}

TEST_F(ProjectTest, EnsuringRootFoldersMakesContentAndScrapsOnly)
{
    EXPECT_TRUE(m_project.EnsureRootFolders());

    tsDocument* content = m_project.GetContentFolder();
    tsDocument* scraps = m_project.GetScrapsFolder();
    ASSERT_NE(nullptr, content);
    ASSERT_NE(nullptr, scraps);
    EXPECT_EQ(nullptr, m_project.GetResourcesFolder());
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ((std::vector<wxString>{"Content", "Scraps"}), RootTitles());
    for (tsDocument* folder : {content, scraps}) {
        EXPECT_TRUE(folder->IsKindOf(CLASSINFO(tsThumbnailFolderDocument)));
        EXPECT_EQ("thumbnail-folder-document", folder->GetTypeName());
        EXPECT_EQ(&m_project, folder->GetProject());
        EXPECT_EQ(m_project.GetProjectRoot(), folder->GetParent());
        // Real ids are positive, so they can never be mistaken for the -1 that stands for no
        // folder.
        EXPECT_GT(folder->GetId(), 0);
    }
    EXPECT_EQ(content->GetId(), m_project.GetContentFolderId());
    EXPECT_EQ(scraps->GetId(), m_project.GetScrapsFolderId());
    EXPECT_NE(content->GetId(), scraps->GetId());
    EXPECT_TRUE(m_project.IsModified());

    // Making the folders is no step the writer could undo.
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());

    // A second call must succeed and keep the same two objects instead of adding another pair.
    EXPECT_TRUE(m_project.EnsureRootFolders());
    EXPECT_EQ(content, m_project.GetContentFolder());
    EXPECT_EQ(scraps, m_project.GetScrapsFolder());
    EXPECT_EQ(2u, m_project.GetProjectRoot()->GetChildren().size());
}

TEST_F(ProjectTest, ResourcesFolderIsMadeOnlyWhenAskedTo)
{
    // With false the call still reports success though no folder exists, so the result does not
    // say that there is one.
    EXPECT_TRUE(m_project.EnsureResourcesFolder(false));
    EXPECT_EQ(nullptr, m_project.GetResourcesFolder());
    EXPECT_EQ(-1, m_project.GetResourcesFolderId());
    EXPECT_TRUE(m_project.GetProjectRoot()->GetChildren().empty());

    EXPECT_TRUE(m_project.EnsureResourcesFolder(true));
    tsDocument* resources = m_project.GetResourcesFolder();
    ASSERT_NE(nullptr, resources);
    EXPECT_EQ("Resources", resources->GetTitle());
    EXPECT_EQ(resources->GetId(), m_project.GetResourcesFolderId());

    EXPECT_TRUE(m_project.EnsureResourcesFolder(true));
    EXPECT_EQ(resources, m_project.GetResourcesFolder());
    EXPECT_EQ(1u, m_project.GetProjectRoot()->GetChildren().size());
}

TEST_F(ProjectTest, DestroyingScrapsFolderForgetsOnlyScraps)
{
    m_project.EnsureRootFolders();
    m_project.EnsureResourcesFolder(true);
    tsDocument* content = m_project.GetContentFolder();
    tsDocument* resources = m_project.GetResourcesFolder();
    tsDocument* scraps = m_project.GetScrapsFolder();
    // Remembered before the deletion, because the project forgets the id and the replacement must
    // not get the same one.
    const int oldScrapsId = m_project.GetScrapsFolderId();

    const wxLongLong before = wxGetUTCTimeMillis();
    // The folder leaves the tree before it is deleted. The project must then clear both its
    // pointer and its id, and stamp the change time.
    scraps->RemoveFromParent();
    scraps->DeleteDocument(0);

    EXPECT_EQ(nullptr, m_project.GetScrapsFolder());
    EXPECT_EQ(-1, m_project.GetScrapsFolderId());
    EXPECT_EQ(content, m_project.GetContentFolder());
    EXPECT_EQ(resources, m_project.GetResourcesFolder());
    EXPECT_GE(m_project.GetChangeTimeMs(), before);

    // Only the missing folder is made. It goes to the end, which is why Scraps now follows
    // Resources.
    m_project.EnsureRootFolders();
    ASSERT_NE(nullptr, m_project.GetScrapsFolder());
    EXPECT_NE(oldScrapsId, m_project.GetScrapsFolderId());
    EXPECT_EQ(content, m_project.GetContentFolder());
    EXPECT_EQ((std::vector<wxString>{"Content", "Resources", "Scraps"}), RootTitles());
}

TEST_F(ProjectTest, StoredFoldersAreFoundByIdAndRetitled)
{
    // As after switching the interface language: the stored folders carry the old translations.
    tsDocument* content = AddStoredFolder("Inhalt");
    tsDocument* resources = AddStoredFolder("Ressourcen");
    tsDocument* scraps = AddStoredFolder("Notizen");
    // Only ids are set and no pointers, so the folders have to be looked up in the tree by id.
    m_project.SetContentFolderId(content->GetId());
    m_project.SetResourcesFolderId(resources->GetId());
    m_project.SetScrapsFolderId(scraps->GetId());
    // Cleared so that the flag checked at the end can only come from the retitling.
    m_project.SetModified(false);

    EXPECT_TRUE(m_project.EnsureRootFolders());

    EXPECT_EQ(content, m_project.GetContentFolder());
    EXPECT_EQ(resources, m_project.GetResourcesFolder());
    EXPECT_EQ(scraps, m_project.GetScrapsFolder());
    // The order is that in which the folders were stored; nothing was added or moved. Resources is
    // resolved and retitled too, although this call does not create it when it is absent.
    EXPECT_EQ((std::vector<wxString>{"Content", "Resources", "Scraps"}), RootTitles());
    EXPECT_TRUE(m_project.IsModified());
}

TEST_F(ProjectTest, UnknownCachedIdMakesANewFolder)
{
    // No document has this id. It must be replaced by the id of the new folder, not kept beside
    // it.
    m_project.SetContentFolderId(4711);
    m_project.EnsureRootFolders();
    ASSERT_NE(nullptr, m_project.GetContentFolder());
    EXPECT_NE(4711, m_project.GetContentFolderId());
    EXPECT_EQ(m_project.GetContentFolder()->GetId(), m_project.GetContentFolderId());
}

TEST_F(ProjectTest, ChangeAndRefreshTimesStampNowOrTakeTheGivenTime)
{
    // A time other than zero is taken as given, in milliseconds.
    m_project.SetChangeTime(1234);
    m_project.SetRefreshTime(5678);
    EXPECT_EQ(1234, m_project.GetChangeTimeMs());
    EXPECT_EQ(5678, m_project.GetRefreshTimeMs());

    const wxLongLong before = wxGetUTCTimeMillis();
    // Zero means now. The clock read just before is the lower bound, so the test needs no exact
    // time.
    m_project.SetRefreshTime(0);
    EXPECT_GE(m_project.GetRefreshTimeMs(), before);
    m_project.OnDocumentsChanged();
    EXPECT_GE(m_project.GetChangeTimeMs(), before);
    EXPECT_LE(m_project.GetChangeTimeMs(), wxGetUTCTimeMillis());
}

TEST_F(ProjectTest, SavesAreCountedSinceCompaction)
{
    m_project.NoteSaved();
    m_project.NoteSaved();
    EXPECT_EQ(2, m_project.GetSavesSinceCompaction());
    // Resetting starts the count afresh: two saves, then 0, then one save gives 1, not 3.
    m_project.SetSavesSinceCompaction(0);
    m_project.NoteSaved();
    EXPECT_EQ(1, m_project.GetSavesSinceCompaction());
}

TEST_F(ProjectTest, ClosingABuildMessageScopeNeverGoesBelowNone)
{
    // Closes a scope that was never opened. The depth has to stay at 0, or the next real scope
    // would begin below it.
    m_project.EndBuildMessages();
    EXPECT_EQ(0, m_project.GetBuildMessageDepth());
}

TEST_F(ProjectTest, ChangedStyleSheetsBringCustomisationsUpToDateFirst)
{
    // Static because a member function of a local struct cannot use automatic variables of the
    // function around it. It is cleared on the next line, since a static keeps its value when the
    // test is repeated.
    static tsProject* updated = nullptr;
    updated = nullptr;
    struct : qbProjectAppServices
    {
        void UpdateProjectCustomisations(tsProject* project) override { updated = project; }
    } services;
    qbProjectAppServices::Install(&services);
    m_project.UpdateDocumentStyleSheets(wxArrayString(), false, nullptr);
    // Must come before the end of the function, as the installed object lives on the stack.
    qbProjectAppServices::Install(nullptr);
    EXPECT_EQ(&m_project, updated);
}

} // namespace
