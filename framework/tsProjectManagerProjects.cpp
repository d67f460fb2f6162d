// The project manager's operations on whole projects: which file is open, making the project
// object for a file, opening (with the lock, the backup and the file history), creating, saving
// and closing, and the prompts shown when a file cannot be written.

#include "framework/tsProjectManager.h"

#include "foundation/PathUtils.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsView.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>

namespace {

wxWindow* TopWindow()
{
    wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
    return app ? app->GetTopWindow() : nullptr;
}

// The busy cursor needs a display; batch runs and tests have none.
class ProjectBusyCursor
{
public:
    ProjectBusyCursor()
    {
        if (wxDynamicCast(wxApp::GetInstance(), wxApp))
            m_cursor = std::make_unique<wxBusyCursor>();
    }

private:
    std::unique_ptr<wxBusyCursor> m_cursor;
};

// A project whose lock or load failed goes at once. Should a module still refuse the forced
// close, the project is deleted all the same: a half-opened project must not stay listed.
void DiscardProject(tsProject* project, const wxString& path)
{
    if (project->Close(true))
        return;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveLock(project, path);
    delete project;
}

// The folder as one argument of a command line, however it is spelt: the toolkit splits command
// lines the way a Unix shell does, so inside single quotes only a single quote needs care.
wxString QuotedArgument(const wxString& text)
{
    wxString quoted = text;
    quoted.Replace(wxT("'"), wxT("'\\''"));
    return wxT("'") + quoted + wxT("'");
}

// Before a project replaces the open ones: they are saved first, and nothing more happens when
// that fails. A project that then refuses to close stays open beside the new one.
bool SaveAndCloseOthers(tsProjectManager& manager)
{
    if (!manager.SaveProjectsBeforeClosing())
        return false;
    manager.CloseAllProjects();
    return true;
}

} // namespace

tsProject* tsProjectManager::FindOpenProject(const wxString& path) const
{
    const wxString wanted = path.Lower();
    for (tsProject* project : m_projects) {
        if (project->GetFilename().Lower() == wanted)
            return project;
    }
    return nullptr;
}

tsProject* tsProjectManager::CreateProjectForFile(const wxString& path)
{
    tsProjectTemplate* projectTemplate = FindProjectTemplateForExtension(GetFileExtension(path));
    if (!projectTemplate) {
        ShowMessage(_("Sorry, this is an unrecognised project type."), _("Message"), wxOK | wxCENTRE,
                    nullptr);
        return nullptr;
    }
    tsProject* project = projectTemplate->CreateProject();
    if (!project)
        return nullptr;
    project->SetProjectTemplate(projectTemplate);
    project->Initialise();
    if (!path.empty()) {
        if (tsProjectStorage* storage = tsProjectStorageHandler::CreateStorageForFile(path, project))
            project->SetStorage(storage);
    }
    return project;
}

tsProject* tsProjectManager::OpenProject(const wxString& path, bool closeOthers, bool readOnly)
{
    ProjectBusyCursor busy;
    if (IsProjectOpen(path)) {
        ShowMessage(_("Sorry, this project is already in use.\nPlease choose another project."), GetAppName(),
                    wxOK | wxICON_EXCLAMATION, TopWindow());
        return nullptr;
    }
    if (closeOthers && !SaveAndCloseOthers(*this))
        return nullptr;

    tsProject* project = CreateProjectForFile(path);
    if (!project)
        return nullptr;
    project->SetFilename(path);
    project->SetReadOnly(readOnly);
    AddProject(project);

    if (!readOnly && GetUseLockFiles() && !AcquireLock(project, path)) {
        DiscardProject(project, path);
        return nullptr;
    }

    int errorCode = tsOPEN_FAILED;
    if (project->Open(path, errorCode)) {
        m_fileHistory.AddFileToHistory(path);
        if (GetBackupOnOpen())
            BackupProject(path, wxString(), true);
        return project;
    }
    if (errorCode == tsOPEN_REFUSED) {
        DiscardProject(project, path);
        return nullptr;
    }
    if (errorCode == tsOPEN_FAILED && RecoverFromBackup(project, path, false, errorCode))
        return project;

    DiscardProject(project, path);
    if (errorCode != tsOPEN_REFUSED) {
        const wxString format =
            errorCode == tsOPEN_INDEX_UNREADABLE
                ? _("Sorry, unable to open project %s.\nIt may have been created by a newer version of the "
                    "application.")
                : _("Sorry, unable to open project %s.\nIt may be corrupt.");
        ShowMessage(wxString::Format(format, path), GetAppName(), wxOK | wxICON_EXCLAMATION, TopWindow());
    }
    return nullptr;
}

