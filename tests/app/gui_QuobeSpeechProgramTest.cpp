// Reading aloud in the real program: a section read from the caret with the Read Selection key,
// eSpeak seen running as the program's child, and read again once it has ended; a lexicon added
// from the Document menu and filled in the phoneme dialog, its word given to eSpeak by its phonemes,
// and Stop ending a reading.
#include "QuobeProgramDriver.h"

#include "build/PortableSpeechDocument.h"
#include "build/qbSpeechArchive.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"

#include <wx/dir.h>

using namespace quobe::test::program;

namespace {

// The command lines of the process's running children, their arguments joined by blanks.
std::vector<std::string> ChildCommandLines(pid_t pid)
{
    std::vector<std::string> commands;
    wxDir proc("/proc");
    wxString name;
    for (bool more = proc.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = proc.GetNext(&name)) {
        long child = 0;
        if (!name.ToLong(&child))
            continue;
        const std::string stat = ReadText("/proc/" + Utf8(name) + "/stat");
        const size_t close = stat.rfind(')');
        long parent = 0;
        char state = 0;
        if (close == std::string::npos ||
            sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) != 2 || parent != pid || state == 'Z')
            continue;
        std::string command = ReadText("/proc/" + Utf8(name) + "/cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        commands.push_back(command);
    }
    return commands;
}

// The running children of the process whose command line names the program.
int ChildrenOf(pid_t pid, const std::string& program)
{
    int count = 0;
    for (const std::string& command : ChildCommandLines(pid))
        count += Contains(command, program) ? 1 : 0;
    return count;
}

// Polled often: without a sound card eSpeak ends within moments of its start.
bool WaitForChildren(pid_t pid, const std::string& program, int count, int seconds = 15)
{
    for (int i = 0; i < seconds * 200; ++i) {
        if (ChildrenOf(pid, program) == count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

} // namespace

class QuobeSpeechPath : public QuobeUserPath
{
protected:
    // The machine has no sound card: the user's sound output becomes an ALSA device that takes a
    // little audio and then never drains, as a busy device would, so eSpeak speaks on until it is
    // stopped (without it eSpeak ends within moments of its start).
    void GiveTheUserASoundDeviceThatNeverDrains()
    {
        wxFileName::Mkdir(folder.File("home"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::ofstream(Utf8(folder.File("home/.asoundrc")))
            << "pcm.!default {\n    type file\n    slave.pcm \"null\"\n    file \"|exec sleep 30\"\n"
               "    format \"raw\"\n}\n";
    }
};

TEST_F(QuobeSpeechPath, ASectionIsReadAloudFromTheCaretByESpeak)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    std::string text;
    for (int i = 0; i < 2; ++i)
        text += "The rain kept on falling over the quiet town while everybody slept. ";
    ASSERT_TRUE(TypeInProgram(*program, text));
    Xdo({"key", "ctrl+Home"});

    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 1)) << "eSpeak did not start";
    Screenshot("speech-reading.png");
    // Without a sound card eSpeak ends at once; the test of the reading functions shows Stop
    // ending a program that speaks on.
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 0)) << "eSpeak did not end";
    Xdo({"key", "--delay", "150", "alt+b", "Up", "Up", "Right"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("speech-menu-after.png");
    Xdo({"key", "Escape", "Escape"});
    // Read again: the same key starts it anew.
    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 1)) << "eSpeak did not start again";
    EXPECT_TRUE(program->IsRunning());
    program->Kill();
}

