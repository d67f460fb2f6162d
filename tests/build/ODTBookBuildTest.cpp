// The OpenDocument road from a project: its book sections compiled through the format dispatcher into
// one .odt beside the project, which LibreOffice opens with the book's words, notes and links.

#include "BuildTestSupport.h"
#include "EpubBookFiles.h"
#include "EpubTestBook.h"
#include "project/InMemoryProject.h"
#include "richtextutils/BookContentFixtures.h"
#include "formats/wxRichTextODTHandler.h"
#include "support/PdfWordBoxes.h"
#include "support/PrintedLines.h"
#include "support/TestSupport.h"

#include "../formats/ProducerRun.h"
#include "build/MainPageStyle.h"
#include "build/ODTBookGenerator.h"
#include "build/printondemand/qbPrintOnDemandSettings.h"
#include "build/qbBookBuilder.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbODTExportState.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "framework/tsTextNoteDocument.h"
#include "project/ebEpubError.h"
#include "project/ProjectStandardStyles.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbPageSizeSettings.h"
#include "project/qbProject.h"
#include "richtextutils/PageStyleStream.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/richtext/richtextstyles.h>

#include <array>
#include <functional>
#include <map>
#include <string>

namespace {

using namespace quobe::test;

// The kind of the first field of a header or footer; "" when it starts with none.
wxString FirstFieldType(const wxRichTextBuffer& content)
{
    // Only the first paragraph is searched. wxDynamicCast gives null when the first child is
    // another kind of object, such as a table, and an empty buffer has no first child; both end in
    // an empty string.
    wxRichTextObjectList::compatibility_iterator first = content.GetChildren().GetFirst();
    auto* paragraph = first ? wxDynamicCast(first->GetData(), wxRichTextParagraph) : nullptr;
    if (!paragraph)
        return wxString();
    // Text runs before the field are passed over, so a paragraph holding some words and then a
    // page-number field still gives page-number.
    for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().GetFirst(); node;
         node = node->GetNext())
        if (auto* field = wxDynamicCast(node->GetData(), wxRichTextField))
            return field->GetFieldType();
    return wxString();
}

class ODTBookBuildTest : public InMemoryProjectTest
{
protected:
    // Sets up a project that can be compiled without the application around it: a file name in the
    // temporary folder, the book's metadata, a style sheet named Garden and a configuration that
    // writes OpenDocument and nothing else. The tests add the sections themselves, through Store
    // or Add. The book is written beside the project, so the project's file name is what puts it
    // in m_folder.
    ODTBookBuildTest() : m_configuration("Print", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Garden Walks.quobe");
        SetGardenWalksMetadata(m_project);
        wxRichTextStyleSheet sheet;
        sheet.SetName("Garden");
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading 1");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        // The level comes back in the documents as text:outline-level 1 on the section titles, and
        // as the default outline level of the style itself.
        bold.SetOutlineLevel(1);
        heading->SetStyle(bold);
        // The sheet owns the definitions added to it, so they are not deleted here.
        sheet.AddParagraphStyle(heading);
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        m_project.GetProjectData().m_styleSheets.AddSheet(sheet);
        m_configuration.SetString("Style sheet", "Garden");
        // The order matters: switching all formats off after enabling odt would leave nothing to
        // build.
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("odt", true);
        // The host, the generator, the message function and the current templates are shared by
        // the whole process, so what one test sets would reach the next. The destructor takes each
        // of them back.
        qbBuildHost::Set(&m_host);
        InstallODTBookGenerator();
        // A message box would wait for a user who is not there; Answer replies wxOK at once.
        tsProjectManager::SetMessageFunction(&Answer);
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        // The index is built from the templates added so far. Tests that add more kinds call
        // BuildIndex again before they store text that uses them.
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
    }
    // Undoes the constructor's installations in reverse order. The body of a destructor runs
    // before the members are destroyed, so by the time m_templates and m_host go, the process-wide
    // pointers no longer lead to them.
    ~ODTBookBuildTest() override
    {
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveODTBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    // Adds a section to the content folder and gives it text: first the title in the Heading 1
    // style, then whatever fill appends. The buffer is emptied beforehand so that the heading is
    // the section's first paragraph, which is where the document's page style and page break are
    // put. UpdateRanges has to follow the last append, because objects added straight to a
    // paragraph do not renumber the text positions by themselves; storing comes after that.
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

    // A book of two sections that belong together: Notes holds a link to a paragraph of Arrival.
    // Arrival is stored first because the link needs its id. One of its sentences is split into
    // three runs with a note at the end, so a test can see that the runs are joined again in the
    // document.
    void SmallBook()
    {
        qbTextSectionScrap* arrival = Store("Arrival", [](wxRichTextBuffer& buffer) {
            wxRichTextParagraph* paragraph = AppendRuns(
                buffer, {{RunStyle::plain, "The gate was "}, {RunStyle::italic, "open"}, {RunStyle::plain, "."}});
            AppendNote(paragraph, "It had been locked for years.");
            wxRichTextParagraph* mark = Append(buffer, "Where the roses grow.", "Normal");
            // The paragraph's Id property is its bookmark name: roses is written as a bookmark in
            // front of the text and is the target of the link #roses in the other section.
            mark->GetProperties().SetProperty("Id", wxString("roses"));
        });
        const long arrivalId = arrival->GetId();
        Store("Notes", [arrivalId](wxRichTextBuffer& buffer) {
            AppendTable(buffer, 2, 2, {"Bed", "Flowers", "North", "Roses"});
            AppendLinkBack(buffer, arrivalId, "roses");
        });
    }

    // A title and two chapters, the field kinds headers and footers use, and the configuration
    // among the project's own.
    void ThreeSectionBookWithFields()
    {
        RegisterFieldTemplates(m_templates);
        m_templates.BuildIndex();
        // The guide type title marks the first section, and the chapters keep an empty one. The
        // wizard's test expects Title Page for the former and Chapter First Page for the first of
        // the latter.
        for (const char* title : {"Title", "Chapter One", "Chapter Two"})
            Store(title, [](wxRichTextBuffer& buffer) { Append(buffer, "Words.", "Normal"); })
                ->GetProperties()
                .m_guideType = wxString(title) == "Title" ? "title" : "";
        // The wizard finds the configuration in the project's list by its name, Print. From here
        // on its tests read and build with the one that FindConfiguration returns.
        m_project.GetProjectData().m_configurations.AddConfiguration(m_configuration);
    }

    // The empty list of ids stands for the whole book; a test that chooses sections calls
    // qbBookBuilder itself. A further build writes to the same path, so a test that compares two
    // builds has to read the first into memory before it starts the second.
    bool Compile()
    {
        return qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                                nullptr, nullptr);
    }

    // Members are made in the order they are declared: m_folder takes its path from m_tempFolder
    // and has to stay below it. By the same rule the configuration, the host and the templates are
    // destroyed before the folder is.
    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
};

TEST_F(ODTBookBuildTest, TheBookBecomesOneDocumentWithASectionAPageAndLinksBetweenThem)
{
    // Stays in force for both builds below, whose bytes have to agree.
    ScopedBuildEpoch epoch;
    SmallBook();
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    ASSERT_TRUE(wxFileName::FileExists(book)) << book;
    // The second build replaces the file, so the first is kept in memory. An .odt is a zip package
    // whose entries carry times; a time read from the clock, or entries in a changing order, would
    // make the two builds differ.
    const std::vector<unsigned char> first = ReadBytes(book);
    ASSERT_TRUE(Compile());
    EXPECT_EQ(first, ReadBytes(book)) << "two builds give the same bytes";

    // Maps the name of each entry in the package to its text. Looking up an entry that is missing
    // gives an empty string, so the searches below simply fail with their own message. It also
    // adds that entry to the map, which does no harm to the reference to content.xml, since a
    // std::map keeps its elements in place.
    std::map<wxString, std::string> entries = ReadBookEntries(book);
    const std::string& content = entries["content.xml"];
    // A space in a style name is written as its hexadecimal code between underscores: Heading 1
    // becomes Heading_20_1 and Main Page Style becomes Main_20_Page_20_Style, while the display
    // name keeps its spaces. P1 is the style made for this paragraph: it inherits from the heading
    // and adds the main page style and page number 1.
    for (const char* fragment :
         {// The project leaves page styles to the program: the first chapter starts the main page
          // style, and its page numbers, on its heading.
          "<text:h text:style-name=\"P1\" text:outline-level=\"1\">Arrival</text:h>",
          "<style:style style:name=\"P1\" style:family=\"paragraph\" style:parent-style-name=\"Heading_20_1\" "
          "style:master-page-name=\"Main_20_Page_20_Style\"><style:paragraph-properties style:page-number=\"1\"/>",
          "<text:bookmark text:name=\"roses\"/>", "xlink:href=\"#roses\"", "fo:break-before=\"page\"",
          "It had been locked for years.", "<table:table "})
        EXPECT_NE(std::string::npos, content.find(fragment)) << fragment;
    EXPECT_NE(std::string::npos, entries["meta.xml"].find("<dc:title>Garden Walks</dc:title>"));
    // This test sets no margins, so 2 cm is what a new configuration gives.
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("fo:margin-left=\"2.000cm\""));
    EXPECT_NE(std::string::npos,
              entries["styles.xml"].find("<style:master-page style:name=\"Main_20_Page_20_Style\" "
                                         "style:display-name=\"Main Page Style\""));
    // The tag closes straight after the language, so a country attribute, even an empty one, would
    // make this search fail.
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("fo:language=\"en\"/>")) << "no empty country";

    // The package has been checked by now, so a machine without LibreOffice skips just the part
    // that opens the document. The other tests that run outside programs keep to the same order; a
    // check moved below the skip would no longer run on such a machine.
    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    // A profile of its own under the temporary folder keeps LibreOffice away from the user's
    // settings and from a copy that is already running, which could otherwise take over the
    // command.
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    std::string said;
    // LibreOffice names the result after its input, with the new extension. The out folder is
    // relative to m_folder, where the file is then expected, and said holds the program's output
    // for the failure message.
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "txt:Text", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, m_folder + "/out/" + wxFileName(book).GetName() + ".txt", said))
        << said;
    const std::vector<unsigned char> text = ReadBytes(m_folder + "/out/" + wxFileName(book).GetName() + ".txt");
    const std::string words(text.begin(), text.end());
    // The last phrase, in lower case, is the text of the link in Notes, which AppendLinkBack
    // supplies; the capitalised one is the paragraph it leads to. The gate was open. has to come
    // through as one sentence although it was stored as three runs, one of them italic.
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
    // With an empty bookmark name the link means the section as a whole and not a place in it. It
    // has to end at the section's own bookmark, which is uniquesectionbmk_ followed by the
    // section's id.
    qbTextSectionScrap* notes =
        Store("Notes", [arrivalId](wxRichTextBuffer& buffer) { AppendLinkBack(buffer, arrivalId, wxString()); });
    ASSERT_TRUE(Compile());
    const std::string content = ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"))["content.xml"];
    // Notes must have its bookmark too, although nothing links to it.
    for (const long id : {arrivalId, static_cast<long>(notes->GetId())}) {
        const std::string bookmark = wxString::Format("<text:bookmark text:name=\"uniquesectionbmk_%ld\"/>", id)
                                         .ToStdString();
        const size_t first = content.find(bookmark);
        EXPECT_NE(std::string::npos, first) << bookmark;
        // Searching on from the character after the first match shows whether there is a second.
        // If the first search found nothing, npos + 1 wraps round to 0, so this one starts at the
        // beginning, finds nothing either and passes: a missing bookmark is reported once and not
        // twice.
        EXPECT_EQ(std::string::npos, content.find(bookmark, first + 1)) << "once: " << bookmark << "\n" << content;
    }
    const std::string link = wxString::Format("xlink:href=\"#uniquesectionbmk_%ld\"", arrivalId).ToStdString();
    EXPECT_NE(std::string::npos, content.find(link)) << link;
}

