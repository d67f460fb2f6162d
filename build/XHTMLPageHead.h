#pragma once

// The skeleton every HTML or XHTML page of a book starts with: XML declaration, document type, the
// html start tag and the head with character set, metadata, viewport, style sheets, pronunciation
// lexicons, title, inline styles and scripts. The page builders write the body themselves.


#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;
class qbSectionProperties;

// A pronunciation lexicon a page links to; an empty language gives no hreflang.
struct qbLexiconLink
{
    wxString m_fileName;
    wxString m_language;
};

// The XML declaration (without a configuration, or when it writes XHTML) and the document type.
wxString BuildHTMLProlog(const qbBuildConfiguration* configuration, const wxString& encoding);
// "<html ", the namespaces, the language and the direction, ">" and a newline.
wxString BuildHTMLStartTag(qbProject* project, const qbBuildConfiguration* configuration);
// The lines inside the head element. The document and project may be null.
wxString BuildHTMLHeadContent(qbRichTextScrap* document, qbProject* project, const qbSectionProperties& properties,
                              const qbBuildConfiguration& configuration, const wxString& encoding,
                              const wxString& viewport, const wxString& styleSheetHref);
// From the start of the file to the end of the head element.
wxString BuildHTMLHead(qbRichTextScrap* document, qbProject* project, const qbSectionProperties& properties,
                       const qbBuildConfiguration& configuration, const wxString& styleSheetHref,
                       const wxString& encoding, const wxString& viewport);

// The pronunciation lexicon links in their three groups: the speech profile's lexicon documents
// (absolute file names reduced to the name), the project's Epub lexicons, then the project's PLS
// files that the Epub lexicons did not already link.
wxString BuildLexiconLinks(const std::vector<qbLexiconLink>& profileLexicons,
                           const std::vector<qbLexiconLink>& epubLexicons, const wxArrayString& plsFileNames);
