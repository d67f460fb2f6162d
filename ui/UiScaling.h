#pragma once

// Pixel constants of the toolkit's widgets scaled for the display. On GTK the
// toolkit already works in logical pixels, so the factor stays 1.0 unless the
// application turns its own scaling on.

#include <wx/gdicmn.h>

double UiDisplayScaleFactor();
void SetUiDisplayScaleFactor(double factor);

// The value times the factor, rounded to the nearest integer, halves away from zero.
int UiScaleForDPI(int value);
// The default size (-1, -1) is left as it is.
wxSize UiScaleSizeForDPI(const wxSize& size);
