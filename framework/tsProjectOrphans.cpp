/*
 * Finds files in a project's data folder that belong to no document, lets the user delete them or
 * bring them back as documents, and deletes the files listed for added or deleted documents.
 * CleanUp runs the chain: FindOrphanFiles lists candidates, the user picks from them, and the
 * picked names are removed or go through RecoverFiles to RecoverFilesInto. Before a file is
 * deleted or recovered, its name passes GetDataFilePath and IsRegularFileHere, which keep the work
 * inside the data folder. The function that asks for the choice is one setting shared by all
 * projects.
 */
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <sys/stat.h>

#include <memory>

namespace {

// Null means ChooseFilesWithDialog; CleanUpOrphanFiles looks at this on each run, so setting null
// brings the dialog back.
tsProject::FileChoiceFunction g_fileChoiceFunction = nullptr;

// Asks with the toolkit's multiple-choice dialog; in batch mode nobody can answer, and choosing
// nothing changes nothing.
bool ChooseFilesWithDialog(const wxString& title, const wxString& question, const wxArrayString& choices,
                           wxWindow* parent, wxArrayInt& chosen)
{
    chosen.clear();
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->IsBatchMode())
        return false;
    wxMultiChoiceDialog dialog(parent, question, title, choices);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    chosen = dialog.GetSelections();
    return true;
}

// Both kinds of slash are refused on every platform, so an entry cannot name a subfolder or climb
// out: 'a.txt' passes, while '..', 'sub/a.txt' and 'sub\a.txt' do not. An embedded null would cut
// the path short where it reaches the C file calls.
bool IsPlainFileName(const wxString& name)
{
    return !name.empty() && name != wxT(".") && name != wxT("..") && name.find(wxT('/')) == wxString::npos &&
           name.find(wxT('\\')) == wxString::npos && name.find(wxT('\0')) == wxString::npos;
}

// A regular file that is no symbolic link: a link could lead out of the data folder.
bool IsRegularFileHere(const wxString& path)
{
    struct stat info;
    // lstat looks at the link itself where stat would follow it, so a link to a regular file fails
    // the test. A missing file fails here too.
    if (lstat(path.fn_str(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode);
}

// The real form of a folder, so that a listed file's place can be compared with it.
wxString RealFolder(const wxString& folder)
{
    wxFileName name = wxFileName::DirName(folder);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    wxString path = name.GetPath();
    // realpath resolves symbolic links but needs a folder that exists; when it fails, the
    // normalised path is used instead. It allocates its result, which has to go back through free.
    char* real = realpath(path.fn_str(), nullptr);
    if (real) {
        path = wxString::FromUTF8(real);
        free(real);
    }
    return path;
}

// The manager is asked first, and the project's own template only when there is no manager. The
// result may be null, and RecoverFilesInto then leaves the file alone.
tsDocumentTemplate* TemplateForExtension(tsProject* project, const wxString& extension)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->FindDocumentTemplateByExtension(extension, project);
    tsProjectTemplate* projectTemplate = project->GetProjectTemplate();
    return projectTemplate ? projectTemplate->FindDocumentTemplateByExtension(extension) : nullptr;
}

wxString MaintenanceCaption()
{
    return tsProjectManager::AppDisplayName() + wxT(" ") + _("Maintenance");
}

} // namespace

void tsProject::SetFileChoiceFunction(FileChoiceFunction function)
{
    g_fileChoiceFunction = function;
}

// Turns a stored entry into a path inside the data folder, or an empty string when it names
// nothing there. An absolute path is accepted only when its folder resolves to the data folder,
// and is then cut to its name. With the data folder /p/data, '/p/data/a.png' and 'a.png' both give
// /p/data/a.png, and '/p/other/a.png' gives nothing.
wxString tsProject::GetDataFilePath(const wxString& entry) const
{
    const wxString folder = GetDataFolder();
    if (folder.empty() || entry.empty())
        return wxString();
    wxString name = entry;
    if (wxFileName(entry).IsAbsolute()) {
        wxFileName given(entry);
        given.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        if (RealFolder(given.GetPath()) != RealFolder(folder))
            return wxString();
        name = given.GetFullName();
    }
    if (!IsPlainFileName(name))
        return wxString();
    return folder + wxT("/") + name;
}

