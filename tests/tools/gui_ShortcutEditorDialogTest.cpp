// The shortcut editor and the editor of one shortcut: the tree of categories, the matches, and a
// key given, refused for a clash, cleared, or left alone when the edit is cancelled.
#include "tools/wxShortcutEditorDialog.h"
#include "tools/wxShortcutItemEditorDialog.h"
#include "tools/wxShortcutManager.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

// Builds a list record. With code 0 the flags argument is ignored and no key is set, which is how
// "Heading 1" comes to have none; with a code, the key is enabled.
wxShortcut Record(const char* category, const char* name, int id, int flags = 0, int code = 0)
{
    wxShortcut record;
    record.m_category = category;
    record.m_name = name;
    record.m_commandId = id;
    if (code != 0) {
        record.m_primary.SetFlags(flags);
        record.m_primary.m_keyCode = code;
        record.m_primary.m_enabled = true;
        // Copied only after all three key fields are set, so the record starts with its current
        // key equal to its default.
        record.m_default = record.m_primary;
    }
    return record;
}

class ShortcutEditorTest : public testing::Test
{
protected:
    // Four records under two top categories. Only "Heading 1" has no key, and the filter, the tree
    // labels and the test that gives a key depend on that.
    void SetUp() override
    {
        wxShortcuts& list = manager.GetShortcuts();
        list.Add(Record("Commands/File", "Open", 5000, wxSHORTCUT_CTRL, 'O'));
        list.Add(Record("Commands/Format", "Bold", 7001, wxSHORTCUT_CTRL, 'B'));
        list.Add(Record("Styles/Paragraph Styles", "Heading 1", -300));
        list.Add(Record("Styles/Paragraph Styles", "Quote", -301, wxSHORTCUT_CTRL | wxSHORTCUT_ALT, 'Q'));
        // Starts every test from an unmodified manager, so a later IsModified answer speaks of the
        // edit alone.
        manager.SetModified(false);
        // The manager is handed over through a static setter, so this must come before a test
        // builds a dialog, whose constructor is given only the frame.
        wxShortcutEditorDialog::SetShortcutManager(&manager);
        frame = new wxFrame(nullptr, wxID_ANY, "Shortcuts test");
        frame->Show();
    }
    void TearDown() override
    {
        // The manager is a member of the fixture and dies with it, so the static pointer is
        // withdrawn first; otherwise it would outlast the object it points to.
        wxShortcutEditorDialog::SetShortcutManager(nullptr);
        frame->Destroy();
        // wxWidgets puts off deleting a top-level window until idle time. Running the idle work
        // here removes the frame before the next test makes its own.
        wxTheApp->ProcessIdle();
    }

    // Returns the manager's own record, not a copy, so a test sees through its reference what the
    // editor wrote, and its address can be used to find the tree entry.
    wxShortcut& Item(const char* category, const char* name)
    {
        const int index = manager.GetShortcuts().FindShortcut(category, name);
        EXPECT_GE(index, 0) << name;
        return manager.GetShortcuts().Item(static_cast<size_t>(index));
    }

    // Edits the record in the item editor, setting its controls as the step says, then pressing
    // the button.
    bool EditWith(wxShortcut& record, std::function<void(wxShortcutItemEditorDialog&)> set, int button)
    {
        // The driver must exist before EditShortcut is called, because that call returns only when
        // the dialog has closed. The step returns false while the dialog is not up yet. It may
        // capture locals by reference, since they outlive the modal call.
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxShortcutItemEditorDialog>();
            if (!dialog)
                return false;
            set(*dialog);
            ClickLater(dialog, button);
            return true;
        }});
        const bool changed = manager.EditShortcut(record, frame);
        // Without this check a dialog that never appeared would pass for an edit that changed
        // nothing, and the cancel test would prove nothing.
        EXPECT_TRUE(driver.Finished());
        return changed;
    }

    // m_primaryCtrl is the check box that enables the key; m_primaryCtrlCtrl is the one for the
    // Ctrl modifier. Shift is cleared each time, so the flags a test expects come from ctrl and
    // alt alone. The key is chosen by its text and so must be one of the control's entries.
    static void SetPrimary(wxShortcutItemEditorDialog& dialog, bool enabled, bool ctrl, bool alt,
                           const wxString& key)
    {
        dialog.m_primaryCtrl->SetValue(enabled);
        dialog.m_primaryCtrlCtrl->SetValue(ctrl);
        dialog.m_primaryAltCtrl->SetValue(alt);
        dialog.m_primaryShiftCtrl->SetValue(false);
        dialog.m_primaryKeyCtrl->SetStringSelection(key);
    }

    wxShortcutManager manager;
    // Owned by wxWidgets: it is released through Destroy in TearDown, never with delete.
    wxFrame* frame = nullptr;
};