namespace {

// The command line of the program's running eSpeak child; empty when none runs.
std::string ESpeakCommandLine(pid_t pid)
{
    for (const std::string& command : ChildCommandLines(pid)) {
        if (Contains(command, "espeak-ng"))
            return command;
    }
    return std::string();
}

std::string WaitForESpeakCommandLine(pid_t pid, int seconds = 15)
{
    for (int i = 0; i < seconds * 200; ++i) {
        const std::string command = ESpeakCommandLine(pid);
        if (!command.empty())
            return command;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::string();
}

} // namespace

// A lexicon document added from the Document menu gets two entries typed in the phoneme dialog;
// the chapter is then read aloud and Stop ends eSpeak. This machine has no sound card: the user's
// sound output is an ALSA device that takes a little audio and then never drains, as a busy
// device would, so eSpeak keeps speaking until it is stopped.
TEST_F(QuobeSpeechPath, ALexiconGetsTwoEntriesAndStopEndsTheReading)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    GiveTheUserASoundDeviceThatNeverDrains();
    const wxString path = folder.File("work/Book.quobe");
    // The profile speaks the lexicons' words by their phonemes.
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        qbSpeechProfiles& profiles = project.GetProjectData().m_speechProfiles;
        profiles.SetInlinePronunciations(*profiles.GetProfile(0), true);
    });
    ASSERT_TRUE(program);
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += "Quobe walked to Ardwen in the rain while everybody slept. ";
    ASSERT_TRUE(TypeInProgram(*program, text));

    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "Document > New > Lexicon");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    // The new lexicon's properties: its name, alphabet and the file name it is written to.
    // Opened from the menu, the dialog may not be handed the keyboard by the window manager.
    ASSERT_TRUE(WaitForWindowTitled(*program, "Lexicon Properties")) << WindowTree(*program);
    Xdo({"search", "--name", "^Lexicon Properties$", "windowactivate"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdo({"type", "--delay", "20", "Names"});
    Xdo({"key", "--delay", "150", "alt+a"});
    Xdo({"type", "--delay", "20", "ipa"});
    Xdo({"key", "--delay", "150", "alt+f"});
    Xdo({"type", "--delay", "20", "names.pls"});
    Screenshot("lexicon-properties.png");
    Xdo({"key", "Return"});
    const std::string panel = "window qbLexiconDocumentPanel";
    std::string tree = WaitForTreeLine(*program, panel);
    ASSERT_TRUE(Contains(tree, panel)) << tree << program->Output();
    Screenshot("lexicon-new.png");

    const struct
    {
        const char* spelling;
        const char* alphabetKeys;
        const char* phonemes;
    } entries[] = {{"Quobe", "Down", "kwob"}, {"Ardwen", "", "ard when"}};
    int added = 0;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.spelling);
        ClickAt(LineWithAll(WindowTree(*program), {"window wxButton", "label=\"New\""}));
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "top wxTextEntryDialog"), "top wxTextEntryDialog"));
        // Activated by its title: the window manager may leave the keyboard with the main window.
        Xdo({"search", "--name", "^Quobe$", "windowactivate"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Xdo({"type", "--delay", "20", entry.spelling});
        Xdo({"key", "Return"});
        ASSERT_TRUE(WaitForWindowTitled(*program, "Pronunciation")) << WindowTree(*program);
        Xdo({"search", "--name", "^Pronunciation$", "windowactivate"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The alphabet starts at "sounds-like"; the next one down is ipa.
        if (*entry.alphabetKeys) {
            Xdo({"key", "--delay", "150", "alt+a", entry.alphabetKeys});
            Xdo({"key", "--delay", "150", "alt+p"});
        }
        Xdo({"type", "--delay", "20", entry.phonemes});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Screenshot(std::string("lexicon-phonemes-") + entry.spelling + ".png");
        // Return makes a new line in the pronunciation field; OK has its own key.
        Xdo({"key", "alt+o"});
        const std::string count = "label=\"" + std::to_string(++added) + " entries\"";
        tree = WaitForTreeLine(*program, count);
        ASSERT_TRUE(Contains(tree, count)) << tree;
    }
    Screenshot("lexicon-two-entries.png");

    // Back in the chapter, read from its start; the same key stops the reading.
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    Xdo({"key", "ctrl+Home"});
    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 1)) << "eSpeak did not start";
    // eSpeak is given speech markup that says the lexicon's word by its phonemes.
    const std::string espeak = WaitForESpeakCommandLine(program->Pid());
    const size_t file = espeak.find(" -f ");
    ASSERT_NE(std::string::npos, file) << espeak;
    const std::string spoken = ReadText(espeak.substr(file + 4, espeak.find(' ', file + 4) - file - 4));
    EXPECT_TRUE(Contains(spoken, "<phoneme alphabet=\"ipa\" ph=\"kwob\">Quobe</phoneme>")) << spoken;
    EXPECT_TRUE(Contains(spoken, "in the rain while everybody slept")) << spoken;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(1, ChildrenOf(program->Pid(), "espeak-ng")) << "eSpeak did not keep speaking";
    Xdo({"key", "--delay", "150", "alt+b", "Up", "Up", "Right"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("speech-speaking-menu.png");
    Xdo({"key", "Escape", "Escape"});
    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 0)) << "Stop did not end eSpeak";
    EXPECT_TRUE(program->IsRunning());
    program->Kill();
}


class QuobeSpeechProfilePath : public QuobeSpeechPath
{
protected:
    // Where the Speech page's Profiles tab is in the tree; empty when the page is not there.
    static std::string ProfilesTabPoint(const std::string& tree)
    {
        const std::string tabs = LineWithAll(tree, {"window wxNotebook", "pages=\"Objects|Profiles\""});
        const size_t tab = tabs.find("Profiles:");
        if (tab == std::string::npos)
            return std::string();
        return tabs.substr(tab + 9, tabs.find_first_of("| \"", tab) - tab - 9);
    }

