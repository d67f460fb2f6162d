// The Projects page's two dialogs: project maintenance over a real SQLite project (the tree, the
// root that cannot go, the object table's rows judged OK, Orphan or Deleting, sorting, deleting
// orphans), and the document behaviour flags per kind (kept when the selection moves, discarded
// by Escape otherwise).

#include "ProjectTestSupport.h"
#include "framework/tsDocumentBehaviourDialog.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectMaintenanceDialog.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "support/MessageBoxSteps.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <memory>

using namespace quobe::test;

namespace {

// A document whose stored content is empty.
class PlainDocument : public tsDocument
{
public:
    // The default title gives the class a constructor without arguments, which wxWidgets needs to
    // make an object from class information; the templates below name the class by CLASSINFO
    // alone.
    explicit PlainDocument(const wxString& title = wxString()) : tsDocument(title) {}
    // The three hooks report success though they write and read nothing, so a save is never failed
    // by the document's content.
    bool WriteHtmlBody(wxTextOutputStream&, wxObject*, int) override { return true; }
    bool WriteContent(wxOutputStream&) override { return true; }
    bool ReadContent(wxInputStream&) override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(PlainDocument);
};

wxIMPLEMENT_DYNAMIC_CLASS(PlainDocument, tsDocument);

// Questions the storage would ask (none is expected) are answered No instead of waiting.
int AnswerNo(const wxString&, const wxString&, long, wxWindow*)
{
    return wxNO;
}

// Takes the place of the storage's question for a path and returns at once, so no file dialog can
// hold up a test.
wxString NoSavePath(const wxString&, const wxString&, const wxString&)
{
    return wxString();
}

// Searches depth first and returns the first match, or null when no window below the parent has
// the label. The comparison is exact and includes the mnemonic mark, so callers pass "&Delete
// Document" with its ampersand.
wxWindow* FindLabelled(wxWindow* parent, const wxString& label)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (child->GetLabel() == label)
            return child;
        if (wxWindow* found = FindLabelled(child, label))
            return found;
    }
    return nullptr;
}

// Gives a test a saved project with three documents: the folder Part One holding Chapter, and
// Notes beside that folder. The tree counts and row statuses expected below rest on this layout.
class MaintenanceTest : public ::testing::Test
{
protected:
    MaintenanceTest()
        : m_template(CLASSINFO(tsProject), wxT("Quobe Project"), wxT("quobe-project"), wxT("quobe"), true, nullptr)
    {
        m_template.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(PlainDocument), nullptr, wxT("Note"),
                                                              wxT("note-document"), wxT("note"), true));
        m_template.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(tsFolderDocument), nullptr,
                                                              wxT("Folder"), wxT("folder-document"), wxT("folder"),
                                                              true));
        // The last argument, false here and true for the two kinds above, marks a kind the user
        // does not make; the behaviour dialog therefore lists two of the three.
        m_template.AddDocumentTemplate(new tsDocumentTemplate(CLASSINFO(PlainDocument), nullptr, wxT("Hidden"),
                                                              wxT("hidden-document"), wxT("hidden"), false));
    }

    void SetUp() override
    {
        tsProjectManager::SetMessageFunction(AnswerNo);
        tsProjectSQLStorage::SetSavePathFunction(NoSavePath);
        m_project = std::make_unique<tsProject>();
        m_project->SetProjectTemplate(&m_template);
        m_project->Initialise();
        m_project->SetStorage(new tsProjectSQLStorage);
        // GoogleTest runs TearDown even when an ASSERT in SetUp fails, and TearDown uses both the
        // project and its storage, so both are in place before the first check that can fail.
        ASSERT_TRUE(m_project->GetStorage()->CreateProjectFile(nullptr, m_project.get(), m_dir.File("Book.quobe"), 0));
        m_folder = Add(m_project->GetProjectRoot(), wxT("folder-document"), wxT("Part One"));
        m_note = Add(m_folder, wxT("note-document"), wxT("Chapter"));
        Add(m_project->GetProjectRoot(), wxT("note-document"), wxT("Notes"));
        ASSERT_TRUE(m_project->Save(0));
    }
    // Closes the project file while the project still exists, and puts the message functions back
    // last, so a question asked during closing is still answered without a window.
    void TearDown() override
    {
        m_project->GetStorage()->CloseProjectFile(nullptr, m_project.get());
        m_project.reset();
        tsProjectManager::SetMessageFunction(nullptr);
        tsProjectSQLStorage::SetSavePathFunction(nullptr);
    }

    tsDocument* Add(tsDocument* parent, const wxString& type, const wxString& title)
    {
        tsDocument* document = m_project->CreateDocumentOfType(type);
        document->SetTitle(title);
        document->SetProject(m_project.get());
        parent->AddChild(document, nullptr);
        // EXPECT is used because ASSERT can only stand in a function returning void. The document
        // already has its title, project and parent when the storage is told of it.
        EXPECT_TRUE(m_project->GetStorage()->InitialiseNewDocument(nullptr, m_project.get(), document, 0, nullptr));
        return document;
    }

    tsProjectSQLStorage* Storage() { return static_cast<tsProjectSQLStorage*>(m_project->GetStorage()); }

    // Joins the rows in the dialog's present order, as in "Chapter=OK Notes=OK", so callers sort
    // first to get a fixed text.
    static wxString Statuses(const tsProjectMaintenanceDialog& dialog)
    {
        wxString text;
        for (const tsMaintenanceListData* row : dialog.GetRows())
            text << row->m_title << "=" << row->m_status << " ";
        return text.Trim();
    }

    // Asks for the state through an update event sent by hand, since no idle time passes in which
    // wxWidgets would send one. The event climbs from the button to the dialog's handlers. When no
    // handler sets a state, the button counts as enabled.
    static bool Enabled(wxWindow* dialog, const wxString& label)
    {
        wxWindow* button = FindLabelled(dialog, label);
        EXPECT_NE(button, nullptr) << label;
        if (!button)
            return false;
        wxUpdateUIEvent event(button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }

    // Members are destroyed in reverse order, so the project, which points to the template and has
    // its file in the directory, is declared after both.
    tsProjectTemplate m_template;
    TempDir m_dir;
    std::unique_ptr<tsProject> m_project;
    tsDocument* m_folder = nullptr;
    // A plain pointer to a document in the project's tree; it dangles once a test deletes the
    // document.
    tsDocument* m_note = nullptr;
};

