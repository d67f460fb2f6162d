/*
 * Checks a project's whole life: ids, names, documents, modified flags, opening, saving, closing
 * and HTML export. The fixture builds each project through a ProjectWorld, with two modules that
 * log as A and B and a storage that logs its calls too, so many tests compare CallLog() with an
 * exact sequence. Message boxes and the save dialog are replaced by functions that record what was
 * asked and return an answer chosen beforehand in globals. A test therefore sets answers and flags
 * first, clears the log after its own preparations, acts, and then reads the log and the recorded
 * questions.
 */
#include "ProjectTestSupport.h"

#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "framework/tsSaveDocumentDialog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <memory>

using namespace quobe::test;

namespace {

// Picks the logged calls that start with the prefix, in their logged order. A call shorter than
// the prefix simply doesn't match, because compare clamps the length.
std::vector<std::string> Only(const std::string& prefix)
{
    std::vector<std::string> calls;
    for (const std::string& call : CallLog()) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            calls.push_back(call);
    }
    return calls;
}

// The cast is unchecked, so it holds only while the project still has the storage the world gave
// it. After SetStorage(nullptr) the result is null and must not be used.
RecordingStorage* StorageOf(tsProject& project)
{
    return static_cast<RecordingStorage*>(project.GetStorage());
}

struct MessageCall
{
    wxString message;
    wxString caption;
    long style = 0;
};
std::vector<MessageCall> g_messages;
// Returned for every message box until a test changes it, so a test that expects several questions
// with different answers must set it before each one.
int g_messageAnswer = wxYES;

int RecordMessage(const wxString& message, const wxString& caption, long style, wxWindow*)
{
    g_messages.push_back({message, caption, style});
    return g_messageAnswer;
}

int g_dialogAnswer = wxID_SAVE;
// One tick per document offered, in the order of g_dialogDocuments. It is empty unless a test
// fills it.
std::vector<bool> g_dialogTicks;
std::vector<tsDocument*> g_dialogDocuments;
bool g_dialogAlwaysSave = false;

// Replaces the caller's tick vector completely, size included. On Cancel or No the tests leave the
// ticks empty, so the code under test must not index them for those answers.
int RecordSaveDialog(wxWindow*, const std::vector<tsDocument*>& documents, bool, std::vector<bool>& ticked,
                     bool& alwaysSave)
{
    g_dialogDocuments = documents;
    ticked = g_dialogTicks;
    alwaysSave = g_dialogAlwaysSave;
    return g_dialogAnswer;
}

class ProjectTest : public ::testing::Test
{
protected:
    // The recorders are globals and outlive a test, so everything is put back here; otherwise one
    // test's answers would leak into the next.
    void SetUp() override
    {
        g_messages.clear();
        g_messageAnswer = wxYES;
        g_dialogAnswer = wxID_SAVE;
        g_dialogTicks.clear();
        g_dialogDocuments.clear();
        g_dialogAlwaysSave = false;
        tsProjectManager::SetMessageFunction(RecordMessage);
        tsSaveDocumentsDialog::SetAskFunction(RecordSaveDialog);
        m_project.reset(m_world.MakeProject());
        // Comes last, so that anything logged while the project is being made does not show up in
        // the sequences the tests compare.
        CallLog().clear();
    }
    void TearDown() override
    {
        // The project goes first, while the recorders are still installed, so a question raised
        // during its destruction could not open a real window.
        m_project.reset();
        tsProjectManager::SetMessageFunction(nullptr);
        tsSaveDocumentsDialog::SetAskFunction(nullptr);
    }

    // Close deletes the project itself when it succeeds.
    bool CloseProject(bool force)
    {
        // Ownership is given up before the call, since a successful Close has already freed the
        // object and the unique_ptr would free it again. After a refusal the pointer is taken
        // back, so m_project is usable only when this returns false.
        tsProject* project = m_project.release();
        const bool closed = project->Close(force);
        if (!closed)
            m_project.reset(project);
        return closed;
    }

    // Declared before m_project, so it is destroyed after it: members go in reverse order, and the
    // project never outlives the world that made it.
    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
};

} // namespace

TEST_F(ProjectTest, FreshProjectHandsOutIdsFromTheCounter)
{
    // The project root takes the first id, 2, the data document takes 3, and so the next call to
    // TakeNextId gives 4. Tests further down count on these two ids being used up.
    EXPECT_EQ(2, m_project->GetProjectRoot()->GetId());
    EXPECT_EQ(3, m_project->GetDataDocument()->GetId());
    EXPECT_EQ(m_project.get(), m_project->GetProjectRoot()->GetProject());
    EXPECT_EQ(m_project.get(), m_project->GetDataDocument()->GetProject());
    EXPECT_EQ(wxT("data-document"), m_project->GetDataDocument()->GetTypeName());
    EXPECT_EQ(4, m_project->TakeNextId());
    EXPECT_TRUE(m_project->GetCommandProcessor());

    EXPECT_TRUE(m_project->GetFilename().StartsWith(wxT("project")));
    EXPECT_EQ(1, m_project->GetFileFormat());
    EXPECT_EQ(wxT("tessel-utf8"), m_project->GetIndexMagics()[0]);
    EXPECT_EQ(wxT("tessel"), m_project->GetIndexMagics()[1]);
    // Both file times are -1 as long as no file has been read or written, while the change time
    // starts at 0.
    EXPECT_EQ(-1, m_project->GetIndexWriteTime());
    EXPECT_EQ(-1, m_project->GetOpenedFileTime());
    EXPECT_EQ(0u, m_project->GetChangeTime());

    const wxTagManager& tags = m_project->GetTagManager();
    ASSERT_EQ(3u, tags.GetCount());
    EXPECT_EQ(wxT("Important"), tags.Item(0)->GetName());
    EXPECT_EQ(wxT("Todo"), tags.Item(1)->GetName());
    EXPECT_EQ(wxT("Later"), tags.Item(2)->GetName());
    EXPECT_EQ(*wxRED, tags.Item(0)->GetColour());
}

