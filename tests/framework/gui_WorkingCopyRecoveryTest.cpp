// Working copies that a session left behind, offered back at the next start.
#include "framework/tsProjectManager.h"

#include "ProjectTestSupport.h"
#include "framework/tsAutoSaveRegistry.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsLockInfo.h"
#include "framework/tsProject.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/wxsqlite3.h>

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace quobe::test;

namespace {

// A document with stored content, so that it has a row of its own in the project file.
class LeftNote : public tsDocument
{
public:
    // The default title also gives the class a constructor without arguments, which wxWidgets
    // needs to create it from its class information.
    explicit LeftNote(const wxString& title = wxString()) : tsDocument(title) {}

    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    // The content itself does not matter. ReadContent ignores it, and the tests tell files apart
    // by the stored title.
    bool WriteContent(wxOutputStream& stream) override
    {
        stream.Write("text", 4);
        return stream.IsOk();
    }
    bool ReadContent(wxInputStream&) override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(LeftNote);
};

wxIMPLEMENT_DYNAMIC_CLASS(LeftNote, tsDocument);

// One request for a save path, kept so that a test can check what the user would have been
// offered.
struct SaveDialog
{
    wxString title;
    wxString path;
    wxString filter;
};
std::vector<SaveDialog> g_dialogs;
wxString g_chosenPath;

// Stands in for the file dialog. It answers with g_chosenPath, which SetUp clears, so a test that
// sets nothing behaves like a user who cancels. It works on globals because it is installed as a
// plain function.
wxString AnswerSaveDialog(const wxString& title, const wxString& path, const wxString& filter)
{
    g_dialogs.push_back({title, path, filter});
    return g_chosenPath;
}

// The project's one stored title, read without the program.
wxString StoredTitle(const wxString& path)
{
    wxSQLite3Database database;
    // Opened read-only so that looking at a file cannot change it.
    database.Open(path, wxEmptyString, WXSQLITE_OPEN_READONLY);
    wxSQLite3ResultSet rows = database.ExecuteQuery("SELECT Title FROM ProjectObjects WHERE Title LIKE 'Note %';");
    // Without a matching row the result is empty, which no test expects, so a missing title shows
    // up as a failure.
    const wxString title = rows.NextRow() ? rows.GetString(0) : wxString();
    // An unfinished statement would keep the database from closing, so the result set goes first.
    rows.Finalize();
    database.Close();
    return title;
}

// Changes the title directly in the file. The new one has to begin with "Note " or StoredTitle no
// longer finds the row, and it must hold no single quote because it is put straight into the
// statement.
void SetStoredTitle(const wxString& path, const wxString& title)
{
    wxSQLite3Database database;
    database.Open(path);
    database.ExecuteUpdate("UPDATE ProjectObjects SET Title = '" + title + "' WHERE Title LIKE 'Note %';");
    database.Close();
}

// Recreates what an interrupted session leaves: an original in one folder, a working copy in
// another, and a registry entry joining them. The two files differ in one title, so reading it
// back shows whose content ended up where.
class WorkingCopyRecovery : public testing::Test
{
protected:
    void SetUp() override
    {
        // The recorded messages, answers and dialogs are global and would otherwise carry over
        // from the test before.
        ShownMessages().clear();
        QueuedAnswers().clear();
        g_dialogs.clear();
        g_chosenPath.clear();
        m_manager = std::make_unique<tsProjectManager>();
        m_manager->SetAppName(wxT("Quobe"));
        auto* projectTemplate =
            new tsProjectTemplate(CLASSINFO(tsProject), wxT("quobe project"), wxT("quobe-project"),
                                  wxT("quobe"), tsProjectTemplate::Visible, nullptr);
        // The type name note is what MakeProjectFile asks for when it creates the document.
        projectTemplate->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(LeftNote), nullptr,
                                                                    wxT("Note"), wxT("note"), wxT("txt"), true));
        m_manager->AddProjectTemplate(projectTemplate);
        m_handler = new tsProjectSQLStorageHandler(wxT("quobe"));
        tsProjectStorageHandler::AddHandler(m_handler);
        // Questions and notices are recorded and answered from the queue, so no message box can
        // hold up a test.
        tsProjectManager::SetMessageFunction(&RecordMessageAndAnswer);
        tsProjectSQLStorage::SetSavePathFunction(AnswerSaveDialog);

        ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxT("synced"))));
        ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxT("temp"))));
        m_original = m_dir.File(wxT("synced")) + wxT("/Novel.quobe");
        m_copy = m_dir.File(wxT("temp")) + wxT("/Novel0.quobe");
        MakeProjectFile(m_original);
        ASSERT_TRUE(wxCopyFile(m_original, m_copy));
        // From here on the copy says "Note from the copy" while the original still says "Note of
        // the original".
        SetStoredTitle(m_copy, wxT("Note from the copy"));
        m_registry.AddRelocated(m_original, m_copy);
    }

    void TearDown() override
    {
        // Walks over a copy of the list, since closing a project takes it out of the manager's
        // own.
        for (tsProject* project : tsProjectArray(m_manager->GetProjects()))
            project->Close(true);
        m_manager.reset();
        tsProjectStorageHandler::RemoveHandler(m_handler);
        tsProjectManager::SetMessageFunction(nullptr);
        tsProjectSQLStorage::SetSavePathFunction(nullptr);
    }

    // Writes a real project file by creating, saving and closing a project with one note. It has
    // to be closed again, because the tests later check which projects are open.
    void MakeProjectFile(const wxString& path)
    {
        tsProject* project = m_manager->CreateNewProject(path, false);
        ASSERT_NE(nullptr, project);
        auto* note = static_cast<LeftNote*>(project->CreateDocumentOfType(wxT("note")));
        note->SetTitle(wxT("Note of the original"));
        note->SetProject(project);
        project->GetProjectRoot()->AddChild(note, nullptr);
        ASSERT_TRUE(project->GetStorage()->InitialiseNewDocument(m_manager.get(), project, note, 0, nullptr));
        // Marks the project as changed so that the save below has something to write.
        project->SetModified(true);
        ASSERT_TRUE(m_manager->SaveAllProjects(false));
        ASSERT_TRUE(project->Close(false));
    }

    // Original and copy get times an hour apart in the given order (0: the same time).
    void SetTimes(int originalAge, int copyAge)
    {
        const wxDateTime now = wxDateTime::Now();
        const wxDateTime originalTime = now - wxTimeSpan::Hours(originalAge);
        const wxDateTime copyTime = now - wxTimeSpan::Hours(copyAge);
        // Ages count hours back from now, so the smaller number is the newer file: ages 1 and 2
        // make the original an hour newer than the copy.
        ASSERT_TRUE(wxFileName(m_original).SetTimes(&originalTime, &originalTime, nullptr));
        ASSERT_TRUE(wxFileName(m_copy).SetTimes(&copyTime, &copyTime, nullptr));
    }

    bool Recover() { return m_handler->RecoverRelocatedProject(m_manager.get(), *Entry(), m_registry); }
    const tsAutoSaveItem* Entry()
    {
        // Kept in a member so that the reference handed to the handler stays valid throughout the
        // call.
        m_item = tsAutoSaveItem(m_original, m_copy);
        return &m_item;
    }

    // Empty unless exactly one project is open, so comparing it with a path also proves that
    // nothing else was opened.
    wxString OpenedFile() const
    {
        return m_manager->GetProjects().size() == 1 ? m_manager->GetProjects()[0]->GetFilename() : wxString();
    }

    TempDir m_dir;
    std::unique_ptr<tsProjectManager> m_manager;
    tsProjectSQLStorageHandler* m_handler = nullptr;
    tsAutoSaveRegistry m_registry;
    tsAutoSaveItem m_item;
    wxString m_original;
    wxString m_copy;
};

