// The speech settings panel and its dialog over a facade of two made-up engines: which engine the
// record takes, how voices and variants are shown and handed back, switching engines, Test, Reset,
// and what stays applied after Cancel.
#include "speech/wxTTSSpeechSettingsPanel.h"

#include "speech/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

class FakeEngine : public wxTTSHandler
{
public:
    FakeEngine(const wxString& name, wxArrayString voices, wxArrayString variants, bool starts = true)
        : wxTTSHandler(name, name), m_voices(std::move(voices)), m_variants(std::move(variants)), m_starts(starts)
    {
        SetDescription(name + " speaks.");
    }
    bool Init() override { return m_starts; }
    bool Speak(const wxString& text, int flags) override
    {
        m_spoken.Add(text);
        m_flags = flags;
        m_substitutionsOffWhileSpeaking = HasProperty("No pronunciation substitutions") &&
                                          GetPropertyBool("No pronunciation substitutions");
        return m_speaks;
    }
    bool SpeakFile(const wxString&, int, const wxString&) override { return true; }
    bool IsSpeaking() const override { return false; }
    bool Stop() override { return true; }
    bool HasCapability(int id) const override
    {
        return id == wxTTS_CAP_VOICES || id == wxTTS_CAP_SPEED || id == wxTTS_CAP_VOLUME ||
               (id == wxTTS_CAP_VOICE_VARIANTS && !m_variants.empty());
    }
    wxString GetDefaultVoice() const override { return m_defaultVoice; }
    wxArrayString GetAvailableVoices() const override { return m_voices; }
    wxArrayString GetVoiceVariants() const override { return m_variants; }
    wxString GetDefaultVoiceVariant() const override { return m_variants.empty() ? wxString() : m_variants[0]; }
    int GetMinSpeed() const override { return 0; }
    int GetMaxSpeed() const override { return 200; }
    int GetDefaultSpeed() const override { return 160; }
    int GetMinVolume() const override { return 0; }
    int GetMaxVolume() const override { return 100; }
    int GetMinPitch() const override { return 0; }
    int GetMaxPitch() const override { return 100; }

    wxArrayString m_voices;
    wxArrayString m_variants;
    wxString m_defaultVoice;
    bool m_starts;
    bool m_speaks = true;
    wxArrayString m_spoken;
    int m_flags = 0;
    bool m_substitutionsOffWhileSpeaking = false;
};

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString result;
    for (const char* item : items)
        result.Add(item);
    return result;
}

class SpeechSettingsPanelTest : public ::testing::Test
{
protected:
    SpeechSettingsPanelTest()
    {
        m_first = new FakeEngine("Alpha", Strings({"Anna", "Bert"}), Strings({"f1", "m2"}));
        m_second = new FakeEngine("Beta", Strings({"Carl"}), wxArrayString());
        m_second->m_defaultVoice = "Carl";
        m_first->SetProperty("Web site", wxString("https://alpha.example/"));
        m_facade.AddHandler(m_first);
        m_facade.AddHandler(m_second);
        m_facade.AddHandler(new FakeEngine("Broken", wxArrayString(), wxArrayString(), false));
        m_facade.SetTransformer(&m_pronunciations);
        m_facade.SetEngine("Alpha");
        m_record.m_facade = &m_facade;
        m_record.m_engineName = "Alpha";
        m_dialog = new wxTTSSpeechSettingsDialog(m_record, nullptr);
        m_panel = m_dialog->GetPanel();
    }
    ~SpeechSettingsPanelTest() override { m_dialog->Destroy(); }

    template <class T> T* Control(int id) { return wxDynamicCast(m_panel->FindWindow(id), T); }
    wxChoice* Engines() { return Control<wxChoice>(wxTTSSpeechSettingsPanel::ID_ENGINE); }
    wxComboBox* Voices() { return Control<wxComboBox>(wxTTSSpeechSettingsPanel::ID_VOICE); }
    wxComboBox* Variants() { return Control<wxComboBox>(wxTTSSpeechSettingsPanel::ID_VOICE_VARIANT); }
    wxSpinCtrl* Speed() { return Control<wxSpinCtrl>(wxTTSSpeechSettingsPanel::ID_SPEED); }
    wxTextCtrl* TestText() { return Control<wxTextCtrl>(wxTTSSpeechSettingsPanel::ID_TEST_TEXT); }

