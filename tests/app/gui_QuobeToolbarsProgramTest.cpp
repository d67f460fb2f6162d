// The toolbars as a writer customises them in the real program: View > Customise Toolbars and the
// editor toolbar's own "Customise..." open the dialog, a tool unticked there leaves its toolbar, a
// toolbar hidden there goes, and both choices are still in force at the next start.
#include "QuobeProgramDriver.h"

#include <cstdlib>
#include <sstream>

using namespace quobe::test::program;

namespace {

// The tool ids a toolbar line lists, "-" for separators.
std::string ToolsOf(const std::string& line)
{
    const size_t at = line.find(" tools=\"");
    return at == std::string::npos ? std::string() : line.substr(at + 8, line.find('"', at + 8) - at - 8);
}

// The first line of the tree that holds the text.
std::string LineWith(const std::string& tree, const std::string& part)
{
    std::istringstream in(tree);
    for (std::string line; std::getline(in, line);)
        if (Contains(line, part))
            return line;
    return std::string();
}

bool HasTool(const std::string& line, int id)
{
    std::istringstream in(ToolsOf(line));
    for (std::string tool; std::getline(in, tool, '|');)
        if (tool == std::to_string(id))
            return true;
    return false;
}

} // namespace

class QuobeToolbarsPath : public QuobeUserPath
{
protected:
    std::string MainToolbar(ChildProcess& program)
    {
        return LineStarting(WindowTree(program), "window wxToolBar name=\"Main Toolbar\"");
    }
    std::string EditorToolbar(ChildProcess& program)
    {
        return LineStarting(WindowTree(program), "window wxCustomisableToolBar");
    }
    // The editor builds its toolbar once it sits in its tab.
    std::string WaitForEditorToolbar(ChildProcess& program)
    {
        std::string line;
        for (int i = 0; i < 80 && program.IsRunning() && !Contains(line, "onscreen=1"); ++i) {
            line = EditorToolbar(program);
            if (!Contains(line, "onscreen=1"))
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return line;
    }

    // The open dialog's tree once it is on screen, else the last tree read.
    std::string WaitForDialogOpen(ChildProcess& program) { return WaitForTreeLine(program, "listrow 0 at="); }

    // The dialog's own lines, joined.
    static std::string DialogLines(const std::string& tree)
    {
        std::string text;
        for (const std::string& line : LinesBelow(tree, "window wxToolBarCustomisationDialog"))
            text += line + "\n";
        return text;
    }

    void Click(const std::string& line, int dx = 0)
    {
        const auto [x, y] = ClickPoint(line);
        Xdo({"mousemove", std::to_string(std::atoi(x.c_str()) + dx), y, "click", "1"});
    }

    // Closes the dialog with its Close button and waits until it is gone.
    bool CloseDialog(ChildProcess& program, const std::string& tree)
    {
        Click(LineWith(DialogLines(tree), "label=\"Close\""));
        for (int i = 0; i < 80 && program.IsRunning(); ++i) {
            if (!Contains(WindowTree(program), "window wxToolBarCustomisationDialog"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }
};

TEST_F(QuobeToolbarsPath, ToolsAndToolbarsChosenInTheDialogStayChosen)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    std::string main = MainToolbar(*program);
    ASSERT_TRUE(HasTool(main, wxID_NEW)) << main;
    std::string editor = WaitForEditorToolbar(*program);
    ASSERT_TRUE(Contains(editor, "onscreen=1")) << editor;
    ASSERT_TRUE(HasTool(editor, 7020)) << editor;

    // View > Customise Toolbars: the main toolbar comes first; its first tool (New) is unticked
    // with a click in its tick box.
    ASSERT_TRUE(ProbeRequest(*program, "command", "4831"));
    std::string tree = WaitForDialogOpen(*program);
    ASSERT_TRUE(Contains(tree, "window wxToolBarCustomisationDialog")) << tree;
    Screenshot("customise-toolbars.png");
    Click(LineStarting(DialogLines(tree), "listrow 0 at="));
    ASSERT_TRUE(CloseDialog(*program, tree)) << WindowTree(*program);
    main = MainToolbar(*program);
    EXPECT_FALSE(HasTool(main, wxID_NEW)) << main;
    EXPECT_TRUE(HasTool(main, wxID_OPEN)) << main;
    EXPECT_EQ("", WaitForMessage(*program, 1));

    // The editor toolbar's own menu (a right-click on its first tool) opens the dialog on its
    // toolbar; "Show this toolbar" unticked hides it.
    editor = EditorToolbar(*program);
    const auto [x, y] = ClickPoint(editor);
    Xdo({"mousemove", std::to_string(std::atoi(x.c_str()) - Size(editor).first / 2 + 16), y, "click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("editor-toolbar-menu.png");
    Xdo({"key", "Down", "Return"});
    tree = WaitForDialogOpen(*program);
    ASSERT_TRUE(Contains(tree, "window wxToolBarCustomisationDialog")) << tree;
    const std::string shown = LineWith(DialogLines(tree), "Show this toolbar");
    ASSERT_TRUE(Contains(shown, "checked=1")) << tree;
    Screenshot("customise-editor-toolbar.png");
    // A click that reaches a dialog the window manager has not yet handed the pointer is lost on a
    // busy machine: clicked again until the box shows it (a click that did arrive unticks it).
    std::string unticked;
    for (int click = 0; click < 3 && !Contains(unticked, "checked=0"); ++click) {
        Click(shown);
        for (int i = 0; i < 20 && !Contains(unticked, "checked=0"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            unticked = LineWith(DialogLines(WindowTree(*program)), "Show this toolbar");
        }
    }
    EXPECT_TRUE(Contains(unticked, "checked=0")) << unticked;
    ASSERT_TRUE(CloseDialog(*program, WindowTree(*program))) << WindowTree(*program);
    editor = EditorToolbar(*program);
    EXPECT_TRUE(Contains(editor, "shown=0")) << editor;
    Screenshot("toolbars-customised.png");

    // The next start keeps both choices.
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    auto again = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*again, "Book - Quobe"), "Book - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter One"));
    ASSERT_TRUE(
        Contains(WaitForTreeLine(*again, "window wxCustomisableToolBar"), "window wxCustomisableToolBar"));
    main = MainToolbar(*again);
    EXPECT_FALSE(HasTool(main, wxID_NEW)) << main;
    EXPECT_TRUE(HasTool(main, wxID_OPEN)) << main;
    editor = EditorToolbar(*again);
    EXPECT_TRUE(Contains(editor, "shown=0")) << editor;
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30));
}

// The identifier generator, opened by its command (the desktop's tool link uses the same): a new
// identifier in the field, Generate gives another, Escape closes it.
TEST_F(QuobeToolbarsPath, IdentifierGeneratorOpensAndCloses)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(ProbeRequest(*program, "command", "14019"));
    std::string tree = WaitForTreeLine(*program, "label=\"&Generate\" shown=1 onscreen=1");
    ASSERT_TRUE(Contains(tree, "top qbUUIDGeneratorDialog title=\"UUID Generator\"")) << tree;
    Screenshot("uuid-generator.png");
    Click(LineWith(tree, "label=\"&Generate\""));
    EXPECT_EQ("", WaitForMessage(*program, 1));
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(tree, "qbUUIDGeneratorDialog"); ++i)
        tree = WindowTree(*program);
    EXPECT_FALSE(Contains(tree, "qbUUIDGeneratorDialog")) << tree;
    program->Kill();
}

