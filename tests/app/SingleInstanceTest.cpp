/*
 * Checks which folder holds the single-instance lock and channel, and how the first command-line
 * parameter becomes the path handed over. The fixture builds a private, an open and a temporary
 * folder under one test folder and points TMPDIR at the last. Tests on it then set or clear
 * XDG_RUNTIME_DIR and ask for the folder, so the environment must be arranged before the call. The
 * hand-over cases need no fixture and compare against the current and home folders.
 */
#include "app/SingleInstance.h"

#include "EnvOverride.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;

// Uses lstat, so a symbolic link reports itself and not its target. The mask drops the sticky bit,
// so 01777 reads as 0777, and -1 can equal no masked mode.
int ModeOf(const wxString& path)
{
    struct stat info;
    if (lstat(path.fn_str(), &info) != 0)
        return -1;
    return info.st_mode & 0777;
}

wxString FallbackIn(const wxString& temp)
{
    return wxFileName(temp, wxString::Format(wxT("quobe-%lu"), static_cast<unsigned long>(geteuid())))
        .GetFullPath();
}

class InstanceFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_private = m_dir.File(wxT("runtime"));
        ASSERT_EQ(0, mkdir(m_private.fn_str(), 0700));
        m_open = m_dir.File(wxT("open"));
        ASSERT_EQ(0, mkdir(m_open.fn_str(), 0700));
        // mkdir filters its mode through the umask: 0755 under umask 077 would give 0700 and make
        // this folder private. chmod sets the bits exactly.
        ASSERT_EQ(0, chmod(m_open.fn_str(), 0755));
        m_temp = m_dir.File(wxT("tmp"));
        ASSERT_EQ(0, mkdir(m_temp.fn_str(), 0700));
        ASSERT_EQ(0, chmod(m_temp.fn_str(), 01777));
        m_tempOverride = std::make_unique<EnvOverride>(wxT("TMPDIR"), &m_temp);
    }

    TempDir m_dir;
    wxString m_private;
    wxString m_open;
    wxString m_temp;
    // Declared last and so destroyed first: the override ends while m_temp and m_dir are still
    // alive.
    std::unique_ptr<EnvOverride> m_tempOverride;
};

TEST_F(InstanceFolder, RuntimeFolderIsUsedOnlyWhenPrivate)
{
    // The target would pass by itself, so only the link can cause the fallback.
    const wxString link = m_dir.File(wxT("link"));
    ASSERT_EQ(0, symlink(m_private.fn_str(), link.fn_str()));
    struct Case
    {
        const char* what;
        wxString runtime;
        // Tells an unset variable (false, passed on as nullptr) from one set to an empty string.
        bool set;
        wxString expected;
    };
    const Case cases[] = {
        {"private runtime folder", m_private, true, m_private},
        {"unset", wxString(), false, FallbackIn(m_temp)},
        {"empty", wxString(), true, FallbackIn(m_temp)},
        {"others may enter", m_open, true, FallbackIn(m_temp)},
        {"link to a private folder", link, true, FallbackIn(m_temp)},
        {"relative", wxT("runtime"), true, FallbackIn(m_temp)},
        {"missing", m_dir.File(wxT("missing")), true, FallbackIn(m_temp)},
    };
    for (const Case& c : cases) {
        EnvOverride runtime(wxT("XDG_RUNTIME_DIR"), c.set ? &c.runtime : nullptr);
        EXPECT_EQ(c.expected, qbGetInstanceFolder()) << c.what;
    }
    // No line here creates the fallback folder; the calls in the loop did, so this mode is theirs.
    EXPECT_EQ(0700, ModeOf(FallbackIn(m_temp)));
}

TEST_F(InstanceFolder, FallbackIsClosedAgainOrRefused)
{
    EnvOverride runtime(wxT("XDG_RUNTIME_DIR"), nullptr);
    const wxString fallback = FallbackIn(m_temp);

    // Ours but opened up: closed again.
    ASSERT_EQ(0, mkdir(fallback.fn_str(), 0700));
    ASSERT_EQ(0, chmod(fallback.fn_str(), 0777));
    EXPECT_EQ(fallback, qbGetInstanceFolder());
    EXPECT_EQ(0700, ModeOf(fallback));

    // A link planted in its place is never followed.
    ASSERT_EQ(0, rmdir(fallback.fn_str()));
    ASSERT_EQ(0, symlink(m_open.fn_str(), fallback.fn_str()));
    EXPECT_EQ(wxString(), qbGetInstanceFolder());
    EXPECT_EQ(wxString(), qbGetInstanceChannel());
    EXPECT_EQ(nullptr, qbCreateInstanceChecker(wxT("Quobe 3")));
    // Following the link and closing its target would have turned 0755 into 0700.
    EXPECT_EQ(0755, ModeOf(m_open));

    // A plain file there is refused as well.
    ASSERT_EQ(0, unlink(fallback.fn_str()));
    ASSERT_TRUE(quobe::test::WriteBytes(fallback, quobe::test::Ascii("x")));
    EXPECT_EQ(wxString(), qbGetInstanceFolder());
}

TEST_F(InstanceFolder, ChannelAndLockLiveInTheFolder)
{
    EnvOverride runtime(wxT("XDG_RUNTIME_DIR"), &m_private);
    EXPECT_EQ(m_private + wxT("/Quobe.socket"), qbGetInstanceChannel());

    std::unique_ptr<wxSingleInstanceChecker> first(qbCreateInstanceChecker(wxT("Quobe 3")));
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsAnotherRunning());
    EXPECT_TRUE(wxFileName::FileExists(m_private + wxT("/Quobe 3")));
    // Deleting the checker releases the lock and removes its file.
    first.reset();
    EXPECT_FALSE(wxFileName::FileExists(m_private + wxT("/Quobe 3")));
}

TEST(InstanceHandOver, FirstParameterBecomesAnAbsoluteNormalisedPath)
{
    const wxString cwd = wxFileName::GetCwd();
    // With /w/build as the current folder this becomes /w, so ../book.quobe is expected as
    // /w/book.quobe.
    wxFileName up(cwd, wxEmptyString);
    up.RemoveLastDir();

    struct Case
    {
        wxArrayString parameters;
        wxString expected;
    };
    auto params = [](std::initializer_list<const wxChar*> items) {
        wxArrayString list;
        for (const wxChar* item : items)
            list.Add(item);
        return list;
    };
    const Case cases[] = {
        {params({}), wxString()},
        {params({wxT("")}), wxString()},
        {params({wxT("book.quobe"), wxT("ignored.quobe")}), cwd + wxT("/book.quobe")},
        {params({wxT("./a/../b/book.quobe")}), cwd + wxT("/b/book.quobe")},
        {params({wxT("../book.quobe")}), up.GetPath() + wxT("/book.quobe")},
        {params({wxT("/srv/x/./y/../book.quobe")}), wxT("/srv/x/book.quobe")},
        {params({wxT("~/book.quobe")}), wxGetHomeDir() + wxT("/book.quobe")},
    };
    for (const Case& c : cases) {
        // The empty list has no element 0 to print, hence the substitute text.
        EXPECT_EQ(c.expected, qbGetHandOverArgument(c.parameters))
            << (c.parameters.empty() ? wxString(wxT("(none)")) : c.parameters[0]);
    }
}

} // namespace
