/*
 * Tests a project manager against real files in a fresh temporary folder: taking, breaking and
 * releasing lock files, making and restoring backups, and the auto-save and start-up recovery
 * passes. The fixture routes the manager's questions to a recorder, so a test queues answers in
 * g_answers, calls the manager, then reads g_shown and the bytes on disk. Both lists outlive a
 * single test and are emptied before each. Contention for a lock is tested with forked processes,
 * since a lock is judged by whether its owner still runs. Projects made through the fixture are
 * owned by it and deleted when the test ends.
 */
#include "framework/tsProjectManager.h"

#include "ProjectTestSupport.h"
#include "foundation/TextConversions.h"
#include "framework/SQLiteBackup.h"
#include "framework/TestConfig.h"
#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsLockInfo.h"
#include "framework/tsProject.h"
#include "framework/tsProjectStorage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/wxsqlite3.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace quobe::test;

namespace {

// These are references to lists owned by the test support, not copies, so clearing or assigning
// them here changes what the recorder sees. A forked child has its own copy of both, so a question
// asked there never shows up in the parent's g_shown.
std::vector<ShownMessage>& g_shown = ShownMessages();
std::vector<int>& g_answers = QueuedAnswers();

// While an object of this class is in scope it is the active log target, and the previous target
// returns when it goes. Declare it just before the call under test and compare errors before it
// goes out of scope.
class ErrorCapture : public wxLog
{
public:
    ErrorCapture() { m_previous = wxLog::SetActiveTarget(this); }
    ~ErrorCapture() override { wxLog::SetActiveTarget(m_previous); }
    std::vector<std::string> errors;

protected:
    // Overriding at the record level gives the bare message, before wxLog puts a time stamp in
    // front. That is why tests can compare whole strings. Messages at levels other than
    // wxLOG_Error are dropped.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            errors.push_back(message.utf8_string());
    }

private:
    wxLog* m_previous = nullptr;
};

// Says it auto-saves and notes each project it is asked to auto-save.
class AutoSavingStorage : public RecordingStorage
{
public:
    bool CanAutoSave(tsProjectManager*) override { return m_autoSaves; }
    bool AutoSave(tsProjectManager*, tsProject* project) override
    {
        saved.push_back(project);
        return true;
    }
    // Set to false to get a storage that refuses auto-saving even for a modified project.
    bool m_autoSaves = true;
    // Shared by all instances, so one list shows which projects were saved and in which order,
    // whichever storage did it. SetUp must empty it, or entries would carry over from an earlier
    // test.
    static std::vector<tsProject*> saved;
};
std::vector<tsProject*> AutoSavingStorage::saved;

// Takes "qtest" files and notes each entry it is handed; removes it from the registry as a
// real handler does, to show that the manager walks a copy.
class NotingHandler : public tsProjectStorageHandler
{
public:
    NotingHandler() : tsProjectStorageHandler(wxT("qtest")) {}
    tsProjectStorage* CreateStorage(const wxString&, tsProject*) override { return new RecordingStorage; }
    // Recovery is offered for just the files the handler can open, so an entry of another kind
    // never reaches the two methods below.
    bool CanRecover(const wxString& path) const override { return CanHandle(path); }
    bool RecoverAutoSavedProject(tsProjectManager*, const tsAutoSaveItem& item,
                                 tsAutoSaveRegistry& registry) override
    {
        autoSaved.push_back(item.GetOriginalFilename());
        registry.RemoveAutoSaved(item.GetOriginalFilename(), false);
        return true;
    }
    bool RecoverRelocatedProject(tsProjectManager*, const tsAutoSaveItem& item,
                                 tsAutoSaveRegistry& registry) override
    {
        // Both names go into one string, so a single comparison checks the pair, as in
        // "/b/One.qtest -> /tmp/One0.qtest".
        relocated.push_back(item.GetOriginalFilename() + wxT(" -> ") + item.GetSecondFilename());
        registry.RemoveRelocated(item.GetOriginalFilename(), false);
        return true;
    }
    std::vector<wxString> autoSaved;
    std::vector<wxString> relocated;
};

// Gives each test its own folder, manager and lock path. No project file is created at m_path:
// taking a lock does not need one, and tests that do need a file write it themselves.
class ProjectLocksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_shown.clear();
        g_answers.clear();
        AutoSavingStorage::saved.clear();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetAppName(wxT("Quobe"));
        m_manager->SetUseLockFiles(true);
        // The message function is static and so shared by every manager in the program. TearDown
        // sets it back to null so that it does not stay in force after the test.
        tsProjectManager::SetMessageFunction(&RecordMessageAndAnswer);
        m_path = m_dir.File(wxT("Novel.quobe"));
        // The lock stands beside the project under its full name plus a suffix: Novel.quobe is
        // locked by Novel.quobe.lock.
        m_lockPath = m_path + wxT(".lock");
    }

    void TearDown() override
    {
        // Projects are deleted while the manager still exists. A test that added projects to the
        // manager must remove them before this point, or the manager would be left with dangling
        // pointers.
        for (tsProject* project : m_projects)
            delete project;
        tsProjectManager::SetMessageFunction(nullptr);
        m_manager.reset();
    }

    // The fixture keeps ownership, so callers use the pointer freely but must not delete it.
    tsProject* NewProject()
    {
        m_projects.push_back(m_world.MakeProject());
        return m_projects.back();
    }

    // Adds rows to whatever is there, because the table is created only if missing. Calling it
    // with 3 and then with 2 on one path leaves 5 rows, which the backup tests use to tell an old
    // copy from a new one.
    void MakeDatabase(const wxString& path, int rows)
    {
        wxSQLite3Database db;
        db.Open(path);
        db.ExecuteUpdate("CREATE TABLE IF NOT EXISTS t (v INTEGER)");
        for (int i = 0; i < rows; ++i)
            db.ExecuteUpdate("INSERT INTO t VALUES (1)");
        db.Close();
    }

    static int Rows(const wxString& path)
    {
        wxSQLite3Database db;
        // Opened read-only, so that counting can neither create a missing file nor change the one
        // being checked.
        db.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
        return db.ExecuteScalar("SELECT count(*) FROM t");
    }

    static void SetTime(const wxString& path, const wxDateTime& time)
    {
        // Sets the access and modification times and leaves the creation time alone. Any later
        // write to the file moves the modification time to the present again, so call this last.
        wxFileName(path).SetTimes(&time, &time, nullptr);
    }

    TempDir m_dir;
    ProjectWorld m_world;
    std::unique_ptr<tsProjectManager> m_manager;
    std::vector<tsProject*> m_projects;
    wxString m_path;
    wxString m_lockPath;
};

