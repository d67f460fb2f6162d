// The windows that place views: single-view and tab modes, switching between them, tab titles,
// closing tabs, the tab menu commands and the header above a view.
#include "foundation/DisplayScaling.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsHeaderWindow.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "framework/tsViewContainerWindow.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

using quobe::test::WaitFor;

// Keeps the names in the order given and sorts nothing, so a test can hand in zeta, alpha and
// check that the header's strip shows alpha, zeta.
wxArrayString Tags(std::initializer_list<const char*> names)
{
    wxArrayString tags;
    for (const char* name : names)
        tags.Add(name);
    return tags;
}

// A document whose answers a test sets in advance: whether it wants a tab of its own, and whether
// saving succeeds. The members are public so that tests can change the answer and read the
// recorded save flags directly.
class TabDocument : public tsDocument
{
public:
    explicit TabDocument(const wxString& title, bool uniqueTab = true)
        : tsDocument(title), m_uniqueTab(uniqueTab)
    {
    }
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool UsesUniqueTab() const override { return m_uniqueTab; }
    bool SupportsTags() const override { return true; }
    // The flags are recorded before the outcome is decided, so a failed save leaves its trace too.
    // The modified mark is cleared only on success; a document with m_saveAnswer false stays
    // modified and its caller sees false.
    bool Save(int flags) override
    {
        m_saveFlags.push_back(flags);
        if (m_saveAnswer)
            SetModified(false);
        return m_saveAnswer;
    }

    bool m_uniqueTab;
    bool m_saveAnswer = true;
    std::vector<int> m_saveFlags;
};

// A view with real windows: a panel holding a text control below a header. Its object belongs to
// the fixture, not to the windows, so a test can still read m_destroyed after the view's window is
// gone.
class PanelView : public tsView
{
public:
    PanelView() : tsView(wxT("panel")) {}
    bool Activate() override { return true; }
    // The view is told of two windows: the outer panel, which containers move, show and size, and
    // the text control inside it as the content. The panel becomes a child of the container passed
    // in, so it goes when that parent goes unless it was moved before.
    bool CreateWindow(wxWindow* parent) override
    {
        auto* panel = new tsViewContainerWindow(parent, wxID_ANY);
        panel->SetView(this);
        panel->SetContent(new wxTextCtrl(panel, wxID_ANY));
        panel->CreateHeader(1);
        SetWindow(panel);
        SetContentWindow(panel->GetContent());
        return true;
    }
    // The window pointer is cleared right after the request, so a second call cannot destroy the
    // same window again. The counter counts calls, including one made when there is no window.
    bool DestroyWindow() override
    {
        if (GetWindow())
            GetWindow()->Destroy();
        SetWindow(nullptr);
        ++m_destroyed;
        return true;
    }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
    // Set to false by a test to play a view that will not be left. CloseActiveTab is then expected
    // to give up before the manager is asked.
    bool CanClose() const override { return m_canClose; }

    bool m_canClose = true;
    int m_destroyed = 0;
    wxDECLARE_DYNAMIC_CLASS(PanelView);
};
wxIMPLEMENT_DYNAMIC_CLASS(PanelView, tsView);

// Differs from PanelView in nothing but its run-time class. That is enough for the cache test,
// where a derived class has to count as a class of its own.
class OtherView : public PanelView
{
    wxDECLARE_DYNAMIC_CLASS(OtherView);
};
wxIMPLEMENT_DYNAMIC_CLASS(OtherView, PanelView);

struct CloseCall
{
    tsDocument* document;
    int flags;
};

// The close requests in the order they came, refused ones included. Being global, the list
// outlives a test, so SetUp empties it.
std::vector<CloseCall> g_closeCalls;
// The one document whose closing FakeCloseView turns down. It is compared by address and must be
// reset between tests, as a later document could be given the same address.
tsDocument* g_refuseClose = nullptr;

// What the manager does when it closes a document's view: the view leaves its container, which
// loses its tab or shows nothing.
bool FakeCloseView(tsDocument* document, int flags)
{
    // Recorded before the refusal is looked at, so a run that stops at a refusal still shows which
    // document stopped it: the test with "Closes" and "Refuses" expects two entries, the second
    // being the refused one.
    g_closeCalls.push_back({document, flags});
    if (document == g_refuseClose)
        return false;
    // A document without a view, or a view without a container, has nothing to close. That counts
    // as success, and no window is touched.
    tsView* view = document ? document->GetView() : nullptr;
    tsContainerWindow* container = view ? view->GetContainer() : nullptr;
    if (!container)
        return true;
    // Container, document and view let go of one another before the tab is dealt with.
    // UpdateTabTitle below therefore meets a container that shows no document, and the tab that
    // stays goes back to the untitled label.
    container->SetView(nullptr);
    document->SetView(nullptr);
    view->SetDocument(nullptr);
    if (view->GetWindow())
        view->GetWindow()->Hide();
    tsMultiDocumentContainerWindow* top = container->GetTopContainer();
    // The mask 2 in the flags decides about the tab. With tsCLOSE_VIEW_DELETE_TAB the page goes,
    // as the test that closes "One" of two tabs expects; with tsCLOSE_VIEW_KEEP_TAB the page stays
    // and only its title is refreshed.
    if ((flags & 2) && top)
        top->CloseTab(container, true);
    else
        container->UpdateTabTitle();
    return true;
}

// Closes views as above. Every view the test makes is registered, so that no container takes a
// cached one for its own; nothing is shown through the manager.
class ViewClosingManager : public tsProjectManager
{
public:
    // The window argument is ignored: FakeCloseView finds the container through the document's
    // view.
    bool CloseDocumentView(tsDocument* document, tsMultiDocumentContainerWindow*, int flags) override
    {
        return FakeCloseView(document, flags);
    }
    // Answers false without doing anything, so documents reach a container only through the
    // fixture's Place.
    bool ShowDocument(tsDocument*, tsMultiDocumentContainerWindow*, bool, tsDocument*) override
    {
        return false;
    }
    // Only notes what was asked for. A null rectangle is stored as an empty one, so undockedAt
    // does not keep the position of an earlier call.
    bool UndockDocument(tsDocument* document, const wxRect* rect) override
    {
        undocked = document;
        undockedAt = rect ? *rect : wxRect();
        return true;
    }
    // The settings the test gives, the program's configuration standing aside.
    bool ReadSettingFallback(const wxString& key, wxVariant& value) const override
    {
        // A key that is not in the map leaves the value untouched and answers false, so the caller
        // falls back on its own default. An empty map therefore gives the header its standard look
        // and leaves dragging switched on.
        const auto found = settings.find(key);
        if (found == settings.end())
            return false;
        value = found->second;
        return true;
    }
    // Tests that undock set this back to null before each drag, so a null afterwards means that
    // the drag did not undock.
    tsDocument* undocked = nullptr;
    wxRect undockedAt;
    std::map<wxString, wxVariant> settings;
};

