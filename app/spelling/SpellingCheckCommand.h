#pragma once

// The interactive spelling check of the program's "Check Spelling..." command: the current document,
// then, one after another, the rich-text documents that follow it in the project.

class tsDocument;
class tsProjectCommand;
class wxString;

// False when a document's check ended early (no dictionary, or the writer closed the dialog). With
// the advanced setting "Advanced undo" on, every document the check changed is given back by one
// "Check Spelling" step of the project's undo.
bool CheckSpellingFromDocument(tsDocument* document);
// The document's text in its editor; false when no dictionary is set or the writer closed the dialog.
// When it changes the text and a command is given, the text as it was goes into the command.
bool CheckDocumentSpelling(tsDocument* document, tsProjectCommand* command = nullptr);
// Whether the check takes the document: every one while the project's ignore text is empty, else a
// rich-text document with section properties none of whose section tags the text names (its
// entries cut at "," and "|", wildcards allowed). The document is loaded to read its tags.
bool IsDocumentSpellCheckable(tsDocument* document, const wxString& ignoreTags);
