/*
 * Checks how the index entry template creates and edits entries through its modal dialog, and what
 * ends up in the text. Edit() starts a driver with prepared steps and then calls EditProperties();
 * the step made by Answer() finds the open dialog, notes what it offers, fills it in and presses a
 * button. The result is judged by reading the placed field back into a fresh special object, not
 * by the object passed in. A new entry, a change with undo, a cancel, a read-only control and an
 * invalid object are covered.
 */
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxIndexEntryDialog.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include "ControlFixture.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

using Step = ModalDriver::Step;

// The values the dialog opened with, before the step changes them. The type starts at -1, so that
// a dialog that never appeared is not taken for one showing type 0.
struct Shown
{
    wxString entry;
    wxString key1;
    int type = -1;
};

// Records what the shown dialog offers, fills in the given values and presses the button.
Step Answer(Shown& shown, const wxString& entry, const wxString& key1, int type, const wxString& see,
            int button)
{
    // Runs after Answer() has returned, so the values to fill in are copied. Only the record is
    // held by reference, and the test must keep it alive until Edit() is done.
    return [&shown, entry, key1, type, see, button] {
        auto* dialog = FindModalDialog<wxIndexEntryDialog>();
        if (!dialog)
            return false;
        shown.entry = dialog->GetEntryCtrl()->GetValue();
        shown.key1 = wxDynamicCast(dialog->FindWindow(wxIndexEntryDialog::ID_INDEX_ENTRY_KEY1), wxTextCtrl)
                         ->GetValue();
        shown.type = dialog->GetTypeCtrl()->GetSelection();
        // On a cancel nothing is filled in: the "dog" of the cancelling test never reaches the
        // dialog.
        if (button == wxID_OK) {
            dialog->GetEntryCtrl()->SetValue(entry);
            wxDynamicCast(dialog->FindWindow(wxIndexEntryDialog::ID_INDEX_ENTRY_KEY1), wxTextCtrl)
                ->SetValue(key1);
            dialog->GetTypeCtrl()->SetSelection(type);
            wxDynamicCast(dialog->FindWindow(wxIndexEntryDialog::ID_INDEX_ENTRY_SEE), wxTextCtrl)
                ->SetValue(see);
        }
        ClickLater(dialog, button);
        return true;
    };
}

