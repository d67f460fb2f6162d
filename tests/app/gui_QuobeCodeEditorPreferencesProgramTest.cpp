// The code editor's preferences as a writer uses them: the Code Editor page reached by keys, an
// option of its first language ticked and confirmed, and the program started again keeps it.
#include "QuobeProgramDriver.h"

#include <fstream>

namespace quobe::test::program {

namespace {

// The text includes shown=1, so a match means the dialog is visible; its position also marks where
// the dialog's part of the window tree begins.
const std::string kDialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
const std::string kWordWrap = "window wxCheckBox name=\"check\" label=\"&Word wrap\"";
const std::string kCodeEditorPage = "label=\"Code editor language\"";

} // namespace

TEST_F(QuobeUserPath, ACodeEditorOptionChangedOnItsPageIsKeptAfterARestart)
{
    // Takes a fresh tree every 250 ms, up to 40 times, until the line holding the part also shows
    // the state. The last tree is returned even when the wait fails, and the failure is recorded
    // without ending the test.
    const auto WaitForLineState = [this](ChildProcess& program, const std::string& part, const std::string& state) {
        std::string tree;
        for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {part}), state); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(program);
        }
        EXPECT_TRUE(Contains(LineWithAll(tree, {part}), state)) << part << "\n" << tree;
        return tree;
    };
    // Opens the preferences and shows the Code Editor page: Find & Replace, Auto-Replace, Profiles
    // and Advanced come after it.
    const auto ShowCodeEditorPage = [&](ChildProcess& program) {
        Xdo({"key", "ctrl+t"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, kDialog), kDialog));
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Quobe Preferences"));
        WaitForLineState(program, "label=\"&OK\" shown=1 onscreen=1", "focus=1");
        // Searching from the dialog's own line onward keeps a tree control listed earlier from
        // being taken for the page list.
        const auto PageList = [](const std::string& tree) {
            const size_t at = tree.find(kDialog);
            return at == std::string::npos ? std::string() : LineWithAll(tree.substr(at), {"window wxTreeCtrl"});
        };
        std::string tree = WindowTree(program);
        // Focus is tested before each Tab, so no key is sent once the list has it; twelve presses
        // are the limit.
        for (int i = 0; i < 12 && !Contains(PageList(tree), "focus=1"); ++i) {
            Xdo({"key", "Tab"});
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            tree = WindowTree(program);
        }
        ASSERT_TRUE(Contains(PageList(tree), "focus=1")) << tree;
        // End selects Advanced; four Ups then pass Profiles, Auto-Replace and Find & Replace to
        // reach Code Editor. A page added after it changes this count.
        Xdo({"key", "End"});
        for (int i = 0; i < 4; ++i)
            Xdo({"key", "Up"});
        WaitForLineState(program, kCodeEditorPage, "onscreen=1");
    };

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    ShowCodeEditorPage(*program);
    std::string tree = WaitForLineState(*program, kWordWrap, "onscreen=1");
    // The box has to start clear, since the single click below toggles it.
    EXPECT_TRUE(Contains(LineWithAll(tree, {kWordWrap}), "checked=0")) << tree;
    Screenshot("preferences-code-editor.png");
    const auto box = ClickPoint(LineWithAll(tree, {kWordWrap}));
    Xdo({"mousemove", "--sync", box.first, box.second});
    Xdo({"click", "1"});
    WaitForLineState(*program, kWordWrap, "checked=1");
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    std::string stored;
    // With a NUL as delimiter, getline reads past the line ends and takes in the whole text file.
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    const size_t group = stored.find("[CodeEditor/Languages/C\\+\\+]");
    ASSERT_NE(std::string::npos, group) << stored;
    // Cutting at the next group header keeps another language's WordWrap from matching. For the
    // last group find returns npos, and substr stops at the end of the text.
    const std::string section = stored.substr(group, stored.find("\n[", group + 1) - group);
    EXPECT_TRUE(Contains(section, "WordWrap=1")) << section;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    ShowCodeEditorPage(*again);
    // This is a new process, so the tick has to come from the stored settings.
    WaitForLineState(*again, kWordWrap, "checked=1");
    Screenshot("preferences-code-editor-after-restart.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}

} // namespace quobe::test::program
