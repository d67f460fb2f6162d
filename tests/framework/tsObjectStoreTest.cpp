/*
 * Tests the store that keeps objects and index entries as rows in SQLite, and the input stream
 * that reads a blob cell back. The fixture opens a fresh database file with two table layouts, one
 * with object columns and one with just Id and Data, matching the two forms of InsertRow. Writes
 * go through the store; checks use either ReadRow, which queries SQL directly, or ReadCell, which
 * looks up the rowid and then streams the cell. Failures must come back as false, and LogCapture
 * counts the errors logged on the way.
 */
#include "framework/tsObjectStore.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <functional>
#include <string>
#include <vector>

using quobe::test::TempDir;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Collects what is logged while it lives.
class LogCapture : public wxLog
{
public:
    // SetActiveTarget hands back the target it replaces; the destructor puts that one back.
    // Captures that overlap must therefore end in reverse order of their creation.
    LogCapture() { m_previous = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::string> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        // Levels other than error are dropped, and nothing is forwarded to the previous target, so
        // expected errors stay out of the test output.
        if (level == wxLOG_Error)
            errors.push_back(message.utf8_string());
    }

private:
    wxLog* m_previous = nullptr;
};

// Fills a buffer with a reproducible pattern. Multiplying by 31 alone would repeat every 256
// bytes; adding i / 251 breaks that. Index 0 gives 0, while index 256 gives 7936 + 1, whose low
// byte is 1. A block returned from the wrong offset therefore shows up in a comparison.
std::vector<unsigned char> Pattern(size_t size)
{
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 31 + i / 251) & 0xff);
    return bytes;
}

class ObjectStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_db.Open(m_dir.File("store.db"));
        // The object layout. Id is the primary key, which makes a second insert with the same id
        // fail; rows are still addressed by SQLite's own rowid as well.
        m_db.ExecuteUpdate("CREATE TABLE ProjectObjects (Id TEXT PRIMARY KEY, ParentId TEXT, DataType TEXT, "
                           "Title TEXT, Data BLOB, Thumbnail BLOB);");
        m_db.ExecuteUpdate("CREATE TABLE IndexWords (Id TEXT PRIMARY KEY, Data BLOB);");
        m_db.ExecuteUpdate("CREATE TABLE IndexHeader (Id TEXT PRIMARY KEY, Data BLOB);");
    }
    // Closes the file before m_dir goes away with the fixture.
    void TearDown() override { m_db.Close(); }

    bool InsertObject(const wxString& id, const wxString& parent, const std::string& data)
    {
        // The type "doc" and the title built from the id are fixed here; later checks rely on both
        // to see whether a row was altered.
        return m_store.InsertRow("ProjectObjects", id, parent, "doc", "Title of " + id, data.data(),
                                 data.size());
    }

    // Reads a whole cell the way the program's readers do.
    std::vector<unsigned char> ReadCell(const wxString& table, const wxString& column, const wxString& id)
    {
        // The stream addresses a cell by rowid, not by the text id, so the id has to be looked up
        // first.
        wxLongLong rowId;
        EXPECT_TRUE(m_store.RowExists(table, id, &rowId)) << id;
        wxSQLBlobInputStream stream(&m_db, table, column, rowId);
        EXPECT_TRUE(stream.IsOk());
        std::vector<unsigned char> bytes(static_cast<size_t>(stream.GetLength()));
        // An empty cell is not read at all, because a read at the end would put the stream into
        // its end state. LastRead is still 0 then, so the check below holds for it too.
        if (!bytes.empty())
            stream.Read(bytes.data(), bytes.size());
        EXPECT_EQ(stream.LastRead(), bytes.size());
        return bytes;
    }

    struct Row
    {
        wxString parentId, dataType, title, dataKind;
        std::string data;
    };
    Row ReadRow(const wxString& id)
    {
        // typeof(Data) is fetched as well because NULL and a zero-length blob would both arrive as
        // an empty string in Row::data.
        wxSQLite3Statement statement = m_db.PrepareStatement(
            "SELECT ParentId, DataType, Title, typeof(Data), Data FROM ProjectObjects WHERE Id = ?;");
        statement.Bind(1, id);
        wxSQLite3ResultSet rows = statement.ExecuteQuery();
        Row row;
        // A missing id yields a Row whose strings are all empty, dataKind included.
        if (rows.Eof())
            return row;
        row.parentId = rows.GetString(0);
        row.dataType = rows.GetString(1);
        row.title = rows.GetString(2);
        row.dataKind = rows.GetString(3);
        int length = 0;
        const unsigned char* bytes = rows.GetBlob(4, length);
        // SQLite may give a null pointer for a zero-length blob; data then simply stays empty.
        if (bytes)
            row.data.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
        return row;
    }

    // A table name cannot be bound as a parameter, so it is joined into the statement; callers
    // pass fixed names.
    int CountRows(const wxString& table) { return m_db.ExecuteScalar("SELECT count(*) FROM " + table + ";"); }

    // The order of these members matters. The store takes the address of m_db and so comes after
    // it, and destruction runs in reverse: store, database, folder.
    TempDir m_dir;
    wxSQLite3Database m_db;
    tsObjectStore m_store{&m_db};
};

