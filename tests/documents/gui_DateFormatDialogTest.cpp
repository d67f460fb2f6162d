// The date format dialog: its preview as presets, keywords and dates change, what it stores, and the
// date field it inserts and edits through the field template as one undo step each.
#include "documents/fields/qbDateFormatDialog.h"
#include "documents/fields/qbRichTextFieldTemplates.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/textctrl.h>

namespace {

// Drives the date format dialog through its own controls and checks the value it shows and stores,
// then drives it again from the date field's template and checks the field left in an editor
// control. The helpers build the properties a field would carry and send the list and button
// events a user would cause, so the handlers have run by the time a helper returns. The first test
// never shows the dialog modally. The second needs its driver in place before the call that opens
// the dialog, and follows the result through the control's undo history.
tlProperties DateProperties(const wxString& date, const wxString& format, const wxString& mode)
{
    tlProperties properties;
    properties.SetString("Field-Date", date);
    properties.SetString("Field-Date format", format);
    properties.SetString("Field-Date mode", mode);
    properties.SetString("Field-Value", "stale");
    return properties;
}

// SetSelection sends no event, so the event is built and processed by hand after the row is
// selected. The row goes into the event too, for handlers that read it from there. The type lets
// the same helper send a double click.
void Choose(wxListBox* list, int row, const wxEventType& type = wxEVT_LISTBOX)
{
    list->SetSelection(row);
    wxCommandEvent event(type, list->GetId());
    event.SetInt(row);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

// The button is looked up by label below the dialog. A failed assertion here leaves this helper
// alone, so the calling test runs on.
void Press(wxWindow* dialog, const wxString& label)
{
    auto* button = wxDynamicCast(wxWindow::FindWindowByLabel(label, dialog), wxButton);
    ASSERT_NE(nullptr, button) << label;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

} // namespace

TEST(DateFormatDialogTest, ThePreviewFollowsPresetsKeywordsAndTheDate)
{
    qbDateFormatDialog dialog;
    // Only exactly "Dynamic" is dynamic; the loaded value is replaced by the preview.
    dialog.LoadFromProperties(DateProperties("2012-02-25T22:10:30Z", "$year$", "dynamic"));
    // The properties are loaded before the window exists, and TransferDataToWindow then brings
    // them into the controls, so it has to follow Create.
    ASSERT_TRUE(dialog.Create(nullptr, wxID_ANY, "Date Format"));
    dialog.TransferDataToWindow();
    EXPECT_FALSE(dialog.GetDynamicBox()->GetValue());
    EXPECT_EQ("2012", dialog.GetValueBox()->GetValue());

    Choose(dialog.GetPresetList(), 6);
    EXPECT_EQ("$year$-$month-number-zero-padded$-$day-zero-padded$ $hour-zero-padded$:$minute-zero-padded$",
              dialog.GetFormatBox()->GetValue());
    EXPECT_EQ("2012-02-25 22:10", dialog.GetValueBox()->GetValue()) << "the T and the Z are read as a blank";

    // The keyword page builds on the format: 22:10 is 10 PM.
    Choose(dialog.GetPresetList(), 2);
    // Row 2 has replaced the format with $year$. The steps below append to it a blank, $hour$, a
    // colon, the padded minutes, a blank and $am-pm$.
    Press(&dialog, "Space");
    // A double click adds the keyword without the Add button. The row comes from GetKeywords, so
    // the list has to show the keywords in that order.
    Choose(dialog.GetKeywordList(), qbDateFormatDialog::GetKeywords().Index("$hour$"), wxEVT_LISTBOX_DCLICK);
    Press(&dialog, "Colon");
    dialog.GetKeywordList()->SetSelection(qbDateFormatDialog::GetKeywords().Index("$minute-zero-padded$"));
    Press(&dialog, "Add");
    Press(&dialog, "Space");
    dialog.GetKeywordList()->SetSelection(qbDateFormatDialog::GetKeywords().Index("$am-pm$"));
    Press(&dialog, "Add");
    EXPECT_EQ("$year$ $hour$:$minute-zero-padded$ $am-pm$", dialog.GetFormatBox()->GetValue());
    // Hour 22 becomes 22 - 12 = 10 in front of the unchanged minutes.
    EXPECT_EQ("2012 10:10 PM", dialog.GetValueBox()->GetValue());

    // The edges of the twelve-hour clock: 12:30 stays 12 and is PM, while 00:30 shows hour 0, not
    // 12, and is AM. An unreadable date gives a message, and an empty one gives an empty value.
    const struct
    {
        const char* date;
        const char* value;
    } dates[] = {{"2012-02-25 12:30:00", "2012 12:30 PM"},
                 {"2012-02-25 00:30:00", "2012 0:30 AM"},
                 {"not a date", "(invalid date)"},
                 {"", ""}};
    for (const auto& c : dates) {
        // SetValue sends a text event, which makes the dialog work out the preview again.
        dialog.GetDateBox()->SetValue(c.date);
        EXPECT_EQ(c.value, dialog.GetValueBox()->GetValue()) << c.date;
    }

    // Clear empties the format and keeps the value shown until the next change.
    dialog.GetDateBox()->SetValue("2012-02-25 12:30:00");
    // The last case left the value empty, so a date was set again first. Otherwise a value kept by
    // Clear would look the same as one wiped by it.
    Press(&dialog, "Clear");
    EXPECT_EQ(wxString(), dialog.GetFormatBox()->GetValue());
    EXPECT_EQ("2012 12:30 PM", dialog.GetValueBox()->GetValue());

    // A value typed by the writer is what is stored.
    Choose(dialog.GetPresetList(), 0);
    // ChangeValue sends no text event. The preset is chosen first because that choice rewrites the
    // value and would replace the typed words.
    dialog.GetValueBox()->ChangeValue("the day it began");
    dialog.GetDynamicBox()->SetValue(true);
    // The controls are read into the dialog first, and SaveToProperties then writes what was read.
    dialog.TransferDataFromWindow();
    tlProperties saved;
    dialog.SaveToProperties(saved);
    EXPECT_EQ("the day it began", saved.GetString("Field-Value"));
    EXPECT_EQ("Dynamic", saved.GetString("Field-Date mode"));
    EXPECT_EQ("$year$-$month-number-zero-padded$-$day-zero-padded$", saved.GetString("Field-Date format"));
    EXPECT_EQ("2012-02-25 12:30:00", saved.GetString("Field-Date"));
}

// Insert > Fields > Date through the date kind: today's date, static, in the first preset's format;
// the dialog's choice goes in as one undo step, and editing it is one more.
TEST(DateFormatDialogTest, TheDateFieldIsInsertedAndEditedThroughTheDialog)
{
    wxRichTextSpecialObjectTemplates registry;
    RegisterFieldTemplates(registry);
    // The current registry is shared by the whole program. The previous one is kept and put back
    // at the end, because this one dies with the test.
    wxRichTextSpecialObjectTemplates* previous = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dates");
    auto* control = new wxRichTextCtrl(frame, wxID_ANY);
    frame->Show();
    control->WriteText("Printed ");
    // Writing the text is undoable as well. With the history emptied, the two undo steps below can
    // belong to nothing but the insertion and the edit.
    control->GetCommandProcessor()->ClearCommands();
    auto* kind = registry.FindTemplate("date");
    ASSERT_NE(nullptr, kind);

    wxString opened;
    // Starts as true, so the check for false below also proves that the step reached the dialog.
    bool dynamicAtOpen = true;
    {
        quobe::test::ModalDriver driver({[&] {
            auto* dialog = quobe::test::FindModalDialog<qbDateFormatDialog>();
            if (!dialog)
                return false;
            opened = dialog->GetValueBox()->GetValue();
            dynamicAtOpen = dialog->GetDynamicBox()->GetValue();
            dialog->GetDateBox()->SetValue("2012-03-23 09:00:00");
            Choose(dialog->GetPresetList(), 4);
            quobe::test::ClickLater(dialog, wxID_OK);
            return true;
        }});
        EXPECT_TRUE(wxDynamicCast(kind, qbRichTextMultiPurposeFieldTemplate)
                        ->InsertFieldInteractively(control, "Date"));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(wxDateTime::Now().Format("%Y-%m-%d"), opened);
    EXPECT_FALSE(dynamicAtOpen);
    // Searches the paragraph anew on every call, since editing and undoing may put another field
    // object in place of the one seen before.
    auto field = [&]() -> wxRichTextField* {
        auto* paragraph = wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (auto* found = wxDynamicCast(child, wxRichTextField))
                return found;
        return nullptr;
    };
    ASSERT_NE(nullptr, field());
    // Row 4 holds $day$ $month-name$ $year$, which turns 2012-03-23 into 23 March 2012 and drops
    // the time.
    EXPECT_EQ("23 March 2012", field()->GetProperties().GetPropertyString("Field-Value"));
    EXPECT_EQ("$day$ $month-name$ $year$", field()->GetProperties().GetPropertyString("Field-Date format"));

    {
        quobe::test::ModalDriver driver({[&] {
            auto* dialog = quobe::test::FindModalDialog<qbDateFormatDialog>();
            if (!dialog)
                return false;
            Choose(dialog->GetPresetList(), 2);
            quobe::test::ClickLater(dialog, wxID_OK);
            return true;
        }});
        wxRichTextSpecialObject special(field(), wxString());
        special.SetTemplateByName(&registry);
        EXPECT_TRUE(kind->EditProperties(control, special, field()->GetRange(), field()));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("2012", field()->GetProperties().GetPropertyString("Field-Value"));
    // The first undo takes back the edit and the second the insertion. The leading text stays, as
    // its command was cleared from the history.
    control->Undo();
    EXPECT_EQ("23 March 2012", field()->GetProperties().GetPropertyString("Field-Value"));
    control->Undo();
    EXPECT_EQ(nullptr, field()) << "the insertion was one step";
    EXPECT_EQ("Printed ", control->GetValue());
    frame->Destroy();
    wxRichTextSpecialObjectTemplates::SetCurrent(previous);
}
