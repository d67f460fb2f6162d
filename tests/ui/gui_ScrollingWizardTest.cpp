/*
 * Exercises a wizard that sizes its page area for all the pages that may come up, scrolls them
 * when the display is too small, and paints a picture strip beside them. Tests put pages of known
 * size under the wizard and either call ShowPage directly or run the wizard modally, with their
 * clicks queued into the modal loop. The first page shown settles the layout, so page sizes, links
 * and sizer entries have to be in place before it. Finishing a modeless wizard destroys it, which
 * is why the fixture holds weak references.
 */
#include "ui/wxScrollingWizard.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::WaitFor;

// A page whose content asks for a given size; its next page may depend on a
// choice, as the application's pages do, and follows every possibility while
// the wizard measures.
class SizedPage : public wxWizardPageSimple
{
public:
    SizedPage(wxScrollingWizard* wizard, const wxSize& size) : wxWizardPageSimple(wizard), m_wizard(wizard)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // A spacer and not a window, so the page starts without children. The scrolling test
        // counts on this when it expects exactly one child afterwards.
        sizer->Add(size.x, size.y);
        SetSizer(sizer);
    }

    wxWizardPage* GetNext() const override
    {
        // While measuring, the optional page hides the usual next page. The usual one is then
        // reached only if the optional page leads on to it, so a test with a detour has to link it
        // back.
        if (m_optional && (m_choose || m_wizard->IsMeasuringPages()))
            return m_optional;
        return wxWizardPageSimple::GetNext();
    }
    // A false answer keeps the wizard from moving on from this page.
    bool Validate() override { return m_valid; }

    wxScrollingWizard* m_wizard;
    wxWizardPage* m_optional = nullptr;
    bool m_choose = false;
    bool m_valid = true;
};

// One plain colour makes it possible to tell from a single pixel whether the picture or the
// background is there.
wxBitmap Solid(int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Sends the event straight to the wizard's own handler, and the handling is over when this
// returns.
void Click(wxScrollingWizard* wizard, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(wizard->FindWindow(id));
    wizard->GetEventHandler()->ProcessEvent(event);
}

// Runs the wizard modally; the steps run inside the modal loop, and the run is
// ended afterwards if they did not end it, so a fault cannot hang the tests.
bool RunModally(wxScrollingWizard* wizard, wxWizardPage* first, const std::function<void()>& steps)
{
    bool ranSteps = false;
    // Queued before the run starts, because RunWizard does not return until the modal loop ends.
    // The captured references stay good, as this function is still waiting below while the steps
    // run.
    wizard->CallAfter([&] {
        steps();
        ranSteps = true;
        if (wizard->IsModal())
            wizard->EndModal(wxID_ABORT);
    });
    const bool result = wizard->RunWizard(first);
    // Fails if the run ended without ever getting to the steps, in which case their checks would
    // have been silently left out.
    EXPECT_TRUE(ranSteps);
    return result;
}

class ScrollingWizardTest : public ::testing::Test
{
protected:
    // Creates a wizard in two stages and records it for the tear-down. A test may let the wizard
    // destroy itself, but need not clean up otherwise.
    wxScrollingWizard* MakeWizard(const wxBitmap& bitmap = wxNullBitmap, int placement = 0,
                                  long extraStyle = 0)
    {
        auto* wizard = new wxScrollingWizard;
        // The extra style has to be set before Create, since the buttons are made there and the
        // Help button depends on it.
        wizard->SetExtraStyle(wizard->GetExtraStyle() | extraStyle);
        wizard->SetSideBitmapPlacement(placement);
        EXPECT_TRUE(wizard->Create(nullptr, wxID_ANY, wxT("Wizard"), bitmap));
        m_wizards.push_back(wizard);
        return wizard;
    }

    void TearDown() override
    {
        // References to wizards that have already destroyed themselves are null and are passed
        // over.
        for (auto& wizard : m_wizards)
            if (wizard)
                wizard->Destroy();
        // Destruction is deferred, so the tear-down waits until no top-level window is left and
        // the next test starts from an empty list.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    std::vector<wxWeakRef<wxScrollingWizard>> m_wizards;
};

TEST_F(ScrollingWizardTest, ButtonsInTabOrderWithTheirLabels)
{
    wxScrollingWizard* wizard = MakeWizard(wxNullBitmap, 0, wxWIZARD_EX_HELPBUTTON);
    // The child windows are listed in the order of their creation, which is also the tab order:
    // Next comes first and Back last, whatever their places on screen.
    std::vector<int> ids;
    for (wxWindow* child : wizard->GetChildren())
        if (wxDynamicCast(child, wxButton))
            ids.push_back(child->GetId());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<int>{wxID_FORWARD, wxID_CANCEL, wxID_HELP, wxID_BACKWARD}), ids);
    EXPECT_EQ(wxT("&Next >"), wizard->FindWindow(wxID_FORWARD)->GetLabel());
    EXPECT_EQ(wxT("< &Back"), wizard->FindWindow(wxID_BACKWARD)->GetLabel());
    // The only one without a mnemonic.
    EXPECT_EQ(wxT("Cancel"), wizard->FindWindow(wxID_CANCEL)->GetLabel());
    EXPECT_EQ(nullptr, wizard->GetSideBitmapControl());

    wxScrollingWizard* plain = MakeWizard();
    EXPECT_EQ(nullptr, plain->FindWindow(wxID_HELP));
}