    // Clicks the Speech page's Profiles tab; the tree once the profile grid is on screen. A program
    // just started may still be laying its panes out when the page shows: the tab is clicked once it
    // has stayed put, and again should the click have landed while it moved.
    std::string ShowProfilesTab(ChildProcess& program)
    {
        const std::string grid = "window wxPropertyGridEx name=\"wxPropertyGrid\" label=\"\" shown=1 onscreen=1";
        // The page's tabs say where they are once the page is on the screen, which after a restart
        // comes a moment after the palette has been made.
        std::string tree = WaitForTreeLine(program, "|Profiles:");
        for (int attempt = 0; attempt < 5 && !Contains(tree, grid); ++attempt) {
            std::string point = ProfilesTabPoint(tree);
            for (int look = 0; look < 20 && !point.empty(); ++look) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                tree = WindowTree(program);
                const std::string again = ProfilesTabPoint(tree);
                if (again == point)
                    break;
                point = again;
            }
            if (point.empty())
                return tree;
            Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
            Xdo({"click", "1"});
            tree = WaitForTreeLine(program, grid, 10);
        }
        return tree;
    }

    // True once a control inside the profile grid (the editor of its chosen row) holds the focus.
    bool WaitForGridEditor(ChildProcess& program)
    {
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            for (const std::string& line : LinesBelow(WindowTree(program), "window wxPropertyGridEx"))
                if (Contains(line, " focus=1"))
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    }

    // Chooses the speed row of the profile's grid on the Speech page, and gives the grid's line for it:
    // the grid's first property, under its first category, is chosen with a click; where that row is
    // gives the height of a row, and the speed row is the fourteenth. Empty when it was not chosen.
    std::string ChooseSpeedRow(ChildProcess& program, std::string& tree)
    {
        const std::string grid = LineWithAll(tree, {"window wxPropertyGridEx", " at="});
        if (grid.empty())
            return std::string();
        const int left = std::stoi(ClickPoint(grid).first) - Size(grid).first / 2;
        const int top = std::stoi(ClickPoint(grid).second) - Size(grid).second / 2;
        Xdo({"mousemove", "--sync", std::to_string(left + 40), std::to_string(top + 33)});
        Xdo({"click", "1"});
        tree = WaitForTreeLine(program, "row=\"Generate speech WAV files\"");
        std::string line = LineWithAll(tree, {"window wxPropertyGridEx", "row=\"Generate speech WAV files\""});
        if (line.empty())
            return line;
        const std::string firstAt = line.substr(line.find(" value-at=") + 10);
        const int rowHeight = (std::stoi(firstAt.substr(firstAt.find(',') + 1)) - top) * 2 / 3;
        if (rowHeight < 10)
            return std::string();
        Xdo({"mousemove", "--sync", std::to_string(left + 40), std::to_string(top + rowHeight * 13 + rowHeight / 2)});
        Xdo({"click", "1"});
        tree = WaitForTreeLine(program, "row=\"Speech speed\"");
        return LineWithAll(tree, {"window wxPropertyGridEx", "row=\"Speech speed\""});
    }
};

// The speed of the configuration's speech profile, set on the Speech page of the palette, is kept
// with the saved project and read aloud with after a restart: eSpeak is given that speed.
TEST_F(QuobeSpeechProfilePath, AProfileSpeedSetOnTheSpeechPageIsKeptAndReadWith)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    // eSpeak speaks on until it is stopped: one that ended at once could be gone before it is seen.
    GiveTheUserASoundDeviceThatNeverDrains();
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        StoreHeadingAndText(project, wxT("Chapter One"), wxT("The rain kept on falling over the quiet town."));
    });
    ASSERT_TRUE(program);

    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Speech");
    ASSERT_FALSE(keys.empty()) << WindowTree(*program);
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    WaitForTreeLine(*program, "pages=\"Objects|Profiles\"");
    Screenshot("speech-objects.png");
    std::string tree = ShowProfilesTab(*program);
    ASSERT_TRUE(Contains(tree, "window qbProfileEditorPanel")) << tree;
    ASSERT_TRUE(Contains(tree, "Default Speech Profile *")) << tree;
    Screenshot("speech-page.png");
    const std::string row = "row=\"Speech speed\"";
    std::string line = ChooseSpeedRow(*program, tree);
    ASSERT_FALSE(line.empty()) << tree;
    const std::string point = line.substr(line.find(" value-at=") + 10);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')),
         point.substr(point.find(',') + 1, point.find_first_of(" \n") - point.find(',') - 1)});
    Xdo({"click", "1"});
    // The row's editor is made on the click; keys sent before it holds the focus go to the grid.
    ASSERT_TRUE(WaitForGridEditor(*program)) << WindowTree(*program);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", "100"});
    Xdo({"key", "Return"});
    const std::string shown = row + " value=\"100\"";
    tree = WaitForTreeLine(*program, shown);
    ASSERT_TRUE(Contains(tree, shown)) << tree;
    Screenshot("speech-profile-speed.png");
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ(0, program->Status()) << program->Output();

    program = StartProbed({Utf8(path)});
    ASSERT_EQ("Book - Quobe", WaitForTitle(*program, "Book - Quobe"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "window qbRichTextEditorCtrl"), "window qbRichTextEditorCtrl"));
    tree = ShowProfilesTab(*program);
    line = ChooseSpeedRow(*program, tree);
    Screenshot("speech-profile-after-restart.png");
    EXPECT_TRUE(Contains(line, shown)) << tree;
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    // The editor has the program's focus; the keys go once the display's keyboard is there too.
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);
    Xdo({"key", "ctrl+Home"});
    Xdo({"key", "ctrl+alt+k"});
    // Speed 100 per cent is eSpeak's 390 words a minute.
    const std::string espeak = WaitForESpeakCommandLine(program->Pid());
    EXPECT_TRUE(Contains(espeak, " -s 390 ")) << espeak;
    Xdo({"key", "ctrl+alt+k"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 0)) << "Stop did not end eSpeak";
    EXPECT_TRUE(program->IsRunning());
    program->Kill();
}

