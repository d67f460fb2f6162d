// The main window's keys in the real program, wherever the keyboard is: the book's keys from every
// pane, the navigator's arrow keys and Enter, where the keyboard goes after a project is opened, and
// the commands whose window the program does not have yet.
#include "FakeViewer.h"
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

// The line of the window that has the keyboard, empty when none of the program's has it.
std::string FocusedLine(const std::string& tree)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        if (Contains(line, " focus=1") && Contains(line, "window "))
            return line.substr(line.find_first_not_of(' '));
    }
    return std::string();
}

// The screen point after " centre=" in the line, as xdotool's two arguments.
std::pair<std::string, std::string> CentreOf(const std::string& line)
{
    const size_t at = line.find(" centre=");
    if (at == std::string::npos)
        return {};
    const std::string point = line.substr(at + 8, line.find_first_of(" \n", at + 8) - at - 8);
    return {point.substr(0, point.find(',')), point.substr(point.find(',') + 1)};
}

bool ClickAt(const std::pair<std::string, std::string>& point)
{
    if (point.first.empty())
        return false;
    Xdo({"mousemove", "--sync", point.first, point.second});
    Xdo({"click", "1"});
    return true;
}

// The shown line of a window of the class inside the output pane's page (the lines below the pane's
// notebook), empty when there is none on screen.
std::string OutputPageLine(const std::string& tree, const std::string& window)
{
    std::istringstream in(tree);
    std::string line;
    bool inOutput = false;
    size_t depth = 0;
    while (std::getline(in, line)) {
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        if (!inOutput) {
            inOutput =
                Contains(line, "window wxAuiNotebook") && Contains(line, "pages=\"Log|Errors|Details\"");
            depth = indent;
            continue;
        }
        if (indent <= depth)
            break;
        if (Contains(line, "window " + window + " ") && Contains(line, "onscreen=1"))
            return line.substr(indent);
    }
    return std::string();
}

} // namespace

