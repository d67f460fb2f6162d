// The frame's command table: the enabling rule of each of its commands with no project, with a
// project and no document shown, and with a book section open in the editor; commands whose
// subsystem is missing answer with one message naming it.
#include "mainframe/qbMainFrame.h"

#include "mainframe/qbArtProvider.h"

#include "documents/DocumentTestSupport.h"
#include "framework/TestConfig.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbMenuBuilders.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbStatusBar.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbModule.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include <set>

#include <algorithm>
#include <vector>

namespace quobe::test {
namespace {

// The state a request for the id comes back with from the frame's routing; an item nobody
// answers stays enabled.
bool IsEnabled(wxFrame* frame, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

class FrameCommandTableTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        tsModule::AddModule(&m_module);
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        m_manager->CloseAllViews();
        if (m_project) {
            m_manager->RemoveProject(m_project.get());
            Close(m_project);
        }
        m_frame->Destroy();
        wxTheApp->Yield(true);
        tsModule::RemoveModule(&m_module);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    void OpenProject()
    {
        m_project = Create(m_dir.File("Table.quobe"));
        m_section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter");
        ASSERT_NE(nullptr, m_section);
        m_manager->AddProject(m_project.get());
        m_manager->SetCurrentProject(m_project.get());
    }

    void ShowSection()
    {
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
        m_frame->GetToolBook()->SetSelection(m_frame->GetToolBook()->FindPageByTitle(_("Project")));
        auto* view = wxDynamicCast(m_section->GetView(), tsRichTextDocumentView);
        ASSERT_NE(nullptr, view);
        ASSERT_TRUE(
            WaitFor([view] { return view->GetEditorCtrl() && view->GetEditorCtrl()->IsShownOnScreen(); }));
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule m_module;
    std::unique_ptr<qbProject> m_project;
    tsDocument* m_section = nullptr;
    qbMainFrame* m_frame = nullptr;
};

struct Rule
{
    int id;
    const char* rule;
    bool noProject;
    bool projectOnly;
    bool sectionOpen;
};

// clang-format off
const Rule Rules[] = {
    {wxID_EXIT, "always", true, true, true},
    {wxID_OPEN, "always", true, true, true},
    {qbID_OPEN_READ_ONLY, "always", true, true, true},
    {qbID_BROWSE_PROJECTS, "always", true, true, true},
    {qbID_PREFERENCES, "always", true, true, true},
    {3511, "always", true, true, true},
    {qbID_SLIDESHOW, "current project", false, true, true},
    {qbID_FIND_NEXT, "current project", false, true, true},
    {qbID_FIND_FROM_START, "current project", false, true, true},
    {qbID_GO_TO_PROJECT_START, "current project", false, true, true},
    {wxID_FIND, "current project", false, true, true},
    {wxID_REPLACE_ALL, "current project", false, true, true},
    {qbID_SPEECH_SUBMENU, "current project", false, true, true},
    {qbID_WORD_COUNT, "current project", false, true, true},
    {qbID_ADD_MARK, "mark", false, false, true},
    {qbID_GO_BACK, "history", false, false, false},
    {qbID_GO_FORWARD, "history", false, false, false},
    {qbID_WRITING_PROMPT, "active writable", false, true, true},
    {4431, "editor shown", false, false, true},
    {4434, "editor shown", false, false, true},
    {4437, "editor shown", false, false, true},
    {qbID_SHOW_EDITOR, "editor shown", false, false, true},
    {qbID_FIND_ALL, "editor shown", false, false, true},
    {qbID_WEB_SEARCH, "selection", false, false, false},
    {qbID_CHECK_SPELLING, "document writable", false, false, true},
    {qbID_AUTOMATIC_SPELLING, "document writable", false, false, true},
    {qbID_PREVIOUS_ERROR, "error list", false, false, false},
    {qbID_NEXT_ERROR, "error list", false, false, false},
    {20001, "spelling inspector", false, false, false},
    {20003, "spelling inspector", false, false, false},
    {qbID_MOVE_DOCUMENT_UP, "move", false, false, false},
    {qbID_MOVE_DOCUMENT_RIGHT, "move", false, false, false},
    {7053, "speech", false, false, true},
    {14105, "speech", false, false, true},
    {14106, "speech", false, false, true},
    {14015, "speech", true, true, true},
    {qbID_READ_BOOK, "speech", false, false, false},
    {qbID_SHOW_STATUS_BAR, "ticked", true, true, true},
    {qbID_FULL_SCREEN, "ticked", true, true, true},
    {qbID_SHOW_MAIN_TOOLBAR, "ticked", true, true, true},
    {qbID_SHOW_ORGANIZER, "main frame only", true, true, true},
    {qbID_SHOW_CONTROL_PANEL, "main frame only", true, true, true},
    {qbID_SHOW_LOG_WINDOW, "main frame only", true, true, true},
    {qbID_SHOW_ERROR_WINDOW, "main frame only", true, true, true},
    {qbID_FORMATTING_PALETTE, "editor shown (the text view's rule)", false, false, true},
    {qbID_FIXED_LAYOUT_PALETTE, "palettes", false, false, false},
    {qbID_STORYBOARD_PALETTE, "palettes", false, false, false},
    {4811, "fallback", false, false, false},
    {13117, "fallback", false, false, false},
    {14013, "fallback", false, false, false},
    {15605, "fallback", false, false, false},
    {12500, "fallback", false, false, false},
    {12550, "fallback", false, false, false},
    {wxID_CLOSE, "framework before fallback", false, true, true},
};
// clang-format on

TEST_F(FrameCommandTableTest, EveryRuleInEachStateOfTheProgram)
{
    for (const Rule& rule : Rules)
        EXPECT_EQ(rule.noProject, IsEnabled(m_frame, rule.id))
            << rule.id << " " << rule.rule << ", no project";
    OpenProject();
    for (const Rule& rule : Rules)
        EXPECT_EQ(rule.projectOnly, IsEnabled(m_frame, rule.id))
            << rule.id << " " << rule.rule << ", project";
    ShowSection();
    for (const Rule& rule : Rules)
        EXPECT_EQ(rule.sectionOpen, IsEnabled(m_frame, rule.id))
            << rule.id << " " << rule.rule << ", section";
}

TEST_F(FrameCommandTableTest, EveryEnabledMenuItemIsAnswered)
{
    OpenProject();
    ShowSection();
    std::vector<wxMenuItem*> items;
    std::vector<wxMenu*> pending;
    wxMenuBar* bar = m_frame->GetMenuBar();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        pending.push_back(bar->GetMenu(i));
    while (!pending.empty()) {
        wxMenu* menu = pending.back();
        pending.pop_back();
        for (wxMenuItem* item : menu->GetMenuItems()) {
            if (item->GetSubMenu())
                pending.push_back(item->GetSubMenu());
            else if (!item->IsSeparator())
                items.push_back(item);
        }
    }
    // Commands that close, open dialogs of the toolkit or change the window for good are left out.
    const std::vector<int> skipped = {wxID_EXIT, wxID_CLOSE, wxID_NEW, wxID_OPEN, qbID_OPEN_READ_ONLY,
                                      wxID_SAVEAS, qbID_FULL_SCREEN, tsID_TOGGLE_DOCK, tsID_CLOSE_DOCUMENT,
                                      tsID_DELETE_DOCUMENT, qbID_DELETE_DOCUMENTS, wxID_PRINT, 623,
                                      qbID_SAVE_SNAPSHOT, qbID_DOCUMENT_PROPERTIES, qbID_COMPACT_PROJECT,
                                      qbID_SHOW_STATUS_BAR, qbID_EXAMINE_BOOK,
                                      // puts the keyboard into the editor, whose commands then open
                                      // modal dialogs
                                      qbID_GO_TO_PROJECT_START,
                                      // open their own modal dialogs
                                      qbID_UPDATE_BOOK_SECTIONS, qbID_FORMATTING_CLEANUP,
                                      // builds the book with its own progress window
                                      1271,
                                      // runs the real checker on the built book
                                      1272,
                                      // the switcher's and the shortcut window's own modal pop-ups
                                      qbID_SWITCH_WINDOW, qbID_SHORTCUT_WINDOW};
    int unanswered = 0;
    for (wxMenuItem* item : items) {
        const int id = item->GetId();
        if (std::find(skipped.begin(), skipped.end(), id) != skipped.end() || !IsEnabled(m_frame, id))
            continue;
        if (id >= 1223 && id <= 1243)
            continue; // adds documents, asking for a title
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        if (!m_frame->ProcessWindowEvent(event)) {
            ++unanswered;
            ADD_FAILURE() << "nobody answers " << id << " " << item->GetItemLabelText();
        }
    }
    EXPECT_EQ(0, unanswered);
}

// The titles under the folder, with each document's own children in brackets.
std::string Outline(const tsDocument* folder)
{
    std::string text;
    for (const tsDocument* child : folder->GetChildren()) {
        text += (text.empty() ? "" : ",") + std::string(child->GetTitle().utf8_str());
        if (!child->GetChildren().empty())
            text += "(" + Outline(child) + ")";
    }
    return text;
}

// Each move of the Document menu, from its enabling through the new place to undoing it.
TEST_F(FrameCommandTableTest, MoveCommandsMoveTheCurrentDocumentAndUndo)
{
    OpenProject();
    tsDocument* content = m_project->GetContentFolder();
    tsDocument* one = Add(*m_project, content, "text-section-document", "One");
    tsDocument* two = Add(*m_project, content, "text-section-document", "Two");
    ASSERT_TRUE(one && two);
    ASSERT_EQ("Chapter,One,Two", Outline(content));
    m_manager->SetUndoableStructureEdits(true);
    // The current document, as the navigator's selection makes it in the program.
    m_manager->SetDocumentOverride(one);
    struct ClearOverride
    {
        tsProjectManager* manager;
        ~ClearOverride() { manager->SetDocumentOverride(nullptr); }
    } clear{m_manager.get()};

    auto enabled = [this] {
        std::string states;
        for (int id : {qbID_MOVE_DOCUMENT_UP, qbID_MOVE_DOCUMENT_DOWN, qbID_MOVE_DOCUMENT_LEFT,
                       qbID_MOVE_DOCUMENT_RIGHT})
            states += IsEnabled(m_frame, id) ? "1" : "0";
        return states;
    };
    auto move = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    };
    const struct
    {
        int id;
        const char* enabledBefore; // up, down, left, right
        const char* after;
    } steps[] = {
        {qbID_MOVE_DOCUMENT_RIGHT, "1101", "Chapter(One),Two"},
        {qbID_MOVE_DOCUMENT_LEFT, "1110", "Chapter,One,Two"},
        {qbID_MOVE_DOCUMENT_DOWN, "1101", "Chapter,Two,One"},
        {qbID_MOVE_DOCUMENT_UP, "1001", "Chapter,One,Two"},
        {qbID_MOVE_DOCUMENT_UP, "1101", "One,Chapter,Two"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.after);
        EXPECT_EQ(step.enabledBefore, enabled());
        move(step.id);
        EXPECT_EQ(step.after, Outline(content));
    }
    // The first document of the content folder goes no higher; the moved one is still current.
    EXPECT_EQ("0100", enabled());
    wxCommandProcessor* history = m_project->GetCommandProcessor();
    ASSERT_NE(nullptr, history);
    ASSERT_NE(nullptr, history->GetCurrentCommand());
    EXPECT_EQ(_("Move Document"), history->GetCurrentCommand()->GetName());
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ("Chapter,One,Two", Outline(content));
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ("Chapter,Two,One", Outline(content));
    // A read-only project moves nothing.
    m_project->SetReadOnly(true);
    EXPECT_EQ("0000", enabled());
    m_project->SetReadOnly(false);
}

TEST_F(FrameCommandTableTest, UnavailableCommandsNameWhatIsMissing)
{
    EXPECT_STREQ("Find and replace", qbMainFrame::GetUnavailableFeature(wxID_FIND));
    EXPECT_STREQ("Speech", qbMainFrame::GetUnavailableFeature(14105));
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(qbID_GO_FORWARD));
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(qbID_SHOW_ORGANIZER));
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(9999));
    EXPECT_TRUE(qbMainFrame::IsFallbackCommand(7012));
    EXPECT_TRUE(qbMainFrame::IsFallbackCommand(12525));
    EXPECT_FALSE(qbMainFrame::IsFallbackCommand(qbID_SHOW_ORGANIZER));
}

