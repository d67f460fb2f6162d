// The main frame and the undocked frame: their panes, menus and status bar as the settings ask,
// how commands travel through them, and what closing writes and when it is refused.
#include "mainframe/qbMainFrame.h"

#include "framework/ProjectTestSupport.h"
#include "framework/TestConfig.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbFrameEventHandler.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbToolsDB.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbProject.h"
#include "richtextutils/wxEditorContainerWindow.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "tools/wxTool.h"
#include "ui/wxExternalControllerBook.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using quobe::test::RecordingStorage;
using quobe::test::TempDir;
using quobe::test::WaitFor;

// Most names tell who is expected to answer the command. Several tests bind one id in more than
// one place and then check which handler counted it. The values stay clear of 3000 to 3400, the
// range the Tools menu test expects for tool items.
enum
{
    ID_PAGE_ONLY = 9201,
    ID_VIEW_ONLY = 9202,
    ID_FOCUS_ONLY = 9203,
    ID_FRAME_ONLY = 9204,
    ID_VIEW_AND_FRAME = 9205,
    ID_PAGE_CONTAINER_ONLY = 9206,
    ID_MODULE_ONLY = 9207,
    ID_NOBODY = 9208,
    ID_APP_AND_MODULE = 9209,
    ID_APP_AND_FRAME = 9210,
    ID_REENTERED = 9211,
    ID_OTHER_FRAME = 9212
};

// The least document that can be created: it gives the counting view something to show, and its
// body writer reports success without writing anything.
class RouteDocument : public tsDocument
{
public:
    RouteDocument() : tsDocument(wxT("routed")) {}
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
};

// Counts the commands that reach a view. The handlers do not skip the event, so a counted command
// is also a handled one and goes no further. A test that needs another id binds it on the view
// itself.
class CountingView : public tsView
{
public:
    CountingView() : tsView(wxT("counting"))
    {
        for (int id : {ID_VIEW_ONLY, ID_VIEW_AND_FRAME})
            Bind(
                wxEVT_MENU, [this](wxCommandEvent& e) { ++hits[e.GetId()]; }, id);
    }
    // The window functions report success without creating anything, so the view can sit in a
    // container while having no window of its own.
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }

    // Keyed by command id. Reading an id that never arrived adds an entry of 0, so a test can
    // compare with 0 without looking the id up first.
    std::map<int, int> hits;
};

// The module's side of the same counting: it handles two ids without skipping them, one of which
// is also bound on the application object in the test of their order.
class CountingModule : public tsModule
{
public:
    CountingModule()
    {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ++hits[e.GetId()]; }, ID_MODULE_ONLY);
        Bind(
            wxEVT_MENU, [this](wxCommandEvent& e) { ++hits[e.GetId()]; }, ID_APP_AND_MODULE);
    }
    bool OnInit() override { return true; }
    void OnExit() override {}

    std::map<int, int> hits;
};

// What the frame asked of the application during a test.
struct AppCalls
{
    std::vector<int> windowStates;
    std::vector<wxString> toolLinks;
};
// SetUp of MainFrameTest replaces this with an empty record, so every test of that fixture starts
// from nothing and may compare whole lists.
AppCalls g_app;

// The window states and tool links the frame hands to the application, recorded.
class RecordingApp : public qbFrameHost
{
public:
    void SetWindowState(int state) override { g_app.windowStates.push_back(state); }
    void RunToolLink(const wxString& link) override { g_app.toolLinks.push_back(link); }
    // The application's Home window, when the test asks for one.
    wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id) override
    {
        if (paneName == wxT("Home") && makeHome)
            return new wxPanel(parent, id);
        return qbFrameHost::CreatePaneWindow(paneName, parent, id);
    }
    // Null unless a test sets it. A test that points it at a local database has to clear it again
    // before the database goes out of scope.
    qbToolsDB* GetToolsDB() override { return tools; }
    bool makeHome = false;
    qbToolsDB* tools = nullptr;
};

// Holds one main frame and one undocked frame at most, each built on request, so a test can change
// settings or the host before the frame exists. The document and the view are members rather than
// heap objects; TearDown therefore has to detach them from the windows before those are deleted.
class MainFrameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_app = AppCalls();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(quobe::test::OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        // The host has to be in place before a frame is built, since the frame asks it for pane
        // windows while it is being created.
        qbFrameHost::Install(&m_app);
        tsModule::AddModule(&m_module);
    }

    void TearDown() override
    {
        for (qbMainFrame* frame : {m_frame, m_undocked}) {
            if (frame) {
                // A container that still pointed at m_view could reach into the fixture's member
                // while the frame is being deleted. A frame may have no active container, hence
                // the check.
                if (tsMultiDocumentContainerWindow* top = frame->GetActiveContainerWindow())
                    top->GetMainContainer()->SetView(nullptr);
                frame->Destroy();
            }
        }
        // The frames are only queued for deletion above. They go away during this yield, while the
        // module, the host and the manager they may call are still there.
        wxTheApp->Yield(true);
        // The other direction of the link: the container went with its frame, so the view must not
        // keep its address.
        m_view.SetContainer(nullptr);
        tsModule::RemoveModule(&m_module);
        qbFrameHost::Install(nullptr);
        m_manager.reset();
    }

    // Returns without waiting for the window to appear on screen; a test that depends on real
    // visibility waits for it itself.
    qbMainFrame* MakeMainFrame(const wxSize& size = wxSize(900, 700))
    {
        m_frame =
            new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20), size);
        m_frame->Show();
        return m_frame;
    }

    qbMainFrame* MakeUndockedFrame()
    {
        m_undocked = new qbMainFrame(nullptr, false, nullptr, wxID_ANY, _("Undocked Frame"), wxPoint(40, 40),
                                     wxSize(500, 400));
        m_undocked->Show();
        return m_undocked;
    }

    // Puts the counting view into the frame's active container.
    void AttachView(qbMainFrame* frame)
    {
        tsMultiDocumentContainerWindow* top = frame->GetActiveContainerWindow();
        ASSERT_NE(nullptr, top);
        // The main container is brought up first, and then the link is made both ways, view to
        // container and container to view; TearDown undoes both.
        top->ShowContainer(top->GetMainContainer(), true);
        m_view.SetDocument(&m_document);
        m_view.SetContainer(top->GetMainContainer());
        top->GetMainContainer()->SetView(&m_view);
    }

    // The event runs through the frame's routing before this returns. True means that some handler
    // took it without skipping, which the tests use as proof that a command was or was not
    // answered.
    bool Send(tsFrame* frame, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        return frame->ProcessEvent(event);
    }

    bool IsShown(qbMainFrame* frame, const wxString& pane)
    {
        // An unknown name yields a pane info that is not OK, so a pane that does not exist reads
        // as hidden instead of failing.
        wxAuiPaneInfo& info = frame->GetDockingManager().GetPane(pane);
        return info.IsOk() && info.IsShown();
    }

    TempDir m_dir;
    std::unique_ptr<tsProjectManager> m_manager;
    CountingModule m_module;
    RecordingApp m_app;
    RouteDocument m_document;
    CountingView m_view;
    qbMainFrame* m_frame = nullptr;
    qbMainFrame* m_undocked = nullptr;
};