TEST_F(ScrollingWizardTest, NextBecomesFinishOnTheLastPage)
{
    wxScrollingWizard* wizard = MakeWizard();
    auto* only = new SizedPage(wizard, wxSize(50, 50));
    ASSERT_TRUE(wizard->ShowPage(only));
    EXPECT_EQ(wxT("&Finish"), wizard->GetNextButton()->GetLabel());
    EXPECT_FALSE(wizard->GetBackButton()->IsEnabled());

    wxScrollingWizard* chained = MakeWizard();
    auto* first = new SizedPage(chained, wxSize(50, 50));
    auto* second = new SizedPage(chained, wxSize(50, 50));
    // Chain sets the links in both directions, so the second page has a way back and its Back
    // button is enabled.
    wxWizardPageSimple::Chain(first, second);
    ASSERT_TRUE(chained->ShowPage(first));
    EXPECT_EQ(wxT("&Next >"), chained->GetNextButton()->GetLabel());
    ASSERT_TRUE(chained->ShowPage(second));
    EXPECT_EQ(wxT("&Finish"), chained->GetNextButton()->GetLabel());
    EXPECT_TRUE(chained->GetBackButton()->IsEnabled());
    // The second argument is the direction; false means going back.
    ASSERT_TRUE(chained->ShowPage(first, false));
    EXPECT_EQ(wxT("&Next >"), chained->GetNextButton()->GetLabel());
    EXPECT_FALSE(chained->GetBackButton()->IsEnabled());
}

TEST_F(ScrollingWizardTest, RunToTheEndAnswersTrueCancelFalse)
{
    wxScrollingWizard* wizard = MakeWizard();
    // With no first page there is nothing to run: the answer is false at once, without a modal
    // loop.
    EXPECT_FALSE(wizard->RunWizard(nullptr));

    auto* first = new SizedPage(wizard, wxSize(50, 50));
    auto* second = new SizedPage(wizard, wxSize(50, 50));
    wxWizardPageSimple::Chain(first, second);
    // Collects the events in order. A page gives "changed" and then "shown" on arrival, and
    // "before change" when it is left. Two pages make six entries, the last from the click on
    // Finish.
    std::vector<wxEventType> seen;
    for (wxWindow* page : {static_cast<wxWindow*>(first), static_cast<wxWindow*>(second)}) {
        page->Bind(wxEVT_WIZARD_PAGE_CHANGED, [&](wxWizardEvent& e) {
            seen.push_back(e.GetEventType());
            // Lets the event travel on to the wizard after it has been noted.
            e.Skip();
        });
        page->Bind(wxEVT_SCROLLING_WIZARD_PAGE_SHOWN,
                   [&](wxWizardEvent& e) { seen.push_back(e.GetEventType()); });
        page->Bind(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE,
                   [&](wxWizardEvent& e) { seen.push_back(e.GetEventType()); });
    }
    bool finished = false;
    wizard->Bind(wxEVT_WIZARD_FINISHED, [&](wxWizardEvent& e) {
        finished = true;
        // At this point the last page has already been left, so the event names none.
        EXPECT_EQ(nullptr, e.GetPage());
        e.Skip();
    });

    EXPECT_TRUE(RunModally(wizard, first, [&] {
        EXPECT_EQ(first, wizard->GetCurrentPage());
        Click(wizard, wxID_FORWARD);
        EXPECT_EQ(second, wizard->GetCurrentPage());
        Click(wizard, wxID_FORWARD);
    }));
    EXPECT_TRUE(finished);
    EXPECT_EQ(
        (std::vector<wxEventType>{wxEVT_WIZARD_PAGE_CHANGED, wxEVT_SCROLLING_WIZARD_PAGE_SHOWN,
                                  wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, wxEVT_WIZARD_PAGE_CHANGED,
                                  wxEVT_SCROLLING_WIZARD_PAGE_SHOWN, wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE}),
        seen);

    wxScrollingWizard* cancelled = MakeWizard();
    auto* page = new SizedPage(cancelled, wxSize(50, 50));
    EXPECT_FALSE(RunModally(cancelled, page, [&] { Click(cancelled, wxID_CANCEL); }));
    EXPECT_EQ(wxID_CANCEL, cancelled->GetReturnCode());
}

