#pragma once

// The one object through which the framework reaches everything that lies outside a single
// project: the open projects and the root document above their trees, the project and document
// templates, the modules' settings, the configuration, the named images, the recently used files,
// the auto-save registry and every prompt the framework shows.

#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsSearchData.h"
#include "framework/wxNamedImageList.h"

#include <wx/arrstr.h>
#include <wx/aui/framemanager.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/fdrepdlg.h>
#include <wx/filehistory.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/list.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <functional>
#include <vector>

class tsContainerTabWindow;
class tsContainerWindow;
class tsDocument;
class tsDocumentTemplate;
class tsFrame;
class tsMultiDocumentContainerWindow;
class tsProject;
class tsProjectNavigatorTree;
class tsProjectTemplate;
class tsSearchReportCtrl;
class wxArtProvider;
class wxAuiDockArt;
class wxConfigBase;
class wxFrame;
class wxHtmlEasyPrinting;
class wxMenu;
class wxTagManager;
class wxTextCtrl;
class tsView;
class wxWindow;

WX_DECLARE_LIST(tsProjectTemplate, tsProjectTemplateList);

using tsProjectArray = std::vector<tsProject*>;

// States of the main window as kept in the settings.
enum tsWindowState
{
    tsWINDOW_NORMAL = 0,
    tsWINDOW_MAXIMISED = 1,
    tsWINDOW_MINIMISED = 2
};

class tsProjectManager : public wxObject
{
public:
    // Replaces the message box (tests, embedding); it answers as the message box would.
    using MessageFunction = int (*)(const wxString& message, const wxString& caption, long style,
                                    wxWindow* parent);

    tsProjectManager();
    ~tsProjectManager() override;

    tsProjectManager(const tsProjectManager&) = delete;
    tsProjectManager& operator=(const tsProjectManager&) = delete;

    // The process's manager; null before one is made and after it is destroyed.
    static tsProjectManager* Get();

    // Settings come from the configuration object when there is one, otherwise from
    // ReadSettingFallback. The Out forms answer whether the key was found and change the value
    // only then.
    bool ReadConfig(const wxString& key, bool& value) const;
    bool ReadConfigStringOut(const wxString& key, wxString& value) const;
    bool ReadConfigLongOut(const wxString& key, long& value) const;
    bool ReadConfigIntOut(const wxString& key, int& value) const;
    bool ReadConfigBool(const wxString& key, bool defaultValue) const;
    wxString ReadConfigString(const wxString& key, const wxString& defaultValue = wxString()) const;
    long ReadConfigLong(const wxString& key, long defaultValue) const;
    int ReadConfigInt(const wxString& key, int defaultValue) const;
    // Writing never goes to the fallback: false without a configuration object.
    bool WriteConfigBool(const wxString& key, bool value);
    bool WriteConfigString(const wxString& key, const wxString& value);
    bool WriteConfigLong(const wxString& key, long value);
    bool WriteConfigInt(const wxString& key, int value);
    // Only the fallback is asked, never the configuration object.
    wxVariant ReadSettingVariant(const wxString& key, const wxVariant& defaultValue) const;
    bool HasConfigEntry(const wxString& key) const;

    wxConfigBase* GetConfig() const { return m_config; }
    // The previous object is deleted when it was owned and differs from the new one.
    void SetConfig(wxConfigBase* config, bool owns = true);

    void AddTemporaryFile(const wxString& path);
    void DeleteTemporaryFiles();
    const wxArrayString& GetTemporaryFiles() const { return m_temporaryFiles; }

    // Set by the callers of an HTML run for its duration: 2 asks for the CSS form of the output, 4
    // and 8 ask documents to leave out their title heading.
    int GetHtmlOutputFlags() const { return m_htmlOutputFlags; }
    void SetHtmlOutputFlags(int flags) { m_htmlOutputFlags = flags; }

    // Appends the open projects in opening order; answers the array's size.
    size_t GetOpenProjects(tsProjectArray& projects) const;
    const tsProjectArray& GetProjects() const { return m_projects; }
    // Takes ownership: the template holds document kinds valid in every kind of project.
    void AddGlobalDocumentTemplate(tsDocumentTemplate* documentTemplate);
    tsProjectTemplate* GetGlobalProjectTemplate() const { return m_globalTemplate; }
    const tsProjectTemplateList& GetProjectTemplates() const { return m_projectTemplates; }
    wxString NextProjectName();
    void SetMultiDocumentMode(bool multiDocument);
    bool GetMultiDocumentMode() const { return m_multiDocumentMode; }
    // Both take ownership, deleting the previous object when it differs.
    void SetTabMenu(wxMenu* menu);
    wxMenu* GetTabMenu() const { return m_tabMenu; }
    void SetNavigator(tsProjectNavigatorTree* navigator);
    tsProjectNavigatorTree* GetNavigator() const { return m_navigator; }
    // Adds an item for the document under the parent's, then for each child in order; a page shown
    // for the parent lists its children, so it is drawn again.
    virtual void AddToNavigator(tsDocument* document, tsDocument* parent);
    // Expands the document's item and its descendants to the depth.
    virtual void ExpandNavigatorItem(tsDocument* document, int depth);
    // Deletes the document's own item (not a link a copy shares) and forgets the items of its
    // whole subtree.
    void RemoveFromNavigator(tsDocument* document);
    // Deletes the document's own item, leaving the subtree's alone.
    void ReleaseNavigatorItem(tsDocument* document);
    // Selects the document without the navigator reacting to its own selection.
    void SelectInNavigator(tsDocument* document);
    // Whether the window is the navigator's tree, which keeps the focus while documents open.
    bool IsNavigatorWindow(wxWindow* window) const;
    // While a document is moved by program, its entry going and coming back opens nothing.
    void SetNavigatorMoving(bool moving);
    // Tells every module before the change; nothing happens when the project is already current.
    void SetCurrentProject(tsProject* project);
    // A project going away stops being current without anybody being told.
    void ForgetCurrentProject(tsProject* project);
    wxFrame* GetFocusFrame() const;
    tsMultiDocumentContainerWindow* GetFrameWorkspace() const;
    tsContainerWindow* GetActiveContainer() const;

