// The DAISY DTBook format from a project: the book's sections compiled through the format
// dispatcher into one DTBook document with its pictures in a folder beside the project, compared
// byte for byte with the checked-in copy (set QUOBE_WRITE_FIXTURES=1 to rewrite it after a
// deliberate change, then read it before committing) and read back by xmllint.

#include "BuildTestSupport.h"
#include "ProjectWords.h"
#include "EpubTestBook.h"
#include "build/DTBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"
#include "testbook/TestBook.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace quobe::test;

class DTBookBuildTest : public InMemoryProjectTest
{
protected:
    DTBookBuildTest() : m_configuration("Book", "")
    {
        m_folder = wxFileName::CreateTempFileName("quobe-dtb");
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.SetTitle("Garden Walks & Paths");
        info.SetAuthor("Ann Lee");
        info.SetLanguage("en");
        info.SetPublisher("Hill \"Press\"");
        info.SetIdentifier("urn:uuid:6c5c3f2e-1d2a-4b7e-9a0f-0123456789ab");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("dtb", true);
        qbBuildHost::Set(&m_host);
        InstallDTBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.Add(new wxRichTextBookmarkObjectTemplate);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    ~DTBookBuildTest() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveDTBookGenerator();
        qbBuildHost::Set(nullptr);
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    qbTextSectionScrap* Store(const wxString& title, const wxString& guideType,
                              const std::function<void(wxRichTextBuffer&)>& fill)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        section->GetProperties().m_guideType = guideType;
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph(title, &heading);
        fill(buffer);
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // Headings, emphasis, a two-level list, a table, two footnotes, a picture and a link to a
    // bookmark in another section; a title page before the text and an appendix after it.
    void SmallBook()
    {
        Store("Title Page", "title-page",
              [](wxRichTextBuffer& buffer) { Append(buffer, "A book of walks."); });
        qbTextSectionScrap* arrival = Store("Arrival", "text", [](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(buffer, {{RunStyle::plain, "The gate was "},
                                                                 {RunStyle::italic, "open"},
                                                                 {RunStyle::plain, " and the path "},
                                                                 {RunStyle::bold, "wide"},
                                                                 {RunStyle::plain, " <here> & there."}});
            AppendNote(paragraph, "It had been locked for years.");
            Append(buffer, "The Roses", "Heading 2");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.");
            mark->GetProperties().SetProperty("Id", wxString("roses"));
        });
        Store("The Garden", "", [](wxRichTextBuffer& buffer) {
            buffer.AddParagraph("What grows there:");
            AppendBullets(buffer, {"Roses", "Lilies"});
            AppendInnerBullet(buffer, "White lilies");
            AppendBullets(buffer, {"Box hedges"});
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            wxRichTextParagraph* after = Append(buffer, "After the table.");
            AppendNote(after, "The hedges are older than the house.");
            AppendPicture(Append(buffer, "The north bed: "), "Roses in the north bed");
        });
        const long arrivalId = arrival->GetId();
        Store("Notes", "appendix", [arrivalId](wxRichTextBuffer& buffer) {
            AppendLinkBack(buffer, arrivalId, "roses");
        });
    }

    bool Compile()
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, nullptr);
    }

    wxString BookFolder() const { return m_folder + "/DTB-Garden Walks"; }
    wxString DocumentPath() const { return BookFolder() + "/Garden Walks.xml"; }

    std::vector<wxString> Messages()
    {
        std::vector<wxString> texts;
        ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    wxString m_folder;
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
};

std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// xmllint's verdict on the file's well-formedness, without the network: empty when it has nothing
// to say.
std::string Lint(const wxString& path)
{
    wxArrayString output, errors;
    wxArrayString command;
    command.Add("xmllint");
    command.Add("--noout");
    command.Add("--nonet");
    command.Add(path);
    const int code = RunArgumentsCaptured(command, output, errors);
    std::string text = code == 0 ? std::string() : "exit " + std::to_string(code) + "\n";
    for (const wxString& line : errors)
        text += line.ToStdString() + "\n";
    return text;
}

} // namespace

// The large test book: every word of the project reaches the document once, in reading order,
// each section's notes after its text; and the large document is well-formed.
TEST_F(DTBookBuildTest, EveryWordOfTheTestBookArrivesOnceInOrder)
{
    quobe::bench::MakeTestBook(m_project, 200);
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    std::vector<wxString> expected;
    for (tsDocument* document : m_project.GetContentFolder()->GetChildren()) {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        ASSERT_TRUE(section);
        const std::vector<wxString> words = SectionWords(*section);
        expected.insert(expected.end(), words.begin(), words.end());
    }
    const std::vector<wxString> actual = MarkupWords(Text(ReadBytes(DocumentPath())), "<book", "<sup>", "</sup>");
    ASSERT_GT(expected.size(), 100000u);
    ExpectSameWords(expected, actual);
    if (FindProgramInPath("xmllint").empty())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    EXPECT_EQ("", Lint(DocumentPath()));
}

TEST_F(DTBookBuildTest, SmallBookGivesTheCheckedInDocumentTwiceAndXmllintReadsIt)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages()) << ::testing::PrintToString(m_host.m_log);
    const std::vector<unsigned char> first = ReadBytes(DocumentPath());
    ASSERT_FALSE(first.empty());
    const wxString fixture = DataPath("dtbook/Garden Walks.xml");
    if (std::getenv("QUOBE_WRITE_FIXTURES")) {
        wxFileName::Mkdir(wxFileName(fixture).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(WriteBytes(fixture, first));
    }
    EXPECT_EQ(Text(ReadBytes(fixture)), Text(first));

    ASSERT_TRUE(Compile());
    EXPECT_EQ(Text(first), Text(ReadBytes(DocumentPath()))) << "a second build";

    if (FindProgramInPath("xmllint").empty())
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    EXPECT_EQ("", Lint(DocumentPath()));
}