// OpenDocument wants each bookmark name once in the whole content: a bookmark object that repeats
// a name a paragraph's Id or an earlier bookmark object wrote adds none, and LibreOffice still
// reads every line.
TEST_F(ODTBookBuildTest, EachBookmarkNameIsWrittenOnceInTheBook)
{
    m_templates.Add(new wxRichTextBookmarkObjectTemplate);
    m_templates.BuildIndex();
    Store("Arrival", [this](wxRichTextBuffer& buffer) {
        // Four places ask for the name roses: this paragraph's Id, the object in the same
        // paragraph, one in the next paragraph and one in Departure. Three ask for wall: objects
        // in two paragraphs here and the Id in Departure. The counts at the end want one of each.
        wxRichTextParagraph* roses = Append(buffer, "Where the roses grow.", "Normal");
        roses->GetProperties().SetProperty("Id", wxString("roses"));
        // Later in the same paragraph, after its text.
        ASSERT_NE(nullptr, AppendBookmarkObject(&m_templates, roses, "roses"));
        wxRichTextParagraph* later = Append(buffer, "More roses by the wall.", "Normal");
        ASSERT_NE(nullptr, AppendBookmarkObject(&m_templates, later, "roses"));
        ASSERT_NE(nullptr, AppendBookmarkObject(&m_templates, later, "wall"));
        ASSERT_NE(nullptr, AppendBookmarkObject(&m_templates, Append(buffer, "The wall again.", "Normal"), "wall"));
    });
    // Another section is another body of text in the same content.
    Store("Departure", [this](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* gate = Append(buffer, "Out by the gate.", "Normal");
        // Here the roles are reversed: a bookmark object in Arrival has used wall already, and now
        // it is a paragraph's Id that comes later and must not write the name again.
        gate->GetProperties().SetProperty("Id", wxString("wall"));
        ASSERT_NE(nullptr, AppendBookmarkObject(&m_templates, gate, "roses"));
    });
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    const std::string content = ReadBookEntries(book)["content.xml"];
    // The whole element is matched, closing quote included, so a bookmark whose name merely begins
    // with roses or wall is not counted.
    const auto count = [&content](const std::string& name) {
        const std::string bookmark = "<text:bookmark text:name=\"" + name + "\"/>";
        int found = 0;
        for (size_t at = content.find(bookmark); at != std::string::npos; at = content.find(bookmark, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(1, count("roses")) << content;
    EXPECT_EQ(1, count("wall")) << content;

    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    std::string said;
    const wxString text = m_folder + "/out/" + wxFileName(book).GetName() + ".txt";
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "txt:Text", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, text, said))
        << said;
    // Leaving off the first letter catches both Error and error in the program's output.
    EXPECT_EQ(std::string::npos, said.find("rror")) << said;
    const std::vector<unsigned char> bytes = ReadBytes(text);
    const std::string words(bytes.begin(), bytes.end());
    for (const char* line :
         {"Where the roses grow.", "More roses by the wall.", "The wall again.", "Out by the gate."})
        EXPECT_NE(std::string::npos, words.find(line)) << line;
}

// Pages for print: the configuration's trim size and mirrored margins, and the project's page style
// with a running head and a page number in its footer, reach the document LibreOffice prints.
TEST_F(ODTBookBuildTest, APrintBookHasTheTrimSizeMirroredMarginsAndPageNumbers)
{
    RegisterFieldTemplates(m_templates);
    m_templates.BuildIndex();
    // The name (custom) makes the two sizes below count instead of a named paper. 6 in is 15.24 cm
    // and 9 in is 22.86 cm, which is how they are looked for in styles.xml.
    m_configuration.SetString("Paper size", "(custom)");
    m_configuration.SetString("Custom paper width", "6in");
    m_configuration.SetString("Custom paper height", "9in");
    // The values are in millimetres, left and right first, and come out as 2.250 cm and 1.500 cm.
    // With mirrored margins the left value is the inside one, so on even pages it moves to the
    // right-hand side and the text starts 1.5 cm from the left edge.
    m_configuration.SetMargins(22.5f, 15.0f, 20.0f, 20.0f);
    m_configuration.SetBool("Mirror margins", true);
    m_configuration.SetBool("Use page styles", true);
    // Basic page layout: the project's one page style stands for every page.
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 0;

    wxRichTextMasterPageStyle style;
    style.m_name = "Book Page";
    style.m_pageLayout.m_header.m_enabled = true;
    style.m_pageLayout.m_footer.m_enabled = true;
    // Emptied first, so that the paragraph appended next is the whole header, whatever a new style
    // holds. The footer below is treated the same way.
    style.m_header.DeleteChildren();
    Append(style.m_header, "Garden Walks", "Normal");
    style.m_footer.DeleteChildren();
    // The paragraph has no text besides the field, so the number stands alone on its line; the
    // check on the last line of each page depends on that.
    AppendFieldOfKind(Append(style.m_footer, "", "Normal"), "page-number");
    m_project.GetProjectData().m_pageStyles.Add(style);
    // Each section fits on one page and starts a new one, so three sections make three pages, and
    // a section's page number equals its place in the book.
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
    // pdfinfo prints its findings and writes no file. The PDF, which exists already, is therefore
    // named as the file to expect, and the answer is read from said.
    ASSERT_TRUE(Produce(pdfinfo.ToStdString(), {pdf.ToStdString()}, m_folder, pdf, said)) << said;
    double width = 0, height = 0;
    // pdfinfo gives the size in points, 72 to the inch: 6 x 72 is 432 and 9 x 72 is 648. sscanf
    // has to read both numbers, hence the ASSERT on 2; otherwise width or height would still be 0
    // in the checks below.
    ASSERT_EQ(2, sscanf(said.c_str() + said.find("Page size:"), "Page size: %lf x %lf", &width, &height)) << said;
    EXPECT_NEAR(432.0, width, 0.5);
    EXPECT_NEAR(648.0, height, 0.5);
    EXPECT_NE(std::string::npos, said.find("Pages:           3")) << said;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const wxString text = m_folder + wxString::Format("/page%d.txt", page);
        const std::string number = std::to_string(page);
        // The same number for the first and the last page limits the text to this one page.
        ASSERT_TRUE(Produce(pdftotext.ToStdString(),
                            {"-f", number, "-l", number, pdf.ToStdString(), text.ToStdString()}, m_folder, text, said))
            << said;
        const std::vector<unsigned char> bytes = ReadBytes(text);
        const std::string words(bytes.begin(), bytes.end());
        EXPECT_NE(std::string::npos, words.find("Garden Walks")) << words;
        // The page number stands alone on the page's last line of text.
        std::string trimmed = words.substr(0, words.find_last_not_of("\n\f ") + 1);
        EXPECT_EQ(number, trimmed.substr(trimmed.find_last_of('\n') + 1)) << words;

        // Mirrored margins: the text starts at the wider inside margin on right-hand (odd) pages and
        // at the outside one on left-hand pages (2.25 cm is 63.8 pt, 1.5 cm 42.5 pt).
        const wxString boxes = m_folder + wxString::Format("/page%d.html", page);
        ASSERT_TRUE(Produce(pdftotext.ToStdString(),
                            {"-bbox", "-f", number, "-l", number, pdf.ToStdString(), boxes.ToStdString()}, m_folder,
                            boxes, said))
            << said;
        const std::vector<unsigned char> html = ReadBytes(boxes);
        const std::string located(html.begin(), html.end());
        // The body text begins with the one-letter word A, whose box therefore gives the left edge
        // of the text on this page. The header and the section titles have no such word.
        const size_t word = located.find(">A</word>");
        ASSERT_NE(std::string::npos, word) << located;
        // The word's coordinates stand in front of it, so the search goes back to the nearest xMin
        // attribute. The 6 below skips the attribute's name, equals sign and opening quote; atof
        // then stops at the closing quote.
        const size_t from = located.rfind("xMin=\"", word);
        ASSERT_NE(std::string::npos, from) << located;
        EXPECT_NEAR(page % 2 == 1 ? 63.8 : 42.5, std::atof(located.c_str() + from + 6), 1.0) << located;
    }
}

// The print-on-demand wizard's choices: a trim size and mirrored margins go into the configuration,
// the standard page styles are made with their headers and footers, and the sections start them.
TEST_F(ODTBookBuildTest, PrintOnDemandChoicesBecomeTheConfigurationAndPageStyles)
{
    ThreeSectionBookWithFields();

    qbPrintOnDemandSettings settings;
    EXPECT_EQ("A4 sheet, 210 x 297 mm", settings.m_pageSize.m_paperName);
    // A new settings object proposes A4 until the project is read. Loading takes over the section
    // titles in the order of the book and looks for page styles the sections may already have;
    // here there are none, so the wizard would make new ones.
    ASSERT_TRUE(settings.LoadFromProject(m_project));
    EXPECT_EQ((wxArrayString{3, std::array<wxString, 3>{"Title", "Chapter One", "Chapter Two"}.data()}),
              settings.m_sectionTitles);
    EXPECT_FALSE(settings.m_useExistingStyles) << "no section has a page style yet";
    wxArrayString names;
    // The project holds one configuration, and it has OpenDocument switched on, so that is the one
    // proposed.
    EXPECT_EQ("Print", settings.CollectOdtConfigurations(m_project, names));

    // Sizes are expected in tenths of a millimetre: 6 in is 152.4 mm, so 1524; 8.5 in is 215.9 mm,
    // so 2159; 14.8 cm is 1480. Mirroring goes on, off and on again, so a case in which the option
    // was not written would still show the value of the case before it and be caught.
    const struct
    {
        const char* what;
        const char* width;
        const char* height;
        const char* units;
        bool mirror;
        int widthTenths;
        int heightTenths;
    } cases[] = {
        {"6 x 9 in mirrored", "6", "9", "in", true, 1524, 2286},
        {"5.5 x 8.5 in", "5.5", "8.5", "in", false, 1397, 2159},
        {"A5 in centimetres", "14.8", "21", "cm", true, 1480, 2100},
    };
    // One settings object serves all three cases, so each begins with the choices of the one
    // before. The loop therefore sets anew the size, the margins and the mirroring that its checks
    // read.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        settings.m_configurationName = "Print";
        settings.m_pageSize.m_paperName = "(custom)";
        StringToDimension(test.width, test.units, settings.m_pageSize.m_width);
        StringToDimension(test.height, test.units, settings.m_pageSize.m_height);
        StringToDimension("2.2", "cm", settings.m_pageSize.m_leftMargin);
        StringToDimension("1.5", "cm", settings.m_pageSize.m_rightMargin);
        settings.m_pageSize.m_mirrorMargins = test.mirror;
        settings.ApplyToConfiguration(m_project);
        // Looked up in the project after applying, since the choices go into the project's
        // configuration of that name.
        const qbBuildConfiguration* stored = m_project.GetProjectData().m_configurations.FindConfiguration("Print");
        EXPECT_EQ("(custom)", stored->GetString("Paper size"));
        EXPECT_EQ(test.widthTenths, stored->GetCustomPaperWidthTenths());
        EXPECT_EQ(test.heightTenths, stored->GetCustomPaperHeightTenths());
        EXPECT_EQ(test.mirror, stored->GetBool("Mirror margins"));
        // The margin was given as 2.2 cm and is stored as text, in millimetres with two decimals.
        EXPECT_EQ("22.00", stored->GetString("Left margin"));
        EXPECT_TRUE(stored->GetBool("Use page styles"));
        EXPECT_FALSE(settings.ApplyToConfiguration(m_project)) << "the same choices again change nothing";
    }

    settings.AddDefaultPageStyles(false);
    // A chapter takes two styles: Chapter First Page goes without a header, has a layout mode of
    // its own and names Chapter as the style that follows it; Chapter has both header and footer.
    // Table of Contents has a footer and a numbering style unlike the others, and the remaining
    // three have neither header nor footer.
    const struct
    {
        const char* name;
        int layoutMode;
        int numbering;
        bool header;
        bool footer;
        const char* next;
    } styles[] = {
        {"Title Page", 1, 1, false, false, ""},        {"Front Matter", 1, 1, false, false, ""},
        {"Back Matter", 1, 1, false, false, ""},       {"Table of Contents", 1, 16, false, true, ""},
        {"Chapter First Page", 2, 1, false, true, "Chapter"}, {"Chapter", 1, 1, true, true, ""},
    };
    // An ASSERT, because the loop indexes the wizard's list by the length of the table.
    ASSERT_EQ(WXSIZEOF(styles), settings.m_pageStyles.size());
    for (size_t i = 0; i < WXSIZEOF(styles); ++i) {
        SCOPED_TRACE(styles[i].name);
        const wxRichTextMasterPageStyle& style = *settings.m_pageStyles[i];
        EXPECT_EQ(styles[i].name, style.m_name);
        EXPECT_EQ(styles[i].layoutMode, style.m_pageLayout.m_layoutMode);
        EXPECT_EQ(styles[i].numbering, style.m_pageLayout.m_numberingStyle);
        EXPECT_EQ(styles[i].header, style.m_pageLayout.m_header.m_enabled);
        EXPECT_EQ(styles[i].footer, style.m_pageLayout.m_footer.m_enabled);
        EXPECT_EQ(styles[i].next, style.m_nextStyleName);
        EXPECT_FALSE(style.m_specifyPageSize) << "the size is the configuration's";
    }
    const wxRichTextMasterPageStyle& chapter = *settings.m_pageStyles.Find("Chapter");
    // Stricter than FirstFieldType above: the field has to be the very first object of the first
    // paragraph, so a header that begins with text gives an empty string here.
    const auto firstField = [](const wxRichTextBuffer& content) -> wxString {
        auto* paragraph = wxDynamicCast(content.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
        auto* field = paragraph ? wxDynamicCast(paragraph->GetChildren().GetFirst()->GetData(), wxRichTextField)
                                : nullptr;
        return field ? field->GetFieldType() : wxString();
    };
    EXPECT_EQ("chapter", firstField(chapter.m_header));
    EXPECT_EQ("page-number", firstField(chapter.m_footer));
    settings.AddDefaultPageStyles(false);
    EXPECT_EQ(WXSIZEOF(styles), settings.m_pageStyles.size()) << "no style twice";

    // The title section is given Title Page. The first chapter is given Chapter First Page, with a
    // page number to start from, and repeats it for the sections after it. That is why the second
    // chapter's own layout stays disabled.
    settings.GuessSectionPageStyles(m_project);
    ASSERT_EQ(3u, settings.m_currentLayouts.size());
    EXPECT_EQ("Title Page", settings.m_currentLayouts[0].m_pageStyleName);
    EXPECT_EQ("Chapter First Page", settings.m_currentLayouts[1].m_pageStyleName);
    EXPECT_TRUE(settings.m_currentLayouts[1].m_repeatPageStyle);
    EXPECT_TRUE(settings.m_currentLayouts[1].m_usePageStartNumber);
    EXPECT_FALSE(settings.m_currentLayouts[2].m_enabled) << "later chapters follow on";
    EXPECT_TRUE(settings.SectionLayoutsChanged());

    // Page styles and section layouts are applied by separate calls, and each has its own
    // comparison. Both have to be true before and false afterwards; applying the styles alone
    // would leave the sections as they were.
    EXPECT_TRUE(settings.PageStylesDiffer(m_project));
    settings.ApplyPageStyles(m_project);
    settings.ApplySectionLayouts(m_project);
    EXPECT_FALSE(settings.PageStylesDiffer(m_project));
    EXPECT_FALSE(settings.SectionLayoutsChanged());
    // A fresh object can have these choices from nowhere but the project, so this shows that they
    // were stored. Now that sections have page styles, m_useExistingStyles turns true, the
    // opposite of the first reading.
    qbPrintOnDemandSettings reread;
    reread.LoadFromProject(m_project);
    EXPECT_TRUE(reread.m_useExistingStyles);
    EXPECT_EQ("Chapter First Page", reread.m_currentLayouts[1].m_pageStyleName);
}

