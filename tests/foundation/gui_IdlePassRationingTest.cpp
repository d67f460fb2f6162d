// The idle pass is left out only where nothing but the pointer moved; everything else, a wake-up
// with no event, and a change the controls' update interval held back still get their pass.
#include "foundation/qbIdlePassRationing.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/html/htmlwin.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include <memory>

using quobe::test::WaitFor;

namespace {

class CountingHtmlWindow : public wxHtmlWindow
{
public:
    explicit CountingHtmlWindow(wxWindow* parent) : wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(300, 200))
    {
    }
    void OnInternalIdle() override
    {
        ++idles;
        wxHtmlWindow::OnInternalIdle();
    }
    int idles = 0;
};

wxMouseEvent Motion(wxWindow* over, bool leftDown = false)
{
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(over);
    motion.SetLeftDown(leftDown);
    return motion;
}

class IdlePassRationingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Rationing", wxDefaultPosition, wxSize(400, 500));
        m_panel = new wxWindow(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
        m_html = new CountingHtmlWindow(m_frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_panel, 1, wxEXPAND);
        sizer->Add(m_html, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        // The frame's own showing and sizing are over before the cases start.
        WaitFor([] { return false; }, 100);
        m_rationing = std::make_unique<qbIdlePassRationing>();
        Pass();
    }
    void TearDown() override
    {
        m_rationing.reset();
        m_frame->Destroy();
        wxUpdateUIEvent::SetUpdateInterval(m_interval);
    }

    // What the application does around the toolkit's pass.
    bool Pass(bool moreRequested = false)
    {
        if (!m_rationing->BeginPass())
            return false;
        m_rationing->EndPass(moreRequested);
        return true;
    }
    // A copy each time: an event goes through the filters only once.
    void Send(const wxEvent& event)
    {
        std::unique_ptr<wxEvent> copy(event.Clone());
        m_handler.ProcessEvent(*copy);
    }

    const long m_interval = wxUpdateUIEvent::GetUpdateInterval();
    wxFrame* m_frame = nullptr;
    wxWindow* m_panel = nullptr;
    CountingHtmlWindow* m_html = nullptr;
    wxEvtHandler m_handler;
    std::unique_ptr<qbIdlePassRationing> m_rationing;
};

TEST_F(IdlePassRationingTest, OnlyThePointerCrossingAWindowAndWhatPaintsItChangeNothing)
{
    wxTimer timer;
    wxMouseEvent enter(wxEVT_ENTER_WINDOW), leave(wxEVT_LEAVE_WINDOW), wheel(wxEVT_MOUSEWHEEL);
    wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
    wxMouseEvent plain = Motion(m_panel), dragging = Motion(m_panel, true), overHtml = Motion(m_html);
    wxSetCursorEvent cursor;
    // The toolkit makes its paint events itself: one of the same type stands for each.
    wxCommandEvent paint(wxEVT_PAINT), ncPaint(wxEVT_NC_PAINT);
    wxEraseEvent erase;
    wxAuiManagerEvent render(wxEVT_AUI_RENDER), findManager(wxEVT_AUI_FIND_MANAGER);
    wxTreeEvent tip(wxEVT_TREE_ITEM_GETTOOLTIP);
    wxCommandEvent toolHelp(wxEVT_TOOL_ENTER);
    wxIdleEvent idle;
    wxUpdateUIEvent update(wxID_CUT);
    wxKeyEvent key(wxEVT_KEY_DOWN), character(wxEVT_CHAR);
    wxCommandEvent command(wxEVT_MENU, wxID_CUT);
    wxTimerEvent tick(timer);
    wxSizeEvent size;
    wxFocusEvent focus(wxEVT_SET_FOCUS);
    wxShowEvent show;
    struct Case
    {
        const char* what;
        wxEvent* event;
        bool passRuns;
    } cases[] = {
        {"idle", &idle, false},
        {"controls brought up to date", &update, false},
        {"the pointer moving", &plain, false},
        {"the pointer entering", &enter, false},
        {"the pointer leaving", &leave, false},
        {"the cursor asked for", &cursor, false},
        {"paint", &paint, false},
        {"the frame painted", &ncPaint, false},
        {"erase", &erase, false},
        {"the docking manager painting", &render, false},
        {"the docking manager asked for", &findManager, false},
        {"a tree item's tip asked for", &tip, false},
        {"a tool's help", &toolHelp, false},
        {"the pointer over an HTML view", &overHtml, false},
        {"a drag", &dragging, true},
        {"a button pressed", &down, true},
        {"a button released", &up, true},
        {"the wheel", &wheel, true},
        {"a key", &key, true},
        {"a character", &character, true},
        {"a command", &command, true},
        {"a timer", &tick, true},
        {"a size", &size, true},
        {"the focus", &focus, true},
        {"a window shown", &show, true},
    };
    for (const Case& c : cases) {
        // After the pointer alone, the event decides the next pass.
        Send(plain);
        Send(*c.event);
        EXPECT_EQ(c.passRuns, Pass()) << c.what;
    }
}