TEST_F(MainFrameTest, MainFrameShowsItsPanesMenusAndStatusBar)
{
    qbMainFrame* frame = MakeMainFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));

    EXPECT_EQ(qbID_MAIN_FRAME, frame->GetId());
    EXPECT_EQ(frame, m_manager->GetMainFrame());
    EXPECT_TRUE(frame->IsMainFrame());

    // Pane name, whether it exists shown with the default settings.
    const std::vector<std::pair<wxString, bool>> panes = {{wxT("Organizer"), true},
                                                          {wxT("Control Panel"), true},
                                                          {wxT("Output"), false},
                                                          {wxT("Quobe"), true},
                                                          {wxT("EditorPalette"), false},
                                                          {wxT("FixedLayoutPalette"), false},
                                                          {wxT("StoryboardPalette"), false},
                                                          {wxT("Bookshelf"), false},
                                                          {wxT("Multihelp"), false},
                                                          {wxT("Main Toolbar"), true},
                                                          {wxT("Inspector"), false}};
    // A hidden pane must still exist and have its window. Together with the count of 11 below,
    // which equals the entries of the table, this also rules out an extra pane.
    for (const auto& [name, shown] : panes) {
        SCOPED_TRACE(name.utf8_string());
        wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(name);
        ASSERT_TRUE(pane.IsOk());
        ASSERT_NE(nullptr, pane.window);
        EXPECT_EQ(shown, pane.IsShown());
    }
    EXPECT_EQ(11u, frame->GetDockingManager().GetAllPanes().GetCount());
    EXPECT_TRUE(frame->GetOrganizer()->IsShownOnScreen());
    EXPECT_EQ(wxAUI_DOCK_LEFT, frame->GetDockingManager().GetPane(wxT("Organizer")).dock_direction);
    EXPECT_EQ(wxAUI_DOCK_CENTER, frame->GetDockingManager().GetPane(wxT("Quobe")).dock_direction);
    EXPECT_EQ(frame->GetPageContainer(), frame->GetDockingManager().GetPane(wxT("Quobe")).window);
    EXPECT_EQ(qbID_EDITOR_PALETTE, frame->GetEditorPalette()->GetId());
    EXPECT_EQ(qbID_BOOKSHELF, frame->GetBookshelf()->GetId());

    // The tool book: the project page holds the active container, the home page is selected.
    qbTopLevelToolBook* book = frame->GetToolBook();
    ASSERT_EQ(2, book->GetPageCount());
    EXPECT_EQ(_("Project"), book->GetPageTitle(0));
    EXPECT_EQ(_("Home"), book->GetPageTitle(1));
    EXPECT_EQ(qbID_SCRAPBOOK_WINDOW, frame->GetScrapbookWindow()->GetId());
    EXPECT_EQ(qbID_HOME_WINDOW, frame->GetHomeWindow()->GetId());
    EXPECT_EQ(1, book->GetSelection());
    ASSERT_NE(nullptr, frame->GetActiveContainerWindow());
    EXPECT_EQ(frame->GetScrapbookWindow(), frame->GetActiveContainerWindow()->GetParent());

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    const std::vector<wxString> titles = {_("&File"),     _("&Edit"), _("F&ormat"), _("&Insert"), _("&Tools"),
                                          _("&Document"), _("&Book"), _("&View"),   _("&Help")};
    // Fatal, because the loop below would otherwise ask the menu bar for labels past its end.
    ASSERT_EQ(titles.size(), bar->GetMenuCount());
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i], bar->GetMenuLabel(i));

    wxStatusBar* statusBar = frame->GetStatusBar();
    ASSERT_NE(nullptr, statusBar);
    EXPECT_EQ(4, statusBar->GetFieldsCount());
    EXPECT_EQ(_("Welcome to Quobe!"), statusBar->GetStatusText(0));
    EXPECT_EQ(_("Welcome to Quobe!"), frame->GetStatusBarHelper().GetIdleText());
}

// The pin of a floating pane shown while another pane is maximised: the panes the maximising hid come
// back, rather than the layout staying maximised around it.
TEST_F(MainFrameTest, PinningAFloatingPaneRestoresAMaximisedLayout)
{
    qbMainFrame* frame = MakeMainFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    qbAuiManager& docking = frame->GetDockingManager();
    wxAuiPaneInfo& organizer = docking.GetPane(wxT("Organizer"));
    wxAuiPaneInfo& controls = docking.GetPane(wxT("Control Panel"));
    wxAuiPaneInfo& pages = docking.GetPane(wxT("Quobe"));
    ASSERT_TRUE(controls.IsShown());
    organizer.Float().PinButton(true);
    docking.Update();
    docking.MaximizePane(pages);
    docking.Update();
    // Maximising the page area hides the docked Control Panel; the test follows this pane as the
    // sign of whether the layout is maximised.
    ASSERT_FALSE(controls.IsShown());
    // Showing the floating pane again while the layout stays maximised sets up the state in which
    // the pin is pressed.
    organizer.Show();
    docking.Update();

    // Built by hand, the event carries what a click on the pin would: the manager, the pane and
    // the button. It goes straight to the docking manager, so no mouse or pane position is
    // involved.
    wxAuiManagerEvent pin(wxEVT_AUI_PANE_BUTTON);
    pin.SetManager(&docking);
    pin.SetPane(&organizer);
    pin.SetButton(wxAUI_BUTTON_PIN);
    docking.ProcessEvent(pin);
    docking.Update();
    EXPECT_TRUE(controls.IsShown());
    // The pane info and the window are checked separately, since the info's flag can change before
    // an update has applied it to the window.
    EXPECT_TRUE(controls.window->IsShown());
    EXPECT_TRUE(organizer.IsShown());
}

