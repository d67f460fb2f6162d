// The frame's menu bar: its menus and items in order for the main frame and an undocked frame, the
// command list the main frame's build leaves behind, and menu commands reaching the editor of an
// open text document through the frame's routing, with their items enabled as the handlers say.
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"

#include "documents/DocumentTestSupport.h"
#include "framework/TestConfig.h"
#include "framework/tsFrame.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbFrameEventHandler.h"
#include "mainframe/qbMenuBuilders.h"
#include "mainframe/qbMenuCommandHelper.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbModule.h"
#include "project/qbNavigationHistory.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "support/GuiTestSupport.h"
#include "tools/qbShortcutManager.h"

#include <gtest/gtest.h>
#include <wx/accel.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <vector>

namespace quobe::test {
namespace {

// These tests build main and undocked frames and compare their menu bars with tables of ids and
// labels. Building the main frame's bar also rebuilds the command list in the shortcut manager:
// keys stored there go into the item labels, and keys without a menu item go into the accelerator
// tables of the frames. The fixture therefore installs the shortcut manager, the project manager
// and the project module before a test makes a frame, and removes them after the frames are gone.
// Other tests run the menu helper on a list of their own, or open a document and send commands to
// its editor.
struct Item
{
    int id;
    const char* label;
};

// The empty label matches what ExpectItems writes for a real separator, so separators are compared
// by id and position like other entries.
const Item Sep = {wxID_SEPARATOR, ""};

// Both sides become lists of strings such as "7001 &Left", so one comparison covers ids, labels,
// order and count, and a failure prints the two menus whole. The null check ends only this
// function; the calling test goes on.
void ExpectItems(wxMenu* menu, const std::vector<Item>& expected, const char* title)
{
    SCOPED_TRACE(title);
    ASSERT_NE(nullptr, menu);
    const wxMenuItemList& items = menu->GetMenuItems();
    std::vector<wxString> actual;
    for (wxMenuItem* item : items)
        actual.push_back(
            wxString::Format("%d %s", item->GetId(), item->IsSeparator() ? "" : item->GetItemLabel()));
    std::vector<wxString> wanted;
    for (const Item& item : expected)
        wanted.push_back(wxString::Format("%d %s", item.id, wxString::FromUTF8(item.label)));
    EXPECT_EQ(wanted, actual);
}

// The project-history pair exists in the main frame only.
std::vector<Item> EditItems(bool mainFrame)
{
    std::vector<Item> items = {
        {wxID_UNDO, "&Undo\tCtrl+Z"},
        {wxID_REDO, "&Redo\tCtrl+Y"},
        Sep,
        {wxID_CUT, "Cu&t\tCtrl+X"},
        {wxID_COPY, "&Copy\tCtrl+C"},
        {wxID_PASTE, "&Paste\tCtrl+V"},
        {wxRichTextCtrlEx::ID_PASTE_UNFORMATTED, "Paste Unf&ormatted Text\tShift+Ctrl+V"},
        {1254, "Paste &Special...\tShift+Alt+V"},
        {tsID_PASTE_NEW_DOCUMENT, "Paste &New Document\tCtrl+Alt+V"},
        {wxID_CLEAR, "&Delete"},
        Sep,
        {wxID_SELECTALL, "Select A&ll\tCtrl+A"},
        Sep,
        {wxID_FIND, "&Find and Replace...\tCtrl+F"},
        {qbID_FIND_FROM_START, "Find and &Replace from Start...\tCtrl+D"},
        {qbID_FIND_NEXT, "Find Ne&xt\tF3"},
        {qbID_FIND_ALL, "Find &All...\tShift+Ctrl+."},
        Sep,
        {qbID_GO_SUBMENU, "&Go"}};
    // Position 3 is just behind Undo, Redo and their separator. The inserted pair brings a
    // separator of its own, so Cut still starts a new group.
    if (mainFrame)
        items.insert(items.begin() + 3,
                     {{qbID_UNDO_PROJECT_PROPERTIES, "&Undo Project Properties\tShift+Ctrl+Z"},
                      {qbID_REDO_PROJECT_PROPERTIES, "&Redo Project Properties\tShift+Ctrl+Y"},
                      Sep});
    return items;
}

// Every item of the menu and its submenus, depth first.
void CollectItems(wxMenu* menu, std::vector<wxMenuItem*>& items)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // The item that opens a submenu is listed too, ahead of the submenu's contents, so callers
        // have to filter it out if they want commands only.
        items.push_back(item);
        if (item->GetSubMenu())
            CollectItems(item->GetSubMenu(), items);
    }
}

const wxShortcut* FindCommand(const wxShortcuts& commands, const wxString& category, const wxString& name)
{
    // A command is identified by category and name, not by id, because two commands may share an
    // id. The result points into the list passed in, so it must not be kept across a change to
    // that list.
    const int found = commands.FindShortcut(category, name);
    return found < 0 ? nullptr : &commands.Item(static_cast<size_t>(found));
}

// Builds the event that an accelerator table is asked about. No key is really pressed, so a lookup
// depends neither on the focus nor on the frame being visible.
wxKeyEvent KeyDown(int flags, int keyCode)
{
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keyCode;
    key.m_controlDown = (flags & wxACCEL_CTRL) != 0;
    key.m_altDown = (flags & wxACCEL_ALT) != 0;
    key.m_shiftDown = (flags & wxACCEL_SHIFT) != 0;
    return key;
}