// Runs the attempt in two forked programs released at the same moment. Each stays alive until
// both have answered, as two running programs do: a lock whose owner has ended may be taken
// over. Answers how many of the two succeeded.
int RaceTwoPrograms(const std::function<bool()>& attempt)
{
    // Three pipes steer the children: gate holds them until both exist, answers carries one byte
    // back from each, and release keeps them alive until both bytes are read. Gate and release
    // carry no data: closing the last write end makes the waiting read return. Each child
    // therefore closes its own copies of those ends first, or it would wait for itself.
    int gate[2];
    int answers[2];
    int release[2];
    if (::pipe(gate) != 0 || ::pipe(answers) != 0 || ::pipe(release) != 0)
        return -1;
    // Text still buffered in stdio would be copied into each child and might be written from there
    // as well.
    fflush(nullptr);
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        // A negative result can never equal the expected count of 1, so a failed pipe or fork
        // makes the calling test fail.
        if (child < 0)
            return -1;
        if (child == 0) {
            ::close(gate[1]);
            ::close(release[1]);
            char go;
            (void)!::read(gate[0], &go, 1); // returns when the parent closes the gate
            // Keeps the loser's log messages out of the test output.
            wxLogNull quiet;
            const char answer = attempt() ? 'y' : 'n';
            (void)!::write(answers[1], &answer, 1);
            (void)!::read(release[0], &go, 1);
            // Ends the child at once, without static destructors or exit handlers. It must never
            // return from here, or it would carry on running the parent's tests.
            _exit(0);
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    ::close(answers[1]);
    ::close(release[0]);
    int winners = 0;
    for (int i = 0; i < 2; ++i) {
        char answer = 0;
        // A missing answer pushes the total far below zero, so a yes from the other child cannot
        // make it look right: -100 plus 1 is -99, not 1.
        if (::read(answers[0], &answer, 1) != 1)
            winners = -100;
        winners += answer == 'y' ? 1 : 0;
    }
    ::close(answers[0]);
    ::close(release[1]);
    // Reaps both children, so that neither stays behind as a zombie whose process id still counts
    // as taken.
    for (pid_t child : children)
        ::waitpid(child, nullptr, 0);
    return winners;
}

// The id of a process that surely no longer runs: a child that ended and was reaped.
long EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been reaped by now, so the id belongs to no process. The system may give it
    // out again later, which is why a long test checks it anew.
    return static_cast<long>(child);
}

// Builds, in memory only, the record a program of this user on this machine would leave, with a
// fresh session id. With the id of an ended process it can be taken over silently; callers change
// one field or the process id to get a lock that is asked about.
tsLockRecord LockOfThisUser(long pid)
{
    tsLockRecord lock;
    lock.m_sessionId = tsLockRecord::NewSessionId();
    lock.m_systemUserName = wxGetUserId();
    lock.m_hostName = wxGetHostName();
    lock.m_os = wxGetOsDescription();
    lock.m_time = wxT("Thu 14 Mar 2024 09:26:53 CET");
    lock.m_processId = pid;
    return lock;
}

// Two programs opening the same file at the same moment: the one lock goes to exactly one.
TEST_F(ProjectLocksTest, OfTwoProgramsStartedTogetherExactlyOneGetsTheLock)
{
    m_manager->SetBatchMode(true); // the loser's question answers itself: No
    tsProject* project = NewProject();
    // A race shows itself only when the two processes happen to interleave badly, so one round
    // would prove little.
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(RaceTwoPrograms([&]() { return m_manager->AcquireLock(project, m_path); }), 1)
            << "round " << round;
        tsLockRecord written;
        // The file must also parse, which shows that two writers did not mix their output. The
        // children end without releasing the lock, so it is still there to be read, and it has to
        // be removed before the next round.
        ASSERT_TRUE(written.Read(m_lockPath)) << "round " << round;
        ASSERT_TRUE(wxRemoveFile(m_lockPath));
    }
}