// Builds a frame with one top container and places documents in it. A test calls MakeTop first,
// since Place and the page helpers use m_top unchecked. The frame owns the windows, while the two
// vectors own documents and views, which therefore outlive the windows.
class ContainerWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_closeCalls.clear();
        g_refuseClose = nullptr;
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("containers"), wxDefaultPosition, wxSize(600, 400));
    }

    // The order matters: documents drop their views, the windows go while the view objects still
    // exist, and only then are views and documents deleted.
    void TearDown() override
    {
        for (auto& document : m_documents)
            document->SetView(nullptr);
        m_frame->Destroy();
        // Destroying a frame only queues its deletion in wxWidgets. Running the pending events
        // here gives it the chance to happen while the views its windows refer to are still alive.
        wxTheApp->Yield(true);
        for (auto& view : m_views) {
            // The windows these pointers name belonged to the frame. They are cleared before the
            // views are deleted, so that a view's destructor finds no window to reach for.
            view->SetContainer(nullptr);
            view->SetWindow(nullptr);
        }
        m_views.clear();
        m_documents.clear();
    }

    // The frame is shown and sent a size event at once, so that the container has a real size by
    // the time views are placed and their sizes compared.
    tsMultiDocumentContainerWindow* MakeTop(bool tabbed)
    {
        m_top = new tsMultiDocumentContainerWindow(tabbed, m_frame, wxID_ANY);
        m_frame->Show();
        m_frame->SendSizeEvent();
        return m_top;
    }

    // The returned pointer stays valid when more documents are added: the vector may move its
    // unique_ptrs, but not the objects they hold.
    TabDocument* MakeDocument(const wxString& title, bool uniqueTab = true)
    {
        m_documents.push_back(std::make_unique<TabDocument>(title, uniqueTab));
        return m_documents.back().get();
    }

    // Makes a PanelView unless another class is named, which must derive from tsView and have a
    // default constructor. The manager is given the raw pointer, while the fixture keeps the
    // ownership until TearDown.
    template <class View = PanelView> View* MakeView()
    {
        auto view = std::make_unique<View>();
        View* raw = view.get();
        m_manager.AddView(raw);
        m_views.push_back(std::move(view));
        return raw;
    }

    // The manager's placing of a document, in the order the containers rely on.
    tsContainerWindow* Place(tsDocument* document, tsView* newView)
    {
        // Stays null unless the lookup hands back a tab window that is not a page of the notebook
        // yet. Such a window is added further down, once its container holds the view and
        // document.
        tsContainerTabWindow* pending = nullptr;
        tsContainerWindow* container = m_top->GetContainerForDocument(document, m_top->IsTabbed(), &pending);
        // May return an earlier view of the same class instead of newView, so the steps below use
        // the result. When a second shared document arrives with a new PanelView, the PanelView
        // already cached in that container takes it over and the new one stays unused.
        tsView* view = container->FindOrAddCachedView(newView);
        // The view shown so far and its document are separated before the new links are made. As
        // the same view may be used again, doing this afterwards would cut it off from the
        // document just placed.
        if (tsView* shown = container->GetView()) {
            if (shown->GetDocument())
                shown->GetDocument()->SetView(nullptr);
            shown->SetDocument(nullptr);
        }
        container->SetView(view);
        view->SetContainer(container);
        view->SetDocument(document);
        document->SetView(view);
        // A view taken from the cache may have its window already; making another would leave the
        // first one behind in the container.
        if (!view->GetWindow())
            view->CreateWindow(container);
        view->GetWindow()->Show();
        m_top->UpdateDocumentTab(document);
        // The new page is handed the untitled label, not the document's title. Tests that look at
        // titles straight after placing therefore wait for them with WaitFor.
        if (pending)
            m_top->AddTab(pending, _("(untitled)"));
        m_top->ShowContainer(container, true);
        container->SetSize(container->GetSize());
        return container;
    }

    wxString PageText(int index) const { return m_top->GetNotebook()->GetPageText(index); }
    int PageCount() const { return static_cast<int>(m_top->GetNotebook()->GetPageCount()); }
    // Gives null when the page is not a tsContainerTabWindow, as with a container added to the
    // notebook directly.
    tsContainerTabWindow* Tab(int index) const
    {
        return wxDynamicCast(m_top->GetNotebook()->GetPage(index), tsContainerTabWindow);
    }

    // Declared first and so destroyed last: members go in reverse order, and the manager outlives
    // the views registered with it.
    ViewClosingManager m_manager;
    wxFrame* m_frame = nullptr;
    tsMultiDocumentContainerWindow* m_top = nullptr;
    std::vector<std::unique_ptr<TabDocument>> m_documents;
    std::vector<std::unique_ptr<tsView>> m_views;
};

TEST_F(ContainerWindowTest, SingleViewModeShowsTheViewInTheMainContainer)
{
    MakeTop(false);
    TabDocument* document = MakeDocument(wxT("Chapter"));
    PanelView* view = MakeView();
    tsContainerWindow* container = Place(document, view);

    EXPECT_EQ(container, m_top->GetMainContainer());
    EXPECT_EQ(m_top->GetActiveContainer(), m_top->GetMainContainer());
    EXPECT_TRUE(m_top->GetMainContainer()->IsShown());
    EXPECT_FALSE(m_top->GetNotebook()->IsShown());
    EXPECT_EQ(view->GetWindow()->GetParent(), m_top->GetMainContainer());
    // Both lookups start at the view's own window and have to find their way up through its
    // parents, past the main container, to the top container and then the frame.
    EXPECT_EQ(FindMultiDocumentContainer(view->GetWindow()), m_top);
    EXPECT_EQ(GetParentFrame(view->GetWindow()), m_frame);
    ASSERT_TRUE(
        WaitFor([&] { return m_top->GetMainContainer()->GetClientSize() == m_top->GetClientSize(); }));
    // The container reaching its size does not prove that its child has followed. Sending the size
    // event by hand makes the layout run now, so that the next line can compare without waiting.
    m_top->GetMainContainer()->SendSizeEvent();
    EXPECT_EQ(view->GetWindow()->GetSize(), m_top->GetMainContainer()->GetClientSize());
    // The main container is not a page of the notebook, so it has no index and there is no tab
    // title to update.
    EXPECT_EQ(m_top->FindTabIndex(container), -1);
    EXPECT_FALSE(container->UpdateTabTitle());
}