TEST_F(ShortcutEditorTest, TheTreeGroupsShortcutsByCategoryAndShowsTheirKeys)
{
    wxShortcutEditorDialog dialog(frame);
    // The dialog is never shown here, so the initialisation that showing it would bring is asked
    // for by hand.
    dialog.InitDialog();
    wxShortcutEditorPanel* panel = dialog.GetPanel();
    ASSERT_TRUE(panel);
    wxTreeCtrl* tree = panel->GetTree();
    // "Commands" and "Styles" hold no shortcut directly but must exist as parents, and "Symbols"
    // must be there although the list has no record for it. Bold is the mark of a category row.
    for (const char* path :
         {"Commands", "Commands/File", "Commands/Format", "Styles", "Styles/Paragraph Styles", "Symbols"}) {
        wxShortcutEditorTreeData* category = panel->FindCategoryEntry(path);
        ASSERT_TRUE(category) << path;
        EXPECT_TRUE(tree->IsBold(category->m_item)) << path;
    }
    EXPECT_EQ(wxS("File"), tree->GetItemText(panel->FindCategoryEntry("Commands/File")->m_item));
    // The key is added in brackets only where there is one: Ctrl with 'O' gives "Open (Ctrl+O)",
    // while "Heading 1" below stays a bare name.
    EXPECT_EQ(wxS("Open (Ctrl+O)"),
              tree->GetItemText(panel->FindShortcutEntry(&Item("Commands/File", "Open"))->m_item));
    EXPECT_EQ(
        wxS("Heading 1"),
        tree->GetItemText(panel->FindShortcutEntry(&Item("Styles/Paragraph Styles", "Heading 1"))->m_item));
    // Every shortcut is a match while nothing is searched for; the first is chosen in the tree.
    EXPECT_EQ(4u, panel->GetMatchList()->GetCount());
    // Category rows and shortcut rows share one data type, so m_shortcut is tested as well as the
    // entry before it is followed.
    const wxShortcutEditorTreeData* selected = panel->GetSelectedEntry();
    ASSERT_TRUE(selected && selected->m_shortcut);
    EXPECT_EQ(wxS("Open"), selected->m_shortcut->m_name);
}

TEST_F(ShortcutEditorTest, MatchesFollowTheSearchTextModeAndFilter)
{
    wxShortcutEditorDialog dialog(frame);
    dialog.InitDialog();
    wxShortcutEditorPanel* panel = dialog.GetPanel();
    struct Case
    {
        // As the cases show, mode 0 looks in names and categories ("head" and "styles" both find
        // something), 1 does not look in categories, 2 does, and 3 compares the text of the key.
        // Case is ignored: "head" finds "Heading 1".
        int mode;
        bool onlyWithKeys;
        const char* search;
        std::vector<wxString> paths;
    };
    // With onlyWithKeys, "styles" loses "Heading 1", which has no key, and keeps "Quote". In mode
    // 3 an empty text finds nothing, unlike the full list of four that a newly opened dialog
    // shows.
    const std::vector<Case> cases = {
        {0, false, "head", {"Styles/Paragraph Styles/Heading 1"}},
        {0, false, "styles", {"Styles/Paragraph Styles/Heading 1", "Styles/Paragraph Styles/Quote"}},
        {1, false, "styles", {}},
        {2, false, "format", {"Commands/Format/Bold"}},
        {0, true, "styles", {"Styles/Paragraph Styles/Quote"}},
        {3, false, "Ctrl+B", {"Commands/Format/Bold"}},
        {3, false, "Alt+Ctrl+Q", {"Styles/Paragraph Styles/Quote"}},
        {3, false, "", {}},
        {3, false, "no such key", {}},
    };
    for (const Case& each : cases) {
        // One dialog serves all the cases, so each sets all three inputs and takes nothing over
        // from the one before.
        panel->m_matchMode = each.mode;
        panel->m_onlyWithShortcuts = each.onlyWithKeys;
        // ChangeValue sends no text event, unlike SetValue, so the explicit UpdateMatches call is
        // what brings the matches up to date.
        panel->GetSearchCtrl()->ChangeValue(each.search);
        panel->UpdateMatches();
        // Copied into the type of the expected paths, so that one comparison covers both content
        // and order.
        std::vector<wxString> paths(panel->GetMatchPaths().begin(), panel->GetMatchPaths().end());
        EXPECT_EQ(each.paths, paths) << each.mode << " " << each.search;
        if (!each.paths.empty()) {
            // The first match is the tree's row.
            const wxShortcutEditorTreeData* selected = panel->GetSelectedEntry();
            ASSERT_TRUE(selected && selected->m_shortcut);
            EXPECT_EQ(each.paths.front(),
                      selected->m_shortcut->m_category + "/" + selected->m_shortcut->m_name);
        }
    }
}

