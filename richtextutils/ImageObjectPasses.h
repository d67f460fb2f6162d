#pragma once

// Whole-container passes over images and over objects kept in the older stored form. Each walks the
// container's inline objects, those inside text boxes and table cells included unless stated otherwise.

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

class wxRichTextCtrl;
class wxRichTextSpecialObjectTemplates;

// The size of the picture an image field last made or recorded; (-1, -1) when it has none or the
// object is no image field.
wxSize GetImageFieldPictureSize(const wxRichTextObject* imageField);
// The encoded picture of an image or an image field; null when the passes cannot reach it.
wxRichTextImageBlock* GetObjectImageBlock(wxRichTextObject* object);
// After the encoded picture changed: the object makes its shown picture anew.
void ResetObjectPicture(wxRichTextObject* object);
// Rows and columns of pure white (red, green and blue all 255) cut from the four edges, one white row
// or column kept on each side that had any; false, and nothing set, when there is nothing to cut.
bool CropWhiteMargins(const wxImage& image, wxImage& cropped);

// Frees the encoded bytes of every image and image field. Answers true.
bool ReleaseImageData(wxRichTextParagraphLayoutBox* container);
// The first image of the walk, or null.
wxRichTextImage* FindFirstImage(wxRichTextParagraphLayoutBox* container);
// The pixel size of an image's picture as its stored header says, before any scaling; 0 by 0 when
// it cannot be read.
wxSize StoredPictureSize(wxRichTextImage* image);
// Pictures recorded wider than the maximum are replaced by a one-pixel placeholder. Answers true.
bool ReplaceWideImages(wxRichTextParagraphLayoutBox* container, int maximumWidth);
// Scales the size, position, minimum and maximum sizes, margins and padding of every object's box
// attributes (borders and outlines stay). Answers true.
bool ScaleObjectDimensions(wxRichTextParagraphLayoutBox* container, double pixelFactor, double scaleFactor);
// True when the selection touches an image, an image field or a text box of the focus container itself.
bool SelectionHasEmbeddedBlockObject(wxRichTextCtrl* control);
// Moves special objects kept in an object's URL attribute as "object:" text to the current form, the notes
// of such footnotes included. Fields are already in the current form. Answers how many objects changed.
int ConvertLegacySpecialObjects(wxRichTextParagraphLayoutBox* container,
                                wxRichTextSpecialObjectTemplates* registry);
