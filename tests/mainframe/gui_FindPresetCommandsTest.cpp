// A preset edited and an exception added from where a build message points: the change is stored
// in its library as one undo step of the project, an unchanged preset or a repeated exception is
// not, the writer is asked where exceptions go and whether custom checking should use them.
#include "MainFrameProjectTest.h"

#include "foundation/PromptSettings.h"
#include "mainframe/FindPresetCommands.h"
#include "mainframe/qbInspectorCustomTextCheckPanel.h"
#include "mainframe/qbInspectorPane.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxRichTextAdvancedFindBulkExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindExceptionDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetDialog.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "support/ModalDriver.h"
#include "ui/wxMessageDialogEx.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/cmdproc.h>
#include <wx/stattext.h>

namespace quobe::test {
namespace {

// Runs the preset and exception commands against a real project and answers their modal dialogs
// from scripted steps. The fixture gives each test a project with one library, Checks, holding one
// preset, Very, plus a current build configuration and an empty undo history. A test first builds
// a ModalDriver with its steps, then calls the command, which opens the dialogs those steps
// answer. A step returns false while its dialog is not found and true once it has closed it. The
// outcome is then read from the library, the command processor and the configuration, and
// Finished() shows that the expected dialogs really appeared.
class FindPresetCommandsTest : public MainFrameProjectTest
{
protected:
    void SetUp() override
    {
        MainFrameProjectTest::SetUp();
        // The last used library is static state of the dialog class and outlives a test, so it is
        // blanked here and again in TearDown; otherwise one test's choice could steer the next.
        wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(wxString(), wxString());
        CreateCurrentProject("Checks.quobe");
        wxRichTextAdvancedFindPresetLibrary checks(wxT("Checks"));
        wxRichTextAdvancedFindPreset preset;
        preset.SetName(wxT("Very"));
        preset.SetSearchText(wxT("very"));
        preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
        preset.SetMessage(wxT("Say it without very."));
        // The preset goes into the library before the library goes into the project's collection,
        // so what is stored there is complete.
        checks.GetPresets().Add(preset);
        m_project->GetProjectData().m_findPresetCollection.Add(checks);
        qbBuildConfiguration configuration(wxT("Book"), wxT(""));
        m_project->GetProjectData().m_configurations.AddConfiguration(configuration);
        // The tests read and write the "Custom checking" setting through
        // GetCurrentConfiguration(), so a configuration has to be current.
        m_project->SetCurrentConfigurationIndex(0);
        // Comes after all the preparation: from here on UndoSteps() counts only what a test does,
        // and a modified project can only be the work of the command under test.
        m_project->GetCommandProcessor()->ClearCommands();
        m_project->SetModified(false);
    }

    void TearDown() override
    {
        wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(wxString(), wxString());
        MainFrameProjectTest::TearDown();
    }

    // Looks the library up afresh on each call, so no reference is kept across a command or an
    // undo that might replace the object. The collection must not be empty.
    wxRichTextAdvancedFindPresetLibrary& Checks() const { return *m_project->GetProjectData().m_findPresetCollection[0]; }
    // Undo in wxCommandProcessor only moves the current position back and leaves the command in
    // the list, so this counts the steps recorded, not the steps still applied.
    size_t UndoSteps() const { return m_project->GetCommandProcessor()->GetCommands().GetCount(); }