// On a screen 1280 pixels wide the main window is no wider than that, and the editor's toolbar still
// shows every box it carries (the style, text-size and font boxes at its end) inside the document area.
TEST_F(QuobeToolbarsPath, TheEditorToolbarFitsAWindowOnANarrowScreen)
{
    WriteUserConfig("[Windows]\nMainWindowX=0\nMainWindowY=0\nMainWindowWidth=1270\nMainWindowHeight=760\n");
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    // The editor palette, which comes with the text, leaves the document area narrower than this
    // toolbar at this width: it is put away first (its Tools page has the same boxes).
    WaitForTreeLine(*program, "pane \"EditorPalette\" shown=1");
    Screenshot("editor-toolbar-1280-palette.png");
    Xdo({"key", "alt+p"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "pane \"EditorPalette\" shown=0"), "pane \"EditorPalette\" shown=0"));
    const std::string editor = WaitForEditorToolbar(*program);
    ASSERT_TRUE(Contains(editor, "onscreen=1")) << editor;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string tree = WindowTree(*program);
    Screenshot("editor-toolbar-1280.png");
    const std::string frame = LineStarting(tree, "geometry ");
    ASSERT_LE(std::atoi(frame.substr(9).c_str()), 1280) << frame;
    // The document area the toolbar sits in, in screen pixels.
    const std::string area = LineStarting(tree, "window tsContainerAuiNotebook");
    ASSERT_FALSE(area.empty()) << tree;
    const int areaRight = std::atoi(ClickPoint(area).first.c_str()) + Size(area).first / 2;
    // The editor's own boxes, inside the document area: the palette beside it has boxes of these kinds.
    std::string inArea;
    for (const std::string& below : LinesBelow(tree, "window tsContainerAuiNotebook"))
        inArea += below + "\n";
    for (const char* box : {"window wxRichTextStyleComboCtrl", "window wxRichTextFontSizeComboBox",
                            "window wxRichTextFontNameComboBox"}) {
        const std::string line = LineStarting(inArea, box);
        ASSERT_FALSE(line.empty()) << box << "\n" << tree;
        EXPECT_TRUE(Contains(line, "onscreen=1")) << line;
        const int right = std::atoi(ClickPoint(line).first.c_str()) + Size(line).first / 2;
        EXPECT_LE(right, areaRight) << line << "\n" << area;
    }
    program->Kill();
}
