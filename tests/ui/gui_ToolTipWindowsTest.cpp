// The program's tooltip windows: shown for their time-out, hidden by Escape, closed and destroyed
// as asked, placed beside a rectangle inside their owner, and sized to their content.
#include "ui/help/ToolTipWindows.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/weakref.h>

namespace {

// Every test runs with a fresh, visible owner frame. Tips are created as its children and live on
// the heap, so a test either destroys its tip or lets the tip do so itself.
class ToolTipWindowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Owner"), wxPoint(100, 100), wxSize(600, 400));
        frame->Show();
        // Showing can complete later than the call, so the tests begin only once the frame is
        // really on screen.
        quobe::test::WaitFor([this] { return frame->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        // Destroying a top-level window only queues its deletion. Yielding lets the queue run, so
        // that no frame is left over for the next test.
        frame->Destroy();
        wxTheApp->Yield(true);
    }
    // Hands a character event straight to the window's handler. It needs no keyboard focus and is
    // handled before the call returns, so the effect can be checked on the next line.
    void Press(wxWindow* window, int key)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    wxFrame* frame = nullptr;
};

TEST_F(ToolTipWindowsTest, ATipNeverShownKeepsStillAndAShownOneRestartsItsTimeOut)
{
    auto* tip = new wxHtmlToolTip(frame);
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->GetTimer().IsRunning());
    // A minute is far longer than the test runs, so the timer can't fire between the checks.
    tip->m_timeout = 60000;
    tip->SetTipContent(wxS("<p>Hello</p>"));
    tip->ShowTip();
    EXPECT_TRUE(tip->IsShown());
    EXPECT_TRUE(tip->GetTimer().IsRunning());
    EXPECT_EQ(tip->GetTimer().GetInterval(), 60000);
    tip->ShowTip();
    EXPECT_TRUE(tip->GetTimer().IsRunning());
    tip->HideTip();
    EXPECT_FALSE(tip->IsShown());
    EXPECT_FALSE(tip->GetTimer().IsRunning());
    tip->Destroy();
}

TEST_F(ToolTipWindowsTest, EscapeHidesALetterDoesNot)
{
    auto* tip = new wxHtmlToolTip(frame);
    tip->SetTipContent(wxS("<p>Hello</p>"));
    tip->ShowTip();
    Press(tip->GetPageWindow(), 'a');
    EXPECT_TRUE(tip->IsShown());
    Press(tip->GetPageWindow(), WXK_ESCAPE);
    EXPECT_FALSE(tip->IsShown());
    tip->Destroy();
}

TEST_F(ToolTipWindowsTest, ATipThatDestroysItselfGoesOnceItsHandlingIsDone)
{
    // The weak reference turns null when the window is deleted. That is what the wait below looks
    // for, and why this test has no Destroy call.
    wxWeakRef<wxHtmlToolTip> tip(new wxHtmlToolTip(frame));
    tip->m_destroyOnHide = true;
    tip->m_timeout = 50;
    tip->SetTipContent(wxS("<p>Full Screen Mode</p>"));
    tip->ShowTip();
    EXPECT_TRUE(quobe::test::WaitFor([&tip] { return !tip; }, 5000));
}

TEST_F(ToolTipWindowsTest, AShortTextKeepsTheFullWidthALongOneIsNarrowedWithoutMoreLines)
{
    auto* tip = new wxHtmlToolTip(frame);
    tip->m_tipWidth = 300;
    tip->SetTipContent(wxS("<p>Word</p>"));
    EXPECT_EQ(tip->GetPageWindow()->GetSize().x, 300);
    tip->SetTipContent(wxS("<p>A paragraph long enough to wrap onto several lines at this width, so that the tip "
                           "can be narrowed while the number of lines stays the same.</p>"));
    // The exact width depends on the font, so only bounds are checked: at most the setting of 300,
    // yet not collapsed.
    const int narrowed = tip->GetPageWindow()->GetSize().x;
    EXPECT_LE(narrowed, 300);
    EXPECT_GT(narrowed, 40);
    EXPECT_EQ(tip->GetClientSize(), tip->GetPageWindow()->GetSize());
    // A picture wider than the setting: the content's width.
    tip->SetTipContent(wxS("<table width=500><tr><td>wide</td></tr></table>"));
    EXPECT_GE(tip->GetPageWindow()->GetSize().x, 500);
    tip->Destroy();
}

TEST_F(ToolTipWindowsTest, TheTipGoesBesideTheRectangleAndStaysInsideItsOwner)
{
    auto* tip = new wxTextToolTip(frame);
    tip->m_margin = 4;
    tip->SetSize(100, 20);
    // The window manager may move the frame, so the expected places are worked out from where it
    // really is.
    const wxRect area(frame->GetPosition(), frame->GetSize());
    // With an owner at 100,100 of 600 by 400, the first rectangle ends at x 139 and the tip starts
    // 4 further on, at 143. In the second, 688 + 4 + 100 passes the right edge at 699, so the tip
    // goes left, to 659 - 4 - 100 = 555. In the third, y is held at 100 + 400 - 20 - 1 = 479.
    const struct
    {
        const char* what;
        wxRect rect;
        wxPoint expected;
    } rows[] = {
        {"room on the right", wxRect(area.x + 10, area.y + 10, 30, 10), wxPoint(area.x + 10 + 30 - 1 + 4, area.y + 10)},
        {"at the right edge", wxRect(area.GetRight() - 40, area.y + 10, 30, 10),
         wxPoint(area.GetRight() - 40 - 4 - 100, area.y + 10)},
        {"near the bottom", wxRect(area.x + 10, area.GetBottom() - 5, 30, 10),
         wxPoint(area.x + 10 + 30 - 1 + 4, area.y + area.height - 20 - 1)},
    };
    for (const auto& row : rows) {
        tip->PositionNearRect(row.rect);
        EXPECT_EQ(tip->GetPosition(), row.expected) << row.what;
    }
    tip->Destroy();
}

TEST_F(ToolTipWindowsTest, ATextTipIsAsWideAsItsSettingAndOneLineHigh)
{
    auto* tip = new wxTextToolTip(frame);
    tip->m_tipWidth = 80;
    tip->SetTipContent(wxS("A text much longer than eighty pixels can hold"));
    EXPECT_EQ(tip->GetSize().x, 80);
    EXPECT_GT(tip->GetSize().y, 6);
    // The height follows the font, so the limits only tell one line from several.
    EXPECT_LT(tip->GetSize().y, 60);
    EXPECT_EQ(tip->GetText(), wxS("A text much longer than eighty pixels can hold"));
    EXPECT_EQ(tip->GetTextWindow()->GetName(), wxS("panel"));
    tip->Destroy();
}

} // namespace
