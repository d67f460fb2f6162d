/*
 * Exercises the two save prompts, one for a single document and one for a list, first as plain
 * dialogs and then through the calls that open them. The dialog tests show the window without a
 * modal loop, feed it button events and read back the return code, the ticks and the recorded
 * messages. Tests that open a real modal dialog set up a ModalDriver before the blocking call.
 * Confirmation questions go to a recorder that answers from QueuedAnswers, so a test that discards
 * has to queue its answer first.
 */
#include "framework/tsSaveDocumentDialog.h"

#include "ProjectTestSupport.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsRootDocument.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

using namespace quobe::test;

namespace {

// Hands the event straight to the button's handler, so no event loop is needed and the dialog has
// reacted when this returns. A missing button ends only this helper, because ASSERT_NE returns
// from the function it stands in; the calling test goes on.
void Press(wxDialog* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(nullptr, button) << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Looks at direct children only and keeps the order of the child list. The tests rely on that
// order, with entry 0 being the heading.
std::vector<wxString> StaticTexts(wxWindow* window)
{
    std::vector<wxString> texts;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = wxDynamicCast(child, wxStaticText))
            texts.push_back(text->GetLabel());
    }
    return texts;
}

// Returns the first check box among the direct children, or null. The tests take it for the
// always-save box, so another check box placed ahead of it would mislead them.
wxCheckBox* FindCheckBox(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* box = wxDynamicCast(child, wxCheckBox))
            return box;
    }
    return nullptr;
}

class SaveDialogTest : public testing::Test
{
protected:
    // The message and answer lists outlive a single test, so both are emptied first; leftovers
    // would shift ShownMessages()[0] or answer the wrong question.
    void SetUp() override
    {
        ShownMessages().clear();
        QueuedAnswers().clear();
        tsProjectManager::SetMessageFunction(RecordMessageAndAnswer);
        m_project.reset(m_world.MakeProject());
        m_project->SetTitle(wxT("Garden Book"));
        m_first = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("Roses"));
        m_second = m_world.AddNote(m_project.get(), m_project->GetProjectRoot(), wxT("Tulips"));
        m_documents = {m_project->GetProjectRoot(), m_first, m_second};
    }
    // The project is destroyed while the recorder is still installed, so a message raised on the
    // way would still be recorded.
    void TearDown() override
    {
        m_project.reset();
        tsProjectManager::SetMessageFunction(nullptr);
    }

    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    tsDocument* m_first = nullptr;
    tsDocument* m_second = nullptr;
    // Index 0 is the project root, 1 is Roses and 2 is Tulips. The rows of the list prompt and the
    // flags returned by Ask use the same indexes.
    tsDocumentList m_documents;
};

TEST_F(SaveDialogTest, SingleDocumentPromptShowsItsTextsAndButtons)
{
    tsSaveDocumentDialog dialog(wxT("Roses"), nullptr);
    EXPECT_EQ(wxT("Save Document"), dialog.GetTitle());
    EXPECT_EQ((std::vector<wxString>{wxT("Roses"), wxT("This document has been edited."),
                                     wxT("Save changes to the document?")}),
              StaticTexts(&dialog));
    wxCheckBox* box = FindCheckBox(&dialog);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(wxT("&Always save this type of document without prompting"), box->GetLabel());
    EXPECT_FALSE(box->GetValue());
    // 5100, 5104 and 5101 are the values of wxID_OK, wxID_NO and wxID_CANCEL, which is why the
    // other tests can press these buttons by their wxID names.
    const struct {
        int id;
        const wchar_t* label;
    } buttons[] = {{5100, L"&Save Changes"}, {5104, L"&Discard Changes"}, {5101, L"Cancel"}};
    for (const auto& b : buttons) {
        auto* button = wxDynamicCast(dialog.FindWindow(b.id), wxButton);
        ASSERT_NE(nullptr, button) << b.id;
        EXPECT_EQ(wxString(b.label), button->GetLabel());
    }
    EXPECT_EQ(dialog.FindWindow(5100), dialog.GetDefaultItem());
}

