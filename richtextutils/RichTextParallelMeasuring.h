#pragma once

// Measuring many runs of text at once on several cores. Laying out a long text after an edit that
// changed thousands of paragraphs (a Replace All) spends nearly all its time in the text engine
// shaping each changed paragraph to find its characters' widths; the paragraphs do not depend on
// each other for that, so they can be shaped side by side before the layout asks for them.
//
// The answers are those the window's own context gives (the same engine, fonts, font options and
// resolution, and the same arithmetic), so that a text laid out from them breaks and places its
// lines exactly as it would otherwise. Each thread has its own font map, context and layout; what
// they share is read only.

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/font.h>

#include <vector>

class wxWindowDC;

struct RichTextRunToMeasure
{
    wxFont font;
    wxString text;
    // Filled in: the width from the start of the text to the end of each character, as
    // wxDC::GetPartialTextExtents answers it; `measured` is false where it could not be found here.
    wxArrayInt widths;
    bool measured = false;
};

// Whether runs can be measured here for that context: the toolkit draws through the text engine
// this knows, on a context that is not scaled or rotated.
bool CanMeasureRichTextRunsInParallel(wxWindowDC& window);

// Measures the runs for the window's context on up to `threads` threads (the calling one among
// them). Runs in fonts this cannot reproduce exactly (underlined or struck through) are left
// unmeasured.
void MeasureRichTextRunsInParallel(wxWindowDC& window, std::vector<RichTextRunToMeasure>& runs,
                                   unsigned threads);

class RichTextMeasureCache;
class wxRichTextDrawingContext;
class wxRichTextParagraphLayoutBox;

// Before a layout of the box on the window: measures in parallel the text of the paragraphs the
// layout will lay out (all of them when the whole box is invalid, else those in its invalid range
// and those without lines), where the cache does not hold it yet, and stores the answers in the
// cache, which the layout then finds there. Does nothing for a layout too small to gain by it.
void PremeasureRichTextParagraphs(wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                                  wxWindowDC& window, RichTextMeasureCache& cache);
