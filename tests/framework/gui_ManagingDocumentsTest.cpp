/*
 * Checks the manager's commands for adding, deleting, pasting, moving, sorting and renaming
 * documents in one project. Each test picks the current document through Select, runs a command
 * and then looks at the tree of documents. Commands that change the tree are recorded in the
 * project's history, so several tests also undo them and compare the tree with a text snapshot
 * taken before. Prompts are collected as messages, which lets a test count them.
 */
#include "framework/tsProjectManager.h"

#include "CommandTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsRootDocument.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

using namespace quobe::test;

namespace {

// Refuses children, so a document created from the template cannot serve as a folder.
class PlainDoc : public TextDoc
{
public:
    PlainDoc() { m_acceptsChildren = false; }

private:
    wxDECLARE_DYNAMIC_CLASS(PlainDoc);
};

} // namespace

// The template creates its documents from this class information, which needs the default
// constructor.
wxIMPLEMENT_DYNAMIC_CLASS(PlainDoc, TextDoc);

namespace {

class ManagingDocumentsTest : public CommandTestBase
{
protected:
    // Builds Folder with the children First and Second, and Leaf next to Folder under the root.
    // Leaf refuses children. The project is added to the manager first, so that the manager's
    // commands work on it.
    void SetUp() override
    {
        CommandTestBase::SetUp();
        m_manager->AddProject(m_project);
        m_folder = AddText(Root(), wxT("Folder"), wxT("f"));
        m_first = AddText(m_folder, wxT("First"), wxT("1"));
        m_second = AddText(m_folder, wxT("Second"), wxT("2"));
        m_leaf = AddText(Root(), wxT("Leaf"), wxT("l"));
        m_leaf->m_acceptsChildren = false;
        m_template = std::make_unique<tsDocumentTemplate>(CLASSINFO(PlainDoc), nullptr, wxT("Plain"),
                                                          wxT("text"), wxT("pln"), true);
    }

    void TearDown() override
    {
        // The renaming test gives up this manager, so it can be null here. Otherwise the project
        // is taken out before the base class cleans up.
        if (m_manager)
            m_manager->RemoveProject(m_project);
        CommandTestBase::TearDown();
    }

    // Makes a document the current one without a view having to be open for it.
    void Select(tsDocument* document) { m_manager->SetDocumentOverride(document); }

    TextDoc* m_folder = nullptr;
    TextDoc* m_first = nullptr;
    TextDoc* m_second = nullptr;
    TextDoc* m_leaf = nullptr;
    std::unique_ptr<tsDocumentTemplate> m_template;
};

TEST_F(ManagingDocumentsTest, NewDocumentsGoIntoFoldersOrAfterTheCurrentDocument)
{
    Select(m_folder);
    tsDocument* inFolder = m_manager->NewDocument(m_template.get());
    ASSERT_NE(inFolder, nullptr);
    EXPECT_EQ(inFolder->GetParent(), m_folder);
    EXPECT_EQ(m_folder->GetChildren().back(), inFolder);
    EXPECT_EQ(inFolder->GetTitle(), wxT("Untitled"));

    Select(m_first);
    // From now on First cannot hold children, so the new document becomes its next sibling instead
    // of its child.
    m_first->m_acceptsChildren = false;
    tsDocument* sibling = m_manager->NewDocument(m_template.get());
    ASSERT_NE(sibling, nullptr);
    EXPECT_EQ(m_first->GetNextSibling(), sibling);

    // Undo takes back just the last of the two additions, and redo must give exactly this tree
    // again.
    const std::string withBoth = Tree();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_first->GetNextSibling(), m_second);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Tree(), withBoth);
}

