/*
 * Runs whole compiles of an in-memory project and checks the log, the build messages, the calls to
 * the generator and the user's commands around it. The fixture registers a test generator for ODT
 * and a recording host; the tests set options, compile and then read what both recorded. A shell
 * script used as the build command appends its arguments to calls.txt, which shows what was run
 * and in which order. The generator, the host and the log writer are registered globally and reach
 * into the fixture, so the destructor has to take them back. The last test compiles nothing and
 * asks only for the book path that commands are given.
 */
#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/DecimalCommaLocale.h"
#include "support/TestSupport.h"

#include "foundation/OutsidePrograms.h"
#include "framework/ProjectTestSupport.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <algorithm>

namespace {

using quobe::test::RecordingHost;
using quobe::test::TestGenerator;

// A book project whose configuration makes one format with a test generator, and a small
// script that writes its arguments to a file, standing for the user's build commands.
class CompileCommandTest : public quobe::test::InMemoryProjectTest
{
protected:
    CompileCommandTest() : m_configuration("Kindle Proof", "")
    {
        m_script = m_folder + "/record.sh";
        wxFFile script(m_script, "w");
        // Each run adds one line with every argument in brackets, so an argument with a space that
        // was split would show: "My Book" must arrive as [My Book] and not as [My][Book]. It also
        // writes one line to standard output and one to standard error and exits with 3, which
        // lets one script test captured output and a failing command together.
        script.Write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> \"" + m_folder +
                     "/calls.txt\"; done\necho >> \"" + m_folder +
                     "/calls.txt\"\necho said $1\necho complained >&2\n"
                     "exit 3\n");
        // Closed before any test runs it: the text must be flushed, and Linux refuses to execute a
        // file that is still open for writing.
        script.Close();
        // A newly written file has no execute permission. The synchronous call makes sure it is
        // set before a test starts the script.
        wxExecute(wxString("chmod 700 ") + m_script, wxEXEC_SYNC);

        m_project.SetFilename(m_folder + "/My Book.quobe");
        m_project.GetProjectData().m_basicInfo.SetTitle("Tales & Verses");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("odt", true);
        // An ODT book needs no cover; the default design's name names none here.
        m_configuration.SetString("Cover design", "(none)");
        // The registry takes ownership below; this bare pointer stays only so that tests can set
        // onGenerate. A test makes generation fail by setting m_failing after this point.
        m_generator = new TestGenerator("odt", m_calls, m_failing);
        RegisterBookGenerator("odt", std::unique_ptr<qbBookGenerator>(m_generator));
        qbBuildHost::Set(&m_host);
        SetLogWindowWriter([this](const wxString& line) { m_host.m_log.push_back(line); });
        // The call log is shared between tests, so whatever was recorded before this point must
        // not be counted for the test.
        quobe::test::CallLog().clear();
    }
    ~CompileCommandTest() override
    {
        // The generator, the host and the writer's captured pointer all lead to members of this
        // fixture, so they are unregistered before those members are destroyed.
        RegisterBookGenerator("odt", nullptr);
        qbBuildHost::Set(nullptr);
        SetLogWindowWriter(nullptr);
    }

    // Without a format the configuration's enabled formats are made; with one, that format is made
    // and written to the output path given.
    bool Compile(const qbExportFormat* format = nullptr, const wxString& output = wxString())
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, format, output, false, nullptr, nullptr);
    }

    wxString Calls() const
    {
        // No command has run yet when the file does not exist, and the result is then an empty
        // string.
        wxFFile file(m_folder + "/calls.txt");
        wxString text;
        if (file.IsOpened())
            file.ReadAll(&text);
        return text;
    }

    bool Logged(const wxString& line) const
    {
        // Whole lines are compared, so a line that only contains the text does not count.
        return std::find(m_host.m_log.begin(), m_host.m_log.end(), line) != m_host.m_log.end();
    }

    quobe::test::TempDir m_tempFolder;
    // Members are initialised in the order of declaration, so this has to stay below m_tempFolder,
    // whose path it reads.
    const wxString m_folder = m_tempFolder.Path();
    wxString m_script;
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    TestGenerator* m_generator = nullptr;
    std::vector<wxString> m_calls;
    wxString m_failing;
};

