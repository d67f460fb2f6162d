#pragma once

// How a document's content is written as HTML outside a book build: printing, previews, the export
// of scraps to one HTML file and help books.

class qbBuildConfiguration;
class wxRichTextHTMLAdvHandler;

// Sets the writer up from the configuration (none: the writer's defaults) and from the project
// manager's HTML output flags (2: the CSS form).
void ConfigureHTMLContentHandler(wxRichTextHTMLAdvHandler& handler, const qbBuildConfiguration* configuration,
                                 int outputFlags);