// The same when both find the lock of a killed program: one takes it over, the other is asked
// about the new owner.
TEST_F(ProjectLocksTest, OfTwoProgramsFindingAnAbandonedLockExactlyOneTakesItOver)
{
    m_manager->SetBatchMode(true);
    tsProject* project = NewProject();
    long ended = EndedProcessId();
    for (int round = 0; round < 100; ++round) {
        // Each round starts more processes, so the id may have come back into use. A lock with a
        // running owner would be asked about, batch mode would answer No, and the round would
        // count no winner.
        if (tsIsProcessRunning(ended))
            ended = EndedProcessId();
        const tsLockRecord abandoned = LockOfThisUser(ended);
        ASSERT_TRUE(abandoned.Write(m_lockPath));
        ASSERT_EQ(RaceTwoPrograms([&]() { return m_manager->AcquireLock(project, m_path); }), 1)
            << "round " << round;
        tsLockRecord written;
        ASSERT_TRUE(written.Read(m_lockPath)) << "round " << round;
        // A new session id shows that the winner wrote its own record rather than just accepting
        // the abandoned one.
        EXPECT_NE(written.m_sessionId, abandoned.m_sessionId);
        ASSERT_TRUE(wxRemoveFile(m_lockPath));
        // The project file was never created, so with the lock removed the folder must be empty.
        // Hidden files are listed too, so that a helper file with a leading dot would be noticed.
        wxArrayString leftovers;
        wxDir::GetAllFiles(m_dir.Path(), &leftovers, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        // The text after the check is evaluated only when the check fails, so leftovers[0] is not
        // read from an empty list.
        EXPECT_TRUE(leftovers.IsEmpty()) << "round " << round << ": " << leftovers[0];
    }
}

// A program of this user on this machine that was killed holds nothing: its lock is taken over
// without a question.
TEST_F(ProjectLocksTest, TheLockOfAKilledProgramOfThisUserIsTakenOverWithoutAQuestion)
{
    // The child reports through this pipe once it has tried for the lock, so the parent does not
    // look at the lock file too early.
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        wxLogNull quiet;
        const char answer = m_manager->AcquireLock(NewProject(), m_path) ? 'y' : 'n';
        (void)!::write(locked[1], &answer, 1);
        // Holds the lock until SIGKILL ends the process. That signal cannot be handled, so no
        // clean-up code gets a chance to release the lock.
        for (;;)
            ::pause();
    }
    ::close(locked[1]);
    char answer = 0;
    // Waits for the child's byte. The parent has closed its own write end, so if the child died
    // first the read would return 0 and the test would stop here instead of hanging.
    ASSERT_EQ(::read(locked[0], &answer, 1), 1);
    ::close(locked[0]);
    ASSERT_EQ(answer, 'y');
    tsLockRecord killedProgram;
    ASSERT_TRUE(killedProgram.Read(m_lockPath));
    EXPECT_EQ(killedProgram.m_processId, static_cast<long>(child));

    // While it runs its lock is asked about.
    g_answers = {wxNO};
    EXPECT_FALSE(m_manager->AcquireLock(NewProject(), m_path));
    EXPECT_EQ(g_shown.size(), 1u);

    ::kill(child, SIGKILL);
    // Until it is reaped, a killed child keeps its process id as a zombie and could still be found
    // by that id. Only after this wait is the owner really gone.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    g_shown.clear();
    tsProject* project = NewProject();
    ASSERT_TRUE(m_manager->AcquireLock(project, m_path));
    EXPECT_TRUE(g_shown.empty());
    tsLockRecord onDisk;
    ASSERT_TRUE(onDisk.Read(m_lockPath));
    // The project's record and the file must agree in full, because later saves and the release of
    // the lock depend on recognising the file as the project's own.
    EXPECT_EQ(onDisk, project->GetLockRecord());
    EXPECT_EQ(onDisk.m_processId, static_cast<long>(::getpid()));
}

// Only a lock that can only be this user's own on this machine is taken without asking.
TEST_F(ProjectLocksTest, LocksOfOthersOrOfRunningProgramsAreAskedAbout)
{
    const long ended = EndedProcessId();
    // Every case starts from a record that would be taken over silently and changes one field, so
    // each condition is tested by itself. For a running process the parent of the test program
    // serves, as it is alive and is not the program itself.
    struct Case
    {
        const char* name;
        std::function<void(tsLockRecord&)> change;
    } cases[] = {
        {"another host", [](tsLockRecord& lock) { lock.m_hostName = wxT("desk-07"); }},
        {"another user", [](tsLockRecord& lock) { lock.m_systemUserName = wxT("zoe"); }},
        {"no process id", [](tsLockRecord& lock) { lock.m_processId = 0; }},
        {"a running process", [](tsLockRecord& lock) { lock.m_processId = static_cast<long>(::getppid()); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        tsLockRecord lock = LockOfThisUser(ended);
        each.change(lock);
        ASSERT_TRUE(lock.Write(m_lockPath));
        const auto before = ReadBytes(m_lockPath);
        g_shown.clear();
        g_answers = {wxNO};
        EXPECT_FALSE(m_manager->AcquireLock(NewProject(), m_path));
        EXPECT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(ReadBytes(m_lockPath), before);
    }
}

// A value of any length from a lock file stands in the message on one line of bounded length.
TEST_F(ProjectLocksTest, LongOrManyLinedValuesAreCutInTheMessage)
{
    // Process id 0 names no owner that could be checked, so the lock is asked about and the
    // message under test appears.
    tsLockRecord lock = LockOfThisUser(0);
    lock.m_userName = wxString(wxT('u'), 20000);
    lock.m_hostName = wxT("host\nwith\nlines");
    ASSERT_TRUE(lock.Write(m_lockPath));
    g_answers = {wxNO};
    EXPECT_FALSE(m_manager->AcquireLock(NewProject(), m_path));
    ASSERT_EQ(g_shown.size(), 1u);
    const wxString& message = g_shown[0].message;
    // The 20000 letters shrink to 48 followed by an ellipsis, the three UTF-8 bytes at the end.
    // The line breaks around the value are part of the search, so anything left over after the cut
    // would make it fail.
    EXPECT_NE(message.Find(wxT("\nUser: ") + wxString(wxT('u'), 48) + wxString::FromUTF8("\xE2\x80\xA6\n")),
              wxNOT_FOUND);
    EXPECT_NE(message.Find(wxT("\nHost: host with lines\n")), wxNOT_FOUND);
    EXPECT_LT(message.length(), 2000u);
}

// With no lock file in the way the lock is taken without a question. The record kept in the
// project and the one read back from disk must be equal, since one is later compared with the
// other.
TEST_F(ProjectLocksTest, CreatingTakesTheLockAndFillsTheRecord)
{
    tsProject* project = NewProject();
    ASSERT_TRUE(m_manager->AcquireLock(project, m_path));
    EXPECT_TRUE(g_shown.empty());
    const tsLockRecord& mine = project->GetLockRecord();
    EXPECT_EQ(mine.m_sessionId.length(), 36u);
    EXPECT_EQ(mine.m_systemUserName, wxGetUserId());
    EXPECT_EQ(mine.m_hostName, wxGetHostName());
    EXPECT_EQ(mine.m_os, wxGetOsDescription());
    EXPECT_FALSE(mine.m_time.empty());
    EXPECT_TRUE(mine.m_userName.empty());

    tsLockRecord onDisk;
    ASSERT_TRUE(onDisk.Read(m_lockPath));
    EXPECT_EQ(onDisk, mine);

    // The project's creation of a new file goes through the same lock.
    tsProject* other = NewProject();
    const wxString otherPath = m_dir.File(wxT("Other.qtest"));
    ASSERT_TRUE(other->CreateNew(otherPath, 0));
    ASSERT_TRUE(onDisk.Read(otherPath + wxT(".lock")));
    EXPECT_EQ(onDisk.m_sessionId, other->GetLockRecord().m_sessionId);
}

// The lock copied to m_path would raise a question if lock files were in use. With them off, both
// the locked and the free path are granted, nothing is asked, and no lock file appears.
TEST_F(ProjectLocksTest, WithoutLockFilesNothingIsWritten)
{
    m_manager->SetUseLockFiles(false);
    ASSERT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath));
    EXPECT_TRUE(m_manager->AcquireLock(NewProject(), m_dir.File(wxT("Free.quobe"))));
    EXPECT_TRUE(m_manager->AcquireLock(NewProject(), m_path));
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("Free.quobe.lock"))));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(ProjectLocksTest, AnotherRunsLockIsShownAndNoLeavesItAlone)
{
    ASSERT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath));
    const auto before = ReadBytes(m_lockPath);
    // No and Cancel must have the same effect: the lock is refused, the file keeps its bytes, and
    // the project's record keeps an empty session id, so it does not pass for a lock holder.
    for (int answer : {wxNO, wxCANCEL}) {
        g_shown.clear();
        g_answers = {answer};
        tsProject* project = NewProject();
        EXPECT_FALSE(m_manager->AcquireLock(project, m_path));
        EXPECT_TRUE(project->GetLockRecord().m_sessionId.empty());
        EXPECT_EQ(ReadBytes(m_lockPath), before);
        ASSERT_EQ(g_shown.size(), 1u);
    }
    // The whole text is compared with the question from the last pass, the one answered with
    // Cancel. The values include a non-ASCII letter, an ampersand and quotation marks, which must
    // all appear as plain characters.
    const wxString expected = wxT("This file is currently locked.\n\nFile: ") + m_path +
                              wxString::FromUTF8("\nUser: Zo\xc3\xab & Ann\nSystem user: zoe\nHost: desk-07\n"
                                                 "Operating system: ") +
                              FriendlyOSName(wxT("Linux 6.1.0-18-amd64 x86_64")) +
                              wxT("\nOpened at: Thu 14 Mar 2024 09:26:53 \"CET\"\n\n"
                                  "Do you want to break the lock and open the file anyway?\n"
                                  "Note that you can open the file in read-only mode which does not require "
                                  "a lock.");
    EXPECT_EQ(g_shown[0].message, expected);
    EXPECT_EQ(g_shown[0].caption, wxT("Quobe"));
    // Return at the question leaves the lock alone.
    EXPECT_EQ(g_shown[0].style, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_EXCLAMATION);
}

