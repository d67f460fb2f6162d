/*
 * Builds real projects and documents for the tests, and for tests of views a project manager with
 * its main frame. The constructor registers the three document templates first, because Add makes
 * a document by type name and puts it in the tree before storing it. The frame fixture builds on
 * this: SetUp brings up the manager and waits for its frame, and TearDown takes down views,
 * project, windows and manager in that order.
 */
#include "DocumentTestSupport.h"

#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbRichTextScrapView.h"
#include "documents/qbTextSectionScrapView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace quobe::test {

namespace {

tsDocument* FindIn(tsDocument* document, const wxString& title)
{
    if (document->GetTitle() == title)
        return document;
    // A document is compared before its children, so of two equal titles the first in depth-first
    // order wins.
    for (tsDocument* child : document->GetChildren()) {
        if (tsDocument* found = FindIn(child, title))
            return found;
    }
    return nullptr;
}

} // namespace

DocumentProjectTest::DocumentProjectTest()
{
    m_template.AddDocumentTemplate(new qbRichTextScrapTemplate);
    m_template.AddDocumentTemplate(new qbTextSectionScrapTemplate(CLASSINFO(qbTextSectionScrapView)));
    m_template.AddDocumentTemplate(new qbFixedLayoutDocumentTemplate);
}

std::unique_ptr<qbProject> DocumentProjectTest::Create(const wxString& path)
{
    std::unique_ptr<qbProject> project = MakeProject();
    EXPECT_TRUE(project->GetStorage()->CreateProjectFile(nullptr, project.get(), path, 0));
    project->SetFilename(path);
    project->SetTitle("A Book");
    project->EnsureRootFolders();
    return project;
}

std::unique_ptr<qbProject> DocumentProjectTest::Open(const wxString& path)
{
    int result = 0;
    std::unique_ptr<qbProject> project = ProjectFileTest::Open(path, result);
    EXPECT_NE(nullptr, project) << result;
    return project;
}

tsDocument* DocumentProjectTest::Add(qbProject& project, tsDocument* parent, const wxString& type,
                                     const wxString& title)
{
    tsDocument* document = project.CreateDocumentOfType(type);
    EXPECT_NE(nullptr, document);
    // EXPECT lets the test run on, so a null document has to end here before it is used.
    if (!document)
        return nullptr;
    document->SetTitle(title);
    document->SetProject(&project);
    parent->AddChild(document, nullptr);
    EXPECT_TRUE(project.GetStorage()->InitialiseNewDocument(nullptr, &project, document, 0, nullptr));
    return document;
}

tsDocument* DocumentProjectTest::Find(tsDocument* root, const wxString& title)
{
    return root ? FindIn(root, title) : nullptr;
}

void FrameDocumentTest::SetUp()
{
    DocumentProjectTest::SetUp();
    m_manager = std::make_unique<tsProjectManager>();
    m_manager->SetAppName(wxT("Quobe"));
    m_manager->SetMainWindowRect(wxRect(20, 20, 800, 600));
    m_manager->SetBatchMode(true);
    m_manager->SetMultiDocumentMode(true);
    m_frame = m_manager->CreateMainFrame(wxID_ANY, wxT("main"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
    m_manager->SetMainFrame(m_frame);
    ASSERT_TRUE(m_manager->CreateFrameLayout(m_frame, 0));
    m_frame->Show();
    // Show may return before the window is on screen, so the wait comes last.
    WaitFor([this] { return m_frame->IsShownOnScreen(); });
}

void FrameDocumentTest::TearDown()
{
    m_manager->CloseAllViews();
    m_manager->GetDockingManager().UnInit();
    if (m_project)
        Close(m_project);
    // Destroy on a top-level window queues it in wxPendingDelete, so one already queued is passed
    // over, and Yield runs the event loop before the manager is released.
    for (wxWindow* window : wxTopLevelWindows) {
        if (!wxPendingDelete.Member(window))
            window->Destroy();
    }
    wxTheApp->Yield(true);
    m_manager.reset();
    DocumentProjectTest::TearDown();
}

} // namespace quobe::test
