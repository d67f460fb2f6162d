/*
 * Checks the display scaling settings and the choice of an icon size near a requested one. The
 * settings are shared by the whole process, so a fixture puts them back around each test.
 * FindNearestSizes supplies the neighbours of a size and their distances, and GetNearestIconSize
 * and NearestSizeIndex are then checked for which neighbour the current mode and preference
 * accept. The last test fills the same state from a configuration file.
 */
#include "foundation/DisplayScaling.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <memory>
#include <vector>

namespace {

// Puts the process-wide state back to its defaults around every test.
class DisplayScalingTest : public testing::Test
{
protected:
    // Restoring before the test as well as after it keeps a test independent of what ran earlier
    // in the process.
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore()
    {
        SetDisplayScalingEnabled(true);
        SetUserScaleFactor(1.0);
        SetBitmapSizeMode(BITMAP_SIZE_PREFERENCE);
        SetPreferSmallerBitmaps(false);
        SetArtBitmapSetsEnabled(false);
    }
};

// The switches, the factor and the mode come back as Restore has just set them. The base DPI, the
// threshold of 25 and the icon sizes are not set by the fixture, and the tests below count on
// them.
TEST_F(DisplayScalingTest, Defaults)
{
    EXPECT_TRUE(IsDisplayScalingEnabled());
    EXPECT_EQ(GetUserScaleFactor(), 1.0);
    EXPECT_EQ(GetBaseDpi(), 96);
    EXPECT_EQ(GetBitmapSizeMode(), 1);
    EXPECT_EQ(GetBitmapSnapThreshold(), 25);
    EXPECT_FALSE(GetPreferSmallerBitmaps());
    EXPECT_FALSE(GetArtBitmapSetsEnabled());
    EXPECT_EQ(GetStandardIconSizes(), (std::vector<int>{16, 24, 32, 48, 64, 128}));
}

TEST_F(DisplayScalingTest, ScalingOffLeavesValuesAlone)
{
    SetDisplayScalingEnabled(false);
    SetUserScaleFactor(3.0); // no effect while scaling is off
    EXPECT_EQ(GetDisplayScaleFactor(), 1.0);
    EXPECT_EQ(ScaleForDPI(17), 17);
    // Negative values, a null window and whole sizes follow the same rule as a plain number.
    EXPECT_EQ(ScaleForDPI(-17, nullptr), -17);
    EXPECT_EQ(ScaleSizeForDPI(wxSize(20, 30)), wxSize(20, 30));
}

TEST_F(DisplayScalingTest, ContentScaleAndHighResolutionAnswersAreFixed)
{
    EXPECT_EQ(GetContentScaleFactor(), 1.0);
    EXPECT_EQ(GetContentScaleFactor(nullptr), 1.0);
    // Starting from 0 shows that the factor is really written although the answer is false.
    double factor = 0;
    EXPECT_FALSE(HasHighResolutionDisplay(nullptr, &factor));
    EXPECT_EQ(factor, 1.0);
    // The caller may pass a null pointer when the factor is not wanted.
    EXPECT_FALSE(HasHighResolutionDisplay(nullptr, nullptr));
    EXPECT_FALSE(SupportsHighResolutionDisplays());
}

TEST_F(DisplayScalingTest, DPIAwarenessIsRemembered)
{
    SetDPIAware(true);
    EXPECT_TRUE(IsProcessDPIAware());
    SetDPIAware(false);
    EXPECT_FALSE(IsProcessDPIAware());
}

// Distances are percentages of the requested size, not pixels. For 100 the neighbour 64 is 36 away
// and 128 is 28 away; for 40 both 32 and 48 are 8 pixels off, which is 20 percent. A side without
// a neighbour answers -1 with distance 0, and an exact hit is its own neighbour on both sides.
TEST_F(DisplayScalingTest, NeighbouringSizesAndDistances)
{
    const std::vector<int> sizes = {16, 24, 32, 48, 64, 128};
    const struct
    {
        int value, lower, lowerDistance, upper, upperDistance;
    } cases[] = {
        {40, 32, 20, 48, 20}, {100, 64, 36, 128, 28}, {200, 128, 36, -1, 0},
        {10, -1, 0, 16, 60},  {32, 32, 0, 32, 0},     {33, 32, 3, 48, 45},
    };
    for (const auto& c : cases) {
        int lower, lowerDistance, upper, upperDistance;
        ASSERT_TRUE(FindNearestSizes(sizes, c.value, lower, lowerDistance, upper, upperDistance)) << c.value;
        EXPECT_EQ(lower, c.lower) << c.value;
        EXPECT_EQ(lowerDistance, c.lowerDistance) << c.value;
        EXPECT_EQ(upper, c.upper) << c.value;
        EXPECT_EQ(upperDistance, c.upperDistance) << c.value;
    }
    // The outputs start at 5 so that the checks below prove they are reset when the search fails.
    // A request of 0 is refused; no percentage of it could be formed.
    int lower = 5, lowerDistance = 5, upper = 5, upperDistance = 5;
    EXPECT_FALSE(FindNearestSizes(sizes, 0, lower, lowerDistance, upper, upperDistance));
    EXPECT_EQ(lower, -1);
    EXPECT_EQ(upper, -1);
    EXPECT_EQ(lowerDistance, 0);
    EXPECT_FALSE(FindNearestSizes(std::vector<int>{}, 40, lower, lowerDistance, upper, upperDistance));
}

TEST_F(DisplayScalingTest, RecordFormReportsIndicesFirstOfEqualSizesWins)
{
    // The records are deliberately unsorted, and the results are positions in this list, not
    // sizes. For 40 the lower neighbour is the first 32 at index 2, not its twin at index 3, and
    // the upper one is the 48 at index 0.
    const std::vector<wxSize> records = {wxSize(48, 48), wxSize(16, 16), wxSize(32, 32), wxSize(32, 32)};
    int lower, lowerDistance, upper, upperDistance;
    ASSERT_TRUE(FindNearestSizes(records, 40, lower, lowerDistance, upper, upperDistance));
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 0);
    ASSERT_TRUE(FindNearestSizes(records, 32, lower, lowerDistance, upper, upperDistance));
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 2);
}

