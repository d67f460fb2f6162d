#include "framework/SQLiteBackup.h"
#include "framework/WorkingCopies.h"
#include "support/SmallDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using quobe::test::Ascii;
using quobe::test::ReadBytes;
using quobe::test::SmallDisk;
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

// A database of its own generation: one row naming it and enough pages that a copy takes a
// while, so that kills fall inside copies.
void MakeGeneration(const wxString& path, int generation)
{
    wxSQLite3Database db;
    db.Open(path);
    db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS g (n INTEGER)");
    db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS pad (payload BLOB)");
    db.ExecuteUpdate("DELETE FROM g");
    db.ExecuteUpdate(wxString::Format("INSERT INTO g VALUES (%d)", generation));
    if (db.ExecuteScalar("SELECT count(*) FROM pad") == 0)
        db.ExecuteUpdate("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                         "INSERT INTO pad SELECT randomblob(4000) FROM n");
    db.Close();
}

int Generation(const wxString& path)
{
    wxSQLite3Database db;
    db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    const int generation = db.ExecuteScalar("SELECT n FROM g");
    db.Close();
    return generation;
}

std::vector<wxString> FilesIn(const wxString& folder)
{
    std::vector<wxString> names;
    wxArrayString paths;
    wxDir::GetAllFiles(folder, &paths, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& path : paths)
        names.push_back(wxFileName(path).GetFullName());
    std::sort(names.begin(), names.end());
    return names;
}

// A program killed at any moment while it replaces a copy leaves the target either the old copy
// or the new one, whole; its staging file goes at the next replacement or opening. The same for a
// snapshot (a copy beside the project) and for a working copy brought back over the project.
TEST(SQLiteStagedCopy, KilledCopiesLeaveTheOldOrTheNewCopyWhole)
{
    const struct
    {
        const char* name;
        const char* source;
        const char* target;
        bool (*copy)(const wxString&, const wxString&);
    } cases[] = {
        {"snapshot", "Novel.quobe", "Novel 2024-03-14 001.quobe", &tsReplaceWithDatabaseFileCopy},
        {"working copy brought back", "Novel working copy.quobe", "Novel.quobe", &tsCopyWorkingCopy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On a memory file system where one can be mounted: the kills are about the order of
        // writes, not about how long a disk takes to flush them, and the test stays quick.
        SmallDisk memory(64 << 20);
        TempDir plain;
        const auto file = [&](const wxString& name) {
            return memory.IsMounted() ? memory.File(name) : plain.File(name);
        };
        const wxString folder = wxFileName(file("x")).GetPath();
        const wxString source = file(c.source);
        const wxString target = file(c.target);
        const wxString oldCopy = file("old.copy");
        MakeGeneration(oldCopy, 1);
        MakeGeneration(source, 2);
        ASSERT_TRUE(wxCopyFile(oldCopy, target));
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(c.copy(source, target));
        // Kills are spread over the time of about three copies on this machine, so that some fall
        // inside a copy and some after one has finished.
        const auto copyTime =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count();
        ASSERT_TRUE(wxCopyFile(oldCopy, target, true));
        std::vector<wxString> expected = {c.source, c.target, "old.copy"};
        std::sort(expected.begin(), expected.end());

        std::mt19937 random(20261217);
        int killedMidCopy = 0;
        int replaced = 0;
        for (int trial = 0; trial < 50; ++trial) {
            SCOPED_TRACE(trial);
            int events[2];
            ASSERT_EQ(::pipe(events), 0);
            fflush(nullptr);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                wxLog::EnableLogging(false);
                ::close(events[0]);
                (void)!::write(events[1], "s", 1);
                for (;;) {
                    if (c.copy(source, target))
                        (void)!::write(events[1], "d", 1);
                }
            }
            ::close(events[1]);
            char event = 0;
            ASSERT_EQ(::read(events[0], &event, 1), 1);
            // Every fourth kill comes only after a finished copy, the others at any moment.
            if (trial % 4 == 0) {
                ASSERT_EQ(::read(events[0], &event, 1), 1);
            }
            std::uniform_int_distribution<long> delay(0, 3 * copyTime + 1000);
            ::usleep(static_cast<useconds_t>(delay(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status));
            ::close(events[0]);

            const wxString staging = wxString::Format("%s.%d.tmp", target, static_cast<int>(child));
            if (wxFileExists(staging))
                ++killedMidCopy;
            ASSERT_TRUE(tsIsSoundDatabaseFile(target));
            const int generation = Generation(target);
            ASSERT_TRUE(generation == 1 || generation == 2) << generation;
            replaced += generation == 2 ? 1 : 0;
            EXPECT_FALSE(wxFileExists(target + "-journal"));
            EXPECT_EQ(2, Generation(source));

            // What the killed program left is removed now that it no longer runs; the old copy is
            // put back for the next trial.
            tsRemoveAbandonedStagingFiles(target);
            EXPECT_EQ(FilesIn(folder), expected);
            ASSERT_TRUE(wxCopyFile(oldCopy, target, true));
        }
        // Otherwise every kill fell outside a copy and proved nothing.
        EXPECT_GT(killedMidCopy, 0);
        EXPECT_GT(replaced, 0);
        std::printf("%s: %d of 50 kills fell inside a copy; %d left the new copy\n", c.name, killedMidCopy,
                    replaced);
    }
}

TEST(SQLiteStagedCopy, StagingFilesOfRunningProgramsStay)
{
    TempDir dir;
    const wxString target = dir.File("Novel.quobebak");
    const wxString mine = tsStagingFileName(target);
    EXPECT_EQ(mine, wxString::Format("%s.%ld.tmp", target, static_cast<long>(::getpid())));
    // A process id that is surely not running: a child that has ended and been reaped.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const wxString abandoned = wxString::Format("%s.%d.tmp", target, static_cast<int>(ended));
    for (const wxString& name : {mine, mine + "-journal", abandoned, abandoned + "-journal", target,
                                 target + ".x.tmp", target + ".12ab.tmp", dir.File("Other.quobebak.1.tmp")})
        ASSERT_TRUE(WriteBytes(name, Ascii("x")));
    tsRemoveAbandonedStagingFiles(target);
    std::vector<wxString> kept = {"Novel.quobebak",
                                  wxFileName(mine).GetFullName(),
                                  wxFileName(mine).GetFullName() + "-journal",
                                  "Novel.quobebak.12ab.tmp",
                                  "Novel.quobebak.x.tmp",
                                  "Other.quobebak.1.tmp"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(dir.Path()), kept);
}

// A snapshot that a killed program was writing has no file of its own yet: its staging files are
// found by the extension of the targets, in the project's folder.
TEST(SQLiteStagedCopy, StagingFilesOfNewFilesGoWithTheirProcess)
{
    TempDir dir;
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const wxString snapshot = dir.File("Novel 2026-12-19 001.quobe");
    const wxString abandoned = wxString::Format("%s.%d.tmp", snapshot, static_cast<int>(ended));
    const wxString mine = tsStagingFileName(dir.File("Novel 2026-12-19 002.quobe"));
    const wxString otherKind =
        wxString::Format("%s.%d.tmp", dir.File("Holiday.2024"), static_cast<int>(ended));
    const wxString bare = wxString::Format("%s.%d.tmp", dir.File("quobe"), static_cast<int>(ended));
    for (const wxString& name : {abandoned, abandoned + "-journal", mine, mine + "-journal", otherKind, bare})
        ASSERT_TRUE(WriteBytes(name, Ascii("x")));
    tsRemoveAbandonedStagingFilesIn(dir.Path(), wxT("quobe"));
    std::vector<wxString> kept = {wxFileName(mine).GetFullName(), wxFileName(mine).GetFullName() + "-journal",
                                  wxFileName(otherKind).GetFullName(), wxFileName(bare).GetFullName()};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(FilesIn(dir.Path()), kept);
}

TEST(SQLiteStagedCopy, OnlySoundDatabasesCount)
{
    TempDir dir;
    const wxString good = dir.File("good.quobe");
    MakeGeneration(good, 1);
    EXPECT_TRUE(tsIsSoundDatabaseFile(good));

    const auto bytes = ReadBytes(good);
    const wxString truncated = dir.File("truncated.quobe");
    ASSERT_TRUE(
        WriteBytes(truncated, std::vector<unsigned char>(bytes.begin(), bytes.begin() + bytes.size() / 2)));
    const wxString withJournal = dir.File("journal.quobe");
    ASSERT_TRUE(wxCopyFile(good, withJournal));
    ASSERT_TRUE(WriteBytes(withJournal + "-journal", Ascii("half a transaction")));
    const wxString empty = dir.File("empty.quobe");
    {
        wxSQLite3Database db;
        db.Open(empty);
        db.ExecuteUpdate("PRAGMA user_version = 1");
        db.Close();
    }
    wxLogNull quiet;
    for (const wxString& path : {truncated, withJournal, empty, dir.File("missing.quobe")})
        EXPECT_FALSE(tsIsSoundDatabaseFile(path)) << path;
    // A failed copy leaves the target as it was and nothing beside it.
    ASSERT_TRUE(WriteBytes(dir.File("target.quobe"), Ascii("old")));
    EXPECT_FALSE(tsReplaceWithDatabaseFileCopy(truncated, dir.File("target.quobe")));
    EXPECT_EQ(ReadBytes(dir.File("target.quobe")), Ascii("old"));
    EXPECT_FALSE(wxFileExists(tsStagingFileName(dir.File("target.quobe"))));
}

} // namespace
