#include "framework/tsProjectNavigator.h"

#include "CommandTestSupport.h"
#include "NavigatorTestSupport.h"
#include "foundation/StillScrollbars.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTreeCtrl.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Opening needs no frame here: the manager records what it was asked to open.
class NavigatorManager : public tsProjectManager
{
public:
    // The document is recorded before the result is given, so a refused open is in the list as
    // well. SelectionsThatOpenNothing counts on that.
    bool OpenDocument(tsDocument* document, bool, tsDocument*) override
    {
        opened.push_back(document);
        return openSucceeds;
    }
    // Answers as a user who typed newTitle and confirmed, which lets OnRename run to its end
    // without a dialog.
    bool AskForTitle(const wxString&, wxString& title) override
    {
        title = newTitle;
        return true;
    }

    std::vector<tsDocument*> opened;
    bool openSucceeds = true;
    wxString newTitle;
};

// Stands where the frame's routing will be: the Delete key's command ends up here.
class DeleteCatcher : public wxFrame
{
public:
    DeleteCatcher() : wxFrame(nullptr, wxID_ANY, wxT("Navigator"), wxPoint(20, 20), wxSize(400, 500))
    {
        // Menu commands travel from a child window up to its parents, so a command sent from the
        // tree reaches this frame.
        Bind(wxEVT_MENU, &DeleteCatcher::OnDelete, this, tsID_DELETE_SELECTED_DOCUMENT);
    }

    int deleteCommands = 0;
    // Holds the sender of the latest command; it is compared with the tree and not used otherwise.
    wxObject* source = nullptr;

private:
    // The count goes up before the question is asked, so it rises on a "no" answer too. Tests
    // therefore wait on the count and check separately whether the document is gone.
    void OnDelete(wxCommandEvent& event)
    {
        ++deleteCommands;
        source = event.GetEventObject();
        tsProjectManager::Get()->DeleteDocumentWithPrompt();
    }
};

// A custom entry that stands for no document of its own. It is bold, so a test can see that the
// style comes from the data object. The tests pass new instances to AddObjectItem and do not
// delete them.
class TestObject : public tsCustomNavigatorData
{
public:
    explicit TestObject(const wxString& label) : m_label(label) {}
    wxString GetLabel() const override { return m_label; }
    wxString GetIconName() const override { return wxT("text"); }
    int GetImageIndex() const override { return -1; }
    bool IsBold() const override { return true; }
    bool ShowInView(tsView*) override { return true; }
    bool ShowContextMenu(tsView*, wxMouseEvent&) override { return true; }

private:
    wxString m_label;
};

// One plain colour at 16 by 16 pixels, the size the image list is later expected to report.
wxBitmap Swatch(const wxColour& colour)
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

class NavigatorTest : public testing::Test
{
protected:
    // The order counts here: the manager must exist before a project can be added, the images
    // before the entries that name them, and the control before AddToNavigator can fill it.
    void SetUp() override
    {
        m_temp = std::make_unique<TempDir>();
        Messages().clear();
        // The lambda captures nothing and reaches the log and the answer through static functions,
        // so it does not depend on one fixture object.
        tsProjectManager::SetMessageFunction([](const wxString& message, const wxString&, long, wxWindow*) {
            Messages().push_back(std::string(message.utf8_str()));
            return Answer();
        });
        // The answer is static and outlives a test, so a "no" left by an earlier test has to be
        // reset.
        Answer() = wxYES;
        m_manager = std::make_unique<NavigatorManager>();
        m_manager->Init(m_temp->Path());
        m_manager->AddImage(wxT("folder"), Swatch(*wxYELLOW));
        m_manager->AddImage(wxT("text"), Swatch(*wxBLUE));
        m_manager->AddImage(wxT("warning"), Swatch(*wxRED));

        m_project = NewProject();
        m_part = AddDoc(new tsFolderDocument(wxT("Part One")), Root());
        m_part->SetIconName(wxT("folder"));
        m_chapter = AddText(m_part, wxT("Chapter 1"));
        m_scene = AddText(m_part, wxT("Scene"));
        m_notes = AddText(Root(), wxT("Notes"));
        // Notes has both an icon and a status icon, so its entry shows which of the two wins.
        m_notes->SetStatusIconName(wxT("warning"));
        m_unknown = AddText(Root(), wxT("Odd"));
        // No image is registered under this name, which gives the tree an entry with image index
        // -1.
        m_unknown->SetIconName(wxT("no-such-icon"));

        m_navigator = new tsProjectNavigatorTree;
        m_manager->SetNavigator(m_navigator);
        m_frame = new DeleteCatcher;
        m_navigator->CreateControl(m_frame);
        m_frame->Show();
        // A single call shows the whole tree, because a document brings its subtree along. The
        // manager's root document becomes the hidden root entry, with the project root as the
        // first visible level.
        m_manager->AddToNavigator(m_manager->GetRootDocument(), nullptr);
        // A depth of -1 opens every level below the project root, so the entries have a place on
        // screen that the mouse and drag helpers can point at.
        m_navigator->ExpandDocument(Root(), -1);
        WaitFor([this] { return Tree()->IsShownOnScreen(); });
    }

