/*
 * Checks how a tag filter decides whether an item passes, and how a semicolon-separated parameter
 * text answers typed queries. A filter is loaded with include, exclude and item tags and then
 * asked for one verdict; a parameter list is parsed once and queried many times. The splitting and
 * matching steps beneath the verdict are tested on their own as well.
 */
#include "foundation/qbParameterList.h"
#include "foundation/qbTagFilter.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(TagFilterTest, TheVerdictFollowsTheIncludeAndExcludeLists)
{
    // An empty include list admits everything, and "#" stands for an item without tags. An exclude
    // match beats an include match, except that a bare "*" exclude gives way to a named include:
    // "final" passes against "*", "draft" does not. Wildcards are case-sensitive.
    const struct
    {
        const char* include;
        const char* exclude;
        const char* item;
        bool passes;
    } cases[] = {
        {"", "", "", true},
        {"", "", "anything", true},
        {"fiction", "", "fiction, notes", true},
        {"fiction", "", "notes", false},
        {"fiction", "", "", false},
        {"#", "", "", true},
        {"#", "", "intro", false},
        {"#, intro", "", "", true},
        {"#, intro", "", "intro", true},
        {"#, intro", "", "outro", false},
        {"chap*", "", "chapter1", true},
        {"chap*", "", "Chapter1", false},
        {"ch?p", "", "chap", true},
        {"fiction", "notes", "fiction|notes", false},
        {"", "notes", "notes", false},
        {"", "notes", "", true},
        {"", "*", "", false},
        {"", "*", "final", false},
        {"final", "*", "final", true},
        {"final", "*", "draft", false},
        {"", "#", "", false},
        {"", "#", "draft", true},
        {"", "#, dr*", "draft", false},
        {"*", "notes", "notes", false},
        {"*", "notes", "", true},
        {"*", "", "whatever", true},
        {"a,,b", "", "", false},
        {"a,,b", "", " , x", true},
        {"*", "#", "", false},
    };
    for (const auto& c : cases) {
        // Tags are added to a filter, so each row needs a new one to keep earlier tags out of its
        // verdict.
        qbTagFilter filter;
        filter.AddIncludeTags(c.include);
        filter.AddExcludeTags(c.exclude);
        filter.AddItemTags(c.item);
        EXPECT_EQ(c.passes, filter.Matches())
            << "include \"" << c.include << "\" exclude \"" << c.exclude << "\" item \"" << c.item << "\"";
    }
}

TEST(TagFilterTest, TagTextsSplitAtCommasAndBars)
{
    // Pieces are trimmed and an empty piece in front or in the middle is kept, but one after the
    // last separator is dropped: "a b|c ," gives two pieces, ",a" gives an empty one and "a".
    const struct
    {
        const char* text;
        std::vector<wxString> pieces;
    } cases[] = {
        {"a b|c ,", {"a b", "c"}},
        {"a, b| c,", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const wxArrayString pieces = qbTagFilter::SplitTags(c.text);
        EXPECT_EQ(c.pieces, std::vector<wxString>(pieces.begin(), pieces.end())) << c.text;
    }
    EXPECT_TRUE(qbTagFilter::ListMatchesTag(qbTagFilter::SplitTags("a,,b"), ""));
    EXPECT_FALSE(qbTagFilter::ListMatchesTag(qbTagFilter::SplitTags("a,,b"), "c"));
}

TEST(ParameterListTest, TypedQueriesAnswerFromTheFirstMatchingEntry)
{
    qbParameterList list;
    // Names end at the first colon, so "time" holds "10:30". The second display-width must stay
    // hidden behind the first, and "*.enabled" is a pattern that answers for "speech.enabled".
    EXPECT_TRUE(list.Parse("display-width:480;auto;*.enabled:no;empty:;time:10:30;flag:0;Off:FALSE;"
                           "ratio:1,5;yes:Yes;display-width:999"));
    // An entry without a value counts as true and as the number 0, yet GetDouble falls back to its
    // default of 2.5. Only "no" and "FALSE" read as false here; "0" is true.
    const struct
    {
        const char* name;
        const char* text;
        bool flag;
        long number;
        double real;
    } cases[] = {
        // name, GetString(.., "d"), GetBool(.., false), GetLong(.., 600), GetDouble(.., 2.5)
        {"display-width", "480", true, 480, 480.0},
        {"auto", "", true, 0, 2.5},
        {"speech.enabled", "no", false, 0, 0.0},
        {"empty", "", true, 0, 2.5},
        {"time", "10:30", true, 10, 10.0},
        {"flag", "0", true, 0, 0.0},
        {"Off", "FALSE", false, 0, 0.0},
        {"ratio", "1,5", true, 1, 1.5},
        {"yes", "Yes", true, 0, 0.0},
        {"missing", "d", false, 600, 2.5},
        {"Display-width", "d", false, 600, 2.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, list.GetString(c.name, "d")) << c.name;
        EXPECT_EQ(c.flag, list.GetBool(c.name, false)) << c.name;
        EXPECT_EQ(c.number, list.GetLong(c.name, 600)) << c.name;
        EXPECT_DOUBLE_EQ(c.real, list.GetDouble(c.name, 2.5)) << c.name;
    }
    // A failed Find must clear the old text, so that a caller can't mistake it for a result.
    wxString value = "stale";
    EXPECT_FALSE(list.Find("missing", value));
    EXPECT_TRUE(value.empty());
    EXPECT_TRUE(list.Has("x.enabled"));
    EXPECT_TRUE(qbParameterList().GetBool("x", true));
}

} // namespace
