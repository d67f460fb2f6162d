#pragma once

// The interactive spelling check of the program's "Check Spelling..." command: the current document,
// then, one after another, the rich-text documents that follow it in the project.

class tsDocument;

// False when a document's check ended early (no dictionary, or the writer closed the dialog).
bool CheckSpellingFromDocument(tsDocument* document);
// The document's text in its editor; false when no dictionary is set or the writer closed the dialog.
bool CheckDocumentSpelling(tsDocument* document);