TEST_F(MaintenanceTest, TheTreeShowsTheDocumentsAndTheRootCannotBeDeleted)
{
    tsProjectMaintenanceDialog dialog(m_project.get(), nullptr);
    wxTreeCtrl* tree = dialog.GetDocumentTree();
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    // The recursive count leaves out the root itself: Part One, Chapter and Notes make 3.
    EXPECT_EQ(tree->GetChildrenCount(root, true), 3u);
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(root, cookie);
    EXPECT_EQ(tree->GetItemText(first), "Part One");
    EXPECT_EQ(tree->GetItemText(tree->GetNextChild(root, cookie)), "Notes");
    EXPECT_EQ(tree->GetSelection(), root);
    EXPECT_FALSE(Enabled(&dialog, "&Delete Document"));
    tree->SelectItem(first);
    EXPECT_TRUE(Enabled(&dialog, "&Delete Document"));
    EXPECT_TRUE(Enabled(&dialog, "&Resave All"));
    EXPECT_FALSE(Enabled(&dialog, "&Delete Record"));
}

TEST_F(MaintenanceTest, RowsWithoutTheirDocumentOrParentAreOrphans)
{
    const wxString folderId = wxString::Format("%d", m_folder->GetId());
    // The parent is a real folder, yet the row is an orphan because no document has the id 9001.
    // The next row lacks both its document and its parent.
    ASSERT_TRUE(Storage()->InsertRow(wxS("ProjectObjects"), wxS("9001"), folderId, wxS("note-document"), wxS("Lost"),
                                     "x", 1));
    ASSERT_TRUE(Storage()->InsertRow(wxS("ProjectObjects"), wxString::Format("%d", m_note->GetId() + 100),
                                     wxS("9002"), wxS("note-document"), wxS("Stray"), "x", 1));
    // An id with a blank is no document's: it is judged by its parent alone.
    ASSERT_TRUE(Storage()->InsertRow(wxS("ProjectObjects"), wxS("extra 1"), folderId, wxS("thumbnail"), wxS("Picture"),
                                     "x", 1));
    ASSERT_TRUE(Storage()->InsertRow(wxS("ProjectObjects"), wxS("extra 2"), wxS("9003"), wxS("thumbnail"),
                                     wxS("Loose picture"), "x", 1));
    tsProjectMaintenanceDialog dialog(m_project.get(), nullptr);
    dialog.SortRecords(0);
    EXPECT_EQ(Statuses(dialog).utf8_string(),
              "Chapter=OK Loose picture=Orphan Lost=Orphan Notes=OK Picture=OK Stray=Orphan");
    EXPECT_EQ(tsProjectMaintenanceDialog::StatusOf(m_project.get(), wxS("42"), wxString()), "Orphan");

    // Ids sort as text.
    dialog.SortRecords(2);
    // Compares neighbours without regard to case, as in "9001" before "extra 1", because a digit
    // sorts before a letter. Starting at 1 keeps the index i - 1 in range.
    const std::vector<const tsMaintenanceListData*> rows = dialog.GetRows();
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1]->m_id.CmpNoCase(rows[i]->m_id), 0);

    wxString question;
    {
        // The click does not return until the question is answered, so the driver that answers it
        // has to exist beforehand. The text it met is left in question.
        ModalDriver driver({AnswerMessage(question, wxID_OK)}, 5000);
        wxWindow* button = FindLabelled(&dialog, "Delete &Orphans");
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(question, "Delete orphans?  It is recommended you back up your file before this operation.");
    dialog.SortRecords(0);
    // The three orphans are gone, while Picture stays: its parent, the folder, exists.
    EXPECT_EQ(Statuses(dialog).utf8_string(), "Chapter=OK Notes=OK Picture=OK");
}

