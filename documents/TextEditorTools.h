#pragma once

// The text-editing part of the customisable toolbar registries of text editors: what the user can
// show above a text document's or a book section's editor, and what is shown at first.

class wxToolBarCustomisationInfo;

// Appends the standard editing tools and the insertion, reset and move tools to the registry. With
// the book tools, the tools that only make sense in a book (page links, bookmarks, notes, objects,
// tables...) are offered too.
void AddTextEditorTools(wxToolBarCustomisationInfo* info, bool bookTools);
