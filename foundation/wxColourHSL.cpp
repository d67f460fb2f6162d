/*
 * Keeps an RGB colour and its hue, saturation and lightness side by side. SetHSL, Tint and Shade
 * change the stored values first and then call UpdateRGB to carry them into the base colour;
 * UpdateHSL goes the other way and is needed after the base colour was set directly.
 */
#include "foundation/wxColourHSL.h"

#include "foundation/TextConversions.h"

wxColourHSL::wxColourHSL(int hue, int saturation, int lightness)
{
    SetHSL(hue, saturation, lightness);
}

bool wxColourHSL::UpdateHSL()
{
    if (!IsOk())
        return false;
    RGBToHSL((Red() << 16) | (Green() << 8) | Blue(), m_hue, m_saturation, m_lightness);
    return true;
}

bool wxColourHSL::UpdateRGB()
{
    const int rgb = HSLToRGB(m_hue, m_saturation, m_lightness);
    Set((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, wxALPHA_OPAQUE);
    return true;
}

void wxColourHSL::SetHSL(int hue, int saturation, int lightness)
{
    m_hue = hue;
    m_saturation = saturation;
    m_lightness = lightness;
    UpdateRGB();
}

void wxColourHSL::SetCappedLightness(double lightness)
{
    // A tint never goes past white; a result below black (only reachable with
    // percentages outside 0-100) is black, not white.
    if (lightness > 100)
        m_lightness = 100;
    else if (lightness < 0)
        m_lightness = 0;
    else
        m_lightness = static_cast<int>(lightness);
}

void wxColourHSL::Tint(int percent)
{
    // With lightness 40 and percent 25 this gives 10 + 75 = 85; percent 100 changes nothing.
    SetCappedLightness(m_lightness * static_cast<double>(percent) / 100.0 + (100 - percent));
    UpdateRGB();
}

void wxColourHSL::Shade(int percent)
{
    SetCappedLightness(m_lightness * static_cast<double>(percent) / 100.0);
    UpdateRGB();
}
