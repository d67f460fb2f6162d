// The cover and title of a compiled Epub: the configuration's cover design drawn into the book as
// its cover picture, cover page, guide entry and manifest mark, and nothing at all when no design
// is named, "(none)" is chosen, the design is missing or draws nothing; a book without a title
// takes the project's name. Every book is checked by the build itself with the real validator.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"

#include "EpubBookFiles.h"
#include "support/TestSupport.h"

#include "build/EpubBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// Builds real Epub files from a small project held in memory and reads them back to see what
// became of the cover and the title. The fixture fills the project with two sections and two cover
// designs, one drawable and one empty, and gives the build a recording host. Each test sets
// options on the configuration, compiles through qbBookBuilder and looks into the finished file as
// a map from entry name to bytes. The builds within a test share one project, one message list and
// one output path.
const wxColour kBlue(30, 90, 160);

// A blue design of 400 by 600 with the book's title in white.
cdCoverDesign SpringDesign()
{
    // Built afresh on every call, so the width test can compare the project's own design with an
    // unused one. The title box spans x 20 to 380 and y 40 to 160; the pixel at (5, 590) that the
    // cover test samples lies outside it and shows plain background. A change to the box must keep
    // that point free.
    cdCoverDesign design;
    design.SetName("Spring");
    cdGraphicObject background("Background", cdOBJECT_GRAPHIC);
    background.m_width = 400;
    background.m_height = 600;
    background.m_style.m_backgroundColour = kBlue;
    design.AddObject(background);
    cdGraphicObject title("Title", cdOBJECT_TEXT);
    title.m_x = 20;
    title.m_y = 40;
    title.m_width = 360;
    title.m_height = 120;
    title.m_text = "%TITLE%";
    title.m_style.m_backgroundStyle = cdBACKGROUND_TRANSPARENT;
    title.m_style.m_foregroundColour = wxColour(255, 255, 255);
    title.m_style.m_font = wxFont(wxFontInfo(30).Family(wxFONTFAMILY_SWISS).Bold());
    design.AddObject(title);
    return design;
}

class EpubCoverTest : public InMemoryProjectTest
{
protected:
    EpubCoverTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        // The file name serves twice: BookPath expects the book beside it under the same name, and
        // the title test expects its base name as the replacement title.
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.SetTitle("Garden Walks");
        info.SetAuthor("Ann Lee");
        info.SetLanguage("en");
        info.SetIdentifier("urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab");
        // Everything is switched off first; in the other order this call would switch Epub off
        // again.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_host.m_kindleMode = 2;
        // The books are made one after another without progress windows, as a quiet run does.
        m_host.m_quiet = true;
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        m_project.GetProjectData().m_coverDesigns.AddDesign(SpringDesign());
        cdCoverDesign bare;
        bare.SetName("Bare");
        m_project.GetProjectData().m_coverDesigns.AddDesign(bare);
        for (const char* title : {"Arrival", "The Garden"}) {
            auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
            section->SetLoaded(true);
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxString("The walk begins at ") + title + ".");
            buffer.UpdateRanges();
            StyleBareParagraphs(buffer);
            section->StoreFromBuffer(buffer);
        }
    }
    ~EpubCoverTest() override
    {
        // Takes back the global settings while the fixture's members still exist. A destructor's
        // body runs before its members are destroyed, so the host pointer is withdrawn before
        // m_host goes.
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    wxString BookPath() const { return m_folder + "/Garden Walks.epub"; }

    // The book of that version, compiled with the validator run by the build itself where it is
    // installed; no error may come back.
    std::map<wxString, std::string> CompileValidBook(const char* version)
    {
        // Each compile starts with an empty list, otherwise AnyMessage could find a warning left
        // by an earlier book of the same test.
        m_project.GetAllBuildMessages().Clear();
        m_configuration.SetString("Epub version", version);
        const bool check = EpubCheckInstalled();
        // EXPECT is used because gtest's ASSERT macros cannot return from a function that yields a
        // value. After a failed build the code still goes on to read the file, so a caller should
        // check that entries came back.
        EXPECT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), check, nullptr,
                                      nullptr))
            << version << ": " << ::testing::PrintToString(Messages());
        for (const wxString& text : Messages())
            EXPECT_FALSE(text.StartsWith("ERROR")) << version << ": " << text;
        return ReadBookEntries(BookPath());
    }

    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    bool AnyMessage(const wxString& part)
    {
        for (const wxString& text : Messages())
            if (text.Contains(part))
                return true;
        return false;
    }

    // Must stay declared before m_folder: members are initialised in order of declaration, and
    // m_folder takes its value from this one.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

// One row of the cover test: the options to set and what the book must then show. With cover
// false, no trace of a cover may appear in the entry names or the package file. A null message
// means that no particular text is looked for, not that the build must be silent.
struct CoverCase
{
    const char* name;
    const char* design;
    const char* format;
    bool cover;
    const char* message;
};

