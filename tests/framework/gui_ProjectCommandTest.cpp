/*
 * Submits project commands to an undo history and checks that deleting, adding, moving and
 * replacing content can be undone and redone without loss. Most tests take the document tree as
 * text before and after a step and compare the two, and watch the snapshot files that hold removed
 * documents or swapped content. Writing can be made to fail for a single document, which shows
 * that a failed step leaves the tree and the history as they were. The tests at the end cover the
 * nested suspension of recording and the flag for commands made as done.
 */
#include "framework/tsProjectCommand.h"

#include "CommandTestSupport.h"
#include "framework/DocumentSnapshots.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

using namespace quobe::test;

namespace {

// Undoing a deletion builds new document objects, so a pointer kept here is stale once its
// document has been deleted. Tests that go on afterwards look the document up again.
class ProjectCommandTest : public CommandTestBase
{
protected:
    void SetUp() override
    {
        CommandTestBase::SetUp();
        // Root: A, B (with B1 and B2 under it, B2 locked), C.
        m_a = AddText(Root(), wxT("A"), wxT("alpha"));
        m_b = AddText(Root(), wxT("B"), wxT("beta"));
        m_b1 = AddText(m_b, wxT("B1"), wxT("beta one"));
        m_b2 = AddText(m_b, wxT("B2"), wxT("beta two"));
        // The lock does not stop a delete command: B2 is deleted both alone and along with B.
        m_b2->SetLocked(true);
        m_c = AddText(Root(), wxT("C"), wxT("gamma"));
    }

    // The last argument, false, marks the work as still to be done, so the deletion happens inside
    // Submit. The result is false when the snapshot cannot be written.
    bool SubmitDelete(tsDocument* document)
    {
        return tsProjectCommand::Submit(
            m_project,
            new tsProjectCommand(wxT("Delete Document"),
                                 new tsProjectCommandState(tsSTATE_DELETE, m_project, document), false));
    }

    TextDoc* m_a = nullptr;
    TextDoc* m_b = nullptr;
    TextDoc* m_b1 = nullptr;
    TextDoc* m_b2 = nullptr;
    TextDoc* m_c = nullptr;
};

TEST_F(ProjectCommandTest, DeleteUndoRedoRestoresTheTreeExactlyWherever)
{
    const struct
    {
        const char* title;
    } cases[] = {{"A"}, {"B"}, {"C"}, {"B1"}, {"B2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string before = Tree();
        // Looked up by title on every pass, because the pass before may have replaced the object.
        tsDocument* document = m_project->FindDocumentByTitle(wxString::FromUTF8(c.title), true);
        ASSERT_NE(document, nullptr);
        const int id = document->GetId();

        ASSERT_TRUE(SubmitDelete(document));
        EXPECT_EQ(m_project->FindDocumentById(id), nullptr);
        // One file holds the whole subtree: deleting B, which has two children, leaves one file
        // just as deleting A does.
        EXPECT_EQ(UndoFiles().size(), 1u);
        const std::string deleted = Tree();

        // Ids handed out meanwhile must not disturb the ids that come back.
        m_project->TakeNextId();
        m_project->TakeNextId();

        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Tree(), before);
        // Undo uses up the snapshot; redo writes a new one, so the second undo has a file to read
        // again.
        EXPECT_TRUE(UndoFiles().empty());
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Tree(), deleted);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Tree(), before);

        // Undo has put new objects in place of the deleted ones, so the members are pointed at the
        // current documents.
        m_a = static_cast<TextDoc*>(m_project->FindDocumentByTitle(wxT("A"), true));
        m_b = static_cast<TextDoc*>(m_project->FindDocumentByTitle(wxT("B"), true));
        m_c = static_cast<TextDoc*>(m_project->FindDocumentByTitle(wxT("C"), true));
    }
}

TEST_F(ProjectCommandTest, DeletingStaysReversibleThroughTheProjectsLists)
{
    // The ids are read now because both objects are gone after the deletion.
    const int id = m_b->GetId();
    const int childId = m_b1->GetId();
    ASSERT_TRUE(SubmitDelete(m_b));
    // Deleted ids are kept as decimal text, so an id of 7 is looked for as "7". The child has to
    // be listed as well as the document that was deleted.
    EXPECT_NE(m_project->GetDeletedObjects().Index(wxString::Format(wxT("%d"), id)), wxNOT_FOUND);
    EXPECT_NE(m_project->GetDeletedObjects().Index(wxString::Format(wxT("%d"), childId)), wxNOT_FOUND);
    EXPECT_TRUE(m_project->IsModified());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_project->GetDeletedObjects().Index(wxString::Format(wxT("%d"), id)), wxNOT_FOUND);
    EXPECT_EQ(m_project->GetDeletedObjects().Index(wxString::Format(wxT("%d"), childId)), wxNOT_FOUND);
}

