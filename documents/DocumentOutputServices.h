#pragma once

// What a document's own HTML output asks of the build and the application above this library: the
// build's preparation of the content (as a book section's is prepared) and the application's
// "Font size mapping" setting. The build installs it at start-up; until then (and in tests that
// install nothing) the content is written as it stands, with the default font-size mapping.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;
class wxRichTextBuffer;
class wxRichTextParagraph;
class wxRichTextStyleSheet;

class qbDocumentOutputServices : public qbInstalledServices<qbDocumentOutputServices>
{
public:
    virtual ~qbDocumentOutputServices() = default;

    // The build's preparation of a document's content for HTML output.
    virtual void PrepareBufferForHTML(qbProject* project, const qbBuildConfiguration& configuration,
                                      wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                                      qbRichTextScrap* document);
    // The same preparation for another output format ("txt").
    virtual void PrepareBufferForFormat(qbProject* project, const qbBuildConfiguration& configuration,
                                        wxRichTextBuffer& buffer, wxRichTextStyleSheet& styleSheet,
                                        qbRichTextScrap* document, const wxString& format);
    // Whether the document, whose text starts with that paragraph, goes on in the page before it as
    // the configuration's "Suppress section breaks" says. Never without the build.
    virtual bool SuppressesSectionBreak(const qbBuildConfiguration& configuration, qbRichTextScrap* document,
                                        wxRichTextParagraph* first, wxRichTextStyleSheet* styleSheet);
    // The advanced setting "Font size mapping"; empty for the default mapping.
    virtual wxString GetFontSizeMapping();
};
