// The editor's toolbar and the palette's ribbon follow what the writer does by keys alone, while
// the pointer keeps crossing the window: the program leaves out the idle pass after the pointer's
// motion, and the pass after each key still brings every button up to date.
#include "QuobeProgramDriver.h"

#include <wx/defs.h>

#include <sstream>

using namespace quobe::test::program;

namespace {

// A field of a window tree line: the text between key=" and the next quote.
std::string Quoted(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=\"");
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + key.size() + 3;
    return line.substr(from, line.find('"', from) - from);
}

bool Lists(const std::string& ids, int id)
{
    return Contains("|" + ids + "|", "|" + std::to_string(id) + "|");
}

class ToolStatesProgramTest : public QuobeUserPath
{
protected:
    // The rows of buttons shown with a Cut button: the editor's toolbar, the ribbon's editing row.
    std::vector<std::string> ToolRows(ChildProcess& program)
    {
        std::vector<std::string> rows(2);
        m_tree = WindowTree(program);
        std::istringstream in(m_tree);
        for (std::string line; std::getline(in, line);) {
            if (!Contains(line, "onscreen=1") || !Lists(Quoted(line, "tools"), wxID_CUT))
                continue;
            if (Contains(line, "window wxCustomisableToolBar") && rows[0].empty())
                rows[0] = line;
            else if (Contains(line, "window wxRibbonToolBar") && rows[1].empty())
                rows[1] = line;
        }
        return rows;
    }

    static bool IsGreyed(const std::string& row, int id) { return Lists(Quoted(row, "greyed"), id); }

    // After the input the pointer alone crosses the window for half a second; then one look. The
    // probe wakes no idle time for a look, so only the passes the program ran by itself can have
    // brought the buttons up to date.
    std::vector<std::string> RowsAfterThePointerMoved(ChildProcess& program)
    {
        if (m_anchor.first.empty())
            m_anchor = ClickPoint(ToolRows(program)[0]);
        if (!m_anchor.first.empty()) {
            const int x = std::stoi(m_anchor.first), y = std::stoi(m_anchor.second);
            for (int i = 0; i < 10; ++i) {
                Xdo({"mousemove", std::to_string(x - 300 + (i * 37) % 600), std::to_string(y + (i * 23) % 400)});
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return ToolRows(program);
    }

    void ExpectGreyed(const std::vector<std::string>& rows, int id, bool greyed, const char* why)
    {
        ASSERT_EQ(2u, rows.size());
        EXPECT_FALSE(rows[0].empty()) << "no editor toolbar with Cut\n" << m_tree;
        EXPECT_FALSE(rows[1].empty()) << "no ribbon row with Cut\n" << m_tree;
        for (const std::string& row : rows)
            EXPECT_EQ(greyed, IsGreyed(row, id)) << why << " (tool " << id << ")\n" << row;
    }

    std::string m_tree;
    std::pair<std::string, std::string> m_anchor;
};

TEST_F(ToolStatesProgramTest, CutAndUndoFollowASelectionAndAnUndoMadeByKeys)
{
    const wxString path = folder.File("work/States.quobe");
    // The probe runs quietly: its own polling would otherwise wake the program ten times a second,
    // and its looks would bring passes of their own.
    auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), nullptr,
                                  {{"QUOBE_PROBE_QUIET", "1"}, {"QUOBE_PROBE_DUMP_UNWOKEN", "1"}});
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    ASSERT_TRUE(WaitForActiveMainWindow(*program));

    std::vector<std::string> rows = RowsAfterThePointerMoved(*program);
    ExpectGreyed(rows, wxID_CUT, true, "nothing is selected yet");
    ExpectGreyed(rows, wxID_UNDO, true, "nothing was done yet");

    PressKeys({"type", "--delay", "60", "Rain fell"});
    rows = RowsAfterThePointerMoved(*program);
    ExpectGreyed(rows, wxID_UNDO, false, "typing gives something to undo");
    ExpectGreyed(rows, wxID_CUT, true, "typing selects nothing");

    PressKeys({"key", "--delay", "80", "shift+ctrl+Left"});
    rows = RowsAfterThePointerMoved(*program);
    Screenshot("tool-states-selection.png");
    ExpectGreyed(rows, wxID_CUT, false, "a word selected by keys can be cut");
    ExpectGreyed(rows, wxID_COPY, false, "a word selected by keys can be copied");

    PressKeys({"key", "--delay", "80", "Right"});
    rows = RowsAfterThePointerMoved(*program);
    ExpectGreyed(rows, wxID_CUT, true, "the selection is gone");

    // Undone until nothing is left to undo: the button greys, and Redo can do it all again.
    for (int i = 0; i < 20 && !rows[0].empty() && !IsGreyed(rows[0], wxID_UNDO); ++i) {
        PressKeys({"key", "--delay", "80", "ctrl+z"});
        rows = RowsAfterThePointerMoved(*program);
    }
    Screenshot("tool-states-all-undone.png");
    ExpectGreyed(rows, wxID_UNDO, true, "everything was undone");
    ExpectGreyed(rows, wxID_REDO, false, "what was undone can be done again");

    PressKeys({"key", "--delay", "60", "ctrl+s"});
    EXPECT_EQ("States - Quobe - [Arrival]", WaitForTitle(*program, "States - Quobe - [Arrival]"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
