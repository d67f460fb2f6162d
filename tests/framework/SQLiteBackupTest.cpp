#include "framework/SQLiteBackup.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using quobe::test::Ascii;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;

namespace {

// Every transaction of the writer adds this many rows to both tables, so any state a reader
// may see has equal, whole-batch counts.
constexpr int kBatch = 200;

void CreateTables(const wxString& path)
{
    wxSQLite3Database db;
    db.Open(path);
    db.ExecuteUpdate("CREATE TABLE a (id INTEGER PRIMARY KEY, payload BLOB)");
    db.ExecuteUpdate("CREATE TABLE b (id INTEGER PRIMARY KEY, a_id INTEGER)");
    db.Close();
}

// Writes batches into the database until killed. In the middle of every transaction, with part
// of it already in the database file, it tells the parent through the pipe and lingers, so that
// the parent's copies are taken exactly while a save is under way.
[[noreturn]] void RunWriter(const wxString& path, int midSavePipe)
{
    try {
        wxSQLite3Database db;
        db.Open(path);
        db.SetBusyTimeout(60000);
        // A small page cache makes each transaction write into the database file long before
        // it commits, as a large save does: the file alone is then no database.
        db.ExecuteUpdate("PRAGMA cache_size = 16");
        for (;;) {
            db.ExecuteUpdate("BEGIN IMMEDIATE");
            for (int i = 0; i < kBatch; ++i) {
                db.ExecuteUpdate("INSERT INTO a (payload) VALUES (randomblob(3000))");
                db.ExecuteUpdate("INSERT INTO b (a_id) VALUES (last_insert_rowid())");
            }
            const char midSave = 'm';
            if (::write(midSavePipe, &midSave, 1) != 1)
                _exit(3);
            ::usleep(30000);
            // The newest two batches stay, so the file keeps changing without growing.
            db.ExecuteUpdate(
                wxString::Format("DELETE FROM a WHERE id <= (SELECT max(id) FROM a) - %d", 2 * kBatch));
            db.ExecuteUpdate("DELETE FROM b WHERE a_id NOT IN (SELECT id FROM a)");
            db.ExecuteUpdate("COMMIT");
            ::usleep(30000);
        }
    } catch (...) {
    }
    _exit(2);
}

struct CopyState
{
    wxString integrity;
    int rowsA = -1;
    int rowsB = -1;
};

CopyState Inspect(const wxString& path)
{
    CopyState state;
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxSQLite3ResultSet check = db.ExecuteQuery("PRAGMA integrity_check");
    state.integrity = check.NextRow() ? check.GetAsString(0) : wxString("no answer");
    check.Finalize();
    state.rowsA = db.ExecuteScalar("SELECT count(*) FROM a");
    state.rowsB = db.ExecuteScalar("SELECT count(*) FROM b");
    db.Close();
    return state;
}

class BusyDatabase : public testing::Test
{
protected:
    void SetUp() override
    {
        m_path = m_dir.File("Novel.quobe");
        CreateTables(m_path);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        m_writer = ::fork();
        ASSERT_GE(m_writer, 0);
        if (m_writer == 0) {
            ::close(fds[0]);
            RunWriter(m_path, fds[1]);
        }
        ::close(fds[1]);
        m_midSave = fds[0];
    }

    // Returns once the writer is in the middle of a transaction.
    void WaitForSave()
    {
        char midSave = 0;
        ASSERT_EQ(::read(m_midSave, &midSave, 1), 1) << "the writer stopped";
    }

    void TearDown() override
    {
        if (m_writer > 0) {
            ::kill(m_writer, SIGKILL);
            int status = 0;
            ::waitpid(m_writer, &status, 0);
        }
        if (m_midSave >= 0)
            ::close(m_midSave);
    }

