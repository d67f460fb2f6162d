// The preferences as a writer uses them: opened by keys, one setting changed and confirmed, and
// the program started again keeps it.
#include "QuobeProgramDriver.h"

namespace quobe::test::program {

TEST_F(QuobeUserPath, APreferenceChangedByKeysIsKeptAfterARestart)
{
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    // The dialog takes the keys once its OK button has the focus.
    const std::string ready = "label=\"&OK\" shown=1 onscreen=1 size=85x34";
    const std::string splash = "window wxCheckBox name=\"check\" label=\"Show a s&plash screen\"";
    const auto WaitForFocus = [this](ChildProcess& program, const std::string& part) {
        std::string tree;
        for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {part}), "focus=1"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(program);
        }
        EXPECT_TRUE(Contains(LineWithAll(tree, {part}), "focus=1")) << tree;
        return tree;
    };
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    Xdo({"key", "ctrl+t"});
    std::string tree = WaitForTreeLine(*program, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    tree = WaitForFocus(*program, ready);
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxTreebook"}),
                         "pages=\"General|Appearance|Projects|Helpers|Speech|MP3|Profiles|Advanced\""))
        << tree;
    EXPECT_TRUE(Contains(LineWithAll(tree, {splash}), "checked=1")) << tree;
    // Two labels of the page share the mnemonic: it takes the focus to the first, and Space ticks.
    Xdo({"key", "alt+p"});
    WaitForFocus(*program, splash);
    Xdo({"key", "space"});
    for (int i = 0; i < 20 && !Contains(LineWithAll(tree, {splash}), "checked=0"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {splash}), "checked=0")) << tree;
    Screenshot("preferences-changed.png");
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    // Stored at once, not only when the program ends.
    std::string stored;
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    EXPECT_TRUE(Contains(stored, "ShowSplashScreen=0")) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    Xdo({"key", "ctrl+t"});
    tree = WaitForTreeLine(*again, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    tree = WaitForFocus(*again, ready);
    EXPECT_TRUE(Contains(LineWithAll(tree, {splash}), "checked=0")) << tree;
    Screenshot("preferences-after-restart.png");
    // The page list takes the focus backwards from OK; each page then shows in turn.
    const auto PageList = [&dialog](const std::string& tree) {
        const size_t at = tree.find(dialog);
        return at == std::string::npos ? std::string() : LineWithAll(tree.substr(at), {"window wxTreeCtrl"});
    };
    for (int i = 0; i < 8 && !Contains(PageList(tree), "focus=1"); ++i) {
        Xdo({"key", "Tab"});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = WindowTree(*again);
    }
    ASSERT_TRUE(Contains(PageList(tree), "focus=1")) << tree;
    for (const char* page : {"appearance", "projects", "helpers", "speech", "mp3"}) {
        Xdo({"key", "Down"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Screenshot(std::string("preferences-") + page + ".png");
    }
    Xdo({"key", "Home"});
    // Escape leaves it as it was.
    Xdo({"key", "alt+p"});
    WaitForFocus(*again, splash);
    Xdo({"key", "space"});
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    EXPECT_TRUE(Contains(stored, "ShowSplashScreen=0")) << stored;
}

} // namespace quobe::test::program
