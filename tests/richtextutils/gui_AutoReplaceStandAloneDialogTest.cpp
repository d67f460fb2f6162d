// The stand-alone auto-replace editor dialog, made by class name as nothing opens it otherwise: it
// holds the editor's controls itself, list edits reach the database at once, and Close takes the
// switches and typed quote characters.
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextAutoReplaceEditorDialog.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/textctrl.h>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

// Ids of the dialog's controls, used both to find a button and to mark the event sent to it.
const int kEnableBox = 10002;
const int kAddButton = 10003;
const int kDeleteButton = 10004;

// Runs the dialog from creation by name to destruction, editing the list and the settings in one
// modal session.
TEST(AutoReplaceStandAloneDialog, MadeByNameItEditsTheDatabaseAndCloseTakesTheSwitchesAndQuotes)
{
    wxRichTextAutoReplaceDatabase database;
    database.AddDefaults();
    const size_t before = database.GetItems().GetCount();
    database.GetProperties().m_enabled = true;

    // Creation by name works only for a class registered with the toolkit's run-time type
    // information; an unknown name gives null, which the cast passes on. The object is only
    // default-constructed here, so Create must follow before its controls are used.
    auto* dialog = wxDynamicCast(wxCreateDynamicObject("wxRichTextAutoReplaceEditorDialog"),
                                 wxRichTextAutoReplaceEditorDialog);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(dialog->Create(&database, nullptr));
    wxRichTextAutoReplaceEditorControls& controls = dialog->GetControls();
    EXPECT_EQ(before, controls.GetItemList()->GetCount());
    EXPECT_EQ(0, controls.GetItemList()->GetSelection());

    ModalDriver driver({[&] {
        // Compares with the very dialog made above, so the step does not act before that one is
        // running.
        if (FindModalDialog<wxRichTextAutoReplaceEditorDialog>() != dialog)
            return false;
        wxCommandEvent add(wxEVT_BUTTON, kAddButton);
        dialog->FindWindow(kAddButton)->GetEventHandler()->ProcessEvent(add);
        controls.GetTargetField()->SetValue("teh");
        controls.GetReplacementField()->SetValue("the");
        wxDynamicCast(dialog->FindWindow(kEnableBox), wxCheckBox)->SetValue(false);
        // ChangeValue sends no event, so this character can reach the database only when Close
        // reads the controls.
        controls.GetQuoteField(2)->ChangeValue(wxString(wxUniChar(0x00AB)));
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    EXPECT_EQ(wxID_OK, dialog->ShowModal());
    EXPECT_TRUE(driver.Finished());

    ASSERT_EQ(before + 1, database.GetItems().GetCount());
    EXPECT_EQ("teh", database.GetItems()[before].m_target);
    EXPECT_EQ("the", database.GetItems()[before].m_replacement);
    // The end of the modal loop hides the dialog but does not delete it, so its controls can still
    // be read. The old count is the index of the added line.
    EXPECT_EQ("teh becomes the", controls.GetItemList()->GetString(static_cast<unsigned>(before)));
    EXPECT_FALSE(database.GetProperties().m_enabled);
    EXPECT_EQ(wxString(wxUniChar(0x00AB)), database.GetProperties().m_doubleQuoteStart);

    // Deleting the last line selects the one before it.
    wxCommandEvent remove(wxEVT_BUTTON, kDeleteButton);
    // The added line is still selected, so Delete takes the list back to its old count, and the
    // selection falls on the old count less one.
    dialog->FindWindow(kDeleteButton)->GetEventHandler()->ProcessEvent(remove);
    EXPECT_EQ(before, database.GetItems().GetCount());
    EXPECT_EQ(static_cast<int>(before) - 1, controls.GetItemList()->GetSelection());
    // The dialog was given the address of the local database. The idle pass deletes the dialog
    // while that database still exists.
    dialog->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