TEST_F(MainFrameTest, SettingsDecideWhichPanesAndBarsAppear)
{
    // The settings are written before the frame is built, as it takes its panes and bars from them
    // while it is created.
    m_manager->WriteConfigBool(wxT("General/ShowStatusBar"), false);
    m_manager->WriteConfigBool(wxT("Windows/ShowOrganizer"), false);
    m_manager->WriteConfigBool(wxT("Windows/ShowLogWindow"), false);
    m_manager->WriteConfigBool(wxT("Windows/ShowErrorWindow"), true);
    m_manager->WriteConfigBool(wxT("Misc/ShowMultiHelp"), true);
    qbMainFrame* frame = MakeMainFrame();

    EXPECT_EQ(nullptr, frame->GetStatusBar());
    EXPECT_TRUE(frame->GetStatusBarHelper().GetIdleText().empty());
    EXPECT_FALSE(IsShown(frame, wxT("Organizer")));
    EXPECT_TRUE(IsShown(frame, wxT("Control Panel")));
    EXPECT_TRUE(IsShown(frame, wxT("Output")));
    // With the log turned off and the errors turned on, the output pane still appears, opened on
    // the errors page.
    EXPECT_EQ(qbOUTPUT_PAGE_ERRORS, frame->GetOutputWindow()->GetSelection());
    EXPECT_FALSE(frame->IsLogPageShown());
    EXPECT_TRUE(frame->IsMultihelpShown());
}

TEST_F(MainFrameTest, DamagedStoredSizesFallBackToDefaults)
{
    struct Case
    {
        wxSize stored;
        wxSize expected;
    };
    // Width and height are judged separately: below 200 a width becomes 800 and a height becomes
    // 600. So 150 x 700 gives 800 x 700 and 900 x 199 gives 900 x 600, while 200 x 200 is just
    // large enough to stay. The pair -1 x -1 passes through unchanged, although -5 as a width is
    // replaced.
    const Case cases[] = {{wxSize(150, 700), wxSize(800, 700)}, {wxSize(900, 199), wxSize(900, 600)},
                          {wxSize(-1, -1), wxSize(-1, -1)},     {wxSize(0, 0), wxSize(800, 600)},
                          {wxSize(200, 200), wxSize(200, 200)}, {wxSize(-5, 1000), wxSize(800, 1000)}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, qbMainFrame::AdjustStoredFrameSize(c.stored))
            << c.stored.x << "x" << c.stored.y;

    qbMainFrame* frame = MakeMainFrame(wxSize(150, 500));
    // The constructor applies the same correction to the size it is given: a width of 150 becomes
    // 800.
    EXPECT_EQ(800, frame->GetSize().x);
}

TEST_F(MainFrameTest, UndockedFrameHasOnlyItsDocumentPane)
{
    qbMainFrame* main = MakeMainFrame();
    qbMainFrame* frame = MakeUndockedFrame();

    EXPECT_FALSE(frame->IsMainFrame());
    EXPECT_TRUE(frame->IsUndockedFrame());
    EXPECT_EQ(main, m_manager->GetMainFrame());
    // One pane in all, where the main frame has eleven, and its window is the container that
    // documents are shown in.
    wxAuiPaneInfoArray& panes = frame->GetDockingManager().GetAllPanes();
    ASSERT_EQ(1u, panes.GetCount());
    EXPECT_EQ(wxT("ScrapbookContainer"), panes[0].name);
    EXPECT_EQ(frame->GetActiveContainerWindow(), panes[0].window);
    EXPECT_EQ(nullptr, frame->GetOrganizer());
    EXPECT_EQ(nullptr, frame->GetOutputWindow());
    EXPECT_EQ(nullptr, frame->GetToolBook());
    // Tools belongs to the main frame alone.
    EXPECT_EQ(8u, frame->GetMenuBar()->GetMenuCount());
    EXPECT_EQ(wxNOT_FOUND, frame->GetMenuBar()->FindMenu(_("&Tools")));

    const auto& frames = qbMainFrame::GetFrames();
    // The list follows the order in which the frames were created, with the main frame first here.
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(main, frames[0]);
    EXPECT_EQ(frame, frames[1]);
}

TEST_F(MainFrameTest, DesktopAndScrapbookCommandsRunTheirToolLinks)
{
    // Has to be set before the frame is built, which is when the host is asked for the Home
    // window. With the flag left false, the same command sends no tool link.
    m_app.makeHome = true;
    qbMainFrame* frame = MakeMainFrame();
    EXPECT_TRUE(Send(frame, qbID_SHOW_DESKTOP));
    EXPECT_TRUE(Send(frame, qbID_SHOW_SCRAPBOOK));
    EXPECT_EQ((std::vector<wxString>{wxT("tool:desktop"), wxT("tool:scraps")}), g_app.toolLinks);
}

// The labels of a menu's items, "-" for a separator.
std::vector<wxString> MenuLabels(wxMenu* menu)
{
    std::vector<wxString> labels;
    // GetItemLabelText leaves out mnemonics and accelerators, so the lists compare the text that a
    // user reads.
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? wxString(wxT("-")) : item->GetItemLabelText());
    return labels;
}

