// Batch compiles of a project's configurations, and personalised books: each record of a data
// file fills string-table variables, which name each record's books.

#include "BuildTestSupport.h"
#include "richtextutils/BookContentFixtures.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "build/TextBookGenerator.h"
#include "build/qbBatchBuild.h"
#include "build/qbBookBuilder.h"
#include "documents/DocumentOutputServices.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbSectionSourceMap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// Stands in for the main window and keeps what the batch run reports, so that tests can check
// texts and their order.
class RecordingBatchHost : public qbBatchBuildHost
{
public:
    void ShowStatus(const wxString& text) override { statuses.push_back(text); }
    void Log(const wxString& text) override { log.push_back(text); }
    // The log as the main window shows it: a clear empties what came before.
    void ClearLog() override
    {
        log.clear();
        // Counted separately, since a log that is cleared and filled again does not show how often
        // it was emptied.
        ++clears;
    }
    void ShowMessage(const wxString& text) override { messages.push_back(text); }
    int Ask(const wxString& question) override
    {
        questions.push_back(question);
        // Answers are used in the order queued. With none left the reply is No, so a question no
        // test foresaw cannot stall the run, and it is still recorded.
        if (answers.empty())
            return wxNO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetBookFileNamePattern(const wxString& pattern) override { field = pattern; }

    std::vector<wxString> statuses, log, messages, questions;
    std::deque<int> answers;
    wxString field;
    int clears = 0;
};

class BatchBuildTest : public InMemoryProjectTest
{
protected:
    BatchBuildTest()
    {
        m_project.EnsureRootFolders();
        // The project is placed in the temporary folder because the books are written below it,
        // where Books() searches.
        m_project.SetFilename(m_folder.File("Letters.quobe"));
        m_project.GetProjectData().m_basicInfo.SetTitle("Letters");
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Letter");
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("Dear %NAME%,");
        buffer.AddParagraph("the parcel goes to %ADDRESS%.");
        StyleBareParagraphs(buffer);
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        // The two configurations differ in syntax, extension and file name, so each record gives
        // two distinct files: Ann's are plain-Ann.txt and markdown-Ann.md.
        for (const char* name : {"Plain", "Markdown"}) {
            qbBuildConfiguration configuration(name, "");
            configuration.SetAllFormatsEnabled(false);
            configuration.SetFormatEnabled("txt", true);
            configuration.SetString("Text packaging", "Single file");
            // Comparing with a std::string compares the characters; two const char pointers would
            // compare addresses.
            configuration.SetString("Text syntax", name == std::string("Plain") ? "Plain text" : "Markdown");
            configuration.SetString("Text file extension", name == std::string("Plain") ? "txt" : "md");
            configuration.SetString("Book file name", wxString(name).Lower() + "-%NAME%");
            // Starts switched off, so that a run with data has to switch it on and say so in the
            // log.
            configuration.SetBool("Replace strings in content", false);
            m_project.GetProjectData().m_configurations.AddConfiguration(configuration);
        }
        // Makes Markdown current, the second one added. A run builds Plain first, so a test can
        // tell whether the earlier choice is put back.
        m_project.SetCurrentConfigurationIndex(1);
        qbBuildHost::Set(&m_buildHost);
        InstallTextBookGenerator();
        qbDocumentOutputServices::Install(&m_output);
        tsProjectManager::SetMessageFunction(&Answer);
        m_settings.m_fieldSeparator = ";";
        // The fields go to a table of the project, not to m_global, and that is where the tests
        // look for "People".
        m_settings.m_stringTableIsGlobal = false;
        m_settings.m_stringTableName = "People";
        m_settings.m_variables = "NAME,ADDRESS";
        // Only the name is set here; the file exists once a test calls WriteData.
        m_settings.m_dataFilename = m_folder.File("people.txt");
    }

