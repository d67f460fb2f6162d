// The find preset dialog: what it shows of a preset and gives back, the find-only form that keeps the
// replacement, the criteria buttons that go through the installed menus, and Help.
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"

#include "support/GuiTestSupport.h"
#include "ui/wxUICustomization.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;
using Dialog = wxRichTextAdvancedFindPresetDialog;

// Stands in for the find dialog's menus: each pop-up sets one criterion, as a chosen command would.
class FakeCriteriaMenus : public wxRichTextAdvancedFindCriteriaMenus
{
public:
    void ShowSearchCriteriaMenu(wxRichTextAdvancedFindPresetDialogHelper& helper) override
    {
        // Adds its bit to the flags already there, so other criteria survive. UpdateSummaries must
        // follow, or the text boxes would keep showing the old state.
        helper.GetCriteria()->SetFlags(helper.GetCriteria()->GetFlags() | wxRichTextAdvancedFindPreset::FindBookmark);
        helper.UpdateSummaries();
    }
    void ShowReplaceOptionsMenu(wxRichTextAdvancedFindPresetDialogHelper& helper) override
    {
        helper.GetCriteria()->SetFlags(helper.GetCriteria()->GetFlags() |
                                       wxRichTextAdvancedFindPreset::ReplaceCharacterStyle);
        // The flag says that a style is to be applied and the name says which one. The summary
        // needs both to read "style Emphasis".
        helper.GetCriteria()->SetReplaceCharacterStyle("Emphasis");
        helper.UpdateSummaries();
    }
    wxString GetSearchCriteriaSummary(const wxRichTextAdvancedFindPreset& criteria) const override
    {
        // Worked out from the flags alone, so once the bit is cleared the summary turns empty
        // without the menu's help.
        return (criteria.GetFlags() & wxRichTextAdvancedFindPreset::FindBookmark) ? "bookmark" : "";
    }
    wxString GetReplaceOptionsSummary(const wxRichTextAdvancedFindPreset& criteria) const override
    {
        return (criteria.GetFlags() & wxRichTextAdvancedFindPreset::ReplaceCharacterStyle)
                   ? "style " + criteria.GetReplaceCharacterStyle()
                   : wxString();
    }
};

// A customisation that turns tooltips off. Merely being installed is one of the two things the
// Help button needs.
class HelpOnly : public wxUICustomization
{
public:
    bool ShowToolTips() override { return false; }
};

class FindPresetDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // These settings are static, and the menus and the customisation are locals of a test body
        // that has already ended. They are cleared before the dialog is destroyed, so nothing can
        // reach them through a dangling pointer.
        wxRichTextAdvancedFindPresetDialogHelper::SetCriteriaMenus(nullptr);
        Dialog::SetUICustomization(nullptr);
        Dialog::SetHelpId(-1);
        wxRichTextAdvancedFindModalDialog::SetHelpId(-1);
        if (m_dialog)
            m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    template <typename T = Dialog> T& Open(const wxRichTextAdvancedFindPreset& preset)
    {
        auto* dialog = new T;
        m_dialog = dialog;
        // The preset is copied in before Create, and the controls are filled from it afterwards.
        // Like the exception dialog's fixture, this one keeps only the latest dialog, so a test
        // destroys the earlier ones itself.
        dialog->GetPreset().Copy(preset);
        dialog->Create(nullptr);
        dialog->TransferDataToWindow();
        return *dialog;
    }
    template <typename T> T* Control(int id) const { return wxDynamicCast(m_dialog->FindWindow(id), T); }
    wxComboBox* Find() const { return Control<wxComboBox>(Dialog::ID_FIND_PRESET_FIND); }
    wxComboBox* Replace() const { return Control<wxComboBox>(Dialog::ID_FIND_PRESET_REPLACE); }
    wxCheckBox* Check(int id) const { return Control<wxCheckBox>(id); }
    wxTextCtrl* Text(int id) const { return Control<wxTextCtrl>(id); }
    bool Enabled(int id)
    {
        // Asks the dialog directly instead of waiting for idle time. The event starts out not
        // enabled, so true means that a handler enabled the control.
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_dialog->FindWindow(id));
        // Goes through the dialog's current event handler, which is the helper, so the button
        // handlers there are reached as by a real click.
        m_dialog->GetEventHandler()->ProcessEvent(click);
    }

    static wxRichTextAdvancedFindPreset Sample()
    {
        wxRichTextAdvancedFindPreset preset;
        preset.SetSearchText("colour");
        preset.SetReplaceText("color");
        preset.SetMatchCase(true);
        preset.SetMatchAccents(false);
        preset.SetName("American spelling");
        preset.SetMessage("Use the American form.");
        preset.SetDetails("House style.");
        preset.SetErrorLevel(1);
        preset.SetEnabled(false);
        // Histories list the newest entry first. Adding "colour" after "older" puts it at index 0
        // of the find box.
        preset.AddToSearchHistory("older");
        preset.AddToSearchHistory("colour");
        preset.AddToReplaceHistory("color");
        return preset;
    }

    Dialog* m_dialog = nullptr;
};

