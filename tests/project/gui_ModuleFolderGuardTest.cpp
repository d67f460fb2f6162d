/*
 * Opens projects from folders whose path matches a configured pattern and checks when a question
 * interrupts the opening, then checks the separate cloud folder note. The fixture gives the
 * manager its own settings, saves and closes a project in a chosen folder, and reopens it while a
 * driver presses a button in the modal dialog. Results are read from the returned project pointer,
 * the flag for a dialog having been seen, and the stored settings. Answers change those settings,
 * so the order of openings within a test matters.
 */
#include "ModuleTestSupport.h"

#include "support/ModalDriver.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filename.h>

using namespace quobe::test;

namespace {

class FolderGuardTest : public ModuleWorld
{
protected:
    void SetUp() override
    {
        ModuleWorld::SetUp();
        m_manager->SetConfig(
            new wxFileConfig(wxEmptyString, wxEmptyString, m_temp->File(wxT("settings.ini"))));
        // Patterns are separated by a bar and use * as wildcard. The folder made below is "my
        // DROPBOX" while the pattern is *Dropbox*, so the question appears only if matching
        // ignores case.
        m_manager->WriteConfigString(wxT("General/EditInTempFolderPattern"),
                                     wxT("*Google Drive*|*G:*|*Dropbox*|*OneDrive*|*iCloud*|*Amazon Drive*"));
        wxFileName::Mkdir(m_temp->File(wxT("my DROPBOX")), wxS_DIR_DEFAULT);
    }

    // A project saved in the folder, then closed.
    wxString SavedProjectIn(const wxString& folder)
    {
        tsProject* project = m_manager->CreateNewProject(m_temp->File(folder + wxT("/Book.quobe")), false);
        EXPECT_NE(nullptr, project);
        const wxString path = project->GetFilename();
        project->Save(0);
        project->Close(true);
        return path;
    }

    // Opens the project while the driver answers the question with the button, setting the check box.
    tsProject* OpenAnswering(const wxString& path, int button, bool displayNextTime, bool& asked)
    {
        // Callers reuse one flag for several openings, so it is cleared to describe this call
        // alone.
        asked = false;
        // The driver has to exist before OpenProject, because a modal dialog holds up that call
        // until a button ends it. Returning false reports that the dialog is not there yet.
        ModalDriver driver({[&asked, button, displayNextTime] {
            auto* dialog = FindModalDialog<wxMessageDialogEx>();
            if (!dialog)
                return false;
            asked = true;
            // The box is set before the click, since the click closes the dialog and its state is
            // read with the answer.
            if (auto* check = wxDynamicCast(dialog->FindWindow(wxT("check")), wxCheckBox))
                check->SetValue(displayNextTime);
            ClickLater(dialog, button);
            return true;
        }});
        tsProject* project = m_manager->OpenProject(path, false, false);
        // With no question the step cannot finish, so the limit of 1000 ends the wait.
        WaitFor([&driver] { return driver.Finished(); }, 1000);
        return project;
    }
};

TEST_F(FolderGuardTest, ASynchronisingFolderAsksBeforeOpening)
{
    const wxString path = SavedProjectIn(wxT("my DROPBOX"));
    bool asked = false;
    EXPECT_EQ(nullptr, OpenAnswering(path, wxID_CANCEL, true, asked)) << "Cancel leaves no project open";
    EXPECT_TRUE(asked);
    EXPECT_TRUE(m_manager->GetProjects().empty());

    tsProject* project = OpenAnswering(path, wxID_YES, true, asked);
    EXPECT_TRUE(asked);
    ASSERT_NE(nullptr, project);
    EXPECT_TRUE(m_manager->ReadConfigBool(wxT("General/EditInTempFolder"), false))
        << "Yes switches editing in a temporary folder on";
    project->Close(true);

    // With the setting on, no question.
    project = OpenAnswering(path, wxID_CANCEL, true, asked);
    EXPECT_FALSE(asked);
    ASSERT_NE(nullptr, project);
    project->Close(true);
}

TEST_F(FolderGuardTest, NoAndDontShowAgainOpenAndSilenceTheQuestion)
{
    const wxString path = SavedProjectIn(wxT("my DROPBOX"));
    bool asked = false;
    tsProject* project = OpenAnswering(path, wxID_NO, false, asked);
    EXPECT_TRUE(asked);
    ASSERT_NE(nullptr, project);
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("General/EditInTempFolder"), false));
    // The default given is true, so false can only come from a value stored by the cleared check
    // box.
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("General/SyncFolderWarning"), true));
    project->Close(true);

    project = OpenAnswering(path, wxID_CANCEL, true, asked);
    EXPECT_FALSE(asked) << "the prompt is switched off, whatever the folder";
    EXPECT_NE(nullptr, project);
}

TEST_F(FolderGuardTest, OtherFoldersOpenWithoutAQuestion)
{
    const wxString path = SavedProjectIn(wxString());
    bool asked = false;
    EXPECT_NE(nullptr, OpenAnswering(path, wxID_CANCEL, true, asked));
    EXPECT_FALSE(asked);
}

TEST_F(FolderGuardTest, TheCloudFolderNoteIsForWorkingCopiesOutsideTheSamples)
{
    qbProject* project = NewProject();
    ASSERT_NE(nullptr, project);
    bool asked = false;
    // Reports whether the note appeared for a project, using the same driver scheme with OK as the
    // answer.
    const auto noteShown = [this, &asked](tsProject* shownFor) {
        asked = false;
        ModalDriver driver({[&asked] {
            auto* dialog = FindModalDialog<wxMessageDialogEx>();
            if (!dialog)
                return false;
            asked = true;
            ClickLater(dialog, wxID_OK);
            return true;
        }});
        m_module->ShowCloudFolderNote(shownFor, m_frame);
        WaitFor([&driver] { return driver.Finished(); }, 500);
        return asked;
    };
    EXPECT_FALSE(noteShown(project)) << "no working copy";

    project->SetWorkingCopyPath(m_temp->File(wxT("copy.quobe")));
    EXPECT_TRUE(noteShown(project));

    const wxString original = project->GetFilename();
    project->SetFilename(wxT("/opt/Quobe 3 Samples/Book.quobe"));
    EXPECT_FALSE(noteShown(project)) << "the installed samples";
    // Each suppressing condition is undone before the next, so that every case tests one cause.
    project->SetFilename(original);

    project->SetReadOnly(true);
    EXPECT_FALSE(noteShown(project));
    project->SetReadOnly(false);
    m_manager->SetBatchMode(true);
    EXPECT_FALSE(noteShown(project));
    m_manager->SetBatchMode(false);
    project->SetWorkingCopyPath(wxString());
}

} // namespace
