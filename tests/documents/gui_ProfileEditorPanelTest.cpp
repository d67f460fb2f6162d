// The speech profiles of a project in the profile editor: the configuration's mark, the commands
// on the list, edits in the property grid, and the undo steps each of them records.
#include "project/InMemoryProject.h"

#include "documents/qbProfileEditorPanel.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/wxNewProfileDialog.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include <deque>

using quobe::test::WaitFor;

namespace {

// One scripted reply to a prompt. With ok false it stands for a cancelled dialog, and what it
// filled in should be ignored.
struct Answer
{
    bool ok;
    const char* name;
    const char* description;
};

// Runs the panel on a project in memory. Prompts and messages go through replaceable functions, so
// the tests queue their answers in m_answers and read the messages from m_messages without a
// dialog opening.
class ProfileEditorPanelTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        wxProfileEditorPanel::SetNamePrompt([this](wxWindow*, const wxString&, wxString& name, wxString& description) {
            // With no answer queued the prompt counts as cancelled, so an unexpected prompt cannot
            // block the test.
            if (m_answers.empty())
                return false;
            // Taken as a copy, since pop_front destroys the element.
            const Answer answer = m_answers.front();
            m_answers.pop_front();
            name = answer.name;
            description = answer.description;
            return answer.ok;
        });
        wxProfileEditorPanel::SetNewProfilePrompt([this](wxWindow*, wxNewProfileData& data) {
            if (m_answers.empty())
                return false;
            const Answer answer = m_answers.front();
            m_answers.pop_front();
            data.m_name = answer.name;
            data.m_description = answer.description;
            // Keeps the names the panel passed along as already in use, for a test to check.
            m_offeredNames = data.m_profileNames;
            return answer.ok;
        });
        wxProfileEditorPanel::SetMessage([this](wxWindow*, const wxString& message) { m_messages.Add(message); });
        // The mark in the list depends on the current configuration, so one has to exist before
        // the panel gets its profiles.
        m_project.GetProjectData().m_configurations.AddDefaultConfiguration();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Profiles", wxDefaultPosition, wxSize(400, 600));
        m_panel = new qbProfileEditorPanel(m_frame, 26116);
        m_frame->Show();
        // The panel works on the project's own list, not on a copy, so the tests can check the
        // project directly.
        m_panel->SetProfiles(&Profiles());
    }
    void TearDown() override
    {
        // These functions are static and hold a pointer to this fixture, so they are removed
        // before it goes away.
        wxProfileEditorPanel::SetNamePrompt(nullptr);
        wxProfileEditorPanel::SetNewProfilePrompt(nullptr);
        wxProfileEditorPanel::SetMessage(nullptr);
        m_frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    qbSpeechProfiles& Profiles() { return m_project.GetProjectData().m_speechProfiles; }
    wxCommandProcessor& Processor() { return *m_project.GetCommandProcessor(); }
    // Without a current command, as when everything has been undone, the name is empty.
    wxString LastCommandName() { return Processor().GetCurrentCommand() ? Processor().GetCurrentCommand()->GetName() : wxString(); }
    // The processor keeps undone commands until a new one is stored, so undoing does not lower
    // this number.
    size_t CommandCount() { return Processor().GetCommands().GetCount(); }

    wxArrayString Labels() const
    {
        wxArrayString labels;
        for (unsigned i = 0; i < m_panel->GetProfileListBox()->GetCount(); ++i)
            labels.Add(m_panel->GetProfileListBox()->GetString(i));
        return labels;
    }

    // Setting the selection in code sends no event, so the panel has to be told of the row
    // separately.
    void Select(int row)
    {
        m_panel->GetProfileListBox()->SetSelection(row);
        m_panel->SelectProfile(row, false);
    }

    std::deque<Answer> m_answers;
    wxArrayString m_messages;
    wxArrayString m_offeredNames;
    wxFrame* m_frame = nullptr;
    qbProfileEditorPanel* m_panel = nullptr;
};

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

} // namespace

