// Build configurations in the real program: an option changed in the project properties is kept
// across runs, and configurations travel between projects as "*.configs" files byte for byte.
#include "QuobeProgramDriver.h"

#include "project/qbBuildConfiguration.h"

using namespace quobe::test::program;

namespace {

// The first line of the tree that holds every part.
std::string LineWith(const std::string& tree, std::initializer_list<std::string> parts)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && Contains(line, part);
        if (all)
            return line;
    }
    return std::string();
}

class QuobeConfigurations : public QuobeUserPath
{
protected:
    // Opens the project properties with the menu's key and waits for the configurations list.
    std::string OpenProperties(ChildProcess& program)
    {
        Xdo({"key", "--clearmodifiers", "alt+Return"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        // Keys go to the window the window manager made active.
        Xdo({"search", "--name", "^Project Properties$", "windowactivate", "--sync"});
        for (int i = 0;
             i < 40 &&
             !Contains(tree, "top qbProjectPropertiesDialog title=\"Project Properties\" shown=1 active=1");
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(program);
        }
        return tree;
    }

    // Clicks the shown button with that tooltip-free id line part (its label or class and name).
    void Click(const std::string& line)
    {
        const auto [x, y] = ClickPoint(line);
        ASSERT_FALSE(x.empty()) << "nothing to click";
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "1"});
    }

    // Waits until the tree no longer holds the part.
    std::string WaitWithout(ChildProcess& program, const std::string& part)
    {
        std::string tree = WindowTree(program);
        for (int i = 0; i < 120 && Contains(tree, part); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(program);
        }
        return tree;
    }

    // Chooses an option through the search field (Ctrl+F) and types a new value into its row.
    void SetOption(ChildProcess& program, const std::string& label, const std::string& value)
    {
        Xdo({"key", "--clearmodifiers", "ctrl+f"});
        Xdo({"type", "--delay", "20", label});
        std::string tree = WaitForTreeLine(program, "row=\"" + label + "\"");
        // The grid scrolls the row into view after choosing it: its place is read once that is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tree = WindowTree(program);
        const std::string row = LineWith(tree, {"window wxPropertyGridEx", "row=\"" + label + "\""});
        ASSERT_FALSE(row.empty()) << tree;
        // The chosen row's value, where the probe says it is.
        const std::string point = row.substr(row.find(" value-at=") + 10);
        Xdo({"mousemove", "--sync", point.substr(0, point.find(',')),
             point.substr(point.find(',') + 1, point.find_first_of(" \n") - point.find(',') - 1)});
        Xdo({"click", "1"});
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "--delay", "20", value});
        Xdo({"key", "Return"});
        tree = WaitForTreeLine(program, "value=\"" + value + "\"");
        ASSERT_TRUE(Contains(tree, "value=\"" + value + "\"")) << tree;
    }
};

} // namespace

TEST_F(QuobeConfigurations, AnOptionChangedInThePropertiesIsKeptAcrossRuns)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("One")}, wxT("One"));
    ASSERT_TRUE(program);
    std::string tree = OpenProperties(*program);
    ASSERT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    // Only the pages that exist: no empty page is offered.
    EXPECT_TRUE(Contains(tree, "window wxTreeCtrl name=\"treeCtrl\"")) << tree;
    EXPECT_TRUE(Contains(tree, "item \"Configurations\"")) << tree;
    EXPECT_TRUE(Contains(tree, "items=\"Default\" selected=0")) << tree;
    ASSERT_NO_FATAL_FAILURE(SetOption(*program, "Book file name", "%FILENAME%_phone"));
    Screenshot("configurations-page.png");
    tree = WindowTree(*program);
    Click(LineWith(tree, {"window wxButton", "label=\"OK\""}).empty()
              ? LineWith(tree, {"window wxButton", "OK\""})
              : LineWith(tree, {"window wxButton", "label=\"OK\""}));
    tree = WaitWithout(*program, "top qbProjectPropertiesDialog");
    ASSERT_FALSE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData stored;
    ASSERT_TRUE(StoredProjectData(path, stored));
    ASSERT_GT(stored.m_configurations.GetCount(), 0);
    EXPECT_EQ("%FILENAME%_phone", stored.m_configurations.GetItem(0)->GetString("Book file name"));

    // A new run shows the kept value in the grid.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Book - Quobe"), "Book - Quobe") << again->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"One\""), "item \"One\""));
    tree = OpenProperties(*again);
    ASSERT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    Xdo({"type", "--delay", "20", "Book file name"});
    tree = WaitForTreeLine(*again, "value=\"%FILENAME%_phone\"");
    EXPECT_TRUE(Contains(tree, "row=\"Book file name\" value=\"%FILENAME%_phone\"")) << tree;
    Xdo({"key", "Escape"});
    WaitWithout(*again, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}
