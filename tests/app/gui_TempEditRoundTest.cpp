// A project kept in a synchronised folder, as the application handles it from opening to closing,
// and after a session that was killed while it was being edited.
#include "app/qbProjectManager.h"

#include "framework/WorkingCopies.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <deque>
#include <memory>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using quobe::test::TempDir;

namespace {

// A document whose content is its text, stored as UTF-8 bytes.
class RoundNote : public tsDocument
{
public:
    explicit RoundNote(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream& stream) override
    {
        const wxScopedCharBuffer bytes = m_text.utf8_str();
        stream.Write(bytes.data(), bytes.length());
        return stream.IsOk();
    }
    bool ReadContent(wxInputStream& stream) override
    {
        std::string bytes;
        char buffer[1024];
        while (true) {
            stream.Read(buffer, sizeof buffer);
            if (stream.LastRead() == 0)
                break;
            bytes.append(buffer, stream.LastRead());
        }
        m_text = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }

    wxString m_text;

private:
    wxDECLARE_DYNAMIC_CLASS(RoundNote);
};

wxIMPLEMENT_DYNAMIC_CLASS(RoundNote, tsDocument);

// How the killed session finds its files and tells that it has saved.
const char* const kSessionBase = "QUOBE_TEMPEDIT_SESSION";
const char* const kSessionReady = "QUOBE_TEMPEDIT_READY";

std::vector<std::string> g_messages;
std::deque<int> g_answers;

int RecordMessage(const wxString& message, const wxString&, long, wxWindow*)
{
    g_messages.push_back(message.utf8_string());
    if (g_answers.empty())
        return wxOK;
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The titles of the notes under the project root, loading their text.
std::vector<std::string> Notes(tsProject* project)
{
    std::vector<std::string> notes;
    for (tsDocument* document : project->GetProjectRoot()->GetChildren()) {
        if (auto* note = wxDynamicCast(document, RoundNote)) {
            if (!note->IsLoaded())
                note->LoadContent();
            notes.push_back((note->GetTitle() + wxT(": ") + note->m_text).utf8_string());
        }
    }
    return notes;
}

// The note titles stored in a project file, read without the program.
std::vector<std::string> StoredTitles(const wxString& path)
{
    std::vector<std::string> titles;
    wxSQLite3Database database;
    database.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxSQLite3ResultSet rows =
        database.ExecuteQuery("SELECT Title FROM ProjectObjects WHERE Title LIKE 'Chapter %' ORDER BY Title;");
    while (rows.NextRow())
        titles.push_back(rows.GetString(0).utf8_string());
    rows.Finalize();
    database.Close();
    return titles;
}

// Whether the project file holds auto-saved rows that no save has yet taken in.
bool HoldsAutoSave(const wxString& path)
{
    wxSQLite3Database database;
    database.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    const bool held =
        database.ExecuteScalar("SELECT count(*) FROM ProjectVariables WHERE HasAutoSave = 1;") > 0;
    database.Close();
    return held;
}

std::vector<wxString> FilesIn(const wxString& folder)
{
    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); found; found = dir.GetNext(&name))
        names.push_back(name);
    return names;
}

class TempEditRound : public testing::Test
{
protected:
    void SetUp() override { Prepare(m_dir.Path()); }

    // Everything lives under the base folder, so that a session in another process finds it too.
    void Prepare(const wxString& base)
    {
        m_prepared = true;
        g_messages.clear();
        g_answers.clear();
        m_hadTmp = wxGetEnv(wxT("TMPDIR"), &m_savedTmp);
        m_tempFolder = base + wxT("/tmp");
        m_path = base + wxT("/My Dropbox/Novel.quobe");
        m_configPath = base + wxT("/quobe.ini");
        for (const wxString& folder : {m_tempFolder, base + wxT("/My Dropbox")})
            ASSERT_TRUE(wxDirExists(folder) || wxFileName::Mkdir(folder)) << folder;
        wxSetEnv(wxT("TMPDIR"), m_tempFolder);
        m_handler = new tsProjectSQLStorageHandler(wxT("quobe"));
        tsProjectStorageHandler::AddHandler(m_handler);
        tsProjectManager::SetMessageFunction(RecordMessage);
    }

