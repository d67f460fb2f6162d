#include "framework/FrameworkLinks.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/window.h>

namespace tsProjectLink {

bool IsReadOnly(const tsProject*)
{
    return false;
}

void SetDocumentsModified(tsProject*, bool) {}

void SetAllModified(tsProject*, bool, bool) {}

void RecheckDocumentsModified(tsProject*) {}

void OnIndexWritten(tsProject*) {}

void OnDocumentDestroyed(tsProject*, tsDocument*) {}

wxString GetAbsolutePath(const tsProject*, const wxString& fileName)
{
    return fileName;
}

wxString GetName(const tsProject*)
{
    return wxString();
}

int NextDocumentId(tsProject*)
{
    return 0;
}

tsProjectStorage* GetStorage(const tsProject*)
{
    return nullptr;
}

wxTagManager* GetTagManager(tsProject*)
{
    return nullptr;
}

bool IsProjectRootNode(const tsProject*, const tsDocument*)
{
    return false;
}

bool IsDataDocument(const tsProject*, const tsDocument*)
{
    return false;
}

namespace {
DocumentCreator g_documentCreator = nullptr;
}

tsDocument* CreateDocumentOfType(tsProject* project, const wxString& typeName)
{
    return g_documentCreator ? g_documentCreator(project, typeName) : nullptr;
}

void SetDocumentCreator(DocumentCreator creator)
{
    g_documentCreator = creator;
}

} // namespace tsProjectLink

namespace tsStorageLink {

bool InitialiseNewDocument(tsProjectStorage*, tsDocument*, int, wxObject*)
{
    return false;
}

bool PromptDocumentTitle(tsProjectStorage*, tsProject*, tsDocument*, wxWindow*, int, wxObject*)
{
    return false;
}

bool SaveDocument(tsProjectStorage*, tsDocument*, int)
{
    return false;
}

bool LoadDocument(tsProjectStorage*, tsDocument*)
{
    return false;
}

void MarkDocumentDeleted(tsProjectStorage*, tsDocument*) {}

void UnmarkDocumentDeleted(tsProjectStorage*, tsDocument*) {}

bool CanStoreThumbnails(tsProjectStorage*)
{
    return false;
}

bool SaveThumbnail(tsProjectStorage*, tsDocument*, tsThumbnailBundle&)
{
    return false;
}

bool LoadThumbnail(tsProjectStorage*, tsDocument*, tsThumbnailBundle&)
{
    return false;
}

wxString GetDocumentObjectId(tsProjectStorage*, const tsDocument*)
{
    return wxString();
}

void MarkDocumentAdded(tsProjectStorage*, tsDocument*) {}

bool LoadCustomObject(tsProjectStorage*, tsProject*, tsCustomObject*, tsStorageContext&)
{
    return false;
}

bool SaveCustomObject(tsProjectStorage*, tsProject*, tsCustomObject*, tsStorageContext&)
{
    return false;
}

bool DeleteCustomObject(tsProjectStorage*, tsProject*, tsCustomObject*, tsStorageContext&)
{
    return false;
}

bool CustomObjectExists(tsProjectStorage*, tsProject*, tsCustomObject*, tsStorageContext&)
{
    return false;
}

bool FindChildObjects(tsProjectStorage*, tsProject*, tsDocument*, wxArrayString&)
{
    return false;
}

tsProject* GetContextProject(const tsStorageContext&)
{
    return nullptr;
}

} // namespace tsStorageLink

namespace tsTemplateLink {

int GetSavePromptMode(const tsDocumentTemplate*)
{
    return 3;
}

bool PromptsToSave(const tsDocumentTemplate*)
{
    return true;
}

void SetPromptToSave(tsDocumentTemplate*, bool) {}

bool KeepsOutOfTabs(const tsDocumentTemplate*)
{
    return false;
}

bool UsesUniqueTabs(const tsDocumentTemplate*)
{
    return true;
}

bool TitleFollowsFilename(const tsDocumentTemplate*)
{
    return false;
}

void SetTitleFollowsFilename(tsDocumentTemplate*, bool) {}

tsView* CreateView(tsDocumentTemplate*, tsDocument*)
{
    return nullptr;
}

} // namespace tsTemplateLink