TEST_F(FrameCommandTableTest, MenuHelpReachesTheStatusBar)
{
    wxStatusBar* statusBar = m_frame->GetStatusBar();
    ASSERT_NE(nullptr, statusBar);
    for (const int id : {int(wxID_SAVE), int(qbID_SHOW_ORGANIZER), 7012}) {
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, id);
        highlight.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(highlight);
        EXPECT_EQ(m_frame->GetMenuBar()->GetHelpString(id), statusBar->GetStatusText(0)) << id;
    }
}

// The stop button of long jobs is hidden until a job shows it, then sits centred in its field, also
// after the window changes size.
TEST_F(FrameCommandTableTest, StopButtonShowsCentredInItsField)
{
    // The program's pictures, as the application installs them.
    wxArtProvider::Push(new qbArtProvider);
    auto* statusBar = new qbStatusBar(m_frame, true);
    wxArtProvider::Pop();
    ASSERT_NE(nullptr, statusBar->GetStopButton());
    EXPECT_FALSE(statusBar->GetStopButton()->IsShown());
    EXPECT_TRUE(statusBar->GetStopButton()->GetBitmap().IsOk());
    statusBar->ShowStopButton(true);
    for (const int width : {900, 420}) {
        SCOPED_TRACE(width);
        statusBar->SetSize(0, 0, width, 30);
        wxTheApp->Yield(true);
        statusBar->LayoutControls();
        wxRect field;
        ASSERT_TRUE(statusBar->GetFieldRect(3, field));
        const wxRect button = statusBar->GetStopButton()->GetRect();
        EXPECT_TRUE(statusBar->GetStopButton()->IsShown());
        EXPECT_NEAR(field.x + field.width / 2, button.x + button.width / 2, 1);
        EXPECT_NEAR(field.y + field.height / 2, button.y + button.height / 2, 1);
    }
    statusBar->ShowStopButton(false);
    EXPECT_FALSE(statusBar->GetStopButton()->IsShown());
    statusBar->Destroy();
}