// Holds the manager, module and shortcut list that the frames work with. The frames are plain
// pointers that may stay null; a test that destroys one itself must reset its pointer before
// TearDown.
class MainFrameMenuTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        // The list has to be in place before a frame is made, because the constructor builds the
        // menu bar, which reads stored keys from it and writes the commands back.
        wxShortcutManager::Set(&m_shortcuts);
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetMultiDocumentMode(true);
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        tsModule::AddModule(&m_module);
    }

    void TearDown() override
    {
        // Views and the project are closed while their frames still exist. The frames follow, and
        // the yield carries out their delayed deletion. Only then are the module, host and
        // shortcut manager unregistered, since a frame being deleted may still use them.
        m_manager->CloseAllViews();
        if (m_project)
            Close(m_project);
        for (qbMainFrame* frame : {m_frame, m_undocked}) {
            if (frame)
                frame->Destroy();
        }
        wxTheApp->Yield(true);
        tsModule::RemoveModule(&m_module);
        qbFrameHost::Install(nullptr);
        // The global pointer refers to a member of this fixture, so it must be cleared before the
        // fixture dies. Clearing it again after a test that already did so is harmless.
        wxShortcutManager::Set(nullptr);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    qbMainFrame* MakeMainFrame()
    {
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        return m_frame;
    }

    qbMainFrame* MakeUndockedFrame()
    {
        // The second argument makes this an undocked frame. It is never shown: its menu bar and
        // key table exist once the constructor returns, and that is what the tests read.
        m_undocked = new qbMainFrame(nullptr, false, nullptr, wxID_ANY, wxT("Undocked"), wxPoint(40, 40),
                                     wxSize(500, 400));
        return m_undocked;
    }

    // Sends the menu command as a click on the item does.
    static bool Choose(qbMainFrame* frame, int id)
    {
        wxMenu* menu = nullptr;
        // FindItem also fills in the menu that directly holds the item, which may be a submenu,
        // and the event is sent from there. The failed expectation does not leave the function, so
        // the return line checks the item again before using the menu.
        wxMenuItem* item = frame->GetMenuBar()->FindItem(id, &menu);
        EXPECT_NE(nullptr, item) << id;
        return item && menu->SendEvent(id);
    }

    // The state the frame's idle-time update gives the item.
    static bool IsEnabled(qbMainFrame* frame, int id)
    {
        // An item keeps its state from the last update, so the handlers are asked again first;
        // without this the answer could describe the time before the latest edit or focus change.
        frame->DoMenuUpdates();
        return frame->GetMenuBar()->IsEnabled(id);
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule m_module;
    qbShortcutManager m_shortcuts;
    std::unique_ptr<qbProject> m_project;
    qbMainFrame* m_frame = nullptr;
    qbMainFrame* m_undocked = nullptr;
};

TEST_F(MainFrameMenuTest, MainFrameBarHoldsItsMenusAndItemsInOrder)
{
    wxMenuBar* bar = MakeMainFrame()->GetMenuBar();
    ASSERT_NE(nullptr, bar);
    const std::vector<wxString> titles = {"&File",     "&Edit", "F&ormat", "&Insert", "&Tools",
                                          "&Document", "&Book", "&View",   "&Help"};
    // A wrong count stops the test here, because the loop below indexes the bar by the expected
    // titles.
    ASSERT_EQ(titles.size(), bar->GetMenuCount());
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i], bar->GetMenuLabel(i));

    ExpectItems(bar->GetMenu(0),
                {{wxID_NEW, "&New Project...\tCtrl+N"},
                 {wxID_OPEN, "&Open...\tCtrl+O"},
                 {qbID_OPEN_READ_ONLY, "&Open Read-Only..."},
                 {qbID_BROWSE_PROJECTS, "&Browse...\tShift+Alt+B"},
                 {qbID_QUICK_CONVERT, "Quic&k Convert...\tCtrl+Alt+Q"},
                 Sep,
                 {qbID_RECENT_PROJECTS, "&Recent Projects"},
                 Sep,
                 {wxID_CLOSE, "&Close\tCtrl+W"},
                 Sep,
                 {wxID_SAVE, "&Save\tCtrl+S"},
                 {wxID_SAVEAS, "Save &As..."},
                 {qbID_SAVE_SNAPSHOT, "Save S&napshot...\tShift+Ctrl+S"},
                 Sep,
                 {qbID_MANAGE_BACKUPS, "&Manage Backups...\tCtrl+M"},
                 Sep,
                 {qbID_IMPORT_SUBMENU, "&Import"},
                 {qbID_EXPORT_SUBMENU, "&Export"},
                 Sep,
                 {qbID_EXAMINE_EPUB, "Examine Ep&ub..."},
                 Sep,
                 {wxID_PRINT, "&Print...\tCtrl+P"},
                 Sep,
                 {qbID_COMPACT_PROJECT, "Compact P&roject"},
                 Sep,
                 {wxID_EXIT, "E&xit\tAlt+F4"}},
                "File");
    // One item for each export format, in the table's order, then the two fixed ones.
    ExpectItems(bar->GetMenu(0)->FindItem(qbID_EXPORT_SUBMENU)->GetSubMenu(),
                {{12500, "Epub"},
                 {12501, "Kindle"},
                 {12502, "OpenDocument"},
                 {12503, "Text"},
                 {12504, "HTML"},
                 {12505, "MP3"},
                 {12506, "HTB"},
                 {12507, "CHM"},
                 {12508, "CBZ"},
                 {12509, "DAISY"},
                 Sep,
                 {1262, "&Cover Design..."},
                 {1264, "&Images..."}},
                "Export");
    // The help texts are compared through the translation call, so the check holds whatever
    // language is loaded.
    EXPECT_EQ(_("The popular ebook format readable on many devices."), bar->GetHelpString(12500));
    EXPECT_EQ(_("DAISY 3 digital talking book format."), bar->GetHelpString(12509));
    ExpectItems(bar->GetMenu(1), EditItems(true), "Edit");
    ExpectItems(bar->GetMenu(2),
                {{qbID_TEXT_SUBMENU, "Te&xt"},
                 {qbID_SPACING_SUBMENU, "&Spacing"},
                 {qbID_ALIGN_SUBMENU, "&Align"},
                 {qbID_LIST_SUBMENU, "&List"},
                 {qbID_TABLE_SUBMENU, "&Table"},
                 {qbID_BOOK_TOOLS_SUBMENU, "&Book"},
                 Sep,
                 {7050, "Clear &Direct Formatting\tShift+Ctrl+R"},
                 Sep,
                 {7008, "C&haracter...\tShift+Ctrl+F"},
                 {7010, "&Paragraph..."},
                 Sep,
                 {7035, "St&yles..."},
                 {qbID_EDIT_STYLES_SUBMENU, "&Edit Styles"}},
                "Format");
    ExpectItems(bar->GetMenu(2)->FindItem(qbID_ALIGN_SUBMENU)->GetSubMenu(),
                {{7001, "&Left"}, {7003, "&Right"}, {7002, "&Centre"}, {7004, "&Justify"}}, "Align");
    ExpectItems(bar->GetMenu(4),
                {{qbID_SHOW_DESKTOP, "&Home\tCtrl+1"},
                 {qbID_WEB_SEARCH, "&Web Search\tF2"},
                 {qbID_SHOW_TIMER, "&Timer"},
                 {qbID_SCRIPT_RUNNER, "&Script Runner..."}},
                "Tools");
    ExpectItems(bar->GetMenu(5),
                {{qbID_NEW_SUBMENU, "&New"},
                 Sep,
                 {qbID_DOCUMENT_PROPERTIES, "&Document Properties...\tShift+Alt+Enter"},
                 Sep,
                 {tsID_DELETE_DOCUMENT, "&Delete Document..."},
                 {tsID_EDIT_TITLE, "Edit &Title"},
                 Sep,
                 {4693, "Copy Docu&ments..."},
                 {qbID_DELETE_DOCUMENTS, "Delete Doc&uments..."},
                 Sep,
                 {tsID_PREVIOUS_DOCUMENT, "&Previous Document\tShift+Ctrl+PgUp"},
                 {tsID_NEXT_DOCUMENT, "&Next Document\tShift+Ctrl+PgDn"},
                 {qbID_GO_TO_PROJECT_START, "&Go To Project Start\tCtrl+Alt+Home"},
                 Sep,
                 {qbID_MOVE_DOCUMENT_SUBMENU, "&Move Document"},
                 Sep,
                 {tsID_CLOSE_DOCUMENT, "Cl&ose Document\tAlt+Delete"},
                 {tsID_TOGGLE_DOCK, "Undoc&k\tShift+Ctrl+Enter"},
                 Sep,
                 {1544, "&Split Document\tCtrl+Alt+H"},
                 {1554, "&Join Document\tCtrl+Alt+A"},
                 Sep,
                 {1232, "Show Documents in &Browser"}},
                "Document");
    // The project module found the submenu in place and left it alone.
    ExpectItems(bar->GetMenu(5)->FindItem(qbID_NEW_SUBMENU)->GetSubMenu(),
                {{qbID_ADD_BOOK_SECTION, "&Book Section\tCtrl+Alt+B"},
                 {qbID_ADD_FIXED_LAYOUT_PAGE, "Fixed &Layout Page\tCtrl+Alt+L"},
                 {qbID_ADD_STORYBOARD, "&Storyboard"},
                 Sep,
                 {qbID_ADD_FONT_DOCUMENT, "&Font\tCtrl+Alt+E"},
                 {qbID_ADD_MEDIA_DOCUMENT, "&Media\tCtrl+Alt+M"},
                 {qbID_ADD_CODE_DOCUMENT, "Source &Code\tCtrl+Alt+J"},
                 {qbID_ADD_LEXICON_DOCUMENT, "&Lexicon"},
                 Sep,
                 {qbID_ADD_TEXT_DOCUMENT, "&Text\tCtrl+Alt+T"},
                 {qbID_ADD_IMAGE_DOCUMENT, "&Image\tCtrl+Alt+I"},
                 {qbID_ADD_URL_DOCUMENT, "&Web Link\tCtrl+Alt+U"},
                 {qbID_ADD_SHORTCUT_DOCUMENT, "&Shortcut\tCtrl+Alt+S"},
                 Sep,
                 {qbID_ADD_FOLDER_DOCUMENT, "&Folder\tCtrl+Alt+F"}},
                "New");
    wxMenu* book = bar->GetMenu(6);
    // The count includes separators, as wxMenu counts them as items.
    EXPECT_EQ(20u, book->GetMenuItemCount());
    EXPECT_EQ(wxString("Speec&h"), book->FindItem(qbID_SPEECH_SUBMENU)->GetItemLabel());
    ExpectItems(book->FindItem(qbID_SPEECH_SUBMENU)->GetSubMenu(),
                {{7053, "Read &Selection\tCtrl+Alt+K"},
                 {qbID_READ_BOOK, "Read &Book\tShift+Alt+M"},
                 Sep,
                 {14105, "&Preview Speech\tShift+Alt+K"},
                 {14106, "S&peech Source\tShift+Alt+L"},
                 Sep,
                 {14015, "Speech &Preferences..."},
                 {14014, "Custom Pro&nunciations..."}},
                "Speech");
    // The Insert menu's speech submenu is another menu.
    EXPECT_NE(nullptr, bar->GetMenu(3)->FindItem(qbID_INSERT_SPEECH_SUBMENU));
    // FindItem on a menu searches its submenus as well, so this rules the id out for the whole
    // Insert menu and not just its top level.
    EXPECT_EQ(nullptr, bar->GetMenu(3)->FindItem(qbID_SPEECH_SUBMENU));
    EXPECT_TRUE(bar->FindItem(qbID_SHOW_ORGANIZER)->IsCheckable());
    // Each pane's item names its own pane.
    EXPECT_EQ(wxString("Shows or hides the project organizer"), bar->GetHelpString(qbID_SHOW_ORGANIZER));
    EXPECT_EQ(wxString("Shows or hides the control panel"), bar->GetHelpString(qbID_SHOW_CONTROL_PANEL));
    EXPECT_EQ(wxString("&Log Window\tAlt+8"), bar->FindItem(qbID_SHOW_LOG_WINDOW)->GetItemLabel());
    EXPECT_EQ(wxString("Pre&ferences...\tCtrl+T"), bar->FindItem(qbID_PREFERENCES)->GetItemLabel());
    EXPECT_EQ(wxString("&About Quobe"), bar->FindItem(wxID_ABOUT)->GetItemLabel());
    EXPECT_EQ(wxString("A guide to getting started with Quobe"), bar->GetHelpString(qbID_GETTING_STARTED));

    // No menu is empty and every item has its help text for the status bar, submenus and the few
    // inspector items aside.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        // Gathered afresh for each top-level menu, so an empty menu is reported under its own
        // title.
        std::vector<wxMenuItem*> items;
        CollectItems(bar->GetMenu(i), items);
        EXPECT_FALSE(items.empty()) << bar->GetMenuLabel(i);
        for (wxMenuItem* item : items) {
            // The wxID_FILE1 to wxID_FILE9 range is left out because wxFileHistory gives those ids
            // to the recent files it lists, and it adds them without help texts.
            if (!item->GetSubMenu() && (item->GetId() < 20001 || item->GetId() > 20003) &&
                (item->GetId() < wxID_FILE1 || item->GetId() > wxID_FILE9)) {
                EXPECT_FALSE(item->GetHelp().empty()) << item->GetItemLabel();
            }
        }
    }

    EXPECT_EQ(_("Closes the current project"), bar->GetHelpString(wxID_CLOSE));
    // The module must know the New submenu even though the frame's own builder filled it.
    EXPECT_NE(nullptr, m_module.GetAddDocumentMenu());
}

