/*
 * Lays out the form for one region record and keeps its controls enabled or greyed to match each
 * other. The controls have to exist before SetRegionProperties attaches a validator to each, and a
 * transfer afterwards moves the values. Greying works separately: update events ask the handlers,
 * which read the check boxes as they stand on screen, not the record. The conditions form a chain,
 * from read-only through inherit, pre-render and magnify to the options that have a check box of
 * their own.
 */
#include "tools/qbRegionPropertiesPanel.h"

#include "project/qbFixedLayoutRegionProperties.h"
#include "tools/ebElementEditorDialog.h"
#include "ui/qbColourSwatch.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qbRegionPropertiesPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbRegionPropertiesPanel, wxPanel)
    EVT_UPDATE_UI(ID_INHERIT, qbRegionPropertiesPanel::OnUpdateInherit)
    EVT_UPDATE_UI(ID_PRERENDER, qbRegionPropertiesPanel::OnUpdatePrerender)
    EVT_UPDATE_UI(ID_MAGNIFY, qbRegionPropertiesPanel::OnUpdateMagnify)
    EVT_UPDATE_UI(ID_ZOOM, qbRegionPropertiesPanel::OnUpdateOpen)
    EVT_UPDATE_UI(ID_HAS_BACKGROUND, qbRegionPropertiesPanel::OnUpdateOpen)
    EVT_UPDATE_UI(ID_HAS_BORDER, qbRegionPropertiesPanel::OnUpdateOpen)
    EVT_UPDATE_UI(ID_HAS_CORNER, qbRegionPropertiesPanel::OnUpdateOpen)
    EVT_UPDATE_UI(ID_MARGIN, qbRegionPropertiesPanel::OnUpdateOpen)
    EVT_UPDATE_UI(ID_PADDING, qbRegionPropertiesPanel::OnUpdateOpen)
    EVT_UPDATE_UI(ID_BACKGROUND_COLOUR, qbRegionPropertiesPanel::OnUpdateBackgroundColour)
    EVT_UPDATE_UI(ID_BORDER_WIDTH, qbRegionPropertiesPanel::OnUpdateBorder)
    EVT_UPDATE_UI(ID_BORDER_STYLE, qbRegionPropertiesPanel::OnUpdateBorder)
    EVT_UPDATE_UI(ID_BORDER_COLOUR, qbRegionPropertiesPanel::OnUpdateBorder)
    EVT_UPDATE_UI(ID_CORNER_RADIUS, qbRegionPropertiesPanel::OnUpdateCornerRadius)
wxEND_EVENT_TABLE()
// clang-format on

void qbRegionPropertiesPanel::Init()
{
    // Both constructors call this before any window exists, so the pointers are null until
    // CreateControls fills them in.
    m_properties = nullptr;
    m_readOnly = false;
    m_inheritCtrl = m_prerenderCtrl = m_magnifyCtrl = m_hasBackgroundCtrl = m_hasBorderCtrl = m_hasCornerCtrl =
        nullptr;
    m_zoomCtrl = m_borderWidthCtrl = m_cornerRadiusCtrl = m_marginCtrl = m_paddingCtrl = nullptr;
    m_backgroundColourCtrl = m_borderColourCtrl = nullptr;
    m_borderStyleCtrl = nullptr;
}

