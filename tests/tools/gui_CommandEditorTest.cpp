// The command editor and the file-type panel: the dialog edits a copy of one command list (Cancel
// leaves the type alone, OK hands the edits back, names are unique whatever their letter case),
// and the panel adds, edits and deletes file types of the manager it is given.

#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "tools/qbEditorCommandManager.h"
#include "tools/wxCommandEditorDialog.h"
#include "tools/wxCommandEditorPanel.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <memory>

using namespace quobe::test;

namespace {

// Top-level windows in wxWidgets are to be closed with Destroy() rather than deleted: it puts the
// deletion off until waiting events have been handled. As the deleter of a unique_ptr it also runs
// when an ASSERT leaves a test early.
struct WindowDeleter
{
    void operator()(wxWindow* window) const { window->Destroy(); }
};

// The viewer list built here has three commands, and the tests address them by position: "Default"
// at 0, "Internal" at 1, both from ResetCommands, and the added "Reader" at 2. Adding or moving a
// command here shifts the indexes used below.
wxEditorCommands MakeType()
{
    wxEditorCommands type(wxS("Epub files"), wxString(), wxS("epub"), wxEDITOR_MEDIA_EBOOK);
    type.ResetCommands(wxS("epub"), wxS("epub"), true);
    type.AddViewer(wxEditorCommand(wxS("Reader"), wxS("/usr/bin/reader --big"), true, wxEDITOR_COMMAND_TYPE_PROGRAM));
    return type;
}

// Asks the update handlers instead of the control: an update event is sent to the control and
// climbs to its parents as command events do, and the answer is read from the event. If no handler
// called Enable() on it, the control counts as enabled. The id must exist in the window, since the
// result of FindWindow is used unchecked.
bool Enabled(wxWindow* dialog, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    return !event.GetSetEnabled() || event.GetEnabled();
}

// Setting a list box selection from code sends no event, so the event that a click would cause is
// built and sent by hand. Without it the dialog would not learn that another command was chosen.
void Select(wxListBox* list, int index)
{
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetInt(index);
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

// The dialog has no parent, so the returned pointer is its one owner, and it must go out of scope
// for the dialog to be destroyed. It is not shown; the tests work on its controls and methods
// directly.
std::unique_ptr<wxCommandEditorDialog, WindowDeleter> MakeDialog(const wxEditorCommands& type)
{
    return std::unique_ptr<wxCommandEditorDialog, WindowDeleter>(
        new wxCommandEditorDialog(type.GetViewers(), wxS("Viewers for Epub files:"), nullptr));
}

// The cast gives null when the window with this id is missing or is not a list box, so a changed
// control type shows up as a crash in the callers, which use the pointer unchecked.
wxListBox* ListOf(wxWindow* dialog)
{
    return wxDynamicCast(dialog->FindWindow(wxCommandEditorDialog::ID_COMMAND_LIST), wxListBox);
}

wxTextCtrl* TextOf(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
}

// Setting this box from code sends no event, so a test that ticks it relies on the dialog reading
// the control later, when the selection moves or the data is transferred.
wxCheckBox* ShowOf(wxWindow* dialog)
{
    return wxDynamicCast(dialog->FindWindow(wxCommandEditorDialog::ID_SHOW), wxCheckBox);
}

} // namespace

// The dialog selects the first command on opening, without an event from the test. Commands at 0
// and 1 come with the type and keep their name and command line; the program at 2 opens all the
// controls in the table.
TEST(CommandEditorDialog, OpensOnTheFirstCommandAndLetsADefaultCommandOnlyBeShownOrHidden)
{
    const wxEditorCommands type = MakeType();
    auto dialog = MakeDialog(type);
    EXPECT_EQ(wxS("dialog"), dialog->GetName());
    wxListBox* list = ListOf(dialog.get());
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ(0, list->GetSelection());
    EXPECT_EQ(wxS("Default"), TextOf(dialog.get(), wxCommandEditorDialog::ID_NAME)->GetValue());
    EXPECT_TRUE(ShowOf(dialog.get())->GetValue());
    // Expected state of each control for two selections: onDefault holds while "Default" is
    // chosen, onProgram while "Reader" is. Show and Add are the two that are true in both columns.
    struct
    {
        int id;
        bool onDefault;
        bool onProgram;
    } const rows[] = {
        {wxCommandEditorDialog::ID_DELETE, false, true},  {wxCommandEditorDialog::ID_RENAME, false, true},
        {wxCommandEditorDialog::ID_NAME, false, true},    {wxCommandEditorDialog::ID_COMMAND, false, true},
        {wxCommandEditorDialog::ID_BROWSE, false, true},  {wxCommandEditorDialog::ID_SHOW, true, true},
        {wxCommandEditorDialog::ID_ADD, true, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.onDefault, Enabled(dialog.get(), row.id)) << row.id;
    // "Internal" is a built-in command too, so its command line stays locked, and it starts out
    // hidden, unlike "Default".
    Select(list, 1); // Internal
    EXPECT_FALSE(Enabled(dialog.get(), wxCommandEditorDialog::ID_COMMAND));
    EXPECT_FALSE(ShowOf(dialog.get())->GetValue());
    Select(list, 2);
    EXPECT_EQ(wxS("/usr/bin/reader --big"), TextOf(dialog.get(), wxCommandEditorDialog::ID_COMMAND)->GetValue());
    for (const auto& row : rows)
        EXPECT_EQ(row.onProgram, Enabled(dialog.get(), row.id)) << row.id;
}

// Two commands are edited in turn. The first edit is stored by the change of selection, the second
// by TransferDataFromWindow, so both ways of storing are covered.
TEST(CommandEditorDialog, EditsReachTheCommandTheyWereTypedInAndOnlyTheDialogsCopy)
{
    const wxEditorCommands type = MakeType();
    auto dialog = MakeDialog(type);
    wxListBox* list = ListOf(dialog.get());
    Select(list, 2);
    TextOf(dialog.get(), wxCommandEditorDialog::ID_COMMAND)->SetValue(wxS("/opt/other"));
    ShowOf(dialog.get())->SetValue(false);
    // Moving from "Reader" to "Default" must write the controls back to command 2 before they are
    // filled from command 0. In the other order "/opt/other" would be lost or end up in "Default".
    Select(list, 0);
    EXPECT_EQ(wxString(), TextOf(dialog.get(), wxCommandEditorDialog::ID_COMMAND)->GetValue());
    ShowOf(dialog.get())->SetValue(false);
    // No selection change follows the last edit, so the hidden state of "Default" reaches the copy
    // by this call alone.
    dialog->TransferDataFromWindow();

    const wxEditorCommandArray& edited = dialog->GetCommands();
    ASSERT_EQ(3u, edited.size());
    EXPECT_EQ(wxS("/opt/other"), edited[2]->GetCommand());
    EXPECT_FALSE(edited[2]->GetEnabled());
    EXPECT_FALSE(edited[0]->GetEnabled());
    // The path typed for "Reader" has not leaked into the command that was selected after it.
    EXPECT_EQ(wxString(), edited[0]->GetCommand());
    // The opener's list is untouched until it copies the dialog's back.
    EXPECT_EQ(wxS("/usr/bin/reader --big"), type.GetViewers()[2]->GetCommand());
    EXPECT_TRUE(type.GetViewers()[0]->GetEnabled());
}

// AddCommand and RenameSelected report in two ways: false with a text in problem means a refusal
// to show to the user, false with an empty problem means there was nothing to do.
TEST(CommandEditorDialog, NamesAreUniqueWhateverTheirLetterCase)
{
    const wxEditorCommands type = MakeType();
    auto dialog = MakeDialog(type);
    wxString problem;
    const wxString duplicate = wxS("A command with this name already exists. Please choose another name.");

    // The new command goes to the end, index 3 after the three of MakeType, becomes the selection
    // and is of the program type.
    EXPECT_TRUE(dialog->AddCommand(wxS("Viewer"), problem));
    EXPECT_EQ(3, ListOf(dialog.get())->GetSelection());
    EXPECT_EQ(wxS("Viewer"), TextOf(dialog.get(), wxCommandEditorDialog::ID_NAME)->GetValue());
    EXPECT_EQ(wxEDITOR_COMMAND_TYPE_PROGRAM, dialog->GetCommands()[3]->GetType());
    EXPECT_FALSE(dialog->AddCommand(wxS("VIEWER"), problem));
    EXPECT_EQ(duplicate, problem);
    // problem still holds the duplicate message from the call before, so finding it empty
    // afterwards shows that the method clears it.
    EXPECT_FALSE(dialog->AddCommand(wxString(), problem));
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(4u, dialog->GetCommands().size());

    // Renaming to its own name in other letters finds itself; the same name changes nothing.
    EXPECT_FALSE(dialog->RenameSelected(wxS("viewer"), problem));
    EXPECT_EQ(duplicate, problem);
    EXPECT_FALSE(dialog->RenameSelected(wxS("Viewer"), problem));
    EXPECT_TRUE(problem.empty());
    EXPECT_TRUE(dialog->RenameSelected(wxS("Big viewer"), problem));
    EXPECT_EQ(wxS("Big viewer"), ListOf(dialog.get())->GetString(3));
    EXPECT_EQ(wxS("Big viewer"), TextOf(dialog.get(), wxCommandEditorDialog::ID_NAME)->GetValue());
    // The renamed command is still selected, so this transfer writes the controls back to it. The
    // name field must already hold the new name, or the old one would return here.
    dialog->TransferDataFromWindow();
    EXPECT_EQ(wxS("Big viewer"), dialog->GetCommands()[3]->GetTitle());
}

// With nothing left to select, the fields must be blank and the controls off, and a later transfer
// must not write to the deleted command.
TEST(CommandEditorDialog, DeletingTheLastCommandLeavesAnEmptyListBoundToNothing)
{
    wxEditorCommandArray one;
    one.push_back(std::make_unique<wxEditorCommand>(wxS("Only"), wxS("/bin/only"), true,
                                                    wxEDITOR_COMMAND_TYPE_PROGRAM));
    std::unique_ptr<wxCommandEditorDialog, WindowDeleter> dialog(
        new wxCommandEditorDialog(one, wxS("Editors:"), nullptr));
    // Deletes at once; the question to the user belongs to the Delete button, which a later test
    // presses.
    dialog->DeleteSelected();
    EXPECT_TRUE(dialog->GetCommands().empty());
    EXPECT_EQ(0u, ListOf(dialog.get())->GetCount());
    EXPECT_EQ(wxString(), TextOf(dialog.get(), wxCommandEditorDialog::ID_COMMAND)->GetValue());
    EXPECT_FALSE(Enabled(dialog.get(), wxCommandEditorDialog::ID_SHOW));
    // Nothing is selected now, so there is no command to write to, and the transfer must neither
    // fail nor create one.
    dialog->TransferDataFromWindow();
    EXPECT_TRUE(dialog->GetCommands().empty());
    // The array handed to the constructor still has its command: the dialog deleted its own copy.
    EXPECT_EQ(1u, one.size());
}

// Add, Rename and Delete are pressed in turn and each question is turned down, after which the
// three commands must be as before.
TEST(CommandEditorDialog, AskedQuestionsCancelledChangeNothingAndNoKeepsTheCommand)
{
    const wxEditorCommands type = MakeType();
    auto dialog = MakeDialog(type);
    Select(ListOf(dialog.get()), 2);
    dialog->Show();
    wxString message;
    // The steps run in order, and a step that returns false is not done yet and is tried again.
    // Each question blocks the handler that opened it, so a step first closes one question, and
    // the next waits until it is gone before pressing another button. The order is Add, cancel,
    // Rename, cancel, Delete, No.
    ModalDriver driver({
        [] {
            auto* ask = FindModalDialog<wxTextEntryDialog>();
            if (!ask)
                return false;
            ask->EndModal(wxID_CANCEL);
            return true;
        },
        [&] {
            if (FindModalDialog<wxTextEntryDialog>())
                return false;
            ClickLater(dialog.get(), wxCommandEditorDialog::ID_RENAME);
            return true;
        },
        [] {
            auto* ask = FindModalDialog<wxTextEntryDialog>();
            if (!ask)
                return false;
            // The rename question starts with the name of the selected command, which is why
            // "Reader" at index 2 was selected before the chain began.
            EXPECT_EQ(wxS("Reader"), ask->GetValue());
            ask->EndModal(wxID_CANCEL);
            return true;
        },
        [&] {
            if (FindModalDialog<wxTextEntryDialog>())
                return false;
            ClickLater(dialog.get(), wxCommandEditorDialog::ID_DELETE);
            return true;
        },
        AnswerMessage(message, wxID_NO),
    });
    // Starts the chain, and comes after the driver is set up so that something is there to answer
    // the first question.
    ClickLater(dialog.get(), wxCommandEditorDialog::ID_ADD);
    // Events are handled here because no modal loop runs between the questions. The loop gives up
    // after 300 rounds of 10 ms, at least three seconds, so a question that never appears fails
    // the test instead of hanging it.
    for (int i = 0; i < 300 && !driver.Finished(); ++i) {
        wxTheApp->Yield();
        wxMilliSleep(10);
    }
    ASSERT_TRUE(driver.Finished());
    // The driver may be finished while the delete handler is still returning from its message, so
    // one more round lets it act on the answer before the commands are counted.
    wxTheApp->Yield();
    EXPECT_EQ(wxS("Delete Reader?"), message);
    ASSERT_EQ(3u, dialog->GetCommands().size());
    EXPECT_EQ(wxS("Reader"), dialog->GetCommands()[2]->GetTitle());
}

// Hosts the panel in a frame that is never shown, over a manager with two types: "HTML files" at 0
// and "Epub files" at 1. The panel gets a pointer to the manager, so the tests can check the
// manager for what the panel did.
class CommandEditorPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("panel host"));
        m_panel = new wxCommandEditorPanel(m_frame);
        wxEditorCommands html(wxS("HTML files"), wxString(), wxS("html;htm"), wxEDITOR_MEDIA_EBOOK);
        // With false there is no "Internal" command here, so the HTML type has two editors,
        // "Default" and the added "Editor". A later test counts them.
        html.ResetCommands(wxS("html"), wxS("txt"), false);
        html.AddEditor(wxEditorCommand(wxS("Editor"), wxS("/usr/bin/ed"), true, wxEDITOR_COMMAND_TYPE_PROGRAM));
        m_manager.AddFileType(html);
        m_manager.AddFileType(MakeType());
        m_panel->SetCommandManager(&m_manager);
        // With -1 no particular type is asked for, and the first one becomes the selection.
        m_panel->PopulateFileTypes(-1);
    }
    // The panel is a child of the frame and is destroyed along with it.
    void TearDown() override { m_frame->Destroy(); }

    wxComboBox* List() const
    {
        return wxDynamicCast(m_panel->FindWindow(wxCommandEditorPanel::ID_FILE_TYPES), wxComboBox);
    }

    wxFrame* m_frame = nullptr;
    wxCommandEditorPanel* m_panel = nullptr;
    qbEditorCommandManager m_manager;
};

