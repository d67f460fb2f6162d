/*
 * Exercises cutting, copying, deleting, pasting and renaming documents in a project tree, and the
 * context menus that offer such actions. Every test starts from the same small tree: A, B with its
 * child B1, and C under the project root. Edits go in through the documents' own methods, and
 * their effect is read back from the tree text of Tree(), the clipboard kept by the manager and
 * the command history. Undo is judged by comparing the tree text taken before an edit with the
 * text after Undo().
 */
#include "framework/tsTitleChangeCommand.h"

#include "CommandTestSupport.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsRootDocument.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <memory>

using namespace quobe::test;

namespace {

// Shows that the ban on cutting and copying a root node holds for the exact class: the table below
// expects true for this subclass and false for the project's own root node.
class DerivedRootNode : public tsProjectRootNode
{
    wxDECLARE_DYNAMIC_CLASS(DerivedRootNode);
};

class DerivedRoot : public tsRootDocument
{
    wxDECLARE_DYNAMIC_CLASS(DerivedRoot);
};

// A document with an undo history of its own, as editors of rich content have.
class HistoryDoc : public TextDoc
{
public:
    // The getter is const but hands out a pointer through which commands are run, so the processor
    // it points to has to be mutable.
    wxCommandProcessor* GetCommandProcessor() const override { return &m_history; }
    mutable wxCommandProcessor m_history;
};

} // namespace

// Gives each subclass runtime class information of its own, distinct from its base's. The macro
// also defines a function that creates an instance, so both classes must keep a default
// constructor.
wxIMPLEMENT_DYNAMIC_CLASS(DerivedRootNode, tsProjectRootNode);
wxIMPLEMENT_DYNAMIC_CLASS(DerivedRoot, tsRootDocument);

namespace {

class DocumentCommandTest : public CommandTestBase
{
protected:
    // The order of the calls matters: m_c comes after m_b, so a paste before m_c lands between
    // them, and as the last one added it has an id that a later paste must exceed.
    void SetUp() override
    {
        CommandTestBase::SetUp();
        m_a = AddText(Root(), wxT("A"), wxT("alpha"));
        m_b = AddText(Root(), wxT("B"), wxT("beta"));
        m_b1 = AddText(m_b, wxT("B1"), wxT("beta one"));
        m_c = AddText(Root(), wxT("C"), wxT("gamma"));
    }

    // The cast is unchecked and holds as long as the support code gives the project a ListStorage.
    ListStorage& Storage() { return *static_cast<ListStorage*>(m_project->GetStorage()); }

