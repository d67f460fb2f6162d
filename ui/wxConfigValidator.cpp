/*
 * Moves one configuration value to and from the control the validator is attached to. A missing
 * config object or window, or a control of another kind, counts as success, so the dialog can
 * still open and close. For the kinds handled, the result of writing is what the config object
 * reports.
 */
#include "ui/wxConfigValidator.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/textctrl.h>

wxConfigValidator::wxConfigValidator(wxConfigBase* config, const wxString& key, const wxString& defaultValue)
    : m_config(config), m_key(key), m_defaultValue(defaultValue)
{
}

wxConfigValidator::wxConfigValidator(const wxConfigValidator& other)
    : wxValidator(), m_config(other.m_config), m_key(other.m_key), m_defaultValue(other.m_defaultValue)
{
    // The base starts blank above; Copy takes over its state from the other validator.
    Copy(other);
}

bool wxConfigValidator::TransferToWindow()
{
    if (!m_config || !GetWindow())
        return true;
    if (auto* box = wxDynamicCast(GetWindow(), wxCheckBox)) {
        // Only the exact text "1" means checked: a default of "true" leaves the box clear.
        bool value = m_defaultValue == "1";
        m_config->Read(m_key, &value, value);
        box->SetValue(value);
        return true;
    }
    const wxString text = m_config->Read(m_key, m_defaultValue);
    if (auto* combo = wxDynamicCast(GetWindow(), wxComboBox))
        combo->SetValue(text);
    else if (auto* field = wxDynamicCast(GetWindow(), wxTextCtrl))
        field->ChangeValue(text);
    return true;
}

bool wxConfigValidator::TransferFromWindow()
{
    if (!m_config || !GetWindow())
        return true;
    if (auto* box = wxDynamicCast(GetWindow(), wxCheckBox))
        return m_config->Write(m_key, box->GetValue());
    if (auto* combo = wxDynamicCast(GetWindow(), wxComboBox))
        return m_config->Write(m_key, combo->GetValue());
    if (auto* field = wxDynamicCast(GetWindow(), wxTextCtrl))
        return m_config->Write(m_key, field->GetValue());
    return true;
}
