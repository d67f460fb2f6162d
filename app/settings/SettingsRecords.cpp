/*
 * Sets the starting look of the pinboard and panel colour, loads the pinboard's background image,
 * and keeps the panel colour in the config store. The constructors call SetDefaults, so Load lays
 * stored values over defaults and a missing key changes nothing.
 */
#include "app/settings/SettingsRecords.h"

#include "app/settings/qbSettings.h"
#include "foundation/PictureHeaders.h"
#include "foundation/TextConversions.h"

#include <wx/confbase.h>
#include <wx/image.h>
#include <wx/intl.h>

void wxPinboardVisualProperties::SetDefaults()
{
    m_backgroundStyle = wxS("Bitmap");
    m_backgroundBitmapPath.clear();
    m_backgroundColour = wxColour(90, 148, 222);
    m_shapeWidth = 200;
    m_shapeHeight = 200;
    m_shapeBackgroundStyle = wxS("Colour");
    m_shapeBackgroundBitmapPath.clear();
    m_shapeBackgroundColour = wxColour(253, 255, 101);
    m_shapeFont = wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    m_captionFont = wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

bool wxPinboardVisualProperties::LoadBackgroundBitmap(const wxString& path, int imageType)
{
    wxImage image;
    const int type = imageType == -1 ? wxBITMAP_TYPE_ANY : imageType;
    // The refusal check comes first, so a refused file is never decoded. Either failure returns
    // before m_backgroundBitmap is assigned, which keeps the earlier picture.
    if (!PictureFileRefusal(path, type).empty() || !image.LoadFile(path, static_cast<wxBitmapType>(type)))
        return false;
    m_backgroundBitmap = wxBitmap(image);
    return m_backgroundBitmap.IsOk();
}

void qbPanelColourSettings::SetDefaults()
{
    m_colour = qbSettings::GetDefaultPanelColour();
    m_usePanelColour = false;
}

bool qbPanelColourSettings::Load(wxConfigBase* config)
{
    wxString text;
    if (config->Read(wxS("Theme/PanelColour"), &text))
        m_colour = ColourFromHex(text);
    long use = 0;
    wxString useText;
    // Read as text so that a value that is not a whole number leaves the flag alone. Blanks are
    // trimmed from both ends: " 1 " turns it on, "0" off, "yes" changes nothing.
    if (config->Read(wxS("Theme/UsePanelColour"), &useText) && useText.Trim().Trim(false).ToLong(&use))
        m_usePanelColour = use != 0;
    return true;
}

bool qbPanelColourSettings::Save(wxConfigBase* config) const
{
    config->Write(wxS("Theme/PanelColour"), ColourToHex(m_colour));
    config->Write(wxS("Theme/UsePanelColour"), m_usePanelColour ? 1L : 0L);
    return true;
}
