// Menu helpers: labels with their keys, accelerator tables from the keys in labels, copies of menus
// and menus made from a menu bar, the modal popup's answer, and the forwarding of editing commands.
#include "foundation/MenuHelpers.h"

#include <gtest/gtest.h>
#include <wx/menu.h>

#include <memory>

namespace {

// File: New (Ctrl+N), Save (Ctrl+S), a separator, Recent > One (Alt+1), Quit without a key.
wxMenu* FileMenu()
{
    auto* menu = new wxMenu;
    menu->Append(101, wxS("&New\tCtrl+N"), wxS("Makes a project"));
    menu->AppendCheckItem(102, wxS("&Save\tCtrl+S"), wxS("Saves it"));
    menu->AppendSeparator();
    auto* recent = new wxMenu;
    recent->Append(111, wxS("One\tAlt+1"));
    menu->Append(110, wxS("&Recent"), recent, wxS("Recent projects"));
    menu->Append(103, wxS("&Quit"));
    return menu;
}

TEST(MenuHelpers, ALabelTakesItsKeyAfterATabOnlyWhenThereIsOne)
{
    EXPECT_EQ(MenuLabelWithAccelerator(wxS("&Save"), wxS("Ctrl+S")), wxS("&Save\tCtrl+S"));
    EXPECT_EQ(MenuLabelWithAccelerator(wxS("&Save"), wxString()), wxS("&Save"));
}

TEST(MenuHelpers, AcceleratorsComeFromTheKeysInLabelsSubmenusIncluded)
{
    std::unique_ptr<wxMenu> menu(FileMenu());
    std::vector<wxAcceleratorEntry> entries;
    CollectMenuAccelerators(entries, menu.get());
    ASSERT_EQ(entries.size(), 3u);
    const struct
    {
        int flags;
        int key;
        int command;
    } expected[] = {{wxACCEL_CTRL, 'N', 101}, {wxACCEL_CTRL, 'S', 102}, {wxACCEL_ALT, '1', 111}};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].GetFlags(), expected[i].flags) << i;
        EXPECT_EQ(entries[i].GetKeyCode(), expected[i].key) << i;
        EXPECT_EQ(entries[i].GetCommand(), expected[i].command) << i;
        EXPECT_EQ(entries[i].GetMenuItem(), nullptr) << i;
    }
    EXPECT_TRUE(BuildAcceleratorTable(menu.get()).IsOk());

    wxMenu plain;
    plain.Append(1, wxS("Plain"));
    EXPECT_FALSE(BuildAcceleratorTable(&plain).IsOk());
    EXPECT_FALSE(BuildAcceleratorTable(nullptr).IsOk());
}

TEST(MenuHelpers, TheBarsTableTakesTheNamedMenusOnly)
{
    wxMenuBar bar;
    bar.Append(FileMenu(), wxS("&File"));
    auto* view = new wxMenu;
    view->Append(201, wxS("Zoom\tCtrl+Z"));
    bar.Append(view, wxS("&View"));
    EXPECT_TRUE(BuildAcceleratorTable(&bar, wxArrayString(1, wxS("View"))).IsOk());
    // A title the bar lacks is passed over.
    EXPECT_FALSE(BuildAcceleratorTable(&bar, wxArrayString(1, wxS("Tools"))).IsOk());
    EXPECT_FALSE(BuildAcceleratorTable(nullptr, wxArrayString(1, wxS("View"))).IsOk());
}

