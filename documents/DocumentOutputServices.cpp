#include "documents/DocumentOutputServices.h"

void qbDocumentOutputServices::PrepareBufferForHTML(qbProject*, const qbBuildConfiguration&,
                                                    wxRichTextBuffer&, wxRichTextStyleSheet&,
                                                    qbRichTextScrap*)
{
}

void qbDocumentOutputServices::PrepareBufferForFormat(qbProject*, const qbBuildConfiguration&,
                                                      wxRichTextBuffer&, wxRichTextStyleSheet&,
                                                      qbRichTextScrap*, const wxString&)
{
}

wxString qbDocumentOutputServices::GetFontSizeMapping()
{
    return wxString();
}
