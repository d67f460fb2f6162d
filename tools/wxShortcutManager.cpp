/*
 * Keeps the shortcut list, turns it into accelerator tables and moves it to and from a binary
 * store. SaveFile and LoadFile only open the file and hand the streams to Write and Read, which
 * must agree on the order of the parts. Changes to the list do not reach the tables by themselves:
 * MakeAccelerators and MakeSecondaryAccelerators build them from the list when called.
 * GetFavourites flattens the favourite records into parallel arrays, and FillFavouritesMenu turns
 * those rows into menu items through the published manager.
 */
#include "tools/wxShortcutManager.h"

#include "foundation/wxVariantStream.h"

#include <wx/convauto.h>
#include <wx/datstrm.h>
#include <wx/menu.h>
#include <wx/wfstream.h>
#include <wx/window.h>

#include <unordered_set>

wxShortcutManager* wxShortcutManager::sm_manager = nullptr;

wxShortcutManager::wxShortcutManager() = default;

// Clears the published pointer only if it still names this object, so destroying a second manager
// leaves the published one reachable.
wxShortcutManager::~wxShortcutManager()
{
    if (sm_manager == this)
        sm_manager = nullptr;
}

bool wxShortcutManager::SaveFile(const wxString& path)
{
    wxFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    wxDataOutputStream dataStream(stream, wxConvAuto());
    return Write(stream, dataStream);
}

bool wxShortcutManager::LoadFile(const wxString& path)
{
    if (!wxFileExists(path))
        return false;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    wxDataInputStream dataStream(stream, wxConvAuto());
    return Read(stream, dataStream);
}

bool wxShortcutManager::Write(wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    wxVariantStream writer(&stream, &dataStream);
    // Read takes this flag as the promise that an editor shortcut follows the list; without it,
    // reading stops after the list.
    writer.WriteBool(true, wxS("shortcut-manager-has-editor-shortcut"));
    writer.WriteString(m_symbolsCategory, wxS("shortcut-manager-category-for-symbols"));
    // The end mark closes the header. Read loops over named values until it meets the mark, so the
    // header values may come in any order but must stand before it.
    writer.WriteEnd();
    m_shortcuts.Write(writer);
    m_editorShortcut.Write(writer);
    return true;
}

bool wxShortcutManager::Read(wxInputStream& stream, wxDataInputStream& dataStream)
{
    wxVariantStream reader(&stream, &dataStream);
    bool hasEditorShortcut = false;
    bool headerWhole = false;
    for (;;) {
        wxVariant value;
        // ReadVariant gives false at the end mark as well as on damage, so IsVariantRecordEnd
        // tells a whole header from a broken one. Values with an unknown name or an unexpected
        // type are passed over.
        if (!reader.ReadVariant(value)) {
            headerWhole = IsVariantRecordEnd(value);
            break;
        }
        if (value.GetName() == wxS("shortcut-manager-has-editor-shortcut") && value.GetType() == wxS("bool"))
            hasEditorShortcut = value.GetBool();
        else if (value.GetName() == wxS("shortcut-manager-category-for-symbols") &&
                 value.GetType() == wxS("string"))
            m_symbolsCategory = value.GetString();
    }
    // A damaged store keeps what was read; the rest stays as the application set it.
    if (headerWhole && m_shortcuts.Read(reader) && hasEditorShortcut)
        m_editorShortcut.Read(reader);
    // Symbol shortcuts get their ids at every start: stored ids could meet ids in use.
    for (size_t i = 0; i < m_shortcuts.GetCount(); ++i) {
        // This runs after the header has been read, because the stored symbols category decides
        // which records get new ids.
        wxShortcut& record = m_shortcuts.Item(i);
        if (record.m_category == m_symbolsCategory)
            record.m_commandId = wxWindow::NewControlId();
    }
    return true;
}

void wxShortcutManager::Copy(const wxShortcutManager& other)
{
    m_shortcuts.Assign(other.m_shortcuts);
    m_acceleratorTable = other.m_acceleratorTable;
    m_secondaryAcceleratorTable = other.m_secondaryAcceleratorTable;
    m_editorShortcut = other.m_editorShortcut;
    m_symbolsCategory = other.m_symbolsCategory;
}

wxString wxShortcutManager::GetShortcutString(int commandId) const
{
    const int index = m_shortcuts.FindCommand(commandId);
    if (index < 0)
        return wxString();
    const wxShortcutKey& key = m_shortcuts.Item(static_cast<size_t>(index)).m_primary;
    return key.m_enabled ? m_keyNames.GetShortcutText(key) : wxString();
}

std::vector<wxAcceleratorEntry> wxShortcutManager::GetAcceleratorEntries(bool skipMenuItems)
{
    std::vector<wxAcceleratorEntry> entries;
    for (size_t i = 0; i < m_shortcuts.GetCount(); ++i) {
        const wxShortcut& record = m_shortcuts.Item(i);
        if (skipMenuItems && record.m_isMenuItem)
            continue;
        wxAcceleratorEntry entry;
        if (record.GetAccelerator(entry))
            entries.push_back(entry);
    }
    // Extra entries come after the list's own keys and are added whatever skipMenuItems says; they
    // alone are enough for MakeAccelerators to build a table.
    for (const wxAcceleratorEntry& extra : GetExtraAccelerators())
        entries.push_back(extra);
    return entries;
}