    void TearDown() override
    {
        if (!m_prepared)
            return;
        EndSession();
        tsProjectStorageHandler::RemoveHandler(m_handler);
        tsProjectManager::SetMessageFunction(nullptr);
        if (m_hadTmp)
            wxSetEnv(wxT("TMPDIR"), m_savedTmp);
        else
            wxUnsetEnv(wxT("TMPDIR"));
    }

    // A session of the program: the application's manager reading the configuration file, with
    // editing in a temporary location switched on and the stored default patterns.
    void StartSession(bool syncOnSave, bool syncOnAutoSave = false)
    {
        m_manager = std::make_unique<qbProjectManager>();
        m_manager->SetAppName(wxT("Quobe"));
        auto* config = new wxFileConfig(wxT("Quobe"), wxEmptyString, m_configPath, wxEmptyString,
                                        wxCONFIG_USE_LOCAL_FILE);
        m_manager->SetConfig(config, true);
        auto* projectTemplate =
            new tsProjectTemplate(CLASSINFO(tsProject), wxT("Quobe project"), wxT("quobe-project"),
                                  wxT("quobe"), tsProjectTemplate::Visible, nullptr);
        projectTemplate->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(RoundNote), nullptr,
                                                                    wxT("Note"), wxT("round-note"), wxT("txt"),
                                                                    true));
        m_manager->AddProjectTemplate(projectTemplate);
        m_manager->LoadConfig(config);
        m_manager->WriteConfigBool(wxT("General/EditInTempFolder"), true);
        m_manager->WriteConfigString(wxT("General/EditInTempFolderPattern"),
                                     wxT("*Google Drive*|*G:*|*Dropbox*|*OneDrive*|*iCloud*|*Amazon Drive*"));
        m_manager->WriteConfigBool(wxT("General/EditInTempFolderSyncOnSaveProject"), syncOnSave);
        m_manager->WriteConfigBool(wxT("General/EditInTempFolderSyncOnAutoSave"), syncOnAutoSave);
        config->Flush();
    }

    void EndSession()
    {
        if (!m_manager)
            return;
        for (tsProject* project : tsProjectArray(m_manager->GetProjects()))
            project->Close(true);
        m_manager.reset();
    }

    static void AddNote(tsProject* project, const wxString& title, const wxString& text)
    {
        auto* note = static_cast<RoundNote*>(project->CreateDocumentOfType(wxT("round-note")));
        note->SetTitle(title);
        note->SetProject(project);
        note->m_text = text;
        project->GetProjectRoot()->AddChild(note, nullptr);
        EXPECT_TRUE(
            project->GetStorage()->InitialiseNewDocument(tsProjectManager::Get(), project, note, 0, nullptr));
        project->SetModified(true);
    }

    long RegistryCount() const
    {
        wxFileConfig config(wxT("Quobe"), wxEmptyString, m_configPath, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        return config.ReadLong(wxT("/RelocatedFiles/RelocatedFilesCount"), 0);
    }

    TempDir m_dir;
    wxString m_savedTmp;
    bool m_hadTmp = false;
    bool m_prepared = false;
    wxString m_tempFolder;
    wxString m_path;
    wxString m_configPath;
    tsProjectSQLStorageHandler* m_handler = nullptr;
    std::unique_ptr<qbProjectManager> m_manager;
};

