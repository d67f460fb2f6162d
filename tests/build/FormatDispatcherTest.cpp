#include "BuildTestSupport.h"
#include "PreparationTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"

#include "foundation/OutsidePrograms.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "project/qbProject.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::RecordingHost;
using quobe::test::TestGenerator;

class FormatDispatcherTest : public quobe::test::InMemoryProjectTest
{
protected:
    // The generators are built on m_calls and m_failing, so a test steers and reads them through
    // those members. All formats start switched off, and a test gets only the ones it names.
    FormatDispatcherTest() : m_configuration("Book", "")
    {
        // The default output paths come from this name: the Epub goes to /books/novel.epub, the
        // text file to /books/novel.txt.
        m_project.SetFilename("/books/novel.quobe");
        for (const char* id : {"epub", "help", "odt", "txt", "mp3", "html", "dtb", "cbz"})
            RegisterBookGenerator(id, std::make_unique<TestGenerator>(id, m_calls, m_failing));
        qbBuildHost::Set(&m_host);
        m_configuration.SetAllFormatsEnabled(false);
    }
    // A destructor's body runs before the members are destroyed, so the registry lets go of the
    // generators and of the address of m_host while both are still valid.
    ~FormatDispatcherTest() override
    {
        for (const char* id : {"epub", "help", "odt", "txt", "mp3", "html", "dtb", "cbz"})
            RegisterBookGenerator(id, nullptr);
        qbBuildHost::Set(nullptr);
    }

    // Formats are only ever switched on here, so a test that calls this more than once has to
    // clear the configuration itself. The path is a copy because the build may change it.
    bool Generate(const wxString& formats, const wxString& exportId, wxString path, int flags)
    {
        // The zero escape character turns off wxSplit's backslash handling, and the check for
        // empty pieces lets repeated blanks pass.
        for (const wxString& id : wxSplit(formats, ' ', '\0'))
            if (!id.empty())
                m_configuration.SetFormatEnabled(id, true);
        const qbExportFormat* exportFormat =
            exportId.empty() ? nullptr : qbExportFormats::Get().FindFormat(exportId);
        wxString summary;
        const bool made = qbBookBuilder(m_project).GenerateBook(wxArrayInt(), &m_configuration, nullptr, path, summary,
                                                 nullptr, flags, exportFormat);
        m_finalPath = path;
        // What the build puts in force on the project must be gone when it returns, after a
        // failure as much as after a success.
        EXPECT_EQ(nullptr, m_project.GetBuildConfiguration());
        EXPECT_EQ(nullptr, m_project.GetStringTableInForce());
        return made;
    }

    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    std::vector<wxString> m_calls;
    wxString m_failing;
    wxString m_finalPath;
};

