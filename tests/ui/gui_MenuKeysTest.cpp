/*
 * Checks how key presses are matched with the accelerators in a frame's menus and carried out as
 * menu commands. The fixture builds a menu bar with a submenu and one item whose update rule
 * disables it, and records the ids of the commands that reach the frame. One test looks items up
 * directly from the bar; the other sends keys from a text control, where the result tells whether
 * the key was taken or is left to the control.
 */
#include "ui/MenuKeys.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

wxKeyEvent Key(int code, int modifiers)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    event.m_altDown = (modifiers & wxMOD_ALT) != 0;
    event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    return event;
}

class MenuKeys : public testing::Test
{
protected:
    // The frame already exists here because its initializer runs before this body. It takes over
    // the menu bar, and with it the menus.
    MenuKeys()
    {
        auto* document = new wxMenu;
        auto* newMenu = new wxMenu;
        newMenu->Append(101, wxT("&Book Section\tCtrl+Alt+B"));
        document->AppendSubMenu(newMenu, wxT("&New"));
        document->Append(102, wxT("Cl&ose Document\tAlt+Delete"));
        document->Append(103, wxT("&Next Document\tShift+Ctrl+PgDn"));
        document->Append(104, wxT("&Greyed\tCtrl+Alt+G"));
        document->Append(105, wxT("Chec&k Spelling\tF12"));
        document->Append(106, wxT("&Properties\tAlt+Enter"));
        document->Append(107, wxT("&Plain"));
        auto* bar = new wxMenuBar;
        bar->Append(document, wxT("&Document"));
        frame->SetMenuBar(bar);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { sent.push_back(event.GetId()); });
        // The item is appended enabled and is greyed only when this update rule runs.
        frame->Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, 104);
    }
    ~MenuKeys() override { frame->Destroy(); }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Keys"));
    wxTextCtrl* text = new wxTextCtrl(frame, wxID_ANY);
    std::vector<int> sent;
};

TEST_F(MenuKeys, KeysOfTheMenusAreFoundInSubmenusAndWithTheirModifiersOnly)
{
    // The cases cover lower case letters, keypad twins of Delete and Enter, and missing or extra
    // modifiers. Alt+P yields 0 because the P in "&Properties" is a mnemonic, not an accelerator.
    const struct
    {
        int code;
        int modifiers;
        int id; // 0: not a menu key
    } cases[] = {
        {'B', wxMOD_CONTROL | wxMOD_ALT, 101},
        {'b', wxMOD_CONTROL | wxMOD_ALT, 101},
        {'B', wxMOD_CONTROL, 0},
        {'B', wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT, 0},
        {WXK_DELETE, wxMOD_ALT, 102},
        {WXK_NUMPAD_DELETE, wxMOD_ALT, 102},
        {WXK_DELETE, wxMOD_NONE, 0},
        {WXK_PAGEDOWN, wxMOD_CONTROL | wxMOD_SHIFT, 103},
        {WXK_PAGEDOWN, wxMOD_SHIFT, 0},
        {WXK_F12, wxMOD_NONE, 105},
        {WXK_RETURN, wxMOD_ALT, 106},
        {WXK_NUMPAD_ENTER, wxMOD_ALT, 106},
        {WXK_RETURN, wxMOD_NONE, 0},
        {'P', wxMOD_NONE, 0},
        {'P', wxMOD_ALT, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.code << " with " << each.modifiers);
        wxMenuItem* item = FindMenuItemForKey(frame->GetMenuBar(), Key(each.code, each.modifiers));
        EXPECT_EQ(each.id, item ? item->GetId() : 0);
    }
    EXPECT_EQ(nullptr, FindMenuItemForKey(nullptr, Key('B', wxMOD_CONTROL | wxMOD_ALT)));
}

TEST_F(MenuKeys, AMenuKeyInAControlCarriesOutTheCommandUnlessItsRuleGreysIt)
{
    EXPECT_TRUE(SendMenuKey(text, Key('B', wxMOD_CONTROL | wxMOD_ALT)));
    EXPECT_TRUE(SendMenuKey(text, Key(WXK_DELETE, wxMOD_ALT)));
    // Greyed: taken from the control, and nothing done.
    EXPECT_TRUE(SendMenuKey(text, Key('G', wxMOD_CONTROL | wxMOD_ALT)));
    // Appending left the item enabled, so the rule must have been asked while the key was handled.
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(104));
    // Not a menu key: left to the control.
    EXPECT_FALSE(SendMenuKey(text, Key('x', wxMOD_NONE)));
    // Both commands arrived once and in order, and the greyed 104 is absent although its key was
    // taken.
    EXPECT_EQ((std::vector<int>{101, 102}), sent);

    // A window without a frame's menus keeps every key.
    wxFrame* bare = new wxFrame(nullptr, wxID_ANY, wxT("Bare"));
    // The same key that worked above is refused here, since this frame has no menu bar to search.
    auto* field = new wxTextCtrl(bare, wxID_ANY);
    EXPECT_FALSE(SendMenuKey(field, Key('B', wxMOD_CONTROL | wxMOD_ALT)));
    EXPECT_FALSE(SendMenuKey(nullptr, Key('B', wxMOD_CONTROL | wxMOD_ALT)));
    bare->Destroy();
}

} // namespace
