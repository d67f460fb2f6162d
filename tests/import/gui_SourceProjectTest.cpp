/*
 * Tests everything that reads a second project file: taking over its settings and documents,
 * copying between open projects, including its text in a section, and choosing from it in dialogs.
 * The fixture saves a small project in one folder and opens an empty target in another; tests
 * bring parts across and then look at the target, often after undoing or reopening it. Several
 * compare the other file's bytes and its folder's listing before and after, since reading must
 * leave no trace. Hosts, window callbacks and the message function are process-wide, so a test
 * that sets one clears it again before its end.
 */
#include "ImportTestFiles.h"

#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "documents/TextDocumentTypes.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsModule.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "import/CopyDocuments.h"
#include "import/ImportFromProject.h"
#include "documents/SectionPropertiesServices.h"
#include "import/IncludedSourceProject.h"
#include "import/SectionPropertiesSupport.h"
#include "project/qbBuildConfiguration.h"
#include "import/qbProjectImportOptionsDialog.h"
#include "import/qbSourceProject.h"
#include "import/qbTemplateBrowserDialog.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxTableOfContents.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include <memory>

using namespace quobe::test;

namespace {

// Reads the file in binary, for comparing it before and after. A file that cannot be opened gives
// the same empty string as an empty one, so a test relying on equality should first check that it
// got something.
std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(size_t(file.Length()));
    // Taking the address of the first byte needs at least one byte.
    if (!bytes.empty())
        file.Read(&bytes[0], bytes.size());
    return bytes;
}

// Hidden files are listed too, as a file left behind could be one of them. Subfolders are not
// entered. Directory order is not defined, so the names are sorted to make two listings
// comparable.
wxArrayString FolderEntries(const wxString& folder)
{
    wxArrayString names;
    wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    names.Sort();
    return names;
}

// Direct children only, in their order, read from the open project and not from its file.
std::vector<wxString> TitlesUnder(tsDocument* folder)
{
    std::vector<wxString> titles;
    for (tsDocument* child : folder->GetChildren())
        titles.push_back(child->GetTitle());
    return titles;
}

// The project classes as the program has them: a manager with the project and document kinds, the
// project module and the project file storage.
class SourceProjectTest : public testing::Test
{
protected:
    // The order matters: module, document kinds and storage have to be registered before the first
    // project is created. The other project is made, saved and closed before the target, so the
    // target is the only project open when a test begins.
    SourceProjectTest()
    {
        // The module list outlives a single test. If the module is there already, m_module stays
        // null and the destructor leaves the registered one alone.
        if (!tsModule::FindModule(wxCLASSINFO(qbModule))) {
            m_module = std::make_unique<qbModule>();
            tsModule::AddModule(m_module.get());
        }
        m_manager.SetBatchMode(true);
        RegisterProjectDocumentTypes(&m_manager);
        RegisterTextDocumentTypes(&m_manager);
        // The handler is passed to the handler list and no pointer is kept; the destructor empties
        // that list.
        tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
        wxFileName::Mkdir(m_folder.File("other"));
        wxFileName::Mkdir(m_folder.File("mine"));
        m_otherPath = m_folder.File("other/Other.quobe");
        MakeOther();
        m_target = NewProject(m_folder.File("mine/Mine.quobe"));
    }

    ~SourceProjectTest() override
    {
        // Null when a test failed to reopen its project. A test that closes the target must assign
        // m_target again at once, or this would close a project that is gone.
        if (m_target)
            m_target->Close(true);
        tsProjectStorageHandler::CleanUpHandlers();
        // Taken off the list here in the body, because the module object itself is freed right
        // afterwards with the members.
        if (m_module)
            tsModule::RemoveModule(m_module.get());
    }

    // Creates the project with its root folders in place, since the tests use Content and Scraps
    // straight away. On failure it records the failure and returns null.
    qbProject* NewProject(const wxString& path)
    {
        auto* project = wxDynamicCast(m_manager.CreateNewProject(path, false), qbProject);
        EXPECT_NE(nullptr, project);
        if (project)
            project->EnsureRootFolders();
        return project;
    }

    // Appends a section with one paragraph to Content. With a nonzero linkTo the paragraph gets a
    // second run, " (see)", linking to that document id; "Early words." then reads "Early words.
    // (see)" as a whole. Returns null, with a failure recorded, if the document is not of the
    // expected class.
    qbTextSectionScrap* AddSection(qbProject& project, const wxString& title, const wxString& text,
                                   long linkTo = 0)
    {
        tsDocument* document = project.CreateDocumentOfType(wxT("text-section-document"));
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        if (!section)
            return nullptr;
        section->SetTitle(title);
        section->SetProject(&project);
        project.GetContentFolder()->AddChild(section, nullptr);
        // Comes after the section has its project and its parent. Once this function has returned,
        // callers use the section's id for links.
        project.GetStorage()->InitialiseNewDocument(nullptr, &project, section, 0, nullptr);
        wxRichTextBuffer buffer;
        buffer.DeleteChildren();
        auto* paragraph = new wxRichTextParagraph(text, &buffer);
        // The buffer owns the paragraph from here on, as the paragraph owns the run added below.
        buffer.AppendChild(paragraph);
        if (linkTo) {
            wxRichTextAttr link;
            link.SetURL(wxString::Format("doc:%ld", linkTo));
            paragraph->AppendChild(new wxRichTextPlainText(" (see)", paragraph, &link));
        }
        // The paragraph was put together by hand, so the text positions have to be computed before
        // the buffer is used.
        buffer.UpdateRanges();
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        return section;
    }

