#pragma once

// What the picture and drawing pages do to a picture's stored bytes: read a file, write one, take a
// picture from the clipboard, hand it to an outside editor and resample it. Each works on an image
// block and leaves it as it was when it fails.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxImage;
class wxRichTextResampleDialogInfo;
class wxWindow;

// The import dialog's filter: the picture types, then all files.
wxString PictureImportWildcard();
// The export dialog's filter: JPEG, PNG, GIF, TIFF, then all files.
wxString PictureExportWildcard();
// The export filter that matches the block's type: 0 JPEG (and any other), 1 PNG, 2 GIF, 3 TIFF.
int PictureExportFilterIndex(int imageType);

// The file's bytes unchanged, typed by its extension, when its header passes the picture limits and
// it decodes; otherwise the block is untouched and refusal says why.
bool LoadPictureBlockFromFile(const wxString& path, wxRichTextImageBlock& block, wxString& refusal);

enum class PictureExportResult
{
    Written,
    Failed,
    // GIF is written only from a GIF picture.
    CannotMakeGIF
};
// The block's bytes unchanged when the path's type is the block's, else decoded and saved in the
// path's type. A path without an extension gets that of the filter chosen.
PictureExportResult ExportPictureBlock(wxRichTextImageBlock& block, wxString path, int filterIndex);

// Whether the clipboard offers a bitmap or PNG data; false when it is already open or will not open.
bool ClipboardOffersPicture();
// The clipboard's PNG bytes unchanged when it offers them (and their size is within the picture
// limits), else its bitmap encoded as PNG.
bool ReadPictureFromClipboard(wxRichTextImageBlock& block);
// The image encoded as PNG at quality 80.
bool MakePNGPictureBlock(const wxImage& image, wxRichTextImageBlock& block);

// The block decoded, scaled to the chosen size (a picture under 1000 pixels wide first to twice its
// size, which keeps more detail) and encoded in the chosen type and quality; the type "any" keeps the
// block's. False, the block untouched, when it does not decode, the size is beyond the picture limits
// or nothing could be encoded.
bool ResamplePictureBlock(wxRichTextImageBlock& block, const wxRichTextResampleDialogInfo& chosen);

// The block written to a free temporary file, edited there by the outside editor of "Image files"
// (the installed editing services) and read back in its own type. False when there is no editor,
// the writer cancelled or the file came back unreadable (refusal then says why).
bool EditPictureBlockExternally(wxRichTextImageBlock& block, wxWindow* parent, wxString& refusal);
