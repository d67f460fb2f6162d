// The frame's command table: the enabling rule of each of its commands with no project, with a
// project and no document shown, and with a book section open in the editor; commands whose
// subsystem is missing answer with one message naming it.
#include "mainframe/qbMainFrame.h"

#include "mainframe/qbArtProvider.h"
#include "ui/BitmapConversions.h"

#include "documents/DocumentTestSupport.h"
#include "documents/TextEditorTools.h"
#include "documents/ViewPalette.h"
#include "framework/TestConfig.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "PreferencesRecordingHost.h"
#include "mainframe/FrameHost.h"
#include "project/ProjectAppServices.h"
#include "mainframe/qbMenuBuilders.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbStatusBar.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbModule.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "support/GuiTestSupport.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxToolBarCustomisationDialog.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include <memory>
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
                                      // the speech and pause objects' dialogs
                                      14100, 14101,
                                      // puts the keyboard into the editor, whose commands then open
                                      // modal dialogs
                                      qbID_GO_TO_PROJECT_START,
                                      // open their own modal dialogs
                                      qbID_UPDATE_BOOK_SECTIONS, qbID_FORMATTING_CLEANUP, qbID_PRINT_ON_DEMAND,
                                      qbID_APPLY_FIND_REPLACE_PRESETS, qbID_WORD_COUNT,
                                      // the table of contents wizard
                                      1260,
                                      // bulk bookmark management; the project properties at
                                      // the styles of a kind; the link, sequences, outline and
                                      // page style dialogs
                                      4688, 4290, 4291, 4292, 4293, 4294, 4295, 4296, 4297,
                                      // the code styles question and the Format Code dialog; the
                                      // question for a lexicon
                                      4708, 14102,
                                      qbID_CUSTOMISE_TOOLBARS, wxID_ABOUT, qbID_TIPS, qbID_GETTING_STARTED,
                                      // asks for a book, or a script, in the toolkit's file dialog
                                      qbID_QUICK_CONVERT, qbID_SCRIPT_RUNNER,
                                      // the project browser is modal
                                      qbID_BROWSE_PROJECTS, qbID_BROWSE_SAMPLES,
                                      // the batch compile dialog is modal
                                      qbID_BATCH_COMPILE,
                                      // builds the book with its own progress window
                                      1271,
                                      // runs the real checker on the built book
                                      1272,
                                      // launch and preview: the build's module answers them
                                      1273, 1559,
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
    // The word count dialog is there.
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(qbID_WORD_COUNT));
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(qbID_SEARCH_HELP));
    // The manual is there: its commands are carried out.
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(wxID_HELP));
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(qbID_SHOW_HELP));
    EXPECT_EQ(nullptr, qbMainFrame::GetUnavailableFeature(wxID_FIND));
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
    // The output pane's default height, unless its pages need more: below what they need the
    // toolkit squeezes the Details page's buttons.
    const int needed = m_frame->GetOutputWindow()->GetMinimumPaneHeight();
    EXPECT_EQ(std::max(150, needed), m_frame->GetDockingManager().GetPane(wxT("Output")).best_size.y);
    EXPECT_EQ(std::max(100, needed), m_frame->GetDockingManager().GetPane(wxT("Output")).min_size.y);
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

// A palette that records which view it works on, made by the host in place of the stand-in.
class RecordingPalette : public wxAuiNotebook, public qbViewPalette
{
public:
    RecordingPalette(wxWindow* parent, int id) : wxAuiNotebook(parent, id)
    {
        AddPage(new wxPanel(this), wxT("Styles"));
    }
    bool SetView(tsView* view) override
    {
        m_view = view;
        ++m_attachCount;
        return true;
    }
    bool DetachView(tsView* view) override
    {
        if (view && view == m_view) {
            m_view = nullptr;
            ++m_detachCount;
        }
        return true;
    }
    tsView* GetView() const override { return m_view; }

    tsView* m_view = nullptr;
    int m_attachCount = 0;
    int m_detachCount = 0;
};

