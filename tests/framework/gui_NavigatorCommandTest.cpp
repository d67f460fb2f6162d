// The navigator driven as a user drives it, inside a framework frame whose routing reaches the
// framework's own command table: documents are made through the new-document dialog, renamed,
// deleted with the Delete key, moved by dragging and handled through the table's commands.

#include "NavigatorTestSupport.h"
#include "ProjectTestSupport.h"
#include "TestConfig.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFrame.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"
#include "framework/tsNewDocumentDialog.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTreeCtrl.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Opening needs no views here: the manager records what it was asked to open.
class CommandManager : public tsProjectManager
{
public:
    // Claims success without calling the base class, so callers go on as if the document had
    // opened although no view exists.
    bool OpenDocument(tsDocument* document, bool, tsDocument*) override
    {
        opened.push_back(document);
        return true;
    }
    // Keeps the topic instead of showing help, so a test can press a help button and compare the
    // topics asked for.
    bool ShowHelp(const wxString& topic, wxWindow*) override
    {
        helpTopics.push_back(topic);
        return true;
    }

    // Folds the path and both flags into one string, so a test compares whole requests:
    // closeOthers true and readOnly false gives "/books/first.qtest alone". The null result
    // reflects that no project is loaded, which also means the paths need not exist on disk.
    tsProject* OpenProject(const wxString& path, bool closeOthers, bool readOnly) override
    {
        openedFiles.push_back(path + (closeOthers ? wxT(" alone") : wxT("")) +
                              (readOnly ? wxT(" read-only") : wxT("")));
        return nullptr;
    }

    std::vector<tsDocument*> opened;
    std::vector<wxString> helpTopics;
    std::vector<wxString> openedFiles;
};

// Changes a number; undoing puts the old one back.
class SetNumber : public wxCommand
{
public:
    // The first base argument marks the command as undoable, which the processor needs before it
    // offers undo. The command holds a reference to the caller's number, so the number must
    // outlive any Do or Undo.
    SetNumber(int& number, int value) : wxCommand(true, wxT("Set number")), m_number(number), m_value(value)
    {
    }
    // Swapping keeps the replaced value inside the command. With number 1 and value 2, the first
    // run leaves 2 and 1, and the next run brings back 1 and 2. That symmetry lets Undo call Do,
    // and a redo works the same way.
    bool Do() override
    {
        std::swap(m_number, m_value);
        return true;
    }
    bool Undo() override { return Do(); }

private:
    int& m_number;
    int m_value;
};

// Keeps the creation data that each new document arrives with.
class KindStorage : public RecordingStorage
{
public:
    // Runs when the project sets up a new document. The dialog's row text is expected in a
    // wxVariant; other data, or none, is recorded as "(none)", so every call adds one entry and
    // kinds.back() belongs to the latest document. True lets the creation go on.
    bool InitialiseNewDocument(tsProjectManager*, tsProject*, tsDocument*, int, wxObject* data) override
    {
        auto* kind = wxDynamicCast(data, wxVariant);
        kinds.push_back(kind ? kind->GetString() : wxString(wxT("(none)")));
        return true;
    }

    std::vector<wxString> kinds;
};

// A note that can be copied, as the clipboard commands need, and that never goes under another note.
class CopyableNote : public NoteDocument
{
public:
    // The parent's class is checked first: under another CopyableNote the answer is no, whatever
    // the base class would say. For a folder or a null parent the cast gives null and the base
    // class decides. This refusal is what makes the paste commands choose a place beside a note
    // instead of inside it.
    bool CanPaste(tsDocument* parent, tsDocument* before) const override
    {
        return !wxDynamicCast(parent, CopyableNote) && NoteDocument::CanPaste(parent, before);
    }
    // The copy is a separate object that gets no parent and no project here; the project argument
    // is ignored. It is marked as loaded explicitly, as Place does for the fixture's own
    // documents.
    tsDocument* Clone(tsProject*) override
    {
        auto* copy = new CopyableNote;
        copy->CopyAttributes(*this);
        copy->SetLoaded(true);
        return copy;
    }

    // Notes for whom a context menu was asked, with the manager's context document at that moment;
    // no menu is made, so nothing pops up.
    wxMenu* CreateContextMenu() override
    {
        // Pairs the note with the context document read during the call, because that document is
        // cleared again once the menu is done and could not be checked afterwards.
        MenuRequests().push_back({this, tsProjectManager::Get()->GetDocumentOverride()});
        return nullptr;
    }
    // The list is a function-level static, so it outlives the fixture and carries over from one
    // test to the next. A test that compares it must clear it first.
    static std::vector<std::pair<tsDocument*, tsDocument*>>& MenuRequests()
    {
        static std::vector<std::pair<tsDocument*, tsDocument*>> requests;
        return requests;
    }

private:
    // The wxWidgets class information is needed by CLASSINFO in the document template, which
    // creates notes by class, and by the wxDynamicCast in CanPaste.
    wxDECLARE_DYNAMIC_CLASS(CopyableNote);
};

wxIMPLEMENT_DYNAMIC_CLASS(CopyableNote, NoteDocument);

// A plain 16 by 16 square of one colour. Folders and notes get different colours and names, so the
// tree has two distinct pictures to look up.
wxBitmap Swatch(const wxColour& colour)
{
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    return wxBitmap(image);
}

