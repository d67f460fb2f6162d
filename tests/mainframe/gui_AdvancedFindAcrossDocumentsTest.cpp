// The find dialog across documents: the chosen documents alone are searched, leaving the document
// the search started in is asked about once (No stops, "Yes to All" replaces on), and the further
// options switch the question off and the selection's text on.
#include "MainFrameProjectTest.h"

#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbFurtherFindOptionsDialog.h"
#include "mainframe/qbMainFrame.h"
#include "project/qbModule.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "support/GuiTestSupport.h"
#include "ui/wxMessageDialogEx.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/testing.h>

#include <functional>

namespace quobe::test {
namespace {

// The answer to the next-document question, and what it offered.
class AnswerNextDocument : public wxExpectModalBase<wxMessageDialogEx>
{
public:
    // `answer` is the id of the button to press; `offersYesToAll` says whether the question must
    // have that button, which it has when replacing but not when finding.
    AnswerNextDocument(int answer, bool offersYesToAll) : m_answer(answer), m_offersYesToAll(offersYesToAll) {}

protected:
    // Called in place of showing the dialog; the id returned here is what the code that asked gets
    // from ShowModal.
    int OnInvoked(wxMessageDialogEx* dialog) const override
    {
        EXPECT_EQ("Find", dialog->GetTitle());
        EXPECT_EQ(m_offersYesToAll, dialog->FindWindow(wxID_YESTOALL) != nullptr);
        return m_answer;
    }

private:
    int m_answer;
    bool m_offersYesToAll;
};

// Plays the writer in the further options: `act` changes the controls, then `button` closes the
// dialog.
class InFurtherOptions : public wxExpectModalBase<qbFurtherFindOptionsDialog>
{
public:
    InFurtherOptions(std::function<void(qbFurtherFindOptionsDialog*)> act, int button)
        : m_act(std::move(act)), m_button(button)
    {
    }

protected:
    int OnInvoked(qbFurtherFindOptionsDialog* dialog) const override
    {
        EXPECT_EQ("Further Find Options", dialog->GetTitle());
        // The dialog is never really shown, so the event that normally fills its controls does not
        // come. Without this call `act` would not see the current options.
        dialog->TransferDataToWindow();
        m_act(dialog);
        // No button is really pressed, only its id is returned, so the copying that OK brings with
        // it is done here. Cancel skips it, and the options must then stay as they were.
        if (m_button == wxID_OK)
            dialog->TransferDataFromWindow();
        return m_button;
    }

private:
    std::function<void(qbFurtherFindOptionsDialog*)> m_act;
    int m_button;
};

// The writer's doing in the preset properties dialog.
class InPresetProperties : public wxExpectModalBase<wxRichTextAdvancedFindPresetDialog>
{
public:
    InPresetProperties(std::function<void(wxRichTextAdvancedFindPreset&)> act, int button)
        : m_act(std::move(act)), m_button(button)
    {
    }

protected:
    int OnInvoked(wxRichTextAdvancedFindPresetDialog* dialog) const override
    {
        EXPECT_EQ("Find and Replace Preset Properties", dialog->GetTitle());
        // The preset is changed directly, past the dialog's controls. The tests using this class
        // therefore cover what the find dialog does with the result, not the input fields.
        m_act(dialog->GetPreset());
        return m_button;
    }

private:
    std::function<void(wxRichTextAdvancedFindPreset&)> m_act;
    int m_button;
};

// Null when the id belongs to no checkbox; the callers count on both boxes being there.
wxCheckBox* Box(wxWindow* dialog, int id)
{
    return wxDynamicCast(dialog->FindWindow(id), wxCheckBox);
}

// Sets up a project of three sections in which "lark" stands once in One, not at all in Two and
// twice in Three. The match and replacement counts in the tests follow from these texts, so
// changing a text means recounting. Only One is opened in an editor; the others start out as
// stored content.
class AdvancedFindAcrossDocumentsTest : public MainFrameProjectTest
{
protected:
    void SetUp() override
    {
        MainFrameProjectTest::SetUp();
        CreateCurrentProject("Find.quobe");
        m_one = Section("One", "A lark sang.");
        m_two = Section("Two", "No birds here.");
        m_three = Section("Three", "The lark again, a lark.");
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_one, true));
        ASSERT_NE(nullptr, Editor(m_one));
        // With the caret at the start, the first search forward meets the lark in One before it
        // has any reason to leave the section.
        Editor(m_one)->SetInsertionPoint(0);