// The wizard's book: chapters open on right-hand pages in the trim size chosen.
TEST_F(ODTBookBuildTest, APrintOnDemandBookStartsChaptersOnTheRightInItsTrimSize)
{
    ThreeSectionBookWithFields();
    qbPrintOnDemandSettings settings;
    // The wizard's steps in order: read the project, choose the size, make the standard styles,
    // guess which section starts which style, then write styles, layouts and configuration into
    // the project. The guess hands out style names, so the styles are made before it.
    settings.LoadFromProject(m_project);
    settings.m_configurationName = "Print";
    settings.m_pageSize.m_paperName = "(custom)";
    StringToDimension("6", "in", settings.m_pageSize.m_width);
    StringToDimension("9", "in", settings.m_pageSize.m_height);
    settings.m_pageSize.m_mirrorMargins = true;
    settings.AddDefaultPageStyles(false);
    settings.GuessSectionPageStyles(m_project);
    settings.ApplyPageStyles(m_project);
    settings.ApplySectionLayouts(m_project);
    settings.ApplyToConfiguration(m_project);
    // Mode 1 means manual page styles, in which the styles the sections name are used. In mode 0
    // one style would stand for every page, and chapters would not open on the right.
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
    // The build takes the configuration found in the project, since that is where
    // ApplyToConfiguration put the trim size and switched page styles on.
    qbBuildConfiguration* print = m_project.GetProjectData().m_configurations.FindConfiguration("Print");
    ASSERT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), print, nullptr, wxString(), false, nullptr, nullptr));
    const wxString book = m_project.GetBookFilePath(print, "odt");
    std::map<wxString, std::string> entries = ReadBookEntries(book);
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("style:page-usage=\"right\""));
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("style:name=\"Chapter_20_First_20_Page\""));
    EXPECT_NE(std::string::npos, entries["content.xml"].find("style:master-page-name=\"Chapter_20_First_20_Page\""));

    wxString pdf, message;
    // Without the programs the conversion has to fail in a way the user can act on: it returns
    // false, and the message names the package to install. That is checked before the rest is
    // skipped.
    if (FindFileInPath("soffice").empty() || FindFileInPath("pdfinfo").empty()) {
        EXPECT_FALSE(ConvertBookToPDF(book, pdf, message));
        EXPECT_NE(wxNOT_FOUND, message.Find("libreoffice-writer-nogui"));
        GTEST_SKIP() << "soffice or pdfinfo is not installed";
    }
    ASSERT_TRUE(ConvertBookToPDF(book, pdf, message)) << message;
    EXPECT_EQ(wxFileName(book).GetPath(), wxFileName(pdf).GetPath()) << "beside the book";
    std::string said;
    ASSERT_TRUE(Produce(FindFileInPath("pdfinfo").ToStdString(), {pdf.ToStdString()}, m_folder, pdf, said)) << said;
    double width = 0, height = 0;
    // The trim size again in points, 6 x 72 = 432 by 9 x 72 = 648, this time through the wizard's
    // settings and the program's own conversion.
    ASSERT_EQ(2, sscanf(said.c_str() + said.find("Page size:"), "Page size: %lf x %lf", &width, &height)) << said;
    EXPECT_NEAR(432.0, width, 0.5);
    EXPECT_NEAR(648.0, height, 0.5);
    // Chapters open on right-hand pages: each shows an odd page number, the second chapter 3, not 2,
    // because a blank left page comes between.
    ASSERT_TRUE(Produce(FindFileInPath("pdftotext").ToStdString(), {pdf.ToStdString(), "all.txt"}, m_folder,
                        m_folder + "/all.txt", said))
        << said;
    const std::vector<unsigned char> bytes = ReadBytes(m_folder + "/all.txt");
    const std::string words(bytes.begin(), bytes.end());
    // pdftotext gives the heading, the text, a blank line and then the number in the footer.
    // Matching them in one piece ties the number to its chapter, where a search for the number
    // alone could match another page.
    EXPECT_NE(std::string::npos, words.find("Chapter One\nWords.\n\n1\n")) << words;
    EXPECT_NE(std::string::npos, words.find("Chapter Two\nWords.\n\n3\n")) << words;
}

// The pages the book makes for itself: a generated title page and contents listing stand before
// the sections, each on a page of its own, unless the project has its own page of that kind; the
// listing leads to every section's start and comes with the advice to build a real one.
TEST_F(ODTBookBuildTest, GeneratedTitleAndContentsPagesComeFirstUnlessTheBookHasItsOwn)
{
    // The first four cases ask for the two generated pages in each combination. The last two ask
    // for both while the book has a section of its own whose guide type is title-page or toc: that
    // suppresses the generated page of the same kind and leaves the other.
    const struct
    {
        const char* what;
        bool titlePage;
        bool contents;
        const char* ownPage;
        bool expectTitle;
        bool expectContents;
    } cases[] = {
        {"nothing asked", false, false, "", false, false},
        {"a title page", true, false, "", true, false},
        {"a contents listing", false, true, "", false, true},
        {"both", true, true, "", true, true},
        {"the book's own title page", true, true, "title-page", false, true},
        {"the book's own contents page", true, true, "toc", true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The cases share the fixture's project, so what the one before left has to go: old
        // sections would appear in the book again, and an old tip would be counted a second time
        // below.
        m_project.GetContentFolder()->DeleteChildren(0);
        m_project.GetAllBuildMessages().Clear();
        m_project.GetBuildMessages().Clear();
        // An empty string means that the book has no page of its own. One that it does have is
        // stored before the others and so becomes the first section, which the search for the
        // first heading takes into account.
        if (*test.ownPage) {
            qbTextSectionScrap* own = Store("Our Own Page", [](wxRichTextBuffer& buffer) {
                Append(buffer, "Written by hand.", "Normal");
            });
            own->GetSectionProperties()->m_guideType = test.ownPage;
        }
        const long arrival = Store("Arrival", [](wxRichTextBuffer& b) { Append(b, "At the gate.", "Normal"); })->GetId();
        const long leaving = Store("Leaving", [](wxRichTextBuffer& b) { Append(b, "Out again.", "Normal"); })->GetId();
        // The draft stays in the project although its tag keeps it out of the book, to show that
        // the contents listing follows the build and not the folder.
        qbTextSectionScrap* draft = Store("Draft", [](wxRichTextBuffer& b) { Append(b, "Not yet.", "Normal"); });
        draft->GetSectionProperties()->m_sectionTags = "draft";
        m_configuration.SetString("Exclude sections matching tags", "draft");
        m_configuration.SetBool("Generate title page", test.titlePage);
        m_configuration.SetBool("Generate table of contents", test.contents);
        m_configuration.SetBool("Special table of contents formatting", true);
        ASSERT_TRUE(Compile());
        const std::string content = ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"))["content.xml"];

        // The author's name comes from the metadata and occurs in none of the sections, so finding
        // it means that there is a generated title page.
        const size_t author = content.find(">Ann Lee</text:");
        const size_t listing = content.find("<text:bookmark text:name=\"tableofcontents\"/>Table of Contents");
        // Section titles may stand in the contents listing as well. The closing tag of a heading
        // picks out the section itself, so the order of title page, listing and first section can
        // be told from the three positions.
        const size_t firstSection = content.find(*test.ownPage ? ">Our Own Page</text:h>" : ">Arrival</text:h>");
        ASSERT_NE(std::string::npos, firstSection) << content;
        EXPECT_EQ(test.expectTitle, author != std::string::npos) << content;
        EXPECT_EQ(test.expectContents, listing != std::string::npos) << content;
        if (test.expectTitle)
            EXPECT_LT(author, firstSection);
        if (test.expectTitle && test.expectContents)
            EXPECT_LT(author, listing) << "the title page comes before the contents";
        if (test.expectContents) {
            EXPECT_LT(listing, firstSection);
            // The listing leads to the bookmark at the start of each section, the same one that
            // links to a whole section use.
            for (const long id : {arrival, leaving})
                EXPECT_NE(std::string::npos,
                          content.find(wxString::Format("xlink:href=\"#uniquesectionbmk_%ld\"", id).ToStdString()))
                    << id;
            // The closing quote is part of the search. Without it an id of 12 would also match a
            // link to section 123.
            EXPECT_EQ(std::string::npos,
                      content.find(wxString::Format("#uniquesectionbmk_%ld\"", static_cast<long>(draft->GetId()))
                                       .ToStdString()))
                << "a section the build leaves out is not listed";
        }

        // Counts the tip that accompanies a generated listing: one when the book made the listing,
        // none when it was not asked for or the book has its own. The untranslated text is
        // compared, so the language in which messages are shown does not matter.
        int advice = 0;
        const ebEpubErrors& messages = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            if (messages.Item(i).GetUntranslatedText().EndsWith(
                    "consider creating an advanced table of contents to add a better TOC page.")) {
                ++advice;
                EXPECT_EQ(ebEpubError::Tip, messages.Item(i).GetSeverity());
            }
        EXPECT_EQ(test.expectContents ? 1 : 0, advice);
    }

    // Each generated page, and each section after them, is a page of its own in LibreOffice.
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdfinfo = FindFileInPath("pdfinfo");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdfinfo.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or poppler-utils is not installed (scripts/setup-deps.sh installs them)";
    // The last case left a contents page of the book's own in the project, which would suppress
    // the generated one, so the book is set up again without it. Title page, contents listing and
    // two sections make the four pages expected.
    m_project.GetContentFolder()->DeleteChildren(0);
    Store("Arrival", [](wxRichTextBuffer& b) { Append(b, "At the gate.", "Normal"); });
    Store("Leaving", [](wxRichTextBuffer& b) { Append(b, "Out again.", "Normal"); });
    m_configuration.SetBool("Generate title page", true);
    m_configuration.SetBool("Generate table of contents", true);
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    const wxString pdf = m_folder + "/out/" + wxFileName(book).GetName() + ".pdf";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, pdf, said))
        << said;
    ASSERT_TRUE(Produce(pdfinfo.ToStdString(), {pdf.ToStdString()}, m_folder, pdf, said)) << said;
    EXPECT_NE(std::string::npos, said.find("Pages:           4")) << said;
    const char* const firstWords[] = {"Garden Walks", "Table of Contents", "Arrival", "Leaving"};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const wxString text = m_folder + wxString::Format("/page%d.txt", page);
        const std::string number = std::to_string(page);
        ASSERT_TRUE(Produce(pdftotext.ToStdString(),
                            {"-f", number, "-l", number, pdf.ToStdString(), text.ToStdString()}, m_folder, text, said))
            << said;
        const std::vector<unsigned char> bytes = ReadBytes(text);
        const std::string words(bytes.begin(), bytes.end());
        // The expected words have to stand at the first character that is not white space, so
        // nothing may be printed above them on the page.
        EXPECT_EQ(words.find_first_not_of(" \n\f"), words.find(firstWords[page - 1])) << words;
    }
}