// Each test starts from a fresh project: the root holds the folder Part and the note Notes, and
// Part holds Chapter 1 and Scene. The tree is shown in a real frame, because several tests send
// real key presses and mouse moves. Expected strings such as "Chapter 1,Scene" rest on this
// layout, so changing it changes most tests.
class NavigatorCommandTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<TempDir>();
        // Recorded messages and queued answers are shared between tests, so leftovers from an
        // earlier one would spoil the message counts.
        ShownMessages().clear();
        QueuedAnswers().clear();
        // Messages go to a recorder that answers from the queue; a real message box would stop the
        // test until somebody closed it.
        tsProjectManager::SetMessageFunction(RecordMessageAndAnswer);
        m_manager = std::make_unique<CommandManager>();
        m_manager->Init(m_temp->Path());
        m_manager->AddImage(wxT("folder"), Swatch(*wxYELLOW));
        m_manager->AddImage(wxT("note"), Swatch(*wxBLUE));

        m_template = std::make_unique<tsProjectTemplate>(CLASSINFO(tsProject), wxT("Test projects"),
                                                         wxT("test-project"), wxT("qtest"), 0, nullptr);
        // The final argument decides whether the new-document dialog lists the kind: true here and
        // for Note, false for Hidden kind.
        m_template->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsFolderDocument), nullptr,
                                                               wxT("Folder"), wxT("html-folder-document"),
                                                               wxT("folder"), true));
        auto* notes = new tsDocumentTemplate(CLASSINFO(CopyableNote), nullptr, wxT("Note"),
                                             wxT("note-document"), wxT("note"), true);
        // Extra descriptions give one template several rows in the dialog. Together with its own
        // name, this template yields Note, Memo and Letter, all of which create a CopyableNote;
        // the chosen row's text reaches KindStorage as creation data.
        notes->SetDescription(wxT("Memo"), 1);
        notes->SetDescription(wxT("Letter"), 2);
        m_template->AddDocumentTemplate(notes);
        m_template->AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsTextFolderDocument), nullptr,
                                                               wxT("Hidden kind"),
                                                               wxT("text-folder-document"), wxT(""), false));

        m_project = new tsProject;
        m_project->SetProjectTemplate(m_template.get());
        m_project->Initialise();
        // The fixture keeps a plain pointer to the storage just to read the recorded kinds, and
        // never deletes it itself.
        m_storage = new KindStorage;
        m_project->SetStorage(m_storage);
        m_manager->AddProject(m_project);

        // These documents are added before a navigator exists, so they have no entries yet; the
        // AddToNavigator call below makes entries for the whole tree at once.
        m_part = AddFolder(Root(), wxT("Part"));
        m_chapter = AddNote(m_part, wxT("Chapter 1"));
        m_scene = AddNote(m_part, wxT("Scene"));
        m_notes = AddNote(Root(), wxT("Notes"));

        m_frame = new tsFrame(nullptr, wxID_ANY, wxT("Navigator"), wxPoint(20, 20), wxSize(400, 500));
        m_frame->GetFrameEventHandler()->SetMainFrameFlag(true);
        // The manager learns of the navigator before its control is created, and the control must
        // exist before Tree() can be used or entries added.
        m_navigator = new tsProjectNavigatorTree;
        m_manager->SetNavigator(m_navigator);
        m_navigator->CreateControl(m_frame);
        m_frame->Show();
        // The frame lays out the manager's central window only: the tree is placed here.
        Tree()->SetSize(m_frame->GetClientSize());
        // Starts at the manager's root document, which lies above the project's own root. That top
        // entry is hidden in the tree, so the project root is expanded next to bring Part and
        // Notes into view.
        m_manager->AddToNavigator(m_manager->GetRootDocument(), nullptr);
        m_navigator->ExpandDocument(Root(), -1);
        // Simulated mouse and keyboard input goes to what is really on the screen, so the tests
        // should not begin before the tree is visible.
        WaitFor([this] { return Tree()->IsShownOnScreen(); });
    }

    // The order matters: the project leaves the manager before it is deleted, the frame with the
    // tree goes while the manager still exists, and the message recorder stays in place until the
    // manager is gone. The template is released later with the fixture object, after the project
    // that points to it. In the test that closes the project m_project is null by now, and
    // deleting null does nothing.
    void TearDown() override
    {
        m_manager->RemoveProject(m_project);
        delete m_project;
        delete m_frame;
        m_manager.reset();
        tsProjectManager::SetMessageFunction(nullptr);
        m_temp.reset();
    }

    tsDocument* Root() const { return m_project->GetProjectRoot(); }
    tsTreeCtrl* Tree() const { return m_navigator->GetTreeCtrl(); }

    // The cast is unchecked. It holds because the template registers "note-document" for
    // CopyableNote, which derives from NoteDocument.
    NoteDocument* AddNote(tsDocument* parent, const wxString& title)
    {
        auto* note = static_cast<NoteDocument*>(m_project->CreateDocumentOfType(wxT("note-document")));
        Place(note, parent, title);
        return note;
    }
    tsFolderDocument* AddFolder(tsDocument* parent, const wxString& title)
    {
        auto* folder =
            static_cast<tsFolderDocument*>(m_project->CreateDocumentOfType(wxT("html-folder-document")));
        Place(folder, parent, title);
        return folder;
    }
    // Gives a document what it needs to count as a finished one: title, project, fresh id and
    // loaded flag. The null second argument of AddChild appends it as the last child. No navigator
    // entry is made, so a test that adds a document after SetUp must also call AddToNavigator.
    void Place(tsDocument* document, tsDocument* parent, const wxString& title)
    {
        document->SetTitle(title);
        document->SetProject(m_project);
        document->SetId(m_project->TakeNextId());
        document->SetLoaded(true);
        parent->AddChild(document, nullptr);
    }

    // Gives an invalid id for a document that has no entry, instead of following a null item.
    wxTreeItemId IdOf(const tsDocument* document) const
    {
        tsNavigatorItemTree* item = GetDocumentNavigatorItem(document);
        return item ? item->GetTreeItemId() : wxTreeItemId();
    }

    // The titles of the children in order, joined by commas.
    static std::string Children(const tsDocument* parent)
    {
        // The comma goes in front of every title but the first, so two children give "Chapter
        // 1,Scene" and a parent without children gives an empty string.
        std::string out;
        for (const tsDocument* child : parent->GetChildren())
            out += (out.empty() ? "" : ",") + std::string(child->GetTitle().utf8_str());
        return out;
    }
    // The same for the entries under the document's entry.
    std::string Entries(const tsDocument* parent) const
    {
        // Reads the tree control itself and not the documents, in the same format as Children.
        // Comparing the two strings shows whether the navigator kept up with a change in both
        // order and titles. The parent must have an entry of its own.
        std::string out;
        wxTreeItemIdValue cookie;
        const wxTreeItemId id = IdOf(parent);
        for (wxTreeItemId child = Tree()->GetFirstChild(id, cookie); child.IsOk();
             child = Tree()->GetNextChild(id, cookie))
            out += (out.empty() ? "" : ",") + std::string(Tree()->GetItemText(child).utf8_str());
        return out;
    }

    tsDocument* ChildTitled(const tsDocument* parent, const wxString& title) const
    {
        // The first match wins, so this suits titles that occur once under the parent; null means
        // there is none.
        for (tsDocument* child : parent->GetChildren()) {
            if (child->GetTitle() == title)
                return child;
        }
        return nullptr;
    }

    // Commands go in at the frame, so they pass through its event routing to the framework's
    // command table instead of calling a handler directly.
    void Command(int id) { SendCommand(m_frame, id); }
    // Asks for the state the frame would give a menu item with this id. The item's text and check
    // mark are handed back when pointers for them are passed.
    bool Enabled(int id, wxString* text = nullptr, bool* checked = nullptr)
    {
        return MenuItemEnabled(m_frame, id, text, checked);
    }

    // Checks the selection from the manager's side too, since the commands take their target from
    // there. A failed ASSERT leaves this helper but not the calling test, which goes on with its
    // next line.
    void Select(tsDocument* document)
    {
        ASSERT_TRUE(m_navigator->SelectDocument(document));
        ASSERT_EQ(document, m_manager->GetNavigatorSelection(2));
    }

    wxPoint ScreenPointOf(const tsDocument* document) const { return ScreenPointOfEntry(Tree(), document); }

    // Fills the new-document dialog: the kind's row, the title, the check box when given, then OK.
    static ModalDriver::Step FillNewDocument(const wxString& kind, const wxString& title, int asChild = -1)
    {
        // The arguments are captured by value because the step runs later, inside the dialog's
        // modal loop, when this function has long returned. It gives false as long as no
        // new-document dialog is up.
        return [kind, title, asChild] {
            auto* dialog = FindModalDialog<tsNewDocumentDialog>();
            if (!dialog)
                return false;
            auto* list = wxDynamicCast(dialog->FindWindow(tsID_NEW_DOCUMENT_KINDS), wxListBox);
            list->SetStringSelection(kind);
            // The default of -1 leaves the check box as the dialog set it; 0 clears it and 1 ticks
            // it.
            if (asChild >= 0)
                wxDynamicCast(dialog->FindWindow(tsID_NEW_DOCUMENT_AS_CHILD), wxCheckBox)
                    ->SetValue(asChild == 1);
            // Setting controls from code sends no events in wxWidgets, so the dialog would not
            // notice the new row or box by itself; the parent text is refreshed by hand.
            dialog->UpdateParentMessage();
            wxDynamicCast(dialog->FindWindow(tsID_NEW_DOCUMENT_TITLE), wxTextCtrl)->SetValue(title);
            ClickLater(dialog, wxID_OK);
            return true;
        };
    }

    std::unique_ptr<TempDir> m_temp;
    std::unique_ptr<CommandManager> m_manager;
    std::unique_ptr<tsProjectTemplate> m_template;
    // Of these plain pointers the fixture deletes the project and the frame, in TearDown. The
    // others are for looking at objects and must not be used once the project or the frame is
    // gone.
    tsProject* m_project = nullptr;
    KindStorage* m_storage = nullptr;
    tsFrame* m_frame = nullptr;
    tsProjectNavigatorTree* m_navigator = nullptr;
    tsFolderDocument* m_part = nullptr;
    NoteDocument* m_chapter = nullptr;
    NoteDocument* m_scene = nullptr;
    NoteDocument* m_notes = nullptr;
};

