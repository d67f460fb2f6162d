/*
 * Walks the inline objects of rich text containers to inspect, shrink, scale or convert the
 * pictures and special objects among them. A shared helper drives an object iterator and hands
 * over one object at a time; the two searches run the iterator themselves so that they can stop
 * early. Plain images and image fields are unrelated types here, so the picture functions try a
 * cast to one and then to the other. Conversion of older objects re-enters itself for the content
 * of footnotes. Code that swaps an encoded picture also has to reset the object's cached picture,
 * or the old one stays on show.
 */
#include "richtextutils/ImageObjectPasses.h"

#include "foundation/PictureHeaders.h"
#include "richtextutils/AttributeConversions.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextctrl.h>

namespace {

const char* const kImageProperties = "image-properties";

// When the iterator cannot be set up the action is not run at all, so callers keep whatever result
// they started with. The action has no way to end the walk.
template <typename Action>
void ForEachObject(wxRichTextParagraphLayoutBox* container, int flags, Action action)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, flags))
        return;
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject())
        action(it.GetObject());
}

// An image of the "image-properties" kind kept its values as "object:" text in its URL: its identifier moves
// into its "Id" property (its own properties win over the text's) and its URL keeps only the link target.
void ConvertLegacyImageProperties(wxRichTextImage* image, const wxRichTextSpecialObject& fromSpec)
{
    // The object's own "Id" is read first and the text's value is only a fallback, which is what
    // gives the object's properties precedence.
    wxString id = image->GetProperties().GetPropertyString("Id");
    if (id.empty())
        id = fromSpec.GetProperty("Id");
    wxRichTextAttr& attributes = image->GetAttributes();
    const wxString url = fromSpec.GetProperty("URL");
    // SetURL turns the URL flag on even for an empty string, so the flag has to be removed after
    // the call, not before it.
    if (url.empty()) {
        attributes.SetURL(wxString());
        attributes.RemoveFlag(wxTEXT_ATTR_URL);
    } else {
        attributes.SetURL(url);
    }
    SetObjectId(image, id);
}

// Works on one object in stages: a text's older URL is rewritten first, then a footnote's note is
// converted, and last the object itself by its template name. Objects that are not special after
// the first stage leave early with the count so far.
int ConvertObject(wxRichTextObject* object, wxRichTextSpecialObjectTemplates* registry)
{
    if (wxDynamicCast(object, wxRichTextField))
        return 0;
    int count = 0;
    auto* text = wxDynamicCast(object, wxRichTextPlainText);
    if (text && HasLegacySpecialObjectURL(text->GetAttributes())) {
        ReplaceLegacyURL(text, true);
        ++count;
    }
    if (!IsSpecialObject(object))
        return count;

    // Read after the text's URL may have been replaced, so the template name and the test for the
    // older form below both see the object as it now stands.
    const wxRichTextSpecialObject special(registry, object);
    const wxString& name = special.GetTemplateName();
    auto* image = wxDynamicCast(object, wxRichTextImage);
    const bool legacy = HasLegacySpecialObjectURL(object->GetAttributes());
    // The note inside the footnote's picture is a container of its own, which the outer walk does
    // not convert, so it gets a nested pass. The callback answers whether anything in it changed.
    // The footnote adds one to the count however much its note held: three conversions inside
    // still add 1.
    if (name == "footnote" && image) {
        int inNote = 0;
        VisitFootnoteNote(image, [&inNote, registry](wxRichTextParagraphLayoutBox& note) {
            inNote = ConvertLegacySpecialObjects(&note, registry);
            return inNote > 0;
        });
        if (inNote > 0)
            ++count;
    }
    // On plain text there is no picture for such values to describe, so the URL is dropped
    // altogether, flag included.
    if (text && name == kImageProperties) {
        text->GetAttributes().SetURL(wxString());
        text->GetAttributes().RemoveFlag(wxTEXT_ATTR_URL);
        ++count;
    } else if (image && name != kImageProperties) {
        // Objects already in the current form are left as they are.
        wxRichTextSpecialObjectTemplate* objectTemplate = special.GetTemplate();
        // The order of the tests matters: ReplaceObject runs only for an object in the older form
        // whose template was found, and the object counts only when the replacement reports
        // success.
        if (legacy && objectTemplate && objectTemplate->ReplaceObject(image))
            ++count;
    } else if (image && legacy) {
        // The URL text is parsed into a separate object before the call, because the call
        // overwrites the very attribute the text came from.
        ConvertLegacyImageProperties(image, wxRichTextSpecialObject(image->GetAttributes().GetURL()));
        ++count;
    }
    return count;
}

} // namespace

