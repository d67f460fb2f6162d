// The name generator, opened by keys from its tool in the Tools menu (the second item from the
// bottom, after the getting-started guide's), and after a restart by its command: Generate takes a
// surname from the lists installed beside the program, Add keeps the name as a candidate, and the
// next opening lists it again.
#include "QuobeProgramDriver.h"

namespace quobe::test::program {

TEST_F(QuobeUserPath, TheNameGeneratorGeneratesANameAndKeepsACandidateAfterARestart)
{
    const std::string dialog = "top qbNameGeneratorDialog title=\"Name Generator\" shown=1";
    const std::string surname = "tip=\"The character's last name.\"";
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    Xdo({"key", "--clearmodifiers", "alt+t"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("tools-menu.png");
    // Up from the first item wraps round to the last.
    Xdo({"key", "--delay", "150", "Up", "Up", "Return"});
    std::string tree = WaitForTreeLine(*program, "label=\"Generate\" shown=1 onscreen=1");
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Name Generator"));
    ClickAt(LineWithAll(tree, {"window wxButton", "label=\"Generate\" shown=1 onscreen=1"}));
    for (int i = 0; i < 40 && Contains(LineWithAll(tree, {surname}), "field=\"\""); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    const std::string field = LineWithAll(tree, {surname});
    ASSERT_FALSE(Contains(field, "field=\"\"")) << tree;
    const size_t at = field.find("field=\"") + 7;
    const std::string generated = field.substr(at, field.find('"', at) - at);
    Screenshot("name-generator.png");
    // The organizer beside has an Add button of its own, hidden on its Favourites page.
    tree = WaitForTreeLine(*program, "label=\"Add\" shown=1 onscreen=1");
    ClickAt(LineWithAll(tree, {"label=\"Add\" shown=1 onscreen=1"}));
    std::string stored;
    for (int i = 0; i < 40 && !Contains(stored, "UserNames=" + generated); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        std::getline(std::ifstream(UserConfig()), stored, '\0');
    }
    EXPECT_TRUE(Contains(stored, "UserNames=")) << stored;
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "command", "3511"));
    tree = WaitForTreeLine(*again, "label=\"Generate\" shown=1 onscreen=1");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"tip=\"A list of saved names.\""}), generated)) << tree;
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}

} // namespace quobe::test::program
