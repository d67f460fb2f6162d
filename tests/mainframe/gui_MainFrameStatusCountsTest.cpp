// The status bar's word counts of a project that was opened and left closed: known from the index,
// they are shown without loading a single document, however often the window goes idle.
#include "mainframe/qbMainFrame.h"

#include "documents/DocumentTestSupport.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/TestConfig.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "project/qbModule.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

namespace quobe::test {
namespace {

class MainFrameStatusCountsTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        tsModule::AddModule(&m_module);
        // Whatever is loaded stays loaded, so that a load the status update made shows afterwards.
        m_keptLoaded = tsDocumentLoadGuard::GetKeepDocumentsLoaded();
        tsDocumentLoadGuard::SetKeepDocumentsLoaded(true);
    }

    void TearDown() override
    {
        tsDocumentLoadGuard::SetKeepDocumentsLoaded(m_keptLoaded);
        if (m_project) {
            m_manager->RemoveProject(m_project.get());
            Close(m_project);
        }
        if (m_frame)
            m_frame->Destroy();
        wxTheApp->Yield(true);
        tsModule::RemoveModule(&m_module);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    // A saved project of sections with the texts (one word each per entry of words), reopened as
    // the program opens one: every section unloaded. A section given a negative count was saved
    // with no counts in its record.
    void OpenProjectWith(const std::vector<int>& words)
    {
        const wxString path = m_dir.File("Counts.quobe");
        {
            std::unique_ptr<qbProject> project = Create(path);
            for (size_t i = 0; i < words.size(); ++i) {
                auto* section = wxDynamicCast(Add(*project, project->GetContentFolder(), "text-section-document",
                                                  wxString::Format("Section %zu", i + 1)),
                                              qbTextSectionScrap);
                ASSERT_NE(nullptr, section);
                wxRichTextBuffer buffer;
                wxString text;
                for (int w = 0; w < (words[i] < 0 ? 3 : words[i]); ++w)
                    text << (w ? " " : "") << "word";
                buffer.AddParagraph(text);
                section->SetLoaded(true);
                section->StoreFromBuffer(buffer);
                if (words[i] >= 0)
                    section->SetCachedCounts(words[i], static_cast<int>(text.length()));
                section->SetModified(true);
            }
            ASSERT_TRUE(project->Save(0));
            Close(project);
        }
        m_project = Open(path);
        ASSERT_TRUE(m_project);
        m_manager->AddProject(m_project.get());
        m_manager->SetCurrentProject(m_project.get());
    }

    // The sections of the tree under the document whose content is loaded.
    static int LoadedSections(tsDocument* document)
    {
        int loaded = wxDynamicCast(document, qbTextSectionScrap) && document->IsLoaded() ? 1 : 0;
        for (tsDocument* child : document->GetChildren())
            loaded += LoadedSections(child);
        return loaded;
    }
    int LoadedSections() const { return LoadedSections(m_project->GetProjectRoot()); }

    qbMainFrame* MakeFrame()
    {
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        return m_frame;
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule m_module;
    std::unique_ptr<qbProject> m_project;
    qbMainFrame* m_frame = nullptr;
    bool m_keptLoaded = false;
};

TEST_F(MainFrameStatusCountsTest, CachedCountsAreShownWithoutLoadingADocument)
{
    struct Case
    {
        const char* what;
        std::vector<int> words;
        const char* status;
    } cases[] = {
        {"every record with its counts", {4, 7, 2}, "13 words"},
        // A section whose counts nobody knows is left out of the total rather than read.
        {"one record without counts", {4, -1, 2}, "6 words"},
        {"no counts anywhere", {-1, -1}, "0 words"},
    };
    MakeFrame();
    for (const Case& c : cases) {
        OpenProjectWith(c.words);
        ASSERT_TRUE(m_project) << c.what;
        EXPECT_EQ(0, LoadedSections()) << c.what;
        for (int pass = 0; pass < 3; ++pass) {
            m_frame->UpdateStatusCounts(nullptr);
            EXPECT_EQ(wxString(c.status), m_frame->GetStatusBarHelper().GetIdleText()) << c.what;
        }
        EXPECT_EQ(0, LoadedSections()) << c.what;
        m_manager->RemoveProject(m_project.get());
        Close(m_project);
    }
}

} // namespace
// Each tick of the wake-up timer makes the toolkit walk every window: a project with nothing to
// auto-save rests without it, and a change starts it again for the auto-save.
TEST_F(MainFrameStatusCountsTest, TheWakeUpTimerRunsOnlyWhileAnAutoSaveWaits)
{
    OpenProjectWith({2, 3});
    MakeFrame();
    const auto idle = [this] {
        wxIdleEvent event;
        m_frame->GetEventHandler()->ProcessEvent(event);
        return m_frame->GetWakeUpTimer().IsRunning();
    };
    m_manager->SetAutoSave(true);
    EXPECT_FALSE(idle()) << "nothing to save";
    EXPECT_FALSE(idle());

    m_project->SetModified(true);
    EXPECT_TRUE(idle()) << "a change waits for the auto-save";
    EXPECT_EQ(2000, m_frame->GetWakeUpTimer().GetInterval());
    m_manager->SetAutoSave(false);
    EXPECT_FALSE(idle()) << "auto-save turned off";
    m_manager->SetAutoSave(true);
    EXPECT_TRUE(idle());
    m_project->SetModified(false);
    EXPECT_FALSE(idle()) << "saved";
}

} // namespace quobe::test
