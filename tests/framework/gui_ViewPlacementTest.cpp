// How the manager shows, switches, closes, docks and undocks document views in the main frame's
// containers, its tabs and undocked frames.
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsFrame.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace {

using quobe::test::WaitFor;

// Counts the live views of both kinds, since OtherKindView is built on PlacedView. It shows
// whether the manager deleted a view, which no pointer to that view could tell.
int g_viewsAlive = 0;

// A view that records how the manager treats it: activations, docking notices and the flags of
// each close. Two switches change its behaviour: it can refuse to close, and it can ask for
// another document from inside Activate.
class PlacedView : public tsView
{
public:
    PlacedView() : tsView(wxT("placed")) { ++g_viewsAlive; }
    ~PlacedView() override { --g_viewsAlive; }

    bool Activate() override
    {
        ++m_activations;
        // This calls back into the manager while it is still busy showing this view.
        if (m_showOnActivate)
            tsProjectManager::Get()->ShowDocumentInMainFrame(m_showOnActivate, true);
        return true;
    }
    bool Close(int flags) override
    {
        // Recorded before the decision, so refused attempts are listed too. On a refusal
        // tsView::Close is not run and the view stays as it was.
        m_closeFlags.push_back(flags);
        return m_canClose && tsView::Close(flags);
    }
    bool CreateWindow(wxWindow* parent) override
    {
        SetWindow(new wxTextCtrl(parent, wxID_ANY));
        return true;
    }
    bool DestroyWindow() override
    {
        if (GetWindow())
            GetWindow()->Destroy();
        SetWindow(nullptr);
        return true;
    }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
    bool OnDocked() override
    {
        ++m_docked;
        return true;
    }
    bool OnUndocked() override
    {
        ++m_undocked;
        return true;
    }

    bool m_canClose = true;
    tsDocument* m_showOnActivate = nullptr;
    int m_activations = 0;
    int m_docked = 0;
    int m_undocked = 0;
    std::vector<int> m_closeFlags;

    wxDECLARE_DYNAMIC_CLASS(PlacedView);
};
wxIMPLEMENT_DYNAMIC_CLASS(PlacedView, tsView);

// Adds nothing but class information of its own. Both kinds pass the same name to tsView, so the
// run-time class is what tells them apart when the manager looks for a view to reuse.
class OtherKindView : public PlacedView
{
    wxDECLARE_DYNAMIC_CLASS(OtherKindView);
};
wxIMPLEMENT_DYNAMIC_CLASS(OtherKindView, PlacedView);

class PlacedDocument : public tsDocument
{
public:
    PlacedDocument(const wxString& title, bool otherKind) : tsDocument(title), m_otherKind(otherKind) {}
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    // Gives null for a document that cannot be shown; otherwise m_otherKind picks the class. The
    // nested-show target is copied into the view here, so a test has to set it before the document
    // is shown.
    tsView* CreateView() override
    {
        if (m_noView)
            return nullptr;
        PlacedView* view = m_otherKind ? new OtherKindView : new PlacedView;
        view->m_showOnActivate = m_showWhenActivated;
        return view;
    }

    bool m_otherKind;
    bool m_noView = false;
    tsDocument* m_showWhenActivated = nullptr;
};

// Tests make a main frame, show documents in it through the manager, and then compare four things:
// the container's tabs, the manager's register of open views, each document's own view, and the
// number of views alive.
class ViewPlacementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from zero so that a view left over by one test does not fail the next.
        g_viewsAlive = 0;
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetAppName(wxT("Quobe"));
        m_manager->SetMainWindowRect(wxRect(20, 20, 700, 500));
        m_manager->SetBatchMode(true);
    }

    // Views close first, while their documents and frames still exist. The docking manager is
    // released before its frame is destroyed, and documents and manager go only after the queued
    // windows have had a chance to be deleted.
    void TearDown() override
    {
        m_manager->CloseAllViews();
        m_manager->GetDockingManager().UnInit();
        for (wxTopLevelWindow* window : FramesStillOpen())
            window->Destroy();
        wxTheApp->Yield(true);
        m_documents.clear();
        m_manager.reset();
        // Counted after the manager is gone, so views that a container kept for reuse have to be
        // deleted by now as well.
        EXPECT_EQ(0, g_viewsAlive) << "every view the manager made is deleted";
    }

    // Collects the windows in a vector of its own, so the caller can destroy them without walking
    // the toolkit's list at the same time. Windows already waiting for deletion are left out.
    std::vector<wxTopLevelWindow*> FramesStillOpen() const
    {
        std::vector<wxTopLevelWindow*> frames;
        for (wxWindow* window : wxTopLevelWindows) {
            if (!wxPendingDelete.Member(window))
                frames.push_back(static_cast<wxTopLevelWindow*>(window));
        }
        return frames;
    }

    // Sets the mode before the frame is made and returns the container in which documents appear.
    // The check inside is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    tsMultiDocumentContainerWindow* MakeMainFrame(bool multiDocument, int layoutFlags = 0)
    {
        m_manager->SetMultiDocumentMode(multiDocument);
        m_frame = m_manager->CreateMainFrame(wxID_ANY, wxT("main"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
        m_manager->SetMainFrame(m_frame);
        EXPECT_TRUE(m_manager->CreateFrameLayout(m_frame, layoutFlags));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        return m_manager->GetFrameContainer(m_frame);
    }

    PlacedDocument* MakeDocument(const wxString& title, bool otherKind = false)
    {
        // Each document is held by its own pointer, so the address returned stays valid when the
        // vector grows.
        m_documents.push_back(std::make_unique<PlacedDocument>(title, otherKind));
        // Only a document below another names itself in the frame title.
        m_documents.back()->SetParent(&m_folder);
        return m_documents.back().get();
    }

    // The cast holds for PlacedDocument only, and the result is null while no view is open.
    static PlacedView* ViewOf(tsDocument* document) { return static_cast<PlacedView*>(document->GetView()); }

    std::unique_ptr<tsProjectManager> m_manager;
    tsFrame* m_frame = nullptr;
    PlacedDocument m_folder{wxT("Folder"), false};
    std::vector<std::unique_ptr<PlacedDocument>> m_documents;
};

TEST_F(ViewPlacementTest, FrameLayoutHasItsPanesAndTopContainer)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(true, 0x40 | 0x80);
    ASSERT_TRUE(top);
    wxAuiManager& docking = m_manager->GetDockingManager();
    EXPECT_TRUE(docking.GetPane(wxT("Client Area")).IsOk());
    EXPECT_TRUE(docking.GetPane(wxT("Output")).IsOk());
    EXPECT_FALSE(docking.GetPane(wxT("Workspace")).IsOk()) << "the base makes no workspace";
    ASSERT_TRUE(m_manager->GetOutputWindow());
    EXPECT_EQ(505, m_manager->GetOutputWindow()->GetId());
    EXPECT_TRUE(m_manager->GetOutputWindow()->IsMultiLine());

    auto* notebook = wxDynamicCast(m_frame->GetDocumentNotebook(), wxAuiNotebook);
    ASSERT_TRUE(notebook);
    EXPECT_EQ(504, notebook->GetId());
    ASSERT_EQ(1u, notebook->GetPageCount());
    // There are two levels of tabs: the frame's notebook holds this container as its one page, and
    // the container has a notebook of its own where the documents get theirs.
    EXPECT_EQ(top, notebook->GetPage(0));
    EXPECT_EQ(wxT("Documents"), notebook->GetPageText(0));
    EXPECT_TRUE(m_frame->GetMenuBar());
    EXPECT_TRUE(m_frame->GetToolBar());
}