TEST_F(EpubCoverTest, TheConfiguredDesignAndOnlyThatBecomesTheCover)
{
    if (!EpubCheckInstalled())
        GTEST_SKIP() << "EpubCheck or Java is not installed";
    const CoverCase cases[] = {
        {"no design named", "", "JPEG", false, nullptr},
        {"(none)", "(none)", "JPEG", false, nullptr},
        {"a design the project lacks", "Autumn", "JPEG", false, nullptr},
        {"a design that draws nothing", "Bare", "JPEG", false, "the cover design 'Bare' has nothing to draw"},
        {"a real design as JPEG", "Spring", "JPEG", true, nullptr},
        {"a real design as PNG", "Spring", "PNG", true, nullptr},
    };
    for (const CoverCase& test : cases) {
        for (const char* version : {"2", "3"}) {
            SCOPED_TRACE(std::string(test.name) + ", Epub " + version);
            m_configuration.SetString("Cover design", test.design);
            m_configuration.SetString("Cover image format", test.format);
            std::map<wxString, std::string> book = CompileValidBook(version);
            ASSERT_FALSE(book.empty());
            const std::string& opf = book["OPS/content.opf"];
            const wxString picture = wxString("OPS/CoverDesign.") + (wxString(test.format) == "PNG" ? "png" : "jpg");
            if (test.message) {
                EXPECT_TRUE(AnyMessage(test.message)) << ::testing::PrintToString(Messages());
            }
            if (!test.cover) {
                for (const auto& entry : book)
                    EXPECT_FALSE(entry.first.Contains("Cover")) << entry.first;
                // One search rules out all the marks checked further down, as the guide reference,
                // the cover-image property and the meta element each contain this word.
                EXPECT_EQ(std::string::npos, opf.find("cover")) << opf;
                continue;
            }
            // Counted rather than looked up, because operator[] would create a missing entry and
            // hide its absence.
            ASSERT_EQ(1u, book.count(picture)) << opf;
            ASSERT_EQ(1u, book.count("OPS/CoverPage.xhtml")) << opf;
            const std::string& page = book["OPS/CoverPage.xhtml"];
            // The page and the manifest name the picture relative to their own folder, so
            // OPS/CoverDesign.jpg is looked for as CoverDesign.jpg.
            const std::string name = picture.AfterLast('/').ToStdString();
            EXPECT_NE(std::string::npos, page.find("src=\"" + name + "\"")) << page;
            EXPECT_NE(std::string::npos, opf.find("<reference type=\"cover\"")) << opf;
            if (std::string(version) == "3") {
                EXPECT_NE(std::string::npos, opf.find("href=\"" + name + "\" properties=\"cover-image\""))
                    << opf;
            } else {
                EXPECT_NE(std::string::npos, opf.find("<meta name=\"cover\" content=\"cover\"/>")) << opf;
            }
            // The picture is the design: its size and its blue away from the title.
            wxMemoryInputStream bytes(book[picture].data(), book[picture].size());
            wxImage image(bytes);
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(wxSize(400, 600), image.GetSize());
            const wxColour corner(image.GetRed(5, 590), image.GetGreen(5, 590), image.GetBlue(5, 590));
            // PNG is lossless, so the colour must match exactly. JPEG may shift it a little, and
            // the three channel differences together may reach 12: (33, 88, 163) against (30, 90,
            // 160) gives 3 + 2 + 3 = 8 and passes.
            if (wxString(test.format) == "PNG")
                EXPECT_EQ(kBlue, corner);
            else
                EXPECT_LE(std::abs(corner.Red() - kBlue.Red()) + std::abs(corner.Green() - kBlue.Green()) +
                              std::abs(corner.Blue() - kBlue.Blue()),
                          12);
        }
    }
}

TEST_F(EpubCoverTest, TheCoverWidthOfTheConfigurationScalesThePicture)
{
    m_configuration.SetString("Cover design", "Spring");
    m_configuration.SetString("Cover image format", "PNG");
    // The design is 400 wide, so 200 halves it, and the height follows in proportion from 600 to
    // 300.
    m_configuration.SetLong("Cover image width", 200);
    m_configuration.SetString("Epub version", "3");
    // The validator is left out of this build, so the test also runs where EpubCheck is not
    // installed.
    ASSERT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false, nullptr, nullptr));
    std::map<wxString, std::string> book = ReadBookEntries(BookPath());
    wxMemoryInputStream bytes(book["OPS/CoverDesign.png"].data(), book["OPS/CoverDesign.png"].size());
    wxImage image(bytes, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(wxSize(200, 300), image.GetSize());
    // The project's design is not touched by the build.
    const cdCoverDesign* design = m_project.GetProjectData().m_coverDesigns.FindDesign("Spring");
    ASSERT_NE(nullptr, design);
    EXPECT_TRUE(*design == SpringDesign());
}

// A book without a title would be rejected by every reader's store: the project's name stands in,
// and a warning says so.
TEST_F(EpubCoverTest, ABookWithoutATitleTakesTheProjectsName)
{
    if (!EpubCheckInstalled())
        GTEST_SKIP() << "EpubCheck or Java is not installed";
    m_configuration.SetString("Cover design", "(none)");
    for (const wxString& title : {wxString(), wxString("   ")}) {
        // The fixture's title reads the same as the project's name, so leaving it in place would
        // let the check below pass without any replacement having happened.
        m_project.GetProjectData().m_basicInfo.m_title.m_instances.Clear();
        if (!title.empty())
            m_project.GetProjectData().m_basicInfo.SetTitle(title);
        for (const char* version : {"2", "3"}) {
            SCOPED_TRACE(version);
            std::map<wxString, std::string> book = CompileValidBook(version);
            EXPECT_NE(std::string::npos, book["OPS/content.opf"].find(">Garden Walks</dc:title>"))
                << book["OPS/content.opf"];
            EXPECT_TRUE(AnyMessage("the project name 'Garden Walks' is used as its title"))
                << ::testing::PrintToString(Messages());
        }
        // The project's own metadata stays as the writer left it.
        EXPECT_TRUE(m_project.GetProjectData().m_basicInfo.GetTitle().Trim().empty());
    }
}

} // namespace