        m_dialog = qbAdvancedFindDialog::ShowFor(m_frame, false);
        ASSERT_NE(nullptr, m_dialog);
        m_dialog->SetFindText("lark");
        m_dialog->GetCriteria().SetPromptNextDocument(true);
    }

    // gtest calls this even when SetUp stopped at a failed assertion, so the dialog may still be
    // null. It has to go before the base class, which destroys the frame it was opened on.
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        MainFrameProjectTest::TearDown();
    }

    // Makes a section without opening it: the text is built in a buffer of its own and stored as
    // the section's content. The project must exist already.
    tsDocument* Section(const wxString& title, const wxString& text)
    {
        auto* section =
            wxDynamicCast(Add(*m_project, m_project->GetContentFolder(), "text-section-document", title),
                          qbTextSectionScrap);
        EXPECT_NE(nullptr, section);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(text);
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        return section;
    }

    // Takes the text from the editor if the section is open, since that may be ahead of what is
    // stored, and otherwise from the stored content. A test need not know whether replacing opened
    // the section.
    static wxString TextOf(tsDocument* document)
    {
        if (wxRichTextCtrl* editor = Editor(document))
            return editor->GetValue();
        wxRichTextBuffer buffer;
        wxDynamicCast(document, tsRichTextDocument)->LoadIntoBuffer(buffer, nullptr);
        const wxString text = buffer.GetText();
        // The text is a copy by now; the local buffer lets go of any style sheet that loading gave
        // it before it is destroyed.
        buffer.SetStyleSheet(nullptr);
        return text;
    }

    // Borrowed pointers: the sections go with the project, and only the dialog is destroyed by
    // this class.
    tsDocument* m_one = nullptr;
    tsDocument* m_two = nullptr;
    tsDocument* m_three = nullptr;
    qbAdvancedFindDialog* m_dialog = nullptr;
};

TEST_F(AdvancedFindAcrossDocumentsTest, OnlyTheChosenDocumentsAreSearched)
{
    // Each case pairs the chosen documents with the title of every match in order, so Three
    // appears twice for its two larks and Two never appears.
    const std::vector<std::pair<std::vector<tsDocument*>, std::vector<wxString>>> cases = {
        {{m_three}, {"Three", "Three"}},
        {{m_one, m_two}, {"One"}},
        {{m_two}, {}},
        {{m_one, m_three}, {"One", "Three", "Three"}},
    };
    for (const auto& [chosen, titles] : cases) {
        std::vector<int> ids;
        for (tsDocument* document : chosen)
            ids.push_back(document->GetId());
        m_dialog->SetChosenDocuments(ids);
        m_dialog->SetScope(qbAdvancedFindDialog::ScopeChosen);
        // True even for Two alone, where the list of matches stays empty: the result does not tell
        // whether anything was found.
        EXPECT_TRUE(m_dialog->FindAll());
        std::vector<wxString> found;
        for (const qbFindMatch& match : m_dialog->GetMatches())
            found.push_back(match.documentTitle);
        EXPECT_EQ(titles, found) << ids.size();
    }
    // With nothing chosen the dialog says what is missing.
    m_dialog->SetChosenDocuments({});
    EXPECT_FALSE(m_dialog->FindNext());
    EXPECT_EQ("Choose the documents to search.", m_dialog->GetStatus());
}

TEST_F(AdvancedFindAcrossDocumentsTest, LeavingTheStartDocumentIsAskedAndNoStopsTheSearch)
{
    m_dialog->SetScope(qbAdvancedFindDialog::ScopeProject);
    ASSERT_TRUE(m_dialog->FindNext());
    EXPECT_EQ("lark", Editor(m_one)->GetStringSelection()) << "the first match is in the start document";

    // Starts as true so that the false below can only come from FindNext.
    bool found = true;
    wxTEST_DIALOG(found = m_dialog->FindNext(), AnswerNextDocument(wxID_NO, false));
    EXPECT_FALSE(found);
    EXPECT_EQ("", m_dialog->GetStatus()) << "No stops without a further message";

    // The No above is not remembered: the same step asks again, and this time goes on. Two has no
    // match, so the search passes over it to Three.
    wxTEST_DIALOG(found = m_dialog->FindNext(), AnswerNextDocument(wxID_YES, false));
    EXPECT_TRUE(found);
    // Three had no editor until now; going on to its match opened it. In "The lark again" the word
    // starts at position 4.
    ASSERT_NE(nullptr, Editor(m_three));
    EXPECT_EQ("lark", Editor(m_three)->GetStringSelection());
    EXPECT_EQ(4, Editor(m_three)->GetSelectionRange().GetStart());
}