TEST_F(SaveDialogTest, SingleDocumentPromptAnswersEachButton)
{
    // Only Discard asks for confirmation. Answered with wxYES it closes the dialog with wxID_NO;
    // answered with wxNO it leaves the dialog open and the return code at 0. The tick is reported
    // as set in every case, even after Cancel.
    const struct {
        int button;
        std::vector<int> confirm;
        bool tick;
        bool ended;
        int result;
    } cases[] = {
        {wxID_OK, {}, true, true, wxID_OK},       {wxID_CANCEL, {}, false, true, wxID_CANCEL},
        {wxID_NO, {wxYES}, true, true, wxID_NO}, {wxID_NO, {wxNO}, true, false, 0},
    };
    for (const auto& c : cases) {
        ShownMessages().clear();
        QueuedAnswers() = c.confirm;
        tsSaveDocumentDialog dialog(wxT("Roses"), nullptr);
        // Zero is none of the button ids, so a code that is still 0 afterwards shows that the
        // dialog was not ended.
        dialog.SetReturnCode(0);
        dialog.Show();
        FindCheckBox(&dialog)->SetValue(c.tick);
        Press(&dialog, c.button);
        EXPECT_EQ(c.result, dialog.GetReturnCode()) << c.button;
        EXPECT_EQ(!c.ended, dialog.IsShown()) << c.button;
        EXPECT_EQ(c.tick, dialog.GetAlwaysSave());
        if (c.button == wxID_NO) {
            ASSERT_EQ(1u, ShownMessages().size());
            EXPECT_EQ(wxT("Do you really want to lose the changes to this document?"), ShownMessages()[0].message);
            EXPECT_EQ(wxT("Discard Changes"), ShownMessages()[0].caption);
        }
    }
}

TEST_F(SaveDialogTest, ListPromptShowsEveryDocumentTicked)
{
    tsSaveDocumentsDialog dialog(nullptr, m_project.get(), m_documents);
    EXPECT_EQ(wxT("Save Documents"), dialog.GetTitle());
    EXPECT_EQ((std::vector<wxString>{wxT("Garden Book"),
                                     wxT("These documents have been edited. Save changes?\nChanges to unchecked "
                                         "documents will not be saved.")}),
              StaticTexts(&dialog));
    wxCheckBox* box = FindCheckBox(&dialog);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(wxT("&Always save these types of document without prompting"), box->GetLabel());
    EXPECT_FALSE(box->GetValue());
    wxCheckListBox* list = dialog.GetDocumentList();
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ(wxT("Project Properties"), list->GetString(0));
    EXPECT_EQ(wxT("Roses"), list->GetString(1));
    EXPECT_EQ(wxT("Tulips"), list->GetString(2));
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_TRUE(list->IsChecked(i));
    EXPECT_EQ(wxT("Check &All"), dialog.FindWindow(10000)->GetLabel());
    EXPECT_EQ(wxT("Clea&r All"), dialog.FindWindow(10001)->GetLabel());
    for (int id : {5100, 5104, 5101})
        EXPECT_NE(nullptr, dialog.FindWindow(id)) << id;
}

TEST_F(SaveDialogTest, ListPromptHeadingFallsBackToTheFileName)
{
    m_project->SetTitle(wxString());
    // Directory and extension are dropped, so this path gives the heading My Garden.
    m_project->SetFilename(wxT("/books/My Garden.qbk"));
    tsSaveDocumentsDialog dialog(nullptr, m_project.get(), m_documents);
    EXPECT_EQ(wxT("My Garden"), StaticTexts(&dialog).at(0));
}

