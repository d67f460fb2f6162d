#pragma once

// Whether the list of recent projects is kept between runs, and a tool that clears traces of the
// user's work at once: the recent projects and the find and replace history.

#include "app/settings/qbSettingsPages.h"

class wxCheckBox;

class qbPrivacySettingsPage : public qbSettingsPageBase
{
public:
    qbPrivacySettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    // Clears what the ticked boxes name, at once: neither OK nor Cancel takes it back.
    void ClearTickedItems();

private:
    void OnClearNow(wxCommandEvent& event);
    void OnUpdateClearNow(wxUpdateUIEvent& event);

    wxCheckBox* m_clearFileHistory = nullptr;
    wxCheckBox* m_clearFindHistory = nullptr;
};