// The Tools menu lists the fixed commands, then every tool in list order; a tool's item runs the
// tool's location, and a refill after a change shows the tools the database now has.
TEST_F(MainFrameTest, TheToolsMenuListsAndRunsTheToolsOfTheDatabase)
{
    // The function stands for a file check and says yes to the guide's name only. That adds the
    // Getting Started entry, which a database built without such a function does not offer.
    qbToolsDB tools([](const wxString& name) { return name == wxT("Getting Started with Quobe.htb"); });
    tools.Initialise();
    m_app.tools = &tools;
    qbMainFrame* frame = MakeMainFrame();
    // Names the frame whose menu UpdateToolsMenu refills further down.
    tools.SetMenuFrame(frame);
    const int index = frame->GetMenuBar()->FindMenu(_("&Tools"));
    ASSERT_NE(wxNOT_FOUND, index);
    // The pointer is kept across the refill below, so the test also relies on the refill changing
    // this menu in place and not putting a new one in the bar.
    wxMenu* menu = frame->GetMenuBar()->GetMenu(static_cast<size_t>(index));
    // Four fixed commands and a separator take positions 0 to 4, so the first tool is at position
    // 5; eight tools follow, which makes 13 entries.
    const std::vector<wxString> expected = {
        wxT("Home"), wxT("Web Search"), wxT("Timer"), wxT("Script Runner..."), wxT("-"),
        wxT("Tips"), wxT("Browse Samples"), wxT("New Project"), wxT("Quick Convert"), wxT("Generate UUID"),
        wxT("Help"), wxT("Name Generator"), wxT("Getting Started Guide")};
    EXPECT_EQ(expected, MenuLabels(menu));

    wxTool* names = tools.FindToolByLocation(wxT("tool:namegenerator"));
    ASSERT_NE(nullptr, names);
    EXPECT_GE(names->m_id, 3000);
    EXPECT_LE(names->m_id, 3400);
    EXPECT_EQ(wxT("Runs Name Generator"), menu->FindItem(names->m_id)->GetHelp());
    EXPECT_TRUE(Send(frame, names->m_id));
    EXPECT_EQ((std::vector<wxString>{wxT("tool:namegenerator")}), g_app.toolLinks);

    // A tool's "&" is shown as itself, not as a mnemonic.
    auto* own = new wxTool;
    own->m_title = wxT("Pen & Ink");
    own->SetLocation(wxT("tool:generateuuid"));
    own->AssignId();
    // The id is copied before the tool goes to the database, so the later send does not need the
    // tool's pointer.
    const int ownId = own->m_id;
    tools.AddTool(own);
    // One tool added and one removed leave 13 entries. With Tips gone, Browse Samples moves up to
    // position 5, and the new tool stands last.
    tools.RemoveTool(tools.FindToolByTitle(wxT("Tips")));
    tools.UpdateToolsMenu();
    const std::vector<wxString> labels = MenuLabels(menu);
    ASSERT_EQ(expected.size(), labels.size());
    EXPECT_EQ(wxT("Browse Samples"), labels[5]);
    EXPECT_EQ(wxT("Pen & Ink"), labels.back());
    EXPECT_TRUE(Send(frame, ownId));
    EXPECT_EQ(wxT("tool:generateuuid"), g_app.toolLinks.back());
    // The database is a local of this test, while the host lives until after TearDown has
    // destroyed the frame; the host must not keep its address that long.
    m_app.tools = nullptr;
}

// Running a tool: the program's own functions by their exact "tool:" prefix; nothing to run fails.
TEST(ToolsDatabase, RunsOwnFunctionsByTheExactPrefixAndFailsOnAnEmptyLocation)
{
    // This test runs without the fixture, so it records links in a host of its own and does not
    // touch g_app.
    struct Links : qbFrameHost
    {
        void RunToolLink(const wxString& link) override { links.push_back(link); }
        std::vector<wxString> links;
    } host;
    qbFrameHost::Install(&host);
    qbToolsDB tools;
    tools.Initialise();
    EXPECT_EQ(nullptr, tools.FindToolByLocation(wxT("tool:gettingstartedhtb"))) << "offered only with its guide";
    wxTool tool;
    // A tool without a location reports failure, and the list of links compared below shows that
    // it sent nothing to the host.
    EXPECT_EQ(wxTOOL_RUN_FAILED, tools.RunTool(nullptr, &tool));
    tool.SetLocation(wxT("tool:tips"));
    EXPECT_EQ(wxTOOL_RUN_SCRIPT, tools.RunTool(nullptr, &tool));
    EXPECT_EQ((std::vector<wxString>{wxT("tool:tips")}), host.links);
    // The host is a local, so it is taken out while it still exists. This also comes before the
    // first ASSERT: a failed one returns at once and would leave the address of a dead object
    // installed.
    qbFrameHost::Install(nullptr);

    // The standard tools are in list order with ids of this run; an id the program has no tool for
    // builds nothing.
    ASSERT_EQ(7, tools.GetToolCount());
    EXPECT_EQ(wxT("tool:tips"), tools.GetTool(0)->GetIdentity());
    EXPECT_EQ(wxT("Document"), tools.GetTool(0)->m_type);
    // Ids are handed out one after the other in list order, so neighbours in the list differ by
    // one.
    EXPECT_EQ(tools.GetTool(0)->m_id + 1, tools.GetTool(1)->m_id);
    EXPECT_EQ(nullptr, tools.CreateStandardTool(wxT("tool:backup")));
    // The caller owns the tool that is built. This one can be made on request although the list of
    // seven does not contain it.
    std::unique_ptr<wxTool> tour(tools.CreateStandardTool(wxT("tool:quicktour")));
    ASSERT_NE(nullptr, tour);
    EXPECT_EQ(wxT("Quick Start"), tour->m_title);
}

// Without the application's Home window its page is an empty stand-in: Home says so rather than
// putting the empty page in front of the documents.
TEST_F(MainFrameTest, HomeWithoutTheApplicationsHomeWindowShowsNothing)
{
    qbMainFrame* frame = MakeMainFrame();
    // True shows that the command was handled; the empty list shows that handling it sent no tool
    // link.
    EXPECT_TRUE(Send(frame, qbID_SHOW_DESKTOP));
    EXPECT_TRUE(g_app.toolLinks.empty());
}

