#pragma once

#include <wx/richtext/richtextbuffer.h>

class wxRichTextCtrl;

// Passes run over content on its way into a control (pasted, dropped or converted), before it is inserted.

// Gives every start-tag marker ("StartTag" = "yes") with a "TagId" a new identifier, and the end marker that
// follows it with the same old identifier the same new one, so that a pasted pair never matches the pair
// it was copied from; pairs inside the content of notes too. Answers how many start markers were renewed.
int RenewElementTagIds(wxRichTextParagraphLayoutBox* content);

// When the content is at most one paragraph and the control's typing style carries a link, the pasted text
// joins that link: its text pieces get the URL and, where they name no character style, the typing style's
// character style with its attributes. A piece linked elsewhere ends the pass. True when anything changed.
bool AdaptPastedTextToLink(wxRichTextCtrl* control, wxRichTextParagraphLayoutBox* content);

// The content's sheet receives the styles the content names that it lacks, with their base styles, and the
// "Normal" (else "Default") paragraph style, from the sheet the content is going to be written against.
// False without a content, a sheet or a source.
bool BuildStyleSheetForContent(wxRichTextParagraphLayoutBox* content, wxRichTextStyleSheet* sheet,
                               const wxRichTextStyleSheet* source);

// The styles the content names that the control's sheet lacks are copied in from the content's own sheet
// (with their base styles). Answers how many styles were added.
int ReconcilePastedStyles(wxRichTextParagraphLayoutBox* content, const wxRichTextStyleSheet* contentSheet,
                          wxRichTextStyleSheet* controlSheet);