TEST_F(MaintenanceTest, DeletingARecordGoesThroughTheStorageAndFailsWithoutOne)
{
    ASSERT_TRUE(Storage()->InsertRow(wxS("ProjectObjects"), wxS("9001"), wxS("9000"), wxS("note-document"),
                                     wxS("Lost"), "x", 1));
    tsMaintenanceListData row;
    // Nothing but the id is filled in, so the record must be found by that alone.
    row.m_id = wxS("9001");
    {
        tsProjectMaintenanceDialog dialog(m_project.get(), nullptr);
        EXPECT_TRUE(dialog.DeleteRecord(row));
    }
    EXPECT_FALSE(Storage()->RowExists(wxS("ProjectObjects"), wxS("9001")));

    // A project whose storage is not open has nothing to delete from: that is a failure.
    ASSERT_TRUE(Storage()->InsertRow(wxS("ProjectObjects"), wxS("9001"), wxS("9000"), wxS("note-document"),
                                     wxS("Lost"), "x", 1));
    tsProject bare;
    bare.SetProjectTemplate(&m_template);
    bare.Initialise();
    tsProjectMaintenanceDialog dialog(&bare, nullptr);
    EXPECT_FALSE(dialog.DeleteRecord(row));
    // The same id is still in the open project's table, which shows that the failed call touched
    // no other project's rows.
    EXPECT_TRUE(Storage()->RowExists(wxS("ProjectObjects"), wxS("9001")));
}

TEST_F(MaintenanceTest, ADocumentAwaitingDeletionIsNotAnOrphan)
{
    // The id is taken first because the document is deleted two lines down. It leaves its folder
    // before the deletion, so the folder keeps no pointer to it.
    const wxString id = wxString::Format("%d", m_note->GetId());
    m_folder->RemoveChild(m_note);
    delete m_note;
    // The list is handed out as const; writing to it directly sets up the waiting state without a
    // real deletion. Once it is emptied, the same id is judged an orphan.
    const_cast<wxArrayString&>(m_project->GetDeletedObjects()).Add(id);
    EXPECT_EQ(tsProjectMaintenanceDialog::StatusOf(m_project.get(), id, wxString()), "Deleting");
    const_cast<wxArrayString&>(m_project->GetDeletedObjects()).Clear();
    EXPECT_EQ(tsProjectMaintenanceDialog::StatusOf(m_project.get(), id, wxString()), "Orphan");
}

TEST_F(MaintenanceTest, BehaviourFlagsAreKeptWhenTheSelectionMovesAndOnClose)
{
    tsDocumentTemplate* note = m_template.FindDocumentTemplateByDescription(wxS("Note"));
    tsDocumentTemplate* folder = m_template.FindDocumentTemplateByDescription(wxS("Folder"));
    ASSERT_TRUE(note && folder);
    {
        tsDocumentBehaviourDialog dialog(&m_template, nullptr);
        // Kinds the user never makes are not listed.
        ASSERT_EQ(dialog.GetKindList()->GetCount(), 2u);
        EXPECT_EQ(dialog.GetKindList()->GetString(0), "Note");
        EXPECT_TRUE(dialog.GetNewTabCheck()->GetValue());
        EXPECT_FALSE(dialog.GetPromptCheck()->GetValue());
        // Changed, then another kind chosen: the change stays even if the dialog is cancelled.
        dialog.GetPromptCheck()->SetValue(true);
        // SetSelection on a list box sends no event, so the move to the other kind is completed by
        // calling BindKind, which stores the flags of the kind being left.
        dialog.GetKindList()->SetSelection(1);
        dialog.BindKind(1);
        dialog.GetNewTabCheck()->SetValue(false);
    }
    EXPECT_TRUE(note->GetPromptToSave());
    // The folder's change was not carried over: the dialog went without Close.
    EXPECT_TRUE(folder->GetUniqueTabs());

    tsDocumentBehaviourDialog dialog(&m_template, nullptr);
    dialog.GetKindList()->SetSelection(1);
    dialog.BindKind(1);
    dialog.GetNewTabCheck()->SetValue(false);
    // ShowModal blocks, so the step that presses OK is prepared before it. The step reports false
    // until the dialog is modal, since a click before then would have no modal loop to end.
    ModalDriver driver({[&] {
        if (!dialog.IsModal())
            return false;
        ClickLater(&dialog, wxID_OK);
        return true;
    }});
    dialog.ShowModal();
    EXPECT_FALSE(folder->GetUniqueTabs());

    tsProjectTemplate empty;
    tsDocumentBehaviourDialog none(&empty, nullptr);
    EXPECT_EQ(none.GetKindList()->GetCount(), 0u);
    // With no kind to edit, the check box must be switched off by the dialog's own update handler,
    // so both the setting and its value are checked.
    wxUpdateUIEvent update(none.GetNewTabCheck()->GetId());
    update.SetEventObject(none.GetNewTabCheck());
    none.GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetSetEnabled() && !update.GetEnabled());
}

} // namespace
