#pragma once

// What document output asks of the build, speech and application code above this library. Each
// answer is handed in when that code starts; until then (and in tests) each call answers as a
// program without those parts would: no profile lexicons, no PLS files, no link styles, no
// preparation of the content, the default font-size mapping and the system's temporary folder.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

// A pronunciation lexicon a page links to; an empty language gives no hreflang.
struct qbLexiconLink
{
    wxString m_fileName;
    wxString m_language;
};

namespace qbDocumentOutputLink {

struct Services
{
    // The lexicon documents that the configuration's speech profile chooses, in project order,
    // with their stored file names and languages.
    void (*getProfileLexicons)(qbProject* project, const qbBuildConfiguration& configuration,
                               std::vector<qbLexiconLink>& lexicons) = nullptr;
    // The sorted file names of the project's PLS lexicon files that the configuration includes.
    void (*getPLSFileNames)(qbProject* project, const qbBuildConfiguration& configuration,
                            wxArrayString& names) = nullptr;
    // The CSS of the project's enabled link style of that name, made by an HTML writer set up for
    // the build; empty when there is no such style.
    wxString (*getLinkStyleCSS)(qbProject* project, const qbBuildConfiguration& configuration,
                                const wxString& linkStyle) = nullptr;
    // The build's preparation of a document's content for HTML output.
    void (*prepareBufferForHTML)(qbProject* project, const qbBuildConfiguration& configuration,
                                 wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                                 qbRichTextScrap* document) = nullptr;
    // The advanced setting "Font size mapping".
    wxString (*getFontSizeMapping)() = nullptr;
    // The folder for the writer's image files.
    wxString (*getTemporaryFolder)() = nullptr;
};

// Replaces every answer at once; a default-made Services restores the answers without them.
void SetServices(const Services& services);

void GetProfileLexicons(qbProject* project, const qbBuildConfiguration& configuration,
                        std::vector<qbLexiconLink>& lexicons);
void GetPLSFileNames(qbProject* project, const qbBuildConfiguration& configuration, wxArrayString& names);
wxString GetLinkStyleCSS(qbProject* project, const qbBuildConfiguration& configuration, const wxString& linkStyle);
void PrepareBufferForHTML(qbProject* project, const qbBuildConfiguration& configuration, wxRichTextBuffer& buffer,
                          wxRichTextStyleSheet& styleSheet, qbRichTextScrap* document);
wxString GetFontSizeMapping();
wxString GetTemporaryFolder();

} // namespace qbDocumentOutputLink
