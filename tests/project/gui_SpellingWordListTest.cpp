// The project's "Spelling" list: the words of the current project's find-and-replace library of that
// name are accepted by the spelling engine; adding a word makes the list when needed, each change one
// undo step, and a read-only project takes nothing.
#include "project/InMemoryProject.h"

#include "ProjectFileSupport.h"

#include "documents/qbMySpellInterface.h"
#include "framework/tsProjectManager.h"
#include "project/qbAdvancedFindPresetCollectionSource.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>

using namespace quobe::test;

namespace {

class SpellingWordListTest : public InMemoryProjectTest
{
protected:
    SpellingWordListTest()
    {
        m_manager.AddProject(&m_project);
        m_manager.SetCurrentProject(&m_project);
    }
    ~SpellingWordListTest() override
    {
        m_manager.SetCurrentProject(nullptr);
        m_manager.RemoveProject(&m_project);
    }

    tsProjectManager m_manager;
    qbMySpellInterface m_engine;
};

TEST_F(SpellingWordListTest, WordsOfTheCurrentProjectsListAreKnownExactly)
{
    EXPECT_FALSE(m_engine.IsWordKnown("Ardwen"));
    // Looking does not make the list.
    EXPECT_EQ(nullptr, qbMySpellInterface::FindSpellingWordList(&m_project));
    EXPECT_EQ(0u, m_project.GetProjectData().m_findPresetCollection.GetCount());

    ASSERT_TRUE(qbMySpellInterface::AddToSpellingWordList(&m_project, "Ardwen", false));
    EXPECT_TRUE(m_engine.IsWordKnown("Ardwen"));
    // Compared exactly, whatever case rule the word was added with.
    EXPECT_FALSE(m_engine.IsWordKnown("ardwen"));
    // Another library of the project does not count.
    wxRichTextAdvancedFindPresetLibrary other("Ignore");
    other.GetExceptions().Add(wxRichTextAdvancedFindException("spelling", "Zorvath", true, false));
    m_project.GetProjectData().m_findPresetCollection.Add(other);
    EXPECT_FALSE(m_engine.IsWordKnown("Zorvath"));

    // Only while the project is the current one: closed, its words go with it.
    m_manager.SetCurrentProject(nullptr);
    m_manager.RemoveProject(&m_project);
    EXPECT_FALSE(m_engine.IsWordKnown("Ardwen"));
    m_manager.AddProject(&m_project);
}

TEST_F(SpellingWordListTest, AddingAWordMakesTheListAndEachChangeIsOneUndoStep)
{
    wxCommandProcessor* commands = m_project.GetCommandProcessor();
    ASSERT_NE(nullptr, commands);
    ASSERT_TRUE(qbMySpellInterface::AddToSpellingWordList(&m_project, "Quobe", true));
    EXPECT_TRUE(m_project.IsModified());
    wxRichTextAdvancedFindPresetLibrary* list = qbMySpellInterface::FindSpellingWordList(&m_project);
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(1u, list->GetExceptions().GetCount());
    EXPECT_TRUE(*list->GetExceptions()[0] ==
                wxRichTextAdvancedFindException("spelling", "Quobe", true, false));

    // A word already there changes nothing.
    const size_t steps = commands->GetCommands().GetCount();
    ASSERT_TRUE(qbMySpellInterface::AddToSpellingWordList(&m_project, "Quobe", true));
    EXPECT_EQ(1u, list->GetExceptions().GetCount());
    EXPECT_EQ(steps, commands->GetCommands().GetCount());

    // Undo takes the word away and keeps the list; undone again, the list goes.
    ASSERT_TRUE(commands->CanUndo());
    commands->Undo();
    list = qbMySpellInterface::FindSpellingWordList(&m_project);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(0u, list->GetExceptions().GetCount());
    EXPECT_FALSE(m_engine.IsWordKnown("Quobe"));
    commands->Undo();
    EXPECT_EQ(nullptr, qbMySpellInterface::FindSpellingWordList(&m_project));
    commands->Redo();
    commands->Redo();
    list = qbMySpellInterface::FindSpellingWordList(&m_project);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(1u, list->GetExceptions().GetCount());
}

TEST_F(SpellingWordListTest, AReadOnlyProjectGetsNoListAndNoWord)
{
    m_project.SetReadOnly(true);
    EXPECT_EQ(nullptr, qbMySpellInterface::GetSpellingWordList(&m_project));
    EXPECT_FALSE(qbMySpellInterface::AddToSpellingWordList(&m_project, "Quobe", true));
    EXPECT_EQ(0u, m_project.GetProjectData().m_findPresetCollection.GetCount());
    EXPECT_FALSE(qbMySpellInterface::AddToSpellingWordList(nullptr, "Quobe", true));
}

TEST_F(SpellingWordListTest, PresetsKeptUnreadFromAFullerWriterAreNotChangedBehindTheirBack)
{
    // A settings record whose assets block is damaged: that block and all behind it, the project's
    // presets among them, are kept whole and written back as they came.
    m_project.GetProjectData().m_compressProject = false;
    Bytes record = WrittenBy([this](wxOutputStream& out) { return m_project.WriteProperties(out); });
    const Bytes assets = DefaultAssetsBlock();
    ASSERT_NE(Bytes::npos, record.find(assets));
    record.replace(record.find(assets), assets.size(), "damaged assets block");
    ReadBy(record, [this](wxInputStream& in) { return m_project.ReadProperties(in); });
    ASSERT_LE(m_project.GetKeptSettingsBlocks().tailStart, 15);

    EXPECT_EQ(nullptr, qbMySpellInterface::GetSpellingWordList(&m_project));
    EXPECT_FALSE(qbMySpellInterface::AddToSpellingWordList(&m_project, "Quobe", true));
    EXPECT_EQ(0u, m_project.GetProjectData().m_findPresetCollection.GetCount());
    EXPECT_TRUE(qbAdvancedFindPresetCollectionSource().IsReadOnly(1));
}

} // namespace