TEST_F(ViewPlacementTest, DocumentsGetTabsAndShowingAgainChangesNothing)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(true);
    PlacedDocument* first = MakeDocument(wxT("First"));
    PlacedDocument* second = MakeDocument(wxT("Second"));

    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(second, true));
    ASSERT_EQ(2u, top->GetNotebook()->GetPageCount());
    EXPECT_EQ(wxT("First"), top->GetNotebook()->GetPageText(0));
    EXPECT_EQ(wxT("Second"), top->GetNotebook()->GetPageText(1));
    EXPECT_EQ(2u, m_manager->GetOpenViews().size());
    EXPECT_EQ(first, ViewOf(first)->GetDocument());
    EXPECT_TRUE(ViewOf(first)->IsDocked());
    EXPECT_EQ(second, m_manager->GetActiveDocument());

    // Remembered so that showing the document again can be seen to reuse the view instead of
    // making a new one.
    PlacedView* view = ViewOf(first);
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    EXPECT_EQ(view, first->GetView()) << "the same view is brought forward";
    // The one activation is from the first showing; bringing an open view forward adds none.
    EXPECT_EQ(1, view->m_activations);
    EXPECT_EQ(2u, top->GetNotebook()->GetPageCount());
    EXPECT_EQ(first, m_manager->GetActiveDocument());
}

