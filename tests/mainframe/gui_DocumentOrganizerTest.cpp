// The organizer's Favourites page: which files it takes, how its list sorts, what Remove asks, what
// a drop adds, and that the list it keeps is the one stored; and the organizer pane that holds it.

#include "foundation/DesktopLaunchers.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbDocumentOrganizer.h"
#include "mainframe/qbOrganizerFavourites.h"
#include "mainframe/qbOrganizerWindow.h"
#include "project/ProjectAppServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/sstream.h>

#include <deque>
#include <memory>
#include <vector>

namespace quobe::test {
namespace {

// Message boxes asked for through this manager never reach the screen. Replies come from a queue
// the test fills beforehand, and the texts are kept so a test can check both what was asked and
// that nothing was asked.
class AnsweringProjectManager : public tsProjectManager
{
public:
    int ShowMessage(const wxString& message, const wxString&, long style, wxWindow*, int, int) override
    {
        messages.push_back(message);
        // With the queue empty, a box that has an OK button is accepted and one without it is
        // cancelled, so a question the test did not foresee takes the cancelling way and front()
        // is not called on an empty deque.
        if (answers.empty())
            return (style & wxOK) ? wxOK : wxCANCEL;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    wxString GetProjectFolder() const override { return projectFolder; }
    std::deque<int> answers;
    std::vector<wxString> messages;
    wxString projectFolder;
};

// Notes each request to open a project instead of carrying it out, so the paths need not exist. A
// read-only request is told apart by its suffix, as in "Book.quobe (read-only)".
struct OpeningHost : qbFrameHost
{
    bool OpenProjectFile(const wxString& path, bool readOnly) override
    {
        opened.push_back(path + (readOnly ? " (read-only)" : ""));
        return true;
    }
    std::vector<wxString> opened;
};

// Gives each test its own folder, settings, manager, host and organizer page. m_dir is declared
// first and so destroyed last, after the other members. The windows hang from m_frame, which
// deletes them, so the raw pointers here own nothing to delete.
class DocumentOrganizerTest : public testing::Test
{
protected:
    // The manager has its settings and the host is installed before the page is built, so both are
    // in place for whatever the page asks while it is being made.
    void SetUp() override
    {
        m_manager.SetAppName("Quobe");
        // A configuration read from an empty stream starts without entries, so no favourites or
        // folders from the user's own settings get into a test.
        wxStringInputStream empty("");
        m_config = new wxFileConfig(empty);
        m_manager.SetConfig(m_config, true);
        qbFrameHost::Install(&m_host);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Organizer", wxDefaultPosition, wxSize(500, 400));
        m_organizer = new qbDocumentOrganizer(m_frame, wxID_ANY);
        m_organizer->SetConfig(m_config);
        m_frame->Show();
    }
    // Destroy() on a top-level window only schedules its deletion. The Yield gives the toolkit a
    // turn to do it while m_host is still installed; the host is withdrawn afterwards because it
    // is a member about to go.
    void TearDown() override
    {
        m_frame->Destroy();
        wxTheApp->Yield(true);
        qbFrameHost::Install(nullptr);
    }

    // Makes a one-byte file in the test's folder and returns its path. Without a date the file
    // keeps the time it was written, since a default wxDateTime is not valid.
    wxString Touch(const wxString& name, const wxDateTime& when = wxDateTime())
    {
        const wxString path = m_dir.File(name);
        // The temporary wxFFile closes at the end of this statement, so the write is finished
        // before the times are set and cannot move them again.
        wxFFile(path, "wb").Write(std::string("x"));
        if (when.IsValid())
            wxFileName(path).SetTimes(&when, &when, nullptr);
        return path;
    }

    // The first column in the order shown, which follows the sorting and may differ from the order
    // in GetFavourites().
    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        wxListCtrl* list = m_organizer->GetListCtrl();
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0));
        return rows;
    }

