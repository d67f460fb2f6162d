/*
 * Moves page styles and page sizes from a project into the page style dialog and back. Editing
 * works on the dialog's copies, and only OK leads to the store step, which writes what differs; a
 * read-only project is turned away before the dialog opens and again before storing. The service
 * object routes the editor's command into the same path.
 */
#include "build/printondemand/PageStyleEditing.h"

#include "build/printondemand/qbPageStyleManagementDialog.h"
#include "documents/ProjectStyleEditing.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"

namespace {

class PageStyleEditing : public qbPageStyleEditingServices
{
public:
    bool IsAvailable() const override { return true; }
    bool EditPageStyles(qbProject& project, wxWindow* parent) override
    {
        return EditProjectPageStyles(project, parent);
    }
};

PageStyleEditing g_pageStyleEditing;

} // namespace

void LoadProjectPageStyles(qbPageStyleManagementDialog& dialog, qbProject& project)
{
    dialog.SetProject(&project);
    dialog.m_readOnly = project.IsReadOnly();
    dialog.m_styles = project.GetProjectData().m_pageStyles;
    dialog.LoadPageSizes(project);
}

bool StoreProjectPageStyles(const qbPageStyleManagementDialog& dialog, qbProject& project)
{
    if (project.IsReadOnly())
        return false;
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_PAGE_LAYOUT);
    scope.SetFlag(qbPROJECT_CHANGE_CONFIGURATIONS);
    qbProjectUndoHelper undo(&project, scope);
    bool changed = false;
    if (dialog.m_styles != project.GetProjectData().m_pageStyles) {
        project.GetProjectData().m_pageStyles = dialog.m_styles;
        changed = true;
    }
    // The call stands on the left of || so that the page sizes are stored even when the styles
    // have already set changed.
    changed = dialog.StorePageSizes(project) || changed;
    if (changed)
        project.SetModified(true);
    return changed;
}

bool EditProjectPageStyles(qbProject& project, wxWindow* parent)
{
    if (project.IsReadOnly())
        return false;
    // Has to come before the load, which is when the dialog takes its copy of the styles.
    project.GetProjectData().UpdateDefaultPageStyle();
    qbPageStyleManagementDialog dialog;
    LoadProjectPageStyles(dialog, project);
    dialog.Create(parent);
    dialog.ShowStyles(dialog.m_styles.empty() ? -1 : 0);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    return StoreProjectPageStyles(dialog, project);
}

void InstallPageStyleEditing()
{
    qbPageStyleEditingServices::Install(&g_pageStyleEditing);
}