// A kind of document that has no view leaves no empty tab behind, and says why nothing opened.
TEST_F(ViewPlacementTest, ADocumentWithoutAViewOpensNoTabAndSaysSo)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(true);
    // With one real tab present, a leftover empty tab would make the count 2.
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(MakeDocument(wxT("First")), true));
    PlacedDocument* page = MakeDocument(wxT("Page 1"));
    page->m_noView = true;
    std::vector<wxString> logged;
    // Collects log texts in the test's vector. It holds only a reference, so the vector has to
    // outlive it.
    class Recorder : public wxLog
    {
    public:
        explicit Recorder(std::vector<wxString>& texts) : m_texts(texts) {}
        void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { m_texts.push_back(text); }
        std::vector<wxString>& m_texts;
    };
    // Swapped in just around the call under test, so the vector gets only what that call logs.
    wxLog* previous = wxLog::SetActiveTarget(new Recorder(logged));
    EXPECT_FALSE(m_manager->ShowDocumentInMainFrame(page, true));
    // Putting the old target back returns the recorder, which is deleted here as nothing else owns
    // it.
    delete wxLog::SetActiveTarget(previous);
    // Lets a delayed removal of the tab happen before the pages are counted.
    wxTheApp->Yield(true);
    ASSERT_EQ(1u, top->GetNotebook()->GetPageCount());
    EXPECT_EQ(wxT("First"), top->GetNotebook()->GetPageText(0));
    EXPECT_EQ(nullptr, page->GetView());
    ASSERT_EQ(1u, logged.size());
    // Quobe in this text is the application name given to the manager in SetUp.
    EXPECT_NE(wxNOT_FOUND, logged[0].Find(wxT("'Page 1' cannot be shown in this version of Quobe yet"))) << logged[0];
}

TEST_F(ViewPlacementTest, SingleViewModeReusesTheViewOfTheSameKind)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(false);
    PlacedDocument* first = MakeDocument(wxT("First"));
    PlacedDocument* second = MakeDocument(wxT("Second"));
    PlacedDocument* other = MakeDocument(wxT("Other"), true);

    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    PlacedView* view = ViewOf(first);
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(second, true));
    // The view moves over: the first document loses it, the second gets the same object, and the
    // number alive stays 1.
    EXPECT_EQ(view, second->GetView()) << "one view per kind and container";
    EXPECT_FALSE(first->HasView());
    EXPECT_EQ(std::vector<int>{0}, view->m_closeFlags) << "kept without hiding its window";
    EXPECT_EQ(1, g_viewsAlive);

    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(other, true));
    EXPECT_FALSE(second->HasView());
    // The recorded flags trace both switches: 0 when the second document took the view over, then
    // 1 when a view of another kind had to replace it on screen.
    EXPECT_EQ((std::vector<int>{0, 1}), view->m_closeFlags) << "a view of another kind is hidden";
    EXPECT_FALSE(view->GetWindow()->IsShown());
    EXPECT_EQ(2, g_viewsAlive) << "both kinds stay cached in the container";
    EXPECT_EQ(top->GetMainContainer(), other->GetView()->GetContainer());
    // Two views are alive but only one is open, because the hidden one has left the register and
    // waits in the container.
    EXPECT_EQ(1u, m_manager->GetOpenViews().size());
}

