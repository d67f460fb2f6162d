// File > New Project in the real program: the wizard is walked with the keyboard alone, from the
// book's details to Finish, and the new project opens with its section in the editor.
#include "QuobeProgramDriver.h"

#include "foundation/PathUtils.h"

#include <wx/ffile.h>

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
    Xdo({"key", "Tab"});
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

// File > New Project from one of the program's own templates, chosen in the project browser by
// keys: the new project has the template's sections under the typed title, and F7 makes a book of
// it that the validator passes.
TEST_F(QuobeUserPath, NewProjectFromAShippedTemplateChosenInTheBrowserOpensWithItsSections)
{
    const wxString books = folder.File("work/books");
    wxFileName::Mkdir(books, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(books) + "\nKindleGenerationMode=2\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+n"});
    WaitForTreeLine(*program, "top qbNewProjectWizard");
    // The wizard is a modal window of its own: keys go to it once the window manager has given it
    // the keyboard.
    Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
    Xdo({"type", "--delay", "30", "Winter Tales"});
    Xdo({"key", "Tab"});
    Xdo({"type", "--delay", "30", "Ann Reed"});
    PressInWizard("Return");
    const std::string locations = "label=\"Project Location\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, locations), locations)) << WindowTree(*program);
    PressInWizard("alt+t");
    PressInWizard("alt+w");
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
    PressInWizard("Return");
    const std::string cover = "label=\"Cover\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, cover), cover)) << "a template has its own layout\n"
                                                                    << WindowTree(*program);
    Screenshot("template-cover.png");
    PressInWizard("Return");

    const wxString path = books + "/Winter Tales.quobe";
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program) << program->Output();
    for (const char* section : {"Title Page", "Chapter 3", "About the Author"})
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, std::string("item \"") + section + "\""), section))
            << WindowTree(*program);
    Screenshot("template-project.png");

    const wxString book = books + "/Winter Tales.epub";
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Screenshot("template-compiled.png");
    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report)) {
        EXPECT_EQ(0, status) << report;
        EXPECT_FALSE(Contains(report, "ERROR(")) << report;
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ("Winter Tales", data.m_basicInfo.GetTitle());
    EXPECT_EQ("Ann Reed", data.m_basicInfo.GetAuthor());
}

// File > New Project from a Word document made by Pandoc, walked by keys: the document is cut at its
// first-level headings on the word-processor page, the project opens with one section a chapter,
// and F7 makes a book of it that the validator passes.
TEST_F(QuobeUserPath, NewProjectFromAWordDocumentWalkedByKeysOpensWithItsChapters)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed";
    const wxString books = folder.File("work/books");
    const wxString source = folder.File("work/source");
    wxFileName::Mkdir(books, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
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
    WriteUserConfig("[Misc]\nDocumentDir=" + Utf8(books) + "\nKindleGenerationMode=2\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+n"});
    WaitForTreeLine(*program, "top qbNewProjectWizard");
    Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
    Xdo({"type", "--delay", "30", "The Voyage"});
    Xdo({"key", "Tab"});
    Xdo({"type", "--delay", "30", "Ann Reed"});
    PressInWizard("Return");
    const std::string locations = "label=\"Project Location\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, locations), locations)) << WindowTree(*program);
    // The document choice, then on to its field past the template's controls, which stay greyed.
    PressInWizard("alt+d");
    PressInWizard("Tab");
    Xdo({"type", "--delay", "20", Utf8(source + "/voyage.docx")});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("docx-locations.png");
    PressInWizard("Return");
    const std::string single = "label=\"Single File Import\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, single), single)) << WindowTree(*program);
    // From the style choice to its list: the first-level heading style cuts the book.
    PressInWizard("Tab");
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Heading 1"});
    Xdo({"key", "Return"});
    const std::string counted = "label=\"Number of matches: 2\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, counted), counted)) << WindowTree(*program);
    Screenshot("docx-single-file.png");
    PressInWizard("alt+n");
    const std::string cover = "label=\"Cover\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, cover), cover)) << WindowTree(*program);
    Screenshot("docx-cover.png");
    PressInWizard("Return");

    const wxString path = books + "/The Voyage.quobe";
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program) << program->Output();
    for (const char* section : {"Arrival", "Departure"})
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, std::string("item \"") + section + "\""), section))
            << WindowTree(*program);
    Screenshot("docx-project.png");
    const wxString book = books + "/The Voyage.epub";
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report)) {
        EXPECT_EQ(0, status) << report;
        EXPECT_FALSE(Contains(report, "ERROR(")) << report;
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