TEST_F(ProjectCommandTest, UndoOfDeleteGoesToTheEndWhenTheNextSiblingIsGoneToo)
{
    ASSERT_TRUE(SubmitDelete(m_b));
    // C is deleted directly and must not enter the history, so that the undo below applies to B.
    tsProjectCommand::SuspendRecording();
    m_c->DeleteDocument(1);
    tsProjectCommand::ResumeRecording();
    AddText(Root(), wxT("D"));

    ASSERT_TRUE(History().Undo());
    // B stood before C, but C no longer exists to mark the place. B therefore goes to the end,
    // behind D, which was added later, and still brings back both of its children.
    const tsDocumentList& children = Root()->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetTitle(), wxT("A"));
    EXPECT_EQ(children[1]->GetTitle(), wxT("D"));
    EXPECT_EQ(children[2]->GetTitle(), wxT("B"));
    EXPECT_EQ(children[2]->GetChildren().size(), 2u);
}

TEST_F(ProjectCommandTest, NewDocumentRecordedAsDoneUndoesIntoASnapshotAndComesBackWithItsIds)
{
    const std::string before = Tree();
    TextDoc* added = AddText(m_b, wxT("New"), wxT("fresh"));
    AddText(added, wxT("Inner"), wxT("inside"));
    const std::string after = Tree();
    // Counts the live TextDoc objects. Undo must destroy New and Inner, not merely unlink them, so
    // the number falls by two.
    const int alive = TextDoc::s_alive;

    ASSERT_TRUE(tsProjectCommand::Submit(
        m_project, new tsProjectCommand(wxT("New Document"),
                                        new tsProjectCommandState(tsSTATE_ADD, m_project, added), true)));
    EXPECT_EQ(Tree(), after) << "the first Do of a command made as done does nothing";

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(TextDoc::s_alive, alive - 2);
    EXPECT_EQ(UndoFiles().size(), 1u);

    // Uses up an id between undo and redo. If redo took fresh ids, the tree would differ from the
    // one recorded before.
    m_project->TakeNextId();
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Tree(), after);
    EXPECT_TRUE(UndoFiles().empty());
}

TEST_F(ProjectCommandTest, PasteHoldsTheCopyGivesItIdsAndKeepsThemOnRedo)
{
    // The copy starts without a parent, project or id. The command state holds it until the
    // command runs and gives it all three.
    auto* copy = new TextDoc(wxT("Copy"), wxT("copied"));
    copy->SetLoaded(true);
    auto* inner = new TextDoc(wxT("Copy inner"), wxT("copied inner"));
    inner->SetLoaded(true);
    copy->AddChild(inner, nullptr);
    const std::string before = Tree();
    const int nextId = m_project->GetNextId();

    ASSERT_TRUE(tsProjectCommand::Submit(
        m_project,
        new tsProjectCommand(wxT("Paste Document"),
                             new tsProjectCommandState(tsSTATE_ADD, m_project, copy, Root(), m_c), false)));
    ASSERT_EQ(copy->GetParent(), Root());
    EXPECT_EQ(copy->GetNextSibling(), m_c);
    // Ids are handed out parent first, beginning one above the value GetNextId() reported: with 5
    // reported, the copy gets 6 and its inner document 7.
    EXPECT_EQ(copy->GetId(), nextId + 1);
    EXPECT_EQ(inner->GetId(), nextId + 2);
    EXPECT_EQ(copy->GetProject(), m_project);
    const std::string pasted = Tree();

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tree(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Tree(), pasted);
}

TEST_F(ProjectCommandTest, ACommandDroppedBeforeItRanDeletesTheCopyItHeld)
{
    const int alive = TextDoc::s_alive;
    auto* copy = new TextDoc(wxT("Copy"));
    // As the command never ran, the copy still belongs to its state. Deleting the command must
    // delete the state and the copy, or the live count would stay one higher.
    delete new tsProjectCommand(wxT("Paste Document"),
                                new tsProjectCommandState(tsSTATE_ADD, m_project, copy, Root(), nullptr),
                                false);
    EXPECT_EQ(TextDoc::s_alive, alive);
}

