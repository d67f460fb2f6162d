// The find dialog's criteria as typed: switches taken over, histories kept, and an expression that
// does not compile said in the dialog itself rather than in a message box or a crash.
#include "mainframe/qbAdvancedFindDialog.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;

// Gives each test a frame of its own and the find dialog shown for it. The dialog pointer is
// borrowed: the tests don't delete it, and TearDown relies on it going once the frame is
// destroyed.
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
        // Destroying a frame only queues it for deletion at idle time. The wait ends when no
        // top-level window is left, the dialog included, so the next test starts with neither.
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    wxFrame* m_frame = nullptr;
    qbAdvancedFindDialog* m_dialog = nullptr;
};

// A second ShowFor must return the same pointer that Get holds. The criteria are then set through
// the dialog and read back from a preset filled by PrepareCriteria.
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
    // The second argument asks for replace criteria, which is what IsReplacingText reports below.
    // The search text comes back exactly as typed, with the compiled expression beside it in
    // GetRegEx.
    ASSERT_TRUE(m_dialog->PrepareCriteria(preset, true));
    EXPECT_EQ(wxS("(\\w+) cat"), preset.GetSearchText());
    EXPECT_TRUE(preset.GetMatchCase());
    EXPECT_FALSE(preset.GetMatchWholeWord());
    EXPECT_NE(nullptr, preset.GetRegEx());
    EXPECT_TRUE(preset.IsReplacingText());
}

TEST_F(AdvancedFindDialogTest, AnExpressionThatDoesNotCompileIsOneMessageInTheDialog)
{
    // Three different ways to fail: a group left open, a character set left open, and a repeat
    // whose lower bound 3 is above its upper bound 1.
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
        // FindAll returns true even for a refused expression, unlike FindNext and ReplaceAll, so
        // the empty match list is what shows that nothing was searched.
        EXPECT_TRUE(m_dialog->FindAll());
        EXPECT_TRUE(m_dialog->GetMatches().empty());
        EXPECT_FALSE(m_dialog->ReplaceAll());
        EXPECT_EQ(0, m_dialog->GetReplacementCount());
        // Read again after the commands, since each of them could have put its own outcome in
        // place of the message.
        EXPECT_TRUE(m_dialog->GetStatus().StartsWith(wxS("Sorry, this is not a regular expression")));
    }
    // wxTopLevelWindows lists hidden windows too, so only those on show are counted.
    int shown = 0;
    for (wxWindow* window : wxTopLevelWindows)
        shown += window->IsShown() ? 1 : 0;
    EXPECT_EQ(2, shown) << "the frame and the dialog, no message box";
    // Nothing to find is said too.
    m_dialog->SetFindText(wxEmptyString);
    // The regular expression switch is still on from the loop, yet empty text gets its own prompt
    // and not the message about a bad expression.
    wxRichTextAdvancedFindPreset preset;
    EXPECT_FALSE(m_dialog->PrepareCriteria(preset, false));
    EXPECT_EQ(wxS("Type what to find."), m_dialog->GetStatus());
}

// An installed listener receives the matches of FindAll as a list. It is called once even with no
// matches, so it can clear what it showed before.
TEST_F(AdvancedFindDialogTest, FindAllGoesToTheInstalledListenerWhenThereIsOne)
{
    std::vector<qbFindMatch> heard;
    int calls = 0;
    // The listener belongs to the class, not to one dialog, and this one holds references to the
    // two locals above.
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
    // Must be removed before the test returns, or a later FindAll would call into locals that no
    // longer exist.
    qbAdvancedFindDialog::SetResultsListener(nullptr);
}

} // namespace

namespace {

using Helper = wxRichTextAdvancedFindDialogHelperBase;

// Replaces the extra symbols shared by the whole helper class. Labels and values are paired by
// position, so both lists need the same length; two empty lists take the symbols away. A test that
// sets them has to clear them again for the tests after it.
void SetExtraSymbols(const std::vector<wxString>& labels, const std::vector<wxString>& values)
{
    AdvancedFindExtraSymbols& symbols = Helper::GetClassExtraSymbols();
    symbols.m_labels.clear();
    symbols.m_values.clear();
    for (const wxString& label : labels)
        symbols.m_labels.Add(label);
    for (const wxString& value : values)
        symbols.m_values.Add(value);
}

// The labels of a menu's items in order, "-" for a separator, a submenu as its label and items.
wxString MenuLabels(const wxMenu& menu)
{
    // GetItemLabelText drops mnemonics and accelerators, so the expected strings hold plain
    // labels.
    wxString labels;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (!labels.empty())
            labels += "|";
        if (item->IsSeparator())
            labels += "-";
        else
            labels += wxString::Format("%s=%d", item->GetItemLabelText(), item->GetId());
        // The submenu follows its own entry in brackets, built by the same function, as in
        // "More=5[Em Dash=10500|Space=10501]".
        if (item->GetSubMenu())
            labels += "[" + MenuLabels(*item->GetSubMenu()) + "]";
    }
    return labels;
}

