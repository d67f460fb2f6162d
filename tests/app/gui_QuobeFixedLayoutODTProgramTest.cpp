// Frames of the OpenDocument book in the real program, with a configuration making ODT only: a
// fixed-layout page holding two text boxes, one high on the left and one low on the right, which
// LibreOffice prints where the page places them and as high as the page makes them, each section's
// start marked once; and a page style whose header shows a picture, which LibreOffice prints on
// every page.
#include "QuobeProgramDriver.h"

#include "documents/qbFixedLayoutDocument.h"
#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/BookContentFixtures.h"
#include "support/PdfWordBoxes.h"
#include "support/PrintedLines.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <sstream>
#include <thread>

#include <string>

using namespace quobe::test::program;

namespace {

// Makes the poster project through MakeProjectWithSections, whose callback adds the text of one
// section, then a fixed-layout page with two boxes, then the build settings. An ASSERT inside the
// callback leaves just the callback, so a failure there cuts the set-up short at that point.
bool MakePosterBook(const wxString& path)
{
    // The program installs its page type at start; the project is made before it runs.
    InstallFixedLayoutDocumentType();
    return MakeProjectWithSections(path, {wxT("Welcome")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Poster Book"));
        auto* welcome = wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Welcome")), qbTextSectionScrap);
        ASSERT_NE(nullptr, welcome);
        wxRichTextBuffer words;
        // Clearing first makes the heading the first paragraph, whatever a new buffer holds.
        words.DeleteChildren();
        quobe::test::Append(words, "Welcome", "Heading 1");
        quobe::test::Append(words, "The poster follows.", "Normal");
        // The paragraphs went straight into the object tree, so the text positions they cover have
        // to be worked out again before the buffer is stored.
        words.UpdateRanges();
        welcome->SetLoaded(true);
        welcome->StoreFromBuffer(words);
        welcome->SetModified(true);

        // The type is asked for by name, hence the installation of the page type above. A document
        // of another class, or none, gives a null cast and stops the callback.
        tsDocument* document = project.CreateDocumentOfType(wxT("fixed-layout-section-document"));
        auto* page = wxDynamicCast(document, qbFixedLayoutDocument);
        ASSERT_NE(nullptr, page);
        page->SetTitle(wxT("Poster"));
        page->SetProject(&project);
        project.GetContentFolder()->AddChild(page, nullptr);
        ASSERT_TRUE(project.GetStorage()->InitialiseNewDocument(nullptr, &project, page, 0, nullptr));
        page->SetLoaded(true);
        // The width equals the configuration's page width below, which gives 112.4 mm / 1000 =
        // 0.1124 mm a pixel. At that scale the height of 1400 takes about 157 mm of the 188.6 mm
        // between the top and bottom margins, so the page fits one sheet.
        page->SetPageSize(wxSize(1000, 1400));
        const auto fill = [](qbFixedLayoutRichTextShape* shape, const wxString& text) {
            shape->m_buffer.DeleteChildren();
            quobe::test::Append(shape->m_buffer, text, "Normal");
            shape->m_buffer.UpdateRanges();
        };
        // wxRect takes left, top, width and height. The heights of 120 and 200 differ so that the
        // two frames can be told apart in print, and the single word in each box is the key by
        // which the test finds its place.
        fill(page->AddTextShape(wxT("Title"), wxRect(100, 50, 500, 120)), wxT("Harbourlights"));
        fill(page->AddTextShape(wxT("Caption"), wxRect(600, 700, 300, 200)), wxT("Lowtide"));
        page->SetModified(true);

        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        // Switching all formats off has to come before switching ODT on, or it would undo it.
        book->SetAllFormatsEnabled(false);
        book->SetFormatEnabled("odt", true);
        // Six by nine inches is 152.4 by 228.6 mm; less a 20 mm margin on either side, 112.4 mm of
        // width remain. The positions the test expects are worked out from these values, so the
        // two must change together.
        book->SetString("Paper size", "(custom)");
        book->SetString("Custom paper width", "6in");
        book->SetString("Custom paper height", "9in");
        book->SetMargins(20, 20, 20, 20);
        book->SetString("Page width", "1000");
        book->SetLong("Dots per inch", 96);
        // A new configuration's own choice, which a page's boxes are not to follow.
        EXPECT_TRUE(book->GetBool("Omit box height"));
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    });
}

// Counts the places where part begins in text. The search resumes one character after the last
// match, so overlapping matches count too: "aa" occurs twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Builds the book with F7 in the running program, closes the program, has LibreOffice turn the ODT
// into a PDF, and measures that PDF: word positions first, then the frames' side lines in a
// rendered page. The bookmarks are checked in the ODT's own XML.
TEST_F(QuobeUserPath, CompileKeyPrintsAFixedLayoutPagesBoxesWhereThePagePlacesThemInTheOpenDocumentBook)
{
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    // Tested before the project is made or a program started, so a machine without the tools skips
    // the test instead of failing it.
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed (scripts/setup-deps.sh installs them)";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Poster Book.quobe");
    ASSERT_TRUE(MakePosterBook(path));
    auto program = StartProbed({"Poster Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Poster Book - Quobe"), "Poster Book - Quobe") << program->Output();
    // F7 is sent once the page shows in the project tree; the title alone does not tell that the
    // tree has been filled.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Poster\""), "item \"Poster\""));
    Screenshot("fixed-layout-odt-project.png");

