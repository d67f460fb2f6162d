// The application's keyboard shortcuts for the project in use: the project's own style and object
// shortcuts join the user's table while the project is current, and changes the user makes go back
// to the store and to the project.

#include "app/qbQuobeApp.h"
#include "app/settings/qbAppValues.h"

#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbMainFrame.h"
#include "project/qbProject.h"

namespace {

const int kEditShortcutsCommand = 1278;

} // namespace

void qbQuobeApp::RefreshEditorCustomisation(tsProject* project)
{
    wxShortcuts& table = m_shortcutManager.GetShortcuts();
    table.RemoveCategory(wxS("Styles"));
    table.RemoveCategory(wxS("Objects"));
    if (auto* own = wxDynamicCast(project, qbProject)) {
        const wxShortcuts& shortcuts = own->GetProjectData().m_shortcuts;
        for (size_t i = 0; i < shortcuts.GetCount(); ++i)
            table.Add(shortcuts.Item(i));
    }
    m_shortcutManager.MakeAccelerators(true);
    m_shortcutManager.MakeSecondaryAccelerators();
    table.BuildIndex();
    qbMainFrame::ApplyAcceleratorsToFrames();
}

void qbQuobeApp::UpdateProjectCustomisations(tsProject* project)
{
    auto* own = wxDynamicCast(project, qbProject);
    if (own && !own->IsReadOnly())
        own->RebuildObjectShortcuts();
    RefreshEditorCustomisation(project);
}

void qbQuobeApp::ApplyShortcutChanges()
{
    wxShortcutManager& manager = m_shortcutManager;
    if (!manager.IsModified())
        return;
    wxShortcuts& table = manager.GetShortcuts();

    const int editIndex = table.FindCommand(kEditShortcutsCommand);
    if (editIndex >= 0) {
        wxShortcut& edit = table.Item(static_cast<size_t>(editIndex));
        if (!edit.m_primary.m_enabled && !edit.m_secondary.m_enabled)
            edit.m_primary = edit.m_default;
        if (!(edit == manager.GetEditorShortcut()))
            manager.GetEditorShortcut() = edit;
    }

    manager.SaveFile(JoinPath(qbGetUserDataFolder(), wxS("shortcuts.dat")));
    manager.SetModified(false);

    tsProjectManager* projects = tsProjectManager::Get();
    auto* project = wxDynamicCast(projects ? projects->GetCurrentProject() : nullptr, qbProject);
    if (project && !project->IsReadOnly()) {
        // The project keeps its own records: each takes the keys and the favourite mark the user
        // gave its twin in the table.
        wxShortcuts& own = project->GetProjectData().m_shortcuts;
        table.BuildIndex();
        bool changed = false;
        for (size_t i = 0; i < own.GetCount(); ++i) {
            wxShortcut& record = own.Item(i);
            const int index = table.FindShortcut(record.m_category, record.m_name);
            if (index < 0)
                continue;
            const wxShortcut& twin = table.Item(static_cast<size_t>(index));
            if (twin.m_primary == record.m_primary && twin.m_secondary == record.m_secondary &&
                twin.m_favourite == record.m_favourite)
                continue;
            record.m_primary = twin.m_primary;
            record.m_secondary = twin.m_secondary;
            record.m_favourite = twin.m_favourite;
            changed = true;
        }
        if (changed)
            project->SetModified(true);
    }

    manager.MakeAccelerators(true);
    manager.MakeSecondaryAccelerators();
    table.BuildIndex();
    qbMainFrame::RebuildMenuBars();
    qbMainFrame::ApplyAcceleratorsToFrames();
}