// The dialogs are built but never run modally, so their controls can be read directly without a
// ModalDriver. Each of the first two sits in its own block and is destroyed before the selection
// changes, because a dialog takes its starting state from the selection at construction.
TEST_F(NavigatorCommandTest, NewDocumentDialogOffersTheShownKindsAndTheSelectedPlace)
{
    // A folder selected: the check box starts set, the document goes under the folder.
    Select(m_part);
    {
        tsNewDocumentDialog dialog(m_frame, m_project);
        EXPECT_EQ(wxT("New Document"), dialog.GetTitle());
        auto* list = wxDynamicCast(dialog.FindWindow(tsID_NEW_DOCUMENT_KINDS), wxListBox);
        ASSERT_NE(nullptr, list);
        std::vector<wxString> rows;
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            rows.push_back(list->GetString(i));
        // Three templates give four rows: one for Folder, three for the note template with its two
        // extra descriptions, and none for Hidden kind.
        EXPECT_EQ((std::vector<wxString>{wxT("Folder"), wxT("Note"), wxT("Memo"), wxT("Letter")}), rows)
            << "one row per description; the kind not for this dialog is left out";
        EXPECT_EQ(0, list->GetSelection());
        EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(tsID_NEW_DOCUMENT_AS_CHILD), wxCheckBox)->GetValue());
        EXPECT_EQ(wxT("Create as child of &selected document"),
                  dialog.FindWindow(tsID_NEW_DOCUMENT_AS_CHILD)->GetLabel());
        EXPECT_EQ(wxT("Document will be created as a child of Part"),
                  dialog.FindWindow(tsID_NEW_DOCUMENT_PARENT)->GetLabel());
        EXPECT_EQ(m_part, dialog.FindParent(false));
        EXPECT_EQ(dialog.FindWindow(tsID_NEW_DOCUMENT_TITLE), wxWindow::FindFocus());
    }

    // An ordinary document selected: clear, and the place is its parent.
    Select(m_chapter);
    {
        tsNewDocumentDialog dialog(m_frame, m_project);
        auto* check = wxDynamicCast(dialog.FindWindow(tsID_NEW_DOCUMENT_AS_CHILD), wxCheckBox);
        EXPECT_FALSE(check->GetValue());
        EXPECT_EQ(m_part, dialog.FindParent(false));
        // Ticking the box makes the selection itself the proposed parent, and the text follows.
        check->SetValue(true);
        // SetValue changes the box silently, so the click event is made by hand and sent through
        // the box's handler, as a real click would do, to make the dialog update its text.
        wxCommandEvent click(wxEVT_CHECKBOX, tsID_NEW_DOCUMENT_AS_CHILD);
        click.SetEventObject(check);
        check->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(wxT("Document will be created as a child of Chapter 1"),
                  dialog.FindWindow(tsID_NEW_DOCUMENT_PARENT)->GetLabel());
    }

    // A project whose kinds are all kept out of the dialog.
    tsProjectTemplate hidden(CLASSINFO(tsProject), wxT("Hidden"), wxT("hidden-project"), wxT("qhid"), 0,
                             nullptr);
    hidden.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(NoteDocument), nullptr, wxT("Note"),
                                                      wxT("note-document"), wxT("note"), false));
    // Declared after its template, so it is destroyed first and never points to a template that is
    // gone. With no kind to offer, the dialog finds no parent either.
    tsProject bare;
    bare.SetProjectTemplate(&hidden);
    tsNewDocumentDialog empty(m_frame, &bare);
    EXPECT_EQ(0u, wxDynamicCast(empty.FindWindow(tsID_NEW_DOCUMENT_KINDS), wxListBox)->GetCount());
    EXPECT_EQ(wxT("Could not find a suitable parent."),
              empty.FindWindow(tsID_NEW_DOCUMENT_PARENT)->GetLabel());
    EXPECT_EQ(nullptr, empty.FindParent(false));

    wxCommandEvent help(wxEVT_BUTTON, wxID_HELP);
    empty.FindWindow(wxID_HELP)->GetEventHandler()->ProcessEvent(help);
    EXPECT_EQ((std::vector<wxString>{wxT("New document")}), m_manager->helpTopics);
}

