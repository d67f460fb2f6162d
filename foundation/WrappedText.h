#pragma once

// Word-wrapped, aligned text in a rectangle.

#include <wx/arrstr.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

enum
{
    WRAPPED_TEXT_RIGHT = 0x02,
    WRAPPED_TEXT_CENTRE = 0x04,
    WRAPPED_TEXT_BOTTOM = 0x10,
    WRAPPED_TEXT_MIDDLE = 0x20
};

// The lines text breaks into at the given width in the device context's font.
// Spaces separate words; "\n", "\r\n", a lone "\r" (which also swallows the
// character after it) and "%n" break lines; "%" with any other character stays
// in the word with that character. A word wider than the width is broken
// between characters.
wxArrayString WrapTextLines(wxDC& dc, const wxString& text, int width);

// Draws the wrapped lines clipped to the rectangle (left and top unless the
// flags say otherwise), or only measures them; height (when given) receives
// the height used. Always true.
bool DrawWrappedText(wxDC& dc, const wxString& text, const wxRect& rect, int flags, bool measureOnly,
                     int* height = nullptr);
