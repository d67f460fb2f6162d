#include "documents/DocumentOutputServices.h"

#include <wx/filename.h>

void qbDocumentOutputServices::GetProfileLexicons(qbProject*, const qbBuildConfiguration&,
                                                  std::vector<qbLexiconLink>&)
{
}

void qbDocumentOutputServices::GetPLSFileNames(qbProject*, const qbBuildConfiguration&, wxArrayString&) {}

wxString qbDocumentOutputServices::GetLinkStyleCSS(qbProject*, const qbBuildConfiguration&, const wxString&)
{
    return wxString();
}

void qbDocumentOutputServices::PrepareBufferForHTML(qbProject*, const qbBuildConfiguration&,
                                                    wxRichTextBuffer&, wxRichTextStyleSheet&,
                                                    qbRichTextScrap*)
{
}

wxString qbDocumentOutputServices::GetFontSizeMapping()
{
    return wxString();
}

wxString qbDocumentOutputServices::GetTemporaryFolder()
{
    return wxFileName::GetTempDir();
}