// A move forward can be refused by the page's validation, by the "before change" event or by the
// "changing" event, and a cancel by its own event. The flags are raised one at a time and lowered
// again, so a page that stays put is due to the refusal being tested.
TEST_F(ScrollingWizardTest, RefusalsKeepTheCurrentPage)
{
    wxScrollingWizard* wizard = MakeWizard();
    auto* first = new SizedPage(wizard, wxSize(50, 50));
    auto* second = new SizedPage(wizard, wxSize(50, 50));
    wxWizardPageSimple::Chain(first, second);
    bool vetoChanging = false;
    bool vetoBefore = false;
    bool vetoCancel = false;
    first->Bind(wxEVT_WIZARD_PAGE_CHANGING, [&](wxWizardEvent& e) {
        if (vetoChanging)
            e.Veto();
    });
    first->Bind(wxEVT_SCROLLING_WIZARD_BEFORE_CHANGE, [&](wxWizardEvent& e) {
        EXPECT_TRUE(e.GetDirection());
        if (vetoBefore)
            e.Veto();
    });
    first->Bind(wxEVT_WIZARD_CANCEL, [&](wxWizardEvent& e) {
        if (vetoCancel)
            e.Veto();
    });

    EXPECT_FALSE(RunModally(wizard, first, [&] {
        first->m_valid = false;
        Click(wizard, wxID_FORWARD);
        EXPECT_EQ(first, wizard->GetCurrentPage());
        first->m_valid = true;

        vetoBefore = true;
        Click(wizard, wxID_FORWARD);
        EXPECT_EQ(first, wizard->GetCurrentPage());
        vetoBefore = false;

        vetoChanging = true;
        Click(wizard, wxID_FORWARD);
        EXPECT_EQ(first, wizard->GetCurrentPage());
        // Staying the current page is not enough; a refused change must not leave it hidden.
        EXPECT_TRUE(first->IsShown());
        vetoChanging = false;

        vetoCancel = true;
        Click(wizard, wxID_CANCEL);
        EXPECT_TRUE(wizard->IsModal());
        vetoCancel = false;

        Click(wizard, wxID_FORWARD);
        EXPECT_EQ(second, wizard->GetCurrentPage());
        // The veto handler is bound to the first page, so nothing on the second one holds back
        // this cancel. It ends the modal loop, and the run answers false.
        Click(wizard, wxID_CANCEL);
        EXPECT_FALSE(wizard->IsModal());
    }));
}

TEST_F(ScrollingWizardTest, ModelessWizardDestroysItselfWhenFinished)
{
    wxScrollingWizard* wizard = MakeWizard();
    wxWeakRef<wxScrollingWizard> ref(wizard);
    auto* page = new SizedPage(wizard, wxSize(50, 50));
    wizard->GetPageAreaSizer()->Add(page);
    ASSERT_TRUE(wizard->ShowPage(page));
    wizard->Show();
    // The page is the only one, so Next acts as Finish here.
    Click(wizard, wxID_FORWARD);
    EXPECT_EQ(wxID_OK, wizard->GetReturnCode());
    // The return code could still be read above because the deletion is deferred. Once this wait
    // succeeds the plain pointer is dangling, and only the weak reference may be used.
    EXPECT_TRUE(WaitFor([&] { return !ref; }));
}

