/*
 * Drives the bookmark dialog, and the object template that opens it, through scripted modal
 * sessions. A test queues steps on a ModalDriver; a step returns false until the dialog it waits
 * for is in the right state, then acts and returns true, which lets the next one run. The dialog
 * tests work on the dialog alone and look at its result, its name field and the warnings. The
 * editing tests go through EditProperties on a control holding a bookmark object, then check that
 * object's properties and the undo behaviour. The driver must exist before the modal call, which
 * blocks.
 */
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ControlFixture.h"
#include "support/ModalDriver.h"
#include "foundation/PromptSettings.h"
#include "ui/wxMessageDialogEx.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

using Step = ModalDriver::Step;

// Types a name into the shown bookmark dialog and presses a button.
Step Answer(const wxString& name, int button)
{
    // Name and button are captured by value, since the step runs after this function has returned.
    return [name, button] {
        auto* dialog = FindModalDialog<wxRichTextBookmarkDialog>();
        if (!dialog)
            return false;
        dialog->SetBookmarkText(name);
        // The click is only requested here; the dialog handles it after the step has returned, so
        // the next step may still find the dialog unchanged.
        ClickLater(dialog, button);
        return true;
    };
}

Step Press(int button)
{
    return [button] {
        auto* dialog = FindModalDialog<wxRichTextBookmarkDialog>();
        // The dialog is still there while a warning lies over it, so both are checked; otherwise
        // the press could reach the dialog before the warning was gone.
        if (!dialog || FindModalDialog<wxMessageDialogEx>())
            return false;
        ClickLater(dialog, button);
        return true;
    };
}

// Closes the warning shown over the dialog, recording its text and whether its check box was offered.
Step DismissWarning(wxString& text, bool untickDisplayNextTime = false)
{
    // The text is captured by reference, so the caller's string must outlive the driver that runs
    // this step.
    return [&text, untickDisplayNextTime] {
        auto* warning = FindModalDialog<wxMessageDialogEx>();
        if (!warning)
            return false;
        text = warning->GetMessageControl()->GetLabel();
        if (untickDisplayNextTime)
            warning->SetDisplayNextTime(false);
        warning->EndModal(wxID_OK);
        return true;
    };
}

// Reads the name field while the dialog is still open.
Step ReadName(wxString& name)
{
    return [&name] {
        auto* dialog = FindModalDialog<wxRichTextBookmarkDialog>();
        // Waits only for the warning to go, not for a changed name, so this step fits where the
        // correction came with a warning.
        if (!dialog || FindModalDialog<wxMessageDialogEx>())
            return false;
        name = dialog->GetBookmarkText();
        return true;
    };
}

// Reads the name field once the dialog has changed what was typed: a correction made without a
// warning comes with the press of OK, which the dialog handles a moment after it was asked for.
Step ReadCorrectedName(wxString& name, const wxString& typed)
{
    return [&name, typed] {
        auto* dialog = FindModalDialog<wxRichTextBookmarkDialog>();
        // Comparing with the typed text tells the correction from the state before it: while the
        // field still reads "x y" the step waits, and "x_y" lets it through.
        if (!dialog || FindModalDialog<wxMessageDialogEx>() || dialog->GetBookmarkText() == typed)
            return false;
        name = dialog->GetBookmarkText();
        return true;
    };
}

class BookmarkDialogTest : public quobe::test::RichTextControlTest
{
protected:
    int Run(const wxString& preset, std::vector<Step> steps, wxString* finalName = nullptr)
    {
        wxRichTextBookmarkDialog dialog(frame, wxRichTextBookmarkDialog::ID_BOOKMARK_DIALOG, "Edit Bookmark");
        dialog.SetBookmarkText(preset);
        // Has to exist before ShowModal, which does not return until a step has ended the dialog.
        ModalDriver driver(std::move(steps));
        const int result = dialog.ShowModal();
        EXPECT_TRUE(driver.Finished());
        if (finalName)
            *finalName = dialog.GetBookmarkText();
        return result;
    }

    void TearDown() override
    {
        // The pointer is shared by the whole dialog class, and a test sets it to a local object of
        // its own. Without this reset the next test's dialog would use settings that are gone.
        wxRichTextBookmarkDialog::SetPromptSettings(nullptr);
        RichTextControlTest::TearDown();
    }
};

TEST_F(BookmarkDialogTest, AValidNameClosesWithOK)
{
    wxString name;
    // A leading digit is valid: no "a_" is added to a valid name.
    EXPECT_EQ(wxID_OK, Run("", {Answer("2nd-chapter_1", wxID_OK)}, &name));
    EXPECT_EQ("2nd-chapter_1", name);
    EXPECT_EQ(wxID_CANCEL, Run("intro", {Press(wxID_CANCEL)}));
}

