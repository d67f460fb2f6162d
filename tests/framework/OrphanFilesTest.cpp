// Files left in a project's data folder: finding them, deleting them at the user's choice,
// recovering them into the "Recovered Files" folder, and never touching anything outside.
#include "ProjectTestSupport.h"

#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <unistd.h>

#include <memory>

using namespace quobe::test;

namespace {

// One message box as the project asked for it, kept so that tests can compare wording and style.
struct Prompt
{
    wxString message;
    wxString caption;
    long style = 0;
};
std::vector<Prompt> g_prompts;
// The reply to boxes that offer Yes and No; it is cancel unless a test changes it.
int g_answer = wxCANCEL;
std::vector<wxString> g_questions;
// Positions in the list of files offered by the choice dialog, not file names.
wxArrayInt g_chosen;
bool g_chooseConfirms = true;

int RecordPrompt(const wxString& message, const wxString& caption, long style, wxWindow*)
{
    g_prompts.push_back({message, caption, style});
    // Only a box with Yes or No buttons gets the scripted answer. A plain notice is closed with
    // OK, so one clean-up can show both kinds.
    return (style & wxYES_NO) ? g_answer : wxOK;
}

bool ChooseScripted(const wxString& title, const wxString& question, const wxArrayString&, wxWindow*,
                    wxArrayInt& chosen)
{
    g_questions.push_back(title + wxT("|") + question);
    // Filled in even when the dialog is scripted as cancelled, so the code under test has to go by
    // the return value and not by the list.
    chosen = g_chosen;
    return g_chooseConfirms;
}

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString list;
    for (const char* name : names)
        list.Add(name);
    return list;
}

class OrphanFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // These globals outlive a test, so what the previous one recorded or scripted is cleared
        // first.
        g_prompts.clear();
        g_questions.clear();
        g_chosen.clear();
        g_answer = wxCANCEL;
        g_chooseConfirms = true;
        // Both hooks stand in for real dialogs, which would otherwise wait for a user. TearDown
        // takes them out again.
        tsProjectManager::SetMessageFunction(RecordPrompt);
        tsProject::SetFileChoiceFunction(ChooseScripted);
        m_project.reset(m_world.MakeProject());
        // The data folder follows from the project's file name; a project without one has no
        // folder to search.
        m_project->SetFilename(m_dir.File(wxT("Book.qtest")));
        WriteBytes(m_dir.File(wxT("Book.qtest")), Ascii("project"));
        WriteBytes(m_dir.File(wxT("Book.qtest.lock")), Ascii("lock"));
        NoteDocument* used = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("Used"));
        // The name is relative to the data folder. It makes doc-1.note a used file, and the
        // preview with the same base name is not reported either.
        used->SetFilename(wxT("doc-1.note"));
        WriteBytes(m_dir.File(wxT("doc-1.note")), Ascii("used"));
        WriteBytes(m_dir.File(wxT("doc-1.prv.jpg")), Ascii("preview"));
        // Building the project marked it as changed. With the marks cleared, a later IsModified
        // shows the effect of the clean-up alone.
        m_project->SetAllModified(false, false);
    }

    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        tsProject::SetFileChoiceFunction(nullptr);
    }

    wxArrayString Orphans(const wxArrayString& excluded = wxArrayString())
    {
        wxArrayString orphans;
        // A failed search fails the test here, so the callers need only compare the list.
        EXPECT_TRUE(m_project->FindOrphanFiles(excluded, orphans));
        return orphans;
    }

    // Null as long as nothing has been recovered, which the tests use to show that no folder was
    // made.
    tsDocument* RecoveredFolder() const
    {
        return m_project->FindDocumentByTitle(wxT("Recovered Files"), false);
    }

    // Members are destroyed in reverse order: the project first, then the world that made it, and
    // the folder on disk last.
    TempDir m_dir;
    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
};

