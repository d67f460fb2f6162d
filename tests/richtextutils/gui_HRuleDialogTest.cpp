// The horizontal rule dialog: what it shows of a rule record and what it gives back, the colour boxes
// that follow the swatches, and the Help button that needs a help topic.
#include "richtextutils/wxRichTextHRuleDialog.h"

#include "support/GuiTestSupport.h"
#include "ui/wxUICustomization.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;

// Holds the one dialog a test opens and clears what tests leave behind. The customisation and the
// help topic are static settings of the dialog class, so without the resets they would carry over
// into the next test.
class HRuleDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The help test passes in the address of a local object, so the static pointer is dropped
        // first, before WaitFor() below gives the dialog a chance to use it.
        wxRichTextHRuleDialog::SetUICustomization(nullptr);
        wxRichTextHRuleDialog::SetHelpId(-1);
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy() on a top-level window only schedules the deletion, which happens later from
        // the event loop. Waiting for the list to empty keeps this window out of the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The dialog is never shown here, so the transfer that showing would bring about is made by
    // hand, after the record is set. A test calls this once at most: a second call would overwrite
    // the pointer TearDown() needs.
    wxRichTextHRuleDialog& Open(const wxRichTextHRuleInfo& rule)
    {
        m_dialog = new wxRichTextHRuleDialog(nullptr);
        m_dialog->SetRuleInfo(rule);
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    // Asks the dialog's handlers for the state of the Help button with an update event built by
    // hand. An event that nobody answers also reads as disabled, so only a true result proves that
    // a handler ran.
    bool HelpEnabled()
    {
        wxUpdateUIEvent update(wxID_HELP);
        update.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }

    // Stays null in a test that lets EditHRuleInDialog() make its own dialog, hence the check in
    // TearDown().
    wxRichTextHRuleDialog* m_dialog = nullptr;
};

TEST_F(HRuleDialogTest, ADefaultRuleShowsDefaultLeftFullWidthAndNoColours)
{
    wxRichTextHRuleDialog& dialog = Open(wxRichTextHRuleInfo());
    EXPECT_EQ("Horizontal Rule Properties", dialog.GetTitle());
    EXPECT_EQ(wxRichTextHRuleDialog::ID_HRULE_DIALOG, dialog.GetId());
    EXPECT_EQ("Default", dialog.m_styleCtrl->GetStringSelection());
    // The count takes in the "Default" entry, so a style added to the list changes this number.
    EXPECT_EQ(11u, dialog.m_styleCtrl->GetCount());
    EXPECT_EQ("Left", dialog.m_alignmentCtrl->GetStringSelection());
    EXPECT_EQ("100%", dialog.m_widthCtrl->GetValue());
    EXPECT_FALSE(dialog.m_colourCheckCtrl->GetValue());
    EXPECT_FALSE(dialog.m_backgroundColourCheckCtrl->GetValue());
    // OK without changes gives the record back as it was.
    dialog.TransferDataFromWindow();
    EXPECT_TRUE(dialog.GetRuleInfo() == wxRichTextHRuleInfo());
}

// The controls are checked on the way in and the whole record on the way back. Width and class
// have no control check here and are left to the comparison of the records.
TEST_F(HRuleDialogTest, EveryFieldTravelsToTheControlsAndBack)
{
    wxRichTextHRuleInfo rule;
    rule.m_style = wxRichTextHRuleInfo::StyleDashed;
    rule.m_alignment = wxRichTextHRuleInfo::AlignRight;
    rule.m_width = "50%";
    rule.m_height = "2px";
    rule.m_boxHeight = "1cm";
    rule.m_colour = "#12ab34";
    rule.m_backgroundColour = "#FFEEDD";
    rule.m_class = "fancy";
    rule.m_customCSS = "border: 0;";
    wxRichTextHRuleDialog& dialog = Open(rule);
    EXPECT_EQ("Dashed", dialog.m_styleCtrl->GetStringSelection());
    EXPECT_EQ("Right", dialog.m_alignmentCtrl->GetStringSelection());
    EXPECT_EQ("2px", dialog.m_heightCtrl->GetValue());
    EXPECT_EQ("1cm", dialog.m_boxHeightCtrl->GetValue());
    EXPECT_EQ("border: 0;", dialog.m_customCSSCtrl->GetValue());
    EXPECT_TRUE(dialog.m_colourCheckCtrl->GetValue());
    EXPECT_EQ(wxColour(0x12, 0xab, 0x34), dialog.m_colourCtrl->GetColour());
    EXPECT_TRUE(dialog.m_backgroundColourCheckCtrl->GetValue());
    EXPECT_EQ(wxColour(0xFF, 0xEE, 0xDD), dialog.m_backgroundColourCtrl->GetColour());

    dialog.TransferDataFromWindow();
    wxRichTextHRuleInfo back = dialog.GetRuleInfo();
    EXPECT_EQ("#12AB34", back.m_colour) << "the digits in upper case";
    EXPECT_EQ("#FFEEDD", back.m_backgroundColour);
    // The colour comes back as text made from the swatch: "#12ab34" goes in, the swatch holds
    // 0x12, 0xab, 0x34, and "#12AB34" comes out. The expected record takes that form before the
    // two are compared.
    rule.m_colour = "#12AB34";
    EXPECT_TRUE(back == rule);

    // A cleared box gives no colour, whatever the swatch shows.
    dialog.m_colourCheckCtrl->SetValue(false);
    dialog.TransferDataFromWindow();
    EXPECT_EQ("", dialog.GetRuleInfo().m_colour);
    // The two boxes work independently: clearing the first leaves the background colour in the
    // record.
    EXPECT_EQ("#FFEEDD", dialog.GetRuleInfo().m_backgroundColour);
}