TEST_F(FrameCommandTableTest, DamagedOrImpossiblePaneSizesGiveTheDefaults)
{
    m_frame->Destroy();
    wxTheApp->Yield(true);
    m_manager->WriteConfigInt(wxT("Windows/OrganizerWidth"), -5000);
    m_manager->WriteConfigInt(wxT("Windows/LogWindowHeight"), 999999);
    m_manager->GetConfig()->Write(wxT("Windows/HelpWindowWidth"), wxT("banana"));
    m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                              wxSize(900, 700));
    EXPECT_EQ(230, m_frame->GetDockingManager().GetPane(wxT("Organizer")).best_size.x);
    EXPECT_EQ(150, m_frame->GetDockingManager().GetPane(wxT("Output")).best_size.y);
    EXPECT_EQ(500, m_frame->GetDockingManager().GetPane(wxT("Bookshelf")).best_size.x);

    const struct
    {
        int stored;
        int expected;
    } extents[] = {{-1, -1}, {0, 77}, {1, 1}, {640, 640}, {10000, 10000}, {10001, 77}, {-2, 77}};
    for (const auto& extent : extents)
        EXPECT_EQ(extent.expected, qbMainFrame::ClampedPaneExtent(extent.stored, 77)) << extent.stored;
}

bool IsChecked(wxWindow* frame, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    return event.GetSetChecked() && event.GetChecked();
}

