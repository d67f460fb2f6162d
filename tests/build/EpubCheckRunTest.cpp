// Running the Epub validator on a built book. Fake checkers (small shell scripts) stand for the
// reports and failures the real one cannot be made to give on demand; the last test runs the
// real one when it is installed.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "foundation/OutsidePrograms.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

using quobe::test::RecordingHost;

// The host that RunEpubCheck talks to in these tests. It hands out m_command as the checker's
// command line and keeps questions and help topics in lists, so a test sets the answers first,
// runs the check and then compares what was asked, in order.
class CheckerHost : public RecordingHost
{
public:
    wxString GetEpubCheckCommand() const override { return m_command; }
    bool AskYesNo(const wxString& message) override
    {
        // All questions of one run get the same answer, so the length of m_asked shows how far the
        // run came: a No that stops it at the first question leaves one entry.
        m_asked.push_back(message);
        return m_answerYes;
    }
    void ShowHelpTopic(const wxString& topic) override { m_topics.push_back(topic); }

    // A whole command line with its quoting but without the book, which the run adds as the last
    // argument.
    wxString m_command;
    std::vector<wxString> m_topics;
};

// Puts PATH back when the test ends.
class ScopedPath
{
public:
    explicit ScopedPath(const wxString& path)
    {
        // The old value has to be read before the new one is set, since the destructor puts
        // m_previous back.
        wxGetEnv("PATH", &m_previous);
        wxSetEnv("PATH", path);
    }
    ~ScopedPath() { wxSetEnv("PATH", m_previous); }
    // A copy would put PATH back a second time when it was destroyed.
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    wxString m_previous;
};

// Gives each test a folder of its own with a book file, a configuration with Epub as its one
// format, and a registered host. A test writes a checker, puts it in m_command, runs the check and
// reads the outcome from three places: Arguments for what the checker was given, Texts for the
// project's messages and LogHas for the log.
class EpubCheckRunTest : public quobe::test::InMemoryProjectTest
{
protected:
    EpubCheckRunTest() : m_configuration("Epub", "")
    {
        // A book path with a blank, a quote and a dollar sign reaches the checker as one argument.
        wxMkdir(m_folder + "/my books");
        m_project.SetFilename(m_folder + "/my books/it's $book.quobe");
        // Switching everything off first leaves epub as the one enabled format, whatever a new
        // configuration starts with.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        // Asked for after SetFilename, so that the book path carries the odd characters of the
        // project's path.
        m_book = m_project.GetBookFilePath(&m_configuration, "epub");
        // The file has to exist, because a missing book stops the run before the checker. The fake
        // checkers use just its path; the installed one reads the text and must find it broken.
        wxFFile(m_book, "w").Write("not really a book");
        qbBuildHost::Set(&m_host);
        m_host.m_verbosity = 2;
    }
    ~EpubCheckRunTest() override
    {
        // The host is a member and is destroyed after this body, so the global pointer to it is
        // cleared first.
        qbBuildHost::Set(nullptr);
    }

    // A checker that notes its arguments, one a line, then runs the body with the book path
    // as "$book".
    wxString WriteChecker(const wxString& name, const wxString& body)
    {
        const wxString path = m_folder + "/" + name;
        wxFFile script(path, "w");
        // The first loop appends with >>, so the arguments of several runs add up until a test
        // removes the file. The second loop does nothing but step through the arguments, which
        // leaves the last one in $book: after --flag, 'two words' and the book path, that is the
        // book path.
        script.Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + m_folder +
                     "/arguments.txt\"; done\nfor book; do :; done\n" + body + "\n");
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        script.Close();
        // The synchronous call has the mode set before the path is returned. The quotes are needed
        // for names with a blank, such as "fake checker.sh".
        wxExecute(wxString("chmod 700 \"") + path + "\"", wxEXEC_SYNC);
        return path;
    }

    wxArrayString Arguments() const
    {
        wxString text;
        // No file means that no checker has run since it was last removed, which tests read as an
        // empty list.
        if (!wxFileName::FileExists(m_folder + "/arguments.txt"))
            return wxArrayString();
        wxFFile file(m_folder + "/arguments.txt", "r");
        file.ReadAll(&text);
        // Dropping the last newline avoids an empty item at the end: "--flag\ntwo words\n" gives
        // two items. The '\0' switches off wxSplit's escape character, so a backslash in an
        // argument is kept.
        return wxSplit(text.BeforeLast('\n'), '\n', '\0');
    }

    std::vector<wxString> Texts()
    {
        std::vector<wxString> texts;
        ebEpubErrors& all = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < all.GetCount(); ++i)
            texts.push_back(all.Item(i).GetText());
        return texts;
    }

    // Looks for the part inside single log entries, so a text spread over two entries is not
    // found.
    bool LogHas(const wxString& part) const
    {
        for (const wxString& line : m_host.m_log) {
            if (line.Contains(part))
                return true;
        }
        return false;
    }

    // Declared before m_folder, whose initialiser reads its path; members are initialised in the
    // order of declaration.
    quobe::test::TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    wxString m_book;
    qbBuildConfiguration m_configuration;
    CheckerHost m_host;
};

