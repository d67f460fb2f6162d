/*
 * Tests a tree control with check boxes, the panel that fills such a tree with a project's
 * documents, and the dialog that wraps the panel. A toggle by the user flips one item and sends an
 * event; the panel reacts by passing the state on to the items below and, for a tick, above. The
 * tree tests therefore watch the events, while the panel tests send them and read the resulting
 * document lists. In the dialog those lists change when data is transferred from the window, not
 * with each click.
 */
#include "framework/tsDocumentSelectionPanel.h"

#include "ProjectTestSupport.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <memory>

using namespace quobe::test;

namespace {

// A shown frame, so that the tree has laid out its rows and can be clicked.
class CheckTreeTest : public testing::Test
{
protected:
    CheckTreeTest()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "check tree", wxDefaultPosition, wxSize(400, 400));
        m_tree = new wxCheckTreeCtrl(m_frame, 77);
        m_root = m_tree->AddRoot("Root", false);
        // This item alone is given a key apart from its label, so that a later test can tell the
        // two apart.
        m_child = m_tree->AppendItem(m_root, "Child", "child-key", false);
        m_grandchild = m_tree->AppendItem(m_child, "Grandchild", false);
        m_tree->ExpandAll();
        m_frame->Show();
        m_tree->SetFocus();
        // Lets pending events run, so that the window is laid out before a test asks where its
        // rows are.
        wxYield();
        // Records what the tree reports and checks each event as it arrives: it must carry the
        // item's own data object and the tree's id, 77.
        m_tree->Bind(wxEVT_COMMAND_CHECKTREE_TOGGLED, [this](wxCheckTreeEvent& event) {
            m_events.push_back(event.GetItem());
            m_eventStates.push_back(event.GetChecked());
            EXPECT_EQ(m_tree->GetCheckData(event.GetItem()), event.GetItemData());
            EXPECT_EQ(77, event.GetId());
        });
    }
    // Destroying the frame takes its child windows along, so the trees need no cleanup of their
    // own.
    ~CheckTreeTest() override { m_frame->Destroy(); }

    // Goes from an item's image index back to a name by trying the four known names in turn, so
    // that a failed check prints something readable.
    wxString ImageOf(const wxTreeItemId& item) const
    {
        for (const char* name : {"checked", "checked_disabled", "unchecked", "unchecked_disabled"})
            if (m_tree->GetCheckImages().GetImageIndex(name) == m_tree->GetItemImage(item))
                return name;
        return "none";
    }

    // A press of the left button at the item's label, or a little to the left of it, on its image.
    void Press(const wxTreeItemId& item, bool onImage)
    {
        wxRect label;
        // The rectangle covers the label only, which is why the image lies to the left of its x. A
        // failed assertion here leaves this helper, not the calling test.
        ASSERT_TRUE(m_tree->GetBoundingRect(item, label, true));
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        // Eight pixels left of the label falls on the image, four pixels right of its edge on the
        // text; the height is that of the row's middle.
        press.SetPosition(wxPoint(onImage ? label.x - 8 : label.x + 4, label.y + label.height / 2));
        press.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(press);
    }

    // The key goes straight to the tree, which applies it to its current item, so a test selects
    // the wanted item first.
    void Space()
    {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = WXK_SPACE;
        key.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(key);
    }

    wxFrame* m_frame;
    wxCheckTreeCtrl* m_tree;
    wxTreeItemId m_root, m_child, m_grandchild;
    // Filled in step with m_eventStates: the entries at one index belong to the same event.
    std::vector<wxTreeItemId> m_events;
    std::vector<bool> m_eventStates;
};