// The page style the program chooses by itself when the project leaves page styles to it, and the
// section it starts on.
TEST_F(ODTBookBuildTest, TheAutomaticMainPageStyleStartsOnTheFirstNumberedSection)
{
    RegisterFieldTemplates(m_templates);
    m_templates.BuildIndex();
    // Made once for the whole table: the cases change guide types and the project's settings, not
    // the text. They call CreateMainPageStyle directly and read the state it fills, so no book has
    // to be compiled for them.
    qbTextSectionScrap* sections[3] = {
        Store("Title", [](wxRichTextBuffer& b) { Append(b, "Words.", "Normal"); }),
        Store("Chapter One", [](wxRichTextBuffer& b) { Append(b, "Words.", "Normal"); }),
        Store("Chapter Two", [](wxRichTextBuffer& b) { Append(b, "Words.", "Normal"); }),
    };
    // Mode 2 lets the program choose the page style; modes 0 and 1 make none here. Header 1 is a
    // running header and 2 the book title, and footer 1 is a page number. Start mode 1 takes the
    // section named by id, and 0 the first one that is not a title or contents page. So title-page
    // on section 0 moves the start to section 1, while text leaves it on section 0.
    const struct
    {
        const char* what;
        int mode;
        int header;
        int footer;
        int startMode;
        int startAt;       // the section the project names, -1 for an id of nothing
        const char* guide; // guide type given to the first section
        int expected;      // the section the style starts on, -1 for no style
    } cases[] = {
        {"manual page styles", 1, 0, 1, 0, 0, "", -1},
        {"basic page styles", 0, 1, 1, 0, 0, "", -1},
        {"the first document of Content", 2, 0, 1, 0, 0, "", 0},
        {"after the title page", 2, 0, 1, 0, 0, "title-page", 1},
        {"after the contents page", 2, 0, 1, 0, 0, "toc", 1},
        {"the main text", 2, 0, 1, 0, 0, "text", 0},
        {"the section the project names", 2, 0, 1, 1, 2, "", 2},
        {"a section that is gone", 2, 0, 1, 1, -1, "", -1},
        {"with a running header", 2, 1, 1, 0, 0, "", 0},
        {"with the book title in the header", 2, 2, 0, 0, 0, "title-page", 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Guide types set by the case before have to go, or its title page would move the start in
        // this one.
        for (qbTextSectionScrap* section : sections)
            section->GetSectionProperties()->m_guideType.clear();
        sections[0]->GetSectionProperties()->m_guideType = test.guide;
        qbPageLayoutSettings& settings = m_project.GetProjectData().m_pageLayoutSettings;
        settings.m_layoutMode = test.mode;
        settings.m_autoHeaderStyle = test.header;
        settings.m_autoFooterStyle = test.footer;
        settings.m_numberingStartMode = test.startMode;
        // The id 99999 belongs to none of the three sections and stands for one that has been
        // deleted. The case expects no style at all then, and not one that starts somewhere else.
        settings.m_numberingStartId = test.startAt < 0 ? 99999 : sections[test.startAt]->GetId();

        qbODTExportState state;
        // The result is true even when there is nothing to do: manual and basic page styles and a
        // missing start section leave the state empty without counting as failures. Whether a
        // style was made can be told from the lists alone.
        EXPECT_TRUE(CreateMainPageStyle(state, m_project, m_configuration));
        if (test.expected < 0) {
            EXPECT_TRUE(state.m_masterPageStyles.empty());
            EXPECT_TRUE(state.m_pageStyleDocumentIds.empty());
            continue;
        }
        const long first = sections[test.expected]->GetId();
        EXPECT_EQ(first, state.m_restartNumberingId);
        // A header calls for a second style, because the opening page goes without one. With no
        // header the main style serves the opening page as well.
        ASSERT_EQ(test.header ? 2u : 1u, state.m_masterPageStyles.size());
        const wxRichTextMasterPageStyle& main = state.m_masterPageStyles[0];
        EXPECT_EQ("Main Page Style", main.m_name);
        EXPECT_EQ(test.header != 0, main.m_pageLayout.m_header.m_enabled);
        EXPECT_EQ(test.footer != 0, main.m_pageLayout.m_footer.m_enabled);
        if (test.footer == 1)
            EXPECT_EQ("page-number", FirstFieldType(main.m_footer));
        if (test.header == 2)
            EXPECT_EQ("Garden Walks", main.m_header.GetText().Trim());
        // The ids and the names are parallel lists: entry 0 of one belongs to entry 0 of the
        // other. One entry is enough, since the pages after the section carry on with the style it
        // started.
        ASSERT_EQ(1u, state.m_pageStyleDocumentIds.size());
        EXPECT_EQ(first, state.m_pageStyleDocumentIds[0]);
        if (!test.header) {
            EXPECT_EQ("Main Page Style", state.m_pageStyleNames[0]);
            continue;
        }
        // A chapter's opening page has no running header; the pages after it do.
        const wxRichTextMasterPageStyle& opening = state.m_masterPageStyles[1];
        EXPECT_EQ("Main Page Style First Page", opening.m_name);
        EXPECT_EQ("Main Page Style First Page", state.m_pageStyleNames[0]);
        // The section starts the first-page style, and this name hands over to the main style when
        // the text runs on to another page. The footer is the same in both, so an opening page
        // keeps its number while it goes without the header.
        EXPECT_EQ("Main Page Style", opening.m_nextStyleName);
        EXPECT_FALSE(opening.m_pageLayout.m_header.m_enabled);
        EXPECT_EQ(0u, opening.m_header.GetChildCount());
        EXPECT_EQ(main.m_pageLayout.m_footer.m_enabled, opening.m_pageLayout.m_footer.m_enabled);
    }

    // In the book LibreOffice prints, the first chapter's opening page shows no header and the
    // page after it does; page numbers start at the first chapter.
    qbPageLayoutSettings& settings = m_project.GetProjectData().m_pageLayoutSettings;
    // Back to the defaults, in which the program chooses the page style, as the master page names
    // checked below show. Just the header and footer are set: the book title above and the page
    // number below.
    settings = qbPageLayoutSettings();
    settings.m_autoHeaderStyle = 2;
    settings.m_autoFooterStyle = 1;
    for (qbTextSectionScrap* section : sections)
        section->GetSectionProperties()->m_guideType.clear();
    sections[0]->GetSectionProperties()->m_guideType = "title-page";
    m_configuration.SetBool("Use page styles", true);
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    std::map<wxString, std::string> entries = ReadBookEntries(book);
    EXPECT_NE(std::string::npos, entries["content.xml"].find(
                                     "style:master-page-name=\"Main_20_Page_20_Style_20_First_20_Page\""));
    EXPECT_NE(std::string::npos,
              entries["styles.xml"].find("style:next-style-name=\"Main_20_Page_20_Style\""));
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("style:page-layout-name=\"pm"));

    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or poppler-utils is not installed (scripts/setup-deps.sh installs them)";
    // A chapter long enough for a second page.
    qbTextSectionScrap* longer = sections[1];
    // Filled by hand because Store would add a fourth section, while here the text of the second
    // one is replaced. The heading goes in again since the new text takes the place of the whole
    // section.
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    Append(buffer, "Chapter One", "Heading 1");
    for (int i = 0; i < 80; ++i)
        Append(buffer, "A paragraph of the long first chapter.", "Normal");
    buffer.UpdateRanges();
    longer->StoreFromBuffer(buffer);
    ASSERT_TRUE(Compile());
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    const wxString pdf = m_folder + "/out/" + wxFileName(book).GetName() + ".pdf";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, pdf, said))
        << said;
    // The lambda returns the page's text, so it uses EXPECT: a fatal ASSERT can be used only in a
    // function that returns nothing.
    auto pageText = [&](int page) {
        const wxString text = m_folder + wxString::Format("/main%d.txt", page);
        const std::string number = std::to_string(page);
        EXPECT_TRUE(Produce(pdftotext.ToStdString(),
                            {"-f", number, "-l", number, pdf.ToStdString(), text.ToStdString()}, m_folder, text, said))
            << said;
        const std::vector<unsigned char> bytes = ReadBytes(text);
        return std::string(bytes.begin(), bytes.end());
    };
    // Page 1 of the PDF is the title page, so the chapter opens on page 2 and runs on to page 3.
    // Its numbering starts with the chapter, so these two pages show 1 and 2.
    const std::string opening = pageText(2);
    const std::string following = pageText(3);
    // The heading has to be the first thing on the page; a header with the book title would stand
    // in front of it, as it does on the page that follows.
    EXPECT_EQ(opening.find_first_not_of(" \n\f"), opening.find("Chapter One"))
        << "no running header on the opening page: " << opening;
    EXPECT_NE(std::string::npos, opening.find("\n1\n")) << opening;
    EXPECT_EQ(following.find_first_not_of(" \n\f"), following.find("Garden Walks")) << following;
    EXPECT_NE(std::string::npos, following.find("\n2\n")) << following;
}

// Dates keep the format of their fields in the word processor, in the text and in a footer, each
// part of the package declaring the data style it names.
TEST_F(ODTBookBuildTest, DateFieldsKeepTheirFormatInTheTextAndInTheFooter)
{
    RegisterFieldTemplates(m_templates);
    m_templates.BuildIndex();
    m_configuration.SetBool("Use page styles", true);
    m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 0;
    // A static date with a fixed value, so the words do not depend on the day the test runs: day,
    // month name and year give 25 February 2012.
    const std::vector<std::pair<wxString, wxString>> date = {{"Field-Date", "2012-02-25 22:10:30"},
                                                                {"Field-Date format", "$day$ $month-name$ $year$"},
                                                                {"Field-Date mode", "Static"}};
    wxRichTextMasterPageStyle style;
    style.m_name = "Dated";
    style.m_pageLayout.m_footer.m_enabled = true;
    style.m_footer.DeleteChildren();
    // The same field goes into the footer here and into the text below. Page styles with their
    // footers are written to styles.xml and sections to content.xml, so both parts have to declare
    // the format.
    AppendFieldOfKind(Append(style.m_footer, "", "Normal"), "date", date);
    m_project.GetProjectData().m_pageStyles.Add(style);
    Store("Arrival", [&date](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "Written on ", "Normal");
        AppendFieldOfKind(paragraph, "date", date);
    });
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    std::map<wxString, std::string> entries = ReadBookEntries(book);
    for (const char* part : {"content.xml", "styles.xml"}) {
        SCOPED_TRACE(part);
        const std::string& xml = entries[part];
        // The Static mode comes out as a fixed date, which the word processor does not replace by
        // today's. The day is the first piece of the format and so the first element of the data
        // style.
        EXPECT_NE(std::string::npos, xml.find("<text:date style:data-style-name=\"N1\" text:fixed=\"true\"")) << xml;
        EXPECT_NE(std::string::npos, xml.find("<number:date-style style:name=\"N1\"><number:day/>")) << xml;
    }

    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or poppler-utils is not installed (scripts/setup-deps.sh installs them)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    const wxString pdf = m_folder + "/out/" + wxFileName(book).GetName() + ".pdf";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "pdf", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, pdf, said))
        << said;
    ASSERT_TRUE(Produce(pdftotext.ToStdString(), {pdf.ToStdString(), "dates.txt"}, m_folder, m_folder + "/dates.txt",
                        said))
        << said;
    const std::vector<unsigned char> bytes = ReadBytes(m_folder + "/dates.txt");
    const std::string words(bytes.begin(), bytes.end());
    EXPECT_NE(std::string::npos, words.find("Written on 25 February 2012")) << words;
    // The first and the last occurrence differ only if there are at least two. With none, both
    // searches give npos, and the check fails as well.
    EXPECT_NE(words.find("25 February 2012"), words.rfind("25 February 2012")) << "and in the footer: " << words;
}