TEST_F(ContainerWindowTest, CachedViewsAreReusedOnePerClass)
{
    MakeTop(false);
    tsContainerWindow* main = m_top->GetMainContainer();
    PanelView* first = MakeView();
    PanelView* second = MakeView();
    OtherView* other = MakeView<OtherView>();
    // The first PanelView is taken into the cache and returned. The second finds that one and is
    // not added, while OtherView, though derived from PanelView, gets its own entry: three
    // requests, two cached views.
    EXPECT_EQ(main->FindOrAddCachedView(first), first);
    EXPECT_EQ(main->FindOrAddCachedView(second), first);
    EXPECT_EQ(main->FindOrAddCachedView(other), other);
    EXPECT_EQ(main->GetCachedViews().size(), 2u);
}

TEST_F(ContainerWindowTest, DocumentsGetTabsTitledByTheirDocuments)
{
    MakeTop(true);
    TabDocument* one = MakeDocument(wxT("One"));
    TabDocument* two = MakeDocument(wxT("Two"));
    Place(one, MakeView());
    tsContainerWindow* second = Place(two, MakeView());

    ASSERT_EQ(PageCount(), 2);
    ASSERT_TRUE(WaitFor([&] { return PageText(0) == wxT("One") && PageText(1) == wxT("Two"); }));
    EXPECT_FALSE(m_top->GetMainContainer()->IsShown());
    EXPECT_TRUE(m_top->GetNotebook()->IsShown());
    EXPECT_EQ(m_top->GetActiveContainer(), second);
    EXPECT_EQ(m_top->FindTabIndex(second), 1);
    EXPECT_EQ(m_top->GetContainerAt(1), second);
    // With two pages the valid indexes are 0 and 1. An index one past the end gives null rather
    // than the last container.
    EXPECT_EQ(m_top->GetContainerAt(2), nullptr);

    // A renamed document's tab follows its title.
    one->Rename(wxT("One, revised"));
    one->GetView()->UpdateFrameTitles();
    EXPECT_EQ(PageText(0), wxT("One, revised"));

    // Selecting a tab from the document's side.
    m_top->SelectDocumentTab(one);
    EXPECT_EQ(m_top->GetNotebook()->GetSelection(), 0);
    EXPECT_EQ(m_top->GetActiveContainer()->GetView(), one->GetView());
}

// The tab is given a picture only when it changes; one that does change must still show.
TEST_F(ContainerWindowTest, ATabsPictureFollowsItsDocumentsIcon)
{
    // One plain colour with green at 0, so that the red channel alone tells the two icons apart:
    // 200 for tab-red and 0 for tab-blue.
    const auto square = [](unsigned char red, unsigned char blue) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), red, 0, blue);
        return wxBitmap(image);
    };
    // Reads the red channel at the middle of the picture. No picture gives -1, because 0 is
    // already the reading of the blue icon.
    const auto colour = [this] {
        const wxBitmap shown = m_top->GetNotebook()->GetPageBitmap(0);
        return shown.IsOk() ? shown.ConvertToImage().GetRed(8, 8) : -1;
    };
    ASSERT_TRUE(m_manager.AddImage(wxT("tab-red"), square(200, 0)));
    ASSERT_TRUE(m_manager.AddImage(wxT("tab-blue"), square(0, 200)));
    MakeTop(true);
    TabDocument* one = MakeDocument(wxT("One"));
    one->SetIconName(wxT("tab-red"));
    Place(one, MakeView());
    EXPECT_EQ(200, colour());
    m_top->UpdateDocumentTab(one);
    EXPECT_EQ(200, colour()) << "unchanged";
    one->SetIconName(wxT("tab-blue"));
    m_top->UpdateDocumentTab(one);
    EXPECT_EQ(0, colour());
    // An icon name the manager has no image for must take the old picture away, not leave the blue
    // one standing. Going back to tab-red afterwards checks that a tab without a picture can get
    // one again.
    one->SetIconName(wxT("no-such-icon"));
    m_top->UpdateDocumentTab(one);
    EXPECT_EQ(-1, colour()) << "no picture";
    one->SetIconName(wxT("tab-red"));
    m_top->UpdateDocumentTab(one);
    EXPECT_EQ(200, colour());
    EXPECT_EQ(wxT("One"), PageText(0));
}