TEST_F(OrphanFilesTest, AFolderOfUsedFilesAndPreviewsHasNothingToCleanUp)
{
    EXPECT_TRUE(m_project->CleanUp(nullptr));
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ(wxT("There were no files to clean up in Book."), g_prompts[0].message);
    EXPECT_TRUE(g_prompts[0].caption.EndsWith(wxT(" Maintenance")));
    EXPECT_EQ(wxOK | wxICON_INFORMATION, g_prompts[0].style);
    EXPECT_TRUE(wxFileExists(m_dir.File(wxT("Book.qtest")))) << "the project file is never an orphan";
}

TEST_F(OrphanFilesTest, WhatCountsAsAnOrphan)
{
    // The files differ in one respect each: unused, unused with an upper-case extension, another
    // extension, listed as deleted, and a used name with something added. The subfolder and the
    // symbolic link must not be reported at all.
    WriteBytes(m_dir.File(wxT("doc-9.note")), Ascii("lost"));
    WriteBytes(m_dir.File(wxT("doc-3.NOTE")), Ascii("lost too"));
    WriteBytes(m_dir.File(wxT("doc-4.tmp")), Ascii("scratch"));
    WriteBytes(m_dir.File(wxT("doc-5.note")), Ascii("deleted since the save"));
    WriteBytes(m_dir.File(wxT("DOC-1.NOTE.bak")), Ascii("other"));
    ASSERT_TRUE(wxMkdir(m_dir.File(wxT("sub"))));
    ASSERT_EQ(0, symlink("/etc/hostname", m_dir.File(wxT("link.note")).fn_str()));
    // Written in another case than the file on disk, because the deleted list is compared without
    // regard to case.
    m_project->AddDeletedObject(wxT("Doc-5.note"));

    // The order counts in this comparison: the list is sorted with upper case before lower case,
    // so "DOC-1" comes ahead of "doc-3".
    EXPECT_EQ(Names({"DOC-1.NOTE.bak", "doc-3.NOTE", "doc-4.tmp", "doc-9.note"}), Orphans());
    // Excluding "tmp" takes out doc-4.tmp and nothing else.
    EXPECT_EQ(Names({"DOC-1.NOTE.bak", "doc-3.NOTE", "doc-9.note"}), Orphans(Names({"tmp"})))
        << "excluded extensions are given in lower case";
    EXPECT_TRUE(m_project->IsDeletedFile(wxT("DOC-5.NOTE")));
    EXPECT_FALSE(m_project->IsDeletedFile(wxT("doc-9.note")));

    tsProject noFile;
    wxArrayString none;
    EXPECT_FALSE(noFile.FindOrphanFiles(wxArrayString(), none)) << "no data folder";
}

TEST_F(OrphanFilesTest, CancellingAtEitherStepChangesNothing)
{
    WriteBytes(m_dir.File(wxT("doc-9.note")), Ascii("lost"));
    struct Case
    {
        int answer;
        bool confirms;
        std::vector<int> chosen;
        // How many choice dialogs should appear: none after Cancel in the first box, one after Yes
        // or No.
        size_t questions;
    } cases[] = {
        {wxCANCEL, true, {0}, 0},
        {wxYES, false, {0}, 1},
        {wxYES, true, {}, 1},
        {wxNO, false, {0}, 1},
    };
    // The cases share one project and one orphan file, so each has to leave both as they were for
    // the next to start from the same state.
    for (const Case& c : cases) {
        g_prompts.clear();
        g_questions.clear();
        g_answer = c.answer;
        g_chooseConfirms = c.confirms;
        g_chosen.clear();
        for (int index : c.chosen)
            g_chosen.Add(index);
        // Backing out is no failure: the call answers true here as well.
        EXPECT_TRUE(m_project->CleanUp(nullptr));
        ASSERT_EQ(1u, g_prompts.size());
        EXPECT_EQ(
            wxT("Orphan files were found in project Book:\n\ndoc-9.note \n\nDelete these files (Yes), add "
                "to project (No), or do nothing (Cancel)?\nYou will be prompted for which files to delete "
                "or add, with a chance to cancel."),
            g_prompts[0].message);
        EXPECT_EQ(wxYES_NO | wxCANCEL | wxICON_QUESTION, g_prompts[0].style);
        EXPECT_EQ(c.questions, g_questions.size()) << "answer " << c.answer;
        EXPECT_TRUE(wxFileExists(m_dir.File(wxT("doc-9.note"))));
        EXPECT_FALSE(RecoveredFolder());
        EXPECT_FALSE(m_project->IsModified());
    }
}