TEST_F(FindPresetDialogTest, ShowsEveryFieldAndGivesBackWhatTheControlsHold)
{
    Dialog& dialog = Open(Sample());
    EXPECT_EQ("Find and Replace Preset Properties", dialog.GetTitle());
    EXPECT_EQ("colour", Find()->GetValue());
    ASSERT_EQ(2u, Find()->GetCount());
    EXPECT_EQ("colour", Find()->GetString(0));
    EXPECT_EQ("older", Find()->GetString(1));
    EXPECT_EQ("color", Replace()->GetValue());
    EXPECT_TRUE(Check(Dialog::ID_FIND_PRESET_CASE)->GetValue());
    EXPECT_FALSE(Check(Dialog::ID_FIND_PRESET_WHOLE_WORD)->GetValue());
    EXPECT_FALSE(Check(Dialog::ID_FIND_PRESET_ACCENTS)->GetValue());
    EXPECT_FALSE(Check(Dialog::ID_FIND_PRESET_REGEX)->GetValue());
    EXPECT_EQ("American spelling", Text(Dialog::ID_FIND_PRESET_NAME)->GetValue());
    EXPECT_EQ("Use the American form.", Text(Dialog::ID_FIND_PRESET_MESSAGE)->GetValue());
    EXPECT_EQ("House style.", Text(Dialog::ID_FIND_PRESET_DETAILS)->GetValue());
    EXPECT_EQ(1, Control<wxChoice>(Dialog::ID_FIND_PRESET_LEVEL)->GetSelection());
    EXPECT_FALSE(Check(Dialog::ID_FIND_PRESET_ENABLED)->GetValue());

    // Unchanged, OK gives the same preset back.
    dialog.TransferDataFromWindow();
    // Loading and saving without an edit must lose nothing, including the histories and the fields
    // that have no control of their own.
    EXPECT_TRUE(dialog.GetPreset() == Sample());

    Find()->SetValue("grey");
    Replace()->SetValue("gray");
    Check(Dialog::ID_FIND_PRESET_REGEX)->SetValue(true);
    Check(Dialog::ID_FIND_PRESET_ENABLED)->SetValue(true);
    Text(Dialog::ID_FIND_PRESET_NAME)->SetValue("Greys");
    // The index in the choice is the error level itself, so entry 2 is saved as level 2.
    Control<wxChoice>(Dialog::ID_FIND_PRESET_LEVEL)->SetSelection(2);
    dialog.TransferDataFromWindow();
    const wxRichTextAdvancedFindPreset& edited = dialog.GetPreset();
    EXPECT_EQ("grey", edited.GetSearchText());
    EXPECT_EQ("gray", edited.GetReplaceText());
    EXPECT_TRUE(edited.GetMatchRegEx());
    EXPECT_TRUE(edited.GetEnabled());
    EXPECT_EQ("Greys", edited.GetName());
    EXPECT_EQ(2, edited.GetErrorLevel());
    // Typing "grey" and pressing OK does not touch the history, which keeps its two entries.
    EXPECT_EQ(2u, edited.GetSearchHistory().size());
}