TEST_F(ObjectStoreTest, ObjectRowKeepsEveryFieldAndReadsBackThroughTheStream)
{
    // The length is given because the second byte is zero; without it the string would end after
    // one byte. It counts 3 control bytes and the 7 letters of "payload".
    const std::string payload("\x01\x00\x02payload", 10);
    ASSERT_TRUE(m_store.InsertRow("ProjectObjects", "doc-1", "root", "tsRichTextDocument", "Chapter One",
                                  payload.data(), payload.size()));

    const Row row = ReadRow("doc-1");
    EXPECT_EQ(row.parentId, "root");
    EXPECT_EQ(row.dataType, "tsRichTextDocument");
    EXPECT_EQ(row.title, "Chapter One");
    EXPECT_EQ(row.dataKind, "blob");
    EXPECT_EQ(row.data, payload);
    EXPECT_EQ(ReadCell("ProjectObjects", "Data", "doc-1"),
              std::vector<unsigned char>(payload.begin(), payload.end()));
}

TEST_F(ObjectStoreTest, KeyedBlobRowReadsBack)
{
    const std::vector<unsigned char> payload = Pattern(300);
    ASSERT_TRUE(m_store.InsertRow("IndexWords", "word", payload.data(), payload.size()));
    EXPECT_EQ(ReadCell("IndexWords", "Data", "word"), payload);
}

TEST_F(ObjectStoreTest, EmptyPayloadIsAZeroLengthBlobWhoseFirstReadReportsTheEnd)
{
    // A null pointer with size 0 is a valid empty payload. It must be stored as a blob of length
    // zero and not as NULL, since SQLite's incremental blob reading cannot open a NULL cell.
    ASSERT_TRUE(m_store.InsertRow("ProjectObjects", "empty", "root", "doc", "Empty", nullptr, 0));
    ASSERT_TRUE(m_store.InsertRow("IndexWords", "empty", nullptr, 0));
    EXPECT_EQ(ReadRow("empty").dataKind, "blob");
    EXPECT_EQ(m_db.ExecuteScalar("SELECT count(*) FROM IndexWords WHERE typeof(Data) = 'blob';"), 1);

    wxSQLBlobInputStream stream(&m_db, "ProjectObjects", "Data", m_store.GetRowId("ProjectObjects", "empty"));
    ASSERT_TRUE(stream.IsOk());
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetSize(), 0u);
    char buffer[4];
    // The stream is good after opening even though it has no bytes. Only a read that delivers
    // nothing sets the end state.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer).LastRead(), 0u);
    EXPECT_TRUE(stream.Eof());
    EXPECT_FALSE(stream.IsOk());
}