// Measuring goes from first to chosen to usual, although the choice has not been made. The widths
// 100, 120 and 300 give 300, and the heights 80, 400 and 60 give 400, so the area takes its two
// measures from different pages.
TEST_F(ScrollingWizardTest, PageAreaIsAsLargeAsEveryPageThatCanBeShown)
{
    wxScrollingWizard* wizard = MakeWizard();
    auto* first = new SizedPage(wizard, wxSize(100, 80));
    auto* usual = new SizedPage(wizard, wxSize(300, 60));
    auto* chosen = new SizedPage(wizard, wxSize(120, 400));
    // The chosen page is a detour that rejoins the usual path.
    wxWizardPageSimple::Chain(first, usual);
    chosen->SetNext(usual);
    first->m_optional = chosen;
    // Only the first page goes into the sizer; the others are followed.
    wizard->GetPageAreaSizer()->Add(first);

    const wxSize pageSize = wizard->GetPageSize();
    EXPECT_GE(pageSize.x, 300);
    EXPECT_GE(pageSize.y, 400);
    // The flag must be down again after measuring, or pages would go on offering the optional page
    // as if it had been chosen.
    EXPECT_FALSE(wizard->IsMeasuringPages());

    ASSERT_TRUE(wizard->ShowPage(first));
    EXPECT_TRUE(wizard->HasStarted());
    EXPECT_TRUE(wizard->IsAdaptationDone());
    // The first page asks for just 100 by 80 but is stretched to the common area.
    EXPECT_GE(first->GetSize().x, 300);
    EXPECT_GE(first->GetSize().y, 400);
    EXPECT_FALSE(usual->IsShown());
    EXPECT_FALSE(chosen->IsShown());

    // Settings that shape the first layout are ignored once it is done.
    wizard->SetPageSize(wxSize(2000, 2000));
    wizard->FitToPage(first);
    EXPECT_EQ(pageSize, wizard->GetPageSize());
}

// Following the links from a leads to b and back to a, so the walk has to stop at a page already
// seen. The result takes 310 from one page and 320 from the other, which shows that both were
// visited.
TEST_F(ScrollingWizardTest, FitToPageAndMeasuringSurviveLoopingPages)
{
    wxScrollingWizard* wizard = MakeWizard();
    auto* a = new SizedPage(wizard, wxSize(310, 20));
    auto* b = new SizedPage(wizard, wxSize(20, 320));
    a->SetNext(b);
    b->SetNext(a);
    wizard->FitToPage(a);
    EXPECT_GE(wizard->GetPageSize().x, 310);
    EXPECT_GE(wizard->GetPageSize().y, 320);
    wizard->GetPageAreaSizer()->Add(a);
    EXPECT_GE(wizard->GetPageSize().y, 320);
    ASSERT_TRUE(wizard->ShowPage(a));
}

TEST_F(ScrollingWizardTest, TallPagesScrollAndTheWizardFitsTheDisplay)
{
    wxScrollingWizard* wizard = MakeWizard();
    const wxRect display = wxDisplay(0u).GetClientArea();
    // 500 pixels more than the display offers, so this page cannot fit without scrolling.
    auto* first = new SizedPage(wizard, wxSize(200, display.height + 500));
    auto* second = new SizedPage(wizard, wxSize(200, 100));
    wxWizardPageSimple::Chain(first, second);
    wizard->GetPageAreaSizer()->Add(first);
    wizard->GetPageAreaSizer()->Add(second);

    ASSERT_TRUE(wizard->ShowPage(first));
    EXPECT_TRUE(wizard->IsAdaptationDone());
    EXPECT_LE(wizard->GetSize().y, display.height);
    // Both pages are wrapped at the first showing, including the second one, which would have
    // fitted.
    for (SizedPage* page : {first, second}) {
        ASSERT_EQ(1u, page->GetChildren().size());
        auto* scrolled = wxDynamicCast(page->GetChildren().front(), wxScrolledWindow);
        ASSERT_TRUE(scrolled);
        int x = 0;
        int y = 0;
        scrolled->GetScrollPixelsPerUnit(&x, &y);
        EXPECT_EQ(10, y);
    }
    // Done once: showing the next page adapts nothing again.
    ASSERT_TRUE(wizard->ShowPage(second));
    EXPECT_EQ(1u, second->GetChildren().size());
}

TEST_F(ScrollingWizardTest, SideBitmapIsStretchedAndSitsAtTheBottomOfAWhiteStrip)
{
    wxScrollingWizard* wizard =
        MakeWizard(Solid(40, 30, *wxRED), wxWIZARD_VALIGN_BOTTOM | wxWIZARD_HALIGN_CENTRE);
    auto* page = new SizedPage(wizard, wxSize(200, 300));
    wizard->GetPageAreaSizer()->Add(page);
    ASSERT_TRUE(wizard->ShowPage(page));

    const wxImage shown = wizard->GetSideBitmapControl()->GetBitmap().ConvertToImage();
    EXPECT_EQ(wizard->GetSideBitmapMinWidth(), shown.GetWidth());
    // The picture is built to fill the strip, so its height follows the page area and not the 30
    // pixels of the original.
    EXPECT_EQ(wizard->GetPageAreaSizer()->GetSize().y, shown.GetHeight());
    // 40 by 30 stretched to the minimum width keeps its proportions.
    const int pictureHeight = (30 * shown.GetWidth() + 20) / 40;
    // For example, a width of 100 gives (30 * 100 + 20) / 40 = 75 rows, the added 20 rounding to
    // the nearest. At the bottom of the strip the last row must be red, while (5, 5) near the top
    // is still background.
    const int lastRow = shown.GetHeight() - 1;
    EXPECT_EQ(wxColour(255, 255, 255),
              wxColour(shown.GetRed(5, 5), shown.GetGreen(5, 5), shown.GetBlue(5, 5)));
    EXPECT_EQ(wxColour(255, 0, 0),
              wxColour(shown.GetRed(2, lastRow), shown.GetGreen(2, lastRow), shown.GetBlue(2, lastRow)));
    // With 300 rows and a picture of 75, the picture fills rows 225 to 299. Row 224 would be the
    // first white one, and 223 is tested, which leaves one row for a difference in rounding.
    const int above = lastRow - pictureHeight - 1;
    EXPECT_EQ(wxColour(255, 255, 255),
              wxColour(shown.GetRed(2, above), shown.GetGreen(2, above), shown.GetBlue(2, above)));
}

