#pragma once

// The named styles that generated text (contents and index pages, notes, comments, captions,
// lists) is formatted with. Each operation adds only the styles the sheet lacks, looking through
// the sheets it is chained to as well, so running one again never overwrites a user's changes.

class wxRichTextStyleSheet;

// The face of the styles the program makes itself: a new project's sheet and the generated-text
// styles. It is the program's choice, not the writer's, and the build never warns about it.
extern const char* const kStandardBodyFontFace;

// "TOC Heading" and "TOC Entry 1" to "TOC Entry 6". True when a style was added.
bool AddTableOfContentsStyles(wxRichTextStyleSheet* sheet);
// "Index Heading", "Index Group Heading", "Index Entry 1" to "Index Entry 4". True when a style was added.
bool AddIndexStyles(wxRichTextStyleSheet* sheet);
// Endnote and footnote paragraph styles and the citation and comment character styles. True when a
// style was added.
bool AddNoteStyles(wxRichTextStyleSheet* sheet);
// "Picture Caption" and "Table Caption". True when a style was added.
bool AddCaptionStyles(wxRichTextStyleSheet* sheet);
// "Bullet List 1", "Numbered List 1" and "Outline List 1".
void AddListStyles(wxRichTextStyleSheet* sheet);
