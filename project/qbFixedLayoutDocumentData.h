#pragma once

// What a new fixed-layout page is made with: its page size and margin in pixels, the position of
// the page in a spread and the picture behind it. The project fills it from its fixed-layout
// defaults; the page document takes it when it is created.

#include "foundation/wxImageBlock.h"
#include "framework/tsDocument.h"

class qbFixedLayoutDocumentData : public tsDocumentData
{
public:
    // Page positions, in the order the page properties offer them.
    enum
    {
        Unspecified = 0,
        SingleLeftPage = 1,
        SingleRightPage = 2,
        SpreadLeftPage = 3,
        SpreadRightPage = 4,
        DoublePageSpread = 5,
        BlankPage = 6
    };

    qbFixedLayoutDocumentData() = default;

    // -1 x -1: no size given.
    int m_pageWidth = -1;
    int m_pageHeight = -1;
    // The same on all four sides.
    int m_margin = 0;
    int m_pageType = Unspecified;
    wxImageBlock m_backgroundImage;

private:
    wxDECLARE_CLASS(qbFixedLayoutDocumentData);
};
