// The main window as a writer meets it in the real program: the status bar around typing and
// saving, and commands that used to show nothing or the toolkit's own words.
#include "QuobeProgramDriver.h"

#include "mainframe/qbMainFrame.h"
#include "project/qbModule.h"
#include "tools/wxShortcutManager.h"
#include "ui/ResourceZip.h"

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/filename.h>

using namespace quobe::test::program;

namespace {

// The texts the program's status bars were given, in order (recorded by the probe).
std::vector<std::string> StatusTexts(const std::string& probeFile)
{
    std::vector<std::string> texts;
    std::istringstream in(ReadText(probeFile + ".status"));
    std::string line;
    while (std::getline(in, line))
        texts.push_back(line);
    return texts;
}

// The index of the first text at or after `from` that starts with the prefix, -1 when none does.
int IndexOf(const std::vector<std::string>& texts, const std::string& prefix, int from = 0)
{
    for (size_t i = std::max(from, 0); i < texts.size(); ++i) {
        if (texts[i].rfind(prefix, 0) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += "[" + text + "] ";
    return joined;
}

} // namespace

class QuobeMainWindowPath : public QuobeUserPath
{
protected:
    // A help note beside the pointer, or the Help pane on a page of the manual.
    bool WaitForHelp(ChildProcess& program)
    {
        for (int i = 0; i < 60 && program.IsRunning(); ++i) {
            const std::string tree = WindowTree(program);
            if (Contains(tree, "window wxHtmlContextHelpToolTip") ||
                (Contains(tree, "pane \"Bookshelf\" shown=1") && Contains(tree, "The main window|The main window holds")))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    std::string StatusLine(ChildProcess& program, const std::string& text)
    {
        return LineStarting(WaitForTreeLine(program, "text=\"" + text + "\""), "statusbar ");
    }
};

// The counts follow the typing, the save and the selection; a save shows its progress and then that
// it is done, and the counts come back after it; a highlighted menu item explains itself.
TEST_F(QuobeMainWindowPath, StatusBarFollowsTypingSavingAndTheMenus)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    EXPECT_TRUE(Contains(StatusLine(*program, "0 words (0 in the document)"), "0 words (0 in the document)"));

    ASSERT_TRUE(TypeInProgram(*program, "It rained\nctrl+s"));
    EXPECT_EQ("It rained", WaitForStoredText(path, wxT("Chapter One"), wxT("It rained")));
    std::string status = StatusLine(*program, "2 words (2 in the document)");
    EXPECT_TRUE(Contains(status, "2 words (2 in the document)")) << status;
    Screenshot("status-after-save.png");

    // Around the save: the documents say they are saving, then the project says it is saved, and
    // the counts return once the message has been read.
    std::vector<std::string> texts = StatusTexts(ProbeFile());
    const int saving = IndexOf(texts, "Saving document...");
    const int saved = IndexOf(texts, "Project saved.", saving);
    EXPECT_GE(saving, 0) << Joined(texts);
    EXPECT_GT(saved, saving) << Joined(texts);

    // More typing and then a selection.
    ASSERT_TRUE(TypeInProgram(*program, " all day"));
    status = StatusLine(*program, "4 words (4 in the document)");
    EXPECT_TRUE(Contains(status, "4 words (4 in the document)")) << status;
    Xdo({"key", "ctrl+a"});
    status = StatusLine(*program, "4 words (4 in the document, 4 selected)");
    EXPECT_TRUE(Contains(status, "4 words (4 in the document, 4 selected)")) << status;

    // A menu item highlighted with the keyboard shows its help text.
    Xdo({"key", "--delay", "100", "alt+f", "Home"});
    status = StatusLine(*program, "Creates a new project");
    EXPECT_TRUE(Contains(status, "Creates a new project")) << Joined(StatusTexts(ProbeFile()));
    Xdo({"key", "Escape"});
    program->Kill();
}

// Saving has one road whichever way the user takes to it: Ctrl+S in the editor, File > Save chosen
// from the menu and Ctrl+S with the keyboard in the navigator each store the typed text, show the
// documents being saved and then that the project is saved, alike.
TEST_F(QuobeMainWindowPath, EveryWayOfSavingStoresTheTextAndSaysSo)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    const struct
    {
        const char* way;
        const char* typed;
        std::vector<std::string> keys;
        bool fromNavigator;
    } ways[] = {
        {"Ctrl+S in the editor", "It rained", {"ctrl+s"}, false},
        {"File > Save", " all day", {"alt+f", "s"}, false},
        {"Ctrl+S in the navigator", " and night", {"ctrl+s"}, true},
    };
    std::string text;
    for (const auto& each : ways) {
        SCOPED_TRACE(each.way);
        ASSERT_TRUE(Contains(WaitForEditor(*program, text), "focus=1"));
        ASSERT_TRUE(TypeInProgram(*program, each.typed));
        text += each.typed;
        ASSERT_TRUE(Contains(WaitForEditor(*program, text), "text=\"" + text + "\""));
        if (each.fromNavigator) {
            const std::string item = ItemPosition(WindowTree(*program), "Chapter One");
            ASSERT_FALSE(item.empty());
            Xdo({"mousemove", "--sync", item.substr(0, item.find(',')), item.substr(item.find(',') + 1)});
            Xdo({"click", "1"});
            const std::string tree = WaitForTreeLine(*program, "item \"Chapter One\"");
            ASSERT_FALSE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "focus=1")) << tree;
        }
        const size_t before = StatusTexts(ProbeFile()).size();
        std::vector<std::string> command = {"key", "--delay", "100"};
        command.insert(command.end(), each.keys.begin(), each.keys.end());
        Xdo(command);
        EXPECT_EQ(wxString::FromUTF8(text), WaitForStoredText(path, wxT("Chapter One"), wxString::FromUTF8(text)))
            << program->Output();
        // What the save gave the status bar from its first "Saving document..." on; a closing menu
        // puts back the text it covered, which comes before that.
        std::vector<std::string> says;
        for (int i = 0; i < 40 && std::find(says.begin(), says.end(), "Project saved.") == says.end(); ++i) {
            if (i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::vector<std::string> texts = StatusTexts(ProbeFile());
            const int saving = IndexOf(texts, "Saving document...", static_cast<int>(before));
            says.clear();
            for (size_t at = saving < 0 ? texts.size() : saving; at < texts.size(); ++at) {
                if (texts[at] == "Saving document..." || texts[at] == "Project saved.")
                    says.push_back(texts[at]);
            }
        }
        EXPECT_EQ((std::vector<std::string>{"Saving document...", "Project saved."}), says)
            << Joined(StatusTexts(ProbeFile()));
        if (each.fromNavigator) {
            ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
        }
    }
    EXPECT_EQ("", WaitForMessage(*program, 1));
    program->Kill();
}

// The project's own page, chosen in the navigator, lies on the desktop's background (the editor
// background colour of the settings, grey unless the user chose another) at the editor's width.
TEST_F(QuobeMainWindowPath, TheProjectPageLiesOnTheDesktopBackground)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(ProbeRequest(*program, "select", "Book"));
    std::string page;
    for (int i = 0; i < 40 && page != "|Book|   Content|   Scraps"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        page = ShownPage(WindowTree(*program));
    }
    ASSERT_EQ("|Book|   Content|   Scraps", page);
    Screenshot("project-page.png");
    wxImage image(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                      wxT("/screenshots/project-page.png"),
                  wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    long grey = 0;
    const unsigned char* data = image.GetData();
    for (long i = 0; i < static_cast<long>(image.GetWidth()) * image.GetHeight(); ++i)
        grey += data[3 * i] == 0x81 && data[3 * i + 1] == 0x81 && data[3 * i + 2] == 0x81;
    // Both sides of the page, not a line or two.
    EXPECT_GT(grey, 100000);
    program->Kill();
}

// The folder pages come from the installed resource archive, whose texts are UTF-8: an accented
// letter in the project page shows as itself.
TEST_F(QuobeMainWindowPath, TheProjectPageFromTheResourceArchiveKeepsItsAccents)
{
    const wxString programFolder = folder.File("program");
    ASSERT_TRUE(wxFileName::Mkdir(programFolder + wxT("/en_GB"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(
        quobe::test::WriteZip(programFolder + wxT("/en_GB/quobe.bin"),
                              {{wxT("Resources/project.htm"),
                                "<html><body><h1>Caf\xC3\xA9 \xE2\x80\x94 notes</h1></body></html>"}}));
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}));
    auto program = StartProbed({"Book.quobe"}, {{"QUOBEDIR", Utf8(programFolder)}});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Book\""), "item \"Book\""));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Book"));
    const std::string expected = "Caf\xC3\xA9 \xE2\x80\x94 notes";
    std::string page;
    for (int i = 0; i < 40 && !Contains(page, expected); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        page = ShownPage(WindowTree(*program));
    }
    EXPECT_TRUE(Contains(page, expected)) << page;
    program->Kill();
}