class PaletteHost : public qbFrameHost
{
public:
    wxWindow* CreatePaneWindow(const wxString& paneName, wxWindow* parent, int id) override
    {
        if (paneName != wxT("EditorPalette"))
            return nullptr;
        m_palette = new RecordingPalette(parent, id);
        return m_palette;
    }
    RecordingPalette* m_palette = nullptr;
};

class PaletteFollowTest : public FrameCommandTableTest
{
protected:
    void SetUp() override
    {
        qbFrameHost::Install(&m_host);
        FrameCommandTableTest::SetUp();
    }
    void TearDown() override
    {
        FrameCommandTableTest::TearDown();
        qbFrameHost::Install(nullptr);
    }
    RecordingPalette* Palette() const { return m_host.m_palette; }

    PaletteHost m_host;
};

TEST_F(PaletteFollowTest, TheEditorPaletteWorksOnTheCurrentTextViewAndLetsGoOfAClosedOne)
{
    ASSERT_NE(nullptr, Palette());
    ASSERT_EQ(static_cast<wxWindow*>(Palette()), m_frame->GetEditorPalette());
    OpenProject();
    m_frame->UpdatePalettes();
    EXPECT_EQ(nullptr, Palette()->GetView()) << "no text document yet";
    EXPECT_EQ(0, Palette()->m_attachCount);

    ShowSection();
    m_frame->UpdatePalettes();
    EXPECT_EQ(m_section->GetView(), Palette()->GetView());
    // Already on that view: not attached again at every idle.
    m_frame->UpdatePalettes();
    EXPECT_EQ(1, Palette()->m_attachCount);

    // Another text view comes forward: the palette moves to it.
    tsDocument* note = Add(*m_project, m_project->GetScrapsFolder(), "text-document", "Notes");
    ASSERT_NE(nullptr, note);
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(note, true));
    ASSERT_TRUE(WaitFor([note] {
        auto* view = wxDynamicCast(note->GetView(), tsRichTextDocumentView);
        return view && view->GetEditorCtrl();
    }));
    m_frame->UpdatePalettes();
    EXPECT_EQ(note->GetView(), Palette()->GetView());

    // While projects are being closed the palette stays where it is, though another text view comes
    // forward; afterwards it follows again.
    m_manager->SetClosing(true);
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
    ASSERT_EQ(m_section, m_frame->GetCommandDocument());
    m_frame->UpdatePalettes();
    EXPECT_EQ(note->GetView(), Palette()->GetView());
    m_manager->SetClosing(false);
    m_frame->UpdatePalettes();
    EXPECT_EQ(m_section->GetView(), Palette()->GetView());
    EXPECT_EQ(0, Palette()->m_detachCount) << "attaching another view replaces the first";

    // A view closing lets go of the palette at once, before any idle time; with no view left the
    // idle step has nothing to let go of.
    m_manager->CloseAllViews();
    EXPECT_EQ(nullptr, Palette()->GetView());
    EXPECT_EQ(1, Palette()->m_detachCount);
    m_frame->UpdatePalettes();
    EXPECT_EQ(nullptr, Palette()->GetView());
    EXPECT_EQ(1, Palette()->m_detachCount);
}

TEST_F(PaletteFollowTest, AnActivatedTextViewTakesTheEditorPaletteAtOnce)
{
    ASSERT_EQ(static_cast<qbViewPalette*>(Palette()), qbViewPalette::GetEditorPalette());
    OpenProject();
    // In batch runs the palette waits for the frame's idle step.
    ShowSection();
    EXPECT_EQ(nullptr, Palette()->GetView());
    m_manager->CloseAllViews();

    m_manager->SetBatchMode(false);
    ShowSection();
    EXPECT_EQ(m_section->GetView(), Palette()->GetView());
    EXPECT_EQ(1, Palette()->m_attachCount);
    // Activated again: already on it.
    m_section->GetView()->Activate();
    EXPECT_EQ(1, Palette()->m_attachCount);
    m_manager->CloseAllViews();
    m_manager->SetBatchMode(true);
    EXPECT_EQ(nullptr, Palette()->GetView());
}

