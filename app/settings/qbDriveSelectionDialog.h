#pragma once

// Asked at start-up when portable use needs a drive and none is known: which mounted drive holds
// the user's work and settings. A drive is a mount point or a folder on one.

#include <wx/dialog.h>

class wxComboBox;

class qbDriveSelectionDialog : public wxDialog
{
public:
    // The result of "Not Required": no external drive is wanted any more.
    static const int ID_NOT_REQUIRED = 20501;

    qbDriveSelectionDialog(wxWindow* parent, wxWindowID id = 20500,
                           const wxString& title = _("Drive Selection"), const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize,
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);

    // The drive list is filled again each time: a drive plugged in meanwhile is offered.
    bool TransferDataToWindow() override;

    const wxString& GetDrive() const { return m_drive; }
    void SetDrive(const wxString& drive) { m_drive = drive; }
    // The drive shown when nothing was typed and the application knows one.
    void SetCurrentExternalDrive(const wxString& drive) { m_currentExternalDrive = drive; }
    void SetAllowNotRequired(bool allow) { m_allowNotRequired = allow; }
    bool GetAllowNotRequired() const { return m_allowNotRequired; }

    wxComboBox* GetDriveBox() const { return m_driveBox; }

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);
    void OnNotRequired(wxCommandEvent& event);
    void OnUpdateNotRequired(wxUpdateUIEvent& event);
    void OnOK(wxCommandEvent& event);

    wxString m_drive;
    wxString m_currentExternalDrive;
    bool m_allowNotRequired = true;
    wxComboBox* m_driveBox = nullptr;

    wxDECLARE_CLASS(qbDriveSelectionDialog);
};
