/*
 * Puts a page book that has no tabs of its own through selecting, adding, removing, laying out and
 * keyboard navigation. The fixture shows a frame with the book in it and makes three panels that
 * the tests add as pages; handlers on the book record the notebook events and can veto one target
 * page. Tests compare that record with the expected events and check the selection and the visible
 * page next to it. AddAll clears the record, so what is found afterwards comes from the test's own
 * steps.
 */
#include "ui/wxExternalControllerBook.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <tuple>
#include <vector>

namespace {

using quobe::test::WaitFor;

// (event type, selection, old selection)
using PageEvent = std::tuple<wxEventType, int, int>;

class ExternalControllerBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Book"), wxDefaultPosition, wxSize(400, 300));
        m_book = new wxExternalControllerBook(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
            m_events.emplace_back(event.GetEventType(), event.GetSelection(), event.GetOldSelection());
            // Checked inside the handler, as the event is gone once the call returns.
            EXPECT_EQ(m_book, event.GetEventObject());
            EXPECT_EQ(m_book->GetId(), event.GetId());
            if (event.GetSelection() == m_veto)
                event.Veto();
        });
        m_book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            m_events.emplace_back(event.GetEventType(), event.GetSelection(), event.GetOldSelection());
        });
        // The panels are children of the book but not yet pages; a test has to add them.
        for (int i = 0; i < 3; ++i)
            m_pages.push_back(new wxPanel(m_book));
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
    }

    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy() on a frame is carried out later, so this waits until it is really gone and
        // cannot disturb the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Page 0 is selected unless the caller says otherwise. The events this sends are dropped at
    // the end.
    void AddAll(bool selectFirst = true)
    {
        ASSERT_TRUE(m_book->AddPage(m_pages[0], wxT("zero"), selectFirst));
        ASSERT_TRUE(m_book->AddPage(m_pages[1], wxT("one")));
        ASSERT_TRUE(m_book->AddPage(m_pages[2], wxT("two")));
        m_events.clear();
    }

    // Exactly the selected page is shown.
    void ExpectShown(int index)
    {
        // IsShown() asks for the page's own flag, so the result does not depend on the state of
        // the frame.
        for (size_t i = 0; i < m_book->GetPageCount(); ++i)
            EXPECT_EQ(static_cast<int>(i) == index, m_book->GetPage(i)->IsShown()) << "page " << i;
    }

    static PageEvent Changing(int selection, int old)
    {
        return {wxEVT_NOTEBOOK_PAGE_CHANGING, selection, old};
    }
    static PageEvent Changed(int selection, int old) { return {wxEVT_NOTEBOOK_PAGE_CHANGED, selection, old}; }

    wxFrame* m_frame = nullptr;
    wxExternalControllerBook* m_book = nullptr;
    std::vector<wxWindow*> m_pages;
    std::vector<PageEvent> m_events;
    // Neither a page index nor the -1 for no selection, so by default nothing is vetoed.
    int m_veto = -2;
};

