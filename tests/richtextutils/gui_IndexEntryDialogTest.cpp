// The index entry dialog's OK: separator characters taken out of the entry and keys, the two values it
// refuses, and the see box that only a see or see-also entry can use.
#include "richtextutils/wxIndexEntryDialog.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

// Catches the refusal text in place of the base class's way of showing it, so that a test can
// compare it and run on without a user.
class RecordingDialog : public wxIndexEntryDialog
{
public:
    using wxIndexEntryDialog::wxIndexEntryDialog;
    // Empty as long as nothing was refused.
    wxString m_refusal;

protected:
    void ShowRefusal(const wxString& message) override { m_refusal = message; }
};

// Gives null when the id belongs to no text control. The callers use the result at once, so the id
// must name one.
wxTextCtrl* Box(wxDialog& dialog, int id)
{
    return wxDynamicCast(dialog.FindWindow(id), wxTextCtrl);
}

} // namespace

// Each row types values, presses OK and checks what was stored. In the first row the entry
// consists of two separators, is empty once cleaned and so is refused. In the last, "Bo",
// separator, "ats" is stored as "Boats".
TEST(IndexEntryDialogTest, OkStoresCleanedValuesOrSaysWhatIsMissing)
{
    const wxString gs(wxUniChar(0x1D));
    const struct
    {
        wxString entry, key1, key2, key3, see;
        // An empty text means that OK is accepted and the dialog closes.
        const char* refusal;
        const char* storedEntry;
        // Values are stored even when OK is refused: the second row lacks an entry, yet "Harbour"
        // is in m_key1 afterwards.
        const char* storedKey1;
    } cases[] = {
        {gs + gs, "", "", "", "", "Please enter text for the Entry field.", "", ""},
        {"", "Harbour", "", "", "", "Please enter text for the Entry field.", "", "Harbour"},
        {"Boats", "", "Sea", "", "", "Please enter text for the 1st Key field, or clear the 2nd Key field.",
         "Boats", ""},
        // A 3rd key alone is accepted.
        {"Boats", "", "", "Deep", "", "", "Boats", ""},
        {"Bo" + gs + "ats", "Har" + gs + "bour", "", "", "x" + gs, "", "Boats", "Harbour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + "|" + c.key1 + "|" + c.key2);
        RecordingDialog dialog(nullptr);
        // Showing must come before the values are typed, since it fills the controls from the
        // dialog's members. It also lets IsShown() tell later whether OK closed the dialog.
        dialog.Show();
        Box(dialog, wxIndexEntryDialog::ID_INDEX_ENTRY_TEXT)->ChangeValue(c.entry);
        Box(dialog, wxIndexEntryDialog::ID_INDEX_ENTRY_KEY1)->ChangeValue(c.key1);
        Box(dialog, wxIndexEntryDialog::ID_INDEX_ENTRY_KEY2)->ChangeValue(c.key2);
        Box(dialog, wxIndexEntryDialog::ID_INDEX_ENTRY_KEY3)->ChangeValue(c.key3);
        Box(dialog, wxIndexEntryDialog::ID_INDEX_ENTRY_SEE)->ChangeValue(c.see);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(ok);
        EXPECT_EQ(c.refusal, dialog.m_refusal);
        EXPECT_EQ(*c.refusal != 0, dialog.IsShown()) << "a refusal keeps the dialog open";
        EXPECT_EQ(c.storedEntry, dialog.m_entry);
        EXPECT_EQ(c.storedKey1, dialog.m_key1);
        EXPECT_EQ(c.see, dialog.m_see) << "the see text stays as typed";
    }
}

TEST(IndexEntryDialogTest, TheSeeBoxIsForSeeAndSeeAlsoEntriesAndKeepsItsText)
{
    RecordingDialog dialog(nullptr);
    dialog.m_see = "Ships";
    dialog.m_type = 1;
    // Showing fills the controls from the values.
    dialog.Show();
    wxTextCtrl* see = Box(dialog, wxIndexEntryDialog::ID_INDEX_ENTRY_SEE);
    // Types 1 and 2 enable the box and 0 disables it. Going back to 0 twice checks that the state
    // follows every change and not just the first.
    const struct
    {
        int type;
        bool enabled;
    } cases[] = {{1, true}, {0, false}, {2, true}, {0, false}};
    for (const auto& c : cases) {
        dialog.GetTypeCtrl()->SetSelection(c.type);
        // The box is enabled or disabled by update events, which normally arrive in idle time;
        // this sends them at once.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(c.enabled, see->IsEnabled()) << c.type;
    }
    EXPECT_EQ("Ships", see->GetValue());
    dialog.GetEntryCtrl()->ChangeValue("Boats");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.ProcessWindowEvent(ok);
    EXPECT_EQ(wxString(), dialog.m_refusal);
    EXPECT_EQ("Boats", dialog.m_entry);
    // The last row left the type at 0, so OK stores the see text even though its box is disabled.
    EXPECT_EQ(0, dialog.m_type);
    EXPECT_EQ("Ships", dialog.m_see);
}
