/*
 * Keeps document content loaded for as long as some work needs it, and tracks whether writing goes
 * into a compressed container. A guard loads its document on construction and decides on
 * destruction whether to unload it, which the global keep-loaded flag can prevent. Nested Begin
 * and End calls raise that flag through a counter and can sweep the open trees for idle documents
 * at the end. All this state is global and unlocked, so it suits one thread only.
 */
#include "framework/tsDocumentLoadGuard.h"

#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"

namespace {

int g_keepLoadedCount = 0;
bool g_savedKeepLoaded = false;
bool g_unloadAtEnd = false;
bool g_keepDocumentsLoaded = false;

int g_writeScopeCount = 0;
int g_writeMode = tsWRITE_MODE_NONE;

} // namespace

bool tsDocumentLoadGuard::GetKeepDocumentsLoaded()
{
    return g_keepDocumentsLoaded;
}

void tsDocumentLoadGuard::SetKeepDocumentsLoaded(bool keep)
{
    g_keepDocumentsLoaded = keep;
}

// Whether the document was loaded is noted before LoadContent, so content that someone else loaded
// stays.
tsDocumentLoadGuard::tsDocumentLoadGuard(tsDocument* document, bool keepLoaded)
    : m_document(document), m_wasLoaded(document ? document->IsLoaded() : false), m_keepLoaded(keepLoaded)
{
    if (m_document && !m_wasLoaded)
        m_document->LoadContent();
}

tsDocumentLoadGuard::~tsDocumentLoadGuard()
{
    if (WillUnload())
        m_document->UnloadContent();
}

bool tsDocumentLoadGuard::WillUnload() const
{
    // Evaluated when the guard ends, so a view opened meanwhile keeps the content.
    return m_document && !m_wasLoaded && m_document->IsLoaded() && !m_document->HasView() &&
           !tsDocumentLoadGuard::GetKeepDocumentsLoaded() && !m_keepLoaded;
}

void tsKeepDocumentsLoaded::Begin(bool unloadAtEnd)
{
    // Only the outermost unloadAtEnd counts: after Begin(true) and Begin(false), the first End
    // just lowers the count to 1 and the second unloads.
    if (g_keepLoadedCount == 0) {
        g_unloadAtEnd = unloadAtEnd;
        g_savedKeepLoaded = tsDocumentLoadGuard::GetKeepDocumentsLoaded();
        tsDocumentLoadGuard::SetKeepDocumentsLoaded(true);
    }
    ++g_keepLoadedCount;
}

void tsKeepDocumentsLoaded::End()
{
    // An End without its Begin must not drive the count below zero and unload under an open scope.
    if (g_keepLoadedCount <= 0)
        return;
    if (--g_keepLoadedCount > 0)
        return;
    // If the flag was already set before the outermost Begin, nothing is unloaded.
    if (!g_savedKeepLoaded && g_unloadAtEnd)
        UnloadIdleDocuments();
    tsDocumentLoadGuard::SetKeepDocumentsLoaded(g_savedKeepLoaded);
}

// The open projects' root nodes are the children of the manager's root document.
void tsKeepDocumentsLoaded::UnloadIdleDocuments()
{
    tsProjectManager* manager = tsProjectManager::Get();
    tsDocument* root = manager ? manager->GetRootDocument() : nullptr;
    if (!root)
        return;
    // Walks a copy, so changes to the child list while unloading do not disturb the loop.
    const tsDocumentList projectRoots = root->GetChildren();
    for (tsDocument* projectRoot : projectRoots)
        UnloadIdleDocuments(projectRoot);
}

void tsKeepDocumentsLoaded::UnloadIdleDocuments(tsDocument* root)
{
    if (!root)
        return;
    // Modified content stays loaded, but the children are visited either way.
    if (root->IsLoaded() && !root->IsModified() && !root->HasView())
        root->UnloadContent();
    const tsDocumentList children = root->GetChildren();
    for (tsDocument* child : children)
        UnloadIdleDocuments(child);
}

int tsKeepDocumentsLoaded::GetNestingCount()
{
    return g_keepLoadedCount;
}

void tsDocumentWriteScope::Begin(int mode)
{
    ++g_writeScopeCount;
    g_writeMode = mode;
}

void tsDocumentWriteScope::End()
{
    // An End without a Begin is ignored, so the count never drops below zero.
    if (g_writeScopeCount <= 0)
        return;
    if (g_writeScopeCount == 1)
        g_writeMode = tsWRITE_MODE_NONE;
    --g_writeScopeCount;
}

bool tsDocumentWriteScope::IsCompressedContainer()
{
    return g_writeScopeCount > 0 && g_writeMode == tsWRITE_MODE_COMPRESSED_CONTAINER;
}

int tsDocumentWriteScope::GetNestingCount()
{
    return g_writeScopeCount;
}

int tsDocumentWriteScope::GetMode()
{
    return g_writeMode;
}
