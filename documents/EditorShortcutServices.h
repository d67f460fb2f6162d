#pragma once

// What the editor window asks of the program's keyboard shortcuts, which live above this library:
// the favourites menu, the user's own shortcuts by command id and the shortcut dialogs. The main
// frame's library installs its implementation at start-up; until it does (and in tests that install
// nothing) there are no favourites, no user shortcuts and no dialogs.

#include "foundation/InstalledServices.h"

#include <wx/accel.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class tsProject;
class wxMenu;
class wxWindow;

// One user shortcut as the editor needs it.
struct qbUserShortcut
{
    wxString category;
    wxString name;
    // "symbol" for a symbol shortcut, which types its text in its font.
    wxString type;
    wxString text;
    // Empty: the symbol is typed in the font at the caret.
    wxString fontName;
};

class qbEditorShortcutServices : public qbInstalledServices<qbEditorShortcutServices>
{
public:
    virtual ~qbEditorShortcutServices() = default;

    // The favourite commands and styles of the application's shortcut table; false, and nothing
    // added, when there is none. An item whose command id no menu can carry has a reserved menu
    // id, paired with the command id in `menuIds`; the caller unreserves it.
    virtual bool FillFavouritesMenu(wxMenu*, std::vector<std::pair<int, int>>& /* menuIds */) { return false; }
    // The shortcut of the project's own table (its style and object shortcuts) with the id.
    virtual bool FindProjectShortcut(tsProject*, int, qbUserShortcut&) { return false; }
    // The shortcut of the application's table with the id.
    virtual bool FindApplicationShortcut(int, qbUserShortcut&) { return false; }
    // The shortcuts editor of the main frame, with the command chosen (0: none). The window is
    // the editor asking; its top-level window is the parent when that is the main frame.
    virtual void ShowShortcutsEditor(wxWindow*, int) {}
    // The window that applies a secondary shortcut or customises shortcuts.
    virtual void ShowCustomiseShortcuts(wxWindow*) {}
    // Every key of the application's shortcut table, menu commands included, for editors that
    // live where no menu bar answers them.
    virtual std::vector<wxAcceleratorEntry> GetAcceleratorEntries() { return {}; }
};
