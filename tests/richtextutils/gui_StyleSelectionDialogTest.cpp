// The style selection dialog: the list the caller fills, the name typed or picked, and OK only while
// there is a name.
#include "richtextutils/wxRichTextStyleSelectionDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::WaitFor;
using Dialog = wxRichTextStyleSelectionDialog;

// Each test opens one dialog through Open(), which leaves it owned by the fixture; TearDown() then
// takes it down, even after a failed assertion.
class StyleSelectionDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Stays null when a test never called Open().
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy() only schedules a top-level window for deletion at idle time, so this waits
        // until none is left for the next test to meet.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    Dialog& Open(const wxString& current)
    {
        m_dialog = new Dialog(nullptr);
        m_dialog->SetStyleNames(Names());
        // The list and the name are both set before the transfer, which carries them into the
        // controls.
        m_dialog->SetStyleName(current);
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }

    static wxArrayString Names()
    {
        wxArrayString names;
        for (const char* name : {"(none)", "Body", "Heading 1", "Heading 2", "Quote"})
            names.Add(name);
        return names;
    }

    bool OkEnabled()
    {
        // UI update events normally arrive at idle time; sending them here brings the OK button up
        // to date without an event loop.
        m_dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_dialog->FindWindow(wxID_OK)->IsEnabled();
    }

    Dialog* m_dialog = nullptr;
};

TEST_F(StyleSelectionDialogTest, TheCurrentNameIsShownAndSelectedWhateverItsCase)
{
    Dialog& dialog = Open("heading 2");
    EXPECT_EQ(5u, dialog.GetListBox()->GetCount());
    EXPECT_EQ("heading 2", dialog.GetTextCtrl()->GetValue());
    // "heading 2" matches "Heading 2" at index 3, while the text field keeps the caller's lower
    // case.
    EXPECT_EQ(3, dialog.GetListBox()->GetSelection());
    EXPECT_TRUE(OkEnabled());
}

TEST_F(StyleSelectionDialogTest, ANameNotListedIsShownWithNothingSelected)
{
    Dialog& dialog = Open("Caption");
    EXPECT_EQ("Caption", dialog.GetTextCtrl()->GetValue());
    EXPECT_EQ(wxNOT_FOUND, dialog.GetListBox()->GetSelection());
}

// The dialog reads no wildcards: what is typed comes back as typed, for the caller to match.
TEST_F(StyleSelectionDialogTest, ATypedPatternComesBackAsTypedAndAnEmptyFieldDisablesOK)
{
    Dialog& dialog = Open(wxString());
    EXPECT_FALSE(OkEnabled());
    dialog.GetTextCtrl()->SetValue("h*");
    EXPECT_TRUE(OkEnabled());
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_EQ("h*", dialog.GetStyleName());
    dialog.GetTextCtrl()->Clear();
    EXPECT_FALSE(OkEnabled());
}

TEST_F(StyleSelectionDialogTest, PickingAnEntryFillsTheFieldAndADoubleClickEndsWithOK)
{
    Dialog& dialog = Open("Body");
    dialog.GetListBox()->SetSelection(4);
    // SetSelection() sends no event, so the one a user's click would cause is built by hand.
    wxCommandEvent selected(wxEVT_LISTBOX, Dialog::ID_STYLE_SELECTION_LIST);
    selected.SetEventObject(dialog.GetListBox());
    selected.SetInt(4);
    dialog.GetListBox()->GetEventHandler()->ProcessEvent(selected);
    EXPECT_EQ("Quote", dialog.GetTextCtrl()->GetValue());

    // ShowModal() blocks, so the double click is queued first and runs inside the modal loop.
    wxTheApp->CallAfter([&dialog] {
        dialog.GetListBox()->SetSelection(2);
        wxCommandEvent clicked(wxEVT_LISTBOX_DCLICK, Dialog::ID_STYLE_SELECTION_LIST);
        clicked.SetEventObject(dialog.GetListBox());
        clicked.SetInt(2);
        dialog.GetListBox()->GetEventHandler()->ProcessEvent(clicked);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    // Index 2 is "Heading 1", which replaces the "Quote" picked before.
    EXPECT_EQ("Heading 1", dialog.GetStyleName());
}

} // namespace
