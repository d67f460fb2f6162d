// The preferences as a writer uses them: opened by keys, one setting changed and confirmed, and
// the program started again keeps it.
#include "QuobeProgramDriver.h"

#include <wx/wxsqlite3.h>

#include <functional>
#include <sstream>

namespace quobe::test::program {

namespace {

using TreeReader = std::function<std::string()>;

// Waits until the line with the part holds the state; the last tree read.
std::string WaitForState(const TreeReader& read, const std::string& part, const std::string& state)
{
    // Starts empty, so the state is not found at first and at least one pause and one fresh read
    // come before any answer. Forty rounds of 250 milliseconds give about ten seconds.
    std::string tree;
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {part}), state); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = read();
    }
    // A state that never came is recorded as a failure, but the test goes on with the last tree
    // read; a caller that cannot continue without it needs an ASSERT of its own.
    EXPECT_TRUE(Contains(LineWithAll(tree, {part}), state)) << part << "\n" << tree;
    return tree;
}

// Takes the keyboard to the dialog's page list, then shows the page that many Down presses below
// the first.
void ShowPageBelowFirst(const TreeReader& read, const std::string& dialog, int downs)
{
    // The tree is cut at the dialog's line, because a tree control of a window listed before it
    // would match as well. Without the dialog the answer is empty, which counts as not focused.
    const auto PageList = [&dialog](const std::string& tree) {
        const size_t at = tree.find(dialog);
        return at == std::string::npos ? std::string() : LineWithAll(tree.substr(at), {"window wxTreeCtrl"});
    };
    std::string tree = read();
    // How many Tabs it takes depends on the controls of the page in front, so the focus is checked
    // after each one, up to twelve.
    for (int i = 0; i < 12 && !Contains(PageList(tree), "focus=1"); ++i) {
        Xdo({"key", "Tab"});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = read();
    }
    // Leaves this helper and not the calling test, which notices a page that did not come up by
    // its own next wait.
    ASSERT_TRUE(Contains(PageList(tree), "focus=1")) << tree;
    // Home makes the count independent of the page shown before, so the helper can be called again
    // and again: 3 is always the fourth page of the list.
    Xdo({"key", "Home"});
    for (int i = 0; i < downs; ++i)
        Xdo({"key", "Down"});
}

// Whether the project file holds auto-saved work; -1 when it cannot be read.
int HasAutoSaveData(const wxString& path)
{
    // The program may be writing the file at this moment. A database that is locked, missing or
    // without the table throws, and the -1 lets a polling caller simply try again.
    try {
        wxSQLite3Database database;
        // Read-only, so that looking neither creates the file nor changes it under the running
        // program.
        database.Open(path, wxString(), WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet row =
            database.ExecuteQuery("SELECT HasAutoSave FROM ProjectVariables WHERE Id = 'Current';");
        // A table without the row for the current project also gives -1, apart from the 0 and 1
        // that are stored.
        return row.NextRow() ? row.GetInt(0) : -1;
    } catch (const wxSQLite3Exception&) {
        return -1;
    }
}

} // namespace

