#pragma once

// The program's advanced settings: the settings record owns one, defines every setting at start-up,
// and stores it in the group "AdvancedSettings". A few components keep their own copy of a setting;
// a change made in the preferences, and the stored value after loading, is pushed to them here.

#include "app/settings/wxAdvancedSettingsDocument.h"

class qbAdvancedSettingsDocument : public wxAdvancedSettingsDocument
{
public:
    qbAdvancedSettingsDocument() = default;

    // Pushes the new value to the component that caches it; always true.
    bool OnSettingChanged(wxAdvancedSettingsData* data, tlProperty* property) override;
    // The names of the application's string tables after "(none)" for the two font substitution
    // settings, "(none)" and the enabled HTML viewers for the preview command; the stored list
    // otherwise. The computed lists are also kept as the property's choices.
    wxArrayString GetChoices(wxAdvancedSettingsData* data, tlProperty* property) override;

    // The display scale must read as a scale the program can use, or "(auto)".
    wxString GetValueProblem(const tlProperty* property, const wxVariant& value) const override;

    // Applies the settings that components cache to those components, as after loading.
    void PushLoadedValues();

    // A custom display scale outside (0.2, 10], or text without a number, becomes "1"; "(auto)"
    // stays. True when the value was replaced.
    static bool ValidateDisplayScale(tlProperty* property);

private:
    void Push(tlProperty* property);

    wxDECLARE_DYNAMIC_CLASS(qbAdvancedSettingsDocument);
};
