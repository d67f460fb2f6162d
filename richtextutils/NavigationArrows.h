#pragma once

// The small left and right arrows of the previous and next buttons beside search fields.

#include <wx/bitmap.h>

// The program's own arrow art when it has one, else the theme's, else a drawn 9 x 10 arrow.
wxBitmap NavigationBitmap(bool right);
