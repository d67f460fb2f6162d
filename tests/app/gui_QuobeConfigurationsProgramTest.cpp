// Build configurations in the real program: an option changed in the project properties is kept
// across runs, and configurations travel between projects as "*.configs" files byte for byte.
#include "QuobeProgramDriver.h"

#include "project/qbBuildConfiguration.h"

using namespace quobe::test::program;

namespace {

// The lines below the one starting with the prefix, as one text.
std::string LinesBelowJoined(const std::string& tree, const std::string& prefix)
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, prefix))
        text += line + "\n";
    return text;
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
        // The dialog opens on its first page, or the one last shown: go to the configurations.
        // The dialog's own page list: the help palette has a "Configurations" item of its own.
        const std::string page =
            LineWithAll(LinesBelowJoined(tree, "top qbProjectPropertiesDialog"), {"item \"Configurations\"", " at="});
        if (page.empty())
            return tree;
        Click(page);
        for (int i = 0; i < 40; ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(LinesBelowJoined(tree, "top qbProjectPropertiesDialog"),
                             {"window wxListBox", "onscreen=1"})
                     .empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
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
        const std::string row = LineWithAll(tree, {"window wxPropertyGridEx", "row=\"" + label + "\""});
        ASSERT_FALSE(row.empty()) << tree;
        // The chosen row's value, where the probe says it is.
        const std::string point = row.substr(row.find(" value-at=") + 10);
        Xdo({"mousemove", "--sync", point.substr(0, point.find(',')),
             point.substr(point.find(',') + 1, point.find_first_of(" \n") - point.find(',') - 1)});
        Xdo({"click", "1"});
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "--delay", "20", value});
        Xdo({"key", "Return"});
        const std::string shown = "row=\"" + label + "\" value=\"" + value + "\"";
        tree = WaitForTreeLine(program, shown);
        ASSERT_TRUE(Contains(tree, shown)) << tree;
    }

    // Clicks the picture button known by its tooltip.
    void ClickButtonTipped(ChildProcess& program, const std::string& tip)
    {
        const std::string line =
            LineWithAll(WaitForTreeLine(program, "tip=\"" + tip + "\""), {"tip=\"" + tip + "\""});
        ASSERT_FALSE(line.empty()) << "no button " << tip;
        Click(line);
    }

    // Closes the properties with their OK button, saves the project and ends the program.
    void AcceptSaveAndClose(ChildProcess& program)
    {
        const std::string tree = WindowTree(program);
        Click(LineWithAll(LinesBelowJoined(tree, "top qbProjectPropertiesDialog"),
                          {"window wxButton", "OK\""}));
        ASSERT_FALSE(
            Contains(WaitWithout(program, "top qbProjectPropertiesDialog"), "top qbProjectPropertiesDialog"));
        ASSERT_TRUE(TypeInProgram(program, "ctrl+s"));
        ASSERT_TRUE(ProbeRequest(program, "close", ""));
        EXPECT_TRUE(program.WaitForExit(30)) << program.Output();
        EXPECT_EQ(0, program.Status()) << program.Output();
    }
};

