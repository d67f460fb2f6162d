/*
 * Carries the calls of documents, views and frames to the project manager, which is looked up
 * again on each call because it may not exist yet or may be gone already. Where there is no
 * manager a function falls back to an answer that lets the caller go on: null, false, zero or
 * empty, and true where a refusal would block the caller. The navigator calls share Navigator()
 * and OwnNavigatorItem(), which fold the missing manager, tree or entry into one null test. A few
 * values live here: the replacement for closing views, the root document, the keep-loaded flag and
 * a project number. Nothing here takes a lock around them.
 */
#include "framework/FrameworkLinks.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFrame.h"
#include "framework/tsHeaderWindow.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "framework/tsSaveDocumentDialog.h"
#include "framework/tsTreeCtrl.h"
#include "framework/tsView.h"
#include "framework/tsViewContainerWindow.h"
#include "framework/tsWorkspace.h"
#include "framework/wxTagEditorDialog.h"
#include "framework/wxTagManager.h"

#include <wx/app.h>

#include <wx/intl.h>
#include <wx/window.h>

#include <algorithm>

namespace tsManagerLink {

namespace {
// While this is set it comes before the manager in CloseDocumentView, even when a manager exists.
CloseViewFunction g_closeViewFunction = nullptr;
} // namespace

tsProjectManager* Get()
{
    return tsProjectManager::Get();
}

int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    // With a manager the message goes through the instance; without one the static function is
    // used, which needs no instance, so a message can be shown before the manager is created and
    // after it is gone.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->ShowMessage(message, caption, style, parent);
    return tsProjectManager::ShowMessageBox(message, caption, style, parent);
}

void SetMessageFunction(MessageFunction function)
{
    // The function is handed to the class and not to an instance, so it can be set while there is
    // no manager.
    tsProjectManager::SetMessageFunction(function);
}

// Saving is the answer that loses nothing while there is no dialog to ask with.
int AskSaveDocument(tsDocument*, wxWindow*, bool& alwaysSave)
{
    // Written although nobody was asked, so that the caller neither reads an unset value nor takes
    // the answer for a lasting choice.
    alwaysSave = false;
    return wxID_SAVE;
}

// The replacement function is asked first and its answer is final. Otherwise the manager closes
// the view, and with neither of them nothing is closed and the answer is true, so that the
// caller's own closing is not held up.
bool CloseDocumentView(tsDocument* document, int flags)
{
    if (g_closeViewFunction)
        return g_closeViewFunction(document, flags);
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->CloseDocumentView(document, nullptr, flags) : true;
}

void ForgetInSearchResults(tsDocument* document)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveSearchResultsFor(document);
}

namespace {
// Null means either that there is no manager or that the manager has no navigator; callers need to
// test only this one pointer.
tsProjectNavigatorTree* Navigator()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetNavigator() : nullptr;
}

// The document's own entry: a link a copy of the document shares is not the copy's.
tsNavigatorItemTree* OwnNavigatorItem(const tsDocument* document)
{
    tsNavigatorItemTree* item = GetDocumentNavigatorItem(document);
    return item && item->GetDocument() == document ? item : nullptr;
}
} // namespace

// Adds the document and then, by recursion, its whole subtree. Each child is passed with its own
// parent, so the view of a document with three children is updated three times, once after each
// child. A null parent is passed on to the navigator as it is and leaves no view to update.
void AddToNavigator(tsDocument* document, tsDocument* parent)
{
    tsProjectNavigatorTree* navigator = Navigator();
    if (!navigator || !document)
        return;
    // The document gets its entry before its children do, because they are added with it as their
    // parent.
    navigator->AddDocument(document, parent);
    for (tsDocument* child : document->GetChildren())
        AddToNavigator(child, document);
    // A page shown for the parent lists its children: it is drawn again with the new one.
    if (tsView* view = parent ? parent->GetView() : nullptr)
        view->UpdateFromDocument(parent);
}

// Removes only the entry that belongs to this document. Unlike RemoveFromNavigator it does not
// itself walk the subtree to clear the children's pointers.
void ReleaseNavigatorData(tsDocument* document)
{
    tsNavigatorItemTree* item = OwnNavigatorItem(document);
    if (!item)
        return;
    if (tsProjectNavigatorTree* navigator = Navigator())
        navigator->RemoveItem(item);
}

void UpdateNavigatorItem(tsDocument* document)
{
    if (tsProjectNavigatorTree* navigator = Navigator())
        navigator->RefreshDocument(document);
}

