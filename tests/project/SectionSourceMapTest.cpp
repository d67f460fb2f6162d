/*
 * Checks two helpers of a build: the map that leads from a paragraph of a generated section back
 * to its source, and the name lookup that ignores spaces.
 */
#include "project/ProjectBuildServices.h"
#include "project/qbSectionSourceMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SectionSourceMapTest, ParagraphsMapToTheirSourceAndTheParagraphWithinIt)
{
    qbSectionSourceMap map("Chapter One", 99);
    map.AddSource(2, 10);
    map.AddSource(5, 20);
    map.AddSource(9, 30);
    struct Case
    {
        int paragraph;
        int position;
        int value;
    };
    // Sources start at paragraphs 2, 5 and 9. Paragraph 4 lies in the first, so its position is 4
    // - 2 = 2 and its value 10. Before paragraph 2 the number comes back unchanged and the value
    // is left alone, which the -7 shows, while GetValue falls back to 99.
    const Case cases[] = {
        {-1, -1, -7}, {0, 0, -7}, {1, 1, -7}, {2, 0, 10},   {4, 2, 10},
        {5, 0, 20},   {8, 3, 20}, {9, 0, 30}, {40, 31, 30},
    };
    for (const Case& c : cases) {
        int value = -7;
        EXPECT_EQ(c.position, map.MapPosition(c.paragraph, value)) << c.paragraph;
        EXPECT_EQ(c.value, value) << c.paragraph;
        EXPECT_EQ(c.value == -7 ? 99 : c.value, map.GetValue(c.paragraph)) << c.paragraph;
    }
    EXPECT_EQ("Missing style", map.QualifyMessage("Missing style"));

    // As a whole item the map gives no positions, and messages name the item instead.
    map.SetWholeItem(true);
    int value = -7;
    EXPECT_EQ(-1, map.MapPosition(4, value));
    EXPECT_EQ(-7, value);
    EXPECT_EQ(99, map.GetValue(4));
    EXPECT_EQ("Missing style: Chapter One", map.QualifyMessage("Missing style"));

    qbSectionSourceMap empty("Empty", 5);
    EXPECT_EQ(5, empty.GetValue(3));
    EXPECT_EQ(3, empty.MapPosition(3, value));
}

TEST(SectionSourceMapTest, NamesCompareWithoutTheirSpaces)
{
    wxArrayString list;
    list.Add("Times New Roman");
    list.Add("Gentium");
    const std::set<wxString> set = {"Times New Roman", "Gentium"};
    const struct
    {
        const char* name;
        bool found;
    } cases[] = {{"TimesNewRoman", true},    {" Gentium ", true},     {"Times  New Roman", true},
                 {"times new roman", false}, {"Gentium Plus", false}, {"", false}};
    // Spaces are ignored on both sides, but case still counts.
    for (const auto& c : cases) {
        EXPECT_EQ(c.found, ContainsNameIgnoringSpaces(list, c.name)) << c.name;
        EXPECT_EQ(c.found, ContainsNameIgnoringSpaces(set, c.name)) << c.name;
    }
}

} // namespace