TEST_F(TempEditRound, ProjectInASynchronisedFolderIsEditedAsACopyAndCopiedBackOnSaveAndClose)
{
    StartSession(true);
    tsProject* project = m_manager->CreateNewProject(m_path, false);
    ASSERT_NE(nullptr, project);
    const wxString copy = project->GetWorkingCopyPath();
    // The folder "My Dropbox" matches "*Dropbox*" although the match runs on lower-case text.
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(m_tempFolder + wxT("/Novel0.quobe"), copy);
    EXPECT_EQ(m_path, project->GetFilename());
    EXPECT_TRUE(wxFileExists(copy));
    EXPECT_EQ(1, RegistryCount());
    // The stored patterns keep their letters.
    EXPECT_EQ(wxT("*Google Drive*|*G:*|*Dropbox*|*OneDrive*|*iCloud*|*Amazon Drive*"),
              m_manager->ReadConfigString(wxT("General/EditInTempFolderPattern")));

    AddNote(project, wxT("Chapter 1"), wxT("It was a dark night."));
    ASSERT_TRUE(m_manager->SaveAllProjects(false));
    // Saving brought the copy back while the project stays open on it.
    EXPECT_EQ(std::vector<std::string>{"Chapter 1"}, StoredTitles(m_path));
    EXPECT_TRUE(wxFileExists(copy));

    AddNote(project, wxT("Chapter 2"), wxT("The rain fell."));
    ASSERT_TRUE(m_manager->SaveAllProjects(false));
    EXPECT_TRUE(project->Close(false));
    EXPECT_FALSE(wxFileExists(copy));
    EXPECT_TRUE(FilesIn(m_tempFolder).empty());
    EXPECT_EQ(0, RegistryCount());
    EXPECT_EQ((std::vector<std::string>{"Chapter 1", "Chapter 2"}), StoredTitles(m_path));

    // Opened again, it is a copy again, and the original is only written on save and close.
    project = m_manager->OpenProject(m_path, false, false);
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(copy, project->GetWorkingCopyPath());
    EXPECT_EQ((std::vector<std::string>{"Chapter 1: It was a dark night.", "Chapter 2: The rain fell."}),
              Notes(project));
    EXPECT_TRUE(project->Close(false));
    EXPECT_TRUE(FilesIn(m_tempFolder).empty());
    EXPECT_TRUE(g_messages.empty());
}

// With "copy back on auto-save", an auto-save of the copy reaches the original in the synchronised
// folder at once; without it, the original waits for the next save.
TEST_F(TempEditRound, AnAutoSaveOfTheCopyIsCopiedBackWhenAskedFor)
{
    for (const bool syncOnAutoSave : {false, true}) {
        SCOPED_TRACE(syncOnAutoSave ? "copied back on auto-save" : "copied back on save only");
        if (wxFileExists(m_path)) {
            ASSERT_TRUE(wxRemoveFile(m_path));
        }
        StartSession(false, syncOnAutoSave);
        tsProject* project = m_manager->CreateNewProject(m_path, false);
        ASSERT_NE(nullptr, project);
        ASSERT_FALSE(project->GetWorkingCopyPath().empty());
        AddNote(project, wxT("Chapter 1"), wxT("It was a dark night."));
        ASSERT_TRUE(project->Save(0));
        // The original as the save left it, written back by hand: this session copies back only
        // on auto-saves, or not at all.
        ASSERT_TRUE(tsSyncWorkingCopy(project, false));
        ASSERT_FALSE(HoldsAutoSave(m_path));

        AddNote(project, wxT("Chapter 2"), wxT("The rain fell."));
        // Times count in seconds: the save is made to lie a minute back, so that the change after it
        // is due for auto-saving.
        project->SetSavedTime(project->GetSavedTime() - 60);
        m_manager->SetLastAutoSaveTime(0);
        ASSERT_TRUE(m_manager->AutoSaveIfDue());
        ASSERT_TRUE(HoldsAutoSave(project->GetWorkingCopyPath()));
        EXPECT_EQ(syncOnAutoSave, HoldsAutoSave(m_path));
        EndSession();
    }
}