TEST_F(ViewPlacementTest, AViewThatRefusesToCloseKeepsItsDocumentShown)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(false);
    PlacedDocument* first = MakeDocument(wxT("First"));
    PlacedDocument* second = MakeDocument(wxT("Second"));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    // From here on, showing another document in the same container has to fail, since the current
    // view must close first.
    ViewOf(first)->m_canClose = false;

    EXPECT_FALSE(m_manager->ShowDocumentInMainFrame(second, true));
    EXPECT_FALSE(second->HasView());
    EXPECT_EQ(first, top->GetMainContainer()->GetView()->GetDocument());

    // A close asked for directly is refused in the same way as one caused by switching documents.
    EXPECT_FALSE(m_manager->CloseDocumentView(first, nullptr, 2));
    EXPECT_TRUE(first->HasView()) << "a refused close leaves everything as it was";
    // Allowed again so that TearDown can close the view.
    ViewOf(first)->m_canClose = true;
}

TEST_F(ViewPlacementTest, ANestedShowAnswersTrueAndDoesNothing)
{
    MakeMainFrame(true);
    PlacedDocument* first = MakeDocument(wxT("First"));
    PlacedDocument* second = MakeDocument(wxT("Second"));
    // Set before the first showing because CreateView copies it into the view. Showing the first
    // document then runs its Activate, which asks the manager for the second while the first call
    // is still under way.
    first->m_showWhenActivated = second;

    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    EXPECT_EQ(1, ViewOf(first)->m_activations);
    EXPECT_FALSE(second->HasView()) << "asked for while the first was being shown";
    EXPECT_EQ(1u, m_manager->GetOpenViews().size());
}

TEST_F(ViewPlacementTest, ClosingAViewDeletesItAndItsTab)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(true);
    PlacedDocument* first = MakeDocument(wxT("First"));
    PlacedDocument* second = MakeDocument(wxT("Second"));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(second, true));
    ASSERT_EQ(2, g_viewsAlive);

    // Both flags together make 6. The view is deleted at once, so the number alive drops from 2 to
    // 1, and its tab goes with it.
    ASSERT_TRUE(m_manager->CloseDocumentView(second, nullptr, 2 | 4));
    EXPECT_FALSE(second->HasView());
    EXPECT_EQ(1, g_viewsAlive);
    EXPECT_EQ(1u, m_manager->GetOpenViews().size());
    EXPECT_EQ(1u, top->GetNotebook()->GetPageCount());
    EXPECT_EQ(wxT("First"), top->GetNotebook()->GetPageText(0));

    // Fetched before closing, because the document no longer knows its view afterwards.
    PlacedView* kept = ViewOf(first);
    ASSERT_TRUE(m_manager->CloseDocumentView(first, nullptr, 1));
    EXPECT_EQ(1, g_viewsAlive) << "flag 1 keeps the view object for the caller";
    EXPECT_TRUE(m_manager->GetOpenViews().empty());
    // The object is still there to be asked, but it is cut off from its document and the register.
    EXPECT_EQ(nullptr, kept->GetDocument());
    EXPECT_FALSE(m_manager->CloseDocumentView(first, nullptr, 0)) << "no view left to close";
}

