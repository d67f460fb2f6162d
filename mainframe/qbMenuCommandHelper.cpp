/*
 * Turns each menu item or keyboard command into a shortcut record and, for menu items, a
 * wxMenuItem whose label carries the key in force. The menu item methods funnel into
 * AppendCommand, which takes the keys stored in the application's list and passes the record to a
 * second list, filled only when recording. Finish completes that second list and assigns it over
 * the application's list. Until then the stored records are only read, so their keys stay
 * available to the whole build. Items appended after Finish still reach their menu but not the
 * published list.
 */
#include "mainframe/qbMenuCommandHelper.h"

#include "tools/wxShortcutManager.h"

#include <wx/accel.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <memory>

namespace {

// A key code of 0 means no key: the flags are dropped and the key is returned as constructed.
// Finish relies on this for commands that start without a key.
wxShortcutKey MakeKey(int flags, int keyCode)
{
    wxShortcutKey key;
    if (keyCode == 0)
        return key;
    key.SetFlags(flags);
    key.m_keyCode = keyCode;
    key.m_enabled = true;
    return key;
}

} // namespace

// Two absent keys are equal whatever flags or codes they still hold, and an absent key never
// equals a present one. A command whose default key the user has disabled therefore counts as
// changed, and AppendCommand rewrites its label.
bool qbMenuCommandHelper::SameKey(const wxShortcutKey& a, const wxShortcutKey& b)
{
    if (!HasKey(a) || !HasKey(b))
        return HasKey(a) == HasKey(b);
    return a.m_flags == b.m_flags && a.m_keyCode == b.m_keyCode;
}

// The list is kept by pointer and the destructor may still write to it through Finish, so it has
// to outlive the helper.
qbMenuCommandHelper::qbMenuCommandHelper(wxShortcuts* applicationShortcuts, bool record,
                                         const wxString& commandPrefix, const wxString& keyboardPrefix)
    : m_record(record), m_applicationShortcuts(applicationShortcuts), m_commandPrefix(commandPrefix),
      m_keyboardPrefix(keyboardPrefix)
{
    // A build looks up every item in both lists: by name, not by walking them.
    if (m_applicationShortcuts && !m_applicationShortcuts->HasIndex())
        m_applicationShortcuts->BuildIndex();
    m_collected.BuildIndex();
}

qbMenuCommandHelper::~qbMenuCommandHelper()
{
    Finish();
}

wxShortcuts* qbMenuCommandHelper::GetManagerShortcuts()
{
    wxShortcutManager* manager = wxShortcutManager::Get();
    return manager ? &manager->GetShortcuts() : nullptr;
}

// With the prefix "Commands", the category "Format" and the subcategory "Text" the path is
// "Commands/Format/Text". Path and name together identify a command in both lists, so renaming a
// category cuts the command off from the keys stored under the old path.
wxString qbMenuCommandHelper::CategoryPath(const wxString& prefix, const wxString& category,
                                           const wxString& subcategory) const
{
    wxString path = prefix + wxT('/') + category;
    if (!subcategory.empty())
        path << wxT('/') << subcategory;
    return path;
}

// Matches by category and name, not by id, so a command keeps its keys when its id changes. The
// default key is left as the caller set it, because AppendCommand compares the stored key against
// it.
bool qbMenuCommandHelper::TakeStoredKeys(wxShortcut& record) const
{
    if (!m_applicationShortcuts || record.m_name.empty())
        return false;
    const int found = m_applicationShortcuts->FindShortcut(record.m_category, record.m_name);
    if (found < 0)
        return false;
    const wxShortcut& stored = m_applicationShortcuts->Item(static_cast<size_t>(found));
    record.m_primary = stored.m_primary;
    record.m_secondary = stored.m_secondary;
    record.m_favourite = stored.m_favourite;
    return true;
}