    // The frame's top container window; none for a frame that is not the framework's.
    virtual tsMultiDocumentContainerWindow* GetFrameContainer(wxFrame* frame) const;
    // Mode 1 answers the project root node above the selection.
    virtual tsDocument* GetNavigatorSelection(int mode) const;
    virtual tsDocument* GetActiveDocument() const;
    virtual tsDocument* GetDocumentOverride() const { return m_documentOverride; }
    // The override document when set and in the project (or no project is given), else the
    // navigator's selection.
    virtual tsDocument* GetCurrentDocument(tsProject* project = nullptr, int mode = 2) const;
    virtual void SetDocumentOverride(tsDocument* document) { m_documentOverride = document; }
    // The current document's project; else the only open project; else none.
    virtual tsProject* GetCurrentProject() const;
    virtual tsProject* GetContextProject() const;
    virtual tsDocument* GetRootDocument() const { return m_rootDocument; }
    virtual wxString GetAppName() const { return m_appName; }
    virtual wxString GetAppFolder() const { return m_appFolder; }
    virtual wxString GetVendorUrl() const { return m_vendorUrl; }
    virtual wxIcon GetAppIcon() const { return m_appIcon; }
    virtual wxString GetAppId() const { return m_appId; }
    virtual bool Init(const wxString& programFolder);
    virtual bool Shutdown();
    virtual bool SaveConfig(wxConfigBase* config);
    virtual bool LoadConfig(wxConfigBase* config);
    virtual bool LoadTemplateConfig(wxConfigBase* config);
    virtual bool SaveTemplateConfig(wxConfigBase* config);
    virtual wxFrame* GetMainFrame() const;

    // Goes to the first project template; without one it is logged and not added, and the
    // caller keeps it.
    virtual void AddDocumentTemplate(tsDocumentTemplate* documentTemplate);
    virtual tsDocumentTemplate* FindDocumentTemplate(wxClassInfo* documentClass,
                                                     tsProject* project = nullptr) const;
    virtual tsDocumentTemplate* FindDocumentTemplateByTypeName(const wxString& typeName,
                                                               tsProject* project = nullptr) const;
    virtual tsDocumentTemplate* FindDocumentTemplateByExtension(const wxString& extension,
                                                                tsProject* project = nullptr) const;
    virtual tsDocumentTemplate* FindDocumentTemplateByDescription(const wxString& description,
                                                                  tsProject* project = nullptr) const;
    // Takes ownership.
    virtual void AddProjectTemplate(tsProjectTemplate* projectTemplate);
    virtual tsProjectTemplate* FindProjectTemplate(wxClassInfo* projectClass) const;
    virtual tsProjectTemplate* FindProjectTemplateByName(const wxString& name) const;
    // The extension in any letter case.
    virtual tsProjectTemplate* FindProjectTemplateForExtension(const wxString& extension) const;
    virtual tsProjectTemplate* FindProjectTemplateByDescription(const wxString& description) const;
    virtual void DeleteTemplates();

    // Where a project in a synchronised folder is edited instead; the base never relocates.
    virtual bool GetTempEditLocation(const wxString& path, wxString& workingCopy);
    virtual bool SyncTempEditOnAutoSave() { return false; }
    virtual bool SyncTempEditOnSave() { return false; }

    // Lock files. CreateLock fills the project's lock record and writes the lock file only when
    // there is none: taking the lock is one step, so of two programs opening the file at once
    // exactly one gets it. AcquireLock answers whether the caller may go on opening the file;
    // RemoveLock deletes the lock file only while it still carries the project's session id.
    virtual bool CreateLock(tsProject* project, const wxString& path);
    virtual bool AcquireLock(tsProject* project, const wxString& path);
    virtual bool RemoveLock(tsProject* project, const wxString& path);
    // Whether the project may be written over its file: true while the lock file still carries the
    // project's session id (or locks are not used). When another program broke the lock, the user
    // is asked (when ask is set, No being the default); Yes takes the lock back. Without ask the
    // answer is false, so that an auto-save never writes into the other program's work.
    virtual bool ConfirmLockBeforeSave(tsProject* project, bool ask);

