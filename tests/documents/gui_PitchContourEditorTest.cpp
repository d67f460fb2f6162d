// The pitch contour graph and its editor: the pixel mappings, the graph rebuilt from the text with
// the texts kept as written, targets dragged or moved by keys rewriting the text in time order,
// and the editor's buttons and preview markup.
#include "documents/qbPitchContourEditorPanel.h"
#include "richtextutils/wxPropertyEditorData.h"
#include "speech/qbPitchContourCtrl.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/spinctrl.h>

using quobe::test::WaitFor;

namespace {

// Tests the graph on its own. The listener collects in m_told the values the graph reports.
class PitchContourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Contour", wxDefaultPosition, wxSize(600, 700));
        // In a panel without a sizer the graph keeps the size it is given.
        auto* holder = new wxPanel(m_frame);
        m_graph = new qbPitchContourCtrl(holder, wxID_ANY, wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE);
        // At this size the graph area runs from x 50 to 250 and from y 30 to 230. Time 0 to 100
        // thus gets two pixels per percent, and pitch -100 to 100 gets one.
        m_graph->SetClientSize(310, 260);
        m_graph->SetChangeListener([this](const wxString& value) { m_told.Add(value); });
        m_frame->Show();
        WaitFor([this] { return m_graph->IsShownOnScreen(); });
    }
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy only schedules the deletion, so the events have to run until the frame has left
        // the list of top-level windows.
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    // The order matters: the shapes are built from the text, so the text has to be set first.
    void Show(const wxString& value)
    {
        m_graph->SetValue(value);
        m_graph->CreateShapesFromValue();
    }
    // Labels come in shape order, so joined together they also show how the graph sorted its
    // targets.
    wxArrayString Labels() const
    {
        wxArrayString labels;
        for (size_t i = 0; i < m_graph->GetShapeCount(); ++i)
            labels.Add(m_graph->GetShape(i)->GetLabel());
        return labels;
    }
    // The shape of the target at that time.
    qbPitchContourShape* At(int time) const
    {
        // The comparison uses the whole-number time, so a target written as 12.5% is found under
        // 12. The first match wins, and a time that no target has gives null.
        for (size_t i = 0; i < m_graph->GetShapeCount(); ++i)
            if (m_graph->GetShape(i)->GetTarget().GetTimeValue() == time)
                return m_graph->GetShape(i);
        return nullptr;
    }
    // Passes the key straight to the graph's handler, so neither the keyboard focus nor the event
    // queue is involved and the effect is there when Key returns.
    void Key(int code, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_shiftDown = shift;
        event.SetEventObject(m_graph);
        m_graph->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_frame = nullptr;
    qbPitchContourCtrl* m_graph = nullptr;
    wxArrayString m_told;
};

} // namespace

TEST_F(PitchContourTest, PercentagesMapToTheGraphAreaAndBack)
{
    // The pixel numbers below hold for this size alone, so a different one ends the test here.
    ASSERT_EQ(wxSize(310, 260), m_graph->GetClientSize());
    // Half of the 200-pixel width added to the left edge: 50 + 100 = 150.
    EXPECT_EQ(150, m_graph->TimeToX(50));
    EXPECT_EQ(50, m_graph->TimeToX(0));
    EXPECT_EQ(250, m_graph->TimeToX(100));
    // Pitch 0 lies in the middle of the height, 30 + 100 = 130, and y grows downwards while pitch
    // grows upwards.
    EXPECT_EQ(130, m_graph->PitchToY(0));
    EXPECT_EQ(30, m_graph->PitchToY(100));
    EXPECT_EQ(230, m_graph->PitchToY(-100));
    // 101 pixels from the left edge are 50.5 percent; the added half makes 51.
    EXPECT_EQ(51, m_graph->XToTime(151));
    EXPECT_EQ(-1, m_graph->YToPitch(131));
    // Left of the graph: a half is added before truncating toward zero.
    EXPECT_EQ(0, m_graph->XToTime(49));
    // Three pixels left of the edge are -1.5 percent, and with the half added -1. At 49 it is -0.5
    // + 0.5, which is 0.
    EXPECT_EQ(-1, m_graph->XToTime(47));
    // Truncated, with no half added: one pixel above the middle of a 300-pixel graph is still 0.
    m_graph->SetClientSize(310, 360);
    // 300 pixels now cover 200 units of pitch, so one pixel is worth about 0.67, which truncates
    // to 0.
    EXPECT_EQ(0, m_graph->YToPitch(m_graph->PitchToY(0) - 1));
}

