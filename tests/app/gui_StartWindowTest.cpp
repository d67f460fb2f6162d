#include "app/qbStartWindow.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

TEST(StartWindow, OpensOnTheDisplayWithItsTitle)
{
    wxFrame* frame = qbCreateStartWindow();
    frame->Show();
    EXPECT_TRUE(quobe::test::WaitFor([&] { return frame->IsShownOnScreen(); }));
    EXPECT_EQ(frame->GetTitle(), wxT("Quobe"));
    // A mapped window has a real size on the screen.
    EXPECT_GT(frame->GetScreenRect().GetWidth(), 100);
    frame->Destroy();
    quobe::test::WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
}
