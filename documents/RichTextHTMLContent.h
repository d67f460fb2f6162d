#pragma once

// How a document's content is written as HTML outside a book build: printing, previews, the export
// of scraps to one HTML file and help books.

#include <memory>

class qbBuildConfiguration;
class wxRichTextBuffer;
class wxRichTextHTMLAdvHandler;
class wxRichTextStyleSheet;

// Sets the writer up from the configuration (none: the writer's defaults) and from the project
// manager's HTML output flags (2: the CSS form).
void ConfigureHTMLContentHandler(wxRichTextHTMLAdvHandler& handler, const qbBuildConfiguration* configuration,
                                 int outputFlags);

// The configuration's paragraph and character style substitutions, applied for output to a copy of
// the document's sheet (kept in renamedSheet, which the buffer then uses) and to the buffer. The
// sheet the content's styles now come from: the copy, or the document's own when nothing is renamed.
wxRichTextStyleSheet* ApplyOutputStyleSubstitutions(const qbBuildConfiguration* configuration,
                                                    wxRichTextStyleSheet* ownSheet, wxRichTextBuffer& buffer,
                                                    std::unique_ptr<wxRichTextStyleSheet>& renamedSheet);