    Xdo({"key", "F7"});
    const wxString odt = folder.File("work/Poster Book.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    // A file can exist before its writing is over, so the message in the window is awaited as well
    // before the book is read.
    const std::string tree = WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(odt))) << tree;
    Screenshot("fixed-layout-odt-compiled.png");
    EXPECT_FALSE(Contains(tree, "ERROR (Quobe)")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    wxString pdf;
    std::string printed;
    // An ASSERT in a helper returns from that helper alone; this wrapper makes the test stop too,
    // as pdf and printed are needed below.
    ASSERT_NO_FATAL_FAILURE(PrintWithLibreOffice(soffice, pdftotext, odt, folder.File("work"), pdf, printed));
    EXPECT_TRUE(Contains(printed, "The poster follows.")) << printed;
    const ChildOptions options = OfficeOptions(folder.File("work"));
    // With -bbox, pdftotext writes an HTML file giving the box of each word in points, measured
    // from the top left of its page.
    ChildProcess boxes(Utf8(pdftotext), {"-bbox", Utf8(pdf), Utf8(folder.File("work/pdf/words.html"))}, options);
    ASSERT_TRUE(boxes.WaitForExit(60) && boxes.Status() == 0) << boxes.Output();
    const std::map<std::string, quobe::test::PdfWordBox> words =
        quobe::test::PdfWordBoxes(ReadText(Utf8(folder.File("work/pdf/words.html"))));
    // The words must be known to be there, since at() throws on a missing key.
    ASSERT_TRUE(words.count("Harbourlights") && words.count("Lowtide")) << printed;
    const quobe::test::PdfWordBox high = words.at("Harbourlights"), low = words.at("Lowtide");
    EXPECT_EQ(2, high.page) << "the page starts a page of its own";
    EXPECT_EQ(high.page, low.page);
    // The page's 1000 pixels are the 112.4 mm between the margins: 500 pixels across and 650 down
    // between the boxes' corners, the first 100 and 50 pixels in from the margins' corner.
    const double pointsPerMm = 72 / 25.4;
    // 100 pixels are 11.24 mm; with the margin and the further 1.5 mm that makes 32.7 mm, or 92.7
    // points. Down the page, 50 pixels are 5.62 mm, giving 27.1 mm or 76.8 points.
    EXPECT_NEAR((20 + 11.2 + 1.5) * pointsPerMm, high.left, 3.0);
    EXPECT_NEAR((20 + 5.6 + 1.5) * pointsPerMm, high.top, 4.0);
    // In the distance between the two words the margin and the 1.5 mm cancel out, so the tolerance
    // can be tighter. 500 pixels make 56.2 mm or 159.3 points, and 650 pixels 73.1 mm or 207.2
    // points.
    EXPECT_NEAR(56.2 * pointsPerMm, low.left - high.left, 1.5);
    EXPECT_NEAR(73.1 * pointsPerMm, low.top - high.top, 1.5);

    // Each section's start is marked once, where its page begins.
    const std::string content = ZipEntries(odt)["content.xml"];
    size_t sections = 0;
    for (size_t at = content.find("<text:bookmark text:name=\"uniquesectionbmk_"); at != std::string::npos;
         at = content.find("<text:bookmark text:name=\"uniquesectionbmk_", at + 1)) {
        // Takes the whole element, closing "/>" included: with the start at 100 and "/>" at 150,
        // 52 characters. The bookmark's full name is thus part of what is counted.
        const std::string bookmark = content.substr(at, content.find("/>", at) + 2 - at);
        EXPECT_EQ(1u, Occurrences(content, bookmark)) << bookmark;
        ++sections;
    }
    // One bookmark for the Welcome section and one for the poster page.
    EXPECT_EQ(2u, sections) << content;

    const wxString pdftoppm = FindFileInPath("pdftoppm");
    // The positions and bookmarks have been checked by now, so without pdftoppm the test ends here
    // with their result rather than as skipped.
    if (pdftoppm.empty())
        return;
    // The frames keep the page's heights, at one pixel a point: 120 and 200 pixels of the page are
    // 13.5 and 22.5 mm.
    ChildProcess measured(Utf8(pdftoppm),
                          {"-png", "-r", "72", "-f", "2", "-l", "2", "-singlefile", Utf8(pdf),
                           Utf8(folder.File("work/pdf/measured"))},
                          options);
    ASSERT_TRUE(measured.WaitForExit(60) && measured.Status() == 0) << measured.Output();
    // -singlefile keeps the page number out of the picture's name, hence plain measured.png.
    const std::vector<int> lines =
        quobe::test::UprightLineLengths(wxImage(folder.File("work/pdf/measured.png"), wxBITMAP_TYPE_PNG), 15);
    // Guards the four indexes below; further lines may follow them in the list.
    ASSERT_GE(lines.size(), 4u) << "two sides of two frames";
    // The longer sides are expected first, though their box is the lower one on the page: 200
    // pixels give 63.8 points for the caption, then 120 pixels give 38.3 for the title.
    EXPECT_NEAR(22.5 * pointsPerMm, lines[0], 2.0);
    EXPECT_NEAR(22.5 * pointsPerMm, lines[1], 2.0);
    EXPECT_NEAR(13.5 * pointsPerMm, lines[2], 2.0);
    EXPECT_NEAR(13.5 * pointsPerMm, lines[3], 2.0);

    // A coarser picture to look at, which no expectation reads. Without -singlefile, pdftoppm adds
    // the page number to the name.
    ChildProcess picture(Utf8(pdftoppm),
                         {"-png", "-r", "50", "-f", "2", "-l", "2", Utf8(pdf), Utf8(folder.File("work/pdf/page"))},
                         options);
    ASSERT_TRUE(picture.WaitForExit(60) && picture.Status() == 0) << picture.Output();
    wxCopyFile(folder.File("work/pdf/page-2.png"), wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                                                       wxT("/screenshots/fixed-layout-odt-pdf-page-2.png"));
}

