// Footnotes written and edited in their dialog: a new note goes into the text only when confirmed, with
// its text and location, as one undo step; existing notes are stepped through with Previous and Next,
// and each changed note is written back as the writer moves on.
#include "foundation/DisplayScaling.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEditorDialog.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/GuiTestSupport.h"
#include "ui/wxUICustomization.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::WaitFor;

// Drives the footnote dialog through a real editor control and checks the notes that end up in its
// buffer. Opening the dialog blocks, so WhenDialogShows queues an action beforehand; it polls with
// this function until a modal footnote dialog is up, works on it and ends it. New notes come in
// through the template registry by name, while existing ones are placed without the dialog and
// then opened through the template's EditProperties. Results are read back by walking the buffer,
// and the command history is cleared after preparation so that undo steps can be counted. Later
// tests use the base editor dialog for its remembered size, its buffer and its help button.
wxRichTextEditorFootnoteDialog* ShownFootnoteDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = wxDynamicCast(window, wxRichTextEditorFootnoteDialog);
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

class FootnoteDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are static and shared by the controls, so each test starts from default
        // ones.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_registry.Add(new wxRichTextFootnoteObjectTemplate);
        // The index is built once the template has been added and before the registry becomes the
        // current one.
        m_registry.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_registry);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_container = new wxRichTextEditorContainerWindow(wxS("Format Bar"), nullptr, m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                      wxSize(100, 100), wxRE_MULTILINE | wxBORDER_NONE);
        m_container->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        // ASSERT inside SetUp also keeps the test body from running if the window never appears.
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        m_ctrl->WriteText("One two three");
        // Writing the text is an undoable command itself. With the history cleared, Undo in a test
        // reaches the test's own changes and no further.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        // The window goes first, while the current registry is still set. The registry is a member
        // of this fixture, so the global pointer must be cleared before the fixture is gone.
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
    }

    // The action runs on the dialog once it is shown modally; the dialog must be ended by it.
    void WhenDialogShows(const std::function<void(wxRichTextEditorFootnoteDialog&)>& action)
    {
        m_dialogSeen = false;
        // The function is held by a shared pointer that it captures itself, so it can queue itself
        // again after this method has returned.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, action, poll] {
            // Once the dialog is found, nothing is queued again, so the action runs a single time.
            if (wxRichTextEditorFootnoteDialog* dialog = ShownFootnoteDialog()) {
                m_dialogSeen = true;
                action(*dialog);
            } else {
                // Queued calls are also handled by the dialog's own modal loop, which is how the
                // poll gets its turn while the caller is blocked.
                wxTheApp->CallAfter(*poll);
            }
        };
        wxTheApp->CallAfter(*poll);
    }

    // Goes through the buffer from its start, descending into nested objects, so index 0 is the
    // first note in the text. The pointers belong to the buffer; call this again after a change or
    // an Undo rather than keeping them.
    std::vector<wxRichTextObject*> Footnotes()
    {
        std::vector<wxRichTextObject*> found;
        wxRichTextObjectIterator it;
        it.Init(&m_ctrl->GetBuffer(), wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject()) {
            if (it.IsInlineObject() && IsFootnoteObject(it.GetObject()))
                found.push_back(it.GetObject());
        }
        return found;
    }

    // Decodes the properties stored on the object into a footnote. What comes back is separate
    // from the text, so changing it does not alter the document.
    static wxRichTextFootnote Read(const wxRichTextObject* object)
    {
        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        return wxRichTextFootnote(special);
    }

    static wxString NoteText(const wxRichTextObject* object)
    {
        wxRichTextFootnote footnote = Read(object);
        return footnote.GetContent().GetText();
    }

    // A footnote already in the text at the position, with its note text.
    void PlaceFootnote(long position, const wxString& text, int mode = 0)
    {
        wxRichTextFootnote footnote;
        // The note goes in through the template directly, without a dialog. A failing ASSERT here
        // leaves this helper only, not the test that called it.
        footnote.GetContent().AddParagraph(text);
        footnote.m_noteMode = mode;
        wxRichTextSpecialObject special(m_registry.FindTemplate("footnote"));
        footnote.WriteToObject(special);
        ASSERT_TRUE(m_registry.FindTemplate("footnote")
                        ->InsertIntoControl(m_ctrl, wxRichTextRange(position, position), special));
    }

    // Opens the dialog on the existing footnote at the index as the context menu's properties do.
    bool EditExisting(int index)
    {
        // The index counts in text order, and at() throws if there is no such note. The object is
        // handed over with its current range, and the result tells whether the dialog was
        // confirmed.
        wxRichTextObject* object = Footnotes().at(index);
        wxRichTextSpecialObject special;
        special.ReadFromObject(object);
        return m_registry.FindTemplate("footnote")
            ->EditProperties(m_ctrl, special, object->GetRange(), object);
    }

    // Unlike a plain GetEnabled, this treats an id that no handler answers as enabled, since such
    // a control is never greyed.
    static bool Enabled(wxRichTextEditorFootnoteDialog& dialog, int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(event);
        return event.GetSetEnabled() ? event.GetEnabled() : true;
    }
    // The event goes to the dialog's handler whatever state the button is in, so a click on a
    // disabled Next can be tried as well.
    static void Click(wxRichTextEditorFootnoteDialog& dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(event);
    }

    wxRichTextSpecialObjectTemplates m_registry;
    // The frame owns the container and the control, so destroying it takes them along.
    wxFrame* m_frame = nullptr;
    wxRichTextEditorContainerWindow* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
    bool m_dialogSeen = false;
};

