/*
 * Builds a formatting dialog page from a heading, a wrapped explanation and an embedded region
 * panel, which takes the spare height. Create makes the window first and then its controls, so
 * GetRegionPanel gives null until Create has succeeded.
 */
#include "tools/qbObjectRegionPropertiesPanel.h"

#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbRegionPropertiesPanel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbObjectRegionPropertiesPanel, wxRichTextDialogPage);
IMPLEMENT_HELP_PROVISION(qbObjectRegionPropertiesPanel)

void qbObjectRegionPropertiesPanel::Init()
{
    m_regionPanel = nullptr;
}

bool qbObjectRegionPropertiesPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
{
    // Lets validation and data transfer go below the page's direct children; the controls to reach
    // sit one level deeper, inside the region panel.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxRichTextDialogPage::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbObjectRegionPropertiesPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    qbAddPropertiesHeading(this, top, _("Kindle magnification region"), wxString());

    auto* about = new wxStaticText(
        this, wxID_STATIC,
        _("Define properties for the panel that will be shown to magnify this object when tapping it on a Kindle. "
          "You can choose to inherit the page and project-wide defaults, or you can customise them here for this "
          "object."));
    // The wrap width is 260 dialog units turned into pixels, so it follows the font size.
    about->Wrap(ConvertDialogToPixels(wxSize(260, 0)).x);
    top->Add(about, 0, wxALL, 5);

    m_regionPanel = new qbRegionPropertiesPanel(this, ID_REGION_PANEL, wxDefaultPosition, wxDefaultSize,
                                                wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_regionPanel, 1, wxGROW | wxALL, 5);
}