// The running number is shared by the whole process and depends on how many projects earlier tests
// made, so only the difference between two projects is checked.
TEST_F(ProjectTest, NewProjectsTakeTheNextRunningNumber)
{
    long first = 0, second = 0;
    tsProject a, b;
    // Skips the seven letters of "project". ToLong succeeds only if the whole rest is a number, so
    // this also shows that the default name has no extension.
    ASSERT_TRUE(a.GetFilename().Mid(7).ToLong(&first));
    ASSERT_TRUE(b.GetFilename().Mid(7).ToLong(&second));
    EXPECT_EQ(first + 1, second);
}

// The counter holds the last id used, not the next free one: with 8 set, the string is "0009" and
// the counter then reads 9. Four digits is a minimum width, so 12344 gives "12345" uncut.
TEST_F(ProjectTest, IdStringsArePaddedToFourDigits)
{
    const struct
    {
        int counter;
        const wxChar* expected;
    } cases[] = {{8, wxT("0009")}, {11, wxT("0012")}, {12344, wxT("12345")}, {0, wxT("0001")}};
    for (const auto& c : cases) {
        m_project->SetNextId(c.counter);
        EXPECT_EQ(wxString(c.expected), m_project->NextIdString());
        EXPECT_EQ(c.counter + 1, m_project->GetNextId()) << "the string uses the id up";
    }
    // After the reset the first page is 0001. Each call uses up a number, so the same arguments
    // give a different name the second time.
    m_project->ResetHtmlCounter();
    EXPECT_EQ(wxT("page0001.htm"), m_project->MakeHtmlFilename(wxT("page"), wxT("htm")));
    EXPECT_EQ(wxT("page0002.htm"), m_project->MakeHtmlFilename(wxT("page"), wxT("htm")));
}

TEST_F(ProjectTest, NameIsTheTitleOrTheBareFileName)
{
    // Without a title, the folder and only the last extension are dropped, so "My.Novel.quobe"
    // becomes "My.Novel". Backslash and slash paths both work, and a title wins over any path.
    const struct
    {
        const wxChar* title;
        const wxChar* path;
        const wxChar* expected;
    } cases[] = {
        {wxT(""), wxT("C:\\Books\\My.Novel.quobe"), wxT("My.Novel")},
        {wxT(""), wxT("/home/writer/Books/Draft.quobe"), wxT("Draft")},
        {wxT(""), wxT("NoExtension"), wxT("NoExtension")},
        {wxT("Shown Title"), wxT("/home/writer/Other.quobe"), wxT("Shown Title")},
    };
    for (const auto& c : cases) {
        m_project->SetTitle(c.title);
        m_project->SetFilename(c.path);
        EXPECT_EQ(wxString(c.expected), m_project->GetName()) << c.path;
    }
}

TEST_F(ProjectTest, DataFolderAndAbsolutePaths)
{
    m_project->SetFilename(wxT("C:\\Books\\My.quobe"));
    EXPECT_EQ(wxT("C:\\Books"), m_project->GetDataFolder());

    TempDir dir;
    m_project->SetFilename(dir.Path() + wxT("/Book.quobe"));
    EXPECT_EQ(dir.Path(), m_project->GetDataFolder());
    // A relative name is joined to the folder of the project file. The next two lines show that
    // ".." is resolved, so "sub/../doc.dat" loses both parts, and that an absolute path is
    // returned unchanged.
    EXPECT_EQ(dir.Path() + wxT("/doc-0001.dat"), m_project->GetAbsolutePath(wxT("doc-0001.dat")));
    EXPECT_EQ(dir.Path() + wxT("/doc.dat"), m_project->GetAbsolutePath(wxT("sub/../doc.dat")));
    EXPECT_EQ(wxT("/elsewhere/a.dat"), m_project->GetAbsolutePath(wxT("/elsewhere/a.dat")));
}

TEST_F(ProjectTest, UniqueFileNamesSkipExistingFilesAndUseUpIds)
{
    TempDir dir;
    m_project->SetFilename(dir.Path() + wxT("/Book.quobe"));
    // With the counter at 10 the first candidate is 0011, which exists on disk, so 0012 is
    // returned. The skipped id is not given back, and the counter ends at 12.
    m_project->SetNextId(10);
    WriteBytes(dir.Path() + wxT("/doc-0011.dat"), Ascii("x"));
    EXPECT_EQ(wxT("doc-0012.dat"), m_project->MakeUniqueFilename(wxT("doc-"), wxT("dat")));
    EXPECT_EQ(12, m_project->GetNextId());
}