TEST_F(PitchContourTest, TheGraphShowsTheTextsAsWrittenOrAnErrorForOtherUnits)
{
    // The last target in time is written first on purpose, to show that the shapes are sorted and
    // do not follow the text.
    Show("(100%,-20%) (0%,+20%) (12.5%,+0%)");
    EXPECT_FALSE(m_graph->GetError());
    ASSERT_EQ(3u, m_graph->GetShapeCount());
    // In time order, the texts kept.
    EXPECT_EQ("(0%,+20%)|(12.5%,+0%)|(100%,-20%)", wxJoin(Labels(), '|'));
    EXPECT_EQ("(0%,+20%) (12.5%,+0%) (100%,-20%)", m_graph->GetContourFromShapes());
    // The label keeps 12.5%, but the shape is placed by its whole-number time, at the x of 12.
    const wxPoint anchor = At(12)->GetAnchor();
    EXPECT_EQ(m_graph->TimeToX(12), anchor.x);
    EXPECT_EQ(m_graph->PitchToY(0), anchor.y);

    // One target in seconds is enough to reject the whole contour: even the valid first target
    // gets no shape, while the text itself is kept.
    Show("(0%,+20%) (0.5s,+10%)");
    EXPECT_TRUE(m_graph->GetError());
    EXPECT_EQ("Cannot view non-percentage values.", m_graph->GetErrorMessage());
    EXPECT_EQ(0u, m_graph->GetShapeCount());
    EXPECT_EQ("(0%,+20%) (0.5s,+10%)", m_graph->GetValue());
    // An empty contour is valid and also removes the error left by the previous value.
    Show("");
    EXPECT_FALSE(m_graph->GetError());
}

TEST_F(PitchContourTest, MovingATargetRewritesTheTextInTimeOrder)
{
    Show("(0%,+20%) (100%,-20%)");
    // The new place is given in pixels: time 30 is x 110 and pitch -15 is y 145, which map back to
    // exactly those values.
    m_graph->MoveShapeTo(At(100), wxPoint(m_graph->TimeToX(30), m_graph->PitchToY(-15)));
    EXPECT_EQ("(0%,+20%) (30%,-15%)", m_graph->GetValue());
    ASSERT_FALSE(m_told.IsEmpty());
    EXPECT_EQ("(0%,+20%) (30%,-15%)", m_told.Last());
    // Dragged past the other, the first comes second; the pitch keeps its sign.
    m_graph->MoveShapeTo(At(0), wxPoint(m_graph->TimeToX(60), m_graph->PitchToY(0)));
    EXPECT_EQ("(30%,-15%) (60%,+0%)", m_graph->GetValue());
    // The target is looked up by its new time, since its index changed when the order did.
    EXPECT_EQ("(60%,+0%)", At(60)->GetLabel());

    // A new size moves the targets, not their values.
    m_graph->SetClientSize(410, 300);
    // The shapes are placed again after the resize. The contour read from them must stay the same,
    // so the values may not be recalculated from rounded pixels.
    m_graph->RepositionShapes();
    EXPECT_EQ("(30%,-15%) (60%,+0%)", m_graph->GetContourFromShapes());
    EXPECT_EQ(m_graph->TimeToX(60), At(60)->GetAnchor().x);
}

TEST_F(PitchContourTest, TheKeysChooseATargetAndMoveIt)
{
    Show("(0%,+20%) (50%,+0%) (100%,-20%)");
    Key(WXK_HOME);
    ASSERT_EQ(At(0), m_graph->GetCurrentShape());
    Key(WXK_PAGEDOWN);
    ASSERT_EQ(At(50), m_graph->GetCurrentShape());
    // A plain arrow moves by 1 and one with Shift by 10: time 50 becomes 51 and pitch 0 becomes
    // +10.
    Key(WXK_RIGHT);
    Key(WXK_UP, true);
    EXPECT_EQ("(0%,+20%) (51%,+10%) (100%,-20%)", m_graph->GetValue());
    Key(WXK_END);
    Key(WXK_DOWN, true);
    Key(WXK_DOWN, true);
    // Held at the edge of the graph.
    for (int i = 0; i < 10; ++i)
        Key(WXK_DOWN, true);
    Key(WXK_RIGHT);
    // Twelve steps of 10 down from -20 would end at -140, but the pitch stops at -100. The time is
    // already 100, so the right arrow changes nothing.
    EXPECT_EQ("(0%,+20%) (51%,+10%) (100%,-100%)", m_graph->GetValue());
    Key(WXK_PAGEUP);
    // Page Up goes to the previous target in time, which is the one moved to 51 above.
    EXPECT_EQ(At(51), m_graph->GetCurrentShape());
}