TEST_F(AdvancedFindAcrossDocumentsTest, ReplaceAllAsksOnceAndYesToAllReplacesInEveryDocument)
{
    m_dialog->SetScope(qbAdvancedFindDialog::ScopeProject);
    m_dialog->SetReplaceText("wren");
    // The No comes after One has been dealt with, so its single replacement stays and is counted,
    // while Three is untouched.
    wxTEST_DIALOG(m_dialog->ReplaceAll(), AnswerNextDocument(wxID_NO, true));
    EXPECT_EQ(1, m_dialog->GetReplacementCount());
    EXPECT_EQ("A wren sang.", TextOf(m_one));
    EXPECT_EQ("The lark again, a lark.", TextOf(m_three));

    // Nothing to replace elsewhere: nothing is asked (the test hook would fail on a question).
    m_dialog->SetFindText("wren");
    // Swaps the words to bring One back to its first text. Only One holds "wren" now, so the run
    // has no second document to ask about.
    m_dialog->SetReplaceText("lark");
    EXPECT_TRUE(m_dialog->ReplaceAll());
    EXPECT_EQ(1, m_dialog->GetReplacementCount());
    EXPECT_EQ("A lark sang.", TextOf(m_one));

    m_dialog->SetFindText("lark");
    m_dialog->SetReplaceText("wren");
    // One replacement in One and two in Three make three. Only one answer is prepared, so a second
    // question would fail the test.
    wxTEST_DIALOG(m_dialog->ReplaceAll(), AnswerNextDocument(wxID_YESTOALL, true));
    EXPECT_EQ(3, m_dialog->GetReplacementCount());
    EXPECT_EQ("A wren sang.", TextOf(m_one));
    EXPECT_EQ("The wren again, a wren.", TextOf(m_three));
    // Each section's replacements are one undo step in its own editor.
    ASSERT_NE(nullptr, Editor(m_three));
    Editor(m_three)->Undo();
    EXPECT_EQ("The lark again, a lark.", TextOf(m_three));
}

// Replacing across the project is one step of the project's undo: undone, every changed section has
// its stored text back byte for byte and its editor shows it; redone, all are replaced again.
TEST_F(AdvancedFindAcrossDocumentsTest, ReplaceAllAcrossTheProjectIsOneStepOfTheProjectsUndo)
{
    const std::vector<tsDocument*> sections = {m_one, m_two, m_three};
    std::vector<std::vector<unsigned char>> before;
    for (tsDocument* section : sections) {
        // Saving first brings the stored bytes up to date, so that they can be compared with those
        // saved after Undo.
        section->Save(tsSAVE_NO_PROMPT);
        const wxRichTextBinaryStorage& content = wxDynamicCast(section, tsRichTextDocument)->GetContent();
        // The bytes are copied because `content` refers to the section's own storage, which the
        // replacing changes.
        before.emplace_back(content.GetData(), content.GetData() + content.GetLength());
    }
    const auto stored = [](tsDocument* section) {
        section->Save(tsSAVE_NO_PROMPT);
        const wxRichTextBinaryStorage& content = wxDynamicCast(section, tsRichTextDocument)->GetContent();
        return std::vector<unsigned char>(content.GetData(), content.GetData() + content.GetLength());
    };
    wxCommandProcessor* processor = m_project->GetCommandProcessor();
    ASSERT_NE(nullptr, processor);
    // Counted before the run, since making the project and its sections may have left steps of
    // their own.
    const size_t steps = processor->GetCommands().GetCount();

    // Without the question the run goes through all sections unattended; no answer is prepared in
    // this test.
    m_dialog->GetCriteria().SetPromptNextDocument(false);
    m_dialog->SetScope(qbAdvancedFindDialog::ScopeProject);
    // A single letter reaches all three sections, Two included: one "r" in One, two in Two
    // ("birds", "here") and two in Three make five.
    m_dialog->SetFindText("r");
    m_dialog->SetReplaceText("R");
    ASSERT_TRUE(m_dialog->ReplaceAll());
    EXPECT_EQ(5, m_dialog->GetReplacementCount());
    const std::vector<wxString> replaced = {"A laRk sang.", "No biRds heRe.", "The laRk again, a laRk."};
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(replaced[i], TextOf(sections[i])) << i;
    ASSERT_EQ(steps + 1, processor->GetCommands().GetCount()) << "one step for the whole run";
    EXPECT_EQ("Replace All", processor->GetCurrentCommand()->GetName());

    ASSERT_TRUE(processor->Undo());
    const std::vector<wxString> original = {"A lark sang.", "No birds here.", "The lark again, a lark."};
    for (size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(original[i], TextOf(sections[i])) << i;
        EXPECT_EQ(before[i], stored(sections[i])) << i;
    }
    ASSERT_TRUE(processor->Redo());
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(replaced[i], TextOf(sections[i])) << i;
    // Undoing a second time shows that Redo left the step fit to be undone again, with the same
    // bytes as before.
    ASSERT_TRUE(processor->Undo());
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(before[i], stored(sections[i])) << i;

    // Nothing replaced adds no step.
    m_dialog->SetFindText("zebra");
    EXPECT_FALSE(m_dialog->ReplaceAll());
    // The undone step is still in the list, waiting for Redo, so the count stays one above the
    // start.
    EXPECT_EQ(steps + 1, processor->GetCommands().GetCount());
}

