#pragma once

// The HTML form of copied text that other programs paste, and the link repair of text pasted into
// a document: bookmarks that came with the text are found in their new document.

#include <wx/string.h>

class qbProject;
class wxRichTextHTMLAdvHandler;
class wxRichTextParagraphLayoutBox;
class wxRichTextStyleSheet;

// The writer's settings for copied text: the project's conversion of lengths and its book language,
// the application's font size table and generic font lists, pictures into a private folder.
void ConfigureClipboardHTMLWriter(wxRichTextHTMLAdvHandler& handler, qbProject* project);

// The clipboard HTML of the copied paragraphs: a fragment between the markers other programs look
// for, inside a bare page. Empty when the writer failed.
wxString MakeClipboardHTML(wxRichTextParagraphLayoutBox& copied, const wxRichTextStyleSheet* sheet,
                           qbProject* project);

// Links of the pasted text to its own bookmarks now name the document it is pasted into.
void ResolvePastedLinks(wxRichTextParagraphLayoutBox& pasted, long documentId);