// The configuration's formatting choices reach the OpenDocument book: an optimised style sheet leaves
// out what the book does not use, fonts grow by the adjustment, tables keep together; LibreOffice
// still prints it.
TEST_F(ODTBookBuildTest, TheConfigurationsFormattingChoicesShapeTheBook)
{
    wxRichTextStyleSheet* garden = m_project.GetProjectData().m_styleSheets.FindSheet("Garden");
    ASSERT_NE(nullptr, garden);
    // A style that no paragraph uses. The first build, without the option, has to contain it;
    // otherwise its absence from the second would prove nothing.
    auto* unused = new wxRichTextParagraphStyleDefinition("Never Used");
    wxRichTextAttr large;
    large.SetFontPointSize(20);
    unused->SetStyle(large);
    garden->AddParagraphStyle(unused);
    Store("Beds", [](wxRichTextBuffer& buffer) {
        Append(buffer, "Roses and tulips.", "Normal");
        AppendTable(buffer, 1, 2, {"Roses", "Tulips"});
    });
    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    // The entries are held in memory, so they stay as they are when the next build replaces the
    // file at the same path.
    std::map<wxString, std::string> plain = ReadBookEntries(book);
    EXPECT_NE(std::string::npos, plain["styles.xml"].find("Never_20_Used"));

    m_configuration.SetBool("Optimize style sheet", true);
    m_configuration.SetString("Font size adjustment", "2");
    m_configuration.SetBool("Avoid breaks in tables", true);
    ASSERT_TRUE(Compile());
    std::map<wxString, std::string> shaped = ReadBookEntries(book);
    EXPECT_EQ(std::string::npos, shaped["styles.xml"].find("Never_20_Used"));
    // Optimising must not go too far: Normal is used by the section and has to stay.
    EXPECT_NE(std::string::npos, shaped["styles.xml"].find("style:name=\"Normal\""));
    EXPECT_NE(std::string::npos, shaped["styles.xml"].find("fo:font-size=\"14pt\"")) << "12 points and 2 more";
    EXPECT_NE(std::string::npos, shaped["content.xml"].find("style:may-break-between-rows=\"false\""));
    EXPECT_NE(std::string::npos, shaped["content.xml"].find("style:column-width=")) << "widths are estimated";
    // The handler keeps track of the styles in use while an optimised build runs. Afterwards it
    // has to count a style as used again, even this one; a list left behind would drop styles from
    // the next document written.
    EXPECT_TRUE(wxRichTextODTHandler::IsStyleUsed("Never Used")) << "tracking ends with the build";

    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    std::string said;
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "txt", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, m_folder + "/out/" + wxFileName(book).GetName() + ".txt", said))
        << said;
    const std::vector<unsigned char> text = ReadBytes(m_folder + "/out/" + wxFileName(book).GetName() + ".txt");
    const std::string words(text.begin(), text.end());
    EXPECT_NE(std::string::npos, words.find("Roses and tulips.")) << words;
}

// The configuration decides whether the page layout's line numbering is printed, which styles are
// never hyphenated, and how pictures with transparency and pictures with names are written.
TEST_F(ODTBookBuildTest, LineNumbersHyphenationAndPictureNamesFollowTheConfiguration)
{
    // The image handlers have to be there before the picture can be packed as PNG below.
    wxInitAllImageHandlers();
    // The project's switch is off and its interval is 5. The second build prints line numbers all
    // the same, in steps of 5: the configuration decides whether they are printed, and the project
    // how.
    m_project.GetProjectData().m_lineNumberingSettings.m_enabled = false;
    m_project.GetProjectData().m_lineNumberingSettings.m_interval = 5;
    Store("Beds", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "Roses:", "Normal");
        wxImage picture(32, 32);
        // Adds an alpha channel, which the loops set to 0, fully transparent. Without transparency
        // the option to flatten pictures would have nothing to do.
        picture.InitAlpha();
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                picture.SetAlpha(x, y, 0);
        wxRichTextImageBlock block;
        ASSERT_TRUE(block.MakeImageBlock(picture, wxBITMAP_TYPE_PNG, 80));
        auto* image = new wxRichTextImage(block, paragraph);
        image->GetProperties().SetProperty("Name", wxString("rose bed.png"));
        // The paragraph takes ownership of the image.
        paragraph->AppendChild(image);
    });
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    // Cuts out one style, from its display name to its closing tag, so that hyphenation in a later
    // style does not count. A style that is not there gives false, which is why the second build
    // also checks Heading 1 for true.
    const auto hyphenates = [](const std::string& styles, const std::string& name) {
        const size_t at = styles.find("style:display-name=\"" + name + "\"");
        return at != std::string::npos &&
               styles.substr(at, styles.find("</style:style>", at) - at).find("fo:hyphenate=\"true\"") !=
                   std::string::npos;
    };
    // The map is sorted, so this is the first picture by name; the result is an empty string if
    // the book has none. The name it gives shows both how the picture is called and in which
    // format it was written.
    const auto pictureEntry = [](const std::map<wxString, std::string>& entries) {
        for (const auto& entry : entries)
            if (entry.first.StartsWith("Pictures/"))
                return entry.first;
        return wxString();
    };

    // With (none) the picture keeps its transparency, which PNG can hold and JPEG cannot. The name
    // in the picture's properties plays no part until the option below is set, so the entry is
    // called Image1.png.
    m_configuration.SetString("Flatten images", "(none)");
    ASSERT_TRUE(Compile());
    std::map<wxString, std::string> plain = ReadBookEntries(book);
    EXPECT_EQ(std::string::npos, plain["styles.xml"].find("text:linenumbering-configuration"))
        << "off unless the configuration prints line numbers";
    EXPECT_FALSE(hyphenates(plain["styles.xml"], "Heading 1")) << "headings are not hyphenated by default";
    EXPECT_TRUE(hyphenates(plain["styles.xml"], "Normal"));
    EXPECT_EQ("Pictures/Image1.png", pictureEntry(plain)) << "a picture with transparency is kept as it is";

    m_configuration.SetBool("Line numbering", true);
    // This list replaces the default and does not add to it: Normal is no longer hyphenated and
    // Heading 1 now is, the reverse of the first build.
    m_configuration.SetString("Styles suppressing hyphenation", "Normal");
    m_configuration.SetString("Flatten images", "White");
    // The name rose bed.png becomes rose_bed.jpg: the space turns into an underscore, and the
    // extension follows the format written and not the one in the name.
    m_configuration.SetBool("Use specified image file names", true);
    ASSERT_TRUE(Compile());
    std::map<wxString, std::string> chosen = ReadBookEntries(book);
    EXPECT_NE(std::string::npos, chosen["styles.xml"].find("text:increment=\"5\"")) << chosen["styles.xml"];
    EXPECT_TRUE(hyphenates(chosen["styles.xml"], "Heading 1"));
    EXPECT_FALSE(hyphenates(chosen["styles.xml"], "Normal"));
    EXPECT_EQ("Pictures/rose_bed.jpg", pictureEntry(chosen)) << "flattened, it may become JPEG";
}

// Cross-references are the word processor's own references while the configuration asks for
// special formatting, plain links otherwise; the build leaves the templates' options as it found them.
TEST_F(ODTBookBuildTest, CrossReferencesFollowTheConfigurationForTheBuildOnly)
{
    RegisterFieldTemplates(m_templates);
    m_templates.BuildIndex();
    Store("Arrival", [](wxRichTextBuffer& buffer) {
        // The marked paragraph stands before the reference, which is why the field's value says
        // above. The field names its target as #map, the Id set here.
        wxRichTextParagraph* mark = Append(buffer, "The map.", "Normal");
        mark->GetProperties().SetProperty("Id", wxString("map"));
        AppendFieldOfKind(Append(buffer, "See ", "Normal"), "cross-ref",
                          {{"Field-Type", "Bookmark"},
                           {"Field-Format", "Above/below"},
                           {"Field-Link", "#map"},
                           {"Field-Value", "above"}});
    });
    // Both builds use this one template, so an option left on it by the first would change the
    // second. After each build neither property may be there.
    wxRichTextSpecialObjectTemplate* crossRef = m_templates.FindTemplate("cross-ref");
    ASSERT_NE(nullptr, crossRef);
    for (const bool special : {true, false}) {
        SCOPED_TRACE(special);
        m_configuration.SetBool("Special cross-reference formatting", special);
        ASSERT_TRUE(Compile());
        const std::string content = ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"))["content.xml"];
        EXPECT_EQ(special, content.find("<text:bookmark-ref") != std::string::npos) << content;
        EXPECT_NE(std::string::npos, content.find("above")) << content;
        // The field makes its own link or reference: one link, never one inside another.
        const size_t reference = content.find("See ");
        ASSERT_NE(std::string::npos, reference) << content;
        // The slice runs from See to the end of its paragraph and is compared as a whole, so
        // anything extra around or inside the reference shows. The field's format, Above/below,
        // comes out as the reference format direction.
        const std::string field = content.substr(reference, content.find("</text:p>", reference) - reference);
        EXPECT_EQ(special ? "See <text:bookmark-ref text:reference-format=\"direction\" text:ref-name=\"map\">above"
                            "</text:bookmark-ref>"
                          : "See <text:a xlink:type=\"simple\" xlink:href=\"#map\">above</text:a>",
                  field);
        EXPECT_EQ(nullptr, crossRef->GetOptions().FindProperty("NoSpecialFormatting"));
        EXPECT_EQ(nullptr, crossRef->GetOptions().FindProperty("NoURLs"));
    }
}

// The book's headings are numbered by the project's outline style; a project without one has the
// plain outline, which numbers nothing.
TEST_F(ODTBookBuildTest, TheProjectsOutlineStyleNumbersTheBooksHeadings)
{
    Store("Arrival", [](wxRichTextBuffer& buffer) { Append(buffer, "At the gate.", "Normal"); });
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    // With no outline style in the project the document still declares one, named Outline. The
    // number format of its first level is empty, so headings print without numbers.
    ASSERT_TRUE(Compile());
    std::string styles = ReadBookEntries(book)["styles.xml"];
    EXPECT_NE(std::string::npos, styles.find("<text:outline-style style:name=\"Outline\"><text:outline-level-style "
                                             "text:level=\"1\" style:num-format=\"\">"))
        << styles;

    wxRichTextOutlineStyle chapters;
    chapters.m_name = "Chapters";
    // Items count from 0, so item 0 is level 1, the level of Heading 1. Arabic numbers followed by
    // a full stop come out as num-format 1 and a full stop as num-suffix.
    chapters.GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
    chapters.GetItem(0).m_separatorAfter = ".";
    // The first build gave the project the plain outline it numbers with.
    m_project.GetProjectData().m_outlineStyles.Clear();
    m_project.GetProjectData().m_outlineStyles.AddOutlineStyle(chapters);
    // Numbered by the project before the build, the heading stays a heading for the outline style
    // to number, not a list item.
    m_project.GetProjectData().m_outlineStyles.m_autoNumbering = true;
    ASSERT_TRUE(Compile());
    const std::string content = ReadBookEntries(book)["content.xml"];
    // The heading has to stand directly at the start of the document's text. As a list item it
    // would be wrapped in a list element, which the next check rules out for the whole content.
    EXPECT_NE(std::string::npos, content.find("<office:text><text:h text:style-name=\"P1\" text:outline-level=\"1\">"
                                              "Arrival</text:h>"))
        << content;
    EXPECT_EQ(std::string::npos, content.find("<text:list")) << content;
    styles = ReadBookEntries(book)["styles.xml"];
    EXPECT_NE(std::string::npos, styles.find("<text:outline-style style:name=\"Chapters\"><text:outline-level-style "
                                             "text:level=\"1\" style:num-suffix=\".\" style:num-format=\"1\">"))
        << styles;
    EXPECT_NE(std::string::npos, styles.find("style:display-name=\"Heading 1\" style:family=\"paragraph\" "
                                             "style:parent-style-name=\"Standard\" style:default-outline-level=\"1\""))
        << styles;
    // The project's own style is enough, so the build must not add the plain outline beside it as
    // it did the first time.
    EXPECT_EQ(1u, m_project.GetProjectData().m_outlineStyles.GetCount());
}