TEST_F(MainFrameMenuTest, UndockedFrameHasNoToolsMenuAndOnlyItsDocumentsFileItems)
{
    // The main frame comes first, so the undocked bar is built while a complete main bar already
    // exists.
    MakeMainFrame();
    wxMenuBar* bar = MakeUndockedFrame()->GetMenuBar();
    // With no Tools menu, the menus from Document on sit one place further left than in the main
    // frame: Document is at 4 instead of 5.
    const std::vector<wxString> titles = {"&File",     "&Edit", "F&ormat", "&Insert",
                                          "&Document", "&Book", "&View",   "&Help"};
    ASSERT_EQ(titles.size(), bar->GetMenuCount());
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i], bar->GetMenuLabel(i));
    ExpectItems(bar->GetMenu(0),
                {{wxID_CLOSE, "&Close\tCtrl+W"},
                 {wxID_SAVE, "&Save\tCtrl+S"},
                 Sep,
                 {qbID_IMPORT_SUBMENU, "&Import"},
                 {qbID_EXPORT_SUBMENU, "&Export"},
                 Sep,
                 {qbID_EXAMINE_EPUB, "Examine Ep&ub..."},
                 Sep,
                 {wxID_PRINT, "&Print...\tCtrl+P"},
                 Sep,
                 {qbID_COMPACT_PROJECT, "Compact P&roject"}},
                "File");
    // The same Close id carries another help text here, since in this frame it closes the window
    // and not the project.
    EXPECT_EQ(_("Closes the document window"), bar->GetHelpString(wxID_CLOSE));
    ExpectItems(bar->GetMenu(1), EditItems(false), "Edit");
}

