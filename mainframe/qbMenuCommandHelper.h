#pragma once

// Every menu builder of the program appends its command items through a menu command helper. The
// helper gives each item a command name and a category path, the keys of the shortcut system,
// and, in the main frame's build, collects the commands so that the menus double as the list of
// named commands the shortcut manager keeps and the shortcut editor offers.

#include "richtextutils/wxShortcuts.h"

#include <wx/string.h>

class wxMenu;

class qbMenuCommandHelper
{
public:
    // The list is the application's shortcut list (not owned). Without one the items keep their
    // literal labels and nothing is recorded.
    qbMenuCommandHelper(wxShortcuts* applicationShortcuts, bool record, const wxString& commandPrefix,
                        const wxString& keyboardPrefix);
    ~qbMenuCommandHelper();
    qbMenuCommandHelper(const qbMenuCommandHelper&) = delete;
    qbMenuCommandHelper& operator=(const qbMenuCommandHelper&) = delete;

    bool AppendItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                    const wxString& commandName, const wxString& category);
    bool AppendCheckItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                         const wxString& commandName, const wxString& category);
    // The label's text after its first tab is the command's default key; when the user has given
    // the command another key, or none, the item shows that instead.
    bool AppendCommand(wxMenu* menu, const wxString& contextTag, int id, const wxString& label,
                       const wxString& help, const wxString& commandName, const wxString& category,
                       const wxString& subcategory, bool checkable);
    bool AppendCheckCommand(wxMenu* menu, const wxString& contextTag, int id, const wxString& label,
                            const wxString& help, const wxString& commandName, const wxString& category,
                            const wxString& subcategory);
    // A command that has no menu item, filed under the keyboard prefix.
    bool AddKeyboardCommand(int id, int flags, int keyCode, const wxString& help, const wxString& commandName,
                            const wxString& category, const wxString& subcategory);

    // When recording: adds the keyboard-only commands and the application's records that are not
    // commands (styles, symbols), replaces the application's list with what was collected and,
    // when that list is the published manager's, has the manager rebuild its key tables. Runs
    // once; the destructor runs it when nobody did.
    void Finish();

    const wxShortcuts& GetCollected() const { return m_collected; }
    bool IsRecording() const { return m_record; }

    // The published shortcut manager's list; null while there is no manager.
    static wxShortcuts* GetManagerShortcuts();
    // A disabled key counts as no key, whatever code it still carries.
    static bool HasKey(const wxShortcutKey& key) { return key.m_enabled && key.m_keyCode != 0; }
    static bool SameKey(const wxShortcutKey& a, const wxShortcutKey& b);

private:
    wxString CategoryPath(const wxString& prefix, const wxString& category,
                          const wxString& subcategory) const;
    // Fills the record's current key, secondary key and favourite flag from the application's
    // record of the same command; false when it has none.
    bool TakeStoredKeys(wxShortcut& record) const;
    void Collect(const wxShortcut& record);

    bool m_record = false;
    wxShortcuts* m_applicationShortcuts = nullptr;
    wxShortcuts m_collected;
    wxString m_commandPrefix;
    wxString m_keyboardPrefix;
    bool m_finished = false;
};