// File > Recent Projects on the project of this very window keeps its project page in front instead
// of refusing it as a project in use.
TEST_F(QuobeMainWindowPath, RecentProjectAlreadyOpenIsBroughtForward)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    const std::string home = "name=\"Home\" label=\"\" shown=1 onscreen=1";

    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(wxID_FILE1)));
    // The section in the editor on the project page is in front again, and nothing was refused.
    std::string tree;
    std::string editor;
    for (int i = 0; i < 40 && !Contains(editor, "onscreen=1"); ++i) {
        if (i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
        editor = LineStarting(tree, "window qbRichTextEditorCtrl");
    }
    EXPECT_TRUE(Contains(editor, "onscreen=1")) << tree;
    EXPECT_FALSE(Contains(tree, home)) << tree;
    EXPECT_EQ("", WaitForMessage(*program, 1));
    program->Kill();
}

// Commands whose windows or document kinds do not exist yet say so in one message of ours; File >
// Print opens the print dialog.
TEST_F(QuobeMainWindowPath, DocumentCommandsActOrSayWhatIsMissing)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    const struct
    {
        int id;
        const char* says;
    } cases[] = {
        {qbID_ADD_STORYBOARD, "Adding storyboards is not available in this version of Quobe yet."},
        {qbID_ADD_CODE_DOCUMENT,
         "Adding source code documents is not available in this version of Quobe yet."},
        {qbID_ADD_IMAGE_DOCUMENT, "Adding images is not available in this version of Quobe yet."},
        {qbID_ADD_URL_DOCUMENT, "Adding web links is not available in this version of Quobe yet."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.id);
        ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(each.id)));
        const std::string message = WaitForMessage(*program);
        EXPECT_TRUE(Contains(message, each.says)) << message;
    }

    // Printing: GTK's own print dialog, not a message that printing is missing.
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(wxID_PRINT)));
    bool dialog = false;
    std::string tree;
    for (int i = 0; i < 80 && !dialog; ++i) {
        for (const ShownWindow& window : WindowsOf(program->Pid()))
            dialog = dialog || (window.dialog && Contains(window.title, "Print"));
        tree = WindowTree(*program);
        if (Contains(tree, "message title="))
            break;
        if (!dialog)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_TRUE(dialog) << tree;
    EXPECT_FALSE(Contains(tree, "No print controller")) << tree;
    Screenshot("print-dialog.png");
    Xdo({"key", "Escape"});
    program->Kill();
}

