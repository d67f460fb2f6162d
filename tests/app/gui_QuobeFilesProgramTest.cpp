// The project file as two programs and a killed program leave it, judged from outside the program
// the way its user meets it: what the next start shows and what the file holds.
#include "QuobeProgramDriver.h"

#include "framework/tsLockInfo.h"

#include <cstring>
#include <random>

using namespace quobe::test::program;

namespace {

// Settings, home and runtime folders of a second user session of the same user, so that a second
// program does not hand its files over to the first one but opens them itself.
std::map<std::string, std::string> OwnSettings(const TempDir& folder, const std::string& name)
{
    std::map<std::string, std::string> environment;
    for (const auto& [variable, part] : std::map<std::string, std::string>{
             {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_RUNTIME_DIR", "runtime"}}) {
        const std::string path = Utf8(folder.File(wxString::FromUTF8(name + "-" + part)));
        mkdir(path.c_str(), 0700);
        environment[variable] = path;
    }
    return environment;
}

bool SameFileCopy(const wxString& from, const wxString& to)
{
    return !wxFileExists(from) || wxCopyFile(from, to, true);
}

// SQLite's own verdict on the file, after SQLite itself has played back any journal beside it.
std::string IntegrityOf(const wxString& path)
{
    try {
        wxSQLite3Database database;
        database.Open(path);
        wxSQLite3ResultSet row = database.ExecuteQuery("PRAGMA integrity_check;");
        return row.NextRow() ? Utf8(row.GetString(0)) : std::string("(no answer)");
    } catch (const wxSQLite3Exception& error) {
        return Utf8(error.GetMessage());
    }
}

// How far the save a kill cut short had gone: no journal (none started, or it ended), a journal whose
// header SQLite had not yet made valid (the database itself not yet touched), or a hot journal that
// SQLite plays back at the next opening.
enum class Journal
{
    none,
    started,
    hot
};

Journal JournalOf(const wxString& database)
{
    static const unsigned char kMagic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    std::ifstream file(Utf8(database + wxT("-journal")), std::ios::binary);
    if (!file)
        return Journal::none;
    unsigned char header[sizeof kMagic] = {};
    file.read(reinterpret_cast<char*>(header), sizeof header);
    return file.gcount() == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0
               ? Journal::hot
               : Journal::started;
}

// The first shown dialog of the process, as the display has it; none (id 0) when none is shown.
ShownWindow DialogOf(pid_t pid)
{
    for (const ShownWindow& window : WindowsOf(pid)) {
        if (window.dialog)
            return window;
    }
    return ShownWindow();
}

class QuobeFiles : public QuobeUserPath
{
protected:
    // Waits for the program's message box holding the text and presses Return in it, as a user does
    // who reads no further; answers the box's line of the window tree.
    std::string PressReturnAt(ChildProcess& program, const std::string& text, const std::string& shot = "")
    {
        std::string line;
        for (int i = 0; i < 120 && program.IsRunning() && line.empty(); ++i) {
            const std::string shown = LineStarting(WindowTree(program), "message title=");
            if (Contains(shown, text) && DialogOf(program.Pid()).id != 0)
                line = shown;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (line.empty())
            return line;
        const std::string window = std::to_string(DialogOf(program.Pid()).id);
        Xdo({"windowactivate", "--sync", window});
        Xdo({"windowfocus", "--sync", window});
        if (!shot.empty())
            Screenshot(shot);
        Xdo({"key", "--clearmodifiers", "Return"});
        for (int i = 0; i < 40 && DialogOf(program.Pid()).id != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return line;
    }
};

// Two programs with their own settings start on one project: the second is asked about the lock and,
// declined, leaves the project alone, so the first one's saves stand; once the first has closed, the
// project opens in the second without a question.
TEST_F(QuobeFiles, TwoProgramsOnOneProjectNeverOverwriteEachOther)
{
    const wxString path = folder.File("work/Book.quobe");
    auto first = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(TypeInProgram(*first, "Written by the first\nctrl+s"));
    ASSERT_EQ("Written by the first",
              WaitForStoredText(path, wxT("Chapter One"), wxT("Written by the first")));

    UseProbe(wxT("second-probe.txt"));
    auto second = StartProbed({Utf8(path)}, OwnSettings(folder, "second"));
    std::string messages;
    std::string tree = AnswerUntil(*second, "top qbMainFrame title=\"Quobe\"", "no", messages);
    EXPECT_TRUE(Contains(messages, "This file is currently locked.")) << messages << tree;
    EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Quobe\"")) << tree << second->Output();
    Screenshot("second-program-declined-the-lock.png");

    UseProbe(wxT("probe.txt"));
    ASSERT_TRUE(TypeInProgram(*first, " and again\nctrl+s"));
    EXPECT_EQ("Written by the first and again",
              WaitForStoredText(path, wxT("Chapter One"), wxT("Written by the first and again")));
    ASSERT_TRUE(ProbeRequest(*first, "close", ""));
    ASSERT_TRUE(first->WaitForExit(30)) << first->Output();
    UseProbe(wxT("second-probe.txt"));
    ASSERT_TRUE(ProbeRequest(*second, "close", ""));
    ASSERT_TRUE(second->WaitForExit(30)) << second->Output();
    EXPECT_EQ("Written by the first and again", StoredSectionText(path, wxT("Chapter One")));

    // The first program's lock went with it.
    auto later = StartProbed({Utf8(path)}, OwnSettings(folder, "second"));
    messages.clear();
    tree = AnswerUntil(*later, "top qbMainFrame title=\"Book - Quobe\"", "no", messages);
    EXPECT_FALSE(Contains(messages, "locked")) << messages;
    EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Book - Quobe\"")) << tree << later->Output();
    ASSERT_TRUE(ProbeRequest(*later, "close", ""));
    EXPECT_TRUE(later->WaitForExit(30)) << later->Output();
}

// Return at the second program's lock question keeps the lock: the first program's work is safe.
// When the user of the second program does break the lock and saves, the first program is told
// before its next save, and Return there leaves the second program's text in the file.
TEST_F(QuobeFiles, ReturnNeverBreaksALockAndABrokenLockIsToldBeforeTheNextSave)
{
    const wxString path = folder.File("work/Book.quobe");
    auto first = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(TypeInProgram(*first, "Written by the first\nctrl+s"));
    ASSERT_EQ("Written by the first",
              WaitForStoredText(path, wxT("Chapter One"), wxT("Written by the first")));
    tsLockInfo lock;
    ASSERT_TRUE(lock.ReadLockFile(path, wxT("lock")));
    EXPECT_EQ(static_cast<long>(first->Pid()), lock.m_processId);

    UseProbe(wxT("second-probe.txt"));
    auto second = StartProbed({Utf8(path)}, OwnSettings(folder, "second"));
    const std::string question = PressReturnAt(*second, "This file is currently locked.");
    ASSERT_FALSE(question.empty()) << WindowTree(*second) << second->Output();
    std::string messages;
    std::string tree = AnswerUntil(*second, "top qbMainFrame title=\"Quobe\"", "no", messages);
    EXPECT_TRUE(Contains(tree, "top qbMainFrame title=\"Quobe\"")) << tree << second->Output();
    EXPECT_TRUE(messages.empty()) << messages;
    ASSERT_TRUE(lock.ReadLockFile(path, wxT("lock")));
    EXPECT_EQ(static_cast<long>(first->Pid()), lock.m_processId) << "Return broke the lock";
    ASSERT_TRUE(ProbeRequest(*second, "close", ""));
    ASSERT_TRUE(second->WaitForExit(30)) << second->Output();

    // Broken on purpose, and the second program's text saved.
    second = StartProbed({Utf8(path)}, OwnSettings(folder, "second"));
    messages.clear();
    tree = AnswerUntil(*second, "item \"Chapter One\"", "yes", messages);
    ASSERT_TRUE(Contains(messages, "This file is currently locked.")) << messages << tree;
    ASSERT_TRUE(ProbeRequest(*second, "select", "Chapter One"));
    ASSERT_TRUE(
        Contains(WaitForTreeLine(*second, "window qbRichTextEditorCtrl"), "window qbRichTextEditorCtrl"));
    ASSERT_TRUE(TypeInProgram(*second, "Second: \nctrl+s"));
    // The caret comes back where the first program left it.
    const wxString secondText = wxT("Written by the firstSecond: ");
    ASSERT_EQ(Utf8(secondText), Utf8(WaitForStoredText(path, wxT("Chapter One"), secondText)));

    UseProbe(wxT("probe.txt"));
    // The question comes while the keys are still being typed.
    ASSERT_TRUE(ProbeRequest(*first, "type", " and again\nctrl+s"));
    const std::string told =
        PressReturnAt(*first, "broken by another program", "first-program-told-of-the-broken-lock.png");
    ASSERT_FALSE(told.empty()) << WindowTree(*first) << first->Output();
    EXPECT_TRUE(Contains(told, "Do you want to save anyway")) << told;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Utf8(secondText), Utf8(StoredSectionText(path, wxT("Chapter One"))));
    ASSERT_TRUE(lock.ReadLockFile(path, wxT("lock")));
    EXPECT_EQ(static_cast<long>(second->Pid()), lock.m_processId);

