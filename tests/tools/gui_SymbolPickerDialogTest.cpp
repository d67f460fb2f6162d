// The symbol picker: the grid's range, keys and hit testing, the dialog's font, subset and code
// display, and favourites taken from and added to the shortcut manager's Symbols category.
#include "tools/wxSecondaryShortcutWindow.h"
#include "tools/wxShortcutItemEditorDialog.h"
#include "tools/wxShortcutManager.h"
#include "tools/wxSymbolPickerDialogEx.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

// Runs the real dialog and its grid under a parent frame, sends made-up key, mouse and command
// events to their handlers, then reads the controls back. The fixture holds the shortcut manager
// that a dialog reads favourites from and adds them to; the subset and naming functions are also
// tested without a dialog. Where a call blocks in a modal loop, a ModalDriver is set up first so
// that its step can act inside that loop. Enabled states are read after an explicit
// UpdateWindowUI.
const wxChar kBullet = 0x2022;

// GoogleTest builds a new fixture for each test, so favourites added in one test don't reach the
// next. Dialogs are locals of the test bodies and are gone before TearDown destroys the frame that
// is their parent.
class SymbolPickerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from a clear flag, so that a later IsModified tells only of what the test itself
        // did.
        manager.SetModified(false);
        frame = new wxFrame(nullptr, wxID_ANY, "Symbol picker test", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
        // The last page is static and outlives the fixture; without the reset a test could open on
        // the page an earlier one left.
        wxSymbolPickerDialogEx::SetLastPage(0);
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only queues a top-level window for deletion; the idle pass carries it out before
        // the next test makes its own frame.
        wxTheApp->ProcessIdle();
    }

    // A shown dialog: filling it runs when it is shown, as for a modal run.
    std::unique_ptr<wxSymbolPickerDialogEx> Open(const wxString& symbol, const wxString& font,
                                                 const wxString& normal = wxString())
    {
        // The order matters: the manager is handed over before Create and InitDialog, so it is in
        // place when the controls are filled.
        auto dialog = std::make_unique<wxSymbolPickerDialogEx>();
        dialog->SetShortcutManager(&manager);
        dialog->Create(symbol, font, normal, frame);
        dialog->SetSize(700, 500);
        dialog->InitDialog();
        dialog->Show();
        // Lets pending events and idle-time updates run, so the caller gets a settled dialog.
        wxTheApp->ProcessIdle();
        return dialog;
    }

    // Builds a record that counts as a favourite symbol but doesn't add it. Tests change the
    // category or the flag on the result to get records the picker must leave out.
    wxShortcut Favourite(const wxString& name, const wxString& symbol, const wxString& font, int id)
    {
        wxShortcut record;
        record.m_name = name;
        record.m_type = wxS("symbol");
        record.m_category = manager.GetSymbolsCategory();
        record.m_favourite = true;
        record.m_stringValue = symbol;
        record.m_fontName = font;
        record.m_commandId = id;
        return record;
    }

    // Presses "+" and confirms the item editor it opens as it stands.
    void AddFavouriteConfirmed(wxSymbolPickerDialogEx& dialog)
    {
        // The driver must exist before the click, because the click doesn't return until the
        // editor has closed. Its step returns false while no editor is up.
        ModalDriver driver({[] {
            auto* editor = FindModalDialog<wxShortcutItemEditorDialog>();
            if (!editor)
                return false;
            ClickLater(editor, wxID_OK);
            return true;
        }});
        wxCommandEvent click(wxEVT_BUTTON, wxSymbolPickerDialogEx::ID_ADD_FAVOURITE);
        dialog.FindWindow(wxSymbolPickerDialogEx::ID_ADD_FAVOURITE)->GetEventHandler()->ProcessEvent(click);
        // Without this check, a "+" that never opened the editor would go unnoticed here.
        EXPECT_TRUE(driver.Finished());
    }

    wxShortcutManager manager;
    wxFrame* frame = nullptr;
};

