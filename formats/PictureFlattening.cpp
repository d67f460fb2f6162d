/*
 * Chooses a solid background from a setting and blends a picture's transparent pixels onto it,
 * which leaves the picture with neither alpha nor mask.
 */
#include "formats/PictureFlattening.h"

#include <wx/richtext/richtextbuffer.h>

#include <algorithm>

wxColour FlattenColour(const wxString& setting, const wxRichTextObject* object)
{
    const wxString value = setting.Lower();
    if (value == "black")
        return *wxBLACK;
    if (value == "parent") {
        // The search starts at the parent, so the object's own background does not count; the
        // nearest ancestor that has one wins.
        for (const wxRichTextObject* parent = object->GetParent(); parent; parent = parent->GetParent())
            if (parent->GetAttributes().HasBackgroundColour())
                return parent->GetAttributes().GetBackgroundColour();
        return *wxWHITE;
    }
    if (value.StartsWith("#")) {
        const wxColour colour(value);
        if (colour.IsOk())
            return colour;
    }
    return *wxWHITE;
}

void FlattenPicture(wxImage& picture, const wxColour& background)
{
    unsigned char* rgb = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    const bool masked = picture.HasMask();
    const unsigned char maskRed = masked ? picture.GetMaskRed() : 0;
    const unsigned char maskGreen = masked ? picture.GetMaskGreen() : 0;
    const unsigned char maskBlue = masked ? picture.GetMaskBlue() : 0;
    const unsigned char back[3] = {background.Red(), background.Green(), background.Blue()};
    const size_t pixels = static_cast<size_t>(picture.GetWidth()) * static_cast<size_t>(picture.GetHeight());
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* pixel = rgb + 3 * i;
        // Compared before blending can alter the stored colour; a masked pixel takes the
        // background whatever its alpha says.
        if (masked && pixel[0] == maskRed && pixel[1] == maskGreen && pixel[2] == maskBlue) {
            std::copy(back, back + 3, pixel);
            continue;
        }
        if (alpha) {
            const unsigned a = alpha[i];
            // Adding 127 rounds to the nearest value: 100 over 200 at opacity 128 gives 38327 /
            // 255 = 150, where 38200 / 255 would give 149.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<unsigned char>((pixel[c] * a + back[c] * (255 - a) + 127) / 255);
        }
    }
    if (alpha)
        picture.ClearAlpha();
    // If the mask stayed, blended pixels that happen to match its colour would vanish.
    if (masked)
        picture.SetMask(false);
}

