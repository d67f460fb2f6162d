// Installing on an external drive: the wizard's sources, its refusals and page flow, and what an
// installation writes on the drive (folders per platform and name, start-up files, the launcher
// script that runs the copy, the drive's icon and label), with names from outside files kept
// inside the drive.

#include "app/EnvOverride.h"
#include "app/qbInstallation.h"
#include "app/qbInstallerWizard.h"
#include "foundation/PathUtils.h"
#include "foundation/ZipBytes.h"
#include "support/MessageBoxSteps.h"
#include "support/TestSupport.h"
#include "ui/wxCheckListBoxEx.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <fstream>

#include <unistd.h>

using namespace quobe::test;

namespace {

// Writes a fixture file byte for byte, replacing whatever the path held. The parent folders are
// made first because std::ofstream does not create them. With wxPATH_MKDIR_FULL a folder that
// already exists counts as success, so tests can write several files into one folder in any order.
void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFileName::Mkdir(wxPathOnly(path), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::ofstream(path.utf8_string(), std::ios::binary) << bytes;
}

// Builds the text of an information file with a single group. Info("Quobe Win", "Windows", 32)
// gives Name=Quobe Win, Platform=Windows, Bits=32 and Unicode=1 under [Info]. The text ends with a
// newline, so a caller can append another key such as Variant=Nightly and it still belongs to that
// group. Nothing is escaped, so a line break in an argument would start a new line of the file.
std::string Info(const std::string& name, const std::string& platform, int bits = 64)
{
    return "[Info]\nName=" + name + "\nPlatform=" + platform + "\nBits=" + std::to_string(bits) + "\nUnicode=1\n";
}

// The whole expected text of startup.cnf in an installed copy. It is compared as one string, so an
// added key, a changed order or a missing final newline in what the installer writes fails the
// tests that use it.
const char* const kStartup = "[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\nRunningFromExternalDrive=1\n";

// Gives each test a temporary tree of its own, with an empty drive folder and a private folder
// that TMPDIR points to. The drive is just a directory, so tests can read back what an
// installation wrote, and the private temporary folder lets them check for leftovers.
class InstallerWizardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set returns the provider that was active and hands its ownership to the caller, so it
        // must be kept until TearDown can put it back. The new provider is there before a test
        // constructs a wizard.
        m_previousHelp = wxHelpProvider::Set(new wxSimpleHelpProvider);
        wxFileName::Mkdir(m_dir.File(wxS("tmp")), wxS_DIR_DEFAULT);
        wxFileName::Mkdir(Drive(), wxS_DIR_DEFAULT);
    }
    // Putting the earlier provider back returns the one made in SetUp, and that is the one deleted
    // here. The earlier provider is not freed, as it is in use again.
    void TearDown() override { delete wxHelpProvider::Set(m_previousHelp); }

    wxString Drive() const { return m_dir.File(wxS("drive")); }
    // Unlike the drive, this folder is not made in SetUp. It exists only after a test has written
    // archives into it.
    wxString Archives() const { return m_dir.File(wxS("archives")); }

    // Archives of three systems, each with its information file beside it or inside it.
    void MakeArchives()
    {
        WriteBytes(Archives() + "/mobile-linux.zip",
                   ZipBytes({{"quobe", "#!/bin/sh\n"}, {"Resources/", ""}, {"Resources/tips.txt", "tip", true}}));
        // Information beside an archive takes the archive's full name plus ".inf". The platform
        // "Linux 64" contains a space, which tests both the folder name and the quoting in the
        // launcher script.
        WriteBytes(Archives() + "/mobile-linux.zip.inf", Info("Quobe 3.14", "Linux 64"));
        // This archive has no file beside it. Its information sits deep inside the application
        // bundle, so listing it requires finding version.inf below the archive's top level.
        WriteBytes(Archives() + "/mobile-mac.zip", ZipBytes({{"Quobe.app/Contents/MacOS/version.inf",
                                                             Info("Quobe Mac", "Mac")},
                                                            {"Quobe.app/Contents/MacOS/quobe", "mac"}}));
        // The only 32-bit entry, and the only one with an icon. The drive's icon and label are
        // expected to come from this copy.
        WriteBytes(Archives() + "/mobile-windows.zip",
                   ZipBytes({{"version.inf", Info("Quobe Win", "Windows", 32)},
                             {"quobe.exe", "exe"},
                             {"quobe.ico", "icon"}}));
        // Has the right extension but is not a ZIP file and has no information file, so it must be
        // passed over without spoiling the listing of the other three.
        WriteBytes(Archives() + "/broken.zip", "not an archive");
    }

    TempDir m_dir;
    // Must stay below m_dir, because members are initialised in order of declaration and this one
    // asks m_dir for its path. The folder itself is made later, in SetUp.
    EnvOverride m_tmp{wxS("TMPDIR"), m_dir.File(wxS("tmp"))};
    wxHelpProvider* m_previousHelp = nullptr;
};