// The shell lines of a checker that finds nothing. The last echo leaves exit status 0, which
// agrees with the four zero counts.
const char* const kSummaryClean = "echo 'Validating using EPUB version 3.2 rules.'\n"
                                  "echo 'Messages: 0 fatals / 0 errors / 0 warnings / 0 infos'\n"
                                  "echo\necho 'EPUBCheck completed'\n";

// A verdict needs a checker that ended by itself, printed a summary, gave an exit status that fits
// it, and reported as many findings as the summary counts. In "summary disagrees" the second ERROR
// line names a file outside the book and is not counted, so 1 error is read against 2 in the
// summary and there is no verdict.
TEST_F(EpubCheckRunTest, FakeCheckersGiveAVerdictOnlyWhenTheyEndedWithAnAgreeingSummary)
{
    const struct
    {
        const char* name;
        // Shell lines for WriteChecker; an empty text stands for kSummaryClean.
        const char* body;
        // Says whether the checker finished its work, not whether the book is good: "errors" and
        // "fatal only" expect true.
        bool verdict;
        // The project's messages in order. BOOK stands for the book path, and a lone "*" for the
        // message about disagreeing counts.
        std::vector<const char*> messages;
    } cases[] = {
        {"clean", "", true, {}},
        {"errors",
         "echo \"ERROR(RSC-007): $book/OPS/c1.xhtml(4,47): Referenced resource missing.\" >&2\n"
         "echo \"WARNING(PKG-010): $book/OPS/a b.xhtml(-1,-1): Filename contains spaces.\" >&2\n"
         "echo 'Messages: 0 fatals / 1 error / 1 warning / 0 infos'\nexit 1",
         true,
         {"ERROR (EpubCheck): OPS/c1.xhtml(4,47): RSC-007: Referenced resource missing.",
          "WARNING (EpubCheck): OPS/a b.xhtml: PKG-010: Filename contains spaces."}},
        {"fatal only",
         "echo \"FATAL(PKG-008): $book(-1,-1): Unable to read file.\" >&2\n"
         "echo 'Messages: 1 fatal / 0 errors / 0 warnings / 0 infos'\nexit 1",
         true,
         {"ERROR (EpubCheck): PKG-008: Unable to read file."}},
        {"crash",
         "echo 'Validating using EPUB version 3.2 rules.'\n"
         "echo 'Exception in thread \"main\" java.lang.StackOverflowError' >&2\n"
         "echo '\tat java.base/java.util.regex.Pattern$Loop.match(Pattern.java:5050)' >&2\nexit 1",
         false,
         {"ERROR (Quobe): EpubCheck gave no verdict (exit status 1): it printed no summary. Its last lines "
          "were:\nException in thread \"main\" java.lang.StackOverflowError\nat "
          "java.base/java.util.regex.Pattern$Loop.match(Pattern.java:5050)"}},
        {"no output",
         "exit 0",
         false,
         {"ERROR (Quobe): EpubCheck gave no verdict (exit status 0): it printed no summary."}},
        {"status 0 without a summary",
         "echo \"ERROR(RSC-007): $book/OPS/c1.xhtml(4,47): Referenced resource missing.\" >&2\nexit 0",
         false,
         {"ERROR (EpubCheck): OPS/c1.xhtml(4,47): RSC-007: Referenced resource missing.",
          "ERROR (Quobe): EpubCheck gave no verdict (exit status 0): it printed no summary. Its last lines "
          "were:\nERROR(RSC-007): BOOK/OPS/c1.xhtml(4,47): Referenced resource missing."}},
        {"summary disagrees",
         "echo \"ERROR(RSC-007): $book/OPS/c1.xhtml(4,47): Referenced resource missing.\" >&2\n"
         "echo 'ERROR(RSC-007): elsewhere/x.xhtml(4,47): a finding about no book' >&2\n"
         "echo 'Messages: 0 fatals / 2 errors / 0 warnings / 0 infos'\nexit 1",
         false,
         {"ERROR (EpubCheck): OPS/c1.xhtml(4,47): RSC-007: Referenced resource missing.", "*"}},
        {"clean summary but failing status",
         "echo 'Messages: 0 fatals / 0 errors / 0 warnings / 0 infos'\nexit 1",
         false,
         {"ERROR (Quobe): EpubCheck gave no verdict (exit status 1): its exit status does not agree with its "
          "summary."}},
        {"killed",
         "echo 'Validating' \nkill -9 $$",
         false,
         {"ERROR (Quobe): EpubCheck gave no verdict (exit status -9): it was ended by a signal."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script appends, so without this the second row would read eight arguments instead of
        // four.
        if (wxFileName::FileExists(m_folder + "/arguments.txt"))
            wxRemoveFile(m_folder + "/arguments.txt");
        const wxString body = *c.body ? wxString(c.body) : wxString(kSummaryClean);
        // Both kinds of quotes are used, and each quoted part must arrive as one argument with the
        // quotes gone.
        m_host.m_command = "\"" + WriteChecker("fake checker.sh", body) + "\" -Xss1024k --flag 'two words'";
        m_host.m_log.clear();
        // A standalone run drops older messages. The "clean" row shows it, as it expects an empty
        // list after this.
        m_project.AddBuildMessage(ebEpubError(ebEpubError::Warning, "from an earlier build"));
        EXPECT_EQ(c.verdict, qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));

        const wxArrayString arguments = Arguments();
        // The four are -Xss1024k, --flag, two words and the book. A wrong count ends the test
        // here, before the indexing below.
        ASSERT_EQ(4u, arguments.size());
        EXPECT_EQ("--flag", arguments[1]);
        EXPECT_EQ("two words", arguments[2]);
        EXPECT_EQ(m_book, arguments[3]);

        const std::vector<wxString> texts = Texts();
        ASSERT_EQ(c.messages.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            wxString expected = wxString::FromUTF8(c.messages[i]);
            expected.Replace("BOOK", m_book);
            // For this row the fixed beginning of the message is compared and the rest is left
            // open.
            if (expected == "*")
                EXPECT_TRUE(
                    texts[i].StartsWith("ERROR (Quobe): EpubCheck gave no verdict (exit status 1): its "
                                        "summary counts 0 fatal errors, 2 errors and 0 warnings, but 0, 1 "
                                        "and 0 were read."))
                    << texts[i];
            else
                EXPECT_EQ(expected, texts[i]);
        }
        EXPECT_TRUE(LogHas("Starting EpubCheck..."));
        EXPECT_TRUE(LogHas("Finished epub checking."));
        // Verbosity 2 shows the command line.
        EXPECT_TRUE(LogHas("--flag \"two words\" \"" + m_book + "\""));
        // The standalone run shows the window for the book; the assertion guards back() against an
        // empty list.
        ASSERT_FALSE(m_host.m_windowShows.empty());
        EXPECT_EQ(m_book, m_host.m_windowShows.back());
    }
}

TEST_F(EpubCheckRunTest, CheckerMessagesFollowTheBuildsWhenNotStandalone)
{
    m_host.m_command =
        WriteChecker("checker", "echo \"WARNING(OPF-053): $book/OPS/content.opf(3,9): Date.\" >&2\n"
                                "echo 'Messages: 0 fatals / 0 errors / 1 warning / 0 infos'");
    // Below 2 the command line stays out of the log, which the last expectation checks by the book
    // path with its closing quote.
    m_host.m_verbosity = 1;
    m_project.AddBuildMessage(ebEpubError(ebEpubError::Warning, "from the build"));
    // Emptied so that a window recorded later can come from this run alone.
    m_host.m_windowShows.clear();
    EXPECT_TRUE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, false));
    const std::vector<wxString> texts = Texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("from the build", texts[0]);
    EXPECT_EQ("WARNING (EpubCheck): OPS/content.opf(3,9): OPF-053: Date.", texts[1]);
    EXPECT_TRUE(m_host.m_windowShows.empty());
    EXPECT_FALSE(LogHas(m_book + "\""));
}

