// The help palette's handlers and panel in a window: commands found by their names, manual pages
// found through the word index of a small help book, and the panel acting on the results.
#include "framework/tsProjectManager.h"
#include "framework/wxCheckTreeCtrl.h"
#include "project/InMemoryProject.h"
#include "project/qbEditorObjectRegistry.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"
#include "tools/help/HtmlHelpWords.h"
#include "tools/help/MultiHelpHandlers.h"
#include "tools/help/MultiHelpPanel.h"
#include "tools/wxShortcutManager.h"
#include "ui/wxFixedSearchCtrl.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/memconf.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <string>

namespace {

// One entry of the test book, as it appears in the table of contents. The id is what the demoted
// list in SetUp refers to: 1001 there means the Welcome page.
struct Page
{
    // Serves as the link in the contents and as the entry name in the zip. A location with a '#'
    // points into another page, so it gets a contents line but no HTML file.
    std::string location;
    std::string title;
    int id;
    std::string body;
};

// Builds the book as a zip with a contents file, book.hhc, that lists each page with its title, ID
// and location, followed by the HTML files. Titles go into a quoted attribute as they stand, so a
// title must not contain a double quote.
void WriteBook(const wxString& path, const std::vector<Page>& pages)
{
    // Declared before the zip stream, which writes into it: locals are destroyed in reverse order,
    // so the file outlives the zip.
    wxFFileOutputStream file(path);
    wxZipOutputStream zip(file);
    std::string hhc = "<html><body><ul>\n";
    for (const Page& page : pages) {
        hhc += "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"" + page.title +
               "\"><param name=\"ID\" value=" + std::to_string(page.id) + "><param name=\"Local\" value=\"" +
               page.location + "\"></object>\n";
    }
    hhc += "</ul></body></html>\n";
    zip.PutNextEntry(wxT("book.hhc"));
    zip.Write(hhc.data(), hhc.size());
    for (const Page& page : pages) {
        // "notes.htm#dialog" is a place inside notes.htm. Writing it would put a second, bogus
        // file into the archive.
        if (page.location.find('#') != std::string::npos)
            continue;
        const std::string html = "<html><head><title>" + page.title + "</title></head><body>" + page.body +
                                 "</body></html>";
        zip.PutNextEntry(wxString::FromUTF8(page.location));
        zip.Write(html.data(), html.size());
    }
    // Writes the zip's central directory, without which the book could not be opened, while the
    // file stream below is still there.
    zip.Close();
}

// The command handler over a small shortcut list.
class MultiHelpCommandsTest : public ::testing::Test
{
protected:
    // Two menu commands and one style, all in the same shortcut list, so that a search has to tell
    // them apart by category. "Save" carries two keys and "Open" none, which covers both forms of
    // title.
    void SetUp() override
    {
        wxShortcut save;
        save.m_category = wxT("Commands/File");
        save.m_name = wxT("Save");
        save.m_description = wxT("Saves the current file.");
        save.m_commandId = 5003;
        save.m_primary = {wxSHORTCUT_CTRL, 'S', true};
        // A plain V without a modifier. It is shown behind the editor shortcut set below, so
        // Ctrl+E and V appear in the title as "(Ctrl+E V)".
        save.m_secondary = {0, 'V', true};
        m_manager.GetShortcuts().Add(save);
        wxShortcut open;
        open.m_category = wxT("Commands/File");
        open.m_name = wxT("Open");
        open.m_description = wxT("Opens a project");
        open.m_commandId = 5000;
        m_manager.GetShortcuts().Add(open);
        wxShortcut style;
        style.m_category = wxT("Styles/Paragraph Styles");
        // Contains the search word "Save" on purpose: if the handler ignored the category, the
        // search for it would return two results instead of one.
        style.m_name = wxT("Save heading");
        style.m_commandId = 17000;
        m_manager.GetShortcuts().Add(style);
        m_manager.GetEditorShortcut().m_primary = {wxSHORTCUT_CTRL, 'E', true};
        // The global now points at a member of this fixture, so TearDown has to reset it before
        // the fixture is destroyed.
        wxShortcutManager::Set(&m_manager);
        m_handler.InitCategories();
        m_handler.SetCategoryEnabled(wxT("Commands"), true);
    }
    // Both settings are process-wide. The runCommand callback set in the test captures a local
    // variable by reference, so it must not outlive the test.
    void TearDown() override
    {
        wxShortcutManager::Set(nullptr);
        qbMultiHelpActions::Get().runCommand = nullptr;
    }