// Yes replaces the foreign lock with the project's own, so disk and project hold the same record
// afterwards.
TEST_F(ProjectLocksTest, YesBreaksTheLockAndWritesOurOwn)
{
    ASSERT_TRUE(wxCopyFile(DataPath(wxT("lock/minimal.lock")), m_lockPath));
    g_answers = {wxYES};
    tsProject* project = NewProject();
    ASSERT_TRUE(m_manager->AcquireLock(project, m_path));
    ASSERT_EQ(g_shown.size(), 1u);
    // No user lines for a lock without user names.
    EXPECT_EQ(g_shown[0].message.Find(wxT("User")), wxNOT_FOUND);
    tsLockRecord onDisk;
    ASSERT_TRUE(onDisk.Read(m_lockPath));
    EXPECT_EQ(onDisk, project->GetLockRecord());
    EXPECT_FALSE(onDisk.m_sessionId.empty());
}

// A program whose lock another program broke is asked before it writes the file again, No being the
// default; an auto-save is not asked and does not write. Yes makes the lock its own again, so that the
// other program is asked in its turn.
TEST_F(ProjectLocksTest, ASaveOverABrokenLockIsAskedFirst)
{
    tsProject* project = NewProject();
    // The check before a save is given no path and has to find the lock through the project's own
    // file name, so the name must be set first.
    project->SetFilename(m_path);
    ASSERT_TRUE(m_manager->AcquireLock(project, m_path));
    EXPECT_TRUE(m_manager->ConfirmLockBeforeSave(project, true));
    EXPECT_TRUE(g_shown.empty());

    // The order of the cases matters. The one that removes the lock needs the file left by the
    // case before it, and the one answered Yes must come last, because the checks after the loop
    // expect the lock to be the project's own again.
    const struct
    {
        const char* how;
        std::function<void()> breakLock;
        bool ask;
        int answer;
        bool saves;
    } cases[] = {
        {"taken by another, auto-save",
         [&] { EXPECT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath, true)); }, false, 0,
         false},
        {"taken by another, No",
         [&] { EXPECT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath, true)); }, true, wxNO,
         false},
        {"removed, No", [&] { EXPECT_TRUE(wxRemoveFile(m_lockPath)); }, true, wxNO, false},
        {"taken by another, Yes",
         [&] { EXPECT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath, true)); }, true, wxYES,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // A copy, because a Yes gives the project a new session id and the old one is needed for
        // the comparison below.
        const tsLockRecord own = project->GetLockRecord();
        c.breakLock();
        const bool existed = wxFileExists(m_lockPath);
        const auto before = existed ? ReadBytes(m_lockPath) : std::vector<unsigned char>();
        g_shown.clear();
        // Assigning replaces whatever is queued, so an answer that the auto-save case leaves
        // unused cannot serve the next question.
        g_answers = {c.answer};
        EXPECT_EQ(c.saves, m_manager->ConfirmLockBeforeSave(project, c.ask));
        ASSERT_EQ(c.ask ? 1u : 0u, g_shown.size());
        tsLockRecord onDisk;
        if (c.saves) {
            ASSERT_TRUE(onDisk.Read(m_lockPath));
            EXPECT_EQ(onDisk.m_sessionId, project->GetLockRecord().m_sessionId);
            // Taking the lock back starts a new session rather than restoring the old record, so
            // the other program can see that its lock has gone.
            EXPECT_NE(own.m_sessionId, onDisk.m_sessionId);
        } else {
            // A refused save must neither create a missing lock nor touch the one that is there.
            EXPECT_EQ(existed, wxFileExists(m_lockPath));
            if (existed) {
                EXPECT_EQ(before, ReadBytes(m_lockPath));
            }
        }
        if (c.ask) {
            // Unlike the question on opening there is no Cancel button here, and Return again
            // means No.
            EXPECT_EQ(g_shown[0].style, wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
            EXPECT_EQ(0, g_shown[0].message.Find(wxT("The lock on this file was broken by another program")))
                << g_shown[0].message;
            EXPECT_NE(wxNOT_FOUND, g_shown[0].message.Find(wxT("File: ") + m_path)) << g_shown[0].message;
            // The owner's details can be shown only if there is a lock file to read. In the
            // removed case existed is false, and the message must have no host line.
            EXPECT_EQ(existed, g_shown[0].message.Find(wxT("Host: desk-07")) != wxNOT_FOUND)
                << g_shown[0].message;
        }
        // The lock stays broken until the user says Yes: every save asks again.
        if (!c.saves && existed) {
            g_answers = {wxNO};
            EXPECT_FALSE(m_manager->ConfirmLockBeforeSave(project, true));
        }
    }
    // The lock is the project's own again: nothing is asked.
    g_shown.clear();
    EXPECT_TRUE(m_manager->ConfirmLockBeforeSave(project, true));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(ProjectLocksTest, ADamagedLockIsReportedAndCanBeBroken)
{
    for (const char* fixture : {"lock/not-xml.lock", "lock/other-root.lock", "lock/empty.lock"}) {
        SCOPED_TRACE(fixture);
        // Overwrites, because the pass before ended with the project's own lock at this path.
        ASSERT_TRUE(wxCopyFile(DataPath(fixture), m_lockPath, true));
        const auto before = ReadBytes(m_lockPath);
        g_shown.clear();
        g_answers = {wxNO};
        ErrorCapture errors;
        EXPECT_FALSE(m_manager->AcquireLock(NewProject(), m_path));
        // Told once, in the question itself, rather than on standard error beside a question
        // with empty values.
        EXPECT_TRUE(errors.errors.empty());
        ASSERT_EQ(g_shown.size(), 1u);
        EXPECT_EQ(g_shown[0].message, wxT("This file is currently locked.\n\nFile: ") + m_path +
                                          wxT("\nThe lock file ") + m_lockPath +
                                          wxT(" cannot be read.\n\n"
                                              "Do you want to break the lock and open the file anyway?\n"
                                              "Note that you can open the file in read-only mode which does "
                                              "not require a lock."));
        EXPECT_EQ(ReadBytes(m_lockPath), before);

        g_answers = {wxYES};
        tsProject* project = NewProject();
        // Breaking a lock must not depend on reading it first, or a damaged lock file would block
        // the project for good.
        EXPECT_TRUE(m_manager->AcquireLock(project, m_path));
        tsLockRecord onDisk;
        ASSERT_TRUE(onDisk.Read(m_lockPath));
        EXPECT_EQ(onDisk.m_sessionId, project->GetLockRecord().m_sessionId);
    }
}

