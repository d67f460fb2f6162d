#include "framework/WorkingCopies.h"

#include "ProjectTestSupport.h"
#include "framework/FrameworkLinks.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/wxsqlite3.h>

#include <memory>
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
        tsManagerLink::SetMessageFunction(&RecordMessageAndAnswer);
        m_project.reset(m_world.MakeProject());
        m_original = m_dir.File(wxT("Novel.quobe"));
        m_copy = m_dir.File(wxT("Novel0.quobe"));
        m_project->SetFilename(m_original);
        m_project->SetWorkingCopyPath(m_copy);
    }
    void TearDown() override { tsManagerLink::SetMessageFunction(nullptr); }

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

} // namespace