TEST_F(ManagingDocumentsTest, NewDocumentsThatCannotBeStoredAreDropped)
{
    // Makes the storage refuse to set up the new document. The command then returns null and
    // leaves neither a document in the tree nor a step to undo.
    static_cast<ListStorage*>(m_project->GetStorage())->m_initialiseAnswer = false;
    Select(m_folder);
    const std::string before = Tree();
    EXPECT_EQ(m_manager->NewDocument(m_template.get()), nullptr);
    EXPECT_EQ(Tree(), before);
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(ManagingDocumentsTest, NothingIsAddedWithoutACurrentDocumentOrInAReadOnlyProject)
{
    Select(nullptr);
    EXPECT_FALSE(m_manager->CanAddDocument());
    Select(m_folder);
    EXPECT_TRUE(m_manager->CanAddDocument());
    m_project->SetReadOnly(true);
    EXPECT_FALSE(m_manager->CanAddDocument());
}

TEST_F(ManagingDocumentsTest, TheDeletePromptFollowsTheSetting)
{
    // The settings go to a file in the test's temporary folder.
    m_manager->SetConfig(new wxFileConfig(wxEmptyString, wxEmptyString, m_temp->File(wxT("q.ini"))));
    const struct
    {
        const char* name;
        int value; // -1: no key
        // The row without a key has to come first, because the later rows write the key into the
        // same configuration. A missing key means that the prompt is shown.
        bool asks;
    } cases[] = {{"key missing", -1, true}, {"key false", 0, false}, {"key true", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value >= 0)
            m_manager->WriteConfigBool(wxT("Prompts/DeleteDocument"), c.value != 0);
        Messages().clear();
        // Each pass deletes its document, so each needs a new one.
        TextDoc* victim = AddText(Root(), wxT("Victim"));
        Select(victim);
        EXPECT_TRUE(m_manager->DeleteDocumentWithPrompt());
        EXPECT_EQ(Messages().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(Messages()[0], "Delete Document: Are you sure you wish to delete Victim?");
        }
        EXPECT_EQ(m_project->FindDocumentByTitle(wxT("Victim"), true), nullptr);
    }
}

TEST_F(ManagingDocumentsTest, RootsAreNeverDeleted)
{
    // The root is refused before any question is asked, which is why no message may appear.
    Select(Root());
    EXPECT_FALSE(m_manager->DeleteDocumentWithPrompt());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(m_manager->CanDeleteCurrent());
    EXPECT_FALSE(m_manager->OnDeleteDocument());
}

TEST_F(ManagingDocumentsTest, PastingBeforeAfterAndInto)
{
    Select(m_leaf);
    ASSERT_TRUE(m_manager->OnCopy());

    Select(m_first);
    tsDocument* before = m_manager->PasteDocumentBefore();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->GetNextSibling(), m_first);

    Select(m_second);
    tsDocument* after = m_manager->PasteDocumentAfter();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(m_folder->GetChildren().back(), after) << "after the last child is at the end";

    Select(m_folder);
    tsDocument* into = m_manager->PasteDocumentInto();
    ASSERT_NE(into, nullptr);
    EXPECT_EQ(m_folder->GetChildren().back(), into);

    EXPECT_NE(before->GetId(), after->GetId());
    EXPECT_NE(after->GetId(), into->GetId());
    EXPECT_EQ(static_cast<TextDoc*>(into)->m_text, wxT("l"));
    EXPECT_TRUE(into->GetCreated().IsValid());
    EXPECT_NE(m_manager->GetClipboardDocument(), nullptr) << "a copy can be pasted again";

    // Each paste is a step of its own, so three undos leave just First and Second in the folder.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_folder->GetChildren().size(), 2u);
}

TEST_F(ManagingDocumentsTest, CutThenPasteTwiceGivesTwoDocuments)
{
    Select(m_leaf);
    ASSERT_TRUE(m_manager->OnCut());
    EXPECT_EQ(m_project->FindDocumentByTitle(wxT("Leaf"), true), nullptr);
    ASSERT_NE(m_manager->PasteDocument(m_folder, nullptr), nullptr);
    ASSERT_NE(m_manager->PasteDocument(m_folder, nullptr), nullptr);
    // First and Second plus two pasted documents. The first paste does not use up what was cut.
    EXPECT_EQ(m_folder->GetChildren().size(), 4u);
}