// The list is emptied at the end whatever happened to its entries, so an entry that was refused or
// is already gone is not tried again.
void tsProject::DeleteListedFiles(wxArrayString& files)
{
    for (const wxString& entry : files) {
        const wxString path = GetDataFilePath(entry);
        if (path.empty()) {
            wxLogDebug(wxT("Not deleting '%s': it is not a file in the project's data folder."), entry);
            continue;
        }
        if (IsRegularFileHere(path))
            wxRemoveFile(path);
    }
    files.Clear();
}

void tsProject::DeleteAddedFiles()
{
    DeleteListedFiles(m_addedObjects);
}

void tsProject::DeleteDeletedFiles()
{
    DeleteListedFiles(m_deletedObjects);
}

bool tsProject::IsDeletedFile(const wxString& fileName) const
{
    for (const wxString& entry : m_deletedObjects) {
        if (wxFileName(entry).GetFullName().CmpNoCase(fileName) == 0)
            return true;
    }
    // A document held in the clipboard project still uses its file, so the file must not be
    // offered as an orphan.
    tsProject* clipboard = tsProjectManager::Get() ? tsProjectManager::Get()->GetClipboardProject() : nullptr;
    return clipboard && clipboard != this && clipboard->FindDocumentByFilename(fileName);
}

// Returns false, with the list empty, when the folder is missing or cannot be opened; true with an
// empty list means the folder was read and holds no orphans.
bool tsProject::FindOrphanFiles(const wxArrayString& excludedExtensions, wxArrayString& orphans) const
{
    orphans.clear();
    const wxString folder = GetDataFolder();
    if (folder.empty() || !wxDirExists(folder))
        return false;
    wxArrayString names;
    {
        wxLogNull quiet;
        wxDir dir(folder);
        if (!dir.IsOpened())
            return false;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            names.Add(name);
    }
    names.Sort();
    // When the data folder is the project's own folder, the project file, its lock and its
    // backups lie there too: they all begin with the project file's name.
    const wxString projectFile = wxFileName(GetFilename()).GetFullName().Lower();
    for (const wxString& name : names) {
        if (!IsRegularFileHere(folder + wxT("/") + name))
            continue;
        // For a project file 'Plan.abc' this skips 'plan.abc' and 'Plan.abc.bak'. The empty name
        // is tested first because every string starts with an empty one, and all files would be
        // skipped.
        if (!projectFile.empty() && name.Lower().StartsWith(projectFile))
            continue;
        if (FindDocumentByFilename(name) || IsDeletedFile(name) || name.Contains(wxT(".prv.jpg")))
            continue;
        // Only the file's extension is put in lower case here, so the entries of
        // excludedExtensions have to be lower case already.
        if (excludedExtensions.Index(wxFileName(name).GetExt().Lower(), true) != wxNOT_FOUND)
            continue;
        orphans.Add(name);
    }
    return true;
}

bool tsProject::CleanUp(wxWindow* parent)
{
    return CleanUpOrphanFiles(wxArrayString(), parent);
}

