// Comic-book archives: a fixed-layout project's pages drawn as pictures in reading order, facing
// pages combined and double pages split as "Pages per spread" says, with a ComicInfo record that
// xmllint reads and calibre accepts. Drawing text needs the toolkit's display.

#include "BuildTestSupport.h"
#include "EpubBookFiles.h"
#include "build/ComicBookArchive.h"
#include "build/ebEpubGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/qbFixedLayoutDocument.h"
#include "foundation/AppFolders.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quobe::test;

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Bytes that are not a readable PNG give (-1, -1). That equals none of the expected sizes, so a
// broken picture fails the comparison.
wxSize PictureSize(const std::string& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? image.GetSize() : wxSize(-1, -1);
}

// A picture holds something other than white.
bool HasInk(const std::string& bytes)
{
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    // An unreadable picture leaves this null, which skips the loop and counts as having no ink.
    const unsigned char* data = image.IsOk() ? image.GetData() : nullptr;
    // Walks over single colour bytes, three to a pixel. One channel below 128 is enough, so pure
    // red (255, 0, 0) counts as ink while a pale grey such as (200, 200, 200) does not.
    for (size_t i = 0; data && i < static_cast<size_t>(image.GetWidth() * image.GetHeight() * 3); ++i)
        if (data[i] < 128)
            return true;
    return false;
}

// Two builds of the same pages must give the same archive, whatever the clock says.
class FixedBuildTime
{
public:
    // SOURCE_DATE_EPOCH is the common convention for giving a build a fixed time. An object holds
    // it so that the variable is removed even when a failed ASSERT leaves the test early; it has
    // to live through all the builds that are compared.
    FixedBuildTime() { wxSetEnv("SOURCE_DATE_EPOCH", "1797494400"); }
    ~FixedBuildTime() { wxUnsetEnv("SOURCE_DATE_EPOCH"); }
};

// Runs an installed program inside the test's own folder, with its output in run.log there. True
// means it ended in time with status 0; "said" is filled in either case, so a failure can print
// what the program wrote.
bool RunTool(const std::string& program, const std::vector<std::string>& arguments, const wxString& folder,
             std::string& said)
{
    ChildOptions options;
    options.folder = folder.ToStdString();
    options.output = (folder + "/run.log").ToStdString();
    options.noInput = true;
    // A program that keeps settings under HOME writes them into the temporary folder and not into
    // the user's own.
    options.environment["HOME"] = folder.ToStdString();
    ChildProcess child(FindProgramInPath(program).ToStdString(), arguments, options);
    const bool ended = child.WaitForExit(240);
    said = child.Output();
    // The status counts only once the child has ended, so the timeout is looked at first.
    return ended && child.Status() == 0;
}

// Sets up a project whose only enabled format is cbz, together with the process-wide parts a build
// uses: host, generator and message function. Tests add pages with Page, run Compile, and then
// read the archive back with Names or the messages with Messages.
class ComicBookArchiveTest : public InMemoryProjectTest
{
protected:
    ComicBookArchiveTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        // ArchivePath relies on this name: the archive is expected beside the project file with
        // the ending changed to .cbz.
        m_project.SetFilename(m_folder + "/Picture Book.quobe");
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.SetTitle("Picture Book");
        // The ampersand must come out as "&amp;" in ComicInfo.xml.
        info.SetAuthor("Ann & Lee");
        info.SetPublisher("Hill Press");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("cbz", true);
        // The same 300 by 400 as a default Page, so pages and pictures agree in size and a point
        // on the page can be looked up at the same pixel.
        m_configuration.SetString("Page width", "300");
        m_configuration.SetString("Page height", "400");
        qbBuildHost::Set(&m_host);
        InstallComicBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
    }
    ~ComicBookArchiveTest() override
    {
        // The host is a member of this fixture and the global pointer refers to it, so the pointer
        // has to be reset before the members go. A destructor's body runs before they are
        // destroyed.
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveComicBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    // Makes a page of fixed height 400 directly in memory. Double pages pass 600 as the width, and
    // guideType "cover" marks the front cover. An empty text adds no shape at all, which gives a
    // blank page.
    qbFixedLayoutDocument* Page(const wxString& title, int type, const wxString& text, int width = 300,
                                const wxString& guideType = wxString())
    {
        auto* page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), title);
        page->SetLoaded(true);
        page->SetPageType(type);
        page->SetPageSize(wxSize(width, 400));
        page->GetSectionProperties()->m_guideType = guideType;
        if (!text.empty()) {
            qbFixedLayoutRichTextShape* shape = page->AddTextShape("Caption", wxRect(20, 30, 200, 100));
            // Drops whatever the new shape's buffer holds, so that the given text is its only
            // content.
            shape->m_buffer.DeleteChildren();
            wxRichTextAttr large;
            large.SetFontSize(28);
            shape->m_buffer.AddParagraph(text, &large);
            shape->m_buffer.UpdateRanges();
        }
        return page;
    }

    // The last two arguments are the parent window and the progress notifier, both absent here.
    // The cancel test calls the builder itself because it has to pass a notifier.
    bool Compile()
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, nullptr);
    }

    wxString ArchivePath() const { return m_folder + "/Picture Book.cbz"; }

    // Keeps the order in which the archive stores its entries, as the tests check that order as
    // well as the names.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const auto& entry : ReadBookEntriesInOrder(ArchivePath()))
            names.push_back(entry.first.ToStdString());
        return names;
    }

    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText().utf8_string());
        return texts;
    }

    // Must stay above m_folder, which is initialised from it, since members are built in the order
    // they are declared. Being destroyed in reverse order, the folder also outlasts the members
    // below it.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

} // namespace

