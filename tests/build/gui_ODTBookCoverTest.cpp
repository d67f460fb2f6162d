// The cover of an OpenDocument book: the configuration's design drawn as the book's first page, on
// the project's "Cover" page style when it has one, and no cover for a design that draws nothing.

#include "BuildTestSupport.h"
#include "EpubBookFiles.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "build/ODTBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/PageStyleStream.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <map>
#include <string>

namespace {

using namespace quobe::test;

// Compiles a small project with one section and two cover designs into a real OpenDocument file,
// then looks at the entries of that package. The tests differ only in the cover settings they put
// on the configuration before building.
class ODTBookCoverTest : public InMemoryProjectTest
{
protected:
    ODTBookCoverTest() : m_configuration("Print", "")
    {
        // The root folders must exist before the section is added to the content folder below.
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        m_project.GetProjectData().m_basicInfo.SetTitle("Garden Walks");
        // Switches every format off first, so that the build makes the OpenDocument book alone.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("odt", true);
        m_configuration.SetBool("Generate cover page", true);
        m_configuration.SetString("Cover image format", "PNG");
        m_configuration.SetLong("Cover image width", 200);
        m_configuration.SetBool("Use page styles", true);
        m_host.m_quiet = true;
        // The host, the generator and the message function are set globally and outlive the
        // fixture unless the destructor takes them back.
        qbBuildHost::Set(&m_host);
        InstallODTBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);

        cdCoverDesign design;
        design.SetName("Spring");
        // One filled rectangle of 400 x 600 is all this design draws. Its 2:3 shape fixes the
        // height of the cover at the configured width of 200.
        cdGraphicObject background("Background", cdOBJECT_GRAPHIC);
        background.m_width = 400;
        background.m_height = 600;
        background.m_style.m_backgroundColour = wxColour(30, 90, 160);
        design.AddObject(background);
        m_project.GetProjectData().m_coverDesigns.AddDesign(design);
        // A design with a name and no objects, for the case where there is nothing to draw.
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
    ~ODTBookCoverTest() override
    {
        // Undoes the global settings while the host is still alive; it is a member and is
        // destroyed after this body, so the global pointer would otherwise dangle.
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveODTBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    // Answers every message with OK, so a build cannot stop to wait for a user.
    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    // Compiles with the current configuration and returns the package's entries, keyed by their
    // path in the package. The check is an EXPECT because a fatal gtest assertion cannot be used
    // in a function that returns a value.
    std::map<wxString, std::string> Build()
    {
        EXPECT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                     nullptr, nullptr));
        return ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"));
    }

    // Must stay declared before the folder path, which is initialised from it: members are
    // initialised in declaration order.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

TEST_F(ODTBookCoverTest, TheDesignIsTheFirstPageAtTheConfiguredWidthOnTheCoverPageStyle)
{
    m_configuration.SetString("Cover design", "Spring");
    // The page style is matched by its name, "Cover", and has to be in the project before the
    // build.
    wxRichTextMasterPageStyle cover;
    cover.m_name = "Cover";
    m_project.GetProjectData().m_pageStyles.Add(cover);
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 0;

    std::map<wxString, std::string> entries = Build();
    // The reference stays valid through the later lookups, since inserting into a std::map does
    // not move its other elements.
    const std::string& content = entries["content.xml"];
    const size_t frame = content.find("<draw:frame");
    const size_t words = content.find("The walk begins.");
    ASSERT_NE(std::string::npos, frame) << content;
    ASSERT_NE(std::string::npos, words);
    // Both offsets are positions in the same XML text, so the smaller one comes earlier in the
    // document.
    EXPECT_LT(frame, words) << "the cover comes first";
    EXPECT_NE(std::string::npos, content.find("style:master-page-name=\"Cover\"")) << content;
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("<style:master-page style:name=\"Cover\""));

    // The picture is in the package, drawn at the width the configuration asks for (as a JPEG, which
    // the configuration's default picture conversion makes of every picture).
    const size_t href = content.find("xlink:href=\"Pictures/", frame);
    ASSERT_NE(std::string::npos, href) << content;
    // Skips the attribute name and its opening quote, so the text up to the next quote is the
    // entry's path, starting with "Pictures/".
    const size_t start = href + std::string("xlink:href=\"").size();
    const std::string entry = content.substr(start, content.find('"', start) - start);
    // Checked before the bytes are fetched, because indexing the map with a missing path would
    // quietly insert an empty entry.
    ASSERT_EQ(1u, entries.count(entry)) << entry;
    wxMemoryInputStream stream(entries[entry].data(), entries[entry].size());
    wxImage picture(stream, wxBITMAP_TYPE_ANY);
    ASSERT_TRUE(picture.IsOk()) << entry;
    EXPECT_EQ(200, picture.GetWidth());
    // The design's proportions are kept: 200 x 600 / 400 = 300.
    EXPECT_EQ(300, picture.GetHeight());
    EXPECT_NE(std::string::npos, entries["META-INF/manifest.xml"].find(entry));
}

// Each case builds the whole book again. A missing or empty design must still let the build
// succeed, as the build helper expects, and leave neither a frame nor a picture in the package.
TEST_F(ODTBookCoverTest, ADesignThatDrawsNothingOrNoCoverAskedForGivesNoCover)
{
    const struct
    {
        const char* what;
        const char* design;
        bool asked;
    } cases[] = {{"a design that draws nothing", "Bare", true},
                 {"a design the project lacks", "Autumn", true},
                 {"no cover asked for", "Spring", false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        m_configuration.SetString("Cover design", test.design);
        m_configuration.SetBool("Generate cover page", test.asked);
        std::map<wxString, std::string> entries = Build();
        EXPECT_EQ(std::string::npos, entries["content.xml"].find("<draw:frame")) << entries["content.xml"];
        for (const auto& [name, bytes] : entries)
            EXPECT_FALSE(name.StartsWith("Pictures/")) << name;
        // The section is then the first page: nothing breaks before it.
        EXPECT_EQ(std::string::npos, entries["content.xml"].find("fo:break-before=\"page\""));
    }
}

} // namespace
