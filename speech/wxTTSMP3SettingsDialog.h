#pragma once

// Where the MP3 files of spoken audio come from: whether WAV files are encoded at all, the LAME
// program that encodes them and the bit rate. The panel edits a record its caller owns: the caller
// copies a record in before the transfer to the window and reads it back after the transfer from it.

#include "speech/wxMP3Encoder.h"

#include <wx/dialog.h>
#include <wx/panel.h>

class wxCheckBox;
class wxChoice;
class wxHyperlinkCtrl;
class wxStaticText;
class wxTextCtrl;

class wxTTSMP3SettingsPanel : public wxPanel
{
public:
    enum
    {
        ID_LAME_LINK = 13101,
        ID_GENERATE_MP3 = 13102,
        ID_LAME_LOCATION = 13103,
        ID_BROWSE = 13104,
        ID_BIT_RATE = 13105
    };

    wxTTSMP3SettingsPanel() = default;
    wxTTSMP3SettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // The generate flag and the location through the controls, the bit rate by the text of the
    // chosen item: a rate none of the items shows selects nothing, and nothing selected reads as 0.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxMP3EncoderSettings& GetSettings() { return m_settings; }
    void SetSettings(const wxMP3EncoderSettings& settings) { m_settings = settings; }

    // Whether the controls show their help as tooltips too; the application sets it from its
    // preference.
    static bool ShowToolTips() { return sm_showToolTips; }
    static void SetShowToolTips(bool show) { sm_showToolTips = show; }

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);

    wxHyperlinkCtrl* m_link = nullptr;
    wxTextCtrl* m_location = nullptr;
    wxChoice* m_bitRate = nullptr;
    wxStaticText* m_note = nullptr;
    wxMP3EncoderSettings m_settings;

    static bool sm_showToolTips;

    wxDECLARE_DYNAMIC_CLASS(wxTTSMP3SettingsPanel);
};

class wxTTSMP3SettingsDialog : public wxDialog
{
public:
    wxTTSMP3SettingsDialog() = default;
    wxTTSMP3SettingsDialog(const wxMP3EncoderSettings& settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxString& caption = _("MP3 Settings"), const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(267, 185),
                           long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(const wxMP3EncoderSettings& settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("MP3 Settings"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // After OK: the record the user accepted.
    const wxMP3EncoderSettings& GetSettings() const { return m_panel->GetSettings(); }
    wxTTSMP3SettingsPanel* GetPanel() const { return m_panel; }

private:
    wxTTSMP3SettingsPanel* m_panel = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTTSMP3SettingsDialog);
};