    // Projects leave the manager before they are deleted, and both happen while the manager still
    // exists. The frame goes next and takes the tree control with it, then the manager, and last
    // the directory whose path the manager was given.
    void TearDown() override
    {
        for (tsProject* project : m_projects) {
            m_manager->RemoveProject(project);
            delete project;
        }
        delete m_frame;
        m_manager.reset();
        tsProjectManager::SetMessageFunction(nullptr);
        m_temp.reset();
    }

    // Being static, the log is shared by all tests in the process, so SetUp has to clear it before
    // anything is counted.
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }
    static int& Answer()
    {
        static int answer = wxYES;
        return answer;
    }

    // Projects made here are also listed in m_projects, which is how TearDown finds them to remove
    // and delete. A second project needs no cleanup in the test that makes it.
    tsProject* NewProject()
    {
        auto* project = new tsProject;
        project->Initialise();
        project->SetStorage(new ListStorage);
        m_manager->AddProject(project);
        m_projects.push_back(project);
        return project;
    }

    // The project's root, a visible entry. It is not the manager's GetRootDocument(), which is the
    // hidden root one level above.
    tsDocument* Root() const { return m_project->GetProjectRoot(); }
    tsTreeCtrl* Tree() const { return m_navigator->GetTreeCtrl(); }

    // Puts the document at the end of the parent's children, since no next sibling is given, and
    // takes its id from the project it joins. Without a project argument m_project is used, so
    // that must be set first. The navigator is not told, so the document has no entry yet.
    template <class Doc> Doc* AddDoc(Doc* document, tsDocument* parent, tsProject* project = nullptr)
    {
        project = project ? project : m_project;
        document->SetProject(project);
        document->SetId(project->TakeNextId());
        document->SetLoaded(true);
        parent->AddChild(document, nullptr);
        return document;
    }
    TextDoc* AddText(tsDocument* parent, const wxString& title)
    {
        auto* document = AddDoc(new TextDoc(title), parent);
        document->SetIconName(wxT("text"));
        return document;
    }

    // An invalid id means that the document has no entry, so tests can call IsOk() on the result
    // to ask whether it is shown.
    wxTreeItemId IdOf(const tsDocument* document) const
    {
        tsNavigatorItemTree* item = GetDocumentNavigatorItem(document);
        return item ? item->GetTreeItemId() : wxTreeItemId();
    }

    // The visible tree, one line per entry: indent, label, image index and a star when bold.
    std::string Describe() const
    {
        std::string out;
        // Starting at depth -1 leaves the hidden root out of the text and puts the project root at
        // depth 0, without an indent.
        Describe(Tree()->GetRootItem(), -1, out);
        return out;
    }
    // Writes an entry and then its children, so the lines follow the order on screen. Chapter 1 is
    // at depth 2 and gets four spaces. Collapsed children are listed too, because the walk does
    // not look at the expansion state.
    void Describe(const wxTreeItemId& id, int depth, std::string& out) const
    {
        if (depth >= 0) {
            out += std::string(static_cast<size_t>(depth) * 2, ' ');
            out += std::string(Tree()->GetItemText(id).utf8_str());
            out += " [" + std::to_string(Tree()->GetItemImage(id)) + "]";
            if (Tree()->IsBold(id))
                out += "*";
            out += "\n";
        }
        // Each level of the recursion has its own cookie, so walking the children of one entry
        // does not disturb the loop over its siblings.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = Tree()->GetFirstChild(id, cookie); child.IsOk();
             child = Tree()->GetNextChild(id, cookie))
            Describe(child, depth + 1, out);
    }

    wxPoint ScreenPointOf(const tsDocument* document) const { return ScreenPointOfEntry(Tree(), document); }

    // The drag as the tree reports it: the keys of the last mouse event, then the tree's own
    // begin and end notifications.
    void DragByEvents(tsDocument* from, tsDocument* to, bool ctrl, bool shift)
    {
        // The drag notifications are sent without keys, so Ctrl and Shift have to reach the tree
        // through this mouse event first.
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetControlDown(ctrl);
        motion.SetShiftDown(shift);
        Tree()->GetEventHandler()->ProcessEvent(motion);
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, Tree(), IdOf(from));
        Tree()->GetEventHandler()->ProcessEvent(begin);
        // The end event is sent even when the tree refused to begin. A refused drag must therefore
        // leave nothing behind that the end event could act on.
        wxTreeEvent end(wxEVT_TREE_END_DRAG, Tree(), IdOf(to));
        // The helper gives screen coordinates while the event carries a point in the tree's client
        // area, hence the conversion.
        end.SetPoint(Tree()->ScreenToClient(ScreenPointOf(to)));
        Tree()->GetEventHandler()->ProcessEvent(end);
    }

    // The fixture deletes the projects and the frame itself in TearDown; the navigator is handed
    // to the manager through SetNavigator and is not deleted here.
    std::unique_ptr<TempDir> m_temp;
    std::unique_ptr<NavigatorManager> m_manager;
    std::vector<tsProject*> m_projects;
    tsProject* m_project = nullptr;
    tsProjectNavigatorTree* m_navigator = nullptr;
    DeleteCatcher* m_frame = nullptr;
    // These point into the project's document tree and own nothing. After a test deletes m_part,
    // the pointers to it, m_chapter and m_scene must not be used again.
    tsFolderDocument* m_part = nullptr;
    TextDoc* m_chapter = nullptr;
    TextDoc* m_scene = nullptr;
    TextDoc* m_notes = nullptr;
    TextDoc* m_unknown = nullptr;
};