TEST_F(ShortcutEditorTest, AKeyGivenInTheItemEditorIsTakenAndMarksTheManagerChanged)
{
    wxShortcut& heading = Item("Styles/Paragraph Styles", "Heading 1");
    EXPECT_TRUE(EditWith(
        heading, [](wxShortcutItemEditorDialog& dialog) { SetPrimary(dialog, true, true, true, "1"); },
        wxID_OK));
    // The record began without a key, so the enabled state, the modifiers and the code must all
    // have come from the dialog.
    EXPECT_TRUE(heading.m_primary.m_enabled);
    EXPECT_EQ(wxSHORTCUT_CTRL | wxSHORTCUT_ALT, heading.m_primary.m_flags);
    EXPECT_EQ('1', heading.m_primary.m_keyCode);
    // The id must survive the edit, because GetShortcutString finds the key by it.
    EXPECT_EQ(-300, heading.m_commandId);
    EXPECT_TRUE(manager.IsModified());
    // The text puts Alt before Ctrl whatever order the modifiers were given in; a search by key
    // has to use the same spelling, as "Alt+Ctrl+Q" does.
    EXPECT_EQ(wxS("Alt+Ctrl+1"), manager.GetShortcutString(-300));
}

TEST_F(ShortcutEditorTest, ClearingAKeyKeepsItsModifiersButNoKeyCode)
{
    wxShortcut& quote = Item("Styles/Paragraph Styles", "Quote");
    // Only the enabling box is cleared; the modifier and key controls are left as the dialog
    // filled them. Ctrl+Alt+Q therefore ends with its code at 0 but both flags still set.
    EXPECT_TRUE(EditWith(
        quote, [](wxShortcutItemEditorDialog& dialog) { dialog.m_primaryCtrl->SetValue(false); }, wxID_OK));
    EXPECT_FALSE(quote.m_primary.m_enabled);
    EXPECT_EQ(0, quote.m_primary.m_keyCode);
    EXPECT_EQ(wxSHORTCUT_CTRL | wxSHORTCUT_ALT, quote.m_primary.m_flags);
    // Flags left over without a key must not show up as text such as "Alt+Ctrl+".
    EXPECT_EQ(wxString(), manager.GetShortcutString(-301));
}

TEST_F(ShortcutEditorTest, CancelOrAnUnchangedShortcutChangesNothing)
{
    wxShortcut& quote = Item("Styles/Paragraph Styles", "Quote");
    // A copy by value: quote refers to the manager's record, and comparing that with itself would
    // always succeed.
    const wxShortcut before = quote;
    EXPECT_FALSE(EditWith(
        quote, [](wxShortcutItemEditorDialog& dialog) { SetPrimary(dialog, true, true, false, "Z"); },
        wxID_CANCEL));
    EXPECT_TRUE(quote == before);
    // Pressing OK is not enough to count as a change: the edited values have to differ from the
    // record.
    EXPECT_FALSE(EditWith(
        quote, [](wxShortcutItemEditorDialog&) {}, wxID_OK));
    EXPECT_TRUE(quote == before);
    // Checked once, after both edits, so neither the cancelled nor the unchanged one may have set
    // the flag.
    EXPECT_FALSE(manager.IsModified());
}

