#pragma once

// The "Region" page of the formatting dialog for an object on a fixed-layout page: the object's own
// Kindle magnification region, or its page's and project's by inheritance. It holds no data: the
// opener binds the embedded region panel to its copy of the object's record, and the dialog's
// transfers reach the panel's controls.

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextdialogpage.h>
#include <wx/richtext/richtextuicustomization.h>

class qbRegionPropertiesPanel;

class qbObjectRegionPropertiesPanel : public wxRichTextDialogPage
{
public:
    enum
    {
        ID_REGION_PANEL = 27301
    };

    qbObjectRegionPropertiesPanel() { Init(); }
    qbObjectRegionPropertiesPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL)
    {
        Init();
        Create(parent, id, pos, size, style);
    }

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    qbRegionPropertiesPanel* GetRegionPanel() const { return m_regionPanel; }

    DECLARE_HELP_PROVISION()

private:
    qbRegionPropertiesPanel* m_regionPanel;

    wxDECLARE_DYNAMIC_CLASS(qbObjectRegionPropertiesPanel);
};
