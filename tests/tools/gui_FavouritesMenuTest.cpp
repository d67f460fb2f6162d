// The favourites pop-up of the editor's Favourites tool, filled from the program's shortcut manager.
#include "tools/wxShortcutManager.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <utility>
#include <vector>

namespace {

// The name is read as UTF-8. Records are favourites unless the last argument says otherwise.
wxShortcut Favourite(const char* category, const char* name, int id, bool favourite = true)
{
    wxShortcut record;
    record.m_category = category;
    record.m_name = wxString::FromUTF8(name);
    record.m_commandId = id;
    record.m_favourite = favourite;
    return record;
}

// Flattens a menu into pairs of id and label for comparison, with "-" for a separator.
// GetItemLabel keeps the ampersands and the key after the tab, so both are compared too.
std::vector<std::pair<int, wxString>> Items(const wxMenu& menu)
{
    std::vector<std::pair<int, wxString>> items;
    for (const wxMenuItem* item : menu.GetMenuItems())
        items.emplace_back(item->GetId(), item->IsSeparator() ? wxString("-") : item->GetItemLabel());
    return items;
}

TEST(FavouritesMenuTest, FavouritesBecomeItemsInListOrderWithTheirKeysAndCategorySeparators)
{
    wxMenu menu;
    // Needs a start without a manager, which is why the test takes its own out again at the end.
    ASSERT_EQ(nullptr, wxShortcutManager::Get());
    EXPECT_FALSE(FillFavouritesMenu(&menu)) << "no manager";

    wxShortcutManager manager;
    wxShortcutManager::Set(&manager);
    // This record stays in the list for the later fills and must leave neither an item nor a
    // separator before "Bold".
    manager.GetShortcuts().Add(Favourite("Commands/Edit", "Not chosen", 5031, false));
    EXPECT_FALSE(FillFavouritesMenu(&menu)) << "no favourite";
    EXPECT_EQ(0u, menu.GetMenuItemCount());

    wxShortcut bold = Favourite("Commands/Format", "Bold", 7001);
    bold.m_primary.SetFlags(wxSHORTCUT_CTRL);
    bold.m_primary.m_keyCode = 'B';
    bold.m_primary.m_enabled = true;
    manager.GetShortcuts().Add(bold);
    manager.GetShortcuts().Add(Favourite("Commands/Format", "Italic", 7002));
    manager.GetShortcuts().Add(Favourite("Styles/Paragraph Styles", "Q&A", -210));
    manager.GetShortcuts().Add(Favourite("Symbols", "Em Dash", -201));

    // The shortcuts' negative ids are no menu ids: they travel as reserved ones, paired.
    std::vector<std::pair<int, int>> menuIds;
    EXPECT_TRUE(FillFavouritesMenu(&menu, &menuIds));
    ASSERT_EQ(2u, menuIds.size());
    EXPECT_EQ(-210, menuIds[0].second);
    EXPECT_EQ(-201, menuIds[1].second);
    for (const auto& [menuId, commandId] : menuIds)
        EXPECT_TRUE(menuId >= wxID_AUTO_LOWEST && menuId <= wxID_AUTO_HIGHEST) << commandId;
    // A separator stands only where the category changes: none between "Bold" and "Italic", one
    // before each of the other two. The ampersand in "Q&A" is doubled so that the menu shows it
    // instead of taking it as a mnemonic.
    const std::vector<std::pair<int, wxString>> expected = {
        {7001, "Bold\tCtrl+B"},       {7002, "Italic"}, {wxID_SEPARATOR, "-"}, {menuIds[0].first, "Q&&A"},
        {wxID_SEPARATOR, "-"}, {menuIds[1].first, "Em Dash"}};
    EXPECT_EQ(expected, Items(menu));
    // The reserved ids are given back once the menu has been compared.
    for (const auto& ids : menuIds)
        wxWindow::UnreserveControlId(ids.first);

    // Without the pairs, only the commands that menus can carry; no separator is left dangling.
    wxMenu commands;
    // Without a list for the pairs, -210 and -201 are left out along with their separators, so the
    // menu ends at "Italic".
    EXPECT_TRUE(FillFavouritesMenu(&commands));
    const std::vector<std::pair<int, wxString>> plain = {{7001, "Bold\tCtrl+B"}, {7002, "Italic"}};
    EXPECT_EQ(plain, Items(commands));
    // The manager is a local object, so the global pointer is cleared before it goes.
    wxShortcutManager::Set(nullptr);
}

} // namespace
