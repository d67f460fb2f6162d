#include "documents/TextDocumentTypes.h"

#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrap.h"
#include "documents/qbTextSectionScrapView.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectDocumentTypes.h"

namespace {

tsDocumentTemplate* MakeTextTemplate()
{
    return new qbRichTextScrapTemplate;
}

tsDocumentTemplate* MakeSectionTemplate()
{
    return new qbTextSectionScrapTemplate(wxCLASSINFO(qbTextSectionScrapView));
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
