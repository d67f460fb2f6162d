// Compiles and checks one after another in one process, each with its own progress window: the
// window of one run must be gone, not merely hidden or waiting for deletion, before the next one
// starts, or the next window takes it as its parent and dies with it.

#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "build/EpubBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "ui/wxProgressNotifier.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

class CompileProgressTest : public InMemoryProjectTest
{
protected:
    CompileProgressTest() : m_configuration("Book", "")
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder + "/Two Runs.quobe");
        ebBasicInfo& info = m_project.GetProjectData().m_basicInfo;
        info.SetTitle("Two Runs");
        info.SetLanguage("en");
        m_configuration.SetAllFormatsEnabled(false);
        m_configuration.SetFormatEnabled("epub", true);
        m_host.m_kindleMode = 2;
        // Progress windows wanted: this is what a run with a display shows.
        m_host.m_quiet = false;
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        tsProjectManager::SetMessageFunction(&Answer);
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Only");
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("One paragraph.");
        buffer.UpdateRanges();
        StyleBareParagraphs(buffer);
        section->StoreFromBuffer(buffer);
    }
    ~CompileProgressTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    static int Answer(const wxString&, const wxString&, long, wxWindow*) { return wxOK; }

    // Progress windows that still exist, shown or not, deleted later or not.
    static int ProgressWindows()
    {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            if (wxDynamicCast(window, wxGenericProgressDialog))
                ++count;
        return count;
    }

    TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    qbBuildConfiguration m_configuration;
    RecordingHost m_host;
};

// The orders a writer uses: compile twice, and compile, check, compile. After every run no progress
// window may remain, and the idle time between runs (where pending deletions happen) breaks nothing.
TEST_F(CompileProgressTest, RunsInARowEachLeaveNoProgressWindow)
{
    const struct
    {
        const char* name;
        std::vector<char> runs;
    } cases[] = {
        {"F7 F7", {'c', 'c'}},
        {"F7 F8 F7", {'c', 'k', 'c'}},
        {"F7 F7 without idle time", {'c', 'C'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (char run : c.runs) {
            if (run == 'k')
                qbBookBuilder(m_project).CheckEbook(&m_configuration, true);
            else
                EXPECT_TRUE(qbBookBuilder(m_project).Compile(wxArrayInt(), &m_configuration, nullptr, wxString(), false,
                                              nullptr, nullptr));
            EXPECT_EQ(0, ProgressWindows());
            if (run != 'C')
                wxYield();
        }
        EXPECT_TRUE(wxFileName::FileExists(m_folder + "/Two Runs.epub"));
    }
}

// A notifier's window goes with the notifier, even when the window is the only one on the screen and
// the toolkit would keep it for a later deletion.
TEST_F(CompileProgressTest, NotifierTakesItsWindowWithIt)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        {
            wxStandardProgressNotifier notifier("Working", "Progress", 28, nullptr);
            notifier.AddTask("Step")->SetRange(2);
            notifier.Start();
            notifier.Update(1, "Half", nullptr);
            ASSERT_EQ(1, ProgressWindows());
        }
        EXPECT_EQ(0, ProgressWindows());
    }
}

} // namespace
