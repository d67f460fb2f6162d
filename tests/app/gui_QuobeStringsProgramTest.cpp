// The project's string tables in the real program: F4, the Strings page (it fits a screen of 1024
// by 768), a string added and given its value there, OK, Ctrl+S; the saved project holds it, and
// the program started again shows it on the same page, with the Find & Replace page beside it.
#include "QuobeProgramDriver.h"

#include "ui/wxStringTable.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

std::string DialogLines(const std::string& tree)
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, "top qbProjectPropertiesDialog"))
        text += line + "\n";
    return text;
}

// Clicks the tab of that title on the notebook line that lists it.
void ClickTab(const std::string& tree, const std::string& title)
{
    const std::string tabs = LineWithAll(tree, {"window wxNotebook", "onscreen=1", title + ":"});
    ASSERT_FALSE(tabs.empty()) << tree;
    std::istringstream at(tabs.substr(tabs.find(title + ":") + title.size() + 1));
    int x = 0;
    int y = 0;
    char comma = 0;
    at >> x >> comma >> y;
    Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    Xdo({"click", "1"});
}

class QuobeStringsPath : public QuobeUserPath
{
protected:
    // F4, then the dialog's own Strings page; answers the tree once the page is on the screen.
    std::string OpenStringsPage(ChildProcess& program)
    {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        EXPECT_TRUE(WaitForFocusedWindowTitled(program, "Project Properties")) << tree;
        tree = WindowTree(program);
        const std::string page = LineWithAll(DialogLines(tree), {"item \"Strings\"", " at="});
        EXPECT_FALSE(page.empty()) << tree;
        if (page.empty())
            return tree;
        ClickAt(page);
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(DialogLines(tree), {"tip=\"Add a string.\"", "onscreen=1"}).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }
};

} // namespace

