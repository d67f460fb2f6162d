#pragma once

// The preferences page "Code Editor": the code editor settings panel on the settings' own code
// editor settings, which the open code editors show.

#include "app/settings/qbSettingsPages.h"

class wxCodeEditorSettingsPanel;

class qbCodeEditorSettingsPage : public qbSettingsPageBase
{
public:
    qbCodeEditorSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Null until the page has been shown.
    wxCodeEditorSettingsPanel* GetPanel() const { return m_panel; }

private:
    void MakePanel();

    wxCodeEditorSettingsPanel* m_panel = nullptr;
};