// The cases build on one another: documents made by one stay for the next, so their order cannot
// change. Part grows from "Chapter 1,Scene" by Chapter 2 at the end, then Interlude right after
// the selected Chapter 1, then a folder whose empty title becomes "Untitled".
TEST_F(NavigatorCommandTest, NewDocumentCommandCreatesThroughTheDialog)
{
    const struct
    {
        const char* name;
        tsDocument* selected;
        const char* kind;
        const char* title;
        tsDocument* parent;
        const char* children;
    } cases[] = {
        {"folder selected: last child of it", m_part, "Memo", "Chapter 2", m_part,
         "Chapter 1,Scene,Chapter 2"},
        {"document selected: right after it", m_chapter, "Letter", "Interlude", m_part,
         "Chapter 1,Interlude,Scene,Chapter 2"},
        {"empty title", m_part, "Folder", "", m_part, "Chapter 1,Interlude,Scene,Chapter 2,Untitled"},
        {"project root selected", Root(), "Note", "Appendix", Root(), "Part,Notes,Appendix"},
    };
    for (const auto& each : cases) {
        Select(each.selected);
        ASSERT_TRUE(Enabled(tsID_NEW_DOCUMENT)) << each.name;
        // The driver must exist before the command is sent, because the command does not return
        // until the dialog has closed; by then the driver has to have filled it in.
        ModalDriver driver({FillNewDocument(wxString::FromUTF8(each.kind), wxString::FromUTF8(each.title))});
        Command(tsID_NEW_DOCUMENT);
        ASSERT_TRUE(driver.Finished()) << each.name;
        EXPECT_EQ(each.children, Children(each.parent)) << each.name;
        EXPECT_EQ(each.children, Entries(each.parent)) << each.name << ": the entries follow the tree";
        // The recorded text is the row and not the template's name: the first case records "Memo"
        // although the template is called Note.
        EXPECT_EQ(wxString::FromUTF8(each.kind), m_storage->kinds.back()) << each.name << ": the row's text";
    }

    // The new entries carry their kind's picture.
    tsDocument* memo = ChildTitled(m_part, wxT("Chapter 2"));
    tsDocument* folder = ChildTitled(m_part, wxT("Untitled"));
    ASSERT_TRUE(memo && folder);
    EXPECT_TRUE(memo->IsKindOf(CLASSINFO(CopyableNote)));
    EXPECT_TRUE(folder->IsKindOf(CLASSINFO(tsFolderDocument)));
    // Compares picture indexes: the folder's against the index registered under its name, the
    // memo's against that of an existing note, since both come from the same template.
    EXPECT_EQ(Tree()->GetNamedImages().GetImageIndex(wxT("folder")), Tree()->GetItemImage(IdOf(folder)));
    EXPECT_EQ(Tree()->GetItemImage(IdOf(m_chapter)), Tree()->GetItemImage(IdOf(memo)));

    // Cancelled: nothing is made.
    const std::string before = Children(m_part);
    Select(m_part);
    ModalDriver cancel({[] {
        auto* dialog = FindModalDialog<tsNewDocumentDialog>();
        if (dialog)
            ClickLater(dialog, wxID_CANCEL);
        return dialog != nullptr;
    }});
    Command(tsID_NEW_DOCUMENT);
    EXPECT_TRUE(cancel.Finished());
    EXPECT_EQ(before, Children(m_part));

    // A read-only project takes no new documents.
    m_project->SetReadOnly(true);
    EXPECT_FALSE(Enabled(tsID_NEW_DOCUMENT));
    m_project->SetReadOnly(false);
}