    // Takes out the global services in the reverse order of their installation. This happens in
    // the destructor's body, while the member objects they point to are still alive.
    ~BatchBuildTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        qbDocumentOutputServices::Install(nullptr);
        RemoveTextBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    // Answers OK to message boxes, so that no dialog waits for a user.
    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    void WriteData(const std::string& bytes)
    {
        // Binary mode keeps the line ends as given, and opening for writing replaces earlier data.
        // The file is closed on return, before a run reads it.
        wxFFile file(m_settings.m_dataFilename, "wb");
        file.Write(bytes.data(), bytes.size());
    }

    // Passes m_settings itself, not a copy, since a run writes back the remembered configurations
    // and the accepted file name pattern, which tests then read.
    qbBatchBuildResult Run(const std::vector<wxString>& names)
    {
        return RunBatchBuild(m_project, Names(names), m_settings, &m_global, m_host, nullptr);
    }

    static wxArrayString Names(const std::vector<wxString>& names)
    {
        wxArrayString array;
        for (const wxString& name : names)
            array.Add(name);
        return array;
    }


    // Every book below the project's folder, by its name relative to it, with its text.
    std::map<std::string, std::string> Books()
    {
        std::map<std::string, std::string> books;
        wxArrayString files;
        wxDir::GetAllFiles(m_folder.Path(), &files);
        for (const wxString& path : files) {
            const wxString ext = wxFileName(path).GetExt();
            if (ext != "txt" && ext != "md")
                continue;
            // The data file is also a .txt in this folder, so it must be left out or it would
            // count as a book.
            if (path == m_settings.m_dataFilename)
                continue;
            wxFFile file(path, "rb");
            wxString text;
            file.ReadAll(&text, wxConvUTF8);
            // The key is the file name with its extension and without folders, so books of the
            // same name in different folders would share one entry.
            books[wxFileName(path).GetFullName().utf8_string()] = text.utf8_string();
        }
        return books;
    }

    TempDir m_folder;
    RecordingHost m_buildHost;
    PreparingOutput m_output;
    RecordingBatchHost m_host;
    qbBatchBuildSettings m_settings;
    wxStringTables m_global;
};

} // namespace

TEST_F(BatchBuildTest, WithoutADataFileEachCheckedConfigurationIsBuiltOnce)
{
    // "Gone" is not a configuration of the project. It still counts in "1 of 3" and is remembered,
    // but it gives no book and does not make the run fail, so 2 books come out.
    const qbBatchBuildResult result = Run({"Plain", "Markdown", "Gone"});
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(2, result.books);
    EXPECT_EQ("Plain|Markdown|Gone", m_settings.m_rememberedConfigurations);
    ASSERT_FALSE(m_host.statuses.empty());
    EXPECT_EQ("Compiling configuration Plain (1 of 3)...", m_host.statuses.front());
    EXPECT_EQ("Finished successfully. Compiled 2 books.", m_host.statuses.back());
    EXPECT_EQ(2u, Books().size());
    // The configuration current before the run is current again.
    EXPECT_EQ("Markdown", m_project.GetCurrentConfiguration()->GetName());

    // Nothing checked: remembered as nothing, and nothing happens.
    m_host.statuses.clear();
    EXPECT_FALSE(Run({}).started);
    EXPECT_EQ("", m_settings.m_rememberedConfigurations);
    EXPECT_TRUE(m_host.statuses.empty());
}

// The log is cleared once, before the first book, and only when the setting asks; a run that
// never starts leaves the log alone.
TEST_F(BatchBuildTest, TheLogIsClearedBeforeARunOnlyWhenAsked)
{
    for (const bool clear : {true, false}) {
        // Planted as the first line: it stays in front when the log is kept and is gone when the
        // log is cleared.
        m_host.log = {"from an earlier build"};
        m_host.clears = 0;
        m_settings.m_clearLogBeforeCompile = clear;
        m_settings.m_applyData = true;
        WriteData("Ann; 1 High Street\nBob; 2 Low Road\n");
        EXPECT_TRUE(Run({"Plain"}).succeeded);
        EXPECT_EQ(clear ? 1 : 0, m_host.clears);
        ASSERT_FALSE(m_host.log.empty());
        EXPECT_EQ(clear, m_host.log.front() != "from an earlier build") << m_host.log.front();
        // Each record is logged once for the single configuration, so the two counts add up to 2.
        EXPECT_EQ(2, std::count(m_host.log.begin(), m_host.log.end(), wxString("Processing Ann; 1 High Street")) +
                         std::count(m_host.log.begin(), m_host.log.end(), wxString("Processing Bob; 2 Low Road")));
    }
    // Neither a run with no configuration nor one with no variables gets started, so the clear
    // that was asked for does not happen.
    m_host.clears = 0;
    m_settings.m_clearLogBeforeCompile = true;
    EXPECT_FALSE(Run({}).started);
    m_settings.m_variables.clear();
    EXPECT_FALSE(Run({"Plain"}).started);
    EXPECT_EQ(0, m_host.clears);
}