TEST_F(TempEditRound, AKilledSessionLeavesItsCopyAndTheNextStartBringsItBack)
{
    StartSession(true);
    tsProject* project = m_manager->CreateNewProject(m_path, false);
    ASSERT_NE(nullptr, project);
    AddNote(project, wxT("Chapter 1"), wxT("Kept."));
    ASSERT_TRUE(m_manager->SaveAllProjects(false));
    ASSERT_TRUE(project->Close(false));
    EndSession();

    // The session that will be killed, a program of its own, saves into its copy only.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        close(ready[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        setenv(kSessionBase, m_dir.Path().utf8_str(), 1);
        setenv(kSessionReady, std::to_string(ready[1]).c_str(), 1);
        execl("/proc/self/exe", "app_gui_tests", "--gtest_filter=TempEditRoundSession.*", nullptr);
        _exit(5);
    }
    close(ready[1]);
    char signal = 0;
    const bool childReady = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(childReady) << "the session ended by itself with " << WEXITSTATUS(status);
    ASSERT_TRUE(WIFSIGNALED(status));

    const wxString leftover = m_tempFolder + wxT("/Novel0.quobe");
    ASSERT_TRUE(wxFileExists(leftover));
    EXPECT_EQ(1, RegistryCount());
    EXPECT_EQ(std::vector<std::string>{"Chapter 1"}, StoredTitles(m_path));
    const wxDateTime earlier = wxDateTime::Now() - wxTimeSpan::Hours(1);
    ASSERT_TRUE(wxFileName(m_path).SetTimes(&earlier, &earlier, nullptr));

    // The next start asks, copies the working copy back and opens the project, again as a copy.
    StartSession(false);
    g_answers = {wxYES};
    EXPECT_TRUE(m_manager->ProcessRelocatedFiles());
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_NE(std::string::npos, g_messages[0].find("The temporary file was modified more recently"));
    EXPECT_NE(std::string::npos, g_messages[0].find(m_path.utf8_string()));
    EXPECT_NE(std::string::npos, g_messages[0].find(leftover.utf8_string()));
    EXPECT_EQ((std::vector<std::string>{"Chapter 1", "Chapter 2"}), StoredTitles(m_path));

    ASSERT_EQ(1u, m_manager->GetProjects().size());
    project = m_manager->GetProjects()[0];
    EXPECT_EQ(m_path, project->GetFilename());
    EXPECT_EQ((std::vector<std::string>{"Chapter 1: Kept.", "Chapter 2: Written just before the end."}),
              Notes(project));
    // The reopened project's own copy stays registered until it closes.
    ASSERT_FALSE(project->GetWorkingCopyPath().empty());
    EXPECT_EQ(1, RegistryCount());
    EXPECT_TRUE(project->Close(false));
    EXPECT_EQ(0, RegistryCount());
    EXPECT_TRUE(FilesIn(m_tempFolder).empty());

    // Nothing is offered twice.
    EndSession();
    StartSession(false);
    EXPECT_FALSE(m_manager->ProcessRelocatedFiles());
    EXPECT_EQ(1u, g_messages.size());
}

// The session the test above kills: it runs only when started by that test.
class TempEditRoundSession : public TempEditRound
{
protected:
    void SetUp() override
    {
        const char* base = getenv(kSessionBase);
        if (!base)
            GTEST_SKIP() << "runs only as the session another test kills";
        Prepare(wxString::FromUTF8(base));
    }
};

TEST_F(TempEditRoundSession, EditsUntilKilled)
{
    const int ready = atoi(getenv(kSessionReady));
    StartSession(false);
    tsProject* edited = m_manager->OpenProject(m_path, false, false);
    ASSERT_NE(nullptr, edited);
    AddNote(edited, wxT("Chapter 2"), wxT("Written just before the end."));
    ASSERT_TRUE(m_manager->SaveAllProjects(false));
    const char done = 'r';
    ASSERT_EQ(1, write(ready, &done, 1));
    for (;;)
        pause();
}

} // namespace