TEST_F(ComicBookArchiveTest, PagesArePicturesInReadingOrderWithTheirComicInfo)
{
    // Covers every build in this test; the comparison of the first two archives byte for byte
    // depends on it.
    FixedBuildTime epoch;
    // Four pages become three pictures with "One": the cover alone at 300 wide, Morning and Noon
    // side by side at 600, and Night whole at 600.
    Page("Cover", qbFixedLayoutDocumentData::SingleRightPage, "Picture Book", 300, "cover");
    Page("Morning", qbFixedLayoutDocumentData::SingleLeftPage, "The sun & the hill.");
    Page("Noon", qbFixedLayoutDocumentData::SingleRightPage, "Shadows <short>.");
    Page("Night", qbFixedLayoutDocumentData::DoublePageSpread, "Stars", 600);
    m_configuration.SetString("Pages per spread", "One");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(m_host.m_log);
    const auto entries = ReadBookEntriesInOrder(ArchivePath());
    // The facing pages make one picture; the double page stays whole.
    ASSERT_EQ((std::vector<std::string>{"section-0000.png", "section-0001.png", "section-0002.png",
                                        "ComicInfo.xml"}),
              Names());
    EXPECT_EQ(wxSize(300, 400), PictureSize(entries[0].second));
    EXPECT_EQ(wxSize(600, 400), PictureSize(entries[1].second));
    EXPECT_EQ(wxSize(600, 400), PictureSize(entries[2].second));
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(HasInk(entries[i].second)) << "the text of picture " << i << " was drawn";
    // A combined picture takes its bookmark from its left page, so Noon is not listed. Only the
    // page with the cover guide type gets a Type, and PageCount counts pictures, not pages.
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "  <Writer>Ann &amp; Lee</Writer>\n"
              "  <Publisher>Hill Press</Publisher>\n"
              "  <PageCount>3</PageCount>\n"
              "  <Pages>\n"
              "    <Page Image=\"0\" Type=\"FrontCover\" Bookmark=\"Cover\"/>\n"
              "    <Page Image=\"1\" Bookmark=\"Morning\"/>\n"
              "    <Page Image=\"2\" Bookmark=\"Night\"/>\n"
              "  </Pages>\n"
              "</ComicInfo>\n",
              entries[3].second);

    const std::vector<unsigned char> first = ReadBytes(ArchivePath());
    ASSERT_TRUE(Compile());
    EXPECT_EQ(first, ReadBytes(ArchivePath())) << "a second build";

    // Split into halves, the double page gives two pictures with consecutive numbers.
    m_configuration.SetString("Pages per spread", "Two");
    ASSERT_TRUE(Compile());
    const auto split = ReadBookEntriesInOrder(ArchivePath());
    // Now Cover, Morning and Noon are one picture each and Night gives two, which with
    // ComicInfo.xml makes six. The halves therefore sit at 3 and 4 and the record at 5.
    ASSERT_EQ(6u, split.size());
    EXPECT_EQ("section-0003.png", split[3].first.ToStdString());
    EXPECT_EQ("section-0004.png", split[4].first.ToStdString());
    EXPECT_EQ(wxSize(300, 400), PictureSize(split[3].second));
    EXPECT_EQ(wxSize(300, 400), PictureSize(split[4].second));

    std::string said;
    // The outside programs are optional. Without xmllint this part is passed over; without calibre
    // the test is reported as skipped, but only after all the checks above have run.
    if (!FindProgramInPath("xmllint").empty()) {
        const wxString info = m_folder + "/ComicInfo.xml";
        // xmllint reads a file, so the record is first written out of the archive into the test
        // folder.
        ASSERT_TRUE(
            WriteBytes(info, std::vector<unsigned char>(split[5].second.begin(), split[5].second.end())));
        EXPECT_TRUE(RunTool("xmllint", {"--noout", info.ToStdString()}, m_folder, said)) << said;
    }
    if (FindProgramInPath("ebook-convert").empty())
        GTEST_SKIP() << "calibre's ebook-convert is not installed";
    const wxString converted = m_folder + "/converted.epub";
    EXPECT_TRUE(
        RunTool("ebook-convert", {ArchivePath().ToStdString(), converted.ToStdString()}, m_folder, said))
        << said;
    EXPECT_TRUE(wxFileName::FileExists(converted)) << said;
}

