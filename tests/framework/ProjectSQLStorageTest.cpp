/*
 * Tests the SQLite storage of projects: a project is changed through the storage, then its file is
 * often read back over a second connection of the plain SQLite library. MakeProject underlies both
 * CreateProject and OpenProject, and Close comes before a reopen unless a test plays an abnormal
 * end. Questions to the user reach RecordMessage and AnswerSavePath, which answer from globals
 * that SetUp resets, so a test sets g_answer or g_savePath before the call that asks. The tests
 * cover the table layout, saves that fail or are killed midway, Save As, auto-save recovery, and
 * damaged files that must be refused unchanged.
 */
#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsLockInfo.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"

#include "foundation/PathUtils.h"

#include "SQLiteLockHolder.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
// The wrapper must come before the plain library, whose names it would otherwise clash with.
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using quobe::test::TempDir;

namespace {

// A document whose content is its text, stored as UTF-8 bytes.
class TextDocument : public tsDocument
{
public:
    // The default title makes this a default constructor too, which the wxWidgets dynamic class
    // macros need in order to create a document from its class info.
    explicit TextDocument(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream& stream) override
    {
        if (m_failWrite)
            return false;
        // The buffer owns the converted bytes and must live until the write is done. Its length
        // counts bytes: "é" is one character but two bytes.
        const wxScopedCharBuffer bytes = m_text.utf8_str();
        stream.Write(bytes.data(), bytes.length());
        return stream.IsOk();
    }
    bool ReadContent(wxInputStream& stream) override
    {
        if (m_failRead)
            return false;
        // Bytes are gathered first and converted once at the end, since a character of several
        // bytes may be split between two reads of 4096.
        std::string bytes;
        char buffer[4096];
        while (true) {
            stream.Read(buffer, sizeof buffer);
            const size_t got = stream.LastRead();
            if (got == 0)
                break;
            bytes.append(buffer, got);
        }
        m_text = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }

    wxString m_text;
    // Lets a test make the save fail at a chosen document, after others have been written.
    bool m_failWrite = false;
    bool m_failRead = false;

private:
    wxDECLARE_DYNAMIC_CLASS(TextDocument);
};

// The class info lets the fixture's document template create these documents and lets
// wxDynamicCast recognise them. Its name, TextDocument, is also what the DataType column holds.
wxIMPLEMENT_DYNAMIC_CLASS(TextDocument, tsDocument);

// Global because RecordMessage is a free function that cannot reach the fixture. The list grows
// until a test clears it, so tests clear it just before the call they examine.
std::vector<wxString> g_messages;
int g_answer = wxNO;

// Returns the prepared answer to whatever is asked, without looking at the buttons. A plain notice
// and a question are recorded alike.
int RecordMessage(const wxString& message, const wxString&, long, wxWindow*)
{
    g_messages.push_back(message);
    return g_answer;
}

// An empty path plays the user cancelling the file dialog; the callers then report failure.
wxString g_savePath;
wxString AnswerSavePath(const wxString&, const wxString&, const wxString&)
{
    return g_savePath;
}

// A table read back with the plain SQLite library: each row's cells as text, blobs as their bytes,
// NULL as "<null>".
using Rows = std::vector<std::vector<std::string>>;

// Runs the first statement of the text only, because sqlite3_prepare_v2 compiles no further. Use
// RawFile::Execute for several. A statement that does not compile fails the test and gives no
// rows.
Rows ReadTable(sqlite3* db, const std::string& sql)
{
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            // NULL must be told by its type and before the value is fetched: sqlite3_column_blob
            // returns a null pointer for a zero-length blob as well, and fetching may convert the
            // cell.
            if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                row.push_back("<null>");
                continue;
            }
            // Fetching a number as a blob converts it to text first, so the version 1.0 arrives as
            // "1.0". The size is asked for afterwards so that it belongs to the converted value.
            const void* data = sqlite3_column_blob(statement, i);
            const int size = sqlite3_column_bytes(statement, i);
            row.emplace_back(static_cast<const char*>(data), static_cast<const char*>(data) + size);
        }
        rows.push_back(row);
    }
    // A statement left open would keep sqlite3_close from closing the connection and could go on
    // holding a read lock on the file.
    sqlite3_finalize(statement);
    return rows;
}

class RawFile
{
public:
    // Read-only by default, so a check cannot alter the file it looks at, and a missing file is an
    // error rather than a new database. Tests that tamper with a file pass the write flags.
    explicit RawFile(const wxString& path, int flags = SQLITE_OPEN_READONLY)
    {
        if (sqlite3_open_v2(path.utf8_str(), &m_db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path;
    }
    ~RawFile() { sqlite3_close(m_db); }
    // A copy would hold the same handle, and both destructors would close it.
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    Rows Query(const std::string& sql) { return ReadTable(m_db, sql); }
    // Runs every statement of the text, in order.
    void Execute(const std::string& statements)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, statements.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << (error ? error : "?") << " in " << statements;
        // SQLite allocates the error text and its own function must free it; when there was no
        // error the pointer is null, which that function accepts.
        sqlite3_free(error);
    }

    // Every row of every table, for comparing a whole file before and after.
    std::map<std::string, Rows> Everything()
    {
        std::map<std::string, Rows> all;
        for (const char* table : {"ProjectObjects", "ProjectObjectsAutoSave", "ProjectIndex",
                                  "ProjectIndexAutoSave", "ProjectVariables"})
            all[table] = Query(std::string("SELECT * FROM ") + table + " ORDER BY Id;");
        // The schema is compared as well, so a table, view or trigger that was added or dropped
        // shows up even when the rows are equal.
        all["schema"] = Query("SELECT type, name, sql FROM sqlite_master ORDER BY name;");
        return all;
    }

private:
    sqlite3* m_db = nullptr;
};

std::string Text(const wxString& text)
{
    return std::string(text.utf8_str());
}

class SQLStorageTest : public ::testing::Test
{
protected:
    // The type names given here are the ones AddDocument and AppendText ask for, and reopened
    // projects use the same template.
    SQLStorageTest()
        : m_template(CLASSINFO(tsProject), wxT("Quobe Project"), wxT("quobe-project"), wxT("quobe"), true,
                     nullptr)
    {
        m_template.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(TextDocument), nullptr, wxT("Text"),
                                                              wxT("text-document"), wxT("txt"), true));
        m_template.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsFolderDocument), nullptr,
                                                              wxT("HTML folder"), wxT("html-folder-document"),
                                                              wxT("folder"), true));
    }

    void SetUp() override
    {
        // The globals outlive a test, so without this reset one test's answer or messages would
        // leak into the next.
        g_messages.clear();
        g_answer = wxNO;
        g_savePath.clear();
        tsProjectManager::SetMessageFunction(RecordMessage);
        tsProjectSQLStorage::SetSavePathFunction(AnswerSavePath);
    }
    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        tsProjectSQLStorage::SetSavePathFunction(nullptr);
    }

    // The project has its roots and a storage afterwards but no file yet; CreateProjectFile or
    // OpenProjectFile has to follow.
    std::unique_ptr<tsProject> MakeProject()
    {
        auto project = std::make_unique<tsProject>();
        project->SetProjectTemplate(&m_template);
        project->Initialise();
        project->SetStorage(new tsProjectSQLStorage);
        return project;
    }

    std::unique_ptr<tsProject> CreateProject(const wxString& path)
    {
        std::unique_ptr<tsProject> project = MakeProject();
        EXPECT_TRUE(project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0));
        return project;
    }

    std::unique_ptr<tsProject> OpenProject(const wxString& path, int& result, bool& opened)
    {
        std::unique_ptr<tsProject> project = MakeProject();
        opened = project->GetStorage()->OpenProjectFile(nullptr, project.get(), path, result);
        // The storage is called directly here, so the name and the loaded state are set by the
        // test. The loaded state matters: Save asks for a path when it is off.
        if (opened) {
            project->SetFilename(path);
            project->SetLoaded(true);
        }
        return project;
    }

    // For files expected to open. The project comes back even when opening fails, and the failure
    // is then recorded by the EXPECT.
    std::unique_ptr<tsProject> OpenProject(const wxString& path)
    {
        int result = 0;
        bool opened = false;
        std::unique_ptr<tsProject> project = OpenProject(path, result, opened);
        EXPECT_TRUE(opened) << "result " << result;
        return project;
    }

    static tsProjectSQLStorage* Storage(tsProject* project)
    {
        // The unchecked cast holds because MakeProject gives its projects this kind of storage. It
        // must not be used to reach the storage after SetStorage(nullptr).
        return static_cast<tsProjectSQLStorage*>(project->GetStorage());
    }

    // A new document made and first stored the way the program makes one.
    template <typename T>
    T* AddDocument(tsProject* project, tsDocument* parent, const wxString& type, const wxString& title,
                   const wxString& text = wxString())
    {
        // T must be the class the template creates for this type name, as the cast is not checked.
        // Title, project, parent and text are set before InitialiseNewDocument, because that call
        // writes the document's row at once, ahead of any save.
        auto* document = static_cast<T*>(project->CreateDocumentOfType(type));
        document->SetTitle(title);
        document->SetProject(project);
        parent->AddChild(document, nullptr);
        // Resolved at compile time: folders have no m_text, so an ordinary if would not compile
        // for them.
        if constexpr (std::is_same_v<T, TextDocument>)
            document->m_text = text;
        EXPECT_TRUE(Storage(project)->InitialiseNewDocument(nullptr, project, document, 0, nullptr));
        return document;
    }

    TextDocument* AddText(tsProject* project, tsDocument* parent, const wxString& title, const wxString& text)
    {
        return AddDocument<TextDocument>(project, parent, wxT("text-document"), title, text);
    }

    // The orderly end of a project. It destroys the project with its documents, so ids and texts
    // needed later must be copied out before.
    static void Close(std::unique_ptr<tsProject>& project)
    {
        project->GetStorage()->CloseProjectFile(nullptr, project.get());
        project.reset();
    }

    // Projects keep a pointer to this template, so they must be gone before the fixture is. The
    // tests hold them in local variables, which end first.
    tsProjectTemplate m_template;
    TempDir m_dir;
};