TEST_F(MainFrameMenuTest, MainFrameBuildLeavesTheCommandListWithDefaultKeys)
{
    MakeMainFrame();
    // This is a copy, not a reference. It is compared with the live list at the end of the test,
    // after an undocked frame was made and the bar rebuilt.
    const wxShortcuts commands = m_shortcuts.GetShortcuts();

    struct Case
    {
        const char* category;
        const char* name;
        int id;
        int flags;
        int keyCode;
    };
    // The expected keys follow from the labels: "Quic&k Convert...\tCtrl+Alt+Q" gives the Ctrl and
    // Alt flags with 'Q', and a label without a tab part gives 0 and 0. Show Home and Show Desktop
    // share one id but are two commands, one from the Tools menu and one reachable by keyboard
    // alone.
    const Case cases[] = {
        {"Commands/File", "Save Project", wxID_SAVE, wxACCEL_CTRL, 'S'},
        {"Commands/File", "Quick Convert", qbID_QUICK_CONVERT, wxACCEL_CTRL | wxACCEL_ALT, 'Q'},
        {"Commands/File", "Save Snapshot", qbID_SAVE_SNAPSHOT, wxACCEL_CTRL | wxACCEL_SHIFT, 'S'},
        {"Commands/File", "Compact Project", qbID_COMPACT_PROJECT, 0, 0},
        {"Commands/File", "OpenDocument", 12502, 0, 0},
        {"Commands/Edit", "Select All", wxID_SELECTALL, wxACCEL_CTRL, 'A'},
        {"Commands/Edit", "Delete", wxID_CLEAR, 0, 0},
        {"Commands/Document", "Add Book Section", qbID_ADD_BOOK_SECTION, wxACCEL_CTRL | wxACCEL_ALT, 'B'},
        {"Commands/Document", "Document Properties", qbID_DOCUMENT_PROPERTIES, wxACCEL_SHIFT | wxACCEL_ALT,
         WXK_RETURN},
        {"Commands/Document", "Previous Document", tsID_PREVIOUS_DOCUMENT, wxACCEL_CTRL | wxACCEL_SHIFT,
         WXK_PAGEUP},
        {"Commands/Tools", "Show Home", qbID_SHOW_DESKTOP, wxACCEL_CTRL, '1'},
        {"Commands/Book", "Examine Book", qbID_EXAMINE_BOOK, 0, WXK_F6},
        {"Commands/Keyboard Only", "Show Help", 15604, 0, WXK_F1},
        {"Commands/Keyboard Only", "Show Desktop", qbID_SHOW_DESKTOP, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_HOME},
        {"Commands/Keyboard Only", "Navigate to Text Document", 4531, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxShortcut* command = FindCommand(commands, c.category, c.name);
        ASSERT_NE(nullptr, command);
        EXPECT_EQ(c.id, command->m_commandId);
        EXPECT_EQ(c.flags, command->m_default.m_flags);
        EXPECT_EQ(c.keyCode, command->m_default.m_keyCode);
        // A command without a key is stored with its default disabled, so key code 0 and "not
        // enabled" go together.
        EXPECT_EQ(c.keyCode != 0, command->m_default.m_enabled);
        // The list was empty before this build, so there was no user key and the primary key
        // starts out as the default.
        EXPECT_TRUE(command->m_primary == command->m_default);
        EXPECT_EQ(wxString(c.category) != "Commands/Keyboard Only", command->m_isMenuItem);
    }

    // Every keyed item's label and its command agree on the key.
    for (size_t c = 0; c < commands.GetCount(); ++c) {
        const wxShortcut& command = commands.Item(c);
        // Keyboard-only commands have no label to compare with. Show Desktop would even find an
        // item, because Show Home has the same id but another key.
        if (!command.m_isMenuItem)
            continue;
        wxMenuItem* item = m_frame->GetMenuBar()->FindItem(command.m_commandId);
        // The document kinds' menus wait in the menu changer until their kind is active.
        for (size_t i = 0; !item && i < m_frame->GetMenuChanger().GetCount(); ++i)
            item = m_frame->GetMenuChanger().GetMenu(i)->FindItem(command.m_commandId);
        ASSERT_NE(nullptr, item) << command.m_name;
        // GetAccel returns a new object that the caller must delete, or null when the label has no
        // key. Null is compared as 0 for both code and flags, which is how the list records a
        // missing key.
        std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel());
        EXPECT_EQ(key ? key->GetKeyCode() : 0, command.m_default.m_keyCode) << command.m_name;
        EXPECT_EQ(key ? key->GetFlags() : 0, command.m_default.m_flags) << command.m_name;
    }

    // The keyboard-only commands come last, after the menus' commands in menu order.
    ASSERT_GE(commands.GetCount(), 5u);
    EXPECT_EQ("New Project", commands.Item(0).m_name);
    EXPECT_EQ("Navigate to Text Document", commands.Item(commands.GetCount() - 1).m_name);

    // Only the keyboard-only keys act through the manager's table: the menu items carry theirs.
    wxKeyEvent f1(wxEVT_KEY_DOWN);
    f1.m_keyCode = WXK_F1;
    EXPECT_EQ(15604, m_shortcuts.GetAcceleratorTable().GetCommand(f1));
    wxKeyEvent save(wxEVT_KEY_DOWN);
    save.m_keyCode = 'S';
    save.m_controlDown = true;
    // The accelerator table answers -1 when no entry matches.
    EXPECT_EQ(-1, m_shortcuts.GetAcceleratorTable().GetCommand(save));

    // An undocked frame records nothing; rebuilding the main frame's bar collects the same list.
    MakeUndockedFrame();
    EXPECT_TRUE(commands == m_shortcuts.GetShortcuts());
    // The old bar is remembered only to compare addresses; it must not be used once CreateMenuBar
    // has replaced it.
    wxMenuBar* before = m_frame->GetMenuBar();
    EXPECT_TRUE(m_frame->CreateMenuBar(nullptr));
    EXPECT_NE(before, m_frame->GetMenuBar());
    EXPECT_TRUE(commands == m_shortcuts.GetShortcuts());
}

// The shortcut manager's list is where the menus take the user's keys from: a key the user chose
// shows in the item's label and in the Back/Forward labels, and survives the rebuild it causes.
TEST_F(MainFrameMenuTest, TheUsersKeysInTheManagerShowInTheMenus)
{
    // The record stands for a key from an earlier session: it has a primary key but no default.
    // The build has to match it by category and name, fill in the default from the label and leave
    // the primary alone.
    wxShortcut save;
    save.m_category = "Commands/File";
    save.m_name = "Save Project";
    save.m_commandId = wxID_SAVE;
    save.m_primary.SetFlags(wxSHORTCUT_ALT);
    save.m_primary.m_keyCode = 'W';
    save.m_primary.m_enabled = true;
    m_shortcuts.GetShortcuts().Add(save);
    wxShortcut selectAll = save;
    selectAll.m_category = "Commands/Edit";
    selectAll.m_name = "Select All";
    selectAll.m_commandId = wxID_SELECTALL;
    // A default-constructed key stands for one the user removed. That differs from having no
    // record at all, where the label would keep Ctrl+A.
    selectAll.m_primary = wxShortcutKey();
    m_shortcuts.GetShortcuts().Add(selectAll);

    MakeMainFrame();
    wxMenuBar* bar = m_frame->GetMenuBar();
    EXPECT_EQ("&Save\tAlt+W", bar->FindItem(wxID_SAVE)->GetItemLabel());
    EXPECT_EQ("Select A&ll", bar->FindItem(wxID_SELECTALL)->GetItemLabel());
    const wxShortcut* kept = FindCommand(m_shortcuts.GetShortcuts(), "Commands/File", "Save Project");
    ASSERT_NE(nullptr, kept);
    // Both keys survive side by side: 'W' chosen by the user, and 'S' taken from the built-in
    // label "&Save\tCtrl+S".
    EXPECT_EQ('W', kept->m_primary.m_keyCode);
    EXPECT_EQ('S', kept->m_default.m_keyCode);

    // This second build reads the list that the first one wrote, so it shows that a user key is
    // not lost when the list is replaced by the collected one.
    EXPECT_TRUE(m_frame->CreateMenuBar(nullptr));
    EXPECT_EQ("&Save\tAlt+W", m_frame->GetMenuBar()->FindItem(wxID_SAVE)->GetItemLabel());

    // Back keeps its usual label until the user gives it another key, or takes its key away.
    qbNavigationHistory history;
    EXPECT_EQ(history.GetBackMenuLabel(), qbMainFrame::NavigationLabel(history, qbID_GO_BACK));
    wxShortcuts& list = m_shortcuts.GetShortcuts();
    const int back = list.FindCommand(qbID_GO_BACK);
    ASSERT_GE(back, 0);
    // This is a reference into the live list. NavigationLabel sees the edits below at once, with
    // no menu rebuild in between.
    wxShortcutKey& key = list.Item(static_cast<size_t>(back)).m_primary;
    key.SetFlags(wxSHORTCUT_CTRL);
    key.m_keyCode = WXK_F9;
    EXPECT_EQ("&Back\tCtrl+F9", qbMainFrame::NavigationLabel(history, qbID_GO_BACK));
    // The key code and flags stay set; being disabled is enough to take the key out of the label.
    key.m_enabled = false;
    EXPECT_EQ("&Back", qbMainFrame::NavigationLabel(history, qbID_GO_BACK));
}

