// The Help pane's window: the history keys of its pages, its context menu's Back, Forward, Copy and
// Show Help Contents, and its note for F1.
#include "app/AppHelp.h"

#include "support/ChildProcess.h"
#include "support/GuiTestSupport.h"
#include "ui/wxFixedSearchCtrl.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

namespace {

// Looks for the manual beside the built program: the file name is cut from the program's path and
// the fixed language folder and book name are added.
wxString ManualPath()
{
    return wxPathOnly(wxString::FromUTF8(quobe::test::BuiltProgramPath("app", "quobe"))) + wxS("/en_GB/quobe.htb");
}

class BookshelfWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Help texts are kept by the help provider: without one they are dropped.
        if (!wxHelpProvider::Get())
            wxHelpProvider::Set(new wxSimpleHelpProvider);
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Bookshelf"), wxDefaultPosition, wxSize(700, 500));
        bookshelf = new qbBookshelfWindow(frame, wxID_ANY);
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->GetSizer()->Add(bookshelf, 1, wxEXPAND);
        frame->Show();
        // A failed ASSERT here ends SetUp and keeps the test body from running, so the tests can
        // use the page pointer without checking it again.
        ASSERT_TRUE(bookshelf->AddBook(ManualPath()));
        // An empty name opens the book's first page, index.htm. Opening it before footnotes.htm is
        // what gives Back somewhere to go.
        ASSERT_TRUE(bookshelf->DisplayPage(wxString()));
        page = bookshelf->GetPageWindow();
        ASSERT_NE(page, nullptr);
        const wxHtmlBookRecArray& books = bookshelf->GetHelpController().GetHelpData()->GetBookRecArray();
        // The book record turns the bare file name into the full location inside the archive,
        // which is what DisplayPage is given here.
        ASSERT_TRUE(bookshelf->DisplayPage(books[0].GetFullPath(wxS("footnotes.htm"))));
    }
    void TearDown() override
    {
        // The frame owns the bookshelf and its page as child windows, so destroying it takes them
        // along. The deletion is deferred, and the Yield lets it run before the next test opens
        // its own frame.
        frame->Destroy();
        wxTheApp->Yield(true);
    }

    // Hands a made-up character event straight to the page's handler, so the result doesn't depend
    // on which window has the keyboard focus. ProcessEvent returns after the handlers have run, so
    // the page can be checked right away.
    void PressKey(int key, bool shift, bool alt)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.SetShiftDown(shift);
        event.SetAltDown(alt);
        event.SetEventObject(page);
        page->GetEventHandler()->ProcessEvent(event);
    }
    // Cuts the archive part off the location: of a location ending in ":footnotes.htm" just
    // "footnotes.htm" is left. With no colon AfterLast returns the whole string.
    wxString Shown() const { return page->GetOpenedPage().AfterLast(wxS(':')); }
    // Sends the menu command to the bookshelf without popping up a menu, which would block the
    // test until somebody closed it.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        bookshelf->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    qbBookshelfWindow* bookshelf = nullptr;
    wxHtmlWindow* page = nullptr;
};

TEST_F(BookshelfWindowTest, BackspaceAndAltArrowsWalkThePageHistory)
{
    ASSERT_EQ(Shown(), wxS("footnotes.htm"));
    // The rows depend on their order, because each press starts from the page the one before it
    // left. Backspace goes from footnotes.htm to index.htm, Shift+Backspace returns, and the Alt
    // arrows repeat the round trip.
    const struct
    {
        int key;
        bool shift;
        bool alt;
        const wxChar* expected;
    } presses[] = {
        {WXK_BACK, false, false, wxS("index.htm")},
        {WXK_BACK, true, false, wxS("footnotes.htm")},
        {WXK_LEFT, false, true, wxS("index.htm")},
        {WXK_RIGHT, false, true, wxS("footnotes.htm")},
        // A plain arrow is the page's own: it scrolls, the page stays.
        {WXK_LEFT, false, false, wxS("footnotes.htm")},
    };
    for (const auto& press : presses) {
        PressKey(press.key, press.shift, press.alt);
        EXPECT_EQ(Shown(), press.expected) << press.key << " shift " << press.shift << " alt " << press.alt;
    }
}