bool wxShortcutManager::MakeAccelerators(bool skipMenuItems)
{
    const std::vector<wxAcceleratorEntry> entries = GetAcceleratorEntries(skipMenuItems);
    if (entries.empty())
        return false;
    m_acceleratorTable = wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
    return true;
}

bool wxShortcutManager::MakeSecondaryAccelerators()
{
    if (m_shortcuts.GetCount() == 0)
        return false;
    std::vector<wxAcceleratorEntry> entries;
    std::unordered_set<int> commands;
    for (size_t i = 0; i < m_shortcuts.GetCount(); ++i) {
        const wxShortcut& record = m_shortcuts.Item(i);
        // The enabled test comes first so that a record without a secondary key does not use up
        // its command id: with two records for one command, the first disabled, the second still
        // gives the entry. Among enabled ones the first in list order wins.
        if (!record.m_secondary.m_enabled || !commands.insert(record.m_commandId).second)
            continue;
        entries.emplace_back(record.m_secondary.m_flags, record.m_secondary.m_keyCode, record.m_commandId);
    }
    if (!entries.empty())
        m_secondaryAcceleratorTable = wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
    return true;
}

// Rows are appended and the result looks at the whole of `names`, so the caller passes empty
// arrays.
bool wxShortcutManager::GetFavourites(wxArrayString& names, wxArrayString& primaryTexts,
                                      wxArrayString& secondaryTexts, wxArrayInt& commandIds,
                                      bool withSeparators, const wxString& categoryFilter) const
{
    const wxShortcutKeyNames keyNames;
    wxString previousCategory;
    for (size_t i = 0; i < m_shortcuts.GetCount(); ++i) {
        const wxShortcut& record = m_shortcuts.Item(i);
        if (!record.m_favourite || (!categoryFilter.empty() && record.m_category != categoryFilter))
            continue;
        // A separator row goes in just before the first favourite of a new category, so none
        // stands at the start or the end. For categories A, A, B the rows are A, A, separator, B.
        if (withSeparators && !previousCategory.empty() && previousCategory != record.m_category &&
            !names.empty()) {
            names.Add(wxString());
            primaryTexts.Add(wxString());
            secondaryTexts.Add(wxString());
            commandIds.Add(-1);
        }
        names.Add(record.m_name);
        primaryTexts.Add(record.m_primary.m_enabled ? keyNames.GetShortcutText(record.m_primary)
                                                    : wxString());
        secondaryTexts.Add(record.m_secondary.m_enabled ? keyNames.GetShortcutText(record.m_secondary)
                                                        : wxString());
        commandIds.Add(record.m_commandId);
        previousCategory = record.m_category;
    }
    return !names.empty();
}

// The count goes up once per record, even when both keys change. The accelerator tables stay as
// they were until they are made again.
int wxShortcutManager::ResetToDefaults()
{
    int changed = 0;
    for (size_t i = 0; i < m_shortcuts.GetCount(); ++i) {
        wxShortcut& record = m_shortcuts.Item(i);
        bool recordChanged = false;
        if (!(record.m_primary == record.m_default)) {
            record.m_primary = record.m_default;
            recordChanged = true;
        }
        if (record.m_secondary.m_enabled) {
            record.m_secondary = wxShortcutKey();
            recordChanged = true;
        }
        changed += recordChanged ? 1 : 0;
    }
    return changed;
}

void wxShortcutManager::SetAcceleratorTable(const wxAcceleratorTable& table)
{
    // GetAcceleratorTable hands out a reference to this same member, so a caller may pass it
    // straight back.
    if (&table != &m_acceleratorTable)
        m_acceleratorTable = table;
}

bool FillFavouritesMenu(wxMenu* menu, std::vector<std::pair<int, int>>* menuIds)
{
    const wxShortcutManager* manager = wxShortcutManager::Get();
    wxArrayString names;
    wxArrayString primaryTexts;
    wxArrayString secondaryTexts;
    wxArrayInt commandIds;
    if (!menu || !manager ||
        !manager->GetFavourites(names, primaryTexts, secondaryTexts, commandIds, true, wxString()))
        return false;
    bool any = false;
    bool separator = false;
    for (size_t i = 0; i < names.GetCount(); ++i) {
        if (names[i].empty() && commandIds[i] == -1) {
            // The separator is only noted here and added before the next item that really goes in,
            // so skipped favourites leave no doubled or trailing line; `any` keeps one from
            // standing before the first favourite.
            separator = any;
            continue;
        }
        int menuId = commandIds[i];
        const bool menuRange = (menuId >= 0 && menuId < 0x7fff) ||
                               (menuId >= wxID_AUTO_LOWEST && menuId <= wxID_AUTO_HIGHEST);
        if (!menuRange) {
            if (!menuIds)
                continue;
            menuId = wxWindow::NewControlId();
            // The menu's id comes first and the favourite's own second, so the caller can map a
            // menu event back to its command.
            menuIds->emplace_back(menuId, commandIds[i]);
        }
        // A name may hold "&" (a style called "Q&A"); the menu would take it for a mnemonic.
        wxString label = names[i];
        label.Replace(wxS("&"), wxS("&&"));
        if (!primaryTexts[i].empty())
            label << wxS('\t') << primaryTexts[i];
        if (separator)
            menu->AppendSeparator();
        separator = false;
        menu->Append(menuId, label);
        any = true;
    }
    return any;
}