// The tabs are repainted when a tab is given another picture, never for the one it shows, however
// often its document asks; what the tab shows stays the picture it was given. An icon scaled for
// the display is scaled once, also for a container that is a notebook page itself.
TEST_F(ContainerWindowTest, ATabIsRepaintedForAnotherPictureOnly)
{
    const auto square = [](unsigned char red, unsigned char blue) {
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), red, 0, blue);
        return wxBitmap(image);
    };
    ASSERT_TRUE(m_manager.AddImage(wxT("tab-red"), square(200, 0)));
    ASSERT_TRUE(m_manager.AddImage(wxT("tab-blue"), square(0, 200)));
    MakeTop(true);
    TabDocument* one = MakeDocument(wxT("One"));
    one->SetIconName(wxT("tab-red"));
    Place(one, MakeView());
    // The strip that paints the tabs is a child window of the notebook. Paints are counted there,
    // since paints of the notebook itself say nothing about the tabs.
    wxAuiTabCtrl* tabs = nullptr;
    for (wxWindow* child : m_top->GetNotebook()->GetChildren())
        if (auto* found = wxDynamicCast(child, wxAuiTabCtrl))
            tabs = found;
    ASSERT_NE(nullptr, tabs);
    int paints = 0;
    tabs->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        // Lets the strip's own paint handler run as well; without it the counter would swallow the
        // event and the tabs would not be drawn.
        event.Skip();
    });
    // Starts the count afresh, asks for one update and lets the resulting events run, so the
    // number returned belongs to that request. Without the Yield a repaint would still be waiting
    // and the count would be 0 in any case.
    const auto update = [&](tsDocument* document = nullptr) {
        paints = 0;
        m_top->UpdateDocumentTab(document ? document : one);
        wxTheApp->Yield(true);
        return paints;
    };
    // Takes up the paints still due from placing the document, which would otherwise be counted
    // against the first check.
    update();
    const wxBitmap given = m_top->GetNotebook()->GetPageBitmap(0);
    ASSERT_TRUE(given.IsOk());
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(0, update()) << again;
        // IsSameAs asks whether both share the same bitmap data, not whether the pixels are equal.
        // A fresh copy of the same icon would fail here.
        EXPECT_TRUE(m_top->GetNotebook()->GetPageBitmap(0).IsSameAs(given));
    }
    one->SetIconName(wxT("tab-blue"));
    EXPECT_GT(update(), 0);
    EXPECT_EQ(0, m_top->GetNotebook()->GetPageBitmap(0).ConvertToImage().GetRed(8, 8));
    EXPECT_EQ(0, update());
    // A picture taken away by someone else is given again.
    m_top->GetNotebook()->SetPageBitmap(0, wxNullBitmap);
    // The document's icon name has not changed, so a comparison of names alone would find nothing
    // to do. The update has to look at what the page really holds.
    EXPECT_GT(update(), 0);
    EXPECT_TRUE(m_top->GetNotebook()->GetPageBitmap(0).IsOk());
    one->SetIconName(wxT("no-such-icon"));
    EXPECT_GT(update(), 0);
    EXPECT_FALSE(m_top->GetNotebook()->GetPageBitmap(0).IsOk());
    EXPECT_EQ(0, update());

    // A container that is a page itself, not held by a tab window, on a display scaled twice.
    struct Scaling
    {
        // The scaling settings are global to the program, so their present values are noted when
        // restore is made. Its destructor puts them back also when a failing ASSERT leaves the
        // test early, and later tests keep their sizes.
        bool enabled = IsDisplayScalingEnabled();
        double factor = GetUserScaleFactor();
        ~Scaling()
        {
            SetDisplayScalingEnabled(enabled);
            SetUserScaleFactor(factor);
        }
    } restore;
    SetDisplayScalingEnabled(true);
    SetUserScaleFactor(2.0);
    const wxSize wanted = ScaleSizeForDPI(wxSize(16, 16));
    // Guards the checks below: if scaling had no effect here, the comparison with the wanted size
    // would pass for an unscaled icon as well.
    ASSERT_NE(wxSize(16, 16), wanted);
    wxAuiNotebook* notebook = m_top->GetNotebook();
    // Place would use a container found by the top container, so this one is made with the
    // notebook as its parent and linked by hand: container and view, view and document, and last
    // the view's window.
    auto* bare = new tsContainerWindow(notebook, wxID_ANY);
    ASSERT_TRUE(notebook->AddPage(bare, wxT("Two"), false, wxNullBitmap));
    const int page = notebook->GetPageIndex(bare);
    TabDocument* two = MakeDocument(wxT("Two"));
    two->SetIconName(wxT("tab-blue"));
    PanelView* view = MakeView();
    bare->SetView(view);
    view->SetContainer(bare);
    view->SetDocument(two);
    two->SetView(view);
    view->CreateWindow(bare);
    EXPECT_GT(update(two), 0);
    const wxBitmap scaled = notebook->GetPageBitmap(page);
    ASSERT_TRUE(scaled.IsOk());
    EXPECT_EQ(wanted, scaled.GetSize());
    for (int again = 0; again < 3; ++again) {
        EXPECT_EQ(0, update(two)) << again;
        // A bitmap scaled anew for an update would be a different object even with equal pixels.
        // Sameness over three updates shows that the scaled one is kept.
        EXPECT_TRUE(notebook->GetPageBitmap(page).IsSameAs(scaled));
    }
    two->SetIconName(wxT("tab-red"));
    EXPECT_GT(update(two), 0);
    EXPECT_EQ(200, notebook->GetPageBitmap(page).ConvertToImage().GetRed(8, 8));
    EXPECT_EQ(0, update(two));
}

TEST_F(ContainerWindowTest, EmptyTabsAreReusedBeforeNewOnesAreMade)
{
    MakeTop(true);
    // Leaves one empty page at index 0. The document placed next has to move into it, so the count
    // stays at 1 and the page changes its label.
    m_top->NewTab();
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(PageText(0), _("(untitled)"));
    Place(MakeDocument(wxT("Reuses")), MakeView());
    EXPECT_EQ(PageCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return PageText(0) == wxT("Reuses"); }));
}

TEST_F(ContainerWindowTest, DocumentsWithoutUniqueTabsShareOneTab)
{
    MakeTop(true);
    Place(MakeDocument(wxT("Own")), MakeView());
    tsContainerWindow* shared = Place(MakeDocument(wxT("Shared A"), false), MakeView());
    EXPECT_TRUE(shared->IsShared());
    // "Shared B" comes with its own view, yet lands in the container of "Shared A" and replaces
    // that document there. The page at index 1 is retitled, and "Own" at index 0 is left alone.
    tsContainerWindow* again = Place(MakeDocument(wxT("Shared B"), false), MakeView());
    EXPECT_EQ(again, shared);
    EXPECT_EQ(PageCount(), 2);
    EXPECT_TRUE(WaitFor([&] { return PageText(1) == wxT("Shared B"); }));
}

TEST_F(ContainerWindowTest, SwitchingModesMovesTheShownViews)
{
    MakeTop(true);
    TabDocument* one = MakeDocument(wxT("One"));
    TabDocument* two = MakeDocument(wxT("Two"));
    PanelView* viewOne = MakeView();
    PanelView* viewTwo = MakeView();
    Place(one, viewOne);
    Place(two, viewTwo);
    tsContainerWindow* main = m_top->GetMainContainer();

    // Tabs off: every view returns to the main container, which shows the document that was
    // active; the others stay cached there, hidden.
    m_top->SelectDocumentTab(one);
    // "One" was selected just before because placing "Two" last had made that the active tab. The
    // main container thus has to follow the selection, not the last document placed.
    m_top->SetTabbedMode(false);
    EXPECT_FALSE(m_top->IsTabbed());
    EXPECT_EQ(PageCount(), 0);
    EXPECT_TRUE(main->IsShown());
    EXPECT_FALSE(m_top->GetNotebook()->IsShown());
    EXPECT_EQ(viewOne->GetContainer(), main);
    EXPECT_EQ(viewTwo->GetContainer(), main);
    // The view's existing window is moved to a new parent instead of being made again; the same
    // pointer is checked after both switches.
    EXPECT_EQ(viewTwo->GetWindow()->GetParent(), main);
    EXPECT_FALSE(viewTwo->GetWindow()->IsShown());
    EXPECT_TRUE(main->IsCached(viewOne));
    EXPECT_TRUE(main->IsCached(viewTwo));
    EXPECT_EQ(main->GetView(), viewOne);
    EXPECT_EQ(m_top->GetActiveContainer(), main);
    // The active document's view is shown again, at the main container's size.
    EXPECT_TRUE(viewOne->GetWindow()->IsShown());
    EXPECT_EQ(viewOne->GetWindow()->GetSize(), main->GetClientSize());

    // Switching to the mode already on changes nothing.
    m_top->SetTabbedMode(false);
    EXPECT_EQ(main->GetView(), viewOne);

    // The way back: the cached views leave the main container and get a page each, again in the
    // order One, Two. "One" was active before tabs were switched off and is active once more at
    // the end.
    m_top->SetTabbedMode(true);
    EXPECT_TRUE(m_top->IsTabbed());
    ASSERT_EQ(PageCount(), 2);
    EXPECT_EQ(PageText(0), wxT("One"));
    EXPECT_EQ(PageText(1), wxT("Two"));
    EXPECT_FALSE(main->IsShown());
    EXPECT_TRUE(m_top->GetNotebook()->IsShown());
    EXPECT_NE(viewOne->GetContainer(), main);
    EXPECT_EQ(viewOne->GetWindow()->GetParent(), viewOne->GetContainer());
    EXPECT_EQ(viewOne->GetContainer()->GetView(), viewOne);
    EXPECT_TRUE(viewTwo->GetWindow()->IsShown());
    // Every moved view fills its page, shown or not.
    for (PanelView* view : {viewOne, viewTwo})
        EXPECT_TRUE(
            WaitFor([&] { return view->GetWindow()->GetSize() == view->GetContainer()->GetClientSize(); }));
    EXPECT_FALSE(main->IsCached(viewOne));
    EXPECT_EQ(main->GetView(), nullptr);
    EXPECT_EQ(m_top->GetActiveContainer()->GetView()->GetDocument(), one);
}