TEST_F(IdlePassRationingTest, APassRunsUnlessSomethingWasSeenAndAllOfItWasThePointer)
{
    wxMouseEvent motion = Motion(m_panel);
    wxKeyEvent key(wxEVT_CHAR);
    EXPECT_TRUE(Pass()) << "a wake-up with no event at all: something the filter cannot see";

    Send(motion);
    Send(motion);
    EXPECT_FALSE(Pass());
    EXPECT_TRUE(Pass()) << "each pass looks only at what came since the last";

    Send(motion);
    Send(key);
    Send(motion);
    EXPECT_TRUE(Pass()) << "a key among the motions";

    Send(motion);
    qbIdlePassRationing::RequestPass();
    EXPECT_TRUE(Pass()) << "a wake-up that asked for its pass";
    Send(motion);
    EXPECT_FALSE(Pass()) << "the request is used up";

    Send(key);
    EXPECT_TRUE(Pass(true));
    Send(motion);
    EXPECT_TRUE(Pass()) << "the last pass asked for more";
    Send(motion);
    EXPECT_FALSE(Pass());

    // What a pass's own handlers send counts towards the next pass.
    ASSERT_TRUE(m_rationing->BeginPass());
    Send(key);
    m_rationing->EndPass(false);
    Send(motion);
    EXPECT_TRUE(Pass()) << "an idle handler changed something";
}

TEST_F(IdlePassRationingTest, AViewThatFollowsThePointerGetsItsIdleTimeWhenThePassIsLeftOut)
{
    wxMouseEvent overHtml = Motion(m_html);
    wxMouseEvent elsewhere = Motion(m_panel);
    m_html->idles = 0;
    Send(overHtml);
    Send(overHtml);
    EXPECT_FALSE(Pass());
    EXPECT_EQ(1, m_html->idles) << "once per pass left out, however many motions";

    Send(elsewhere);
    EXPECT_FALSE(Pass());
    EXPECT_EQ(1, m_html->idles) << "the pointer was not over it since";

    // A view closed after the pointer crossed it: closing is a change, and the pass forgets it.
    Send(overHtml);
    delete m_html;
    m_html = nullptr;
    EXPECT_TRUE(Pass());
    Send(elsewhere);
    EXPECT_FALSE(Pass());
}

// The toolkit updates the controls at most once per interval: a change right after an update would
// show only at the next input, which may be nothing but the pointer.
TEST_F(IdlePassRationingTest, AChangeTooSoonAfterAnUpdateGetsALaterPassOfItsOwn)
{
    wxUpdateUIEvent::SetUpdateInterval(200);
    wxKeyEvent key(wxEVT_CHAR);
    wxMouseEvent motion = Motion(m_panel);
    // A pass that updated the controls, as the toolkit marks the end of one.
    Send(key);
    ASSERT_TRUE(Pass());
    wxUpdateUIEvent::ResetUpdateTime();

    Send(key);
    ASSERT_TRUE(Pass()) << "the key's pass, which the interval keeps from updating";
    Send(motion);
    EXPECT_FALSE(Pass()) << "the later pass is not due yet";
    wxStopWatch clock;
    bool passed = false;
    WaitFor(
        [&] {
            Send(motion);
            passed = Pass();
            return passed;
        },
        2000);
    EXPECT_TRUE(passed) << "no pass came after the change";
    EXPECT_GE(clock.Time(), 150) << "the pass came before the controls could be updated";
}

// Whether the interval has passed is all that counts: the toolkit's answer for a window also says
// whether that window takes updates at all, and a window that takes none (a dialog of a hidden
// window, or any window once only the ones that ask are updated) would bring a pass every interval.
TEST_F(IdlePassRationingTest, APassAfterTheIntervalAsksForNoLaterPass)
{
    wxUpdateUIEvent::SetUpdateInterval(50);
    const wxUpdateUIMode mode = wxUpdateUIEvent::GetMode();
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    wxKeyEvent key(wxEVT_CHAR);
    wxMouseEvent motion = Motion(m_panel);
    wxUpdateUIEvent::ResetUpdateTime();
    // Held off the loop: nothing else marks the time of an update meanwhile.
    wxMilliSleep(80);
    Send(key);
    EXPECT_TRUE(Pass()) << "the key's pass, which can update the controls";
    bool passed = false;
    WaitFor(
        [&] {
            Send(motion);
            passed = Pass();
            return passed;
        },
        400);
    wxUpdateUIEvent::SetMode(mode);
    EXPECT_FALSE(passed) << "a later pass came with nothing to show";
}

} // namespace