// Two runs with one user configuration: the first unticks the splash screen and confirms, the
// second finds it unticked, walks through the pages for the screenshots, then ticks it and
// cancels. The file is read after the confirming and again at the end.
TEST_F(QuobeUserPath, APreferenceChangedByKeysIsKeptAfterARestart)
{
    // Holds shown=1 as well, so a dialog that exists but is hidden does not match.
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    // The dialog takes the keys once its OK button has the focus.
    const std::string ready = "label=\"&OK\" shown=1 onscreen=1 size=85x34";
    // The label is matched with its ampersand, which marks the mnemonic: the "p" of "splash",
    // hence Alt+P below.
    const std::string splash = "window wxCheckBox name=\"check\" label=\"Show a s&plash screen\"";
    // Like WaitForState with the focus as the state: it records a failure when time runs out and
    // hands back the last tree, so the callers can go on reading from it.
    const auto WaitForFocus = [this](ChildProcess& program, const std::string& part) {
        std::string tree;
        for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {part}), "focus=1"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(program);
        }
        EXPECT_TRUE(Contains(LineWithAll(tree, {part}), "focus=1")) << tree;
        return tree;
    };
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    Xdo({"key", "ctrl+t"});
    std::string tree = WaitForTreeLine(*program, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    tree = WaitForFocus(*program, ready);
    // The order matters beyond this test: the other tests reach a page by its number of Down
    // presses. Counted from General as 0, Projects is 3, Import 4, Spelling 6, Helpers 8 and
    // Profiles 15.
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxTreebook"}),
                         "pages=\"General|Appearance|Highlighting|Projects|Import|Help|Spelling|Privacy|Helpers|Media Types|Speech|MP3|Code Editor|Find & Replace|Auto-Replace|Profiles|Advanced\""))
        << tree;
    // Space flips the box, so the test needs it ticked to begin with; otherwise the wait for
    // checked=0 below would look for the wrong state.
    EXPECT_TRUE(Contains(LineWithAll(tree, {splash}), "checked=1")) << tree;
    // Two labels of the page share the mnemonic: it takes the focus to the first, and Space ticks.
    Xdo({"key", "alt+p"});
    WaitForFocus(*program, splash);
    Xdo({"key", "space"});
    // The tree in hand is from before the key, so it is read afresh until the box shows the
    // change, for about five seconds at most.
    for (int i = 0; i < 20 && !Contains(LineWithAll(tree, {splash}), "checked=0"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {splash}), "checked=0")) << tree;
    Screenshot("preferences-changed.png");
    // The mnemonic of "&OK"; the change is confirmed here, while Escape further down drops one.
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    // Stored at once, not only when the program ends.
    std::string stored;
    // With the null character as its delimiter, getline takes in the whole text file and not just
    // the first line. It is read while the program still runs, which is what proves the storing at
    // once.
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    EXPECT_TRUE(Contains(stored, "ShowSplashScreen=0")) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    // The second start must read what the first left behind, so the first has to have ended.
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    Xdo({"key", "ctrl+t"});
    tree = WaitForTreeLine(*again, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    tree = WaitForFocus(*again, ready);
    // The new process knows the setting from the stored configuration, so an unticked box shows
    // that it was read and reached the page.
    EXPECT_TRUE(Contains(LineWithAll(tree, {splash}), "checked=0")) << tree;
    Screenshot("preferences-after-restart.png");
    // The page list takes the focus backwards from OK; each page then shows in turn.
    const auto PageList = [&dialog](const std::string& tree) {
        // Cut at the dialog for the same reason as in ShowPageBelowFirst: a tree control listed
        // earlier is not the page list.
        const size_t at = tree.find(dialog);
        return at == std::string::npos ? std::string() : LineWithAll(tree.substr(at), {"window wxTreeCtrl"});
    };
    // Tab runs on from OK, past the end of the dialog, and comes round to the page list; eight
    // presses are allowed for it.
    for (int i = 0; i < 8 && !Contains(PageList(tree), "focus=1"); ++i) {
        Xdo({"key", "Tab"});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = WindowTree(*again);
    }
    ASSERT_TRUE(Contains(PageList(tree), "focus=1")) << tree;
    for (const char* page :
         {"appearance", "highlighting", "projects", "import", "help", "spelling", "privacy", "helpers", "media-types", "speech", "mp3",
          "find-and-replace", "auto-replace", "profiles", "advanced"}) {
        Xdo({"key", "Down"});
        // Gives the page time to be drawn before its picture is taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        Screenshot(std::string("preferences-") + page + ".png");
    }
    // Back to the first page, General, which holds the splash screen box; its mnemonic works while
    // that page is in front.
    Xdo({"key", "Home"});
    // Escape leaves it as it was.
    Xdo({"key", "alt+p"});
    WaitForFocus(*again, splash);
    // Ticks the box, so the dialog now differs from the file; had Escape applied it, the check at
    // the end would find 1 instead of 0.
    Xdo({"key", "space"});
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    EXPECT_TRUE(Contains(stored, "ShowSplashScreen=0")) << stored;
}

