// The main toolbar's buttons follow what the writer does by keys alone, while the pointer keeps
// crossing the window: the program leaves out the idle pass after the pointer's motion, and the
// pass after each key still brings every button up to date.
#include "QuobeProgramDriver.h"

#include <wx/defs.h>

using namespace quobe::test::program;

namespace {

class ToolStatesProgramTest : public QuobeUserPath
{
protected:
    std::string MainToolbar(ChildProcess& program)
    {
        return LineStarting(WindowTree(program), "window wxToolBar name=\"Main Toolbar\"");
    }

    static bool IsGreyed(const std::string& toolbar, int id)
    {
        return Contains(toolbar, "greyed=\"") && Contains(toolbar.substr(toolbar.find("greyed=\"")),
                                                          "|" + std::to_string(id) + "|");
    }

    // Waits, the pointer moving over the window all the while, until the tool is greyed or not; the
    // toolbar line as last seen.
    std::string WaitForTool(ChildProcess& program, int id, bool greyed)
    {
        std::string toolbar;
        for (int i = 0; i < 50 && program.IsRunning(); ++i) {
            toolbar = MainToolbar(program);
            const auto anchor = ClickPoint(toolbar);
            if (!anchor.first.empty())
                Xdo({"mousemove", std::to_string(std::stoi(anchor.first) - 150 + (i * 37) % 300),
                     std::to_string(std::stoi(anchor.second) + (i * 23) % 300)});
            if (Contains(toolbar, "greyed=\"") && IsGreyed(toolbar, id) == greyed)
                return toolbar;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return toolbar;
    }
};

TEST_F(ToolStatesProgramTest, CutAndUndoFollowASelectionAndAnUndoMadeByKeys)
{
    const wxString path = folder.File("work/States.quobe");
    // The probe runs quietly: its own polling would otherwise wake the program ten times a second.
    auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), nullptr, {{"QUOBE_PROBE_QUIET", "1"}});
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    ASSERT_TRUE(WaitForActiveMainWindow(*program));

    std::string toolbar = WaitForTool(*program, wxID_CUT, true);
    ASSERT_TRUE(IsGreyed(toolbar, wxID_CUT)) << "nothing is selected yet\n" << toolbar;
    ASSERT_TRUE(IsGreyed(toolbar, wxID_UNDO)) << "nothing was done yet\n" << toolbar;

    PressKeys({"type", "--delay", "60", "Rain fell"});
    toolbar = WaitForTool(*program, wxID_UNDO, false);
    EXPECT_FALSE(IsGreyed(toolbar, wxID_UNDO)) << "typing gives something to undo\n" << toolbar;
    EXPECT_TRUE(IsGreyed(toolbar, wxID_CUT)) << toolbar;

    PressKeys({"key", "--delay", "80", "shift+ctrl+Left"});
    toolbar = WaitForTool(*program, wxID_CUT, false);
    Screenshot("tool-states-selection.png");
    EXPECT_FALSE(IsGreyed(toolbar, wxID_CUT)) << "a word selected by keys can be cut\n" << toolbar;
    EXPECT_FALSE(IsGreyed(toolbar, wxID_COPY)) << toolbar;

    PressKeys({"key", "--delay", "80", "Right"});
    toolbar = WaitForTool(*program, wxID_CUT, true);
    EXPECT_TRUE(IsGreyed(toolbar, wxID_CUT)) << "the selection is gone\n" << toolbar;

    // Undone until nothing is left to undo: the button greys.
    for (int i = 0; i < 20 && !IsGreyed(toolbar, wxID_UNDO); ++i) {
        PressKeys({"key", "--delay", "80", "ctrl+z"});
        toolbar = WaitForTool(*program, wxID_UNDO, true);
    }
    Screenshot("tool-states-all-undone.png");
    EXPECT_TRUE(IsGreyed(toolbar, wxID_UNDO)) << "everything was undone\n" << toolbar;
    EXPECT_FALSE(IsGreyed(toolbar, wxID_REDO)) << "what was undone can be done again\n" << toolbar;

    PressKeys({"key", "--delay", "60", "ctrl+s"});
    EXPECT_EQ("States - Quobe - [Arrival]", WaitForTitle(*program, "States - Quobe - [Arrival]"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
