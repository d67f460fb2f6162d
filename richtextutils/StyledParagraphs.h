#pragma once

// Appending generated paragraphs (contents entries, titles) to a container in a paragraph style
// of its style sheet.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

// The style's full attributes when the container's sheet has it, named by the style either way.
wxRichTextAttr GetParagraphStyleAttributes(wxRichTextParagraphLayoutBox& container,
                                           const wxString& styleName);

// A new last paragraph of that style holding the text with the character attributes; the caller
// updates the ranges when done appending.
wxRichTextParagraph* AppendStyledParagraph(wxRichTextParagraphLayoutBox& container, const wxString& styleName,
                                           const wxString& text, const wxRichTextAttr& textAttributes);

// Appends a text run to the paragraph.
void AppendTextRun(wxRichTextParagraph* paragraph, const wxString& text,
                   const wxRichTextAttr& textAttributes);
