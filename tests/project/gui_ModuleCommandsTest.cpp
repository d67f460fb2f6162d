/*
 * Runs the module's commands on a new project in a temporary folder and checks the resulting
 * document tree, messages and files. A test usually selects a document, runs a command by its id
 * and compares the tree, written out as text, with the one expected. Questions to the user are
 * answered by prepared answers, by functions set in the module, or by a driver that works the real
 * dialog. Functions set in the module are static state, and the lists and counters they use are
 * static too. Saving and reopening replaces the project object, so documents must then be found
 * again by id or title.
 */
#include "ModuleTestSupport.h"

#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsNewDocumentDialog.h"
#include "framework/tsProjectCommand.h"
#include "framework/tsRootDocument.h"
#include "framework/tsShortcutDocument.h"
#include "framework/tsThumbnailFolderView.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"

#include "support/ModalDriver.h"

#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>

#include <algorithm>
#include <functional>

using namespace quobe::test;

namespace {

class ModuleCommandsTest : public ModuleWorld
{
protected:
    void SetUp() override
    {
        ModuleWorld::SetUp();
        // The settings go to a file in the temporary folder, so what a test writes there stays out
        // of the user's own settings.
        m_manager->SetConfig(
            new wxFileConfig(wxEmptyString, wxEmptyString, m_temp->File(wxT("settings.ini"))));
        m_project = NewProject();
        ASSERT_NE(nullptr, m_project);
        m_content = m_project->GetContentFolder();
        m_scraps = m_project->GetScrapsFolder();
        ASSERT_NE(nullptr, m_content);
        ASSERT_NE(nullptr, m_scraps);
    }

    // Runs a command and returns the document it made, or null if the tree did not grow. Without
    // the count, a refused command would return some older document as if it were new.
    tsDocument* Add(int command)
    {
        const size_t before = CountAll(m_project->GetProjectRoot());
        RunCommand(command);
        return CountAll(m_project->GetProjectRoot()) > before ? Newest(m_project->GetProjectRoot()) : nullptr;
    }

    // Counts everything below the document but not the document itself: a folder holding A, which
    // in turn holds B, gives 2.
    static size_t CountAll(const tsDocument* document)
    {
        size_t count = document->GetChildren().size();
        for (const tsDocument* child : document->GetChildren())
            count += CountAll(child);
        return count;
    }

    // The document with the highest id.
    static tsDocument* Newest(tsDocument* document)
    {
        // Stays null for a document without children. Each child competes with the newest one
        // below it: for children 4 (holding 6) and 5 the candidates are 6 and 5, and 6 wins.
        tsDocument* best = nullptr;
        for (tsDocument* child : document->GetChildren()) {
            tsDocument* candidate = child;
            if (tsDocument* inner = Newest(child); inner && inner->GetId() > candidate->GetId())
                candidate = inner;
            if (!best || candidate->GetId() > best->GetId())
                best = candidate;
        }
        return best;
    }

    // Adds through the manager and not through a command, so the rule that only sections go under
    // Content is not applied. Some tests need a text document there.
    tsDocument* AddText(tsDocument* parent, const wxString& title)
    {
        tsDocumentTemplate* text = m_manager->FindDocumentTemplateByTypeName(wxT("text-document"), m_project);
        return m_manager->AddDocument(title, text, parent, nullptr, m_manager->GetActiveContainer(), nullptr,
                                      0x10);
    }

    // The same for a book section, under whatever parent is given.
    tsDocument* AddSection(tsDocument* parent, const wxString& title)
    {
        tsDocumentTemplate* section =
            m_manager->FindDocumentTemplateByTypeName(wxT("text-section-document"), m_project);
        return m_manager->AddDocument(title, section, parent, nullptr, m_manager->GetActiveContainer(),
                                      nullptr, 0x10);
    }

    // The project saved, closed and opened again.
    qbProject* SaveAndReopen()
    {
        // Marked as changed by hand, so saving does not depend on whether the steps before it set
        // the mark.
        m_project->SetModified(true);
        EXPECT_TRUE(m_project->Save(0));
        // From here m_content and m_scraps still point into the closed project. Callers must use
        // m_project and look documents up again.
        m_project = Reopen(m_project);
        return m_project;
    }