TEST_F(ObjectStoreTest, UpdateRowSetsTheDataOnlyWhenAsked)
{
    ASSERT_TRUE(InsertObject("doc", "root", "old"));

    const std::string replacement = "new data";
    // With the last argument false the payload is ignored, while parent, type and title are still
    // replaced.
    ASSERT_TRUE(m_store.UpdateRow("ProjectObjects", "doc", "folder", "note", "Renamed", replacement.data(),
                                  replacement.size(), false));
    Row row = ReadRow("doc");
    EXPECT_EQ(row.parentId, "folder");
    EXPECT_EQ(row.dataType, "note");
    EXPECT_EQ(row.title, "Renamed");
    EXPECT_EQ(row.data, "old");

    ASSERT_TRUE(m_store.UpdateRow("ProjectObjects", "doc", "folder", "note", "Renamed", replacement.data(),
                                  replacement.size(), true));
    EXPECT_EQ(ReadRow("doc").data, replacement);

    // Asking for the data with an empty payload clears the cell; it does not mean "leave the data
    // alone".
    ASSERT_TRUE(m_store.UpdateRow("ProjectObjects", "doc", "folder", "note", "Renamed", nullptr, 0, true));
    row = ReadRow("doc");
    EXPECT_EQ(row.dataKind, "blob");
    EXPECT_EQ(row.data, "");
}

TEST_F(ObjectStoreTest, WriteBlobFillsTheNamedColumnOnly)
{
    ASSERT_TRUE(InsertObject("doc", "root", "text"));
    const std::vector<unsigned char> thumbnail = Pattern(5000);
    // Changes one cell of an existing row; the Data column of the same row must keep its text.
    ASSERT_TRUE(m_store.WriteBlob("ProjectObjects", "doc", "Thumbnail", thumbnail.data(), thumbnail.size()));
    EXPECT_EQ(ReadCell("ProjectObjects", "Thumbnail", "doc"), thumbnail);
    EXPECT_EQ(ReadRow("doc").data, "text");
}

TEST_F(ObjectStoreTest, WritesToAMissingIdSucceedAndChangeNothing)
{
    ASSERT_TRUE(InsertObject("doc", "root", "text"));
    const std::string other = "other";
    // An UPDATE that matches no row is not an error in SQL, so true means that the statement ran,
    // not that a row changed. A caller that needs the row has to ask RowExists.
    EXPECT_TRUE(
        m_store.UpdateRow("ProjectObjects", "nobody", "p", "t", "x", other.data(), other.size(), true));
    EXPECT_TRUE(m_store.WriteBlob("ProjectObjects", "nobody", "Data", other.data(), other.size()));
    EXPECT_EQ(CountRows("ProjectObjects"), 1);
    EXPECT_EQ(ReadRow("doc").data, "text");
    EXPECT_EQ(ReadRow("doc").title, "Title of doc");
}

TEST_F(ObjectStoreTest, RowExistsAndGetRowIdAnswerTheRowid)
{
    ASSERT_TRUE(InsertObject("a", "root", "1"));
    ASSERT_TRUE(InsertObject("b", "root", "2"));
    // Asks SQLite directly, so the expected rowid does not come from the code under test.
    const wxLongLong expected = m_db.ExecuteScalar("SELECT rowid FROM ProjectObjects WHERE Id = 'b';");

    wxLongLong rowId = 99;
    EXPECT_TRUE(m_store.RowExists("ProjectObjects", "b", &rowId));
    EXPECT_EQ(rowId, expected);
    EXPECT_TRUE(m_store.RowExists("ProjectObjects", "b"));
    EXPECT_EQ(m_store.GetRowId("ProjectObjects", "b"), expected);

    // Set to a value that neither row has, to show that a failed lookup resets the output to 0
    // instead of leaving it alone. GetRowId uses the same 0 for "no such row".
    rowId = 99;
    EXPECT_FALSE(m_store.RowExists("ProjectObjects", "c", &rowId));
    EXPECT_EQ(rowId, 0);
    EXPECT_EQ(m_store.GetRowId("ProjectObjects", "c"), 0);
    // Ids match exactly: no case folding, no trimming.
    EXPECT_FALSE(m_store.RowExists("ProjectObjects", "B"));
    EXPECT_FALSE(m_store.RowExists("ProjectObjects", "b "));
}