    wxShortcutManager m_manager;
    qbMultiHelpCommandHandler m_handler;
};

TEST_F(MultiHelpCommandsTest, CommandsAreFoundWithTheirKeysAndRunByTheirId)
{
    wxMultiHelpItemList results;
    ASSERT_TRUE(m_handler.Search(wxT("Save"), results, 0));
    // Only menu commands: the style of the same name is no command.
    ASSERT_EQ(1u, results.size());
    EXPECT_EQ("cmd:5003", results[0]->GetLink());
    // The title is compared to the letter, including the blank that follows the S: the first key
    // has no second stroke to put there.
    EXPECT_EQ("Save (Ctrl+S ) (Ctrl+E V)", results[0]->GetTitle());
    EXPECT_EQ(0, results[0]->GetGroup());
    EXPECT_EQ(3, results[0]->GetScore());

    // The run and edit links carry the command's id, and the description "Saves the current file."
    // loses its full stop.
    const wxString html = m_handler.GetItemHtml(*results[0]);
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT("<a href=\"runshortcut:5003\">")));
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT("<a href=\"editshortcut:5003\">")));
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT("Command: Saves the current file</font>")));

    int ran = 0;
    // Activating an item goes through this hook, so the test sees the id taken from "cmd:5003"
    // without a real command being run.
    qbMultiHelpActions::Get().runCommand = [&](int id, wxWindow*) { ran = id; };
    EXPECT_TRUE(m_handler.ActivateItem(*results[0], nullptr));
    EXPECT_EQ(5003, ran);

    // Emptied so that the count of one below belongs to the second search alone. That search is
    // typed in lower case and still finds "Open".
    results.clear();
    ASSERT_TRUE(m_handler.Search(wxT("open"), results, 0));
    ASSERT_EQ(1u, results.size());
    // Without enabled keys the title is the bare name.
    EXPECT_EQ("Open", results[0]->GetTitle());

    // The part after the colon must be a number other than zero, else there is no shortcut. Both
    // prefixes used here are accepted, and a blank before the number does no harm, as
    // "runshortcut: 5000" shows.
    EXPECT_EQ(nullptr, FindShortcutForLink(wxT("cmd:abc")));
    EXPECT_EQ(nullptr, FindShortcutForLink(wxT("cmd:0")));
    ASSERT_NE(nullptr, FindShortcutForLink(wxT("runshortcut: 5000")));
    EXPECT_EQ("Open", FindShortcutForLink(wxT("runshortcut: 5000"))->m_name);
}

TEST_F(MultiHelpCommandsTest, SwitchedOffCommandsFindNothing)
{
    // The word searched for would find the Save command if the category were on. Search reports
    // the switched-off category by returning false, and adds nothing.
    m_handler.SetCategoryEnabled(wxT("Commands"), false);
    wxMultiHelpItemList results;
    EXPECT_FALSE(m_handler.Search(wxT("save"), results, 0));
    EXPECT_TRUE(results.empty());
}