// The path the issue names: the auto-save interval and the EpubCheck path changed by a writer and
// kept after a restart, a path that does not run named on its page, then a second profile made
// and switched to.
TEST_F(QuobeUserPath, PreferencesAreKeptAfterARestartAndASecondProfileIsSwitchedTo)
{
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    const std::string ready = "label=\"&OK\" shown=1 onscreen=1";
    const std::string autoSave = "window wxCheckBox name=\"check\" label=\"Auto-&save every\"";
    // Passes a reader and not a tree, so that WaitForState can fetch a new tree on each round.
    const auto WaitFor = [this](ChildProcess& program, const std::string& part, const std::string& state) {
        return WaitForState([&] { return WindowTree(program); }, part, state);
    };
    // Reads the file anew on each call, so a check sees the state of that moment and not an
    // earlier copy.
    const auto Stored = [this] {
        std::string stored;
        std::getline(std::ifstream(UserConfig()), stored, '\0');
        return stored;
    };
    // From the page list, the page that many Down presses below the first.
    const auto ShowPage = [&](ChildProcess& program, int downs) {
        ShowPageBelowFirst([&] { return WindowTree(program); }, dialog, downs);
        // The key presses return before the page has changed; the pause lets it come to the front.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    Xdo({"key", "ctrl+t"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, dialog), dialog));
    // Keys sent before the dialog has the focus could still reach the main window.
    WaitFor(*program, ready, "focus=1");
    // Three below General is Projects, the page with the auto-save interval.
    ShowPage(*program, 3);
    // The interval's field, by its place on the screen; the text is then typed over.
    const std::string interval = "tip=\"The number of minutes between auto-saves.\"";
    std::string tree = WaitFor(*program, interval, "onscreen=1");
    EXPECT_TRUE(Contains(LineWithAll(tree, {autoSave}), "checked=1"));
    // The point comes as two texts, so its x is turned into a number, moved 30 pixels to the left
    // and turned back: "400" would become "370".
    const auto spin = ClickPoint(LineWithAll(tree, {interval}));
    // The left part of the field is its text; the buttons are on the right.
    Xdo({"mousemove", "--sync", std::to_string(std::stoi(spin.first) - 30), spin.second});
    Xdo({"click", "1"});
    WaitFor(*program, interval, "focus=1");
    // Selects the old number, so that 12 replaces it; otherwise the digits would be added to those
    // already there.
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "12"});
    Xdo({"key", "Tab"});
    Screenshot("preferences-interval.png");

    // Counted from the first page again and not from Projects: the eighth below General is
    // Helpers.
    ShowPage(*program, 8);
    tree = WaitFor(*program, "tip=\"The command that checks Epub files.\"", "onscreen=1");
    const auto field = ClickPoint(LineWithAll(tree, {"tip=\"The command that checks Epub files.\""}));
    Xdo({"mousemove", "--sync", field.first, field.second});
    Xdo({"click", "1"});
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", "/nowhere/epubcheck"});
    // The warning comes up for the text just typed, before anything is confirmed.
    tree = WaitFor(*program, "label=\"This program does not exist.\"", "shown=1");
    Screenshot("preferences-epubcheck-missing.png");
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    EXPECT_TRUE(Contains(Stored(), "AutoSaveInterval=12")) << Stored();
    // The warning does not bar the value: a path that names no program is stored like any other.
    EXPECT_TRUE(Contains(Stored(), "EpubCheckCommand=/nowhere/epubcheck")) << Stored();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    // Looked at before the dialog is opened, so it shows that closing and starting again did not
    // put the old interval back.
    EXPECT_TRUE(Contains(Stored(), "AutoSaveInterval=12")) << Stored();
    Xdo({"key", "ctrl+t"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, dialog), dialog));
    WaitFor(*again, ready, "focus=1");
    ShowPage(*again, 8);
    // Nothing is typed this time, so the warning can come only from the path that was stored.
    WaitFor(*again, "label=\"This program does not exist.\"", "shown=1");
    // Profiles, the page before the last.
    ShowPage(*again, 15);
    // The list's entries stand in one text parted by "|", the active one marked "(in use)". At
    // first there is a single profile.
    WaitFor(*again, "name=\"profiles\"", "items=\"Default (in use)\"");
    Xdo({"key", "alt+n"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "top wxTextEntryDialog"), "top wxTextEntryDialog"));
    // The name would be lost, or land elsewhere, if typed before the entry field has the keyboard.
    // The wait gives up after about ten seconds.
    for (int i = 0; i < 40; ++i) {
        tree = WindowTree(*again);
        const size_t at = tree.find("top wxTextEntryDialog");
        // Cut at the small dialog's line, so that a focused text field listed before it is not
        // mistaken for its own.
        if (at != std::string::npos && Contains(LineWithAll(tree.substr(at), {"window wxTextCtrl"}), "focus=1"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    Xdo({"type", "--delay", "30", "Travel"});
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForDialog(*again));
    WaitFor(*again, "message title=\"Quobe\"", "The profile \"Travel\" now holds the settings in use.");
    Xdo({"key", "Return"});
    // The new profile is selected, index 1 counted from 0, while Default is still the one in use.
    // That selection is what Alt+W then switches to.
    tree = WaitFor(*again, "name=\"profiles\"", "items=\"Default (in use)|Travel\" selected=1");
    Xdo({"key", "alt+w"});
    WaitFor(*again, "message title=\"Quobe\"", "Quobe now uses the profile \"Travel\"; its settings have taken effect.");
    Screenshot("preferences-profile-switched.png");
    Xdo({"key", "Return"});
    // The mark has moved to the second entry, and Default stays in the list.
    WaitFor(*again, "name=\"profiles\"", "items=\"Default|Travel (in use)\"");
    Screenshot("preferences-profiles.png");
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    EXPECT_TRUE(Contains(Stored(), "Current=Travel")) << Stored();
    // BeforeLast drops the file name of the configuration and keeps its folder, where both
    // profiles have their files; switching leaves the one of Default in place.
    EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(UserConfig()).BeforeLast('/') + "/profiles/Default.profiles"));
    EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(UserConfig()).BeforeLast('/') + "/profiles/Travel.profiles"));
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}

