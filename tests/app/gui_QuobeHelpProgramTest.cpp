// Help in the real program: Help > Contents opens the manual in the Help pane beside the editor,
// and F1 over the editor gives the note on editing a section, whose link leads to its page.
#include "QuobeProgramDriver.h"

#include "project/qbEditorObjectRegistry.h"
#include "tools/help/HelpBooks.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

class QuobeHelpPath : public QuobeUserPath
{
protected:
    // Clicks the link of that target on a shown page, where the probe says it is.
    static bool ClickLink(const std::string& tree, const std::string& target)
    {
        const size_t at = tree.find(target + "@");
        if (at == std::string::npos)
            return false;
        int x = 0, y = 0;
        if (sscanf(tree.c_str() + at + target.size() + 1, "%d,%d", &x, &y) != 2)
            return false;
        Xdo({"mousemove", std::to_string(x), std::to_string(y)});
        Xdo({"click", "1"});
        return true;
    }

    // Clicks a tree item the probe lists with its place.
    static bool ClickItem(const std::string& tree, const std::string& label)
    {
        const std::string start = "item \"" + label + "\" at=";
        const size_t at = tree.find(start);
        int x = 0, y = 0;
        if (at == std::string::npos || sscanf(tree.c_str() + at + start.size(), "%d,%d", &x, &y) != 2)
            return false;
        Xdo({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        Xdo({"click", "1"});
        return true;
    }

    // Waits for a line of the window tree that holds both texts and not the third.
    bool WaitForLineWith(ChildProcess& program, const std::string& first, const std::string& second,
                         const std::string& without = std::string())
    {
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            std::istringstream in(WindowTree(program));
            for (std::string line; std::getline(in, line);) {
                if (Contains(line, first) && Contains(line, second) && (without.empty() || !Contains(line, without)))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // Types the words into the help palette's search field (which has the keyboard) and presses
    // Enter; answers the window tree once the results are listed with the first one chosen.
    std::string SearchInPalette(ChildProcess& program, const std::string& words)
    {
        Xdo({"type", "--delay", "60", words});
        Xdo({"key", "Return"});
        // The first index of a manual is built at the first search; the results follow.
        std::string tree;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WaitForTreeLine(program, "window wxMultiHelpListBox");
            if (Contains(tree, "wxMultiHelpListBox") && !Contains(tree, " rows=0") && Contains(tree, "selected=0"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }
};

TEST_F(QuobeHelpPath, ContentsOpenTheManualAndF1TellsWhatTheEditorIs)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    Xdo({"key", "ctrl+h"});
    const std::string contents = WaitForTreeLine(*program, "window wxHtmlHelpWindowEnh");
    Screenshot("help-contents.png");
    ASSERT_TRUE(Contains(contents, "shown=1")) << WindowTree(*program) << program->Output();
    std::string tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "Welcome to Quobe")) << tree;

    // The pointer over the text of the section: F1 answers what that area is.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    Xdo({"mousemove", "700", "500"});
    Xdo({"click", "1"});
    Xdo({"key", "F1"});
    const std::string tip = WaitForTreeLine(*program, "window wxHtmlContextHelpToolTip");
    Screenshot("help-f1.png");
    ASSERT_TRUE(Contains(tip, "shown=1")) << WindowTree(*program) << program->Output();
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "Edit a section of your book here.")) << tree;

    // Its link opens the page on editing a section in the Help pane.
    ASSERT_TRUE(ClickLink(tree, "helpid:1017")) << tree;
    const std::string page = WaitForTreeLine(*program, "The main window|The main window holds");
    Screenshot("help-f1-page.png");
    EXPECT_TRUE(Contains(page, "The main window holds the project")) << WindowTree(*program);
    program->Kill();
}

// The Help pane's contents: Help > Contents shows the manual's chapters beside the page, a click on
// one opens its page, the pane's context menu hides and shows them again, and F1 over the pane tells
// what it is.
TEST_F(QuobeHelpPath, TheHelpPaneListsTheManualsContentsAndOpensAChapter)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    Xdo({"key", "ctrl+h"});
    const std::string contents = "window wxTreeCtrl name=\"treeCtrl\" label=\"\" shown=1 onscreen=1";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, contents), contents)) << WindowTree(*program)
                                                                          << program->Output();
    std::string tree = WaitForTreeLine(*program, "item \"Help menu commands\" at=");
    Screenshot("help-pane-contents.png");
    // The first book is open at its chapters, and its first page is shown.
    ASSERT_TRUE(Contains(tree, "item \"Help menu commands\" at=")) << tree;
    EXPECT_TRUE(Contains(tree, "Welcome to Quobe")) << tree;

    ASSERT_TRUE(ClickItem(tree, "Help menu commands")) << tree;
    const std::string page = WaitForTreeLine(*program, "The Help menu opens this manual");
    Screenshot("help-pane-chapter.png");
    ASSERT_TRUE(Contains(page, "The Help menu opens this manual")) << page;

    // The context menu of the page: its Show Help Contents hides the contents, and the page keeps
    // the pane.
    Xdo({"mousemove", "--sync", "1450", "600"});
    Xdo({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("help-pane-menu.png");
    Xdo({"key", "s"});
    ASSERT_TRUE(WaitForLineWith(*program, "pages=\"Contents|Index\"", "onscreen=0")) << WindowTree(*program);
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "The Help menu opens this manual")) << tree;
    Screenshot("help-pane-no-contents.png");
    // Chosen again, it brings them back beside the page.
    Xdo({"mousemove", "--sync", "1450", "600"});
    Xdo({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Xdo({"key", "s"});
    ASSERT_TRUE(WaitForLineWith(*program, "pages=\"Contents|Index\"", "onscreen=1")) << WindowTree(*program);
    Screenshot("help-pane-contents-again.png");

    // F1 with the pointer over the page: the note on the Help window, whose link opens its page.
    Xdo({"mousemove", "1450", "600"});
    Xdo({"click", "1"});
    Xdo({"key", "F1"});
    const std::string tip = WaitForTreeLine(*program, "window wxHtmlContextHelpToolTip");
    ASSERT_TRUE(Contains(tip, "shown=1")) << WindowTree(*program) << program->Output();
    tree = WindowTree(*program);
    Screenshot("help-pane-f1.png");
    EXPECT_TRUE(Contains(tree, "Read the Quobe manual here.")) << tree;
    ASSERT_TRUE(ClickLink(tree, "helpid:1052")) << tree;
    const std::string helpWindow = WaitForTreeLine(*program, "The first toolbar button shows and hides this panel");
    EXPECT_TRUE(Contains(helpWindow, "The first toolbar button shows and hides this panel")) << helpWindow;
    program->Kill();
}

// Search Help (Alt+Z): a word typed into the help palette finds the manual's page on footnotes,
// and Enter on the chosen result opens that page in the Help pane.
TEST_F(QuobeHelpPath, SearchHelpFindsTheFootnotesPageAndOpensIt)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    Xdo({"key", "alt+z"});
    const std::string shown = "window wxMultiHelpListBox name=\"htmlListBox\" label=\"\" shown=1 onscreen=1";
    const std::string palette = WaitForTreeLine(*program, shown);
    ASSERT_TRUE(Contains(palette, shown)) << palette << program->Output();
    ASSERT_TRUE(Contains(palette, "window qbMultiHelpPanel")) << palette;
    // The keyboard is in the palette's search field (the toolbar's has a tip).
    ASSERT_TRUE(WaitForLineWith(*program, "name=\"searchCtrl\" label=\"\" shown=1 onscreen=1 size", "focus=1", "tip="))
        << WindowTree(*program);
    const std::string tree = SearchInPalette(*program, "footnote");
    Screenshot("help-search-results.png");
    ASSERT_TRUE(Contains(tree, "selected=0")) << tree << program->Output();

    // Tab passes the palette's buttons by and reaches the results; Enter opens the chosen page.
    Xdo({"key", "Tab"});
    ASSERT_TRUE(WaitForLineWith(*program, "window wxMultiHelpListBox", "focus=1")) << WindowTree(*program);
    Xdo({"key", "Return"});
    const std::string page = WaitForTreeLine(*program, "A footnote is a note that belongs to one place");
    Screenshot("help-search-page.png");
    EXPECT_TRUE(Contains(page, "A footnote is a note that belongs to one place")) << page;
    program->Kill();
}