wxSize GetImageFieldPictureSize(const wxRichTextObject* imageField)
{
    const auto* field = wxDynamicCast(imageField, wxRichTextImageField);
    return field ? field->GetOriginalSize() : wxSize(-1, -1);
}

// The pointer leads into the object itself, which keeps ownership: it must not be deleted, nor
// used after the object is gone.
wxRichTextImageBlock* GetObjectImageBlock(wxRichTextObject* object)
{
    if (auto* image = wxDynamicCast(object, wxRichTextImage))
        return &image->GetImageBlock();
    if (auto* field = wxDynamicCast(object, wxRichTextImageField))
        return &field->GetImageBlock();
    return nullptr;
}

void ResetObjectPicture(wxRichTextObject* object)
{
    if (auto* image = wxDynamicCast(object, wxRichTextImage))
        image->ResetImageCache();
    else if (auto* field = wxDynamicCast(object, wxRichTextImageField))
        field->ResetImageCache();
}

// Finds the first row and column from each side that hold a pixel other than pure white, then
// steps one back outwards. A 10 x 10 white picture with one black pixel at (4, 5) gives top and
// bottom 5, left and right 4, and after the step a 3 x 3 cut whose corner is (3, 4).
bool CropWhiteMargins(const wxImage& image, wxImage& cropped)
{
    if (!image.IsOk())
        return false;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* data = image.GetData();
    const auto white = [&](int x, int y) {
        // Pixels are three bytes each, stored row by row. The cast comes before the multiplication
        // so that the offset of a large picture does not overflow an int.
        const unsigned char* pixel = data + (static_cast<size_t>(y) * width + x) * 3;
        return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
    };
    const auto whiteRow = [&](int y) {
        for (int x = 0; x < width; ++x)
            if (!white(x, y))
                return false;
        return true;
    };
    // Looks only between the top and bottom already found, since the rows outside them are known
    // to be white. The row scans must therefore come first.
    const auto whiteColumn = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            if (!white(x, y))
                return false;
        return true;
    };
    int top = 0;
    while (top < height && whiteRow(top))
        ++top;
    // A picture of nothing but white has no content to keep.
    if (top == height)
        return false;
    int bottom = height - 1;
    while (bottom > top && whiteRow(bottom))
        --bottom;
    int left = 0;
    while (left < width && whiteColumn(left, top, bottom))
        ++left;
    int right = width - 1;
    while (right > left && whiteColumn(right, top, bottom))
        --right;
    // The kept white line is clamped to the picture, so an edge without a margin stays where it
    // is. A margin of exactly one row or column is kept whole and does not count as something to
    // cut.
    top = top > 0 ? top - 1 : 0;
    left = left > 0 ? left - 1 : 0;
    bottom = bottom < height - 1 ? bottom + 1 : bottom;
    right = right < width - 1 ? right + 1 : right;
    if (top == 0 && left == 0 && bottom == height - 1 && right == width - 1)
        return false;
    // All four bounds are inclusive, hence the + 1 in width and height.
    cropped = image.GetSubImage(wxRect(left, top, right - left + 1, bottom - top + 1));
    return cropped.IsOk();
}

// Clears the encoded blocks but does not reset the cached pictures, unlike the replacement of wide
// images.
bool ReleaseImageData(wxRichTextParagraphLayoutBox* container)
{
    ForEachObject(container, wxRichTextObjectIterator::Descend, [](wxRichTextObject* object) {
        if (auto* image = wxDynamicCast(object, wxRichTextImage))
            image->GetImageBlock().Clear();
        else if (auto* field = wxDynamicCast(object, wxRichTextImageField))
            field->GetImageBlock().Clear();
    });
    return true;
}

wxRichTextImage* FindFirstImage(wxRichTextParagraphLayoutBox* container)
{
    wxRichTextObjectIterator it;
    if (!it.Init(container, wxRichTextObjectIterator::Descend))
        return nullptr;
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject())
        if (auto* image = wxDynamicCast(it.GetObject(), wxRichTextImage))
            return image;
    return nullptr;
}