TEST_F(FindPresetDialogTest, ALevelTheChoiceDoesNotOfferStaysAsItWas)
{
    wxRichTextAdvancedFindPreset preset;
    const int level = preset.GetErrorLevel();
    // The whole test rests on a default level beyond the choice's entries, so it stops here if
    // that ever changes.
    ASSERT_GT(level, 2);
    Dialog& dialog = Open(preset);
    // With no matching entry nothing is selected. On saving, that has to mean "leave the level
    // alone", as writing wxNOT_FOUND into the preset would destroy it.
    EXPECT_EQ(wxNOT_FOUND, Control<wxChoice>(Dialog::ID_FIND_PRESET_LEVEL)->GetSelection());
    EXPECT_EQ(0u, Find()->GetCount());
    dialog.TransferDataFromWindow();
    EXPECT_EQ(level, dialog.GetPreset().GetErrorLevel());
}

TEST_F(FindPresetDialogTest, RegularExpressionsDisableWholeWordsWhichKeepsItsValue)
{
    wxRichTextAdvancedFindPreset preset;
    preset.SetMatchWholeWord(true);
    Dialog& dialog = Open(preset);
    EXPECT_TRUE(Enabled(Dialog::ID_FIND_PRESET_WHOLE_WORD));
    Check(Dialog::ID_FIND_PRESET_REGEX)->SetValue(true);
    // The answer follows the regular expression box as it stands now; no transfer is needed in
    // between.
    EXPECT_FALSE(Enabled(Dialog::ID_FIND_PRESET_WHOLE_WORD));
    dialog.TransferDataFromWindow();
    // The disabled box is still read on OK, so the earlier setting is back once regular
    // expressions are switched off.
    EXPECT_TRUE(dialog.GetPreset().GetMatchWholeWord());
    EXPECT_TRUE(dialog.GetPreset().GetMatchRegEx());
}

TEST_F(FindPresetDialogTest, FindOnlyHidesReplacementAndAdvancedButCarriesTheReplacementThrough)
{
    wxRichTextAdvancedFindPreset preset = Sample();
    // Gives the preset a replacement style as well as a replacement text, so the check at the end
    // covers both.
    preset.SetFlags(wxRichTextAdvancedFindPreset::ReplaceCharacterStyle);
    preset.SetReplaceCharacterStyle("Strong");
    auto& dialog = Open<wxRichTextAdvancedFindModalDialog>(preset);
    dialog.Show();
    EXPECT_EQ("Find", dialog.GetTitle());
    EXPECT_FALSE(dialog.GetShowAdvanced());
    EXPECT_FALSE(Replace()->IsShown());
    EXPECT_FALSE(Text(Dialog::ID_FIND_PRESET_OPTIONS)->IsShown());
    EXPECT_FALSE(Text(Dialog::ID_FIND_PRESET_NAME)->IsShown());
    EXPECT_FALSE(Check(Dialog::ID_FIND_PRESET_ENABLED)->IsShown());
    EXPECT_TRUE(Find()->IsShown());
    EXPECT_TRUE(Text(Dialog::ID_FIND_PRESET_CRITERIA)->IsShown());
    // The heading is recognised by its text among the dialog's static texts, and one match is
    // enough.
    bool headingChanged = false;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* text = wxDynamicCast(child, wxStaticText))
            headingChanged = headingChanged || text->GetLabel() == "Find text";
    }
    EXPECT_TRUE(headingChanged);

    Find()->SetValue("hue");
    dialog.TransferDataFromWindow();
    EXPECT_EQ("hue", dialog.GetPreset().GetSearchText());
    // The hidden replacement, its style and the name must come back as they went in, although the
    // user can neither see nor change them in this form.
    EXPECT_EQ("color", dialog.GetPreset().GetReplaceText());
    EXPECT_EQ("Strong", dialog.GetPreset().GetReplaceCharacterStyle());
    EXPECT_EQ("American spelling", dialog.GetPreset().GetName());
}

