// The other book formats in the real program: F7 makes every format the configuration ticks beside
// the Epub and the log says what was made; File > Export writes chosen sections in one format.
#include "QuobeProgramDriver.h"
#include "support/TestSupport.h"

#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/wxRichTextOutlineStyle.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace quobe::test::program;

namespace {

// Garden Walks with three chapters: its first configuration ticks the web book, plain text and the
// help book beside the Epub; a second one, "Markdown", makes Markdown text only.
bool MakeGardenWalks(const wxString& path)
{
    return MakeProjectWithSections(path, {wxT("Arrival"), wxT("The Garden"), wxT("Notes")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
        StoreHeadingAndText(project, wxT("Arrival"), wxT("The gate was open."));
        StoreHeadingAndText(project, wxT("The Garden"), wxT("Beds of roses."));
        StoreHeadingAndText(project, wxT("Notes"), wxT("Written in spring."));
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        qbBuildConfiguration* book = configurations.GetItem(0);
        for (const char* id : {"html", "txt", "htb"})
            book->SetFormatEnabled(id, true);
        qbBuildConfiguration markdown(*book);
        markdown.SetName(wxT("Markdown"));
        for (const char* id : {"epub", "mobi", "html", "htb"})
            markdown.SetFormatEnabled(id, false);
        markdown.SetString(wxT("Text syntax"), wxT("Markdown"));
        configurations.AddConfiguration(markdown);
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    });
}

// Garden Walks with two chapters, whose configuration ticks only the one format.
bool MakeTwoChapterBook(const wxString& path, const char* format,
                        const std::function<void(qbBuildConfiguration&)>& configure = {})
{
    return MakeProjectWithSections(path, {wxT("Arrival"), wxT("The Garden")}, [format, &configure](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
        StoreHeadingAndText(project, wxT("Arrival"), wxT("The gate was open."));
        StoreHeadingAndText(project, wxT("The Garden"), wxT("Beds of roses."));
        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        book->SetAllFormatsEnabled(false);
        book->SetFormatEnabled(format, true);
        if (configure)
            configure(*book);
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    });
}

TEST_F(QuobeUserPath, CompileKeyMakesEveryTickedFormatBesideTheBookAndExportWritesChosenSections)
{
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeGardenWalks(path));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Notes\""), "item \"Notes\""));

    Xdo({"key", "F7"});
    const wxString epub = folder.File("work/Garden Walks.epub");
    const wxString text = folder.File("work/Garden Walks.txt");
    const wxString help = folder.File("work/Garden Walks.htb");
    for (const wxString& made : {epub, text, help})
        ASSERT_TRUE(WaitForFile(*program, made, 120)) << Utf8(made) << WindowTree(*program) << program->Output();
    std::string tree;
    for (int i = 0; i < 120 && program->IsRunning() && Contains(tree = WindowTree(*program), "Creating Ebook"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Screenshot("formats-compiled.png");

    const std::string plain = quobe::test::ReadFileText(text);
    for (const char* words : {"The gate was open.", "Beds of roses.", "Written in spring."})
        EXPECT_TRUE(Contains(plain, words)) << plain;
    // The web book is a folder of its own, named as the book.
    wxArrayString pages;
    wxDir::GetAllFiles(folder.File("work/Garden Walks"), &pages, "*.*htm*");
    EXPECT_GE(pages.GetCount(), 3u) << ::testing::PrintToString(pages);
    const std::map<std::string, std::string> entries = ZipEntries(help);
    bool project = false;
    for (const auto& entry : entries)
        project = project || Contains(entry.first, ".hhp");
    EXPECT_TRUE(project) << "the help book holds its help project";

    tree = WaitForTreeLine(*program, "Finished building " + Utf8(text), 30);
    for (const wxString& made : {help, text})
        EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(made))) << tree;

    // File > Export > Text, with the Markdown configuration, of the first two chapters only. The
    // section open in the editor is what the Export commands need to be there.
    ASSERT_TRUE(DoubleClickItem(*program, "Arrival"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    // Keys counted from a tree read before the menu opened went astray under load: the walk follows
    // the highlighted item.
    ASSERT_TRUE(ChooseMenuItem(*program, "File > Export > Text")) << WindowTree(*program);
    ASSERT_TRUE(WaitForWindowTitled(*program, "Quobe Export")) << WindowTree(*program);
    Screenshot("export-configuration-choice.png");
    Xdo({"search", "--name", "^Quobe Export$", "windowactivate", "--sync"});
    Xdo({"key", "--delay", "150", "Down", "Return"});
    ASSERT_TRUE(WaitForWindowTitled(*program, "Export Garden Walks")) << WindowTree(*program) << program->Output();
    Xdo({"search", "--name", "^Export Garden Walks$", "windowactivate", "--sync"});
    // The last chapter is unticked with the space bar.
    Xdo({"key", "--delay", "150", "End", "space"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("export-parts.png");
    Xdo({"key", "Return"});
    // The file chooser keeps the format's own extension.
    const wxString exported = folder.File("work/Two Chapters.txt");
    // The save dialog offers the book's name with its base selected: all of it is typed over.
    ASSERT_TRUE(WaitForWindowTitled(*program, "Choose an export file")) << WindowTree(*program);
    Xdo({"search", "--name", "^Choose an export file$", "windowactivate", "--sync"});
    Xdo({"key", "--clearmodifiers", "ctrl+l", "ctrl+a"});
    Xdo({"type", "--delay", "20", Utf8(exported)});
    Screenshot("export-file.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFile(*program, exported, 60)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("export-finished.png");
    const std::string markdown = quobe::test::ReadFileText(exported);
    EXPECT_TRUE(Contains(markdown, "The gate was open.")) << markdown;
    EXPECT_TRUE(Contains(markdown, "Beds of roses.")) << markdown;
    EXPECT_FALSE(Contains(markdown, "Written in spring.")) << "the unticked chapter stays out:\n" << markdown;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ(0, program->Status()) << program->Output();
}

// A configuration that asks for OpenDocument with a title page and contents: F7 writes the .odt
// beside the book, and LibreOffice makes a PDF of it that holds the title page, the contents and
// every chapter's words, each on a page of its own, the chapters' pages numbered from 1.
TEST_F(QuobeUserPath, CompileKeyWritesAnOpenDocumentBookThatLibreOfficePrints)
{
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed (scripts/setup-deps.sh installs them)";
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeTwoChapterBook(path, "odt", [](qbBuildConfiguration& book) {
        book.SetBool("Generate title page", true);
        book.SetBool("Generate table of contents", true);
    }));
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Garden\""), "item \"The Garden\""));

    Xdo({"key", "F7"});
    const wxString odt = folder.File("work/Garden Walks.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    const std::string tree = WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(odt))) << tree;
    Screenshot("odt-compiled.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    wxString pdf;
    std::string printed;
    ASSERT_NO_FATAL_FAILURE(PrintWithLibreOffice(soffice, pdftotext, odt, folder.File("work"), pdf, printed));
    const ChildOptions options = OfficeOptions(folder.File("work"));
    for (const char* words : {"Arrival", "The gate was open.", "The Garden", "Beds of roses."})
        EXPECT_TRUE(Contains(printed, words)) << words << "\n" << printed;
    // Pages are cut by form feeds: the title page, the contents listing, then a chapter a page,
    // numbered from the first chapter on.
    std::vector<std::string> pages;
    for (size_t start = 0, end; start < printed.size(); start = end + 1) {
        end = printed.find('\f', start);
        if (end == std::string::npos)
            end = printed.size();
        pages.push_back(printed.substr(start, end - start));
    }
    ASSERT_GE(pages.size(), 4u) << printed;
    EXPECT_TRUE(Contains(pages[0], "Garden Walks")) << pages[0];
    EXPECT_TRUE(Contains(pages[1], "Table of Contents")) << pages[1];
    EXPECT_TRUE(Contains(pages[1], "Arrival") && Contains(pages[1], "The Garden")) << pages[1];
    EXPECT_TRUE(Contains(pages[2], "The gate was open.") && Contains(pages[2], "\n1\n")) << pages[2];
    EXPECT_TRUE(Contains(pages[3], "Beds of roses.") && Contains(pages[3], "\n2\n")) << pages[3];
    // The printed pages, for a person to look at beside the screenshots.
    const wxString pdftoppm = FindFileInPath("pdftoppm");
    if (pdftoppm.empty())
        return;
    ChildProcess picture(Utf8(pdftoppm), {"-png", "-r", "40", Utf8(pdf), Utf8(folder.File("work/pdf/page"))},
                         options);
    ASSERT_TRUE(picture.WaitForExit(60) && picture.Status() == 0) << picture.Output();
    const wxString shots =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots");
    for (int page = 1; page <= 4; ++page)
        wxCopyFile(folder.File(wxString::Format("work/pdf/page-%d.png", page)),
                   shots + wxString::Format("/odt-pdf-page-%d.png", page));
}

// A project whose outline style numbers its chapters, with a note in the first: F7 writes the .odt,
// which LibreOffice prints with the chapter headings numbered "1." and "2." and the note at the foot
// of its page.
TEST_F(QuobeUserPath, CompileKeyWritesNumberedChaptersAndTheirNotesIntoTheOpenDocumentBook)
{
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed (scripts/setup-deps.sh installs them)";
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Arrival"), wxT("The Garden")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
        for (const wxString title : {wxT("Arrival"), wxT("The Garden")}) {
            auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
            ASSERT_NE(nullptr, section);
            wxRichTextBuffer buffer;
            buffer.DeleteChildren();
            quobe::test::Append(buffer, title, "Heading 1");
            wxRichTextParagraph* words =
                quobe::test::Append(buffer, title == wxT("Arrival") ? "The gate was open." : "Beds of roses.", "Normal");
            if (title == wxT("Arrival"))
                quobe::test::AppendNote(words, "It had been locked for years.");
            buffer.UpdateRanges();
            section->SetLoaded(true);
            section->StoreFromBuffer(buffer);
            section->SetModified(true);
        }
        wxRichTextOutlineStyle chapters;
        chapters.m_name = "Chapters";
        chapters.GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
        chapters.GetItem(0).m_separatorAfter = ".";
        project.GetProjectData().m_outlineStyles.Clear();
        project.GetProjectData().m_outlineStyles.AddOutlineStyle(chapters);
        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        book->SetAllFormatsEnabled(false);
        book->SetFormatEnabled("odt", true);
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    }));
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Garden\""), "item \"The Garden\""));

    Xdo({"key", "F7"});
    const wxString odt = folder.File("work/Garden Walks.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    const std::string tree = WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    EXPECT_TRUE(Contains(tree, "Finished building " + Utf8(odt))) << tree;
    Screenshot("odt-numbered-compiled.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    wxString pdf;
    std::string printed;
    ASSERT_NO_FATAL_FAILURE(PrintWithLibreOffice(soffice, pdftotext, odt, folder.File("work"), pdf, printed));
    const ChildOptions options = OfficeOptions(folder.File("work"));
    const std::string first = printed.substr(0, printed.find('\f'));
    const size_t heading = first.find("1. Arrival"), body = first.find("The gate was open."),
                 note = first.find("It had been locked for years.");
    EXPECT_NE(std::string::npos, heading) << printed;
    EXPECT_NE(std::string::npos, note) << printed;
    EXPECT_TRUE(heading < body && body < note) << "the note stands below the text\n" << first;
    EXPECT_TRUE(Contains(printed, "2. The Garden")) << printed;
    const wxString pdftoppm = FindFileInPath("pdftoppm");
    if (pdftoppm.empty())
        return;
    ChildProcess picture(Utf8(pdftoppm),
                         {"-png", "-r", "40", "-f", "1", "-l", "1", Utf8(pdf), Utf8(folder.File("work/pdf/page"))},
                         options);
    ASSERT_TRUE(picture.WaitForExit(60) && picture.Status() == 0) << picture.Output();
    wxCopyFile(folder.File("work/pdf/page-1.png"),
               wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                   wxT("/screenshots/odt-numbered-pdf-page-1.png"));
}

// A configuration that asks for the DAISY talking book: F7 writes its folder beside the book, with
// the document, an overlay per chapter, the navigation file and the package, and the zip of them.
TEST_F(QuobeUserPath, CompileKeyWritesTheTalkingBook)
{
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeTwoChapterBook(path, "dtb"));
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Garden\""), "item \"The Garden\""));

    Xdo({"key", "F7"});
    const wxString archive = folder.File("work/Garden Walks.zip");
    ASSERT_TRUE(WaitForFile(*program, archive, 120)) << WindowTree(*program) << program->Output();
    const wxString book = folder.File("work/DTB-Garden Walks/");
    const std::string tree = WaitForTreeLine(*program, "Finished building", 60);
    EXPECT_TRUE(Contains(tree, "Finished building")) << tree;
    Screenshot("daisy-compiled.png");
    for (const char* name : {"Garden Walks.xml", "Garden Walks.opf", "toc.ncx", "styles.css",
                             "Garden_Walks_1_overlay.smil", "Garden_Walks_2_overlay.smil"})
        EXPECT_TRUE(wxFileName::FileExists(book + name)) << name;
    const std::string document = quobe::test::ReadFileText(book + "Garden Walks.xml");
    for (const char* words : {"The gate was open.", "Beds of roses.", "smilref=\"Garden_Walks_2_overlay.smil#"})
        EXPECT_TRUE(Contains(document, words)) << words << "\n" << document;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A configuration that asks for MP3: F7 asks which sections to speak, with every one ticked; OK