// An entry is the name followed by the extensions in brackets. The headings for the command lists
// use the bare name of the selected type.
TEST_F(CommandEditorPanel, ListsEveryTypeWithItsExtensionsAndNeedsASelectionForAllButAdd)
{
    ASSERT_EQ(2u, List()->GetCount());
    EXPECT_EQ(wxS("HTML files (html;htm)"), List()->GetString(0));
    EXPECT_EQ(wxS("Epub files (epub)"), List()->GetString(1));
    EXPECT_EQ(0, List()->GetSelection());
    EXPECT_EQ(wxS("Editors for HTML files:"), m_panel->MakeCommandListLabel(true));
    EXPECT_EQ(wxS("Viewers for HTML files:"), m_panel->MakeCommandListLabel(false));

    // The combo box holds its own strings, so clearing the manager shows only after the list is
    // populated again.
    m_manager.Clear();
    m_panel->PopulateFileTypes(-1);
    EXPECT_EQ(0u, List()->GetCount());
    for (int id : {wxCommandEditorPanel::ID_DELETE, wxCommandEditorPanel::ID_EDIT,
                   wxCommandEditorPanel::ID_CONFIGURE_VIEWERS, wxCommandEditorPanel::ID_CONFIGURE_EDITORS})
        EXPECT_FALSE(Enabled(m_panel, id)) << id;
    EXPECT_TRUE(Enabled(m_panel, wxCommandEditorPanel::ID_ADD));
}

