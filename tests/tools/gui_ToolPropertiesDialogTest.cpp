// The tool properties dialog: OK fills an empty title from the location's file name, refuses an
// empty location (and an empty title without one) with its message and keeps the untranslated
// location; Cancel leaves the tool as it was.

#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "tools/wxTool.h"
#include "tools/wxToolPropertiesDialog.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <memory>

using namespace quobe::test;

namespace {

// DialogPtr releases a dialog through Destroy() because wxWidgets queues a top-level window for
// deletion at idle time, so events still pending for it reach a live object.
struct WindowDeleter
{
    void operator()(wxWindow* window) const { window->Destroy(); }
};

using DialogPtr = std::unique_ptr<wxToolPropertiesDialog, WindowDeleter>;

// wxDynamicCast gives null for a control of another class. Callers use the result at once, so the
// id has to belong to a text control inside the dialog.
wxTextCtrl* TextOf(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
}

// OK's checks with the message box, if one comes, answered; the text it showed, empty for none.
bool Confirm(wxToolPropertiesDialog& dialog, wxString& message)
{
    message.clear();
    // A message box runs its own modal loop and blocks ConfirmFields() until it is answered, so
    // the driver with the answer must exist before the call.
    ModalDriver driver({AnswerMessage(message, wxID_OK)});
    const bool confirmed = dialog.ConfirmFields();
    // Events still queued are handled here, while the driver and the reference to the message are
    // alive.
    wxTheApp->Yield();
    return confirmed;
}

} // namespace

TEST(ToolPropertiesDialog, OkChecksTitleAndLocationAndFillsTheTitleFromTheFileName)
{
    struct Case
    {
        const char* title;
        const char* location;
        bool confirmed;
        const char* message;
        const char* titleAfter;
    };
    // The title is checked before the location: with both empty, the message asks for a title. A
    // row with an empty message expects no box, since Confirm clears the text first.
    const Case cases[] = {
        {"Notes", "/usr/bin/notes", true, "", "Notes"},
        {"", "/usr/bin/gedit", true, "", "gedit"},
        {"", "/home/writer/Plot notes.odt", true, "", "Plot notes.odt"},
        // A location ending in a separator has no file name: the whole location is the title.
        {"", "/home/writer/", true, "", "/home/writer/"},
        {"", "", false, "Please enter a title.", ""},
        {"Notes", "", false, "Please enter a location.", "Notes"},
    };
    for (const Case& each : cases) {
        wxTool tool;
        // The tool is declared before the dialog that points to it, so at the end of each pass the
        // dialog is released first.
        DialogPtr dialog(new wxToolPropertiesDialog(&tool, nullptr, nullptr));
        // The dialog is not shown here, so its fields are loaded by hand. This has to come before
        // SetValue, or loading would overwrite the typed values.
        dialog->TransferDataToWindow();
        TextOf(dialog.get(), wxToolPropertiesDialog::ID_TITLE)->SetValue(each.title);
        TextOf(dialog.get(), wxToolPropertiesDialog::ID_LOCATION)->SetValue(each.location);
        wxString message;
        EXPECT_EQ(each.confirmed, Confirm(*dialog, message)) << each.location;
        EXPECT_EQ(wxString(each.message), message) << each.location;
        // Refused rows are checked too: in the last one the tool already holds "Notes" although
        // the empty location stopped the OK.
        EXPECT_EQ(wxString(each.titleAfter), tool.m_title) << each.location;
        EXPECT_EQ(wxString(each.titleAfter), TextOf(dialog.get(), wxToolPropertiesDialog::ID_TITLE)->GetValue());
        // A new tool has no untranslated location yet, so it takes the one typed in; the next test
        // covers a tool that already has one.
        if (each.confirmed) {
            EXPECT_EQ(wxString(each.location), tool.m_location);
            EXPECT_EQ(wxString(each.location), tool.m_untranslatedLocation);
        }
    }
}

TEST(ToolPropertiesDialog, EveryFieldIsWrittenOnOkAndAStoredIdentityIsKept)
{
    wxTool tool;
    tool.m_title = wxS("Help");
    // This also sets the untranslated location, which the later edit of the location field must
    // leave at "tool:bookshelf".
    tool.SetLocation(wxS("tool:bookshelf"));
    tool.m_smallIconLocation = wxS("small.png");
    DialogPtr dialog(new wxToolPropertiesDialog(&tool, nullptr, nullptr));
    dialog->TransferDataToWindow();
    EXPECT_EQ(wxS("Help"), TextOf(dialog.get(), wxToolPropertiesDialog::ID_TITLE)->GetValue());
    EXPECT_EQ(wxS("tool:bookshelf"), TextOf(dialog.get(), wxToolPropertiesDialog::ID_LOCATION)->GetValue());
    TextOf(dialog.get(), wxToolPropertiesDialog::ID_LOCATION)->SetValue(wxS("/usr/bin/help"));
    TextOf(dialog.get(), wxToolPropertiesDialog::ID_DESCRIPTION)->SetValue(wxS("<b>All</b> the help"));
    TextOf(dialog.get(), wxToolPropertiesDialog::ID_ICON)->SetValue(wxS("/pictures/help.png"));
    wxDynamicCast(dialog->FindWindow(wxToolPropertiesDialog::ID_SHOW_ON_DESKTOP), wxCheckBox)->SetValue(false);
    wxString message;
    EXPECT_TRUE(Confirm(*dialog, message));
    EXPECT_EQ(wxS("/usr/bin/help"), tool.m_location);
    EXPECT_EQ(wxS("tool:bookshelf"), tool.m_untranslatedLocation);
    EXPECT_EQ(wxS("<b>All</b> the help"), tool.m_description);
    EXPECT_EQ(wxS("/pictures/help.png"), tool.m_largeIconLocation);
    EXPECT_FALSE(tool.m_showOnDesktop);
    // The test enters nothing for the small icon, so confirming has to carry the stored value
    // through.
    EXPECT_EQ(wxS("small.png"), tool.m_smallIconLocation);
}

TEST(ToolPropertiesDialog, CancelWritesNothingIntoTheTool)
{
    wxTool tool;
    tool.m_title = wxS("Notes");
    tool.SetLocation(wxS("/usr/bin/notes"));
    const wxTool before(tool);
    DialogPtr dialog(new wxToolPropertiesDialog(&tool, nullptr, nullptr));
    // ShowModal() does not return until the dialog ends, so the step that edits and cancels must
    // be set up beforehand. It empties the location as well, a value OK would refuse; Cancel has
    // to close without that check's message.
    ModalDriver driver({[&] {
        auto* shown = FindModalDialog<wxToolPropertiesDialog>();
        if (!shown)
            return false;
        TextOf(shown, wxToolPropertiesDialog::ID_TITLE)->SetValue(wxS("Changed"));
        TextOf(shown, wxToolPropertiesDialog::ID_LOCATION)->SetValue(wxS(""));
        ClickLater(shown, wxID_CANCEL);
        return true;
    }});
    EXPECT_EQ(wxID_CANCEL, dialog->ShowModal());
    EXPECT_TRUE(before == tool);
    EXPECT_EQ(wxS("/usr/bin/notes"), tool.m_untranslatedLocation);
}
