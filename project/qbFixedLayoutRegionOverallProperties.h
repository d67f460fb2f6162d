#pragma once

// A pair of magnification regions: the one for text objects (stored with the prefix "text-") and
// the one for pictures ("image-"). The project keeps one pair as the book's defaults.

#include "project/qbFixedLayoutRegionProperties.h"

class qbFixedLayoutRegionOverallProperties : public wxObject
{
public:
    qbFixedLayoutRegionOverallProperties() { SetDefaults(); }
    qbFixedLayoutRegionOverallProperties(const qbFixedLayoutRegionOverallProperties& other) : wxObject()
    {
        Copy(other);
    }
    qbFixedLayoutRegionOverallProperties& operator=(const qbFixedLayoutRegionOverallProperties& other)
    {
        Copy(other);
        return *this;
    }

    // Both regions as constructed, with the text and the picture defaults.
    void SetDefaults();
    void Copy(const qbFixedLayoutRegionOverallProperties& other);
    bool IsEqual(const qbFixedLayoutRegionOverallProperties& other) const;
    bool operator==(const qbFixedLayoutRegionOverallProperties& other) const { return IsEqual(other); }
    bool operator!=(const qbFixedLayoutRegionOverallProperties& other) const { return !IsEqual(other); }

    virtual bool Write(wxVariantStream& records) const;
    // The text region's records, else the picture region's; false for any other name.
    virtual bool ReadProperty(const wxVariant& record);

    qbFixedLayoutRegionProperties& GetTextRegion() { return m_textRegion; }
    const qbFixedLayoutRegionProperties& GetTextRegion() const { return m_textRegion; }
    qbFixedLayoutRegionProperties& GetImageRegion() { return m_imageRegion; }
    const qbFixedLayoutRegionProperties& GetImageRegion() const { return m_imageRegion; }

private:
    qbFixedLayoutRegionProperties m_textRegion;
    qbFixedLayoutRegionProperties m_imageRegion;

    wxDECLARE_DYNAMIC_CLASS(qbFixedLayoutRegionOverallProperties);
};