// A new type is completed when it is stored: from "cbr;cb7" the first extension, "cbr", becomes
// the default for viewing and for editing. The selection stays at 1 although the list grows to
// three.
TEST_F(CommandEditorPanel, AddedTypeTakesItsFirstExtensionAndOneDefaultCommandEach)
{
    List()->SetSelection(1);
    wxEditorCommands added(wxS("Comic files"), wxString(), wxS("cbr;cb7"), wxEDITOR_MEDIA_IMAGE);
    wxString problem;
    ASSERT_TRUE(m_panel->AddFileType(added, problem));
    const wxEditorCommands* stored = m_manager.FindFileType(wxS("Comic files"));
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(wxS("cbr"), stored->GetExtensionForDefaultViewing());
    EXPECT_EQ(wxS("cbr"), stored->GetExtensionForDefaultEditing());
    EXPECT_EQ(wxArrayString(1, wxS("Default")), stored->GetViewerNames(false));
    EXPECT_EQ(wxArrayString(1, wxS("Default")), stored->GetEditorNames(false));
    EXPECT_EQ(3u, List()->GetCount());
    EXPECT_EQ(1, List()->GetSelection());

    wxEditorCommands again(wxS("comic FILES"), wxString(), wxS("cbz"), wxEDITOR_MEDIA_IMAGE);
    EXPECT_FALSE(m_panel->AddFileType(again, problem));
    EXPECT_EQ(wxS("Sorry, a type with this name already exists."), problem);
    // A type without a name is turned down without a message, and the text left from the refusal
    // before is cleared.
    EXPECT_FALSE(m_panel->AddFileType(wxEditorCommands(), problem));
    EXPECT_TRUE(problem.empty());
    EXPECT_EQ(3u, m_manager.GetCount());
}