TEST_F(ProjectTest, PropertiesInOrderThenTheModules)
{
    m_project->SetTitle(wxT("T"));
    m_project->SetAuthor(wxT("A. Writer"));
    m_project->SetDescription(wxT("D"));
    m_project->SetHtmlPath(wxT("/out"));
    m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("n"));
    // Module A reports this text as its A_setting, the first entry after the project's own six.
    m_world.m_first->m_ownProperty = wxT("first");

    wxVariantArray properties;
    ASSERT_TRUE(m_project->GetProperties(properties));
    // The order is part of the check: the project's own properties come first, then one from each
    // module in module order.
    const wxChar* names[] = {wxT("name_counter"), wxT("html_path"), wxT("title"),     wxT("author"),
                             wxT("description"),  wxT("doc_count"), wxT("A_setting"), wxT("B_setting")};
    ASSERT_EQ(WXSIZEOF(names), properties.GetCount());
    for (size_t i = 0; i < WXSIZEOF(names); ++i)
        EXPECT_EQ(wxString(names[i]), properties[i].GetName());
    // The roots hold ids 2 and 3 and the note took 4, so the saved counter is 4.
    EXPECT_EQ(4, properties[0].GetLong());
    EXPECT_EQ(3, properties[5].GetLong()) << "both roots and the note";
    EXPECT_EQ(wxT("first"), properties[6].GetString());
}