// The Layout and Storyboard menus wait in the menu changer and take the place after Insert while a
// document of their kind is active.
TEST_F(MainFrameMenuTest, DocumentKindMenusComeAndGoAfterInsert)
{
    qbMainFrame* frame = MakeMainFrame();
    tsMenuChanger& changer = frame->GetMenuChanger();
    ASSERT_EQ(2u, changer.GetCount());
    // Insert is at index 3, so position 4 is directly behind it and pushes Tools to 5 while a
    // kind's menu is shown.
    EXPECT_EQ(4, changer.GetPosition());
    EXPECT_EQ("&Layout", changer.GetTitle(0));
    EXPECT_EQ("&Storyboard", changer.GetTitle(1));
    // The two submenus go at the end, under ids of their own.
    wxMenu* layout = changer.GetMenu(0);
    // An id of 0 marks the two submenu entries, whose ids are not fixed; the loop below skips the
    // id check for them and compares just the label.
    const std::vector<Item> layoutItems = {{qbID_FIXED_LAYOUT_PALETTE, "Fixed Layout &Palette\tShift+Alt+P"},
                                           Sep,
                                           {1560, "Add Text &Object"},
                                           {1561, "Add I&mage Object"},
                                           Sep,
                                           {0, "&Background"},
                                           {0, "&Align"}};
    ASSERT_EQ(layoutItems.size(), layout->GetMenuItemCount());
    for (size_t i = 0; i < layoutItems.size(); ++i) {
        const wxMenuItem* item = layout->FindItemByPosition(i);
        if (layoutItems[i].id != 0) {
            EXPECT_EQ(layoutItems[i].id, item->GetId()) << i;
        }
        if (!item->IsSeparator()) {
            EXPECT_EQ(wxString::FromUTF8(layoutItems[i].label), item->GetItemLabel()) << i;
        }
        // Only indexes 5 and 6, the last two entries, may open a submenu.
        EXPECT_EQ(i >= 5, item->GetSubMenu() != nullptr) << i;
    }
    ExpectItems(changer.GetMenu(0)->FindItemByPosition(5)->GetSubMenu(),
                {{1562, "&Set Background Image"},
                 {4712, "Pa&ste Background Image"},
                 Sep,
                 {4710, "Copy B&ackground Image"},
                 {4711, "E&xport Background Image..."},
                 Sep,
                 {4713, "Clea&r Background Image"},
                 Sep,
                 {1564, "R&esample Background Image"}},
                "Background");
    // As above, separators are part of the count.
    EXPECT_EQ(11u, changer.GetMenu(0)->FindItemByPosition(6)->GetSubMenu()->GetMenuItemCount());
    ExpectItems(changer.GetMenu(1),
                {{qbID_STORYBOARD_PALETTE, "Storyboard &Palette"},
                 {1568, "Card T&ypes"},
                 {4060, "E&dit in Place"},
                 {4058, "&Card Editor"},
                 Sep,
                 {4061, "&Filter Rows..."},
                 Sep,
                 {4000, "&New Card\tShift+Alt+O"},
                 Sep,
                 {4055, "&Import..."},
                 {4056, "&Export..."},
                 Sep,
                 {4059, "Convert to &Text Sections..."}},
                "Storyboard");
    EXPECT_TRUE(changer.GetMenu(1)->FindItem(1568)->IsCheckable());

    // The commands are named in their categories; only the palette item is not tagged dynamic.
    const wxShortcuts& commands = m_shortcuts.GetShortcuts();
    const wxShortcut* palette = FindCommand(commands, "Commands/Layout", "Fixed Layout Palette");
    ASSERT_NE(nullptr, palette);
    EXPECT_EQ(wxACCEL_SHIFT | wxACCEL_ALT, palette->m_default.m_flags);
    EXPECT_TRUE(palette->m_dynamicMenuGroup.empty());
    const wxShortcut* card = FindCommand(commands, "Commands/Storyboard", "New Card");
    ASSERT_NE(nullptr, card);
    EXPECT_EQ("DynamicMenu", card->m_dynamicMenuGroup);
    // Commands in a submenu get the submenu's name as a further level of their category.
    EXPECT_NE(nullptr, FindCommand(commands, "Commands/Layout/Background", "Set Background Image"));
    EXPECT_NE(nullptr, FindCommand(commands, "Commands/Layout/Align", "Same Size"));

    wxMenuBar* bar = frame->GetMenuBar();
    const size_t count = bar->GetMenuCount();
    // The order matters. Repeating a kind must neither add its menu twice nor remove it, the text
    // kind must take the menu away, and the last step brings back a menu that was removed before.
    // That step also leaves Storyboard shown, which the rebuild after the loop relies on.
    const struct
    {
        const char* kind;
        const char* shownTitle;
    } steps[] = {
        {"qbFixedLayoutDocument", "&Layout"},    {"qbFixedLayoutDocument", "&Layout"},
        {"qbStoryboardDocument", "&Storyboard"}, {"qbTextSectionScrap", nullptr},
        {"qbTextSectionScrap", nullptr},         {"qbStoryboardDocument", "&Storyboard"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.kind);
        // The answer is true even for the text kind, which has no menu of its own: taking the
        // current menu away, or finding none to take away, counts as handled.
        EXPECT_TRUE(changer.ShowMenuFor(step.kind));
        if (step.shownTitle) {
            ASSERT_EQ(count + 1, bar->GetMenuCount());
            EXPECT_EQ("&Insert", bar->GetMenuLabel(3));
            EXPECT_EQ(step.shownTitle, bar->GetMenuLabel(4));
            EXPECT_EQ("&Tools", bar->GetMenuLabel(5));
            EXPECT_NE(nullptr, changer.GetCurrentMenu());
        } else {
            ASSERT_EQ(count, bar->GetMenuCount());
            EXPECT_EQ("&Tools", bar->GetMenuLabel(4));
            EXPECT_EQ(nullptr, changer.GetCurrentMenu());
        }
    }

    // Rebuilt while the storyboard menu is shown: it goes with the old bar, and the new bar starts
    // without a kind's menu.
    EXPECT_TRUE(frame->CreateMenuBar(nullptr));
    // The bar is fetched from the frame again, since the local pointer refers to the bar that was
    // just replaced. The count without a kind's menu is the same as before the first step.
    EXPECT_EQ(count, frame->GetMenuBar()->GetMenuCount());
    EXPECT_EQ(2u, changer.GetCount());
    EXPECT_EQ(nullptr, changer.GetCurrentMenu());
    // The changer must now work on the new bar with newly built menus, so showing Layout has to
    // put it at index 4 there.
    EXPECT_TRUE(changer.ShowMenuFor("qbFixedLayoutDocument"));
    EXPECT_EQ("&Layout", frame->GetMenuBar()->GetMenuLabel(4));
}