bool qbRegionPropertiesPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
{
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbRegionPropertiesPanel::CreateControls()
{
    const int border = 5;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    const auto check = [this](int id, const wxString& label, const wxString& help) {
        auto* box = new wxCheckBox(this, id, label);
        ebSetControlHelp(box, help);
        return box;
    };
    // A spin control takes the width its digits need at least; given fewer pixels than its buttons
    // want, the native toolkit warns at every layout.
    const auto spin = [this](int id, int lowest, int highest, const wxString& help) {
        // The lowest value doubles as the starting value, so the control is within its range
        // before any record is bound.
        auto* control = new wxSpinCtrl(this, id, wxString(), wxDefaultPosition, wxDefaultSize,
                                       wxSP_ARROW_KEYS, lowest, highest, lowest);
        // The 43 dialog units scale with the dialog font. If they come to 70 pixels and the
        // control's best width is 90, the minimum becomes 90; if they come to 100, it stays 100.
        // The height of -1 leaves that dimension to the toolkit.
        const int wanted = ConvertDialogToPixels(wxSize(43, 0)).x;
        control->SetMinSize(wxSize(std::max(wanted, control->GetBestSize().x), -1));
        ebSetControlHelp(control, help);
        return control;
    };
    // Puts a unit label behind a control. The row only places the control; its parent is still the
    // panel, so the update events and validators work as they do for controls added directly.
    const auto unitRow = [this, border](wxWindow* control, const wxString& unit) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
        row->Add(new wxStaticText(this, wxID_STATIC, unit), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
        return row;
    };

    auto* flags = new wxBoxSizer(wxHORIZONTAL);
    top->Add(flags, 0, wxALL, border);
    m_inheritCtrl =
        check(ID_INHERIT, _("&Inherit properties"), _("Check to inherit properties from the page or project."));
    flags->Add(m_inheritCtrl, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2 * border);
    m_prerenderCtrl = check(ID_PRERENDER, _("&Pre-render this object"),
                            _("If checked, the object will become part of the background image."));
    flags->Add(m_prerenderCtrl, 0, wxALIGN_CENTER_VERTICAL);

    // Two columns, with 5 pixels between rows and 10 between columns. Cells fill from left to
    // right in the order of the Add calls, so each row needs exactly two: first the check box or
    // label, then its control. A single extra or missing Add would shift every later row.
    auto* grid = new wxFlexGridSizer(2, border, 2 * border);
    top->Add(grid, 0, wxALL, border);

    m_magnifyCtrl = check(ID_MAGNIFY, _("&Magnify object by"), _("Check to magnify this object on a Kindle."));
    grid->Add(m_magnifyCtrl, 0, wxALIGN_CENTER_VERTICAL);
    // The limits come from the record's class, so the range offered here follows any change made
    // there.
    m_zoomCtrl = spin(ID_ZOOM, qbFixedLayoutRegionProperties::kLowestZoom, qbFixedLayoutRegionProperties::kHighestZoom,
                      _("Magnifies the object by the specified amount."));
    grid->Add(unitRow(m_zoomCtrl, "%"), 0, wxALIGN_CENTER_VERTICAL);

    m_hasBackgroundCtrl =
        check(ID_HAS_BACKGROUND, _("&Background colour:"), _("Check to use a background colour."));
    grid->Add(m_hasBackgroundCtrl, 0, wxALIGN_CENTER_VERTICAL);
    m_backgroundColourCtrl = new qbColourSwatch(this, ID_BACKGROUND_COLOUR, *wxWHITE, wxDefaultPosition,
                                                ConvertDialogToPixels(wxSize(53, 11)));
    ebSetControlHelp(m_backgroundColourCtrl, _("The background colour."));
    grid->Add(m_backgroundColourCtrl, 0, wxALIGN_CENTER_VERTICAL);

    const int widest = qbFixedLayoutRegionProperties::kHighestWidth;
    m_hasBorderCtrl = check(ID_HAS_BORDER, _("&Border:"), _("Check to show a border around the magnified object."));
    // Aligned to the top with a small offset, because the cell beside it is three controls high
    // and centring would put the check box level with the middle one.
    grid->Add(m_hasBorderCtrl, 0, wxALIGN_TOP | wxTOP, border);
    auto* borderGroup = new wxBoxSizer(wxVERTICAL);
    // Width, style and colour share one vertical sizer so that together they take up a single grid
    // cell.
    grid->Add(borderGroup, 0);
    m_borderWidthCtrl = spin(ID_BORDER_WIDTH, 0, widest, _("The border width."));
    borderGroup->Add(unitRow(m_borderWidthCtrl, _("px wide")), 0, wxBOTTOM, border);
    m_borderStyleCtrl =
        new wxChoice(this, ID_BORDER_STYLE, wxDefaultPosition, wxDefaultSize, qbFixedLayoutRegionProperties::GetBorderStyles());
    ebSetControlHelp(m_borderStyleCtrl, _("The border style."));
    borderGroup->Add(m_borderStyleCtrl, 0, wxBOTTOM, border);
    m_borderColourCtrl = new qbColourSwatch(this, ID_BORDER_COLOUR, *wxBLACK, wxDefaultPosition,
                                            ConvertDialogToPixels(wxSize(43, 11)));
    ebSetControlHelp(m_borderColourCtrl, _("The border colour."));
    borderGroup->Add(m_borderColourCtrl, 0);

    m_hasCornerCtrl = check(ID_HAS_CORNER, _("&Rounded corner:"), _("Check to use rounded border corners."));
    grid->Add(m_hasCornerCtrl, 0, wxALIGN_CENTER_VERTICAL);
    m_cornerRadiusCtrl = spin(ID_CORNER_RADIUS, 0, widest, _("The rounded corner radius."));
    grid->Add(unitRow(m_cornerRadiusCtrl, _("px radius")), 0, wxALIGN_CENTER_VERTICAL);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Margin:")), 0, wxALIGN_CENTER_VERTICAL);
    m_marginCtrl = spin(ID_MARGIN, 0, widest, _("The spacing outside the border."));
    grid->Add(unitRow(m_marginCtrl, _("px")), 0, wxALIGN_CENTER_VERTICAL);

    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Padding:")), 0, wxALIGN_CENTER_VERTICAL);
    m_paddingCtrl = spin(ID_PADDING, 0, widest, _("The spacing between the border and the content."));
    grid->Add(unitRow(m_paddingCtrl, _("px")), 0, wxALIGN_CENTER_VERTICAL);
}

// Each validator keeps a pointer to a field of the record, so the record must outlive every
// transfer made while it is bound. SetValidator stores its own clone and deletes the one before,
// which is why temporaries will do here and why binding a second record replaces the first. The
// controls are dereferenced without a check, so Create must have succeeded. Nothing appears in the
// controls until TransferDataToWindow runs.
void qbRegionPropertiesPanel::SetRegionProperties(qbFixedLayoutRegionProperties* properties)
{
    m_properties = properties;
    // Without a record there are no fields to point at, so the validators are left as they were
    // and only the stored pointer changes.
    if (!properties)
        return;
    m_inheritCtrl->SetValidator(wxGenericValidator(&properties->m_inherit));
    m_prerenderCtrl->SetValidator(wxGenericValidator(&properties->m_prerender));
    m_magnifyCtrl->SetValidator(wxGenericValidator(&properties->m_showPopup));
    m_zoomCtrl->SetValidator(wxGenericValidator(&properties->m_zoomFactor));
    m_hasBackgroundCtrl->SetValidator(wxGenericValidator(&properties->m_hasBackgroundColour));
    // The swatches need a validator of their own, because wxGenericValidator does not handle this
    // control or a colour value.
    m_backgroundColourCtrl->SetValidator(wxColourSwatchValidator(&properties->m_backgroundColour));
    m_hasBorderCtrl->SetValidator(wxGenericValidator(&properties->m_hasBorder));
    m_borderWidthCtrl->SetValidator(wxGenericValidator(&properties->m_borderWidth));
    m_borderStyleCtrl->SetValidator(wxGenericValidator(&properties->m_borderStyle));
    m_borderColourCtrl->SetValidator(wxColourSwatchValidator(&properties->m_borderColour));
    m_hasCornerCtrl->SetValidator(wxGenericValidator(&properties->m_hasCorner));
    m_cornerRadiusCtrl->SetValidator(wxGenericValidator(&properties->m_cornerRadius));
    m_marginCtrl->SetValidator(wxGenericValidator(&properties->m_marginWidth));
    m_paddingCtrl->SetValidator(wxGenericValidator(&properties->m_paddingWidth));
}

bool qbRegionPropertiesPanel::IsOpen() const
{
    // With magnify and pre-render both ticked this is false, and the zoom, option, margin and
    // padding controls all grey although magnify keeps its tick.
    return !m_readOnly && !m_inheritCtrl->GetValue() && !m_prerenderCtrl->GetValue() && m_magnifyCtrl->GetValue();
}

void qbRegionPropertiesPanel::OnUpdateInherit(wxUpdateUIEvent& event)
{
    // Depends on nothing but the read-only flag: if ticking inherit greyed the box itself, the
    // user could not untick it again.
    event.Enable(!m_readOnly);
}

void qbRegionPropertiesPanel::OnUpdatePrerender(wxUpdateUIEvent& event)
{
    // Leaves out its own state for the same reason, and looks only at the box before it in the
    // chain.
    event.Enable(!m_readOnly && !m_inheritCtrl->GetValue());
}

void qbRegionPropertiesPanel::OnUpdateMagnify(wxUpdateUIEvent& event)
{
    // Greyed by either box before it. Greying does not clear the tick, so an earlier choice shows
    // again once inherit and pre-render are both off.
    event.Enable(!m_readOnly && !m_inheritCtrl->GetValue() && !m_prerenderCtrl->GetValue());
}

void qbRegionPropertiesPanel::OnUpdateOpen(wxUpdateUIEvent& event)
{
    // Serves the zoom, margin and padding fields and the three option check boxes. None of these
    // looks at an option's tick, so an option that is off can still be switched on.
    event.Enable(IsOpen());
}

void qbRegionPropertiesPanel::OnUpdateBackgroundColour(wxUpdateUIEvent& event)
{
    // Needs the region to be open as well as the option ticked, since a ticked option may itself
    // be greyed.
    event.Enable(IsOpen() && m_hasBackgroundCtrl->GetValue());
}

void qbRegionPropertiesPanel::OnUpdateBorder(wxUpdateUIEvent& event)
{
    // One handler serves width, style and colour, so the three border controls grey together.
    event.Enable(IsOpen() && m_hasBorderCtrl->GetValue());
}

void qbRegionPropertiesPanel::OnUpdateCornerRadius(wxUpdateUIEvent& event)
{
    // Tied to the corner box alone: the radius can be set while the border box is unticked.
    event.Enable(IsOpen() && m_hasCornerCtrl->GetValue());
}