    // The row is a position in the list as displayed. The state is passed twice because the second
    // argument is the mask naming which state bits to change.
    void Select(long row)
    {
        m_organizer->GetListCtrl()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    TempDir m_dir;
    AnsweringProjectManager m_manager;
    wxFileConfig* m_config = nullptr;
    OpeningHost m_host;
    wxFrame* m_frame = nullptr;
    qbDocumentOrganizer* m_organizer = nullptr;
};

TEST_F(DocumentOrganizerTest, AddTakesProjectsRefusesOtherFilesAndStoresTheList)
{
    const wxString walk = m_dir.File("Walk.quobe");
    const struct
    {
        wxString path;
        bool added;
        wxString said;
        std::vector<wxString> rows;
    } steps[] = {
        {walk, true, "", {"Walk.quobe"}},
        {m_dir.File("Run.quobe"), true, "", {"Run.quobe", "Walk.quobe"}},
        {m_dir.File("WALK.QUOBE"), true, "", {"WALK.QUOBE", "Run.quobe"}},
        {m_dir.File("x.docx"), false, "Sorry, this is not a Quobe file.\n" + m_dir.File("x.docx"),
         {"WALK.QUOBE", "Run.quobe"}},
        {m_dir.File("voices.sparch"), false, "", {"WALK.QUOBE", "Run.quobe"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        m_manager.messages.clear();
        EXPECT_EQ(step.added, m_organizer->AddFile(step.path, true));
        // An empty text in the table means that no message at all may appear, not that an empty
        // one is shown.
        EXPECT_EQ(step.said.empty() ? std::vector<wxString>{} : std::vector<wxString>{step.said}, m_manager.messages);
        std::vector<wxString> names;
        for (const wxString& path : m_organizer->GetFavourites().GetFiles())
            names.push_back(wxFileName(path).GetFullName());
        EXPECT_EQ(step.rows, names) << "in storage order";
        EXPECT_EQ(step.rows.size(), size_t(m_organizer->GetListCtrl()->GetItemCount()));
    }
    // What the page shows is what the configuration holds, so the next start shows it too.
    qbOrganizerFavourites stored;
    // A separate object reads the settings without any save by the test, which shows that AddFile
    // stored the list itself. The test wrote none of these files, yet both come back: Load does
    // not drop missing files, LoadSettings on the page does.
    stored.Load(*m_config);
    EXPECT_EQ(std::vector<wxString>({m_dir.File("WALK.QUOBE"), m_dir.File("Run.quobe")}),
              std::vector<wxString>(stored.GetFiles().begin(), stored.GetFiles().end()));
    // The command that adds a favourite elsewhere goes through the page.
    AddToOrganizerFavourites(*m_config, m_dir.File("Third.quobe"), m_frame);
    // Stops the test here on a wrong count, so that the index below is within the list. The newest
    // favourite is again at the front.
    ASSERT_EQ(3u, m_organizer->GetFavourites().GetFiles().size());
    EXPECT_EQ(m_dir.File("Third.quobe"), m_organizer->GetFavourites().GetFiles()[0]);
}

// The files are added in an order that matches neither sorting. By name, É counts as E, so Émile
// comes before Fred; by plain character code it would come last. By date the years run 2020, 2021,
// 2022, which puts Fred first.
TEST_F(DocumentOrganizerTest, RowsSortByNameFoldingAccentsAndByDateOldestFirst)
{
    const wxString fred = Touch("Fred.quobe", wxDateTime(1, wxDateTime::Jan, 2020));
    const wxString accented = Touch(wxString::FromUTF8("\xC3\x89mile.quobe"), wxDateTime(1, wxDateTime::Jan, 2022));
    const wxString plain = Touch("Emile.quobe", wxDateTime(1, wxDateTime::Jan, 2021));
    for (const wxString& path : {accented, fred, plain})
        m_organizer->AddFile(path, true);
    EXPECT_EQ(std::vector<wxString>({"Emile.quobe", wxString::FromUTF8("\xC3\x89mile.quobe"), "Fred.quobe"}), Rows());
    m_organizer->SortByColumn(1);
    EXPECT_EQ(std::vector<wxString>({"Fred.quobe", "Emile.quobe", wxString::FromUTF8("\xC3\x89mile.quobe")}), Rows());
    // Row 0 is Fred after the sort by date, hence its date in column 1 and its folder in column 2.
    EXPECT_EQ("2020-01-01", m_organizer->GetListCtrl()->GetItemText(0, 1));
    EXPECT_EQ(m_dir.Path(), m_organizer->GetListCtrl()->GetItemText(0, 2));
}

// Cancel keeps both the entry and the file, No drops the entry alone, and Yes deletes the file as
// well.
TEST_F(DocumentOrganizerTest, RemoveAsksWhetherTheFileGoesToo)
{
    const struct
    {
        int answer;
        bool listed;
        bool onDisk;
    } cases[] = {{wxCANCEL, true, true}, {wxNO, false, true}, {wxYES, false, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.answer);
        // Made afresh in each pass. Together with ClearFavourites at the end of the loop this
        // means row 0 is always this pass's file, even after Cancel left the entry listed.
        const wxString path = Touch("Gone.quobe");
        m_organizer->AddFile(path, true);
        m_manager.answers = {test.answer};
        m_manager.messages.clear();
        Select(0);
        EXPECT_EQ(path, m_organizer->GetSelectedFilePath());
        m_organizer->RemoveSelectedFavourite();
        EXPECT_EQ(std::vector<wxString>{"Delete Gone.quobe from disk as well as from Favourites?"},
                  m_manager.messages);
        EXPECT_EQ(test.listed, m_organizer->GetFavourites().GetFiles().size() == 1);
        EXPECT_EQ(test.onDisk, wxFileExists(path));
        m_organizer->ClearFavourites();
    }
}

// Create Desktop Shortcut puts a launcher for the selected favourite on the desktop; one of the
// same name is replaced only when the user says so.
TEST_F(DocumentOrganizerTest, CreateDesktopShortcutPutsALauncherOnTheDesktopAskingBeforeReplacing)
{
    // The test does not make this folder, so the first successful call has to manage without
    // finding it there.
    const wxString desktop = m_dir.File("Desktop");
    const wxString launcher = desktop + "/Walk.desktop";
    wxUpdateUIEvent update(qbID_ORGANIZER_CREATE_DESKTOP_SHORTCUT);
    m_organizer->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled()) << "nothing selected";
    EXPECT_FALSE(m_organizer->CreateDesktopShortcut(desktop));
    const wxString project = Touch("Walk.quobe");
    m_organizer->AddFile(project, true);
    Select(0);
    ASSERT_TRUE(m_organizer->CreateDesktopShortcut(desktop));
    const wxString program = wxStandardPaths::Get().GetExecutablePath();
    // The launcher is compared whole, decoded as UTF-8, with the text made for this program and
    // project, so any extra or missing character fails.
    const std::vector<unsigned char> made = ReadBytes(launcher);
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(made.data()), made.size());
    EXPECT_EQ(quobe::platform::MakeDesktopLauncherText(program, project), text);
    EXPECT_TRUE(m_manager.messages.empty());

    const struct
    {
        int answer;
        bool replaced;
    } cases[] = {{wxNO, false}, {wxYES, true}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.answer);
        // Known contents are put in place before each answer. After No they must still read "mine"
        // and the call returns false; after Yes they must differ and it returns true.
        ASSERT_TRUE(WriteBytes(launcher, Ascii("mine")));
        m_manager.answers = {test.answer};
        m_manager.messages.clear();
        EXPECT_EQ(test.replaced, m_organizer->CreateDesktopShortcut(desktop));
        EXPECT_EQ(std::vector<wxString>{"There is already a desktop shortcut called Walk.desktop. Replace it?"},
                  m_manager.messages);
        EXPECT_EQ(test.replaced, ReadBytes(launcher) != Ascii("mine"));
    }
}