    // Another writer's project: two sections, the first linking to the second, a title, a subject
    // and a cover design.
    void MakeOther()
    {
        // Kept out of the constructor because the ASSERT macros need a function returning void. A
        // failed one leaves only this function, and the constructor carries on.
        qbProject* other = NewProject(m_otherPath);
        ASSERT_NE(nullptr, other);
        ebBasicInfo& info = other->GetProjectData().m_basicInfo;
        info.SetTitle("Other Title");
        info.SetSubject("Gardens");
        cdCoverDesign design;
        design.SetName("Theirs");
        other->GetProjectData().m_coverDesigns.AddDesign(design);
        // Differs from the default bullet font, so a test can see whether the bullets were taken.
        other->GetProjectData().m_bulletInfo.SetFontName("OpenSymbol");
        // Made first because the link in the other section needs its id.
        qbTextSectionScrap* second = AddSection(*other, "Second", "Later words.");
        qbTextSectionScrap* first = AddSection(*other, "First", "Early words.", second->GetId());
        // The first section links forward, to a section made before it.
        other->GetContentFolder()->RemoveChild(first);
        // The second argument is the child to insert before, where null appends. The order becomes
        // First, Second, although the ids were given out the other way round.
        other->GetContentFolder()->AddChild(first, second);
        ASSERT_TRUE(other->Save(0));
        other->Close(true);
    }

    // The text as the section gives it back, or an empty string for null, another kind of document
    // or a failed load.
    static wxString StoredText(tsDocument* document)
    {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        wxRichTextBuffer buffer;
        if (!section || !section->LoadIntoBuffer(buffer, nullptr))
            return wxString();
        return buffer.GetText();
    }

    // Walks the paragraphs and then their runs, and returns the first link found. Empty means that
    // there is none or that the section could not be loaded.
    static wxString LinkOf(tsDocument* document)
    {
        auto* section = wxDynamicCast(document, qbTextSectionScrap);
        wxRichTextBuffer buffer;
        if (!section || !section->LoadIntoBuffer(buffer, nullptr))
            return wxString();
        for (wxRichTextObject* child : buffer.GetChildren())
            for (wxRichTextObject* run : wxDynamicCast(child, wxRichTextCompositeObject)->GetChildren())
                if (run->GetAttributes().HasURL())
                    return run->GetAttributes().GetURL();
        return wxString();
    }

    // Members are destroyed from the last to the first: the folder goes before the manager, and
    // the manager before the module. The target therefore has to be closed in the destructor body,
    // while its file still exists.
    std::unique_ptr<qbModule> m_module;
    tsProjectManager m_manager;
    TempDir m_folder;
    wxString m_otherPath;
    qbProject* m_target = nullptr;
};

} // namespace

// Takes a snapshot of the file and of the folder, opens, reads and copies from the source, and
// compares both once the source is closed.
TEST_F(SourceProjectTest, TheOtherProjectIsReadButNeverWrittenNorItsFolderTouched)
{
    const std::string before = FileBytes(m_otherPath);
    // What a killed program leaves beside a project: the opening of a project clears such files
    // away, which must not happen to another writer's folder.
    WriteText(m_folder.File("other/Other.quobe.lock"), "held elsewhere");
    const wxArrayString entries = FolderEntries(m_folder.File("other"));
    // Guards the comparison at the end, which two failed reads would also satisfy.
    ASSERT_FALSE(before.empty());
    {
        // In a block of its own, so that closing the source is covered by the comparisons too.
        qbSourceProject source(m_target, m_otherPath);
        ASSERT_NE(nullptr, source.GetSource()) << source.GetError();
        EXPECT_TRUE(source.GetSource()->IsReadOnly());
        EXPECT_EQ("Other Title", source.GetSource()->GetProjectData().m_basicInfo.GetTitle());
        // The count of documents copied, here the two sections under Content.
        EXPECT_EQ(2, source.CopyFolders(true, false));
        // The cast gives both sides the same pointer type for the comparison.
        EXPECT_NE(static_cast<tsProject*>(source.GetSource()), m_manager.GetCurrentProject())
            << "the source is never the user's open project";
    }
    EXPECT_EQ(before, FileBytes(m_otherPath));
    EXPECT_EQ(entries, FolderEntries(m_folder.File("other")));
}

// Each bad file must give an error that names it, no source, no copies and an unchanged file.
TEST_F(SourceProjectTest, ADamagedOrForeignFileIsRefusedNamingItAndChangesNothing)
{
    const std::string real = FileBytes(m_otherPath);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage.quobe", "this is no database at all"},
        {"empty.quobe", ""},
        {"truncated.quobe", real.substr(0, real.size() / 3)},
        {"text.txt", "Some words."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = m_folder.File(c.name);
        WriteText(path, c.bytes);
        // Built without a path, so that Open is called on its own and its result can be checked.
        qbSourceProject source(m_target);
        EXPECT_FALSE(source.Open(path));
        EXPECT_EQ(nullptr, source.GetSource());
        EXPECT_TRUE(source.GetError().StartsWith("Sorry,")) << source.GetError();
        EXPECT_TRUE(source.GetError().Contains(c.name)) << source.GetError();
        // Copying from a source that did not open does nothing and returns 0, so a caller that
        // goes on regardless does no damage.
        EXPECT_EQ(0, source.CopyFolders(true, true));
        // Matters most for the empty file, which must stay empty and not be turned into a new
        // database.
        EXPECT_EQ(c.bytes, FileBytes(path));
    }
    EXPECT_TRUE(m_target->GetContentFolder()->GetChildren().empty());
    qbSourceProject missing(m_target);
    EXPECT_FALSE(missing.Open(m_folder.File("nowhere.quobe")));
}

