/*
 * Checks the import of mixed files into a project: which types are offered, what arrives, what is
 * refused, and what the project file holds while an import runs, after it and after a cancel. The
 * fixture writes a small set of linked files beside a fresh project, and the tests pass lists of
 * paths to one import call and read its counts, titles and warnings. Scripted progress notifiers
 * are the way into a running import: they are called at each file's report and can cancel there,
 * count the stored rows or hold a lock on the database. The stored rows are read through separate
 * SQLite connections, so they show what is committed and not what the project has in memory.
 */
#include "DocumentTestSupport.h"
#include "HTMLReaderFixture.h"
#include "ImportTestFiles.h"

#include "build/BookSections.h"
#include "framework/tsProjectSQLStorage.h"
#include "import/ImportDocuments.h"
#include "import/ImportFileTypes.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/StyleSheetUtils.h"
#include "ui/wxProgressNotifier.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/wfstream.h>
#include <wx/wxsqlite3.h>
#include <wx/zipstrm.h>

using namespace quobe::test;

namespace {

// Answers every report, and cancels at the report of the file with that number.
class ScriptedNotifier : public wxProgressNotifier
{
public:
    // Reports count the files from 0, so 2 stands for the third file. The tests pass -1 for a run
    // that is not to be cancelled, since it matches no file.
    explicit ScriptedNotifier(int cancelAt) : m_cancelAt(cancelAt) {}
    bool DoStart(wxWindow*, int) override { return true; }
    bool End() override { return true; }
    bool DoStartTask(int) override { return true; }
    bool Update(int value, const wxString& message, bool*) override
    {
        m_messages.Add(message);
        // Returning false asks the import to stop. The message is tested as well as the value,
        // because a report of another kind may carry the same number.
        return !(message.StartsWith("Importing") && value == m_cancelAt);
    }
    bool Pulse(const wxString&, bool*) override { return true; }
    bool UpdateDetail(const wxString&, bool*) override { return true; }

    wxArrayString m_messages;

private:
    int m_cancelAt;
};

// Takes direct children only, in their order in the folder, so a comparison checks the order of
// the sections as well as their names.
std::vector<wxString> TitlesUnder(tsDocument* folder)
{
    std::vector<wxString> titles;
    for (tsDocument* child : folder->GetChildren())
        titles.push_back(child->GetTitle());
    return titles;
}

class ImportDocumentsTest : public DocumentProjectTest
{
protected:
    // The project is created in the initializer list, which works because m_folder is declared
    // before m_project. Swapping the two members would use the folder before it exists.
    ImportDocumentsTest() : m_project(Create(m_folder.File("book.quobe")))
    {
        wxFileName::Mkdir(m_folder.File("in"));
        wxImage image(4, 3);
        image.SetRGB(wxRect(0, 0, 4, 3), 10, 120, 10);
        image.SaveFile(In("green.png"), wxBITMAP_TYPE_PNG);
        // The first file links to an anchor in the second, so when it is read in list order the
        // section it points to does not exist yet. It also shows the picture written above.
        WriteText(In("one.html"), "<html><head><title>One</title></head><body><h1>One</h1><p>See <a "
                                  "href=\"two.md#later\">the second</a>.</p><p><img src=\"green.png\"/></p></body></html>");
        WriteText(In("two.md"), "# Two\n\nFirst words.\n\n<a id=\"later\"></a>Later words.\n");
        WriteText(In("three.txt"), "Three\n\nPlain words.\n");
    }

    wxString In(const wxString& name) { return m_folder.File("in/" + name); }

    ReaderTemplates m_templates;
    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
};

} // namespace

