// Editor containers as the views of documents in the frame's document container: in tabs, in the
// single main container, and moved between the two with their text, layout and focus intact.
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsFrame.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace {

using quobe::test::WaitFor;

// A view whose window is an editor container hosting the extended control.
class EditorView : public tsView
{
public:
    EditorView() : tsView(wxT("editor")) {}
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow* parent) override
    {
        // The control is made as a child of the container and then handed to it; from there on the
        // container places it. Its 100 by 100 size is a starting value, since ExpectCentredPage
        // later finds it 400 wide.
        auto* container = new wxRichTextEditorContainerWindow(nullptr, parent);
        auto* ctrl = new wxRichTextCtrlEx(container, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                          wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
        container->SetRichTextCtrl(ctrl);
        SetWindow(container);
        SetContentWindow(ctrl);
        return true;
    }
    bool DestroyWindow() override
    {
        // A view without a window, because none was made or it was destroyed already, passes
        // through here unharmed. Clearing the pointer afterwards makes a second call do nothing.
        if (GetWindow())
            GetWindow()->Destroy();
        SetWindow(nullptr);
        return true;
    }
    bool SetFocus() override
    {
        if (GetWindow())
            GetWindow()->SetFocus();
        return true;
    }
    bool ResetContent() override { return true; }

    wxRichTextEditorContainerWindow* Container() const
    {
        // Gives null while the view has no window or one of another class. Control() uses the
        // result unchecked, so it may be called only after CreateWindow.
        return wxDynamicCast(GetWindow(), wxRichTextEditorContainerWindow);
    }
    wxRichTextCtrlEx* Control() const { return Container()->GetRichTextCtrl(); }

    wxDECLARE_DYNAMIC_CLASS(EditorView);
};
wxIMPLEMENT_DYNAMIC_CLASS(EditorView, tsView);

// Pairs with EditorView: CreateView is where the frame's container gets the view it shows, and
// ViewOf casts on the strength of it.
class TextDocument : public tsDocument
{
public:
    explicit TextDocument(const wxString& title) : tsDocument(title) {}
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    tsView* CreateView() override { return new EditorView; }
};

// Each test picks the mode with MakeMainFrame first and then opens documents, as Open needs the
// frame and its container. The fixture owns the manager and the documents, while the windows
// belong to the toolkit.
class EditorContainerTabsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetAppName(wxT("Quobe"));
        m_manager->SetMainWindowRect(wxRect(20, 20, 900, 650));
        m_manager->SetBatchMode(true);
    }
    void TearDown() override
    {
        // The order matters: views close while their documents and the frame still exist, and the
        // docking manager lets go of the frame before the frame is destroyed.
        m_manager->CloseAllViews();
        m_manager->GetDockingManager().UnInit();
        // Destroying a top-level window queues it in wxPendingDelete and leaves it in this list
        // for the moment, so the loop can go on. Windows that are queued already are passed over.
        for (wxWindow* window : wxTopLevelWindows)
            if (!wxPendingDelete.Member(window))
                window->Destroy();
        // Lets the queued deletions run, so that the windows are gone before the documents and the
        // manager they may refer to.
        wxTheApp->Yield(true);
        m_documents.clear();
        m_manager.reset();
    }

    void MakeMainFrame(bool tabbed)
    {
        // The mode is set before the frame and its layout are made, so the document container
        // starts out in it. A failed assertion here leaves this function but not the test, and
        // m_top may then still be null.
        m_manager->SetMultiDocumentMode(tabbed);
        m_frame = m_manager->CreateMainFrame(wxID_ANY, wxT("main"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
        m_manager->SetMainFrame(m_frame);
        ASSERT_TRUE(m_manager->CreateFrameLayout(m_frame, 0));
        m_frame->Show();
        ASSERT_TRUE(WaitFor([this] { return m_frame->IsShownOnScreen(); }));
        m_top = m_manager->GetFrameContainer(m_frame);
        ASSERT_TRUE(m_top);
    }

    // Shows a new document the way the user opens one.
    EditorView* Open(const wxString& title)
    {
        // The vector holds pointers, so a document keeps its address when the vector grows, and
        // the raw pointer taken next stays good until TearDown clears the vector.
        m_documents.push_back(std::make_unique<TextDocument>(title));
        tsDocument* document = m_documents.back().get();
        EXPECT_TRUE(m_manager->ShowDocumentInMainFrame(document, true));
        return ViewOf(document);
    }
    // The cast is unchecked; it holds because TextDocument::CreateView makes nothing but an
    // EditorView.
    static EditorView* ViewOf(tsDocument* document) { return static_cast<EditorView*>(document->GetView()); }

    // The editor fills the container it is shown in and sits on a page centred in it.
    static void ExpectCentredPage(EditorView* view)
    {
        wxRichTextEditorContainerWindow* editor = view->Container();
        // Showing and sizing are finished by events, so both are waited for before any rectangle
        // is compared. The container's size is read once the editor is on screen.
        ASSERT_TRUE(WaitFor([&] { return editor->IsShownOnScreen(); }));
        const wxSize host = view->GetContainer()->GetClientSize();
        ASSERT_TRUE(WaitFor([&] { return editor->GetSize() == host; }))
            << editor->GetSize().x << "x" << editor->GetSize().y << " in " << host.x << "x" << host.y;
        // The page is 400 wide with 5 left free above and below. In a container of 900 by 600 that
        // gives x = (900 - 400) / 2 = 250, y = 5 and a height of 590.
        const wxRect page((host.x - 400) / 2, 5, 400, host.y - 10);
        // The rectangle the container reports and the one the control really has are compared
        // separately, so a page worked out but not applied to the control fails too.
        EXPECT_EQ(editor->GetEditorRect(), page);
        EXPECT_EQ(view->Control()->GetRect(), page);
    }

    // Appends the text with simulated keys, which go to whatever window has the focus. That makes
    // this a check of the focus path as well as of the text.
    static void TypeInto(EditorView* view, const char* text)
    {
        wxRichTextCtrlEx* ctrl = view->Control();
        wxUIActionSimulator sim;
        const wxPoint inside = ctrl->ClientToScreen(wxPoint(30, 30));
        sim.MouseMove(inside);
        // The answer is not asserted: a pointer that is slow to arrive does not fail the test by
        // itself, while a missing focus below does.
        WaitFor([&] { return wxGetMousePosition() == inside; });
        // Focusing the document container reaches the control through the view and the editor container.
        view->GetContainer()->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return ctrl->HasFocus(); }));
        // The caret goes to the end so that the keys append. The expected value is taken before
        // they are sent: "first" and " again" must become "first again".
        ctrl->MoveEnd();
        const wxString expected = ctrl->GetValue() + text;
        sim.Text(text);
        ASSERT_TRUE(WaitFor([&] { return ctrl->GetValue() == expected; })) << ctrl->GetValue();
    }

    std::unique_ptr<tsProjectManager> m_manager;
    tsFrame* m_frame = nullptr;
    tsMultiDocumentContainerWindow* m_top = nullptr;
    std::vector<std::unique_ptr<TextDocument>> m_documents;
};