// A step that waits for the wizard to show the page, then acts on it.
template <typename Page> ModalDriver::Step OnPage(qbInstallerWizard& wizard, Page* (qbInstallerWizard::*page)() const,
                                                 std::function<void(Page*)> act)
{
    // The wizard is held by reference and has to outlive the driver. The page is looked up through
    // the member pointer at the time of the attempt, not when the list of steps is built, and act
    // runs once, on the attempt that finds the page ready.
    return [&wizard, page, act] {
        Page* shown = (wizard.*page)();
        // Being the current page is not enough: it must also be visible on screen before its
        // controls are used. Returning false leaves the step unfinished, so it is tried again.
        if (wizard.GetCurrentPage() != shown || !shown->IsShownOnScreen())
            return false;
        act(shown);
        return true;
    };
}

ModalDriver::Step Press(qbInstallerWizard& wizard, int id)
{
    // Reports the step as done without waiting for the effect of the click. Whatever the button
    // brings, a new page or a message box, has to be awaited by the step that follows.
    return [&wizard, id] {
        ClickLater(&wizard, id);
        return true;
    };
}

// Selects archives as the source the way a user would, then fills in the folder. An empty folder
// is allowed, and is used both to test the refusal and where only the state of the controls
// matters.
void ChooseArchives(qbInstallerWizardSourcePage* page, const wxString& folder)
{
    auto* radio = wxDynamicCast(page->FindWindow(qbID_INSTALLER_FROM_ARCHIVE), wxRadioButton);
    radio->SetValue(true);
    // SetValue on a radio button changes its state without sending an event. The event is
    // therefore built and processed by hand, so that the page's handler runs and enables the
    // folder controls.
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, qbID_INSTALLER_FROM_ARCHIVE);
    chosen.SetEventObject(radio);
    page->GetEventHandler()->ProcessEvent(chosen);
    wxDynamicCast(page->FindWindow(qbID_INSTALLER_ARCHIVE_FOLDER), wxTextCtrl)->ChangeValue(folder);
}

TEST_F(InstallerWizardTest, TheArchiveFolderIsUsableOnlyWhileArchivesAreTheSource)
{
    qbInstallerWizard wizard(nullptr);
    qbInstallerWizardSourcePage* page = wizard.GetSourcePage();
    // The wizard is never run in this test, so the page's values are put into its controls
    // explicitly. After that the running program is expected to be the selected source.
    page->TransferDataToWindow();
    wxWindow* folder = page->FindWindow(qbID_INSTALLER_ARCHIVE_FOLDER);
    wxWindow* browse = page->FindWindow(qbID_INSTALLER_BROWSE_ARCHIVES);
    EXPECT_TRUE(wxDynamicCast(page->FindWindow(qbID_INSTALLER_FROM_RUNNING), wxRadioButton)->GetValue());
    EXPECT_FALSE(folder->IsEnabled());
    EXPECT_FALSE(browse->IsEnabled());
    ChooseArchives(page, wxString());
    EXPECT_TRUE(folder->IsEnabled());
    EXPECT_TRUE(browse->IsEnabled());
    for (const int other : {qbID_INSTALLER_FROM_WEB, qbID_INSTALLER_FROM_RUNNING}) {
        // Archives are chosen again before each other source, so both controls start enabled.
        // Without this the second round would begin with them already disabled and would prove
        // nothing.
        ChooseArchives(page, wxString());
        auto* radio = wxDynamicCast(page->FindWindow(other), wxRadioButton);
        radio->SetValue(true);
        wxCommandEvent chosen(wxEVT_RADIOBUTTON, other);
        chosen.SetEventObject(radio);
        page->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_FALSE(folder->IsEnabled()) << other;
        EXPECT_FALSE(browse->IsEnabled()) << other;
    }
}

