#include "QuobeProgramDriver.h"
#include "richtextutils/FootnoteFixtures.h"

using namespace quobe::test::program;

namespace {

TEST_F(QuobeProgram, VersionIsLoggedAndTheProgramEnds)
{
    int status = 0;
    const std::string output = Run({"-v"}, &status);
    EXPECT_TRUE(Contains(output, "Vantelle Quobe 2021 Version 3.13, Dec 12 2021")) << output;
    EXPECT_NE(status, 0);
    // Nothing else ran: no settings were written.
    EXPECT_FALSE(wxFileName::Exists(UserConfig()));
}

TEST_F(QuobeProgram, UsageForHelpAndForBadCommandLines)
{
    const std::vector<std::vector<std::string>> cases = {
        {"-h"}, {"--help"}, {"--bogus"}, {"-o"}, {"a.quobe", "b.quobe"},
    };
    for (const auto& arguments : cases) {
        int status = 0;
        const std::string output = Run(arguments, &status);
        EXPECT_TRUE(Contains(output, "Usage:")) << arguments[0] << ": " << output;
        EXPECT_TRUE(Contains(output, "--local-settings")) << arguments[0];
        EXPECT_NE(status, 0) << arguments[0];
    }
    EXPECT_FALSE(wxFileName::Exists(UserConfig()));
}

TEST_F(QuobeProgram, LogFileOptions)
{
    const std::string out = Work() + "/out.log";
    const std::string more = Work() + "/more.log";
    std::ofstream(out) << "old output\n";
    std::ofstream(more) << "old more\n";

    // "o" wins over "a" and starts its file afresh.
    Run({"-o", out, "-a", more, "-v"});
    EXPECT_FALSE(Contains(ReadText(out), "old output"));
    EXPECT_TRUE(Contains(ReadText(out), "Version 3.13"));
    EXPECT_EQ(ReadText(more), "old more\n");

    // "a" alone appends.
    Run({"-a", more, "-v"});
    EXPECT_TRUE(Contains(ReadText(more), "old more\n"));
    EXPECT_TRUE(Contains(ReadText(more), "Version 3.13"));
}

TEST_F(QuobeProgram, BatchRunEndsAndSettingsCarryOver)
{
    int status = -1;
    Run({"-b"}, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(wxFileName::Exists(UserConfig()));
    {
        wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                            wxCONFIG_USE_LOCAL_FILE);
        // A clean end clears the running marker and stamps the version.
        EXPECT_EQ(config.ReadLong("Misc/RunningProgram", -1), 0);
        EXPECT_EQ(config.ReadLong("Misc/LastUsedVersion", 0), 31305);
        config.Write("Misc/GlobalUserName", "Ann Writer");
        config.Flush();
    }
    Run({"-b"}, &status);
    EXPECT_EQ(status, 0);
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    // Read by the second run and written back by it.
    EXPECT_EQ(config.Read("Misc/GlobalUserName", wxString()), "Ann Writer");
}

TEST_F(QuobeProgram, MissingOrForeignFileInBatchModeIsReportedAndTheRunEnds)
{
    std::ofstream(Work() + "/notes.txt") << "plain text\n";
    std::ofstream(Work() + "/broken.quobe") << "not a database\n";
    const struct
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.quobe", "Sorry, the file "},
        {"notes.txt", "Sorry, Quobe could not open "},
        {"broken.quobe", "Sorry, unable to open project "},
    };
    for (const auto& c : cases) {
        int status = -1;
        const std::string output = Run({"-b", c.file}, &status);
        EXPECT_EQ(status, 0) << c.file;
        EXPECT_TRUE(Contains(output, c.message)) << c.file << ": " << output;
        EXPECT_TRUE(Contains(output, Work() + "/" + c.file)) << c.file << ": " << output;
    }
}

TEST_F(QuobeProgram, LocalSettingsLiveInTheProgramFolder)
{
    const wxString programFolder = folder.File("program");
    const wxString buildFolder = programFolder + "/Release31_x64";
    ASSERT_TRUE(wxFileName::Mkdir(buildFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));

    Run({"-b", "-l"}, nullptr, {{"QUOBEDIR", Utf8(programFolder)}});
    EXPECT_TRUE(wxFileName::Exists(programFolder + "/settings.cnf"));
    EXPECT_FALSE(wxFileName::Exists(UserConfig()));

    // A build-output folder stands for its parent.
    wxRemoveFile(programFolder + "/settings.cnf");
    Run({"-b", "-l"}, nullptr, {{"QUOBEDIR", Utf8(buildFolder)}});
    EXPECT_TRUE(wxFileName::Exists(programFolder + "/settings.cnf"));
    EXPECT_FALSE(wxFileName::Exists(buildFolder + "/settings.cnf"));
}

TEST_F(QuobeProgram, PortableStartupFileNamesTheSettingsFile)
{
    const wxString programFolder = folder.File("portable");
    ASSERT_TRUE(wxFileName::Mkdir(programFolder, wxS_DIR_DEFAULT));
    std::ofstream(Utf8(programFolder + "/startup.cnf"))
        << "[Settings]\nConfigLocation=%APPDIR%/Data/my.cnf\n";

    int status = -1;
    Run({"-b"}, &status, {{"QUOBEDIR", Utf8(programFolder)}});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(wxFileName::Exists(programFolder + "/Data/my.cnf"));
    EXPECT_FALSE(wxFileName::Exists(UserConfig()));
    // The user's data files live beside the settings file, not in the home folder.
    EXPECT_TRUE(wxFileName::Exists(programFolder + "/Data/highlighting.dat"));
    EXPECT_FALSE(wxFileName::Exists(folder.File("home/.Quobe 3")));
}

bool HasSocket(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        struct stat info;
        if (stat((folder + "/" + entry->d_name).c_str(), &info) == 0 && S_ISSOCK(info.st_mode))
            found = true;
    }
    closedir(dir);
    return found;
}

TEST_F(QuobeProgram, SecondStartHandsOverAndEnds)
{
    auto first = Start({});
    const std::string runtime = Utf8(folder.File("runtime"));
    bool listening = false;
    for (int i = 0; i < 3000 && !listening && first->IsRunning(); ++i) {
        listening = HasSocket(runtime);
        if (!listening)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(listening) << first->Output();

    int status = 0;
    Run({"-b"}, &status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(first->IsRunning());
    // A run that ended early saved nothing: the first instance's marker stays.
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(config.ReadLong("Misc/RunningProgram", -1), 1);
}

TEST_F(QuobeProgram, MainWindowOpensWithTheProgramTitle)
{
    // With no project open the main window carries the program's name alone.
    auto program = Start({});
    EXPECT_EQ(WaitForTitle(*program, "Quobe"), "Quobe") << program->Output();
}

// A system without the C library's locale for the interface language (this one has C, C.utf8 and
// POSIX) still gets the interface in that language, and nothing is said about locales at the end.
// One program per language, each in a fresh fixture.
class QuobeProgramLanguage : public QuobeProgram, public testing::WithParamInterface<std::string>
{
};

TEST_P(QuobeProgramLanguage, AMissingSystemLocaleIsNotReported)
{
    const std::string language = GetParam();
    auto program = StartProbed({}, {{"LANG", language}, {"LC_ALL", language}});
    ASSERT_EQ(WaitForTitle(*program, "Quobe"), "Quobe") << program->Output();
    const std::string tree = WaitForTreeLine(*program, "menu \"&Help\" enabled=1");
    EXPECT_TRUE(Contains(tree, "menu \"&File\" enabled=1")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", "")) << program->Output();
    ASSERT_TRUE(program->WaitForExit(30));
    EXPECT_FALSE(Contains(program->Output(), "locale")) << program->Output();
}

INSTANTIATE_TEST_SUITE_P(Languages, QuobeProgramLanguage, testing::Values("C.UTF-8", "en_US.UTF-8"));

TEST_F(QuobeProgram, ProjectOnTheCommandLineOpensInTheMainWindow)
{
    ASSERT_TRUE(MakeProjectFile(folder.File("work/Novel.quobe")));
    auto program = Start({"Novel.quobe"});
    EXPECT_EQ(WaitForTitle(*program, "Novel - Quobe"), "Novel - Quobe") << program->Output();
}

TEST_F(QuobeProgram, SecondStartHandsItsProjectToTheFirst)
{
    ASSERT_TRUE(MakeProjectFile(folder.File("work/Other.quobe")));
    auto first = Start({});
    ASSERT_EQ(WaitForTitle(*first, "Quobe"), "Quobe") << first->Output();

    int status = 0;
    Run({"Other.quobe"}, &status);
    EXPECT_NE(status, 0);
    EXPECT_EQ(WaitForTitle(*first, "Other - Quobe"), "Other - Quobe") << first->Output();
}

TEST_F(QuobeProgram, LastProjectsReopenAtTheNextStart)
{
    ASSERT_TRUE(MakeProjectFile(folder.File("work/Novel.quobe")));
    int status = -1;
    Run({"-b", "Novel.quobe"}, &status);
    EXPECT_EQ(status, 0);

    auto program = Start({});
    EXPECT_EQ(WaitForTitle(*program, "Novel - Quobe"), "Novel - Quobe") << program->Output();
}

// After a kill the next start leaves the last projects closed and says so in terms of the program
// as it is; a clean exit brings the reopening back.
TEST_F(QuobeUserPath, KilledRunSkipsTheReopeningOnceAndACleanExitBringsItBack)
{
    ASSERT_TRUE(MakeProjectFile(folder.File("work/Novel.quobe")));
    Run({"-b", "Novel.quobe"});
    {
        auto killed = Start({});
        ASSERT_EQ(WaitForTitle(*killed, "Novel - Quobe"), "Novel - Quobe") << killed->Output();
    }

    // The message comes after the first projects: by then nothing was reopened.
    {
        auto next = StartProbed({});
        std::string line;
        for (int i = 0; i < 120 && line.empty() && next->IsRunning(); ++i) {
            line = LineStarting(WindowTree(*next), "message title=");
            if (line.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        Screenshot("start-after-a-kill.png");
        EXPECT_TRUE(Contains(line, "title=\"Quobe\"")) << line;
        EXPECT_TRUE(Contains(line, "Because the program terminated abnormally last time")) << line;
        EXPECT_TRUE(Contains(line, "next closed normally")) << line;
        // No dialog of that name exists to send the user to.
        EXPECT_FALSE(Contains(line, "Preferences")) << line;
        EXPECT_EQ(MainWindowTitle(next->Pid()), "Quobe");
    }

    // That run was killed too: the next start tells again, in a batch run through the log, and its
    // clean end leaves the setting on and the marker cleared.
    int status = -1;
    const std::string output = Run({"-b"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Contains(output, "Because the program terminated abnormally last time")) << output;
    {
        wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                            wxCONFIG_USE_LOCAL_FILE);
        EXPECT_TRUE(config.ReadBool("Misc/LoadLastDocument", false));
        EXPECT_EQ(config.ReadLong("Misc/RunningProgram", -1), 0);
    }

    // After that clean exit the last project opens again, with no message.
    auto reopened = StartProbed({});
    EXPECT_EQ(WaitForTitle(*reopened, "Novel - Quobe"), "Novel - Quobe") << reopened->Output();
    EXPECT_FALSE(Contains(WindowTree(*reopened), "message title=")) << WindowTree(*reopened);
    Screenshot("start-after-a-clean-exit.png");
    ASSERT_TRUE(ProbeRequest(*reopened, "close", ""));
    EXPECT_TRUE(reopened->WaitForExit(30)) << reopened->Output();
}

TEST_F(QuobeProgram, MainWindowShowsItsPanesMenusStatusBarAndTheOpenedProject)
{
    ASSERT_TRUE(MakeProjectFile(folder.File("work/Novel.quobe")));
    auto program = StartProbed({"Novel.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Novel - Quobe"), "Novel - Quobe") << program->Output();
    const std::string tree = WaitForTreeLine(*program, "menu \"&Help\" enabled=1");

    EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Novel - Quobe\" shown=1 active=1")) << tree;
    // The menus in their fixed order, enabled again once the first projects are open.
    const char* const menus[] = {"&File",     "&Edit", "F&ormat", "&Insert", "&Tools",
                                 "&Document", "&Book", "&View",   "&Help"};
    size_t at = 0;
    for (const char* menu : menus) {
        const size_t found = tree.find(std::string("menu \"") + menu + "\" enabled=1", at);
        EXPECT_NE(found, std::string::npos) << menu << "\n" << tree;
        if (found != std::string::npos)
            at = found;
    }
    // With a project open the status bar counts its words.
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "shown=1 text=\"0 words\""), "shown=1 text=\"0 words\""))
        << tree;
    for (const char* pane :
         {"pane \"Organizer\" shown=1", "pane \"Control Panel\" shown=1", "pane \"Quobe\" shown=1",
          "pane \"Output\" shown=0", "pane \"EditorPalette\" shown=0", "pane \"Bookshelf\" shown=0"})
        EXPECT_TRUE(Contains(tree, pane)) << pane << "\n" << tree;

    // The navigator's tree, in the organizer, shows the project by its name in bold.
    const auto organizer = LinesBelow(tree, "window qbAuiNotebook");
    bool projectShown = false;
    for (const std::string& line : organizer)
        projectShown = projectShown || line.rfind("item \"Novel\" bold", 0) == 0;
    EXPECT_TRUE(projectShown) << tree;
}