TEST_F(FindPresetDialogTest, CriteriaButtonsGoThroughTheMenusAndClearingRewritesBothSummaries)
{
    FakeCriteriaMenus menus;
    // The dialog has no menus of its own. It reaches this object through the helper's static
    // pointer, which TearDown resets.
    wxRichTextAdvancedFindPresetDialogHelper::SetCriteriaMenus(&menus);
    wxRichTextAdvancedFindPreset preset;
    preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
    preset.SetObjectFlags(wxRichTextAdvancedFindPreset::ObjectImage);
    Dialog& dialog = Open(preset);
    EXPECT_EQ(&dialog, dialog.GetHelper().GetDialog());
    // The helper sits in front of the dialog as its event handler, which is how the clicks below
    // arrive there.
    EXPECT_EQ(&dialog.GetHelper(), dialog.GetEventHandler());
    // The preset already has find flags, but the fake reports only a bookmark, so the summary is
    // empty.
    EXPECT_EQ("", Text(Dialog::ID_FIND_PRESET_CRITERIA)->GetValue());

    Click(Dialog::ID_FIND_PRESET_ADD_CRITERIA);
    Click(Dialog::ID_FIND_PRESET_ADD_OPTIONS);
    EXPECT_EQ("bookmark", Text(Dialog::ID_FIND_PRESET_CRITERIA)->GetValue());
    EXPECT_EQ("style Emphasis", Text(Dialog::ID_FIND_PRESET_OPTIONS)->GetValue());

    Click(Dialog::ID_FIND_PRESET_CLEAR_CRITERIA);
    EXPECT_EQ("", Text(Dialog::ID_FIND_PRESET_CRITERIA)->GetValue());
    EXPECT_EQ("style Emphasis", Text(Dialog::ID_FIND_PRESET_OPTIONS)->GetValue());
    // Clearing the criteria removes the object flags and the bookmark bit that the menu added. The
    // plain text search and the replacement's style bit stay, so each clear button affects its own
    // half only.
    EXPECT_EQ(0u, dialog.GetPreset().GetObjectFlags());
    EXPECT_EQ(static_cast<wxUint32>(wxRichTextAdvancedFindPreset::FindText |
                                    wxRichTextAdvancedFindPreset::ReplaceCharacterStyle),
              dialog.GetPreset().GetFlags());

    Click(Dialog::ID_FIND_PRESET_CLEAR_OPTIONS);
    EXPECT_EQ("", Text(Dialog::ID_FIND_PRESET_OPTIONS)->GetValue());
    // With the replacement options gone too, only the flag for searching text is left, as at the
    // start.
    EXPECT_EQ(static_cast<wxUint32>(wxRichTextAdvancedFindPreset::FindText), dialog.GetPreset().GetFlags());
}

TEST_F(FindPresetDialogTest, HelpNeedsACustomisationAndATopicAndTooltipsFollowTheCustomisation)
{
    Open(Sample());
    // Neither a customisation nor a topic is set yet, and tooltips are on by default.
    EXPECT_FALSE(Enabled(wxID_HELP));
    EXPECT_EQ("The text to find.", Find()->GetToolTipText());
    m_dialog->Destroy();

    HelpOnly customization;
    Dialog::SetUICustomization(&customization);
    Open(Sample());
    // A customisation alone is not enough while the topic is still -1.
    EXPECT_FALSE(Enabled(wxID_HELP));
    EXPECT_TRUE(Find()->GetToolTipText().empty());
    Dialog::SetHelpId(1214);
    // The topic was set after the dialog had been opened. It is looked up at each update, so the
    // button follows without a new dialog.
    EXPECT_TRUE(Enabled(wxID_HELP));
    m_dialog->Destroy();

    // The find-only form answers to its own topic.
    Open<wxRichTextAdvancedFindModalDialog>(Sample());
    // Topic 1214 is still set for the full dialog, but it does not carry over to this form. Help
    // stays off until the form's own topic is given.
    EXPECT_FALSE(Enabled(wxID_HELP));
    wxRichTextAdvancedFindModalDialog::SetHelpId(1215);
    EXPECT_TRUE(Enabled(wxID_HELP));
}

} // namespace