// A name the project doesn't know is offered to the modules, and SetProperty returns false only
// when none of them takes it either.
TEST_F(ProjectTest, SettingPropertiesByName)
{
    const struct
    {
        wxVariant value;
        bool known;
    } cases[] = {
        {wxVariant(99L, wxT("doc_count")), true},       {wxVariant(41L, wxT("name_counter")), true},
        {wxVariant(wxT("/h"), wxT("html_path")), true}, {wxVariant(wxT("T"), wxT("title")), true},
        {wxVariant(wxT("W"), wxT("author")), true},     {wxVariant(wxT("D"), wxT("description")), true},
        {wxVariant(wxT("x"), wxT("B_setting")), true},  {wxVariant(wxT("x"), wxT("nobody_knows")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.known, m_project->SetProperty(c.value)) << c.value.GetName();
    // The value is stored as it is, so after loading 41 the next id handed out is 42.
    EXPECT_EQ(41, m_project->GetNextId());
    EXPECT_EQ(wxT("/h"), m_project->GetHtmlPath());
    EXPECT_EQ(wxT("T"), m_project->GetTitle());
    EXPECT_EQ(wxT("W"), m_project->GetAuthor());
    EXPECT_EQ(wxT("D"), m_project->GetDescription());
    // The setting got past the first module, which does not claim it, to the second.
    EXPECT_EQ(wxT("x"), m_world.m_second->m_ownProperty);
    // The count is always worked out from the documents, here the two roots. The stored 99 is
    // accepted as a known name and then ignored.
    EXPECT_EQ(2, m_project->CountDocuments()) << "doc_count changes nothing";
}

TEST_F(ProjectTest, FindingDocuments)
{
    tsDocument* root = m_project->GetProjectRoot();
    root->SetTitle(wxT("Root"));
    tsFolderDocument* folder = m_world.AddFolder(m_project.get(), root, wxT("Chapters"));
    NoteDocument* child = m_world.AddNote(m_project.get(), folder, wxT("Opening"));
    // Stored in mixed case and searched for in lower case below, while the other note is stored in
    // lower case and searched for in upper case, so case is ignored on both sides.
    child->SetFilename(wxT("Doc-0005.DAT"));
    NoteDocument* other = m_world.AddNote(m_project.get(), root, wxT("Notes"));
    other->SetFilename(wxT("doc-0006.dat"));

    // With false, the search covers the root itself and its direct children; with true it goes
    // down the whole tree.
    EXPECT_EQ(root, m_project->FindDocumentByTitle(wxT("root"), false));
    EXPECT_EQ(folder, m_project->FindDocumentByTitle(wxT("CHAPTERS"), false));
    EXPECT_EQ(nullptr, m_project->FindDocumentByTitle(wxT("Opening"), false)) << "no grandchildren";
    EXPECT_EQ(child, m_project->FindDocumentByTitle(wxT("opening"), true));

    EXPECT_EQ(child, m_project->FindDocumentByFilename(wxT("doc-0005.dat")));
    EXPECT_EQ(other, m_project->FindDocumentByFilename(wxT("DOC-0006.DAT")));
    EXPECT_EQ(nullptr, m_project->FindDocumentByFilename(wxT("doc-0007.dat")));

    EXPECT_EQ(child, m_project->FindDocumentById(child->GetId()));
    EXPECT_EQ(nullptr, m_project->FindDocumentById(m_project->GetDataDocument()->GetId()))
        << "only the project tree is searched";

    // Ids come in tree order, a parent before its children and a child before the next sibling:
    // root, folder, child, other.
    wxArrayInt ids;
    m_project->GetDocumentIds(ids);
    ASSERT_EQ(4u, ids.GetCount());
    EXPECT_EQ(root->GetId(), ids[0]);
    EXPECT_EQ(folder->GetId(), ids[1]);
    EXPECT_EQ(child->GetId(), ids[2]);
    EXPECT_EQ(other->GetId(), ids[3]);
}

// Ascending puts the folder first and then the notes by title. Descending is the exact reverse, so
// the folder ends up last.
TEST_F(ProjectTest, SortingChildrenByTitle)
{
    struct Case
    {
        bool all;
        bool ascending;
        const char* expected;
    };
    // The folder F inside the box has no children, so the "all" flag makes no difference to these
    // orders. A new project per case keeps one sort from preparing the next.
    for (const Case& c : {Case{false, true, "F a b"}, Case{true, true, "F a b"}, Case{true, false, "b a F"},
                          Case{false, false, "b a F"}}) {
        std::unique_ptr<tsProject> project(m_world.MakeProject());
        tsDocument* folder = m_world.AddFolder(project.get(), project->GetProjectRoot(), wxT("Box"));
        m_world.AddNote(project.get(), folder, wxT("b"));
        m_world.AddFolder(project.get(), folder, wxT("F"));
        m_world.AddNote(project.get(), folder, wxT("a"));
        // Adding documents may already have marked the index as changed. Clearing it makes sure
        // the flag checked below was set by the sort.
        project->SetAllModified(false, false);

        ASSERT_TRUE(project->SortChildren(folder, c.all, c.ascending));
        wxString order;
        for (tsDocument* child : folder->GetChildren())
            order += (order.empty() ? wxT("") : wxT(" ")) + child->GetTitle();
        EXPECT_EQ(wxString(c.expected), order) << "all " << c.all << " ascending " << c.ascending;
        EXPECT_TRUE(project->IsIndexModified());
        // Sorting must only reorder the children, and their parent link has to survive it.
        EXPECT_EQ(folder, folder->GetChildren()[0]->GetParent());
    }
    EXPECT_FALSE(m_project->SortChildren(m_project->GetDataDocument(), true, true)) << "no children";
}

TEST_F(ProjectTest, AddedAndDeletedObjectLists)
{
    m_project->AddAddedObject(wxT("Doc-1"));
    m_project->AddAddedObject(wxT("doc-2"));
    // The added list keeps names as given and compares them exactly, so "doc-1" does not remove
    // "Doc-1".
    m_project->RemoveAddedObject(wxT("doc-1")) /* case matters here */;
    EXPECT_EQ(2u, m_project->GetAddedObjects().GetCount());
    m_project->RemoveAddedObject(wxT("Doc-1"));
    ASSERT_EQ(1u, m_project->GetAddedObjects().GetCount());
    EXPECT_EQ(wxT("doc-2"), m_project->GetAddedObjects()[0]);

    // The deleted list differs from the added one: names are stored in lower case, and removal
    // ignores case too.
    m_project->AddDeletedObject(wxT("Doc-3"));
    ASSERT_EQ(1u, m_project->GetDeletedObjects().GetCount());
    EXPECT_EQ(wxT("doc-3"), m_project->GetDeletedObjects()[0]);
    m_project->RemoveDeletedObject(wxT("DOC-3"));
    EXPECT_TRUE(m_project->GetDeletedObjects().IsEmpty());

    TempDir dir;
    m_project->SetFilename(dir.File(wxT("book.qtest")));
    const wxString kept = dir.Path() + wxT("/kept.dat");
    const wxString added = dir.Path() + wxT("/added.dat");
    WriteBytes(kept, Ascii("k"));
    WriteBytes(added, Ascii("a"));
    // Drops the leftover "doc-2", so that only the two paths added next are handled by
    // DeleteAddedFiles.
    m_project->ClearAddedObjects();
    m_project->AddAddedObject(added);
    // A listed file that doesn't exist must not stop the deletion, and the list still ends up
    // empty. The file kept.dat was never listed, so it must survive although it lies in the same
    // folder.
    m_project->AddAddedObject(dir.Path() + wxT("/missing.dat"));
    m_project->DeleteAddedFiles();
    EXPECT_FALSE(wxFileExists(added));
    EXPECT_TRUE(wxFileExists(kept));
    EXPECT_TRUE(m_project->GetAddedObjects().IsEmpty());
}

TEST_F(ProjectTest, ModifiedFlagsAndTheirRecheck)
{
    EXPECT_FALSE(m_project->IsModified());
    NoteDocument* note = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("n"));
    // The document passes the change on to its project, which keeps separate flags for documents
    // and for the index. Only the document flag is set here, along with the change time.
    note->SetModified(true);
    EXPECT_TRUE(m_project->AreDocumentsModified()) << "a document reports its change";
    EXPECT_FALSE(m_project->IsIndexModified());
    EXPECT_NE(0u, m_project->GetChangeTime());

    // For a storage that writes documents together with the index, a changed document counts as an
    // index change. The same state answers differently once the switch is off again.
    StorageOf(*m_project)->m_savesWithIndex = true;
    EXPECT_TRUE(m_project->IsIndexModified()) << "such storages save documents with the index";
    StorageOf(*m_project)->m_savesWithIndex = false;

    // The recheck asks the documents themselves. It returns false while any is still changed; once
    // none is, it returns true and drops the project's flag.
    EXPECT_FALSE(m_project->RecheckDocumentsModified()) << "the note still has changes";
    note->SetModifiedQuietly(false);
    EXPECT_TRUE(m_project->RecheckDocumentsModified());
    EXPECT_FALSE(m_project->AreDocumentsModified());
}

TEST_F(ProjectTest, SaveDocumentsWalksTheProjectTreeOnly)
{
    NoteDocument* first = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("first"));
    // Hangs below the first note, so the save has to go down into children. The log shows the
    // parent written before its child.
    NoteDocument* second = m_world.AddNote(m_project.get(), first, wxT("second"));
    NoteDocument* data = m_world.AddNote(m_project.get(), m_project->GetDataDocument(), wxT("data"));
    first->SetModified(true);
    second->SetModified(true);
    data->SetModified(true);

    ASSERT_TRUE(m_project->SaveDocuments(tsSAVE_NO_PROMPT));
    EXPECT_EQ((std::vector<std::string>{"storage.SaveDocument(first)", "storage.SaveDocument(second)"}),
              Only("storage."));
    // The flag is cleared although the note under the data document is still modified, because
    // that tree is neither saved nor counted here.
    EXPECT_FALSE(m_project->AreDocumentsModified());
    EXPECT_FALSE(first->IsModified());
    EXPECT_TRUE(data->IsModified());

    first->SetModified(true);
    // The storage now refuses to write, so SaveDocuments must report failure and keep the flag, or
    // the change would be lost on a later close.
    StorageOf(*m_project)->m_saveDocumentAnswer = false;
    CallLog().clear();
    EXPECT_FALSE(m_project->SaveDocuments(tsSAVE_NO_PROMPT));
    EXPECT_TRUE(m_project->AreDocumentsModified()) << "a failed save leaves the flag";
}

