#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "foundation/OutsidePrograms.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

namespace {

using quobe::test::RecordingHost;
using quobe::test::TestGenerator;

// Compile (F7) as the main window hands it on: to every registered module until one handles it.
bool SendCommand(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    for (tsModuleList::compatibility_iterator node = tsModule::GetModules().GetFirst(); node;
         node = node->GetNext()) {
        if (node->GetData()->ProcessEvent(event))
            return true;
    }
    return false;
}

class BookBuildModuleTest : public quobe::test::InMemoryProjectTest
{
protected:
    BookBuildModuleTest()
    {
        m_project.SetFilename(m_folder + "/Bare.quobe");
        m_manager.SetBatchMode(true);
        m_manager.AddProject(&m_project);
        m_manager.SetCurrentProject(&m_project);
        qbBuildHost::Set(&m_host);
        SetLogWindowWriter([this](const wxString& line) { m_host.m_log.push_back(line); });
        InstallBookBuild();
        // The Epub generator the build registers gives way to one that records the call.
        RegisterBookGenerator("epub", std::make_unique<TestGenerator>("epub", m_calls, m_failing));
    }
    ~BookBuildModuleTest() override
    {
        RemoveBookBuild();
        m_manager.SetCurrentProject(nullptr);
        m_manager.RemoveProject(&m_project);
        qbBuildHost::Set(nullptr);
        SetLogWindowWriter(nullptr);
    }

    bool Logged(const wxString& part) const
    {
        for (const wxString& line : m_host.m_log)
            if (line.Contains(part))
                return true;
        return false;
    }

    tsProjectManager m_manager;
    RecordingHost m_host;
    std::vector<wxString> m_calls;
    wxString m_failing;
    quobe::test::TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
};

// A project without a build configuration, or with none chosen, is built all the same: it gets
// what a new project starts with, or its first configuration, and the log says which.
TEST_F(BookBuildModuleTest, CompileBuildsAProjectThatHasNoConfigurationOrNoneChosen)
{
    struct Case
    {
        const char* name;
        bool withConfigurations;
        const char* said;
    };
    for (const Case& c : {Case{"none at all", false, "The project had no build configuration"},
                          Case{"none chosen", true, "No build configuration was chosen: building with"}}) {
        SCOPED_TRACE(c.name);
        qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
        configurations.Clear();
        if (c.withConfigurations)
            configurations.AddDefaultConfiguration();
        m_project.SetCurrentConfigurationIndex(-1);
        m_calls.clear();
        m_host.m_log.clear();

        EXPECT_TRUE(SendCommand(1271));
        ASSERT_EQ(1, configurations.GetCount());
        EXPECT_EQ("Default", configurations.GetItem(0)->GetName());
        EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
        EXPECT_EQ(1u, m_calls.size()) << ::testing::PrintToString(m_host.m_log);
        EXPECT_TRUE(Logged(c.said)) << ::testing::PrintToString(m_host.m_log);
    }

    // With a configuration chosen nothing is said about it.
    m_calls.clear();
    m_host.m_log.clear();
    EXPECT_TRUE(SendCommand(1271));
    EXPECT_EQ(1u, m_calls.size());
    EXPECT_FALSE(Logged("configuration was chosen")) << ::testing::PrintToString(m_host.m_log);
}

// The build takes its command, generators and document output service away again.
TEST_F(BookBuildModuleTest, RemovingTheBuildLeavesNoCommandBehind)
{
    RemoveBookBuild();
    EXPECT_FALSE(SendCommand(1271));
    EXPECT_EQ(nullptr, FindBookGenerator("epub"));
    InstallBookBuild();
    InstallBookBuild();
    int modules = 0;
    for (tsModuleList::compatibility_iterator node = tsModule::GetModules().GetFirst(); node;
         node = node->GetNext())
        ++modules;
    EXPECT_EQ(1, modules);
}

} // namespace
