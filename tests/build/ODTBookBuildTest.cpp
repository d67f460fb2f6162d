// The OpenDocument road from a project: its book sections compiled through the format dispatcher into
// one .odt beside the project, which LibreOffice opens with the book's words, notes and links.

#include "BuildTestSupport.h"
#include "EpubBookFiles.h"
#include "EpubTestBook.h"
#include "project/InMemoryProject.h"
#include "richtextutils/BookContentFixtures.h"
#include "support/TestSupport.h"

#include "../formats/ProducerRun.h"
#include "build/ODTBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <map>
#include <string>

namespace {

using namespace quobe::test;

class ODTBookBuildTest : public InMemoryProjectTest
{
protected:
    ODTBookBuildTest() : m_configuration("Print", "")
    {
        m_folder = wxFileName::CreateTempFileName("quobe-odt");
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        wxRichTextStyleSheet sheet;
        sheet.SetName("Garden");
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading 1");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        bold.SetOutlineLevel(1);
        heading->SetStyle(bold);
        sheet.AddParagraphStyle(heading);
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        m_project.GetProjectData().m_styleSheets.AddSheet(sheet);
        m_configuration.SetString("Style sheet", "Garden");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("odt", true);
        qbBuildHost::Set(&m_host);
        InstallODTBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    ~ODTBookBuildTest() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveODTBookGenerator();
        qbBuildHost::Set(nullptr);
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    qbTextSectionScrap* Store(const wxString& title, const std::function<void(wxRichTextBuffer&)>& fill)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        Append(buffer, title, "Heading 1");
        fill(buffer);
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    void SmallBook()
    {
        qbTextSectionScrap* arrival = Store("Arrival", [](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(
                buffer, {{RunStyle::plain, "The gate was "}, {RunStyle::italic, "open"}, {RunStyle::plain, "."}});
            AppendNote(paragraph, "It had been locked for years.");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.", "Normal");
            mark->GetProperties().SetProperty("Id", wxString("roses"));
        });
        const long arrivalId = arrival->GetId();
        Store("Notes", [arrivalId](wxRichTextBuffer& buffer) {
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            AppendLinkBack(buffer, arrivalId, "roses");
        });
    }

    bool Compile()
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, nullptr);
    }

    wxString m_folder;
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
};

TEST_F(ODTBookBuildTest, TheBookBecomesOneDocumentWithASectionAPageAndLinksBetweenThem)
{
    ScopedBuildEpoch epoch;
    SmallBook();
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    ASSERT_TRUE(wxFileName::FileExists(book)) << book;
    const std::vector<unsigned char> first = ReadBytes(book);
    ASSERT_TRUE(Compile());
    EXPECT_EQ(first, ReadBytes(book)) << "two builds give the same bytes";

    std::map<wxString, std::string> entries = ReadBookEntries(book);
    const std::string& content = entries["content.xml"];
    for (const char* fragment :
         {"<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">Arrival</text:h>",
          "<text:bookmark text:name=\"roses\"/>", "xlink:href=\"#roses\"", "fo:break-before=\"page\"",
          "It had been locked for years.", "<table:table "})
        EXPECT_NE(std::string::npos, content.find(fragment)) << fragment;
    EXPECT_NE(std::string::npos, entries["meta.xml"].find("<dc:title>Garden Walks</dc:title>"));
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("fo:margin-left=\"2.000cm\""));
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("fo:language=\"en\"/>")) << "no empty country";

    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "txt:Text", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, m_folder + "/out/" + wxFileName(book).GetName() + ".txt", said))
        << said;
    const std::vector<unsigned char> text = ReadBytes(m_folder + "/out/" + wxFileName(book).GetName() + ".txt");
    const std::string words(text.begin(), text.end());
    for (const char* word : {"Arrival", "The gate was open.", "Where the roses grow.", "North", "Roses",
                             "where the roses grow"})
        EXPECT_NE(std::string::npos, words.find(word)) << word;
}

TEST_F(ODTBookBuildTest, ALinkToASectionItselfLeadsToTheBookmarkItsPageStartsWith)
{
    m_templates.Add(new wxRichTextBookmarkObjectTemplate);
    m_templates.BuildIndex();
    qbTextSectionScrap* arrival = Store("Arrival", [](wxRichTextBuffer& buffer) { Append(buffer, "At the gate."); });
    const long arrivalId = arrival->GetId();
    qbTextSectionScrap* notes =
        Store("Notes", [arrivalId](wxRichTextBuffer& buffer) { AppendLinkBack(buffer, arrivalId, wxString()); });
    ASSERT_TRUE(Compile());
    const std::string content = ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"))["content.xml"];
    for (const long id : {arrivalId, static_cast<long>(notes->GetId())}) {
        const std::string bookmark = wxString::Format("<text:bookmark text:name=\"uniquesectionbmk_%ld\"/>", id)
                                         .ToStdString();
        EXPECT_NE(std::string::npos, content.find(bookmark)) << bookmark;
    }
    const std::string link = wxString::Format("xlink:href=\"#uniquesectionbmk_%ld\"", arrivalId).ToStdString();
    EXPECT_NE(std::string::npos, content.find(link)) << link;
}

} // namespace

// Export of scraps: the chosen scraps, and only they, become one OpenDocument file at the chosen path;
// the book's sections stay out.
TEST_F(ODTBookBuildTest, ChosenScrapsAreExportedAsOneDocumentWithoutTheBook)
{
    SmallBook();
    ASSERT_TRUE(m_project.GetScrapsFolder());
    wxArrayInt chosen;
    for (const char* title : {"Idea", "Aside", "Left out"}) {
        auto* scrap = Add<qbTextSectionScrap>(m_project.GetScrapsFolder(), title);
        scrap->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        Append(buffer, wxString(title) + " is a scrap.", "Normal");
        buffer.UpdateRanges();
        scrap->StoreFromBuffer(buffer);
        if (wxString(title) != "Left out")
            chosen.Add(scrap->GetId());
    }
    const wxString path = m_folder + "/chosen scraps.odt";
    ASSERT_TRUE(qbBookBuilder(m_project).ExportScraps(&m_configuration, path, chosen, nullptr));
    const std::string content = ReadBookEntries(path)["content.xml"];
    EXPECT_NE(std::string::npos, content.find("Idea is a scrap.")) << content;
    EXPECT_NE(std::string::npos, content.find("Aside is a scrap.")) << content;
    EXPECT_EQ(std::string::npos, content.find("Left out is a scrap.")) << content;
    EXPECT_EQ(std::string::npos, content.find("The gate was")) << "the book's sections are not scraps";
    EXPECT_FALSE(wxFileName::FileExists(m_project.GetBookFilePath(&m_configuration, "odt")));
}