// Imports into a copy of the target's record four times with different choices, and checks each
// time what came over and what stayed.
TEST_F(SourceProjectTest, ChosenComponentsAreTakenAndMergedMetadataKeepsWhatIsHere)
{
    ebBasicInfo& mine = m_target->GetProjectData().m_basicInfo;
    mine.SetTitle("My Title");
    const size_t myDesigns = m_target->GetProjectData().m_coverDesigns.GetCount();
    qbSourceProject source(m_target, m_otherPath);
    ASSERT_NE(nullptr, source.GetSource()) << source.GetError();

    // Covers alone: the metadata stays.
    qbProjectImportOptions covers;
    // The value 1 leaves a component out, 0 takes it in place of what is here, and 2 merges it, as
    // used for the metadata. Starting with 1 in every row, the test then turns on single
    // components.
    for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
        covers.SetValue(row, 1);
    covers.m_covers = 0;
    qbQuobeProjectData data;
    // ImportProperties writes to the record it is given, so this copy lets the test look at the
    // result without changing the project.
    data.Copy(m_target->GetProjectData());
    ASSERT_TRUE(source.ImportProperties(data, covers));
    EXPECT_EQ("My Title", data.m_basicInfo.GetTitle());
    EXPECT_NE(nullptr, data.m_coverDesigns.FindDesign("Theirs"));
    // Equal to the source's count and not to the sum of both: the designs are replaced, not added.
    EXPECT_EQ(source.GetSource()->GetProjectData().m_coverDesigns.GetCount(), data.m_coverDesigns.GetCount());
    EXPECT_EQ(myDesigns, m_target->GetProjectData().m_coverDesigns.GetCount()) << "only the record given changes";
    // The bullets were not chosen, so the source's OpenSymbol must not appear.
    EXPECT_EQ("Times New Roman", data.m_bulletInfo.GetFontName());

    // Metadata merged: a title present here stays, an empty subject is filled.
    qbProjectImportOptions merge = covers;
    merge.m_covers = 1;
    merge.m_metadata = 2;
    // A new copy, so that the covers taken above do not carry over into the merge.
    data.Copy(m_target->GetProjectData());
    ASSERT_TRUE(source.ImportProperties(data, merge));
    EXPECT_EQ("My Title", data.m_basicInfo.GetTitle());
    EXPECT_EQ("Gardens", data.m_basicInfo.GetSubject());

    // Replaced: the other project's title.
    merge.m_metadata = 0;
    // Runs on the merged record without a new copy. The title that the merge kept is now
    // overwritten.
    ASSERT_TRUE(source.ImportProperties(data, merge));
    EXPECT_EQ("Other Title", data.m_basicInfo.GetTitle());

    // The bullets, when chosen.
    merge.m_bullets = 0;
    ASSERT_TRUE(source.ImportProperties(data, merge));
    EXPECT_EQ("OpenSymbol", data.m_bulletInfo.GetFontName());
}

TEST_F(SourceProjectTest, CopiedDocumentsLinkToTheCopiesAndAreKeptWithTheProject)
{
    // A section of the target's own, so that the copies have to fit in beside existing content.
    AddSection(*m_target, "Mine", "My words.");
    {
        // The source is closed at the end of this block, so what is checked below cannot depend on
        // it being open.
        qbSourceProject source(m_target, m_otherPath);
        ASSERT_NE(nullptr, source.GetSource()) << source.GetError();
        ASSERT_EQ(2, source.CopyFolders(true, true));
    }
    tsDocument* content = m_target->GetContentFolder();
    // Copies go after what is already there and keep their order.
    EXPECT_EQ((std::vector<wxString>{"Mine", "First", "Second"}), TitlesUnder(content));
    tsDocument* first = content->GetChildren()[1];
    tsDocument* second = content->GetChildren()[2];
    // The link was stored with the id the section had in the other project. It has to carry the id
    // of the copy instead.
    EXPECT_EQ(wxString::Format("doc:%d", second->GetId()), LinkOf(first));
    EXPECT_TRUE(StoredText(first).StartsWith("Early words.")) << StoredText(first);

    ASSERT_TRUE(m_target->Save(0));
    const wxString path = m_target->GetFilename();
    // Ends the life of first, second and content as well, which is why content is fetched again
    // after reopening.
    m_target->Close(true);
    m_target = wxDynamicCast(m_manager.OpenProject(path, false, false), qbProject);
    ASSERT_NE(nullptr, m_target);
    m_target->EnsureRootFolders();
    content = m_target->GetContentFolder();
    ASSERT_NE(nullptr, content);
    ASSERT_EQ(3u, content->GetChildren().size());
    EXPECT_EQ("Later words.", StoredText(content->GetChildren()[2]));
    EXPECT_EQ(wxString::Format("doc:%d", content->GetChildren()[2]->GetId()), LinkOf(content->GetChildren()[1]));
}