TEST_F(ProjectCommandTest, MovesSwapPlacesOnEveryRun)
{
    const std::string before = Tree();
    // Made without a state, so that two moves can be added and undone as one step.
    auto* command = new tsProjectCommand(wxT("Move Documents"), false);
    command->AddState(new tsProjectCommandState(tsSTATE_MOVE, m_project, m_a, m_b, m_b2));
    command->AddState(new tsProjectCommandState(tsSTATE_MOVE, m_project, m_c, m_b, nullptr));
    ASSERT_TRUE(tsProjectCommand::Submit(m_project, command));
    const std::string moved = Tree();
    // A goes in front of B2 and C to the end, so the children of B are B1, A, B2 and C.
    ASSERT_EQ(m_b->GetChildren().size(), 4u);
    EXPECT_EQ(m_b->GetChildren()[1], m_a);
    EXPECT_EQ(m_b->GetChildren()[3], m_c);

    // A move exchanges the current place with the stored one. The second round shows that the
    // places stored by the first are still right.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Tree(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Tree(), moved);
    }
}

TEST_F(ProjectCommandTest, AMoveUnderItsOwnDescendantChangesNothing)
{
    const std::string before = Tree();
    // An impossible move still counts as a success, so Submit returns true while the tree stays as
    // it was.
    ASSERT_TRUE(tsProjectCommand::Submit(
        m_project,
        new tsProjectCommand(wxT("Move Document"),
                             new tsProjectCommandState(tsSTATE_MOVE, m_project, m_b, m_b1, nullptr), false)));
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(m_b->GetParent(), Root());
}

TEST_F(ProjectCommandTest, ContentSwapRestoresTheContentBothWays)
{
    auto* state = new tsProjectCommandState(tsSTATE_CONTENT, m_project, m_a);
    // The snapshot must be taken while the text is still "alpha"; it is the content that undo
    // brings back. The command is then submitted as done, since the text has already been
    // replaced.
    state->SetSnapshotFile(GetDocumentUndoData(m_project, m_a));
    ASSERT_FALSE(state->GetSnapshotFile().empty());
    m_a->m_text = wxT("replaced");
    ASSERT_TRUE(tsProjectCommand::Submit(m_project, new tsProjectCommand(wxT("Replace"), state, true)));
    EXPECT_EQ(m_a->m_text, wxT("replaced"));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_a->m_text, wxT("alpha"));
    EXPECT_TRUE(m_a->IsModified() || m_project->IsModified());
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(m_a->m_text, wxT("replaced"));
    EXPECT_EQ(UndoFiles().size(), 1u) << "a content swap keeps one snapshot file";
}

TEST_F(ProjectCommandTest, AContentSwapThatCannotWriteKeepsContentAndSnapshot)
{
    auto* state = new tsProjectCommandState(tsSTATE_CONTENT, m_project, m_a);
    state->SetSnapshotFile(GetDocumentUndoData(m_project, m_a));
    m_a->m_text = wxT("replaced");
    ASSERT_TRUE(tsProjectCommand::Submit(m_project, new tsProjectCommand(wxT("Replace"), state, true)));
    // The history keeps the command after Submit, so its state can still be read here.
    const wxString snapshot = state->GetSnapshotFile();

    // Before loading the old content, undo has to save the present one for redo. When that fails
    // it must stop before touching either the document or the file.
    m_a->m_failWrite = true;
    EXPECT_FALSE(History().Undo());
    EXPECT_EQ(m_a->m_text, wxT("replaced"));
    EXPECT_TRUE(wxFileExists(snapshot));
    EXPECT_EQ(UndoFiles().size(), 1u);
    EXPECT_EQ(Messages().size(), 1u);

    m_a->m_failWrite = false;
    // The failed undo left the command in its place in the history, so the same step can be tried
    // again.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_a->m_text, wxT("alpha"));
}