TEST(MenuHelpers, ACopyKeepsItemsAndKindsButNotTheExcludedPlainItems)
{
    std::unique_ptr<wxMenu> menu(FileMenu());
    // The submenu's own id does not keep it out; the plain items' ids do, inside it too.
    std::unique_ptr<wxMenu> copy(CloneMenu(menu.get(), {103, 110, 111}));
    ASSERT_NE(copy, nullptr);
    const wxMenuItemList& items = copy->GetMenuItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->GetId(), 101);
    EXPECT_EQ(items[0]->GetItemLabel(), wxS("&New\tCtrl+N"));
    EXPECT_EQ(items[0]->GetHelp(), wxS("Makes a project"));
    EXPECT_EQ(items[1]->GetKind(), wxITEM_CHECK);
    EXPECT_TRUE(items[2]->IsSeparator());
    ASSERT_NE(items[3]->GetSubMenu(), nullptr);
    EXPECT_EQ(items[3]->GetId(), 110);
    // A submenu's item keeps no help of its own.
    EXPECT_TRUE(items[3]->GetHelp().empty());
    EXPECT_EQ(items[3]->GetSubMenu()->GetMenuItemCount(), 0u);
    // The original is untouched.
    EXPECT_EQ(menu->GetMenuItemCount(), 5u);
    EXPECT_EQ(CloneMenu(nullptr), nullptr);
}

TEST(MenuHelpers, AMenuMadeFromTheBarHoldsCopiesAndTheSpecialMenuWhereTheBarHasNone)
{
    wxMenuBar bar;
    bar.Append(FileMenu(), wxS("File"));
    wxMenu special;
    special.Append(301, wxS("Window One"));
    wxArrayString titles;
    titles.Add(wxS("File"));
    titles.Add(wxS("Missing"));
    titles.Add(wxS("Window"));
    std::unique_ptr<wxMenu> built(BuildMenuFromMenuBar(&bar, titles, wxS("Window"), &special));
    const wxMenuItemList& items = built->GetMenuItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->GetItemLabel(), wxS("File"));
    ASSERT_NE(items[0]->GetSubMenu(), nullptr);
    EXPECT_EQ(items[0]->GetSubMenu()->GetMenuItemCount(), 5u);
    EXPECT_NE(items[0]->GetSubMenu(), bar.GetMenu(0));
    EXPECT_EQ(items[1]->GetItemLabel(), wxS("Window"));
    ASSERT_NE(items[1]->GetSubMenu(), nullptr);
    EXPECT_NE(items[1]->GetSubMenu()->FindItem(301), nullptr);
}

TEST(MenuHelpers, AModalMenuWithoutAWindowAnswersNothingChosenAndTakesTheMenu)
{
    wxModalMenu none(nullptr, FileMenu());
    EXPECT_EQ(none.GetSelectedCommand(), -1);
    // A command delivered while the menu is up is the answer, and goes no further.
    wxCommandEvent chosen(wxEVT_MENU, 102);
    EXPECT_TRUE(none.ProcessEvent(chosen));
    EXPECT_EQ(none.GetSelectedCommand(), 102);
}

// Takes copy and its update event, nothing else.
class CopyTaker : public wxEvtHandler
{
public:
    int copies = 0;
    int updates = 0;

private:
    void OnCopy(wxCommandEvent&) { ++copies; }
    void OnUpdate(wxUpdateUIEvent& event)
    {
        ++updates;
        event.Enable(true);
    }
    wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(CopyTaker, wxEvtHandler)
    EVT_MENU(wxID_COPY, CopyTaker::OnCopy)
    EVT_UPDATE_UI(wxID_COPY, CopyTaker::OnUpdate)
wxEND_EVENT_TABLE()

TEST(MenuHelpers, EditingCommandsGoToTheTargetAndWhatItLeavesTravelsOn)
{
    CopyTaker target;
    EditCommandForwarder forwarder(&target);
    const auto skipped = [&forwarder](wxEvent& event) {
        event.Skip(false);
        forwarder.ProcessEvent(event);
        return event.GetSkipped();
    };
    wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
    EXPECT_FALSE(skipped(copy));
    EXPECT_EQ(target.copies, 1);
    wxUpdateUIEvent update(wxID_COPY);
    EXPECT_FALSE(skipped(update));
    EXPECT_EQ(target.updates, 1);
    // Paste is forwarded, but the target does not take it.
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    EXPECT_TRUE(skipped(paste));
    // Without a target every editing command travels on.
    forwarder.SetTarget(nullptr);
    wxCommandEvent again(wxEVT_MENU, wxID_COPY);
    EXPECT_TRUE(skipped(again));
    EXPECT_EQ(target.copies, 1);
}

} // namespace
