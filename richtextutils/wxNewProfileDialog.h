#pragma once

// Asks for a new profile's name and description and how it starts: with the list's defaults (or a
// format's), or as a copy of an existing profile. An empty name and a name another profile has are
// refused and the dialog stays open. The opener fills the names and formats and reads the data
// back after OK.

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

class wxNewProfileData : public wxObject
{
public:
    wxNewProfileData() { Init(); }
    wxNewProfileData(const wxNewProfileData& other) : wxObject() { Copy(other); }
    wxNewProfileData& operator=(const wxNewProfileData& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Init();
    void Copy(const wxNewProfileData& other);

    wxString m_name;
    wxString m_description;
    // The names of the existing profiles: the base choices and the names taken.
    wxArrayString m_profileNames;
    wxArrayString m_formats;
    wxString m_baseProfile;
    wxString m_format;
    bool m_useBaseProfile = false;
    bool m_useFormatDefaults = true;
};

class wxNewProfileDialog : public wxDialog
{
public:
    enum
    {
        ID_FORMAT_CHOICE = 10218,
        ID_BASE_CHOICE = 10219,
        ID_FORMAT = 10220,
        ID_BASE_PROFILE = 10221
    };

    wxNewProfileDialog() = default;
    wxNewProfileDialog(const wxNewProfileData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxString& caption = _("New Profile"), const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize,
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
    {
        Create(data, parent, id, caption, pos, size, style);
    }

    bool Create(const wxNewProfileData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("New Profile"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    // OK's checks: false (with the message shown) keeps the dialog open.
    bool ConfirmName();

    wxNewProfileData& GetData() { return m_data; }

    static bool ShowToolTips();
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }

private:
    void OnFormatUpdate(wxUpdateUIEvent& event);
    void OnBaseProfileUpdate(wxUpdateUIEvent& event);
    void OnOKClick(wxCommandEvent& event);
    void OnHelpClick(wxCommandEvent& event);
    void OnHelpUpdate(wxUpdateUIEvent& event);

    void SetHelp(wxWindow* control, const wxString& help);

    wxNewProfileData m_data;
    wxTextCtrl* m_nameCtrl = nullptr;
    wxTextCtrl* m_descriptionCtrl = nullptr;
    wxRadioButton* m_formatChoice = nullptr;
    wxRadioButton* m_baseChoice = nullptr;
    wxComboBox* m_formatCtrl = nullptr;
    wxComboBox* m_baseProfileCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxNewProfileDialog);
    wxDECLARE_EVENT_TABLE();
};