TEST_F(ScrollingWizardTest, PagesOwnSideBitmapIsBuiltToo)
{
    wxScrollingWizard* wizard = MakeWizard(Solid(40, 30, *wxRED), wxWIZARD_VALIGN_TOP | wxWIZARD_HALIGN_LEFT);
    auto* first = new SizedPage(wizard, wxSize(200, 300));
    // The constructor already links back to the first page, so only the forward link is missing
    // and is set next.
    auto* second = new wxWizardPageSimple(wizard, first, nullptr, Solid(20, 20, *wxBLUE));
    first->SetNext(second);
    wizard->GetPageAreaSizer()->Add(first);
    wizard->GetPageAreaSizer()->Add(second);
    ASSERT_TRUE(wizard->ShowPage(first));
    const wxSize built = wizard->GetSideBitmapControl()->GetBitmap().GetSize();

    ASSERT_TRUE(wizard->ShowPage(second));
    const wxImage shown = wizard->GetSideBitmapControl()->GetBitmap().ConvertToImage();
    // The page's own picture is 20 by 20, yet it has to come out at the size built for the
    // wizard's. Placed top left, it covers pixel (1, 1).
    EXPECT_EQ(built, shown.GetSize());
    EXPECT_EQ(wxColour(0, 0, 255), wxColour(shown.GetRed(1, 1), shown.GetGreen(1, 1), shown.GetBlue(1, 1)));
}

TEST_F(ScrollingWizardTest, TiledSideBitmapRepeatsFromTheCorner)
{
    wxImage pattern(10, 10);
    pattern.SetRGB(wxRect(0, 0, 10, 10), 0, 128, 0);
    // The lower right quarter of the tile is blue. A strip position is checked by its remainder:
    // (17, 27) falls on (7, 7), which is blue, and (10, 0) on the green corner. The point (100,
    // 30) also needs the strip to be more than 100 pixels wide.
    pattern.SetRGB(wxRect(5, 5, 5, 5), 0, 0, 255);
    wxScrollingWizard* wizard = MakeWizard(wxBitmap(pattern), wxWIZARD_TILE);
    auto* page = new SizedPage(wizard, wxSize(100, 100));
    wizard->GetPageAreaSizer()->Add(page);
    ASSERT_TRUE(wizard->ShowPage(page));
    const wxImage shown = wizard->GetSideBitmapControl()->GetBitmap().ConvertToImage();
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(10, 0), wxPoint(0, 20), wxPoint(100, 30)})
        EXPECT_EQ(128, shown.GetGreen(p.x, p.y)) << p.x << "," << p.y;
    for (const wxPoint& p : {wxPoint(7, 7), wxPoint(17, 27)})
        EXPECT_EQ(255, shown.GetBlue(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(ScrollingWizardTest, WithoutPlacementThePagesBitmapIsShownAsItIs)
{
    const wxBitmap side = Solid(30, 40, *wxRED);
    wxScrollingWizard* wizard = MakeWizard(side);
    auto* page = new SizedPage(wizard, wxSize(100, 100));
    ASSERT_TRUE(wizard->ShowPage(page));
    EXPECT_EQ(wxSize(30, 40), wizard->GetSideBitmapControl()->GetBitmap().GetSize());
    // With no placement set there is nothing to fit, so the call declines and answers false.
    EXPECT_FALSE(wizard->FitSideBitmap(const_cast<wxBitmap&>(side)));
    // The page area is at least as tall as the side bitmap.
    EXPECT_GE(wizard->GetPageSize().y, 40);
}

} // namespace