TEST_F(QuobeStringsPath, AStringAddedOnTheStringsPageIsSavedAndShownAgainAfterReopening)
{
    const wxString path = folder.File("work/Names.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("One")}, [](qbProject& project) {
        wxStringTable names(wxT("Names"));
        names.SetString(wxT("Hero"), wxT("Ann"));
        project.GetProjectData().m_stringTables.AddTable(names);
        project.SetModified(true);
    }));
    auto program = StartProbed({"Names.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Names - Quobe"), "Names - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"One\""), "item \"One\""));

    std::string tree = OpenStringsPage(*program);
    std::string dialog = DialogLines(tree);
    ASSERT_FALSE(LineWithAll(dialog, {"tip=\"Add a string.\"", "onscreen=1"}).empty()) << tree;
    const std::string top = TreeFrom(tree, "top qbProjectPropertiesDialog");
    std::istringstream geometry(top.substr(top.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    EXPECT_LE(width, 1024) << LineStarting(tree, "top qbProjectPropertiesDialog");
    EXPECT_LE(height, 768) << LineStarting(tree, "top qbProjectPropertiesDialog");
    Screenshot("strings-page.png");

    ClickAt(LineWithAll(dialog, {"tip=\"Add a string.\""}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New String")) << WindowTree(*program);
    Xdo({"type", "--delay", "40", "Villain"});
    Xdo({"key", "Return"});
    // The new string is selected; its value is typed into the row's editor.
    tree = WaitForTreeLine(*program, "row=\"Villain\" value=\"\"");
    dialog = DialogLines(tree);
    const std::string editor = LineWithAll(dialog, {"window wxTextCtrl", "field=\"\"", "onscreen=1"});
    ASSERT_FALSE(editor.empty()) << tree;
    ClickAt(editor);
    Xdo({"type", "--delay", "40", "Bo the Bold"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "row=\"Villain\" value=\"Bo the Bold\"");
    ASSERT_TRUE(Contains(tree, "row=\"Villain\" value=\"Bo the Bold\"")) << tree;
    Screenshot("strings-page-edited.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    ASSERT_EQ(WaitForTitle(*program, "Names - Quobe"), "Names - Quobe") << "saved";
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const wxStringTable* stored = data.m_stringTables.FindTable(wxT("Names"));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(wxT("Bo the Bold"), stored->GetString(wxT("Villain")));
    EXPECT_EQ(wxT("Ann"), stored->GetString(wxT("Hero")));

    // Started again: the page opens on the table chosen and its grid holds both strings, in order.
    program = StartProbed({"Names.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Names - Quobe"), "Names - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"One\""), "item \"One\""));
    tree = OpenStringsPage(*program);
    dialog = DialogLines(tree);
    const std::string grid = LineWithAll(dialog, {"window wxPropertyGridEx", "onscreen=1"});
    ASSERT_FALSE(grid.empty()) << tree;
    const auto [gridWidth, gridHeight] = Size(grid);
    const auto [centreX, centreY] = ClickPoint(grid);
    ASSERT_FALSE(centreX.empty()) << grid;
    // The first row's name, just below the grid's top edge.
    Xdo({"mousemove", "--sync", std::to_string(std::stoi(centreX) - gridWidth / 2 + 40),
         std::to_string(std::stoi(centreY) - gridHeight / 2 + 10)});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "row=\"Hero\" value=\"Ann\"");
    ASSERT_TRUE(Contains(tree, "row=\"Hero\" value=\"Ann\"")) << tree;
    // The second row lies one row height further down: the first row's middle gives the height.
    const std::string shown = LineWithAll(DialogLines(tree), {"row=\"Hero\"", "value-at="});
    const std::string valueAt = shown.substr(shown.find("value-at=") + 9);
    const int firstMiddle = std::stoi(valueAt.substr(valueAt.find(',') + 1));
    const int gridTop = std::stoi(centreY) - gridHeight / 2;
    Xdo({"mousemove", "--sync", std::to_string(std::stoi(centreX) - gridWidth / 2 + 40),
         std::to_string(firstMiddle + 2 * (firstMiddle - gridTop))});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "row=\"Villain\" value=\"Bo the Bold\"");
    ASSERT_TRUE(Contains(tree, "row=\"Villain\" value=\"Bo the Bold\"")) << tree;
    Screenshot("strings-page-reopened.png");
    // The Find & Replace page beside it holds the project's own presets only.
    ClickAt(LineWithAll(DialogLines(tree), {"item \"Find & Replace\"", " at="}));
    tree = WaitForTreeLine(*program, "label=\"Find and Replace presets\" shown=1 onscreen=1");
    ASSERT_TRUE(Contains(tree, "label=\"Find and Replace presets\" shown=1 onscreen=1")) << tree;
    Screenshot("find-presets-page.png");
    // The bibliography's lists with their commands, on the Indexes page; the dialog still fits.
    ClickAt(LineWithAll(DialogLines(tree), {"item \"Indexes\"", " at="}));
    tree = WaitForTreeLine(*program, "Bibliography:");
    ClickTab(DialogLines(tree), "Bibliography");
    tree = WaitForTreeLine(*program, "label=\"Generate Bibliography &Now\" shown=1 onscreen=1");
    ClickTab(DialogLines(tree), "Entries");
    tree = WaitForTreeLine(*program, "label=\"&From Word\" shown=1 onscreen=1");
    ASSERT_TRUE(Contains(tree, "label=\"&From Word\" shown=1 onscreen=1")) << tree;
    EXPECT_TRUE(Contains(tree, "Internal Database (0 items)")) << tree;
    Screenshot("bibliography-entries.png");
    ClickTab(DialogLines(tree), "Formatting Templates");
    tree = WaitForTreeLine(*program, "tip=\"Exports the selected template to an XML file.\"");
    Screenshot("bibliography-templates.png");
    const std::string shownDialog = TreeFrom(tree, "top qbProjectPropertiesDialog");
    std::istringstream size(shownDialog.substr(shownDialog.find("geometry ") + 9));
    size >> width >> by >> height;
    EXPECT_LE(width, 1024) << LineStarting(tree, "top qbProjectPropertiesDialog");
    EXPECT_LE(height, 768) << LineStarting(tree, "top qbProjectPropertiesDialog");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
