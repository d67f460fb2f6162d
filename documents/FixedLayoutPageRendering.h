#pragma once

// A fixed-layout page drawn as a picture: the page in white at its size in pixels, its background
// picture stretched over it when it has one, each text box's text laid out and drawn in its place. Comic-book archives are made of such pictures.

#include <wx/image.h>

class qbBuildConfiguration;
class qbFixedLayoutDocument;
class wxRichTextStyleSheet;

// Renders the page into first: alone, with the partner page drawn to its right in one picture, or,
// with split, cut into its left half (first) and right half (second, left empty otherwise). A page
// without a size of its own takes the configuration's "Page width" and "Page height". False when
// the page has no usable size. The caller reports progress and handles cancelling.
bool RenderFixedLayoutPages(qbFixedLayoutDocument& page, wxImage& first, wxImage& second,
                            qbFixedLayoutDocument* partner, bool split,
                            const qbBuildConfiguration& configuration, wxRichTextStyleSheet* styleSheet);