// The first record with a given category and name wins, so a command that appears in several menus
// is listed once, with the id and help of its first appearance.
void qbMenuCommandHelper::Collect(const wxShortcut& record)
{
    if (!m_record || !m_applicationShortcuts)
        return;
    if (m_collected.FindShortcut(record.m_category, record.m_name) < 0)
        m_collected.Add(record);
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

// The default key comes from the label, then the stored keys replace the current ones, and only a
// difference between the two changes the text shown. With "Save\tCtrl+S" and a stored F2 the item
// reads "Save\tF2"; with a stored key that is disabled it reads just "Save".
bool qbMenuCommandHelper::AppendCommand(wxMenu* menu, const wxString& contextTag, int id,
                                        const wxString& label, const wxString& help,
                                        const wxString& commandName, const wxString& category,
                                        const wxString& subcategory, bool checkable)
{
    wxShortcut record;
    record.m_commandId = id;
    record.m_name = commandName;
    record.m_category = CategoryPath(m_commandPrefix, category, subcategory);
    record.m_description = help;
    record.m_dynamicMenuGroup = contextTag;
    record.m_itemKind = checkable ? 1 : 0;
    record.m_isMenuItem = true;
    // A tab that ends the label gives no default key: in "Save\t" the tab is at 4, and 4 + 1 is
    // not below the length of 5.
    const int tab = label.Find(wxT('\t'));
    if (tab != wxNOT_FOUND && static_cast<size_t>(tab) + 1 < label.length()) {
        // A key text the parser does not know leaves the command without a default key.
        std::unique_ptr<wxAcceleratorEntry> key(wxAcceleratorEntry::Create(label.Mid(tab)));
        if (key)
            record.m_default = MakeKey(key->GetFlags(), key->GetKeyCode());
    }
    record.m_primary = record.m_default;
    wxString shown = label;
    if (TakeStoredKeys(record) && !SameKey(record.m_primary, record.m_default)) {
        shown = tab == wxNOT_FOUND ? label : label.Left(static_cast<size_t>(tab));
        // The toolkit's own key text: the menu reads the key back from the label.
        if (HasKey(record.m_primary))
            shown << wxT('\t')
                  << wxAcceleratorEntry(record.m_primary.m_flags, record.m_primary.m_keyCode).ToString();
    }
    // Collected before the menu is looked at, so a null menu still records the command and merely
    // makes no item.
    Collect(record);
    if (menu)
        menu->Append(new wxMenuItem(menu, id, shown, help, checkable ? wxITEM_CHECK : wxITEM_NORMAL));
    return true;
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
    wxShortcut record;
    record.m_commandId = id;
    record.m_name = commandName;
    record.m_category = CategoryPath(m_keyboardPrefix, category, subcategory);
    record.m_description = help;
    record.m_default = MakeKey(flags, keyCode);
    record.m_primary = record.m_default;
    // The result can be ignored: when nothing is stored, the current key keeps the default set
    // just above.
    TakeStoredKeys(record);
    Collect(record);
    return true;
}

void qbMenuCommandHelper::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_record || !m_applicationShortcuts)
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
    for (size_t i = 0; i < m_applicationShortcuts->GetCount(); ++i) {
        const wxShortcut& other = m_applicationShortcuts->Item(i);
        // A record under "Commands/" that was not appended in this build is dropped here, and its
        // stored keys go with it. The lookup keeps a record that was already collected from being
        // added twice.
        if (!other.m_category.StartsWith(wxT("Commands/")) &&
            m_collected.FindShortcut(other.m_category, other.m_name) < 0)
            m_collected.Add(other);
    }
    // Has to follow the loop, which still reads the old records.
    m_applicationShortcuts->Assign(m_collected);
    wxShortcutManager* manager = wxShortcutManager::Get();
    // Compared by address: a helper working on some other list leaves the manager's key tables
    // alone.
    if (manager && &manager->GetShortcuts() == m_applicationShortcuts) {
        manager->MakeAccelerators(true);
        manager->MakeSecondaryAccelerators();
    }
}
