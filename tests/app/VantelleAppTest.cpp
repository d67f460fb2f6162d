#include "app/VantelleApp.h"

#include "support/TestSupport.h"
#include "ui/ResourceZip.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>

#include <memory>

namespace {

using quobe::test::TempDir;

class TestVantelleApp : public VantelleApp
{
public:
    wxString GetResourceArchivePath() override { return m_archive; }
    bool ShowToolTips() override { return true; }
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
    AppPtr app(MakeDetachedApp().release());
    app->SetAppDir(folder);
    return app;
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

class VantelleAppResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(quobe::test::WriteZip(m_dir.File(wxT("quobe.bin")),
                                          {
                                              {wxT("Resources/both.txt"), "from the archive"},
                                              {wxT("Resources/accent.txt"), "\xC3\xA9"},
                                              {wxT("Resources/empty.txt"), ""},
                                              {wxT("Resources/broken.png"), "not a picture"},
                                              {wxT("Resources/red.png"), quobe::test::PngBytes(8, 4)},
                                          }));
        ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxT("Resources"))));
        ASSERT_TRUE(quobe::test::WriteBytes(m_dir.File(wxT("Resources/both.txt")), Bytes("from the folder")));
        ASSERT_TRUE(quobe::test::WriteBytes(m_dir.File(wxT("Resources/loose.txt")), Bytes("caf\xE9")));
        ASSERT_TRUE(quobe::test::WriteBytes(m_dir.File(wxT("Resources/broken.png")),
                                            Bytes(quobe::test::PngBytes(3, 5))));
        m_app = NewApp(m_dir.Path());
        m_app->m_archive = m_dir.File(wxT("quobe.bin"));
    }

    TempDir m_dir;
    AppPtr m_app;
};

TEST(VantelleAppPaths, ResolvesRelativePathsUnderTheProgramFolder)
{
    struct Case
    {
        const wxChar* folder;
        const wxChar* path;
        const wxChar* expected;
    };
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
    wxApp::SetInstance(previous);
}

TEST_F(VantelleAppResources, TextComesFromTheArchiveBeforeTheFolder)
{
    wxString text;
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/both.txt")));
    EXPECT_EQ(wxT("from the archive"), text);
}

TEST_F(VantelleAppResources, TextBytesBecomeCharactersOfTheSameCode)
{
    wxString text;
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/accent.txt")));
    ASSERT_EQ(2u, text.length());
    EXPECT_EQ(0xC3, static_cast<int>(text[0].GetValue()));
    EXPECT_EQ(0xA9, static_cast<int>(text[1].GetValue()));

    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/loose.txt")));
    EXPECT_EQ(wxString(wxT("caf\u00E9")), text);
}

TEST_F(VantelleAppResources, EmptyEntryIsFoundMissingOneLeavesTextAlone)
{
    wxString text = wxT("unchanged");
    EXPECT_TRUE(m_app->LoadTextResource(text, wxT("Resources/empty.txt")));
    EXPECT_TRUE(text.empty());

    text = wxT("unchanged");
    EXPECT_FALSE(m_app->LoadTextResource(text, wxT("Resources/missing.txt")));
    EXPECT_EQ(wxT("unchanged"), text);
}

TEST_F(VantelleAppResources, MissingArchiveFallsBackToFiles)
{
    m_app->m_archive = m_dir.File(wxT("nowhere.bin"));
    wxString text;
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/both.txt")));
    EXPECT_EQ(wxT("from the folder"), text);

    // A damaged archive behaves the same.
    ASSERT_TRUE(quobe::test::WriteBytes(m_dir.File(wxT("damaged.bin")), Bytes("PK\x03\x04 truncated")));
    m_app->m_archive = m_dir.File(wxT("damaged.bin"));
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/both.txt")));
    EXPECT_EQ(wxT("from the folder"), text);
}

TEST_F(VantelleAppResources, TextCanBeRegisteredInMemoryAndReplaced)
{
    if (!wxFileSystem::HasHandlerForPath(wxT("memory:x")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxString text;
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/accent.txt"), true));
    // Loading again replaces the entry instead of failing on the duplicate.
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/both.txt"), true));
    ASSERT_TRUE(m_app->LoadTextResource(text, wxT("Resources/accent.txt"), true));

    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxT("memory:Resources/accent.txt")));
    ASSERT_TRUE(file);
    char bytes[4] = {};
    file->GetStream()->Read(bytes, sizeof bytes);
    ASSERT_EQ(2u, file->GetStream()->LastRead());
    EXPECT_EQ('\xC3', bytes[0]);
    EXPECT_EQ('\xA9', bytes[1]);
    wxMemoryFSHandler::RemoveFile(wxT("Resources/accent.txt"));
    wxMemoryFSHandler::RemoveFile(wxT("Resources/both.txt"));
}

TEST_F(VantelleAppResources, ImageFromUndecodableEntryFallsBackToTheFile)
{
    wxImage image;
    ASSERT_TRUE(m_app->LoadImageResource(image, wxT("Resources/broken.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(3, image.GetWidth());
    EXPECT_EQ(5, image.GetHeight());

    wxImage fromArchive;
    ASSERT_TRUE(m_app->LoadImageResource(fromArchive, wxT("Resources/red.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(8, fromArchive.GetWidth());

    wxImage none;
    EXPECT_FALSE(m_app->LoadImageResource(none, wxT("Resources/both.txt"), wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(none.IsOk());
}

TEST_F(VantelleAppResources, ExtractCopiesArchiveEntriesOnly)
{
    const wxString target = m_dir.File(wxT("out.txt"));
    ASSERT_TRUE(m_app->ExtractResource(wxT("Resources/accent.txt"), target));
    EXPECT_EQ(Bytes("\xC3\xA9"), quobe::test::ReadBytes(target));

    // An existing file is overwritten, not appended to.
    ASSERT_TRUE(m_app->ExtractResource(wxT("Resources/both.txt"), target));
    EXPECT_EQ(Bytes("from the archive"), quobe::test::ReadBytes(target));

    EXPECT_FALSE(m_app->ExtractResource(wxT("Resources/loose.txt"), m_dir.File(wxT("loose.txt"))));
    EXPECT_FALSE(wxFileName::FileExists(m_dir.File(wxT("loose.txt"))));
    EXPECT_FALSE(m_app->ExtractResource(wxT("Resources/both.txt"), m_dir.File(wxT("no/such/folder.txt"))));
}

TEST(VantelleAppLog, NothingIsWrittenBeforeALogFileIsSet)
{
    TempDir dir;
    AppPtr app = NewApp(dir.Path());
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
    EXPECT_FALSE(wxFileName::FileExists(path));

    EXPECT_TRUE(app->LogToFile(wxT("first")));
    EXPECT_TRUE(app->LogToFile(wxT("second \u00E9")));
    EXPECT_EQ(Bytes("first\nsecond \xC3\xA9\n"), quobe::test::ReadBytes(path));

    EXPECT_TRUE(app->SetLogFile(dir.File(wxT("missing/folder/quobe.log"))));
    EXPECT_FALSE(app->LogToFile(wxT("cannot open")));
}

} // namespace
