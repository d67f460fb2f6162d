/*
 * Moves a picture's stored bytes between image blocks, files, the clipboard and an outside editor,
 * and encodes them again when the type or size has to change. The functions that replace a block
 * build a separate one first and assign it to the caller's only once it is complete, which is what
 * leaves the block intact on failure. Files are passed through PictureFileRefusal before decoding,
 * and clipboard PNG data and sizes chosen for resampling through WithinPictureLimits. No state is
 * kept between calls.
 */
#include "richtextutils/templates/PictureBlockEditing.h"

#include "foundation/PictureHeaders.h"
#include "foundation/wxImageBlock.h"
#include "richtextutils/templates/wxRichTextDrawingEditingServices.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/wxRichTextResampleImageDialog.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

namespace {

const char* const kPNGFormat = "PNG";

bool WithinPictureLimits(const wxSize& size)
{
    // The sides are tested first, and the product is taken in 64 bits: 50000 by 50000 is 2.5
    // billion, more than a 32-bit int can hold.
    return size.x > 0 && size.y > 0 && size.x <= kLongestPictureSide && size.y <= kLongestPictureSide &&
           static_cast<long long>(size.x) * size.y <= kMostPicturePixels;
}

} // namespace

wxString PictureImportWildcard()
{
    return _("Image Files (*.jpg;*.jpeg;*.png;*.gif;*.tiff)|*.jpg;*.jpeg;*.png;*.gif;*.tiff") + "|" +
           _("All Files (*.*)|*.*");
}

wxString PictureExportWildcard()
{
    // The order of these filters is a contract: PictureExportFilterIndex returns positions in it,
    // and ExportPictureBlock picks the default extension by the same positions, so the three have
    // to change together.
    return _("JPEG Files (*.jpg)|*.jpg;*.jpeg") + "|" + _("PNG Files (*.png)|*.png") + "|" +
           _("GIF Files (*.gif)|*.gif") + "|" + _("TIFF Files (*.tiff)|*.tiff;*.tif") + "|" +
           _("All Files (*.*)|*.*");
}

int PictureExportFilterIndex(int imageType)
{
    switch (imageType) {
    case wxBITMAP_TYPE_PNG:
        return 1;
    case wxBITMAP_TYPE_GIF:
        return 2;
    case wxBITMAP_TYPE_TIFF:
        return 3;
    default:
        return 0;
    }
}

bool LoadPictureBlockFromFile(const wxString& path, wxRichTextImageBlock& block, wxString& refusal)
{
    refusal.clear();
    if (!wxFileExists(path))
        return false;
    // An unknown extension gives a negative type, which is turned into "any" so that the file is
    // still tried.
    const int found = GetImageTypeFromExtension(path);
    const int type = found < 0 ? wxBITMAP_TYPE_ANY : found;
    refusal = PictureFileRefusal(path, type);
    if (!refusal.empty())
        return false;
    wxImage image;
    wxRichTextImageBlock made;
    // The file's own bytes are kept (no conversion to JPEG); they are decoded here only to see that
    // they are a picture.
    wxLogNull quiet;
    if (!made.MakeImageBlock(path, static_cast<wxBitmapType>(type), image, false) || !made.Load(image) ||
        !image.IsOk()) {
        refusal = UnreadablePictureMessage(path);
        return false;
    }
    block = made;
    return true;
}

PictureExportResult ExportPictureBlock(wxRichTextImageBlock& block, wxString path, int filterIndex)
{
    if (!block.IsOk() || block.GetDataSize() == 0)
        return PictureExportResult::Failed;
    // An extension already typed wins over the filter: "a.png" with filter 0 is exported as PNG.
    // Without one, "a" with filter 2 becomes "a.gif", while filter 4 (all files) or a negative
    // index falls back to "jpg".
    wxFileName name(path);
    if (!name.HasExt()) {
        const char* const extensions[] = {"jpg", "png", "gif", "tif"};
        name.SetExt(filterIndex >= 1 && filterIndex <= 3 ? extensions[filterIndex] : extensions[0]);
        path = name.GetFullPath();
    }
    const int target = GetImageTypeFromExtension(path);
    // The same type means a plain copy of the bytes, with no loss from encoding again. This has to
    // stay before the GIF test below, or a GIF picture could no longer be saved as GIF.
    if (target == block.GetImageType())
        return block.Write(path) ? PictureExportResult::Written
                                                                     : PictureExportResult::Failed;
    if (target == wxBITMAP_TYPE_GIF)
        return PictureExportResult::CannotMakeGIF;
    wxImage image;
    if (target < 0 || !block.Load(image) || !image.IsOk())
        return PictureExportResult::Failed;
    return image.SaveFile(path, static_cast<wxBitmapType>(target)) ? PictureExportResult::Written
                                                                    : PictureExportResult::Failed;
}

bool ClipboardOffersPicture()
{
    wxClipboard* clipboard = wxTheClipboard;
    // A clipboard already opened elsewhere in the program is left alone, since closing it here
    // would end that other use.
    if (!clipboard || clipboard->IsOpened() || !clipboard->Open())
        return false;
    const bool offered =
        clipboard->IsSupported(wxDataFormat(wxDF_BITMAP)) || clipboard->IsSupported(wxDataFormat(kPNGFormat));
    clipboard->Close();
    return offered;
}