namespace {

// Tests the whole panel: graph, value field, count and buttons. The graph gets its size from the
// panel here, so these tests calculate positions with TimeToX and PitchToY instead of fixed
// pixels.
class PitchContourEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Contour", wxDefaultPosition, wxSize(500, 500));
        m_panel = new qbPitchContourEditorPanel(m_frame);
        m_panel->SetChangeListener([this](const wxString& value) { m_told.Add(value); });
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    // Sends the button's event to the panel directly. It arrives even when the button would be
    // disabled, so the handler's own checks are tested too.
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(m_panel->FindWindow(id));
        m_panel->GetEventHandler()->ProcessEvent(event);
    }
    // Asks the panel's update handler whether inserting is allowed. A fresh event counts as
    // disabled, so true means that the handler enabled it.
    bool InsertEnabled()
    {
        wxUpdateUIEvent event(qbPitchContourEditorPanel::ID_INSERT_TARGETS);
        m_panel->GetEventHandler()->ProcessEvent(event);
        return event.GetEnabled();
    }

    wxFrame* m_frame = nullptr;
    qbPitchContourEditorPanel* m_panel = nullptr;
    wxArrayString m_told;
};

} // namespace

TEST(PitchContourEditorText, EvenTargetsRunFromStartToEnd)
{
    EXPECT_EQ("", qbPitchContourEditorPanel::EvenTargets(0));
    // A single target has no interval to divide, so it goes in the middle.
    EXPECT_EQ("(50%,+0%)", qbPitchContourEditorPanel::EvenTargets(1));
    EXPECT_EQ("(0%,+0%) (50%,+0%) (100%,+0%)", qbPitchContourEditorPanel::EvenTargets(3));
    EXPECT_EQ("(0%,+0%) (25%,+0%) (50%,+0%) (75%,+0%) (100%,+0%)", qbPitchContourEditorPanel::EvenTargets(5));
    // Seven targets leave six steps of 16.67 percent, each rounded to the nearest whole number:
    // 16.67 gives 17, 33.33 gives 33 and 66.67 gives 67.
    EXPECT_EQ("(0%,+0%) (17%,+0%) (33%,+0%) (50%,+0%) (67%,+0%) (83%,+0%) (100%,+0%)",
              qbPitchContourEditorPanel::EvenTargets(7));
}

TEST(PitchContourEditorText, ThePreviewEscapesTheTextAndSpeaksEnglishWithoutALanguage)
{
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<speak version=\"1.1\" "
              "xmlns=\"http://www.w3.org/2001/10/synthesis\" xml:lang=\"en\">\n<prosody "
              "contour=\"(0%,+20%)\">a &lt;b&gt; &amp; c</prosody></speak>",
              qbPitchContourEditorPanel::PreviewMarkup("(0%,+20%)", "a <b> & c", ""));
    EXPECT_NE(wxNOT_FOUND, qbPitchContourEditorPanel::PreviewMarkup("(0%,+0%)", "x", "fr").Find("xml:lang=\"fr\""));
    // A language placeholder that was not filled in counts as no language, like the empty string.
    EXPECT_NE(wxNOT_FOUND, qbPitchContourEditorPanel::PreviewMarkup("(0%,+0%)", "x", "%lang%").Find("xml:lang=\"en\""));
}