// Needs no window or fixture: the check works on a manager, a record and two strings it fills.
TEST(ShortcutEditProblemTest, KeysAndNamesAreCheckedInOrder)
{
    wxShortcutManager manager;
    wxShortcuts& list = manager.GetShortcuts();
    list.Add(Record("Commands/File", "Open", 5000, wxSHORTCUT_CTRL, 'O'));
    wxShortcut disabled = Record("Commands/Edit", "Spare", 5001, wxSHORTCUT_CTRL, 'K');
    // The key code and flags stay in the record, so "Cut" with Ctrl+K must still be refused
    // although this key is switched off.
    disabled.m_primary.m_enabled = false;
    list.Add(disabled);
    wxShortcut grouped = Record("Commands/Window", "First", 5002, wxSHORTCUT_CTRL, '1');
    // Records of one dynamic menu group may share a key: "Second", also Ctrl+1 in "windows", is
    // accepted below.
    grouped.m_dynamicMenuGroup = "windows";
    list.Add(grouped);
    wxShortcut symbol = Record("Symbols", "Em Dash", -5, wxSHORTCUT_ALT, '-');
    symbol.m_type = "symbol";
    list.Add(symbol);

    // initialName is the name before the edit, empty for a new record. symbolMode brings in the
    // check of the name, and an empty caption means that the edit is accepted.
    struct Case
    {
        const char* what;
        wxShortcut edited;
        const char* initialName;
        bool symbolMode;
        const char* caption;
    };
    wxShortcut self = Record("Commands/File", "Open", 5000, wxSHORTCUT_CTRL, 'O');
    // Only the name differs. The list still holds "Open" with Ctrl+O, and that must count as the
    // record itself, not as another one holding the key.
    wxShortcut renamedSelf = self;
    renamedSelf.m_name = "Open File";
    wxShortcut sameGroup = Record("Commands/Window", "Second", 5003, wxSHORTCUT_CTRL, '1');
    sameGroup.m_dynamicMenuGroup = "windows";
    // The primary key is left unset and the secondary has no modifier, which shows that the
    // modifier rule is for the primary key only.
    wxShortcut secondaryOnly = Record("Commands/Edit", "Paste", 5004);
    secondaryOnly.m_secondary.m_keyCode = 'P';
    secondaryOnly.m_secondary.m_enabled = true;
    // Used twice: refused when the initial name is empty, because "Em Dash" is taken in "Symbols",
    // and accepted when the initial name is "Em Dash", its own.
    wxShortcut newSymbol = Record("Symbols", "Em Dash", 0);
    newSymbol.m_type = "symbol";
    wxShortcut unnamedSymbol = Record("Symbols", "", 0);
    // Names must be unique only within a category, so "Em Dash" under "Arrows" passes.
    wxShortcut otherCategory = Record("Arrows", "Em Dash", 0);
    const std::vector<Case> cases = {
        {"another shortcut's key", Record("Commands/Edit", "Copy", 5005, wxSHORTCUT_CTRL, 'O'), "Copy", false,
         "Shortcut Clash"},
        {"a disabled key still clashes", Record("Commands/Edit", "Cut", 5006, wxSHORTCUT_CTRL, 'K'), "Cut",
         false, "Shortcut Clash"},
        {"no modifier", Record("Commands/Edit", "Cut", 5006, 0, 'X'), "Cut", false,
         "Shortcut Modifier Problem"},
        {"a function key needs none", Record("Commands/Edit", "Cut", 5006, 0, WXK_F5), "Cut", false, ""},
        {"its own key", self, "Open", false, ""},
        {"its own key after a rename", renamedSelf, "Open", false, ""},
        {"the same dynamic menu", sameGroup, "Second", false, ""},
        {"a secondary key needs no modifier", secondaryOnly, "Paste", false, ""},
        {"a symbol name in use", newSymbol, "", true, "New Shortcut"},
        {"a symbol without a name", unnamedSymbol, "", true, "New Shortcut"},
        {"the symbol's own name", newSymbol, "Em Dash", true, ""},
        {"the name in another category", otherCategory, "", true, ""},
    };
    for (const Case& each : cases) {
        // Fresh strings for each case, so an accepted edit cannot show a caption left from an
        // earlier refusal.
        wxString message;
        wxString caption;
        const bool refused = FindShortcutEditProblem(&manager, each.edited, each.initialName, each.symbolMode,
                                                     message, caption);
        EXPECT_EQ(wxString(each.caption), caption) << each.what;
        EXPECT_EQ(*each.caption != '\0', refused) << each.what;
    }
    wxString message;
    wxString caption;
    // The table compares captions only; this call pins the message, which lists the clashing
    // shortcut as category and name joined by a slash.
    ASSERT_TRUE(FindShortcutEditProblem(&manager, Record("Commands/Edit", "Copy", 5005, wxSHORTCUT_CTRL, 'O'),
                                        "Copy", false, message, caption));
    EXPECT_EQ(wxS("Sorry, there is a clash with one or more primary shortcut:\n\nCommands/File/Open"),
              message);
    // The same record is refused above for lacking a modifier, so acceptance here comes from the
    // null manager alone.
    EXPECT_FALSE(FindShortcutEditProblem(nullptr, Record("Commands/Edit", "Cut", 5006, 0, 'X'), "Cut", false,
                                         message, caption))
        << "without a manager nothing is tested";
}

} // namespace