TEST_F(DisplayScalingTest, SnappingToIconSizesInEachMode)
{
    const struct
    {
        // A plain int, so that the value 3 can be tried beside the named modes.
        int mode;
        bool preferSmaller;
        // With 17 requested, 16 is nearer than 24, yet mode 1 takes 24 because the larger side is
        // preferred. With 100 in automatic mode, 128 wins at 28 percent against 36, although both
        // exceed the threshold of 25.
        int requested, expected;
    } cases[] = {
        {BITMAP_SIZE_AUTO, false, 40, 48},         // equal distances within the threshold: the larger
        {BITMAP_SIZE_AUTO, true, 40, 32},          // ... or the smaller when preferred
        {BITMAP_SIZE_AUTO, false, 100, 128},       // the nearer one, although beyond the threshold
        {BITMAP_SIZE_AUTO, false, 200, 200},       // only one, beyond the threshold: no snap
        {BITMAP_SIZE_PREFERENCE, false, 200, 128}, // only one: mode 1 takes it anyway
        {BITMAP_SIZE_PREFERENCE, false, 17, 24},   // mode 1 ignores distances
        {BITMAP_SIZE_PREFERENCE, true, 23, 16},
        {BITMAP_SIZE_PREFERENCE, false, 32, 32},
        {BITMAP_SIZE_PREFERENCE, true, 32, 32},
        {BITMAP_SIZE_EXACT, false, 40, 40}, // exact never snaps
        {BITMAP_SIZE_EXACT, true, 17, 17},
        {BITMAP_SIZE_PREFERENCE, false, 0, 0}, // a request for 0 never snaps
        {3, false, 120, 128},                  // another mode: the nearer one within the threshold
        {3, false, 100, 100},                  // ... and not beyond it
        {3, false, 90, 90},                    // 64 is 29 away, 128 is 42: neither within 25
        {3, false, 10, 10},                    // only 16, 60 away
        {BITMAP_SIZE_AUTO, false, 13, 16},     // only 16, 23 away: within
    };
    for (const auto& c : cases) {
        // Both settings are written for every row, because they are process-wide and the values of
        // the row before would otherwise still apply.
        SetBitmapSizeMode(c.mode);
        SetPreferSmallerBitmaps(c.preferSmaller);
        EXPECT_EQ(GetNearestIconSize(wxSize(c.requested, c.requested)), wxSize(c.expected, c.expected))
            << "mode " << c.mode << " prefer smaller " << c.preferSmaller << " size " << c.requested;
    }
}

