/*
 * Supplies the arrow bitmaps by asking the art provider for one identifier, then for the standard
 * forward or back art, and drawing a black triangle on a transparent ground if both fail.
 */
#include "richtextutils/NavigationArrows.h"

#include "foundation/DisplayScaling.h"

#include <wx/artprov.h>
#include <wx/image.h>

namespace {

// A 9 x 10 arrow pointing left or right, for when the theme has none.
wxBitmap ArrowBitmap(bool right)
{
    wxImage image(9, 10);
    image.InitAlpha();
    for (int y = 0; y < 10; ++y) {
        // Runs 0 to 4 and back to 0 down the rows: row 0 paints one pixel and row 4 all nine. The
        // left arrow mirrors the column.
        const int reach = y < 5 ? y : 9 - y;
        for (int x = 0; x < 9; ++x) {
            const int column = right ? x : 8 - x;
            image.SetRGB(x, y, 0, 0, 0);
            image.SetAlpha(x, y, column <= reach * 2 ? 255 : 0);
        }
    }
    return wxBitmap(image);
}

} // namespace

wxBitmap NavigationBitmap(bool right)
{
    const wxSize size = GetArtBitmapSetsEnabled() ? ScaleSizeForDPI(wxSize(16, 16)) : wxSize(9, 10);
    wxBitmap bitmap = wxArtProvider::GetBitmap(right ? wxS("wxART_RIGHT_ARROW") : wxS("wxART_LEFT_ARROW"),
                                               wxART_BUTTON, size);
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(right ? wxART_GO_FORWARD : wxART_GO_BACK, wxART_BUTTON, size);
    return bitmap.IsOk() ? bitmap : ArrowBitmap(right);
}