TEST_F(InstallerWizardTest, ASourceWithoutDistributionsKeepsTheFirstPage)
{
    WriteBytes(m_dir.File(wxS("empty/readme.txt")), "no archives");
    WriteBytes(m_dir.File(wxS("invalid/broken.zip")), "not an archive");
    // A readable archive with an information file but no Name in it. Together with the damaged one
    // it shows that a folder full of .zip files can still offer nothing.
    WriteBytes(m_dir.File(wxS("invalid/nameless.zip")), ZipBytes({{"version.inf", "[Info]\nPlatform=Linux\n"}}));
    // The first two rows fail on the folder itself, being empty or missing. The next two have a
    // folder that exists but yields no distribution. In the last row the source is the web, so its
    // empty folder is not what is refused.
    const struct
    {
        bool web;
        wxString folder;
        const char* message;
    } cases[] = {
        {false, wxString(), "Please enter a valid source folder."},
        {false, m_dir.File(wxS("missing")), "Please enter a valid source folder."},
        {false, m_dir.File(wxS("empty")), "Sorry, there are no valid archives here."},
        {false, m_dir.File(wxS("invalid")), "Sorry, there are no valid archives here."},
        // No distribution site is set.
        {true, wxString(), "Sorry, could not download the index of Quobe distributions.  Please try installing from "
                           "your current distribution."},
    };
    for (const auto& c : cases) {
        qbInstallerWizard wizard(nullptr);
        wxString message;
        bool stayed = false;
        ModalDriver driver({OnPage<qbInstallerWizardSourcePage>(wizard, &qbInstallerWizard::GetSourcePage,
                                                                [&](qbInstallerWizardSourcePage* page) {
                                                                    // This also runs for the web row, whose radio button
                                                                    // is then set over it. No event is sent for that
                                                                    // second change, so Next has to go by the state of
                                                                    // the buttons.
                                                                    ChooseArchives(page, c.folder);
                                                                    if (c.web)
                                                                        wxDynamicCast(page->FindWindow(qbID_INSTALLER_FROM_WEB),
                                                                                      wxRadioButton)
                                                                            ->SetValue(true);
                                                                }),
                            Press(wizard, wxID_FORWARD), AnswerMessage(message, wxID_OK),
                            [&] {
                                // Read after the message has been answered and before Cancel is
                                // pressed, since only then does it tell whether the refusal kept
                                // the wizard on its first page.
                                stayed = wizard.GetCurrentPage() == wizard.GetSourcePage();
                                return true;
                            },
                            Press(wizard, wxID_CANCEL)},
                           10000);
        EXPECT_FALSE(wizard.Run()) << c.message;
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(stayed) << c.message;
        EXPECT_TRUE(wizard.GetDistributions().empty()) << c.message;
    }
}