tsProject* tsProjectManager::CreateNewProject(const wxString& path, bool closeOthers)
{
    if (closeOthers && !SaveAndCloseOthers(*this))
        return nullptr;
    tsProject* project = CreateProjectForFile(path);
    if (!project)
        return nullptr;
    AddProject(project);
    if (project->CreateNew(path, 0)) {
        // The file holds the whole new project at once, so nothing is marked unsaved before the
        // writer has done anything; a failure here leaves the project open and marked.
        project->Save(tsSAVE_NO_PROMPT);
        RefreshViewsAndTitle();
        return project;
    }

    ShowMessage(
        wxString::Format(_("Sorry, could not create project %s.\n\nThe file may already be in use."), path),
        GetAppName(), wxOK | wxICON_INFORMATION, nullptr);
    project->SetAllModified(false, false);
    // Nothing is modified, so nothing is asked; a close refused by a module still must not leave
    // the failed project behind.
    if (!project->Close(false))
        DiscardProject(project, path);
    return nullptr;
}

wxString tsProjectManager::AskProjectPath(const wxString& title, const wxString& filter, bool forNewProject)
{
    const long style = forNewProject ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_OPEN;
    const wxString folder = GetProjectFolder();
    wxFileDialog dialog(TopWindow(), title, wxDirExists(folder) ? folder : wxString(), wxString(), filter,
                        style, wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

namespace {

// The filters of the templates that offer themselves to file dialogs, joined for one dialog.
wxString ProjectFileFilter(const tsProjectTemplateList& templates)
{
    wxString filter;
    for (const tsProjectTemplate* projectTemplate : templates) {
        if (!projectTemplate->IsVisible())
            continue;
        if (!filter.empty())
            filter << wxT("|");
        filter << projectTemplate->GetFileFilter();
    }
    return filter;
}

// The file the user chose for opening or for a new project, when it is neither open already nor of
// an unknown kind; else empty, the user having been told why.
wxString ChooseProjectFile(tsProjectManager& manager, bool forNewProject)
{
    const wxString filter = ProjectFileFilter(manager.GetProjectTemplates());
    if (filter.empty())
        return wxString();
    const wxString title = forNewProject ? _("New %s File") : _("Open %s File");
    wxString path =
        manager.AskProjectPath(wxString::Format(title, manager.GetTypeName(6, true)), filter, forNewProject);
    if (path.empty())
        return wxString();
    // A new name typed without an extension gets the one the dialog's filter shows. The dialog
    // asked about replacing only the name as typed, so an existing file is asked about here.
    if (forNewProject && GetFileExtension(path).empty()) {
        for (const tsProjectTemplate* projectTemplate : manager.GetProjectTemplates()) {
            if (projectTemplate->IsVisible() && !projectTemplate->GetDefaultExtension().empty()) {
                path << wxT(".") << projectTemplate->GetDefaultExtension();
                break;
            }
        }
        if (wxFileName::FileExists(path) && !manager.IsProjectOpen(path) &&
            manager.ShowMessage(wxString::Format(_("%s already exists.\nDo you want to replace it?"), path),
                                manager.GetAppName(), wxYES_NO | wxICON_QUESTION, TopWindow()) != wxYES)
            return wxString();
    }
    wxString refusal;
    if (manager.IsProjectOpen(path)) {
        refusal = forNewProject
                      ? _("Sorry, this project is already in use.\nPlease choose another project name.")
                      : _("Sorry, this project is already in use.\nPlease choose another project.");
    } else if (!manager.FindProjectTemplateForExtension(GetFileExtension(path))) {
        refusal = _("Sorry, this extension is not recognised.");
    }
    if (refusal.empty())
        return path;
    manager.ShowMessage(refusal, manager.GetAppName(), wxOK | wxICON_EXCLAMATION, TopWindow());
    return wxString();
}

// After the file dialog the keyboard goes to the navigator, where the project just opened is and
// where the user goes on from; the window the dialog was opened from may be gone with the project
// it showed.
void FocusNavigatorAfterDialog(tsProjectManager& manager)
{
    tsProjectNavigatorTree* navigator = manager.GetNavigator();
    wxWindow* tree = navigator ? navigator->GetControl() : nullptr;
    if (tree && tree->IsShownOnScreen())
        tree->SetFocus();
}

} // namespace

tsProject* tsProjectManager::OpenProjectWithDialog(bool closeOthers)
{
    const wxString path = ChooseProjectFile(*this, false);
    tsProject* project = path.empty() ? nullptr : OpenProject(path, closeOthers, false);
    if (project)
        FocusNavigatorAfterDialog(*this);
    return project;
}

bool tsProjectManager::NewProjectWithDialog(bool)
{
    const wxString path = ChooseProjectFile(*this, true);
    const bool made = !path.empty() && CreateNewProject(path, true) != nullptr;
    if (made)
        FocusNavigatorAfterDialog(*this);
    return made;
}

bool tsProjectManager::SaveAllProjects(bool ask)
{
    ProjectBusyCursor busy;
    // A save may ask questions that close or open projects; the list is walked as it was.
    const tsProjectArray projects = m_projects;
    for (tsProject* project : projects) {
        if (!IsProjectListed(project) || project->IsReadOnly())
            continue;
        if (!project->Save(ask ? 0 : tsSAVE_NO_PROMPT))
            return false;
    }
    return true;
}

bool tsProjectManager::SaveCurrentProjectAs()
{
    tsProject* project = GetCurrentProject();
    return project && project->SaveAs();
}

bool tsProjectManager::CloseCurrentProject()
{
    ProjectBusyCursor busy;
    tsProject* project = GetCurrentProject();
    return project && project->Close(project->IsReadOnly());
}

bool tsProjectManager::CloseAllProjects(bool)
{
    const tsProjectArray projects = m_projects;
    for (tsProject* project : projects) {
        // An earlier close may have taken others with it.
        if (!IsProjectListed(project))
            continue;
        if (!project->Close(project->IsReadOnly()))
            return false;
    }
    ClearClipboardDocument();
    return true;
}

bool tsProjectManager::CloseProjectOfCurrentDocument()
{
    tsDocument* document = GetCurrentDocument(nullptr, 2);
    tsProject* project = document ? document->GetProject() : nullptr;
    if (!project)
        return false;
    SetDocumentOverride(nullptr);
    return project->Close(false);
}

namespace {

// The documents of the project in the container's tabs, as GetRememberedTabs describes them.
wxString DescribeTabs(const tsMultiDocumentContainerWindow* top, const tsProject* project)
{
    wxString tabs;
    tsContainerAuiNotebook* notebook = top ? top->GetNotebook() : nullptr;
    if (!notebook)
        return tabs;
    const int selected = notebook->GetSelection();
    for (int i = 0; i < static_cast<int>(notebook->GetPageCount()); ++i) {
        tsContainerWindow* container = top->GetContainerAt(i);
        tsView* view = container ? container->GetView() : nullptr;
        tsDocument* document = view ? view->GetDocument() : nullptr;
        if (!document || document->GetProject() != project || document->GetId() < 0)
            continue;
        if (!tabs.empty())
            tabs << wxT(",");
        if (i == selected)
            tabs << wxT("*");
        tabs << document->GetId();
    }
    return tabs;
}

// Shows the described documents of the project again, each where a document is shown, the
// selected one last so that it ends in front. Ids the project no longer has are passed over.
void ReopenTabs(tsProjectManager& manager, tsProject& project, const wxString& tabs)
{
    tsDocument* selected = nullptr;
    for (wxString item : wxSplit(tabs, wxT(','), 0)) {
        const bool isSelected = item.StartsWith(wxT("*"), &item);
        long id = -1;
        if (!item.ToLong(&id))
            continue;
        tsDocument* document = project.FindDocumentById(static_cast<int>(id));
        if (!document)
            continue;
        manager.ShowDocumentInMainFrame(document, false);
        if (isSelected)
            selected = document;
    }
    if (selected)
        manager.ShowDocumentInMainFrame(selected, true);
}

} // namespace

void tsProjectManager::RememberOpenProjects()
{
    m_rememberedProjects.Clear();
    m_rememberedTabs.Clear();
    const tsMultiDocumentContainerWindow* top = GetFrameContainer(GetMainFrame());
    for (const tsProject* project : m_projects) {
        m_rememberedProjects.Add(project->GetFilename());
        m_rememberedTabs.Add(DescribeTabs(top, project));
    }
}

bool tsProjectManager::ReopenRememberedProjects()
{
    // Opening may change the remembered lists (a module remembering again); the start is kept.
    const wxArrayString remembered = m_rememberedProjects;
    const wxArrayString tabs = m_rememberedTabs;
    for (size_t i = 0; i < remembered.size(); ++i) {
        if (!wxFileExists(remembered[i]))
            continue;
        tsProject* project = OpenProject(remembered[i], false, false);
        if (project && i < tabs.size() && !tabs[i].empty())
            ReopenTabs(*this, *project, tabs[i]);
    }
    return !remembered.IsEmpty();
}

bool tsProjectManager::OpenMostRecentProject()
{
    if (m_fileHistory.GetCount() == 0)
        return false;
    const wxString path = m_fileHistory.GetHistoryFile(0);
    return wxFileExists(path) && OpenProject(path, true, false) != nullptr;
}

bool tsProjectManager::ShowProjectFolder()
{
    tsProject* project = GetCurrentProject();
    if (!project)
        return false;
    const wxString path = project->GetFilename();
    if (!path.empty()) {
        const wxString folder = wxFileName(path).GetPath();
        // The desktop's file manager shows the folder, as the system's folder window does elsewhere.
        if (!folder.empty())
            ExecuteCommand(wxT("xdg-open ") + QuotedArgument(folder));
    }
    return true;
}

bool tsProjectManager::ShowProjectInfo()
{
    tsProject* project = GetCurrentProject();
    if (!project || !project->CanShowProjectInfo())
        return false;
    return project->ShowProjectInfo(GetMainFrame());
}

void tsProjectManager::CanShowProjectInfo(wxUpdateUIEvent& event)
{
    tsProject* project = GetCurrentProject();
    event.Enable(project && project->CanShowProjectInfo());
}

namespace {

int SaveProblemAnswer(int reply)
{
    if (reply == wxYES)
        return 1;
    if (reply == wxNO)
        return 3;
    return 2;
}

} // namespace

int tsProjectManager::PromptDocumentSaveProblem(tsDocument* document, const wxString& path)
{
    wxWindow* parent = GetMainFrame();
    if (tsView* view = document ? document->GetView() : nullptr) {
        if (wxFrame* frame = view->GetFrame())
            parent = frame;
    }
    return SaveProblemAnswer(ShowMessage(
        wxString::Format(_("Could not save %s.\nReturn (Yes), continue anyway (No), or cancel this operation "
                           "(Cancel)?"),
                         path),
        _("Saving Problem"), wxYES_NO | wxCANCEL | wxICON_QUESTION, parent));
}

int tsProjectManager::PromptProjectSaveProblem(tsProject*, const wxString& path)
{
    return SaveProblemAnswer(ShowMessage(
        wxString::Format(_("Could not save %s.\nReturn (Yes), continue anyway (No), or cancel this operation "
                           "(Cancel)?"),
                         path),
        _("Saving Problem"), wxYES_NO | wxCANCEL | wxICON_QUESTION, GetMainFrame()));
}