TEST_F(CompileCommandTest, TheRoadRunsInOrderWithTheBuildCommandsAroundGeneration)
{
    std::vector<wxString> logAtGeneration;
    // The log is copied at the moment of generation. Lines found in the copy were therefore
    // written before the book was made, which proves the order and not just the presence of the
    // lines.
    m_generator->onGenerate = [&](qbBookGenerationRequest&) { logAtGeneration = m_host.m_log; };
    // The placeholders for folder, name and title are quoted because their values may hold spaces:
    // the title "Tales & Verses" has to reach the script as one argument, with its ampersand
    // untouched by a shell.
    m_configuration.SetString("Pre-compile command",
                              m_script + " pre \"%FOLDER%\" \"%FILENAME%\" %EXT% \"%TITLE%\"");
    m_configuration.SetString("Post-compile command", m_script + " post \"%FILENAME%.%EXT%\"");

    EXPECT_TRUE(Compile());

    EXPECT_EQ((std::vector<std::string>{"storage.SaveProject"}), quobe::test::CallLog());
    EXPECT_EQ("[pre][" + m_folder + "][My Book][odt][Tales & Verses]\n[post][My Book.odt]\n", Calls());
    // The five lines are the header, the command, its output, its error line and the start of the
    // ODT build. The assertion stops the test here, since the lines below index into the copy.
    ASSERT_EQ(5u, logAtGeneration.size());
    EXPECT_EQ("--------------------- Processing configuration Kindle Proof ---------------------",
              logAtGeneration[0]);
    EXPECT_TRUE(logAtGeneration[1].StartsWith("Executing pre-compile command " + m_script + " pre "));
    EXPECT_EQ("said pre", logAtGeneration[2]);
    EXPECT_EQ("complained", logAtGeneration[3]);
    EXPECT_TRUE(logAtGeneration[4].Contains("Building ODT file at " + m_folder + "/My Book.odt..."))
        << logAtGeneration[4];
    // The command's output and errors reach the log window, and its failing exit stops nothing.
    EXPECT_EQ(1u, m_calls.size());
    EXPECT_TRUE(Logged("Executing post-compile command " + m_script + " post \"My Book.odt\""));
    // The window is reset once at the start and then shown once with the path of the finished
    // book.
    EXPECT_EQ((std::vector<wxString>{" (reset)", m_folder + "/My Book.odt"}), m_host.m_windowShows);
    // Depth 0 means that the compile closed the message list it opened.
    EXPECT_EQ(0, m_project.GetBuildMessageDepth());
    EXPECT_TRUE(m_project.AreBuildMessagesComplete());
}

TEST_F(CompileCommandTest, AFailedGenerationSkipsThePostCompileCommand)
{
    m_configuration.SetString("Post-compile command", m_script + " post");
    // The test generator fails for the format named here, and the compile turns that into the
    // logged "[raised]" failure and a false result.
    m_failing = "odt";
    EXPECT_FALSE(Compile());
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Logged("*** Build failed. [raised]"));
}

TEST_F(CompileCommandTest, CommandsThatCannotRunStopNothing)
{
    // Neither file exists. One is an ordinary program and the other has the script extension, and
    // generation still has to run once and the compile succeed.
    m_configuration.SetString("Pre-compile command", m_folder + "/missing-program --now");
    m_configuration.SetString("Post-compile command", m_folder + "/prepare.quobescript");
    EXPECT_TRUE(Compile());
    EXPECT_EQ(1u, m_calls.size());
}

TEST_F(CompileCommandTest, AReadOnlyProjectIsNotSaved)
{
    // The same compile of a writable project records storage.SaveProject, as the first test shows,
    // so an empty call log here means that the save was left out.
    m_project.SetReadOnly(true);
    EXPECT_TRUE(Compile());
    EXPECT_TRUE(quobe::test::CallLog().empty());
}

TEST_F(CompileCommandTest, MissingBookmarksAreReportedAfterASuccessfulBuildOnly)
{
    // A reference left over from the last compile is forgotten as the next one starts.
    m_project.GetBookmarkRegistry().AddReference(1, 2, -1, "stale", wxString());
    // A start value that the callback must overwrite, so that the 0 expected below cannot come
    // from a generation that never ran.
    size_t referencesAtGeneration = 99;
    m_generator->onGenerate = [&](qbBookGenerationRequest& request) {
        qbBookmarkRegistry& registry = request.project->GetBookmarkRegistry();
        referencesAtGeneration = registry.GetReferences().size();
        // No bookmark named chapter-two is ever defined, so this reference must be reported once
        // generation is over.
        registry.AddReference(3, 4, 17, "chapter-two", wxString());
    };

    // Generation itself succeeds; the missing bookmark is reported as an error, and that alone
    // makes the compile return false.
    EXPECT_FALSE(Compile());
    EXPECT_EQ(0u, referencesAtGeneration);
    ASSERT_EQ(1u, m_project.GetBuildMessages().GetCount());
    EXPECT_TRUE(m_project.GetBuildMessages().Item(0).GetUntranslatedText().StartsWith(
        "ERROR (Quobe): bookmark chapter-two () was not found"))
        << m_project.GetBuildMessages().Item(0).GetUntranslatedText();
    // The window shows the list that holds the report.
    EXPECT_EQ(m_folder + "/My Book.odt", m_host.m_windowShows.back());

    // A build that stopped half way reports nothing: the new compile's list is empty.
    m_failing = "odt";
    EXPECT_FALSE(Compile());
    EXPECT_EQ(0u, m_project.GetBuildMessages().GetCount());
}