TEST_F(WorkingCopyRecovery, TheQuestionTellsWhichFileIsNewer)
{
    const struct
    {
        const char* name;
        int originalAge, copyAge;
        const char* sentence;
    } cases[] = {
        {"original newer", 1, 2, "The original file was modified more recently than the temporary editing file."},
        {"copy newer", 2, 1, "The temporary file was modified more recently than the original file."},
        {"same time", 1, 1, "The temporary file and original file have identical last-modified times."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each round so that exactly one message is expected every time.
        ShownMessages().clear();
        SetTimes(c.originalAge, c.copyAge);
        QueuedAnswers() = {wxCANCEL};
        EXPECT_FALSE(Recover());
        ASSERT_EQ(1u, ShownMessages().size());
        const ShownMessage& shown = ShownMessages()[0];
        const wxString expected =
            wxT("For compatibility with the file syncing service you are using, your project was being edited in "
                "a temporary location when the application terminated abnormally.\n\nThe original location "
                "was:\n") +
            m_original + wxT("\n\nThe temporary location was:\n") + m_copy + wxT("\n\n") + c.sentence;
        // The start covers both paths and the sentence about the times, and the end covers the
        // three choices.
        EXPECT_TRUE(shown.message.StartsWith(expected)) << shown.message;
        EXPECT_TRUE(shown.message.EndsWith(
            wxT("\n\nDo you want to copy the file from the temporary location to the original location (Yes), or "
                "save the temporary file to a new location (No), or do nothing (Cancel)?")));
        EXPECT_EQ(wxT("Quobe"), shown.caption);
        EXPECT_EQ(wxYES_NO | wxCANCEL, shown.style);
        // Cancel forgets the entry and touches no file.
        EXPECT_FALSE(m_registry.FindRelocated(m_original));
        EXPECT_TRUE(wxFileExists(m_copy));
        EXPECT_EQ(wxT("Note of the original"), StoredTitle(m_original));
        EXPECT_TRUE(m_manager->GetProjects().empty());
        // Recovery has just dropped the entry, so it is put back for the next case.
        m_registry.AddRelocated(m_original, m_copy);
    }
}

TEST_F(WorkingCopyRecovery, YesCopiesBackAndOpensTheProject)
{
    SetTimes(2, 1);
    QueuedAnswers() = {wxYES};
    EXPECT_TRUE(Recover());
    // The original now holds the copy's title, and the copy itself is gone from the temporary
    // folder.
    EXPECT_EQ(wxT("Note from the copy"), StoredTitle(m_original));
    EXPECT_FALSE(wxFileExists(m_copy));
    EXPECT_EQ(m_original, OpenedFile());
    EXPECT_TRUE(g_dialogs.empty());
}

TEST_F(WorkingCopyRecovery, NoSavesTheCopyWhereTheUserChooses)
{
    // The original is the newer file here, yet the user's answer decides and the times only change
    // the wording.
    SetTimes(1, 2);
    const wxString chosen = m_dir.File(wxT("Resolved.quobe"));
    g_chosenPath = chosen;
    QueuedAnswers() = {wxNO};
    EXPECT_TRUE(Recover());
    ASSERT_EQ(1u, g_dialogs.size());
    EXPECT_EQ(wxT("Save Quobe project"), g_dialogs[0].title);
    // The dialog starts at the original's path, and its filter comes from the project template for
    // that extension.
    EXPECT_EQ(m_original, g_dialogs[0].path);
    EXPECT_EQ(m_manager->FindProjectTemplateForExtension(wxT("quobe"))->GetFileFilter(), g_dialogs[0].filter);
    EXPECT_EQ(wxT("Note from the copy"), StoredTitle(chosen));
    // The original is left untouched; the project that opens is the one at the chosen path.
    EXPECT_EQ(wxT("Note of the original"), StoredTitle(m_original));
    EXPECT_FALSE(wxFileExists(m_copy));
    EXPECT_FALSE(m_registry.FindRelocated(m_original));
    EXPECT_EQ(chosen, OpenedFile());
}

TEST_F(WorkingCopyRecovery, NoWithTheDialogCancelledKeepsTheCopy)
{
    QueuedAnswers() = {wxNO};
    EXPECT_FALSE(Recover());
    EXPECT_EQ(1u, g_dialogs.size());
    EXPECT_TRUE(wxFileExists(m_copy));
    // The entry is dropped even though nothing was saved, so the copy stays on disk but is not
    // offered again.
    EXPECT_FALSE(m_registry.FindRelocated(m_original));
    EXPECT_EQ(wxT("Note of the original"), StoredTitle(m_original));
    EXPECT_TRUE(m_manager->GetProjects().empty());
}

TEST_F(WorkingCopyRecovery, AMissingOriginalIsRestoredWithoutAsking)
{
    // With no original there is nothing to overwrite, so the copy goes back and opens without a
    // question.
    ASSERT_TRUE(wxRemoveFile(m_original));
    EXPECT_TRUE(Recover());
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(wxT("Note from the copy"), StoredTitle(m_original));
    EXPECT_FALSE(wxFileExists(m_copy));
    EXPECT_EQ(m_original, OpenedFile());
}

TEST_F(WorkingCopyRecovery, EntriesThatCannotBeRecoveredAreDroppedSilently)
{
    const struct
    {
        const char* name;
        wxString original, copy;
    } cases[] = {
        {"no original name", wxString(), m_copy},
        {"no copy name", m_original, wxString()},
        {"copy gone", m_original, m_dir.File(wxT("temp")) + wxT("/Gone0.quobe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unusable pair is registered first, so that its removal can be seen afterwards.
        m_registry.AddRelocated(c.original, c.copy);
        m_item = tsAutoSaveItem(c.original, c.copy);
        EXPECT_FALSE(m_handler->RecoverRelocatedProject(m_manager.get(), m_item, m_registry));
        EXPECT_FALSE(m_registry.FindRelocated(c.original));
        // Two of the cases use the real original as their key, so dropping them also drops the
        // normal entry.
        m_registry.AddRelocated(m_original, m_copy);
    }
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_TRUE(wxFileExists(m_copy));
    EXPECT_EQ(wxT("Note of the original"), StoredTitle(m_original));
}

TEST_F(WorkingCopyRecovery, AWriteProtectedOriginalIsLeftAlone)
{
    // Root may write to the file whatever its mode, so the test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "running with rights that ignore file permissions";
    ASSERT_EQ(0, chmod(m_original.fn_str(), 0444));
    EXPECT_FALSE(Recover());
    // Write permission comes back before the checks, so a failing one does not leave a protected
    // file behind.
    chmod(m_original.fn_str(), 0644);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_FALSE(m_registry.FindRelocated(m_original));
    EXPECT_TRUE(wxFileExists(m_copy));
}

TEST_F(WorkingCopyRecovery, ACopyThatCannotBeWrittenBackIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    // Without an original no question is asked, and recovery goes straight to the copying that has
    // to fail.
    ASSERT_TRUE(wxRemoveFile(m_original));
    const wxString folder = m_dir.File(wxT("synced"));
    // Mode 0555 allows the folder to be read but no file to be created in it.
    ASSERT_EQ(0, chmod(folder.fn_str(), 0555));
    EXPECT_FALSE(Recover());
    // Restored before the first ASSERT, which could end the test and leave a folder that cannot be
    // emptied.
    chmod(folder.fn_str(), 0755);
    ASSERT_EQ(1u, ShownMessages().size());
    EXPECT_EQ(wxString::Format(wxT("Sorry, could not copy %s to %s."), m_copy, m_original),
              ShownMessages()[0].message);
    EXPECT_EQ(wxT("Message"), ShownMessages()[0].caption);
    EXPECT_TRUE(wxFileExists(m_copy));
    EXPECT_FALSE(m_registry.FindRelocated(m_original));
    EXPECT_TRUE(m_manager->GetProjects().empty());
}

TEST_F(WorkingCopyRecovery, OurOwnLeftoverLockGoesOthersStay)
{
    for (bool ours : {true, false}) {
        SCOPED_TRACE(ours);
        tsLockInfo lock;
        lock.m_sessionId = wxT("ended");
        // The session is the same in both rounds, so the user name alone decides whose lock it is.
        lock.m_systemUserName = ours ? wxGetUserId() : wxGetUserId() + wxT("-other");
        ASSERT_TRUE(lock.WriteLockFile(m_original, wxT("lock")));
        // Cancel leaves both files alone, so the lock is the only thing the recovery changes in
        // the folder of the original.
        QueuedAnswers() = {wxCANCEL};
        Recover();
        // Our own lock has to be gone, while the one with the other user name has to be there
        // still.
        EXPECT_EQ(!ours, tsLockInfo::LockFileExists(m_original, wxT("lock")));
        tsLockInfo::RemoveLockFile(m_original, wxT("lock"));
        m_registry.AddRelocated(m_original, m_copy);
    }
}

TEST_F(WorkingCopyRecovery, ACopyLeftInTheMiddleOfAWriteComesBackAtItsLastCompleteState)
{
    // A write that never finished: the journal holds the pages as they were, the file some pages
    // already changed.
    {
        wxSQLite3Database database;
        database.Open(m_copy);
        // With almost no page cache SQLite has to write changed pages to the file before the
        // transaction ends, which is what makes the file really half changed.
        database.ExecuteUpdate("PRAGMA cache_size = 1;");
        database.ExecuteUpdate("BEGIN;");
        database.ExecuteUpdate("UPDATE ProjectObjects SET Title = 'Half written';");
        database.ExecuteUpdate("CREATE TABLE Filler (v BLOB);");
        // 200 rows of 4000 bytes come to 800,000 bytes, far more than the cache can hold.
        for (int i = 0; i < 200; ++i)
            database.ExecuteUpdate("INSERT INTO Filler VALUES (zeroblob(4000));");
        ASSERT_TRUE(wxFileExists(m_copy + wxT("-journal")));
        const wxString frozen = m_dir.File(wxT("frozen"));
        // File and journal are copied while the transaction is still open, which preserves the
        // state of a program that stopped at this point.
        ASSERT_TRUE(wxCopyFile(m_copy, frozen));
        ASSERT_TRUE(wxCopyFile(m_copy + wxT("-journal"), frozen + wxT("-journal")));
        // Lets this connection finish properly; the frozen pair then takes the place of the tidy
        // file.
        database.ExecuteUpdate("ROLLBACK;");
        database.Close();
        ASSERT_TRUE(wxRenameFile(frozen, m_copy));
        // SQLite finds a journal by name alone, so it has to be called after the database with
        // -journal added.
        ASSERT_TRUE(wxRenameFile(frozen + wxT("-journal"), m_copy + wxT("-journal")));
    }
    ASSERT_TRUE(wxRemoveFile(m_original));
    EXPECT_TRUE(Recover());
    // The unfinished write had set every title to "Half written", which StoredTitle would not
    // find. Getting the old title back shows that the journal was applied before the file was
    // copied.
    EXPECT_EQ(wxT("Note from the copy"), StoredTitle(m_original));
    EXPECT_FALSE(wxFileExists(m_copy + wxT("-journal")));
    EXPECT_EQ(m_original, OpenedFile());
}

} // namespace