TEST(ImportFileTypesTest, FilterAndKindsFollowTheExtensions)
{
    int count = 0;
    wxArrayString extensions;
    // The flag is false here and true in the second call, where the picture types drop out: 13
    // entries become 12 and "png" is missing from the extensions. The count is set anew by each
    // call and not added to.
    const wxString withImages = GetImportFileFilter(count, false);
    EXPECT_EQ(13, count);
    EXPECT_TRUE(withImages.EndsWith("All Files (*.*)|*.*"));
    EXPECT_TRUE(withImages.Contains("|Markdown Files(*.md;*.markdown;*.mdown;*.mkdn;*.text)|*.md;"));
    GetImportFileFilter(count, true, &extensions);
    EXPECT_EQ(12, count);
    EXPECT_NE(wxNOT_FOUND, extensions.Index("shtml"));
    // The list of extensions is narrower than what the import accepts: "xhtml" is not in it, yet
    // GetImportKind below takes page.xhtml as HTML.
    EXPECT_EQ(wxNOT_FOUND, extensions.Index("xhtml"));
    EXPECT_EQ(wxNOT_FOUND, extensions.Index("png"));

    struct Case
    {
        const char* path;
        qbImportKind kind;
    };
    // No files are written for these names, so the kind has to come from the extension alone.
    // Capitals make no difference, as BOOK.EPUB and p.JPG show, and Markdown and XML share the
    // HTML kind.
    for (const Case& c : {Case{"BOOK.EPUB", qbImportKind::Ebook}, Case{"Notes.TXT", qbImportKind::Text},
                          Case{"page.shtml", qbImportKind::HTML}, Case{"page.xhtml", qbImportKind::HTML},
                          Case{"data.xml", qbImportKind::HTML}, Case{"a.markdown", qbImportKind::HTML},
                          Case{"file.pdf", qbImportKind::Unknown}, Case{"x.docx", qbImportKind::WordProcessor},
                          Case{"p.JPG", qbImportKind::Image}, Case{"h.hhp", qbImportKind::HTMLHelp}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.kind, GetImportKind(c.path));
    }
}

TEST_F(ImportDocumentsTest, MixedFilesComeInAndLinksBetweenThemAreResolved)
{
    wxArrayString paths;
    for (const char* name : {"one.html", "two.md", "three.txt"})
        paths.Add(In(name));
    LogCapture log;
    qbImportRun run;
    ScriptedNotifier notifier(-1);
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, &notifier, run));
    EXPECT_EQ(3, run.imported);
    EXPECT_EQ(0, run.refused);
    EXPECT_TRUE(log.m_warnings.empty()) << log.m_warnings.front();
    tsDocument* content = FindContentFolder(*m_project);
    EXPECT_EQ((std::vector<wxString>{"One", "Two", "Three"}), TitlesUnder(content));
    ASSERT_NE(nullptr, run.lastDocument);
    EXPECT_EQ("Three", run.lastDocument->GetTitle());

    // The link to the second file now names its section.
    auto* one = static_cast<qbTextSectionScrap*>(content->GetChildren()[0]);
    // The titles checked above put One at index 0 and Two at index 1. The id is assigned by the
    // project, so it is read here and not written into the test.
    const int two = content->GetChildren()[1]->GetId();
    wxRichTextBuffer buffer;
    one->LoadIntoBuffer(buffer, nullptr);
    wxString url;
    // A link is an attribute of a piece of text inside a paragraph, hence the two levels. The file
    // has a single link, so the last URL found is the one wanted.
    for (wxRichTextObject* paragraph : buffer.GetChildren())
        for (wxRichTextObject* child : static_cast<wxRichTextParagraph*>(paragraph)->GetChildren())
            if (child->GetAttributes().HasURL())
                url = child->GetAttributes().GetURL();
    // With an id of 57 the URL has to begin with "doc:57". What follows the id, on account of the
    // "#later" anchor, is left open.
    EXPECT_TRUE(url.StartsWith(wxString::Format("doc:%d", two))) << url;
}