TEST_F(ContainerWindowTest, ClosingTabs)
{
    MakeTop(true);
    TabDocument* one = MakeDocument(wxT("One"));
    PanelView* viewOne = MakeView();
    tsContainerWindow* first = Place(one, viewOne);
    tsContainerWindow* second = Place(MakeDocument(wxT("Two")), MakeView());

    // The main container is never closed; a container that is not a page cannot be.
    EXPECT_TRUE(m_top->CloseTab(m_top->GetMainContainer(), true));
    // Two pages exist at this point, so index 5 names none and the call fails instead of picking a
    // neighbour.
    EXPECT_FALSE(m_top->CloseTabAt(5, true));

    // Deleting a page ends the windows of the views in it.
    EXPECT_TRUE(m_top->CloseTab(first, true));
    EXPECT_EQ(PageCount(), 1);
    // Only the window has ended. The view object is still held by the fixture and has lost its
    // container, which went with the page.
    EXPECT_EQ(viewOne->m_destroyed, 1);
    EXPECT_EQ(viewOne->GetContainer(), nullptr);
    // "Two" has moved from index 1 to index 0 and is now the selected page.
    EXPECT_EQ(m_top->GetNotebook()->GetSelection(), 0);

    // The last page stays, reset.
    EXPECT_TRUE(m_top->CloseTab(second, true));
    ASSERT_EQ(PageCount(), 1);
    EXPECT_EQ(PageText(0), _("(untitled)"));
    EXPECT_FALSE(m_top->GetNotebook()->GetPageBitmap(0).IsOk());
}

TEST_F(ContainerWindowTest, TabMenuHasTheCommandsInOrder)
{
    // The menu is not attached to a window or menu bar, so nobody else deletes it and the test
    // takes ownership.
    std::unique_ptr<wxMenu> menu(CreateTabContextMenu());
    struct Item
    {
        int id;
        const char* label;
    };
    const Item expected[] = {{tsID_NEW_TAB, "New &Tab"},
                             {wxID_SEPARATOR, ""},
                             {tsID_STICKY_TAB, "&Sticky"},
                             {tsID_CLOSE_TAB, "&Close Tab"},
                             {tsID_CLOSE_OTHER_TABS, "Close &Other Tabs"},
                             {tsID_CLOSE_DOCUMENT_ONLY, "Close &Document Only"}};
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        wxMenuItem* item = menu->FindItemByPosition(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(item->GetId(), expected[i].id);
        if (!item->IsSeparator()) {
            EXPECT_EQ(item->GetItemLabel(), wxString(expected[i].label));
        }
    }
    EXPECT_TRUE(menu->FindItem(tsID_STICKY_TAB)->IsCheckable());
    // The numbers themselves are checked, not just the names, so that renumbering either command
    // makes this test fail.
    EXPECT_EQ(tsID_NEW_TAB, 756);
    EXPECT_EQ(tsID_STICKY_TAB, 760);
}

TEST_F(ContainerWindowTest, TabCommandsAndTheirEnabling)
{
    MakeTop(false);
    struct State
    {
        bool closeTab, closeOthers, closeDocumentOnly, sticky;
    };
    // Asks for the commands' state the way wxWidgets does, by update events. Each query gets a new
    // event, which reads as disabled and unchecked until the container says otherwise, so no
    // answer carries over from the command before.
    auto state = [&] {
        auto enabled = [&](int id) {
            wxUpdateUIEvent event(id);
            m_top->UpdateTabCommand(event);
            return event.GetEnabled();
        };
        wxUpdateUIEvent stickyEvent(tsID_STICKY_TAB);
        m_top->UpdateTabCommand(stickyEvent);
        return State{enabled(tsID_CLOSE_TAB), enabled(tsID_CLOSE_OTHER_TABS),
                     enabled(tsID_CLOSE_DOCUMENT_ONLY), stickyEvent.GetChecked()};
    };
    State before = state();
    EXPECT_FALSE(before.closeTab);
    EXPECT_FALSE(before.closeOthers);
    EXPECT_FALSE(before.closeDocumentOnly);

    // New Tab turns tabs on.
    EXPECT_TRUE(m_top->DoTabCommand(tsID_NEW_TAB));
    EXPECT_TRUE(m_top->IsTabbed());
    ASSERT_EQ(PageCount(), 1);
    State oneEmpty = state();
    // With a single empty page Close Tab is already offered, though it would not remove that page.
    // The other two need a second tab and a shown document.
    EXPECT_TRUE(oneEmpty.closeTab);
    EXPECT_FALSE(oneEmpty.closeOthers);
    EXPECT_FALSE(oneEmpty.closeDocumentOnly);

    TabDocument* document = MakeDocument(wxT("Doc"));
    // The document fills the empty page left by the New Tab command, and the NewTab call after it
    // adds a second one. That makes two pages with "Doc" at index 0, which the counts below build
    // on.
    Place(document, MakeView());
    m_top->NewTab();
    m_top->SelectDocumentTab(document);
    State withDocument = state();
    EXPECT_TRUE(withDocument.closeOthers);
    EXPECT_TRUE(withDocument.closeDocumentOnly);
    EXPECT_FALSE(withDocument.sticky);

    EXPECT_TRUE(m_top->DoTabCommand(tsID_STICKY_TAB));
    EXPECT_TRUE(m_top->IsActiveTabSticky());
    EXPECT_TRUE(state().sticky);
    m_top->ToggleSticky();
    EXPECT_FALSE(m_top->IsActiveTabSticky());

    // Close Document Only keeps the tab.
    EXPECT_TRUE(m_top->DoTabCommand(tsID_CLOSE_DOCUMENT_ONLY));
    ASSERT_EQ(g_closeCalls.size(), 1u);
    EXPECT_EQ(g_closeCalls[0].document, document);
    EXPECT_EQ(g_closeCalls[0].flags, tsCLOSE_VIEW_KEEP_TAB);
    // Both pages are still there. The one at index 0 has lost its document and is the active,
    // empty page that the next command closes.
    EXPECT_EQ(PageCount(), 2);
    EXPECT_EQ(PageText(0), _("(untitled)"));

    // Close Tab on an empty page deletes it while another page remains, but never the last.
    EXPECT_TRUE(m_top->DoTabCommand(tsID_CLOSE_TAB));
    EXPECT_EQ(PageCount(), 1);
    m_top->CloseActiveTab();
    EXPECT_EQ(PageCount(), 1);
    // A command that is not one of the tab commands is reported as not handled.
    EXPECT_FALSE(m_top->DoTabCommand(wxID_OPEN));
}