// makes one MP3 per chapter beside the project, spoken by eSpeak NG and encoded by LAME.
TEST_F(QuobeUserPath, CompileKeyAsksForTheSectionsAndMakesAnMP3OfEach)
{
    if (FindFileInPath("espeak-ng").empty() || FindFileInPath("lame").empty())
        GTEST_SKIP() << "espeak-ng or lame is not installed (scripts/setup-deps.sh installs them)";
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeTwoChapterBook(path, "mp3"));
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Garden\""), "item \"The Garden\""));

    Xdo({"key", "F7"});
    std::string tree = WaitForTreeLine(*program, "ebGenerateAudioDialog");
    ASSERT_TRUE(Contains(tree, "ebGenerateAudioDialog")) << tree << program->Output();
    Screenshot("audio-sections.png");
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "Finished encoding files.", 120);
    ASSERT_TRUE(Contains(tree, "Finished encoding files.")) << tree << program->Output();
    wxArrayString made;
    wxDir::GetAllFiles(folder.File("work"), &made, "*.mp3", wxDIR_FILES);
    ASSERT_EQ(2u, made.size()) << tree;
    // The closing report follows (the window tree shows only the start of a long log line).
    tree = WaitForTreeLine(*program, "Finished encoding files.|Finished building a", 30);
    EXPECT_TRUE(Contains(tree, "Finished encoding files.|Finished building a")) << tree;
    Screenshot("audio-generated.png");
    // The second field of the status bar says the batch is over.
    EXPECT_TRUE(Contains(quobe::test::ReadFileText(ProbeFile() + ".status1"), "Audio file generation finished.\n"))
        << quobe::test::ReadFileText(ProbeFile() + ".status1");
    // The speech markup the MP3 files were made from is intermediate: the settings clean it up.
    EXPECT_FALSE(wxDirExists(folder.File("work/SSML")));
    for (const wxString& mp3 : made) {
        const std::string bytes = quobe::test::ReadFileText(mp3);
        EXPECT_TRUE(bytes.rfind("ID3", 0) == 0) << Utf8(mp3);
        EXPECT_GT(bytes.size(), 1000u) << Utf8(mp3);
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A configuration that makes an Epub 3 with overlays for speech and speaks the book: F7 speaks each
// chapter into the Epub, whose overlays play the chapter's MP3 clip by clip; the spoken book's own
// MP3 files follow after the choice of sections.
TEST_F(QuobeUserPath, CompileKeySpeaksTheEpubOverlaysIntoTheBook)
{
    if (FindFileInPath("espeak-ng").empty() || FindFileInPath("lame").empty())
        GTEST_SKIP() << "espeak-ng or lame is not installed (scripts/setup-deps.sh installs them)";
    const wxString path = folder.File("work/Garden Walks.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Arrival"), wxT("The Garden")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
        project.GetProjectData().m_accessibilitySettings.m_generateSmilForTts = true;
        StoreHeadingAndText(project, wxT("Arrival"), wxT("The gate was open."));
        StoreHeadingAndText(project, wxT("The Garden"), wxT("Beds of roses."));
        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        book->SetAllFormatsEnabled(false);
        book->SetFormatEnabled("epub", true);
        book->SetFormatEnabled("mp3", true);
        book->SetString("Epub version", "3");
        book->SetString("Use XHTML", "yes");
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Garden\""), "item \"The Garden\""));

    Xdo({"key", "F7"});
    const wxString epub = folder.File("work/Garden Walks.epub");
    ASSERT_TRUE(WaitForFile(*program, epub, 120)) << WindowTree(*program) << program->Output();
    std::string tree = WaitForTreeLine(*program, "ebGenerateAudioDialog", 60);
    ASSERT_TRUE(Contains(tree, "ebGenerateAudioDialog")) << tree << program->Output();
    Screenshot("overlays-spoken.png");
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "Finished encoding files.", 120);
    EXPECT_TRUE(Contains(tree, "Finished encoding files.")) << tree;
    Screenshot("overlays-audio-generated.png");
    // No overlay was left silent (the sections' unstyled paragraphs are reported, as in any book).
    EXPECT_FALSE(Contains(tree, "has no audio")) << tree;

    const std::map<std::string, std::string> entries = ZipEntries(epub);
    int spoken = 0;
    for (const auto& [name, bytes] : entries) {
        if (!Contains(name, ".smil"))
            continue;
        ++spoken;
        EXPECT_TRUE(Contains(bytes, "<audio src=\"")) << name << "\n" << bytes;
        const size_t at = bytes.find("<audio src=\"");
        if (at == std::string::npos)
            continue;
        const size_t start = at + 12;
        const std::string audio = "OPS/" + bytes.substr(start, bytes.find('"', start) - start);
        ASSERT_TRUE(entries.count(audio)) << audio;
        EXPECT_GT(entries.at(audio).size(), 1000u) << audio;
    }
    EXPECT_EQ(2, spoken);
    EXPECT_TRUE(Contains(entries.at("OPS/content.opf"), "media:duration")) << entries.at("OPS/content.opf");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