TEST_F(BatchBuildTest, EachRecordMakesItsOwnBooksNamedByItsFields)
{
    // The blank line makes no record and the spaces around fields are trimmed, so "  Bob ; 2 Low
    // Road  " gives "Bob" and "2 Low Road". Three records with two configurations each make 6
    // books.
    WriteData("Ann; 1 High Street\n\n  Bob ; 2 Low Road  \nCy\n");
    m_settings.m_applyData = true;
    const qbBatchBuildResult result = Run({"Plain", "Markdown"});
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(6, result.books);
    const std::map<std::string, std::string> books = Books();
    std::string names;
    for (const auto& [name, text] : books)
        names += name + " ";
    ASSERT_EQ(6u, books.size()) << names;
    ASSERT_TRUE(books.count("plain-Ann.txt"));
    ASSERT_TRUE(books.count("plain-Bob.txt"));
    ASSERT_TRUE(books.count("plain-Cy.txt"));
    ASSERT_TRUE(books.count("markdown-Bob.md"));
    // Each record's book is named by its own fields; a record of fewer fields keeps the earlier
    // record's other values.
    ASSERT_TRUE(books.count("markdown-Ann.md"));
    ASSERT_TRUE(books.count("markdown-Cy.md"));
    // The table was made in the project and holds the last record.
    wxStringTable* table = m_project.GetProjectData().m_stringTables.FindTable("People");
    ASSERT_NE(nullptr, table);
    EXPECT_EQ("Cy", table->GetString("NAME"));
    // Cy's record has no second field, so the address is still the one from Bob's record.
    EXPECT_EQ("2 Low Road", table->GetString("ADDRESS"));
    // The first field of the record stands before the configuration's name, and the numbering
    // starts again for each record: "1 of 2", not "1 of 6".
    EXPECT_EQ(wxString("Compiling configuration Ann/Plain (1 of 2)..."), m_host.statuses[0]);
    EXPECT_EQ(wxString("Compiling configuration Ann/Markdown (2 of 2)..."), m_host.statuses[1]);
    EXPECT_EQ(wxString("Processing Ann; 1 High Street"), m_host.log[0]);
    // The configuration is made ready before its first book: the table is attached and replacement
    // is turned on, as the placeholders in the text need both.
    EXPECT_EQ(wxString("Added table People to configuration Plain."), m_host.log[1]);
    EXPECT_EQ(wxString("Enabled 'Replace strings in content' in configuration Plain."), m_host.log[2]);
    EXPECT_TRUE(m_host.questions.empty());
    EXPECT_EQ("Finished successfully. Compiled 6 books.", m_host.statuses.back());
}

