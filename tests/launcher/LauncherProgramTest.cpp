// Runs the real quobe_launcher on small shell scripts that record, in one log
// file, when they start and end and which arguments they got.
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using quobe::test::ChildOptions;
using quobe::test::ChildProcess;
using quobe::test::TempDir;
using Lines = std::vector<std::string>;

std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

bool FileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

Lines ReadLines(const std::string& path)
{
    Lines lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Contains(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool WaitForLine(const std::string& log, const std::string& line)
{
    for (int i = 0; i < 2000; ++i) {
        if (Contains(ReadLines(log), line))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Single quotes for the scripts we write; our test paths hold none.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

void WriteScript(const std::string& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
}

// A program that logs "start <how it was called>", one "arg <value>" per
// argument, then does `middle`, then logs "end <how it was called>".
void WriteRecorder(const std::string& path, const std::string& log, const std::string& middle = std::string())
{
    const std::string to = " >> " + Quoted(log) + "\n";
    WriteScript(path, "printf 'start %s\\n' \"$0\"" + to + "for a in \"$@\"; do printf 'arg %s\\n' \"$a\"" +
                          to + "done\n" + middle + "\nprintf 'end %s\\n' \"$0\"" + to);
}

// Blocks until the file exists, for at most ten seconds.
std::string WaitForFile(const std::string& path)
{
    return "i=0; while [ ! -e " + Quoted(path) + " ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done";
}

struct LauncherRun
{
    bool exited = false;
    std::string errors;
};

// Runs the launcher without a display, in `folder`, its errors into a file;
// `environment` adds to or replaces our own environment.
LauncherRun RunLauncher(const TempDir& folder, const std::vector<std::string>& arguments,
                        const std::map<std::string, std::string>& environment = {})
{
    LauncherRun run;
    ChildOptions options;
    options.environment = environment;
    options.removed = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.folder = Utf8(folder.Path());
    options.output = Utf8(folder.File(wxT("launcher-errors.txt")));
    ChildProcess launcher(quobe::test::BuiltProgramPath("launcher", "quobe_launcher"), arguments, options);
    run.exited = launcher.WaitForExit(20);
    launcher.Kill();
    run.errors = launcher.Output();
    return run;
}

class LauncherProgram : public testing::Test
{
protected:
    // A folder searched before the system's when a test sets PATH to `path`.
    void MakeBin() { mkdir(bin.c_str(), 0755); }

    TempDir folder;
    const std::string dir = Utf8(folder.Path());
    const std::string log = dir + "/log.txt";
    const std::string bin = dir + "/bin";
    const std::string path = bin + ":/usr/bin:/bin";
};

TEST_F(LauncherProgram, WithoutArgumentsDoesNothing)
{
    const LauncherRun run = RunLauncher(folder, {});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.errors, "");
}

TEST_F(LauncherProgram, WaitsForEachProgramButTheLast)
{
    const std::string release = dir + "/release";
    const std::string first = dir + "/first";
    const std::string second = dir + "/second";
    const std::string last = dir + "/last";
    // Were a program not waited for, the next would start within its pause.
    WriteRecorder(first, log, "sleep 0.3");
    WriteRecorder(second, log, "sleep 0.3");
    WriteRecorder(last, log, WaitForFile(release));

    const LauncherRun run = RunLauncher(folder, {first + "+a", second + "+b", last + "+c"});

    // The launcher has ended although the last program is still running.
    EXPECT_TRUE(run.exited);
    EXPECT_TRUE(WaitForLine(log, "arg c"));
    EXPECT_FALSE(Contains(ReadLines(log), "end " + last));
    EXPECT_EQ(run.errors, "");

    std::ofstream(release) << "";
    EXPECT_TRUE(WaitForLine(log, "end " + last));
    EXPECT_EQ(ReadLines(log), (Lines{"start " + first, "arg a", "end " + first, "start " + second, "arg b",
                                     "end " + second, "start " + last, "arg c", "end " + last}));
}

TEST_F(LauncherProgram, ArgumentsArriveAsTheyWereWritten)
{
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        unlink(log.c_str());
        const std::string programs = dir + "/my programs \u00c4rger " + locale;
        mkdir(programs.c_str(), 0755);
        // The uninstaller's name is given as it is, ".exe" and all.
        const std::string uninstaller = programs + "/unins000.exe";
        WriteRecorder(uninstaller, log);

        const std::string argument = uninstaller + "+/SUPPRESSMSGBOXES+/SILENT+\"two+words\"+\"$(touch+" +
                                     dir + "/made-by-shell)\"+;+touch+" + dir +
                                     "/made-after-semicolon+`id`+>redirected+|+" +
                                     "&&+*+~+$HOME+\u00e9t\u00e9";
        const LauncherRun run = RunLauncher(folder, {argument}, {{"LC_ALL", locale}});
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.errors, "");
        ASSERT_TRUE(WaitForLine(log, "end " + uninstaller));

        EXPECT_EQ(ReadLines(log), (Lines{"start " + uninstaller, "arg /SUPPRESSMSGBOXES", "arg /SILENT",
                                         "arg two words", "arg $(touch " + dir + "/made-by-shell)", "arg ;",
                                         "arg touch", "arg " + dir + "/made-after-semicolon", "arg `id`",
                                         "arg >redirected", "arg |", "arg &&", "arg *", "arg ~", "arg $HOME",
                                         "arg \u00e9t\u00e9", "end " + uninstaller}));
        EXPECT_FALSE(FileExists(dir + "/made-by-shell"));
        EXPECT_FALSE(FileExists(dir + "/made-after-semicolon"));
        EXPECT_FALSE(FileExists(dir + "/redirected"));
    }
}

TEST_F(LauncherProgram, ProgramsThatCannotStartAreSkipped)
{
    const std::string failing = dir + "/failing";
    const std::string after = dir + "/after";
    WriteRecorder(failing, log, "exit 3");
    WriteRecorder(after, log);

    const LauncherRun run =
        RunLauncher(folder, {dir + "/missing program+x", "+/SILENT", "", failing, after + "+still+runs"});

    EXPECT_TRUE(run.exited);
    ASSERT_TRUE(WaitForLine(log, "end " + after));
    EXPECT_EQ(ReadLines(log),
              (Lines{"start " + failing, "start " + after, "arg still", "arg runs", "end " + after}));
    // Nobody sees these, but whoever looks into a failed update finds them.
    EXPECT_NE(run.errors.find(dir + "/missing program"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("No program"), std::string::npos) << run.errors;
}

TEST_F(LauncherProgram, NameWithoutFolderIsSearchedOnPath)
{
    MakeBin();
    WriteRecorder(bin + "/recorder", log);
    // Not searched: the current folder.
    WriteRecorder(dir + "/here", log);

    const LauncherRun run = RunLauncher(folder, {"here", "recorder+x"}, {{"PATH", path}});

    EXPECT_TRUE(run.exited);
    ASSERT_TRUE(WaitForLine(log, "end " + bin + "/recorder"));
    EXPECT_EQ(ReadLines(log), (Lines{"start " + bin + "/recorder", "arg x", "end " + bin + "/recorder"}));
    EXPECT_NE(run.errors.find("\"here\""), std::string::npos) << run.errors;
}

TEST_F(LauncherProgram, DocumentIsOpenedWithTheDesktopOpener)
{
    MakeBin();
    const std::string opener = bin + "/xdg-open";
    WriteRecorder(opener, log, "sleep 0.3");
    const std::string document = dir + "/read me.txt";
    std::ofstream(document) << "notes";
    // Relative to the launcher's folder, and looking like an option.
    const std::string dashed = dir + "/-notes";
    mkdir(dashed.c_str(), 0755);
    std::ofstream(dashed + "/plan.txt") << "plan";
    const std::string after = dir + "/after";
    WriteRecorder(after, log);

    const LauncherRun run =
        RunLauncher(folder, {document + "+ignored", dir, "-notes/plan.txt", after}, {{"PATH", path}});

    EXPECT_TRUE(run.exited);
    ASSERT_TRUE(WaitForLine(log, "end " + after));
    EXPECT_EQ(ReadLines(log),
              (Lines{"start " + opener, "arg " + document, "end " + opener, "start " + opener, "arg " + dir,
                     "end " + opener, "start " + opener, "arg ./-notes/plan.txt", "end " + opener,
                     "start " + after, "end " + after}));
}

TEST_F(LauncherProgram, ProgramsDoNotInheritOurCallersOpenFiles)
{
    const std::string program = dir + "/program";
    WriteRecorder(program, log, "[ -e /proc/$$/fd/47 ] && echo inherited >> " + Quoted(log));

    // Left open on purpose, as a careless caller would.
    const int held = open(log.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(dup2(held, 47), 47);
    const LauncherRun run = RunLauncher(folder, {program});
    close(47);
    close(held);

    EXPECT_TRUE(run.exited);
    ASSERT_TRUE(WaitForLine(log, "end " + program));
    EXPECT_FALSE(Contains(ReadLines(log), "inherited"));
}

} // namespace
