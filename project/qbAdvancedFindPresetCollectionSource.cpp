/*
 * Gives the preset dialogs access to a global and a project collection of find presets, and
 * handles creating, deleting, renaming and saving libraries in them. Callers pass a collection
 * index, which is turned into a name, and the name decides which array is used and how it is
 * stored. The global array and its file path are shared by all sources and have to be installed
 * with SetGlobalCollection before global presets can be reached or saved. Library edits in the
 * project collection go through Store at once, while edits in the global one wait for
 * SaveCollection or SaveAll.
 */
#include "project/qbAdvancedFindPresetCollectionSource.h"

#include "framework/tsProjectManager.h"
#include "project/qbProject.h"

#include <wx/app.h>
#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

namespace {

// These names are the keys that GetCollection, IsReadOnly and Store compare against, so they are
// left untranslated.
const char* const kGlobal = "Global";
const char* const kProject = "Project";

// Not owned: whoever installs the array must keep it alive until it is replaced or cleared.
AdvancedFindPresetLibraryArray* g_globalCollection = nullptr;

// A function-local static is built on first use, so the path does not depend on the order in which
// static objects of different source files are initialised.
wxString& GlobalFile()
{
    static wxString file;
    return file;
}

wxString Caption()
{
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

// Dialogs are owned by the top-level window rather than by the control that was passed in; null
// stays null.
wxWindow* Owner(wxWindow* window)
{
    return window ? wxGetTopLevelParent(window) : nullptr;
}

void ShowNameTaken(wxWindow* parent)
{
    wxMessageBox(_("Sorry, that name is taken. Please choose another."), Caption(), wxOK | wxICON_INFORMATION,
                 Owner(parent));
}

} // namespace

void qbAdvancedFindPresetCollectionSource::SetGlobalCollection(AdvancedFindPresetLibraryArray* collection,
                                                               const wxString& file)
{
    g_globalCollection = collection;
    GlobalFile() = file;
}

// When the file does not exist, the collection keeps whatever it held on entry. The data is read
// into a separate array, so a file that breaks off halfway leaves no partial libraries behind.
void qbAdvancedFindPresetCollectionSource::LoadGlobalCollection(AdvancedFindPresetLibraryArray& collection,
                                                                const wxString& file)
{
    if (!file.empty() && wxFileName::FileExists(file)) {
        AdvancedFindPresetLibraryArray loaded;
        bool whole = false;
        {
            // The inner scope closes the file before it is copied aside below.
            wxFileInputStream in(file);
            if (in.IsOk()) {
                wxDataInputStream data(in, wxConvUTF8);
                // The collection is read only after the magic has been accepted; a file that
                // cannot be opened also leaves whole false.
                whole = ReadFindPresetsFileMagic(in, data, false) && ReadWholeFindPresetCollection(in, data, loaded);
            }
        }
        collection.Clear();
        if (whole)
            collection = loaded;
        else {
            const wxString aside = file + ".damaged";
            // The last argument allows overwriting, so only the latest damaged copy is kept.
            if (wxCopyFile(file, aside, true))
                wxLogWarning(_("Sorry, the find and replace presets file %s is damaged. The standard presets are "
                               "used instead; the damaged file is kept as %s."),
                             file, aside);
            else
                wxLogWarning(_("Sorry, the find and replace presets file %s is damaged. The standard presets are "
                               "used instead."),
                             file);
        }
    }
    // Also covers an intact file that holds no libraries.
    if (collection.GetCount() == 0)
        collection.Add(wxRichTextAdvancedFindPresetLibrary(wxString("Default Presets")));
}

// Null when there is no manager, no current project, or a current project of another class.
qbProject* qbAdvancedFindPresetCollectionSource::CurrentProject() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// Goes by name because the position depends on the mode: GetCollectionNames puts "Project" at 1
// after "Global", but at 0 with ProjectOnly. Project data given to the constructor wins over the
// current project. Null means that the collection is not available, and callers have to check for
// it.
AdvancedFindPresetLibraryArray* qbAdvancedFindPresetCollectionSource::GetCollection(int collection) const
{
    const wxString name = GetCollectionName(collection);
    if (name == kGlobal)
        return g_globalCollection;
    if (name == kProject) {
        if (m_projectData)
            return &m_projectData->m_findPresetCollection;
        if (qbProject* project = CurrentProject())
            return &project->GetProjectData().m_findPresetCollection;
    }
    return nullptr;
}

// The order here defines the collection indexes. The list is empty for ProjectOnly when there is
// neither project data nor a current project.
wxArrayString qbAdvancedFindPresetCollectionSource::GetCollectionNames() const
{
    wxArrayString names;
    if (m_mode == BothCollections || m_mode == GlobalOnly)
        names.Add(kGlobal);
    // A source made for a project's own data offers that project's presets, current or not (a
    // compile in batch mode has no current project).
    if ((m_mode == BothCollections || m_mode == ProjectOnly) && (m_projectData || CurrentProject()))
        names.Add(kProject);
    return names;
}

// The global collection is never read-only here, and without a current project the answer is false
// too.
bool qbAdvancedFindPresetCollectionSource::IsReadOnly(int collection) const
{
    if (GetCollectionName(collection) != kProject)
        return false;
    qbProject* project = CurrentProject();
    return project && (project->IsReadOnly() || !CanStoreProjectCollection(*project));
}

wxRichTextStyleSheet* qbAdvancedFindPresetCollectionSource::GetStyleSheet() const
{
    qbProject* project = CurrentProject();
    return project ? project->GetCurrentStyleSheet() : nullptr;
}

// A failed write of the global file is reported through the log. Nothing is written while no
// global array or path is installed, and an unknown name does nothing.
void qbAdvancedFindPresetCollectionSource::Store(const wxString& collectionName)
{
    if (collectionName == kProject) {
        if (!m_projectData) {
            if (qbProject* project = CurrentProject())
                project->SetModified(true, true);
        }
    } else if (collectionName == kGlobal) {
        if (g_globalCollection && !GlobalFile().empty() &&
            !WritePresetFile(*g_globalCollection, GlobalFile()))
            wxLogError(_("Sorry, could not save %s."), GlobalFile());
    }
}

// Returns the index of the new library, or -1 when nothing was added. Cancelling the prompt gives
// an empty string, so it ends the same way as an empty name.
int qbAdvancedFindPresetCollectionSource::NewLibrary(wxWindow* parent, int collection)
{
    AdvancedFindPresetLibraryArray* libraries = GetCollection(collection);
    if (!libraries)
        return -1;
    const wxString name = wxGetTextFromUser(_("New library:"), Caption(), wxString(), Owner(parent));
    if (name.empty())
        return -1;
    if (FindLibraryByName(*libraries, name) != -1) {
        ShowNameTaken(parent);
        return -1;
    }
    libraries->Add(wxRichTextAdvancedFindPresetLibrary(name));
    if (GetCollectionName(collection) == kProject)
        Store(kProject);
    // Add appends, so the new library is the last one: with three libraries before, the count is
    // now 4 and the result 3.
    return static_cast<int>(libraries->GetCount()) - 1;
}

// The collection and the library are checked before the user is asked, so the question appears
// only when the deletion can go ahead.
bool qbAdvancedFindPresetCollectionSource::DeleteLibrary(wxWindow* parent, int collection, int library)
{
    AdvancedFindPresetLibraryArray* libraries = GetCollection(collection);
    wxRichTextAdvancedFindPresetLibrary* found = GetLibrary(collection, library);
    if (IsReadOnly(collection) || !libraries || !found)
        return false;
    const int answer = wxMessageBox(wxString::Format(_("Delete %s?"), found->GetName()), Caption(),
                                    wxYES_NO | wxICON_QUESTION, Owner(parent));
    if (answer != wxYES)
        return false;
    libraries->RemoveAt(static_cast<size_t>(library));
    if (GetCollectionName(collection) == kProject)
        Store(kProject);
    return true;
}

// True only when the name really changed.
bool qbAdvancedFindPresetCollectionSource::RenameLibrary(wxWindow* parent, int collection, int library)
{
    AdvancedFindPresetLibraryArray* libraries = GetCollection(collection);
    wxRichTextAdvancedFindPresetLibrary* found = GetLibrary(collection, library);
    if (!libraries || !found)
        return false;
    const wxString name = wxGetTextFromUser(_("New name:"), Caption(), found->GetName(), Owner(parent));
    // An unchanged name has to leave here, since the search below would find the library itself
    // and report its own name as taken.
    if (name.empty() || name == found->GetName())
        return false;
    if (FindLibraryByName(*libraries, name) != -1) {
        ShowNameTaken(parent);
        return false;
    }
    found->SetName(name);
    if (GetCollectionName(collection) == kProject)
        Store(kProject);
    return true;
}

bool qbAdvancedFindPresetCollectionSource::SaveCollection(int collection)
{
    Store(GetCollectionName(collection));
    return true;
}

// Stores only the collections that this source offers, so one made with GlobalOnly does not mark
// the project as changed.
bool qbAdvancedFindPresetCollectionSource::SaveAll()
{
    const wxArrayString names = GetCollectionNames();
    for (const char* name : {kProject, kGlobal}) {
        if (names.Index(name, true) != wxNOT_FOUND)
            Store(name);
    }
    return true;
}
