// Find and replace in the real program: Ctrl+F in a section opens the find dialog, a word is found
// and replaced everywhere in the section, and one Ctrl+Z gives the text back.
#include "QuobeProgramDriver.h"

#include <sstream>

using namespace quobe::test::program;

TEST_F(QuobeUserPath, CtrlFFindsAWordReplacesItEverywhereAndCtrlZGivesTheTextBack)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Find.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    const std::string typed = "The cat sat. A cat ran.";
    ASSERT_TRUE(TypeInProgram(*program, typed));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"" + typed + "\""), typed));

    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    std::string tree = WaitForTreeLine(*program, "window qbAdvancedFindDialog");
    ASSERT_TRUE(Contains(tree, "window qbAdvancedFindDialog")) << tree;
    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace"));
    Xdo({"type", "--delay", "40", "cat"});
    // Find Next selects the first match in the editor.
    Xdo({"key", "--clearmodifiers", "Return"});
    tree = WaitForTreeLine(*program, "selection=4-7");
    EXPECT_TRUE(Contains(tree, "selection=4-7")) << tree;
    // Into the second field, Replace with: a Tab would stop at the first field's drop-down button.
    std::vector<std::string> fields;
    {
        std::istringstream in(tree.substr(tree.find("window qbAdvancedFindDialog")));
        for (std::string line; std::getline(in, line);) {
            if (Contains(line, "window wxComboBox"))
                fields.push_back(line);
        }
    }
    ASSERT_EQ(2u, fields.size()) << tree;
    const auto [x, y] = ClickPoint(fields[1]);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    Xdo({"type", "--delay", "40", "dog"});
    Xdo({"key", "--clearmodifiers", "alt+a"});
    const std::string replaced = "The dog sat. A dog ran.";
    tree = WaitForTreeLine(*program, "text=\"" + replaced + "\"");
    EXPECT_TRUE(Contains(tree, "text=\"" + replaced + "\"")) << tree;
    EXPECT_TRUE(Contains(tree, "label=\"2 replacements.\"")) << tree;
    Screenshot("find-replace-all.png");

    // Escape closes the dialog and the writer is back in the editor, where Ctrl+Z undoes it all.
    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(Contains(WaitForEditor(*program, replaced), "focus=1"));
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    tree = WaitForTreeLine(*program, "text=\"" + typed + "\"");
    EXPECT_TRUE(Contains(tree, "text=\"" + typed + "\"")) << tree;
    Screenshot("find-undone.png");
    program->Kill();
}
