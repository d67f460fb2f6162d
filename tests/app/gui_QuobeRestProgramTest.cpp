// A project left alone in the real program: nothing wakes the program while nothing waits on the
// clock, yet a change typed and then left alone is still auto-saved once the interval is over.
#include "QuobeProgramDriver.h"

#include <wx/wxsqlite3.h>

using namespace quobe::test::program;

namespace {

class RestProgramTest : public QuobeUserPath
{
protected:
    // Whether the project file holds an auto-save; false while the program holds the file locked.
    bool HasAutoSave() const
    {
        try {
            wxSQLite3Database database;
            database.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
            wxSQLite3ResultSet row = database.ExecuteQuery("SELECT HasAutoSave FROM ProjectVariables;");
            return row.NextRow() && row.GetInt(0) == 1;
        } catch (const wxSQLite3Exception&) {
            return false;
        }
    }

    const wxString path = folder.File("work/Resting.quobe");
};

// The probe runs quietly, so that only the program's own timers wake it: a word typed by keys, the
// focus taken out of the text, then nobody touches the program, and the auto-save of one minute
// comes by itself.
TEST_F(RestProgramTest, AWordTypedAndLeftAloneIsAutoSavedWithNobodyTouchingTheProgram)
{
    WriteUserConfig("[General]\nAutoSave=1\nAutoSaveInterval=1\n");
    auto program = StartOnSection(path, {wxT("Arrival"), wxT("Departure")}, wxT("Arrival"), nullptr,
                                  {{"QUOBE_PROBE_QUIET", "1"}});
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    PressKeys({"type", "--delay", "60", "Rain"});
    EXPECT_FALSE(HasAutoSave()) << "saved before its interval";
    // The editor's blinking caret would wake the program by itself: the pointer goes to the
    // navigator's empty part, and a click there takes the keyboard focus away from the text.
    const auto point = ClickPoint(LineWithAll(WindowTree(*program), {"window wxTreeCtrl", "onscreen=1"}));
    ASSERT_FALSE(point.first.empty()) << WindowTree(*program);
    Xdo({"mousemove", "--sync", point.first, point.second});
    Xdo({"click", "1"});
    bool saved = false;
    for (int i = 0; i < 200 && program->IsRunning() && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        saved = HasAutoSave();
    }
    Screenshot("rest-after-auto-save.png");
    EXPECT_TRUE(saved) << "no auto-save within 100 s of a minute's interval\n" << program->Output();
    // An auto-save keeps the changes to be saved.
    EXPECT_EQ("Resting * - Quobe - [Arrival *]", MainWindowTitle(program->Pid()));

    // Ctrl+S saves for good; the program asks nothing on closing.
    PressKeys({"key", "--delay", "60", "ctrl+s"});
    bool stored = false;
    for (int i = 0; i < 60 && !stored; ++i) {
        stored = StoredSectionText(path, wxT("Arrival")).Contains(wxT("Rain"));
        if (!stored)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_TRUE(stored) << Utf8(StoredSectionText(path, wxT("Arrival")));
    EXPECT_EQ("Resting - Quobe - [Arrival]", WaitForTitle(*program, "Resting - Quobe - [Arrival]"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