// The application's registries: the main toolbar and the book-section editor's toolbar.
class ToolbarCustomisationTest : public FrameCommandTableTest
{
protected:
    void SetUp() override
    {
        auto* main = new wxToolBarCustomisationInfo(wxT("Main Toolbar"));
        qbMainFrame::AddMainToolbarTools(main);
        m_registries.AddInfo(main);
        auto* section = new wxToolBarCustomisationInfo(wxT("Text Section"));
        AddTextEditorTools(section, true);
        m_registries.AddInfo(section);
        m_savedManager = wxRichTextEditorContainerWindow::GetCustomisationManager();
        wxRichTextEditorContainerWindow::SetCustomisationManager(&m_registries);
        FrameCommandTableTest::SetUp();
    }
    void TearDown() override
    {
        FrameCommandTableTest::TearDown();
        wxRichTextEditorContainerWindow::SetCustomisationManager(m_savedManager);
    }

    // The dialog as the user leaves it, opened on the named toolbar; the test then clicks in it.
    std::unique_ptr<wxToolBarCustomisationDialog> OpenDialog(const wxString& name)
    {
        auto dialog = std::make_unique<wxToolBarCustomisationDialog>();
        dialog->SetInitialToolBarName(name);
        dialog->Create(&m_registries, m_frame);
        return dialog;
    }

    static void TickShown(wxToolBarCustomisationDialog& dialog, bool shown)
    {
        wxCheckBox* box = dialog.GetShowToolBarBox();
        box->SetValue(shown);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(shown);
        box->GetEventHandler()->ProcessEvent(event);
    }

    wxToolBar* SectionToolbar() const
    {
        auto* view = wxDynamicCast(m_section->GetView(), tsRichTextDocumentView);
        auto* window =
            view ? dynamic_cast<wxRichTextEditorContainerWindow*>(view->GetContainerWindow()) : nullptr;
        return window ? window->GetFormatBar() : nullptr;
    }

    wxToolBarCustomisationManager m_registries;
    wxToolBarCustomisationManager* m_savedManager = nullptr;
};

TEST_F(ToolbarCustomisationTest, TheMainToolbarFollowsItsRegistry)
{
    wxToolBar* toolbar = m_frame->GetMainToolbar();
    ASSERT_NE(nullptr, toolbar);
    ASSERT_NE(nullptr, toolbar->FindById(1271)) << "Compile is shown by default";
    EXPECT_EQ(nullptr, toolbar->FindById(wxID_PRINT)) << "Print is not";
    wxToolBarCustomisationInfo* info = m_registries.FindInfo(wxT("Main Toolbar"));
    EXPECT_TRUE(info->GetLabelsAllowed());
    // The dialog lists a tool by its name; the bar shows its label and short help.
    const int convert = info->FindItemIndexById(qbID_QUICK_CONVERT);
    ASSERT_NE(wxNOT_FOUND, convert);
    EXPECT_EQ(wxString("Quick Convert"), info->GetItem(convert)->GetName());
    ASSERT_NE(nullptr, toolbar->FindById(qbID_QUICK_CONVERT));
    EXPECT_EQ(wxString("Convert"), toolbar->FindById(qbID_QUICK_CONVERT)->GetLabel());
    EXPECT_EQ(wxString("Quick Convert Original Document"), toolbar->GetToolShortHelp(qbID_QUICK_CONVERT));

    // Compile off, Print on: the bar is rebuilt with the user's tools.
    auto dialog = OpenDialog(wxT("Main Toolbar"));
    ASSERT_TRUE(dialog->GetToolList()->ToggleRow(info->FindItemIndexById(1271)));
    ASSERT_TRUE(dialog->GetToolList()->ToggleRow(info->FindItemIndexById(wxID_PRINT)));
    qbMainFrame::ApplyToolbarCustomisation(*dialog, nullptr);
    EXPECT_EQ(nullptr, m_frame->GetMainToolbar()->FindById(1271));
    EXPECT_NE(nullptr, m_frame->GetMainToolbar()->FindById(wxID_PRINT));

    // Hidden from the dialog: the pane goes, and the View menu's command shows it again through the
    // same registry.
    dialog = OpenDialog(wxT("Main Toolbar"));
    TickShown(*dialog, false);
    qbMainFrame::ApplyToolbarCustomisation(*dialog, nullptr);
    EXPECT_FALSE(m_frame->IsMainToolbarShown());
    EXPECT_FALSE(qbMainFrame::IsMainToolbarWanted());
    RunCommand(m_frame, qbID_SHOW_MAIN_TOOLBAR);
    EXPECT_TRUE(m_frame->IsMainToolbarShown());
    EXPECT_TRUE(info->GetEnabled());
}

