// The identifier generator: every showing and every Generate gives a new version-4 identifier in the
// book identifier form, and Copy puts the whole shown text on the clipboard.
#include "tools/qbUUIDGeneratorDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/regex.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

struct DialogDeleter
{
    void operator()(wxDialog* dialog) const { delete dialog; }
};

// The event goes straight to the button's handler and, being a command event, travels up to the
// dialog if the button does not consume it. ProcessEvent is synchronous, so the result can be
// checked as soon as this returns.
void Press(wxWindow* dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
}

// The length is 9 characters for "urn:uuid:" plus 36 for the identifier with its four hyphens. The
// pattern fixes the version digit at 4 and limits the first digit of the fourth group to 8, 9, a
// or b, the RFC variant.
void ExpectBookIdentifier(const wxString& text)
{
    static const wxRegEx form(
        wxT("^urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"), wxRE_ADVANCED);
    EXPECT_EQ(45u, text.length()) << text;
    EXPECT_TRUE(form.Matches(text)) << text;
}

TEST(UUIDGeneratorDialog, EachShowingAndEachGenerateGiveANewIdentifier)
{
    std::unique_ptr<qbUUIDGeneratorDialog, DialogDeleter> dialog(new qbUUIDGeneratorDialog(nullptr));
    EXPECT_EQ(wxT("dialog"), dialog->GetName());
    wxTextCtrl* field = dialog->GetUUIDField();
    ASSERT_NE(nullptr, field);
    EXPECT_FALSE(field->IsEditable());

    // Showing a wxDialog normally triggers this transfer; calling it directly stands for a showing
    // without opening a window.
    dialog->TransferDataToWindow();
    const wxString first = field->GetValue();
    ExpectBookIdentifier(first);
    dialog->TransferDataToWindow();
    const wxString second = field->GetValue();
    ExpectBookIdentifier(second);
    EXPECT_NE(first, second);

    Press(dialog.get(), qbID_UUID_GENERATE);
    ExpectBookIdentifier(field->GetValue());
    EXPECT_NE(second, field->GetValue());

    // The first dialog is still alive here, so its current identifier can be compared with that of
    // a second instance.
    std::unique_ptr<qbUUIDGeneratorDialog, DialogDeleter> other(new qbUUIDGeneratorDialog(nullptr));
    other->TransferDataToWindow();
    EXPECT_NE(field->GetValue(), other->GetUUIDField()->GetValue());
}

TEST(UUIDGeneratorDialog, CopyTakesTheWholeTextWhateverWasSelected)
{
    std::unique_ptr<qbUUIDGeneratorDialog, DialogDeleter> dialog(new qbUUIDGeneratorDialog(nullptr));
    dialog->Show();
    dialog->TransferDataToWindow();
    wxTextCtrl* field = dialog->GetUUIDField();
    // Only the six characters ":uuid:" are selected, so a Copy that respected the selection would
    // fail the comparison below.
    field->SetSelection(3, 9);
    Press(dialog.get(), wxID_COPY);

    wxString copied;
    // The clipboard has to be open while it is queried and read, and is closed again so that
    // others can use it.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
        if (wxTheClipboard->GetData(data))
            copied = data.GetText();
    wxTheClipboard->Close();
    EXPECT_EQ(field->GetValue(), copied);
    EXPECT_TRUE(copied.StartsWith(wxT("urn:uuid:")));
    // Copy also leaves its mark on the field: the selection now runs from 0 to the last position
    // instead of 3 to 9.
    long from = 0;
    long to = 0;
    field->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(field->GetLastPosition(), to);
}

} // namespace