// The tag objects of the current project are commands too: found by name and description after the
// menu commands, with an Insert link while the project may be changed.
class MultiHelpTagObjectsTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        wxShortcutManager::Set(&m_shortcuts);
        // Each tag is there for one case. "Pull quote" has a second sentence that must not be
        // shown, "Sidebar" has the search words in its description alone, and "Long note" has no
        // full stop at which its text could end.
        const struct
        {
            const char* name;
            const char* description;
        } tags[] = {
            {"Pull quote", "A quotation set apart from the text. It is drawn larger."},
            {"Sidebar", "A box of text beside the story about pull quotes."},
            {"Long note", "An aside that runs on and on without ever stopping for breath, so that nobody "
                          "reading it could say where it began or where it will end"},
        };
        for (const auto& tag : tags) {
            wxRichTextEditorObjectRegistryItem item;
            item.SetKind(wxRichTextEditorObjectRegistryItem::KindTag);
            item.SetCustomTag(true);
            item.SetName(tag.name);
            item.SetTagName(wxT("div"));
            item.SetDescription(tag.description);
            qbEditorObjectRegistry::ForProject(m_project).AddItem(item);
        }
        // The handler looks for tags in the current project, so adding the project to the manager
        // is not enough: it must be made current too.
        m_manager.AddProject(&m_project);
        m_manager.SetCurrentProject(&m_project);
        m_handler.InitCategories();
        m_handler.SetCategoryEnabled(wxT("Commands"), true);
    }
    // WithoutAProjectOnlyCommandsAreFound has already taken the project out when it gets here, so
    // these calls must also work on a manager that no longer has it.
    void TearDown() override
    {
        m_manager.SetCurrentProject(nullptr);
        m_manager.RemoveProject(&m_project);
        wxShortcutManager::Set(nullptr);
    }

    // The expected true means that the search was carried out, not that something was found:
    // without a project it still returns true, with an empty list.
    wxMultiHelpItemList Search(const wxString& query)
    {
        wxMultiHelpItemList results;
        EXPECT_TRUE(m_handler.Search(query, results, 0));
        return results;
    }

    tsProjectManager m_manager;
    wxShortcutManager m_shortcuts;
    qbMultiHelpCommandHandler m_handler;
};

TEST_F(MultiHelpTagObjectsTest, TagObjectsAreFoundByNameAndDescriptionWithAnInsertLink)
{
    const wxMultiHelpItemList results = Search(wxT("pull quote"));
    ASSERT_EQ(2u, results.size());
    // Name words count 2, description words 1, the whole term 2 in the name and 1 in the description.
    EXPECT_EQ("editorobject:Pull quote", results[0]->GetLink());
    EXPECT_EQ("Pull quote", results[0]->GetTitle());
    // Tags share the category of the menu commands, so one switch governs both. The group tells
    // them apart: 0 for commands, 1 for tags, which puts tags after commands.
    EXPECT_EQ("Commands", results[0]->GetCategory());
    EXPECT_EQ(1, results[0]->GetGroup());
    // Both words are in the name, 2 + 2, and so is the whole term, 2 more, which makes 6.
    // "quotation" in the description does not contain "quote" and adds nothing.
    EXPECT_EQ(6, results[0]->GetScore());
    EXPECT_EQ("editorobject:Sidebar", results[1]->GetLink());
    // The description has "pull quotes": 1 for each of the two words, the second found inside
    // "quotes", and 1 for the whole term, which makes 3.
    EXPECT_EQ(3, results[1]->GetScore());

    const wxString html = m_handler.GetItemHtml(*results[0]);
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT("<a href=\"insertobject:Pull quote\">"))) << html;
    // The first sentence only, without its full stop.
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT("Tag object: A quotation set apart from the text</font>"))) << html;
    EXPECT_EQ(wxNOT_FOUND, html.Find(wxT("runshortcut:"))) << html;
}