TEST_F(ProjectTest, ReadOnlyTellsModulesOnceAndRefusesResaving)
{
    m_project->SetReadOnly(true);
    // Setting the same value again must not notify the modules a second time, hence only one call
    // each in the log.
    m_project->SetReadOnly(true);
    EXPECT_EQ((std::vector<std::string>{"A.OnReadOnlyChanged(true)", "B.OnReadOnlyChanged(true)"}),
              CallLog());
    EXPECT_FALSE(m_project->ResaveAll());
    EXPECT_FALSE(m_project->ResaveTree());
    m_project->SetReadOnly(false);
    CallLog().clear();
    m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("n"));
    EXPECT_TRUE(m_project->ResaveAll());
    // Documents are written before the index.
    EXPECT_EQ((std::vector<std::string>{"storage.SaveDocument(n)", "storage.SaveProject"}), Only("storage."));
}

TEST_F(ProjectTest, OpenAsksModulesInOrderThenTheStorage)
{
    int result = -1;
    ASSERT_TRUE(m_project->Open(wxT("/books/Open.quobe"), result));
    EXPECT_EQ(0, result);
    // Each step goes round all modules before the next begins, so both hear of the opening before
    // either is asked for permission. The storage touches the file only after both have agreed.
    EXPECT_EQ((std::vector<std::string>{"A.OnProjectOpening", "B.OnProjectOpening", "A.CanOpenProject",
                                        "B.CanOpenProject", "storage.OpenProjectFile", "A.OnProjectOpened",
                                        "B.OnProjectOpened", "A.OnProjectShown", "B.OnProjectShown"}),
              CallLog());
    EXPECT_TRUE(m_project->IsLoaded());
    EXPECT_EQ(wxT("/books/Open.quobe"), m_project->GetFilename());
}

TEST_F(ProjectTest, OpenStopsAtTheFirstRefusal)
{
    // A's refusal ends it at once: B isn't asked, the storage isn't called, and the result is 1.
    m_world.m_first->m_canOpen = false;
    int result = -1;
    EXPECT_FALSE(m_project->Open(wxT("/books/Open.quobe"), result));
    EXPECT_EQ(1, result);
    EXPECT_EQ((std::vector<std::string>{"A.OnProjectOpening", "B.OnProjectOpening", "A.CanOpenProject"}),
              CallLog());
    EXPECT_FALSE(m_project->IsLoaded());

    m_world.m_first->m_canOpen = true;
    StorageOf(*m_project)->m_openAnswer = false;
    // When the storage fails, its own result code is passed through to the caller instead of the 1
    // used for a module's refusal.
    StorageOf(*m_project)->m_openResult = 2;
    CallLog().clear();
    EXPECT_FALSE(m_project->Open(wxT("/books/Open.quobe"), result));
    EXPECT_EQ(2, result) << "the storage's reason stands";
    EXPECT_FALSE(m_project->IsLoaded());
    EXPECT_EQ(wxT("storage.OpenProjectFile"), wxString(CallLog().back()));

    StorageOf(*m_project)->m_openAnswer = true;
    // Even after the storage has opened the file, a module can make the opening fail. B is then
    // not told, so A's call is the last one logged.
    m_world.m_first->m_opened = false;
    CallLog().clear();
    EXPECT_FALSE(m_project->Open(wxT("/books/Open.quobe"), result));
    EXPECT_EQ("A.OnProjectOpened", CallLog().back());
}

TEST_F(ProjectTest, CreateNewMakesTheFileThroughTheStorage)
{
    // The 5 reaches the storage unchanged. Unlike Open, creating a file doesn't ask the modules
    // for permission.
    ASSERT_TRUE(m_project->CreateNew(wxT("/books/New.quobe"), 5));
    EXPECT_EQ(
        (std::vector<std::string>{"A.OnProjectOpening", "B.OnProjectOpening", "storage.CreateProjectFile(5)",
                                  "A.OnProjectCreated", "B.OnProjectCreated", "A.OnProjectCreatedShown",
                                  "B.OnProjectCreatedShown"}),
        CallLog());
    EXPECT_EQ(wxT("/books/New.quobe"), m_project->GetFilename());
}

TEST_F(ProjectTest, CloseRefusedByAModuleLeavesTheProjectOpen)
{
    // Forcing the close does not override a module's veto. Both are asked before anything is
    // closed, so no closing calls follow in the log.
    m_world.m_second->m_canClose = false;
    EXPECT_FALSE(CloseProject(true));
    EXPECT_EQ((std::vector<std::string>{"A.CanCloseProject", "B.CanCloseProject"}), CallLog());
    EXPECT_TRUE(m_project->GetProjectRoot());
}

