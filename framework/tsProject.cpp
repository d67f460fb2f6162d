/*
 * Holds an open project: its two document trees, its modified flags and counters, and the steps
 * for opening, creating, saving and closing it. File work is delegated to the storage object,
 * which the project owns, while views, navigator and settings are reached through the project
 * manager, which may be absent. Modules are told of each stage and can veto several of them. Open
 * or CreateNew brings the trees and windows up; Close saves, tears them down in a fixed order and
 * finally deletes the project itself. Index changes and document changes are tracked by separate
 * flags, and the storage decides whether both are saved together.
 */
#include "framework/tsProject.h"

#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsSaveDocumentDialog.h"
#include "framework/tsView.h"

#include "foundation/wxStringMatch.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(tsProject, wxObject);

namespace {

// Deletes a tree whose views may refuse to close (the project is going away regardless).
void DestroyTree(tsDocument* document)
{
    if (document->DeleteDocument(0))
        return;
    // A copy, because destroying a child can alter the parent's own list during the walk.
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children)
        DestroyTree(child);
    delete document;
}

// Pads to at least four characters: 7 gives "0007", and 12345 stays as it is.
wxString PadId(long number)
{
    wxString text = wxString::Format(wxT("%ld"), number);
    while (text.length() < 4)
        text.Prepend(wxT("0"));
    return text;
}

// A null variant gives an empty string, so a property stored without a value clears the field it
// is loaded into.
wxString VariantText(const wxVariant& variant)
{
    if (variant.IsNull())
        return wxString();
    return variant.GetType() == wxT("string") ? variant.GetString() : variant.MakeString();
}

// Accepts a number stored either as text or as a numeric variant. False means that the value must
// not be used; text such as "12a" fails.
bool VariantLong(const wxVariant& variant, long& value)
{
    if (variant.IsNull())
        return false;
    if (variant.GetType() == wxT("string"))
        return variant.GetString().ToLong(&value);
    return variant.Convert(&value);
}

wxWindow* TopWindow()
{
    // A console program's application object is not a wxApp, so the cast gives null there and
    // callers get no parent window.
    wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
    return app ? app->GetTopWindow() : nullptr;
}

// The index of the last path separator of either kind, or npos.
size_t LastSeparator(const wxString& path)
{
    const size_t slash = path.rfind(wxT('/'));
    const size_t backslash = path.rfind(wxT('\\'));
    // npos is the largest size_t, so it has to be ruled out before std::max; otherwise a path with
    // one kind of separator would look as if it had none.
    if (slash == wxString::npos)
        return backslash;
    if (backslash == wxString::npos)
        return slash;
    return std::max(slash, backslash);
}

// Visits a document before its children, so lists built with it have parents ahead of their
// descendants. A null document is an empty tree.
void PreOrder(tsDocument* document, const std::function<void(tsDocument*)>& visit)
{
    if (!document)
        return;
    visit(document);
    for (tsDocument* child : document->GetChildren())
        PreOrder(child, visit);
}

// Depth first, giving the first match. The test on a null root also makes a null result for an
// empty tree.
tsDocument* FindInTree(tsDocument* root, int id)
{
    if (!root || root->GetId() == id)
        return root;
    for (tsDocument* child : root->GetChildren()) {
        if (tsDocument* found = FindInTree(child, id))
            return found;
    }
    return nullptr;
}

// A project made without a manager (tools, tests) still gets a name of its own.
int TakeProjectNumber()
{
    static int s_projectNumber = 1;
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return s_projectNumber++;
    // The counter is read before NextProjectName is called, so this project uses the number as it
    // stood before that call.
    const int number = manager->GetProjectCounter();
    manager->NextProjectName();
    return number;
}

int DefaultFileFormat()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetDefaultFileFormat() : 0;
}

// Marks the manager as closing for the length of a scope, so that each early return in Close
// clears the mark. It does not nest: the end of an inner one would clear the mark for the outer
// one as well.
class ClosingProjectFlag
{
public:
    ClosingProjectFlag() { SetClosing(true); }
    ~ClosingProjectFlag() { SetClosing(false); }
    ClosingProjectFlag(const ClosingProjectFlag&) = delete;
    ClosingProjectFlag& operator=(const ClosingProjectFlag&) = delete;

private:
    static void SetClosing(bool closing)
    {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SetClosing(closing);
    }
};

} // namespace

// Takes ownership of the object and deletes the one held before. Setting the same pointer again
// must not delete it, hence the test. Null simply drops the old object.
void tsProjectClientData::SetObject(wxObject* object)
{
    if (object != m_object)
        delete m_object;
    m_object = object;
}

void tsProjectClientDataStore::Clear()
{
    for (tsProjectClientData* entry : m_entries)
        delete entry;
    m_entries.clear();
}

// Reuses the entry of a known key, so a key occurs at most once in the list. The lookup and
// RemoveClientData, which stop at the first match, rely on this.
void tsProjectClientDataStore::SetClientData(const void* key, wxObject* object)
{
    if (tsProjectClientData* entry = FindEntry(key))
        entry->SetObject(object);
    else
        m_entries.push_back(new tsProjectClientData(key, object));
}

tsProjectClientData* tsProjectClientDataStore::FindEntry(const void* key) const
{
    for (tsProjectClientData* entry : m_entries) {
        if (entry->GetKey() == key)
            return entry;
    }
    return nullptr;
}

wxObject* tsProjectClientDataStore::GetClientData(const void* key) const
{
    const tsProjectClientData* entry = FindEntry(key);
    return entry ? entry->GetObject() : nullptr;
}

void tsProjectClientDataStore::RemoveClientData(const void* key)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if ((*it)->GetKey() == key) {
            delete *it;
            m_entries.erase(it);
            // Erasing invalidates the iterator, so the loop has to end here.
            return;
        }
    }
}