// The panel takes the name and extensions from the edited copy but the commands from the stored
// type, so a dialog that knows nothing of commands cannot lose them.
TEST_F(CommandEditorPanel, EditingKeepsTheCommandsAndRefusesAnotherTypesName)
{
    wxEditorCommands edited(*m_manager.GetFileType(0));
    edited.SetName(wxS("Web pages"));
    edited.SetExtensions(wxS("xhtml;html"));
    // An empty extension is filled from the new list, where "xhtml" comes first. The one for
    // editing, "txt", is not empty and stays, although it is not in the list.
    edited.SetExtensionForDefaultViewing(wxString());
    // Emptied in the copy on purpose: the stored type must still have its two editors after the
    // edit.
    edited.GetEditors().clear();
    wxString problem;
    ASSERT_TRUE(m_panel->EditSelectedFileType(edited, problem));
    const wxEditorCommands& stored = *m_manager.GetFileType(0);
    EXPECT_EQ(wxS("Web pages"), stored.GetName());
    EXPECT_EQ(wxS("xhtml"), stored.GetExtensionForDefaultViewing());
    EXPECT_EQ(wxS("txt"), stored.GetExtensionForDefaultEditing());
    EXPECT_EQ(2u, stored.GetEditors().size());
    EXPECT_EQ(wxS("Web pages (xhtml;html)"), List()->GetString(0));
    EXPECT_EQ(0, List()->GetSelection());

    // "Epub files" is the other type in the manager, so this name is taken whatever its letters.
    edited.SetName(wxS("EPUB Files"));
    EXPECT_FALSE(m_panel->EditSelectedFileType(edited, problem));
    EXPECT_EQ(wxS("Sorry, a type with this name already exists."), problem);
    // Only the letter case changed: the lookup finds the type itself.
    edited.SetName(wxS("web pages"));
    EXPECT_FALSE(m_panel->EditSelectedFileType(edited, problem));
    // The exact name the type already has is accepted, unlike the same name in other letters, so
    // the other fields can be edited without renaming.
    edited.SetName(wxS("Web pages"));
    EXPECT_TRUE(m_panel->EditSelectedFileType(edited, problem));
}

