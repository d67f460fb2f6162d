#include "framework/FrameworkLinks.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsHeaderWindow.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectStorage.h"
#include "framework/tsView.h"
#include "framework/tsViewContainerWindow.h"
#include "framework/wxTagManager.h"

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

bool InitialiseNewDocument(tsProjectStorage* storage, tsDocument* document, int flags, wxObject* data)
{
    return storage && document &&
           storage->InitialiseNewDocument(tsManagerLink::Get(), document->GetProject(), document, flags,
                                          data);
}

bool PromptDocumentTitle(tsProjectStorage* storage, tsProject* project, tsDocument* document,
                         wxWindow* parent, int flags, wxObject* data)
{
    return storage &&
           storage->PromptDocumentTitle(tsManagerLink::Get(), project, document, parent, flags, data);
}

bool SaveDocument(tsProjectStorage* storage, tsDocument* document, int flags)
{
    return storage && document &&
           storage->SaveDocument(tsManagerLink::Get(), document->GetProject(), document, flags);
}

bool LoadDocument(tsProjectStorage* storage, tsDocument* document)
{
    return storage && document &&
           storage->LoadDocument(tsManagerLink::Get(), document->GetProject(), document);
}

void MarkDocumentDeleted(tsProjectStorage* storage, tsDocument* document)
{
    if (storage && document)
        storage->MarkDocumentDeleted(tsManagerLink::Get(), document->GetProject(), document);
}

void UnmarkDocumentDeleted(tsProjectStorage* storage, tsDocument* document)
{
    if (storage && document)
        storage->UnmarkDocumentDeleted(tsManagerLink::Get(), document->GetProject(), document);
}

bool CanStoreThumbnails(tsProjectStorage* storage, tsProject* project)
{
    return storage && storage->CanStoreThumbnails(tsManagerLink::Get(), project);
}

bool SaveThumbnail(tsProjectStorage* storage, tsDocument* document, tsThumbnailBundle& bundle)
{
    return storage && document &&
           storage->SaveThumbnail(tsManagerLink::Get(), document->GetProject(), document, bundle);
}

bool LoadThumbnail(tsProjectStorage* storage, tsDocument* document, tsThumbnailBundle& bundle)
{
    return storage && document &&
           storage->LoadThumbnail(tsManagerLink::Get(), document->GetProject(), document, bundle);
}

wxString GetDocumentObjectId(tsProjectStorage* storage, const tsDocument* document)
{
    if (!storage || !document)
        return wxString();
    return storage->GetDocumentObjectId(tsManagerLink::Get(), document->GetProject(), document);
}

void MarkDocumentAdded(tsProjectStorage* storage, tsDocument* document)
{
    if (storage && document)
        storage->MarkDocumentAdded(tsManagerLink::Get(), document->GetProject(), document);
}

bool LoadCustomObject(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                      tsStorageContext& context)
{
    return storage && object && storage->LoadCustomObject(project, object, context);
}

bool SaveCustomObject(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                      tsStorageContext& context)
{
    return storage && object && storage->SaveCustomObject(project, object, context);
}

bool DeleteCustomObject(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                        tsStorageContext& context)
{
    return storage && object && storage->DeleteCustomObject(project, object, context);
}

bool CustomObjectExists(tsProjectStorage* storage, tsProject* project, tsCustomObject* object,
                        tsStorageContext& context)
{
    return storage && object && storage->CustomObjectExists(project, object, context);
}

bool FindChildObjects(tsProjectStorage* storage, tsProject* project, tsDocument* document, wxArrayString& ids)
{
    return storage && document && storage->FindChildObjects(project, document, ids);
}

tsProject* GetContextProject(const tsStorageContext& context)
{
    return context.GetProject();
}

} // namespace tsStorageLink

namespace tsTemplateLink {

int GetSavePromptMode(tsDocumentTemplate* docTemplate, const tsDocument* document)
{
    // The template only reads the document; its hook takes it non-const for kinds that override it.
    return docTemplate ? docTemplate->GetSavePromptMode(const_cast<tsDocument*>(document)) : 3;
}

bool PromptsToSave(const tsDocumentTemplate* docTemplate)
{
    return !docTemplate || docTemplate->GetPromptToSave();
}

void SetPromptToSave(tsDocumentTemplate* docTemplate, bool prompt)
{
    if (docTemplate)
        docTemplate->SetPromptToSave(prompt);
}

bool KeepsOutOfTabs(const tsDocumentTemplate* docTemplate)
{
    return docTemplate && docTemplate->GetKeepOutOfTabs();
}

bool UsesUniqueTabs(const tsDocumentTemplate* docTemplate)
{
    return !docTemplate || docTemplate->GetUniqueTabs();
}

bool TitleFollowsFilename(const tsDocumentTemplate* docTemplate)
{
    return docTemplate && docTemplate->TitleFollowsFilename();
}

void SetTitleFollowsFilename(tsDocumentTemplate* docTemplate, bool follows)
{
    if (docTemplate)
        docTemplate->SetTitleFollowsFilename(follows);
}

tsView* CreateView(tsDocumentTemplate* docTemplate)
{
    return docTemplate ? docTemplate->CreateView() : nullptr;
}

} // namespace tsTemplateLink

