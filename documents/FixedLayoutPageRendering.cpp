#include "documents/FixedLayoutPageRendering.h"

#include "documents/qbFixedLayoutDocument.h"
#include "foundation/StringHelpers.h"
#include "framework/tsDocumentLoadGuard.h"
#include "project/qbBuildConfiguration.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <memory>

namespace {

// Pictures larger than this on either side are refused: a damaged page size must not ask for
// gigabytes of memory.
const int kLargestSide = 20000;

wxSize PageSize(const qbFixedLayoutDocument& page, const qbBuildConfiguration& configuration)
{
    int width = page.GetPageWidth();
    int height = page.GetPageHeight();
    if (width <= 0)
        width = static_cast<int>(StringToLong(configuration.GetString("Page width")));
    if (height <= 0)
        height = static_cast<int>(StringToLong(configuration.GetString("Page height")));
    return wxSize(width, height);
}

// The page's picture, stretched to the page as the page view shows it, goes under the text boxes.
// A page without one stays white.
void PasteBackground(const qbFixedLayoutDocument& page, wxImage& picture, int left, const wxSize& size)
{
    wxImage background = page.GetBackgroundPicture();
    if (!background.IsOk())
        return;
    if (background.GetSize() != size)
        background.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    picture.Paste(background, left, 0);
}

void DrawPage(qbFixedLayoutDocument& page, wxDC& dc, int left, wxRichTextStyleSheet* styleSheet)
{
    for (size_t i = 0; i < page.GetShapeCount(); ++i) {
        qbFixedLayoutRichTextShape* shape = page.GetTextShape(i);
        if (!shape || shape->m_rect.IsEmpty())
            continue;
        // A copy, so that laying the text out for the picture leaves the page's own text alone.
        wxRichTextBuffer text(shape->m_buffer);
        text.SetStyleSheet(styleSheet);
        text.UpdateRanges();
        const wxRect rect(shape->m_rect.x + left, shape->m_rect.y, shape->m_rect.width, shape->m_rect.height);
        wxRichTextDrawingContext context(&text);
        text.Layout(dc, context, rect, rect, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        dc.SetClippingRegion(rect);
        text.Draw(dc, context, text.GetOwnRange(), wxRichTextSelection(), rect, 0, 0);
        dc.DestroyClippingRegion();
        text.SetStyleSheet(nullptr);
    }
}

} // namespace

bool RenderFixedLayoutPages(qbFixedLayoutDocument& page, wxImage& first, wxImage& second,
                            qbFixedLayoutDocument* partner, bool split,
                            const qbBuildConfiguration& configuration, wxRichTextStyleSheet* styleSheet)
{
    tsDocumentLoadGuard pageLoad(&page);
    std::unique_ptr<tsDocumentLoadGuard> partnerLoad;
    if (partner)
        partnerLoad = std::make_unique<tsDocumentLoadGuard>(partner);
    const wxSize size = PageSize(page, configuration);
    const wxSize partnerSize = partner ? PageSize(*partner, configuration) : wxSize(0, 0);
    const int width = size.x + (partner ? partnerSize.x : 0);
    const int height = partner ? std::max(size.y, partnerSize.y) : size.y;
    if (size.x <= 0 || size.y <= 0 || (partner && (partnerSize.x <= 0 || partnerSize.y <= 0)) ||
        width > kLargestSide || height > kLargestSide)
        return false;

    wxImage picture(width, height);
    picture.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
    PasteBackground(page, picture, 0, size);
    if (partner)
        PasteBackground(*partner, picture, size.x, partnerSize);
    {
        wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetDefaultRenderer();
        wxGraphicsContext* graphics = renderer ? renderer->CreateContextFromImage(picture) : nullptr;
        if (!graphics)
            return false;
        // The DC owns the context and writes the drawing back into the picture when it goes.
        wxGCDC dc(graphics);
        DrawPage(page, dc, 0, styleSheet);
        if (partner)
            DrawPage(*partner, dc, size.x, styleSheet);
    }
    second = wxImage();
    if (split && !partner) {
        const int half = width / 2;
        first = picture.GetSubImage(wxRect(0, 0, half, height));
        second = picture.GetSubImage(wxRect(half, 0, width - half, height));
    } else {
        first = picture;
    }
    return first.IsOk();
}