TEST_F(ToolbarCustomisationTest, OpenEditorsRebuildOrHideTheirToolbar)
{
    OpenProject();
    ShowSection();
    // The editor builds its toolbar once it sits in its tab.
    ASSERT_TRUE(WaitFor([this] { return SectionToolbar() != nullptr; }));
    wxToolBar* bar = SectionToolbar();
    ASSERT_NE(nullptr, bar->FindById(7020)) << "Insert picture is shown by default";
    wxToolBarCustomisationInfo* info = m_registries.FindInfo(wxT("Text Section"));

    auto dialog = OpenDialog(wxT("Text Section"));
    ASSERT_TRUE(dialog->GetToolList()->ToggleRow(info->FindItemIndexById(7020)));
    qbMainFrame::ApplyToolbarCustomisation(*dialog, nullptr);
    ASSERT_NE(nullptr, SectionToolbar());
    EXPECT_EQ(nullptr, SectionToolbar()->FindById(7020));
    EXPECT_TRUE(SectionToolbar()->IsShown());

    dialog = OpenDialog(wxT("Text Section"));
    TickShown(*dialog, false);
    qbMainFrame::ApplyToolbarCustomisation(*dialog, nullptr);
    EXPECT_FALSE(SectionToolbar()->IsShown());
    // The main toolbar was not touched.
    EXPECT_TRUE(m_frame->IsMainToolbarShown());

    // Shown again with a tool back in one visit: rebuilt and shown.
    dialog = OpenDialog(wxT("Text Section"));
    TickShown(*dialog, true);
    ASSERT_TRUE(dialog->GetToolList()->ToggleRow(info->FindItemIndexById(7020)));
    qbMainFrame::ApplyToolbarCustomisation(*dialog, nullptr);
    EXPECT_TRUE(SectionToolbar()->IsShown());
    EXPECT_NE(nullptr, SectionToolbar()->FindById(7020));
}

// The disabled look: each channel drawn six tenths of the way towards the brightness, exactly
// truncated; the mask colour and alpha untouched; nothing from nothing.
TEST(ArtProviderTest, DisabledBitmapsFadeTowardsTheBrightness)
{
    wxImage image(2, 1);
    image.SetRGB(0, 0, 0, 100, 255);
    image.SetRGB(1, 0, 10, 20, 30);
    image.SetAlpha();
    image.SetAlpha(0, 0, 200);
    image.SetAlpha(1, 0, 255);
    const wxImage light = MakeDisabledBitmap(wxBitmap(image), 255).ConvertToImage();
    ASSERT_TRUE(light.IsOk());
    // 255 - 0.4 * (255 - c): 0 -> 153, 100 -> 193, 255 -> 255, 10 -> 157, 30 -> 165.
    EXPECT_EQ(153, light.GetRed(0, 0));
    EXPECT_EQ(193, light.GetGreen(0, 0));
    EXPECT_EQ(255, light.GetBlue(0, 0));
    EXPECT_EQ(200, light.GetAlpha(0, 0));
    EXPECT_EQ(157, light.GetRed(1, 0));
    EXPECT_EQ(165, light.GetBlue(1, 0));
    EXPECT_EQ(40, MakeDisabledBitmap(wxBitmap(image), 0).ConvertToImage().GetGreen(0, 0));

    // A masked pixel stays masked.
    wxImage masked(2, 1);
    masked.SetRGB(0, 0, 0, 0, 0);
    masked.SetRGB(1, 0, 255, 0, 255);
    masked.SetMaskColour(255, 0, 255);
    const wxImage faded = MakeDisabledBitmap(wxBitmap(masked), 255).ConvertToImage();
    ASSERT_TRUE(faded.HasMask());
    EXPECT_TRUE(faded.IsTransparent(1, 0));
    EXPECT_FALSE(faded.IsTransparent(0, 0));
    EXPECT_EQ(153, faded.GetRed(0, 0));
    EXPECT_FALSE(MakeDisabledBitmap(wxBitmap(), 255).IsOk());
}