TEST_F(ComicBookArchiveTest, PictureNamesFromHostileTitlesStayInsideTheArchive)
{
    // Names the pictures after the page titles, so the titles below reach the file names.
    m_configuration.SetString("Section file name", "%SECTIONNAME%");
    // The titles cover parent folders, an absolute path, a backslash with a colon, a name made
    // only of dots, and a duplicate.
    for (const char* title : {"../../evil", "/etc/passwd", "a\\b:c", "..", "same", "same"})
        Page(title, qbFixedLayoutDocumentData::Unspecified, "x");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::vector<std::string> names = Names();
    // Six pictures and ComicInfo.xml: pages of unspecified type are not combined with one another.
    ASSERT_EQ(7u, names.size());
    for (const std::string& name : names) {
        EXPECT_EQ(std::string::npos, name.find('/')) << name;
        EXPECT_EQ(std::string::npos, name.find('\\')) << name;
        // No name may begin with a dot, which rules out "." and ".." as well as hidden files.
        EXPECT_NE(0u, name.find('.')) << name;
    }
    EXPECT_NE(names[4], names[5]) << "two pages of one title keep both pictures";
    EXPECT_FALSE(wxFileName::FileExists(m_folder + "/../evil.png"));
}

// The build folder an interrupted build of a process that is gone left is removed by the next one.
TEST_F(ComicBookArchiveTest, ABuildRemovesTheFolderAnInterruptedBuildLeft)
{
    Page("Morning", qbFixedLayoutDocumentData::Unspecified, "Sun");
    const wxString left = GetTemporaryFolder() + "/Build-Picture Book-999999999";
    ASSERT_TRUE(wxFileName::Mkdir(left, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // With a file inside, the leftover folder is not empty, so removing it has to include its
    // contents.
    ASSERT_TRUE(WriteBytes(left + "/section-0000.png", {'x'}));
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    EXPECT_FALSE(wxFileName::DirExists(left));
    wxArrayString folders;
    wxDir::GetAllFiles(GetTemporaryFolder(), &folders, "Build-Picture Book-*", wxDIR_DIRS);
    EXPECT_TRUE(folders.IsEmpty()) << folders[0];
}

TEST_F(ComicBookArchiveTest, WithoutFixedLayoutPagesTheEarlierArchiveStaysAsItWas)
{
    // These three bytes are no zip archive, so any rewriting of the file would show in the
    // comparison.
    const std::vector<unsigned char> earlier{'o', 'l', 'd'};
    ASSERT_TRUE(WriteBytes(ArchivePath(), earlier));
    EXPECT_FALSE(Compile());
    EXPECT_EQ(earlier, ReadBytes(ArchivePath()));
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(std::string::npos, Messages()[0].find("no fixed layout documents were found in the project."))
        << Messages()[0];
}

// Without a page size in the configuration the pages' own sizes serve and the writer is told; a
// cancel in the progress window leaves the archive of the build before exactly as it was.
TEST_F(ComicBookArchiveTest, AMissingPageSizeWarnsAndACancelKeepsTheEarlierArchive)
{
    Page("Morning", qbFixedLayoutDocumentData::Unspecified, "Sun");
    Page("Noon", qbFixedLayoutDocumentData::Unspecified, "Shade");
    // Only the width is emptied and the height stays 400: half a page size counts as none.
    m_configuration.SetString("Page width", "");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    bool warned = false;
    // The warning may stand anywhere among the messages, so all of them are searched.
    for (const std::string& message : Messages())
        warned = warned || message.find("page width and height must be specified") != std::string::npos;
    EXPECT_TRUE(warned) << ::testing::PrintToString(Messages());
    // Two pictures and ComicInfo.xml: the warning does not stop the build.
    EXPECT_EQ(3u, Names().size());

    const std::vector<unsigned char> before = ReadBytes(ArchivePath());
    // The third page makes sure that a build which did finish would give a different archive from
    // the one in "before".
    Page("Night", qbFixedLayoutDocumentData::Unspecified, "Stars");
    // Repeats the build with the cancel arriving at different moments; the outcome must be the
    // same for each.
    for (int cancelAt : {3, 4, 5}) {
        SCOPED_TRACE(cancelAt);
        // Without this the last lines compared below could come from the round before.
        m_host.m_log.clear();
        CancellingNotifier progress(cancelAt);
        EXPECT_FALSE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(),
                                                      false, nullptr, &progress));
        EXPECT_EQ(before, ReadBytes(ArchivePath()));
        // The build got as far as the pages and stopped there.
        ASSERT_LE(3u, m_host.m_log.size());
        EXPECT_EQ((std::vector<wxString>{"Building CBZ file at " + ArchivePath() + "...",
                                         "*** Cancelled by the user.", "*** Build failed. [raised]"}),
                  std::vector<wxString>(m_host.m_log.end() - 3, m_host.m_log.end()));
    }
}