TEST_F(ObjectStoreTest, IdsHoldingQuotesAndSqlAreStoredAndMatchedLiterally)
{
    // Pasted into a statement, several of these ids would end a literal or change the condition,
    // and %s would matter to a formatting call. The empty id is an ordinary key as well. The
    // non-ASCII literal is split because the letters d and e would otherwise be taken as further
    // digits of the hex escape before them.
    const wxString ids[] = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE ProjectObjects; --",
        "' OR '1'='1",
        "%s %d %n",
        wxString::FromUTF8("\xc3\x9cnic\xc3\xb6"
                           "de \xe2\x9c\x93"),
        "",
    };
    ASSERT_TRUE(InsertObject("plain", "root", "untouched"));
    for (const wxString& id : ids) {
        SCOPED_TRACE(id.utf8_string());
        const std::string data = "data of " + id.utf8_string();
        // The id serves as its own parent, so the same awkward text is also tried in the ParentId
        // column and FindChildren must return exactly this row.
        ASSERT_TRUE(InsertObject(id, id, data));
        EXPECT_TRUE(m_store.RowExists("ProjectObjects", id));
        EXPECT_EQ(ReadRow(id).parentId, id);
        EXPECT_EQ(ReadRow(id).title, "Title of " + id);

        wxArrayString children;
        ASSERT_TRUE(m_store.FindChildren("ProjectObjects", id, children));
        EXPECT_EQ(children, wxArrayString(1, &id));

        ASSERT_TRUE(m_store.UpdateRow("ProjectObjects", id, id, "changed", id, nullptr, 0, false));
        EXPECT_EQ(ReadRow(id).dataType, "changed");
        const std::string blob = "blob of " + id.utf8_string();
        ASSERT_TRUE(m_store.WriteBlob("ProjectObjects", id, "Data", blob.data(), blob.size()));
        const std::vector<unsigned char> cell = ReadCell("ProjectObjects", "Data", id);
        EXPECT_EQ(std::string(cell.begin(), cell.end()), blob);

        // Removing the row again leaves only "plain" for the next id, so the final count can be 1.
        EXPECT_TRUE(m_store.DeleteDocumentObject("ProjectObjects", id));
        EXPECT_FALSE(m_store.RowExists("ProjectObjects", id));
    }
    // Read as SQL, this id would make the condition true for the remaining row; taken literally it
    // matches nothing.
    EXPECT_FALSE(m_store.RowExists("ProjectObjects", "' OR '1'='1"));
    EXPECT_EQ(CountRows("ProjectObjects"), 1);
    const Row plain = ReadRow("plain");
    EXPECT_EQ(plain.data, "untouched");
    EXPECT_EQ(plain.dataType, "doc");
}