// Makes a book of three short sections and a page style whose header holds text and a picture,
// then turns page styles on for its ODT configuration. Three sections give the test several pages
// on which to look for the header.
bool MakeHeadedBook(const wxString& path)
{
    return MakeProjectWithSections(path, {wxT("Arrival"), wxT("The Garden"), wxT("Leaving")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
        for (const wxString title : {wxT("Arrival"), wxT("The Garden"), wxT("Leaving")}) {
            auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
            // A section that is not found ends the whole callback, so the page style and the
            // configuration are not set either.
            ASSERT_NE(nullptr, section);
            wxRichTextBuffer words;
            words.DeleteChildren();
            quobe::test::Append(words, title, "Heading 1");
            quobe::test::Append(words, "A walk between the beds.", "Normal");
            words.UpdateRanges();
            section->SetLoaded(true);
            section->StoreFromBuffer(words);
            section->SetModified(true);
        }
        // The press's mark at the head of every page.
        wxRichTextMasterPageStyle style;
        style.m_name = "Book Page";
        style.m_pageLayout.m_header.m_enabled = true;
        style.m_header.DeleteChildren();
        // The returned paragraph is kept because the picture has to go into the same one, after
        // the text.
        wxRichTextParagraph* header = quobe::test::Append(style.m_header, "Garden Walks ", "Normal");
        wxImage mark(60, 30);
        mark.SetRGB(wxRect(0, 0, 60, 30), 30, 90, 160);
        wxRichTextImageBlock block;
        block.MakeImageBlock(mark, wxBITMAP_TYPE_PNG, 80);
        // The paragraph owns the picture once it is appended and deletes it with its other
        // children, so it must be on the heap and is not deleted here.
        auto* picture = new wxRichTextImage(block, header);
        picture->GetProperties().SetProperty("Alt", wxString("The press's mark"));
        header->AppendChild(picture);
        // Done after the picture is in, so that the header's ranges count it along with the text.
        style.m_header.UpdateRanges();
        project.GetProjectData().m_pageStyles.Add(style);
        project.GetProjectData().m_pageLayoutSettings.m_layoutMode = 0;
        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        book->SetAllFormatsEnabled(false);
        book->SetFormatEnabled("odt", true);
        book->SetBool("Use page styles", true);
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    });
}