TEST(SymbolPickerSubsets, ACodeFindsTheFirstSubsetThatHoldsIt)
{
    size_t count = 0;
    // The table's size comes back through the argument; 70 entries make 69 the last index.
    const wxSymbolPickerSubset* subsets = wxSymbolPickerSubsets(count);
    ASSERT_EQ(70u, count);
    // Two entries share this name, so a subset is told apart by its index and not by its name.
    EXPECT_STREQ("Specials", subsets[67].name);
    EXPECT_STREQ("Specials", subsets[69].name);
    // The pairs sit at edges: 0x7E is still in subset 0, while 0x7F and 0x85 fall in the gap
    // before subset 1 and give -1. 0xFEFF and 0xFFF5 land in the two entries with the same name.
    const struct
    {
        int code;
        int subset;
    } cases[] = {{0x0000, 0},  {0x007E, 0},  {0x007F, -1}, {0x0085, -1}, {0x00E9, 1},
                 {0x2022, 31}, {0xFEFF, 67}, {0xFFF5, 69}, {0xFFFE, -1}, {0x4DB6, -1}};
    for (const auto& each : cases)
        EXPECT_EQ(each.subset, wxFindSymbolPickerSubset(each.code)) << std::hex << each.code;
}

TEST_F(SymbolPickerTest, AFavouriteNameUsesTheCodeForANamedFaceAndTheSymbolOtherwiseAndNeverClashes)
{
    const wxString bullet(kBullet);
    // 8226 is 0x2022 in decimal.
    EXPECT_EQ(wxS("Symbol 8226"), wxMakeFavouriteSymbolName(&manager, bullet, wxS("DejaVu Sans")));
    EXPECT_EQ(wxS("Symbol ") + bullet, wxMakeFavouriteSymbolName(&manager, bullet, wxString()));
    manager.GetShortcuts().Add(Favourite(wxS("Symbol ") + bullet, bullet, wxString(), -5001));
    EXPECT_EQ(wxS("Symbol ") + bullet + wxS(" (1)"), wxMakeFavouriteSymbolName(&manager, bullet, wxString()));
    manager.GetShortcuts().Add(Favourite(wxS("Symbol ") + bullet + wxS(" (1)"), bullet, wxString(), -5002));
    // A second clash adds the suffix again to the taken name; it doesn't count up to "(2)".
    EXPECT_EQ(wxS("Symbol ") + bullet + wxS(" (1) (1)"),
              wxMakeFavouriteSymbolName(&manager, bullet, wxString()));
    // Another category's name is no clash.
    wxShortcut other = Favourite(wxS("Symbol 8226"), bullet, wxS("DejaVu Sans"), -5003);
    other.m_category = wxS("Commands/Insert");
    manager.GetShortcuts().Add(other);
    EXPECT_EQ(wxS("Symbol 8226"), wxMakeFavouriteSymbolName(&manager, bullet, wxS("DejaVu Sans")));
}