TEST_F(InstallerWizardTest, TickedArchivesAreInstalledOnTheDriveAsPortableCopies)
{
    MakeArchives();
    qbInstallerWizard wizard(nullptr);
    wxArrayString labels;
    wxString refusal;
    // Starts with a word no message box would show, so that "none" at the end means no box was
    // found, while even a box with empty text would change it.
    wxString afterBack = wxS("none");
    int tickedAgain = 0;
    ModalDriver driver(
        {OnPage<qbInstallerWizardSourcePage>(wizard, &qbInstallerWizard::GetSourcePage,
                                             [&](qbInstallerWizardSourcePage* page) { ChooseArchives(page, Archives()); }),
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardLocationPage>(wizard, &qbInstallerWizard::GetLocationPage,
                                               [&](qbInstallerWizardLocationPage* page) {
                                                   wxCheckListBoxEx* list = page->GetCheckList();
                                                   for (unsigned i = 0; i < list->GetCount(); ++i) {
                                                       // The suffix marks a line that was not ticked at
                                                       // first. The labels expected further down have no
                                                       // suffix, so they check the text and the initial
                                                       // tick together.
                                                       labels.Add(list->GetString(i) +
                                                                  (list->IsChecked(i) ? "" : " (unticked)"));
                                                       // Unticks the line once its state is recorded. With
                                                       // nothing ticked, the next press of Next must bring
                                                       // the refusal.
                                                       list->Check(i, false);
                                                   }
                                               }),
         Press(wizard, wxID_FORWARD), AnswerMessage(refusal, wxID_OK),
         // Back is never refused, and coming forward again ticks every line anew.
         Press(wizard, wxID_BACKWARD),
         [&] {
             // Repeats until Back has taken effect, and only then looks for a message box. Looking
             // earlier could miss a refusal or take the wrong page for the result.
             if (wizard.GetCurrentPage() != wizard.GetSourcePage())
                 return false;
             if (auto* box = FindModalDialog<wxMessageDialogEx>())
                 afterBack = MessageOf(box);
             return true;
         },
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardLocationPage>(wizard, &qbInstallerWizard::GetLocationPage,
                                               [&](qbInstallerWizardLocationPage* page) {
                                                   wxArrayInt ticked;
                                                   // GetCheckedItems returns the number of ticked
                                                   // lines, so 3 means that the ticks removed on the
                                                   // first visit have all come back.
                                                   tickedAgain = page->GetCheckList()->GetCheckedItems(ticked);
                                                   // The Mac copy is left out.
                                                   page->GetCheckList()->Check(1, false);
                                               }),
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardDestinationPage>(wizard, &qbInstallerWizard::GetDestinationPage,
                                                  [&](qbInstallerWizardDestinationPage* page) {
                                                      wxDynamicCast(page->FindWindow(qbID_INSTALLER_DRIVE), wxComboBox)
                                                          ->SetValue(Drive());
                                                  }),
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardFinalPage>(wizard, &qbInstallerWizard::GetFinalPage, [](qbInstallerWizardFinalPage*) {}),
         Press(wizard, wxID_FORWARD)},
        20000);
    ASSERT_TRUE(wizard.Run());
    EXPECT_EQ(wizard.GetDestinationPage()->GetDrivePath(), Drive());
    // In the archives' order of names; the damaged one is not offered, and "Zip" is never shown.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], "Quobe 3.14 for Linux 64 64-bit");
    EXPECT_EQ(labels[1], "Quobe Mac for Mac 64-bit");
    EXPECT_EQ(labels[2], "Quobe Win for Windows 32-bit");
    EXPECT_EQ(refusal, "Please select one or more distributions to install.");
    EXPECT_EQ(afterBack, "none");
    EXPECT_EQ(tickedAgain, 3);

    // The path is built from platform and name: /Applications/Quobe, then "Linux 64", then "Quobe
    // 3.14". Two versions for one platform therefore get separate folders.
    const wxString linux64 = Drive() + "/Applications/Quobe/Linux 64/Quobe 3.14";
    const wxString windows = Drive() + "/Applications/Quobe/Windows/Quobe Win";
    EXPECT_EQ(ReadFileText(linux64 + "/Resources/tips.txt"), "tip");
    EXPECT_EQ(ReadFileText(linux64 + "/startup.cnf"), kStartup);
    EXPECT_EQ(ReadFileText(windows + "/quobe.exe"), "exe");
    EXPECT_EQ(ReadFileText(windows + "/startup.cnf"), kStartup);
    EXPECT_FALSE(wxDirExists(Drive() + "/Applications/Quobe/Mac"));
    // The script's name is the platform in lower case without its space, so "Linux 64" gives
    // quobe-linux64. The path starts from the script's own folder, which keeps it valid wherever
    // the drive is mounted, and the single quotes hold the spaces in the folder names together.
    EXPECT_EQ(ReadFileText(Drive() + "/quobe-linux64"),
              "#!/bin/sh\n# A script to run Quobe\nexec \"$(dirname \"$0\")\"'/Applications/Quobe/Linux 64/Quobe "
              "3.14/quobe' \"$@\"\n");
    EXPECT_FALSE(wxFileName::FileExists(Drive() + "/quobe-windows"));
    EXPECT_EQ(ReadFileText(Drive() + "/quobe.ico"), "icon");
    // The label is the name of the Windows copy, and the icon is a path relative to the drive's
    // root, where quobe.ico was copied.
    EXPECT_EQ(ReadFileText(Drive() + "/autorun.inf"), "[autorun]\nicon=quobe.ico\nlabel=Quobe Win\n");
    // The version files were temporary.
    EXPECT_FALSE(wxFileName::FileExists(m_dir.File(wxS("tmp/version_1.inf"))));
}

