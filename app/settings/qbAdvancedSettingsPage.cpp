/*
 * Shows the advanced settings in a grid panel that works directly on the settings' own document,
 * with the program's defaults beside it. The font substitution table is the exception to this
 * direct editing: its name also lives in a separate field, which is copied into the list when the
 * page is built and copied back when the page is applied.
 */
#include "app/settings/qbAdvancedSettingsPage.h"

#include "app/settings/qbSettings.h"
#include "app/settings/wxAdvancedSettingsPanel.h"
#include "richtextutils/wxPropertyEditorCtrl.h"

#include <wx/button.h>
#include <wx/sizer.h>

qbAdvancedSettingsPage::qbAdvancedSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Advanced preferences"));
    m_panel = new wxAdvancedSettingsPanel(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(400, 100)));
    top->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    auto* reset = new wxButton(this, wxID_ANY, _("&Reset Optional Tips"));
    SetHelp(reset, _("Click to show all optional Quobe tips."));
    top->Add(reset, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    reset->Bind(wxEVT_BUTTON, &qbAdvancedSettingsPage::OnResetTips, this);
    // The page does not scroll: the grid scrolls itself.
    SetScrollRate(0, 0);
    // The table's name is kept in a setting of its own; the advanced list shows it.
    m_settings.GetAdvancedSettings().GetProperties().SetString(wxS("Font substitution table"),
                                                                m_settings.m_fontSubstitutionTableName);
    // Handed over after the table name has been written, so the panel receives a list that already
    // holds the current name.
    m_panel->SetDocument(&m_settings.GetAdvancedSettings(), &qbSettings::GetAdvancedDefaults());
}

bool qbAdvancedSettingsPage::TransferDataToWindow()
{
    m_panel->TransferDataToWindow();
    return qbSettingsPageBase::TransferDataToWindow();
}

// The panel has to store its edits first; reading the table name before that would copy the old
// name back into the separate field.
bool qbAdvancedSettingsPage::TransferDataFromWindow()
{
    m_panel->TransferDataFromWindow();
    m_settings.m_fontSubstitutionTableName = m_settings.GetAdvancedSettingString(wxS("Font substitution table"));
    return qbSettingsPageBase::TransferDataFromWindow();
}

void qbAdvancedSettingsPage::SelectSetting(const wxString& name)
{
    tlProperty* property = m_settings.GetAdvancedSettings().GetProperties().FindProperty(name);
    // The panel finds rows by display name, not by the internal name callers pass. An unknown name
    // is used as the label unchanged.
    const wxString label = property ? property->GetDisplayName() : name;
    m_panel->SetPropertyToSelect(label);
    if (IsShownOnScreen())
        m_panel->SelectProperty(label, false);
}

// Acts on the settings at once, without waiting for the page's values to be transferred.
void qbAdvancedSettingsPage::OnResetTips(wxCommandEvent&)
{
    m_settings.m_promptSettings.SetAllPrompts(true);
}