void RunCommand(wxWindow* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->ProcessWindowEvent(command);
}

class PaletteTest : public FrameCommandTableTest
{
protected:
    wxAuiNotebook* GivePalettePages()
    {
        auto* palette = wxDynamicCast(m_frame->GetEditorPalette(), wxAuiNotebook);
        for (const char* title : {"Tools", "Styles", "Objects", "Inspector", "Favourites", "Speech", "Clips"})
            palette->AddPage(new wxPanel(palette), title);
        return palette;
    }

    bool Wish() const { return m_manager->GetConfig()->ReadBool(wxT("Windows/ShowEditorPalette"), true); }

    void ShowPane(const wxString& name, bool show)
    {
        m_frame->GetDockingManager().GetPane(name).Show(show);
        m_frame->GetDockingManager().Update();
    }
};

TEST_F(PaletteTest, PaletteWithoutContentIsNeverShown)
{
    OpenProject();
    ShowSection();
    EXPECT_FALSE(m_frame->HasPalette(qbMainFrame::EditorPaletteKind));
    EXPECT_TRUE(IsEnabled(m_frame, qbID_FORMATTING_PALETTE));
    // Chosen, the command only says what is missing (a message in batch mode).
    RunCommand(m_frame, qbID_FORMATTING_PALETTE);
    RunCommand(m_frame, qbID_PALETTE_TOOLS_TAB + 1);
    m_frame->UpdatePalettes();
    EXPECT_FALSE(m_frame->IsEditorPaletteShown());
    EXPECT_FALSE(IsChecked(m_frame, qbID_FORMATTING_PALETTE));
    EXPECT_TRUE(Wish());
}