TEST_F(MainFrameMenuTest, UndockedFrameWithoutAKindOfItsOwnHasNoKindMenu)
{
    qbMainFrame* frame = MakeUndockedFrame();
    EXPECT_EQ(0u, frame->GetMenuChanger().GetCount());
    // With no menus registered the changer answers false. In the main frame it answers true even
    // for a kind without a menu, so the result tells whether there was anything to manage.
    EXPECT_FALSE(frame->GetMenuChanger().ShowMenuFor("qbFixedLayoutDocument"));
    for (size_t i = 0; i < frame->GetMenuBar()->GetMenuCount(); ++i) {
        EXPECT_NE("&Layout", frame->GetMenuBar()->GetMenuLabel(i));
        EXPECT_NE("&Storyboard", frame->GetMenuBar()->GetMenuLabel(i));
    }
}

// The keys that no menu item carries (help, the desktop) act through the manager's table, which
// every frame takes after a menu build: the main frame, an undocked one, and again after the user's
// keys change.
TEST_F(MainFrameMenuTest, KeysWithoutAMenuItemActInEveryFrame)
{
    // The record is added before a frame exists, so the very first build has to prefer Ctrl+F1 to
    // the built-in F1.
    wxShortcut help;
    help.m_category = "Commands/Keyboard Only";
    help.m_name = "Show Help";
    help.m_commandId = 15604;
    help.m_primary.SetFlags(wxSHORTCUT_CTRL);
    help.m_primary.m_keyCode = WXK_F1;
    help.m_primary.m_enabled = true;
    m_shortcuts.GetShortcuts().Add(help);

    // Asks the table the frame holds at the moment of the call. The pointer is fetched each time
    // because a menu build gives the frame a new table.
    const auto command = [](qbMainFrame* frame, int flags, int keyCode) {
        wxKeyEvent key = KeyDown(flags, keyCode);
        return frame->GetAcceleratorTable()->GetCommand(key);
    };
    MakeMainFrame();
    MakeUndockedFrame();
    for (qbMainFrame* frame : {m_frame, m_undocked}) {
        SCOPED_TRACE(frame->IsMainWindow() ? "main frame" : "undocked frame");
        EXPECT_EQ(15604, command(frame, wxACCEL_CTRL, WXK_F1));
        // The user's key stands instead of the built-in one.
        EXPECT_EQ(-1, command(frame, 0, WXK_F1));
        // The user stored nothing for this command, so its built-in Ctrl+Shift+Home applies next
        // to the changed help key.
        EXPECT_EQ(qbID_SHOW_DESKTOP, command(frame, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_HOME));
        // A menu item's key acts through the menu bar alone.
        EXPECT_EQ(-1, command(frame, wxACCEL_CTRL, 'S'));
    }

    // The user gives Show Desktop another key; the next build of the main bar hands it to both.
    wxShortcuts& list = m_shortcuts.GetShortcuts();
    const int desktop = list.FindShortcut("Commands/Keyboard Only", "Show Desktop");
    ASSERT_GE(desktop, 0);
    // Only the primary key is edited. The default stays Ctrl+Shift+Home, and the checks after the
    // rebuild show that it no longer acts once the primary differs.
    wxShortcutKey& key = list.Item(static_cast<size_t>(desktop)).m_primary;
    key.SetFlags(wxSHORTCUT_ALT);
    key.m_keyCode = WXK_F12;
    // Only the main frame's bar is rebuilt, yet the loop below expects the new key in the undocked
    // frame too, so the build must pass the table on to the other open frames.
    EXPECT_TRUE(m_frame->CreateMenuBar(nullptr));
    for (qbMainFrame* frame : {m_frame, m_undocked}) {
        SCOPED_TRACE(frame->IsMainWindow() ? "main frame" : "undocked frame");
        EXPECT_EQ(qbID_SHOW_DESKTOP, command(frame, wxACCEL_ALT, WXK_F12));
        EXPECT_EQ(-1, command(frame, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_HOME));
        // The help key was not touched this time; it must come through the rebuild unchanged.
        EXPECT_EQ(15604, command(frame, wxACCEL_CTRL, WXK_F1));
    }
}

// Without a shortcut manager a frame keeps the keys it was made with.
TEST_F(MainFrameMenuTest, WithoutAShortcutManagerTheFrameKeepsItsOwnKeys)
{
    // The pointer set by SetUp is cleared before the frame is built, so the frame has no list to
    // take keys from.
    wxShortcutManager::Set(nullptr);
    MakeMainFrame();
    const wxAcceleratorTable* table = m_frame->GetAcceleratorTable();
    // The casts give both pairs the same type, which the braced list needs: WXK_HOME is an
    // enumerator and '1' a character. Both keys lead to the same command in the frame's own table.
    for (const auto& [flags, keyCode] : {std::pair{wxACCEL_CTRL | wxACCEL_SHIFT, int(WXK_HOME)},
                                         std::pair{wxACCEL_ALT | wxACCEL_SHIFT, int('1')}}) {
        wxKeyEvent key = KeyDown(flags, keyCode);
        EXPECT_EQ(qbID_SHOW_DESKTOP, table->GetCommand(key)) << keyCode;
    }
    wxKeyEvent f1 = KeyDown(0, WXK_F1);
    // F1 for help comes from the manager's command list, so a frame left with its own table does
    // not know it.
    EXPECT_EQ(-1, table->GetCommand(f1));
}