TEST_F(ContainerWindowTest, CloseTabAsksTheManagerForShownDocuments)
{
    MakeTop(true);
    TabDocument* one = MakeDocument(wxT("One"));
    PanelView* view = MakeView();
    Place(one, view);
    Place(MakeDocument(wxT("Two")), MakeView());
    m_top->SelectDocumentTab(one);

    view->m_canClose = false;
    m_top->CloseActiveTab();
    // The view's refusal is heard first: the manager gets no request, and so has no chance to take
    // the document away.
    EXPECT_TRUE(g_closeCalls.empty());
    EXPECT_EQ(PageCount(), 2);

    view->m_canClose = true;
    m_top->CloseActiveTab();
    ASSERT_EQ(g_closeCalls.size(), 1u);
    EXPECT_EQ(g_closeCalls[0].flags, tsCLOSE_VIEW_DELETE_TAB);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return PageText(0) == wxT("Two"); }));
}

TEST_F(ContainerWindowTest, CloseOtherTabsKeepsStickyAndActiveTabsAndStopsAtARefusal)
{
    MakeTop(true);
    TabDocument* sticky = MakeDocument(wxT("Sticky"));
    TabDocument* closes = MakeDocument(wxT("Closes"));
    TabDocument* refuses = MakeDocument(wxT("Refuses"));
    TabDocument* after = MakeDocument(wxT("After"));
    TabDocument* active = MakeDocument(wxT("Active"));
    for (TabDocument* document : {sticky, closes, refuses, after, active})
        Place(document, MakeView());
    // The pages are in the order of placing, so index 0 is "Sticky". With the empty tab added next
    // there are six pages: Sticky, Closes, Refuses, After, Active and the untitled one.
    Tab(0)->SetSticky(true);
    m_top->NewTab();
    ASSERT_EQ(PageCount(), 6);
    m_top->SelectDocumentTab(active);
    g_refuseClose = refuses;

    m_top->CloseOtherTabs();
    // "Closes" went; the refusal ended the run before "After" and the empty tab.
    ASSERT_EQ(g_closeCalls.size(), 2u);
    EXPECT_EQ(g_closeCalls[0].document, closes);
    EXPECT_EQ(g_closeCalls[1].document, refuses);
    EXPECT_NE(sticky->GetView(), nullptr);
    EXPECT_NE(after->GetView(), nullptr);
    // Six pages less "Closes". A refusal ends the run but does not bring back a tab that was
    // already closed.
    EXPECT_EQ(PageCount(), 5);

    g_refuseClose = nullptr;
    g_closeCalls.clear();
    // With nothing refusing any more, "Refuses", "After" and the empty tab go as well, taking five
    // pages to two. The sticky tab is kept although it is not active.
    m_top->CloseOtherTabs();
    EXPECT_EQ(PageCount(), 2);
    EXPECT_EQ(PageText(0), wxT("Sticky"));
    EXPECT_EQ(PageText(1), wxT("Active"));
}

TEST_F(ContainerWindowTest, OldestTabMakesRoomUnlessStickyPreferringUnmodified)
{
    MakeTop(true);
    TabDocument* sticky = MakeDocument(wxT("Oldest, sticky"));
    TabDocument* modified = MakeDocument(wxT("Old, modified"));
    TabDocument* clean = MakeDocument(wxT("Newer, clean"));
    int age = 0;
    for (TabDocument* document : {sticky, modified, clean}) {
        Place(document, MakeView());
        // The times are set by hand to 1000, 1001 and 1002, so the order of age does not hang on
        // how fast the tabs were made. The page just added is the last one.
        Tab(PageCount() - 1)->SetCreationTime(wxLongLong(1000 + age++));
    }
    Tab(0)->SetSticky(true);
    modified->SetModified(true);

    // Fewer closable tabs than the maximum: nothing closes.
    EXPECT_TRUE(m_top->CloseOldestTab(4));
    EXPECT_TRUE(g_closeCalls.empty());

    // Three tabs with a maximum of three, so one must go. The sticky tab at 1000 is passed over,
    // and of the other two the clean one at 1002 is chosen although the modified one at 1001 is
    // older.
    EXPECT_TRUE(m_top->CloseOldestTab(3));
    ASSERT_EQ(g_closeCalls.size(), 1u);
    EXPECT_EQ(g_closeCalls[0].document, clean);
    EXPECT_TRUE(modified->m_saveFlags.empty());

    // Only modified candidates left: the oldest is saved without a prompt, then closed.
    g_closeCalls.clear();
    // Two tabs are left with a maximum of two. The modified document is now the only one that may
    // go, so it is saved first and its closing requested after that.
    EXPECT_TRUE(m_top->CloseOldestTab(2));
    ASSERT_EQ(g_closeCalls.size(), 1u);
    EXPECT_EQ(g_closeCalls[0].document, modified);
    ASSERT_EQ(modified->m_saveFlags.size(), 1u);
    EXPECT_EQ(modified->m_saveFlags[0], tsSAVE_NO_PROMPT);
    EXPECT_EQ(PageCount(), 1);

    // Nothing but a sticky tab: nothing to close.
    g_closeCalls.clear();
    // One tab with a maximum of one would call for room, but the sticky tab may not be taken.
    // Finding no candidate is still reported as success.
    EXPECT_TRUE(m_top->CloseOldestTab(1));
    EXPECT_TRUE(g_closeCalls.empty());
}

TEST_F(ContainerWindowTest, FailedSilentSaveKeepsTheTab)
{
    MakeTop(true);
    TabDocument* modified = MakeDocument(wxT("Unsaveable"));
    Place(modified, MakeView());
    modified->SetModified(true);
    modified->m_saveAnswer = false;
    // The save fails, so closing now would lose the changes. The call reports false and the
    // manager is not asked at all.
    EXPECT_FALSE(m_top->CloseOldestTab(1));
    EXPECT_TRUE(g_closeCalls.empty());
    EXPECT_EQ(PageCount(), 1);
}