TEST_F(NavigatorTest, ShowsEachDocumentUnderItsParentWithItsLabelAndImage)
{
    const std::string project = std::string(Root()->GetDisplayTitle().utf8_str());
    const int folder = Tree()->GetNamedImages().GetImageIndex(wxT("folder"));
    const int text = Tree()->GetNamedImages().GetImageIndex(wxT("text"));
    const int warning = Tree()->GetNamedImages().GetImageIndex(wxT("warning"));
    // Without these checks a missing image would give -1 on both sides of the comparison below and
    // pass unnoticed.
    ASSERT_GE(folder, 0);
    ASSERT_GE(text, 0);
    ASSERT_GE(warning, 0);
    const int rootImage = Tree()->GetNamedImages().GetImageIndex(Root()->GetIconName());
    // Notes is expected with the warning image, as its status icon goes before its text icon, and
    // Odd with -1. Only the project root carries the star for bold.
    const std::string expected = project + " [" + std::to_string(rootImage) + "]*\n" + "  Part One [" +
                                 std::to_string(folder) + "]\n" + "    Chapter 1 [" + std::to_string(text) +
                                 "]\n" + "    Scene [" + std::to_string(text) + "]\n" + "  Notes [" +
                                 std::to_string(warning) + "]\n" + "  Odd [-1]\n";
    EXPECT_EQ(expected, Describe());
    // The root entry is hidden but still linked to the manager's root document, which other calls
    // need to find it.
    EXPECT_EQ(m_manager->GetRootDocument(), Tree()->ItemOf(Tree()->GetRootItem())->GetDocument());
    EXPECT_EQ(wxSize(16, 16), Tree()->GetNamedImages().GetSize());
    EXPECT_TRUE(m_manager->IsNavigatorWindow(Tree()));
    EXPECT_FALSE(m_manager->IsNavigatorWindow(m_frame));
}