// The default name comes from TakeProjectNumber. A default format of 1 gives file format 2, and
// any other value, including the 0 used without a manager, gives 1. Times of -1 mean that nothing
// has been recorded yet.
tsProject::tsProject()
    : m_filename(wxString::Format(wxT("project%d"), TakeProjectNumber())),
      m_fileFormat(DefaultFileFormat() == 1 ? 2 : 1), m_projectRoot(nullptr), m_dataRoot(nullptr),
      m_indexModified(false), m_documentsModified(false), m_loaded(false), m_closing(false), m_nextId(1),
      m_htmlPageNumber(0), m_savedTime(LocalSecondsNow()), m_changeTime(0), m_indexWriteTime(-1),
      m_indexWritten(false), m_storage(nullptr), m_projectTemplate(nullptr), m_readOnly(false),
      m_openedFileTime(-1), m_commandProcessor(nullptr)
{
    m_indexMagics.Add(wxT("tessel-utf8"));
    m_indexMagics.Add(wxT("tessel"));
    AddDefaultTagTypes(m_tagManager);
}

tsProject::~tsProject()
{
    // Modules hear of the deletion first, while the trees, the storage and the views are still
    // there to be looked at.
    for (tsModule* module : tsModule::GetModules())
        module->OnProjectDeleted(this);
    m_closing = true;
    // Views go before the documents they show. The manager stops listing the project next, and
    // after that the trees are deleted.
    CloseAllViews();
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveProject(this);
    DeleteRoots();
    delete m_commandProcessor;
    m_commandProcessor = nullptr;
    if (m_storage) {
        // After a normal Close this is the second CloseProjectFile call for the project, so a
        // storage has to accept being closed twice.
        m_storage->CloseProjectFile(tsProjectManager::Get(), this);
        delete m_storage;
        m_storage = nullptr;
    }
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ForgetCurrentProject(this);
}

// Gives local wall-clock time as if it were UTC: the broken-down local time is turned back into
// seconds without a zone correction. One hour ahead of UTC, a system time of 1000 gives 4600.
// Compare the result only with other values made this way.
wxUint32 tsProject::LocalSecondsNow()
{
    const time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return static_cast<wxUint32>(now);
    return static_cast<wxUint32>(timegm(&local));
}

void tsProject::DeleteRoots()
{
    if (m_projectRoot) {
        tsDocument* root = m_projectRoot;
        // The member is cleared before the tree is destroyed, so code that runs during the
        // deletion finds no root instead of one half gone. It also makes a second call harmless,
        // as when the destructor follows Close.
        m_projectRoot = nullptr;
        DestroyTree(root);
    }
    if (m_dataRoot) {
        tsDocument* root = m_dataRoot;
        m_dataRoot = nullptr;
        DestroyTree(root);
    }
}

// Gives the project a fresh command processor and its two roots, and returns the data root, or
// null when none could be made. The roots are assigned without freeing earlier ones, so it expects
// a project that has none.
tsDocument* tsProject::Initialise()
{
    delete m_commandProcessor;
    m_commandProcessor = CreateCommandProcessor();

    tsDocument* root = CreateProjectRootNode();
    m_projectRoot = wxDynamicCast(root, tsProjectRootNode);
    // An object that is not of the expected class cannot serve as the root, and nobody else holds
    // it, so it is deleted here.
    if (root && !m_projectRoot)
        delete root;
    if (m_projectRoot)
        m_projectRoot->SetProject(this);

    tsDocument* data = CreateDataDocument();
    m_dataRoot = wxDynamicCast(data, tsDataDocument);
    if (data && !m_dataRoot)
        delete data;
    if (m_dataRoot)
        m_dataRoot->SetProject(this);
    return m_dataRoot;
}

wxCommandProcessor* tsProject::CreateCommandProcessor()
{
    // In wxWidgets, -1 puts no limit on the number of commands kept for undo.
    return new wxCommandProcessor(-1);
}

tsDocument* tsProject::CreateProjectRootNode()
{
    auto* root = new tsProjectRootNode;
    root->SetDocumentTemplate(FindTemplateOfClass(root->GetClassInfo()));
    // The project root is made before the data root, so in a new project it takes the earlier id.
    root->SetId(TakeNextId());
    return root;
}

tsDocument* tsProject::CreateDataDocument()
{
    auto* data = new tsDataDocument(wxString());
    data->SetDocumentTemplate(FindTemplateOfClass(data->GetClassInfo()));
    data->SetId(TakeNextId());
    return data;
}

// The manager does the lookup when there is one; otherwise the project's own template is asked.
// The result may be null, and the new root then has no template.
tsDocumentTemplate* tsProject::FindTemplateOfClass(wxClassInfo* documentClass)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->FindDocumentTemplate(documentClass, this);
    tsProjectTemplate* projectTemplate = GetProjectTemplate();
    return projectTemplate ? projectTemplate->FindDocumentTemplateByClass(documentClass) : nullptr;
}

void tsProject::AddView(tsView* view)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Checked first so that a view is not entered twice in the manager's list.
    if (manager && !manager->IsViewOpen(view))
        manager->AddView(view);
}

void tsProject::RemoveView(tsView* view)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveView(view);
}

void tsProject::DeleteProjectDocuments()
{
    m_closing = true;
    // Deletes what is below the root and keeps the root itself, which DeleteRoots removes later.
    // m_closing is set for the duration so that code reached from here can tell.
    if (m_projectRoot)
        m_projectRoot->DeleteChildren(0);
    m_closing = false;
}

void tsProject::DeleteDataDocuments()
{
    if (m_dataRoot)
        m_dataRoot->DeleteChildren(0);
}