TEST_F(DocumentOrganizerTest, OpenNeedsASelectionAndOpensTheSelectedFavourite)
{
    m_organizer->AddFile(Touch("B.quobe"), true);
    m_organizer->AddFile(Touch("A.quobe"), true);
    wxUpdateUIEvent update(qbID_ORGANIZER_OPEN);
    m_organizer->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled()) << "nothing selected";
    // Sorted by name, row 1 is B, which is second in storage order.
    Select(1);
    wxUpdateUIEvent again(qbID_ORGANIZER_OPEN);
    m_organizer->ProcessWindowEvent(again);
    EXPECT_TRUE(again.GetEnabled());
    // Built by hand in place of a double click, and given no row, so the file to open has to come
    // from the selection. List events are command events and travel up to parent windows when the
    // list does not handle them.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, qbID_ORGANIZER_LIST);
    activated.SetEventObject(m_organizer->GetListCtrl());
    m_organizer->GetListCtrl()->ProcessWindowEvent(activated);
    EXPECT_EQ(std::vector<wxString>{m_dir.File("B.quobe")}, m_host.opened);
}

TEST_F(DocumentOrganizerTest, ADropAddsOnlyTheFirstFile)
{
    // Called directly and never handed to a window, which would take ownership of it, so it can
    // live on the stack.
    qbOrganizerDropTarget target(m_organizer);
    wxArrayString files;
    files.Add(m_dir.File("One.quobe"));
    files.Add(m_dir.File("Two.quobe"));
    files.Add(m_dir.File("Three.quobe"));
    // The drop counts as accepted although two of its three files are ignored.
    EXPECT_TRUE(target.OnDropFiles(0, 0, files));
    EXPECT_EQ(std::vector<wxString>{"One.quobe"}, Rows());
}

