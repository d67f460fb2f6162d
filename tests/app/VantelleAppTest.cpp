/*
 * Exercises path resolution, path joining, application lookup and log writing on application
 * objects that are built beside the test program's own. Creating and deleting such an object both
 * disturb the process-wide wxApp instance, so the factory and the deleter each save that pointer
 * and put it back. Tests get their object from NewApp, which also sets the program folder that
 * relative paths and log names are resolved against.
 */
#include "app/VantelleApp.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/dir.h>

#include <memory>

namespace {

using quobe::test::TempDir;

class TestVantelleApp : public VantelleApp
{
public:
    wxString GetResourceArchivePath() override { return m_archive; }
    bool ShowToolTips() override { return true; }
    // Loading and saving report success without touching any file.
    bool LoadSettings() override { return true; }
    bool SaveSettings() override { return true; }

    wxString m_archive;
};

// Constructing an application object makes it the process's application and
// destroying it leaves none; the test program's own must stay in charge.
std::unique_ptr<TestVantelleApp> MakeDetachedApp()
{
    wxAppConsole* previous = wxApp::GetInstance();
    auto app = std::make_unique<TestVantelleApp>();
    wxApp::SetInstance(previous);
    return app;
}

struct AppDeleter
{
    // The object must not be the current instance when it is deleted, because the pointer put back
    // afterwards would then be its own.
    void operator()(TestVantelleApp* app) const
    {
        wxAppConsole* previous = wxApp::GetInstance();
        delete app;
        wxApp::SetInstance(previous);
    }
};
using AppPtr = std::unique_ptr<TestVantelleApp, AppDeleter>;

AppPtr NewApp(const wxString& folder)
{
    // release() moves ownership from the default deleter to AppDeleter; otherwise the plain delete
    // would leave no current application.
    AppPtr app(MakeDetachedApp().release());
    app->SetAppDir(folder);
    return app;
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST(VantelleAppPaths, ResolvesRelativePathsUnderTheProgramFolder)
{
    struct Case
    {
        const wxChar* folder;
        const wxChar* path;
        const wxChar* expected;
    };
    // The program folder works with or without a trailing slash, and backslashes separate too:
    // ..\y.txt under /opt/Prog/ climbs to /opt/y.txt.
    const Case cases[] = {
        {wxT("/opt/Prog/"), wxT("x\\y.txt"), wxT("/opt/Prog/x/y.txt")},
        {wxT("/opt/Prog"), wxT("x/y.txt"), wxT("/opt/Prog/x/y.txt")},
        {wxT("/opt/Prog/"), wxT("..\\y.txt"), wxT("/opt/y.txt")},
        {wxT("/opt/Prog"), wxT("./a/../b.txt"), wxT("/opt/Prog/b.txt")},
        // Absolute in either system's form: unchanged, not even normalised.
        {wxT("/opt/Prog"), wxT("\\share\\y.txt"), wxT("\\share\\y.txt")},
        {wxT("/opt/Prog"), wxT("/etc/../y.txt"), wxT("/etc/../y.txt")},
        {wxT("/opt/Prog"), wxT("C:\\y.txt"), wxT("C:\\y.txt")},
    };
    for (const Case& c : cases) {
        AppPtr app = NewApp(c.folder);
        EXPECT_EQ(wxString(c.expected), app->ResolveAppPath(c.path)) << c.folder << " + " << c.path;
    }
}

TEST(VantelleAppPaths, WithoutAProgramFolderTheCurrentFolderStandsIn)
{
    AppPtr app = NewApp(wxEmptyString);
    wxFileName expected(wxFileName::GetCwd(), wxT("y.txt"));
    EXPECT_EQ(expected.GetFullPath(), app->ResolveAppPath(wxT("y.txt")));
}

TEST(VantelleAppPaths, JoinsWithAForwardSlash)
{
    AppPtr app = NewApp(wxT("/opt/Prog"));
    EXPECT_EQ(wxT("a.png"), app->JoinPath(wxEmptyString, wxT("a.png")));
    EXPECT_EQ(wxT("Resources/a.png"), app->JoinPath(wxT("Resources"), wxT("a.png")));
    // Only the joining slash is added; backslashes already in the folder stay as they are.
    EXPECT_EQ(wxT("C:\\Res/a.png"), app->JoinPath(wxT("C:\\Res"), wxT("a.png")));
    EXPECT_EQ(wxT("/opt/Prog"), app->GetAppDir());
}

TEST(VantelleAppAccess, AnswersTheApplicationOnlyWhenItIsOne)
{
    // The test program's own application is a plain one.
    EXPECT_EQ(nullptr, GetVantelleApp());
    AppPtr app = NewApp(wxT("/opt/Prog"));
    wxAppConsole* previous = wxApp::GetInstance();
    wxApp::SetInstance(app.get());
    EXPECT_EQ(app.get(), GetVantelleApp());
    // Must happen before app goes out of scope, as its deleter puts back whatever instance is
    // current.
    wxApp::SetInstance(previous);
}

TEST(VantelleAppLog, NothingIsWrittenBeforeALogFileIsSet)
{
    TempDir dir;
    AppPtr app = NewApp(dir.Path());
    // The program folder is the watched one, so a log under a default name there would be noticed.
    EXPECT_FALSE(app->LogToFile(wxT("lost")));
    wxArrayString files;
    EXPECT_EQ(0u, wxDir::GetAllFiles(dir.Path(), &files));
}

TEST(VantelleAppLog, EachRunStartsANewLogUnderTheProgramFolder)
{
    TempDir dir;
    const wxString path = dir.File(wxT("quobe.log"));
    ASSERT_TRUE(quobe::test::WriteBytes(path, Bytes("previous run\n")));

    AppPtr app = NewApp(dir.Path());
    EXPECT_TRUE(app->SetLogFile(wxT("quobe.log")));
    EXPECT_EQ(path, app->GetLogFile());
    // Setting the log file removes the old one; the new file appears only with the first message.
    EXPECT_FALSE(wxFileName::FileExists(path));

    EXPECT_TRUE(app->LogToFile(wxT("first")));
    EXPECT_TRUE(app->LogToFile(wxT("second \u00E9")));
    // Each message ends in a newline and is stored as UTF-8, so U+00E9 takes the two bytes C3 A9.
    EXPECT_EQ(Bytes("first\nsecond \xC3\xA9\n"), quobe::test::ReadBytes(path));

    // A path that cannot be opened is still accepted here; the failure shows only when a message
    // is written.
    EXPECT_TRUE(app->SetLogFile(dir.File(wxT("missing/folder/quobe.log"))));
    EXPECT_FALSE(app->LogToFile(wxT("cannot open")));
}

} // namespace
