#pragma once

// The Script Runner: the user picks a script file, edits it, runs it and watches its log and
// progress, then saves or copies the log.

#include <wx/dialog.h>

#include <memory>

class wxButton;
class wxCheckBox;
class wxPanelProgressNotifier;
class wxProgressPanel;
class wxTextCtrl;
class wxInitDialogEvent;
class wxUpdateUIEvent;

class qbScriptDialog : public wxDialog
{
public:
    qbScriptDialog();
    qbScriptDialog(wxWindow* parent, const wxString& scriptFile = wxEmptyString);
    ~qbScriptDialog() override;

    bool Create(wxWindow* parent, wxWindowID id = 10080, const wxString& caption = _("Quobe Script Runner"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    const wxString& GetScriptFile() const { return m_scriptFile; }
    void SetScriptFile(const wxString& path);
    bool IsRunning() const { return m_running; }
    wxTextCtrl* GetLogControl() const { return m_log; }

    void OnBrowse(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnSaveLog(wxCommandEvent& event);
    void OnClearLog(wxCommandEvent& event);
    void OnCopyLog(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnUpdateBrowse(wxUpdateUIEvent& event);
    void OnUpdateEdit(wxUpdateUIEvent& event);
    void OnUpdateStart(wxUpdateUIEvent& event);
    void OnUpdateLogButtons(wxUpdateUIEvent& event);
    void OnUpdateClose(wxUpdateUIEvent& event);
    void OnInitDialog(wxInitDialogEvent& event);

private:
    void Init();

    wxString m_scriptFile;
    bool m_running = false;
    bool m_abortOnError = false;
    wxTextCtrl* m_fileField = nullptr;
    wxButton* m_startButton = nullptr;
    wxCheckBox* m_abortCheck = nullptr;
    wxTextCtrl* m_log = nullptr;
    wxProgressPanel* m_progressPanel = nullptr;
    wxButton* m_closeButton = nullptr;
    std::unique_ptr<wxPanelProgressNotifier> m_notifier;

    wxDECLARE_CLASS(qbScriptDialog);
    wxDECLARE_EVENT_TABLE();
};

// Tools > Script Runner: asks for a script file, then shows the dialog with it. False when the
// choice was cancelled.
bool RunScriptCommand(wxWindow* parent);
// The dialog with the script filled in, not started; true.
bool ShowScriptDialog(const wxString& path, wxWindow* parent);
