#pragma once

// Applies the enabled find-and-replace presets of the chosen libraries to every content document
// of the project, as often as the user asks, and reports the number of replacements each time.

#include <wx/dialog.h>

class qbProject;
class wxComboBox;
class wxGauge;
class wxRadioButton;
class wxRichTextAdvancedFindPresetCollectionSource;
class wxTextCtrl;

class qbApplyPresetsDialog : public wxDialog
{
public:
    enum
    {
        ID_APPLY_PRESETS_DIALOG = 10000,
        ID_USE_EXISTING = 10001,
        ID_EXISTING_PATTERN = 10002,
        ID_USE_SPECIFIED = 10003,
        ID_SPECIFIED_PATTERN = 10004,
        ID_APPLY = 10005,
        ID_MANAGE = 10007,
        ID_PROGRESS = 10008
    };

    qbApplyPresetsDialog() = default;
    qbApplyPresetsDialog(wxWindow* parent, wxWindowID id = ID_APPLY_PRESETS_DIALOG,
                         const wxString& caption = _("Apply Presets"), const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize,
                         long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = ID_APPLY_PRESETS_DIALOG, const wxString& caption = _("Apply Presets"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // Set before Create; neither is owned.
    void SetSource(wxRichTextAdvancedFindPresetCollectionSource* source) { m_source = source; }
    void SetProject(qbProject* project) { m_project = project; }
    // The dialog's input and, after it closed, its output.
    void SetExistingPattern(const wxString& pattern) { m_existingPattern = pattern; }
    const wxString& GetExistingPattern() const { return m_existingPattern; }
    void SetSpecifiedPattern(const wxString& pattern) { m_specifiedPattern = pattern; }
    const wxString& GetSpecifiedPattern() const { return m_specifiedPattern; }
    void SetUseSpecifiedPattern(bool use) { m_useSpecified = use; }
    bool GetUseSpecifiedPattern() const { return m_useSpecified; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The pattern chosen now; empty does nothing. The number of replacements, -1 when nothing ran.
    int ApplyPresets();

private:
    void CreateControls();
    void OnApplyPresets(wxCommandEvent& event);
    void OnManagePresets(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxRadioButton* m_existingButton = nullptr;
    wxTextCtrl* m_existingText = nullptr;
    wxRadioButton* m_specifiedButton = nullptr;
    wxComboBox* m_specifiedCombo = nullptr;
    wxGauge* m_progress = nullptr;
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;
    qbProject* m_project = nullptr;
    wxString m_existingPattern;
    wxString m_specifiedPattern;
    bool m_useSpecified = false;

    wxDECLARE_CLASS(qbApplyPresetsDialog);
};
