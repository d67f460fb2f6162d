#pragma once

// Edits one tool's title, location, description, picture and desktop visibility. The fields are
// bound to the tool by validators: OK writes into the tool even when a check then keeps the dialog
// open, Cancel writes nothing, so every opener edits a new tool or a copy it drops on Cancel.

#include <wx/dialog.h>

class wxCheckBox;
class wxImageBrowserSettings;
class wxTextCtrl;
class wxTool;
class wxUICustomization;

class wxToolPropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_TITLE = 11001,
        ID_LOCATION = 11002,
        ID_BROWSE_LOCATION = 11003,
        ID_DESCRIPTION = 11004,
        ID_ICON = 11007,
        ID_BROWSE_ICON = 11008,
        ID_SHOW_ON_DESKTOP = 11009
    };

    wxToolPropertiesDialog() { Init(); }
    // The settings remember the picture chooser's folder; not owned, may be null.
    wxToolPropertiesDialog(wxTool* tool, wxImageBrowserSettings* settings, wxWindow* parent,
                           wxWindowID id = wxID_ANY, const wxString& caption = _("Tool Properties"),
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                        wxTAB_TRAVERSAL)
    {
        Init();
        Create(tool, settings, parent, id, caption, pos, size, style);
    }

    bool Create(wxTool* tool, wxImageBrowserSettings* settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Tool Properties"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void Init();
    void CreateControls();

    // The checks of OK: false (with the message shown) keeps the dialog open.
    bool ConfirmFields();

    static bool ShowToolTips();
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }

    wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

private:
    void OnBrowseLocation(wxCommandEvent& event);
    void OnBrowsePicture(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    void SetHelp(wxWindow* control, const wxString& help);

    wxTextCtrl* m_titleCtrl;
    wxTextCtrl* m_locationCtrl;
    wxTextCtrl* m_descriptionCtrl;
    wxTextCtrl* m_iconCtrl;
    wxCheckBox* m_showOnDesktopCtrl;
    wxTool* m_tool;
    wxImageBrowserSettings* m_imageBrowserSettings;

    static int sm_helpId;
    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_CLASS(wxToolPropertiesDialog);
    wxDECLARE_EVENT_TABLE();
};
