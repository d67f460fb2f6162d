#pragma once

// The width of the editing windows and what fills the space beside them, set from an editor
// window itself: the same settings as the first group of the Appearance page. OK puts them in
// force in every open window at once; Cancel changes nothing.

#include "app/settings/qbSettingBindings.h"
#include "ui/wxScrollingDialog.h"

class qbSettings;

class qbEditorSizePropertiesDialog : public wxScrollingDialog
{
public:
    qbEditorSizePropertiesDialog(wxWindow* parent, qbSettings& settings, wxWindowID id = wxID_ANY,
                                 const wxString& caption = _("Window Appearance Properties"),
                                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The help topic of the dialog.
    static const int HelpId = 1169;

private:
    void CreateControls();
    void SetHelp(wxWindow* control, const wxString& help);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    qbSettings& m_settings;
    qbSettingBindings m_bindings;
};

// Shows the dialog over the window's frame on the program's settings and, on OK, redraws every
// open window; false without a program.
bool ShowEditorSizePropertiesDialog(wxWindow* window);
// Installs the editors' way to the dialog, their "Window Appearance" command.
void InstallEditorAppearanceDialog();
