#pragma once

// The calls that documents and views make into the project, its storage, the document templates,
// the modules and the project manager. Each is a thin function so that those classes can take
// their part without documents knowing how they are built; until a class exists its calls answer
// as if there were no project, storage, template or manager, and a null object is always safe.

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class tsAutoSaveRegistry;
class tsDocument;
class tsDocumentTemplate;
class tsProject;
class tsCustomObject;
class tsProjectManager;
class tsProjectNavigatorTree;
class tsProjectStorage;
class tsSearchReportCtrl;
class tsProjectTemplate;
class tsStorageContext;
class tsThumbnailBundle;
class tsView;
class wxFrame;
class wxMenu;
class wxNamedImageList;
class wxObject;
class wxClassInfo;
class wxTagManager;
class wxWindow;

namespace tsManagerLink {
// The process's project manager; null while there is none.
tsProjectManager* Get();
// The manager's message box: answers wxYES, wxNO, wxOK or wxCANCEL as the toolkit's does; the
// toolkit's own box while there is no manager.
int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent);
using MessageFunction = int (*)(const wxString& message, const wxString& caption, long style,
                                wxWindow* parent);
// Replaces how messages are shown (tests); null restores the message box.
void SetMessageFunction(MessageFunction function);

// The save prompt of one document: wxID_SAVE, wxID_NO (discard) or wxID_CANCEL; alwaysSave tells
// whether the user ticked "always save this type of document without prompting".
int AskSaveDocument(tsDocument* document, wxWindow* parent, bool& alwaysSave);

bool CloseDocumentView(tsDocument* document, int flags);
void ForgetInSearchResults(tsDocument* document);
void AddToNavigator(tsDocument* document, tsDocument* parent);
void ReleaseNavigatorData(tsDocument* document);
void UpdateNavigatorItem(tsDocument* document);
// Tells the navigator's tree that a document is being moved by program, so that its entry going
// and coming back opens nothing.
void SetNavigatorMoving(bool moving);
// Sets the document's row in the search results, when it has one.
void UpdateSearchResult(tsDocument* document, const wxString& text, int imageIndex);
wxNamedImageList* GetImageList();
tsDocumentTemplate* FindDocumentTemplateByTypeName(const wxString& typeName, tsProject* project);
wxString GetArtFileName(const wxString& artName);
wxString GetAppName();
tsDocument* GetRootDocument();
// While there is no manager, the root document is the one set here (null by default).
void SetRootDocument(tsDocument* root);
// While set, no load guard unloads what it loaded.
bool GetKeepDocumentsLoaded();
void SetKeepDocumentsLoaded(bool keep);
// The manager's word for a kind of thing (5: projects), translated, not capitalised.
wxString GetTypeName(int kind);
tsDocument* GetActiveDocument();
wxFrame* GetMainFrame();
bool ShowsTitlesInFrames();
wxString GetFrameTitle(tsDocument* document);
bool ShowsTagsInHeader(tsProject* project);
bool DockDocument(tsDocument* document);
bool UndockDocument(tsDocument* document);

// What a project asks of the manager while it opens, shows, saves and closes.
void AddView(tsView* view);
void RemoveView(tsView* view);
// The views the manager has open (every view while there is no manager).
std::vector<tsView*> GetOpenViews();
tsDocumentTemplate* FindDocumentTemplate(wxClassInfo* documentClass, tsProject* project);
// Pre-order search of the tree under root.
tsDocument* FindDocumentById(tsDocument* root, int id);
void RefreshViewsAndTitle();
// True with a non-empty copy when the file is to be edited as a copy in a temporary location.
bool GetTempEditLocation(const wxString& path, wxString& workingCopy);
bool UsesLockFiles();
bool AcquireLock(tsProject* project, const wxString& path);
bool RemoveLock(tsProject* project, const wxString& path);
// The running number of new projects, counted up by one for the next.
int TakeProjectNumber();
int GetDefaultFileFormat();
bool UsesSeparateDataFolder();
// The "Prompt to save documents" setting.
bool PromptsToSaveDocuments();
bool UsesProjectUndo();
void SetClosingProject(bool closing);
bool SyncTempEditOnSave();
bool SyncTempEditOnAutoSave();
bool IsProjectOpen(const tsProject* project);
size_t GetOpenProjectCount();
// The open project whose file is the path in any letter case; null for none.
tsProject* FindOpenProject(const wxString& path);
// Opens the project file through the manager beside the open ones, not read-only; false without a
// manager or when the project did not open.
bool OpenProject(const wxString& path);
void RemoveProject(tsProject* project);
tsProject* GetCurrentProject();
// Tells the modules of the change.
void SetCurrentProject(tsProject* project);
// When the project is the current one, none is, without telling anybody.
void ForgetCurrentProject(tsProject* project);
void ShowDocumentInMainFrame(tsDocument* document);
// Opens the document in its usual place, bringing it forward when asked; false when it is not shown.
bool OpenDocument(tsDocument* document, bool activate);
bool IsMultiDocumentMode();
bool HasMainContainer();
bool ShowDocument(tsDocument* document, bool show);
// Expands the document's navigator item by one level.
void ExpandNavigatorItem(tsDocument* document);
// Deletes the document's navigator item and clears the item pointers of its whole subtree.
void RemoveFromNavigator(tsDocument* document);
// The document's row in the document list, when it has one.
void UpdateDocumentListRow(tsDocument* document, const wxString& text, const wxString& iconName);
wxWindow* GetWorkspaceWindow();
tsAutoSaveRegistry* GetAutoSaveRegistry();
// Writes the registry to the manager's configuration.
void SaveAutoSaveRegistry();

bool IsUndockingAllowed();

// Replaces how a document's view is closed until the manager closes views (tests); null restores
// closing nothing.
using CloseViewFunction = bool (*)(tsDocument* document, int flags);
void SetCloseViewFunction(CloseViewFunction function);
// The views the manager holds; until there is a manager, every view there is.
std::vector<tsView*> GetViews();
// Whether the window is the navigator's tree, which keeps the focus while documents open.
bool IsNavigatorWindow(wxWindow* window);
// Selects the document in the navigator without the navigator reacting to its own selection.
void SelectInNavigator(tsDocument* document);
// Shows the document in the given top container window, bringing it forward when asked.
bool ShowDocument(tsDocument* document, wxWindow* containerWindow, bool activate);
int GetMaximumOpenTabs();
bool HasTabMenu();
// A new tab context menu for the caller to pop up and delete; null without one.
wxMenu* CreateTabMenu();
// The header style bits and the colour of the header strip.
int GetHeaderStyle();
wxColour GetHeaderColour();

// What frames ask of the manager.
tsDocument* GetNavigatorSelection();
// Shows the document after the selected one in the container window; false when there is none.
bool GoToNextDocument(wxWindow* containerWindow);
// The window that fills the main frame's client area; null without one.
wxWindow* GetCentralWindow();
void StoreFrameGeometry(const wxRect& rect);
// 0 normal, 1 maximised, 2 minimised.
void SetSavedWindowState(int state);
void RememberOpenProjects();
bool CloseAllProjects();
void ShutDownDocking();
// Closes the remaining views and tells the navigator that the frame is closing.
void CloseAllViews();
} // namespace tsManagerLink