TEST_F(QuobeProgram, CommandLineFilesThatCannotOpenAreReportedAndTheProgramRunsOn)
{
    std::ofstream(Work() + "/notes.txt") << "plain text\n";
    std::ofstream(Work() + "/broken.quobe") << "not a database\n";
    const struct
    {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.quobe", "Sorry, the file "},
        {"notes.txt", "It is not a Quobe project or script."},
        {"broken.quobe", "Sorry, unable to open project "},
    };
    int run = 0;
    for (const auto& c : cases) {
        // Each run is ended from outside: a configuration of its own keeps the next one from
        // seeing an abnormal end.
        const std::string config = Utf8(folder.File(wxString::Format("config%d", ++run)));
        auto program = StartProbed({c.file}, {{"XDG_CONFIG_HOME", config}});
        std::string tree = WaitForTreeLine(*program, "message title=\"Quobe\"");
        // Behind the messages the main window is up, its menus still disabled.
        EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Quobe\" shown=1")) << tree;
        EXPECT_TRUE(Contains(tree, "menu \"&File\" enabled=0")) << tree;

        // Every message shown is answered in turn: a refused file gives one, and it names the file.
        std::string messages;
        int shown = 0;
        for (int i = 0; i < 5 && Contains(tree, "message title="); ++i) {
            messages += tree.substr(0, tree.find("top "));
            ++shown;
            AnswerMessages();
            ProbeRequestDone(*program, "answer");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tree = WindowTree(*program);
        }
        EXPECT_EQ(1, shown) << c.file << "\n" << messages;
        EXPECT_TRUE(Contains(messages, c.message)) << c.file << "\n" << messages << program->Output();
        EXPECT_TRUE(Contains(messages, Work() + "/" + c.file)) << c.file << "\n" << messages;

        const std::string after = WaitForTreeLine(*program, "menu \"&File\" enabled=1");
        EXPECT_TRUE(program->IsRunning()) << c.file << program->Output();
        EXPECT_FALSE(Contains(after, "message title=")) << c.file << "\n" << after;
        EXPECT_TRUE(Contains(after, "top qbMainFrame title=\"Quobe\" shown=1")) << c.file << "\n" << after;
    }
}

TEST_F(QuobeProgram, UnreadableOrDamagedSettingsFileGivesTheDefaults)
{
    // A folder where the settings file should be: it cannot be read, the defaults are used and the
    // run still ends cleanly.
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(UserConfig()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    int status = -1;
    std::string output = Run({"-b"}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(Contains(output, "Sorry, the settings file")) << output;
    EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(UserConfig())));

    // Damaged lines are passed over, readable ones kept, and the clean end writes a sound file.
    ASSERT_TRUE(wxFileName::Rmdir(wxString::FromUTF8(UserConfig())));
    {
        std::ofstream damaged(UserConfig(), std::ios::binary);
        damaged << "[Misc\n\x01\x02\xff\xfe garbage\n[Misc]\nGlobalUserName=Ann Writer\n"
                   "RunningProgram=banana\n[AdvancedSettings]\nCaret width=wide\n"
                   "Large images warning threshold=2,5\n";
    }
    output = Run({"-b"}, &status);
    EXPECT_EQ(status, 0) << output;
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(config.Read("Misc/GlobalUserName", wxString()), "Ann Writer");
    EXPECT_EQ(config.ReadLong("Misc/RunningProgram", -1), 0);
    EXPECT_EQ(config.ReadLong("AdvancedSettings/Caret width", 0), 2);
    EXPECT_EQ(config.Read("AdvancedSettings/Large images warning threshold", wxString()), "2.5");
}

TEST_F(QuobeProgram, AdvancedSettingsCarryOverBetweenRuns)
{
    int status = -1;
    Run({"-b"}, &status);
    ASSERT_EQ(status, 0);
    {
        wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                            wxCONFIG_USE_LOCAL_FILE);
        // Every defined setting is written with its default.
        EXPECT_EQ(config.ReadLong("AdvancedSettings/Maximum number of open tabs", 0), 40);
        EXPECT_EQ(config.Read("AdvancedSettings/Large images warning threshold", wxString()), "4");
        config.Write("AdvancedSettings/Caret width", 5L);
        config.Write("AdvancedSettings/Default author", "Ann Writer");
        config.Write("AdvancedSettings/Not a setting", "kept as it is");
        config.Flush();
    }
    Run({"-b"}, &status);
    EXPECT_EQ(status, 0);
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(config.ReadLong("AdvancedSettings/Caret width", 0), 5);
    EXPECT_EQ(config.Read("AdvancedSettings/Default author", wxString()), "Ann Writer");
    EXPECT_EQ(config.Read("AdvancedSettings/Not a setting", wxString()), "kept as it is");
}

TEST_F(QuobeProgram, FirstRunTakesOverTheSettingsOfTheLatestEarlierVersion)
{
    const std::string vendor = Utf8(folder.File("config/Vantelle Software"));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(vendor), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::ofstream(vendor + "/Quobe2.conf") << "[Misc]\nLastUsedVersion=21000\nRunningProgram=1\n"
                                              "GlobalUserName=From Two\nDocumentDir=/old/place\n"
                                              "[Files]\nImageBrowserPath=/old/images\n";
    std::ofstream(vendor + "/Quobe.conf") << "[Misc]\nLastUsedVersion=11000\nGlobalUserName=From One\n";
    // The writer's own files of the earlier version come too, unless this one has its own.
    const std::string earlierData = Utf8(folder.File("home/.Quobe 2"));
    const std::string data = Utf8(folder.File("home/.Quobe 3"));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(earlierData), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(data), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::ofstream(earlierData + "/personaldictionary.dic") << "zorblet\n";
    std::ofstream(earlierData + "/search.dat") << "from two\n";
    std::ofstream(data + "/search.dat") << "from three\n";

    int status = -1;
    const std::string output = Run({"-b"}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ("zorblet\n", ReadText(data + "/personaldictionary.dic"));
    EXPECT_EQ("from three\n", ReadText(data + "/search.dat"));
    // The copied marker of the old version is no abnormal end of this one.
    EXPECT_FALSE(Contains(output, "terminated abnormally")) << output;
    wxFileConfig config(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                        wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(config.Read("Misc/GlobalUserName", wxString()), "From Two");
    EXPECT_NE(config.Read("Misc/DocumentDir", wxString()), "/old/place");
    EXPECT_NE(config.Read("Files/ImageBrowserPath", wxString()), "/old/images");
    EXPECT_EQ(config.ReadLong("Misc/LastUsedVersion", 0), 31305);

    // Once this version has run, the earlier settings are not read again.
    {
        std::ofstream(vendor + "/Quobe2.conf") << "[Misc]\nLastUsedVersion=21000\nGlobalUserName=Changed\n";
    }
    Run({"-b"}, &status);
    wxFileConfig again(wxString(), wxString(), wxString::FromUTF8(UserConfig()), wxString(),
                       wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(again.Read("Misc/GlobalUserName", wxString()), "From Two");
}

TEST_F(QuobeProgram, ProgramThatCannotFindItsFolderSaysSoAndEnds)
{
    // Started by a bare name that is neither in the working folder nor on the search path.
    m_programName = "quobe-elsewhere";
    int status = 0;
    const std::string output = Run({"-b"}, &status, {{"PATH", "/nonexistent"}});
    EXPECT_NE(status, 0);
    EXPECT_TRUE(Contains(output, "Sorry, Quobe could not find its own location.")) << output;
    EXPECT_TRUE(Contains(output, "Executable: quobe-elsewhere")) << output;
    EXPECT_TRUE(Contains(output, "Current directory: " + Work())) << output;
    EXPECT_FALSE(wxFileName::Exists(UserConfig()));
}

TEST_F(QuobeProgram, ProgramFolderVariableNamingNoFolderIsPassedOver)
{
    int status = -1;
    const std::string output = Run({"-b"}, &status, {{"QUOBEDIR", Utf8(folder.File("gone"))}});
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(Contains(output, "QUOBEDIR")) << output;
    EXPECT_TRUE(Contains(output, Utf8(folder.File("gone")))) << output;
    EXPECT_FALSE(wxFileName::Exists(folder.File("gone")));
}

TEST_F(QuobeProgram, StoredWindowStateAndSizeAreCheckedAtStart)
{
    const std::string vendor = Utf8(folder.File("config/Vantelle Software"));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(vendor), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // A width too small to be real is replaced; the maximised state is not applied to a frame that
    // quiet mode keeps hidden.
    std::ofstream(UserConfig()) << "[Misc]\nLastUsedVersion=31305\nFrameStatus=3\n"
                                   "[Windows]\nMainWindowX=10\nMainWindowY=10\nMainWindowWidth=150\n"
                                   "MainWindowHeight=500\n";
    auto program = StartProbed({"-q"});
    const std::string tree = WaitForTreeLine(*program, "menu \"&Help\" enabled=1");
    EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Quobe\" shown=0")) << tree << program->Output();
    EXPECT_TRUE(Contains(tree, "geometry 800x500 maximized=0")) << tree;
}

TEST_F(QuobeProgram, DamagedStringTablesDoNotStopTheStart)
{
    // The user data folder of a normal installation; the table count claims far more than the
    // file holds.
    const std::string data = Utf8(folder.File("home/.Quobe 3"));
    ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(data), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    std::ofstream(data + "/quobe.strings", std::ios::binary) << "\xff\xff\xff\x7f truncated";
    int status = -1;
    const std::string output = Run({"-b"}, &status);
    EXPECT_EQ(status, 0) << output;
}

TEST_F(QuobeProgram, HighlightDefinitionsAreSavedOnceAndDamagedOnesPassedOver)
{
    const std::string file = Utf8(folder.File("home/.Quobe 3/highlighting.dat"));
    int status = -1;
    Run({"-b"}, &status);
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(wxFileName::FileExists(wxString::FromUTF8(file)));
    const std::string first = ReadText(file);
    EXPECT_TRUE(Contains(first, "Non-breaking space")) << first.size();

    // Nothing new to add: the file is left as it is.
    const wxDateTime written = wxFileName(wxString::FromUTF8(file)).GetModificationTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    Run({"-b"}, &status);
    EXPECT_EQ(wxFileName(wxString::FromUTF8(file)).GetModificationTime(), written);

    // A damaged file keeps what it holds whole and gets the rest again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << first.substr(0, first.size() / 3);
    const std::string output = Run({"-b"}, &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(Contains(ReadText(file), "Non-breaking space"));
}

TEST_F(QuobeProgram, TextTypedIntoABookSectionIsSavedWithTheKeyboardShortcut)
{
    const wxString path = folder.File("work/Book.quobe");
    // Selecting the section in the navigator opens it in its editor.
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    // The keys go to the editor; Ctrl+S reaches the Save item of the File menu.
    ASSERT_TRUE(TypeInProgram(*program, "Rain fell all night\nctrl+s"));
    // Stored while the program still runs: the save came from the key, not from closing.
    wxString stored;
    for (int i = 0; i < 100 && stored != "Rain fell all night"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Chapter One"));
    }
    EXPECT_EQ("Rain fell all night", stored) << program->Output();
    EXPECT_TRUE(program->IsRunning());

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ("Rain fell all night", StoredSectionText(path, wxT("Chapter One"))) << program->Output();
}

// The e-book records a book project carries: metadata with two authors, Epub options away from
// their defaults, and two tables of contents with their navigation maps.
void SetBookRecords(qbProject& project)
{
    qbQuobeProjectData& data = project.GetProjectData();
    data.m_basicInfo.SetTitle(wxString::FromUTF8("Life of &pi; <3 \xc3\xa9t\xc3\xa9"));
    data.m_basicInfo.m_author.SetFirstValue("Ann Lee");
    data.m_basicInfo.m_author.AddInstance();
    data.m_basicInfo.m_author.m_instances[1].SetValue("Value", "Bo Chen");
    data.m_basicInfo.m_author.m_instances[1].SetValue("opf:role", "ill");
    data.m_epubOptions.m_epubVersion = "3";
    data.m_epubOptions.m_generateAdobePageMap = true;
    data.m_epubOptions.m_fontObfuscation = "IDPF";
    wxTableOfContents& contents = data.m_tablesOfContents.GetItem(0);
    contents.GetTOCInfo().SetTitle("Contents");
    contents.GetNavMap().AddItem(ebNavMapItem(1, "Chapter One", "ChapterOne.xhtml"));
    contents.GetNavMap().AddItem(ebNavMapItem(2, "Rain", "ChapterOne.xhtml#rain", "n2"));
    wxTableOfContents figures;
    figures.GetTOCInfo().m_name = "Illustration Index";
    figures.GetTOCInfo().ResetLevels();
    figures.GetNavMap().AddItem(ebNavMapItem(1, "Figure 1", "ChapterOne.xhtml#fig1"));
    data.m_tablesOfContents.Add(figures);
}

TEST_F(QuobeProgram, BookRecordsSurviveEditingAndSavingInTheProgram)
{
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}, SetBookRecords));
    qbQuobeProjectData before;
    ASSERT_TRUE(StoredProjectData(path, before));
    ASSERT_EQ(2u, before.m_tablesOfContents.GetCount());
    ASSERT_EQ(2u, before.m_tablesOfContents.GetItem(0).GetNavMap().GetCount());

    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    const std::string tree = WaitForTreeLine(*program, "window qbRichTextEditorCtrl");
    ASSERT_TRUE(Contains(tree, "window qbRichTextEditorCtrl")) << tree << program->Output();
    ASSERT_TRUE(TypeInProgram(*program, "It rained\nctrl+s"));
    wxString stored;
    for (int i = 0; i < 100 && stored != "It rained"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Chapter One"));
    }
    EXPECT_EQ("It rained", stored) << program->Output();
    Screenshot("book-records-saved.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData after;
    ASSERT_TRUE(StoredProjectData(path, after));
    EXPECT_TRUE(after.m_basicInfo == before.m_basicInfo);
    EXPECT_EQ(wxString::FromUTF8("Life of &pi; <3 \xc3\xa9t\xc3\xa9"), after.m_basicInfo.GetTitle());
    EXPECT_TRUE(after.m_epubOptions == before.m_epubOptions);
    EXPECT_TRUE(after.m_epubOptions.m_generateAdobePageMap);
    EXPECT_TRUE(after.m_tablesOfContents == before.m_tablesOfContents);
    EXPECT_EQ("Rain", after.m_tablesOfContents.GetItem(0).GetNavMap().GetItem(1).m_title);
    EXPECT_EQ("Contents", after.m_tablesOfContents.GetItem(0).GetTOCInfo().GetTitle());
}

