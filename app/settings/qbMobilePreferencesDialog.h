#pragma once

// Portable use: the documents and the drive choice kept on an external drive, and all settings on
// such a drive even when the program runs from the computer's own disk. Switching the portable
// settings writes or removes the start-up file beside the program, read at the next start.

#include "ui/wxScrollingDialog.h"

class qbSettings;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// How the program runs now, as start-up settled it.
struct qbPortableUse
{
    bool m_runningFromExternalDrive = false;
    bool m_usingPortableSettings = false;
    wxString m_programFolder;
};

class qbMobilePreferencesDialog : public wxScrollingDialog
{
public:
    // The drive is the application's current external drive, edited in place.
    qbMobilePreferencesDialog(wxWindow* parent, qbSettings& settings, wxString& externalDrive,
                              const qbPortableUse& use, wxWindowID id = 20300,
                              const wxString& caption = _("Mobile Preferences"),
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    static const int HelpId = 1160;
    // The settings' place on the drive, as the start-up file names it.
    static wxString GetPortableConfigLocation() { return wxS("Application Data/Quobe/settings.cnf"); }
    static wxString GetStartupFileName() { return wxS("startup.cnf"); }

    const wxString& GetStatusText() const { return m_statusText; }

private:
    void CreateControls();
    void SetHelp(wxWindow* control, const wxString& help);
    void AddHeading(wxSizer* sizer, const wxString& text);
    void OnInstallOnExternalDrive(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateExternalDriveControls(wxUpdateUIEvent& event);

    qbSettings& m_settings;
    wxString& m_externalDrive;
    qbPortableUse m_use;
    wxString m_statusText;
    wxCheckBox* m_portableSettings = nullptr;

    wxDECLARE_CLASS(qbMobilePreferencesDialog);
};

// Shows the dialog over the parent for the running program; false without one.
bool ShowMobilePreferencesDialog(wxWindow* parent);
