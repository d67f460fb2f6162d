// The linear dial: segments laid out in proportion with what truncation loses given to the first ones,
// a plain bar when the control is too short, hit testing, and which gestures send a selection and
// move the marker.
#include "ui/wxLinearDial.h"
#include "foundation/DisplayScaling.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <utility>
#include <vector>

namespace {

using quobe::test::WaitFor;

// Holds one dial in a frame and records each selection it sends. Input is made up by the helpers
// and processed at once, so a test can check the dial right after each call.
class LinearDialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Dial");
        m_dial = new wxLinearDial(m_frame, wxID_ANY, wxDefaultPosition, wxSize(25, 200), wxBORDER_NONE | wxWANTS_CHARS);
        // The expected positions below are worked out from a height of 200, so the size is set
        // again after creation.
        m_dial->SetSize(wxSize(25, 200));
        m_dial->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
            // Stored as segment index first, then the offset within that segment's weight.
            m_sent.emplace_back(event.GetInt(), static_cast<int>(event.GetExtraLong()));
        });
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy only schedules a top-level window for deletion, so this waits until it is gone
        // and the next test starts with none.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Labels each segment with its index, which is what the search for "1" relies on, and lays out
    // once after the last segment is added.
    void AddWeights(const std::vector<int>& weights)
    {
        for (size_t i = 0; i < weights.size(); ++i)
            m_dial->AddSegment(wxLinearDialSegment(weights[i], wxString::Format("%d", static_cast<int>(i))));
        m_dial->LayoutSegments();
    }
    void Mouse(wxEventType type, int y, bool leftDown = false, int rotation = 0)
    {
        wxMouseEvent event(type);
        event.m_x = 5;
        event.m_y = y;
        event.m_leftDown = leftDown;
        event.m_wheelRotation = rotation;
        // With a delta of 120, a rotation of 120 or -120 is one notch of the wheel.
        event.m_wheelDelta = 120;
        event.SetEventObject(m_dial);
        m_dial->GetEventHandler()->ProcessEvent(event);
    }
    void Key(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(m_dial);
        m_dial->GetEventHandler()->ProcessEvent(key);
    }

    wxFrame* m_frame = nullptr;
    wxLinearDial* m_dial = nullptr;
    std::vector<std::pair<int, int>> m_sent;
};

using Sent = std::vector<std::pair<int, int>>;

TEST_F(LinearDialTest, SegmentsTakeTheirShareAndTheLastEndsAtTheMargin)
{
    ASSERT_EQ(200, m_dial->GetClientSize().y);
    AddWeights({100, 300, 50});
    ASSERT_TRUE(m_dial->IsLaidOut());
    ASSERT_TRUE(m_dial->IsProportional());
    const auto& segments = m_dial->GetSegments();
    // 200 - 2 margin - 2 gaps of 2 - 3 minimums.
    const double available = 200 - 2 - 4 - 3 * ScaleForDPI(4);
    const int truncated[] = {static_cast<int>(100 * available / 450 + ScaleForDPI(4)),
                             static_cast<int>(300 * available / 450 + ScaleForDPI(4)),
                             static_cast<int>(50 * available / 450 + ScaleForDPI(4))};
    const int lost = 200 - 2 - 4 - truncated[0] - truncated[1] - truncated[2];
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(truncated[i] + (i < lost ? 1 : 0), segments[static_cast<size_t>(i)].extent) << i;
    // With those extents the segments start at 1, 48 and 175, and the last one ends at 175 + 24 =
    // 199.
    EXPECT_EQ(1, segments[0].start);
    EXPECT_EQ(segments[0].start + segments[0].extent + 2, segments[1].start);
    EXPECT_EQ(200 - 1, segments[2].start + segments[2].extent) << "the last segment ends at the bottom margin";
    EXPECT_EQ(1, m_dial->FindSegment("1"));
    EXPECT_EQ(-1, m_dial->FindSegment("one"));
}

