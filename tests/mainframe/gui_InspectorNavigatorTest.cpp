// The inspector's thumb wheel: each line it turns moves the inspected editor's caret a line and
// selects that paragraph; a page is ten lines, Home and End the ends of the text, and it never
// leaves the text. The writer's settings hide it or reverse it.
#include "mainframe/qbInspectorPane.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "support/GuiTestSupport.h"
#include "ui/wxThumbwheel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>

namespace {

using quobe::test::WaitFor;

class InspectorNavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qbQuobeInspectorPaletteHandler::Get();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Inspector", wxDefaultPosition, wxSize(700, 400));
        m_editor = new wxRichTextCtrl(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300));
        m_panel = new qbRichTextInspectorPalettePanel(m_frame);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_editor, 1, wxEXPAND);
        sizer->Add(m_panel, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        for (int i = 1; i <= 12; ++i) {
            m_editor->WriteText(wxString::Format("Line %d", i));
            if (i < 12)
                m_editor->Newline();
        }
        m_editor->LayoutContent();
        m_editor->SetCaretPosition(-1);
        m_panel->Inspect(m_editor, -1);
    }
    void TearDown() override
    {
        qbRichTextInspectorPalettePanel::SetNavigatorSettings({});
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    void Send(wxEventType type)
    {
        wxScrollEvent event(type, m_panel->GetThumbwheel()->GetId(), 0, wxVERTICAL);
        event.SetEventObject(m_panel->GetThumbwheel());
        m_panel->GetThumbwheel()->GetEventHandler()->ProcessEvent(event);
    }
    wxString Selected() const { return m_editor->GetStringSelection(); }

    wxFrame* m_frame = nullptr;
    wxRichTextCtrl* m_editor = nullptr;
    qbRichTextInspectorPalettePanel* m_panel = nullptr;
};

TEST_F(InspectorNavigatorTest, EachEventMovesTheCaretAndSelectsTheParagraphItReaches)
{
    ASSERT_NE(nullptr, m_panel->GetThumbwheel());
    EXPECT_TRUE(m_panel->GetThumbwheel()->IsShown());
    const struct
    {
        wxEventType type;
        const char* selected;
    } steps[] = {
        {wxEVT_SCROLL_LINEDOWN, "Line 2"},  {wxEVT_SCROLL_LINEDOWN, "Line 3"}, {wxEVT_SCROLL_LINEUP, "Line 2"},
        {wxEVT_SCROLL_PAGEDOWN, "Line 12"}, {wxEVT_SCROLL_LINEDOWN, "Line 12"}, // the end is as far as it goes
        {wxEVT_SCROLL_PAGEUP, "Line 2"},    {wxEVT_SCROLL_PAGEUP, "Line 1"},    {wxEVT_SCROLL_BOTTOM, "Line 12"},
        {wxEVT_SCROLL_TOP, "Line 1"},
    };
    for (const auto& step : steps) {
        Send(step.type);
        EXPECT_EQ(step.selected, Selected());
    }
}

TEST_F(InspectorNavigatorTest, TurningTheWheelMovesLineByLine)
{
    // Two lines of twenty degrees each; reversed, the same turn goes back.
    m_panel->GetThumbwheel()->Rotate(45);
    EXPECT_EQ("Line 3", Selected());
    qbRichTextInspectorPalettePanel::NavigatorSettings reversed;
    reversed.reverse = true;
    qbRichTextInspectorPalettePanel::SetNavigatorSettings(reversed);
    m_panel->ApplyNavigatorSettings(true);
    m_panel->GetThumbwheel()->Rotate(35);
    EXPECT_EQ("Line 1", Selected()) << "5 degrees left over and 35: two lines back";
}

TEST_F(InspectorNavigatorTest, TheSettingsHideTheWheel)
{
    qbRichTextInspectorPalettePanel::NavigatorSettings hidden;
    hidden.shown = false;
    hidden.friction = 3;
    qbRichTextInspectorPalettePanel::SetNavigatorSettings(hidden);
    m_panel->ApplyNavigatorSettings(true);
    EXPECT_FALSE(m_panel->GetThumbwheel()->IsShown());
    EXPECT_EQ(3, m_panel->GetThumbwheel()->GetFriction());
}

} // namespace
