#pragma once

// Fonts as text. The compact stored form "size,family,style,weight,underlined,face"
// (for example "12,74,90,92,0,Arial") keeps the toolkit's classic values: family
// 70-76, style 90/93/94, weight 90 normal, 91 light, 92 bold. The readable
// description ("12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD,
// false, Arial") may start from a system font ("wxSYS_DEFAULT_GUI_FONT:*1.5,...").

#include <wx/font.h>
#include <wx/string.h>

wxString FontToString(const wxFont& font);
// Missing items keep 12 points, swiss, normal, normal weight, not underlined and
// an empty face name; items that are present are read as C integers.
wxFont FontFromString(const wxString& text);

// CSS-style weights 100-999 to light (91), normal (90) or bold (92); any other
// value comes back unchanged.
int NormaliseFontWeight(int weight);
// Whether a weight reads as bold or light, in either form: the editor sets the CSS-style
// weights, a stored document reads back the classic ones.
bool IsBoldFontWeight(int weight);
bool IsLightFontWeight(int weight);
// Either form to the toolkit's own weight (light 300, normal 400, bold 700), which the editor's
// commands and the toolkit's comparisons expect of text in memory; any other value unchanged.
int ToolkitFontWeight(int weight);

// The id of one of the system font names "wxSYS_..._FONT"; false and -1 for
// any other name.
bool GetSystemFontId(const wxString& name, int& id);
// The system font of that name, or an invalid font.
wxFont SystemFontFromName(const wxString& name);

// False and an empty text for an invalid font.
bool FontToDescription(const wxFont& font, wxString& text);
// "wxSWISS" to "wxFONTFAMILY_SWISS" and so on; names that are already long,
// contain "(" or do not begin with "wx" are left alone.
wxString ToFontFamilyName(const wxString& name);
wxString ToFontStyleName(const wxString& name);
wxString ToFontWeightName(const wxString& name);

// Reads a description into the classic values. False for an empty text and for
// a lone size below 1 other than -1.
bool ParseFontDescription(const wxString& text, int& pointSize, int& family, int& style, int& weight,
                          bool& underlined, wxString& faceName, wxString& baseFontName);
// Replaces font by the described one (10 points when the size is 0 or less);
// false, and font unchanged, for an empty text.
bool FontFromDescription(const wxString& text, wxFont& font);
