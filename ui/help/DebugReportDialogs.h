#pragma once

// The crash report as the user sees it before anything goes anywhere: the report's folder and
// files, each of which can be looked at, opened with another program or left out, and a box for
// notes. Only OK lets the report go on; Cancel leaves it as it was.

#include <wx/arrstr.h>
#include <wx/debugrpt.h>
#include <wx/dialog.h>

class wxCheckListBox;
class wxTextCtrl;

class VantelleDebugReportPreview : public wxDebugReportPreview
{
public:
    // False at once for a report without files; else true when the dialog ends with OK and some
    // file is still in the report.
    bool Show(wxDebugReport& report) const override;
    ~VantelleDebugReportPreview() override = default;
};

class VantelleDebugReportDialog : public wxDialog
{
public:
    explicit VantelleDebugReportDialog(wxDebugReport& report);

    // One checked line per readable file: "name (description)".
    bool TransferDataToWindow() override;
    // Unchecked files leave the report; notes that are not empty become "notes.txt".
    bool TransferDataFromWindow() override;

    wxCheckListBox* GetFileList() const { return m_files; }
    wxTextCtrl* GetNotes() const { return m_notes; }
    // The message above the list, for a screen of this height.
    static wxString MakeMessage(const wxString& folder, int screenHeight);
    // The command that opens the file with what the user typed: the quoted path appended, or put in
    // place of its placeholders when it has any.
    static wxString MakeOpenCommand(const wxString& typed, const wxString& path);

private:
    void OnView(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnUpdateFileButtons(wxUpdateUIEvent& event);
    // The selected file's path in the report folder; empty without a selection.
    wxString SelectedPath() const;

    wxDebugReport& m_report;
    wxCheckListBox* m_files = nullptr;
    wxTextCtrl* m_notes = nullptr;
    wxArrayString m_names;

    wxDECLARE_CLASS(VantelleDebugReportDialog);
    wxDECLARE_EVENT_TABLE();
};

class VantelleDumpPreviewDlg : public wxDialog
{
public:
    VantelleDumpPreviewDlg(wxWindow* parent, const wxString& title, const wxString& text);

    wxTextCtrl* GetText() const { return m_text; }

private:
    wxTextCtrl* m_text = nullptr;
};

class VantelleDumpOpenExternalDlg : public wxDialog
{
public:
    VantelleDumpOpenExternalDlg(wxWindow* parent, const wxString& filename);

    const wxString& GetCommand() const { return m_command; }

private:
    void OnBrowse(wxCommandEvent& event);

    wxString m_command;
    wxTextCtrl* m_commandField = nullptr;

    wxDECLARE_EVENT_TABLE();
};
