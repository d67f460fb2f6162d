// Moving about the main window in the real program: to the start of the book, through the pane
// switcher, back and forward through marked places, and what the status bar answers to a click.
#include "QuobeProgramDriver.h"

#include "mainframe/qbMainFrame.h"

using namespace quobe::test::program;

namespace {

// The part of the main window's title that names the section shown (a changed section is marked
// with " *" after its name).
std::string TitleFor(const std::string& section)
{
    return "[" + section;
}

} // namespace

class QuobeNavigationPath : public QuobeUserPath
{
protected:
    // The main window's title once it holds the part, else the last title seen.
    std::string WaitForTitlePart(ChildProcess& program, const std::string& part, int seconds = 20)
    {
        std::string title;
        for (int i = 0; i < seconds * 10 && program.IsRunning(); ++i) {
            title = MainWindowTitle(program.Pid());
            if (Contains(title, part))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return title;
    }

    // Both sections open in tabs, the second in front with the keyboard in its editor.
    std::unique_ptr<ChildProcess> StartOnTwoSections()
    {
        auto program = StartOnSection(folder.File("work/Book.quobe"),
                                      {wxT("Chapter One"), wxT("Chapter Two")}, wxT("Chapter One"));
        if (!program)
            return nullptr;
        if (!ProbeRequest(*program, "select", "Chapter Two") ||
            !Contains(WaitForTitlePart(*program, TitleFor("Chapter Two")), TitleFor("Chapter Two"))) {
            ADD_FAILURE() << "the second section did not come forward";
            return nullptr;
        }
        const std::string editor = WaitForEditor(*program);
        if (!Contains(editor, "focus=1")) {
            ADD_FAILURE() << "no keyboard in the editor\n" << editor;
            return nullptr;
        }
        return program;
    }

    // The selected tab's title of the document area, empty when none.
    std::string SelectedTab(ChildProcess& program)
    {
        const std::string tree = WindowTree(program);
        std::istringstream in(tree);
        std::string line;
        while (std::getline(in, line)) {
            if (!Contains(line, "onscreen=1") || !Contains(line, "window tsContainerAuiNotebook"))
                continue;
            const size_t start = line.find(" tabs=\"") + 7;
            const std::string tabs = line.substr(start, line.find('"', start) - start);
            const int selected = Field(line, "selected");
            std::istringstream names(tabs);
            std::string name;
            for (int i = 0; std::getline(names, name, '|'); ++i) {
                if (i == selected)
                    return name;
            }
        }
        return std::string();
    }
};

// Ctrl+Alt+Home typed in the second section's editor shows the book's first section, with the
// keyboard in its text.
TEST_F(QuobeNavigationPath, GoToProjectStartShowsTheFirstSection)
{
    auto program = StartOnTwoSections();
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Second"));
    Xdo({"key", "ctrl+alt+Home"});
    EXPECT_TRUE(Contains(WaitForTitlePart(*program, TitleFor("Chapter One")), TitleFor("Chapter One")));
    const std::string editor = WaitForEditor(*program);
    EXPECT_TRUE(Contains(editor, "focus=1")) << editor;
    EXPECT_EQ("Chapter One", SelectedTab(*program));
    Screenshot("project-start.png");
    program->Kill();
}

// Ctrl+Tab opens the switcher over the main window; Up and End walk its list, and releasing Ctrl
// brings the chosen document tab forward with the keyboard in it.
TEST_F(QuobeNavigationPath, CtrlTabSwitchesToTheChosenTab)
{
    auto program = StartOnTwoSections();
    ASSERT_TRUE(program);
    Xdo({"keydown", "ctrl"});
    Xdo({"key", "Tab"});
    const std::string tree = WaitForTreeLine(*program, "top wxSwitcherDialog");
    const bool shown = Contains(tree, "top wxSwitcherDialog");
    if (shown) {
        // The tabs come last: End reaches the second, Up the first.
        Xdo({"key", "--delay", "150", "End", "Up"});
        Screenshot("pane-switcher.png");
    }
    Xdo({"keyup", "ctrl"});
    ASSERT_TRUE(shown) << tree;
    EXPECT_TRUE(Contains(WaitForTitlePart(*program, TitleFor("Chapter One")), TitleFor("Chapter One")));
    EXPECT_FALSE(Contains(WindowTree(*program), "top wxSwitcherDialog"));
    const std::string editor = WaitForEditor(*program);
    EXPECT_TRUE(Contains(editor, "focus=1")) << editor;

    // Escape leaves everything as it was.
    Xdo({"keydown", "ctrl"});
    Xdo({"key", "Tab"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "top wxSwitcherDialog"), "top wxSwitcherDialog"));
    Xdo({"key", "Escape"});
    Xdo({"keyup", "ctrl"});
    EXPECT_EQ("Chapter One", SelectedTab(*program));
    program->Kill();
}