TEST_F(NavigatorTest, StatusIconFallsBackToTheIconAndRefreshFollowsTitleChanges)
{
    const wxNamedImageList& images = Tree()->GetNamedImages();
    // The expected index follows the status icon when that is registered, then the ordinary icon,
    // and is -1 when neither name is known.
    const struct
    {
        const char* status;
        const char* icon;
        int expected;
    } cases[] = {
        {"warning", "text", images.GetImageIndex(wxT("warning"))},
        {"no-such-status", "text", images.GetImageIndex(wxT("text"))},
        {"", "folder", images.GetImageIndex(wxT("folder"))},
        {"no-such-status", "no-such-icon", -1},
    };
    for (const auto& each : cases) {
        m_notes->SetStatusIconName(wxString::FromUTF8(each.status));
        m_notes->SetIconName(wxString::FromUTF8(each.icon));
        // Renaming comes last, so the entry is refreshed after both icon names have been set.
        m_notes->Rename(wxString::FromUTF8(each.status) + wxT(" note"));
        EXPECT_EQ(each.expected, Tree()->GetItemImage(IdOf(m_notes))) << each.status << "/" << each.icon;
        // The selected state must use the same image, or the icon would change as soon as the
        // entry is clicked.
        EXPECT_EQ(each.expected, Tree()->GetItemImage(IdOf(m_notes), wxTreeItemIcon_Selected));
        EXPECT_EQ(m_notes->GetTitle(), Tree()->GetItemText(IdOf(m_notes)));
    }
    // Refreshing a document that was never added to the tree fails instead of creating an entry
    // for it.
    EXPECT_FALSE(m_navigator->RefreshDocument(AddText(Root(), wxT("Not shown"))));
}

TEST_F(NavigatorTest, AddingPlacesAfterTheShownSiblingOrFirst)
{
    const wxTreeItemId before = IdOf(m_chapter);
    // Adding a shown document again counts as success and must keep the entry; a new one would
    // have a different id.
    EXPECT_TRUE(m_navigator->AddDocument(m_chapter, m_part)) << "already shown";
    EXPECT_EQ(before, IdOf(m_chapter));

    // The previous sibling is not shown: the new entry goes first.
    TextDoc* hidden = AddText(m_part, wxT("Hidden"));
    // Part One now holds Chapter 1, Scene, Hidden and Late. Only the sibling directly before Late
    // is looked at, and Hidden has no entry, so Late goes first although Scene is shown.
    TextDoc* late = AddText(m_part, wxT("Late"));
    ASSERT_TRUE(m_navigator->AddDocument(late, m_part));
    wxTreeItemIdValue cookie;
    EXPECT_EQ(IdOf(late), Tree()->GetFirstChild(IdOf(m_part), cookie));
    // Now shown between Scene and Late.
    ASSERT_TRUE(m_navigator->AddDocument(hidden, m_part));
    // Scene, the sibling before Hidden, is shown, so Hidden goes right after it. The entries now
    // read Late, Chapter 1, Scene, Hidden.
    EXPECT_EQ(IdOf(m_scene), Tree()->GetPrevSibling(IdOf(hidden)));

    // The whole subtree comes with the document.
    auto* folder = AddDoc(new tsFolderDocument(wxT("Box")), Root());
    // Inside is added to the folder before the folder is shown, so the one call below has to
    // create both entries.
    TextDoc* inside = AddText(folder, wxT("Inside"));
    m_manager->AddToNavigator(folder, Root());
    EXPECT_EQ(IdOf(folder), Tree()->GetItemParent(IdOf(inside)));
    EXPECT_EQ(IdOf(m_unknown), Tree()->GetPrevSibling(IdOf(folder)));
}