void tsProject::CloseAllViews()
{
    m_closing = true;
    tsProjectManager* manager = tsProjectManager::Get();
    // Closing a view takes it, and the views it owns, out of the open views and deletes them: the
    // walk goes over a copy and touches only those still open when their turn comes.
    const auto open = [manager]() -> const std::vector<tsView*>& {
        // Without a manager the list of all views serves instead.
        return manager ? manager->GetOpenViews() : tsView::GetViews();
    };
    const auto isOpen = [&open](tsView* view) {
        return std::find(open().begin(), open().end(), view) != open().end();
    };
    const std::vector<tsView*> views = open();
    for (tsView* view : views) {
        // The pointer is compared with the open list before it is used, because closing an earlier
        // view may have deleted this one.
        tsDocument* document = isOpen(view) ? view->GetDocument() : nullptr;
        if (!document)
            continue;
        if (document->GetProject() == this || document == m_projectRoot) {
            if (manager)
                manager->CloseDocumentView(document, nullptr, 6);
            // CloseDocumentView may or may not have removed the view. It is taken off the list
            // here just when it is still there.
            if (isOpen(view))
                RemoveView(view);
        }
    }
    // Reset even when the destructor had set the flag, so it is false again while the roots are
    // being deleted.
    m_closing = false;
}

// False can mean a module's veto, a storage failure or a module's refusal after loading; result
// separates the veto as tsPROJECT_OPEN_REFUSED. Modules are notified first, then asked, then the
// storage loads, and the windows come last.
bool tsProject::Open(const wxString& path, int& result)
{
    result = 0;
    tsModuleList& modules = tsModule::GetModules();
    for (tsModule* module : modules)
        module->OnProjectOpening(this);
    // All modules are asked before the storage touches the file, so a veto costs nothing to undo
    // there.
    for (tsModule* module : modules) {
        if (!module->CanOpenProject(this, path)) {
            result = tsPROJECT_OPEN_REFUSED;
            return false;
        }
    }

    wxString workingCopy;
    tsProjectManager* manager = tsProjectManager::Get();
    // A working copy is noted only if it differs from the project's path; elsewhere an empty
    // m_workingCopyPath means that the file is edited in place. It is set before the storage call,
    // so that the storage can find it.
    if (manager && manager->GetTempEditLocation(path, workingCopy) && !workingCopy.empty() &&
        workingCopy != path)
        m_workingCopyPath = workingCopy;

    if (!m_storage) {
        wxLogError(wxT("tsProject::Open - no storage for %s"), path);
        return false;
    }
    if (!m_storage->OpenProjectFile(tsProjectManager::Get(), this, path, result))
        return false;

    // The storage is given the path as an argument. The project takes the name and the loaded
    // state after the load has succeeded.
    SetLoaded(true);
    SetFilename(path);

    for (tsModule* module : modules) {
        if (!module->OnProjectOpened(this, path))
            return false;
    }

    if (!m_workingCopyPath.empty() && manager) {
        // Records which working copy belongs to which original, keyed by the original name, and
        // writes the registry out at once. Close removes the entry again.
        manager->GetAutoSaveRegistry().AddRelocated(m_filename, m_workingCopyPath);
        manager->GetAutoSaveRegistry().Save(manager->GetConfig());
    }

    wxWindow* workspace = manager ? manager->GetWorkspace() : nullptr;
    // Freezing avoids repainting while the trees and windows are filled. It must be paired with
    // Thaw, which is why the loop below breaks out instead of returning.
    if (workspace)
        workspace->Freeze();
    ShowInWorkspace();
    bool shown = true;
    for (tsModule* module : modules) {
        if (!module->OnProjectShown(this, path)) {
            shown = false;
            break;
        }
    }
    if (workspace)
        workspace->Thaw();
    return shown;
}

bool tsProject::CreateNew(const wxString& path, int flags)
{
    // Set before the lock is requested and before the storage runs, unlike in Open, because here
    // no existing content has to be read first.
    SetFilename(path);
    tsProjectManager* manager = tsProjectManager::Get();
    // The lock is taken before modules are told or a file is created, so a project held elsewhere
    // stops here.
    if (manager && manager->GetUseLockFiles() && !manager->AcquireLock(this, path))
        return false;

    tsModuleList& modules = tsModule::GetModules();
    for (tsModule* module : modules)
        module->OnProjectOpening(this);

    wxString workingCopy;
    if (manager && manager->GetTempEditLocation(path, workingCopy) && !workingCopy.empty() &&
        workingCopy != path)
        m_workingCopyPath = workingCopy;

    if (!m_storage) {
        wxLogError(wxT("tsProject::CreateNew - no storage for %s"), path);
        return false;
    }
    if (!m_storage->CreateProjectFile(tsProjectManager::Get(), this, path, flags))
        return false;

    for (tsModule* module : modules) {
        if (!module->OnProjectCreated(this, path))
            return false;
    }

    // Both hooks run after the storage and the modules have accepted the project and before it is
    // shown, so documents they add appear in the navigator.
    OnNewProject();
    OnNewProjectReady();

    if (manager) {
        manager->AddToNavigator(m_projectRoot, manager->GetRootDocument());
        if (manager->GetFrameContainer(manager->GetMainFrame()))
            manager->ShowDocumentInMainFrame(m_projectRoot, true);
        // Expansion is skipped for a root without children.
        if (m_projectRoot && !m_projectRoot->GetChildren().empty())
            manager->ExpandNavigatorItem(m_projectRoot, 1);
    }

    for (tsModule* module : modules) {
        if (!module->OnProjectCreatedShown(this, path))
            return false;
    }

    if (!m_workingCopyPath.empty() && manager) {
        manager->GetAutoSaveRegistry().AddRelocated(m_filename, m_workingCopyPath);
        manager->GetAutoSaveRegistry().Save(manager->GetConfig());
    }
    return true;
}