// Each way out returns true, whether files were handled, none were found or the user cancelled, so
// the result does not tell the caller what was done.
bool tsProject::CleanUpOrphanFiles(const wxArrayString& excludedExtensions, wxWindow* parent)
{
    wxArrayString orphans;
    FindOrphanFiles(excludedExtensions, orphans);
    const wxString caption = MaintenanceCaption();
    if (orphans.empty()) {
        tsProjectManager::Prompt(wxString::Format(_("There were no files to clean up in %s."), GetName()),
                                 caption, wxOK | wxICON_INFORMATION, parent);
        return true;
    }

    wxString list;
    for (const wxString& name : orphans)
        list << name << wxT(" ");
    const wxString message =
        wxString::Format(_("Orphan files were found in project %s:"), GetName()) + wxT("\n\n") + list +
        wxT("\n\n") +
        _("Delete these files (Yes), add to project (No), or do nothing (Cancel)?\nYou will be prompted for "
          "which files to delete or add, with a chance to cancel.");
    const int answer =
        tsProjectManager::Prompt(message, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, parent);
    if (answer != wxYES && answer != wxNO)
        return true;

    const bool deleting = answer == wxYES;
    const wxString question =
        deleting ? _("Which files do you wish to remove?") : _("Which files do you wish to recover?");
    wxArrayInt chosen;
    FileChoiceFunction choose = g_fileChoiceFunction ? g_fileChoiceFunction : ChooseFilesWithDialog;
    if (!choose(_("Project Cleanup"), question, orphans, parent, chosen) || chosen.empty())
        return true;

    // The indexes come from a replaceable function, so those outside the list are dropped: with 3
    // orphans, 0 to 2 are used and 3 or -1 is ignored.
    wxArrayString names;
    for (int index : chosen) {
        if (index >= 0 && static_cast<size_t>(index) < orphans.size())
            names.Add(orphans[static_cast<size_t>(index)]);
    }
    // The busy cursor needs a display; batch runs have none.
    std::unique_ptr<wxBusyCursor> busy;
    if (wxDynamicCast(wxApp::GetInstance(), wxApp))
        busy = std::make_unique<wxBusyCursor>();
    if (deleting) {
        for (const wxString& name : names) {
            const wxString path = GetDataFilePath(name);
            if (!path.empty() && IsRegularFileHere(path)) {
                wxLogNull quiet;
                wxRemoveFile(path);
            }
        }
    } else if (RecoverFiles(names)) {
        tsProjectManager::Prompt(_("See the folder 'Recovered Files' for the recovered files."), caption,
                                 wxOK | wxICON_INFORMATION, parent);
    }
    return true;
}

bool tsProject::RecoverFiles(const wxArrayString& names)
{
    tsDocument* root = m_projectRoot;
    if (!root)
        return false;
    SetAllModified(true, false);
    const wxString title = _("Recovered Files");
    // An existing folder with this title is reused, so a second recovery adds to it rather than
    // making another.
    tsDocument* folder = FindDocumentByTitle(title, false);
    if (!folder) {
        folder = new tsTextFolderDocument(title);
        root->AddChild(folder, nullptr);
        folder->SetParent(root);
        folder->SetProject(this);
        folder->InitialiseNew(2, nullptr);
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->AddToNavigator(folder, root);
    }
    const bool recovered = RecoverFilesInto(folder, names);
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ExpandNavigatorItem(folder, 1);
    return recovered;
}

// Files without a matching template are passed over and stay on disk as orphans. True means the
// run went to its end, not that each name became a document.
bool tsProject::RecoverFilesInto(tsDocument* folder, const wxArrayString& names)
{
    if (!folder)
        return false;
    for (const wxString& name : names) {
        const wxString path = GetDataFilePath(name);
        if (path.empty() || !IsRegularFileHere(path))
            continue;
        const wxString extension = wxFileName(path).GetExt();
        tsDocumentTemplate* docTemplate = TemplateForExtension(this, extension);
        tsDocument* document = docTemplate ? docTemplate->CreateDocumentForExtension(extension) : nullptr;
        if (!document)
            continue;
        if (document->GetDisplayTitle().empty())
            document->SetTitle(_("Untitled"));
        // Kept relative to the data folder, as the documents the project saved itself: the file is
        // found the same way and a later clean-up knows it as the document's.
        const wxString fileName = wxFileName(path).GetFullName();
        if (document->GetFilename() != fileName)
            document->SetFilename(fileName);
        folder->AddChild(document, nullptr);
        document->SetParent(folder);
        document->SetProject(this);
        document->SetCreated(wxDateTime::Now());
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->AddToNavigator(document, folder);
    }
    return true;
}
