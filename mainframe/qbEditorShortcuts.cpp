#include "mainframe/qbEditorShortcuts.h"

#include "documents/EditorShortcutServices.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbSecondaryShortcutWindow.h"
#include "tools/wxSecondaryShortcutWindow.h"
#include "tools/wxShortcutManager.h"

namespace {

// The editor's top-level window when it is the main frame, else the main frame; null without one.
wxWindow* ShortcutDialogFrame(wxWindow* window)
{
    auto* top = wxDynamicCast(window ? wxGetTopLevelParent(window) : nullptr, qbMainFrame);
    if (top && top->IsMainWindow())
        return top;
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

class EditorShortcuts : public qbEditorShortcutServices
{
public:
    bool FillFavouritesMenu(wxMenu* menu, std::vector<std::pair<int, int>>& menuIds) override
    {
        return ::FillFavouritesMenu(menu, &menuIds);
    }

    bool FindApplicationShortcut(int commandId, qbUserShortcut& shortcut) override
    {
        const wxShortcutManager* manager = wxShortcutManager::Get();
        const int index = manager ? manager->GetShortcuts().FindCommand(commandId) : -1;
        if (index < 0)
            return false;
        const wxShortcut& record = manager->GetShortcuts().Item(static_cast<size_t>(index));
        shortcut.category = record.m_category;
        shortcut.name = record.m_name;
        // The symbol picker files its symbols under the manager's symbols category.
        shortcut.type = record.m_category == manager->GetSymbolsCategory() ? wxString(wxS("symbol")) : record.m_type;
        shortcut.text = record.m_stringValue;
        shortcut.fontName = record.m_fontName;
        return true;
    }

    void ShowShortcutsEditor(wxWindow* window, int commandId) override
    {
        if (wxWindow* frame = ShortcutDialogFrame(window))
            ShowShortcutEditor(frame, commandId);
    }

    void ShowCustomiseShortcuts(wxWindow* window) override
    {
        if (wxWindow* frame = ShortcutDialogFrame(window))
            ShowSecondaryShortcutWindow(frame);
    }
};

EditorShortcuts g_editorShortcuts;

} // namespace

void InstallEditorShortcutServices()
{
    qbEditorShortcutServices::Install(&g_editorShortcuts);
}