// True also when there is nothing to show, as without a manager or for a project that is not
// listed; those cases are not failures.
bool tsProject::ShowInWorkspace()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager || !manager->IsProjectListed(this))
        return true;
    manager->AddToNavigator(m_projectRoot, manager->GetRootDocument());
    if (manager->GetMainFrame() && manager->GetFrameContainer(manager->GetMainFrame()))
        manager->ShowDocumentInMainFrame(m_projectRoot, true);
    manager->ExpandNavigatorItem(m_projectRoot, 1);
    return true;
}

bool tsProject::Compact(wxUint64& sizeBefore, wxUint64& sizeAfter)
{
    sizeBefore = 0;
    sizeAfter = 0;
    // Measures the working copy when there is one, otherwise the project file. A file whose size
    // cannot be read counts as 0.
    const wxString measured = m_workingCopyPath.empty() ? m_filename : m_workingCopyPath;
    const auto sizeOf = [&measured]() -> wxUint64 {
        const wxULongLong size = wxFileName::GetSize(measured);
        return size == wxInvalidSize ? 0 : size.GetValue();
    };
    // Taken before pending changes are saved, so the difference from sizeAfter includes whatever
    // that save added.
    sizeBefore = sizeOf();
    // The busy cursor needs a display; batch runs have none.
    std::unique_ptr<wxBusyCursor> busy;
    if (wxDynamicCast(wxApp::GetInstance(), wxApp))
        busy = std::make_unique<wxBusyCursor>();
    if (!m_storage)
        return false;
    if (AreDocumentsModified() || IsIndexModified())
        Save(1);
    const bool compacted = m_storage->Compact(tsProjectManager::Get(), this);
    sizeAfter = sizeOf();
    return compacted;
}

bool tsProject::GetProperties(wxVariantArray& properties)
{
    // The id counter is stored with the project, so ids handed out after a reload carry on from
    // the ones already used.
    properties.Add(wxVariant(static_cast<long>(m_nextId), wxT("name_counter")));
    properties.Add(wxVariant(m_htmlPath, wxT("html_path")));
    properties.Add(wxVariant(m_title, wxT("title")));
    properties.Add(wxVariant(m_author, wxT("author")));
    properties.Add(wxVariant(m_description, wxT("description")));
    properties.Add(wxVariant(static_cast<long>(CountDocuments()), wxT("doc_count")));
    for (tsModule* module : tsModule::GetModules())
        module->SaveProjectProperties(this, properties);
    return true;
}

// Loads one stored property. The project's own names are matched first, and other names are
// offered to the modules until one accepts. False means that nobody knew the property.
bool tsProject::SetProperty(const wxVariant& property)
{
    const wxString name = property.GetName();
    // Written for information only: the count is worked out from the trees, so it is accepted and
    // dropped.
    if (name == wxT("doc_count"))
        return true;
    if (name == wxT("name_counter")) {
        long value = 0;
        // Text that is not a number leaves the counter as it was, and the property still counts as
        // handled.
        if (VariantLong(property, value))
            m_nextId = static_cast<int>(value);
        return true;
    }
    if (name == wxT("html_path")) {
        m_htmlPath = VariantText(property);
        return true;
    }
    if (name == wxT("title")) {
        m_title = VariantText(property);
        return true;
    }
    if (name == wxT("author")) {
        m_author = VariantText(property);
        return true;
    }
    if (name == wxT("description")) {
        m_description = VariantText(property);
        return true;
    }
    for (tsModule* module : tsModule::GetModules()) {
        if (module->LoadProjectProperty(this, property))
            return true;
    }
    return false;
}

bool tsProject::SaveIfModified(bool ask)
{
    // The storage does the work. This call and the other save calls here give false when the
    // project has no storage.
    return m_storage && m_storage->SaveProjectIfModified(tsProjectManager::Get(), this, ask);
}

bool tsProject::Save(int flags)
{
    return m_storage && m_storage->SaveProject(tsProjectManager::Get(), this, flags);
}

bool tsProject::SaveAs()
{
    return m_storage && m_storage->SaveProjectAs(tsProjectManager::Get(), this);
}

bool tsProject::SaveMemo()
{
    return m_storage && m_storage->SaveMemo(this);
}

bool tsProject::RevertChanges()
{
    return m_storage && m_storage->RevertProject(tsProjectManager::Get(), this);
}