TEST_F(MainFrameTest, CommandsReachTheSelectedToolPageBeforeTheView)
{
    qbMainFrame* frame = MakeMainFrame();
    // The view is attached although the Home page is in front, so that two candidates compete for
    // ID_VIEW_ONLY.
    AttachView(frame);
    int pageHits = 0;
    int pageContainerHits = 0;
    // This handler and the next share one counter, so pageHits goes to 1 with the first command
    // and to 2 with the second.
    frame->GetHomeWindow()->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++pageHits; }, ID_PAGE_ONLY);
    frame->GetHomeWindow()->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++pageHits; }, ID_VIEW_ONLY);
    frame->GetPageContainer()->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++pageContainerHits; }, ID_PAGE_CONTAINER_ONLY);

    EXPECT_TRUE(Send(frame, ID_PAGE_ONLY));
    EXPECT_EQ(1, pageHits);

    // The selected page answers first, so the view does not see it.
    EXPECT_TRUE(Send(frame, ID_VIEW_ONLY));
    EXPECT_EQ(2, pageHits);
    EXPECT_EQ(0, m_view.hits[ID_VIEW_ONLY]);

    // The page does not pass a command on to its parent window.
    Send(frame, ID_PAGE_CONTAINER_ONLY);
    EXPECT_EQ(0, pageContainerHits);
    // The mark that a command is under way must be gone once Send has returned, or the next
    // command with this id would be refused.
    EXPECT_FALSE(tsFrameEventHandler::IsBeingRouted(ID_PAGE_ONLY, wxEVT_MENU));
}

TEST_F(MainFrameTest, APageHostingAnEditorHandsCommandsToTheEditor)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    // The page container is the parent, and the last argument of AddPage brings the new page to
    // the front, so it replaces Home as the selected tool page.
    auto* container = new wxEditorContainerWindow(frame->GetPageContainer(), wxID_ANY);
    auto* editor = new wxPanel(container, wxID_ANY);
    container->SetEditorWindow(editor);
    frame->GetToolBook()->AddPage(container, wxT("Editor"), true);
    int editorHits = 0;
    int containerHits = 0;
    editor->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++editorHits; }, ID_PAGE_ONLY);
    container->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++containerHits; }, ID_PAGE_CONTAINER_ONLY);

    // The cast relies on the frame's handler being a qbFrameEventHandler; the target is the editor
    // inside the page and not the page itself.
    EXPECT_EQ(editor, static_cast<qbFrameEventHandler*>(frame->GetFrameEventHandler())->GetToolPageTarget());
    EXPECT_TRUE(Send(frame, ID_PAGE_ONLY));
    EXPECT_EQ(1, editorHits);
    // The editor does not pass commands on to the container around it.
    EXPECT_FALSE(Send(frame, ID_PAGE_CONTAINER_ONLY));
    EXPECT_EQ(0, containerHits);

    // Without an editor the container itself is the target.
    container->SetEditorWindow(nullptr);
    // The same id was refused a moment ago while an editor was set, so only the change of target
    // explains the different answer.
    EXPECT_TRUE(Send(frame, ID_PAGE_CONTAINER_ONLY));
    EXPECT_EQ(1, containerHits);
}

TEST_F(MainFrameTest, CommandsThePageIgnoresReachTheActiveViewThenModules)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    int frameHits = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_VIEW_AND_FRAME);

    // The Home page is selected but binds none of these ids, so each command passes it and the
    // next stations show their order: the view before the frame's own table, then the module. An
    // id that nobody binds comes back as false.
    EXPECT_TRUE(Send(frame, ID_VIEW_ONLY));
    EXPECT_EQ(1, m_view.hits[ID_VIEW_ONLY]);
    EXPECT_TRUE(Send(frame, ID_VIEW_AND_FRAME));
    EXPECT_EQ(1, m_view.hits[ID_VIEW_AND_FRAME]);
    EXPECT_EQ(0, frameHits);
    EXPECT_TRUE(Send(frame, ID_MODULE_ONLY));
    EXPECT_EQ(1, m_module.hits[ID_MODULE_ONLY]);
    EXPECT_FALSE(Send(frame, ID_NOBODY));
}

TEST_F(MainFrameTest, WithoutASelectedToolPageTheFrameTableAnswersBeforeTheView)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    int frameHits = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_VIEW_AND_FRAME);
    qbTopLevelToolBook* book = frame->GetToolBook();
    // Removing the first page moves the others down, so index 0 is right each time. An empty book
    // reports -1 as its selection, which is the case under test.
    while (book->GetPageCount() > 0)
        book->RemovePage(0);
    ASSERT_EQ(-1, book->GetSelection());

    // The same id bound in the same two places as with a selected page, but now the frame's table
    // answers first. The view still gets what the frame does not handle, as the next command
    // shows.
    EXPECT_TRUE(Send(frame, ID_VIEW_AND_FRAME));
    EXPECT_EQ(1, frameHits);
    EXPECT_EQ(0, m_view.hits[ID_VIEW_AND_FRAME]);
    EXPECT_TRUE(Send(frame, ID_VIEW_ONLY));
    EXPECT_EQ(1, m_view.hits[ID_VIEW_ONLY]);
}

TEST_F(MainFrameTest, FocusedControlGetsCommandsFirstAndOnlyOnce)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    // The control is a child of the Home window, so a command it skips climbs to the tool page by
    // way of its parent.
    auto* edit = new wxTextCtrl(frame->GetHomeWindow(), wxID_ANY);
    int focusHits = 0;
    int pageHits = 0;
    edit->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++focusHits; }, ID_FOCUS_ONLY);
    // Counts and then skips, so the command travels on to the page while the test still sees how
    // often the control was asked.
    edit->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& e) {
            ++focusHits;
            e.Skip();
        },
        ID_PAGE_ONLY);
    frame->GetHomeWindow()->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++pageHits; }, ID_PAGE_ONLY);
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive() || wxWindow::FindFocus(); }));
    edit->SetFocus();
    // Commands are offered to the window that has the focus when they are sent, so the test may
    // not go on before the focus has really arrived.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == edit; }));

    EXPECT_TRUE(Send(frame, ID_FOCUS_ONLY));
    EXPECT_EQ(1, focusHits);
    // Skipped by the control, the command climbs to the page, which handles it there; the tool
    // page step does not run it a second time.
    EXPECT_TRUE(Send(frame, ID_PAGE_ONLY));
    // The control was asked once more, from 1 to 2, and the page ran exactly once although it is
    // both the control's parent and the selected tool page.
    EXPECT_EQ(2, focusHits);
    EXPECT_EQ(1, pageHits);
    // Nobody on the way handles it: it climbs to the frame, where the guard stops it, and the
    // view gets it once.
    EXPECT_TRUE(Send(frame, ID_VIEW_ONLY));
    EXPECT_EQ(1, m_view.hits[ID_VIEW_ONLY]);
}