// The refusal comes first on a target that has only a title, so any change would show; the same
// target then takes the import that succeeds.
TEST_F(SourceProjectTest, ImportFromProjectTakesTheChosenPartsOrRefusesADamagedFileChangingNothing)
{
    m_target->GetProjectData().m_basicInfo.SetTitle("My Title");
    const wxString damaged = m_folder.File("damaged.quobe");
    // Only the first 4096 bytes, so the file begins like a project and is not whole.
    WriteText(damaged, FileBytes(m_otherPath).substr(0, 4096));
    qbProjectImportOptions options;
    wxString error;
    EXPECT_FALSE(ImportFromProject(*m_target, damaged, options, error));
    EXPECT_TRUE(error.StartsWith("Sorry,") && error.Contains("damaged.quobe")) << error;
    EXPECT_EQ("My Title", m_target->GetProjectData().m_basicInfo.GetTitle());
    EXPECT_TRUE(m_target->GetContentFolder()->GetChildren().empty());

    // Metadata merged and the content copied; the styles left out stay this project's.
    for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
        options.SetValue(row, 1);
    // Merging fills the empty subject with Gardens but keeps My Title, which is present.
    options.m_metadata = 2;
    options.m_content = 0;
    // Counted before the import, as the styles are left out and the count must not move.
    const size_t sheets = m_target->GetProjectData().m_styleSheets.GetCount();
    ASSERT_TRUE(ImportFromProject(*m_target, m_otherPath, options, error)) << error;
    EXPECT_EQ("My Title", m_target->GetProjectData().m_basicInfo.GetTitle());
    EXPECT_EQ("Gardens", m_target->GetProjectData().m_basicInfo.GetSubject());
    EXPECT_EQ((std::vector<wxString>{"First", "Second"}), TitlesUnder(m_target->GetContentFolder()));
    EXPECT_EQ(sheets, m_target->GetProjectData().m_styleSheets.GetCount());
}

// Refusal returns the reason why the dialog would not accept its present state, or an empty string
// when there is nothing to object to.
TEST_F(SourceProjectTest, TheOptionsDialogRefusesWhatCannotBeImported)
{
    qbProjectImportOptions options;
    qbProjectImportOptionsDialog dialog(nullptr, m_target->GetFilename(), options);
    struct Case
    {
        wxString path;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "Please enter a valid project file name."},
        {m_folder.File("nowhere.quobe"), "Please enter a valid project file name."},
        {m_target->GetFilename(), "You cannot import from the same project."},
        {m_otherPath, ""},
    };
    // Writes the target's file, so that its own path is refused for being the same project and not
    // for being missing.
    ASSERT_TRUE(m_target->Save(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dialog.SetFilename(c.path);
        EXPECT_EQ(c.refusal, dialog.Refusal());
    }
    wxCheckListBox* list = nullptr;
    // The list is found by its class among the dialog's direct children.
    for (wxWindow* child : dialog.GetChildren())
        if (auto* checks = wxDynamicCast(child, wxCheckListBox))
            list = checks;
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(unsigned(qbProjectImportOptions::ComponentCount - 1), list->GetCount()) << "all but the Epub properties";
    for (unsigned line = 0; line < list->GetCount(); ++line)
        list->Check(line, false);
    // The file name is still that of the last case, which was accepted, so the unticked options
    // are the only thing left to refuse.
    EXPECT_EQ("Please select at least one option.", dialog.Refusal());
}

// First checks where copies would go for each kind of selection, then copies from a second open
// project and finally tries a read-only target.
TEST_F(SourceProjectTest, CopyDocumentsPutsEachKindInItsPlaceAndPointsLinksAtTheCopies)
{
    qbTextSectionScrap* mine = AddSection(*m_target, "Mine", "My words.");
    tsDocument* content = m_target->GetContentFolder();
    tsDocument* scraps = m_target->GetScrapsFolder();
    ASSERT_TRUE(mine && content && scraps);
    struct Case
    {
        tsDocument* selected;
        bool asChildren;
        tsDocument* destination;
    };
    // Beside a section means its parent; as children means the section or folder itself. Beside
    // the Scraps folder, or with nothing selected, the destination is Content.
    for (const Case& c : {Case{mine, false, content}, Case{mine, true, mine}, Case{content, true, content},
                          Case{scraps, false, content}, Case{nullptr, false, content}}) {
        SCOPED_TRACE(c.selected ? c.selected->GetTitle() : wxString("nothing"));
        EXPECT_EQ(c.destination, CopyDocumentsDestination(*m_target, c.selected, c.asChildren));
    }

    // From another open project: its two linked sections, its Content folder (not copied itself)
    // and a note of its own.
    auto* other = wxDynamicCast(m_manager.OpenProject(m_otherPath, false, false), qbProject);
    ASSERT_NE(nullptr, other);
    other->EnsureRootFolders();
    tsDocument* note = other->CreateDocumentOfType(wxT("text-document"));
    ASSERT_NE(nullptr, note);
    note->SetTitle("A Note");
    note->SetProject(other);
    other->GetScrapsFolder()->AddChild(note, nullptr);
    other->GetStorage()->InitialiseNewDocument(nullptr, other, note, 0, nullptr);
    // Four entries: the Content folder, its two sections and the note. The folder is not copied,
    // so the count expected below is 3.
    tsDocumentList chosen{other->GetContentFolder()};
    for (tsDocument* child : other->GetContentFolder()->GetChildren())
        chosen.push_back(child);
    chosen.push_back(note);
    // Read after the note was added, so that only a write made by the copying could make a
    // difference.
    const std::string otherBefore = FileBytes(m_otherPath);

    EXPECT_EQ(3, CopyDocumentsIntoProject(*m_target, chosen, mine));
    // The destination holds for the sections alone. The note is of a kind that belongs in Scraps
    // and goes there whatever was selected.
    EXPECT_EQ((std::vector<wxString>{"First", "Second"}), TitlesUnder(mine));
    EXPECT_EQ((std::vector<wxString>{"A Note"}), TitlesUnder(scraps));
    EXPECT_EQ(wxString::Format("doc:%d", mine->GetChildren()[1]->GetId()), LinkOf(mine->GetChildren()[0]));
    EXPECT_EQ(2u, other->GetContentFolder()->GetChildren().size()) << "the originals stay where they were";
    EXPECT_EQ(otherBefore, FileBytes(m_otherPath));
    other->Close(true);

    m_target->SetReadOnly(true);
    // A read-only target takes nothing, and the count says so.
    EXPECT_EQ(0, CopyDocumentsIntoProject(*m_target, tsDocumentList{mine}, content));
}

