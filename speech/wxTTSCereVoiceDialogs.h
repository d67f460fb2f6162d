#pragma once

// The CereVoice engine's own settings: the shared voice list with Add, Edit and Delete, saved to
// the voices file at each change, and the program's location; and the dialog for one voice, its
// name and voice file with the description read from it.

#include "speech/wxTextToSpeech.h"

#include <wx/dialog.h>

class wxListBox;
class wxTextCtrl;
class wxSizer;
class wxUpdateUIEvent;
class wxTTSCereVoiceHandlerBase;

class wxTTSCereVoicePropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 10000,
        ID_VOICES = 10001,
        ID_ADD = 10002,
        ID_EDIT = 10003,
        ID_DELETE = 10004,
        ID_PROGRAM = 10005,
        ID_BROWSE = 10006
    };

    wxTTSCereVoicePropertiesDialog() = default;
    wxTTSCereVoicePropertiesDialog(const wxTTSSpeechSettings& settings, wxTTSCereVoiceHandlerBase* handler,
                                   wxWindow* parent, const wxString& title = _("Properties"));
    bool Create(const wxTTSSpeechSettings& settings, wxTTSCereVoiceHandlerBase* handler, wxWindow* parent,
                const wxString& title = _("Properties"));

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void RefreshVoiceList();

    wxTTSSpeechSettings& GetSettings() { return m_settings; }
    int GetSelection() const { return m_selection; }

    // What the buttons do once a voice was typed or the question answered, callable without a click.
    void AddVoice(const wxString& name, const wxString& file);
    void EditSelectedVoice(const wxString& name, const wxString& file);
    void DeleteSelectedVoice();

    static bool ShowToolTips() { return true; }

private:
    void CreateControls();
    void SaveList() const;
    void OnSelect(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);

    wxTTSSpeechSettings m_settings;
    wxTTSCereVoiceHandlerBase* m_handler = nullptr;
    int m_selection = -1;
    wxListBox* m_voices = nullptr;
    wxSizer* m_programSizer = nullptr;
    wxTextCtrl* m_program = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCereVoicePropertiesDialog);
    wxDECLARE_EVENT_TABLE();
};

class wxTTSCereVoiceEntryDialog : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 10000,
        ID_NAME = 10011,
        ID_FILE = 10012,
        ID_BROWSE = 10013,
        ID_PROPERTIES = 10014
    };

    wxTTSCereVoiceEntryDialog() = default;
    wxTTSCereVoiceEntryDialog(wxTTSCereVoiceHandlerBase* handler, wxWindow* parent, const wxString& title = _("Voice"));
    bool Create(wxTTSCereVoiceHandlerBase* handler, wxWindow* parent, const wxString& title = _("Voice"));

    // Reads the chosen voice file through the handler: its name (when it gives one) and description.
    bool LoadVoiceDetails();
    // OK's decision: false keeps the dialog open.
    bool Accept();

    wxString m_name;
    wxString m_file;
    wxString m_properties;

    static bool ShowToolTips() { return true; }

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTTSCereVoiceHandlerBase* m_handler = nullptr;
    wxTextCtrl* m_nameCtrl = nullptr;
    wxTextCtrl* m_fileCtrl = nullptr;
    wxTextCtrl* m_propertiesCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTTSCereVoiceEntryDialog);
    wxDECLARE_EVENT_TABLE();
};
