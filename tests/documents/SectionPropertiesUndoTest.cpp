/*
 * Checks that a change to the page layout of a section can be undone and redone, and that the undo
 * reaches the saved file. The fixture installs the service that lets the project's undo code copy
 * and compare section properties. A helper object records the sections before a change and leaves
 * a command on the processor when it goes out of scope. A second test calls the service directly,
 * without a project.
 */
#include "DocumentTestSupport.h"

#include "documents/SectionPropertiesUndo.h"
#include "project/qbCommandProcessor.h"
#include "project/qbProjectCommand.h"
#include "project/qbProjectUndoHelper.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::DocumentProjectTest;

class SectionPropertiesUndoTest : public DocumentProjectTest
{
protected:
    // The installed pointer refers to a member, so the destructor has to withdraw it before m_undo
    // is destroyed.
    SectionPropertiesUndoTest() { qbProjectUndoServices::Install(&m_undo); }
    ~SectionPropertiesUndoTest() override { qbProjectUndoServices::Install(nullptr); }

    qbTextSectionScrap* AddSection(qbProject& project, const wxString& title)
    {
        return wxDynamicCast(Add(project, project.GetContentFolder(), "text-section-document", title),
                             qbTextSectionScrap);
    }

    qbSectionPropertiesUndo m_undo;
};

TEST_F(SectionPropertiesUndoTest, PageLayoutOfChangedSectionsIsPutBackAndSaved)
{
    const wxString path = m_dir.File("Layout.quobe");
    std::unique_ptr<qbProject> project = Create(path);
    qbTextSectionScrap* first = AddSection(*project, "One");
    qbTextSectionScrap* second = AddSection(*project, "Two");
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // A plain text document under Content has no section properties to record.
    ASSERT_NE(nullptr, Add(*project, project->GetContentFolder(), "text-document", "Loose note"));
    // This layout is saved before recording starts, so it is the second section's baseline and
    // must survive the undo of the first.
    second->GetProperties().m_pageLayout.m_pageStyleName = "Right";
    second->SetModified(true);
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));

    {
        auto* state =
            new qbProjectCommandState(project->GetProjectData(), qbProjectUndoScope(), project.get());
        // The edits have to be made while the helper lives, after the state was recorded; the
        // command fetched below exists once this block has ended.
        qbProjectUndoHelper helper(project.get(), qbProjectUndoScope(), 1, state);
        ASSERT_EQ(2u, state->GetUndoList().size());
        first->GetProperties().m_pageLayout.m_enabled = true;
        first->GetProperties().m_pageLayout.m_pageStartNumber = 5;
        first->GetProperties().m_pageLayout.m_pageStyleName = "Left";
    }
    wxCommandProcessor* processor = project->GetCommandProcessor();
    auto* command = dynamic_cast<qbProjectCommand*>(processor->GetCurrentCommand());
    ASSERT_NE(nullptr, command);
    // Two sections were recorded but one was changed, so the unchanged one is no longer in the
    // list.
    ASSERT_EQ(1u, command->GetPropertiesState()->GetUndoList().size());
    EXPECT_EQ(first->GetId(), command->GetPropertiesState()->GetUndoList()[0]->GetDocumentId());

    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ(qbSectionPageLayout(), first->GetProperties().m_pageLayout);
    EXPECT_EQ("Right", second->GetProperties().m_pageLayout.m_pageStyleName);
    ASSERT_TRUE(processor->Redo());
    EXPECT_EQ(5, first->GetProperties().m_pageLayout.m_pageStartNumber);
    EXPECT_EQ("Left", first->GetProperties().m_pageLayout.m_pageStyleName);
    ASSERT_TRUE(processor->Undo());

    // Undo saved the section at once, so the file holds the layout from before the change.
    Close(project);
    std::unique_ptr<qbProject> reopened = Open(path);
    auto* read = wxDynamicCast(Find(reopened->GetProjectRoot(), "One"), qbTextSectionScrap);
    ASSERT_NE(nullptr, read);
    ASSERT_TRUE(read->LoadContent());
    EXPECT_EQ(qbSectionPageLayout(), read->GetProperties().m_pageLayout);
    Close(reopened);
}

TEST(SectionPropertiesUndoServicesTest, OnlySectionPropertiesCompare)
{
    qbSectionProperties one("One");
    qbSectionProperties same("One");
    qbSectionProperties other("Other");
    // An object of another class counts as unequal rather than as an error.
    wxObject plain;
    qbSectionPropertiesUndo services;
    EXPECT_TRUE(services.SectionPropertiesEqual(one, same));
    EXPECT_FALSE(services.SectionPropertiesEqual(one, other));
    EXPECT_FALSE(services.SectionPropertiesEqual(one, plain));
    qbRichTextScrap text;
    EXPECT_EQ(nullptr, services.CloneSectionProperties(&text));
}

} // namespace
