// Test main for GUI test programs: starts the toolkit on the display before the
// tests run. When GoogleTest only lists the tests (test discovery, which may run
// with no display) the toolkit is not started at all.
#include "support/TestAsserts.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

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