    void ChooseEngine(const wxString& name)
    {
        Engines()->SetStringSelection(name);
        wxCommandEvent chosen(wxEVT_CHOICE, wxTTSSpeechSettingsPanel::ID_ENGINE);
        chosen.SetEventObject(Engines());
        chosen.SetString(name);
        Engines()->GetEventHandler()->ProcessEvent(chosen);
    }

    wxTextToSpeech m_facade;
    wxTTSTransformer m_pronunciations;
    FakeEngine* m_first;
    FakeEngine* m_second;
    wxTTSSpeechSettings m_record;
    wxTTSSpeechSettingsDialog* m_dialog;
    wxTTSSpeechSettingsPanel* m_panel;
};

} // namespace

// A record's engine that is empty, unknown or only alike in case becomes the first engine; one
// that is known is kept; with no facade the list stays empty and the record as it was.
TEST_F(SpeechSettingsPanelTest, TheRecordTakesAKnownEngineOrTheFirst)
{
    const struct
    {
        const char* stored;
        const char* taken;
    } cases[] = {{"", "Alpha"}, {"Nothing", "Alpha"}, {"beta", "Alpha"}, {"Beta", "Beta"}};
    for (const auto& item : cases) {
        wxTTSSpeechSettings record = m_record;
        record.m_engineName = item.stored;
        m_panel->UpdateEngineList(record);
        EXPECT_EQ(item.taken, record.m_engineName) << item.stored;
        EXPECT_EQ(item.taken, Engines()->GetStringSelection()) << item.stored;
        EXPECT_EQ(3u, Engines()->GetCount());
    }
    wxTTSSpeechSettings alone;
    alone.m_engineName = "Gone";
    m_panel->UpdateEngineList(alone);
    EXPECT_EQ("Gone", alone.m_engineName);
    EXPECT_EQ(0u, Engines()->GetCount());
}

// The engine's voice found in another case selects the list's entry; a voice the engine does not
// list gives way to its default voice, or stands as it is without one.
TEST_F(SpeechSettingsPanelTest, TheEnginesVoiceIsShownAsTheListHasIt)
{
    m_facade.SetVoice("bert");
    ASSERT_TRUE(m_panel->TransferDataToWindow());
    EXPECT_EQ(1, Voices()->GetSelection());
    EXPECT_EQ("Bert", Voices()->GetValue());
    EXPECT_EQ("Alpha speaks.", Control<wxTextCtrl>(wxTTSSpeechSettingsPanel::ID_DESCRIPTION)->GetValue());
    auto* site = Control<wxHyperlinkCtrl>(wxTTSSpeechSettingsPanel::ID_WEB_SITE);
    EXPECT_TRUE(site->IsShown());
    EXPECT_EQ("https://alpha.example/", site->GetURL());

    m_facade.SetVoice("Zoe");
    m_panel->TransferDataToWindow();
    EXPECT_EQ("Zoe", Voices()->GetValue());

    ChooseEngine("Beta");
    m_facade.SetVoice("Zoe");
    m_panel->TransferDataToWindow();
    EXPECT_EQ("Carl", Voices()->GetValue());
    EXPECT_FALSE(site->IsShown());
}

// Variants are handed back by their place in the engine's list; an engine without variants leaves
// the box empty and accepting clears the variant in the engine and the record.
TEST_F(SpeechSettingsPanelTest, VariantsGoBackAsTheEngineNamesThem)
{
    m_facade.SetVoiceVariant("m2");
    m_panel->TransferDataToWindow();
    EXPECT_EQ(1, Variants()->GetSelection());
    Variants()->SetSelection(0);
    Voices()->SetValue("Anna");
    Speed()->SetValue(25);
    ASSERT_TRUE(m_panel->TransferDataFromWindow());
    EXPECT_EQ("f1", m_facade.GetVoiceVariant());
    EXPECT_EQ("f1", m_panel->GetSettings().m_voiceVariant);
    EXPECT_EQ("Anna", m_facade.GetVoice());
    EXPECT_EQ("Anna", m_panel->GetSettings().m_voice);
    EXPECT_EQ(25, m_panel->GetSettings().m_speed);
    EXPECT_EQ(50, m_first->GetSpeed(wxTTS_UNIT_VALUE));

    ChooseEngine("Beta");
    EXPECT_EQ(0u, Variants()->GetCount());
    ASSERT_TRUE(m_panel->TransferDataFromWindow());
    EXPECT_EQ("", m_second->GetVoiceVariant());
    EXPECT_EQ("", m_panel->GetSettings().m_voiceVariant);
}

