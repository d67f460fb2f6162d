#pragma once

// The editor of one Kindle magnification region: whether the object inherits its region, is drawn
// into the page picture, is magnified, and how its pop-up looks. It edits the record it is bound to
// only through its validators, so a transfer from the window writes every control back; controls
// that cannot apply are greyed, following the check boxes as the user clicks them.

#include <wx/panel.h>

class qbColourSwatch;
class qbFixedLayoutRegionProperties;
class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxUpdateUIEvent;

class qbRegionPropertiesPanel : public wxPanel
{
public:
    enum
    {
        ID_MAGNIFY = 27202,
        ID_ZOOM = 27203,
        ID_HAS_BACKGROUND = 27204,
        ID_BACKGROUND_COLOUR = 27205,
        ID_HAS_BORDER = 27206,
        ID_BORDER_WIDTH = 27207,
        ID_BORDER_STYLE = 27208,
        ID_BORDER_COLOUR = 27209,
        ID_HAS_CORNER = 27210,
        ID_CORNER_RADIUS = 27211,
        ID_MARGIN = 27212,
        ID_PADDING = 27213,
        ID_PRERENDER = 27214,
        ID_INHERIT = 27215
    };

    qbRegionPropertiesPanel() { Init(); }
    qbRegionPropertiesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER)
    {
        Init();
        Create(parent, id, pos, size, style);
    }

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    void CreateControls();

    // Binds every control to its field of the record, which the caller owns; may be called again
    // with another record.
    void SetRegionProperties(qbFixedLayoutRegionProperties* properties);
    qbFixedLayoutRegionProperties* GetRegionProperties() const { return m_properties; }

    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
    void OnUpdateInherit(wxUpdateUIEvent& event);
    void OnUpdatePrerender(wxUpdateUIEvent& event);
    void OnUpdateMagnify(wxUpdateUIEvent& event);
    void OnUpdateOpen(wxUpdateUIEvent& event);
    void OnUpdateBackgroundColour(wxUpdateUIEvent& event);
    void OnUpdateBorder(wxUpdateUIEvent& event);
    void OnUpdateCornerRadius(wxUpdateUIEvent& event);
    // Not read-only, not inheriting, not pre-rendered, and magnified.
    bool IsOpen() const;

    qbFixedLayoutRegionProperties* m_properties;
    bool m_readOnly;
    wxCheckBox* m_inheritCtrl;
    wxCheckBox* m_prerenderCtrl;
    wxCheckBox* m_magnifyCtrl;
    wxSpinCtrl* m_zoomCtrl;
    wxCheckBox* m_hasBackgroundCtrl;
    qbColourSwatch* m_backgroundColourCtrl;
    wxCheckBox* m_hasBorderCtrl;
    wxSpinCtrl* m_borderWidthCtrl;
    wxChoice* m_borderStyleCtrl;
    qbColourSwatch* m_borderColourCtrl;
    wxCheckBox* m_hasCornerCtrl;
    wxSpinCtrl* m_cornerRadiusCtrl;
    wxSpinCtrl* m_marginCtrl;
    wxSpinCtrl* m_paddingCtrl;

    wxDECLARE_DYNAMIC_CLASS(qbRegionPropertiesPanel);
    wxDECLARE_EVENT_TABLE();
};
