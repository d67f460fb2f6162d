#include "documents/TextDocumentTypes.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectDocumentTypes.h"

namespace {

tsDocumentTemplate* MakeTextTemplate()
{
    return new tsRichTextDocumentTemplate(wxCLASSINFO(qbRichTextScrap), nullptr, wxT("Text document"),
                                          wxT("text-document"), wxT("txt"));
}

tsDocumentTemplate* MakeSectionTemplate()
{
    return new qbTextSectionScrapTemplate;
}

} // namespace

void InstallTextDocumentTypes()
{
    SetDocumentTemplateFactory(wxT("text-document"), MakeTextTemplate);
    SetDocumentTemplateFactory(wxT("text-section-document"), MakeSectionTemplate);
}

bool RegisterTextDocumentTypes(tsProjectManager* manager)
{
    InstallTextDocumentTypes();
    return RegisterMissingDocumentTypes(manager);
}
