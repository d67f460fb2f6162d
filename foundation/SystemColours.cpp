/*
 * Supplies colours for drawing and for generated HTML from three sources: constant values, a table
 * of named colours and the system's current settings. The system colours are asked for anew at
 * each call and nothing is cached here, so a caller that stores a result keeps the old colour
 * after a change of scheme. The HTML functions build on one another, from the body attributes down
 * to ColourToHtml, which leaves the digits to ColourToHex.
 */
#include "foundation/SystemColours.h"

#include "foundation/TextConversions.h"

#include <wx/settings.h>

#include <iterator>

namespace {

// A row's place is the index GetStandardColourEntry takes, so a row inserted in the middle
// renumbers those after it. The order is only roughly alphabetical (GREY stands before GREEN),
// which rules out a binary search by name.
const StandardColourEntry kStandardColours[] = {
    {"AQUAMARINE", 112, 219, 147},
    {"BLACK", 0, 0, 0},
    {"BLUE", 0, 0, 255},
    {"BLUE VIOLET", 159, 95, 159},
    {"BROWN", 165, 42, 42},
    {"CADET BLUE", 95, 159, 159},
    {"CORAL", 255, 127, 0},
    {"CORNFLOWER BLUE", 66, 66, 111},
    {"CYAN", 0, 255, 255},
    {"DARK GREY", 47, 47, 47},
    {"DARK GREEN", 47, 79, 47},
    {"DARK OLIVE GREEN", 79, 79, 47},
    {"DARK ORCHID", 153, 50, 204},
    {"DARK SLATE BLUE", 107, 35, 142},
    {"DARK SLATE GREY", 47, 79, 79},
    {"DARK TURQUOISE", 112, 147, 219},
    {"DIM GREY", 84, 84, 84},
    {"FIREBRICK", 142, 35, 35},
    {"FOREST GREEN", 35, 142, 35},
    {"GOLD", 204, 127, 50},
    {"GOLDENROD", 219, 219, 112},
    {"GREY", 128, 128, 128},
    {"GREEN", 0, 255, 0},
    {"GREEN YELLOW", 147, 219, 112},
    {"INDIAN RED", 79, 47, 47},
    {"KHAKI", 159, 159, 95},
    {"LIGHT BLUE", 191, 216, 216},
    {"LIGHT GREY", 192, 192, 192},
    {"LIGHT STEEL BLUE", 143, 143, 188},
    {"LIME GREEN", 50, 204, 50},
    {"LIGHT MAGENTA", 255, 0, 255},
    {"MAGENTA", 255, 0, 255},
    {"MAROON", 142, 35, 107},
    {"MEDIUM AQUAMARINE", 50, 204, 153},
    {"MEDIUM GREY", 100, 100, 100},
    {"MEDIUM BLUE", 50, 50, 204},
    {"MEDIUM FOREST GREEN", 107, 142, 35},
    {"MEDIUM GOLDENROD", 234, 234, 173},
    {"MEDIUM ORCHID", 147, 112, 219},
    {"MEDIUM SEA GREEN", 66, 111, 66},
    {"MEDIUM SLATE BLUE", 127, 0, 255},
    {"MEDIUM SPRING GREEN", 127, 255, 0},
    {"MEDIUM TURQUOISE", 112, 219, 219},
    {"MEDIUM VIOLET RED", 219, 112, 147},
    {"MIDNIGHT BLUE", 47, 47, 79},
    {"NAVY", 35, 35, 142},
    {"ORANGE", 204, 50, 50},
    {"ORANGE RED", 255, 0, 127},
    {"ORCHID", 219, 112, 219},
    {"PALE GREEN", 143, 188, 143},
    {"PINK", 188, 143, 234},
    {"PLUM", 234, 173, 234},
    {"PURPLE", 176, 0, 255},
    {"RED", 255, 0, 0},
    {"SALMON", 111, 66, 66},
    {"SEA GREEN", 35, 142, 107},
    {"SIENNA", 142, 107, 35},
    {"SKY BLUE", 50, 153, 204},
    {"SLATE BLUE", 0, 127, 255},
    {"SPRING GREEN", 0, 255, 127},
    {"STEEL BLUE", 35, 107, 142},
    {"TAN", 219, 147, 112},
    {"THISTLE", 216, 191, 216},
    {"TURQUOISE", 173, 234, 234},
    {"VIOLET", 79, 47, 79},
    {"VIOLET RED", 204, 50, 153},
    {"WHEAT", 216, 216, 191},
    {"WHITE", 255, 255, 255},
    {"YELLOW", 255, 255, 0},
    {"YELLOW GREEN", 153, 204, 50},
};

} // namespace

wxColour GetDarkGreyColour()
{
    return wxColour(96, 96, 96);
}

wxColour GetMidGreyColour()
{
    return wxColour(160, 160, 160);
}

wxColour GetDarkRedColour()
{
    return wxColour(wxS("#C00000"));
}

wxColour GetLightGreyColour()
{
    return wxColour(230, 230, 230);
}

wxColour GetNearBlackColour()
{
    return wxColour(40, 40, 40);
}

wxColour GetPaleGreyColour()
{
    return wxColour(200, 200, 200);
}

wxColour GetThemeOrTextColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

int GetStandardColourCount()
{
    // Taken from the array itself, so a new row needs no second change.
    return static_cast<int>(std::size(kStandardColours));
}

const StandardColourEntry* GetStandardColourEntry(int n)
{
    if (n < 0 || n >= GetStandardColourCount())
        return nullptr;
    // Points into the static table: the pointer stays valid for the whole run and the caller must
    // not delete it.
    return &kStandardColours[n];
}

bool IsDarkWindowColour(const wxColour& colour)
{
    // The channels are added as int, so the sum cannot wrap. The division drops the remainder: a
    // sum of 239 gives 79 and is dark, 240 gives 80 and is not. Pure blue gives 85 and so is not
    // dark.
    return (colour.Red() + colour.Green() + colour.Blue()) / 3 < 80;
}

bool IsDarkColourScheme()
{
    return IsDarkWindowColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

wxString ColourToHtml(const wxColour& colour)
{
    // An invalid colour still gives a complete value, since ColourToHex turns it into six zeros.
    return wxS("#") + ColourToHex(colour);
}

wxString GetWindowColourHtml()
{
    return ColourToHtml(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}

wxString GetWindowTextColourHtml()
{
    return ColourToHtml(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

wxString GetHtmlBodyColourAttributes()
{
    // There is no space at either end, so the caller must put one after the tag name.
    return wxS("bgcolor=\"") + GetWindowColourHtml() + wxS("\" text=\"") + GetWindowTextColourHtml() +
           wxS("\"");
}

wxBorder GetDefaultBorderStyle()
{
    return wxBORDER_SUNKEN;
}

wxColour GetDefaultBorderColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}