TEST_F(DocumentOrganizerTest, LoadingDropsFavouritesWhoseFilesHaveGone)
{
    const wxString kept = Touch("Kept.quobe");
    qbOrganizerFavourites stored;
    // This file is never written, so it is the one LoadSettings must leave out. The list is saved
    // directly, without going through the page.
    stored.Add(m_dir.File("Missing.quobe"));
    stored.Add(kept);
    stored.Save(*m_config);
    m_organizer->LoadSettings(*m_config);
    EXPECT_EQ(std::vector<wxString>{"Kept.quobe"}, Rows());
}

TEST_F(DocumentOrganizerTest, TheFileFilterOffersTheProgramsFilesFirst)
{
    // A wxWidgets filter is made of pairs, description then patterns, split by bars. Each
    // extension therefore appears twice, and a new one has to be added in both places and here.
    EXPECT_EQ("All Quobe Files (*.quobe;*.quobescript;*.sparch)|*.quobe;*.quobescript;*.sparch|"
              "Document Files (*.docx;*.odt;*.epub;*.txt;*.htm;*.html;*.xhtml;*.shtml;*.hhp)|"
              "*.docx;*.odt;*.epub;*.txt;*.htm;*.html;*.xhtml;*.shtml;*.hhp|"
              "Markdown Files (*.md;*.markdown;*.mdown;*.mkdn;*.text;*.textpack)|"
              "*.md;*.markdown;*.mdown;*.mkdn;*.text;*.textpack|All Files (*)|*",
              GetQuobeFileFilter());
}

// The pane: opening a project through it keeps the project among the favourites, a document to
// import does not join them.
TEST_F(DocumentOrganizerTest, TheOrganizerWindowAddsWhatItOpensUnlessItIsADocument)
{
    // This pane makes its own organizer page beside the one from SetUp, and from then on Get()
    // must return the newer page.
    auto* window = new qbOrganizerWindow(m_frame, wxID_ANY);
    window->LoadSettings(*m_config);
    ASSERT_NE(nullptr, window->GetOrganizer());
    EXPECT_EQ(window->GetOrganizer(), qbDocumentOrganizer::Get());
    EXPECT_EQ("Favourites", window->GetPageText(window->GetPageIndex(window->GetOrganizer())));
    window->OpenChosenFile(m_dir.File("Book.quobe"), true);
    window->OpenChosenFile(m_dir.File("letter.docx"), false);
    EXPECT_EQ(std::vector<wxString>({m_dir.File("Book.quobe") + " (read-only)", m_dir.File("letter.docx")}),
              m_host.opened);
    ASSERT_EQ(1u, window->GetOrganizer()->GetFavourites().GetFiles().size());
    EXPECT_EQ(m_dir.File("Book.quobe"), window->GetOrganizer()->GetFavourites().GetFiles()[0]);
    // Adding a .docx to the favourites aloud would bring up the refusal, so silence shows that the
    // document was opened without being offered to the list.
    EXPECT_TRUE(m_manager.messages.empty());
}

} // namespace
} // namespace quobe::test

namespace quobe::test {
namespace {

// Answers this one setting and gives the caller's default for any other. The value can be changed
// between windows.
struct SmallTextServices : qbProjectAppServices
{
    long GetAdvancedSettingLong(const wxString& name, long defaultValue) override
    {
        return name == "Small text size adjustment" ? adjustment : defaultValue;
    }
    long adjustment = 0;
};

// The pane's tabs follow "Small text size adjustment": larger by the setting, the notebook's own
// font at 0.
TEST_F(DocumentOrganizerTest, TheOrganizerTabsFollowTheSmallTextSizeAdjustment)
{
    SmallTextServices services;
    qbProjectAppServices::Install(&services);
    const int normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
    // Set before the pane is made; the second pane is made after the change to 0. With an
    // adjustment of 2, a 10 point system font would give tabs of 12.
    services.adjustment = 2;
    auto* larger = new qbOrganizerWindow(m_frame, wxID_ANY);
    EXPECT_EQ(normal + 2, larger->GetFont().GetPointSize());
    services.adjustment = 0;
    auto* plain = new qbOrganizerWindow(m_frame, wxID_ANY);
    EXPECT_EQ(m_frame->GetFont().GetPointSize(), plain->GetFont().GetPointSize());
    // Withdrawn before the local object goes out of scope, as TearDown destroys the panes later.
    // The checks above are EXPECT, so a failure still reaches this line.
    qbProjectAppServices::Install(nullptr);
}

} // namespace
} // namespace quobe::test

#include "mainframe/qbDocumentExplorer.h"

#include <wx/combobox.h>

