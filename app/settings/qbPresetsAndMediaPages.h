#pragma once

// Two pages that open editors of the program's shared tables: the media types of files added to
// books, and the user's own find-and-replace preset libraries with the custom checks run from
// them. Both tables are changed in place and kept at once; Cancel does not take the changes back.

#include "app/settings/qbSettingsPages.h"

#include <memory>

class qbAdvancedFindPresetCollectionSource;
class wxComboBox;
class wxRichTextAdvancedFindPresetManagerPanel;

class qbMediaTypesPage : public qbSettingsPageBase
{
public:
    qbMediaTypesPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

private:
    void OnEditMediaTypes(wxCommandEvent& event);
};

class qbFindAndReplacePresetsSettingsPage : public qbSettingsPageBase
{
public:
    qbFindAndReplacePresetsSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);
    ~qbFindAndReplacePresetsSettingsPage() override;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // None until the page is first shown.
    wxRichTextAdvancedFindPresetManagerPanel* GetPresetManager() const { return m_presetManager; }
    wxComboBox* GetCustomChecking() const { return m_customChecking; }

    // The custom checking history holds at most this many earlier values.
    static const size_t MaxHistory = 10;
    // The history after the value is confirmed.
    static void RememberCustomChecking(wxArrayString& history, const wxString& value);

private:
    void MakePresetManager();

    std::unique_ptr<qbAdvancedFindPresetCollectionSource> m_source;
    wxRichTextAdvancedFindPresetManagerPanel* m_presetManager = nullptr;
    wxComboBox* m_customChecking = nullptr;
};
