/*
 * Passes questions from document output on to functions installed at run time. All calls read one
 * shared table of function pointers, which SetServices overwrites; each wrapper tests its pointer
 * first and gives a neutral answer when it is null.
 */
#include "documents/DocumentOutputLinks.h"

#include <wx/filename.h>

namespace qbDocumentOutputLink {

namespace {

// The table is built on first use with every pointer null, so a call made before SetServices, even
// during static initialisation, finds a valid one.
Services& CurrentServices()
{
    static Services services;
    return services;
}

} // namespace

void SetServices(const Services& services)
{
    CurrentServices() = services;
}

void GetProfileLexicons(qbProject* project, const qbBuildConfiguration& configuration,
                        std::vector<qbLexiconLink>& lexicons)
{
    // Without a project or an installed function, the caller's list is left as it was, not
    // cleared.
    if (project && CurrentServices().getProfileLexicons)
        CurrentServices().getProfileLexicons(project, configuration, lexicons);
}

void GetPLSFileNames(qbProject* project, const qbBuildConfiguration& configuration, wxArrayString& names)
{
    if (project && CurrentServices().getPLSFileNames)
        CurrentServices().getPLSFileNames(project, configuration, names);
}

wxString GetLinkStyleCSS(qbProject* project, const qbBuildConfiguration& configuration, const wxString& linkStyle)
{
    if (!project || !CurrentServices().getLinkStyleCSS)
        return wxString();
    return CurrentServices().getLinkStyleCSS(project, configuration, linkStyle);
}

void PrepareBufferForHTML(qbProject* project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                          wxRichTextStyleSheet& styleSheet, qbRichTextScrap* document)
{
    if (project && CurrentServices().prepareBufferForHTML)
        CurrentServices().prepareBufferForHTML(project, configuration, buffer, styleSheet, document);
}

wxString GetFontSizeMapping()
{
    return CurrentServices().getFontSizeMapping ? CurrentServices().getFontSizeMapping() : wxString();
}

wxString GetTemporaryFolder()
{
    if (CurrentServices().getTemporaryFolder) {
        const wxString folder = CurrentServices().getTemporaryFolder();
        // An installed function that answers with an empty string is treated like a missing one.
        if (!folder.empty())
            return folder;
    }
    return wxFileName::GetTempDir();
}

} // namespace qbDocumentOutputLink
