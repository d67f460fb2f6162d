// The main window follows the view the writer brings forward: the Document-kind menu matches the
// kind of the shown document, whether the view was just opened or its tab was chosen again. It
// also forgets a project once it is closed.
#include "app/MainFrameAccess.h"
#include "documents/DocumentTestSupport.h"
#include "framework/TestConfig.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbModule.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/menu.h>

#include <string>

namespace quobe::test {
namespace {

class MainFrameFollowsViewTest : public DocumentProjectTest
{
protected:
    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release());
        m_savedServices = qbModule::GetServices();
        qbModule::Services services;
        services.syncViewWithFrame = &SyncViewWithFrame;
        qbModule::SetServices(services);
        tsModule::AddModule(&m_module);
        m_frame = new qbMainFrame(nullptr, true, nullptr, qbID_MAIN_FRAME, wxT("Quobe"), wxPoint(20, 20),
                                  wxSize(900, 700));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });

        m_project = Create(m_dir.File("Follow.quobe"));
        m_section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Chapter");
        m_note = Add(*m_project, m_project->GetScrapsFolder(), "text-document", "Notes");
        ASSERT_NE(nullptr, m_section);
        ASSERT_NE(nullptr, m_note);
        m_manager->AddProject(m_project.get());
        m_manager->SetCurrentProject(m_project.get());

        // A menu of the section kind, as the frame registers its Layout and Storyboard menus.
        m_sectionMenu = new wxMenu;
        m_sectionMenu->Append(wxID_ANY, wxT("Section item"));
        m_frame->GetMenuChanger().AddMenu(wxT("qbTextSectionScrap"), wxT("&Section"), m_sectionMenu);
    }

    void TearDown() override
    {
        m_manager->CloseAllViews();
        if (m_project) {
            m_manager->RemoveProject(m_project.get());
            Close(m_project);
        }
        m_frame->Destroy();
        wxTheApp->Yield(true);
        tsModule::RemoveModule(&m_module);
        qbModule::SetServices(m_savedServices);
        m_manager.reset();
        DocumentProjectTest::TearDown();
    }

    wxArrayString MenuTitles() const
    {
        wxArrayString titles;
        wxMenuBar* bar = m_frame->GetMenuBar();
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            titles.Add(bar->GetMenuLabel(i));
        return titles;
    }

    std::string Titles() const { return wxJoin(MenuTitles(), wxT(',')).utf8_string(); }

    wxAuiNotebook* Tabs() const
    {
        tsMultiDocumentContainerWindow* top = m_frame->GetActiveContainerWindow();
        return top ? top->GetNotebook() : nullptr;
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbModule::Services m_savedServices;
    qbModule m_module;
    std::unique_ptr<qbProject> m_project;
    tsDocument* m_section = nullptr;
    tsDocument* m_note = nullptr;
    wxMenu* m_sectionMenu = nullptr;
    qbMainFrame* m_frame = nullptr;
};

const std::string Plain = "&File,&Edit,F&ormat,&Insert,&Tools,&Document,&Book,&View,&Help";
const std::string WithSection = "&File,&Edit,F&ormat,&Insert,&Section,&Tools,&Document,&Book,&View,&Help";

TEST_F(MainFrameFollowsViewTest, TheDocumentKindMenuFollowsTheShownView)
{
    ASSERT_EQ(Plain, Titles());

    // Opened: the section's menu goes in before Tools.
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
    EXPECT_EQ(WithSection, Titles());
    EXPECT_EQ(m_sectionMenu, m_frame->GetMenuChanger().GetShownMenu());

    // A document of another kind, in a tab of its own: the menu goes.
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_note, true));
    ASSERT_EQ(m_note, m_frame->GetActiveContainer()->GetView()->GetDocument());
    EXPECT_EQ(Plain, Titles());
    EXPECT_EQ(nullptr, m_frame->GetMenuChanger().GetShownMenu());

    // The writer chooses the section's tab again, and then the note's.
    wxAuiNotebook* tabs = Tabs();
    ASSERT_NE(nullptr, tabs);
    ASSERT_EQ(2u, tabs->GetPageCount());
    const int sectionTab = tabs->GetSelection() == 0 ? 1 : 0;
    tabs->SetSelection(sectionTab);
    EXPECT_EQ(WithSection, Titles());
    tabs->SetSelection(1 - sectionTab);
    EXPECT_EQ(Plain, Titles());
    tabs->SetSelection(sectionTab);
    EXPECT_EQ(WithSection, Titles());

    // The same view shown twice keeps one copy of the menu in the bar.
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
    EXPECT_EQ(WithSection, Titles());
}

TEST_F(MainFrameFollowsViewTest, ShowingAViewBringsTheProjectPageForward)
{
    qbTopLevelToolBook* book = m_frame->GetToolBook();
    ASSERT_NE(nullptr, book);
    const int project = book->FindPageByTitle(wxT("Project"));
    ASSERT_NE(wxNOT_FOUND, project);
    book->SetSelection(project == 0 ? 1 : 0);
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
    EXPECT_EQ(project, book->GetSelection());
}

// The Errors page shows a project's build messages, whose links and places lead into it: once that
// project is closed they go, while another project's closing leaves them.
TEST_F(MainFrameFollowsViewTest, AClosedProjectsMessagesLeaveTheErrorsPage)
{
    qbModule::Services services = qbModule::GetServices();
    services.clearProjectPanes = &ClearProjectPanes;
    qbModule::SetServices(services);
    qbBookErrorWindow* messages = m_frame->GetErrorListWindow();
    ASSERT_NE(nullptr, messages);
    m_project->AddBuildMessage(ebEpubError(ebEpubError::Error, wxT("Chapter: a missing picture")));
    messages->ShowMessages(m_project.get(), m_dir.File("Follow.epub"));
    ASSERT_EQ(1, messages->GetCount());

    std::unique_ptr<qbProject> other = Create(m_dir.File("Other.quobe"));
    m_manager->AddProject(other.get());
    ASSERT_TRUE(other.release()->Close(true));
    EXPECT_EQ(m_project.get(), messages->GetProject());
    EXPECT_EQ(1, messages->GetCount());

    ASSERT_TRUE(m_project.release()->Close(true));
    EXPECT_EQ(nullptr, messages->GetProject());
    EXPECT_EQ(0, messages->GetCount());
}

} // namespace
} // namespace quobe::test