// Asks what to do with unsaved work but saves nothing itself. It adjusts the modified flags so
// that SaveDocuments, called next by Close, picks up just what the user kept. False means that the
// user cancelled.
bool tsProject::QuerySaveDocuments()
{
    tsProjectManager* manager = tsProjectManager::Get();
    const bool promptSetting = !manager || manager->GetPromptToSaveDocuments();
    tsDocumentList documents;
    // With the general setting on, every modified document is listed; with it off, only those that
    // ask for a prompt themselves.
    GetModifiedDocuments(documents, !promptSetting);

    // When the storage saves documents together with the index they cannot be chosen singly, so
    // the simple question further down is used.
    if (!documents.empty() && !(m_storage && m_storage->SavesWithIndex())) {
        // The root stands for the index in the dialog. A modified index and modified documents A
        // and B give the list root, A, B.
        if (promptSetting && IsIndexModified() && m_projectRoot)
            documents.insert(documents.begin(), m_projectRoot);
        std::vector<bool> ticked;
        bool alwaysSave = false;
        const int answer = tsSaveDocumentsDialog::Ask(manager ? manager->GetMainFrame() : nullptr, documents,
                                                      !promptSetting, ticked, alwaysSave);
        // Guards the indexing below: if the dialog returned fewer ticks than documents, the rest
        // count as not ticked. Three documents with ticks {true} become {true, false, false}.
        ticked.resize(documents.size(), false);
        if (answer == wxID_CANCEL)
            return false;
        if (answer != wxID_SAVE) {
            for (tsDocument* document : documents) {
                // The root is left out because the index is not undone through its flag;
                // RevertChanges deals with it.
                if (document != m_projectRoot)
                    document->SetModified(false);
            }
            RevertChanges();
            return true;
        }
        for (size_t i = 0; i < documents.size(); ++i) {
            tsDocument* document = documents[i];
            if (ticked[i]) {
                // The choice to save without asking is kept on the document's template, so it
                // applies to other documents of that template too.
                if (alwaysSave && document != m_projectRoot && document->GetDocumentTemplate())
                    document->GetDocumentTemplate()->SetPromptToSave(false);
            } else if (document == m_projectRoot) {
                RevertChanges();
            } else {
                // Clearing the flag is how an unticked document is passed over by the save that
                // follows. Its content in memory is not restored.
                document->SetModified(false);
            }
        }
        return true;
    }

    if (IsIndexModified()) {
        const int answer = tsProjectManager::Prompt(
            wxString::Format(_("Do you want to save changes to %s?"), m_filename),
            tsProjectManager::AppDisplayName(), wxYES_NO | wxCANCEL | wxICON_QUESTION, TopWindow());
        if (answer == wxCANCEL)
            return false;
        if (answer == wxNO) {
            tsDocumentList modified;
            // Collects all modified documents, not just those that ask for a prompt, since the
            // answer No covers the whole project.
            GetModifiedDocuments(modified, false);
            for (tsDocument* document : modified)
                document->SetModified(false);
            RevertChanges();
        }
    }
    return true;
}

// The working copy may be older than the original when the original changed after the project
// was opened (a synchronising folder still catching up); the user decides which one wins.
bool tsProject::ConflictAllowsClose()
{
    if (m_readOnly || m_workingCopyPath.empty() || !wxFileExists(m_filename))
        return true;
    const wxDateTime modified = wxFileName(m_filename).GetModificationTime();
    if (!modified.IsValid())
        return true;
    const wxInt64 current = modified.GetValue().GetValue();
    tsProjectManager* manager = tsProjectManager::Get();
    // Asks just when the original is newer than at opening. Opened at 1000 and now 1000 or 900,
    // there is no question; now 1500, there is one, unless the manager copies back on save or
    // auto-save, which would itself change the original's time.
    if (current == m_openedFileTime || (manager && manager->SyncTempEditOnSave()) ||
        (manager && manager->SyncTempEditOnAutoSave()) || !(m_openedFileTime < current))
        return true;

    const wxString message = wxString::Format(
        _("The original file has been updated since you started editing the project.\nThis may be because "
          "the file hadn't finished synchronising when you opened it.\n\nDo you really want to close the "
          "project and overwrite the original file?\n\nPress Yes to overwrite the original file, No to close "
          "without saving your recent edits, or Cancel to return to Quobe.\n\nIf you press Cancel, you can "
          "use Save As to save your changes to a different location.\n\nIf you press No, the project will "
          "close and any changes will remain in this file:\n\n\"%s\""),
        m_workingCopyPath);
    const int answer = tsProjectManager::Prompt(message, tsProjectManager::AppDisplayName(),
                                                wxYES_NO | wxCANCEL | wxICON_QUESTION,
                                                manager ? manager->GetMainFrame() : nullptr);
    if (answer == wxCANCEL)
        return false;
    if (answer == wxNO) {
        // From here on the project is its working copy, and the original file is left as it is.
        // Close has to remember the old name by itself.
        m_filename = m_workingCopyPath;
        m_workingCopyPath.clear();
    }
    return true;
}

// On success the project is deleted, so the caller must not use the pointer after true. With
// force, nothing is asked or saved, but modules can still refuse and a file conflict is still put
// to the user.
bool tsProject::Close(bool force)
{
    tsModuleList& modules = tsModule::GetModules();
    // Asked before any question or save, so a refusing module leaves the project as it was.
    for (tsModule* module : modules) {
        if (!module->CanCloseProject(this))
            return false;
    }
    // The question must come first, because it clears the flags of the documents that
    // SaveDocuments is to pass over.
    if (!force && (!QuerySaveDocuments() || !SaveDocuments(1)))
        return false;

    {
        ClosingProjectFlag closingFlag;
        // A failed save keeps the project open, and its lock with it, so that no second opening
        // can take the file meanwhile.
        if (!force && !SaveIfModified(false))
            return false;

        // Both values are taken before ConflictAllowsClose, which may rename the project to its
        // working copy and clear that path. The registry entry was made under the original name.
        const wxString originalPath = m_filename;
        const bool hadWorkingCopy = !m_workingCopyPath.empty();
        if (!ConflictAllowsClose())
            return false;

        tsProjectManager* manager = tsProjectManager::Get();
        if (manager) {
            tsAutoSaveRegistry& registry = manager->GetAutoSaveRegistry();
            if (hadWorkingCopy)
                registry.RemoveRelocated(originalPath, false);
            const bool removed = registry.RemoveAutoSaved(m_filename, false);
            // The registry is written out once, and just when an entry may have gone; the calls
            // above pass false and leave the writing to this line.
            if (removed || hadWorkingCopy)
                registry.Save(manager->GetConfig());
        }

        // The modules' last look at the project with its views and documents still in place.
        for (tsModule* module : modules)
            module->OnProjectClosing(this);

        if (m_commandProcessor && (!manager || manager->GetUndoableStructureEdits()))
            m_commandProcessor->ClearCommands();

        // Views, then documents, then the file, then the roots: a view needs its document, and the
        // storage closes while the roots are still there.
        CloseAllViews();
        DeleteProjectDocuments();
        DeleteDataDocuments();

        if (m_storage)
            m_storage->CloseProjectFile(tsProjectManager::Get(), this);

        DeleteRoots();
        SetLoaded(false);

        for (tsModule* module : modules) {
            if (!module->OnProjectClosed(this))
                return false;
        }

        // A session id shows that this project holds a lock; without one, a lock file beside the
        // project belongs to somebody else and is left alone.
        if (!m_lock.m_sessionId.empty() && tsLockInfo::LockFileExists(m_filename, wxT("lock")))
            if (manager)
                manager->RemoveLock(this, m_filename);
    }

    // The scope above has ended, so the closing mark is already off. Nothing below may touch a
    // member; it works through the manager alone.
    delete this;
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        manager->RefreshViewsAndTitle();
        tsDocument* root = manager->GetRootDocument();
        // When the last project has gone, the main frame would be empty, so the manager's root
        // document is shown instead.
        if (manager->GetProjects().empty() && root && !manager->GetMultiDocumentMode())
            manager->ShowDocumentInMainFrame(root, true);
        manager->SetCurrentProject(nullptr);
    }
    return true;
}