// Every drawn icon at the sizes the program asks for, a real picture and not an empty square; an id
// without a drawing gives nothing, and the toolkit's provider is asked next.
TEST(ArtProviderTest, DrawnIconsAtEachSizeAndNothingForUnknownIds)
{
    qbArtProvider provider;
    const wxArrayString ids = qbArtProvider::GetArtIds();
    EXPECT_GE(ids.size(), 140u);
    for (const wxString& id : ids) {
        // These two are drawn at a few widths of their own only (below).
        if (id == wxT("wxDESKTOP_ART_CLOSE_BUTTON") || id == wxT("wxART_PRINT_PREVIEW"))
            continue;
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

    // Every art id the toolbars, trees, panes and check boxes ask for has a drawing.
    for (const char* id :
         {"wxART_RICHTEXT_BOLD_SMALL", "wxART_RICHTEXT_ITALIC", "wxART_RICHTEXT_UNDERLINE",
          "wxART_RICHTEXT_LEFT_ALIGN", "wxART_RICHTEXT_NUMBERED_LIST", "wxART_RICHTEXT_BORDERS_OUTLINE",
          "wxART_RICHTEXT_ELLIPSIS_ICON", "wxART_CHECKBOX_CHECKED", "wxART_RADIOBUTTON_UNCHECKED",
          "wxART_TAB_AUI_CLOSE_ACTIVE", "wxART_AUI_PIN_INACTIVE", "wxART_MEDIA_PLAY", "wxART_FOLDER",
          "wxART_PLUS", "wxART_HELP_SIDE_PANEL"})
        EXPECT_TRUE(qbArtProvider::HasArt(id)) << id;

    // The ellipsis of the style lists is drawn light on light windows and dark on dark ones; an icon
    // without a dark drawing is the same in both schemes.
    const auto brightness = [&provider](const char* id, bool dark) {
        const wxImage image =
            provider.CreateBitmapForScheme(id, wxART_OTHER, wxSize(24, 24), dark).ConvertToImage();
        long sum = 0;
        long count = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.HasAlpha() && image.GetAlpha(x, y) < 128)
                    continue;
                sum += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
                ++count;
            }
        }
        return count ? sum / (3 * count) : -1;
    };
    EXPECT_GT(brightness("wxART_RICHTEXT_ELLIPSIS_ICON", false), 160);
    EXPECT_LT(brightness("wxART_RICHTEXT_ELLIPSIS_ICON", true), 110);
    EXPECT_EQ(brightness("wxART_RICHTEXT_BOLD_SMALL", false), brightness("wxART_RICHTEXT_BOLD_SMALL", true));

    // Drawn at their own widths only: at any other, nothing.
    const struct
    {
        const char* id;
        int width;
        bool drawn;
    } widths[] = {
        {"wxDESKTOP_ART_CLOSE_BUTTON", 14, true}, {"wxDESKTOP_ART_CLOSE_BUTTON", 18, true},
        {"wxDESKTOP_ART_CLOSE_BUTTON", 28, true}, {"wxDESKTOP_ART_CLOSE_BUTTON", 16, false},
        {"wxART_PRINT_PREVIEW", 16, true},        {"wxART_PRINT_PREVIEW", 24, true},
        {"wxART_PRINT_PREVIEW", 32, false},
    };
    for (const auto& each : widths) {
        const wxBitmap bitmap =
            provider.CreateBitmapForSize(each.id, wxART_OTHER, wxSize(each.width, each.width));
        EXPECT_EQ(each.drawn, bitmap.IsOk()) << each.id << " " << each.width;
        if (bitmap.IsOk()) {
            EXPECT_EQ(each.width, bitmap.GetWidth()) << each.id;
        }
    }

    // The greyed tick boxes: the tick boxes' own pictures, each channel drawn towards white.
    for (const auto& [disabled, enabled] :
         {std::pair{"wxART_CHECKBOX_CHECKED_DISABLED", "wxART_CHECKBOX_CHECKED"},
          std::pair{"wxART_CHECKBOX_UNCHECKED_DISABLED", "wxART_CHECKBOX_UNCHECKED"}}) {
        const wxImage light =
            provider.CreateBitmapForSize(disabled, wxART_OTHER, wxSize(24, 24)).ConvertToImage();
        const wxImage normal =
            provider.CreateBitmapForSize(enabled, wxART_OTHER, wxSize(24, 24)).ConvertToImage();
        ASSERT_TRUE(light.IsOk()) << disabled;
        ASSERT_TRUE(normal.IsOk()) << enabled;
        ASSERT_EQ(normal.GetSize(), light.GetSize());
        bool changed = false;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                const unsigned char channel = normal.GetRed(x, y);
                EXPECT_EQ((4 * channel + 6 * 255) / 10, light.GetRed(x, y))
                    << disabled << " " << x << "," << y;
                if (normal.HasAlpha()) {
                    EXPECT_EQ(normal.GetAlpha(x, y), light.GetAlpha(x, y));
                }
                changed = changed || channel != light.GetRed(x, y);
            }
        }
        EXPECT_TRUE(changed) << disabled;
    }

    // Pushed in front of the toolkit's provider: a default-sized toolbar request is drawn at its size.
    wxArtProvider::Push(new qbArtProvider);
    const wxBitmap toolbar = wxArtProvider::GetBitmap(wxT("qbART_COMPILE"), wxART_TOOLBAR);
    EXPECT_TRUE(toolbar.IsOk());
    EXPECT_EQ(qbArtDefaultSize(wxART_TOOLBAR).x, toolbar.GetWidth());
    wxArtProvider::GetBitmap(wxT("qbART_NO_SUCH_ICON"), wxART_TOOLBAR);
    EXPECT_TRUE(wxArtProvider::Pop());
}

