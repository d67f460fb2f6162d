#pragma once

// The keys of a frame's menus for controls that would otherwise take every key typed into them.
// The toolkit lets the focused control see a key before the window's menu keys; a text editor
// then takes Ctrl+Alt+letter for a character (AltGr on some keyboards) and Alt+Delete for Delete,
// and the menu never hears of them.

class wxKeyEvent;
class wxMenuBar;
class wxMenuItem;
class wxWindow;

// The item of the menu bar, submenus included, whose key is the key pressed; null when none is.
// Keys without Ctrl or Alt, function keys apart, are never menu keys here: they belong to the
// control.
wxMenuItem* FindMenuItemForKey(wxMenuBar* bar, const wxKeyEvent& event);

// For a key-down event in the window: when the key is a menu key of the window's frame, brings
// the item's state up to date and carries out its command as the menu would (nothing when the item
// is greyed) and answers true; otherwise answers false and leaves the event to the window.
bool SendMenuKey(wxWindow* window, const wxKeyEvent& event);
