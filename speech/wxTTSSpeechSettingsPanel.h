#pragma once

// Where the user chooses the speech engine and, for it, the voice, variant, speed, volume and pitch,
// tries them on a test text, opens the engine's own settings and edits the custom pronunciations.
// The panel edits its own copy of a settings record and applies what it reads back to the record's
// speech facade at once; the caller copies the record in before showing it and out after OK. The
// dialog is the panel with a heading and OK and Cancel, for callers with a record of their own.

#include "speech/wxTextToSpeech.h"

#include <wx/dialog.h>
#include <wx/panel.h>

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxComboBox;
class wxHyperlinkCtrl;
class wxSpinCtrl;
class wxTextCtrl;
class wxUpdateUIEvent;

class wxTTSSpeechSettingsPanel : public wxPanel
{
public:
    enum
    {
        ID_PROPERTIES = 13000,
        ID_ENGINE = 13002,
        ID_WEB_SITE = 13003,
        ID_DESCRIPTION = 13004,
        ID_VOICE = 13008,
        ID_VOICE_VARIANT = 13009,
        ID_SPEED = 13010,
        ID_VOLUME = 13011,
        ID_PITCH = 13012,
        ID_TEST_TEXT = 13013,
        ID_TEST = 13014,
        ID_PRONUNCIATIONS = 13015,
        ID_RESET = 13016
    };

    wxTTSSpeechSettingsPanel() = default;
    wxTTSSpeechSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // Callers write the record before the panel is shown (then call UpdateEngineList) and read it
    // after the user accepts.
    wxTTSSpeechSettings& GetSettings() { return m_settings; }
    const wxTTSSpeechSettings& GetSettings() const { return m_settings; }
    void SetSettings(const wxTTSSpeechSettings& settings) { m_settings = settings; }

    // Fills the engine choice from the record's facade; a record whose engine is not among them
    // takes the first.
    void UpdateEngineList(wxTTSSpeechSettings& settings);
    void UpdateEngineList() { UpdateEngineList(m_settings); }

    // Both answer false without a facade: there is nothing to show or apply.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // What the buttons do, callable without a click.
    void TestSpeech();
    void EditPronunciations();
    void ResetSpeechSettings();
    void EditEngineProperties();

    static void SetShowToolTips(bool show) { sm_showToolTips = show; }
    static bool ShowToolTips() { return sm_showToolTips; }

private:
    void CreateControls();
    void SetHelp(wxWindow* control, const wxString& text);
    void OnEngineChosen(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnUpdateCapability(wxUpdateUIEvent& event);

    wxBoxSizer* m_innerSizer = nullptr;
    wxChoice* m_engine = nullptr;
    wxHyperlinkCtrl* m_webSite = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxComboBox* m_voice = nullptr;
    wxComboBox* m_voiceVariant = nullptr;
    wxSpinCtrl* m_speed = nullptr;
    wxSpinCtrl* m_volume = nullptr;
    wxSpinCtrl* m_pitch = nullptr;
    wxTextCtrl* m_testText = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    wxButton* m_test = nullptr;
    wxButton* m_pronunciations = nullptr;
    wxButton* m_reset = nullptr;
    wxTTSSpeechSettings m_settings;
    bool m_updating = false;

    static bool sm_showToolTips;

    wxDECLARE_DYNAMIC_CLASS(wxTTSSpeechSettingsPanel);
    wxDECLARE_EVENT_TABLE();
};

class wxTTSSpeechSettingsDialog : public wxDialog
{
public:
    wxTTSSpeechSettingsDialog() = default;
    wxTTSSpeechSettingsDialog(const wxTTSSpeechSettings& settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxString& caption = _("Speech Settings"), const wxPoint& pos = wxDefaultPosition,
                              const wxSize& size = wxSize(267, 185),
                              long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                           wxTAB_TRAVERSAL);
    bool Create(const wxTTSSpeechSettings& settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Speech Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    wxTTSSpeechSettingsPanel* GetPanel() const { return m_panel; }
    // The record as the user left it; the caller copies it after OK.
    const wxTTSSpeechSettings& GetSettings() const { return m_panel->GetSettings(); }

private:
    void CreateControls();

    wxTTSSpeechSettingsPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTTSSpeechSettingsDialog);
};
