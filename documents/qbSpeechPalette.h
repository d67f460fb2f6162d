#pragma once

// The "Speech" page of the editor palette: player buttons that read the followed text aloud with
// the speech profile of the project's current build configuration, and the project's speech
// profiles to edit. The page follows the view the editor palette follows.

#include <wx/panel.h>

class qbProfileEditorPanel;
class qbProject;
class tsView;
class wxBitmapButton;
class wxNotebook;
class wxRichTextCtrl;
class wxStaticText;
class wxTTSSpeechSettings;

class qbSpeechControlsPanel : public wxPanel
{
public:
    enum
    {
        ID_PLAY = 26108,
        ID_STOP = 26109,
        ID_NOTEBOOK = 26113,
        ID_PROFILES_PAGE = 26115,
        ID_PROFILE_EDITOR = 26116
    };

    qbSpeechControlsPanel() = default;
    qbSpeechControlsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

    qbProfileEditorPanel* GetProfileEditor() const { return m_profileEditor; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    // Whether the Play button shows "Play" (else "Pause").
    bool IsPlayShown() const { return m_playShown; }

private:
    void CreateControls();
    wxBitmapButton* AddPlayerButton(wxSizer* row, int id, const wxString& art, const wxString& label,
                                    const wxString& tip, wxStaticText** labelCtrl = nullptr);
    void OnPlay(wxCommandEvent& event);
    void OnUpdatePlay(wxUpdateUIEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);

    wxBitmapButton* m_playButton = nullptr;
    wxStaticText* m_playLabel = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxPanel* m_profilesPage = nullptr;
    qbProfileEditorPanel* m_profileEditor = nullptr;
    bool m_playShown = true;

    wxDECLARE_DYNAMIC_CLASS(qbSpeechControlsPanel);
    wxDECLARE_EVENT_TABLE();
};

class qbSpeechPalettePanel : public wxPanel
{
public:
    // Why the followed view or the project's configuration changed.
    enum
    {
        UpdateViewChanged = 1,
        UpdateReset = 3,
        UpdateConfigurationChanged = 4
    };

    qbSpeechPalettePanel() = default;
    qbSpeechPalettePanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The view whose editor the page reads and whose project's profiles it shows; none lets go.
    void SetFollowedView(tsView* view) { m_view = view; }
    tsView* GetFollowedView() const { return m_view; }
    void UpdateProfiles(tsView* view, int reason);

    // The given control, else the followed view's editor; none otherwise.
    wxRichTextCtrl* GetEditorCtrl(wxRichTextCtrl* control = nullptr) const;

    // Reading stops when speech runs, else reads the selection or from the caret.
    void Play(wxRichTextCtrl* control = nullptr);
    void Pause(wxRichTextCtrl* control = nullptr);
    void Resume(wxRichTextCtrl* control = nullptr);
    void Stop(wxRichTextCtrl* control = nullptr);

    qbSpeechControlsPanel* GetControls() const { return m_controls; }

    // The speech preferences with the configuration's speech profile laid over them; false when the
    // project has no configuration or profile, leaving settings as they were.
    static bool GetProfileSpeechSettings(const qbProject& project, wxTTSSpeechSettings& settings);

private:
    void FocusEditor(wxRichTextCtrl* control);

    qbSpeechControlsPanel* m_controls = nullptr;
    tsView* m_view = nullptr;
    qbProject* m_boundProject = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbSpeechPalettePanel);
};