class QuobeKeysPath : public QuobeUserPath
{
protected:
    // The output pane's page in front, chosen by a click on its tab.
    bool ShowOutputPage(ChildProcess& program, const std::string& page)
    {
        std::string tree = WindowTree(program);
        if (!Contains(tree, "pane \"Output\" shown=1")) {
            Xdo({"key", "alt+8"});
            tree = WaitForTreeLine(program, "pane \"Output\" shown=1");
        }
        std::istringstream in(tree);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tabs = line.find(" tab-at=\"");
            const size_t at = tabs == std::string::npos ? tabs : line.find(page + ":", tabs);
            if (at == std::string::npos)
                continue;
            const size_t from = at + page.size() + 1;
            const std::string point = line.substr(from, line.find_first_of("|\"", from) - from);
            return ClickAt({point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
        }
        return false;
    }

    // The message the program shows within the time, answered; empty when none came.
    std::string MessageAfter(ChildProcess& program, const std::string& key, int seconds = 10)
    {
        Xdo({"key", key});
        return WaitForMessage(program, seconds);
    }

    const wxString path = folder.File("work/Book.quobe");
    const wxString book = folder.File("work/Book.epub");
};

// F7, F6 and F5 pressed with the keyboard in each pane of the main window: the editor, the
// navigator and the output pane's Log, Errors and Details pages. F7 makes the book, F6 says that
// the book viewer is not there yet and F5 opens the book in the viewer of its file type, from
// wherever the keyboard is.
TEST_F(QuobeKeysPath, TheBookKeysActFromEveryPaneOfTheMainWindow)
{
    const FakeViewer viewer(folder.File("work"));
    ASSERT_TRUE(viewer.SaveFileTypeTable(folder.File("home/.Quobe 3/commands.dat"), "Epub files", "--book"));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));

    // Each pane: how the keyboard gets there, and the line of the window that then has it.
    struct Pane
    {
        const char* name;
        const char* page;   // the output pane's page to bring forward first, or null
        const char* window; // the class of the window clicked into
        bool output;        // inside the output pane
    };
    const Pane panes[] = {
        {"editor", nullptr, "qbRichTextEditorCtrl", false},
        {"navigator", nullptr, "wxTreeCtrl", false},
        {"Log", "Log", "qbLogWindow", true},
        {"Errors", "Errors", "wxHtmlListBox", true},
        {"Details", "Details", "wxHtmlWindow", true},
    };
    struct Key
    {
        const char* key;
        const char* says; // the message, or null for the book being made or, with F5, opened
    };
    const Key keys[] = {
        {"F7", nullptr},
        {"F6", "The book viewer is not available in this version of Quobe yet."},
        {"F5", nullptr},
    };
    const std::string opened = "--book\n" + Utf8(book) + "\n";
    size_t launches = 0;
    for (const Pane& pane : panes) {
        for (const Key& key : keys) {
            SCOPED_TRACE(std::string(pane.name) + " " + key.key);
            ASSERT_TRUE(WaitForActiveMainWindow(*program));
            if (pane.page) {
                ASSERT_TRUE(ShowOutputPage(*program, pane.page));
            }
            std::string tree;
            std::string clicked;
            for (int i = 0; i < 20 && clicked.empty(); ++i) {
                if (i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(250));
                tree = WindowTree(*program);
                clicked = pane.output
                              ? OutputPageLine(tree, pane.window)
                              : LineWithAll(tree, {"window " + std::string(pane.window), "onscreen=1"});
            }
            ASSERT_FALSE(clicked.empty()) << tree;
            // The navigator's entry of the open section, so that the click changes nothing else.
            const bool navigator = std::string(pane.window) == "wxTreeCtrl";
            ASSERT_TRUE(ClickAt(navigator ? ClickPoint(" at=" + ItemPosition(tree, "Chapter One"))
                                          : CentreOf(clicked)));
            std::string focused;
            for (int i = 0; i < 20 && !Contains(focused, "window " + std::string(pane.window)); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                tree = WindowTree(*program);
                focused = FocusedLine(tree);
            }
            ASSERT_TRUE(Contains(focused, "window " + std::string(pane.window))) << focused << "\n" << tree;
            if (pane.output) {
                ASSERT_TRUE(Contains(OutputPageLine(tree, pane.window), "focus=1")) << tree;
            }
            Screenshot(std::string("keys-") + pane.name + "-" + key.key + ".png");

            if (!key.says && std::string(key.key) == "F5") {
                Xdo({"key", key.key});
                ++launches;
                std::string expected;
                for (size_t i = 0; i < launches; ++i)
                    expected += opened;
                EXPECT_TRUE(viewer.WaitForRecorded(expected)) << viewer.Recorded();
                continue;
            }
            if (!key.says) {
                if (wxFileName::FileExists(book))
                    wxRemoveFile(book);
                Xdo({"key", key.key});
                EXPECT_TRUE(WaitForFile(*program, book, 60)) << WindowTree(*program);
                continue;
            }
            EXPECT_EQ("message title=\"Quobe\" text=\"" + std::string(key.says) + "|\"",
                      MessageAfter(*program, key.key));
        }
    }
    // The keys changed nothing in the text.
    EXPECT_TRUE(
        Contains(LineStarting(WindowTree(*program), "window qbRichTextEditorCtrl"), "text=\"Typed\""));
    program->Kill();
}

