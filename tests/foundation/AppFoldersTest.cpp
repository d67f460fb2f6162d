/*
 * Temporary folders are made, refused and deleted on the real file system, inside a root that the
 * fixture creates and names in TMPDIR. The private folder of the user lies in that root, and the
 * custom and per-process folders are expected inside it or not at all. Several tests first put a
 * link, a file or a strange folder at the expected place and then check that it is neither used
 * nor harmed. The setting and the environment belong to the whole process, so the fixture restores
 * both.
 */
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
        // Whether the variable existed is kept apart from its value, because unset and empty are
        // different states to restore.
        m_hadTmpdir = wxGetEnv("TMPDIR", &m_oldTmpdir);
        // The call creates a file to reserve a unique name, so the file has to go before a folder
        // can take that name.
        m_root = wxFileName::CreateTempFileName("quobe-tmp");
        wxRemoveFile(m_root);
        wxMkdir(m_root, 0755);
        wxSetEnv("TMPDIR", m_root);
        // The path is only worked out and not created, which lets a test put something else there
        // first.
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

    // Unlike stat, lstat describes a link itself and not its target. The mask leaves just the
    // permission bits, and a path that does not exist gives 0.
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
    // An existing folder is not taken as it is: its mode, widened to 0777 just before, is narrowed
    // to 0700 again.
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
    // GetTemporaryFolder may log the refusal, which is expected here; the empty result shows that
    // it does not fall back to another folder.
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
    // No folder can be made below a plain file, whatever rights the user running the test has.
    wxFile(blocker, wxFile::write).Write("x");
    SetTemporaryFolderSetting([blocker] { return blocker + "/build"; });
    wxLogBuffer* buffer = new wxLogBuffer;
    wxLog* previous = wxLog::SetActiveTarget(buffer);
    EXPECT_EQ(m_private, GetTemporaryFolder());
    const wxString logged = buffer->GetBuffer();
    // The former target must be active again before the buffer is deleted, or later messages would
    // go to a destroyed object.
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
    // The link goes with the tree, but what it points to stays, as keep.txt shows.
    EXPECT_TRUE(DeleteDirectoryTree(work));
    EXPECT_FALSE(wxDirExists(work));
    EXPECT_TRUE(wxFileExists(outside + "/keep.txt"));
}

// The import folders fell back to the shared system folder when the private one was refused, the
// copies of source projects did not: none does now. Each folder is a new one of this user's alone;
// what stands at a name another program could have chosen is never taken over or deleted.
TEST_F(TemporaryFolderTest, AProcessFolderIsANewOneOfThisProgramsOwnInThePrivateFolderOnly)
{
    const wxString pid = wxString::Format("%lu", wxGetProcessId());
    const wxString planted = m_private + "/Work-" + pid;
    // A folder of the guessable name, prefix and process number, is there before the first call.
    ASSERT_TRUE(wxFileName::Mkdir(planted + "/theirs", 0755, wxPATH_MKDIR_FULL));

    const wxString first = MakeProcessTemporaryFolder("Work");
    const wxString second = MakeProcessTemporaryFolder("Work");
    for (const wxString& folder : {first, second}) {
        EXPECT_TRUE(folder.StartsWith(planted + "-")) << folder;
        // The seven extra characters are the hyphen and six more, which tell the folders of one
        // process apart.
        EXPECT_EQ(planted.length() + 7, folder.length()) << folder;
        EXPECT_TRUE(wxDirExists(folder)) << folder;
        EXPECT_EQ(0700u, ModeOf(folder)) << folder;
    }
    EXPECT_NE(first, second);
    EXPECT_TRUE(wxDirExists(planted + "/theirs")) << "another's folder of that name stays";

    const wxString elsewhere = m_root + "/elsewhere";
    wxMkdir(elsewhere, 0700);
    // The private folder has to go first, since a link cannot be made where something already
    // stands.
    DeleteDirectoryTree(m_private);
    ASSERT_EQ(0, ::symlink(elsewhere.fn_str(), m_private.fn_str()));
    wxLogBuffer* buffer = new wxLogBuffer;
    wxLog* previous = wxLog::SetActiveTarget(buffer);
    wxString error;
    EXPECT_TRUE(MakeProcessTemporaryFolder("Work", &error).empty());
    const wxString logged = buffer->GetBuffer();
    wxLog::SetActiveTarget(previous);
    delete buffer;
    EXPECT_TRUE(error.Contains(m_private)) << "the cause, named: " << error;
    EXPECT_TRUE(logged.empty()) << "the caller reports it: " << logged;
    wxDir shared(m_root);
    wxString made;
    EXPECT_FALSE(shared.GetFirst(&made, "Work-*")) << "nothing in the shared folder: " << made;
    EXPECT_FALSE(wxDir(elsewhere).HasSubDirs());
}