// Nothing here ends the moving state by itself, so a caller that passes true has to pass false
// when the move is done, on its failure paths too.
void SetNavigatorMoving(bool moving)
{
    tsProjectNavigatorTree* navigator = Navigator();
    // A navigator may exist without a tree control, hence the second test.
    if (tsTreeCtrl* tree = navigator ? navigator->GetTreeCtrl() : nullptr)
        tree->SetMovingDocument(moving);
}

// The row's picture comes from the list's own images, by the document's icon name.
void UpdateSearchResult(tsDocument* document, const wxString& text, int)
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsSearchReportCtrl* list = manager ? manager->GetSearchReportCtrl() : nullptr;
    // A missing list gives -1 as well, so the test below covers both that and a document without a
    // row.
    const long row = list ? list->FindDocumentRow(document) : -1;
    if (row < 0)
        return;
    list->SetItemText(row, text);
    // The document is dereferenced only here, after a row was found for it. The image index passed
    // by the caller is not used.
    list->SetItemImage(row, list->GetNamedImages().GetImageIndex(document->GetIconName()));
}

// The address of the manager's own list: callers must not delete it, nor keep it longer than the
// manager lives.
wxNamedImageList* GetImageList()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? &manager->GetImageList() : nullptr;
}

// Without a manager only the project's own template can be asked.
tsDocumentTemplate* FindDocumentTemplateByTypeName(const wxString& typeName, tsProject* project)
{
    // With a manager its answer is final: when it finds nothing, the project's template is not
    // asked again here.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->FindDocumentTemplateByTypeName(typeName, project);
    tsProjectTemplate* projectTemplate = project ? project->GetProjectTemplate() : nullptr;
    return projectTemplate ? projectTemplate->FindDocumentTemplateByType(typeName) : nullptr;
}

wxString GetArtFileName(const wxString& artName)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetArtFileName(artName) : wxString();
}

wxString GetAppName()
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->GetAppName();
    // The application object is tested as well, since code can run without one; the name is then
    // empty.
    return wxAppConsole::GetInstance() ? wxAppConsole::GetInstance()->GetAppDisplayName() : wxString();
}

namespace {
// Read only while there is no manager, but kept all the same when one appears. The document is not
// owned here, so whoever sets it has to set null again before deleting it.
tsDocument* g_rootDocument = nullptr;
// Independent of the manager: it keeps its value until SetKeepDocumentsLoaded is called again.
bool g_keepDocumentsLoaded = false;
} // namespace

tsDocument* GetRootDocument()
{
    // The manager's root is returned even when it is null; the one set here does not step in for
    // it.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->GetRootDocument();
    return g_rootDocument;
}

void SetRootDocument(tsDocument* root)
{
    g_rootDocument = root;
}

bool GetKeepDocumentsLoaded()
{
    return g_keepDocumentsLoaded;
}

void SetKeepDocumentsLoaded(bool keep)
{
    g_keepDocumentsLoaded = keep;
}

wxString GetTypeName(int kind)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->GetTypeName(kind, false);
    // Only kind 5 has a word without a manager: GetTypeName(5) gives the translated "projects",
    // GetTypeName(3) an empty string.
    return kind == 5 ? wxString(_("projects")) : wxString();
}

tsDocument* GetActiveDocument()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetActiveDocument() : nullptr;
}

wxFrame* GetMainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

bool ShowsTitlesInFrames()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetFrameTitles();
}

wxString GetFrameTitle(tsDocument* document)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetFrameTitle(document) : wxString();
}

bool ShowsTagsInHeader(tsProject* project)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->ShowsTagsInHeader(project);
}

bool DockDocument(tsDocument* document)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->DockDocument(document);
}

bool UndockDocument(tsDocument* document)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->UndockDocument(document);
}

void AddView(tsView* view)
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        // Documents may announce a view that is open already; the test keeps it from being entered
        // a second time.
        if (!manager->IsViewOpen(view))
            manager->AddView(view);
    }
}

void RemoveView(tsView* view)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveView(view);
}

// The vector is returned by value, so a caller may close views while it walks the result. The
// pointers in it are not kept valid by that: a view closed on the way must not be touched through
// them again.
std::vector<tsView*> GetOpenViews()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetOpenViews() : tsView::GetViews();
}

// Allowed without a manager, whereas IsMultiDocumentMode answers false then. The two agree only
// while a manager exists, so one can't stand in for the other.
bool IsUndockingAllowed()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return !manager || manager->GetMultiDocumentMode();
}

void SetCloseViewFunction(CloseViewFunction function)
{
    g_closeViewFunction = function;
}

// Gives the same answer as GetOpenViews; a change to one of them belongs in the other too.
std::vector<tsView*> GetViews()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetOpenViews() : tsView::GetViews();
}