TEST_F(FootnoteDialogTest, ANewFootnoteGoesInWithItsTextAndLocationOnlyWhenConfirmed)
{
    struct Case
    {
        const char* name;
        int button;
        // -1 leaves the location as the dialog sets it up.
        int location;
        size_t expectedNotes;
    };
    const Case cases[] = {{"confirmed as an endnote", wxID_OK, 2, 1},
                          {"confirmed on (auto)", wxID_OK, -1, 1},
                          {"cancelled", wxID_CANCEL, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same text and an empty history, as the one before has changed
        // both.
        m_ctrl->SetValue("One two three");
        m_ctrl->GetCommandProcessor()->ClearCommands();
        // Right behind "One", so the new note is expected at position 3.
        m_ctrl->SetInsertionPoint(3);
        // These start with values the checks would reject, so the test cannot pass without the
        // action having set them.
        bool navigation = true;
        int startLocation = -1;
        WhenDialogShows([&](wxRichTextEditorFootnoteDialog& dialog) {
            navigation = dialog.FindWindow(wxID_FORWARD) != nullptr;
            startLocation = dialog.GetLocation();
            dialog.GetEditorCtrl()->WriteText("A note.");
            if (c.location >= 0)
                dialog.SetLocation(c.location);
            dialog.EndModal(c.button);
        });
        // Blocks until the queued action ends the dialog, then reports whether a note was written.
        const bool written = InsertObjectByTemplateName(&m_registry, m_ctrl, "footnote");
        EXPECT_TRUE(m_dialogSeen);
        EXPECT_FALSE(navigation) << "a new note has nothing to step to";
        EXPECT_EQ(0, startLocation) << "a new note starts on (auto)";
        EXPECT_EQ(c.button == wxID_OK, written);
        const std::vector<wxRichTextObject*> notes = Footnotes();
        ASSERT_EQ(c.expectedNotes, notes.size());
        // The cancelled case ends here, as there is no note to look at.
        if (notes.empty())
            continue;
        EXPECT_EQ(3, notes[0]->GetRange().GetStart());
        EXPECT_EQ("A note.", NoteText(notes[0]));
        // For (auto) the -1 of the case turns into the stored mode 0.
        EXPECT_EQ(c.location >= 0 ? c.location : 0, Read(notes[0]).m_noteMode);
        // The note's plain text is also kept as a property of the object in the text.
        EXPECT_EQ("A note.", wxRichTextSpecialObject(&m_registry, notes[0]).GetProperty("FieldValueLabel"));
        // One step takes the whole note out again, and Redo brings it back with its text.
        m_ctrl->Undo();
        EXPECT_TRUE(Footnotes().empty());
        m_ctrl->Redo();
        // The notes are fetched again because the pointers from before Undo may no longer be
        // valid.
        ASSERT_EQ(1u, Footnotes().size());
        EXPECT_EQ("A note.", NoteText(Footnotes()[0]));
    }
}

TEST_F(FootnoteDialogTest, ANoteCannotBeInsertedIntoAReadOnlyText)
{
    m_ctrl->SetEditable(false);
    // The dialog still opens on a read-only text, with its editor locked as well. Confirming it
    // with OK must not insert anything.
    WhenDialogShows([](wxRichTextEditorFootnoteDialog& dialog) {
        EXPECT_FALSE(dialog.GetEditorCtrl()->IsEditable());
        dialog.GetEditorCtrl()->WriteText("ignored");
        dialog.EndModal(wxID_OK);
    });
    EXPECT_FALSE(InsertObjectByTemplateName(&m_registry, m_ctrl, "footnote"));
    EXPECT_TRUE(Footnotes().empty());
}

TEST_F(FootnoteDialogTest, AMissingTemplateInsertsNothing)
{
    wxRichTextSpecialObjectTemplates empty;
    // No action is queued to close a dialog, so both calls have to return without opening one:
    // first with a registry that lacks the template, then with no registry.
    EXPECT_FALSE(InsertObjectByTemplateName(&empty, m_ctrl, "footnote"));
    EXPECT_FALSE(InsertObjectByTemplateName(nullptr, m_ctrl, "footnote"));
    EXPECT_TRUE(Footnotes().empty());
}

TEST_F(FootnoteDialogTest, PreviousAndNextStepThroughTheNotesAndWriteBackWhatChanged)
{
    // Placed from the end of the 13 characters to the front. Each note takes up a position of its
    // own, so starting at 3 would shift the places meant for the other two.
    PlaceFootnote(13, "Third");
    PlaceFootnote(7, "Second");
    PlaceFootnote(3, "First");
    // Placing the notes left commands behind; without them the final count covers just what the
    // dialog wrote.
    m_ctrl->GetCommandProcessor()->ClearCommands();
    ASSERT_EQ(3u, Footnotes().size());

    std::vector<std::pair<bool, bool>> enabled;
    std::vector<wxString> shown;
    WhenDialogShows([&](wxRichTextEditorFootnoteDialog& dialog) {
        // Records one snapshot per stop: whether Previous and Next are enabled, and the text
        // shown.
        auto note = [&] {
            enabled.emplace_back(Enabled(dialog, wxID_BACKWARD), Enabled(dialog, wxID_FORWARD));
            shown.push_back(dialog.GetEditorCtrl()->GetValue());
        };
        note();
        // Only the location of the first changes: it is still written back.
        dialog.SetLocation(2);
        Click(dialog, wxID_FORWARD);
        note();
        // Moving on without a change writes nothing.
        Click(dialog, wxID_FORWARD);
        note();
        Click(dialog, wxID_FORWARD); // at the last one: nothing happens
        note();
        // The last note's text changes, then the writer cancels: only this one is dropped.
        dialog.GetEditorCtrl()->SetInsertionPointEnd();
        dialog.GetEditorCtrl()->WriteText(" changed");
        dialog.EndModal(wxID_CANCEL);
    });
    // Returns false because the dialog was cancelled, although the first note had been written
    // back on the way.
    EXPECT_FALSE(EditExisting(0));
    ASSERT_TRUE(m_dialogSeen);
    // The four stops are the first note, the second, the last, and the last again after the click
    // that led nowhere.
    const std::vector<std::pair<bool, bool>> expectedEnabled = {
        {false, true}, {true, true}, {true, false}, {true, false}};
    EXPECT_EQ(expectedEnabled, enabled);
    const std::vector<wxString> expectedShown = {"First", "Second", "Third", "Third"};
    EXPECT_EQ(expectedShown, shown);

    const std::vector<wxRichTextObject*> notes = Footnotes();
    ASSERT_EQ(3u, notes.size());
    EXPECT_EQ(2, Read(notes[0]).m_noteMode);
    EXPECT_EQ("First", NoteText(notes[0]));
    // The second note was passed without a change and keeps mode 0.
    EXPECT_EQ(0, Read(notes[1]).m_noteMode);
    // The added " changed" is gone, since cancelling drops the note on show.
    EXPECT_EQ("Third", NoteText(notes[2]));
    EXPECT_EQ(1u, m_ctrl->GetCommandProcessor()->GetCommands().GetCount())
        << "one undo step for the one note written back";
}

TEST_F(FootnoteDialogTest, OKWritesTheShownNoteAndASingleNoteHasNoNeighbours)
{
    PlaceFootnote(3, "Only");
    m_ctrl->GetCommandProcessor()->ClearCommands();
    // Both start as true, so a false afterwards comes from the dialog.
    bool previous = true, next = true;
    WhenDialogShows([&](wxRichTextEditorFootnoteDialog& dialog) {
        previous = Enabled(dialog, wxID_BACKWARD);
        next = Enabled(dialog, wxID_FORWARD);
        dialog.GetEditorCtrl()->SetInsertionPointEnd();
        dialog.GetEditorCtrl()->WriteText(" note");
        dialog.EndModal(wxID_OK);
    });
    EXPECT_TRUE(EditExisting(0));
    EXPECT_FALSE(previous);
    EXPECT_FALSE(next);
    ASSERT_EQ(1u, Footnotes().size());
    EXPECT_EQ("Only note", NoteText(Footnotes()[0]));
    // Undo takes back the edit and not the note: the old text returns in the same place.
    m_ctrl->Undo();
    EXPECT_EQ("Only", NoteText(Footnotes()[0]));
}

TEST_F(FootnoteDialogTest, AFirstDialogOpensAtTheDefaultSizeAndTheNextAtTheStoredOne)
{
    // The last size is static and shared by the editor dialogs. It is reset here and at the end so
    // that this test neither depends on others nor affects them.
    wxRichTextEditorDialog::SetLastSize(wxDefaultSize);
    {
        wxRichTextEditorDialog dialog(m_frame, wxID_ANY, "Text");
        // The default size is scaled to the display, whereas the stored 450 by 380 comes back
        // below exactly as it was.
        EXPECT_EQ(ScaleSizeForDPI(wxSize(600, 500)), dialog.GetSize());
        dialog.SetSize(wxSize(450, 380));
        // The size is stored explicitly while the first dialog still exists; the second one picks
        // it up as it is constructed.
        wxRichTextEditorDialog::StoreLastGeometry(&dialog);
    }
    wxRichTextEditorDialog second(m_frame, wxID_ANY, "Text");
    EXPECT_EQ(wxSize(450, 380), second.GetSize());
    wxRichTextEditorDialog::SetLastSize(wxDefaultSize);
}

TEST_F(FootnoteDialogTest, TheEditedTextRoundTripsThroughTheDialogBuffer)
{
    wxRichTextEditorDialog dialog(m_frame, wxID_ANY, "Text");
    wxRichTextBuffer source;
    source.AddParagraph("Line one");
    source.AddParagraph("Line two");
    ASSERT_TRUE(dialog.SetBuffer(source, nullptr));
    EXPECT_EQ("Line one\nLine two", dialog.GetEditorCtrl()->GetValue());
    // Loading a buffer does not count as an edit.
    EXPECT_FALSE(dialog.GetEditorCtrl()->IsModified());
    dialog.GetEditorCtrl()->SetInsertionPointEnd();
    dialog.GetEditorCtrl()->WriteText("!");
    // The text is copied out into a separate box. The exclamation mark joins the last paragraph
    // instead of starting a third.
    wxRichTextParagraphLayoutBox result;
    ASSERT_TRUE(dialog.GetBuffer(result));
    EXPECT_EQ("Line one\nLine two!", result.GetText());
}

} // namespace

