#pragma once

// A validator that binds a control to one key of a configuration object: the control shows the
// stored value when the dialog transfers data to its windows, and the key receives the control's
// value when the dialog transfers data back (on OK). Check boxes hold booleans; text controls and
// combo boxes hold texts.

#include <wx/string.h>
#include <wx/validate.h>

class wxConfigBase;

class wxConfigValidator : public wxValidator
{
public:
    // The default is what a missing key shows: "1" checks a check box.
    wxConfigValidator(wxConfigBase* config, const wxString& key, const wxString& defaultValue = wxString());
    wxConfigValidator(const wxConfigValidator& other);

    wxObject* Clone() const override { return new wxConfigValidator(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    const wxString& GetKey() const { return m_key; }

private:
    wxConfigBase* m_config;
    wxString m_key;
    wxString m_defaultValue;
};