TEST_F(MultiHelpTagObjectsTest, ALongDescriptionIsCutAndAReadOnlyProjectHasNoInsertLink)
{
    const wxMultiHelpItemList results = Search(wxT("aside"));
    ASSERT_EQ(1u, results.size());
    const wxString html = m_handler.GetItemHtml(*results[0]);
    // The text is cut after 100 characters, here in the middle of "where", and three dots are
    // added.
    EXPECT_NE(wxNOT_FOUND,
              html.Find(wxT("Tag object: An aside that runs on and on without ever stopping for breath, so that "
                            "nobody reading it could say w...</font>")))
        << html;

    // Set after the search, on purpose. The same item loses its link, so the HTML depends on the
    // project at the moment it is made, not on its state when the item was found.
    m_project.SetReadOnly(true);
    EXPECT_EQ(wxNOT_FOUND, m_handler.GetItemHtml(*results[0]).Find(wxT("insertobject:")));
    // Nothing to insert into without a book section chosen in an outline.
    EXPECT_FALSE(InsertTagObjectForLink(wxT("insertobject:Long note")));
    EXPECT_FALSE(m_handler.ActivateItem(*results[0], nullptr));
}

TEST_F(MultiHelpTagObjectsTest, WithoutAProjectOnlyCommandsAreFound)
{
    m_manager.SetCurrentProject(nullptr);
    m_manager.RemoveProject(&m_project);
    // This fixture adds no shortcuts to m_shortcuts, so the empty list shows that the tags went
    // away together with the project.
    EXPECT_TRUE(Search(wxT("pull quote")).empty());
    EXPECT_FALSE(InsertTagObjectForLink(wxT("insertobject:Pull quote")));
}

// Manuals and the palette over a help book written by the test.
class MultiHelpManualsTest : public ::testing::Test
{
protected:
    // Puts recording hooks in place of the application's, writes a book of three pages and four
    // contents entries, and hands it to the manual handler. The hooks capture this fixture, which
    // is why TearDown replaces them all.
    void SetUp() override
    {
        m_languages.AddStandardLanguages(m_folder.Path());
        qbMultiHelpActions& actions = qbMultiHelpActions::Get();
        actions.languages = &m_languages;
        actions.helpLanguage = [] { return wxString(wxT("en_GB")); };
        actions.showPage = [this](const wxString& page, wxWindow*) { m_shown.Add(page); };
        // Reads the flag on each call, so a test can show or hide the Help pane halfway through by
        // changing m_bookshelfShown.
        actions.isBookshelfShown = [this] { return m_bookshelfShown; };

        m_book = m_folder.File("quobe.htb");
        // The words are placed with care: Welcome has "footnote" three times against two in
        // notes.htm, so that demotion has something to overcome, and "colour" and "color" are each
        // on one page only.
        WriteBook(m_book, {{"welcome.htm", "Welcome", 1001, "<p>Footnote footnote footnote colour</p>"},
                           {"notes.htm", "Working with footnotes", 1010, "<p>A footnote is a note. Each footnote mark</p>"},
                           {"notes.htm#dialog", "Footnote properties", 1199, ""},
                           {"styles.htm", "Styles", 1020, "<p>Paragraph styles and the color of text</p>"}});
        // The folder given is where the index files are written. The handler is passed to
        // m_manager below, and the pointer is kept just for the tests' direct calls.
        m_handler = new qbMultiHelpManualHandler(m_folder.File("index"));
        m_handler->SetShowProgress(false);
        wxArrayInt demoted;
        // An ID from the contents file. It sends Welcome to the end of the results however often
        // it holds the word.
        demoted.Add(1001);
        ASSERT_TRUE(m_handler->AddManual(m_book, wxT("Quobe manual"), wxT("en_GB"), demoted));
        EXPECT_FALSE(m_handler->AddManual(m_folder.File("missing.htb"), wxT("Tips"), wxT("en_GB")));
        m_manager.AddHandler(m_handler);
        // Options live in memory, under /MultiHelp. A test can plant a setting before a search or
        // look up what the panel has stored, and nothing remains afterwards.
        m_manager.SetConfig(&m_config);
        m_manager.SetConfigPath(wxT("/MultiHelp"));
    }
    // Assigning a fresh object drops the language pointer and all callbacks at once, including
    // those that captured this fixture.
    void TearDown() override { qbMultiHelpActions::Get() = qbMultiHelpActions(); }