TEST_F(ManagingDocumentsTest, MovingSkipsTheTargetsAncestorsAndUndoesAsOne)
{
    const std::string before = Tree();
    // Folder is the parent of the target and First is the target itself, so both are passed over
    // and Leaf alone is moved.
    ASSERT_TRUE(m_manager->MoveDocuments(m_first, {m_folder, m_leaf, m_first}));
    EXPECT_EQ(m_leaf->GetParent(), m_first);
    EXPECT_EQ(m_folder->GetParent(), Root()) << "a folder never goes under its own child";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Tree(), before);
    // Nothing is left after one undo, so the whole move was a single step.
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(ManagingDocumentsTest, MovingWithoutUndoMovesTheDocumentsThemselves)
{
    // Without undo the same object is moved instead of a copy, so m_leaf remains valid and keeps
    // its id and project.
    m_manager->SetUndoableStructureEdits(false);
    const int id = m_leaf->GetId();
    ASSERT_TRUE(m_manager->MoveDocuments(m_second, {m_leaf}));
    EXPECT_EQ(m_leaf->GetParent(), m_second);
    EXPECT_EQ(m_leaf->GetId(), id);
    EXPECT_EQ(m_leaf->GetProject(), m_project);
    // The moving state and the clipboard must not show any trace of the move afterwards.
    EXPECT_FALSE(m_manager->IsMovingDocuments());
    EXPECT_EQ(m_manager->GetClipboardDocument(), nullptr);
    EXPECT_FALSE(History().CanUndo());
}

TEST_F(ManagingDocumentsTest, SortingTheCurrentFolder)
{
    AddText(m_folder, wxT("Alpha"));
    Select(m_folder);
    // Passing false sorts in descending order: First, Second, Alpha becomes Second, First, Alpha.
    ASSERT_TRUE(m_manager->SortDocuments(false));
    const tsDocumentList& children = m_folder->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0]->GetTitle(), wxT("Second"));
    EXPECT_EQ(children[2]->GetTitle(), wxT("Alpha"));
    Select(m_leaf);
    EXPECT_FALSE(m_manager->CanSortDocuments());
}

// Replaces the question for a title with a prepared answer; m_ok set to false stands for a
// cancelled dialog.
class AnsweringManager : public tsProjectManager
{
public:
    bool AskForTitle(const wxString&, wxString& title) override
    {
        title = m_answer;
        return m_ok;
    }
    wxString m_answer;
    bool m_ok = true;
};

TEST_F(ManagingDocumentsTest, RenamingAsksAndIgnoresEmptyOrUnchangedTitles)
{
    // The fixture's manager is given up before the answering one is created, so the two do not
    // exist at the same time.
    m_manager.reset();
    AnsweringManager manager;
    manager.SetUndoableStructureEdits(true);
    const struct
    {
        const char* answer;
        bool ok;
        // The expected title after the call. First keeps its name through the first three rows, so
        // the row that really renames it has to be last.
        const char* title;
    } cases[] = {{"", true, "First"},
                 {"First", true, "First"},
                 {"Renamed", false, "First"},
                 {"Renamed", true, "Renamed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        manager.m_answer = wxString::FromUTF8(c.answer);
        manager.m_ok = c.ok;
        // An empty, unchanged or cancelled answer still counts as success; only the title shows
        // whether anything happened.
        EXPECT_TRUE(manager.RenameDocument(m_first));
        EXPECT_EQ(m_first->GetTitle(), wxString::FromUTF8(c.title));
    }
    EXPECT_FALSE(manager.RenameDocument(Root())) << "a locked root node keeps its title";
    m_project->SetReadOnly(true);
    EXPECT_FALSE(manager.CanRenameDocument(m_first));
}

} // namespace