// Builds the headed book with F7, then checks the header at two stages: in the ODT's styles.xml,
// where the picture's frame must name a style defined there, and in LibreOffice's PDF, where the
// pictures are counted page by page.
TEST_F(QuobeUserPath, CompileKeyPrintsThePictureOfAPageStylesHeaderOnEveryPageOfTheOpenDocumentBook)
{
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    const wxString pdfimages = FindFileInPath("pdfimages");
    if (soffice.empty() || pdftotext.empty() || pdfimages.empty())
        GTEST_SKIP() << "soffice or poppler-utils is not installed (scripts/setup-deps.sh installs them)";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeHeadedBook(path));
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Leaving\""), "item \"Leaving\""));

    Xdo({"key", "F7"});
    const wxString odt = folder.File("work/Garden Walks.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    const std::string tree = WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(odt))) << tree;
    Screenshot("odt-header-picture-compiled.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // The header's frame names a style of styles.xml, where the header is.
    std::map<std::string, std::string> entries = ZipEntries(odt);
    // A reference into entries, which therefore has to stay alive. Should the archive lack this
    // entry, operator[] yields an empty string and the search for the header fails.
    const std::string& styles = entries["styles.xml"];
    const size_t head = styles.find("<style:header>");
    ASSERT_NE(std::string::npos, head) << styles;
    const size_t frame = styles.find("<draw:frame draw:style-name=\"", head);
    ASSERT_NE(std::string::npos, frame) << styles;
    // 29 is the length of the text searched for, up to and including the opening quote, so the
    // name starts right after it. Change the two together.
    const size_t nameAt = frame + 29;
    const std::string style = styles.substr(nameAt, styles.find('"', nameAt) - nameAt);
    // Automatic styles in content.xml do not reach styles.xml, so a frame in the header needs its
    // graphic style in this same entry.
    EXPECT_NE(std::string::npos, styles.find("<style:style style:name=\"" + style + "\" style:family=\"graphic\""))
        << style << "\n" << styles;

    wxString pdf;
    std::string printed;
    ASSERT_NO_FATAL_FAILURE(PrintWithLibreOffice(soffice, pdftotext, odt, folder.File("work"), pdf, printed));
    EXPECT_TRUE(Contains(printed, "Leaving")) << printed;
    const ChildOptions options = OfficeOptions(folder.File("work"));
    // A copy, so that the list goes to a file of its own while the later pdftoppm run keeps the
    // plain options.
    ChildOptions listing = options;
    listing.output = Utf8(folder.File("work/pdf/images.txt"));
    ChildProcess list(Utf8(pdfimages), {"-list", Utf8(pdf)}, listing);
    ASSERT_TRUE(list.WaitForExit(60) && list.Status() == 0) << list.Output();
    std::string images = ReadText(listing.output);
    // Reads the file again for up to five seconds until a row of type image shows up; the column
    // titles do not contain that word.
    for (int i = 0; i < 50 && images.find("image") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        images = ReadText(listing.output);
    }
    std::map<int, int> perPage;
    std::istringstream lines(images);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int page = 0;
        std::string kind;
        // The two heading lines do not begin with a number, so reading page fails and they are
        // passed over. In a row such as "2 1 image 60 30", page is 2 and kind takes the second
        // column, the picture's number, not its type; a row counts whatever its type.
        if (fields >> page >> kind && kind != "-----")
            ++perPage[page];
    }
    // pdftotext ends each page with a form feed, so counting them gives the number of pages.
    const int pages = int(std::count(printed.begin(), printed.end(), '\f'));
    ASSERT_GE(pages, 3) << printed;
    // A page without a row gets a zero from operator[], so a missing picture fails here just as a
    // doubled one does.
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(1, perPage[page]) << "page " << page << "\n" << images;

    const wxString pdftoppm = FindFileInPath("pdftoppm");
    if (pdftoppm.empty())
        return;
    ChildProcess picture(Utf8(pdftoppm),
                         {"-png", "-r", "50", "-f", "2", "-l", "2", Utf8(pdf), Utf8(folder.File("work/pdf/page"))},
                         options);
    ASSERT_TRUE(picture.WaitForExit(60) && picture.Status() == 0) << picture.Output();
    wxCopyFile(folder.File("work/pdf/page-2.png"), wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                                                       wxT("/screenshots/odt-header-picture-pdf-page-2.png"));
}

} // namespace