TEST_F(EditorContainerTabsTest, EditorsLiveInTabsAndMoveToTheSingleViewAndBack)
{
    MakeMainFrame(true);
    EditorView* one = Open("One");
    EditorView* two = Open("Two");
    ASSERT_EQ(m_top->GetNotebook()->GetPageCount(), 2u);
    EXPECT_NE(one->GetContainer(), two->GetContainer());
    EXPECT_EQ(one->GetWindow()->GetParent(), one->GetContainer());
    ExpectCentredPage(two);
    TypeInto(two, "second");
    // The document is open already, so showing it again brings its tab forward; ExpectCentredPage
    // then waits for its editor to be on screen.
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(one->GetDocument(), true));
    ExpectCentredPage(one);
    TypeInto(one, "first");

    // Single view: the editors move into the main container; the active one is shown there again, laid
    // out for the main container's larger area, with its text.
    m_top->SetTabbedMode(false);
    tsContainerWindow* main = m_top->GetMainContainer();
    EXPECT_EQ(m_top->GetNotebook()->GetPageCount(), 0u);
    EXPECT_EQ(one->GetContainer(), main);
    EXPECT_EQ(one->GetWindow()->GetParent(), main);
    // The editor that is not shown is moved as well. Left under its old tab's container, its
    // window would not outlive the page.
    EXPECT_EQ(two->GetWindow()->GetParent(), main);
    EXPECT_EQ(main->GetView(), one);
    ExpectCentredPage(one);
    EXPECT_EQ(one->Control()->GetValue(), wxString("first"));
    EXPECT_EQ(two->Control()->GetValue(), wxString("second"));
    TypeInto(one, " again");

    // Back to tabs: every editor gets a page of its own and fills it, the one not shown too.
    m_top->SetTabbedMode(true);
    // Two pages again, and no editor is left under the main container.
    ASSERT_EQ(m_top->GetNotebook()->GetPageCount(), 2u);
    EXPECT_NE(one->GetContainer(), main);
    EXPECT_EQ(one->GetWindow()->GetParent(), one->GetContainer());
    EXPECT_EQ(two->GetWindow()->GetParent(), two->GetContainer());
    ExpectCentredPage(one);
    // The second editor has not been on screen since the first was brought forward, so its layout
    // in the new page is checked once its tab is selected.
    m_top->SelectDocumentTab(two->GetDocument());
    ExpectCentredPage(two);
    TypeInto(two, "!");
    // Each text holds what was typed before and after the moves: "first" with " again", "second"
    // with "!". The controls themselves were moved, not filled anew.
    EXPECT_EQ(one->Control()->GetValue(), wxString("first again"));
    EXPECT_EQ(two->Control()->GetValue(), wxString("second!"));
}

TEST_F(EditorContainerTabsTest, AnEditorOpenedInTheSingleViewMovesIntoATab)
{
    // Starts without tabs, so this editor's first container is the main one and its page is made
    // by the later switch.
    MakeMainFrame(false);
    EditorView* view = Open("Alone");
    EXPECT_EQ(view->GetContainer(), m_top->GetMainContainer());
    ExpectCentredPage(view);
    TypeInto(view, "kept");

    m_top->SetTabbedMode(true);
    ASSERT_EQ(m_top->GetNotebook()->GetPageCount(), 1u);
    // The page takes its label from the document's title, although the document was opened before
    // there were tabs.
    EXPECT_EQ(m_top->GetNotebook()->GetPageText(0), wxString("Alone"));
    EXPECT_EQ(m_top->GetContainerAt(0), view->GetContainer());
    ExpectCentredPage(view);
    TypeInto(view, " and more");
    EXPECT_EQ(view->Control()->GetValue(), wxString("kept and more"));
}

} // namespace
