#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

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

} // namespace