TEST_F(SaveDialogTest, ListPromptReportsTickedAndUntickedDocumentsAfterSave)
{
    // The list button is pressed first, then a row is unticked, and an untick of -2 presses Check
    // All (10000) instead. So the last case clears all three rows and ticks them again, while an
    // untick of 1 moves only Roses to the unticked list.
    const struct {
        const char* name;
        int listButton; // 0: none
        int untick;     // -1: none
        tsDocumentList ticked;
        tsDocumentList unticked;
    } cases[] = {
        {"all left ticked", 0, -1, m_documents, {}},
        {"one unticked", 0, 1, {m_documents[0], m_second}, {m_first}},
        {"clear all", 10001, -1, {}, m_documents},
        {"clear then check all", 10001, -2, m_documents, {}},
    };
    for (const auto& c : cases) {
        tsSaveDocumentsDialog dialog(nullptr, m_project.get(), m_documents);
        dialog.Show();
        if (c.listButton)
            Press(&dialog, c.listButton);
        if (c.untick >= 0)
            dialog.GetDocumentList()->Check(static_cast<unsigned int>(c.untick), false);
        if (c.untick == -2)
            Press(&dialog, 10000);
        FindCheckBox(&dialog)->SetValue(true);
        Press(&dialog, wxID_OK);
        EXPECT_EQ(wxID_OK, dialog.GetReturnCode()) << c.name;
        tsDocumentList ticked, unticked;
        dialog.GetCheckedDocuments(ticked);
        dialog.GetUncheckedDocuments(unticked);
        EXPECT_EQ(c.ticked, ticked) << c.name;
        EXPECT_EQ(c.unticked, unticked) << c.name;
        EXPECT_TRUE(dialog.GetAlwaysSave()) << c.name;
    }
}

TEST_F(SaveDialogTest, ListPromptDiscardAsksFirst)
{
    tsSaveDocumentsDialog dialog(nullptr, m_project.get(), m_documents);
    dialog.SetReturnCode(0);
    dialog.Show();
    // The unticked row shows whether a refused discard resets the list. The first press meets wxNO
    // and must leave ticks and return code alone; the second meets wxYES and closes.
    dialog.GetDocumentList()->Check(2, false);
    QueuedAnswers() = {wxNO, wxYES};
    Press(&dialog, wxID_NO);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(0, dialog.GetReturnCode());
    EXPECT_FALSE(dialog.GetDocumentList()->IsChecked(2));
    EXPECT_TRUE(dialog.GetDocumentList()->IsChecked(1));
    Press(&dialog, wxID_NO);
    EXPECT_EQ(wxID_NO, dialog.GetReturnCode());
    ASSERT_EQ(2u, ShownMessages().size());
    EXPECT_EQ(wxT("Are you sure you wish to discard these changes?"), ShownMessages()[0].message);
    EXPECT_EQ(wxT("Save Documents"), ShownMessages()[0].caption);
    EXPECT_EQ(long(wxYES_NO | wxICON_QUESTION), ShownMessages()[0].style);
}

TEST_F(SaveDialogTest, HiddenCheckBoxNeverAsksToAlwaysSave)
{
    tsSaveDocumentsDialog dialog;
    // Set between default construction and Create, so the box is hidden from the start. It still
    // exists as a child, and ticking it from code must not make GetAlwaysSave say yes.
    dialog.SetShowAlwaysSave(false);
    ASSERT_TRUE(dialog.Create(nullptr, m_project.get(), m_documents));
    dialog.Show();
    wxCheckBox* box = FindCheckBox(&dialog);
    EXPECT_FALSE(box->IsShown());
    box->SetValue(true);
    EXPECT_FALSE(dialog.GetAlwaysSave());
}