TEST_F(MainFrameTest, UndockedFrameSkipsToolPagesAndEndsAtItsOwnTable)
{
    // The main frame and its tool pages exist beside the undocked frame, so the test shows that
    // commands sent to the latter do not go through them.
    MakeMainFrame();
    qbMainFrame* frame = MakeUndockedFrame();
    AttachView(frame);
    int frameHits = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_FRAME_ONLY);
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_VIEW_AND_FRAME);

    // ID_VIEW_AND_FRAME is bound in both places and the view wins; ID_FRAME_ONLY, which the view
    // does not know, gets as far as the frame's own table.
    EXPECT_TRUE(Send(frame, ID_VIEW_AND_FRAME));
    EXPECT_EQ(1, m_view.hits[ID_VIEW_AND_FRAME]);
    EXPECT_EQ(0, frameHits);
    EXPECT_TRUE(Send(frame, ID_FRAME_ONLY));
    EXPECT_EQ(1, frameHits);
}

// Binds a handler on the application object for the length of a test.
class AppHandler
{
public:
    explicit AppHandler(int id) : m_id(id) { wxTheApp->Bind(wxEVT_MENU, &AppHandler::OnCommand, this, m_id); }
    // The application object outlives the test, so the handler has to go with this object; Unbind
    // finds it only with the same function, object and id that were bound.
    ~AppHandler() { wxTheApp->Unbind(wxEVT_MENU, &AppHandler::OnCommand, this, m_id); }
    // The application holds the address of this very object. A copy would never have been bound
    // itself, yet its destructor would try to unbind.
    AppHandler(const AppHandler&) = delete;
    AppHandler& operator=(const AppHandler&) = delete;

    int hits = 0;

private:
    void OnCommand(wxCommandEvent&) { ++hits; }
    int m_id;
};

TEST_F(MainFrameTest, TheApplicationAnswersBeforeModulesAndTheFrameTable)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    qbTopLevelToolBook* book = frame->GetToolBook();
    // Without pages no tool page can answer, which leaves the view, the application, the modules
    // and the frame's table.
    while (book->GetPageCount() > 0)
        book->RemovePage(0);
    AppHandler appModule(ID_APP_AND_MODULE);
    AppHandler appFrame(ID_APP_AND_FRAME);
    int frameHits = 0;
    qbMainFrame* undocked = MakeUndockedFrame();
    undocked->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_APP_AND_FRAME);

    // The view leaves the command to the application object, which comes before the modules.
    EXPECT_TRUE(Send(frame, ID_APP_AND_MODULE));
    // Both the application and the module bind this id. One hit here and none in the module shows
    // that the command stopped at the application.
    EXPECT_EQ(1, appModule.hits);
    EXPECT_EQ(0, m_module.hits[ID_APP_AND_MODULE]);

    // Without a view the first module that is offered it reaches the application object as well.
    m_view.SetContainer(nullptr);
    // Both directions of the link are cut, so the frame has no active view for the next command.
    frame->GetActiveContainerWindow()->GetMainContainer()->SetView(nullptr);
    EXPECT_TRUE(Send(frame, ID_APP_AND_MODULE));
    EXPECT_EQ(2, appModule.hits);

    // In an undocked frame nothing on the road handles it: the application answers before the
    // frame's own table.
    EXPECT_TRUE(Send(undocked, ID_APP_AND_FRAME));
    EXPECT_EQ(1, appFrame.hits);
    EXPECT_EQ(0, frameHits);
}

TEST_F(MainFrameTest, ACommandAlreadyBeingRoutedIsRefusedAtOnce)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    int frameHits = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameHits; }, ID_REENTERED);
    // Collects what the nested sends return, so the outer test can check both that there was
    // exactly one and that it was refused.
    std::vector<bool> innerResults;
    m_view.Bind(
        wxEVT_MENU,
        [&](wxCommandEvent&) {
            ++m_view.hits[ID_REENTERED];
            EXPECT_TRUE(tsFrameEventHandler::IsBeingRouted(ID_REENTERED, wxEVT_MENU));
            // Sends the command to the frame again while the outer send is still running, as a
            // handler that forwards its own command would. If it were routed again, this handler
            // would call itself without end.
            innerResults.push_back(Send(frame, ID_REENTERED));
        },
        ID_REENTERED);

    EXPECT_TRUE(Send(frame, ID_REENTERED));
    // The inner send reached no table: neither the view again nor the frame's own.
    EXPECT_EQ(std::vector<bool>{false}, innerResults);
    EXPECT_EQ(1, m_view.hits[ID_REENTERED]);
    EXPECT_EQ(0, frameHits);
    // The refusal lasts only as long as the outer send, so the id can be used again afterwards.
    EXPECT_FALSE(tsFrameEventHandler::IsBeingRouted(ID_REENTERED, wxEVT_MENU));
    // The same id as an update request is a pair of its own and is routed.
    int updates = 0;
    m_view.Bind(
        wxEVT_UPDATE_UI,
        [&](wxUpdateUIEvent& e) {
            ++updates;
            e.Enable(false);
        },
        ID_REENTERED);
    // What counts as already being routed is the id together with the event type, so a menu
    // command under way does not block an update request for the same id.
    wxUpdateUIEvent update(ID_REENTERED);
    EXPECT_TRUE(frame->ProcessEvent(update));
    EXPECT_EQ(1, updates);
    EXPECT_FALSE(update.GetEnabled());
}

