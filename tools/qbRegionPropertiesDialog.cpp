/*
 * Runs a modal edit of a region record and reports whether it changed. qbEditRegionProperties
 * hands the dialog a copy, and ShowModal loads the controls through TransferDataToWindow, which
 * binds the panel to that copy before its values are shown. OK is left to wxDialog, which
 * validates and transfers the controls back through the panel's validators, so the copy is up to
 * date when ShowModal returns.
 */
#include "tools/qbRegionPropertiesDialog.h"

#include "project/qbFixedLayoutRegionProperties.h"
#include "project/qbModule.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbRegionPropertiesPanel.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbRegionPropertiesDialog, wxDialog);

void qbRegionPropertiesDialog::Init()
{
    m_properties = nullptr;
    m_panel = nullptr;
}

bool qbRegionPropertiesDialog::Create(qbFixedLayoutRegionProperties* properties, wxWindow* parent, wxWindowID id,
                                      const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    m_properties = properties;
    // Set before the window is created, because Windows settles the context help button at
    // creation. Recursive validation lets transfers reach the controls inside the panel, which are
    // not direct children of the dialog.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog"))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbRegionPropertiesDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_panel = new qbRegionPropertiesPanel(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                                          wxTAB_TRAVERSAL | wxNO_BORDER);
    top->Add(m_panel, 1, wxGROW | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC), 0, wxGROW | wxLEFT | wxRIGHT, 5);

    auto* buttons = new wxStdDialogButtonSizerEx;
    const auto add = [this, buttons](int id, const wxString& label, const wxString& help) {
        auto* button = new wxButton(this, id, label);
        ebSetControlHelp(button, help);
        buttons->AddButton(button);
        return button;
    };
    add(wxID_OK, _("OK"), _("Confirms your choices."))->SetDefault();
    add(wxID_CANCEL, _("Cancel"), _("Cancels this operation."));
    add(wxID_HELP, _("&Help"), _("Shows help for this dialog."));
    buttons->Realize();
    top->Add(buttons, 0, wxGROW | wxALL, 5);
    Bind(wxEVT_BUTTON, &qbRegionPropertiesDialog::OnHelp, this, wxID_HELP);
}

void qbRegionPropertiesDialog::SetReadOnly(bool readOnly)
{
    // The panel exists once Create has succeeded, so this may be called before ShowModal; the
    // panel's update handlers then do the greying.
    if (m_panel)
        m_panel->SetReadOnly(readOnly);
}

bool qbRegionPropertiesDialog::TransferDataToWindow()
{
    if (m_panel) {
        m_panel->SetRegionProperties(m_properties);
        m_panel->TransferDataToWindow();
    }
    return wxDialog::TransferDataToWindow();
}

void qbRegionPropertiesDialog::OnHelp(wxCommandEvent&)
{
    qbModule::ShowHelpTopic(wxString::Format("%d", kHelpTopic), this);
}

bool qbEditRegionProperties(wxWindow* window, qbFixedLayoutRegionProperties& record, const wxString& caption,
                            bool readOnly)
{
    qbFixedLayoutRegionProperties copy(record);
    qbRegionPropertiesDialog dialog(&copy, window ? wxGetTopLevelParent(window) : nullptr, wxID_ANY, caption);
    dialog.SetReadOnly(readOnly);
    // ShowModal comes first in the test, so the dialog is shown even when read-only. Raising a
    // margin from 0 to 3 and pressing OK returns true; pressing OK with nothing altered returns
    // false.
    if (dialog.ShowModal() != wxID_OK || readOnly || copy == record)
        return false;
    record.Copy(copy);
    return true;
}