    // Backups beside the project file: the extension followed by "bak" (".bak" without one).
    virtual wxString GetBackupFilename(const wxString& path) const;
    // An empty backup path means the default name. True when a current backup exists afterwards.
    virtual bool BackupProject(const wxString& path, const wxString& backup = wxString(),
                               bool onlyIfNewer = true);
    // Offers the backup in place of a project file that could not be loaded; the replaced file is
    // kept with ".discarded" appended. True when the project loaded from the restored file.
    virtual bool RecoverFromBackup(tsProject* project, const wxString& path, bool unused, int& errorCode);

    // The timer's tick: auto-saves the modified projects whose storage auto-saves, once the
    // interval has passed since the last time; true when it had.
    virtual bool AutoSaveIfDue();
    // Auto-save is on and an open project has changes its storage auto-saves: the timer's ticks
    // have something to wait for.
    bool IsAutoSaveWaiting();
    // Start-up: hands each registry entry to the first storage handler that recovers it, then
    // empties that list and writes the registry. False when there were no entries.
    virtual bool RecoverAutoSavedProjects();
    // The same for working copies left behind; an entry of a project the recovery opened again
    // with a working copy of its own stays.
    virtual bool ProcessRelocatedFiles();
    virtual bool ClearAutoSaveRegistry();

    virtual bool UsesNavigator() const { return true; }
    virtual bool ShowHelp(const wxString& topic, wxWindow* parent);
    virtual bool HandleCustomLink(const wxString& link);
    virtual void OnViewsChanged() {}

    virtual wxString GetArtFileName(const wxString& artName) const;
    // Pre-order from the subtree root itself; the root document when no root is given.
    virtual tsDocument* FindDocumentById(int id, tsDocument* root = nullptr) const;

    // The navigator's pictures, looked up by name. The list is made at the size of the first
    // picture added.
    virtual bool AddImage(const wxString& name, const wxBitmap& bitmap);
    virtual bool AddImageFromPicture(const wxString& name, const wxImage& image);
    virtual wxIcon GetIcon(const wxString& name) const;
    virtual wxBitmap GetBitmap(const wxString& name) const;
    wxNamedImageList& GetImageList() { return m_images; }

    // Every prompt of the framework comes here. In batch mode nothing is shown: a message with an
    // OK button is logged and answered wxOK; any other question is logged and answered with the
    // reply that changes nothing (wxCANCEL when offered, else wxNO).
    virtual int ShowMessage(const wxString& message, const wxString& caption, long style = wxOK | wxCENTRE,
                            wxWindow* parent = nullptr, int x = wxDefaultCoord, int y = wxDefaultCoord);
    // Starts the command without waiting; false when it could not be started.
    virtual bool ExecuteCommand(const wxString& commandLine);
    virtual tsDocument* CreateRootDocument();
    // Where settings come from when there is no configuration object; the base knows none.
    virtual bool ReadSettingFallback(const wxString& key, wxVariant& value) const;
    virtual wxFont GetDefaultFont() const;
    // Kind 3: the manager's colour; 4: the system's button face; else an invalid colour.
    virtual wxColour GetColour(int kind) const;
    // Kind 5 "projects", 6 "project", 7 "documents", 8 "document"; else empty.
    virtual wxString GetTypeName(int kind, bool capitalise = false) const;
    virtual void OnContextProjectChanged() {}

    // Pre-order within the subtree of root; none after the last document.
    virtual tsDocument* NextInTree(tsDocument* document, tsDocument* root) const;
    virtual tsDocument* NextSibling(tsDocument* document) const;
    virtual tsDocument* FirstChild(tsDocument* document) const;
    virtual tsDocument* PreviousInTree(tsDocument* document, tsDocument* root) const;
    virtual tsDocument* PreviousSibling(tsDocument* document) const;
    virtual tsDocument* LastDescendant(tsDocument* document) const;
    // Column 0 the titles, 1 the creation times, 2 the locations; -1, 0 or 1.
    virtual int CompareDocuments(tsDocument* first, tsDocument* second, int column) const;
    virtual bool LaunchUrl(const wxString& url);
    // Opens a web address in the browser, starts a program, or opens a file with the program the
    // system has for it; a failure is reported to the user. False when nothing was started.
    virtual bool LaunchDocument(const wxString& location, wxWindow* parent);
    virtual bool ShowsTagsInHeader(tsProject*) const { return false; }
    virtual wxTagManager* GetTagManager(tsProject* project) const;

    // Every open project refreshes how it is shown.
    virtual void UpdateProjects();