// Ctrl+. typed in the editor opens the shortcut window over the main window; its Edit Shortcuts
// button (the default one, so Return) opens the shortcut editor in its place, Escape closes it, and
// afterwards the keyboard is back in the text, which nothing changed.
TEST_F(QuobeMainWindowPath, CtrlDotOpensTheShortcutWindow)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));

    Xdo({"key", "ctrl+period"});
    std::string tree = WaitForTreeLine(*program, "top qbSecondaryShortcutWindow");
    ASSERT_TRUE(Contains(tree, "top qbSecondaryShortcutWindow title=\"Shortcuts\" shown=1")) << tree;
    EXPECT_TRUE(Contains(tree, "label=\"Type a secondary shortcut\"")) << tree;
    EXPECT_TRUE(Contains(tree, "label=\"Edit Shortcuts\"")) << tree;
    EXPECT_TRUE(Contains(tree, "label=\"Close\"")) << tree;
    Screenshot("shortcut-window.png");

    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "top wxShortcutEditorDialog");
    ASSERT_TRUE(Contains(tree, "top wxShortcutEditorDialog title=\"Shortcuts\"")) << tree;
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(tree, "top wxShortcutEditorDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    EXPECT_FALSE(Contains(tree, "top wxShortcutEditorDialog")) << tree;
    for (int i = 0; i < 40 && Contains(tree, "top qbSecondaryShortcutWindow"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    EXPECT_FALSE(Contains(tree, "top qbSecondaryShortcutWindow")) << tree;

    // The keyboard is back in the main window once the windows have closed, on the display as well
    // as in the program: a second Ctrl+. opens the shortcut window again.
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    bool focused = false;
    for (int i = 0; i < 40 && !(focused = DisplayFocusInMainWindow(program->Pid())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(focused) << "the keyboard did not come back to the main window";
    Xdo({"key", "ctrl+period"});
    tree = WaitForTreeLine(*program, "top qbSecondaryShortcutWindow", 10);
    ASSERT_TRUE(Contains(tree, "top qbSecondaryShortcutWindow")) << tree;
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(tree, "top qbSecondaryShortcutWindow"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    EXPECT_FALSE(Contains(tree, "top qbSecondaryShortcutWindow")) << tree;
    EXPECT_EQ("", WaitForMessage(*program, 1));
    tree = WaitForTreeLine(*program, "focus=1");
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "text=\"Typed\"")) << tree;
    program->Kill();
}

// The Log page is read-only rich text that a check writes its lines into; Alt+8 shows it.
TEST_F(QuobeMainWindowPath, ACheckWritesItsLinesIntoTheLogPage)
{
    const wxString path = folder.File("work/Book.quobe");
    wxFFile(folder.File("work/Book.epub"), "w").Write("not really a book");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));

    Xdo({"key", "F8"});
    // The check is over when its messages are listed.
    std::string tree = WaitForTreeLine(*program, "label=\"1 of ", 60);
    const std::string log = LineStarting(tree, "window qbLogWindow");
    ASSERT_TRUE(Contains(log, "name=\"text\"")) << tree;
    EXPECT_FALSE(Contains(log, "text=\"\"")) << log;
    EXPECT_TRUE(Contains(log, "Epub")) << log;
    if (!Contains(WindowTree(*program), "pane \"Output\" shown=1") || !Contains(log, "onscreen=1"))
        Xdo({"key", "alt+8"});
    tree = WaitForTreeLine(*program, "pane \"Output\" shown=1");
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbLogWindow"), "onscreen=1")) << tree;
    Screenshot("log-page.png");
    // The editor the keys go to is still the section's.
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "text=\"Typed\"")) << tree;
    program->Kill();
}

