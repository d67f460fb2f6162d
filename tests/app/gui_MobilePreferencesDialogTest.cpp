// Portable use: the mobile preferences write or remove the start-up file only when the portable
// settings are switched, and the drive selection refuses a drive that is not there.

#include "app/settings/ConfigFiles.h"
#include "app/settings/qbDriveSelectionDialog.h"
#include "app/settings/qbMobilePreferencesDialog.h"
#include "app/settings/qbSettings.h"
#include "support/MessageBoxSteps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/ffile.h>
#include <wx/textctrl.h>

using namespace quobe::test;

namespace {

// Searches depth first and returns the first descendant of type Control whose help text equals
// help, or nullptr. The window itself is not tested. The dialog's controls are found by help text
// here because the test has no ids for them. A child with the right help text but another type is
// passed over, and its own children are still searched.
template <class Control> Control* FindByHelp(wxWindow* window, const wxString& help)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* control = dynamic_cast<Control*>(child); control && control->GetHelpText() == help)
            return control;
        if (Control* found = FindByHelp<Control>(child, help))
            return found;
    }
    return nullptr;
}

// Gives the whole file as text, or an empty string when it cannot be opened, so a missing file and
// an empty one look alike here. Tests that care about the difference ask wxFileExists.
wxString ReadAll(const wxString& path)
{
    wxString text;
    // Binary mode keeps the line ends as they were written, so comparisons with "\n" are exact on
    // each platform.
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

// Asks the control's update handler for its state directly instead of waiting for idle time, when
// wxWidgets would normally send this event. The control's own enabled flag is not read.
bool Enabled(wxWindow* control)
{
    wxUpdateUIEvent event(control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
    // A handler that never called Enable leaves GetSetEnabled false, which counts as enabled. Only
    // an explicit Enable(false) gives false.
    return !event.GetSetEnabled() || event.GetEnabled();
}

const char* const PortableHelp = "Check to store settings on a mobile drive.";
const char* const RememberHelp = "Check to remember this drive between sessions.";
const char* const DriveHelp = "The current mobile drive.";

// Runs the real dialog modally against a scratch program folder. The members stand in for the
// application's state: a test sets m_use and m_drive, calls RunWithOK, then checks the returned
// message, the members and the start-up file.
class MobilePreferences : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings.InitialiseDefaults();
        // Without a help provider wxWidgets keeps no help texts, and FindByHelp would find
        // nothing. It has to be installed before a dialog is built, because the texts are stored
        // as the controls are created.
        m_previousHelp = wxHelpProvider::Set(new wxSimpleHelpProvider);
        m_use.m_programFolder = m_folder.Path();
    }
    // Set returns the provider it replaces, so this restores the earlier one and deletes the one
    // made in SetUp.
    void TearDown() override { delete wxHelpProvider::Set(m_previousHelp); }

    wxString StartupFile() const { return m_folder.File(wxS("startup.cnf")); }

    // Runs the dialog, does the steps, presses OK and answers the message that follows (if any).
    wxString RunWithOK(const std::function<void(qbMobilePreferencesDialog&)>& steps)
    {
        qbMobilePreferencesDialog dialog(nullptr, m_settings, m_drive, m_use);
        wxString message;
        // ShowModal blocks, so the steps are queued beforehand and run once its event loop is
        // turning. Capturing by reference is fine because the lambda finishes before ShowModal
        // returns.
        dialog.CallAfter([&] {
            steps(dialog);
            // The driver must exist before OK is pressed: ProcessEvent does not return while a
            // message box is open, so the answer has to be arranged first. If no box appears,
            // message stays empty, and that is what the "says nothing" test relies on.
            ModalDriver driver({AnswerMessage(message, wxID_OK)}, 2000);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(dialog.FindWindow(wxID_OK));
            dialog.GetEventHandler()->ProcessEvent(click);
            // If OK did not close the dialog, it is closed with wxID_CANCEL. The check on
            // ShowModal's result then fails instead of the test hanging.
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(wxID_OK, dialog.ShowModal());
        return message;
    }

    TempDir m_folder;
    qbSettings m_settings;
    // The dialog writes the entered drive back into this string, so tests read it after RunWithOK
    // as well as setting it before.
    wxString m_drive;
    qbPortableUse m_use;
    // The provider that was active before SetUp, kept so that TearDown can put it back.
    wxHelpProvider* m_previousHelp = nullptr;
};

} // namespace

TEST(StartupFile, HoldsTheLocationTheRunningFlagAndTheDriveOnlyWhenGiven)
{
    // Calls WriteStartupConfig without a dialog, so the exact text of the file is pinned down
    // apart from the user interface.
    TempDir folder;
    const wxString path = folder.File(wxS("startup.cnf"));
    ASSERT_TRUE(WriteStartupConfig(path, wxS("Application Data/Quobe/settings.cnf"), false, wxS("/media/STICK")));
    EXPECT_EQ(wxS("[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\nRunningFromExternalDrive=0\n"
                  "ExternalDrive=/media/STICK\n"),
              ReadAll(path));
    // Writing again to the same path replaces the file as a whole. The ExternalDrive line of the
    // first call is gone because the drive is now empty, and the flag turns from 0 to 1.
    ASSERT_TRUE(WriteStartupConfig(path, wxS("x.cnf"), true, wxString()));
    EXPECT_EQ(wxS("[Settings]\nConfigLocation=x.cnf\nRunningFromExternalDrive=1\n"), ReadAll(path));
    // A folder that is not there: nothing written, false.
    EXPECT_FALSE(WriteStartupConfig(folder.File(wxS("missing/startup.cnf")), wxS("x.cnf"), false, wxString()));
    EXPECT_FALSE(wxFileExists(folder.File(wxS("missing/startup.cnf"))));
}

TEST_F(MobilePreferences, SwitchingThePortableSettingsOnWritesTheStartupFileWithTheDriveOnlyWhenRemembered)
{
    // The drive line needs both a ticked remember box and a drive: the first case has only the
    // drive, the last only the tick, and neither gets an ExternalDrive line.
    const struct
    {
        bool remember;
        const char* drive;
        const char* driveLine;
    } cases[] = {
        {false, "/media/STICK", ""},
        {true, "/media/STICK", "ExternalDrive=/media/STICK\n"},
        {true, "", ""},
    };
    for (const auto& item : cases) {
        // Clears what the previous case left, so the file read at the end must come from this run.
        // In the first round there is nothing to remove, which does no harm.
        wxRemoveFile(StartupFile());
        m_drive.clear();
        const wxString message = RunWithOK([&](qbMobilePreferencesDialog& dialog) {
            FindByHelp<wxTextCtrl>(&dialog, DriveHelp)->SetValue(item.drive);
            FindByHelp<wxCheckBox>(&dialog, RememberHelp)->SetValue(item.remember);
            auto* portable = FindByHelp<wxCheckBox>(&dialog, PortableHelp);
            // The box starts unticked because m_use reports no portable settings. Ticking it is
            // therefore a real switch, and that is what triggers the writing.
            EXPECT_FALSE(portable->GetValue());
            portable->SetValue(true);
        });
        EXPECT_EQ(wxS("Settings changed: please restart Quobe."), message);
        // Holds for the first case too: the remember box decides what is stored in the file, not
        // whether the drive is taken over for the running session.
        EXPECT_EQ(wxString(item.drive), m_drive) << "the drive is the application's at once";
        EXPECT_EQ(item.remember, m_settings.m_persistExternalDriveBetweenSessions);
        EXPECT_EQ(wxS("[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\n"
                      "RunningFromExternalDrive=0\n") +
                      wxString(item.driveLine),
                  ReadAll(StartupFile()))
            << item.remember << " " << item.drive;
    }
}

TEST_F(MobilePreferences, SwitchingOffRemovesTheFileAndAsksForARestartEvenWhenThereWasNone)
{
    // Makes the box start ticked, so that unticking it counts as switching the portable settings
    // off.
    m_use.m_usingPortableSettings = true;
    // The second round runs with no file, since the first has just had it removed. The message
    // must come all the same, because it follows the switch and not the deletion.
    for (const bool fileThere : {true, false}) {
        if (fileThere)
            ASSERT_TRUE(WriteStartupConfig(StartupFile(), wxS("a.cnf"), false, wxString()));
        const wxString message = RunWithOK([&](qbMobilePreferencesDialog& dialog) {
            auto* portable = FindByHelp<wxCheckBox>(&dialog, PortableHelp);
            EXPECT_TRUE(portable->GetValue());
            portable->SetValue(false);
        });
        EXPECT_EQ(wxS("Settings changed: please restart Quobe."), message);
        EXPECT_FALSE(wxFileExists(StartupFile()));
    }
}

TEST_F(MobilePreferences, AnUnchangedBoxOrARunFromTheExternalDriveChangesNoFileAndSaysNothing)
{
    // In the first two cases the box ends as it began. In the last two it does change, but running
    // from the external drive overrides that.
    const struct
    {
        bool running;
        bool portable;
        bool ticked;
    } cases[] = {
        {false, false, false},
        {false, true, true},
        // Running from the drive the box can be changed, to no effect.
        {true, true, false},
        {true, false, true},
    };
    for (const auto& item : cases) {
        // The location "kept.cnf" differs from the one the dialog writes, so a rewritten file
        // would show up in the comparison with before, just as a deleted one would.
        ASSERT_TRUE(WriteStartupConfig(StartupFile(), wxS("kept.cnf"), item.running, wxString()));
        const wxString before = ReadAll(StartupFile());
        m_use.m_runningFromExternalDrive = item.running;
        m_use.m_usingPortableSettings = item.portable;
        const wxString message = RunWithOK([&](qbMobilePreferencesDialog& dialog) {
            auto* drive = FindByHelp<wxTextCtrl>(&dialog, DriveHelp);
            auto* install = FindByHelp<wxButton>(&dialog, "Installs the application on an external drive.");
            // Inside the lambda a failed ASSERT leaves only the lambda. RunWithOK still presses OK
            // and closes the dialog, so no modal loop is left open.
            ASSERT_TRUE(drive && install);
            // While running from the external drive, the drive field, the install button and the
            // remember box are all disabled. The portable box is not among them.
            EXPECT_EQ(!item.running, Enabled(drive));
            EXPECT_EQ(!item.running, Enabled(install));
            EXPECT_EQ(!item.running, Enabled(FindByHelp<wxCheckBox>(&dialog, RememberHelp)));
            FindByHelp<wxCheckBox>(&dialog, PortableHelp)->SetValue(item.ticked);
        });
        EXPECT_EQ(wxString(), message) << item.running << item.portable << item.ticked;
        EXPECT_EQ(before, ReadAll(StartupFile()));
    }
}

TEST_F(MobilePreferences, TheStatusSaysHowTheProgramRunsAndNamesAnUnknownDrive)
{
    // In the first case both flags are set and the text speaks of running, so running from the
    // drive takes precedence over merely using settings there. An empty drive is shown as
    // "unknown".
    const struct
    {
        bool running;
        bool portable;
        const char* drive;
        const char* status;
    } cases[] = {
        {true, true, "/media/STICK", "Quobe is currently running from an external drive (/media/STICK)."},
        {false, true, "/media/STICK", "Quobe is using settings on an external drive (/media/STICK)."},
        {false, true, "", "Quobe is using settings on an external drive (unknown)."},
    };
    for (const auto& item : cases) {
        m_use.m_runningFromExternalDrive = item.running;
        m_use.m_usingPortableSettings = item.portable;
        m_drive = item.drive;
        // The status text is complete once the dialog is constructed, so nothing needs to be shown
        // modally here.
        qbMobilePreferencesDialog dialog(nullptr, m_settings, m_drive, m_use);
        EXPECT_EQ(wxString(item.status), dialog.GetStatusText());
    }
    // Run conventionally, the drive is the mount point that holds the program: "/" at least.
    m_use = qbPortableUse();
    m_use.m_programFolder = m_folder.Path();
    qbMobilePreferencesDialog dialog(nullptr, m_settings, m_drive, m_use);
    // Only the beginning is compared, because the drive named after it depends on where the
    // temporary folder is mounted on the machine.
    EXPECT_TRUE(dialog.GetStatusText().StartsWith(wxS("Quobe is currently running conventionally")))
        << dialog.GetStatusText();
}

TEST(DriveSelection, ADriveThatIsNotThereIsRefusedAndTheTypedTextStays)
{
    TempDir folder;
    // A path inside the scratch folder that has not been created, so it is certain to be absent
    // until the test makes it.
    const wxString absent = folder.File(wxS("unplugged"));
    qbDriveSelectionDialog dialog(nullptr);
    EXPECT_EQ(wxS("Drive Selection"), dialog.GetTitle());
    wxString message;
    wxString shownAfterRefusal;
    dialog.CallAfter([&] {
        dialog.GetDriveBox()->SetValue(absent);
        {
            // The inner block ends the driver before the second OK. That press is expected to
            // succeed without a message, so no answer should be waiting then.
            ModalDriver driver({AnswerMessage(message, wxID_OK)}, 2000);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            dialog.GetEventHandler()->ProcessEvent(click);
        }
        shownAfterRefusal = dialog.GetDriveBox()->GetValue();
        // Plugged in meanwhile: the second OK takes it.
        wxMkdir(absent);
        // The folder exists by now, so the same text is accepted. This shows that the check is
        // made afresh at each OK and that the refusal left the dialog usable.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        dialog.GetEventHandler()->ProcessEvent(click);
        // Reached with the dialog still modal only if the second OK was refused too; closing it
        // makes the wxID_OK check fail rather than hang.
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(wxS("Sorry, this drive does not exist. Perhaps you forgot to plug it in."), message);
    EXPECT_EQ(absent, shownAfterRefusal);
    EXPECT_EQ(absent, dialog.GetDrive());
}

TEST(DriveSelection, NotRequiredEndsWithItsOwnResultAndIsDisabledWhenNotAllowed)
{
    for (const bool allowed : {true, false}) {
        qbDriveSelectionDialog dialog(nullptr);
        dialog.SetAllowNotRequired(allowed);
        // Starts as the opposite of the expected value, so a callback that never ran cannot pass
        // the check below.
        bool enabled = !allowed;
        dialog.CallAfter([&] {
            enabled = Enabled(dialog.FindWindow(qbDriveSelectionDialog::ID_NOT_REQUIRED));
            if (allowed) {
                // Pressed only when allowed. The button's id is itself the dialog's result, which
                // lets a caller tell "not required" from both OK and Cancel.
                wxCommandEvent click(wxEVT_BUTTON, qbDriveSelectionDialog::ID_NOT_REQUIRED);
                dialog.GetEventHandler()->ProcessEvent(click);
            }
            // Ends the round in which the button is disabled. In the other round the dialog should
            // have ended already, and if not, the result wxID_CANCEL fails the last check.
            if (dialog.IsModal())
                dialog.EndModal(wxID_CANCEL);
        });
        const int result = dialog.ShowModal();
        EXPECT_EQ(allowed, enabled);
        EXPECT_EQ(allowed ? qbDriveSelectionDialog::ID_NOT_REQUIRED : wxID_CANCEL, result);
    }
}

TEST(DriveSelection, TheKnownExternalDriveIsShownWhenNothingWasTyped)
{
    qbDriveSelectionDialog dialog(nullptr);
    // Given before the dialog is shown and read back while it is running, with nothing typed in
    // between.
    dialog.SetCurrentExternalDrive(wxS("/media/anna/KNOWN"));
    wxString shown;
    dialog.CallAfter([&] {
        shown = dialog.GetDriveBox()->GetValue();
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    EXPECT_EQ(wxS("/media/anna/KNOWN"), shown);
}