    // The document search: titles (and, when the settings say so, the documents' text) of the open
    // projects holding the query; "*" finds every document. False, doing nothing, without a
    // report control.
    virtual bool SearchDocuments(const wxString& query);
    virtual bool ShowFirstSearchResult();
    virtual bool ShowLastSearchResult();
    // On the last (first) result the current one is shown again.
    virtual bool ShowNextSearchResult();
    virtual bool ShowPreviousSearchResult();
    // The modules first; else the result's document in the main frame.
    virtual bool ShowSearchResult(tsSearchData* result);
    void CanSearch(wxUpdateUIEvent& event);
    void CanShowFirstSearchResult(wxUpdateUIEvent& event);
    void CanShowLastSearchResult(wxUpdateUIEvent& event);
    void HasNextSearchResult(wxUpdateUIEvent& event);
    void HasPreviousSearchResult(wxUpdateUIEvent& event);
    virtual bool ShowsSearchDetails() const { return false; }
    virtual const tsSearchDataList& GetSearchResults() const { return m_searchResults; }
    virtual tsSearchDataList::compatibility_iterator GetCurrentSearchResult() const
    {
        return m_currentSearchResult;
    }
    virtual void SetCurrentSearchResult(tsSearchDataList::compatibility_iterator node)
    {
        m_currentSearchResult = node;
    }
    // A document going away takes its result with it; the next result becomes current when it was.
    virtual void RemoveSearchResultsFor(tsDocument* document);
    virtual void ClearSearchResults();
    // Keeps a copy and adds its row; false without a report control.
    virtual bool AddSearchResult(const tsSearchData& result);
    virtual void OnSearchFinished() {}
    tsSearchReportCtrl* GetSearchReportCtrl() const { return m_searchReportCtrl; }
    void SetSearchReportCtrl(tsSearchReportCtrl* control) { m_searchReportCtrl = control; }

    // Replaces how messages are shown when not in batch mode; null restores the message box.
    static void SetMessageFunction(MessageFunction function);
    // The manager's ShowMessage when there is a manager, else the message box: for prompts that
    // also come up in programs without one.
    static int Prompt(const wxString& message, const wxString& caption, long style, wxWindow* parent);
    // The manager's application name; the application's display name while there is no manager.
    static wxString AppDisplayName();
    // The message box, or the replacement set above; shown even when there is no manager.
    static int ShowMessageBox(const wxString& message, const wxString& caption, long style, wxWindow* parent,
                              int x = wxDefaultCoord, int y = wxDefaultCoord);

    void SetBatchMode(bool batch) { m_batchMode = batch; }
    bool IsBatchMode() const { return m_batchMode; }

    const wxString& GetResourceLocation() const { return m_resourceLocation; }
    void SetResourceLocation(const wxString& location) { m_resourceLocation = location; }
    void SetAppName(const wxString& name) { m_appName = name; }
    void SetAppId(const wxString& id) { m_appId = id; }
    void SetAppIcon(const wxIcon& icon) { m_appIcon = icon; }
    void SetVendorUrl(const wxString& url) { m_vendorUrl = url; }
    void SetMainFrame(wxFrame* frame) { m_mainFrame = frame; }
    void SetColour(const wxColour& colour) { m_colour = colour; }
    unsigned int GetDrawingFlags() const { return m_drawingFlags; }
    void SetDrawingFlags(unsigned int flags) { m_drawingFlags = flags; }
    bool GetFrameTitles() const { return m_frameTitles; }
    void SetFrameTitles(bool frameTitles) { m_frameTitles = frameTitles; }
    bool GetUndoableStructureEdits() const { return m_undoableStructureEdits; }
    void SetUndoableStructureEdits(bool undoable) { m_undoableStructureEdits = undoable; }
    // Off: closing a project asks only about documents that insist on being asked.
    bool GetPromptToSaveDocuments() const { return m_promptToSaveDocuments; }
    void SetPromptToSaveDocuments(bool prompt) { m_promptToSaveDocuments = prompt; }
    // The oldest tab closes when a new one would exceed this.
    int GetMaximumOpenTabs() const { return m_maximumOpenTabs; }
    void SetMaximumOpenTabs(int count) { m_maximumOpenTabs = count; }
    bool GetUseLockFiles() const { return m_useLockFiles; }
    void SetUseLockFiles(bool use) { m_useLockFiles = use; }
    bool GetAutoSave() const { return m_autoSave; }
    void SetAutoSave(bool autoSave) { m_autoSave = autoSave; }
    int GetAutoSaveInterval() const { return m_autoSaveInterval; }
    void SetAutoSaveInterval(int minutes) { m_autoSaveInterval = minutes; }
    wxInt32 GetLastAutoSaveTime() const { return m_lastAutoSaveTime; }
    void SetLastAutoSaveTime(wxInt32 seconds) { m_lastAutoSaveTime = seconds; }
    bool GetBackupOnOpen() const { return m_backupOnOpen; }
    void SetBackupOnOpen(bool backup) { m_backupOnOpen = backup; }
    bool IsClosing() const { return m_closing; }
    void SetClosing(bool closing) { m_closing = closing; }
    bool IsMovingDocuments() const { return m_movingDocuments; }
    void SetMovingDocuments(bool moving) { m_movingDocuments = moving; }
    bool HasTabbedClientArea() const { return m_tabbedClientArea; }
    void SetTabbedClientArea(bool tabbed) { m_tabbedClientArea = tabbed; }
    const wxRect& GetMainWindowRect() const { return m_mainWindowRect; }
    void SetMainWindowRect(const wxRect& rect) { m_mainWindowRect = rect; }
    const wxRect& GetDefaultMainWindowRect() const { return m_defaultMainWindowRect; }
    void SetDefaultMainWindowRect(const wxRect& rect) { m_defaultMainWindowRect = rect; }
    int GetMainWindowState() const { return m_mainWindowState; }
    void SetMainWindowState(int state) { m_mainWindowState = state; }
    int GetWorkspaceSplitterSize() const { return m_workspaceSplitterSize; }
    void SetWorkspaceSplitterSize(int size) { m_workspaceSplitterSize = size; }
    int GetTopLevelSplitterSize() const { return m_topLevelSplitterSize; }
    void SetTopLevelSplitterSize(int size) { m_topLevelSplitterSize = size; }
    wxFileHistory& GetFileHistory() { return m_fileHistory; }
    wxArrayString& GetRememberedProjects() { return m_rememberedProjects; }
    // For each remembered project, the documents it showed in the main window's tabs: their ids in
    // tab order joined by ",", the selected one marked with a leading "*"; empty for none.
    wxArrayString& GetRememberedTabs() { return m_rememberedTabs; }
    wxFindReplaceData& GetFindReplaceData() { return m_findReplaceData; }
    wxAuiManager& GetDockingManager() { return m_dockingManager; }
    tsAutoSaveRegistry& GetAutoSaveRegistry() { return m_autoSaveRegistry; }
    wxArtProvider* GetTheme() const { return m_theme; }
    void SetTheme(wxArtProvider* theme) { m_theme = theme; }
    wxWindow* GetWorkspace() const { return m_workspace; }
    void SetWorkspace(wxWindow* workspace) { m_workspace = workspace; }
    wxTextCtrl* GetOutputWindow() const { return m_outputWindow; }
    void SetOutputWindow(wxTextCtrl* output) { m_outputWindow = output; }
    tsProject* GetClipboardProject() const { return m_clipboardProject; }
    tsDocument* GetClipboardDocument() const { return m_clipboardDocument; }
    // The manager owns the document from now on. Unless documents are being moved, the document
    // and its descendants are made independent of the project they came from (the document's own
    // project when none is given). A null document forgets the clipboard without deleting it.
    virtual void SetClipboardDocument(tsDocument* document, tsProject* project = nullptr);
    // Deletes the clipboard document with its subtree.
    virtual void ClearClipboardDocument();
    // Clears the clipboard when its document came from the project.
    virtual void ForgetClipboardOf(tsProject* project);
    // The text to store as a title; the base keeps it unchanged.
    virtual wxString FilterTitle(const wxString& text) const { return text; }

