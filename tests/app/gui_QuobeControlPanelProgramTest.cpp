// The Control Panel in the real program: it shows the project's configurations, another one is
// chosen and compiled from it by keys, and its Files page then lists the book that build wrote.
#include "QuobeProgramDriver.h"
#include "TextBookConfigurations.h"

using namespace quobe::test::program;

namespace {

class ControlPanelProgramTest : public QuobeUserPath
{
};

// The tab row of the notebook whose line holds the text: the first tab control listed after it.
std::string TabRowAfter(const std::string& tree, const std::string& notebook)
{
    const size_t at = tree.find(notebook);
    if (at == std::string::npos)
        return std::string();
    return LineWithAll(tree.substr(at), {"window wxAuiTabCtrl", "onscreen=1"});
}

// The point given after " centre=" in the line, as the driver's tools take it.
std::pair<int, int> Centre(const std::string& line)
{
    const size_t at = line.find(" centre=");
    if (at == std::string::npos)
        return {-1, -1};
    const int x = std::atoi(line.c_str() + at + 8);
    const size_t comma = line.find(',', at);
    return {x, comma == std::string::npos ? -1 : std::atoi(line.c_str() + comma + 1)};
}

} // namespace

TEST_F(ControlPanelProgramTest, AChosenConfigurationIsCompiledAndItsBookListed)
{
    const wxString path = folder.File("work/Letters.quobe");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        UseTwoTextBookConfigurations(project);
        project.SetCurrentConfigurationIndex(0);
    });
    ASSERT_TRUE(program);

    // The panel follows the opened project: its first configuration is chosen, no book is listed.
    std::string tree = WaitForTreeLine(*program, "name=\"configurations\"");
    std::string choice = LineWithAll(tree, {"name=\"configurations\""});
    ASSERT_TRUE(Contains(choice, "chosen=\"Default\"")) << tree;
    EXPECT_TRUE(Contains(LineWithAll(tree, {"name=\"book files\""}), "rows=\"\"")) << tree;
    Screenshot("control-panel-start.png");

    // The choice opens under a click; the keys choose the second configuration.
    const auto at = ClickPoint(choice);
    ASSERT_FALSE(at.first.empty()) << choice;
    Xdo({"mousemove", "--sync", at.first, at.second});
    Xdo({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Xdo({"key", "--delay", "200", "Down", "Return"});
    tree = WaitForTreeLine(*program, "chosen=\"Second\"");
    choice = LineWithAll(tree, {"name=\"configurations\""});
    ASSERT_TRUE(Contains(choice, "chosen=\"Second\"")) << tree;

    // Tab walks on from the choice, past Edit, to Compile; Space presses it.
    for (int step = 0; step < 4 && !Contains(LineWithAll(tree, {"label=\"Compile\""}), "focus=1"); ++step) {
        const std::string before = LineWithAll(tree, {"focus=1"});
        Xdo({"key", "Tab"});
        for (int i = 0; i < 20 && LineWithAll(tree, {"focus=1"}) == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            tree = WindowTree(*program);
        }
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {"label=\"Compile\""}), "focus=1")) << tree;
    Screenshot("control-panel-second-chosen.png");
    Xdo({"key", "space"});
    ASSERT_TRUE(WaitForFile(*program, folder.File("work/Letters-second.txt"), 60)) << WindowTree(*program);
    EXPECT_FALSE(wxFileName::FileExists(folder.File("work/Letters-plain.txt")));

    // The build's book is listed at once, chosen, with its format and configuration.
    tree = WaitForTreeLine(*program, "rows=\"Letters-second.txt\"");
    const std::string files = LineWithAll(tree, {"name=\"book files\""});
    EXPECT_TRUE(Contains(files, "rows=\"Letters-second.txt\" selected=0")) << tree;

    // The Files page, by its tab, shows the row: the second tab lies right of the "Build" tab.
    const std::string tabs = TabRowAfter(tree, "tabs=\"Build|Files\"");
    const auto [x, y] = Centre(tabs);
    ASSERT_GE(x, 0) << tree;
    const int left = x - Field(tabs, "size") / 2;
    Xdo({"mousemove", "--sync", std::to_string(left + 80), std::to_string(y)});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "tabs=\"Build|Files\" selected=1");
    ASSERT_TRUE(Contains(LineWithAll(tree, {"tabs=\"Build|Files\""}), "selected=1")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("control-panel-files.png");

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
