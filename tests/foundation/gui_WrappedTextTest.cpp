/*
 * Checks how text is broken into lines, and where those lines are placed and drawn. Expected sizes
 * are measured on the fixture's memory DC with the same font, so no pixel width of a character is
 * written down. Breaks and heights are compared as values. Drawing goes to a bitmap, which is
 * compared with plain DrawText() calls or searched for ink outside the rectangle.
 */
#include "foundation/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A monospaced font, so that widths measured in characters are exact.
class WrappedTextTest : public testing::Test
{
protected:
    WrappedTextTest() : m_bitmap(400, 300, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE).FaceName("DejaVu Sans Mono"));
    }
    ~WrappedTextTest() override { m_dc.SelectObject(wxNullBitmap); }

    int Width(const wxString& text) { return m_dc.GetTextExtent(text).x; }
    int LineHeight() { return m_dc.GetTextExtent("X").y; }

    // Each call starts from a fresh white bitmap with the same font and size, so two renderings
    // can be compared byte by byte.
    wxImage Render(const std::function<void(wxDC&)>& draw)
    {
        wxBitmap bitmap(400, 300, 24);
        wxMemoryDC dc(bitmap);
        dc.SetFont(m_dc.GetFont());
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        draw(dc);
        // The bitmap is released from the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

wxArrayString Lines(std::initializer_list<const char*> lines)
{
    wxArrayString list;
    for (const char* line : lines)
        list.push_back(wxString::FromUTF8(line));
    return list;
}

TEST_F(WrappedTextTest, TokensAndLineBreaks)
{
    // Wider than any of the texts, so only the breaks written in them can split a line.
    const int wide = 1000;
    const struct
    {
        const char* text;
        wxArrayString lines;
    } cases[] = {
        {"a%nb", Lines({"a", "b"})},
        {"50%", Lines({"50%"})},
        {"100% sure", Lines({"100% sure"})}, // the blank after "%" belongs to the word
        {"one\r\ntwo", Lines({"one", "two"})},
        {"one\rXtwo", Lines({"one", "two"})}, // a lone return swallows the next character
        {"a\n\nb", Lines({"a", "", "b"})},
        {"a\n", Lines({"a"})},
        {"  spaced   out  ", Lines({"spaced out"})},
        {"%%n", Lines({"%%n"})},
        {"", Lines({})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapTextLines(m_dc, wxString::FromUTF8(c.text), wide), c.lines) << c.text;
}

TEST_F(WrappedTextTest, LinesFillGreedilyAndLongWordsBreakByCharacters)
{
    // The width is given as a sample text. At seven characters "aaa bbb" fits; at six the whole
    // word "bbb" moves down. A word longer than a line is cut, but first fills what is left of the
    // current one: at four characters "xy abcdefgh" gives "xy a", "bcde", "fgh".
    const struct
    {
        const char* text;
        const char* widthOf;
        wxArrayString lines;
    } cases[] = {
        {"aaa bbb ccc", "aaa bbb", Lines({"aaa bbb", "ccc"})},
        {"aaa bbb ccc", "aaa bb", Lines({"aaa", "bbb", "ccc"})},
        {"abcdefgh", "abc", Lines({"abc", "def", "gh"})},
        {"xy abcdefgh", "abcd", Lines({"xy a", "bcde", "fgh"})},
        {"abc", "", Lines({"a", "b", "c"})}, // no room at all: a character per line, no empty lines
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapTextLines(m_dc, c.text, Width(c.widthOf)), c.lines) << c.text << " in " << c.widthOf;
}

TEST_F(WrappedTextTest, HeightUsedFollowsTheVerticalAlignment)
{
    const int lh = LineHeight();
    // The 3 extra pixels keep the height from being a whole number of lines. With a line height of
    // 16 the rectangle is 83 high; two lines leave 51, so the middle case expects 25 above the
    // text plus 32, which is 57.
    const wxRect rect(10, 20, Width("aaa bbb"), 5 * lh + 3);
    const struct
    {
        const char* text;
        int flags;
        int height;
    } cases[] = {
        {"aaa bbb ccc", 0, 2 * lh},
        {"aaa bbb ccc", WRAPPED_TEXT_BOTTOM, 5 * lh + 3},
        {"aaa bbb ccc", WRAPPED_TEXT_MIDDLE, (3 * lh + 3) / 2 + 2 * lh},
        {"a%nb%nc%nd%ne%nf%ng", WRAPPED_TEXT_MIDDLE, 7 * lh}, // taller than the rectangle: stays at the top
        {"a%nb%nc%nd%ne%nf%ng", WRAPPED_TEXT_BOTTOM, 5 * lh + 3},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a height never written is noticed, even where 0 is expected.
        int height = -1;
        EXPECT_TRUE(DrawWrappedText(m_dc, c.text, rect, c.flags, true, &height));
        EXPECT_EQ(height, c.height) << c.text << " flags " << c.flags;
    }
    EXPECT_TRUE(DrawWrappedText(m_dc, "no height wanted", rect, 0, true));
}

TEST_F(WrappedTextTest, LinesAreDrawnWhereTheAlignmentPutsThem)
{
    const int lh = LineHeight();
    const wxRect rect(10, 20, Width("aaa bbb") + 40, 6 * lh);
    const int spare = rect.height - 2 * lh;
    const struct
    {
        int flags;
        // GetRight() is the last column inside the rectangle, so one is added to get the edge
        // where right-aligned text ends. Right and centred positions depend on each line's own
        // width.
        int xFirst, xSecond, top;
    } cases[] = {
        {0, rect.x, rect.x, rect.y},
        {WRAPPED_TEXT_RIGHT, rect.GetRight() + 1 - Width("aaa bbb"), rect.GetRight() + 1 - Width("ccc"),
         rect.y},
        {WRAPPED_TEXT_CENTRE | WRAPPED_TEXT_BOTTOM, rect.x + (rect.width - Width("aaa bbb")) / 2,
         rect.x + (rect.width - Width("ccc")) / 2, rect.y + spare},
        {WRAPPED_TEXT_MIDDLE, rect.x, rect.x, rect.y + spare / 2},
    };
    for (const auto& c : cases) {
        const wxImage drawn =
            Render([&](wxDC& dc) { DrawWrappedText(dc, "aaa bbb%nccc", rect, c.flags, false); });
        const wxImage expected = Render([&](wxDC& dc) {
            dc.DrawText("aaa bbb", c.xFirst, c.top);
            dc.DrawText("ccc", c.xSecond, c.top + lh);
        });
        // Three bytes for each pixel, so the whole image has to match.
        EXPECT_EQ(0, memcmp(drawn.GetData(), expected.GetData(), 400 * 300 * 3)) << "flags " << c.flags;
    }
}

TEST_F(WrappedTextTest, DrawingStaysInsideTheRectangle)
{
    const int lh = LineHeight();
    const wxRect rect(50, 100, Width("abc"), 2 * lh);
    // Four lines, bottom-aligned: the first two would fall above the rectangle.
    const wxImage drawn =
        Render([&](wxDC& dc) { DrawWrappedText(dc, "abcabcabcabc", rect, WRAPPED_TEXT_BOTTOM, false); });
    // Without this flag the case would also pass if nothing were drawn at all.
    bool inkInside = false;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const bool white =
                drawn.GetRed(x, y) == 255 && drawn.GetGreen(x, y) == 255 && drawn.GetBlue(x, y) == 255;
            if (!white) {
                // ASSERT stops at the first stray pixel instead of reporting each one.
                ASSERT_TRUE(rect.Contains(x, y)) << x << "," << y;
                inkInside = true;
            }
        }
    }
    EXPECT_TRUE(inkInside);
}

} // namespace
