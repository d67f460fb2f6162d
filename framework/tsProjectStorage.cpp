/*
 * Gives project storages their default behaviour and keeps the process-wide list of handlers that
 * pick a storage for a path. The optional operations answer false or null here unless a derived
 * storage overrides them; only the title prompt does real work. CreateStorageForFile passes a path
 * to FindHandler, which asks the listed handlers in order through CanHandle, and the first that
 * accepts makes the storage.
 */
#include "framework/tsProjectStorage.h"

#include "framework/tsDocument.h"

#include <wx/filename.h>
#include <wx/textdlg.h>

#include <wx/listimpl.cpp>
WX_DEFINE_LIST(tsProjectStorageHandlerList);

wxIMPLEMENT_DYNAMIC_CLASS(tsStorageContext, wxObject);
// Both classes have pure virtual operations, so they get run-time class information but no
// factory, unlike tsStorageContext.
wxIMPLEMENT_ABSTRACT_CLASS(tsProjectStorage, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(tsProjectStorageHandler, wxObject);

namespace {

wxString AskTitleWithDialog(const wxString& message, const wxString& caption, const wxString& defaultText,
                            wxWindow* parent)
{
    return wxGetTextFromUser(message, caption, defaultText, parent, wxDefaultCoord, wxDefaultCoord, true);
}

tsProjectStorage::TitlePromptFunction g_titlePrompt = nullptr;

} // namespace

bool tsProjectStorage::SavesWithIndex() const
{
    return false;
}

bool tsProjectStorage::CanAutoSave(tsProjectManager*)
{
    return false;
}

std::unique_ptr<wxInputStream> tsProjectStorage::OpenStoredContent(tsProject*, const tsDocument*)
{
    return nullptr;
}

bool tsProjectStorage::AutoSave(tsProjectManager*, tsProject*)
{
    return false;
}

bool tsProjectStorage::PromptDocumentTitle(tsProjectManager*, tsProject*, tsDocument* document,
                                           wxWindow* parent, int flags, wxObject*)
{
    if (!(flags & tsNEW_DOCUMENT_ASK_TITLE))
        return true;
    if (!document)
        return false;

    const wxString current = document->GetTitle();
    TitlePromptFunction prompt = g_titlePrompt ? g_titlePrompt : AskTitleWithDialog;
    const wxString answer =
        prompt(_("Please enter a title for this document."), _("New Document"), current, parent);
    // wxGetTextFromUser gives an empty string both on Cancel and for an empty entry, so the two
    // cannot be told apart here.
    if (answer.empty())
        return false;
    if (answer != current)
        document->SetTitle(answer);
    return true;
}

bool tsProjectStorage::RenameDocumentFile(tsView*, const wxString&)
{
    return false;
}

bool tsProjectStorage::Compact(tsProjectManager*, tsProject*)
{
    return false;
}

bool tsProjectStorage::SaveMemo(tsProject*)
{
    return false;
}

void tsProjectStorage::SetTitlePromptFunction(TitlePromptFunction function)
{
    g_titlePrompt = function;
}

tsProjectStorageHandler::tsProjectStorageHandler(const wxString& extension)
{
    m_extensions.Add(extension.Lower());
}

tsProjectStorageHandler::tsProjectStorageHandler(const wxArrayString& extensions)
{
    // A handler given "QUOBE" would otherwise never match, since paths are compared in lower case.
    for (const wxString& extension : extensions)
        m_extensions.Add(extension.Lower());
}

bool tsProjectStorageHandler::CanHandle(const wxString& path) const
{
    // GetExt answers what follows the last dot, without the dot: "Plan.QUOBE" gives "quobe" once
    // lowered.
    const wxString extension = wxFileName(path).GetExt().Lower();
    return m_extensions.Index(extension, true) != wxNOT_FOUND;
}

tsProjectStorageHandlerList& tsProjectStorageHandler::GetHandlers()
{
    // Built at the first call, so handlers may be registered during static initialisation in any
    // order. The list does not delete its items by itself; RemoveHandler and CleanUpHandlers do.
    static tsProjectStorageHandlerList handlers;
    return handlers;
}

void tsProjectStorageHandler::AddHandler(tsProjectStorageHandler* handler)
{
    // A handler listed twice would be deleted twice by CleanUpHandlers.
    if (handler && !GetHandlers().Find(handler))
        GetHandlers().Append(handler);
}

void tsProjectStorageHandler::InsertHandler(tsProjectStorageHandler* handler)
{
    // Insert puts the handler at the front, so it is asked before those already listed and wins
    // for an extension they share.
    if (handler && !GetHandlers().Find(handler))
        GetHandlers().Insert(handler);
}

bool tsProjectStorageHandler::RemoveHandler(tsProjectStorageHandler* handler)
{
    // DeleteObject only unlinks the node here, so the handler is still valid for the delete below.
    if (!handler || !GetHandlers().DeleteObject(handler))
        return false;
    delete handler;
    return true;
}

void tsProjectStorageHandler::CleanUpHandlers()
{
    tsProjectStorageHandlerList& handlers = GetHandlers();
    while (!handlers.empty()) {
        // Unlinked before it is deleted, so the list holds no dangling pointer while the
        // destructor runs.
        tsProjectStorageHandler* handler = handlers.front();
        handlers.pop_front();
        delete handler;
    }
}

tsProjectStorageHandler* tsProjectStorageHandler::FindHandler(const wxString& path)
{
    for (tsProjectStorageHandler* handler : GetHandlers()) {
        if (handler->CanHandle(path))
            return handler;
    }
    return nullptr;
}

tsProjectStorageHandler* tsProjectStorageHandler::FindRecoveryHandler(const wxString& originalPath)
{
    for (tsProjectStorageHandler* handler : GetHandlers()) {
        if (handler->CanRecover(originalPath))
            return handler;
    }
    return nullptr;
}

tsProjectStorage* tsProjectStorageHandler::CreateStorageForFile(const wxString& path, tsProject* project)
{
    // Without this test an empty path, having no extension, would match a handler with an empty
    // entry.
    if (path.empty())
        return nullptr;
    tsProjectStorageHandler* handler = FindHandler(path);
    return handler ? handler->CreateStorage(path, project) : nullptr;
}