TEST_F(DisplayScalingTest, SnappedSizeIsSquareAndUnsnappedSizeKeepsItsShape)
{
    SetBitmapSizeMode(BITMAP_SIZE_AUTO);
    // The longer side decides. 30 lies 7 percent below 32 and snaps, while 10 would be 60 percent
    // away from 16 and would not.
    EXPECT_EQ(GetNearestIconSize(wxSize(30, 10)), wxSize(32, 32));
    // Here 200 is 36 percent above 128 and stays. The shorter side, 150, would be only 15 percent
    // above it and would have snapped.
    EXPECT_EQ(GetNearestIconSize(wxSize(200, 150)), wxSize(200, 150));
    // The default size of -1 by -1 comes back untouched.
    EXPECT_EQ(GetNearestIconSize(wxDefaultSize), wxDefaultSize);
}

TEST_F(DisplayScalingTest, IndexFormAnswersMinusOneForNoSnap)
{
    const std::vector<int> sizes = {16, 32};
    SetBitmapSizeMode(BITMAP_SIZE_AUTO);
    // 32 is 7 percent away from 30 and 16 is 47 percent away, so the answer is index 1. For 100
    // the one neighbour is 32, 68 percent away, which is too far.
    EXPECT_EQ(NearestSizeIndex(sizes, wxSize(30, 30)), 1);
    EXPECT_EQ(NearestSizeIndex(sizes, wxSize(100, 100)), -1);
    EXPECT_EQ(NearestSizeIndex(std::vector<int>{}, wxSize(30, 30)), -1);
    SetBitmapSizeMode(BITMAP_SIZE_EXACT);
    // Exact mode answers -1 even when the wanted size is in the list.
    EXPECT_EQ(NearestSizeIndex(sizes, wxSize(32, 32)), -1);
}

TEST_F(DisplayScalingTest, SettingsFillTheState)
{
    quobe::test::TempDir dir;
    const struct
    {
        const char* enabled; // nullptr: key absent
        const char* scale;
        // "Smaller" and "Larger" both give mode 1 and differ in the preference alone, while
        // "Exact" gives mode 0 and also prefers smaller bitmaps. An unknown name, including "auto"
        // in lower case, ends at the defaults.
        const char* bitmaps;
        bool expectEnabled;
        // A comma is accepted as the decimal sign, so "1,25" gives 1.25. "(auto)", 12 and 0 all
        // give 1.0.
        double expectFactor;
        int expectMode;
        bool expectSmaller;
    } cases[] = {
        {nullptr, nullptr, nullptr, true, 1.0, 1, false},
        {"0", "1.5", "Exact", false, 1.5, 0, true},
        {"1", "1,25", "Smaller", true, 1.25, 1, true},
        {"1", "(auto)", "Larger", true, 1.0, 1, false},
        {"1", "2", "Auto", true, 2.0, 2, false},
        {"1", "12", "Huge", true, 1.0, 1, false}, // out of range, unknown mode
        {"1", "0", "auto", true, 1.0, 1, false},  // a zero factor, names compare exactly
    };
    for (const auto& c : cases) {
        // Without this a row that expects defaults could pass or fail on values loaded by the row
        // before.
        Restore();
        wxFileConfig config(wxEmptyString, wxEmptyString, dir.File("scaling.ini"), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        // All rows use the same file, and a wxFileConfig saves its entries when it is destroyed,
        // so the keys of the last row have to be cleared first.
        config.DeleteAll();
        if (c.enabled)
            config.Write("AdvancedSettings/Display scaling", wxString(c.enabled) == "1");
        if (c.scale)
            config.Write("AdvancedSettings/Custom display scale", wxString(c.scale));
        if (c.bitmaps)
            config.Write("AdvancedSettings/Scale bitmaps", wxString(c.bitmaps));
        LoadDisplayScalingSettings(config);
        // A dash replaces an absent value, since a null pointer must not be formatted as a string.
        const wxString label = wxString::Format("%s %s %s", c.enabled ? c.enabled : "-",
                                                c.scale ? c.scale : "-", c.bitmaps ? c.bitmaps : "-");
        EXPECT_EQ(IsDisplayScalingEnabled(), c.expectEnabled) << label;
        EXPECT_DOUBLE_EQ(GetUserScaleFactor(), c.expectFactor) << label;
        EXPECT_EQ(GetBitmapSizeMode(), c.expectMode) << label;
        EXPECT_EQ(GetPreferSmallerBitmaps(), c.expectSmaller) << label;
    }
}

} // namespace