TEST_F(ContainerWindowTest, HeaderShowsTitleAndSortedTagsAboveTheContent)
{
    MakeTop(false);
    TabDocument* document = MakeDocument(wxT("Notes"));
    PanelView* view = MakeView();
    Place(document, view);
    auto* panel = wxDynamicCast(view->GetWindow(), tsViewContainerWindow);
    ASSERT_NE(panel, nullptr);
    tsHeaderWindow* header = panel->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(view->GetHeaderWindow(), header);
    EXPECT_TRUE(header->GetShowAddButton());
    EXPECT_EQ(header->GetId(), tsID_VIEW_HEADER);

    view->SetHeaderTitle(header);
    EXPECT_EQ(header->GetTitle(), wxT("Notes"));
    EXPECT_TRUE(panel->IsHeaderShown());
    // A fixed size makes the rectangles countable. The content loses 5 pixels on both sides, so
    // its width is 400 - 10 = 390. With a header 30 high, for example, it would start at y 35 and
    // be 300 - 30 - 10 = 260 high.
    panel->SetSize(400, 300);
    panel->LayoutPanel();
    const int headerHeight = header->GetHeaderHeight();
    EXPECT_GT(headerHeight, 0);
    EXPECT_EQ(header->GetRect(), wxRect(0, 0, 400, headerHeight));
    // A text control content keeps a margin of 5 pixels.
    EXPECT_EQ(panel->GetContent()->GetRect(), wxRect(5, headerHeight + 5, 390, 300 - headerHeight - 10));

    document->SetTags(Tags({"zeta", "alpha"}));
    header->ShowDocumentTags(document);
    EXPECT_TRUE(header->IsTagStripShown());
    EXPECT_EQ(header->GetTagStrip()->GetTagNames(), Tags({"alpha", "zeta"}));
    EXPECT_TRUE(header->GetTagStrip()->ShowsTag(wxT("zeta")));
    EXPECT_FALSE(header->GetTagStrip()->ShowsTag(wxT("beta")));

    panel->HideHeader();
    EXPECT_FALSE(panel->IsHeaderShown());
    // Without the header the content moves up to the margin and takes over its height: 300 - 10 =
    // 290.
    EXPECT_EQ(panel->GetContent()->GetRect(), wxRect(5, 5, 390, 290));
}

TEST_F(ContainerWindowTest, TitleEditRenamesTheDocument)
{
    MakeTop(false);
    TabDocument* document = MakeDocument(wxT("Before"));
    PanelView* view = MakeView();
    Place(document, view);
    auto* panel = wxDynamicCast(view->GetWindow(), tsViewContainerWindow);
    tsHeaderWindow* header = panel->GetHeader();
    view->SetHeaderTitle(header);

    view->BeginTitleEdit();
    ASSERT_TRUE(header->IsTitleEditing());
    EXPECT_EQ(header->GetTitleEditor()->GetValue(), wxT("Before"));
    // Changing the editor's text does not rename anything by itself; ending the edit carries the
    // value over to the document and to the header's title.
    header->GetTitleEditor()->SetValue(wxT("After"));
    view->EndTitleEdit();
    EXPECT_FALSE(header->IsTitleEditing());
    EXPECT_EQ(document->GetTitle(), wxT("After"));
    EXPECT_EQ(header->GetTitle(), wxT("After"));

    // A locked document is never edited by a click on its header.
    document->SetLocked(true);
    // Makes the header large enough for the point (20, 10), which is clicked below, to lie inside
    // it.
    header->SetSize(300, 30);
    wxUIActionSimulator sim;
    const wxPoint inside = header->ClientToScreen(wxPoint(20, 10));
    sim.MouseMove(inside);
    WaitFor([&] { return wxGetMousePosition() == inside; });
    sim.MouseClick();
    // The condition is never true, so this waits out its whole limit of 200 while events are
    // handled. That an editor does not open can only be seen after giving the click time to
    // arrive.
    WaitFor([] { return false; }, 200);
    EXPECT_FALSE(header->IsTitleEditing());

    document->SetLocked(false);
    sim.MouseMove(inside);
    sim.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return header->IsTitleEditing(); }));
    header->GetTitleEditor()->SetValue(wxT("By Enter"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, tsID_HEADER_TITLE_EDITOR);
    enter.SetEventObject(header->GetTitleEditor());
    // Sends the event of the Enter key straight to the editor. ProcessEvent returns after the
    // handlers have run, so the new title can be checked without waiting.
    header->GetTitleEditor()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(document->GetTitle(), wxT("By Enter"));
}

TEST_F(ContainerWindowTest, RemovingATagByClickAsksFirst)
{
    MakeTop(false);
    TabDocument* document = MakeDocument(wxT("Tagged"));
    PanelView* view = MakeView();
    Place(document, view);
    tsHeaderWindow* header = wxDynamicCast(view->GetWindow(), tsViewContainerWindow)->GetHeader();
    document->SetTags(Tags({"keep", "drop"}));
    header->ShowDocumentTags(document);

    // Static, because the message function below captures nothing and can still reach these two.
    // They keep their values between calls, so the answer is set before each click.
    static int answer;
    static wxString asked;
    tsProjectManager::SetMessageFunction([](const wxString& message, const wxString&, long, wxWindow*) {
        asked = message;
        return answer;
    });
    answer = wxNO;
    // The strip sorts its tags, so index 0 is "drop" although "keep" was added first. Answering No
    // must leave both tags in place; the same click with Yes removes only that one.
    header->OnTagClicked(0);
    EXPECT_EQ(asked, wxT("Remove tag drop?"));
    EXPECT_EQ(document->GetTagArray().GetCount(), 2u);
    answer = wxYES;
    header->OnTagClicked(0);
    // The message function is set for the whole program. It is reset before the ASSERT, which
    // could leave the test early and hand this lambda to the tests that follow.
    tsProjectManager::SetMessageFunction(nullptr);
    ASSERT_EQ(document->GetTagArray().GetCount(), 1u);
    EXPECT_EQ(document->GetTagArray()[0], wxT("keep"));
}

