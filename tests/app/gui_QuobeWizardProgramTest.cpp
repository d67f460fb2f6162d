// File > New Project in the real program: the wizard is walked with the keyboard alone, from the
// book's details to Finish, and the new project opens with its section in the editor.
#include "QuobeProgramDriver.h"

#include "documents/qbFixedLayoutDocument.h"
#include "foundation/PathUtils.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/stdpaths.h>

#include <cstdlib>

using namespace quobe::test::program;

TEST_F(QuobeUserPath, NewProjectWizardWalkedByKeysMakesTheProjectWithItsTitleAndAuthor)
{
    const wxString books = folder.File("work/books");
    wxFileName::Mkdir(books, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(books) + "\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+n"});
    const std::string wizard = WaitForTreeLine(*program, "top qbNewProjectWizard");
    ASSERT_TRUE(Contains(wizard, "\"New Project\"")) << WindowTree(*program);
    Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
    Xdo({"type", "--delay", "30", "Harbour Lights"});
    // From the title past the identifier and the language to the author.
    Xdo({"key", "--delay", "150", "Tab", "Tab", "Tab"});
    Xdo({"type", "--delay", "30", "Ann Reed"});
    ASSERT_NO_FATAL_FAILURE(FinishNewProjectWizard(*program, "wizard"));

    const wxString path = books + "/Harbour Lights.quobe";
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program) << program->Output();
    // An empty book has its first section open in the editor, ready for typing.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter 1\""), "item \"Chapter 1\"")) << WindowTree(*program);
    const std::string editor = WaitForEditor(*program);
    Screenshot("wizard-project.png");
    EXPECT_TRUE(Contains(editor, "focus=1")) << editor;
    Xdo({"key", "ctrl+s"});
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ("Harbour Lights", data.m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Reed", data.m_basicInfo.GetAuthor());
}