    // Declined, the first program keeps its text for Save As, as the question says: the new file gets
    // it, and the second program's file and lock are left alone.
    const wxString copy = folder.File("work/Kept by the first.quobe");
    ASSERT_TRUE(WaitForActiveMainWindow(*first));
    ASSERT_TRUE(ProbeRequest(*first, "command", std::to_string(wxID_SAVEAS)));
    // The dialog offers the project's name with only its stem selected: what is typed replaces the
    // stem and keeps the extension.
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*first, "Save As", Utf8(copy.BeforeLast('.'))));
    EXPECT_EQ("Written by the first and again",
              Utf8(WaitForStoredText(copy, wxT("Chapter One"), wxT("Written by the first and again"))))
        << WindowTree(*first) << first->Output();
    EXPECT_EQ(Utf8(secondText), Utf8(StoredSectionText(path, wxT("Chapter One"))));
    ASSERT_TRUE(lock.ReadLockFile(path, wxT("lock")));
    EXPECT_EQ(static_cast<long>(second->Pid()), lock.m_processId);
    ASSERT_TRUE(lock.ReadLockFile(copy, wxT("lock")));
    EXPECT_EQ(static_cast<long>(first->Pid()), lock.m_processId);

    ASSERT_TRUE(ProbeRequest(*first, "close", ""));
    ASSERT_TRUE(first->WaitForExit(30)) << first->Output();
    UseProbe(wxT("second-probe.txt"));
    ASSERT_TRUE(ProbeRequest(*second, "close", ""));
    ASSERT_TRUE(second->WaitForExit(30)) << second->Output();
    EXPECT_EQ(Utf8(secondText), Utf8(StoredSectionText(path, wxT("Chapter One"))));
}

