#include "documents/DocumentOutputServices.h"

void qbDocumentOutputServices::PrepareBufferForHTML(qbProject*, const qbBuildConfiguration&,
                                                    wxRichTextBuffer&, wxRichTextStyleSheet&,
                                                    qbRichTextScrap*)
{
}

wxString qbDocumentOutputServices::GetFontSizeMapping()
{
    return wxString();
}
