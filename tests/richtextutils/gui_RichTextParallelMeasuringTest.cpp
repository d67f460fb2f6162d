// Runs measured side by side on several threads must give exactly the widths the window's own
// context gives, character by character: a layout made from them has to break and place its lines
// as the toolkit does. Scripts that shape in clusters, right to left, with ligatures and kerning,
// with fonts found by fallback, in several fonts and sizes, and many runs at once.
#include "richtextutils/RichTextMeasuring.h"
#include "richtextutils/RichTextParallelMeasuring.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <vector>

namespace {

using quobe::test::WaitFor;

class RichTextParallelMeasuringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Measuring");
        m_frame->SetClientSize(400, 300);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_frame->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // What the window's context answers.
    wxArrayInt Measured(wxClientDC& dc, const wxFont& font, const wxString& text)
    {
        dc.SetFont(font);
        wxArrayInt widths;
        EXPECT_TRUE(dc.GetPartialTextExtents(text, widths));
        return widths;
    }

    wxFrame* m_frame = nullptr;
};

const char* const kTexts[] = {
    "The quick brown fox jumps over the lazy dog, and then it rests under the old oak tree.",
    "office affluent fjord waffle ffi ffl",
    "AVATAR To Ty Wa Yo LT P. F, VA",
    "e\xcc\x81 a\xcc\x8a\xcc\x81 n\xcc\x83o",  // combining accents
    "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd8\xa7\xd9\x84\xd8\xb9\xd8\xa7\xd9\x84\xd9\x85",  // Arabic
    "abc \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d def",  // Hebrew inside Latin
    "\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\x8b\xe3\x81\xaa and Latin",  // CJK, by fallback
    "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87",  // Devanagari clusters
    "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5",  // Thai
    "smile \xf0\x9f\x98\x80 thumbs \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",  // outside the basic plane
    "soft\xc2\xad" "hyphen zero\xe2\x80\x8b" "width join\xe2\x80\x8d" "me non\xc2\xa0" "breaking",
    "two\nlines",
    " leading and trailing spaces ",
    "x",
};

std::vector<wxFont> Fonts()
{
    return {
        *wxNORMAL_FONT,
        wxFont(wxFontInfo(11).Family(wxFONTFAMILY_ROMAN)),
        wxFont(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE).Bold()),
        wxFont(wxFontInfo(10.5).Family(wxFONTFAMILY_SWISS).Italic()),
        wxFont(wxFontInfo(13).FaceName("DejaVu Serif").Bold().Italic()),
        wxFont(wxFontInfo(9).FaceName("No Such Family At All")),
        wxFont(wxFontInfo(36).Family(wxFONTFAMILY_SWISS)),
    };
}

TEST_F(RichTextParallelMeasuringTest, EveryWidthIsTheWindowContextsInEveryScriptAndFont)
{
    wxClientDC dc(m_frame);
    ASSERT_TRUE(CanMeasureRichTextRunsInParallel(dc)) << "the toolkit's text engine on this platform";
    std::vector<RichTextRunToMeasure> runs;
    for (const wxFont& font : Fonts()) {
        for (const char* text : kTexts) {
            RichTextRunToMeasure run;
            run.font = font;
            run.text = wxString::FromUTF8(text);
            runs.push_back(run);
        }
    }
    MeasureRichTextRunsInParallel(dc, runs, 4);
    for (RichTextRunToMeasure& run : runs) {
        ASSERT_TRUE(run.measured) << run.text;
        const wxArrayInt expected = Measured(dc, run.font, run.text);
        ASSERT_EQ(expected.size(), run.widths.size()) << run.text;
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(expected[i], run.widths[i]) << run.font.GetNativeFontInfoDesc() << " \"" << run.text << "\" at " << i;
    }
}

// Many long runs, so that every thread takes some, measured twice over (the threads keep their fonts
// from one call to the next).
TEST_F(RichTextParallelMeasuringTest, ManyLongRunsComeOutTheSameOnEveryThreadAndEveryCall)
{
    wxClientDC dc(m_frame);
    const std::vector<wxFont> fonts = Fonts();
    for (int round = 0; round < 2; ++round) {
        std::vector<RichTextRunToMeasure> runs;
        for (int i = 0; i < 120; ++i) {
            RichTextRunToMeasure run;
            run.font = fonts[static_cast<size_t>(i) % fonts.size()];
            for (int words = 0; words < 40 + i; ++words)
                run.text << kTexts[static_cast<size_t>(i + words) % 3] << ' ' << i << ' ';
            runs.push_back(run);
        }
        MeasureRichTextRunsInParallel(dc, runs, 4);
        for (RichTextRunToMeasure& run : runs) {
            ASSERT_TRUE(run.measured);
            EXPECT_EQ(Measured(dc, run.font, run.text), run.widths) << "round " << round << ": " << run.text;
        }
    }
}

TEST_F(RichTextParallelMeasuringTest, LinedFontsAndAScaledContextAreLeftToTheWindow)
{
    wxClientDC dc(m_frame);
    std::vector<RichTextRunToMeasure> runs(3);
    runs[0].font = wxFont(wxFontInfo(12).Underlined());
    runs[1].font = wxFont(wxFontInfo(12).Strikethrough());
    runs[2].font = *wxNORMAL_FONT;
    for (RichTextRunToMeasure& run : runs)
        run.text = wxS("lines under and through");
    MeasureRichTextRunsInParallel(dc, runs, 4);
    EXPECT_FALSE(runs[0].measured);
    EXPECT_FALSE(runs[1].measured);
    EXPECT_TRUE(runs[2].measured);

    dc.SetUserScale(2.0, 2.0);
    EXPECT_FALSE(CanMeasureRichTextRunsInParallel(dc));
    runs[2].measured = false;
    MeasureRichTextRunsInParallel(dc, runs, 4);
    EXPECT_FALSE(runs[2].measured) << "a scaled context measures for itself";
}

} // namespace