class IndexEntryEditingTest : public quobe::test::RichTextControlTest
{
protected:
    bool Edit(wxRichTextSpecialObject& special, const wxRichTextRange& range, std::vector<Step> steps)
    {
        // The driver has to exist before EditProperties(), which does not return until a step has
        // closed the modal dialog.
        ModalDriver driver(std::move(steps));
        const bool result = m_kind.EditProperties(control, special, range, nullptr);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    // The index entry at a position of the control, or null.
    wxRichTextField* FieldAt(long position)
    {
        auto* field =
            wxDynamicCast(control->GetFocusObject()->GetLeafObjectAtPosition(position), wxRichTextField);
        // Other kinds of object are rich text fields too, so the class alone does not prove an
        // index entry.
        return field && IsSpecialObject(field, "index-entry") ? field : nullptr;
    }

    wxRichTextIndexObjectTemplate m_kind;
};

TEST_F(IndexEntryEditingTest, ANewEntryOverSelectedTextProposesTheSelection)
{
    control->SetValue("A black cat sat.");
    wxRichTextSpecialObject special(&m_kind);
    ASSERT_TRUE(special.IsNew());
    Shown shown;
    // "black cat" runs from 2 up to but not including 11. The control has no selection set here;
    // the proposed text comes from the range passed in.
    EXPECT_TRUE(Edit(special, wxRichTextRange(2, 11), {Answer(shown, "black cat", "cats", 0, "", wxID_OK)}));
    EXPECT_EQ("black cat", shown.entry);
    EXPECT_EQ(0, shown.type);

    wxRichTextField* field = FieldAt(2);
    ASSERT_NE(nullptr, field);
    wxRichTextSpecialObject placed;
    ASSERT_TRUE(placed.ReadFromObject(field));
    EXPECT_EQ("black cat", placed.GetProperty("Entry"));
    EXPECT_EQ("cats", placed.GetProperty("Key1"));
    // The type chosen as a number in the dialog is stored as text.
    EXPECT_EQ("0", placed.GetProperty("Type"));
    EXPECT_EQ("black cat", placed.GetProperty("FieldValueLabel"));
}

TEST_F(IndexEntryEditingTest, EditingAPlacedEntryIsOneUndoableStepThatKeepsItsLink)
{
    control->SetValue("Cats.");
    wxRichTextSpecialObject special(&m_kind);
    special.SetProperty("Entry", "cat");
    special.SetProperty("Bookmark", "ref_indexbookmark4");
    special.SetProperty("URL", "bookmark:ref_indexbookmark4");
    // The empty range 0 to 0 inserts without replacing text: the field takes position 0 and
    // "Cats." starts at 1.
    ASSERT_TRUE(m_kind.InsertIntoControl(control, wxRichTextRange(0, 0), special));
    wxRichTextSpecialObject placed;
    ASSERT_TRUE(placed.ReadFromObject(FieldAt(0)));
    // An object read from a placed field is no longer new, which makes the next call an edit and
    // not an insertion.
    ASSERT_FALSE(placed.IsNew());
    ASSERT_EQ("ref_indexbookmark4", placed.GetProperty("Bookmark"));

    Shown shown;
    EXPECT_TRUE(Edit(placed, wxRichTextRange(0, 0), {Answer(shown, "cat", "", 2, "pets", wxID_OK)}));
    EXPECT_EQ("cat", shown.entry);
    wxRichTextSpecialObject edited;
    ASSERT_TRUE(edited.ReadFromObject(FieldAt(0)));
    EXPECT_EQ("2", edited.GetProperty("Type"));
    EXPECT_EQ("pets", edited.GetProperty("See"));
    // The step fills in neither bookmark nor link, so both must be carried over from the placed
    // entry; losing them would cut the entry off from its target.
    EXPECT_EQ("ref_indexbookmark4", edited.GetProperty("Bookmark"));
    EXPECT_EQ("bookmark:ref_indexbookmark4", edited.GetProperty("URL"));
    // The text after the entry is left alone.
    wxRichTextObject* after = control->GetFocusObject()->GetLeafObjectAtPosition(1);
    ASSERT_NE(nullptr, after);
    // Position 1 is the text right behind the field. Properties found there would mean that the
    // edit had reached past its own object.
    EXPECT_EQ(0u, after->GetProperties().GetCount());

    control->Undo();
    wxRichTextSpecialObject undone;
    ASSERT_TRUE(undone.ReadFromObject(FieldAt(0)));
    EXPECT_EQ("", undone.GetProperty("See"));
    // The entry was placed with neither a see text nor a type, so after the undo they read as
    // empty and 0.
    EXPECT_EQ(0, undone.GetIntProperty("Type"));
}

TEST_F(IndexEntryEditingTest, CancellingOrAReadOnlyControlChangesNothing)
{
    control->SetValue("Cats.");
    wxRichTextSpecialObject special(&m_kind);
    special.SetProperty("Entry", "cat");
    // A stored type the dialog does not offer shows as a normal entry.
    special.SetProperty("Type", "7");
    ASSERT_TRUE(m_kind.InsertIntoControl(control, wxRichTextRange(0, 0), special));
    const wxString before = control->GetValue();
    wxRichTextSpecialObject placed;
    ASSERT_TRUE(placed.ReadFromObject(FieldAt(0)));

    Shown shown;
    EXPECT_FALSE(Edit(placed, wxRichTextRange(0, 0), {Answer(shown, "dog", "", 0, "", wxID_CANCEL)}));
    // The stored 7 is shown as 0, but only in the dialog: the check further down still finds "7"
    // in the entry.
    EXPECT_EQ(0, shown.type);
    control->SetEditable(false);
    // The step presses OK this time, so it is the read-only state and not the button that makes
    // the edit fail.
    EXPECT_FALSE(Edit(placed, wxRichTextRange(0, 0), {Answer(shown, "dog", "", 0, "", wxID_OK)}));
    control->SetEditable(true);

    wxRichTextSpecialObject after;
    ASSERT_TRUE(after.ReadFromObject(FieldAt(0)));
    EXPECT_EQ("cat", after.GetProperty("Entry"));
    EXPECT_EQ("7", after.GetProperty("Type"));
    EXPECT_EQ(before, control->GetValue());

    wxRichTextSpecialObject invalid(&m_kind);
    invalid.SetValid(false);
    // Called directly and not through Edit(), as no dialog is expected that a step could answer.
    EXPECT_FALSE(m_kind.EditProperties(control, invalid, wxRichTextRange(0, 0), nullptr));
}

} // namespace
