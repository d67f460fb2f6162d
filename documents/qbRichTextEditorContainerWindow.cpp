#include "documents/qbRichTextEditorContainerWindow.h"

#include "framework/tsProjectManager.h"

#include <wx/config.h>

wxIMPLEMENT_ABSTRACT_CLASS(qbRichTextEditorContainerWindow, tsRichTextDocumentContainerWindow);

wxConfigBase* qbRichTextEditorContainerWindow::GetConfig()
{
    if (tsProjectManager* manager = tsProjectManager::Get()) {
        if (wxConfigBase* config = manager->GetConfig())
            return config;
    }
    return wxConfigBase::Get(false);
}
