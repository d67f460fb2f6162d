/*
 * Runs a real project manager against real files in a temporary folder, covering opening, saving,
 * closing, locking, backups and file dialogs. The user's part is scripted: message boxes end in
 * RecordMessage, which stores them in g_messages and replies from g_answers, while g_savePath and
 * dialogAnswer stand in for chosen paths. Answers therefore have to be queued before the call that
 * asks. The fixture registers the manager, template, storage handler and message functions before
 * a test and removes them afterwards, because much of that state is static. Typically a test gets
 * a closed file from MakeProjectFile, opens it, and compares the trees that Describe returns
 * before and after.
 */
#include "framework/tsProjectManager.h"

#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsLockInfo.h"
#include "framework/tsProject.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
// The wrapper must come before the plain library, whose names it would otherwise clash with.
#include <wx/wxsqlite3.h>

#include <sqlite3.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

using quobe::test::Ascii;
using quobe::test::ReadBytes;
using quobe::test::TempDir;
using quobe::test::WriteBytes;

namespace {

// A document whose content is its text, stored as UTF-8 bytes.
class NoteText : public tsDocument
{
public:
    // The default title matters: wxIMPLEMENT_DYNAMIC_CLASS creates objects through a constructor
    // that can be called without arguments.
    explicit NoteText(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream& stream) override
    {
        // The buffer is kept in a named variable so that the pointer stays valid during the write.
        // The length is passed on its own, so the text may contain null characters.
        const wxScopedCharBuffer bytes = m_text.utf8_str();
        stream.Write(bytes.data(), bytes.length());
        return stream.IsOk();
    }
    // Gathers the whole stream before decoding. A UTF-8 character can straddle two 1024-byte
    // reads, so decoding block by block could split it. FromUTF8 yields an empty string for
    // invalid bytes, and the method still returns true then.
    bool ReadContent(wxInputStream& stream) override
    {
        std::string bytes;
        char buffer[1024];
        while (true) {
            stream.Read(buffer, sizeof buffer);
            // LastRead gives the size of the block just read, which may be below 1024 for the last
            // one. Zero ends the loop, so an empty stream leaves an empty text.
            if (stream.LastRead() == 0)
                break;
            bytes.append(buffer, stream.LastRead());
        }
        m_text = wxString::FromUTF8(bytes.data(), bytes.size());
        return true;
    }