// With structure edits undoable, the copies are one step: undone, exactly they go, and the
// originals stay.
TEST_F(SourceProjectTest, UndoingCopyDocumentsRemovesExactlyTheCopies)
{
    // Turned on before any section is made or copied.
    m_manager.SetUndoableStructureEdits(true);
    qbTextSectionScrap* mine = AddSection(*m_target, "Mine", "My words.");
    ASSERT_NE(nullptr, mine);
    ASSERT_NE(nullptr, m_target->GetCommandProcessor());
    // A project may be copied into itself, here giving two sections with the same title.
    ASSERT_EQ(1, CopyDocumentsIntoProject(*m_target, tsDocumentList{mine}, m_target->GetContentFolder()));
    EXPECT_EQ((std::vector<wxString>{"Mine", "Mine"}), TitlesUnder(m_target->GetContentFolder()));
    ASSERT_TRUE(m_target->GetCommandProcessor()->CanUndo());
    // The label is "&Undo Copy Documents", a tab and the shortcut; the two cuts leave the name of
    // the step.
    EXPECT_EQ("Copy Documents", m_target->GetCommandProcessor()->GetUndoMenuLabel().BeforeFirst('\t').AfterFirst(' '));
    ASSERT_TRUE(m_target->GetCommandProcessor()->Undo());
    ASSERT_EQ((std::vector<wxString>{"Mine"}), TitlesUnder(m_target->GetContentFolder()));
    // The titles are alike, so the pointer is what shows that the original stayed and the copy
    // went.
    EXPECT_EQ(mine, m_target->GetContentFolder()->GetChildren()[0]);
    EXPECT_EQ("My words.", StoredText(mine));
}

// Takes the metadata and the covers in one import; a single undo must take back both.
TEST_F(SourceProjectTest, TheSettingsOfImportFromProjectAreOneUndoableStep)
{
    m_manager.SetUndoableStructureEdits(true);
    m_target->GetProjectData().m_basicInfo.SetTitle("My Title");
    qbProjectImportOptions options;
    for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
        options.SetValue(row, 1);
    options.m_metadata = 0;
    options.m_covers = 0;
    wxString error;
    ASSERT_TRUE(ImportFromProject(*m_target, m_otherPath, options, error)) << error;
    EXPECT_EQ("Other Title", m_target->GetProjectData().m_basicInfo.GetTitle());
    wxCommandProcessor* history = m_target->GetCommandProcessor();
    ASSERT_NE(nullptr, history);
    ASSERT_TRUE(history->CanUndo());
    EXPECT_TRUE(history->GetUndoMenuLabel().Contains("Import from Project")) << history->GetUndoMenuLabel();
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ("My Title", m_target->GetProjectData().m_basicInfo.GetTitle());
    // Not a second undo: the design has to go with the same step as the title.
    EXPECT_EQ(nullptr, m_target->GetProjectData().m_coverDesigns.FindDesign("Theirs"));
}

namespace {

// What the windows around an import were told.
struct ImportWindowCalls
{
    int released = 0;
    int shown = 0;
    bool presetsTaken = false;
};
ImportWindowCalls importWindowCalls;

} // namespace