TEST_F(SymbolPickerTest, TheGridCoversTheRangeOfItsModeAndKeysMoveWithinIt)
{
    auto dialog = Open(wxString(), wxString());
    wxSymbolListCtrlEx* grid = dialog->GetSymbolsCtrl();
    EXPECT_TRUE(grid->GetUnicodeMode());
    EXPECT_EQ(0xFFFF, grid->GetMaximum());
    const int n = grid->GetSymbolsPerLine();
    ASSERT_GT(n, 1);
    // Cells are 40 pixels wide and only whole ones count, so the division drops any rest.
    EXPECT_EQ(grid->GetClientSize().x / 40, n);
    // Codes run from 0 to 0xFFFF inclusive, hence the + 1. With 16 per line, 65535 / 16 + 1 gives
    // 4096 rows, the last ending exactly at 65535.
    EXPECT_EQ(static_cast<size_t>(0xFFFF / n + 1), grid->GetRowCount());

    int code = 0;
    int scroll = 0;
    // Without a highlight, Right starts at 0 and End at the first row's last cell.
    ASSERT_EQ(-1, grid->GetSelection());
    ASSERT_TRUE(grid->KeyTarget(WXK_RIGHT, false, code, scroll));
    EXPECT_EQ(0, code);
    ASSERT_TRUE(grid->KeyTarget(WXK_END, false, code, scroll));
    EXPECT_EQ(n - 1, code);
    // With the second argument true, End goes to the end of the whole range instead of the end of
    // the row.
    ASSERT_TRUE(grid->KeyTarget(WXK_END, true, code, scroll));
    EXPECT_EQ(0xFFFF, code);
    // KeyTarget only works out a code; DoSetCurrent is what moves the highlight and brings its row
    // into view.
    grid->DoSetCurrent(code);
    EXPECT_TRUE(grid->IsRowVisible(grid->GetRowCount() - 1));
    ASSERT_TRUE(grid->KeyTarget(WXK_DOWN, false, code, scroll));
    EXPECT_EQ(0xFFFF, code) << "clamped to the maximum";
    // Row 1, column 3. The highlight stays here for the next three calls, so each counts from n +
    // 3: Home gives n, Up gives 3 and Left gives n + 2.
    grid->DoSetCurrent(n + 3);
    ASSERT_TRUE(grid->KeyTarget(WXK_HOME, false, code, scroll));
    EXPECT_EQ(n, code);
    ASSERT_TRUE(grid->KeyTarget(WXK_UP, false, code, scroll));
    EXPECT_EQ(3, code);
    ASSERT_TRUE(grid->KeyTarget(WXK_LEFT, false, code, scroll));
    EXPECT_EQ(n + 2, code);
    EXPECT_FALSE(grid->KeyTarget('A', false, code, scroll)) << "other keys are passed on";

    // A key moves the highlight but not the dialog's symbol.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_RIGHT;
    grid->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(n + 4, grid->GetSelection());
    EXPECT_EQ(wxString(), dialog->GetSymbol());

    // ASCII: 0-255, the Subset box off; a code above it stays highlighted for the way back.
    grid->SetSelection(0x2022);
    dialog->ChooseCode(0x2022);
    dialog->GetFromCtrl()->SetSelection(0);
    // Setting a combo box's selection from code sends no event, so the test sends the one a user's
    // choice would cause.
    wxCommandEvent from(wxEVT_COMBOBOX, wxSymbolPickerDialogEx::ID_FROM);
    dialog->GetFromCtrl()->GetEventHandler()->ProcessEvent(from);
    EXPECT_FALSE(dialog->GetFromUnicode());
    EXPECT_EQ(255, grid->GetMaximum());
    // Enabling follows update-UI events, which otherwise wait for idle time; this runs them now.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog->GetSubsetCtrl()->IsEnabled());
    EXPECT_EQ(0x2022, grid->GetSelection());
    dialog->SetFromUnicode(true);
    EXPECT_EQ(0xFFFF, grid->GetMaximum());
    EXPECT_TRUE(grid->IsRowVisible(static_cast<size_t>(grid->SymbolValueToLineNumber(0x2022))));
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog->GetSubsetCtrl()->IsEnabled());
}