// Drawings come into the book as frames of the forms the configuration chooses; formulas of every
// section are objects of the one package.
TEST_F(ODTBookBuildTest, DrawingsComeIntoTheBookInTheFormsTheConfigurationChooses)
{
    auto* drawings = new wxRichTextDrawingObjectTemplate;
    m_templates.Add(drawings);
    m_templates.BuildIndex();
    const wxString svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"48\"><rect width=\"96\" "
                         "height=\"48\"/></svg>";
    const wxString mathML = "<math><mi>r</mi></math>";
    // Both sections hold the same formula and drawing. If numbering began again with each section,
    // the files of the second would take the names of the first; Object1 and Object2 show that it
    // runs through the whole book.
    for (const char* title : {"Circles", "Squares"})
        Store(title, [&](wxRichTextBuffer& buffer) {
            AppendDrawing(Append(buffer, "The figure: ", "Normal"), *drawings, mathML, svg, true);
        });
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    // Conversion is switched off so that the bitmaps keep the .png names the table expects.
    m_configuration.SetString("Convert images to JPEG", "None");
    // An empty choice writes all three forms of a drawing: a formula object, an SVG picture and a
    // bitmap. The pictures share one counter, so the first drawing takes Image1.svg and Image2.png
    // and the second Image3.svg and Image4.png. With a single form chosen, the two drawings take
    // Image1 and Image2.
    const struct
    {
        const char* formats;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"", {"Object1/content.xml", "Object2/content.xml", "Pictures/Image1.svg", "Pictures/Image2.png",
              "Pictures/Image3.svg", "Pictures/Image4.png"}, {}},
        {"bitmap", {"Pictures/Image1.png", "Pictures/Image2.png"}, {"Object1/content.xml", "Pictures/Image1.svg"}},
        {"svg", {"Pictures/Image1.svg", "Pictures/Image2.svg"}, {"Object1/content.xml", "Pictures/Image1.png"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.formats);
        m_configuration.SetString("Drawing object formats", test.formats);
        ASSERT_TRUE(Compile());
        std::map<wxString, std::string> entries = ReadBookEntries(book);
        for (const std::string& name : test.present)
            EXPECT_EQ(1u, entries.count(name)) << name;
        for (const std::string& name : test.absent)
            EXPECT_EQ(0u, entries.count(name)) << name;
        const std::string& content = entries["content.xml"];
        EXPECT_NE(std::string::npos, content.find("Drawing1")) << content;
        EXPECT_NE(std::string::npos, content.find("Drawing2")) << content;
        // An OpenDocument package has to list its files in the manifest. The quotes are part of
        // the search so that the full path is matched and not a piece of a longer one.
        for (const std::string& name : test.present)
            EXPECT_NE(std::string::npos, entries["META-INF/manifest.xml"].find("\"" + name + "\""))
                << name << "\n" << entries["META-INF/manifest.xml"];
    }
}

// A fixed-layout book's styles are sized for its pixel pages: in the printed document they take the
// text width of the paper (6 x 9 inches, 2 cm margins: 11.24 cm for 1000 pixels at 96 dpi, a factor
// of 0.4248), and the configuration's font pixel scale on top. A book without fixed-layout pages
// keeps its sizes.
TEST_F(ODTBookBuildTest, AFixedLayoutBooksStylesAreScaledToThePrintedPage)
{
    wxRichTextStyleSheet& sheet = *m_project.GetProjectData().m_styleSheets.FindSheet("Garden");
    // One size in points and one in pixels, since they are converted differently. 24 points x
    // 0.4248 is 10.2, written as 10pt. 20 pixels at 96 dpi are 15 points, and 15 x 0.4248 is 6.4,
    // written as 6pt.
    sheet.FindParagraphStyle("Normal")->GetStyle().SetFontPointSize(24);
    auto* caption = new wxRichTextCharacterStyleDefinition("Caption Pixels");
    caption->GetStyle().SetFontPixelSize(20);
    sheet.AddCharacterStyle(caption);
    m_configuration.SetString("Paper size", "(custom)");
    m_configuration.SetString("Custom paper width", "6in");
    m_configuration.SetString("Custom paper height", "9in");
    // Two side margins of 20 mm leave 152.4 - 40 = 112.4 mm for the text. The page's 1000 pixels
    // at 96 dpi are 264.6 mm wide, and 112.4 / 264.6 gives the factor 0.4248.
    m_configuration.SetMargins(20, 20, 20, 20);
    m_configuration.SetString("Page width", "1000");
    m_configuration.SetLong("Dots per inch", 96);
    Store("Arrival", [](wxRichTextBuffer& buffer) { Append(buffer, "At the gate.", "Normal"); });
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    // Finds the style by its display name and reads the next font size after it; 14 skips the
    // attribute's name, equals sign and opening quote. If the style is not there or no size
    // follows, the result is an empty string, which is what the cases without scaling expect for
    // Caption Pixels.
    const auto sizeOf = [&](const char* style) {
        const std::string styles = ReadBookEntries(book)["styles.xml"];
        const size_t at = styles.find(std::string("style:display-name=\"") + style + "\"");
        const size_t size = styles.find("fo:font-size=\"", at);
        return at == std::string::npos || size == std::string::npos
                   ? std::string()
                   : styles.substr(size + 14, styles.find('"', size + 14) - size - 14);
    };
    // The font pixel scale goes in before rounding: 24 x 0.4248 x 2 is 20.4, so 20pt, and 15 x
    // 0.4248 x 2 is 12.7, so 13pt, which is more than twice the 6pt of the case before.
    const struct
    {
        const char* what;
        bool fixedLayoutPage;
        bool pageLeftOut;
        double fontPixelScale;
        const char* normal;
        const char* caption;
    } cases[] = {
        // Pixel sizes have no place in the document; scaled, they become points.
        {"no fixed-layout page", false, false, 1.0, "24pt", ""},
        {"a fixed-layout page left out of OpenDocument", true, true, 1.0, "24pt", ""},
        {"a fixed-layout page", true, false, 1.0, "10pt", "6pt"},
        {"with a font pixel scale of 2", true, false, 2.0, "20pt", "13pt"},
        {"an impossible font pixel scale counts as 1", true, false, -3.0, "10pt", "6pt"},
    };
    qbFixedLayoutDocument* page = nullptr;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The page is added by the first case that needs it and stays for the rest, so the case
        // without a fixed-layout page has to come first in the table.
        if (test.fixedLayoutPage && !page) {
            page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), "Page One");
            page->SetLoaded(true);
        }
        if (page) {
            ASSERT_NE(nullptr, page->GetSectionProperties());
            // The page is reused, so the exclusion is cleared for each case. Left in place from
            // the second one, it would keep the scaling switched off in those that follow.
            page->GetSectionProperties()->m_excludedFormats.Clear();
            if (test.pageLeftOut)
                page->GetSectionProperties()->m_excludedFormats.Add("ODT");
        }
        m_configuration.SetDouble("Font pixel scale", test.fontPixelScale);
        ASSERT_TRUE(Compile());
        EXPECT_EQ(test.normal, sizeOf("Normal"));
        EXPECT_EQ(test.caption, sizeOf("Caption Pixels"));
        // If a build changed the sizes in the project's sheet, they would shrink again with each
        // further build.
        EXPECT_EQ(24, sheet.FindParagraphStyle("Normal")->GetStyle().GetFontSize()) << "the project's sheet stays";
    }
}

// A fixed-layout page's text boxes follow the text sections on a page of their own, top to bottom,
// each as wide on paper as the page's pixels make it (1.124 tenths of a millimetre a pixel here).
TEST_F(ODTBookBuildTest, AFixedLayoutPagesTextBoxesComeOnAPageOfTheirOwnAtThePrintedScale)
{
    m_configuration.SetString("Paper size", "(custom)");
    m_configuration.SetString("Custom paper width", "6in");
    m_configuration.SetString("Custom paper height", "9in");
    m_configuration.SetMargins(20, 20, 20, 20);
    m_configuration.SetString("Page width", "1000");
    m_configuration.SetLong("Dots per inch", 96);
    Store("Arrival", [](wxRichTextBuffer& buffer) { Append(buffer, "At the gate.", "Normal"); });
    auto* page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), "Page One");
    page->SetLoaded(true);
    // The page is as wide as the configuration's Page width, so its 1000 pixels take the 112.4 mm
    // between the margins: 1.124 tenths of a millimetre for each pixel.
    page->SetPageSize(wxSize(1000, 1400));
    const auto fill = [](qbFixedLayoutRichTextShape* shape, const wxString& text) {
        shape->m_buffer.DeleteChildren();
        shape->m_buffer.AddParagraph(text);
        shape->m_buffer.UpdateRanges();
    };
    // Caption is added first but lies 900 pixels down the page, while Title lies at 50. The
    // document has to follow the position and not the order of adding. Empty has no paragraph at
    // all and must not leave a frame.
    fill(page->AddTextShape("Caption", wxRect(100, 900, 800, 100)), "The caption below.");
    fill(page->AddTextShape("Title", wxRect(100, 50, 500, 120)), "The title above.");
    page->AddTextShape("Empty", wxRect(0, 0, 10, 10))->m_buffer.DeleteChildren();

    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    const std::string content = ReadBookEntries(book)["content.xml"];
    const size_t title = content.find("The title above."), caption = content.find("The caption below.");
    ASSERT_NE(std::string::npos, title) << content;
    ASSERT_NE(std::string::npos, caption) << content;
    EXPECT_LT(content.find("At the gate."), title);
    EXPECT_LT(title, caption) << "top to bottom";
    size_t frames = 0;
    // Counts the opening tags of frames; the caption and the title make two, so a third would be
    // the empty box.
    for (size_t at = content.find("<draw:frame "); at != std::string::npos; at = content.find("<draw:frame ", at + 1))
        ++frames;
    EXPECT_EQ(2u, frames) << "an empty box makes no frame";
    // 500 and 800 pixels: 562 and 899 tenths of a millimetre.
    for (const char* width : {"svg:width=\"5.620cm\"", "svg:width=\"8.990cm\""})
        EXPECT_NE(std::string::npos, content.find(width)) << width << "\n" << content;
    // The page starts a page of its own.
    const size_t frame = content.rfind("<text:p ", content.find("<draw:frame "));
    EXPECT_NE(std::string::npos, content.substr(0, frame).find("fo:break-before=\"page\"")) << content;

    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    std::string said;
    // A double page spread split in two: each half's boxes on a page of their own.
    m_configuration.SetString("Pages per spread", "Two");
    m_project.GetProjectData().m_configurations.AddConfiguration(m_configuration);
    m_project.SetCurrentConfigurationIndex(0);
    page->SetPageType(qbFixedLayoutDocumentData::DoublePageSpread);
    // Two halves of 1000 pixels each. The new box at 1100 lies in the right half, while Title and
    // Caption, which end at 600 and 900, stay in the left.
    page->SetPageSize(wxSize(2000, 1400));
    fill(page->AddTextShape("Right half", wxRect(1100, 50, 500, 120)), "On the right.");
    ASSERT_TRUE(Compile());
    const std::string spread = ReadBookEntries(book)["content.xml"];
    const size_t left = spread.find("The title above."), right = spread.find("On the right.");
    ASSERT_NE(std::string::npos, right) << spread;
    // Goes from the words back to their frame and on to the paragraph that holds it. A page break
    // belongs to the paragraph's style, so the style's name is read next; 17 skips the attribute's
    // name, equals sign and opening quote. The declaration of that name is then cut out, to show
    // that this very style breaks the page and not some other one.
    const size_t rightPage = spread.rfind("<text:p ", spread.rfind("<draw:frame ", right));
    EXPECT_LT(left, rightPage);
    const size_t pageStyle = spread.find("text:style-name=\"", rightPage) + 17;
    const std::string style = spread.substr(pageStyle, spread.find('"', pageStyle) - pageStyle);
    const size_t declared = spread.find("style:name=\"" + style + "\"");
    ASSERT_NE(std::string::npos, declared) << style;
    EXPECT_NE(std::string::npos, spread.substr(declared, spread.find("</style:style>", declared) - declared)
                                     .find("fo:break-before=\"page\""))
        << "the right half starts a page";

    // Plain text leaves frames out: the flat document shows what LibreOffice read.
    const wxString flat = m_folder + "/out/" + wxFileName(book).GetName() + ".fodt";
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {profile, "--headless", "--norestore", "--convert-to", "fodt", "--outdir", "out",
                         book.ToStdString()},
                        m_folder, flat, said))
        << said;
    const std::vector<unsigned char> bytes = ReadBytes(flat);
    const std::string opened(bytes.begin(), bytes.end());
    for (const char* expected : {"At the gate.", "The title above.", "The caption below."})
        EXPECT_NE(std::string::npos, opened.find(expected)) << expected;
}