TEST_F(AdvancedFindAcrossDocumentsTest, TheFurtherOptionsTurnTheQuestionOffAndCancelChangesNothing)
{
    wxTEST_DIALOG(m_dialog->ShowFurtherOptions(), InFurtherOptions(
                                                      [](qbFurtherFindOptionsDialog* options) {
                                                          EXPECT_TRUE(Box(options, 10001)->GetValue());
                                                          // Both boxes are cleared before Cancel, so an option
                                                          // that leaked through would show in the two checks
                                                          // after the dialog.
                                                          Box(options, 10001)->SetValue(false);
                                                          Box(options, 10002)->SetValue(false);
                                                      },
                                                      wxID_CANCEL));
    EXPECT_TRUE(m_dialog->GetCriteria().GetPromptNextDocument());
    EXPECT_TRUE(m_dialog->GetCriteria().GetTakeFindTextFromSelection());

    wxTEST_DIALOG(m_dialog->ShowFurtherOptions(), InFurtherOptions(
                                                      [](qbFurtherFindOptionsDialog* options) {
                                                          Box(options, 10001)->SetValue(false);
                                                          Box(options, 10002)->SetValue(false);
                                                      },
                                                      wxID_OK));
    EXPECT_FALSE(m_dialog->GetCriteria().GetPromptNextDocument());
    EXPECT_FALSE(m_dialog->GetCriteria().GetTakeFindTextFromSelection());

    // No question now (the test hook would fail on one), straight on to the next section.
    m_dialog->SetScope(qbAdvancedFindDialog::ScopeProject);
    // The first search finds the lark in One; the second leaves One and ends in Three.
    ASSERT_TRUE(m_dialog->FindNext());
    ASSERT_TRUE(m_dialog->FindNext());
    ASSERT_NE(nullptr, Editor(m_three));
    EXPECT_EQ("lark", Editor(m_three)->GetStringSelection());

    // The selected text no longer becomes what to find.
    m_dialog->SetFindText("bird");
    // Selects "The". Were the option still on, opening the dialog again would put that word in
    // place of "bird".
    Editor(m_three)->SetSelection(0, 3);
    qbAdvancedFindDialog::ShowFor(m_frame, false);
    EXPECT_EQ("bird", m_dialog->GetFindTextCtrl()->GetValue());
}