// The other project's table of contents names its sections. Taken over with the documents, it
// names the copies; kept, the project's own table names its own documents still, even where their
// ids are the numbers the other project's documents have.
TEST_F(SourceProjectTest, TheNavigationMapTakenWithTheDocumentsNamesTheCopies)
{
    long otherFirst = 0;
    long otherSecond = 0;
    {
        auto* other = wxDynamicCast(m_manager.OpenProject(m_otherPath, false, false), qbProject);
        // Opened for writing to give the saved project a table of contents, then closed again so
        // that the import reads it from the file.
        ASSERT_NE(nullptr, other);
        other->EnsureRootFolders();
        const tsDocumentList& sections = other->GetContentFolder()->GetChildren();
        ASSERT_EQ(2u, sections.size());
        otherFirst = sections[0]->GetId();
        otherSecond = sections[1]->GetId();
        wxTablesOfContent& tables = other->GetProjectData().m_tablesOfContents;
        // Makes sure there is a table for GetItem(0) to return.
        tables.EnsureOne();
        ebNavMap& map = tables.GetItem(0).GetNavMap();
        // Three kinds of target: a document, a place inside a document, and a page that is no
        // document of the project. The first two have to be renumbered for the copies and the
        // third left as it is.
        map.AddItem(ebNavMapItem(1, "First", FormatDocumentLinkTarget(otherFirst, wxString())));
        map.AddItem(ebNavMapItem(2, "Later", FormatDocumentLinkTarget(otherSecond, "later")));
        map.AddItem(ebNavMapItem(1, "Elsewhere", "notes.xhtml#n1"));
        // The map was changed in place, so the project is marked as changed by hand before saving.
        other->SetModified(true);
        ASSERT_TRUE(other->Save(0));
        other->Close(true);
    }

    struct Case
    {
        const char* name;
        int tocMode;
    };
    for (const Case& c : {Case{"taken", 0}, Case{"kept", 1}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new project in place of the old file, so the table and the
        // copies of the first case do not reach the second.
        if (m_target)
            m_target->Close(true);
        wxRemoveFile(m_folder.File("mine/Mine.quobe"));
        m_target = NewProject(m_folder.File("mine/Mine.quobe"));
        ASSERT_NE(nullptr, m_target);
        // The project's own section, likely to have the id of one of the other's.
        qbTextSectionScrap* mine = AddSection(*m_target, "Mine", "My words.");
        wxTablesOfContent& tables = m_target->GetProjectData().m_tablesOfContents;
        tables.EnsureOne();
        // Kept to compare with later: in the kept case this target has to come through unchanged,
        // even if the number is also an id in the other project.
        const wxString ownTarget = FormatDocumentLinkTarget(mine->GetId(), wxString());
        tables.GetItem(0).GetNavMap().AddItem(ebNavMapItem(1, "Mine", ownTarget));

        importWindowCalls = ImportWindowCalls();
        qbProjectImportWindows windows;
        windows.releaseProject = [] { ++importWindowCalls.released; };
        windows.showProject = [](qbProject&, bool presetsTaken) {
            ++importWindowCalls.shown;
            importWindowCalls.presetsTaken = presetsTaken;
        };
        SetProjectImportWindows(windows);
        qbProjectImportOptions options;
        for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
            options.SetValue(row, 1);
        options.m_content = 0;
        options.m_toc = c.tocMode;
        wxString error;
        // The result is held back until the callbacks are removed, because a failed ASSERT leaves
        // the test at once and would leave them installed.
        const bool imported = ImportFromProject(*m_target, m_otherPath, options, error);
        SetProjectImportWindows(qbProjectImportWindows());
        ASSERT_TRUE(imported) << error;
        // The windows let go of the project once and show it again once, however many parts are
        // taken.
        EXPECT_EQ(1, importWindowCalls.released);
        EXPECT_EQ(1, importWindowCalls.shown);
        EXPECT_FALSE(importWindowCalls.presetsTaken);

        const tsDocumentList& sections = m_target->GetContentFolder()->GetChildren();
        ASSERT_EQ((std::vector<wxString>{"Mine", "First", "Second"}), TitlesUnder(m_target->GetContentFolder()));
        const ebNavMap& map = m_target->GetProjectData().m_tablesOfContents.GetItem(0).GetNavMap();
        std::vector<wxString> targets;
        for (size_t i = 0; i < map.GetCount(); ++i)
            targets.push_back(map.GetItem(i).m_source);
        if (c.tocMode == 0) {
            // Index 0 is the target's own section, so the copies are at 1 and 2. The place "later"
            // stays attached to its renumbered document.
            EXPECT_EQ((std::vector<wxString>{FormatDocumentLinkTarget(sections[1]->GetId(), wxString()),
                                             FormatDocumentLinkTarget(sections[2]->GetId(), "later"),
                                             "notes.xhtml#n1"}),
                      targets);
        } else {
            // Only the project's own entry; nothing of the other table was added to it.
            EXPECT_EQ(std::vector<wxString>{ownTarget}, targets);
        }
    }

    // Kept through saving: the map is part of the project file.
    ASSERT_TRUE(m_target->Save(0));
    const wxString path = m_target->GetFilename();
    // The target is now that of the last case, the kept one, so this is the entry for its own
    // section.
    const wxString before =
        m_target->GetProjectData().m_tablesOfContents.GetItem(0).GetNavMap().GetItem(0).m_source;
    m_target->Close(true);
    m_target = wxDynamicCast(m_manager.OpenProject(path, false, false), qbProject);
    ASSERT_NE(nullptr, m_target);
    EXPECT_EQ(before, m_target->GetProjectData().m_tablesOfContents.GetItem(0).GetNavMap().GetItem(0).m_source);
}

// With advanced undo (as a program without settings has it) the copied documents are part of the
// settings' step: one undo takes back both. Documents alone change no setting and are a step of
// their own.
TEST_F(SourceProjectTest, CopiedDocumentsAreUndoneWithTheSettingsStepOrAsAStepOfTheirOwn)
{
    m_manager.SetUndoableStructureEdits(true);
    m_target->GetProjectData().m_basicInfo.SetTitle("My Title");
    AddSection(*m_target, "Mine", "My words.");
    struct Case
    {
        const char* name;
        bool withMetadata;
        const char* step;
    };
    // Both cases share one target. The first ends with an undo, which brings back the title and
    // the single section that the second starts from.
    for (const Case& c : {Case{"with settings", true, "Import from Project"}, Case{"documents alone", false, "Copy Documents"}}) {
        SCOPED_TRACE(c.name);
        qbProjectImportOptions options;
        for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
            options.SetValue(row, 1);
        // 0 takes the metadata and 1 leaves it out. In the second case the documents are all that
        // changes, and the step is named after them.
        options.m_metadata = c.withMetadata ? 0 : 1;
        options.m_content = 0;
        wxString error;
        ASSERT_TRUE(ImportFromProject(*m_target, m_otherPath, options, error)) << error;
        EXPECT_EQ((std::vector<wxString>{"Mine", "First", "Second"}), TitlesUnder(m_target->GetContentFolder()));
        EXPECT_EQ(c.withMetadata ? "Other Title" : "My Title", m_target->GetProjectData().m_basicInfo.GetTitle());
        wxCommandProcessor* history = m_target->GetCommandProcessor();
        ASSERT_NE(nullptr, history);
        ASSERT_TRUE(history->CanUndo());
        EXPECT_TRUE(history->GetUndoMenuLabel().Contains(c.step)) << history->GetUndoMenuLabel();
        ASSERT_TRUE(history->Undo());
        // One undo has to remove both copies and, where the metadata was taken, put the title back
        // as well.
        EXPECT_EQ((std::vector<wxString>{"Mine"}), TitlesUnder(m_target->GetContentFolder()));
        EXPECT_EQ("My Title", m_target->GetProjectData().m_basicInfo.GetTitle());
    }
}

namespace {

// What the application's build host does for the refresh of included content.
class IncludingHost : public qbBuildHost
{
public:
    // The caller owns the opened project and closes it by letting go of the pointer.
    std::unique_ptr<qbIncludedProject> OpenIncludedProject(const wxString& path) const override
    {
        return OpenIncludedSourceProject(path);
    }
    void LogMessage(const wxString& text, bool) override { m_log.push_back(text); }
    std::vector<wxString> m_log;
};

} // namespace

// A section including the other project's first section takes its words, and the other file
// and its folder stay as they were.
TEST_F(SourceProjectTest, IncludedContentComesFromTheOtherProjectWithoutTouchingIt)
{
    // Taken before the source is first opened, so the comparison at the end covers both looking up
    // the id and fetching the text.
    const std::string before = FileBytes(m_otherPath);
    const wxArrayString entries = FolderEntries(m_folder.File("other"));
    // Stays -1 if no section has the title, which the check after the block catches.
    long firstId = -1;
    {
        // Opened only to find the section's id, and closed again before the text is fetched.
        qbSourceProject source(m_target, m_otherPath);
        ASSERT_NE(nullptr, source.GetSource()) << source.GetError();
        tsDocumentList sections;
        std::vector<int> depths;
        source.GetSource()->GetBookSections(sections, depths);
        for (tsDocument* document : sections)
            if (document->GetTitle() == "First")
                firstId = document->GetId();
    }
    ASSERT_NE(-1, firstId);
    qbTextSectionScrap* including = AddSection(*m_target, "Shared", "to be replaced");
    ASSERT_NE(nullptr, including);
    qbSectionProperties& properties = including->GetProperties();
    // The section names its source by file, id and title. Its present text is a filler, so any of
    // it left afterwards would mean that nothing was fetched.
    properties.m_includeFileName = m_otherPath;
    properties.m_includeSectionId = int(firstId);
    properties.m_includeSectionTitle = "First";

    IncludingHost host;
    // The host is a local object, so it is unset right after the call and before any check can end
    // the test.
    qbBuildHost::Set(&host);
    EXPECT_TRUE(qbBookBuilder(*m_target).UpdateIncludedContent(false, nullptr));
    qbBuildHost::Set(nullptr);
    // The words of the link run come along with the rest of the paragraph.
    EXPECT_EQ("Early words. (see)", StoredText(including));
    // A problem in fetching would be expected among the project's build messages; the success is
    // reported through the host's log.
    EXPECT_EQ(0u, m_target->GetBuildMessages().GetCount());
    EXPECT_EQ((std::vector<wxString>{"Included content from " + m_otherPath + ": \"First\" in document \"Shared\""}),
              host.m_log);
    EXPECT_EQ(before, FileBytes(m_otherPath));
    EXPECT_EQ(entries, FolderEntries(m_folder.File("other")));
}

namespace {

// At file scope because the message function is a plain function and can hold nothing of its own.
std::vector<wxString> g_importMessages;

// Every question answered Yes, every message kept.
int AnswerYes(const wxString& message, const wxString&, long, wxWindow*)
{
    g_importMessages.push_back(message);
    return wxYES;
}

} // namespace

// Import from Project with the project browser: the other project is chosen in the browser with
// the components to take; the next import starts in the folder used last; the project itself and
// a cancelled browser import nothing.
TEST_F(SourceProjectTest, ImportFromProjectTakesTheProjectAndComponentsChosenInTheBrowser)
{
    // Gives the target a file on disk, which one of the runs below chooses in the browser.
    ASSERT_TRUE(m_target->Save(0));
    // The command takes no project as an argument, so the target has to be the current one.
    m_manager.SetCurrentProject(m_target);
    g_importMessages.clear();
    tsProjectManager::SetMessageFunction(&AnswerYes);
    // Each browser starts in the folder of the last one confirmed; the first, with no projects
    // folder known, nowhere.
    struct Run
    {
        const char* name;
        wxString file;
        int button;
        wxString startsIn;
        const char* message;
    };
    // The order matters, as each startsIn depends on the runs before. Confirming in other makes
    // the second run start there; confirming in mine, though refused, makes the third start in
    // mine. The third chooses a file in other but is cancelled, so the fourth still starts in
    // mine.
    const Run runs[] = {
        {"the other project", m_otherPath, wxID_OK, "", "Are you sure you want to continue"},
        {"the project itself", m_target->GetFilename(), wxID_OK, m_folder.File("other"),
         "You cannot import from the same project."},
        {"cancelled", m_otherPath, wxID_CANCEL, m_folder.File("mine"), ""},
        {"cancelled again", m_otherPath, wxID_CANCEL, m_folder.File("mine"), ""},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        g_importMessages.clear();
        wxString startedIn;
        // The command blocks while the browser is open, so the driver does the user's part from
        // inside. The step returns false when there is no browser to be found.
        ModalDriver driver({[&] {
            auto* browser = FindModalDialog<qbProjectBrowserDialog>();
            if (!browser)
                return false;
            startedIn = browser->GetCurrentFolder();
            EXPECT_TRUE(browser->GetImportOptionsButton() && browser->GetImportOptionsButton()->IsShown());
            EXPECT_FALSE(browser->GetReadOnlyCtrl() && browser->GetReadOnlyCtrl()->IsShown());
            browser->ChooseFile(run.file);
            // Starts from the browser's own choice, leaves every component out, and then takes the
            // content alone.
            qbProjectImportOptions components = browser->GetImportComponents();
            for (size_t row = 0; row < qbProjectImportOptions::ComponentCount; ++row)
                components.SetValue(row, 1);
            components.m_content = 0;
            browser->SetImportComponents(components);
            browser->EndModal(run.button);
            return true;
        }});
        const bool imported = RunImportFromProjectCommand();
        EXPECT_TRUE(driver.Finished());
        // True only for the first run, the one that is confirmed with another project's file.
        EXPECT_EQ(run.button == wxID_OK && run.file == m_otherPath, imported);
        EXPECT_EQ(run.startsIn, startedIn);
        const wxString said = g_importMessages.empty() ? wxString() : g_importMessages.front();
        // An empty message in the table means that nothing may have been said at all.
        EXPECT_TRUE(*run.message ? said.StartsWith(run.message) : said.empty()) << said;
        // The sections came once, with the first import.
        EXPECT_EQ((std::vector<wxString>{"First", "Second"}), TitlesUnder(m_target->GetContentFolder()));
    }
    // Back to the usual messages, so that later tests do not have their questions answered here.
    tsProjectManager::SetMessageFunction(nullptr);
    // Only the content was chosen: the other project's title stays its own.
    EXPECT_NE("Other Title", m_target->GetProjectData().m_basicInfo.GetTitle());
}

namespace {

// The advanced setting naming the program that shows a preview.
class PreviewHost : public qbBuildHost
{
public:
    explicit PreviewHost(const wxString& command) : m_command(command) {}
    // Answers the one setting the preview needs and gives an empty string for any other name.
    wxString GetAdvancedSettingString(const wxString& name) const override
    {
        return name == "HTML preview command" ? m_command : wxString();
    }
    void LogMessage(const wxString&, bool) override {}
    wxString m_command;
};

} // namespace

// The section properties dialog opens another project file read-only to choose the section to
// include (the file as it was afterwards, a file that is no project refused), and previews a
// section built alone as an HTML page handed to the preview program.
TEST_F(SourceProjectTest, TheSectionDialogsOtherProjectAndPreviewServices)
{
    // Installs the services that the calls through Get() below use; they are removed again in the
    // last line.
    InstallSectionPropertiesSupport();
    const std::string before = FileBytes(m_otherPath);
    {
        // The shared pointer keeps the project open until the block ends, so the bytes are
        // compared after it is closed.
        std::shared_ptr<qbProject> other = qbSectionPropertiesServices::Get().OpenProjectReadOnly(m_otherPath);
        ASSERT_NE(nullptr, other);
        tsDocumentList sections;
        std::vector<int> depths;
        other->GetBookSections(sections, depths);
        std::vector<wxString> titles;
        for (tsDocument* document : sections)
            titles.push_back(document->GetTitle());
        EXPECT_EQ((std::vector<wxString>{"First", "Second"}), titles);
    }
    EXPECT_EQ(before, FileBytes(m_otherPath)) << "read, never written";
    // The extension is right and the content is not, so the refusal has to come from reading the
    // file.
    const wxString notAProject = m_folder.File("other/notes.quobe");
    {
        wxFFile file(notAProject, "wb");
        file.Write(wxString("not a project"));
    }
    EXPECT_EQ(nullptr, qbSectionPropertiesServices::Get().OpenProjectReadOnly(notAProject));
    EXPECT_EQ(nullptr, qbSectionPropertiesServices::Get().OpenProjectReadOnly(m_folder.File("other/gone.quobe")));

    // The preview program is given the page's path; it copies the page where the test can read it.
    const wxString shown = m_folder.File("shown.html");
    // A small shell script plays the preview program. It copies the page named by its first
    // argument to a fixed path; the quotes keep paths with spaces in one piece.
    const wxString script = m_folder.File("show.sh");
    {
        // The block closes the file, so the script is complete on disk before it is run.
        wxFFile file(script, "wb");
        file.Write(wxString("#!/bin/sh\ncp \"$1\" '") + shown + "'\n");
    }
    // Without the execute permission the script could not be started as a program.
    ASSERT_TRUE(wxFileName(script).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    qbTextSectionScrap* section = AddSection(*m_target, "Harbour", "The boats came in at dusk.");
    qbBuildConfiguration configuration("Preview", "");
    PreviewHost host(script);
    qbBuildHost::Set(&host);
    EXPECT_TRUE(qbSectionPropertiesServices::Get().PreviewDocument(*m_target, section, &configuration, nullptr));
    qbBuildHost::Set(nullptr);
    // The program runs on its own, so the page may turn up after the call has returned. The wait
    // is at most 100 times 50 ms, five seconds.
    for (int i = 0; i < 100 && !wxFileName::FileExists(shown); ++i)
        wxMilliSleep(50);
    // The file exists as soon as copying begins, so a little more time is given for its content to
    // arrive.
    wxMilliSleep(100);
    const std::string page = FileBytes(shown);
    EXPECT_NE(std::string::npos, page.find("The boats came in at dusk.")) << page;
    EXPECT_EQ(nullptr, qbSectionPropertiesServices::Get().OpenProjectReadOnly(wxString())) << "no file named";
    RemoveSectionPropertiesSupport();
}
