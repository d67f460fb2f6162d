#pragma once

// Appending generated paragraphs (contents entries, titles) to a container in a paragraph style
// of its style sheet.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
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

// A new last paragraph in the named style of the container's sheet, falling back to "Normal" when the sheet
// lacks the style (the paragraph keeps just the name when neither is there), holding the text. The
// toolkit's container class has no such member, so it is ours.
wxRichTextParagraph* AppendParagraphWithStyle(wxRichTextParagraphLayoutBox& container, const wxString& text,
                                              const wxString& styleName);

// Gives the attributes the formatting of the named paragraph style (an explicit font size stays) and, when
// they carried something to begin with, turns them into the container's automatic character style. False
// without a sheet, leaving the attributes alone.
bool ApplyParagraphStyleAndCharacterStyle(wxRichTextParagraphLayoutBox& container,
                                          wxRichTextStyleSheet* sheet, wxRichTextAttr& attributes,
                                          const wxString& styleName);
