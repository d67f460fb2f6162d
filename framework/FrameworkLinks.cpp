#include "framework/FrameworkLinks.h"

#include "framework/tsDocumentTemplate.h"
#include "framework/tsModule.h"

#include <wx/app.h>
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

tsDocument* GetRootDocument()
{
    return nullptr;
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