// SetSelection sends a changing and a changed event, while ChangeSelection switches silently. Both
// return the selection from before the call: with page 0 selected, SetSelection(1) gives 0.
TEST_F(ExternalControllerBookTest, SelectingSendsNotebookEventsChangingDoesNot)
{
    EXPECT_EQ(-1, m_book->GetSelection());
    ASSERT_TRUE(m_book->AddPage(m_pages[0], wxT("zero"), true));
    EXPECT_EQ((std::vector<PageEvent>{Changing(0, -1), Changed(0, -1)}), m_events);
    m_events.clear();

    // Added without select: hidden, selection kept.
    ASSERT_TRUE(m_book->AddPage(m_pages[1], wxT("one")));
    ASSERT_TRUE(m_book->AddPage(m_pages[2], wxT("two")));
    EXPECT_EQ(0, m_book->GetSelection());
    ExpectShown(0);
    EXPECT_TRUE(m_events.empty());

    EXPECT_EQ(0, m_book->SetSelection(1));
    EXPECT_EQ((std::vector<PageEvent>{Changing(1, 0), Changed(1, 0)}), m_events);
    EXPECT_EQ(m_pages[1], m_book->GetCurrentPage());
    ExpectShown(1);
    m_events.clear();

    EXPECT_EQ(1, m_book->ChangeSelection(2));
    EXPECT_EQ(2, m_book->GetSelection());
    ExpectShown(2);
    // Selecting the selected page, or one that does not exist, changes nothing.
    EXPECT_EQ(2, m_book->SetSelection(2));
    // The valid indexes are 0 to 2. An index past them gives -1, while the selection stays where
    // it was.
    EXPECT_EQ(-1, m_book->SetSelection(3));
    EXPECT_EQ(2, m_book->GetSelection());
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ExternalControllerBookTest, VetoKeepsTheOldPage)
{
    AddAll();
    m_veto = 1;
    // The return value is 0 with or without the veto, since it is the old selection. The selection
    // and the missing changed event are what show that the switch was stopped.
    EXPECT_EQ(0, m_book->SetSelection(1));
    EXPECT_EQ(0, m_book->GetSelection());
    ExpectShown(0);
    EXPECT_EQ((std::vector<PageEvent>{Changing(1, 0)}), m_events);

    // The veto applies to events only.
    EXPECT_EQ(0, m_book->ChangeSelection(1));
    EXPECT_EQ(1, m_book->GetSelection());
}

TEST_F(ExternalControllerBookTest, RemovingTheSelectedPageSelectsTheFirst)
{
    AddAll();
    m_book->ChangeSelection(1);
    // The weak reference turns null when the window is destroyed, so it shows that RemovePage
    // leaves the window alive.
    wxWeakRef<wxWindow> removed(m_pages[1]);
    EXPECT_TRUE(m_book->RemovePage(1));
    EXPECT_EQ(2u, m_book->GetPageCount());
    EXPECT_EQ(0, m_book->GetSelection());
    // The old selection is -1, not 1: the removed page is already forgotten when page 0 gets
    // selected.
    EXPECT_EQ((std::vector<PageEvent>{Changing(0, -1), Changed(0, -1)}), m_events);
    ExpectShown(0);
    // The window is the caller's now, and no longer covers the book.
    ASSERT_TRUE(removed);
    EXPECT_FALSE(removed->IsShown());
    EXPECT_EQ(-1, m_book->FindPage(removed.get()));
    // RemovePage hands the window back, so the caller has to destroy it.
    removed->Destroy();

    m_events.clear();
    wxWeakRef<wxWindow> deleted(m_pages[0]);
    // The pages left are the old 0 and 2. Deleting the first moves the other to index 0 and
    // selects it.
    EXPECT_TRUE(m_book->DeletePage(0));
    EXPECT_EQ(0, m_book->GetSelection());
    EXPECT_EQ(m_pages[2], m_book->GetCurrentPage());
    // The window may be destroyed a little later than the page is taken out, so the test waits for
    // it.
    EXPECT_TRUE(WaitFor([&] { return !deleted; }));

    EXPECT_TRUE(m_book->DeletePage(0));
    EXPECT_EQ(0u, m_book->GetPageCount());
    EXPECT_EQ(-1, m_book->GetSelection());
    EXPECT_FALSE(m_book->RemovePage(0));
    EXPECT_FALSE(m_book->DeletePage(0));
}