    TextDoc* m_a = nullptr;
    TextDoc* m_b = nullptr;
    TextDoc* m_b1 = nullptr;
    TextDoc* m_c = nullptr;
};

// The cut column serves for CanDelete() too, since both are expected to give the same answer in
// every row.
TEST_F(DocumentCommandTest, WhatMayBeCutCopiedAndDeleted)
{
    tsRootDocument root;
    DerivedRoot derivedRoot;
    DerivedRootNode derivedNode;
    derivedNode.SetProject(m_project);
    // A lock alone turns all three answers to false, as the last row shows, so this node is
    // unlocked to leave its class as the one thing under test.
    derivedNode.SetLocked(false);
    TextDoc locked(wxT("L"));
    locked.SetProject(m_project);
    locked.SetLocked(true);

    const struct
    {
        const char* name;
        const tsDocument* document;
        bool cut, copy;
    } cases[] = {
        {"ordinary", m_a, true, true},
        {"project root node", Root(), false, false},
        {"manager's root", &root, false, false},
        {"derived from the root", &derivedRoot, true, true},
        {"derived from the root node", &derivedNode, true, true},
        {"locked", &locked, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.document->CanCut(), c.cut);
        EXPECT_EQ(c.document->CanDelete(), c.cut);
        EXPECT_EQ(c.document->CanCopy(), c.copy);
    }

    // A read-only project refuses what would change it, but copying leaves the source as it was
    // and stays allowed. The flag is cleared again so that the storage setting below is tested by
    // itself.
    m_project->SetReadOnly(true);
    EXPECT_FALSE(m_a->CanCut());
    EXPECT_FALSE(m_a->CanDelete());
    EXPECT_TRUE(m_a->CanCopy());
    m_project->SetReadOnly(false);

    Storage().m_savesWithIndex = true;
    EXPECT_FALSE(m_a->CanCut());
    EXPECT_FALSE(m_a->CanCopy());
}

TEST_F(DocumentCommandTest, WherePastingIsAllowed)
{
    ASSERT_TRUE(m_b->CopyToClipboard());
    tsDocument* clip = m_manager->GetClipboardDocument();
    ASSERT_NE(clip, nullptr);
    // Neither of these two belongs to a project, which makes both unfit as a parent to paste into.
    tsRootDocument managerRoot;
    TextDoc loose(wxT("no project"));

    EXPECT_TRUE(clip->CanPaste(m_b, nullptr));
    EXPECT_TRUE(clip->CanPaste(Root(), m_c));
    EXPECT_FALSE(clip->CanPaste(nullptr, nullptr));
    EXPECT_FALSE(clip->CanPaste(&managerRoot, nullptr));
    EXPECT_FALSE(clip->CanPaste(&loose, nullptr));
    // The second argument is the sibling to paste in front of. Root() was accepted as the parent a
    // few lines up, so it is its use as a sibling that fails here.
    EXPECT_FALSE(clip->CanPaste(Root(), Root())) << "before a root";
    EXPECT_FALSE(clip->CanPaste(clip, nullptr)) << "into itself";
    EXPECT_FALSE(clip->CanPaste(clip->GetChildren()[0], nullptr)) << "into its own subtree";
    m_project->SetReadOnly(true);
    EXPECT_FALSE(clip->CanPaste(m_b, nullptr)) << "into a read-only project";
}

TEST_F(DocumentCommandTest, CopyingPutsAnIndependentTreeOnTheClipboard)
{
    const std::string before = Tree();
    ASSERT_TRUE(m_b->CopyToClipboard());
    EXPECT_EQ(Tree(), before);
    tsDocument* clip = m_manager->GetClipboardDocument();
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip, m_b);
    // The copy is cut loose from the project at both levels. The manager remembers separately
    // which project it came from, and ForgetClipboardOf() below goes by that project.
    EXPECT_EQ(clip->GetProject(), nullptr);
    ASSERT_EQ(clip->GetChildren().size(), 1u);
    EXPECT_EQ(clip->GetChildren()[0]->GetProject(), nullptr);
    EXPECT_EQ(m_manager->GetClipboardProject(), m_project);
    EXPECT_EQ(static_cast<TextDoc*>(clip)->m_text, wxT("beta"));

    // Replacing the clipboard frees two documents, the copies of B and B1, and creates one, the
    // copy of A, so the count of live documents falls by exactly one.
    const int alive = TextDoc::s_alive;
    ASSERT_TRUE(m_a->CopyToClipboard());
    EXPECT_EQ(TextDoc::s_alive, alive - 1) << "the previous clipboard tree is deleted";
    m_manager->ForgetClipboardOf(m_project);
    EXPECT_EQ(m_manager->GetClipboardDocument(), nullptr);
}

