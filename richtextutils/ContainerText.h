#pragma once

// The text of rich content as the program's features need it (counts, speech, search, spell checking,
// cross-references): fields give the value they display ("Field-Value"), footnotes may give the text of
// their note, other objects give nothing or one placeholder per buffer position.
//
// Ranges are the toolkit's, both ends inclusive; a paragraph end is one position.

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

// Stands for an object in extracted text.
constexpr wxChar kObjectPlaceholderChar = 0x0001;
// The editor's in-paragraph line break; also stands for an object where text indexes must equal buffer
// positions.
constexpr wxChar kLineBreakPlaceholderChar = 0x001D;

// The central extractor. Text boxes, tables, cells and top-level fields inside the range give all of their
// text. With break rule 0 every paragraph (or cell) of a layout box in the range is followed by "\n"; with
// a non-zero rule "\n" separates them only where the range covers the paragraph end. Without recurse only
// text runs, fields and notes give text.
wxString GetContainerTextWithFields(wxRichTextObject* object, const wxRichTextRange& range, bool includeNotes,
                                    bool recurse, int breakRule);
// The range (-1, -1) is the container's whole own range.
wxString GetTextWithFields(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                           bool includeNotes);

// The children's texts; any other child gives the placeholder once per position.
wxString GetCompositeText(wxRichTextCompositeObject* composite, wxChar placeholder);
// The children's texts and field values; other children give nothing.
wxString GetFieldsText(wxRichTextCompositeObject* composite);
// A text run's text, else the "Field-Value" property (empty without one).
wxString GetObjectText(wxRichTextObject* object);
// The children before the object (and the object itself when inclusive) as GetFieldsText gives them; all
// of them when the object is not a child.
wxString GetTextBeforeObject(wxRichTextParagraph* paragraph, wxRichTextObject* object, bool inclusive);
// The children after the object (the object first when inclusive); empty when the object is not a child.
wxString GetTextAfterObject(wxRichTextParagraph* paragraph, wxRichTextObject* object, bool inclusive);
// The texts and field values between two inline objects of the same container, across paragraphs without
// separators; to the end of the container when the second is not met after the first.
wxString GetTextBetweenObjects(wxRichTextObject* from, wxRichTextObject* to);

// Index k of the text is buffer position range start + k: objects give U+001D per position and a
// paragraph end inside the range "\n".
wxString GetPositionAlignedText(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range);
// The container's own paragraphs, objects as U+0001 per position, "\n" after each paragraph.
wxString GetTextWithPlaceholders(wxRichTextParagraphLayoutBox* container);
// The search text: every paragraph, nested ones included, objects as U+0001 per position and one U+0001
// after each paragraph. FindPositionForTextOffset maps an index into it back to a container and position.
wxString GetNestedTextWithPlaceholders(wxRichTextParagraphLayoutBox* container);
bool FindPositionForTextOffset(wxRichTextParagraphLayoutBox* container, long offset,
                               wxRichTextParagraphLayoutBox*& foundContainer, long& position);

// True when the paragraph holds nothing but text runs of white space.
bool IsBlankParagraph(wxRichTextParagraph* paragraph);

// Appends the paragraph's words with their buffer ranges; every ideograph is a word of its own. Answers
// the number of words met (an ideograph that ends a word is appended but not counted separately).
int GetParagraphWords(wxRichTextParagraph* paragraph, wxArrayString& words,
                      std::vector<wxRichTextRange>& ranges);
// Appends the buffer ranges of the paragraph's words (runs of letters, digits and "-") or sentences,
// inside the limit (its end excluded); (-1, -1) sets no limit. Sentences leave out objects at their start,
// and end at a line break or after a run of sentence-end characters. Answers true.
bool GetParagraphTextRanges(std::vector<wxRichTextRange>& ranges, wxRichTextParagraph* paragraph, bool words,
                            const wxRichTextRange& limit);

// Words of the container's text in the range ((-1, -1) for all), paragraphs whose style name matches one
// of the wildcard patterns ("Heading*, Title", split at "|" and ",") left out. The character count is
// set to the length of the text counted.
int CountContainerWords(wxRichTextParagraphLayoutBox* container, const wxString& excludedStylePatterns,
                        long& characterCount, const wxRichTextRange& range, bool includeNotes);
