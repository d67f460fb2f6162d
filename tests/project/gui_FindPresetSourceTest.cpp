// The program's preset source: which collections it offers in each mode and with or without a
// current project, the read-only rule, the style sheet it names, and the base's lookups over them.
#include "project/InMemoryProject.h"

#include "framework/tsProjectManager.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

using Source = qbAdvancedFindPresetCollectionSource;
using Library = wxRichTextAdvancedFindPresetLibrary;

// The project starts with a "Spelling" library of its own but is not current until a test calls
// Open, so both states can be checked.
class FindPresetSourceTest : public InMemoryProjectTest
{
protected:
    FindPresetSourceTest()
    {
        m_global.Add(Library("Default Presets"));
        m_global.Add(Library("Typography"));
        Source::SetGlobalCollection(&m_global, wxString());
        m_project.GetProjectData().m_findPresetCollection.Add(Library("Spelling"));
    }
    ~FindPresetSourceTest() override
    {
        // The global collection is set for the whole class and points into this fixture, so it is
        // taken back before m_global is destroyed.
        Source::SetGlobalCollection(nullptr, wxString());
        if (m_open) {
            // The project stops being the current one before it leaves the manager. Tests that
            // never called Open have nothing to undo here.
            m_manager.SetCurrentProject(nullptr);
            m_manager.RemoveProject(&m_project);
        }
    }
    void Open()
    {
        m_manager.AddProject(&m_project);
        m_manager.SetCurrentProject(&m_project);
        m_open = true;
    }

    static std::vector<wxString> Names(const wxArrayString& names)
    {
        // A vector can be compared directly with the lists written out in the tests.
        return std::vector<wxString>(names.begin(), names.end());
    }

    tsProjectManager m_manager;
    AdvancedFindPresetLibraryArray m_global;
    bool m_open = false;
};

TEST_F(FindPresetSourceTest, TheCollectionsOfferedFollowTheModeAndTheCurrentProject)
{
    using Names_ = std::vector<wxString>;
    // Without a current project the default mode offers just the global collection, and the
    // project mode nothing at all.
    EXPECT_EQ(Names_{"Global"}, Names(Source().GetCollectionNames()));
    EXPECT_TRUE(Source(nullptr, Source::ProjectOnly).GetCollectionNames().empty());
    EXPECT_EQ(nullptr, Source().GetStyleSheet());
    Open();
    EXPECT_EQ((Names_{"Global", "Project"}), Names(Source().GetCollectionNames()));
    EXPECT_EQ(Names_{"Global"}, Names(Source(nullptr, Source::GlobalOnly).GetCollectionNames()));
    EXPECT_EQ(Names_{"Project"}, Names(Source(nullptr, Source::ProjectOnly).GetCollectionNames()));
    EXPECT_EQ(m_project.GetCurrentStyleSheet(), Source().GetStyleSheet());

    // The project's own collection, or the one of the data the source was made with.
    const Source current;
    // Collections are numbered in the order of their names: 0 is Global, 1 is Project, and an
    // index past the end gives null.
    EXPECT_EQ(&m_global, current.GetCollection(0));
    EXPECT_EQ(&m_project.GetProjectData().m_findPresetCollection, current.GetCollection(1));
    EXPECT_EQ(nullptr, current.GetCollection(2));
    // The copy's collection has another address than the project's, so comparing pointers shows
    // which of the two is used.
    qbQuobeProjectData copy(m_project.GetProjectData());
    EXPECT_EQ(&copy.m_findPresetCollection, Source(&copy).GetCollection(1));
}

TEST_F(FindPresetSourceTest, LookupsNumberTheLibrariesOfAllCollectionsInARow)
{
    Open();
    const Source source;
    EXPECT_EQ((std::vector<wxString>{"Global/Default Presets", "Global/Typography", "Project/Spelling"}),
              Names(source.GetLibraryPaths()));
    EXPECT_EQ((std::vector<wxString>{"Global/Typography", "Project/Spelling"}),
              Names(source.GetMatchingLibraryPaths("global/typo*|PROJECT/*")));
    // Names are exact in lookups.
    EXPECT_NE(nullptr, source.FindLibrary("Project", "Spelling"));
    EXPECT_EQ(nullptr, source.FindLibrary("Project", "spelling"));
    EXPECT_EQ(nullptr, source.FindLibrary("project", "Spelling"));
    int collection = 0;
    int library = 0;
    // The collection exists but the library does not. The call fails, yet library goes from 0 to
    // -1, so callers must go by the result and not expect their old values.
    EXPECT_FALSE(source.FindLibraryIndexes("Global", "Missing", collection, library));
    EXPECT_EQ(0, collection);
    EXPECT_EQ(-1, library);
    EXPECT_EQ("Project", source.GetLibraryCollectionName(source.GetLibrary(1, 0)));
    // It has the name of a stored library but is another object, so an equal name is not enough to
    // be found.
    Library stranger("Spelling");
    EXPECT_EQ("", source.GetLibraryCollectionName(&stranger));
    // The two global libraries take 0 and 1, so the first project library is 2. Index 1 in that
    // collection is past its end and gives -1.
    EXPECT_EQ(2, source.GetFlatIndex(1, 0));
    EXPECT_EQ(-1, source.GetFlatIndex(1, 1));
    ASSERT_TRUE(source.GetFlatLibraryIndexes(2, collection, library));
    EXPECT_EQ(1, collection);
    EXPECT_EQ(0, library);
    // Flat indexes run from 0 to 2 here, so 3 is the first one without a library.
    EXPECT_EQ(nullptr, source.GetLibraryAtFlatIndex(3));
    EXPECT_EQ(nullptr, source.GetLibrary(0, -1));
}

TEST_F(FindPresetSourceTest, OnlyTheProjectCollectionOfAReadOnlyProjectIsReadOnly)
{
    Open();
    const Source source;
    EXPECT_FALSE(source.IsReadOnly(0));
    EXPECT_FALSE(source.IsReadOnly(1));
    // The same source object answers differently afterwards, so the rule is worked out on each
    // call and not fixed when the source is made.
    m_project.SetReadOnly(true);
    EXPECT_FALSE(source.IsReadOnly(0));
    EXPECT_TRUE(source.IsReadOnly(1));
    // Deleting is refused before anything is asked.
    Source writable;
    EXPECT_FALSE(writable.DeleteLibrary(nullptr, 1, 0));
    EXPECT_EQ(1u, m_project.GetProjectData().m_findPresetCollection.GetCount());
}

TEST_F(FindPresetSourceTest, StoringTheProjectCollectionMarksTheProjectChanged)
{
    Open();
    // Cleared first, so that a changed mark seen below can only come from storing.
    m_project.SetModified(false);
    qbQuobeProjectData copy(m_project.GetProjectData());
    // A source with data of its own leaves that to its maker.
    Source(&copy).SaveAll();
    EXPECT_FALSE(m_project.IsModified());
    // In the default mode index 1 is the project collection; this source has no data of its own,
    // so the current project is marked.
    Source().SaveCollection(1);
    EXPECT_TRUE(m_project.IsModified());
}

} // namespace
