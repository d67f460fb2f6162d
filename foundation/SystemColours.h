#pragma once

// Fixed colours the program draws with, colours derived from the system's
// scheme, and the table of named standard colours.

#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/string.h>

wxColour GetDarkGreyColour();
wxColour GetMidGreyColour();
wxColour GetDarkRedColour();
wxColour GetLightGreyColour();
wxColour GetNearBlackColour();
wxColour GetPaleGreyColour();
// The theme's accent blue where visual themes are drawn by the program; GTK
// draws its own theme, so this is the system window-text colour here.
wxColour GetThemeOrTextColour();

struct StandardColourEntry
{
    const char* name;
    unsigned char red, green, blue;
};

int GetStandardColourCount();
// Entry n counted from 0; nullptr outside the table.
const StandardColourEntry* GetStandardColourEntry(int n);

// True when the system window colour is dark.
bool IsDarkColourScheme();
// The average of red, green and blue (integer division) below 80.
bool IsDarkWindowColour(const wxColour& colour);

// "#RRGGBB" with upper-case digits.
wxString ColourToHtml(const wxColour& colour);
wxString GetWindowColourHtml();
wxString GetWindowTextColourHtml();
// bgcolor="#RRGGBB" text="#RRGGBB", for an HTML body tag.
wxString GetHtmlBodyColourAttributes();

// Sunken: the theme border belongs to platforms where the program draws the theme.
wxBorder GetDefaultBorderStyle();
// The colour of frames drawn around editing areas: the theme's blue where the program draws visual
// themes, so the system window-text colour here.
wxColour GetDefaultBorderColour();