    // The categories are set up first and the stored options then laid over them, so a switch
    // written to m_config beforehand counts in this search.
    wxMultiHelpItemList Search(const wxString& query, int flags = 0)
    {
        m_handler->InitCategories();
        m_manager.LoadOptions();
        wxMultiHelpItemList results;
        m_manager.Search(query, flags, results);
        return results;
    }

    quobe::test::TempDir m_folder;
    wxHtmlHelpLanguageManager m_languages;
    wxMemoryConfig m_config;
    wxMultiHelpManager m_manager;
    qbMultiHelpManualHandler* m_handler = nullptr;
    wxString m_book;
    wxArrayString m_shown;
    bool m_bookshelfShown = false;
};

TEST_F(MultiHelpManualsTest, PagesAreFoundByWordByStemAndByTitleTheDemotedOneLast)
{
    const wxMultiHelpItemList results = Search(wxT("footnote"));
    ASSERT_EQ(3u, results.size());
    // The page about footnotes: two occurrences and its title; then the title-only entry; the
    // welcome page holds the word three times but is demoted.
    EXPECT_EQ("Working with footnotes", results[0]->GetTitle());
    // The title counts 30 and each occurrence in the text 1, so two occurrences give 32. The word
    // "footnotes" in the title matches by its stem.
    EXPECT_EQ(32, results[0]->GetScore());
    // The link consists of the book's file name, "#zip:" and the page within the book. The folder
    // of the book is not part of it.
    EXPECT_EQ("help:quobe.htb#zip:notes.htm", results[0]->GetLink());
    EXPECT_EQ("Quobe manual", results[0]->GetSubcategory());
    EXPECT_EQ(2, results[0]->GetGroup());
    EXPECT_EQ("Footnote properties", results[1]->GetTitle());
    // The entry has no text of its own, so the title's 30 is all it gets, and its link keeps the
    // anchor.
    EXPECT_EQ(30, results[1]->GetScore());
    EXPECT_EQ("help:quobe.htb#zip:notes.htm#dialog", results[1]->GetLink());
    EXPECT_EQ("Welcome", results[2]->GetTitle());
    // A demoted page gets a fixed negative score in place of its three occurrences. It stays in
    // the list but falls behind every other match.
    EXPECT_EQ(-100, results[2]->GetScore());
    // The index is named after the book and its language, in the folder given to the handler.
    EXPECT_TRUE(wxFileExists(m_folder.File("index/quobe-en_GB.index")));

    // The American spelling finds the British one and the other way round.
    const wxMultiHelpItemList colour = Search(wxT("colour"));
    ASSERT_EQ(2u, colour.size());
    // Styles spells it "color" and still comes first, since Welcome, which has the spelling
    // searched for, is demoted.
    EXPECT_EQ("Styles", colour[0]->GetTitle());
    EXPECT_EQ("Welcome", colour[1]->GetTitle());
    EXPECT_EQ(2u, Search(wxT("Color")).size());

    // The HTML of a result links to its page under the manual's title.
    const wxString html = m_handler->GetItemHtml(*colour[0]);
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT("<a href=\"help:quobe.htb#zip:styles.htm\">"))) << html;
    EXPECT_NE(wxNOT_FOUND, html.Find(wxT(">Quobe manual</font></a>"))) << html;

    EXPECT_TRUE(Search(wxT("nothinglikethis")).empty());
}

TEST_F(MultiHelpManualsTest, AManualSwitchedOffIsNotSearched)
{
    // The key is made of the category, an underscore and the manual's name. It has to be written
    // before Search, which loads the options.
    m_config.Write(wxT("/MultiHelp/Manuals_Quobe manual"), false);
    m_config.Write(wxT("/MultiHelp/Commands"), true);
    EXPECT_TRUE(Search(wxT("footnote")).empty());
}