// Only what this process made goes when it ends: not a folder of the name it would once have used,
// nor one another program made where this one's stood before it removed it.
TEST_F(TemporaryFolderTest, AProcessFolderLeftWhenTheProgramEndsIsRemoved)
{
    const wxString kept = m_private + "/Kept";
    ASSERT_TRUE(wxFileName::Mkdir(kept, 0700, wxPATH_MKDIR_FULL));
    // The child process shares no variables with the parent, so it passes on the name of the
    // folder it made again through this file.
    const wxString replaced = m_root + "/replaced.txt";
    // The block runs in a child process, so the parent can look at what is left after its end. It
    // leaves through std::exit, which runs the registered exit handlers but does not destroy the
    // fixture, so the root stays for the checks. Exit code 1 means that the folder or its note was
    // missing before the end.
    EXPECT_EXIT(
        {
            wxFileName::Mkdir(m_private + wxString::Format("/Left-%lu", wxGetProcessId()), 0700);
            const wxString folder = MakeProcessTemporaryFolder("Left");
            wxFile(folder + "/note.txt", wxFile::write).Write("x");
            const wxString other = MakeProcessTemporaryFolder("Other");
            DeleteDirectoryTree(other);
            wxFileName::Mkdir(other, 0700);
            wxFile(replaced, wxFile::write).Write(other);
            std::exit(folder.empty() || !wxFileExists(folder + "/note.txt") ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    wxDir folder(m_private);
    wxArrayString left;
    // The pattern needs two hyphens, so it matches the folders with a suffix but not the Left
    // folder with just the process number, which must stay.
    wxDir::GetAllFiles(m_private, &left, "Left-*-*", wxDIR_DIRS | wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << wxJoin(left, ',');
    wxString name;
    EXPECT_TRUE(folder.GetFirst(&name, "Left-*", wxDIR_DIRS)) << "the folder the child did not make stays";
    EXPECT_TRUE(wxDirExists(kept)) << "another folder stays";
    wxFile said(replaced);
    wxString other;
    ASSERT_TRUE(said.IsOpened() && said.ReadAll(&other));
    EXPECT_TRUE(wxDirExists(other)) << other;
}

// Import unpacks into a folder it names: emptied or made for this user alone, never through a
// link or into what is not a folder of this user's.
TEST_F(TemporaryFolderTest, AnEmptyFolderIsMadeOnlyWhereNothingElseStands)
{
    const wxString work = m_root + "/work";
    EXPECT_TRUE(MakeEmptyFolder(work));
    EXPECT_EQ(0700u, ModeOf(work));
    wxFile(work + "/old.txt", wxFile::write).Write("x");
    // On a folder of one's own the second call succeeds as well and clears out what it held.
    EXPECT_TRUE(MakeEmptyFolder(work));
    EXPECT_FALSE(wxFileExists(work + "/old.txt"));

    const wxString outside = m_root + "/outside";
    wxMkdir(outside, 0700);
    wxFile(outside + "/keep.txt", wxFile::write).Write("keep");
    const wxString link = m_root + "/link";
    ASSERT_EQ(0, ::symlink(outside.fn_str(), link.fn_str()));
    const wxString file = m_root + "/file";
    wxFile(file, wxFile::write).Write("x");
    // A link is refused even though it leads to a real folder; emptying through it would delete
    // keep.txt.
    for (const wxString& refused : {link, file}) {
        wxString error;
        EXPECT_FALSE(MakeEmptyFolder(refused, &error)) << refused;
        EXPECT_TRUE(error.Contains(refused)) << error;
    }
    EXPECT_TRUE(wxFileExists(outside + "/keep.txt"));
    EXPECT_TRUE(wxFileExists(file));

    wxString error;
    EXPECT_FALSE(MakeEmptyFolder(wxString(), &error));
    EXPECT_EQ("Sorry, there is no temporary folder to work in.", error);
}

} // namespace