TEST_F(LinearDialTest, HitTestingFindsTheSegmentAndThePlaceInItsWeight)
{
    AddWeights({100, 300});
    const wxLinearDialSegment second = m_dial->GetSegment(1);
    int index = -1;
    int offset = -1;
    ASSERT_TRUE(m_dial->HitTest(wxPoint(5, second.start + second.extent / 2), index, offset));
    EXPECT_EQ(1, index);
    // The pixel offset is scaled to the weight and truncated. For an extent of 145, the middle is
    // pixel 72, and 72 * 300 / 145 gives 148.
    EXPECT_EQ(static_cast<int>(static_cast<double>(second.extent / 2) * 300 / second.extent), offset);
    ASSERT_TRUE(m_dial->HitTest(wxPoint(5, 1), index, offset));
    EXPECT_EQ(0, index);
    EXPECT_EQ(0, offset);
    // The point lies below the control, which is 200 high, so no segment may claim it.
    EXPECT_FALSE(m_dial->HitTest(wxPoint(5, 250), index, offset));
}

TEST_F(LinearDialTest, NothingToLayOutFailsEveryHit)
{
    int index = 0;
    int offset = 0;
    m_dial->LayoutSegments();
    EXPECT_FALSE(m_dial->IsLaidOut());
    EXPECT_FALSE(m_dial->HitTest(wxPoint(5, 50), index, offset));
    // There are segments now, but their weights add up to zero, so there is no total to take
    // shares of.
    AddWeights({0, 0});
    EXPECT_FALSE(m_dial->IsLaidOut()) << "only zero weights";
    EXPECT_FALSE(m_dial->HitTest(wxPoint(5, 50), index, offset));
    EXPECT_FALSE(m_dial->SetValue(2, 0)) << "an index past the segments";
}

TEST_F(LinearDialTest, ATooShortControlDividesTheColumnEvenly)
{
    m_dial->SetSize(wxSize(25, 20));
    // Ten segments would need 18 pixels of gaps and ten minimum heights, far more than the 20
    // available, so the proportional layout cannot fit.
    std::vector<int> weights(10, 100);
    AddWeights(weights);
    ASSERT_TRUE(m_dial->IsLaidOut());
    EXPECT_FALSE(m_dial->IsProportional());
    int index = -1;
    int offset = -1;
    // Inside the margins 18 pixels are left for ten segments, 1.8 each. Pixel 9 of them falls at 9
    // * 10 / 18 = 5, the start of segment 5, so the offset is 0.
    ASSERT_TRUE(m_dial->HitTest(wxPoint(5, 1 + 18 / 2), index, offset));
    EXPECT_EQ(5, index);
    EXPECT_EQ(0, offset);
    m_dial->SetShowsValue(true);
    ASSERT_TRUE(m_dial->SetValue(5, 0, false));
    EXPECT_EQ(1 + 18 * 5 / 10, m_dial->GetMarkerPosition());
}

TEST_F(LinearDialTest, AClickSendsTheChoiceAndMovesTheMarkerOnlyWhenTheValueIsShown)
{
    AddWeights({100, 100});
    EXPECT_EQ(0, m_dial->GetCurrentSegment()) << "the first segment is current before any value";
    const wxLinearDialSegment second = m_dial->GetSegment(1);
    const int y = second.start + 2;
    Mouse(wxEVT_LEFT_DOWN, y, true);
    Mouse(wxEVT_LEFT_UP, y);
    // The choice is sent whether or not the value is shown; only the marker and the current
    // segment depend on that setting.
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(1, m_sent[0].first);
    EXPECT_EQ(-1, m_dial->GetMarkerPosition()) << "without shows value the marker stays";
    EXPECT_EQ(0, m_dial->GetCurrentSegment());

    m_dial->SetShowsValue(true);
    Mouse(wxEVT_LEFT_DOWN, y, true);
    Mouse(wxEVT_LEFT_UP, y);
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ(1, m_dial->GetCurrentSegment());
    EXPECT_EQ(m_sent[1].second, m_dial->GetValueOffset());
    // The click is turned into a weight offset and back into a pixel, and rounding on the way may
    // cost one pixel.
    EXPECT_NEAR(y, m_dial->GetMarkerPosition(), 1);
}