TEST_F(ProfileEditorPanelTest, TheConfigurationsProfileIsMarkedAndADoubleClickMovesTheMark)
{
    // The star belongs to the label alone; the profile's name and the one stored in the
    // configuration do not have it.
    EXPECT_EQ(Strings({"Default Speech Profile *"}), Labels());
    m_answers.push_back({true, "Narrator", "Slow."});
    m_panel->AddProfile();
    EXPECT_EQ(Strings({"Default Speech Profile *", "Narrator"}), Labels());
    // Counted after the add, so that the comparisons below measure only the moving of the mark.
    const size_t before = CommandCount();

    m_panel->UseProfileForConfiguration(1);
    EXPECT_EQ(Strings({"Default Speech Profile", "Narrator *"}), Labels());
    EXPECT_EQ("Narrator", m_project.GetCurrentConfiguration()->GetSpeechProfile());
    EXPECT_EQ(before + 1, CommandCount());
    // The step bears the configurations' name because the choice of profile is stored there and
    // the profiles themselves do not change.
    EXPECT_EQ("Configurations", LastCommandName());

    // The profile already in use records nothing.
    m_panel->UseProfileForConfiguration(1);
    EXPECT_EQ(before + 1, CommandCount());

    ASSERT_TRUE(Processor().Undo());
    // The undo went past the panel, so the labels have to be rebuilt from the project.
    m_panel->RefreshProfileList(nullptr);
    EXPECT_EQ("Default Speech Profile", m_project.GetCurrentConfiguration()->GetSpeechProfile());
    EXPECT_EQ(Strings({"Default Speech Profile *", "Narrator"}), Labels());
}

TEST_F(ProfileEditorPanelTest, EachChangeToTheListIsOneUndoStepAndDuplicateNamesAreRefused)
{
    m_answers.push_back({true, "Narrator", "Slow."});
    m_panel->AddProfile();
    ASSERT_EQ(2u, Profiles().GetCount());
    EXPECT_EQ("Slow.", Profiles().GetProfile(1)->GetDescription());
    EXPECT_EQ(29u, Profiles().GetProfile(1)->GetProperties().GetCount());
    EXPECT_EQ("Speech Profiles", LastCommandName());
    EXPECT_TRUE(m_project.IsModified());

    // A name in use is refused with the message and adds nothing.
    m_answers.push_back({true, "Narrator", ""});
    // Taken before the refused add, this number is also the base for the three steps counted
    // further down.
    const size_t count = CommandCount();
    m_panel->AddProfile();
    // The names are offered plain, without the star of the configuration's profile.
    EXPECT_EQ(Strings({"Default Speech Profile", "Narrator"}), m_offeredNames);
    EXPECT_EQ(Strings({"Sorry, this name has already been used."}), m_messages);
    EXPECT_EQ(2u, Profiles().GetCount());
    EXPECT_EQ(count, CommandCount());

    Select(1);
    m_answers.push_back({true, "Storyteller", "Slow."});
    m_panel->RenameProfile();
    EXPECT_EQ("Storyteller", Profiles().GetProfile(1)->GetName());
    // Moves the selected profile one row up. The star stays with the default profile, which is now
    // in row 1.
    m_panel->MoveProfile(-1);
    EXPECT_EQ("Storyteller", Profiles().GetProfile(0)->GetName());
    EXPECT_EQ(Strings({"Storyteller", "Default Speech Profile *"}), Labels());
    Select(0);
    m_panel->DeleteProfile();
    EXPECT_EQ(Strings({"Default Speech Profile *"}), Labels());
    // Rename, move and delete are one step each; the refused add recorded none.
    EXPECT_EQ(count + 3, CommandCount());

    // The last profile stays.
    Select(0);
    m_panel->DeleteProfile();
    EXPECT_EQ(1u, Profiles().GetCount());

    // The two undos take back the delete and then the move. Had the refused delete recorded a
    // step, the first undo would have been spent on it and the order below would be wrong.
    ASSERT_TRUE(Processor().Undo());
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ("Default Speech Profile", Profiles().GetProfile(0)->GetName());
    EXPECT_EQ("Storyteller", Profiles().GetProfile(1)->GetName());
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ("Narrator", Profiles().GetProfile(1)->GetName());
    // Undo restores the list's contents, but the list must still belong to this project.
    EXPECT_EQ(&m_project, Profiles().GetOwner());

    // The panel catches up with undo steps taken elsewhere when it is idle.
    wxIdleEvent idle;
    // The idle event is sent by hand, so the test need not wait for the event loop.
    m_panel->GetEventHandler()->ProcessEvent(idle);
    EXPECT_EQ(Strings({"Default Speech Profile *", "Narrator"}), Labels());
    // Undoing the add while the panel shows the added profile: the panel lets go of it.
    Select(1);
    // Rename, move and delete are undone already, so this step removes the profile that the panel
    // is showing.
    ASSERT_TRUE(Processor().Undo());
    ASSERT_EQ(1u, Profiles().GetCount());
    m_panel->GetEventHandler()->ProcessEvent(idle);
    // Either no profile is current or one that is still in the list; a pointer to the removed
    // profile would be left dangling.
    EXPECT_TRUE(m_panel->GetCurrentProfile() == nullptr || Profiles().Contains(m_panel->GetCurrentProfile()));
    EXPECT_EQ(Strings({"Default Speech Profile *"}), Labels());
}

