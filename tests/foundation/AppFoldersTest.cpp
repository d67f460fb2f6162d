#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points TMPDIR at a fresh folder for one test and puts everything back afterwards.
class TemporaryFolderTest : public ::testing::Test
{
protected:
    TemporaryFolderTest()
    {
        m_hadTmpdir = wxGetEnv("TMPDIR", &m_oldTmpdir);
        m_root = wxFileName::CreateTempFileName("quobe-tmp");
        wxRemoveFile(m_root);
        wxMkdir(m_root, 0755);
        wxSetEnv("TMPDIR", m_root);
        m_private = m_root + wxString::Format("/quobe-%lu", (unsigned long)getuid());
    }
    ~TemporaryFolderTest() override
    {
        SetTemporaryFolderSetting(nullptr);
        if (m_hadTmpdir)
            wxSetEnv("TMPDIR", m_oldTmpdir);
        else
            wxUnsetEnv("TMPDIR");
        DeleteDirectoryTree(m_root);
    }

    static mode_t ModeOf(const wxString& path)
    {
        struct stat info;
        return ::lstat(path.fn_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
    }

    bool m_hadTmpdir = false;
    wxString m_oldTmpdir;
    wxString m_root;
    wxString m_private;
};

TEST_F(TemporaryFolderTest, ThePrivateFolderIsMadeForThisUserOnly)
{
    EXPECT_EQ(m_private, GetTemporaryFolder());
    EXPECT_EQ(0700u, ModeOf(m_private));
    ::chmod(m_private.fn_str(), 0777);
    EXPECT_EQ(m_private, GetTemporaryFolder());
    EXPECT_EQ(0700u, ModeOf(m_private));
}

TEST_F(TemporaryFolderTest, ASymbolicLinkInItsPlaceIsRefused)
{
    const wxString elsewhere = m_root + "/elsewhere";
    wxMkdir(elsewhere, 0700);
    ASSERT_EQ(0, ::symlink(elsewhere.fn_str(), m_private.fn_str()));
    wxString error;
    EXPECT_TRUE(GetPrivateTemporaryFolder(&error).empty());
    EXPECT_TRUE(error.Contains(m_private)) << error;
    wxLogNull quiet;
    EXPECT_TRUE(GetTemporaryFolder().empty());
}

TEST_F(TemporaryFolderTest, AFileInItsPlaceIsRefused)
{
    wxFile(m_private, wxFile::write).Write("x");
    wxString error;
    EXPECT_TRUE(GetPrivateTemporaryFolder(&error).empty());
    EXPECT_FALSE(error.empty());
}

TEST_F(TemporaryFolderTest, ACustomFolderIsMadeWithItsKeywordsExpanded)
{
    SetTemporaryFolderSetting([] { return wxString("%TEMPFOLDER%/x/y"); });
    EXPECT_EQ(m_private + "/x/y", GetTemporaryFolder());
    EXPECT_TRUE(wxDirExists(m_private + "/x/y"));

    // A folder that cannot be made gives one warning and the private folder.
    const wxString blocker = m_root + "/file";
    wxFile(blocker, wxFile::write).Write("x");
    SetTemporaryFolderSetting([blocker] { return blocker + "/build"; });
    wxLogBuffer* buffer = new wxLogBuffer;
    wxLog* previous = wxLog::SetActiveTarget(buffer);
    EXPECT_EQ(m_private, GetTemporaryFolder());
    const wxString logged = buffer->GetBuffer();
    wxLog::SetActiveTarget(previous);
    delete buffer;
    EXPECT_TRUE(logged.Contains("Custom temporary folder " + blocker + "/build does not exist")) << logged;
}

TEST_F(TemporaryFolderTest, DeletingATreeNeverFollowsALinkOutOfIt)
{
    const wxString outside = m_root + "/outside";
    wxMkdir(outside, 0700);
    wxFile(outside + "/keep.txt", wxFile::write).Write("keep");
    const wxString work = GetTemporaryFolder() + "/build";
    wxMkdir(work, 0700);
    wxFile(work + "/page.xhtml", wxFile::write).Write("x");
    ASSERT_EQ(0, ::symlink(outside.fn_str(), (work + "/link").fn_str()));
    EXPECT_TRUE(DeleteDirectoryTree(work));
    EXPECT_FALSE(wxDirExists(work));
    EXPECT_TRUE(wxFileExists(outside + "/keep.txt"));
}

// The import folders fell back to the shared system folder when the private one was refused, the
// copies of source projects did not: none does now.
TEST_F(TemporaryFolderTest, AProcessFolderIsThisProgramsOwnInThePrivateFolderOnly)
{
    const wxString pid = wxString::Format("%lu", wxGetProcessId());
    EXPECT_EQ(m_private + "/Work-" + pid, GetProcessTemporaryFolder("Work"));
    EXPECT_FALSE(wxDirExists(m_private + "/Work-" + pid)) << "only named";

    // What an earlier program of the same id left goes; the folder is for this user alone.
    const wxString second = m_private + "/Work-" + pid + "-2";
    ASSERT_TRUE(wxFileName::Mkdir(second + "/old", 0755, wxPATH_MKDIR_FULL));
    EXPECT_EQ(second, MakeProcessTemporaryFolder("Work", 2));
    EXPECT_FALSE(wxDirExists(second + "/old"));
    EXPECT_EQ(0700u, ModeOf(second));

    const wxString elsewhere = m_root + "/elsewhere";
    wxMkdir(elsewhere, 0700);
    DeleteDirectoryTree(m_private);
    ASSERT_EQ(0, ::symlink(elsewhere.fn_str(), m_private.fn_str()));
    wxLogNull quiet;
    EXPECT_TRUE(GetProcessTemporaryFolder("Work").empty());
    EXPECT_TRUE(MakeProcessTemporaryFolder("Work").empty());
    EXPECT_FALSE(wxDirExists(m_root + "/Work-" + pid)) << "nothing in the shared folder";
}

TEST_F(TemporaryFolderTest, AProcessFolderLeftWhenTheProgramEndsIsRemoved)
{
    const wxString kept = m_private + "/Kept";
    ASSERT_TRUE(wxFileName::Mkdir(kept, 0700, wxPATH_MKDIR_FULL));
    EXPECT_EXIT(
        {
            const wxString folder = MakeProcessTemporaryFolder("Left");
            wxFile(folder + "/note.txt", wxFile::write).Write("x");
            std::exit(folder.empty() || !wxFileExists(folder + "/note.txt") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    wxDir folder(m_private);
    wxString left;
    EXPECT_FALSE(folder.GetFirst(&left, "Left-*", wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN)) << left;
    EXPECT_TRUE(wxDirExists(kept)) << "another folder stays";
}

} // namespace