// Saves a document before its children and stops at the first failure. Documents saved by then
// stay saved and unmarked, so a later attempt continues with the rest.
bool tsProject::SaveModifiedInTree(tsDocument* document, int flags)
{
    if (!document)
        return true;
    // With tsSAVE_UNASKED in flags a document is saved whether or not it is marked as modified.
    if ((!m_readOnly && document->IsModified()) || (flags & tsSAVE_UNASKED)) {
        if (!document->Save(flags))
            return false;
        document->SetModified(false);
    }
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children) {
        if (!SaveModifiedInTree(child, flags))
            return false;
    }
    return true;
}

bool tsProject::SaveDocuments(int flags)
{
    // Nothing to do when no document changed, or when the storage writes the documents as part of
    // saving the index.
    if (!m_documentsModified || (m_storage && m_storage->SavesWithIndex()))
        return true;
    if (!SaveModifiedInTree(m_projectRoot, flags))
        return false;
    // Cleared after the whole tree has been saved; a failure leaves it set, so the project still
    // counts as changed.
    m_documentsModified = false;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RefreshViewsAndTitle();
    return true;
}

bool tsProject::ResaveTree(tsDocument* document)
{
    if (m_readOnly)
        return false;
    // Null stands for the whole project.
    if (!document)
        document = m_projectRoot;
    if (!document)
        return false;
    if (document->HasStoredContent()) {
        // Remembered so that resaving a large project does not leave every document's content in
        // memory.
        const bool wasLoaded = document->IsLoaded();
        if (!wasLoaded && document->LoadContent())
            document->SetLoaded(true);
        // Marked as modified because the aim is to write the document again even though nothing
        // changed in it.
        document->SetModified(true);
        const bool saved = document->Save(tsSAVE_NO_PROMPT);
        // Unloads just what was loaded here, and not if a view has come to depend on the content.
        if (!wasLoaded && !document->HasView() && document->IsLoaded()) {
            document->UnloadContent();
            document->SetLoaded(false);
        }
        if (!saved)
            return false;
    }
    const tsDocumentList children = document->GetChildren();
    for (tsDocument* child : children)
        ResaveTree(child);
    return true;
}

bool tsProject::ResaveAll()
{
    if (m_readOnly)
        return false;
    ResaveTree(m_projectRoot);
    // The index is marked after the documents have been rewritten and before Save, so that it is
    // written too. The display is not refreshed for this passing state.
    SetModified(true, false);
    return Save(0);
}

bool tsProject::ShowProjectInfo(wxWindow* parent)
{
    const wxString message = _("Project name: ") + GetName() + wxT("\n") + _("Filename: ") + m_filename;
    tsProjectManager::Prompt(message, _("Project Properties"), wxOK | wxICON_INFORMATION, parent);
    return true;
}

tsDocument* tsProject::FindDocumentByFilename(tsDocument* document, const wxString& fileName) const
{
    if (!document)
        return nullptr;
    // The comparison ignores case, and the document itself is tested before its children, so the
    // match nearest the top of a branch wins.
    if (document->GetFilename().CmpNoCase(fileName) == 0)
        return document;
    for (tsDocument* child : document->GetChildren()) {
        if (tsDocument* found = FindDocumentByFilename(child, fileName))
            return found;
    }
    return nullptr;
}

tsDocument* tsProject::FindDocumentByFilename(const wxString& fileName) const
{
    return m_projectRoot ? FindDocumentByFilename(m_projectRoot, fileName) : nullptr;
}

// Without recursive, the search covers the starting document at depth 0 and its direct children at
// depth 1; a child does not pass the search on. Titles are compared without regard to case.
tsDocument* tsProject::FindDocumentByTitle(int depth, tsDocument* document, const wxString& title,
                                           bool recursive) const
{
    if (!document)
        return nullptr;
    if (document->GetTitle().CmpNoCase(title) == 0)
        return document;
    if (!recursive && depth == 1)
        return nullptr;
    for (tsDocument* child : document->GetChildren()) {
        if (tsDocument* found = FindDocumentByTitle(depth + 1, child, title, recursive))
            return found;
    }
    return nullptr;
}

tsDocument* tsProject::FindDocumentByTitle(const wxString& title, bool recursive) const
{
    return FindDocumentByTitle(0, m_projectRoot, title, recursive);
}

tsDocument* tsProject::FindDocumentById(int id) const
{
    // The manager's search is used when there is one, limited to this project's tree; otherwise
    // the tree is walked here.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return m_projectRoot ? manager->FindDocumentById(id, m_projectRoot) : nullptr;
    return FindInTree(m_projectRoot, id);
}