TEST_F(FormatDispatcherTest, FormatsAreMadeInTheFixedOrderAndAFailureStopsTheRest)
{
    // The second row lists the formats in exactly the reverse of the expected order, so the order
    // of calls cannot come from the request. Both help formats go through the one generator
    // registered as "help". An export format replaces the formats switched on, as in the mobi row,
    // where odt is not made. In the last row the HTML build cuts "/out/site.html" to "/out/site",
    // and that is the path the DTB build gets.
    const struct
    {
        const char* name;
        const char* formats;
        const char* exportId;
        const char* path;
        int flags;
        const char* failing;
        // With speech off, the Epub is still made, the MP3 step is refused, and the HTML after it
        // is not reached.
        bool speech;
        bool result;
        std::vector<wxString> calls;
        std::vector<wxString> log;
    } cases[] = {
        {"no format", "", "", "", 0, "", true, true, {}, {}},
        {"every format in order",
         "cbz dtb html mp3 txt odt chm htb epub",
         "",
         "",
         0,
         "",
         true,
         true,
         {"epub /books/novel.epub epub", "help2 /books/novel.htb", "help3 /books/novel.chm",
          "odt /books/novel.odt", "txt /books/novel.txt", "mp3 /books/novel.mp3", "html /books/novel.html",
          "dtb /books/novel.dtb", "cbz /books/novel.cbz"},
         {"Building Epub/Mobi file at /books/novel.epub...", "Finished building /books/novel.epub at T.",
          "Building HTB file at /books/novel.htb...", "Finished building /books/novel.htb at T.",
          "Building CHM file at /books/novel.chm...", "Finished building /books/novel.chm at T.",
          "Building ODT file at /books/novel.odt...", "Finished building /books/novel.odt at T.",
          "Building text file at /books/novel.txt...", "Finished building /books/novel.txt at T.",
          "Building MP3 file(s) at /books/novel.mp3...",
          "Started to convert the MP3 files in the background - see the status bar for progress.",
          "Building HTML files at /books/novel.html...", "Finished building /books/novel at T.",
          "Building DTB file at /books/novel.dtb...", "Finished building /books/novel at T.",
          "Building CBZ file at /books/novel.cbz...", "Finished building /books/novel at T."}},
        {"export format mobi",
         "epub odt",
         "mobi",
         "",
         0,
         "",
         true,
         true,
         {"epub /books/novel.epub mobi"},
         {"Building Epub/Mobi file at /books/novel.epub...", "Finished building /books/novel.mobi at T."}},
        {"export id in capitals",
         "",
         "EPUB",
         "/out/x.epub",
         0,
         "",
         true,
         true,
         {"epub /out/x.epub epub"},
         {}},
        {"given path for every format",
         "epub odt txt",
         "",
         "/out/book",
         qbBUILD_GIVEN_PATH,
         "",
         true,
         true,
         {"epub /out/book epub", "odt /out/book", "txt /out/book"},
         {}},
        {"speech off",
         "epub mp3 html",
         "",
         "",
         0,
         "",
         false,
         false,
         {"epub /books/novel.epub epub"},
         {"Building Epub/Mobi file at /books/novel.epub...", "Finished building /books/novel.epub at T.",
          "Speech output is disabled. [raised]"}},
        {"failing ODT after Epub",
         "epub odt txt html",
         "",
         "",
         0,
         "odt",
         true,
         false,
         {"epub /books/novel.epub epub", "odt /books/novel.odt"},
         {"Building Epub/Mobi file at /books/novel.epub...", "Finished building /books/novel.epub at T.",
          "Building ODT file at /books/novel.odt...", "*** Build failed. [raised]"}},
        {"HTML shortens a given path for the formats after it",
         "html dtb",
         "",
         "/out/site.html",
         qbBUILD_GIVEN_PATH,
         "",
         true,
         true,
         {"html /out/site.html", "dtb /out/site"},
         {}},
    };
    for (const auto& c : cases) {
        m_configuration.SetAllFormatsEnabled(false);
        m_calls.clear();
        m_host.m_log.clear();
        m_host.m_speech = c.speech;
        m_failing = c.failing;
        EXPECT_EQ(c.result, Generate(c.formats, c.exportId, c.path, c.flags)) << c.name;
        EXPECT_EQ(c.calls, m_calls) << c.name;
        // An empty log beside expected calls means that the row leaves the log unchecked. Where no
        // calls are expected either, the log must really be empty.
        if (!c.log.empty() || c.calls.empty()) {
            EXPECT_EQ(c.log, m_host.m_log) << c.name;
        }
    }
}

// Mode 0 is decided before the build (the next test).
TEST_F(FormatDispatcherTest, TheKindleLineFollowsTheGenerationMode)
{
    // In mode 1 a Kindle request on its own makes "mobi" the primary format and gets a finishing
    // line. In mode 2 the generator is asked for "epub" instead, and the Kindle request adds no
    // finishing line.
    const struct
    {
        int mode;
        const char* formats;
        const char* primary;
        size_t finishLines;
    } cases[] = {
        {1, "mobi", "mobi", 1},      {2, "mobi", "epub", 0},
        {1, "epub mobi", "epub", 2}, {2, "epub mobi", "epub", 1},
    };
    for (const auto& c : cases) {
        m_configuration.SetAllFormatsEnabled(false);
        m_calls.clear();
        m_host.m_log.clear();
        m_host.m_kindleMode = c.mode;
        EXPECT_TRUE(Generate(c.formats, "", "", 0));
        // Epub and Kindle together still take a single call of the generator.
        ASSERT_EQ(1u, m_calls.size());
        EXPECT_EQ(wxString("epub /books/novel.epub ") + c.primary, m_calls[0]) << c.mode << c.formats;
        // The one extra line is the "Building" line at the start. For both formats in mode 1 that
        // makes 2 + 1 = 3 lines.
        EXPECT_EQ(c.finishLines + 1, m_host.m_log.size()) << c.mode << c.formats;
    }
}

