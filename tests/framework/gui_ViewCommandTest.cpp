// The navigator and the framework's commands in the manager's own main frame, where selecting an
// entry really opens its document's view: activation, Alt-click properties and the commands that
// act on the active view.

#include "CommandTestSupport.h"
#include "NavigatorTestSupport.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsFrame.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "framework/tsWorkspace.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

using namespace quobe::test;

namespace {

// A view that opens no real editor: its bool overrides all report success, and it counts what the
// commands ask of it. Tests compare these counters before and after a click or command, which
// works because the view object stays the same while its document is open.
class RecordingView : public tsView
{
public:
    RecordingView() : tsView(wxT("recording")) {}

    bool Activate() override { return true; }
    bool CreateWindow(wxWindow* parent) override
    {
        SetWindow(new wxTextCtrl(parent, wxID_ANY));
        return true;
    }
    bool DestroyWindow() override
    {
        if (GetWindow())
            GetWindow()->Destroy();
        // Clearing the pointer keeps a second call from destroying the same control twice. The
        // check above covers a view whose window was never made.
        SetWindow(nullptr);
        return true;
    }
    bool SetFocus() override
    {
        ++focusCalls;
        return true;
    }
    bool ResetContent() override { return true; }
    void BeginTitleEdit() override { ++titleEdits; }
    bool ShowProperties(wxWindow* parent) override
    {
        ++propertyDialogs;
        // Kept so that a test can tell which frame would own the dialog.
        propertiesParent = parent;
        return true;
    }

    int focusCalls = 0;
    int titleEdits = 0;
    int propertyDialogs = 0;
    wxWindow* propertiesParent = nullptr;
};

// A document whose CreateView makes a RecordingView, which is what lets ViewOf cast without a
// check. Whether it has a properties dialog is chosen per instance: in this fixture only Two has
// one.
class ViewDoc : public TextDoc
{
public:
    ViewDoc(const wxString& title, bool properties) : TextDoc(title), m_properties(properties)
    {
        // Matches the name under which SetUp registers the 16 by 16 image.
        SetIconName(wxT("text"));
    }
    tsView* CreateView() override { return new RecordingView; }
    bool HasPropertiesDialog() const override { return m_properties; }

    bool m_properties;
};

// Builds a real main frame with the navigator around a small project: Book with the children One
// and Two, then Notes beside Book. Tests act on it either with simulated mouse clicks at an
// entry's screen position or with menu commands sent to a frame, and then read the counters of the
// view that opened.
class ViewCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<TempDir>();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->Init(m_temp->Path());
        m_manager->AddImage(wxT("text"), wxBitmap(wxImage(16, 16)));
        m_manager->SetMainWindowRect(wxRect(20, 20, 800, 600));
        m_manager->SetMultiDocumentMode(true);
        m_navigator = new tsProjectNavigatorTree;
        m_manager->SetNavigator(m_navigator);

        m_project = new tsProject;
        m_project->Initialise();
        m_project->SetStorage(new ListStorage);
        m_manager->AddProject(m_project);
        // The order of these calls is the tree order Book, One, Two, Notes. The next-document test
        // relies on Two following One, and the click below the last entry relies on Notes being at
        // the bottom.
        m_book = Add(new ViewDoc(wxT("Book"), false), Root());
        m_one = Add(new ViewDoc(wxT("One"), false), m_book);
        m_two = Add(new ViewDoc(wxT("Two"), true), m_book);
        m_notes = Add(new ViewDoc(wxT("Notes"), false), Root());

