#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/log.h>

#include <dlfcn.h>

// An error logged by a GUI test must reach stderr: the toolkit's own GUI log
// target would open a dialog and hang an unattended run.
TEST(GuiTestMain, LogsToStderrNotToDialogs)
{
    wxLog* target = wxLog::GetActiveTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(dynamic_cast<wxLogStderr*>(target), nullptr);
}

// A critical message of the native toolkit fails the test during which it came, so that none
// returns unnoticed; lesser ones do not.
TEST(GuiTestMain, NativeCriticalMessagesFailTheTest)
{
    using NativeLog = void (*)(const char* domain, int level, const char* format, ...);
    auto log = reinterpret_cast<NativeLog>(dlsym(RTLD_DEFAULT, "g_log"));
    ASSERT_NE(nullptr, log);
    EXPECT_NONFATAL_FAILURE(
        log("Gtk", 1 << 3, "%s", "gtk_widget_set_size_request: assertion 'height >= -1' failed"),
        "height >= -1");
    // A message, not a critical one.
    log("Gtk", 1 << 5, "%s", "a message the test run only shows");
}
