// Finding the converter suite's folder and the help compiler when the settings do not name them.

#include "EnvOverride.h"

#include "app/settings/qbSettings.h"
#include "foundation/OutsidePrograms.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/utils.h>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;

// Folders with and without the programs: "suite" holds an executable ebook-convert and chmcmd,
// "plain" holds the same names not executable, "install" stands for the suite's install folder.
class HelperProgramsTest : public testing::Test
{
protected:
    // Builds the folder tree anew for each test, since the test framework makes one fixture object
    // per test. Everything lies under m_dir, so no row depends on programs installed on the
    // machine.
    HelperProgramsTest()
    {
        for (const char* folder : {"suite", "plain", "install", "gone"})
            wxFileName::Mkdir(m_dir.File(folder));
        for (const char* program : {"ebook-convert", "chmcmd"}) {
            quobe::test::WriteBytes(m_dir.File(wxString("suite/") + program),
                                    quobe::test::Ascii("#!/bin/sh\n"));
            quobe::test::WriteBytes(m_dir.File(wxString("plain/") + program),
                                    quobe::test::Ascii("#!/bin/sh\n"));
            // The call is synchronous so that the mode is set before a test searches, and it runs
            // before any test narrows PATH. The quotes keep a path with spaces as one argument.
            wxExecute(wxString("chmod 755 \"") + m_dir.File(wxString("suite/") + program) + "\"",
                      wxEXEC_SYNC);
        }
        // Making and then removing the folder leaves a path that certainly does not exist. Rmdir
        // without flags removes only an empty folder, so nothing may be written into "gone" above.
        wxFileName::Rmdir(m_dir.File("gone"));
    }

    TempDir m_dir;
};

TEST_F(HelperProgramsTest, TheConverterFolderIsKeptOrFoundOnPathOrInItsInstallFolder)
{
    // In the first row "install" holds no converter and is still kept, so a stored folder only has
    // to exist. In the second, PATH lists "plain" before "suite" and the answer is "suite": a file
    // that is not executable is passed over. When nothing is found the stored value stays as it
    // was.
    const struct
    {
        const char* name;
        wxString stored;
        wxString path;
        wxString install;
        bool found;
        wxString result;
    } cases[] = {
        {"stored folder", m_dir.File("install") + "/", m_dir.File("suite"), m_dir.File("install"), true,
         m_dir.File("install") + "/"},
        {"stale folder, converter on PATH", m_dir.File("gone"),
         m_dir.File("plain") + ":" + m_dir.File("suite"), m_dir.File("install"), true, m_dir.File("suite")},
        {"nothing stored, converter on PATH", "", m_dir.File("suite"), m_dir.File("gone"), true,
         m_dir.File("suite")},
        {"not executable on PATH, install folder", m_dir.File("gone"), m_dir.File("plain"),
         m_dir.File("install"), true, m_dir.File("install")},
        {"nothing anywhere", m_dir.File("gone"), m_dir.File("plain"), m_dir.File("gone"), false,
         m_dir.File("gone")},
        {"root counts as a folder", "/", m_dir.File("plain"), m_dir.File("gone"), true, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the settings, so PATH is put back last at the end of each row and the
        // next row starts from the real value.
        EnvOverride path("PATH", c.path);
        qbSettings settings;
        settings.m_calibreDir = c.stored;
        EXPECT_EQ(c.found, settings.FindCalibreFolder(c.install));
        EXPECT_EQ(c.result, settings.m_calibreDir);
    }
}

TEST_F(HelperProgramsTest, TheHelpCompilerIsTheStoredFileElseChmcmdOnPath)
{
    // The result and the stored value afterwards are checked apart because they can differ: in the
    // last row the answer is empty while "gone/chmcmd" stays stored. The first row returns a file
    // that is not executable, so a stored compiler only has to be a file.
    const struct
    {
        const char* name;
        wxString stored;
        wxString path;
        wxString result;
        wxString storedAfter;
    } cases[] = {
        {"stored file", m_dir.File("plain/chmcmd"), m_dir.File("suite"), m_dir.File("plain/chmcmd"),
         m_dir.File("plain/chmcmd")},
        {"stored folder is no compiler", m_dir.File("plain"), m_dir.File("suite"), m_dir.File("suite/chmcmd"),
         m_dir.File("suite/chmcmd")},
        {"nothing stored", "", m_dir.File("plain") + ":" + m_dir.File("suite"), m_dir.File("suite/chmcmd"),
         m_dir.File("suite/chmcmd")},
        {"none anywhere", m_dir.File("gone/chmcmd"), m_dir.File("plain"), "", m_dir.File("gone/chmcmd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvOverride path("PATH", c.path);
        qbSettings settings;
        settings.m_htmlHelpAppCommand = c.stored;
        EXPECT_EQ(c.result, settings.GetHtmlHelpCompiler());
        EXPECT_EQ(c.storedAfter, settings.m_htmlHelpAppCommand);
    }
}

TEST_F(HelperProgramsTest, AConverterToolIsFoundInTheNamedFolderOnly)
{
    wxString path = "untouched";
    wxString message;
    EXPECT_TRUE(GetCalibreToolPath("ebook-convert", m_dir.File("suite"), path, message));
    EXPECT_EQ(m_dir.File("suite/ebook-convert"), path);
    // The fixture never writes calibre-smtp, yet the call succeeds: only the folder is checked,
    // and the tool's name is joined to it. The trailing slash must not be doubled in the result.
    EXPECT_TRUE(GetCalibreToolPath("calibre-smtp", m_dir.File("suite") + "/", path, message));
    EXPECT_EQ(m_dir.File("suite/calibre-smtp"), path);
    for (const wxString& folder : {wxString(), m_dir.File("gone")}) {
        path = "untouched";
        // Without this the second folder could pass on the message left by the first.
        message.clear();
        EXPECT_FALSE(GetCalibreToolPath("ebook-convert", folder, path, message));
        EXPECT_EQ("untouched", path);
        EXPECT_EQ("Please enter the location of the Calibre folder on the Helpers page of the preferences.",
                  message);
    }
}

} // namespace