    // Structural edits of the document trees, started from menus, the navigator and context
    // menus. Each marks the project modified and, while structural undo is on, is recorded.
    // Flags 0x10 of AddDocument: don't show the new document.
    virtual tsDocument* AddDocument(const wxString& title, tsDocumentTemplate* docTemplate,
                                    tsDocument* parent, tsDocument* before,
                                    tsContainerWindow* container = nullptr,
                                    wxObject* creationArgument = nullptr, int flags = 0,
                                    wxObject* extra = nullptr);
    virtual tsDocument* AddDocumentOfClass(const wxString& title, wxClassInfo* documentClass,
                                           tsDocument* parent, tsContainerWindow* container = nullptr,
                                           wxObject* creationArgument = nullptr, int flags = 0,
                                           wxObject* extra = nullptr);
    // An "Untitled" document under the parent, or placed by the current document.
    virtual tsDocument* NewDocument(tsDocumentTemplate* docTemplate, tsContainerWindow* container = nullptr,
                                    wxObject* creationArgument = nullptr, int flags = 0,
                                    wxObject* extra = nullptr, tsDocument* parent = nullptr);
    virtual tsDocument* NewDocumentOfClass(wxClassInfo* documentClass, tsContainerWindow* container = nullptr,
                                           wxObject* creationArgument = nullptr, int flags = 0,
                                           wxObject* extra = nullptr, tsDocument* parent = nullptr);
    // The new-document dialog for the project's kinds; after OK the document it creates in the
    // container window (shown there when show is set), else none.
    virtual tsDocument* NewDocumentWithDialog(wxWindow* parent, wxWindow* containerWindow, tsProject* project,
                                              bool show);
    virtual bool CanAddDocument() const;
    virtual tsDocument* GetNewDocumentTarget() const;
    virtual bool CanAddTemplateDocument() const;
    // The container window is the top one the new document is shown in.
    virtual tsDocument* AddTemplateDocument(wxWindow* containerWindow = nullptr);
    virtual tsDocument* GetInsertionParent(wxClassInfo* documentClass, bool includeSelf,
                                           wxString* title = nullptr);
    virtual bool DeleteDocumentWithPrompt(tsContainerWindow* container = nullptr);
    // Not recorded for undo; DeleteDocumentCommand is the undoable deletion.
    virtual bool DeleteDocument(tsDocument* document);
    virtual bool CanRenameDocument(tsDocument* document) const;
    // True also when the user cancelled.
    virtual bool RenameDocument(tsDocument* document);
    // Asks for a new title; false when cancelled.
    virtual bool AskForTitle(const wxString& current, wxString& title);
    virtual bool CanCutDocument(tsDocument* document) const;
    virtual bool CanCopyDocument(tsDocument* document) const;
    virtual bool CanDeleteDocument(tsDocument* document) const;
    virtual bool CutDocument(tsDocument* document);
    virtual bool CopyDocument(tsDocument* document);
    virtual bool DeleteDocumentCommand(tsDocument* document);
    virtual bool CanCutCurrent() const { return CanCutDocument(GetCurrentDocument()); }
    virtual bool CanCopyCurrent() const { return CanCopyDocument(GetCurrentDocument()); }
    virtual bool CanDeleteCurrent() const { return CanDeleteDocument(GetCurrentDocument()); }
    virtual bool CanRenameCurrent() const { return CanRenameDocument(GetCurrentDocument()); }
    virtual bool OnCut();
    virtual bool OnCopy();
    virtual bool OnDeleteDocument();
    virtual bool OnRename();
    // Left to the application: the base lets the command travel on.
    virtual bool OnReservedCommandA() { return false; }
    virtual bool OnReservedCommandB() { return false; }
    virtual bool CanReservedCommandA() const { return false; }
    virtual bool CanReservedCommandB() const { return false; }
    virtual bool CanPasteDocument(tsDocument* parent, tsDocument* before) const;
    // The pasted document (a fresh copy of the clipboard's unless documents are being moved).
    virtual tsDocument* PasteDocument(tsDocument* parent, tsDocument* before);
    virtual bool CanPasteBefore() const;
    virtual bool CanPasteAfter() const;
    virtual bool CanPasteInto() const;
    virtual tsDocument* PasteDocumentBefore();
    virtual tsDocument* PasteDocumentAfter();
    virtual tsDocument* PasteDocumentInto();
    // Moves the documents to the end of the target's children, skipping the target and its
    // ancestors; one "Move Documents" command while structural undo is on.
    virtual bool MoveDocuments(tsDocument* target, const std::vector<tsDocument*>& documents);
    virtual bool CanMoveDocuments() const;
    virtual bool CanSortDocuments() const;
    virtual bool SortDocuments(bool ascending);
    // The document before (after) the selected one in tree order, shown in the top container window.
    virtual bool ShowPreviousDocument(wxWindow* containerWindow = nullptr);
    virtual bool ShowNextDocument(wxWindow* containerWindow = nullptr);
    // Ticks documents of the selected document's project in the selection dialog and moves them
    // under the selected document.
    virtual bool MoveDocumentsUnder();
    // The question of "Prompts/DeleteDocument" (asked unless the setting is there and false): true
    // when the document may go.
    virtual bool ConfirmDocumentRemoval(tsDocument* document);
    // The navigator selection's view shows its document's properties.
    virtual bool CanShowViewProperties() const;
    virtual bool ShowViewProperties(wxWindow* parent);
    // Printing of the navigator selection through the HTML printing object; without one the user
    // is told that there is no print controller.
    virtual bool CanPrint() const;
    virtual bool Print();
    virtual bool PrintPreview();
    virtual bool PageSetup();
    // Takes ownership.
    void SetHtmlPrinting(wxHtmlEasyPrinting* printing);
    wxHtmlEasyPrinting* GetHtmlPrinting() const { return m_htmlPrinting; }
    // The navigator's selection has made another project current; nothing to do here.
    virtual void OnCurrentProjectChanged(tsProject*) {}
    virtual bool IsDocumentSelectable(tsDocument*) const { return true; }
    // The project the current project field names, whatever the navigator shows.
    tsProject* GetCurrentProjectField() const { return m_currentProject; }
    const wxSize& GetLargeThumbnailSize() const { return m_largeThumbnailSize; }
    void SetLargeThumbnailSize(const wxSize& size) { m_largeThumbnailSize = size; }
    const wxSize& GetThumbnailSize() const { return m_thumbnailSize; }
    void SetThumbnailSize(const wxSize& size) { m_thumbnailSize = size; }
    // Projects keep their documents' data files in a folder of their own.
    bool UsesSeparateDataFolder() const { return m_separateDataFolder; }
    void SetSeparateDataFolder(bool separate) { m_separateDataFolder = separate; }
    // The value new projects choose their file format by.
    int GetDefaultFileFormat() const { return m_defaultFileFormat; }
    void SetDefaultFileFormat(int format) { m_defaultFileFormat = format; }
    // The number the next NextProjectName uses.
    int GetProjectCounter() const { return m_projectCounter; }