TEST_F(BookshelfWindowTest, TheContextMenuGoesBackAndForwardAndCopiesThePage)
{
    // The caller owns the menu it gets, hence the unique_ptr. It is used to look at the items,
    // while the commands below go to the bookshelf directly.
    std::unique_ptr<wxMenu> menu(bookshelf->CreateContextMenu());
    EXPECT_EQ(menu->FindItem(qbBookshelfWindow::ID_BACK)->GetItemLabel(), wxS("&Back"));
    EXPECT_EQ(menu->FindItem(qbBookshelfWindow::ID_CLOSE_HELP)->GetItemLabel(), wxS("&Close Help"));
    EXPECT_NE(menu->FindItem(qbBookshelfWindow::ID_COPY), nullptr);
    EXPECT_NE(menu->FindItem(qbBookshelfWindow::ID_HELP_SETTINGS), nullptr);

    Command(qbBookshelfWindow::ID_BACK);
    EXPECT_EQ(Shown(), wxS("index.htm"));
    Command(qbBookshelfWindow::ID_FORWARD);
    EXPECT_EQ(Shown(), wxS("footnotes.htm"));

    // Nothing selected: the whole page.
    EXPECT_TRUE(bookshelf->GetCopyText().Contains(wxS("A footnote is a note that belongs to one place")));
    // With a selection the copied text has to be exactly that selection. Selecting everything
    // gives a value to compare with that doesn't depend on the manual's wording.
    page->SelectAll();
    EXPECT_EQ(bookshelf->GetCopyText(), page->SelectionToText());
}

TEST_F(BookshelfWindowTest, TheSearchFieldIsEmptiedWhenHiddenAndAnEmptyQueryDoesNothing)
{
    wxFixedSearchCtrl* search = bookshelf->GetSearchCtrl();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetName(), wxS("searchCtrl"));
    EXPECT_EQ(search->GetDescriptiveText(), wxS("Search Help"));
    EXPECT_GE(search->GetSize().x, 100);
    // ChangeValue sets the text without sending a text event, so nothing but ShowSearch(false) is
    // at work when the field is found empty.
    search->ChangeValue(wxS("footnote"));
    bookshelf->ShowSearch(false);
    EXPECT_FALSE(search->IsShown());
    EXPECT_TRUE(search->GetValue().empty());
    bookshelf->ShowSearch(true);
    EXPECT_TRUE(search->IsShown());
    // Without a main window, and with nothing typed, Enter changes nothing.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, search->GetId());
    // The event names the search field as its source, as a real Enter would. It goes through the
    // field's own handler and from there up to its parents if it isn't handled.
    enter.SetEventObject(search);
    search->GetEventHandler()->ProcessEvent(enter);
    EXPECT_TRUE(search->IsShown());
    EXPECT_EQ(Shown(), wxS("footnotes.htm"));
}