    wxString m_text;

private:
    wxDECLARE_DYNAMIC_CLASS(NoteText);
};

// Supplies the class information behind CLASSINFO(NoteText) in the template and behind the
// wxDynamicCast in Describe.
wxIMPLEMENT_DYNAMIC_CLASS(NoteText, tsDocument);

// One recorded prompt. TestManager::dialogs reuses the type for file dialogs, where caption holds
// the file filter and style is 1 for a new project and 0 for opening one.
struct Message
{
    std::string text;
    std::string caption;
    long style;
};

// These are globals because the message function is a plain function and has no object to keep its
// state in. Entries pile up in the order shown, so a test clears them before the step whose
// messages it counts.
std::vector<Message> g_messages;
// Answers given in turn; wxOK once they run out.
std::deque<int> g_answers;

// The message is stored before an answer is picked, so a prompt is recorded even when no answer
// was queued. With g_answers = {wxNO}, the first prompt gets wxNO and a second one gets wxOK.
int RecordMessage(const wxString& message, const wxString& caption, long style, wxWindow*)
{
    g_messages.push_back({message.utf8_string(), caption.utf8_string(), style});
    if (g_answers.empty())
        return wxOK;
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The path returned by the save dialog. Left empty, as SetUp leaves it, it acts as a cancelled
// dialog.
wxString g_savePath;
wxString AnswerSavePath(const wxString&, const wxString&, const wxString&)
{
    return g_savePath;
}

// The application's manager as far as these operations see it: no windows, a scripted file
// dialog and commands that are recorded instead of run.
class TestManager : public tsProjectManager
{
public:
    wxFrame* GetMainFrame() const override { return nullptr; }

    wxString AskProjectPath(const wxString& title, const wxString& filter, bool forNewProject) override
    {
        dialogs.push_back({title.utf8_string(), filter.utf8_string(), forNewProject ? 1L : 0L});
        // The same answer is given until a test changes it. An empty string means that the user
        // cancelled.
        return dialogAnswer;
    }

    bool ExecuteCommand(const wxString& commandLine) override
    {
        commands.push_back(commandLine);
        // Reports success without running anything, so the tests can inspect the command line
        // itself.
        return true;
    }

    std::vector<Message> dialogs;
    wxString dialogAnswer;
    std::vector<wxString> commands;
};

std::string Text(const wxString& text)
{
    return text.utf8_string();
}

// Titles and texts of the project tree in pre-order, loading content as it goes.
std::vector<std::string> Describe(tsDocument* document, int depth = 0)
{
    // Two spaces of indent per level make the nesting part of the compared text: a folder under
    // the root becomes "  Part one", and a note inside it starts with four spaces. Moving a
    // document to another parent thus changes the result.
    std::string line = std::string(depth * 2, ' ') + Text(document->GetTitle());
    // The cast gives null for the root and for folders, which are described by title alone.
    if (auto* note = wxDynamicCast(document, NoteText)) {
        // Reading replaces m_text, so a note that is already loaded is left alone; otherwise
        // unsaved text could be overwritten by the stored one.
        if (!note->IsLoaded())
            note->LoadContent();
        line += " [" + Text(note->m_text) + "]";
    }
    std::vector<std::string> lines{line};
    // Children follow their parent in their own order, so two trees with the same documents in a
    // different order compare as different.
    for (tsDocument* child : document->GetChildren()) {
        const std::vector<std::string> below = Describe(child, depth + 1);
        lines.insert(lines.end(), below.begin(), below.end());
    }
    return lines;
}

// Every test here starts with an empty temporary folder, a new manager and one visible template
// for the extension "quobe". Lock files, backups and batch mode are switched on by the tests that
// need them.
class ProjectOpeningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The globals outlive a test, so leftovers from an earlier one would distort message
        // counts or answer the wrong question.
        g_messages.clear();
        g_answers.clear();
        g_savePath.clear();
        m_manager = std::make_unique<TestManager>();
        m_manager->SetAppName(wxT("Quobe"));
        // The names "note-text" and "html-folder-document" registered here are the keys that
        // AddNote and MakeProjectFile pass to CreateDocumentOfType. Renaming one means changing
        // both places.
        auto* projectTemplate =
            new tsProjectTemplate(CLASSINFO(tsProject), wxT("Quobe project"), wxT("quobe-project"),
                                  wxT("quobe"), tsProjectTemplate::Visible, nullptr);
        projectTemplate->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(NoteText), nullptr, wxT("Note"),
                                                                    wxT("note-text"), wxT("txt"), true));
        projectTemplate->AddDocumentTemplate(
            new tsDocumentTemplate(CLASSINFO(tsFolderDocument), nullptr, wxT("Folder"),
                                   wxT("html-folder-document"), wxT("folder"), true));
        m_manager->AddProjectTemplate(projectTemplate);
        // The pointer is kept because the handler list is static and not part of the manager;
        // TearDown needs the same pointer to take the handler out again.
        m_handler = new tsProjectSQLStorageHandler(wxT("quobe"));
        tsProjectStorageHandler::AddHandler(m_handler);
        tsProjectManager::SetMessageFunction(RecordMessage);
        tsProjectSQLStorage::SetSavePathFunction(AnswerSavePath);
    }

    // The loop walks a copy of the project list, because closing a project takes it out of the
    // manager's own list.
    void TearDown() override
    {
        // Whatever a test left open goes without questions.
        for (tsProject* project : tsProjectArray(m_manager->GetProjects()))
            project->Close(true);
        // The manager must be gone before the next test: the last test in the program part below
        // expects tsProjectManager::Get() to return null.
        m_manager.reset();
        tsProjectStorageHandler::RemoveHandler(m_handler);
        // Null removes the recorder, so code that runs after this test no longer writes to
        // g_messages.
        tsProjectManager::SetMessageFunction(nullptr);
        tsProjectSQLStorage::SetSavePathFunction(nullptr);
    }

    // Adds a note under the parent and leaves the project modified but unsaved. Tests about
    // closing, saving and discarding build on that state, so a save has to be asked for
    // separately.
    static NoteText* AddNote(tsProject* project, tsDocument* parent, const wxString& title,
                             const wxString& text)
    {
        // The cast is unchecked. It holds because SetUp registered "note-text" with the class
        // information of NoteText.
        auto* note = static_cast<NoteText*>(project->CreateDocumentOfType(wxT("note-text")));
        note->SetTitle(title);
        note->SetProject(project);
        // The text is set directly in memory; it reaches the file when the project is saved.
        note->m_text = text;
        parent->AddChild(note, nullptr);
        EXPECT_TRUE(
            project->GetStorage()->InitialiseNewDocument(tsProjectManager::Get(), project, note, 0, nullptr));
        // The modified flag is set by hand here, and the closing tests depend on it to get their
        // question.
        project->SetModified(true);
        return note;
    }

    // A saved project file at the path with a folder and two notes, closed again.
    std::vector<std::string> MakeProjectFile(const wxString& path)
    {
        // A failed creation is reported and gives an empty tree, so a caller that goes on can test
        // for emptiness, as the first test does.
        tsProject* project = m_manager->CreateNewProject(path, false);
        EXPECT_NE(nullptr, project);
        if (!project)
            return {};
        tsDocument* root = project->GetProjectRoot();
        auto* folder =
            static_cast<tsFolderDocument*>(project->CreateDocumentOfType(wxT("html-folder-document")));
        folder->SetTitle(wxT("Part one"));
        folder->SetProject(project);
        // The folder takes its id from the project directly, whereas the notes go through
        // InitialiseNewDocument in AddNote.
        folder->SetId(project->TakeNextId());
        root->AddChild(folder, nullptr);
        AddNote(project, folder, wxT("Chapter 1"), wxT("It was a dark night."));
        // The title and the text both contain characters outside ASCII, so a loss of encoding on
        // the way to the file and back shows up in the tree comparison. The escape \xe9 ends
        // before the t, which is not a hexadecimal digit.
        AddNote(project, root, wxT("Notes \xe9t\xe9"), wxT("caf\xe9"));
        // Saving comes first so that Close(false) finds nothing unsaved and has no reason to ask.
        // The tree is described while the project is still open, since the root belongs to it.
        EXPECT_TRUE(m_manager->SaveAllProjects(true));
        const std::vector<std::string> tree = Describe(root);
        EXPECT_TRUE(project->Close(false));
        return tree;
    }

    // Lists the file history from index 0, the most recently opened file, to the oldest.
    std::vector<std::string> History()
    {
        std::vector<std::string> entries;
        for (size_t i = 0; i < m_manager->GetFileHistory().GetCount(); ++i)
            entries.push_back(Text(m_manager->GetFileHistory().GetHistoryFile(i)));
        return entries;
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const Message& message : g_messages)
            texts.push_back(message.text);
        return texts;
    }

    // Owned here and released in TearDown rather than by the fixture's destructor, so that the
    // static hooks are removed after the manager is gone.
    std::unique_ptr<TestManager> m_manager;
    tsProjectSQLStorageHandler* m_handler = nullptr;
    TempDir m_dir;
};

TEST_F(ProjectOpeningTest, NewSaveCloseOpenGivesTheSameProject)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    const std::vector<std::string> tree = MakeProjectFile(path);
    ASSERT_FALSE(tree.empty());
    EXPECT_TRUE(m_manager->GetProjects().empty());
    // Creating the project already put the path into the history. Taking it out shows that the
    // later entry comes from OpenProject.
    m_manager->GetFileHistory().RemoveFileFromHistory(0);
    ASSERT_TRUE(History().empty());

    tsProject* project = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(tsProjectArray{project}, m_manager->GetProjects());
    EXPECT_EQ(path, project->GetFilename());
    EXPECT_FALSE(project->IsReadOnly());
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(tree, Describe(project->GetProjectRoot()));
    EXPECT_EQ(std::vector<std::string>{Text(path)}, History());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(g_messages.empty()) << g_messages.front().text;

    EXPECT_TRUE(m_manager->CloseCurrentProject());
    EXPECT_TRUE(m_manager->GetProjects().empty());
    // With nothing open there is nothing to close, and the call says so by returning false.
    EXPECT_FALSE(m_manager->CloseCurrentProject());
}