TEST_F(PaletteTest, EditorPaletteFollowsTheTextEditorAndTheUsersWish)
{
    wxAuiNotebook* palette = GivePalettePages();
    OpenProject();
    m_frame->UpdatePalettes();
    EXPECT_FALSE(m_frame->IsEditorPaletteShown()) << "no text editor yet";
    ShowSection();
    m_frame->UpdatePalettes();
    ASSERT_TRUE(m_frame->IsEditorPaletteShown());
    EXPECT_TRUE(m_frame->IsEditorPaletteDocked());
    EXPECT_TRUE(IsChecked(m_frame, qbID_FORMATTING_PALETTE));

    // The user hides it: the wish and the size are kept, and the idle step leaves it hidden.
    RunCommand(m_frame, qbID_FORMATTING_PALETTE);
    EXPECT_FALSE(m_frame->IsEditorPaletteShown());
    EXPECT_FALSE(Wish());
    const long width = m_manager->GetConfig()->ReadLong(wxT("Windows/EditorPaletteWindowWidth"), -7);
    EXPECT_EQ(palette->GetSize().x, width);
    m_frame->UpdatePalettes();
    EXPECT_FALSE(m_frame->IsEditorPaletteShown());

    // Shown again at the remembered size.
    m_manager->WriteConfigInt(wxT("Windows/EditorPaletteWindowWidth"), 333);
    RunCommand(m_frame, qbID_FORMATTING_PALETTE);
    EXPECT_TRUE(m_frame->IsEditorPaletteShown());
    EXPECT_TRUE(Wish());
    EXPECT_EQ(333, m_frame->GetDockingManager().GetPane(wxT("EditorPalette")).best_size.x);

    // A tab command selects its page.
    RunCommand(m_frame, qbID_PALETTE_TOOLS_TAB + 3);
    EXPECT_EQ("Inspector", palette->GetPageText(palette->GetSelection()));
    // From a hidden palette the tab command brings it back first.
    RunCommand(m_frame, qbID_FORMATTING_PALETTE);
    RunCommand(m_frame, qbID_PALETTE_TOOLS_TAB + 1);
    EXPECT_TRUE(m_frame->IsEditorPaletteShown());
    EXPECT_EQ("Styles", palette->GetPageText(palette->GetSelection()));

    // A docked help pane on the same side keeps it away; gone, the palette comes back.
    ShowPane(wxT("Multihelp"), true);
    m_frame->UpdatePalettes();
    EXPECT_FALSE(m_frame->IsEditorPaletteShown());
    ShowPane(wxT("Multihelp"), false);
    m_frame->UpdatePalettes();
    EXPECT_TRUE(m_frame->IsEditorPaletteShown());

    // Asked for while the bookshelf is docked, the palette puts the bookshelf away.
    RunCommand(m_frame, qbID_FORMATTING_PALETTE);
    ShowPane(wxT("Bookshelf"), true);
    RunCommand(m_frame, qbID_FORMATTING_PALETTE);
    EXPECT_TRUE(m_frame->IsEditorPaletteShown());
    EXPECT_FALSE(m_frame->IsBookshelfShown());

    // No text document current: away, though still wanted.
    m_manager->CloseAllViews();
    m_frame->UpdatePalettes();
    EXPECT_FALSE(m_frame->IsEditorPaletteShown());
    EXPECT_TRUE(Wish());
}