// The number the query answers on a project file, read beside the running program without the
// project classes (which would offer the recovery themselves); -1 when the file cannot be read.
int QueryNumber(const wxString& path, const char* query)
{
    try {
        wxSQLite3Database database;
        database.Open(path, wxString(), WXSQLITE_OPEN_READONLY);
        wxSQLite3ResultSet row = database.ExecuteQuery(query);
        return row.NextRow() ? row.GetInt(0) : -1;
    } catch (const wxSQLite3Exception&) {
        return -1;
    }
}

int HasAutoSaveData(const wxString& path)
{
    return QueryNumber(path, "SELECT HasAutoSave FROM ProjectVariables WHERE Id = 'Current';");
}

TEST_F(QuobeProgram, TypedTextIsAutoSavedAndRecoveredAfterTheProgramIsKilled)
{
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSection(path, wxT("Chapter One")));
    // An interval of no minutes auto-saves at every idle time of a new second.
    WriteUserConfig("[Misc]\nLastUsedVersion=31305\n[General]\nAutoSave=1\nAutoSaveInterval=0\n");
    {
        auto program = StartProbed({"Book.quobe"});
        ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe")
            << program->Output() << WindowTree(*program);
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""));
        ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "window qbRichTextEditorCtrl"),
                             "window qbRichTextEditorCtrl"));
        ASSERT_TRUE(TypeInProgram(*program, "Rain fell all night"));

        // Nothing is saved by the user; the auto-save marks the file.
        int flag = 0;
        for (int i = 0; i < 200 && flag != 1 && program->IsRunning(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            flag = HasAutoSaveData(path);
        }
        ASSERT_EQ(1, flag) << program->Output();
        EXPECT_GE(QueryNumber(path, "SELECT COUNT(*) FROM ProjectObjectsAutoSave;"), 1);
        program->Kill();
        ASSERT_TRUE(program->WaitForExit(30));
    }

    // Opening the file again offers the auto-saved text; Yes takes it.
    auto program = StartProbed({"Book.quobe"});
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "message title=\"Project File Recovery\""),
                         "message title=\"Project File Recovery\""));
    // What the user sees then, kept beside the test program for a look.
    const std::string shot =
        Utf8(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/autosave-recovery.png");
    std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());
    std::string messages;
    const std::string tree = AnswerUntil(*program, "menu \"&File\" enabled=1", "yes", messages);
    EXPECT_TRUE(Contains(messages, "message title=\"Project File Recovery\""))
        << messages << program->Output();
    EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Book - Quobe\"")) << tree;
    EXPECT_EQ("Rain fell all night", StoredSectionText(path, wxT("Chapter One"))) << program->Output();
    EXPECT_EQ(0, HasAutoSaveData(path));
}