// With commands searched, a tag object of the project is found by a word of its description, and
// Enter places it in the section being edited.
TEST_F(QuobeHelpPath, SearchHelpFindsATagObjectAndEnterInsertsItInTheSection)
{
    WriteUserConfig("[MultiHelp]\nCommands=1\nConfigurations=0\nManuals=1\n");
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        wxRichTextEditorObjectRegistryItem item;
        item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
        item.SetCustomTag(true);
        item.SetName(wxT("Pull quote"));
        item.SetTagName(wxT("div"));
        item.SetDescription(wxT("A quokkaberry quotation set apart from the text."));
        qbEditorObjectRegistry::ForProject(project).AddItem(item);
    });
    ASSERT_TRUE(program);
    const std::string before = LineStarting(WindowTree(*program), "window qbRichTextEditorCtrl");
    ASSERT_TRUE(Contains(before, " insertion=0")) << before;

    Xdo({"key", "alt+z"});
    ASSERT_TRUE(WaitForLineWith(*program, "name=\"searchCtrl\" label=\"\" shown=1 onscreen=1 size", "focus=1", "tip="))
        << WindowTree(*program);
    const std::string tree = SearchInPalette(*program, "quokkaberry");
    Screenshot("help-search-tag-object.png");
    ASSERT_TRUE(Contains(tree, "selected=0")) << tree << program->Output();
    // The word is in no manual: the one result is the tag object.
    EXPECT_TRUE(Contains(tree, " rows=1 ")) << tree;
    Xdo({"key", "Tab"});
    ASSERT_TRUE(WaitForLineWith(*program, "window wxMultiHelpListBox", "focus=1")) << WindowTree(*program);
    Xdo({"key", "Return"});
    // The object stands at the start of the section, the caret after it, the editor has the keys.
    ASSERT_TRUE(WaitForLineWith(*program, "window qbRichTextEditorCtrl", "focus=1", " insertion=0"))
        << WindowTree(*program);
    Screenshot("help-tag-object-inserted.png");
    program->Kill();
}

