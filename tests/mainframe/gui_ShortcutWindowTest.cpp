// The shortcut window of Ctrl+. : its secondary keys, its favourites and what runs afterwards.
#include "mainframe/qbSecondaryShortcutWindow.h"

#include "mainframe/qbMenuCommandHelper.h"

#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/ShortcutRecordBytes.h"
#include "tools/qbShortcutManager.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace quobe::test {
namespace {

using namespace quobe::test::shortcuts;

// Looks at the window's direct children, not at theirs, and wants the whole label to match.
bool HasLabel(wxWindow* window, const wxString& text)
{
    for (wxWindow* child : window->GetChildren()) {
        auto* label = wxDynamicCast(child, wxStaticText);
        if (label && label->GetLabel() == text)
            return true;
    }
    return false;
}

// Holds a manager of its own and a frame with a text control. Commands that reach the frame are
// recorded with the window they were sent for, so a test can tell what ran and where.
class ShortcutWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxShortcut& editor = m_manager.GetEditorShortcut();
        editor.m_primary.SetFlags(wxSHORTCUT_CTRL);
        editor.m_primary.m_keyCode = '.';
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Shortcuts"), wxPoint(40, 40), wxSize(400, 300));
        m_text = new wxTextCtrl(m_frame, wxID_ANY);
        m_frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            m_ran.push_back(event.GetId());
            m_ranIn = wxDynamicCast(event.GetEventObject(), wxWindow);
        });
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        // A test may have published m_manager, which dies with the fixture, and DescribeFavourites
        // is static, so both are reset for the next test.
        wxShortcutManager::Set(nullptr);
        wxShortcutFavouritesListBox::DescribeFavourites = false;
        m_frame->Destroy();
        // Destroy puts off the deletion of a top-level window; the Yield gives it a chance to
        // happen while the fixture's members still exist.
        wxTheApp->Yield(true);
    }

    // Adds three favourites in two categories, so the list has First, Second and Third as rows 0,
    // 1 and 2. First is given the keys, Ctrl+1 and the secondary B.
    void AddFavourites()
    {
        wxShortcut one = Record("A", "First", 7001);
        one.m_favourite = true;
        one.m_primary = Key(wxSHORTCUT_CTRL, '1');
        one.m_secondary = Key(0, 'B');
        wxShortcut two = Record("B", "Second", 7002);
        two.m_favourite = true;
        wxShortcut three = Record("B", "Third", 7003);
        three.m_favourite = true;
        three.m_description = "Use <b> sparingly";
        for (const wxShortcut& record : {one, two, three})
            m_manager.GetShortcuts().Add(record);
        // The secondary key table is made from the list, so it is made after the records are in; B
        // then leads to 7001.
        m_manager.MakeSecondaryAccelerators();
    }

    qbShortcutManager m_manager;
    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_text = nullptr;
    std::vector<int> m_ran;
    wxWindow* m_ranIn = nullptr;
};