// A mark in the first section, a move to the second, then Back and Forward between them; the Go
// menu names where each goes. (Openbox takes Shift+Alt+arrows, the commands' keys, for itself, so
// the commands are given as the menu gives them.)
TEST_F(QuobeNavigationPath, BackAndForwardBetweenAMarkAndWhereTheWriterWent)
{
    auto program = StartOnSection(folder.File("work/Book.quobe"), {wxT("Chapter One"), wxT("Chapter Two")},
                                  wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(TypeInProgram(*program, "Rain"));
    // The command runs after the probe has taken it, so the mark is only known to be there once
    // Back offers it; under load the move below could otherwise come first.
    const std::string back = "menuitem \"Edit > Go > Back to Chapter One\" id=" + std::to_string(qbID_GO_BACK) +
                             " enabled=1";
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_ADD_MARK)));
    std::string tree = WaitForTreeLine(*program, back);
    ASSERT_TRUE(Contains(tree, back)) << LineStarting(tree, "menuitem \"Edit > Go > Back");
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter Two"));
    ASSERT_TRUE(Contains(WaitForTitlePart(*program, TitleFor("Chapter Two")), TitleFor("Chapter Two")));

    // The Go menu, opened as a user opens it, still offers the way back by name.
    Xdo({"key", "--delay", "150", "alt+e"});
    tree = WaitForTreeLine(*program, back);
    Xdo({"key", "Escape"});
    EXPECT_TRUE(Contains(tree, back)) << LineStarting(tree, "menuitem \"Edit > Go > Back");

    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_GO_BACK)));
    EXPECT_TRUE(Contains(WaitForTitlePart(*program, TitleFor("Chapter One")), TitleFor("Chapter One")));
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_GO_FORWARD)));
    EXPECT_TRUE(Contains(WaitForTitlePart(*program, TitleFor("Chapter Two")), TitleFor("Chapter Two")));
    program->Kill();
}

// The timer display shows only while the writer's timer runs; a click on the status text opens the
// word count.
TEST_F(QuobeNavigationPath, StatusBarAnswersAClickOnItsText)
{
    auto program = StartOnSection(folder.File("work/Book.quobe"), {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    std::string tree = WaitForTreeLine(*program, "window wxTimerCtrl name=\"control\" label=\"\" shown=0");
    const std::string display = LineStarting(tree, "window wxTimerCtrl");
    ASSERT_FALSE(display.empty()) << tree;
    EXPECT_TRUE(Contains(display, "shown=0")) << display;

    const auto [x, y] = ClickPoint(LineStarting(tree, "statusbar "));
    ASSERT_FALSE(x.empty()) << tree;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "top qbWordCountDialog");
    EXPECT_TRUE(Contains(tree, "top qbWordCountDialog title=\"Word Count\" shown=1")) << tree;
    program->Kill();
}

// The start-up window is gone once the main window is up, and nothing of it is left over a dialog.
TEST_F(QuobeNavigationPath, StartUpWindowIsGoneWhenTheMainWindowIsUp)
{
    auto program = StartOnSection(folder.File("work/Book.quobe"), {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    // The start-up window goes once the first projects have opened, which may take a moment after
    // the main window shows the section, and is destroyed at the program's next idle moment.
    std::string tree = WindowTree(*program);
    for (int i = 0; i < 40 && Contains(tree, "top qbSplashScreen"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    EXPECT_FALSE(Contains(tree, "top qbSplashScreen")) << tree;
    for (const ShownWindow& window : WindowsOf(program->Pid()))
        EXPECT_FALSE(Contains(window.title, "Splash")) << window.title;
    program->Kill();
}