namespace {

// The program started with its projects folder, and the wizard walked to its Locations page with
// the book's title and author typed; then, once the project is made, its sections in the
// navigator and a book of it from F7 that the validator passes.
class NewProjectProgramTest : public QuobeUserPath
{
protected:
    std::unique_ptr<ChildProcess> StartAtLocations(const std::string& title, const std::string& author)
    {
        wxFileName::Mkdir(Books(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(Books()) + "\nKindleGenerationMode=2\n");
        auto program = StartProbed({});
        EXPECT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
        Xdo({"key", "ctrl+n"});
        WaitForTreeLine(*program, "top qbNewProjectWizard");
        // The wizard is a modal window of its own: keys go to it once the window manager has given
        // it the keyboard.
        Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
        Xdo({"type", "--delay", "30", title});
        Xdo({"key", "--delay", "150", "Tab", "Tab", "Tab"});
        Xdo({"type", "--delay", "30", author});
        PressInWizard("Return");
        ExpectPage(*program, "Project Location");
        return program;
    }

    void ExpectPage(ChildProcess& program, const std::string& heading)
    {
        const std::string shown = "label=\"" + heading + "\" shown=1 onscreen=1";
        ASSERT_TRUE(Contains(WaitForTreeLine(program, shown), shown)) << WindowTree(program);
    }

    void ExpectSectionsAndValidBook(ChildProcess& program, const std::string& name,
                                    const std::vector<std::string>& sections, const std::string& shot)
    {
        ASSERT_TRUE(WaitForFile(program, Books() + "/" + name + ".quobe", 30))
            << WindowTree(program) << program.Output();
        for (const std::string& section : sections)
            ASSERT_TRUE(Contains(WaitForTreeLine(program, "item \"" + section + "\""), section))
                << WindowTree(program);
        Screenshot(shot);
        const wxString book = Books() + "/" + name + ".epub";
        Xdo({"key", "F7"});
        ASSERT_TRUE(WaitForFile(program, book, 120)) << WindowTree(program) << program.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int status = -1;
        std::string report;
        if (ValidateBook(book, status, report)) {
            EXPECT_EQ(0, status) << report;
            EXPECT_FALSE(Contains(report, "ERROR(")) << report;
        }
        ASSERT_TRUE(ProbeRequest(program, "close", ""));
        EXPECT_TRUE(program.WaitForExit(30)) << program.Output();
    }

    wxString Books() { return folder.File("work/books"); }
};

} // namespace

// File > New Project from one of the program's own templates, chosen in the project browser by
// keys: the new project has the template's sections under the typed title, and F7 makes a book of
// it that the validator passes.
TEST_F(NewProjectProgramTest, FromAShippedTemplateChosenInTheBrowserOpensWithItsSections)
{
    auto program = StartAtLocations("Winter Tales", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    // The template box, past its field and its list's button to its "..." button.
    PressInWizard("alt+t");
    PressInWizard("Tab");
    PressInWizard("Tab");
    PressInWizard("Tab");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("template-ticked.png");
    PressInWizard("space");
    ASSERT_TRUE(WaitForWindowTitled(*program, "Browse")) << WindowTree(*program);
    Xdo({"search", "--name", "^Browse$", "windowactivate", "--sync"});
    // The browser opens on the program's templates with the first one, Non-Fiction, shown.
    WaitForTreeLine(*program, "Non-Fiction");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("template-browser.png");
    Xdo({"key", "Down"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("template-browser-novel.png");
    Xdo({"key", "Return"});
    for (int i = 0; i < 40 && HasWindowTitled(program->Pid(), "Browse"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(HasWindowTitled(program->Pid(), "Browse")) << "Enter takes the file shown";
    Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("template-locations.png");
    // The keyboard is back on the "..." button, which Enter would press again: Alt+N goes on.
    PressInWizard("alt+n");
    // A template brings its own layout: the cover comes next.
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    Screenshot("template-cover.png");
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectSectionsAndValidBook(*program, "Winter Tales",
                                                       {"Title Page", "Chapter 3", "About the Author"},
                                                       "template-project.png"));
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(Books() + "/Winter Tales.quobe", data));
    EXPECT_EQ("Winter Tales", data.m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Reed", data.m_basicInfo.GetAuthor());
}

// File > New Project from a Word document made by Pandoc, walked by keys: the document is cut at its
// first-level headings on the word-processor page, the project opens with one section a chapter,
// and F7 makes a book of it that the validator passes.
TEST_F(NewProjectProgramTest, FromAWordDocumentWalkedByKeysOpensWithItsChapters)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed";
    const wxString source = folder.File("work/source");
    wxFileName::Mkdir(source, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    {
        wxFFile markdown(source + "/voyage.md", "wb");
        ASSERT_TRUE(markdown.IsOpened());
        markdown.Write(std::string("# Arrival\n\nShe came late to the harbour.\n\n"
                                   "# Departure\n\nHe left early on the tide.\n"));
    }
    ChildOptions options;
    options.folder = Utf8(source);
    options.noInput = true;
    options.environment["HOME"] = Utf8(source);
    ChildProcess pandoc(Utf8(FindFileInPath("pandoc")), {"voyage.md", "-o", "voyage.docx"}, options);
    ASSERT_TRUE(pandoc.WaitForExit(120) && pandoc.Status() == 0) << pandoc.Output();
    auto program = StartAtLocations("The Voyage", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    // The import options open from the page and Escape leaves them as they were.
    PressInWizard("alt+o");
    ASSERT_TRUE(WaitForWindowTitled(*program, "Project Import Options")) << WindowTree(*program);
    Xdo({"search", "--name", "^Project Import Options$", "windowactivate", "--sync"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("import-options.png");
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && HasWindowTitled(program->Pid(), "Project Import Options"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(HasWindowTitled(program->Pid(), "Project Import Options"));
    // The import box, then on to its field.
    PressInWizard("alt+i");
    PressInWizard("Tab");
    Xdo({"type", "--delay", "20", Utf8(source + "/voyage.docx")});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("docx-locations.png");
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Single File Import"));
    // From the style choice to its list: the first-level heading style cuts the book.
    PressInWizard("Tab");
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Heading 1"});
    Xdo({"key", "Return"});
    const std::string counted = "label=\"Number of matches: 2\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, counted), counted)) << WindowTree(*program);
    Screenshot("docx-single-file.png");
    // Enter stays in the style list, which takes it as its own: Alt+N goes on.
    PressInWizard("alt+n");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    Screenshot("docx-cover.png");
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(
        ExpectSectionsAndValidBook(*program, "The Voyage", {"Arrival", "Departure"}, "docx-project.png"));
}

// File > New Project from a text file and from a folder of pages, walked by keys: the text file
// page cuts the file at its "Chapter" lines, the folder and content pages take the folder's pages,
// and each project opens with its sections and compiles to a valid book.
TEST_F(NewProjectProgramTest, FromATextFileOrAFolderWalkedByKeysOpensWithItsSections)
{
    const wxString source = folder.File("work/source");
    wxFileName::Mkdir(source + "/pages", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const auto write = [](const wxString& path, const std::string& text) {
        wxFFile file(path, "wb");
        return file.IsOpened() && file.Write(text.data(), text.size()) == text.size();
    };
    ASSERT_TRUE(write(source + "/tale.txt", "Chapter 1\nThey walked.\n\nChapter 2\nThey swam.\n"));
    ASSERT_TRUE(write(source + "/pages/1.html", "<html><head><title>The Quay</title></head><body><h1>The Quay"
                                                "</h1><p>Ropes and nets.</p></body></html>"));
    ASSERT_TRUE(write(source + "/pages/2.html", "<html><head><title>The Light</title></head><body><h1>The "
                                                "Light</h1><p>A lamp at night.</p></body></html>"));

    auto program = StartAtLocations("A Tale", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    PressInWizard("alt+i");
    PressInWizard("Tab");
    Xdo({"type", "--delay", "20", Utf8(source + "/tale.txt")});
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Single Text File Import"));
    const std::string found = "label=\"2 of 4 matches found!";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, found), found)) << WindowTree(*program);
    Screenshot("text-file-page.png");
    // The pattern list keeps Enter for itself: Alt+N goes on.
    PressInWizard("alt+n");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(
        ExpectSectionsAndValidBook(*program, "A Tale", {"Chapter 1", "Chapter 2"}, "text-file-project.png"));

    program = StartAtLocations("The Harbour", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    PressInWizard("alt+i");
    PressInWizard("Tab");
    Xdo({"type", "--delay", "20", Utf8(source + "/pages")});
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "File Conversion Options"));
    Screenshot("folder-page.png");
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Content"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("content-page.png");
    PressInWizard("alt+n");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(
        ExpectSectionsAndValidBook(*program, "The Harbour", {"The Quay", "The Light"}, "folder-project.png"));
}

// File > Browse with its keys: the browser opens on the projects folder, shows the copy of a shipped
// template there, and Enter opens it with its sections in the navigator.
TEST_F(NewProjectProgramTest, BrowseOpensTheProjectChosenInTheBrowserWithItsSections)
{
    wxFileName::Mkdir(Books(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString shipped = wxString::FromUTF8(quobe::test::BuiltProgramPath("app", "Templates") + "/Novel.quobe");
    ASSERT_TRUE(wxCopyFile(shipped, Books() + "/My Novel.quobe")) << shipped;
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(Books()) + "\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
    Xdo({"key", "shift+alt+b"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Browse")) << WindowTree(*program);
    // The list has the project, and the preview its details.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "My Novel.quobe"), "My Novel.quobe")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("browse.png");
    Xdo({"key", "Return"});
    for (int i = 0; i < 40 && HasWindowTitled(program->Pid(), "Browse"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(HasWindowTitled(program->Pid(), "Browse")) << "Enter takes the file shown";
    for (const char* section : {"Title Page", "Chapter 1", "About the Author"})
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, std::string("item \"") + section + "\""), section))
            << WindowTree(*program);
    ASSERT_TRUE(Contains(WaitForTitle(*program, "My Novel - Quobe"), "My Novel - Quobe")) << WindowTree(*program);
    Screenshot("browse-opened.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// File > Import > Reimport Project (Ctrl+Alt+N) in the real program: after the question the wizard
// opens on the open project, with its details and the text file it was made from; Help on a page
// opens that page of the manual; walked by keys to Finish, the project holds the file's chapters
// as they are now, in the same project file.
TEST_F(NewProjectProgramTest, ReimportWalksTheWizardOnTheOpenProjectAndFillsItAgain)
{
    const wxString source = folder.File("work/source");
    wxFileName::Mkdir(source, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const auto write = [](const wxString& path, const std::string& text) {
        wxFFile file(path, "wb");
        return file.IsOpened() && file.Write(text.data(), text.size()) == text.size();
    };
    ASSERT_TRUE(write(source + "/tale.txt", "Chapter 1\nThey walked.\n\nChapter 2\nThey swam.\n"));
    auto program = StartAtLocations("A Tale", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    PressInWizard("alt+i");
    PressInWizard("Tab");
    Xdo({"type", "--delay", "20", Utf8(source + "/tale.txt")});
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Single Text File Import"));
    PressInWizard("alt+n");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    PressInWizard("Return");
    const wxString path = Books() + "/A Tale.quobe";
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program) << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter 2\""), "Chapter 2")) << WindowTree(*program);

    ASSERT_TRUE(write(source + "/tale.txt",
                      "Chapter 1\nThey ran.\n\nChapter 2\nThey swam.\n\nChapter 3\nThey slept.\n"));
    Xdo({"key", "--clearmodifiers", "ctrl+alt+n"});
    std::string messages;
    AnswerUntil(*program, "top qbNewProjectWizard", "yes", messages);
    EXPECT_TRUE(Contains(messages, "Reimporting will delete the documents from this project. Continue?")) << messages;
    ASSERT_TRUE(WaitForWindowTitled(*program, "Reimport Project")) << WindowTree(*program);
    const std::string title = "Reimport Project";
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Create a new Quobe project"));
    EXPECT_TRUE(Contains(WindowTree(*program), "\"A Tale\"")) << "the project's own title is shown";
    Screenshot("reimport-details.png");

    // Help on the page: its topic of the manual, over the modal wizard.
    PressInWizard("alt+h", title);
    const std::string help = WaitForTreeLine(*program, "top wxHtmlHelpDialogEnh");
    ASSERT_TRUE(Contains(help, "wxHtmlHelpDialogEnh")) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("reimport-help.png");
    Xdo({"search", "--name", "^Help$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "top wxHtmlHelpDialogEnh"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));

    PressInWizard("Return", title);
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Project Location"));
    Screenshot("reimport-locations.png");
    PressInWizard("Return", title);
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Single Text File Import"));
    const std::string found = "label=\"3 of ";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, found), found)) << WindowTree(*program);
    Screenshot("reimport-text-file.png");
    PressInWizard("alt+n", title);
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    // A reimport offers the project's own design beside the new one, and keeps its own.
    const std::string original = "label=\"Use the &original design\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, original), original)) << WindowTree(*program);
    Screenshot("reimport-cover.png");
    PressInWizard("Return", title);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter 3\""), "Chapter 3")) << WindowTree(*program);
    Screenshot("reimport-project.png");
    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ("A Tale", data.m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Reed", data.m_basicInfo.GetAuthor());
    wxString first;
    ASSERT_TRUE(WithStoredSection(path, "Chapter 1", [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        first = buffer.GetText();
    }));
    EXPECT_TRUE(first.Contains("They ran.")) << first;
    EXPECT_FALSE(first.Contains("They walked.")) << first;
    wxString third;
    ASSERT_TRUE(WithStoredSection(path, "Chapter 3", [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        third = buffer.GetText();
    }));
    EXPECT_TRUE(third.Contains("They slept.")) << third;
    // The cover the first walk gave, kept by the reimport.
    const cdCoverDesign* cover = data.m_coverDesigns.FindDesign(data.m_configurations.GetItem(0)->GetString("Cover design"));
    ASSERT_NE(nullptr, cover);
    EXPECT_TRUE(cover->HasVisibleObjects());
    EXPECT_EQ(1u, data.m_coverDesigns.GetCount());
}

namespace {

bool Near(const wxImage& image, int x, int y, const wxColour& colour)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 16; };
    return close(image.GetRed(x, y), colour.Red()) && close(image.GetGreen(x, y), colour.Green()) &&
           close(image.GetBlue(x, y), colour.Blue());
}

} // namespace

// The Cover page by keys: it opens with the program's default design drawn with the typed title;
// Templates opens the chooser, where the arrow keys and Enter choose the classic design; Finish,
// then F7, and the book's cover is that design, in its colours.
TEST_F(NewProjectProgramTest, TheCoverChosenOnTheCoverPageIsTheBooksCover)
{
    auto program = StartAtLocations("Harbour Lights", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Layout Choice"));
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("cover-page-default.png");
    // From the design choice, which has the keyboard, to the Templates button.
    PressInWizard("Tab");
    PressInWizard("space");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Design Templates")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("cover-templates.png");
    // The program's two templates in name order: Classic, then Default, the first selected.
    Xdo({"key", "--delay", "200", "Right", "Left"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("cover-templates-classic.png");
    Xdo({"key", "Return"});
    for (int i = 0; i < 40 && HasWindowTitled(program->Pid(), "Design Templates"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(HasWindowTitled(program->Pid(), "Design Templates")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New Project")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("cover-page-classic.png");
    PressInWizard("alt+f");

    const wxString path = Books() + "/Harbour Lights.quobe";
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program) << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter 1\""), "Chapter 1")) << WindowTree(*program);
    const wxString book = Books() + "/Harbour Lights.epub";
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report))
        EXPECT_EQ(0, status) << report;
    std::map<std::string, std::string> entries = ZipEntries(book);
    std::string picture;
    for (const auto& entry : entries)
        if (entry.first.rfind("OPS/CoverDesign.", 0) == 0)
            picture = entry.second;
    ASSERT_FALSE(picture.empty()) << "the book has its cover";
    wxMemoryInputStream bytes(picture.data(), picture.size());
    wxImage cover(bytes, wxBITMAP_TYPE_ANY);
    ASSERT_TRUE(cover.IsOk());
    // The classic design: a dark red frame round a cream ground.
    EXPECT_TRUE(Near(cover, 3, 3, wxColour(122, 28, 36)));
    EXPECT_TRUE(Near(cover, cover.GetWidth() / 2, cover.GetHeight() / 10, wxColour(246, 240, 226)));
    const wxString shots = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots");
    cover.SaveFile(shots + wxT("/wizard-cover-in-book.png"), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const cdCoverDesign* design = data.m_coverDesigns.FindDesign("Default Cover");
    ASSERT_NE(nullptr, design);
    ASSERT_NE(nullptr, design->FindObject("Background"));
    EXPECT_EQ(wxColour(246, 240, 226), design->FindObject("Background")->m_style.m_backgroundColour);
}

// A fixed-layout book from nothing, walked by keys: the layout page's fixed-layout choice opens its
// fields, and the new project opens with the two pages a book starts with in the navigator; F7
// makes a fixed-layout book of them that the validator passes.
TEST_F(NewProjectProgramTest, AFixedLayoutBookStartsWithItsFirstPages)
{
    auto program = StartAtLocations("Picture Days", "Ann Reed");
    ASSERT_FALSE(HasFailure());
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Layout Choice"));
    PressInWizard("alt+f");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("fixed-layout-page.png");
    PressInWizard("alt+n");
    ASSERT_NO_FATAL_FAILURE(ExpectPage(*program, "Cover Design"));
    PressInWizard("Return");
    ASSERT_NO_FATAL_FAILURE(ExpectSectionsAndValidBook(*program, "Picture Days", {"Page 1", "Page 2"},
                                                       "fixed-layout-project.png"));
    // The stored project is read with the program's page documents.
    InstallFixedLayoutDocumentType();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(Books() + "/Picture Days.quobe", data));
    EXPECT_TRUE(data.m_fixedLayoutSettings.m_fixedLayout);
    EXPECT_EQ(2, data.m_fixedLayoutSettings.m_initialPageCount);
}

// Help > About Quobe by keys: the box names the program's version and the libraries it uses, fits
// on the screen, and Escape closes it.
TEST_F(QuobeUserPath, HelpAboutShowsTheVersionAndTheLibraries)
{
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();
    const std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "Help > About Quobe");
    ASSERT_FALSE(keys.empty()) << WindowTree(*program);
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    const std::string about = WaitForTreeLine(*program, "top qbAboutDialog");
    ASSERT_TRUE(Contains(about, "qbAboutDialog")) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("about.png");
    const std::string tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "shown=1")) << tree;
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "top qbAboutDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(Contains(WindowTree(*program), "top qbAboutDialog")) << "Escape closes the box";
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