bool tsProject::GetModifiedDocuments(tsDocumentList& documents, bool promptingOnly) const
{
    // Appends to the list without clearing it, parents before children. Documents without stored
    // content are left out even if they are marked, since they have nothing to save.
    PreOrder(m_projectRoot, [&](tsDocument* document) {
        if (document->HasStoredContent() && document->IsModified() &&
            (!promptingOnly || document->WantsSavePrompt()))
            documents.push_back(document);
    });
    return true;
}

void tsProject::AddAddedObject(const wxString& text)
{
    m_addedObjects.Add(text);
}

void tsProject::RemoveAddedObject(const wxString& text)
{
    // The match is case-sensitive and just the first one goes, so an entry added twice has to be
    // removed twice.
    const int index = m_addedObjects.Index(text, true);
    if (index != wxNOT_FOUND)
        m_addedObjects.RemoveAt(static_cast<size_t>(index));
}

void tsProject::AddDeletedObject(const wxString& text)
{
    // Kept in lower case, and RemoveDeletedObject lowers its argument to match: an entry added as
    // "AB12" is found again as "ab12" or "Ab12".
    m_deletedObjects.Add(text.Lower());
}

void tsProject::RemoveDeletedObject(const wxString& text)
{
    const int index = m_deletedObjects.Index(text.Lower(), true);
    if (index != wxNOT_FOUND)
        m_deletedObjects.RemoveAt(static_cast<size_t>(index));
}

bool tsProject::PurgeDeletedObjects(const tsObjectIdFilter* filter)
{
    return m_storage && m_storage->PurgeDeletedObjects(this, filter);
}

void tsProject::RefreshProjectDisplay()
{
    if (!m_projectRoot)
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    // The navigator entry, the root's view and the frame title each exist independently, so each
    // is refreshed just when it is there.
    if (tsProjectNavigatorTree* navigator = manager ? manager->GetNavigator() : nullptr)
        navigator->RefreshDocument(m_projectRoot);
    if (tsView* view = m_projectRoot->GetView()) {
        view->UpdateHeader();
        if (manager && manager->GetFrameTitles()) {
            // A docked view shares the main frame, so its title goes there; an undocked one has a
            // frame of its own.
            wxWindow* frame = view->IsDocked() ? manager->GetMainFrame() : view->GetUndockedFrame();
            if (frame)
                frame->SetLabel(manager->GetFrameTitle(m_projectRoot));
        }
    }
    if (manager)
        manager->RefreshViewsAndTitle();
}

void tsProject::GetDocumentIds(wxArrayInt& ids) const
{
    PreOrder(m_projectRoot, [&ids](tsDocument* document) { ids.Add(document->GetId()); });
}

wxString tsProject::GetName() const
{
    // An explicit title wins. Otherwise the name is the file name without folder and last
    // extension: "/docs/plan.v2.abc" gives "plan.v2".
    if (!m_title.empty())
        return m_title;
    const size_t separator = LastSeparator(m_filename);
    wxString name = separator == wxString::npos ? m_filename : m_filename.substr(separator + 1);
    const size_t dot = name.rfind(wxT('.'));
    if (dot != wxString::npos)
        name.erase(dot);
    return name;
}

bool tsProject::IsIndexModified() const
{
    // Where one save writes both, changed documents make the index count as changed, so that
    // callers testing just this still trigger the save.
    if (m_storage && m_storage->SavesWithIndex())
        return m_indexModified || m_documentsModified;
    return m_indexModified;
}

// Sets the index flag alone. The change time moves when something is marked as changed and is kept
// when the flag is cleared, so it still tells when the last change was made.
void tsProject::SetModified(bool modified, bool refresh)
{
    if (modified)
        m_changeTime = LocalSecondsNow();
    m_indexModified = modified;
    if (refresh)
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->RefreshViewsAndTitle();
}

void tsProject::SetDocumentsModified(bool modified, bool refresh)
{
    if (modified)
        m_changeTime = LocalSecondsNow();
    m_documentsModified = modified;
    if (refresh)
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->RefreshViewsAndTitle();
}

void tsProject::SetAllModified(bool modified, bool refresh)
{
    if (modified)
        m_changeTime = LocalSecondsNow();
    m_indexModified = modified;
    m_documentsModified = modified;
    if (refresh)
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->RefreshViewsAndTitle();
}

// Corrects the project's flag after documents have been saved or unmarked singly. True means that
// the flag was cleared by this call; false covers both "was not set" and "still needed".
bool tsProject::RecheckDocumentsModified()
{
    if (!m_documentsModified)
        return false;
    bool anyModified = false;
    PreOrder(m_projectRoot, [&anyModified](tsDocument* document) {
        if (document->HasStoredContent() && document->IsModified())
            anyModified = true;
    });
    if (anyModified)
        return false;
    m_documentsModified = false;
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RefreshViewsAndTitle();
    return true;
}

bool tsProject::StorageSavesWithIndex() const
{
    return m_storage && m_storage->SavesWithIndex();
}

tsStorageContext& tsProject::CreateStorageContext(tsStorageContext& context, int kind)
{
    // Overwrites the caller's context in either case, so nothing from an earlier use remains, and
    // returns that same object.
    if (m_storage)
        context = m_storage->CreateContext(this, kind);
    else
        context = tsStorageContext();
    return context;
}

void tsProject::SetReadOnly(bool readOnly)
{
    // Modules are told of real changes only; setting the same value again is silent.
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    for (tsModule* module : tsModule::GetModules())
        module->OnReadOnlyChanged(this, readOnly);
}