// A writer's own help book on the bookshelf: Help > Contents opens the Help pane, and the book's
// page, found by a word of its text in the help palette, opens there.
TEST_F(QuobeHelpPath, TheWritersOwnHelpBookOpensInTheHelpPane)
{
    // The book and the list naming it, in the user data folder, as the Help page of the preferences
    // leaves them.
    const wxString data = folder.File("home/.Quobe 3");
    ASSERT_TRUE(wxFileName::Mkdir(data, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString bookPath = folder.File("House.htb");
    {
        wxFileOutputStream file(bookPath);
        wxZipOutputStream zip(file);
        const std::pair<const char*, const char*> members[] = {
            {"house.hhp", "[OPTIONS]\nContents file=house.hhc\nDefault topic=house.htm\nTitle=House Style\n\n"
                          "[FILES]\nhouse.htm\n"},
            {"house.hhc", "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"House style\">"
                          "<param name=\"Local\" value=\"house.htm\"></object></ul>\n"},
            {"house.htm", "<html><head><title>House style</title></head><body><h1>House style</h1>"
                          "<p>Every chapter of a Quokkaberry title opens with an epigraph in italics, and "
                          "numbers up to ten are written as words.</p></body></html>\n"},
        };
        for (const auto& member : members) {
            zip.PutNextEntry(member.first);
            zip.Write(member.second, strlen(member.second));
        }
        ASSERT_TRUE(zip.Close());
    }
    qbHelpBooksHost& host = qbHelpBooksHost::Get();
    const qbHelpBooksHost saved = host;
    host.userDataFolder = [&data] { return data; };
    qbBooksDB books;
    auto* book = new qbBook;
    book->SetTitle(wxS("House Style"));
    book->SetDocumentLocation(bookPath);
    book->GenerateHelpProject();
    books.Append(book);
    const bool written = books.SaveBooks();
    host = saved;
    ASSERT_TRUE(written);

    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    Xdo({"key", "ctrl+h"});
    // The manual's first page in the Help pane, with the pane's own search field at its foot.
    ASSERT_TRUE(WaitForLineWith(*program, "window wxHtmlHelpWindowEnh", "shown=1")) << WindowTree(*program)
                                                                                    << program->Output();
    ASSERT_TRUE(WaitForLineWith(*program, "name=\"searchCtrl\"", "Search in manuals", "shown=0"))
        << WindowTree(*program);
    Screenshot("help-bookshelf.png");

    Xdo({"key", "alt+z"});
    ASSERT_TRUE(WaitForLineWith(*program, "name=\"searchCtrl\" label=\"\" shown=1 onscreen=1 size", "focus=1", "tip="))
        << WindowTree(*program);
    const std::string tree = SearchInPalette(*program, "quokkaberry");
    ASSERT_TRUE(Contains(tree, "selected=0")) << tree << program->Output();
    Xdo({"key", "Tab"});
    ASSERT_TRUE(WaitForLineWith(*program, "window wxMultiHelpListBox", "focus=1")) << WindowTree(*program);
    Xdo({"key", "Return"});
    const std::string page = WaitForTreeLine(*program, "opens with an epigraph in italics");
    Screenshot("help-own-book.png");
    EXPECT_TRUE(Contains(page, "Every chapter of a Quokkaberry title opens with an epigraph")) << page;
    program->Kill();
}

// A crash in a test build leaves its report; the next start shows it, and cancelling it packs and
// sends nothing.
TEST_F(QuobeHelpPath, ACrashLeavesAReportThatTheNextStartOffers)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the fault on purpose is only in test builds";
#endif
    auto crashing = Start({}, {{"QUOBE_RAISE_TEST_FAULT", "1"}});
    ASSERT_TRUE(crashing->WaitForExit(60)) << crashing->Output();
    const wxString data = folder.File("home/.Quobe 3");
    ASSERT_TRUE(wxFileName::FileExists(data + "/Crash Report/files.txt")) << crashing->Output();

    auto program = StartProbed({});
    const std::string dialog = WaitForTreeLine(*program, "top VantelleDebugReportDialog");
    ASSERT_TRUE(Contains(dialog, "top VantelleDebugReportDialog")) << WindowTree(*program) << program->Output();
    const std::string tree = WaitForTreeLine(*program, "ticked=\"0\"");
    Screenshot("crash-report.png");
    // The crash's context file, ticked to go with the report.
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxCheckListBox", "shown=1"}), ".xml (process context")) << tree;
    // Offered once: the kept files are taken.
    EXPECT_FALSE(wxDirExists(data + "/Crash Report"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Debug report \"Quobe 3\"")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    EXPECT_FALSE(wxFileName::FileExists(data + "/crashreport.zip"));
    program->Kill();
}

// F1 inside the project properties, on its Metadata page, opens that page's help over the dialog.
TEST_F(QuobeHelpPath, F1OnTheMetadataPageOfTheProjectPropertiesOpensItsPage)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    Xdo({"key", "--clearmodifiers", "alt+Return"});
    WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    // Keys go to the window the window manager made active.
    Xdo({"search", "--name", "^Project Properties$", "windowactivate", "--sync"});
    Xdo({"key", "F1"});
    const std::string help = WaitForTreeLine(*program, "top wxHtmlHelpDialogEnh");
    Screenshot("help-f1-metadata.png");
    ASSERT_TRUE(Contains(help, "top wxHtmlHelpDialogEnh")) << help << program->Output();
    const std::string page = WaitForTreeLine(*program, "The book's title, subtitle, authors");
    EXPECT_TRUE(Contains(page, "The book's title, subtitle, authors")) << page;
    // Beside the page, the manuals' contents, index and search.
    EXPECT_TRUE(WaitForLineWith(*program, "pages=\"Contents|Index|Search\"", "onscreen=1")) << WindowTree(*program);
    program->Kill();
}

// A user who keeps the tip of the day on gets one when the program starts; Close puts it away.
TEST_F(QuobeHelpPath, ATipOfTheDayGreetsAUserWhoKeepsThemOn)
{
    m_tipsAtStartup = true;
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_TRUE(program);
    const std::string tip = WaitForTreeLine(*program, "top wxHtmlTipDialog");
    Screenshot("help-tip-at-start.png");
    ASSERT_TRUE(Contains(tip, "top wxHtmlTipDialog title=\"Tip\" shown=1")) << tip << program->Output();
    EXPECT_TRUE(Contains(LineStarting(tip, "window wxCheckBox name=\"check\" label=\"&Show on startup\""),
                         "checked=1"))
        << tip;
    Xdo({"search", "--name", "^Tip$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});
    EXPECT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    program->Kill();
}