// The navigator's arrow keys move its selection and nothing else: each section passed over is
// shown, but the keyboard stays in the navigator, so no key reaches a text. Enter moves the
// keyboard into the section shown, without a new paragraph.
TEST_F(QuobeKeysPath, ArrowKeysInTheNavigatorMoveOnlyItsSelectionAndEnterOpensTheSection)
{
    auto program = StartOnSection(path, {wxT("Chapter One"), wxT("Chapter Two"), wxT("Chapter Three")},
                                  wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_EQ(wxT("Typed"), WaitForStoredText(path, wxT("Chapter One"), wxT("Typed")));
    ASSERT_TRUE(ClickAt(ClickPoint(" at=" + ItemPosition(WindowTree(*program), "Chapter One"))));
    std::string tree = WaitForTreeLine(*program, "window wxTreeCtrl name=\"treeCtrl\"");
    for (int i = 0; i < 20 && !Contains(FocusedLine(tree), "window wxTreeCtrl"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(FocusedLine(tree), "window wxTreeCtrl")) << tree;

    // Each key, the section whose name the main window's title then carries.
    const std::pair<const char*, const char*> steps[] = {
        {"Down", "Chapter Two"}, {"Down", "Chapter Three"}, {"Up", "Chapter Two"}};
    for (const auto& [key, section] : steps) {
        SCOPED_TRACE(std::string(key) + " to " + section);
        Xdo({"key", key});
        std::string title;
        for (int i = 0; i < 40 && !Contains(title, std::string("[") + section + "]"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            title = MainWindowTitle(program->Pid());
        }
        EXPECT_TRUE(Contains(title, std::string("[") + section + "]")) << title;
        // Give a focus move that would follow the selection its time.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tree = WindowTree(*program);
        EXPECT_TRUE(Contains(FocusedLine(tree), "window wxTreeCtrl")) << FocusedLine(tree);
    }
    Screenshot("navigator-arrows.png");

    Xdo({"key", "Return"});
    const std::string editor = WaitForEditor(*program);
    EXPECT_TRUE(Contains(editor, "focus=1")) << editor;
    EXPECT_TRUE(Contains(editor, "text=\"\" insertion=0")) << editor;
    Screenshot("navigator-enter.png");
    // Typing now goes into the section Enter opened.
    Xdo({"type", "--delay", "30", "Second"});
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Second"), "text=\"Second\""));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    EXPECT_EQ(wxT("Second"), WaitForStoredText(path, wxT("Chapter Two"), wxT("Second")));
    EXPECT_EQ(wxT("Typed"), StoredSectionText(path, wxT("Chapter One")));
    EXPECT_EQ(wxT(""), StoredSectionText(path, wxT("Chapter Three")));
    program->Kill();
}

// A project opened with File > Open (Ctrl+O) puts the keyboard in the navigator: its arrow keys
// then move through the project's entries at once.
TEST_F(QuobeKeysPath, AProjectOpenedFromTheMenuHasTheKeyboardInTheNavigator)
{
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}));
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    Xdo({"key", "ctrl+o"});
    ChooseFile(*program, "Open Project File", Utf8(path));
    ASSERT_EQ("Book - Quobe", WaitForTitle(*program, "Book - Quobe")) << WindowTree(*program);
    std::string tree;
    for (int i = 0; i < 40 && !Contains(FocusedLine(tree), "window wxTreeCtrl"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    Screenshot("opened-from-menu.png");
    EXPECT_TRUE(Contains(FocusedLine(tree), "window wxTreeCtrl")) << tree;
    program->Kill();
}

// Home (Ctrl+1, Tools > Home and the toolbar's tool, one command) with no project open and with
// one open, and Book > Examine (F6) before and after a compile: each says in one message what is
// not there yet, and the section stays on screen.
TEST_F(QuobeKeysPath, HomeAndExamineSayWhatIsNotThereYet)
{
    const std::string home =
        "message title=\"Quobe\" text=\"The Home window is not available in this version of "
        "Quobe yet.|\"";
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}));
    {
        auto empty = StartProbed({});
        ASSERT_TRUE(WaitForActiveMainWindow(*empty)) << empty->Output();
        EXPECT_EQ(home, MessageAfter(*empty, "ctrl+1"));
        ASSERT_TRUE(ProbeRequest(*empty, "command", "3500"));
        EXPECT_EQ(home, WaitForMessage(*empty));
        ASSERT_TRUE(ProbeRequest(*empty, "close", ""));
        EXPECT_TRUE(empty->WaitForExit(30)) << empty->Output();
    }

    auto program = StartProbed({Utf8(path)});
    ASSERT_EQ("Book - Quobe", WaitForTitle(*program, "Book - Quobe"));
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    EXPECT_EQ(home, MessageAfter(*program, "ctrl+1"));
    ASSERT_TRUE(ProbeRequest(*program, "command", "3500"));
    EXPECT_EQ(home, WaitForMessage(*program));
    std::string tree = WindowTree(*program);
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "onscreen=1")) << tree;
    EXPECT_FALSE(Contains(tree, "name=\"Home\" label=\"\" shown=1 onscreen=1")) << tree;

    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    const std::string before = MessageAfter(*program, "F6");
    EXPECT_TRUE(Contains(before, "text=\"Sorry, " + Utf8(book) + " does not exist yet.|\"")) << before;
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 60));
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    EXPECT_EQ(
        "message title=\"Quobe\" text=\"The book viewer is not available in this version of Quobe yet.|\"",
        MessageAfter(*program, "F6"));
    Screenshot("examine-after-compile.png");
    program->Kill();
}