TEST_F(ObjectStoreTest, HasTableAndTableContainsData)
{
    LogCapture log;
    EXPECT_FALSE(m_store.HasTable("Missing"));
    EXPECT_TRUE(log.errors.empty()) << "a missing table is answered silently";

    EXPECT_TRUE(m_store.HasTable("IndexHeader"));
    EXPECT_FALSE(m_store.TableContainsData("IndexHeader"));
    // A single row is enough to turn the answer to true; before it the table existed but held
    // nothing.
    ASSERT_TRUE(m_store.InsertRow("IndexHeader", "header", "x", 1));
    EXPECT_TRUE(m_store.TableContainsData("IndexHeader"));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ObjectStoreTest, FindChildrenAppendsToWhatTheArrayHolds)
{
    ASSERT_TRUE(InsertObject("c1", "parent", ""));
    ASSERT_TRUE(InsertObject("other", "elsewhere", ""));
    ASSERT_TRUE(InsertObject("c2", "parent", ""));

    wxArrayString ids;
    // An entry placed beforehand must survive in front, so a caller can collect the children of
    // several parents in one array.
    ids.Add("kept");
    ASSERT_TRUE(m_store.FindChildren("ProjectObjects", "parent", ids));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], "kept");
    ids.erase(ids.begin());
    // The two children are sorted before comparison, so the test does not depend on the order in
    // which the query returns them.
    ids.Sort();
    EXPECT_EQ(ids[0], "c1");
    EXPECT_EQ(ids[1], "c2");

    wxArrayString none;
    // Having no children is a successful answer with an empty list; false is kept for storage
    // errors.
    EXPECT_TRUE(m_store.FindChildren("ProjectObjects", "nobody", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ObjectStoreTest, DeleteDocumentObjectAnswersWhetherARowWent)
{
    ASSERT_TRUE(InsertObject("doc", "root", "x"));
    EXPECT_FALSE(m_store.DeleteDocumentObject("ProjectObjects", "missing"));
    EXPECT_TRUE(m_store.DeleteDocumentObject("ProjectObjects", "doc"));
    EXPECT_FALSE(m_store.RowExists("ProjectObjects", "doc"));
    // A second delete finds no row and answers false. This differs from UpdateRow and WriteBlob,
    // which succeed on a missing id.
    EXPECT_FALSE(m_store.DeleteDocumentObject("ProjectObjects", "doc"));
}

TEST_F(ObjectStoreTest, VacuumRuns)
{
    EXPECT_TRUE(m_store.Vacuum());
}

TEST(ObjectStoreWithoutDatabase, EveryOperationAnswersFalseAndLogsNothing)
{
    LogCapture log;
    // A store without a database is a legal state: calls answer false quietly, because no storage
    // operation is attempted.
    tsObjectStore store;
    EXPECT_EQ(store.GetDatabase(), nullptr);
    const char data[] = "x";
    wxArrayString ids;
    wxLongLong rowId = 7;
    EXPECT_FALSE(store.Vacuum());
    EXPECT_FALSE(store.HasTable("T"));
    EXPECT_FALSE(store.InsertRow("T", "id", "p", "t", "title", data, 1));
    EXPECT_FALSE(store.InsertRow("T", "id", data, 1));
    EXPECT_FALSE(store.UpdateRow("T", "id", "p", "t", "title", data, 1, true));
    EXPECT_FALSE(store.WriteBlob("T", "id", "Data", data, 1));
    EXPECT_FALSE(store.RowExists("T", "id", &rowId));
    // The output changes from 7 to 0 even without a database, so a caller never sees a stale
    // rowid.
    EXPECT_EQ(rowId, 0);
    EXPECT_EQ(store.GetRowId("T", "id"), 0);
    EXPECT_FALSE(store.TableContainsData("T"));
    EXPECT_FALSE(store.FindChildren("T", "p", ids));
    EXPECT_FALSE(store.DeleteDocumentObject("T", "id"));
    EXPECT_TRUE(log.errors.empty());

    wxSQLBlobInputStream stream(nullptr, "T", "Data", 1);
    EXPECT_FALSE(stream.IsOk());
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer).LastRead(), 0u);
}

TEST(ObjectStoreClosedDatabase, OperationsAnswerFalse)
{
    LogCapture log;
    // The database object exists but was never opened. Unlike a null database this counts as a
    // storage error, so each of the three calls below logs one message.
    wxSQLite3Database db;
    tsObjectStore store(&db);
    const char data[] = "x";
    EXPECT_FALSE(store.InsertRow("T", "id", data, 1));
    EXPECT_FALSE(store.RowExists("T", "id"));
    EXPECT_FALSE(wxSQLBlobInputStream(&db, "T", "Data", 1).IsOk());
    EXPECT_EQ(log.errors.size(), 3u);
}

// One failing operation with its expected trace: the log entry must start with prefix, which names
// the operation, and contain cause.
struct FailingCall
{
    const char* name;
    std::function<bool(tsObjectStore&)> call;
    const char* prefix;
    const char* cause; // part of SQLite's message
};