TEST_F(ProjectOpeningTest, AFileAlreadyOpenIsNotOpenedAgainInAnyLetterCase)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    MakeProjectFile(path);
    tsProject* project = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, project);
    const std::vector<std::string> history = History();

    // The second and third spelling were not written to disk under those names. The refusal comes
    // from comparing the path with the open projects without regard to letter case, also in the
    // extension.
    for (const wxString& again : {path, m_dir.File(wxT("NOVEL.quobe")), m_dir.File(wxT("novel.QUOBE"))}) {
        g_messages.clear();
        EXPECT_EQ(nullptr, m_manager->OpenProject(again, true, false)) << Text(again);
        ASSERT_EQ(1u, g_messages.size());
        EXPECT_EQ("Sorry, this project is already in use.\nPlease choose another project.",
                  g_messages[0].text);
        EXPECT_EQ("Quobe", g_messages[0].caption);
        EXPECT_EQ(wxOK | wxICON_EXCLAMATION, g_messages[0].style);
        // Close-others was set, yet nothing was closed.
        EXPECT_EQ(tsProjectArray{project}, m_manager->GetProjects());
        EXPECT_EQ(project, m_manager->FindOpenProject(again));
    }
    // Three refused attempts leave the history in the same order and length.
    EXPECT_EQ(history, History());
    EXPECT_EQ(nullptr, m_manager->FindOpenProject(m_dir.File(wxT("Other.quobe"))));
}

TEST_F(ProjectOpeningTest, MissingAndDamagedFilesAreReportedAndLeaveNothingOpen)
{
    const wxString good = m_dir.File(wxT("Good.quobe"));
    MakeProjectFile(good);
    const std::vector<unsigned char> goodBytes = ReadBytes(good);
    // Protects the iterator arithmetic below, which takes the first 1024 and the first 100 bytes,
    // and makes sure both really cut the file short.
    ASSERT_GT(goodBytes.size(), 4096u);

    // A file whose index row was replaced by bytes no reader understands.
    const wxString newer = m_dir.File(wxT("Newer.quobe"));
    ASSERT_TRUE(WriteBytes(newer, goodBytes));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(newer.utf8_str(), &db));
        // SQLite also returns SQLITE_OK when an update matches no row. The case therefore depends
        // on the storage keeping a row with the Id 'index'; if that name changes, the file would
        // stay readable.
        ASSERT_EQ(SQLITE_OK,
                  sqlite3_exec(db, "UPDATE ProjectIndex SET Data = x'0102030405' WHERE Id = 'index';",
                               nullptr, nullptr, nullptr));
        // Closed before the manager opens the file, so that this connection holds nothing on it.
        sqlite3_close(db);
    }

    const std::string corrupt = ".\nIt may be corrupt.";
    const std::string newerVersion = ".\nIt may have been created by a newer version of the application.";
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes; // none: the file is missing
        // False leaves the path as it is: "Missing" has no file, and "Newer" was prepared above
        // and must not be overwritten with its empty byte list. "Empty" also has no bytes but is
        // written, which gives a file of length zero.
        bool write;
        std::string ending;
    };
    const std::vector<Case> cases = {
        {"Missing", {}, false, corrupt},
        {"Empty", {}, true, corrupt},
        {"NotADatabase", Ascii("This is a text file, not a project.\n"), true, corrupt},
        {"Truncated", std::vector<unsigned char>(goodBytes.begin(), goodBytes.begin() + 1024), true, corrupt},
        {"HeaderOnly", std::vector<unsigned char>(goodBytes.begin(), goodBytes.begin() + 100), true, corrupt},
        {"Newer", {}, false, newerVersion},
    };
    for (const Case& test : cases) {
        // Adds the case name to failures inside the loop, which would otherwise look alike.
        SCOPED_TRACE(test.name);
        const wxString path =
            std::string(test.name) == "Newer" ? newer : m_dir.File(wxString(test.name) + wxT(".quobe"));
        if (test.write) {
            ASSERT_TRUE(WriteBytes(path, test.bytes));
        }
        g_messages.clear();
        // Taken anew in each round, just before the attempt, to show that a failed open adds no
        // entry.
        const std::vector<std::string> history = History();

        EXPECT_EQ(nullptr, m_manager->OpenProject(path, false, false));
        // One message, and it names the file.
        ASSERT_EQ(1u, g_messages.size());
        const Message& last = g_messages.back();
        EXPECT_EQ("Sorry, unable to open project " + Text(path) + test.ending, last.text);
        EXPECT_EQ("Quobe", last.caption);
        EXPECT_EQ(wxOK | wxICON_EXCLAMATION, last.style);
        EXPECT_TRUE(m_manager->GetProjects().empty());
        EXPECT_EQ(history, History());
        EXPECT_FALSE(wxFileExists(path + wxT(".lock")));
        // A failed open leaves the file as it found it.
        if (test.write) {
            EXPECT_EQ(test.bytes, ReadBytes(path));
        }
    }

    // The manager is as usable as before.
    g_messages.clear();
    ASSERT_NE(nullptr, m_manager->OpenProject(good, false, false));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(goodBytes.size(), ReadBytes(good).size());
}

TEST_F(ProjectOpeningTest, BatchModeReportsAFailedOpenInTheLogOnly)
{
    // Takes the recorder away, so that it is batch mode and not the test's hook that keeps the
    // failure from becoming a dialog.
    tsProjectManager::SetMessageFunction(nullptr);
    m_manager->SetBatchMode(true);
    // Suppresses log output until the end of the test, as the failure is expected.
    wxLogNull quiet;
    EXPECT_EQ(nullptr, m_manager->OpenProject(m_dir.File(wxT("Gone.quobe")), true, false));
    EXPECT_TRUE(m_manager->GetProjects().empty());
    EXPECT_TRUE(History().empty());
}