TEST_F(ProjectLocksTest, ALockThatCannotBeBrokenIsReported)
{
    ASSERT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath));
    // Removing a file needs write permission on its folder, not on the file, so a read-only folder
    // makes the lock impossible to delete.
    ASSERT_EQ(::chmod(m_dir.Path().fn_str(), 0555), 0);
    // Some users, such as root, are not bound by permissions. The removal would then succeed, so
    // the test is skipped after the folder is made writable again.
    if (::access(m_dir.Path().fn_str(), W_OK) == 0) {
        ::chmod(m_dir.Path().fn_str(), 0755);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    g_answers = {wxYES};
    ErrorCapture errors;
    EXPECT_FALSE(m_manager->AcquireLock(NewProject(), m_path));
    ::chmod(m_dir.Path().fn_str(), 0755);
    // Permissions are put back before the checks, so the folder can be cleaned up whatever their
    // outcome.
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Could not remove file lock."});
    EXPECT_TRUE(wxFileExists(m_lockPath));
}

TEST_F(ProjectLocksTest, ALockThatCannotBeWrittenIsReported)
{
    ErrorCapture errors;
    tsProject* project = NewProject();
    // The folder named missing does not exist, so the lock file cannot be created. The project
    // must then hold no session id, or it would appear to own a lock that was never written.
    EXPECT_FALSE(m_manager->AcquireLock(project, m_dir.File(wxT("missing/Novel.quobe"))));
    EXPECT_EQ(errors.errors, std::vector<std::string>{"Could not create file lock."});
    EXPECT_TRUE(project->GetLockRecord().m_sessionId.empty());
}

// RemoveLock answers true in every situation here, also when it leaves the file alone. What
// differs is the file itself, and whether the project's record is cleared.
TEST_F(ProjectLocksTest, RemovingTakesOnlyOurOwnLock)
{
    tsProject* project = NewProject();
    ASSERT_TRUE(m_manager->AcquireLock(project, m_path));
    EXPECT_TRUE(m_manager->RemoveLock(project, m_path));
    EXPECT_FALSE(wxFileExists(m_lockPath));
    EXPECT_TRUE(project->GetLockRecord().m_sessionId.empty());

    // Another run broke our lock and wrote its own: ours is gone, theirs stays.
    ASSERT_TRUE(m_manager->AcquireLock(project, m_path));
    const tsLockRecord mine = project->GetLockRecord();
    ASSERT_TRUE(wxCopyFile(DataPath(wxT("lock/full.lock")), m_lockPath, true));
    EXPECT_TRUE(m_manager->RemoveLock(project, m_path));
    EXPECT_EQ(ReadBytes(m_lockPath), ReadBytes(DataPath(wxT("lock/full.lock"))));
    // The record is cleared only when the project's own lock was really removed. Finding somebody
    // else's lock leaves it as it was.
    EXPECT_EQ(project->GetLockRecord(), mine);

    // A lock that cannot be read may be anybody's.
    ASSERT_TRUE(wxCopyFile(DataPath(wxT("lock/not-xml.lock")), m_lockPath, true));
    EXPECT_TRUE(m_manager->RemoveLock(project, m_path));
    EXPECT_TRUE(wxFileExists(m_lockPath));

    // A project that holds no lock removes nothing.
    tsProject* stranger = NewProject();
    EXPECT_TRUE(m_manager->RemoveLock(stranger, m_path));
    EXPECT_TRUE(wxFileExists(m_lockPath));
}