TEST_F(ObjectStoreTest, StorageErrorsAreLoggedWithTheOperationAndAnsweredFalse)
{
    ASSERT_TRUE(InsertObject("doc", "root", "x"));
    ASSERT_TRUE(m_store.InsertRow("IndexWords", "word", "x", 1));
    const char data[] = "abc";
    // Deleting from a missing table is expected to log under RowExists, because
    // DeleteDocumentObject looks for the row first and that step already fails.
    const FailingCall cases[] = {
        {"duplicate object id",
         [&](tsObjectStore& s) { return s.InsertRow("ProjectObjects", "doc", "p", "t", "x", data, 3); },
         "tsObjectStore::InsertRow - ", "UNIQUE"},
        {"duplicate keyed id", [&](tsObjectStore& s) { return s.InsertRow("IndexWords", "word", data, 3); },
         "tsObjectStore::InsertRow - ", "UNIQUE"},
        {"insert into a missing table",
         [&](tsObjectStore& s) { return s.InsertRow("Missing", "id", data, 3); },
         "tsObjectStore::InsertRow - ", "no such table"},
        {"insert object row into the keyed layout",
         [&](tsObjectStore& s) { return s.InsertRow("IndexWords", "id2", "p", "t", "x", data, 3); },
         "tsObjectStore::InsertRow - ", "no column"},
        {"update a missing table",
         [&](tsObjectStore& s) { return s.UpdateRow("Missing", "doc", "p", "t", "x", data, 3, true); },
         "tsObjectStore::UpdateRow - ", "no such table"},
        {"write a missing column",
         [&](tsObjectStore& s) { return s.WriteBlob("ProjectObjects", "doc", "Cover", data, 3); },
         "tsObjectStore::WriteBlob - ", "no such column"},
        {"row exists in a missing table", [&](tsObjectStore& s) { return s.RowExists("Missing", "doc"); },
         "tsObjectStore::RowExists - ", "no such table"},
        {"delete from a missing table",
         [&](tsObjectStore& s) { return s.DeleteDocumentObject("Missing", "doc"); },
         "tsObjectStore::RowExists - ", "no such table"},
        {"data of a missing table", [&](tsObjectStore& s) { return s.TableContainsData("Missing"); },
         "tsObjectStore::TableContainsData - ", "no such table"},
        {"children in a missing table",
         [&](tsObjectStore& s) {
             wxArrayString ids;
             return s.FindChildren("Missing", "root", ids);
         },
         "tsObjectStore::FindChildren - ", "no such table"},
    };
    for (const FailingCall& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count at one; a call that logged twice, or not at
        // all, would be noticed.
        LogCapture log;
        EXPECT_FALSE(c.call(m_store));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_THAT(log.errors[0], StartsWith(c.prefix));
        EXPECT_THAT(log.errors[0], HasSubstr(c.cause));
    }
    // The rejected insert with the id "doc" must not have replaced the row that was there.
    EXPECT_EQ(ReadRow("doc").data, "x");
}

TEST_F(ObjectStoreTest, VacuumWhileABlobIsOpenFailsWithALog)
{
    ASSERT_TRUE(InsertObject("doc", "root", "x"));
    // The open stream holds a blob handle, and SQLite refuses VACUUM while one is active. The
    // stream therefore has to live until after the call.
    wxSQLBlobInputStream stream(&m_db, "ProjectObjects", "Data", m_store.GetRowId("ProjectObjects", "doc"));
    ASSERT_TRUE(stream.IsOk());
    LogCapture log;
    EXPECT_FALSE(m_store.Vacuum());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], StartsWith("tsObjectStore::Vacuum - "));
}

TEST_F(ObjectStoreTest, APayloadBeyondSqlitesLimitFailsInsteadOfStoringNull)
{
    ASSERT_TRUE(InsertObject("doc", "root", "before"));
    // The first row is stored before the limit drops to 1000 bytes; the 2000-byte payload then
    // fails when it is bound. SQLite treats an unbound parameter as NULL, so running the statement
    // regardless would store NULL.
    m_db.SetLimit(WXSQLITE_LIMIT_LENGTH, 1000);
    const std::vector<unsigned char> big = Pattern(2000);
    LogCapture log;
    EXPECT_FALSE(m_store.InsertRow("IndexWords", "big", big.data(), big.size()));
    EXPECT_FALSE(m_store.WriteBlob("ProjectObjects", "doc", "Data", big.data(), big.size()));
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_FALSE(m_store.RowExists("IndexWords", "big"));
    EXPECT_EQ(ReadRow("doc").data, "before");
}

TEST_F(ObjectStoreTest, ASizeWithoutDataIsRefused)
{
    LogCapture log;
    // A null pointer with size 5 contradicts itself and is refused with a log entry, whereas a
    // null pointer with size 0 means an empty payload.
    EXPECT_FALSE(m_store.InsertRow("IndexWords", "id", nullptr, 5));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_FALSE(m_store.RowExists("IndexWords", "id"));
}