TEST_F(CheckTreeTest, EachItemShowsTheImageOfItsStateAndKeepsItsKey)
{
    struct Case
    {
        bool checked;
        bool enabled;
        const char* image;
    };
    // Covers all four pairs of checked and enabled. Both are set in each round, so no case depends
    // on the one before.
    for (const Case& c : {Case{true, true, "checked"}, Case{true, false, "checked_disabled"},
                          Case{false, true, "unchecked"}, Case{false, false, "unchecked_disabled"}}) {
        m_tree->CheckItem(m_child, c.checked);
        m_tree->EnableItem(m_child, c.enabled);
        EXPECT_EQ(c.image, ImageOf(m_child)) << c.checked << c.enabled;
    }
    EXPECT_EQ("child-key", m_tree->GetCheckData(m_child)->GetName());
    EXPECT_EQ("Child", m_tree->GetCheckData(m_child)->GetLabel());
    EXPECT_EQ("Root", m_tree->GetCheckData(m_root)->GetName()) << "the label stands for a name not given";
    EXPECT_EQ("treeCtrl", m_tree->GetName());
}

TEST_F(CheckTreeTest, AncestorsAndDescendantsTakeTheStateButNotTheItemItself)
{
    // Starts at the grandchild and reaches the child and the root, but leaves the grandchild as it
    // was.
    m_tree->CheckAncestors(m_grandchild, true);
    EXPECT_TRUE(m_tree->GetCheckData(m_root)->GetChecked());
    EXPECT_TRUE(m_tree->GetCheckData(m_child)->GetChecked());
    EXPECT_FALSE(m_tree->GetCheckData(m_grandchild)->GetChecked());
    EXPECT_EQ("checked", ImageOf(m_child));

    // The root is still ticked from the step above, which shows that clearing its descendants
    // passes over the root itself.
    m_tree->CheckDescendants(m_root, false);
    EXPECT_TRUE(m_tree->GetCheckData(m_root)->GetChecked());
    EXPECT_FALSE(m_tree->GetCheckData(m_child)->GetChecked());
    m_tree->CheckDescendants(m_root, true);
    EXPECT_TRUE(m_tree->GetCheckData(m_grandchild)->GetChecked()) << "grandchildren are reached";
    EXPECT_TRUE(m_events.empty()) << "only the user's toggles are reported";
}

TEST_F(CheckTreeTest, TheUserTogglesByTheImageOrTheSpaceBarOnlyAnEnabledItem)
{
    Press(m_child, false);
    EXPECT_FALSE(m_tree->GetCheckData(m_child)->GetChecked()) << "a click on the label selects only";
    EXPECT_TRUE(m_events.empty());

    Press(m_child, true);
    EXPECT_TRUE(m_tree->GetCheckData(m_child)->GetChecked());
    ASSERT_EQ(1u, m_events.size());
    EXPECT_EQ(m_child, m_events[0]);
    EXPECT_TRUE(m_eventStates[0]);

    // The press lands on the image, as in the step that worked for the child, so the disabled
    // state is what stops it.
    m_tree->EnableItem(m_grandchild, false);
    Press(m_grandchild, true);
    EXPECT_FALSE(m_tree->GetCheckData(m_grandchild)->GetChecked());
    EXPECT_EQ(1u, m_events.size()) << "a disabled item sends nothing";

    m_tree->SelectItem(m_root);
    Space();
    EXPECT_TRUE(m_tree->GetCheckData(m_root)->GetChecked());
    // One event came from the press on the child's image and the second from the space bar on the
    // root.
    ASSERT_EQ(2u, m_events.size());
    EXPECT_EQ(m_root, m_events[1]);

    // A single-choice tree always has its root selected; a multiple-choice one can have nothing.
    auto* other = new wxCheckTreeCtrl(m_frame, 78, wxDefaultPosition, wxDefaultSize,
                                      wxTR_HAS_BUTTONS | wxTR_MULTIPLE);
    const wxTreeItemId only = other->AddRoot("Only", false);
    bool toggled = false;
    other->Bind(wxEVT_COMMAND_CHECKTREE_TOGGLED, [&](wxCheckTreeEvent&) { toggled = true; });
    // Makes sure of the precondition: if some item were focused, the key below would not test the
    // empty case.
    ASSERT_FALSE(other->GetFocusedItem().IsOk());
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = WXK_SPACE;
    other->GetEventHandler()->ProcessEvent(key);
    EXPECT_FALSE(toggled) << "space with nothing selected does nothing";
    EXPECT_FALSE(other->GetCheckData(only)->GetChecked());
}