TEST_F(BatchBuildTest, ABookFileNameWithoutAVariableIsQuestionedOnce)
{
    WriteData("Ann\nBob\n");
    m_settings.m_applyData = true;
    m_project.GetProjectData().m_configurations.FindConfiguration("Plain")->SetString("Book file name", "book.txt");
    // One answer is queued for two records, and the question is still recorded only once, so the
    // choice holds for the whole run.
    m_host.answers = {wxYES};
    EXPECT_TRUE(Run({"Plain"}).succeeded);
    ASSERT_EQ(1u, m_host.questions.size());
    EXPECT_EQ("The 'Book file name' option for configuration Plain is 'book.txt' and has no custom keywords. "
              "Therefore the same file will be overwritten for each record.\nUse 'book_%NAME%.txt' instead?",
              m_host.questions[0]);
    // The first variable is put in front of the extension, turning "book.txt" into
    // "book_%NAME%.txt". Accepting it updates both the host's field and the settings.
    EXPECT_EQ("book_%NAME%.txt", m_host.field);
    EXPECT_EQ("book_%NAME%.txt", m_settings.m_bookFileNamePattern);
    const std::map<std::string, std::string> books = Books();
    EXPECT_TRUE(books.count("book_Ann.txt") && books.count("book_Bob.txt")) << books.size();

    // Cancel ends the run before the configuration is built.
    m_settings.m_bookFileNamePattern.clear();
    m_project.GetProjectData().m_configurations.FindConfiguration("Plain")->SetString("Book file name", "same.txt");
    m_host.answers = {wxCANCEL};
    const qbBatchBuildResult cancelled = Run({"Plain"});
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(0, cancelled.books);
    EXPECT_FALSE(Books().count("same.txt"));
}

// Ann's record names Markdown, so she gets that one book. "Nowhere" matches no configuration, and
// Bob gets a book from each checked one, which makes 1 + 2 = 3.
TEST_F(BatchBuildTest, ACONFIGFieldChoosesTheConfigurationOfItsRecord)
{
    WriteData("Ann;Markdown\nBob;Nowhere\n");
    m_settings.m_applyData = true;
    // The variables are parted by a semicolon here, where the fixture uses a comma; both are
    // accepted.
    m_settings.m_variables = "NAME;CONFIG";
    EXPECT_EQ(3, Run({"Plain", "Markdown"}).books);
    const std::map<std::string, std::string> books = Books();
    EXPECT_EQ(3u, books.size());
    EXPECT_TRUE(books.count("markdown-Ann.md"));
    EXPECT_FALSE(books.count("plain-Ann.txt"));
    EXPECT_TRUE(books.count("plain-Bob.txt") && books.count("markdown-Bob.md"));
}

// Each case spoils a single setting and expects a run that does not start, with exactly one
// message that names the setting to mend.
TEST_F(BatchBuildTest, PersonalisationNeedsItsSettingsAndAReadableDataFile)
{
    m_settings.m_applyData = true;
    const struct
    {
        const char* name;
        std::function<void(qbBatchBuildSettings&)> change;
        const char* message;
    } cases[] = {
        {"no data file", [](qbBatchBuildSettings& s) { s.m_dataFilename = "/no/such/file.txt"; },
         "Please specify a valid data file."},
        {"no separator", [](qbBatchBuildSettings& s) { s.m_fieldSeparator.clear(); },
         "Please specify a field separator character."},
        {"no variables", [](qbBatchBuildSettings& s) { s.m_variables.clear(); },
         "Please specify comma-separated variables that will be assigned to the fields in each record."},
        {"no table", [](qbBatchBuildSettings& s) { s.m_stringTableName.clear(); },
         "Please specify the table that will receive the fields."},
    };
    // A good data file is in place for all the cases, so a refusal can come only from the setting
    // that was changed.
    WriteData("Ann\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed on a copy, so that one case does not carry over into the next.
        qbBatchBuildSettings settings = m_settings;
        c.change(settings);
        m_host.messages.clear();
        EXPECT_FALSE(RunBatchBuild(m_project, Names({"Plain"}), settings, &m_global, m_host, nullptr).started);
        ASSERT_EQ(1u, m_host.messages.size());
        EXPECT_EQ(c.message, m_host.messages[0]);
    }
    // An empty data file is refused with the message for a file that could not be opened, not
    // treated as a run of no records.
    WriteData("");
    m_host.messages.clear();
    EXPECT_FALSE(Run({"Plain"}).started);
    ASSERT_EQ(1u, m_host.messages.size());
    EXPECT_EQ("Sorry, could not open file " + m_settings.m_dataFilename + ".", m_host.messages[0]);
    // Covers the whole test: none of the refused runs left a book behind.
    EXPECT_TRUE(Books().empty());
}