TEST_F(ProjectTest, ForcedCloseTearsDownAndDeletesTheProject)
{
    m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("n"));
    ASSERT_TRUE(CloseProject(true));
    // No save call appears, since a forced close skips saving. The storage is told to close twice,
    // once during the close and again after the modules hear of the deletion, so a storage must
    // cope with a second call.
    EXPECT_EQ((std::vector<std::string>{"A.CanCloseProject", "B.CanCloseProject", "A.OnProjectClosing",
                                        "B.OnProjectClosing", "storage.CloseProjectFile", "A.OnProjectClosed",
                                        "B.OnProjectClosed", "A.OnProjectDeleted", "B.OnProjectDeleted",
                                        "storage.CloseProjectFile"}),
              CallLog());
}

TEST_F(ProjectTest, CloseWhoseSaveFailsKeepsTheProjectOpen)
{
    // Without force the project is saved first. When that fails, Close stops before tearing
    // anything down, so both roots are still there.
    StorageOf(*m_project)->m_saveIfModifiedAnswer = false;
    EXPECT_FALSE(CloseProject(false));
    EXPECT_EQ("storage.SaveProjectIfModified", CallLog().back());
    EXPECT_TRUE(m_project->GetProjectRoot());
    EXPECT_TRUE(m_project->GetDataDocument());
}

TEST_F(ProjectTest, AskingAboutUnsavedIndexChanges)
{
    m_project->SetFilename(wxT("/books/Q.quobe"));
    // Only the index is changed and no document is, so a plain message box is used instead of the
    // dialog with a document list.
    m_project->SetModified(true, false);
    const struct
    {
        int answer;
        bool result;
        // Cancel stops the caller, No goes on after throwing the changes away, and Yes goes on
        // without reverting. The flag is set once before the loop, yet every pass still asks, so
        // no answer clears it here.
        bool reverted;
    } cases[] = {{wxCANCEL, false, false}, {wxNO, true, true}, {wxYES, true, false}};
    for (const auto& c : cases) {
        g_messages.clear();
        CallLog().clear();
        g_messageAnswer = c.answer;
        EXPECT_EQ(c.result, m_project->QuerySaveDocuments());
        ASSERT_EQ(1u, g_messages.size());
        EXPECT_EQ(wxT("Do you want to save changes to /books/Q.quobe?"), g_messages[0].message);
        EXPECT_EQ(wxYES_NO | wxCANCEL | wxICON_QUESTION, g_messages[0].style);
        EXPECT_EQ(c.reverted, !Only("storage.RevertProject").empty());
    }

    m_project->SetModified(false, false);
    g_messages.clear();
    EXPECT_TRUE(m_project->QuerySaveDocuments());
    EXPECT_TRUE(g_messages.empty()) << "nothing to ask about";
}