// A speech object put around a word with the Speech page's button: the Speech Properties dialog
// opens, OK places the start and end tags around the word, and they are saved with the section.
TEST_F(QuobeSpeechPath, ASpeechObjectIsPutAroundAWordFromTheSpeechPage)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Quobe walked home."));
    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Speech");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    std::string tree = WaitForTreeLine(*program, "label=\"Speech Object\" shown=1 onscreen=1");
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    Xdo({"key", "--delay", "100", "ctrl+End", "Home", "shift+ctrl+Right"});
    tree = WindowTree(*program);
    ClickAt(LineWithAll(tree, {"window wxButton", "label=\"Speech Object\""}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Speech Properties")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("speech-properties-dialog.png");
    tree = WindowTree(*program);
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbSpeechPropertiesDialog")));
    for (int i = 0; i < 120 && Contains(WindowTree(*program), "top qbSpeechPropertiesDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(Contains(WindowTree(*program), "top qbSpeechPropertiesDialog"));
    Screenshot("speech-object-placed.png");
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    std::vector<std::string> tags;
    ASSERT_TRUE(WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (long at = 0; at <= buffer.GetOwnRange().GetEnd(); ++at) {
            wxRichTextObject* object = buffer.GetLeafObjectAtPosition(at);
            if (object && object->GetProperties().GetPropertyString("ActualTag") == "speech")
                tags.push_back(std::to_string(at) + (IsElementEnd(object) ? " end" : " start"));
        }
    }));
    EXPECT_EQ(2u, tags.size());
}

// Closing the project while the Speech page shows its profiles: the page lets go of them and the
// program runs on.
// A new speech profile is named in the new-profile dialog, opened from the Profiles tab's command
// menu: the name typed there is listed, Edit renames it, and a name taken is refused while the
// dialog stays open.
TEST_F(QuobeSpeechProfilePath, ANewProfileIsNamedInTheNewProfileDialog)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Speech");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    std::string tree = ShowProfilesTab(*program);
    ASSERT_TRUE(Contains(tree, "Default Speech Profile *")) << tree;
    // The command menu pops up under the pointer; on a busy display the key can come before it, so
    // the menu is opened again until the dialog shows.
    const auto runCommand = [&](const std::string& key, const std::string& title) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ClickAt(LineWithAll(WindowTree(*program), {"tip=\"Shows further commands.\"", "shown=1"}));
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            Xdo({"key", key});
            if (WaitForFocusedWindowTitled(*program, title, 6))
                return true;
            Xdo({"key", "Escape"});
        }
        return false;
    };
    const auto openDialog = [&] { return runCommand("a", "New Profile"); };
    ASSERT_TRUE(openDialog()) << WindowTree(*program);
    Screenshot("speech-new-profile.png");
    Xdo({"type", "--delay", "20", "Narrator"});
    Xdo({"key", "Return"});
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {"window wxListBox", "The available profiles."}), "Narrator"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {"window wxListBox", "The available profiles."}), "Narrator")) << tree;
    Screenshot("speech-new-profile-added.png");

    // Edit renames the selected profile in one dialog of name and description.
    ASSERT_TRUE(runCommand("e", "Profile Properties")) << WindowTree(*program);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", "Storyteller"});
    Screenshot("speech-profile-properties.png");
    Xdo({"key", "Return"});
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {"window wxListBox", "The available profiles."}), "Storyteller"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {"window wxListBox", "The available profiles."}), "|Storyteller")) << tree;

    ASSERT_TRUE(openDialog()) << WindowTree(*program);
    Xdo({"type", "--delay", "20", "Storyteller"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "Sorry, this name has already been used.");
    ASSERT_TRUE(Contains(tree, "Sorry, this name has already been used.")) << tree;
    Screenshot("speech-new-profile-taken.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New Profile")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    EXPECT_FALSE(Contains(tree, "title=\"New Profile\" shown=1")) << tree;
    EXPECT_TRUE(program->IsRunning()) << program->Output();
    program->Kill();
}

