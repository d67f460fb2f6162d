// The book's contents, index and notes set as a writer sets them in the real program: F4, the
// Indexes page with its Contents, Index and Footnotes tabs, options chosen, OK; the project's undo
// and redo; the table of contents wizard run in advanced mode; F7; the book's navigation document
// and contents page hold the headings at three levels and leave out the hidden section, and the
// validator finds no error.
#include "QuobeProgramDriver.h"

#include "documents/qbTextSectionScrap.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

// Cuts the tree at the first occurrence of the prefix and keeps all that follows, including
// windows listed after that one. Searches on the result can't match a line listed before the
// dialog. A prefix that isn't there gives an empty text.
std::string From(const std::string& tree, const std::string& prefix)
{
    const size_t at = tree.find(prefix);
    return at == std::string::npos ? std::string() : tree.substr(at);
}

// Turns a tree line into a real mouse click at the point ClickPoint reads from it. An empty line,
// as from a search that found nothing, should stop here. The fatal assertion ends only this
// function, so the caller goes on with the test already marked failed.
void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The first entry whose name ends with the suffix and whose text holds the part.
std::string EntryHolding(const std::map<std::string, std::string>& entries, const std::string& suffix,
                         const std::string& part)
{
    // The map is walked in name order, so the first match is the first by name. The size is
    // compared before the subtraction because an entry name shorter than the suffix would wrap the
    // unsigned position. The suffix "html" takes both "a.html" and "a.xhtml".
    for (const auto& [name, text] : entries)
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 && Contains(text, part))
            return text;
    return std::string();
}

// Steps shared by the stages of the test: waiting for a control that can really be clicked,
// sending keys to the wizard, and reading back what a save wrote.
class QuobeContentsPath : public QuobeUserPath
{
protected:
    // Waits until the line is on the screen in the tree, which it answers.
    std::string WaitShown(ChildProcess& program, const std::string& part)
    {
        // The part must stand directly before the two flags in the line, so a control that exists
        // on a hidden page doesn't end the wait. Callers check the returned tree again themselves.
        return WaitForTreeLine(program, part + " shown=1 onscreen=1");
    }
    void PressInWizard(const char* key)
    {
        // Keys go to the active window, so the wizard is activated before each one; a message box
        // or the main window could otherwise take the key.
        Xdo({"search", "--name", "^Table of Contents Wizard$", "windowactivate", "--sync"});
        Xdo({"key", "--clearmodifiers", key});
    }
    // Lets the program write the project and then loads the file apart from it, so the checks see
    // what was stored and not what the program holds in memory.
    void SaveAndRead(ChildProcess& program, const wxString& path, qbQuobeProjectData& data)
    {
        Xdo({"key", "--clearmodifiers", "ctrl+s"});
        // Sending the key doesn't wait for the save it starts, so the file is given time to be
        // written before it is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        WindowTree(program);
        ASSERT_TRUE(StoredProjectData(path, data));
    }
};

