// Test main for programs that need no display: the toolkit's base is started,
// images can be decoded, no window is ever created.
#include "support/TestAsserts.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk()) {
        fprintf(stderr, "the toolkit could not be initialised\n");
        return 1;
    }
    wxSetAssertHandler(quobe::test::FailOnToolkitAssert);
    wxInitAllImageHandlers();
    return RUN_ALL_TESTS();
}
