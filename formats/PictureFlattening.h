#pragma once

// Drawing a picture's transparency onto a solid colour, for formats or readers that would show the
// hidden pixels in their stored colour (JPEG has no transparency; some word processors print it black).
// Shared by the HTML and OpenDocument writers so that both read the setting alike.

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

class wxRichTextObject;

// The background that replaces a picture's transparency: "black", "parent" (the enclosing object's
// background), "#rrggbb", else white.
wxColour FlattenColour(const wxString& setting, const wxRichTextObject* object);

// Blends every pixel onto the colour by its opacity; masked pixels become the colour. Done on the pixels
// themselves, so that it needs no display.
void FlattenPicture(wxImage& picture, const wxColour& background);