TEST_F(ProjectOpeningTest, UnrecognisedFilesAreRefusedWithTheirOwnMessages)
{
    const wxString text = m_dir.File(wxT("notes.txt"));
    ASSERT_TRUE(WriteBytes(text, Ascii("hello")));

    EXPECT_EQ(nullptr, m_manager->CreateProjectForFile(text));
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("Sorry, this is an unrecognised project type.", g_messages[0].text);
    // This caption and this style are the defaults of wxMessageBox, unlike the other refusals,
    // which use the application name and an exclamation icon.
    EXPECT_EQ("Message", g_messages[0].caption);
    EXPECT_EQ(wxOK | wxCENTRE, g_messages[0].style);

    g_messages.clear();
    EXPECT_EQ(nullptr, m_manager->OpenProject(text, false, false));
    EXPECT_EQ(std::vector<std::string>{"Sorry, this is an unrecognised project type."}, MessageTexts());
    EXPECT_TRUE(m_manager->GetProjects().empty());

    // A project file in a folder that does not exist cannot be made.
    g_messages.clear();
    const wxString nowhere = m_dir.File(wxT("no such folder/New.quobe"));
    {
        // The inner block limits the silence to this one call, so later log output is seen again.
        wxLogNull quiet;
        EXPECT_EQ(nullptr, m_manager->CreateNewProject(nowhere, false));
    }
    // Other messages may precede the report, so the last one is examined. The assertion also keeps
    // back() from being called on an empty vector.
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ("Sorry, could not create project " + Text(nowhere) + ".\n\nThe file may already be in use.",
              g_messages.back().text);
    EXPECT_EQ(wxOK | wxICON_INFORMATION, g_messages.back().style);
    EXPECT_TRUE(m_manager->GetProjects().empty());
}

TEST_F(ProjectOpeningTest, ProjectsMadeForAFileHaveTheTemplateAndTheStorageOfItsExtension)
{
    // The template is registered for "quobe" in lower case, so this also checks that the extension
    // is matched without regard to case.
    tsProject* project = m_manager->CreateProjectForFile(m_dir.File(wxT("Upper.QUOBE")));
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(m_manager->FindProjectTemplateByName(wxT("quobe-project")), project->GetProjectTemplate());
    EXPECT_NE(nullptr, wxDynamicCast(project->GetStorage(), tsProjectSQLStorage));
    EXPECT_NE(nullptr, project->GetProjectRoot());
    EXPECT_FALSE(m_manager->IsProjectListed(project));
    // The project is not in the manager's list, so TearDown would not reach it, and the test has
    // to delete it itself.
    delete project;
}

TEST_F(ProjectOpeningTest, TheFileHistoryKeepsTheNineMostRecentlyOpenedFiles)
{
    std::vector<wxString> paths;
    // Eleven files are two more than the history holds. After Book0 to Book10 are opened in turn,
    // Book0 and Book1 have dropped out, and the list runs from Book10 down to Book2.
    for (int i = 0; i < 11; ++i) {
        paths.push_back(m_dir.File(wxString::Format(wxT("Book%d.quobe"), i)));
        MakeProjectFile(paths.back());
    }
    for (const wxString& path : paths)
        ASSERT_NE(nullptr, m_manager->OpenProject(path, true, false));
    // Opening with close-others leaves only the last one open.
    EXPECT_EQ(1u, m_manager->GetProjects().size());
    std::vector<std::string> expected;
    for (int i = 10; i >= 2; --i)
        expected.push_back(Text(paths[i]));
    EXPECT_EQ(expected, History());

    // Opening an entry again moves it to the front instead of adding it twice.
    ASSERT_NE(nullptr, m_manager->OpenProject(paths[5], true, false));
    // Index 5 of the list 10, 9, 8, 7, 6, 5, 4, 3, 2 is Book5. It is erased before the insertion
    // at the front, which would move it to index 6. The result is 5, 10, 9, 8, 7, 6, 4, 3, 2.
    expected.erase(expected.begin() + 5);
    expected.insert(expected.begin(), Text(paths[5]));
    EXPECT_EQ(expected, History());

    ASSERT_TRUE(m_manager->CloseAllProjects());
    EXPECT_TRUE(m_manager->OpenMostRecentProject());
    // Book5 comes back and not Book10, so the reordering above is what decides which file is the
    // most recent.
    EXPECT_EQ(paths[5], m_manager->GetProjects().at(0)->GetFilename());

    // A most recent entry whose file went away opens nothing.
    ASSERT_TRUE(m_manager->CloseAllProjects());
    ASSERT_TRUE(wxRemoveFile(paths[5]));
    EXPECT_FALSE(m_manager->OpenMostRecentProject());
    EXPECT_TRUE(m_manager->GetProjects().empty());
}

TEST_F(ProjectOpeningTest, SaveAsMovesTheOpenProjectToTheNewFile)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    const std::vector<std::string> tree = MakeProjectFile(path);
    tsProject* project = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, project);
    AddNote(project, project->GetProjectRoot(), wxT("Epilogue"), wxT("The end."));
    // Described before saving, with the unsaved Epilogue in it. The reopened copy has to match
    // this and not the tree that the old file holds.
    const std::vector<std::string> edited = Describe(project->GetProjectRoot());

    // Cancelling the file dialog changes nothing.
    EXPECT_FALSE(m_manager->SaveCurrentProjectAs());
    EXPECT_EQ(path, project->GetFilename());

    const wxString copy = m_dir.File(wxT("Novel copy.quobe"));
    // From here on the save dialog has an answer; until now the empty path stood for a cancelled
    // one.
    g_savePath = copy;
    ASSERT_TRUE(m_manager->SaveCurrentProjectAs());
    EXPECT_EQ(copy, project->GetFilename());
    EXPECT_EQ(project, m_manager->FindOpenProject(copy));
    // The same project object now goes by the new path, and the old one counts as unused, which
    // allows it to be opened again below.
    EXPECT_EQ(nullptr, m_manager->FindOpenProject(path));
    EXPECT_EQ(Text(copy), History().at(0));
    ASSERT_TRUE(m_manager->CloseAllProjects());

    tsProject* reopened = m_manager->OpenProject(copy, false, false);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(edited, Describe(reopened->GetProjectRoot()));
    // The old file is still there, now opened beside the copy.
    tsProject* original = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, original);
    EXPECT_EQ(2u, m_manager->GetProjects().size());
    // g_savePath is still set, so this refusal cannot come from a cancelled dialog. With two
    // projects open and no document chosen there is no current project to save.
    EXPECT_FALSE(m_manager->SaveCurrentProjectAs()) << "two projects open and no document chosen";
}