std::string FileBytes(const wxString& path)
{
    std::ifstream in(Utf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Configurations saved to a file with the properties' export button, through the toolkit's file
// dialog, are the writer's bytes; imported into another project with the import button they become
// that project's configurations, byte for byte the same when written out again.
TEST_F(QuobeConfigurations, ConfigurationsTravelBetweenProjectsAsAFile)
{
    const wxString source = folder.File("work/Source.quobe");
    const wxString exported = folder.File("work/Phone and default.configs");
    auto program = StartOnSection(source, {wxT("One")}, wxT("One"), [](qbProject& project) {
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        qbBuildConfiguration phone(*configurations.GetItem(0));
        phone.SetName(wxT("Phone"));
        phone.SetDescription(wxT("Small screens"));
        phone.SetBookFileName(wxT("%FILENAME%_phone"));
        configurations.AddConfiguration(phone);
    });
    ASSERT_TRUE(program);
    std::string tree = OpenProperties(*program);
    ASSERT_TRUE(Contains(tree, "items=\"Default|Phone\"")) << tree;
    ASSERT_NO_FATAL_FAILURE(ClickButtonTipped(*program, "Save configuration(s) to a file."));
    // Which configurations: both are ticked to begin with.
    tree = WaitForTreeLine(*program, "top wxMultipleChoiceDialog");
    ASSERT_TRUE(Contains(tree, "ticked=\"0,1\"")) << tree;
    Click(LineWithAll(LinesBelowJoined(tree, "top wxMultipleChoiceDialog"),
                      {"window wxButton", "label=\"OK\""}));
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*program, "Choose a configurations file", Utf8(exported)));
    Screenshot("configurations-exported.png");
    // Cancel: the export is done already and nothing else changed.
    tree = WindowTree(*program);
    Click(LineWithAll(LinesBelowJoined(tree, "top qbProjectPropertiesDialog"),
                      {"window wxButton", "Cancel\""}));
    tree = WaitWithout(*program, "top qbProjectPropertiesDialog");
    ASSERT_FALSE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ(0, program->Status()) << program->Output();

    // The file holds the project's two configurations exactly as the writer writes them.
    ASSERT_TRUE(wxFileName::FileExists(exported));
    qbQuobeProjectData stored;
    ASSERT_TRUE(StoredProjectData(source, stored));
    const wxString expected = folder.File("work/expected.configs");
    ASSERT_TRUE(stored.m_configurations.SaveFile(expected));
    EXPECT_EQ(FileBytes(expected), FileBytes(exported));
    qbBuildConfigurations read;
    ASSERT_TRUE(read.LoadFile(exported));
    ASSERT_EQ(2, read.GetCount());
    EXPECT_EQ("Phone", read.GetItem(1)->GetName());
    EXPECT_EQ("%FILENAME%_phone", read.GetItem(1)->GetString("Book file name"));

    // Another project takes them in with the import button.
    const wxString target = folder.File("work/Target.quobe");
    UseProbe(wxT("probe-target.txt"));
    auto other = StartOnSection(target, {wxT("Two")}, wxT("Two"));
    ASSERT_TRUE(other);
    tree = OpenProperties(*other);
    ASSERT_TRUE(Contains(tree, "items=\"Default\"")) << tree;
    ASSERT_NO_FATAL_FAILURE(ClickButtonTipped(*other, "Import configuration(s) from a file."));
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*other, "Choose a Quobe configurations file", Utf8(exported)));
    // Every configuration the project had is in the file: no merge question, the list is the file's.
    tree = WaitForTreeLine(*other, "items=\"Default|Phone\"");
    Screenshot("configurations-imported.png");
    ASSERT_TRUE(Contains(tree, "items=\"Default|Phone\"")) << tree;
    ASSERT_NO_FATAL_FAILURE(AcceptSaveAndClose(*other));

    qbQuobeProjectData taken;
    ASSERT_TRUE(StoredProjectData(target, taken));
    const wxString again = folder.File("work/again.configs");
    ASSERT_TRUE(taken.m_configurations.SaveFile(again));
    EXPECT_EQ(FileBytes(exported), FileBytes(again));
}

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
    Click(LineWithAll(tree, {"window wxButton", "label=\"OK\""}).empty()
              ? LineWithAll(tree, {"window wxButton", "OK\""})
              : LineWithAll(tree, {"window wxButton", "label=\"OK\""}));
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
    tree = WaitForTreeLine(*again, "row=\"Book file name\" value=\"%FILENAME%_phone\"");
    EXPECT_TRUE(Contains(tree, "row=\"Book file name\" value=\"%FILENAME%_phone\"")) << tree;
    Xdo({"key", "Escape"});
    tree = WaitWithout(*again, "top qbProjectPropertiesDialog");
    ASSERT_FALSE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// The add button's dialog says what it adds.
TEST_F(QuobeConfigurations, TheAddButtonOpensANewConfigurationDialog)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("One")}, wxT("One"));
    ASSERT_TRUE(program);
    std::string tree = OpenProperties(*program);
    ASSERT_TRUE(Contains(tree, "items=\"Default\"")) << tree;
    ASSERT_NO_FATAL_FAILURE(ClickButtonTipped(*program, "Add a configuration."));
    tree = WaitForTreeLine(*program, "top qbNewConfigurationDialog");
    Screenshot("new-configuration-dialog.png");
    const std::string dialog = LineStarting(tree, "top qbNewConfigurationDialog");
    EXPECT_TRUE(Contains(dialog, "title=\"New Configuration\"")) << tree;
    Xdo({"search", "--name", "^New Configuration$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});
    tree = WaitWithout(*program, "top qbNewConfigurationDialog");
    ASSERT_FALSE(Contains(tree, "top qbNewConfigurationDialog")) << tree;
    // The key goes to the dialog underneath once the window manager has made it active again.
    Xdo({"search", "--name", "^Project Properties$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});
    tree = WaitWithout(*program, "top qbProjectPropertiesDialog");
    ASSERT_FALSE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