namespace tsModuleLink {

bool MakeWritable(tsProject*, const wxString&)
{
    return false;
}

} // namespace tsModuleLink

namespace tsManagerLink {

namespace {
MessageFunction g_messageFunction = nullptr;
}

int ShowMessage(const wxString& message, const wxString& caption, long style, wxWindow* parent)
{
    if (g_messageFunction)
        return g_messageFunction(message, caption, style, parent);
    return wxMessageBox(message, caption, style, parent);
}

void SetMessageFunction(MessageFunction function)
{
    g_messageFunction = function;
}

// Saving is the answer that loses nothing while there is no dialog to ask with.
int AskSaveDocument(tsDocument*, wxWindow*, bool& alwaysSave)
{
    alwaysSave = false;
    return wxID_SAVE;
}

bool CloseDocumentView(tsDocument*, int)
{
    return true;
}

void ForgetInSearchResults(tsDocument*) {}

void AddToNavigator(tsDocument*, tsDocument*) {}

void ReleaseNavigatorData(tsDocument*) {}

void UpdateNavigatorItem(tsDocument*) {}

void UpdateSearchResult(tsDocument*, const wxString&, int) {}

wxNamedImageList* GetImageList()
{
    return nullptr;
}

tsDocumentTemplate* FindDocumentTemplateByTypeName(const wxString&, tsProject*)
{
    return nullptr;
}

wxString GetArtFileName(const wxString&)
{
    return wxString();
}

wxString GetAppName()
{
    return wxAppConsole::GetInstance() ? wxAppConsole::GetInstance()->GetAppDisplayName() : wxString();
}

namespace {
tsDocument* g_rootDocument = nullptr;
bool g_keepDocumentsLoaded = false;
} // namespace

tsDocument* GetRootDocument()
{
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
    return kind == 5 ? wxString(_("projects")) : wxString();
}

tsDocument* GetActiveDocument()
{
    return nullptr;
}

wxFrame* GetMainFrame()
{
    return nullptr;
}

bool ShowsTitlesInFrames()
{
    return false;
}

wxString GetFrameTitle(tsDocument*)
{
    return wxString();
}

bool ShowsTagsInHeader(tsProject*)
{
    return false;
}

bool DockDocument(tsDocument*)
{
    return false;
}

bool UndockDocument(tsDocument*)
{
    return false;
}

} // namespace tsManagerLink

namespace tsWindowLink {

wxWindow* GetHeader(wxWindow*)
{
    return nullptr;
}

bool IsHeaderShown(wxWindow*)
{
    return false;
}

void SetHeaderTitle(wxWindow*, const wxString&) {}

bool HasTagBar(wxWindow*)
{
    return false;
}

bool TagBarShows(wxWindow*, const wxString&)
{
    return false;
}

void ShowTags(wxWindow*, tsDocument*) {}

bool IsTitleEditorShown(wxWindow*)
{
    return false;
}

void BeginTitleEdit(wxWindow*) {}

void EndTitleEdit(wxWindow*) {}

wxWindow* GetFrameContainer(tsContainerWindow*)
{
    return nullptr;
}

tsDocument* GetContainerDocument(tsContainerWindow*)
{
    return nullptr;
}

void SetFrameTitle(wxWindow* frameOrContainer, const wxString& title)
{
    if (frameOrContainer)
        frameOrContainer->SetLabel(title);
}

void UpdateDocumentTab(tsContainerWindow*, tsDocument*) {}

bool EditTags(wxWindow*, wxTagManager*, wxArrayString&, bool& typesChanged)
{
    typesChanged = false;
    return false;
}

} // namespace tsWindowLink
