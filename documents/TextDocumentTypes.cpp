/*
 * Adds the rich-text and text-section document templates to an already registered "quobe-project"
 * type.
 */
#include "documents/TextDocumentTypes.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrapView.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"

bool RegisterTextDocumentTypes(tsProjectManager* manager)
{
    tsProjectTemplate* project = manager ? manager->FindProjectTemplateByName(wxT("quobe-project")) : nullptr;
    if (!project)
        return false;
    // Looking each type up first lets the function be called twice: a kind already there is kept
    // and no second template is made.
    if (!project->FindDocumentTemplateByType(wxT("text-document")))
        project->AddDocumentTemplate(new qbRichTextScrapTemplate);
    if (!project->FindDocumentTemplateByType(wxT("text-section-document")))
        project->AddDocumentTemplate(new qbTextSectionScrapTemplate(wxCLASSINFO(qbTextSectionScrapView)));
    return true;
}
