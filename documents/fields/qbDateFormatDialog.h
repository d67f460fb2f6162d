#pragma once

// Sets up a date field: the date it holds, the keyword format it is shown in (from presets or built
// from the keyword list), static or dynamic, and the text it shows, previewed as the format changes.

#include <wx/dialog.h>

class tlProperties;
class wxCheckBox;
class wxListBox;
class wxTextCtrl;
class wxUICustomization;

class qbDateFormatDialog : public wxDialog
{
public:
    qbDateFormatDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    virtual void LoadFromProperties(const tlProperties& properties);
    virtual void SaveToProperties(tlProperties& properties) const;

    bool TransferDataToWindow() override;

    // Recomputes the value from the date and format boxes and shows it.
    void UpdateValue();
    // Appends to the format, as the keyword buttons do.
    void AppendToFormat(const wxString& text);

    const wxString& GetDate() const { return m_date; }
    const wxString& GetDateFormat() const { return m_dateFormat; }
    const wxString& GetValue() const { return m_value; }
    bool IsDynamic() const { return m_dynamic; }

    wxListBox* GetPresetList() const { return m_presets; }
    wxListBox* GetKeywordList() const { return m_keywords; }
    wxTextCtrl* GetFormatBox() const { return m_formatBox; }
    wxTextCtrl* GetDateBox() const { return m_dateBox; }
    wxTextCtrl* GetValueBox() const { return m_valueBox; }
    wxCheckBox* GetDynamicBox() const { return m_dynamicBox; }

    // The keywords of the date formatter, in list order.
    static wxArrayString GetKeywords();

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

private:
    void CreateControls();

    void OnPreset(wxCommandEvent& event);
    void OnKeywordAdd(wxCommandEvent& event);
    void OnCharacter(wxCommandEvent& event);
    void OnBoxChanged(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);

    wxString m_date;
    wxString m_dateFormat;
    wxString m_value;
    bool m_dynamic = true;
    bool m_updating = false;
    wxArrayString m_presetSpecifications;

    wxListBox* m_presets = nullptr;
    wxListBox* m_keywords = nullptr;
    wxTextCtrl* m_formatBox = nullptr;
    wxTextCtrl* m_dateBox = nullptr;
    wxTextCtrl* m_valueBox = nullptr;
    wxCheckBox* m_dynamicBox = nullptr;

    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_CLASS(qbDateFormatDialog);
};