// Titles, ids and texts of the project tree in pre-order, loading content as it goes.
std::vector<std::string> Describe(tsDocument* document, int depth = 0)
{
    std::vector<std::string> lines;
    // A text document "Inside" with id 5 at depth 2 becomes four spaces and "Inside #5
    // TextDocument [inner text]". Comparing such lists covers order, nesting, ids, classes and
    // texts at once.
    std::string line = std::string(depth * 2, ' ') + Text(document->GetTitle()) + " #" +
                       std::to_string(document->GetId()) + " " +
                       Text(document->GetClassInfo()->GetClassName());
    if (auto* text = wxDynamicCast(document, TextDocument)) {
        // Content that is already loaded is left alone, so changes not yet saved are not replaced
        // by what the file holds. The result of the load is not checked, which lets this run on a
        // damaged file.
        if (!text->IsLoaded())
            text->LoadContent();
        line += " [" + Text(text->m_text) + "]";
    }
    lines.push_back(line);
    for (tsDocument* child : document->GetChildren()) {
        const std::vector<std::string> below = Describe(child, depth + 1);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

TEST_F(SQLStorageTest, WritesTheFiveTablesAndTheirRowsAsSpecified)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    tsDocument* root = project->GetProjectRoot();
    auto* folder =
        AddDocument<tsFolderDocument>(project.get(), root, wxT("html-folder-document"), wxT("Part 1"));
    // The quote and the semicolon would break or split a statement if the title were pasted into
    // the SQL text instead of being passed as a value.
    TextDocument* first =
        AddText(project.get(), folder, wxT("Chapter 'one'; DROP TABLE x"), wxT("Once upon"));
    // In a wide literal \xe9 is the character é, and the escape ends at the t because that is no
    // hex digit. The file must hold it as the two bytes C3 A9.
    TextDocument* second = AddText(project.get(), root, wxT("Notes \xe9t\xe9"), wxString());
    ASSERT_TRUE(project->Save(0));
    // The ids are copied now because Close destroys the documents.
    const int firstId = first->GetId();
    const int secondId = second->GetId();
    const int folderId = folder->GetId();
    const int rootId = root->GetId();
    Close(project);

    RawFile file(path);
    const Rows schema =
        file.Query("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid;");
    ASSERT_EQ(5u, schema.size());
    EXPECT_EQ((std::vector<std::string>{"ProjectObjects",
                                        "CREATE TABLE ProjectObjects (  Id TEXT PRIMARY KEY,  "
                                        "ParentId TEXT,  DataType TEXT,  Title TEXT,  Data BLOB,  "
                                        "Thumbnail BLOB   )"}),
              schema[0]);
    EXPECT_EQ("ProjectObjectsAutoSave", schema[1][0]);
    EXPECT_EQ("ProjectIndex", schema[2][0]);
    // SQLite keeps the text of a CREATE TABLE statement with its inner spacing, so the doubled
    // spaces are part of what is compared.
    EXPECT_EQ(
        "CREATE TABLE ProjectIndexAutoSave (  Id TEXT PRIMARY KEY,  ParentId TEXT,  DataType TEXT,  Title "
        "TEXT,  Data BLOB   )",
        schema[3][1]);
    EXPECT_EQ("ProjectVariables", schema[4][0]);
    EXPECT_EQ(676u, schema[4][1].size()); // the statement's 677 characters less its ";"
    EXPECT_NE(std::string::npos, schema[4][1].find(std::string(61, ' ') + "DbFormatVersion DOUBLE,"));

    // Folders have no content of their own and so no row.
    const Rows objects =
        file.Query("SELECT Id, ParentId, DataType, Title, Data, Thumbnail FROM ProjectObjects "
                   "ORDER BY CAST(Id AS INTEGER);");
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ((std::vector<std::string>{std::to_string(firstId), std::to_string(folderId), "TextDocument",
                                        "Chapter 'one'; DROP TABLE x", "Once upon", "<null>"}),
              objects[0]);
    EXPECT_EQ((std::vector<std::string>{std::to_string(secondId), std::to_string(rootId), "TextDocument",
                                        "Notes \xc3\xa9t\xc3\xa9", "", "<null>"}),
              objects[1]);
    // An empty content is a zero-length blob, not NULL.
    EXPECT_EQ("blob", file.Query("SELECT typeof(Data) FROM ProjectObjects WHERE Id = '" +
                                 std::to_string(secondId) + "';")[0][0]);

    const Rows index = file.Query("SELECT Id, ParentId, DataType, Title, Data FROM ProjectIndex;");
    ASSERT_EQ(1u, index.size());
    EXPECT_EQ("index", index[0][0]);
    EXPECT_EQ("", index[0][1]);
    EXPECT_EQ("Index", index[0][2]);
    // No title was set, so this one comes from the file name Novel.quobe without its extension.
    EXPECT_EQ("Novel", index[0][3]);
    // The index starts with its counted magic: the length 11 as 0B 00 00 00, then 11 letters, 15
    // bytes in all. The explicit 15 is needed because a plain C string would end at the first zero
    // byte.
    EXPECT_EQ(std::string("\x0b\0\0\0tessel-utf8", 15), index[0][4].substr(0, 15));

    const Rows variables = file.Query("SELECT Id, DbFormatVersion, HasAutoSave, typeof(LastSaveTime), "
                                      "LastAutoSaveTime, AutoSaveAddedObjects, AutoSaveDeletedObjects FROM "
                                      "ProjectVariables;");
    ASSERT_EQ(1u, variables.size());
    EXPECT_EQ("Current", variables[0][0]);
    EXPECT_EQ("1.0", variables[0][1]);
    EXPECT_EQ("0", variables[0][2]);
    // The save time depends on the clock, so its type is checked instead of its value. Cell 4, the
    // auto-save time, is read but not compared.
    EXPECT_EQ("text", variables[0][3]);
    EXPECT_EQ("", variables[0][5]);
    EXPECT_EQ("", variables[0][6]);
    EXPECT_TRUE(file.Query("SELECT * FROM ProjectObjectsAutoSave;").empty());
    EXPECT_TRUE(file.Query("SELECT * FROM ProjectIndexAutoSave;").empty());
}

TEST_F(SQLStorageTest, ReopenedProjectHasTheSameTreeTitlesAndContent)
{
    const wxString path = m_dir.File(wxT("Round.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    project->SetTitle(wxT("Round trip"));
    tsDocument* root = project->GetProjectRoot();
    auto* folder =
        AddDocument<tsFolderDocument>(project.get(), root, wxT("html-folder-document"), wxT("Folder"));
    AddText(project.get(), folder, wxT("Inside"), wxT("inner text \xe4"));
    auto* nested =
        AddDocument<tsFolderDocument>(project.get(), folder, wxT("html-folder-document"), wxT("Deep"));
    // 100000 characters do not fit in one database page, so this content has to come back whole
    // from many pages.
    AddText(project.get(), nested, wxT("Deepest"), wxString(wxT('x'), 100000));
    TextDocument* later = AddText(project.get(), root, wxT("Later"), wxT("draft"));
    ASSERT_TRUE(project->Save(0));
    // A change after the first save reaches the file with the next.
    later->m_text = wxT("final");
    // Assigning m_text directly marks nothing, so the flag is set by hand for the save to pick the
    // document up.
    later->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    const std::vector<std::string> before = Describe(project->GetProjectRoot());
    Close(project);

    std::unique_ptr<tsProject> reopened = OpenProject(path);
    EXPECT_EQ(wxT("Round trip"), reopened->GetTitle());
    EXPECT_EQ(before, Describe(reopened->GetProjectRoot()));
    // Describe has loaded the texts by now, so this also shows that loading content does not count
    // as a change.
    EXPECT_FALSE(reopened->IsModified());
    EXPECT_TRUE(g_messages.empty());
}

// Makes the save fail at three points: among the documents, at the index, and at the final
// metadata. After a failure the file and the pending state in memory must be as before, and once
// the cause is gone the same changes must go through in one save.
TEST_F(SQLStorageTest, SavesAreAllOrNothing)
{
    const wxString path = m_dir.File(wxT("Atomic.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    tsDocument* root = project->GetProjectRoot();
    std::vector<TextDocument*> texts;
    for (int i = 0; i < 5; ++i)
        texts.push_back(AddText(project.get(), root, wxString::Format(wxT("Doc %d"), i), wxT("v1")));
    ASSERT_TRUE(project->Save(0));

    struct Case
    {
        const char* name;
        std::function<void(tsProject*)> breakIt;
        std::function<void(tsProject*)> mendIt;
    };
    // The lambdas see texts as it is when they run. Its first entry has been erased by then, so
    // four remain and texts[3] is the last of them, with others to be written ahead of it.
    const Case cases[] = {
        {"a document that cannot be written after others were",
         [&](tsProject*) { texts[3]->m_failWrite = true; },
         [&](tsProject*) { texts[3]->m_failWrite = false; }},
        {"an index that the database refuses after every document was written",
         [&](tsProject* p) {
             // The first save already stored the index row, so the next one updates it and sets
             // off the trigger. The trigger is made over the storage's own connection and aborts
             // the statement.
             Storage(p)->GetDatabase()->ExecuteUpdate("CREATE TRIGGER refuse BEFORE UPDATE ON ProjectIndex "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         },
         [&](tsProject* p) { Storage(p)->GetDatabase()->ExecuteUpdate("DROP TRIGGER refuse;"); }},
        {"metadata that the database refuses at the very end",
         [&](tsProject* p) {
             Storage(p)->GetDatabase()->ExecuteUpdate(
                 "CREATE TRIGGER refuse BEFORE UPDATE ON ProjectVariables "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         },
         [&](tsProject* p) { Storage(p)->GetDatabase()->ExecuteUpdate("DROP TRIGGER refuse;"); }},
    };

    int version = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString text = wxString::Format(wxT("v%d"), version++);
        for (TextDocument* document : texts) {
            document->m_text = text;
            document->SetModified(true);
        }
        TextDocument* added = AddText(project.get(), root, wxT("Added"), wxT("new"));
        // Marks the row for removal; the save is what deletes it, so a failed save must leave the
        // row in the file. The entry leaves texts because the checks below go through documents
        // that still exist.
        texts[0]->DeleteDocument(tsDELETE_MARK_STORAGE);
        texts.erase(texts.begin());
        project->SetTitle(text);
        project->SetModified(true);
        // Broken before the snapshot, because a new trigger changes the schema and Everything
        // compares that too.
        c.breakIt(project.get());
        // The row of a new document is stored when it is made, before the save.
        std::map<std::string, Rows> before;
        {
            RawFile file(path);
            before = file.Everything();
        }
        // These lists record what the next save or a revert has to settle. If a failed save
        // emptied them, the deletion would be lost on the second try.
        const wxArrayString addedBefore = project->GetAddedObjects();
        const wxArrayString deletedBefore = project->GetDeletedObjects();

        g_answer = wxNO;
        g_messages.clear();
        EXPECT_FALSE(project->Save(0));
        {
            RawFile file(path);
            EXPECT_EQ(before, file.Everything());
        }
        // Nothing in memory says the failed save kept anything.
        for (TextDocument* document : texts)
            EXPECT_TRUE(document->IsModified()) << Text(document->GetTitle());
        EXPECT_TRUE(project->IsIndexModified());
        EXPECT_EQ(addedBefore, project->GetAddedObjects());
        EXPECT_EQ(deletedBefore, project->GetDeletedObjects());

        c.mendIt(project.get());
        ASSERT_TRUE(project->Save(0));
        texts.push_back(added);
        RawFile file(path);
        // Id is a TEXT column, where "10" sorts before "9", hence the cast. The document added
        // last has the highest id and comes out as the last row.
        const Rows rows = file.Query("SELECT Title, Data FROM ProjectObjects ORDER BY CAST(Id AS INTEGER);");
        ASSERT_EQ(texts.size(), rows.size());
        // Stops one row short: the last row is the new document, whose text is "new" and not this
        // round's version.
        for (size_t i = 0; i + 1 < rows.size(); ++i)
            EXPECT_EQ(Text(text), rows[i][1]);
        EXPECT_EQ(Text(text), file.Query("SELECT Title FROM ProjectIndex WHERE Id = 'index';")[0][0]);
    }
}

// The error reports of the storage, as the user's error window would get them.
class ErrorWindow : public wxLog
{
public:
    // Takes over as log target for its own lifetime, so a block around one save collects the
    // errors of that save alone. The destructor puts the earlier target back.
    ErrorWindow() { m_previous = wxLog::SetActiveTarget(this); }
    ~ErrorWindow() override { wxLog::SetActiveTarget(m_previous); }
    ErrorWindow(const ErrorWindow&) = delete;
    ErrorWindow& operator=(const ErrorWindow&) = delete;

    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        // In wxWidgets a lower level is more severe, so this keeps fatal errors, errors and
        // warnings and drops plain messages.
        if (level <= wxLOG_Warning)
            errors.push_back(text);
    }

private:
    wxLog* m_previous = nullptr;
};

// A failed save is told once, in words a user can act on, never in the storage's own; the next
// save, with the cause gone, keeps everything.
TEST_F(SQLStorageTest, AFailedSaveIsReportedOnceInPlainWords)
{
    // A file system of 4 << 20 bytes, 4 MiB, is small enough to fill quickly and still has room
    // for the four texts of 200000 characters once it is freed.
    quobe::test::SmallDisk disk(4 << 20);
    const struct
    {
        const char* name;
        const char* cause;
        std::function<void(tsProject*)> breakIt;
        std::function<void(tsProject*)> mendIt;
    } cases[] = {
        {"full disk", "The disk is full.", [&](tsProject*) { disk.Fill(); },
         [&](tsProject*) { disk.Free(); }},
        {"an index the database refuses", "The database reported: refused.",
         [&](tsProject* p) {
             Storage(p)->GetDatabase()->ExecuteUpdate("CREATE TRIGGER refuse BEFORE UPDATE ON ProjectIndex "
                                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
         },
         [&](tsProject* p) { Storage(p)->GetDatabase()->ExecuteUpdate("DROP TRIGGER refuse;"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Where nothing can be mounted, just the full-disk case is skipped. The other one then
        // runs in the ordinary temporary folder.
        if (!disk.IsMounted() && std::string(c.name) == "full disk") {
            std::printf("no small file system can be mounted here: the full-disk case is passed over\n");
            continue;
        }
        const wxString path = disk.IsMounted() ? disk.File(wxT("Book.quobe")) : m_dir.File(wxT("Book.quobe"));
        std::unique_ptr<tsProject> project = CreateProject(path);
        std::vector<TextDocument*> texts;
        for (int i = 0; i < 4; ++i)
            texts.push_back(AddText(project.get(), project->GetProjectRoot(),
                                    wxString::Format(wxT("Doc %d"), i), wxT("v1")));
        ASSERT_TRUE(project->Save(0));
        for (TextDocument* document : texts) {
            // The texts grow from two characters to 200000, so the save needs about 800000 more
            // bytes and a full disk cannot take it.
            document->m_text = wxString(wxT('x'), 200000);
            document->SetModified(true);
        }
        project->SetModified(true);
        c.breakIt(project.get());
        {
            ErrorWindow window;
            g_answer = wxNO;
            g_messages.clear();
            EXPECT_FALSE(project->Save(0));
            // The failure must reach the user through the message function alone; an entry in the
            // log would tell it a second time.
            EXPECT_TRUE(window.errors.empty());
            // After any question about the failure, one report.
            ASSERT_FALSE(g_messages.empty());
            // The last message is the report. A question may have come before it, and the count
            // below makes sure that just one message is a report.
            const wxString& told = g_messages.back();
            EXPECT_EQ(1, std::count_if(g_messages.begin(), g_messages.end(),
                                       [](const wxString& message) {
                                           return message.StartsWith(wxT("Could not save")) &&
                                                  message.Contains(wxT("Nothing"));
                                       }))
                << Text(g_messages.front());
            EXPECT_TRUE(told.StartsWith(wxT("Could not save Book.\n"))) << told;
            EXPECT_TRUE(told.Contains(c.cause)) << told;
            // Class names and SQLite result names belong to the code and must not reach the user.
            EXPECT_FALSE(told.Contains(wxT("tsProjectSQLStorage"))) << told;
            EXPECT_FALSE(told.Contains(wxT("tsObjectStore"))) << told;
            EXPECT_FALSE(told.Contains(wxT("SQLITE_"))) << told;
        }
        c.mendIt(project.get());
        {
            ErrorWindow window;
            EXPECT_TRUE(project->Save(0));
            EXPECT_TRUE(window.errors.empty());
        }
        Close(project);
        project = OpenProject(path);
        RawFile file(path);
        // Four rows longer than 100000 bytes means all four enlarged texts arrived with the second
        // save.
        EXPECT_EQ(4u, file.Query("SELECT Id FROM ProjectObjects WHERE length(Data) > 100000;").size());
        Close(project);
        // The cases share one file name, so the next must find the place empty.
        wxRemoveFile(path);
    }
}

// A journal beside a project that another program is saving right now is that program's save under
// way, not a save that was cut off: the opening says nothing of one.
TEST_F(SQLStorageTest, TheJournalOfAnotherProgramsSaveUnderWayIsNoUnfinishedSave)
{
    const wxString path = m_dir.File(wxT("Shared.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    AddText(project.get(), project->GetProjectRoot(), wxT("Doc"), wxT("text"));
    ASSERT_TRUE(project->Save(0));
    Close(project);
    // The first eight bytes are the same as kMagic in the test of killed saves, the start of a
    // journal that SQLite would play back. Taken alone, this file looks like a save that was cut
    // off.
    const std::vector<unsigned char> marked = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7, 0, 0, 0, 0};
    ASSERT_TRUE(quobe::test::WriteBytes(path + wxT("-journal"), marked));
    // The other program's reserved lock, as SQLite takes it for a write, held for as long as a
    // save may take; the opening waits for it and then finds the journal settled.
    quobe::test::SQLiteLockHolder writer(path, 3);
    // Without the lock the journal would really be a leftover, and the test would examine a
    // different situation.
    ASSERT_TRUE(writer.Holds());
    g_messages.clear();
    project = OpenProject(path);
    writer.End(true);
    for (const wxString& message : g_messages)
        EXPECT_EQ(wxNOT_FOUND, message.Find(wxT("did not complete"))) << Text(message);
    EXPECT_FALSE(wxFileExists(path + wxT("-journal")));
    Close(project);
}

TEST_F(SQLStorageTest, BadFilesFailAndLeaveTheMessageToTheManager)
{
    const wxString good = m_dir.File(wxT("Good.quobe"));
    {
        std::unique_ptr<tsProject> project = CreateProject(good);
        // 40 texts of 3000 characters make about 120000 bytes, so the file has many pages and can
        // be cut in several places.
        for (int i = 0; i < 40; ++i)
            AddText(project.get(), project->GetProjectRoot(), wxString::Format(wxT("Doc %d"), i),
                    wxString(wxT('z'), 3000));
        ASSERT_TRUE(project->Save(0));
        Close(project);
    }
    const std::vector<unsigned char> goodBytes = quobe::test::ReadBytes(good);
    // Cutting at 4096 bytes removes something only if the file is larger than that; 8192 leaves a
    // clear margin.
    ASSERT_GT(goodBytes.size(), 8192u);

    struct Case
    {
        const char* name;
        std::function<void(const wxString&)> make;
        int result;
    };
    const auto sql = [](const wxString& path, const char* statements) {
        // The create flag is needed because the case's file does not exist yet. Query runs one
        // statement, which is all the cases pass.
        RawFile file(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        file.Query(statements);
    };
    // SQLite takes a zero-length file for an empty database, so that case gets as far as the
    // missing metadata. 5000 letters A are no database at all, and 60 bytes are less than SQLite's
    // 100-byte header, so those fail earlier with another result.
    const Case cases[] = {
        {"missing file", [](const wxString&) {}, tsOPEN_FAILED},
        {"not SQLite",
         [](const wxString& path) { quobe::test::WriteBytes(path, std::vector<unsigned char>(5000, 'A')); },
         tsOPEN_FAILED},
        {"empty file", [](const wxString& path) { quobe::test::WriteBytes(path, {}); },
         tsOPEN_METADATA_UNREADABLE},
        {"SQLite without the tables",
         [&](const wxString& path) { sql(path, "CREATE TABLE Other (x TEXT);"); },
         tsOPEN_METADATA_UNREADABLE},
        {"tables but no Current row",
         [&](const wxString& path) {
             sql(path,
                 "CREATE TABLE ProjectVariables (Id TEXT PRIMARY KEY, DbFormatVersion DOUBLE, HasAutoSave "
                 "INTEGER, LastSaveTime TEXT, LastAutoSaveTime TEXT, AutoSaveAddedObjects TEXT, "
                 "AutoSaveDeletedObjects TEXT);");
         },
         tsOPEN_METADATA_UNREADABLE},
        {"truncated to its first page",
         [&](const wxString& path) {
             quobe::test::WriteBytes(path,
                                     std::vector<unsigned char>(goodBytes.begin(), goodBytes.begin() + 4096));
         },
         tsOPEN_FAILED},
        {"header cut short",
         [&](const wxString& path) {
             quobe::test::WriteBytes(path,
                                     std::vector<unsigned char>(goodBytes.begin(), goodBytes.begin() + 60));
         },
         tsOPEN_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(wxString::FromUTF8(c.name) + wxT(".quobe"));
        c.make(path);
        const bool existed = wxFileExists(path);
        const std::vector<unsigned char> before =
            existed ? quobe::test::ReadBytes(path) : std::vector<unsigned char>();
        g_messages.clear();
        // Both start at values the call has to overwrite; a path that forgot to set them would
        // fail the checks below.
        int result = -1;
        bool opened = true;
        {
            wxLogNull quiet;
            std::unique_ptr<tsProject> project = OpenProject(path, result, opened);
            // A failed opening must not leave the database open. The Close that follows shows that
            // closing such a project works too.
            EXPECT_FALSE(Storage(project.get())->IsOpen());
            Close(project);
        }
        EXPECT_FALSE(opened);
        // Trying to open a missing file must not create one, which SQLite would do if it were
        // given the create flag.
        EXPECT_EQ(existed, wxFileExists(path));
        if (existed) {
            EXPECT_TRUE(quobe::test::ReadBytes(path) == before) << "the refused file was changed";
        }
        EXPECT_EQ(c.result, result);
        // The manager tells the user, naming the file, once it has offered any backup: a second
        // message from the storage would come first and name nothing.
        EXPECT_TRUE(g_messages.empty()) << Text(g_messages.front());
    }

    // A file cut inside its document pages still opens far enough to fail on what is missing.
    const wxString cut = m_dir.File(wxT("Cut.quobe"));
    // Half the file keeps the first pages. Whether it opens is left open on purpose; what counts
    // is that reading the documents afterwards does not bring the program down.
    quobe::test::WriteBytes(
        cut, std::vector<unsigned char>(goodBytes.begin(), goodBytes.begin() + goodBytes.size() / 2));
    wxLogNull quiet;
    int result = -1;
    bool opened = false;
    std::unique_ptr<tsProject> project = OpenProject(cut, result, opened);
    if (opened) {
        // Whatever was read, loading the documents must not crash.
        Describe(project->GetProjectRoot());
    }
}

TEST_F(SQLStorageTest, MetadataRowIsReadLeniently)
{
    const wxString path = m_dir.File(wxT("Meta.quobe"));
    {
        std::unique_ptr<tsProject> project = CreateProject(path);
        ASSERT_TRUE(project->Save(0));
        Close(project);
    }
    {
        RawFile file(path, SQLITE_OPEN_READWRITE);
        // Plays a row written by something else: a higher version, two ids joined by a bar, and
        // NULL where text is usual. "12|13" must split into two entries, and NULL must read as
        // empty.
        file.Query("UPDATE ProjectVariables SET DbFormatVersion = 2.5, AutoSaveAddedObjects = '12|13', "
                   "AutoSaveDeletedObjects = NULL, LastSaveTime = NULL;");
    }
    std::unique_ptr<tsProject> project = OpenProject(path);
    // A reference into the storage, valid only while the project lives, so it is used before
    // Close.
    const tsProjectVariables& variables = Storage(project.get())->GetVariables();
    EXPECT_FLOAT_EQ(2.5f, variables.m_version);
    EXPECT_TRUE(variables.m_loaded);
    wxArrayString added;
    added.Add(wxT("12"));
    added.Add(wxT("13"));
    EXPECT_EQ(added, variables.m_addedObjects);
    EXPECT_TRUE(variables.m_deletedObjects.empty());
    EXPECT_TRUE(variables.m_lastSaveTime.empty());

    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    Close(project);
    RawFile file(path);
    // The 2.5 read from the file is not carried over: a save writes the program's own version.
    EXPECT_EQ("1.0", file.Query("SELECT DbFormatVersion FROM ProjectVariables;")[0][0]);
}

// The state a save of generation n writes: the project's title and every document's text name n.
void WriteGeneration(tsProject* project, int generation)
{
    const wxString tag = wxString::Format(wxT("g%d"), generation);
    project->SetTitle(tag);
    project->SetModified(true, false);
    for (tsDocument* document : project->GetProjectRoot()->GetChildren()) {
        // The children of the root must all be text documents here, as the cast is used without a
        // check.
        auto* text = wxDynamicCast(document, TextDocument);
        // The id in the text, as in "g7 #12", shows up a row that holds another document's
        // content, not just one from another save.
        text->m_text = wxString::Format(wxT("%s #%d"), tag, text->GetId());
        text->SetModified(true);
    }
}

// Unlike AddText, this does not call InitialiseNewDocument, so no row is written until the save.
// Otherwise a kill between adding and saving would leave a row that the index does not know, and
// the comparison of ids would fail.
TextDocument* AppendText(tsProject* project)
{
    auto* text = static_cast<TextDocument*>(project->CreateDocumentOfType(wxT("text-document")));
    text->SetProject(project);
    text->SetId(project->TakeNextId());
    text->SetTitle(wxString::Format(wxT("Doc %d"), text->GetId()));
    project->GetProjectRoot()->AddChild(text, nullptr);
    return text;
}

// A process killed at any moment of a save leaves a file that opens, is sound, and whose index and
// document rows come from one and the same save.
TEST_F(SQLStorageTest, KilledSavesLeaveAConsistentFile)
{
    const wxString path = m_dir.File(wxT("Killed.quobe"));
    {
        std::unique_ptr<tsProject> project = CreateProject(path);
        for (int i = 0; i < 1000; ++i)
            AppendText(project.get());
        WriteGeneration(project.get(), 0);
        ASSERT_TRUE(project->Save(tsSAVE_NO_PROMPT));
        Close(project);
    }

    // A fixed seed repeats the same delays from run to run. Where a kill falls within a save still
    // depends on the speed of the machine.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay(1, 400);
    int midTransaction = 0;
    int toldOfUnfinishedSave = 0;
    int playedBack = 0;
    int highestGeneration = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // The child inherits copies of the stdio buffers, so anything still waiting in them could
        // be printed twice.
        fflush(nullptr);
        // The child says when it has the project open: opening a thousand documents takes longer
        // than the whole delay on a loaded machine, and kills before the first save prove nothing.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        // No database is open in the parent at this point. SQLite connections must not be carried
        // across a fork, so the child opens its own.
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            close(ready[0]);
            wxLog::EnableLogging(false);
            std::unique_ptr<tsProject> project = OpenProject(path);
            // One byte tells the parent to start its delay. The child leaves by _exit, which skips
            // the destructors and exit handlers it shares with the test program.
            if (write(ready[1], "r", 1) != 1)
                _exit(4);
            close(ready[1]);
            long generation = 0;
            // The title "g12" gives 12 after its first letter is dropped, so the count goes on
            // from the last complete save, over all rounds.
            project->GetTitle().Mid(1).ToLong(&generation);
            for (;;) {
                ++generation;
                // One document goes and one comes in each pass, so a complete save leaves exactly
                // 1000. Any mixture of two saves shows up as a wrong number or a wrong set of ids.
                tsDocument* oldest = project->GetProjectRoot()->GetChildren().front();
                oldest->DeleteDocument(tsDELETE_MARK_STORAGE);
                AppendText(project.get());
                WriteGeneration(project.get(), static_cast<int>(generation));
                // A save that fails ends the child with code 3, and the parent sees that it was
                // not killed by the signal.
                if (!project->Save(tsSAVE_NO_PROMPT))
                    _exit(3);
            }
        }
        // With the parent's copy of the writing end closed, the read returns 0 if the child dies
        // early. Otherwise it would wait for ever.
        close(ready[1]);
        char signal = 0;
        const bool opened = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        ASSERT_TRUE(opened) << "the saving process ended before it had the project open";
        // The delay is in milliseconds, 1 to 400, and usleep takes microseconds.
        usleep(static_cast<useconds_t>(delay(random)) * 1000);
        // SIGKILL cannot be caught, so the child gets no chance to roll back or tidy up.
        kill(child, SIGKILL);
        int status = 0;
        // After this wait the child is gone and its file locks with it, so the parent can open the
        // file.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process ended by itself with " << WEXITSTATUS(status);
        // The journal exists while a save is under way and is gone once it is complete. It must be
        // examined before the project is opened, because opening settles and removes it.
        const bool journalLeft = wxFileExists(path + wxT("-journal"));
        if (journalLeft)
            ++midTransaction;
        // SQLite marks its journal as one to play back only once it has synced it; a kill before
        // that leaves the file untouched, but the save was cut short all the same.
        bool journalToPlayBack = false;
        if (journalLeft) {
            static const unsigned char kMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
            unsigned char header[sizeof kMagic] = {};
            wxFFile journal(path + wxT("-journal"), wxT("rb"));
            journalToPlayBack = journal.IsOpened() && journal.Read(header, sizeof header) == sizeof header &&
                                std::memcmp(header, kMagic, sizeof header) == 0;
        }
        playedBack += journalToPlayBack ? 1 : 0;

        std::set<std::string> treeIds;
        g_messages.clear();
        {
            // This opening is also the recovery: SQLite plays back a marked journal before the
            // first read.
            std::unique_ptr<tsProject> project = OpenProject(path);
            ASSERT_TRUE(project);
            long generation = -1;
            ASSERT_TRUE(project->GetTitle().Mid(1).ToLong(&generation)) << Text(project->GetTitle());
            highestGeneration = std::max(highestGeneration, static_cast<int>(generation));
            ASSERT_EQ(1000u, project->GetProjectRoot()->GetChildren().size());
            for (tsDocument* document : project->GetProjectRoot()->GetChildren()) {
                auto* text = wxDynamicCast(document, TextDocument);
                treeIds.insert(std::to_string(text->GetId()));
                ASSERT_TRUE(text->LoadContent());
                // The generation comes from the title in the index and the text from the
                // document's row, so equality for all 1000 shows that both come from the same
                // save.
                ASSERT_EQ(Text(wxString::Format(wxT("g%ld #%d"), generation, text->GetId())),
                          Text(text->m_text));
            }
            Close(project);
        }
        // The user hears of a save the kill cut short, and of nothing else.
        EXPECT_EQ(journalLeft, !g_messages.empty());
        for (const wxString& message : g_messages) {
            EXPECT_TRUE(journalLeft) << Text(message);
            EXPECT_NE(wxNOT_FOUND, message.Find(wxT("did not complete"))) << Text(message);
            ++toldOfUnfinishedSave;
        }
        RawFile file(path);
        EXPECT_EQ((Rows{{"ok"}}), file.Query("PRAGMA integrity_check;"));
        std::set<std::string> rowIds;
        for (const std::vector<std::string>& row : file.Query("SELECT Id FROM ProjectObjects;"))
            rowIds.insert(row[0]);
        // A row without a document in the tree, or a document without its row, makes the two sets
        // differ.
        EXPECT_EQ(treeIds, rowIds);
    }
    // Otherwise the kills all fell between saves and proved nothing.
    EXPECT_GT(midTransaction, 0);
    // At least two generations must have reached the file, or the kills all came before the saving
    // got going.
    EXPECT_GT(highestGeneration, 1);
    std::printf("%d of 50 kills fell inside a save (%d after the file was touched), %d were told as unfinished; "
                "the last generation reached was %d\n",
                midTransaction, playedBack, toldOfUnfinishedSave, highestGeneration);
}

TEST_F(SQLStorageTest, SaveAsMovesTheProjectAndLeavesTheOldFileAtItsLastSave)
{
    const wxString oldPath = m_dir.File(wxT("Old.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(oldPath);
    TextDocument* text = AddText(project.get(), project->GetProjectRoot(), wxT("Text"), wxT("saved"));
    ASSERT_TRUE(project->Save(0));
    // The bytes of the old file right after its save, for showing that Save As without changes
    // does not write to it.
    const std::vector<unsigned char> savedBytes = quobe::test::ReadBytes(oldPath);

    // Nothing changed: the old file is not touched at all.
    const wxString quiet = m_dir.File(wxT("Quiet.quobe"));
    g_savePath = quiet;
    ASSERT_TRUE(Storage(project.get())->SaveProjectAs(nullptr, project.get()));
    EXPECT_EQ(savedBytes, quobe::test::ReadBytes(oldPath));
    EXPECT_EQ(quiet, project->GetFilename());

    text->m_text = wxT("changed");
    text->SetModified(true);
    // This row goes into Quiet.quobe at once, since that file is still the open one. That is why
    // two rows are expected there although the project moves on.
    AddText(project.get(), project->GetProjectRoot(), wxT("Newer"), wxT("fresh"));
    const wxString newPath = m_dir.File(wxT("New.quobe"));
    g_savePath = newPath;
    ASSERT_TRUE(Storage(project.get())->SaveProjectAs(nullptr, project.get()));
    EXPECT_EQ(newPath, project->GetFilename());
    EXPECT_TRUE(Storage(project.get())->RowExists(wxT("ProjectIndex"), wxT("index")));
    // The row of the document made before the save as was written into the file it was made in.
    {
        RawFile before(quiet);
        const Rows rows = before.Query("SELECT Data FROM ProjectObjects ORDER BY CAST(Id AS INTEGER);");
        ASSERT_EQ(2u, rows.size());
        // The changed text must reach the new file alone; the file left behind keeps the content
        // of its last save.
        EXPECT_EQ("saved", rows[0][0]);
        EXPECT_EQ(1u, before.Query("SELECT * FROM ProjectIndex;").size());
        EXPECT_EQ("0", before.Query("SELECT HasAutoSave FROM ProjectVariables;")[0][0]);
    }
    std::vector<std::string> tree = Describe(project->GetProjectRoot());
    Close(project);
    std::unique_ptr<tsProject> reopened = OpenProject(newPath);
    EXPECT_EQ(tree, Describe(reopened->GetProjectRoot()));
    // Save As must not leave a temporary copy of the project behind.
    EXPECT_FALSE(wxFileExists(wxFileName(GetTempFolder(), wxT("Quiet.quobe.tmp")).GetFullPath()));

    // The same place, written in other letters, is refused.
    g_messages.clear();
    wxString upper = newPath;
    // The comparison of places ignores case, even on a file system that would treat the two names
    // as different files.
    upper.Replace(wxT("New.quobe"), wxT("NEW.QUOBE"));
    g_savePath = upper;
    EXPECT_FALSE(Storage(reopened.get())->SaveProjectAs(nullptr, reopened.get()));
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ(wxT("Sorry, cannot save to the same location."), g_messages[0]);

    // Cancelling the file dialog counts as not saved.
    g_savePath.clear();
    EXPECT_FALSE(Storage(reopened.get())->SaveProjectAs(nullptr, reopened.get()));
}

// Goes through the three outcomes for a project with unsaved additions: Cancel changes nothing and
// returns false, No takes the added rows out again and returns true, and a call that does not ask
// saves.
TEST_F(SQLStorageTest, AnsweringNoToSavingChangesDropsWhatWasAddedSinceTheLastSave)
{
    const wxString path = m_dir.File(wxT("Revert.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    TextDocument* kept = AddText(project.get(), project->GetProjectRoot(), wxT("Kept"), wxT("kept"));
    ASSERT_TRUE(project->Save(0));
    TextDocument* added = AddText(project.get(), project->GetProjectRoot(), wxT("Added"), wxT("added"));
    const wxString addedId = wxString::Format(wxT("%d"), added->GetId());
    // The row is in the file before any save, which is why answering No has something to remove.
    EXPECT_TRUE(Storage(project.get())->RowExists(wxT("ProjectObjects"), addedId));

    g_answer = wxCANCEL;
    EXPECT_FALSE(Storage(project.get())->SaveProjectIfModified(nullptr, project.get(), true));
    EXPECT_TRUE(Storage(project.get())->RowExists(wxT("ProjectObjects"), addedId));

    g_answer = wxNO;
    g_messages.clear();
    EXPECT_TRUE(Storage(project.get())->SaveProjectIfModified(nullptr, project.get(), true));
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ(wxT("Do you want to save changes to ") + path + wxT("?"), g_messages[0]);
    EXPECT_FALSE(Storage(project.get())->RowExists(wxT("ProjectObjects"), addedId));
    EXPECT_TRUE(
        Storage(project.get())->RowExists(wxT("ProjectObjects"), wxString::Format(wxT("%d"), kept->GetId())));
    EXPECT_TRUE(project->GetAddedObjects().empty());
    EXPECT_FALSE(project->IsModified());

    // Unasked, a modified project is simply saved.
    kept->m_text = wxT("again");
    kept->SetModified(true);
    EXPECT_TRUE(Storage(project.get())->SaveProjectIfModified(nullptr, project.get(), false));
    EXPECT_FALSE(kept->IsModified());
    EXPECT_TRUE(Storage(project.get())->Compact(nullptr, project.get()));
}

TEST_F(SQLStorageTest, SavingAProjectWithoutAFileAsksWhereFirst)
{
    const wxString first = m_dir.File(wxT("First.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(first);
    AddText(project.get(), project->GetProjectRoot(), wxT("Text"), wxT("text"));
    // With the loaded state off, Save treats the project as one that has no file yet and asks for
    // a path, although the database is open.
    project->SetLoaded(false);
    g_savePath.clear();
    EXPECT_FALSE(project->Save(0));
    // A cancelled dialog must leave the name as it was.
    EXPECT_EQ(first, project->GetFilename());

    const wxString chosen = m_dir.File(wxT("Chosen.quobe"));
    g_savePath = chosen;
    EXPECT_TRUE(project->Save(0));
    // The database stays the one already open; only the name changes.
    EXPECT_EQ(chosen, project->GetFilename());
    EXPECT_FALSE(project->IsModified());
}

TEST_F(SQLStorageTest, AutoSaveKeepsItsRowsApartUntilRecoveryDecides)
{
    struct Case
    {
        const char* name;
        int answer;
        bool opens;
        const char* expectedText; // of the document changed after the last save
        bool addedKept;
        bool deletedKept;
    };
    // Recovering takes over the state at the auto-save, so the added row stays and the deleted one
    // goes. Discarding returns to the last save, the other way round for both. Cancelling does not
    // open the project, so its last three values are not used.
    const Case cases[] = {
        {"recover", wxYES, true, "auto-saved", true, false},
        {"discard", wxNO, true, "saved", false, true},
        {"cancel", wxCANCEL, false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(wxString::FromUTF8(c.name) + wxT(".quobe"));
        std::unique_ptr<tsProject> project = CreateProject(path);
        tsDocument* root = project->GetProjectRoot();
        TextDocument* changed = AddText(project.get(), root, wxT("Changed"), wxT("saved"));
        TextDocument* doomed = AddText(project.get(), root, wxT("Doomed"), wxT("doomed"));
        ASSERT_TRUE(project->Save(0));
        const wxString doomedId = wxString::Format(wxT("%d"), doomed->GetId());

        changed->m_text = wxT("auto-saved");
        changed->SetModified(true);
        TextDocument* added = AddText(project.get(), root, wxT("Added"), wxT("added"));
        const wxString addedId = wxString::Format(wxT("%d"), added->GetId());
        doomed->DeleteDocument(tsDELETE_MARK_STORAGE);
        project->SetModified(true, false);
        // A saved time of 0 lies far in the past, so the auto-save below counts as due.
        project->SetSavedTime(0);
        std::map<std::string, Rows> mainBefore;
        {
            RawFile file(path);
            mainBefore = file.Everything();
        }
        ASSERT_TRUE(Storage(project.get())->AutoSave(nullptr, project.get()));
        // An auto-save is no real save: the document must stay modified so that the next save
        // still writes it.
        EXPECT_TRUE(changed->IsModified());
        {
            RawFile file(path);
            std::map<std::string, Rows> after = file.Everything();
            // The snapshot was taken after the new document got its row and before the deletion
            // was carried out, so the main table still holds both rows. The auto-save records
            // their ids in ProjectVariables instead.
            EXPECT_EQ(mainBefore["ProjectObjects"], after["ProjectObjects"]);
            EXPECT_EQ(mainBefore["ProjectIndex"], after["ProjectIndex"]);
            EXPECT_EQ(1u, after["ProjectIndexAutoSave"].size());
            const Rows variables =
                file.Query("SELECT HasAutoSave, AutoSaveAddedObjects, AutoSaveDeletedObjects "
                           "FROM ProjectVariables;");
            EXPECT_EQ((Rows{{"1", Text(addedId), Text(doomedId)}}), variables);
        }
        // Nothing due: nothing written.
        EXPECT_TRUE(Storage(project.get())->AutoSave(nullptr, project.get()));
        // The abnormal end: the storage goes without a close step.
        project->SetStorage(nullptr);
        project.reset();

        g_answer = c.answer;
        g_messages.clear();
        int result = -1;
        bool opened = false;
        std::unique_ptr<tsProject> reopened = OpenProject(path, result, opened);
        ASSERT_EQ(1u, g_messages.size());
        EXPECT_TRUE(g_messages[0].StartsWith(wxT("The application may have terminated abnormally")));
        EXPECT_EQ(c.opens, opened);
        if (!c.opens) {
            // Cancel keeps the flag and the auto-saved rows, so the same question can be asked at
            // the next opening.
            EXPECT_EQ(tsOPEN_REFUSED, result);
            RawFile file(path);
            EXPECT_EQ("1", file.Query("SELECT HasAutoSave FROM ProjectVariables;")[0][0]);
            EXPECT_FALSE(file.Query("SELECT * FROM ProjectObjectsAutoSave;").empty());
            continue;
        }
        tsDocument* found = nullptr;
        for (tsDocument* document : reopened->GetProjectRoot()->GetChildren()) {
            if (document->GetTitle() == wxT("Changed"))
                found = document;
        }
        ASSERT_TRUE(found);
        found->LoadContent();
        EXPECT_EQ(c.expectedText, Text(wxDynamicCast(found, TextDocument)->m_text));
        EXPECT_EQ(c.addedKept, Storage(reopened.get())->RowExists(wxT("ProjectObjects"), addedId));
        EXPECT_EQ(c.deletedKept, Storage(reopened.get())->RowExists(wxT("ProjectObjects"), doomedId));
        Close(reopened);
        RawFile file(path);
        // After either decision the file is as after an ordinary save, with no flag, no pending
        // ids and no auto-saved rows, so the question does not come back.
        EXPECT_EQ((Rows{{"0", "", ""}}), file.Query("SELECT HasAutoSave, AutoSaveAddedObjects, "
                                                    "AutoSaveDeletedObjects FROM ProjectVariables;"));
        EXPECT_TRUE(file.Query("SELECT * FROM ProjectObjectsAutoSave;").empty());
        EXPECT_TRUE(file.Query("SELECT * FROM ProjectIndexAutoSave;").empty());
    }
}

TEST_F(SQLStorageTest, StartUpRecoveryClearsOnlyTheUsersOwnLockAndTheRegistryEntry)
{
    struct Case
    {
        const char* name;
        wxString lockUser;
        bool lockRemoved;
    };
    const Case cases[] = {
        {"left by this user", wxGetUserId(), true},
        {"held by someone else", wxGetUserId() + wxT("-other"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(wxT("Recover.quobe"));
        // An empty file is enough here: the checks look at the lock, the registry entry and
        // whether the file still exists, not at its content.
        quobe::test::WriteBytes(path, {});
        tsLockInfo lock;
        lock.m_sessionId = wxT("session");
        lock.m_systemUserName = c.lockUser;
        ASSERT_TRUE(lock.WriteLockFile(path, wxT("lock")));
        tsAutoSaveRegistry registry;
        registry.AddAutoSaved(path, path);

        tsProjectSQLStorageHandler handler(wxT("quobe"));
        // The extension is matched without regard to case.
        EXPECT_TRUE(handler.CanRecover(wxT("x.QUOBE")));
        const tsAutoSaveItem item(path, path);
        handler.RecoverAutoSavedProject(nullptr, item, registry);
        EXPECT_EQ(!c.lockRemoved, tsLockInfo::LockFileExists(path, wxT("lock")));
        // The registry entry goes in both cases, even when another user's lock has to stay.
        EXPECT_FALSE(registry.FindAutoSave(path));
        EXPECT_TRUE(wxFileExists(path));
        // The cases use the same path, so a lock that was rightly kept is cleared away by hand.
        tsLockInfo::RemoveLockFile(path, wxT("lock"));
    }
}

TEST_F(SQLStorageTest, ADocumentWhoseRowIsMissingIsResetAndStoredAgain)
{
    const wxString path = m_dir.File(wxT("Missing.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    TextDocument* text = AddText(project.get(), project->GetProjectRoot(), wxT("Lost"), wxT("gone"));
    ASSERT_TRUE(project->Save(0));
    const wxString id = wxString::Format(wxT("%d"), text->GetId());
    // Removes the row behind the document's back, which afterwards still takes itself for stored.
    ASSERT_TRUE(Storage(project.get())->DeleteObject(wxT("ProjectObjects"), id));

    text->m_text = wxT("current");
    // Turning the loaded state off makes LoadContent go to the database, where it finds no row.
    text->SetLoaded(false);
    {
        wxLogNull quiet;
        EXPECT_TRUE(text->LoadContent());
    }
    EXPECT_TRUE(text->IsLoaded());
    EXPECT_FALSE(text->IsModified());
    RawFile file(path);
    // Loading alone has put the row back, with the text held in memory; there was no save in
    // between.
    EXPECT_EQ((Rows{{"current"}}),
              file.Query("SELECT Data FROM ProjectObjects WHERE Id = '" + Text(id) + "';"));
}

// Opening writes nothing to a project until it is known to open: whatever is answered to the
// recovery question, a project that is then refused is left byte for byte as it was.
TEST_F(SQLStorageTest, ARefusedProjectIsLeftByteForByte)
{
    const wxString good = m_dir.File(wxT("Good.quobe"));
    {
        std::unique_ptr<tsProject> project = CreateProject(good);
        for (int i = 0; i < 30; ++i)
            AddText(project.get(), project->GetProjectRoot(), wxString::Format(wxT("Doc %d"), i),
                    wxString(wxT('z'), 2000));
        ASSERT_TRUE(project->Save(0));
        Close(project);
    }
    const std::string hostileTime(10000, '9');
    // The ids in the two lists are taken from documents that exist, so acting on them too early
    // would change real rows. An index begins with the length of its magic, and the bytes 00 FF 00
    // FF read as one give 4278255360, far more than the data holds.
    const std::string hostileAutoSave =
        "UPDATE ProjectVariables SET DbFormatVersion = 1e308, HasAutoSave = 1, LastSaveTime = '" +
        hostileTime +
        "', LastAutoSaveTime = 'x', AutoSaveAddedObjects = '4|5|6', AutoSaveDeletedObjects = '7|8';"
        "INSERT OR REPLACE INTO ProjectIndexAutoSave VALUES ('index', '', 'Index', 'x', x'00ff00ff');"
        "INSERT OR REPLACE INTO ProjectObjectsAutoSave SELECT * FROM ProjectObjects WHERE Id = '5';";
    // Read as a length, 01 02 03 04 gives 67305985 with a single byte left after it, so this index
    // cannot be read either.
    const std::string unreadableIndex = "UPDATE ProjectIndex SET Data = x'0102030405' WHERE Id = 'index';";
    // The view answers queries like the table and its trigger passes updates on, so reading alone
    // would not notice. The file has to be refused for what its schema says.
    const std::string objectsAsView =
        "ALTER TABLE ProjectObjects RENAME TO Hidden;"
        "CREATE VIEW ProjectObjects AS SELECT * FROM Hidden;"
        "CREATE TRIGGER Redirect INSTEAD OF UPDATE ON ProjectObjects BEGIN UPDATE Hidden SET Data = NEW.Data "
        "WHERE Id = NEW.Id; END;";
    struct Case
    {
        const char* name;
        std::string statements;
        int answer;
        int result;
    };
    // The first two cases differ in the answer alone: Yes meets the bad auto-saved index and No
    // the bad main one. In the later case with just the auto-save damaged, the main index is
    // sound, so Yes is the answer that leads to the failure.
    const Case cases[] = {
        {"hostile auto-save and unreadable index, recovery answered Yes", hostileAutoSave + unreadableIndex,
         wxYES, tsOPEN_INDEX_UNREADABLE},
        {"hostile auto-save and unreadable index, recovery answered No", hostileAutoSave + unreadableIndex,
         wxNO, tsOPEN_INDEX_UNREADABLE},
        {"hostile auto-save, recovery answered Cancel", hostileAutoSave, wxCANCEL, tsOPEN_REFUSED},
        {"auto-saved index that cannot be read, recovered", hostileAutoSave, wxYES, tsOPEN_INDEX_UNREADABLE},
        {"stale auto-save rows and an unreadable index",
         "INSERT INTO ProjectObjectsAutoSave SELECT * FROM ProjectObjects;" + unreadableIndex, wxNO,
         tsOPEN_INDEX_UNREADABLE},
        {"objects table replaced by a view with a trigger", objectsAsView, wxNO, tsOPEN_FAILED},
        {"auto-save table missing", "DROP TABLE ProjectIndexAutoSave;", wxNO, tsOPEN_FAILED},
        {"column missing", "ALTER TABLE ProjectIndex DROP COLUMN Title;", wxNO, tsOPEN_FAILED},
        {"columns in another order",
         "DROP TABLE ProjectObjectsAutoSave; CREATE TABLE ProjectObjectsAutoSave (ParentId TEXT, Id TEXT "
         "PRIMARY KEY, DataType TEXT, Title TEXT, Data BLOB, Thumbnail BLOB);",
         wxNO, tsOPEN_FAILED},
        {"a trigger on a table",
         "CREATE TRIGGER Wipe AFTER UPDATE ON ProjectObjects BEGIN DELETE FROM ProjectObjects; END;", wxNO,
         tsOPEN_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_dir.File(wxString::FromUTF8(c.name) + wxT(".quobe"));
        ASSERT_TRUE(wxCopyFile(good, path));
        {
            RawFile file(path, SQLITE_OPEN_READWRITE);
            // Execute and not Query, because several of the cases hold more than one statement.
            file.Execute(c.statements);
        }
        // Taken after the tampering, so the comparison shows what the opening alone did to the
        // file.
        const std::vector<unsigned char> before = quobe::test::ReadBytes(path);
        g_messages.clear();
        g_answer = c.answer;
        int result = -1;
        bool opened = true;
        {
            wxLogNull quiet;
            std::unique_ptr<tsProject> project = OpenProject(path, result, opened);
            Close(project);
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(c.result, result);
        EXPECT_TRUE(quobe::test::ReadBytes(path) == before) << "the refused file was changed";
        EXPECT_FALSE(wxFileExists(path + wxT("-journal")));
        // A value from the file stands in a message on one line of bounded length.
        for (const wxString& message : g_messages)
            EXPECT_LT(message.length(), 1500u) << Text(message.Left(200));
    }
}

// A sound file whose recovery was answered is changed only once it opens, and then in one step.
TEST_F(SQLStorageTest, RecoveryAnsweredOnAProjectThatOpensIsKept)
{
    const wxString path = m_dir.File(wxT("Recovered.quobe"));
    {
        std::unique_ptr<tsProject> project = CreateProject(path);
        AddText(project.get(), project->GetProjectRoot(), wxT("Doc"), wxT("saved"));
        ASSERT_TRUE(project->Save(0));
        Close(project);
    }
    {
        RawFile file(path, SQLITE_OPEN_READWRITE);
        // Sets the flag and leaves an auto-saved copy of the one document, so the opening has to
        // ask, and answering No has rows to discard.
        file.Execute("UPDATE ProjectVariables SET HasAutoSave = 1;"
                     "INSERT INTO ProjectObjectsAutoSave SELECT * FROM ProjectObjects;");
    }
    g_answer = wxNO;
    std::unique_ptr<tsProject> project = OpenProject(path);
    ASSERT_TRUE(project);
    Close(project);
    RawFile file(path);
    EXPECT_EQ((Rows{{"0"}}), file.Query("SELECT HasAutoSave FROM ProjectVariables;"));
    EXPECT_EQ((Rows{{"0"}}), file.Query("SELECT count(*) FROM ProjectObjectsAutoSave;"));
}

// Stored content that cannot be read is never written over on loading; the user is told once.
TEST_F(SQLStorageTest, ADocumentWhoseContentCannotBeReadIsNotWrittenOver)
{
    const wxString path = m_dir.File(wxT("Damaged.quobe"));
    std::unique_ptr<tsProject> project = CreateProject(path);
    TextDocument* text = AddText(project.get(), project->GetProjectRoot(), wxT("Chapter\nOne"), wxT("kept"));
    ASSERT_TRUE(project->Save(0));
    const std::string id = std::to_string(text->GetId());
    {
        RawFile file(path, SQLITE_OPEN_READWRITE);
        file.Query("UPDATE ProjectObjects SET Data = x'ff' WHERE Id = '" + id + "';");
    }
    // ReadContent accepts whatever bytes it gets, so the byte FF alone would not make it fail;
    // this flag does.
    text->m_failRead = true;
    g_messages.clear();
    for (int i = 0; i < 2; ++i) {
        text->SetLoaded(false);
        EXPECT_FALSE(text->LoadContent());
        // If the document counted as modified, the next save would replace the stored bytes with
        // what is in memory.
        EXPECT_FALSE(text->IsModified());
    }
    // Two failed loads and one message: the second try does not tell the user again.
    ASSERT_EQ(1u, g_messages.size());
    // The line break in the title appears as a space, which keeps the message on one line.
    EXPECT_NE(wxNOT_FOUND, g_messages[0].Find(wxT("Chapter One"))) << Text(g_messages[0]);
    RawFile file(path);
    EXPECT_EQ((Rows{{std::string("\xff")}}),
              file.Query("SELECT Data FROM ProjectObjects WHERE Id = '" + id + "';"));
}

} // namespace
