// The project manager's structural edits of document trees: creating, deleting, renaming,
// cutting, copying, pasting, moving and sorting documents, stepping through them, and the
// document clipboard.

#include "framework/tsProjectManager.h"

#include "framework/FrameworkLinks.h"
#include "framework/tsDocument.h"
#include "framework/tsProject.h"

namespace {

void PrepareTreeTransfer(tsDocument* document, tsProject* project)
{
    document->PrepareTransfer(project);
    for (tsDocument* child : document->GetChildren())
        PrepareTreeTransfer(child, project);
}

} // namespace

void tsProjectManager::SetClipboardDocument(tsDocument* document, tsProject* project)
{
    m_clipboardDocument = document;
    m_clipboardProject = document ? (project ? project : document->GetProject()) : nullptr;
    if (document && !m_movingDocuments)
        PrepareTreeTransfer(document, m_clipboardProject);
}

void tsProjectManager::ClearClipboardDocument()
{
    tsDocument* document = m_clipboardDocument;
    m_clipboardDocument = nullptr;
    m_clipboardProject = nullptr;
    if (document)
        document->DeleteDocument(0);
}

void tsProjectManager::ForgetClipboardOf(tsProject* project)
{
    if (m_clipboardDocument && project && m_clipboardProject == project)
        ClearClipboardDocument();
}
