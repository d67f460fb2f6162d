// The panes and palettes of the main window as a writer meets them in the real program: the palette
// keys typed in the editor, the error keys with no messages, and the output pane's pages.
#include "QuobeProgramDriver.h"

#include <wx/defs.h>
#include <wx/ffile.h>

#include <cstdlib>
#include <sstream>

using namespace quobe::test::program;

class QuobePanesPath : public QuobeUserPath
{
protected:
    // Waits until the keyboard is in the section's editor again.
    bool EditorHasFocus(ChildProcess& program)
    {
        for (int i = 0; i < 40; ++i) {
            if (Contains(LineStarting(WindowTree(program), "window qbRichTextEditorCtrl"), "focus=1"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }
};

// Alt+P in the editor hides the palette and shows it again, saying nothing. Ctrl+[ and Ctrl+] with
// no messages do nothing and say nothing; the typed text is untouched.
// The output pane's close button hides the pane without losing its pages.
TEST_F(QuobePanesPath, PaletteAndErrorKeysFromTheEditor)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));
    ASSERT_TRUE(EditorHasFocus(*program));

    // The palette comes with the text; Alt+P puts it away and brings it back, saying nothing, and the
    // keyboard stays in the text.
    std::string tree = WaitForTreeLine(*program, "pane \"EditorPalette\" shown=1");
    EXPECT_TRUE(Contains(tree, "pane \"EditorPalette\" shown=1")) << tree;
    Xdo({"key", "alt+p"});
    tree = WaitForTreeLine(*program, "pane \"EditorPalette\" shown=0");
    EXPECT_TRUE(Contains(tree, "pane \"EditorPalette\" shown=0")) << tree;
    ASSERT_TRUE(EditorHasFocus(*program));
    Xdo({"key", "alt+p"});
    tree = WaitForTreeLine(*program, "pane \"EditorPalette\" shown=1");
    EXPECT_TRUE(Contains(tree, "pane \"EditorPalette\" shown=1")) << tree;
    EXPECT_EQ("", WaitForMessage(*program, 1));

    ASSERT_TRUE(EditorHasFocus(*program));
    Xdo({"key", "ctrl+bracketright"});
    Xdo({"key", "ctrl+bracketleft"});
    EXPECT_EQ("", WaitForMessage(*program, 2));
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "text=\"Typed\"")) << tree;

    // The error window from the keyboard: Alt+5 shows the Errors page, which says nothing was checked.
    Xdo({"key", "alt+5"});
    tree = WaitForTreeLine(*program, "pane \"Output\" shown=1");
    EXPECT_TRUE(Contains(tree, "pane \"Output\" shown=1")) << tree;
    Screenshot("errors-page.png");

    // The close button at the right end of the output pane's tab row (the lowest tab row on screen)
    // hides the pane; its pages stay, so Alt+5 brings the Errors page back.
    std::string tabs;
    std::istringstream lines(tree);
    for (std::string line; std::getline(lines, line);) {
        if (Contains(line, "window wxAuiTabCtrl") && Contains(line, "onscreen=1") &&
            (tabs.empty() ||
             std::atoi(ClickPoint(line).second.c_str()) > std::atoi(ClickPoint(tabs).second.c_str())))
            tabs = line;
    }
    ASSERT_FALSE(tabs.empty()) << tree;
    // The probe gives a window's centre.
    const auto [centreX, centreY] = ClickPoint(tabs);
    const int width = Size(tabs).first;
    Xdo({"mousemove", std::to_string(std::atoi(centreX.c_str()) + width / 2 - 10), centreY, "click", "1"});
    tree = WaitForTreeLine(*program, "pane \"Output\" shown=0");
    EXPECT_TRUE(Contains(tree, "pane \"Output\" shown=0")) << tabs << "\n" << tree;
    Xdo({"key", "alt+5"});
    tree = WaitForTreeLine(*program, "pane \"Output\" shown=1");
    EXPECT_TRUE(Contains(tree, "pane \"Output\" shown=1")) << tree;
    EXPECT_TRUE(Contains(tree, "label=\"Not ch")) << tree;
    program->Kill();
}

// The messages of a check walked with Ctrl+] and Ctrl+[ typed in the editor: the Details page
// follows ("2 of n"), nothing is said, the text is untouched, and at the ends the keys do nothing.
TEST_F(QuobePanesPath, ErrorKeysWalkTheMessagesOfACheck)
{
    const wxString path = folder.File("work/Book.quobe");
    // A damaged book where the project's configuration puts it: the checker finds it unreadable.
    wxFFile(folder.File("work/Book.epub"), "w").Write("not really a book");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Typed"));

    Xdo({"key", "F8"});
    std::string tree = WaitForTreeLine(*program, "label=\"1 of ", 60);
    const size_t at = tree.find("label=\"1 of ");
    ASSERT_NE(std::string::npos, at) << tree << program->Output();
    const int count = std::atoi(tree.c_str() + at + 12);
    ASSERT_GE(count, 2) << tree;
    // The messages in view: the check brings the Errors page forward when the settings ask for that,
    // else Alt+5 does.
    if (!Contains(WindowTree(*program), "pane \"Output\" shown=1"))
        Xdo({"key", "alt+5"});
    tree = WaitForTreeLine(*program, "pane \"Output\" shown=1");
    ASSERT_TRUE(Contains(tree, "pane \"Output\" shown=1")) << tree;
    // Back to the text as a writer would: View > More > Editor (Ctrl+,), else a click into it.
    Xdo({"key", "ctrl+comma"});
    if (!EditorHasFocus(*program)) {
        const auto [x, y] = ClickPoint(LineStarting(WindowTree(*program), "window qbRichTextEditorCtrl"));
        Xdo({"mousemove", x, y, "click", "1"});
    }
    ASSERT_TRUE(EditorHasFocus(*program)) << WindowTree(*program);

    // Forward to the end and one more, then back to the start and one more.
    std::vector<std::pair<std::string, int>> steps;
    for (int i = 2; i <= count + 1; ++i)
        steps.emplace_back("ctrl+bracketright", std::min(i, count));
    for (int i = count - 1; i >= 0; --i)
        steps.emplace_back("ctrl+bracketleft", std::max(i, 1));
    for (const auto& [key, position] : steps) {
        const std::string label =
            "label=\"" + std::to_string(position) + " of " + std::to_string(count) + "\"";
        SCOPED_TRACE(key + " " + label);
        Xdo({"key", key});
        tree = WaitForTreeLine(*program, label, 10);
        EXPECT_TRUE(Contains(tree, label)) << tree;
        EXPECT_EQ("", WaitForMessage(*program, 1));
    }
    Screenshot("error-walk.png");
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "text=\"Typed\"")) << tree;
    program->Kill();
}
