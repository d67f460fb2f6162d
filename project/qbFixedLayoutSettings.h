#pragma once

// The project's defaults for fixed-layout books: whether the project is one, the page size and
// margin given to new fixed-layout pages and configurations, the book style, how many pages a new
// book starts with, and an optional background image.

#include "foundation/wxImageBlock.h"

#include <wx/stream.h>
#include <wx/string.h>

class qbFixedLayoutSettings
{
public:
    // Book styles, in the order the properties page offers them.
    enum
    {
        PortraitAndLandscape = 0,
        PortraitOnly = 1,
        LandscapeTwoPagesPerSpread = 2,
        LandscapeDoublePageSpread = 3
    };

    qbFixedLayoutSettings() { Init(); }

    void Init();
    void Copy(const qbFixedLayoutSettings& other) { *this = other; }

    // The background images are compared by their bytes only, not by their image type.
    bool operator==(const qbFixedLayoutSettings& other) const;
    bool operator!=(const qbFixedLayoutSettings& other) const { return !(*this == other); }

    // One group of keyed records; the background image follows its record only when it is in use
    // and holds data.
    bool Write(wxOutputStream& stream) const;
    // Takes every known record up to the end record; fields whose records are absent keep their
    // values. False when the group is cut short or damaged, and then nothing is changed.
    bool Read(wxInputStream& stream);

    // Sizes stay text, as the user typed them.
    wxString m_pageWidth;
    wxString m_pageHeight;
    wxString m_pageMargin;
    bool m_fixedLayout;
    int m_pageType;
    int m_initialPageCount;
    bool m_useBackgroundImage;
    wxImageBlock m_backgroundImage;
};
