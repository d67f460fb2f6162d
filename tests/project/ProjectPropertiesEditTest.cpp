// The project properties edit with the dialog played by the test: what the project hands the
// dialog, and what becomes of what the dialog hands back.

#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbProjectUndoScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using quobe::test::CallLog;

// Plays the dialog: records what it was given, lets the test edit the working record, and ends
// with OK or Cancel.
class PlayedDialog : public qbProjectAppServices
{
public:
    // Copies the record before edits runs, so given holds what the project passed in. The copy
    // shares the data pointer, which is why a test that inspects the working record does so inside
    // edits, while the call is still running. The edits are applied for OK and Cancel alike, so a
    // cancelled run really has changed data to drop. The chosen configuration goes back with OK
    // alone.
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        ++shown;
        given = edit;
        if (edits)
            edits(edit);
        if (ok)
            edit.chosenConfiguration = chosen;
        return ok;
    }

    bool ok = true;
    wxString chosen;
    std::function<void(qbProjectPropertiesEdit&)> edits;
    qbProjectPropertiesEdit given;
    int shown = 0;
};

struct Prompt
{
    wxString message;
    long style;
};
// Globals because the message hook takes a plain function, which cannot carry the fixture along.
// SetUp resets both, so prompts do not leak between tests.
std::vector<Prompt> g_prompts;
int g_answer = wxNO;

// The scripted answer is given when the style has yes or no buttons. A plain notice gets wxOK, so
// g_answer has no effect on it.
int RecordPrompt(const wxString& message, const wxString&, long style, wxWindow*)
{
    g_prompts.push_back({message, style});
    return (style & wxYES_NO) ? g_answer : wxOK;
}

class ProjectPropertiesEditTest : public quobe::test::InMemoryProjectTest
{
protected:
    // Leaves two configurations, Epub at index 0 and Kindle at index 1, with Epub current. The
    // modified flag and the call log are cleared last, because the steps before them may touch
    // both and the tests must see just what their own dialog run causes.
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_dialog);
        tsProjectManager::SetMessageFunction(&RecordPrompt);
        g_prompts.clear();
        g_answer = wxNO;
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", "two"));
        m_project.SetCurrentConfigurationIndex(0);
        m_project.SetModified(false);
        CallLog().clear();
    }
    // The dialog is a member of the fixture and is destroyed with it, so the installed pointer has
    // to be withdrawn here.
    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }

    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }
    wxCommandProcessor* Commands() { return m_project.GetCommandProcessor(); }
    bool Logged(const std::string& call) const
    {
        return std::find(CallLog().begin(), CallLog().end(), call) != CallLog().end();
    }
    // Edits Kindle, which is not the current configuration, so a test can tell a changed record
    // from a switched configuration. Its notes start out empty.
    void ChangeNotes()
    {
        m_dialog.edits = [](qbProjectPropertiesEdit& edit) {
            edit.data->m_configurations.GetItem(1)->SetString("Notes", "changed");
        };
    }
    // Flips the value instead of setting it, so that the same edits are a real change on a second
    // run too, which then restores the first value.
    void ToggleCompression()
    {
        m_dialog.edits = [](qbProjectPropertiesEdit& edit) {
            edit.data->m_compressProject = !edit.data->m_compressProject;
        };
    }

    PlayedDialog m_dialog;
};

TEST_F(ProjectPropertiesEditTest, TheDialogGetsACopyWithTheRequestedPageAndConfiguration)
{
    m_project.SetReadOnly(true);
    qbBuildConfiguration* kindle = Data().m_configurations.GetItem(1);
    m_dialog.ok = false;
    // A different address with equal content: the pages work on a copy of the project data, which
    // is what lets Cancel drop their changes.
    m_dialog.edits = [this](qbProjectPropertiesEdit& edit) {
        EXPECT_NE(&Data(), edit.data);
        EXPECT_TRUE(*edit.data == Data());
    };
    EXPECT_FALSE(m_project.ShowPropertiesDialog(nullptr, kindle, "Cover", "Custom checking"));
    EXPECT_EQ(1, m_dialog.shown);
    EXPECT_EQ(&m_project, m_dialog.given.project);
    EXPECT_TRUE(m_dialog.given.readOnly);
    EXPECT_EQ(kindle, m_dialog.given.configuration);
    EXPECT_EQ("Cover", m_dialog.given.page);
    EXPECT_EQ("Custom checking", m_dialog.given.option);
    m_project.SetReadOnly(false);
}

TEST_F(ProjectPropertiesEditTest, OkWithAChangeIsOneUndoableCommand)
{
    ChangeNotes();
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_EQ("changed", Data().m_configurations.GetItem(1)->GetString("Notes"));
    EXPECT_TRUE(m_project.IsModified());
    ASSERT_TRUE(Commands()->CanUndo());
    // However much the pages changed, a single command is recorded, so one Undo takes the whole
    // dialog run back.
    EXPECT_EQ(1u, Commands()->GetCommands().GetCount());
    Commands()->Undo();
    EXPECT_EQ("", Data().m_configurations.GetItem(1)->GetString("Notes"));
    EXPECT_TRUE(g_prompts.empty());
}