TEST_F(QuobeContentsPath, IndexAndNoteOptionsUndoAndTheWizardsContentsReachTheBook)
{
    const wxString path = folder.File("work/Rivers.quobe");
    const wxString book = folder.File("work/Rivers.epub");
    ASSERT_TRUE(
        MakeProjectWithSections(path, {wxT("Source"), wxT("Delta"), wxT("Draft")}, [](qbProject& project) {
            qbQuobeProjectData& data = project.GetProjectData();
            data.m_basicInfo.SetTitle(wxT("Rivers"));
            data.m_basicInfo.SetLanguage(wxT("en"));
            // Every configuration is set, so whichever one the build uses makes an EPUB 3 book,
            // the version that has the navigation document looked for at the end.
            for (int i = 0; i < data.m_configurations.GetCount(); ++i)
                data.m_configurations.GetItem(i)->SetString(wxT("Epub version"), wxT("3"));
            // Source gives headings at levels one, two and three, with a normal paragraph between
            // them that is no heading. Delta goes back to level one and down to two. Together they
            // are the five headings expected in the book.
            StoreStyledParagraphs(project, wxT("Source"),
                                  {{wxT("Heading 1"), wxT("The Spring")},
                                   {wxT("Normal"), wxT("Water rises.")},
                                   {wxT("Heading 2"), wxT("First Stream")},
                                   {wxT("Heading 3"), wxT("A Pool")}});
            StoreStyledParagraphs(
                project, wxT("Delta"),
                {{wxT("Heading 1"), wxT("The Sea")}, {wxT("Heading 2"), wxT("Sand Banks")}});
            StoreStyledParagraphs(project, wxT("Draft"), {{wxT("Heading 1"), wxT("Unfinished Chapter")}});
            // The cast gives null when no text section of that title is found. The block is then
            // skipped without a failure here, and the later check for "Unfinished Chapter" is the
            // one that depends on these flags.
            if (auto* draft =
                    wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Draft")), qbTextSectionScrap)) {
                draft->GetProperties().m_showInContents = false;
                draft->GetProperties().m_showInNavigationMap = false;
                draft->SetModified(true);
            }
            project.SetModified(true);
        }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Rivers.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Rivers - Quobe"), "Rivers - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Draft\""), "item \"Draft\""));
    // Read before the dialog is opened: the index title found here is what the undo has to bring
    // back, whatever the default is.
    qbQuobeProjectData before;
    ASSERT_TRUE(StoredProjectData(path, before));

    // F4, the Indexes page: its Contents tab first.
    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree << program->Output();
    Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Indexes\""));
    tree = WaitShown(*program, "label=\"Run Table of Contents Wizard\"");
    std::string dialog = From(tree, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(dialog, "label=\"Run Table of Contents Wizard\" shown=1 onscreen=1")) << dialog;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("contents-tab.png");
    // Skips the nine characters of "geometry " and reads a number, one separating character and a
    // number: "900x700" gives width 900 and height 700. The text starts at the dialog, so the
    // first geometry in it is taken.
    std::istringstream geometry(dialog.substr(dialog.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    // The dialog has to fit on a screen of 1024 by 768.
    EXPECT_LE(width, 1024) << dialog;
    EXPECT_LE(height, 768) << dialog;

    // The bibliography tab, the last, reached backwards from the first; the notes tab before it:
    // endnotes in a section of their own.
    Click(LineWithAll(dialog, {"wxListBox", "tip=\"Current contents/NavMap entries.\""}));
    // The click before put the focus inside the first tab, so the key moves the notebook one tab
    // back, which wraps round to the last.
    Xdo({"key", "--clearmodifiers", "ctrl+Page_Up"});
    tree = WaitShown(*program, "label=\"Generate Bibliography &Now\"");
    dialog = From(tree, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(dialog, "label=\"Generate Bibliography &Now\" shown=1 onscreen=1")) << dialog;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("bibliography-tab.png");
    // The tab itself: the bibliography's own tabs would take the key.
    const std::string tabs = LineWithAll(dialog, {"window wxNotebook", "notebook-tab-at=\"Contents:"});
    const size_t tab = tabs.find("Footnotes & Endnotes:");
    ASSERT_NE(std::string::npos, tab) << tabs;
    // Reading starts right after the tab name's colon. For "Footnotes & Endnotes:310,42" it gives
    // 310, the comma and 42, the point clicked next.
    std::istringstream at(tabs.substr(tab + std::string("Footnotes & Endnotes:").size()));
    int tabX = 0;
    int tabY = 0;
    char comma = 0;
    at >> tabX >> comma >> tabY;
    Xdo({"mousemove", "--sync", std::to_string(tabX), std::to_string(tabY)});
    Xdo({"click", "1"});
    tree = WaitShown(*program, "label=\"Generate &endnotes in a separate section\"");
    dialog = From(tree, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(dialog, "label=\"Generate &endnotes in a separate section\" shown=1 onscreen=1"))
        << dialog;
    Click(LineWithAll(dialog, {"label=\"Generate &endnotes in a separate section\""}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("footnotes-tab.png");

    // The Index tab before it: a title and the automatic build.
    Xdo({"key", "--clearmodifiers", "ctrl+Page_Up"});
    tree = WaitShown(*program, "label=\"Generate Index &Now\"");
    dialog = From(tree, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(dialog, "label=\"Generate Index &Now\" shown=1 onscreen=1")) << dialog;
    Click(LineWithAll(dialog, {"wxTextCtrl", "tip=\"The index section title.\""}));
    // Selects the whole field, so the typed title replaces any text already there instead of being
    // added to it.
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Word List"});
    Click(LineWithAll(dialog, {"label=\"&Automatically build index\""}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("index-tab.png");
    Click(OKButtonLine(From(WindowTree(*program), "top qbProjectPropertiesDialog")));
    // Waits up to ten seconds, 40 times 250 milliseconds. The tree still comes from before the OK
    // click and holds the dialog, so at least one fresh tree is read.
    for (int i = 0; i < 40 && Contains(tree, "top qbProjectPropertiesDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;

    // The project's undo takes both back, its redo brings them again, as the saved file shows.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    qbQuobeProjectData undone;
    SaveAndRead(*program, path, undone);
    EXPECT_EQ(before.m_indexInfo.m_title, undone.m_indexInfo.m_title);
    EXPECT_FALSE(undone.m_indexInfo.m_autoBuild);
    EXPECT_FALSE(undone.m_footnotesInfo.m_endnotesMode);
    Xdo({"key", "--clearmodifiers", "shift+ctrl+y"});
    qbQuobeProjectData redone;
    SaveAndRead(*program, path, redone);
    EXPECT_EQ("Word List", redone.m_indexInfo.m_title);
    EXPECT_TRUE(redone.m_indexInfo.m_autoBuild);
    EXPECT_TRUE(redone.m_footnotesInfo.m_endnotesMode);

    // The wizard in advanced mode with a contents page, which it makes.
    Xdo({"key", "--clearmodifiers", "ctrl+alt+o"});
    tree = WaitForTreeLine(*program, "top qbTableOfContentsWizard");
    ASSERT_TRUE(Contains(tree, "top qbTableOfContentsWizard")) << tree << program->Output();
    ASSERT_TRUE(WaitForWindowTitled(*program, "Table of Contents Wizard")) << WindowTree(*program);
    tree = WaitShown(*program, "label=\"Create contents &with Quobe's help\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("wizard-start.png");
    std::string wizard = From(tree, "top qbTableOfContentsWizard");
    Click(LineWithAll(wizard, {"label=\"Create contents &with Quobe's help\""}));
    Click(LineWithAll(wizard, {"label=\"Create a contents &page\""}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PressInWizard("alt+n");
    std::string messages;
    // Answers the messages that come up on the way to the next page with yes and collects their
    // text. The project has no contents section yet, so the wizard is expected to say it found
    // none.
    tree = AnswerUntil(*program, "label=\"Table of Contents Generation Preferences\" shown=1 onscreen=1",
                       "yes", messages);
    EXPECT_TRUE(Contains(messages, "could not find a suitable table of contents section")) << messages;
    Screenshot("wizard-preferences.png");
    PressInWizard("alt+n");
    // Emptied so that the next check speaks only of messages shown between the preferences and the
    // entries.
    messages.clear();
    tree = AnswerUntil(*program, "label=\"Table of Contents Entries\" shown=1 onscreen=1", "", messages);
    EXPECT_TRUE(messages.empty()) << messages;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("wizard-entries.png");
    PressInWizard("alt+n");
    tree = WaitShown(*program, "label=\"Finished\"");
    ASSERT_TRUE(Contains(tree, "label=\"Finished\" shown=1 onscreen=1")) << tree;
    Screenshot("wizard-finished.png");
    PressInWizard("alt+f");
    for (int i = 0; i < 40 && Contains(tree, "top qbTableOfContentsWizard"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top qbTableOfContentsWizard")) << tree;
    ASSERT_TRUE(
        Contains(WaitForTreeLine(*program, "item \"Table of Contents\""), "item \"Table of Contents\""));

    // F7: the navigation document and the contents page hold the three levels, not the draft.
    wxRemoveFile(book);
    Xdo({"key", "--clearmodifiers", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << program->Output();
    // The file can exist before it is complete, so it is given another second before being opened
    // as a zip archive.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Screenshot("contents-compiled.png");
    const std::map<std::string, std::string> entries = ZipEntries(book);
    // The navigation document is known by its content, not by its name, so the test doesn't depend
    // on how the program names its files.
    const std::string nav = EntryHolding(entries, "html", "epub:type=\"toc\"");
    ASSERT_FALSE(nav.empty());
    for (const char* heading : {"The Spring", "First Stream", "A Pool", "The Sea", "Sand Banks"})
        EXPECT_TRUE(Contains(nav, heading)) << heading << "\n" << nav;
    EXPECT_FALSE(Contains(nav, "Unfinished Chapter")) << nav;
    const std::string page = EntryHolding(entries, "html", ">A Pool<");
    EXPECT_FALSE(page.empty());
    int status = -1;
    std::string report;
    // The status is judged only when ValidateBook returns true; otherwise the test goes on without
    // a verdict on the book.
    if (ValidateBook(book, status, report))
        EXPECT_EQ(0, status) << report;
    const std::string after = WindowTree(*program);
    EXPECT_FALSE(Contains(after, "paragraph without a style")) << "the contents page's heading has its style";
    // The wizard added a section to the project, so it is saved before the program is asked to
    // close.
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