TEST_F(ProfileEditorPanelTest, AValueChangedInTheGridIsStoredAndUndoneAsSpeechProfiles)
{
    wxPropertyGrid* grid = m_panel->GetPropertyEditor()->GetPropertyGrid();
    wxPGProperty* row = nullptr;
    // The row is found by its label, so the test does not depend on its position in the grid.
    for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == "Speech speed")
            row = *it;
    ASSERT_NE(nullptr, row);
    const size_t before = CommandCount();
    // Changes the value as a user would, with the grid's change events, which a plain
    // SetPropertyValue would not send.
    grid->ChangePropertyValue(row, wxVariant(wxString("75%")));
    // Runs what the change left in the event queue before the results are read.
    wxTheApp->ProcessPendingEvents();
    // The grid's text "75%" is stored as the number 75.
    EXPECT_EQ(75, Profiles().GetSpeed(*Profiles().GetProfile(0)));
    EXPECT_EQ(before + 1, CommandCount());
    EXPECT_EQ("Speech Profiles", LastCommandName());
    EXPECT_TRUE(m_project.IsModified());
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(-1, Profiles().GetSpeed(*Profiles().GetProfile(0)));
}

// A profile based on another starts as its copy under the new name, keeping the base's description
// when none was given; a base that no longer exists leaves the list's defaults.
TEST_F(ProfileEditorPanelTest, ANewProfileBasedOnAnotherCopiesItsValues)
{
    const int defaultPitch = Profiles().GetPitch(*Profiles().GetProfile(0));
    // If the default were 30 as well, a copied pitch could not be told from a default one.
    ASSERT_NE(30, defaultPitch);
    // Set on the profile directly and not through the panel, as only the values to be copied
    // matter here.
    Profiles().SetPitch(*Profiles().GetProfile(0), 30);
    Profiles().GetProfile(0)->SetDescription(wxT("The usual voice."));
    // The base is the first profile with pitch 30. "Copy" takes its pitch and description, "Second
    // copy" keeps its own description, and "Orphan" names a base that does not exist, so it gets
    // the default pitch and no description.
    const struct
    {
        const char* name;
        const char* description;
        const char* base;
        int pitch;
        const char* descriptionAfter;
    } cases[] = {
        {"Copy", "", "Default Speech Profile", 30, "The usual voice."},
        {"Second copy", "Own words.", "Default Speech Profile", 30, "Own words."},
        {"Orphan", "", "Gone", defaultPitch, ""},
    };
    for (const auto& each : cases) {
        // Replaces the fixture's prompt, since these answers also need a base profile. The two
        // flags ask for the base's values instead of the format's defaults.
        wxProfileEditorPanel::SetNewProfilePrompt([&](wxWindow*, wxNewProfileData& data) {
            data.m_name = each.name;
            data.m_description = each.description;
            data.m_baseProfile = each.base;
            data.m_useBaseProfile = true;
            data.m_useFormatDefaults = false;
            return true;
        });
        m_panel->AddProfile();
        wxProfileDocument* added = Profiles().FindProfile(each.name);
        ASSERT_NE(nullptr, added) << each.name;
        EXPECT_EQ(each.pitch, Profiles().GetPitch(*added)) << each.name;
        EXPECT_EQ(wxString(each.descriptionAfter), added->GetDescription()) << each.name;
        // The added profile becomes the current one, so that the panel shows it for editing.
        EXPECT_EQ(added, m_panel->GetCurrentProfile());
    }
    EXPECT_EQ(Strings({"Default Speech Profile *", "Copy", "Second copy", "Orphan"}), Labels());
}