        m_frame = m_manager->CreateMainFrame(wxID_ANY, wxT("main"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
        m_manager->SetMainFrame(m_frame);
        ASSERT_TRUE(m_manager->CreateFrameLayout(m_frame, tsWORKSPACE_PROJECTS));
        m_frame->Show();
        // Simulated clicks go to screen coordinates, so the frame and later the tree have to be on
        // screen before a test starts.
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        m_manager->AddToNavigator(m_manager->GetRootDocument(), nullptr);
        // One and Two have no row to click until their parents are expanded.
        m_navigator->ExpandDocument(Root(), -1);
        WaitFor([this] { return Tree()->IsShownOnScreen(); });
    }

    // The order matters: views close while their frames still exist, the docking manager lets go
    // of its frame before that frame is destroyed, and the project leaves the manager before it is
    // deleted. The manager itself goes last.
    void TearDown() override
    {
        m_manager->CloseAllViews();
        m_manager->GetDockingManager().UnInit();
        m_manager->RemoveProject(m_project);
        delete m_project;
        for (wxWindow* window : wxTopLevelWindows) {
            // A top level window stays in this list after Destroy until it is really deleted, so
            // those already waiting for deletion are passed over.
            if (!wxPendingDelete.Member(window))
                window->Destroy();
        }
        // Destroy only queues a top level window. Yielding here lets the deletions run while the
        // manager still exists.
        wxTheApp->Yield(true);
        m_manager.reset();
        m_temp.reset();
    }

    tsDocument* Root() const { return m_project->GetProjectRoot(); }
    tsTreeCtrl* Tree() const { return m_navigator->GetTreeCtrl(); }
    // Links a document into the tree by hand. The project is set first and hands out the id, so no
    // two documents added here share one.
    ViewDoc* Add(ViewDoc* document, tsDocument* parent)
    {
        document->SetProject(m_project);
        document->SetId(m_project->TakeNextId());
        document->SetLoaded(true);
        parent->AddChild(document, nullptr);
        return document;
    }
    // Gives null while the document has no open view, so callers open the document first.
    static RecordingView* ViewOf(const tsDocument* document)
    {
        return static_cast<RecordingView*>(document->GetView());
    }
    wxPoint PointOf(const tsDocument* document) const { return ScreenPointOfEntry(Tree(), document); }

    void Click(const wxPoint& point, bool alt = false)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(point);
        // A condition that never holds turns WaitFor into a plain pause, giving the tree time to
        // handle the mouse move before the button goes down.
        WaitFor([] { return false; }, 100);
        if (alt)
            sim.KeyDown(WXK_ALT);
        sim.MouseClick();
        // The key has to come up again, or later clicks in the test would count as Alt-clicks too.
        if (alt)
            sim.KeyUp(WXK_ALT);
        WaitFor([] { return false; }, 100);
    }
    // Opens a document the way a user does, by clicking its entry. The mouse pointer stays on that
    // entry, which the double-click test uses. A failed ASSERT here ends only this helper, not the
    // test that called it.
    void Open(tsDocument* document)
    {
        Click(PointOf(document));
        ASSERT_TRUE(WaitFor([document] { return document->GetView() != nullptr; }));
        ASSERT_EQ(document, m_manager->GetNavigatorSelection(2));
    }

    void Command(tsFrame* frame, int id) { SendCommand(frame, id); }
    bool Enabled(tsFrame* frame, int id, wxString* text = nullptr)
    {
        return MenuItemEnabled(frame, id, text);
    }

    std::unique_ptr<TempDir> m_temp;
    std::unique_ptr<tsProjectManager> m_manager;
    tsProjectNavigatorTree* m_navigator = nullptr;
    tsFrame* m_frame = nullptr;
    tsProject* m_project = nullptr;
    ViewDoc* m_book = nullptr;
    ViewDoc* m_one = nullptr;
    ViewDoc* m_two = nullptr;
    ViewDoc* m_notes = nullptr;
};

TEST_F(ViewCommandTest, DoubleClickFocusesALeafViewAndFoldsAFolder)
{
    Open(m_one);
    // Opening may already have focused the view, so only a rise above this count shows the effect
    // of the double click.
    const int before = ViewOf(m_one)->focusCalls;
    wxUIActionSimulator sim;
    // No move is needed, as Open left the pointer on the entry.
    sim.MouseDblClick();
    ASSERT_TRUE(WaitFor([&] { return ViewOf(m_one)->focusCalls > before; }))
        << "the leaf's view takes the focus";

    Open(m_book);
    ASSERT_TRUE(Tree()->IsExpanded(EntryOf(m_book)));
    const int bookBefore = ViewOf(m_book)->focusCalls;
    sim.MouseDblClick();
    ASSERT_TRUE(WaitFor([this] { return !Tree()->IsExpanded(EntryOf(m_book)); })) << "the folder folds";
    // A late focus call would otherwise slip past the check that none came.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(bookBefore, ViewOf(m_book)->focusCalls) << "a folder with children keeps the focus in the tree";
}

TEST_F(ViewCommandTest, AltClickShowsPropertiesOfKindsThatHaveThem)
{
    // Starting from Notes makes sure that the later selection of Two comes from the Alt-click.
    Open(m_notes);
    Click(PointOf(m_two), true);
    // The view is tested first because the entry was not open before the click, and ViewOf would
    // give null until it is.
    ASSERT_TRUE(WaitFor([this] { return m_two->GetView() && ViewOf(m_two)->propertyDialogs == 1; }));
    EXPECT_EQ(m_two, m_manager->GetNavigatorSelection(2)) << "the entry is selected first";
    EXPECT_EQ(m_frame, ViewOf(m_two)->propertiesParent);

    Click(PointOf(m_one), true);
    // No dialog is expected, so the changed selection is the sign that the click has been handled.
    ASSERT_TRUE(WaitFor([this] { return m_manager->GetNavigatorSelection(2) == m_one; }));
    EXPECT_EQ(0, ViewOf(m_one)->propertyDialogs) << "a kind without a properties dialog shows none";

    // Below the last entry: nothing is hit and the click does not reach the tree.
    wxRect last;
    ASSERT_TRUE(Tree()->GetBoundingRect(EntryOf(m_notes), last));
    // Five pixels in from the left of the last row and 40 below its bottom edge, turned into
    // screen coordinates. The selection staying on One shows that the click had no effect.
    Click(Tree()->ClientToScreen(wxPoint(last.x + 5, last.GetBottom() + 40)), true);
    EXPECT_EQ(m_one, m_manager->GetNavigatorSelection(2));
}