TEST_F(HRuleDialogTest, ChoosingAColourTicksItsBox)
{
    wxRichTextHRuleDialog& dialog = Open(wxRichTextHRuleInfo());
    const struct
    {
        wxColourPickerCtrl* swatch;
        wxCheckBox* box;
    } pairs[] = {{dialog.m_colourCtrl, dialog.m_colourCheckCtrl},
                 {dialog.m_backgroundColourCtrl, dialog.m_backgroundColourCheckCtrl}};
    for (const auto& pair : pairs) {
        ASSERT_FALSE(pair.box->GetValue());
        pair.swatch->SetColour(*wxRED);
        // SetColour() called from code sends no event, so the event that a user's choice would
        // cause is sent by hand. Ticking the box hangs on that event.
        wxColourPickerEvent changed(pair.swatch, pair.swatch->GetId(), *wxRED);
        pair.swatch->GetEventHandler()->ProcessEvent(changed);
        EXPECT_TRUE(pair.box->GetValue());
    }
    dialog.TransferDataFromWindow();
    EXPECT_EQ("#FF0000", dialog.GetRuleInfo().m_colour);
    EXPECT_EQ("#FF0000", dialog.GetRuleInfo().m_backgroundColour);
}

// Goes through the states in order: neither setting, a customisation without a topic, then both.
// Only the last enables the button, and the first relies on TearDown() having reset both after
// earlier tests.
TEST_F(HRuleDialogTest, HelpNeedsACustomisationAndATopic)
{
    Open(wxRichTextHRuleInfo());
    EXPECT_FALSE(HelpEnabled());
    wxUICustomization customization;
    wxRichTextHRuleDialog::SetUICustomization(&customization);
    EXPECT_FALSE(HelpEnabled()) << "no topic yet";
    wxRichTextHRuleDialog::SetHelpId(12);
    EXPECT_TRUE(HelpEnabled());
}

TEST_F(HRuleDialogTest, AConfirmedDialogChangesTheCallersRuleAndACancelledOneDoesNot)
{
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(button);
        wxRichTextHRuleInfo rule;
        bool seen = false;
        // EditHRuleInDialog() returns only when its modal dialog has closed, so the answer is
        // queued beforehand and runs inside the modal loop. The captured reference stays valid
        // because the call ends within this loop pass.
        wxTheApp->CallAfter([&seen, button] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = wxDynamicCast(window, wxRichTextHRuleDialog);
                    dialog && dialog->IsModal()) {
                    seen = true;
                    dialog->m_widthCtrl->SetValue("40%");
                    // EndModal() closes the dialog without the work an OK button does, so the
                    // controls are read by hand. On cancel the typed "40%" stays in the control.
                    if (button == wxID_OK)
                        dialog->TransferDataFromWindow();
                    dialog->EndModal(button);
                }
            }
        });
        const bool confirmed = EditHRuleInDialog(nullptr, rule);
        EXPECT_TRUE(seen);
        EXPECT_EQ(button == wxID_OK, confirmed);
        // The default record starts at "100%", so that value after a cancel shows the caller's
        // record untouched.
        EXPECT_EQ(button == wxID_OK ? "40%" : "100%", rule.m_width);
    }
}

} // namespace