// A name with an extension gets bak joined straight on to it, and one without gets .bak. Only the
// last dot of the file name itself counts, so neither the dot in /books.d nor the one before v2 is
// taken for the extension.
TEST_F(ProjectLocksTest, BackupNames)
{
    const struct
    {
        const char* path;
        const char* backup;
    } cases[] = {
        {"/books/Novel.quobe", "/books/Novel.quobebak"},
        {"/books/Novel", "/books/Novel.bak"},
        {"/books.d/Novel", "/books.d/Novel.bak"},
        {"/books/My Novel.v2.quobe", "/books/My Novel.v2.quobebak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_manager->GetBackupFilename(c.path), c.backup) << c.path;
}

TEST_F(ProjectLocksTest, BackupOfADatabaseIsADatabaseAndReplacesTheOldOne)
{
    MakeDatabase(m_path, 3);
    const wxString backup = m_dir.File(wxT("Novel.quobebak"));
    // There is no backup yet, so asking for a copy only if the project is newer still makes one.
    // It lands beside the project as Novel.quobebak.
    ASSERT_TRUE(m_manager->BackupProject(m_path, wxString(), true));
    EXPECT_EQ(Rows(backup), 3);

    // Only-if-newer with the backup as new as the project: nothing is copied.
    MakeDatabase(m_path, 2);
    const wxDateTime when = wxDateTime::Now() - wxTimeSpan::Hours(1);
    SetTime(m_path, when);
    // The project now has 5 rows and the backup 3, but equal times count as up to date. The row
    // count, not the result, shows that the copy was skipped.
    SetTime(backup, when);
    ASSERT_TRUE(m_manager->BackupProject(m_path, wxString(), true));
    EXPECT_EQ(Rows(backup), 3);

    // An older backup is replaced; the previous one does not linger as ".old".
    SetTime(backup, when - wxTimeSpan::Hours(1));
    ASSERT_TRUE(m_manager->BackupProject(m_path, wxString(), true));
    EXPECT_EQ(Rows(backup), 5);
    EXPECT_FALSE(wxFileExists(backup + wxT(".old")));

    // While the project is open in this process the copy still comes out whole, and the open
    // connection keeps working.
    wxSQLite3Database open;
    open.Open(m_path);
    open.ExecuteUpdate("INSERT INTO t VALUES (2)");
    // The false asks for a copy whatever the file times are. The row just written through the open
    // connection must be in it, which makes 5 plus 1.
    ASSERT_TRUE(m_manager->BackupProject(m_path, m_dir.File(wxT("elsewhere.bak")), false));
    EXPECT_EQ(Rows(m_dir.File(wxT("elsewhere.bak"))), 6);
    EXPECT_NO_THROW(open.ExecuteUpdate("INSERT INTO t VALUES (3)"));
    open.Close();
}

// A backup that a killed program left half-written is newer than the project, yet no backup: it is
// made again at the next opening.
TEST_F(ProjectLocksTest, AnUnusableBackupIsRemadeHoweverNewItIs)
{
    MakeDatabase(m_path, 4);
    const wxString backup = m_dir.File(wxT("Novel.quobebak"));
    ASSERT_TRUE(m_manager->BackupProject(m_path, wxString(), false));
    const auto whole = ReadBytes(backup);
    // Each case leaves a file that its modification time alone would pass off as a current backup.
    // The cut keeps 1500 bytes, enough for the SQLite header at the start but not for the whole
    // database.
    const struct
    {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"cut short",
         [&]() { WriteBytes(backup, std::vector<unsigned char>(whole.begin(), whole.begin() + 1500)); }},
        {"empty", [&]() { WriteBytes(backup, {}); }},
        {"with the journal of an unfinished write",
         [&]() {
             WriteBytes(backup, whole);
             WriteBytes(backup + wxT("-journal"), Ascii("unfinished"));
         }},
        {"a database without tables",
         [&]() {
             wxRemoveFile(backup);
             wxSQLite3Database db;
             db.Open(backup);
             // SQLite writes nothing to a new database until something is stored in it. Setting
             // the version forces a valid header on to disk; without it this case would be just
             // another empty file.
             db.ExecuteUpdate("PRAGMA user_version = 7");
             db.Close();
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.damage();
        // The project is made an hour older than the backup, so only the check of the backup's
        // soundness can lead to a new copy.
        SetTime(m_path, wxDateTime::Now() - wxTimeSpan::Hours(1));
        SetTime(backup, wxDateTime::Now());
        ASSERT_TRUE(m_manager->BackupProject(m_path, wxString(), true));
        EXPECT_TRUE(tsIsSoundDatabaseFile(backup));
        EXPECT_EQ(Rows(backup), 4);
        // A journal left beside the new copy would belong to the old one, and SQLite could try to
        // apply it at the next opening.
        EXPECT_FALSE(wxFileExists(backup + wxT("-journal")));
    }
    // A sound backup as new as the project stays as it is.
    const auto current = ReadBytes(backup);
    MakeDatabase(m_path, 1);
    // Adding the row made the project newer than its backup, so its time is set back. Had a copy
    // been made all the same, the extra row would change the bytes.
    SetTime(m_path, wxDateTime::Now() - wxTimeSpan::Hours(1));
    ASSERT_TRUE(m_manager->BackupProject(m_path, wxString(), true));
    EXPECT_EQ(ReadBytes(backup), current);
}

// A file that is not a SQLite database cannot go through the database copy, so it is copied as it
// stands, and the name rule gives Notes.xmlbak.
TEST_F(ProjectLocksTest, BackupOfOtherFilesIsAByteCopy)
{
    const std::vector<unsigned char> bytes = Ascii("<project>not a database</project>");
    const wxString path = m_dir.File(wxT("Notes.xml"));
    ASSERT_TRUE(WriteBytes(path, bytes));
    ASSERT_TRUE(m_manager->BackupProject(path, wxString(), false));
    EXPECT_EQ(ReadBytes(m_dir.File(wxT("Notes.xmlbak"))), bytes);
}

TEST_F(ProjectLocksTest, ABackupThatCannotBeWrittenFailsAndTheStatusTextComesBack)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("main"));
    frame->CreateStatusBar();
    frame->SetStatusText(wxT("Ready"));
    m_manager->SetMainFrame(frame);

    MakeDatabase(m_path, 1);
    const wxString backup = m_dir.File(wxT("Novel.quobebak"));
    ASSERT_TRUE(WriteBytes(backup, Ascii("old backup")));
    // An older backup is due for replacement, so the refusal below comes from the write protection
    // and not from the comparison of times.
    SetTime(backup, wxDateTime::Now() - wxTimeSpan::Hours(2));
    ASSERT_EQ(::chmod(backup.fn_str(), 0444), 0);
    if (::access(backup.fn_str(), W_OK) != 0) { // not when permissions do not bind us
        // The folder is still writable, so a rename could replace the read-only file. The manager
        // is expected to respect the protection and leave the old backup as it is.
        EXPECT_FALSE(m_manager->BackupProject(m_path, wxString(), true));
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxT("Ready"));
        EXPECT_EQ(ReadBytes(backup), Ascii("old backup"));
    }
    ::chmod(backup.fn_str(), 0644);

    // A failed copy keeps the previous backup where it was, and nothing beside it.
    EXPECT_FALSE(m_manager->BackupProject(m_dir.File(wxT("missing.quobe")), backup, false));
    EXPECT_EQ(ReadBytes(backup), Ascii("old backup"));
    EXPECT_FALSE(wxFileExists(backup + wxT(".old")));
    EXPECT_FALSE(wxFileExists(tsStagingFileName(backup)));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), wxT("Ready"));

    // The manager has to let go of the frame before the frame is destroyed, or it would keep a
    // pointer to a deleted window.
    m_manager->SetMainFrame(nullptr);
    frame->Destroy();
}