TEST_F(ShortcutWindowTest, WithoutFavouritesTheWindowHasNoListButStaysResizable)
{
    qbSecondaryShortcutWindow window;
    window.SetShortcutManager(&m_manager);
    ASSERT_TRUE(window.Create(m_frame, wxID_ANY, wxT("Shortcuts")));
    EXPECT_TRUE(window.GetShowFavourites());
    EXPECT_TRUE(window.HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(nullptr, window.GetFavouritesList());
    EXPECT_FALSE(HasLabel(&window, wxT("Favourites:")));
    EXPECT_TRUE(HasLabel(&window, wxT("Type a secondary shortcut")));
    EXPECT_NE(nullptr, window.FindWindow(wxID_OK));
    EXPECT_NE(nullptr, window.FindWindow(wxID_CANCEL));

    // The base class, set up in the same way, shows the difference: without favourites it has no
    // resizable border.
    wxSecondaryShortcutWindow plain;
    plain.SetShortcutManager(&m_manager);
    ASSERT_TRUE(plain.Create(m_frame, wxID_ANY, wxT("Shortcuts")));
    EXPECT_FALSE(plain.HasFlag(wxRESIZE_BORDER));
}

TEST_F(ShortcutWindowTest, FavouriteRowsNameTheirKeysSymbolsAndDescriptions)
{
    AddFavourites();
    wxShortcut arrow = Record("Symbols", "Arrow", 7004);
    arrow.m_favourite = true;
    arrow.m_stringValue = wxString(wxUniChar(0x2192));
    arrow.m_fontName = "Symbol & Co";
    m_manager.GetShortcuts().Add(arrow);
    // The name already contains the symbol, a lone "-", which is the case the check of row 4
    // needs.
    wxShortcut dash = Record("Symbols", "Dash -", 7005);
    dash.m_favourite = true;
    dash.m_stringValue = "-";
    m_manager.GetShortcuts().Add(dash);

    qbSecondaryShortcutWindow window;
    window.SetShortcutManager(&m_manager);
    ASSERT_TRUE(window.Create(m_frame, wxID_ANY, wxT("Shortcuts")));
    // The window isn't run as a dialog here, so the transfer that showing a dialog brings about is
    // called by hand.
    window.TransferDataToWindow();
    wxShortcutFavouritesListBox* list = window.GetFavouritesList();
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(HasLabel(&window, wxT("Favourites:")));
    // Separators between the categories make no rows.
    ASSERT_EQ(5u, list->GetRowCount());
    // The main key comes first, then the secondary key behind the window's own Ctrl+. combination.
    EXPECT_NE(wxNOT_FOUND, list->GetRowHtml(0).Find(wxT("First (Ctrl+1, or Ctrl+. B)")));
    EXPECT_EQ(wxNOT_FOUND, list->GetRowHtml(2).Find(wxT("sparingly")));
    // The font name is escaped where it is read as text, but stands as it is in the face
    // attribute.
    EXPECT_NE(wxNOT_FOUND, list->GetRowHtml(3).Find(wxString(wxT("<font face=\"Symbol & Co\">")) +
                                                    wxUniChar(0x2192) + wxT("</font> Symbol &amp; Co")));
    // A symbol whose name already shows it gets no bracket.
    EXPECT_EQ(wxNOT_FOUND, list->GetRowHtml(4).Find(wxT("(-")));
    EXPECT_EQ(wxT(""), list->GetRowHtml(5));
    EXPECT_EQ(-1, list->GetSelectedCommand());

    wxShortcutFavouritesListBox::DescribeFavourites = true;
    // The list builds its rows again after the switch; the description then appears in row 2 with
    // its angle brackets escaped.
    list->UpdateFavourites();
    EXPECT_NE(wxNOT_FOUND, list->GetRowHtml(2).Find(wxT("Use &lt;b&gt; sparingly")));
    list->SetSelection(1);
    EXPECT_EQ(7002, list->GetSelectedCommand());
}

TEST_F(ShortcutWindowTest, TheWindowsKeysAreTheSecondaryKeys)
{
    AddFavourites();
    qbSecondaryShortcutWindow window;
    window.SetShortcutManager(&m_manager);
    ASSERT_TRUE(window.Create(m_frame, wxID_ANY, wxT("Shortcuts")));
    ASSERT_NE(nullptr, window.GetAcceleratorTable());
    wxKeyEvent b(wxEVT_KEY_DOWN);
    b.m_keyCode = 'B';
    EXPECT_EQ(7001, window.GetAcceleratorTable()->GetCommand(b));
}

TEST_F(ShortcutWindowTest, HowTheWindowEndsDecidesWhatRunsAfterwards)
{
    AddFavourites();
    // ShowSecondaryShortcutWindow is given the frame alone, so the manager has to be published
    // first.
    wxShortcutManager::Set(&m_manager);
    struct Case
    {
        const char* how;
        std::function<void(wxDialog*)> end;
        std::vector<int> ran;
    };
    const Case cases[] = {
        {"secondary key",
         [](wxDialog* dialog) {
             // A key in the window's accelerator table arrives as a menu command, so the event is
             // sent directly.
             wxCommandEvent event(wxEVT_MENU, 7001);
             dialog->GetEventHandler()->ProcessEvent(event);
         },
         {7001}},
        {"double-click on the second favourite",
         [](wxDialog* dialog) {
             auto* window = static_cast<qbSecondaryShortcutWindow*>(dialog);
             wxCommandEvent event(wxEVT_LISTBOX_DCLICK, window->GetFavouritesList()->GetId());
             event.SetEventObject(window->GetFavouritesList());
             event.SetInt(1);
             dialog->GetEventHandler()->ProcessEvent(event);
         },
         {7002}},
        {"close button", [](wxDialog* dialog) { ClickLater(dialog, wxID_CANCEL); }, {}},
    };
    for (const Case& c : cases) {
        m_ran.clear();
        // The command must come back to the control that had the focus before the window opened,
        // so the focus is put there and waited for.
        m_text->SetFocus();
        WaitFor([this] { return wxWindow::FindFocus() == m_text; });
        // Set up before the window is shown, because the call below doesn't return until the
        // window closes. The step gives false while there is no dialog yet.
        ModalDriver driver({[&c] {
            auto* dialog = FindModalDialog<qbSecondaryShortcutWindow>();
            if (!dialog)
                return false;
            c.end(dialog);
            return true;
        }});
        ShowSecondaryShortcutWindow(m_frame);
        EXPECT_TRUE(driver.Finished()) << c.how;
        EXPECT_EQ(c.ran, m_ran) << c.how;
        // m_ranIn keeps the window of the case before, so it is checked only when a command was
        // expected.
        if (!c.ran.empty()) {
            EXPECT_EQ(m_text, m_ranIn) << c.how;
        }
    }
}

TEST_F(ShortcutWindowTest, ADoubleClickOutsideTheFavouritesChoosesNothing)
{
    AddFavourites();
    qbSecondaryShortcutWindow window;
    window.SetShortcutManager(&m_manager);
    ASSERT_TRUE(window.Create(m_frame, wxID_ANY, wxT("Shortcuts")));
    // With three favourites the rows are 0 to 2: -1 and 3 lie just outside, and the choice stays
    // 0, which means none.
    for (int row : {-1, 3}) {
        wxCommandEvent event(wxEVT_LISTBOX_DCLICK, window.GetFavouritesList()->GetId());
        event.SetEventObject(window.GetFavouritesList());
        event.SetInt(row);
        window.GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(0, window.GetChosenCommand()) << row;
    }
    wxCommandEvent other(wxEVT_LISTBOX_DCLICK, wxID_ANY);
    other.SetEventObject(m_text);
    // Row 0 exists, so what rules this event out is its source, which isn't the favourites list.
    other.SetInt(0);
    window.GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(0, window.GetChosenCommand());
}

TEST_F(ShortcutWindowTest, WithoutAManagerTheWindowStillOpensAndCloses)
{
    ModalDriver driver({[] {
        auto* dialog = FindModalDialog<qbSecondaryShortcutWindow>();
        if (!dialog)
            return false;
        EXPECT_EQ(nullptr, dialog->GetFavouritesList());
        ClickLater(dialog, wxID_CANCEL);
        return true;
    }});
    ShowSecondaryShortcutWindow(m_frame);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_ran.empty());
}

