#pragma once

// Below the custom checking view's list: the chosen result's description, and its two actions, an
// exception for the found text and the preset that found it. The panel only passes the command on
// to the inspector that holds it, which owns the chosen result.

#include <wx/panel.h>

class wxButton;
class wxEnhancedHtmlWindow;

class qbInspectorCustomTextCheckPanel : public wxPanel
{
public:
    enum
    {
        ID_DESCRIPTION = 21501,
        ID_EXCEPTION = 21502,
        ID_PRESET = 21503
    };

    qbInspectorCustomTextCheckPanel() = default;
    qbInspectorCustomTextCheckPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxSize(100, 100), long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(100, 100), long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // The chosen result's description; index -1 when none is chosen, which greys both actions.
    void SetItemDetails(const wxString& html, int index);

    wxEnhancedHtmlWindow* GetDescription() const { return m_description; }
    wxButton* GetExceptionButton() const { return m_exception; }
    wxButton* GetPresetButton() const { return m_preset; }

private:
    void CreateControls();
    void SendCommand(const wxString& command);

    wxEnhancedHtmlWindow* m_description = nullptr;
    wxButton* m_exception = nullptr;
    wxButton* m_preset = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbInspectorCustomTextCheckPanel);
};
