#include "mainframe/qbMenuCommandHelper.h"

#include "tools/wxShortcutManager.h"

#include <wx/accel.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>

qbMenuCommandHelper::qbMenuCommandHelper(qbMenuCommands* applicationCommands, bool record,
                                         const wxString& commandPrefix, const wxString& keyboardPrefix)
    : m_record(record), m_applicationCommands(applicationCommands), m_commandPrefix(commandPrefix),
      m_keyboardPrefix(keyboardPrefix)
{
}

qbMenuCommandHelper::~qbMenuCommandHelper()
{
    Finish();
}

qbMenuCommands& qbMenuCommandHelper::GetApplicationCommands()
{
    static qbMenuCommands commands;
    return commands;
}

wxString qbMenuCommandHelper::CategoryPath(const wxString& prefix, const wxString& category,
                                           const wxString& subcategory) const
{
    wxString path = prefix + wxT('/') + category;
    if (!subcategory.empty())
        path << wxT('/') << subcategory;
    return path;
}

void qbMenuCommandHelper::Collect(const qbMenuCommand& command)
{
    if (!m_record || !m_applicationCommands)
        return;
    const bool known = std::any_of(m_collected.begin(), m_collected.end(), [&](const qbMenuCommand& other) {
        return other.category == command.category && other.name == command.name;
    });
    if (!known)
        m_collected.push_back(command);
}

bool qbMenuCommandHelper::AppendItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                                     const wxString& commandName, const wxString& category)
{
    return AppendCommand(menu, wxString(), id, label, help, commandName, category, wxString(), false);
}

bool qbMenuCommandHelper::AppendCheckItem(wxMenu* menu, int id, const wxString& label, const wxString& help,
                                          const wxString& commandName, const wxString& category)
{
    return AppendCheckCommand(menu, wxString(), id, label, help, commandName, category, wxString());
}

bool qbMenuCommandHelper::AppendCommand(wxMenu* menu, const wxString& contextTag, int id,
                                        const wxString& label, const wxString& help,
                                        const wxString& commandName, const wxString& category,
                                        const wxString& subcategory, bool checkable)
{
    qbMenuCommand command;
    command.id = id;
    command.name = commandName;
    command.category = CategoryPath(m_commandPrefix, category, subcategory);
    command.help = help;
    command.contextTag = contextTag;
    command.checkable = checkable;
    command.isMenuItem = true;
    const int tab = label.Find(wxT('\t'));
    if (tab != wxNOT_FOUND && static_cast<size_t>(tab) + 1 < label.length()) {
        // A key text the parser does not know leaves the command without a default key.
        std::unique_ptr<wxAcceleratorEntry> key(wxAcceleratorEntry::Create(label.Mid(tab)));
        if (key) {
            command.defaultFlags = key->GetFlags();
            command.defaultKeyCode = key->GetKeyCode();
        }
    }
    command.flags = command.defaultFlags;
    command.keyCode = command.defaultKeyCode;
    wxString shown = label;
    if (const qbMenuCommand* stored = FindApplicationCommand(command.category, commandName)) {
        command.flags = stored->flags;
        command.keyCode = stored->keyCode;
        if (stored->keyCode != command.defaultKeyCode || stored->flags != command.defaultFlags) {
            shown = tab == wxNOT_FOUND ? label : label.Left(static_cast<size_t>(tab));
            if (stored->keyCode != 0)
                shown << wxT('\t') << wxAcceleratorEntry(stored->flags, stored->keyCode).ToString();
        }
    }
    Collect(command);
    if (menu)
        menu->Append(new wxMenuItem(menu, id, shown, help, checkable ? wxITEM_CHECK : wxITEM_NORMAL));
    return true;
}

const qbMenuCommand* qbMenuCommandHelper::FindApplicationCommand(const wxString& category,
                                                                 const wxString& name) const
{
    if (!m_applicationCommands || name.empty())
        return nullptr;
    for (const qbMenuCommand& command : *m_applicationCommands) {
        if (command.category == category && command.name == name)
            return &command;
    }
    return nullptr;
}

