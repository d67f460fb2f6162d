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

class QuobeFiles : public QuobeUserPath
{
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
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "window qbRichTextEditorCtrl"),
                             "window qbRichTextEditorCtrl"));
        // Typed where the caret starts, before the text of earlier runs.
        const wxString run = wxString::Format(wxT("Run %d. "), trial);
        written = run + saved;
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