TEST_F(ProjectOpeningTest, ClosingWithUnsavedChangesAsksAndFollowsTheAnswer)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    const std::vector<std::string> saved = MakeProjectFile(path);
    // Here answer is the reply to the question, closes tells whether the project goes away, and
    // keepsEdit whether the Epilogue is expected to survive. The last is not compared on disk for
    // Cancel.
    struct Case
    {
        const char* name;
        int answer;
        bool closes;
        bool keepsEdit;
    };
    for (const Case& test : {Case{"Yes", wxYES, true, true}, Case{"No", wxNO, true, false},
                             Case{"Cancel", wxCANCEL, false, true}}) {
        SCOPED_TRACE(test.name);
        const wxString file = m_dir.File(wxString(test.name) + wxT(".quobe"));
        // A separate copy per case keeps the save made under "Yes" from changing the starting
        // point of "No" and "Cancel".
        ASSERT_TRUE(wxCopyFile(path, file));
        tsProject* project = m_manager->OpenProject(file, false, false);
        ASSERT_NE(nullptr, project);
        AddNote(project, project->GetProjectRoot(), wxT("Epilogue"), wxT("The end."));
        const std::vector<std::string> edited = Describe(project->GetProjectRoot());
        ASSERT_TRUE(project->IsModified());

        g_messages.clear();
        // One answer is queued for the one question expected. A second question would get wxOK and
        // fail the count below.
        g_answers = {test.answer};
        EXPECT_EQ(test.closes, m_manager->CloseCurrentProject());
        ASSERT_EQ(1u, g_messages.size());
        EXPECT_EQ("Do you want to save changes to " + Text(file) + "?", g_messages[0].text);
        EXPECT_EQ(wxYES_NO | wxCANCEL | wxICON_QUESTION, g_messages[0].style);
        if (!test.closes) {
            EXPECT_EQ(tsProjectArray{project}, m_manager->GetProjects());
            EXPECT_TRUE(project->IsModified());
            EXPECT_EQ(edited, Describe(project->GetProjectRoot()));
            // The forced close discards the edit without a question, so that the reopening below
            // meets no open project.
            ASSERT_TRUE(project->Close(true));
        }
        EXPECT_TRUE(m_manager->GetProjects().empty());

        tsProject* reopened = m_manager->OpenProject(file, false, false);
        ASSERT_NE(nullptr, reopened);
        // Yes must give the edited tree and No the saved one. After Cancel the project was closed
        // by force, so its file content is not compared.
        if (test.closes) {
            EXPECT_EQ(test.keepsEdit ? edited : saved, Describe(reopened->GetProjectRoot()));
        }
        ASSERT_TRUE(m_manager->CloseAllProjects());
    }
}

TEST_F(ProjectOpeningTest, CloseAllStopsAtTheFirstProjectThatRefuses)
{
    // Collected in opening order, which is also the order in which CloseAllProjects works through
    // them.
    std::vector<tsProject*> projects;
    for (const wxChar* name : {wxT("One.quobe"), wxT("Two.quobe"), wxT("Three.quobe")}) {
        MakeProjectFile(m_dir.File(name));
        projects.push_back(m_manager->OpenProject(m_dir.File(name), false, false));
        ASSERT_NE(nullptr, projects.back());
    }
    // Only the second project has changes, so it is the one that asks.
    AddNote(projects[1], projects[1]->GetProjectRoot(), wxT("Unsaved"), wxT("x"));
    // The document is handed to the manager and not deleted here. It serves as a marker: it stays
    // on the clipboard while closing is refused and is gone once everything has closed.
    auto* clip = new NoteText(wxT("On the clipboard"));
    m_manager->SetClipboardDocument(clip, nullptr);

    g_answers = {wxCANCEL};
    EXPECT_FALSE(m_manager->CloseAllProjects());
    // One is closed before Two refuses, and Three is not reached, so Two and Three remain. The
    // extra parentheses are needed because the comma inside the braces would otherwise split the
    // macro's arguments.
    EXPECT_EQ((tsProjectArray{projects[1], projects[2]}), m_manager->GetProjects());
    EXPECT_EQ(clip, m_manager->GetClipboardDocument());
    // The earlier answer was used up, so another is queued. The second attempt starts with Two,
    // which is still modified, and stops there again.
    g_answers = {wxCANCEL};
    EXPECT_FALSE(m_manager->CloseAllProjects());

    g_answers = {wxNO};
    EXPECT_TRUE(m_manager->CloseAllProjects());
    EXPECT_TRUE(m_manager->GetProjects().empty());
    EXPECT_EQ(nullptr, m_manager->GetClipboardDocument());
}

// Closing to make room for another project saves changes without asking, unlike
// CloseCurrentProject, which puts the question to the user.
TEST_F(ProjectOpeningTest, OpeningWithCloseOthersSavesThemFirst)
{
    const wxString first = m_dir.File(wxT("First.quobe"));
    const wxString second = m_dir.File(wxT("Second.quobe"));
    MakeProjectFile(first);
    MakeProjectFile(second);
    tsProject* project = m_manager->OpenProject(first, false, false);
    ASSERT_NE(nullptr, project);
    AddNote(project, project->GetProjectRoot(), wxT("Saved on the way"), wxT("kept"));
    const std::vector<std::string> edited = Describe(project->GetProjectRoot());

    tsProject* other = m_manager->OpenProject(second, true, false);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(tsProjectArray{other}, m_manager->GetProjects());
    // No answer was queued either: had a question come up, it would be recorded here.
    EXPECT_TRUE(g_messages.empty()) << g_messages.front().text;

    ASSERT_TRUE(m_manager->CloseAllProjects());
    tsProject* again = m_manager->OpenProject(first, false, false);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(edited, Describe(again->GetProjectRoot()));
}