namespace {

class RecordingCustomization : public wxUICustomization
{
public:
    // Notes the topic asked for and reports the request as handled, without opening a help window.
    bool ShowHelp(int helpId, wxWindow*) override
    {
        shown = helpId;
        return true;
    }
    bool ShowToolTips() override { return tips; }

    // -1 stands for no topic requested yet.
    int shown = -1;
    bool tips = true;
};

// The Help button opens the dialog's topic through the program's help, is greyed without it, and the
// buttons' tool tips follow the writer's setting.
TEST(EditorDialogHelpTest, HelpOpensTheTopicAndToolTipsFollowTheSetting)
{
    RecordingCustomization customization;
    // Goes through four combinations: tips on or off, each without and with a customization
    // installed.
    for (const bool tips : {true, false}) {
        customization.tips = tips;
        for (wxUICustomization* installed : {static_cast<wxUICustomization*>(nullptr),
                                             static_cast<wxUICustomization*>(&customization)}) {
            // The customization is static and must be in place before the dialog is constructed,
            // since the tool tips are checked right after that.
            wxRichTextEditorDialog::SetUICustomization(installed);
            wxRichTextEditorDialog dialog(nullptr, wxID_ANY, "Edit");
            wxWindow* help = dialog.FindWindow(wxID_HELP);
            wxWindow* ok = dialog.FindWindow(wxID_OK);
            ASSERT_NE(nullptr, help);
            ASSERT_NE(nullptr, ok);
            EXPECT_EQ(wxT("&Help"), help->GetLabel());
            // With no customization there is no setting to follow, so the tips appear even in the
            // round where tips is false.
            const bool tipsShown = !installed || tips;
            EXPECT_EQ(tipsShown, ok->GetToolTip() != nullptr) << tips;
            // Runs the enabling handlers at once instead of waiting for idle time, so the Help
            // button's state is current for the next check.
            dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            EXPECT_EQ(installed != nullptr, help->IsEnabled());
            if (installed) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
                click.SetEventObject(help);
                help->GetEventHandler()->ProcessEvent(click);
                EXPECT_EQ(1209, customization.shown);
                // Cleared so that a later round cannot pass on the number recorded in this one.
                customization.shown = -1;
            }
        }
    }
    // The static pointer refers to a local object, so it is cleared before that object goes out of
    // scope.
    wxRichTextEditorDialog::SetUICustomization(nullptr);
}

} // namespace