// A press and release within 2 pixels is a click, which renames; a drag of 3 pixels or more undocks the
// document into a frame where the view's panel was, moved by the drag.
TEST_F(ContainerWindowTest, DraggingTheHeaderUndocksAndAClickRenames)
{
    MakeTop(false);
    TabDocument* document = MakeDocument(wxT("Dragged"));
    PanelView* view = MakeView();
    Place(document, view);
    auto* panel = wxDynamicCast(view->GetWindow(), tsViewContainerWindow);
    tsHeaderWindow* header = panel->GetHeader();
    view->SetHeaderTitle(header);
    // The undocking is expected at the manager that Get returns. If that were not the fixture's
    // own, nothing would be recorded and the checks below would say nothing.
    ASSERT_EQ(tsProjectManager::Get(), &m_manager);
    // Hands the header its mouse events directly, without moving the real pointer. The left button
    // counts as held for the press and the motion, and as up for the release, which is what makes
    // the motion a drag.
    auto mouse = [header](wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(header);
        header->GetEventHandler()->ProcessEvent(event);
    };
    auto drag = [&mouse](int dx, int dy) {
        mouse(wxEVT_LEFT_DOWN, 20, 10);
        mouse(wxEVT_MOTION, 20 + dx, 10 + dy);
        mouse(wxEVT_LEFT_UP, 20 + dx, 10 + dy);
    };
    struct Case
    {
        int dx, dy;
        bool undocks;
    };
    // The limit is tested from both sides: (2, -2) stays within 2 pixels in both directions and is
    // a click, (3, 0) just passes it, and (0, -25) passes it upwards only.
    const Case cases[] = {{2, -2, false}, {3, 0, true}, {0, -25, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        m_manager.undocked = nullptr;
        // Taken before the drag and in screen coordinates. A panel at (100, 100) dragged by (3, 0)
        // has to be undocked at (103, 100), with its size unchanged.
        const wxRect before(panel->GetScreenPosition(), panel->GetSize());
        drag(c.dx, c.dy);
        EXPECT_EQ(c.undocks ? document : nullptr, m_manager.undocked);
        EXPECT_EQ(!c.undocks, header->IsTitleEditing());
        if (c.undocks) {
            wxRect expected = before;
            expected.Offset(c.dx, c.dy);
            EXPECT_EQ(expected, m_manager.undockedAt);
        }
        // A click leaves the title editor open. It is closed again with the old title, so that the
        // next case starts with no edit under way.
        if (header->IsTitleEditing()) {
            header->GetTitleEditor()->SetValue(wxT("Dragged"));
            header->EndTitleEdit();
        }
    }

    // With dragging switched off in the manager, a drag is a click: it renames.
    m_manager.settings[wxT("Windows/DragUndockHeaders")] = false;
    m_manager.undocked = nullptr;
    drag(0, -25);
    EXPECT_EQ(nullptr, m_manager.undocked);
    EXPECT_TRUE(header->IsTitleEditing());
    header->EndTitleEdit();
    m_manager.settings.clear();
}

// The strip drawn for each of the manager's styles and colours: what is filled, where the frame and
// the title are.
TEST_F(ContainerWindowTest, TheHeaderIsDrawnAsTheManagersStyleSays)
{
    MakeTop(false);
    TabDocument* document = MakeDocument(wxT("Look"));
    PanelView* view = MakeView();
    Place(document, view);
    tsHeaderWindow* header = wxDynamicCast(view->GetWindow(), tsViewContainerWindow)->GetHeader();
    header->SetTitle(wxT("Title"));
    const wxSize size(300, 30);
    // A colour none of the cases uses, painted over the bitmap beforehand. Where it still shows,
    // the header has drawn nothing, which is how the plain style is recognised.
    const wxColour untouched(255, 0, 255);
    const wxColour frameShadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);

    struct Drawn
    {
        wxImage image;
        wxColour At(int x, int y) const
        {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        }
        // The first column from the left holding a pixel of neither colour on a row through the title.
        int TitleStart(const wxColour& fill, const wxColour& other) const
        {
            // Columns are the outer loop, so the leftmost differing pixel wins whatever its row.
            // The margins of 5 and 6 pixels keep the frame lines at the edges from being taken for
            // the title.
            for (int x = 5; x < image.GetWidth() - 5; ++x) {
                for (int y = 6; y < image.GetHeight() - 6; ++y) {
                    const wxColour c = At(x, y);
                    if (c != fill && c != other)
                        return x;
                }
            }
            return -1;
        }
    };
    auto render = [&] {
        wxBitmap bitmap(size);
        {
            // The inner block ends the memory DC before the bitmap is converted, since a bitmap
            // should not be read while it is still selected into a DC.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(untouched));
            dc.Clear();
            header->DrawHeader(dc, size);
        }
        return Drawn{bitmap.ConvertToImage()};
    };
    // Writes style and colour to the manager's settings and then renders. The render lambda alone
    // leaves the settings as they are, which the last checks of this test need.
    auto draw = [&](int style, const wxColour& colour) {
        m_manager.settings[wxT("Windows/HeaderStyle")] = long(style);
        m_manager.settings[wxT("Windows/HeaderColour")] = colour.GetAsString(wxC2S_HTML_SYNTAX);
        return render();
    };

    const wxColour teal(140, 172, 179);
    const wxColour red(200, 0, 0);
    const struct
    {
        int style;
        wxColour colour;
        wxColour inside;
        bool framed;
        bool centred;
    } cases[] = {
        {27, teal, teal, true, true},
        {0, red, red, false, false},
        {tsHEADER_CENTRED, red, red, false, true},
        {tsHEADER_SUNKEN_FRAME, teal, teal, true, false},
        // Plain: only the title is drawn.
        {tsHEADER_PLAIN | tsHEADER_CENTRED, red, untouched, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const Drawn drawn = draw(c.style, c.colour);
        // The point (280, 15) is far enough right to miss the title in both positions, so it shows
        // the fill, or the untouched background for the plain style.
        EXPECT_EQ(c.inside, drawn.At(size.x - 20, size.y / 2));
        // The frame's left line, or the fill reaching the edge.
        EXPECT_EQ(c.framed ? frameShadow : c.inside, drawn.At(2, size.y / 2));
        // The header's background colour is skipped along with the fill, so a pixel of either is
        // not mistaken for the start of the title.
        const int start = drawn.TitleStart(c.inside, header->GetBackgroundColour());
        ASSERT_GE(start, 0) << "the title is drawn";
        // In a strip 300 wide a left-aligned title starts close to the edge, before column 20,
        // while a centred short one starts well beyond column 60. The gap between the limits
        // leaves room for different fonts.
        if (c.centred)
            EXPECT_GT(start, 60);
        else
            EXPECT_LT(start, 20);
    }

    // Without settings, or with a colour that is none: the standard look.
    const wxImage given = draw(27, teal).image;
    m_manager.settings[wxT("Windows/HeaderColour")] = wxString(wxT("no colour"));
    // Calls render, because draw would overwrite the unusable colour with a good one. Two pictures
    // of 300 by 30 pixels with three bytes per pixel are compared, 27000 bytes in all.
    EXPECT_EQ(0, std::memcmp(given.GetData(), render().image.GetData(), size_t(size.x) * size.y * 3));
    m_manager.settings.clear();
    EXPECT_EQ(0, std::memcmp(given.GetData(), render().image.GetData(), size_t(size.x) * size.y * 3));
}

} // namespace
