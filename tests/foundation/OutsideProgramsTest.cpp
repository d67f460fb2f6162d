/*
 * Runs real programs such as sh, seq and echo and checks the text, line arrays and exit status
 * that come back. Splitting a command line is tested alone first, then runs that hand their output
 * to the caller, then RunCommandOrScript, whose lines reach the LogWindowLines fixture through the
 * writer it installs.
 */
#include "foundation/OutsidePrograms.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

TEST(OutsideProgramsTest, CommandLinesSplitWithTheToolkitsQuotingRules)
{
    // Quotes and a backslash keep blanks inside one argument, while shell syntax stays plain text:
    // $(z) arrives as the argument $(z).
    const struct
    {
        const char* command;
        std::vector<wxString> arguments;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"prog \"two words\" 'single quoted'", {"prog", "two words", "single quoted"}},
        {"prog a\\ b", {"prog", "a b"}},
        {"prog \"x;rm -rf y\" $(z) `w` a|b", {"prog", "x;rm -rf y", "$(z)", "`w`", "a|b"}},
        {"  prog   ", {"prog"}},
    };
    for (const auto& c : cases) {
        const wxArrayString arguments = SplitCommandLine(c.command);
        EXPECT_EQ(c.arguments, std::vector<wxString>(arguments.begin(), arguments.end())) << c.command;
    }
}

TEST(OutsideProgramsTest, CapturedRunsGiveOutputThenErrorsAndTheExitStatus)
{
    wxString messages = "before\n";
    wxArrayString lines;
    int status = 0;
    // True means that the program ran, not that it succeeded: this one exits with 3.
    EXPECT_TRUE(RunCommandCaptured("sh -c 'echo one; echo err >&2; echo two; exit 3'", "failed", messages,
                                   &lines, &status));
    // err comes last although the script writes it between one and two, and the text is appended
    // to "before".
    EXPECT_EQ("before\none\ntwo\nerr\n", messages);
    EXPECT_EQ((std::vector<wxString>{"one", "two", "err"}),
              std::vector<wxString>(lines.begin(), lines.end()));
    EXPECT_EQ(3, status);

    messages.clear();
    EXPECT_FALSE(
        RunCommandCaptured("/no/such/program --flag", "Could not run it.", messages, nullptr, &status));
    EXPECT_EQ("Could not run it.\n", messages);
    EXPECT_EQ(-1, status);
    messages.clear();
    EXPECT_FALSE(RunCommandCaptured("no-such-program-anywhere", "", messages));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(RunCommandCaptured("", "", messages));
}

// A quick query is waited for without the event loop: its output still comes back whole, even
// past what a pipe holds, with its errors apart and its status.
TEST(OutsideProgramsTest, AQuickQueryGivesItsWholeOutputErrorsAndStatus)
{
    for (const bool quick : {false, true}) {
        wxArrayString output, errors;
        // The 0 turns off wxSplit's escape character, so the script passes through unchanged as
        // the third argument.
        const wxArrayString arguments = wxSplit("sh|-c|seq 1 200000; echo err >&2; exit 2", '|', 0);
        EXPECT_EQ(2, RunArgumentsCaptured(arguments, output, errors, quick)) << quick;
        // The numbers alone take 1,288,895 bytes, against the 65,536 a Linux pipe holds by
        // default.
        ASSERT_EQ(200000u, output.size()) << quick;
        EXPECT_EQ("1", output.front());
        EXPECT_EQ("200000", output.back());
        EXPECT_EQ((std::vector<wxString>{"err"}), std::vector<wxString>(errors.begin(), errors.end()));
    }
}

TEST(OutsideProgramsTest, NoShellInterpretsTheArguments)
{
    const wxString marker = wxFileName::CreateTempFileName("quobe-noshell");
    // CreateTempFileName creates the file, so without this removal the last check would fail even
    // with no shell involved.
    wxRemoveFile(marker);
    wxString messages;
    EXPECT_TRUE(RunCommandCaptured("echo \"; touch " + marker + "\"", "", messages));
    EXPECT_EQ("; touch " + marker + "\n", messages);
    EXPECT_FALSE(wxFileExists(marker));
}

class LogWindowLines : public ::testing::Test
{
protected:
    LogWindowLines()
    {
        SetLogWindowWriter([this](const wxString& line) { m_lines.push_back(line); });
    }
    // The writer holds this, so it must be taken out before m_lines is destroyed.
    ~LogWindowLines() override { SetLogWindowWriter(nullptr); }

    std::vector<wxString> m_lines;
};

TEST_F(LogWindowLines, BuildCommandsLogOutputThenErrors)
{
    EXPECT_TRUE(RunCommandOrScript("sh -c 'echo a; echo b; echo c >&2; exit 1'"));
    EXPECT_EQ((std::vector<wxString>{"a", "b", "c"}), m_lines);
    EXPECT_FALSE(RunCommandOrScript(""));
    EXPECT_FALSE(RunCommandOrScript("/no/such/program"));
    // The two failing commands add one line between them to the three above.
    EXPECT_EQ(4u, m_lines.size());
}

TEST_F(LogWindowLines, ScriptFilesAreRefusedWhateverTheCaseOfTheirExtension)
{
    EXPECT_FALSE(RunCommandOrScript("/tmp/prepare.QUOBESCRIPT"));
    EXPECT_FALSE(RunCommandOrScript("\"/tmp/my book/prepare.quobescript\""));
    ASSERT_EQ(2u, m_lines.size());
    EXPECT_TRUE(m_lines[0].Contains("prepare.QUOBESCRIPT"));
}

} // namespace