TEST_F(AdvancedFindDialogTest, TheCriteriaMenusOfferTheirEntriesAndTheExtraSymbols)
{
    Helper& helper = m_dialog->GetCriteriaHelper();
    // Each symbol's menu id is a base plus its position: 10500 and 10501 in the find menu, 10600
    // and 10601 in the replace menu.
    SetExtraSymbols({"Em Dash", "Space"}, {"~{8212}", "~{160}"});
    Helper::SetClipboardReplacement(true);
    // The caller owns the menu made here, as it is never attached to a window.
    std::unique_ptr<wxMenu> find(helper.MakeFindCriteriaMenu());
    // The id of "More" is not a fixed number, so it is looked up in the menu itself.
    EXPECT_EQ(MenuLabels(*find),
              "Character Style=10200|Paragraph Style=10201|List Style=10240|Box Style=10241|-|"
              "Character Formatting=10204|Paragraph Formatting=10205|-|Character Formatting Present=10228|"
              "Paragraph Formatting Present=10229|-|Line Break=10212|Page Break=10208|Tab=10224|Symbol=10222|-|"
              "Bookmark=10215|URL=10217|Image=10219|Footnote=10220|Index Entry=10221|Comment=10230|"
              "Condition=10233|Media Object=10234|Rule=10235|Box=10232|Table=10231|-|"
              "More=" + wxString::Format("%d", find->FindItem("More")) + "[Em Dash=10500|Space=10501]");
    std::unique_ptr<wxMenu> replace(helper.MakeReplaceCriteriaMenu());
    // Compared up to "More=" only, because the id that follows varies; the submenu is checked from
    // the other end.
    EXPECT_TRUE(MenuLabels(*replace).StartsWith(
        "Character Style=10202|Paragraph Style=10203|List Style=10242|Box Style=10243|-|"
        "Character Formatting=10206|Paragraph Formatting=10207|-|Remove Character Formatting=10226|"
        "Remove Paragraph Formatting=10227|-|Page Break=10210|No Page Break=10211|Symbol=10223|"
        "Empty String=10225|-|Clipboard Contents=10244|-|More="))
        << MenuLabels(*replace);
    EXPECT_TRUE(MenuLabels(*replace).EndsWith("[Em Dash=10600|Space=10601]"));

    // Without extra symbols or the clipboard switch, neither is offered.
    SetExtraSymbols({}, {});
    // The switch is class-wide as well, so turning it off here also restores it for later tests.
    Helper::SetClipboardReplacement(false);
    replace.reset(helper.MakeReplaceCriteriaMenu());
    EXPECT_TRUE(MenuLabels(*replace).EndsWith("Empty String=10225")) << MenuLabels(*replace);
    find.reset(helper.MakeFindCriteriaMenu());
    EXPECT_TRUE(MenuLabels(*find).EndsWith("Table=10231"));
}

// Runs the menu commands by id, without opening a menu. Some insert a token in the text, others
// set a criterion shown in the description field.
TEST_F(AdvancedFindDialogTest, ChosenEntriesInsertTokensAndSetCriteriaTheSearchUses)
{
    Helper& helper = m_dialog->GetCriteriaHelper();
    SetExtraSymbols({"Em Dash"}, {"~{8212}"});
    m_dialog->SetFindText(wxS("end"));
    helper.DoCommand(Helper::ID_FIND_LINE_BREAK);
    helper.DoCommand(Helper::ID_FIND_TAB);
    // The first id of the extra symbol range stands for the first symbol, so "~{8212}" is
    // inserted.
    helper.DoCommand(Helper::ID_FIND_EXTRA_SYMBOL);
    // Each find token is added after the text already there, in the order chosen.
    EXPECT_EQ(wxS("end~{linebreak}~{tab}~{8212}"), m_dialog->GetFindTextCtrl()->GetValue());
    m_dialog->SetReplaceText(wxS("gone"));
    helper.DoCommand(Helper::ID_REPLACE_EMPTY);
    // The empty string token replaces the whole text, "gone" included, where the find tokens were
    // appended.
    EXPECT_EQ(wxS("~{empty}"), m_dialog->GetReplaceTextCtrl()->GetValue());
    SetExtraSymbols({}, {});

    helper.DoCommand(Helper::ID_FIND_FOOTNOTE);
    helper.DoCommand(Helper::ID_REPLACE_PAGE_BREAK);
    EXPECT_EQ(wxS("Footnote"), m_dialog->GetFindDescriptionCtrl()->GetValue());
    EXPECT_EQ(wxS("Page Break"), m_dialog->GetReplaceDescriptionCtrl()->GetValue());

    // An object alone is something to find; the prepared criteria carry it.
    m_dialog->SetFindText(wxEmptyString);
    wxRichTextAdvancedFindPreset preset;
    ASSERT_TRUE(m_dialog->PrepareCriteria(preset, false)) << m_dialog->GetStatus();
    EXPECT_EQ(wxUint32(wxRichTextAdvancedFindPreset::ObjectFootnote), preset.GetObjectFlags());

    helper.ClearFindCriteria();
    helper.ClearReplaceCriteria();
    EXPECT_TRUE(m_dialog->GetFindDescriptionCtrl()->GetValue().empty());
    EXPECT_TRUE(m_dialog->GetReplaceDescriptionCtrl()->GetValue().empty());
    // With the text empty and the footnote criterion cleared, nothing is left to find and the
    // criteria are refused again.
    EXPECT_FALSE(m_dialog->PrepareCriteria(preset, false));
}

} // namespace