TEST_F(DocumentCommandTest, CuttingCopiesThenDeletesUndoably)
{
    const std::string before = Tree();
    ASSERT_TRUE(m_b->Cut());
    // The root had three children, A, B and C; B1 goes along with B and was not counted among
    // them.
    EXPECT_EQ(Root()->GetChildren().size(), 2u);
    ASSERT_NE(m_manager->GetClipboardDocument(), nullptr);
    EXPECT_EQ(m_manager->GetClipboardDocument()->GetTitle(), wxT("B"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tree(), before);
}

// With moving switched on, Cut() detaches m_b itself instead of copying it. No command is
// recorded, so Undo() cannot bring it back, yet the project must still count as modified.
TEST_F(DocumentCommandTest, MovingCutPutsTheDocumentItselfOnTheClipboard)
{
    m_manager->SetMovingDocuments(true);
    ASSERT_TRUE(m_b->Cut());
    m_manager->SetMovingDocuments(false);
    EXPECT_EQ(m_manager->GetClipboardDocument(), m_b);
    EXPECT_EQ(m_b->GetParent(), nullptr);
    EXPECT_EQ(m_b->GetProject(), nullptr);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_TRUE(m_project->IsModified());
}

TEST_F(DocumentCommandTest, DeletingIsRecordedOnlyWhenStructuralUndoIsOnAndNotSuspended)
{
    const struct
    {
        const char* name;
        bool undoOn;
        bool suspended;
        bool recorded;
    } cases[] = {
        {"recorded", true, false, true},
        {"undo off", false, false, false},
        {"suspended", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the history keeps the cases apart: the first leaves one undo file behind, and
        // the second expects none, so the file has to go together with its command.
        History().ClearCommands();
        m_manager->SetUndoableStructureEdits(c.undoOn);
        // Recording is suspended through a static call that outlives the loop body, so the same
        // condition must resume it below.
        if (c.suspended)
            tsProjectCommand::SuspendRecording();
        TextDoc* victim = AddText(Root(), wxT("victim"), wxT("v"));
        // The id is taken now because the victim may not be used once it has been deleted.
        const int id = victim->GetId();
        EXPECT_TRUE(victim->DeleteWithUndo());
        if (c.suspended)
            tsProjectCommand::ResumeRecording();
        EXPECT_EQ(m_project->FindDocumentById(id), nullptr);
        EXPECT_EQ(History().CanUndo(), c.recorded);
        // The deletion is noted in the project under the id written as decimal text, whether or
        // not it can be undone.
        EXPECT_NE(m_project->GetDeletedObjects().Index(wxString::Format(wxT("%d"), id)), wxNOT_FOUND);
        EXPECT_EQ(UndoFiles().size(), c.recorded ? 1u : 0u);
    }
}

TEST_F(DocumentCommandTest, PastingIsUndoableAndRedoable)
{
    const std::string before = Tree();
    tsDocument* copy = m_b->CloneTreeForPaste(m_project);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->Paste(Root(), m_c));
    EXPECT_EQ(copy->GetNextSibling(), m_c);
    // The copy gets a fresh id on being pasted instead of keeping that of B, which is still in the
    // tree.
    EXPECT_GT(copy->GetId(), m_c->GetId());
    const std::string pasted = Tree();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tree(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Tree(), pasted);
}

// With undo off the paste takes effect directly, but the copy must still receive its parent,
// project and id as it would through a command.
TEST_F(DocumentCommandTest, PastingWithoutUndoAttachesAtOnce)
{
    m_manager->SetUndoableStructureEdits(false);
    tsDocument* copy = m_a->CloneTreeForPaste(m_project);
    ASSERT_TRUE(copy->Paste(m_b, nullptr));
    EXPECT_EQ(copy->GetParent(), m_b);
    EXPECT_EQ(copy->GetProject(), m_project);
    EXPECT_NE(copy->GetId(), 0);
    EXPECT_FALSE(History().CanUndo());
}

// Upper-casing makes the effect of the title hook plain to see in a renamed document.
class FilteringManager : public tsProjectManager
{
public:
    wxString FilterTitle(const wxString& text) const override { return text.Upper(); }
};

TEST_F(DocumentCommandTest, RenamingFiltersStripsSeparatorsAndMarksTheProject)
{
    // Clears the modified flags first, so that the checks below tell of the renaming alone.
    m_project->SetAllModified(false, false);
    EXPECT_TRUE(m_a->Rename(wxT("A")));
    EXPECT_FALSE(m_project->IsModified()) << "the same title changes nothing";

    // The character 0x1D in the middle is dropped, which turns the seven-bit text "Ne", 0x1D, "w"
    // into "New".
    EXPECT_TRUE(m_a->Rename(wxString(wxT("Ne")) + wxChar(0x1D) + wxT("w")));
    EXPECT_EQ(m_a->GetTitle(), wxT("New"));
    EXPECT_TRUE(m_project->IsModified());

    // Rename() is handed no manager, so the fixture's one is removed before the filtering one
    // takes its place. From here on m_manager is empty.
    m_manager.reset();
    FilteringManager filtering;
    EXPECT_TRUE(m_a->Rename(wxT("shout")));
    EXPECT_EQ(m_a->GetTitle(), wxT("SHOUT"));
}

TEST_F(DocumentCommandTest, TitleChangesUndoAndRedoInTheDocumentsHistory)
{
    auto* document = new HistoryDoc;
    document->SetTitle(wxT("Old"));
    document->SetProject(m_project);
    document->SetId(m_project->TakeNextId());
    Root()->AddChild(document, nullptr);

    // The command lands in the document's own m_history, so the undo and redo below go there and
    // not to the project's history.
    EXPECT_TRUE(document->RenameWithUndo(wxT("New")));
    EXPECT_EQ(document->GetTitle(), wxT("New"));
    EXPECT_EQ(document->m_history.GetCurrentCommand()->GetName(), wxT("Title"));
    ASSERT_TRUE(document->m_history.Undo());
    EXPECT_EQ(document->GetTitle(), wxT("Old"));
    ASSERT_TRUE(document->m_history.Redo());
    EXPECT_EQ(document->GetTitle(), wxT("New"));

    document->SetModified(false);
    // Built on the stack and run by hand, outside any history, to look at the command alone.
    tsTitleChangeCommand same(document, wxT("New"));
    EXPECT_TRUE(same.Do());
    EXPECT_FALSE(document->IsModified()) << "a change to the current title does nothing";
    EXPECT_EQ(same.GetOtherTitle(), wxT("New"));
}

// Flattens a menu's top level into ids in display order, with 0 for a separator, so that one
// comparison checks items, order and grouping together.
std::vector<int> MenuIds(wxMenu* menu)
{
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    return ids;
}

TEST_F(DocumentCommandTest, ContextMenusFollowTheSettingsAndTheStorage)
{
    using Ids = std::vector<int>;
    std::unique_ptr<wxMenu> withUndo(m_a->CreateContextMenu());
    EXPECT_EQ(MenuIds(withUndo.get()),
              (Ids{700, 0, 713, 714, 0, 806, 805, 807, 0, 800, 801, 802, 0, 820, 0, 816, 0, 808, 625}));
    EXPECT_EQ(withUndo->FindItem(700)->GetItemLabel(), wxT("&New Document..."));
    EXPECT_EQ(withUndo->FindItem(801)->GetItemLabel(), wxT("Paste &After This Document"));
    EXPECT_EQ(withUndo->FindItem(820)->GetItemLabel(), wxT("&Move Under This Document..."));

    std::unique_ptr<wxMenu> rootMenu(Root()->CreateContextMenu());
    EXPECT_NE(rootMenu->FindItem(809), nullptr) << "a project root node can be closed";

    // Turning structural undo off removes 713 and 714 and regroups the rest.
    m_manager->SetUndoableStructureEdits(false);
    std::unique_ptr<wxMenu> withoutUndo(m_a->CreateContextMenu());
    EXPECT_EQ(MenuIds(withoutUndo.get()),
              (Ids{700, 0, 800, 801, 802, 820, 0, 806, 805, 807, 0, 816, 0, 808, 0, 625}));

    // Undo is still off here; the storage setting then strips the menu down to three items.
    Storage().m_savesWithIndex = true;
    std::unique_ptr<wxMenu> indexOnly(m_a->CreateContextMenu());
    EXPECT_EQ(MenuIds(indexOnly.get()), (Ids{806, 0, 808, 0, 625}));
}

} // namespace