TEST_F(ObjectStoreTest, NamesThatAreNotPlainIdentifiersAreRefused)
{
    ASSERT_TRUE(InsertObject("doc", "root", "x"));
    // Table names become part of the SQL text, so only ASCII letters, digits and underscores are
    // accepted, and no digit in front. Even main.ProjectObjects, which SQLite would understand, is
    // refused for its dot.
    const wxString badTables[] = {
        "ProjectObjects; DROP TABLE IndexWords",
        "Project Objects",
        "",
        "1Objects",
        "Project'Objects",
        "main.ProjectObjects",
        wxString::FromUTF8("Obj\xc3\xa9ts"),
    };
    const char data[] = "x";
    for (const wxString& table : badTables) {
        SCOPED_TRACE(table.utf8_string());
        LogCapture log;
        wxArrayString ids;
        EXPECT_FALSE(m_store.HasTable(table));
        EXPECT_FALSE(m_store.InsertRow(table, "id", "p", "t", "x", data, 1));
        EXPECT_FALSE(m_store.InsertRow(table, "id", data, 1));
        EXPECT_FALSE(m_store.UpdateRow(table, "doc", "p", "t", "x", data, 1, true));
        EXPECT_FALSE(m_store.WriteBlob(table, "doc", "Data", data, 1));
        EXPECT_FALSE(m_store.RowExists(table, "doc"));
        EXPECT_FALSE(m_store.TableContainsData(table));
        EXPECT_FALSE(m_store.FindChildren(table, "root", ids));
        EXPECT_FALSE(m_store.DeleteDocumentObject(table, "doc"));
        // Nine calls give nine errors: each refuses the name once, including DeleteDocumentObject
        // with its inner row check.
        EXPECT_EQ(log.errors.size(), 9u);
    }
    {
        LogCapture log;
        // Column names follow the same rule. Pasted in, this one would set Data to NULL and write
        // the blob into Title.
        EXPECT_FALSE(m_store.WriteBlob("ProjectObjects", "doc", "Data = NULL, Title", data, 1));
        EXPECT_EQ(log.errors.size(), 1u);
    }
    EXPECT_TRUE(m_store.HasTable("IndexWords"));
    EXPECT_EQ(ReadRow("doc").data, "x");
    EXPECT_EQ(ReadRow("doc").title, "Title of doc");
    // An underscore in front and a digit further on are both allowed, so the check does not reject
    // ordinary names.
    m_db.ExecuteUpdate("CREATE TABLE _Index_2 (Id TEXT PRIMARY KEY, Data BLOB);");
    EXPECT_TRUE(m_store.HasTable("_Index_2"));
    EXPECT_TRUE(m_store.InsertRow("_Index_2", "id", data, 1));
}

TEST_F(ObjectStoreTest, StreamReadsInChunksAndReportsTheEndAfterTheLastBytes)
{
    const std::string ten = "0123456789";
    ASSERT_TRUE(m_store.InsertRow("IndexWords", "ten", ten.data(), ten.size()));
    wxSQLBlobInputStream stream(&m_db, "IndexWords", "Data", m_store.GetRowId("IndexWords", "ten"));
    ASSERT_TRUE(stream.IsOk());
    EXPECT_EQ(stream.GetLength(), 10);
    EXPECT_FALSE(stream.IsSeekable());

    std::string got;
    char chunk[4];
    // Ten bytes through a 4-byte buffer arrive as 4, 4 and 2. The short last read still delivers
    // its bytes; only the read after it returns 0 and reports the end.
    for (size_t expected : {4u, 4u, 2u}) {
        stream.Read(chunk, sizeof chunk);
        ASSERT_EQ(stream.LastRead(), expected);
        got.append(chunk, stream.LastRead());
    }
    EXPECT_EQ(got, ten);
    EXPECT_EQ(stream.TellI(), 10);
    EXPECT_EQ(stream.Read(chunk, sizeof chunk).LastRead(), 0u);
    EXPECT_TRUE(stream.Eof());
    // The stream runs forward only, so a reader that wants to start over must open a new one.
    EXPECT_EQ(stream.SeekI(0), wxInvalidOffset);
}

