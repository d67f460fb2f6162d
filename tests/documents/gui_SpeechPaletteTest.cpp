// The Speech page of the editor palette: the profile list it shows follows the project of the
// followed view, and reading takes the configuration's profile laid over the speech preferences.
#include "project/InMemoryProject.h"

#include "documents/qbLexiconDocument.h"
#include "documents/qbProfileEditorPanel.h"
#include "documents/qbSpeechPalette.h"
#include "framework/tsDocument.h"
#include "framework/tsRootDocument.h"
#include "framework/tsView.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSpeechProfiles.h"
#include "richtextutils/ReadingAloud.h"
#include "richtextutils/wxProfileDocuments.h"
#include "speech/wxTextToSpeech.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>

using quobe::test::WaitFor;

namespace {

// Only its document matters to the page.
class DocumentView : public tsView
{
public:
    bool Activate() override { return true; }
    bool CreateWindow(wxWindow*) override { return true; }
    bool DestroyWindow() override { return true; }
    bool SetFocus() override { return true; }
    bool ResetContent() override { return true; }
};

class SpeechPaletteTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        m_project.GetProjectData().m_configurations.AddDefaultConfiguration();
        m_document = Add<qbLexiconDocument>(m_project.GetProjectRoot(), wxT("Names"));
        m_view.SetDocument(m_document);
        m_preferences.m_speed = 40;
        m_preferences.m_volume = 60;
        m_preferences.m_pitch = 45;
        SetReadingAloudObjects(nullptr, nullptr, &m_preferences);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Speech", wxDefaultPosition, wxSize(400, 600));
        m_palette = new qbSpeechPalettePanel(m_frame);
        m_frame->Show();
    }
    void TearDown() override
    {
        SetReadingAloudObjects(nullptr, nullptr, nullptr);
        m_view.SetDocument(nullptr);
        m_frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    qbSpeechProfiles& Profiles() { return m_project.GetProjectData().m_speechProfiles; }
    qbProfileEditorPanel* Editor() { return m_palette->GetControls()->GetProfileEditor(); }

    void Follow(tsView* view, int reason)
    {
        m_palette->SetFollowedView(view);
        m_palette->UpdateProfiles(view, reason);
    }

    // A profile added to the project's list, with the speed given (-1 for "(auto)").
    wxProfileDocument* AddProfile(const wxString& name, int speed)
    {
        wxProfileDocument profile;
        profile.SetName(name);
        Profiles().InitialiseProfile(&profile);
        Profiles().SetSpeed(profile, speed);
        return Profiles().AddProfile(profile);
    }

    tsDocument* m_document = nullptr;
    DocumentView m_view;
    wxTTSSpeechSettings m_preferences;
    wxFrame* m_frame = nullptr;
    qbSpeechPalettePanel* m_palette = nullptr;
};

} // namespace

TEST_F(SpeechPaletteTest, TheProfilesTabShowsTheFollowedProjectsProfilesAndEmptiesWithoutAView)
{
    EXPECT_EQ(nullptr, Editor()->GetProfiles());
    Follow(&m_view, qbSpeechPalettePanel::UpdateViewChanged);
    EXPECT_EQ(&Profiles(), Editor()->GetProfiles());
    ASSERT_EQ(1u, Editor()->GetProfileListBox()->GetCount());
    EXPECT_EQ("Default Speech Profile *", Editor()->GetProfileListBox()->GetString(0));

    Follow(nullptr, qbSpeechPalettePanel::UpdateReset);
    EXPECT_EQ(nullptr, Editor()->GetProfiles());
    EXPECT_EQ(0u, Editor()->GetProfileListBox()->GetCount());
}

TEST_F(SpeechPaletteTest, TheConfigurationsProfileIsTheOneSelected)
{
    AddProfile(wxT("Narrator"), 80);
    m_project.GetCurrentConfiguration()->SetSpeechProfile(wxT("Narrator"));
    Follow(&m_view, qbSpeechPalettePanel::UpdateViewChanged);
    ASSERT_NE(nullptr, Editor()->GetCurrentProfile());
    EXPECT_EQ("Narrator", Editor()->GetCurrentProfile()->GetName());
    EXPECT_EQ(1, Editor()->GetProfileListBox()->GetSelection());

    // A second view of the same project leaves the list and its selection as the writer left it.
    Editor()->SelectProfile(0, false);
    DocumentView other;
    other.SetDocument(m_document);
    Follow(&other, qbSpeechPalettePanel::UpdateViewChanged);
    EXPECT_EQ("Default Speech Profile", Editor()->GetCurrentProfile()->GetName());
    // A new configuration choice binds the list again, at that configuration's profile.
    Follow(&other, qbSpeechPalettePanel::UpdateConfigurationChanged);
    EXPECT_EQ("Narrator", Editor()->GetCurrentProfile()->GetName());
    other.SetDocument(nullptr);
}

TEST_F(SpeechPaletteTest, ReadingTakesTheConfigurationsProfileOverThePreferences)
{
    AddProfile(wxT("Narrator"), 80);
    const struct
    {
        const char* configured;
        int defaultSpeed;
        int expectedSpeed;
    } cases[] = {
        // "(auto)" keeps the preference.
        {"Default Speech Profile", -1, 40},
        {"Default Speech Profile", 65, 65},
        {"Narrator", 65, 80},
        // An unknown name falls back to the first profile.
        {"Gone", 70, 70},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.configured);
        Profiles().SetSpeed(*Profiles().GetProfile(0), each.defaultSpeed);
        m_project.GetCurrentConfiguration()->SetSpeechProfile(each.configured);
        wxTTSSpeechSettings settings;
        ASSERT_TRUE(qbSpeechPalettePanel::GetProfileSpeechSettings(m_project, settings));
        EXPECT_EQ(each.expectedSpeed, settings.m_speed);
        EXPECT_EQ(60, settings.m_volume);
        EXPECT_EQ(45, settings.m_pitch);
    }
}

TEST_F(SpeechPaletteTest, WithoutAProfileReadingKeepsThePreferences)
{
    Profiles().Clear();
    wxTTSSpeechSettings settings;
    settings.m_speed = 12;
    EXPECT_FALSE(qbSpeechPalettePanel::GetProfileSpeechSettings(m_project, settings));
    EXPECT_EQ(12, settings.m_speed);
}