// The menus decide which commands there are; the user's keys, secondary keys and favourites kept
// in the manager survive a menu build, and the manager's key tables are rebuilt from the result.
TEST_F(ShortcutWindowTest, AMenuBuildKeepsTheUsersKeysAndFavourites)
{
    wxShortcut kept = Record("Commands/File", "Open", 5000);
    kept.m_secondary = Key(0, 'O');
    kept.m_favourite = true;
    kept.m_primary = Key(wxSHORTCUT_ALT, 'X');
    m_manager.GetShortcuts().Add(kept);
    // No menu item below matches this one, so the build drops it; Arrow isn't a command of the
    // menus and stays.
    m_manager.GetShortcuts().Add(Record("Commands/Old", "Gone", 4999));
    m_manager.GetShortcuts().Add(Record("Symbols", "Arrow", -3));

    // Without a published manager a build has no list to read or fill.
    EXPECT_EQ(nullptr, qbMenuCommandHelper::GetManagerShortcuts());

    wxShortcutManager::Set(&m_manager);
    // The addresses are compared: the build works on the manager's own list, not on a copy.
    ASSERT_EQ(&m_manager.GetShortcuts(), qbMenuCommandHelper::GetManagerShortcuts());
    wxMenu menu;
    {
        // The helper lives in this block, and the list and the tables are read after it is gone.
        qbMenuCommandHelper helper(qbMenuCommandHelper::GetManagerShortcuts(), true, wxT("Commands"),
                                   wxT("Commands"));
        // The label brings Ctrl+O as the key. The build keeps that as the default, while the
        // user's Alt+X stays the primary key and is shown in the menu.
        helper.AppendItem(&menu, 5000, wxT("&Open\tCtrl+O"), wxT("Opens"), wxT("Open"), wxT("File"));
    }
    EXPECT_EQ(wxT("&Open\tAlt+X"), menu.FindItem(5000)->GetItemLabel());
    const wxShortcuts& list = m_manager.GetShortcuts();
    // Open comes first and Arrow last; the five between them were put in by the build, the first
    // of them 15604 on F1.
    ASSERT_EQ(7u, list.GetCount());
    const wxShortcut& first = list.Item(0);
    EXPECT_EQ(5000, first.m_commandId);
    EXPECT_TRUE(first.m_isMenuItem);
    EXPECT_TRUE(first.m_primary == Key(wxSHORTCUT_ALT, 'X'));
    EXPECT_TRUE(first.m_default == Key(wxSHORTCUT_CTRL, 'O'));
    EXPECT_TRUE(first.m_secondary == Key(0, 'O'));
    EXPECT_TRUE(first.m_favourite);
    EXPECT_EQ(15604, list.Item(1).m_commandId);
    EXPECT_FALSE(list.Item(1).m_favourite);
    EXPECT_EQ(wxT("Symbols"), list.Item(6).m_category);
    EXPECT_EQ(-1, list.FindShortcut(wxT("Commands/Old"), wxT("Gone")));

    wxKeyEvent o(wxEVT_KEY_DOWN);
    o.m_keyCode = 'O';
    // AddFavourites had to make this table by calling the manager; here the build has done it.
    EXPECT_EQ(5000, m_manager.GetSecondaryAcceleratorTable().GetCommand(o));
    wxKeyEvent f1(wxEVT_KEY_DOWN);
    f1.m_keyCode = WXK_F1;
    EXPECT_EQ(15604, m_manager.GetAcceleratorTable().GetCommand(f1));
    // The menu item carries its own key: the table leaves it out.
    wxKeyEvent x(wxEVT_KEY_DOWN);
    x.m_keyCode = 'X';
    x.m_altDown = true;
    EXPECT_EQ(-1, m_manager.GetAcceleratorTable().GetCommand(x));
}

} // namespace
} // namespace quobe::test