TEST_F(NavigatorTest, HiddenRootAndExpansionDepths)
{
    tsNavigatorItem* hiddenRoot = GetDocumentNavigatorItem(m_manager->GetRootDocument());
    ASSERT_NE(hiddenRoot, nullptr);
    // An entry that cannot be seen refuses to be selected, expanded or scrolled to, yet it reports
    // itself as expanded because its children are visible.
    EXPECT_FALSE(m_navigator->SelectItem(hiddenRoot));
    EXPECT_FALSE(m_navigator->ExpandItem(hiddenRoot));
    EXPECT_FALSE(m_navigator->EnsureItemVisible(hiddenRoot));
    EXPECT_TRUE(m_navigator->IsItemExpanded(hiddenRoot));
    // The six are the project root, Part One, Chapter 1, Scene, Notes and Odd; the hidden root
    // itself is not counted.
    EXPECT_EQ(6u, m_navigator->GetDescendantCount(hiddenRoot));

    // Everything is closed first, so the checks below see only what each depth opens.
    Tree()->CollapseAll();
    // Depth counts the levels to open: 0 succeeds but opens nothing, 1 opens the entry alone and
    // leaves Part One closed, and -1 opens everything below.
    EXPECT_TRUE(m_navigator->ExpandDocument(Root(), 0));
    EXPECT_FALSE(Tree()->IsExpanded(IdOf(Root())));
    EXPECT_TRUE(m_navigator->ExpandDocument(Root(), 1));
    EXPECT_TRUE(Tree()->IsExpanded(IdOf(Root())));
    EXPECT_FALSE(Tree()->IsExpanded(IdOf(m_part)));
    EXPECT_TRUE(m_navigator->ExpandDocument(m_manager->GetRootDocument(), -1));
    EXPECT_FALSE(Tree()->IsExpanded(IdOf(m_part))) << "expanding stops at the hidden root";
    EXPECT_TRUE(m_navigator->ExpandDocument(Root(), -1));
    EXPECT_TRUE(Tree()->IsExpanded(IdOf(m_part)));

    const tsNavigatorItemList children = m_navigator->GetChildItems(GetDocumentNavigatorItem(m_part));
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ(m_chapter, children[0]->GetDocument());
    EXPECT_EQ(m_part, m_navigator->GetParentItem(children[1])->GetDocument());
}

TEST_F(NavigatorTest, ClickingAnEntryMakesItTheSelectionAndOpensIt)
{
    m_navigator->ClearSelection();
    // Level 1 asks for the project root above the selection and level 2 for the selected document
    // itself; without a selection both are null.
    EXPECT_EQ(nullptr, m_navigator->GetSelectedDocument(1));
    EXPECT_EQ(nullptr, m_navigator->GetSelectedDocument(2));

    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOf(m_scene));
    // The condition never holds, so this simply handles events for 100 ms and lets the pointer
    // arrive before the click.
    WaitFor([] { return false; }, 100);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([this] { return m_manager->GetNavigatorSelection(2) == m_scene; }));
    ASSERT_FALSE(m_manager->opened.empty());
    EXPECT_EQ(m_scene, m_manager->opened.back());
    EXPECT_EQ(Root(), m_manager->GetNavigatorSelection(1)) << "the project root above it";
    // The counter belongs to the class and not to one tree, so it has to be back at zero once the
    // click has been handled.
    EXPECT_EQ(0, tsTreeCtrl::GetSelectionChangeCount());
}

TEST_F(NavigatorTest, SelectionsThatOpenNothing)
{
    ASSERT_TRUE(m_navigator->SelectDocument(m_chapter));
    // The selection above is an ordinary one that may open its document, so the list is emptied
    // before the cases that must open nothing.
    m_manager->opened.clear();

    // The program's own selection (a tab brought forward) opens nothing.
    m_manager->SelectInNavigator(m_notes);
    EXPECT_EQ(m_notes, m_manager->GetNavigatorSelection(2));
    EXPECT_TRUE(m_manager->opened.empty());
    EXPECT_FALSE(Tree()->IsSelectionHandlingSuppressed());

    // A document that does not open puts the selection back where it was.
    m_manager->openSucceeds = false;
    // The call reports success even though the document does not open; the refusal shows only in
    // the selection, which returns to Notes.
    ASSERT_TRUE(m_navigator->SelectDocument(m_scene));
    // Exactly one request is expected. Putting the selection back on Notes must not ask to open
    // Notes.
    EXPECT_EQ(std::vector<tsDocument*>{m_scene}, m_manager->opened);
    EXPECT_EQ(m_notes, m_manager->GetNavigatorSelection(2));
    EXPECT_FALSE(Tree()->IsSelectionHandlingSuppressed());
}

TEST_F(NavigatorTest, RenamingTheSelectedDocumentRelabelsItsEntry)
{
    ASSERT_TRUE(m_navigator->SelectDocument(m_chapter));
    m_manager->newTitle = wxT("Chapter One");
    // No document is passed, so the rename acts on the one selected in the navigator.
    ASSERT_TRUE(m_manager->OnRename());
    EXPECT_EQ(wxT("Chapter One"), m_chapter->GetTitle());
    EXPECT_EQ(wxT("Chapter One"), Tree()->GetItemText(IdOf(m_chapter)));
}

