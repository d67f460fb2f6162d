/*
 * Default answers for document output: preparation leaves the buffer and style sheet untouched,
 * and no section break is suppressed.
 */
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

bool qbDocumentOutputServices::SuppressesSectionBreak(const qbBuildConfiguration&, qbRichTextScrap*,
                                                      wxRichTextParagraph*, wxRichTextStyleSheet*)
{
    return false;
}

wxString qbDocumentOutputServices::GetFontSizeMapping()
{
    // ConfigureClipboardHTMLWriter accepts only a list of seven sizes, so this answer leaves its
    // handler's mapping alone.
    return wxString();
}