TEST_F(ViewCommandTest, CommandsOnTheActiveView)
{
    Open(m_one);

    // Title editing goes to the view; locked documents and fixed titles cannot be edited.
    ASSERT_TRUE(Enabled(m_frame, tsID_EDIT_TITLE));
    Command(m_frame, tsID_EDIT_TITLE);
    EXPECT_EQ(1, ViewOf(m_one)->titleEdits);
    m_one->SetLocked(true);
    EXPECT_FALSE(Enabled(m_frame, tsID_EDIT_TITLE));
    // The lock is lifted before the title mode changes, so that each of the two refusals has a
    // single cause.
    m_one->SetLocked(false);
    m_one->SetTitleMode(1);
    EXPECT_FALSE(Enabled(m_frame, tsID_EDIT_TITLE));
    m_one->SetTitleMode(0);

    // Previous and next in tree order.
    EXPECT_TRUE(Enabled(m_frame, tsID_PREVIOUS_DOCUMENT));
    // One sits between Book and Two in tree order, so both directions have somewhere to go.
    EXPECT_TRUE(Enabled(m_frame, tsID_NEXT_DOCUMENT));
    Command(m_frame, tsID_NEXT_DOCUMENT);
    ASSERT_TRUE(WaitFor([this] { return m_two->GetView() != nullptr; }));
    EXPECT_EQ(m_two, m_manager->GetActiveDocument());

    // Closing the active document's view.
    ASSERT_TRUE(Enabled(m_frame, tsID_CLOSE_DOCUMENT));
    Command(m_frame, tsID_CLOSE_DOCUMENT);
    // Checked without waiting: the view has to be gone by the time the command returns.
    EXPECT_EQ(nullptr, m_two->GetView());
}

TEST_F(ViewCommandTest, DockCommandFollowsWhereTheViewIs)
{
    Open(m_one);
    wxString label;
    // The same command serves both directions, and its label names what it would do next: Undock
    // in the main frame, Dock in the undocked frame.
    ASSERT_TRUE(Enabled(m_frame, tsID_TOGGLE_DOCK, &label));
    EXPECT_EQ(wxT("Undoc&k\tShift+Ctrl+Enter"), label);
    Command(m_frame, tsID_TOGGLE_DOCK);
    RecordingView* view = ViewOf(m_one);
    ASSERT_FALSE(view->IsDocked());
    auto* undocked = wxDynamicCast(view->GetUndockedFrame(), tsFrame);
    ASSERT_NE(nullptr, undocked);

    ASSERT_TRUE(Enabled(undocked, tsID_TOGGLE_DOCK, &label));
    EXPECT_EQ(wxT("Doc&k\tShift+Ctrl+Enter"), label);
    // Sent to the undocked frame, whose own menu has to bring the view back. The view object
    // survives the move, so the pointer stays usable.
    Command(undocked, tsID_TOGGLE_DOCK);
    EXPECT_TRUE(view->IsDocked());
    EXPECT_EQ(nullptr, view->GetUndockedFrame());

    // Without undocking allowed the command is off.
    Command(m_frame, tsID_TOGGLE_UNDOCKING);
    EXPECT_FALSE(Enabled(m_frame, tsID_TOGGLE_DOCK));
    // A second toggle puts the setting back where it was.
    Command(m_frame, tsID_TOGGLE_UNDOCKING);
}

TEST_F(ViewCommandTest, PropertiesCommandsOpenTheDocumentFirst)
{
    Open(m_notes);
    // Notes was made without a properties dialog, so neither command has anything to open.
    EXPECT_FALSE(Enabled(m_frame, tsID_DOCUMENT_PROPERTIES));
    EXPECT_FALSE(Enabled(m_frame, tsID_VIEW_PROPERTIES));

    // The context menu's document need not be open yet.
    m_manager->SetDocumentOverride(m_two);
    // Notes is still the open document and has no properties, so the command can only be enabled
    // through the override.
    ASSERT_TRUE(Enabled(m_frame, tsID_DOCUMENT_PROPERTIES));
    Command(m_frame, tsID_DOCUMENT_PROPERTIES);
    // Cleared so that the commands below act on the active view again.
    m_manager->SetDocumentOverride(nullptr);
    ASSERT_NE(nullptr, m_two->GetView());
    EXPECT_EQ(1, ViewOf(m_two)->propertyDialogs);
    EXPECT_EQ(m_frame, ViewOf(m_two)->propertiesParent);

    Open(m_two);
    ASSERT_TRUE(Enabled(m_frame, tsID_VIEW_PROPERTIES));
    Command(m_frame, tsID_VIEW_PROPERTIES);
    // The count adds up on one view: 1 from the document command above and 1 from this one.
    EXPECT_EQ(2, ViewOf(m_two)->propertyDialogs);
}

} // namespace
