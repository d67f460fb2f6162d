// Reading aloud in the real program: the writer selects text in the editor and asks for it to be
// read; eSpeak NG runs as the program's child with that text.
#include "QuobeProgramDriver.h"

#include "foundation/OutsidePrograms.h"

#include <wx/dir.h>
#include <wx/ffile.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace quobe::test::program;

namespace {

// The espeak-ng processes whose parent is the process, found in the process table.
std::vector<std::string> SpeechChildren(pid_t parent)
{
    std::vector<std::string> found;
    wxDir proc("/proc");
    wxString entry;
    for (bool more = proc.IsOpened() && proc.GetFirst(&entry, wxEmptyString, wxDIR_DIRS); more;
         more = proc.GetNext(&entry)) {
        long pid = 0;
        if (!entry.ToLong(&pid))
            continue;
        std::ifstream status(("/proc/" + entry + "/status").ToStdString());
        std::string line, name;
        long ppid = -1;
        while (std::getline(status, line)) {
            if (line.rfind("Name:", 0) == 0)
                name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.rfind("PPid:", 0) == 0)
                ppid = std::stol(line.substr(5));
        }
        if (name == "espeak-ng" && ppid == parent) {
            std::ifstream command(("/proc/" + entry + "/cmdline").ToStdString());
            std::string arguments((std::istreambuf_iterator<char>(command)), std::istreambuf_iterator<char>());
            std::replace(arguments.begin(), arguments.end(), '\0', ' ');
            found.push_back(arguments);
        }
    }
    return found;
}

} // namespace

// Book > Speech > Read Selection's key with the chapter's text selected: espeak-ng runs, started by
// the program, with its text in a file of speech markup.
TEST_F(QuobeUserPath, ReadSelectionStartsESpeakWithTheSelectedText)
{
    if (FindProgramInPath("espeak-ng").empty())
        GTEST_SKIP() << "espeak-ng is not installed (Debian package espeak-ng)";
    // No sound card here: a null output lets eSpeak NG speak (at its own pace) instead of giving up.
    wxFileName::Mkdir(folder.File("home"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(Utf8(folder.File("home/.asoundrc"))) << "pcm.!default { type null }\n";
    wxString text;
    for (int i = 0; i < 400; ++i)
        text << wxT("The gate was open and the path was wide, and roses grew along the old stone wall. ");
    const wxString path = folder.File("work/Spoken.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [&text](qbProject& project) {
        StoreHeadingAndText(project, wxT("Chapter"), text);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+a"));
    Xdo({"key", "--clearmodifiers", "ctrl+alt+k"});
    std::vector<std::string> speaking;
    for (int i = 0; i < 500 && speaking.empty(); ++i) {
        speaking = SpeechChildren(program->Pid());
        if (speaking.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(speaking.empty()) << program->Output();
    Screenshot("read-selection-speaking.png");
    // The text went as speech markup in a file, never as an argument.
    EXPECT_TRUE(Contains(speaking[0], " -m ")) << speaking[0];
    EXPECT_FALSE(Contains(speaking[0], "roses")) << speaking[0];
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    AnswerMessages("no");
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