TEST_F(PaletteTest, ClosingAPaneRemembersItsSizeAndAClosedPaletteIsNoLongerWanted)
{
    GivePalettePages();
    OpenProject();
    ShowSection();
    m_frame->UpdatePalettes();
    ASSERT_TRUE(m_frame->IsEditorPaletteShown());
    ShowPane(wxT("Organizer"), true);
    ShowPane(wxT("Output"), true);

    const struct
    {
        const char* pane;
        const char* widthKey;
        const char* heightKey;
    } panes[] = {
        {"Organizer", "Windows/OrganizerWidth", "Windows/OrganizerHeight"},
        {"Output", "Windows/LogWindowWidth", "Windows/LogWindowHeight"},
        {"EditorPalette", "Windows/EditorPaletteWindowWidth", "Windows/EditorPaletteWindowHeight"},
    };
    for (const auto& entry : panes) {
        SCOPED_TRACE(entry.pane);
        wxAuiPaneInfo& pane = m_frame->GetDockingManager().GetPane(entry.pane);
        ASSERT_TRUE(pane.IsOk());
        const wxSize size = pane.window->GetSize();
        wxAuiManagerEvent close(wxEVT_AUI_PANE_CLOSE);
        close.SetManager(&m_frame->GetDockingManager());
        close.SetPane(&pane);
        m_frame->ProcessWindowEvent(close);
        EXPECT_FALSE(close.GetVeto());
        EXPECT_EQ(size.x, m_manager->GetConfig()->ReadLong(entry.widthKey, -7));
        EXPECT_EQ(size.y, m_manager->GetConfig()->ReadLong(entry.heightKey, -7));
    }
    EXPECT_FALSE(Wish());
    m_frame->GetDockingManager().GetPane(wxT("EditorPalette")).Hide();
    m_frame->UpdatePalettes();
    EXPECT_FALSE(m_frame->IsEditorPaletteShown());
}

TEST_F(PaletteTest, OrganizerAndControlPanelComeBackAtTheirRememberedSizes)
{
    ShowPane(wxT("Organizer"), true);
    ShowPane(wxT("Control Panel"), true);
    const wxSize organizer = m_frame->GetOrganizer()->GetSize();
    m_frame->ToggleOrganizer();
    EXPECT_FALSE(m_frame->IsOrganizerShown());
    EXPECT_EQ(organizer.x, m_manager->GetConfig()->ReadLong(wxT("Windows/OrganizerWidth"), -7));
    // With the organizer hidden the control panel's own size is kept when it goes.
    const wxSize panel = m_frame->GetControlPanel()->GetSize();
    m_frame->ToggleControlPanel();
    EXPECT_FALSE(m_frame->IsControlPanelShown());
    EXPECT_EQ(panel.x, m_manager->GetConfig()->ReadLong(wxT("Windows/OrganizerWidth"), -7));
    EXPECT_EQ(panel.y, m_manager->GetConfig()->ReadLong(wxT("Windows/ControlPanelHeight"), -7));

    m_manager->WriteConfigInt(wxT("Windows/OrganizerWidth"), 260);
    m_manager->WriteConfigInt(wxT("Windows/OrganizerHeight"), 0);
    m_frame->ToggleOrganizer();
    EXPECT_TRUE(m_frame->IsOrganizerShown());
    EXPECT_EQ(260, m_frame->GetDockingManager().GetPane(wxT("Organizer")).best_size.x);
    EXPECT_EQ(-1, m_frame->GetDockingManager().GetPane(wxT("Organizer")).best_size.y) << "damaged height";
}

