// The auto-replace editor dialog of the main frame's command: Close, and the close box (the dialog has
// no Cancel), take the switches and typed quote characters, and the list file is written either way.
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextAutoReplaceEditorDialog2.h"
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"

#include "support/ModalDriver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::TempDir;

namespace {

// Ids of the editor's enable switch and add button. The tests look both controls up with
// FindWindow, so these numbers must match the ids the panel gives them.
const int kEnableBox = 10002;
const int kAddButton = 10003;

// Drives the command through its real modal dialog with a database, folder and frame made afresh
// for each test. A test hands its edits to Run, then compares the database in memory with the one
// read back from the file.
class AutoReplaceEditorDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        database.AddDefaults();
        frame = new wxFrame(nullptr, wxID_ANY, "Auto-replace dialog test");
        frame->Show();
    }
    void TearDown() override
    {
        // Destroying a top-level window only queues it for deletion. The idle pass on the next
        // line deletes it, so the frame does not outlive its test.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Runs the command's dialog: the step's edits, then Close or the close box.
    bool Run(const std::function<void(wxRichTextAutoReplaceEditorDialog2&)>& edit, bool closeBox)
    {
        // The step has to be in place before the dialog opens, because RunAutoReplaceEditor does
        // not return until the modal loop ends. It reports false while the dialog is not up yet
        // and true once it has made the edits and asked for the end.
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextAutoReplaceEditorDialog2>();
            if (!dialog)
                return false;
            edit(*dialog);
            // Both ways of closing are put off, so the step returns before the dialog starts to
            // end its modal loop.
            if (closeBox)
                dialog->CallAfter([dialog] { dialog->Close(); });
            else
                ClickLater(dialog, wxID_OK);
            return true;
        }});
        const bool saved = RunAutoReplaceEditor(frame, &database, file);
        // If the editor returned without showing its dialog, the edits would never have run; this
        // check catches that even when the result looks right.
        EXPECT_TRUE(driver.Finished());
        return saved;
    }

    // Adds an item through the panel and types its two texts.
    static void AddItem(wxRichTextAutoReplaceEditorPanel& panel, const wxString& target, const wxString& with)
    {
        // The click is sent as an event to the button itself and travels up to its parents as a
        // command event does, so no mouse or focus is needed.
        wxCommandEvent click(wxEVT_BUTTON, kAddButton);
        panel.FindWindow(kAddButton)->GetEventHandler()->ProcessEvent(click);
        // SetValue sends a text event, unlike ChangeValue, so the panel reacts as it would to
        // typing and writes the new item's texts into the database.
        panel.GetTargetField()->SetValue(target);
        panel.GetReplacementField()->SetValue(with);
    }

    // Reads the file into a second database, so a test compares what was stored and not what is
    // still in memory. It copies the current database first, so one must be current when this is
    // called.
    static wxRichTextAutoReplaceDatabase Reload(const wxString& path)
    {
        wxRichTextAutoReplaceDatabase loaded(*wxRichTextAutoReplaceDatabase::Get());
        EXPECT_TRUE(loaded.Load(path));
        return loaded;
    }

    // The folder must be declared before the path, since members are initialised in the order of
    // declaration and the path is built from the folder.
    TempDir folder;
    const wxString file = folder.File("autoreplace.db");
    wxRichTextAutoReplaceDatabase database;
    wxFrame* frame = nullptr;
};

