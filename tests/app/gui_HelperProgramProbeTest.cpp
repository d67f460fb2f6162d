// What the Helpers page says about an outside program: where it is, the version it prints, and
// the Debian package it comes with when it is missing.

#include "EnvOverride.h"
#include "SettingsDialogFixture.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbHelperProgramProbe.h"
#include "app/settings/qbSettingsPages.h"
#include "support/TestSupport.h"
#include "tools/qbEditorCommandManager.h"
#include "tools/wxEditorCommands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

using namespace quobe::test;

namespace {

// Writes a small shell script that stands for an outside program and returns its path. The file is
// closed before it is made executable, because the system refuses to run a file that is still open
// for writing.
wxString Script(const TempDir& folder, const wxString& name, const char* body)
{
    const wxString path = folder.File(name);
    wxFFile file(path, "w");
    file.Write(wxString("#!/bin/sh\n") + body + "\n");
    file.Close();
    chmod(path.fn_str(), 0700);
    return path;
}

// Runs the event loop until the probe answers or the time is up.
bool WaitForAnswer(const bool& answered, int ms = 5000)
{
    // Counts the 10 ms pauses, not real time, so slow event handling can stretch the wait beyond
    // the given limit. The flag comes in by reference, since the probe's callback changes it
    // during the Yield.
    for (int waited = 0; !answered && waited < ms; waited += 10) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return answered;
}

// Holds the program's name, the package that brings it and the switch that makes it print its
// version.
const qbHelperProgram Tool{"qbtool", "qbtool-package", "--version"};
// Without a package name there is nothing to suggest, so a wrong path gives an empty line and an
// empty field just "Not set."
const qbHelperProgram Unpackaged{"qbmissing", "", ""};

} // namespace

TEST(HelperPrograms, TheLineUnderAFieldSaysWhereTheProgramIsOrWhichPackageBringsIt)
{
    TempDir folder;
    const wxString tool = Script(folder, "qbtool", "exit 0");
    wxMkdir(folder.File("suite"));
    const wxString inSuite = Script(folder, "suite/qbtool", "exit 0");
    // PATH holds nothing but the temporary folder, so the search finds this qbtool and no program
    // of the computer. The copy in "suite" stays off the path and is found only when its folder is
    // given.
    EnvOverride path("PATH", folder.Path());
    const struct
    {
        wxString text;
        // Tells whether the field holds a folder rather than a command. For an empty field the
        // same find is then reported as the folder, not as the file in it; for a filled one the
        // program's name is looked up inside the folder.
        bool folder;
        const qbHelperProgram& program;
        wxString said;
    } cases[] = {
        {"", false, Tool, "Not set; found on this computer: " + tool},
        {"  ", false, Tool, "Not set; found on this computer: " + tool},
        {"", true, Tool, "Not set; found on this computer: " + folder.Path()},
        {"", false, Unpackaged, "Not set."},
        {"qbtool --quiet", false, Tool, "Found: " + tool},
        {"\"" + tool + "\" --quiet", false, Tool, "Found: " + tool},
        {folder.File("gone"), false, Tool, "It comes with the Debian package qbtool-package."},
        {folder.File("gone"), false, Unpackaged, ""},
        {folder.File("suite"), true, Tool, "Found: " + inSuite},
        {folder.File("nothing-here"), true, Tool, "It comes with the Debian package qbtool-package."},
    };
    for (const auto& item : cases)
        EXPECT_EQ(item.said, DescribeHelperProgram(item.text, item.folder, item.program)) << item.text;
}

TEST(HelperPrograms, TheVersionIsTheFirstLineWithTextCutToAReadableLength)
{
    // Lines holding nothing but white space are passed over and the line found is trimmed at both
    // ends. The 300 letters are cut to 97 plus three dots, 100 characters in all.
    const struct
    {
        wxString output;
        wxString line;
    } cases[] = {
        {"tool 1.2\nmore\n", "tool 1.2"},
        {"\n\n  \r\n  EPUBCheck v4.2.6  \n", "EPUBCheck v4.2.6"},
        {"", ""},
        {wxString('x', 300), wxString('x', 97) + "..."},
    };
    for (const auto& item : cases)
        EXPECT_EQ(item.line, VersionLineOf(item.output)) << item.output;
}

