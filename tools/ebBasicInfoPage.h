#pragma once

// The book's main metadata as a form: one field per fixed element, bound to the first value of
// that element, and beside most a "..." button that opens the whole element (all its instances
// and attributes) in the element editor. The page edits the record it is given in place through
// its validators, so its container decides when the fields are stored.

#include <wx/panel.h>

#include <vector>

class ebBasicInfo;
class ebMetaDataElement;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

class ebBasicInfoPage : public wxPanel
{
public:
    ebBasicInfoPage() = default;
    ebBasicInfoPage(ebBasicInfo* record, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxTAB_TRAVERSAL);
    bool Create(ebBasicInfo* record, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL);

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    ebBasicInfo* GetRecord() const { return m_record; }

    // Whether the Series rows are offered; the application switches them on at start-up.
    static void SetSeriesEnabled(bool enabled) { sm_seriesEnabled = enabled; }
    static bool IsSeriesEnabled() { return sm_seriesEnabled; }

    // The field that edits the element, or null (also for the hidden Series rows).
    wxTextCtrl* FindField(const ebMetaDataElement& element) const;
    // The "..." button beside the element's field; wxID_NONE when it has none.
    wxWindowID FindEditButtonId(const ebMetaDataElement& element) const;
    // Opens the element editor for the row of the button; what the click does.
    void EditElement(wxWindowID buttonId);

private:
    void CreateControls();
    void SetValidators();
    wxTextCtrl* AddRow(wxSizer* labels, wxSizer* row, const wxString& label, const wxString& help,
                       ebMetaDataElement* element, bool hasButton, bool multiLine = false);

    void OnEditButton(wxCommandEvent& event);
    void OnUpdateField(wxUpdateUIEvent& event);

    ebBasicInfo* m_record = nullptr;
    bool m_readOnly = false;
    std::vector<wxWindowID> m_fieldIds;
    std::vector<wxWindowID> m_buttonIds;
    std::vector<ebMetaDataElement*> m_elements;
    // Every field with the element it edits, those without a button included.
    std::vector<std::pair<wxTextCtrl*, ebMetaDataElement*>> m_fields;
    wxStaticText* m_seriesLabel = nullptr;
    wxSizer* m_seriesRow = nullptr;

    static bool sm_seriesEnabled;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ebBasicInfoPage);
};