// The drive typed on the destination page is still there after Back and Next, although the page
// fills its list of drives again; Next then installs there.
TEST_F(InstallerWizardTest, TheTypedDriveOutlivesBackAndNext)
{
    MakeArchives();
    qbInstallerWizard wizard(nullptr);
    wxString shownAgain;
    const auto drive = [](qbInstallerWizardDestinationPage* page) {
        return wxDynamicCast(page->FindWindow(qbID_INSTALLER_DRIVE), wxComboBox);
    };
    const auto onlyLinux = [](qbInstallerWizardLocationPage* page) {
        for (unsigned i = 1; i < page->GetCheckList()->GetCount(); ++i)
            page->GetCheckList()->Check(i, false);
    };
    ModalDriver driver(
        {OnPage<qbInstallerWizardSourcePage>(wizard, &qbInstallerWizard::GetSourcePage,
                                             [&](qbInstallerWizardSourcePage* page) { ChooseArchives(page, Archives()); }),
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardLocationPage>(wizard, &qbInstallerWizard::GetLocationPage, onlyLinux),
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardDestinationPage>(
             wizard, &qbInstallerWizard::GetDestinationPage,
             [&](qbInstallerWizardDestinationPage* page) { drive(page)->SetValue(Drive()); }),
         Press(wizard, wxID_BACKWARD),
         OnPage<qbInstallerWizardLocationPage>(wizard, &qbInstallerWizard::GetLocationPage, onlyLinux),
         Press(wizard, wxID_FORWARD),
         OnPage<qbInstallerWizardDestinationPage>(
             wizard, &qbInstallerWizard::GetDestinationPage,
             [&](qbInstallerWizardDestinationPage* page) { shownAgain = drive(page)->GetValue(); }),
         // A lost drive would only bring the refusal: the wizard is cancelled instead.
         [&] { return Press(wizard, shownAgain == Drive() ? wxID_FORWARD : wxID_CANCEL)(); },
         OnPage<qbInstallerWizardFinalPage>(wizard, &qbInstallerWizard::GetFinalPage, [](qbInstallerWizardFinalPage*) {}),
         Press(wizard, wxID_FORWARD)},
        20000);
    // The result is kept so that the drive shown is checked first. If the drive was lost, the
    // wizard was cancelled, and that expectation names the cause before the assertion ends the
    // test.
    const bool ran = wizard.Run();
    EXPECT_EQ(shownAgain, Drive());
    ASSERT_TRUE(ran);
    EXPECT_EQ(wizard.GetDestinationPage()->GetDrivePath(), Drive());
    EXPECT_EQ(ReadFileText(Drive() + "/Applications/Quobe/Linux 64/Quobe 3.14/startup.cnf"), kStartup);
}

TEST_F(InstallerWizardTest, CancellingTheWizardInstallsNothing)
{
    qbInstallerWizard wizard(nullptr);
    ModalDriver driver({OnPage<qbInstallerWizardSourcePage>(wizard, &qbInstallerWizard::GetSourcePage,
                                                            [](qbInstallerWizardSourcePage*) {}),
                        Press(wizard, wxID_CANCEL)},
                       10000);
    EXPECT_FALSE(wizard.Run());
    EXPECT_TRUE(wizard.GetDestinationPage()->GetDrivePath().empty());
}

