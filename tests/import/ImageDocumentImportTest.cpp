/*
 * Runs the picture import from end to end against a project file and checks both outcomes,
 * pictures taken in and files refused. The fixture creates the project in a temporary folder, and
 * each test writes its input files to a subfolder and imports them as one list. The run's counts,
 * the logged warnings and the image documents under the project root are then compared with the
 * cases. The first test also saves, closes and reopens the project, to see that the pictures come
 * back byte for byte.
 */
#include "DocumentTestSupport.h"
#include "ImportTestFiles.h"

#include "framework/tsImageDocument.h"
#include "framework/tsThumbnailBundle.h"
#include "import/ImportDocuments.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>

using namespace quobe::test;

namespace {

// Encodes a one-colour picture in memory, so that a test holds the exact bytes it writes to disk
// and can compare them later.
std::string PictureBytes(int width, int height, wxBitmapType type)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 220, 120, 20);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

std::string BytesOf(const wxImageBlock& block)
{
    return block.IsOk() ? std::string(reinterpret_cast<const char*>(block.GetData()), block.GetDataSize())
                        : std::string();
}

class ImageDocumentImportTest : public DocumentProjectTest
{
protected:
    ImageDocumentImportTest()
    {
        m_template.AddDocumentTemplate(new tsImageTemplate(wxCLASSINFO(tsImageDocument), nullptr,
                                                           "Image document", "image-document", "dim"));
        // Created in the body, after the image template is registered, and inside m_folder, which
        // is declared first and so outlives the project.
        m_project = Create(m_folder.File("book.quobe"));
        wxFileName::Mkdir(m_folder.File("in"));
    }

    wxString In(const wxString& name) { return m_folder.File("in/" + name); }

    // Looks at direct children of the root only and keeps their order, which lets the tests match
    // Images()[i] with the i-th imported path.
    std::vector<tsImageDocument*> Images()
    {
        std::vector<tsImageDocument*> images;
        for (tsDocument* child : m_project->GetProjectRoot()->GetChildren())
            if (auto* image = wxDynamicCast(child, tsImageDocument))
                images.push_back(image);
        return images;
    }

    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
};

} // namespace

TEST_F(ImageDocumentImportTest, PicturesBecomeImageDocumentsThatKeepTheirBytesInTheProjectFile)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int type;
    };
    const std::vector<Case> cases = {
        {"green.png", PictureBytes(6, 4, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG},
        {"photo.JPG", PictureBytes(9, 7, wxBITMAP_TYPE_JPEG), wxBITMAP_TYPE_JPEG},
        // The content decides: a PNG named as a JPEG comes in as the PNG it is.
        {"disguised.jpg", PictureBytes(3, 3, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG},
    };
    wxArrayString paths;
    for (const Case& c : cases) {
        WriteText(In(c.name), c.bytes);
        paths.Add(In(c.name));
    }
    LogCapture log;
    qbImportRun run;
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
    EXPECT_EQ(3, run.imported);
    // One warning although nothing was refused: the disguised PNG is imported and merely reported.
    ASSERT_EQ(1u, log.m_warnings.size());
    EXPECT_TRUE(
        log.m_warnings[0].Contains("For your information only: disguised.jpg was actually of type png"))
        << log.m_warnings[0];
    ASSERT_EQ(3u, Images().size());
    EXPECT_EQ(Images().back(), run.lastDocument);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].name, Images()[i]->GetTitle());
        EXPECT_FALSE(Images()[i]->IsModified());
        // Stored and let go: the picture waits in the project file.
        EXPECT_FALSE(Images()[i]->GetImageBlock().IsOk());
    }

    const wxString path = m_project->GetFilename();
    ASSERT_TRUE(m_project->Save(0));
    Close(m_project);
    // The documents seen so far belonged to the closed project, so Images() has to be asked again.
    m_project = Open(path);
    ASSERT_NE(nullptr, m_project);
    ASSERT_EQ(3u, Images().size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        tsImageDocument* image = Images()[i];
        EXPECT_EQ(cases[i].name, image->GetTitle());
        ASSERT_TRUE(image->LoadContent());
        // Equal bytes mean that the file was stored as it came. A JPEG that was decoded and
        // encoded anew would hardly match.
        EXPECT_EQ(cases[i].bytes, BytesOf(image->GetImageBlock()));
        EXPECT_EQ(cases[i].type, image->GetImageBlock().GetImageType());
        EXPECT_TRUE(image->GetImage().IsOk());
        tsThumbnailBundle thumbnails;
        // A thumbnail may be absent, but one that loads has to be usable.
        if (image->LoadThumbnail(thumbnails)) {
            EXPECT_TRUE(thumbnails.IsOk());
        }
    }
}

TEST_F(ImageDocumentImportTest, FilesThatAreNoUsablePictureAreRefusedAndLeaveNothing)
{
    // A header that states 60,000 by 60,000 pixels, and nothing after it.
    const std::string bomb("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\xEA\x60\0\0\xEA\x60\x08\x02\0\0\0\0\0\0\0",
                           33);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The reason is a piece of the warning expected for that file. The cut picture is a PNG
    // reduced to its first 70 bytes.
    const std::vector<Case> cases = {
        {"words.png", "These are words, not a picture.", "cannot be read"},
        {"cut.png", PictureBytes(64, 64, wxBITMAP_TYPE_PNG).substr(0, 70), "could not be read"},
        {"bomb.png", bomb, "60000"},
        {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "didn't know how to handle"},
    };
    WriteText(In("fine.png"), PictureBytes(5, 5, wxBITMAP_TYPE_PNG));
    wxArrayString paths;
    for (const Case& c : cases) {
        WriteText(In(c.name), c.bytes);
        paths.Add(In(c.name));
    }
    // The good picture goes last, so its arrival shows that four refusals before it did not stop
    // the run.
    paths.Add(In("fine.png"));
    LogCapture log;
    qbImportRun run;
    ASSERT_TRUE(ImportFilesIntoProject(*m_project, paths, nullptr, run));
    EXPECT_EQ(1, run.imported);
    EXPECT_EQ(4, run.refused);
    ASSERT_EQ(1u, Images().size());
    EXPECT_EQ("fine.png", Images()[0]->GetTitle());
    // There is one warning for each bad file, in the order of the paths, so index i means the same
    // file in both lists.
    ASSERT_EQ(cases.size(), log.m_warnings.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_TRUE(log.m_warnings[i].Contains(": Sorry, Quobe")) << log.m_warnings[i];
        EXPECT_TRUE(log.m_warnings[i].Contains(In(cases[i].name))) << log.m_warnings[i];
        EXPECT_TRUE(log.m_warnings[i].Contains(cases[i].reason)) << log.m_warnings[i];
    }
}