// A fixed-layout page's boxes are printed where the page shows them: each frame is anchored to the
// page's one paragraph at its offset from the text area's corner (page pixels at 1.124 tenths of a
// millimetre here), and LibreOffice puts the words there. They keep their page height, which
// "Omit box height" takes only from boxes in flowing text.
TEST_F(ODTBookBuildTest, AFixedLayoutPagesBoxesArePrintedWhereThePageShowsThem)
{
    m_configuration.SetString("Paper size", "(custom)");
    m_configuration.SetString("Custom paper width", "6in");
    m_configuration.SetString("Custom paper height", "9in");
    m_configuration.SetMargins(20, 20, 20, 20);
    m_configuration.SetString("Page width", "1000");
    m_configuration.SetLong("Dots per inch", 96);
    // On in every new configuration, and the build's preparation applies it: it is for boxes in
    // flowing text, not for a page's own.
    m_configuration.SetBool("Omit box height", true);
    PreparingOutput preparation;
    qbDocumentOutputServices::Install(&preparation);
    struct Uninstall
    {
        // Runs whichever way the test ends, also after a failed ASSERT or a skip. The guard is
        // declared after preparation and so destroyed before it, which means that the service is
        // uninstalled while the object still exists.
        ~Uninstall() { qbDocumentOutputServices::Install(nullptr); }
    } uninstall;
    // A box in flowing text keeps to the option: it grows with its text from nothing.
    Store("Arrival", [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* holder = Append(buffer, "Before the gate.", "Normal");
        auto* box = new wxRichTextBox(holder);
        box->DeleteChildren();
        box->AddParagraph("Inside the box.");
        StyleBareParagraphs(*box);
        // 300 tenths of a millimetre are 30 mm. With the option on, this height must not reach the
        // document.
        box->GetAttributes().GetTextBoxAttr().GetHeight().SetValue(300, wxTEXT_ATTR_UNITS_TENTHS_MM);
        holder->AppendChild(box);
    });
    auto* page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), "Poster");
    page->SetLoaded(true);
    page->SetPageSize(wxSize(1000, 1400));
    const auto fill = [](qbFixedLayoutRichTextShape* shape, const wxString& text) {
        shape->m_buffer.DeleteChildren();
        Append(shape->m_buffer, text, "Normal");
        shape->m_buffer.UpdateRanges();
    };
    // Read in this order, though the second is printed higher up and to the left.
    fill(page->AddTextShape("Low", wxRect(600, 700, 300, 200)), "Lowerright");
    fill(page->AddTextShape("High", wxRect(100, 50, 500, 120)), "Upperleft");

    ASSERT_TRUE(Compile());
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    // At 1.124 tenths of a millimetre a pixel, Low's offset of 600 and 700 becomes 674 and 787
    // tenths, written as 67.40 and 78.70 mm, and its 300 by 200 pixels become 3.370 by 2.250 cm.
    const std::string content = ReadBookEntries(book)["content.xml"];
    // In whole tenths of a millimetre: 100 pixels are 11.2 mm, 120 are 13.5.
    for (const char* placed : {"svg:x=\"11.20mm\" svg:y=\"5.60mm\" text:anchor-type=\"paragraph\" svg:width=\"5.620cm\" "
                               "svg:height=\"1.350cm\"",
                               "svg:x=\"67.40mm\" svg:y=\"78.70mm\" text:anchor-type=\"paragraph\" svg:width=\"3.370cm\" "
                               "svg:height=\"2.250cm\""})
        EXPECT_NE(std::string::npos, content.find(placed)) << placed << "\n" << content;
    // A frame that only grows from its least height starts at the page's height, not at half a
    // centimetre.
    for (const char* least : {"<draw:text-box fo:min-height=\"1.350cm\"", "<draw:text-box fo:min-height=\"2.250cm\""})
        EXPECT_NE(std::string::npos, content.find(least)) << least << "\n" << content;
    // Finds the frame around the box in flowing text. Its opening tag may not hold a height, in
    // contrast to the frames of the page.
    const size_t flowing = content.rfind("<draw:frame ", content.find("Inside the box."));
    ASSERT_NE(std::string::npos, flowing) << content;
    EXPECT_EQ(std::string::npos, content.substr(flowing, content.find('>', flowing) - flowing).find("svg:height"));
    // The first text box from there on with a least height of half a centimetre has to belong to
    // the same frame: the search back from it must end where flowing does. So the box has given up
    // its 30 mm and grows with its text.
    EXPECT_EQ(flowing, content.rfind("<draw:frame ", content.find("<draw:text-box fo:min-height=\"0.5cm\"", flowing)));
    EXPECT_LT(content.find("Upperleft"), content.find("Lowerright")) << "top to bottom in reading order";
    // Both hang from one paragraph: a paragraph of its own each would push the second down.
    EXPECT_NE(std::string::npos, content.find("</draw:frame><draw:frame ")) << content;

    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed (scripts/setup-deps.sh installs them)";
    std::string said;
    const std::string pdf = (m_folder + "/out/" + wxFileName(book).GetName() + ".pdf").ToStdString();
    ASSERT_TRUE(Produce(soffice.ToStdString(),
                        {"-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile", "--headless",
                         "--norestore", "--convert-to", "pdf", "--outdir", "out", book.ToStdString()},
                        m_folder, pdf, said))
        << said;
    ASSERT_TRUE(Produce(pdftotext.ToStdString(), {"-bbox", pdf, "out/words.html"}, m_folder,
                        m_folder + "/out/words.html", said))
        << said;
    const std::vector<unsigned char> bytes = ReadBytes(m_folder + "/out/words.html");
    const std::map<std::string, PdfWordBox> words = PdfWordBoxes(std::string(bytes.begin(), bytes.end()));
    // Checked before at() is called, which throws for a word that is not there.
    ASSERT_TRUE(words.count("Upperleft") && words.count("Lowerright")) << std::string(bytes.begin(), bytes.end());
    const PdfWordBox high = words.at("Upperleft"), low = words.at("Lowerright");
    EXPECT_EQ(high.page, low.page) << "one printed page";
    // PDF positions are in points, 72 to the inch of 25.4 mm. The left edge expected for Upperleft
    // is 20 + 11.2 + 1.5 = 32.7 mm, about 92.7 points.
    const double pointsPerMm = 72 / 25.4;
    // Each box's text starts inside its frame's padding (1.5 mm), from the 20 mm margins.
    EXPECT_NEAR((20 + 11.2 + 1.5) * pointsPerMm, high.left, 3.0);
    EXPECT_NEAR((20 + 5.6 + 1.5) * pointsPerMm, high.top, 4.0);
    // 500 pixels across and 650 down between the boxes.
    EXPECT_NEAR(56.2 * pointsPerMm, low.left - high.left, 1.5);
    EXPECT_NEAR(73.1 * pointsPerMm, low.top - high.top, 1.5);

    // The frames' borders as printed, at one pixel a point: 120 and 200 pixels of the page are
    // 13.5 and 22.5 mm high.
    const wxString pdftoppm = FindFileInPath("pdftoppm");
    if (pdftoppm.empty())
        GTEST_SKIP() << "pdftoppm is not installed (scripts/setup-deps.sh installs it)";
    // The page is drawn at 72 dots per inch, so lengths in pixels can be compared with points.
    // With -singlefile pdftoppm adds no page number to the name, and the picture is page.png.
    const std::string pageNumber = std::to_string(high.page);
    ASSERT_TRUE(Produce(pdftoppm.ToStdString(),
                        {"-png", "-r", "72", "-f", pageNumber, "-l", pageNumber, "-singlefile", pdf, "out/page"},
                        m_folder, m_folder + "/out/page.png", said))
        << said;
    wxInitAllImageHandlers();
    const std::vector<int> lines = UprightLineLengths(wxImage(m_folder + "/out/page.png", wxBITMAP_TYPE_PNG), 15);
    ASSERT_GE(lines.size(), 4u) << "two sides of two frames";
    // The lengths are expected longest first: the two upright sides of the 22.5 mm frame, about 64
    // pixels each, then those of the 13.5 mm frame, about 38.
    EXPECT_NEAR(22.5 * pointsPerMm, lines[0], 2.0);
    EXPECT_NEAR(22.5 * pointsPerMm, lines[1], 2.0);
    EXPECT_NEAR(13.5 * pointsPerMm, lines[2], 2.0);
    EXPECT_NEAR(13.5 * pointsPerMm, lines[3], 2.0);
}

// Notes, index entries and comments become the word processor's own (notes, index marks, annotations)
// unless the configuration asks for them as text; the note text takes the project's note style. A
// build leaves the native forms on for the next writer.
TEST_F(ODTBookBuildTest, NotesIndexEntriesAndCommentsAreNativeUnlessTheConfigurationSaysOtherwise)
{
    m_templates.Add(new wxRichTextIndexObjectTemplate);
    m_templates.Add(new wxRichTextNoteTemplate);
    m_templates.BuildIndex();
    // Sections are prepared as the application prepares them: that is where notes become text.
    InstallBookBuild();
    struct Removal
    {
        // Takes the build steps out again however the test ends, so that they do not stay
        // installed for a later one.
        ~Removal() { RemoveBookBuild(); }
    } removal;
    wxRichTextStyleSheet& sheet = *m_project.GetProjectData().m_styleSheets.FindSheet("Garden");
    AddNoteStyles(&sheet);
    // The project's note settings name this style below, so it has to be in the sheet, whether or
    // not AddNoteStyles brought it.
    if (!sheet.FindParagraphStyle("Footnote Text"))
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Footnote Text"));
    wxRichTextFootnotesInfo& notes = m_project.GetProjectData().m_footnotesInfo;
    notes.m_footnoteStyle = "Footnote Text";
    // One paragraph with all three kinds. The comment is a pair of fields joined by the TagId c1,
    // one before and one after the words it is about; those words belong to the book and have to
    // stay even when comments are left out. The lambda fills the section here and, at the end, a
    // buffer that is saved without a build.
    const auto fill = [](wxRichTextBuffer& buffer) {
        wxRichTextParagraph* paragraph = Append(buffer, "The gate was open.", "Normal");
        AppendNote(paragraph, "It had been locked for years.");
        // The index leads back to the entry's bookmark, whichever form the entry takes.
        wxRichTextLinkSpec back;
        back.SetBookmark("gate-entry");
        AppendFieldOfKind(paragraph, "index-entry", {{"Entry", "Gates"}, {"Type", "0"}, {"URL", back.Format()}});
        AppendFieldOfKind(paragraph, "comment",
                          {{"StartTag", "yes"}, {"TagId", "c1"}, {"NoteAuthor", "Ann Lee"}, {"NoteText", "Check the hinge."}});
        paragraph->AppendChild(new wxRichTextPlainText("Old hinges.", paragraph));
        AppendFieldOfKind(paragraph, "comment", {{"EndTag", "yes"}, {"TagId", "c1"}});
    };
    Store("Arrival", [&](wxRichTextBuffer& buffer) { fill(buffer); });

    // The place in this table is the bit in nativeMask: footnotes 1, index entries 2, comments 4.
    // Changing the order here changes the meaning of the masks below.
    const struct
    {
        const char* option;
        const char* native;
        const char* asText;
    } forms[] = {
        {"Special footnote formatting", "<text:note ", nullptr},
        {"Special index formatting", "<text:alphabetical-index-mark text:string-value=\"Gates\"/>", nullptr},
        {"Special comment formatting", "<office:annotation office:name=\"c1\"><dc:creator>Ann Lee</dc:creator>", nullptr},
    };
    // 7 has all three bits; 6 lacks the one for footnotes, 5 the one for index entries and 3 the
    // one for comments. So each option is switched off alone once, and then all of them together.
    const struct
    {
        const char* what;
        bool noteStyle;
        int nativeMask;
    } cases[] = {
        {"all native, the note in its style", true, 7},
        {"notes as text", false, 6},
        {"index entries as bookmarks", true, 5},
        {"comments left out", true, 3},
        {"nothing native", true, 0},
    };
    const wxString book = m_project.GetBookFilePath(&m_configuration, "odt");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        notes.m_alwaysApplyFootnoteStyle = test.noteStyle;
        // Shifting the mask brings bit i down to where it can be read: 6 switches the first option
        // off and the other two on.
        for (size_t i = 0; i < std::size(forms); ++i)
            m_configuration.SetBool(forms[i].option, (test.nativeMask >> i) & 1);
        ASSERT_TRUE(Compile());
        std::map<wxString, std::string> entries = ReadBookEntries(book);
        const std::string& content = entries["content.xml"];
        for (size_t i = 0; i < std::size(forms); ++i) {
            const bool native = (test.nativeMask >> i) & 1;
            EXPECT_EQ(native, content.find(forms[i].native) != std::string::npos) << forms[i].native << "\n" << content;
            if (forms[i].asText)
                EXPECT_EQ(!native, content.find(forms[i].asText) != std::string::npos) << forms[i].asText << "\n" << content;
        }
        // The words are there either way: a note as text goes at the end of its section.
        for (const char* words : {"The gate was open.", "It had been locked for years.", "Old hinges.",
                                  "<text:bookmark text:name=\"gate-entry\"/>"})
            EXPECT_NE(std::string::npos, content.find(words)) << words;
        // The character styles for note marks have to be declared in all cases, even where notes
        // are written as text.
        for (const char* declared : {"style:name=\"Footnote_20_Characters\"", "style:name=\"Endnote_20_Characters\""})
            EXPECT_NE(std::string::npos, entries["styles.xml"].find(declared)) << declared;
        const size_t body = content.find("<text:note-body>");
        // Only a native note has a body of its own; as text it stands at the end of the section.
        // The cases with this bit set also ask for the note style, so the body has to name
        // Footnote Text.
        if (test.nativeMask & 1) {
            ASSERT_NE(std::string::npos, body);
            const std::string noteBody = content.substr(body, content.find("</text:note-body>") - body);
            EXPECT_EQ(test.noteStyle, noteBody.find("Footnote_20_Text") != std::string::npos) << noteBody;
        }
    }

    // Whatever the last build asked, the next writer makes native objects again.
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    fill(buffer);
    buffer.UpdateRanges();
    wxRichTextODTHandler writer;
    ASSERT_TRUE(writer.SaveFile(&buffer, m_folder + "/plain.odt"));
    const std::string content = ReadBookEntries(m_folder + "/plain.odt")["content.xml"];
    for (const auto& form : forms)
        EXPECT_NE(std::string::npos, content.find(form.native)) << form.native << "\n" << content;
    EXPECT_EQ(std::string::npos, content.find("Footnote_20_Text")) << "no note style outside a build";

    const wxString soffice = FindFileInPath("soffice");
    if (soffice.empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    const std::string profile = "-env:UserInstallation=file://" + m_folder.ToStdString() + "/profile";
    for (const int mask : {7, 0}) {
        SCOPED_TRACE(mask);
        for (size_t i = 0; i < std::size(forms); ++i)
            m_configuration.SetBool(forms[i].option, (mask >> i) & 1);
        ASSERT_TRUE(Compile());
        std::string said;
        const wxString flat = m_folder + "/flat/" + wxFileName(book).GetName() + ".fodt";
        // Both rounds convert to the same file name. The file of the first is removed, or a second
        // conversion that wrote nothing could be judged by the old one.
        if (wxFileName::FileExists(flat))
            wxRemoveFile(flat);
        ASSERT_TRUE(Produce(soffice.ToStdString(),
                            {profile, "--headless", "--norestore", "--convert-to", "fodt", "--outdir", "flat",
                             book.ToStdString()},
                            m_folder, flat, said))
            << said;
        const std::vector<unsigned char> bytes = ReadBytes(flat);
        const std::string opened(bytes.begin(), bytes.end());
        // The flat document is what LibreOffice writes after it has read the book, so these checks
        // show that it took the notes, comments and index marks for its own and did not just pass
        // over them.
        EXPECT_EQ(mask == 7, opened.find("<text:note ") != std::string::npos);
        EXPECT_EQ(mask == 7, opened.find("<office:annotation") != std::string::npos);
        EXPECT_EQ(mask == 7, opened.find("<text:alphabetical-index-mark") != std::string::npos);
        for (const char* words : {"The gate was open.", "It had been locked for years.", "Old hinges."})
            EXPECT_NE(std::string::npos, opened.find(words)) << words;
    }
}