TEST_F(EpubCheckRunTest, AMissingJavaOrCheckerIsNamedWithItsPackage)
{
    // A java that would say it ran, to show that a missing jar stops the run before it.
    const wxString bin = m_folder + "/bin";
    wxMkdir(bin);
    {
        // The inner block closes the script before its mode is changed and before a run could
        // start it.
        wxFFile java(bin + "/java", "w");
        java.Write("#!/bin/sh\necho 'Messages: 0 fatals / 0 errors / 0 warnings / 0 infos'\n");
    }
    wxExecute(wxString("chmod 700 ") + bin + "/java", wxEXEC_SYNC);
    const wxString empty = m_folder + "/empty";
    wxMkdir(empty);
    // Each row lacks one thing. In "java missing" the jar path names a file that exists, so java
    // is what cannot be found; in "jar missing" PATH leads to the fake java, whose clean summary
    // would give a verdict if it were started.
    const struct
    {
        const char* name;
        wxString path;
        wxString command;
        std::vector<wxString> logged;
    } cases[] = {
        {"java missing",
         empty,
         "java -Xss1024k -jar \"" + bin + "/java\"",
         {"Java (java) was not found in the folders of PATH (" + empty + ").", "openjdk-17-jre-headless"}},
        {"java path missing",
         empty,
         "/no/such/java -jar x.jar",
         {"Java (/no/such/java) was not found in /no/such/java."}},
        {"jar missing",
         bin,
         "java -Xss1024k -jar \"/no/such folder/epubcheck.jar\"",
         {"The EpubCheck program /no/such folder/epubcheck.jar was not found.", "Debian package epubcheck"}},
        {"checker missing", empty, "epubcheck", {"The checker program epubcheck was not found"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one turn of the loop, so PATH is back to its old value before the next row.
        ScopedPath path(c.path);
        m_host.m_command = c.command;
        m_host.m_log.clear();
        m_host.m_topics.clear();
        EXPECT_FALSE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
        EXPECT_TRUE(LogHas("*** Sorry, could not start the Epub checker.\n"));
        for (const wxString& part : c.logged)
            EXPECT_TRUE(LogHas(part)) << part;
        EXPECT_TRUE(LogHas("\"Files/EpubCheckCommand\""));
        EXPECT_FALSE(LogHas("Finished epub checking."));
        const std::vector<wxString> texts = Texts();
        // One message per row, though the rows share the project, because each standalone run
        // clears what the row before left.
        ASSERT_EQ(1u, texts.size());
        EXPECT_TRUE(texts[0].StartsWith("ERROR (Quobe): EpubCheck gave no verdict: ")) << texts[0];
        EXPECT_EQ(std::vector<wxString>{"KB0267"}, m_host.m_topics);
    }
}

TEST_F(EpubCheckRunTest, NothingIsRunWithoutABookOrACommandOrForAKindleOnlyConfiguration)
{
    const wxString checker = WriteChecker("checker", kSummaryClean);
    // No command.
    m_host.m_command = "  ";
    EXPECT_FALSE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
    EXPECT_TRUE(LogHas("Sorry, the checker command could not be launched."));

    // No book yet.
    m_host.m_command = checker;
    // The book stays away until it is written again for the batch mode run below.
    wxRemoveFile(m_book);
    m_host.m_log.clear();
    EXPECT_FALSE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
    // The whole log is compared, so a line about starting the checker would fail this too.
    EXPECT_EQ(std::vector<wxString>{"*** " + m_book +
                                    " was not found. Please compile the .epub file first. [raised]"},
              m_host.m_log);

    // A Kindle-only configuration is offered the Epub switch and not checked, whatever the answer;
    // the Kindle warning comes first and No to it stops everything.
    m_configuration.SetFormatEnabled("epub", false);
    m_configuration.SetFormatEnabled("mobi", true);
    m_host.m_answerYes = false;
    EXPECT_FALSE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
    // m_asked has not been emptied since the test began, so the count of one also shows that the
    // two runs above asked nothing.
    EXPECT_EQ(1u, m_host.m_asked.size());
    m_host.m_answerYes = true;
    m_host.m_asked.clear();
    // Yes to both questions switches epub on, yet the result is false, as the book must be
    // compiled first.
    EXPECT_FALSE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
    ASSERT_EQ(2u, m_host.m_asked.size());
    EXPECT_TRUE(m_host.m_asked[0].StartsWith("EpubCheck may generate spurious errors"));
    EXPECT_TRUE(m_host.m_asked[1].StartsWith("To check a Kindle file"));
    EXPECT_TRUE(m_configuration.IsFormatEnabled("epub"));
    EXPECT_EQ(std::vector<wxString>{"OK, now compile again before clicking Check."}, m_host.m_shown);
    // None of the four runs so far has started the checker.
    EXPECT_TRUE(Arguments().empty());

    // In batch mode the Kindle warning is not asked; with the Kindle-optimised Epub mode a
    // Kindle-only configuration is checked on its .epub.
    m_configuration.SetFormatEnabled("epub", false);
    m_host.m_batch = true;
    m_host.m_kindleMode = 2;
    m_host.m_asked.clear();
    // The book was removed above, and without it this run would stop before the checker.
    wxFFile(m_book, "w").Write("book");
    EXPECT_TRUE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
    EXPECT_TRUE(m_host.m_asked.empty());
    // The command has no arguments of its own, so the book path is the one line noted.
    EXPECT_EQ(1u, Arguments().size());
}

TEST_F(EpubCheckRunTest, TheInstalledCheckerGivesAVerdictOnABrokenBook)
{
    // Both the jar and a java that can be started are needed; with either missing the test is
    // skipped rather than failed.
    if (!wxFileName::FileExists("/usr/share/java/epubcheck.jar") ||
        !CanStartProgram(SplitCommandLine("java")))
        GTEST_SKIP()
            << "EpubCheck or Java is not installed (Debian packages epubcheck, default-jre-headless)";
    m_host.m_command = DefaultEpubCheckCommand();
    // Not an Epub at all: the validator reports it as fatal and ends with its summary.
    EXPECT_TRUE(qbBookBuilder(m_project).RunEpubCheck(&m_configuration, nullptr, true));
    const std::vector<wxString> texts = Texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(
        "ERROR (EpubCheck): PKG-003: Unable to read EPUB file header. This is likely a corrupted EPUB file.",
        texts[0]);
    EXPECT_TRUE(texts[1].StartsWith("ERROR (EpubCheck): PKG-008: Unable to read file")) << texts[1];
}

} // namespace

namespace {

// The check inside the compile: a book the checker gives no verdict on makes the compile fail,
// and the Check command runs the same check on its own in quiet mode.
TEST_F(EpubCheckRunTest, TheCompilesCheckDecidesItsResultAndCheckWorksAlone)
{
    std::vector<wxString> calls;
    wxString failing;
    // The registration lasts beyond this test, so it is taken back on the last line. The checks in
    // between are EXPECT ones, which do not leave the test early.
    RegisterBookGenerator("epub", std::make_unique<quobe::test::TestGenerator>("epub", calls, failing));
    m_host.m_quiet = true;
    m_host.m_verbosity = 1;
    const struct
    {
        const char* name;
        const char* body;
        // What Compile returns: warnings leave it true, while errors or a missing verdict make it
        // false.
        bool result;
        // What CheckEbook returns. The "errors" row is where the two part: the compile fails, but
        // the checker did give its verdict.
        bool verdict;
    } cases[] = {
        {"clean", kSummaryClean, true, true},
        {"warnings only",
         "echo \"WARNING(OPF-053): $book/OPS/content.opf(3,9): Date.\" >&2\n"
         "echo 'Messages: 0 fatals / 0 errors / 1 warning / 0 infos'",
         true, true},
        {"errors",
         "echo \"ERROR(RSC-012): $book/OPS/a.xhtml(3,9): Fragment.\" >&2\n"
         "echo 'Messages: 0 fatals / 1 error / 0 warnings / 0 infos'\nexit 1",
         false, true},
        {"crash", "echo 'Exception in thread \"main\" java.lang.StackOverflowError' >&2\nexit 1", false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.m_command = WriteChecker("checker", c.body);
        EXPECT_EQ(c.result, qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), true,
                                              nullptr, nullptr));
        // The check alone answers whether there was a verdict, whatever the book's findings.
        EXPECT_EQ(c.verdict, qbBookBuilder(m_project).CheckEbook(&m_configuration, true));
    }
    // Without the check asked for, the same crashing checker is not run.
    wxRemoveFile(m_folder + "/arguments.txt");
    EXPECT_TRUE(
        qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false, nullptr, nullptr));
    EXPECT_TRUE(Arguments().empty());
    RegisterBookGenerator("epub", nullptr);
}

} // namespace