TEST_F(NavigatorTest, DeleteKeyAsksAndDeletesTheSelectedDocument)
{
    ASSERT_TRUE(m_navigator->SelectDocument(m_part));
    Tree()->SetFocus();
    // Simulated keys go to the window that has the focus, so the test must not press Delete before
    // the tree has it.
    ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == Tree(); }));

    Answer() = wxNO;
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(WaitFor([this] { return m_frame->deleteCommands == 1; }));
    EXPECT_EQ(Tree(), m_frame->source);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_TRUE(IdOf(m_part).IsOk()) << "the user said no";

    Answer() = wxYES;
    // Taken before the deletion, so the counts below use the same parent entry throughout.
    const wxTreeItemId rootId = IdOf(Root());
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(WaitFor([this] { return m_frame->deleteCommands == 2; }));
    EXPECT_EQ(2u, Messages().size());
    // The root had Part One, Notes and Odd, so two are left. m_part is no longer valid here and is
    // not touched.
    EXPECT_EQ(2u, Root()->GetChildren().size());
    EXPECT_EQ(2u, Tree()->GetChildrenCount(rootId, false)) << "the folder's entry went with it";
    // The recursive count was five before. It now equals the direct count, so no entry for Chapter
    // 1 or Scene is left anywhere below the root.
    EXPECT_EQ(2u, Tree()->GetChildrenCount(rootId, true)) << "and its children's";
}

TEST_F(NavigatorTest, DraggingWithTheMouseMovesIntoAFolder)
{
    DragWithMouse(ScreenPointOf(m_notes), ScreenPointOf(m_part));
    ASSERT_TRUE(WaitFor([this] { return m_notes->GetParent() == m_part; }));
    // A drop into a folder puts the document after the folder's existing children.
    EXPECT_EQ(m_part->GetChildren().back(), m_notes);
    EXPECT_EQ(IdOf(m_part), Tree()->GetItemParent(IdOf(m_notes)));
    EXPECT_EQ(m_notes, m_manager->GetNavigatorSelection(2)) << "the moved entry is selected";
    // Both the manager's moving flag and the tree's drag state must be cleared, or the next drag
    // would start from a stale state.
    EXPECT_FALSE(m_manager->IsMovingDocuments());
    EXPECT_EQ(tsTreeCtrl::DRAG_NONE, Tree()->GetDragState());
}

TEST_F(NavigatorTest, DropPlacementFollowsTheKeysAndWhatMayMove)
{
    // Scene dropped on Notes, a text that prefers no children.
    m_notes->m_acceptsChildren = false;
    // Each row gives the keys held and where Scene should end up. The project root is written as
    // "root", and an empty next means that Scene is the last child. With Ctrl the root's children
    // become Part One, Scene, Notes, Odd.
    const struct
    {
        const char* name;
        bool ctrl, shift;
        const char* parent;
        const char* next;
    } cases[] = {
        {"no keys, both allowed: the target's preference puts it in front", false, false, "root", "Notes"},
        {"shift: child of the target", false, true, "Notes", ""},
        {"ctrl: in front of the target", true, false, "root", "Notes"},
    };
    for (const auto& each : cases) {
        // Every row starts with Scene under Part One; the move at the end of the loop restores
        // that.
        ASSERT_TRUE(m_scene->GetParent() == m_part) << each.name;
        DragByEvents(m_scene, m_notes, each.ctrl, each.shift);
        const wxString parent =
            m_scene->GetParent() == Root() ? wxT("root") : m_scene->GetParent()->GetTitle();
        const wxString next = m_scene->GetNextSibling() ? m_scene->GetNextSibling()->GetTitle() : wxString();
        EXPECT_EQ(wxString::FromUTF8(each.parent), parent) << each.name;
        EXPECT_EQ(wxString::FromUTF8(each.next), next) << each.name;
        // The document and its entry are moved separately, so the tree is checked against the new
        // parent as well.
        EXPECT_EQ(IdOf(m_scene->GetParent()), Tree()->GetItemParent(IdOf(m_scene))) << each.name;
        // Back for the next case.
        Tree()->MoveDocument(m_scene, m_part, nullptr);
    }

    // A folder target takes the document as a child without keys.
    DragByEvents(m_notes, m_part, false, false);
    EXPECT_EQ(m_part, m_notes->GetParent());
}