TEST_F(ImportDocumentsTest, RefusedFilesChangeNothingAndTheOthersStillComeIn)
{
    // Larger than any book: a sparse file costs nothing on disk.
    {
        // The inner block closes the file before the import opens it. Seeking 65 MiB ahead and
        // writing one byte gives a length of 68,157,441 bytes.
        wxFFile big(In("huge.html"), "wb");
        big.Seek(65 * 1024 * 1024);
        big.Write("x", 1);
    }
    WriteText(In("bomb.png"),
              std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0", 33));
    WriteText(In("report.pdf"), "%PDF-1.4");
    wxArrayString paths;
    // The good file stands between refused ones, so a refusal is seen to harm neither what comes
    // after it nor what is already in.
    for (const char* name : {"huge.html", "one.html", "bomb.png", "report.pdf"})
        paths.Add(In(name));
    LogCapture log;
    qbImportRun run;
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
    EXPECT_EQ(1, run.imported);
    EXPECT_EQ(3, run.refused);
    EXPECT_EQ((std::vector<wxString>{"One"}), TitlesUnder(FindContentFolder(*m_project)));
    ASSERT_EQ(3u, log.m_warnings.size());
    // The refused files in the order of the paths, without one.html, to match the order of the
    // warnings.
    const wxString names[] = {In("huge.html"), In("bomb.png"), In("report.pdf")};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(log.m_warnings[i].Contains(": Sorry, Quobe")) << log.m_warnings[i];
        EXPECT_TRUE(log.m_warnings[i].Contains(names[i])) << log.m_warnings[i];
    }
    EXPECT_TRUE(log.m_warnings[0].Contains("MiB"));
}

// A one-paragraph Word document, with a source list when one is given.
void WriteLetter(const wxString& path, const std::string& sources = "")
{
    // The zip stream writes through the file stream and adds the archive's directory when it is
    // destroyed. It is declared second so that it goes first, while the file is still open.
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    // PutNextEntry ends the entry before it, so each call of add writes one complete part.
    const auto add = [&zip](const char* name, const std::string& text) {
        zip.PutNextEntry(name);
        zip.Write(text.data(), text.size());
    };
    add("[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    add("_rels/.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
                       "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                       "</Relationships>");
    add("word/document.xml", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                             "<w:body><w:p><w:r><w:t>Dear reader,</w:t></w:r></w:p></w:body></w:document>");
    if (!sources.empty())
        add("customXml/item1.xml", sources);
}

// An OpenDocument text of one paragraph, titled in its metadata.
void WriteNote(const wxString& path)
{
    // Same order as in WriteLetter: the zip stream has to finish before the file beneath it
    // closes.
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    const auto add = [&zip](const char* name, const std::string& text) {
        zip.PutNextEntry(name);
        zip.Write(text.data(), text.size());
    };
    add("mimetype", "application/vnd.oasis.opendocument.text");
    add("meta.xml", "<office:document-meta xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><office:meta><dc:title>A note</dc:title>"
                    "</office:meta></office:document-meta>");
    add("content.xml", "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                       "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text>"
                       "<text:p>Dear writer,</text:p></office:text></office:body></office:document-content>");
}

TEST_F(ImportDocumentsTest, WordDocumentsComeInAndADamagedOneIsRefused)
{
    WriteLetter(In("letter.docx"));
    // The first four bytes are the signature of a zip entry, so the file starts like a package and
    // fails only when its contents are read.
    WriteText(In("broken.docx"), "PK\x03\x04 not really a package");
    WriteNote(In("note.odt"));
    WriteText(In("broken.odt"), "PK\x03\x04 not really a package");
    wxArrayString paths;
    for (const char* name : {"letter.docx", "broken.docx", "note.odt", "broken.odt"})
        paths.Add(In(name));
    LogCapture log;
    qbImportRun run;
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
    EXPECT_EQ(2, run.imported);
    EXPECT_EQ(2, run.refused);
    // The letter has no title of its own and is named after its file, while the note takes the
    // title from its metadata.
    EXPECT_EQ((std::vector<wxString>{"letter", "A note"}), TitlesUnder(FindContentFolder(*m_project)));
    ASSERT_EQ(2u, log.m_warnings.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(log.m_warnings[i].Contains("Sorry,")) << log.m_warnings[i];
        EXPECT_TRUE(log.m_warnings[i].Contains(i == 0 ? "broken.docx" : "broken.odt")) << log.m_warnings[i];
    }
}

// The rows the project file holds, read through a connection of its own, as another program
// (or the program after a crash) would find them.
int StoredObjectRows(const wxString& path)
{
    sqlite3* database = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(path.utf8_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT COUNT(*) FROM ProjectObjects", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int(statement, 0);
        // The statement has to be finalized before the connection is closed, as sqlite3_close
        // refuses while one is open. The close stands outside the condition because a failed open
        // can also leave a handle to free.
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return rows;
}

// Counts the file's rows at the report of the third file, when two have come in.
class CountingNotifier : public ScriptedNotifier
{
public:
    explicit CountingNotifier(const wxString& path) : ScriptedNotifier(-1), m_path(path) {}
    bool Update(int value, const wxString& message, bool* skip) override
    {
        // The count is taken inside the report, while the import waits for the answer, so it shows
        // the file in the middle of the run.
        if (message.StartsWith("Importing") && value == 2)
            m_rowsPartWay = StoredObjectRows(m_path);
        return ScriptedNotifier::Update(value, message, skip);
    }

    wxString m_path;
    // Stays -2 if the third file is never reported, which differs from the -1 of a failed count.
    int m_rowsPartWay = -2;
};

TEST_F(ImportDocumentsTest, TheFileHoldsNothingOfAnImportUntilItsEnd)
{
    const wxString path = m_project->GetFilename();
    const int before = StoredObjectRows(path);
    // Without this check, a read that failed both before and during the import would give -1
    // twice, and the comparison below would pass without proof.
    ASSERT_GE(before, 0);
    wxArrayString paths;
    for (const char* name : {"one.html", "two.md", "three.txt"})
        paths.Add(In(name));
    CountingNotifier notifier(path);
    qbImportRun run;
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, &notifier, run));
    EXPECT_EQ(3, run.imported);
    // Cut short there, the file would be as it was before the command.
    EXPECT_EQ(before, notifier.m_rowsPartWay);
    // One row for each of the three sections: a file with 10 rows would still show 10 part way and
    // 13 at the end.
    EXPECT_EQ(before + 3, StoredObjectRows(path));
}