TEST_F(InstallerWizardTest, InstallingNeedsADriveThatIsThere)
{
    MakeArchives();
    // Described by hand rather than read from the information file, so the platform here is
    // "Linux" and the folder is Linux/Quobe 3.14, not Linux 64/Quobe 3.14.
    wxDistribution distribution;
    distribution.SetName(wxS("Quobe 3.14"));
    distribution.SetPlatform(wxS("Linux"));
    distribution.SetLocation(Archives() + "/mobile-linux.zip");
    for (const wxString& drive : {wxString(), m_dir.File(wxS("unplugged"))}) {
        qbMobileInstallJob job;
        job.m_drive = drive;
        job.m_source = qbInstallSource::Archive;
        // The job holds pointers to the distributions, so these must stay alive until the
        // installation has returned.
        job.m_distributions = {&distribution};
        wxString message;
        long icon = 0;
        EXPECT_FALSE(qbInstallOnExternalDrive(job, nullptr, message, icon)) << drive;
        EXPECT_EQ(message, "Please select a drive and make sure it is plugged in.");
        EXPECT_EQ(icon, wxICON_WARNING);
    }
    // Both refusals must come before anything is written, even though a real drive folder exists
    // beside the missing one.
    wxArrayString written;
    ListFilesInTree(Drive(), written, true);
    EXPECT_TRUE(written.empty());

    // A damaged archive is reported with its folder; a drive given with a trailing "/" is the same drive.
    wxDistribution broken = distribution;
    // Only the location differs from the good distribution. Name and platform are the same, so
    // both are meant for the same folder, and the order in the job makes the good one go first.
    broken.SetLocation(Archives() + "/broken.zip");
    qbMobileInstallJob job;
    job.m_drive = Drive() + "/";
    job.m_source = qbInstallSource::Archive;
    job.m_distributions = {&distribution, &broken};
    wxString message;
    long icon = 0;
    EXPECT_FALSE(qbInstallOnExternalDrive(job, nullptr, message, icon));
    EXPECT_EQ(message, wxString::Format("Sorry, could not unarchive from %s to %s.", broken.GetLocation(),
                                        qbMobileInstallFolder(job.m_drive, broken)));
    EXPECT_EQ(icon, wxICON_INFORMATION);
    // What was installed before the failure stays, without its start-up file.
    EXPECT_EQ(ReadFileText(Drive() + "/Applications/Quobe/Linux/Quobe 3.14/quobe"), "#!/bin/sh\n");
    EXPECT_EQ(qbMobileInstallFolder(Drive() + "/", distribution), qbMobileInstallFolder(Drive(), distribution));
}

TEST_F(InstallerWizardTest, NamesFromOutsideFilesStayInsideTheDrive)
{
    // Slashes and backslashes are dropped, so "../../etc" becomes "....etc", a plain name. When
    // only dots remain they turn into underscores: "../../.." leaves six dots and gives six
    // underscores. Characters special to the shell become underscores as well, and an empty
    // platform or name falls back to Other or Quobe.
    const struct
    {
        const char* platform;
        const char* name;
        const char* folder;
    } cases[] = {
        {"../../..", "../../etc", "/Applications/Quobe/______/....etc"},
        {"Linux/../../x", "a\\b", "/Applications/Quobe/Linux....x/ab"},
        {"", "", "/Applications/Quobe/Other/Quobe"},
        {"Linux", "$(rm -rf ~)`x`", "/Applications/Quobe/Linux/__rm -rf ___x_"},
    };
    for (const auto& c : cases) {
        wxDistribution distribution;
        distribution.SetPlatform(c.platform);
        distribution.SetName(c.name);
        EXPECT_EQ(qbMobileInstallFolder(Drive(), distribution).utf8_string(), (Drive() + c.folder).utf8_string());
    }
}