TEST_F(MainFrameMenuTest, HelperCollectsEachCommandOnceAndKeepsTheShortcutsMenusDoNotMake)
{
    // The list starts with a style shortcut, which no menu creates. It stands for records that a
    // menu build must carry over and not drop.
    wxShortcuts application;
    wxShortcut style;
    style.m_name = "Heading 1";
    style.m_category = "Styles/Paragraph Styles";
    application.Add(style);
    wxMenu menu;
    {
        // The inner block matters: the helper writes its collected commands into the application's
        // list when it is destroyed. The last two arguments are the category prefixes, "Commands"
        // for menu items and "Keys" for keyboard-only commands, so the two are easy to tell apart
        // below.
        qbMenuCommandHelper helper(&application, true, "Commands", "Keys");
        helper.AppendItem(&menu, 9301, "&First\tCtrl+K", "One", "First", "Test");
        helper.AppendItem(&menu, 9302, "First &Again\tCtrl+L", "Again", "First", "Test");
        helper.AppendCheckCommand(&menu, "DynamicMenu", 9303, "&Odd\tNoSuchKey", "", "Odd", "Test", "Sub");
        helper.AddKeyboardCommand(9304, wxACCEL_ALT, 0, "", "Keyless", "Typing", "");
        // Four calls give three commands, because the second item repeats the name "First" in the
        // same category.
        EXPECT_EQ(3u, helper.GetCollected().GetCount());
        // Until the helper finishes, the application's list is the old one.
        EXPECT_EQ(1u, application.GetCount());
    }
    // Both items are in the menu, the command is collected once with the first item's key.
    ASSERT_EQ(3u, menu.GetMenuItemCount());
    EXPECT_EQ("First &Again\tCtrl+L", menu.FindItem(9302)->GetItemLabel());
    EXPECT_TRUE(menu.FindItem(9303)->IsCheckable());
    const wxShortcut* first = FindCommand(application, "Commands/Test", "First");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(9301, first->m_commandId);
    EXPECT_EQ("One", first->m_description);
    EXPECT_EQ('K', first->m_default.m_keyCode);
    EXPECT_TRUE(first->m_primary == first->m_default);
    const wxShortcut* odd = FindCommand(application, "Commands/Test/Sub", "Odd");
    ASSERT_NE(nullptr, odd);
    // "NoSuchKey" cannot be read as a key, so the command is recorded as having none; the item
    // itself is still added to the menu.
    EXPECT_FALSE(odd->m_default.m_enabled);
    EXPECT_EQ(0, odd->m_default.m_keyCode);
    EXPECT_EQ("DynamicMenu", odd->m_dynamicMenuGroup);
    // The item kind is stored as a number; 1 is wxITEM_CHECK.
    EXPECT_EQ(1, odd->m_itemKind);
    const wxShortcut* keyless = FindCommand(application, "Keys/Typing", "Keyless");
    ASSERT_NE(nullptr, keyless);
    EXPECT_FALSE(keyless->m_isMenuItem);
    // Alt was passed together with key code 0. Flags without a key mean nothing, so they are
    // recorded as 0 too.
    EXPECT_EQ(0, keyless->m_default.m_flags);
    EXPECT_NE(nullptr, FindCommand(application, "Keys/Keyboard Only", "Show Help"));
    EXPECT_NE(nullptr, FindCommand(application, "Styles/Paragraph Styles", "Heading 1"));
    // The nine are the style shortcut, the three collected commands and five keyboard-only
    // commands that the helper adds itself when it finishes, Show Help among them.
    EXPECT_EQ(9u, application.GetCount());

    // A helper that does not record appends its items and leaves the list alone.
    const wxShortcuts before = application;
    {
        qbMenuCommandHelper helper(&application, false, "Commands", "Commands");
        helper.AppendItem(&menu, 9305, "&Later", "", "Later", "Test");
    }
    // The item is appended although recording is off; only the list is left as it was.
    EXPECT_EQ(4u, menu.GetMenuItemCount());
    EXPECT_TRUE(before == application);
    EXPECT_EQ(nullptr, FindCommand(application, "Commands/Test", "Later"));

    // Without a list the items keep their labels whatever keys the manager holds.
    {
        qbMenuCommandHelper helper(nullptr, true, "Commands", "Commands");
        // Recording is switched on here, but without a list there is nowhere to write, so nothing
        // is collected. The name and category repeat those of a command that has a stored key, and
        // the label must ignore it.
        helper.AppendItem(&menu, 9306, "&Plain\tCtrl+P", "", "First", "Test");
        EXPECT_EQ(0u, helper.GetCollected().GetCount());
    }
    EXPECT_EQ("&Plain\tCtrl+P", menu.FindItem(9306)->GetItemLabel());
}