// The comparison is strict: with a maximum of 1000, a picture 1000 wide stays and one 1001 wide is
// replaced. The width comes from the recorded original size, so nothing is decoded to find it.
bool ReplaceWideImages(wxRichTextParagraphLayoutBox* container, int maximumWidth)
{
    wxImage placeholder(1, 1, true);
    ForEachObject(container, wxRichTextObjectIterator::Descend, [&](wxRichTextObject* object) {
        if (auto* image = wxDynamicCast(object, wxRichTextImage)) {
            if (image->GetOriginalImageSize().x > maximumWidth) {
                image->GetImageBlock().MakeImageBlock(placeholder, wxBITMAP_TYPE_PNG, 80);
                // Must follow the new block, so that the next shown picture is made from the
                // placeholder.
                image->ResetImageCache();
            }
        } else if (auto* field = wxDynamicCast(object, wxRichTextImageField)) {
            if (field->GetOriginalSize().x > maximumWidth) {
                field->GetImageBlock().MakeImageBlock(placeholder, wxBITMAP_TYPE_PNG, 80);
                field->ResetImageCache();
            }
        }
    });
    return true;
}

// The box is a reference into the object's attributes, so values are scaled in place and a second
// call scales the already scaled values again.
bool ScaleObjectDimensions(wxRichTextParagraphLayoutBox* container, double pixelFactor, double scaleFactor)
{
    ForEachObject(container, wxRichTextObjectIterator::Descend, [=](wxRichTextObject* object) {
        wxTextBoxAttr& box = object->GetAttributes().GetTextBoxAttr();
        ScaleSize(box.GetSize(), pixelFactor, scaleFactor);
        ScaleDimensions(box.GetPosition(), pixelFactor, scaleFactor);
        ScaleSize(box.GetMinSize(), pixelFactor, scaleFactor);
        ScaleSize(box.GetMaxSize(), pixelFactor, scaleFactor);
        ScaleDimensions(box.GetMargins(), pixelFactor, scaleFactor);
        ScaleDimensions(box.GetPadding(), pixelFactor, scaleFactor);
    });
    return true;
}

bool SelectionHasEmbeddedBlockObject(wxRichTextCtrl* control)
{
    if (!control || !control->HasSelection())
        return false;
    // The internal range includes its last position, as object ranges do, which is why the overlap
    // tests below compare the ends directly.
    const wxRichTextRange selection = control->GetInternalSelectionRange();
    wxRichTextObjectIterator it;
    // Without the Descend flag the walk stays among the focus container's own objects and does not
    // enter boxes or cells.
    if (!it.Init(control->GetFocusObject(), 0))
        return false;
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        // Objects come in order of position, so the first one starting past the selection ends the
        // search. For a selection of 5 to 9, an object at 10 stops the loop, while one covering 3
        // to 5 still touches it.
        if (object->GetRange().GetStart() > selection.GetEnd())
            break;
        if (object->GetRange().GetEnd() >= selection.GetStart() && IsEmbeddedBlockObject(object))
            return true;
    }
    return false;
}

int ConvertLegacySpecialObjects(wxRichTextParagraphLayoutBox* container,
                                wxRichTextSpecialObjectTemplates* registry)
{
    int count = 0;
    ForEachObject(container, wxRichTextObjectIterator::Descend,
                  [&count, registry](wxRichTextObject* object) { count += ConvertObject(object, registry); });
    return count;
}

// Reads just the header out of the encoded bytes instead of decoding the picture. The image must
// not be null.
wxSize StoredPictureSize(wxRichTextImage* image)
{
    wxRichTextImageBlock& block = image->GetImageBlock();
    wxSize size(0, 0);
    if (!block.IsOk())
        return size;
    // The stream reads the block's memory without copying it, so the block must stay unchanged
    // while the stream is in use.
    wxMemoryInputStream stream(block.GetData(), block.GetDataSize());
    // A fresh zero size is returned because a failed read may have left something in the local
    // one.
    if (!ReadPictureHeaderSize(stream, block.GetImageType(), size))
        return wxSize(0, 0);
    return size;
}
