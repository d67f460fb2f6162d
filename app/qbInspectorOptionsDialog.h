#pragma once

// The settings of the inspector and of its navigation controls, in two pages: what the lists show
// (document titles, larger text, the citation format) and how the thumbwheel behaves. The dialog
// only moves values between its controls and the settings; they are stored with the settings.

#include <wx/dialog.h>

class qbSettings;
class wxCheckBox;
class wxTextCtrl;

class qbInspectorOptionsDialog : public wxDialog
{
public:
    qbInspectorOptionsDialog() = default;
    qbInspectorOptionsDialog(wxWindow* parent, qbSettings& settings, wxWindowID id = 10000,
                             const wxString& caption = _("Inspector Options"), const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxSize(267, 185),
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, qbSettings& settings, wxWindowID id = 10000,
                const wxString& caption = _("Inspector Options"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxCheckBox* GetLargeTextCheckBox() const { return m_largeText; }
    wxTextCtrl* GetCitationFormatCtrl() const { return m_citationFormat; }

    // Shows the dialog for the application's settings over the window; true when it was confirmed.
    static bool ShowFor(wxWindow* parent);

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);

    qbSettings* m_settings = nullptr;
    wxCheckBox* m_largeText = nullptr;
    wxTextCtrl* m_citationFormat = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbInspectorOptionsDialog);
    wxDECLARE_EVENT_TABLE();
};
