// Reading aloud in the real program: a section read from the caret with the Read Selection key,
// eSpeak seen running as the program's child, and read again once it has ended.
#include "QuobeProgramDriver.h"

#include <wx/dir.h>

using namespace quobe::test::program;

namespace {

// The running children of the process whose command line names the program.
int ChildrenOf(pid_t pid, const std::string& program)
{
    int count = 0;
    wxDir proc("/proc");
    wxString name;
    for (bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = proc.GetNext(&name)) {
        long child = 0;
        if (!name.ToLong(&child))
            continue;
        const std::string stat = ReadText("/proc/" + Utf8(name) + "/stat");
        const size_t close = stat.rfind(')');
        long parent = 0;
        char state = 0;
        if (close == std::string::npos ||
            sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) != 2 || parent != pid || state == 'Z')
            continue;
        std::string command = ReadText("/proc/" + Utf8(name) + "/cmdline");
        if (Contains(command, program))
            ++count;
    }
    return count;
}

// Polled often: without a sound card eSpeak ends within moments of its start.
bool WaitForChildren(pid_t pid, const std::string& program, int count, int seconds = 15)
{
    for (int i = 0; i < seconds * 200; ++i) {
        if (ChildrenOf(pid, program) == count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

class QuobeSpeechPath : public QuobeUserPath
{
};

TEST_F(QuobeSpeechPath, ASectionIsReadAloudFromTheCaretByESpeak)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    std::string text;
    for (int i = 0; i < 2; ++i)
        text += "The rain kept on falling over the quiet town while everybody slept. ";
    ASSERT_TRUE(TypeInProgram(*program, text));
    Xdo({"key", "ctrl+Home"});

    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 1)) << "eSpeak did not start";
    Screenshot("speech-reading.png");
    // Without a sound card eSpeak ends at once; the test of the reading functions shows Stop
    // ending a program that speaks on.
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 0)) << "eSpeak did not end";
    Xdo({"key", "--delay", "150", "alt+b", "Up", "Up", "Right"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("speech-menu-after.png");
    Xdo({"key", "Escape", "Escape"});
    // Read again: the same key starts it anew.
    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 1)) << "eSpeak did not start again";
    EXPECT_TRUE(program->IsRunning());
    program->Kill();
}