class MultiHelpPanelTest : public MultiHelpManualsTest
{
protected:
    // The base class comes first, because the panel takes the manager it sets up.
    // TransferDataToWindow then fills the category tree from the manager's categories.
    void SetUp() override
    {
        MultiHelpManualsTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Palette"), wxDefaultPosition, wxSize(400, 500));
        m_panel = new qbMultiHelpPanel(m_frame, wxID_ANY);
        m_panel->SetManager(&m_manager);
        m_panel->TransferDataToWindow();
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy puts off the deletion of a top-level window. Pending work is processed here,
        // while the manager and the hooks that the panel uses still exist.
        m_frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        MultiHelpManualsTest::TearDown();
    }

    wxFrame* m_frame = nullptr;
    qbMultiHelpPanel* m_panel = nullptr;
};

TEST_F(MultiHelpPanelTest, ASearchListsTheResultsAndShowsASingleOneAtOnce)
{
    // Nothing has been typed yet, and a search with an empty field is refused.
    EXPECT_FALSE(m_panel->DoSearch());
    m_panel->SearchFor(wxT("footnote"));
    EXPECT_EQ(3u, m_panel->GetListBox()->GetItemCount());
    EXPECT_EQ(0, m_panel->GetListBox()->GetSelection());
    // With the Help pane hidden, choosing a result shows nothing yet; Enter (a double-click) does.
    EXPECT_TRUE(m_shown.empty());
    // A double-click made by hand and sent to the list box. It is handled before the call returns,
    // so its effect can be checked at once.
    wxCommandEvent activate(wxEVT_LISTBOX_DCLICK, m_panel->GetListBox()->GetId());
    activate.SetEventObject(m_panel->GetListBox());
    m_panel->GetListBox()->ProcessWindowEvent(activate);
    ASSERT_EQ(1u, m_shown.size());
    // The hook receives the bare page name, without "help:quobe.htb#zip:".
    EXPECT_EQ("notes.htm", m_shown[0]);

    // With the Help pane shown, the first result is shown once, by the search itself.
    m_shown.Clear();
    m_bookshelfShown = true;
    m_panel->SearchFor(wxT("styles"));
    ASSERT_EQ(1u, m_panel->GetListBox()->GetItemCount());
    ASSERT_EQ(1u, m_shown.size());
    EXPECT_EQ("styles.htm", m_shown[0]);
    m_shown.Clear();
    m_panel->SearchFor(wxT("footnote"));
    // There are three results this time, yet one page is shown: the search shows its first result
    // and does not run through the list.
    EXPECT_EQ(1u, m_shown.size());

    // An empty field leaves the results as they were.
    m_panel->GetSearchCtrl()->SetValue(wxString());
    EXPECT_FALSE(m_panel->DoSearch());
    EXPECT_EQ(3u, m_panel->GetListBox()->GetItemCount());
}

TEST_F(MultiHelpPanelTest, HelpLinksOpenTheirPageAndOtherLinksTravelOn)
{
    m_panel->SearchFor(wxT("footnote"));
    m_shown.Clear();
    // True means that the panel has dealt with the link itself. False, as for the web address
    // below, leaves it to somebody else.
    EXPECT_TRUE(m_panel->HandleLink(wxT("help:quobe.htb#zip:styles.htm")));
    ASSERT_EQ(1u, m_shown.size());
    EXPECT_EQ("styles.htm", m_shown[0]);
    EXPECT_FALSE(m_panel->HandleLink(wxT("http://example.com/")));

    // "goto" carries out the chosen result.
    m_shown.Clear();
    // What follows "goto:" does not matter, because the result selected in the list decides. That
    // is notes.htm, chosen by the search, and not styles.htm, which was opened last.
    wxHtmlLinkInfo gotoInfo(wxT("goto:it"));
    wxHtmlLinkEvent gotoEvent(m_panel->GetListBox()->GetId(), gotoInfo);
    m_panel->OnResultLink(gotoEvent);
    ASSERT_EQ(1u, m_shown.size());
    EXPECT_EQ("notes.htm", m_shown[0]);
}

