// The auto-replace list edited in the real program through the main window's auto-replace command:
// an item added in the editor dialog is in the user's list file once the dialog is closed.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextAutoReplace.h"

#include <wx/dir.h>

using namespace quobe::test::program;

// Adds one replacement pair through the editor dialog and checks it in the list file, not just on
// screen. The file is located first, then the dialog is opened by a command sent to the program
// and filled in by keyboard and mouse. Once the dialog is closed and the main window is active
// again, the file is loaded into a separate database and searched for the pair.
TEST_F(QuobeUserPath, AnItemAddedInTheAutoReplaceEditorIsInTheListFile)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    wxArrayString found;
    wxDir::GetAllFiles(folder.File("home"), &found, wxS("autoreplace.db"));
    ASSERT_EQ(1u, found.size()) << "made at the first start";
    const wxString list = found[0];

    ASSERT_TRUE(ProbeRequest(*program, "command", "1276"));
    std::string tree = WaitForTreeLine(*program, "top wxRichTextAutoReplaceEditorDialog2");
    ASSERT_TRUE(Contains(tree, "title=\"Auto-Replace Preferences\"")) << tree;
    // The dump is cut at the dialog's line first, so that an Add button listed before it cannot be
    // picked.
    ClickAt(
        LineWithAll(TreeFrom(tree, "top wxRichTextAutoReplaceEditorDialog2"), {"label=\"&Add\"", " at="}));
    // The new item's Replace field has the keyboard.
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {"tip=\"The string to be replaced.\""}), "focus=1");
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    Xdo({"type", "--delay", "40", "teh"});
    ClickAt(LineWithAll(tree, {"wxTextCtrl", "tip=\"The replacement string.\""}));
    Xdo({"type", "--delay", "40", "the"});
    // The list's line shows both halves of the pair, so neither field's text is still on its way
    // when Close is clicked.
    tree = WaitForTreeLine(*program, "teh becomes the");
    ASSERT_TRUE(Contains(tree, "teh becomes the")) << tree;
    Screenshot("auto-replace-editor.png");
    ClickAt(
        LineWithAll(TreeFrom(tree, "top wxRichTextAutoReplaceEditorDialog2"), {"label=\"Close\"", " at="}));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    wxRichTextAutoReplaceDatabase stored;
    ASSERT_TRUE(stored.Load(list));
    // Must come before the next check, which dereferences the found item.
    ASSERT_NE(nullptr, stored.FindItem(wxS("teh")));
    EXPECT_EQ(wxS("the"), stored.FindItem(wxS("teh"))->m_replacement);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