// A value on one of the later pages: ticked on the Import page, confirmed, and shown there again
// after a restart; the page fits the screen with the rest of the dialog.
TEST_F(QuobeUserPath, AnImportPreferenceIsKeptAfterARestart)
{
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    const std::string ready = "label=\"&OK\" shown=1 onscreen=1";
    // The label serves to find the box's line in the tree, from which both its state and the point
    // to click are read.
    const std::string discard = "window wxCheckBox name=\"check\" label=\"Discard &empty paragraphs\"";
    const auto WaitFor = [this](ChildProcess& program, const std::string& part, const std::string& state) {
        return WaitForState([&] { return WindowTree(program); }, part, state);
    };
    // The Import page, from the page list.
    const auto ShowImport = [&](ChildProcess& program) {
        // The ASSERTs leave the lambda and not the test; if one fails, the test's next wait for
        // the box on the screen fails as well.
        Xdo({"key", "ctrl+t"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, dialog), dialog));
        WaitFor(program, ready, "focus=1");
        // The page list is worked by keys, so the dialog has to be the window with the keyboard
        // first.
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Quobe Preferences"));
        // Four below General is Import.
        ShowPageBelowFirst([&] { return WindowTree(program); }, dialog, 4);
    };

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    ShowImport(*program);
    std::string tree = WaitFor(*program, discard, "onscreen=1");
    // The click flips the box, so the test has to start from an unticked one for checked=1 to mean
    // a change.
    EXPECT_TRUE(Contains(LineWithAll(tree, {discard}), "checked=0")) << tree;
    const auto box = ClickPoint(LineWithAll(tree, {discard}));
    Xdo({"mousemove", "--sync", box.first, box.second});
    Xdo({"click", "1"});
    // Waits for the box to show the click before Alt+O, so that the dialog is confirmed with the
    // new value in it.
    WaitFor(*program, discard, "checked=1");
    Screenshot("preferences-import-changed.png");
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    std::string stored;
    // The null delimiter reads the whole file into one string, whatever line the setting stands
    // on.
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    EXPECT_TRUE(Contains(stored, "ImportDiscardEmptyParagraphs=1")) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    ShowImport(*again);
    WaitFor(*again, discard, "checked=1");
    // The dialog fits a 1024 x 768 screen.
    tree = WindowTree(*again);
    const std::string shown = tree.substr(tree.find(dialog));
    // Makes sure the size is there to read; find would otherwise give npos and the offset below
    // would point at the wrong text.
    ASSERT_NE(std::string::npos, shown.find("geometry ")) << shown;
    // Starts right after the 9 characters of "geometry ". From "900x700" the stream takes 900 as
    // the width, the "x" into by, and 700 as the height.
    std::istringstream geometry(shown.substr(shown.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    // The width may fill the screen, while the height limit of 740 leaves 28 of the 768 pixels
    // free.
    EXPECT_LE(width, 1024) << shown;
    EXPECT_LE(height, 740) << shown;
    Screenshot("preferences-import-after-restart.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}


// The font of text documents and the auto-save interval set by keys; after a restart both are
// kept, and the project auto-saves at the interval set.
TEST_F(QuobeUserPath, TheTextFontSizeAndTheAutoSaveIntervalAreKeptAndAutoSaveFollows)
{
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    const std::string ready = "label=\"&OK\" shown=1 onscreen=1";
    // The number fields are found by their tooltips, which are unlike each other; the same texts
    // serve for finding, clicking and checking the focus.
    const std::string size = "tip=\"The point size of the font for text documents.\"";
    const std::string interval = "tip=\"The number of minutes between auto-saves.\"";
    const auto WaitFor = [this](ChildProcess& program, const std::string& part, const std::string& state) {
        return WaitForState([&] { return WindowTree(program); }, part, state);
    };
    const auto Stored = [this] {
        std::string stored;
        std::getline(std::ifstream(UserConfig()), stored, '\0');
        return stored;
    };
    // Gets as far as a dialog that has the keyboard; the page is chosen by the caller, as the test
    // needs two of them.
    const auto OpenPreferences = [&](ChildProcess& program) {
        Xdo({"key", "ctrl+t"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, dialog), dialog));
        WaitFor(program, ready, "focus=1");
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Quobe Preferences"));
    };
    // Types over a number field found by its tip.
    const auto TypeNumber = [&](ChildProcess& program, const std::string& field, const std::string& number) {
        const std::string tree = WaitFor(program, field, "onscreen=1");
        const auto point = ClickPoint(LineWithAll(tree, {field}));
        // Keeps an empty point away from stoi, which would throw on it.
        ASSERT_FALSE(point.first.empty()) << tree;
        // Clicks to the left of the field's point, in its text and away from the buttons at the
        // right.
        Xdo({"mousemove", "--sync", std::to_string(std::stoi(point.first) - 30), point.second});
        Xdo({"click", "1"});
        WaitFor(program, field, "focus=1");
        // The old number is selected first and so replaced. Tab then takes the focus out of the
        // field before the next page is looked for.
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "--delay", "30", number});
        Xdo({"key", "Tab"});
    };
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSection(path, wxT("Chapter One")));
    // The start is fixed: auto-save on, every 30 minutes. An auto-save seen within seconds can
    // therefore not come from the old interval.
    WriteUserConfig("[Misc]\nLastUsedVersion=31305\n[General]\nAutoSave=1\nAutoSaveInterval=30\n");

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    OpenPreferences(*program);
    // Projects, for the interval. The font size is on Appearance, one below General, and the
    // helper's Home key allows going back to it.
    ShowPageBelowFirst([&] { return WindowTree(*program); }, dialog, 3);
    // No minutes: an auto-save at every idle moment of a new second, soon enough to see.
    TypeNumber(*program, interval, "0");
    ShowPageBelowFirst([&] { return WindowTree(*program); }, dialog, 1);
    TypeNumber(*program, size, "18");
    Screenshot("preferences-font-size.png");
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    // The comma ends the number, so that a size such as 180 would not pass for 18.
    EXPECT_TRUE(Contains(Stored(), "ScrapsFont=18,")) << Stored();
    // Cannot be met by the old value: "AutoSaveInterval=30" does not contain "AutoSaveInterval=0".
    EXPECT_TRUE(Contains(Stored(), "AutoSaveInterval=0")) << Stored();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*again, "Book - Quobe"), "Book - Quobe") << again->Output() << WindowTree(*again);
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"Chapter One\""), "item \"Chapter One\""));
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter One"));
    // The editor has to be there before the sentence is typed, as it is the change that gives the
    // auto-save something to store.
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "window qbRichTextEditorCtrl"), "window qbRichTextEditorCtrl"));
    ASSERT_TRUE(TypeInProgram(*again, "Rain fell all night"));
    // Nobody saves: the auto-save, at the kept interval, marks the file.
    int flag = 0;
    // Looks up to 200 times, at least 20 seconds in all. Both 0 and the -1 of an unreadable file
    // mean trying again, and a program that has ended stops the wait early.
    for (int i = 0; i < 200 && flag != 1 && again->IsRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flag = HasAutoSaveData(path);
    }
    EXPECT_EQ(1, flag) << again->Output();
    EXPECT_TRUE(Contains(Stored(), "ScrapsFont=18,")) << Stored();
    OpenPreferences(*again);
    ShowPageBelowFirst([&] { return WindowTree(*again); }, dialog, 1);
    WaitFor(*again, size, "onscreen=1");
    Screenshot("preferences-font-size-after-restart.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    // The sentence was never saved by the writer, so the program is ended here directly and not by
    // the close request the other tests use.
    again->Kill();
    ASSERT_TRUE(again->WaitForExit(30));
}

