/*
 * Drives the application's build host against a real main frame and checks what arrives in the
 * error window of its output window. SetUp creates the manager, then the frame, then installs the
 * host, and TearDown takes them away in the reverse order. The test puts messages into a project,
 * filters them and hands the project to the host. The window is expected to mirror the project's
 * filtered list, so a new reporting level has to be followed by a refilter through the host.
 */
#include "app/AppBuildHost.h"
#include "framework/TestConfig.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbOutputWindow.h"
#include "build/qbBookGeneration.h"
#include "project/qbProject.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The compile reaches the book message window of the main frame through the application's build
// host.
class AppBuildHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(quobe::test::OpenConfigFile(m_dir.File("settings.ini")).release());
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, "Quobe", wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        InstallBuildHost();
    }
    void TearDown() override
    {
        qbBookErrorSettings::Get().verbosity = 1;
        qbBuildHost::Set(nullptr);
        // Destroy() queues a top-level window for later deletion, so the Yield lets that happen
        // while the manager still exists.
        m_frame->Destroy();
        wxTheApp->Yield(true);
        m_manager.reset();
    }

    qbBookErrorWindow* Window() const { return m_frame->GetOutputWindow()->GetErrorWindow(); }

    quobe::test::TempDir m_dir;
    std::unique_ptr<tsProjectManager> m_manager;
    qbMainFrame* m_frame = nullptr;
    qbProject m_project;
};

TEST_F(AppBuildHostTest, ACompilesMessagesReachTheBookMessageWindow)
{
    ASSERT_EQ(m_frame, m_manager->GetMainFrame());
    qbBuildHost& host = qbBuildHost::Get();
    // With true as the last argument the window reports that nothing was checked; the later call
    // with false ends that state.
    host.ShowBuildMessages(&m_project, wxString(), wxString(), true);
    EXPECT_TRUE(Window()->IsNotChecked());
    EXPECT_EQ(0, Window()->GetCount());

    m_project.AddBuildMessage(
        ebEpubError(ebEpubError::Error, "ERROR (Quobe): the bookmark \"x\" is missing."));
    m_project.AddBuildMessage(ebEpubError(ebEpubError::Warning, "WARNING (Quobe): a warning."));
    m_project.AddBuildMessage(ebEpubError(ebEpubError::Tip, "TIP (Quobe): a tip."));
    // Level 1 keeps the error and the warning and drops the tip, so two of the three messages are
    // left.
    m_project.FilterBuildMessages(1);
    host.ShowBuildMessages(&m_project, "/books/Novel.epub", wxString(), false);
    EXPECT_FALSE(Window()->IsNotChecked());
    EXPECT_EQ(m_project.GetBuildMessages().GetCount(), size_t(Window()->GetCount()));
    EXPECT_EQ(2, Window()->GetCount());
    EXPECT_EQ("/books/Novel.epub", Window()->GetBookPath());
    EXPECT_TRUE(Window()->GetSummary().Contains("Novel.epub")) << Window()->GetSummary();

    // A new reporting level refills the list from the project's full list.
    host.SetVerbosity(2);
    host.RefilterBuildMessages(&m_project);
    EXPECT_EQ(3, Window()->GetCount());
}

} // namespace