// Cancel drops whatever the pages changed, and whatever configuration they went to.
TEST_F(ProjectPropertiesEditTest, CancelChangesNothing)
{
    ChangeNotes();
    m_dialog.ok = false;
    m_dialog.chosen = "Kindle";
    EXPECT_FALSE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_EQ("", Data().m_configurations.GetItem(1)->GetString("Notes"));
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
    EXPECT_FALSE(Commands()->CanUndo());
    EXPECT_FALSE(m_project.IsModified());
}

TEST_F(ProjectPropertiesEditTest, ChoosingAnotherConfigurationAloneSwitchesWithoutACommand)
{
    m_dialog.chosen = "Kindle";
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    // Switching alone goes past the command processor: the index moves from 0 to 1, yet there is
    // nothing to undo and nothing to save.
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());
    EXPECT_FALSE(Commands()->CanUndo());
    EXPECT_FALSE(m_project.IsModified());
}

TEST_F(ProjectPropertiesEditTest, AChangeAndAnotherConfigurationAreUndoneTogether)
{
    ChangeNotes();
    m_dialog.chosen = "Kindle";
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());
    ASSERT_TRUE(Commands()->CanUndo());
    // With a change in the data the switch belongs to the command as well. This one Undo has to
    // bring the index from 1 back to 0 and empty the notes.
    Commands()->Undo();
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
    EXPECT_EQ("", Data().m_configurations.GetItem(1)->GetString("Notes"));
}

TEST_F(ProjectPropertiesEditTest, OkWithoutAnyChangeRecordsNothing)
{
    // Epub is already current, so choosing it counts as no switch.
    m_dialog.chosen = "Epub";
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_FALSE(Commands()->CanUndo());
    EXPECT_FALSE(m_project.IsModified());
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
}

// The compression of the file changes only when the project is written again.
TEST_F(ProjectPropertiesEditTest, ChangedCompressionOffersToResave)
{
    const bool before = Data().m_compressProject;
    // Any count other than 0 would do: it must stay 7 when the resave is declined and drop to 0
    // once the file is compacted.
    m_project.SetSavesSinceCompaction(7);
    ToggleCompression();

    g_answer = wxNO;
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("Resave the project to reflect the new compression setting?", g_prompts[0].message);
    EXPECT_TRUE(g_prompts[0].style & wxICON_QUESTION);
    // Declining the resave does not take the setting back; the project data keeps the new value
    // and the file is left as it is.
    EXPECT_NE(before, Data().m_compressProject);
    EXPECT_FALSE(Logged("storage.Compact"));
    EXPECT_EQ(7, m_project.GetSavesSinceCompaction());

    g_prompts.clear();
    g_answer = wxYES;
    // The same edits flip the setting a second time, so it ends where it began and the question
    // comes up again. Answered with yes, it is followed by the notice at index 1, which makes two
    // prompts.
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    ASSERT_EQ(2u, g_prompts.size());
    EXPECT_EQ("Project resaved and compacted.", g_prompts[1].message);
    EXPECT_EQ(before, Data().m_compressProject);
    EXPECT_TRUE(Logged("storage.SaveProject"));
    EXPECT_TRUE(Logged("storage.Compact"));
    EXPECT_EQ(0, m_project.GetSavesSinceCompaction());
}

TEST_F(ProjectPropertiesEditTest, CancelledCompressionChangeAsksNothing)
{
    ToggleCompression();
    m_dialog.ok = false;
    EXPECT_FALSE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_TRUE(g_prompts.empty());
}

TEST_F(ProjectPropertiesEditTest, ASecondEditWhileOneIsOpenIsRefused)
{
    // Starts as true, so the false expected below can come from nothing but the refused inner
    // call.
    bool inner = true;
    m_dialog.edits = [&](qbProjectPropertiesEdit&) {
        m_dialog.edits = nullptr;
        inner = m_project.ShowPropertiesDialog(nullptr, nullptr, "Configurations", wxEmptyString);
    };
    ASSERT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_FALSE(inner);
    // Still 1: the inner call was turned away before it reached the dialog.
    EXPECT_EQ(1, m_dialog.shown);
    ASSERT_EQ(1u, g_prompts.size());
    EXPECT_EQ("Sorry, this operation is currently unavailable.", g_prompts[0].message);
    EXPECT_TRUE(g_prompts[0].style & wxICON_INFORMATION);
    // Once it is closed the next edit opens.
    EXPECT_TRUE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_EQ(2, m_dialog.shown);
}

TEST_F(ProjectPropertiesEditTest, TheFrameworkCommandShowsTheCurrentConfigurationOnTheLastPage)
{
    m_project.SetCurrentConfigurationIndex(1);
    m_dialog.ok = false;
    // True even though the dialog ends with Cancel, so this result does not tell whether anything
    // was changed.
    EXPECT_TRUE(m_project.ShowProjectInfo(nullptr));
    EXPECT_EQ(Data().m_configurations.GetItem(1), m_dialog.given.configuration);
    EXPECT_EQ("", m_dialog.given.page);
    EXPECT_EQ("", m_dialog.given.option);
}

TEST_F(ProjectPropertiesEditTest, WithoutTheDialogNothingIsEdited)
{
    qbProjectAppServices::Install(nullptr);
    EXPECT_FALSE(m_project.ShowPropertiesDialog(nullptr, nullptr, wxEmptyString, wxEmptyString));
    EXPECT_FALSE(Commands()->CanUndo());
}

} // namespace