TEST_F(MainFrameTest, ChildFocusEventsNeverReachViewsOrModules)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    int viewHits = 0;
    int moduleHits = 0;
    // Both handlers skip the event, so neither hides it from the other: had it been passed on,
    // each counter could have gone up.
    m_view.Bind(wxEVT_CHILD_FOCUS, [&](wxChildFocusEvent& e) {
        ++viewHits;
        e.Skip();
    });
    m_module.Bind(wxEVT_CHILD_FOCUS, [&](wxChildFocusEvent& e) {
        ++moduleHits;
        e.Skip();
    });
    wxChildFocusEvent event(frame->GetHomeWindow());
    // The event is sent by hand to be sure that one goes through the frame; the two zeros then
    // mean that it was held back, not that none occurred.
    frame->ProcessEvent(event);
    EXPECT_EQ(0, viewHits);
    EXPECT_EQ(0, moduleHits);
}

TEST_F(MainFrameTest, AFocusInAnotherFrameIsNotOfferedTheCommand)
{
    qbMainFrame* frame = MakeMainFrame();
    AttachView(frame);
    // A separate top-level window whose control has the focus and binds the very id that the view
    // answers, so a wrong choice would show in otherHits.
    auto* other = new wxFrame(nullptr, wxID_ANY, wxT("other"), wxPoint(300, 300), wxSize(200, 100));
    auto* edit = new wxTextCtrl(other, wxID_ANY);
    int otherHits = 0;
    edit->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++otherHits; }, ID_VIEW_ONLY);
    other->Show();
    edit->SetFocus();
    // Without this wait the test could pass merely because the focus had not yet moved to the
    // other window.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == edit; }));

    EXPECT_TRUE(Send(frame, ID_VIEW_ONLY));
    EXPECT_EQ(0, otherHits);
    EXPECT_EQ(1, m_view.hits[ID_VIEW_ONLY]);
    // The fixture does not know this window, so the test destroys it and yields to have it deleted
    // before TearDown starts.
    other->Destroy();
    wxTheApp->Yield(true);
}

TEST_F(MainFrameTest, WithNoTabSelectedTheHiddenSingleContainersViewGetsCommands)
{
    qbMainFrame* frame = MakeUndockedFrame();
    AttachView(frame);
    tsMultiDocumentContainerWindow* top = frame->GetActiveContainerWindow();
    // Hiding the container takes away the easy answer of the visible one; GetActiveContainer then
    // has to fall back on it even though it is hidden.
    top->GetMainContainer()->Hide();
    auto* notebook = top->GetNotebook();
    // There may be no notebook at all; if there is one, no tab may be selected, or its page would
    // be the active container.
    ASSERT_TRUE(!notebook || notebook->GetSelection() == wxNOT_FOUND);

    EXPECT_EQ(top->GetMainContainer(), frame->GetActiveContainer());
    EXPECT_TRUE(Send(frame, ID_VIEW_ONLY));
    EXPECT_EQ(1, m_view.hits[ID_VIEW_ONLY]);
}

TEST_F(MainFrameTest, ProjectPropertiesUndoFollowsTheCurrentProject)
{
    qbMainFrame* frame = MakeMainFrame();
    // Sends an update request for the id and returns a copy of the event, which carries the
    // answers the handlers gave for state and label.
    auto update = [&](int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessEvent(event);
        return event;
    };
    wxUpdateUIEvent noProject = update(qbID_UNDO_PROJECT_PROPERTIES);
    // GetSetEnabled tells that a handler gave an answer at all; only with that does the disabled
    // state below mean a decision.
    EXPECT_TRUE(noProject.GetSetEnabled());
    EXPECT_FALSE(noProject.GetEnabled());
    EXPECT_EQ(_("&Undo Project Properties"), noProject.GetText());
    EXPECT_EQ(_("&Redo Project Properties"), update(qbID_REDO_PROJECT_PROPERTIES).GetText());

    // The project keeps using this local template, so the project has to be closed before the test
    // ends.
    tsProjectTemplate projectTemplate(CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"),
                                      0, nullptr);
    auto* project = new qbProject;
    project->SetProjectTemplate(&projectTemplate);
    project->Initialise();
    project->SetStorage(new RecordingStorage);
    m_manager->AddProject(project);
    ASSERT_EQ(project, m_manager->GetCurrentProject());
    ASSERT_NE(nullptr, project->GetCommandProcessor());

    // A command that flips a flag and back.
    struct Flip : wxCommand
    {
        explicit Flip(bool& flag) : wxCommand(true, wxT("Flip")), m_flag(flag) {}
        // The comma makes the function return true whichever way the flag went. Returning the flag
        // itself would report failure each time it turned false, as it does in Undo here.
        bool Do() override { return m_flag = !m_flag, true; }
        bool Undo() override { return m_flag = !m_flag, true; }
        bool& m_flag;
    };
    bool flag = false;
    // Submit runs Do at once, which turns the flag to true, and the processor then owns the
    // command.
    project->GetCommandProcessor()->Submit(new Flip(flag));
    ASSERT_TRUE(flag);

    wxUpdateUIEvent canUndo = update(qbID_UNDO_PROJECT_PROPERTIES);
    EXPECT_TRUE(canUndo.GetEnabled());
    // The project's own labels: no toolkit accelerator, no "Can't" form.
    EXPECT_EQ(_("&Undo") + wxT(" Flip"), canUndo.GetText());
    EXPECT_FALSE(update(qbID_REDO_PROJECT_PROPERTIES).GetEnabled());
    EXPECT_EQ(_("&Redo Project Properties"), update(qbID_REDO_PROJECT_PROPERTIES).GetText());

    EXPECT_TRUE(Send(frame, qbID_UNDO_PROJECT_PROPERTIES));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(update(qbID_REDO_PROJECT_PROPERTIES).GetEnabled());
    EXPECT_EQ(_("&Redo") + wxT(" Flip"), update(qbID_REDO_PROJECT_PROPERTIES).GetText());
    EXPECT_TRUE(Send(frame, qbID_REDO_PROJECT_PROPERTIES));
    EXPECT_TRUE(flag);

    // The forced close takes the project out of the manager while its template is still alive.
    project->Close(true);
    EXPECT_TRUE(m_manager->GetProjects().empty());
}