bool MakePNGPictureBlock(const wxImage& image, wxRichTextImageBlock& block)
{
    // MakeImageBlock takes a non-const image, hence the copy; wxImage shares its pixels by
    // reference count, so this is cheap.
    wxImage copy = image;
    wxRichTextImageBlock made;
    if (!copy.IsOk() || !made.MakeImageBlock(copy, wxBITMAP_TYPE_PNG, 80))
        return false;
    block = made;
    return true;
}

bool ReadPictureFromClipboard(wxRichTextImageBlock& block)
{
    wxClipboard* clipboard = wxTheClipboard;
    if (!clipboard || clipboard->IsOpened() || !clipboard->Open())
        return false;
    bool done = false;
    // PNG comes first because its bytes can be stored as they are, while a bitmap has to be
    // encoded. The choice rests on what is offered: when PNG is offered but cannot be read or is
    // too large, the bitmap is not tried and the result is false.
    if (clipboard->IsSupported(wxDataFormat(kPNGFormat))) {
        wxCustomDataObject png{wxDataFormat(kPNGFormat)};
        if (clipboard->GetData(png) && png.GetSize() > 0) {
            wxMemoryInputStream stream(png.GetData(), png.GetSize());
            wxSize size;
            // The stated size is checked before anything decodes the picture.
            if (ReadPictureHeaderSize(stream, wxBITMAP_TYPE_PNG, size) && WithinPictureLimits(size)) {
                wxRichTextImageBlock made;
                // The block owns and frees its bytes.
                auto* bytes = new unsigned char[png.GetSize()];
                // The copy is needed because the data object frees its own buffer at the end of
                // this scope.
                std::memcpy(bytes, png.GetData(), png.GetSize());
                made.SetData(bytes);
                made.SetDataSize(png.GetSize());
                made.SetImageType(wxBITMAP_TYPE_PNG);
                block = made;
                done = true;
            }
        }
    } else if (clipboard->IsSupported(wxDataFormat(wxDF_BITMAP))) {
        wxBitmapDataObject data;
        if (clipboard->GetData(data) && data.GetBitmap().IsOk())
            done = MakePNGPictureBlock(data.GetBitmap().ConvertToImage(), block);
    }
    clipboard->Close();
    return done;
}

bool ResamplePictureBlock(wxRichTextImageBlock& block, const wxRichTextResampleDialogInfo& chosen)
{
    wxImage image;
    {
        // The inner scope ends the log silence after decoding, so messages from scaling and
        // encoding still get through.
        wxLogNull quiet;
        if (!block.IsOk() || block.GetDataSize() == 0 || !block.Load(image) || !image.IsOk())
            return false;
    }
    // The same limits as a picture read from a file: a size typed by mistake must not take all the
    // memory there is.
    if (!WithinPictureLimits(wxSize(chosen.m_width, chosen.m_height)))
        return false;
    // With the size unchanged the pixels are left alone and only type and quality take effect.
    // Otherwise a picture of 800 by 600 going to 500 by 375 passes through 1600 by 1200; that
    // detour is dropped when the doubled size would exceed the limits.
    if (chosen.m_width != image.GetWidth() || chosen.m_height != image.GetHeight()) {
        if (image.GetWidth() < 1000 && WithinPictureLimits(wxSize(image.GetWidth() * 2, image.GetHeight() * 2)))
            image.Rescale(image.GetWidth() * 2, image.GetHeight() * 2, wxIMAGE_QUALITY_HIGH);
        image.Rescale(chosen.m_width, chosen.m_height, wxIMAGE_QUALITY_HIGH);
        if (!image.IsOk())
            return false;
    }
    const int type = chosen.m_imageType == wxBITMAP_TYPE_ANY ? block.GetImageType() : chosen.m_imageType;
    wxRichTextImageBlock made;
    if (!made.MakeImageBlock(image, static_cast<wxBitmapType>(type), chosen.m_quality) || made.GetDataSize() == 0)
        return false;
    block = made;
    return true;
}

bool EditPictureBlockExternally(wxRichTextImageBlock& block, wxWindow* parent, wxString& refusal)
{
    refusal.clear();
    const wxRichTextDrawingEditingServices* services = wxRichTextDrawingEditingServices::Get();
    if (!services || !services->editFile || !block.IsOk() || block.GetDataSize() == 0)
        return false;
    const int type = block.GetImageType();
    // The extension only names the temporary file: the bytes written are the block's own, also
    // when "png" stands in for a type that has no extension.
    wxString extension = GetExtensionForImageType(type);
    if (extension.empty())
        extension = "png";
    const wxString path = MakeFreeTemporaryPath("image%d." + extension);
    if (!block.Write(path))
        return false;
    if (!services->editFile(path, "Image files", parent))
        return false;
    bool loaded = false;
    if (wxFileExists(path)) {
        // The editor may have left anything in the file, so it is checked again like an imported
        // one, and it is read back as the type the block had before.
        refusal = PictureFileRefusal(path, type);
        wxImage image;
        wxRichTextImageBlock made;
        wxLogNull quiet;
        if (refusal.empty() && made.MakeImageBlock(path, static_cast<wxBitmapType>(type), image, false) &&
            made.Load(image) && image.IsOk()) {
            block = made;
            loaded = true;
        }
        wxRemoveFile(path);
    }
    return loaded;
}