TEST_F(QuobeSpeechProfilePath, ClosingTheProjectEmptiesTheProfilesTab)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Speech");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    std::string tree = ShowProfilesTab(*program);
    ASSERT_TRUE(Contains(tree, "Default Speech Profile *")) << tree;
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    Xdo({"key", "ctrl+w"});
    ASSERT_EQ("Quobe", WaitForTitle(*program, "Quobe")) << program->Output();
    for (int i = 0; i < 40 && Contains(tree, "Default Speech Profile"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    Screenshot("speech-project-closed.png");
    EXPECT_FALSE(Contains(tree, "Default Speech Profile")) << tree;
    EXPECT_TRUE(program->IsRunning()) << program->Output();
    program->Kill();
}

// Book > Speech > Speech Preferences: a test text typed on the Speech page is spoken by eSpeak with
// the Test button, Edit Custom Pronunciations opens the pronunciation list, and after OK the text
// is kept across a restart.
TEST_F(QuobeSpeechPath, TheSpeechPreferencesSpeakTheTestTextAndKeepIt)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    GiveTheUserASoundDeviceThatNeverDrains();
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    const std::string testText = "tip=\"Type test text here.\"";
    const auto OpenSpeechPage = [&](ChildProcess& running) {
        EXPECT_TRUE(ProbeRequest(running, "command", "14015"));
        EXPECT_TRUE(WaitForFocusedWindowTitled(running, "Quobe Preferences"));
        return WaitForTreeLine(running, "window wxTextCtrl name=\"text\" label=\"\" shown=1 onscreen=1");
    };
    std::string tree = OpenSpeechPage(*program);
    std::string field = LineWithAll(tree, {"window wxTextCtrl", testText});
    ASSERT_TRUE(Contains(field, "onscreen=1")) << tree;
    ClickAt(field);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "20", "Harbour lights at dusk."});
    tree = WaitForTreeLine(*program, "field=\"Harbour lights at dusk.\"", 10);
    ASSERT_TRUE(Contains(tree, "field=\"Harbour lights at dusk.\"")) << tree;
    Screenshot("speech-preferences.png");

    ClickAt(LineWithAll(tree, {"window wxButton", "label=\"Test Te&xt to Speech\""}));
    // eSpeak reads the test text from the file its command line names.
    const std::string espeak = WaitForESpeakCommandLine(program->Pid());
    const size_t file = espeak.find(" -f ");
    ASSERT_NE(std::string::npos, file) << "the Test button did not start eSpeak";
    const std::string spoken = espeak.substr(file + 4, espeak.find(' ', file + 4) - file - 4);
    EXPECT_TRUE(Contains(ReadText(spoken), "Harbour lights at dusk.")) << spoken << "\n" << ReadText(spoken);

    ClickAt(LineWithAll(tree, {"window wxButton", "label=\"Edit Custom &Pronunciations\""}));
    tree = WaitForTreeLine(*program, "top wxTTSCustomPronunciationDialog");
    ASSERT_TRUE(Contains(tree, "top wxTTSCustomPronunciationDialog")) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Custom Pronunciations"));
    Screenshot("speech-preferences-pronunciations.png");
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(tree, "top wxTTSCustomPronunciationDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxTTSCustomPronunciationDialog")) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe Preferences"));
    ClickAt(OKButtonLine(tree));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    program = StartProbed({Utf8(path)});
    ASSERT_EQ("Book - Quobe", WaitForTitle(*program, "Book - Quobe"));
    OpenSpeechPage(*program);
    tree = WaitForTreeLine(*program, "field=\"Harbour lights at dusk.\"", 10);
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window wxTextCtrl", testText}), "field=\"Harbour lights at dusk.\""))
        << tree;
    Screenshot("speech-preferences-after-restart.png");
    ClickAt(OKButtonLine(tree));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    program->WaitForExit(30);
}

// Book > Speech > Custom Pronunciations: a word added with its replacement is said by eSpeak from
// the dialog and is in the pronunciation file as soon as the dialog closes, before the program
// ends.
TEST_F(QuobeSpeechPath, ACustomPronunciationAddedFromTheBookMenuIsSaidAndSaved)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    GiveTheUserASoundDeviceThatNeverDrains();
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(ChooseMenuItem(*program, "Book > Speech > Custom Pronunciations..."));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Custom Pronunciations")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "tip=\"Click to add a new word.\"");
    ClickAt(LineWithAll(tree, {"window wxButton", "tip=\"Click to add a new word.\""}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New Word")) << WindowTree(*program);
    Xdo({"type", "--delay", "40", "Quobe"});
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Custom Pronunciations")) << WindowTree(*program);
    // The new word is shown and the keyboard is back in the replacement field, so the writer
    // types straight on.
    tree = WaitForTreeLine(*program, "field=\"quobe\"");
    ASSERT_TRUE(Contains(tree, "field=\"quobe\"")) << tree;
    const auto replacementField = [](const std::string& in) {
        return LineWithAll(
            in, {"window wxTextCtrl", "tip=\"Type the replacement word or sequence of phonemes here.\""});
    };
    for (int i = 0; i < 40 && !Contains(replacementField(tree), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(replacementField(tree), "focus=1")) << tree;
    Xdo({"type", "--delay", "40", "kwohb"});
    tree = WaitForTreeLine(*program, "field=\"kwohb\"");
    ASSERT_TRUE(Contains(tree, "field=\"kwohb\"")) << tree;
    Screenshot("custom-pronunciations.png");

    ClickAt(LineWithAll(tree, {"window wxButton", "tip=\"Say the replacement word.\""}));
    EXPECT_FALSE(WaitForESpeakCommandLine(program->Pid()).empty()) << "the say button did not start eSpeak";
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    const std::string saved = ReadText(Utf8(folder.File("home/.Quobe 3/pronunciation.txt")));
    EXPECT_TRUE(Contains(saved, "quobe,kwohb")) << saved;
    Screenshot("custom-pronunciations-closed.png");
    EXPECT_TRUE(program->IsRunning()) << program->Output();
    program->Kill();
}

// Read Book makes a help book of the project, shows it in the Help pane and reads its first page
// aloud; chosen again, it stops the reading.
TEST_F(QuobeSpeechPath, ReadBookShowsTheBookInTheHelpPaneAndReadsItUntilChosenAgain)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    GiveTheUserASoundDeviceThatNeverDrains();
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        StoreHeadingAndText(project, wxT("Chapter One"), wxT("The lamps were lit along the harbour wall."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(ChooseMenuItem(*program, "Book > Speech > Read Book"));
    const std::string espeak = WaitForESpeakCommandLine(program->Pid(), 60);
    const size_t file = espeak.find(" -f ");
    ASSERT_NE(std::string::npos, file) << "Read Book did not start eSpeak\n" << program->Output();
    const std::string spoken = ReadText(espeak.substr(file + 4, espeak.find(' ', file + 4) - file - 4));
    EXPECT_TRUE(Contains(spoken, "The lamps were lit along the harbour wall.")) << spoken;
    const std::string tree = WaitForTreeLine(*program, "harbour wall");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"wxHtmlWindow", "onscreen=1"}), "onscreen=1")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("read-book.png");
    EXPECT_EQ(1, ChildrenOf(program->Pid(), "espeak-ng")) << "eSpeak did not keep speaking";
    Xdo({"key", "shift+alt+m"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 0)) << "Read Book did not stop eSpeak";
    EXPECT_TRUE(program->IsRunning());
    program->Kill();
}

