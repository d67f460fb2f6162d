#pragma once

// Laying out a long text after an edit in time proportional to the edit. The toolkit's layout step
// walks the whole text several times for every key: it defragments every paragraph, recalculates
// every range, moves every paragraph after the edit even when nothing moved, starts by moving the
// whole text to where it already is, and afterwards walks everything once more to mark it laid out.
// These helpers do the same work for the paragraphs the edit made invalid only; the lines, positions
// and sizes come out exactly as the toolkit's own layout makes them.

#include <wx/richtext/richtextbuffer.h>

class RichTextTableMeasures;

// Marks a box laid out, as its own layout leaves it, without walking what it holds.
void MarkRichTextBoxLaidOut(wxRichTextParagraphLayoutBox& box);
// The size a box reports for content of that width and height: its margins, borders and padding
// added as the toolkit adds them.
wxSize RichTextBoxOuterSize(wxDC& dc, wxRichTextBuffer* buffer, const wxRichTextAttr& attr, int width, int height);

// Recalculates the ranges of the box's paragraphs within `paragraphs` (an invalid range rounded to
// whole paragraphs), each from where it starts, which is all an edit leaves to do once its command has
// updated the ranges and defragmenting has split or merged the objects of those paragraphs. False
// when that is not enough and the whole box's ranges need recalculating: a paragraph came out longer
// or shorter, or the paragraphs do not follow on from each other without a gap.
bool RichTextUpdateInvalidRanges(wxRichTextParagraphLayoutBox& box, const wxRichTextRange& paragraphs);

// The toolkit's layout of a top-level box for a box that is laid out already except for its invalid
// range: the invalid paragraphs are laid out again, those after them are moved only when the
// invalid ones changed height, and the box takes its new size and is left valid. False, with nothing
// done, where the toolkit's own layout is needed: the whole box invalid, floating layout, vertical
// alignment, a box inside another object, a box not at the place it is laid out at, or a layout of
// the visible part only. With `tables`, an invalid paragraph that holds a table edited in some of its
// cells is laid out by LayOutEditedTableParagraph where it can be, and what the tables measured is
// forgotten whenever the toolkit lays out a paragraph holding objects of its own.
bool LayOutInvalidParagraphs(wxRichTextParagraphLayoutBox& box, wxDC& dc, wxRichTextDrawingContext& context,
                             const wxRect& rect, const wxRect& parentRect, int flags,
                             RichTextTableMeasures* tables = nullptr);