TEST_F(SymbolPickerTest, HitTestingAndANarrowGrid)
{
    auto dialog = Open(wxString(), wxString());
    wxSymbolListCtrlEx* grid = dialog->GetSymbolsCtrl();
    // Hit testing depends on the scroll position, so the points below need row 0 at the top.
    grid->ScrollToRow(0);
    const int n = grid->GetSymbolsPerLine();
    EXPECT_EQ(0, grid->HitTest(wxPoint(5, 5)));
    EXPECT_EQ(1, grid->HitTest(wxPoint(45, 5)));
    // x 85 is in the third 40-pixel column and y 46 in the second 41-pixel row, which gives n + 2.
    EXPECT_EQ(n + 2, grid->HitTest(wxPoint(85, 41 + 5))) << "rows are 41 pixels high";

    wxSymbolListCtrlEx narrow(frame, wxID_ANY, wxDefaultPosition, wxSize(30, 200));
    narrow.SetSize(30, 200);
    EXPECT_EQ(0, narrow.GetSymbolsPerLine());
    EXPECT_EQ(1u, narrow.GetRowCount());
    EXPECT_EQ(0, narrow.SymbolValueToLineNumber(200));
    EXPECT_EQ(-1, narrow.HitTest(wxPoint(5, 5)));
    // Forces any pending paint now, so drawing is also tried with zero columns.
    narrow.Update();
}

TEST_F(SymbolPickerTest, TheFontBoxPreviewAndCodeFollowTheFontAndSymbol)
{
    const wxString bullet(kBullet);
    // A face that isn't installed must survive as given and not be swapped for an installed one in
    // the box, grid or preview.
    auto dialog = Open(bullet, wxS("No Such Face Installed"), wxS("DejaVu Serif"));
    EXPECT_EQ(wxS("No Such Face Installed"), dialog->GetFontCtrl()->GetValue());
    // The face is still asked for.
    EXPECT_EQ(wxS("No Such Face Installed"), dialog->GetSymbolsCtrl()->GetFont().GetFaceName());
    EXPECT_EQ(wxS("No Such Face Installed"), dialog->GetPreviewCtrl()->GetFont().GetFaceName());
    EXPECT_EQ(wxS("2022 hex (8226 dec)"), dialog->GetCodeCtrl()->GetValue());
    EXPECT_EQ(bullet, dialog->GetPreviewCtrl()->GetLabel());
    EXPECT_EQ(0x2022, dialog->GetSymbolsCtrl()->GetSelection());
    EXPECT_EQ(0x2022, dialog->GetSymbolChar());

    // "(Normal text)" empties the font name; the normal text face is used instead.
    dialog->GetFontCtrl()->SetSelection(0);
    wxCommandEvent select(wxEVT_COMBOBOX, wxSymbolPickerDialogEx::ID_FONT);
    select.SetInt(0);
    dialog->GetFontCtrl()->GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ(wxString(), dialog->GetFontName());
    EXPECT_EQ(14, dialog->GetSymbolsCtrl()->GetFont().GetPointSize());

    // A click on a cell chooses it and the subset follows; a code in no subset leaves it.
    dialog->ChooseCode(0xFFF5);
    EXPECT_EQ(69, dialog->GetSubsetCtrl()->GetSelection());
    EXPECT_EQ(wxString(static_cast<wxChar>(0xFFF5)), dialog->GetSymbol());
    // 0x85 lies in the gap between subsets 0 and 1, so the box keeps 69 from the code before.
    dialog->ChooseCode(0x0085);
    EXPECT_EQ(69, dialog->GetSubsetCtrl()->GetSelection());
    EXPECT_EQ(wxS("85 hex (133 dec)"), dialog->GetCodeCtrl()->GetValue());
    // -1 stands for no symbol: it clears the symbol, the code text and the preview, and so turns
    // Insert off.
    dialog->ChooseCode(-1);
    EXPECT_EQ(wxString(), dialog->GetSymbol());
    EXPECT_EQ(wxString(), dialog->GetCodeCtrl()->GetValue());
    EXPECT_EQ(wxString(), dialog->GetPreviewCtrl()->GetLabel());
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog->FindWindow(wxID_OK)->IsEnabled()) << "Insert needs a symbol";
}