tsDocumentTemplate* FindDocumentTemplate(wxClassInfo* documentClass, tsProject* project)
{
    // As with the search by type name, the project's own template is consulted only when there is
    // no manager.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->FindDocumentTemplate(documentClass, project);
    tsProjectTemplate* projectTemplate = project ? project->GetProjectTemplate() : nullptr;
    return projectTemplate ? projectTemplate->FindDocumentTemplateByClass(documentClass) : nullptr;
}

// Without a manager the tree is walked here, a document before its children and the children in
// order. With root 1, its children 2 and 3, and 4 below 2, the ids are compared in the order 1, 2,
// 4, 3. Should an id occur twice, the first in that order is returned.
tsDocument* FindDocumentById(tsDocument* root, int id)
{
    if (!root)
        return nullptr;
    // With a manager the whole search is its own, so the recursion below runs only without one.
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->FindDocumentById(id, root);
    if (root->GetId() == id)
        return root;
    for (tsDocument* child : root->GetChildren()) {
        if (tsDocument* found = FindDocumentById(child, id))
            return found;
    }
    return nullptr;
}

void RefreshViewsAndTitle()
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RefreshViewsAndTitle();
}

bool GetTempEditLocation(const wxString& path, wxString& workingCopy)
{
    // Cleared first, so that the caller finds no earlier path in it when the answer is false.
    workingCopy.clear();
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetTempEditLocation(path, workingCopy);
}

bool UsesLockFiles()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetUseLockFiles();
}

bool AcquireLock(tsProject* project, const wxString& path)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Without a manager no locks are kept, so nothing stands in the way and the lock counts as
    // acquired. RemoveLock answers false in the same situation, because nothing was removed.
    return !manager || manager->AcquireLock(project, path);
}

bool IsNavigatorWindow(wxWindow* window)
{
    tsProjectNavigatorTree* navigator = Navigator();
    // The null test on the window matters: a navigator without a control would otherwise compare
    // equal to a null window.
    return window && navigator && navigator->GetControl() == window;
}

// Needs both the tree and a document; a null document leaves the present selection as it is.
void SelectInNavigator(tsDocument* document)
{
    tsProjectNavigatorTree* navigator = Navigator();
    tsTreeCtrl* tree = navigator ? navigator->GetTreeCtrl() : nullptr;
    if (!tree || !document)
        return;
    // The earlier state is remembered and put back instead of simply switching handling on, so
    // that a call made while handling is already suppressed does not end the suppression of its
    // caller.
    const bool suppressed = tree->IsSelectionHandlingSuppressed();
    tree->SetSelectionHandlingSuppressed(true);
    navigator->SelectDocument(document);
    tree->SetSelectionHandlingSuppressed(suppressed);
}

// Only a tsMultiDocumentContainerWindow can take the document. A null window or one of another
// class gives false and the manager is not called.
bool ShowDocument(tsDocument* document, wxWindow* containerWindow, bool activate)
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* top = containerWindow ? wxDynamicCast(containerWindow, tsMultiDocumentContainerWindow) : nullptr;
    return manager && top && manager->ShowDocument(document, top, activate);
}

int GetMaximumOpenTabs()
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Without a manager there is no setting to read, and 40 tabs are the limit.
    return manager ? manager->GetMaximumOpenTabs() : 40;
}

bool HasTabMenu()
{
    return true;
}

wxMenu* CreateTabMenu()
{
    return CreateTabContextMenu();
}

int GetHeaderStyle()
{
    return tsHEADER_EMBOSSED | tsHEADER_CENTRED | tsHEADER_SUNKEN_FRAME | tsHEADER_BOLD;
}

wxColour GetHeaderColour()
{
    return wxColour(140, 172, 179);
}

tsDocument* GetNavigatorSelection()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetNavigatorSelection(2) : nullptr;
}

bool GoToNextDocument(wxWindow* containerWindow)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->ShowNextDocument(containerWindow);
}

wxWindow* GetCentralWindow()
{
    return nullptr;
}

void StoreFrameGeometry(const wxRect&) {}

void SetSavedWindowState(int) {}

void RememberOpenProjects()
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RememberOpenProjects();
}

bool CloseAllProjects()
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Without a manager no projects are held open, so closing them counts as done and a shutdown
    // can go on.
    return !manager || manager->CloseAllProjects();
}

bool RemoveLock(tsProject* project, const wxString& path)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->RemoveLock(project, path);
}

namespace {
// Counts only the projects numbered without a manager. The manager has its own counter, and
// neither is carried over to the other.
int g_projectNumber = 1;
}

