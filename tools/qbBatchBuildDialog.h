#pragma once

// Book > Batch Compile: the project's configurations chosen in a list and compiled one after
// another, optionally once for every record of a data file (personalised books).

#include "build/qbBatchBuild.h"

#include <wx/dialog.h>

#include <functional>

class qbProject;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxComboBox;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

// The main window's log, as the window that opens the dialog gives it; without it the lines go
// to the toolkit's log and nothing is cleared.
struct qbBatchBuildLog
{
    std::function<void(const wxString&)> append;
    std::function<void()> clear;
};

class qbBatchBuildDialog : public wxDialog, public qbBatchBuildHost
{
public:
    qbBatchBuildDialog() = default;
    qbBatchBuildDialog(wxWindow* parent, qbProject* project, qbBatchBuildSettings& settings,
                       wxWindowID id = wxID_ANY, const wxString& caption = _("Batch Compile"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The Compile button.
    void Compile();

    wxCheckListBox* GetConfigurationList() const { return m_configurations; }
    const wxString& GetStatus() const { return m_statusText; }
    void SetLog(const qbBatchBuildLog& log) { m_log = log; }

    void ShowStatus(const wxString& text) override;
    void Log(const wxString& text) override;
    void ClearLog() override;
    void ShowMessage(const wxString& text) override;
    int Ask(const wxString& question) override;
    void SetBookFileNamePattern(const wxString& pattern) override;

private:
    void CreateControls();
    void ShowPersonalisation(bool show);

    qbProject* m_project = nullptr;
    qbBatchBuildSettings* m_settings = nullptr;
    wxCheckListBox* m_configurations = nullptr;
    wxCheckBox* m_clearLog = nullptr;
    wxCheckBox* m_applyData = nullptr;
    wxTextCtrl* m_dataFile = nullptr;
    wxTextCtrl* m_separator = nullptr;
    wxTextCtrl* m_variables = nullptr;
    wxTextCtrl* m_bookFile = nullptr;
    wxComboBox* m_table = nullptr;
    wxChoice* m_tableKind = nullptr;
    wxStaticText* m_status = nullptr;
    wxSizer* m_details = nullptr;
    wxString m_statusText;
    qbBatchBuildLog m_log;

    wxDECLARE_CLASS(qbBatchBuildDialog);
};

// The command: the dialog over the parent for the project, with the program's batch settings.
bool RunBatchBuildCommand(wxWindow* parent, qbProject* project, const qbBatchBuildLog& log = {});