TEST_F(SymbolPickerTest, AClickedCellIsTheSymbolAndADoubleClickClosesWithInsert)
{
    // Made here and not through Open, because ShowModal has to do the showing and filling itself.
    wxSymbolPickerDialogEx dialog;
    dialog.SetShortcutManager(&manager);
    dialog.Create(wxString(), wxString(), wxString(), frame);
    dialog.SetSize(700, 500);
    // y is fixed at 5, inside row 0, so x alone picks the code: 45 gives 1 and 85 gives 2.
    const auto click = [](wxWindow* grid, wxEventType type, int x) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, 5));
        grid->GetEventHandler()->ProcessEvent(event);
    };
    ModalDriver driver({[&] {
        // The clicks must wait for the modal loop, as the last one is meant to end it.
        if (!dialog.IsModal())
            return false;
        wxSymbolListCtrlEx* grid = dialog.GetSymbolsCtrl();
        grid->ScrollToRow(0);
        click(grid, wxEVT_LEFT_DOWN, 45);
        EXPECT_EQ(wxS("\x01"), dialog.GetSymbol());
        EXPECT_EQ(0, dialog.GetSubsetCtrl()->GetSelection());
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        // Cell 1 is highlighted at this point, so a double-click on cell 2 only chooses it. The
        // same double-click again finds cell 2 already chosen and closes the dialog.
        click(grid, wxEVT_LEFT_DCLICK, 85);
        EXPECT_EQ(wxS("\x02"), dialog.GetSymbol()) << "a double-click elsewhere acts as a press";
        EXPECT_TRUE(dialog.IsModal());
        click(grid, wxEVT_LEFT_DCLICK, 85);
        return true;
    }});
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(wxS("\x02"), dialog.GetSymbol());
}

TEST_F(SymbolPickerTest, AFavouriteGivesItsSymbolAndFontAndPlusAddsOneToTheSymbolsCategory)
{
    const wxString bullet(kBullet);
    // Of the three records only this one may be listed: the next has its favourite flag off, and
    // the third is a favourite outside the Symbols category.
    manager.GetShortcuts().Add(Favourite(wxS("Section"), wxS("\u00A7"), wxS("DejaVu Sans"), -6001));
    wxShortcut notFavourite = Favourite(wxS("Pilcrow"), wxS("\u00B6"), wxString(), -6002);
    notFavourite.m_favourite = false;
    manager.GetShortcuts().Add(notFavourite);
    wxShortcut command = Favourite(wxS("Bold"), wxString(), wxString(), 7012);
    command.m_category = wxS("Commands/Format");
    manager.GetShortcuts().Add(command);

    auto dialog = Open(bullet, wxString());
    wxShortcutFavouritesListBox* list = dialog->GetFavouritesCtrl();
    ASSERT_EQ(1u, list->GetRowCount()) << "only favourite symbols";
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog->FindWindow(wxSymbolPickerDialogEx::ID_EDIT_FAVOURITE)->IsEnabled());
    list->SetSelection(0);
    // Selecting a row from code sends no event, so the choice is sent by hand with the row as its
    // integer.
    wxCommandEvent chosen(wxEVT_LISTBOX, wxSymbolPickerDialogEx::ID_FAVOURITES);
    chosen.SetInt(0);
    list->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(wxS("\u00A7"), dialog->GetSymbol());
    EXPECT_EQ(wxS("DejaVu Sans"), dialog->GetFontName());
    // The bullet given at opening stays highlighted although the dialog's symbol is now the
    // section sign, so the two can differ.
    EXPECT_EQ(0x2022, dialog->GetSymbolsCtrl()->GetSelection()) << "the grid is left alone";
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog->FindWindow(wxSymbolPickerDialogEx::ID_EDIT_FAVOURITE)->IsEnabled());

    // "+" on a normal-text symbol, twice: the second gets the suffix.
    dialog->ChooseCode(0x2022);
    dialog->GetFontCtrl()->SetSelection(0);
    wxCommandEvent normal(wxEVT_COMBOBOX, wxSymbolPickerDialogEx::ID_FONT);
    dialog->GetFontCtrl()->GetEventHandler()->ProcessEvent(normal);
    ASSERT_EQ(wxString(), dialog->GetFontName());
    AddFavouriteConfirmed(*dialog);
    AddFavouriteConfirmed(*dialog);
    const wxShortcuts& shortcuts = manager.GetShortcuts();
    const int first = shortcuts.FindShortcut(wxS("Symbols"), wxS("Symbol ") + bullet);
    const int second = shortcuts.FindShortcut(wxS("Symbols"), wxS("Symbol ") + bullet + wxS(" (1)"));
    // A negative index means not found; stopping here keeps it from being cast to a huge size_t
    // below.
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    for (int index : {first, second}) {
        const wxShortcut& added = shortcuts.Item(static_cast<size_t>(index));
        EXPECT_EQ(wxS("symbol"), added.m_type);
        EXPECT_TRUE(added.m_favourite);
        EXPECT_EQ(bullet, added.m_stringValue);
        EXPECT_EQ(wxString(), added.m_fontName);
        EXPECT_NE(0, added.m_commandId);
    }
    // Two favourites for the same symbol and font still need command ids of their own.
    EXPECT_NE(shortcuts.Item(static_cast<size_t>(first)).m_commandId,
              shortcuts.Item(static_cast<size_t>(second)).m_commandId);
    EXPECT_TRUE(manager.IsModified());
    // The one listed at opening plus the two just added.
    EXPECT_EQ(3u, list->GetRowCount()) << "the list is rebuilt";
}

