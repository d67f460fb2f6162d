#include <gtest/gtest.h>
#include <wx/log.h>

// An error logged by a GUI test must reach stderr: the toolkit's own GUI log
// target would open a dialog and hang an unattended run.
TEST(GuiTestMain, LogsToStderrNotToDialogs)
{
    wxLog* target = wxLog::GetActiveTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(dynamic_cast<wxLogStderr*>(target), nullptr);
}
