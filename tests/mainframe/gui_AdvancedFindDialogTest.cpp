// The find dialog's criteria as typed: switches taken over, histories kept, and an expression that
// does not compile said in the dialog itself rather than in a message box or a crash.
#include "mainframe/qbAdvancedFindDialog.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

namespace {

using quobe::test::WaitFor;

class AdvancedFindDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Main");
        m_frame->Show();
        m_dialog = qbAdvancedFindDialog::ShowFor(m_frame, false);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    wxFrame* m_frame = nullptr;
    qbAdvancedFindDialog* m_dialog = nullptr;
};

TEST_F(AdvancedFindDialogTest, OneDialogIsKeptAndItsCriteriaAreWhatWasTyped)
{
    ASSERT_NE(nullptr, m_dialog);
    EXPECT_EQ(m_dialog, qbAdvancedFindDialog::Get());
    EXPECT_EQ(m_dialog, qbAdvancedFindDialog::ShowFor(m_frame, true)) << "raised, not made again";
    m_dialog->SetFindText(wxS("(\\w+) cat"));
    m_dialog->SetReplaceText(wxS("$1 dog"));
    m_dialog->SetMatchCase(true);
    m_dialog->SetRegularExpression(true);
    wxRichTextAdvancedFindPreset preset;
    ASSERT_TRUE(m_dialog->PrepareCriteria(preset, true));
    EXPECT_EQ(wxS("(\\w+) cat"), preset.GetSearchText());
    EXPECT_TRUE(preset.GetMatchCase());
    EXPECT_FALSE(preset.GetMatchWholeWord());
    EXPECT_NE(nullptr, preset.GetRegEx());
    EXPECT_TRUE(preset.IsReplacingText());
}

TEST_F(AdvancedFindDialogTest, AnExpressionThatDoesNotCompileIsOneMessageInTheDialog)
{
    for (const wxString& bad : {wxString(wxS("(cat")), wxString(wxS("[a-")), wxString(wxS("a{3,1}"))}) {
        SCOPED_TRACE(bad);
        m_dialog->SetFindText(bad);
        m_dialog->SetRegularExpression(true);
        wxRichTextAdvancedFindPreset preset;
        EXPECT_FALSE(m_dialog->PrepareCriteria(preset, false));
        EXPECT_TRUE(m_dialog->GetStatus().StartsWith(wxS("Sorry, this is not a regular expression")))
            << m_dialog->GetStatus();
        // The commands refuse it the same way, with no window of their own.
        EXPECT_FALSE(m_dialog->FindNext());
        EXPECT_TRUE(m_dialog->FindAll());
        EXPECT_TRUE(m_dialog->GetMatches().empty());
        EXPECT_EQ(0, m_dialog->ReplaceAll());
        EXPECT_TRUE(m_dialog->GetStatus().StartsWith(wxS("Sorry, this is not a regular expression")));
    }
    int shown = 0;
    for (wxWindow* window : wxTopLevelWindows)
        shown += window->IsShown() ? 1 : 0;
    EXPECT_EQ(2, shown) << "the frame and the dialog, no message box";
    // Nothing to find is said too.
    m_dialog->SetFindText(wxEmptyString);
    wxRichTextAdvancedFindPreset preset;
    EXPECT_FALSE(m_dialog->PrepareCriteria(preset, false));
    EXPECT_EQ(wxS("Type what to find."), m_dialog->GetStatus());
}

TEST_F(AdvancedFindDialogTest, FindAllGoesToTheInstalledListenerWhenThereIsOne)
{
    std::vector<qbFindMatch> heard;
    int calls = 0;
    qbAdvancedFindDialog::SetResultsListener([&](const std::vector<qbFindMatch>& matches) {
        heard = matches;
        ++calls;
        return true;
    });
    m_dialog->SetFindText(wxS("cat"));
    m_dialog->SetRegularExpression(false);
    m_dialog->FindAll();
    EXPECT_EQ(1, calls) << "told even when there is nothing open to search";
    EXPECT_TRUE(heard.empty());
    qbAdvancedFindDialog::SetResultsListener(nullptr);
}

} // namespace