// A page's background picture fills its page in the archive, stretched to the page's size and
// under its text; the page with no picture stays white where it has no text.
TEST_F(ComicBookArchiveTest, ABackgroundPictureFillsItsPageUnderTheText)
{
    // A tenth of the page in both directions, red above and blue below. Stretched ten times, rows
    // 0 to 19 cover the page down to y 199 and rows 20 to 39 the rest.
    wxImage picture(30, 40);
    picture.SetRGB(wxRect(0, 0, 30, 20), 200, 30, 30);
    picture.SetRGB(wxRect(0, 20, 30, 20), 30, 30, 200);
    wxImageBlock block;
    ASSERT_TRUE(block.MakeImageBlockFromConstImage(picture, wxBITMAP_TYPE_PNG, 80));
    qbFixedLayoutDocument* pictured = Page("Pictured", qbFixedLayoutDocumentData::SingleRightPage, "Words");
    ASSERT_TRUE(pictured->SetBackgroundImageBlock(block, picture.GetSize()));
    Page("Plain", qbFixedLayoutDocumentData::SingleRightPage, wxString());
    // Both pages are right-hand pages, so even with "One" they make no pair and each stays 300 by
    // 400.
    m_configuration.SetString("Pages per spread", "One");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const auto entries = ReadBookEntriesInOrder(ArchivePath());
    ASSERT_GE(entries.size(), 2u);

    struct Probe
    {
        size_t entry;
        wxPoint at;
        unsigned char red, green, blue;
    };
    // The caption's box reaches from (20, 30) to about (220, 130). The point (280, 60) lies to its
    // right in the red half and (150, 380) below it in the blue half, so text cannot disturb
    // either colour.
    const Probe probes[] = {{0, wxPoint(280, 60), 200, 30, 30},
                            {0, wxPoint(150, 380), 30, 30, 200},
                            {1, wxPoint(150, 200), 255, 255, 255}};
    for (const Probe& probe : probes) {
        wxMemoryInputStream stream(entries[probe.entry].second.data(), entries[probe.entry].second.size());
        wxImage drawn(stream, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(drawn.IsOk());
        EXPECT_EQ(wxSize(300, 400), drawn.GetSize());
        // The tolerance of 3 leaves room for small colour changes on the way from the picture to
        // the page.
        EXPECT_NEAR(probe.red, drawn.GetRed(probe.at.x, probe.at.y), 3) << probe.entry;
        EXPECT_NEAR(probe.green, drawn.GetGreen(probe.at.x, probe.at.y), 3) << probe.entry;
        EXPECT_NEAR(probe.blue, drawn.GetBlue(probe.at.x, probe.at.y), 3) << probe.entry;
    }
    EXPECT_TRUE(HasInk(entries[0].second));
}
