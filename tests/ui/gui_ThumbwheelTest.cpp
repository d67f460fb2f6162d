// The thumb wheel: a line event for each line rotation turned (reversed when asked), the keys' page,
// top and bottom events, and the turning after a flick, which friction slows until the wheel stops.
#include "ui/wxThumbwheel.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <string>
#include <vector>

namespace {

using quobe::test::WaitFor;

class ThumbwheelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Wheel");
        m_wheel = new wxThumbwheel(m_frame, wxID_ANY);
        const std::pair<wxEventTypeTag<wxScrollEvent>, const char*> kinds[] = {
            {wxEVT_SCROLL_LINEUP, "up"},     {wxEVT_SCROLL_LINEDOWN, "down"}, {wxEVT_SCROLL_PAGEUP, "page up"},
            {wxEVT_SCROLL_PAGEDOWN, "page down"}, {wxEVT_SCROLL_TOP, "top"}, {wxEVT_SCROLL_BOTTOM, "bottom"}};
        for (const auto& [type, name] : kinds) {
            const std::string shown = name;
            m_wheel->Bind(type, [this, shown](wxScrollEvent&) { m_events.push_back(shown); });
        }
    }
    void TearDown() override
    {
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    void Key(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(m_wheel);
        m_wheel->GetEventHandler()->ProcessEvent(key);
    }

    wxFrame* m_frame = nullptr;
    wxThumbwheel* m_wheel = nullptr;
    std::vector<std::string> m_events;
};

using Events = std::vector<std::string>;

TEST_F(ThumbwheelTest, TurningSendsALineForEachLineRotation)
{
    EXPECT_EQ(40, m_wheel->GetNotchCount());
    EXPECT_EQ(2, m_wheel->GetNotchLineWidth());
    EXPECT_EQ(0.0, m_wheel->GetSpeed());
    EXPECT_EQ(5, m_wheel->GetFriction());
    m_wheel->Rotate(15);
    EXPECT_TRUE(m_events.empty()) << "less than a line";
    m_wheel->Rotate(30);
    EXPECT_EQ((Events{"down", "down"}), m_events) << "45 degrees in all: two lines of 20";
    m_events.clear();
    m_wheel->Rotate(-30);
    EXPECT_EQ((Events{"up"}), m_events) << "back from 5 past the second line";
    m_events.clear();
    // Reversed: the 5 degrees turned back before count against the next 40.
    m_wheel->SetReverseDirection(true);
    m_wheel->Rotate(40);
    EXPECT_EQ((Events{"up"}), m_events);
}

TEST_F(ThumbwheelTest, KeysSendLinesPagesTopAndBottom)
{
    for (int code : {WXK_DOWN, WXK_UP, WXK_PAGEDOWN, WXK_PAGEUP, WXK_HOME, WXK_END})
        Key(code);
    EXPECT_EQ((Events{"down", "up", "page down", "page up", "top", "bottom"}), m_events);
}

TEST_F(ThumbwheelTest, FrictionSlowsTheWheelUntilItStops)
{
    const struct
    {
        int friction;
        double speedAfterASecond;
        bool running;
    } cases[] = {
        {0, 60.0, true},                 // keeps its speed
        {5, 60 * 0.5987, true},          // a twentieth of its speed off each tenth of a second
        {9, 60 * 0.3894, true},          // nine hundredths each tenth
        {10, 0.0, false},                // stops at once
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.friction);
        m_wheel->SetFriction(each.friction);
        m_wheel->SetSpeed(60);
        m_wheel->Start();
        ASSERT_TRUE(m_wheel->IsRunning());
        // Ten steps of a tenth of a second, as the timer would make them.
        for (int i = 0; i < 10; ++i)
            m_wheel->Advance(0.1);
        EXPECT_NEAR(each.speedAfterASecond, m_wheel->GetSpeed(), 0.05);
        EXPECT_EQ(each.running, m_wheel->IsRunning());
        m_wheel->Stop();
    }
    // Slowing never ends above zero: at least 10 degrees a second come off.
    m_wheel->SetFriction(1);
    m_wheel->SetSpeed(5);
    m_wheel->Start();
    m_wheel->Advance(0.6);
    EXPECT_EQ(0.0, m_wheel->GetSpeed());
    EXPECT_FALSE(m_wheel->IsRunning());
}

TEST_F(ThumbwheelTest, ATurningWheelSendsLinesAsItGoes)
{
    m_wheel->SetFriction(0);
    m_wheel->SetSpeed(-100);
    m_wheel->Start();
    m_wheel->Advance(0.5);
    EXPECT_EQ((Events{"up", "up"}), m_events) << "50 degrees upwards";
    EXPECT_TRUE(WaitFor([&] { return m_events.size() > 2; })) << "the timer turns it on";
}

} // namespace