    // Frames, panes and tabs in which document views are shown.
    virtual tsFrame* CreateMainFrame(wxWindowID id, const wxString& title, const wxIcon& icon, long style);
    // Flag 0x40 puts the client area in a notebook of its own; 0x80 adds the output pane.
    virtual bool CreateFrameLayout(tsFrame* frame, int flags);
    virtual bool CreateMenuBar(wxFrame* frame, bool undocked);
    virtual bool CreateToolBar(wxFrame* frame, bool undocked);
    virtual wxTextCtrl* CreateOutputWindow(wxWindow* parent);
    // The workspace pane of a frame layout: the navigator's page for the flag 1, the search page
    // for 2; none without either.
    virtual wxWindow* CreateWorkspace(wxFrame* frame, int flags);
    // The docking art of the application's theme; none keeps the toolkit's own.
    virtual wxAuiDockArt* CreateThemeDockArt() const { return nullptr; }
    virtual void ApplyTheme();

    // The register of views bound to documents.
    virtual void AddView(tsView* view);
    virtual bool RemoveView(tsView* view);
    const std::vector<tsView*>& GetOpenViews() const { return m_openViews; }
    bool IsViewOpen(const tsView* view) const;
    tsView* GetRootView() const { return m_rootView; }

    // Child is the document the view is to select once shown; it may be none.
    virtual bool ShowDocumentInMainFrame(tsDocument* document, bool activate, tsDocument* child = nullptr);
    // A nested call, made while a document is being shown, answers true and does nothing.
    virtual bool ShowDocument(tsDocument* document, tsMultiDocumentContainerWindow* topContainer,
                              bool activate, tsDocument* child = nullptr);
    // The same in a window that may be no top container (false then).
    bool ShowDocumentInWindow(tsDocument* document, wxWindow* containerWindow, bool activate);
    virtual bool OpenDocument(tsDocument* document, bool activate, tsDocument* child = nullptr);
    // Flags: 1 keeps the view object, 2 closes an undocked frame and deletes an emptied tab, the
    // bits 4, 8 and 16 as a value go to the view's Close (shifted down by two), 16 leaves the
    // document untold. Without a top container the one holding the view is used.
    virtual bool CloseDocumentView(tsDocument* document, tsMultiDocumentContainerWindow* topContainer,
                                   int flags);
    virtual bool RevealOtherView(tsView* view, tsContainerWindow* container,
                                 tsMultiDocumentContainerWindow* topContainer);
    virtual bool MoveView(tsDocument* document, tsContainerWindow* from, tsContainerWindow* to);
    virtual bool DockDocument(tsDocument* document);
    // Without a rectangle the document's saved one is used.
    virtual bool UndockDocument(tsDocument* document, const wxRect* rect = nullptr);
    virtual bool CanUndockView(tsView* view) const;
    virtual tsFrame* CreateUndockedFrame(tsDocument* document, const wxRect* rect);
    virtual wxString GetFrameTitle(tsDocument* document) const;
    virtual bool ActivateContainerView(wxWindow* window);
    virtual bool ActivateView(tsContainerWindow* container);
    virtual void CloseAllViews();
    virtual void RefreshViewsAndTitle();
    virtual void UpdateAllViews();
    virtual void NotifyViewActivated(tsView* view);
    virtual bool CanRunViewCommand(int command);
    virtual bool RunViewCommand(int command);
    // Another copy of a document's undocked frame place kept by kinds with a properties record;
    // the base keeps none.
    virtual bool GetRecordedFramePlace(tsDocument*, wxRect&, int&) const { return false; }
    virtual void SetRecordedFramePlace(tsDocument*, const wxRect&, int) {}