TEST_F(CompileCommandTest, ADecimalCommaLocaleLogsTheSameCompile)
{
    m_configuration.SetString("Pre-compile command", m_script + " \"%TITLE%\"");
    EXPECT_TRUE(Compile());
    // A copy, because the same log is cleared and filled again by the second compile.
    const std::vector<wxString> inC = m_host.m_log;
    ASSERT_FALSE(inC.empty());

    // Switched on only after the first compile. From here a number formatted with the locale's
    // decimal comma would make the two logs differ.
    quobe::test::DecimalCommaLocale comma;
    // The locale may not be installed on the machine; without it a comparison would prove nothing,
    // so the test is skipped.
    if (!comma.IsActive())
        GTEST_SKIP() << quobe::test::DecimalCommaLocale::MissingMessage();
    m_host.m_log.clear();
    EXPECT_TRUE(Compile());
    EXPECT_EQ(inC, m_host.m_log);
}

TEST_F(CompileCommandTest, AConfigurationWithoutFormatsReportsItAndFails)
{
    // Takes back the ODT format that the fixture enabled, which leaves nothing to make.
    m_configuration.SetAllFormatsEnabled(false);
    EXPECT_FALSE(Compile());
    ASSERT_EQ(1u, m_project.GetBuildMessages().GetCount());
    EXPECT_EQ("ERROR (Quobe): no format was checked in configuration Kindle Proof.",
              m_project.GetBuildMessages().Item(0).GetText());
    // The message carries one link, which leads the user to a format option to check.
    ASSERT_EQ(1u, m_project.GetBuildMessages().Item(0).GetLinks().size());
    EXPECT_EQ(
        "Edit configuration option <a href=\"edit-configuration-option:Generate Epub\">Generate Epub</a>",
        m_project.GetBuildMessages().Item(0).GetLinks()[0]);
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(CompileCommandTest, AnExportFormatNamesItsFormatInTheHeader)
{
    const qbExportFormat* odt = qbExportFormats::Get().FindFormat("odt");
    // The header then names the chosen export after the configuration, and the generator gets the
    // output path as given instead of one built from the project's name.
    EXPECT_TRUE(Compile(odt, m_folder + "/out.odt"));
    EXPECT_EQ(
        "--------------------- Processing configuration Kindle Proof (using specified OpenDocument export) "
        "---------------------",
        m_host.m_log.at(0));
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_EQ("odt " + m_folder + "/out.odt", m_calls[0]);
}

TEST_F(CompileCommandTest, ACompileInsideAnotherKeepsTheOuterMessagesAndCountsFromItsOwnStart)
{
    // The table in the next test shows that the question is held back up to a use count of 20.
    // With 50 that is no reason for its absence, so an empty m_asked points to the outer tip not
    // being counted.
    m_host.m_useCount = 50;
    // Stands for an outer compile: depth is 1 from here, and the compile below must return to 1
    // and not to 0.
    m_project.BeginBuildMessages();
    m_project.AddBuildMessage({ebEpubError::Error, "outer error"});
    m_project.AddBuildMessage({ebEpubError::Tip, "outer tip"});
    // Succeeds although the list already holds an error, because only messages added since this
    // compile began decide its result.
    EXPECT_TRUE(Compile());
    EXPECT_EQ(1, m_project.GetBuildMessageDepth());
    EXPECT_EQ(2u, m_project.GetAllBuildMessages().GetCount());
    EXPECT_TRUE(m_host.m_asked.empty());

    m_generator->onGenerate = [&](qbBookGenerationRequest& request) {
        request.project->AddBuildMessage({ebEpubError::Error, "inner error"});
    };
    // An error added by the inner compile does fail it, even with the outer messages still in the
    // list.
    EXPECT_FALSE(Compile());
    m_project.EndBuildMessages();
}

TEST_F(CompileCommandTest, HiddenMessagesBringTheVerbosityQuestionUnderItsConditions)
{
    // The question needs all of these together: at least one hidden message, a verbosity below 2,
    // a use count above 20, a host that is not quiet, and the prompt switched on. The rows from
    // "nothing hidden" on each break one condition. Answering yes takes verbosity from 1 to 2;
    // clearing the display-next-time box switches the prompt off for later compiles, whatever the
    // answer.
    const struct
    {
        const char* name;
        int hidden;
        int verbosity;
        long useCount;
        bool quiet;
        bool prompt;
        bool answerYes;
        bool displayNextTime;
        const char* asked;
        int verbosityAfter;
        bool promptAfter;
    } cases[] = {
        {"one hidden", 1, 1, 21, false, true, false, true, "There is 1 hidden message.", 1, true},
        {"three hidden, yes", 3, 1, 21, false, true, true, true, "There are 3 hidden messages.", 2, true},
        {"no keeps the box", 2, 0, 100, false, true, false, false, "There are 2 hidden messages.", 0, false},
        {"nothing hidden", 0, 1, 100, false, true, false, true, "", 1, true},
        {"new user", 1, 1, 20, false, true, false, true, "", 1, true},
        {"quiet", 1, 1, 100, true, true, false, true, "", 1, true},
        {"switched off", 1, 1, 100, false, false, false, true, "", 1, false},
        {"already high", 1, 2, 100, false, true, false, true, "", 2, true},
    };
    for (const auto& c : cases) {
        // The host serves all rows, and the check below reads the first question, which would
        // otherwise be one left from an earlier row.
        m_host.m_asked.clear();
        m_host.m_verbosity = c.verbosity;
        m_host.m_useCount = c.useCount;
        m_host.m_quiet = c.quiet;
        m_host.m_prompt = c.prompt;
        m_host.m_answerYes = c.answerYes;
        m_host.m_displayNextTime = c.displayNextTime;
        const int hidden = c.hidden;
        // The count is captured by value because the generator keeps this callback after the loop
        // body, and its local variable, are gone.
        m_generator->onGenerate = [hidden](qbBookGenerationRequest& request) {
            for (int i = 0; i < hidden; ++i)
                request.project->AddBuildMessage({ebEpubError::Tip, "a tip"});
        };
        EXPECT_TRUE(Compile()) << c.name;
        // Only the first line of the question is compared; an empty string stands for no question
        // asked.
        const wxString asked = m_host.m_asked.empty() ? wxString() : m_host.m_asked[0].BeforeFirst('\n');
        EXPECT_EQ(c.asked, asked) << c.name;
        EXPECT_EQ(c.verbosityAfter, m_host.m_verbosity) << c.name;
        EXPECT_EQ(c.promptAfter, m_host.m_prompt) << c.name;
    }
}

TEST_F(CompileCommandTest, TheCommandBookPathFollowsTheFirstFormatAskedFor)
{
    const qbExportFormat* txt = qbExportFormats::Get().FindFormat("txt");
    // The path expected for the text format ends in this option's value.
    m_configuration.SetString("Text file extension", "txt");
    // A bare output path is ignored and the path is built from the project's folder and name. It
    // is used as given with qbBUILD_GIVEN_PATH or with an explicit format. An explicit format also
    // wins over the enabled ones: ODT enabled and txt asked for without an output gives My
    // Book.txt. With no format at all the path is empty.
    const struct
    {
        const char* formats;
        const qbExportFormat* format;
        const char* output;
        int flags;
        const char* path;
    } cases[] = {
        {"odt txt", nullptr, "", 0, "/My Book.odt"},
        {"txt html", nullptr, "", 0, "/My Book.txt"},
        {"odt", nullptr, "/given.odt", 0, "/My Book.odt"},
        {"odt", nullptr, "/given.odt", qbBUILD_GIVEN_PATH, "/given.odt"},
        {"odt", txt, "/given.txt", 0, "/given.txt"},
        {"odt", txt, "", 0, "/My Book.txt"},
        {"", nullptr, "", 0, ""},
    };
    for (const auto& c : cases) {
        m_configuration.SetAllFormatsEnabled(false);
        // The null escape character turns off escaping in wxSplit. Empty pieces are skipped so
        // that the last row enables no format.
        for (const wxString& id : wxSplit(c.formats, ' ', '\0'))
            if (!id.empty())
                m_configuration.SetFormatEnabled(id, true);
        wxString expected = c.path;
        // Paths built from the project lie in the temporary folder, whose name is known only at
        // run time; the given paths are compared as they stand.
        if (expected.StartsWith("/My Book"))
            expected = m_folder + expected;
        EXPECT_EQ(expected, qbBookBuilder(m_project).GetCommandBookPath(&m_configuration, c.output, c.format, c.flags))
            << c.formats << " " << c.output;
    }
}

} // namespace
