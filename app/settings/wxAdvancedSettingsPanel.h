#pragma once

// The advanced settings in a categorised property grid, with the help, type, default and current
// value of the chosen setting under it and a search field that steps through the settings whose
// labels match. The panel edits the document it is given in place and never owns it.

#include <wx/arrstr.h>
#include <wx/panel.h>

class tlProperty;
class wxAdvancedSettingsDocument;
class wxBitmapButton;
class wxFixedSearchCtrl;
class wxPropertyEditorCtrl;
class wxPropertyEditorCtrlEvent;
class wxPropertyGridEvent;
class wxVariant;
class wxTextCtrl;

class wxAdvancedSettingsPanel : public wxPanel
{
public:
    wxAdvancedSettingsPanel() = default;
    wxAdvancedSettingsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Commits a pending edit, then shows the document (none detaches). The defaults, when given,
    // are what the description names as each setting's default; not owned.
    bool SetDocument(wxAdvancedSettingsDocument* document, const wxAdvancedSettingsDocument* defaults = nullptr);
    wxAdvancedSettingsDocument* GetDocument() const { return m_document; }
    // Takes the values from the window and shows the same document again.
    void Reload();
    void SelectProperty(const wxString& displayName, bool focus);
    // Selected by the next transfer to the window.
    void SetPropertyToSelect(const wxString& displayName) { m_pendingSelection = displayName; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The labels of the settings matching the search text, in list order; the first is selected.
    void DoSearch();
    const wxArrayString& GetSearchResults() const { return m_searchResults; }
    int GetCurrentResult() const { return m_currentResult; }
    wxFixedSearchCtrl* GetSearchCtrl() const { return m_search; }
    wxPropertyEditorCtrl* GetEditor() const { return m_editor; }
    wxString GetDescription() const;
    // False, with the reason in the description and a beep, when the document refuses the
    // value for the setting of that label.
    bool CheckValue(const wxString& displayName, const wxVariant& value);
    // The help of a setting, then its type, its default and its value.
    wxString DescribeSetting(const tlProperty* property) const;

    bool ShowToolTips() { return true; }

private:
    void CreateControls();
    void OnSelected(wxPropertyEditorCtrlEvent& event);
    void OnChanged(wxPropertyEditorCtrlEvent& event);
    void OnChanging(wxPropertyGridEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);

    wxPropertyEditorCtrl* m_editor = nullptr;
    wxTextCtrl* m_description = nullptr;
    wxAdvancedSettingsDocument* m_document = nullptr;
    const wxAdvancedSettingsDocument* m_defaults = nullptr;
    wxFixedSearchCtrl* m_search = nullptr;
    wxBitmapButton* m_previous = nullptr;
    wxBitmapButton* m_next = nullptr;
    int m_currentResult = -1;
    wxArrayString m_searchResults;
    wxString m_pendingSelection;

    wxDECLARE_DYNAMIC_CLASS(wxAdvancedSettingsPanel);
};
