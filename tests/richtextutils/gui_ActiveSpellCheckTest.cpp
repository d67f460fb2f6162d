// The as-you-type checker in a control: when checks are scheduled, the spelling menu over a marked word
// (suggestions, the normal menu under "More"), and a suggestion written over the word as one undo step.
#include "richtextutils/wxRichTextCtrlEx.h"

#include "support/GuiTestSupport.h"

#include "SpellCheckFixtures.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>

namespace {

using quobe::test::WaitFor;

// The fixture never hands m_checker to the control: the tests set up the checker, drive the
// control's helper and then read back what the checker recorded. As a member it exists before
// SetUp() creates the control.
class ActiveSpellCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Spelling");
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300));
        m_frame->Show();
        // A fatal assertion here makes Google Test skip the test body, so no test works on a
        // window that is not on screen.
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        m_ctrl->SetSpellingActive(true);
    }
    void TearDown() override
    {
        // The checker goes first, while the control still exists.
        m_checker.reset();
        // Destroy() only schedules the deletion of a top-level window, so the wait below keeps
        // this frame from reaching into the next test.
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // "We hos" + bold "ue today", the two runs of "hosue" marked.
    void WriteMarkedWord()
    {
        m_ctrl->WriteText("We hos");
        m_ctrl->BeginBold();
        m_ctrl->WriteText("ue today");
        m_ctrl->EndBold();
        auto* paragraph = static_cast<wxRichTextParagraph*>(m_ctrl->GetBuffer().GetChild(0));
        // In "We hosue today" the word covers positions 3 to 7. Bold already divides it at 6, so
        // cutting at 3 and 8 leaves "hos" and "ue" as objects of their own, and SplitAt(3) returns
        // the first.
        wxRichTextObject* first = paragraph->SplitAt(3);
        paragraph->SplitAt(8);
        for (wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(first); node;
             node = node->GetNext()) {
            // " today" starts at 8 and ends beyond 7, so the loop stops before marking it.
            if (node->GetData()->GetRange().GetEnd() > 7)
                break;
            node->GetData()->GetProperties().SetProperty(wxRichTextActiveSpellCheck::MarkProperty(),
                                                         wxString("hosue"));
        }
    }

    std::unique_ptr<RecordingSpellCheck> m_checker = std::make_unique<RecordingSpellCheck>();
    wxFrame* m_frame = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(ActiveSpellCheckTest, TypingSchedulesOneDelayedCheckAndNothingWhileDisabled)
{
    wxRichTextActiveSpellCheckHelper* helper = m_ctrl->GetSpellCheckHelper();
    ASSERT_NE(nullptr, helper);
    m_checker->SetMode(wxRichTextActiveSpellCheck::ModeDelayed);
    // A minute is far longer than the test runs, so the first idle call must find the check not
    // yet due.
    m_checker->SetDelay(60000);
    helper->OnCharTyped(1, 'a');
    EXPECT_TRUE(helper->IsCheckPending());
    EXPECT_TRUE(m_checker->typed.empty()) << "no paragraph check without the immediate mode";
    helper->OnIdleCheck();
    EXPECT_EQ(0, m_checker->passes) << "not before the delay";
    // A negative delay makes the check that is still pending overdue at once, without any waiting.
    m_checker->SetDelay(-1);
    helper->OnIdleCheck();
    EXPECT_EQ(1, m_checker->passes);
    EXPECT_FALSE(helper->IsCheckPending());

    m_checker->SetMode(wxRichTextActiveSpellCheck::ModeImmediate | wxRichTextActiveSpellCheck::ModeDelayed);
    helper->OnCharTyped(1, 'b');
    // Only 'b' is recorded, because 'a' was typed in delayed mode alone.
    EXPECT_EQ(std::vector<int>{'b'}, m_checker->typed);

    m_checker->SetEnabled(false);
    helper->OnCharTyped(1, 'c');
    helper->OnTextUpdated();
    EXPECT_FALSE(helper->IsCheckPending());
    EXPECT_EQ(std::vector<int>{'b'}, m_checker->typed);
}

// Nothing else wakes a resting program: the put-off check must not wait for the user's next
// input to be made.
TEST_F(ActiveSpellCheckTest, APutOffCheckIsMadeAfterTheDelayWithoutAnyInput)
{
    wxRichTextActiveSpellCheckHelper* helper = m_ctrl->GetSpellCheckHelper();
    m_checker->SetMode(wxRichTextActiveSpellCheck::ModeDelayed);
    m_checker->SetDelay(300);
    // The window settles first, so that none of its own events goes idle after the delay.
    WaitFor([] { return false; }, 300);
    helper->OnTextUpdated();
    ASSERT_TRUE(helper->IsCheckPending());

    // The loop runs with no input until the end timer fires at 1500 ms, five times the delay.
    // Exactly one pass shows that the check came by itself and did not repeat.
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    end.StartOnce(1500);
    loop.Run();
    EXPECT_EQ(1, m_checker->passes);
    EXPECT_FALSE(helper->IsCheckPending());
}

TEST_F(ActiveSpellCheckTest, AMarkedWordGetsTheSpellingMenuAndASuggestionReplacesItInOneStep)
{
    WriteMarkedWord();
    wxRichTextActiveSpellCheckHelper* helper = m_ctrl->GetSpellCheckHelper();
    EXPECT_EQ(nullptr, helper->PrepareContextMenu(nullptr, 0)) << "an unmarked word keeps the normal menu";

    for (const char* suggestion : {"house", "Hose & Co", "hoe", "hue", "hos", "hose", "host", "horse"})
        m_checker->suggestions.Add(suggestion);
    auto* normal = new wxMenu;
    normal->Append(wxID_COPY, "&Copy");
    // Position 6 lies in the bold run "ue", yet the helper must report the whole word and its
    // start at 3, joining the neighbouring marked runs.
    std::unique_ptr<wxMenu> menu(helper->PrepareContextMenu(normal, 6));
    ASSERT_TRUE(menu);
    EXPECT_EQ("hosue", helper->GetWord());
    EXPECT_EQ(3, helper->GetWordStart());
    EXPECT_EQ("house", menu->GetLabel(7085));
    // A single ampersand in a menu label marks the shortcut letter, so one in a suggestion has to
    // be doubled.
    EXPECT_EQ("Hose && Co", menu->GetLabel(7086));
    // The ids 7085 to 7089 hold the first five of the eight suggestions; "hose" is the sixth.
    EXPECT_TRUE(menu->FindItem(7089));
    EXPECT_EQ(wxNOT_FOUND, menu->FindItem("hose")) << "five suggestions at most";
    EXPECT_TRUE(menu->FindItem(7090));
    EXPECT_TRUE(menu->FindItem(wxID_COPY)) << "the normal menu under More";
    EXPECT_TRUE(menu->FindItem(7092));
    EXPECT_TRUE(menu->FindItem(7095));

    // The helper still holds the word found by PrepareContextMenu(), so the command can be sent
    // without showing the menu.
    wxCommandEvent choose(wxEVT_MENU, 7085);
    ASSERT_TRUE(m_checker->ProcessMenuCommand(helper, choose));
    EXPECT_EQ("We house today", m_ctrl->GetValue());
    EXPECT_EQ("Replace Word", m_ctrl->GetCommandProcessor()->GetCurrentCommand()->GetName());
    // One undo must restore both runs of the word.
    m_ctrl->Undo();
    EXPECT_EQ("We hosue today", m_ctrl->GetValue());

    // No new menu is prepared after the undo; the word to ignore is still the one the helper
    // remembers.
    wxCommandEvent ignore(wxEVT_MENU, 7090);
    ASSERT_TRUE(m_checker->ProcessMenuCommand(helper, ignore));
    ASSERT_EQ(1u, m_checker->ignored.size());
    EXPECT_EQ("hosue", m_checker->ignored[0]);
    wxCommandEvent unknown(wxEVT_MENU, 7091);
    EXPECT_FALSE(m_checker->ProcessMenuCommand(helper, unknown));
}

} // namespace