TEST_F(AdvancedFindAcrossDocumentsTest, SavedPresetsGoToTheChosenLibraryAndComeBackIntoTheDialog)
{
    // A reference to the project's own collection, so what the dialog saves shows up here
    // directly.
    AdvancedFindPresetLibraryArray& presets = m_project->GetProjectData().m_findPresetCollection;
    // No library yet: nothing to save into.
    EXPECT_FALSE(m_dialog->SaveToPreset());
    EXPECT_TRUE(m_dialog->ArePresetsShown()) << "the pane shows first";
    EXPECT_EQ(0u, m_dialog->GetLibraryChoice()->GetCount());

    // These go into the collection behind the dialog's back, so the pane is hidden and shown again
    // to make it read the libraries anew.
    presets.Add(wxRichTextAdvancedFindPresetLibrary("Birds"));
    presets.Add(wxRichTextAdvancedFindPresetLibrary("Style"));
    m_dialog->ShowPresets(false);
    m_dialog->ShowPresets(true);
    ASSERT_EQ(2u, m_dialog->GetLibraryChoice()->GetCount());
    EXPECT_EQ("Project/Birds", m_dialog->GetLibraryChoice()->GetString(0));
    EXPECT_EQ("Birds", m_dialog->GetPresetList()->GetLibraryName()) << "the first library when none was chosen";
    // Setting the selection from code sends no event, so the library has to be selected by a
    // separate call before the preset list follows.
    m_dialog->GetLibraryChoice()->SetSelection(1);
    m_dialog->GetLibraryChoice()->SelectLibrary(1);
    EXPECT_EQ("Style", m_dialog->GetPresetList()->GetLibraryName());
    // Back to Birds, because saving goes to the selected library and the checks below look into
    // presets[0].
    m_dialog->GetLibraryChoice()->SelectLibrary(0);

    bool saved = true;
    m_dialog->SetMatchCase(true);
    wxTEST_DIALOG(saved = m_dialog->SaveToPreset(),
                  InPresetProperties([](wxRichTextAdvancedFindPreset& preset) { preset.SetName("Larks"); }, wxID_CANCEL));
    EXPECT_FALSE(saved);
    EXPECT_EQ(0u, presets[0]->GetPresets().GetCount()) << "cancelled: nothing added";

    wxTEST_DIALOG(saved = m_dialog->SaveToPreset(), InPresetProperties(
                                                       [](wxRichTextAdvancedFindPreset& preset) {
                                                           // A new preset starts from the dialog's current text
                                                           // and options but has no name; the "Larks" given in
                                                           // the cancelled round was not kept.
                                                           EXPECT_EQ("lark", preset.GetSearchText());
                                                           EXPECT_TRUE(preset.GetMatchCase());
                                                           EXPECT_TRUE(preset.GetName().empty());
                                                           preset.SetName("Larks");
                                                       },
                                                       wxID_OK));
    EXPECT_TRUE(saved);
    ASSERT_EQ(1u, presets[0]->GetPresets().GetCount());
    EXPECT_EQ("Larks", presets[0]->GetPresets()[0]->GetName());
    EXPECT_EQ(1u, m_dialog->GetPresetList()->GetItemCount());
    EXPECT_EQ(0, m_dialog->GetPresetList()->GetSelection()) << "the new preset is selected";

    // Chosen again later, it fills the dialog; used at once, it finds.
    m_dialog->SetFindText("something else");
    m_dialog->SetMatchCase(false);
    ASSERT_TRUE(m_dialog->ApplyPreset(*presets[0]->GetPresets()[0], false));
    EXPECT_EQ("lark", m_dialog->GetFindTextCtrl()->GetValue());
    EXPECT_TRUE(m_dialog->GetCriteria().GetMatchCase());
    // Keeps the search within One. The next-document question is still switched on, and no answer
    // is prepared for it here.
    m_dialog->SetScope(qbAdvancedFindDialog::ScopeSection);
    ASSERT_TRUE(m_dialog->ApplyPreset(*presets[0]->GetPresets()[0], true));
    EXPECT_EQ("lark", Editor(m_one)->GetStringSelection());

    // Editing: OK without a change changes nothing; a change is kept.
    const wxRichTextAdvancedFindPreset before = *presets[0]->GetPresets()[0];
    m_dialog->GetPresetList()->SetSelection(0);
    bool edited = true;
    wxTEST_DIALOG(edited = m_dialog->EditPreset(), InPresetProperties([](wxRichTextAdvancedFindPreset&) {}, wxID_OK));
    // EditPreset tells whether the preset changed, not whether OK was pressed.
    EXPECT_FALSE(edited);
    EXPECT_TRUE(before == *presets[0]->GetPresets()[0]);
    wxTEST_DIALOG(edited = m_dialog->EditPreset(),
                  InPresetProperties([](wxRichTextAdvancedFindPreset& preset) { preset.SetSearchText("wren"); }, wxID_OK));
    EXPECT_TRUE(edited);
    EXPECT_EQ("wren", presets[0]->GetPresets()[0]->GetSearchText());
    EXPECT_EQ(0, m_dialog->GetPresetList()->GetSelection());

    // A library that went away leaves the list empty, and the choice falls back to the first.
    m_dialog->GetLibraryChoice()->SelectLibrary(1);
    presets.RemoveAt(1);
    m_dialog->GetPresetList()->RefreshList();
    EXPECT_EQ(0u, m_dialog->GetPresetList()->GetItemCount());
    EXPECT_EQ(nullptr, m_dialog->GetPresetList()->GetLibrary());
    // Refreshing the list alone left it without a library. Only rebuilding the choice picks the
    // first one again, and with it the preset saved in Birds.
    m_dialog->GetLibraryChoice()->RefreshLibraries();
    EXPECT_EQ("Birds", m_dialog->GetPresetList()->GetLibraryName());
    EXPECT_EQ(1u, m_dialog->GetPresetList()->GetItemCount());
}

