// Drawing a cover design: rectangles from the placing rules, then every object's background,
// borders and text, at the design's own size or scaled to the size asked for.

#include "project/cdCoverDesign.h"
#include "project/wxKeywordProvider.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>

namespace {

// RenderToBitmap makes two passes over the object list. GetObjectRect first stores each rectangle
// in m_rect, in design pixels, and DrawObject then paints from that stored rectangle in list
// order, so later objects cover earlier ones. Scaling is left to the device context's user scale,
// except for pictures, which are resampled to device pixels and drawn at scale 1. The helpers
// below draw with the pen, brush and font their callers have already selected. Rendering also
// changes the objects: m_rect, the decoded image size and the cached bitmap are overwritten on the
// way.
const char* const kBackgroundName = "Background";

// Draws one band just inside the rectangle's edges, in the colour of the brush the caller has
// selected. A zero size, or a rectangle used up by earlier insets, draws nothing.
void DrawBorderBand(const wxRect& rect, int thickness, wxDC& dc, const cdGraphicObject& object)
{
    if (thickness <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    if (object.m_shape == cdSHAPE_ELLIPSE || object.m_shape == cdSHAPE_ROUNDED_RECTANGLE) {
        // Curved shapes are stroked with a pen as thick as the band, its colour taken from the
        // current brush. This has to come before the brush becomes transparent, which in turn
        // keeps the outline from filling over the background.
        dc.SetPen(wxPen(dc.GetBrush().GetColour(), thickness, wxPENSTYLE_SOLID));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        if (object.m_shape == cdSHAPE_ELLIPSE)
            dc.DrawEllipse(rect);
        else
            dc.DrawRoundedRectangle(rect, object.m_cornerRadius);
        return;
    }
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    // Four filled strips, in the order top, right, bottom, left. They overlap at the corners,
    // which does no harm as they share one colour.
    dc.DrawRectangle(x, y, w, thickness);
    dc.DrawRectangle(x + w - thickness, y, thickness, h);
    dc.DrawRectangle(x, y + h - thickness, w, thickness);
    dc.DrawRectangle(x, y, thickness, h);
}

// Works in the context's current units. DrawObject calls it at user scale 1 with a rectangle
// already converted to device pixels, so tiles join at the bitmap's true size.
void TileBitmap(const wxRect& rect, wxDC& dc, const wxBitmap& bitmap)
{
    const int bw = bitmap.GetWidth();
    const int bh = bitmap.GetHeight();
    // A zero step would keep the loops below from ever ending.
    if (bw <= 0 || bh <= 0)
        return;
    // Tiles in the last column and row may reach past the rectangle; clipping cuts them off.
    dc.SetClippingRegion(rect);
    for (int left = rect.x; left < rect.GetRight() + 1; left += bw)
        for (int top = rect.y; top < rect.GetBottom() + 1; top += bh)
            dc.DrawBitmap(bitmap, left, top, false);
    dc.DestroyClippingRegion();
}

// The lines of a text broken at line breaks and "%n", each wrapped to the width.
wxArrayString WrapLines(const wxString& text, wxDC& dc, int width)
{
    wxString broken = text;
    broken.Replace("%n", "\n");
    wxArrayString lines;
    // Empty tokens are kept so that blank lines survive: "a%n%nb" gives three lines, the middle
    // one empty.
    wxStringTokenizer paragraphs(broken, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (paragraphs.HasMoreTokens()) {
        const wxString paragraph = paragraphs.GetNextToken();
        wxString line;
        // This mode skips empty tokens, so runs of spaces collapse to one and a paragraph of
        // spaces alone counts as a blank line.
        wxStringTokenizer words(paragraph, " ", wxTOKEN_STRTOK);
        if (!words.HasMoreTokens()) {
            lines.Add(wxString());
            continue;
        }
        while (words.HasMoreTokens()) {
            const wxString word = words.GetNextToken();
            const wxString longer = line.empty() ? word : line + " " + word;
            // Words are added until the next would pass the width, measured with the font now set
            // in the context. The test for an empty line lets a single word wider than the
            // rectangle stand on its own line; it is not split, and DrawTextInRect clips it.
            if (!line.empty() && dc.GetTextExtent(longer).x > width) {
                lines.Add(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.Add(line);
    }
    return lines;
}

// Lines centred one by one, the block centred in the rectangle, clipped to it.
void DrawTextInRect(const wxString& text, wxDC& dc, const wxRect& rect)
{
    const wxArrayString lines = WrapLines(text, dc, rect.width);
    int lineHeight = dc.GetCharHeight();
    if (lineHeight <= 0)
        lineHeight = 1;
    const int total = lineHeight * static_cast<int>(lines.GetCount());
    // Three lines of height 20 in a rectangle 100 high start 20 below its top. A block taller than
    // the rectangle gets a negative offset and loses about as much at the top as at the bottom.
    int y = rect.y + (rect.height - total) / 2;
    dc.SetClippingRegion(rect);
    for (const wxString& line : lines) {
        const int w = dc.GetTextExtent(line).x;
        dc.DrawText(line, rect.x + (rect.width - w) / 2, y);
        y += lineHeight;
    }
    dc.DestroyClippingRegion();
}

// A percentage is taken of the shorter side: 10 in a 400 by 600 rectangle gives a radius of 40.
// Otherwise the stored value is used as it is.
int CornerRadius(const cdGraphicObject& object, const wxRect& rect)
{
    if (!object.m_cornerRadiusIsPercentage)
        return object.m_cornerRadius;
    if (object.m_cornerRadius <= 0)
        return 0;
    return object.m_cornerRadius * std::min(rect.width, rect.height) / 100;
}

void DrawShape(wxDC& dc, const cdGraphicObject& object, const wxRect& rect)
{
    switch (object.m_shape) {
    case cdSHAPE_ROUNDED_RECTANGLE:
        dc.DrawRoundedRectangle(rect, CornerRadius(object, rect));
        break;
    case cdSHAPE_ELLIPSE:
        dc.DrawEllipse(rect);
        break;
    // Shape values outside the enumeration are drawn as rectangles too.
    default:
        dc.DrawRectangle(rect);
    }
}

// Shrinks on all four sides: 400 by 600 inset by 10 becomes 380 by 580. Width or height can drop
// to zero or below, which DrawBorderBand checks for.
wxRect Inset(const wxRect& rect, int by)
{
    return wxRect(rect.x + by, rect.y + by, rect.width - 2 * by, rect.height - 2 * by);
}

} // namespace

// Resolves the object's frame first, then size, then position, since centring needs the size. The
// frame is the whole design unless m_relativeTo names another object that can be found. The result
// goes into object.m_rect.
bool cdCoverDesign::GetObjectRect(cdGraphicObject& object, wxDC* dc, const wxKeywordProvider* keywords,
                                  std::vector<wxString>& resolving)
{
    const wxSize size = GetDesignSize();
    int rx = 0;
    int ry = 0;
    int rw = size.x;
    int rh = size.y;
    const wxString& reference = object.m_relativeTo;
    // The names in resolving are those being worked out further up the call chain, and meeting one
    // again ends the recursion. If A refers to B and B to A, the inner visit to A finds B in the
    // list and falls back to the whole design.
    if (!reference.empty() && reference != kBackgroundName && reference != object.m_name &&
        std::find(resolving.begin(), resolving.end(), reference) == resolving.end()) {
        if (cdGraphicObject* frame = FindObject(reference)) {
            resolving.push_back(reference);
            // The frame is computed afresh here, so an object may refer to one that comes later in
            // the list.
            GetObjectRect(*frame, dc, keywords, resolving);
            resolving.erase(std::find(resolving.begin(), resolving.end(), reference));
            rx = frame->m_rect.x;
            ry = frame->m_rect.y;
            rw = frame->m_rect.width;
            rh = frame->m_rect.height;
        }
    }
    // Integer arithmetic drops fractions: 33 percent of a frame 400 wide is 132, of one 50 wide
    // 16.
    const int width = object.m_horizSizeRule == cdPOSITION_PERCENTAGE ? rw * object.m_width / 100 : object.m_width;
    const int height =
        object.m_vertSizeRule == cdPOSITION_PERCENTAGE ? rh * object.m_height / 100 : object.m_height;
    // With a frame starting at 50 and 200 wide, a percentage of 10 gives 70, and centring an
    // object 100 wide gives 100. Centring ignores the stored coordinate; any other rule value
    // counts as an offset from the frame's start.
    const auto place = [](int rule, int start, int extent, int value, int length) {
        if (rule == cdPOSITION_PERCENTAGE)
            return start + extent * value / 100;
        if (rule == cdPOSITION_CENTRE)
            return start + (extent - length) / 2;
        return start + value;
    };
    object.m_rect = wxRect(place(object.m_horizPositionRule, rx, rw, object.m_x, width),
                           place(object.m_vertPositionRule, ry, rh, object.m_y, height), width, height);
    return true;
}

// Paints background, borders and text in that order, each over the last. It relies on
// object.m_rect, so GetObjectRect must have run for the object first. A disabled object is skipped
// and still counts as success.
bool cdCoverDesign::DrawObject(cdGraphicObject& object, wxDC& dc, const wxKeywordProvider* keywords,
                               bool highQuality)
{
    if (!object.m_enabled)
        return true;
    const wxRect rect = object.m_rect;
    cdGraphicObjectStyle& style = object.m_style;
    const bool rounded = object.m_shape == cdSHAPE_ROUNDED_RECTANGLE || object.m_shape == cdSHAPE_ELLIPSE;
    const wxColour border1 = style.m_border1.m_colour.IsOk() ? style.m_border1.m_colour : m_defaultTextColour;
    const wxColour border2 = style.m_border2.m_colour.IsOk() ? style.m_border2.m_colour : m_defaultTextColour;

    if (style.m_backgroundStyle == cdBACKGROUND_COLOUR) {
        if (style.m_backgroundColour.IsOk()) {
            dc.SetBrush(wxBrush(style.m_backgroundColour, wxBRUSHSTYLE_SOLID));
            // For curved shapes the first border is this one-pixel outline, drawn together with
            // the fill; the first band further down is for rectangles only.
            if (rounded && style.m_borderMode != cdBORDER_NONE)
                dc.SetPen(wxPen(border1, 1, wxPENSTYLE_SOLID));
            else
                dc.SetPen(*wxTRANSPARENT_PEN);
            DrawShape(dc, object, rect);
        }
    } else {
        double sx = 1.0;
        double sy = 1.0;
        dc.GetUserScale(&sx, &sy);
        // The picture is decoded on each draw, even for a transparent background, which updates
        // m_imageSize though nothing is painted.
        if (style.m_backgroundImage.IsOk() && style.m_backgroundImage.GetDataSize() > 0) {
            wxImage image;
            if (!style.m_backgroundImage.Load(image) || !image.IsOk()) {
                // Dropping the cached bitmap keeps an earlier picture from being drawn in place of
                // one that no longer decodes.
                style.m_imageSize = wxSize(0, 0);
                style.m_cachedBitmap = wxNullBitmap;
            } else {
                const int iw = image.GetWidth();
                const int ih = image.GetHeight();
                style.m_imageSize = wxSize(iw, ih);
                int tw = iw;
                int th = ih;
                if (style.m_backgroundStyle == cdBACKGROUND_STRETCHED_IMAGE && iw > 0 && ih > 0) {
                    // The larger ratio keeps the proportions and covers the whole rectangle: a 200
                    // by 100 picture in a 400 by 600 rectangle takes factor 6 and becomes 1200 by
                    // 600, before the user scale.
                    const double f = std::max(static_cast<double>(rect.width) / iw,
                                              static_cast<double>(rect.height) / ih);
                    tw = static_cast<int>(iw * f * sx + 0.5);
                    th = static_cast<int>(ih * f * sy + 0.5);
                } else if (object.m_scale != 100 || sx != 1.0) {
                    // m_scale is a percentage and combines with the user scale: a picture 300 wide
                    // at 50 percent, rendered at half size, becomes 75 pixels wide.
                    tw = static_cast<int>(iw * object.m_scale * sx / 100 + 0.5);
                    th = static_cast<int>(ih * object.m_scale * sy / 100 + 0.5);
                }
                if (tw > 0 && th > 0 && (tw != iw || th != ih)) {
                    // When shrinking, high quality first doubles the picture by repeating pixels.
                    // The limit on width keeps that intermediate image below 4000 pixels across.
                    if (highQuality && tw < iw && iw < 2000)
                        image.Rescale(2 * iw, 2 * ih, wxIMAGE_QUALITY_NEAREST);
                    image.Rescale(tw, th, wxIMAGE_QUALITY_HIGH);
                }
                style.m_cachedBitmap = wxBitmap(image);
            }
        }
        if (style.m_cachedBitmap.IsOk() && style.m_backgroundStyle != cdBACKGROUND_TRANSPARENT) {
            // The bitmap is already in device pixels, so leaving the user scale on would scale it
            // twice. Positions are multiplied by hand instead, and the scale is put back
            // afterwards for borders and text.
            dc.SetUserScale(1.0, 1.0);
            const wxBitmap& bitmap = style.m_cachedBitmap;
            switch (style.m_backgroundStyle) {
            case cdBACKGROUND_CENTRED_IMAGE:
                dc.DrawBitmap(bitmap,
                              static_cast<int>((rect.x + (rect.width - bitmap.GetWidth()) / 2) * sx),
                              static_cast<int>((rect.y + (rect.height - bitmap.GetHeight()) / 2) * sy), true);
                break;
            case cdBACKGROUND_TILED_IMAGE:
                TileBitmap(wxRect(static_cast<int>(rect.x * sx), static_cast<int>(rect.y * sy),
                                  static_cast<int>(rect.width * sx), static_cast<int>(rect.height * sy)),
                           dc, bitmap);
                break;
            default:
                dc.DrawBitmap(bitmap, static_cast<int>(rect.x * sx), static_cast<int>(rect.y * sy), true);
            }
            dc.SetUserScale(sx, sy);
        }
    }

    const int s1 = style.m_border1.m_size;
    const int s2 = style.m_border2.m_size;
    if (style.m_borderMode != cdBORDER_NONE && object.m_shape == cdSHAPE_RECTANGLE) {
        dc.SetPen(wxPen(border1, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(border1, wxBRUSHSTYLE_SOLID));
        DrawBorderBand(rect, s1, dc, object);
    }
    if (style.m_borderMode == cdBORDER_DOUBLE) {
        dc.SetPen(wxPen(border2, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(border2, wxBRUSHSTYLE_SOLID));
        DrawBorderBand(Inset(rect, s1), s2, dc, object);
    } else if (style.m_borderMode == cdBORDER_TRIPLE) {
        // A triple border uses the second size twice: with sizes 4 and 2, the first colour covers
        // 0 to 4 from the edge, the background colour 4 to 6 and the second colour 6 to 8.
        const wxColour middle =
            style.m_backgroundColour.IsOk() ? style.m_backgroundColour : m_defaultBackgroundColour;
        dc.SetPen(wxPen(middle, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(middle, wxBRUSHSTYLE_SOLID));
        DrawBorderBand(Inset(rect, s1), s2, dc, object);
        dc.SetPen(wxPen(border2, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(border2, wxBRUSHSTYLE_SOLID));
        DrawBorderBand(Inset(rect, s1 + s2), s2, dc, object);
    }

    if (!object.m_text.empty()) {
        wxString text = object.m_text;
        // Keywords are replaced in a copy, so the object keeps its placeholders, and before
        // capitals are applied, so the inserted values are capitalised too.
        if (keywords)
            keywords->ReplaceKeywords(text);
        if (style.m_capitals)
            text.MakeUpper();
        // The font must be set before DrawTextInRect, which measures words and line height with
        // it.
        dc.SetFont(style.m_font.IsOk() ? style.m_font : m_defaultFont);
        dc.SetTextForeground(style.m_foregroundColour.IsOk() ? style.m_foregroundColour : m_defaultTextColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        DrawTextInRect(text, dc, rect);
    }
    return true;
}

wxBitmap cdCoverDesign::RenderToBitmap(const wxKeywordProvider* keywords, int width, int height, bool fit,
                                       bool highQuality)
{
    const wxSize design = GetDesignSize();
    const int W = design.x;
    const int H = design.y;
    if (W <= 0 || H <= 0) {
        wxLogError(_("Could not create the cover design image at %d x %d."), W, H);
        return wxNullBitmap;
    }
    int w = width;
    int h = height;
    // A single given side fixes the other by proportion: width 200 for a 400 by 600 design gives
    // height 300.
    if (w != -1 && h == -1)
        h = static_cast<int>(static_cast<double>(H) * w / W + 0.5);
    else if (h != -1 && w == -1)
        w = static_cast<int>(static_cast<double>(W) * h / H + 0.5);
    double s = 1.0;
    // The smaller ratio keeps the whole design inside the requested box, so one side may come out
    // shorter than asked: 400 by 600 into 200 by 200 gives 133 by 200. With neither side given the
    // design keeps its own size.
    if (w != -1 && h != -1 && (fit || W > w || H > h))
        s = std::min(static_cast<double>(w) / W, static_cast<double>(h) / H);
    int bw = W;
    int bh = H;
    if (s != 1.0) {
        bw = static_cast<int>(W * s + 0.5);
        bh = static_cast<int>(H * s + 0.5);
    }
    // A bitmap beyond any real cover's size would exhaust memory rather than fail cleanly.
    constexpr long long kLargestPixels = 20000LL * 20000LL;
    wxBitmap bitmap;
    // The product is taken in long long because two large int sides could overflow. A size that is
    // refused leaves the bitmap invalid and ends in the error branch below.
    if (bw > 0 && bh > 0 && static_cast<long long>(bw) * bh <= kLargestPixels)
        bitmap.Create(bw, bh, 24);
    if (!bitmap.IsOk()) {
        wxLogError(_("Could not create the cover design image at %d x %d."), bw, bh);
        return wxNullBitmap;
    }
    {
        // The inner scope ends the memory context's hold on the bitmap before it is returned; a
        // bitmap still selected into a context must not be used elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(m_defaultBackgroundColour.IsOk() ? m_defaultBackgroundColour
                                                                  : wxColour(255, 255, 255),
                                 wxBRUSHSTYLE_SOLID));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.Clear();
        for (auto& object : m_objects) {
            // Each object starts with an empty list, as the cycle check concerns only its own
            // chain of references.
            std::vector<wxString> resolving;
            GetObjectRect(*object, &dc, keywords, resolving);
        }
        if (s != 1.0)
            dc.SetUserScale(s, s);
        for (auto& object : m_objects)
            DrawObject(*object, dc, keywords, highQuality);
        if (m_showOutlines) {
            // Outlines come last, above all objects, and include disabled ones. The user scale
            // still applies, so m_rect can be used in design pixels.
            dc.SetPen(m_outlinePen);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            for (auto& object : m_objects)
                if (object->m_name != kBackgroundName)
                    dc.DrawRectangle(object->m_rect);
        }
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap;
}

// Switches outlines off for the render and restores the setting at the end, whether or not the
// render succeeded. A design smaller than the limit is not enlarged. If rendering fails,
// m_thumbnailBitmap is left invalid and m_thumbnailImage keeps its earlier content.
void cdCoverDesign::MakeThumbnail(const wxSize& largest, const wxKeywordProvider* keywords)
{
    const bool outlines = m_showOutlines;
    m_showOutlines = false;
    m_thumbnailBitmap = RenderToBitmap(keywords, largest.x, largest.y, false, false);
    if (m_thumbnailBitmap.IsOk()) {
        wxImage image = m_thumbnailBitmap.ConvertToImage();
        // RenderToBitmap is virtual, so an override may return a larger bitmap; it is then shrunk
        // in proportion, and the stored PNG is made from the same reduced image.
        if (image.GetWidth() > largest.x || image.GetHeight() > largest.y) {
            const double scale = std::min(static_cast<double>(largest.x) / image.GetWidth(),
                                          static_cast<double>(largest.y) / image.GetHeight());
            image.Rescale(static_cast<int>(image.GetWidth() * scale), static_cast<int>(image.GetHeight() * scale),
                          wxIMAGE_QUALITY_HIGH);
            m_thumbnailBitmap = wxBitmap(image);
        }
        m_thumbnailImage.MakeImageBlockFromConstImage(image, wxBITMAP_TYPE_PNG, 100);
    }
    m_showOutlines = outlines;
}
