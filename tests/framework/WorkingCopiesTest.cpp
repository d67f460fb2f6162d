#include "framework/WorkingCopies.h"

#include "ProjectTestSupport.h"
#include "SQLiteLockHolder.h"
#include "framework/tsProjectManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <csignal>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace quobe::test;

namespace {

std::vector<ShownMessage>& g_shown = ShownMessages();
std::vector<int>& g_answers = QueuedAnswers();

class WorkingCopyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_shown.clear();
        g_answers.clear();
        tsProjectManager::SetMessageFunction(&RecordMessageAndAnswer);
        m_project.reset(m_world.MakeProject());
        m_original = m_dir.File(wxT("Novel.quobe"));
        m_copy = m_dir.File(wxT("Novel0.quobe"));
        m_project->SetFilename(m_original);
        m_project->SetWorkingCopyPath(m_copy);
    }
    void TearDown() override { tsProjectManager::SetMessageFunction(nullptr); }

    TempDir m_dir;
    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    wxString m_original;
    wxString m_copy;
};

TEST_F(WorkingCopyTest, TheCopyReplacesTheOriginalAndIsDeletedOnlyWhenAsked)
{
    ASSERT_TRUE(WriteBytes(m_original, Ascii("old")));
    for (bool deleteCopy : {false, true}) {
        ASSERT_TRUE(WriteBytes(m_copy, Ascii(deleteCopy ? "second" : "first")));
        EXPECT_TRUE(tsSyncWorkingCopy(m_project.get(), deleteCopy));
        EXPECT_EQ(ReadBytes(m_original), Ascii(deleteCopy ? "second" : "first"));
        EXPECT_EQ(wxFileExists(m_copy), !deleteCopy);
    }
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(WorkingCopyTest, AnOpenDatabaseIsCopiedWhole)
{
    wxSQLite3Database open;
    open.Open(m_copy);
    open.ExecuteUpdate("CREATE TABLE t (v INTEGER)");
    open.ExecuteUpdate("INSERT INTO t VALUES (7)");
    ASSERT_TRUE(tsSyncWorkingCopy(m_project.get(), false));
    open.ExecuteUpdate("INSERT INTO t VALUES (8)");
    open.Close();

    wxSQLite3Database original;
    original.Open(m_original, wxEmptyString, WXSQLITE_OPEN_READONLY);
    EXPECT_EQ(original.ExecuteScalar("SELECT sum(v) FROM t"), 7);
    original.Close();
}

TEST_F(WorkingCopyTest, NothingIsCopiedBackForReadOnlyProjectsOrWithoutACopy)
{
    ASSERT_TRUE(WriteBytes(m_original, Ascii("original")));
    ASSERT_TRUE(WriteBytes(m_copy, Ascii("copy")));
    m_project->SetReadOnly(true);
    EXPECT_TRUE(tsSyncWorkingCopy(m_project.get(), false));
    EXPECT_TRUE(wxFileExists(m_copy));
    EXPECT_TRUE(tsSyncWorkingCopy(m_project.get(), true));
    EXPECT_FALSE(wxFileExists(m_copy));
    EXPECT_FALSE(tsSyncWorkingCopy(m_project.get(), true)); // nothing left to delete
    EXPECT_EQ(ReadBytes(m_original), Ascii("original"));

    m_project->SetReadOnly(false);
    m_project->SetWorkingCopyPath(wxString());
    EXPECT_TRUE(tsSyncWorkingCopy(m_project.get(), true));
    EXPECT_EQ(ReadBytes(m_original), Ascii("original"));
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(WorkingCopyTest, ACopyThatKeepsFailingIsRetriedThenNamedForTheUser)
{
    const wxString original = m_dir.File(wxT("gone/Novel.quobe"));
    m_project->SetFilename(original);
    ASSERT_TRUE(WriteBytes(m_copy, Ascii("copy")));
    g_answers = {wxYES, wxYES, wxNO};
    EXPECT_FALSE(tsSyncWorkingCopy(m_project.get(), true));
    ASSERT_EQ(g_shown.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g_shown[i].message, wxT("Could not save ") + original + wxT(".\nTry again?"));
        EXPECT_EQ(g_shown[i].caption, wxT("File Save Problem"));
        EXPECT_EQ(g_shown[i].style, wxYES_NO | wxICON_QUESTION);
    }
    EXPECT_EQ(g_shown[3].message,
              wxT("Could not copy ") + m_copy + wxT(" to ") + original + wxT(".\nPlease manually copy it."));
    EXPECT_EQ(g_shown[3].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(ReadBytes(m_copy), Ascii("copy"));
}

// What earlier versions left when killed while copying a working copy back: a copy named after
// the project with a hexadecimal number and SQLite's journal beside it. Only such pairs go, and
// only while nobody holds them; everything that might be another's file stays.
TEST(EarlierCopies, OnlyAbandonedPairsOfTheOldNamingAreRemoved)
{
    TempDir dir;
    const wxString project = dir.File("Novel.quobe");
    ASSERT_TRUE(WriteBytes(project, Ascii("project")));
    const wxString database = dir.File("database");
    {
        wxSQLite3Database db;
        db.Open(database);
        db.ExecuteUpdate("CREATE TABLE t (x)");
        db.Close();
    }
    const std::vector<unsigned char> sqlite = ReadBytes(database);
    ASSERT_TRUE(wxRemoveFile(database));
    const std::vector<unsigned char> marked = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7, 0, 0, 0, 1};
    const std::vector<unsigned char> unmarked(512, 0);
    const std::vector<unsigned char> none;
    const struct
    {
        const char* name;
        std::vector<unsigned char> copy;
        std::vector<unsigned char> journal; // none: no journal beside it
        bool removed;
    } cases[] = {
        {"NovABCD.tmp", sqlite, marked, true},
        {"Nov1F.tmp", none, unmarked, true},
        {"NovFFFF.tmp", sqlite, unmarked, true},
        {"Nov12.tmp", none, none, false},     // no journal: anyone's temporary file
        {"Nov3A3A.tmp", sqlite, none, false}, // no journal
        {"Nov0.tmp", sqlite, marked, false},  // no number of that naming
        {"NovABCDE.tmp", sqlite, marked, false},
        {"Novab12.tmp", sqlite, marked, false}, // small letters
        {"Oth1234.tmp", sqlite, marked, false}, // another project's
        {"Nov7777.tmp", Ascii("my notes"), marked, false},
        {"Nov5555.tmp", sqlite, Ascii("not a journal at all"), false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(dir.File(c.name), c.copy));
        if (!c.journal.empty()) {
            ASSERT_TRUE(WriteBytes(dir.File(c.name) + "-journal", c.journal));
        }
    }
    // A pair another program is writing right now: it holds SQLite's lock on the copy.
    const wxString busy = dir.File("Nov4444.tmp");
    ASSERT_TRUE(WriteBytes(busy, sqlite));
    ASSERT_TRUE(WriteBytes(busy + "-journal", marked));
    SQLiteLockHolder holder(busy, 600);
    ASSERT_TRUE(holder.Holds());
    tsRemoveAbandonedCopiesOfEarlierVersions(project);
    holder.End();

    EXPECT_TRUE(wxFileExists(project));
    EXPECT_TRUE(wxFileExists(busy));
    EXPECT_TRUE(wxFileExists(busy + "-journal"));
    for (const auto& c : cases) {
        EXPECT_NE(c.removed, wxFileExists(dir.File(c.name))) << c.name;
        if (!c.journal.empty()) {
            EXPECT_NE(c.removed, wxFileExists(dir.File(c.name) + "-journal")) << c.name;
        }
    }
    // Once its program has ended, the busy pair is abandoned too.
    tsRemoveAbandonedCopiesOfEarlierVersions(project);
    EXPECT_FALSE(wxFileExists(busy));
    EXPECT_FALSE(wxFileExists(busy + "-journal"));
}

} // namespace