// Book > Speech > Speech Preferences opens the preferences at their speech page while speech is on;
// with speech off the command is disabled and does nothing.
TEST_F(FrameCommandTableTest, SpeechPreferencesOpenThePreferencesAtTheSpeechPage)
{
    quobe::test::PreferencesRecordingHost host;
    struct Services : qbProjectAppServices
    {
        bool GetAdvancedSettingBool(const wxString& name, bool fallback) override
        {
            return name == wxT("Text to speech") ? speech : fallback;
        }
        bool speech = true;
    } services;
    qbFrameHost::Install(&host);
    qbProjectAppServices* before = &qbProjectAppServices::Get();
    qbProjectAppServices::Install(&services);
    const int command = 14015;
    for (bool speech : {true, false}) {
        SCOPED_TRACE(speech);
        services.speech = speech;
        host.pages.clear();
        wxUpdateUIEvent update(command);
        update.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(update);
        EXPECT_EQ(speech, update.GetEnabled());
        wxCommandEvent event(wxEVT_MENU, command);
        m_frame->ProcessWindowEvent(event);
        EXPECT_EQ(speech ? std::vector<wxString>{wxT("Speech")} : std::vector<wxString>(), host.pages);
    }
    qbProjectAppServices::Install(before);
    qbFrameHost::Install(nullptr);
}

} // namespace
} // namespace quobe::test