// A speech object's pitch contour made on the Speech Properties dialog's Pitch Contour page: five
// targets inserted, the first raised with the keys, and the contour kept with the saved object.
TEST_F(QuobeSpeechPath, APitchContourIsDrawnOnTheSpeechPropertiesDialog)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Quobe walked home."));
    Xdo({"key", "--delay", "100", "ctrl+End", "Home", "shift+ctrl+Right"});
    Xdo({"key", "shift+alt+a"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Speech Properties")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "pages=\"Speech|Pitch Contour\"");
    const std::string tabs = LineWithAll(tree, {"window wxNotebook", "pages=\"Speech|Pitch Contour\""});
    const size_t tab = tabs.find("Pitch Contour:");
    ASSERT_NE(std::string::npos, tab) << tree;
    const std::string point = tabs.substr(tab + 14, tabs.find_first_of("| \n", tab + 14) - tab - 14);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "label=\"&Insert Targets\" shown=1 onscreen=1");
    const std::string insert = LineWithAll(tree, {"window wxButton", "label=\"&Insert Targets\""});
    ASSERT_TRUE(Contains(insert, "onscreen=1")) << tree;
    ClickAt(insert);
    tree = WaitForTreeLine(*program, "(100%,+0%)");
    ASSERT_TRUE(Contains(tree, "(0%,+0%) (25%,+0%) (50%,+0%) (75%,+0%) (100%,+0%)")) << tree;
    // A click where no target is gives the graph the keyboard.
    const std::string graph = LineWithAll(tree, {"window qbPitchContourCtrl", "onscreen=1"});
    ASSERT_FALSE(graph.empty()) << tree;
    const int left = std::stoi(ClickPoint(graph).first) - Size(graph).first / 2;
    const int top = std::stoi(ClickPoint(graph).second) - Size(graph).second / 2;
    Xdo({"mousemove", "--sync", std::to_string(left + 12), std::to_string(top + 12)});
    Xdo({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdo({"key", "--delay", "150", "Home", "shift+Up"});
    tree = WaitForTreeLine(*program, "(0%,+10%) (25%,+0%)");
    EXPECT_TRUE(Contains(tree, "(0%,+10%) (25%,+0%) (50%,+0%) (75%,+0%) (100%,+0%)")) << tree;
    Screenshot("speech-pitch-contour.png");
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbSpeechPropertiesDialog")));
    for (int i = 0; i < 120 && Contains(WindowTree(*program), "top qbSpeechPropertiesDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(Contains(WindowTree(*program), "top qbSpeechPropertiesDialog"));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    wxString contour;
    ASSERT_TRUE(WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (long at = 0; at <= buffer.GetOwnRange().GetEnd(); ++at) {
            wxRichTextObject* object = buffer.GetLeafObjectAtPosition(at);
            if (object && object->GetProperties().GetPropertyString("ActualTag") == "speech" && !IsElementEnd(object))
                contour = object->GetProperties().GetPropertyString("Voice pitch contour");
        }
    }));
    EXPECT_EQ("(0%,+10%) (25%,+0%) (50%,+0%) (75%,+0%) (100%,+0%)", contour);
}

// A speech archive made elsewhere, of portable documents, opened as the file manager opens it: the
// dialog lists its chapters; Play reads the selected one through eSpeak, which is given it as
// speech markup, and shows Pause while it speaks; Stop ends it.
TEST_F(QuobeSpeechPath, ASpeechArchiveOpenedShowsItsChaptersAndReadsOneAloudUntilStopped)
{
    if (!wxFileName::FileExists("/usr/bin/espeak-ng"))
        GTEST_SKIP() << "espeak-ng is not installed";
    GiveTheUserASoundDeviceThatNeverDrains();
    const wxString made = folder.File("made");
    wxFileName::Mkdir(made, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    qbSpeechArchive archive;
    archive.SetFolder(made);
    archive.SetSourceFormat("Portable");
    archive.SetPreferredSpeechEngine("eSpeak");
    archive.SetPreferredVoice("en");
    archive.GetMetadata().SetTitle("Garden Walks");
    archive.GetMetadata().SetAuthor("Ann Lee");
    const char* const chapters[][2] = {{"Arrival", "The gate was open and the path ran on."},
                                       {"The Garden", "Roses and lilies grow by the old stone wall."},
                                       {"Leaving", "We went home at dusk."}};
    int number = 0;
    for (const auto& [title, text] : chapters) {
        wxRichTextBuffer buffer;
        buffer.AddParagraph(title);
        for (int i = 0; i < 20; ++i)
            buffer.AddParagraph(text);
        const wxString name = wxString::Format("section%d.qdoc", ++number);
        ASSERT_TRUE(WritePortableSpeechDocument(made + "/" + name, buffer, wxRichTextProperties()));
        ebHtmlFile file(name);
        file.m_title = title;
        file.m_mediaType = "application/quobebinarydocument";
        archive.GetFiles().Add(file);
    }
    const wxString path = folder.File("work/Garden Walks.sparch");
    wxFileName::Mkdir(folder.File("work"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(archive.Save(path));

    auto program = StartProbed({Utf8(path)});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Speech Archive")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "The Garden");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("speech-archive.png");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"wxCheckListBoxEx"}), "items=\"Arrival|The Garden|Leaving\""))
        << tree;
    EXPECT_TRUE(Contains(LineWithAll(tree, {"wxHtmlWindow", "Garden Walks"}), "page=\"|Garden Walks|by Ann Lee|Source format: Portable\""))
        << tree;
    // The chapter list has the keyboard: the second chapter is chosen, then the keys go on to Play.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "wxCheckListBoxEx name=\"listBox\" label=\"\" shown=1"), "focus=1"))
        << WindowTree(*program);
    Xdo({"key", "Down"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "selection=1"), "selection=1")) << WindowTree(*program);
    const auto focusOn = [&](const std::string& tip) {
        for (int i = 0; i < 10; ++i) {
            if (Contains(LineWithAll(WindowTree(*program), {"tip=\"" + tip + "\""}), "focus=1"))
                return true;
            Xdo({"key", "Tab"});
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    };
    ASSERT_TRUE(focusOn("Plays the selected document.")) << WindowTree(*program);
    Xdo({"key", "space"});
    const std::string espeak = WaitForESpeakCommandLine(program->Pid(), 30);
    const size_t file = espeak.find(" -f ");
    ASSERT_NE(std::string::npos, file) << "Play did not start eSpeak\n" << program->Output();
    // The file is the last argument; the archive's folder under the documents has blanks in its name.
    std::string spokenPath = espeak.substr(file + 4);
    while (!spokenPath.empty() && spokenPath.back() == ' ')
        spokenPath.pop_back();
    const std::string spoken = ReadText(spokenPath);
    // The portable document reached eSpeak as speech markup, the chosen chapter's.
    EXPECT_TRUE(Contains(spoken, "<speak")) << espeak << "\n" << spoken;
    EXPECT_TRUE(Contains(spoken, "Roses and lilies grow by the old stone wall.")) << spoken;
    EXPECT_FALSE(Contains(spoken, "The gate was open")) << spoken;
    // The archive's voice, which eSpeak takes though it does not list it.
    EXPECT_TRUE(Contains(espeak, " -v en ")) << espeak;
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "label=\"Pause\""), "label=\"Pause\"")) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("speech-archive-playing.png");
    EXPECT_EQ(1, ChildrenOf(program->Pid(), "espeak-ng")) << "eSpeak did not keep speaking";
    ASSERT_TRUE(focusOn("Stops speech output.")) << WindowTree(*program);
    Xdo({"key", "space"});
    EXPECT_TRUE(WaitForChildren(program->Pid(), "espeak-ng", 0)) << "Stop did not end eSpeak";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "label=\"Play\""), "label=\"Play\"")) << WindowTree(*program);
    Screenshot("speech-archive-stopped.png");
    // Closed with Escape, the archive's folder stays under the user's documents.
    Xdo({"key", "Escape"});
    EXPECT_TRUE(WaitForTitle(*program, "Quobe") == "Quobe") << WindowTree(*program);
    EXPECT_TRUE(program->IsRunning()) << program->Output();
    program->Kill();
}