namespace tsModuleLink {

bool MakeWritable(tsProject* project, const wxString& fileName)
{
    for (tsModule* module : tsModule::GetModules()) {
        if (module && module->MakeFileWritable(project, fileName))
            return true;
    }
    return false;
}

} // namespace tsModuleLink

namespace tsManagerLink {

namespace {
MessageFunction g_messageFunction = nullptr;
CloseViewFunction g_closeViewFunction = nullptr;
} // namespace

tsProjectManager* Get()
{
    return nullptr;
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

bool CloseDocumentView(tsDocument* document, int flags)
{
    return g_closeViewFunction ? g_closeViewFunction(document, flags) : true;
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

bool IsUndockingAllowed()
{
    return true;
}

void SetCloseViewFunction(CloseViewFunction function)
{
    g_closeViewFunction = function;
}

std::vector<tsView*> GetViews()
{
    return tsView::GetViews();
}

bool IsNavigatorWindow(wxWindow*)
{
    return false;
}

void SelectInNavigator(tsDocument*) {}

void SetCurrentProject(tsProject*) {}

bool ShowDocument(tsDocument*, wxWindow*, bool)
{
    return false;
}

int GetMaximumOpenTabs()
{
    return 40;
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
    return nullptr;
}

bool GoToNextDocument(wxWindow*)
{
    return false;
}

wxWindow* GetCentralWindow()
{
    return nullptr;
}

void StoreFrameGeometry(const wxRect&) {}

void SetSavedWindowState(int) {}

void RunAutoSaveCheck() {}

void RememberOpenProjects() {}

bool CloseAllProjects()
{
    return true;
}

void ShutDownDocking() {}

void CloseAllViews() {}

} // namespace tsManagerLink

namespace tsWindowLink {

namespace {
tsHeaderWindow* AsHeader(wxWindow* header)
{
    return header ? wxDynamicCast(header, tsHeaderWindow) : nullptr;
}
} // namespace

wxWindow* GetHeader(wxWindow* viewWindow)
{
    auto* panel = viewWindow ? wxDynamicCast(viewWindow, tsViewContainerWindow) : nullptr;
    return panel ? panel->GetHeader() : nullptr;
}

bool IsHeaderShown(wxWindow* header)
{
    return header && header->IsShown();
}

void SetHeaderTitle(wxWindow* header, const wxString& title)
{
    tsHeaderWindow* headerWindow = AsHeader(header);
    if (!headerWindow)
        return;
    if (auto* panel = wxDynamicCast(headerWindow->GetParent(), tsViewContainerWindow)) {
        panel->SetHeaderTitle(title);
        return;
    }
    headerWindow->SetTitle(title);
    headerWindow->Refresh();
}

bool HasTagBar(wxWindow* header)
{
    tsHeaderWindow* headerWindow = AsHeader(header);
    return headerWindow && headerWindow->GetTagStrip();
}

bool TagBarShows(wxWindow* header, const wxString& tag)
{
    tsHeaderWindow* headerWindow = AsHeader(header);
    return headerWindow && headerWindow->GetTagStrip() && headerWindow->GetTagStrip()->ShowsTag(tag);
}

void ShowTags(wxWindow* header, tsDocument* document)
{
    tsHeaderWindow* headerWindow = AsHeader(header);
    if (!headerWindow || !document)
        return;
    auto* panel = wxDynamicCast(headerWindow->GetParent(), tsViewContainerWindow);
    if (!headerWindow->IsShown()) {
        headerWindow->Show();
        if (panel)
            panel->LayoutPanel();
    }
    wxArrayString tags;
    document->GetTags(tags);
    std::vector<wxColour> colours;
    if (wxTagManager* tagTypes = tsProjectLink::GetTagManager(document->GetProject()))
        tagTypes->GetTagColours(tags, colours);
    if (!headerWindow->IsTagStripShown())
        headerWindow->ShowTagStrip(true);
    headerWindow->SetTags(tags, colours, true);
}

bool IsTitleEditorShown(wxWindow* header)
{
    tsHeaderWindow* headerWindow = AsHeader(header);
    return headerWindow && headerWindow->IsTitleEditing();
}

void BeginTitleEdit(wxWindow* header)
{
    if (tsHeaderWindow* headerWindow = AsHeader(header))
        headerWindow->BeginTitleEdit();
}

void EndTitleEdit(wxWindow* header)
{
    if (tsHeaderWindow* headerWindow = AsHeader(header))
        headerWindow->EndTitleEdit();
}

wxWindow* GetFrameContainer(tsContainerWindow* container)
{
    return container ? container->GetTopContainer() : nullptr;
}

tsDocument* GetContainerDocument(tsContainerWindow* container)
{
    tsView* view = container ? container->GetView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

void SetFrameTitle(wxWindow* frameOrContainer, const wxString& title)
{
    if (frameOrContainer)
        frameOrContainer->SetLabel(title);
}

void UpdateDocumentTab(tsContainerWindow* container, tsDocument* document)
{
    tsMultiDocumentContainerWindow* top = container ? container->GetTopContainer() : nullptr;
    if (top && top->IsTabbed() && top->HasTabs())
        top->UpdateDocumentTab(document);
}

bool EditTags(wxWindow*, wxTagManager*, wxArrayString&, bool& typesChanged)
{
    typesChanged = false;
    return false;
}

} // namespace tsWindowLink