TEST_F(ProjectOpeningTest, AReadOnlyProjectIsNeitherSavedNorAskedAbout)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    const std::vector<std::string> saved = MakeProjectFile(path);
    // Lock files are switched on to show that a read-only project takes none even then.
    m_manager->SetUseLockFiles(true);
    tsProject* project = m_manager->OpenProject(path, false, true);
    ASSERT_NE(nullptr, project);
    EXPECT_TRUE(project->IsReadOnly());
    EXPECT_FALSE(tsLockInfo::LockFileExists(path, wxT("lock")));

    // AddNote marks the project as modified, so without the read-only state the close below would
    // have a reason to ask.
    AddNote(project, project->GetProjectRoot(), wxT("Scribble"), wxT("not kept"));
    // Success here does not mean that anything was written. The tree read back at the end proves
    // that the file kept its old content.
    EXPECT_TRUE(m_manager->SaveAllProjects(true));
    EXPECT_TRUE(m_manager->CloseCurrentProject());
    EXPECT_TRUE(g_messages.empty()) << g_messages.front().text;

    m_manager->SetUseLockFiles(false);
    tsProject* reopened = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ(saved, Describe(reopened->GetProjectRoot()));
}

TEST_F(ProjectOpeningTest, AnOpenProjectHoldsItsLockUntilItCloses)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    MakeProjectFile(path);
    m_manager->SetUseLockFiles(true);
    tsProject* project = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, project);
    tsLockInfo lock;
    ASSERT_TRUE(lock.ReadLockFile(path, wxT("lock")));
    // Comparing session ids shows that the lock on disk is the one this project recorded for
    // itself.
    EXPECT_EQ(project->GetLockRecord().m_sessionId, lock.m_sessionId);
    EXPECT_TRUE(m_manager->CloseCurrentProject());
    EXPECT_FALSE(tsLockInfo::LockFileExists(path, wxT("lock")));
}

TEST_F(ProjectOpeningTest, AProjectLockedByAnotherSessionNamesItsHolder)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    const std::vector<std::string> saved = MakeProjectFile(path);
    m_manager->SetUseLockFiles(true);
    // A made-up lock from another session. Its details differ from one another, so the message can
    // be checked for having put them in the right lines.
    tsLockInfo other;
    other.m_sessionId = wxT("0f8fad5b-d9cb-469f-a165-70867728950e");
    other.m_userName = wxT("Ada");
    other.m_systemUserName = wxT("ada");
    other.m_hostName = wxT("typewriter");
    other.m_os = wxT("Linux 6.1.0");
    other.m_time = wxT("Mon 2 Jun 2025 09:30:00");
    ASSERT_TRUE(other.WriteLockFile(path, wxT("lock")));
    const wxString lockPath = tsLockInfo::GetLockFilePath(path, wxT("lock"));
    // A copy of the lock's bytes, used to show that neither a refused open nor a read-only one
    // touches another session's lock.
    const std::vector<unsigned char> lockBytes = ReadBytes(lockPath);
    const std::vector<std::string> history = History();

    // No and Cancel have the same effect: no project, no history entry and an unchanged lock.
    for (int answer : {wxNO, wxCANCEL}) {
        g_messages.clear();
        g_answers = {answer};
        EXPECT_EQ(nullptr, m_manager->OpenProject(path, false, false));
        ASSERT_EQ(1u, g_messages.size());
        const std::string& text = g_messages[0].text;
        // A position of 0 means that the message begins with this text, whereas the lines below
        // may stand anywhere after it.
        EXPECT_EQ(0u, text.find("This file is currently locked.\n\nFile: " + Text(path) + "\n")) << text;
        // The line breaks at both ends force a match of whole lines, so "User: Ada" cannot be
        // satisfied by part of a longer line.
        for (const char* line : {"\nUser: Ada\n", "\nSystem user: ada\n", "\nHost: typewriter\n",
                                 "\nOpened at: Mon 2 Jun 2025 09:30:00\n"})
            EXPECT_NE(std::string::npos, text.find(line)) << line;
        EXPECT_EQ("Quobe", g_messages[0].caption);
        EXPECT_TRUE(m_manager->GetProjects().empty());
        EXPECT_EQ(history, History());
        EXPECT_EQ(lockBytes, ReadBytes(lockPath));
    }

    // Breaking the lock opens the project under a lock of this session's.
    g_answers = {wxYES};
    tsProject* project = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(saved, Describe(project->GetProjectRoot()));
    tsLockInfo now;
    ASSERT_TRUE(now.ReadLockFile(path, wxT("lock")));
    EXPECT_NE(other.m_sessionId, now.m_sessionId);
    EXPECT_EQ(project->GetLockRecord().m_sessionId, now.m_sessionId);

    // Opening it read-only needs no lock and asks nothing.
    ASSERT_TRUE(m_manager->CloseAllProjects());
    // Breaking the lock and closing the project removed the lock file, so the foreign one is
    // written again. It comes from the same record, which is why the earlier bytes still serve for
    // comparison.
    ASSERT_TRUE(other.WriteLockFile(path, wxT("lock")));
    g_messages.clear();
    ASSERT_NE(nullptr, m_manager->OpenProject(path, false, true));
    EXPECT_TRUE(g_messages.empty());
    ASSERT_TRUE(m_manager->CloseAllProjects());
    EXPECT_EQ(lockBytes, ReadBytes(lockPath));
}

