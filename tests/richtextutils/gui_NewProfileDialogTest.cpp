// The new-profile dialog: the choices it starts with (first format, first profile, "Use defaults"
// without formats), the boxes enabled with their radio buttons, and OK refusing an empty or taken
// name (compared exactly) while accepting one that differs only in letter case.

#include "richtextutils/wxNewProfileDialog.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <memory>

using namespace quobe::test;

namespace {

// A wxWindow is released through Destroy() and not with delete, because events for a top-level
// window may still be waiting; this lets a unique_ptr do so.
struct WindowDeleter
{
    void operator()(wxWindow* window) const { window->Destroy(); }
};

using DialogPtr = std::unique_ptr<wxNewProfileDialog, WindowDeleter>;

// The two profile names are present either way; leaving out the formats brings up the other form
// of the dialog, with "Use defaults".
wxNewProfileData MakeData(bool withFormats)
{
    wxNewProfileData data;
    data.m_profileNames.Add(wxS("Narrator"));
    data.m_profileNames.Add(wxS("Villain"));
    if (withFormats) {
        data.m_formats.Add(wxS("Epub"));
        data.m_formats.Add(wxS("Kindle"));
    }
    return data;
}

// Gives null if the id is not found or belongs to a control of another class. The callers use the
// result at once, so id and type have to match.
template <typename T> T* Control(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), T);
}

// Finds the name box by its kind, as the first single-line text control among the direct children.
// Another such control placed ahead of it in the dialog would be taken instead.
wxTextCtrl* NameOf(wxWindow* dialog)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* text = wxDynamicCast(child, wxTextCtrl); text && !text->IsMultiLine())
            return text;
    return nullptr;
}

// Sends the update event to the control, from where it can travel up to the dialog. If no handler
// sets an enabled state, the control counts as enabled.
bool Enabled(wxWindow* dialog, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

} // namespace

TEST(NewProfileDialog, StartsOnTheFirstFormatAndProfileAndEnablesTheBoxOfTheChosenButton)
{
    DialogPtr dialog(new wxNewProfileDialog(MakeData(true), nullptr));
    EXPECT_EQ(wxS("Epub"), Control<wxComboBox>(dialog.get(), wxNewProfileDialog::ID_FORMAT)->GetValue());
    EXPECT_EQ(wxS("Narrator"), Control<wxComboBox>(dialog.get(), wxNewProfileDialog::ID_BASE_PROFILE)->GetValue());
    auto* formatChoice = Control<wxRadioButton>(dialog.get(), wxNewProfileDialog::ID_FORMAT_CHOICE);
    auto* baseChoice = Control<wxRadioButton>(dialog.get(), wxNewProfileDialog::ID_BASE_CHOICE);
    EXPECT_TRUE(formatChoice->GetValue());
    EXPECT_EQ(wxS("&Initialise with defaults for this format:"), formatChoice->GetLabel());
    EXPECT_TRUE(Enabled(dialog.get(), wxNewProfileDialog::ID_FORMAT));
    EXPECT_FALSE(Enabled(dialog.get(), wxNewProfileDialog::ID_BASE_PROFILE));

    // Ticking one radio button clears the other in its group, which is why m_useFormatDefaults is
    // expected to be false below.
    baseChoice->SetValue(true);
    EXPECT_FALSE(Enabled(dialog.get(), wxNewProfileDialog::ID_FORMAT));
    EXPECT_TRUE(Enabled(dialog.get(), wxNewProfileDialog::ID_BASE_PROFILE));
    Control<wxComboBox>(dialog.get(), wxNewProfileDialog::ID_BASE_PROFILE)->SetValue(wxS("Villain"));
    NameOf(dialog.get())->SetValue(wxS("Hero"));
    wxString message;
    // The driver has to exist before ConfirmName(), because a message box would block the test
    // until something answered it. Here none is expected, so the message stays empty.
    ModalDriver driver({AnswerMessage(message, wxID_OK)});
    EXPECT_TRUE(dialog->ConfirmName());
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(dialog->GetData().m_useBaseProfile);
    EXPECT_FALSE(dialog->GetData().m_useFormatDefaults);
    EXPECT_EQ(wxS("Villain"), dialog->GetData().m_baseProfile);
}

TEST(NewProfileDialog, WithoutFormatsTheFirstButtonUsesTheDefaultsAndHasNoFormatBox)
{
    DialogPtr dialog(new wxNewProfileDialog(MakeData(false), nullptr));
    EXPECT_EQ(wxS("&Use defaults"), Control<wxRadioButton>(dialog.get(), wxNewProfileDialog::ID_FORMAT_CHOICE)->GetLabel());
    // The format box still exists without formats and is merely hidden, so looking it up by id
    // works.
    EXPECT_FALSE(Control<wxComboBox>(dialog.get(), wxNewProfileDialog::ID_FORMAT)->IsShown());
    NameOf(dialog.get())->SetValue(wxS("Hero"));
    wxString message;
    ModalDriver driver({AnswerMessage(message, wxID_OK)});
    EXPECT_TRUE(dialog->ConfirmName());
    EXPECT_TRUE(dialog->GetData().m_useFormatDefaults);
    EXPECT_FALSE(dialog->GetData().m_useBaseProfile);
}

TEST(NewProfileDialog, OkRefusesAnEmptyOrTakenNameAndAcceptsOneDifferingInCase)
{
    // "Narrator" is one of the names from MakeData() and is refused; "narrator" differs in one
    // letter's case and passes.
    const struct
    {
        const char* name;
        bool accepted;
        const char* message;
    } cases[] = {
        {"", false, "Please enter a name."},
        {"Narrator", false, "Sorry, this name has already been used."},
        {"narrator", true, ""},
    };
    for (const auto& each : cases) {
        DialogPtr dialog(new wxNewProfileDialog(MakeData(true), nullptr));
        NameOf(dialog.get())->SetValue(each.name);
        // Declared inside the loop so that the refusal of "Narrator" cannot be mistaken for a
        // message in the "narrator" case.
        wxString message;
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        EXPECT_EQ(each.accepted, dialog->ConfirmName()) << each.name;
        // Lets events queued around the message box run before the message is compared.
        wxTheApp->Yield();
        EXPECT_EQ(wxString(each.message), message) << each.name;
        // A refusal must leave the typed name in place, so that the user can correct it.
        EXPECT_EQ(wxString(each.name), NameOf(dialog.get())->GetValue());
    }
}
