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

class tsDocument;
class tsDocumentTemplate;
class tsProject;
class tsCustomObject;
class tsProjectManager;
class tsProjectStorage;
class tsStorageContext;
class tsThumbnailBundle;
class tsView;
class wxFrame;
class wxMenu;
class wxNamedImageList;
class wxObject;
class wxTagManager;
class wxWindow;

namespace tsProjectLink {
bool IsReadOnly(const tsProject* project);
void SetDocumentsModified(tsProject* project, bool modified);
void SetAllModified(tsProject* project, bool modified, bool refreshInterface);
void RecheckDocumentsModified(tsProject* project);
void OnIndexWritten(tsProject* project);
void OnDocumentDestroyed(tsProject* project, tsDocument* document);
wxString GetAbsolutePath(const tsProject* project, const wxString& fileName);
wxString GetName(const tsProject* project);
// The project's counter plus one, stored back; 0 without a project.
int NextDocumentId(tsProject* project);
tsProjectStorage* GetStorage(const tsProject* project);
wxTagManager* GetTagManager(tsProject* project);
bool IsProjectRootNode(const tsProject* project, const tsDocument* document);
bool IsDataDocument(const tsProject* project, const tsDocument* document);
// A new document of the kind with that type name, with no id; null when no template makes it.
tsDocument* CreateDocumentOfType(tsProject* project, const wxString& typeName);
using DocumentCreator = tsDocument* (*)(tsProject* project, const wxString& typeName);
// Replaces how documents are made by type name until projects can make them (tests); null
// restores making none.
void SetDocumentCreator(DocumentCreator creator);
} // namespace tsProjectLink

// A project's storage, reached with the document's own project; false or nothing without a storage.
namespace tsStorageLink {
bool InitialiseNewDocument(tsProjectStorage* storage, tsDocument* document, int flags, wxObject* data);
bool PromptDocumentTitle(tsProjectStorage* storage, tsProject* project, tsDocument* document,
                         wxWindow* parent, int flags, wxObject* data);
bool SaveDocument(tsProjectStorage* storage, tsDocument* document, int flags);
bool LoadDocument(tsProjectStorage* storage, tsDocument* document);
void MarkDocumentDeleted(tsProjectStorage* storage, tsDocument* document);
void UnmarkDocumentDeleted(tsProjectStorage* storage, tsDocument* document);
bool CanStoreThumbnails(tsProjectStorage* storage, tsProject* project);
bool SaveThumbnail(tsProjectStorage* storage, tsDocument* document, tsThumbnailBundle& bundle);
bool LoadThumbnail(tsProjectStorage* storage, tsDocument* document, tsThumbnailBundle& bundle);
wxString GetDocumentObjectId(tsProjectStorage* storage, const tsDocument* document);
void MarkDocumentAdded(tsProjectStorage* storage, tsDocument* document);
bool LoadCustomObject(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                      tsStorageContext& context);
bool SaveCustomObject(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                      tsStorageContext& context);
bool DeleteCustomObject(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                        tsStorageContext& context);
bool CustomObjectExists(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                        tsStorageContext& context);
// Appends the ids of the stored objects filed under the document.
bool FindChildObjects(tsProjectStorage* storage, tsProject* project, tsDocument* document,
                      wxArrayString& ids);
// The project a storage context names; null without one.
tsProject* GetContextProject(const tsStorageContext& context);
} // namespace tsStorageLink

namespace tsTemplateLink {
int GetSavePromptMode(tsDocumentTemplate* docTemplate, const tsDocument* document);
bool PromptsToSave(const tsDocumentTemplate* docTemplate);
void SetPromptToSave(tsDocumentTemplate* docTemplate, bool prompt);
bool KeepsOutOfTabs(const tsDocumentTemplate* docTemplate);
bool UsesUniqueTabs(const tsDocumentTemplate* docTemplate);
bool TitleFollowsFilename(const tsDocumentTemplate* docTemplate);
void SetTitleFollowsFilename(tsDocumentTemplate* docTemplate, bool follows);
tsView* CreateView(tsDocumentTemplate* docTemplate);
} // namespace tsTemplateLink

namespace tsModuleLink {
// Asks each registered module in order; true at the first that made the file writable.
bool MakeWritable(tsProject* project, const wxString& fileName);
} // namespace tsModuleLink

namespace tsManagerLink {
// The process's project manager; null while there is none.
tsProjectManager* Get();
// The manager's message box: answers wxYES, wxNO, wxOK or wxCANCEL as the toolkit's does.
int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent);
using MessageFunction = int (*)(const wxString& message, const wxString& caption, long style,
                                wxWindow* parent);
// Replaces how messages are shown (the manager's batch mode, tests); null restores the message box.
void SetMessageFunction(MessageFunction function);

// The save prompt of one document: wxID_SAVE, wxID_NO (discard) or wxID_CANCEL; alwaysSave tells
// whether the user ticked "always save this type of document without prompting".
int AskSaveDocument(tsDocument* document, wxWindow* parent, bool& alwaysSave);

bool CloseDocumentView(tsDocument* document, int flags);
void ForgetInSearchResults(tsDocument* document);
void AddToNavigator(tsDocument* document, tsDocument* parent);
void ReleaseNavigatorData(tsDocument* document);
void UpdateNavigatorItem(tsDocument* document);
// Sets the document's row in the search results, when it has one.
void UpdateSearchResult(tsDocument* document, const wxString& text, int imageIndex);
wxNamedImageList* GetImageList();
tsDocumentTemplate* FindDocumentTemplateByTypeName(const wxString& typeName, tsProject* project);
wxString GetArtFileName(const wxString& artName);
wxString GetAppName();
tsDocument* GetRootDocument();
// Until the manager makes its own, the root document is the one set here (null by default).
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
void SetCurrentProject(tsProject* project);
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
void RunAutoSaveCheck();
void RememberOpenProjects();
bool CloseAllProjects();
void ShutDownDocking();
// Closes the remaining views and tells the navigator that the frame is closing.
void CloseAllViews();
} // namespace tsManagerLink

class tsContainerWindow;

// The framework's windows around a view: its container, the header above it with the title, the
// title editor and the tag bar, and the frames.
namespace tsWindowLink {
// The header of the view's window when that window is a view container window; else null.
wxWindow* GetHeader(wxWindow* viewWindow);
bool IsHeaderShown(wxWindow* header);
void SetHeaderTitle(wxWindow* header, const wxString& title);
bool HasTagBar(wxWindow* header);
bool TagBarShows(wxWindow* header, const wxString& tag);
// Shows the header and its tag bar when hidden, with the document's tags on it.
void ShowTags(wxWindow* header, tsDocument* document);
bool IsTitleEditorShown(wxWindow* header);
void BeginTitleEdit(wxWindow* header);
void EndTitleEdit(wxWindow* header);
// The top container of the frame holding the container; null without one.
wxWindow* GetFrameContainer(tsContainerWindow* container);
// The document shown in the container's current view.
tsDocument* GetContainerDocument(tsContainerWindow* container);
void SetFrameTitle(wxWindow* frameOrContainer, const wxString& title);
// Updates the document's tab when the container lies in a tabbed container that has tabs.
void UpdateDocumentTab(tsContainerWindow* container, tsDocument* document);
// The tag editor over the parent: true when confirmed; tags receive the edited tags and
// typesChanged whether the tag types themselves were changed.
bool EditTags(wxWindow* parent, wxTagManager* tagManager, wxArrayString& tags, bool& typesChanged);
} // namespace tsWindowLink