// Calls the manager's dialog method directly instead of sending the command, because it returns
// the created document, or null when nothing was made.
TEST_F(NavigatorCommandTest, ControlEnterInTheTitleConfirmsTheDialog)
{
    Select(m_part);
    ModalDriver driver({[] {
                            auto* dialog = FindModalDialog<tsNewDocumentDialog>();
                            if (!dialog || !dialog->IsShownOnScreen())
                                return false;
                            auto* title =
                                wxDynamicCast(dialog->FindWindow(tsID_NEW_DOCUMENT_TITLE), wxTextCtrl);
                            title->SetValue(wxT("Quick"));
                            title->SetFocus();
                            // A simulated key goes to whichever window has the focus, so this step
                            // succeeds only when the title field really holds it. Otherwise the
                            // keys of the next step would land elsewhere.
                            return wxWindow::FindFocus() == title;
                        },
                        [] {
                            wxUIActionSimulator sim;
                            sim.Char(WXK_RETURN, wxMOD_CONTROL);
                            return true;
                        }},
                       10000);
    tsDocument* created = m_manager->NewDocumentWithDialog(m_frame, nullptr, m_project, false);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(wxT("Quick"), created->GetTitle());
    EXPECT_EQ(m_part, created->GetParent());
}

// Checks both sides of a rename: the document's title and the text of its entry, which the
// navigator stores separately and has to update.
TEST_F(NavigatorCommandTest, RenameCommandRetitlesTheDocumentAndItsEntry)
{
    Select(m_chapter);
    ASSERT_TRUE(Enabled(tsID_RENAME_DOCUMENT));
    ModalDriver driver({[] {
        auto* dialog = FindModalDialog<wxTextEntryDialog>();
        if (!dialog)
            return false;
        // The dialog has to open with the present title. EXPECT is used because ASSERT returns
        // without a value, which does not compile in a lambda that returns bool.
        EXPECT_EQ(wxT("Chapter 1"), dialog->GetValue());
        dialog->SetValue(wxT("Opening"));
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    Command(tsID_RENAME_DOCUMENT);
    ASSERT_TRUE(driver.Finished());
    EXPECT_EQ(wxT("Opening"), m_chapter->GetTitle());
    EXPECT_EQ(wxT("Opening"), Tree()->GetItemText(IdOf(m_chapter)));

    // A locked document keeps its title.
    m_scene->SetLocked(true);
    Select(m_scene);
    EXPECT_FALSE(Enabled(tsID_RENAME_DOCUMENT));
}

// Sends a real key press, so the whole path is covered: from the focused tree through the frame to
// the delete command. Without the focus on the tree the key would go to another window.
TEST_F(NavigatorCommandTest, DeleteKeyReachesTheFrameworkDeleteThroughTheFrame)
{
    Select(m_scene);
    Tree()->SetFocus();
    ASSERT_TRUE(WaitFor([this] { return wxWindow::FindFocus() == Tree(); }));
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    // The key arrives later through the event loop, so the test waits for its effect instead of
    // checking at once.
    ASSERT_TRUE(WaitFor([this] { return Children(m_part) == "Chapter 1"; }));
    EXPECT_EQ("Chapter 1", Entries(m_part));
    EXPECT_TRUE(ShownMessages().empty()) << "the framework's own delete does not ask";

    // The project root cannot go: the key does nothing then.
    Select(Root());
    Tree()->SetFocus();
    sim.Char(WXK_DELETE);
    // Nothing is expected to happen, so there is no change to wait for. The condition is never
    // true and the call just passes time in which a wrong deletion would show.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ("Part,Notes", Children(Root()));
}

// A note dropped on a folder becomes its last child, behind Chapter 1 and Scene, and leaves the
// root with Part alone. The moved document is selected afterwards, although no test line selected
// it.
TEST_F(NavigatorCommandTest, DraggingAnEntryWithTheMouseMovesItsDocument)
{
    DragWithMouse(ScreenPointOf(m_notes), ScreenPointOf(m_part));
    ASSERT_TRUE(WaitFor([this] { return m_notes->GetParent() == m_part; }));
    EXPECT_EQ("Chapter 1,Scene,Notes", Children(m_part));
    EXPECT_EQ("Chapter 1,Scene,Notes", Entries(m_part));
    EXPECT_EQ("Part", Entries(Root()));
    EXPECT_EQ(m_notes, m_manager->GetNavigatorSelection(2));
}

// Copies share the title of their original, so the strings show position and number but not which
// entry is the original. The steps build on each other, and every expected string includes the
// pastes before it.
TEST_F(NavigatorCommandTest, CutCopyAndPasteCommandsPlaceTheClipboardDocument)
{
    // Cut Notes, paste it as the last child of Part.
    Select(m_notes);
    ASSERT_TRUE(Enabled(tsID_CUT_DOCUMENT));
    // The cut takes the document out of the tree at once, before any paste, which is why the root
    // is left with Part alone.
    Command(tsID_CUT_DOCUMENT);
    EXPECT_EQ("Part", Children(Root()));
    Select(m_part);
    EXPECT_TRUE(Enabled(tsID_PASTE_AS_CHILD));
    Command(tsID_PASTE_AS_CHILD);
    EXPECT_EQ("Chapter 1,Scene,Notes", Children(m_part));
    EXPECT_EQ("Chapter 1,Scene,Notes", Entries(m_part));
    Select(m_part);
    EXPECT_TRUE(Enabled(tsID_PASTE_AS_CHILD)) << "a paste is a copy: the clipboard keeps its document";
    // Scene is a CopyableNote, so its CanPaste rule refuses a child. Pasting before it is still
    // possible, because the parent is then the folder Part.
    Select(m_scene);
    EXPECT_FALSE(Enabled(tsID_PASTE_AS_CHILD)) << "a note takes no note";
    EXPECT_TRUE(Enabled(tsID_PASTE_BEFORE));

    // Copy Scene and paste the copy before and after Chapter 1.
    Select(m_scene);
    Command(tsID_COPY_DOCUMENT);
    // From "Chapter 1,Scene,Notes", pasting before Chapter 1 puts a Scene in front, and pasting
    // after it puts another directly behind, ahead of the original Scene. Chapter 1 is selected
    // again before each paste so that the place does not depend on what the last paste left
    // selected.
    Select(m_chapter);
    Command(tsID_PASTE_BEFORE);
    EXPECT_EQ("Scene,Chapter 1,Scene,Notes", Children(m_part));
    Select(m_chapter);
    Command(tsID_PASTE_AFTER);
    EXPECT_EQ("Scene,Chapter 1,Scene,Scene,Notes", Children(m_part));
    EXPECT_EQ(Children(m_part), Entries(m_part));

    // Paste (Ctrl+V) onto a document that takes no such child puts the copy in front of it.
    Select(m_chapter);
    ASSERT_TRUE(Enabled(wxID_PASTE));
    Command(wxID_PASTE);
    EXPECT_EQ("Scene,Scene,Chapter 1,Scene,Scene,Notes", Children(m_part));
    // onto a folder, into it.
    Select(m_part);
    ASSERT_TRUE(Enabled(wxID_PASTE));
    Command(wxID_PASTE);
    EXPECT_EQ("Scene", std::string(m_part->GetChildren().back()->GetTitle().utf8_str()));
    // Six children stood in Part after the last paste, and the one pasted into the folder makes
    // seven.
    EXPECT_EQ(7u, m_part->GetChildren().size());
}

TEST_F(NavigatorCommandTest, SortAndMoveUnderCommands)
{
    auto* alpha = AddNote(m_part, wxT("Alpha"));
    // AddNote places the document but makes no entry, and the navigator was filled in SetUp, so
    // the entry is added here. Otherwise the comparisons with Entries would miss Alpha.
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->AddToNavigator(alpha, m_part);
    Select(m_part);
    ASSERT_TRUE(Enabled(tsID_SORT_NORMAL));
    Command(tsID_SORT_NORMAL);
    EXPECT_EQ("Alpha,Chapter 1,Scene", Children(m_part));
    EXPECT_EQ("Alpha,Chapter 1,Scene", Entries(m_part));
    // Works on the same selection as the first sort; the exact reversal of "Alpha,Chapter 1,Scene"
    // shows that titles decide the order.
    Command(tsID_SORT_REVERSE);
    EXPECT_EQ("Scene,Chapter 1,Alpha", Children(m_part));
    EXPECT_EQ("Scene,Chapter 1,Alpha", Entries(m_part));
    Select(m_notes);
    EXPECT_FALSE(Enabled(tsID_SORT)) << "a document without children has nothing to sort";

    // Move under: tick Notes in the selection dialog; the project root ticked with it stays.
    Select(m_part);
    ASSERT_TRUE(Enabled(tsID_MOVE_UNDER));
    ModalDriver driver({[this] {
        auto* dialog = FindModalDialog<tsMultipleDocumentSelectionDialog>();
        if (!dialog)
            return false;
        EXPECT_EQ(wxT("Select the documents you wish to move."), dialog->GetMessage());
        // A row in the check list has the same index as its document in this list, so the position
        // found here can be ticked directly.
        const tsDocumentList& listed = dialog->GetListedDocuments();
        for (size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] == m_notes || listed[i] == Root())
                dialog->GetDocumentList()->Check(static_cast<unsigned int>(i));
        }
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    Command(tsID_MOVE_UNDER);
    ASSERT_TRUE(driver.Finished());
    // Notes is added behind the sorted children and they are not sorted again. The root cannot go
    // under its own descendant Part, so ticking it changes nothing.
    EXPECT_EQ("Scene,Chapter 1,Alpha,Notes", Children(m_part));
    EXPECT_EQ("Part", Children(Root()));
}

// The messages are not cleared between the two deletes, so a count that stays at 1 after the
// second shows that nothing more was asked.
TEST_F(NavigatorCommandTest, DeleteWithConfirmationFollowsThePromptSetting)
{
    auto config = OpenConfigFile(m_temp->Path() + wxT("/settings.ini"));
    // The manager gets a plain pointer while this test keeps ownership, so it has to be detached
    // at the end, before config is destroyed.
    m_manager->SetConfig(config.get(), false);

    // The context document (a context menu is open on it) is the target.
    m_manager->SetDocumentOverride(m_scene);
    ASSERT_TRUE(Enabled(tsID_DELETE_DOCUMENT));
    // Answers the coming question with No; the second delete needs no answer because it must not
    // ask.
    QueuedAnswers() = {wxNO};
    Command(tsID_DELETE_DOCUMENT);
    ASSERT_EQ(1u, ShownMessages().size()) << "no setting: asked";
    EXPECT_EQ(wxT("Are you sure you wish to delete Scene?"), ShownMessages()[0].message);
    EXPECT_EQ(wxT("Delete Document"), ShownMessages()[0].caption);
    EXPECT_EQ("Chapter 1,Scene", Children(m_part)) << "the user said no";

    config->Write(wxT("Prompts/DeleteDocument"), false);
    Command(tsID_DELETE_DOCUMENT);
    EXPECT_EQ(1u, ShownMessages().size()) << "the setting is off: not asked";
    EXPECT_EQ("Chapter 1", Children(m_part));
    EXPECT_EQ("Chapter 1", Entries(m_part));

    // Nothing was selected in this test and no view is open, so without the context document the
    // command has no target left.
    m_manager->SetDocumentOverride(nullptr);
    EXPECT_FALSE(Enabled(tsID_DELETE_DOCUMENT)) << "no context document and no view";
    m_manager->SetConfig(nullptr, false);
}

// The table holds for one situation: the note Chapter 1 selected, nothing copied, no search run
// and no document view open. Sorting is off because Chapter 1 has no children, and pasting is off
// because there is nothing to paste.
TEST_F(NavigatorCommandTest, MenuStatesOfTheFrameworkCommands)
{
    Select(m_chapter);
    const struct
    {
        int id;
        bool enabled;
    } cases[] = {
        {wxID_OPEN, true},
        {tsID_OPEN_ADDITIONAL_PROJECT, true},
        {wxID_NEW, true},
        {wxID_SAVEAS, true},
        {tsID_CLOSE_ALL_PROJECTS, true},
        {tsID_CLOSE_FRAME, true},
        {wxID_PRINT, true},
        {wxID_PREVIEW, true},
        {wxID_PRINT_SETUP, true},
        {wxID_UNDO, false},
        {wxID_REDO, false},
        {tsID_DOCUMENT_RESERVED1, false},
        {tsID_DOCUMENT_RESERVED2, false},
        {tsID_SEARCH, true},
        {tsID_FIRST_FOUND, false},
        {tsID_NEXT_FOUND, false},
        {tsID_EXPLORE_PROJECT_FOLDER, true},
        {tsID_PROJECT_CLEANUP, true},
        {tsID_PREVIOUS_DOCUMENT, false},
        {tsID_EDIT_TITLE, false},
        {tsID_TOGGLE_DOCK, false},
        {tsID_CLOSE_DOCUMENT, false},
        {tsID_DOCUMENT_PROPERTIES, false},
        {tsID_VIEW_PROPERTIES, false},
        {tsID_CUT_DOCUMENT, true},
        {tsID_COPY_DOCUMENT, true},
        {tsID_DELETE_SELECTED_DOCUMENT, true},
        {wxID_CUT, true},
        {wxID_COPY, true},
        {wxID_PASTE, false},
        {tsID_PASTE_BEFORE, false},
        {tsID_SORT, false},
    };
    // EXPECT lets the loop go on after a mismatch, and the printed id tells which row failed.
    for (const auto& each : cases)
        EXPECT_EQ(each.enabled, Enabled(each.id)) << each.id;

    // Saving follows the project's modified flag.
    m_project->SetModified(false);
    EXPECT_FALSE(Enabled(wxID_SAVE));
    m_project->SetModified(true);
    EXPECT_TRUE(Enabled(wxID_SAVE));

    // The undocking switch shows its state as a check mark and flips it.
    bool checked = false;
    // The starting mode is read and not assumed: the check mark must match it, the command must
    // turn it round, and it is put back afterwards.
    const bool before = m_manager->GetMultiDocumentMode();
    EXPECT_TRUE(Enabled(tsID_TOGGLE_UNDOCKING, nullptr, &checked));
    EXPECT_EQ(before, checked);
    Command(tsID_TOGGLE_UNDOCKING);
    EXPECT_EQ(!before, m_manager->GetMultiDocumentMode());
    m_manager->SetMultiDocumentMode(before);

    // The hidden root selected: nothing to print or cut.
    m_navigator->ClearSelection();
    EXPECT_FALSE(Enabled(wxID_PRINT));
    EXPECT_FALSE(Enabled(wxID_CUT));
    EXPECT_FALSE(Enabled(tsID_NEW_DOCUMENT));
}

TEST_F(NavigatorCommandTest, PrintingWithoutAPrintControllerSaysSo)
{
    Select(m_chapter);
    const struct
    {
        int id;
        const char* caption;
    } cases[] = {{wxID_PRINT, "Print"}, {wxID_PREVIEW, "Print Preview"}, {wxID_PRINT_SETUP, "Page Setup"}};
    for (const auto& each : cases) {
        // Cleared for each command, so that the count of one and the first message belong to this
        // command and not to the one before.
        ShownMessages().clear();
        Command(each.id);
        ASSERT_EQ(1u, ShownMessages().size()) << each.caption;
        EXPECT_EQ(wxT("No print controller found, unable to continue."), ShownMessages()[0].message);
        EXPECT_EQ(wxString::FromUTF8(each.caption), ShownMessages()[0].caption);
    }
}

// Chapter 1 is selected, not the project: the command has to find the project to close through the
// selected document. The fixture's document pointers are not used after the close.
TEST_F(NavigatorCommandTest, ProjectCommandsActOnTheSelectedProject)
{
    Select(m_chapter);
    ASSERT_TRUE(Enabled(tsID_CLOSE_ALL_PROJECTS));
    Command(tsID_CLOSE_SELECTED_PROJECT);
    EXPECT_TRUE(m_manager->GetProjects().empty()) << "the project of the selection was closed";
    // Closing took the project out of the manager; the fixture must not remove it again.
    m_project = nullptr;
    EXPECT_FALSE(Enabled(tsID_CLOSE_ALL_PROJECTS));
    EXPECT_FALSE(Enabled(wxID_SAVEAS));
}

// wxFileHistory puts the newest file first, so second.qtest is entry 0 and first.qtest entry 1.
// Sending entry 1 and then entry 0 records first and then second, and entry 2 adds nothing. The
// word "alone" shows that closing the other projects was asked for.
TEST_F(NavigatorCommandTest, FileHistoryEntriesOpenTheirProjectInPlaceOfTheOthers)
{
    wxFileHistory& history = m_manager->GetFileHistory();
    history.AddFileToHistory(wxT("/books/first.qtest"));
    history.AddFileToHistory(wxT("/books/second.qtest"));
    Command(wxID_FILE1 + 1);
    Command(wxID_FILE1);
    Command(wxID_FILE1 + 2);
    EXPECT_EQ((std::vector<wxString>{wxT("/books/first.qtest alone"), wxT("/books/second.qtest alone")}),
              m_manager->openedFiles)
        << "the most recent file is the first entry; an entry past the list opens nothing";
}

// The number runs from 1 to 2 on submit, back to 1 on undo and to 2 again on redo. With a single
// command in the history, undo is greyed out as soon as it is undone, and redo becomes available.
TEST_F(NavigatorCommandTest, ProjectPropertiesUndoAndRedoOnTheCurrentProject)
{
    Select(m_chapter);
    wxCommandProcessor* processor = m_project->GetCommandProcessor();
    ASSERT_NE(nullptr, processor);
    EXPECT_FALSE(Enabled(tsID_UNDO_PROJECT_PROPERTIES));
    EXPECT_FALSE(Enabled(tsID_REDO_PROJECT_PROPERTIES));
    int number = 1;
    // Submit runs the command at once and takes ownership of it, so it must not be deleted here.
    processor->Submit(new SetNumber(number, 2));
    ASSERT_EQ(2, number);
    ASSERT_TRUE(Enabled(tsID_UNDO_PROJECT_PROPERTIES));
    Command(tsID_UNDO_PROJECT_PROPERTIES);
    EXPECT_EQ(1, number);
    EXPECT_FALSE(Enabled(tsID_UNDO_PROJECT_PROPERTIES));
    ASSERT_TRUE(Enabled(tsID_REDO_PROJECT_PROPERTIES));
    Command(tsID_REDO_PROJECT_PROPERTIES);
    EXPECT_EQ(2, number);
    // The stored command refers to the local variable number, so it is dropped before that
    // variable goes out of scope.
    processor->ClearCommands();
}

TEST_F(NavigatorCommandTest, ContextMenuIsTheDocumentsOwnWithTheDocumentAsContext)
{
    using Request = std::pair<tsDocument*, tsDocument*>;
    // The list survives from earlier tests, and the comparison at the end covers its whole
    // content.
    CopyableNote::MenuRequests().clear();
    Select(m_notes);
    // From the keyboard: the selected entry's menu.
    wxContextMenuEvent keyboard(wxEVT_CONTEXT_MENU, Tree()->GetId(), wxDefaultPosition);
    keyboard.SetEventObject(Tree());
    Tree()->GetEventHandler()->ProcessEvent(keyboard);
    // With the mouse: the entry under the pointer, whatever is selected.
    wxContextMenuEvent mouse(wxEVT_CONTEXT_MENU, Tree()->GetId(), ScreenPointOf(m_chapter));
    mouse.SetEventObject(Tree());
    Tree()->GetEventHandler()->ProcessEvent(mouse);
    // Below the entries: no menu.
    wxRect last;
    // Notes is the last entry in the tree, so a point 40 pixels below its bottom edge lies on no
    // entry. The rectangle is in the tree's own coordinates and has to be converted for the event.
    ASSERT_TRUE(Tree()->GetBoundingRect(IdOf(m_notes), last));
    wxContextMenuEvent empty(wxEVT_CONTEXT_MENU, Tree()->GetId(),
                             Tree()->ClientToScreen(wxPoint(last.x + 5, last.GetBottom() + 40)));
    empty.SetEventObject(Tree());
    Tree()->GetEventHandler()->ProcessEvent(empty);

    // Three events but two requests: the one below the entries reached no note. In both pairs the
    // note and the context document are the same.
    EXPECT_EQ((std::vector<Request>{{m_notes, m_notes}, {m_chapter, m_chapter}}),
              CopyableNote::MenuRequests());
    EXPECT_EQ(nullptr, m_manager->GetDocumentOverride()) << "the context document lasts as long as the menu";
}

} // namespace