TEST_F(ProjectOpeningTest, AFileThatWillNotOpenMayBeRecoveredFromItsBackup)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    const std::vector<std::string> saved = MakeProjectFile(path);
    m_manager->SetBackupOnOpen(true);
    // The backup is made by opening the file, not by saving it, so one open is enough to get it.
    ASSERT_NE(nullptr, m_manager->OpenProject(path, false, false));
    const wxString backup = m_manager->GetBackupFilename(path);
    // The name is the project's own with "bak" added to the extension: Novel.quobe becomes
    // Novel.quobebak.
    EXPECT_EQ(m_dir.File(wxT("Novel.quobebak")), backup);
    EXPECT_TRUE(wxFileExists(backup));
    ASSERT_TRUE(m_manager->CloseAllProjects());
    ASSERT_TRUE(wxRemoveFile(path));
    // Clears the entry left by creating and opening the file, so that the empty history checked at
    // the end is the result of the recovery.
    m_manager->GetFileHistory().RemoveFileFromHistory(0);
    const std::vector<unsigned char> backupBytes = ReadBytes(backup);

    // Declined: the usual report, and the backup is left as it was.
    g_messages.clear();
    g_answers = {wxNO};
    EXPECT_EQ(nullptr, m_manager->OpenProject(path, false, false));
    // The first message is the offer of recovery, answered with wxNO. The second is the failure
    // report, which gets wxOK because the queue is empty.
    ASSERT_EQ(2u, g_messages.size());
    EXPECT_EQ("Project Recovery", g_messages[0].caption);
    EXPECT_EQ("Sorry, unable to open project " + Text(path) + ".\nIt may be corrupt.", g_messages[1].text);
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(backupBytes, ReadBytes(backup));

    // Accepted: the project comes from the backup, without entering the history or being backed
    // up again on this open.
    g_messages.clear();
    g_answers = {wxYES};
    tsProject* project = m_manager->OpenProject(path, false, false);
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(saved, Describe(project->GetProjectRoot()));
    // Only the recovery question appeared; accepting it leaves no failure to report.
    EXPECT_EQ(1u, g_messages.size());
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(backupBytes, ReadBytes(backup));
}

TEST_F(ProjectOpeningTest, RememberedProjectsThatStillExistAreReopened)
{
    // Nothing has been remembered yet, and reopening reports that no project was opened.
    EXPECT_FALSE(m_manager->ReopenRememberedProjects());

    const std::vector<wxString> paths = {m_dir.File(wxT("A.quobe")), m_dir.File(wxT("B.quobe")),
                                         m_dir.File(wxT("C.quobe"))};
    for (const wxString& path : paths) {
        MakeProjectFile(path);
        ASSERT_NE(nullptr, m_manager->OpenProject(path, false, false));
    }
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RememberOpenProjects();
    // Built in opening order, since the comparison of the two arrays depends on it.
    wxArrayString remembered;
    for (const wxString& path : paths)
        remembered.Add(path);
    EXPECT_EQ(remembered, m_manager->GetRememberedProjects());
    ASSERT_TRUE(m_manager->CloseAllProjects());

    // The file of the middle project is removed. A and C still open in their old order, the result
    // is true, and B is passed over without a message.
    ASSERT_TRUE(wxRemoveFile(paths[1]));
    EXPECT_TRUE(m_manager->ReopenRememberedProjects());
    ASSERT_EQ(2u, m_manager->GetProjects().size());
    EXPECT_EQ(paths[0], m_manager->GetProjects()[0]->GetFilename());
    EXPECT_EQ(paths[2], m_manager->GetProjects()[1]->GetFilename());
    EXPECT_TRUE(g_messages.empty()) << g_messages.front().text;
}

TEST_F(ProjectOpeningTest, FileDialogsOpenAndCreateOnlyRecognisedUnusedFiles)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    MakeProjectFile(path);

    // An empty answer acts as Cancel: the dialog was shown once, and no project comes back.
    m_manager->dialogAnswer = wxString();
    EXPECT_EQ(nullptr, m_manager->OpenProjectWithDialog(true));
    ASSERT_EQ(1u, m_manager->dialogs.size());
    EXPECT_EQ("Open Project File", m_manager->dialogs[0].text);
    // The filter is put together from the template's description "Quobe project" and its extension
    // "quobe", both given in SetUp.
    EXPECT_EQ("Quobe project files (*.quobe)|*.quobe", m_manager->dialogs[0].caption);
    EXPECT_EQ(0, m_manager->dialogs[0].style);

    m_manager->dialogAnswer = path;
    tsProject* project = m_manager->OpenProjectWithDialog(true);
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(path, project->GetFilename());

    struct Case
    {
        const char* name;
        bool forNew;
        wxString answer;
        std::string message;
    };
    // The same two paths are tried for opening and for creating. For the one in use the texts
    // differ at the end, "another project" against "another project name"; for the unknown
    // extension they are the same.
    const std::vector<Case> refused = {
        {"open in use", false, path,
         "Sorry, this project is already in use.\nPlease choose another project."},
        {"new in use", true, path,
         "Sorry, this project is already in use.\nPlease choose another project name."},
        {"open unknown", false, m_dir.File(wxT("notes.txt")), "Sorry, this extension is not recognised."},
        {"new unknown", true, m_dir.File(wxT("notes.txt")), "Sorry, this extension is not recognised."},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.name);
        g_messages.clear();
        m_manager->dialogAnswer = test.answer;
        if (test.forNew)
            EXPECT_FALSE(m_manager->NewProjectWithDialog());
        else
            EXPECT_EQ(nullptr, m_manager->OpenProjectWithDialog(false));
        EXPECT_EQ(std::vector<std::string>{test.message}, MessageTexts());
        // The expectation before it does not stop the test, so at() is used: on an empty list it
        // throws, where plain indexing would be undefined.
        EXPECT_EQ(wxOK | wxICON_EXCLAMATION, g_messages.at(0).style);
        // A refused choice leaves the project that was already open in place.
        EXPECT_EQ(tsProjectArray{project}, m_manager->GetProjects());
    }

    // Emptied so that index 0 below is the dialog for the new project and not one from the steps
    // above.
    m_manager->dialogs.clear();
    const wxString fresh = m_dir.File(wxT("Fresh.quobe"));
    m_manager->dialogAnswer = fresh;
    g_messages.clear();
    EXPECT_TRUE(m_manager->NewProjectWithDialog());
    ASSERT_EQ(1u, m_manager->dialogs.size());
    EXPECT_EQ("New Project File", m_manager->dialogs[0].text);
    EXPECT_EQ(1, m_manager->dialogs[0].style);
    // A new project closes the others.
    ASSERT_EQ(1u, m_manager->GetProjects().size());
    EXPECT_EQ(fresh, m_manager->GetProjects()[0]->GetFilename());
    EXPECT_TRUE(wxFileExists(fresh));
}