// Renaming to another profile's name is refused once, with the message, and changes nothing; an
// empty name changes nothing either.
TEST_F(ProfileEditorPanelTest, RenamingToATakenOrEmptyNameChangesNothing)
{
    m_answers.push_back({true, "Narrator", "Slow."});
    m_panel->AddProfile();
    Select(1);
    // Counted after the add, so any step recorded by a rename would show.
    const size_t count = CommandCount();
    m_answers.push_back({true, "Default Speech Profile", "Fast."});
    m_answers.push_back({true, "", "Fast."});
    m_panel->RenameProfile();
    m_panel->RenameProfile();
    // One message for two attempts: the taken name is reported, the empty one is dropped silently.
    EXPECT_EQ(Strings({"Sorry, this name has already been used."}), m_messages);
    EXPECT_EQ("Narrator", Profiles().GetProfile(1)->GetName());
    EXPECT_EQ("Slow.", Profiles().GetProfile(1)->GetDescription());
    EXPECT_EQ(count, CommandCount());
    // Both answers are used up, one for each rename.
    EXPECT_TRUE(m_answers.empty());
}

TEST_F(ProfileEditorPanelTest, ProfilesAreSavedToAFileAndLoadedBackByName)
{
    quobe::test::TempDir dir;
    m_answers.push_back({true, "Narrator", ""});
    m_panel->AddProfile();
    // 30 goes into the file and 90 is set after saving, so a pitch of 30 at the end can only have
    // come from the file.
    Profiles().SetPitch(*Profiles().GetProfile(1), 30);
    const wxString path = dir.File("voices.profiles");
    ASSERT_TRUE(m_panel->SaveProfiles(path));

    Profiles().SetPitch(*Profiles().GetProfile(1), 90);
    Select(0);
    // Removes the default profile, so that loading has to restore the number of profiles as well
    // as the pitch.
    m_panel->DeleteProfile();
    m_panel->LoadProfiles(path);
    ASSERT_EQ(2u, Profiles().GetCount());
    EXPECT_EQ(30, Profiles().GetPitch(*Profiles().FindProfile("Narrator")));
    // Loading is recorded as a change to the profiles, like the edits in the list.
    EXPECT_EQ("Speech Profiles", LastCommandName());

    m_panel->LoadProfiles(dir.File("missing.profiles"));
    // The single message comes from the missing file, so the save and the first load reported
    // nothing.
    ASSERT_EQ(1u, m_messages.GetCount());
    EXPECT_TRUE(m_messages[0].StartsWith("Sorry,"));
    EXPECT_NE(wxNOT_FOUND, m_messages[0].Find("missing.profiles"));
}

TEST_F(ProfileEditorPanelTest, TheCompactMenuHoldsEveryCommand)
{
    // The menu belongs to the caller and is attached to no window, so it has to be deleted here.
    std::unique_ptr<wxMenu> menu(m_panel->CreateCommandMenu());
    wxArrayString labels;
    // Separators are written as "-" so that the grouping is checked too. The labels keep their
    // ampersands, which mark the access keys.
    for (wxMenuItem* item : menu->GetMenuItems())
        labels.Add(item->IsSeparator() ? wxString("-") : item->GetItemLabel());
    EXPECT_EQ(Strings({"&Add", "&Edit", "&Delete", "-", "&Load", "&Save", "-", "Move &Up", "Move D&own"}), labels);
}