TEST_F(NavigatorTest, DropsThatDoNothing)
{
    const std::string before = Describe();
    tsProject* other = NewProject();
    // A new project is not shown by itself, so its root and its folder are both added to the tree
    // by hand.
    m_manager->AddToNavigator(other->GetProjectRoot(), m_manager->GetRootDocument());
    auto* elsewhere = AddDoc(new tsFolderDocument(wxT("Elsewhere")), other->GetProjectRoot(), other);
    m_manager->AddToNavigator(elsewhere, other->GetProjectRoot());
    // One level is opened so that Elsewhere is visible and can be given a drop point.
    m_navigator->ExpandDocument(other->GetProjectRoot(), 1);

    DragByEvents(m_chapter, m_chapter, false, false);
    EXPECT_EQ(m_part, m_chapter->GetParent()) << "on itself";
    DragByEvents(m_chapter, elsewhere, false, false);
    EXPECT_EQ(m_part, m_chapter->GetParent()) << "into another project";
    // Shift asks for a child, so only the check against the folder's own descendants prevents a
    // cycle here.
    DragByEvents(m_part, m_chapter, false, true);
    EXPECT_EQ(Root(), m_part->GetParent()) << "a folder under its own child";

    // A locked document is never dragged.
    m_chapter->SetLocked(true);
    // With Shift the chapter would land under Notes if the drag had been allowed to begin.
    DragByEvents(m_chapter, m_notes, false, true);
    EXPECT_EQ(m_part, m_chapter->GetParent());
    EXPECT_EQ(tsTreeCtrl::DRAG_NONE, Tree()->GetDragState());
    m_chapter->SetLocked(false);

    // Onto a custom entry.
    tsNavigatorItem* object = m_navigator->AddObjectItem(m_notes, new TestObject(wxT("Mark")),
                                                         GetDocumentNavigatorItem(m_notes), nullptr, false);
    ASSERT_NE(object, nullptr);
    // The new entry lies below Notes, which has to be open before the entry has a rectangle to
    // drop on.
    m_navigator->ExpandDocument(m_notes, 1);
    // DragByEvents finds its target through a document and would reach Notes itself, so the events
    // for a custom entry are built by hand.
    wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, Tree(), IdOf(m_chapter));
    Tree()->GetEventHandler()->ProcessEvent(begin);
    wxRect rect;
    Tree()->GetBoundingRect(static_cast<tsNavigatorItemTree*>(object)->GetTreeItemId(), rect, true);
    wxTreeEvent end(wxEVT_TREE_END_DRAG, Tree(), static_cast<tsNavigatorItemTree*>(object)->GetTreeItemId());
    // The rectangle is already in the tree's own coordinates and needs no conversion; two pixels
    // inwards keeps the point within the entry.
    end.SetPoint(rect.GetPosition() + wxPoint(2, 2));
    Tree()->GetEventHandler()->ProcessEvent(end);
    EXPECT_EQ(m_part, m_chapter->GetParent());

    // Removing the custom entry leaves its document's own.
    EXPECT_TRUE(m_navigator->RemoveItem(object));
    EXPECT_TRUE(IdOf(m_notes).IsOk());
    EXPECT_EQ(GetDocumentNavigatorItem(m_notes)->GetDocument(), m_notes);
}

TEST_F(NavigatorTest, CustomEntriesGoWhereTheyAreAsked)
{
    tsNavigatorItem* parent = GetDocumentNavigatorItem(m_notes);
    auto* first = new TestObject(wxT("First"));
    tsNavigatorItem* a = m_navigator->AddObjectItem(m_notes, first, parent, nullptr, false);
    tsNavigatorItem* c =
        m_navigator->AddObjectItem(m_notes, new TestObject(wxT("Third")), parent, nullptr, false);
    // A null sibling adds at the end, so First and Third come one after the other. Given Third as
    // the sibling, false places the entry before it and true after it, which yields First, Second,
    // Third, Fourth.
    tsNavigatorItem* b = m_navigator->AddObjectItem(m_notes, new TestObject(wxT("Second")), parent, c, false);
    tsNavigatorItem* d = m_navigator->AddObjectItem(m_notes, new TestObject(wxT("Fourth")), parent, c, true);
    const tsNavigatorItemList children = m_navigator->GetChildItems(parent);
    EXPECT_EQ((tsNavigatorItemList{a, b, c, d}), children);
    // The data object must know its entry, as that is the way back from the object to the tree.
    EXPECT_EQ(a, first->GetNavigatorItem());
    EXPECT_TRUE(Tree()->IsBold(static_cast<tsNavigatorItemTree*>(a)->GetTreeItemId()));
    EXPECT_EQ(GetDocumentNavigatorItem(m_notes)->GetDocument(), m_notes) << "the document's link is its own";
}

