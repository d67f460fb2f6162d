#pragma once

// The preferences page of the advanced settings: every setting the program defines, edited in
// place in the live settings, and the button that brings back every optional tip.

#include "app/settings/qbSettingsPages.h"

class wxAdvancedSettingsPanel;

class qbAdvancedSettingsPage : public qbSettingsPageBase
{
public:
    qbAdvancedSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Shown selected when the page is next filled, and at once when it already is.
    void SelectSetting(const wxString& name);
    wxAdvancedSettingsPanel* GetPanel() const { return m_panel; }

private:
    void OnResetTips(wxCommandEvent& event);

    wxAdvancedSettingsPanel* m_panel = nullptr;
};