TEST_F(OrphanFilesTest, YesDeletesOnlyTheChosenFiles)
{
    WriteBytes(m_dir.File(wxT("a.note")), Ascii("a"));
    WriteBytes(m_dir.File(wxT("b.note")), Ascii("b"));
    WriteBytes(m_dir.File(wxT("c.note")), Ascii("c"));
    g_answer = wxYES;
    // The orphans are offered in the order a, b, c, so 0 and 2 pick a.note and c.note and leave
    // b.note.
    g_chosen.Add(0);
    g_chosen.Add(2);
    g_chosen.Add(7); // past the list: ignored

    EXPECT_TRUE(m_project->CleanUp(nullptr));
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_EQ(wxT("Project Cleanup|Which files do you wish to remove?"), g_questions[0]);
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("a.note"))));
    EXPECT_TRUE(wxFileExists(m_dir.File(wxT("b.note"))));
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("c.note"))));
    EXPECT_TRUE(wxFileExists(m_dir.File(wxT("doc-1.note"))));
    EXPECT_EQ(1u, g_prompts.size()) << "deleting says nothing more";
}

TEST_F(OrphanFilesTest, NoRecoversIntoOneRecoveredFilesFolder)
{
    WriteBytes(m_dir.File(wxT("a.note")), Ascii("a"));
    // No template knows this extension, so the file is chosen for recovery but must be passed over
    // without stopping the rest.
    WriteBytes(m_dir.File(wxT("b.unknown")), Ascii("b"));
    g_answer = wxNO;
    g_chosen.Add(0);
    g_chosen.Add(1);

    EXPECT_TRUE(m_project->CleanUp(nullptr));
    ASSERT_EQ(1u, g_questions.size());
    EXPECT_EQ(wxT("Project Cleanup|Which files do you wish to recover?"), g_questions[0]);
    // The question comes first, then the notice that says where the recovered files went.
    ASSERT_EQ(2u, g_prompts.size());
    EXPECT_EQ(wxT("See the folder 'Recovered Files' for the recovered files."), g_prompts[1].message);
    EXPECT_TRUE(m_project->IsModified());

    tsDocument* folder = RecoveredFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(wxDynamicCast(folder, tsTextFolderDocument));
    EXPECT_EQ(static_cast<tsDocument*>(m_project->GetProjectRoot()), folder->GetParent());
    ASSERT_EQ(1u, folder->GetChildren().size()) << "a file no template knows is skipped";
    tsDocument* recovered = folder->GetChildren()[0];
    // The document gets a default title, since only the file was found, while its file name stays
    // relative to the data folder.
    EXPECT_EQ(wxT("Untitled"), recovered->GetTitle());
    EXPECT_EQ(wxT("a.note"), recovered->GetFilename());
    EXPECT_EQ(m_project.get(), recovered->GetProject());
    EXPECT_EQ(folder, recovered->GetParent());
    EXPECT_TRUE(recovered->GetCreated().IsValid());
    EXPECT_EQ(m_dir.File(wxT("a.note")), m_project->GetAbsolutePath(recovered->GetFilename()));

    // Recovered, the file is the document's: another clean-up does not offer it again.
    WriteBytes(m_dir.File(wxT("c.note")), Ascii("c"));
    // a.note now belongs to a document and is gone from the list; b.unknown was skipped and stays
    // an orphan.
    EXPECT_EQ(Names({"b.unknown", "c.note"}), Orphans());
    // Counted before the second recovery, so an unchanged number shows that the existing folder
    // was used again.
    const size_t rootChildren = m_project->GetProjectRoot()->GetChildren().size();
    EXPECT_TRUE(m_project->RecoverFiles(Names({"c.note"})));
    EXPECT_EQ(rootChildren, m_project->GetProjectRoot()->GetChildren().size()) << "the same folder again";
    EXPECT_EQ(2u, folder->GetChildren().size());
}