// The selection is set without an event, so the panel has to read it from the list at the moment
// of deleting. Type 1 goes, and the selection falls back to 0.
TEST_F(CommandEditorPanel, DeletingSelectsTheFirstTypeLeft)
{
    List()->SetSelection(1);
    m_panel->DeleteSelectedFileType();
    ASSERT_EQ(1u, m_manager.GetCount());
    EXPECT_EQ(wxS("HTML files"), m_manager.GetFileType(0)->GetName());
    EXPECT_EQ(1u, List()->GetCount());
    EXPECT_EQ(0, List()->GetSelection());
}

// Fields the test changes must come back changed, and the rest, such as the fallback extensions
// and the three viewers, must pass through the dialog untouched.
TEST_F(CommandEditorPanel, TypeDialogShowsAndReturnsTheFieldsItEdits)
{
    wxEditorCommands type = MakeType();
    type.SetFallbackViewerExtensions(wxS("zip"));
    std::unique_ptr<wxCommandEditorTypeDialog, WindowDeleter> dialog(new wxCommandEditorTypeDialog(type, m_frame));
    // wxWidgets does this when a dialog is shown; this one is not, so the controls are filled by
    // an explicit call.
    dialog->TransferDataToWindow();
    auto text = [&](int id) { return wxDynamicCast(dialog->FindWindow(id), wxTextCtrl); };
    EXPECT_EQ(wxS("Epub files"), text(wxCommandEditorTypeDialog::ID_NAME)->GetValue());
    EXPECT_EQ(wxS("epub"), text(wxCommandEditorTypeDialog::ID_EXTENSIONS)->GetValue());
    text(wxCommandEditorTypeDialog::ID_EXTENSIONS)->SetValue(wxS("epub;epub3"));
    text(wxCommandEditorTypeDialog::ID_EDITING_EXTENSION)->SetValue(wxS("epub3"));
    auto* media = wxDynamicCast(dialog->FindWindow(wxCommandEditorTypeDialog::ID_MEDIA_TYPE), wxChoice);
    // The position in the choice is the value of the media enum itself, so the order of the
    // entries must follow the order of the enum.
    EXPECT_EQ(wxEDITOR_MEDIA_EBOOK, media->GetSelection());
    media->SetSelection(wxEDITOR_MEDIA_DOCUMENT);
    dialog->TransferDataFromWindow();
    const wxEditorCommands& result = dialog->GetFileType();
    EXPECT_EQ(wxS("epub;epub3"), result.GetExtensions());
    EXPECT_EQ(wxS("epub3"), result.GetExtensionForDefaultEditing());
    EXPECT_EQ(wxEDITOR_MEDIA_DOCUMENT, result.GetMediaType());
    EXPECT_EQ(wxS("zip"), result.GetFallbackViewerExtensions());
    EXPECT_EQ(3u, result.GetViewers().size());
}