int TakeProjectNumber()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!manager)
        return g_projectNumber++;
    // The number is read before the counter moves on; the other way round the caller would get the
    // number of the following project. NextProjectName is called only to advance the counter, and
    // its result is dropped.
    const int number = manager->GetProjectCounter();
    manager->NextProjectName();
    return number;
}

int GetDefaultFileFormat()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetDefaultFileFormat() : 0;
}

bool UsesSeparateDataFolder()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->UsesSeparateDataFolder();
}

bool PromptsToSaveDocuments()
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Without a manager the answer is to prompt, so that a missing setting never stands for saving
    // or discarding unasked.
    return !manager || manager->GetPromptToSaveDocuments();
}

bool UsesProjectUndo()
{
    tsProjectManager* manager = tsProjectManager::Get();
    // On without a manager, like the prompt above and unlike the settings that answer false.
    return !manager || manager->GetUndoableStructureEdits();
}

void SetClosingProject(bool closing)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->SetClosing(closing);
}

bool SyncTempEditOnSave()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->SyncTempEditOnSave();
}

bool SyncTempEditOnAutoSave()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->SyncTempEditOnAutoSave();
}

bool IsProjectOpen(const tsProject* project)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // The cast only fits the pointer to the manager's parameter type, so that callers holding a
    // const project can ask.
    return manager && manager->IsProjectListed(const_cast<tsProject*>(project));
}

size_t GetOpenProjectCount()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetProjects().size() : 0;
}

tsProject* FindOpenProject(const wxString& path)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->FindOpenProject(path) : nullptr;
}

bool OpenProject(const wxString& path)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Only whether a project came back is passed on; a caller that needs the project itself can
    // get it from FindOpenProject.
    return manager && manager->OpenProject(path, false, false) != nullptr;
}

void RemoveProject(tsProject* project)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveProject(project);
}

tsProject* GetCurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetCurrentProject() : nullptr;
}

void SetCurrentProject(tsProject* project)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->SetCurrentProject(project);
}

void ForgetCurrentProject(tsProject* project)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ForgetCurrentProject(project);
}

void ShowDocumentInMainFrame(tsDocument* document)
{
    // The same request as ShowDocument(document, true), with the answer dropped.
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ShowDocumentInMainFrame(document, true);
}

bool OpenDocument(tsDocument* document, bool activate)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->OpenDocument(document, activate, nullptr);
}

bool IsMultiDocumentMode()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetMultiDocumentMode();
}

bool HasMainContainer()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->GetFrameContainer(manager->GetMainFrame());
}

// This overload shows the document in the main frame; the one taking a window shows it in that
// window's container.
bool ShowDocument(tsDocument* document, bool activate)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->ShowDocumentInMainFrame(document, activate);
}

void ExpandNavigatorItem(tsDocument* document)
{
    if (tsProjectNavigatorTree* navigator = Navigator())
        navigator->ExpandDocument(document, 1);
}

namespace {
// Only forgets the pointers, in the document and everything below it; no item is deleted here. The
// document must not be null.
void ClearNavigatorData(tsDocument* document)
{
    document->SetNavigatorData(nullptr);
    for (tsDocument* child : document->GetChildren())
        ClearNavigatorData(child);
}
} // namespace

void RemoveFromNavigator(tsDocument* document)
{
    if (!document)
        return;
    tsProjectNavigatorTree* navigator = Navigator();
    // The item is looked up from the document, so it has to be removed before the pointers are
    // cleared; otherwise the entry could no longer be found and would stay in the tree.
    if (tsNavigatorItemTree* item = OwnNavigatorItem(document); item && navigator)
        navigator->RemoveItem(item);
    // Runs even without a navigator, and when the item belongs to another document: the link is
    // then dropped and the other document's entry stays.
    ClearNavigatorData(document);
}

void UpdateDocumentListRow(tsDocument*, const wxString&, const wxString&) {}

wxWindow* GetWorkspaceWindow()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetWorkspace() : nullptr;
}

// Points into the manager, like GetImageList, and is valid only as long as the manager is.
tsAutoSaveRegistry* GetAutoSaveRegistry()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? &manager->GetAutoSaveRegistry() : nullptr;
}

void SaveAutoSaveRegistry()
{
    // Registry and configuration come from the same manager; without one nothing is written.
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->GetAutoSaveRegistry().Save(manager->GetConfig());
}

void ShutDownDocking()
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->GetDockingManager().UnInit();
}

void CloseAllViews()
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->CloseAllViews();
}

} // namespace tsManagerLink