TEST_F(NavigatorTest, UndoableMoveGoesBackOnUndo)
{
    // Must be on before the drag, so that the move is made through a command that the project's
    // history can undo.
    m_manager->SetUndoableStructureEdits(true);
    ASSERT_NE(m_project->GetCommandProcessor(), nullptr);
    DragByEvents(m_notes, m_part, false, false);
    ASSERT_EQ(m_part, m_notes->GetParent());
    EXPECT_EQ(IdOf(m_part), Tree()->GetItemParent(IdOf(m_notes)));
    EXPECT_EQ(wxT("Move Document"), m_project->GetCommandProcessor()->GetCurrentCommand()->GetName());
    EXPECT_FALSE(Tree()->IsMovingDocument());

    ASSERT_TRUE(m_project->GetCommandProcessor()->Undo());
    EXPECT_EQ(Root(), m_notes->GetParent());
    EXPECT_EQ(IdOf(Root()), Tree()->GetItemParent(IdOf(m_notes)));
    // Undo must restore the place and not just the parent: Notes is again directly after Part One.
    EXPECT_EQ(IdOf(m_part), Tree()->GetPrevSibling(IdOf(m_notes)));
}

TEST_F(NavigatorTest, DeletedDocumentsLeaveNoEntriesBehind)
{
    ASSERT_TRUE(m_manager->DeleteDocument(m_part));
    EXPECT_EQ(2u, Tree()->GetChildrenCount(IdOf(Root()), true));
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveFromNavigator(m_notes);
    EXPECT_FALSE(IdOf(m_notes).IsOk());
    EXPECT_EQ(1u, Tree()->GetChildrenCount(IdOf(Root()), true));
    EXPECT_TRUE(m_navigator->RemoveAllItems());
    // Documents outlive their entries, so removing the entries has to clear the link in each
    // document too.
    EXPECT_EQ(nullptr, m_unknown->GetNavigatorData());
    EXPECT_EQ(nullptr, Root()->GetNavigatorData());
}

} // namespace

TEST_F(NavigatorTest, ThePointerMovingOverTheTreeRepaintsNothing)
{
    // Too small for its entries, the tree has something to scroll: an overlay bar would fade in
    // with the pointer and repaint the rows under it at every step of its fade.
    m_frame->SetClientSize(wxSize(220, 60));
    const wxPoint top = ScreenPointOf(Root());
    const wxPoint next = ScreenPointOf(m_part);
    // The scroll range is brought up to date in idle time, so idle handling is run until the
    // content is larger than the visible part. Otherwise there might be nothing to scroll and the
    // test would prove little.
    ASSERT_TRUE(WaitFor([this] {
        wxTheApp->ProcessIdle();
        return Tree()->GetScrollRange(wxVERTICAL) > Tree()->GetScrollThumb(wxVERTICAL);
    }));
    EXPECT_FALSE(HasOverlayScrollbars(Tree()));

    int paints = 0;
    // Skipping the event lets the tree paint as usual; the handler only counts.
    auto countPaint = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    wxUIActionSimulator pointer;
    pointer.MouseMove(top);
    // Moving onto the tree may itself cause a repaint, so this time passes before counting starts.
    WaitFor([] { return false; }, 300);
    Tree()->Bind(wxEVT_PAINT, countPaint);
    for (int step = 0; step < 20; ++step) {
        // The pointer alternates between the two rows and shifts by 0 to 4 pixels, so each step is
        // a real movement: step 7 goes to the project root's row, 2 pixels to the right.
        pointer.MouseMove((step % 2 ? top : next) + wxPoint(step % 5, 0));
        WaitFor([] { return false; }, 30);
    }
    // Waits long enough for a delayed repaint, such as the end of a fade, to be counted too.
    WaitFor([] { return false; }, 1500);
    // The handler refers to the local counter, so it must be gone before the test returns.
    // Unbinding needs the same object that was bound, which is why the lambda has a name.
    Tree()->Unbind(wxEVT_PAINT, countPaint);
    EXPECT_EQ(0, paints) << "the tree was repainted while only the pointer moved over its labels";
}