// Checks the ordinary way out: one added item, one switch and one quote field must arrive both in
// the database and in the file.
TEST_F(AutoReplaceEditorDialogTest, CloseTakesSwitchesAndQuotesAndTheFileHoldsTheList)
{
    ASSERT_TRUE(Run(
        [](wxRichTextAutoReplaceEditorDialog2& dialog) {
            EXPECT_EQ(wxS("Auto-Replace Preferences"), dialog.GetTitle());
            EXPECT_EQ(11000, dialog.GetId());
            wxRichTextAutoReplaceEditorPanel* panel = dialog.GetPanel();
            // A failed ASSERT leaves only this lambda, not the test. Run then still closes the
            // dialog, so the modal loop cannot hang on a failure here.
            ASSERT_NE(nullptr, panel);
            EXPECT_EQ(10000, panel->GetId());
            // The panel's own initial size once squeezed its list and buttons to nothing.
            EXPECT_GE(panel->GetSize().y, panel->GetSizer()->GetMinSize().y);
            EXPECT_GT(panel->GetItemList()->GetSize().y, 40);
            AddItem(*panel, wxS("teh"), wxS("the"));
            // Setting the check box from code sends no event, so the switch can reach the database
            // only when the dialog reads its controls at the end. ChangeValue on the quote field
            // is just as silent.
            wxDynamicCast(dialog.FindWindow(kEnableBox), wxCheckBox)->SetValue(false);
            panel->GetQuoteField(2)->ChangeValue(wxS("\u00bb"));
            // Runs the update handlers now instead of waiting for idle time, so the state of the
            // Help button is settled before it is read.
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_FALSE(dialog.FindWindow(wxID_HELP)->IsEnabled()) << "no help topic without a host";
        },
        false));
    EXPECT_FALSE(database.GetProperties().m_enabled);
    EXPECT_EQ(wxS("\u00bb"), database.GetProperties().m_doubleQuoteStart);
    const wxRichTextAutoReplaceDatabase stored = Reload(file);
    EXPECT_TRUE(stored == database);
    ASSERT_NE(nullptr, stored.FindItem(wxS("teh")));
    EXPECT_EQ(wxS("the"), stored.FindItem(wxS("teh"))->m_replacement);
}

// Makes the same kind of edits but leaves by the close box, which must neither discard them nor
// skip the save.
TEST_F(AutoReplaceEditorDialogTest, TheCloseBoxEndsAsCloseDoesAndTheListIsSaved)
{
    ASSERT_TRUE(Run(
        [](wxRichTextAutoReplaceEditorDialog2& dialog) {
            wxRichTextAutoReplaceEditorPanel* panel = dialog.GetPanel();
            AddItem(*panel, wxS("adn"), wxS("and"));
            panel->GetItemList()->Check(0, false);
            wxCommandEvent toggled(wxEVT_CHECKLISTBOX, panel->GetItemList()->GetId());
            toggled.SetInt(0);
            toggled.SetEventObject(panel->GetItemList());
            panel->GetItemList()->GetEventHandler()->ProcessEvent(toggled);
            wxDynamicCast(dialog.FindWindow(kEnableBox), wxCheckBox)->SetValue(false);
            panel->GetQuoteField(2)->ChangeValue(wxS("\u00bb"));
        },
        true));
    EXPECT_FALSE(database.GetProperties().m_enabled);
    EXPECT_EQ(wxS("\u00bb"), database.GetProperties().m_doubleQuoteStart);
    const wxRichTextAutoReplaceDatabase stored = Reload(file);
    EXPECT_TRUE(stored == database);
    ASSERT_NE(nullptr, stored.FindItem(wxS("adn")));
    EXPECT_FALSE(stored.GetItems()[0].m_enabled);
}

TEST_F(AutoReplaceEditorDialogTest, AFileThatCannotBeWrittenIsReported)
{
    // The folder in this path is never made, so opening the file for writing fails.
    const wxString unwritable = folder.File("no-such-folder/autoreplace.db");
    ModalDriver driver({[] {
        auto* dialog = FindModalDialog<wxRichTextAutoReplaceEditorDialog2>();
        if (!dialog)
            return false;
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    // Mutes logging until the end of the test; by default a GUI program shows logged errors in a
    // message box, which would wait for an answer.
    wxLogNull quiet;
    EXPECT_FALSE(RunAutoReplaceEditor(frame, &database, unwritable));
    EXPECT_TRUE(driver.Finished());
}

} // namespace