TEST_F(BookshelfWindowTest, ShowHelpContentsHidesAndShowsTheContentsAtTheirOldWidth)
{
    // The cast gives null if the controller's window is of another class, and the check after it
    // stops the test before the splitter is asked for.
    auto* window = wxDynamicCast(bookshelf->GetHelpController().GetHelpWindow(), wxHtmlHelpWindowEnh);
    ASSERT_NE(window, nullptr);
    wxSplitterWindow* splitter = window->GetSplitterWindow();
    ASSERT_NE(splitter, nullptr);
    // The pane opens with the manual's chapters in sight.
    wxTreeCtrl* tree = window->GetTreeCtrl();
    ASSERT_NE(tree, nullptr);
    wxTreeItemIdValue cookie;
    // The first child of the root is the entry of the one book that was added; its chapters lie
    // below it and are in sight when it is expanded.
    const wxTreeItemId manual = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(manual.IsOk());
    EXPECT_TRUE(tree->IsExpanded(manual));
    // Laid out at their real size from the start: no page of the notebook is left tiny.
    EXPECT_GT(tree->GetSize().y, 100);

    std::unique_ptr<wxMenu> menu(bookshelf->CreateContextMenu());
    wxMenuItem* item = menu->FindItem(qbBookshelfWindow::ID_SHOW_CONTENTS);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetItemLabel(), wxS("&Show Help Contents"));
    EXPECT_TRUE(item->IsCheckable());
    // Asks for the item's state as the toolkit does, by sending an update event and reading the
    // tick the handler put into it. The menu itself isn't refreshed, so the answer is current at
    // every call.
    const auto checked = [this] {
        wxUpdateUIEvent update(qbBookshelfWindow::ID_SHOW_CONTENTS);
        bookshelf->GetEventHandler()->ProcessEvent(update);
        return update.GetChecked();
    };
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_TRUE(checked());
    // The items beside it keep their own state: the fonts can always be set.
    wxUpdateUIEvent settings(qbBookshelfWindow::ID_HELP_SETTINGS);
    // The event starts out disabled, so finding it enabled afterwards proves that a handler set
    // it.
    settings.Enable(false);
    bookshelf->GetEventHandler()->ProcessEvent(settings);
    EXPECT_TRUE(settings.GetEnabled());
    splitter->SetSashPosition(180);
    // The position is read back rather than taken as 180, because the splitter may adjust the
    // value to its limits. The comparison at the end needs the one really in use.
    const int sash = splitter->GetSashPosition();

    // The same command is a toggle: the first time it hides the contents and the page stays where
    // it is, the second time it splits the window again at the remembered position.
    Command(qbBookshelfWindow::ID_SHOW_CONTENTS);
    EXPECT_FALSE(splitter->IsSplit());
    EXPECT_FALSE(checked());
    EXPECT_EQ(Shown(), wxS("footnotes.htm"));
    // Closing them again changes nothing.
    bookshelf->CloseNavigationPanel();
    EXPECT_FALSE(splitter->IsSplit());

    Command(qbBookshelfWindow::ID_SHOW_CONTENTS);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_TRUE(checked());
    EXPECT_EQ(splitter->GetSashPosition(), sash);
}

TEST_F(BookshelfWindowTest, TheContentsFollowThePageThroughTheHistory)
{
    wxTreeCtrl* tree = bookshelf->GetHelpController().GetHelpWindow()->GetTreeCtrl();
    ASSERT_NE(tree, nullptr);
    // Gives the text of the selected tree entry, or an empty string when nothing is selected, so a
    // lost selection shows up as a failed comparison.
    const auto chosen = [tree] {
        const wxTreeItemId item = tree->GetSelection();
        return item.IsOk() ? tree->GetItemText(item) : wxString();
    };
    EXPECT_EQ(chosen(), wxS("Working with footnotes and endnotes"));
    Command(qbBookshelfWindow::ID_BACK);
    ASSERT_EQ(Shown(), wxS("index.htm"));
    // The book's own entry opens its first page.
    EXPECT_EQ(chosen(), wxS("Quobe Manual"));
    // Shift+Backspace goes forward again, so the selection is checked for the keyboard as well as
    // for the menu command.
    PressKey(WXK_BACK, true, false);
    EXPECT_EQ(chosen(), wxS("Working with footnotes and endnotes"));
}

TEST_F(BookshelfWindowTest, F1OverThePageTellsWhatTheHelpWindowIs)
{
    wxHtmlHelpWindow* window = bookshelf->GetHelpController().GetHelpWindow();
    ASSERT_NE(window, nullptr);
    // The note of the pane, not the toolkit's own, which speaks of books on the left.
    for (const wxWindow* asked : {static_cast<const wxWindow*>(bookshelf), static_cast<const wxWindow*>(window)}) {
        const wxString help = asked->GetHelpText();
        EXPECT_TRUE(help.Contains(wxS("<html"))) << help;
        EXPECT_TRUE(help.Contains(wxS("Help Window"))) << help;
        EXPECT_TRUE(help.Contains(wxS("Read the Quobe manual here."))) << help;
        EXPECT_TRUE(help.Contains(wxS("helpid:1052"))) << help;
    }
}

} // namespace