// A key the user gave a menu command in the shortcut store is the key of its menu item: typed in
// the editor it runs the command.
TEST_F(QuobeMainWindowPath, AKeyFromTheShortcutStoreRunsItsMenuCommand)
{
    const wxString data = folder.File("home/.Quobe 3");
    ASSERT_TRUE(wxFileName::Mkdir(data, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    {
        wxShortcutManager store;
        wxShortcut save;
        save.m_category = wxT("Commands/File");
        save.m_name = wxT("Save Project");
        save.m_commandId = wxID_SAVE;
        save.m_primary.SetFlags(wxSHORTCUT_ALT);
        save.m_primary.m_keyCode = 'W';
        save.m_primary.m_enabled = true;
        store.GetShortcuts().Add(save);
        ASSERT_TRUE(store.SaveFile(data + wxT("/shortcuts.dat")));
    }
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "It rained"));
    Xdo({"key", "alt+w"});
    EXPECT_EQ("It rained", WaitForStoredText(path, wxT("Chapter One"), wxT("It rained")));
    Xdo({"key", "--delay", "100", "alt+f"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("stored-key-file-menu.png");
    Xdo({"key", "Escape"});
    program->Kill();
}

// The project undo items are relabelled while the program runs (after each change to the
// project's history); their keys stay in the labels.
TEST_F(QuobeMainWindowPath, ProjectUndoItemsKeepTheirKeys)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    const std::string tree = WaitForTreeLine(*program, "menuitem \"Edit > Undo Project Properties\"");
    const std::string undo = LineStarting(tree, "menuitem \"Edit > Undo Project Properties\"");
    const std::string redo = LineStarting(tree, "menuitem \"Edit > Redo Project Properties\"");
    ASSERT_FALSE(undo.empty()) << tree;
    EXPECT_TRUE(Contains(undo, "Shift+Z\"") || Contains(undo, "shift+ctrl+Z\"")) << undo;
    EXPECT_TRUE(Contains(undo, "Ctrl+")) << undo;
    EXPECT_TRUE(Contains(redo, "Shift+Y\"") && Contains(redo, "Ctrl+")) << redo;

    Xdo({"key", "--delay", "100", "alt+e"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("edit-menu-project-undo.png");
    Xdo({"key", "Escape"});
    program->Kill();
}

// The keys that no menu item carries act in the main window and in an undocked one: F1 gives the
// help of what is under the pointer (its note, or the manual's page on the main window in the Help
// pane) and Ctrl+Shift+Home asks for the Home window (which says it is missing).
TEST_F(QuobeMainWindowPath, KeysWithoutAMenuItemActInEveryWindow)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));

    Xdo({"key", "F1"});
    EXPECT_TRUE(WaitForHelp(*program)) << WindowTree(*program);
    Xdo({"key", "Escape"});

    Xdo({"key", "ctrl+shift+Home"});
    std::string message = WaitForMessage(*program);
    EXPECT_TRUE(Contains(message, "The Home window is not available in this version of Quobe yet.")) << message;
    std::string tree = WindowTree(*program);
    Screenshot("ctrl-shift-home.png");
    // Nothing was typed into the text on the way.
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "text=\"Typed\"")) << tree;

    // Document > Undock: the section in a window of its own, which knows the same keys.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter Two"));
    ASSERT_TRUE(ProbeRequest(*program, "command", "706"));
    ASSERT_TRUE(WaitForUndockedWindow(program->Pid(), "[Chapter Two]")) << program->Output();
    ASSERT_TRUE(TypeInProgram(*program, "Second"));
    Xdo({"key", "F1"});
    EXPECT_TRUE(WaitForHelp(*program)) << WindowTree(*program);
    program->Kill();
}