TEST_F(PitchContourEditorTest, TypedTextCountsOnlyOnceAppliedAndTheButtonsRewriteIt)
{
    m_panel->SetContourValue("(0%,+20%) (100%,-20%)");
    m_panel->UpdateFromValue();
    EXPECT_EQ(2u, m_panel->GetContourCtrl()->GetShapeCount());
    EXPECT_FALSE(InsertEnabled());
    m_panel->GetValueCtrl()->SetValue("(0%,+10%)");
    // The typed text is in the field alone until Update is clicked; the contour is still the old
    // one.
    EXPECT_EQ("(0%,+20%) (100%,-20%)", m_panel->GetContourValue());
    Click(qbPitchContourEditorPanel::ID_UPDATE);
    EXPECT_EQ("(0%,+10%)", m_panel->GetContourValue());
    EXPECT_EQ("(0%,+10%)", m_told.Last());

    // Clearing empties the contour, the field and the graph together, which is also what enables
    // inserting again.
    Click(qbPitchContourEditorPanel::ID_CLEAR);
    EXPECT_EQ("", m_panel->GetContourValue());
    EXPECT_EQ("", m_panel->GetValueCtrl()->GetValue());
    EXPECT_EQ(0u, m_panel->GetContourCtrl()->GetShapeCount());
    EXPECT_TRUE(InsertEnabled());
    m_panel->GetCountCtrl()->SetValue(3);
    Click(qbPitchContourEditorPanel::ID_INSERT_TARGETS);
    EXPECT_EQ("(0%,+0%) (50%,+0%) (100%,+0%)", m_panel->GetContourValue());
    EXPECT_EQ("(0%,+0%) (50%,+0%) (100%,+0%)", m_panel->GetValueCtrl()->GetValue());
    // Targets present: no more are inserted.
    Click(qbPitchContourEditorPanel::ID_INSERT_TARGETS);
    // The event reached the handler although inserting is disabled by now, so the handler itself
    // must have refused.
    EXPECT_EQ(3u, m_panel->GetContourCtrl()->GetShapeCount());

    // A drag shows in the value field at once.
    qbPitchContourCtrl* graph = m_panel->GetContourCtrl();
    // Shape 1 is the target at 50%. The listener path from graph to panel has to update the field
    // without a click on Update.
    graph->MoveShapeTo(graph->GetShape(1), wxPoint(graph->TimeToX(40), graph->PitchToY(-15)));
    EXPECT_EQ("(0%,+0%) (40%,-15%) (100%,+0%)", m_panel->GetValueCtrl()->GetValue());

    // A value in other units: an error, and no targets to insert until it is mended.
    m_panel->SetContourValue("(0.5s,+10%)");
    m_panel->UpdateFromValue();
    EXPECT_TRUE(graph->GetError());
    // The graph has no shapes now either, so an empty graph alone is not enough to allow
    // inserting; the error has to be considered as well.
    EXPECT_FALSE(InsertEnabled());
}

TEST_F(PitchContourEditorTest, TheDialogGivesBackTheAppliedValueAndTheGridsReachIt)
{
    qbPitchContourEditorDialog dialog;
    // The value is set before Create, so the panel already shows its two targets when the dialog
    // is made.
    dialog.SetInitialValue("(0%,+20%) (100%,-20%)");
    ASSERT_TRUE(dialog.Create(m_frame));
    EXPECT_EQ(2u, dialog.GetPanel()->GetContourCtrl()->GetShapeCount());
    dialog.GetPanel()->GetValueCtrl()->SetValue("(0%,+10%)");
    // Text typed but not applied is not part of the dialog's result.
    EXPECT_EQ("(0%,+20%) (100%,-20%)", dialog.GetContourValue());

    // The grids hand contour properties to the editor installed for them.
    wxString seen;
    // The editor is registered for the whole program under the property's type name and holds a
    // reference to a local variable, so it is removed again at the end of the test.
    wxPropertyEditorData::SetCustomValueEditor("pitchcontour", [&seen](wxWindow*, wxObject*, const wxString& value,
                                                                     wxString& result) {
        seen = value;
        result = "(50%,+5%)";
        return true;
    });
    // Accepts any change, so nothing but the custom editor decides the result.
    struct Data : wxPropertyEditorData
    {
        bool PropertyChanged(tlProperty*, const wxVariant&, bool) override { return true; }
    } data;
    // The last argument is the type by which the editor is found; the variant's name is the label
    // checked below.
    tlProperty contour("", wxVariant(wxString("(0%,+0%)"), "Voice pitch contour"), "pitchcontour");
    wxVariant result;
    ASSERT_TRUE(data.EditPropertyValue(m_frame, &contour, contour.GetValue(), result));
    EXPECT_EQ("(0%,+0%)", seen);
    EXPECT_EQ("(50%,+5%)", result.GetString());
    // The editor returned a bare string; the name has been carried over from the property's own
    // value.
    EXPECT_EQ("Voice pitch contour", result.GetName());
    wxPropertyEditorData::SetCustomValueEditor("pitchcontour", nullptr);
}