    void ExpectConsistent(const wxString& copy)
    {
        SCOPED_TRACE(copy.utf8_string());
        const CopyState state = Inspect(copy);
        EXPECT_EQ(state.integrity, "ok");
        EXPECT_GE(state.rowsA, 0);
        EXPECT_EQ(state.rowsA, state.rowsB);
        EXPECT_EQ(state.rowsA % kBatch, 0);
    }

    TempDir m_dir;
    wxString m_path;
    pid_t m_writer = -1;
    int m_midSave = -1;
};

TEST_F(BusyDatabase, BackupsOfTheOpenDatabaseAreWholeWhileAnotherProgramWrites)
{
    // The database is open here as the project's storage keeps it.
    wxSQLite3Database open;
    open.Open(m_path);
    open.SetBusyTimeout(60000);
    for (int i = 0; i < 20; ++i) {
        const wxString copy = m_dir.File(wxString::Format("copy%d.quobebak", i));
        WaitForSave();
        ASSERT_TRUE(tsBackupDatabase(open, copy));
        ExpectConsistent(copy);
    }
    // The connection the copies were taken from still reads whole batches only.
    EXPECT_EQ(open.ExecuteScalar("SELECT count(*) FROM a") % kBatch, 0);
    open.Close();
}

TEST_F(BusyDatabase, BackupsOfTheFileAreWholeWhileAnotherProgramWrites)
{
    for (int i = 0; i < 20; ++i) {
        const wxString copy = m_dir.File(wxString::Format("copy%d.quobebak", i));
        WaitForSave();
        ASSERT_TRUE(tsBackupDatabaseFile(m_path, copy));
        ExpectConsistent(copy);
    }
}

TEST(SQLiteBackup, ReplacesWhateverWasAtTheTarget)
{
    TempDir dir;
    const wxString source = dir.File("Novel.quobe");
    CreateTables(source);
    const wxString target = dir.File("Novel.quobebak");
    ASSERT_TRUE(WriteBytes(target, Ascii("not a database at all")));
    ASSERT_TRUE(WriteBytes(target + "-journal", Ascii("stale journal")));
    ASSERT_TRUE(tsBackupDatabaseFile(source, target));
    EXPECT_EQ(Inspect(target).integrity, "ok");
    EXPECT_FALSE(wxFileExists(target + "-journal"));
}

TEST(SQLiteBackup, FailuresLeaveNoTarget)
{
    TempDir dir;
    const wxString target = dir.File("out.quobebak");
    const wxString notDatabase = dir.File("text.quobe");
    ASSERT_TRUE(WriteBytes(notDatabase, Ascii(std::string(4096, 'x'))));
    wxLogNull quiet;

    EXPECT_FALSE(tsBackupDatabaseFile(dir.File("missing.quobe"), target));
    EXPECT_FALSE(wxFileExists(target));
    EXPECT_FALSE(tsBackupDatabaseFile(notDatabase, target));
    EXPECT_FALSE(wxFileExists(target));

    const wxString source = dir.File("Novel.quobe");
    CreateTables(source);
    EXPECT_FALSE(tsBackupDatabaseFile(source, dir.File("missing/out.quobebak")));

    wxSQLite3Database closed;
    EXPECT_FALSE(tsBackupDatabase(closed, target));
    EXPECT_FALSE(wxFileExists(target));
}

TEST(SQLiteBackup, RecognisesDatabaseFilesByTheirHeader)
{
    TempDir dir;
    const wxString database = dir.File("db.quobe");
    CreateTables(database);
    ASSERT_TRUE(WriteBytes(dir.File("short"), Ascii("SQLite format")));
    ASSERT_TRUE(WriteBytes(dir.File("text"), Ascii("SQLite format 4 and more text")));
    ASSERT_TRUE(WriteBytes(dir.File("empty"), {}));

    EXPECT_TRUE(tsIsSQLiteFile(database));
    for (const char* name : {"short", "text", "empty", "missing"})
        EXPECT_FALSE(tsIsSQLiteFile(dir.File(name))) << name;
}

} // namespace