TEST_F(PaletteTest, OutputCloseButtonHidesThePaneAndKeepsItsPages)
{
    m_frame->ShowOutputPage(qbOUTPUT_PAGE_LOG);
    ASSERT_TRUE(m_frame->IsOutputShown());
    qbOutputWindow* output = m_frame->GetOutputWindow();
    wxAuiNotebookEvent button(wxEVT_AUINOTEBOOK_BUTTON, output->GetId());
    button.SetInt(wxAUI_BUTTON_CLOSE);
    button.SetEventObject(output);
    output->ProcessWindowEvent(button);
    EXPECT_FALSE(m_frame->IsOutputShown());
    EXPECT_EQ(3u, output->GetPageCount());
    EXPECT_FALSE(m_manager->GetConfig()->ReadBool(wxT("Windows/ShowLogWindow"), true));
}

TEST_F(PaletteTest, ThawingUpdatesOnlyWhenTheLastFreezeEnds)
{
    EXPECT_FALSE(m_frame->IsLayoutFrozen());
    m_frame->ThawLayout();
    EXPECT_FALSE(m_frame->IsLayoutFrozen());
    m_frame->FreezeLayout();
    m_frame->FreezeLayout();
    m_frame->ThawLayout();
    EXPECT_TRUE(m_frame->IsLayoutFrozen());
    m_frame->FreezeLayout();
    m_frame->ThawLayout(true);
    EXPECT_FALSE(m_frame->IsLayoutFrozen());
}

// Every drawn icon at the sizes the program asks for, a real picture and not an empty square; an id
// without a drawing gives nothing, and the toolkit's provider is asked next.
TEST(ArtProviderTest, DrawnIconsAtEachSizeAndNothingForUnknownIds)
{
    qbArtProvider provider;
    const wxArrayString ids = qbArtProvider::GetArtIds();
    EXPECT_GE(ids.size(), 50u);
    for (const wxString& id : ids) {
        for (const int side : {16, 24, 32, 48}) {
            const wxBitmap bitmap = provider.CreateBitmapForSize(id, wxART_TOOLBAR, wxSize(side, side));
            ASSERT_TRUE(bitmap.IsOk()) << id << " " << side;
            EXPECT_EQ(side, bitmap.GetWidth()) << id;
            EXPECT_EQ(side, bitmap.GetHeight()) << id;
            const wxImage image = bitmap.ConvertToImage();
            std::set<unsigned long> colours;
            int opaque = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    if (image.HasAlpha() && image.GetAlpha(x, y) < 128)
                        continue;
                    ++opaque;
                    colours.insert((unsigned long)image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 |
                                   image.GetBlue(x, y));
                }
            }
            EXPECT_GE(colours.size(), 2u) << id << " " << side;
            EXPECT_GT(opaque, side * side / 10) << id << " " << side;
        }
    }
    EXPECT_FALSE(provider.CreateBitmapForSize(wxT("qbART_NO_SUCH_ICON"), wxART_OTHER, wxSize(16, 16)).IsOk());
    EXPECT_TRUE(qbArtProvider::HasArt(wxT("qbART_DOCUMENT_TEXT_SECTION")));

    // Pushed in front of the toolkit's provider: a default-sized toolbar request is drawn at its size.
    wxArtProvider::Push(new qbArtProvider);
    const wxBitmap toolbar = wxArtProvider::GetBitmap(wxT("qbART_COMPILE"), wxART_TOOLBAR);
    EXPECT_TRUE(toolbar.IsOk());
    EXPECT_EQ(qbArtDefaultSize(wxART_TOOLBAR).x, toolbar.GetWidth());
    wxArtProvider::GetBitmap(wxT("qbART_NO_SUCH_ICON"), wxART_TOOLBAR);
    EXPECT_TRUE(wxArtProvider::Pop());
}

} // namespace
} // namespace quobe::test