TEST_F(ProjectLocksTest, RecoveryDeclinedLeavesEverythingAlone)
{
    const auto damaged = Ascii("damaged project");
    ASSERT_TRUE(WriteBytes(m_path, damaged));
    int error = 0;
    EXPECT_FALSE(m_manager->RecoverFromBackup(NewProject(), m_path, false, error));
    EXPECT_TRUE(g_shown.empty()); // no backup, no question

    MakeDatabase(m_dir.File(wxT("Novel.quobebak")), 4);
    g_answers = {wxNO};
    EXPECT_FALSE(m_manager->RecoverFromBackup(NewProject(), m_path, false, error));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].message,
              wxT("A backup file is available. Would you like to recover using this file?\n\n"
                  "The old file will be given the suffix \".discarded\"."));
    EXPECT_EQ(g_shown[0].caption, wxT("Project Recovery"));
    // With no default named, Return means Yes here, unlike in the questions about locks.
    EXPECT_EQ(g_shown[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(ReadBytes(m_path), damaged);
    EXPECT_FALSE(wxFileExists(m_path + wxT(".discarded")));
}

TEST_F(ProjectLocksTest, RecoveryRestoresTheBackupAndKeepsTheReplacedFile)
{
    const auto damaged = Ascii("damaged project");
    ASSERT_TRUE(WriteBytes(m_path, damaged));
    const wxString backup = m_dir.File(wxT("Novel.quobebak"));
    MakeDatabase(backup, 4);
    // Set well into the past, so that the comparison of times at the end can hold only if recovery
    // itself renews the backup's time.
    SetTime(backup, wxDateTime::Now() - wxTimeSpan::Hours(3));
    g_answers = {wxYES};
    int error = 0;
    tsProject* project = NewProject();
    EXPECT_TRUE(m_manager->RecoverFromBackup(project, m_path, false, error));
    EXPECT_EQ(ReadBytes(m_path + wxT(".discarded")), damaged);
    // The backup is copied rather than moved: it is still there, byte for byte the same as the
    // restored project, while the damaged file lives on under its new name.
    EXPECT_EQ(ReadBytes(m_path), ReadBytes(backup));
    EXPECT_EQ(project->GetFilename(), m_path);
    // The backup was touched, so the next backup on open keeps it.
    EXPECT_GE(wxFileName(backup).GetModificationTime(), wxFileName(m_path).GetModificationTime());
}

TEST_F(ProjectLocksTest, ARestoredFileThatDoesNotLoadEither)
{
    MakeDatabase(m_dir.File(wxT("Novel.quobebak")), 1);
    // The storage refuses to open the restored file in both passes and only its result code
    // differs. With 1 the manager adds no message of its own; with 0 it tells the user that the
    // backup was not valid either.
    for (int code : {0, 1}) {
        SCOPED_TRACE(code);
        // Written anew in each pass, because recovery replaces the file at this path.
        ASSERT_TRUE(WriteBytes(m_path, Ascii("damaged")));
        g_shown.clear();
        g_answers = {wxYES};
        tsProject* project = NewProject();
        auto* storage = static_cast<RecordingStorage*>(project->GetStorage());
        storage->m_openAnswer = false;
        storage->m_openResult = code;
        int error = 0;
        EXPECT_FALSE(m_manager->RecoverFromBackup(project, m_path, false, error));
        ASSERT_EQ(g_shown.size(), code == 1 ? 1u : 2u);
        if (code != 1) {
            EXPECT_TRUE(g_shown[1].message.StartsWith(wxT("Sorry, the backup file was not valid either.")));
            EXPECT_EQ(g_shown[1].style, wxOK | wxICON_EXCLAMATION);
        }
    }
}

TEST_F(ProjectLocksTest, RecoveryAsksAgainWhileTheFileCannotBeWritten)
{
    ASSERT_TRUE(WriteBytes(m_path, Ascii("damaged")));
    MakeDatabase(m_dir.File(wxT("Novel.quobebak")), 1);
    ASSERT_EQ(::chmod(m_dir.Path().fn_str(), 0555), 0);
    if (::access(m_dir.Path().fn_str(), W_OK) == 0) {
        ::chmod(m_dir.Path().fn_str(), 0755);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    // The first Yes accepts the backup, the second asks for another try at writing, and the No
    // ends the loop. That makes three questions, the last two with the same text.
    g_answers = {wxYES, wxYES, wxNO};
    int error = 0;
    EXPECT_FALSE(m_manager->RecoverFromBackup(NewProject(), m_path, false, error));
    ::chmod(m_dir.Path().fn_str(), 0755);
    ASSERT_EQ(g_shown.size(), 3u);
    EXPECT_EQ(g_shown[1].message, wxT("Could not write to ") + m_path +
                                      wxT(".\n\nAnother application may be accessing it. Try again?"));
    EXPECT_EQ(g_shown[2].message, g_shown[1].message);
    EXPECT_EQ(ReadBytes(m_path), Ascii("damaged"));
}

TEST_F(ProjectLocksTest, AutoSaveRunsAtTheFirstTickAndThenOncePerInterval)
{
    m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release(), true);
    tsProject* modified = NewProject();
    tsProject* unchanged = NewProject();
    tsProject* declines = NewProject();
    for (tsProject* project : {modified, unchanged, declines})
        project->SetStorage(new AutoSavingStorage);
    // This project is modified like the first one, so only its storage's refusal can keep it out
    // of the list.
    static_cast<AutoSavingStorage*>(declines->GetStorage())->m_autoSaves = false;
    modified->SetModified(true, false);
    declines->SetModified(true, false);
    for (tsProject* project : {modified, unchanged, declines})
        m_manager->AddProject(project);

    // No auto-save has run yet, so the first call is due at once. Of the three projects only the
    // modified one whose storage agrees is saved.
    EXPECT_TRUE(m_manager->AutoSaveIfDue());
    EXPECT_EQ(AutoSavingStorage::saved, std::vector<tsProject*>{modified});
    EXPECT_TRUE(m_manager->GetConfig()->Exists(wxT("/AutoSave/AutoSaveCount")));

    EXPECT_FALSE(m_manager->AutoSaveIfDue());
    EXPECT_EQ(AutoSavingStorage::saved.size(), 1u);

    // Puts the last run 301 seconds back, one second more than five minutes, so the test need not
    // wait. The same project is saved again, which shows that an auto-save does not count as a
    // save and leaves it modified.
    m_manager->SetLastAutoSaveTime(static_cast<wxInt32>(wxGetUTCTime() - 5 * 60 - 1));
    EXPECT_TRUE(m_manager->AutoSaveIfDue());
    EXPECT_EQ(AutoSavingStorage::saved.size(), 2u);

    m_manager->SetAutoSave(false);
    // A last run at time zero is long overdue, so the refusal can only come from auto-saving being
    // switched off.
    m_manager->SetLastAutoSaveTime(0);
    EXPECT_FALSE(m_manager->AutoSaveIfDue());
    EXPECT_EQ(AutoSavingStorage::saved.size(), 2u);

    // TearDown deletes the projects before the manager, so the manager must give up its pointers
    // first.
    for (tsProject* project : {modified, unchanged, declines})
        m_manager->RemoveProject(project);
}

TEST_F(ProjectLocksTest, StartUpHandsEveryEntryToItsHandlerOnce)
{
    auto* handler = new NotingHandler;
    // Handlers are registered for the whole program and not for one manager, so the test has to
    // take this one out again at the end or later tests would meet it.
    tsProjectStorageHandler::InsertHandler(handler);
    wxConfigBase* config = OpenConfigFile(m_dir.File(wxT("settings.ini"))).release();
    m_manager->SetConfig(config, true);
    // With nothing registered both passes answer false, which tells the caller that there was no
    // work.
    EXPECT_FALSE(m_manager->RecoverAutoSavedProjects());
    EXPECT_FALSE(m_manager->ProcessRelocatedFiles());

    tsAutoSaveRegistry& registry = m_manager->GetAutoSaveRegistry();
    registry.AddAutoSaved(wxT("/b/One.qtest"), wxT("/b/One.qtest"));
    // No handler accepts this name. The entry must still leave the registry, or it would come up
    // again at every start.
    registry.AddAutoSaved(wxT("/b/Other.kind"), wxT("/b/Other.kind"));
    registry.AddAutoSaved(wxT("/b/Two.qtest"), wxT("/b/Two.qtest"));
    registry.AddRelocated(wxT("/b/One.qtest"), wxT("/tmp/One0.qtest"));

    EXPECT_TRUE(m_manager->RecoverAutoSavedProjects());
    EXPECT_EQ(handler->autoSaved, (std::vector<wxString>{wxT("/b/One.qtest"), wxT("/b/Two.qtest")}));
    EXPECT_TRUE(registry.GetAutoSaveList().empty());
    // The default of -1 tells a stored zero from a key that was never written. The count of
    // relocated files is still 1, so the first pass did not touch the other list.
    EXPECT_EQ(config->ReadLong(wxT("/AutoSave/AutoSaveCount"), -1), 0);
    EXPECT_EQ(config->ReadLong(wxT("/RelocatedFiles/RelocatedFilesCount"), -1), 1);

    EXPECT_TRUE(m_manager->ProcessRelocatedFiles());
    EXPECT_EQ(handler->relocated, std::vector<wxString>{wxT("/b/One.qtest -> /tmp/One0.qtest")});
    EXPECT_TRUE(registry.GetRelocatedList().empty());
    EXPECT_EQ(config->ReadLong(wxT("/RelocatedFiles/RelocatedFilesCount"), -1), 0);

    registry.AddAutoSaved(wxT("/b/Three.qtest"), wxT("/b/Three.qtest"));
    EXPECT_TRUE(m_manager->ClearAutoSaveRegistry());
    EXPECT_TRUE(registry.GetAutoSaveList().empty());
    // Clearing drops the entries without offering them for recovery, so the handler has still seen
    // only the two from before.
    EXPECT_EQ(handler->autoSaved.size(), 2u);

    tsProjectStorageHandler::RemoveHandler(handler);
}

} // namespace