TEST_F(ObjectStoreTest, StreamReadThatEndsExactlyAtTheEndStillSucceeds)
{
    const std::string ten = "0123456789";
    ASSERT_TRUE(m_store.InsertRow("IndexWords", "ten", ten.data(), ten.size()));
    wxSQLBlobInputStream stream(&m_db, "IndexWords", "Data", m_store.GetRowId("IndexWords", "ten"));
    char buffer[10];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer).LastRead(), 10u);
    // Reading exactly up to the last byte is not yet the end state. It appears with the next read,
    // so a caller that asks for the exact length can still test IsOk.
    EXPECT_TRUE(stream.IsOk());
    EXPECT_EQ(stream.Read(buffer, 1).LastRead(), 0u);
    EXPECT_TRUE(stream.Eof());
}

TEST_F(ObjectStoreTest, LargeBlobReadsBackInPieces)
{
    // 3 MiB plus 17 bytes makes 48 full pieces of 65536 and a last one of 17, so the loop also
    // meets a short read.
    const std::vector<unsigned char> big = Pattern(3 * 1024 * 1024 + 17);
    ASSERT_TRUE(m_store.InsertRow("ProjectObjects", "big", "root", "doc", "Big", big.data(), big.size()));
    wxSQLBlobInputStream stream(&m_db, "ProjectObjects", "Data", m_store.GetRowId("ProjectObjects", "big"));
    ASSERT_TRUE(stream.IsOk());
    EXPECT_EQ(stream.GetSize(), big.size());

    std::vector<unsigned char> got;
    std::vector<unsigned char> piece(65536);
    // The loop ends on a read of 0 bytes. Only LastRead bytes are appended, because the rest of
    // the buffer still holds the previous piece.
    while (stream.Read(piece.data(), piece.size()).LastRead() > 0)
        got.insert(got.end(), piece.begin(), piece.begin() + static_cast<long>(stream.LastRead()));
    EXPECT_TRUE(stream.Eof());
    EXPECT_EQ(got, big);
}

TEST_F(ObjectStoreTest, StreamOverAMissingCellIsNotOkAndLogs)
{
    ASSERT_TRUE(InsertObject("doc", "root", "x"));
    // Taken before the row is deleted, so the number was valid once but no longer leads to a row.
    const wxLongLong rowId = m_store.GetRowId("ProjectObjects", "doc");
    ASSERT_TRUE(m_store.DeleteDocumentObject("ProjectObjects", "doc"));

    struct Case
    {
        const char* name;
        wxString table, column;
    } const cases[] = {
        {"deleted row", "ProjectObjects", "Data"},
        {"missing column", "ProjectObjects", "Cover"},
        {"missing table", "Missing", "Data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        wxSQLBlobInputStream stream(&m_db, c.table, c.column, rowId);
        EXPECT_FALSE(stream.IsOk());
        EXPECT_EQ(stream.GetLength(), 0);
        char buffer[4];
        EXPECT_EQ(stream.Read(buffer, sizeof buffer).LastRead(), 0u);
        // The one error comes from opening the cell; reading from the failed stream returns 0
        // bytes and adds no second message.
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST_F(ObjectStoreTest, StreamsAsTheDataSourceOfAToolkitReader)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    data.Write32(0x01020304);
    data.WriteDouble(2.5);
    // The size is taken from the stream instead of being worked out, since the encoded width of a
    // double is the toolkit's choice.
    const size_t size = out.GetLength();
    std::vector<char> bytes(size);
    out.CopyTo(bytes.data(), size);
    ASSERT_TRUE(m_store.InsertRow("IndexWords", "record", bytes.data(), bytes.size()));

    wxSQLBlobInputStream stream(&m_db, "IndexWords", "Data", m_store.GetRowId("IndexWords", "record"));
    // The reader pulls its values straight from the cell, without an extra buffer in between, and
    // must ask for them in the order they were written.
    wxDataInputStream in(stream);
    EXPECT_EQ(in.Read32(), 0x01020304u);
    EXPECT_EQ(in.ReadDouble(), 2.5);
    // Both values were read in full and nothing beyond them was requested, so the stream is still
    // good.
    EXPECT_TRUE(stream.IsOk());
}

} // namespace
