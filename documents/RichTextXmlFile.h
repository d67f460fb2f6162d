#pragma once

// A document's whole content kept in a file of the toolkit's rich-text XML and brought back from
// one. Such a file may come from anywhere, so it is read as outside input: checked before the
// toolkit's reader sees it, and put into the editor as one undoable edit, never swapped in under
// the editor's undo history.

#include <wx/string.h>

#include <cstddef>

class wxRichTextBuffer;
class wxRichTextCtrl;

// Larger files are refused: the toolkit's XML tree of such a file alone would pass the memory
// budget of one file.
constexpr size_t kLargestRichTextXmlFile = 32 * 1024 * 1024;

// The buffer as rich-text XML, in UTF-8 with the platform's line endings; an existing file is
// replaced. False, with a message that begins "Sorry," and names the file, when the buffer cannot be
// converted or the file cannot be written.
bool SaveRichTextXmlFile(const wxRichTextBuffer& buffer, const wxString& path, wxString& error);

// Reads the file into the buffer (emptied first). Refused, with the buffer empty and a message that
// begins "Sorry," and names the file: a missing or unreadable file, one over the size limit, XML that
// is not well-formed, declares entities or nests too deep, a document that is not rich-text XML, and
// pictures that state a size too large to decode.
bool ReadRichTextXmlFile(const wxString& path, wxRichTextBuffer& buffer, wxString& error);

// Replaces the control's whole content with the buffer's as one undo step of that name; the
// caret goes to the start. False, with nothing changed, when the control cannot be edited.
bool ReplaceRichTextContentWithUndo(wxRichTextCtrl& ctrl, const wxRichTextBuffer& content, const wxString& name);
