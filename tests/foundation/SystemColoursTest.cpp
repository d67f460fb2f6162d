/*
 * Pins the fixed palette, the indexed table of named colours, the dark-window test and the HTML
 * text form to literal values. The tests share no state and can run in any order. Most walk a
 * local table of cases, so a new expectation is usually one more row.
 */
#include "foundation/SystemColours.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SystemColoursTest, FixedColours)
{
    const struct
    {
        wxColour colour;
        unsigned char red, green, blue;
    } cases[] = {
        {GetDarkGreyColour(), 96, 96, 96},  {GetMidGreyColour(), 160, 160, 160},
        {GetDarkRedColour(), 0xC0, 0, 0},   {GetLightGreyColour(), 230, 230, 230},
        {GetNearBlackColour(), 40, 40, 40}, {GetPaleGreyColour(), 200, 200, 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour, wxColour(c.red, c.green, c.blue));
        EXPECT_EQ(c.colour.Alpha(), wxALPHA_OPAQUE);
    }
}

TEST(SystemColoursTest, StandardColourTable)
{
    ASSERT_EQ(GetStandardColourCount(), 70);
    const struct
    {
        int index;
        const char* name;
        unsigned char red, green, blue;
    } cases[] = {{0, "AQUAMARINE", 112, 219, 147},   {6, "CORAL", 255, 127, 0},
                 {30, "LIGHT MAGENTA", 255, 0, 255}, {31, "MAGENTA", 255, 0, 255},
                 {46, "ORANGE", 204, 50, 50},        {53, "RED", 255, 0, 0},
                 {67, "WHITE", 255, 255, 255},       {69, "YELLOW GREEN", 153, 204, 50}};
    for (const auto& c : cases) {
        const StandardColourEntry* entry = GetStandardColourEntry(c.index);
        // Stops the test on a null entry, because the checks below dereference it.
        ASSERT_NE(entry, nullptr) << c.index;
        EXPECT_STREQ(entry->name, c.name);
        EXPECT_EQ(entry->red, c.red) << c.name;
        EXPECT_EQ(entry->green, c.green) << c.name;
        EXPECT_EQ(entry->blue, c.blue) << c.name;
    }
    // A set drops duplicates, so 70 names left from 70 entries means that no name repeats. Colours
    // may repeat: LIGHT MAGENTA and MAGENTA are both 255, 0, 255.
    std::set<std::string> names;
    for (int i = 0; i < GetStandardColourCount(); ++i)
        names.insert(GetStandardColourEntry(i)->name);
    EXPECT_EQ(names.size(), 70u);
    EXPECT_EQ(GetStandardColourEntry(-1), nullptr);
    EXPECT_EQ(GetStandardColourEntry(70), nullptr);
}

TEST(SystemColoursTest, DarkWindowColourThreshold)
{
    // The rows place the limit at a channel sum of 240, with no weighting by channel: 70 + 80 + 90
    // = 240 is not dark and 70 + 80 + 89 = 239 is, just as 240 and 239 in red alone.
    const struct
    {
        wxColour colour;
        bool dark;
    } cases[] = {
        {wxColour(70, 80, 90), false}, {wxColour(70, 80, 89), true}, {*wxBLACK, true}, {*wxWHITE, false},
        {wxColour(239, 0, 0), true},   {wxColour(240, 0, 0), false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDarkWindowColour(c.colour), c.dark) << c.colour.GetAsString().utf8_string();
}

TEST(SystemColoursTest, HtmlFormIsUpperCaseWithHash)
{
    EXPECT_EQ(ColourToHtml(wxColour(0xAB, 0x0C, 0xFF)), "#AB0CFF");
    EXPECT_EQ(ColourToHtml(*wxWHITE), "#FFFFFF");
}

} // namespace