// DTBook has no style or class attributes, and every link inside the document leads to an id in it.
TEST_F(DTBookBuildTest, TheDocumentHasNoPresentationAttributesAndItsLinksResolve)
{
    SmallBook();
    // Pictures are files beside the document even where the configuration embeds them in pages.
    m_configuration.SetBool("Inline images", true);
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::string text = Text(ReadBytes(DocumentPath()));
    EXPECT_EQ(std::string::npos, text.find(" style=")) << text;
    EXPECT_EQ(std::string::npos, text.find(" class=")) << text;
    size_t links = 0;
    for (size_t at = text.find("href=\""); at != std::string::npos; at = text.find("href=\"", at + 1)) {
        const size_t start = at + 6;
        const std::string target = text.substr(start, text.find('"', start) - start);
        ASSERT_EQ('#', target[0]) << target;
        EXPECT_NE(std::string::npos, text.find("id=\"" + target.substr(1) + "\"")) << target;
        ++links;
    }
    EXPECT_EQ(5u, links);
    // The picture lies beside the document.
    const size_t source = text.find("src=\"");
    ASSERT_NE(std::string::npos, source);
    const std::string picture = text.substr(source + 5, text.find('"', source + 5) - source - 5);
    EXPECT_EQ(std::string::npos, picture.find('/')) << picture;
    EXPECT_TRUE(wxFileName::FileExists(BookFolder() + "/" + picture)) << picture;
}

// Sections whose properties leave out the format, or whose tags the configuration filters out,
// are not in the book.
TEST_F(DTBookBuildTest, SectionsLeftOutOfTheFormatOrByTagAreNotInTheBook)
{
    Store("Kept", "text", [](wxRichTextBuffer& buffer) { Append(buffer, "Stays in."); });
    Store("Not for talking books", "text", [](wxRichTextBuffer& buffer) { Append(buffer, "Gone one."); })
        ->GetProperties()
        .m_excludedFormats.Add("DAISY");
    Store("Draft", "text", [](wxRichTextBuffer& buffer) { Append(buffer, "Gone two."); })
        ->GetProperties()
        .m_sectionTags = "draft";
    m_configuration.SetString("Exclude sections matching tags", "draft");
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::string text = Text(ReadBytes(DocumentPath()));
    EXPECT_NE(std::string::npos, text.find("Stays in.")) << text;
    EXPECT_EQ(std::string::npos, text.find("Gone")) << text;
}

// A cancelled build leaves the folder of the build before exactly as it was, and no staging folder.
TEST_F(DTBookBuildTest, ACancelledBuildKeepsThePreviousBook)
{
    SmallBook();
    ASSERT_TRUE(Compile());
    wxArrayString files;
    wxDir::GetAllFiles(BookFolder(), &files);
    files.Sort();
    std::vector<std::vector<unsigned char>> before;
    for (const wxString& file : files)
        before.push_back(ReadBytes(file));
    for (int cancelAt : {3, 5, 6}) {
        SCOPED_TRACE(cancelAt);
        CancellingNotifier progress(cancelAt);
        m_host.m_log.clear();
        EXPECT_FALSE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(),
                                                      false, nullptr, &progress));
        // The build got as far as the format and stopped there.
        ASSERT_LE(3u, m_host.m_log.size());
        EXPECT_EQ((std::vector<wxString>{"Building DTB file at " + m_folder + "/Garden Walks.dtb...",
                                         "*** Cancelled by the user.", "*** Build failed. [raised]"}),
                  std::vector<wxString>(m_host.m_log.end() - 3, m_host.m_log.end()));
        wxArrayString after;
        wxDir::GetAllFiles(BookFolder(), &after);
        after.Sort();
        ASSERT_EQ(files, after);
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(before[i], ReadBytes(files[i])) << files[i];
        wxArrayString left;
        wxDir::GetAllFiles(m_folder, &left, ".DTB-*", wxDIR_DIRS | wxDIR_HIDDEN);
        EXPECT_TRUE(left.IsEmpty()) << left[0];
    }
}

// The compile rebuilds the contents page before the DTBook is written: the page that still listed
// an old heading lists the headings of the book, in order, each a link to its place in the book.
TEST_F(DTBookBuildTest, TheContentsPageOfTheBookIsTheRebuiltOne)
{
    qbTextSectionScrap* stale =
        Store("Contents", "toc", [](wxRichTextBuffer& buffer) { Append(buffer, "Old Heading"); });
    RebuildSpecialPagesOnCompile(m_project, *stale, false);
    SmallBook();
    ASSERT_TRUE(Compile()) << ::testing::PrintToString(Messages());
    const std::string text = Text(ReadBytes(DocumentPath()));
    EXPECT_EQ(std::string::npos, text.find("Old Heading")) << text;
    size_t at = text.find(">Contents<");
    ASSERT_NE(std::string::npos, at) << text;
    for (const char* heading : {">Arrival</a>", ">The Roses</a>", ">The Garden</a>", ">Notes</a>"}) {
        at = text.find(heading, at);
        ASSERT_NE(std::string::npos, at) << heading << "\n" << text;
    }
    for (size_t link = text.find("href=\""); link != std::string::npos;
         link = text.find("href=\"", link + 1)) {
        const size_t start = link + 6;
        const std::string target = text.substr(start, text.find('"', start) - start);
        ASSERT_EQ('#', target[0]) << target;
        EXPECT_NE(std::string::npos, text.find("id=\"" + target.substr(1) + "\"")) << target;
    }
}