// What a writer sees of the window: the menus opened one after the other from the keyboard while a
// section is in the editor, each with its items, the main toolbar with its tools, the panes and the
// status bar; a screenshot of each open menu is left for a person to look at.
TEST_F(QuobeMainWindowPath, EveryMenuOpensFilledOverTheWindow)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "It rained all night"));
    std::string tree = WaitForTreeLine(*program, "4 words (4 in the document)");
    EXPECT_TRUE(Contains(LineStarting(tree, "statusbar "), "4 words (4 in the document)")) << tree;
    const std::string toolbar = LineStarting(tree, "window wxToolBar name=\"Main Toolbar\"");
    EXPECT_TRUE(Contains(toolbar, "onscreen=1")) << tree;
    EXPECT_TRUE(Contains(toolbar, "tools=\"" + std::to_string(wxID_NEW) + "|")) << toolbar;
    for (const char* pane : {"pane \"Organizer\" shown=1", "pane \"Main Toolbar\" shown=1"})
        EXPECT_TRUE(Contains(tree, pane)) << pane << "\n" << tree;
    Screenshot("main-window.png");

    const struct
    {
        const char* title;
        const char* key;
        const char* picture;
    } menus[] = {
        {"&File", "alt+f", "menu-file.png"},     {"&Edit", "alt+e", "menu-edit.png"},
        {"F&ormat", "alt+o", "menu-format.png"}, {"&Insert", "alt+i", "menu-insert.png"},
        {"&Tools", "alt+t", "menu-tools.png"},   {"&Document", "alt+d", "menu-document.png"},
        {"&Book", "alt+b", "menu-book.png"},     {"&View", "alt+v", "menu-view.png"},
        {"&Help", "alt+h", "menu-help.png"},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.title);
        const std::string line = LineStarting(tree, std::string("menu \"") + menu.title + "\"");
        ASSERT_FALSE(line.empty()) << tree;
        EXPECT_TRUE(Contains(line, "enabled=1")) << line;
        EXPECT_GE(Field(line, "items"), 3) << line;
        Xdo({"key", "--delay", "100", menu.key});
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        Screenshot(menu.picture);
        Xdo({"key", "Escape"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // The menus took nothing from the text, and the keyboard is back in it.
    tree = WaitForTreeLine(*program, "focus=1");
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "text=\"It rained all night\""))
        << tree;
    program->Kill();
}
