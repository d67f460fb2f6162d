// The inspector's options: the dialog shows the settings as they are, OK stores what was changed
// (the larger list text also for the lists already open) and Cancel stores nothing.
#include "app/qbInspectorOptionsDialog.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include "EnvOverride.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;
using quobe::test::WaitFor;

// Keeps the settings apart from the user's own by pointing HOME to a temporary folder, and clears
// the static flag for large list text on both sides of a test, since it would outlive the fixture.
class InspectorOptionsDialogTest : public ::testing::Test
{
protected:
    InspectorOptionsDialogTest() : m_home(wxS("HOME"), m_dir.Path())
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Main");
        m_frame->Show();
        wxRichTextStyleListBoxEnh::SetLargeListText(false);
    }
    ~InspectorOptionsDialogTest() override
    {
        wxRichTextStyleListBoxEnh::SetLargeListText(false);
        m_frame->Destroy();
        // Destroy() defers the deletion of the frame, so this waits until no top-level window is
        // left.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Gives null when the id is missing or belongs to another kind of control. The tests use the
    // result directly, so id and type must match the dialog.
    template <typename Control> Control* Find(wxWindow& dialog, int id)
    {
        return wxDynamicCast(dialog.FindWindow(id), Control);
    }

    // The order of these members matters: the folder must exist before HOME points to it, and HOME
    // must be set before the settings are constructed. They are destroyed the other way round.
    TempDir m_dir;
    EnvOverride m_home;
    qbSettings m_settings;
    wxFrame* m_frame = nullptr;
};

TEST_F(InspectorOptionsDialogTest, FreshSettingsAreShownAsTheyAre)
{
    qbInspectorOptionsDialog dialog(m_frame, m_settings);
    // The dialog isn't shown here, so the transfer that showing it would start is called by hand.
    ASSERT_TRUE(dialog.TransferDataToWindow());
    EXPECT_EQ(wxS("Inspector Options"), dialog.GetTitle());
    EXPECT_FALSE(Find<wxCheckBox>(dialog, 10001)->GetValue()) << "document titles";
    EXPECT_FALSE(Find<wxCheckBox>(dialog, 10003)->GetValue()) << "large text";
    EXPECT_EQ(wxString(), Find<wxTextCtrl>(dialog, 10002)->GetValue()) << "citation format";
    EXPECT_TRUE(Find<wxCheckBox>(dialog, 10004)->GetValue()) << "navigation controls";
    EXPECT_EQ(10, Find<wxSlider>(dialog, 10005)->GetValue()) << "friction at Full";
    EXPECT_EQ(0, Find<wxSlider>(dialog, 10006)->GetValue()) << "speed at Normal";
    EXPECT_FALSE(Find<wxCheckBox>(dialog, 10007)->GetValue()) << "reverse wheel";
}

TEST_F(InspectorOptionsDialogTest, ConfirmingStoresEveryChangeAndTheLargeTextAtOnce)
{
    // The format is filled in first so that clearing it below is a real change: the empty text has
    // to replace "%TITLE%" and not be taken for no entry.
    m_settings.SetAdvancedSettingString(wxS("Inspector citation format"), wxS("%TITLE%"));
    qbInspectorOptionsDialog dialog(m_frame, m_settings);
    ASSERT_TRUE(dialog.TransferDataToWindow());
    EXPECT_EQ(wxS("%TITLE%"), Find<wxTextCtrl>(dialog, 10002)->GetValue());
    Find<wxCheckBox>(dialog, 10001)->SetValue(true);
    Find<wxCheckBox>(dialog, 10003)->SetValue(true);
    Find<wxTextCtrl>(dialog, 10002)->ChangeValue(wxString());
    Find<wxCheckBox>(dialog, 10004)->SetValue(false);
    // The new values differ from the fresh ones checked in the first test, 3 instead of 10 and 7
    // instead of 0, so a control that isn't stored can't pass unnoticed.
    Find<wxSlider>(dialog, 10005)->SetValue(3);
    Find<wxSlider>(dialog, 10006)->SetValue(7);
    Find<wxCheckBox>(dialog, 10007)->SetValue(true);
    // This is the step OK takes to store the values; calling it directly makes a modal run
    // unnecessary.
    ASSERT_TRUE(dialog.TransferDataFromWindow());

    EXPECT_TRUE(m_settings.m_inspectorShowDocumentTitles);
    EXPECT_TRUE(m_settings.GetAdvancedSettingBool(wxS("Large list text")));
    EXPECT_TRUE(wxRichTextStyleListBoxEnh::GetLargeListText()) << "the lists already shown follow";
    EXPECT_EQ(wxString(), m_settings.GetAdvancedSettingString(wxS("Inspector citation format")));
    EXPECT_FALSE(m_settings.m_useNavigatorControls);
    EXPECT_EQ(3, m_settings.m_navigatorThumbwheelFriction);
    EXPECT_EQ(7, m_settings.m_navigatorThumbwheelLineSpeed);
    EXPECT_TRUE(m_settings.m_navigatorReverseWheelDirection);
}

TEST_F(InspectorOptionsDialogTest, CancellingStoresNothing)
{
    // Made with new, so it has to be removed with Destroy() at the end; that leaves the deletion
    // to the toolkit, after any events still on their way to the dialog.
    qbInspectorOptionsDialog* dialog = new qbInspectorOptionsDialog(m_frame, m_settings);
    dialog->TransferDataToWindow();
    // Changes one option that also has a static copy and one that is a plain setting, so both ways
    // of storing are checked after Cancel.
    Find<wxCheckBox>(*dialog, 10003)->SetValue(true);
    Find<wxSlider>(*dialog, 10005)->SetValue(2);
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog->FindWindow(wxID_CANCEL));
    dialog->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_FALSE(m_settings.GetAdvancedSettingBool(wxS("Large list text")));
    EXPECT_FALSE(wxRichTextStyleListBoxEnh::GetLargeListText());
    // Still the fresh value of 10, not the 2 that was set on the slider.
    EXPECT_EQ(10, m_settings.m_navigatorThumbwheelFriction);
    dialog->Destroy();
}

} // namespace