TEST_F(ViewPlacementTest, UndockingAndDockingMoveTheSameView)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(true);
    PlacedDocument* first = MakeDocument(wxT("First"));
    PlacedDocument* second = MakeDocument(wxT("Second"));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(first, true));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(second, true));
    PlacedView* view = ViewOf(second);
    EXPECT_TRUE(m_manager->CanUndockView(view));

    const wxRect place(60, 50, 320, 240);
    // An explicit place for the new frame, which has to become the parent of the view's existing
    // window.
    ASSERT_TRUE(m_manager->UndockDocument(second, &place));
    EXPECT_EQ(view, second->GetView());
    EXPECT_FALSE(view->IsDocked());
    auto* frame = wxDynamicCast(view->GetUndockedFrame(), tsFrame);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsUndockedFrame());
    EXPECT_EQ(frame, GetParentFrame(view->GetWindow()));
    EXPECT_EQ(wxT("Quobe - [Second]"), frame->GetTitle());
    EXPECT_EQ(1u, top->GetNotebook()->GetPageCount()) << "the emptied tab goes";
    EXPECT_EQ(1, view->m_undocked);
    // Asking again counts as success, as the document is already where the caller wants it.
    // Docking below follows the same rule.
    EXPECT_TRUE(m_manager->UndockDocument(second)) << "already undocked";

    // Resized from 320 by 240 to 330 by 250, so that the size the document remembers can only come
    // from the frame at docking time and not from the rectangle passed earlier.
    frame->SetSize(wxRect(70, 80, 330, 250));
    ASSERT_TRUE(m_manager->DockDocument(second));
    EXPECT_TRUE(view->IsDocked());
    EXPECT_EQ(nullptr, view->GetUndockedFrame());
    EXPECT_EQ(view, second->GetView());
    EXPECT_EQ(m_frame, GetParentFrame(view->GetWindow()));
    EXPECT_EQ(tsUNDOCKED_NORMAL, second->GetUndockedWindowState());
    // Only the size is compared, as the window manager may have its own say in a frame's position.
    EXPECT_EQ(wxSize(330, 250), second->GetUndockedRect().GetSize());
    EXPECT_EQ(2u, top->GetNotebook()->GetPageCount());
    // The returning document gets a new tab at the end, behind First.
    EXPECT_EQ(wxT("Second"), top->GetNotebook()->GetPageText(1));
    EXPECT_EQ(1, view->m_docked);
    // The frame is queued for deletion, not yet deleted, which is why the pointer can still be
    // compared.
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    EXPECT_TRUE(m_manager->DockDocument(second)) << "already docked";
}

TEST_F(ViewPlacementTest, ClosingAnUndockedViewWithFlagTwoClosesItsFrame)
{
    MakeMainFrame(true);
    PlacedDocument* document = MakeDocument(wxT("Alone"));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
    ASSERT_TRUE(m_manager->UndockDocument(document));
    // Taken before the close, since the view that knows the frame is deleted by it.
    wxFrame* frame = ViewOf(document)->GetUndockedFrame();
    ASSERT_TRUE(frame);

    ASSERT_TRUE(m_manager->CloseDocumentView(document, nullptr, 2));
    EXPECT_TRUE(wxPendingDelete.Member(frame));
    EXPECT_EQ(0, g_viewsAlive);
}

TEST_F(ViewPlacementTest, UndockingNeedsMultiDocumentMode)
{
    MakeMainFrame(false);
    PlacedDocument* document = MakeDocument(wxT("Only"));
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
    EXPECT_FALSE(m_manager->CanUndockView(document->GetView()));
    EXPECT_FALSE(m_manager->GetMultiDocumentMode());
    // A null view is answered with false and needs no check by the caller.
    EXPECT_FALSE(m_manager->CanUndockView(nullptr));
}

TEST_F(ViewPlacementTest, CloseAllViewsEmptiesTheRegister)
{
    MakeMainFrame(true);
    for (const char* title : {"a", "b", "c"})
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(MakeDocument(title), true));
    // Undocks b and leaves a and c docked, so closing all views has to deal with both places at
    // once.
    ASSERT_TRUE(m_manager->UndockDocument(m_documents[1].get()));
    m_manager->CloseAllViews();
    EXPECT_TRUE(m_manager->GetOpenViews().empty());
    for (auto& document : m_documents) {
        EXPECT_FALSE(document->HasView());
    }
    EXPECT_EQ(0, g_viewsAlive);
}

