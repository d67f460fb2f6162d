// The width the Help pane is given beside the editor.
#include "app/AppHelp.h"

#include <gtest/gtest.h>

TEST(BookshelfPaneWidth, TheSavedWidthUnlessTheFrameLeavesLessButNeverUnderAHundred)
{
    const struct
    {
        int frame, left, saved, expected;
    } cases[] = {
        {1600, 300, 500, 500}, // room enough: the width the user left it at
        {1000, 300, 500, 500}, // exactly 200 to spare beside it
        {900, 300, 500, 400},  // what the frame leaves less 200
        {250, 0, 500, 100},    // a narrow frame still gives a usable pane
        {250, 200, 500, 100},  // the left pane taking all the room
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, qbBookshelfPaneWidth(c.frame, c.left, c.saved))
            << c.frame << " " << c.left << " " << c.saved;
}