TEST_F(SaveDialogTest, LinkShowsTheListPromptAndHandsBackTheChoice)
{
    tsSaveDocumentsDialog* shown = nullptr;
    // Ask blocks until its dialog closes, so this step has to run while it waits. It returns false
    // as long as the dialog cannot be found and true once the answer is under way.
    ModalDriver driver({[&] {
        shown = FindModalDialog<tsSaveDocumentsDialog>();
        if (!shown)
            return false;
        shown->GetDocumentList()->Check(1, false);
        FindCheckBox(shown)->SetValue(true);
        ClickLater(shown, wxID_OK);
        return true;
    }});
    std::vector<bool> ticked;
    bool alwaysSave = false;
    // A save comes back as wxID_SAVE, not as the wxID_OK of the button. The flags run parallel to
    // the documents: unticking row 1 gives true, false, true.
    EXPECT_EQ(wxID_SAVE, tsSaveDocumentsDialog::Ask(nullptr, m_documents, true, ticked, alwaysSave));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ((std::vector<bool>{true, false, true}), ticked);
    EXPECT_TRUE(alwaysSave);
}

TEST_F(SaveDialogTest, LinkAnswersCancelAndDiscard)
{
    for (int button : {wxID_CANCEL, wxID_NO}) {
        QueuedAnswers() = {wxYES};
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<tsSaveDocumentsDialog>();
            if (dialog)
                ClickLater(dialog, button);
            return dialog != nullptr;
        }});
        std::vector<bool> ticked;
        // Starts as true, so the check below proves that Ask itself writes false.
        bool alwaysSave = true;
        EXPECT_EQ(button, tsSaveDocumentsDialog::Ask(nullptr, m_documents, false, ticked, alwaysSave));
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(alwaysSave);
    }
}

TEST_F(SaveDialogTest, ADocumentsOwnSaveAsksWithTheSingleDocumentPrompt)
{
    // The test program's guard against unexpected prompts steps aside: this prompt is expected.
    const tsSaveDocumentDialog::AskFunction guard = tsSaveDocumentDialog::SetAskFunction(nullptr);
    m_first->GetDocumentTemplate()->SetPromptToSave(true);
    // The saving case has to stay last, because its tick switches the template's prompt off and a
    // later case would wait for a dialog that never opens. Cancel makes Save return false and
    // ignores the tick; Discard returns true without writing to the storage.
    const struct
    {
        int button;
        bool tick;
        bool result;
        bool saved;
        bool promptsAfter;
    } cases[] = {{wxID_CANCEL, true, false, false, true},
                 {wxID_NO, false, true, false, true},
                 {wxID_OK, true, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QueuedAnswers() = {wxYES};
        // Without this, an entry logged by an earlier case would count as a save in this one.
        CallLog().clear();
        m_first->SetModified(true);
        wxString heading;
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<tsSaveDocumentDialog>();
            if (!dialog)
                return false;
            heading = StaticTexts(dialog).front();
            FindCheckBox(dialog)->SetValue(c.tick);
            ClickLater(dialog, c.button);
            return true;
        }});
        EXPECT_EQ(c.result, m_first->Save(0));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(wxT("Roses"), heading);
        EXPECT_EQ(c.saved, std::find(CallLog().begin(), CallLog().end(), "storage.SaveDocument(Roses)") !=
                               CallLog().end());
        EXPECT_EQ(c.promptsAfter, m_first->GetDocumentTemplate()->GetPromptToSave());
    }
    tsSaveDocumentDialog::SetAskFunction(guard);
}

TEST_F(SaveDialogTest, BatchRunsSaveEverythingWithoutAsking)
{
    TempDir temp;
    // Ask is never handed this manager; it is enough that one in batch mode exists while Ask runs.
    // No ModalDriver is set up, so a dialog opening here would leave the test waiting.
    tsProjectManager manager;
    manager.SetBatchMode(true);
    manager.Init(temp.Path());
    std::vector<bool> ticked;
    bool alwaysSave = true;
    EXPECT_EQ(wxID_SAVE, tsSaveDocumentsDialog::Ask(nullptr, m_documents, true, ticked, alwaysSave));
    EXPECT_EQ((std::vector<bool>{true, true, true}), ticked);
    EXPECT_FALSE(alwaysSave);
}

} // namespace
