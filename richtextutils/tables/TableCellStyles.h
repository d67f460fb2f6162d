#pragma once

// Named paragraph styles for the paragraphs of a table's cells. A table made by a command has
// paragraphs with no style of their own, or with formatting a template gave them directly; the book
// writes a paragraph's look through its style, so each paragraph is given one: the style it names (or
// the default cell style), or an automatic style on that base holding what the paragraph adds.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

// The paragraph style new cells take: the first of "Normal", "Standard", "Body Text" and "Table
// Content" that the sheet (or a sheet it is chained to) has; empty when it has none.
wxString FindDefaultTableCellStyle(const wxRichTextStyleSheet* sheet);

// The style made when a sheet has none of those: "Table Content", Times New Roman at 12 points.
wxRichTextParagraphStyleDefinition* MakeTableContentStyle();

// Gives every paragraph of every cell a named style, looked up in `sheet`; automatic styles are found
// or made in `automaticSheet`. When `sheet` has no default cell style, "Table Content" is added to it
// and `added` counts it; `automatic` counts the automatic styles made. False without a table or sheet.
bool ApplyTableCellStyles(wxRichTextTable* table, wxRichTextStyleSheet* sheet,
                          wxRichTextStyleSheet* automaticSheet, int& automatic, int& added);