// Choosing another engine first gives the engine being left what the controls show; an engine that
// does not start is refused and the choice goes back.
TEST_F(SpeechSettingsPanelTest, SwitchingEnginesKeepsWhatWasSetAndRefusesOneThatFails)
{
    m_panel->TransferDataToWindow();
    Speed()->SetValue(75);
    ChooseEngine("Beta");
    EXPECT_EQ(150, m_first->GetSpeed(wxTTS_UNIT_VALUE));
    EXPECT_EQ("Beta", m_facade.GetEngineName());
    EXPECT_EQ("Beta", m_panel->GetSettings().m_engineName);
    // The engine chosen has no voice set yet: the box chooses none for it.
    EXPECT_EQ("", Voices()->GetValue());
    EXPECT_EQ(Strings({"Carl"}), Voices()->GetStrings());

    wxLogNull quiet;
    ChooseEngine("Broken");
    EXPECT_EQ("Beta", m_facade.GetEngineName());
    EXPECT_EQ("Beta", Engines()->GetStringSelection());
    EXPECT_EQ("Beta", m_panel->GetSettings().m_engineName);
}

// Test speaks the field's text asynchronously with the substitutions on, and puts the engine's
// setting back afterwards; Reset gives the engine's defaults and its own test text.
TEST_F(SpeechSettingsPanelTest, TestSpeaksWithSubstitutionsAndResetGivesTheDefaults)
{
    m_facade.SetProperty("No pronunciation substitutions", true);
    m_panel->TransferDataToWindow();
    TestText()->SetValue("Hello there.");
    m_panel->TestSpeech();
    EXPECT_EQ(Strings({"Hello there."}), m_first->m_spoken);
    EXPECT_EQ(wxTTS_FLAG_ASYNC, m_first->m_flags);
    EXPECT_FALSE(m_first->m_substitutionsOffWhileSpeaking);
    EXPECT_TRUE(m_facade.GetPropertyBool("No pronunciation substitutions"));

    Speed()->SetValue(5);
    Voices()->SetValue("Bert");
    m_panel->ResetSpeechSettings();
    EXPECT_EQ(80, Speed()->GetValue());
    EXPECT_EQ(80, m_panel->GetSettings().m_speed);
    EXPECT_EQ("Testing the text to speech settings.", TestText()->GetValue());
    EXPECT_EQ("Alpha", m_facade.GetEngineName());
    EXPECT_EQ("f1", m_facade.GetVoiceVariant());
}

// Without a facade nothing can be applied: the transfers answer false (the dialog's OK stays) and
// the engine-bound controls are disabled.
TEST_F(SpeechSettingsPanelTest, WithoutAnEngineTheTransfersRefuse)
{
    wxTTSSpeechSettings alone;
    alone.m_speed = 30;
    m_panel->SetSettings(alone);
    EXPECT_FALSE(m_panel->TransferDataToWindow());
    EXPECT_EQ(30, Speed()->GetValue());
    Speed()->SetValue(40);
    EXPECT_FALSE(m_panel->TransferDataFromWindow());
    EXPECT_EQ(40, m_panel->GetSettings().m_speed);
    m_panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(Speed()->IsEnabled());
    EXPECT_FALSE(Control<wxButton>(wxTTSSpeechSettingsPanel::ID_PROPERTIES)->IsEnabled());
    EXPECT_TRUE(Control<wxButton>(wxTTSSpeechSettingsPanel::ID_TEST)->IsEnabled());
}

// Cancel keeps the caller's record, while what was applied to the engine stays applied.
TEST_F(SpeechSettingsPanelTest, CancelKeepsTheRecordAndWhatWasApplied)
{
    m_dialog->CallAfter([this] {
        m_panel->TransferDataToWindow();
        Speed()->SetValue(90);
        m_panel->TestSpeech();
        m_dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, m_dialog->ShowModal());
    EXPECT_EQ(50, m_record.m_speed);
    EXPECT_EQ(180, m_first->GetSpeed(wxTTS_UNIT_VALUE));
}