// The writer's first session: a new project named without its extension, sections opened from the
// navigator by keyboard and by double-click, typed into, two at once in tabs, saved.
TEST_F(QuobeUserPath, NewProjectSectionsOpenIntoTheDocumentArea)
{
    auto program = StartProbed({});
    ASSERT_EQ(WaitForTitle(*program, "Quobe"), "Quobe") << program->Output();

    Xdo({"key", "ctrl+n"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "top qbNewProjectWizard"), "top qbNewProjectWizard"))
        << program->Output();
    Xdo({"search", "--name", "^New Project$", "windowactivate", "--sync"});
    Xdo({"type", "--delay", "20", "Novel"});
    // The title names the file, in the documents folder the program made, not in the folder it
    // was started from.
    ASSERT_NO_FATAL_FAILURE(FinishNewProjectWizard(*program, "new-project"));
    const std::string path = Utf8(folder.File("home/Quobe Documents/Novel.quobe"));
    for (int j = 0; j < 100 && !wxFileName::FileExists(wxString::FromUTF8(path)); ++j)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(wxFileName::FileExists(wxString::FromUTF8(path))) << program->Output();
    std::string tree = WaitForTreeLine(*program, "item \"Novel\"");
    EXPECT_FALSE(Contains(tree, "message title=")) << tree;
    EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(Work() + "/Novel.quobe")));
    // Nothing was done yet, so nothing is unsaved; the empty book's first section is open.
    EXPECT_EQ(WaitForTitle(*program, "Novel - Quobe - [Chapter 1]"), "Novel - Quobe - [Chapter 1]");
    Screenshot("new-project-made.png");

    AddSection(*program, "Chapter One");
    // A new section opens at once, with the keyboard in it.
    std::string editor = WaitForEditor(*program);
    ASSERT_TRUE(Contains(editor, "window qbRichTextEditorCtrl")) << editor;
    EXPECT_EQ(WaitForTitle(*program, "Novel * - Quobe - [Chapter One]"), "Novel * - Quobe - [Chapter One]");
    // By keyboard: the item selected and Enter pressed in the navigator.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    const std::string at = ItemPosition(WaitForTreeLine(*program, "item \"Chapter One\" at="), "Chapter One");
    ASSERT_FALSE(at.empty());
    Xdo({"mousemove", "--sync", at.substr(0, at.find(',')), at.substr(at.find(',') + 1)});
    Xdo({"click", "1"});
    Xdo({"key", "Return"});
    editor = WaitForEditor(*program);
    ASSERT_TRUE(Contains(editor, "window qbRichTextEditorCtrl")) << editor;
    const auto [width, height] = Size(editor);
    EXPECT_GE(width, 300) << editor;
    EXPECT_GE(height, 300) << editor;
    // An empty section has no words; the counts follow the typing.
    tree = WaitForTreeLine(*program, "text=\"0 words (0 in the document)\"");
    EXPECT_TRUE(Contains(tree, "text=\"0 words (0 in the document)\"")) << tree;
    Xdo({"type", "--delay", "20", "Rain fell all night"});
    editor = WaitForEditor(*program, "Rain fell all night");
    EXPECT_TRUE(Contains(editor, "text=\"Rain fell all night")) << editor;
    tree = WaitForTreeLine(*program, "text=\"4 words (4 in the document)\"");
    EXPECT_TRUE(Contains(tree, "text=\"4 words (4 in the document)\"")) << tree;
    Screenshot("main-window-section.png");

    // By double-click, a second section beside the first in its own tab, added from the navigator.
    const std::string novel = ItemPosition(WindowTree(*program), "Novel");
    ASSERT_FALSE(novel.empty());
    Xdo({"mousemove", "--sync", novel.substr(0, novel.find(',')), novel.substr(novel.find(',') + 1)});
    Xdo({"click", "1"});
    AddSection(*program, "Chapter Two");
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter Two"));
    editor = WaitForEditor(*program);
    ASSERT_TRUE(Contains(editor, "text=\"\"")) << editor;
    Xdo({"type", "--delay", "20", "Dawn came late"});
    EXPECT_TRUE(Contains(WaitForEditor(*program, "Dawn came late"), "Dawn came late"));
    tree = WindowTree(*program);
    const std::string tabs = LineStarting(tree, "window tsContainerAuiNotebook");
    EXPECT_TRUE(Contains(tabs, "Chapter One")) << tabs;
    EXPECT_TRUE(Contains(tabs, "Chapter Two")) << tabs;

    // Back to the first: its text is kept.
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    EXPECT_TRUE(Contains(WaitForEditor(*program, "Rain fell all night"), "Rain fell all night"));

    // Saving says so in the status bar.
    Xdo({"key", "ctrl+s"});
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Project saved.\""), "text=\"Project saved.\""));
    EXPECT_EQ(WaitForTitle(*program, "Novel - Quobe - [Chapter One]"), "Novel - Quobe - [Chapter One]");
    EXPECT_EQ("Rain fell all night", StoredSectionText(wxString::FromUTF8(path), wxT("Chapter One")));

    // Closing the first from the Document menu leaves the second.
    Xdo({"key", "alt+d"});
    Xdo({"key", "o"});
    // The second section's editor is in the tree all along: the tabs are looked at until the command
    // has been handled (ten seconds at most).
    tree = WindowTree(*program);
    for (int i = 0; i < 40 && Contains(LineStarting(tree, "window tsContainerAuiNotebook"), "Chapter One"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    EXPECT_FALSE(Contains(LineStarting(tree, "window tsContainerAuiNotebook"), "Chapter One")) << tree;
    EXPECT_TRUE(Contains(WaitForEditor(*program, "Dawn came late"), "Dawn came late"));

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    AnswerMessages();
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The project given on the command line and one chosen with File > Open show their sections in the
// document area as well.
TEST_F(QuobeUserPath, OpenedProjectsShowTheirSectionsInTheDocumentArea)
{
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSection(path, wxT("Chapter One")));
    for (const bool commandLine : {true, false}) {
        SCOPED_TRACE(commandLine ? "command line" : "File > Open");
        auto program =
            StartProbed(commandLine ? std::vector<std::string>{"Book.quobe"} : std::vector<std::string>{},
                        {{"XDG_CONFIG_HOME", Utf8(folder.File(commandLine ? "config1" : "config2"))}});
        if (!commandLine) {
            ASSERT_EQ(WaitForTitle(*program, "Quobe"), "Quobe") << program->Output();
            Xdo({"key", "ctrl+o"});
            ASSERT_TRUE(WaitForDialog(*program)) << program->Output();
            Xdo({"key", "ctrl+l"});
            Xdo({"type", "--delay", "20", Utf8(path)});
            for (int i = 0; i < 5 && WaitForTitle(*program, "Book - Quobe", 2) != "Book - Quobe"; ++i)
                Xdo({"key", "Return"});
        }
        ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
        // The item brought into view, then opened with a double-click.
        ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
        ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
        const std::string editor = WaitForEditor(*program);
        EXPECT_TRUE(Contains(editor, "onscreen=1")) << editor;
        Xdo({"type", "--delay", "20", "Typed here"});
        EXPECT_TRUE(Contains(WaitForEditor(*program, "Typed here"), "Typed here"));
        program->Kill();
    }
}

// Every menu has items, the panes come and go from the View menu's keys and stay so at the next
// start, and a command without its subsystem says what is missing.
TEST_F(QuobeUserPath, MenusPanesAndMessages)
{
    ASSERT_TRUE(MakeProjectWithSection(folder.File("work/Book.quobe"), wxT("Chapter One")));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    std::string tree = WaitForTreeLine(*program, "menu \"&Help\" enabled=1");
    for (const char* menu :
         {"&File", "&Edit", "F&ormat", "&Insert", "&Tools", "&Document", "&Book", "&View", "&Help"}) {
        const std::string line = LineStarting(tree, std::string("menu \"") + menu + "\"");
        EXPECT_GT(Field(line, "items"), 2) << line;
    }

    // (key, what the program shows then)
    const struct
    {
        const char* key;
        const char* shows;
    } effects[] = {
        {"F12", ""},
        {"F2", ""},
        // Opens the Help pane, which says nothing: the help test looks at the pane.
        {"ctrl+h", ""},
    };
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect.key);
        Xdo({"key", effect.key});
        if (*effect.shows) {
            tree = WaitForTreeLine(*program, "message title=\"Quobe\"");
            EXPECT_TRUE(Contains(tree, effect.shows)) << tree;
            AnswerMessages();
        }
        // Greyed commands show nothing at all.
        tree = WindowTree(*program);
        for (int i = 0; i < 40 && Contains(tree, "message title="); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            tree = WindowTree(*program);
        }
        EXPECT_FALSE(Contains(tree, "message title=")) << tree;
    }

    // Home says that its window is not there yet, and leaves the page in front as it was.
    Xdo({"key", "ctrl+1"});
    EXPECT_TRUE(
        Contains(WaitForMessage(*program), "The Home window is not available in this version of Quobe yet."));
    EXPECT_FALSE(Contains(WindowTree(*program), "name=\"Home\" label=\"\" shown=1 onscreen=1"));

    Xdo({"key", "alt+6"});
    Xdo({"key", "alt+7"});
    Xdo({"key", "alt+8"});
    tree = WaitForTreeLine(*program, "pane \"Output\" shown=1");
    EXPECT_TRUE(Contains(tree, "pane \"Organizer\" shown=0")) << tree;
    EXPECT_TRUE(Contains(tree, "pane \"Control Panel\" shown=0")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    tree = WaitForTreeLine(*program, "menu \"&Help\" enabled=1");
    EXPECT_TRUE(Contains(tree, "pane \"Organizer\" shown=0")) << tree;
    EXPECT_TRUE(Contains(tree, "pane \"Control Panel\" shown=0")) << tree;
    EXPECT_TRUE(Contains(tree, "pane \"Output\" shown=1")) << tree;
    Xdo({"key", "alt+6"});
    EXPECT_TRUE(
        Contains(WaitForTreeLine(*program, "pane \"Organizer\" shown=1"), "pane \"Organizer\" shown=1"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The main window's title carries the project's "*" exactly while it holds unsaved changes: not at
// an opening, from the first typed key, gone after Ctrl+S; a section added from a folder's page opens
// at once and the folder's page lists it; and once that new section is saved, later openings start
// unmarked and end without a question.
TEST_F(QuobeUserPath, TheTitleMarksUnsavedChangesAndFolderPagesListAddedSections)
{
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One"), wxT("Epilogue")}));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    EXPECT_EQ(WaitForTitle(*program, "Book - Quobe - [Chapter One]"), "Book - Quobe - [Chapter One]");

    Xdo({"type", "--delay", "20", "Rain"});
    EXPECT_EQ(WaitForTitle(*program, "Book * - Quobe - [Chapter One *]"), "Book * - Quobe - [Chapter One *]");
    Screenshot("title-while-typing.png");
    Xdo({"key", "ctrl+s"});
    EXPECT_EQ(WaitForTitle(*program, "Book - Quobe - [Chapter One]"), "Book - Quobe - [Chapter One]");
    EXPECT_EQ("Rain", WaitForStoredText(path, wxT("Chapter One"), wxT("Rain")));

    // The content folder's page, then a section added while it is shown.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Content"));
    std::string tree;
    std::string page;
    for (int i = 0; i < 40 && !Contains(page, "Chapter One"); ++i) {
        page = ShownPage(WindowTree(*program));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ("|Content|   Chapter One|   Epilogue", page);
    AddSection(*program, "Chapter Two");
    EXPECT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    EXPECT_EQ(WaitForTitle(*program, "Book * - Quobe - [Chapter Two]"), "Book * - Quobe - [Chapter Two]");
    ASSERT_TRUE(ProbeRequest(*program, "select", "Content"));
    for (int i = 0; i < 40 && !Contains(page, "Chapter Two"); ++i) {
        tree = WindowTree(*program);
        page = ShownPage(tree);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ("|Content|   Chapter One|   Epilogue|   Chapter Two", page) << tree;
    EXPECT_EQ(WaitForTitle(*program, "Book * - Quobe - [Content]"), "Book * - Quobe - [Content]");
    Screenshot("folder-page-with-added-section.png");
    Xdo({"key", "ctrl+s"});
    EXPECT_EQ(WaitForTitle(*program, "Book - Quobe - [Content]"), "Book - Quobe - [Content]");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // Later openings: unmarked once the counts in the status bar are shown, unmarked with the new
    // section open, and closed without a question.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        program = StartProbed({"Book.quobe"});
        ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
        tree = WaitForTreeLine(*program, " words");
        EXPECT_EQ(MainWindowTitle(program->Pid()), "Book - Quobe") << tree;
        ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter Two"));
        EXPECT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
        EXPECT_EQ(WaitForTitle(*program, "Book - Quobe - [Chapter Two]"), "Book - Quobe - [Chapter Two]");
        if (run == 0)
            Screenshot("title-at-a-later-opening.png");
        ASSERT_TRUE(ProbeRequest(*program, "close", ""));
        const bool ended = program->WaitForExit(20);
        EXPECT_TRUE(ended) << WindowTree(*program);
        if (!ended) {
            AnswerMessages("no");
            ASSERT_TRUE(program->WaitForExit(30));
        }
    }
}

// The main menu's keys typed with the keyboard in the editor reach the menu, even those the editor
// would take for text or for its own keys, and the text is left as it was.
TEST_F(QuobeUserPath, MenuKeysTypedInTheEditorReachTheMenu)
{
    ASSERT_TRUE(
        MakeProjectWithSections(folder.File("work/Book.quobe"), {wxT("Chapter One"), wxT("Chapter Two")}));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    Xdo({"type", "--delay", "20", "Typed"});
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Typed"), "Typed"));

    // (key, a line the program then shows: a dialog, a message text or a pane's state)
    const struct
    {
        const char* key;
        const char* shows;
        const char* undo;
        // The button that answers its message; the default one when none.
        const char* answer = nullptr;
    } keys[] = {
        {"ctrl+alt+b", "top wxTextEntryDialog", "Escape"},
        {"shift+alt+b", "top qbProjectBrowserDialog", "Escape"},
        {"ctrl+alt+q", "dialog:Quick Convert Files", "Escape"},
        {"ctrl+minus", "top qbWordCountDialog", "Escape"},
        {"ctrl+alt+Home", "window qbRichTextEditorCtrl", nullptr},
        {"alt+z", "pane \"Multihelp\" shown=1", "alt+z"},
        {"ctrl+f", "dialog:Find and Replace", "Escape"},
        {"F12", "Finished spell-checking this document. Check the next document?", nullptr, "no"},
        {"alt+Return", "top qbProjectPropertiesDialog", "Escape"},
        {"ctrl+t", "top qbSettingsDialog", "Escape"},
        {"alt+6", "pane \"Organizer\" shown=0", "alt+6"},
    };
    for (const auto& each : keys) {
        SCOPED_TRACE(each.key);
        Xdo({"key", each.key});
        // The toolkit's file chooser is a window of the display only, not one of the probe's.
        const std::string dialog = "dialog:";
        if (std::string(each.shows).rfind(dialog, 0) == 0) {
            EXPECT_TRUE(WaitForWindowTitled(*program, each.shows + dialog.size())) << each.shows;
            Xdo({"key", each.undo});
            EXPECT_TRUE(Contains(WaitForEditor(*program, "Typed"), "focus=1"));
            continue;
        }
        std::string tree = WaitForTreeLine(*program, each.shows, 10);
        EXPECT_TRUE(Contains(tree, each.shows)) << tree;
        if (Contains(tree, "message title=")) {
            AnswerMessages(each.answer ? each.answer : "");
            ProbeRequestDone(*program, "answer");
        }
        if (each.undo)
            Xdo({"key", each.undo});
        const std::string editor = WaitForEditor(*program, "Typed");
        EXPECT_TRUE(Contains(editor, "focus=1")) << editor;
        EXPECT_TRUE(Contains(editor, "text=\"Typed\"")) << editor;
    }

    // Alt+Delete closes the tab rather than deleting text.
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter Two"));
    ASSERT_TRUE(Contains(WaitForEditor(*program, ""), "text=\"\""));
    Xdo({"key", "alt+Delete"});
    std::string tree = WaitForTreeLine(*program, "tabs=\"Projects|Chapter One\"");
    EXPECT_TRUE(
        Contains(LineStarting(tree, "window tsContainerAuiNotebook"), "tabs=\"Projects|Chapter One\""))
        << tree;
    // And Ctrl+1 typed in the editor reaches the Home command, which says its window is not there yet.
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Typed"), "focus=1"));
    Xdo({"key", "ctrl+1"});
    EXPECT_TRUE(
        Contains(WaitForMessage(*program), "The Home window is not available in this version of Quobe yet."));
    program->Kill();
}

namespace {

// What choosing a menu item does in the real program.
enum MenuEffect
{
    Greyed,  // greyed by its rule: the user cannot choose it
    Acts,    // carried out; the line, when given, is then in the window tree
    Says,    // its one message, the text given
    Opens,   // a window or dialog of that class opens; Escape closes it
    Toggles, // acts as Acts, and choosing it again undoes it
    NotRun,  // not chosen here: the reason is given
};

struct MenuCase
{
    const char* path;
    MenuEffect effect;
    const char* shows;
};

std::string Quoted(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key + "=\"");
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + key.size() + 3;
    return line.substr(start, line.find('"', start) - start);
}

} // namespace

// Every item of every menu of the main menu bar, with a project open and a section in the editor,
// is chosen with the keyboard as a user would; each acts, is greyed by its rule, or says in one
// message what is not available yet.
// One program per menu: the whole bar in one run takes longer than a test may.
class QuobeMenuTable : public QuobeUserPath, public testing::WithParamInterface<std::string>
{
};

TEST_P(QuobeMenuTable, EveryItemActsIsGreyedOrSaysWhatIsMissing)
{
    const std::string menuPrefix = GetParam() + " > ";
    // clang-format off
    const MenuCase cases[] = {
        {"File > New Project...", Opens, "qbNewProjectWizard"},
        {"File > Open...", Opens, "\"Open Project File\""},
        {"File > Open Read-Only...", Opens, "\"Open Read-Only\""},
        {"File > Browse...", Opens, "qbProjectBrowserDialog"},
        {"File > Quick Convert...", Opens, "\"Quick Convert Files\""},
        {"File > Recent Projects > 1 Book.quobe", Acts, ""},
        {"File > Close", Opens, "tsSaveDocumentsDialog"},
        {"File > Save", Acts, ""},
        {"File > Save As...", Opens, "\"Save As\""},
        {"File > Save Snapshot...", Opens, "\"Save Project Snapshot\""},
        {"File > Manage Backups...", Says, "The backup manager is not available in this version of Quobe yet."},
        {"File > Import > Reimport Project...", Says, "Reimporting will delete the documents from this project. Continue?"},
        {"File > Import > Import Document...", Opens, "\"Import Files\""},
        {"File > Import > Import from Project...", Opens, "qbProjectBrowserDialog"},
        {"File > Import > Import Updated Images...", Opens, "\"Image import folder\""},
        {"File > Export > Epub", Opens, "tsPrintProjectSelectionsDialog"},
        {"File > Export > Kindle", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > OpenDocument", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > Text", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > HTML", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > MP3", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > HTB", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > CHM", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > CBZ", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > DAISY", Says, "No configurations were found for this format. Please add a suitable configuration."},
        {"File > Export > Cover Design...", Greyed, ""},
        {"File > Export > Images...", Opens, "\"Image destination folder\""},
        {"File > Examine Epub...", Says, "The book viewer is not available in this version of Quobe yet."},
        {"File > Print...", Opens, "\"Print\""},
        {"File > Compact Project", Says, "Project compacted."},
        {"File > Exit", NotRun, "ends the program"},
        {"Edit > Undo*", Acts, "text=\"\""},
        {"Edit > Redo*", Acts, "text=\"Typed\""},
        {"Edit > Undo Project Properties", Greyed, ""},
        {"Edit > Redo Project Properties", Greyed, ""},
        {"Edit > Cut", Greyed, ""},
        {"Edit > Copy", Greyed, ""},
        {"Edit > Paste", Greyed, ""},
        {"Edit > Paste Unformatted Text", Greyed, ""},
        {"Edit > Paste Special...", Greyed, ""},
        {"Edit > Paste New Document", Greyed, ""},
        {"Edit > Delete", Greyed, ""},
        {"Edit > Select All", Acts, ""},
        {"Edit > Find and Replace...", Opens, "qbAdvancedFindDialog"},
        {"Edit > Find and Replace from Start...", Opens, "qbAdvancedFindDialog"},
        // The dialog, closed, keeps the text that was selected: Find Next finds it again at once.
        {"Edit > Find Next", Acts, ""},
        {"Edit > Find All...", Opens, "qbAdvancedFindDialog"},
        {"Edit > Go > Back", Greyed, ""},
        {"Edit > Go > Forward", Greyed, ""},
        {"Edit > Go > Mark", Acts, ""},
        {"Edit > Go > Go To Line...", Greyed, ""},
        {"Format > Text > Default Style", Acts, ""},
        {"Format > Text > Bold", Acts, ""},
        {"Format > Text > Italic", Acts, ""},
        {"Format > Text > Underline", Acts, ""},
        {"Format > Text > Superscript", Acts, ""},
        {"Format > Text > Subscript", Acts, ""},
        {"Format > Text > Capitals", Acts, ""},
        {"Format > Text > Small Capitals", Acts, ""},
        {"Format > Text > Strikethrough", Acts, ""},
        {"Format > Text > Drop Caps...", Opens, "wxRichTextInsertDropCapsDialog"},
        {"Format > Text > Colour", Opens, "\"Choose the text colour\""},
        {"Format > Text > Lower Case", Acts, ""},
        {"Format > Text > Upper Case", Acts, ""},
        {"Format > Text > Title Case", Acts, ""},
        {"Format > Text > Sentence Case", Acts, ""},
        {"Format > Spacing > Indent More", Acts, ""},
        {"Format > Spacing > Indent Less", Acts, ""},
        {"Format > Spacing > Single Line Spacing", Acts, ""},
        {"Format > Spacing > 1.5 Line Spacing", Acts, ""},
        {"Format > Spacing > Double Line Spacing", Acts, ""},
        {"Format > Spacing > Merge Paragraphs", Acts, ""},
        {"Format > Align > Left", Acts, ""},
        {"Format > Align > Right", Acts, ""},
        {"Format > Align > Centre", Acts, ""},
        {"Format > Align > Justify", Acts, ""},
        {"Format > List > Bulleted List", Acts, ""},
        {"Format > List > Numbered List", Acts, ""},
        {"Format > List > Promote", Acts, ""},
        {"Format > List > Demote", Acts, ""},
        {"Format > List > Renumber", Opens, "wxNumberEntryDialog"},
        {"Format > List > Listify", Acts, ""},
        {"Format > List > Delistify", Acts, ""},
        {"Format > List > Clear List Formatting", Acts, ""},
        {"Format > List > Bullets and Numbering...", Opens, "wxRichTextStyleOrganiserDialog"},
        {"Format > Table > Insert Table...", Opens, "wxRichTextInsertTableDialog"},
        {"Format > Table > Apply Template...", Greyed, ""},
        {"Format > Table > Select Table", Greyed, ""},
        {"Format > Table > Split Table", Greyed, ""},
        {"Format > Table > Table Properties", Greyed, ""},
        {"Format > Table > Cell Properties", Greyed, ""},
        {"Format > Table > Top Align", Greyed, ""},
        {"Format > Table > Centre Align", Greyed, ""},
        {"Format > Table > Bottom Align", Greyed, ""},
        {"Format > Table > Merge Cells", Greyed, ""},
        {"Format > Table > Split Cells", Greyed, ""},
        {"Format > Table > Row Height...", Greyed, ""},
        {"Format > Table > Column Width...", Greyed, ""},
        {"Format > Table > Insert Rows...", Greyed, ""},
        {"Format > Table > Delete Rows", Greyed, ""},
        {"Format > Table > Select Row", Greyed, ""},
        {"Format > Table > Insert Columns...", Greyed, ""},
        {"Format > Table > Delete Columns", Greyed, ""},
        {"Format > Table > Select Column", Greyed, ""},
        {"Format > Book > Build Table of Contents...", Opens, "qbTableOfContentsWizard"},
        {"Format > Book > Help with Print on Demand...", Opens, "qbPrintOnDemandWizard"},
        {"Format > Book > Embed Fonts...", Greyed, ""},
        {"Format > Book > Bulk Bookmark Management...", Opens, "qbBulkBookmarkManagementDialog"},
        {"Format > Book > Formatting Cleanup...", Opens, "qbAdvancedDocumentCleanupDialog"},
        {"Format > Book > Apply Find and Replace Presets...", Opens, "qbApplyPresetsDialog"},
        {"Format > Clear Direct Formatting", Acts, ""},
        {"Format > Character...", Acts, ""},
        {"Format > Paragraph...", Opens, "wxRichTextFormattingDialog"},
        {"Format > Styles...", Opens, "wxRichTextStyleOrganiserDialog"},
        {"Format > Edit Styles > Paragraph", Opens, "qbProjectPropertiesDialog"},
        {"Format > Edit Styles > Character", Opens, "qbProjectPropertiesDialog"},
        {"Format > Edit Styles > List", Opens, "qbProjectPropertiesDialog"},
        {"Format > Edit Styles > Box", Opens, "qbProjectPropertiesDialog"},
        {"Format > Edit Styles > Link", Opens, "wxRichTextLinkStyleDialog"},
        {"Format > Edit Styles > Page", Opens, "qbPageStyleManagementDialog"},
        {"Format > Edit Styles > Sequence", Opens, "wxRichTextSequencesEditorDialog"},
        {"Format > Edit Styles > Outline", Opens, "wxRichTextOutlineStyleDialog"},
        {"Insert > Links > URL...", Opens, "wxInsertURLDialog"},
        {"Insert > Links > Link to Page...", Opens, "qbBookmarkSelectorDialog2"},
        {"Insert > Links > Cross-Reference...", Opens, "qbCrossReferenceDialog"},
        {"Insert > Links > Bookmark...", Opens, "wxRichTextBookmarkDialog"},
        {"Insert > Links > Reference Mark...", Opens, "wxRichTextBookmarkDialog"},
        {"Insert > Links > Citation...", Opens, "wxRichTextBibliographyNewRefDialog"},
        {"Insert > Links > Index Entry...", Acts, ""},
        {"Insert > Links > Footnote...", Opens, "wxRichTextEditorFootnoteDialog"},
        {"Insert > Symbols > Symbol...", Opens, "wxSymbolPickerDialogEx"},
        {"Insert > Symbols > Non-Breaking Space", Acts, ""},
        {"Insert > Symbols > Non-Breaking Hyphen", Acts, ""},
        {"Insert > Symbols > Soft Hyphen", Acts, ""},
        {"Insert > Symbols > Word Break", Acts, ""},
        {"Insert > Fields > Field...", Opens, "wxRichTextMultiPurposeFieldDialog"},
        {"Insert > Fields > Date...", Opens, "qbDateFormatDialog"},
        {"Insert > Fields > Sequence...", Opens, "wxRichTextMultiPurposeFieldDialog"},
        {"Insert > Fields > Set Variable...", Opens, "wxRichTextMultiPurposeFieldDialog"},
        {"Insert > Fields > Get Variable...", Opens, "wxRichTextMultiPurposeFieldDialog"},
        {"Insert > Fields > Print Book Page Number...", Opens, "wxRichTextMultiPurposeFieldDialog"},
        {"Insert > Speech > Speech Object...", Opens, "qbSpeechPropertiesDialog"},
        {"Insert > Speech > Pause Object...", Opens, "wxTextEntryDialog"},
        {"Insert > Speech > Pronunciation...", Says, "There are no lexicon documents in this project currently."},
        {"Insert > Picture...", Opens, "\"Insert Picture\""},
        {"Insert > Drawing...", Opens, "wxRichTextFormattingDialogForDrawing"},
        {"Insert > Media Object...", Opens, "wxRichTextMediaPropertiesDialog"},
        {"Insert > Caption...", Opens, "qbCaptionDialog"},
        {"Insert > Page Break", Acts, ""},
        {"Insert > Comment...", Opens, "wxRichTextNoteDialog"},
        {"Insert > Condition...", Opens, "wxRichTextConditionalContentDialog"},
        {"Insert > Horizontal Rule...", Opens, "wxRichTextHRuleDialog"},
        {"Insert > HTML Object...", Opens, "wxRichTextHTMLPropertiesDialog"},
        {"Insert > Text File...", Opens, "\"Import Document\""},
        {"Insert > Text Box...", Opens, "wxRichTextFormattingDialog"},
        {"Insert > Table...", Opens, "wxRichTextInsertTableDialog"},
        {"Insert > Object...", Opens, "qbRichTextObjectSelectionDialog"},
        {"Insert > Code...", NotRun, "asks for the code styles, then opens the Format Code dialog: the code program test covers it"},
        {"Tools > Home", Says, "The Home window is not available in this version of Quobe yet."},
        {"Tools > Web Search", Greyed, ""},
        {"Tools > Timer", Says, "The writing timer is not available in this version of Quobe yet."},
        {"Tools > Script Runner...", Opens, "\"Open Quobe Script File\""},
        {"Tools > Tips", Opens, "wxHtmlTipDialog"},
        {"Tools > Browse Samples", Opens, "qbProjectBrowserDialog"},
        {"Tools > New Project", Opens, "qbNewProjectWizard"},
        {"Tools > Quick Convert", Opens, "\"Quick Convert Files\""},
        {"Tools > Generate UUID", Opens, "qbUUIDGeneratorDialog"},
        {"Tools > Help", Acts, "pane \"Bookshelf\" shown=1"},
        {"Tools > Name Generator", Opens, "qbNameGeneratorDialog"},
        {"Tools > Getting Started Guide", Opens, "wxHtmlHelpDialogEnh"},
        {"Document > New > Book Section", Opens, "wxTextEntryDialog"},
        {"Document > New > Fixed Layout Page", Opens, "wxTextEntryDialog"},
        {"Document > New > Storyboard", Says, "Adding storyboards is not available in this version of Quobe yet."},
        {"Document > New > Font", Opens, "\"Choose an existing font file\""},
        {"Document > New > Media", Opens, "qbMediaDocumentCreationDialog"},
        {"Document > New > Source Code", Says, "Adding source code documents is not available in this version of Quobe yet."},
        {"Document > New > Lexicon", Opens, "qbLexiconPropertiesDialog"},
        {"Document > New > Text", Says, "Sorry, only Book Section documents can be created under the Content folder."},
        {"Document > New > Image", Says, "Adding images is not available in this version of Quobe yet."},
        {"Document > New > Web Link", Says, "Adding web links is not available in this version of Quobe yet."},
        {"Document > New > Shortcut", Says, "Sorry, only Book Section documents can be created under the Content folder."},
        {"Document > New > Folder", Opens, "wxTextEntryDialog"},
        {"Document > Document Properties...", Opens, "qbTextSectionPropertiesDialog"},
        {"Document > Delete Document...", Says, "Are you sure you wish to delete Chapter One?"},
        {"Document > Edit Title", Acts, ""},
        {"Document > Copy Documents...", Opens, "tsMultipleDocumentSelectionDialog"},
        {"Document > Delete Documents...", Opens, "tsMultipleDocumentSelectionDialog"},
        {"Document > Previous Document", Acts, ""},
        {"Document > Next Document", Acts, ""},
        {"Document > Go To Project Start", Acts, ""},
        {"Document > Move Document > Up", Greyed, ""},
        {"Document > Move Document > Down", Acts, ""},
        {"Document > Move Document > Left", Greyed, ""},
        {"Document > Move Document > Right", Greyed, ""},
        {"Document > Close Document", Acts, ""},
        {"Document > Undock", Opens, "tsFrame"},
        {"Document > Split Document", Greyed, ""},
        {"Document > Join Document", Greyed, ""},
        {"Document > Show Documents in Browser", NotRun, "opens the browser: the book launcher tests cover it"},
        {"Book > Update...", Opens, "qbUpdateDocumentDialog"},
        {"Book > Compile", NotRun, "builds the book: the program's compile test covers it"},
        {"Book > Batch Compile...", Opens, "qbBatchBuildDialog"},
        {"Book > Upload...", Greyed, ""},
        {"Book > Check", NotRun, "runs the real checker on the built book: the checker tests cover it"},
        {"Book > Launch", Says, "Please generate the ebook first."},
        {"Book > Examine", Says, "Sorry, /"},
        {"Book > Preview Section", NotRun, "builds the section and opens the browser: the launch program test covers it"},
        {"Book > Design Cover...", Opens, "qbProjectPropertiesDialog"},
        {"Book > Edit Configuration...", Opens, "qbProjectPropertiesDialog"},
        {"Book > Check Spelling...", Says, "Finished spell-checking this document. Check the next document?"},
        {"Book > Check Spelling Automatically", Acts, ""},
        {"Book > Word Count...", Opens, "qbWordCountDialog"},
        {"Book > Speech > Read Selection", Toggles, ""},
        {"Book > Speech > Read Book", NotRun, "builds a help book and reads it: the speech program test covers it"},
        {"Book > Speech > Preview Speech", Acts, ""},
        {"Book > Speech > Speech Source", Opens, "wxDialog"},
        {"Book > Speech > Speech Preferences...", Opens, "qbSettingsDialog"},
        {"Book > Speech > Custom Pronunciations...", Opens, "wxTTSCustomPronunciationDialog"},
        {"Book > Project Properties...", Opens, "qbProjectPropertiesDialog"},
        {"View > Formatting Palette", Toggles, "pane \"EditorPalette\" shown=0"},
        {"View > Asset Editor", Greyed, ""},
        {"View > Main Toolbar", Toggles, ""},
        {"View > Status Bar", Toggles, ""},
        {"View > Organizer", Toggles, "pane \"Organizer\" shown=0"},
        {"View > Control Panel", Toggles, "pane \"Control Panel\" shown=0"},
        {"View > Error Window", Toggles, "pane \"Output\" shown=1"},
        {"View > More > Log Window", Toggles, "pane \"Output\" shown=1"},
        {"View > More > Clear Log Window", Acts, ""},
        {"View > More > Tools", Acts, "pane \"EditorPalette\" shown=1"},
        {"View > More > Styles", Acts, "pane \"EditorPalette\" shown=1"},
        {"View > More > Objects", Acts, "pane \"EditorPalette\" shown=1"},
        {"View > More > Inspector > Inspector", Toggles, "pane \"Inspector\" shown=1"},
        {"View > More > Inspector > Ignore", Greyed, ""},
        {"View > More > Inspector > Add", Greyed, ""},
        {"View > More > Inspector > Replace", Greyed, ""},
        {"View > More > Favourites", Acts, "pane \"EditorPalette\" shown=1"},
        {"View > More > Speech", Acts, "pane \"EditorPalette\" shown=1"},
        {"View > More > Clips", Says, "The clips palette is not available in this version of Quobe yet."},
        {"View > More > Editor", Acts, ""},
        {"View > More > Previous Error", Greyed, ""},
        {"View > More > Next Error", Greyed, ""},
        {"View > Text Highlighting", Greyed, ""},
        {"View > Preview Floating Objects", Greyed, ""},
        {"View > Smaller Text", Acts, ""},
        {"View > Larger Text", Acts, ""},
        {"View > Switch Window...", Opens, "wxSwitcherDialog"},
        {"View > Mobile Preferences...", Opens, "qbMobilePreferencesDialog"},
        {"View > Customise Toolbars...", Opens, "wxToolBarCustomisationDialog"},
        {"View > Customise Shortcuts...", Opens, "qbSecondaryShortcutWindow"},
        {"View > Setup...", Opens, "qbSetupWizard"},
        {"View > Preferences...", Opens, "qbSettingsDialog"},
        // Last of its menu: the menu bar is hidden in full screen, so no later item could be chosen.
        {"View > Full Screen", Acts, ""},
        {"Help > Tips", Opens, "wxHtmlTipDialog"},
        {"Help > Browse Samples...", Opens, "qbProjectBrowserDialog"},
        {"Help > Contents", Toggles, "pane \"Bookshelf\" shown=1"},
        {"Help > Getting Started", Opens, "wxHtmlHelpDialogEnh"},
        {"Help > Search Help", Toggles, "pane \"Multihelp\" shown=1"},
        {"Help > Keyboard Shortcuts", Acts, "Keyboard shortcuts|Every menu command"},
        {"Help > Quobe Home Page", Says, "Opening the Quobe web site is not available in this version of Quobe yet."},
        {"Help > Check for Updates...", Says, "Checking for updates is not available in this version of Quobe yet."},
        {"Help > Describe Window", NotRun, "waits for a click on the window to describe: the help test shows such notes"},
        {"Help > About Quobe", Opens, "qbAboutDialog"},
    };
    // clang-format on
    ASSERT_TRUE(
        MakeProjectWithSections(folder.File("work/Book.quobe"), {wxT("Chapter One"), wxT("Chapter Two")}));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    Xdo({"type", "--delay", "20", "Typed"});
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Typed"), "Typed"));
    // The Format rows expect the typed text selected, as the Edit menu's Select All leaves it.
    if (GetParam() == "Format")
        Xdo({"key", "ctrl+a"});

    std::string tree = WindowTree(*program);
    // Every item the program shows has its row, and every row its item.
    const auto shownItems = MenuItems(tree);
    std::set<std::string> covered;
    for (const MenuCase& each : cases) {
        const auto found = FindMenuItem(shownItems, each.path);
        if (found != shownItems.end())
            covered.insert(found->first);
    }
    for (const auto& [path, line] : shownItems) {
        if (Field(line, "submenu") == 0) {
            EXPECT_TRUE(covered.count(path)) << "no row for " << path;
        }
    }
    std::string observed;
    for (const MenuCase& each : cases) {
        if (std::string(each.path).rfind(menuPrefix, 0) != 0)
            continue;
        SCOPED_TRACE(each.path);
        if (each.effect == NotRun) {
            observed += std::string(each.path) + " -> not run\n";
            continue;
        }
        // Back to the section in the editor, should the item before have left it. A short look
        // first: an item that moved the focus away (a title being edited, another section, an
        // undocked window) would otherwise hold every later row for the whole wait.
        if (!Contains(WaitForEditor(*program, std::string(), 8), "focus=1")) {
            ASSERT_TRUE(DoubleClickItem(*program, "Chapter One"));
            const std::string editor = WaitForEditor(*program);
            ASSERT_TRUE(Contains(editor, "focus=1")) << editor;
        }
        tree = WindowTree(*program);
        const auto items = MenuItems(tree);
        const auto found = FindMenuItem(items, each.path);
        ASSERT_NE(found, items.end()) << "no such item";
        const bool enabled = Field(found->second, "enabled") == 1;
        if (!enabled) {
            observed += std::string(each.path) + " -> greyed\n";
            EXPECT_EQ(each.effect, Greyed) << "greyed";
            continue;
        }
        EXPECT_NE(each.effect, Greyed) << "not greyed";
        // A slow file chooser or save of the item before must not take this item's keys.
        for (int i = 0; i < 120; ++i) {
            bool open = Contains(tree, "message title=");
            for (const ShownWindow& window : WindowsOf(program->Pid()))
                open = open || window.dialog;
            if (!open)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(*program);
        }
        ASSERT_TRUE(ChooseMenuItem(*program, each.path));
        // What the program shows now: a message, another window, or the line it was to show.
        std::string shown;
        // An item that acts without a sign gets a shorter look for a message it should not give.
        const bool acts = each.effect == Acts || each.effect == Toggles;
        const int looks = acts && !*each.shows ? 6 : 120;
        for (int i = 0; i < looks && program->IsRunning() && shown.empty(); ++i) {
            // The display is asked first: a message box it shows is then already in the tree, so
            // that a message shown between the two looks is not taken for a native dialog.
            const std::vector<ShownWindow> windows = WindowsOf(program->Pid());
            tree = WindowTree(*program);
            std::istringstream in(tree);
            std::string line;
            while (std::getline(in, line) && shown.empty()) {
                if (line.rfind("message title=", 0) == 0)
                    shown = "message " + Quoted(line, "text");
                else if (line.rfind("top ", 0) == 0 && line.rfind("top qbMainFrame", 0) != 0 &&
                         Contains(line, "shown=1"))
                    shown = "window " + line.substr(4, line.find(' ', 4) - 4);
            }
            // Native dialogs (file choosers) are not the toolkit's windows: the display knows them.
            // A native dialog can be on the display a moment before its title is: until then it
            // carries the program's name.
            for (const ShownWindow& window : windows) {
                if (shown.empty() && window.dialog && (window.title != "quobe" || i + 1 == looks))
                    shown = "window \"" + window.title + "\"";
            }
            if (shown.empty() && acts && *each.shows && Contains(tree, each.shows))
                shown = "acts";
            if (shown.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        observed += std::string(each.path) + " -> " + (shown.empty() ? "acts" : shown) + "\n";
        if (getenv("QUOBE_MENU_OBSERVED"))
            std::ofstream(getenv("QUOBE_MENU_OBSERVED")) << observed;
        switch (each.effect) {
        case Says:
            EXPECT_TRUE(Contains(shown, std::string("message ") + each.shows)) << shown;
            break;
        case Opens:
            EXPECT_TRUE(Contains(shown, std::string("window ") + each.shows)) << shown;
            break;
        default:
            EXPECT_TRUE(shown.empty() || shown == "acts") << shown;
            if (*each.shows) {
                EXPECT_TRUE(Contains(tree, each.shows)) << tree;
            }
        }
        if (Contains(shown, "message ")) {
            AnswerMessages("no");
            ProbeRequestDone(*program, "answer");
        }
        if (Contains(shown, "window ")) {
            // The toolkit's file chooser fills its list after it is shown; closed in the middle of
            // that, it sometimes asks its own destroyed list for the selection, which the toolkit
            // reports as a critical. A user does not close it within a tenth of a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            Xdo({"key", "Escape"});
            for (int i = 0; i < 40; ++i) {
                bool open = Contains(WindowTree(*program), "top " + shown.substr(7));
                for (const ShownWindow& window : WindowsOf(program->Pid()))
                    open = open || window.dialog;
                if (!open)
                    break;
                // A window shown while the window manager still gave the focus elsewhere did not
                // get the first Escape; a user presses it again.
                if (i == 20)
                    Xdo({"key", "Escape"});
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        }
        if (each.effect == Toggles) {
            // The item may carry another label now (Read Selection becomes Stop Speaking): the
            // same item is chosen again by its id.
            const std::string id = " id=" + std::to_string(Field(found->second, "id")) + " ";
            const auto now = MenuItems(WindowTree(*program));
            std::string again = each.path;
            for (const auto& [path, line] : now)
                if (!now.count(each.path) && Contains(line, id) &&
                    path.rfind(menuPrefix, 0) == 0)
                    again = path;
            ASSERT_TRUE(ChooseMenuItem(*program, again));
            WindowTree(*program);
        }
        ASSERT_TRUE(program->IsRunning());
    }
    program->Kill();
}

INSTANTIATE_TEST_SUITE_P(Menus, QuobeMenuTable,
                         testing::Values("File", "Edit", "Format", "Insert", "Tools", "Document", "Book",
                                         "View", "Help"));

// A save that fails on a full disk leaves every edit as modified as it was, the one in the focused
// editor among them, so that the next save, with space again, keeps them all.
TEST_F(QuobeProgram, AFailedSaveOnAFullDiskKeepsEveryEditForTheNextSave)
{
    quobe::test::SmallDisk disk(3 << 20);
    if (!disk.IsMounted())
        GTEST_SKIP()
            << "no small file system can be mounted here: this test needs the right to mount a tmpfs";
    const wxString path = disk.File(wxT("Book.quobe"));
    auto program = StartOnSection(path, {wxT("One"), wxT("Two")}, wxT("One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "First edit"));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Two"));
    ASSERT_TRUE(TypeInProgram(*program, "Second edit"));

    // The editor of "Two" keeps the focus while the save fails and is reported.
    disk.Fill();
    const std::string typed = ProbeFile() + ".typed";
    std::remove(typed.c_str());
    ASSERT_TRUE(ProbeRequest(*program, "type", "ctrl+s"));
    // The failure is reported once, in words and not in the storage's own, in a box titled as the
    // program's other messages are, while the save's key is still being handled; the user closes
    // the report.
    const std::string report = WaitForTreeLine(*program, "message title=\"Quobe\"");
    const std::string told = LineStarting(report, "message title=\"Quobe\"");
    ASSERT_FALSE(told.empty()) << report << program->Output();
    EXPECT_TRUE(Contains(told, "Could not save Book.")) << told;
    EXPECT_TRUE(Contains(told, "The disk is full.")) << told;
    EXPECT_FALSE(Contains(told, "tsProjectSQLStorage")) << told;
    EXPECT_FALSE(Contains(told, "tsObjectStore")) << told;
    // For a person to look at: the screen with the report.
    Screenshot("failed-save-report.png");
    for (int i = 0; i < 50 && Contains(WindowTree(*program), "message title="); ++i) {
        // As a user does: the report's window comes to the front and Return presses its button.
        const int pressed =
            std::system("for w in $(xdotool search --name '^Quobe$'); do xdotool windowraise $w "
                        "windowfocus --sync $w key --clearmodifiers Return; done >/dev/null 2>&1");
        (void)pressed;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_FALSE(Contains(WindowTree(*program), "message title="));
    for (int i = 0; i < 300 && program->IsRunning() && !wxFileName::Exists(wxString::FromUTF8(typed)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(wxFileName::Exists(wxString::FromUTF8(typed))) << program->Output();
    disk.Free();
    EXPECT_EQ("", StoredSectionText(path, wxT("One")));
    EXPECT_EQ("", StoredSectionText(path, wxT("Two")));

    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    wxString one;
    wxString two;
    for (int i = 0; i < 100 && (one != "First edit" || two != "Second edit"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        one = StoredSectionText(path, wxT("One"));
        two = StoredSectionText(path, wxT("Two"));
    }
    Screenshot("failed-save-then-saved.png");
    EXPECT_EQ("First edit", one) << program->Output();
    EXPECT_EQ("Second edit", two) << program->Output();

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    for (int i = 0; i < 300 && program->IsRunning(); ++i) {
        AnswerMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(program->IsRunning());
}

TEST_F(QuobeProgram, WriterTypesFormatsUndoesAndSavesFromTheEditorAndFindsItAllAgain)
{
    // What a user sees needs a window manager: focus, stacking and raising come from it.
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);

    // Document > Undock puts the section into a window of its own.
    ASSERT_TRUE(ProbeRequest(*program, "command", "706"));
    ASSERT_TRUE(WaitForUndockedWindow(program->Pid(), "[Chapter One]")) << program->Output();
    ASSERT_TRUE(TypeInProgram(*program, ""));

    auto type = [](const std::string& text) { return PressKeys({"type", "--delay", "20", text}); };
    auto keys = [](const std::string& key) { return PressKeys({"key", "--delay", "40", key}); };
    ASSERT_TRUE(type("Storm"));
    keys("Return");
    type("It was a dark night");
    // Ctrl+B over the word "dark".
    keys("ctrl+Left");
    keys("ctrl+Left");
    keys("shift+ctrl+Right");
    keys("ctrl+b");
    keys("End");
    keys("Return");
    type("Rain fell");
    // Italic from the Format menu over "Rain", then the paragraph made a bulleted list.
    keys("Home");
    keys("shift+ctrl+Right");
    ASSERT_TRUE(ProbeRequest(*program, "command", "7013"));
    keys("End");
    ASSERT_TRUE(ProbeRequest(*program, "command", "7016"));
    // A run of typing undone and redone.
    type(" hard");
    keys("ctrl+z");
    keys("ctrl+y");
    keys("ctrl+s");

    const wxString expected = wxT("Storm\nIt was a dark night\nRain fell hard");
    wxString stored;
    for (int i = 0; i < 100 && stored != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Chapter One"));
    }
    EXPECT_EQ(expected, stored) << program->Output();
    // The saved document's mark leaves the editor window's title.
    bool marked = true;
    for (int i = 0; i < 50 && marked; ++i) {
        marked = HasWindowTitled(program->Pid(), "[Chapter One *]");
        if (marked)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(marked);
    {
        const wxString shot =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/editor-user-path.png");
        wxExecute(wxT("import -window root ") + shot, wxEXEC_SYNC | wxEXEC_NODISABLE);
    }

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    const bool read = WithStoredSection(
        path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap& section) {
            EXPECT_EQ(expected, buffer.GetText());
            // The text as shown: its own attributes with its character style, automatic ones included.
            auto shown = [&buffer](long position) {
                wxRichTextAttr attr;
                buffer.GetStyle(position, attr);
                wxRichTextStyleSheet* sheet = buffer.GetStyleSheet();
                if (sheet && attr.HasCharacterStyleName()) {
                    if (wxRichTextCharacterStyleDefinition* def =
                            sheet->FindCharacterStyle(attr.GetCharacterStyleName()))
                        attr.Apply(def->GetStyleMergedWithBase(sheet));
                }
                return attr;
            };
            EXPECT_TRUE(shown(16).GetFont().GetWeight() == wxFONTWEIGHT_BOLD)
                << shown(16).GetCharacterStyleName();                           // "dark"
            EXPECT_FALSE(shown(11).GetFont().GetWeight() == wxFONTWEIGHT_BOLD); // "was"
            EXPECT_EQ(wxFONTSTYLE_ITALIC, shown(27).GetFontStyle())
                << shown(27).GetCharacterStyleName();                // "Rain"
            EXPECT_NE(wxFONTSTYLE_ITALIC, shown(33).GetFontStyle()); // "fell"
            EXPECT_EQ("Bullet List 1", buffer.GetParagraphAtPosition(27)->GetAttributes().GetListStyleName());
            EXPECT_TRUE(buffer.GetParagraphAtPosition(0)->GetAttributes().GetListStyleName().empty());
            EXPECT_EQ(static_cast<int>(expected.length()), section.GetCaretPosition());
        });
    EXPECT_TRUE(read);

    // Opened again, the section shows it all.
    auto again = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*again, "Book - Quobe"), "Book - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter One"));
    EXPECT_TRUE(
        Contains(WaitForTreeLine(*again, "window qbRichTextEditorCtrl"), "window qbRichTextEditorCtrl"));
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
    EXPECT_EQ(expected, StoredSectionText(path, wxT("Chapter One")));
}

TEST_F(QuobeProgram, TypedTextSurvivesSwitchingSectionsAndRaisingTheMainWindow)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Two.quobe");
    auto program = StartOnSection(path, {wxT("First"), wxT("Second")}, wxT("First"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(ProbeRequest(*program, "command", "706"));
    ASSERT_TRUE(WaitForUndockedWindow(program->Pid(), "[First]"));
    ASSERT_TRUE(TypeInProgram(*program, "Not saved yet"));

    // Another section chosen in the navigator, the first chosen again, the main window raised over
    // the editor and the editor raised again.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Second"));
    ASSERT_TRUE(ProbeRequest(*program, "select", "First"));
    std::string titles;
    for (const ShownWindow& window : WindowsOf(program->Pid()))
        titles += window.title + "|";
    // The main window shows the second section, the undocked window the first.
    EXPECT_TRUE(PressKeys({"search", "--name", "\\[Second\\]", "windowactivate", "--sync"})) << titles;
    EXPECT_TRUE(PressKeys({"search", "--name", "\\[First", "windowactivate", "--sync"}));
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    wxString stored;
    for (int i = 0; i < 100 && stored != "Not saved yet"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("First"));
    }
    EXPECT_EQ("Not saved yet", stored) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ("Not saved yet", StoredSectionText(path, wxT("First")));
    EXPECT_EQ("", StoredSectionText(path, wxT("Second")));
}

// In the section's editor in the main window: a line typed, "Heading 1" chosen from the format bar's
// style box with the mouse, saved with Ctrl+S; the stored paragraph has the style, and so has the
// section opened again in a new run.
TEST_F(QuobeProgram, AHeadingChosenFromTheFormatBarIsSavedAndFoundAgain)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(MakeProjectWithSection(path, wxT("Chapter One")));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Chapter One"));
    const std::string box = WaitForTreeLine(*program, "window wxRichTextStyleComboCtrl");
    ASSERT_TRUE(Contains(box, "window wxRichTextStyleComboCtrl")) << box;
    ASSERT_TRUE(TypeInProgram(*program, "The Beginning"));

    // The box's drop-down button, at its right end, where the box is once the typing is done: on a
    // busy machine the bar may still have been laid out anew after it first showed.
    std::string normalX;
    std::string normalY;
    for (int attempt = 0; attempt < 2 && normalX.empty(); ++attempt) {
        const std::string placed = WaitForTreeLine(*program, "window wxRichTextStyleComboCtrl");
        const auto [boxX, boxY] = ClickPoint(LineStarting(placed, "window wxRichTextStyleComboCtrl"));
        ASSERT_FALSE(boxX.empty()) << placed;
        const auto [boxWidth, boxHeight] = Size(LineStarting(placed, "window wxRichTextStyleComboCtrl"));
        PressKeys(
            {"mousemove", "--sync", std::to_string(std::stoi(boxX) + boxWidth / 2 - boxHeight / 2), boxY});
        PressKeys({"click", "1"});
        // The list opens at the caret's style, "Normal", below the headings: the wheel scrolls up to them.
        std::tie(normalX, normalY) = ClickPoint(LineStarting(
            WaitForTreeLine(*program, "style \"Normal\" at=", attempt == 0 ? 10 : 30), "style \"Normal\""));
    }
    ASSERT_FALSE(normalX.empty());
    PressKeys({"mousemove", "--sync", normalX, normalY});
    PressKeys({"click", "--repeat", "15", "--delay", "30", "4"});
    const bool clicked = ClickWhenSteady(*program, "style \"Heading 1\"");
    if (!clicked) {
        const wxString shot =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/format-bar-no-list.png");
        wxExecute(wxT("import -window root ") + shot, wxEXEC_SYNC | wxEXEC_NODISABLE);
    }
    ASSERT_TRUE(clicked) << WindowTree(*program);
    const std::string chosen = WaitForTreeLine(*program, "value=\"Heading 1\"");
    EXPECT_TRUE(Contains(chosen, "value=\"Heading 1\"")) << chosen;
    {
        const wxString shot =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/format-bar-heading.png");
        wxExecute(wxT("import -window root ") + shot, wxEXEC_SYNC | wxEXEC_NODISABLE);
    }
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    wxString stored;
    for (int i = 0; i < 100 && stored != wxT("The Beginning"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Chapter One"));
    }
    EXPECT_EQ(wxT("The Beginning"), stored) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(
        WithStoredSection(path, wxT("Chapter One"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            EXPECT_EQ(wxT("Heading 1"),
                      buffer.GetParagraphAtPosition(0)->GetAttributes().GetParagraphStyleName());
        }));

    // Opened again, the style box shows the paragraph's style at the caret.
    auto again = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*again, "Book - Quobe"), "Book - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter One"));
    ASSERT_TRUE(TypeInProgram(*again, ""));
    const std::string shown = WaitForTreeLine(*again, "value=\"Heading 1\"");
    EXPECT_TRUE(Contains(shown, "value=\"Heading 1\"")) << shown;
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// The text of the clipboard as another program reads it.
wxString ClipboardTextOutside()
{
    wxArrayString output;
    wxArrayString errors;
    if (wxExecute(wxT("xclip -o -selection clipboard"), output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return wxString();
    return wxJoin(output, wxT('\n'), wxT('\0'));
}

// Another program offers the file's text on the clipboard for one paste.
bool OfferClipboardTextOutside(const wxString& file)
{
    const std::string path = Utf8(file);
    const char* const argv[] = {"xclip",      "-i",        "-loops",     "1",
                                "-selection", "clipboard", path.c_str(), nullptr};
    return wxExecute(argv, wxEXEC_ASYNC | wxEXEC_NODISABLE) > 0;
}

// Copy and paste within a section, between sections and to and from another program: the text
// arrives everywhere, exactly as selected.
TEST_F(QuobeProgram, TextIsCopiedAndPastedWithinTheProgramAndToAndFromAnotherOne)
{
    if (!wxFileName::FileExists(wxT("/usr/bin/xclip")))
        GTEST_SKIP() << "xclip is not installed";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Two.quobe");
    auto program = StartOnSection(path, {wxT("First"), wxT("Second")}, wxT("First"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Plain words"));
    auto keys = [](const std::string& key) { return PressKeys({"key", "--delay", "40", key}); };

    // Out to another program.
    keys("ctrl+a");
    keys("ctrl+c");
    wxString outside;
    for (int i = 0; i < 50 && outside != wxT("Plain words"); ++i) {
        outside = ClipboardTextOutside();
        if (outside != wxT("Plain words"))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(wxT("Plain words"), outside);

    // In from another program, after the section's text.
    const wxString offered = folder.File("offered.txt");
    ASSERT_TRUE(wxFile(offered, wxFile::write).Write(wxT("From outside")));
    ASSERT_TRUE(OfferClipboardTextOutside(offered));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    keys("ctrl+End");
    keys("Return");
    keys("ctrl+v");
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Plain words\\nFrom outside"),
                         "text=\"Plain words\\nFrom outside"));

    // A word copied within the section and into the other section.
    keys("ctrl+Home");
    keys("shift+ctrl+Right");
    keys("ctrl+c");
    keys("ctrl+End");
    keys("ctrl+v");
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    const wxString first = wxT("Plain words\nFrom outsidePlain ");
    wxString stored;
    for (int i = 0; i < 100 && stored != first; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("First"));
    }
    EXPECT_EQ(first, stored) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "select", "Second"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"\""), "text=\"\""));
    ASSERT_TRUE(TypeInProgram(*program, ""));
    keys("ctrl+v");
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    for (int i = 0; i < 100 && stored != wxT("Plain "); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Second"));
    }
    EXPECT_EQ(wxT("Plain "), stored);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Gives the titled section one paragraph of text ending in a note with the note text.
void StoreTextWithNote(qbProject& project, const wxString& title, const wxString& text,
                       const wxString& noteText)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(text, &buffer);
    buffer.AppendChild(paragraph);
    wxRichTextBuffer note;
    note.AddParagraph(noteText);
    quobe::test::AddFootnote(paragraph, note);
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

// Update Book Sections from its key: the writer keeps the dialog's choice, agrees to an endnotes
// page, is told how many notes it lists, and the saved project holds the page with the notes of
// both chapters, each citation linked to it.
TEST_F(QuobeUserPath, UpdateBookSectionsBuildsTheEndnotesPageFromItsKey)
{
    const wxString path = folder.File("work/Book.quobe");
    ASSERT_TRUE(
        MakeProjectWithSections(path, {wxT("Chapter One"), wxT("Chapter Two")}, [](qbProject& project) {
            project.GetProjectData().m_footnotesInfo.m_endnotesMode = true;
            StoreTextWithNote(project, wxT("Chapter One"), wxT("It rained."), wxT("Mostly in the north."));
            StoreTextWithNote(project, wxT("Chapter Two"), wxT("It snowed."), wxT("Only on the hills."));
        }));
    auto program = StartProbed({"Book.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter Two\""), "item \"Chapter Two\""));
    // The message box whose text holds the part, once the program shows it; empty when it does not.
    auto waitForMessage = [&](const std::string& part) {
        for (int i = 0; i < 120 && program->IsRunning(); ++i) {
            std::istringstream in(WindowTree(*program));
            std::string line;
            while (std::getline(in, line)) {
                if (line.rfind("message title=", 0) == 0 && Contains(line, part))
                    return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return std::string();
    };

    Xdo({"key", "F9"});
    const std::string dialog = WaitForTreeLine(*program, "top qbUpdateDocumentDialog");
    Screenshot("update-book-sections-dialog.png");
    ASSERT_TRUE(Contains(dialog, "title=\"Update Special Book Sections\"")) << dialog;
    UpdateBookSectionsWith(*program, {"Endnotes"});

    const std::string insert = waitForMessage("Insert a new endnotes document?");
    ASSERT_FALSE(insert.empty()) << WindowTree(*program) << program->Output();
    EXPECT_TRUE(Contains(insert, "title=\"Build Endnotes Page\"")) << insert;
    AnswerMessages("yes");
    ProbeRequestDone(*program, "answer");
    const std::string found = waitForMessage("Quobe found 2 endnotes.");
    ASSERT_FALSE(found.empty()) << WindowTree(*program) << program->Output();
    Screenshot("update-book-sections-count.png");
    AnswerMessages();
    ProbeRequestDone(*program, "answer");
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Endnotes\""), "item \"Endnotes\""));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "ctrl+s"});
    const wxString expected =
        wxT("Endnotes\nChapter One\n1 Mostly in the north.\nChapter Two\n2 Only on the hills.");
    EXPECT_EQ(expected, WaitForStoredText(path, wxT("Endnotes"), expected)) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    long pageId = data.m_footnotesInfo.m_endnotesDocId;
    EXPECT_NE(-1, pageId);
    EXPECT_TRUE(
        WithStoredSection(path, wxT("Chapter Two"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
            ASSERT_TRUE(paragraph && paragraph->GetChildCount() == 2);
            const wxRichTextFootnote note = quobe::test::ReadFootnote(paragraph->GetChild(1));
            EXPECT_EQ("2", note.m_citation);
            EXPECT_EQ(pageId, note.m_docId2);
        }));
}

} // namespace
