/*
 * Checks the display scale factor, the rounding of scaled values and the colours given out as
 * HTML. The factor is the screen's PPI times the user factor, over 96. The on/off switch and the
 * user factor are global settings, so the fixture resets both after a test. Expected factors and
 * colours are worked out from the live screen and system settings.
 */
#include "foundation/DisplayScaling.h"
#include "foundation/SystemColours.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>

namespace {

class DisplayScalingGuiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_ppi = wxScreenDC().GetPPI().y;
        SetDisplayScalingEnabled(true);
    }
    void TearDown() override
    {
        SetDisplayScalingEnabled(true);
        SetUserScaleFactor(1.0);
    }
    // A user factor that makes the display factor exactly `wanted` on this screen.
    void SetDisplayFactor(double wanted) { SetUserScaleFactor(wanted * GetBaseDpi() / m_ppi); }

    // Vertical resolution of the screen, read in SetUp; SetDisplayFactor divides by it. At 120 and
    // a base of 96, a wanted 1.5 needs a user factor of 1.2.
    int m_ppi = 0;
};

TEST_F(DisplayScalingGuiTest, FactorFollowsTheScreenAndTheUserFactor)
{
    ASSERT_GT(m_ppi, 0);
    SetUserScaleFactor(1.0);
    EXPECT_DOUBLE_EQ(GetDisplayScaleFactor(), m_ppi / 96.0);
    SetUserScaleFactor(2.0);
    EXPECT_DOUBLE_EQ(GetDisplayScaleFactor(nullptr), m_ppi * 2.0 / 96.0);
    SetDisplayScalingEnabled(false);
    // Switched off, the factor is 1 even though the user factor is still 2.
    EXPECT_EQ(GetDisplayScaleFactor(), 1.0);
}

TEST_F(DisplayScalingGuiTest, ScaledValuesRoundHalfAwayFromZero)
{
    SetDisplayFactor(1.5);
    ASSERT_DOUBLE_EQ(GetDisplayScaleFactor(), 1.5);
    // 15 * 1.5 is 22.5 and gives 23; -15 gives -23, not -22.
    const struct
    {
        int value, scaled;
    } cases[] = {{15, 23}, {-15, -23}, {14, 21}, {1, 2}, {-1, -2}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleForDPI(c.value), c.scaled) << c.value;
        EXPECT_EQ(ScaleForDPI(c.value, nullptr), c.scaled) << c.value;
    }
    // A size of -1 by -1 is kept as it is, but a single -1 is scaled like a number: -1.5 becomes
    // -2.
    EXPECT_EQ(ScaleSizeForDPI(wxSize(-1, -1)), wxSize(-1, -1));
    EXPECT_EQ(ScaleSizeForDPI(wxSize(-1, 10)), wxSize(-2, 15));
    EXPECT_EQ(ScaleSizeForDPI(wxSize(20, 30)), wxSize(30, 45));
}

TEST_F(DisplayScalingGuiTest, HtmlColoursComeFromTheSystem)
{
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxString windowHtml =
        wxString::Format("#%02X%02X%02X", window.Red(), window.Green(), window.Blue());
    const wxString textHtml = wxString::Format("#%02X%02X%02X", text.Red(), text.Green(), text.Blue());
    EXPECT_EQ(GetWindowColourHtml(), windowHtml);
    EXPECT_EQ(GetWindowTextColourHtml(), textHtml);
    EXPECT_EQ(GetHtmlBodyColourAttributes(), "bgcolor=\"" + windowHtml + "\" text=\"" + textHtml + "\"");
    EXPECT_EQ(IsDarkColourScheme(), IsDarkWindowColour(window));
    EXPECT_EQ(GetThemeOrTextColour(), text);
    EXPECT_EQ(GetDefaultBorderStyle(), wxBORDER_SUNKEN);
}

} // namespace