TEST_F(ProjectTest, SaveDocumentsDialogAnswers)
{
    tsDocument* root = m_project->GetProjectRoot();
    NoteDocument* first = m_world.AddNote(m_project.get(), root, wxT("first"));
    NoteDocument* second = m_world.AddNote(m_project.get(), root, wxT("second"));
    // Has to run before each answer, because No and unticked documents lose their modified flags.
    const auto prepare = [&]() {
        first->SetModified(true);
        second->SetModified(true);
        m_project->SetModified(true, false);
        CallLog().clear();
    };

    prepare();
    g_dialogAnswer = wxID_CANCEL;
    EXPECT_FALSE(m_project->QuerySaveDocuments());
    // The two notes plus the root, which stands in the list for the project's own index changes.
    ASSERT_EQ(3u, g_dialogDocuments.size());
    EXPECT_EQ(root, g_dialogDocuments[0]) << "the project's own changes come first";
    EXPECT_TRUE(first->IsModified());

    prepare();
    // No discards everything: both notes lose their flags, and the project is reverted exactly
    // once.
    g_dialogAnswer = wxID_NO;
    EXPECT_TRUE(m_project->QuerySaveDocuments());
    EXPECT_FALSE(first->IsModified());
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(1u, Only("storage.RevertProject").size());

    prepare();
    g_dialogAnswer = wxID_SAVE;
    // The ticks match root, first, second. The root is ticked, so nothing is reverted; first is
    // dropped, and second keeps its flag so that it can still be saved.
    g_dialogTicks = {true, false, true};
    g_dialogAlwaysSave = true;
    EXPECT_TRUE(m_project->QuerySaveDocuments());
    EXPECT_FALSE(first->IsModified()) << "left unticked";
    EXPECT_TRUE(second->IsModified()) << "saved later by the caller";
    EXPECT_TRUE(Only("storage.RevertProject").empty());
    // "Always save" is remembered in the document template, not in the single document, so it
    // applies to all documents that share the template.
    EXPECT_FALSE(second->GetDocumentTemplate()->GetPromptToSave());
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(ProjectTest, ClosingAsksWhenTheOriginalChangedUnderTheWorkingCopy)
{
    TempDir dir;
    const wxString original = dir.Path() + wxT("/Book.quobe");
    const wxString copy = dir.Path() + wxT("/copy.quobe");
    WriteBytes(original, Ascii("db"));
    // wxDateTime counts in milliseconds, so the "modified - 5000" below means the project was
    // opened from a file five seconds older than the one now on disk.
    const wxInt64 modified = wxFileName(original).GetModificationTime().GetValue().GetValue();

    struct Case
    {
        bool readOnly;
        wxInt64 openedTime;
        int answer;
        bool closes;
        bool asked;
    };
    // The question comes only if the project is writable and the file time differs from the opened
    // time. Cancel then keeps the project open even though the close is forced, while No lets it
    // close.
    for (const Case& c :
         {Case{false, modified - 5000, wxCANCEL, false, true},
          Case{true, modified - 5000, wxCANCEL, true, false}, Case{false, modified, wxCANCEL, true, false},
          Case{false, modified - 5000, wxNO, true, true}}) {
        // A successful close has deleted the project of the previous pass, so every case needs a
        // new one. After a refused close, this also frees the one left open.
        m_project.reset(m_world.MakeProject());
        m_project->SetFilename(original);
        m_project->SetWorkingCopyPath(copy);
        m_project->GetOpenedFileTime() = c.openedTime;
        m_project->SetReadOnly(c.readOnly);
        g_messages.clear();
        g_messageAnswer = c.answer;
        EXPECT_EQ(c.closes, CloseProject(true));
        ASSERT_EQ(c.asked ? 1u : 0u, g_messages.size());
        if (c.asked) {
            EXPECT_TRUE(g_messages[0].message.StartsWith(
                wxT("The original file has been updated since you started editing the project.\n")));
            // The message has to end with the quoted path of the working copy, so the user can
            // find the edited version.
            EXPECT_TRUE(g_messages[0].message.EndsWith(wxT("\n\n\"") + copy + wxT("\"")));
        }
        if (!c.closes) {
            // Staying open must not lose the working copy, as the edits are still in it.
            EXPECT_EQ(copy, m_project->GetWorkingCopyPath());
        }
    }
}

TEST_F(ProjectTest, ClientDataIsOwnedByTheStore)
{
    // Static because a local class cannot use the ordinary local variables of its function. It
    // keeps its value between runs, hence the reset below.
    static int deleted = 0;
    struct Counted : wxObject
    {
        ~Counted() override { ++deleted; }
    };
    deleted = 0;
    int keyA = 0, keyB = 0;
    tsProjectClientDataStore& store = m_project->GetClientDataStore();
    auto* first = new Counted;
    store.SetClientData(&keyA, first);
    // Setting the object that is already stored must not delete it, or the store would be left
    // with a dangling pointer.
    store.SetClientData(&keyA, first);
    EXPECT_EQ(0, deleted) << "the same object is kept";
    // A different object under the same key deletes the old one, which makes 1. Removing keyB's
    // object makes 2, and the object left under keyA goes with the project, making 3.
    store.SetClientData(&keyA, new Counted);
    EXPECT_EQ(1, deleted);
    store.SetClientData(&keyB, new Counted);
    EXPECT_TRUE(store.GetClientData(&keyB));
    store.RemoveClientData(&keyB);
    EXPECT_EQ(2, deleted);
    EXPECT_EQ(nullptr, store.FindEntry(&keyB));
    // The store belongs to the project, so the reference to it is invalid from here on.
    m_project.reset();
    EXPECT_EQ(3, deleted);
}

TEST_F(ProjectTest, StorageIsReplacedAndCompactMeasuresTheFile)
{
    TempDir dir;
    m_project->SetFilename(dir.Path() + wxT("/Book.quobe"));
    WriteBytes(m_project->GetFilename(), Ascii("12345"));
    m_project->SetModified(true, false);
    // Both start at a value that is not expected, so the checks show that Compact really wrote
    // them.
    wxUint64 before = 1, after = 1;
    EXPECT_TRUE(m_project->Compact(before, after));
    EXPECT_EQ(5u, before);
    EXPECT_EQ(5u, after);
    // Pending changes are saved before compacting. The recording storage leaves the file alone, so
    // both sizes are 5.
    EXPECT_EQ((std::vector<std::string>{"storage.SaveProject", "storage.Compact"}), CallLog());

    // Without a storage nothing can be compacted: the call fails and the size afterwards is
    // reported as 0.
    m_project->SetStorage(nullptr);
    EXPECT_FALSE(m_project->Compact(before, after));
    EXPECT_EQ(5u, before);
    EXPECT_EQ(0u, after);
}

namespace {

std::string PageText(const wxString& path)
{
    // Read as raw bytes, so the comparisons below also catch differences in line ends.
    const std::vector<unsigned char> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// The project tree as a small web site: a page per document numbered in tree order, an index frame
// nesting children under their parent, the frameset and the front page.
TEST_F(ProjectTest, HtmlExportWritesAPagePerDocumentAndNestsTheIndexAsTheTree)
{
    TempDir dir;
    m_project->SetFilename(dir.Path() + wxT("/Book.quobe"));
    // Holds the characters that need escaping in HTML; each page showing the title must turn them
    // into entities.
    m_project->SetTitle(wxT("Sea & <Sky>"));
    tsDocument* root = m_project->GetProjectRoot();
    NoteDocument* a = m_world.AddNote(m_project.get(), root, wxT("A"));
    m_world.AddNote(m_project.get(), a, wxT("A1"));
    m_world.AddNote(m_project.get(), a, wxT("A2 \"quoted\""));
    m_world.AddNote(m_project.get(), root, wxT("B"));
    // Clears the changes made by adding the notes, so the flag checked after the export can only
    // come from the export.
    m_project->SetModified(false, false);
    // Neither level of this path has been made yet, so the export has to create the parent folder
    // as well.
    const wxString site = dir.File(wxT("site/html"));

    ASSERT_TRUE(m_project->WriteHtmlExport(site));
    EXPECT_EQ(site, m_project->GetHtmlPath());
    EXPECT_TRUE(m_project->IsModified()) << "the new folder is remembered with the project";
    for (const char* page : {"index.htm", "front.htm", "toolbar.htm", "note0001.htm", "note0002.htm",
                             "note0003.htm", "note0004.htm"})
        EXPECT_TRUE(wxFileExists(site + wxT("/") + page)) << page;
    EXPECT_FALSE(wxFileExists(site + wxT("/note0005.htm"))) << "the project root has no page";
    // Numbers follow the tree, children before the next sibling: A is 1, A1 is 2, A2 is 3 and B is
    // 4.
    EXPECT_NE(std::string::npos, PageText(site + wxT("/note0002.htm")).find("<title>A1</title>"));
    EXPECT_NE(std::string::npos, PageText(site + wxT("/note0004.htm")).find("<title>B</title>"));

    const std::string index = PageText(site + wxT("/toolbar.htm"));
    // Builds the start of an index entry up to its label. The two spaces before STYLE are part of
    // the expected output.
    const auto line = [](const char* file, const char* title) {
        return std::string("<a href=\"") + file +
               "\" target=\"mainwindow\"  STYLE=\"text-decoration:none;\" TITLE=\"" + title +
               "\"><img src=\"\" border=0> ";
    };
    const size_t first = index.find(line("note0001.htm", "A") + "A</a><BR>\n<dl>\n");
    // The list opened after A closes after its last child, so B is back on the outer level. Quotes
    // are escaped inside the TITLE attribute but stay as they are in the visible label.
    const size_t nested = index.find(line("note0002.htm", "A1") + "A1</a><BR>\n" +
                                     line("note0003.htm", "A2 &quot;quoted&quot;") + "A2 \"quoted\"</a><BR>\n</dl>\n" +
                                     line("note0004.htm", "B") + "B</a><BR>\n");
    EXPECT_NE(std::string::npos, first) << index;
    EXPECT_NE(std::string::npos, nested) << index;
    EXPECT_NE(std::string::npos, index.find("<img src=\"project.gif\" border=0> Sea &amp; &lt;Sky&gt;</A></B>")) << index;
    // Compares only the tail: the outer list is closed first, then the tags of the page itself.
    EXPECT_EQ(std::string("</dl>\n</FONT>\n</TD>\n</TR>\n</TABLE>\n</BODY>\n</HTML>\n"),
              index.substr(index.size() - std::string("</dl>\n</FONT>\n</TD>\n</TR>\n</TABLE>\n</BODY>\n</HTML>\n").size()));

    EXPECT_EQ("<HTML>\n<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\n"
              "<TITLE>Sea &amp; &lt;Sky&gt;</TITLE></HEAD>\n"
              "<FRAMESET COLS=\"300,*\">\n<FRAME SRC=\"toolbar.htm\" NAME=\"toolbar\">\n"
              "<FRAME SRC=\"front.htm\" NAME=\"mainwindow\">\n</FRAMESET>\n"
              "<NOFRAMES>\n<BODY>\nSorry, you need a browser that supports frames.<P>\n"
              "Please click <a href=\"toolbar.htm\">here</a> to view the project index.\n"
              "</BODY>\n</NOFRAMES>\n</HTML>\n",
              PageText(site + wxT("/index.htm")));
    const std::string front = PageText(site + wxT("/front.htm"));
    // Only the fixed beginning of the "Generated by" line is compared; what follows it is left
    // open.
    EXPECT_NE(std::string::npos, front.find("<H3>Sea &amp; &lt;Sky&gt;</H3>\n\nGenerated by ")) << front;

    // A second export numbers from the start again.
    ASSERT_TRUE(wxRemoveFile(site + wxT("/note0001.htm")));
    // Had the counter run on, A would have been written as note0005 and note0001 would have stayed
    // missing.
    ASSERT_TRUE(m_project->WriteHtmlExport(site));
    EXPECT_TRUE(wxFileExists(site + wxT("/note0001.htm")));
    EXPECT_FALSE(wxFileExists(site + wxT("/note0005.htm")));
}

TEST_F(ProjectTest, HtmlExportIntoAFolderThatCannotBeMadeSaysSoAndWritesNothing)
{
    TempDir dir;
    m_project->SetFilename(dir.Path() + wxT("/Book.quobe"));
    m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("A"));
    // A plain file now sits where the export needs a parent folder, so creating the folder must
    // fail on any platform.
    ASSERT_TRUE(WriteBytes(dir.File(wxT("plain")), Ascii("a file, not a folder")));
    EXPECT_FALSE(m_project->WriteHtmlExport(dir.File(wxT("plain/site"))));
    // The failure is reported once through the replaced message function, and the export returns
    // false before writing any page.
    ASSERT_EQ(1u, g_messages.size());
    EXPECT_EQ(wxT("Sorry, could not create this folder."), g_messages[0].message);
    EXPECT_EQ(wxT("HTML Export Problem"), g_messages[0].caption);
    EXPECT_FALSE(wxFileExists(dir.File(wxT("index.htm"))));
}
