#pragma once

// Every menu builder of the program appends its command items through a menu command helper. The
// helper gives each item a command name and a category path, the keys of the shortcut system,
// and, in the main frame's build, collects the commands so that the menus double as the list of
// named commands the shortcut editor offers.

#include <wx/string.h>

#include <vector>

class wxMenu;

// One named command as the shortcut system knows it.
struct qbMenuCommand
{
    int id = 0;
    wxString name;
    // "/"-separated, starting with the helper's command or keyboard prefix ("Commands/Edit/Go").
    wxString category;
    wxString help;
    // "DynamicMenu" for the commands of the menus that come and go with the active document.
    wxString contextTag;
    bool checkable = false;
    // Commands with a menu item act through the item's accelerator; the others need an
    // accelerator entry of their own.
    bool isMenuItem = false;
    // The built-in key: the toolkit's accelerator flags and key code; a code of 0 means none.
    int defaultFlags = 0;
    int defaultKeyCode = 0;
    // The key in use: the user's when customised, else the built-in one.
    int flags = 0;
    int keyCode = 0;
};

typedef std::vector<qbMenuCommand> qbMenuCommands;

class qbMenuCommandHelper
{
public:
    // Without a command list the items keep their literal labels and nothing is recorded.
    qbMenuCommandHelper(qbMenuCommands* applicationCommands, bool record, const wxString& commandPrefix,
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
    // commands (styles, symbols), then replaces the application's list with what was collected.
    // Runs once; the destructor runs it when nobody did.
    void Finish();

    const qbMenuCommands& GetCollected() const { return m_collected; }
    bool IsRecording() const { return m_record; }

    // The program's command list until a shortcut manager keeps one: what the main frame's last
    // menu build collected.
    static qbMenuCommands& GetApplicationCommands();
    // Hands the commands to the program's shortcut manager, when there is one, and rebuilds its
    // key tables.
    static void UpdateShortcutManager(const qbMenuCommands& commands);

private:
    wxString CategoryPath(const wxString& prefix, const wxString& category,
                          const wxString& subcategory) const;
    void Collect(const qbMenuCommand& command);
    // The application's record of the command, when it has one.
    const qbMenuCommand* FindApplicationCommand(const wxString& category, const wxString& name) const;

    bool m_record = false;
    qbMenuCommands* m_applicationCommands = nullptr;
    qbMenuCommands m_collected;
    wxString m_commandPrefix;
    wxString m_keyboardPrefix;
    bool m_finished = false;
};