// At the report of the third file, another reader begins to read the file and keeps reading, so
// that the import's writes cannot be committed at its end.
class HoldingNotifier : public ScriptedNotifier
{
public:
    explicit HoldingNotifier(const wxString& path) : ScriptedNotifier(-1), m_path(path) {}
    // Closes the reader even when an assertion leaves the test early.
    ~HoldingNotifier() override { Release(); }
    bool Update(int value, const wxString& message, bool* skip) override
    {
        // The test of m_reader keeps a repeated report from opening a second connection over the
        // first. BEGIN alone takes no lock in SQLite; the SELECT takes the read lock, and the open
        // transaction keeps it.
        if (message.StartsWith("Importing") && value == 2 && !m_reader &&
            sqlite3_open_v2(m_path.utf8_str(), &m_reader, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            m_reading = sqlite3_exec(m_reader, "BEGIN; SELECT COUNT(*) FROM ProjectObjects;", nullptr, nullptr,
                                     nullptr) == SQLITE_OK;
        return ScriptedNotifier::Update(value, message, skip);
    }
    // Closing the connection ends its transaction and with it the lock. The pointer is cleared
    // because the test calls this once and the destructor calls it again.
    void Release()
    {
        if (m_reader)
            sqlite3_close(m_reader);
        m_reader = nullptr;
    }

    wxString m_path;
    sqlite3* m_reader = nullptr;
    bool m_reading = false;
};

TEST_F(ImportDocumentsTest, AnImportWhoseWritesCannotBeKeptIsSavedInFullLater)
{
    const wxString path = m_project->GetFilename();
    const int before = StoredObjectRows(path);
    wxArrayString paths;
    for (const char* name : {"one.html", "two.md", "three.txt"})
        paths.Add(In(name));
    // The storage would otherwise wait a minute for the reader before giving up.
    auto* storage = wxDynamicCast(m_project->GetStorage(), tsProjectSQLStorage);
    ASSERT_NE(nullptr, storage);
    storage->GetDatabase()->SetBusyTimeout(0);
    HoldingNotifier notifier(path);
    qbImportRun run;
    {
        LogCapture log;
        ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, &notifier, run));
    }
    // If the reader had not got its lock, the import would have committed as usual and the checks
    // below would mean nothing.
    ASSERT_TRUE(notifier.m_reading);
    // The lock has to go before the save further down, which could not commit against it either.
    notifier.Release();
    EXPECT_EQ(before, StoredObjectRows(path));
    // The import reported success although its rows are not in the file. The sections must
    // therefore still count as modified, or the next save would pass them over.
    for (tsDocument* section : FindContentFolder(*m_project)->GetChildren())
        EXPECT_TRUE(section->IsModified()) << section->GetTitle();

