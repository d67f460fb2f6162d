// The inspector's thumb wheel: each line it turns moves the inspected editor's caret a line and
// selects that paragraph; a page is ten lines, Home and End the ends of the text, and it never
// leaves the text. The writer's settings hide it or reverse it.
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbInspectorPane.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "project/InMemoryProject.h"
#include "support/GuiTestSupport.h"
#include "support/PointerOnlyIdle.h"
#include "ui/wxLinearDial.h"
#include "ui/wxThumbwheel.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using quobe::test::WaitFor;

// A shown frame with an editor and the inspector beside it.
void ShowInspectorBesideEditor(wxFrame*& frame, wxRichTextCtrl*& editor, qbRichTextInspectorPalettePanel*& panel)
{
    frame = new wxFrame(nullptr, wxID_ANY, "Inspector", wxDefaultPosition, wxSize(700, 400));
    editor = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300));
    panel = new qbRichTextInspectorPalettePanel(frame);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(editor, 1, wxEXPAND);
    sizer->Add(panel, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
}

class InspectorNavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qbQuobeInspectorPaletteHandler::Get();
        ShowInspectorBesideEditor(m_frame, m_editor, m_panel);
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

// The dial beside the wheel shows the book's sections as they are now, not as they were when the
// inspected section was first shown: the section stays the same while the book changes around it.
class InspectorDialTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbQuobeInspectorPaletteHandler::Get();
        m_project.EnsureRootFolders();
        m_morning = Section("Morning", 300);
        m_evening = Section("Evening", 900);
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetBatchMode(true);
        m_manager->AddProject(&m_project);
        m_manager->SetCurrentProject(&m_project);
        ShowInspectorBesideEditor(m_frame, m_editor, m_panel);
        m_editor->SetValue("The morning was grey.");
        m_panel->Inspect(m_editor, m_morning->GetId());
    }
    void TearDown() override
    {
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        m_manager->SetCurrentProject(nullptr);
        m_manager->RemoveProject(&m_project);
        m_manager.reset();
    }

    qbTextSectionScrap* Section(const wxString& title, int words)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->SetCachedCounts(words, words * 5);
        return section;
    }
    // Each segment as "title:weight".
    std::string Shown() const
    {
        std::string shown;
        for (const wxLinearDialSegment& segment : m_panel->GetLinearDial()->GetSegments())
            shown += (shown.empty() ? "" : " ") + segment.tooltip.utf8_string() + ":" +
                     std::to_string(segment.weight);
        return shown;
    }

    std::unique_ptr<tsProjectManager> m_manager;
    qbTextSectionScrap* m_morning = nullptr;
    qbTextSectionScrap* m_evening = nullptr;
    wxFrame* m_frame = nullptr;
    wxRichTextCtrl* m_editor = nullptr;
    qbRichTextInspectorPalettePanel* m_panel = nullptr;
};

TEST_F(InspectorDialTest, TheDialFollowsChangesOfTheBookWhileTheSameSectionIsInspected)
{
    ASSERT_EQ("Morning:300 Evening:900", Shown());
    EXPECT_FALSE(m_panel->RebuildNavigatorIfStale()) << "nothing changed, nothing is rebuilt";

    const struct
    {
        const char* change;
        std::function<void()> make;
        const char* shown;
    } cases[] = {
        {"the inspected section grew", [this] { m_morning->SetCachedCounts(1500, 7500); }, "Morning:1500 Evening:900"},
        {"a section was renamed", [this] { m_evening->SetTitle("Night"); }, "Morning:1500 Night:900"},
        {"a section was added", [this] { Section("Dawn", 250); }, "Morning:1500 Night:900 Dawn:250"},
        {"a count is not known yet", [this] { m_evening->InvalidateCounts(); }, "Morning:200 Night:200 Dawn:200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_TRUE(m_panel->RebuildNavigatorIfStale());
        EXPECT_EQ(c.shown, Shown());
        // The mark stays on the inspected section.
        EXPECT_EQ(0, m_panel->GetLinearDial()->GetCurrentSegment());
    }

    // Inspecting the same section again shows the book as it is too.
    m_evening->SetCachedCounts(900, 4500);
    m_panel->Inspect(m_editor, m_morning->GetId());
    EXPECT_EQ("Morning:1500 Night:900 Dawn:250", Shown());
}

// The pointer alone crossing the window wakes no idle pass: the dial still takes a change of the
// book once its next look is due.
TEST_F(InspectorDialTest, TheDialTakesAChangeWhenItsLookIsDueWhileOnlyThePointerMoves)
{
    ASSERT_EQ("Morning:300 Evening:900", Shown());
    // A look just now: the next is a few seconds away.
    quobe::test::WaitWithPointerOnlyInput(m_frame, [] { return false; }, 100);
    m_evening->SetTitle("Night");
    EXPECT_TRUE(quobe::test::WaitWithPointerOnlyInput(
        m_frame, [this] { return Shown() == "Morning:300 Night:900"; }, 6000))
        << Shown();
}

} // namespace