TEST_F(ProjectCommandTest, ADeleteWhoseSnapshotCannotBeWrittenChangesNothingAndReports)
{
    // Only a child of B fails to write, yet the whole deletion has to be refused and no partly
    // written file may remain.
    m_b2->m_failWrite = true;
    const std::string before = Tree();
    EXPECT_FALSE(SubmitDelete(m_b));
    EXPECT_EQ(Tree(), before);
    EXPECT_TRUE(UndoFiles().empty());
    // A command whose Do fails is not kept by the history, so there is nothing to undo.
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(m_project->GetDeletedObjects().IsEmpty());
    ASSERT_EQ(Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // message begins.
    EXPECT_EQ(Messages()[0].rfind("Undo: Sorry", 0), 0u) << Messages()[0];
}

TEST_F(ProjectCommandTest, UndoOfNewDocumentThatCannotBeWrittenKeepsItAndTheHistory)
{
    TextDoc* added = AddText(Root(), wxT("New"));
    ASSERT_TRUE(tsProjectCommand::Submit(
        m_project, new tsProjectCommand(wxT("New Document"),
                                        new tsProjectCommandState(tsSTATE_ADD, m_project, added), true)));
    // Undoing an addition removes the document, which first needs a snapshot for redo. Without one
    // the document stays and the command remains undoable.
    added->m_failWrite = true;
    const std::string before = Tree();
    EXPECT_FALSE(History().Undo());
    EXPECT_EQ(Tree(), before);
    EXPECT_TRUE(History().CanUndo());
}

TEST_F(ProjectCommandTest, SnapshotFilesGoWithTheirCommands)
{
    ASSERT_TRUE(SubmitDelete(m_a));
    ASSERT_TRUE(SubmitDelete(m_c));
    EXPECT_EQ(UndoFiles().size(), 2u);
    // Deleting a command deletes its snapshot file, so clearing the history leaves none on disk.
    History().ClearCommands();
    EXPECT_TRUE(UndoFiles().empty());
}

TEST_F(ProjectCommandTest, CommandsFallingOutOfALimitedHistoryTakeTheirFiles)
{
    // With room for one command, the second submission pushes out the first. The file for A goes
    // with it and only the one for C is left.
    wxCommandProcessor limited(1);
    ASSERT_TRUE(limited.Submit(new tsProjectCommand(
        wxT("Delete Document"), new tsProjectCommandState(tsSTATE_DELETE, m_project, m_a), false)));
    ASSERT_TRUE(limited.Submit(new tsProjectCommand(
        wxT("Delete Document"), new tsProjectCommandState(tsSTATE_DELETE, m_project, m_c), false)));
    EXPECT_EQ(UndoFiles().size(), 1u);
}

TEST(ProjectCommandRecording, SuspensionNestsAndGatesRecording)
{
    tsProject project;
    project.Initialise();
    EXPECT_FALSE(tsProjectCommand::IsRecordingFor(&project)) << "without a manager there is no setting";
    tsProjectManager manager;
    // A manager alone is not enough, as undoable structure edits are off until they are switched
    // on.
    EXPECT_FALSE(tsProjectCommand::IsRecordingFor(&project));
    manager.SetUndoableStructureEdits(true);
    EXPECT_TRUE(tsProjectCommand::IsRecordingFor(&project));
    EXPECT_FALSE(tsProjectCommand::IsRecordingFor(nullptr));

    // Suspensions are counted: after two calls one resume still leaves recording off, and the
    // second turns it back on.
    tsProjectCommand::SuspendRecording();
    tsProjectCommand::SuspendRecording();
    EXPECT_TRUE(tsProjectCommand::IsRecordingSuspended());
    tsProjectCommand::ResumeRecording();
    EXPECT_TRUE(tsProjectCommand::IsRecordingSuspended());
    EXPECT_FALSE(tsProjectCommand::IsRecordingFor(&project));
    tsProjectCommand::ResumeRecording();
    EXPECT_FALSE(tsProjectCommand::IsRecordingSuspended());
    EXPECT_TRUE(tsProjectCommand::IsRecordingFor(&project));
}

TEST(ProjectCommandRecording, CommandNamesAndUndoFlag)
{
    tsProjectCommand command(wxT("New Document"), true);
    EXPECT_TRUE(command.CanUndo());
    EXPECT_EQ(command.GetName(), wxT("New Document"));
    command.SetName(wxT("Other"));
    EXPECT_EQ(command.GetName(), wxT("Other"));
    // Made as done, so this first Do performs nothing and only clears the mark; a later Do would
    // carry out the work.
    EXPECT_TRUE(command.Do());
    EXPECT_FALSE(command.IsDoneAlready());
}

} // namespace