wxString tsProject::GetDataFolder() const
{
    const size_t separator = LastSeparator(m_filename);
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->UsesSeparateDataFolder()) {
        const size_t dot = m_filename.rfind(wxT('.'));
        // A dot counts as an extension only behind the last separator. "/a/proj.x" gives
        // "/a/proj.dat", while in "/a/b.c/proj" the dot belongs to a folder and the result is
        // "/a/b.c/proj.dat".
        const bool hasExtension = dot != wxString::npos && (separator == wxString::npos || dot > separator);
        return (hasExtension ? m_filename.substr(0, dot) : m_filename) + wxT(".dat");
    }
    // Without a separate data folder it is the folder of the project file, with no separator at
    // the end; a bare file name gives an empty string.
    return separator == wxString::npos ? wxString() : m_filename.substr(0, separator);
}

wxString tsProject::GetAbsolutePath(const wxString& path) const
{
    // Empty and absolute paths come back unchanged; the rest are taken relative to the data
    // folder, with "." and ".." resolved.
    if (path.empty() || wxFileName(path).IsAbsolute())
        return path;
    wxFileName full(GetDataFolder() + wxFileName::GetPathSeparator() + path);
    full.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return full.GetFullPath();
}

wxString tsProject::MakeUniqueFilename(const wxString& prefix, const wxString& extension)
{
    const wxString folder = GetDataFolder();
    wxString name;
    // Each try takes a new id, and ids of names already present are used up. Prefix "img", id 7
    // and extension "png" give "img0007.png". The name comes back without its folder and no file
    // is created, so uniqueness against later calls comes from the id.
    do {
        name = prefix + NextIdString() + wxT(".") + extension;
    } while (wxFileExists(folder + wxFileName::GetPathSeparator() + name));
    return name;
}

wxString tsProject::MakeHtmlFilename(const wxString& prefix, const wxString& extension)
{
    // Unlike MakeUniqueFilename this does not look at the disk; names differ because the page
    // counter goes up with each call.
    return prefix + NextHtmlNumberString() + wxT(".") + extension;
}

wxString tsProject::NextIdString()
{
    return PadId(TakeNextId());
}

wxString tsProject::NextHtmlNumberString()
{
    // Raised before use, so the counter holds the last number given out; starting from 0, the
    // first page is "0001".
    return PadId(++m_htmlPageNumber);
}

// Counts both roots as well as what is below them, so a project with empty trees gives 2 and one
// without trees gives 0.
int tsProject::CountDocuments() const
{
    int count = 0;
    if (m_dataRoot)
        CountDocumentTree(m_dataRoot, count);
    if (m_projectRoot)
        CountDocumentTree(m_projectRoot, count);
    return count;
}

void tsProject::CountDocumentTree(const tsDocument* document, int& count) const
{
    ++count;
    for (const tsDocument* child : document->GetChildren())
        CountDocumentTree(child, count);
}

// Takes the children out and puts them back in order by insertion. Without all, children that
// accept children themselves stay where they are and the others are placed among them. False means
// that there was nothing to sort.
bool tsProject::SortChildren(tsDocument* folder, bool all, bool ascending)
{
    if (!folder || folder->GetChildren().empty())
        return false;
    SetNumberedNameSortMode(1);

    tsDocumentList taken;
    // A copy, because RemoveChild changes the folder's own list while it is being walked.
    const tsDocumentList children = folder->GetChildren();
    for (tsDocument* child : children) {
        if (all || !child->AcceptsChildren()) {
            // The navigator entry goes before the child leaves its folder, and the entries are
            // added again for the whole folder at the end.
            if (tsProjectManager* manager = tsProjectManager::Get())
                manager->RemoveFromNavigator(child);
            folder->RemoveChild(child);
            taken.push_back(child);
        }
    }

    for (tsDocument* child : taken) {
        const wxString title = child->GetDisplayTitle();
        tsDocument* before = nullptr;
        for (tsDocument* sibling : folder->GetChildren()) {
            const int order = CompareNumberedNames(sibling->GetDisplayTitle(), title);
            // Finds the first sibling that belongs after the child. The test is strict, so
            // children with equal titles keep their earlier order. Ascending, C, A, B grow as C,
            // then A C, then A B C; before stays null when none follows.
            if (ascending ? order > 0 : order < 0) {
                before = sibling;
                break;
            }
        }
        folder->AddChild(child, before);
    }

    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->AddToNavigator(folder, folder->GetParent());
    if (!taken.empty())
        SetAllModified(true, true);
    return true;
}

// Null when no template has that type or the template makes no document. The document is not
// attached to a tree, so the caller has to place it or delete it.
tsDocument* tsProject::CreateDocumentOfType(const wxString& typeName)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocumentTemplate* docTemplate = nullptr;
    if (manager)
        docTemplate = manager->FindDocumentTemplateByTypeName(typeName, this);
    else if (tsProjectTemplate* projectTemplate = GetProjectTemplate())
        docTemplate = projectTemplate->FindDocumentTemplateByType(typeName);
    if (!docTemplate)
        return nullptr;
    tsDocument* document = docTemplate->CreateDocument();
    if (document) {
        document->SetTypeName(docTemplate->GetTypeName());
        // No id is drawn from the project's counter here; the document carries 0 until it is given
        // one.
        document->SetId(0);
    }
    return document;
}

void tsProject::OnIndexWritten()
{
    // In milliseconds of local time, unlike the seconds of LocalSecondsNow, so the two cannot be
    // compared directly.
    m_indexWriteTime = wxGetLocalTimeMillis().GetValue();
    m_indexWritten = true;
}

void tsProject::SetStorage(tsProjectStorage* storage)
{
    // The project owns its storage. Without this test, setting the current one again would delete
    // it and keep a dangling pointer.
    if (storage == m_storage)
        return;
    delete m_storage;
    m_storage = storage;
}

void tsProject::AddStorageHandler(tsProjectStorageHandler* handler)
{
    // Passed to a static function, so the handler is registered for the program as a whole and not
    // for this project alone.
    tsProjectStorageHandler::AddHandler(handler);
}
