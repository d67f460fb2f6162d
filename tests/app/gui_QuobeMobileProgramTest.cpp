// Portable use as a writer sets it up: View > Mobile Preferences, the settings put on an external
// drive, and the next start asks for the drive; Not Required goes back to normal working. And the
// program copied onto a drive by the mobile installation wizard, ready to run from there.
#include "QuobeProgramDriver.h"

#include <unistd.h>

namespace quobe::test::program {


TEST_F(QuobeUserPath, TheSettingsPutOnAnExternalDriveAreAskedForAtTheNextStart)
{
    // A program folder of the test's own, so that the start-up file it gets is the test's: the
    // program's resources are linked in, not copied.
    const wxString programFolder = folder.File("program");
    ASSERT_TRUE(wxFileName::Mkdir(programFolder, wxS_DIR_DEFAULT));
    const wxString built = wxPathOnly(quobe::test::BuiltProgramPath("app", "quobe"));
    for (const char* part : {"Resources", "Templates", "en_GB"})
        ASSERT_EQ(0, symlink(Utf8(built + "/" + part).c_str(), Utf8(programFolder + "/" + part).c_str()));
    const std::map<std::string, std::string> place = {{"QUOBEDIR", Utf8(programFolder)}};
    const wxString startup = programFolder + "/startup.cnf";
    WriteUserConfig("[Misc]\nLastUsedVersion=31305\n");
    // The program's own message box: its OK button takes the keyboard, then Return.
    const auto AnswerBox = [this](ChildProcess& program) {
        const std::string box = "top wxMessageDialogEx";
        for (int i = 0; i < 40; ++i) {
            const std::string tree = WindowTree(program);
            const size_t at = tree.find(box);
            if (at != std::string::npos && Contains(LineWithAll(tree.substr(at), {"label=\"OK\""}), "focus=1"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        Xdo({"key", "Return"});
    };

    auto program = StartProbed({}, place);
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    std::vector<std::string> command = {"key", "--delay", "100"};
    const std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > Mobile Preferences...");
    ASSERT_FALSE(keys.empty()) << WindowTree(*program);
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    const std::string dialog = "top qbMobilePreferencesDialog title=\"Mobile Preferences\" shown=1";
    std::string tree = WaitForTreeLine(*program, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Mobile Preferences"));
    EXPECT_TRUE(Contains(tree, "Quobe is currently running conventionally")) << tree;
    Screenshot("mobile-preferences.png");
    const std::string portable = "label=\"Store all settings on an e&xternal drive\"";
    Xdo({"key", "alt+x"});
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {portable}), "checked=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {portable}), "checked=1")) << tree;
    Xdo({"key", "alt+o"});
    const std::string restart = "label=\"Settings changed: please restart Quobe.\"";
    tree = WaitForTreeLine(*program, restart);
    ASSERT_TRUE(Contains(tree, restart)) << tree;
    Screenshot("mobile-preferences-restart.png");
    AnswerBox(*program);
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    std::string written;
    std::getline(std::ifstream(Utf8(startup)), written, '\0');
    EXPECT_EQ("[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\nRunningFromExternalDrive=0\n", written);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // No drive was remembered: the next start asks for it. A drive that is not there is refused.
    auto again = StartProbed({}, place);
    const std::string asking = "top qbDriveSelectionDialog title=\"Drive Selection\" shown=1";
    tree = WaitForTreeLine(*again, asking);
    ASSERT_TRUE(Contains(tree, asking)) << tree << again->Output();
    ASSERT_TRUE(WaitForFocusedWindowTitled(*again, "Drive Selection"));
    // The drive box has the keyboard first.
    tree = WaitForTreeLine(*again, "window wxComboBox");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxComboBox"}), "focus=1")) << tree;
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", Utf8(folder.File("unplugged"))});
    Xdo({"key", "Return"});
    const std::string refused = "label=\"Sorry, this drive does not exist. Perhaps you forgot to plug it in.\"";
    tree = WaitForTreeLine(*again, refused);
    EXPECT_TRUE(Contains(tree, refused)) << tree;
    Screenshot("drive-selection-refused.png");
    AnswerBox(*again);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*again, "Drive Selection"));
    // Not Required: the start-up file goes and the program starts as usual.
    tree = WindowTree(*again);
    const auto button = ClickPoint(LineWithAll(tree, {"label=\"Not Required\""}));
    ASSERT_FALSE(button.first.empty()) << tree;
    Xdo({"mousemove", "--sync", button.first, button.second});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again) << again->Output();
    EXPECT_FALSE(wxFileName::FileExists(startup));
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}

TEST_F(QuobeUserPath, TheMobileInstallationWizardCopiesTheProgramOntoADrive)
{
    // The program folder is the test's own, as above: its copy is small and its start-up file the test's.
    const wxString programFolder = folder.File("program");
    ASSERT_TRUE(wxFileName::Mkdir(programFolder, wxS_DIR_DEFAULT));
    const wxString built = wxPathOnly(quobe::test::BuiltProgramPath("app", "quobe"));
    for (const char* part : {"Resources", "Templates", "en_GB"})
        ASSERT_EQ(0, symlink(Utf8(built + "/" + part).c_str(), Utf8(programFolder + "/" + part).c_str()));
    const wxString drive = folder.File("stick");
    ASSERT_TRUE(wxFileName::Mkdir(drive, wxS_DIR_DEFAULT));
    WriteUserConfig("[Misc]\nLastUsedVersion=31305\n");
    auto program = StartProbed({}, {{"QUOBEDIR", Utf8(programFolder)}});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    ASSERT_TRUE(ChooseMenuItem(*program, "View > Mobile Preferences...")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Mobile Preferences"));
    Xdo({"key", "alt+i"});

    const std::string wizard = "top qbInstallerWizard title=\"Mobile Installation\" shown=1";
    std::string tree = WaitForTreeLine(*program, wizard);
    ASSERT_TRUE(Contains(tree, wizard)) << tree << program->Output();
    // Every page is in the tree all the time: the page shown is the one whose heading is on screen.
    const auto waitForPage = [&](const std::string& heading, int seconds = 30) {
        const std::string label = "label=\"" + heading + "\"";
        for (int i = 0; i < seconds * 4; ++i) {
            tree = WindowTree(*program);
            if (Contains(LineWithAll(TreeFrom(tree, wizard), {label, "onscreen=1"}), label))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    };
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Mobile Installation"));
    // The running program is the source the wizard starts with.
    ASSERT_TRUE(waitForPage("Install to External Drive")) << tree;
    Screenshot("mobile-install-source.png");
    Xdo({"key", "alt+n"});
    ASSERT_TRUE(waitForPage("Quobe Downloads")) << tree;
    tree = WaitForTreeLine(*program, "checkitem 0 checked=1");
    ASSERT_TRUE(Contains(tree, "ticked=\"0\"")) << tree;
    Screenshot("mobile-install-versions.png");
    Xdo({"key", "alt+n"});
    // The drive box has the keyboard when its page is shown.
    ASSERT_TRUE(waitForPage("External Drive")) << tree;
    const auto driveBox = [&] { return LineWithAll(TreeFrom(tree, wizard), {"window wxComboBox", "onscreen=1"}); };
    for (int i = 0; i < 40 && !Contains(driveBox(), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(driveBox(), "focus=1")) << tree;
    // No removable drive is attached here: the box starts empty.
    EXPECT_TRUE(Contains(driveBox(), "label=\"\"")) << driveBox();
    Xdo({"type", "--delay", "20", Utf8(drive)});
    const std::string typed = "field=\"" + Utf8(drive) + "\"";
    for (int i = 0; i < 40 && !Contains(driveBox(), typed); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(driveBox(), typed)) << driveBox();
    Screenshot("mobile-install-drive.png");
    // Back to the versions and on again: the typed drive is still in the box.
    Xdo({"key", "alt+b"});
    ASSERT_TRUE(waitForPage("Quobe Downloads")) << tree;
    Xdo({"key", "alt+n"});
    ASSERT_TRUE(waitForPage("External Drive")) << tree;
    EXPECT_TRUE(Contains(driveBox(), typed)) << driveBox();
    Screenshot("mobile-install-drive-again.png");
    Xdo({"key", "alt+n"});
    ASSERT_TRUE(waitForPage("Finished Installing to External Drive", 60)) << tree << program->Output();
    Screenshot("mobile-install-finished.png");

    // The copy is on the drive, set to keep its settings there, with a script that starts it.
    const wxString copy = drive + "/Applications/Quobe/Linux/Quobe 3.13";
    EXPECT_TRUE(wxFileName::DirExists(copy + "/Resources")) << copy;
    std::string startup;
    std::getline(std::ifstream(Utf8(copy + "/startup.cnf")), startup, '\0');
    EXPECT_EQ("[Settings]\nConfigLocation=Application Data/Quobe/settings.cnf\nRunningFromExternalDrive=1\n", startup);
    std::string script;
    std::getline(std::ifstream(Utf8(drive + "/quobe-linux")), script, '\0');
    EXPECT_EQ("#!/bin/sh\n# A script to run Quobe\nexec \"$(dirname \"$0\")\"'/Applications/Quobe/Linux/Quobe "
              "3.13/quobe' \"$@\"\n",
              script);

    // Finish: the preferences now name the drive the program went to.
    Xdo({"key", "alt+f"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Mobile Preferences"));
    tree = WindowTree(*program);
    EXPECT_FALSE(Contains(tree, wizard)) << tree;
    Screenshot("mobile-install-preferences.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    // Only the installed copy got a start-up file: the running program stays as it was.
    EXPECT_FALSE(wxFileName::FileExists(programFolder + "/startup.cnf"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace quobe::test::program