TEST_F(SymbolPickerTest, CancelledItemEditorAndPlusWithoutASymbolChangeNothing)
{
    auto dialog = Open(wxString(), wxString());
    wxCommandEvent click(wxEVT_BUTTON, wxSymbolPickerDialogEx::ID_ADD_FAVOURITE);
    // No driver is set up for this click: with no symbol, "+" must return without opening an
    // editor, which would wait here for an answer.
    dialog->FindWindow(wxSymbolPickerDialogEx::ID_ADD_FAVOURITE)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(0u, manager.GetShortcuts().GetCount());

    // Gives "+" a symbol, so that this time the editor does open and the cancel is what is tested.
    dialog->ChooseCode('Q');
    ModalDriver driver({[] {
        auto* editor = FindModalDialog<wxShortcutItemEditorDialog>();
        if (!editor)
            return false;
        ClickLater(editor, wxID_CANCEL);
        return true;
    }});
    dialog->FindWindow(wxSymbolPickerDialogEx::ID_ADD_FAVOURITE)->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(0u, manager.GetShortcuts().GetCount());
    EXPECT_FALSE(manager.IsModified());
}

TEST_F(SymbolPickerTest, HelpIsHiddenWithoutATopicAndThePageLastUsedOpensAgain)
{
    {
        auto dialog = Open(wxS("A"), wxString());
        EXPECT_FALSE(dialog->FindWindow(wxID_HELP)->IsShown());
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(dialog->FindWindow(wxID_HELP)->IsEnabled());
        EXPECT_EQ(0, dialog->GetNotebook()->GetSelection());
        dialog->GetNotebook()->SetSelection(1);
        ModalDriver driver({[] {
            auto* shown = FindModalDialog<wxSymbolPickerDialogEx>();
            if (!shown)
                return false;
            ClickLater(shown, wxID_CANCEL);
            return true;
        }});
        // Open has already shown the dialog modeless, so it is hidden before being run again as a
        // modal one.
        dialog->Hide();
        EXPECT_EQ(wxID_CANCEL, dialog->ShowModal());
    }
    // The page was kept even though the dialog was cancelled, so remembering it doesn't depend on
    // Insert.
    EXPECT_EQ(1, wxSymbolPickerDialogEx::GetLastPage());
    auto again = Open(wxS("A"), wxString());
    EXPECT_EQ(1, again->GetNotebook()->GetSelection());
}

} // namespace