// A Kindle build with no converter decided and no KindleGen to start decides before it begins: calibre's
// ebook-convert where it is installed, else Kindle-optimised Epub, and this very build uses the choice
// and says so in the log, without a question and without asking for another compile.
TEST_F(FormatDispatcherTest, AKindleBuildWithoutKindleGenChoosesTheConverterBeforeItStarts)
{
    // The expected results depend on whether this machine can start ebook-convert, so the test
    // holds with calibre installed or without it.
    const bool calibre = CanStartProgram(wxArrayString(1, wxString("ebook-convert")));
    m_host.m_kindleMode = 0;
    EXPECT_TRUE(Generate("mobi", "", "", 0));
    // The choice is written back to the host, which is what lets the second build below start with
    // a mode already decided.
    EXPECT_EQ(calibre ? 1 : 2, m_host.m_kindleMode);
    EXPECT_TRUE(m_host.m_shown.empty());
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_EQ(wxString("epub /books/novel.epub ") + (calibre ? "mobi" : "epub"), m_calls[0]);
    ASSERT_FALSE(m_host.m_log.empty());
    EXPECT_TRUE(m_host.m_log[0].Contains(calibre ? "configured calibre's ebook-convert" : "Kindle-optimized Epub"))
        << m_host.m_log[0];
    for (const wxString& line : m_host.m_log)
        EXPECT_FALSE(line.Contains("again")) << line;

    // Decided once: the next build says nothing of it.
    m_calls.clear();
    m_host.m_log.clear();
    // The mode is left as the first build set it, so there is nothing more to choose.
    EXPECT_TRUE(Generate("mobi", "", "", 0));
    for (const wxString& line : m_host.m_log)
        EXPECT_FALSE(line.Contains("ebook-convert")) << line;

    // Epub alone never decides anything.
    m_host.m_kindleMode = 0;
    // The earlier builds left mobi switched on; without this reset the request would not be for
    // Epub alone.
    m_configuration.SetAllFormatsEnabled(false);
    EXPECT_TRUE(Generate("epub", "", "", 0));
    EXPECT_EQ(0, m_host.m_kindleMode);
}

TEST_F(FormatDispatcherTest, TheConfigurationsStringTableIsInForceDuringTheBuild)
{
    wxStringTable table("Names");
    table.SetString("HERO", "Ann");
    m_project.GetProjectData().m_stringTables.AddTable(table);
    // The configuration refers to the table by name, so this must match the name given to the
    // table above.
    m_configuration.SetString("Project string table", "Names");
    EXPECT_TRUE(Generate("odt", "", "", 0));
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_FALSE(m_calls[0].Contains("nothing in force"));
}

TEST_F(FormatDispatcherTest, CancellingTheUpdateBeforeTheFormatsMakesNothing)
{
    // The update of the generated content runs first; the user cancels at its first step.
    m_project.GetProjectData().m_outlineStyles.m_autoUpdate = true;
    m_configuration.SetFormatEnabled("epub", true);
    m_configuration.SetFormatEnabled("odt", true);
    quobe::test::RecordingNotifier progress;
    progress.cancelAt = 1;
    wxString path;
    wxString summary;
    // The builder is called directly because the Generate helper passes no notifier.
    EXPECT_FALSE(qbBookBuilder(m_project).GenerateBook(wxArrayInt(), &m_configuration, &progress, path, summary,
                                                       nullptr, 0, nullptr));
    // A single message shows that the build stopped at the step where it was cancelled.
    EXPECT_EQ((std::vector<wxString>{"Updating includes..."}), progress.messages);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(m_host.m_log.empty());

    // A read-only project is built as it stands: the update is not run, the formats are made.
    m_project.SetReadOnly(true);
    quobe::test::RecordingNotifier untouched;
    untouched.AddTask("Create Ebook");
    EXPECT_TRUE(qbBookBuilder(m_project).GenerateBook(wxArrayInt(), &m_configuration, &untouched, path, summary,
                                                      nullptr, 0, nullptr));
    EXPECT_EQ(untouched.messages.end(),
              std::find(untouched.messages.begin(), untouched.messages.end(), "Updating includes..."));
    // The epub and odt formats are still switched on from the first half, which makes two calls.
    EXPECT_EQ(2u, m_calls.size());
}

} // namespace
