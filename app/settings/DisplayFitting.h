#pragma once

// Keeps remembered window positions on a display that still exists.

#include <wx/gdicmn.h>

// A default position (-1, -1) or one on some display stays; any other becomes
// the top-left corner of the first display. Always true.
bool FitPointToDisplay(wxPoint& point);
// A rectangle with a default position or size stays. Otherwise it is moved left
// or up, and shrunk when larger, to lie within the display that holds its
// top-left corner, or within the first display when no display holds it.
// Always true.
bool FitRectToDisplay(wxRect& rect);
