#pragma once

// The modal editor of one magnification region: the region panel with OK, Cancel and Help. It
// edits the record it is given, which the caller owns: callers pass a copy and decide afterwards
// whether to keep it.

#include <wx/dialog.h>

class qbFixedLayoutRegionProperties;
class qbRegionPropertiesPanel;

class qbRegionPropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_PANEL = 10196
    };
    static const int kHelpTopic = 1200;

    qbRegionPropertiesDialog() { Init(); }
    qbRegionPropertiesDialog(qbFixedLayoutRegionProperties* properties, wxWindow* parent, wxWindowID id,
                             const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize,
                             long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL)
    {
        Init();
        Create(properties, parent, id, caption, pos, size, style);
    }

    void Init();
    bool Create(qbFixedLayoutRegionProperties* properties, wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    void SetReadOnly(bool readOnly);
    qbRegionPropertiesPanel* GetPanel() const { return m_panel; }

    // Binds the panel to the record first, so each modal run shows the record as it is.
    bool TransferDataToWindow() override;

private:
    void OnHelp(wxCommandEvent& event);

    qbFixedLayoutRegionProperties* m_properties;
    qbRegionPropertiesPanel* m_panel;

    wxDECLARE_DYNAMIC_CLASS(qbRegionPropertiesDialog);
};

// The calling order every opener follows: the record is edited on a copy, in a dialog over the
// window's top-level window, read-only when the project is; the copy replaces the record only on OK
// in a writable project when it differs. True when the record changed.
bool qbEditRegionProperties(wxWindow* window, qbFixedLayoutRegionProperties& record, const wxString& caption,
                            bool readOnly);