bool qbMenuCommandHelper::AppendCheckCommand(wxMenu* menu, const wxString& contextTag, int id,
                                             const wxString& label, const wxString& help,
                                             const wxString& commandName, const wxString& category,
                                             const wxString& subcategory)
{
    return AppendCommand(menu, contextTag, id, label, help, commandName, category, subcategory, true);
}

bool qbMenuCommandHelper::AddKeyboardCommand(int id, int flags, int keyCode, const wxString& help,
                                             const wxString& commandName, const wxString& category,
                                             const wxString& subcategory)
{
    qbMenuCommand command;
    command.id = id;
    command.name = commandName;
    command.category = CategoryPath(m_keyboardPrefix, category, subcategory);
    command.help = help;
    command.defaultFlags = keyCode ? flags : 0;
    command.defaultKeyCode = keyCode;
    command.flags = command.defaultFlags;
    command.keyCode = command.defaultKeyCode;
    if (const qbMenuCommand* stored = FindApplicationCommand(command.category, commandName)) {
        command.flags = stored->flags;
        command.keyCode = stored->keyCode;
    }
    Collect(command);
    return true;
}

void qbMenuCommandHelper::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_record || !m_applicationCommands)
        return;
    const wxString keyboardOnly = wxT("Keyboard Only");
    AddKeyboardCommand(15604, 0, WXK_F1, _("Shows the help contents."), wxT("Show Help"), keyboardOnly,
                       wxString());
    AddKeyboardCommand(3500, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_HOME, _("Shows the desktop."),
                       wxT("Show Desktop"), keyboardOnly, wxString());
    AddKeyboardCommand(1228, 0, 0, _("Creates a text section as a child of the selection."),
                       wxT("Create Text Section As Child"), keyboardOnly, wxString());
    AddKeyboardCommand(4530, 0, 0, _("Navigates to the project outline."), wxT("Navigate to Project Outline"),
                       keyboardOnly, wxString());
    AddKeyboardCommand(4531, 0, 0, _("Navigates to the current text document."),
                       wxT("Navigate to Text Document"), keyboardOnly, wxString());
    // Style and symbol shortcuts are not made from menus: they survive the rebuild unchanged.
    for (const qbMenuCommand& other : *m_applicationCommands) {
        if (!other.category.StartsWith(wxT("Commands/")))
            m_collected.push_back(other);
    }
    *m_applicationCommands = m_collected;
    UpdateShortcutManager(*m_applicationCommands);
}

void qbMenuCommandHelper::UpdateShortcutManager(const qbMenuCommands& commands)
{
    wxShortcutManager* manager = wxShortcutManager::Get();
    if (!manager)
        return;
    // The menus decide the commands and their primary keys; what the user keeps beyond that (a
    // secondary key, a favourite) comes from the records the manager already has.
    wxShortcuts previous = manager->GetShortcuts();
    previous.BuildIndex();
    wxShortcuts records;
    for (const qbMenuCommand& command : commands) {
        wxShortcut record;
        record.m_name = command.name;
        record.m_category = command.category;
        record.m_commandId = command.id;
        record.m_description = command.help;
        record.m_dynamicMenuGroup = command.contextTag;
        record.m_isMenuItem = command.isMenuItem;
        record.m_itemKind = command.checkable ? 1 : 0;
        record.m_default.SetFlags(command.defaultFlags);
        record.m_default.m_keyCode = command.defaultKeyCode;
        record.m_default.m_enabled = command.defaultKeyCode != 0;
        record.m_primary.SetFlags(command.flags);
        record.m_primary.m_keyCode = command.keyCode;
        record.m_primary.m_enabled = command.keyCode != 0;
        const int kept = previous.FindShortcut(command.category, command.name);
        if (kept >= 0) {
            record.m_secondary = previous.Item(static_cast<size_t>(kept)).m_secondary;
            record.m_favourite = previous.Item(static_cast<size_t>(kept)).m_favourite;
        }
        records.Add(record);
    }
    for (size_t i = 0; i < previous.GetCount(); ++i) {
        const wxShortcut& other = previous.Item(i);
        if (!other.m_category.StartsWith(wxT("Commands/")))
            records.Add(other);
    }
    manager->GetShortcuts().Assign(records);
    manager->MakeAccelerators(true);
    manager->MakeSecondaryAccelerators();
}
