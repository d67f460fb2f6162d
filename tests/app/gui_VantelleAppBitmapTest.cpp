/*
 * Checks where an application object finds a bitmap by name. The test puts a zip archive and loose
 * files of the same names in a temporary directory, then tells the source of each loaded bitmap by
 * its width: 6 from the archive, 9 from a loose file. Last, it reads back the memory entry left by
 * the first load.
 */
#include "app/VantelleApp.h"

#include "support/TestSupport.h"
#include "ui/ResourceZip.h"

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>

#include <memory>

namespace {

using quobe::test::TempDir;

// The settings calls report success without touching storage, and the test sets the archive path
// through the field.
class BitmapTestApp : public VantelleApp
{
public:
    wxString GetResourceArchivePath() override { return m_archive; }
    bool ShowToolTips() override { return false; }
    bool LoadSettings() override { return true; }
    bool SaveSettings() override { return true; }

    wxString m_archive;
};

TEST(VantelleAppBitmaps, ArchiveFirstThenFileAndMemoryEntry)
{
    TempDir dir;
    ASSERT_TRUE(
        quobe::test::WriteZip(dir.File(wxT("quobe.bin")), {{wxT("art/both.png"), quobe::test::PngBytes(6, 6)},
                                                           {wxT("art/broken.png"), "garbage"}}));
    ASSERT_TRUE(wxFileName::Mkdir(dir.File(wxT("art"))));
    const std::string loose = quobe::test::PngBytes(9, 2);
    for (const wxChar* name : {wxT("art/both.png"), wxT("art/broken.png")})
        ASSERT_TRUE(
            quobe::test::WriteBytes(dir.File(name), std::vector<unsigned char>(loose.begin(), loose.end())));

    // The application object must not replace the test program's own.
    wxAppConsole* previous = wxApp::GetInstance();
    auto* app = new BitmapTestApp;
    wxApp::SetInstance(previous);
    app->SetAppDir(dir.Path());
    app->m_archive = dir.File(wxT("quobe.bin"));

    wxBitmap bitmap;
    ASSERT_TRUE(app->LoadBitmapResource(bitmap, wxT("art/both.png"), wxBITMAP_TYPE_PNG, true));
    EXPECT_EQ(6, bitmap.GetWidth());

    // The archive's entry of this name is no image, so width 9 shows that loading went on to the
    // loose file.
    wxBitmap fallback;
    ASSERT_TRUE(app->LoadBitmapResource(fallback, wxT("art/broken.png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(9, fallback.GetWidth());

    wxBitmap missing;
    EXPECT_FALSE(app->LoadBitmapResource(missing, wxT("art/missing.png"), wxBITMAP_TYPE_PNG));

    if (!wxFileSystem::HasHandlerForPath(wxT("memory:x")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxT("memory:art/both.png")));
    ASSERT_TRUE(file);
    wxImage stored(*file->GetStream(), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(6, stored.GetWidth());
    // The stream is released before the entry it reads; that entry is process-wide and would
    // outlast this test.
    file.reset();
    wxMemoryFSHandler::RemoveFile(wxT("art/both.png"));

    delete app;
    wxApp::SetInstance(previous);
}

} // namespace