// Values another program or a damaged file wrote are cut before they reach a question, so that the
// question and its buttons fit a 1024 x 768 screen however long the values are.
TEST_F(QuobeFiles, QuestionsAboutAFileFitTheScreenWhateverTheFileHolds)
{
    const struct
    {
        const char* name;
        std::function<void(const wxString&)> plant;
        const char* question;
    } cases[] = {
        {"lock-of-a-long-user-name",
         [](const wxString& path) {
             tsLockInfo lock;
             lock.m_sessionId = tsLockInfo::NewSessionId();
             lock.m_userName = wxString(wxT('W'), 256);
             lock.m_systemUserName = wxT("someone");
             lock.m_hostName = wxT("elsewhere");
             lock.m_os = wxT("Linux");
             lock.m_time = wxT("Mon 14 Dec 2026 10:00:00");
             lock.m_processId = 1;
             ASSERT_TRUE(lock.WriteLockFile(path, wxT("lock")));
         },
         "This file is currently locked."},
        {"recovery-of-a-long-save-time",
         [](const wxString& path) {
             wxSQLite3Database database;
             database.Open(path);
             wxSQLite3Statement update = database.PrepareStatement(
                 "UPDATE ProjectVariables SET HasAutoSave = 1, LastSaveTime = ?, LastAutoSaveTime = ?;");
             update.Bind(1, wxString(wxT('W'), 10000));
             wxString spaced;
             for (int i = 0; i < 1000; ++i)
                 spaced << wxT("0123456789 ");
             update.Bind(2, spaced);
             ASSERT_EQ(1, update.ExecuteUpdate());
         },
         "auto-save data is available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = folder.File(wxString::Format(wxT("work/%s.quobe"), c.name));
        ASSERT_TRUE(MakeProjectWithSection(path, wxT("Chapter One")));
        c.plant(path);
        auto program = StartProbed({Utf8(path)});
        std::string line;
        ShownWindow dialog;
        for (int i = 0; i < 120 && program->IsRunning() && (line.empty() || dialog.id == 0); ++i) {
            line = LineStarting(WindowTree(*program), "message title=");
            dialog = DialogOf(program->Pid());
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(Contains(line, c.question)) << line << program->Output();
        EXPECT_TRUE(Contains(line, "\xE2\x80\xA6")) << line;
        // The box has settled on its size.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        dialog = DialogOf(program->Pid());
        Screenshot(std::string(c.name) + ".png");
        EXPECT_GT(dialog.width, 100);
        EXPECT_LE(dialog.width, 1024);
        EXPECT_LE(dialog.height, 768);
        std::string messages;
        AnswerUntil(*program, "top qbMainFrame", "no", messages);
        ASSERT_TRUE(ProbeRequest(*program, "close", ""));
        EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    }
}

// What killed programs left while writing goes at the next start and compile: a snapshot's copy and its
// journal beside the project, a book's partial zip beside the book, a build folder in the temporary
// folder. What a running program writes stays.
TEST_F(QuobeFiles, WhatKilledProgramsLeftIsRemovedAtTheNextStartAndCompile)
{
    const wxString path = folder.File("work/Book.quobe");
    const wxString book = folder.File("work/Book.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Chapter One")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Book"));
    }));
    ChildOptions options;
    options.noInput = true;
    options.output = "/dev/null";
    ChildProcess gone("/bin/true", {}, options);
    ASSERT_TRUE(gone.WaitForExit(30));
    const long ended = static_cast<long>(gone.Pid());

    const wxString temporary = folder.File("tmp");
    const wxString own = temporary + wxString::Format("/quobe-%lu", static_cast<unsigned long>(::getuid()));
    const wxString snapshot = folder.File(wxString::Format("work/Book 2026-12-19 001.quobe.%ld.tmp", ended));
    const wxString partial = folder.File(wxString::Format("work/.Book.%ld-Ab12Cd", ended));
    const wxString buildFolder = own + wxString::Format("/Build-Book-%ld", ended);
    // Process 1 always runs.
    const wxString running = own + wxT("/Build-Book-1");
    ASSERT_TRUE(wxFileName::Mkdir(buildFolder + wxT("/OPS"), 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxFileName::Mkdir(running, 0700, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(wxCopyFile(path, snapshot));
    for (const wxString& file :
         {snapshot + wxT("-journal"), partial, buildFolder + wxT("/OPS/section-0001.xhtml")})
        std::ofstream(Utf8(file)) << "left by a killed program";

    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Book.quobe"}, {{"TMPDIR", Utf8(temporary)}});
    ASSERT_EQ(WaitForTitle(*program, "Book - Quobe"), "Book - Quobe") << program->Output();
    for (int i = 0; i < 40 && (wxFileExists(snapshot) || wxDirExists(buildFolder)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_FALSE(wxFileExists(snapshot));
    EXPECT_FALSE(wxFileExists(snapshot + wxT("-journal")));
    EXPECT_FALSE(wxDirExists(buildFolder));
    EXPECT_TRUE(wxDirExists(running));

    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""));
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    EXPECT_FALSE(wxFileExists(partial));
    EXPECT_TRUE(wxDirExists(running));
    EXPECT_FALSE(ZipEntries(book).empty());
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The program killed at random moments around a save, again and again on a project of many sections:
// the file is always a sound database holding the old text or the new, the killed program's lock is
// taken over at the next start without a question, and a save the kill cut short is told.
TEST_F(QuobeFiles, AProgramKilledAroundItsSavesLeavesAWholeProjectAndNoLockBehind)
{
    const wxString path = folder.File("work/Book.quobe");
    std::vector<wxString> titles;
    for (int i = 1; i <= 400; ++i)
        titles.push_back(wxString::Format(wxT("Section %d"), i));
    ASSERT_TRUE(MakeProjectWithSections(path, titles));
    const wxString check = folder.File("check.quobe");

    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> delay(0, 60);
    std::uniform_int_distribution<int> startDelay(100, 1500);
    bool opened = false; // whether the last run got as far as the project
    wxString saved;      // the text of the last save that was seen to complete
    wxString written;    // the text the last run typed before its Ctrl+S
    int started = 0;
    int cutShort = 0;
    const int trials = 12;
    for (int trial = 0; trial <= trials; ++trial) {
        SCOPED_TRACE("run " + std::to_string(trial));
        const Journal journal = JournalOf(path);
        const bool lockLeft = tsLockInfo::LockFileExists(path, wxT("lock"));
        if (trial > 0) {
            if (opened) {
                EXPECT_TRUE(lockLeft) << "a killed program leaves its lock file";
            }
            // What SQLite makes of the file as the kill left it, on a copy, journal and all.
            if (wxFileExists(check + wxT("-journal")))
                wxRemoveFile(check + wxT("-journal"));
            ASSERT_TRUE(wxCopyFile(path, check, true));
            ASSERT_TRUE(SameFileCopy(path + wxT("-journal"), check + wxT("-journal")));
            EXPECT_EQ("ok", IntegrityOf(check));
            // The backup made at each opening is a whole database too, whenever the kill came.
            const wxString backup = folder.File("work/Book.quobebak");
            if (wxFileExists(backup)) {
                EXPECT_EQ("ok", IntegrityOf(backup));
                EXPECT_FALSE(wxFileExists(backup + wxT("-journal")));
            }
            const wxString stored = StoredSectionText(check, wxT("Section 1"));
            if (journal == Journal::started) {
                EXPECT_EQ(saved, stored) << "the database was not yet touched";
            }
            EXPECT_TRUE(stored == saved || stored == written)
                << "stored \"" << stored << "\", saved \"" << saved << "\", typed \"" << written << "\"";
            saved = stored;
            started += journal == Journal::started ? 1 : 0;
            cutShort += journal == Journal::hot ? 1 : 0;
        }

        auto program = StartProbed({Utf8(path)});
        // Every third run is killed while it starts: opening the project, taking its lock, writing
        // the backup.
        opened = trial % 3 != 2 || trial == trials;
        if (!opened) {
            std::this_thread::sleep_for(std::chrono::milliseconds(startDelay(random)));
            program->Kill();
            ASSERT_TRUE(program->WaitForExit(30));
            continue;
        }
        std::string messages;
        const std::string tree = AnswerUntil(*program, "item \"Section 400\"", "no", messages);
        ASSERT_TRUE(Contains(tree, "item \"Section 400\"")) << tree << program->Output();
        EXPECT_FALSE(Contains(messages, "locked")) << messages;
        // Whether or not SQLite had touched the file, the save was cut short and the writer is told.
        EXPECT_EQ(journal != Journal::none, Contains(messages, "did not complete"))
            << messages << program->Output();
        if (trial == trials) {
            ASSERT_TRUE(ProbeRequest(*program, "close", ""));
            EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
            break;
        }
        ASSERT_TRUE(ProbeRequest(*program, "select", "Section 1"));
        // The editor once it holds the section's text: the caret is placed as the text comes in.
        const std::string shown = "text=\"" + Utf8(saved.Left(6));
        std::string editor;
        for (int i = 0; i < 120 && editor.empty() && program->IsRunning(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            editor = LineWithAll(WindowTree(*program), {"window qbRichTextEditorCtrl", shown});
        }
        ASSERT_FALSE(editor.empty()) << program->Output();
        // Typed where the caret starts: where a completed save left it, or at the start.
        const long caret = Field(editor, "insertion");
        ASSERT_TRUE(caret >= 0 && caret <= static_cast<long>(saved.length())) << editor;
        const wxString run = wxString::Format(wxT("Run %d. "), trial);
        written = saved.Left(caret) + run + saved.Mid(caret);
        ASSERT_TRUE(TypeInProgram(*program, Utf8(run)));
        // The key comes from the display as the user's would, and the kill lands before, inside or
        // after the save it starts.
        Xdo({"key", "ctrl+s"});
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        program->Kill();
        ASSERT_TRUE(program->WaitForExit(30));
    }
    std::cout << "[ info ] of " << trials << " kills, " << started
              << " cut a write short before SQLite touched the file and " << cutShort
              << " left it half written" << std::endl;
}

} // namespace
