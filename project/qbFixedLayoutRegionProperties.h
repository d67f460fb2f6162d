#pragma once

// How a Kindle fixed-layout book shows an object enlarged when the reader taps it: whether it is
// magnified at all, and the pop-up's zoom, background, border, corners, margin and padding. The
// project keeps one record for text objects and one for pictures, a page its own pair and an
// object one of its own; each level replaces the one above unless it inherits.

#include "foundation/wxVariantStream.h"

#include <wx/colour.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

class qbFixedLayoutRegionProperties : public wxObject
{
public:
    qbFixedLayoutRegionProperties() { Init(); }
    qbFixedLayoutRegionProperties(const qbFixedLayoutRegionProperties& other) : wxObject() { Copy(other); }
    qbFixedLayoutRegionProperties& operator=(const qbFixedLayoutRegionProperties& other)
    {
        Copy(other);
        return *this;
    }

    // The border styles a region may have, in the order the region editor offers them.
    static const wxArrayString& GetBorderStyles();
    // The lowest and highest zoom factor and width a stored record may hold.
    static constexpr int kLowestZoom = 1;
    static constexpr int kHighestZoom = 2000;
    static constexpr int kHighestWidth = 1000;

    void Init();
    void Copy(const qbFixedLayoutRegionProperties& other);
    // Every field; colours by value, the style as case-sensitive text.
    bool IsEqual(const qbFixedLayoutRegionProperties& other) const;
    bool operator==(const qbFixedLayoutRegionProperties& other) const { return IsEqual(other); }
    bool operator!=(const qbFixedLayoutRegionProperties& other) const { return !IsEqual(other); }

    // The two sets of defaults leave Inherit and Pre-render as they are.
    virtual void SetTextDefaults();
    virtual void SetPictureDefaults();

    // Fourteen records named prefix + key.
    virtual bool Write(wxVariantStream& records, const wxString& prefix) const;
    // Takes a record of this region (its name begins with the prefix); false for any other. A
    // value no region can hold (a colour that is no colour, a border style outside the list, a
    // number outside its range) is refused with a warning and the field keeps its value.
    virtual bool ReadProperty(const wxVariant& record, const wxString& prefix);

    // When the other does not inherit, this becomes a copy of it. True.
    bool ApplyIfNotInherited(const qbFixedLayoutRegionProperties& other);
    // The rules of the pop-up's CSS, each ending "; ".
    wxString MakeCSS() const;

    bool m_inherit;
    bool m_showPopup;
    bool m_prerender;
    bool m_hasBackgroundColour;
    wxColour m_backgroundColour;
    bool m_hasBorder;
    int m_borderWidth;
    wxColour m_borderColour;
    wxString m_borderStyle;
    bool m_hasCorner;
    int m_cornerRadius;
    int m_marginWidth;
    int m_paddingWidth;
    int m_zoomFactor;

private:
    wxDECLARE_DYNAMIC_CLASS(qbFixedLayoutRegionProperties);
};
