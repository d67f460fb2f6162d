#pragma once

// The program's one list of keyboard shortcuts together with what makes them work: the prefix
// key that opens the secondary shortcut window, the accelerator tables of primary and of
// secondary keys, the store file and the favourites lists. The application makes the one
// manager at start-up and publishes it; windows reach it through Get().

#include "richtextutils/wxShortcuts.h"

#include <wx/accel.h>
#include <wx/object.h>

#include <utility>
#include <vector>

class wxDataInputStream;
class wxDataOutputStream;
class wxMenu;
class wxInputStream;
class wxOutputStream;
class wxWindow;

class wxShortcutManager : public wxObject
{
public:
    wxShortcutManager();
    ~wxShortcutManager() override;

    // The store: a manager header, the list, then the editor shortcut. False only when the file
    // cannot be opened; a damaged store gives what could be read.
    virtual bool SaveFile(const wxString& path);
    virtual bool Write(wxOutputStream& stream, wxDataOutputStream& dataStream);
    virtual bool LoadFile(const wxString& path);
    virtual bool Read(wxInputStream& stream, wxDataInputStream& dataStream);
    virtual void ClearShortcuts() { m_shortcuts.Clear(); }
    // Entries appended to the primary table; none here.
    virtual std::vector<wxAcceleratorEntry> GetExtraAccelerators() { return {}; }
    virtual bool CanPurge() { return false; }
    virtual bool Purge() { return false; }

    // The list, both tables, the editor shortcut and the symbols category; the key names and the
    // modified flag stay.
    void Copy(const wxShortcutManager& other);

    // The text of the enabled primary key of the command's first record; empty otherwise.
    wxString GetShortcutString(int commandId) const;

    std::vector<wxAcceleratorEntry> GetAcceleratorEntries(bool skipMenuItems);
    // False, and the table kept, when no record has a key for it.
    bool MakeAccelerators(bool skipMenuItems);
    bool MakeSecondaryAccelerators();

    // The favourites in list order, as parallel rows; with separators, a row with an empty name
    // and command id -1 stands between categories. An empty filter takes every category.
    bool GetFavourites(wxArrayString& names, wxArrayString& primaryTexts, wxArrayString& secondaryTexts,
                       wxArrayInt& commandIds, bool withSeparators, const wxString& categoryFilter) const;

    // Primary keys back to their defaults, secondary keys cleared: the number of records changed.
    int ResetToDefaults();

    // Edits the record in the shortcut item editor over the window's top-level window. True, with
    // the record changed and the manager marked changed, when the user confirmed a different
    // shortcut; false, and the record untouched, otherwise.
    bool EditShortcut(wxShortcut& record, wxWindow* window);
    // The confirmed edit taken into the record: false when nothing differs.
    bool TakeEditedShortcut(wxShortcut& record, const wxShortcut& edited);

    wxShortcuts& GetShortcuts() { return m_shortcuts; }
    const wxShortcuts& GetShortcuts() const { return m_shortcuts; }
    // Its primary key is the prefix of every secondary key.
    wxShortcut& GetEditorShortcut() { return m_editorShortcut; }
    const wxShortcut& GetEditorShortcut() const { return m_editorShortcut; }
    const wxAcceleratorTable& GetAcceleratorTable() const { return m_acceleratorTable; }
    void SetAcceleratorTable(const wxAcceleratorTable& table);
    const wxAcceleratorTable& GetSecondaryAcceleratorTable() const { return m_secondaryAcceleratorTable; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    const wxString& GetSymbolsCategory() const { return m_symbolsCategory; }
    void SetSymbolsCategory(const wxString& category) { m_symbolsCategory = category; }
    const wxShortcutKeyNames& GetKeyNames() const { return m_keyNames; }

    // The program-wide manager, null until the application publishes one.
    static wxShortcutManager* Get() { return sm_manager; }
    static void Set(wxShortcutManager* manager) { sm_manager = manager; }

private:
    wxShortcuts m_shortcuts;
    wxShortcut m_editorShortcut;
    wxAcceleratorTable m_acceleratorTable;
    wxAcceleratorTable m_secondaryAcceleratorTable;
    bool m_modified = true;
    wxString m_symbolsCategory = wxS("Symbols");
    wxShortcutKeyNames m_keyNames;

    static wxShortcutManager* sm_manager;

    wxDECLARE_NO_COPY_CLASS(wxShortcutManager);
};

// The favourite commands and styles of the program's manager as menu items, in list order with a
// separator between categories; each item carries its command id and shows its key. Menus take
// only the toolkit's ids: a favourite whose id lies outside them (the negative id of a style or
// symbol shortcut) gets a reserved id, paired with its own in `menuIds` (left out without it); the
// caller gives those ids back with wxWindow::UnreserveControlId. False, and nothing added, when
// there is no manager or no favourite.
bool FillFavouritesMenu(wxMenu* menu, std::vector<std::pair<int, int>>* menuIds = nullptr);