// The selection belongs to the page, not to the index. With page 2 selected, removing page 0 moves
// it to 1, and putting a page back at 0 moves it to 2 again. The visible page stays the same, so
// no events are sent.
TEST_F(ExternalControllerBookTest, SelectionFollowsItsPageWhenOthersComeAndGo)
{
    AddAll();
    m_book->ChangeSelection(2);
    EXPECT_TRUE(m_book->RemovePage(0));
    EXPECT_EQ(1, m_book->GetSelection());
    EXPECT_EQ(m_pages[2], m_book->GetCurrentPage());

    EXPECT_TRUE(m_book->InsertPage(0, m_pages[0], wxT("zero")));
    EXPECT_EQ(2, m_book->GetSelection());
    EXPECT_EQ(m_pages[2], m_book->GetCurrentPage());
    ExpectShown(2);
    EXPECT_TRUE(m_events.empty());

    // Inserted after the selection: unchanged.
    auto* extra = new wxPanel(m_book);
    // An index equal to the page count is allowed and appends the page.
    EXPECT_TRUE(m_book->InsertPage(3, extra, wxT("three")));
    EXPECT_EQ(2, m_book->GetSelection());

    // With four pages 5 lies past the end, so the page is refused, as is a null window; the count
    // stays at 4. The refused panel is still a child of the book and goes away with it.
    EXPECT_FALSE(m_book->InsertPage(5, new wxPanel(m_book), wxT("beyond")));
    EXPECT_FALSE(m_book->InsertPage(0, nullptr, wxT("none")));
    EXPECT_EQ(4u, m_book->GetPageCount());
}

TEST_F(ExternalControllerBookTest, PagesAreFoundByTextAndWindow)
{
    AddAll();
    // Gives pages 1 and 3 the same text. The search returns the first match, so 3 is found only
    // after page 1 is renamed.
    m_book->AddPage(new wxPanel(m_book), wxT("one"));
    EXPECT_EQ(1, m_book->FindPage(wxString(wxT("one"))));
    EXPECT_EQ(-1, m_book->FindPage(wxString(wxT("One"))));
    EXPECT_EQ(2, m_book->FindPage(m_pages[2]));
    EXPECT_EQ(-1, m_book->FindPage(m_frame));

    EXPECT_TRUE(m_book->SetPageText(1, wxT("uno")));
    EXPECT_EQ(wxT("uno"), m_book->GetPageText(1));
    EXPECT_EQ(3, m_book->FindPage(wxString(wxT("one"))));
    EXPECT_FALSE(m_book->SetPageText(9, wxT("x")));
    EXPECT_EQ(wxString(), m_book->GetPageText(9));

    for (const wxPoint& point : {wxPoint(0, 0), wxPoint(10, 10), wxPoint(-5, 500)}) {
        long flags = 0;
        // Without tabs there is nothing to hit, so even points inside the book give no page. The
        // flags must still be filled in.
        EXPECT_EQ(-1, m_book->HitTest(point, &flags));
        EXPECT_EQ(wxBK_HITTEST_NOWHERE, flags);
    }
}

TEST_F(ExternalControllerBookTest, DeleteAllPagesLeavesAnEmptyBook)
{
    AddAll();
    // Taken before the pages are deleted, as the plain pointers cannot tell afterwards whether the
    // windows still exist.
    std::vector<wxWeakRef<wxWindow>> pages(m_pages.begin(), m_pages.end());
    EXPECT_TRUE(m_book->DeleteAllPages());
    EXPECT_EQ(0u, m_book->GetPageCount());
    EXPECT_EQ(-1, m_book->GetSelection());
    EXPECT_EQ(nullptr, m_book->GetCurrentPage());
    EXPECT_EQ(-1, m_book->FindPage(wxString(wxT("zero"))));
    EXPECT_TRUE(WaitFor([&] { return !pages[0] && !pages[1] && !pages[2]; }));

    // Usable again afterwards.
    auto* page = new wxPanel(m_book);
    EXPECT_TRUE(m_book->AddPage(page, wxT("new"), true));
    EXPECT_EQ(0, m_book->GetSelection());
    EXPECT_EQ(wxT("new"), m_book->GetPageText(0));
}

