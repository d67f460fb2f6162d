#pragma once

// What document output asks of the build, speech and application code above this library. The
// application installs its implementation at start-up; until then (and in tests that install
// nothing) each call answers as a program without those parts would: no profile lexicons, no PLS
// files, no link styles, no preparation of the content, the default font-size mapping and the
// system's temporary folder.

#include "foundation/InstalledServices.h"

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

class qbDocumentOutputServices : public qbInstalledServices<qbDocumentOutputServices>
{
public:
    virtual ~qbDocumentOutputServices() = default;

    // The lexicon documents that the configuration's speech profile chooses, in project order,
    // with their stored file names and languages.
    virtual void GetProfileLexicons(qbProject* project, const qbBuildConfiguration& configuration,
                                    std::vector<qbLexiconLink>& lexicons);
    // The sorted file names of the project's PLS lexicon files that the configuration includes.
    virtual void GetPLSFileNames(qbProject* project, const qbBuildConfiguration& configuration,
                                 wxArrayString& names);
    // The CSS of the project's enabled link style of that name, made by an HTML writer set up for
    // the build; empty when there is no such style.
    virtual wxString GetLinkStyleCSS(qbProject* project, const qbBuildConfiguration& configuration,
                                     const wxString& linkStyle);
    // The build's preparation of a document's content for HTML output.
    virtual void PrepareBufferForHTML(qbProject* project, const qbBuildConfiguration& configuration,
                                      wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                                      qbRichTextScrap* document);
    // The advanced setting "Font size mapping".
    virtual wxString GetFontSizeMapping();
    // The folder for the writer's image files.
    virtual wxString GetTemporaryFolder();
};
