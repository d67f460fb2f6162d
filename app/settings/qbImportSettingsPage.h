#pragma once

// The preferences of bringing documents in: which images come and how large, the order of comic
// archive pictures, which formatting survives, font substitution, the fallback text encoding, a
// preset library run after import, and how a quick conversion splits a document into sections.

#include "app/settings/qbSettingsPages.h"

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;

class qbImportSettingsPage : public qbSettingsPageBase
{
public:
    qbImportSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // The method chosen and the text of the method shown, written to the configuration.
    void StoreSplitSettings();
    void LoadSplitSettings(bool selectMethod);

    enum
    {
        SplitAuto = 0,
        SplitStyles = 1,
        SplitPattern = 2,
        SplitPageBreak = 3
    };

private:
    void CreateControls();
    void OnTabsClicked(wxCommandEvent& event);
    void OnSplitMethodChanged(wxCommandEvent& event);

    wxCheckBox* m_convertTabs = nullptr;
    wxSpinCtrl* m_tabSpaces = nullptr;
    wxChoice* m_encoding = nullptr;
    wxChoice* m_splitMethod = nullptr;
    wxTextCtrl* m_splitText = nullptr;
    // The method whose text the field shows.
    int m_currentSplitMethod = SplitAuto;
};
