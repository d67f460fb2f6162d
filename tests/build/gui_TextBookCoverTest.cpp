// The cover of a text book: the configuration's design drawn as the first picture of the Markdown,
// and no cover at all for a design that draws nothing.

#include "BuildTestSupport.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "build/TextBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// Compiles a book of one section to Markdown in a temporary folder and checks the text and the
// cover picture that come out. The constructor prepares the project, two cover designs and the
// configuration. Each test only names its design, compiles and reads the files back.
class TextBookCoverTest : public InMemoryProjectTest
{
protected:
    TextBookCoverTest() : m_configuration("Text", "")
    {
        m_project.EnsureRootFolders();
        // The project's path decides where the output goes: "Garden Walks.quobe" gives "Garden
        // Walks.md" in the same folder, which Markdown() reads.
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        m_project.GetProjectData().m_basicInfo.SetTitle("Garden Walks");
        // Switched off first, so that text is the only format Compile produces.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("txt", true);
        m_configuration.SetString("Text syntax", "Markdown");
        m_configuration.SetString("Text file extension", "md");
        m_configuration.SetBool("Generate cover page", true);
        m_configuration.SetString("Cover image format", "PNG");
        m_configuration.SetLong("Cover image width", 200);
        m_host.m_quiet = true;
        qbBuildHost::Set(&m_host);
        InstallTextBookGenerator();
        // Any message is answered at once, so no modal box can hold up the build.
        tsProjectManager::SetMessageFunction(&Answer);

        cdCoverDesign design;
        design.SetName("Spring");
        cdGraphicObject background("Background", cdOBJECT_GRAPHIC);
        // At 400 by 600 the height is one and a half times the width, and the cover's expected
        // height follows from that.
        background.m_width = 400;
        background.m_height = 600;
        background.m_style.m_backgroundColour = wxColour(30, 90, 160);
        design.AddObject(background);
        m_project.GetProjectData().m_coverDesigns.AddDesign(design);
        // Has a name but no objects, so it can be found and yet draws nothing.
        cdCoverDesign bare;
        bare.SetName("Bare");
        m_project.GetProjectData().m_coverDesigns.AddDesign(bare);

        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Arrival");
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("The walk begins.");
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
    }
    ~TextBookCoverTest() override
    {
        // Takes back what the constructor installed globally while m_host still exists.
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveTextBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    std::string Markdown()
    {
        const std::vector<unsigned char> bytes = ReadBytes(m_folder + "/Garden Walks.md");
        return std::string(bytes.begin(), bytes.end());
    }

    TempDir m_tempFolder;
    // Initialised from m_tempFolder, which therefore has to be declared before it.
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

TEST_F(TextBookCoverTest, TheDesignIsDrawnAsTheFirstPictureAtTheConfiguredWidth)
{
    m_configuration.SetString("Cover design", "Spring");
    ASSERT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                 nullptr, nullptr));
    // The book's title serves as the picture's alternative text, and the path is relative to the
    // Markdown file.
    EXPECT_EQ("![Garden Walks](assets/CoverPage.png \"\")\n\nThe walk begins.\n\n", Markdown());
    wxImage cover(m_folder + "/assets/CoverPage.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(cover.IsOk());
    EXPECT_EQ(200, cover.GetWidth());
    // The width of 200 is half of the design's 400, so the height is half of 600.
    EXPECT_EQ(300, cover.GetHeight());
}

TEST_F(TextBookCoverTest, ADesignThatDrawsNothingGivesNoCover)
{
    m_configuration.SetString("Cover design", "Bare");
    ASSERT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                 nullptr, nullptr));
    EXPECT_EQ("The walk begins.\n\n", Markdown());
    // Not even an empty picture folder may be left behind.
    EXPECT_FALSE(wxFileName::DirExists(m_folder + "/assets"));
}

} // namespace
