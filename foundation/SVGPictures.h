#pragma once

// SVG pictures turned into bitmaps by the toolkit's own renderer, for books and readers that
// cannot show SVG, and the declared size that decides how large the bitmap is made.

#include <wx/gdicmn.h>
#include <wx/string.h>

// The width and height the picture's root "svg" element declares, each as its number and its unit
// text as written ("" when the number stands alone, "%" for a percentage). False when the text is
// not an SVG picture or either attribute is missing or not a number.
bool ReadSVGSize(const wxString& file, double& width, double& height, wxString& widthUnits,
                 wxString& heightUnits);
bool ReadSVGSizeFromText(const wxString& svg, double& width, double& height, wxString& widthUnits,
                         wxString& heightUnits);

// The size in CSS pixels a picture asks for: its declared width and height in absolute units, else
// the width and height of its view box. wxDefaultSize when neither gives one.
wxSize GetSVGPixelSize(const wxString& svg);

// Renders the SVG file into a PNG file with a transparent background. The size is the requested
// one, or the picture's own pixel size when it is wxDefaultSize; a picture too large to render
// within bounded memory is refused. False with the reason in error.
bool RenderSVGToPNG(const wxString& svgPath, const wxString& pngPath, const wxSize& size, wxString& error);
