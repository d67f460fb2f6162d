// Test main for GUI test programs: starts the toolkit on the display before the
// tests run. When GoogleTest only lists the tests (test discovery, which may run
// with no display) the toolkit is not started at all.
#include "support/TestAsserts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <dlfcn.h>

namespace {

// The few calls of the native toolkit's base library that route its messages, found at run time so
// that no development files of it are needed.
using NativeLogHandler = void (*)(const char* domain, int level, const char* message, void* data);
constexpr int kNativeLevelError = 1 << 2;
constexpr int kNativeLevelCritical = 1 << 3;

NativeLogHandler g_previousNativeHandler = nullptr;

// A critical message of the native toolkit is a fault of ours that it only reports (a widget given
// an impossible size, a call on a destroyed object): it fails the test that caused it. Every
// message still goes where it went before, so that it is shown.
void FailOnNativeCritical(const char* domain, int level, const char* message, void* data)
{
    if ((level & (kNativeLevelError | kNativeLevelCritical)) != 0)
        ADD_FAILURE() << "native toolkit critical message (" << (domain ? domain : "")
                      << "): " << (message ? message : "");
    if (g_previousNativeHandler)
        g_previousNativeHandler(domain, level, message, data);
}

void InstallNativeLogHandler()
{
    using SetDefault = NativeLogHandler (*)(NativeLogHandler, void*);
    if (auto set = reinterpret_cast<SetDefault>(dlsym(RTLD_DEFAULT, "g_log_set_default_handler")))
        g_previousNativeHandler = set(&FailOnNativeCritical, nullptr);
}

class qbTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxLog::SetActiveTarget(new wxLogStderr);
    InstallNativeLogHandler();
    wxApp::SetInstance(new qbTestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "the toolkit could not start: is DISPLAY set?\n");
        return 1;
    }
    wxSetAssertHandler(quobe::test::FailOnToolkitAssert);
    if (!wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return 1;
    }
    // Starting the toolkit installs its own GUI log target, whose error dialog
    // would wait for a click that never comes: log to stderr again.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