namespace quobe::test {
namespace {

// Adds the explorer page to the organizer's fixture. The page is a child of m_frame, so the
// inherited TearDown removes it too, and it is given the organizer whose favourites its deletions
// must update.
class DocumentExplorerTest : public DocumentOrganizerTest
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the frame, the organizer and the settings that the next
        // lines use.
        DocumentOrganizerTest::SetUp();
        m_explorer = new qbDocumentExplorer(m_organizer, m_frame, wxID_ANY);
        m_explorer->SetConfig(m_config);
    }
    qbDocumentExplorer* m_explorer = nullptr;
};

// Unlike favourites, folders keep the order of their first visit: a, b, a and an empty path leave
// a, b. The repeat does not move a, and the empty path is ignored.
TEST_F(DocumentExplorerTest, VisitedFoldersAreKeptOnceInOrderAndStoredWithTheCurrentFolder)
{
    EXPECT_EQ("Novel (/home/ann/Books)", qbDocumentExplorer::MakeFolderLabel("/home/ann/Books/Novel"));
    // Only b is created, yet a is listed and read back as well, so a visited folder need not exist
    // to be kept.
    wxFileName::Mkdir(m_dir.File("b"));
    for (const wxString& folder : {m_dir.File("a"), m_dir.File("b"), m_dir.File("a"), wxString()})
        m_explorer->AddFolder(folder);
    EXPECT_EQ(std::vector<wxString>({m_dir.File("a"), m_dir.File("b")}),
              std::vector<wxString>(m_explorer->GetVisitedFolders().begin(), m_explorer->GetVisitedFolders().end()));
    EXPECT_EQ(2u, m_explorer->GetFoldersCtrl()->GetCount());
    // Every change is stored: a fresh page reads the same list.
    qbDocumentExplorer again(m_organizer, m_frame, wxID_ANY);
    again.LoadSettings(*m_config);
    EXPECT_EQ(m_explorer->GetVisitedFolders(), again.GetVisitedFolders());
    EXPECT_EQ(qbDocumentExplorer::MakeFolderLabel(m_dir.File("b")), again.GetFoldersCtrl()->GetString(1));

    // A gap in the numbers ends the list; no current folder means the projects folder.
    m_config->DeleteAll();
    // Folder2 is absent, so reading stops after Folder1 and c is never reached. CurrentFolder is
    // absent too, which brings in the manager's project folder.
    m_config->Write("/DocumentExplorerFolders/Folder1", m_dir.File("b"));
    m_config->Write("/DocumentExplorerFolders/Folder3", m_dir.File("c"));
    m_manager.projectFolder = m_dir.File("b");
    // This page already held two folders; a count of one shows that loading replaces the list
    // instead of adding to it.
    again.LoadSettings(*m_config);
    EXPECT_EQ(1u, again.GetVisitedFolders().size());
    EXPECT_EQ(m_dir.File("b"), again.GetCurrentFolder());
}

TEST_F(DocumentExplorerTest, TheTreeIsFilledWhenShownAndDeleteAsksFirst)
{
    // The root is tested first so that children are counted only under a valid item; an absent
    // root and an empty one both pass.
    EXPECT_FALSE(m_explorer->GetTree()->GetTreeCtrl()->GetRootItem().IsOk() &&
                 m_explorer->GetTree()->GetTreeCtrl()->GetChildrenCount(
                     m_explorer->GetTree()->GetTreeCtrl()->GetRootItem(), false) > 0)
        << "nothing is read before the page is shown";
    const wxString book = Touch("Shown.quobe");
    m_config->Write("/DocumentExplorerFolders/CurrentFolder", m_dir.Path());
    m_explorer->LoadSettings(*m_config);
    // Called directly to fill the tree, after the file exists and the settings name its folder.
    m_explorer->ShowCurrentFolder();
    EXPECT_EQ(m_dir.Path(), m_explorer->GetTree()->GetPath());
    m_explorer->GetTree()->SetPath(book);
    // Deletion acts on the selection, so the test stops here unless it is exactly this file.
    ASSERT_EQ(book, m_explorer->GetSelectedFile());
    m_organizer->AddFile(book, true);
    // No has to come first: it must leave the file and its favourite in place, and the Yes pass
    // then needs both to show that they go together.
    for (int answer : {wxNO, wxYES}) {
        m_manager.answers = {answer};
        m_manager.messages.clear();
        m_explorer->DeleteSelectedFile();
        EXPECT_EQ(std::vector<wxString>{"Delete " + book + " from the disk and favourites?"}, m_manager.messages);
        EXPECT_EQ(answer == wxNO, wxFileExists(book));
        EXPECT_EQ(answer == wxNO, !m_organizer->GetFavourites().GetFiles().empty());
    }
}

} // namespace
} // namespace quobe::test