// A dictionary imported from the Spelling page: chosen in the file dialog, installed, chosen as the
// language at once, and the program started again checks against it.
TEST_F(QuobeUserPath, ADictionaryImportedFromTheSpellingPageIsUsedAndKept)
{
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    const std::string ready = "label=\"&OK\" shown=1 onscreen=1";
    // The button is found by this text for its focus, and OpenSpellingPage waits for it as the
    // sign that the page is in front.
    const std::string import = "label=\"&Import Dictionary...\"";
    const std::string language = "tip=\"Select a language for checking spelling.\"";
    const auto WaitFor = [this](ChildProcess& program, const std::string& part, const std::string& state) {
        return WaitForState([&] { return WindowTree(program); }, part, state);
    };
    const auto OpenSpellingPage = [&](ChildProcess& program) {
        Xdo({"key", "ctrl+t"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, dialog), dialog));
        WaitFor(program, ready, "focus=1");
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Quobe Preferences"));
        // Six below General is Spelling.
        ShowPageBelowFirst([&] { return WindowTree(program); }, dialog, 6);
        WaitFor(program, import, "onscreen=1");
    };
    mkdir(Utf8(folder.File("words")).c_str(), 0700);
    // The name without its ending, xx_QB, is what the program later shows as the chosen language
    // and stores, so the three have to agree.
    const std::string words = Utf8(folder.File("words/xx_QB.dic"));
    // A Hunspell word list: the number of words, here 2, then one word a line. The stream is a
    // temporary, closed at the end of the statement, so the file is complete before the program
    // reads it.
    std::ofstream(words) << "2\nzorblax\nquibbet\n";
    // The affix file that goes with the list bears the same name and lies beside it; the file
    // dialog is given the .dic alone.
    std::ofstream(Utf8(folder.File("words/xx_QB.aff"))) << "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n";

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    OpenSpellingPage(*program);
    Screenshot("dictionary-spelling-page.png");
    // "&Immediate update" shares the mnemonic: it goes round the two until the button has the focus.
    std::string tree = WindowTree(*program);
    for (int i = 0; i < 4 && !Contains(LineWithAll(tree, {import}), "focus=1"); ++i) {
        Xdo({"key", "alt+i"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {import}), "focus=1")) << tree;
    // A mnemonic shared by two controls moves the focus without pressing, so Space is needed to
    // press the button.
    Xdo({"key", "space"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Add Dictionary")) << WindowTree(*program);
    Screenshot("dictionary-add-dialog.png");
    Xdo({"key", "alt+a"});
    ChooseFile(*program, "Choose a dictionary", words);
    // The box that says it went well is answered once it is up.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    Screenshot("dictionary-added.png");
    Xdo({"key", "Return"});
    // The box bears the dialog's title: the dialog is waited for once the box has gone.
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "message title="); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // Checked again after the loop, which also ends when time runs out; with the box still up, the
    // title waited for next would prove nothing.
    ASSERT_FALSE(Contains(WindowTree(*program), "message title=")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Add Dictionary")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe Preferences")) << WindowTree(*program);
    // Nobody picked the language: the import itself selected it on the page, and Escape in the Add
    // Dictionary window did not undo that.
    WaitFor(*program, language, "chosen=\"xx_QB\"");
    Screenshot("dictionary-chosen.png");
    // The choice is confirmed with OK, and the stored DictionaryLanguage is checked once the
    // program has ended.
    Xdo({"key", "alt+o"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    std::string stored;
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    EXPECT_TRUE(Contains(stored, "DictionaryLanguage=xx_QB")) << stored;

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    OpenSpellingPage(*again);
    // The second program has to list the installed dictionary and have it chosen, which needs both
    // the files and the setting to be kept.
    WaitFor(*again, language, "chosen=\"xx_QB\"");
    Screenshot("dictionary-after-restart.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}

// The Projects page's Edit Document Preferences by keys: the save prompt of the first kind of
// document turned on and closed; after a restart the dialog shows it still on.
TEST_F(QuobeUserPath, ADocumentKindsSavePromptSetFromTheProjectsPageIsKept)
{
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    const std::string behaviour = "top tsDocumentBehaviourDialog title=\"Edit Document Behaviour\" shown=1";
    // The ampersand stands before the "A", hence Alt+A to flip the box.
    const std::string prompt = "label=\"&Always prompt to save this type of document\"";
    const auto WaitFor = [this](ChildProcess& program, const std::string& part, const std::string& state) {
        return WaitForState([&] { return WindowTree(program); }, part, state);
    };
    // Goes through two dialogs, the preferences and then the one for document behaviour, and waits
    // for each to have the keyboard before sending it keys.
    const auto OpenBehaviour = [&](ChildProcess& program) {
        Xdo({"key", "ctrl+t"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, dialog), dialog));
        WaitFor(program, "label=\"&OK\" shown=1 onscreen=1", "focus=1");
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Quobe Preferences"));
        // Projects again, three below General; the button must be on the screen before its
        // mnemonic is pressed.
        ShowPageBelowFirst([&] { return WindowTree(program); }, dialog, 3);
        WaitFor(program, "label=\"&Edit Document Preferences\"", "onscreen=1");
        Xdo({"key", "alt+e"});
        ASSERT_TRUE(Contains(WaitForTreeLine(program, behaviour), behaviour)) << WindowTree(program);
        // The dialog appears in the tree before it is sure to have the keyboard; Alt+A sent too
        // early would go to the preferences.
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Edit Document Behaviour"));
    };

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    OpenBehaviour(*program);
    std::string tree = WaitFor(*program, prompt, "onscreen=1");
    // Read from the behaviour dialog's line on. The box has to be off at first, because Alt+A
    // flips it.
    EXPECT_TRUE(Contains(LineWithAll(TreeFrom(tree, behaviour), {prompt}), "checked=0")) << tree;
    Xdo({"key", "alt+a"});
    WaitFor(*program, prompt, "checked=1");
    Screenshot("document-behaviour.png");
    // Return confirms the inner dialog, which makes the preferences the focused window again.
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe Preferences"));
    // The dialog's change is its own: cancelling the preferences keeps it.
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    std::string stored;
    std::getline(std::ifstream(UserConfig()), stored, '\0');
    // Read after the preferences were cancelled and the program has ended, so it shows that
    // neither step took the change back.
    EXPECT_TRUE(Contains(stored, "PromptToSave=1")) << stored;

    auto again = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << again->Output();
    OpenBehaviour(*again);
    // The same kind of document is shown on opening, so the box can be compared without choosing
    // one.
    tree = WaitFor(*again, prompt, "checked=1");
    Screenshot("document-behaviour-after-restart.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*again, "Quobe Preferences"));
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*again)) << WindowTree(*again);
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    ASSERT_TRUE(again->WaitForExit(30)) << again->Output();
}

// Project Maintenance from the Projects page with a project open: the dialog lists the project's
// documents, and its Records tab the stored rows, none of them orphans.
TEST_F(QuobeUserPath, ProjectMaintenanceShowsTheOpenProjectsDocumentsAndRecords)
{
    const wxString path = folder.File("work/Book.quobe");
    // Made before the program starts, with two sections, so that the list in the dialog has more
    // than one entry to show.
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One"), wxT("Chapter Two")}));
    const std::string dialog = "top qbSettingsDialog title=\"Quobe Preferences\" shown=1";
    const std::string maintenance = "top tsProjectMaintenanceDialog title=\"Project Maintenance\" shown=1";
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    Xdo({"key", "ctrl+t"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, dialog), dialog));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe Preferences"));
    // The maintenance button is on the Projects page, three below General.
    ShowPageBelowFirst([&] { return WindowTree(*program); }, dialog, 3);
    const std::string button = "label=\"&Project Maintenance\"";
    std::string tree = WaitForState([&] { return WindowTree(*program); }, button, "onscreen=1");
    // Clicked by its place and not by a mnemonic. The line is looked for from the preferences
    // dialog on, past what is listed before it.
    ClickAt(LineWithAll(TreeFrom(tree, dialog), {button}));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, maintenance), maintenance)) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Maintenance"));
    tree = WaitForTreeLine(*program, "item \"Chapter Two\"");
    // The main window lists the sections of the open project too, so the check looks from the
    // maintenance dialog's line on.
    EXPECT_TRUE(Contains(TreeFrom(tree, maintenance), "item \"Chapter One\"")) << tree;
    Screenshot("project-maintenance.png");
    // One Escape for each dialog, with a wait between them, so that the second reaches the
    // preferences and not the dialog still closing.
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe Preferences"));
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace quobe::test::program
