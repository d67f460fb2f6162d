// The choice of sections for spoken audio: every run starts with all ticked, OK gives one flag
// per section, and Cancel gives none.

#include "app/ebGenerateAudioDialog.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checklst.h>

#include <functional>

namespace {

// Builds the list of section names in the given order; an empty list gives an empty array, which
// one of the cases needs.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

// Presses a button without the mouse: the handlers have finished when this returns, so the next
// step sees their effect.
void Click(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}

// Runs the dialog modally and does the steps while it is shown.
int RunWith(ebGenerateAudioDialog& dialog, const std::function<void()>& steps)
{
    // Queued before ShowModal blocks, the steps run inside the modal loop. Capturing by reference
    // works because ShowModal doesn't return until they have ended the dialog.
    dialog.CallAfter([&] {
        steps();
        // If the steps left the dialog open it is cancelled here, or ShowModal would wait forever.
        // Once they have ended it, a second EndModal must not follow.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    return dialog.ShowModal();
}

// Writes the flags one after another, so 1, 0, 1 becomes "101" and no flags at all become an empty
// string.
wxString Flags(const wxArrayInt& flags)
{
    wxString text;
    for (int flag : flags)
        text << flag;
    return text;
}

} // namespace

TEST(GenerateAudioDialog, OKGivesOneFlagPerSectionAndCancelNone)
{
    struct Case
    {
        std::initializer_list<const char*> names;
        std::function<void(ebGenerateAudioDialog&)> steps;
        int button;
        int result;
        const char* flags;
    };
    // Unticking entry 1 of three gives "101", which pins the flags to the order of the sections.
    // Cancel gives "" and not "0", so the caller can tell no answer from an answer with nothing
    // ticked; an empty list gives "" even with OK.
    const Case cases[] = {
        {{"One", "Two", "Three"}, [](ebGenerateAudioDialog&) {}, wxID_OK, wxID_OK, "111"},
        {{"One", "Two", "Three"}, [](ebGenerateAudioDialog& d) { d.GetFileList()->Check(1, false); }, wxID_OK,
         wxID_OK, "101"},
        {{"One", "Two"}, [](ebGenerateAudioDialog& d) { Click(d, ebGenerateAudioDialog::ID_CLEAR_ALL); }, wxID_OK,
         wxID_OK, "00"},
        {{"One", "Two"},
         [](ebGenerateAudioDialog& d) {
             Click(d, ebGenerateAudioDialog::ID_CLEAR_ALL);
             Click(d, ebGenerateAudioDialog::ID_CHECK_ALL);
         },
         wxID_OK, wxID_OK, "11"},
        {{}, [](ebGenerateAudioDialog&) {}, wxID_OK, wxID_OK, ""},
        {{"One"}, [](ebGenerateAudioDialog& d) { d.GetFileList()->Check(0, false); }, wxID_CANCEL, wxID_CANCEL, ""},
    };
    for (const Case& c : cases)
    {
        ebGenerateAudioDialog dialog(Names(c.names), nullptr);
        EXPECT_EQ(dialog.GetTitle(), "Generate Audio Files");
        ASSERT_EQ(dialog.GetFileList()->GetCount(), c.names.size());
        const int result = RunWith(dialog, [&] {
            c.steps(dialog);
            if (c.button == wxID_OK)
                Click(dialog, wxID_OK);
            else
                dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Flags(dialog.GetSelections()), c.flags);
    }
}

TEST(GenerateAudioDialog, SettingsAndHelpGoToWhatTheProgramInstalled)
{
    int settingsOpened = 0;
    int helpTopic = 0;
    // The two functions are static and shared by all dialogs of this class, and they capture local
    // variables by reference. They have to be reset at the end of the test, before those variables
    // are gone.
    ebGenerateAudioDialog::SetSettingsOpener([&](wxWindow*) { ++settingsOpened; });
    ebGenerateAudioDialog::SetHelpShower([&](int topic, wxWindow*) { helpTopic = topic; });
    ebGenerateAudioDialog dialog(Names({"One"}), nullptr);
    Click(dialog, ebGenerateAudioDialog::ID_SETTINGS);
    Click(dialog, wxID_HELP);
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(helpTopic, 1224);
    // Neither button may touch the choice, so the section is still ticked as at the start.
    EXPECT_TRUE(dialog.GetFileList()->IsChecked(0));
    ebGenerateAudioDialog::SetSettingsOpener(nullptr);
    ebGenerateAudioDialog::SetHelpShower(nullptr);
}