TEST_F(LinearDialTest, ADragReportsOnlyOnRelease)
{
    m_frame->Show();
    AddWeights({100, 100, 100});
    m_dial->SetShowsValue(true);
    ASSERT_TRUE(m_dial->SetValue(0, 0));
    // Three pixels into the third segment, and far enough from the press at 5 to count as a drag.
    const int last = m_dial->GetSegment(2).start + 3;
    Mouse(wxEVT_LEFT_DOWN, 5, true);
    Mouse(wxEVT_MOTION, 6, true);
    EXPECT_EQ(0, m_dial->GetCurrentSegment()) << "a move under 3 pixels is still a press";
    Mouse(wxEVT_MOTION, last, true);
    EXPECT_EQ(2, m_dial->GetCurrentSegment()) << "the marker follows the drag";
    EXPECT_TRUE(m_sent.empty());
    Mouse(wxEVT_LEFT_UP, last);
    // The positions passed on the way were not sent, so the release accounts for the single event.
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(2, m_sent[0].first);
}

TEST_F(LinearDialTest, KeysAndTheWheelStepThroughTheSegments)
{
    AddWeights({100, 100, 100});
    Key(WXK_DOWN);
    EXPECT_TRUE(m_sent.empty()) << "keys move nothing while the value is not shown";
    m_dial->SetShowsValue(true);
    // Starts inside segment 0, so that the offset of 0 sent with each later step shows that a step
    // goes to the start of a segment.
    ASSERT_TRUE(m_dial->SetValue(0, 40));
    Key(WXK_DOWN);
    Key(WXK_END);
    Key(WXK_END);
    Key(WXK_PAGEUP);
    Key(WXK_HOME);
    Key(WXK_UP);
    Key(WXK_RETURN);
    // Down, End, Page Up and Home send one event each. The second End and the Up find no further
    // segment, and Return sends nothing.
    EXPECT_EQ(Sent({{1, 0}, {2, 0}, {1, 0}, {0, 0}}), m_sent);
    m_sent.clear();
    // A negative rotation steps down to segment 1 and a positive one back to 0; the third notch
    // has nowhere to go and sends nothing.
    Mouse(wxEVT_MOUSEWHEEL, 5, false, -120);
    Mouse(wxEVT_MOUSEWHEEL, 5, false, 120);
    Mouse(wxEVT_MOUSEWHEEL, 5, false, 120);
    EXPECT_EQ(Sent({{1, 0}, {0, 0}}), m_sent) << "nothing above the first segment";
    m_sent.clear();
    m_dial->SetReverseWheel(true);
    // The same positive notch that moved up before now moves down from segment 0 to 1.
    Mouse(wxEVT_MOUSEWHEEL, 5, false, 120);
    EXPECT_EQ(Sent({{1, 0}}), m_sent);
}

TEST_F(LinearDialTest, ClearingForgetsTheValue)
{
    AddWeights({100});
    m_dial->SetShowsValue(true);
    ASSERT_TRUE(m_dial->SetValue(0, 50));
    EXPECT_NE(-1, m_dial->GetMarkerPosition());
    // Besides the segments, this must drop the value set above, or the marker would point into a
    // segment that no longer exists.
    m_dial->ClearSegments();
    EXPECT_EQ(0, m_dial->GetSegmentCount());
    EXPECT_EQ(-1, m_dial->GetMarkerPosition());
    EXPECT_EQ(-1, m_dial->GetValueOffset());
    EXPECT_FALSE(m_dial->IsLaidOut());
}

} // namespace