TEST(HelperPrograms, AProbeHandsBackWhatTheProgramPrintsOnEitherStream)
{
    TempDir folder;
    // The blank in the folder name makes the quotes around the command necessary; without them the
    // path would fall apart at the blank.
    wxMkdir(folder.File("with blank"));
    const struct
    {
        const char* body;
        const char* version;
    } cases[] = {
        {"[ \"$1\" = --version ] && echo 'qbtool 3.1' && exit 0; echo wrong", "qbtool 3.1"},
        {"echo 'on the error stream 2.0' >&2; exit 0", "on the error stream 2.0"},
        // A failed run printed a complaint.
        {"echo 'Error: Unable to access jarfile' >&2; exit 1", ""},
        {"exit 0", ""},
    };
    for (const auto& item : cases) {
        const wxString tool = Script(folder, "with blank/qbtool", item.body);
        bool answered = false;
        // The starting text differs from every expected answer, so an empty version must have come
        // from the callback.
        wxString version = "untouched";
        qbHelperProgramProbe* probe = qbHelperProgramProbe::Start(
            "\"" + tool + "\"", "--version", [&](qbHelperProgramProbe*, const wxString& line) {
                answered = true;
                version = line;
            });
        ASSERT_NE(nullptr, probe) << item.body;
        // Start returns before the program has ended; the callback comes later, while the event
        // loop runs inside this wait.
        ASSERT_TRUE(WaitForAnswer(answered)) << item.body;
        EXPECT_EQ(wxString(item.version), version) << item.body;
    }
    // A program that can't be found, or an empty command, gives null at once, so the caller has to
    // check the result before using it.
    EXPECT_EQ(nullptr, qbHelperProgramProbe::Start(folder.File("gone"), "--version",
                                                   [](qbHelperProgramProbe*, const wxString&) {}));
    EXPECT_EQ(nullptr, qbHelperProgramProbe::Start("", "--version", [](qbHelperProgramProbe*, const wxString&) {}));
}

TEST(HelperPrograms, AProgramThatDoesNotEndIsStoppedAndACancelledProbeSaysNothing)
{
    TempDir folder;
    // With exec the sleep takes the place of the shell, so stopping the process stops the sleep
    // itself and leaves no child behind.
    const wxString slow = Script(folder, "slow", "exec sleep 30");
    bool answered = false;
    wxString version = "untouched";
    const wxLongLong started = wxGetLocalTimeMillis();
    // The last argument, 300, is the time limit in milliseconds. A program that overruns it still
    // gets an answer, an empty one, so whoever waits isn't left hanging.
    qbHelperProgramProbe::Start(slow, "--version", [&](qbHelperProgramProbe*, const wxString& line) {
        answered = true;
        version = line;
    }, 300);
    ASSERT_TRUE(WaitForAnswer(answered, 10000));
    EXPECT_EQ(wxString(), version);
    // Ten seconds is far below the 30 the script would sleep, so an answer within that time can't
    // come from the script ending by itself.
    EXPECT_LT((wxGetLocalTimeMillis() - started).GetValue(), 10000);

    bool told = false;
    qbHelperProgramProbe* probe = qbHelperProgramProbe::Start(
        Script(folder, "quick", "echo 1.0"), "--version", [&](qbHelperProgramProbe*, const wxString&) { told = true; });
    ASSERT_NE(nullptr, probe);
    // Cancelled before the event loop runs again, so the answer has had no chance to be delivered
    // yet.
    probe->Cancel();
    // This flag stays false on purpose: the wait then uses up its full 500 ms and gives a late
    // answer time to show itself.
    bool never = false;
    WaitForAnswer(never, 500);
    EXPECT_FALSE(told);
}