    bool IsProjectListed(tsProject* project) const;
    // Appends the project and makes its root node the root document's last child; nothing when it
    // is listed already.
    virtual void AddProject(tsProject* project);
    // Detaches the project's root node; false when the project was not listed.
    virtual bool RemoveProject(tsProject* project);

    // Whole projects: opening, creating, saving and closing them, with the questions and reports
    // that go with each step.
    //
    // The open project whose file path equals the path in any letter case; none otherwise.
    virtual tsProject* FindOpenProject(const wxString& path) const;
    bool IsProjectOpen(const wxString& path) const { return FindOpenProject(path) != nullptr; }
    // A new, unlisted project of the template for the path's extension, with the storage of the
    // first storage handler that takes the path. None when no template knows the extension.
    virtual tsProject* CreateProjectForFile(const wxString& path);
    // None when the file is already open, could not be locked or loaded (after offering its
    // backup), or when saving the others first failed. Only a successful load enters the history.
    virtual tsProject* OpenProject(const wxString& path, bool closeOthers, bool readOnly);
    virtual tsProject* CreateNewProject(const wxString& path, bool closeOthers);
    virtual tsProject* OpenProjectWithDialog(bool closeOthers);
    virtual bool NewProjectWithDialog(bool unused = false);
    // Saves every writable project in opening order, stopping at the first failure.
    virtual bool SaveAllProjects(bool ask);
    bool SaveProjectsBeforeClosing() { return SaveAllProjects(true); }
    virtual bool SaveCurrentProjectAs();
    // A read-only project is closed without being asked about saving.
    virtual bool CloseCurrentProject();
    // Stops at the first project that refuses; the ones after it stay open.
    virtual bool CloseAllProjects(bool unused = false);
    virtual bool CloseProjectOfCurrentDocument();
    // The open projects and the documents each shows in the main window's tabs.
    virtual void RememberOpenProjects();
    // Opens each remembered file that still exists with its remembered tabs; true when the list was
    // not empty.
    virtual bool ReopenRememberedProjects();
    virtual bool OpenMostRecentProject();
    virtual bool ShowProjectFolder();
    virtual bool ShowProjectInfo();
    void CanShowProjectInfo(wxUpdateUIEvent& event);
    // When writing a file failed: 1 try again, 2 cancel the operation, 3 carry on as if saved,
    // 4 save somewhere else (only offered by managers with a dialog of their own).
    virtual int PromptDocumentSaveProblem(tsDocument* document, const wxString& path);
    virtual int PromptProjectSaveProblem(tsProject* project, const wxString& path);
    // The file dialog of the open and new commands: the chosen path, empty when cancelled. It starts
    // in GetProjectFolder.
    virtual wxString AskProjectPath(const wxString& title, const wxString& filter, bool forNewProject);
    // Where projects are kept by default; empty leaves the file dialog to choose.
    virtual wxString GetProjectFolder() const { return wxString(); }