TEST_F(MultiHelpPanelTest, TheCategoryTreeKeepsManualsAndTheirCategoryInStep)
{
    wxCheckTreeCtrl* tree = m_panel->GetCategoryTree();
    wxTreeItemIdValue cookie;
    // The manager has the manual handler alone, so the first child of the root is the Manuals
    // category, and the manual is its first child in turn.
    const wxTreeItemId manuals = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(manuals.IsOk());
    EXPECT_EQ("Manuals", tree->GetItemText(manuals));
    wxTreeItemIdValue childCookie;
    const wxTreeItemId quobe = tree->GetFirstChild(manuals, childCookie);
    ASSERT_TRUE(quobe.IsOk());
    EXPECT_TRUE(tree->GetCheckData(quobe)->GetChecked());

    // Does what a click would: sets the check mark first and then tells the panel, with an event
    // that carries the item, its data and the new state. The panel's handler is called directly,
    // so its effects are there when toggle returns.
    auto toggle = [&](const wxTreeItemId& item, bool state) {
        tree->CheckItem(item, state);
        wxCheckTreeEvent event(wxEVT_COMMAND_CHECKTREE_TOGGLED, tree->GetId());
        event.SetItem(item);
        event.SetItemData(tree->GetCheckData(item));
        event.SetChecked(state);
        m_panel->OnCategoryToggled(event);
    };
    // Unchecking the category unchecks its manuals; the change is stored at the next refresh.
    toggle(manuals, false);
    EXPECT_FALSE(tree->GetCheckData(quobe)->GetChecked());
    // The handler is switched at once, whereas the config has no entry until the panel is
    // refreshed. GetOptionsChanged bridges the gap between the two.
    EXPECT_FALSE(m_handler->IsSubcategoryEnabled(wxT("Manuals"), wxT("Quobe manual")));
    EXPECT_TRUE(m_panel->GetOptionsChanged());
    EXPECT_FALSE(m_config.HasEntry(wxT("/MultiHelp/Manuals")));
    m_panel->TransferDataToWindow();
    // The default given is true, so a false can only come from a stored entry.
    EXPECT_FALSE(m_config.ReadBool(wxT("/MultiHelp/Manuals_Quobe manual"), true));

    // Checking one manual again checks its category.
    const wxTreeItemId manualsAgain = tree->GetFirstChild(tree->GetRootItem(), cookie);
    // The items are fetched again after the refresh, as the ids from before it can no longer be
    // relied on.
    const wxTreeItemId quobeAgain = tree->GetFirstChild(manualsAgain, childCookie);
    toggle(quobeAgain, true);
    EXPECT_TRUE(tree->GetCheckData(manualsAgain)->GetChecked());
    EXPECT_TRUE(m_handler->IsCategoryEnabled(wxT("Manuals")));
    EXPECT_TRUE(m_handler->IsSubcategoryEnabled(wxT("Manuals"), wxT("Quobe manual")));
}

TEST_F(MultiHelpPanelTest, TheOptionsColumnShowsAndHides)
{
    // The column starts hidden. The tree's own visibility is checked as well, so the flag and the
    // window cannot drift apart unnoticed.
    EXPECT_FALSE(m_panel->GetOptionsShown());
    m_panel->ToggleOptions();
    EXPECT_TRUE(m_panel->GetOptionsShown());
    EXPECT_TRUE(m_panel->GetCategoryTree()->IsShown());
    m_panel->ShowOptions(false);
    EXPECT_FALSE(m_panel->GetCategoryTree()->IsShown());
}

} // namespace