    // Answers the question box with the button.
    static ModalDriver::Step Answer(int button, wxString* asked = nullptr)
    {
        // The pointer is captured by value, so the string it points to must live until the step
        // has run.
        return [button, asked] {
            auto* box = FindModalDialog<wxMessageDialogEx>();
            if (!box)
                return false;
            // The text is copied before EndModal, while the box is certain to exist; a box without
            // a message control gives an empty string.
            if (asked)
                *asked = box->GetMessageControl() ? box->GetMessageControl()->GetLabel() : wxString();
            box->EndModal(button);
            return true;
        };
    }
};

TEST_F(FindPresetCommandsTest, AnEditedPresetIsStoredAsOneUndoStepAndAnUnchangedOneIsNot)
{
    // The driver has to exist before the command is called, because the command does not return
    // until its dialog has been closed.
    ModalDriver change({[] {
        auto* dialog = FindModalDialog<wxRichTextAdvancedFindPresetDialog>();
        if (!dialog)
            return false;
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a step returning
        // bool cannot do. Going on after a mismatch also makes sure that the dialog is closed.
        EXPECT_EQ("Find and Replace Preset Properties", dialog->GetTitle());
        EXPECT_EQ("very", dialog->GetPreset().GetSearchText());
        // The dialog's own preset is changed directly instead of typing into a control, so the
        // test does not depend on the dialog's layout.
        dialog->GetPreset().SetMessage(wxT("Find a stronger word."));
        dialog->EndModal(wxID_OK);
        return true;
    }});
    EXPECT_TRUE(EditFindPreset(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Very")));
    EXPECT_TRUE(change.Finished());
    EXPECT_EQ("Find a stronger word.", Checks().GetPresets()[0]->GetMessage());
    EXPECT_TRUE(m_project->IsModified());
    // ASSERT, since the Undo that follows needs a recorded command.
    ASSERT_EQ(1u, UndoSteps());
    m_project->GetCommandProcessor()->Undo();
    EXPECT_EQ("Say it without very.", Checks().GetPresets()[0]->GetMessage());

    // OK on an unchanged copy, and a library or preset that is not there, store nothing.
    ModalDriver same({[] {
        auto* dialog = FindModalDialog<wxRichTextAdvancedFindPresetDialog>();
        if (!dialog)
            return false;
        dialog->EndModal(wxID_OK);
        return true;
    }});
    EXPECT_FALSE(EditFindPreset(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Very")));
    // Tells this false apart from the next two: here the dialog did open and was confirmed, and
    // the result is false because nothing differed.
    EXPECT_TRUE(same.Finished());
    // No step is left to answer a dialog, so both lookups have to fail before one is opened.
    EXPECT_FALSE(EditFindPreset(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Gone")));
    EXPECT_FALSE(EditFindPreset(m_project.get(), wxT("Project"), wxT("Lost"), wxT("Very")));
    EXPECT_EQ(1u, UndoSteps());
}

TEST_F(FindPresetCommandsTest, AnExceptionGoesToTheChosenLibraryOnceAndCustomCheckingIsOfferedIt)
{
    PromptSettings& prompts = qbModule::GetPromptSettings();
    // Prompt settings are reached through a static accessor, so the switch is set here and not
    // assumed; the second step below waits for that question.
    prompts.SetPrompt(wxT("PromptToFixCustomCompileMessages"), true);
    // The exception starts as the whole paragraph; the question adds the library to the setting.
    bool wholeParagraph = false;
    wxString text;
    wxString offered;
    // The steps stand in the order in which the dialogs appear: the exception first, the question
    // about the setting after it. The locals are captured by reference and read once the command
    // has returned.
    ModalDriver add({[&] {
                         auto* dialog = FindModalDialog<wxRichTextAdvancedFindExceptionDialog>();
                         if (!dialog)
                             return false;
                         EXPECT_EQ("Find and Replace Exception", dialog->GetTitle());
                         // Fetches the values from the controls first, so the test sees what the
                         // user would be confirming.
                         dialog->TransferDataFromWindow();
                         wholeParagraph = dialog->GetException().m_wholeParagraph;
                         text = dialog->GetException().m_text;
                         dialog->EndModal(wxID_OK);
                         return true;
                     },
                     Answer(wxID_YES, &offered)});
    EXPECT_TRUE(AddFindPresetException(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Very"), nullptr,
                                       wxT("very"), wxT("A very warm rose.")));
    EXPECT_TRUE(add.Finished());
    EXPECT_TRUE(wholeParagraph);
    EXPECT_EQ("A very warm rose.", text);
    // The question names the library as collection/library, the same form in which it is written
    // to the setting below.
    EXPECT_TRUE(offered.Contains(wxT("(Project/Checks)"))) << offered;
    ASSERT_EQ(1u, Checks().GetExceptions().GetCount());
    EXPECT_EQ("Very", Checks().GetExceptions()[0]->m_presetName);
    EXPECT_EQ("Project/Checks", m_project->GetCurrentConfiguration()->GetString(wxT("Custom checking")));
    EXPECT_EQ("Project", wxRichTextAdvancedFindExceptionDialog::GetLastCategoryName());
    EXPECT_EQ("Checks", wxRichTextAdvancedFindExceptionDialog::GetLastLibraryName());

    // The same again is refused, and the setting, which now holds the library, is not asked about.
    ModalDriver again({[] {
        auto* dialog = FindModalDialog<wxRichTextAdvancedFindExceptionDialog>();
        if (!dialog)
            return false;
        dialog->EndModal(wxID_OK);
        return true;
    }});
    EXPECT_FALSE(AddFindPresetException(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Very"), nullptr,
                                        wxT("very"), wxT("A very warm rose.")));
    EXPECT_TRUE(again.Finished());
    EXPECT_EQ(1u, Checks().GetExceptions().GetCount());

    // Found text alone: the exception is that text, not a paragraph; with neither there is nothing.
    ModalDriver fragment({[&] {
        auto* dialog = FindModalDialog<wxRichTextAdvancedFindExceptionDialog>();
        if (!dialog)
            return false;
        dialog->TransferDataFromWindow();
        wholeParagraph = dialog->GetException().m_wholeParagraph;
        text = dialog->GetException().m_text;
        // Cancelled on purpose, as only the starting values matter here. wholeParagraph is still
        // true from the first dialog, so finding it false below proves that this step set it.
        dialog->EndModal(wxID_CANCEL);
        return true;
    }});
    EXPECT_FALSE(AddFindPresetException(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Very"), nullptr,
                                        wxT("very"), wxString()));
    EXPECT_TRUE(fragment.Finished());
    EXPECT_FALSE(wholeParagraph);
    EXPECT_EQ("very", text);
    EXPECT_FALSE(AddFindPresetException(m_project.get(), wxT("Project"), wxT("Checks"), wxT("Very"), nullptr,
                                        wxString(), wxString()));
    EXPECT_EQ(1u, Checks().GetExceptions().GetCount());
}

TEST_F(FindPresetCommandsTest, AProjectWithoutLibrariesIsOfferedAnExceptionsLibrary)
{
    // Takes away the library that SetUp added, so Checks() must not be used in this test.
    m_project->GetProjectData().m_findPresetCollection = AdvancedFindPresetLibraryArray();
    PromptSettings& prompts = qbModule::GetPromptSettings();
    prompts.SetPrompt(wxT("PromptForExceptionPresetsCreation"), true);
    // The order matters: Yes creates the project's library, after which the question is no longer
    // asked, so it comes last. Cancel returns false and leaves the collection name empty; No
    // returns true with the passed "Global" and still 0 libraries; Yes gives "Project" and 1.
    const struct
    {
        int answer;
        bool chosen;
        wxString collection;
        size_t libraries;
    } cases[] = {
        {wxID_CANCEL, false, "", 0},
        {wxID_NO, true, "Global", 0},
        {wxID_YES, true, "Project", 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.answer);
        // Each case starts without a remembered library, so an earlier answer cannot decide it.
        wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(wxString(), wxString());
        wxString asked;
        ModalDriver driver({Answer(each.answer, &asked)});
        wxString collection;
        wxString library;
        EXPECT_EQ(each.chosen, m_project->ChooseExceptionLibrary(wxT("Global"), wxT("Default Presets"), collection,
                                                                 library));
        EXPECT_TRUE(asked.Contains(wxT("'Exceptions'"))) << asked;
        EXPECT_EQ(each.collection, collection);
        EXPECT_EQ(each.libraries, m_project->GetProjectData().m_findPresetCollection.GetCount());
    }
    EXPECT_EQ("Exceptions", m_project->GetProjectData().m_findPresetCollection[0]->GetName());
    // Once the project has its library the question is not asked again: it is the one taken.
    wxString collection;
    wxString library;
    wxRichTextAdvancedFindExceptionDialog::SetLastLibrary(wxString(), wxString());
    // Called with no driver in place, so it has to succeed without opening a box.
    EXPECT_TRUE(m_project->ChooseExceptionLibrary(wxT("Global"), wxT("Default Presets"), collection, library));
    EXPECT_EQ("Project", collection);
    EXPECT_EQ("Exceptions", library);
}

// The custom checking view's details panel: the chosen result's Exception button adds the exception
// through the same road, and the result leaves the list; with nothing chosen both buttons are grey.
TEST_F(FindPresetCommandsTest, TheInspectorsExceptionButtonAddsTheExceptionAndTakesTheResultAway)
{
    // The setting serves twice: it makes the view check with this library, and since the library
    // is already in it, adding the exception asks no second question.
    m_project->GetCurrentConfiguration()->SetString(wxT("Custom checking"), wxT("Project/Checks"));
    tsDocument* section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Rose");
    ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(section, true));
    wxRichTextCtrl* editor = Editor(section);
    ASSERT_NE(nullptr, editor);
    // The text holds "very" once, which is why exactly one result is expected below.
    editor->SetValue("A very warm rose.");
    m_frame->ToggleInspector();
    qbRichTextInspectorPalettePanel* inspector = m_frame->GetInspector();
    ASSERT_TRUE(inspector->SelectView("customchecking"));
    ASSERT_EQ(1u, inspector->GetItems().GetCount());
    auto* page = dynamic_cast<qbInspectorCustomTextCheckPanel*>(inspector->GetViewPage());
    ASSERT_NE(nullptr, page);
    inspector->SelectItem(0, false);
    inspector->UpdatePage();
    EXPECT_TRUE(page->GetExceptionButton()->IsEnabled());
    EXPECT_TRUE(page->GetPresetButton()->IsEnabled());

    ModalDriver add({[] {
        auto* dialog = FindModalDialog<wxRichTextAdvancedFindExceptionDialog>();
        if (!dialog)
            return false;
        dialog->EndModal(wxID_OK);
        return true;
    }});
    wxCommandEvent click(wxEVT_BUTTON, qbInspectorCustomTextCheckPanel::ID_EXCEPTION);
    click.SetEventObject(page->GetExceptionButton());
    // ProcessEvent handles the click before it returns, so the exception dialog has opened and
    // closed by the next line.
    page->GetExceptionButton()->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(add.Finished());
    ASSERT_EQ(1u, Checks().GetExceptions().GetCount());
    // The exception holds the whole paragraph and not just the found "very", as in the direct call
    // with a paragraph.
    EXPECT_EQ("A very warm rose.", Checks().GetExceptions()[0]->m_text);
    EXPECT_TRUE(inspector->GetItems().IsEmpty());
    EXPECT_FALSE(page->GetExceptionButton()->IsEnabled());
    EXPECT_FALSE(page->GetPresetButton()->IsEnabled());
    // Checked again, the paragraph is an exception now.
    inspector->RefreshItems(true);
    EXPECT_TRUE(inspector->GetItems().IsEmpty());
}

// Bulk exceptions from the build messages: each checked match with a place and a text becomes an
// exception of the chosen library, once; the same choice again adds nothing and records no step.
TEST_F(FindPresetCommandsTest, TheCheckedMatchesBecomeExceptionsOnceAsOneUndoStep)
{
    // The list is emptied first, so the dialog's count of 4 covers just the messages made here.
    ebEpubErrors& messages = m_project->GetBuildMessages();
    messages.Clear();
    const struct
    {
        int documentId;
        int position;
        const char* found;
    } made[] = {{5, 3, "very"}, {5, 40, "Very"}, {5, -1, "very"}, {6, 2, ""}};
    for (const auto& each : made) {
        ebEpubError message(ebEpubError::Warning, "match in document Rose.");
        message.SetSource(ebEpubError::SourceCustom);
        message.SetDocumentId(each.documentId);
        message.SetPosition(each.position);
        message.SetCustomText1(wxT("Very"));
        // The target text is what the new exceptions take as their text; the paragraph set on the
        // next line is not used for it.
        message.SetTargetText(each.found);
        message.SetCustomText2(wxT("A very warm rose."));
        messages.Add(message);
    }
    m_project->GetCurrentConfiguration()->SetString(wxT("Custom checking"), wxT("Project/Checks"));
    // Kept in a variable because the same visit to the dialog is made twice.
    const auto checkAllAndConfirm = [] {
        auto* dialog = FindModalDialog<wxRichTextAdvancedFindBulkExceptionDialog>();
        if (!dialog)
            return false;
        EXPECT_EQ("Add Exceptions", dialog->GetTitle());
        // The matches of a check, whatever level it reports at.
        EXPECT_EQ(4u, dialog->GetMessageCount());
        // Ticks all 4 rows, including the two that cannot be used, so it is the command and not
        // the selection that leaves those out.
        wxCommandEvent all(wxEVT_BUTTON, wxRichTextAdvancedFindBulkExceptionDialog::ID_BULK_EXCEPTION_CHECK_ALL);
        dialog->GetEventHandler()->ProcessEvent(all);
        dialog->TransferDataFromWindow();
        dialog->EndModal(wxID_OK);
        return true;
    };
    {
        // Each driver lives in its own block, so the first is gone before the second is made.
        ModalDriver driver({checkAllAndConfirm});
        EXPECT_TRUE(m_project->AddExceptionsFromMessages(wxT("Project"), wxT("Checks")));
        EXPECT_TRUE(driver.Finished());
    }
    // The match and its differently cased twin; the one without a place and the empty one are left.
    ASSERT_EQ(2u, Checks().GetExceptions().GetCount());
    EXPECT_EQ("very", Checks().GetExceptions()[0]->m_text);
    EXPECT_EQ("Very", Checks().GetExceptions()[1]->m_text);
    EXPECT_FALSE(Checks().GetExceptions()[0]->m_wholeParagraph);
    // Two exceptions but one step: a single Undo covers the whole batch.
    EXPECT_EQ(1u, UndoSteps());
    {
        ModalDriver driver({checkAllAndConfirm});
        // Still true although nothing is added: the result alone does not tell whether the library
        // changed, unlike AddFindPresetException, which returns false for a repeat.
        EXPECT_TRUE(m_project->AddExceptionsFromMessages(wxT("Project"), wxT("Checks")));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(2u, Checks().GetExceptions().GetCount());
    EXPECT_EQ(1u, UndoSteps());
}

} // namespace
} // namespace quobe::test