    ASSERT_TRUE(m_project->Save(0));
    EXPECT_EQ(before + 3, StoredObjectRows(path));
    Close(m_project);
    std::unique_ptr<qbProject> again = Open(path);
    ASSERT_NE(nullptr, again);
    for (const char* title : {"One", "Two", "Three"})
        EXPECT_NE(nullptr, Find(again->GetProjectRoot(), title)) << title;
}

TEST_F(ImportDocumentsTest, CancelLeavesTheProjectAsItWas)
{
    // These are copies, since a reference would follow the project's changes and compare equal
    // whatever the import did.
    const wxStyleSheetDatabase sheetsBefore = m_project->GetProjectData().m_styleSheets;
    const wxRichTextBibInfo bibliographyBefore = m_project->GetProjectData().m_bibInfo;
    const size_t before = FindContentFolder(*m_project)->GetChildren().size();
    // CSS of its own gives the first file styles the project lacks, and the letter's sources give
    // the project a citation database.
    WriteText(In("styled.html"), "<html><head><style>p.odd { color: #ff0000 }</style></head><body>"
                                 "<p class=\"odd\">Red words.</p></body></html>");
    WriteLetter(In("cited.docx"), "<b:Sources xmlns:b=\"urn:b\"><b:Source><b:Tag>Oka11</b:Tag></b:Source></b:Sources>");
    wxArrayString paths;
    for (const char* name : {"styled.html", "cited.docx", "three.txt"})
        paths.Add(In(name));
    qbImportRun run;
    // The cancel comes at the third file, when the first two have already brought in sections,
    // styles and sources that must be taken back.
    ScriptedNotifier notifier(2);
    EXPECT_FALSE(ImportFilesIntoProject(*m_project, paths, &notifier, run));
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(nullptr, run.lastDocument);
    EXPECT_EQ(before, FindContentFolder(*m_project)->GetChildren().size());
    EXPECT_TRUE(sheetsBefore == m_project->GetProjectData().m_styleSheets);
    EXPECT_TRUE(bibliographyBefore == m_project->GetProjectData().m_bibInfo);
    // Checks the number itself too: the sources in cited.docx must leave no citation database
    // behind.
    EXPECT_EQ(0u, m_project->GetProjectData().m_bibInfo.GetDatabaseCount());

    // Nor does the project file.
    const wxString path = m_project->GetFilename();
    // Marked as changed by hand, so that the save has cause to write even if the undone import
    // left no mark.
    m_project->SetModified(true);
    ASSERT_TRUE(m_project->Save(0));
    Close(m_project);
    std::unique_ptr<qbProject> again = Open(path);
    ASSERT_NE(nullptr, again);
    for (const char* title : {"styled", "cited", "Three"})
        EXPECT_EQ(nullptr, Find(again->GetProjectRoot(), title)) << title;
}
