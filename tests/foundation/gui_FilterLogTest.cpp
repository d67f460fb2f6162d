#include "foundation/wxFilterLog.h"

#include <gtest/gtest.h>

namespace {

// The toolkit's GUI target, which would show what it collected in a message
// box when flushed; here the flushes only collect what they would have shown.
class CollectingLogGui : public wxLogGui
{
public:
    bool flushed = false;
    wxArrayString wouldShow;
    void Flush() override
    {
        flushed = true;
        for (const wxString& message : m_aMessages)
            wouldShow.push_back(message);
        Clear();
    }
};

TEST(FilterLogGuiTest, DroppedErrorsNeverReachTheMessageBox)
{
    CollectingLogGui gui;
    wxLog* saved = wxLog::SetActiveTarget(&gui);
    {
        wxArrayString patterns;
        patterns.push_back("*incorrect sRGB profile*");
        wxFilterLog filter(patterns);
        wxLog::SetActiveTarget(&filter);
        wxLogError("libpng warning: iCCP: known incorrect sRGB profile");
        wxLogError("Sorry, the project could not be opened.");
        filter.Flush();
        wxLog::SetActiveTarget(&gui);
    }
    wxLog::SetActiveTarget(saved);
    EXPECT_TRUE(gui.flushed);
    ASSERT_EQ(gui.wouldShow.size(), 1u);
    EXPECT_EQ(gui.wouldShow[0], "Sorry, the project could not be opened.");
}

} // namespace