TEST_F(OrphanFilesTest, RecoveringNeverReadsOutsideTheDataFolder)
{
    TempDir outside;
    WriteBytes(outside.File(wxT("x.note")), Ascii("outside"));
    // The link lies inside the data folder and leads to a real note, so neither its place nor its
    // extension gives a reason to refuse it.
    ASSERT_EQ(0, symlink(outside.File(wxT("x.note")).fn_str(), m_dir.File(wxT("link.note")).fn_str()));
    tsDocument* folder = m_project->GetProjectRoot();
    const size_t before = folder->GetChildren().size();
    // Each name fails in its own way: one climbs out, one is a link, one lies in a subfolder, one
    // is empty and one does not exist. They are skipped, and the call still answers true.
    EXPECT_TRUE(m_project->RecoverFilesInto(
        folder, Names({"../x.note", "link.note", "sub/x.note", "", "missing.note"})));
    EXPECT_EQ(before, folder->GetChildren().size());
}

TEST_F(OrphanFilesTest, ListedFilesAreDeletedOnlyInsideTheDataFolder)
{
    TempDir outside;
    const wxString victim = outside.File(wxT("victim.dat"));
    WriteBytes(victim, Ascii("keep me"));
    ASSERT_EQ(0, symlink(victim.fn_str(), m_dir.File(wxT("link.dat")).fn_str()));
    WriteBytes(m_dir.File(wxT("mine.dat")), Ascii("m"));
    WriteBytes(m_dir.File(wxT("gone.dat")), Ascii("g"));

    // The first three entries reach the file outside: by its full path, by climbing from the data
    // folder, and by a full path that begins with the data folder and then climbs out, which a
    // mere comparison of prefixes would let through. Then come the link and two files of the
    // project's own, one given by its bare name and one by its full path.
    for (const wxString& entry :
         {victim, wxString(wxT("../") + wxFileName(outside.Path()).GetFullName() + wxT("/victim.dat")),
          m_dir.Path() + wxT("/../") + wxFileName(outside.Path()).GetFullName() + wxT("/victim.dat"),
          wxString(wxT("link.dat")), wxString(wxT("mine.dat")), m_dir.File(wxT("gone.dat"))})
        m_project->AddAddedObject(entry);
    m_project->DeleteAddedFiles();
    EXPECT_TRUE(wxFileExists(victim));
    // The flag looks at the link itself; without it the check would follow the link to the file
    // outside.
    EXPECT_TRUE(wxFileName::Exists(m_dir.File(wxT("link.dat")), wxFILE_EXISTS_SYMLINK)) << "links are left";
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("mine.dat"))));
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("gone.dat"))));
    // The list is emptied completely, refused entries included, so they are not tried again.
    EXPECT_TRUE(m_project->GetAddedObjects().IsEmpty());

    WriteBytes(m_dir.File(wxT("doc-7.note")), Ascii("deleted document"));
    // Given in upper case for a file with a lower-case name; on a file system that tells the two
    // apart, the name has to be matched without regard to case.
    m_project->AddDeletedObject(wxT("DOC-7.NOTE"));
    // The list of deleted objects is held to the same border: an entry outside the data folder is
    // dropped from it and its file stays.
    m_project->AddDeletedObject(victim);
    m_project->DeleteDeletedFiles();
    EXPECT_FALSE(wxFileExists(m_dir.File(wxT("doc-7.note")))) << "entries are lower case, names need not be";
    EXPECT_TRUE(wxFileExists(victim));
    EXPECT_TRUE(m_project->GetDeletedObjects().IsEmpty());
}

} // namespace
