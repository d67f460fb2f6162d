/*
 * Declares a dialog that is set up in two steps: the setters store the source and the modes, and
 * Create then builds the controls from them. After it closes with OK, the caller asks
 * GetSelectedPreset, which reads the selection from the panel, so the dialog object must still
 * exist at that time. The customization and the help id are static and serve every instance.
 */
#pragma once

// The preset manager panel in a modal dialog: for managing the libraries (Close), or for choosing one
// preset (OK and Cancel, and a double click on a preset chooses it).

#include <wx/dialog.h>

class wxUICustomization;
class wxRichTextAdvancedFindPreset;
class wxRichTextAdvancedFindPresetCollectionSource;
class wxRichTextAdvancedFindPresetManagerPanel;

class wxRichTextAdvancedFindPresetManagerDialog : public wxDialog
{
public:
    enum
    {
        ID_PRESET_MANAGER_DIALOG = 10000,
        ID_PRESET_MANAGER_PANEL = 10001
    };

    wxRichTextAdvancedFindPresetManagerDialog() = default;
    wxRichTextAdvancedFindPresetManagerDialog(wxWindow* parent, wxWindowID id = ID_PRESET_MANAGER_DIALOG,
                                              const wxString& caption = _("Find and Replace Presets"),
                                              const wxPoint& pos = wxDefaultPosition,
                                              const wxSize& size = wxSize(400, 300),
                                              long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU |
                                                           wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = ID_PRESET_MANAGER_DIALOG,
                const wxString& caption = _("Find and Replace Presets"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // Set before Create: the controls are chosen and the panel given its settings there.
    void SetSource(wxRichTextAdvancedFindPresetCollectionSource* source) { m_source = source; }
    wxRichTextAdvancedFindPresetCollectionSource* GetSource() const { return m_source; }
    // Passed on to the panel only by CreateControls; unlike with SetSelectMode, a later call does
    // not reach a panel that already exists.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool GetReadOnly() const { return m_readOnly; }
    void SetSelectMode(bool selectMode);
    bool GetSelectMode() const { return m_selectMode; }

    // Null until Create has run; the panel is a child window and is deleted along with the dialog.
    wxRichTextAdvancedFindPresetManagerPanel* GetPanel() const { return m_panel; }
    // Points into the source's libraries; null when none is selected.
    wxRichTextAdvancedFindPreset* GetSelectedPreset() const;

    // True when no customization is set, else the customization's own answer.
    static bool ShowToolTips();
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    // An id of -1 leaves the help button disabled, and so does a missing customization.
    static void SetHelpId(int helpId) { sm_helpId = helpId; }
    static int GetHelpId() { return sm_helpId; }

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    wxRichTextAdvancedFindPresetManagerPanel* m_panel = nullptr;
    // Not owned: the dialog only hands it to the panel, so it has to outlive the dialog.
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;
    bool m_readOnly = false;
    // Read when the controls are created: true gives OK and Cancel, false gives Close.
    bool m_selectMode = false;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindPresetManagerDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindPresetManagerDialog);
};
