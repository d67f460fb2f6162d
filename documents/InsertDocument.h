#pragma once

// The editor's Insert Text File command: another document read with the program's own readers,
// its styles taken into the project and the document, and its text put in at the caret as one
// undoable edit.

#include "foundation/InstalledServices.h"

#include <wx/string.h>

class qbProject;
class wxRichTextBuffer;
class wxRichTextCtrlEx;
class tsRichTextDocument;

enum class qbInsertedDocumentKind
{
    Unknown,
    Text,
    HTML,
    OpenDocument,
    Word,
    Markdown
};

// The file dialog's filters: text, HTML, OpenDocument, Word, Markdown, all files.
wxString InsertDocumentWildcard();
// By the lower-cased extension; an unknown one by the filter left chosen (0 text, 1 HTML, 2
// OpenDocument, 3 Word; anything else is not recognised).
qbInsertedDocumentKind InsertedDocumentKind(const wxString& path, int filterIndex);

// The readers of whole documents live above this library; the import installs them.
class qbInsertedDocumentReader : public qbInstalledServices<qbInsertedDocumentReader>
{
public:
    virtual ~qbInsertedDocumentReader() = default;
    // Reads an HTML, Markdown, OpenDocument or Word file into the buffer, whose sheet receives the
    // document's styles; false, with the reason in messages, when it cannot be read.
    virtual bool ReadDocument(const wxString& path, qbInsertedDocumentKind kind, qbProject& project,
                              wxRichTextBuffer& buffer, wxString& messages);
};

// A plain-text file in the encoding: every non-blank line, trimmed, a paragraph of the style.
// False when the bytes are no text of that encoding or the file cannot be read.
bool ReadTextForInsertion(const wxString& path, const wxString& encoding, const wxString& paragraphStyle,
                          wxRichTextBuffer& buffer);

// Puts the read document in at the caret as one undo step: its links to its own bookmarks lead to
// them in the document, styles the project's default sheet lacks are added to it, and the styles
// the text uses come into the editor's sheet. False, with nothing changed, for an empty read.
bool InsertReadDocument(wxRichTextCtrlEx& ctrl, tsRichTextDocument* document, qbProject& project,
                        wxRichTextBuffer& read, const wxString& fileName);

// The whole command over the editor: asks for the file and inserts it. False when nothing was
// inserted.
bool InsertDocumentAtCaret(wxRichTextCtrlEx& ctrl, tsRichTextDocument* document, qbProject* project);