// What a build leaves out: a section whose folder is not chosen, and a section whose tags the
// configuration excludes; a plain note of the book is written as its title and its text.
TEST_F(ODTBookBuildTest, SelectionsFoldersTagsAndPlainNotes)
{
    // Part One is a section and at the same time the folder of Inside. Inside is filled by hand,
    // because Store puts its sections straight into the content folder.
    qbTextSectionScrap* part = Store("Part One", [](wxRichTextBuffer& b) { Append(b, "The part begins.", "Normal"); });
    auto* inside = Add<qbTextSectionScrap>(part, "Inside");
    inside->SetLoaded(true);
    {
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        Append(buffer, "Inside the part.", "Normal");
        buffer.UpdateRanges();
        inside->StoreFromBuffer(buffer);
    }
    qbTextSectionScrap* draft =
        Store("Draft", [](wxRichTextBuffer& b) { Append(b, "Not for the book yet.", "Normal"); });
    draft->GetSectionProperties()->m_sectionTags = "draft";
    // Title and text hold characters that XML reserves: the ampersand and the angle brackets have
    // to arrive escaped, and the line end as a line-break element.
    auto* note = Add<tsTextNoteDocument>(m_project.GetContentFolder(), "A note & more");
    note->SetText("First line <b>\nSecond line");
    m_configuration.SetString("Exclude sections matching tags", "draft");

    // A section is written if both it and the section it lies in are chosen and its tags do not
    // exclude it; an empty choice takes the whole book. So Inside chosen by itself does not
    // appear, and the draft stays out even when it is the one section chosen.
    const struct
    {
        const char* what;
        std::vector<long> chosen;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"the whole book",
         {},
         {"The part begins.", "Inside the part.", "A note &amp; more",
          "First line &lt;b&gt;<text:line-break/>Second line"},
         {"Not for the book yet."}},
        {"a section inside a folder not chosen", {inside->GetId()}, {}, {"The part begins.", "Inside the part."}},
        {"the folder and the section inside it",
         {part->GetId(), inside->GetId()},
         {"The part begins.", "Inside the part."},
         {"A note"}},
        {"a section the tags leave out, chosen", {draft->GetId()}, {}, {"Not for the book yet."}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        wxArrayInt selection;
        for (long id : test.chosen)
            selection.Add(static_cast<int>(id));
        // The build has to succeed even when the choice leaves no section to write, as in the
        // second and the fourth case.
        ASSERT_TRUE(qbBookBuilder(m_project).Compile(selection, &m_configuration, nullptr, wxString(), false,
                                                     nullptr, nullptr));
        const std::string content = ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"))["content.xml"];
        for (const char* text : test.present)
            EXPECT_NE(std::string::npos, content.find(text)) << text << "\n" << content;
        for (const char* text : test.absent)
            EXPECT_EQ(std::string::npos, content.find(text)) << text << "\n" << content;
    }
}

} // namespace

// Export of scraps: the chosen scraps, and only they, become one OpenDocument file at the chosen path;
// the book's sections stay out.
TEST_F(ODTBookBuildTest, ChosenScrapsAreExportedAsOneDocumentWithoutTheBook)
{
    // The book's sections are there to be left out: their text is looked for in the exported file
    // and must not be found.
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
        // The third scrap goes into the project but not into the choice, so the export has to go
        // by the ids and not by the folder.
        if (wxString(title) != "Left out")
            chosen.Add(scrap->GetId());
    }
    // Scraps are written in the scraps' own sheet when the project has it.
    wxRichTextStyleSheet scrapsSheet;
    // The project's setting for the scraps' sheet has not been touched at this point, so this is
    // the name it looks for. Margin Idea is in no other sheet and shows which one was used;
    // Heading 1, which this sheet lacks, shows the same by its absence.
    scrapsSheet.SetName("Scraps Style Sheet");
    scrapsSheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
    scrapsSheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Margin Idea"));
    m_project.GetProjectData().m_styleSheets.AddSheet(scrapsSheet);
    const wxString path = m_folder + "/chosen scraps.odt";
    // Both options are switched on to show that an export of scraps pays no heed to them.
    m_configuration.SetBool("Generate title page", true);
    m_configuration.SetBool("Generate table of contents", true);
    ASSERT_TRUE(qbBookBuilder(m_project).ExportScraps(&m_configuration, path, chosen, nullptr));
    std::map<wxString, std::string> entries = ReadBookEntries(path);
    // A copy from the first export. The second one below writes to the same path with another
    // sheet, and the checks of the text that follow it are still about the first.
    const std::string content = entries["content.xml"];
    EXPECT_NE(std::string::npos, entries["styles.xml"].find("Margin_20_Idea")) << "the scraps' sheet";
    EXPECT_EQ(std::string::npos, entries["styles.xml"].find("Heading_20_1")) << "not the book's";
    // No sheet has this name, so the export falls back to Garden, the configuration's sheet, whose
    // Heading 1 then appears.
    m_project.GetProjectData().m_scrapsStyleSheet = "Gone";
    ASSERT_TRUE(qbBookBuilder(m_project).ExportScraps(&m_configuration, path, chosen, nullptr));
    EXPECT_NE(std::string::npos, ReadBookEntries(path)["styles.xml"].find("Heading_20_1"))
        << "without it, the configuration's sheet";
    EXPECT_NE(std::string::npos, content.find("Idea is a scrap.")) << content;
    EXPECT_NE(std::string::npos, content.find("Aside is a scrap.")) << content;
    EXPECT_EQ(std::string::npos, content.find("Left out is a scrap.")) << content;
    EXPECT_EQ(std::string::npos, content.find("The gate was")) << "the book's sections are not scraps";
    EXPECT_EQ(std::string::npos, content.find("Ann Lee")) << "scraps get no title page";
    EXPECT_EQ(std::string::npos, content.find("uniquesectionbmk_")) << "nor a contents listing";
    // The export must not build the book as well: nothing may stand at the book's own path.
    EXPECT_FALSE(wxFileName::FileExists(m_project.GetBookFilePath(&m_configuration, "odt")));
}

// A section's own page properties and the formats it is left out of, as its properties dialog
// stores them: its page style starts it, with its page number, and repeats only when asked; a
// section excluded from OpenDocument is not in the book, and one excluded from another format is.
TEST_F(ODTBookBuildTest, ASectionsOwnPageStyleStartsItAndAnExcludedSectionIsLeftOut)
{
    const struct
    {
        const char* what;
        bool repeat;
        int sectionsWithTheStyle;
    } cases[] = {{"without repeating", false, 1}, {"repeated for the sections after it", true, 2}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Both cases use the same project, so sections and page styles start afresh. Left in
        // place, a second Arrival with the same page style would spoil the count below.
        m_project.GetContentFolder()->DeleteChildren(0);
        m_project.GetProjectData().m_pageStyles.clear();
        // The list holds owning pointers, so the style is moved into it and can no longer be
        // reached through this variable. The section refers to it by name.
        auto style = std::make_unique<wxRichTextMasterPageStyle>();
        style->m_name = "Chapter Opening";
        m_project.GetProjectData().m_pageStyles.push_back(std::move(style));
        // Mode 1 means manual page styles. In mode 2 the program would choose a style by itself,
        // and in mode 0 one style would stand for every page.
        m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 1;
        m_configuration.SetBool("Use page styles", true);

        qbTextSectionScrap* arrival = Store("Arrival", [](wxRichTextBuffer& buffer) { Append(buffer, "At the gate."); });
        // A reference into the section's own properties, so the values set below need no storing
        // back.
        qbSectionPageLayout& layout = arrival->GetProperties().m_pageLayout;
        layout.m_enabled = true;
        layout.m_pageStyleName = "Chapter Opening";
        layout.m_usePageStartNumber = true;
        layout.m_pageStartNumber = 5;
        layout.m_repeatPageStyle = test.repeat;
        // Interlude is excluded from EPUB and Outtakes, below, from ODT. The build has to look for
        // its own format in the list; if any entry were enough to leave a section out, Interlude
        // would be missing as well.
        Store("Interlude", [](wxRichTextBuffer& buffer) { Append(buffer, "Only in print."); })
            ->GetProperties()
            .m_excludedFormats.Add("EPUB");
        Store("Outtakes", [](wxRichTextBuffer& buffer) { Append(buffer, "Never printed."); })
            ->GetProperties()
            .m_excludedFormats.Add("ODT");
        Store("Return", [](wxRichTextBuffer& buffer) { Append(buffer, "Home again."); });

        ASSERT_TRUE(Compile());
        std::map<wxString, std::string> entries = ReadBookEntries(m_project.GetBookFilePath(&m_configuration, "odt"));
        const std::string& content = entries["content.xml"];
        EXPECT_NE(std::string::npos, entries["styles.xml"].find("style:name=\"Chapter_20_Opening\""));
        // Counts how often the page style is named in content.xml, not how many sections use it:
        // the repeated case expects 2, with Arrival, Interlude and Return in the book.
        size_t uses = 0;
        for (size_t at = content.find("style:master-page-name=\"Chapter_20_Opening\""); at != std::string::npos;
             at = content.find("style:master-page-name=\"Chapter_20_Opening\"", at + 1))
            ++uses;
        EXPECT_EQ(static_cast<size_t>(test.sectionsWithTheStyle), uses) << content;
        EXPECT_NE(std::string::npos, content.find("style:page-number=\"5\"")) << content;
        EXPECT_NE(std::string::npos, content.find("Only in print.")) << "left out of Epub only";
        EXPECT_EQ(std::string::npos, content.find("Never printed.")) << "left out of OpenDocument";
        EXPECT_NE(std::string::npos, content.find("Home again."));
    }
}