class DocumentSelectionPanelTest : public testing::Test
{
protected:
    // Builds Part with Chapter inside it and Scene inside that, and Notes beside Part. The panel
    // knows its project from here on, but each test calls Populate() to fill the tree.
    void SetUp() override
    {
        m_project.reset(m_world.MakeProject());
        tsDocument* root = m_project->GetProjectRoot();
        m_part = m_world.AddFolder(m_project.get(), root, wxT("Part"));
        m_chapter = m_world.AddFolder(m_project.get(), m_part, wxT("Chapter"));
        m_scene = m_world.AddNote(m_project.get(), m_chapter, wxT("Scene"));
        m_notes = m_world.AddNote(m_project.get(), root, wxT("Notes"));
        m_frame = new wxFrame(nullptr, wxID_ANY, "panel");
        m_panel = new tsDocumentSelectionPanel(m_frame);
        m_panel->SetProject(m_project.get());
    }
    void TearDown() override { m_frame->Destroy(); }

    // Walks the tree with a stack of items still to visit and compares the document each one
    // carries. An item without document data is passed over but its children are still searched;
    // an unlisted document gives an invalid item.
    wxTreeItemId ItemOf(const tsDocument* document) const
    {
        wxCheckTreeCtrl* tree = m_panel->GetTree();
        std::vector<wxTreeItemId> pending(1, tree->GetRootItem());
        while (!pending.empty()) {
            const wxTreeItemId item = pending.back();
            pending.pop_back();
            auto* data = dynamic_cast<tsDocumentSelectionTreeItemData*>(tree->GetItemData(item));
            if (data && data->GetDocument() == document)
                return item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                pending.push_back(child);
        }
        return wxTreeItemId();
    }

    // What the user's click on a box does: the tree flips it and reports the toggle.
    void Toggle(const tsDocument* document)
    {
        wxCheckTreeCtrl* tree = m_panel->GetTree();
        const wxTreeItemId item = ItemOf(document);
        wxCheckTreeItemData* data = tree->GetCheckData(item);
        tree->CheckItem(item, !data->GetChecked());
        wxCheckTreeEvent event(wxEVT_COMMAND_CHECKTREE_TOGGLED, tree->GetId());
        event.SetItem(item);
        event.SetChecked(data->GetChecked());
        event.SetItemData(data);
        tree->GetEventHandler()->ProcessEvent(event);
    }

    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    tsDocument* m_part = nullptr;
    tsDocument* m_chapter = nullptr;
    tsDocument* m_scene = nullptr;
    tsDocument* m_notes = nullptr;
    wxFrame* m_frame = nullptr;
    tsDocumentSelectionPanel* m_panel = nullptr;
};

TEST_F(DocumentSelectionPanelTest, ThePanelListsTheDocumentsBelowTheRootInTreeOrder)
{
    m_panel->Populate(true);
    EXPECT_EQ((tsDocumentList{m_part, m_chapter, m_scene, m_notes}), m_panel->GetAllDocuments());
    EXPECT_EQ((tsDocumentList{m_part, m_chapter, m_scene, m_notes}), m_panel->GetCheckedDocuments());
    ASSERT_EQ(4u, m_panel->GetCheckedIds().GetCount());
    // The ids run in the same order as the documents, Part, Chapter, Scene, Notes, so index 2 is
    // Scene. The root is in neither list.
    EXPECT_EQ(m_scene->GetId(), m_panel->GetCheckedIds()[2]);
    EXPECT_EQ("Check the documents you wish to include.", m_panel->GetTree()->GetToolTipText());

    // The new root shows once the tree is filled again. Scene has no children, so its own item
    // remains while the document lists, which leave out the root, are empty.
    m_panel->SetRootDocument(m_scene);
    m_panel->Populate(true);
    EXPECT_EQ(1u, m_panel->GetTree()->GetCount()) << "a root without children is one item";
    EXPECT_TRUE(m_panel->GetAllDocuments().empty());
    EXPECT_TRUE(m_panel->GetCheckedIds().IsEmpty());
}