    // The main window's default place on a display with that client area: 94% of it, centred,
    // on displays taller than 600 pixels, else the whole area.
    static wxRect DefaultMainWindowRect(const wxRect& clientArea);

private:
    using TemplateQuery = std::function<tsDocumentTemplate*(const tsProjectTemplate&)>;
    tsDocumentTemplate* LookUpDocumentTemplate(tsProject* project, const TemplateQuery& query) const;
    bool ShowCurrentSearchResult();
    // Tells the user, under the caption, when there is no HTML printing object.
    bool HasPrintController(const wxString& caption);
    // The project has changes and its storage auto-saves it for this manager.
    bool WaitsForAutoSave(tsProject* project);
    bool PrintSelection(bool preview);
    tsContainerWindow* ChooseContainer(tsDocument* document, tsMultiDocumentContainerWindow* topContainer,
                                       bool tabbed, tsContainerTabWindow** newTab);

    tsDocument* m_rootDocument = nullptr;
    tsDocument* m_documentOverride = nullptr;
    int m_projectCounter = 1;
    tsProjectArray m_projects;
    wxString m_resourceLocation;
    tsSearchDataList m_searchResults;
    tsSearchDataList::compatibility_iterator m_currentSearchResult;
    tsProject* m_clipboardProject = nullptr;
    tsDocument* m_clipboardDocument = nullptr;
    tsProject* m_currentProject = nullptr;
    tsProjectTemplateList m_projectTemplates;
    wxString m_appName;
    wxString m_appId;
    wxIcon m_appIcon;
    wxString m_vendorUrl;
    wxString m_appFolder;
    wxNamedImageList m_images;
    wxSortedArrayString m_temporaryFiles;
    int m_htmlOutputFlags = 0;
    tsSearchReportCtrl* m_searchReportCtrl = nullptr;
    wxWindow* m_workspace = nullptr;
    wxTextCtrl* m_outputWindow = nullptr;
    wxFileHistory m_fileHistory;
    wxArrayString m_rememberedProjects;
    wxArrayString m_rememberedTabs;
    bool m_multiDocumentMode = true;
    wxRect m_mainWindowRect{-1, -1, -1, -1};
    wxRect m_defaultMainWindowRect{-1, -1, -1, -1};
    int m_mainWindowState = tsWINDOW_NORMAL;
    int m_workspaceSplitterSize = 200;
    int m_topLevelSplitterSize = 300;
    wxConfigBase* m_config = nullptr;
    bool m_ownsConfig = true;
    wxFindReplaceData m_findReplaceData;
    wxColour m_colour{140, 172, 179};
    bool m_tabbedClientArea = false;
    bool m_movingDocuments = false;
    wxAuiManager m_dockingManager;
    wxFrame* m_mainFrame = nullptr;
    unsigned int m_drawingFlags = 27;
    bool m_frameTitles = true;
    wxMenu* m_tabMenu = nullptr;
    bool m_autoSave = true;
    int m_autoSaveInterval = 5;
    wxInt32 m_lastAutoSaveTime = 0;
    bool m_backupOnOpen = false;
    tsProjectNavigatorTree* m_navigator = nullptr;
    tsProjectTemplate* m_globalTemplate = nullptr;
    tsAutoSaveRegistry m_autoSaveRegistry;
    wxArtProvider* m_theme = nullptr;
    bool m_closing = false;
    bool m_useLockFiles = true;
    bool m_undoableStructureEdits = false;
    bool m_promptToSaveDocuments = true;
    int m_maximumOpenTabs = 40;
    wxSize m_largeThumbnailSize{128, 128};
    wxSize m_thumbnailSize{120, 120};
    bool m_separateDataFolder = false;
    int m_defaultFileFormat = 1;
    bool m_batchMode = false;
    std::vector<tsView*> m_openViews;
    tsView* m_rootView = nullptr;
    wxHtmlEasyPrinting* m_htmlPrinting = nullptr;

    wxDECLARE_DYNAMIC_CLASS(tsProjectManager);
};

// Makes a project the answer of GetContextProject for as long as it lives; nestable.
class tsProjectContext
{
public:
    explicit tsProjectContext(tsProject* project);
    ~tsProjectContext();

    tsProjectContext(const tsProjectContext&) = delete;
    tsProjectContext& operator=(const tsProjectContext&) = delete;

    // The innermost context's project, or none outside every context.
    static tsProject* GetProject();
    static bool IsActive();

private:
    tsProjectContext* m_previous;
    tsProject* m_project;
};