// Each closed view leaves the register as the walk goes; every view of the project goes, however
// many there are, and the other project's stays.
TEST_F(ViewPlacementTest, ClosingAProjectsViewsClosesEachOfThemAndNoOther)
{
    MakeMainFrame(true);
    tsProject project;
    tsProject other;
    for (const char* title : {"a", "b", "c", "d", "e"}) {
        PlacedDocument* document = MakeDocument(title);
        // Compared as std::string, because comparing the plain pointers would compare addresses
        // and not text.
        document->SetProject(title == std::string("c") ? &other : &project);
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
    }
    project.CloseAllViews();
    EXPECT_EQ(1u, m_manager->GetOpenViews().size());
    // Only index 2, document c, belongs to the other project. The four around it have to lose
    // their views, so a walk that skips an entry when the register shrinks would be noticed.
    for (size_t i = 0; i < m_documents.size(); ++i)
        EXPECT_EQ(i == 2, m_documents[i]->HasView()) << i;
    EXPECT_EQ(1, g_viewsAlive);
    // The projects go before the documents do.
    for (auto& document : m_documents)
        document->SetProject(nullptr);
}

TEST_F(ViewPlacementTest, AWindowHandedToTheManagerShowsAndClosesTheDocument)
{
    tsMultiDocumentContainerWindow* top = MakeMainFrame(true);
    PlacedDocument* document = MakeDocument(wxT("Linked"));
    EXPECT_TRUE(m_manager->GetFrameContainer(m_manager->GetMainFrame()));
    EXPECT_TRUE(m_manager->ShowDocumentInWindow(document, top, true));
    // Showing through the container window itself leaves the frame with the same container.
    EXPECT_EQ(top, m_manager->GetFrameContainer(m_frame));
    EXPECT_EQ(1u, m_manager->GetOpenViews().size());
    EXPECT_EQ(wxT("Quobe - [Linked]"), m_frame->GetTitle());
    // The value 6 is 2 | 4, the combination that also removes the view and its tab when the
    // manager closes a document.
    EXPECT_TRUE(document->CloseView(6));
    EXPECT_FALSE(document->HasView());
    EXPECT_EQ(wxT("Quobe"), m_frame->GetTitle()) << "the main frame forgets the closed document";
}

} // namespace

namespace {

// Needs no window: the manager builds the title from its application name, the project's file name
// and modified mark, and the document's title and mark.
TEST(FrameTitle, NamesProjectApplicationAndDocument)
{
    tsProjectManager manager;
    manager.SetAppName(wxT("Quobe"));
    tsProject project;
    project.Initialise();
    // Only the bare name Novel appears in the title; folder and extension are dropped.
    project.SetFilename(wxT("/books/Novel.quobe"));
    PlacedDocument chapter(wxT("Chapter 1"), false);
    chapter.SetProject(&project);
    chapter.SetParent(project.GetProjectRoot());
    PlacedDocument loose(wxT("Loose"), false);

    EXPECT_EQ(wxT("Quobe"), manager.GetFrameTitle(nullptr));
    EXPECT_EQ(wxT("Novel - Quobe - [Chapter 1]"), manager.GetFrameTitle(&chapter));
    project.SetModified(true, false);
    EXPECT_EQ(wxT("Novel * - Quobe - [Chapter 1]"), manager.GetFrameTitle(&chapter));
    chapter.SetModifiedQuietly(true);
    // The two marks are independent: the star after Novel belongs to the project, the one after
    // Chapter 1 to the document.
    EXPECT_EQ(wxT("Novel * - Quobe - [Chapter 1 *]"), manager.GetFrameTitle(&chapter));
    EXPECT_EQ(wxT("Novel * - Quobe"), manager.GetFrameTitle(project.GetProjectRoot()))
        << "the project root node names no document";
    EXPECT_EQ(wxT("Quobe"), manager.GetFrameTitle(&loose)) << "no project and no parent";
    // The chapter was only pointed at the root by SetParent and never added as its child, so the
    // link is cut from this side.
    chapter.SetParent(nullptr);
    project.SetModified(false, false);
}

} // namespace
