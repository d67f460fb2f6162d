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
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/PageStyleStream.h"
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

// Pages for print: the configuration's trim size and mirrored margins, and the project's page style
// with a running head and a page number in its footer, reach the document LibreOffice prints.
TEST_F(ODTBookBuildTest, APrintBookHasTheTrimSizeMirroredMarginsAndPageNumbers)
{
    RegisterFieldTemplates(m_templates);
    m_templates.BuildIndex();
    m_configuration.SetString("Paper size", "(custom)");
    m_configuration.SetString("Custom paper width", "6in");
    m_configuration.SetString("Custom paper height", "9in");
    m_configuration.SetMargins(22.5f, 15.0f, 20.0f, 20.0f);
    m_configuration.SetBool("Mirror margins", true);
    m_configuration.SetBool("Use page styles", true);

    wxRichTextMasterPageStyle style;
    style.m_name = "Book Page";
    style.m_pageLayout.m_header.m_enabled = true;
    style.m_pageLayout.m_footer.m_enabled = true;
    style.m_header.DeleteChildren();
    Append(style.m_header, "Garden Walks", "Normal");
    style.m_footer.DeleteChildren();
    AppendFieldOfKind(Append(style.m_footer, "", "Normal"), "page-number");
    m_project.GetProjectData().m_pageStyles.Add(style);
    for (const char* title : {"Arrival", "The Roses", "Leaving"})
        Store(title, [](wxRichTextBuffer& buffer) { Append(buffer, "A walk between the beds.", "Normal"); });

    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    const std::string styles = ReadBookEntries(book)["styles.xml"];
    for (const char* fragment : {"fo:page-width=\"15.240cm\" fo:page-height=\"22.860cm\"",
                                 "style:page-usage=\"mirrored\"", "fo:margin-left=\"2.250cm\"",
                                 "fo:margin-right=\"1.500cm\"", "<text:page-number", "Garden Walks"})
        EXPECT_NE(std::string::npos, styles.find(fragment)) << fragment;

    const wxString soffice = FindFileInPath("soffice");
    const wxString pdfinfo = FindFileInPath("pdfinfo");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdfinfo.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or poppler-utils is not installed (scripts/setup-deps.sh installs them)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    const wxString pdf = m_folder + "/out/" + wxFileName(book).GetName() + ".pdf";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, pdf, said))
        << said;
    ASSERT_TRUE(Produce(pdfinfo.ToStdString(), {pdf.ToStdString()}, m_folder, pdf, said)) << said;
    double width = 0, height = 0;
    ASSERT_EQ(2, sscanf(said.c_str() + said.find("Page size:"), "Page size: %lf x %lf", &width, &height)) << said;
    EXPECT_NEAR(432.0, width, 0.5);
    EXPECT_NEAR(648.0, height, 0.5);
    EXPECT_NE(std::string::npos, said.find("Pages:           3")) << said;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const wxString text = m_folder + wxString::Format("/page%d.txt", page);
        const std::string number = std::to_string(page);
        ASSERT_TRUE(Produce(pdftotext.ToStdString(),
                            {"-f", number, "-l", number, pdf.ToStdString(), text.ToStdString()}, m_folder, text, said))
            << said;
        const std::vector<unsigned char> bytes = ReadBytes(text);
        const std::string words(bytes.begin(), bytes.end());
        EXPECT_NE(std::string::npos, words.find("Garden Walks")) << words;
        // The page number stands alone on the page's last line of text.
        std::string trimmed = words.substr(0, words.find_last_not_of("\n\f ") + 1);
        EXPECT_EQ(number, trimmed.substr(trimmed.find_last_of('\n') + 1)) << words;
    }
}

} // namespace