// The Speech page's Source button shows the speech markup the build writes for the section, as the
// Format menu's Speech Source does.
TEST_F(QuobeSpeechPath, TheSpeechPagesSourceButtonShowsTheSectionsSpeechMarkup)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), [](qbProject& project) {
        StoreHeadingAndText(project, wxT("Chapter One"), wxT("The lamps were lit along the harbour wall."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Speech");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    std::string tree = WaitForTreeLine(*program, "label=\"Source\" shown=1 onscreen=1");
    ClickAt(LineWithAll(tree, {"wxBitmapButton", "tip=\"Shows the text-to-speech source file"}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "XML files - ")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "harbour wall");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"wxTextCtrl", "harbour wall"}), "<speak")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("speech-page-source.png");
    Xdo({"key", "Escape"});
    EXPECT_TRUE(program->IsRunning()) << program->Output();
    program->Kill();
}

namespace {

// The Speech page's check box of that label, as the tree shows it.
std::string SpeechPageCheckBox(const std::string& tree, const std::string& label)
{
    return LineWithAll(tree, {"window wxCheckBox", "label=\"" + label + "\""});
}

} // namespace

// The Speech page's "Verbose display" box, reached with Tab and ticked with the space bar: the pause
// object in the text shows its duration beside its name, and the choice is the program's setting, so
// the box is still ticked after a restart.
TEST_F(QuobeSpeechPath, TheVerboseDisplayBoxShowsTheObjectsPropertiesInTheText)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Quobe walked home."));
    Xdo({"key", "--delay", "100", "ctrl+End", "Home"});
    Xdo({"key", "shift+alt+h"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Pause")) << WindowTree(*program);
    Xdo({"key", "Return"});
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(ChooseMenuItem(*program, "View > More > Speech"));
    std::string tree = WaitForTreeLine(*program, "label=\"Verbose display\" shown=1 onscreen=1");
    std::string box = SpeechPageCheckBox(tree, "Verbose display");
    ASSERT_TRUE(Contains(box, "onscreen=1")) << tree;
    ASSERT_FALSE(Contains(box, "checked=1")) << box;
    Screenshot("speech-verbose-off.png");

    // The page's tab takes the keyboard; Tab walks its controls to the box.
    const std::string tabs = LineWithAll(tree, {"window wxNotebook", "pages=\"Objects|Profiles\""});
    const size_t tab = tabs.find("Objects:");
    ASSERT_NE(std::string::npos, tab) << tree;
    const std::string point = tabs.substr(tab + 8, tabs.find('|', tab) - tab - 8);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
    Xdo({"click", "1"});
    for (int i = 0; i < 16 && !Contains(box, "focus=1"); ++i) {
        Xdo({"key", "Tab"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        box = SpeechPageCheckBox(WindowTree(*program), "Verbose display");
    }
    ASSERT_TRUE(Contains(box, "focus=1")) << WindowTree(*program);
    Xdo({"key", "space"});
    for (int i = 0; i < 40 && !Contains(box, "checked=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        box = SpeechPageCheckBox(WindowTree(*program), "Verbose display");
    }
    ASSERT_TRUE(Contains(box, "checked=1")) << box;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("speech-verbose-on.png");
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ(0, program->Status()) << program->Output();

    program = StartProbed({Utf8(path)});
    ASSERT_EQ("Book - Quobe", WaitForTitle(*program, "Book - Quobe"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    tree = WaitForTreeLine(*program, "label=\"Verbose display\" shown=1 onscreen=1");
    EXPECT_TRUE(Contains(SpeechPageCheckBox(tree, "Verbose display"), "checked=1")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("speech-verbose-after-restart.png");
    program->Kill();
}

// A speech object's "All Properties": from the Speech page's Edit Object, the Speech Properties
// dialog's button opens the element's Object Properties; a style typed there is kept in the saved
// section's start tag.
TEST_F(QuobeSpeechPath, AllPropertiesOfASpeechObjectChangeItsStyleInTheSavedText)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Quobe walked home."));
    Xdo({"key", "--delay", "100", "ctrl+End", "Home", "shift+ctrl+Right"});
    Xdo({"key", "shift+alt+a"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Speech Properties")) << WindowTree(*program);
    std::string tree = WindowTree(*program);
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbSpeechPropertiesDialog")));
    for (int i = 0; i < 120 && Contains(WindowTree(*program), "top qbSpeechPropertiesDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    ASSERT_TRUE(ChooseMenuItem(*program, "View > More > Speech"));
    // The caret stands after the start tag, so the page's current object is the new element.
    tree = WaitForTreeLine(*program, "label=\"Edit Object\" shown=1 onscreen=1");
    const std::string edit = LineWithAll(tree, {"window wxButton", "label=\"Edit Object\""});
    ASSERT_TRUE(Contains(edit, "onscreen=1")) << tree;
    ClickAt(edit);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Speech Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "label=\"&All Properties\" shown=1 onscreen=1");
    Screenshot("speech-properties-all-button.png");
    ClickAt(LineWithAll(TreeFrom(tree, "top qbSpeechPropertiesDialog"), {"window wxButton", "label=\"&All Properties\""}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Object Properties")) << WindowTree(*program);
    tree = TreeFrom(WaitForTreeLine(*program, "window wxComboBox"), "top wxRichTextFormattingDialog");
    Screenshot("speech-all-properties.png");
    // The dialog opens with the keyboard on the name; the style box follows it.
    std::string style = LineWithAll(tree, {"window wxComboBox", "onscreen=1"});
    for (int i = 0; i < 8 && !Contains(style, "focus=1"); ++i) {
        Xdo({"key", "Tab"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        style = LineWithAll(TreeFrom(WindowTree(*program), "top wxRichTextFormattingDialog"),
                            {"window wxComboBox", "onscreen=1"});
    }
    ASSERT_TRUE(Contains(style, "focus=1")) << WindowTree(*program);
    Xdo({"type", "--delay", "30", "Loud"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("speech-all-properties-style.png");
    tree = WindowTree(*program);
    ClickAt(OKButtonLine(TreeFrom(tree, "top wxRichTextFormattingDialog")));
    for (int i = 0; i < 120 && Contains(WindowTree(*program), "top wxRichTextFormattingDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1")) << WindowTree(*program);
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ(0, program->Status()) << program->Output();

    wxString stored;
    ASSERT_TRUE(WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (long at = 0; at <= buffer.GetOwnRange().GetEnd(); ++at) {
            wxRichTextObject* object = buffer.GetLeafObjectAtPosition(at);
            if (object && object->GetProperties().GetPropertyString("ActualTag") == "speech" && IsElementStart(object))
                stored = object->GetProperties().GetPropertyString("Style");
        }
    }));
    EXPECT_EQ("Loud", stored);
}