// What a label shows for the key the application's list holds for its command, and what the
// rebuilt list keeps of that record.
TEST_F(MainFrameMenuTest, HelperShowsTheStoredKeyInTheLabel)
{
    struct Case
    {
        const char* what;
        const char* label;
        bool stored;
        int flags;
        int keyCode;
        bool enabled;
        const char* shown;
    };
    // A label's own key counts only when no record exists. Otherwise the stored key decides:
    // Alt+Shift+H replaces Ctrl+G, a cleared or disabled key leaves "&Go", and Ctrl+F5 is added to
    // a label that had no key.
    const Case cases[] = {
        {"no record", "&Go\tCtrl+G", false, 0, 0, false, "&Go\tCtrl+G"},
        {"the default key", "&Go\tCtrl+G", true, wxSHORTCUT_CTRL, 'G', true, "&Go\tCtrl+G"},
        {"another key", "&Go\tCtrl+G", true, wxSHORTCUT_ALT | wxSHORTCUT_SHIFT, 'H', true,
         "&Go\tAlt+Shift+H"},
        {"key cleared", "&Go\tCtrl+G", true, 0, 0, false, "&Go"},
        {"disabled key", "&Go\tCtrl+G", true, wxSHORTCUT_CTRL, 'G', false, "&Go"},
        {"key given, none in label", "&Go", true, wxSHORTCUT_CTRL, WXK_F5, true, "&Go\tCtrl+F5"},
        {"no key either way", "&Go", true, 0, 0, false, "&Go"},
        // The toolkit itself drops a key text it cannot read.
        {"a key text the menu does not know", "&Go\tNoSuchKey", true, 0, 0, false, "&Go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wxShortcuts application;
        wxShortcut stored;
        stored.m_category = "Commands/Test";
        stored.m_name = "Go";
        stored.m_primary.SetFlags(c.flags);
        stored.m_primary.m_keyCode = c.keyCode;
        stored.m_primary.m_enabled = c.enabled;
        // The second key and the favourite mark play no part in the label. They are set to show
        // that the rebuilt record keeps what the menus know nothing about.
        stored.m_secondary.m_keyCode = 'X';
        stored.m_secondary.m_enabled = true;
        stored.m_favourite = true;
        if (c.stored)
            application.Add(stored);
        wxMenu menu;
        {
            // The helper has to be destroyed before the record is looked up, since only then does
            // the list hold the rebuilt version.
            qbMenuCommandHelper helper(&application, true, "Commands", "Commands");
            helper.AppendItem(&menu, 9310, c.label, "", "Go", "Test");
        }
        EXPECT_EQ(wxString::FromUTF8(c.shown), menu.FindItem(9310)->GetItemLabel());
        const wxShortcut* record = FindCommand(application, "Commands/Test", "Go");
        ASSERT_NE(nullptr, record);
        // The stored flag doubles as the expected value: with no record to copy from, the new
        // command must be neither a favourite nor have a second key.
        EXPECT_EQ(c.stored, record->m_favourite);
        EXPECT_EQ(c.stored, record->m_secondary.m_enabled);
        if (c.stored) {
            // This holds for the cleared and disabled keys as well. They vanish from the label,
            // but the record must not fall back to the default from it.
            EXPECT_TRUE(stored.m_primary == record->m_primary);
        }
    }
}

TEST_F(MainFrameMenuTest, RecentProjectsSubmenuFollowsTheFileHistoryAcrossRebuilds)
{
    wxFileHistory& history = m_manager->GetFileHistory();
    // Added before the frame exists, so the first build has to fill the submenu from the history.
    // The files need not exist, because the history stores just their names.
    history.AddFileToHistory(m_dir.File("First.quobe"));
    MakeMainFrame();
    wxMenu* recent = m_frame->GetMenuBar()->FindItem(qbID_RECENT_PROJECTS)->GetSubMenu();
    ASSERT_NE(nullptr, recent);
    EXPECT_EQ(1u, recent->GetMenuItemCount());

    // After a rebuild the history fills the new submenu and has forgotten the deleted one.
    m_frame->CreateMenuBar(nullptr);
    // The submenu must be fetched again: the earlier pointer belonged to the old bar, which the
    // rebuild deleted.
    recent = m_frame->GetMenuBar()->FindItem(qbID_RECENT_PROJECTS)->GetSubMenu();
    // wxFileHistory keeps plain pointers to the menus it updates. A second entry here would be the
    // deleted submenu, and the next added file would write into it.
    EXPECT_EQ(1u, history.GetMenus().GetCount());
    EXPECT_EQ(recent, history.GetMenus().GetFirst()->GetData());
    history.AddFileToHistory(m_dir.File("Second.quobe"));
    EXPECT_EQ(2u, recent->GetMenuItemCount());

    // A closed frame's submenu is forgotten too: later projects do not reach a deleted menu.
    m_frame->Destroy();
    m_frame = nullptr;
    // The submenu goes when the frame is really deleted, and that happens during this yield, not
    // inside Destroy.
    wxTheApp->Yield(true);
    EXPECT_EQ(0u, history.GetMenus().GetCount());
    history.AddFileToHistory(m_dir.File("Third.quobe"));
}

TEST_F(MainFrameMenuTest, DisplayScaleOtherThanOneGivesTheFrameTheNormalFont)
{
    // A member function of a local class cannot use the enclosing function's automatic variables,
    // so the scale is static. The loop changes it, and the next menu build reads the new value
    // through the host.
    static double s_scale = 1.0;
    static struct : qbProjectAppServices
    {
        double GetAdvancedSettingDouble(const wxString& name, double defaultValue) override
        {
            return name == "Custom display scale" ? s_scale : defaultValue;
        }
    } services;
    qbProjectAppServices::Install(&services);
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Differs from the normal font in size and in family, so the two comparisons in the loop
    // cannot both hold by accident.
    const wxFont other(wxFontInfo(normal.GetPointSize() + 7).Family(wxFONTFAMILY_TELETYPE));
    qbMainFrame* frame = MakeMainFrame();
    for (const auto& [scale, normalFont] :
         {std::pair{1.0, false}, std::pair{1.0001, true}, std::pair{0.5, true}}) {
        SCOPED_TRACE(scale);
        s_scale = scale;
        // The other font is set again in each round, because a rebuild with a scale other than 1
        // replaces it. At 1.0 it must still be there afterwards; at 1.0001, even so slight a
        // difference brings the normal font back.
        frame->SetFont(other);
        frame->CreateMenuBar(nullptr);
        EXPECT_EQ(normalFont, frame->GetFont() == normal);
        EXPECT_EQ(!normalFont, frame->GetFont() == other);
    }
    qbProjectAppServices::Install(nullptr);
}

TEST_F(MainFrameMenuTest, EditCommandsReachTheOpenDocumentsEditorAndFollowItsState)
{
    // The project is created, given a document and handed to the manager before the frame is made,
    // so the frame starts with an open project but no open document.
    m_project = Create(m_dir.File("Menus.quobe"));
    tsDocument* document = Add(*m_project, m_project->GetScrapsFolder(), "text-document", "Notes");
    ASSERT_NE(nullptr, document);
    m_manager->AddProject(m_project.get());
    qbMainFrame* frame = MakeMainFrame();

    // Without an open document nothing takes Undo or Select All, and the project's items follow it.
    EXPECT_FALSE(IsEnabled(frame, wxID_UNDO));
    EXPECT_FALSE(IsEnabled(frame, wxID_SELECTALL));
    EXPECT_TRUE(IsEnabled(frame, qbID_SAVE_SNAPSHOT));

    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
    // The document opens inside the Project page. That page must be in front, or the editor would
    // not be on screen and could not take the keyboard.
    frame->GetToolBook()->SetSelection(frame->GetToolBook()->FindPageByTitle(_("Project")));
    auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
    ASSERT_NE(nullptr, view);
    tsRichTextEditorCtrl* ctrl = view->GetEditorCtrl();
    ASSERT_NE(nullptr, ctrl);
    ASSERT_TRUE(WaitFor([ctrl] { return ctrl->IsShownOnScreen(); }));
    ctrl->SetFocus();
    // The simulated keystrokes go to whichever window has the focus, so the test stops here if the
    // editor does not have it.
    ASSERT_TRUE(WaitFor([ctrl] { return wxWindow::FindFocus() == ctrl; }));

    // The editor answers now: an empty text has nothing to undo or select.
    EXPECT_FALSE(IsEnabled(frame, wxID_UNDO));
    EXPECT_FALSE(IsEnabled(frame, wxID_SELECTALL));
    wxUIActionSimulator sim;
    // The simulator posts key presses to the system, and they arrive later through the event loop.
    // The text is therefore waited for before the menu states are checked.
    sim.Text("menu words");
    ASSERT_TRUE(WaitFor([ctrl] { return ctrl->GetValue().Contains("menu words"); }));
    EXPECT_TRUE(IsEnabled(frame, wxID_UNDO));
    EXPECT_FALSE(IsEnabled(frame, wxID_REDO));
    EXPECT_TRUE(IsEnabled(frame, wxID_SELECTALL));

    EXPECT_TRUE(Choose(frame, wxID_SELECTALL));
    // The menu command arrives at the editor through the frame's routing. The selection is read
    // from the control itself, which shows that it was handled there.
    EXPECT_EQ("menu words", ctrl->GetStringSelection());

    // Undo runs in the editor, not in the project's history.
    while (IsEnabled(frame, wxID_UNDO))
        EXPECT_TRUE(Choose(frame, wxID_UNDO));
    // How many undo steps the typing made depends on how the editor groups it, so the loop above
    // runs until the item is disabled and does not count steps.
    EXPECT_EQ(wxString(), ctrl->GetValue());
    EXPECT_TRUE(IsEnabled(frame, wxID_REDO));
    EXPECT_TRUE(Choose(frame, wxID_REDO));
    // One redo restores one step, which may be just part of the typed words. The check asks only
    // that some text is back.
    EXPECT_NE(wxString(), ctrl->GetValue());

    // Delete clears a selection; with nothing selected it has nothing to do.
    ctrl->SelectAll();
    // The selection is made directly in the control this time, so the menu must notice a change
    // that no menu command caused.
    EXPECT_TRUE(IsEnabled(frame, wxID_CLEAR));
    EXPECT_TRUE(Choose(frame, wxID_CLEAR));
    EXPECT_EQ(wxString(), ctrl->GetValue());
    // Deleting the selected text also removed the selection, so the item turns itself off after it
    // has run.
    EXPECT_FALSE(IsEnabled(frame, wxID_CLEAR));
}

} // namespace
} // namespace quobe::test