TEST_F(BookmarkDialogTest, AnEmptyNameIsRefused)
{
    wxString warning;
    wxString name;
    // The refused OK leaves the dialog open, so the third step can type a name into the same
    // dialog and close it.
    EXPECT_EQ(wxID_OK,
              Run("intro", {Answer("", wxID_OK), DismissWarning(warning), Answer("again", wxID_OK)}, &name));
    EXPECT_EQ("Sorry, the bookmark cannot be empty.", warning);
    EXPECT_EQ("again", name);
}

TEST_F(BookmarkDialogTest, AnInvalidNameIsCorrectedAndTheDialogStaysOpen)
{
    wxString warning;
    wxString corrected;
    wxString name;
    // The first OK only replaces the space, giving "my_name"; it takes the second one to close the
    // dialog.
    EXPECT_EQ(wxID_OK,
              Run("",
                  {Answer("my name", wxID_OK), DismissWarning(warning), ReadName(corrected), Press(wxID_OK)},
                  &name));
    // Without prompt settings the warning is the plain message.
    EXPECT_EQ("Sorry, ' ' is not allowed.", warning);
    EXPECT_EQ("my_name", corrected);
    EXPECT_EQ("my_name", name);
}

TEST_F(BookmarkDialogTest, TheWarningCanBeSwitchedOffForGood)
{
    wxStringInputStream empty("");
    wxFileConfig config(empty); // kept in memory only
    PromptSettings prompts;
    prompts.SetConfig(&config);
    wxRichTextBookmarkDialog::SetPromptSettings(&prompts);

    wxString warning;
    wxString corrected;
    EXPECT_EQ(wxID_CANCEL, Run("", {Answer("a.b", wxID_OK), DismissWarning(warning, true),
                                    ReadName(corrected), Press(wxID_CANCEL)}));
    EXPECT_EQ("Sorry, '.' is not allowed.\n\nOnly alphanumeric characters, plus - and _ are allowed.",
              warning);
    EXPECT_EQ("a_b", corrected);
    EXPECT_FALSE(prompts.ShouldPrompt("InvalidCharacterWarning"));

    // Now corrected silently.
    corrected.clear();
    EXPECT_EQ(wxID_CANCEL,
              Run("", {Answer("x y", wxID_OK), ReadCorrectedName(corrected, "x y"), Press(wxID_CANCEL)}));
    EXPECT_EQ("x_y", corrected);
}

TEST_F(BookmarkDialogTest, RemoveNeedsNoValidName)
{
    // Only one step is queued, so a warning about the space or the "!" would find nothing to
    // answer it.
    EXPECT_EQ(wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK,
              Run("", {Answer("not valid!", wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK)}));
}

TEST_F(BookmarkDialogTest, TheRemoveButtonCanBeHidden)
{
    wxRichTextBookmarkDialog before;
    before.ShowRemoveButton(false); // no controls yet: nothing happens

    wxRichTextBookmarkDialog dialog(frame);
    // IsShown reports the button's own flag, so it can be tested although the dialog itself is
    // never shown.
    EXPECT_TRUE(dialog.GetRemoveButton()->IsShown());
    dialog.ShowRemoveButton(false);
    EXPECT_FALSE(dialog.GetRemoveButton()->IsShown());
    dialog.ShowRemoveButton(true);
    EXPECT_TRUE(dialog.GetRemoveButton()->IsShown());
    EXPECT_EQ("The bookmark name.", dialog.GetNameCtrl()->GetToolTipText());
}

class BookmarkEditingTest : public quobe::test::RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        bookmarks = new wxRichTextBookmarkObjectTemplate;
        registry.Add(bookmarks);
        control->SetValue("Hello");
        auto* paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
        ASSERT_NE(nullptr, AppendBookmarkObject(&registry, paragraph, "intro"));
        // The bookmark part gets a neighbour on either side, so that a rename can be seen to
        // change the middle part and keep both others.
        paragraph->GetChild(1)->GetProperties().SetProperty("URL",
                                                            wxString("x.html;bookmark:intro;linkstyle:S"));
        // The object was put in without the control's editing commands, so positions and layout
        // are brought up to date by hand; Edit passes on the field's range.
        control->GetBuffer().UpdateRanges();
        control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        control->LayoutContent();
    }

    // Looks the object up afresh on each call, because an edit or an undo may replace the
    // paragraph's children. Null means the paragraph is back to its text alone.
    wxRichTextObject* Field() const
    {
        auto* paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
        return paragraph->GetChildCount() > 1 ? paragraph->GetChild(1) : nullptr;
    }

    bool Edit(std::vector<Step> steps)
    {
        wxRichTextObject* field = Field();
        wxRichTextSpecialObject special(bookmarks, field);
        ModalDriver driver(std::move(steps));
        const bool result = bookmarks->EditProperties(control, special, field->GetRange(), field);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextBookmarkObjectTemplate* bookmarks = nullptr;
};