TEST_F(DocumentSelectionPanelTest, AToggleReachesEverythingBelowAndATickEverythingAbove)
{
    m_panel->Populate(true);
    // All boxes start ticked, so this toggle clears Part and with it Chapter and Scene, leaving
    // Notes.
    Toggle(m_part);
    EXPECT_EQ((tsDocumentList{m_notes}), m_panel->GetCheckedDocuments())
        << "unchecking a folder unchecks all below it";
    EXPECT_TRUE(m_panel->GetTree()->GetCheckData(m_panel->GetTree()->GetRootItem())->GetChecked())
        << "and leaves what is above it";

    // Clears the last ticked document, so what is ticked after the next toggle comes from Scene
    // alone.
    Toggle(m_notes);
    Toggle(m_scene);
    EXPECT_EQ((tsDocumentList{m_part, m_chapter, m_scene}), m_panel->GetCheckedDocuments())
        << "a tick below unchecked folders ticks them up to the root";

    m_panel->SetCheckAncestors(false);
    // Filling the tree anew with everything unticked gives a clean start; with ancestors turned
    // off, the tick on Scene stays on Scene.
    m_panel->Populate(false);
    Toggle(m_scene);
    EXPECT_EQ((tsDocumentList{m_scene}), m_panel->GetCheckedDocuments());
}

TEST_F(DocumentSelectionPanelTest, TheDialogWordsItselfForItsUseAndAnswersAfterOK)
{
    struct Case
    {
        bool preview;
        const char* title;
        const char* description;
        const char* heading;
        const char* said;
    };
    // The third case gives a title but no description and gets the standard wording for both; the
    // fourth gives both and has them used. The caption "Export Book" does not affect the heading.
    const Case cases[] = {
        {false, "", "", "Print Project", "Choose the parts of the project you wish to print."},
        {true, "", "", "Preview Project", "Choose the parts of the project you wish to preview."},
        {false, "Export", "", "Print Project", "Choose the parts of the project you wish to print."},
        {false, "Export Scraps", "Choose the parts of the project you wish to export.", "Export Scraps",
         "Choose the parts of the project you wish to export."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        tsPrintProjectSelectionsDialog dialog;
        // The custom texts are set on the still uncreated dialog, as Create() is what builds its
        // contents.
        dialog.SetCustomTitle(c.title);
        dialog.SetCustomDescription(c.description);
        ASSERT_TRUE(dialog.Create(c.preview, m_part, nullptr, wxID_ANY, "Export Book"));
        EXPECT_EQ(c.heading, dialog.GetHeading());
        EXPECT_EQ(c.said, dialog.GetDescription());
        EXPECT_FALSE(dialog.FindWindow(25002)->IsShown()) << "the show-next-time box stays hidden";
        // Part is the root in this dialog, so it is left out and the two documents below it are
        // listed.
        EXPECT_EQ((tsDocumentList{m_chapter, m_scene}), dialog.GetPanel()->GetCheckedDocuments())
            << "every document starts checked";
    }

    tsPrintProjectSelectionsDialog dialog;
    ASSERT_TRUE(dialog.Create(false, m_project->GetProjectRoot(), nullptr, wxID_ANY, "Export Book"));
    // Sent to the dialog itself with the id of its clearing button, so nothing has to be shown or
    // clicked.
    wxCommandEvent clear(wxEVT_BUTTON, 10001);
    dialog.GetEventHandler()->ProcessEvent(clear);
    EXPECT_EQ(4u, dialog.GetPanel()->GetCheckedDocuments().size()) << "the lists wait for OK";
    // Stands in for pressing OK: the transfer brings the checked lists up to date, from four
    // documents to none, while the list of all documents keeps its four.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_TRUE(dialog.GetPanel()->GetCheckedDocuments().empty());
    EXPECT_TRUE(dialog.GetPanel()->GetCheckedIds().IsEmpty());
    EXPECT_EQ(4u, dialog.GetPanel()->GetAllDocuments().size());

    // Goes the other way, from none to four, so the transfer is seen to refill the lists as well
    // as empty them.
    wxCommandEvent all(wxEVT_BUTTON, 10000);
    dialog.GetEventHandler()->ProcessEvent(all);
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ(4u, dialog.GetPanel()->GetCheckedIds().GetCount());
}

} // namespace