// The spacer in the sizer is the page's only content, so the page's best size is exactly the given
// size.
wxPanel* PageOfBestSize(wxWindow* parent, const wxSize& size)
{
    auto* page = new wxPanel(parent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(size.x, size.y);
    page->SetSizer(sizer);
    return page;
}

// Hidden pages are resized along with the selected one, so they already fit when they are
// selected. The top line takes 2 pixels of height: 200 leaves 198 for the pages, and a page of 50
// needs a book of 52.
TEST_F(ExternalControllerBookTest, PagesFillThePageAreaBelowTheTopLine)
{
    AddAll();
    m_book->SetSize(300, 200);
    EXPECT_EQ(wxRect(0, 0, 300, 200), m_pages[0]->GetRect());
    EXPECT_EQ(wxRect(0, 0, 300, 200), m_pages[2]->GetRect());

    m_book->SetShowTopLine(true);
    EXPECT_EQ(wxRect(0, 2, 300, 198), m_book->GetPageRect());
    EXPECT_EQ(wxRect(0, 2, 300, 198), m_pages[1]->GetRect());
    m_book->SetSize(250, 150);
    EXPECT_EQ(wxRect(0, 2, 250, 148), m_pages[0]->GetRect());

    EXPECT_EQ(wxSize(100, 52), m_book->CalcSizeFromPage(wxSize(100, 50)));
    m_book->SetPageSize(wxSize(100, 50));
    EXPECT_EQ(wxSize(100, 52), m_book->GetClientSize());
    EXPECT_EQ(wxSize(100, 50), m_pages[0]->GetSize());
    m_book->SetShowTopLine(false);
    EXPECT_EQ(wxSize(100, 50), m_book->CalcSizeFromPage(wxSize(100, 50)));
}

TEST_F(ExternalControllerBookTest, BestSizeCoversEveryPageOrTheSelectedOne)
{
    // The size given at creation is a lower bound that would hide the pages' own.
    m_book->SetMinSize(wxDefaultSize);
    m_book->AddPage(PageOfBestSize(m_book, wxSize(120, 40)), wxT("wide"), true);
    m_book->AddPage(PageOfBestSize(m_book, wxSize(60, 90)), wxT("tall"));
    // Width and height are taken apart from each other: 120 comes from the first page, 90 from the
    // second.
    EXPECT_EQ(wxSize(120, 90), m_book->GetBestSize());

    m_book->SetShowTopLine(true);
    EXPECT_EQ(wxSize(120, 92), m_book->GetBestSize());

    m_book->SetFitToSelection(true);
    // Now the selected page alone counts, 40 plus the 2 of the top line. The toolkit keeps a
    // computed best size, so the switches and the change of page must each make the book work it
    // out again.
    EXPECT_EQ(wxSize(120, 42), m_book->GetBestSize());
    m_book->SetSelection(1);
    EXPECT_EQ(wxSize(60, 92), m_book->GetBestSize());

    m_book->RemovePage(0);
    m_book->SetFitToSelection(false);
    // The wide page is still a child of the book but no longer one of its pages, so it does not
    // count any more.
    EXPECT_EQ(wxSize(60, 92), m_book->GetBestSize());
}

TEST_F(ExternalControllerBookTest, NavigationFromOutsideEntersTheSelectedPage)
{
    auto* page = new wxPanel(m_book);
    auto* field = new wxTextCtrl(page, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(field);
    page->SetSizer(sizer);
    m_book->AddPage(m_pages[0], wxT("zero"));
    m_book->AddPage(page, wxT("field"), true);
    page->Layout();

    wxNavigationKeyEvent fromParent;
    fromParent.SetDirection(true);
    fromParent.SetEventObject(m_frame);
    // The event comes from the parent, so the book has to pass the focus into the selected page,
    // where the text field is the first control that can take it.
    m_book->HandleWindowEvent(fromParent);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field; }));

    // Leaving a page goes up to the parent, which sees the book as the origin.
    wxWindow* seenFocus = nullptr;
    // The handler does not skip the event, so navigation ends here and only the reported origin is
    // recorded.
    m_frame->Bind(wxEVT_NAVIGATION_KEY,
                  [&](wxNavigationKeyEvent& event) { seenFocus = event.GetCurrentFocus(); });
    wxNavigationKeyEvent fromPage;
    fromPage.SetDirection(true);
    // With the page as origin the same event goes the other way, out of the book.
    fromPage.SetEventObject(page);
    m_book->HandleWindowEvent(fromPage);
    EXPECT_EQ(m_book, seenFocus);
}

} // namespace
