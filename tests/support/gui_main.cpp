// Test main for GUI test programs: gives the process its own display and folders, then starts the
// toolkit on that display before the tests run. When GoogleTest only lists the tests (test
// discovery, which may run with no display) neither is started.
#include "support/TestAsserts.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <wx/filename.h>
#include <wx/stdpaths.h>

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

// A failed test leaves a picture of its display beside the test program, named after the test, and
// says where: the display is this process's own, so the picture shows that test and no other. It is
// taken at the first failure, while the windows that failed are still there.
class FailureScreenshots : public testing::EmptyTestEventListener
{
public:
    // The test is remembered here: asking the framework for it while it reports a result would wait
    // on the lock it holds.
    void OnTestStart(const testing::TestInfo& info) override
    {
        m_test = &info;
        m_taken = false;
    }
    void OnTestEnd(const testing::TestInfo&) override { m_test = nullptr; }
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (m_taken || !result.failed() || !m_test)
            return;
        m_taken = true;
        const testing::TestInfo* info = m_test;
        const wxString folder =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/screenshots/failed");
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        const std::string file = std::string(folder.utf8_str()) + "/" + name + ".png";
        if (quobe::test::CaptureDisplay(file))
            fprintf(stderr, "Screenshot of the failed test's display: %s\n", file.c_str());
        else
            fprintf(stderr, "The failed test's display could not be captured into %s\n", file.c_str());
    }

private:
    const testing::TestInfo* m_test = nullptr;
    bool m_taken = false;
};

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

    quobe::test::PrivateTestSession session;
    std::string sessionError;
    if (!session.Start(sessionError)) {
        fprintf(stderr, "the test's own display could not start: %s\n", sessionError.c_str());
        return 1;
    }
    testing::UnitTest::GetInstance()->listeners().Append(new FailureScreenshots);

    wxLog::SetActiveTarget(new wxLogStderr);
    InstallNativeLogHandler();
    wxApp::SetInstance(new qbTestApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "the toolkit could not start on display %s\n", session.Display().c_str());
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
