#pragma once

// How a document's content is written as plain text or Markdown: by a text book build, one
// section after another, and by anything else that holds a prepared buffer of its own.

#include <wx/dynarray.h>
#include <wx/string.h>

class qbBuildConfiguration;
class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextMarkdownWriter;
class wxRichTextStyleSheet;
class wxTextOutputStream;

// The configuration's "Text syntax" ("Markdown", exactly, or plain text) decides. Markdown goes
// through the Markdown writer with the given sheet, pictures into the output folder; its result
// is the writer's (false without a sheet or an output folder, with nothing written). Plain text
// is laid out paragraph by paragraph and always succeeds.
bool WriteBufferAsText(wxRichTextBuffer& buffer, wxTextOutputStream& stream, wxRichTextStyleSheet* styleSheet,
                       const qbBuildConfiguration* configuration, const wxString& outputFolder);

// Appends one plain-text paragraph to the result: its bullet or number, and, when wrapped, its
// indents in characters of the given width (millimetres; 0 for none), its alignment within the
// line length and a blank line after it when asked for or when it has spacing after. Unwrapped,
// only the bullet, the text and a line end. True.
bool FormatTextParagraph(wxString& result, const wxString& text, const wxRichTextAttr& attributes, bool wrap,
                         int charactersPerLine, double characterWidth, int extraLeftIndent,
                         int extraRightIndent, bool addBlankLines, bool unwrapped);

// The writer's options from the configuration: styles, headings and picture conversion.
void ConfigureMarkdownWriter(wxRichTextMarkdownWriter& writer, const qbBuildConfiguration& configuration,
                             const wxString& outputFolder);

// The ids of the sections a text build writes, for the links between them: a link to any other
// section loses its target. None (the state outside a build) lets every section count.
void SetTextBuildSections(const wxArrayInt* sections);