TEST_F(SettingsDialog, TheHelpersPageShowsWhereAProgramWasFoundAndItsVersion)
{
    TempDir folder;
    const wxString tool = Script(folder, "wmf2svg", "echo 'wmf2svg: version 9.9'");
    // The command is set before the dialog opens, so the page finds it already filled in and looks
    // for the version without any typing.
    m_settings.m_wmf2svgCommand = tool;
    ShowWith(wxS("Helpers"), [&](qbSettingsDialog& dialog) {
        auto* command = FindByHelp<wxTextCtrl>(&dialog, "Shows the location of the WMF to SVG converter.");
        ASSERT_NE(nullptr, command);
        // The field, its problem line, then where the program is.
        wxWindowList& siblings = command->GetParent()->GetChildren();
        auto at = siblings.Find(command);
        ASSERT_TRUE(at && at->GetNext() && at->GetNext()->GetNext());
        wxWindow* found = at->GetNext()->GetNext()->GetData();
        const wxString expected = "Found: " + tool + " (wmf2svg: version 9.9)";
        // The version comes from a running program and is added to the label later, so the loop
        // watches the label text itself for up to about five seconds.
        for (int waited = 0; found->GetLabel() != expected && waited < 5000; waited += 10) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        EXPECT_EQ(expected, found->GetLabel());
        // SetValue sends a text event as typing does, and the line is updated within that call, so
        // no waiting is needed. ChangeValue would send no event.
        command->SetValue(folder.File("gone"));
        EXPECT_EQ(wxS("It comes with the Debian package libwmf-bin."), found->GetLabel());
    });
}

TEST_F(SettingsDialog, TheConverterSuitesViewerIsAddedToTheBookTypesOnceAndKeptOnlyOnOK)
{
    // The manager makes itself the current one when it is constructed, which the next line checks,
    // so the dialog works with this local object.
    qbEditorCommandManager program;
    ASSERT_EQ(&program, wxEditorCommandManager::Get());
    program.AddBuiltInFileTypes();
    const wxString store = wxFileName(qbGetUserDataFolder(), wxS("commands.dat")).GetFullPath();
    // Answers 1 when the file type exists and has the viewer and 0 otherwise, so a missing type
    // doesn't need a check of its own.
    const auto Viewers = [](wxEditorCommandManager& manager, const char* extension) {
        wxEditorCommands* type = manager.FindFileType(extension, wxEDITOR_FIND_BY_EXTENSION);
        return type && type->FindViewer(wxS("Calibre viewer")) ? 1 : 0;
    };
    // Cancel has to come first. Both passes share the same manager, and a viewer kept by OK would
    // still be there when the cancelled pass expects none.
    for (const int ending : {wxID_CANCEL, wxID_OK}) {
        ShowWith(wxS("Helpers"), [&](qbSettingsDialog& dialog) {
            qbHelperCommandsPage* page = nullptr;
            // The page is found by its class, not by its position, so the order of the pages
            // doesn't matter; the loop stops at the first match.
            for (size_t i = 0; i < dialog.GetBookCtrl()->GetPageCount() && !page; ++i)
                page = dynamic_cast<qbHelperCommandsPage*>(dialog.GetBookCtrl()->GetPage(i));
            ASSERT_NE(nullptr, page);
            EXPECT_EQ(2, page->AddBookViewer(wxS("/usr/bin/ebook-viewer")));
            // Adding the same viewer again gives the same result of 2, so a repeated call isn't an
            // error.
            EXPECT_EQ(2, page->AddBookViewer(wxS("/usr/bin/ebook-viewer")));
            // The page changes its own working set of commands. The program's set is checked after
            // the dialog has closed, and it has the viewer only in the OK pass.
            EXPECT_EQ(1, Viewers(page->GetWorkingCommands(), "epub"));
            EXPECT_EQ(1, Viewers(page->GetWorkingCommands(), "mobi"));
            if (ending == wxID_OK)
                Click(dialog, wxID_OK);
        });
        EXPECT_EQ(ending == wxID_OK ? 1 : 0, Viewers(program, "epub"));
    }
    wxEditorCommands* epub = program.FindFileType("epub", wxEDITOR_FIND_BY_EXTENSION);
    ASSERT_NE(nullptr, epub);
    // The path was given without quotes and is stored with them, which keeps a path with blanks in
    // one piece.
    EXPECT_EQ(wxS("\"/usr/bin/ebook-viewer\""), epub->FindViewer(wxS("Calibre viewer"))->GetCommand());
    wxRemoveFile(store);
}
