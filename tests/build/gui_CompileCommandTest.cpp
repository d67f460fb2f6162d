/*
 * Runs two compiles with a real frame as parent and looks at the progress window from inside the
 * generator. A test generator stands in for the real one, and its callback notes whether the
 * request carries the expected task; after the return the open windows are searched. The generator
 * and the host are registered process-wide, so both are taken out again at the end.
 */
#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"

#include "project/qbBuildConfiguration.h"
#include "ui/wxProgressNotifier.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/progdlg.h>

namespace {

using quobe::test::RecordingHost;
using quobe::test::TestGenerator;

// On the display the compile shows its progress window with the "Create Ebook" task while the
// generator runs, and closes it again before it returns.
TEST(CompileOnDisplayTest, TheProgressWindowLivesForTheGeneration)
{
    auto projectTemplate = quobe::test::MakeBooksTemplate();
    qbProject project;
    quobe::test::StartInMemory(project, *projectTemplate);
    project.SetFilename("/books/novel.quobe");
    qbBuildConfiguration configuration("Book", "");
    configuration.SetAllFormatsEnabled(false);
    configuration.SetFormatEnabled("odt", true);

    RecordingHost host;
    qbBuildHost::Set(&host);
    std::vector<wxString> calls;
    wxString failing;
    // The raw pointer is kept to set the callback, while the unique_ptr below gives the object to
    // the registry. It may be used only as long as the generator stays registered.
    auto* generator = new TestGenerator("odt", calls, failing);
    RegisterBookGenerator("odt", std::unique_ptr<qbBookGenerator>(generator));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Compile");
    frame->Show();
    bool sawTask = false;
    generator->onGenerate = [&](qbBookGenerationRequest& request) {
        sawTask = request.progress && request.progress->FindTask("Create Ebook");
    };
    EXPECT_TRUE(qbBookBuilder(project).Compile(wxArrayInt(), &configuration, nullptr, wxString(), false, frame, nullptr));
    EXPECT_TRUE(sawTask);
    EXPECT_EQ(1u, calls.size());
    // A closed window may still be in this list awaiting deletion, so only a visible one counts.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(window->IsKindOf(CLASSINFO(wxProgressDialog)) && window->IsShown());

    // Quiet runs have no progress window at all.
    host.m_quiet = true;
    // Set to true so that the false expected below can only have been written by the callback
    // during the quiet run.
    sawTask = true;
    EXPECT_TRUE(qbBookBuilder(project).Compile(wxArrayInt(), &configuration, nullptr, wxString(), false, frame, nullptr));
    EXPECT_FALSE(sawTask);

    frame->Destroy();
    // The callback refers to locals of this test, so the generator must not stay registered after
    // it.
    RegisterBookGenerator("odt", nullptr);
    qbBuildHost::Set(nullptr);
}

} // namespace
