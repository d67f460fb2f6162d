#include "documents/TextDocumentTypes.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectTemplate.h"

bool RegisterTextDocumentTypes(tsProjectManager* manager)
{
    tsProjectTemplate* project = manager ? manager->FindProjectTemplateByName(wxT("quobe-project")) : nullptr;
    if (!project)
        return false;
    if (!project->FindDocumentTemplateByType(wxT("text-document")))
        project->AddDocumentTemplate(new tsRichTextDocumentTemplate(
            wxCLASSINFO(qbRichTextScrap), nullptr, wxT("Text document"), wxT("text-document"), wxT("txt")));
    if (!project->FindDocumentTemplateByType(wxT("text-section-document")))
        project->AddDocumentTemplate(new qbTextSectionScrapTemplate);
    return true;
}
