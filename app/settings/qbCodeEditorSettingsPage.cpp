#include "app/settings/qbCodeEditorSettingsPage.h"

#include "app/settings/qbSettings.h"
#include "tools/wxCodeEditorSettingsPanel.h"

#include <wx/sizer.h>

qbCodeEditorSettingsPage::qbCodeEditorSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    SetId(2155);
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // Made when the page is first shown: the panel's notebook takes the keyboard when it is made,
    // and made in a hidden page it moved the keyboard at the dialog's opening from OK to the list.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            MakePanel();
    });
}

void qbCodeEditorSettingsPage::MakePanel()
{
    if (m_panel)
        return;
    wxWindow* focused = FindFocus();
    wxCodeEditorSettingsPanel::SetShowToolTips(m_settings.m_showToolTips);
    m_panel = new wxCodeEditorSettingsPanel(&m_settings.m_codeEditorSettings, this, 2156, wxDefaultPosition,
                                            wxDefaultSize, wxCAPTION | wxTAB_TRAVERSAL);
    GetSizer()->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    m_panel->TransferDataToWindow();
    FitInside();
    Layout();
    if (focused && wxGetTopLevelParent(focused) == wxGetTopLevelParent(this))
        focused->SetFocus();
}

bool qbCodeEditorSettingsPage::TransferDataToWindow()
{
    qbSettingsPageBase::TransferDataToWindow();
    return !m_panel || m_panel->TransferDataToWindow();
}

bool qbCodeEditorSettingsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    // A page never shown changed nothing.
    return !m_panel || m_panel->TransferDataFromWindow();
}