TEST_F(InstallerWizardTest, TheRunningProgramIsCopiedAndItsLauncherRunsTheCopy)
{
    const wxString program = m_dir.File(wxS("program"));
    WriteBytes(program + "/Resources/tips.txt", "tip");
    // A file whose name starts with a dot is easily skipped when a folder is listed, so the copy
    // is checked for it separately.
    WriteBytes(program + "/.hidden", "kept");
    const wxString received = m_dir.File(wxS("received.txt"));
    // Stands in for the program: it writes its arguments one to a line, in brackets, so that an
    // argument split at a space would show as two lines. The output path is absolute, so the
    // result lands in the same place whatever the working folder.
    WriteBytes(program + "/quobe", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > '" + received.utf8_string() +
                                       "'\n");
    wxDistribution running = qbInstallation::DescribeRunningInstallation(program);
    EXPECT_EQ(running.GetDescription(wxDISTRIBUTION_NAME | wxDISTRIBUTION_KIND | wxDISTRIBUTION_PLATFORM |
                                     wxDISTRIBUTION_BITS | wxDISTRIBUTION_VARIANT),
              "Quobe 3.13 for Linux 64-bit");
    // For a running installation the location is the program's folder itself, not an archive, and
    // it is this folder that gets copied.
    EXPECT_EQ(running.GetLocation(), program);

    qbMobileInstallJob job;
    job.m_drive = Drive();
    job.m_source = qbInstallSource::RunningInstallation;
    job.m_distributions = {&running};
    wxString message;
    long icon = 0;
    ASSERT_TRUE(qbInstallOnExternalDrive(job, nullptr, message, icon)) << message;
    const wxString copy = Drive() + "/Applications/Quobe/Linux/Quobe 3.13";
    EXPECT_EQ(ReadFileText(copy + "/Resources/tips.txt"), "tip");
    EXPECT_EQ(ReadFileText(copy + "/.hidden"), "kept");
    EXPECT_EQ(ReadFileText(copy + "/startup.cnf"), kStartup);
    // Without a Windows copy the drive gets no icon or label.
    EXPECT_FALSE(wxFileName::FileExists(Drive() + "/autorun.inf"));

    // The launcher runs the copy from wherever it is started, arguments kept whole.
    ASSERT_EQ(0, chmod((copy + "/quobe").utf8_string().c_str(), 0755));
    wxArrayString output;
    wxExecuteEnv env;
    // The working folder is deliberately not the drive, so a launcher that looked for the program
    // relative to it would fail.
    env.cwd = m_dir.Path();
    const char* const command[] = {"/bin/sh", nullptr, "a book.quobe", "-x", nullptr};
    const std::string script = (Drive() + "/quobe-linux").utf8_string();
    // The list must end with a null pointer. It points into script, which therefore has to live
    // until the call is over.
    const char* argv[] = {command[0], script.c_str(), command[2], command[3], nullptr};
    // With wxEXEC_SYNC the return value is the exit code of the script, which is that of the
    // program because the launcher uses exec.
    EXPECT_EQ(0, wxExecute(const_cast<char**>(argv), wxEXEC_SYNC, nullptr, &env));
    EXPECT_EQ(ReadFileText(received), "[a book.quobe]\n[-x]\n");

    // A version file beside the program says more about it.
    WriteBytes(program + "/version.inf", Info("Quobe Special", "Linux", 64) + "Variant=Nightly\n");
    EXPECT_EQ(qbInstallation::DescribeRunningInstallation(program).GetDescription(
                  wxDISTRIBUTION_NAME | wxDISTRIBUTION_PLATFORM | wxDISTRIBUTION_BITS | wxDISTRIBUTION_VARIANT),
              "Quobe Special for Linux 64-bit Nightly");
}