// A preset saved or edited from the dialog changes the project's collection the way one edited
// from a build message does: one step of the project's undo, which gives the library back.
TEST_F(AdvancedFindAcrossDocumentsTest, SavingAndEditingAProjectPresetAreEachOneUndoStep)
{
    AdvancedFindPresetLibraryArray& presets = m_project->GetProjectData().m_findPresetCollection;
    // Added directly and not through a command, so it makes no undo step; the steps are counted
    // after it.
    presets.Add(wxRichTextAdvancedFindPresetLibrary("Birds"));
    m_dialog->ShowPresets(true);
    ASSERT_EQ("Birds", m_dialog->GetPresetList()->GetLibraryName());
    wxCommandProcessor* undo = m_project->GetCommandProcessor();
    const size_t stepsBefore = undo->GetCommands().GetCount();

    bool saved = false;
    wxTEST_DIALOG(saved = m_dialog->SaveToPreset(),
                  InPresetProperties([](wxRichTextAdvancedFindPreset& preset) { preset.SetName("Larks"); }, wxID_OK));
    ASSERT_TRUE(saved);
    EXPECT_EQ(stepsBefore + 1, undo->GetCommands().GetCount());
    EXPECT_TRUE(m_project->IsModified());

    // EditPreset works on the selected row, so the row is set here without relying on what saving
    // selected.
    m_dialog->GetPresetList()->SetSelection(0);
    bool edited = false;
    wxTEST_DIALOG(edited = m_dialog->EditPreset(),
                  InPresetProperties([](wxRichTextAdvancedFindPreset& preset) { preset.SetSearchText("wren"); }, wxID_OK));
    ASSERT_TRUE(edited);
    EXPECT_EQ(stepsBefore + 2, undo->GetCommands().GetCount());

    ASSERT_TRUE(undo->Undo());
    // The collection is fetched again after Undo, which puts the earlier library back; a library
    // or preset pointer taken before it should not be used any more.
    AdvancedFindPresetLibraryArray& afterEditUndone = m_project->GetProjectData().m_findPresetCollection;
    ASSERT_EQ(1u, afterEditUndone.GetCount());
    ASSERT_EQ(1u, afterEditUndone[0]->GetPresets().GetCount());
    EXPECT_EQ("lark", afterEditUndone[0]->GetPresets()[0]->GetSearchText());
    // The second Undo takes back the saving. Birds itself stays, since adding it was no step, so
    // index 0 is still there with no presets in it.
    ASSERT_TRUE(undo->Undo());
    EXPECT_EQ(0u, m_project->GetProjectData().m_findPresetCollection[0]->GetPresets().GetCount());
    // The list follows the library by name, so it shows the collection undo gave back.
    m_dialog->GetPresetList()->RefreshList();
    EXPECT_EQ(0u, m_dialog->GetPresetList()->GetItemCount());
}

} // namespace
} // namespace quobe::test