TEST_F(MainFrameTest, DeleteDocumentAsksUnlessThePromptIsTurnedOff)
{
    qbMainFrame* frame = MakeMainFrame();
    wxUpdateUIEvent nothing(qbID_DELETE_DOCUMENT);
    nothing.SetEventObject(frame);
    frame->ProcessEvent(nothing);
    // With no project open the command must be answered as disabled, not just left without an
    // answer.
    EXPECT_TRUE(nothing.GetSetEnabled());
    EXPECT_FALSE(nothing.GetEnabled());

    tsProjectTemplate projectTemplate(CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"),
                                      0, nullptr);
    auto* project = new qbProject;
    project->SetProjectTemplate(&projectTemplate);
    project->Initialise();
    project->SetStorage(new RecordingStorage);
    m_manager->AddProject(project);
    auto* note = new quobe::test::NoteDocument(wxT("Chapter"));
    note->SetProject(project);
    project->GetProjectRoot()->AddChild(note, nullptr);
    // No view is active, so the override tells the manager which document the command applies to.
    m_manager->SetDocumentOverride(note);

    wxUpdateUIEvent update(qbID_DELETE_DOCUMENT);
    update.SetEventObject(frame);
    frame->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());

    // Batch mode answers the question with No.
    EXPECT_TRUE(Send(frame, qbID_DELETE_DOCUMENT));
    // The command counted as handled, yet the document is still there: declining the question is a
    // normal end of the command and not a failure. The check is fatal, since the next step needs
    // the document.
    ASSERT_EQ(1u, project->GetProjectRoot()->GetChildren().size());

    // With the prompt turned off there is no question for batch mode to decline, so the same
    // command now deletes the document.
    m_manager->WriteConfigBool(wxT("Prompts/DeleteDocument"), false);
    EXPECT_TRUE(Send(frame, qbID_DELETE_DOCUMENT));
    EXPECT_TRUE(project->GetProjectRoot()->GetChildren().empty());

    // The override still names the document that was just deleted; it is cleared before the
    // project closes so that nobody looks it up there.
    m_manager->SetDocumentOverride(nullptr);
    project->Close(true);
}

// Adds projects whose storage answers as the test wishes when it is asked to save, which decides
// whether closing the frame can succeed.
class MainFrameCloseTest : public MainFrameTest
{
protected:
    // The project goes to the manager and is not deleted here. With saveSucceeds false the storage
    // reports that saving failed, so an ordinary close of a modified project is refused.
    tsProject* OpenProject(bool saveSucceeds)
    {
        auto* project = new qbProject;
        project->SetProjectTemplate(&m_template);
        project->Initialise();
        auto* storage = new RecordingStorage;
        storage->m_saveIfModifiedAnswer = saveSucceeds;
        project->SetStorage(storage);
        m_manager->AddProject(project);
        return project;
    }

    // A member and not a local, so the template lives until after TearDown, longer than the
    // projects that refer to it.
    tsProjectTemplate m_template{
        CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"), 0, nullptr};
};

TEST_F(MainFrameCloseTest, ClosingWithoutProjectsWritesTheLayoutAndHides)
{
    qbMainFrame* frame = MakeMainFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    // One pane is hidden so that the settings written on closing differ from the defaults and must
    // come from the present layout.
    frame->GetDockingManager().GetPane(wxT("Control Panel")).Hide();
    frame->GetDockingManager().Update();

    ASSERT_TRUE(frame->CloseFrame());
    EXPECT_FALSE(frame->IsShown());
    // Each default passed here is the opposite of the expected value, so an entry that was never
    // written fails the check. The width uses -7 for the same reason, as no window is that wide.
    EXPECT_TRUE(m_manager->ReadConfigBool(wxT("Windows/ShowOrganizer"), false));
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("Windows/ShowControlPanel"), true));
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("Windows/ShowLogWindow"), true));
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("Misc/ShowMultiHelp"), true));
    EXPECT_EQ(frame->GetOrganizer()->GetSize().x,
              m_manager->ReadConfigInt(wxT("Windows/OrganizerWidth"), -7));
    EXPECT_EQ(wxRect(frame->GetPosition(), frame->GetSize()), m_manager->GetMainWindowRect());
    // The application is told about the window state once, and the list would show any further
    // report.
    EXPECT_EQ(std::vector<int>{1}, g_app.windowStates);
}

TEST_F(MainFrameCloseTest, ClosingClosesTheOpenProjects)
{
    qbMainFrame* frame = MakeMainFrame();
    OpenProject(true);
    OpenProject(true);
    ASSERT_EQ(2u, m_manager->GetProjects().size());

    EXPECT_TRUE(frame->CloseFrame());
    // Closing the frame closes all the projects of the manager, here two, and not just the current
    // one.
    EXPECT_TRUE(m_manager->GetProjects().empty());
    EXPECT_FALSE(frame->IsShown());
}

TEST_F(MainFrameCloseTest, AProjectThatWillNotCloseKeepsTheFrameOpen)
{
    qbMainFrame* frame = MakeMainFrame();
    tsProject* project = OpenProject(false);
    // The storage that refuses to save matters only if there is something to save, so the project
    // is marked as changed.
    project->SetModified(true);

    EXPECT_FALSE(frame->CloseFrame());
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(1u, m_manager->GetProjects().size());
    // The settings written before the refusal stay written.
    EXPECT_TRUE(m_manager->HasConfigEntry(wxT("Windows/ShowOrganizer")));

    // The forced close does not depend on the save succeeding, so no project is left over for
    // TearDown.
    project->Close(true);
}

TEST_F(MainFrameCloseTest, UndockedFrameCloseLeavesTheSettingsAlone)
{
    MakeMainFrame();
    qbMainFrame* frame = MakeUndockedFrame();

    EXPECT_TRUE(frame->CloseFrame());
    EXPECT_FALSE(frame->IsShown());
    // No entry at all, not merely a false one: closing an undocked frame writes no layout and
    // reports no window state, and the main frame stays open.
    EXPECT_FALSE(m_manager->HasConfigEntry(wxT("Windows/ShowOrganizer")));
    EXPECT_TRUE(g_app.windowStates.empty());
    EXPECT_TRUE(m_frame->IsShown());
}

} // namespace