    qbProject* m_project = nullptr;
    tsDocument* m_content = nullptr;
    tsDocument* m_scraps = nullptr;
};

// The root folders of the opened project found by their titles, as a user sees them, without asking
// the project (which would look them up and so hide the fault).
std::vector<tsDocument*> RootFoldersTitled(qbProject* project, const wxString& title)
{
    // Only the direct children of the root are searched. All matches are returned, so a folder
    // that was made twice shows up as a count of 2.
    std::vector<tsDocument*> found;
    for (tsDocument* child : project->GetProjectRoot()->GetChildren()) {
        if (child->GetTitle() == title)
            found.push_back(child);
    }
    return found;
}

TEST_F(ModuleCommandsTest, RootFoldersKeepTheirIdsThroughEveryIndexChangingAction)
{
    tsDocument* note = AddText(m_scraps, wxT("Note"));
    tsDocument* chapter = AddSection(m_content, wxT("Chapter"));
    ASSERT_TRUE(note && chapter);
    // Ids are kept instead of pointers, because the project is closed and reopened around every
    // action.
    const int noteId = note->GetId();
    const int chapterId = chapter->GetId();
    const int contentId = m_content->GetId();
    const int scrapsId = m_scraps->GetId();

    // The actions run in this order on the same project and build on each other. They capture this
    // and not the project, so each reads the m_project of its own round.
    const struct
    {
        const char* action;
        std::function<void()> run;
    } actions[] = {
        {"new text",
         [this] {
             Select(RootFoldersTitled(m_project, wxT("Scraps")).at(0));
             RunCommand(qbID_ADD_TEXT_DOCUMENT);
         }},
        {"rename",
         [this, noteId] { m_project->FindDocumentById(noteId)->RenameWithUndo(wxT("Renamed note")); }},
        {"move",
         [this, noteId] {
             // The note goes to the last child of Scraps, which must be another document for the
             // tree to change. The text added by the first action provides it.
             tsDocument* moved = m_project->FindDocumentById(noteId);
             m_manager->MoveDocuments(RootFoldersTitled(m_project, wxT("Scraps")).at(0)->GetChildren().back(),
                                      {moved});
         }},
        {"paste",
         [this, chapterId] {
             // Adds a copy of the chapter to Content, while chapterId keeps naming the original,
             // which the next action deletes.
             Select(m_project->FindDocumentById(chapterId));
             RunCommand(wxID_COPY);
             Select(RootFoldersTitled(m_project, wxT("Content")).at(0));
             RunCommand(wxID_PASTE);
         }},
        {"delete",
         [this, chapterId] {
             // The chooser captures nothing, so its list has to be static. It is filled by a
             // separate assignment, because the initialiser of a static runs only once.
             static tsDocumentList choice;
             choice = {m_project->FindDocumentById(chapterId)};
             qbModule::SetDocumentChooser(
                 [](tsDocument*, const wxString&, const wxString&, wxWindow*, tsDocumentList& chosen) {
                     chosen = choice;
                     return true;
                 });
             Select(choice.front());
             RunCommand(qbID_DELETE_DOCUMENTS);
         }},
        {"new section",
         [this] {
             Select(RootFoldersTitled(m_project, wxT("Content")).at(0));
             RunCommand(qbID_ADD_BOOK_SECTION);
         }},
    };
    for (const auto& action : actions) {
        // Names the action in the message of a check that fails inside the loop.
        SCOPED_TRACE(action.action);
        // Opened again, as the program opens a project: the folders are known by their ids only.
        ASSERT_NE(nullptr, SaveAndReopen());
        const std::string before = Tree(m_project->GetProjectRoot());
        action.run();
        // An action that changed nothing would make the id checks below meaningless.
        EXPECT_NE(before, Tree(m_project->GetProjectRoot()));
        ASSERT_TRUE(m_project->Save(0));
        m_project = Reopen(m_project);
        ASSERT_NE(nullptr, m_project);
        // The stored ids are compared before EnsureRootFolders runs, since that call could itself
        // change them.
        EXPECT_EQ(contentId, m_project->GetContentFolderId());
        EXPECT_EQ(scrapsId, m_project->GetScrapsFolderId());
        // Were a folder's id lost, this could add a second folder with the same title, which the
        // counts below would show.
        m_project->EnsureRootFolders();
        EXPECT_EQ(1u, RootFoldersTitled(m_project, wxT("Content")).size())
            << Tree(m_project->GetProjectRoot());
        EXPECT_EQ(1u, RootFoldersTitled(m_project, wxT("Scraps")).size())
            << Tree(m_project->GetProjectRoot());
    }
    // The chooser would outlive this test, and its list points at a document of a project that has
    // been closed since.
    qbModule::SetDocumentChooser(nullptr);
}

TEST_F(ModuleCommandsTest, NewDocumentsTakeOneIdEachFromTheFirstFreeOne)
{
    // A new project: its root 2, its data root 3, Content 4, Scraps 5.
    EXPECT_EQ(4, m_content->GetId());
    EXPECT_EQ(5, m_scraps->GetId());
    Select(m_content);
    tsDocument* first = Add(qbID_ADD_BOOK_SECTION);
    Select(m_scraps);
    tsDocument* second = Add(qbID_ADD_TEXT_DOCUMENT);
    ASSERT_TRUE(first && second);
    // 5 is the last id in use, so 6 is the first free one. If making a document used up two ids,
    // the second one would get 8 and not 7.
    EXPECT_EQ(6, first->GetId());
    EXPECT_EQ(7, second->GetId());
}

TEST_F(ModuleCommandsTest, PastedDocumentsAreOpened)
{
    tsDocument* draft = AddText(m_scraps, wxT("Draft"));
    tsDocument* notes = AddText(m_scraps, wxT("Notes"));
    ASSERT_TRUE(draft && notes);
    for (tsDocument* document : {draft, notes})
        m_manager->CloseDocumentView(document, m_manager->GetFrameWorkspace(), 7);
    // Both documents start without a view, so a view found later is not left over from adding
    // them.
    ASSERT_EQ(nullptr, notes->GetView());

    Select(draft);
    RunCommand(wxID_COPY);
    Select(m_scraps);
    RunCommand(wxID_PASTE);
    tsDocument* pasted = m_scraps->GetChildren().back();
    // Notes was the last child before. Had nothing been pasted, back() would still return it, and
    // the check of the view would look at the wrong document.
    ASSERT_NE(notes, pasted);
    EXPECT_NE(nullptr, pasted->GetView()) << "a pasted document opens";
}

TEST_F(ModuleCommandsTest, AFolderPageListsDocumentsAddedWhileItIsShown)
{
    // The page has to be open before the document is added; opened afterwards, it would list the
    // document without any refresh.
    ASSERT_TRUE(m_manager->OpenDocument(m_scraps, true, nullptr));
    auto* view = wxDynamicCast(m_scraps->GetView(), tsThumbnailFolderView);
    ASSERT_TRUE(view && view->GetThumbnailWindow() && view->GetThumbnailWindow()->GetPageWindow());
    wxHtmlWindow* page = view->GetThumbnailWindow()->GetPageWindow();
    // The title is absent first, so finding it below shows that the open page itself was updated.
    EXPECT_FALSE(page->ToText().Contains(wxT("Late arrival")));
    ASSERT_TRUE(AddText(m_scraps, wxT("Late arrival")));
    EXPECT_TRUE(page->ToText().Contains(wxT("Late arrival"))) << page->ToText();
}

TEST_F(ModuleCommandsTest, EveryKindThatExistsIsCreatedByItsCommandAndStored)
{
    tsDocument* scrap = AddText(m_scraps, wxT("Notes"));
    ASSERT_NE(nullptr, scrap);

    // With a plain document selected the new one becomes its next sibling; with a folder selected,
    // as below, it goes inside as the last child.
    Select(scrap);
    tsDocument* text = Add(qbID_ADD_TEXT_DOCUMENT);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(text, scrap->GetNextSibling()) << "right after the selection";
    EXPECT_EQ(wxT("text-document"), text->GetTypeName());

    Select(m_scraps);
    tsDocument* folder = Add(qbID_ADD_FOLDER_DOCUMENT);
    ASSERT_NE(nullptr, folder);
    EXPECT_EQ(m_scraps, folder->GetParent());
    EXPECT_EQ(folder, m_scraps->GetChildren().back()) << "last in the selected folder";

    // The answer to the command's question for a file: a full path in the temporary folder, of
    // which the shortcut keeps only "tools/run.sh".
    ChosenFile() = m_temp->File(wxT("tools/run.sh"));
    Select(folder);
    tsDocument* shortcut = Add(qbID_ADD_SHORTCUT_DOCUMENT);
    ASSERT_NE(nullptr, shortcut);
    EXPECT_EQ(folder, shortcut->GetParent());
    EXPECT_EQ(wxT("tools/run.sh"), static_cast<tsShortcutDocument*>(shortcut)->GetLocation())
        << "relative to the project's folder";

    // The project root lies in neither Content nor Scraps, so the selection gives the section no
    // place of its own.
    Select(m_project->GetProjectRoot());
    tsDocument* section = Add(qbID_ADD_BOOK_SECTION);
    ASSERT_NE(nullptr, section);
    EXPECT_EQ(m_content, section->GetParent()) << "outside Content and Scraps: last in Content";

    Select(section);
    tsDocument* child = Add(qbID_ADD_SECTION_AS_CHILD);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(section, child->GetParent()) << "a section takes the new one as its last child";
    EXPECT_EQ(wxT("text-section-document"), child->GetTypeName());

    for (tsDocument* made : {text, folder, shortcut, section, child})
        EXPECT_NE(nullptr, made->GetNavigatorData()) << made->GetTypeName() << ": listed in the navigator";

    // Each document is written as title:type with its children in brackets, so one comparison
    // covers names, kinds, order and nesting.
    const std::string tree = Tree(m_project->GetProjectRoot());
    EXPECT_EQ("Content:thumbnail-folder-document [Untitled:text-section-document "
              "[Untitled:text-section-document]], "
              "Scraps:thumbnail-folder-document [Notes:text-document, Untitled:text-document, "
              "Untitled:thumbnail-folder-document [Untitled:shortcut-document]]",
              tree);
    // Reopening makes new document objects, so the id has to be noted before it.
    const int shortcutId = shortcut->GetId();
    ASSERT_NE(nullptr, SaveAndReopen());
    EXPECT_EQ(tree, Tree(m_project->GetProjectRoot()));
    tsDocument* stored = m_manager->FindDocumentById(shortcutId, m_project->GetProjectRoot());
    ASSERT_NE(nullptr, stored);
    // The tree is there after opening, but the location is part of the document's content, which
    // is loaded here before it is read.
    stored->LoadContent();
    EXPECT_EQ(wxT("tools/run.sh"), static_cast<tsShortcutDocument*>(stored)->GetLocation());
}

TEST_F(ModuleCommandsTest, OnlyBookSectionsGoUnderContent)
{
    tsDocument* section = AddSection(m_content, wxT("Chapter"));
    ASSERT_NE(nullptr, section);
    const std::string before = Tree(m_project->GetProjectRoot());
    for (int command : {qbID_ADD_TEXT_DOCUMENT, qbID_ADD_SHORTCUT_DOCUMENT}) {
        // Emptied in each round, so that exactly one message belongs to the command just run.
        Messages().clear();
        Select(section);
        EXPECT_EQ(nullptr, Add(command)) << command;
        ASSERT_EQ(1u, Messages().size()) << command;
        EXPECT_TRUE(Messages()[0].StartsWith(wxT(
            "New Document: Sorry, only Book Section documents can be created under the Content folder.")));
    }
    EXPECT_EQ(before, Tree(m_project->GetProjectRoot()));

    // Folders may go anywhere.
    Select(m_content);
    // The same selection rule would put a text document here, so what decides is the kind and not
    // the place.
    EXPECT_NE(nullptr, Add(qbID_ADD_FOLDER_DOCUMENT));
}

// The New Document dialog answered with the kind of that description.
tsDocument* NewWithDialog(qbModule* module, const wxString& kind)
{
    // The driver must exist before the dialog opens, because AddDocumentWithDialog does not return
    // until the dialog is closed. The step returns false while there is no dialog yet, so that it
    // is tried again.
    ModalDriver driver({[kind] {
        auto* dialog = FindModalDialog<tsNewDocumentDialog>();
        if (!dialog)
            return false;
        auto* kinds = wxDynamicCast(dialog->FindWindow(tsID_NEW_DOCUMENT_KINDS), wxListBox);
        EXPECT_TRUE(kinds && kinds->SetStringSelection(kind)) << kind;
        // Cleared where the box is offered, so the new document lands beside the selection and not
        // below it.
        if (auto* asChild = wxDynamicCast(dialog->FindWindow(tsID_NEW_DOCUMENT_AS_CHILD), wxCheckBox))
            asChild->SetValue(false);
        // The click comes later, so the step can finish before the dialog closes.
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    tsDocument* made = module->AddDocumentWithDialog();
    // The step refers to things on this stack frame, so the driver is given time to finish before
    // it is destroyed.
    WaitFor([&driver] { return driver.Finished(); }, 1000);
    return made;
}

TEST_F(ModuleCommandsTest, TheNewDocumentDialogTakesBackWhatMayNotStayUnderContent)
{
    tsDocument* chapter = AddSection(m_content, wxT("Chapter"));
    ASSERT_NE(nullptr, chapter);
    const std::string before = Tree(m_project->GetProjectRoot());
    Select(chapter);
    // The kind is picked inside the dialog, so the refusal can only come after it. The result is
    // null and the tree is as before.
    EXPECT_EQ(nullptr, NewWithDialog(m_module, wxT("Text document")));
    EXPECT_EQ(before, Tree(m_project->GetProjectRoot()));
    ASSERT_EQ(1u, Messages().size());
    EXPECT_TRUE(Messages()[0].StartsWith(wxT("New Document: Sorry, only Book Section documents")));

    Select(chapter);
    tsDocument* section = NewWithDialog(m_module, wxT("Book section document"));
    ASSERT_NE(nullptr, section);
    // The parent is Content and not Chapter, because the box for adding as a child was cleared.
    EXPECT_EQ(m_content, section->GetParent());

    tsDocument* scrap = AddText(m_scraps, wxT("Scrap"));
    Select(scrap);
    tsDocument* text = NewWithDialog(m_module, wxT("Text document"));
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(m_scraps, text->GetParent());
}

TEST_F(ModuleCommandsTest, ImportsGoIntoTheSelectedFolderOrBesideTheSelection)
{
    tsDocument* inScraps = AddText(m_scraps, wxT("Loose"));
    tsDocument* nested = AddText(inScraps, wxT("Nested"));
    ASSERT_TRUE(inScraps && nested);
    // Only the selection and its parent are considered. Nested has a text document as its parent,
    // so the import goes to the project root and not further up to Scraps.
    const struct
    {
        const char* name;
        tsDocument* selected;
        tsDocument* expected;
    } cases[] = {{"a folder", m_scraps, m_scraps},
                 {"a document in a folder", inScraps, m_scraps},
                 {"a document under a document", nested, m_project->GetProjectRoot()}};
    for (const auto& c : cases) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SelectInNavigator(c.selected);
        EXPECT_EQ(c.expected, qbModule::GetImportFolder()) << c.name;
    }
}

TEST_F(ModuleCommandsTest, SectionsAsChildrenFindTheirPlace)
{
    tsDocument* chapter = AddSection(m_content, wxT("Chapter"));
    // A text document under Content, which the commands refuse, is needed here as a selection that
    // is not a section.
    tsDocument* note = AddText(m_content, wxT("Aside"));
    tsDocument* closing = AddSection(m_content, wxT("Closing"));
    tsDocument* scrap = AddText(m_scraps, wxT("Scrap"));

    Select(note);
    tsDocument* afterNote = Add(qbID_ADD_SECTION_AS_CHILD);
    ASSERT_NE(nullptr, afterNote);
    EXPECT_EQ(m_content, afterNote->GetParent());
    // Content held Chapter, Aside, Closing; the new section goes between Aside and Closing instead
    // of to the end.
    EXPECT_EQ(closing, afterNote->GetNextSibling()) << "right after a selection that is no section";

    Select(scrap);
    tsDocument* fromScraps = Add(qbID_ADD_SECTION_AS_CHILD);
    ASSERT_NE(nullptr, fromScraps);
    EXPECT_EQ(m_content, fromScraps->GetParent());
    EXPECT_EQ(fromScraps, m_content->GetChildren().back()) << "outside Content: last in Content";

    // Only a selected section takes the new one as a child; the two selections above gave a
    // sibling and a last place in Content.
    Select(chapter);
    tsDocument* child = Add(qbID_ADD_SECTION_AS_CHILD);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(chapter, child->GetParent());
}

TEST_F(ModuleCommandsTest, ResourceDocumentsGoIntoAResourcesFolderMadeWhenMissing)
{
    // Asking for titles is switched on, so the title "Untitled" below shows that resources pass
    // this setting by.
    m_manager->WriteConfigBool(wxT("General/PromptForTitle"), true);
    // No such folder exists yet, so the one found afterwards was made by the call.
    ASSERT_EQ(nullptr, m_project->GetResourcesFolder());
    ChosenFile() = m_temp->File(wxT("font.otf"));
    Select(m_scraps);
    tsDocument* made = qbModule::AddResourceDocument(wxCLASSINFO(tsShortcutDocument));
    ASSERT_NE(nullptr, made);
    ASSERT_NE(nullptr, m_project->GetResourcesFolder());
    EXPECT_EQ(m_project->GetResourcesFolder(), made->GetParent());
    EXPECT_EQ(wxT("Untitled"), made->GetTitle()) << "never asked for a title";
    EXPECT_NE(nullptr, m_project->GetResourcesFolder()->GetNavigatorData()) << "the new folder is listed";
    EXPECT_NE(nullptr, made->GetNavigatorData());
}

TEST_F(ModuleCommandsTest, CopyCutAndPasteDocumentsKeepTheTreeAndTheFile)
{
    // Despite the variable's name this is a text document; it can take children all the same,
    // which the second paste uses.
    tsDocument* folder = AddText(m_scraps, wxT("Drafts"));
    tsDocument* draft = AddText(m_scraps, wxT("Draft"));
    tsDocument* other = AddText(m_scraps, wxT("Other"));
    ASSERT_TRUE(folder && draft && other);

    Select(draft);
    EXPECT_TRUE(IsEnabled(wxID_COPY));
    EXPECT_FALSE(IsEnabled(wxID_PASTE)) << "nothing copied yet";
    RunCommand(wxID_COPY);
    Select(m_scraps);
    EXPECT_TRUE(IsEnabled(wxID_PASTE));
    RunCommand(wxID_PASTE);
    EXPECT_EQ("Drafts:text-document, Draft:text-document, Other:text-document, Draft:text-document",
              Tree(m_scraps));
    // A document that takes children takes the pasted one as its last child.
    Select(folder);
    // The second paste uses the same copy, so pasting does not use it up.
    RunCommand(wxID_PASTE);
    EXPECT_EQ("Drafts:text-document [Draft:text-document], Draft:text-document, Other:text-document, "
              "Draft:text-document",
              Tree(m_scraps));

    // A cut asks first; No keeps the document.
    Answers() = {wxNO};
    Select(other);
    RunCommand(wxID_CUT);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(wxT("Delete Document: Are you sure you wish to delete Other?"), Messages()[0]);
    // The tree is Drafts, Draft, Other, Draft, so index 2 still holds the very document whose cut
    // was refused.
    EXPECT_EQ(other, m_scraps->GetChildren()[2]);

    Answers() = {wxYES};
    Select(other);
    RunCommand(wxID_CUT);
    // Other is gone from Scraps; what the cut stored is pasted into Content next.
    EXPECT_EQ("Drafts:text-document [Draft:text-document], Draft:text-document, Draft:text-document",
              Tree(m_scraps));
    // Pasting is not held to the rule of the New Document commands: a text document may land in
    // Content.
    Select(m_content);
    RunCommand(wxID_PASTE);
    EXPECT_EQ("Other:text-document", Tree(m_content));

    const std::string tree = Tree(m_project->GetProjectRoot());
    ASSERT_NE(nullptr, SaveAndReopen());
    EXPECT_EQ(tree, Tree(m_project->GetProjectRoot()));
}

TEST_F(ModuleCommandsTest, DeletingChosenDocumentsWithoutAdvancedUndoSparesUnchosenChildren)
{
    tsDocumentTemplate* folderKind =
        m_manager->FindDocumentTemplateByTypeName(wxT("thumbnail-folder-document"), m_project);
    tsDocument* folder =
        m_manager->AddDocument(wxT("Box"), folderKind, m_scraps, nullptr, nullptr, nullptr, 0x10);
    tsDocument* kept = AddText(folder, wxT("Kept"));
    tsDocument* gone = AddText(m_scraps, wxT("Gone"));
    AddText(m_scraps, wxT("Stays"));
    ASSERT_TRUE(folder && kept && gone);

    static tsDocumentList choice;
    // A folder with a child that is not chosen, a plain document, and a root folder: each is
    // treated differently.
    choice = {folder, gone, m_scraps};
    // Static, because the module is given its address. Only "Advanced undo" is answered here;
    // other settings keep the default the caller passes.
    static struct : qbProjectAppServices
    {
        bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
        {
            return name == "Advanced undo" ? false : defaultValue;
        }
    } undo;
    qbProjectAppServices::Install(&undo);
    qbModule::SetDocumentChooser(
        [](tsDocument*, const wxString& title, const wxString& prompt, wxWindow*, tsDocumentList& chosen) {
            EXPECT_EQ(wxT("Document Selection"), title);
            EXPECT_EQ(wxT("Select the documents you wish to delete."), prompt);
            chosen = choice;
            return true;
        });
    RunCommand(qbID_DELETE_DOCUMENTS);
    // Box stays although it was chosen, because Kept was not; Gone is deleted; Stays was never
    // chosen.
    EXPECT_EQ("Box:thumbnail-folder-document [Kept:text-document], Stays:text-document", Tree(m_scraps));
    EXPECT_EQ(m_scraps, m_project->GetScrapsFolder()) << "a root folder is never deleted";

    const std::string tree = Tree(m_project->GetProjectRoot());
    ASSERT_NE(nullptr, SaveAndReopen());
    EXPECT_EQ(tree, Tree(m_project->GetProjectRoot()));
}

TEST_F(ModuleCommandsTest, DeletingWithAdvancedUndoTakesWholeTreesInOneStep)
{
    // Makes changes to the tree go through the project's command history, which is read further
    // down.
    m_manager->SetUndoableStructureEdits(true);
    tsDocumentTemplate* folderKind =
        m_manager->FindDocumentTemplateByTypeName(wxT("thumbnail-folder-document"), m_project);
    tsDocument* folder =
        m_manager->AddDocument(wxT("Box"), folderKind, m_scraps, nullptr, nullptr, nullptr, 0x10);
    AddText(folder, wxT("Inside"));
    AddText(m_scraps, wxT("Stays"));
    const std::string before = Tree(m_scraps);

    static tsDocumentList choice;
    // Only Box is chosen. Inside goes with it, unlike in the test above, where a child that was
    // not chosen kept its folder.
    choice = {folder};
    qbModule::SetDocumentChooser(
        [](tsDocument*, const wxString&, const wxString&, wxWindow*, tsDocumentList& chosen) {
            chosen = choice;
            return true;
        });
    RunCommand(qbID_DELETE_DOCUMENTS);
    EXPECT_EQ("Stays:text-document", Tree(m_scraps));

    wxCommandProcessor* history = m_project->GetCommandProcessor();
    ASSERT_NE(nullptr, history);
    ASSERT_TRUE(history->CanUndo());
    EXPECT_EQ(wxT("Delete Documents"), history->GetCurrentCommand()->GetName());
    // One Undo brings back Box together with Inside, so the whole deletion is a single entry in
    // the history.
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(before, Tree(m_scraps));
    ASSERT_TRUE(history->Redo());
    EXPECT_EQ("Stays:text-document", Tree(m_scraps));
}

TEST_F(ModuleCommandsTest, TheSelectionDialogChoosesWhatIsDeleted)
{
    AddText(m_scraps, wxT("Keep"));
    tsDocument* gone = AddText(m_scraps, wxT("Gone"));
    ASSERT_NE(nullptr, gone);
    wxString prompt;
    // No chooser is set in this test, so the command opens the real dialog and the driver works
    // it.
    ModalDriver driver({[&prompt, gone] {
        auto* dialog = FindModalDialog<tsMultipleDocumentSelectionDialog>();
        if (!dialog)
            return false;
        prompt = dialog->GetMessage();
        const tsDocumentList& listed = dialog->GetListedDocuments();
        // The position in the listed documents is also the row in the check list, so it can be
        // used to check the right one.
        const auto at = std::find(listed.begin(), listed.end(), gone);
        EXPECT_NE(listed.end(), at);
        // A failed EXPECT does not stop the step, so the row is tested again before use. OK is
        // clicked either way, and the dialog never stays open.
        if (at != listed.end())
            dialog->GetDocumentList()->Check(static_cast<unsigned int>(at - listed.begin()), true);
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    RunCommand(qbID_DELETE_DOCUMENTS);
    WaitFor([&driver] { return driver.Finished(); }, 1000);
    EXPECT_EQ(wxT("Select the documents you wish to delete."), prompt);
    EXPECT_EQ("Keep:text-document", Tree(m_scraps));
}

TEST_F(ModuleCommandsTest, CancellingTheChoiceDeletesNothing)
{
    AddText(m_scraps, wxT("Safe"));
    static int asked = 0;
    // Set again on each run, since a static keeps its count if the test is repeated in the same
    // process.
    asked = 0;
    qbModule::SetDocumentChooser(
        [](tsDocument*, const wxString&, const wxString&, wxWindow*, tsDocumentList&) {
            ++asked;
            return false;
        });
    const std::string before = Tree(m_project->GetProjectRoot());
    RunCommand(qbID_DELETE_DOCUMENTS);
    // An unchanged tree alone could also mean that the command never ran.
    EXPECT_EQ(1, asked) << "the choice must have been offered and cancelled";
    EXPECT_EQ(before, Tree(m_project->GetProjectRoot()));
}

TEST_F(ModuleCommandsTest, SnapshotsAreNumberedCopiesOfTheProjectFile)
{
    // Static, because the function below captures nothing and has to pass on the file name it was
    // offered.
    static wxString offered;
    qbModule::Services services;
    // Accepts the offered name in the offered folder, as a user would who just confirms the
    // dialog.
    services.chooseFile = [](wxWindow*, const wxString& title, const wxString& folder, const wxString& file,
                             const wxString& wildcard, long) {
        EXPECT_EQ(wxT("Save Project Snapshot"), title);
        EXPECT_EQ(wxT("Quobe Files (*.quobe)|*.quobe"), wildcard);
        offered = file;
        return folder + wxT("/") + file;
    };
    qbModule::SetServices(services);
    const wxString today = wxDateTime::Now().Format(wxT("%Y-%m-%d"));
    RunCommand(qbID_SAVE_SNAPSHOT);
    EXPECT_EQ(wxT("Book ") + today + wxT(" 001.quobe"), offered);
    EXPECT_TRUE(wxFileName::FileExists(m_temp->File(offered)));
    // The file with number 001 exists by now, so the second snapshot gets 002.
    RunCommand(qbID_SAVE_SNAPSHOT);
    EXPECT_EQ(wxT("Book ") + today + wxT(" 002.quobe"), offered);

    // The copy is a project that opens with the same tree.
    const std::string tree = Tree(m_project->GetProjectRoot());
    // Opens the second snapshot, as offered holds the last name. The cast gives null if no project
    // of this class comes back.
    auto* copy = wxDynamicCast(m_manager->OpenProject(m_temp->File(offered), false, true), qbProject);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(tree, Tree(copy->GetProjectRoot()));
}

TEST_F(ModuleCommandsTest, CompactingReportsAndResetsTheCount)
{
    // Any count other than 0 would do, so that the 0 below shows a reset.
    m_project->SetSavesSinceCompaction(7);
    RunCommand(qbID_COMPACT_PROJECT);
    ASSERT_EQ(1u, Messages().size());
    // Only the start is compared, because the sizes that follow depend on the file.
    EXPECT_TRUE(Messages()[0].StartsWith(wxT("Compact Project: Project compacted.\n\nBefore: ")))
        << Messages()[0];
    EXPECT_EQ(0, m_project->GetSavesSinceCompaction());

    Messages().clear();
    m_project->SetReadOnly(true);
    EXPECT_FALSE(IsEnabled(qbID_COMPACT_PROJECT));
    // Run although it is disabled: the command must refuse a read-only project by itself and not
    // rely on the menu.
    RunCommand(qbID_COMPACT_PROJECT);
    EXPECT_TRUE(Messages().empty());
    m_project->SetReadOnly(false);
}

// Examine Book shows the file the configuration makes in the book viewer, or says why it cannot:
// no configuration, no book built yet, or (until it exists) no viewer.
TEST_F(ModuleCommandsTest, ExaminingTheBookOpensTheFileTheConfigurationMakes)
{
    static std::vector<wxString> viewed;
    viewed.clear();
    qbModule::Services services;
    services.openInBookViewer = [](const wxString& path) { viewed.push_back(path); };
    qbModule::SetServices(services);

    // First case: without a configuration there is no path to name, so the message is a general
    // one.
    m_project->GetProjectData().m_configurations.Clear();
    RunCommand(qbID_EXAMINE_BOOK);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(wxT("Examine Book: Sorry, a suitable ebook file does not exist yet."), Messages()[0]);

    qbBuildConfiguration configuration(wxT("Epub"), wxString());
    configuration.SetFormatEnabled(wxT("epub"), true);
    m_project->GetProjectData().m_configurations.AddConfiguration(configuration);
    // The path of the book is worked out from the current configuration, so it has to be chosen
    // before the path is asked for.
    m_project->SetCurrentConfiguration(wxT("Epub"));
    const wxString book = m_project->GetBookFilePath(m_project->GetCurrentConfiguration(), wxT("epub"));
    ASSERT_FALSE(book.empty());

    Messages().clear();
    RunCommand(qbID_EXAMINE_BOOK);
    ASSERT_EQ(1u, Messages().size());
    // Second case: the path is known but the file is not there, so the message names it and the
    // viewer is not called.
    EXPECT_EQ(wxT("Examine Book: Sorry, ") + book + wxT(" does not exist yet."), Messages()[0]);
    EXPECT_TRUE(viewed.empty());

    // The book's folder may not exist yet; the flag makes missing parent folders too.
    wxFileName::Mkdir(wxPathOnly(book), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Two bytes are enough, since the file only has to exist for its path to be handed to the
    // viewer.
    WriteBytes(book, Ascii("PK"));
    Messages().clear();
    EXPECT_TRUE(qbModule::ExamineBook());
    ASSERT_EQ(1u, viewed.size());
    EXPECT_EQ(book, viewed[0]);
    EXPECT_TRUE(Messages().empty());

    // Third case: empty services have no viewer. The book is still there, so neither of the
    // earlier reasons can apply.
    qbModule::SetServices(qbModule::Services());
    EXPECT_FALSE(qbModule::ExamineBook());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(wxT("Quobe: The book viewer is not available in this version of Quobe yet."), Messages()[0]);
    EXPECT_EQ(1u, viewed.size());
}

TEST_F(ModuleCommandsTest, AMissingRecentProjectIsReportedAndTheHistoryKept)
{
    // This file is never created. It becomes the first entry of the history, the one that
    // wxID_FILE1 opens.
    m_manager->GetFileHistory().AddFileToHistory(m_temp->File(wxT("Gone.quobe")));
    const size_t count = m_manager->GetFileHistory().GetCount();
    RunCommand(wxID_FILE1);
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(wxT("Quobe: Sorry, cannot open this project file."), Messages()[0]);
    // The failed entry stays in the list, so the file can be tried again later.
    EXPECT_EQ(count, m_manager->GetFileHistory().GetCount());
}

TEST_F(ModuleCommandsTest, ReservedCommandsAreTakenAndDoNothing)
{
    const std::string before = Tree(m_project->GetProjectRoot());
    // RunCommand is true when the command was handled, so these ids are taken although the tree
    // stays the same.
    EXPECT_TRUE(RunCommand(qbID_RESERVED_1280));
    EXPECT_TRUE(RunCommand(qbID_RESERVED_1281));
    EXPECT_EQ(before, Tree(m_project->GetProjectRoot()));
    EXPECT_FALSE(IsEnabled(wxID_SELECTALL));
}

TEST_F(ModuleCommandsTest, UpdateRulesFollowTheProjectAndTheSelection)
{
    Select(m_scraps);
    EXPECT_TRUE(IsEnabled(qbID_ADD_TEXT_DOCUMENT));
    EXPECT_TRUE(IsEnabled(qbID_DELETE_DOCUMENTS));
    EXPECT_TRUE(IsEnabled(qbID_SAVE_SNAPSHOT));
    m_project->SetReadOnly(true);
    EXPECT_FALSE(IsEnabled(qbID_ADD_TEXT_DOCUMENT));
    EXPECT_FALSE(IsEnabled(qbID_DELETE_DOCUMENTS));
    // A snapshot stays available for a read-only project, as it writes a copy under another name.
    EXPECT_TRUE(IsEnabled(qbID_SAVE_SNAPSHOT));
    // Lifted before the last check; otherwise the read-only rule alone would disable the command,
    // whatever was selected.
    m_project->SetReadOnly(false);
    // This is the manager's root and not the project's, so the selection lies in no project and
    // there is nowhere to add.
    Select(m_manager->GetRootDocument());
    EXPECT_FALSE(IsEnabled(qbID_ADD_TEXT_DOCUMENT));
}

} // namespace
