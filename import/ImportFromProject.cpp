#include "import/ImportFromProject.h"

#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "import/qbProjectImportOptionsDialog.h"
#include "import/qbSourceProject.h"
#include "import/qbTemplateBrowserDialog.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoHelper.h"
#include "project/qbQuobeProjectData.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

namespace {

qbProjectImportWindows importWindows;

// The folder the import browser showed last: the next import of the run starts there.
wxString lastImportFolder;

// The other project and what to take from it, chosen in the project browser or, when the writer
// turned the browser off, in the import options dialog. False when cancelled or refused (the
// refusal is said).
bool ChooseImportSource(qbProject& project, wxWindow* top, wxString& path, qbProjectImportOptions& options)
{
    qbProjectAppServices& services = qbProjectAppServices::Get();
    if (!services.GetAdvancedSettingBool("Use project import browser", true)) {
        qbProjectImportOptionsDialog dialog(top, project.GetFilename(), options);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        options = dialog.GetOptions();
        path = dialog.GetFilename();
        return true;
    }
    tsProjectManager* manager = tsProjectManager::Get();
    if (lastImportFolder.empty() && manager)
        lastImportFolder = manager->GetProjectFolder();
    wxArrayString* savedFolders = services.GetSavedProjectFolders();
    qbProjectBrowserDialog browser;
    browser.SetShowImportOptions(true);
    browser.SetShowReadOnly(false);
    browser.SetCurrentFolder(lastImportFolder);
    browser.SetImportComponents(options);
    browser.CreateForBrowsing(top, wxID_ANY, savedFolders);
    if (browser.ShowModal() != wxID_OK)
        return false;
    if (savedFolders)
        *savedFolders = browser.GetRecentFolders();
    lastImportFolder = browser.GetCurrentFolder();
    options = browser.GetImportComponents();
    path = browser.GetSelectedFile();
    // The checks the options dialog makes before it closes.
    wxString refusal;
    if (path.empty() || !wxFileName::FileExists(path))
        refusal = _("Please enter a valid project file name.");
    else if (wxFileName(path).SameAs(wxFileName(project.GetFilename())))
        refusal = _("You cannot import from the same project.");
    else if (options.AreAllLeftOut())
        refusal = _("Please select at least one option.");
    if (!refusal.empty()) {
        tsProjectManager::ShowMessageBox(refusal, tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION, top);
        return false;
    }
    return true;
}

} // namespace

void SetProjectImportWindows(const qbProjectImportWindows& windows)
{
    importWindows = windows;
}

bool ImportFromProject(qbProject& project, const wxString& path, const qbProjectImportOptions& options,
                       wxString& error)
{
    if (project.IsReadOnly())
        return false;
    qbSourceProject source(&project);
    if (!source.Open(path)) {
        error = source.GetError();
        return false;
    }
    wxBusyCursor busy;
    if (importWindows.releaseProject)
        importWindows.releaseProject();
    const bool content = options.m_content != 1;
    const bool resources = options.m_resources != 1;
    const bool advancedUndo = qbProjectAppServices::Get().GetAdvancedSettingBool("Advanced undo", true);
    {
        qbProjectUndoHelper undo(&project);
        undo.SetCommandName(_("Import from Project"));
        source.ImportProperties(project.GetProjectData(), options);
        // With advanced undo the copies belong to the settings' step; a step that changed no
        // setting is never recorded, so copies without one are a "Copy Documents" step instead.
        const bool intoSettingsStep =
            advancedUndo && undo.GetSnapshot() && *undo.GetSnapshot() != project.GetProjectData();
        if (content || resources) {
            if (intoSettingsStep)
                tsProjectCommand::SuspendRecording();
            source.CopyFolders(content, resources, nullptr, intoSettingsStep ? &undo : nullptr);
            if (intoSettingsStep)
                tsProjectCommand::ResumeRecording();
        }
    }
    project.SetModified(true);
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RefreshViewsAndTitle();
    // The styles and shortcuts the editors offer may have come with the properties.
    qbProjectAppServices::Get().UpdateProjectCustomisations(&project);
    if (importWindows.showProject)
        importWindows.showProject(project, options.m_findpresets != 1);
    return true;
}

bool RunImportFromProjectCommand()
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!project || project->IsReadOnly())
        return false;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    qbProjectImportOptions options = project->GetProjectData().m_mergeOptions;
    wxString source;
    if (!ChooseImportSource(*project, top, source, options))
        return false;
    wxString question = _("Are you sure you want to continue with the import operation? If you are importing "
                          "project properties, this operation will replace existing properties of the chosen "
                          "categories, and can by undone via Book | Undo Project Properties.");
    if (options.m_content != 1 || options.m_resources != 1)
        question << "\n\n"
                 << _("Imported documents cannot be undone, but you can delete them. Consider making a backup "
                      "using File | Save Snapshot.");
    if (tsProjectManager::ShowMessageBox(question, tsProjectManager::AppDisplayName(), wxYES_NO | wxICON_QUESTION,
                                         top) != wxYES)
        return false;
    // The choice is the project's own starting point next time.
    project->GetProjectData().m_mergeOptions = options;
    wxString error;
    if (!ImportFromProject(*project, source, options, error)) {
        tsProjectManager::ShowMessageBox(error, tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION, top);
        return false;
    }
    return true;
}
