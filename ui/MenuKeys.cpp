/*
 * Matches a key press against the accelerators of a frame's menus and runs the item found.
 * SendMenuKey finds the frame, FindMenuItemForKey turns away keys that belong to the control, and
 * FindInMenu searches each menu in depth. Both the pressed key and the item's key go through
 * PlainKeyCode, so they are compared in the same form.
 */
#include "ui/MenuKeys.h"

#include <wx/accel.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>

namespace {

constexpr int kModifiers = wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT;

// The toolkit reports letters in upper case on key-down, and some keys under a second code.
int PlainKeyCode(int code)
{
    switch (code) {
    case WXK_NUMPAD_ENTER:
        return WXK_RETURN;
    case WXK_NUMPAD_DELETE:
        return WXK_DELETE;
    case WXK_NUMPAD_PAGEUP:
        return WXK_PAGEUP;
    case WXK_NUMPAD_PAGEDOWN:
        return WXK_PAGEDOWN;
    case WXK_NUMPAD_HOME:
        return WXK_HOME;
    case WXK_NUMPAD_END:
        return WXK_END;
    case WXK_NUMPAD_LEFT:
        return WXK_LEFT;
    case WXK_NUMPAD_RIGHT:
        return WXK_RIGHT;
    case WXK_NUMPAD_UP:
        return WXK_UP;
    case WXK_NUMPAD_DOWN:
        return WXK_DOWN;
    default:
        return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    }
}

// The first match in menu order wins. An item that opens a submenu is searched but never returned
// itself.
wxMenuItem* FindInMenu(wxMenu* menu, int modifiers, int code)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            if (wxMenuItem* found = FindInMenu(item->GetSubMenu(), modifiers, code))
                return found;
            continue;
        }
        if (item->IsSeparator())
            continue;
        // GetAccel hands over a new entry that the caller must delete, or null for an item without
        // a key.
        const std::unique_ptr<wxAcceleratorEntry> key(item->GetAccel());
        // The modifiers must be equal, not just included: Ctrl+Shift+S does not find an item with
        // Ctrl+S.
        if (key && key->IsOk() && (key->GetFlags() & kModifiers) == modifiers &&
            PlainKeyCode(key->GetKeyCode()) == code)
            return item;
    }
    return nullptr;
}

} // namespace

wxMenuItem* FindMenuItemForKey(wxMenuBar* bar, const wxKeyEvent& event)
{
    const int modifiers = event.GetModifiers();
    const int code = PlainKeyCode(event.GetKeyCode());
    const bool functionKey = code >= WXK_F1 && code <= WXK_F24;
    // Shift alone does not count, so Shift+Delete stays with the control while Shift+F3 is looked
    // up. A modifier outside kModifiers rules the key out.
    if (!bar || (modifiers & ~kModifiers) != 0 || !(functionKey || (modifiers & (wxMOD_ALT | wxMOD_CONTROL))))
        return nullptr;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        if (wxMenuItem* found = FindInMenu(bar->GetMenu(i), modifiers, code))
            return found;
    }
    return nullptr;
}

bool SendMenuKey(wxWindow* window, const wxKeyEvent& event)
{
    // The cast gives null when the top-level window is not a frame, such as a dialog, and the key
    // stays with the window.
    auto* frame = window ? wxDynamicCast(wxGetTopLevelParent(window), wxFrame) : nullptr;
    if (!frame)
        return false;
    wxMenuItem* item = FindMenuItemForKey(frame->GetMenuBar(), event);
    if (!item)
        return false;
    // The menu's states follow their rules only when a menu opens; a key must not reach a command
    // its rule greys now.
    wxMenu* menu = item->GetMenu();
    // Has to run before IsEnabled, which would otherwise report the state from the last update.
    menu->UpdateUI(frame->GetEventHandler());
    if (item->IsEnabled())
        frame->ProcessCommand(item);
    // Also true for a greyed item, so that its key is not typed into the control instead.
    return true;
}
