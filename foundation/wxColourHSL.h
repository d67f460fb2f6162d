#pragma once

#include <wx/colour.h>

// A colour that also keeps hue, saturation and lightness, so that theme tints
// and shades can be applied to it.
class wxColourHSL : public wxColour
{
public:
    wxColourHSL(int hue, int saturation, int lightness);

    // Takes hue, saturation and lightness from the colour; false (and nothing
    // changed) when the colour is not valid.
    bool UpdateHSL();
    // Sets the colour from hue, saturation and lightness, alpha 255.
    bool UpdateRGB();
    void SetHSL(int hue, int saturation, int lightness);

    // Moves lightness towards white: lightness * percent / 100 + (100 - percent).
    void Tint(int percent);
    // Moves lightness towards black: lightness * percent / 100.
    void Shade(int percent);

    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_saturation; }
    int GetLightness() const { return m_lightness; }

private:
    void SetCappedLightness(double lightness);

    int m_hue = 0;
    int m_saturation = 0;
    int m_lightness = 0;
};
