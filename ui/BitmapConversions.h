#pragma once

// Conversions of finished bitmaps that several windows need: the greyed look of a picture shown
// for something that cannot be used at the moment.

#include <wx/bitmap.h>

// A copy in the disabled look: every colour channel of every pixel that is not the mask colour is
// drawn towards the brightness (0-255) by six tenths, so 255 lightens; alpha and mask stay as they
// are. An invalid bitmap gives an invalid one.
wxBitmap MakeDisabledBitmap(const wxBitmap& bitmap, unsigned char brightness);