TEST_F(ProjectOpeningTest, FileDialogsNeedATemplateThatOffersItself)
{
    // Takes away the visible template from SetUp, so that the hidden one is the single candidate.
    m_manager->DeleteTemplates();
    // The flags are 0 instead of Visible, which keeps the template out of the file dialogs
    // although its extension is the same.
    auto* hidden = new tsProjectTemplate(CLASSINFO(tsProject), wxT("Hidden"), wxT("hidden-project"),
                                         wxT("quobe"), 0, nullptr);
    m_manager->AddProjectTemplate(hidden);
    // A usable path is supplied, so the refusals cannot be mistaken for a cancelled dialog. The
    // dialog is in fact not shown at all.
    m_manager->dialogAnswer = m_dir.File(wxT("Novel.quobe"));
    EXPECT_EQ(nullptr, m_manager->OpenProjectWithDialog(true));
    EXPECT_FALSE(m_manager->NewProjectWithDialog());
    EXPECT_TRUE(m_manager->dialogs.empty());
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ProjectOpeningTest, TheProjectFolderIsShownAsOneArgumentWhateverItsName)
{
    // Without an open project there is no folder to show, and no command is issued.
    EXPECT_FALSE(m_manager->ShowProjectFolder());
    EXPECT_TRUE(m_manager->commands.empty());

    // The name holds spaces, both kinds of quote, a dollar sign and a semicolon, which a shell
    // would treat specially if they were not quoted.
    const wxString folder = m_dir.File(wxT("Tom's \"best\" $HOME; books"));
    ASSERT_TRUE(wxMkdir(folder));
    const wxString path = folder + wxFILE_SEP_PATH + wxT("Novel.quobe");
    MakeProjectFile(path);
    ASSERT_NE(nullptr, m_manager->OpenProject(path, false, false));

    EXPECT_TRUE(m_manager->ShowProjectFolder());
    ASSERT_EQ(1u, m_manager->commands.size());
    // Splits the recorded command by Unix rules. Exactly two arguments must result, the second
    // equal to the folder name character by character; poor quoting would give more pieces or
    // altered text.
    const wxArrayString arguments =
        wxCmdLineParser::ConvertStringToArgs(m_manager->commands[0], wxCMD_LINE_SPLIT_UNIX);
    ASSERT_EQ(2u, arguments.size());
    EXPECT_EQ(wxT("xdg-open"), arguments[0]);
    EXPECT_EQ(folder, arguments[1]);
}

TEST_F(ProjectOpeningTest, ProjectInformationNamesTheProjectAndItsFile)
{
    EXPECT_FALSE(m_manager->ShowProjectInfo());
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    MakeProjectFile(path);
    ASSERT_NE(nullptr, m_manager->OpenProject(path, false, false));
    EXPECT_TRUE(m_manager->ShowProjectInfo());
    ASSERT_EQ(1u, g_messages.size());
    // The name shown is the file name without its extension, as the test gives the project no
    // title of its own.
    EXPECT_EQ("Project name: Novel\nFilename: " + Text(path), g_messages[0].text);
    EXPECT_EQ("Project Properties", g_messages[0].caption);
}

TEST_F(ProjectOpeningTest, SaveProblemPromptsAnswerRetryCancelOrContinue)
{
    struct Case
    {
        int reply;
        int answer;
    };
    // The prompts translate replies into their own codes: Yes gives 1 to try again, Cancel gives
    // 2, and No gives 3 to continue without saving.
    for (const Case& test : {Case{wxYES, 1}, Case{wxCANCEL, 2}, Case{wxNO, 3}}) {
        g_messages.clear();
        // Two replies are queued because the project prompt and the document prompt take one each.
        g_answers = {test.reply, test.reply};
        EXPECT_EQ(test.answer, m_manager->PromptProjectSaveProblem(nullptr, wxT("/books/Novel.quobe")));
        EXPECT_EQ(test.answer, m_manager->PromptDocumentSaveProblem(nullptr, wxT("/books/chapter.txt")));
        ASSERT_EQ(2u, g_messages.size());
        EXPECT_EQ("Could not save /books/Novel.quobe.\nReturn (Yes), continue anyway (No), or cancel this "
                  "operation (Cancel)?",
                  g_messages[0].text);
        EXPECT_EQ("Saving Problem", g_messages[1].caption);
        EXPECT_EQ(wxYES_NO | wxCANCEL | wxICON_QUESTION, g_messages[1].style);
    }
}

TEST_F(ProjectOpeningTest, AProjectOpenedBesideTheOthersOpensOnce)
{
    const wxString path = m_dir.File(wxT("Novel.quobe"));
    MakeProjectFile(path);
    EXPECT_NE(nullptr, m_manager->OpenProject(path, false, false));
    ASSERT_EQ(1u, m_manager->GetProjects().size());
    // Creating and opening both touched the history, yet the path is listed once.
    EXPECT_EQ(std::vector<std::string>{Text(path)}, History());
    // Both refusals, for a file in use and for one that does not exist, leave the open project
    // alone.
    EXPECT_EQ(nullptr, m_manager->OpenProject(path, false, false));
    EXPECT_EQ(nullptr, m_manager->OpenProject(m_dir.File(wxT("Gone.quobe")), false, false));
    EXPECT_EQ(1u, m_manager->GetProjects().size());
}

// Prompts and captions also come up in programs without a manager.
TEST(ProjectManagerWithoutInstance, PromptsGoToTheMessageBoxAndTheNameIsTheApplications)
{
    // Holds only if no manager has survived an earlier test, which is what the reset in TearDown
    // provides. Otherwise the prompt below would not be tested without one.
    ASSERT_EQ(nullptr, tsProjectManager::Get());
    // This test does not use the fixture, so it has to clear the globals and install the recorder
    // on its own.
    g_messages.clear();
    g_answers = {wxNO};
    tsProjectManager::SetMessageFunction(RecordMessage);
    EXPECT_EQ(wxNO, tsProjectManager::Prompt(wxT("Save?"), wxT("Quobe"), wxYES_NO, nullptr));
    // Removed before the assertions, since a failed ASSERT leaves the test at once and would leave
    // the recorder installed.
    tsProjectManager::SetMessageFunction(nullptr);
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ("Save?", g_messages[0].text);
    // Needs a running application object, as wxTheApp is dereferenced. Without a manager the name
    // comes from there.
    EXPECT_EQ(wxTheApp->GetAppDisplayName(), tsProjectManager::AppDisplayName());
}

} // namespace
