// The project's own keyboard shortcuts: the keys its writer gave its styles and its insertable
// objects. The application merges them into its shortcut table for the project in use.

#include "project/qbEditorObjectRegistry.h"
#include "project/qbProject.h"

#include <wx/window.h>

int qbProject::NewObjectShortcutId()
{
    // The toolkit's allocator hands out negative ids that no window or menu of this run gets, so
    // an object's key can never be taken for another command.
    return wxWindow::NewControlId();
}

bool qbProject::RebuildObjectShortcuts()
{
    static const wxString kObjects = wxS("Objects");

    wxShortcuts& current = m_data.m_shortcuts;
    std::vector<wxRichTextStyleSheet*> sheets;
    GetStyleSheets(sheets);
    wxShortcuts rebuilt;
    rebuilt.AddStyleShortcuts(current, sheets);

    current.BuildIndex();
    // The palette's entries as the palette shows them, without filling the project's own list.
    qbEditorObjectRegistry registry;
    registry = qbEditorObjectRegistry::ForProject(*this);
    registry.AddStandardObjects();
    for (size_t i = 0; i < registry.GetCount(); ++i) {
        const wxRichTextEditorObjectRegistryItem* item = registry.GetItem(i);
        if (!item || item->GetCommandId() != -1 || item->GetName().empty())
            continue;
        wxShortcut shortcut;
        shortcut.m_category = kObjects;
        shortcut.m_name = item->GetName();
        shortcut.m_description = item->GetDescription();
        const int earlier = current.FindShortcut(kObjects, shortcut.m_name);
        if (earlier != -1) {
            const wxShortcut& old = current.Item(static_cast<size_t>(earlier));
            if (old.m_primary.m_enabled)
                shortcut.m_primary = old.m_primary;
            if (old.m_secondary.m_enabled)
                shortcut.m_secondary = old.m_secondary;
            shortcut.m_commandId = old.m_commandId;
            // Marked as a favourite, an object stays one: the writer chose it.
            shortcut.m_favourite = old.m_favourite;
        }
        if (shortcut.m_commandId == 0)
            shortcut.m_commandId = NewObjectShortcutId();
        if (rebuilt.FindShortcut(kObjects, shortcut.m_name) == -1)
            rebuilt.Add(shortcut);
    }
    current = rebuilt;
    return true;
}