TEST_F(BookmarkEditingTest, RenamingIsOneUndoableStep)
{
    ASSERT_TRUE(Edit({Answer("start", wxID_OK)}));
    ASSERT_NE(nullptr, Field());
    EXPECT_EQ("x.html;bookmark:start;linkstyle:S", Field()->GetProperties().GetPropertyString("URL"));
    EXPECT_EQ("start", Field()->GetProperties().GetPropertyString("FieldValueLabel"));
    EXPECT_EQ("bookmark", Field()->GetProperties().GetPropertyString("object-name"));
    EXPECT_EQ("Hello", control->GetValue().Left(5));

    ASSERT_TRUE(control->CanUndo());
    control->Undo();
    EXPECT_EQ("x.html;bookmark:intro;linkstyle:S", Field()->GetProperties().GetPropertyString("URL"));
}

TEST_F(BookmarkEditingTest, RemovingDeletesTheObject)
{
    ASSERT_TRUE(Edit({Answer("start", wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK)}));
    EXPECT_EQ(nullptr, Field());
    EXPECT_EQ("Hello", control->GetValue());
    control->Undo();
    ASSERT_NE(nullptr, Field());
    EXPECT_TRUE(IsSpecialObject(Field(), "bookmark"));
}

TEST_F(BookmarkEditingTest, NothingChangesOnCancelOrInAReadOnlyControl)
{
    EXPECT_FALSE(Edit({Answer("start", wxID_CANCEL)}));
    // The dialog still opens in a read-only control: Edit expects its step to have run, and the
    // step needs the dialog. It is the answer that is dropped.
    control->SetEditable(false);
    EXPECT_FALSE(Edit({Answer("start", wxID_OK)}));
    EXPECT_FALSE(Edit({Answer("start", wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK)}));
    ASSERT_NE(nullptr, Field());
    EXPECT_EQ("x.html;bookmark:intro;linkstyle:S", Field()->GetProperties().GetPropertyString("URL"));
    EXPECT_FALSE(control->CanUndo());
}

TEST_F(BookmarkEditingTest, AnInvalidObjectShowsNoDialog)
{
    wxRichTextSpecialObject special(bookmarks, Field());
    special.SetValid(false);
    // No driver is running here, so EditProperties has to return before it shows anything; a
    // dialog would wait for an answer that never comes.
    EXPECT_FALSE(bookmarks->EditProperties(control, special, Field()->GetRange(), Field()));
    EXPECT_EQ(nullptr, FindModalDialog<wxRichTextBookmarkDialog>());
}

TEST_F(BookmarkEditingTest, ANewBookmarkIsInsertedAtTheRangeStart)
{
    wxRichTextSpecialObject special(bookmarks);
    ASSERT_TRUE(special.IsNew());
    ModalDriver driver({Answer("fresh", wxID_OK)});
    // With no object to edit, the range gives the place: position 2 lies after "He". The new URL
    // is just "bookmark:fresh", as there are no older parts to keep.
    ASSERT_TRUE(bookmarks->EditProperties(control, special, wxRichTextRange(2, 2), nullptr));
    wxRichTextObject* inserted = control->GetBuffer().GetLeafObjectAtPosition(2);
    ASSERT_NE(nullptr, inserted);
    EXPECT_TRUE(IsSpecialObject(inserted, "bookmark"));
    EXPECT_EQ("bookmark:fresh", inserted->GetProperties().GetPropertyString("URL"));
    EXPECT_EQ("fresh", inserted->GetProperties().GetPropertyString("FieldValueLabel"));
}

} // namespace

TEST_F(BookmarkEditingTest, RenamingABookmarkAtParagraphStartLeavesTheTextAfterItAlone)
{
    // Setting the text again drops the bookmark that SetUp appended, so the new one can go in
    // front of "Hello" as the first child.
    control->SetValue("Hello");
    auto* paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
    wxRichTextObject* field = InsertBookmarkObject(&registry, paragraph, "intro", paragraph->GetChild(0));
    ASSERT_NE(nullptr, field);
    field->GetProperties().SetProperty("URL", wxString("x.html;bookmark:intro"));
    control->GetBuffer().UpdateRanges();
    control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    control->LayoutContent();
    ASSERT_EQ(field, paragraph->GetChild(0));

    wxRichTextSpecialObject special(bookmarks, field);
    ModalDriver driver({Answer("start", wxID_OK)});
    ASSERT_TRUE(bookmarks->EditProperties(control, special, field->GetRange(), field));
    EXPECT_TRUE(driver.Finished());

    paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    EXPECT_EQ("x.html;bookmark:start", paragraph->GetChild(0)->GetProperties().GetPropertyString("URL"));
    // The renamed bookmark is child 0; a URL on a later child would mean the rename had spread to
    // the text.
    for (size_t i = 1; i < paragraph->GetChildCount(); ++i)
        EXPECT_FALSE(paragraph->GetChild(i)->GetProperties().HasProperty("URL")) << "child " << i;
}
