/*
 * Fades the pixels of a wxImage made from the bitmap and builds a new bitmap from it, so the
 * caller's bitmap keeps its look.
 */
#include "ui/BitmapConversions.h"

#include <wx/image.h>

wxBitmap MakeDisabledBitmap(const wxBitmap& bitmap, unsigned char brightness)
{
    if (!bitmap.IsOk())
        return wxBitmap();
    wxImage image = bitmap.ConvertToImage();
    const bool masked = image.HasMask();
    const unsigned char maskRed = masked ? image.GetMaskRed() : 0;
    const unsigned char maskGreen = masked ? image.GetMaskGreen() : 0;
    const unsigned char maskBlue = masked ? image.GetMaskBlue() : 0;
    // (c - b) * 0.4 + b in tenths, so that the truncation is exact: 4c + 6b never leaves 0..2550.
    const auto faded = [brightness](unsigned char channel) {
        // With brightness 255, channel 0 becomes 1530 / 10 = 153 and channel 100 becomes 1930 / 10
        // = 193.
        return static_cast<unsigned char>((4 * channel + 6 * brightness) / 10);
    };
    unsigned char* data = image.GetData();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i) {
        unsigned char* pixel = data + 3 * i;
        // Mask pixels must keep their exact colour; faded ones would no longer match the mask and
        // would show up.
        if (masked && pixel[0] == maskRed && pixel[1] == maskGreen && pixel[2] == maskBlue)
            continue;
        pixel[0] = faded(pixel[0]);
        pixel[1] = faded(pixel[1]);
        pixel[2] = faded(pixel[2]);
    }
    return wxBitmap(image);
}