TEST_F(InstallerWizardTest, ADownloadedArchiveInstallsARunnableProgramAndLeavesNothingBehind)
{
    const wxString received = m_dir.File(wxS("received.txt"));
    ZipBytesEntry program("quobe", "#!/bin/sh\necho \"[$1]\" > '" + received.utf8_string() + "'\n", true);
    program.madeBy = 0x0314;
    // In a ZIP entry made on Unix the upper 16 bits of the external attributes hold the file mode,
    // here a regular file with 0755. No chmod follows in this test, so the launcher works only if
    // unpacking restores that mode.
    program.externalAttributes = 0100755u << 16;
    const wxString site = m_dir.File(wxS("site"));
    WriteBytes(site + "/quobe-linux.zip", ZipBytes({program, {"Resources/tips.txt", "tip"}}));
    const wxString shared = m_dir.File(wxS("tmp"));
    wxFileName::Mkdir(shared, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    wxDistribution distribution;
    distribution.SetName(wxS("Quobe 3.14"));
    distribution.SetPlatform(wxS("Linux"));
    // A local path takes the place of a web address, so the download route is exercised without a
    // network.
    distribution.SetLocation(site + "/quobe-linux.zip");
    qbMobileInstallJob job;
    job.m_drive = Drive();
    job.m_source = qbInstallSource::Web;
    job.m_distributions = {&distribution};
    wxString message;
    long icon = 0;
    ASSERT_TRUE(qbInstallOnExternalDrive(job, nullptr, message, icon)) << message;
    const wxString copy = qbMobileInstallFolder(Drive(), distribution);
    EXPECT_EQ(ReadFileText(copy + "/Resources/tips.txt"), "tip");

    // The launcher at the drive's root runs the unpacked program as it is.
    const std::string script = (Drive() + "/quobe-linux").utf8_string();
    const char* argv[] = {"/bin/sh", script.c_str(), "a book.quobe", nullptr};
    EXPECT_EQ(0, wxExecute(const_cast<char**>(argv), wxEXEC_SYNC));
    EXPECT_EQ(ReadFileText(received), "[a book.quobe]\n");

    wxArrayString left;
    // Folders and hidden entries are included, so even an empty work folder left in the temporary
    // folder fails the test.
    wxDir::GetAllFiles(shared, &left, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << wxJoin(left, ' ');
}

TEST_F(InstallerWizardTest, TheSiteIndexListsTheArchivesWithInformationFiles)
{
    const wxString site = m_dir.File(wxS("site"));
    // Of the first group, 1 and 5 are listed. 2 and 6 have other extensions, 4 leads out of the
    // site's folder, and 3 has no information file on the site. 7 belongs to another group.
    WriteBytes(site + "/distributions_v2.inf",
               "[Distributions]\n1=a.zip\n2=notes.txt\n3=b.zip\n4=../c.zip\n5=README\n6=quobe.tar.gz\n[Other]\n7=d.zip\n");
    // The information file names a location of its own, which must be ignored in favour of the
    // site's address followed by a.zip.
    WriteBytes(site + "/a.zip.inf", Info("Quobe A", "Linux") + "Location=elsewhere.zip\n");
    // This and the next three files give the refused entries valid information. Their absence from
    // the result is then due to the rules on path, extension and group, not to a missing file;
    // README is the one that is accepted.
    WriteBytes(site + "/../c.zip.inf", Info("Quobe C", "Linux"));
    WriteBytes(site + "/notes.txt.inf", Info("Notes", "Linux"));
    WriteBytes(site + "/README.inf", Info("Readme", "Linux"));
    WriteBytes(site + "/d.zip.inf", Info("Quobe D", "Linux"));
    // Another user's links under the fixed names in the shared temporary folder lead nowhere.
    const wxString shared = m_dir.File(wxS("tmp"));
    wxFileName::Mkdir(shared, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // This file is never created, so the links below dangle. A download that wrote through one of
    // them would bring it into being, which is checked after the loop.
    const wxString elsewhere = m_dir.File(wxS("elsewhere.inf"));
    for (const char* name : {"distributions_v2.inf", "a.zip.inf"})
        ASSERT_EQ(symlink(elsewhere.fn_str(), (shared + "/" + name).fn_str()), 0);
    // The same site is given as a plain path and as a file address with a trailing slash. The
    // expected location drops that slash before adding the archive's name, so no double slash
    // appears.
    for (const wxString& base : {site, wxS("file://") + site + "/"}) {
        wxDistributionArray found;
        ASSERT_TRUE(qbInstallation::DownloadDistributions(base, wxS("distributions_v2.inf"), wxS("zip"), found)) << base;
        // Only the group's values with an accepted extension (a name without one is accepted),
        // never a file outside the site's folder; the location is always the site's.
        ASSERT_EQ(found.size(), 2u) << base;
        EXPECT_EQ(found[0].GetName(), "Quobe A");
        EXPECT_EQ(found[0].GetLocation(), (base.EndsWith("/") ? base.Left(base.length() - 1) : base) + "/a.zip");
        EXPECT_EQ(found[1].GetName(), "Readme");
    }
    EXPECT_FALSE(wxFileName::Exists(elsewhere));
    // The downloaded copies and their work folders do not stay behind.
    wxArrayString left;
    wxDir::GetAllFiles(shared, &left, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    left.Sort();
    // Exactly the two links made above remain, in sorted order: they are neither replaced nor
    // removed, and nothing else was left beside them.
    EXPECT_EQ(wxJoin(left, ' '), shared + "/a.zip.inf " + shared + "/distributions_v2.inf");

    // Shared by both failing calls, so one check at the end shows that neither added an entry
    // before it gave up.
    wxDistributionArray none;
    EXPECT_FALSE(qbInstallation::DownloadDistributions(m_dir.File(wxS("nosite")), wxS("distributions_v2.inf"),
                                                       wxS("zip"), none));
    EXPECT_FALSE(qbInstallation::DownloadDistributions(wxS("https://example.org/quobe"), wxS("distributions_v2.inf"),
                                                       wxS("zip"), none));
    EXPECT_TRUE(none.empty());
}

} // namespace
