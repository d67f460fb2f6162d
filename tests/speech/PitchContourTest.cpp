// Pitch contours: the targets' numbers and percentage tests, and the text form read and written
// back as the speech markup's contour attribute holds it.
#include "speech/PitchContour.h"

#include <gtest/gtest.h>

#include <vector>


TEST(PitchContourTest, TextIsReadAsThePairsItHolds)
{
    struct Case
    {
        const char* text;
        // False means that a kept pair holds a value which is neither a percentage nor a plain 0,
        // such as "0.5s". The pairs are stored all the same, and text without any pair counts as
        // true.
        bool ok;
        const char* written;
    };
    // What is read, written back: the pairs kept, in order, with their texts as read.
    const Case cases[] = {
        {"", true, ""},
        {"no pairs at all", true, ""},
        {"(0%,+20%) (100%,-20%)", true, "(0%,+20%) (100%,-20%)"},
        {"  (0%,+20%)\t(50%,-10%)   (100%,+0%)  ", true, "(0%,+20%) (50%,-10%) (100%,+0%)"},
        {"(0,+10%)", true, "(0,+10%)"},
        {"(0.5s,+10%)", false, "(0.5s,+10%)"},
        {"(10%,+5%,3%) (10%)", true, ""},
        {"(10%,+5%", true, ""},
        {"( 10% , +5% )", true, "(10%,+5%)"},
        {"(,5%)", false, "(,5%)"},
        {"(5%,+2%,)", true, "(5%,+2%)"},
        {"(,,5%)", true, ""},
        {"(,)", true, ""},
        {"pitch: (0%,+5%) then (100%,-5%)", true, "(0%,+5%) (100%,-5%)"},
        {"(0%,+5%) (bad,-5%) (100%,x)", false, "(0%,+5%) (bad,-5%) (100%,x)"},
    };
    // Only groups of two pieces become pairs. "(10%,+5%,3%)" has three and is dropped, while the
    // empty last piece of "(5%,+2%,)" does not count, so that pair is kept.
    for (const Case& c : cases) {
        qbPitchContourTargetArray targets;
        EXPECT_EQ(c.ok, ParseContour(c.text, targets)) << c.text;
        EXPECT_EQ(c.written, FormatContour(targets)) << c.text;
        // What is written reads back the same.
        qbPitchContourTargetArray again;
        ParseContour(FormatContour(targets), again);
        EXPECT_EQ(FormatContour(targets), FormatContour(again)) << c.text;
    }
    // "," alone is one empty piece, not a pair.
    qbPitchContourTargetArray targets;
    EXPECT_TRUE(ParseContour("(,)", targets));
    EXPECT_EQ(0u, targets.GetCount());
}

TEST(PitchContourTest, TargetsWriteAndReadTheirNumbers)
{
    qbPitchContourTarget target;
    EXPECT_EQ("", target.GetTime());
    EXPECT_EQ(nullptr, target.GetShape());
    EXPECT_FALSE(target.IsTimePercentage());
    target.SetTime(50L);
    EXPECT_EQ("50%", target.GetTime());
    target.SetTime(-5L);
    EXPECT_EQ("-5%", target.GetTime());
    // Pitches are written with a sign, even for zero, whereas a positive time such as "50%" has
    // none.
    for (const auto& [value, text] : std::vector<std::pair<long, const char*>>{{0, "+0%"}, {20, "+20%"}, {-15, "-15%"}}) {
        target.SetPitch(value);
        EXPECT_EQ(text, target.GetPitch());
        EXPECT_EQ(value, target.GetPitchValue());
    }
    // Reading takes the leading whole number and drops the fraction, so "+12.7%" gives 12. Text
    // without a number gives 0, which looks the same as a real zero.
    for (const auto& [text, value] :
         std::vector<std::pair<const char*, int>>{{"+12.7%", 12}, {"-40%", -40}, {"abc", 0}, {"", 0}, {"  7%", 7}}) {
        target.SetTime(wxString(text));
        EXPECT_EQ(value, target.GetTimeValue()) << text;
    }
    // A lone "0" passes as a percentage but "00" does not, so the text decides and not its numeric
    // value.
    target.SetPitch(wxString("0"));
    EXPECT_TRUE(target.IsPitchPercentage());
    target.SetPitch(wxString("00"));
    EXPECT_FALSE(target.IsPitchPercentage());

    qbPitchContourTargetArray targets;
    ParseContour("(100%,+0%) (0%,+20%) (50%,-10%)", targets);
    // Times are sorted as numbers. Sorted as text, "100%" would come before "50%".
    targets.Sort();
    EXPECT_EQ("(0%,+20%) (50%,-10%) (100%,+0%)", FormatContour(targets));
    qbPitchContourTargetArray copy(targets);
    copy.RemoveAt(0);
    // Only two targets are left, so position 9 is out of range and the call changes nothing.
    copy.RemoveAt(9);
    EXPECT_EQ("(50%,-10%) (100%,+0%)", FormatContour(copy));
    // Removing from the copy must leave the array it was made from untouched.
    EXPECT_EQ(3u, targets.GetCount());
}
