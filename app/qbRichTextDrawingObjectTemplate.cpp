/*
 * Feeds the drawing object's resource list from the project that is current at each request;
 * without a project manager it passes on null.
 */
#include "app/qbRichTextDrawingObjectTemplate.h"

#include "documents/qbMediaDocument.h"
#include "framework/tsProjectManager.h"

wxIMPLEMENT_CLASS(qbRichTextDrawingObjectTemplate, wxRichTextDrawingObjectTemplate);

wxArrayString qbRichTextDrawingObjectTemplate::GetResourceNames() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return GetProjectResourceNames(manager ? manager->GetCurrentProject() : nullptr);
}
